// CGameState: the running game: its date and clock, the world's provinces and countries as the game sees
// them, who controls each country and the players, wars, rebel factions, factions, global flags and
// variables, the diplomatic organisations, weather, diplomacy, combat, statistics, victory conditions and the
// AI objects. CCurrentGameState (state/currentgamestate.h) is the one instance; it is reset and refilled for
// every game and never replaced while the program runs.
#pragma once

#include "combat/combatmanager.h"
#include "config/flags.h"
#include "config/variables.h"
#include "core/date.h"
#include "core/list.h"
#include "core/random.h"
#include "core/string.h"
#include "diplomacy/diplomacy.h"
#include "economy/convoylists.h"
#include "events/pendingeventpicks.h"
#include "map/weathermanager.h"
#include "script/id.h"
#include "script/persistent.h"
#include "state/gameplaysettings.h"
#include "state/majorrating.h"
#include "state/player.h"
#include "state/statechecksum.h"
#include "state/supplydistances.h"
#include "types/countrytag.h"
#include "types/idtypes.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CBattlePlan;
class CChatBuffer;
class CCommand;
class CClock;
class CCountry;
class CCountryDataBase;
class CDiplomaticOrganisation;
class CFaction;
class CGraphStatistics;
class CGreatBattle;
class CInGameIdler;
class CMap;
class CProvince;
class CRebelFaction;
class CRebelType;
class CSession;
class CSubUnit;
class CTorAI;
class CUnit;
class CVictoryConditionManager;
class CWar;

// A request for help with a province: the province and the indexes of the countries that asked for it.
struct SAlliedObjectiveRequest
{
  int32_t provinceId = 0;
  CList<int32_t> countries;
};

class CGameState : public CPersistent
{
public:
  static constexpr int32_t FIRED_EVENT_BUCKET_COUNT = 511;
  // The id type events are entered under.
  static constexpr uint32_t EVENT_ID_TYPE = ::EVENT_ID_TYPE;
  static constexpr int32_t LEDGER_SLOT_COUNT = 50;
  // Winner and loser of the last land battle, then of the last air and of the last naval battle.
  static constexpr int32_t LAST_BATTLE_LOSS_COUNT = 6;
  static constexpr int32_t CHECKSUM_COUNT = 2;
  // The file that may preset the game-play settings, in the game's folder or the mod's.
  static constexpr const char* GAME_PLAY_SETTINGS_FILE = "gameplaysettings.txt";
  // The colours of the regions and continents, in the "interface" data kind.
  static constexpr const char* COLORS_FILE = "colors.txt";

  CGameState();
  CGameState(const CGameState&) = delete;
  CGameState& operator=(const CGameState&) = delete;
  ~CGameState() override;

  // The AI's own generator starts at construction and at every reset from AI_SEED_BEFORE_SETUP, and the
  // game's set-up seeds it again (SeedAIRandom). A source that a test or a benchmark installs stands in for
  // every one of these seeds; an empty function takes it away.
  static void SetAISeedSource(std::function<int32_t()> source);
  static constexpr int32_t AI_SEED_BEFORE_SETUP = 0;
  // The seed the game's set-up chose for the AI's generator (the host's, which it hands to the machines that
  // join); the installed source's instead when there is one.
  void SeedAIRandom(int32_t seed);

  // The save body (state/savegame.cpp): the members in their fixed order; in a shared game (multiplayer)
  // without the local player's automation.
  void WriteMembers(ScriptWriter& writer) const override;
  // One member of the save body, in any order and number; a province id or a country tag as the key reads
  // that province or country. Indexes, ids and counts out of their ranges are reported and dropped.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Resets the game, then reads a save body from the reader: the game state is that of the save, every
  // country has the in-game controller again, the world is prepared as a loaded one (PrepareWorld) and the
  // game counts as loaded. False when the body was not read whole (a file exception, input no writer
  // produces, a save cut off inside a block), with an error line; what was read stays, and no game may
  // start from it.
  bool LoadSaveGame(ScriptReader& reader);
  // After a save is read: each silo's wing and missiles at its controller's research and models, and the
  // silo listed for that controller in its silo list (none of it saved).
  void RelistSilos();
  // Every armed silo counts for its controller's nuclear forces, its strength and its missiles. The counts are
  // not saved: a new game and a loaded one make them alike as play begins, from the silos on the map.
  void CountSilos();

  // --- Start-up and reset ---

