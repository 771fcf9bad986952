/*
 * Gives units their missions, switches their flags, returns them to the deployment pool and moves
 * them on and off planes. The Execute methods here run IsValid again before they change anything,
 * and the lines after it rely on that for their resolved units and casts. Ids, dates and provinces
 * travel in the command's members, so every machine works from the same values. The naval and air
 * pool command is made of two others, which it builds and executes on the spot in the name of its
 * own sender.
 */
#include "commands/unitordercommands.h"

#include "commands/deploymentcommands.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "orders/airorder.h"
#include "orders/navalorder.h"
#include "orders/order.h"
#include "orders/patrolorders.h"
#include "orders/orderdriver.h"
#include "orders/ordertype.h"
#include "province/province.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "state/logswitches.h"
#include "unit/deployment.h"
#include "unit/unit.h"

namespace
{
// Without a game state this gives a default date, so a command can be built before a game exists.
CTorDate Today()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

CUnit* FindUnit(const CID& id) { return id.IsNull() ? nullptr : dynamic_cast<CUnit*>(IdRegistry::Find(id)); }
} // namespace

// --- The order ---

CSetOrderCommand::CSetOrderCommand() : CUnitCommand(KEYWORD_SET_ORDER, nullptr)
{
  // A date missing from the script keeps this value, the day on which the command was built.
  m_Start = m_Death = m_Activation = m_End = Today();
  m_Stop = CFixedPoint();
}

// Only the unit's dates come from the caller; activation and end start as today. Stance, time,
// objectives, stop, targeting mode and priority are not parameters and need setting separately.
CSetOrderCommand::CSetOrderCommand(const CUnit* unit, int32_t which, int32_t province, const CTorDate& start,
                                   const CTorDate& death, const CID& target, const CCountryTag& opsArea)
    : CUnitCommand(KEYWORD_SET_ORDER, unit), m_Province(province), m_Which(which), m_Start(start), m_Death(death),
      m_Target(target), m_Activation(Today()), m_End(Today()), m_OpsArea(opsArea)
{
}

int32_t CSetOrderCommand::GetType() const { return KEYWORD_SET_ORDER; }

std::unique_ptr<CCommand> CSetOrderCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

// Province 0 can be read from a script but never makes a valid order. A unit that is not an army
// also needs a base; an army passes without one.
bool CSetOrderCommand::IsValid() const
{
  const CUnit* unit = ResolveSentUnit();
  // A type that names no order would leave the unit without one.
  return unit != nullptr && m_Province != 0 && IsProvinceMember(m_Province, PROVINCE_ONLY) &&
         GetOrderTypeIndex(m_Which) != ORDER_TYPE_COUNT && (unit->IsArmy() || unit->GetBase() != nullptr);
}

void CSetOrderCommand::Execute()
{
  // The unit may have gone since the command was sent. Passing this test also means that
  // ResolveSentUnit below does not give null.
  if (!IsValid())
    return;
  CUnit& unit = *ResolveSentUnit();
  SOrderSettings settings;
  settings.type = m_Which;
  settings.target = CCurrentGameState::GetInstance()->GetProvince(m_Province);
  settings.targetId = m_Target;
  // Mind the names: m_Death becomes the unit's end, while m_End becomes the order's death date.
  // With start day 1, death day 9, activation day 3 and end day 7, the unit's dates are 1 and 9
  // and the order's are 3 and 7.
  settings.unitStart = m_Start;
  settings.unitEnd = m_Death;
  settings.stance = m_Stance;
  settings.startDate = m_Activation;
  settings.deathDate = m_End;
  settings.time = m_Time;
  settings.stop = m_Stop;
  // The order is held here while the mission's details are filled in, and reaches the unit only in
  // the last step. When none can be prepared, the command stops without setting one.
  std::unique_ptr<COrder> order = PrepareOrder(unit, settings);
  if (order == nullptr)
    return;
  // The missions with a target area take the objectives, each once and only where the mission accepts it.
  if (auto* air = dynamic_cast<CAirOrder*>(order.get()); air != nullptr && air->UsesMissionArea())
    for (const int32_t province : m_Objectives)
      air->AddAreaProvince(CCurrentGameState::GetInstance()->GetProvince(province));
  if (CNavy* fleet = unit.AsNavy())
  {
    if (m_Which == KEYWORD_PATROL)
    {
      // The same index goes to the order and to the fleet, and to the fleet even when the order is
      // not a CPatrolOrder.
      const int32_t country = m_OpsArea.GetIndex();
      if (auto* patrol = dynamic_cast<CPatrolOrder*>(order.get()))
        patrol->SetPatrolCountry(country);
      fleet->SetDeterrencePatrol(country);
    }
    else if (m_Which == KEYWORD_LONG_RANGE_SHIP_ATTACK || m_Which == KEYWORD_LONG_RANGE_TLAM_ATTACK)
    {
      // The order gets the priority whatever its class, and a naval order gets it again as its
      // naval priority. This branch leaves the fleet's deterrence patrol alone, whereas missions
      // other than these two and patrol reset it to -1.
      order->SetPriority(m_Priority);
      // The missile attack fires as many weapons as the naval priority allows, at the category targeted.
      if (auto* naval = dynamic_cast<CNavalOrder*>(order.get()))
      {
        naval->SetNavalPriority(m_Priority);
        naval->SetTargetingMode(m_TargetingMode);
      }
    }
    else
      fleet->SetDeterrencePatrol(-1);
  }
  unit.SetOrder(std::move(order));
}

void CSetOrderCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  writer.WriteMember(KEYWORD_PROVINCE, m_Province);
  writer.WriteMemberToken(KEYWORD_WHICH, m_Which);
  writer.WriteMember(KEYWORD_START_DATE, m_Start);
  writer.WriteMember(KEYWORD_DEATH_DATE, m_Death);
  writer.WriteMember(KEYWORD_TARGET, m_Target);
  writer.WriteMember(KEYWORD_STANCE, m_Stance);
  writer.WriteMember(KEYWORD_TIME, m_Time);
  writer.WriteMember(KEYWORD_ACTIVATION_DATE, m_Activation);
  writer.WriteMember(KEYWORD_END_DATE, m_End);
  // Each objective is a member of its own under the same key: 12 and 15 give two entries, which
  // ReadMember appends in that order.
  for (const int32_t province : m_Objectives)
    writer.WriteMember(KEYWORD_OBJECTIVES, province);
  if (m_Stop > CFixedPoint())
    writer.WriteMember(KEYWORD_STOP, m_Stop);
  if (m_OpsArea.GetIndex() > 0)
    WriteCountryMember(writer, KEYWORD_OPS_AREA, m_OpsArea);
  writer.WriteMember(KEYWORD_TARGETING_MODE, m_TargetingMode);
  writer.WriteMember(KEYWORD_PRIORITY, m_Priority);
  CCommand::WriteMembers(writer);
}

void CSetOrderCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_PROVINCE: ReadProvinceMember(reader, m_Province, PROVINCE_OR_ZERO); break;
  // The word is stored as its token type without a check here. One that names no order is turned
  // down later by IsValid.
  case KEYWORD_WHICH: m_Which = reader.GetValueToken().GetType(); break;
  case KEYWORD_START_DATE: reader.ReadDate(m_Start); break;
  case KEYWORD_DEATH_DATE: reader.ReadDate(m_Death); break;
  case KEYWORD_TARGET: reader.ReadId(m_Target); break;
  case KEYWORD_STANCE: reader.ReadInt(m_Stance); break;
  case KEYWORD_TIME: reader.ReadInt(m_Time); break;
  case KEYWORD_ACTIVATION_DATE: reader.ReadDate(m_Activation); break;
  case KEYWORD_END_DATE: reader.ReadDate(m_End); break;
  case KEYWORD_OBJECTIVES:
  {
    int32_t province = 0;
    if (ReadProvinceMember(reader, province, PROVINCE_ONLY))
      m_Objectives.push_back(province);
    break;
  }
  case KEYWORD_STOP: reader.ReadFixedPoint(m_Stop); break;
  case KEYWORD_OPS_AREA: ReadCountryMember(reader, m_OpsArea); break;
  case KEYWORD_TARGETING_MODE: reader.ReadInt(m_TargetingMode); break;
  case KEYWORD_PRIORITY: reader.ReadInt(m_Priority); break;
  default: CUnitCommand::ReadMember(reader, key); break;
  }
}

