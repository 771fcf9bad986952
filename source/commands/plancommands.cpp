/*
 * Carries changes to one unit's battle plan, as script members when written and read, and as edits
 * to the live plan on Execute. Execute first resolves the unit reference with ResolveSentUnit and
 * does nothing when that yields null. It then changes the plan, and some commands go on to refresh
 * the force tables, redraw the arrows or flag the unit's agent, in each case after the plan holds
 * its new values. Every ReadMember handles its own keys and hands the rest to CUnitCommand.
 * Province lists and objectives pass through KeepPlanProvinceIds as they are read.
 */
#include "commands/plancommands.h"

#include "ai/aiunit.h"
#include "core/log.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "state/player.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <algorithm>
#include <string>

namespace
{
// Compares the local player's country with the unit's owner. Both refresh helpers depend on it to
// do nothing on other players' machines; without a game state the answer is false.
bool IsLocalPlayersUnit(const CUnit& unit)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && state->GetLocalPlayer().GetCountry() == unit.GetOwner();
}

// The owner's screen redraws the plan's arrows when the unit is the one selected there.
void RefreshPlayer(CUnit& unit)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  if (idler != nullptr && IsLocalPlayersUnit(unit) && idler->GetSelectedUnit() == &unit)
    idler->DrawPlanArrows(&unit);
}

// On the owner's machine, the unit's own agent re-plans at its next update when it is the topmost agent of the
// unit's chain and a theatre agent. Agent state is this machine's bookkeeping, never saved.
void RefreshAI(CUnit& unit)
{
  if (!IsLocalPlayersUnit(unit))
    return;
  // The walk up the parents overwrites the candidate at each one that has an agent, so it ends on
  // the topmost. For an army with an agent under a theatre with one, the candidate becomes the
  // theatre's, differs from the army's own, and nothing is flagged. For the theatre itself the two
  // are equal and the walk changes nothing.
  CAIAgent* candidate = unit.GetAIUnit();
  for (const CUnit* above = unit.GetParent(); above != nullptr; above = above->GetParent())
    if (above->GetAIUnit() != nullptr)
      candidate = above->GetAIUnit();
  if (candidate == nullptr || candidate != unit.GetAIUnit())
    return;
  // This only raises a flag; no planning happens inside the command.
  if (CAIUnit* agent = AsUnitAI(candidate))
    agent->SetReplan(true);
}

// The category is tested here, so callers need no test of their own, but the tail they pass is
// built even when logging is off.
void LogPlanChange(const char* what, const CUnit& unit, const std::string& tail)
{
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG_AT("unitcommands", __LINE__, LOG_VAK_DEBUG) << what << unit.GetName() << " : " << unit.GetId().GetNumber()
                                                     << "." << unit.GetId().GetType() << tail << std::endl;
}

// Without a database the count is 0, and a force list cut to it becomes empty.
size_t UnitTypeCount()
{
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  return database != nullptr ? static_cast<size_t>(database->GetCount()) : 0;
}

// The ids are collected in a fresh list and then assigned, so a repeated key replaces the earlier
// ids instead of adding to them.
void ReadProvinceIds(ScriptReader& reader, const CString& unitName, std::vector<int32_t>& ids)
{
  std::vector<int32_t> read;
  ReadIntegerList(reader, read);
  ids = KeepPlanProvinceIds(read, unitName);
}

// An empty list is left out altogether. A default-constructed command starts with empty lists, so
// a reader that never meets the key ends with the same value, and Execute still passes the empty
// list on to the plan.
void WriteNonEmpty(ScriptWriter& writer, int32_t key, const std::vector<int32_t>& values)
{
  if (!values.empty())
    WriteIntegerList(writer, key, values);
}
} // namespace

// --- The whole plan ---

CUnitPlanCommand::CUnitPlanCommand(const CUnit* unit, const CUnitPlan& plan)
    : CPlanCommand(KEYWORD_UNIT_PLAN_COMMAND, unit), m_Plan(plan)
{
}

int32_t CUnitPlanCommand::GetType() const { return KEYWORD_UNIT_PLAN_COMMAND; }

std::unique_ptr<CCommand> CUnitPlanCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

