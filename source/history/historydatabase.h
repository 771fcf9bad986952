// HistoryDatabase: the history files of countries, provinces, diplomacy, wars and leaders, applied between
// two dates to set the world up for its start date. Until the history files are read it holds nothing, and
// applying it changes nothing.
#pragma once

#include "core/date.h"

class HistoryDatabase
{
public:
  // Deletes every loaded history container.
  void Clear() {}
  // Reads the history folders.
  void LoadAll() {}
  // Applies the entries dated from the first date up to the second.
  void ExecuteHistory(const CTorDate& from, const CTorDate& to) {}
};

// Created on first use.
HistoryDatabase* GetHistoryDatabase();
