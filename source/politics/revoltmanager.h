// CRevoltManager: the revolts of the countries' provinces. Its daily step per country comes with the politics
// of revolts; until then it does nothing.
#pragma once

class CCountry;

class CRevoltManager
{
public:
  static CRevoltManager* GetInstance()
  {
    static CRevoltManager manager;
    return &manager;
  }

  void DailyUpdate(CCountry& country) {}
};
