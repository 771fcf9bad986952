// CCombatant: one side of a battle: its units and their countries, its dice and losses, and the questions the
// battle asks of it (its strength, whether it is beaten, whether a unit is its enemy). The land side keeps its
// units in a front line, reserves and retreat; the fortress side stands for a fortified province.
#pragma once

#include "config/defines.h"
#include "core/fixedpoint.h"
#include "core/list.h"
#include "script/id.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class CCombat;
class CLeader;
class CProvince;
struct SQuickRandom;
class CSubUnit;
struct SShipWeaponChoice;
class CTorDate;
class CUnit;

// The enemy sub-units the current shooter of a naval or air side may pick from.
class CTargetList
{
public:
  static constexpr int32_t CAPACITY = 1024;
  int32_t GetCount() const { return m_Count; }
  CSubUnit* Get(int32_t index) const { return index >= 0 && index < m_Count ? m_Targets[static_cast<size_t>(index)] : nullptr; }
  // False once the list is full.
  bool Add(CSubUnit* target)
  {
    if (m_Count >= CAPACITY)
      return false;
    m_Targets[static_cast<size_t>(m_Count++)] = target;
    return true;
  }
  void Clear() { m_Count = 0; }

private:
  std::array<CSubUnit*, CAPACITY> m_Targets{};
  int32_t m_Count = 0;
};

class CCombatant : public CPersistent
{
public:
  static constexpr int32_t MODIFIER_KIND_COUNT = 31;

  // One size and loss entry per sub-unit type of the database loaded now.
  CCombatant(CCombat* combat, bool attacker);

  void WriteMembers(ScriptWriter& writer) const override;
  // While the block is read, units join without taking a line.
  void ReadFile(ScriptReader& reader) override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

  virtual bool IsNaval() const { return false; }
  virtual bool IsAir() const { return false; }
  virtual bool IsNavalTarget() const { return false; }
  virtual void BombingStep() {}
  // Over every sub-unit: (manpower + equipment strength) / 2 by its organisation, times its battle modifiers'
  // products (a regiment its unit's, weighed further by the unit's attack and defence values above 10).
  virtual CFixedPoint GetStrength() const;
  // The unit once, its country once, and a loss record for its country in the battle.
  virtual void AddUnit(CUnit* unit);
  // The countries are rebuilt from the units left; a fleet's ships forget their targets.
  virtual void RemoveUnit(CUnit* unit, bool flag);
  virtual void OnRoundHook() {}
  // The side's fire of the hour at the enemy.
  virtual void FireAt(CCombatant& enemy) = 0;
  // No units, under 0.010 manpower, or, when the battle may be decided, its organisation broken.
  virtual bool IsBeaten() const;
  // Every unit of the side can engage it where the unit stands (in a bombing, as a strike).
  virtual bool IsEnemyOf(const CUnit* unit) const;
  virtual int32_t GetAttackDirections() const { return 1; }
  // The hour's battle modifiers start afresh: no kind applied, every unit and sub-unit without modifiers and
  // with no shot parried yet. The kinds of side add theirs after this.
  virtual void PrepareRound(CCombatant& enemy, bool flag);
  // The battle terrain's attack value (defence value on the defending side) and the unit type's value for
  // that terrain, as BM_TERRAIN when their sum is not 0.
  virtual void ApplyTerrainModifier(CUnit& unit, const CCombatant& enemy);
  virtual void OnUnitPrepared(CUnit& unit, const CCombatant& enemy) {}
  virtual CFixedPoint GetAverageOrganisation() const;
  virtual bool IsOrganisationBroken() const;
  // Average organisation below 5.000, or no front.
  virtual bool IsWeak() const;
  virtual bool HasFront() const { return true; }

