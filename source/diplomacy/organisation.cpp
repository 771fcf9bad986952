#include "diplomacy/organisation.h"

#include "country/country.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

namespace
{
CDiplomaticOrganisationTable* g_Table = nullptr;
} // namespace

CDiplomaticOrganisationTable::CDiplomaticOrganisationTable() { Clear(); }

CDiplomaticOrganisationTable* CDiplomaticOrganisationTable::Get()
{
  if (g_Table == nullptr)
    g_Table = new CDiplomaticOrganisationTable;
  return g_Table;
}

void CDiplomaticOrganisationTable::Destroy()
{
  delete g_Table;
  g_Table = nullptr;
}

const CDiplomaticOrganisationDefinition* CDiplomaticOrganisationTable::GetDefinition(uint32_t id) const
{
  const auto found = m_Definitions.find(id);
  return found != m_Definitions.end() ? &found->second : nullptr;
}

void CDiplomaticOrganisationTable::AddDefinition(const CDiplomaticOrganisationDefinition& definition)
{
  if (definition.GetId() == 0)
    return;
  m_Definitions.insert_or_assign(definition.GetId(), definition);
}

void CDiplomaticOrganisationTable::Clear()
{
  m_Definitions.clear();
  m_Definitions.emplace(0, CDiplomaticOrganisationDefinition(0, CString(), CString()));
}

CDiplomaticOrganisation::CDiplomaticOrganisation(const CDiplomaticOrganisationDefinition& definition)
    : m_Id(definition.GetId()), m_Tag(definition.GetTag()), m_OrgTag(definition.GetOrgTag())
{
}

void CDiplomaticOrganisation::Reset()
{
  m_Leader = NULL_COUNTRY_TAG;
  m_Members.clear();
}

void CDiplomaticOrganisation::SetMember(int32_t countryIndex, bool member)
{
  if (countryIndex < 0)
    return;
  if (static_cast<size_t>(countryIndex) >= m_Members.size())
    m_Members.resize(static_cast<size_t>(countryIndex) + 1, false);
  m_Members[static_cast<size_t>(countryIndex)] = member;
}

void CDiplomaticOrganisation::TakeSavedState(const CDiplomaticOrganisation& saved)
{
  Reset();
  m_Leader = saved.m_Leader;
}

void CDiplomaticOrganisation::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, m_Id);
  if (m_Leader.IsValid())
    writer.WriteMember(KEYWORD_LEADER, CString(m_Leader.GetTag()));
}

void CDiplomaticOrganisation::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID:
  {
    uint32_t id = 0;
    if (!reader.ReadUInt(id))
      break;
    if (CDiplomaticOrganisationTable::Get()->GetDefinition(id) == nullptr)
    {
      reader.ReportMalformed();
      break;
    }
    m_Id = id;
    m_ReadId = true;
    break;
  }
  case KEYWORD_LEADER:
  {
    CString text;
    if (reader.ReadString(text))
      m_Leader = CCountryDataBase::GetInstance()->GetCountryByTag(text);
    break;
  }
  default:
    CPersistent::ReadMember(reader, key);
    break;
  }
}
