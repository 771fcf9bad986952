/*
 * Turns requests to move, stop, board a fleet or leave it into changes of the unit. A command is
 * built from a unit or read key by key from a script, judged by IsValid and applied by Execute.
 * Both resolve the unit afresh through ResolveSentUnit, so a unit that has gone or is not the
 * sender's makes the command do nothing. The move has the most branches: retreat, sortie and naval
 * battle end early, and only then is a path searched and set.
 */
#include "commands/unitcommands.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "core/log.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "orders/ordertype.h"
#include "orders/sortieorder.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/unit.h"

#include <string>
#include <vector>

// --- The unit ---

CUnitCommand::CUnitCommand(int32_t type, const CUnit* unit) : CCommand(type, false, 0, 0), m_Unit(unit) {}

// Used as it stands by the cancel and army unload commands. The move and load commands write the
// unit themselves and go straight to CCommand, or the base members would come before their own.
void CUnitCommand::WriteMembers(ScriptWriter& writer) const
{
  m_Unit.Write(writer, KEYWORD_UNIT);
  CCommand::WriteMembers(writer);
}

void CUnitCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_UNIT)
    m_Unit.Read(reader);
  else
    CCommand::ReadMember(reader, key);
}

// Null covers both a reference that finds no unit and a unit the sender may not command, so
// callers need a single test.
CUnit* CUnitCommand::ResolveSentUnit() const
{
  CUnit* unit = m_Unit.Resolve();
  return unit != nullptr && IsSentForUnits(*this, {unit}) ? unit : nullptr;
}

// --- Moving ---

CMoveCommand::CMoveCommand() : CUnitCommand(KEYWORD_MOVE_ORDER, nullptr) {}

// The location is 0 without a unit or for a unit without a location. Execute does not read it and
// starts from where the unit is by then.
CMoveCommand::CMoveCommand(const CUnit* unit, int32_t province, bool clear, bool safe, bool avoid)
    : CUnitCommand(KEYWORD_MOVE_ORDER, unit), m_Province(province),
      m_Location(unit != nullptr && unit->GetLocation() != nullptr ? unit->GetLocation()->GetId() : 0),
      m_Clear(clear), m_Safe(safe), m_Avoid(avoid)
{
}

int32_t CMoveCommand::GetType() const { return KEYWORD_MOVE_ORDER; }

std::unique_ptr<CCommand> CMoveCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CMoveCommand::IsValid() const
{
  const CUnit* unit = ResolveSentUnit();
  if (unit == nullptr || m_Province == 0)
    return false;
  // RETREAT is -1 and no province id, so it must be accepted before the map check and the lookup
  // below.
  if (m_Province == RETREAT)
    return true;
  if (!IsProvinceMember(m_Province, PROVINCE_ONLY))
    return false;
  return unit->CanMoveTo(CCurrentGameState::GetInstance()->GetProvince(m_Province), m_Safe, false);
}

namespace
{
// Avoid outranks safe: with both set the very safe search is used. The three searches are built
// once, on the first call, and shared by later ones, so they are handed out as const.
const CPathFind& ChoosePolicy(bool avoid, bool safe)
{
  static const CPathFind plain;
  static const CSafePathFind safer;
  static const CVerySafePathFind safest;
  if (avoid)
    return safest;
  return safe ? static_cast<const CPathFind&>(safer) : plain;
}

// The attacking side when the unit fights on it, else the defending side when it does; null for neither.
CCombatant* SideOf(const CCombat& battle, CUnit* unit)
{
  for (CCombatant* side : {battle.GetAttacker(), battle.GetDefender()})
    if (side != nullptr && side->GetUnits().Contains(unit))
      return side;
  return nullptr;
}
// True when a sea adjacency of the province names the province itself as neighbour, as when
// province 40 lists a sea link to 40. No template counts as no crossing.
bool IsOwnSeaCrossing(const CProvince& province)
{
  const CProvinceTemplate* data = province.GetTemplate();
  if (data == nullptr)
    return false;
  for (const CAdjacency& adjacency : data->GetAdjacencies())
    if (adjacency.kind == ADJACENCY_SEA && adjacency.neighbour == province.GetId())
      return true;
  return false;
}
} // namespace

