/*
 * Runs two fleet missions: raiding convoys around a target sea province and escorting one convoy
 * along its route. Both Update methods settle their cases in order: a missing fleet or base ends
 * the mission, a battle holds it, repairs send the fleet home, and only then does it go on with
 * its task. The escort keeps the two ends of a stretch and the province it is heading for;
 * FindLegEnds sets the ends, Start and TurnAround set the heading, and Update turns the fleet when
 * its location matches the heading. The ends are not written to a save, so Update finds them when
 * they are null.
 */
#include "orders/convoyorders.h"

#include "commands/convoycommands.h"
#include "economy/convoy.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "orders/order_local.h"
#include "orders/ordertype.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "types/idtypes.h"
#include "unit/convoyraid.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

namespace
{
constexpr int32_t RAID_HOURS = 12;

bool IsSea(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand();
}

// Null for an id of zero or below and while there is no game state; IsSea and ProvinceName both
// accept that null.
CProvince* StateProvince(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && id > 0 ? state->GetProvince(id) : nullptr;
}

CString ProvinceName(int32_t id)
{
  const CProvince* province = StateProvince(id);
  return province != nullptr ? province->GetName() : CString();
}

// Without a convoy the text comes back with START and END left unset.
CString PortsText(const char* key, const CConvoy* convoy)
{
  LocalisedText text = GetText(TEXT_TAG, key);
  if (convoy != nullptr)
  {
    text.SetArgument(CString("START"), ProvinceName(convoy->GetStartProvince()));
    text.SetArgument(CString("END"), ProvinceName(convoy->GetEndProvince()));
  }
  return text.ToString(GetDisplayGrammar());
}
} // namespace

// --- Convoy raid ---

int32_t CConvoyRaid::GetType() const { return KEYWORD_CONVOY_RAID; }

void CConvoyRaid::WriteMembers(ScriptWriter& writer) const
{
  CNavalOrder::WriteMembers(writer);
  writer.WriteMember(KEYWORD_ATTACK, m_SearchCountdown);
}

void CConvoyRaid::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_ATTACK)
    reader.ReadInt(m_SearchCountdown, INT32_MIN, INT32_MAX);
  else
    CNavalOrder::ReadMember(reader, key);
}

bool CConvoyRaid::IsValid() const
{
  const CUnit* fleet = GetUnit();
  return fleet != nullptr && !fleet->IsInCombat() && IsSea(GetProvince()) && IsTargetInRange();
}

bool CConvoyRaid::IsInRaidArea() const
{
  const CUnit* fleet = GetUnit();
  const CProvince* target = GetProvince();
  if (fleet == nullptr || fleet->IsAtBase() || target == nullptr || fleet->GetLocation() == nullptr)
    return false;
  return fleet->GetLocation() == target ||
         (target->GetTemplate() != nullptr && target->GetTemplate()->IsAdjacentTo(fleet->GetLocation()->GetId()));
}

void CConvoyRaid::Move()
{
  CUnit* fleet = GetUnit();
  CProvince* target = GetProvince();
  // A fleet under way is left alone, so Update can call this every time without ordering a new
  // route in mid-voyage.
  if (fleet == nullptr || target == nullptr || fleet->IsMoving())
    return;
  if (IsInRaidArea())
    SweepArea(*fleet, *target, m_NeighbourIndex, nullptr);
  else
    RouteFleetIfElsewhere(target, *fleet, true, false);
}

bool CConvoyRaid::Update()
{
  CUnit* fleet = GetUnit();
  if (fleet == nullptr || GetBaseProvince(*fleet) == nullptr)
    return false;
  if (fleet->IsInCombat())
    return true;
  // Returning here, as in a battle, skips both the countdown and the death date, so the mission
  // can outlast that date until the fleet is free again.
  if (NeedsRepairs())
  {
    GoToNearestNavalBase();
    return true;
  }
  Move();
  // The decrement stands last in the chain, so an update spent in battle, bombing, returning or
  // retreating does not count. From its initial 0 the countdown drops to -1 and the first free
  // update raids at once; set to 12, it reaches 0 on the twelfth free update after that.
  if (!fleet->IsInCombat() && !fleet->IsInBombing() && !IsReturningToBase() && !fleet->IsRetreating() &&
      --m_SearchCountdown <= 0)
  {
    RaidConvoys(*fleet);
    m_SearchCountdown = RAID_HOURS;
  }
  if (GetDeathDate() == GetStartDate())
    return true;
  // The comparison is strict: the update whose hour equals the death date already ends the
  // mission.
  return GetOrderHour() < GetDeathDate();
}

// --- Convoy escort ---

CConvoyEscortOrder::CConvoyEscortOrder(CUnit* unit, CProvince* target) : CNavalOrder(unit, target) {}

CConvoyEscortOrder::CConvoyEscortOrder(CUnit* unit, CProvince* target, const CID& convoy)
    : CNavalOrder(unit, target), m_Convoy(convoy)
{
  // A second record of the convoy, which LookUpConvoy falls back on.
  SetTargetId(convoy);
  // IsValid refuses an order without a first end, so the stretch has to be found before the order
  // is checked, not only in Start.
  FindLegEnds();
}

int32_t CConvoyEscortOrder::GetType() const { return KEYWORD_CONVOY_ESCORT; }

