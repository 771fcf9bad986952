/*
 * Carries out the orders that disband, upgrade, mark or rename one unit or sub-unit. Each Execute
 * tests IsValid itself and does nothing when that fails; once it passes, the target is resolved
 * again and used without a null check. Sub-units that go for good, disbanded or replaced by an
 * upgrade, leave their unit through RemoveSubUnit and end in DeleteSubUnit. Whatever an order
 * still needs from something it deletes is read beforehand.
 */
#include "commands/disbandcommands.h"

#include "ai/aistrategy.h"
#include "audio/sound.h"
#include "commands/unitmessages.h"
#include "config/defines.h"
#include "country/country.h"
#include "country/countryvalues.h"
#include "economy/construction.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "script/wholestring.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <algorithm>

namespace
{
// The owner of its unit comes first; its own tag counts only when it has no unit. The result is a
// reference, so a caller that goes on to delete the sub-unit copies it, as the upgrade does.
const CCountryTag& OwnerOf(const CSubUnit& subUnit)
{
  return subUnit.GetUnit() != nullptr ? subUnit.GetUnit()->GetOwner() : subUnit.GetOwnerTag();
}

// Ends a sub-unit that left its unit. A carrier's air groups first find a base of their own: they leave the
// carrier, their order gives way to none, they take their owner's nearest air base and are placed again where
// they stand, so that none keeps the base of a ship that is gone.
void DeleteSubUnit(std::unique_ptr<CSubUnit> subUnit)
{
  // The parameter owns the sub-unit: anything but a ship is simply destroyed when this returns
  // early, and a ship is destroyed only after the loop has moved its air units off.
  const auto* ship = dynamic_cast<const CShip*>(subUnit.get());
  if (ship == nullptr)
    return;
  CUnitBase& carrier = ship->GetCarrierBase();
  // A copy, since clearing a unit's base may change the carrier's own list while the loop runs.
  const CList<CUnit*> based = carrier.GetUnits();
  for (CUnit* air : based)
    if (air->GetBase() == &carrier)
    {
      air->SetBase(nullptr);
      air->SetOrder(nullptr);
      air->FindBase();
      air->SetLocation(air->GetLocation());
    }
}
} // namespace

// --- The sub-unit ---

CSubUnitCommand::CSubUnitCommand(int32_t type, const CSubUnit* subUnit) : CCommand(type, false, 0, 0), m_SubUnit(subUnit)
{
}

void CSubUnitCommand::WriteMembers(ScriptWriter& writer) const
{
  m_SubUnit.Write(writer, KEYWORD_SUB_UNIT);
  CCommand::WriteMembers(writer);
}

void CSubUnitCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_SUB_UNIT)
    m_SubUnit.Read(reader);
  else
    CCommand::ReadMember(reader, key);
}

// Looks the reference up afresh on each call. Null means either that nothing was found or that the
// sender does not speak for the owner, so callers need one test for both.
CSubUnit* CSubUnitCommand::ResolveSentSubUnit() const
{
  CSubUnit* subUnit = m_SubUnit.Resolve();
  return subUnit != nullptr && IsSentForCountry(*this, OwnerOf(*subUnit)) ? subUnit : nullptr;
}

// --- Disbanding ---

CDisbandCommand::CDisbandCommand(const CUnit* unit) : CUnitCommand(KEYWORD_DISBAND_UNIT, unit) {}

int32_t CDisbandCommand::GetType() const { return KEYWORD_DISBAND_UNIT; }

std::unique_ptr<CCommand> CDisbandCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CDisbandCommand::IsValid() const
{
  const CUnit* unit = ResolveSentUnit();
  return unit != nullptr && !unit->IsInCombat();
}

