// CUnit: a unit of the order of battle (CArmy, CNavy, CAir): its kind, owner, location and state, the strength,
// supply and fuel figures the path searches weigh, its movement modifiers by terrain, its own entry test and its
// hourly and daily steps, its place in the hierarchy, what carries it, its sub-units, leader, order, combats and
// AI agent, and its block. A unit is found by its id (type UNIT_ID_TYPE). Its strength figures are sums over its
// sub-units, as are its daily supply and fuel needs.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/prefetch.h"
#include "map/selectable.h"
#include "modifier/modifier.h"
#include "modifier/timedmodifier.h"
#include "orders/order.h"
#include "script/id.h"
#include "script/idlookup.h"
#include "types/countrytag.h"
#include "unit/subunit.h"
#include "unit/unitcombatstate.h"
#include "unit/unitconsumption.h"
#include "unit/unitplan.h"
#include "unit/unitstandingflags.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <typeinfo>
#include <vector>

class CAIAgent;
class CUnitRoster;
class CTerrain;
class CAir;
class CArmy;
class CCombat;
class CCountry;
class CInGameIdler;
class CNavy;
class COwnerArea;
class CLeader;
class CProvince;
class CProvinceTemplate;
class CRebelFaction;
class CTheatre;
class CUnitBase;

// Whether a unit's entry test is CUnit's own, so that the path search may answer it from the map's arrays.
// Stated by each unit class for itself through UnitPathRulesOf; the search trusts it for an object of the
// class that stated it only.
struct SUnitPathRules
{
  bool baseMayEnter = false;
  const std::type_info* unit = nullptr;
};

// Its virtual operations stand first, in the order of its table: selection, name, the class casts, the aggregates
// over the sub-units, display, the hourly and daily steps, readiness and the entry test; the unit's own
// additions follow them. The id object is the first base, so that a unit's address is the one its registry
// entry holds (the hourly check compares the two). A unit starts a cache line, so that its hour's members lie on
// the fewest lines.
class alignas(64) CUnit : public CReferenceObject, public CSelectable
{
public:
  // The theatre, army and division are land units.
  enum EKind : int32_t
  {
    KIND_THEATRE = 0,
    KIND_ARMY = 1,
    KIND_DIVISION = 2,
    KIND_NAVY = 3,
    KIND_AIR = 4,
    KIND_COUNT = 5,
  };

  // Without an id until it is registered (RegisterId); of an aggregate type "---"; a loan date of the game's end.
  CUnit(EKind kind, const CCountryTag& owner);
  CUnit(const CUnit&) = delete;
  CUnit& operator=(const CUnit&) = delete;
  // Leaves its province's unit list (and its port's), its base's list and those of its province's bases,
  // its parent, its children (which become top-level), its leader, its country's used names and the id registry.
  ~CUnit() override;

  // --- Selection: an army 0, a fleet 1, an air group 2; the display operations do nothing until the map
  // objects exist ---
  int32_t GetSelectionKind() const override { return SELECTION_DEFAULT; }
  // Not a land unit aboard a fleet or an air unit.
  bool IsSelectable() const override;
  // Shown on the local player's screen, the player's own, and not an air group flying a mission.
  bool CanSelect() const override;
  CString GetTooltip() const override { return CString(); }
  // The unit becomes the one shown on top of its province's stack, and leaves it again (unitmaporder.cpp); the
  // projection, arrows, look and sound follow the selection on the map's side.
  void OnSelect(CSelection& selection) override;
  void OnDeselect() override;
  // The player's right click on a province (unitmaporder.cpp): an army halts for its own province, else moves
  // there when it may, on a new path unless append.
  void ReceiveOrder(CProvince* target, bool append, bool secondFlag) override;
  // Its subordinates of the same branch join the selection, at every depth.
  void SelectSubordinates(CSelection& selection);
  CString GetName() const override { return CReferenceObject::GetName(); }
  // Cut to length - 3 characters and "..." when longer than length (and length above 2).
  virtual CString GetShortenedName(int32_t length) const;
  // The unit as the class of its kind; null when it is of another.
  virtual CArmy* AsArmy() { return nullptr; }
  virtual const CArmy* AsArmy() const { return nullptr; }
  virtual CNavy* AsNavy() { return nullptr; }
  virtual const CNavy* AsNavy() const { return nullptr; }
  virtual CAir* AsAir() { return nullptr; }
  virtual const CAir* AsAir() const { return nullptr; }
  // Gives a fleet or air group without a base the nearest one; nothing until the bases are looked for.
  // A fleet or air unit without a base takes its country's nearest (unit/unittransport.cpp); armies have none.
  virtual void FindBase() {}

  // --- Aggregates over the sub-units (unit/unitaggregates.cpp); averages are 0 without sub-units ---
  virtual CFixedPoint GetAverageOrganisation() const;
  virtual CFixedPoint GetAverageManpowerStrength() const;
  virtual CFixedPoint GetAverageEquipmentStrength() const;
  virtual CFixedPoint GetAverageExperience() const;
  virtual CFixedPoint GetAverageMorale() const;
  virtual CFixedPoint GetDefaultMorale() const;
  virtual CFixedPoint GetAverageStrengthRatio() const;
  virtual CFixedPoint GetTotalMaxEquipmentStrength() const;
  virtual CFixedPoint GetTotalMaxManpowerStrength() const;
  // The sum of the sub-units' highest manpower strength.
  virtual CFixedPoint GetMaxStrength() const;
  virtual CFixedPoint GetHighestEquipmentStrengthSum() const;
  // Organisation over its maximum, -0.001 for a sub-unit whose maximum is 0.
  virtual CFixedPoint GetAverageOrganisationRatio() const;
  virtual CFixedPoint GetCombatValue() const;

  // The screen controller that shows the unit; null for none. A fleet passes it to the units it carries.
  virtual void SetDisplay(CInGameIdler* display) { m_Display = display; }
  // The unit's step of every game hour, which its country runs over its units in list order: the order's step,
  // then the movement; a fleet first counts down its hours at sea (unit/unitorders.cpp).
  virtual void HourlyUpdate();
  // The unit's step of every day, which its country runs: the active order's daily step, the supply draw and
  // the attrition; it counts its calls.
  virtual void DailyUpdate();
  // A land unit: sub-units with an average manpower of 0.100 and organisation of 1.000 (or no retreat); any
  // other unit: a sub-unit fit for combat.
  virtual bool IsFitForCombat() const;
  // The unit's own entry test: the province has the controller of the unit's current province; a missile
  // enters where its country may, a closed strait too.
  virtual bool MayEnter(const CProvince* province) const;
  // The entry test by the country's rights, which the unit classes apply: the province's controller is the
  // location's; a missile's country may enter it; an air group's country may base aircraft there (a friend's
  // with access); the country may enter it; or, standing in land its country may not, it is the land's own
  // waters. CUnit's own MayEnter stays the controller test alone, which the path search answers from the map.
  bool MayEnterByRights(const CProvince* province) const;
  // Whether the unit may be ordered into the province: it may move and end a step there, an army at sea lands
  // only next to it, a unit in battle goes only where it may retreat, an army attacks only strong enough and
  // supplied, not while it fights in its next province, and a fleet needs naval access and its cargo still. An
  // air group first asks the province's weather.
  virtual bool CanMoveInto(const CProvince* province) const;
  // A neighbour (or its own province) it may fall back into: an enemy's only in good order, none that holds a
  // whole point of enemy army strength.
  virtual bool CanRetreatInto(const CProvince* province) const;
  // The types' average organisation with the organisation modifier of the unit's kind.
  virtual CFixedPoint GetMaxOrganisation() const;