// --- The toggles ---

bool GetUnitFlag(const CUnit& unit, EUnitFlag flag)
{
  switch (flag)
  {
  case UNIT_FLAG_PRIORITIZED: return unit.GetStandingFlags().IsPrioritized();
  case UNIT_FLAG_UPGRADE: return unit.GetStandingFlags().CanUpgrade();
  case UNIT_FLAG_REINFORCE: return unit.CanReinforce();
  case UNIT_FLAG_SCORCHED_EARTH: return unit.IsScorchedEarth();
  case UNIT_FLAG_VICTORY_OR_WALHALLA: return unit.IsVictoryOrValhalla();
  }
  // Reached only by a value outside the cases above, which reads as not set; SetUnitFlag ignores
  // such a value.
  return false;
}

// Each case must write the property that GetUnitFlag reads for the same flag. Two of them live in
// the unit's standing flags, the other three on the unit itself.
void SetUnitFlag(CUnit& unit, EUnitFlag flag, bool value)
{
  switch (flag)
  {
  case UNIT_FLAG_PRIORITIZED: unit.GetStandingFlags().SetPrioritized(value); return;
  case UNIT_FLAG_UPGRADE: unit.GetStandingFlags().SetCanUpgrade(value); return;
  case UNIT_FLAG_REINFORCE: unit.SetCanReinforce(value); return;
  case UNIT_FLAG_SCORCHED_EARTH: unit.SetScorchedEarth(value); return;
  case UNIT_FLAG_VICTORY_OR_WALHALLA: unit.SetVictoryOrValhalla(value); return;
  }
}

// Sets the unit first and then everything below it by recursion, whatever each one had before, so
// a mixed branch ends up uniform. A unit with two children that have three children each makes 1 +
// 2 + 6 = 9 settings.
void SetOnBranch(CUnit& unit, EUnitFlag flag, bool value)
{
  SetUnitFlag(unit, flag, value);
  for (CUnit* child : unit.GetChildren())
    SetOnBranch(*child, flag, value);
}

// --- Back to the pool ---

CMoveToPoolCommand::CMoveToPoolCommand(const CUnit* unit, bool initialized, const CCountryTag& owner)
    : CMoveToPoolCommand(unit, initialized, owner, IdRegistry::CreateId())
{
}

// Takes the entry's id from the caller, where the other constructor draws one itself. A command
// built while another executes needs this, to pass an id that is equal on all machines.
CMoveToPoolCommand::CMoveToPoolCommand(const CUnit* unit, bool initialized, const CCountryTag& owner,
                                       const CID& entry)
    : CCommand(KEYWORD_MOVE_TO_POOL, false, 0, 0), m_Owner(owner), m_Unit(unit), m_Initialized(initialized),
      m_Entry(entry)
{
}

int32_t CMoveToPoolCommand::GetType() const { return KEYWORD_MOVE_TO_POOL; }

std::unique_ptr<CCommand> CMoveToPoolCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CMoveToPoolCommand::IsValid() const
{
  // A unit of another country would stay in that country's list while the entry owns it.
  const CUnit* unit = m_Unit.Resolve();
  // The unit must have no children, since the entry takes over this one unit only. The entry's id
  // must be set and still free, because Execute registers it.
  return unit != nullptr && IsSentForUnits(*this, {unit}) && unit->GetOwner() == m_Owner && m_Owner.GetIndex() > 0 &&
         unit->GetChildren().IsEmpty() && !m_Entry.IsNull() &&
         IdRegistry::Find(m_Entry) == nullptr;
}

