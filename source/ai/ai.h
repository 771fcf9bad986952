// CTorAI: the AI object of one country. It owns the country's ministers, its theatre unit AIs and its naval
// invasions, and once a game hour runs one pass that ticks them and the unit-management tasks of the
// country's three hours of the day. It lives only on the machine that runs the country's AI, reads the game
// and changes it only through posted commands; of it only what ai/aiprogress.h names is saved.
#pragma once

#include "ai/provincefloat.h"
#include "ai/unitairecord.h"
#include "ai/unitidtable.h"
#include "app/reloadregistry.h"
#include "core/date.h"
#include "core/list.h"
#include "script/id.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class CAIAgent;
class CAIEconomyMinister;
class CAIEspionageMinister;
class CAIForeignMinister;
class CAIInvasion;
class CAINuclearMinister;
class CAIPoliticsMinister;
class CAIProductionMinister;
class CAITechMinister;
class CAIUnit;
class CCommand;
class CCountry;
class CDiplomaticAction;
class CFixedPoint;
class CLeader;
class COwnerArea;
class COwnerAreaSet;
class CProvince;
class CSession;
class CSubUnitDefinition;
class CTheatre;
class CUnit;
struct SSavedCountryAI;
struct SSavedInvasion;

// A sub-unit type the AI asks production for, with its priority and its place in order of arrival.
struct CSubUnitConstructionEntry
{
  const CSubUnitDefinition* pUnit = nullptr;
  int32_t nPrio = 0;
  int32_t nSequence = 0;
};

// How a sub-unit type joins units when it is placed: 0 a radio type, 5 to 7 the police and militia, mountain and
// marine types, 3 an armoured one, 1 a support type (narrower than one combat width), 4 a fast and 2 any other.
int32_t GetDeploymentClass(const CSubUnitDefinition& type);

// An area where an invasion might land, with its value and its distance by sea; the province it was ranked by
// (0: its first province).
struct SLandingArea
{
  COwnerArea* area = nullptr;
  int32_t value = 0;
  int32_t distance = 0;
  int32_t province = 0;
};

class CTorAI : public CReloadableInterface
{
public:
  // The hours of the day of a country's heavy tasks are its index, index + 8 and index + 16.
  static constexpr int32_t SLOT_SPACING = 8;
  // One minister for each of seven areas at most.
  static constexpr int32_t MINISTER_COUNT = 7;

  // With full control and the ministers the country's player leaves to the AI (all seven for a computer
  // country), each started.
  explicit CTorAI(const CCountryTag& tag);
  CTorAI(const CTorAI&) = delete;
  CTorAI& operator=(const CTorAI&) = delete;
  // Deletes the unit AIs and invasions unstopped, stops and deletes the ministers; the country no longer
  // names this object.
  ~CTorAI() override;

  // The AI script changed: nothing here is built from it.
  bool OnFileChanged() override;

  const CCountryTag& GetCountryTag() const { return m_Tag; }
  // Null outside the country table.
  CCountry* GetCountry() const;
  // The session through which the country's AI posts its commands; null without a game screen.
  CSession* GetSession() const;
  // Through the country's session; dropped without one.
  void PostCommand(std::unique_ptr<CCommand> command) const;
  // The action's command, posted through the country's session; the caller keeps the action.
  void PostAction(CDiplomaticAction& action) const;

  void SetFullControl(bool full) { m_FullControl = full; }
  bool HasFullControl() const { return m_FullControl; }
  // A complete pass has ended; early ends do not count.
  bool HasCompletedPass() const { return m_FullPass; }
  // The first chain-of-command set-up is still to run.
  bool IsSetupPending() const { return m_SetupPending; }
  // Set by the theatre rebuild and upkeep when a theatre came or went.
  void SetSetupPending(bool pending) { m_SetupPending = pending; }
  // An AI made for a loaded game goes on as the saved one stood.
  void RestoreSavedState(bool completedPass, bool setupPending)
  {
    m_FullPass = completedPass;
    m_SetupPending = setupPending;
  }
  // What the AI carries between hours about its units, for a save (ai/aiprogress.cpp); the loaded game's AI
  // takes it up before its first pass, its theatre agents made again in their order where this machine runs them.
  void SaveProgress(SSavedCountryAI& out) const;
  void RestoreProgress(const SSavedCountryAI& saved);
  // The AI took up a save's progress: it stands where the saved game's stood after that game's passes.
  bool HasRestoredProgress() const { return m_RestoredProgress; }

