// The values every kind of battle side gives its units' records of the hour: the battle province and its night,
// the controlling country's difficulty, dissent, supply lack, weather and mission efficiency.
#pragma once

#include "combat/combat.h"
#include "config/defines.h"
#include "country/country.h"
#include "map/weather.h"
#include "orders/order.h"
#include "province/province.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/traits.h"
#include "unit/unit.h"

namespace combatvalues
{
inline const CFixedPoint HUNDREDTH = CFixedPoint::FromRaw(10);

inline const CProvince* GetBattleProvince(const CCombat* battle) { return battle != nullptr ? battle->GetProvince() : nullptr; }

inline bool IsNightInBattle(const CCombat* battle)
{
  const CProvince* province = GetBattleProvince(battle);
  return province != nullptr && province->IsNightNow();
}

inline CFixedPoint GetDifficultyOf(const CCountry* country)
{
  return country != nullptr ? country->GetCombatDifficultyModifier() : CFixedPoint();
}

// Minus the owner's dissent in hundredths × COMBAT_DISSENT_IMPACT.
inline CFixedPoint GetDissentOf(const CUnit& unit)
{
  const CCountry* owner = unit.GetOwner().GetCountry();
  return owner != nullptr ? -(owner->GetDissent() * HUNDREDTH * GetDefine(DEFINE_MILITARY_COMBAT_DISSENT_IMPACT))
                          : CFixedPoint();
}

// Minus the supplies lacking × COMBAT_SUPPLY_LACK_IMPACT × (the leader's out-of-supply value + the base).
inline CFixedPoint GetSupplyLackOf(const CUnit& unit, CFixedPoint traitBase)
{
  if (unit.GetSupplies() >= CFixedPoint::One())
    return CFixedPoint();
  return -((CFixedPoint::One() - unit.GetSupplies()) * GetDefine(DEFINE_MILITARY_COMBAT_SUPPLY_LACK_IMPACT) *
           (unit.GetLeaderTraitValue(TRAIT_OUT_OF_SUPPLY_MODIFIER) + traitBase));
}

// Minus the penalty the battle province's weather gives the battle's kind: land, naval, air, or a bombing.
inline CFixedPoint GetWeatherOf(const CUnit&, const CCombat* battle)
{
  const CProvince* province = GetBattleProvince(battle);
  if (province == nullptr)
    return CFixedPoint();
  const CWeather& weather = province->GetWeather();
  if (battle->IsBombing())
    return -weather.GetBombingPenalty();
  switch (battle->GetKind())
  {
  case CCombat::KIND_NAVAL:
    return -weather.GetNavalPenalty();
  case CCombat::KIND_AIR:
    return -weather.GetAirPenalty();
  default:
    return -weather.GetLandCombatPenalty();
  }
}

inline CFixedPoint GetEfficiencyOf(const CUnit& unit)
{
  return unit.GetOrder() != nullptr ? unit.GetOrder()->GetEfficiency() : CFixedPoint();
}

// What a fleet's ships or an air unit's wings share of their records.
struct SSubUnitValues
{
  SSubUnitValues(const CUnit& unit, const CCombat* battle, const CCountry* difficultyOf, CFixedPoint supplyTraitBase)
      : difficulty(GetDifficultyOf(difficultyOf)),
        experienceFactor(CFixedPoint::One() + unit.GetLeaderTraitValue(TRAIT_EXPERIENCE_BONUS)),
        efficiency(GetEfficiencyOf(unit)), dissent(GetDissentOf(unit)),
        supply(GetSupplyLackOf(unit, supplyTraitBase)), weather(GetWeatherOf(unit, battle)),
        leader(unit.HasLeader() ? GetDefine(DEFINE_MILITARY_COMBAT_LEADER_IMPACT) * CFixedPoint(unit.GetLeader()->GetSkill())
                                : CFixedPoint())
  {
  }
  CFixedPoint GetExperience(const CSubUnit& sub) const { return sub.GetExperience() * HUNDREDTH * experienceFactor; }

  CFixedPoint difficulty;
  CFixedPoint experienceFactor;
  CFixedPoint efficiency;
  CFixedPoint dissent;
  CFixedPoint supply;
  CFixedPoint weather;
  CFixedPoint leader;
};
} // namespace combatvalues