void CUnitPlanCommand::Execute()
{
  if (CUnit* unit = ResolveSentUnit())
    unit->SetPlan(m_Plan);
}

void CUnitPlanCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  writer.WriteMember(KEYWORD_PLAN, m_Plan);
  CCommand::WriteMembers(writer);
}

void CUnitPlanCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_PLAN)
  {
    // The plan is reset first, so anything the block does not mention takes its default and not a
    // value from a plan read earlier.
    m_Plan = CUnitPlan();
    reader.ReadObject(m_Plan);
  }
  else
    CUnitCommand::ReadMember(reader, key);
}

// --- Activation ---

CActivateUnitPlanCommand::CActivateUnitPlanCommand(const CUnit* unit, bool active, bool allowHQReorganisation)
    : CPlanCommand(KEYWORD_ACTIVATE_UNIT_PLAN_COMMAND, unit), m_Active(active),
      m_AllowHQReorganisation(allowHQReorganisation)
{
}

int32_t CActivateUnitPlanCommand::GetType() const { return KEYWORD_ACTIVATE_UNIT_PLAN_COMMAND; }

std::unique_ptr<CCommand> CActivateUnitPlanCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

void CActivateUnitPlanCommand::Execute()
{
  CUnit* unit = ResolveSentUnit();
  if (unit == nullptr)
    return;
  // Both flags are overwritten on every run; unlike the stances, they have no value that means
  // "keep".
  unit->GetPlan().SetActive(m_Active);
  unit->GetPlan().SetHQReorganisationAllowed(m_AllowHQReorganisation);
}

void CActivateUnitPlanCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  writer.WriteMember(KEYWORD_ACTIVE, m_Active);
  writer.WriteMember(KEYWORD_ALLOW_HQ_REORG, m_AllowHQReorganisation);
  CCommand::WriteMembers(writer);
}

void CActivateUnitPlanCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ACTIVE: reader.ReadBool(m_Active); break;
  case KEYWORD_ALLOW_HQ_REORG: reader.ReadBool(m_AllowHQReorganisation); break;
  default: CUnitCommand::ReadMember(reader, key); break;
  }
}

// --- Stances and powers ---

CSetPlanAttributesCommand::CSetPlanAttributesCommand(const CUnit* unit, bool active, int32_t stance,
                                                     int32_t airStance, int32_t navalStance, CFixedPoint ourPower,
                                                     CFixedPoint theirPower)
    : CPlanCommand(KEYWORD_SET_PLAN_ATTRIBUTES_COMMAND, unit), m_Active(active), m_Stance(stance),
      m_AirStance(airStance), m_NavalStance(navalStance), m_OurPower(ourPower), m_TheirPower(theirPower)
{
}

int32_t CSetPlanAttributesCommand::GetType() const { return KEYWORD_SET_PLAN_ATTRIBUTES_COMMAND; }

std::unique_ptr<CCommand> CSetPlanAttributesCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

void CSetPlanAttributesCommand::Execute()
{
  CUnit* unit = ResolveSentUnit();
  if (unit == nullptr)
    return;
  CUnitPlan& plan = unit->GetPlan();
  // The active flag has no keeping value, so a command meant to change only a stance must still
  // carry the wanted flag.
  plan.SetActive(m_Active);
  // Each stance is tested against its own keeping value: 5 for land, 3 for air and naval. A land
  // stance of 3 is therefore applied, while an air stance of 3 leaves the plan's own.
  if (m_Stance != KEEP_STANCE)
  {
    plan.SetStance(m_Stance);
    unit->RefreshForceTables();
  }
  if (m_AirStance != KEEP_AIR_OR_NAVAL_STANCE)
    plan.SetAirStance(m_AirStance);
  if (m_NavalStance != KEEP_AIR_OR_NAVAL_STANCE)
    plan.SetNavalStance(m_NavalStance);
  // Zero is a real power and is stored; only a negative one, such as the default -1, leaves the
  // plan's figure alone.
  if (m_OurPower >= CFixedPoint())
    plan.SetOurPower(m_OurPower);
  if (m_TheirPower >= CFixedPoint())
    plan.SetTheirPower(m_TheirPower);
}

void CSetPlanAttributesCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  writer.WriteMember(KEYWORD_ACTIVE, m_Active);
  // Keeping values and negative powers are written like any others, so the machine that reads the
  // command skips the same setters in Execute.
  writer.WriteMember(KEYWORD_STANCE, m_Stance);
  writer.WriteMember(KEYWORD_AIR_STANCE, m_AirStance);
  writer.WriteMember(KEYWORD_NAVAL_STANCE, m_NavalStance);
  writer.WriteMember(KEYWORD_OUR_POWER, m_OurPower);
  writer.WriteMember(KEYWORD_THEIR_POWER, m_TheirPower);
  CCommand::WriteMembers(writer);
}

void CSetPlanAttributesCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ACTIVE: reader.ReadBool(m_Active); break;
  case KEYWORD_STANCE: reader.ReadInt(m_Stance); break;
  case KEYWORD_AIR_STANCE: reader.ReadInt(m_AirStance); break;
  case KEYWORD_NAVAL_STANCE: reader.ReadInt(m_NavalStance); break;
  case KEYWORD_OUR_POWER: reader.ReadFixedPoint(m_OurPower); break;
  case KEYWORD_THEIR_POWER: reader.ReadFixedPoint(m_TheirPower); break;
  default: CUnitCommand::ReadMember(reader, key); break;
  }
}

// --- Axis ---

CSetPlanAxisCommand::CSetPlanAxisCommand(const CUnit* unit, const std::vector<int32_t>& path,
                                         const std::vector<int32_t>& path2)
    : CPlanCommand(KEYWORD_SET_PLAN_AXIS_COMMAND, unit), m_Path(path), m_Path2(path2)
{
}

int32_t CSetPlanAxisCommand::GetType() const { return KEYWORD_SET_PLAN_AXIS_COMMAND; }

std::unique_ptr<CCommand> CSetPlanAxisCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

void CSetPlanAxisCommand::Execute()
{
  CUnit* unit = ResolveSentUnit();
  if (unit == nullptr)
    return;
  // Both paths are replaced together, so an empty one clears that path in the plan. A caller who
  // wants to change just one must pass the other's current ids as well.
  unit->GetPlan().SetPath(m_Path);
  unit->GetPlan().SetPath2(m_Path2);
  RefreshPlayer(*unit);
  RefreshAI(*unit);
}

void CSetPlanAxisCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  WriteNonEmpty(writer, KEYWORD_PATH, m_Path);
  WriteNonEmpty(writer, KEYWORD_PATH2, m_Path2);
  CCommand::WriteMembers(writer);
}

void CSetPlanAxisCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  // The unit member is written ahead of the paths, so its reference has been read by the time its
  // name is needed here.
  case KEYWORD_PATH: ReadProvinceIds(reader, GetUnitRef().GetName(), m_Path); break;
  case KEYWORD_PATH2: ReadProvinceIds(reader, GetUnitRef().GetName(), m_Path2); break;
  default: CUnitCommand::ReadMember(reader, key); break;
  }
}

// --- Forces ---

CSetPlanForcesCommand::CSetPlanForcesCommand(const CUnit* unit, const std::vector<int32_t>& forces)
    : CPlanCommand(KEYWORD_SET_PLAN_FORCES_COMMAND, unit), m_Forces(forces)
{
}

int32_t CSetPlanForcesCommand::GetType() const { return KEYWORD_SET_PLAN_FORCES_COMMAND; }

std::unique_ptr<CCommand> CSetPlanForcesCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

void CSetPlanForcesCommand::Execute()
{
  CUnit* unit = ResolveSentUnit();
  if (unit == nullptr)
    return;
  // The cut is made on a copy, so the command keeps the list it was built with. It is needed here
  // as well as in ReadMember because the constructor takes a list of any length. With 10 unit
  // types, a list of 12 loses its last two entries, while a list of 8 stays at 8 and is not
  // padded.
  std::vector<int32_t> forces = m_Forces;
  if (forces.size() > UnitTypeCount())
    forces.resize(UnitTypeCount());
  unit->GetPlan().SetForces(forces);
  unit->RefreshForceTables();
}

void CSetPlanForcesCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  WriteNonEmpty(writer, KEYWORD_MIN, m_Forces);
  CCommand::WriteMembers(writer);
}

void CSetPlanForcesCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_MIN)
  {
    CUnitCommand::ReadMember(reader, key);
    return;
  }
  // Clearing first makes a repeated key replace the list.
  m_Forces.clear();
  ReadIntegerList(reader, m_Forces);
  if (m_Forces.size() > UnitTypeCount())
    m_Forces.resize(UnitTypeCount());
}

// --- Operations area and fallback line ---

CSetPlanOpsAreaCommand::CSetPlanOpsAreaCommand(const CUnit* unit, const std::vector<int32_t>& area, bool fallbackLine)
    : CPlanCommand(KEYWORD_SET_PLAN_OPS_AREA_COMMAND, unit), m_FallbackLine(fallbackLine), m_Area(area)
{
}

int32_t CSetPlanOpsAreaCommand::GetType() const { return KEYWORD_SET_PLAN_OPS_AREA_COMMAND; }

std::unique_ptr<CCommand> CSetPlanOpsAreaCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

void CSetPlanOpsAreaCommand::Execute()
{
  CUnit* unit = ResolveSentUnit();
  if (unit == nullptr)
    return;
  // One id list serves two purposes and the flag picks which. The fallback line returns early, so
  // neither the force tables nor the arrows are refreshed for it.
  if (m_FallbackLine)
  {
    unit->GetPlan().SetFallbackLineFromIds(m_Area);
    return;
  }
  unit->GetPlan().SetOpsAreaFromIds(m_Area);
  unit->RefreshForceTables();
  RefreshPlayer(*unit);
}

void CSetPlanOpsAreaCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  writer.WriteMember(KEYWORD_FALLBACK_LINE, m_FallbackLine);
  WriteNonEmpty(writer, KEYWORD_AREA, m_Area);
  CCommand::WriteMembers(writer);
}

void CSetPlanOpsAreaCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  // The flag and the area may arrive in either order, since they are combined only in Execute. If
  // the flag is absent, a default-constructed command treats the ids as an operations area.
  case KEYWORD_FALLBACK_LINE: reader.ReadBool(m_FallbackLine); break;
  case KEYWORD_AREA: ReadProvinceIds(reader, GetUnitRef().GetName(), m_Area); break;
  default: CUnitCommand::ReadMember(reader, key); break;
  }
}

// --- Objectives ---

CSetPlanObjectivesCommand::CSetPlanObjectivesCommand(const CUnit* unit, const std::vector<CObjective>& objectives)
    : CPlanCommand(KEYWORD_SET_PLAN_OBJECTIVES_COMMAND, unit), m_Objectives(objectives)
{
}

int32_t CSetPlanObjectivesCommand::GetType() const { return KEYWORD_SET_PLAN_OBJECTIVES_COMMAND; }

std::unique_ptr<CCommand> CSetPlanObjectivesCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

void CSetPlanObjectivesCommand::Execute()
{
  CUnit* unit = ResolveSentUnit();
  if (unit == nullptr)
    return;
  LogPlanChange("setting plan objective for", *unit, "");
  unit->GetPlan().SetObjectives(m_Objectives);
}

void CSetPlanObjectivesCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  // The key is repeated once per objective, and the order of the blocks is the order of the list.
  // With no objectives nothing is written, and Execute then empties the plan's list.
  for (const CObjective& objective : m_Objectives)
    writer.WriteMember(KEYWORD_OBJECTIVE, objective);
  CCommand::WriteMembers(writer);
}

void CSetPlanObjectivesCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_OBJECTIVE)
  {
    CUnitCommand::ReadMember(reader, key);
    return;
  }
  // Unlike the id lists, each occurrence of this key appends. The filter takes a list, so the
  // single province is wrapped in one, and an empty result drops this objective alone: of three
  // blocks whose second province is filtered out, the first and third remain in order.
  CObjective objective;
  reader.ReadObject(objective);
  if (!KeepPlanProvinceIds({objective.GetProvince()}, GetUnitRef().GetName()).empty())
    m_Objectives.push_back(objective);
}

CTogglePlanObjectiveCommand::CTogglePlanObjectiveCommand(const CUnit* unit, int32_t province, int32_t priority)
    : CPlanCommand(KEYWORD_TOGGLE_PLAN_OBJECTIVE_COMMAND, unit), m_Province(province), m_Priority(priority)
{
}