  // One pass; the game state runs it once a game hour for every object, in list order.
  void Tick();
  // Asks for the memory a pass reads first: a walk over hundreds of objects would otherwise wait for each
  // minister in turn.
  void PrefetchPass() const;

  // The local player's ministers follow the player's automation: an automated area without one gets it,
  // another area loses its own at once. The technology minister's second script flag is set whenever its
  // area is automated.
  void UpdateMinisterAutomation();
  // Deletes the agent: through its parent when it has one, else a unit AI or invasion of this country from
  // its list. Any other agent is left alone.
  void RemoveAgent(CAIAgent* agent);
  // Removes every unit AI whose headquarters lies below the unit (never the unit's own).
  void RemoveUnitAIsBelow(const CUnit* unit);
  // Forgets owner areas that are being destroyed, each list walked once. A unit AI walking its areas only has
  // the entries flagged.
  void OnAreasRemoved(const COwnerAreaSet& areas);
  bool IsAlliedObjective(int32_t province) const;

  // Better parents for a unit being placed. The country's placing runs on every machine, which hold AI
  // objects differently, so both answer what a country without an object gets: the current parent for the
  // first, null for the second.
  CUnit* FindParentForUnit(CUnit* parent, CUnit* unit) const { return parent; }
  CUnit* FindParentForSingleSubUnit(CUnit* parent, CUnit* unit) const { return nullptr; }

  // --- Unit tasks of the pass (ai/aiunittasks.cpp) ---
  // The AI destinations stay as the orders set them (see ai/aiunittasks.cpp).
  void RefreshUnitDestinations();
  // A landless country in a faction lends its units: all but its theatres to the leader (an army in a fellow
  // member's province not), armies also to the member that holds their province; each lending posted.
  void SendUnitsToFactionAllies();
  // Without a pride yet, the ship that may be one with the largest hull and component levels is made it.
  void UpdatePrideOfTheFleet();
  // At war, the objectives its fellow faction members at war and then its war allies asked help for, in their
  // order; a province asked by two is listed twice. Empty at peace.
  void UpdateAlliedObjectives();

  // --- Targets of the theatre agents (ai/aitheatretargets.cpp) ---
  // Every agent's target lists afresh: each convoy of an enemy (at war, or a war target) listed by every agent
  // with naval bases within 3000 of its route, its transports counted for the best placed; each enemy and each
  // threatening country's fleet, and each fleet of the country and its war allies, to the agent whose bases in
  // reach of it are strongest and nearest (the capital's theatre at a fifth of its distance); the oil and industry
  // of each enemy's capital area to the agent with the most air bases within 800. The convoy loads in twentieths.
  void AssignTheatreTargets();

  // --- Objectives (ai/aiobjectives.cpp) ---
  // The province scores afresh: each undefended capital of an enemy (at war, then each war target, both when
  // both) and each naval base of its areas of 5 provinces or fewer, by its whole naval base levels x 100, its air
  // base x 10 and 1000 when it supplies itself; best first.
  void ScoreProvinces();
  // Each headquarters of a hot theatre gets as objectives the provinces of the potential enemies' areas beyond its
  // fronts (those facing a war or a potential enemy), by points x 20, conquest value and 100 for an allied
  // objective, leaving a province to another theatre bordering its area whose fronts lie nearer; a cold
  // theatre's are cleared. Posted only when the set of provinces changes.
  void SetPlanObjectives();

