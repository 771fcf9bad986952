/*
 * Holds the rules that change a unit's stored combat state by the hour and by the day. LosesDigIn
 * and HasSupportFitnessChange repeat the conditions of the steps that act, but change nothing, and
 * HasCombatStateWork joins them with the state's own flags. A condition altered in a step
 * therefore has to be altered in its test as well, or a unit with work to do reports none. DigIn
 * and LoseDigIn mirror each other: what stops the one, a path or peace, also sets off the other.
 */
#include "unit/unitcombatsteps.h"

#include "config/defines.h"
#include "country/country.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "technology/technologystatus.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitcombatstate.h"

#include <memory>

namespace
{
constexpr int32_t HOURS_PER_DAY = 24;

const CCountry* OwnerOf(const CUnit& unit)
{
  return unit.GetOwner().IsValid() ? unit.GetOwner().GetCountry() : nullptr;
}

bool IsOwnerAtWar(const CUnit& unit)
{
  // A unit without a valid owner counts as at peace: it loses its dig-in and gains none.
  const CCountry* owner = OwnerOf(unit);
  return owner != nullptr && owner->IsAtWar();
}

bool IsCarriedByFleet(const CUnit& unit)
{
  return unit.GetTransportingUnit() != nullptr && unit.GetTransportingUnit()->IsNavy();
}
} // namespace

void CheckEncirclement(CUnit& unit)
{
  CUnitCombatState& state = unit.GetCombatState();
  if (unit.IsArmy() && state.IsEncircled() && unit.FindRetreatProvince() != nullptr)
    state.SetEncircled(false);
}

bool LosesDigIn(const CUnit& unit)
{
  return unit.GetCombatState().GetDigIn() > CFixedPoint() && (!unit.GetPath().empty() || !IsOwnerAtWar(unit));
}

void LoseDigIn(CUnit& unit)
{
  if (LosesDigIn(unit))
    unit.GetCombatState().SetDigIn(CFixedPoint());
}

void RefreshStaleGraphics(CUnit& unit)
{
  CUnitCombatState& state = unit.GetCombatState();
  if (!state.IsGraphicsStale())
    return;
  // Cleared before the rebuild, so that a mark set again during it lasts to the next hour.
  state.SetGraphicsStale(false);
  unit.RebuildMapObject();
  if (unit.GetLocation() != nullptr)
    unit.SetLocation(unit.GetLocation());
}

bool HasSupportFitnessChange(const CUnit& unit)
{
  if (!unit.IsArmy())
    return false;
  const CUnitCombatState& state = unit.GetCombatState();
  const auto& subUnits = unit.GetSubUnits();
  // Stops at the first difference and notes nothing, so the answer stays true until
  // CheckSupportFitness runs. An index without a stored entry reads as unfit.
  for (size_t i = 0; i < subUnits.size(); ++i)
    if (IsSupportSubUnit(*subUnits[i]) && subUnits[i]->IsFitForCombat() != state.WasSubUnitFit(i))
      return true;
  return false;
}

void CheckSupportFitness(CUnit& unit)
{
  if (!unit.IsArmy())
    return;
  CUnitCombatState& state = unit.GetCombatState();
  const auto& subUnits = unit.GetSubUnits();
  bool changed = false;
  for (size_t i = 0; i < subUnits.size(); ++i)
  {
    if (!IsSupportSubUnit(*subUnits[i]))
      continue;
    const bool fit = subUnits[i]->IsFitForCombat();
    if (fit != state.WasSubUnitFit(i))
    {
      state.SetSubUnitFit(i, fit);
      changed = true;
    }
  }
  if (changed)
    unit.RecalculateStats(false);
}

bool HasCombatStateWork(const CUnit& unit)
{
  const CUnitCombatState& state = unit.GetCombatState();
  // A cut-off army counts as work every hour, since the search for a way out is left to
  // CheckEncirclement.
  return (unit.IsArmy() && state.IsEncircled()) || state.IsGraphicsStale() || LosesDigIn(unit) ||
         HasSupportFitnessChange(unit);
}

CFixedPoint GetDigInCap(const CUnit& unit)
{
  const CCountry* owner = OwnerOf(unit);
  return GetDefine(DEFINE_MILITARY_UNIT_DIGIN_CAP) +
         (owner != nullptr ? owner->GetTechnologyStatus().GetValue(KEYWORD_DIG_IN_CAP) : CFixedPoint());
}

void DigIn(CUnit& unit)
{
  if (!unit.IsArmy() || !unit.GetPath().empty() || unit.IsInCombat() || unit.IsInBombing() ||
      IsCarriedByFleet(unit) || !IsOwnerAtWar(unit))
    return;
  CUnitCombatState& state = unit.GetCombatState();
  // The cap is tested before the step is added: with a cap of 5.500, a value of 5.000 still rises
  // to 6.000 and then stays there.
  if (state.GetDigIn() < GetDigInCap(unit))
    state.SetDigIn(state.GetDigIn() + CFixedPoint::One());
}

void ExpireMomentum(CUnit& unit)
{
  const CCurrentGameState* game = CCurrentGameState::GetExisting();
  if (!unit.IsArmy() || !unit.HasLeader() || game == nullptr)
    return;
  CLeader* leader = unit.GetLeader();
  if (!leader->HasMomentum())
    return;
  // Integer division drops the part day: 71 hours are 2 days, 72 hours are 3.
  const int64_t days = (static_cast<int64_t>(game->GetCurrentDate().GetHours()) -
                        unit.GetCombatState().GetLastCombatDate().GetHours()) /
                       HOURS_PER_DAY;
  if (days >= GetDefine(DEFINE_MILITARY_MOMENTUM_INACTIVITY_DAYS).GetTruncated())
    leader->ClearMomentum();
}