int32_t CTogglePlanObjectiveCommand::GetType() const { return KEYWORD_TOGGLE_PLAN_OBJECTIVE_COMMAND; }

std::unique_ptr<CCommand> CTogglePlanObjectiveCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

// Reading accepts a province of 0, so the test for a real one is made here, before the base test
// for the unit.
bool CTogglePlanObjectiveCommand::IsValid() const { return m_Province > 0 && CPlanCommand::IsValid(); }

void CTogglePlanObjectiveCommand::Execute()
{
  CUnit* unit = ResolveSentUnit();
  // The province is tested again because Execute does not call IsValid itself.
  if (unit == nullptr || m_Province <= 0)
    return;
  LogPlanChange("toggling plan objective for", *unit, " Province: " + std::to_string(m_Province));
  CUnitPlan& plan = unit->GetPlan();
  // RemoveObjective reports whether it found one, and only a miss leads to an addition. Toggling
  // province 120 on an empty list adds it, and toggling it again takes it away. A priority of 0,
  // which is what a command that was read holds, becomes 400.
  if (!plan.RemoveObjective(m_Province))
    plan.AddObjective(CObjective(m_Province, m_Priority > 0 ? m_Priority : DEFAULT_PRIORITY, true, 0));
  RefreshPlayer(*unit);
  RefreshAI(*unit);
}

void CTogglePlanObjectiveCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  writer.WriteMember(KEYWORD_PROVINCE, m_Province);
  CCommand::WriteMembers(writer);
}

void CTogglePlanObjectiveCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_PROVINCE)
    ReadProvinceMember(reader, m_Province, PROVINCE_OR_ZERO);
  else
    CUnitCommand::ReadMember(reader, key);
}

// The unit is all this command needs, so it adds no members and inherits the writing and reading
// from CUnitCommand.
CDeletePlanObjectives::CDeletePlanObjectives(const CUnit* unit) : CPlanCommand(KEYWORD_DELETE_PLAN_OBJECTIVES, unit) {}

int32_t CDeletePlanObjectives::GetType() const { return KEYWORD_DELETE_PLAN_OBJECTIVES; }

std::unique_ptr<CCommand> CDeletePlanObjectives::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

void CDeletePlanObjectives::Execute()
{
  CUnit* unit = ResolveSentUnit();
  if (unit == nullptr)
    return;
  unit->GetPlan().ClearObjectives();
  // The flag is raised after the list is cleared, so the agent's next planning starts without the
  // old objectives.
  RefreshAI(*unit);
}

// --- Transport ---

CSetPlanTransportStateCommand::CSetPlanTransportStateCommand(const CUnit* unit, int32_t embark, int32_t debark)
    : CPlanCommand(KEYWORD_SET_PLAN_TRANSPORT_STATE_COMMAND, unit), m_Embark(embark), m_Debark(debark)
{
}

int32_t CSetPlanTransportStateCommand::GetType() const { return KEYWORD_SET_PLAN_TRANSPORT_STATE_COMMAND; }

std::unique_ptr<CCommand> CSetPlanTransportStateCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

void CSetPlanTransportStateCommand::Execute()
{
  CUnit* unit = ResolveSentUnit();
  if (unit == nullptr)
    return;
  // Both values are stored unconditionally, so a 0 overwrites what the plan had; changing one end
  // means sending the other again.
  unit->GetPlan().SetEmbark(m_Embark);
  unit->GetPlan().SetDebark(m_Debark);
}

void CSetPlanTransportStateCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  writer.WriteMember(KEYWORD_EMBARK, m_Embark);
  writer.WriteMember(KEYWORD_DEBARK, m_Debark);
  CCommand::WriteMembers(writer);
}

void CSetPlanTransportStateCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  // A key that is absent leaves the member at its constructed value, 0 for a default-constructed
  // command.
  case KEYWORD_EMBARK: reader.ReadInt(m_Embark); break;
  case KEYWORD_DEBARK: reader.ReadInt(m_Debark); break;
  default: CUnitCommand::ReadMember(reader, key); break;
  }
}
