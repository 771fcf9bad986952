/*
 * Reads the army and navy templates of a tutorial effect from the script. Each ReadMember takes
 * its own keys and passes the rest to its base, so the fields common to both kinds are handled in
 * CUnitTemplate alone. Nested unit blocks become objects owned by the template, in the order they
 * are written.
 */
#include "screens/tutorial/tutorialunits.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "state/gamestate.h"

namespace
{
// A number token's value; false for anything else.
bool NumberValue(const ScriptReader& reader, int64_t& value)
{
  const ScriptToken& token = reader.GetValueToken();
  if (!token.IsType(TOKEN_INTEGER) && !token.IsType(TOKEN_UNSIGNED))
    return false;
  if (!token.GetIntegerValue(value))
    value = token.ToInt64();
  return true;
}

int32_t ProvinceCount()
{
  // Without a game state the count is 0, so every numeric location is then logged as unknown and
  // stored as 0.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvinceCount() : 0;
}
}

void CSubUnitTemplate::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME: reader.ReadString(m_Name); return;
  case KEYWORD_TYPE: m_Type = reader.GetValueToken().GetString(); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

void CUnitTemplate::ReadMember(ScriptReader& reader, int32_t key)
{
  int64_t number = 0;
  switch (key)
  {
  case KEYWORD_NAME: reader.ReadString(m_Name); return;
  case KEYWORD_LOCATION:
    if (!NumberValue(reader, number))
      return;
    // Valid ids run from 1 to the count less one: with a count of 100, 99 is taken while 0 and 100
    // are refused. The comparison is made on the 64-bit value, so a huge number cannot wrap into a
    // valid id when narrowed.
    if (number > 0 && number < ProvinceCount())
      m_Location = static_cast<int32_t>(number);
    else
    {
      m_Location = 0;
      KLOG(LOG_ERROR) << "Unknown location: " << number << " in file: " << reader.GetFileName() << std::endl;
    }
    return;
  case KEYWORD_LEADER:
    // A value that is no number or does not fit leaves the leader as it was, without a log entry;
    // the bounds keep the cast lossless.
    if (NumberValue(reader, number) && number >= 0 && number <= INT32_MAX)
      m_Leader = static_cast<int32_t>(number);
    return;
  case KEYWORD_COUNTRY: m_Country = CCountryTag::Find(reader.GetValueToken().GetText()); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

void CUnitTemplate::ReadSubUnit(ScriptReader& reader, std::vector<std::unique_ptr<CSubUnitTemplate>>& list)
{
  auto subUnit = std::make_unique<CSubUnitTemplate>();
  reader.ReadObject(*subUnit);
  list.push_back(std::move(subUnit));
}

void CArmyTemplate::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  // Both keys append to the same list, so blocks without a stated position stand among those of
  // the left.
  case KEYWORD_LEFT:
  case KEYWORD_SUB_UNIT: ReadSubUnit(reader, m_Lists[0]); return;
  case KEYWORD_CENTER: ReadSubUnit(reader, m_Lists[1]); return;
  case KEYWORD_RIGHT: ReadSubUnit(reader, m_Lists[2]); return;
  case KEYWORD_RESERVES: ReadSubUnit(reader, m_Lists[3]); return;
  default: CUnitTemplate::ReadMember(reader, key); return;
  }
}

void CNavyTemplate::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_SHIP)
    ReadSubUnit(reader, m_Ships);
  else
    CUnitTemplate::ReadMember(reader, key);
}
