// A country's historical models of a unit type: each fixes the level of every technology that changes the type
// and, for ships, the weapon complexes in the hull's slots. CSlotData is one slot, CHistoricalModel one model,
// CHistoricalModelList a country's models of one type, indexed from 0. The lists are definitions of the country,
// made with it and filled by the model and slot files; never saved.
#pragma once

#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CHistoricalModel;
class CSubUnit;
class CSubUnitDefinition;
class CTechnology;

// A technology and the level of it that a model, or a sub-unit, has.
struct STechnologyLevel
{
  const CTechnology* technology = nullptr;
  int32_t level = 0;

  friend bool operator==(const STechnologyLevel&, const STechnologyLevel&) = default;
};
using TechnologyLevels = std::vector<STechnologyLevel>;

class CSlotData : public CPersistent
{
public:
  explicit CSlotData(CHistoricalModel* owner) : m_Owner(owner) {}

  // "id" (a unit type key; "empty" or an unknown key leaves no component), "level", "x", "y", "ammo_store".
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // "slotdata = { id = <key or empty> level = <l> x = <x> y = <y>[ ammo_store = <a>]}" and CR LF, as the ship
  // designer writes its slot file.
  CString ToText() const;

  CHistoricalModel* GetOwner() const { return m_Owner; }
  // Null for an empty slot.
  const CSubUnitDefinition* GetComponent() const { return m_Component; }
  void SetComponent(const CSubUnitDefinition* component) { m_Component = component; }
  // The index of the component's model.
  int32_t GetLevel() const { return m_Level; }
  void SetLevel(int32_t level) { m_Level = level; }
  int32_t GetX() const { return m_X; }
  int32_t GetY() const { return m_Y; }
  int32_t GetAmmunition() const { return m_Ammunition; }
  // The same slot, of that owner (none by default).
  std::unique_ptr<CSlotData> Copy(CHistoricalModel* owner = nullptr) const;

private:
  CHistoricalModel* m_Owner;
  const CSubUnitDefinition* m_Component = nullptr;
  int32_t m_Level = 0;
  int32_t m_X = 0;
  int32_t m_Y = 0;
  int32_t m_Ammunition = 0;
};

class CHistoricalModel : public CPersistent
{
public:
  static constexpr int32_t AMMUNITION_STORES = 3;

  // Of the null unit type until the loader gives it one.
  CHistoricalModel(const CCountryTag& country, int32_t index);
  ~CHistoricalModel() override;

  const CCountryTag& GetCountry() const { return m_Country; }
  int32_t GetIndex() const { return m_Index; }
  const CSubUnitDefinition& GetUnitType() const { return *m_UnitType; }
  void SetUnitType(const CSubUnitDefinition& type) { m_UnitType = &type; }
  const TechnologyLevels& GetTechnologyLevels() const { return m_Levels; }
  const std::vector<std::unique_ptr<CSlotData>>& GetSlots() const { return m_Slots; }
  // The slot joins the model, which owns it from now on.
  void AddSlot(std::unique_ptr<CSlotData> slot) { m_Slots.push_back(std::move(slot)); }
  int32_t GetHullMaxSlots() const { return m_HullMaxSlots; }
  int32_t GetHullMaxSize() const { return m_HullMaxSize; }
  int32_t GetModelSize() const { return m_ModelSize; }
  int32_t GetCarrierSize() const { return m_CarrierSize; }
  // 0 outside the three stores.
  CFixedPoint GetAmmunition(int32_t store) const;
  // The encyclopedia page ("wikipage").
  const CString& GetWikiPage() const { return m_WikiPage; }

