// CAIUnit: the military AI of one theatre of a country, or of one unit the player hands to the AI: the unit it
// commands, the units of the theatre sorted into roles, the geography of its front, and its pass, which runs the
// phases due in the game hour. It lives only where the country AI object does, on the machine that issues the
// clock; only its flags and sorted lists are saved (ai/aiprogress.h), and it changes the game only through
// posted commands. The phases that later work fills are empty operations in their places.
#pragma once

#include "ai/agentunitlist.h"
#include "ai/aiagent.h"
#include "ai/frontneighbours.h"
#include "ai/frontrecordmap.h"
#include "ai/provincefloat.h"
#include "ai/unitairecord.h"
#include "ai/unitaiplanstate.h"
#include "ai/unitaitargets.h"
#include "script/id.h"
#include "script/idlookup.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CAir;
class CAIStrategy;
class CCommand;
class CArmy;
class CNavy;
class COwnerArea;
class CTheatre;
class CTorAI;
class CUnitRoster;
struct SSavedAgent;
struct SAreaNeeds;
namespace ai
{
class CFrontRecordIndex;
}

// A province the military AI weighs, defends, garrisons or uses as a rear post, with its weight; the land movement
// fills in the divisions it wants, has on the way, holds and can take.
struct CFrontRecord
{
  CProvince* province = nullptr;
  float spare = 0.0f;
  float weight = 0.0f;
  int32_t wanted = 0;
  int32_t assigned = 0;
  int32_t present = 0;
  int32_t capacity = 0;
};

// The hours of the day at which a country's agents run their heavy phases: the home hour is the country's index
// modulo 24, the others 3, 6 and 9 hours after it.
struct SAIHomeHours
{
  int32_t h0 = 0;
  int32_t h3 = 0;
  int32_t h6 = 0;
  int32_t h9 = 0;
};
SAIHomeHours GetAIHomeHours(int32_t countryIndex);

// A land unit of the country can get from one province to the other: the same owner area, a neighbour, or a
// land route through provinces the country may enter.
bool CanReachByLand(const CCountryTag& tag, CProvince* from, CProvince* to);
// Some neighbouring area belongs to an enemy of the area's country.
bool HasEnemyNeighbour(const COwnerArea* area);

class CAIUnit : public CAIAgent
{
public:
  // Under a new id of the AI's own; the owning country AI posts its commands. One sub-unit-type counter for each
  // type of the sub-unit table.
  explicit CAIUnit(CCountryTag country = CCountryTag(), CTorAI* ai = nullptr);
  // Its unit released first (by command), then its subscriptions given up.
  ~CAIUnit() override;

  bool IsUnitAI() const override { return true; }
  bool HasTheatre() const override { return true; }
  // The countdown reached 0: one pass.
  void OnTick() override { Run(); }
  // Started and subscribed to the unit and controller events, at the tail of each list; the first pass at the
  // next tick.
  void Init();
  // The unit ids the last pass asked to be made are forgotten, the pass runs, the next one at the next tick.
  virtual void Run();
  // One pass: the phases that the hour, the day and the agent's flags call for, in their fixed order.
  virtual void Update();

  // A unit the agent asked for in the previous pass is attached to its unit by command.
  void OnArmyCreated(CUnit* army) override { AttachCreated(army); }
  void OnNavyCreated(CUnit* navy) override { AttachCreated(navy); }
  void OnAirCreated(CUnit* air) override { AttachCreated(air); }
  // A unit being deleted leaves the sorted lists at once: the phases between two sorts walk them.
  void OnArmyRemoved(CUnit* army) override { ForgetSortedUnit(army); }
  void OnNavyRemoved(CUnit* navy) override { ForgetSortedUnit(navy); }
  void OnAirRemoved(CUnit* air) override { ForgetSortedUnit(air); }
  // The country took a small area's province next to the theatre: divisions are sent until they bring twice the
  // enemy's brigades there (ai/aiunitupkeep.cpp).
  void OnProvinceControllerChanged(CCountry* country, CProvince* province) override;

  // Its unit, unless it has one: the unit names it as its agent, its area of operations is worked out (or taken
  // from a plan already active), the unit's plan becomes active by command, and its units are sorted. False when it
  // had a unit already.
  bool AssignUnit(CUnit* unit);
  // A created unit whose agent it already is.
  bool AdoptUnit(CUnit* unit) override { return AssignUnit(unit); }
  // The flags and sorted lists a save carries (ai/aiprogress.cpp). An agent just made for a loaded game takes
  // them up with the saved agent's unit, whose plan it adopts without the command and the sort that a new
  // agent's unit brings.
  void SaveProgress(SSavedAgent& out) const;
  void RestoreProgress(const SSavedAgent& saved);
  // Only its own unit: the AI's records of the unit are cleared, an army's transport target reset by command,
  // the plan made inactive by command.
  void ReleaseUnit(CUnit* unit) override;
  // Its own unit is being deleted: the AI's records of it go, and no command is posted. Commands for a unit that
  // is going would be refused, or, when a load deletes the game's units, reach the loaded unit of the same id.
  void ForgetDeletedUnit(CUnit* unit) override;
  // The country AI ends: what the agent would post on its end would run in whatever game comes next.
  void ForgetCountryAI() { m_AI = nullptr; }
  // Null once the unit is gone.
  CUnit* GetUnit() const;
  // Names the unit without taking it: no link, no command.
  void SetUnit(CUnit* unit);
  // The unit asked to be made in this pass: it is attached when it arrives before the next pass.
  void NoteUnitRequested(const CID& unit) { m_CreatedUnitIds.Append(unit); }
  const CList<CID>& GetRequestedUnits() const { return m_CreatedUnitIds; }

