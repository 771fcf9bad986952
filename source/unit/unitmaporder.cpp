// What a unit does with the player's right click on a province: a land unit halts when ordered into its own
// province and otherwise moves where it may, a fleet or an air group of the player's moves when it is not the one
// selected, or (a fleet) with Shift, through commands that every machine runs; the selected fleet or air group, and
// the player's land units with Ctrl held (the order mode), ask for the order window of their branch instead. A
// selected theatre or army that a computer agent commands takes the province into its plan (an objective, or with
// Shift its axis); units below an agent take no order: theirs are their plans'. Each order has its sound, and the
// selected unit's shows at the target whether it was taken.
#include "unit/unit.h"

#include "audio/sound.h"
#include "commands/plancommands.h"
#include "commands/unitcommands.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/unitorderfeedback.h"

namespace
{
void Post(std::unique_ptr<CCommand> command)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  if (CSession* session = idler != nullptr ? idler->GetSession() : nullptr)
    session->PostCommand(std::move(command));
}

// The sound, unless it is playing already.
void Play(const char* name)
{
  if (CSound* device = GetSoundDevice(); device != nullptr && !device->IsPlayingByName(name))
    device->PlayDefaultByName(name);
}

// What the map shows at the target of an order it takes, and of one it refuses.
constexpr const char* LEGAL = "legal_selection_projection";
constexpr const char* ILLEGAL = "illegal_selection_projection";

// What a plan's objective toggled from the map is worth.
constexpr int32_t MAP_OBJECTIVE_PRIORITY = 270;

// The unit's kind of forces: land, sea or air.
int32_t BranchOf(const CUnit& unit) { return unit.IsArmy() ? 0 : unit.IsNavy() ? 1 : 2; }
} // namespace

void CUnit::OnSelect(CSelection&)
{
  if (m_Display != nullptr && m_Location != nullptr)
    m_Location->SetShownUnit(this);
}

void CUnit::OnDeselect()
{
  if (m_Display != nullptr && m_Location != nullptr)
    m_Location->ResetUnitOrderIndex();
}

void CUnit::ReceiveOrder(CProvince* target, bool append, bool orderMode)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  if (target == nullptr || idler == nullptr)
    return;
  const bool inCombat = IsInCombat();
  if (inCombat)
    append = false;
  if (GetSubUnitCount() <= 0 || IsRetreating() || (m_Parent != nullptr && m_Parent->FindNearestAIUnit() != nullptr))
    return;
  const bool own = GetOwner() == idler->GetPlayerTag();
  const bool selected = idler->GetSelectedUnit() == this;
  if (own && IsArmy() && FindTopAIUnit() != nullptr)
  {
    // No superior has an agent, so the agent is the unit's own: the order goes into its plan.
    if (!selected)
      return;
    if (m_Kind >= KIND_DIVISION)
    {
      ShowUnitOrderProjection(*this, *target, ILLEGAL);
      Play("error");
      return;
    }
    if (append)
    {
      if (!PostPlanAxis(target, false))
        return;
    }
    else
      Post(std::make_unique<CTogglePlanObjectiveCommand>(this, target->GetId(), MAP_OBJECTIVE_PRIORITY));
    Play("army_move");
    ShowUnitOrderProjection(*this, *target, LEGAL);
    return;
  }
  if (own && IsNavy())
  {
    // The fleet's move test stands for the owner's right to send fleets there.
    if (!CanMoveInto(target))
    {
      if (selected)
        ShowUnitOrderProjection(*this, *target, ILLEGAL);
      Play("error");
      return;
    }
    if (!GetPath().empty() && target == GetLocation())
      Post(std::make_unique<CCancelMovementCommand>(this));
    else if (append || inCombat || !selected)
    {
      const bool inRange = IsProvinceInRange(target, nullptr);
      if (inRange)
        Post(std::make_unique<CMoveCommand>(this, target->GetId(), !append, false, false));
      if (selected)
        ShowUnitOrderProjection(*this, *target, inRange ? LEGAL : ILLEGAL);
    }
    else
      idler->OpenOrdersView(this, target, 0);
    Play("navy_move");
    return;
  }
  if (own && IsAir())
  {
    if (!selected || inCombat)
    {
      if (selected)
        ShowUnitOrderProjection(*this, *target, LEGAL);
      Post(std::make_unique<CMoveCommand>(this, target->GetId(), !append, false, false));
    }
    else
      idler->OpenOrdersView(this, target, 1);
    Play("air_move");
    return;
  }
  if (own && orderMode)
  {
    idler->OpenOrdersView(this, target, 2);
    return;
  }
  if (target == GetLocation() && (!append || GetPath().empty()))
  {
    Post(std::make_unique<CCancelMovementCommand>(this));
    return;
  }
  // The owner's unit assignments, which could refuse a division's move, are not kept yet: nothing is refused.
  if (!CanMoveInto(target))
  {
    if (selected)
      ShowUnitOrderProjection(*this, *target, ILLEGAL);
    if (own)
      Play("error");
    return;
  }
  if (selected)
    ShowUnitOrderProjection(*this, *target, LEGAL);
  Post(std::make_unique<CMoveCommand>(this, target->GetId(), !append, false, false));
  if (own)
    Play(IsArmy() ? "army_move" : "navy_move");
}

void CUnit::SelectSubordinates(CSelection& selection)
{
  for (CUnit* child : GetChildren())
  {
    if (child == nullptr || BranchOf(*child) != BranchOf(*this))
      continue;
    if (selection.CanAdd(*child))
      selection.Add(*child);
    child->SelectSubordinates(selection);
  }
}