  // --- The unit's own virtual operations ---
  // The sums of the sub-units' manpower strength, strength ratios and equipment strength.
  virtual CFixedPoint GetManpowerStrength() const;
  virtual CFixedPoint SumStrengthRatios() const;
  virtual CFixedPoint GetEquipmentStrength() const;
  // Every unit class answers UnitPathRulesOf<itself>().
  virtual SUnitPathRules GetPathRules() const;
  // The second pass of the hour, which the game state runs over the units the countries kept: the timed
  // modifiers that ended drop out of the sum.
  virtual void HourlyChecks();
  // Whether its hourly step and checks would change nothing, so that it may sleep through the hours
  // (unit/unitroster.h): no attack delay, way, timed modifier, active order, bombing, air battle or running
  // cool-down, and sub-units for a land unit. A class with more hourly work answers for it too.
  virtual bool IsHourlyIdle() const;
  // Back into its country's hourly walk: whatever gives a sleeping unit hourly work calls it.
  void WakeHourly();
  // Asks for the unit's lines that its hour and its hourly checks read, ahead of a walk that will step it: the
  // members those read lie first, up to the leader's look-up.
  void AskAheadForHour() const
  {
    PrefetchLinesForRead(this, reinterpret_cast<const char*>(&m_LeaderLookup + 1) - 1);
  }
  // The look of the unit's map counter, recomputed at the end of every game hour in which the unit took its
  // hourly step (a sleeping unit's look stays); nothing until the map objects exist.
  virtual void UpdateCounterStyle() {}
  // The map object; nothing until the map objects exist.
  virtual void RebuildMapObject() {}
  // The aggregate type rebuilt from the sub-units, each sub-unit's own type first (kept strengths with
  // applyTechnology): the sum of the types averaged, the slowest speed and shortest range; the command range of
  // the first sub-unit's type.
  virtual void RecalculateStats(bool applyTechnology);
  // A theatre or army with sub-units draws an axis of advance to the target (from its plan's axis end with
  // extend, else from where it stands) and posts it as the plan's axis; false for any other unit.
  virtual bool PostPlanAxis(CProvince* target, bool extend);

  // A land unit of any of the three land kinds.
  bool IsArmy() const { return m_Kind <= KIND_DIVISION; }
  bool IsNavy() const { return m_Kind == KIND_NAVY; }
  bool IsAir() const { return m_Kind == KIND_AIR; }
  // The air unit a nuclear missile strike creates.
  bool IsMissile() const { return m_Missile; }
  void SetMissile(bool missile) { m_Missile = missile; }
  const CCountryTag& GetOwner() const { return m_Owner; }

  // The province the unit stands in; moving takes it out of the old province's unit list into the new one's.
  CProvince* GetLocation() const { return m_Location; }
  void MoveTo(CProvince* province);

  int32_t GetSubUnitCount() const { return m_SubUnits; }
  void SetSubUnitCount(int32_t count);
  // --- The unit in battle (unit/unitcombat.cpp) ---
  // The battles the unit takes part in, in order of entry, not owned; the bombing is held apart.
  const CList<CCombat*>& GetCombats() const { return m_Combats; }
  // A bombing becomes the unit's bombing; a battle is listed once.
  void AddCombat(CCombat* combat);
  // A bombing clears the unit's bombing, whichever it is; a battle leaves the list.
  void RemoveCombat(CCombat* combat);
  bool IsInCombat() const { return !m_Combats.IsEmpty(); }
  // One of its battles is fought in the province.
  bool IsFightingIn(const CProvince* province) const;
  CCombat* GetBombing() const { return m_Bombing; }
  bool IsInBombing() const { return m_Bombing != nullptr; }
  // Put on a side of a battle: breaking off starts again. Its pose on the map comes with the map objects.
  void EnterCombat(bool asAttacker);
  // Whether the two units can fight each other in the province: of different countries at war, neither
  // displaced nor retreating, of kinds that meet there (with airStrike, aircraft striking at what is below).
  bool CanEngage(const CUnit& other, bool airStrike, const CProvince* province) const;
  // Every sub-unit is destroyed by its pending damage; true without sub-units.
  bool IsDestroyedByPendingDamage() const;
  // Applies the pending damage of every sub-unit and answers the manpower lost; what a fleet's or air group's
  // transports lost falls on the units they carry.
  CFixedPoint ApplyPendingCombatDamage();
  // Every sub-unit below 0.100 manpower strength leaves the unit (with navalOnly, only a navy's): a navy still in
  // battle records the ship as sunk on its side of the first battle; the game state disposes of each.
  void RemoveDestroyedSubUnits(bool navalOnly);
  // The same for the sub-units of one type only; the carried units are not touched.
  CFixedPoint ApplyPendingDamageOfType(const CSubUnitDefinition& type);
  // Steps counted since the unit asked to break off a naval battle, and where it would go; 0 for none.
  int32_t GetDisengageCounter() const { return m_DisengageCounter; }
  void SetDisengageCounter(int32_t counter) { m_DisengageCounter = counter; }
  int32_t GetPossibleRetreat() const { return m_PossibleRetreat; }
  // Counting starts with the first province asked for.
  void SetPossibleRetreat(int32_t provinceId);
  // The battle modifiers of the hour on a land unit and their two products, 1.000 without any.
  void ClearCombatModifiers() { m_CombatModifiers.Clear(); }
  void AddCombatModifier(int32_t kind, CFixedPoint offence, CFixedPoint defence)
  {
    m_CombatModifiers.Add(kind, offence, defence);
  }
  const std::vector<CCombatModifiers::SRecord>& GetCombatModifiers() const { return m_CombatModifiers.GetRecords(); }
  CFixedPoint GetOffenceMultiplier() const { return m_CombatModifiers.GetOffence(); }
  CFixedPoint GetDefenceMultiplier() const { return m_CombatModifiers.GetDefence(); }
  bool IsRetreating() const { return m_Retreating; }
  void SetRetreating(bool retreating) { m_Retreating = retreating; }
  // Hours before the unit may fight again, active above 0: set to 2 each hour it takes part in a bombing (and
  // an air unit in a battle) and lowered at the hour's end; a fleet's interception cool-down only falls.
  // Saved as "cooldown" while one is above 0.
  int32_t GetBombingCooldown() const { return m_Cooldowns[COOLDOWN_BOMBING]; }
  int32_t GetAirCombatCooldown() const { return m_Cooldowns[COOLDOWN_AIR]; }
  int32_t GetInterceptionCooldown() const { return m_Cooldowns[COOLDOWN_INTERCEPTION]; }
  void SetBombingCooldown(int32_t hours) { SetCooldown(COOLDOWN_BOMBING, hours); }
  void SetAirCombatCooldown(int32_t hours) { SetCooldown(COOLDOWN_AIR, hours); }
  void SetInterceptionCooldown(int32_t hours) { SetCooldown(COOLDOWN_INTERCEPTION, hours); }
  // A patrol shadows the fleet; set by the patrol, which restores it on load.
  bool IsShadowed() const { return m_Shadowed; }
  void SetShadowed(bool shadowed) { m_Shadowed = shadowed; }
  // Whether the unit's order lets it start a fight with the other: a patrol by its stance (a defensive one only
  // with a weaker unit), never a convoy raid, a transport or an air surveillance, every other order yes.
  bool WantsToFight(const CUnit& other) const;
  // The hour of a unit that sleeps through its hourly step: the arrival check alone.
  void IdleHourlyUpdate();
  // A naval battle lets the unit break off once its counter reaches 5 × (1 + its leaders' disengage value), whole.
  bool CanDisengage() const;
  // The chance a reserve joins a land front on the side: its country's (the lender's while on loan)
  // "reinforce_chance", 0.010 and its attack or defence reinforce modifier, × its organisation / 100.
  CFixedPoint GetReinforceChance(bool attacker) const;
  // The unit's manpower over its highest in whole tenths, at least a tenth: what a land shot's damage grows by.
  CFixedPoint GetFirepowerFactor() const;
  // What a reserve brings to a front: its strength ratios × 0.010 × its organisation × the aggregate type's
  // attacks, toughness and defensiveness.
  CFixedPoint GetReserveValue() const;
  // The keyword of the current order's type.
  int32_t GetOrderType() const { return m_OrderType; }
  bool IsOnStrategicRedeployment() const;