  // The theatre's id number; 0 for none.
  int32_t GetTheatreId() const { return m_TheatreId; }
  void SetTheatre(int32_t theatreId) { m_TheatreId = theatreId; }
  // The theatre of the root agent above it; null when the root serves none or the id names no theatre.
  CTheatre* GetTheatre() const;
  // It serves a theatre: it has one, and no unit or a theatre headquarters.
  bool IsTheatreAI() const;

  // The army arrived, or was put ashore: a fleet that carried it alone goes home, and the AI's reserve and
  // garrison marks of the army are cleared.
  virtual void OnArmyMoved(CUnit* army, CProvince* province);
  void OnUnitArrived(CUnit* unit) override;
  void OnUnitLoaded(CUnit* army) override { OnArmyLoaded(army); }
  void OnUnitUnloaded(CUnit* army, CProvince* province) override { OnArmyMoved(army, province); }

  // Flags of the pass.
  bool IsFullPassPending() const { return m_FullPass; }
  void SetFullPass(bool full) { m_FullPass = full; }
  void SetResortUnits(bool resort) { m_ResortUnits = resort; }
  void SetAirBasesValid(bool valid) { m_AirBasesValid = valid; }
  void SetTargetsValid(bool valid) { m_TargetsValid = valid; }
  void SetAxisPlanned(bool planned) { m_AxisPlanned = planned; }
  void SetNavalPending(bool pending) { m_NavalPending = pending; }
  // The theatre changed: the area of operations is worked out again at once when the agent has its theatre
  // headquarters and theatre, else in the next pass.
  bool IsTheatreChanged() const { return m_OpsAreaDirty; }
  void SetTheatreChanged(bool changed);
  bool IsUnitOrdersChanged() const { return m_UnitOrdersChanged; }
  // Air units sent to a base this week, by the base's province id; by id, as an air unit can die meanwhile.
  std::map<int32_t, CID>& GetAirBaseClaims() { return m_AirBaseClaims; }
  const std::map<int32_t, CID>& GetAirBaseClaims() const { return m_AirBaseClaims; }

  // Set once a pass ran with its unit.
  bool IsReady() const { return m_Ready; }
  void SetReady(bool ready) { m_Ready = ready; }
  // Re-plans at its next update, which clears the flag.
  bool IsReplanFlagged() const { return m_Replan; }
  void SetReplan(bool replan) { m_Replan = replan; }
  // The hierarchy below the agent changed: its forces are to be regrouped, air forces on their own flag.
  // Made by the country AI for itself, while it had full control: such an agent commands what lies below its
  // headquarters as the AI's own, and goes when the country turns out to be the player's.
  bool IsMadeForFullControl() const { return m_MadeForFullControl; }
  void SetMadeForFullControl(bool made) { m_MadeForFullControl = made; }
  void FlagReorganise() { m_Reorganise = true; }
  void FlagAirReorganise() { m_AirReorgPending = true; }
  bool IsReorganiseFlagged() const { return m_Reorganise; }
  bool IsAirReorganiseFlagged() const { return m_AirReorgPending; }
  // The unit left the agent's command: it leaves the sorted lists, which the phases walk until the next sort.
  virtual void DropUnit(CUnit* unit) { ForgetSortedUnit(unit); }
  // The owner areas the theatre protects. Walks lock the list, so that an area destroyed meanwhile only has its
  // entry flagged.
  CList<COwnerArea*>& GetAreas() { return m_ProtectAreas; }
  // One counter for each sub-unit type; the country AI zeroes them once a day.
  std::vector<int32_t>& GetSubUnitTypeCounters() { return m_UnitTypeCounts; }
  void ClearSubUnitTypeCounters() { m_UnitTypeCounts.assign(m_UnitTypeCounts.size(), 0); }

  // --- The phases, in the order of the pass; each empty until the work it names is built ---
  // The area of operations, the rear and the plan axis (ai/aiunitfront.cpp). A theatre agent's area: the
  // provinces of the theatre's borders (and those of the allies it protects) that face a hostile country, a
  // potential enemy or the plan's objectives, posted as the plan's area; nothing without a theatre
  // headquarters or a theatre.
  virtual void UpdateUnitOpsArea(CTheatre* theatre);
  // Stance 3 or 4: the land path from the nearest front province to the nearest reachable objective, posted as
  // the plan's axis when it differs from the plan's; only for a country the AI plays alone.
  virtual void UpdatePlanAxis();
  // A lower unit's area: a stretch of an allied border sized to its share of the divisions there; or, for a
  // theatre headquarters, the binding to its theatre. True when it posted a command.
  virtual bool UpdateSubOpsArea();
  // The front data again from the area of operations, for this agent and every agent below it; then the axis.
  void RefreshFront();
  // A front given from outside (a landing's): stored as the area of operations, then analysed and weighed.
  void SetOpsArea(const CList<CProvince*>& provinces);
  // The friendly land provinces two steps behind the front.
  void CalcRearProvinces(const CList<CProvince*>& front);
  // Whether the area of operations borders a country at war with the agent's; also the hostile and own-front
  // flags.
  bool UpdateFrontState();
  // What lies across the front: the unfriendly land beyond it, the closeness of those provinces to the plan's
  // objectives, own landlocked areas the enemy cut off and the enemy provinces on the way to them.
  void AnalyseFront(const CList<CProvince*>& front);
  // Under stance 0, the province that defends each front province.
  void CalcDefenceLine(const CList<CProvince*>& front);
  // The weight of every front province, heaviest first; the front grows by the protected areas' provinces
  // that border an enemy of their country.
  void CalcFrontWeights();