void CMoveCommand::Execute()
{
  CUnit* unit = ResolveSentUnit();
  if (unit == nullptr)
    return;
  if (m_Province == RETREAT)
  {
    // Each side retreats the unit from its battle, which leaves the unit's list: the list is walked as it was.
    const CList<CCombat*> battles = unit->GetCombats();
    for (CCombat* battle : battles)
      if (CCombatant* side = SideOf(*battle, unit))
        side->Retreat(unit);
    return;
  }
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CProvince* target = state.GetProvince(m_Province);
  // A sortie only takes the target as its route's next waypoint.
  auto* sortie = dynamic_cast<CNavalSortieOrder*>(unit->GetOrder());
  if (sortie != nullptr && unit->GetOrderType() == KEYWORD_SORTIE)
  {
    sortie->AddWaypoint(target);
    return;
  }
  // A fleet held in a naval battle only asks to break off towards the target.
  if (unit->IsNavy() && unit->IsInCombat() && !unit->CanDisengage())
  {
    // Only the province id is noted. The method ends before the search, so it sets no new path or
    // order for the fleet.
    unit->SetPossibleRetreat(m_Province);
    return;
  }
  // The search starts where the unit will be when the new stretch begins. A unit in 10 with the
  // path 11, 12 is sent to 15: without clear the search runs from 12, with clear from 10. If the
  // last id gives no province, the unit's location is used.
  CProvince* start = unit->GetLocation();
  if (!m_Clear && !unit->GetPath().empty())
    if (CProvince* end = state.GetProvince(unit->GetPath().back()))
      start = end;
  CList<int32_t> found;
  if (target == nullptr || start == nullptr || !ChoosePolicy(m_Avoid, m_Safe).FindPath(unit, start, target, found))
  {
    // A target that lists itself as its own sea crossing and is a strait closed to the owner keeps the target
    // remembered before.
    if (target != nullptr && IsOwnSeaCrossing(*target) && target->IsClosedStrait(unit->GetOwner()))
      return;
    // The target may be null here, when its id led to no province. The path, dates and order are
    // not changed by this branch.
    unit->SetUnreachableTarget(target, state.GetCurrentDate());
    return;
  }
  std::vector<int32_t> path;
  for (const int32_t id : found)
    path.push_back(id);
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
  {
    std::string towards;
    for (const int32_t id : path)
      if (const CProvince* province = state.GetProvince(id))
        towards += province->GetName().GetStdString() + " ";
    KLOG_AT("unitcommands", 158, LOG_VAK_DEBUG)
        << "Add movement from command for " << unit->GetId().GetNumber() << " " << unit->GetId().GetType() << " ("
        << unit->GetName() << ") towards " << towards << std::endl;
  }
  // The army lands before it gets its path, in the path's first province: 21 for the path 21, 22.
  // The empty test keeps front() valid.
  if (unit->IsArmy() && unit->IsTransported() && !path.empty())
    if (auto* fleet = dynamic_cast<CNavy*>(unit->GetTransportingUnit()))
      fleet->UnloadUnit(unit, true, state.GetProvince(path.front()));
  // With m_Clear false the new stretch goes behind the old path, which joins up only because the
  // search began at that path's end.
  unit->SetPath(path, m_Clear);
  unit->SetStartDate(state.GetCurrentDate());
  unit->SetEndDate(state.GetCurrentDate());
  // The old order is replaced only once a path has been found; a failed search has returned before
  // this.
  unit->SetOrder(CreateOrder(unit, KEYWORD_NONE, nullptr));
}

void CMoveCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  writer.WriteMember(KEYWORD_PROVINCE, m_Province);
  writer.WriteMember(KEYWORD_LOCATION, m_Location);
  // A flag that is not set is left out. The reader starts from the prototype, where all three are
  // false, and so ends with the same values.
  if (m_Clear)
    writer.WriteMember(KEYWORD_CLEAR, true);
  if (m_Safe)
    writer.WriteMember(KEYWORD_SAFE, true);
  if (m_Avoid)
    writer.WriteMember(KEYWORD_AVOID, true);
  CCommand::WriteMembers(writer);
}

void CMoveCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  // A retreat is written as province -1 and the prototype holds 0, so both must be readable.
  // Whether the command may run is decided later by IsValid.
  case KEYWORD_PROVINCE: ReadProvinceMember(reader, m_Province, PROVINCE_OR_ZERO | PROVINCE_OR_MINUS_ONE); break;
  case KEYWORD_LOCATION: reader.ReadInt(m_Location); break;
  case KEYWORD_CLEAR: reader.ReadBool(m_Clear); break;
  case KEYWORD_SAFE: reader.ReadBool(m_Safe); break;
  case KEYWORD_AVOID: reader.ReadBool(m_Avoid); break;
  default: CUnitCommand::ReadMember(reader, key); break;
  }
}

