// Whether a hunting fleet or air unit finds its target at sea: fixed refusals, sure finds, then a detection
// roll for each pair of sub-units.
#include "combat/combatmanager.h"

#include "config/defines.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/weather.h"
#include "orders/order.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/traits.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

namespace
{
constexpr const char* RANDOM_SOURCE = "interception";

// The class counts of CUnit::CountShipsByClass.
enum : size_t
{
  // These index the counted array directly, so they have to keep the order in which
  // CountShipsByClass fills it.
  CAPITALS = 0,
  TRANSPORTS = 1,
  SUBMARINES = 2,
  CARRIERS = 3,
  OTHERS = 4,
};

bool IsFogOfWar()
{
  // Without a game state fog counts as on, so the detection roll still decides.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state == nullptr || state->IsFogOfWar();
}

// The debug lines' switch, this machine's own: it decides what is written, never what is done.
bool IsDebugLogOn() { return IsLogCategoryEnabled(LOG_VAK_DEBUG); }

int32_t IntelLevel(const CProvince* province, const CCountryTag& tag)
{
  return province != nullptr ? province->GetIntelLevel(tag) : 0;
}

// A fleet carrying a unit that is under way or fighting.
bool CarriesBusyUnit(const CUnit& fleet)
{
  const CNavy* navy = fleet.AsNavy();
  if (navy == nullptr)
    return false;
  for (const CUnit* carried : navy->GetTransportedUnits())
    if (carried->IsMoving() || carried->IsInCombat())
      return true;
  return false;
}

// The difference of the two orders' efficiencies, on 1.000.
CFixedPoint OrderFactor(const COrder& hunter, const COrder& target)
{
  // Example: efficiencies of 0.200 for the hunter and 0.050 for the target give 1.150; with the
  // values swapped it is 0.850.
  return CFixedPoint::One() + hunter.GetEfficiency() - target.GetEfficiency();
}

// The hunter's sub-unit's detection of the target's sub-unit, before its sensors.
CFixedPoint Detection(const CSubUnit& hunter, const CSubUnit& target)
{
  // The order of the cases matters: a wing uses its surface detection against submarines too,
  // while other hunters use sonar for them. A ship with sonar range 40 gives 4 against a
  // submarine, and with radar range 100 it gives 2 against a target that is not one.
  const CSubUnitDefinition& type = hunter.GetDefinition();
  if (hunter.IsWing())
    return type.GetSurfaceDetection();
  if (target.GetDefinition().IsSub())
    return type.GetSonarRange() / CFixedPoint(10);
  if (hunter.IsShip())
    return type.GetSurfaceRadarRange() / CFixedPoint(50);
  return type.GetSurfaceDetection();
}

// What the hunter's sensors add: a ship's own modules, a carrier air group its carrier's early warning.
CFixedPoint SensorBonus(const CSubUnit& hunter, const CSubUnit& target)
{
  const bool submarine = target.GetDefinition().IsSub();
  CFixedPoint bonus;
  if (hunter.IsShip())
  {
    if (submarine)
      bonus = hunter.GetModuleValue(KEYWORD_ASW);
    else if (target.IsShip())
      bonus = hunter.GetModuleValue(KEYWORD_NAVAL);
    if (IsDebugLogOn())
      KLOG(LOG_NAVAL_COMBAT) << "interception heli/awacs  " << hunter.GetName() << " " << bonus.ToScriptText() << std::endl;
    return bonus;
  }
  const CUnit* unit = hunter.GetUnit();
  const CUnitBase* base = unit != nullptr ? unit->GetBase() : nullptr;
  // The IsCarrier test is what permits the cast below. The early warning counts against ships and
  // stays zero for other targets.
  if (hunter.IsWing() && hunter.GetDefinition().IsCag() && base != nullptr && base->IsCarrier())
  {
    if (target.IsShip())
      bonus = static_cast<const CUnitBaseCarrier*>(base)->GetShip().GetModuleValue(KEYWORD_AEW);
    if (IsDebugLogOn())
      KLOG(LOG_NAVAL_COMBAT) << "  interception awacs  " << hunter.GetName() << " " << bonus.ToScriptText() << std::endl;
  }
  return bonus;
}
} // namespace