  // --- Forces between the theatre agents (ai/aiforcebalance.cpp) ---
  // Each free submarine fleet to the agent whose enemy convoy load most exceeds its submarines (beyond what its
  // own agent's load keeps); then, while any agent has enemy fleets to fight, each free surface fleet to the
  // agent whose share of those fleets most exceeds its share of the country's surface ships.
  void BalanceFleets();
  // A unit carrying bombers or transport planes goes to the headquarters whose plan lacks them more than its own
  // agent's does (by more than one), or, with strike bombers, to an exposed agent from one that is not.
  void BalanceAirUnits();

  // --- Plans of the theatre agents (ai/aiplantasks.cpp) ---
  // Each agent with a headquarters and a base that wants more lift than its fleets carry is given, one by one,
  // the country's free idle transport fleets nearest its base and largest first (by detach and attach commands);
  // a fleet another agent wanting lift holds only while this one's target needs more than it has.
  void AssignTransportFleets();
  // With force, or until settled: every headquarters' plan gets air and naval stance 2, each agent its threat
  // share (the power of the enemies at war across its theatre's front borders against all agents'), and each
  // front with an area of operations a stance by its power ratio and front factor (a third of the ratio with
  // several enemies, but for the least threatened front). Settled once every front agent's plan has an area.
  void UpdatePlanAttributes(bool force);
  bool IsSettled() const { return m_Settled; }

  // --- Finished units (ai/aideployment.cpp) ---
  // Below DEFCON 4, DEFCON percent of the queued units (not the pool's), each time the one whose sub-units lag
  // furthest behind the current models on average, is scrapped; carriers and units of current models never.
  void AutoScrapUnits();
  // The queue's entries waiting in the pool placed: a single sub-unit into the country's unit that takes it with
  // the fewest sub-units (its make-up weighing the count, its plan's lack of the type taken off), at most a
  // fourth sub-unit for an army; a carrier air group on an empty carrier; a whole unit at the best-fortified
  // province of the capital's area. Each placing posted; an entry without a place stays.
  void AutoDeployUnits();
  // The same for the entries outside the pool, until the manpower of what was placed passes the DEFCON level's
  // share (5 to 80 percent, 0 at DEFCON 5) of the manpower beyond the reinforcements' need.
  void AutoDeployStrategicPool();

  // --- Stranded armies (ai/aistranded.cpp) ---
  // Each army in a province another country controls, in an area where the country has no business, not
  // fighting, carried or heading somewhere it has business, is sent home (FindHomeForStrandedUnit) or, with no
  // home, disbanded.
  void ReturnStrandedUnits();
  // Of the country's own areas the province nearest the unit it can move to (the capital area's at a quarter of
  // the distance); else the nearest in a neighbouring area of an ally bordering no enemy, its own provinces
  // first; else the nearest port of the unit's area; else the acting capital; null for none.
  CProvince* FindHomeForStrandedUnit(const CUnit& unit) const;

  // --- Leaders (ai/aileaders.cpp) ---
  // Each leaderless unit, in list order, posted the free ranked leader not yet given this run who rates best for
  // it, each better one by a quarter or more than the one before.
  void AssignLeaders();
  // For leaderless theatres and then armies, one free land leader each, the first that can rise to the rank the
  // unit accepts, posted that promotion; none for leaderless fleets, air units or divisions.
  void PromoteLeaders();
  // How the unit's own leader rates for it as both stand now; 0 for another country's unit or a leaderless one.
  float GetLeaderRating(const CUnit& unit) const;

