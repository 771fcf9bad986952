/*
 * Builds the movement part of a province tooltip for one army: at most one warning, then an
 * estimate of the arrival. The warning is appended first and does not stop the rest, so a blocked
 * army can still get a path and a date. The path search runs for a sole selected army without a
 * path of its own, and its result feeds both the suggested arrows and the estimate. Walking that
 * path sums a speed and a terrain-weighted distance per step; the average speed then turns the
 * distance into hours. Fixed-point values are handled as raw thousandths.
 */
#include "province/armymovetooltip.h"

#include "config/defines.h"
#include "core/date.h"
#include "core/string.h"
#include "country/country.h"
#include "map/adjacencyrecord.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "orders/order.h"
#include "province/province.h"
#include "province/provincetooltip.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/traits.h"
#include "unit/unit.h"
#include "unit/unitadjuster.h"
#include "unit/unitqueries.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr const char* YELLOW = "\xA7Y";
constexpr const char* WHITE = "\xA7W";

CString L(const char* key)
{
  // A text of "*" counts as empty, so such a key adds no words, though the line breaks a caller
  // puts around it remain.
  CString text = GetText(STextLookupTag{"province.cpp", __LINE__}, CString(key)).ToString(GetDisplayGrammar());
  return text == CString("*") ? CString() : text;
}

// A warning takes a line of its own.
CString Warning(const char* key) { return CString("\n") + L(key) + "\n"; }

bool IsLand(const CProvince& province) { return province.GetTemplate() != nullptr && province.GetTemplate()->IsLand(); }

// The controller of the province is at war with the army's owner.
bool IsHeldByEnemy(const CProvince& province, const CUnit& army)
{
  const CCountryTag controller = province.GetController();
  // Index 0 stands for no controller; such a province is not enemy-held.
  const CCountry* country = controller.GetIndex() != 0 ? controller.GetCountry() : nullptr;
  return country != nullptr && country->IsEnemy(army.GetOwner());
}

// Current over maximum manpower as a fixed-point division; a maximum of 0 gives the raw value -1.
CFixedPoint StrengthRatio(const CUnit& army)
{
  int64_t maximum = 0;
  for (const auto& subUnit : army.GetSubUnits())
    if (subUnit != nullptr)
      maximum += subUnit->GetMaxManpowerStrength().GetRaw();
  if (maximum == 0)
    return CFixedPoint::FromRaw(-1);
  // Scaled by 1000 before dividing to keep the thousandths: raw 4500 of 9000 gives 500, that is
  // 0.500. The -1 returned above lies below any threshold of zero or more, so an army with no
  // maximum passes the shatter comparison.
  return CFixedPoint::FromSaturatedRaw(int64_t{army.GetManpowerStrength().GetRaw()} * 1000 / maximum);
}

// At most one line: the first reason that holds.
void AppendWarning(const CProvince& province, const CProvince& target, const CUnit& army, CString& main)
{
  // An army that cannot move gets the loaded text or nothing; the later reasons are not tried for
  // it.
  if (!army.CanMove())
  {
    if (army.IsAirTransported() || army.IsTransported())
      main += CString("\n") + L("UTM_LOADED");
    return;
  }
  if (IsLand(province) && !army.MayEnter(&province))
  {
    const CCountry* owner = army.GetOwner().GetCountry();
    // When the owner may enter but this army may not, the infrastructure text is chosen; a missing
    // owner falls to the access text.
    main += Warning(owner != nullptr && owner->CanEnterProvince(province) ? "UTM_NO_INFRA" : "UTM_NO_ACCESS");
    return;
  }
  if (army.IsInCombat() && !army.CanRetreatInto(&province))
  {
    main += Warning("UTM_NOT_LEGAL_RETREAT");
    return;
  }
  // The shatter and supply checks look at the target, where the army would end up, while the
  // entry, retreat and fuel checks look at the province under the tooltip.
  const bool enemyTarget = IsHeldByEnemy(target, army);
  if (enemyTarget && StrengthRatio(army) < army.GetShatterThreshold())
  {
    main += Warning("UTM_MAY_SHATTER");
    return;
  }
  if (!army.IsTransported() && enemyTarget && army.GetSupplies() == CFixedPoint() &&
      army.GetSupplyConsumption() > CFixedPoint())
  {
    main += Warning("UTM_LACK_OF_SUPPLIES");
    return;
  }
  if (!army.IsFitForCombat())
  {
    main += Warning("UTM_TOO_WEAK_TO_FIGHT");
    return;
  }
  if (army.GetFuelConsumption() > CFixedPoint() && IsHeldByEnemy(province, army) && army.GetFuel() == CFixedPoint())
    main += Warning("UTM_LACK_OF_FUEL");
}

// The step's distance by the army's movement modifier for the neighbour's terrain: 1.000 / (1.000 + m).
int64_t EffectiveDistance(const CUnit& army, const CProvince& from, const CProvince& to)
{
  const CProvinceTemplate* record = from.GetTemplate();
  const int32_t index = record != nullptr ? record->FindAdjacency(to.GetId()) : -1;
  // Provinces that are not neighbours have no adjacency record and add a distance of 0.
  const int64_t distance = index >= 0 ? record->GetAdjacency(index).cost : 0;
  const CTerrain* terrain = to.GetTemplate() != nullptr ? to.GetTemplate()->GetTerrain() : nullptr;
  const int64_t modifier = terrain != nullptr ? army.GetAggregateType().GetTerrainModifiers(*terrain).GetMovement().GetRaw() : 0;
  // A modifier of -1000 would make the divisor zero, hence the separate case. With -200 the factor
  // is 1000000 / 800 = 1250, so a distance of 40000 counts as 50000.
  const int64_t factor = modifier == -1000 ? -1 : 1000000 / (1000 + modifier);
  return factor * distance / 1000;
}
} // namespace

