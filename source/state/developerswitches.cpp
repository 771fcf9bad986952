#include "state/developerswitches.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

CDeveloperSwitches& CDeveloperSwitches::Get()
{
  static CDeveloperSwitches switches;
  return switches;
}

bool CDeveloperSwitches::IsChanged() const
{
  const CDeveloperSwitches start;
  return m_AIEnabled != start.m_AIEnabled ||
         m_SpiesAlwaysSucceed != start.m_SpiesAlwaysSucceed || m_ABMsAlwaysSucceed != start.m_ABMsAlwaysSucceed;
}

void CDeveloperSwitches::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_AI, m_AIEnabled);
  writer.WriteMember(KEYWORD_SPIES, m_SpiesAlwaysSucceed);
  writer.WriteMember(KEYWORD_INTERCEPT, m_ABMsAlwaysSucceed);
}

void CDeveloperSwitches::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_AI: reader.ReadBool(m_AIEnabled); break;
  case KEYWORD_SPIES: reader.ReadBool(m_SpiesAlwaysSucceed); break;
  case KEYWORD_INTERCEPT: reader.ReadBool(m_ABMsAlwaysSucceed); break;
  default: CPersistent::ReadMember(reader, key); break;
  }
}
