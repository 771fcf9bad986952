#include "events/activemission.h"

#include "country/country.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

void CActiveMission::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_NAME, m_Key);
  writer.WriteMember(KEYWORD_TARGET, CString(m_Target.GetTag()));
  writer.WriteMember(KEYWORD_START_DATE, m_StartDate);
}

void CActiveMission::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME: reader.ReadString(m_Key); return;
  case KEYWORD_TARGET:
  {
    CString text;
    if (reader.ReadString(text))
    {
      const CCountryTag tag = CCountryDataBase::GetInstance()->GetCountryByTag(text.GetBuffer());
      m_Target = tag.IsValid() ? tag : NULL_COUNTRY_TAG;
    }
    return;
  }
  case KEYWORD_START_DATE: reader.ReadDate(m_StartDate); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}
