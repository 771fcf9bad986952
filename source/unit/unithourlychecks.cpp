// The units' second pass of the hour, which the game state runs over the units the countries kept after their
// own hourly steps: organisation regain, the paradrop penalty, the access flag, fleets out of ports they may no
// longer use, broken rebels, fleets carrying more than they can, empty fleets and the fitness of support
// sub-units. The moves and disbands it asks for are commands, posted by the machine that may give its owner orders
// (a player's own machine, the host for a computer country); deletions wait for the game state's queue at the
// hour's end.
#include "commands/commandshape.h"
#include "commands/disbandcommands.h"
#include "commands/unitcommands.h"
#include "config/defines.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "ingame/ingameidler.h"
#include "map/provincetemplate.h"
#include "net/session.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/fleetrearm.h"
#include "unit/hourlychecks.h"
#include "unit/organisationregain.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitcombatsteps.h"
#include "unit/unitdailysteps.h"

#include <memory>

namespace
{
constexpr CFixedPoint BROKEN_STRENGTH = CFixedPoint::FromRaw(100);

bool IsLandProvince(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

// The access flag the unit should carry where it stands: set where its country may not go, never for the rebels.
// False for a unit without a place or a country.
bool ShouldBeDisplaced(const CUnit& unit)
{
  const CProvince* location = unit.GetLocation();
  const CCountry* country = unit.GetOwner().IsValid() ? unit.GetOwner().GetCountry() : nullptr;
  return location != nullptr && country != nullptr && !country->CanEnterProvince(*location) &&
         !IsRebelTag(unit.GetOwner());
}

bool KeepsAccessFlag(const CUnit& unit)
{
  const CProvince* location = unit.GetLocation();
  const CCountry* country = unit.GetOwner().IsValid() ? unit.GetOwner().GetCountry() : nullptr;
  return location == nullptr || country == nullptr || unit.IsDisplaced() == ShouldBeDisplaced(unit);
}

// A fleet lying in a port with a naval base that it may no longer use.
bool MustLeavePort(const CUnit& unit)
{
  const CProvince* location = unit.GetLocation();
  return unit.IsNavy() && IsLandProvince(location) && unit.GetPath().empty() && location->GetOwner().IsValid() &&
         location->GetPort() != nullptr && location->GetNavalBaseLevel() > CFixedPoint() && !unit.MayEnter(location);
}

bool IsBrokenRebel(const CUnit& unit)
{
  // A unit of a size alone (no sub-units of its own) has no strengths to weigh.
  return !unit.IsInCombat() && !unit.GetSubUnits().empty() && IsRebelTag(unit.GetOwner()) &&
         unit.SumStrengthRatios() < BROKEN_STRENGTH;
}

// The province of the unit's next step; none without a way.
const CProvince* NextStepOf(const CUnit& unit)
{
  const CGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && !unit.GetPath().empty() ? state->GetProvince(unit.GetPath().front()) : nullptr;
}

bool IsEmptyFleet(const CUnit& unit) { return unit.IsNavy() && unit.GetSubUnitCount() == 0; }

// The session through which this machine gives the unit's owner orders; null when it may not.
CSession* SessionActingFor(const CUnit& unit)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  CSession* session = idler != nullptr ? idler->GetSession() : nullptr;
  if (session == nullptr || !MayMachineActForCountry(*state, session->GetMachineId(), unit.GetOwner()))
    return nullptr;
  return session;
}

void LeavePort(CUnit& unit)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (unit.GetSubUnitCount() > 0 && unit.CanMove())
  {
    const CProvince* location = unit.GetLocation();
    if (CSession* session = SessionActingFor(unit))
      session->PostCommand(
          std::make_unique<CMoveCommand>(&unit, location->GetTemplate()->GetLinkedProvinceId(), true, false, false));
  }
  else if (state != nullptr)
    state->QueueUnitDeletion(unit.GetId());
}

