// HistoryDatabase: the history files, applied between two dates to set the world up for its start date. So
// far the province files of "history/Provinces" (their owners, controllers, cores, populations and building
// levels, undated or dated), the country files of "history/Countries", read into each country's history, and
// the leaders of "history/Leaders" and of the country files, which it owns for the game.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBuilding;
class CEconomyBuildingTemplate;
class CEconomyGoodsTemplate;
class CLeader;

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
    // "economy_building = { key size }": a factory or special building of the template, set to the size.
    CHANGE_ECONOMY_BUILDING,
    // A goods key and an amount: the province's raw-goods deposit of the goods.
    CHANGE_RESOURCE,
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
    CEconomyBuildingTemplate* economyBuilding = nullptr;
    const CEconomyGoodsTemplate* goods = nullptr;
  };

  HistoryDatabase();
  ~HistoryDatabase();

  // Deletes every loaded entry and leader; the countries give their leaders up first.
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
  // Reads one province's file.
  void LoadProvinceFile(int32_t province, const CString& path);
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
  // Applies, in file order, the entries dated after the first date up to the second (from the history's
  // start date on, the undated ones too), and the histories of the leaders waiting in each country; then
  // rebuilds the owner areas.
  void ExecuteHistory(const CTorDate& from, const CTorDate& to);
  // The country files are read; the leaders go to their countries; the history runs from its start to the date in its two passes;
  // then the leaders ranked by the date take up service, as the day of their first rank change has passed, and
  // the countries read their starting units.
  void ExecuteToStartDate(const CTorDate& date);
  // Every waiting leader whose first rank change is dated up to the date becomes available.
  void ActivateLeaders(const CTorDate& date);

  const std::vector<SEntry>& GetEntries() const { return m_Entries; }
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

  std::vector<SEntry> m_Entries;
  std::vector<CString> m_CountryFiles;
  std::vector<std::unique_ptr<CLeader>> m_Leaders;
  std::vector<SHistoryLeader> m_HistoryLeaders;
};

// Created on first use.
HistoryDatabase* GetHistoryDatabase();