void CDisbandCommand::Execute()
{
  if (!IsValid())
    return;
  CUnit* unit = ResolveSentUnit();
  CCountry* owner = unit->GetOwner().GetCountry();
  CProvince* province = unit->GetLocation();
  if (owner != nullptr && IsLocalPlayersCountry(unit->GetOwner()) && !unit->GetSubUnits().empty())
  {
    RaiseUnitMessage("DISBAND", *owner, {{"UNIT", unit->GetName()}}, province);
    const CString click("click");
    // The click starts only when it is not already playing, so several disbandings at once do not
    // pile it up.
    if (CSound* device = GetSoundDevice(); device != nullptr && !device->IsPlayingByName(click))
      device->PlayDefaultByName(click);
  }
  // At sea the leader goes down with the unit.
  const bool atSea = province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand();
  // A unit with no province, or whose province has no template, counts as not at sea, so its
  // leader is freed too.
  if (!atSea && unit->HasLeader())
    unit->SetLeader(GetNullLeader());
  const CSubUnitDefinition& aggregate = unit->GetAggregateType();
  const int64_t most = aggregate.GetMaxManpowerStrength().GetRaw();
  if (owner != nullptr && most != 0)
  {
    // The ratio is in thousandths, cut toward zero. A strength of 0.600 against 1.000 gives 600 *
    // 1000 / 1000 = 600, so a manpower cost of 3.000 returns 3000 * 600 / 1000 = 1800, that is
    // 1.800. The 64-bit operands keep the products from overflowing.
    const int64_t ratio = int64_t{unit->GetManpowerStrength().GetRaw()} * 1000 / most;
    const int64_t refund = int64_t{aggregate.GetBuildCostManpower().GetRaw()} * ratio / 1000;
    const int64_t manpower = std::clamp<int64_t>(int64_t{owner->GetManpower().GetRaw()} + refund, 0, INT32_MAX);
    owner->SetManpower(CFixedPoint::FromRaw(static_cast<int32_t>(manpower)));
  }
  if (owner != nullptr && unit->GetUnitKind() == CUnit::KIND_THEATRE)
    if (CTheatre* theatre = unit->GetOwnerTheatre(); theatre != nullptr && theatre->GetAllProvinces().IsEmpty())
    {
      // Off the AI's list before it is deleted, so that the list keeps no pointer to it. The unit
      // must still exist here, because the theatre is found through it.
      owner->GetAIStrategy().GetTheatres().Remove(theatre);
      delete theatre;
    }
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    state->DeleteUnit(unit, true, 0);
}

CDisbandRegimentCommand::CDisbandRegimentCommand(const CSubUnit* subUnit)
    : CSubUnitCommand(KEYWORD_DISBAND_REGIMENT, subUnit)
{
}

int32_t CDisbandRegimentCommand::GetType() const { return KEYWORD_DISBAND_REGIMENT; }

std::unique_ptr<CCommand> CDisbandRegimentCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

// The unit is required because Execute calls RemoveSubUnit on it.
bool CDisbandRegimentCommand::IsValid() const
{
  const CSubUnit* subUnit = ResolveSentSubUnit();
  return subUnit != nullptr && subUnit->GetUnit() != nullptr && !subUnit->GetUnit()->IsInCombat();
}

void CDisbandRegimentCommand::Execute()
{
  if (!IsValid())
    return;
  CSubUnit* subUnit = ResolveSentSubUnit();
  DeleteSubUnit(subUnit->GetUnit()->RemoveSubUnit(subUnit));
}

// --- Upgrades ---

bool CanUpgradeSubUnit(const CSubUnit& subUnit)
{
  const CUnit* unit = subUnit.GetUnit();
  if (unit == nullptr || unit->IsInCombat() || unit->GetExpeditionaryOwner().IsValid() || unit->IsRetreating())
    return false;
  const CProvince* province = unit->GetLocation();
  if (province == nullptr)
    return false;
  if (unit->IsNavy() && province->GetNavalBaseLevel() <= CFixedPoint())
    return false;
  if (unit->IsAir() && province->GetAirBaseLevel() <= CFixedPoint())
    return false;
  const CCountry* owner = unit->GetOwner().GetCountry();
  // The null test also keeps a province that has no owner area from matching a missing capital
  // area.
  const COwnerArea* capitalArea = owner != nullptr ? owner->GetCapitalArea() : nullptr;
  return capitalArea != nullptr && province->GetOwnerArea() == capitalArea;
}

