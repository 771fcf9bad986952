#include "ai/aistrategy.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

void CAIStrategy::WriteMembers(ScriptWriter& writer) const
{
  if (m_LastRecalculation != CTorDate())
    writer.WriteMember(KEYWORD_DATE, m_LastRecalculation);
}

void CAIStrategy::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_DATE)
    reader.ReadDate(m_LastRecalculation);
  else
    CPersistent::ReadMember(reader, key);
}
