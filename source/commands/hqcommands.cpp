/*
 * Carries out orders about headquarters and units: a command level, a new headquarters, an army's
 * AI provinces, a unit sent abroad with its subordinates, a theatre's provinces and the strategic
 * reserve. Orders about an existing unit hold a reference and resolve it at each use, taking null
 * as a refusal; the new headquarters and the theatre order work with ids looked up in the
 * registry. Execute repeats the validity test before it changes anything, so an order whose unit
 * or country is gone by then has no effect.
 */
#include "commands/hqcommands.h"

#include "ai/aiagent.h"
#include "ai/aistrategy.h"
#include "combat/combatmanager.h"
#include "config/defines.h"
#include "core/log.h"
#include "core/random.h"
#include "country/country.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/theatre.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
// The owner's switch that has a unit without a leader pick one.
constexpr int32_t AUTOMATION_ASSIGN_LEADERS = 3;

// The same type with the number one higher, so number 41 gives 42. A new headquarters uses the
// given id for the army and this one for its brigade.
CID FollowingId(const CID& id) { return CID(id.GetType(), id.GetNumber() + 1); }

// Refuses index 0, an index at or past the state's country count, and a tag without a country
// object; without a game state no tag passes.
bool IsTableCountry(const CCountryTag& tag)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && tag.GetIndex() > 0 && tag.GetIndex() < state->GetCountryCount() &&
         tag.GetCountry() != nullptr;
}

// A fifth, as the new headquarters' starting values are.
CFixedPoint Fifth(CFixedPoint value)
{
  // The product is formed in 64 bits because a raw value of 3,000,000 times 1000 no longer fits in
  // 32. The division drops the remainder: raw 1004 gives 200.
  return CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{value.GetRaw()} * 1000 / 5000));
}
} // namespace

// --- The command level ---

CSetCommandLevel::CSetCommandLevel(const CUnit* unit, int32_t level)
    : CUnitCommand(KEYWORD_SET_COMMAND_LEVEL, unit), m_Level(level)
{
}

int32_t CSetCommandLevel::GetType() const { return KEYWORD_SET_COMMAND_LEVEL; }

std::unique_ptr<CCommand> CSetCommandLevel::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CSetCommandLevel::IsValid() const
{
  const CUnit* unit = ResolveSentUnit();
  if (unit == nullptr)
    return false;
  // The level has to suit the unit's branch: an army may take any level from theatre to division,
  // while an air or naval unit accepts just its own kind.
  if (unit->IsArmy())
    return m_Level >= CUnit::KIND_THEATRE && m_Level <= CUnit::KIND_DIVISION;
  return unit->IsAir() ? m_Level == CUnit::KIND_AIR : m_Level == CUnit::KIND_NAVY;
}

void CSetCommandLevel::Execute()
{
  if (!IsValid())
    return;
  CUnit* unit = ResolveSentUnit();
  // The kind is set before the name is drawn, so the owner's naming sees the unit at its new
  // level.
  unit->SetUnitKind(static_cast<CUnit::EKind>(m_Level));
  if (CCountry* owner = unit->GetOwner().GetCountry())
    unit->SetName(owner->GetNameForUnit(*unit, unit->GetLocation()));
}

void CSetCommandLevel::WriteMembers(ScriptWriter& writer) const
{
  // The unit reference is written here, so the call below goes straight to CCommand's writer, past
  // CUnitCommand. Reading does go through CUnitCommand. The other unit orders with members of
  // their own follow the same pattern.
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  writer.WriteMember(KEYWORD_LEVEL, m_Level);
  CCommand::WriteMembers(writer);
}

void CSetCommandLevel::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_LEVEL)
    reader.ReadInt(m_Level);
  else
    CUnitCommand::ReadMember(reader, key);
}

// --- A new headquarters ---

CCreateNewHQCommand::CCreateNewHQCommand(const CCountryTag& owner, int32_t location, int32_t level, const CID& unit)
    : CCommand(KEYWORD_CREATE_NEW_HQ, false, 0, 0), m_Owner(owner), m_Level(level), m_Location(location), m_Unit(unit)
{
}

int32_t CCreateNewHQCommand::GetType() const { return KEYWORD_CREATE_NEW_HQ; }

std::unique_ptr<CCommand> CCreateNewHQCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CCreateNewHQCommand::IsValid() const
{
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  // Two ids must be free, the given one and the next: for 41, both 41 and 42 must be unregistered.
  // The owner, the type database and the brigade type are tested here because Execute dereferences
  // them without a test of its own.
  return IsTableCountry(m_Owner) && IsSentForCountry(*this, m_Owner) && IsProvinceMember(m_Location, PROVINCE_ONLY) &&
         m_Level >= CUnit::KIND_THEATRE && m_Level <= CUnit::KIND_DIVISION && !m_Unit.IsNull() &&
         IdRegistry::Find(m_Unit) == nullptr && IdRegistry::Find(FollowingId(m_Unit)) == nullptr &&
         types != nullptr && types->GetNamedSubUnit(NAMED_HQ_BRIGADE) != nullptr;
}

