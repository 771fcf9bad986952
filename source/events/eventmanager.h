// CEventManager: the scripted events of the game, read from the events folder into the country and the
// province events in load order; it owns them. Events fired by effects are kept, in the order they came,
// until firing itself is built.
#pragma once

#include "core/array.h"
#include "core/string.h"
#include "events/eventscope.h"
#include "script/id.h"

#include <memory>
#include <vector>

class CEvent;

class CEventManager
{
public:
  // An event fired for a scope: the event's id and a copy of the scope, its own root.
  struct SFiredEvent
  {
    CID event;
    CEventScope scope;
  };

  // Created on first use.
  static CEventManager* GetInstance();
  // Deletes the events and the manager.
  static void DestroyInstance();

  // The ".txt" files of the events folder in listing order.
  void LoadEvents();
  // Each file's "country_event" and "province_event" blocks, each file's count on Setup. An event without
  // a title, a description or options is kept and reported; one without an id, or whose id another event
  // holds, is reported and not kept, so that a look-up by id never runs the wrong event.
  void LoadEvents(const CArray<CString>& paths);
  const std::vector<std::unique_ptr<CEvent>>& GetCountryEvents() const { return m_CountryEvents; }
  const std::vector<std::unique_ptr<CEvent>>& GetProvinceEvents() const { return m_ProvinceEvents; }

  void DailyUpdate() {}
  void MonthlyUpdate() {}

  // Fires the event for the scope now; the scope's owner may destroy it on return.
  void FireEvent(const CEvent& event, const CEventScope& scope);
  const std::vector<SFiredEvent>& GetFiredEvents() const { return m_Fired; }

private:
  CEventManager() = default;
  ~CEventManager();

  std::vector<std::unique_ptr<CEvent>> m_CountryEvents;
  std::vector<std::unique_ptr<CEvent>> m_ProvinceEvents;
  std::vector<SFiredEvent> m_Fired;
};
