// CPendingEventPicks: the fired events with options whose pick has not come yet, each by event, country, scope
// seed and date. A pick is accepted only while its entry is here and takes the entry with it, so that a
// repeated or invented pick runs nothing. Every machine fires events alike, so the entries are equal
// everywhere; they are saved, as a loaded game must accept the picks still to come.
#pragma once

#include "core/date.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

struct SPendingEventPick : public CPersistent
{
  SPendingEventPick() = default;
  SPendingEventPick(uint32_t eventId, const CCountryTag& tag, int32_t scopeSeed, const CTorDate& fired)
      : event(eventId), country(tag), seed(scopeSeed), date(fired)
  {
  }
  SPendingEventPick(const SPendingEventPick& other)
      : CPersistent(), event(other.event), country(other.country), seed(other.seed), date(other.date)
  {
  }
  SPendingEventPick& operator=(const SPendingEventPick& other)
  {
    event = other.event;
    country = other.country;
    seed = other.seed;
    date = other.date;
    return *this;
  }

  // "event", "country" (its letters), "seed", "date".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  uint32_t event = 0;
  CCountryTag country;
  int32_t seed = 0;
  CTorDate date;
};

class CPendingEventPicks
{
public:
  // The window gives a player four months before it picks the first option: after five an entry is stale.
  static constexpr int32_t MONTHS_KEPT = 5;

  void Add(const SPendingEventPick& pick) { m_Picks.push_back(pick); }
  // The first entry of the event, country and seed; -1 when none.
  int32_t Find(uint32_t event, const CCountryTag& country, int32_t seed) const;
  // Takes the first such entry out; false when there is none.
  bool Remove(uint32_t event, const CCountryTag& country, int32_t seed);
  // The monthly pass: entries fired more than MONTHS_KEPT months before today go.
  void DropStale(const CTorDate& today);
  const std::vector<SPendingEventPick>& GetPicks() const { return m_Picks; }
  void Reset() { m_Picks.clear(); }

  // One member under key per entry.
  void Write(ScriptWriter& writer, int32_t key) const;
  // One entry's block: kept when its event exists and its country is in the table, else reported and dropped.
  void ReadEntry(ScriptReader& reader);

private:
  std::vector<SPendingEventPick> m_Picks;
};