  // --- Placement, leaders and landings (ai/aiplacement.cpp) ---
  // The candidates are the root and every unit below it, a unit before its children. For a land unit the theatre
  // or army scoring best, by 3 less the children of the unit's kind it has already when it is the kind just above,
  // plus the sub-units of the unit it still lacks; the root for any other unit or when nothing scores better.
  CUnit* FindBestParentUnit(CUnit* root, const CUnit* unit) const;
  // The candidate of a higher kind and the same branch scoring above 0: a land one 4 less both units' sub-units,
  // plus what it lacks of the unit's sub-units; null for none.
  CUnit* FindBestParentForSingleSubUnit(CUnit* root, const CUnit* unit) const;
  // 0 for no leader or one that may not command the unit; else the maximum skill x 100, weighed by each effect of
  // each trait by how it suits the unit, and halved for a police or militia unit.
  float RateLeaderForUnit(const CLeader* leader, const CUnit* unit) const;
  // The strength ratios of the enemy's and rebels' land sub-units in the province (a headquarters brigade a
  // third), raised by a fifth for each coastal fort level.
  float GetHostileLandStrength(const CProvince* province) const;
  // Of the coastal provinces in the enemy areas next to the province's area, the nearest by sea, each own land
  // sub-unit there counting as 34 further; null for none.
  CProvince* FindLandingProvince(const CProvince* province) const;
  // An own area; in a faction it does not lead, a country with transports unless it is minor and fully the AI's;
  // any area otherwise. False for an area without provinces.
  bool CanOperateInArea(const COwnerArea* area) const;
  // A province of the allied objectives lies in the area.
  bool IsAlliedObjectiveArea(const COwnerArea* area) const;
  // Appended to the invasion exclusions unless there.
  void AddFailedInvasionArea(COwnerArea* area);

  // --- Invasions (ai/aiinvasionplanning.cpp) ---
  // Every pass: an invasion stays while its target's area is wanted (a landing area or its neighbour with full
  // control, else an objective of a headquarters), its area listed; the others are cancelled, their fleets
  // stopped at their bases and the armies aboard a fleet in port put ashore.
  void ReviewInvasions(CList<COwnerArea*>& keptAreas);
  // The landing areas afresh, best value first: the enemies' coastal areas (or the unit AI's objectives' areas)
  // reachable by sea from the country's or its allies' naval bases, and friendly areas threatened from outside,
  // each with a random share of its value on top. Areas found unreachable join the exclusions.
  void RankLandingAreas(CAIUnit* unitAI);
  // For each landing area, best first, the nearest spare fit divisions, transports enough for them and escorts
  // up to half their weight in strength become a new invasion; at most three without a unit AI.
  void PlanInvasions(CList<COwnerArea*>& keptAreas, CAIUnit* unitAI);
  // The area's naval base that suits a landing best (near its objectives or the given province, weakly held,
  // beside hostile land); null for none. With an invasion its first fleet must be able to reach it.
  CProvince* ChooseLandingProvince(COwnerArea* area, const CProvince* from, CAIInvasion* invasion,
                                   const CProvince* origin) const;

  // The first chain-of-command set-up: the top of each branch outside its theatre is attached to the
  // headquarters of the theatre it operates in, never an air unit carrying a carrier air group; for the local
  // player's country not what an automated army already commands. Posted only where the clock is issued.
  void AttachUnitsToTheatres(bool isPlayerCountry);
  // The theatre changed or went: its unit AI takes its id and re-reads it, or is removed with it; without full
  // control the unit AIs before it re-plan; a live theatre that none serves gets a new one.
  void UpdateTheatreAI(CTheatre* theatre, bool removed);
  // Each theatre headquarters' agent whose theatre meets one of the war ally's (a shared area, or the ally's
  // headquarters can reach its own) works out its area of operations again, once for each such theatre.
  void UpdateAlliedFronts(const CCountryTag& ally);
  // Theatre headquarters that no theatre holds lose their agents and are disbanded (a player's not while a game
  // runs). True when the pass is to end here: an agent went from a headquarters with units below it.
  bool DisbandOrphanedHeadquarters();
  // Unit AIs without a headquarters adopt their theatre's; once every unit AI is ready, headquarters no theatre
  // holds are disbanded (a computer country's) and free units attached to the headquarters of their province's
  // theatre, or of the nearest unit AI.
  void RepairChainOfCommand();

