/*
 * Reads and writes army and fleet templates as script members and builds units from them.
 * ReadUnitTemplate picks the class by key, then each ReadMember takes its own keys and hands the
 * rest to its base. Bad types, locations and leaders are logged while reading but do not stop it,
 * so CreateUnit looks them up again and leaves out what it cannot use. The order in which
 * GetSubUnits lists the sub-units decides their ids.
 */
#include "unit/unittemplate.h"

#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "province/province.h"
#include "script/id.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/gamestate.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

namespace
{
// A number token's value; false for anything else.
bool NumberValue(const ScriptReader& reader, int64_t& value)
{
  const ScriptToken& token = reader.GetValueToken();
  // Leaves the value untouched for other tokens, so callers must test the result before using it.
  if (!token.IsType(TOKEN_INTEGER) && !token.IsType(TOKEN_UNSIGNED))
    return false;
  if (!token.GetIntegerValue(value))
    value = token.ToInt64();
  return true;
}

// Without a game state the count is 0, which makes every location read then an unknown one.
int32_t ProvinceCount()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvinceCount() : 0;
}

// Where a bad value stands, after the file name the log line names.
void LogPlace(std::ostream& log, const ScriptReader& reader)
{
  log << reader.GetFileName() << ", line " << reader.GetLine() << std::endl;
}

CProvince* CapitalOf(const CCountry& country)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && country.GetCapitalId() > 0 ? state->GetProvince(country.GetCapitalId()) : nullptr;
}
} // namespace

// Keeps the type and counts the number up: step 2 after number 100 gives 102. The unit takes the
// first id itself, its sub-units the steps from 1.
CID CUnitTemplate::IdAfter(const CID& first, size_t step)
{
  return CID(first.GetType(), first.GetNumber() + static_cast<uint32_t>(step));
}

// --- Sub-units ---

void CSubUnitTemplate::WriteMembers(ScriptWriter& writer) const
{
  if (!m_Name.IsEmpty())
    writer.WriteMember(KEYWORD_NAME, m_Name);
  writer.WriteMember(KEYWORD_TYPE, m_Type);
}

void CSubUnitTemplate::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME: reader.ReadString(m_Name); return;
  case KEYWORD_TYPE:
    m_Type = reader.GetValueToken().GetString();
    // The unknown type is only logged. Its text stays in the template and is written back, while
    // CreateUnit passes the sub-unit over.
    if (FindDefinition() == nullptr)
      LogPlace(KLOG(LOG_ERROR) << "Invalid Template Name: " << m_Type << " in file: ", reader);
    return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// One null covers a missing database, an empty type, an unknown one and a definition that is not
// valid.
const CSubUnitDefinition* CSubUnitTemplate::FindDefinition() const
{
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  const CSubUnitDefinition* type = database != nullptr && !m_Type.IsEmpty() ? database->GetSubUnit(m_Type) : nullptr;
  return type != nullptr && type->IsValid() ? type : nullptr;
}

// --- Units ---

void CUnitTemplate::WriteMembers(ScriptWriter& writer) const
{
  if (!m_Name.IsEmpty())
    writer.WriteMember(KEYWORD_NAME, m_Name);
  writer.WriteMember(KEYWORD_LOCATION, m_Location);
  if (m_Leader != 0)
    writer.WriteMember(KEYWORD_LEADER, m_Leader);
  if (m_Country.IsValid())
    writer.WriteMember(KEYWORD_COUNTRY, m_Country.GetTag());
}