  // --- What the sub-units' rules read of their unit ---
  // Set by land combat on the units it holds in battle.
  bool IsNoRetreat() const { return m_NoRetreat; }
  void SetNoRetreat(bool noRetreat) { m_NoRetreat = noRetreat; }
  // Leaves nothing built behind when it falls back from a battle ("scorched_earth").
  bool IsScorchedEarth() const { return m_ScorchedEarth; }
  void SetScorchedEarth(bool scorched) { m_ScorchedEarth = scorched; }
  // Fights to the death ("victory_or_walhalla").
  bool IsVictoryOrValhalla() const { return m_VictoryOrValhalla; }
  void SetVictoryOrValhalla(bool valhalla) { m_VictoryOrValhalla = valhalla; }
  // Naval and air units held back, their organisation capped while in; saved as "strategic_reserve".
  bool IsInStrategicReserve() const { return m_StrategicReserve; }
  void SetStrategicReserve(bool reserve) { m_StrategicReserve = reserve; }
  bool CanReinforce() const { return m_CanReinforce; }
  // Asks for the lines of the reinforcement flag and the sub-unit list, ahead of a walk that reads them.
  void PrefetchReinforcement() const
  {
    PrefetchForRead(&m_CanReinforce);
    PrefetchForRead(&m_SubUnitList);
  }
  void SetCanReinforce(bool canReinforce) { m_CanReinforce = canReinforce; }
  // Reinforced first, takes upgrades.
  const CUnitStandingFlags& GetStandingFlags() const { return m_StandingFlags; }
  CUnitStandingFlags& GetStandingFlags() { return m_StandingFlags; }
  // The sum of the unit's timed modifiers.
  const CModifier& GetModifierSum() const { return m_ModifierSum; }
  CModifier& GetModifierSum() { return m_ModifierSum; }
  const std::vector<std::unique_ptr<CTimedModifier>>& GetTimedModifiers() const { return m_TimedModifiers; }
  // The static modifier of the name for so many days from now; with negative days for good (its end in year
  // 1). A name the table lacks is reported and gives nothing.
  void AddTimedModifier(const CString& name, int32_t days);
  // The sum again from the timed modifiers, those that ended dropped; a retreat loses them all.
  void RebuildModifiers();
  // The radio reach of the unit as headquarters.
  CFixedPoint GetCommandRange() const { return m_CommandRange; }
  void SetCommandRange(CFixedPoint range) { m_CommandRange = range; }
  // The country whose unit it is: the lender while it is on loan, else its owner.
  CCountry* GetControllingCountry() const;
  // How far the headquarters of the kind above reach the unit, in thousandths: 1.000 for a unit of that kind,
  // else the product of the steps up to it; a step beyond its headquarters' range is negative, to -1.000.
  CFixedPoint GetHQChainFactor(EKind kind) const;
  // How far the headquarters reach this unit below them: 1.000 within their radio range, else negative.
  CFixedPoint GetHQRangeFactor(const CUnit& headquarters) const;
  // The leader's traits of the effect kind, with half of what the parent's give where the parent reaches.
  CFixedPoint GetLeaderTraitValue(int32_t kind) const;
  // Whether a leader with traits may stand at this level or above; when not, every trait value is 0. Kept under
  // the chain's version.
  bool MayHaveTraitsUpTheChain() const;
  // Moves with every change of a parent or a unit's leader anywhere; with the leaders' version and the registry's
  // count of changes of what a look-up finds, it keys the answer above.
  static uint64_t GetChainVersion();

private:
  static void NoteChainChanged();

public:

  // The strength ratio below which the unit shatters.
  CFixedPoint GetShatterThreshold() const { return m_ShatterThreshold; }
  void SetShatterThreshold(CFixedPoint threshold) { m_ShatterThreshold = threshold; }
  // The enemy strength a safe path lets the unit meet: land strength ratios × 100, or naval strength points.
  CFixedPoint GetSafetyStrength() const { return m_SafetyStrength; }
  void SetSafetyStrength(CFixedPoint safety) { m_SafetyStrength = safety; }

  // Daily use and what is left; none left is 0.
  // The sub-units' daily needs (unit/unitsupply.cpp): the leader's supply trait unless ignored, 0.010 a
  // technology level, land sub-units by their manpower share; strategic redeployment and the strategic reserve
  // scale them. A unit without sub-units of its own (a size alone) uses what was put in.
  CFixedPoint GetSupplyConsumption(bool ignoreLeader = false) const;
  CFixedPoint GetFuelConsumption(bool ignoreLeader = false) const;
  void SetSupplyConsumption(CFixedPoint use) { m_SupplyUse = use; }
  void SetFuelConsumption(CFixedPoint use) { m_FuelUse = use; }
  // The shares of the needs the last draw covered, 1.000 full; a new unit is fully supplied.
  CFixedPoint GetSupplies() const { return m_Supplies; }
  void SetSupplies(CFixedPoint supplies) { m_Supplies = supplies; }
  CFixedPoint GetFuel() const { return m_Fuel; }
  void SetFuel(CFixedPoint fuel) { m_Fuel = fuel; }
  // The supplies the unit holds itself and how many it may hold.
  CFixedPoint GetSupplyStock() const { return m_SupplyStock; }
  void SetSupplyStock(CFixedPoint stock) { m_SupplyStock = stock; }
  CFixedPoint GetSupplyStockLimit() const { return m_SupplyStockLimit; }
  void SetSupplyStockLimit(CFixedPoint limit) { m_SupplyStockLimit = limit; }

  // The movement modifier of the unit's type for the terrain of the province; 0 for terrain it was not given.
  CFixedPoint GetTerrainMovementModifier(const CProvinceTemplate& provinceTemplate) const;
  // The same by the terrain's index; 0 for a negative one.
  CFixedPoint GetTerrainMovementModifier(int32_t terrainIndex) const
  {
    return terrainIndex >= 0 && static_cast<size_t>(terrainIndex) < m_TerrainModifiers.size()
               ? m_TerrainModifiers[static_cast<size_t>(terrainIndex)]
               : CFixedPoint();
  }
  void SetTerrainMovementModifier(int32_t terrainIndex, CFixedPoint modifier);

  // Not in combat, not retreating, with sub-units, and its country an enemy of the province's controller.
  bool IsHostileTo(const CProvince* province) const;

  // --- What a province's display order of its units reads ---
  // At a base that stands where the unit does: a province's, or a carrier whose fleet is out of battle.
  bool IsAtBase() const;
  // Not an air unit at its base, a fleet in port (in a land province) or a carried army.
  bool IsInTheField() const;

  // --- Loans, sub-unit types and the map object (a country's exile and its expeditionary forces) ---
  // The country that lent the unit as an expeditionary force and the date of the loan; the null tag when the
  // unit is its owner's own.
  const CCountryTag& GetExpeditionaryOwner() const { return m_Lender; }
  void SetExpeditionaryOwner(const CCountryTag& lender);
  const CTorDate& GetExpeditionaryDate() const { return m_LoanDate; }
  void SetExpeditionaryDate(const CTorDate& date) { m_LoanDate = date; }
  // Lent to the borrower until the date (a unit on loan already keeps its lender and date): it leaves its parent
  // and its country's list for the borrower's, and its subtree goes with it.
  void Lend(const CCountryTag& borrower, const CTorDate& until);
  // Each child leaves the unit; unless detachOnly it is lent to the borrower (its date unchanged) and attached
  // again, and so its own children.
  void LendChildren(const CCountryTag& borrower, bool detachOnly);
  // The unit passes to another country; its leaders and names follow once the unit model keeps them.
  void ChangeCountry(const CCountryTag& owner) { SetOwner(owner); }

private:
  // The current step: from where to which province id, the next province, whether the location is its
  // neighbour and by which kind of adjacency (through which province), the step's length, whether it crosses
  // between land and sea, the next province's terrain and the type's speed factors for that terrain and for a
  // river.
  struct SStepAhead
  {
    const CProvince* from = nullptr;
    int32_t to = 0;
    CProvince* next = nullptr;
    bool adjacent = false;
    int32_t kind = 0;
    int32_t through = 0;
    CFixedPoint length;
    bool crossesCoast = false;
    const CTerrain* terrain = nullptr;
    CFixedPoint terrainFactor = CFixedPoint::One();
    CFixedPoint riverFactor = CFixedPoint::One();
    // The aggregate type's, read here so that the hour's speed need not reach for the type's lines.
    CFixedPoint maximumSpeed;
    bool burnsFuel = false;
  };
  enum : size_t
  {
    COOLDOWN_BOMBING,
    COOLDOWN_AIR,
    COOLDOWN_INTERCEPTION,
    COOLDOWN_COUNT,
  };