void CCreateNewHQCommand::Execute()
{
  if (!IsValid())
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CCountry& owner = *m_Owner.GetCountry();
  CProvince* province = state.GetProvince(m_Location);
  const CSubUnitDefinition& type = *GetSubUnitDataBase()->GetNamedSubUnit(NAMED_HQ_BRIGADE);

  // Both ids come from the command and are not drawn here, so each machine that runs it gives the
  // army and its brigade the same ids.
  auto* unit = new CArmy(m_Owner, static_cast<CUnit::EKind>(m_Level));
  unit->RegisterId(m_Unit);
  unit->SetOwner(m_Owner);
  unit->SetDisplay(state.GetInGameIdler());

  auto regiment = std::make_unique<CRegiment>();
  regiment->SetOwnerTag(m_Owner);
  regiment->RegisterId(FollowingId(m_Unit));
  regiment->SetDefinition(type);
  regiment->SetHomeProvince(province);
  // Experience is a fifth of the owner's starting-experience modifier, while the two strengths are
  // a fifth of the type's maximum: a maximum of 30 starts at 6.
  regiment->SetExperience(Fifth(owner.GetGlobalModifier().GetValueFlexible(MODIFIER_UNIT_START_EXPERIENCE)));
  regiment->SetManpowerStrength(Fifth(type.GetMaxManpowerStrength()));
  regiment->SetEquipmentStrength(Fifth(type.GetMaxEquipmentStrength()));
  regiment->UpdateDefinition(true);

  owner.AddUnit(unit);
  // The plain pointer is taken before the move, since regiment must not be used after it; the
  // brigade is named once it belongs to the army.
  CSubUnit* added = regiment.get();
  unit->AddSubUnit(std::move(regiment));
  added->SetName(owner.GetSubUnitName(&type, province));

  unit->SetLocation(province);
  unit->RebuildMapObject();
  unit->SetLocation(province);
  unit->UpdateCounterStyle();
  unit->SetName(m_Level == CUnit::KIND_THEATRE ? owner.GetNameForUnit(*unit, province) : owner.GetNameForUnit(*unit));
  if (!unit->HasLeader() && owner.GetAutomation(AUTOMATION_ASSIGN_LEADERS))
    unit->PickBestLeader();
  state.GetCombatManager().OnUnitEntersProvince(unit, province);
  // Entering the province may cost the unit its existence, so the id is looked up again. The old
  // pointer is merely compared until the registry confirms it; using it earlier could touch a
  // deleted object.
  if (IdRegistry::Find(m_Unit) != unit)
    return;
  NotifyUnitCreated(unit);
  if (m_Level == CUnit::KIND_THEATRE && province != nullptr)
  {
    // The province knows its theatre by id, and the cast gives null when nothing or something else
    // is registered there. A theatre of another country keeps the headquarters it has.
    auto* theatre = dynamic_cast<CTheatre*>(IdRegistry::Find(province->GetTheatreId()));
    if (theatre != nullptr && theatre->GetCountry() == m_Owner)
      theatre->SetUnitId(unit->GetId());
  }
}

void CCreateNewHQCommand::WriteMembers(ScriptWriter& writer) const
{
  WriteCountryMember(writer, KEYWORD_OWNER, m_Owner);
  writer.WriteMember(KEYWORD_LEVEL, m_Level);
  writer.WriteMember(KEYWORD_LOCATION, m_Location);
  writer.WriteMember(KEYWORD_UNIT, m_Unit);
  CCommand::WriteMembers(writer);
}

void CCreateNewHQCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_OWNER: ReadCountryMember(reader, m_Owner); break;
  case KEYWORD_LEVEL: reader.ReadInt(m_Level); break;
  // Reading is looser than IsValid: a location of 0 is taken in here, but the command is then
  // refused because IsValid wants a real province.
  case KEYWORD_LOCATION: ReadProvinceMember(reader, m_Location, PROVINCE_OR_ZERO); break;
  case KEYWORD_UNIT: reader.ReadId(m_Unit); break;
  default: CCommand::ReadMember(reader, key); break;
  }
}

// --- An army's AI parameters ---

CSetAIParamCommand::CSetAIParamCommand(const CUnit* unit, int32_t target, int32_t staging)
    : CUnitCommand(KEYWORD_SET_AI_PARAM_COMMAND, unit), m_Target(target), m_Staging(staging)
{
}