  // The start-up initialisation, once all databases are loaded: the clock, the statistics' placeholders,
  // the factions, the provinces and countries, a reset, the diplomatic organisations, the region and
  // continent colours, and last "gameplaysettings.txt" (the mod's alone when a mod is active).
  void ReadGamePlaySettings();
  // An organisation for each definition of the organisation table, in place of those there were.
  void CreateDiplomaticOrganisations();
  // Empties the state of the game before a new game is set up or a save is read: every dynamic object is
  // deleted, the provinces, countries, organisations, statistics and factions are reset, and nothing of the
  // previous game survives (variables, queued unit deletions and the checksums included). The provinces,
  // countries, controllers, players and the game-play settings stay.
  void Reset();
  // What every game runs before its first hour, once its world is set up from the history (a new game) or
  // read from a save (a loaded one), so that both derive the same from the same state: every province's
  // map caches, modifiers, development index (where none was set), latitude, night, season and weather
  // state; the weighing of the provinces' output; the convoys in the provinces and areas of their routes;
  // the blockades; the capitals; and for a loaded game the countries' modifier totals. A new game also
  // books its first day's income, which a save holds, and mans every country's convoys once.
  void PrepareWorld(bool newGame);
  // A new game's weather before its first hour, unless the tutorial stopped the AI: the manager's rounds with
  // every province's step after each. A loaded game goes on from the weather it saved.
  void WarmUpWeather();
  // Every country's derived state rebuilt from what it holds: its modifier totals, as a load rebuilds them.
  // The front end runs it on entry, so that a game left for it shows its countries as they stand.
  void RefreshAllCountries();
  // Reads the game-play settings file of the path into the game state, its keys those of a save body; a missing
  // file is normal and reads nothing.
  void ReadGamePlaySettingsFile(const CString& path);

  // --- Provinces and countries ---

  // The country table's countries by index, every controller the AI.
  void SetCountries(const CCountryDataBase& countries);
  // The provinces by id (null entries allowed), each set up after the map's loading; then the allied
  // objective requests sized to the countries.
  void SetProvinces(const std::vector<CProvince*>& provinces);
  // The map's province objects, ids 0 to its count - 1.
  void SetProvinces(const CMap& map);
  // Empties the provinces when they are the map's, which is about to delete them.
  void ForgetProvincesOf(const CMap& map);
  // Every province's set-up after the map's loading again, in id order.
  void InitProvincesAfterMapLoad();
  int32_t GetProvinceCount() const { return static_cast<int32_t>(m_Provinces.size()); }
  // Null outside 0 .. count - 1.
  CProvince* GetProvince(int32_t id) const
  {
    return id >= 0 && static_cast<size_t>(id) < m_Provinces.size() ? m_Provinces[static_cast<size_t>(id)] : nullptr;
  }
  const std::vector<CProvince*>& GetProvinces() const { return m_Provinces; }
  virtual int32_t GetCountryCount() const { return static_cast<int32_t>(m_Countries.size()); }
  // Null outside 0 .. count - 1.
  CCountry* GetCountry(int32_t index) const
  {
    return index >= 0 && static_cast<size_t>(index) < m_Countries.size() ? m_Countries[static_cast<size_t>(index)]
                                                                         : nullptr;
  }
  const std::vector<CCountry*>& GetCountries() const { return m_Countries; }
  // The country at the first tag goes on under the second, and the one at the second takes the first tag with
  // its history, government and capitals; relations, wars and statuses naming the first tag move to the second,
  // each tag keeps its colour, and with followPlayer the local player follows the country that changed. Runs
  // inside command execution on every machine (state/tagchange.cpp); both tags must be distinct ones of the table.
  void ChangeTags(const CCountryTag& from, const CCountryTag& to, bool followPlayer);

  // --- Players and controllers ---