void CUnitTemplate::ReadMember(ScriptReader& reader, int32_t key)
{
  int64_t number = 0;
  switch (key)
  {
  case KEYWORD_NAME: reader.ReadString(m_Name); return;
  case KEYWORD_LOCATION:
    if (!NumberValue(reader, number))
      return;
    // Province 0 and the count itself are out: with 100 provinces, 1 to 99 pass. A number out of
    // range resets the location to 0, while a token that is no number leaves it alone.
    if (number > 0 && number < ProvinceCount())
      m_Location = static_cast<int32_t>(number);
    else
    {
      m_Location = 0;
      LogPlace(KLOG(LOG_ERROR) << "Unknown location: " << number << " in file: ", reader);
    }
    return;
  case KEYWORD_LEADER:
    if (!NumberValue(reader, number))
      return;
    // The upper bound is tested before the cast, which would otherwise wrap a huge number onto
    // some other leader's id. Leaders must exist before templates are read, and a bad number keeps
    // the earlier value.
    if (number > 0 && number <= INT32_MAX && CLeader::Find(static_cast<uint32_t>(number)) != nullptr)
      m_Leader = static_cast<int32_t>(number);
    else
      LogPlace(KLOG(LOG_ERROR) << "Unknown leader: " << number << " in file: ", reader);
    return;
  case KEYWORD_COUNTRY: m_Country = CCountryTag::Find(reader.GetValueToken().GetText()); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// An army takes purely land types, so one also marked naval or air is refused; a fleet asks only
// for naval.
bool CUnitTemplate::Fits(const CSubUnitDefinition& type) const
{
  return IsArmy() ? type.IsLand() && !type.IsNaval() && !type.IsAir() : type.IsNaval();
}

// Null when the owner has no country; otherwise the caller owns the new unit. The template's
// location only helps to name it: placing the unit is left to the caller.
std::unique_ptr<CUnit> CUnitTemplate::CreateUnit(const CCountryTag& owner, const CID& first) const
{
  CCountry* country = owner.IsValid() ? owner.GetCountry() : nullptr;
  if (country == nullptr)
    return nullptr;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  CProvince* location = state != nullptr ? state->GetProvince(m_Location) : nullptr;
  CProvince* home = CapitalOf(*country);

  std::unique_ptr<CUnit> unit = ::CreateUnit(IsArmy() ? CUnit::KIND_DIVISION : CUnit::KIND_NAVY, owner);
  unit->SetUnitKind(IsArmy() ? CUnit::KIND_DIVISION : CUnit::KIND_NAVY);
  unit->RegisterId(first);
  unit->SetOwner(owner);
  const std::vector<const CSubUnitTemplate*> subUnits = GetSubUnits();
  for (size_t i = 0; i < subUnits.size(); ++i)
  {
    const CSubUnitDefinition* type = subUnits[i]->FindDefinition();
    // A skipped sub-unit still uses up its step: if the second of three is skipped, the others get
    // steps 1 and 3. The caller must therefore keep free one id for the unit and one for each
    // listed sub-unit.
    if (type == nullptr || !Fits(*type))
      continue;
    std::unique_ptr<CSubUnit> subUnit = CreateSubUnit(*type);
    // The owner first, so that the name is registered with the country.
    subUnit->SetOwnerTag(owner);
    subUnit->RegisterId(IdAfter(first, i + 1));
    const CString name = subUnits[i]->GetName().IsEmpty() ? country->GetSubUnitName(type, home) : subUnits[i]->GetName();
    subUnit->SetName(name);
    // Noted before the next sub-unit asks the country for a name.
    country->AddUsedUnitName(name);
    subUnit->SetHomeProvince(home);
    subUnit->SetManpowerStrength(subUnit->GetMaxManpowerStrength());
    subUnit->SetEquipmentStrength(subUnit->GetMaxEquipmentStrength());
    subUnit->SetOrganisation(subUnit->GetMaxOrganisation());
    unit->AddSubUnit(std::move(subUnit));
  }
  // Named only after the sub-units joined, because the country is handed the unit itself to choose
  // by.
  const CString name = m_Name.IsEmpty() ? country->GetNameForUnit(*unit, location) : m_Name;
  unit->SetName(name);
  country->AddUsedUnitName(name);
  CLeader* leader = m_Leader > 0 ? CLeader::Find(static_cast<uint32_t>(m_Leader)) : nullptr;
  // A leader of another country, or one who already leads a unit, is passed over and none is set.
  if (leader != nullptr && leader->IsValid() && leader->GetCountryTag() == owner && leader->GetUnit() == nullptr)
    unit->SetLeader(leader);
  return unit;
}

void CUnitTemplate::ReadSubUnit(ScriptReader& reader, List& list)
{
  auto subUnit = std::make_unique<CSubUnitTemplate>();
  reader.ReadObject(*subUnit);
  list.push_back(std::move(subUnit));
}

void CUnitTemplate::WriteList(ScriptWriter& writer, int32_t key, const List& list)
{
  for (const std::unique_ptr<CSubUnitTemplate>& subUnit : list)
    writer.WriteMember(key, *subUnit);
}

// --- Armies and fleets ---

namespace
{
// In the order of m_Lists; the indices in ReadMember must match, or a saved template comes back
// with its lists swapped.
constexpr int32_t ARMY_LIST_KEYS[4] = {KEYWORD_LEFT, KEYWORD_CENTER, KEYWORD_RIGHT, KEYWORD_RESERVES};
}

void CArmyTemplate::WriteMembers(ScriptWriter& writer) const
{
  CUnitTemplate::WriteMembers(writer);
  for (size_t i = 0; i < std::size(m_Lists); ++i)
    WriteList(writer, ARMY_LIST_KEYS[i], m_Lists[i]);
}

void CArmyTemplate::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_LEFT:
  // Shares the first list, so such a sub-unit is written back under the left key.
  case KEYWORD_SUB_UNIT: ReadSubUnit(reader, m_Lists[0]); return;
  case KEYWORD_CENTER: ReadSubUnit(reader, m_Lists[1]); return;
  case KEYWORD_RIGHT: ReadSubUnit(reader, m_Lists[2]); return;
  case KEYWORD_RESERVES: ReadSubUnit(reader, m_Lists[3]); return;
  default: CUnitTemplate::ReadMember(reader, key); return;
  }
}

// Left, center, right, then reserves. The pointers belong to the template and last only as long as
// its lists do.
std::vector<const CSubUnitTemplate*> CArmyTemplate::GetSubUnits() const
{
  std::vector<const CSubUnitTemplate*> all;
  for (const List& list : m_Lists)
    for (const std::unique_ptr<CSubUnitTemplate>& subUnit : list)
      all.push_back(subUnit.get());
  return all;
}

void CNavyTemplate::WriteMembers(ScriptWriter& writer) const
{
  CUnitTemplate::WriteMembers(writer);
  WriteList(writer, KEYWORD_SHIP, m_Ships);
}

void CNavyTemplate::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_SHIP)
    ReadSubUnit(reader, m_Ships);
  else
    CUnitTemplate::ReadMember(reader, key);
}

std::vector<const CSubUnitTemplate*> CNavyTemplate::GetSubUnits() const
{
  std::vector<const CSubUnitTemplate*> all;
  for (const std::unique_ptr<CSubUnitTemplate>& ship : m_Ships)
    all.push_back(ship.get());
  return all;
}

// Null for any other key, with nothing read, so the caller can still deal with the value.
std::shared_ptr<CUnitTemplate> ReadUnitTemplate(ScriptReader& reader, int32_t key)
{
  std::shared_ptr<CUnitTemplate> unit;
  if (key == KEYWORD_ARMY)
    unit = std::make_shared<CArmyTemplate>();
  else if (key == KEYWORD_NAVY)
    unit = std::make_shared<CNavyTemplate>();
  if (unit != nullptr)
    reader.ReadObject(*unit);
  return unit;
}
