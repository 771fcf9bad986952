// CEventManager: the scripted events of the game. So far its daily and monthly steps, empty until the
// events are read.
#pragma once

class CEventManager
{
public:
  // Created on first use.
  static CEventManager* GetInstance();
  static void DestroyInstance();

  void DailyUpdate() {}
  void MonthlyUpdate() {}

private:
  CEventManager() = default;
};