  // The first player of this machine (the in-game controller's session tells which); the default player,
  // whose automation is all off and whose country is the null tag, when there is none.
  CPlayer& GetLocalPlayer();
  const CPlayer& GetLocalPlayer() const;
  // The first player of the machine; the default player when there is none.
  CPlayer& FindPlayerByMachine(int32_t machineId);
  const CPlayer& FindPlayerByMachine(int32_t machineId) const;
  // Whether an entry of the player list belongs to the machine: the default player, which a machine without
  // one finds, does not count.
  bool HasPlayerOfMachine(int32_t machineId) const;
  // The same for this machine.
  bool HasLocalPlayer() const;
  // Gives this machine's player entry the automation of a game of one that was loaded before the entry was local;
  // nothing while none waits or the entry is still missing.
  void ApplyLoadedAutomation();
  const CList<CPlayer>& GetPlayers() const { return m_Players; }
  void AddPlayer(const CPlayer& player);
  // Removes the first player of the same machine, if any.
  void RemovePlayer(const CPlayer& player);
  // The players of the machine keep their entries without a machine (-1).
  void ForgetMachine(int32_t machineId);
  // No players, every country the AI's, no local country.
  void ResetPlayers();
  // 0 the AI, 1 the local player, any other value a remote player; 0 for a tag outside the table.
  int32_t GetController(const CCountryTag& tag) const;
  bool IsAIControlled(const CCountryTag& tag) const { return GetController(tag) == 0; }
  // The local player (1) also becomes the local country. A tag outside the table changes nothing.
  void SetController(const CCountryTag& tag, int32_t controller);
  const std::vector<int32_t>& GetControllers() const { return m_Controllers; }
  // Whether players or controllers changed since the last question.
  bool HasPlayersChanged();
  // When a game is launched: a human controller of a country no player holds goes back to the AI, with an
  // error line each.
  void AssignControllers();
  const CCountryTag& GetLocalCountry() const { return m_LocalCountry; }

  // --- Events, unit deletion, look-ups ---

  // Events that fired, kept by their ids: an event counts as fired only when the entry of its id was made
  // for this very object. Only objects of the event id type are taken: an entry must never name an
  // object that dies while the game runs.
  void AddFiredEvent(const CReferenceObject* event);
  bool IsEventFired(const CReferenceObject* event) const;
  // After the events were read anew: each entry names the object its id names now; an entry whose id names
  // no event any more goes, as a save's entry would on reading.
  void RepointFiredEvents();
  // The fired events whose option is still to be picked.
  CPendingEventPicks& GetPendingEventPicks() { return m_PendingEventPicks; }
  const CPendingEventPicks& GetPendingEventPicks() const { return m_PendingEventPicks; }
  int32_t GetFiredEventCount() const { return m_FiredEventCount; }

  // Units are deleted at the end of the game hour, never on the spot: the ids wait here in order.
  void QueueUnitDeletion(const CID& unit) { m_UnitsToDelete.push_back(unit); }
  // The first id waiting; false when none is.
  bool PopUnitDeletion(CID& unit);
  int32_t GetQueuedUnitDeletionCount() const { return static_cast<int32_t>(m_UnitsToDelete.size()); }

  // The first organisation, in ascending id, whose "tag", or else whose "orgtag", matches the text in its
  // first three characters in any letter case; null when none does.
  CDiplomaticOrganisation* FindDiplomaticOrganisation(const CString& text) const;
  // Null for an id without an organisation.
  CDiplomaticOrganisation* GetDiplomaticOrganisation(uint32_t id) const;
  int32_t GetDiplomaticOrganisationCount() const { return static_cast<int32_t>(m_DiplomaticOrganisations.size()); }
  // By ascending id.
  const std::map<uint32_t, std::unique_ptr<CDiplomaticOrganisation>>& GetDiplomaticOrganisations() const
  {
    return m_DiplomaticOrganisations;
  }
  // Whether a running or an ended war has exactly this name.
  bool IsWarNameUsed(const CString& name) const;
  // Every running war that one of its sides has left whole goes over to the ended wars, in the list's order:
  // nobody is left to fight it.
  void EndWarsWithoutEnemies();

  // --- Map-wide updates ---

  // Colours the map's regions that have provinces, then its continents, each walk from the first colour of
  // "colors.txt" on and starting over when the colours run out.
  void AssignColors(CMap& map);
  // Hands every province the largest and the average of the provinces' economic values.
  void UpdateProvinceValues();
  // Every province and owner area forgets its convoys, which then enter the areas and provinces of their
  // routes again; passed over while nothing it reads or makes has changed since it last ran.
  void UpdateConvoyAreas();

  // --- Ledger, allied objectives ---