void CMoveToPoolCommand::Execute()
{
  if (!IsValid())
    return;
  CUnit* unit = m_Unit.Resolve();
  CCountry& owner = *m_Owner.GetCountry();
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG_AT("unitcommands", __LINE__, LOG_VAK_DEBUG)
        << "CMoveToPoolCommand::Execute " << unit->GetName() << " owned by " << unit->GetOwner().GetTag() << std::endl;
  // The flag is saved here and put back in the last step, so a return added between the two would
  // leave it true.
  const bool mode = GetRandomModeFlag();
  SetRandomModeFlag(true);
  // The demobilisation posts its detach after this command, which a transport checks when it is posted: the
  // unit would still have its parent then, so the pool takes it off here.
  if (unit->GetParent() != nullptr)
    unit->DetachFromParent(true);
  unit->SetPooled(true);
  unit->SetWaiting(true);
  unit->SetLocation(CCurrentGameState::GetInstance()->GetProvince(0));
  auto entry = std::make_unique<CUnitDeployment>(m_Owner);
  // The id travels with the command, so the entry gets the same one wherever the command runs.
  entry->RegisterId(m_Entry);
  // Only an initialized entry is marked as in the pool and dated here.
  // CMoveNavalOrAirToPoolCommand passes false, so its entries skip this.
  if (m_Initialized)
  {
    entry->SetInPool(true);
    entry->SetDate(Today());
  }
  // The unit has to leave the owner's list before the entry takes it, or both would hold it. The
  // test allows for a unit that is not listed.
  if (owner.GetUnits().Contains(unit))
    owner.RemoveUnit(unit);
  // Wrapping the raw pointer hands the unit to the entry, so nothing else may own it from here on.
  entry->SetUnit(std::unique_ptr<CUnit>(unit));
  owner.AddDeployment(std::move(entry));
  SetRandomModeFlag(mode);
}

void CMoveToPoolCommand::WriteMembers(ScriptWriter& writer) const
{
  WriteCountryMember(writer, KEYWORD_OWNER, m_Owner);
  m_Unit.Write(writer, KEYWORD_TO_POOL);
  writer.WriteMember(KEYWORD_INITIALIZED, m_Initialized);
  writer.WriteMember(KEYWORD_ID, m_Entry);
  CCommand::WriteMembers(writer);
}

void CMoveToPoolCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_OWNER: ReadCountryMember(reader, m_Owner); break;
  case KEYWORD_TO_POOL: m_Unit.Read(reader); break;
  case KEYWORD_INITIALIZED: reader.ReadBool(m_Initialized); break;
  case KEYWORD_ID:
    reader.ReadId(m_Entry);
    NumberPastReservation(m_Entry, 0);
    break;
  default: CCommand::ReadMember(reader, key); break;
  }
}

CMoveNavalOrAirToPoolCommand::CMoveNavalOrAirToPoolCommand(const CCountryTag& owner, int32_t location, int32_t kind,
                                                           int32_t base, const CID& subUnit, const CID& unit)
    : CCommand(KEYWORD_MOVE_NAVAL_OR_AIR_TO_POOL, false, 0, 0), m_Unit(unit), m_SubUnit(subUnit),
      m_Location(location), m_Base(base), m_Kind(kind), m_Owner(owner)
{
}

int32_t CMoveNavalOrAirToPoolCommand::GetType() const { return KEYWORD_MOVE_NAVAL_OR_AIR_TO_POOL; }

std::unique_ptr<CCommand> CMoveNavalOrAirToPoolCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

// Tests the sender, the owner and the sub-unit. Whether the unit itself can be created is left to
// the creating command, whose success Execute checks.
bool CMoveNavalOrAirToPoolCommand::IsValid() const
{
  return IsSentForCountry(*this, m_Owner) && !m_SubUnit.IsNull() && IdRegistry::Find(m_SubUnit) != nullptr;
}

void CMoveNavalOrAirToPoolCommand::Execute()
{
  if (!IsValid())
    return;
  // Each runs at once for the same sender, and judges itself as it would when sent.
  CCreateUnitCommand create(m_Owner, m_Unit, m_Location, m_Kind, false, m_Base);
  create.SetSenderMachineId(GetSenderMachineId());
  create.Execute();
  // The creating command returns no result, so finding the unit by its id shows that it worked.
  // Otherwise no pool entry is made.
  const CUnit* unit = FindUnit(m_Unit);
  if (unit == nullptr)
    return;
  // The creating machine's number in a drawn id would give the entry another id on each machine.
  CMoveToPoolCommand pool(unit, false, m_Owner, NewUnitId());
  pool.SetSenderMachineId(GetSenderMachineId());
  pool.Execute();
}