  // --- Needed divisions and garrison values (ai/aiunitneeds.cpp); they only read the game ---
  // Divisions the owner area needs, 1 or more; the enemy strength met is added to the total, the areas of its
  // group it went into to the visited list.
  int32_t CalcNeededAreaDivs(const COwnerArea* area, int32_t* strength, CList<const COwnerArea*>& visited,
                             bool pactAware);
  // While one stands on the stack (ai/aineedsmemo.h), the estimates share what they read of the game: for a walk
  // over areas, or a pass whose walks read the same game.
  class CNeedsScope;
  // What one province is worth as a garrison post; "detailed" weighs revolt risk, supply and the fleet in port.
  float GetProvinceGarrisonValue(const CProvince* province, bool detailed) const;
  // The garrison value raised by the pressure of threatening neighbours; 0 for a province of no points and no
  // supply of its own beside a hostile country.
  float GetProvinceProtectionValue(const CProvince* province) const;
  // The agent's divisions whose position (where the country AI sees them heading, else where they stand) lies in
  // the area.
  int32_t CountAreaDivisions(const COwnerArea* area) const;

  // --- What the phases keep ---
  const CList<CProvince*>& GetOpsProvinces() const { return m_OpsProvinces; }
  const CList<CProvince*>& GetRearProvinces() const { return m_RearProvinces; }
  const CList<CProvince*>& GetEnemyBorderProvinces() const { return m_EnemyBorderProvinces; }
  const CList<CProvince*>& GetCutOffProvinces() const { return m_CutOffProvinces; }
  const CList<CProvince*>& GetReconnectTargets() const { return m_ReconnectTargets; }
  // By province id.
  const std::map<int32_t, float>& GetObjectiveCloseness() const { return m_ObjectiveCloseness; }
  // Heaviest first, equal weights in weighing order.
  const std::vector<std::unique_ptr<CFrontRecord>>& GetFrontWeights() const { return m_FrontWeights; }
  CFrontRecord* FindFrontRecord(int32_t province) const;
  // Front records weighed elsewhere, heaviest first, in place of the agent's, with their total weight.
  void SetFrontWeights(std::vector<std::unique_ptr<CFrontRecord>> records);
  float GetTotalFrontWeight() const { return m_TotalFrontWeight; }
  // In creation order.
  const std::vector<std::unique_ptr<CFrontRecord>>& GetDefenceRecords() const { return m_DefenceRecords; }
  CFrontRecord* FindDefenceRecord(int32_t province) const;
  bool IsFrontAtWar() const { return m_FrontAtWar; }
  bool IsFrontHostile() const { return m_FrontHostile; }
  bool IsOwnFront() const { return m_OwnFront; }
  // The divisions of the line, filled by the unit sorting.
  TAgentUnitList<CArmy*>& GetLineDivisions() { return m_LineDivisions; }
  // Provinces of the country where enemy landings are about to come ashore.
  CList<CProvince*>& GetThreatenedProvinces() { return m_ThreatenedProvinces; }
  // The command level and headquarters placement (ai/aiunitheadquarters.cpp). A root agent's unit leading 30
  // provinces or more steps up to a theatre headquarters by command, when the AI plays the country alone; where its
  // headquarters is to go is worked out when it has no place yet, when forced and at a front. True when it posted.
  virtual bool UpdateCommandLevel(bool force);
  // 0 (a theatre's) for an area of operations, or else a theatre, of 30 provinces or more; else 1.
  int32_t GetCommandLevel() const;
  // Where UpdateCommandLevel last placed the headquarters; null before.
  CProvince* GetHQTarget() const { return m_HQTarget; }
  // Army headquarters made where too few lead the divisions, the fleets put under the agent's unit, and the land
  // units re-attached to the nearest headquarters with room (ai/aiunitheadquarters.cpp). True when it posted.
  virtual bool OrganiseUnits();
  // The unit's objectives not meant for invasions shared among the armies below it, each to the one with the
  // fewest so far and nearest; an army's plan changes by command only when its provinces differ.
  virtual bool DistributeObjectives();
  // A headquarters unit free to go moves to its place; true when it was sent.
  virtual bool MoveHQ();
  // Where the agent's own headquarters of that kind would best stand: a theatre's own province for a theatre
  // headquarters, else among the theatre's provinces (or the area of the plan's first province) the one near the
  // area of operations, on the side the kind calls for, that holds fewer than 15 divisions.
  CProvince* ChooseHQLocation(int32_t kind) const;
  // The land units of the list (divisions only unless anyKind) that hold the province or head for it are added
  // to assigned, those standing there to present; so are allied units there that the country AI has not engaged.
  void CountUnitsAtProvince(const CProvince* province, const CList<CUnit*>& units, int32_t& assigned,
                            int32_t& present, bool anyKind) const;
  // Army headquarters enough for a fourth of the divisions and one: other agents' idle empty ones are taken
  // over, then headquarters made above the divisions closest to the top. True when one was to be made.
  bool EnsureArmyHQs();
  // Each unit out of its headquarters' reach, or under one that has too many, goes to the nearest candidate
  // with room; the counts of attachments under way keep the candidates from filling past five.
  bool AttachToNearestHQ(const CList<CArmy*>& units, const CList<CArmy*>& candidates);
  // The nearest of the area of operations (of the unit's own theatre agent when it has one) to the province;
  // where the unit stands when there is none; 1,000,000 without a unit.
  float GetUnitDistanceToProvince(const CUnit* unit, int32_t province) const;
  // The front weights and the protected areas (ai/aiunitfront.cpp). The owner areas the agent protects: those
  // of the strategy's protected countries, and the areas of other countries that its theatre claims in the
  // supply groups of its own areas.
  virtual void CalcProtectAreas();
  // The stance posted to its plan and to the agents below; the front weighed again and the reserve released.
  virtual void SetStance(int32_t stance);
  // The agent's upkeep (ai/aiunitupkeep.cpp). The share of the contested front provinces that hold a friendly
  // division, over no more than the line divisions; 1 without a contested one.
  virtual float CalcFrontCoverage();
  // Provinces of the country that enemy landings head for from the sea next to them, kept while they still do.
  virtual void UpdateThreatenedProvinces();
  // The garrison values afresh: the plan's objectives held by the country's side, the allies' objectives, and for
  // a theatre agent its puppets' unheld provinces and its theatre's provinces of some value, trimmed to what its
  // divisions can hold.
  virtual void UpdateTargets();
  // The divisions' strength and the theatre's need into the plan's power values, by command when they changed
  // by a thousand or more.
  virtual void UpdatePlanPower();
  // The divisions (any land unit with allKinds) counted, their combat strength added to the total.
  int32_t CountDivisionStrength(int32_t& total, bool allKinds, bool ignoreThreshold) const;
  // The divisions the theatre's areas need together; their enemies' strength added to the total.
  int32_t CalcNeededTheatreDivs(int32_t& strength);
  // The transport weight of the armies bound for the plan's debark province while an enemy holds it.
  float GetDebarkStrength() const;
  // The armoured and motorised divisions, whole headquarters in place of all their divisions.
  CList<CUnit*> GetMobileUnits() const;
  // The unit sorting (ai/aiunitsort.cpp): the agent's land, naval and air lists rebuilt from the country's units,
  // the invasion fleets' targets, and the divisions split into the line and a reserve sized by the stance and the
  // balance of power; idle support attacks are stopped by command.
  virtual void SortUnits();
  // Some ship of the fleet is below its repair level; false for any other unit.
  bool NeedsRepair(const CUnit* fleet) const;
  // The summed transport capacity of the fleets that may carry troops.
  int32_t GetTotalTransportCapacity() const;
  // What its fleets carry now, as the country AI counts it.
  int32_t GetTransportCapacity() const { return GetTotalTransportCapacity(); }
  // The lift its target province needs while a country at war with its own, the rebels or one its strategy
  // counts hostile holds it; 0 otherwise.
  float GetNeededTransportCapacity() const;
  // The agent holds a front: its area of operations faces a country at war with its own (IsFrontHostile: also
  // one its strategy counts hostile).
  bool HoldsFront() const { return m_FrontAtWar; }
  SUnitAIPlanState& GetPlanState() { return m_PlanState; }
  const SUnitAIPlanState& GetPlanState() const { return m_PlanState; }
  // What the country AI's daily target assignment handed it.
  SUnitAITargets& GetTargets() { return m_Targets; }
  const SUnitAITargets& GetTargets() const { return m_Targets; }
  // The sub-units of the enemy fleets among its targets that still exist.
  int32_t CountTargetFleetSubUnits() const;
  const TAgentUnitList<CArmy*>& GetArmies() const { return m_Armies; }
  const TAgentUnitList<CArmy*>& GetDivisions() const { return m_Divisions; }
  const TAgentUnitList<CArmy*>& GetReserveDivisions() const { return m_ReserveDivisions; }
  const TAgentUnitList<CArmy*>& GetSubHQs() const { return m_SubHQs; }
  const TAgentUnitList<CArmy*>& GetAirborneDivisions() const { return m_AirborneDivisions; }
  const std::vector<CNavy*>& GetNavies() const { return m_Navies; }
  const TAgentUnitList<CNavy*>& GetTransportNavies() const { return m_TransportNavies; }
  // Shortest range first.
  const TAgentUnitList<CAir*>& GetAirUnitSet() const { return m_AirUnitSet; }
  const TAgentUnitList<CAir*>& GetAirUnits() const { return m_AirUnits; }
  const CList<CProvince*>& GetInvasionTargets() const { return m_InvasionTargets; }
  int32_t GetDivisionsAbroad() const { return m_DivisionsAbroad; }
  bool IsResortPending() const { return m_ResortUnits; }
  // The expeditionary forces (ai/aiunitexpedition.cpp), only where the AI plays alone: lent units go home when
  // their lender does not protect where they stand; own units on a partner's ground that the theatre does not
  // claim are lent to it.
  virtual void ProcessExpeditionaryForces();
  // The area is a partner's: a country on the agent's country's side.
  bool IsFriendlyArea(const COwnerArea* area) const;
  // The air units (ai/aiunitair.cpp): the bases the agent may use, scored lowest first against the front (or the
  // enemy heartland), the strategic targets, the enemy fleets and the invasion targets.
  virtual void RecalcAirBases();
  const CProvinceFloatList& GetAirBases() const { return m_AirBases; }
  const CProvinceFloatList& GetStrategicAirBases() const { return m_StrategicAirBases; }
  const CProvinceFloatList& GetMaritimeAirBases() const { return m_MaritimeAirBases; }
  const CProvinceFloatList& GetAirTransportBases() const { return m_AirTransportBases; }
  // Where the enemy fleets near the theatre stood at the last force planning.
  CList<CProvince*>& GetEnemyFleetLocations() { return m_EnemyFleetLocations; }
  // The mean distance from the province to those of the list (the sum doubled when the province is among them);
  // to the plan's objectives when the list is empty, else 10000.
  float GetMeanDistance(const CProvince* province, const CList<CProvince*>& provinces) const;
  // One air pass: tired units rest, units rebase (with the flag, or when enemies close on their base), groups are
  // split and joined where the AI may reorganise, and the free ones fly their missions. True when it posted
  // something.
  virtual bool ProcessAirUnits(bool rebase);
  // Posts the making of an empty unit of the kind (CCreateUnitCommand's numbers) under a new id, which it notes
  // as requested and answers.
  CID CreateUnit(int32_t kind, const CProvince* location, int32_t base);
  // The wings detached in the last pass move into the groups made for them (those that exist), by command.
  void MoveDetachedWings();
  // Each wing waiting for its group: the group's id, then the wing's.
  std::vector<std::pair<CID, CID>>& GetWingMoves() { return m_WingMoves; }
  // The force needs.
  virtual void RecalcForceNeeds();
  // The land movement (ai/aiunitland.cpp): the divisions split into a front and a garrison force, then the front
  // force sent to the front records that want divisions, each move through the country AI; garrison and reserve
  // movement after it when it moved nothing. Only a root agent moves. True when something moved.
  virtual bool ProcessLandMovement();
  // The garrison divisions (their marks kept or cleared, new ones marked), the garrison targets heaviest first, and
  // how many divisions each force gets.
  void SplitFrontAndGarrison(const std::vector<std::unique_ptr<CFrontRecord>>& front, CList<CArmy*>& garrisons,
                             std::vector<CFrontRecord*>& targets, int32_t& garrisonCount, int32_t& frontCount);
  // The front records' wanted counts shared out by weight, the divisions counted at them, and the moves that fill
  // them, in their order; the reserve sent where a record stays short. The budget counts the divisions that may
  // still leave the capital's area for allied ground.
  bool ProcessFrontMovement(const std::vector<std::unique_ptr<CFrontRecord>>& front,
                            const CFrontRecordMap& map, int32_t frontCount, int32_t& budget);
  // The garrison movement (ai/aiunitgarrison.cpp): the garrison divisions shared out over the garrison targets in
  // their order, each target filled from the nearest division of its owner area that its own post can spare; true
  // when one was sent.
  bool ProcessGarrisonMovement(const CList<CArmy*>& garrisons, const std::vector<CFrontRecord*>& targets,
                               int32_t garrisonCount);
  // Reserve divisions that hold no river, coast or fort go back to the rear province that is near, empty and
  // closer to supply; true when one was sent.
  bool ProcessReserveMovement();
  // Fit reserve divisions near the province go to it while it lacks divisions.
  bool ReinforceFront(CProvince* province, int32_t assigned, int32_t wanted);
  // The divisions the province can take against its enemy neighbours: 0 without one, unless it lies in the area
  // of operations.
  int32_t CalcFrontCapacity(const CProvince* province) const;
  // The same, the area of operations read from the ids of its provinces, sorted, instead of from its list: the
  // front's walk asks it for every front province. The ids are sorted when a province first needs them.
  int32_t CalcFrontCapacity(const CProvince* province, std::optional<std::vector<int32_t>>& opsIds) const;
  // The division may go: it is not retreating, not defending (with checkDefence), and enough others stay to
  // face the enemy next door.
  bool CanLeaveProvince(const CUnit* division, const CList<CArmy*>* leaving, bool needCover, bool checkDefence) const;
  // The country's other divisions in the division's province with no AI target and not leaving; 1000 when no
  // hostile country borders it.
  int32_t CountStayingDivisions(const CUnit* division, const CList<CArmy*>* leaving) const;
  // The province is an ally's and the division would leave the capital's area while the budget is spent.
  bool IsCapitalGuard(const CProvince* province, const CUnit* division, int32_t budget) const;
  void UpdateAllyBudget(const CProvince* province, const CUnit* division, int32_t& budget) const;
  // The assigned and present counts of the records from where the units stand and head; with allies, those of the
  // allies owning the protected areas too. Only records of provinces on the country's side are counted into.
  void CountUnitsAtRecords(const TAgentUnitList<CArmy*>& units, const CFrontRecordMap& records,
                           bool anyKind, bool withAllies) const;
  // The same through an index of the records that the caller looks them up in too.
  void CountUnitsAtRecords(const TAgentUnitList<CArmy*>& units, const ai::CFrontRecordIndex& records, bool anyKind,
                           bool withAllies) const;
  // A fleet heading for a province beside an ally's ground asks for the naval phase.
  void CheckEnemyTransport(const CUnit* fleet);
  // Garrison candidates with their value, heaviest first.
  std::vector<std::unique_ptr<CFrontRecord>>& GetGarrisonValues() { return m_GarrisonValues; }
  // The defenders of a weak front province whose battle has gone on too long against them fall back to the
  // allied provinces around it, the supplier first; a full pass follows.
  virtual void WithdrawFromLostBattles();
  virtual void ProcessAirborneMovement();
  // Long marches become strategic redeployments; marches through enemy-held ground are cut short at their next
  // step (a division in a large area) or stopped (a headquarters).
  virtual void ProcessMovementCorrection();
  // The headquarters below the agent's own go next to their divisions when these are out of their reach, when
  // they may not stay where they are, or when they stand at a front at war (ai/aiunitheadquarters.cpp).
  virtual void ProcessSubHQMovement();
  // Where the headquarters would best stand: the province nearest on average to its land units, among those
  // units' positions and the land around them, away from foreign borders; where it stands when none scores.
  CProvince* ChooseSubHQLocation(const CUnit& headquarters) const;
  // Land units of unfriendly countries in the unfriendly provinces of the list.
  virtual int32_t CountHostileArmies(const CList<CProvince*>& provinces) const;
  // The unit transfer (ai/aiunittransfer.cpp): up to count of the agent's divisions that its areas can spare
  // (they keep the keep factor of what they need), nearest the receiving theatre's front first, only fast ones
  // with fastOnly; whole headquarters in place of all their divisions, two levels up at most.
  CList<CUnit*> SelectTransferUnits(int32_t count, bool fastOnly, const CTheatre& receiving, float keep);
  // Each headquarters of the list (then each of their parents noted) whose children are all selected, and which
  // is neither fighting, retreating nor a theatre's, replaces them in the selection.
  void MergeUnitsUpwards(CList<CUnit*>& selected, const CList<CUnit*>& parents) const;
  // The naval transport (ai/aiunittransport.cpp): the divisions each area of the theatre (or of the plan's
  // objectives) needs against those heading there; idle land units given a port to go to as their transport
  // target, stale or surplus targets cleared, and the plan's embark and debark provinces chosen; then the
  // embarkation. Runs when the unit orders changed, when forced (once a day) or for a player's country. True when
  // it ordered the plan's transport or an embarkation.
  virtual bool ProcessTransportation(bool forced);
  // Its transport target when useTarget and it has one; else where the country AI sees it heading, else where it
  // stands.
  CProvince* GetUnitHeading(const CUnit* unit, bool useTarget) const;
  // The agent's divisions (any land unit with allKinds) heading into the area or into allied ground joined to it
  // overland; their combat strength is added to the total.
  int32_t CountUnitsHeadingToArea(const COwnerArea* area, int32_t* total, bool allKinds) const;
  // CountUnitsHeadingToArea for each area, in their order, without the strengths: each unit's heading is read once.
  std::vector<int32_t> CountUnitsHeadingToAreas(const std::vector<const COwnerArea*>& areas, bool allKinds) const;
  // The unit needs and can take a ship into the area: not overland, free to leave, of a kind fit for it, and a
  // port of its area reaches one of the target's.
  bool CanShipUnitTo(const CUnit* unit, const COwnerArea* area) const;
  // The area's port nearest the reference by sea for its level, or with none the highest level; null without one.
  CProvince* FindBestNavalBase(const COwnerArea* area, const CProvince* reference) const;
  // The area's port nearest by sea on average to the plan's objectives, else its area of operations, else the
  // unit.
  CProvince* FindPlanPort(const COwnerArea* area) const;
  // The area's port nearest on average to the waiting units bound for the debark province that stand in it, with a
  // sea route to the debark province's coast.
  CProvince* FindEmbarkPort(const COwnerArea* area, const CProvince* debark, const CList<CArmy*>& waiting) const;
  // Where to land in the area: a port or a province beside friendly ground, few enemies, near the target by sea,
  // else near the plan's objectives there.
  CProvince* FindLandingProvince(const COwnerArea* area, const CProvince* target) const;
  // The unit's transport target is the debark province of its theatre agent's plan, and it is on its way there
  // or to the embark province's area.
  virtual bool IsCommittedToTransport(const CUnit* unit) const;
  // By the brigades' types and strength: 0 to 100, and 1 to 100.
  virtual float GetInvasionSuitability(const CUnit* unit) const;
  virtual float GetGarrisonSuitability(const CUnit* unit) const;
  // The army's transport target as this pass set it, else the army's own; 0 for other units.
  int32_t GetTransportTarget(const CUnit& unit) const;
  int32_t GetTransportWeightNeeded() const { return m_TransportWeightNeeded; }
  CProvince* GetHomePort() const { return m_HomePort; }
  // The embarkation (ai/aiunitembark.cpp). A load into a fleet of the agent's at the embark port, by command;
  // true when ordered.
  bool EmbarkUnit(CUnit* unit);
  // The agent's transport fleets at the embark port merge by command, after unloading armies bound elsewhere;
  // true when a merge was ordered.
  bool MergeTransportFleets();
  // The loaded fleet sails for the debark province once nobody near is left to wait for: a transport where it
  // may enter, else an invasion (with escorts called against a strong enemy fleet); an overcrowded friendly
  // debark area beside the enemy turns it to the weakest enemy coast. True when it was sent.
  bool SailTransportFleet(CUnit* fleet);
  // Divisions the area can hold before the stacking penalty bites.
  int32_t GetAreaDivisionCapacity(const COwnerArea* area) const;
  // The coastal province of an enemy area next to the province's area nearest by sea, counting enemy brigades
  // there against it; null when none.
  CProvince* FindWeakEnemyCoast(const CProvince* province) const;
  // The army's marks cleared and its fleet asked to sail; a landed army or one that reached its target area
  // has the planner run again, one at the embark port boards; a fleet of the agent's reaching port merges.
  virtual void OnArmyLoaded(CUnit* army);
  virtual void OnArmyArrived(CUnit* army);
  virtual void OnFleetArrived(CUnit* fleet);
  // The naval units (ai/aiunitnaval.cpp): fleets retreat from lost battles, idle ones go home, damaged ones sail
  // for repair or rest and leave their damaged ships behind, stale orders are cancelled, fleets are split and
  // joined where the AI may reorganise; a full run then gives raids, new home ports, interceptions and patrols.
  // Outside a full run only at war. True when a fleet was split or sent to join another.
  virtual bool ProcessNavalUnits(bool full);
  // The enemy fleets near the theatre's ports and the agent's fleets free for missions, as the last full naval
  // run summed their strength.
  float GetEnemyNavalStrength() const { return m_EnemyNavalStrength; }
  float GetOwnNavalStrength() const { return m_OwnNavalStrength; }
  // The attack planning (ai/aiunitattack.cpp): the enemy provinces along the front scored, and for each, best
  // first, divisions around it gathered until the estimated odds suffice; then attacks and support attacks
  // ordered, or hopeless ones called off, and finally units taken out of battles they lose. Orders go through
  // the country AI alone. True when an attack was ordered.
  virtual bool PlanAttacks(bool full);
  // The enemies about to enter a target, with the defenders' half of the odds kept while the attackers come from
  // as many provinces as when it was worked out.
  struct SDefenders
  {
    CList<CUnit*> units;
    bool valid = false;
    int32_t attackerProvinces = 0;
    float defensiveness = 0.0f;
    float softness = 0.0f;
    float softDefence = 0.0f;
    float hardDefence = 0.0f;
    int32_t subUnits = 0;
  };
  // The attackers' damage against the defenders' in the province: 0 without attackers, 100 without defenders,
  // 50 when the defenders would deal none. With otherCombats, the battles the units already fight weigh in;
  // a defender's own attack is not followed into the excluded province.
  float CalcCombatOdds(const CList<CUnit*>& attackers, SDefenders& defenders, const CProvince* province,
                       const CProvince* excluded, bool otherCombats) const;
  // The modifiers the combat rules would give the division attacking the target, in units of 1.
  float GetUnitAttackValue(const CUnit& division, const CProvince* target, int32_t attackerSubUnits,
                           int32_t attackerProvinces) const;
  // The same for the division defending where it stands against attackers from that many provinces.
  float GetUnitDefenceValue(const CUnit& division, int32_t defendingSubUnits, int32_t attackerProvinces) const;
  // The division's terrain modifiers for the province: attack and movement when attacking, else defence, and
  // attack and movement too beside a country the strategy counts hostile.
  float GetTerrainValue(const CProvince* province, const CUnit& division, bool attacking) const;
  // Appends the land units in the province's neighbours whose next step is the province: those at war with the
  // country (or rebels on either side), else those whose country counts it a friend.
  void FindEnemiesEntering(const CProvince* province, CList<CUnit*>& out, const CCountryTag& tag,
                           bool enemiesOnly) const;
  // By the target's mode (the stance, or 4 for a target scored 500 or more).
  static float GetWantedOdds(int32_t mode);
  static float GetMinAttackOrganisation(int32_t mode);
  static float GetMinAttackStrength(int32_t mode);

protected:
  // Told to the game state's step trace under the theatre's id number.
  void Step(const char* name) const;

private:
  // The AI plays the country alone: not the local player's country, whose AI only assists.
  bool IsPureAI() const;
  // The agent's country's strategy; null without the country.
  const CAIStrategy* GetStrategy() const;
  // The commanded army's objectives as the AI reads them, copied again from its plan.
  void RefillObjectives(const CUnit& unit);
  // The front data of the area of operations, in their order, with the defence line under stance 0.
  void AnalyseOpsArea();
  // A plan the AI already runs (a loaded game's, whose agents are made anew) holds the area and the axis that its
  // agent last worked out: the new agent takes them as its own, works out its front data from them and leaves
  // them until they are due again, as the agent before it would have; working them out at once would post what
  // the game that kept running never posted.
  void AdoptPlan(const CUnit& unit);
  void AttachCreated(CUnit* unit);
  void ForgetSortedUnit(CUnit* unit);
  // The division's reserve mark in the country AI's record; no record is made to clear one.
  void MarkReserve(const CUnit& division, bool reserve);
  // Through the owning country AI; dropped without one.
  void Post(std::unique_ptr<CCommand> command) const;
  // What the division estimates of one walk over areas keep (ai/aineedsmemo.h): set only while a scope of the
  // walk stands.
  struct SNeedsMemo;
  SNeedsMemo* m_NeedsMemo = nullptr;
  // What the passes read again and again, kept between them under the versions of what it was read from
  // (ai/aiunitkept.h): machine-local, never saved.
  struct SKeptReads;
  std::unique_ptr<SKeptReads> m_Kept;
  // Every write of m_EnemyBorderProvinces ends here.
  void NoteEnemyBorderChanged();
  // An area's estimate up to the areas of its group: what it reads of the game and of the agent's lists alone.
  SAreaNeeds CalcAreaNeeds(const COwnerArea* area, bool pactAware) const;
  // The army's transport target by command; this pass reads it at once.
  void SetTransportTarget(CArmy& army, int32_t target, int32_t staging);
  // The embarkation and transport fleets for the waiting units; true when it ordered something.
  bool ProcessEmbarkation(const CList<CArmy*>& waiting, CProvince* embark, CProvince* debark);