  // Empty outside 0 .. LEDGER_SLOT_COUNT - 1.
  CString GetLedgerSlotText(int32_t index) const;
  bool IsLedgerSlotFlagSet(int32_t index) const;
  // The text, and the flag 1 when flag is not 0; nothing outside the slots.
  void SetLedgerSlot(int32_t index, const CString& text, int32_t flag);
  // The requests addressed to the country, and those it made; null for an index outside the countries.
  CList<SAlliedObjectiveRequest>* GetRequestsTo(int32_t countryIndex);
  CList<SAlliedObjectiveRequest>* GetRequestsFrom(int32_t countryIndex);
  int32_t GetRequestListCount() const { return static_cast<int32_t>(m_RequestsTo.size()); }
  // Records that the requester asks the country for help at the province, once: in the country's requests
  // and in the requester's. The indexes must be the country table's.
  void AddAlliedObjective(int32_t provinceId, int32_t country, int32_t requester);
  // Withdraws that request from both lists; a record left without countries goes. A request that does not
  // exist changes nothing. The province's icon follows either way.
  void RemoveAlliedObjective(int32_t provinceId, int32_t country, int32_t requester);
  // Every request made by or to the country goes; then every icon follows.
  void ClearAlliedObjectivesOf(int32_t country);
  // The local player's allied objective icon on the province: shown, changed or hidden by what the player asked
  // there and was asked. The requests are equal on every machine; only the icons follow the local player.
  void UpdateAlliedObjectiveIcon(int32_t provinceId);
  // The same for every province, while the game has an in-game controller.
  void UpdateAllAlliedObjectiveIcons();

  // --- Plain members ---