  // What an awake unit's hour and its hourly checks read lies first, on as few lines as the object allows (it
  // starts a line): the questions every awake unit answers, then its combat state, then what a moving unit's
  // step reads, then the sub-units, their kept answers and the leader. The rest follows, the day's figures first.
  EKind m_Kind;
  // The order's type, beside the kind: the hourly questions ask it of every unit, and an order keeps its type.
  int32_t m_OrderType = 0;
  int32_t m_SubUnits = 1;
  CCountryTag m_Owner;
  CProvince* m_Location = nullptr;
  std::vector<int32_t> m_Path;
  CFixedPoint m_Progress;
  CFixedPoint m_AttackDelay;
  std::unique_ptr<COrder> m_Order;
  CTorDate m_StartDate;
  CTorDate m_EndDate;
  CList<CCombat*> m_Combats;
  CCombat* m_Bombing = nullptr;
  std::array<int32_t, COOLDOWN_COUNT> m_Cooldowns{};
  CFixedPoint m_Supplies = CFixedPoint::One();
  bool m_Retreating = false;
  bool m_Paradropped = false;
  bool m_Displaced = false;
  bool m_StrategicReserve = false;
  bool m_Missile = false;
  // Asked of every unit without an order in its hour: in the bytes the flags above leave before the next member.
  bool m_Waiting = false;
  bool m_Pooled = false;
  bool m_Moving = false;
  std::vector<std::unique_ptr<CTimedModifier>> m_TimedModifiers;
  CUnit* m_Parent = nullptr;
  CUnit* m_Transport = nullptr;
  CUnitBase* m_Base = nullptr;

protected:
  // An army's (CArmy's accessors), on the line the agents' walks read for the chain of command; 0 for none.
  int32_t m_StagingProvince = 0;
  int32_t m_TargetProvince = 0;

private:
  CUnitCombatState m_CombatState;
  // The step last looked at, kept for the hours it takes; not saved, as it is made again from the path.
  mutable SStepAhead m_Ahead;
  int32_t m_ProgressPercent = 0;
  CFixedPoint m_Fuel = CFixedPoint::One();
  CCombat* m_AttackedBattle = nullptr;
  // The military AI's agent; not owned.
  CAIAgent* m_AIUnit = nullptr;
  // The hourly walk of the country list that holds it, and its place there; null in none.
  friend class CUnitRoster;
  CUnitRoster* m_HourlyList = nullptr;
  uint64_t m_HourlyOrder = 0;
  CProvince* m_PreviousLocation = nullptr;
  std::vector<std::unique_ptr<CSubUnit>> m_SubUnitList;
  // The leader's number under CLeader::ID_TYPE; 0 for none.
  uint32_t m_LeaderNumber = 0;
  // Machine-local answers, never saved.
  mutable bool m_TraitChainHolds = true;
  mutable uint64_t m_TraitChainKey = 0;
  // With the sub-units' list, which the walks that ask for the controlling country read too.
  CCountryTag m_Lender;
  // Asked each hour by the speed and the needs: kept while no registry change can change what it finds.
  TIdLookup<CLeader> m_LeaderLookup;
  std::unique_ptr<CSubUnitDefinition> m_Aggregate;
  // Near the list, which the walks that read them read too.
  uint32_t m_SubUnitStamp = 0;
  uint64_t m_UpgradeMark = 0;
  mutable std::unique_ptr<SUnitConsumptionMemo> m_ConsumptionMemo;
  CID m_ParentId;
  // The country the name was registered with.
  CCountryTag m_NameCountry;
  SUnitPlanning m_Planning;

  CTorDate m_LoanDate;
  // Beside the loan, which the daily walk reads with it.
  int32_t m_DailySteps = 0;

public:
  // --- Kind, hierarchy, carriers and the save block ---
  EKind GetUnitKind() const { return m_Kind; }
  void SetUnitKind(EKind kind);
  // The kind's keyword: "theatre", "army", "division", "navy" or "air".
  int32_t GetKindToken() const;
  // The kind of a kind keyword; false for any other key.
  static bool GetKindOfToken(int32_t keyword, EKind& kind);
  // Every sub-unit takes the tag too.
  void SetOwner(const CCountryTag& owner);
  // Null for a top-level unit. Setting a parent of the unit's own country detaches the unit from the one before
  // and appends it to the new one's children; one of no lower kind is logged and taken all the same. A parent
  // of another country, or one below the unit, is refused; null detaches.
  CUnit* GetParent() const { return m_Parent; }
  bool IsTopLevel() const { return m_Parent == nullptr; }
  const CList<CUnit*>& GetChildren() const { return m_Children; }
  void SetParent(CUnit* parent);
  // With tellAI the nearest active agent above is flagged for reorganisation and drops the unit; the unit's own
  // active agent is dropped by its country's AI in any case.
  void DetachFromParent(bool tellAI);
  // The unit that carries this one (a fleet, or an air unit for air-carried troops); null for none.
  CUnit* GetTransportingUnit() const { return m_Transport; }
  bool IsTransported() const { return m_Transport != nullptr; }
  bool IsAirTransported() const { return m_Transport != nullptr && m_Transport->IsAir(); }
  // Aboard or off a carrier the army's staging province is cleared, and off it its target too.
  void SetTransportingUnit(CUnit* transport);
  // The air unit that carries the army; setting one (or none) clears the target.
  CAir* GetAirTransport() const;
  void SetAirTransport(CAir* air);
  // Every unit it carries stays where it is, carried by nothing (its staging province and target cleared).
  void ReleaseCarried();
  // Stops where it stands, its start and end dates the current hour, its path and progress gone; with
  // replaceOrder the null order takes the place of its order; it gives up its attacks, and standing in enemy
  // hands it tells the battles it is there (unit/unitmovement.cpp).
  void Halt(bool replaceOrder = true);

