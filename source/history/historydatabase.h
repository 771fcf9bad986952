// HistoryDatabase: the history files, applied between two dates to set the world up for its start date. So
// far the province files of "history/Provinces": their owners, controllers, cores, populations and building
// levels, undated or dated.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/string.h"

#include <cstdint>
#include <vector>

class CBuilding;

class HistoryDatabase
{
public:
  enum EChange : int32_t
  {
    CHANGE_OWNER,
    CHANGE_CONTROLLER,
    CHANGE_ADD_CORE,
    // "population_total = { amount = n template = t }" (template 1 when not given, -1 keeps the pyramid's).
    CHANGE_POPULATION,
    // A building type's key and its level.
    CHANGE_BUILDING,
  };

  struct SEntry
  {
    int32_t province;
    // Undated entries carry the history's start date, so the first pass applies them.
    CTorDate date;
    EChange change;
    // "XXX" for none.
    CString tag;
    // The population's total and template; the building type and its level.
    int32_t amount = 0;
    int32_t populationTemplate = 1;
    CBuilding* building = nullptr;
    CFixedPoint level;
  };

  // Deletes every loaded entry.
  void Clear() { m_Entries.clear(); }
  // Reads the province files of "history/Provinces" and its sub-folders (a mod's files first): a file
  // "123 - Name.txt" is province 123; names without a province id in the map's range are passed over.
  void LoadAll();
  // Reads one province's file.
  void LoadProvinceFile(int32_t province, const CString& path);
  // Applies, in file order, the entries dated after the first date up to the second (from the history's
  // start date on, the undated ones too), then rebuilds the owner areas.
  void ExecuteHistory(const CTorDate& from, const CTorDate& to);

  const std::vector<SEntry>& GetEntries() const { return m_Entries; }

private:
  std::vector<SEntry> m_Entries;
};

// Created on first use.
HistoryDatabase* GetHistoryDatabase();