  // The transport targets this pass posted, by unit id number, until their commands run.
  std::map<uint32_t, int32_t> m_PendingTargets;
  CProvince* m_HQTarget = nullptr;
  CProvince* m_HomePort = nullptr;
  bool m_UnitOrdersChanged = true;
  CTorAI* m_AI = nullptr;
  // By id: a unit deleted without telling its agent leaves nothing dangling.
  CID m_UnitId;
  TIdLookup<CUnit> m_UnitLookup;
  // A root agent's theatre, asked for every hour while its operations area waits to be worked out again.
  TIdLookup<CTheatre> m_TheatreLookup;
  SUnitAIRecordMemo m_RecordMemo;
  int32_t m_TheatreId = 0;
  bool m_AxisPlanned = false;
  bool m_TargetsValid = false;
  bool m_AirBasesValid = false;
  bool m_FullPass = true;
  bool m_NavalPending = true;
  bool m_ResortUnits = true;
  bool m_OpsAreaDirty = false;
  bool m_AirReorgPending = true;
  CList<CProvince*> m_OpsProvinces;
  CList<CProvince*> m_RearProvinces;
  CList<CProvince*> m_EnemyBorderProvinces;
  float m_EnemyStrengthShare = 0.0f;
  int32_t m_TransportWeightNeeded = 0;
  std::vector<CNavy*> m_Navies;
  TAgentUnitList<CNavy*> m_TransportNavies;
  TAgentUnitList<CAir*> m_AirUnitSet;
  TAgentUnitList<CAir*> m_AirUnits;
  TAgentUnitList<CArmy*> m_Armies;
  // The army headquarters and divisions among m_Armies as the sort that filled it counted them, with the roster and
  // its command version then (0: no count): while the version holds, no unit changed its kind, joined or left.
  const CUnitRoster* m_ArmyKindsRoster = nullptr;
  uint64_t m_ArmyKindsVersion = 0;
  int32_t m_SortedArmyHQs = 0;
  int32_t m_SortedDivisions = 0;
  TAgentUnitList<CArmy*> m_LineDivisions;
  TAgentUnitList<CArmy*> m_Divisions;
  TAgentUnitList<CArmy*> m_SubHQs;
  TAgentUnitList<CArmy*> m_ReserveDivisions;
  TAgentUnitList<CArmy*> m_AirborneDivisions;
  // Highest value first.
  std::vector<std::unique_ptr<CFrontRecord>> m_GarrisonValues;
  CList<CProvince*> m_EnemyFleetLocations;
  CList<CProvince*> m_InvasionTargets;
  CList<CProvince*> m_ReconnectTargets;
  CList<CProvince*> m_CutOffProvinces;
  CList<CProvince*> m_ThreatenedProvinces;
  CList<CID> m_CreatedUnitIds;
  CProvinceFloatList m_AirBases;
  CProvinceFloatList m_StrategicAirBases;
  CProvinceFloatList m_MaritimeAirBases;
  CProvinceFloatList m_AirTransportBases;
  std::vector<int32_t> m_UnitTypeCounts;
  CList<CID> m_AssignedUnitIds;
  float m_EnemyNavalStrength = 0.0f;
  float m_OwnNavalStrength = 0.0f;
  // The maps are keyed by province id, so that a walk goes in id order on every run.
  std::map<int32_t, float> m_ObjectiveCloseness;
  std::vector<std::unique_ptr<CFrontRecord>> m_FrontWeights;
  CFrontRecordMap m_FrontRecords;
  std::vector<std::unique_ptr<CFrontRecord>> m_DefenceRecords;
  CFrontRecordMap m_DefenceMap;
  // Machine-local: the coverage's view of whichever of the two lists it read last.
  CFrontNeighbours m_FrontNeighbours;
  CList<COwnerArea*> m_ProtectAreas;
  int32_t m_DivisionsAbroad = 0;
  float m_TotalFrontWeight = 0.0f;
  float m_FrontWeightSpare = 0.0f;
  int32_t m_NeededDivisions = 0;
  int32_t m_CountedDivisions = 0;
  int32_t m_OurPower = 0;
  int32_t m_TheirPower = 0;
  bool m_FrontAtWar = false;
  bool m_FrontHostile = false;
  bool m_OwnFront = true;
  // The front coverage lives there as the front factor.
  SUnitAIPlanState m_PlanState;
  SUnitAITargets m_Targets;
  int32_t m_TransportsWanted = 0;
  int32_t m_ExtraDivisionsWanted = 0;
  std::map<int32_t, CID> m_AirBaseClaims;
  // Wings detached into groups asked for in the last pass: each moves once its group exists (a transfer into a
  // group not yet made would be refused when posted).
  std::vector<std::pair<CID, CID>> m_WingMoves;
  // Beside the theatre's: set by the country AI and the chain of command.
  bool m_Ready = false;
  bool m_Replan = false;
  bool m_Reorganise = false;
  // Set by AdoptPlan until the first pass: the lower unit's area is not worked out again meanwhile.
  bool m_PlanAdopted = false;
  bool m_MadeForFullControl = false;
};

// The agent as a unit AI; null for any other agent.
inline CAIUnit* AsUnitAI(CAIAgent* agent)
{
  return agent != nullptr && agent->IsUnitAI() ? static_cast<CAIUnit*>(agent) : nullptr;
}
