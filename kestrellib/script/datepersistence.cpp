// The game date's block form in the data language (declared with CTorDate in core/date.h).
#include "core/date.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

void CTorDate::WriteMembers(ScriptWriter& writer) const
{
  if (writer.IsBinary())
  {
    writer.WriteMember(KEYWORD_LOWER, static_cast<uint32_t>(m_Hours));
    writer.WriteMember(KEYWORD_UPPER, m_Hours < 0 ? 0xFFFFFFFFu : 0u);
    return;
  }
  writer.WriteMember(KEYWORD_YEAR, GetYear());
  writer.WriteMember(KEYWORD_MONTH, GetMonthOfYear());
  writer.WriteMember(KEYWORD_DAY, GetDayOfMonth());
}

void CTorDate::ReadMember(ScriptReader& reader, int32_t key)
{
  // "upper" completes the value that "lower" began; the writer writes them in that order.
  thread_local uint32_t s_Lower = 0;
  int32_t value = 0;
  uint32_t word = 0;
  switch (key)
  {
  case KEYWORD_YEAR:
    reader.ReadInt(value);
    SetYear(value);
    break;
  case KEYWORD_MONTH:
    reader.ReadInt(value);
    if (value < 0 || value >= MONTHS)
    {
      reader.ReportMalformed();
      break;
    }
    // The day goes first, or a day past the end of the new month would carry the date into the next one
    // (31 January read as February would become 3 March); the block's "day" follows.
    SetDayOfMonth(0);
    SetMonth(value);
    break;
  case KEYWORD_DAY:
    reader.ReadInt(value);
    SetDayOfMonth(value);
    break;
  case KEYWORD_LOWER:
    reader.ReadUInt(word);
    s_Lower = word;
    break;
  case KEYWORD_UPPER:
    reader.ReadUInt(word);
    m_Hours = static_cast<int32_t>(s_Lower);
    break;
  default:
    reader.SkipValue();
    break;
  }
}
