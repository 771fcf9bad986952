/*
 * Sends fleets to a new base, holds them in reserve at a port, or merges them into another fleet.
 * IsValid judges an order, Start sets it going, and Update returns true while it goes on and false
 * once it is over. Rebase and reserve both move the fleet's base to the target province; the
 * rebase then plans a path when its start date has come, while the reserve sails by the naval
 * order's return to base. Joining keeps the other fleet's id and plans again as that fleet moves.
 */
#include "orders/fleetorders.h"

#include "country/country.h"
#include "map/keptroute.h"
#include "map/pathfind.h"
#include "orders/order_local.h"
#include "orders/rebaseorder.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

namespace
{
bool HasNavalBase(const CProvince* province) { return province != nullptr && province->GetNavalBaseLevel() > CFixedPoint(); }

// The fleet's base becomes the province's naval base when it is another province's.
void MoveBaseTo(CUnit& fleet, CProvince& province)
{
  if (GetBaseProvince(fleet) != &province)
    fleet.SetBase(&province.GetNavalBase());
}
} // namespace

// --- Rebase ---

int32_t CRebaseOrder::GetTargetProvince() const { return GetProvince() != nullptr ? GetProvince()->GetId() : 0; }
int32_t CRebaseOrder::GetType() const { return KEYWORD_REBASE; }

// The order of the tests matters: a non-null owner proves that the fleet exists, and HasNavalBase
// rejects a null target before its controller is read. A friendly country's port will do here,
// while a reserve needs one of its own.
bool CRebaseOrder::IsValid() const
{
  const CUnit* fleet = GetUnit();
  CProvince* target = GetProvince();
  const CCountry* owner = fleet != nullptr ? fleet->GetOwner().GetCountry() : nullptr;
  return owner != nullptr && !fleet->IsInCombat() && HasNavalBase(target) && fleet->CanMoveInto(target) &&
         owner->IsFriend(target->GetController(), false);
}

void CRebaseOrder::PlanPath()
{
  if (GetUnit() != nullptr && GetProvince() != nullptr)
    PlanUnitPath(CPathFind(), *GetUnit(), GetProvince());
}

// Update plans only in the hour equal to the start date, so an order begun later must plan here.
// With start hour 10, a Start at 12 plans at once, and a Start at 8 leaves it to Update at 10.
void CRebaseOrder::Start()
{
  if (!(GetOrderHour() < GetStartDate()))
    PlanPath();
}

bool CRebaseOrder::Update()
{
  CUnit* fleet = GetUnit();
  CProvince* target = GetProvince();
  if (fleet == nullptr || GetBaseProvince(*fleet) == nullptr)
    return false;
  CNavalOrder::Update();
  if (target == nullptr)
    return false;
  // The base moves before the arrival and date tests, so a fleet already lying in the target still
  // gets its new base.
  MoveBaseTo(*fleet, *target);
  if (fleet->GetLocation() == target)
    return false;
  const CTorDate now = GetOrderHour();
  if (now < GetStartDate())
    return true;
  if (now == GetStartDate())
  {
    PlanPath();
    return true;
  }
  // Reached only after the start date: a fleet that stands still now, perhaps because no way was
  // found, ends the order.
  return fleet->IsMoving();
}

// --- Reserve ---

int32_t CReserveOrder::GetType() const { return KEYWORD_RESERVES; }

bool CReserveOrder::IsValid() const
{
  const CUnit* fleet = GetUnit();
  const CProvince* target = GetProvince();
  return fleet != nullptr && !fleet->IsInCombat() && HasNavalBase(target) && target->GetController() == fleet->GetOwner() &&
         IsTargetInRange();
}

void CReserveOrder::Start()
{
  CUnit* fleet = GetUnit();
  CProvince* target = GetProvince();
  if (fleet == nullptr || target == nullptr)
    return;
  // The base must move first, so that the return to base below heads for the target.
  MoveBaseTo(*fleet, *target);
  if (fleet->GetLocation() != target)
    ReturnToBase();
}

bool CReserveOrder::Update()
{
  CUnit* fleet = GetUnit();
  if (fleet == nullptr || GetBaseProvince(*fleet) == nullptr)
    return false;
  CNavalOrder::Update();
  return IsReturningToBase() || (fleet->GetLocation() == GetProvince() && !fleet->IsMoving());
}

// --- Join fleet ---

int32_t CJoinFleetOrder::GetType() const { return KEYWORD_JOIN_FLEET; }

void CJoinFleetOrder::WriteMembers(ScriptWriter& writer) const
{
  CNavalOrder::WriteMembers(writer);
  writer.WriteMember(KEYWORD_JOIN_FLEET, m_Fleet);
}

void CJoinFleetOrder::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_JOIN_FLEET)
    reader.ReadId(m_Fleet);
  else
    CNavalOrder::ReadMember(reader, key);
}

CUnit* CJoinFleetOrder::GetFleet() const
{
  return m_Fleet.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(m_Fleet));
}

void CJoinFleetOrder::FollowFleet()
{
  CUnit* own = GetUnit();
  CUnit* other = GetFleet();
  if (own == nullptr || other == nullptr || other->GetLocation() == nullptr)
    return;
  const std::vector<int32_t>& path = own->GetPath();
  // Followed day after day, mostly from and to where the fleets lay the day before.
  if ((path.empty() || path.front() != other->GetLocation()->GetId()) &&
      m_Route.FindPath(*own, own->GetLocation(), other->GetLocation()))
    own->SetPath(m_Route.GetRoute(), true);
  m_Destination = other->GetLocation();
}

// A fleet set or read earlier wins over the order's target id, which is used only when the stored
// id finds no unit.
void CJoinFleetOrder::Start()
{
  if (GetFleet() == nullptr)
    m_Fleet = GetTargetId();
  FollowFleet();
}

void CJoinFleetOrder::DailyUpdate()
{
  const CUnit* own = GetUnit();
  const CUnit* other = GetFleet();
  if (own == nullptr || other == nullptr || other->GetLocation() == nullptr)
    return;
  const std::vector<int32_t>& path = own->GetPath();
  if (path.empty() || path.front() != other->GetLocation()->GetId())
    FollowFleet();
}

bool CJoinFleetOrder::Update()
{
  CUnit* own = GetUnit();
  if (own == nullptr || GetBaseProvince(*own) == nullptr)
    return false;
  if (IsNavalReturn() && own->GetLocation() == GetBaseProvince(*own))
  {
    CNavalOrder::Update();
    return false;
  }
  CUnit* other = GetFleet();
  if (other == nullptr)
  {
    ReturnToBase();
    return false;
  }
  if (other->GetLocation() != own->GetLocation())
    return true;
  other->MergeWith(*own);
  // The unit is queued for deletion and not deleted here: this order still works on it, and its id
  // is read after the merge.
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->QueueUnitDeletion(own->GetId());
  return false;
}

CString CJoinFleetOrder::GetStatusText() const
{
  const CUnit* other = GetFleet();
  if (other == nullptr)
    return CString();
  LocalisedText text = GetText(TEXT_TAG, "ORDER_JOIN_FLEET_S");
  text.SetArgument(CString("NAME"), other->GetName());
  return text.ToString(GetDisplayGrammar());
}
