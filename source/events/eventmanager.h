// CEventManager: the scripted events of the game, read from the events folder into the country and the
// province events in load order; it owns them. Each month it finds the country events possible for each
// country with land, each day it rolls them. Firing an event lets the AI pick an option for a computer
// country on the machine holding its AI, opens the local player's window, runs the immediate block and
// remembers a fire-only-once event. The AI's picks are kept in the order they were posted until the command
// that carries them exists.
#pragma once

#include "core/array.h"
#include "core/string.h"
#include "events/eventscope.h"
#include "script/id.h"

#include "core/random.h"

#include <functional>
#include <memory>
#include <vector>

class CEvent;

class CEventManager
{
public:
  // An option the AI picked: the event's id, a copy of the scope (its own root) and the option's index.
  struct SPostedPick
  {
    CID event;
    CEventScope scope;
    int32_t option = 0;
  };
  // Events nest at most this deep: an immediate block firing its own event would never end.
  static constexpr size_t MAX_FIRE_DEPTH = 16;

  // Created on first use.
  static CEventManager* GetInstance();
  // Empties the candidate lists of the game's countries, then deletes the events and the manager.
  static void DestroyInstance();

  // The ".txt" files of the events folder in listing order.
  void LoadEvents();
  // Each file's "country_event" and "province_event" blocks, each file's count on Setup. An event without
  // a title, a description or options is kept and reported; one without an id, or whose id another event
  // holds, is reported and not kept, so that a look-up by id never runs the wrong event.
  void LoadEvents(const CArray<CString>& paths);
  const std::vector<std::unique_ptr<CEvent>>& GetCountryEvents() const { return m_CountryEvents; }
  const std::vector<std::unique_ptr<CEvent>>& GetProvinceEvents() const { return m_ProvinceEvents; }
  // One of the country events this manager owns.
  bool IsCountryEvent(const CEvent& event) const;

  // Every country's candidates anew: in load order, the country events with options, not triggered-only and
  // not fired once already, whose condition holds for a country with a province, looking a month ahead. One
  // draw of the game generator for the pass's scope.
  void MonthlyUpdate();
  // The first AI pick of the day seeds the pick generator afresh. Each country with a province rolls its
  // candidates in order: one draw of the game generator for each whose condition holds, which fires when
  // the day's chance is above it (a chance of 1 always). One draw first for the pass's scope.
  void DailyUpdate();

  // The country an event of the scope fires for: the scope's country, else its province's owner.
  static CCountryTag GetEventCountry(const CEventScope& scope);

  // Fires the event for the scope now: nothing for a triggered-only fire-only-once event that fired; an event
  // with options waits for its pick (every machine records it); the AI's pick posted for a computer country
  // whose AI this machine holds, else a window for the local player's country unless the event's window is
  // open; the immediate block run on a copy of the scope; a fire-only-once event remembered. The scope's
  // owner may destroy it on return.
  void FireEvent(const CEvent& event, const CEventScope& scope);
  // The AI's weighted pick among the available options: the first whose truncated running total of
  // weights in hundredths of the sum reaches a draw from 0 to 99, the last available one when none does,
  // the first available one (else 0) when the weights sum to 0.
  int32_t PickOption(const CEvent& event, const CEventScope& scope);
  const std::vector<SPostedPick>& GetPostedPicks() const { return m_Posted; }

  // The AI's picks draw from this instead of the clock-seeded generator (machine-local: the picks reach
  // the other machines only as posted); null restores the generator.
  void SetPickSource(std::function<int32_t()> source) { m_PickSource = std::move(source); }

  // What is this machine's own and not the events': the AI's pick generator and source and the picks posted. A
  // reload of the events hands it from the old manager to the new one.
  struct SMachinePart
  {
    bool reseeded = false;
    CSimpleRandom random;
    std::function<int32_t()> source;
    std::vector<SPostedPick> posted;
  };
  SMachinePart TakeMachinePart();
  void RestoreMachinePart(SMachinePart part);

private:
  CEventManager();
  ~CEventManager();

  std::vector<std::unique_ptr<CEvent>> m_CountryEvents;
  std::vector<std::unique_ptr<CEvent>> m_ProvinceEvents;
  bool m_Reseeded = false;
  CSimpleRandom m_PickRandom;
  std::function<int32_t()> m_PickSource;
  std::vector<SPostedPick> m_Posted;
  // The ids of the events firing now, outermost first.
  std::vector<uint32_t> m_Firing;
};