CUpgradeRegimentCommand::CUpgradeRegimentCommand(const CSubUnit* subUnit, int32_t target)
    : CSubUnitCommand(KEYWORD_UPGRADE_REGIMENT, subUnit), m_Target(target)
{
}

int32_t CUpgradeRegimentCommand::GetType() const { return KEYWORD_UPGRADE_REGIMENT; }

std::unique_ptr<CCommand> CUpgradeRegimentCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

namespace
{
// The index comes with the command, so it is checked first; a bad one, such as -1 or the type
// count itself, gives null and makes the upgrade invalid.
const CSubUnitDefinition* TargetType(int32_t index)
{
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  return types != nullptr && index >= 0 && index < types->GetCount() ? types->GetSubUnitByIndex(index) : nullptr;
}

// The strength against the type's most, in thousandths, never below full: an under-strength sub-unit is
// credited as full, an over-strength one above.
int64_t CreditedRatio(CFixedPoint strength, CFixedPoint most)
{
  // A type with no maximum yields -1, which the next line lifts to 1000 like any other low ratio.
  // A strength of 0.400 against 1.000 gives 400 and counts as 1000; 1.500 gives 1500 and stays.
  const int64_t ratio = most.GetRaw() == 0 ? -1 : int64_t{strength.GetRaw()} * 1000 / most.GetRaw();
  return std::max<int64_t>(ratio, 1000);
}

// Negative sums become 0 and those past 32 bits the largest value, so the cast cannot wrap.
CFixedPoint ClampedRaw(int64_t raw) { return CFixedPoint::FromRaw(static_cast<int32_t>(std::clamp<int64_t>(raw, 0, INT32_MAX))); }
} // namespace

// Execute depends on each of these tests: it uses the unit, the owner and the target type without
// checking them again.
bool CUpgradeRegimentCommand::IsValid() const
{
  const CSubUnit* subUnit = ResolveSentSubUnit();
  const CSubUnitDefinition* target = TargetType(m_Target);
  if (subUnit == nullptr || target == nullptr || !CanUpgradeSubUnit(*subUnit))
    return false;
  const CCountry* owner = OwnerOf(*subUnit).GetCountry();
  return owner != nullptr && owner->GetTechnologyStatus().IsUnitAvailable(*target);
}