void CMoveNavalOrAirToPoolCommand::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_UNIT, m_Unit);
  writer.WriteMember(KEYWORD_SUBUNIT, m_SubUnit);
  writer.WriteMember(KEYWORD_LOCATION, m_Location);
  writer.WriteMember(KEYWORD_BASE, m_Base);
  writer.WriteMember(KEYWORD_TYPE, m_Kind);
  WriteCountryMember(writer, KEYWORD_OWNER, m_Owner);
  CCommand::WriteMembers(writer);
}

void CMoveNavalOrAirToPoolCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_UNIT: reader.ReadId(m_Unit); break;
  case KEYWORD_SUBUNIT: reader.ReadId(m_SubUnit); break;
  case KEYWORD_LOCATION: ReadProvinceMember(reader, m_Location, PROVINCE_ONLY); break;
  case KEYWORD_BASE: ReadProvinceMember(reader, m_Base, PROVINCE_OR_ZERO | PROVINCE_OR_MINUS_ONE); break;
  case KEYWORD_TYPE: reader.ReadInt(m_Kind); break;
  case KEYWORD_OWNER: ReadCountryMember(reader, m_Owner); break;
  default: CCommand::ReadMember(reader, key); break;
  }
}

// --- By air ---

CLoadOnPlaneCommand::CLoadOnPlaneCommand(const CUnit* land, const CUnit* air)
    : CUnitCommand(KEYWORD_LOAD_ON_PLANE, land), m_Air(air)
{
}

int32_t CLoadOnPlaneCommand::GetType() const { return KEYWORD_LOAD_ON_PLANE; }

std::unique_ptr<CCommand> CLoadOnPlaneCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CLoadOnPlaneCommand::IsValid() const
{
  const CUnit* land = ResolveSentUnit();
  const auto* air = dynamic_cast<const CAir*>(m_Air.Resolve());
  // The plane needs a sender test of its own, as ResolveSentUnit covers only the land unit.
  // CanLoadUnit comes last, when both are known to exist.
  return land != nullptr && air != nullptr && IsSentForUnits(*this, {air}) && air->CanLoadUnit(*land);
}

void CLoadOnPlaneCommand::Execute()
{
  if (!IsValid())
    return;
  CUnit* land = ResolveSentUnit();
  auto* air = dynamic_cast<CAir*>(m_Air.Resolve());
  // A unit that is no army or is already carried is not loaded, yet it still gets the order "none"
  // below.
  if (land->IsArmy() && !land->IsTransported())
  {
    air->LoadUnit(land);
    land->SetLocation(land->GetLocation());
    HandSelectionToCarrier(*land, *air);
  }
  land->SetOrder(CreateOrder(land, KEYWORD_NONE, nullptr));
}

void CLoadOnPlaneCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  m_Air.Write(writer, KEYWORD_AIR);
  CCommand::WriteMembers(writer);
}

void CLoadOnPlaneCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_AIR)
    m_Air.Read(reader);
  else
    CUnitCommand::ReadMember(reader, key);
}

CUnloadFromPlaneCommand::CUnloadFromPlaneCommand(const CUnit* unit) : CUnitCommand(KEYWORD_UNLOAD_FROM_PLANE, unit) {}

int32_t CUnloadFromPlaneCommand::GetType() const { return KEYWORD_UNLOAD_FROM_PLANE; }

std::unique_ptr<CCommand> CUnloadFromPlaneCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CUnloadFromPlaneCommand::IsValid() const
{
  const CUnit* unit = ResolveSentUnit();
  const CProvince* location = unit != nullptr ? unit->GetLocation() : nullptr;
  // IsAirTransported must come before the carrier is used. It guards the dereference here, and the
  // unchecked cast to CAir in Execute relies on it too. The carrier must also be at its base.
  return location != nullptr && location->GetTemplate() != nullptr && !location->GetTemplate()->IsLand() &&
         unit->IsAirTransported() && unit->GetTransportingUnit()->IsAtBase();
}

void CUnloadFromPlaneCommand::Execute()
{
  if (!IsValid())
    return;
  CUnit* unit = ResolveSentUnit();
  static_cast<CAir*>(unit->GetTransportingUnit())->UnloadUnit(unit, false);
  // On every machine, not only where it is selected: the province's unit order is game state.
  CProvince* location = unit->GetLocation();
  // The location was read after the unloading, so the unit is taken out and listed again in the
  // province where it now stands.
  location->RemoveUnit(unit, false);
  location->AddUnit(unit, false);
}
