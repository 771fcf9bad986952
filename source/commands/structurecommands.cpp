/*
 * Changes how units are built up and ranked: it merges them, moves sub-units between them,
 * attaches and detaches them, and sets new headquarters above them. The commands carry references
 * or ids, which are resolved when a command is checked and again when it is executed, so no
 * pointer is kept between the two. Units without a leader may then pick one if their owner has
 * that switch on. Browser updates and messages are raised just where the unit's country is the
 * local player's, while the change to the units is made regardless.
 */
#include "commands/structurecommands.h"

#include "ai/aiagent.h"
#include "ai/aistrategy.h"
#include "combat/combatmanager.h"
#include "commands/unitmessages.h"
#include "country/country.h"
#include "map/theatre.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <algorithm>

namespace
{
// The owner's switch that has a unit without a leader pick one.
constexpr int32_t AUTOMATION_ASSIGN_LEADERS = 3;

bool AssignsLeaders(const CUnit& unit)
{
  const CCountry* owner = unit.GetOwner().GetCountry();
  return owner != nullptr && owner->GetAutomation(AUTOMATION_ASSIGN_LEADERS);
}

// The new headquarters takes the first of two reserved ids and its regiment this second one: with
// 41 reserved for the unit, the regiment gets 42 of the same type.
CID FollowingId(const CID& id) { return CID(id.GetType(), id.GetNumber() + 1); }

// The owner's merge rules.
bool MayMerge(const CCountry& owner, const std::vector<CUnit*>& units)
{
  CList<CUnit*> list;
  for (CUnit* unit : units)
    list.Append(unit);
  return owner.CanMergeUnits(list);
}

bool OneOwner(const std::vector<CUnit*>& units)
{
  // An empty list counts as having one owner, and front() is then never called; callers must
  // refuse empty lists themselves.
  return std::all_of(units.begin(), units.end(),
                     [&units](const CUnit* unit) { return unit->GetOwner() == units.front()->GetOwner(); });
}

// Sets the random-mode flag for its life and puts the old value back on every way out.
class CRandomModeScope
{
public:
  // The old value is saved rather than assumed to be false, so a scope opened inside another
  // leaves the flag on for the outer one.
  CRandomModeScope() : m_Saved(GetRandomModeFlag()) { SetRandomModeFlag(true); }
  ~CRandomModeScope() { SetRandomModeFlag(m_Saved); }
  // A copy would put the saved value back a second time, at the end of its own life.
  CRandomModeScope(const CRandomModeScope&) = delete;
  CRandomModeScope& operator=(const CRandomModeScope&) = delete;

private:
  bool m_Saved;
};
} // namespace

// --- Lists of units ---

CUnitListCommand::CUnitListCommand(int32_t type, const std::vector<const CUnit*>& units) : CCommand(type, false, 0, 0)
{
  for (const CUnit* unit : units)
    m_Units.emplace_back(unit);
}

void CUnitListCommand::WriteMembers(ScriptWriter& writer) const
{
  for (const TObjectRef<CUnit>& unit : m_Units)
    unit.Write(writer, KEYWORD_UNIT);
  CCommand::WriteMembers(writer);
}

void CUnitListCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_UNIT)
  {
    CCommand::ReadMember(reader, key);
    return;
  }
  TObjectRef<CUnit> unit;
  unit.Read(reader);
  // The key comes once for each unit and each is appended, so the sender's order survives. Merging
  // depends on it, as the first unit is the one that stays.
  m_Units.push_back(unit);
}

// All or nothing: a single unit that is gone, or that the sender may not command, empties the
// whole result. An empty result therefore means either a failure or an empty command, and callers
// have to tell the two apart.
std::vector<CUnit*> CUnitListCommand::ResolveSentUnits() const
{
  std::vector<CUnit*> units;
  for (const TObjectRef<CUnit>& ref : m_Units)
  {
    CUnit* unit = ref.Resolve();
    if (unit == nullptr || !IsSentForUnits(*this, {unit}))
      return {};
    units.push_back(unit);
  }
  return units;
}

// --- Merging ---

CMergeCommand::CMergeCommand(const std::vector<const CUnit*>& units) : CUnitListCommand(KEYWORD_MERGE_UNITS, units) {}

int32_t CMergeCommand::GetType() const { return KEYWORD_MERGE_UNITS; }

