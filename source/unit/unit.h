// CUnit: a unit on the map as far as the map model and the game state ask of it: its kind, owner, location
// and state, the strength, supply and fuel figures the path searches weigh, its movement modifiers by
// terrain, its own entry test and its hourly steps. A unit is found by its id (type UNIT_ID_TYPE). Until the
// unit model exists, the figures are put in by their owners.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "country/countrytag.h"
#include "script/id.h"

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

class CProvince;
class CProvinceTemplate;

// Whether a unit's entry test is CUnit's own, so that the path search may answer it from the map's arrays.
// Stated by each unit class for itself through UnitPathRulesOf; the search trusts it for an object of the
// class that stated it only.
struct SUnitPathRules
{
  bool baseMayEnter = false;
  const std::type_info* unit = nullptr;
};

class CUnit : public CReferenceObject
{
public:
  enum EKind : int32_t
  {
    KIND_ARMY = 0,
    KIND_NAVY = 1,
    KIND_AIR = 2,
  };

  // Without an id until it is registered (RegisterId).
  CUnit(EKind kind, const CCountryTag& owner) : m_Kind(kind), m_Owner(owner) {}
  CUnit(const CUnit&) = delete;
  CUnit& operator=(const CUnit&) = delete;
  // Leaves its province's unit list and the id registry.
  ~CUnit() override;

  bool IsArmy() const { return m_Kind == KIND_ARMY; }
  bool IsNavy() const { return m_Kind == KIND_NAVY; }
  bool IsAir() const { return m_Kind == KIND_AIR; }
  // The air unit a nuclear missile strike creates.
  bool IsMissile() const { return m_Missile; }
  void SetMissile(bool missile) { m_Missile = missile; }
  const CCountryTag& GetOwner() const { return m_Owner; }

  // The province the unit stands in; moving takes it out of the old province's unit list into the new one's.
  CProvince* GetLocation() const { return m_Location; }
  void MoveTo(CProvince* province);

  int32_t GetSubUnitCount() const { return m_SubUnits; }
  void SetSubUnitCount(int32_t count) { m_SubUnits = count; }
  bool IsInCombat() const { return m_InCombat; }
  void SetInCombat(bool combat) { m_InCombat = combat; }
  bool IsRetreating() const { return m_Retreating; }
  void SetRetreating(bool retreating) { m_Retreating = retreating; }
  // The keyword of the current order's type; 0 without an order.
  int32_t GetOrderType() const { return m_OrderType; }
  void SetOrderType(int32_t type) { m_OrderType = type; }

  // The sums of the sub-units' current and maximum strength.
  CFixedPoint GetManpowerStrength() const { return m_Strength; }
  CFixedPoint GetMaxStrength() const { return m_MaxStrength; }
  void SetStrength(CFixedPoint strength, CFixedPoint maximum);
  // The strength ratio below which the unit shatters.
  CFixedPoint GetShatterThreshold() const { return m_ShatterThreshold; }
  void SetShatterThreshold(CFixedPoint threshold) { m_ShatterThreshold = threshold; }
  // The sum of the sub-units' strength ratios; the sum of each commanded sub-unit's ratio × 100.
  CFixedPoint SumStrengthRatios() const { return m_StrengthRatios; }
  CFixedPoint GetSafetyStrength() const { return m_SafetyStrength; }
  void SetStrengthRatios(CFixedPoint sum, CFixedPoint safety);
  CFixedPoint GetEquipmentStrength() const { return m_EquipmentStrength; }
  void SetEquipmentStrength(CFixedPoint strength) { m_EquipmentStrength = strength; }

  // Daily use and what is left; none left is 0.
  CFixedPoint GetSupplyConsumption() const { return m_SupplyUse; }
  CFixedPoint GetFuelConsumption() const { return m_FuelUse; }
  CFixedPoint GetSupplies() const { return m_Supplies; }
  CFixedPoint GetFuel() const { return m_Fuel; }
  void SetSupply(CFixedPoint use, CFixedPoint left);
  void SetFuel(CFixedPoint use, CFixedPoint left);

