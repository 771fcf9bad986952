// CProvinceHistory: the dated changes of one province (owner, controller, cores, manpower, revolt risk,
// points, population, economy buildings, terrain, production, revolt, building levels, raw goods), read from
// the province's history file and from its saved block "history", written back in the same form. Forwards a
// change remembers the province's value and sets its own; backwards it sets the remembered one. Province
// operations are called dated 1.1.1 with every switch off. CProvinceHistoryEntry: the base of the changes.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "history/historycontainer.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>

class CBuilding;
class CEconomyBuildingTemplate;
class CEconomyGoodsTemplate;
class CProvince;
class CRebelType;
class CSpecialBuilding;
class CTerrain;

class CProvinceHistoryEntry : public CHistoryEntry
{
public:
  CProvince* GetProvince() const { return m_Province; }

protected:
  CProvinceHistoryEntry(CProvince* province, int32_t keyword) : CHistoryEntry(keyword), m_Province(province) {}

private:
  CProvince* m_Province;
};

// A change naming a country: owner, controller, a core added or removed. Written as the tag's letters.
class CProvinceTagChange : public CProvinceHistoryEntry
{
public:
  const CCountryTag& GetTag() const { return m_Tag; }
  void SetTag(const CCountryTag& tag) { m_Tag = tag; }
  // The country of the text; the null tag for a text naming none, reported with the province's name (the owner
  // and controller changes take "XXX" for no country without a report).
  void SetFromText(const CString& text);
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  using CProvinceHistoryEntry::CProvinceHistoryEntry;
  const CCountryTag& GetOldTag() const { return m_Old; }
  void SetOldTag(const CCountryTag& tag) { m_Old = tag; }

private:
  CCountryTag m_Tag;
  CCountryTag m_Old;
};

// Forwards the province is conquered (owner and controller); backwards owner and controller both come back,
// so that going back over an occupied province keeps its occupier.
class COwnerChange : public CProvinceTagChange
{
public:
  explicit COwnerChange(CProvince* province) : CProvinceTagChange(province, KEYWORD_OWNER) {}
  void Apply(bool forward) override;

private:
  CCountryTag m_OldController;
};

// Forwards also the new controller's units in the neighbouring provinces gain morale.
class CControllerChange : public CProvinceTagChange
{
public:
  explicit CControllerChange(CProvince* province) : CProvinceTagChange(province, KEYWORD_CONTROLLER) {}
  void Apply(bool forward) override;
};

// A core added or removed; backwards the opposite. The null tag changes nothing.
class CCoreChange : public CProvinceTagChange
{
public:
  void Apply(bool forward) override;

protected:
  CCoreChange(CProvince* province, int32_t keyword, bool adds) : CProvinceTagChange(province, keyword), m_Adds(adds) {}

private:
  bool m_Adds;
};

class CAddCoreChange : public CCoreChange
{
public:
  explicit CAddCoreChange(CProvince* province) : CCoreChange(province, KEYWORD_ADD_CORE, true) {}
};

class CRemoveCoreChange : public CCoreChange
{
public:
  explicit CRemoveCoreChange(CProvince* province) : CCoreChange(province, KEYWORD_REMOVE_CORE, false) {}
};

// A fixed-point value of the province written under its keyword.
class CProvinceValueChange : public CProvinceHistoryEntry
{
public:
  CFixedPoint GetValue() const { return m_Value; }
  void SetValue(CFixedPoint value) { m_Value = value; }
  CFixedPoint GetOldValue() const { return m_Old; }
  void WriteMembers(ScriptWriter& writer) const override;

protected:
  using CProvinceHistoryEntry::CProvinceHistoryEntry;
  void SetOldValue(CFixedPoint value) { m_Old = value; }

private:
  CFixedPoint m_Value;
  CFixedPoint m_Old;
};

// "manpower": the province computes its manpower from its population, so the change is read, kept and
// written, and only remembers the province's manpower in whole units.
class CManpowerChange : public CProvinceValueChange
{
public:
  explicit CManpowerChange(CProvince* province) : CProvinceValueChange(province, KEYWORD_MANPOWER) {}
  void Apply(bool forward) override;
};

class CRevoltRiskChange : public CProvinceValueChange
{
public:
  explicit CRevoltRiskChange(CProvince* province) : CProvinceValueChange(province, KEYWORD_REVOLT_RISK) {}
  void Apply(bool forward) override;
};

// "points": the province keeps whole points; the value is truncated.
class CPointsChange : public CProvinceValueChange
{
public:
  explicit CPointsChange(CProvince* province) : CProvinceValueChange(province, KEYWORD_POINTS) {}
  void Apply(bool forward) override;
};

// "supplies", "fuel", "money" (kinds 0 to 2; the keyword follows the kind up to "rare_materials", "none"
// beyond): the province's maximum and current production of the goods.
class CProvinceDataChange : public CProvinceValueChange
{
public:
  CProvinceDataChange(CProvince* province, int32_t kind);
  int32_t GetKind() const { return m_Kind; }
  void Apply(bool forward) override;

private:
  int32_t m_Kind;
};