  CGamePlaySettings& GetGamePlaySettings() { return m_GamePlaySettings; }
  const CGamePlaySettings& GetGamePlaySettings() const { return m_GamePlaySettings; }
  const CTorDate& GetCurrentDate() const { return m_Date; }
  void SetCurrentDate(const CTorDate& date) { m_Date = date; }
  CClock* GetClock() const { return m_Clock.get(); }
  float GetClockSeconds() const { return m_ClockSeconds; }
  int32_t GetSpeed() const { return m_Speed; }
  // The game generator's draw count and seed as last copied.
  const std::array<int32_t, CHECKSUM_COUNT>& GetChecksums() const { return m_Checksums; }
  void SetChecksums(int32_t drawCount, int32_t seed) { m_Checksums = {drawCount, seed}; }
  CInGameIdler* GetInGameIdler() const { return m_Idler; }
  CList<CTorAI*>& GetAIs() { return m_AIs; }
  CWeatherManager& GetWeatherManager() { return m_WeatherManager; }
  const CWeatherManager& GetWeatherManager() const { return m_WeatherManager; }
  CDiplomacy& GetDiplomacy() { return m_Diplomacy; }
  CCombatManager& GetCombatManager() { return m_CombatManager; }
  CVictoryConditionManager& GetVictoryConditions() { return *m_VictoryConditions; }
  CList<CRebelFaction*>& GetRebelFactions() { return m_RebelFactions; }
  // The first rebel faction that holds or claims the province, or that the unit belongs to; null for none.
  CRebelFaction* FindRebelFactionOfProvince(int32_t provinceId) const;
  CRebelFaction* FindRebelFactionOfUnit(const CUnit* unit) const;
  // A new rebel faction of the province's controller, of the type (or, for an independence type that finds no
  // country to free there, of the type the database picks), under the next rebel id, last in the list; it
  // raises its rebels of the size in the province. The "RevoltRandom" line names it while "revolt_log" is on
  // (state/rebelfactions.cpp).
  CRebelFaction* CreateRebelFaction(CProvince* province, CRebelType* type, int32_t size, const CString& name);
  CList<CSubUnit*>& GetSunkShips() { return m_SunkShips; }
  // A ship joins the sunk ships after the air units it carried are let go; any other sub-unit is deleted.
  void AddSunkShip(std::unique_ptr<CSubUnit> subUnit);
  CList<CBattlePlan*>& GetBattlePlans() { return m_BattlePlans; }
  CList<CGreatBattle*>& GetGreatBattles() { return m_GreatBattles; }
  CList<int32_t>& GetKnowledgeUpdateList() { return m_KnowledgeUpdates; }
  // Asks the hour's end to bring the countries' knowledge of a province up to date: an id above 0 joins
  // the list; -1 asks for every province and goes to the front (with a debug line naming the caller); any
  // other value asks nothing.
  void UpdateAll(int32_t provinceId, const char* caller, int32_t line);
  CList<CProvince*>& GetSurveillanceList() { return m_Surveillance; }
  std::vector<CUnit*>& GetHourUnits() { return m_HourUnits; }
  // In decreasing order of major rating and of nuclear strength, each cut to the major powers' number, as the
  // last major rating left them (state/majorrating.cpp); saved with the rating histories.
  CList<CCountryTag>& GetMajorList() { return m_MajorList; }
  CList<CCountryTag>& GetNuclearList() { return m_NuclearList; }
  const CList<CCountryTag>& GetMajorList() const { return m_MajorList; }
  const CList<CCountryTag>& GetNuclearList() const { return m_NuclearList; }
  CRatingHistories& GetRatingHistories() { return m_RatingHistories; }
  const CRatingHistories& GetRatingHistories() const { return m_RatingHistories; }
  int32_t GetLastBattleLoss(int32_t index) const;
  void SetLastBattleLoss(int32_t index, int32_t loss);
  // The pride of a fleet sunk by gunfire and the ship credited with it; null when none.
  CSubUnit* GetLastPrideSunk() const { return m_LastPrideSinking[0]; }
  CSubUnit* GetLastPrideSinker() const { return m_LastPrideSinking[1]; }
  void SetLastPrideSinking(CSubUnit* sunk, CSubUnit* sinker) { m_LastPrideSinking = {sunk, sinker}; }
  bool AreRegionsCounted() const { return m_RegionsCounted; }
  void SetRegionsCounted(bool counted) { m_RegionsCounted = counted; }
  bool AreSupplyDistancesOutdated() const { return m_SupplyDistancesOutdated; }
  void SetSupplyDistancesOutdated(bool outdated) { m_SupplyDistancesOutdated = outdated; }
  int32_t GetSupplySetupPasses() const { return m_SupplySetupPasses; }
  bool IsHourInProgress() const { return m_HourInProgress; }
  bool IsDeletingUnit() const { return m_DeletingUnit; }
  void SetDeletingUnit(bool deleting) { m_DeletingUnit = deleting; }
  bool HasAIRunThisHour() const { return m_AIRanThisHour; }
  void SetAIRanThisHour(bool ran) { m_AIRanThisHour = ran; }
  // On from the game start that every machine runs until the next reset; off after construction and a
  // reset, and saved, so that a loaded game has it as the saved one had. The AI strategy's recalculation
  // and the throttled pact updates wait for it.
  bool GetActiveFlag() const { return m_ActiveFlag; }
  void SetActiveFlag(bool active) { m_ActiveFlag = active; }
  // Whether a new convoy gets the transports it wants at once and follows them by itself, rather than
  // starting empty. Kept here, not by a screen, since every machine makes the same convoys; off until the
  // screen that sets it comes, and with every reset.
  bool GetFillNewConvoys() const { return m_FillNewConvoys; }
  void SetFillNewConvoys(bool fill) { m_FillNewConvoys = fill; }
  // While on, every research day completes the level it works on. Kept here, not by the console that sets it,
  // since every machine completes the same levels; off until then, and with every reset.
  bool IsInstantResearch() const { return m_InstantResearch; }
  void SetInstantResearch(bool instant) { m_InstantResearch = instant; }
  // While on, every queued item completes a unit each day, whatever its progress; kept here for the same reason.
  bool IsInstantConstruction() const { return m_InstantConstruction; }
  void SetInstantConstruction(bool instant) { m_InstantConstruction = instant; }
  bool IsOOSShown() const { return m_OOSShown; }
  void SetOOSShown(bool shown) { m_OOSShown = shown; }
  // The months the party drift has run since it last drew targets: one counter for every country of the game,
  // -1 at the start of a game, saved in the body so that a loaded game draws when the running one would.
  static constexpr int32_t PARTY_DRIFT_COUNTER_START = -1;
  int32_t GetPartyDriftCounter() const { return m_PartyDriftCounter; }
  void SetPartyDriftCounter(int32_t counter) { m_PartyDriftCounter = counter; }
  // Yearly updates since the game state was made; never saved or reset.
  int32_t GetYearCounter() const { return m_YearCounter; }

  // --- Clock and hourly tick ---