CFixedPoint GetArmyStepSpeed(const CUnit& army, const CProvince& from, const CProvince& to)
{
  // Boarding or landing goes at the embarkation's pace, whatever the land.
  if (IsLand(from) != IsLand(to))
    return CFixedPoint::One() * GetDefine(DEFINE_MILITARY_LAND_SPEED_MODIFIER);
  // Where the army stands and without a path, its speed holds every factor but the step's own.
  CFixedPoint speed = army.GetMovementSpeed();
  // A strategic redeployment keeps the unit's own speed: terrain, leader traits and crossings are
  // left out.
  if (army.GetOrder() != nullptr && army.GetOrder()->GetType() == KEYWORD_STRATEGIC_REDEPLOYMENT)
    return speed;
  const CSubUnitDefinition& type = army.GetAggregateType();
  if (const CTerrain* terrain = to.GetTemplate() != nullptr ? to.GetTemplate()->GetTerrain() : nullptr)
  {
    // The bonuses multiply rather than add: 4.000 with terrain -0.200 and a leader trait of 0.100
    // becomes 3.200, then 3.520.
    speed = speed * (CFixedPoint::One() + type.GetTerrainModifiers(*terrain).GetMovement());
    speed = speed * (CFixedPoint::One() + GetLeaderTerrainTraitValue(army, TRAIT_TERRAIN_SPEED, *terrain));
  }
  const CProvinceTemplate* record = from.GetTemplate();
  const int32_t index = record != nullptr ? record->FindAdjacency(to.GetId()) : -1;
  if (index >= 0)
  {
    const int32_t kind = record->GetAdjacency(index).kind;
    if (kind == ADJACENCY_SEA || kind == ADJACENCY_RIVER)
      speed = speed * (CFixedPoint::One() + type.GetRiver().GetMovement());
  }
  return speed;
}

// A false return does not mean that the text is unchanged, since the warning may already have been
// appended.
bool AppendArmyMovement(const CProvince& province, const CProvince& target, const CUnit& army,
                        const SProvinceTooltipContext& context, CString& main)
{
  AppendWarning(province, target, army, main);

  CProvince* location = army.GetLocation();
  const std::vector<int32_t>& own = army.GetPath();
  // Leaving here keeps the arrows as they are, because the clearing comes after this test.
  if (location == nullptr || &target == location || (!own.empty() && own.front() == target.GetId()))
    return false;
  // At most one suggestion stands for the army: the last one goes before any search.
  if (context.clearArrows)
    context.clearArrows(army);
  if (context.selection.size() != 1 || !own.empty())
    return false;
  CList<int32_t> found;
  // The search reads the map and the unit only; the target is not changed.
  if (!CPathFind().FindPath(&army, location, const_cast<CProvince*>(&target), found))
    return false;
  // The arrows are suggested before the estimate is worked out, so they can appear even when no
  // arrival is written.
  if (context.suggest)
  {
    std::vector<int32_t> provinces{location->GetId()};
    for (const int32_t id : found)
      provinces.push_back(id);
    context.suggest(army, provinces);
  }

  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  int64_t speedSum = 0;
  int64_t distanceSum = 0;
  int64_t steps = 0;
  CFixedPoint lastSpeed;
  const CProvince* at = location;
  for (const int32_t id : found)
  {
    // A path entry for the province already reached is no step; counting it would distort the
    // average.
    if (id == at->GetId())
      continue;
    const CProvince* next = state.GetProvince(id);
    if (next == nullptr)
      break;
    const CFixedPoint speed = GetArmyStepSpeed(army, *at, *next);
    speedSum += speed.GetRaw();
    distanceSum += EffectiveDistance(army, *at, *next);
    ++steps;
    lastSpeed = speed;
    at = next;
  }
  // This also catches a path without steps, whose sum is 0, and so keeps the division below from
  // dividing by zero.
  if (speedSum <= 0)
    return false;
  // A plain mean over the steps, not weighted by their length: 4000 and 2000 give 3000.
  const int64_t average = speedSum * 1000 / (steps * 1000);
  // Speeds that average below a thousandth would divide by zero: no estimate either.
  if (average <= 0)
    return false;
  // A distance of 90000 at an average of 3000 gives raw 30000, which is 30 hours added to the
  // current date.
  const CFixedPoint hours = CFixedPoint::FromSaturatedRaw(distanceSum * 1000 / average);
  const CTorDate arrival = CTorDate::FromHours(state.GetCurrentDate().GetHours() + hours.GetRounded());
  main += CString("\n") + L("ESTIMATION_TARGET") + YELLOW + target.GetName() + WHITE;
  main += CString("\n") + L("ESTIMATED_ARRIVAL") + YELLOW + arrival.ToText() + WHITE;
  main += CString("\n") + L("AVERAGE_SPEED") + YELLOW + CString(CFixedPoint::FromSaturatedRaw(average)) + WHITE;
  // This is the speed of the final step, not the average.
  main += CString("\n") + L("TARGET_SPEED") + YELLOW + CString(lastSpeed) + WHITE + "\n\n";
  return true;
}
