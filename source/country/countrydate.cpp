/*
 * Stores a country and a date as two script members and reads them back by key; the country goes
 * out as its tag text and comes back through a lookup in the country database.
 */
#include "country/countrydate.h"

#include "country/country.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

void CCountryDate::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, CString(m_Id.GetTag()));
  writer.WriteMember(KEYWORD_DATE, m_Date.ToText());
}

void CCountryDate::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID:
  {
    CString text;
    // When no string can be read, m_Id keeps the value it had.
    if (reader.ReadString(text))
    {
      const CCountryTag tag = CCountryDataBase::GetInstance()->GetCountryByTag(text.GetBuffer());
      m_Id = tag.IsValid() ? tag : NULL_COUNTRY_TAG;
    }
    return;
  }
  case KEYWORD_DATE: reader.ReadDate(m_Date); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}
