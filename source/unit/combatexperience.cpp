/*
 * Works out how much experience a unit draws from its battles and spreads it over its sub-units,
 * its leader and the leaders above. With no amount given, the enemy sides of the unit's combats
 * are weighed first. One random draw then goes into the gain, which the branch, the leader's trait
 * and the defines scale.
 */
#include "unit/combatexperience.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "config/defines.h"
#include "core/random.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/traits.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
constexpr const char* RANDOM_SOURCE = "unit";
constexpr CFixedPoint HUNDREDTH = CFixedPoint::FromRaw(10);
constexpr CFixedPoint MOST = CFixedPoint(12);

// The side's sub-units times their organisation (each unit's mean, weighed by its sub-units), a hundredth of it.
CFixedPoint SideWeight(const CCombatant* side)
{
  if (side == nullptr)
    return CFixedPoint();
  int64_t count = 0;
  int64_t weighted = 0;
  for (const CUnit* unit : side->GetUnits())
  {
    const int64_t subUnits = static_cast<int64_t>(unit->GetSubUnits().size());
    count += subUnits;
    weighted += subUnits * unit->GetAverageOrganisation().GetRaw();
  }
  if (count == 0)
    return CFixedPoint();
  const CFixedPoint organisation = CFixedPoint::FromSaturatedRaw(weighted / count);
  // Three sub-units at organisation 40.000 and one at 20.000 have a mean of 35.000; times 4 that
  // is 140.000, and a hundredth of it is 1.400.
  return (CFixedPoint::FromSaturatedRaw(count * 1000) * organisation) * HUNDREDTH;
}

CFixedPoint EnemyWeight(const CUnit& unit, const CCombat& combat)
{
  const CCombatant* attacker = combat.GetAttacker();
  const CCombatant* defender = combat.GetDefender();
  // An owner found on neither side faces nobody here and adds 0.
  if (attacker != nullptr && attacker->GetCountries().Contains(unit.GetOwner()))
    return SideWeight(defender);
  if (defender != nullptr && defender->GetCountries().Contains(unit.GetOwner()))
    return SideWeight(attacker);
  return CFixedPoint();
}

CFixedPoint BranchFactor(const CUnit& unit)
{
  if (unit.IsArmy())
    return GetDefine(DEFINE_MILITARY_EXP_GAIN_LAND);
  return GetDefine(unit.IsNavy() ? DEFINE_MILITARY_EXP_GAIN_NAVAL : DEFINE_MILITARY_EXP_GAIN_AIR);
}
} // namespace

void GainCombatExperience(CUnit& unit, CFixedPoint amount)
{
  if (amount == CFixedPoint())
  {
    CFixedPoint faced;
    for (const CCombat* combat : unit.GetCombats())
      faced += EnemyWeight(unit, *combat);
    if (!unit.IsArmy() && unit.GetBombing() != nullptr)
      faced += EnemyWeight(unit, *unit.GetBombing());
    if (faced == CFixedPoint())
      return;
    amount = std::max(faced / CFixedPoint(4), CFixedPoint());
  }
  amount = std::min(amount, MOST);
  // The draw comes after the early return above, so a unit facing no enemy leaves the random
  // sequence as it was.
  const int32_t draw = NextRandom(RandomLocation(RANDOM_SOURCE, __LINE__)) % 6;
  // An amount of 6.000 with a draw of 2 gives 2.000 + 1.000 + 2.000 = 5.000 before the factors.
  CFixedPoint gain = amount / CFixedPoint(3) + CFixedPoint::One() + CFixedPoint(draw);
  gain = gain * BranchFactor(unit);
  gain = gain * (CFixedPoint::One() + unit.GetLeaderTraitValue(TRAIT_XP_GAIN));
  gain = gain * HUNDREDTH;
  const CFixedPoint share = gain * GetDefine(DEFINE_MILITARY_EXP_GAIN_DIV);
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    if (!subUnit->IsShip() || subUnit->GetLinkedSubUnit() != nullptr)
      subUnit->AddExperience(share);
  CLeader* leader = unit.GetLeader();
  // Without a valid leader of its own, the unit passes nothing up to its parents either.
  if (!leader->IsValid())
    return;
  CFixedPoint passed = gain * GetDefine(DEFINE_MILITARY_EXP_GAIN_LEADER);
  leader->AddExperience(passed);
  for (CUnit* parent = unit.GetParent(); parent != nullptr && parent->IsArmy() == unit.IsArmy();
       parent = parent->GetParent())
  {
    // With 4 children the share is divided by 6, so 0.600 becomes 0.100. The division also happens
    // where the parent has no valid leader, so the share shrinks at that step all the same.
    passed = passed / CFixedPoint(parent->GetChildren().GetSize() + 2);
    CLeader* above = parent->GetLeader();
    if (above->IsValid())
      above->AddExperience(passed);
  }
}
