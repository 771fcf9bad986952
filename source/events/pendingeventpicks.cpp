/*
 * Keeps a list of event picks, each known by its event, country and seed together, and saves and
 * restores them through scripts. Write puts out one member per pick under the same key, and
 * ReadEntry takes them back one at a time, dropping those whose event or country is not known.
 * Remove and DropStale take picks out again.
 */
#include "events/pendingeventpicks.h"

#include "core/log.h"
#include "country/country.h"
#include "events/event.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <algorithm>

void SPendingEventPick::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_EVENT, event);
  // Saved as the tag's text, not its index, and turned back into a country by look-up in
  // ReadMember.
  writer.WriteMember(KEYWORD_COUNTRY, CString(country.GetTag()));
  writer.WriteMember(KEYWORD_SEED, seed);
  writer.WriteMember(KEYWORD_DATE, date);
}

void SPendingEventPick::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_EVENT: reader.ReadUInt(event); return;
  case KEYWORD_COUNTRY:
  {
    CString letters;
    if (reader.ReadString(letters))
      country = CCountryDataBase::GetInstance()->GetCountryByTag(letters.GetCharPtr());
    return;
  }
  case KEYWORD_SEED: reader.ReadInt(seed); return;
  case KEYWORD_DATE: reader.ReadDate(date); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

// The seed is part of the match, so one event can be pending several times for a country. Answers
// the first match, or -1.
int32_t CPendingEventPicks::Find(uint32_t event, const CCountryTag& country, int32_t seed) const
{
  for (size_t index = 0; index < m_Picks.size(); ++index)
  {
    const SPendingEventPick& pick = m_Picks[index];
    if (pick.event == event && pick.country.GetIndex() == country.GetIndex() && pick.seed == seed)
      return static_cast<int32_t>(index);
  }
  return -1;
}

bool CPendingEventPicks::Remove(uint32_t event, const CCountryTag& country, int32_t seed)
{
  const int32_t index = Find(event, country, seed);
  if (index < 0)
    return false;
  m_Picks.erase(m_Picks.begin() + index);
  return true;
}

void CPendingEventPicks::DropStale(const CTorDate& today)
{
  std::erase_if(m_Picks,
                [&today](const SPendingEventPick& pick)
                {
                  // AddMonths changes the date in place, hence the copy. A pick whose last day is
                  // today is still kept.
                  CTorDate until = pick.date;
                  until.AddMonths(MONTHS_KEPT);
                  return until < today;
                });
}

void CPendingEventPicks::Write(ScriptWriter& writer, int32_t key) const
{
  for (const SPendingEventPick& pick : m_Picks)
    writer.WriteMember(key, pick);
}

void CPendingEventPicks::ReadEntry(ScriptReader& reader)
{
  SPendingEventPick pick;
  reader.ReadObject(pick);
  // Checked only after the whole object is read, so the reader stands past a dropped entry. The
  // events and countries must be loaded before this runs.
  if (CEvent::Find(pick.event) == nullptr || pick.country.IsNull() ||
      pick.country.GetIndex() >= CCountryDataBase::GetInstance()->GetCountryCount())
  {
    KLOG(LOG_ERROR) << "Pending event pick of event #" << pick.event << " for '" << pick.country.GetTag()
                    << "' dropped in " << reader.GetFileName() << " line: " << reader.GetLine() << std::endl;
    return;
  }
  m_Picks.push_back(pick);
}
