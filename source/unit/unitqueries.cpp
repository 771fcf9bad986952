/*
 * Answers questions about a unit from its sub-units, its chain of command, its battles and its
 * path, without changing any of them. The strength queries walk only the unit's own sub-units, not
 * those of its children. Both terrain trait queries share one recursive helper that climbs to the
 * top of the chain and adds up the leaders' effects on the way back down. The battle and path
 * queries look at the two sides of each combat and at who controls the last province of the path.
 */
#include "unit/unitqueries.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "country/country.h"
#include "map/terrain.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

// A type value of 4 at a strength ratio of 0.500 adds 2; a unit without sub-units weighs 0.
CFixedPoint GetCombatStrength(const CUnit& unit)
{
  CFixedPoint sum;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    sum = sum + subUnit->GetDefinition().GetCombatValue() * subUnit->GetStrengthRatio();
  return sum;
}

void GetAverageStrengthAndOrganisation(const CUnit& unit, float& strength, float& organisation)
{
  strength = 0.0f;
  organisation = 0.0f;
  if (unit.GetSubUnits().empty())
    return;
  // Each sub-unit's maximum organisation (CSubUnit::GetMaxOrganisation): for the unit's own sub-units the leader's
  // bonus is the unit's and the modifier that of the kind of sub-unit, each found once instead of once a sub-unit.
  const CGameState* state = CCurrentGameState::GetExisting();
  const bool active = state != nullptr && state->GetActiveFlag();
  bool bonusKnown = false;
  CFixedPoint bonus;
  std::array<bool, 8> known{};
  std::array<CFixedPoint, 8> modifiers{};
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
  {
    // Fixed-point values hold thousandths, so a raw 750 becomes 0.75.
    strength += static_cast<float>(subUnit->GetStrengthRatio().GetRaw()) / 1000.0f;
    CFixedPoint most;
    // The shortcut below holds only with the active flag set and for a sub-unit that names this
    // unit as its own; otherwise the sub-unit works out its maximum itself.
    if (!active || subUnit->GetUnit() != &unit)
      most = subUnit->GetMaxOrganisation();
    else
    {
      if (!bonusKnown)
      {
        bonus = subUnit->GetLeaderOrganisationBonus();
        bonusKnown = true;
      }
      const bool regiment = subUnit->IsRegiment();
      const bool ship = subUnit->IsShip();
      const bool wing = subUnit->IsWing();
      // Three yes-or-no answers packed into an index from 0 to 7, which is why the arrays have 8
      // places; a regiment that is neither ship nor wing gets 4.
      const size_t kind = (regiment ? 4 : 0) + (ship ? 2 : 0) + (wing ? 1 : 0);
      // A separate flag is kept because a modifier of 0 is a valid result and cannot mark an empty
      // place.
      if (!known[kind])
      {
        modifiers[kind] = GetOrganisationModifier(unit.GetControllingCountry(), regiment ? &unit : nullptr, ship, wing);
        known[kind] = true;
      }
      // Must stay in step with CSubUnit::GetMaxOrganisation. For example, a default of 30, a bonus
      // of 5 and a modifier of 0.200 give 35 * 1.200 = 42, and an organisation of 21 is then a
      // ratio of 0.500.
      most = (subUnit->GetDefinition().GetDefaultOrganisation() + bonus) * (CFixedPoint::One() + modifiers[kind]);
    }
    const CFixedPoint ratio = subUnit->GetOrganisation() / most;
    organisation += static_cast<float>(ratio.GetRaw()) / 1000.0f;
  }
  const auto count = static_cast<float>(unit.GetSubUnits().size());
  strength /= count;
  organisation /= count;
}

namespace
{
// The unit's own leader's effects plus half of its parent's sum where the parent's headquarters reach it; the
// key is asked for at each leader.
template <typename Key>
CFixedPoint SumLeaderTerrainTraits(const CUnit& unit, int32_t kind, const Key& key)
{
  CFixedPoint value;
  if (const CUnit* parent = unit.GetParent())
  {
    const CFixedPoint above = SumLeaderTerrainTraits(*parent, kind, key);
    // The headquarters' reach is worked out only when there is something to pass down. A parent's
    // sum of 0.200 at a reach of 0.500 adds 0.050; as each level halves again, a grandparent's
    // effect arrives at a quarter at most when both reaches are 1.
    if (above != CFixedPoint())
      value = above * std::max(unit.GetHQRangeFactor(*parent), CFixedPoint()) / CFixedPoint(2);
  }
  const CLeader* leader = unit.GetLeader();
  if (leader != nullptr && leader->IsValid())
    value = value + leader->GetTraitValue(kind, key());
  return value;
}
} // namespace

CFixedPoint GetLeaderTerrainTraitValue(const CUnit& unit, int32_t kind, const CString& terrain)
{
  return SumLeaderTerrainTraits(unit, kind, [&]() -> const CString& { return terrain; });
}

CFixedPoint GetLeaderTerrainTraitValue(const CUnit& unit, int32_t kind, const CTerrain& terrain)
{
  // Every moving unit asks each hour, and most chains hold no leader with traits.
  if (!unit.MayHaveTraitsUpTheChain())
    return CFixedPoint();
  // Filled at the first valid leader and then shared by the whole climb, so the key is fetched at
  // most once. The lambda hands out a reference into it, which holds only until this function
  // returns.
  std::optional<CString> key;
  return SumLeaderTerrainTraits(unit, kind,
                                [&]() -> const CString&
                                {
                                  if (!key)
                                    key.emplace(terrain.GetKey());
                                  return *key;
                                });
}

// A battle whose other side has no countries does not settle the answer; the loop goes on to the
// next one.
bool HasEngagedEnemy(const CUnit& unit, bool includeBombings)
{
  for (const CCombat* combat : unit.GetCombats())
  {
    if (combat == nullptr || (combat->IsBombing() && !includeBombings))
      continue;
    const CCombatant* attacker = combat->GetAttacker();
    const CCombatant* defender = combat->GetDefender();
    // The unit lists hold non-const pointers; the cast serves only the lookup, and nothing is
    // changed through it.
    CUnit* self = const_cast<CUnit*>(&unit);
    if (defender != nullptr && defender->GetUnits().Contains(self))
    {
      if (attacker != nullptr && !attacker->GetCountries().IsEmpty())
        return true;
    }
    else if (attacker != nullptr && attacker->GetUnits().Contains(self))
    {
      if (defender != nullptr && !defender->GetCountries().IsEmpty())
        return true;
    }
    else
      return true;
  }
  return false;
}

bool IsAdvancingOnEnemy(const CUnit& unit)
{
  // This check must come first, since back() on an empty path is undefined.
  if (unit.GetPath().empty())
    return false;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* last = state != nullptr ? state->GetProvince(unit.GetPath().back()) : nullptr;
  const CCountry* country = unit.GetOwner().GetCountry();
  return last != nullptr && country != nullptr && country->IsEnemy(last->GetController());
}

bool IsPlayerInvolvedInCombat(const CUnit& unit)
{
  // Both sides of every battle are searched, bombings included, and the unit's own side counts as
  // well as the opposing one.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || !state->GetLocalCountry().IsValid())
    return false;
  const CCountryTag local = state->GetLocalCountry();
  for (const CCombat* combat : unit.GetCombats())
    if (combat != nullptr)
      for (const CCombatant* side : {combat->GetAttacker(), combat->GetDefender()})
        if (side != nullptr && side->GetCountries().Contains(local))
          return true;
  return false;
}
