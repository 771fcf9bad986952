/*
 * Saves and loads an id with its value under two keywords; a key that is neither goes to the base
 * class.
 */
#include "ai/idvalue.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

void CIDValue::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_ID, m_Id);
  writer.WriteMember(KEYWORD_VALUE, m_Value);
}

void CIDValue::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_ID: reader.ReadId(m_Id); break;
  case KEYWORD_VALUE: reader.ReadFixedPoint(m_Value); break;
  default: CPersistent::ReadMember(reader, key); break;
  }
}