CString CConvoyEscortOrder::GetName() const
{
  const CConvoy* convoy = GetConvoy();
  return convoy != nullptr ? PortsText("ORDER_CONVOY_ESCORT_NTYPE", convoy) : COrder::GetName();
}

void CConvoyEscortOrder::WriteMembers(ScriptWriter& writer) const
{
  // The naval members must come first, because ReadMember tells the two "province" keys apart by
  // their place in the file.
  CNavalOrder::WriteMembers(writer);
  writer.WriteMember(KEYWORD_PROVINCE, m_Heading);
  writer.WriteMember(KEYWORD_DIRECTION, m_Direction);
  writer.WriteMember(KEYWORD_CONVOY, m_Convoy);
}

void CConvoyEscortOrder::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  // The key has two meanings, and the targeting mode between them is the divider: province 12, a
  // targeting mode, then province 40 give target 12 and heading 40. The lower bound of -1 admits
  // the heading of an order that has not set out.
  case KEYWORD_PROVINCE:
    if (!m_NavalKeysRead)
      CNavalOrder::ReadMember(reader, key);
    else
      reader.ReadInt(m_Heading, -1, INT32_MAX);
    return;
  case KEYWORD_TARGETING_MODE:
    CNavalOrder::ReadMember(reader, key);
    m_NavalKeysRead = true;
    return;
  case KEYWORD_DIRECTION: reader.ReadBool(m_Direction); return;
  case KEYWORD_CONVOY: reader.ReadId(m_Convoy); return;
  default: CNavalOrder::ReadMember(reader, key); return;
  }
}

bool CConvoyEscortOrder::IsValid() const
{
  const CUnit* fleet = GetUnit();
  return m_First != nullptr && fleet != nullptr && !fleet->IsInCombat() && IsSea(GetProvince());
}

CConvoy* CConvoyEscortOrder::GetConvoy() const { return FindConvoy(m_Convoy); }

// Unlike GetConvoy this can change the order: an id that names no convoy is overwritten with the
// target id, even when that one names none either and the result is null.
CConvoy* CConvoyEscortOrder::LookUpConvoy()
{
  CConvoy* convoy = GetConvoy();
  if (convoy == nullptr)
  {
    m_Convoy = GetTargetId();
    convoy = GetConvoy();
  }
  return convoy;
}

// The ends keep their earlier values when the fleet or convoy is missing or nothing lies in range,
// so callers test the ends themselves.
void CConvoyEscortOrder::FindLegEnds()
{
  const CUnit* fleet = GetUnit();
  const CConvoy* convoy = GetConvoy();
  if (fleet == nullptr || convoy == nullptr)
    return;
  FindEscortLegEnds(GetBaseProvince(*fleet), convoy->GetPath(), fleet->GetAggregateType().GetRange(), m_First, m_Last);
}

void CConvoyEscortOrder::Start()
{
  CUnit* fleet = GetUnit();
  const CConvoy* convoy = LookUpConvoy();
  if (fleet == nullptr || convoy == nullptr || convoy->HasNoRoute())
    return;
  FindLegEnds();
  if (m_First == nullptr)
    return;
  RouteFleetIfElsewhere(m_First, *fleet, true, false);
  m_Heading = m_First->GetId();
}

bool CConvoyEscortOrder::Update()
{
  CUnit* fleet = GetUnit();
  if (fleet == nullptr || GetBaseProvince(*fleet) == nullptr)
    return false;
  if (fleet->IsInCombat())
    return true;
  // This comes after the battle test, so a fleet whose convoy is gone keeps the order until the
  // fighting is over.
  if (LookUpConvoy() == nullptr)
    return false;
  if (NeedsRepairs())
  {
    GoToNearestNavalBase();
    return true;
  }
  if (m_First == nullptr || m_Last == nullptr)
  {
    FindLegEnds();
    if (m_First == nullptr || m_Last == nullptr)
      return false;
  }
  if (fleet->GetLocation() != nullptr && fleet->GetLocation()->GetId() == m_Heading)
    TurnAround();
  return true;
}

void CConvoyEscortOrder::TurnAround()
{
  CUnit* fleet = GetUnit();
  m_Direction = !m_Direction;
  CProvince* goal = m_Direction ? m_First : m_Last;
  if (fleet == nullptr || goal == nullptr)
    return;
  RouteFleetIfElsewhere(goal, *fleet, true, false);
  m_Heading = goal->GetId();
}

CString CConvoyEscortOrder::GetStatusText() const { return PortsText("ORDER_CONVOY_ESCORT_S", GetConvoy()); }

void FindEscortLegEnds(const CProvince* base, const std::vector<int32_t>& route, CFixedPoint range, CProvince*& first,
                       CProvince*& last)
{
  if (base == nullptr)
    return;
  bool begun = false;
  for (const int32_t id : route)
  {
    CProvince* province = StateProvince(id);
    CFixedPoint distance;
    base->GetNavalDistance(id, distance);
    const bool counts = IsSea(province) && distance < range;
    // Provinces before the stretch, such as a port on land, are passed over, but the first one
    // that does not count after it has begun ends the search. With out, in, in, out, in, the ends
    // are the second and third provinces and the fifth is never looked at.
    if (!counts)
    {
      if (begun)
        return;
      continue;
    }
    if (!begun)
      first = province;
    begun = true;
    last = province;
  }
}