std::unique_ptr<CCommand> CMergeCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CMergeCommand::IsValid() const
{
  const std::vector<CUnit*> units = ResolveSentUnits();
  // The empty test must stay in front, since OneOwner accepts an empty list and back() below needs
  // an element.
  if (units.empty() || units.size() != GetUnitRefs().size() || !OneOwner(units))
    return false;
  const CCountry* owner = units.back()->GetOwner().GetCountry();
  return owner != nullptr && MayMerge(*owner, units);
}

void CMergeCommand::Execute()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  CUnit* survivor = nullptr;
  // The first unit that resolves survives and takes in the others in turn: from A, B, C, unit A
  // merges with B, B is deleted, then the same happens with C.
  for (const TObjectRef<CUnit>& ref : GetUnitRefs())
  {
    CUnit* unit = ref.Resolve();
    // A list that names the survivor twice would otherwise merge it with itself and then delete
    // it.
    if (unit == nullptr || unit == survivor)
      continue;
    if (survivor == nullptr)
    {
      survivor = unit;
      continue;
    }
    // The merge needs the other unit intact, so its deletion comes after.
    survivor->MergeWith(*unit);
    if (state != nullptr)
      state->DeleteUnit(unit, false, 0);
  }
  // The leader is picked once, after the last merge, so the choice is made for the finished unit.
  if (survivor != nullptr && !survivor->HasLeader() && AssignsLeaders(*survivor))
    survivor->PickBestLeader();
}

CReinforceCommand::CReinforceCommand(const std::vector<const CUnit*>& units)
    : CUnitListCommand(KEYWORD_REINFORCE, units)
{
}

int32_t CReinforceCommand::GetType() const { return KEYWORD_REINFORCE; }

std::unique_ptr<CCommand> CReinforceCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CReinforceCommand::IsValid() const
{
  // The test for an empty list is needed because 0 resolved units out of 0 would pass the
  // comparison of sizes.
  return !GetUnitRefs().empty() && ResolveSentUnits().size() == GetUnitRefs().size();
}

// --- Transferring a sub-unit ---

CTransferSubUnitCommand::CTransferSubUnitCommand(const CID& target, const CSubUnit* subUnit, bool clientOnly)
    : CCommand(KEYWORD_TRANSFER_SUBUNIT, false, 0, 0), m_Target(target), m_SubUnit(subUnit), m_ClientOnly(clientOnly)
{
}

int32_t CTransferSubUnitCommand::GetType() const { return KEYWORD_TRANSFER_SUBUNIT; }

std::unique_ptr<CCommand> CTransferSubUnitCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CTransferSubUnitCommand::IsValid() const
{
  // A command marked client-only is refused outright, and as Execute asks IsValid first, it
  // changes nothing there either.
  if (m_ClientOnly)
    return false;
  const CSubUnit* subUnit = m_SubUnit.Resolve();
  // The cast turns an id that belongs to some other kind of object into null, which the next test
  // refuses.
  const auto* target = m_Target.IsNull() ? nullptr : dynamic_cast<const CUnit*>(IdRegistry::Find(m_Target));
  if (subUnit == nullptr || target == nullptr || !IsSentForUnits(*this, {target}))
    return false;
  // A sub-unit inside a unit belongs to that unit's owner; its own tag counts only when no unit
  // holds it.
  const CCountryTag& owner = subUnit->GetUnit() != nullptr ? subUnit->GetUnit()->GetOwner() : subUnit->GetOwnerTag();
  return owner == target->GetOwner();
}