// The order of the tests counts: a hunter turned away by its order, its cooldown or the odds is
// refused even without fog of war, because the refusals stand before the sure find that a missing
// fog gives.
bool CCombatManager::CheckInterception(const CUnit& hunter, const CUnit& target)
{
  if (hunter.GetSubUnits().empty() || target.GetSubUnits().empty() ||
      (hunter.IsNavy() && hunter.GetInterceptionCooldown() > 0))
    return false;
  const COrder& order = *hunter.GetOrder();
  const int32_t orderType = order.GetType();
  if (orderType == KEYWORD_CONVOY_RAID)
    return false;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state != nullptr && state->IsAIControlled(hunter.GetOwner()) &&
      (orderType == KEYWORD_REBASE || orderType == KEYWORD_INVASION || orderType == KEYWORD_TRANSPORT ||
       orderType == KEYWORD_NONE))
    return false;
  const bool fog = IsFogOfWar();
  const CProvince* targetZone = target.GetLocation();
  if (hunter.IsNavy() && target.IsNavy())
  {
    const std::array<int32_t, 5> own = hunter.CountShipsByClass();
    const std::array<int32_t, 5> theirs = target.CountShipsByClass();
    if (own[SUBMARINES] > 0)
    {
      if (theirs[SUBMARINES] == 0 && (!fog || IntelLevel(targetZone, hunter.GetOwner()) > 7) &&
          hunter.GetMaxSubUnitStat(KEYWORD_NAVAL) > CFixedPoint(50))
        return true;
      // The division drops the remainder: 5 submarines count as 1 and are refused against 2 ships
      // of OTHERS, 6 count as 2 and go on.
      if (own[SUBMARINES] / 3 < theirs[OTHERS])
        return false;
    }
    // Refuses below three fifths of the target's capitals and carriers: 2 against 4 gives 10 < 12
    // and is refused, 3 against 5 gives 15 < 15 and goes on.
    if (orderType == KEYWORD_PATROL && order.GetStance() != 0 &&
        (own[CAPITALS] + own[CARRIERS]) * 5 < (theirs[CAPITALS] + theirs[CARRIERS]) * 3)
      return false;
  }
  if (!fog)
    return true;
  // Intelligence is read at the hunter's own location here, whereas the roll below reads it at the
  // target's.
  if (IntelLevel(hunter.GetLocation(), hunter.GetOwner()) == 10 || target.IsInCombat() || target.IsInBombing())
    return true;
  if (target.IsNavy() && CarriesBusyUnit(target))
    return true;

  const COrder& targetOrder = *target.GetOrder();
  CFixedPoint c = CFixedPoint::One();
  if (orderType == KEYWORD_CONVOY_ESCORT && targetOrder.GetType() == KEYWORD_CONVOY_RAID)
    c = OrderFactor(order, targetOrder);
  if (orderType == KEYWORD_PATROL && targetOrder.GetType() == KEYWORD_CONVOY_RAID)
    c = c * OrderFactor(order, targetOrder);
  const CFixedPoint leader = CFixedPoint::One() + hunter.GetLeaderTraitValue(TRAIT_SPOTTING_CHANCE);
  CFixedPoint weather = CFixedPoint::One();
  if (const CProvince* at = hunter.GetLocation())
    weather = weather + at->GetWeather().GetSpottingModifier();
  const SRandomLocation location = RandomLocation(RANDOM_SOURCE, 1);
  const bool combatLog = IsDebugLogOn();
  // Each pair rolls by itself and the first hit ends the search, so more sub-units on either side
  // raise the chance of a find.
  for (const std::unique_ptr<CSubUnit>& b : target.GetSubUnits())
    for (const std::unique_ptr<CSubUnit>& a : hunter.GetSubUnits())
    {
      const CFixedPoint d = Detection(*a, *b) + SensorBonus(*a, *b);
      const CFixedPoint v = std::max(b->GetDefinition().GetVisibility(), CFixedPoint::FromRaw(1));
      CFixedPoint n = v * d * leader * c;
      if (target.IsShadowed())
        n = n * CFixedPoint(2);
      const int32_t level = IntelLevel(targetZone, a->GetOwnerTag());
      // The doublings multiply: levels 2 to 9 give 2, level 10 gives 4, and a shadowed target at
      // level 10 gives 8.
      if (level > 1)
        n = n * CFixedPoint(2);
      if (level == 10)
        n = n * CFixedPoint(2);
      n = n * weather;
      // The chance is in ten-thousandths and at least 1. With visibility 10, detection 6,
      // intelligence level 5 and the other factors at 1, n is 120, so the draws 0 to 119 hit, or
      // 1.2 percent.
      const int32_t chance = std::max(n.GetTruncated(), 1);
      const bool hit = NextRandom(location) % 10000 < chance;
      if (combatLog)
        KLOG(LOG_COMBAT) << (hit ? "interception battle  " : "interception no battle  ") << b->GetName() << " "
                         << a->GetName() << " " << chance << std::endl;
      if (hit)
        return true;
    }
  return false;
}