  // --- Unit orders and queries (ai/aiunitorders.cpp) ---
  // Every order is a command posted through the session, which every machine executes alike.
  // "invasion" first flags every unit AI for replanning. A retreating unit gets nothing; another gets one
  // set-order command with the order's defaults and the patrol country (a fleet's "patrol" keeps it), and,
  // unless the type is "support_attack", the target as its AI destination at once.
  void IssueOrder(int32_t type, CUnit* unit, int32_t target, const CList<int32_t>& objectives, const CTorDate& start,
                  const CTorDate& end, const CID& targetId, const CCountryTag& patrolCountry = CCountryTag());
  // Today, the province as the one objective.
  void MoveUnitTo(int32_t type, CUnit* unit, int32_t province);
  // Nothing for a retreating unit or a province it cannot move to. With recordOnly 1 or more only the AI
  // destination is set. Else: where it stands, an engaged unit is stopped; where it heads already, only a unit
  // in battle is ordered again; a long move with strategic is a strategic redeployment, any other a
  // "move_order" from where it stands (safe with strategic, avoiding with flag). The province becomes its AI
  // destination in every case. The agent is not used.
  void MoveUnit(CUnit* unit, int32_t province, int32_t recordOnly, bool strategic, bool flag, CAIAgent* agent);
  // The null order where it stands unless it has it, no AI destination, its movement cancelled.
  void StopUnit(CUnit* unit);
  // A land unit out of battle to a province beyond it and its neighbours, when it cannot move or the distance
  // is at least speed x 0.25 x 200 at war (600 at peace).
  bool IsLongMove(const CUnit* unit, int32_t province) const;
  // Null for a support attack; else the AI destination, or without one the target of an active order.
  CProvince* GetUnitDestination(const CUnit* unit) const;
  // The same, for a support attack too.
  CProvince* GetUnitTargetProvince(const CUnit* unit) const;
  // An AI destination, or an active order other than a support attack or a carrier's protection.
  bool IsUnitEngaged(const CUnit* unit) const;
  // A new unit AI of the country, started and listed, with the theatre of a theatre headquarters; offered the
  // unit when there is one.
  CAIUnit* CreateUnitAI(CUnit* unit);
  // Where the AI treats the unit as operating from: a carrying fleet's landing or base, a transporting fleet's
  // landing, its base, its destination or location when the country controls it, else the headquarters of the
  // theatre covering it or the nearest one. Null for a unit with neither destination nor location.
  CProvince* GetUnitHomeProvince(const CUnit* unit) const;
  // A unit under a theatre headquarters is attached to the headquarters of the province's theatre (or of the
  // theatre nearest to it) unless it is in that theatre already; nothing without full control.
  void AttachUnitToProvinceTheatre(CUnit* unit, CProvince* province);
  // The province the AI sent the unit to; 0 for none. Kept on this machine only and in no checksum; its saves carry it.
  int32_t GetAIDestination(const CUnit& unit) const;
  void SetAIDestination(const CUnit& unit, int32_t province);
  // What the AI notes of the unit for itself (attack score, open threats, reserve and garrison marks, an army's
  // objectives): this machine's alone, by unit id, in no checksum; its saves carry all but the objectives, which
  // come again from the plans. Made on first use; null for none.
  SUnitAIRecord& GetUnitRecord(const CUnit& unit);
  // The same record, through the asker's memo of its last answer.
  SUnitAIRecord& GetUnitRecord(const CUnit& unit, SUnitAIRecordMemo& memo);
  SUnitAIRecord* FindUnitRecord(const CUnit& unit);
  void ForgetUnitRecord(const CUnit& unit);

