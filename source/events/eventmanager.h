// CEventManager: the scripted events of the game. So far its daily and monthly steps, empty until the
// events are read, and the events fired at once by effects, kept in the order they came.
#pragma once

#include "events/eventscope.h"
#include "script/id.h"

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
  static void DestroyInstance();

  void DailyUpdate() {}
  void MonthlyUpdate() {}

  // Fires the event for the scope now; the scope's owner may destroy it on return.
  void FireEvent(const CEvent& event, const CEventScope& scope);
  const std::vector<SFiredEvent>& GetFiredEvents() const { return m_Fired; }

private:
  CEventManager() = default;

  std::vector<SFiredEvent> m_Fired;
};