int32_t CSetAIParamCommand::GetType() const { return KEYWORD_SET_AI_PARAM_COMMAND; }

std::unique_ptr<CCommand> CSetAIParamCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CSetAIParamCommand::IsValid() const
{
  return ResolveSentUnit() != nullptr && IsProvinceMember(m_Target, PROVINCE_OR_ZERO) &&
         IsProvinceMember(m_Staging, PROVINCE_OR_ZERO);
}

void CSetAIParamCommand::Execute()
{
  if (!IsValid())
    return;
  // IsValid has just proved the unit non-null. A unit that is no army passes that test too, but
  // nothing is set on it.
  if (CArmy* army = ResolveSentUnit()->AsArmy())
  {
    army->SetTargetProvince(m_Target);
    army->SetStagingProvince(m_Staging);
  }
}

void CSetAIParamCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  writer.WriteMember(KEYWORD_TARGET, m_Target);
  writer.WriteMember(KEYWORD_STAGING_PROVINCE, m_Staging);
  CCommand::WriteMembers(writer);
}

void CSetAIParamCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TARGET: ReadProvinceMember(reader, m_Target, PROVINCE_OR_ZERO); break;
  case KEYWORD_STAGING_PROVINCE: ReadProvinceMember(reader, m_Staging, PROVINCE_OR_ZERO); break;
  default: CUnitCommand::ReadMember(reader, key); break;
  }
}

// --- Expeditionary forces ---

CSendExpeditionCommand::CSendExpeditionCommand(const CUnit* unit, const CCountryTag& target)
    : CUnitCommand(KEYWORD_SEND_EXPEDITION_COMMAND, unit), m_Target(target)
{
}

int32_t CSendExpeditionCommand::GetType() const { return KEYWORD_SEND_EXPEDITION_COMMAND; }

std::unique_ptr<CCommand> CSendExpeditionCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CSendExpeditionCommand::IsValid() const
{
  const CUnit* unit = ResolveSentUnit();
  // SendBranch dereferences the receiver's country without a test, so IsTableCountry must hold
  // here. Sending a unit to its present owner is refused.
  return unit != nullptr && IsTableCountry(m_Target) && !(m_Target == unit->GetOwner()) &&
         unit->GetOwner().GetCountry() != nullptr;
}

namespace
{
// The unit and, below it in the same shape, its children go to the receiver.
void SendBranch(CUnit& unit, const CCountryTag& receiver, CUnit* parent)
{
  // Each child detaches from this unit and is attached again during the recursion, so the loop at
  // the end runs over a list taken beforehand, not the live one.
  const CList<CUnit*> children = unit.GetChildren();
  unit.DetachFromParent(true);
  CCountry* holder = unit.GetOwner().GetCountry();
  CCountry* to = receiver.GetCountry();
  // A unit returning to the country that lent it loses its mark and leaves that country's list of
  // sent units. Otherwise the first lender is kept: when A sends a unit to B and B passes it on to
  // C, the lender remains A, and a later move from C to A takes this branch.
  if (unit.GetExpeditionaryOwner() == receiver)
  {
    unit.SetExpeditionaryOwner(CCountryTag());
    to->RemoveSentExpeditionaryUnit(&unit);
  }
  else
  {
    unit.SetExpeditionaryDate(GetDefines()->GetEndDate());
    if (!unit.IsExpeditionary() && holder != nullptr)
    {
      unit.SetExpeditionaryOwner(holder->GetCountryTag());
      holder->AddSentExpeditionaryUnit(&unit);
    }
  }
  // The old holder gives the unit up before the receiver takes it. holder was fetched at the top
  // because GetOwner names the receiver once SetOwner has run.
  if (holder != nullptr)
    holder->RemoveUnit(&unit);
  to->AddUnit(&unit);
  unit.SetOwner(receiver);
  // Execute passes null for the topmost unit, which therefore ends without a parent; each child is
  // placed under a parent that has already changed hands.
  if (parent != nullptr)
    unit.SetParent(parent);
  for (CUnit* child : children)
    SendBranch(*child, receiver, &unit);
}
} // namespace

void CSendExpeditionCommand::Execute()
{
  if (IsValid())
    SendBranch(*ResolveSentUnit(), m_Target, nullptr);
}

void CSendExpeditionCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  WriteCountryMember(writer, KEYWORD_TARGET, m_Target);
  CCommand::WriteMembers(writer);
}

void CSendExpeditionCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_TARGET)
    ReadCountryMember(reader, m_Target);
  else
    CUnitCommand::ReadMember(reader, key);
}

// --- A theatre's provinces ---

CUpdateTheatreCommand::CUpdateTheatreCommand(const CID& theatre, const std::vector<int32_t>& area)
    : CCommand(KEYWORD_UPDATE_THEATRE_COMMAND, false, 0, 0), m_Theatre(theatre), m_Area(area)
{
}