  CList<CSubUnitConstructionEntry>& GetRequestQueue() { return m_RequestQueue; }
  // Owned.
  CList<CAIUnit*>& GetUnitAIs() { return m_UnitAIs; }
  CList<CAIInvasion*>& GetInvasions() { return m_Invasions; }
  // Those that exist, in the order they were made.
  std::vector<CAIAgent*> GetMinisters() const;
  CAIForeignMinister* GetForeignMinister() const { return m_ForeignMinister; }
  CAIProductionMinister* GetProductionMinister() const { return m_ProductionMinister; }
  CAIEspionageMinister* GetEspionageMinister() const { return m_EspionageMinister; }
  CAITechMinister* GetTechMinister() const { return m_TechMinister; }
  CAIPoliticsMinister* GetPoliticsMinister() const { return m_PoliticsMinister; }
  CAIEconomyMinister* GetEconomyMinister() const { return m_EconomyMinister; }
  CAINuclearMinister* GetNuclearMinister() const { return m_NuclearMinister; }
  // The navies of the country this AI serves, in list order, with a place or without; kept while the country's
  // roster's command version (units joining, leaving or changing kind move it) holds: every other country's AI
  // that hands out fleet targets reads them.
  const std::vector<const CUnit*>& GetNavies(const CCountry& country);
  // Areas where no invasion is planned; emptied at hour 1 of the second day of every month.
  CList<COwnerArea*>& GetInvasionExclusions() { return m_InvasionExclusions; }
  // Owned, best value first. A record whose area is rebuilt leaves the list and comes back, with the area that then
  // holds its province, at the next review or save.
  CList<SLandingArea*>& GetLandingAreas() { return m_LandingAreas; }
  // The records waiting for their rebuilt areas, in the order they left.
  const std::vector<SLandingArea>& GetDetachedLandingAreas() const { return m_DetachedLandingAreas; }
  // Each back, in value order, with the area its province lies in now; one whose province lies in none goes.
  void ReattachLandingAreas();
  CProvinceFloatList& GetProvinceScores() { return m_ProvinceScores; }
  CList<int32_t>& GetAlliedObjectives() { return m_AlliedObjectives; }

private:
  bool IsPlayerCountry() const;
  // The country's war opponents, then its strategy's war targets; with distinct each country once.
  static std::vector<CCountryTag> ListEnemies(const CCountry& country, bool distinct);
  // A detach when the unit has a parent, then an attach under the headquarters when there is one.
  void MoveUnitToHeadquarters(const CUnit& unit, const CUnit* headquarters);
  // One placing run over the pool's entries or the others; with the others it stops once the manpower placed
  // passes the budget. The number placed.
  int32_t PlaceDeployments(bool pool, CFixedPoint budget);
  // The agents and invasions made for full control go; those the player handed over or asked for stay.
  void DropFullControlAgents();
  void CreateMinisters();
  void DeleteMinisters();
  // Stored, appended and started.
  template <typename Minister>
  void AddMinister(Minister*& slot);
  template <typename Minister>
  void DropMinister(Minister*& slot);
  // Told to the game state's step trace under the country's index.
  void Step(const char* name) const;
  // Through the country's session; dropped without one.
  void Post(std::unique_ptr<CCommand> command) const;

  // The unit tasks of the pass.
  // A loaded game's player country without unit AIs: the top of each branch of active plans gets one.
  void RestorePlayerUnitAIs();
  // The session of this machine posts the hours: unit AIs are made here alone.
  bool IssuesClock() const;
  void ClearInvasionExclusions();
  // Directly after the last record of a value as great or greater.
  void InsertLandingArea(COwnerArea* area, int32_t value, int32_t distance, int32_t province = 0);
  void DeleteLandingAreas();
  // A saved invasion made again with the units that still are the country's, started where it stood.
  void RestoreInvasion(const SSavedInvasion& saved);
  // Each theatre of the country that no unit AI serves gets one, with the theatre's headquarters.
  void EnsureTheatreAIs();
  // A new unit AI of the country for the theatre (0 for none): started, subscribed and listed. Made only where the
  // clock is issued: each decision reaches the game once, as one command.
  CAIUnit* MakeUnitAI(int32_t theatreId);
  // A unit AI whose theatre is gone is stopped and removed, its unit released by command; any other is ticked.
  void TickUnitAI(CAIUnit* unitAI);
  // The country's theatre of the id number; null for none.
  CTheatre* FindTheatre(int32_t id) const;
  void ShiftDivisionsBetweenUnitAIs() { Step("CTorAI::ShiftDivisionsBetweenUnitAIs"); }
  void ClearUnitTypeCounters();

