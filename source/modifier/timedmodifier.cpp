/*
 * Stores a timed modifier as two members, its static modifier's key and its end date, and on
 * reading turns the key back into a pointer through the static modifier table.
 */
#include "modifier/timedmodifier.h"

#include "modifier/staticmodifier.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

void CTimedModifier::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_MODIFIER, m_Modifier != nullptr ? m_Modifier->GetKey() : CString());
  writer.WriteMember(KEYWORD_DATE, m_Date.ToText());
}

void CTimedModifier::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DATE:
    reader.ReadDate(m_Date);
    return;
  case KEYWORD_MODIFIER:
  {
    // A failed read keeps the earlier modifier instead of clearing it.
    CString name;
    if (reader.ReadString(name))
      m_Modifier = FindStaticModifier(*GetStaticModifiers(), name);
    return;
  }
  default:
    CPersistent::ReadMember(reader, key);
    return;
  }
}
