/*
 * Saves a country's candidate events as ids and turns the ids back into event pointers on reading.
 * Write keeps the list's order and Read appends in that order, so the daily rolls take the events
 * in the same sequence after a load. The events must be loaded before Read runs, since each id is
 * checked against the manager's own country events.
 */
#include "events/eventcandidates.h"

#include "core/log.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "log/logcategories.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

void CEventCandidates::Write(ScriptWriter& writer) const
{
  if (m_Events.empty())
    return;
  std::vector<int32_t> ids;
  ids.reserve(m_Events.size());
  for (const CEvent* event : m_Events)
    ids.push_back(static_cast<int32_t>(event->GetId().GetNumber()));
  WriteIntegerList(writer, KEYWORD_CANDIDATE_EVENTS, ids);
}

void CEventCandidates::Read(ScriptReader& reader)
{
  std::vector<int32_t> ids;
  ReadIntegerList(reader, ids);
  const CEventManager& manager = *CEventManager::GetInstance();
  for (const int32_t id : ids)
  {
    // Ids are stored signed, so zero and negative ones are turned away before the cast; -1 would
    // otherwise be looked up as 4294967295.
    const CEvent* event = id > 0 ? CEvent::Find(static_cast<uint32_t>(id)) : nullptr;
    if (event != nullptr && manager.IsCountryEvent(*event))
      m_Events.push_back(event);
    else
      KLOG(LOG_ERROR) << "Candidate event #" << id << " is no country event in " << reader.GetFileName()
                      << " line: " << reader.GetLine() << std::endl;
  }
}
