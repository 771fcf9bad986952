#include "commands/disbandcommands.h"

#include "ai/aistrategy.h"
#include "audio/sound.h"
#include "commands/unitmessages.h"
#include "country/country.h"
#include "country/countryvalues.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <string>

namespace
{
// What the save's text form carries whole: no quote, line break or zero byte, and at most 253 characters.
bool IsSavableName(const CString& name)
{
  constexpr int32_t MOST = 253;
  const std::string text(name.GetCharPtr(), static_cast<size_t>(name.GetLength()));
  return name.GetLength() <= MOST && text.find_first_of(std::string("\"\r\n\0", 4)) == std::string::npos;
}

const CCountryTag& OwnerOf(const CSubUnit& subUnit)
{
  return subUnit.GetUnit() != nullptr ? subUnit.GetUnit()->GetOwner() : subUnit.GetOwnerTag();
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
    if (CSound* device = GetSoundDevice(); device != nullptr && !device->IsPlayingByName(click))
      device->PlayDefaultByName(click);
  }
  // At sea the leader goes down with the unit.
  const bool atSea = province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand();
  if (!atSea && unit->HasLeader())
    unit->SetLeader(GetNullLeader());
  const CSubUnitDefinition& aggregate = unit->GetAggregateType();
  const int64_t most = aggregate.GetMaxManpowerStrength().GetRaw();
  if (owner != nullptr && most != 0)
  {
    const int64_t ratio = int64_t{unit->GetManpowerStrength().GetRaw()} * 1000 / most;
    const int64_t refund = int64_t{aggregate.GetBuildCostManpower().GetRaw()} * ratio / 1000;
    const int64_t manpower = std::clamp<int64_t>(int64_t{owner->GetManpower().GetRaw()} + refund, 0, INT32_MAX);
    owner->SetManpower(CFixedPoint::FromRaw(static_cast<int32_t>(manpower)));
  }
  if (owner != nullptr && unit->GetUnitKind() == CUnit::KIND_THEATRE)
    if (CTheatre* theatre = unit->GetOwnerTheatre(); theatre != nullptr && theatre->GetAllProvinces().IsEmpty())
    {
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
  // A carrier's air groups are left without a base as the ship goes.
  subUnit->GetUnit()->RemoveSubUnit(subUnit).reset();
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

bool CRenameUnitCommand::IsValid() const { return ResolveSentUnit() != nullptr && IsSavableName(m_Name); }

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
  writer.WriteMember(KEYWORD_NAME, m_Name);
  CCommand::WriteMembers(writer);
}

void CRenameUnitCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_NAME)
    reader.ReadString(m_Name);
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

bool CRenameSubUnitCommand::IsValid() const { return ResolveSentSubUnit() != nullptr && IsSavableName(m_Name); }

void CRenameSubUnitCommand::Execute()
{
  if (IsValid())
    ResolveSentSubUnit()->SetName(m_Name);
}

void CRenameSubUnitCommand::WriteMembers(ScriptWriter& writer) const
{
  GetSubUnitRef().Write(writer, KEYWORD_SUB_UNIT);
  writer.WriteMember(KEYWORD_NAME, m_Name);
  CCommand::WriteMembers(writer);
}

void CRenameSubUnitCommand::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_NAME)
    reader.ReadString(m_Name);
  else
    CSubUnitCommand::ReadMember(reader, key);
}
