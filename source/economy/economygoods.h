// The economy goods of "goods.txt": the kinds of goods that provinces and factories make, use and trade, in
// named groups, some standing for a goods of the stockpile ("conversion"). Economy code names a goods by its
// template's index; index 0 is the null template.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/string.h"
#include "script/persistent.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CEconomyGoodsGroup;

class CEconomyGoodsTemplate : public CPersistent
{
public:
  // No goods of the stockpile.
  static constexpr int32_t NO_POOL_GOODS = 11;

  // Registers the key as a keyword: saves write goods keys as keys, in the same ids on every machine.
  CEconomyGoodsTemplate(const CString& key, int32_t index);

  int32_t GetIndex() const { return m_Index; }
  const CString& GetKey() const { return m_Key; }
  CString GetName() const { return m_Key; }
  // "resource_" + key, localised when the template was made.
  const CString& GetLocalisedName() const { return m_LocalisedName; }
  const CString& GetFactoryModifierKey() const { return m_FactoryModifierKey; }
  const CString& GetProvinceModifierKey() const { return m_ProvinceModifierKey; }
  const CString& GetCountryModifierKey() const { return m_CountryModifierKey; }
  // The stockpile goods it stands for; NO_POOL_GOODS for none.
  int32_t GetPoolGoods() const { return m_PoolGoods; }
  // Red + green × 256 + blue × 65536.
  int32_t GetColor() const { return m_Color; }
  CFixedPoint GetCost() const { return m_Cost; }
  // The keyword of the last building list that named it: input_goods or output_goods.
  int32_t GetUsage() const { return m_Usage; }
  // The one member that changes after the load, while the building lists are read.
  void SetUsage(int32_t usage) const { m_Usage = usage; }
  bool IsLocalEconomy() const { return m_LocalEconomy; }
  bool IsMilitarySupplies() const { return m_MilitarySupplies; }
  int32_t GetPriority() const { return m_Priority; }
  CFixedPoint GetBaseProduction() const { return m_BaseProduction; }
  CFixedPoint GetInfraProduction() const { return m_InfraProduction; }
  CFixedPoint GetBasePop() const { return m_BasePop; }
  CFixedPoint GetInfraPop() const { return m_InfraPop; }
  const CEconomyGoodsGroup* GetGroup() const { return m_Group; }
  // A template of the group "military_supplies" is military supplies.
  void SetGroup(const CEconomyGoodsGroup* group);

  void ReadMember(ScriptReader& reader, int32_t key) override;

protected:
  // The null template's: no keyword, no name.
  CEconomyGoodsTemplate();

private:
  int32_t m_Index;
  CString m_Key;
  CString m_LocalisedName;
  CString m_FactoryModifierKey;
  CString m_ProvinceModifierKey;
  CString m_CountryModifierKey;
  int32_t m_PoolGoods = NO_POOL_GOODS;
  int32_t m_Color = 0;
  CFixedPoint m_Cost;
  mutable int32_t m_Usage;
  bool m_LocalEconomy = false;
  bool m_MilitarySupplies = false;
  int32_t m_Priority = 1;
  CFixedPoint m_BaseProduction;
  CFixedPoint m_InfraProduction;
  CFixedPoint m_BasePop;
  CFixedPoint m_InfraPop;
  const CEconomyGoodsGroup* m_Group = nullptr;
};

// "null", index 0: what an index outside the templates names.
class CNullEconomyGoodsTemplate : public CEconomyGoodsTemplate
{
public:
  static CNullEconomyGoodsTemplate* GetInstance();

private:
  CNullEconomyGoodsTemplate() = default;
};

class CEconomyGoodsGroup
{
public:
  explicit CEconomyGoodsGroup(const CString& key);

  CString GetName() const { return m_Key; }
  const CString& GetKey() const { return m_Key; }
  const CString& GetProvinceModifierKey() const { return m_ProvinceModifierKey; }
  const CString& GetFactoryModifierKey() const { return m_FactoryModifierKey; }
  const CString& GetCountryModifierKey() const { return m_CountryModifierKey; }
  // The indices of its templates in file order, each once.
  const CList<int32_t>& GetMembers() const { return m_Members; }
  void AddMember(int32_t index);

private:
  CString m_Key;
  CString m_ProvinceModifierKey;
  CString m_FactoryModifierKey;
  CString m_CountryModifierKey;
  CList<int32_t> m_Members;
};

class CEconomyGoodsTemplateDataBase
{
public:
  // Created on first use, the null template alone.
  static CEconomyGoodsTemplateDataBase* GetInstance();
  static void DestroyInstance();
  static CEconomyGoodsTemplate* GetNullTemplate() { return CNullEconomyGoodsTemplate::GetInstance(); }

  // Reads "goods.txt" whole, in place of what was there.
  void Load(std::unique_ptr<ScriptReader> reader);

  int32_t GetTemplateCount() const { return static_cast<int32_t>(m_Templates.size()); }
  // The null template outside the templates.
  const CEconomyGoodsTemplate* GetTemplate(int32_t index) const;
  // The first template of exactly the key (the null template's "null" included); null for none.
  const CEconomyGoodsTemplate* FindTemplate(const CString& key) const;
  // The template that the conversion block tied to the stockpile goods; 0 for none.
  int32_t GetConversionGoods(int32_t poolGoods) const;
  // As GetConversionGoods: the template that the world market trades for the stockpile goods.
  int32_t GetTemplateIndexForGood(int32_t goods) const { return GetConversionGoods(goods); }
  // The template "centrifuges"; 0 for none.
  int32_t GetCentrifugesIndex() const { return m_Centrifuges; }
  const std::vector<std::unique_ptr<CEconomyGoodsGroup>>& GetGroups() const { return m_Groups; }

private:
  CEconomyGoodsTemplateDataBase();
  void Clear();
  void ReadConversion(ScriptReader& reader);
  void ReadGroup(ScriptReader& reader, const CString& key);

  std::vector<CEconomyGoodsTemplate*> m_Templates;
  std::vector<std::unique_ptr<CEconomyGoodsTemplate>> m_Owned;
  std::vector<std::unique_ptr<CEconomyGoodsGroup>> m_Groups;
  int32_t m_Centrifuges = 0;
  // Ordered: nothing of its order may depend on the machine.
  std::map<int32_t, int32_t> m_Conversion;
};

// One economy goods with an amount. Saved as "value", then "index".
class CEconomyGood : public CPersistent
{
public:
  CEconomyGood(const CEconomyGoodsTemplate* goodsTemplate, CFixedPoint amount)
      : m_Template(goodsTemplate), m_Amount(amount)
  {
  }

  const CEconomyGoodsTemplate* GetTemplate() const { return m_Template; }
  CFixedPoint GetAmount() const { return m_Amount; }

  void WriteMembers(ScriptWriter& writer) const override;
  // An "index" outside the templates gives the null template.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  const CEconomyGoodsTemplate* m_Template;
  CFixedPoint m_Amount;
};

class CEconomyGoodsList : public CPersistent
{
public:
  const std::vector<std::unique_ptr<CEconomyGood>>& GetGoods() const { return m_Goods; }
  // The members of the current block, goods key = amount: each goods found is appended and its usage set to
  // the keyword (input_goods or output_goods); any other member is reported and skipped.
  void ReadGoodsList(ScriptReader& reader, int32_t usage);

private:
  std::vector<std::unique_ptr<CEconomyGood>> m_Goods;
};