  // A technology that changes the unit type adds an entry with its level (named twice, twice); one that does
  // not, or a key that is no member, is logged and passed over. "carrier_size", "hullmaxslots", "hullmaxsize",
  // "modelsize" and "wikipage" take their values.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  void AddTechnologyLevel(const CTechnology& technology, int32_t level) { m_Levels.push_back({&technology, level}); }
  // Every entry of the technology takes the level; the number of entries changed.
  int32_t SetTechnologyLevel(const CTechnology& technology, int32_t level);
  void SetTechnologyLevels(const TechnologyLevels& levels) { m_Levels = levels; }
  // No entries, no slots.
  void Clear();
  // The other's entries, unit type, sizes, ammunition stores 1 and 2, carrier size and page, and copies of its
  // slots (owned by no model) after this one's; country and index stay.
  void CopyFrom(const CHistoricalModel& other);
  // Ammunition stores 1 and 2, the hull's slots and size and the carrier size only.
  void CopyValues(const CHistoricalModel& other);
  // Each entry takes the level of the other's last entry of its technology; entries the other lacks keep
  // theirs, and the other's further entries are not added.
  void TakeLevelsOf(const CHistoricalModel& other);
  // Ignored outside the three stores.
  void SetAmmunition(int32_t store, CFixedPoint amount);
  // The sub-unit's first entry of each of the model's technologies takes the model's level; entries the
  // sub-unit lacks are passed over.
  void ApplyToSubUnit(CSubUnit& subUnit) const;
  // The slots holding a component of the weapon category "wing".
  int32_t CountWingSlots() const;
  // The component of the first slot whose component uses that ammunition store; null when none does.
  const CSubUnitDefinition* FindSlotComponentByAmmoStore(int32_t store) const;
  // "<tag>_<unit type key>_<index>".
  CString GetNameKey() const;
  // The country's text of the model, else its faction leader's (when another country leads the faction), else
  // the text of "<unit type key>_<index>", else the type's name and the Roman numeral of index + 1: "Destroyer
  // (IV)".
  CString GetDisplayName() const;

private:
  CCountryTag m_Country;
  const CSubUnitDefinition* m_UnitType;
  TechnologyLevels m_Levels;
  int32_t m_Index;
  std::vector<std::unique_ptr<CSlotData>> m_Slots;
  int32_t m_HullMaxSlots = 0;
  int32_t m_HullMaxSize = 0;
  int32_t m_ModelSize = 0;
  std::array<CFixedPoint, AMMUNITION_STORES> m_Ammunition{};
  int32_t m_CarrierSize = 0;
  CString m_WikiPage;
};

class CHistoricalModelList
{
public:
  // The default models: as many as the military defines give the type's kind (HISTORICAL_MODEL_MAX; an air type
  // HISTORICAL_AIR_MODEL_MAX, or HISTORICAL_NAVY_MODEL_MAX for a weapon complex or a carrier air group, which
  // stays; then a naval type HISTORICAL_NAVY_MODEL_MAX, a land type HISTORICAL_LAND_MODEL_MAX). Model i has
  // level i of every technology of the type that has no research condition or several levels, else level 0.
  CHistoricalModelList(const CCountryTag& country, const CSubUnitDefinition& type);
  ~CHistoricalModelList();
  CHistoricalModelList(const CHistoricalModelList&) = delete;
  CHistoricalModelList& operator=(const CHistoricalModelList&) = delete;

  const CCountryTag& GetCountry() const { return m_Country; }
  const CSubUnitDefinition& GetUnitType() const { return *m_UnitType; }
  int32_t GetCount() const { return static_cast<int32_t>(m_Models.size()); }
  // Null outside 0 .. count - 1.
  CHistoricalModel* GetModel(int32_t index) const;
  // The model goes at the end; its index should be the count.
  void AddModel(std::unique_ptr<CHistoricalModel> model) { m_Models.push_back(std::move(model)); }

  // The first model every one of whose entries matches the sub-unit's entries of its technology: the level
  // equal, or the technology one that changes no model. Each pair of entries counts, doubles included, against
  // the number of the sub-unit's entries. Null when no model matches.
  CHistoricalModel* FindExactModel(const TechnologyLevels& subUnit) const;
  // The model whose levels of the model-changing technologies lie nearest the sub-unit's (sum of the
  // differences); the first of equal sums. Null for an empty list.
  CHistoricalModel* FindBestModel(const TechnologyLevels& subUnit) const;
  // A new sub-unit of the list's type at the country's research levels, its type updated.
  std::unique_ptr<CSubUnit> BuildCurrentSubUnit() const;
  // The exact and the nearest model of such a sub-unit: what the country would build today.
  CHistoricalModel* GetCurrentExactModel() const;
  CHistoricalModel* GetCurrentModel() const;
  // Logs every model whose entries are not one per technology of the type.
  void CheckTechnologies() const;

private:
  CCountryTag m_Country;
  const CSubUnitDefinition* m_UnitType;
  std::vector<std::unique_ptr<CHistoricalModel>> m_Models;
};

// The Lua class "CSlotData": GetSubUnit and GetLevel.
const SLuaClass& GetSlotDataLuaClass();