  CCombat* GetCombat() const { return m_Combat; }
  bool IsAttacker() const { return m_Attacker; }
  const CList<CUnit*>& GetUnits() const { return m_Units; }
  const CList<CCountryTag>& GetCountries() const { return m_Countries; }
  // A country fights on the side without a unit of its own (a bombed province's controller); once.
  void AddCountry(const CCountryTag& tag)
  {
    if (!m_Countries.Contains(tag))
      m_Countries.Append(tag);
  }
  int32_t GetDice() const { return m_Dice; }
  void SetDice(int32_t dice) { m_Dice = dice; }
  // The next draw of the game generator modulo 10.
  void RollDice();
  CFixedPoint GetTotalLosses() const { return m_TotalLosses; }
  const std::vector<CFixedPoint>& GetTypeSize() const { return m_TypeSize; }
  const std::vector<CFixedPoint>& GetTypeLosses() const { return m_TypeLosses; }
  const CList<CSubUnit*>& GetSunkShips() const { return m_SunkShips; }
  void AddSunkShip(CSubUnit* ship) { m_SunkShips.Append(ship); }
  const CList<CSubUnit*>& GetDamagedShips() const { return m_DamagedShips; }
  void AddDamagedShip(CSubUnit* ship) { m_DamagedShips.Append(ship); }
  // The battle province's radar level when a friend of the side's first country controls it, or a neighbour's
  // so controlled when higher; 0 for a side without countries.
  int32_t GetRadarLevel() const;
  // The highest-ranking leader of the side's units, the first of equal rank; null for none.
  CLeader* GetCommander() const;
  // Applies the units' pending damage after both sides fired: the men lost become the hour's total and the
  // side's losses; in a naval battle each ship the damage sinks counts 1.000 to its type and the side instead.
  void AccountRoundLosses(CFixedPoint& total);
  void SetModifierApplied(int32_t kind);
  bool IsModifierApplied(int32_t kind) const;
  // A record on the land unit or the sub-unit, and its kind's flag; a record of 0 on both products adds none.
  void AddUnitModifier(CUnit& unit, int32_t kind, CFixedPoint value, CFixedPoint second);
  void AddUnitModifier(CUnit& unit, int32_t kind, CFixedPoint value) { AddUnitModifier(unit, kind, value, value); }
  void AddSubUnitModifier(CSubUnit& sub, int32_t kind, CFixedPoint value, CFixedPoint second);
  // The text floats over the battle province on the side's half ("CombatLoss"); nothing without a display.
  void ShowFloatingText(const CString& text) const;
  // The unit leaves the battle for a neighbour it may fall back into (or, standing outside the battle province,
  // for where it stands): it halts there or takes the way, the retreat flag and, an army, the order "none"
  // and its share of the defenders' progress; a fleet still held in another battle only remembers where to go.
  // A unit without a way back, or held, is deleted; false then.
  virtual bool Retreat(CUnit* unit);
  // Every unit retreats, its leader's battle count cleared first; false when one of them could not.
  bool RetreatAll();
  // The targets a shooter picks from, rebuilt for each shooter.
  CTargetList& GetTargets() { return m_Targets; }
  // Every sub-unit of the enemy that its pending damage does not destroy, at most the list's capacity.
  void CollectLiveTargets(const CCombatant& enemy);
  // A target drawn from the list; null for an empty list.
  CSubUnit* PickRandomTarget();
  // The target of the highest (0.01 × its equipment lost + 0.25) × its type's priority, the first of equal ones;
  // null when none scores above 0. For an air shooter each score is raised by its owner's targeting of bombers
  // or of other aircraft.
  CSubUnit* PickBestTarget() const;
  CSubUnit* PickBestAirTarget(const CSubUnit& shooter) const;
  // The whole part of a dice define; one below 1 counts as 1, reported once while it stays so.
  static int32_t GetDiceSize(EMilitaryDefine slot);
  // Every unit forgets the battle, and the side is empty.
  void ReleaseUnits();
  void ClearLists();

protected:
  // By night: BASE_NIGHT_PENALTY, the type's night attack value (its night defence value on the defending side),
  // the leader's night value and the extra, as the sub-unit's BM_NIGHT_MODIFIER on the first product when below 0.
  void AddNightModifier(CSubUnit& sub, CFixedPoint extra);
  // The base AddUnit; a unit new to the side adds each sub-unit to its type's size: its manpower (a regiment's
  // a hundredfold) or 1.000.
  void AddCountingSizes(CUnit* unit, bool byManpower);
  // A unit id of a side's block: the unit, or null reported with file and line.
  static CUnit* ReadUnit(ScriptReader& reader);
  // Reading a side fills no line; a land side's reader places its units itself.
  bool IsReading() const { return m_Reading; }

private:
  void AddTypeSizes(const CUnit& unit, bool byManpower);

  std::array<bool, MODIFIER_KIND_COUNT> m_ModifierApplied{};
  CTargetList m_Targets;
  CList<CSubUnit*> m_SunkShips;
  CList<CSubUnit*> m_DamagedShips;
  bool m_Attacker;
  CCombat* m_Combat;
  CList<CUnit*> m_Units;
  int32_t m_Dice = 0;
  CList<CCountryTag> m_Countries;
  std::vector<CFixedPoint> m_TypeSize;
  CFixedPoint m_TotalLosses;
  std::vector<CFixedPoint> m_TypeLosses;
  bool m_Reading = false;
};

