#include "diplomacy/diplomaticactions.h"

#include "core/string.h"
#include "country/country.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <cstring>
#include <utility>

namespace
{
std::function<int32_t(const CDiplomaticAction&)>& Availability()
{
  static std::function<int32_t(const CDiplomaticAction&)> availability;
  return availability;
}
} // namespace

void SetDiplomaticActionAvailability(std::function<int32_t(const CDiplomaticAction&)> availability)
{
  Availability() = std::move(availability);
}

int32_t CDiplomaticActionStandIn::GetAvailability(CString* reason) const
{
  return Availability() ? Availability()(*this) : 0;
}

// --- Blocks ---

void CDiplomaticAction::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_TYPE, static_cast<int32_t>(m_Type));
  writer.WriteMember(KEYWORD_ACTOR, CString(m_Actor.GetTag()));
  writer.WriteMember(KEYWORD_RECIPIENT, CString(m_Recipient.GetTag()));
  writer.WriteMember(KEYWORD_DATE, m_Date);
  writer.WriteMember(KEYWORD_VALUE, m_Value);
}

void CDiplomaticAction::ReadTag(ScriptReader& reader, CCountryTag& tag)
{
  CString text;
  if (!reader.ReadString(text))
    return;
  const CCountryTag found = CCountryDataBase::GetInstance()->GetCountryByTag(text.GetBuffer());
  if (found.IsValid())
    tag = found;
  else if (std::strcmp(text.GetBuffer(), "---") == 0)
    tag = NULL_COUNTRY_TAG;
  else
    reader.ReportMalformed();
}

void CDiplomaticAction::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TYPE:
  {
    int32_t type = 0;
    if (reader.ReadInt(type, PROPOSE, ACCEPT))
      m_Type = static_cast<EType>(type);
    return;
  }
  case KEYWORD_ACTOR: ReadTag(reader, m_Actor); return;
  case KEYWORD_RECIPIENT: ReadTag(reader, m_Recipient); return;
  case KEYWORD_DATE: reader.ReadDate(m_Date); return;
  case KEYWORD_VALUE: reader.ReadInt(m_Value); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

void CDeclareWarAction::WriteMembers(ScriptWriter& writer) const
{
  CDiplomaticAction::WriteMembers(writer);
  if (m_LimitedDefensive)
    writer.WriteMember(KEYWORD_IS_DEF_LIMITED, true);
}

void CDeclareWarAction::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_IS_DEF_LIMITED)
    reader.ReadBool(m_LimitedDefensive);
  else
    CDiplomaticAction::ReadMember(reader, key);
}

void CCallAllyAction::WriteMembers(ScriptWriter& writer) const
{
  CDiplomaticAction::WriteMembers(writer);
  if (!m_Third.IsNull())
    writer.WriteMember(KEYWORD_ALLY, CString(m_Third.GetTag()));
}

void CCallAllyAction::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_ALLY)
    ReadTag(reader, m_Third);
  else
    CDiplomaticAction::ReadMember(reader, key);
}

void CSendExpeditionaryForceAction::WriteMembers(ScriptWriter& writer) const
{
  CDiplomaticAction::WriteMembers(writer);
  writer.WriteMember(KEYWORD_STATUS, m_Mode);
  writer.WriteMember(KEYWORD_COUNT, m_Count);
}

void CSendExpeditionaryForceAction::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_STATUS: reader.ReadInt(m_Mode); return;
  case KEYWORD_COUNT: reader.ReadInt(m_Count, 0, INT32_MAX); return;
  default: CDiplomaticAction::ReadMember(reader, key); return;
  }
}