int32_t CUpdateTheatreCommand::GetType() const { return KEYWORD_UPDATE_THEATRE_COMMAND; }

std::unique_ptr<CCommand> CUpdateTheatreCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

namespace
{
// Null for a null id, for one that is not registered, and for an object that is not a theatre.
CTheatre* FindTheatre(const CID& id) { return id.IsNull() ? nullptr : dynamic_cast<CTheatre*>(IdRegistry::Find(id)); }
} // namespace

bool CUpdateTheatreCommand::IsValid() const
{
  if (m_Area.empty())
    return false;
  const CTheatre* theatre = FindTheatre(m_Theatre);
  // The sender is checked against the theatre's country when the theatre is found. An unknown
  // theatre passes here, but Execute then returns without moving a province.
  return theatre == nullptr || IsSentForCountry(*this, theatre->GetCountry());
}

void CUpdateTheatreCommand::Execute()
{
  CTheatre* theatre = FindTheatre(m_Theatre);
  if (!IsValid() || theatre == nullptr)
    return;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (const int32_t id : m_Area)
  {
    // Ids are tested one at a time, so an unusable one is skipped and the others still move.
    CProvince* province = IsProvinceMember(id, PROVINCE_ONLY) ? state.GetProvince(id) : nullptr;
    if (province == nullptr)
      continue;
    // A province leaves its present theatre before it joins the new one, so that two theatres do
    // not both hold it. One already in this theatre, or listed twice, is simply removed and added
    // again.
    if (CTheatre* current = FindTheatre(province->GetTheatreId()))
      current->RemoveProvince(province);
    theatre->AddProvince(province);
  }
  // Done once after the loop, so the AI strategy sees the finished division of provinces and not a
  // half-moved one.
  if (CCountry* owner = theatre->GetCountry().GetCountry())
    owner->GetAIStrategy().UpdateTheatres(false);
}

void CUpdateTheatreCommand::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_THEATRE, m_Theatre);
  if (!m_Area.empty())
    WriteIntegerList(writer, KEYWORD_AREA, m_Area);
  CCommand::WriteMembers(writer);
}

void CUpdateTheatreCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_THEATRE: reader.ReadId(m_Theatre); break;
  case KEYWORD_AREA:
  {
    // The filtered numbers replace the former area, so a second block in the same command wins
    // over the first. Numbers that are no province are dropped here without a malformed report:
    // with 5 and 9 as provinces, 5, -1, 9 leaves 5, 9.
    std::vector<int32_t> read;
    ReadIntegerList(reader, read);
    m_Area.clear();
    std::copy_if(read.begin(), read.end(), std::back_inserter(m_Area),
                 [](int32_t id) { return IsProvinceMember(id, PROVINCE_ONLY); });
    break;
  }
  default: CCommand::ReadMember(reader, key); break;
  }
}

// --- The strategic reserve ---

CStrategicReserveCommand::CStrategicReserveCommand(const CUnit* unit) : CUnitCommand(KEYWORD_STRATEGIC_RESERVE, unit)
{
}

int32_t CStrategicReserveCommand::GetType() const { return KEYWORD_STRATEGIC_RESERVE; }

std::unique_ptr<CCommand> CStrategicReserveCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CStrategicReserveCommand::IsValid() const { return ResolveSentUnit() != nullptr; }

void CStrategicReserveCommand::Execute()
{
  CUnit* unit = ResolveSentUnit();
  if (unit == nullptr)
    return;
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG_AT("unitcommands", __LINE__, LOG_VAK_DEBUG)
        << "CStrategicReserveCommand::Execute " << unit->GetName() << " owned by " << unit->GetOwner().GetTag()
        << std::endl;
  // The random mode flag is remembered, switched on for the change and restored at the end. The
  // early return stands before this point; a return added further down would have to restore the
  // flag as well.
  const bool mode = GetRandomModeFlag();
  SetRandomModeFlag(true);
  // A toggle, not a setting: running the command a second time takes the unit out of the reserve
  // again. Leaving does not give back the organisation lost on entry.
  unit->SetStrategicReserve(!unit->IsInStrategicReserve());
  if (unit->IsInStrategicReserve())
  {
    // Units other than air use the naval limit. It is a cap, not a new value: with a limit of 10,
    // an organisation of 25 falls to 10 and one of 7 stays.
    const CFixedPoint limit =
        GetDefine(unit->IsAir() ? DEFINE_MILITARY_MOTHBALL_AIR_ORG : DEFINE_MILITARY_MOTHBALL_NAVY_ORG);
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
      if (subUnit->GetOrganisation() > limit)
        subUnit->SetOrganisation(limit);
  }
  SetRandomModeFlag(mode);
}