  // --- Where the unit stands and how it moves each hour (unit/unitmovement.cpp) ---
  // Out of the old province's unit list into the new one's, leaving its battles and taking a supply pool where
  // it comes ashore; what it carries follows. Placed again in its own province it keeps its place in the list
  // (only its display order is made anew), so that a display refresh changes nothing of the game. Province 0
  // is logged unless the unit is pooled, and taken.
  void SetLocation(CProvince* province);
  // Out of its province and its base.
  void RemoveFromMap();
  // The province the last step came from; null for none.
  CProvince* GetPreviousLocation() const { return m_PreviousLocation; }
  void SetPreviousLocation(CProvince* province) { m_PreviousLocation = province; }
  // The hour's movement: the attack delay counts down (an attacking army's slowly, by the battle's speed), then
  // the unit advances once and completes every further step the progress covers.
  void UpdateMovement();
  // One movement step; advance adds the hour's speed to the progress. True when the progress already covers the
  // next step too.
  bool AdvanceMovement(bool advance);
  // Distance per hour: 1.000 embarking or landing, a strategic redeployment's by the infrastructure, else the
  // type's speed by the speed factor; by the kind's speed modifier.
  CFixedPoint GetMovementSpeed() const;
  // The attack, fuel, terrain, river, weather and retreat factors multiplied; 1.000 for a missile.
  CFixedPoint GetSpeedFactor() const;
  // The speed factor's parts, in the order it multiplies them, each 1.000 where it does not apply: the attack's,
  // the fuel's, the next province's terrain's and the leader's trait for it, the river's or strait's, the
  // weather's and the retreat's.
  struct SSpeedFactors
  {
    CFixedPoint combat = CFixedPoint::One();
    CFixedPoint fuel = CFixedPoint::One();
    CFixedPoint terrain = CFixedPoint::One();
    CFixedPoint trait = CFixedPoint::One();
    CFixedPoint adjacency = CFixedPoint::One();
    CFixedPoint weather = CFixedPoint::One();
    CFixedPoint retreat = CFixedPoint::One();
  };
  SSpeedFactors GetSpeedFactors() const;
  // When the current step completes: the hours left rounded up and the whole hours of the attack delay from now,
  // never before the earliest arrival (the end date).
  CTorDate GetEstimatedArrivalDate() const;
  // The battle the unit attacks into while it moves; null for none.
  CCombat* GetAttackedBattle() const { return m_AttackedBattle; }
  void SetAttackedBattle(CCombat* battle);
  // Share of the current step covered, 0 to 100, for display.
  int32_t GetProgressPercent() const { return m_ProgressPercent; }

  // --- Whether the unit may move, attack or fall back (unit/unitaccess.cpp) ---
  // Retreating, or in a battle that lets it move, or with sub-units and neither carried by air nor at sea.
  bool CanMove() const;
  // Whether a move order there is possible at all: an army by the lie of the land (and, with checkEnemy, not
  // into enemy hands), a fleet by a path (the safe one with safe), an air group always.
  bool CanMoveTo(const CProvince* province, bool safe, bool checkEnemy) const;
  // Whether the unit could attack into the province: out of battle and retreat, with sub-units, the province
  // in enemy hands.
  bool CanEnter(const CProvince* province) const;
  // The neighbour it falls back into: the best score above 0.010, the first in adjacency order of equal ones;
  // an air group on a carrier falls back to the carrier's province. Null for none.
  CProvince* FindRetreatProvince() const;
  // Fleets and air groups always; any other unit with somewhere to go.
  bool CanRetreat() const;
  // The adjacency distances along the plain search's path between the two provinces; 0 without one.
  CFixedPoint GetPathLength(CProvince* from, CProvince* to) const;
  // The strength ratio an army needs to attack: fewer officers, less experience and a worse leader ask more.
  CFixedPoint GetAttackThreshold() const;
  // A ship of the fleet reaches the province with a weapon of the kind; the order is not read.
  bool HasWeaponInRange(const CProvince* province, const COrder* order, int32_t weaponKind) const;
  // A sub-unit can fire a weapon of the kind and, with needAmmunition, missiles are left.
  bool HasUsableWeaponOfKind(int32_t weaponKind, bool needAmmunition) const;
  // The sub-unit whose nuclear payload's attack × range is largest above 0, the first of equal ones; null for
  // none.
  CSubUnit* FindStrongestNuclearPayload() const;
  // The unit's own strength against a province's enemies on a safe path: its sub-units' strength ratios × 100.
  CFixedPoint GetSafePathStrength() const;

protected:
  // The units that name this one as their carrier, kept here for every kind so that either side's end leaves
  // the other without it.
  const CList<CUnit*>& GetCarriedUnits() const { return m_Carried; }

private:
  // Off the old carrier's list, onto the new one's.
  void SetCarrier(CUnit* carrier);

public:
  // An army landing outside its country's supply takes supplies for some days along: they go from its
  // country's pool into the province's stock.
  void TakeSupplyPool(CProvince* province, bool paradrop);
  // Where the unit is based (an air or naval base, a carrier); not owned, null for none.
  CUnitBase* GetBase() const { return m_Base; }
  // Off the old base's list, onto the new one's.
  void SetBase(CUnitBase* base);
  // Based on a carrier that lists it: such a unit is written with its carrier.
  bool IsCarriedByBase() const;
  // Set while its country's block is written, so that a unit is written once.
  bool IsWritten() const { return m_Written; }
  void SetWritten(bool written) const { m_Written = written; }
  // Set while the unit is read from a save or a history file.
  bool IsLoading() const { return m_Loading; }
  void SetLoading(bool loading) { m_Loading = loading; }

  // "id", "name", the supply stock and its limit, the leader's id, the fight-to-the-death flag, "location" (when
  // set), "size" (the count a unit without its sub-units stands for), reinforcement, fuel and supplies, the
  // sub-units by class, the children under their kind keywords, and the lender and date of a loan. The owner
  // and the kind come from where the block stands.
  void WriteMembers(ScriptWriter& writer) const override;
  // A child block makes a unit of its kind, attached to this one and owned by this one's owner, which lists
  // it; a location outside the game state's provinces is reported and leaves none.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Enters the unit under the id it read (a new one for none) and ends loading. An id another object holds
  // is refused: the unit is entered under none, and its reader reports it and drops it.
  void AfterRead() override;
  bool IsIdRefused() const { return m_IdRefused; }

  // The unit under its kind keyword where the rules that write every unit once place it: an army aboard a fleet
  // of its own tree gives its place to the fleet, which writes it inside; an army aboard any other carrier, an
  // air group on a carrier and a unit already written are left to their holders.
  void WriteInPlace(ScriptWriter& writer) const;

protected:
  // The carried units not yet written, under their kind keywords.
  void WriteCarried(ScriptWriter& writer) const;
  // A carried army read from the carrier's block comes aboard and into its country's list; one without a place
  // is dropped.
  void ReadCarried(ScriptReader& reader, int32_t key);

private:
  // A child block: a unit of the kind, read with this one's owner and display; one without a place is dropped
  // (a fleet's reported), unless it waits in the pool.
  void ReadChild(ScriptReader& reader, EKind kind);
  // At the start of a game, a unit placed in enemy land or an air group without an airfield is reported.
  void ReadLocation(ScriptReader& reader);
  // "pool": pooled, at the country's acting capital.
  void EnterPool();
  // "rebel_faction": a new faction of the game state's, which the unit's children join once the block is read.
  void ReadRebelFaction(ScriptReader& reader);
  // A regiment read without a name is named by its place and the unit's name.
  void ReadSubUnit(ScriptReader& reader, int32_t key);
  // The lender records the unit among those it lent.
  void ReadExpeditionaryOwner(ScriptReader& reader);

protected:
  // "base": an air group's is the province's air base; a fleet's the naval base, unless it has no level.
  void ReadBase(ScriptReader& reader, bool air);
  // "parent": the unit it stands below, attached once every unit is read (ResolveParent).
  void ReadParentId(ScriptReader& reader);

public:

  // --- Control changes: movement, orders and displacement (unit/unitorders.cpp) ---
  // Under way to another province: it keeps a path, or was set moving.
  bool IsMoving() const { return m_Moving || !m_Path.empty(); }
  void SetMoving(bool moving) { m_Moving = moving; }
  // The provinces still to enter, the next first (unit/unitmovement.cpp).
  const std::vector<int32_t>& GetPath() const { return m_Path; }
  // Appends the path, or with replace puts it in place of the one before; the progress on the current step is
  // kept only when both begin with the same province. A unit in battle takes a path only where one of its
  // battles lets it move. A path naming a province outside the game state's table is refused whole (paths
  // come with commands from other machines): false, and the unit keeps what it had.
  bool SetPath(const std::vector<int32_t>& path, bool replace);
  // The distance covered on the current step; never below 0.
  CFixedPoint GetProgress() const { return m_Progress; }
  void SetProgress(CFixedPoint progress) { m_Progress = std::max(progress, CFixedPoint()); }
  // The length of the current step: none without a path; a missile's the straight distance; an army's 12.000
  // when it embarks or lands; else the cost of the location's adjacency to the next province, 1.000 without one.
  CFixedPoint GetStepLength() const;
  // The progress as thousandths of the current step: 0 without a path, -1 for a step of no length. Setting it
  // scales the share to the step, 0 without a path.
  int32_t GetMovementProgress() const;
  void SetMovementProgress(int32_t share);
  // Whether the target province lies within reach of the unit's base for the order: a rebase always, and a
  // unit without a base; a fleet by the sea route from its base, an air group by the straight distance, each
  // against its type's range.
  bool IsTargetInRange(int32_t targetId, const COrder* order) const;
  bool IsProvinceInRange(const CProvince* province, const COrder* order) const;
  // One of the unit's battles lets it move: every land and air battle does, a naval battle from its fourth
  // hourly step on.
  bool IsMovementAllowedInCombat() const;
  // The next province of the path has a controller at war with the unit's country (either the rebels).
  bool IsNextStepIntoEnemy() const;
  // An army not retreating whose country is at war with the unit's (either the rebels) stands in the province.
  bool HasEnemyArmyIn(const CProvince* province) const;
  // What the unit has been told to do; never null: the null order while the unit has nothing to do.
  const COrder* GetOrder() const { return m_Order.get(); }
  COrder* GetOrder() { return m_Order.get(); }
  // The order before is deleted and the new one started; none gives the unit a new null order.
  void SetOrder(std::unique_ptr<COrder> order);
  // The hours the unit must still wait after an attack; never below 0.
  CFixedPoint GetAttackDelay() const { return m_AttackDelay; }
  void SetAttackDelay(CFixedPoint delay)
  {
    m_AttackDelay = std::max(delay, CFixedPoint());
    WakeHourly();
  }
  // The wait after an attack (unit/unitmovement.cpp): the base delay (a paradrop's for a paradropped unit), a
  // random spread of whole hours, up to 72 more hours for want of officers (the lender's while lent), less the
  // country's technology; never below 12 hours.
  void DelayAfterAttack();
  bool WasParadropped() const { return m_Paradropped; }
  // Paradropped, it waits as after an attack.
  void SetParadropped(bool paradropped);
  // The unit moves on no sooner than its start date and completes no step before its end date; unset dates are
  // year 1 or earlier, and a halt sets both to the current hour.
  const CTorDate& GetStartDate() const { return m_StartDate; }
  void SetStartDate(const CTorDate& date) { m_StartDate = date; }
  const CTorDate& GetEndDate() const { return m_EndDate; }
  void SetEndDate(const CTorDate& date) { m_EndDate = date; }
  // The last target a move found no way to, and when; this run's memory only, never saved.
  CProvince* GetUnreachableTarget() const { return m_UnreachableTarget; }
  const CTorDate& GetUnreachableDate() const { return m_UnreachableDate; }
  void SetUnreachableTarget(CProvince* province, const CTorDate& date)
  {
    m_UnreachableTarget = province;
    m_UnreachableDate = date;
  }
  // Standing where its country may no longer go; rebel units are never displaced.
  bool IsDisplaced() const { return m_Displaced; }
  void SetDisplaced(bool displaced);

  // Lent by another country as an expeditionary force.
  bool IsExpeditionary() const { return m_Lender.GetIndex() != 0; }
  // Waiting for its first placement (air units in a deployment).
  bool IsWaiting() const { return m_Waiting; }
  void SetWaiting(bool waiting) { m_Waiting = waiting; }
  // Sent to its country's pool of deployments.
  bool IsPooled() const { return m_Pooled; }
  void SetPooled(bool pooled) { m_Pooled = pooled; }
  CInGameIdler* GetDisplay() const { return m_Display; }
  // The day's draw of supplies and fuel from the supplying province (or the national pool), which sets the
  // shares covered and keeps the unit's own stock.
  void ConsumeSupplies();
  // The hour's organisation regain out of battle: supplies, infrastructure, officers, a crowded base and the
  // modifiers; a unit without supplies loses a point an hour. An army's leader adds his skill.
  void RegainOrganisation();
  int32_t GetDailyStepCount() const { return m_DailySteps; }

private:
  CInGameIdler* m_Display = nullptr;
  CProvince* m_UnreachableTarget = nullptr;
  CTorDate m_UnreachableDate;
  // The first battle in which the unit attacks; null for none.
  const CCombat* FindBattleAttacked() const;
  // 1 + the technology's, the country's and the leader's shares in an attacking unit's speed.
  CFixedPoint GetAttackSpeedBonus() const;
  // The order is of the keyword's type.
  bool IsOrderOfType(int32_t keyword) const { return m_OrderType == keyword; }
  const SStepAhead& LookAhead() const;
  CFixedPoint GetMovementSpeed(const SStepAhead& ahead) const;
  CFixedPoint GetSpeedFactor(const SStepAhead& ahead) const;
  SSpeedFactors GetSpeedFactors(const SStepAhead& ahead) const;
  // The arrival in the next province once the step of that length is covered; false when the unit stops short.
  bool CompleteStep(CProvince& next, CFixedPoint step);

  int32_t m_DisengageCounter = 0;
  int32_t m_PossibleRetreat = 0;
  CCombatModifiers m_CombatModifiers;
  bool m_ScorchedEarth = false;
  // A running cool-down keeps the unit awake.
  void SetCooldown(size_t which, int32_t hours)
  {
    m_Cooldowns[which] = hours;
    WakeHourly();
  }
  bool m_Shadowed = false;
  // Step 2 and 18 of the hour: a cool-down set while its fight goes on, then all lowered.
  void MarkCooldowns();
  void LowerCooldowns();
  // A unit standing still out of battle is offered to fight picking where it stands.
  void CheckArrival();
  void WriteCooldowns(ScriptWriter& writer) const;
  void ReadCooldowns(ScriptReader& reader);
  bool m_NoRetreat = false;
  bool m_VictoryOrValhalla = false;
  bool m_CanReinforce = true;
  CUnitStandingFlags m_StandingFlags;
  CFixedPoint m_CommandRange;
  CFixedPoint m_ShatterThreshold;
  CFixedPoint m_SafetyStrength;
  CFixedPoint m_SupplyUse;
  CFixedPoint m_FuelUse;
  CFixedPoint m_SupplyStock;
  CFixedPoint m_SupplyStockLimit;
  // By terrain index.
  std::vector<CFixedPoint> m_TerrainModifiers;
  // After the figures the daily walks read, which they keep together.
  CModifier m_ModifierSum;

  // Hierarchy, carriers and the save block.
  CList<CUnit*> m_Children;
  CList<CUnit*> m_Carried;
  mutable bool m_Written = false;
  bool m_Loading = false;
  bool m_IdRefused = false;
  // The hourly list keeps the unit's place beside it.
  void NoteLocation();
  // The faction its block named, until the block's end; the game state owns it.
  CRebelFaction* m_ReadFaction = nullptr;

public:
  // --- Sub-units, leader, combats and the theatre above (unit/unitplacement.cpp) ---
  // The sub-units the unit holds, owned. Until every unit holds its sub-units, GetSubUnitCount answers the
  // count it was given; adding or removing a sub-unit makes the count the number held. An added sub-unit
  // names the unit and takes its owner's tag; a removed one names none.
  const std::vector<std::unique_ptr<CSubUnit>>& GetSubUnits() const { return m_SubUnitList; }
  void AddSubUnit(std::unique_ptr<CSubUnit> subUnit);
  // Hands the sub-unit over to the caller; null when the unit does not hold it.
  std::unique_ptr<CSubUnit> RemoveSubUnit(const CSubUnit* subUnit);
  // The nearest theatre among the unit and its ancestors; null when there is none.
  CUnit* GetTheatreUnit();
  const CSubUnitDefinition& GetAggregateType() const { return *m_Aggregate; }
  // Null without sub-units.
  const CSubUnitDefinition* GetFirstSubUnitDefinition() const;
  // Moves with every change of what the daily consumption reads of the sub-units: the list, a type, the levels,
  // the manpower and equipment. The sub-units move it themselves.
  uint32_t GetSubUnitStamp() const { return m_SubUnitStamp; }
  void NoteSubUnitChange() { ++m_SubUnitStamp; }
  // The upgrade mark that every sub-unit carries; 0 once one may not (one joined, or its entries changed).
  uint64_t GetUpgradeMark() const { return m_UpgradeMark; }
  void SetUpgradeMark(uint64_t mark) { m_UpgradeMark = mark; }
  // Machine-local and never saved: made on the first question, under the stamp above.
  SUnitConsumptionMemo& GetConsumptionMemo() const
  {
    if (m_ConsumptionMemo == nullptr)
      m_ConsumptionMemo = std::make_unique<SUnitConsumptionMemo>();
    return *m_ConsumptionMemo;
  }