void CUpgradeRegimentCommand::Execute()
{
  if (!IsValid())
    return;
  CSubUnit* subUnit = ResolveSentSubUnit();
  CUnit* unit = subUnit->GetUnit();
  // A copy, not a reference, because it is used once more after the sub-unit is deleted.
  const CCountryTag ownerTag = OwnerOf(*subUnit);
  CCountry* owner = ownerTag.GetCountry();
  const CSubUnitDefinition& target = *TargetType(m_Target);
  const CSubUnitDefinition& old = subUnit->GetDefinition();

  // Ids from the game's counter, which every machine advances alike: the order's own, then the sub-unit's
  // unit and its deployment in a row, then the brigade's.
  auto* construction = new CMilitaryConstruction();
  construction->RegisterId(NewUnitId());
  construction->SetUnitId(NewUnitId());
  // The value is dropped but the call must stay, as it moves the counter on. If the counter next
  // gives 10, 11, 12 and 13, the order takes 10, its unit 11, the deployment 12 and the brigade
  // 13.
  NewUnitId();
  construction->SetCountry(ownerTag);
  construction->SetSize(1);
  construction->SetTarget(unit->GetId());

  CBrigadeConstructionDefinition brigade(ownerTag, CCountryTag());
  brigade.SetId(NewUnitId());
  brigade.SetType(&target);
  // One level per technology slot of the target, in slot order. An empty slot counts as 0;
  // skipping it would shift the levels after it.
  std::vector<int32_t> levels;
  for (const CTechnology* slot : target.GetTechnologies())
    levels.push_back(slot != nullptr ? owner->GetTechnologyStatus().GetLevel(slot->GetIndex()) : 0);
  // Copied before the sub-unit's own name is emptied; otherwise the order would receive the empty
  // name.
  const CString name = subUnit->GetName();
  subUnit->SetName(CString());
  brigade.SetName(name);
  brigade.SetExperience(subUnit->GetExperience());
  brigade.SetModel(levels);
  construction->AddBrigade(brigade);

  // A throwaway sub-unit that never joins a unit. It takes the owner's levels so that the design
  // copied from its definition prices the order at those levels.
  std::unique_ptr<CSubUnit> temporary = CreateSubUnit(target);
  int32_t totalLevel = 0;
  std::vector<CSubUnit::STechnologyEntry>& entries = temporary->GetTechnologyEntries();
  for (size_t i = 0; i < entries.size() && i < levels.size(); ++i)
    entries[i].level = levels[i];
  for (const int32_t level : levels)
    totalLevel += level;
  temporary->UpdateDefinition(false);
  CSubUnitDefinition design;
  design.CopyFrom(temporary->GetDefinition());

  const int64_t manpowerRatio = CreditedRatio(subUnit->GetManpowerStrength(), old.GetMaxManpowerStrength());
  const int64_t equipmentRatio = CreditedRatio(subUnit->GetEquipmentStrength(), old.GetMaxEquipmentStrength());
  // The factors are in thousandths, so each product is divided by 1000. With a define of 0.500,
  // full equipment and an old price of 8.000, 500 * 1000 / 1000 = 500 and 500 * 8000 / 1000 =
  // 4000, a credit of 4.000.
  const int64_t credit = int64_t{GetDefine(DEFINE_MILITARY_UNIT_UPGRADE_COST).GetRaw()} * equipmentRatio / 1000 *
                         old.GetUnitMoneyCost().GetRaw() / 1000;

  const CFixedPoint manpowerCost = owner->GetBuildCostMP(&design, false);
  construction->SetManpower(manpowerCost);
  const int64_t returned = int64_t{old.GetBuildCostManpower().GetRaw()} * manpowerRatio / 1000;
  // With 10.000 in hand, 3.000 returned and a cost of 4.000, the owner is left with 9.000. The
  // order itself records the full cost.
  owner->SetManpower(ClampedRaw(int64_t{owner->GetManpower().GetRaw()} + returned - manpowerCost.GetRaw()));
  owner->RecalcManpowerInUnits();

  construction->SetCost(ClampedRaw(int64_t{owner->GetBuildCostIC(&design, totalLevel, false).GetRaw()} - credit));
  // The new time is scaled to thousandths to match the old one. A new time of 100 against an old
  // 80.000 with a define of 0.500 gives 100000 - 80000 * 500 / 1000 = 60000, or 60.000.
  const int64_t time = int64_t{owner->GetBuildTime(&design, totalLevel)} * 1000 -
                       int64_t{old.GetBuildTime().GetRaw()} * GetDefine(DEFINE_MILITARY_UNIT_UPGRADE_TIME).GetRaw() / 1000;
  construction->SetDuration(ClampedRaw(time));

  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    construction->SetProvince(state->GetProvince(owner->GetCapital()));
  // The queue takes the order and recomputes what production needs.
  owner->AddConstruction(construction);

  DeleteSubUnit(unit->RemoveSubUnit(subUnit));
  if (IsLocalPlayersCountry(ownerTag))
    QueueBrowserUpdate(unit);
}

void CUpgradeRegimentCommand::WriteMembers(ScriptWriter& writer) const
{
  // Written out here, since CSubUnitCommand::WriteMembers would add the base members at once and
  // the target would come after them.
  GetSubUnitRef().Write(writer, KEYWORD_SUB_UNIT);
  writer.WriteMember(KEYWORD_TARGET, m_Target);
  CCommand::WriteMembers(writer);
}

void CUpgradeRegimentCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_TARGET)
    reader.ReadInt(m_Target);
  else
    CSubUnitCommand::ReadMember(reader, key);
}

// --- The pride of the fleet ---

CMakePrideCommand::CMakePrideCommand(const CSubUnit* subUnit) : CSubUnitCommand(KEYWORD_MAKE_PRIDE, subUnit) {}