  static constexpr int32_t SPEED_COUNT = 5;
  // The real seconds of one game hour at the speed (clamped into 0 .. SPEED_COUNT - 1).
  static float GetSecondsPerHour(int32_t speed);
  // The frame's real seconds: enough of them make the tick issuer post the next hourly tick (at most one a
  // call, and none while the last one has not run).
  void AdvanceClock(float seconds);
  // Clamped into 0 .. SPEED_COUNT - 1; answers the speed stored.
  int32_t SetSpeed(int32_t index);
  // The game hour, on every machine, with the tick issuer's checksum list: the ping, the comparison of the
  // checksums, the hourly update and the daily, monthly and yearly ones when the hour starts a new day,
  // month or year, the queued unit deletions, then the end of the hour.
  void HourlyTick(const std::vector<int32_t>& issuerChecksums);
  // Every AI object's turn, once per game hour, in list order; none while the AI is stopped.
  void TickAllAIs();
  // Once, when the game starts and its controllers are final: an AI object for every computer country when
  // this machine issues the ticks, and one for the local player's country, which serves the player's
  // automation without full control; then every war's pairs are told to the AI's agents. In a loaded game
  // the AI's generator goes on from where the save left it, and the tick issuer posts again the commands the
  // save had in flight, which then run first, as they would have in the saved game (the other machines drop
  // theirs: the issuer's reach them).
  void StartAI();
  // A country whose player left goes to the AI; the machine that issues the ticks gives it an object unless
  // it has one.
  void GiveCountryToAI(const CCountryTag& tag);
  // The tick this machine posted has not run yet.
  bool IsTickPending() const { return m_TickPending; }
  // The commands a loaded save had posted that had not run yet, until StartAI posts them again.
  const std::vector<std::unique_ptr<CCommand>>& GetCommandsInFlight() const { return m_CommandsInFlight; }

  // --- The daily state checksum of a game of several machines ---
  // Each machine makes its lists at the end of the hour that starts a day, and its next ping carries the total.
  const CStateChecksums& GetStateChecksums() const { return m_StateChecksums; }
  // Another machine's total of a day (its ping's): this machine's own of that day, once it has it, must be the
  // same; when it is not, the games are reported out of sync ("Games out of sync:" and the state checksum line),
  // the game is paused once, and this machine posts its lists of the day for the others to compare.
  void CompareStateChecksum(int32_t machine, int32_t hours, uint64_t total);
  // Another machine's lists of a day, each value's low word: the first object where they part from this
  // machine's is named in the out-of-sync log ("First differing object: "), and this machine posts its own lists
  // unless it did already.
  void CompareStateChecksums(int32_t machine, int32_t hours, const CStateChecksums::List& theirs);

  // What the clock owner did last about a lagging player at one level of lag: whether the level is armed
  // (its first lag only arms it) and the game day it was last handled on. They steer which commands the
  // clock owner posts and belong to the game: a reset disarms them, and they are not saved.
  struct SLagLatch
  {
    bool set = false;
    int32_t day = 0;
  };
  SLagLatch& GetLagPauseLatch() { return m_LagPauseLatch; }
  SLagLatch& GetLagSlowDownLatch() { return m_LagSlowDownLatch; }

  // The game's chat messages; emptied by a reset. Entered under its id when the registry has not held it yet.
  CChatBuffer& GetChatBuffer();

  // The updates of the hour, the day, the month and the year, run by HourlyTick.
  void HourlyUpdate();
  void DailyUpdate();
  void MonthlyUpdate();
  void YearlyUpdate();

  // Takes the unit out of every list and link that names it (its combats, parent and children, carrier and
  // transport, leader, country, lender, rebels, province, port and base), deletes what it transports the same
  // way, sends a navy's ships to the sunk ships and deletes it (state/unitdeletion.cpp). Unless keepOfficers,
  // its controller loses the officers its sub-units need, by its strength.
  void DeleteUnit(CUnit* unit, bool keepOfficers, int32_t combat);
  // The same without the debug line, the officers' loss and the check of its country's list.
  void DeleteUnitWithoutRefund(CUnit* unit);
  // Where a list of units names a unit the id registry does not know (one deleted without leaving it), as
  // "province 5 air base"; empty when every list is sound. Debug builds run it after every game hour.
  std::vector<std::string> FindStaleUnitEntries() const;

  // Steps of the updates that their own Parts fill in.
  // Every province's supply level and distance afresh (state/supplydistances.h); the flag is cleared.
  void UpdateSupplyDistances();
  // Each faction's province points from the points its members' controlled provinces hold, as a day's second
  // province pass leaves them: a loaded game's totals before its first hour.
  void SumFactionPoints();
  // The working weather settings from the defines, every province's climate and, for a new game, its
  // temperature at its target.
  void PrepareWeather(bool newGame);
  // Every country's rating values, its three parts, major flag and rank and its month's history record, and
  // the major and nuclear lists afresh (state/majorrating.cpp).
  void UpdateMajorRating();
  // The rounded major ratings of every country but the null one.
  CFixedPoint GetTotalMajorRating() const;
  // The ids of the diplomatic organisations the country belongs to, in table order (state/tradepartners.cpp).
  std::vector<uint32_t> CollectOrganisationsOf(const CCountry& country) const;
  // The trade partners in the order the country prefers them (CountryPreference).
  void OrderTradePartners(std::vector<CCountry*>& partners, const CCountry& country,
                          const std::vector<uint32_t>& organisations) const;

