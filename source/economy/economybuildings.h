// The kinds of economy buildings of "economy_buildings.txt": what a factory, mine or special building
// consumes and makes per unit of capacity, its workers, cost, build time and modifier. The database numbers
// them in file order after the null template; saves name a building's kind by that index.
#pragma once

#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "economy/economygoods.h"
#include "modifier/staticmodifier.h"
#include "script/persistent.h"
#include "technology/investmentinitialcost.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CCountry;
class CTechnology;

class CEconomyBuildingTemplate : public CPersistent
{
public:
  // The key is the name of the template's block until a "name" member replaces it.
  CEconomyBuildingTemplate(const CString& key, int32_t index);
  ~CEconomyBuildingTemplate() override;

  // A copy of the key.
  CString GetTag() const { return m_Key; }
  const CString& GetKey() const { return m_Key; }
  int32_t GetIndex() const { return m_Index; }
  // The keyword economy_building or special_building; none for a template without "type".
  int32_t GetType() const { return m_Type; }
  int32_t GetWorkforce() const { return m_Workforce; }
  const CInvestmentInitialCost& GetInitialCostRecord() const { return m_InitialCost; }
  // The money of the initial cost, without modifiers.
  CFixedPoint GetInitialMoneyCost() const { return m_InitialCost.GetAmount(CInvestmentInitialCost::MONEY); }
  const CEconomyGoodsList& GetInputGoods() const { return m_InputGoods; }
  const CEconomyGoodsList& GetOutputGoods() const { return m_OutputGoods; }
  // What the building gives the province it stands in; null for nothing.
  const CStaticModifier* GetModifier() const { return m_Modifier.get(); }
  CFixedPoint GetCost() const { return m_Cost; }
  int32_t GetTime() const { return m_Time; }
  bool IsVisible() const { return m_Visibility; }
  bool IsOnMap() const { return m_OnMap; }
  // 0 stands for 1.000.
  CFixedPoint GetMaxLevel() const { return m_MaxLevel; }
  const CString& GetColor() const { return m_Color; }
  const CString& GetSlotData() const { return m_SlotData; }
  int32_t GetAmmoStore() const { return m_AmmoStore; }
  CFixedPoint GetUpkeep() const { return m_Upkeep; }
  // A change of the province's controller removes the building.
  bool IsDestroyedOnOccupation() const { return m_DestroyedOnOccupation; }
  // The technology whose research enables the template; null for none.
  const CTechnology* GetTechnology() const { return m_Technology; }
  void SetTechnology(const CTechnology* technology) { m_Technology = technology; }

  // The localised text of the key, and of the key + "_desc".
  const CString& GetName() const { return m_Name; }
  CString GetDescription() const;
  // The initial cost of the goods scaled by the country's modifier key + "_initial_cost".
  CFixedPoint GetInitialCost(const CCountry& country, int32_t goods) const;
  // Whole days, shortened by the country's building speed and economy building time modifiers.
  int32_t GetBuildTime(const CCountry& country) const;
  // A unit of capacity's daily outputs less its inputs at world prices, imports dearer by the define
  // IMPORT_PRICE_FACTOR; goods standing for stockpile goods are left out.
  CFixedPoint EstimateProfit() const;
  // The money covers the build days' cost and the initial money cost.
  bool CanAffordConstruction(const CCountry& country, float money) const;

  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  int32_t m_Type;
  int32_t m_Index;
  int32_t m_Workforce = 0;
  CString m_Key;
  CString m_Name;
  CInvestmentInitialCost m_InitialCost;
  CEconomyGoodsList m_InputGoods;
  CEconomyGoodsList m_OutputGoods;
  std::unique_ptr<CStaticModifier> m_Modifier;
  CFixedPoint m_Cost;
  int32_t m_Time = 0;
  bool m_Visibility = false;
  bool m_OnMap = false;
  CFixedPoint m_MaxLevel;
  CString m_Color;
  CString m_SlotData;
  int32_t m_AmmoStore = 0;
  CFixedPoint m_Upkeep;
  bool m_DestroyedOnOccupation = false;
  const CTechnology* m_Technology = nullptr;
};

// Index 0, no key: what a saved index outside the templates names.
class CNullEconomyBuildingTemplate : public CEconomyBuildingTemplate
{
public:
  CNullEconomyBuildingTemplate() : CEconomyBuildingTemplate(CString(), 0) {}
};

class CEconomyBuildingTemplateDataBase
{
public:
  // Created on first use, holding the null template alone.
  static CEconomyBuildingTemplateDataBase* GetInstance();
  static void DestroyInstance();
  static CEconomyBuildingTemplate* GetNullTemplate();

  // Reads "economy_buildings.txt" whole, in place of what was there.
  void Load(std::unique_ptr<ScriptReader> reader);
  // Back to the null template alone.
  void Clear();

  int32_t GetTemplateCount() const { return static_cast<int32_t>(m_Templates.size()); }
  // Null outside 0 .. count - 1.
  CEconomyBuildingTemplate* GetTemplate(int32_t index) const;
  // By the key the block had, case folded; the later of two blocks of one key. Null when unknown.
  CEconomyBuildingTemplate* FindTemplate(const CString& key) const;

private:
  CEconomyBuildingTemplateDataBase();

  std::vector<CEconomyBuildingTemplate*> m_Templates;
  std::vector<std::unique_ptr<CEconomyBuildingTemplate>> m_Owned;
  // Ordered: nothing of its order may depend on the machine.
  std::map<CString, int32_t> m_Indices;
};

// Lua's "CanAfford" of the namespace "CEconomyBuildingDataBase": the money, rounded half up to thousandths,
// and the country's money against the template's initial money cost; no modifier applies.
bool CanAffordEconomyBuilding(const CEconomyBuildingTemplate& buildingTemplate, const CCountry& country, double money);
// The Lua namespace "CEconomyBuildingDataBase": GetBuilding, CanAfford.
const SLuaClass& GetEconomyBuildingDataBaseLuaClass();
// The Lua class "CEconomyBuildingTemplate": GetName, GetIndex, GetInitialMoneyCost, GetTag.
const SLuaClass& GetEconomyBuildingTemplateLuaClass();