  // --- Order of battle (unit/unithierarchy.cpp) ---
  // The kind of a kind keyword; KIND_COUNT (no kind) for any other.
  static int32_t GetUnitKindFromToken(int32_t token);
  // A theatre 5, an army 3, a division 1 with more than one sub-unit, a fleet 1, else 0.
  int32_t GetEchelonMarks() const;
  // Below a unit of a lower kind; a fleet or air group below a theatre or an army only; a land unit below an
  // army only while it has fewer than 5 land children.
  bool CanAttachTo(const CUnit& parent) const;
  // The other's sub-units and, by skill, its leader come here; the other stays, empty, for its caller to delete.
  void MergeWith(CUnit& other);
  CUnit* GetRootUnit();
  // The owner's theatre whose headquarters is the top of this unit's tree; null when none (unit/unittheatre.cpp).
  CTheatre* GetOwnerTheatre();
  // The unit stands somewhere below this one.
  bool IsAncestorOf(const CUnit* unit) const;
  // This unit, then each child's tree in order.
  void CollectUnitTree(std::vector<CUnit*>& units);
  void CollectSubUnitsInTree(std::vector<CSubUnit*>& subUnits) const;
  // The children but air groups based on a carrier.
  int32_t CountChildrenNotOnCarriers() const;
  // The parent a save named, attached once every unit is read; nothing for none or one no unit bears.
  const CID& GetParentId() const { return m_ParentId; }
  void SetParentId(const CID& id) { m_ParentId = id; }
  void ResolveParent();
  // A theatre or army above reaches the unit below it less than fully.
  bool IsOutsideHQRange() const;
  // The military AI's agent of the unit; null for none. The nearest and the topmost agent of the unit and
  // its parents.
  CAIAgent* GetAIUnit() const { return m_AIUnit; }
  void SetAIUnit(CAIAgent* agent);
  CAIAgent* FindNearestAIUnit() const;
  CAIAgent* FindTopAIUnit() const;

private:
  // The unit's own active agent is dropped by its country's AI and no longer named.
  void DropOwnAIUnit();

public:
  // The old name leaves the used names of the country it joined, the new one joins the controlling country's.
  void SetName(const CString& name);

  // --- More aggregates over the sub-units (unit/unitaggregates.cpp) ---
  // The strength ratios and organisation ratios added to the two values and divided by the number of
  // sub-units; without sub-units both stay as they were.
  void GetAverageStrengthAndOrganisationRatios(CFixedPoint& strength, CFixedPoint& organisation) const;
  // 100000.000 without sub-units.
  CFixedPoint GetWeakestManpowerStrength() const;
  // 100.000 without sub-units.
  CFixedPoint GetMinimumOrganisation() const;
  // 0 headquarters, 1 infantry, 2 wide, 3 armour, 4 fast, 5 police or militia, 6 mountain, 7 marines, 9 none.
  int32_t GetCompositionType() const;
  // Capital ships, transports, submarines, carriers and the others, each sub-unit counted once.
  std::array<int32_t, 5> CountShipsByClass() const;
  // 0 submarine, 1 transport, 2 another ship, 3 carrier, 4 capital ship.
  bool HasShipOfClass(int32_t shipClass) const;
  bool HasCarrier() const;
  bool HasSubmarine() const;
  // A sub-unit of the database's "ballistic_missile_submarine", "nuclear_guided_submarine" or "awacs_air_plane".
  bool HasMissileSubmarine() const;
  bool HasNuclearGuidedSubmarine() const;
  bool HasAwacs() const;
  // The unit counts when the area is none, not valid or its location's, it is a land unit or includeNonLand, of
  // a kind from division on or includeHeadquarters, and ignoreStrength or of an average strength ratio above
  // 0.500; each child adds its count with no area, no headquarters and strength ignored.
  int32_t CountMatchingUnits(bool includeNonLand, bool includeHeadquarters, const COwnerArea* area,
                             bool ignoreStrength) const;
  bool CarriesNuclearWeapons() const;
  int32_t GetMaxIntelLevel() const;
  // The largest surface radar ("naval"), sonar ("ASW") or air radar ("air") range of the sub-units' types; 0 for
  // another weapon kind. The ships' weapon complexes add none until their weapons are built.
  CFixedPoint GetMaxSensorRange(int32_t weaponKind) const;
  // The largest weapon range of the kind; 0 until the ships' weapons are built.
  CFixedPoint GetMaxWeaponRangeOfKind(int32_t /*weaponKind*/) const { return CFixedPoint(); }
  // The longest range of the working slot components of the category over the sub-units.
  CFixedPoint GetMaxSubUnitStat(int32_t category) const;
  CFixedPoint GetMaxSurfaceDetection() const;
  // With sub-units, every one a carrier air group.
  bool IsCarrierAirGroup() const;
  // One count per unit type of the database.
  void CountSubUnitsByType(std::vector<int32_t>& counts) const;
  // Whole units of the aggregate type's transport capability and weight.
  int32_t GetTransportCapacity() const;
  int32_t GetTransportWeight() const;
  CFixedPoint GetSoftness() const;
  // Takes the unit out of every fight it is in, the bombing last; quietly, no battle is decided by it.
  void LeaveAllCombats(bool quiet = false);
  // Back to rest after a fight; a fleet leaving a fight that was no bombing stays at sea for 8 to 15 hours, drawn
  // from the game generator on every machine.
  void SetIdleAnimation(bool afterBombing);
  // Never null: the null leader for none. Held by id, so a leader that is gone leaves the null leader.
  CLeader* GetLeader() const;
  // A real leader, not the null one.
  bool HasLeader() const;
  // The old leader gives the unit up and the new one leaves the unit it held; null or the null leader for none.
  void SetLeader(CLeader* leader);
  // Whether the leader's rank suffices: a theatre's 3, an army's 2; a fleet or air unit holds no more ships or
  // aircraft than the rank may command.
  bool IsLeaderRankSufficient() const;
  // A ranked leader of the unit's arm (land, sea, air); with requireFree one that leads no other unit.
  bool IsLeaderTypeSuitable(const CLeader& leader, bool requireFree) const;
  // A suitable leader whose rank fits a land unit: a division's 1 or 2 (and more than one sub-unit), an
  // army's 3, a theatre's 4.
  bool CanBeCommandedBy(const CLeader& leader, bool requireFree) const;
  // Of the owner's leaders that lead no unit and may command this one, the first of the highest score: the skill,
  // less for a fleet or air group above the rank's size, and a bonus for each trait effect that suits the
  // aggregate type. No change when none qualifies.
  void PickBestLeader();
  // The score PickBestLeader gives the leader for this unit.
  int64_t ScoreLeader(const CLeader& leader) const;