class CLandCombatant : public CCombatant
{
public:
  using CCombatant::CCombatant;

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // With units but no line read, the front is arranged anew.
  void AfterRead() override;
  // Each sub-unit's manpower counts to its type's size (a regiment's a hundredfold); once the lines are arranged
  // and the game runs, the unit waits at the end of the reserves.
  void AddUnit(CUnit* unit) override;
  void RemoveUnit(CUnit* unit, bool flag) override;
  // The hour's fire: the lines first, then every front unit with sub-units, from one quick generator seeded by
  // one game draw; in the day's first hour the allies' help is booked.
  void FireAt(CCombatant& enemy) override;
  // The country whose land the side fights in (for an attacker from a friend's land, the land it came from) books
  // each of the side's units, when its province lies in the capital's area and it has allies fighting beside it:
  // its own units as the penalty for fighting alone, its allies' as their help, each sub-unit by its define.
  void BookAlliesHelp(const CTorDate& today);
  // Each ready sub-unit of the unit fires at one random ready enemy front sub-unit: its attacks against the
  // target's softness as seen at its strength in shots, each resolved against the target's defence and, when
  // it gets through, dice of damage to the target and losses to its country's record.
  void FireUnit(CCombatant& enemy, CUnit& unit, SQuickRandom& generator);
  int32_t GetAttackDirections() const override;
  // Over the front only.
  CFixedPoint GetAverageOrganisation() const override;
  bool IsOrganisationBroken() const override;
  bool HasFront() const override { return !m_Front.IsEmpty(); }
  virtual void RemoveFromLines(CUnit* unit);
  // What an attacking unit's way into the battle province costs it: a river crossing, a landing from the sea
  // or across a strait, a paradrop, and the province's forts (its coastal forts against a landing).
  virtual void ApplyLandingPenalties(CUnit& unit, const CCombatant& enemy);
  // The records of each unit: the way in (attacking), shore bombardment, several battles (defending),
  // difficulty, experience, mission efficiency, combined arms, dissent, supply, stacking, terrain, weather, night,
  // leader and envelopment (defending).
  void PrepareRound(CCombatant& enemy, bool flag) override;
  // The enemy fleets next to the battle province that stand still, by their types' shore bombardment ×
  // SHORE_BOMBARDMENT_MOD, not below SHORE_BOMBARDMENT_CAP; 0 for a side without units.
  CFixedPoint GetShoreBombardment() const;
  // 1 - (1 + BASE_STACKING_PENALTY) ^ (n - 1) for n front units beyond three for each direction of attack, at
  // most 99 steps; 0 for n up to 1.
  // A land province out of supply whose owner area has no usable port.
  static bool IsEncircled(const CProvince* province);
  CFixedPoint GetStackingFactor(int32_t directions) const;

  const CList<CUnit*>& GetFront() const { return m_Front; }
  const CList<CUnit*>& GetReserves() const { return m_Reserves; }
  const CList<CUnit*>& GetRetreating() const { return m_Retreating; }
  bool IsArranged() const { return m_Arranged; }
  // Once: the units that can fight by descending score (equal ones in list order) fill the front to the
  // battle's width, the rest wait in reserve.
  void ArrangeFront();
  // The width of the front's units leaves room.
  bool HasFrontRoom() const;
  // The hour's lines before the side fires: broken front units retreat once the battle may be decided (a
  // defender's retreat may damage the province's buildings), else they hold; reserves move up while the front
  // has room, or a front grown too wide gives its last unit back; retreating units fit again wait in reserve.
  void UpdateLines();
  // The reserve that moves up: of those whose join draw passes, the highest reserve value, a thousandth of it
  // for a direction whose front already holds BASE_COMBAT_WIDTH; the first of equal ones. Every reserve that
  // cannot retreat is held. Null for none.
  CUnit* PickReinforcement();
  // A ready sub-unit of a front unit of the enemy land side: the unit drawn with the quick generator, again
  // while the drawn one has none; null when no front unit has one.
  static CSubUnit* PickRandomUnitTarget(const CCombatant& enemy, SQuickRandom& generator);
  // One of the unit's ready sub-units by a draw; null for none.
  static CSubUnit* PickRandomSubUnit(const CUnit& unit);
  void ClearLines();
  // The unit's fighting score on this side.
  CFixedPoint GetFightingScore(const CUnit& unit) const;

private:
  // A record of the kind only for a value below 0.
  void AddNegative(CUnit& unit, int32_t kind, CFixedPoint value);
  // Appends a unit read for a line, unless a line holds it already.
  void ReadLine(ScriptReader& reader, CList<CUnit*>& line);

  CList<CUnit*> m_Front;
  CList<CUnit*> m_Reserves;
  CList<CUnit*> m_Retreating;
  bool m_Arranged = false;
};

class CFortressCombatant : public CLandCombatant
{
public:
  using CLandCombatant::CLandCombatant;
  // A unit whose owner is not the province's controller and at war with it, or either of them the rebels.
  bool IsEnemyOf(const CUnit* unit) const override;
};

