// HistoryDatabase: the history files, applied between two dates to set the world up for its start date. So
// far the province files of "history/Provinces", each read into a province history of its own, the country files of "history/Countries", read into each country's history, and
// the leaders of "history/Leaders" and of the country files, which it owns for the game.
#pragma once

#include "core/date.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CLeader;
class CProvinceHistory;

class HistoryDatabase
{
public:
  HistoryDatabase();
  ~HistoryDatabase();

  // Deletes every province history and leader; the countries give their leaders up first.
  void Clear();
  // Reads the province files of "history/Provinces" and its sub-folders (a mod's files first): a file
  // "123 - Name.txt" is province 123; names without a province id in the map's range are passed over. Then
  // the leaders, and the list of the country files.
  void LoadAll();
  // Each listed country file read afresh into its country's history, which a game state's reset empties; the
  // leaders of the files read before go first.
  void LoadCountryFiles();
  // Deletes the leaders loaded before and sets the leader counter to 1, then reads every file of
  // "history/Leaders": each entry a leader's number and its block.
  void LoadLeaders();
  // Every loaded leader waits in its country (once) until its first rank change.
  void GiveLeadersToCountries();
  void LoadLeaderFile(const CString& path);
  // Reads one province's file into the province's history (a second file of the province adds to it).
  void LoadProvinceFile(int32_t province, const CString& path);
  // Null for a province without a file.
  const CProvinceHistory* GetProvinceHistory(int32_t province) const;
  // A country's history file ("TAG.txt" or "TAG - Name.txt" in "history/Countries"), read into the country's
  // history.
  void LoadCountryFile(const CString& path);
  // Each country takes the units file names of its history's "oob" changes dated up to the date (without
  // one: all of them), then reads its units file.
  void LoadStartingUnits(const CTorDate& date);
  void LoadStartingUnits();
  // A leader that the country's history made: kept for the game, deleted by Clear, which first takes it out
  // of the country's leaders and of the history changes naming it.
  void KeepLeader(std::unique_ptr<CLeader> leader, const CCountryTag& country);
  // Applies each province's history, in province order, from the first date to the second (forwards the
  // entries dated after the first up to the second), and the histories of the leaders waiting in each
  // country; then rebuilds the owner areas.
  void ExecuteHistory(const CTorDate& from, const CTorDate& to);
  // The country files are read; the leaders go to their countries; the history runs from its start to the date in its two passes;
  // then the leaders ranked by the date take up service, as the day of their first rank change has passed, and
  // the countries read their starting units.
  void ExecuteToStartDate(const CTorDate& date);
  // Every waiting leader whose first rank change is dated up to the date becomes available.
  void ActivateLeaders(const CTorDate& date);

  // In file order.
  const std::vector<std::unique_ptr<CLeader>>& GetLeaders() const { return m_Leaders; }

private:
  struct SHistoryLeader
  {
    std::unique_ptr<CLeader> leader;
    CCountryTag country;
  };

  void DeleteLeaders();
  void DeleteHistoryLeaders();
  void LoadUnitsFiles(const CTorDate* upTo);

  // By province id.
  std::vector<std::unique_ptr<CProvinceHistory>> m_ProvinceHistories;
  std::vector<CString> m_CountryFiles;
  std::vector<std::unique_ptr<CLeader>> m_Leaders;
  std::vector<SHistoryLeader> m_HistoryLeaders;
};

// Created on first use.
HistoryDatabase* GetHistoryDatabase();