  CCountryTag m_Tag;
  uint32_t m_ReloadWord = 0;
  bool m_FullControl = true;
  CList<CSubUnitConstructionEntry> m_RequestQueue;
  CList<CAIUnit*> m_UnitAIs;
  // The country's theatre-kind units in list order, kept while its unit roster's make-up version and its list's
  // size stay: the orphan check of every pass would otherwise read every unit of the country.
  std::vector<CUnit*> m_TheatreUnits;
  uint64_t m_TheatreUnitsVersion = 0;
  int32_t m_TheatreUnitsListSize = -1;
  std::vector<const CUnit*> m_Navies;
  const CCountry* m_NaviesCountry = nullptr;
  uint64_t m_NaviesVersion = 0;
  // The reach of each set of naval bases the agents had at the last hand-out, over the sea zones asked about
  // (aitheatretargets.cpp): it depends on the bases and the map's naval distances alone.
  struct SReachMemo;
  std::vector<std::shared_ptr<SReachMemo>> m_ReachMemos;
  // What the last orphan check was made over, when it found no orphan and every unit it read up its chain was
  // the country's own: while the roster's versions and the theatres' heads stay, the next finds none either.
  struct SOrphanCheck
  {
    uint64_t makeUpVersion = 0;
    uint64_t commandVersion = 0;
    std::vector<CID> heads;
    bool clean = false;
  };
  SOrphanCheck m_OrphanCheck;
  // The country's unit list as the chain-of-command repair walks it, copied again on the same terms: the walk
  // goes over a copy, and a copy made every pass would read every list node every hour.
  std::vector<CUnit*> m_RepairUnits;
  uint64_t m_RepairUnitsVersion = 0;
  int32_t m_RepairUnitsListSize = -1;
  // The places in that copy of the units the repair does not pass by at once, each with its unit (the copy's line
  // of each would be a wait of its own every country-hour), kept while the roster's command version stays (0: none
  // taken).
  struct SRepairPick
  {
    size_t index = 0;
    CUnit* unit = nullptr;
  };
  std::vector<SRepairPick> m_RepairPicks;
  uint64_t m_RepairPicksVersion = 0;
  // Where the last orphan check found the theatre list's nodes and what it read of each theatre: every pass walks
  // them first, long after the last one left them, and PrefetchPass asks for them again. Addresses only, never
  // read through: a theatre gone since costs one wasted look-ahead.
  static constexpr size_t THEATRE_LINES = 24;
  std::array<uintptr_t, THEATRE_LINES> m_TheatreLines{};
  uint32_t m_TheatreLineCount = 0;
  // What the daily passes keep of the country's units while its roster's versions stand (ai/ai_local.h).
  struct SPassMemos;
  std::unique_ptr<SPassMemos> m_PassMemos;
  CList<CAIInvasion*> m_Invasions;
  CAIForeignMinister* m_ForeignMinister = nullptr;
  CAIProductionMinister* m_ProductionMinister = nullptr;
  CAIEspionageMinister* m_EspionageMinister = nullptr;
  CAITechMinister* m_TechMinister = nullptr;
  CAIPoliticsMinister* m_PoliticsMinister = nullptr;
  CAIEconomyMinister* m_EconomyMinister = nullptr;
  CAINuclearMinister* m_NuclearMinister = nullptr;
  // In the order they were made, the first m_MinisterCount entries; kept in the object, where a pass finds
  // them without a walk over list nodes.
  std::array<CAIAgent*, MINISTER_COUNT> m_Ministers{};
  int32_t m_MinisterCount = 0;
  CList<COwnerArea*> m_InvasionExclusions;
  bool m_FullPass = false;
  bool m_SetupPending = true;
  bool m_RestoredProgress = false;
  bool m_Settled = false;
  CList<SLandingArea*> m_LandingAreas;
  std::vector<SLandingArea> m_DetachedLandingAreas;
  CProvinceFloatList m_ProvinceScores;
  CList<int32_t> m_AlliedObjectives;
  // By the unit id's type and number.
  CUnitIdTable<int32_t, false> m_Destinations;
  CUnitIdTable<SUnitAIRecord, true> m_UnitRecords;
};