class CNavalCombatant : public CCombatant
{
public:
  using CCombatant::CCombatant;

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  bool IsNaval() const override { return true; }
  // Each ship counts 1.000 to its type's size.
  void AddUnit(CUnit* unit) override;
  // The hour's fire (combat/navalfire.cpp): the positioning grows towards its cap, every ship of every fleet
  // fires a missile salvo or its guns at its target and closes in, each fleet brings the fleets nearer, and at
  // the end the fleets that may break off do, or a long-range attack's fleets without targets stop.
  void FireAt(CCombatant& enemy) override;
  // The records of each ship: capital ships short of screens, the submarines' surprise (drawn in the attack's
  // first hour, kept while it lasts), then experience, mission efficiency, dissent, supply, night and leader.
  void PrepareRound(CCombatant& enemy, bool flag) override;
  CFixedPoint GetPositioning() const { return m_Positioning; }
  void SetPositioning(CFixedPoint positioning) { m_Positioning = positioning; }
  // 0.400, a tenth of the commander's skill and up to 0.190 drawn, less the penalty for hulls past the stacking
  // limit; never below 0.
  void ComputePositioning();

  // The enemy sub-units the ship may aim at this hour, in list order: those of 0.100 manpower or more within its
  // firing range at the battle's distance, a submarine without a target of its own only on a draw below five
  // times the ship type's sub detection, none destroyed by its pending damage, no submarine for a ship type
  // without sub attack.
  void CollectTargets(const CCombatant& enemy, const CSubUnit& ship);
  // The ship's target of the hour, also kept as its target: one held may be lost by the draws of its
  // positioning skill, by night, to friendly fire or with its unit off the enemy side; then a confused ship
  // picks one of its own side or none, any other the best or a random one of its targets by its skill.
  CSubUnit* CheckTarget(CCombatant& enemy, CSubUnit& ship);
  // Moves the ship towards the enemy (a fleet breaking off, or a ship without organisation, away) and answers
  // its speed: half its type's speed, none for carriers or a target within half the firing range, halved with a
  // target and doubled without, halved for a ship firing salvoes, plus what a faster enemy gains; the ship
  // stays 1 km away at least.
  CFixedPoint Manoeuvre(CSubUnit& ship, const CCombatant& enemy, const CSubUnit* target, CFixedPoint ownSpeed);
  // The mean type speed of the ships of the side's fleets that do not break off; 0 for none.
  CFixedPoint GetAverageSpeed() const;

  int32_t GetApproachHours() const { return m_ApproachHours; }
  // The ship the escort guards against salvoes; null for none.
  CSubUnit* GetProtectedShip(const CSubUnit& escort) const;
  void SetProtectedShip(const CSubUnit& escort, const CSubUnit* ship);
  // The evasion this side's escorts give their carrier against a salvo of the fire value; they pay for it in
  // organisation.
  CFixedPoint ProtectCarrier(const CSubUnit& target, CFixedPoint fire);

private:
  // False when the salvo's approach ends the side's fire for the hour.
  bool FireSalvo(CCombatant& enemy, CSubUnit& ship, CSubUnit& target, const SShipWeaponChoice& weapon,
                 CFixedPoint fire, CFixedPoint sideSpeed);
  void FireGuns(CSubUnit& ship, CSubUnit& target, const SShipWeaponChoice& weapon, int32_t shots,
                CFixedPoint enemyPenalty);
  void EndHour();

  CFixedPoint m_Positioning;
  int32_t m_ApproachHours = 3;
  // Escort and the ship it guards, by id; kept by the escorts' side.
  std::vector<std::pair<CID, CID>> m_Protected;
};

class CAirCombatant : public CCombatant
{
public:
  using CCombatant::CCombatant;

  void ReadMember(ScriptReader& reader, int32_t key) override;
  bool IsAir() const override { return true; }
  // Each wing counts 1.000 to its type's size.
  void AddUnit(CUnit* unit) override;
  // Every wing with an air attack fires at its target: its attack × the first product in shots, the fraction on
  // a draw; each shot that gets through the target's air defence does dice of damage, more on a critical hit,
  // scaled for a carrier air group; none once the target's pending damage destroys it.
  void FireAt(CCombatant& enemy) override;
  // A wing keeps its target; else it takes a random or the best of the living enemy wings by its skill.
  CSubUnit* ChooseTarget(const CCombatant& enemy, CSubUnit& wing);
  // The records of each wing: difficulty, experience, base proximity, interception, mission efficiency by the
  // intelligence on the province, supply, territorial pride, dissent, numbers, radar, the intelligence lead,
  // weather, night and leader.
  void PrepareRound(CCombatant& enemy, bool flag) override;
};