  // The movement modifier of the unit's type for the terrain of the province; 0 for terrain it was not given.
  CFixedPoint GetTerrainMovementModifier(const CProvinceTemplate& provinceTemplate) const;
  // The same by the terrain's index; 0 for a negative one.
  CFixedPoint GetTerrainMovementModifier(int32_t terrainIndex) const
  {
    return terrainIndex >= 0 && static_cast<size_t>(terrainIndex) < m_TerrainModifiers.size()
               ? m_TerrainModifiers[static_cast<size_t>(terrainIndex)]
               : CFixedPoint();
  }
  void SetTerrainMovementModifier(int32_t terrainIndex, CFixedPoint modifier);

  // The unit's own entry test: the province has the controller of the unit's current province; a missile
  // enters where its country may.
  virtual bool MayEnter(const CProvince* province) const;
  // Every unit class answers UnitPathRulesOf<itself>().
  virtual SUnitPathRules GetPathRules() const;
  // Not in combat, not retreating, with sub-units, and its country an enemy of the province's controller.
  bool IsHostileTo(const CProvince* province) const;

  // --- What a province's display order of its units reads ---
  // The kinds the display order sorts by, lower first: 0 theatre, 1 army, 2 division, 3 navy, 4 air. By
  // default army, navy or air as the unit is one.
  int32_t GetUnitKind() const;
  void SetUnitKind(int32_t kind) { m_UnitKind = kind; }
  // An air unit standing at its base.
  bool IsAtBase() const { return m_AtBase; }
  void SetAtBase(bool atBase) { m_AtBase = atBase; }
  // An army carried by a fleet, or by an air unit.
  bool IsTransported() const { return m_Transported; }
  void SetTransported(bool transported) { m_Transported = transported; }
  bool IsAirTransported() const { return m_AirTransported; }
  void SetAirTransported(bool transported) { m_AirTransported = transported; }
  // Not an air unit at its base, a fleet in port (in a land province) or a carried army.
  bool IsInTheField() const;

  // The unit's step of every game hour; nothing until the unit model runs.
  virtual void HourlyUpdate() {}
  // The look of the unit's map counter, recomputed at the end of every game hour; nothing until the map
  // objects exist.
  virtual void UpdateCounterStyle() {}

private:
  EKind m_Kind;
  CCountryTag m_Owner;
  bool m_Missile = false;
  CProvince* m_Location = nullptr;
  int32_t m_SubUnits = 1;
  bool m_InCombat = false;
  bool m_Retreating = false;
  int32_t m_OrderType = 0;
  CFixedPoint m_Strength;
  CFixedPoint m_MaxStrength;
  CFixedPoint m_ShatterThreshold;
  CFixedPoint m_StrengthRatios;
  CFixedPoint m_SafetyStrength;
  CFixedPoint m_EquipmentStrength;
  CFixedPoint m_SupplyUse;
  CFixedPoint m_Supplies;
  CFixedPoint m_FuelUse;
  CFixedPoint m_Fuel;
  // By terrain index.
  std::vector<CFixedPoint> m_TerrainModifiers;

  // The display order's: -1 for the kind's default.
  int32_t m_UnitKind = -1;
  bool m_AtBase = false;
  bool m_Transported = false;
  bool m_AirTransported = false;
};

// The equipment strength of the navies of the list whose countries are hostile to the country of the tag
// (at war with it, or either of them the rebels), divided by 1000 toward zero.
int32_t GetEnemyNavalStrength(const CList<CUnit*>& units, const CCountryTag& tag);

// The ships of the list's fleets: every navy's sub-units.
int32_t GetTotalNumOfWarShips(const CList<CUnit*>& units);

// The path rules of a unit class, read off the entry test it declares or inherits.
template <typename Unit> SUnitPathRules UnitPathRulesOf()
{
  static_assert(std::is_base_of_v<CUnit, Unit>);
  return {std::is_same_v<decltype(&Unit::MayEnter), decltype(&CUnit::MayEnter)>, &typeid(Unit)};
}