int32_t CMakePrideCommand::GetType() const { return KEYWORD_MAKE_PRIDE; }

std::unique_ptr<CCommand> CMakePrideCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CMakePrideCommand::IsValid() const
{
  const CSubUnit* subUnit = ResolveSentSubUnit();
  return subUnit != nullptr && subUnit->GetDefinition().CanBePride();
}

namespace
{
// The first marked sub-unit of the country's fleets, in the order of its unit list.
CSubUnit* FindPrideOfFleet(const CCountry& country)
{
  // Marks outside naval units are not searched. Null makes the new designation free of dissent.
  for (const CUnit* unit : country.GetUnits())
    if (unit->IsNavy())
      for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        if (subUnit->IsPride())
          return subUnit.get();
  return nullptr;
}
} // namespace

void CMakePrideCommand::Execute()
{
  if (!IsValid())
    return;
  CSubUnit* ship = ResolveSentSubUnit();
  CCountry* owner = OwnerOf(*ship).GetCountry();
  if (owner == nullptr)
    return;
  if (CSubUnit* current = FindPrideOfFleet(*owner))
  {
    // The cost is worked out while the old mark still stands. Clearing comes before setting, so a
    // ship that is already the pride still ends with its mark.
    owner->SetDissent(owner->GetDissent() + GetPrideDissentCost(current, ship));
    current->SetPride(false);
  }
  ship->SetPride(true);
}

// --- Names ---

CRenameUnitCommand::CRenameUnitCommand(const CUnit* unit, const CString& name)
    : CUnitCommand(KEYWORD_RENAME_UNIT, unit), m_Name(name)
{
}

int32_t CRenameUnitCommand::GetType() const { return KEYWORD_RENAME_UNIT; }

std::unique_ptr<CCommand> CRenameUnitCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

// Unlike disbanding, renaming is open to a unit in battle.
bool CRenameUnitCommand::IsValid() const { return ResolveSentUnit() != nullptr; }

void CRenameUnitCommand::Execute()
{
  if (!IsValid())
    return;
  CUnit* unit = ResolveSentUnit();
  unit->SetName(m_Name);
  QueueBrowserUpdate(unit);
}

void CRenameUnitCommand::WriteMembers(ScriptWriter& writer) const
{
  GetUnitRef().Write(writer, KEYWORD_UNIT);
  // ReadMember must take the name with ReadWholeString, the counterpart of this call.
  WriteWholeString(writer, KEYWORD_NAME, m_Name);
  CCommand::WriteMembers(writer);
}

void CRenameUnitCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_NAME)
    ReadWholeString(reader, m_Name);
  else
    CUnitCommand::ReadMember(reader, key);
}

CRenameSubUnitCommand::CRenameSubUnitCommand(const CSubUnit* subUnit, const CString& name)
    : CSubUnitCommand(KEYWORD_RENAME_SUB_UNIT, subUnit), m_Name(name)
{
}

int32_t CRenameSubUnitCommand::GetType() const { return KEYWORD_RENAME_SUB_UNIT; }

std::unique_ptr<CCommand> CRenameSubUnitCommand::Clone(const CString& sourceName) const
{
  return CloneWithFreshBase(*this, sourceName);
}

bool CRenameSubUnitCommand::IsValid() const { return ResolveSentSubUnit() != nullptr; }

void CRenameSubUnitCommand::Execute()
{
  // A sub-unit without a unit can be renamed too, as its own tag then names the owner.
  if (IsValid())
    ResolveSentSubUnit()->SetName(m_Name);
}

void CRenameSubUnitCommand::WriteMembers(ScriptWriter& writer) const
{
  GetSubUnitRef().Write(writer, KEYWORD_SUB_UNIT);
  WriteWholeString(writer, KEYWORD_NAME, m_Name);
  CCommand::WriteMembers(writer);
}

void CRenameSubUnitCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_NAME)
    ReadWholeString(reader, m_Name);
  else
    CSubUnitCommand::ReadMember(reader, key);
}