// --- Stopping ---

CCancelMovementCommand::CCancelMovementCommand(const CUnit* unit) : CUnitCommand(KEYWORD_CANCEL_MOVEMENT, unit) {}

int32_t CCancelMovementCommand::GetType() const { return KEYWORD_CANCEL_MOVEMENT; }

std::unique_ptr<CCommand> CCancelMovementCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CCancelMovementCommand::IsValid() const { return ResolveSentUnit() != nullptr; }

void CCancelMovementCommand::Execute()
{
  if (CUnit* unit = ResolveSentUnit())
    unit->Halt(true);
}

// --- Loading and unloading ---

CLoadArmyCommand::CLoadArmyCommand(const CUnit* unit, const CUnit* navy)
    : CUnitCommand(KEYWORD_LOAD_UNIT, unit), m_Navy(navy)
{
}

int32_t CLoadArmyCommand::GetType() const { return KEYWORD_LOAD_UNIT; }

std::unique_ptr<CCommand> CLoadArmyCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CLoadArmyCommand::IsValid() const
{
  const CUnit* unit = ResolveSentUnit();
  const auto* fleet = dynamic_cast<const CNavy*>(m_Navy.Resolve());
  // The fleet needs a sender test of its own, as ResolveSentUnit covers only the army. The null
  // tests come first because the unit is dereferenced last.
  return unit != nullptr && fleet != nullptr && IsSentForUnits(*this, {fleet}) && fleet->CanLoadUnit(*unit);
}

void CLoadArmyCommand::Execute()
{
  CUnit* unit = ResolveSentUnit();
  auto* fleet = dynamic_cast<CNavy*>(m_Navy.Resolve());
  if (unit == nullptr || fleet == nullptr || !unit->IsArmy() || unit->IsTransported())
    return;
  fleet->LoadUnit(unit);
  unit->SetLocation(unit->GetLocation());
  HandSelectionToCarrier(*unit, *fleet);
}

// Shared by boarding a fleet and boarding a plane. Nothing happens unless the carried unit is
// selected; if it is, other selected units are dropped with it, as the whole selection is cleared.
void HandSelectionToCarrier(const CUnit& carried, CUnit& carrier)
{
  // The selection is this machine's alone and never reaches the game.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  if (idler == nullptr || !idler->GetSelection().Contains(carried))
    return;
  const bool carrierSelected = idler->GetSelection().Contains(carrier);
  idler->ClearSelection();
  if (!carrierSelected)
    idler->GetSelection().Add(carrier);
}

void CLoadArmyCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  m_Navy.Write(writer, KEYWORD_NAVY);
  CCommand::WriteMembers(writer);
}

void CLoadArmyCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_NAVY)
    m_Navy.Read(reader);
  else
    CUnitCommand::ReadMember(reader, key);
}

CUnloadArmyCommand::CUnloadArmyCommand(const CUnit* unit) : CUnitCommand(KEYWORD_UNLOAD_UNIT, unit) {}

int32_t CUnloadArmyCommand::GetType() const { return KEYWORD_UNLOAD_UNIT; }

std::unique_ptr<CCommand> CUnloadArmyCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CUnloadArmyCommand::IsValid() const
{
  const CUnit* unit = ResolveSentUnit();
  const CProvince* location = unit != nullptr ? unit->GetLocation() : nullptr;
  // The location must have a template that is not land. An army carried by a plane fails the cast
  // to CNavy; CUnloadFromPlaneCommand handles that case.
  return location != nullptr && location->GetTemplate() != nullptr && !location->GetTemplate()->IsLand() &&
         unit->IsArmy() && dynamic_cast<CNavy*>(unit->GetTransportingUnit()) != nullptr;
}

void CUnloadArmyCommand::Execute()
{
  CUnit* unit = ResolveSentUnit();
  auto* fleet = unit != nullptr ? dynamic_cast<CNavy*>(unit->GetTransportingUnit()) : nullptr;
  if (fleet == nullptr)
    return;
  fleet->UnloadUnit(unit, false, unit->GetLocation());
  unit->SetLocation(unit->GetLocation());
}