  // --- The battle plan and its force tables (unit/unitplanning.cpp) ---
  // Only theatres and armies use theirs; it changes through the plan commands alone.
  CUnitPlan& GetPlan() { return m_Planning.plan; }
  const CUnitPlan& GetPlan() const { return m_Planning.plan; }
  const SForceTables& GetForceTables() const { return m_Planning.tables; }
  // The carried plan's active flag (through SetActive), land stance, operations area, objectives, both paths,
  // force table and powers; the rest of the unit's plan stays.
  void SetPlan(const CUnitPlan& plan);
  // Adds one per sub-unit at its type's index, then each child's count (with skipChildrenWithAgent, only the
  // children without an AI agent); an empty vector first gets one zero per unit type.
  void CountSubUnitsByTypeInTree(std::vector<int32_t>& counts, bool skipChildrenWithAgent) const;
  // A theatre's, or an army's with an AI agent: the plan's force table worked out again (unless an active
  // theatre plan above rules it) and compared with what the unit commands. An army without an agent has none.
  void RefreshForceTables();

  // --- What the unit keeps of its fighting (unit/unitcombatstate.h): dig-in, encirclement, the last battle's
  // date, its sub-units' fitness as last checked, the military AI's cached estimates; never null ---
  CUnitCombatState& GetCombatState() { return m_CombatState; }
  const CUnitCombatState& GetCombatState() const { return m_CombatState; }
};

// The equipment strength of the navies of the list whose countries are hostile to the country of the tag
// (at war with it, or either of them the rebels), divided by 1000 toward zero.
int32_t GetEnemyNavalStrength(const CList<CUnit*>& units, const CCountryTag& tag);

// The organisation modifier of a land, naval or air force: the country's global one of its kind and, for a land
// force in a unit, the unit's.
CFixedPoint GetOrganisationModifier(const CCountry* country, const CUnit* landUnit, bool naval, bool air);

// The ships of the list's fleets: every navy's sub-units.
int32_t GetTotalNumOfWarShips(const CList<CUnit*>& units);

// The path rules of a unit class, read off the entry test it declares or inherits.
template <typename Unit> SUnitPathRules UnitPathRulesOf()
{
  static_assert(std::is_base_of_v<CUnit, Unit>);
  return {std::is_same_v<decltype(&Unit::MayEnter), decltype(&CUnit::MayEnter)>, &typeid(Unit)};
}

// A theatre, army or division: the land units, carried at sea by a fleet or in the air by an air unit.
class CArmy : public CUnit
{
public:
  // A division unless the kind says otherwise (a theatre or an army).
  explicit CArmy(const CCountryTag& owner, EKind kind = KIND_DIVISION) : CUnit(kind, owner) {}
  int32_t GetSelectionKind() const override { return SELECTION_ARMY; }
  CArmy* AsArmy() override { return this; }
  const CArmy* AsArmy() const override { return this; }
  SUnitPathRules GetPathRules() const override { return UnitPathRulesOf<CArmy>(); }
  // Land needs a valid owner area; a stranded army may then go anywhere its province's owner owns. The sea needs
  // a fleet there that can take it aboard.
  bool MayEnter(const CProvince* province) const override;
  // "target" and "staging_province" after the unit's members, each when set, and "parent" while carried.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The province it gathers in before an operation and the one it makes for; 0 for none.
  int32_t GetStagingProvince() const { return m_StagingProvince; }
  void SetStagingProvince(int32_t id) { m_StagingProvince = id; }
  int32_t GetTargetProvince() const { return m_TargetProvince; }
  void SetTargetProvince(int32_t id) { m_TargetProvince = id; }
};

// A fleet: its ships, the units it carries and how long it has been at sea.
class CNavy : public CUnit
{
public:
  explicit CNavy(const CCountryTag& owner) : CUnit(KIND_NAVY, owner) {}
  int32_t GetSelectionKind() const override { return SELECTION_NAVY; }
  CNavy* AsNavy() override { return this; }
  const CNavy* AsNavy() const override { return this; }
  void SetDisplay(CInGameIdler* display) override;
  // One hour less at sea, down to 0, before the unit's own hour.
  void HourlyUpdate() override;
  // Sleeps only with no hours at sea left.
  bool IsHourlyIdle() const override { return m_AtSea <= 0 && CUnit::IsHourlyIdle(); }
  SUnitPathRules GetPathRules() const override { return UnitPathRulesOf<CNavy>(); }
  // A land province only as a friendly port with a naval base and a valid owner area; never a passage closed to
  // its country.
  bool MayEnter(const CProvince* province) const override;
  // The carried units and "at_sea" after the unit's members; "parent" when it carries an army above it.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Not owned: each carried unit is its country's.
  const CList<CUnit*>& GetTransportedUnits() const { return GetCarriedUnits(); }
  bool IsTransporting() const { return !GetCarriedUnits().IsEmpty(); }
  int32_t GetAtSeaCounter() const { return m_AtSea; }
  void SetAtSeaCounter(int32_t hours)
  {
    m_AtSea = hours;
    WakeHourly();
  }
  // An army of the fleet's country while the fleet stands still out of battle, its weight within what the
  // fleet has room for, in whole units.
  bool CanLoadUnit(const CUnit& army) const;
  // The army stops and comes aboard, once; the fleet's AI agent hears of it.
  void LoadUnit(CUnit* army);
  // The army leaves the fleet where it is (with supplies for some days when takePool), the agent and the
  // battles hearing of it at the province.
  void UnloadUnit(CUnit* army, bool takePool, CProvince* province);
  // Every carried unit leaves where the fleet is.
  void UnloadAll();
  // The naval base of its country's nearest by sea, joined; logged when there is none.
  void FindBase() override;
  // The country the fleet patrols to deter; -1 for none.
  int32_t GetDeterrencePatrol() const { return m_DeterrencePatrol; }
  void SetDeterrencePatrol(int32_t country) { m_DeterrencePatrol = country; }

private:
  int32_t m_Counter = 0;
  int32_t m_AtSea = 0;
  int32_t m_DeterrencePatrol = -1;
};

// An air group: its wings, the land units it carries and the mission it flies.
class CAir : public CUnit
{
public:
  explicit CAir(const CCountryTag& owner) : CUnit(KIND_AIR, owner) {}
  int32_t GetSelectionKind() const override { return SELECTION_AIR; }
  CAir* AsAir() override { return this; }
  const CAir* AsAir() const override { return this; }
  SUnitPathRules GetPathRules() const override { return UnitPathRulesOf<CAir>(); }
  bool MayEnter(const CProvince* province) const override { return MayEnterByRights(province); }
  // Only where its country may fly.
  bool CanMoveInto(const CProvince* province) const override;
  // Every carried army jumps where the group is: into enemy hands paradropped, with the attack delay.
  void ParadropAll();
  // The carried units after the unit's members.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CList<CUnit*>& GetTransportedUnits() const { return GetCarriedUnits(); }
  bool IsTransporting() const { return !GetCarriedUnits().IsEmpty(); }
  // While set the group flies a mission and cannot be selected.
  bool IsOnMission() const { return m_OnMission; }
  void SetOnMission(bool onMission) { m_OnMission = onMission; }
  int32_t GetMissionStart() const { return m_MissionStart; }
  // An army of the group's country, of paradrop types in good order and within the room left, while the group
  // stands at an air base out of battle.
  bool CanLoadUnit(const CUnit& army) const;
  // Aboard once, without a target.
  void LoadUnit(CUnit* army);
  // The army leaves the group where it is, with a paradrop's supplies when paradrop.
  void UnloadUnit(CUnit* army, bool paradrop);
  // The air base of its country's nearest airfield, joined.
  void FindBase() override;
  CFixedPoint GetMissionTotal() const { return m_MissionTotal; }
  CFixedPoint GetMissionElapsed() const { return m_MissionElapsed; }

private:
  bool m_OnMission = false;
  int32_t m_MissionStart = 0;
  CFixedPoint m_MissionTotal;
  CFixedPoint m_MissionElapsed;
};

// Every province of the path is one of the game state's table (province 0 is none).
bool IsPathInTable(const std::vector<int32_t>& path);

// A new unit of the class of the kind: a land kind an army of that kind, a fleet, an air group; null for no kind.
std::unique_ptr<CUnit> CreateUnit(CUnit::EKind kind, const CCountryTag& owner);
