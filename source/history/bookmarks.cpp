/*
 * Reads bookmark blocks from a script into a list and holds the one list the program shares.
 * ReadBookmarkFile lets each block fill a CBookmark through ReadMember, then decides by the
 * reader's state and the bad-date flag whether the bookmark is kept. Countries are checked against
 * the country table while reading, so that table must be filled first.
 */
#include "history/bookmarks.h"

#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <cstdio>
#include <memory>

namespace
{
std::unique_ptr<CList<CBookmark>> s_Bookmarks;

CString Localised(const CString& key)
{
  return key.IsEmpty() ? key : GetText(TEXT_TAG, key).ToString(GetDisplayGrammar());
}

// The year, month and day (and hour) of the text name a day of the calendar: the date read from it writes
// itself back as the same numbers.
bool IsCalendarDate(const CString& text, const CTorDate& date)
{
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  // Three numbers are enough, as the hour is optional and stays 0: "1936.01.01" is compared as
  // "1936.1.1.0", so leading zeros do no harm.
  if (std::sscanf(text.GetCharPtr(), "%d.%d.%d.%d", &year, &month, &day, &hour) < 3)
    return false;
  char written[64];
  std::snprintf(written, sizeof(written), "%d.%d.%d.%d", year, month, day, hour);
  return date.ToText() == written;
}
} // namespace

CBookmark::CBookmark()
{
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    m_Date = state->GetCurrentDate();
}

void CBookmark::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_NAME, m_NameKey);
  writer.WriteMember(KEYWORD_DESC, m_DescriptionKey);
  writer.WriteMember(KEYWORD_DATE, m_Date);
  for (const CCountryTag& tag : m_Countries)
    writer.WriteMember(KEYWORD_COUNTRY, CString(tag.GetTag()));
}

void CBookmark::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME:
    // The log lines below name the bookmark by its display name, so they carry it only when "name"
    // stands before the faulty member.
    if (reader.ReadString(m_NameKey))
      m_DisplayName = Localised(m_NameKey);
    break;
  case KEYWORD_DESC:
    if (reader.ReadString(m_DescriptionKey))
      m_DisplayDescription = Localised(m_DescriptionKey);
    break;
  case KEYWORD_ICON:
    reader.ReadString(m_Icon);
    break;
  case KEYWORD_DATE:
  {
    // Taken before ReadDate, because the calendar check and the log line need the date as it was
    // written.
    const CString text = reader.GetValueToken().GetText();
    CTorDate date;
    if (!reader.ReadDate(date))
      break;
    if (!IsCalendarDate(text, date))
    {
      // Nothing clears the flag again, so a later good date in the same block does not save the
      // bookmark.
      m_BadDate = true;
      KLOG(LOG_ERROR) << "Bad date " << text << " in bookmark " << m_DisplayName << reader.GetLocation() << std::endl;
      break;
    }
    m_Date = date;
    break;
  }
  case KEYWORD_COUNTRY:
  {
    CString text;
    if (!reader.ReadString(text))
      break;
    const CCountryDataBase* countries = CCountryDataBase::GetInstance();
    const CCountryTag tag = countries != nullptr ? countries->GetCountryByTag(text.GetCharPtr()) : CCountryTag();
    if (tag.IsValid())
      m_Countries.Append(tag);
    else
      KLOG(LOG_ERROR) << "Bad tag " << text << " in bookmark " << m_DisplayName << " line: " << reader.GetLine()
                      << std::endl;
    break;
  }
  default:
    CPersistent::ReadMember(reader, key);
  }
}

void ReadBookmarkFile(CList<CBookmark>& list, ScriptReader& reader)
{
  list.RemoveAll();
  while (reader.PeekType() != TOKEN_END)
  {
    reader.NextToken();
    bool failed = !reader.GetValueToken().IsType(TOKEN_OPEN_BLOCK);
    // A fresh object for each block, so that no country or bad-date flag carries over from the one
    // before.
    CBookmark bookmark;
    if (!failed)
    {
      reader.ReadObject(bookmark);
      // Input that ended inside the block cut the bookmark off.
      failed = reader.IsBad() || reader.GetLexer()->GetOpenBlockCount() > 0;
    }
    if (failed)
    {
      KLOG(LOG_ERROR) << "Failed to read bookmarkfile." << reader.GetLocation() << std::endl;
      return;
    }
    if (!bookmark.HasBadDate())
      list.Append(bookmark);
  }
}

CList<CBookmark>& GetBookmarkList()
{
  // After DeleteBookmarkList the next call makes a new, empty list; a reference taken earlier must
  // not be used past that point.
  if (s_Bookmarks == nullptr)
    s_Bookmarks = std::make_unique<CList<CBookmark>>();
  return *s_Bookmarks;
}

void DeleteBookmarkList() { s_Bookmarks.reset(); }
