// HistoryDatabase: the history files of "history/" (Provinces, Countries, Diplomacy, Wars, Leaders), applied
// between two dates to set the world up for its start date, and handed over to the game when play begins.
// The country histories go over to their countries at the hand-over, which save them with what play records.
#pragma once

#include "core/date.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCountryHistory;
class CDiplomaticHistory;
class CHistoryEntry;
class CLeader;
class CProvinceHistory;
class CWar;

class HistoryDatabase
{
public:
  HistoryDatabase();
  ~HistoryDatabase();

  // Deletes what was loaded: the province histories, the country histories' entries, the diplomatic entries,
  // the wars and the leaders (the countries give them up first); the global war history is emptied. The
  // infrastructure default runs again on the next execution, as the provinces' reset zeroed the levels.
  void Clear();
  // Clear, the leader counter back to 1, then the five folders in the order Provinces, Countries,
  // Diplomacy, Wars, Leaders; the leaders of the country files that carry no id are numbered after those of
  // the leader files.
  void LoadAll();

  // Moves the world from one date to the other, forwards or backwards: provinces, the one-time sea
  // infrastructure, countries with their waiting leaders, diplomacy, the wars; then the owner and supplier
  // areas, also when the dates are equal. Refused with an Error line after the hand-over until the next
  // Clear: the global war history would name entries the game has deleted.
  void ExecuteHistory(const CTorDate& from, const CTorDate& to);
  // The two executions of a start ("-1.1.1" to "2.1.1", then to the date), then the starting units.
  void ExecuteToStartDate(const CTorDate& date);
  // At the start of play: the province histories go, the country histories' entries move into their
  // countries, the diplomatic entries up to the date and the wars move into the game state (a pending war starting after the date is deleted; the active ones lose their
  // entries after the date), then the leaders go to their countries. Once per load.
  void TransferToGame(const CTorDate& date);
  // Every loaded leader, in file order, waits in its country; those whose first rank falls on or before the
  // game date take up service with their history applied up to it. The database keeps owning them: the
  // countries' lists do not, and a save names them by id. Once per load.
  void GiveLeadersToCountries();
  // Out of the war lists, not deleted; its changes leave the global war history.
  void RemoveWar(CWar* war);

  // Each country takes the units file names of its history's "oob" changes dated up to the date (without
  // one: all of them), then reads its units file.
  void LoadStartingUnits(const CTorDate& date);
  void LoadStartingUnits();
  // A leader that a country's history made: kept for the game, deleted by Clear, which first takes it out of
  // the country's leaders and of the history changes naming it. Without an id it is numbered now, or after
  // the leader files while LoadAll runs.
  void KeepLeader(std::unique_ptr<CLeader> leader, const CCountryTag& country);

  // Null for an id outside the map.
  const CProvinceHistory* GetProvinceHistory(int32_t province) const;
  // By country index; null outside the table or before the countries are loaded. Empty after the hand-over.
  const CCountryHistory* GetCountryHistory(int32_t index) const;
  CDiplomaticHistory& GetDiplomaticHistory() { return *m_Diplomacy; }
  // Every change of every war file, in date order (equal dates in file order); owned by the wars.
  const std::vector<CHistoryEntry*>& GetGlobalWarHistory() const { return m_GlobalWarHistory; }
  const std::vector<std::unique_ptr<CWar>>& GetActiveWars() const { return m_ActiveWars; }
  const std::vector<std::unique_ptr<CWar>>& GetPendingWars() const { return m_PendingWars; }
  // The leaders of the leader files, in file order.
  const std::vector<std::unique_ptr<CLeader>>& GetLeaders() const { return m_Leaders; }
  bool IsHandedOver() const { return m_HandedOver; }

  // The loaders of LoadAll, each over its folder of the data kind history.
  void LoadProvinces();
  void LoadCountries();
  void LoadDiplomacy();
  void LoadWars();
  void LoadLeaders();
  // One province's file read into its history (a second file of the province adds to it); an id outside
  // 1 ... count - 1 reads nothing.
  void LoadProvinceFile(int32_t province, const CString& path);
  // A country's file ("TAG.txt", "tag - Name.txt"), its upper-cased name looked up as a tag, read into the
  // country's history.
  void LoadCountryFile(const CString& path);

private:
  struct SHistoryLeader
  {
    std::unique_ptr<CLeader> leader;
    CCountryTag country;
  };

  void DeleteLeaders();
  void DeleteHistoryLeaders();
  void DeleteWars();
  // One per province of the map (else of the game state), unless there are some.
  void MakeProvinceHistories();
  // One per country of the table, unless there are some.
  void MakeCountryHistories();
  void LoadLeaderFile(const CString& path);
  void LoadUnitsFiles(const CTorDate* upTo);
  void ApplyInfrastructureDefault();
  void SortWarLists();

  // By province id, entry 0 included.
  std::vector<std::unique_ptr<CProvinceHistory>> m_ProvinceHistories;
  // By country index, entry 0 included.
  std::vector<std::unique_ptr<CCountryHistory>> m_CountryHistories;
  std::unique_ptr<CDiplomaticHistory> m_Diplomacy;
  std::vector<CHistoryEntry*> m_GlobalWarHistory;
  std::vector<std::unique_ptr<CWar>> m_ActiveWars;
  std::vector<std::unique_ptr<CWar>> m_PendingWars;
  std::vector<std::unique_ptr<CLeader>> m_Leaders;
  std::vector<SHistoryLeader> m_HistoryLeaders;
  bool m_InfrastructureDefaultDone = false;
  // While LoadAll reads: the country files' leaders without an id wait for their numbers.
  bool m_Loading = false;
  bool m_LeadersGiven = false;
  bool m_HandedOver = false;
};

// Created on first use.
HistoryDatabase* GetHistoryDatabase();
