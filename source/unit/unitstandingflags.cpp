/*
 * Resets, saves and loads the two flags; a key absent from the saved text leaves its flag as it
 * was, and Reset goes back to the defaults of the member initialisers.
 */
#include "unit/unitstandingflags.h"

#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

void CUnitStandingFlags::Reset() { *this = CUnitStandingFlags(); }

void CUnitStandingFlags::Write(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_IS_PRIORITIZED, m_Prioritized);
  writer.WriteMember(KEYWORD_CAN_UPGRADE, m_CanUpgrade);
}

bool CUnitStandingFlags::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_IS_PRIORITIZED: reader.ReadBool(m_Prioritized); return true;
  case KEYWORD_CAN_UPGRADE: reader.ReadBool(m_CanUpgrade); return true;
  default: return false;
  }
}