// A building type's level, written under the type's key; answers "building".
class CBuildingChange : public CProvinceValueChange
{
public:
  CBuildingChange(CProvince* province, CBuilding& building);
  CBuilding& GetBuilding() const { return m_Building; }
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;

private:
  CBuilding& m_Building;
};

// The amount of the province's raw goods of a goods template, written under the template's name; answers
// "economy_goods".
class CEconomyGoodChange : public CProvinceValueChange
{
public:
  CEconomyGoodChange(CProvince* province, const CEconomyGoodsTemplate& goods);
  const CEconomyGoodsTemplate& GetGoods() const { return m_Goods; }
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;

private:
  const CEconomyGoodsTemplate& m_Goods;
};

// "population_total" = { amount template }: template 1 unless given; -1 keeps the pyramid's own.
class CPopulationChange : public CProvinceHistoryEntry
{
public:
  explicit CPopulationChange(CProvince* province) : CProvinceHistoryEntry(province, KEYWORD_POPULATION_TOTAL) {}
  int32_t GetAmount() const { return m_Amount; }
  int32_t GetTemplate() const { return m_Template; }
  void SetPopulation(int32_t amount, int32_t populationTemplate);
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  int32_t m_Amount = 0;
  int32_t m_Template = 1;
  int32_t m_Old = 0;
};

// "terrain": the terrain of the province's template; a name naming no terrain makes a change that does
// nothing and writes nothing.
class CTerrainChange : public CProvinceHistoryEntry
{
public:
  explicit CTerrainChange(CProvince* province) : CProvinceHistoryEntry(province, KEYWORD_TERRAIN) {}
  CTerrain* GetTerrain() const { return m_Terrain; }
  void SetTerrain(CTerrain* terrain) { m_Terrain = terrain; }
  void Apply(bool forward) override;
  bool IsWritten() const override { return m_Terrain != nullptr; }
  void WriteMembers(ScriptWriter& writer) const override;

private:
  CTerrain* m_Terrain = nullptr;
  CTerrain* m_Old = nullptr;
};

// "revolt" = { type name leader size }: the province's rebels of a type and size (the province keeps no
// texts, so backwards they come back empty). Without a type (or with a key naming none) the change clears
// the province's rebel type and is not written.
class CRevoltChange : public CProvinceHistoryEntry
{
public:
  explicit CRevoltChange(CProvince* province) : CProvinceHistoryEntry(province, KEYWORD_REVOLT) {}
  CRebelType* GetType() const { return m_Type; }
  int32_t GetSize() const { return m_Size; }
  const CString& GetName() const { return m_Name; }
  const CString& GetLeader() const { return m_Leader; }
  void Apply(bool forward) override;
  bool IsWritten() const override { return m_Type != nullptr; }
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  CRebelType* m_Type = nullptr;
  int32_t m_Size = 0;
  CString m_Name;
  CString m_Leader;
  CRebelType* m_OldType = nullptr;
  int32_t m_OldSize = 0;
};

// "economy_building" = { name size model ammo_store }: moves the province's building of the template's sort
// (a factory or a special building) from the template it has to the change's, with the size; the same
// template only resizes. Backwards the move goes back to the remembered template, size, model and store. A
// name naming no template makes a change that does nothing and writes nothing.
class CEconomyBuildingChange : public CProvinceHistoryEntry
{
public:
  explicit CEconomyBuildingChange(CProvince* province) : CProvinceHistoryEntry(province, KEYWORD_ECONOMY_BUILDING) {}
  CEconomyBuildingTemplate* GetTemplate() const { return m_Template; }
  void SetTemplate(CEconomyBuildingTemplate* buildingTemplate) { m_Template = buildingTemplate; }
  CFixedPoint GetSize() const { return m_Size; }
  void SetSize(CFixedPoint size) { m_Size = size; }
  int32_t GetModel() const { return m_Model; }
  int32_t GetAmmoStore() const { return m_AmmoStore; }
  // The building's template, size and, when it holds a wing, the wing's model and ammo store.
  void SetFromBuilding(const CSpecialBuilding& building);
  void Apply(bool forward) override;
  bool IsWritten() const override { return m_Template != nullptr; }
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  struct SState
  {
    int32_t templateIndex = 0;
    CFixedPoint size;
    int32_t model = 0;
    int32_t ammoStore = 0;
  };
  // From the state the province has to the target's.
  void Move(const SState& from, const SState& to) const;
  bool IsSpecial() const;

  CEconomyBuildingTemplate* m_Template = nullptr;
  CFixedPoint m_Size;
  int32_t m_Model = 0;
  int32_t m_AmmoStore = 0;
  SState m_Old;
};

class CProvinceHistory : public CHistoryContainer
{
public:
  explicit CProvinceHistory(CProvince* province) : m_Province(province) {}

  CProvince* GetProvince() const { return m_Province; }
  bool KeepsEntryDates() const override { return true; }
  bool HasEntries() const { return !GetEntries().empty(); }
  int32_t GetEntryCount() const { return static_cast<int32_t>(GetEntries().size()); }

protected:
  // A keyword of the province's changes; otherwise the key's text as a building type, then as a goods
  // template; otherwise an unknown command, its value skipped.
  void ReadChange(const CTorDate& date, ScriptReader& reader, int32_t keyword) override;

private:
  CProvince* m_Province;
};