  // Told every step the updates run, with the object's id or index (-1 for none), while set; for tests
  // that check the order. An empty function stops it.
  void SetUpdateTrace(std::function<void(const char* step, int32_t object)> trace) { m_UpdateTrace = std::move(trace); }
  void Trace(const char* step, int32_t object = -1) const
  {
    if (m_UpdateTrace)
      m_UpdateTrace(step, object);
  }

  // The seconds the hourly updates spent in five of their stretches, and every recomputation of the supply
  // distances its own, for the debug overlay; never part of the game.
  enum EUpdateStretch : int32_t
  {
    STRETCH_SUPPLY_DISTANCES = 0,
    STRETCH_WEATHER = 1,
    STRETCH_COUNTRIES = 2,
    STRETCH_UNITS_AND_PROVINCES = 3,
    STRETCH_COMBATS_AND_CONVOYS = 4,
    STRETCH_SUPPLY_RECOMPUTATION = 5,
    STRETCH_COUNT = 6,
  };
  double GetUpdateSeconds(int32_t stretch) const;

protected:
  std::map<uint32_t, std::unique_ptr<CDiplomaticOrganisation>> m_DiplomaticOrganisations;
  // Owned.
  CList<CSubUnit*> m_SunkShips;
  bool m_RegionsCounted = false;
  bool m_ActiveFlag = false;
  bool m_FillNewConvoys = false;
  bool m_InstantResearch = false;
  bool m_InstantConstruction = false;
  std::array<int32_t, LAST_BATTLE_LOSS_COUNT> m_LastBattleLosses{};
  CPendingEventPicks m_PendingEventPicks;
  std::array<CSubUnit*, 2> m_LastPrideSinking{};
  bool m_SupplyDistancesOutdated = false;
  int32_t m_SupplySetupPasses = 1;
  CList<CPlayer> m_Players;
  CPlayer m_DefaultPlayer;
  // A game of one loaded before this machine's player entry is local (the setup room loads it with no in-game
  // controller): its automation waits here for the entry.
  CPlayer m_LoadedAutomation;
  bool m_HasLoadedAutomation = false;
  bool m_PlayersChanged = false;
  CFlags m_GlobalFlags;
  CVariables m_GlobalVariables;
  std::unique_ptr<CClock> m_Clock;
  bool m_HourInProgress = false;
  std::array<int32_t, CHECKSUM_COUNT> m_Checksums{};
  // Owned.
  CList<CTorAI*> m_AIs;
  CSimpleRandom m_AIRandom;
  // Read from a save for the AIs that StartAI makes: the countries whose AI had a complete pass still to run,
  // and those whose chain-of-command set-up was pending.
  std::vector<int32_t> m_SavedAIFirstPasses;
  std::vector<int32_t> m_SavedAISetups;
  std::vector<std::unique_ptr<CCommand>> m_CommandsInFlight;
  CWeatherManager m_WeatherManager;
  // Working lists only: every recomputation starts afresh from the provinces.
  CSupplyDistances m_SupplyDistances;
  CDiplomacy m_Diplomacy;
  CCombatManager m_CombatManager;
  // Not owned, by id.
  std::vector<CProvince*> m_Provinces;
  CConvoyLists m_ConvoyLists;
  std::vector<CList<SAlliedObjectiveRequest>> m_RequestsTo;
  std::vector<CList<SAlliedObjectiveRequest>> m_RequestsFrom;
  // Not owned, by index: the country table's.
  std::vector<CCountry*> m_Countries;
  std::vector<int32_t> m_Controllers;
  CTorDate m_Date;
  float m_ClockSeconds = 0.0f;
  CInGameIdler* m_Idler = nullptr;
  int32_t m_Speed = 0;
  std::deque<CID> m_UnitsToDelete;
  // Owned.
  CList<CWar*> m_ActiveWars;
  CList<CWar*> m_PreviousWars;
  CCountryTag m_LocalCountry;
  // A fired event's id, and the object it was fired for, which is compared and never followed.
  struct SFiredEvent
  {
    CID id;
    const void* event = nullptr;
  };
  // Each bucket's chain from its front: the latest entry first.
  std::array<std::vector<SFiredEvent>, FIRED_EVENT_BUCKET_COUNT> m_FiredEvents;
  int32_t m_FiredEventCount = 0;
  bool m_DeletingUnit = false;
  bool m_AIRanThisHour = false;
  std::unique_ptr<CGraphStatistics> m_IncomeStatistics;
  std::unique_ptr<CGraphStatistics> m_NationSizeStatistics;
  int32_t m_YearCounter = 0;
  int32_t m_PartyDriftCounter = PARTY_DRIFT_COUNTER_START;
  // Owned.
  CList<CRebelFaction*> m_RebelFactions;
  bool m_OOSShown = false;
  CStateChecksums m_StateChecksums;
  CGamePlaySettings m_GamePlaySettings;
  std::array<CString, LEDGER_SLOT_COUNT> m_LedgerSlotTexts;
  std::array<int32_t, LEDGER_SLOT_COUNT> m_LedgerSlotFlags{};
  // Not owned: the ideology groups'.
  CList<CFaction*> m_Factions;
  bool m_Multiplayer = false;
  CList<int32_t> m_KnowledgeUpdates;
  CList<CProvince*> m_Surveillance;
  std::unique_ptr<CVictoryConditionManager> m_VictoryConditions;
  std::vector<CUnit*> m_HourUnits;
  CList<CCountryTag> m_MajorList;
  CList<CCountryTag> m_NuclearList;
  CRatingHistories m_RatingHistories;
  // Owned.
  CList<CGreatBattle*> m_GreatBattles;
  CList<CBattlePlan*> m_BattlePlans;
  // The current game state's own, here since the start-up and the reset clear them.
  bool m_LoadedFromSave = false;
  bool m_AIStopped = false;
  int32_t m_TutorialChapter = 0;
  bool m_GameStarted = false;

