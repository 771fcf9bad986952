/*
 * Checks, writes and reads back the game-play settings. Lists given to SetValues and blocks met by
 * ReadMember both go number by number through SetValue, so a refused difficulty does not keep a
 * good mode from being taken.
 */
#include "state/gameplaysettings.h"

#include "log/logcategories.h"
#include "core/log.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

// Any position other than 0 means the mode, so callers stop at position 2. For (3, 7), difficulty
// becomes 3, while 7 exceeds 1 and the mode stays.
void CGamePlaySettings::SetValue(size_t position, int32_t value)
{
  int32_t& setting = position == 0 ? m_Difficulty : m_Mode;
  const int32_t max = position == 0 ? int32_t{DIFFICULTY_VERY_HARD} : int32_t{MODE_ARCADE};
  if (value >= 0 && value <= max)
  {
    setting = value;
    return;
  }
  KLOG(LOG_ERROR) << "Game-play settings: " << (position == 0 ? "difficulty " : "mode ") << value
                  << " is outside 0 to " << max << " and is ignored" << std::endl;
}

void CGamePlaySettings::SetValues(const std::vector<int32_t>& values)
{
  for (size_t position = 0; position < values.size() && position < 2; ++position)
    SetValue(position, values[position]);
}

void CGamePlaySettings::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteKey(KEYWORD_SETGAMEPLAYOPTIONS);
  writer.BeginBlock();
  // ReadMember tells the two numbers apart by place alone, so this order must match SetValue's
  // positions.
  writer.WriteElement(m_Difficulty);
  writer.WriteElement(m_Mode);
  writer.EndBlock();
  writer.WriteMember(KEYWORD_STATISTICS_COMPRESSION, m_StatisticsCompression);
}

void CGamePlaySettings::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_STATISTICS_COMPRESSION)
  {
    reader.ReadBool(m_StatisticsCompression);
    return;
  }
  if (key != KEYWORD_SETGAMEPLAYOPTIONS)
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  // Each number keeps its place: one that does not read leaves its own setting alone, not the next one's.
  size_t position = 0;
  ReadBlockMembers(reader, [this, &position](ScriptReader& in, const ScriptToken&)
  {
    // A keyed entry is skipped without advancing the position.
    if (!in.GetEqualsToken().IsType(TOKEN_NONE))
    {
      in.SkipValue();
      return;
    }
    int32_t value = 0;
    // Reading comes before the position test, so surplus numbers are still read, then dropped.
    if (in.ReadInt(value) && position < 2)
      SetValue(position, value);
    ++position;
  });
}