void DisbandEmptyFleet(const CUnit& unit)
{
  CSession* session = SessionActingFor(unit);
  if (session == nullptr)
    return;
  // The player's selection is this machine's alone: a fleet the player has selected waits until it is let go.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CInGameIdler* idler = state->GetInGameIdler();
  const bool ownPlayer =
      state->HasLocalPlayer() && state->GetLocalPlayer().GetCountry().GetIndex() == unit.GetOwner().GetIndex();
  if (ownPlayer && idler != nullptr && idler->IsSelected(&unit))
    return;
  if (ownPlayer || (session->IsServer() && state->IsAIControlled(unit.GetOwner())))
    session->PostCommand(std::make_unique<CDisbandCommand>(&unit));
}
} // namespace

bool HasHourlyCheckWork(const CUnit& unit)
{
  if (!unit.IsInCombat() && unit.WasParadropped())
    return true;
  if (!KeepsAccessFlag(unit) || (unit.IsRetreating() && unit.GetPath().empty()))
    return true;
  if (MustLeavePort(unit) || IsBrokenRebel(unit) || IsCarryingOverload(unit) || IsEmptyFleet(unit) ||
      HasRearmWork(unit) || HasDistantCombat(unit) || HasCombatStateWork(unit))
    return true;
  return !unit.IsInCombat() && !unit.IsNextStepIntoEnemy() && !RegainChangesNothing(unit);
}

void AskAheadForUnitMembers(const CUnit& unit)
{
  unit.AskAheadForHour();
  PrefetchForRead(&unit.GetModifierSum());
}

void AskAheadForUnitLists(const CUnit& unit)
{
  if (!unit.GetPath().empty())
    PrefetchForRead(unit.GetPath().data());
  if (!unit.GetSubUnits().empty())
    PrefetchForRead(unit.GetSubUnits().data());
  if (const CProvince* location = unit.GetLocation())
    PrefetchForRead(&location->GetController());
}

void AskAheadForNextStep(const CUnit& unit)
{
  if (const CProvince* next = NextStepOf(unit))
    PrefetchForRead(&next->GetController());
}

void AskAheadForWarStatuses(const CUnit& unit)
{
  // The access flag weighs the relations toward the holders of where the unit stands, the regain the one toward
  // the controller of its next step. Their flags answer, and a status is read only for a war, to see its kind.
  if (const CCountry* country = unit.GetOwner().IsValid() ? unit.GetOwner().GetCountry() : nullptr)
  {
    const CRelationFlags& flags = country->GetRelationFlags();
    const auto askAtWar = [&](const CCountryTag& holder)
    {
      if (flags.HasWar(holder.GetIndex()))
        country->PrefetchRelation(holder.GetIndex());
    };
    if (const CProvince* location = unit.GetLocation())
    {
      askAtWar(location->GetOwner());
      askAtWar(location->GetController());
    }
  }
}

void ApplyParadropPenalty(CUnit& unit)
{
  if (unit.IsInCombat() || !unit.WasParadropped())
    return;
  unit.SetParadropped(false);
  const CFixedPoint share = GetDefine(DEFINE_MILITARY_PARATROOP_DROP_ORG_MULT);
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    subUnit->SetOrganisation(subUnit->GetOrganisation() * share);
}

void CUnit::HourlyChecks()
{
  // Without timed modifiers the sum is already empty.
  if (!m_TimedModifiers.empty())
    RebuildModifiers();
  if (!IsInCombat() && !IsNextStepIntoEnemy())
    RegainOrganisation();
  ApplyParadropPenalty(*this);
  if (!KeepsAccessFlag(*this))
    SetDisplaced(ShouldBeDisplaced(*this));
  if (m_Retreating && m_Path.empty())
    m_Retreating = false;
  if (MustLeavePort(*this))
    LeavePort(*this);
  if (IsBrokenRebel(*this))
    if (CCurrentGameState* state = CCurrentGameState::GetExisting())
      state->QueueUnitDeletion(GetId());
  // Only a fleet carries.
  if (AsNavy() != nullptr)
    DropCarriedOverload(*this);
  if (IsEmptyFleet(*this))
    DisbandEmptyFleet(*this);
  CheckSupportFitness(*this);
}