void CTransferSubUnitCommand::Execute()
{
  // The uses of target and subUnit below have no null tests of their own and rest on this check.
  if (!IsValid())
    return;
  auto* target = dynamic_cast<CUnit*>(IdRegistry::Find(m_Target));
  CSubUnit* subUnit = m_SubUnit.Resolve();
  CCountry* owner = target->GetOwner().GetCountry();
  CUnit* source = subUnit->GetUnit();
  {
    // The flag stays on until the end of this block, early return included; the location and
    // combat steps after the block run with the old value.
    const CRandomModeScope randomMode;
    // Only a sub-unit of a unit can change hands: nothing else holds it.
    if (owner == nullptr || source == nullptr || source == target || !owner->CanTransferSubUnit(subUnit, target, true))
      return;
    target->RebuildMapObject();
    // The sub-unit passes straight from one unit to the other, so it always has a holder. The
    // subUnit pointer is still used further down for the message and the carrier.
    target->AddSubUnit(source->RemoveSubUnit(subUnit));
    // An army gets a leader only from its second sub-unit on, other units from their first. An
    // army that has just received its only sub-unit stays without one.
    if ((!target->IsArmy() || target->GetSubUnits().size() > 1) && !target->HasLeader() && AssignsLeaders(*target))
      target->PickBestLeader();
    // The counterpart of the rule above: an army of two that gives one away loses its leader,
    // while a fleet of two keeps its own until the last ship goes.
    if (source->GetSubUnits().empty() || (source->IsArmy() && source->GetSubUnits().size() == 1))
      source->SetLeader(GetNullLeader());
    // A name of fewer than two characters counts as none. The naming waits until the sub-unit is
    // in, because the name depends on the first sub-unit's definition, and comes before the
    // message that quotes it.
    if (target->GetName().GetLength() < 2)
      target->SetName(owner->GetUnitName(target->GetFirstSubUnitDefinition(), target->GetUnitKind()));
    if (IsLocalPlayersCountry(target->GetOwner()))
    {
      QueueBrowserUpdate(source);
      QueueBrowserUpdate(target);
      RaiseUnitMessage("TRANSFEREDSUBUNIT", *owner,
                       {{"SUB", subUnit->GetName()}, {"OLD", source->GetName()}, {"NEW", target->GetName()}},
                       target->GetLocation());
    }
    // A carrier takes its air groups along.
    if (auto* ship = dynamic_cast<CShip*>(subUnit); ship != nullptr && ship->GetDefinition().IsCarrier())
    {
      // The loop runs over a copy of the list, so detaching a unit cannot disturb it even if that
      // changes the base's own list.
      const CList<CUnit*> based = ship->GetCarrierBase().GetUnits();
      for (CUnit* air : based)
        if (air->IsAir())
        {
          air->DetachFromParent(true);
          air->SetParent(target);
        }
    }
  }
  // Each unit is set to the province it already stands in, now that its sub-units have changed.
  source->SetLocation(source->GetLocation());
  target->SetLocation(target->GetLocation());
  // A count of one means the target was empty before this transfer, so the combat manager is told
  // of it as if it had just entered the province.
  if (target->GetSubUnits().size() == 1)
    if (CCurrentGameState* state = CCurrentGameState::GetExisting())
      state->GetCombatManager().OnUnitEntersProvince(target, target->GetLocation());
  target->UpdateCounterStyle();
}

void CTransferSubUnitCommand::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_UNIT, m_Target);
  m_SubUnit.Write(writer, KEYWORD_SUB_UNIT);
  if (m_ClientOnly)
    writer.WriteMember(KEYWORD_CLIENT_ONLY, true);
  CCommand::WriteMembers(writer);
}

void CTransferSubUnitCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_UNIT: reader.ReadId(m_Target); break;
  case KEYWORD_SUB_UNIT: m_SubUnit.Read(reader); break;
  case KEYWORD_CLIENT_ONLY: reader.ReadBool(m_ClientOnly); break;
  default: CCommand::ReadMember(reader, key); break;
  }
}

// --- Attaching and detaching ---

CAttachUnitCommand::CAttachUnitCommand(const CUnit* unit, const CUnit* parent)
    : CUnitCommand(KEYWORD_ATTACH_UNIT, unit), m_Parent(parent)
{
}

int32_t CAttachUnitCommand::GetType() const { return KEYWORD_ATTACH_UNIT; }

std::unique_ptr<CCommand> CAttachUnitCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CAttachUnitCommand::IsValid() const
{
  const CUnit* child = ResolveSentUnit();
  const CUnit* parent = m_Parent.Resolve();
  // Lower kinds stand higher: a unit of kind 3 can go under kind 2 or 1, but not under 3 or 4. As
  // equal kinds are refused, a unit can never become its own parent.
  return child != nullptr && parent != nullptr && IsSentForUnits(*this, {parent}) &&
         parent->GetUnitKind() < child->GetUnitKind();
}

void CAttachUnitCommand::Execute()
{
  if (!IsValid())
    return;
  CUnit* child = ResolveSentUnit();
  CUnit* parent = m_Parent.Resolve();
  child->SetParent(parent);
  CCountry* owner = child->GetOwner().GetCountry();
  if (owner == nullptr || !IsLocalPlayersCountry(child->GetOwner()))
    return;
  QueueBrowserPlacement(child);
  // A unit without a name is attached without a message, as the text would have nothing to call
  // it.
  if (!child->GetName().IsEmpty())
    RaiseUnitMessage("ATTACHEDUNIT", *owner, {{"UNIT", child->GetName()}, {"PARENT", parent->GetName()}},
                     child->GetLocation());
}

