// CEventCandidates: the country events the monthly pass found possible for one country, in load order, which
// the daily pass rolls until the next month. The events belong to the event manager; a save keeps their ids.
#pragma once

#include <cstdint>
#include <vector>

class CEvent;
class ScriptReader;
class ScriptWriter;

class CEventCandidates
{
public:
  void Clear() { m_Events.clear(); }
  void Append(const CEvent* event) { m_Events.push_back(event); }
  const std::vector<const CEvent*>& GetEvents() const { return m_Events; }
  bool IsEmpty() const { return m_Events.empty(); }

  // "candidate_events" with the events' ids in list order; nothing while the list is empty.
  void Write(ScriptWriter& writer) const;
  // The ids of the member's block appended in order; an id that names no country event is reported with file
  // and line and left out.
  void Read(ScriptReader& reader);

private:
  std::vector<const CEvent*> m_Events;
};
