#include "politics/alignment.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

void CAlignment::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_X, m_X);
  writer.WriteMember(KEYWORD_Y, m_Y);
}

void CAlignment::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_X: reader.ReadFixedPoint(m_X); return;
  case KEYWORD_Y: reader.ReadFixedPoint(m_Y); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}