void CAttachUnitCommand::WriteMembers(ScriptWriter& writer) const
{
  // The unit is written here directly, but read back by CUnitCommand through the fallback in
  // ReadMember, so both must keep to the same key.
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  m_Parent.Write(writer, KEYWORD_PARENT);
  CCommand::WriteMembers(writer);
}

void CAttachUnitCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_PARENT)
    m_Parent.Read(reader);
  else
    CUnitCommand::ReadMember(reader, key);
}

CDetachUnitCommand::CDetachUnitCommand(const CUnit* unit) : CUnitCommand(KEYWORD_DETACH_UNIT, unit) {}

int32_t CDetachUnitCommand::GetType() const { return KEYWORD_DETACH_UNIT; }

std::unique_ptr<CCommand> CDetachUnitCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CDetachUnitCommand::IsValid() const { return ResolveSentUnit() != nullptr; }

void CDetachUnitCommand::Execute()
{
  // Resolving the unit again repeats the whole of IsValid, so a unit lost since the check ends the
  // command here.
  CUnit* unit = ResolveSentUnit();
  if (unit == nullptr)
    return;
  unit->DetachFromParent(true);
  CCountry* owner = unit->GetOwner().GetCountry();
  if (owner == nullptr || !IsLocalPlayersCountry(unit->GetOwner()))
    return;
  QueueBrowserPlacement(unit);
  RaiseUnitMessage("DETACHEDUNIT", *owner, {{"UNIT", unit->GetName()}}, unit->GetLocation());
}

// --- A new headquarters above a unit ---

CCreateHigherCommand::CCreateHigherCommand(const CUnit* unit)
    : CUnitCommand(KEYWORD_CREATE_HIGHER, unit), m_NewUnit(IdRegistry::ReserveIds(2))
{
}

// Draws no ids, unlike the constructor above: a command that is read brings the ids its creator
// reserved.
CCreateHigherCommand::CCreateHigherCommand() : CUnitCommand(KEYWORD_CREATE_HIGHER, nullptr) {}

int32_t CCreateHigherCommand::GetType() const { return KEYWORD_CREATE_HIGHER; }

std::unique_ptr<CCommand> CCreateHigherCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

namespace
{
const CSubUnitDefinition* HeadquartersType()
{
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  // Null while no sub-unit database is loaded, in which case IsValid refuses the command.
  return types != nullptr ? types->GetNamedSubUnit(NAMED_HQ_BRIGADE) : nullptr;
}

// One level above the child; a fleet's headquarters is a theatre.
CUnit::EKind HigherKind(const CUnit& child)
{
  return child.IsNavy() ? CUnit::KIND_THEATRE : static_cast<CUnit::EKind>(child.GetUnitKind() - 1);
}
} // namespace

bool CCreateHigherCommand::IsValid() const
{
  const CUnit* unit = ResolveSentUnit();
  const CSubUnitDefinition* type = HeadquartersType();
  const CCountry* owner = unit != nullptr ? unit->GetOwner().GetCountry() : nullptr;
  // Theatres are refused because no kind stands above them, which also keeps HigherKind from
  // stepping past the top.
  if (owner == nullptr || type == nullptr || unit->IsAir() || unit->GetUnitKind() == CUnit::KIND_THEATRE)
    return false;
  // The ids are the creator's: a null one would be drawn here, a taken one would be another object's.
  if (m_NewUnit.IsNull() || IdRegistry::Find(m_NewUnit) != nullptr ||
      IdRegistry::Find(FollowingId(m_NewUnit)) != nullptr)
    return false;
  return owner->GetManpower() >= type->GetBuildCostManpower();
}

