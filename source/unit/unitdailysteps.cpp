/*
 * Carries out the parts of a unit's day that touch morale, manpower, cargo, air bases and battles.
 * Both morale steps write through SetMoraleWithin, which keeps the result inside the sub-unit
 * type's range. The cargo and battle steps each lean on a const test that can also be asked alone.
 * A unit that has to vanish is only queued with the game state here, so it still exists while the
 * caller finishes its work on it.
 */
#include "unit/unitdailysteps.h"

#include "combat/combat.h"
#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "orders/airservice.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr CFixedPoint DAYS_OF_YEAR = CFixedPoint(365);
// Any distance on the map is shorter.
constexpr int64_t FARTHEST_BASE = 1410064408;

CFixedPoint NationalUnityOf(const CUnit& unit)
{
  const CCountry* country = unit.GetOwner().IsValid() ? unit.GetOwner().GetCountry() : nullptr;
  return country != nullptr ? country->GetNationalUnity() : CFixedPoint();
}

// A battle counts as distant only when both provinces are known, they differ and the unit's
// province has a template that does not list the other as adjacent. Where something is missing the
// answer is false, and the unit stays in the battle.
bool IsDistant(const CCombat& combat, const CProvince* location)
{
  const CProvince* there = combat.GetProvince();
  return location != nullptr && there != nullptr && there != location && location->GetTemplate() != nullptr &&
         !location->GetTemplate()->IsAdjacentTo(there->GetId());
}

void SetMoraleWithin(CSubUnit& subUnit, CFixedPoint morale)
{
  // The default morale is the ceiling and must not be below zero, or std::clamp has no defined
  // result.
  subUnit.SetCurrentMorale(std::clamp(morale, CFixedPoint(), subUnit.GetDefinition().GetDefaultMorale()));
}
} // namespace

void RotateAndDriftMorale(CUnit& unit)
{
  if (!unit.IsArmy())
    return;
  const CCountry* country = unit.GetOwner().IsValid() ? unit.GetOwner().GetCountry() : nullptr;
  const CFixedPoint rotation =
      country != nullptr ? country->GetGlobalModifier().GetValueFlexible(MODIFIER_PEACETIME_MANPOWER_ROTATION)
                         : CFixedPoint();
  const CFixedPoint unity = NationalUnityOf(unit);
  const CFixedPoint scale = GetDefine(DEFINE_MILITARY_MORALE_SCALE0);
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
  {
    // With a maximum of 7300 and a rotation of 0.050, a day takes 7300 * 0.050 / 365 = 1.000.
    if (rotation != CFixedPoint())
      subUnit->SetManpowerStrength(subUnit->GetManpowerStrength() -
                                   subUnit->GetMaxManpowerStrength() * rotation / DAYS_OF_YEAR);
    const CFixedPoint morale = subUnit->GetCurrentMorale();
    const CFixedPoint target = unity * subUnit->GetDefinition().GetDefaultMorale();
    // The gap closes by a fraction from either side: morale 0.300, target 0.500 and scale 10 give
    // 0.300 + 0.200 / 10 = 0.320.
    SetMoraleWithin(*subUnit, morale - (morale - target) / scale);
  }
}

void LowerMoraleAroundRetreat(const CUnit& unit)
{
  const CProvince* location = unit.GetLocation();
  if (!unit.IsArmy() || !unit.IsRetreating() || location == nullptr)
    return;
  const CFixedPoint share = NationalUnityOf(unit) / CFixedPoint(100);
  const CFixedPoint scale = GetDefine(DEFINE_MILITARY_MORALE_SCALE0);
  for (CUnit* there : location->GetUnits())
    for (const std::unique_ptr<CSubUnit>& subUnit : there->GetSubUnits())
    {
      // The unity is that of the retreating unit's country, the default morale that of the
      // sub-unit hit. Unity 80, default 0.500 and scale 10 cost 0.800 * 0.500 / 10 = 0.040.
      const CFixedPoint loss = share * subUnit->GetDefinition().GetDefaultMorale() / scale;
      SetMoraleWithin(*subUnit, subUnit->GetCurrentMorale() - loss);
    }
}

bool IsCarryingOverload(const CUnit& unit)
{
  const CNavy* fleet = unit.AsNavy();
  if (fleet == nullptr || !fleet->IsTransporting())
    return false;
  int32_t weight = 0;
  for (const CUnit* carried : fleet->GetTransportedUnits())
    weight += carried->GetTransportWeight();
  return weight > unit.GetTransportCapacity();
}

void DropCarriedOverload(CUnit& unit)
{
  const CNavy* fleet = unit.AsNavy();
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The weight is summed afresh on each pass. A pass either takes away one sub-unit or returns, so
  // the loop ends.
  while (IsCarryingOverload(unit))
  {
    CUnit* first = nullptr;
    for (CUnit* carried : fleet->GetTransportedUnits())
      if (!carried->GetSubUnits().empty())
      {
        first = carried;
        break;
      }
    // The weight of units of a size alone cannot be lowered.
    if (first == nullptr)
      return;
    first->RemoveSubUnit(first->GetSubUnits().front().get());
    // The emptied unit is not taken off the fleet here; later passes skip it because it has no
    // sub-units.
    if (first->GetSubUnits().empty() && state != nullptr)
      state->QueueUnitDeletion(first->GetId());
  }
}

void CheckAirBase(CAir& air)
{
  const CUnitBase* base = air.GetBase();
  const CProvince* old = base != nullptr ? base->GetProvince() : nullptr;
  const CCountry* owner = air.GetOwner().IsValid() ? air.GetOwner().GetCountry() : nullptr;
  if (old == nullptr || owner == nullptr || !owner->IsEnemy(old->GetController()))
    return;
  CProvince* nearest = nullptr;
  int64_t best = FARTHEST_BASE;
  const auto weigh = [&](const CCountry& country)
  {
    for (CProvince* province : country.GetAirBases())
    {
      // The fallen base itself, or another in enemy hands, takes no one in.
      if (owner->IsEnemy(province->GetController()))
        continue;
      // Widened to 64 bits before the multiplication, so the product cannot overflow.
      // FARTHEST_BASE is on this scale too: a distance of 1410064 can still win, 1410065 cannot.
      const int64_t distance = int64_t{old->GetDistanceTo(province)} * 1000;
      if (distance < best)
      {
        best = distance;
        nearest = province;
      }
    }
  };
  // The owner's bases are weighed first, and a later one must be strictly nearer to replace them.
  weigh(*owner);
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    for (const CCountry* country : state->GetCountries())
      if (country != owner && country->GetCountryTag().IsValid() &&
          owner->GetRelation(country->GetCountryTag()).HasAlliance())
        weigh(*country);
  if (nearest == nullptr)
  {
    if (CCurrentGameState* state = CCurrentGameState::GetExisting())
      state->QueueUnitDeletion(air.GetId());
    return;
  }
  air.SetBase(&nearest->GetAirBase());
  air.SetOrder(std::make_unique<CRebaseAirOrder>(&air, nearest));
}

bool HasDistantCombat(const CUnit& unit)
{
  for (const CCombat* combat : unit.GetCombats())
    if (IsDistant(*combat, unit.GetLocation()))
      return true;
  return false;
}

void LeaveDistantCombats(CUnit& unit)
{
  if (!HasDistantCombat(unit))
    return;
  // Walks a copy, so that a removal that changes the unit's own list cannot upset the loop.
  const CList<CCombat*> combats = unit.GetCombats();
  for (CCombat* combat : combats)
    if (IsDistant(*combat, unit.GetLocation()))
      combat->RemoveUnitFromBattle(&unit, false, false);
}