  // Beside the record: the tick this machine posted and has not run yet, the trace of the updates and the
  // time they took.
  bool m_TickPending = false;
  SLagLatch m_LagPauseLatch;
  SLagLatch m_LagSlowDownLatch;
  std::unique_ptr<CChatBuffer> m_ChatBuffer;
  std::function<void(const char*, int32_t)> m_UpdateTrace;
  // The registry's objects in FindStaleUnitEntries' open table of addresses (null in an empty slot), as it
  // last collected them, and the registry's change count then.
  mutable std::vector<const void*> m_AliveObjects;
  mutable uint64_t m_AliveObjectsAt = 0;
  std::array<double, STRETCH_COUNT> m_UpdateSeconds{};

private:
  friend class CSaveBody;
  friend class CStateChecksumWalk;

  // Every request list emptied, one per country.
  void ResizeRequestLists();
  // The session of the in-game controller; null while there is none.
  CSession* GetIdlerSession() const;
  // Made for the country, which names it, and appended to the AI list.
  CTorAI* CreateAI(CCountry& country);
  // The issuer's list differs from this machine's: the lines, the generator's recorded seed, and once per
  // game state the dialog and the pause.
  void ReportOutOfSync(const std::vector<int32_t>& issuerChecksums);
  // Once per game state: the out-of-sync dialog and the pause.
  void ShowOutOfSync();
  // The day's lists and the comparison of the totals that others reported for the day before this machine had it.
  void RecordStateChecksums();
  // This machine's lists of the day for the other machines, once a game.
  void PostStateChecksums(int32_t hours);
  void DeleteQueuedUnits();
  // The steps both deletions share; the full one's officers, line and list check come first.
  void UnlinkAndDeleteUnit(CUnit* unit, bool keepOfficers, int32_t combat, bool refund);
  // The "major_ranking" block of the save body: the lists and the rating histories.
  void WriteMajorRanking(ScriptWriter& writer) const;
  void ReadMajorRanking(ScriptReader& reader);
  // The land provinces the country controls, in its order.
  template <typename Step> void ForEachControlledLandProvince(const CCountry& country, Step step) const;
  // The daily production and trade of the economy buildings.
  void RunDailyTrade();
  // The seconds of the game state's clock, 0 without one.
  double ClockTime() const;
  // A chain of the fired events: the id's hash modulo the bucket count.
  static size_t GetFiredEventBucket(const CID& id);
};