void CCreateHigherCommand::Execute()
{
  // Everything below relies on this check: the owner, the headquarters type and both ids are used
  // without further tests.
  if (!IsValid())
    return;
  CUnit* child = ResolveSentUnit();
  CCountry& owner = *child->GetOwner().GetCountry();
  const CSubUnitDefinition& type = *HeadquartersType();
  CProvince* province = child->GetLocation();

  std::unique_ptr<CUnit> made = CreateUnit(HigherKind(*child), child->GetOwner());
  // The id comes with the command, so each machine gives the new unit the same one and later
  // commands can name it.
  made->RegisterId(m_NewUnit);
  made->SetOwner(child->GetOwner());
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    made->SetDisplay(state->GetInGameIdler());

  auto regiment = std::make_unique<CRegiment>();
  regiment->SetOwnerTag(child->GetOwner());
  regiment->RegisterId(FollowingId(m_NewUnit));
  regiment->SetDefinition(type);
  regiment->SetHomeProvince(province);
  regiment->SetManpowerStrength(type.GetMaxManpowerStrength());
  regiment->SetEquipmentStrength(type.GetMaxEquipmentStrength());

  // The payment is a twentieth of the raw cost: 40000 * 1000 / 20000 = 2000. The sum is done in 64
  // bits because a raw cost above 2147483 times 1000 no longer fits in 32.
  const int64_t paid = int64_t{owner.GetBuildCostMP(&type, false).GetRaw()} * 1000 / 20000;
  // With 1500 left and 2000 to pay, the difference of -500 becomes 0, so manpower never goes
  // negative.
  const int64_t left = std::max<int64_t>(int64_t{owner.GetManpower().GetRaw()} - paid, 0);
  owner.SetManpower(CFixedPoint::FromRaw(static_cast<int32_t>(left)));

  regiment->SetName(owner.GetSubUnitName(&type, province));
  regiment->SetOrganisation(CFixedPoint());
  regiment->UpdateDefinition(false);
  // Set to zero once more so that the regiment starts without organisation whatever the update of
  // its definition did to it.
  regiment->SetOrganisation(CFixedPoint());

  // From here on the country's list holds the unit as a plain pointer; until this point an early
  // exit would have destroyed it with made.
  CUnit* unit = made.release();
  owner.AddUnit(unit);
  unit->RebuildMapObject();
  unit->AddSubUnit(std::move(regiment));

  // The old parent has to be read before the child is detached, which ends that link.
  CUnit* candidate = child->GetParent();
  // A parent just one level up has the same kind as the new headquarters and cannot hold it, so
  // its own parent is tried. For a child of kind 4 under kind 3 under kind 1, the new unit of kind
  // 3 goes under kind 1. If the child's parent is of kind 2, the new unit simply fits in between.
  if (candidate != nullptr && candidate->GetUnitKind() == child->GetUnitKind() - 1)
    candidate = candidate->GetParent();
  child->DetachFromParent(true);
  // The same rank rule that CAttachUnitCommand checks; without a fitting candidate the new unit
  // stays at the top.
  if (candidate != nullptr && candidate->GetUnitKind() < unit->GetUnitKind())
    unit->SetParent(candidate);
  child->SetParent(unit);

  unit->SetLocation(province);
  unit->UpdateCounterStyle();

  // Naming waits until the unit has its regiment, parent and location, as the owner names it from
  // the unit itself. A theatre's name takes the province into account too.
  if (unit->GetUnitKind() != CUnit::KIND_THEATRE)
    unit->SetName(owner.GetNameForUnit(*unit));
  else
  {
    unit->SetName(owner.GetNameForUnit(*unit, province));
    auto theatre = std::make_unique<CTheatre>(owner.GetCountryTag());
    // The theatre record draws an id of its own here, outside the two that the command carries,
    // and is tied to the unit by the unit's id.
    theatre->RegisterId(NewTheatreId());
    theatre->SetUnitId(unit->GetId());
    CTheatre* added = theatre.release();
    owner.GetAIStrategy().GetTheatres().Append(added);
    // The provinces are rebuilt only once the theatre stands in the owner's list.
    added->RebuildProvinces();
  }
  if (AssignsLeaders(*unit))
    unit->PickBestLeader();
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->GetCombatManager().OnUnitEntersProvince(unit, province);
  // The unit is announced only while its id still leads to it after the steps above.
  if (IdRegistry::Find(m_NewUnit) == unit)
    NotifyUnitCreated(unit);
  if (IsLocalPlayersCountry(unit->GetOwner()))
  {
    QueueBrowserPlacement(unit);
    // The child is placed again too, because it now hangs below the new unit.
    QueueBrowserPlacement(child);
  }
}

void CCreateHigherCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  // The key says parent because the new unit becomes the child's parent; what travels is the
  // reserved id, not a reference to an existing unit.
  writer.WriteMember(KEYWORD_PARENT, m_NewUnit);
  CCommand::WriteMembers(writer);
}

void CCreateHigherCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_PARENT)
  {
    reader.ReadId(m_NewUnit);
    // The 2 must match the number the constructor reserves: the unit's id and the one after it for
    // the regiment.
    NumberPastReservation(m_NewUnit, 2);
  }
  else
    CUnitCommand::ReadMember(reader, key);
}
