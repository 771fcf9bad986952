// CCombat: one battle in one province between an attacking and a defending side, and its three kinds (land,
// naval, air). It holds what every battle shares: its place and terrain, its hour and step counters, the current
// combat event, the loss records of the countries that fought in it and the war it is fought in.
#pragma once

#include "combat/greatbattle.h"
#include "core/fixedpoint.h"
#include "core/list.h"
#include "core/string.h"
#include "map/selectable.h"
#include "script/persistent.h"

#include <cstdint>
#include <map>
#include <memory>

class CBattleDisplayObject;
class CCountryTag;
class CCombatant;
class CCombatEvent;
class CProvince;
class CTerrain;
class CUnit;
class CWar;

class CCombat : public CPersistent, public CSelectable
{
public:
  enum EKind : int32_t
  {
    KIND_LAND = 1,
    KIND_NAVAL = 2,
    KIND_AIR = 3,
    KIND_GROUND_BOMBING = 4,
    KIND_LAND_BOMBING = 5,
    KIND_NAVAL_BOMBING = 6,
  };
  static constexpr int32_t SELECTION_BATTLE = 7;

  CCombat();
  // Deletes both sides and every loss record, and releases the battle from the map.
  ~CCombat() override;

  // --- The battle's own virtual operations ---
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Started; back in the lists of its units and its province; a land battle arranges both fronts.
  void AfterRead() override;
  virtual void CreateCombatants() {}
  // Out of the controller's selection and its view; the status window is gone.
  virtual void Detach();
  virtual bool IsBombing() const { return false; }
  // Whether the two sides are still at war with each other.
  virtual bool IsHostile() const;
  virtual int32_t GetTypeToken() const = 0;
  virtual int32_t GetKind() const = 0;
  virtual bool MayBeDecided() const { return true; }
  // The battle is started: a local player on either side is told (a bombing's player on either side too), and a
  // battle with countries on both sides finds its war. A convoy battle is only marked started.
  virtual void Start();
  // Closes a battle being removed, decided or not: the war participants' losses go to the war and to their
  // month's losses, a costly battle is kept as a great battle, the bomber side reports, the units are let go
  // and the province no longer lists it.
  virtual void End();
  // One hour of the battle: wars dated, the event, the count, dice, modifiers and fire (attacker first), the
  // round's losses and sunk ships; then a finished long-range attack is reported, defenders that walked out
  // leave, and a beaten side (the attacker tested first) loses the battle and retreats, unless a defender with
  // men left is trapped and holds. True when the battle is over.
  virtual bool HourlyUpdate();
  // The end of a long-range ship attack: the defenders' sunk and damaged ships, sent whoever the player is.
  void ReportMissileAttack();
  virtual void SetProvince(CProvince* province);
  // The attacker's strength over both sides' strengths, each at least 0.001.
  virtual CFixedPoint GetAttackerShare() const;
  // A further unit joins the side it is an enemy of; false for one that is an enemy of both or neither, or an
  // air unit away from its base that would defend against a bombing.
  virtual bool AddUnit(CUnit* unit);

  // --- Selection ---
  int32_t GetSelectionKind() const override { return SELECTION_BATTLE; }
  bool IsSelectable() const override { return true; }
  bool CanSelect() const override { return true; }
  CString GetTooltip() const override { return CString(); }
  // The controller shows the battle's view while it is selected.
  void OnSelect(CSelection& selection) override;
  void OnDeselect() override;
  // The player's units of the side the player fights on take the order.
  void ReceiveOrder(CProvince* target, bool firstFlag, bool secondFlag) override;
  // "BATTLE_OF" (or "BOMBING_OF"), a blank and the province's name.
  CString GetName() const override;

  // --- Members ---
  CCombatant* GetAttacker() const;
  CCombatant* GetDefender() const { return m_Defender.get(); }
  CProvince* GetProvince() const { return m_Location; }
  CTerrain* GetTerrain() const { return m_Terrain; }
  int32_t GetDay() const { return m_Day; }
  void SetDay(int32_t day) { m_Day = day; }
  int32_t GetDuration() const { return m_Duration; }
  void SetDuration(int32_t duration) { m_Duration = duration; }
  bool IsReported() const { return m_Reported; }
  void SetReported(bool reported) { m_Reported = reported; }
  bool IsStarted() const { return m_Started; }
  bool IsConvoy() const { return m_Convoy; }
  void SetConvoy(bool convoy) { m_Convoy = convoy; }
  // Never null: the null event when none is running.
  CCombatEvent* GetCombatEvent() const { return m_CombatEvent; }
  int32_t GetCounter() const { return m_Counter; }
  void SetCombatEvent(CCombatEvent* event, int32_t counter);
  CWar* GetWar() const { return m_War; }
  void SetWar(CWar* war) { m_War = war; }
  // The war a save named, found once the save's wars are read (they follow the battles).
  void ResolveWar();
  // The loss records by the index of the country's tag.
  const std::map<int32_t, CGreatBattle>& GetLosses() const { return m_Losses; }
  // The country's record, made empty when it has none.
  CGreatBattle& GetLossRecord(int32_t countryIndex);

  // The two units that open a battle: each joins its side and enters the battle (a bombing's units do not
  // enter combat). A null defender is passed over.
  void AddAttackingUnit(CUnit* unit);
  void AddDefendingUnit(CUnit* unit);
  // The province lists the battle among its running ones, or holds a bombing as its bombing; its release
  // (Detach) takes it out again.
  void RegisterWithProvince();
  // The event's width, BASE_COMBAT_WIDTH for the first direction the attackers come from and
  // ADDITIONAL_COMBAT_WIDTH for each further one.
  CFixedPoint GetCombatWidth() const;
  // Where the unit attacks from: the province it came from when it stands in the battle's, else where it stands.
  static const CProvince* GetAttackDirection(const CUnit& unit, const CProvince* battle);
  // The event's movement speed and COMBAT_MOVEMENT_SPEED.
  CFixedPoint GetMovementSpeed() const;
  // The war of the last pair of an attacking and a defending country at war; null for none.
  CWar* FindWar() const;
  // Every war between the two sides' countries takes the current date.
  void UpdateWarDates() const;
  // A land battle's event runs out and, once it has, each event of the table may take its place.
  void UpdateCombatEvent();
  // A defending land unit fell back from the front: each building of the province may lose
  // COMBAT_PUSHBACK_DAMAGE, on a draw below COMBAT_PUSHBACK_CHANCE_FOR_DAMAGE percent.
  void ApplyPushbackDamage();
  // A country of either side is the country's.
  bool IsFoughtBy(const CCountryTag& country) const;
  // A line of the battle for the local player, who fights in it: before the first line of each hour a stamp of
  // the hour and the distance between the fleets, then the text after ten blanks. The lines are this machine's
  // view and never saved.
  void AddInfoLine(const CString& text);
  const CList<CString>& GetInfoLines() const { return m_InfoLines; }
  // The local player's status window over a land battle the player fights in: made and placed at the province
  // on the first call, then between the first attacking and the first defending unit, showing the attacker's
  // share in percent and a frame by who leads (0 when the player's side does). Nothing without a display.
  void UpdateStatusWindow();
  const CBattleDisplayObject* GetStatusWindow() const { return m_StatusWindow.get(); }
  const CBattleDisplayObject* GetStatusClose() const { return m_StatusClose.get(); }
  // Armies by their owner's flag, their counter's type and name, fleets and air units by their sub-units. Below
  // a limit of 21 one entry a line, names cut to 20 characters and "AND_MORE" after limit entries; else joined.
  static CString FormatUnitNames(const CList<CUnit*>& units, int32_t limit);
  // The names when asked, then the counts of the first unit's kind: ships by class, men, armies and brigades,
  // or wings by class; ends with a line break.
  static CString FormatUnitsInfo(const CList<CUnit*>& units, bool withNames);
  // What the order of the attackers' first unit bombs here: the built buildings it targets, then "BOMB_PROD_OFF"
  // and the goods the province produces that it targets, then "BOMB_POOL_OFF" and the stockpiles it targets;
  // each list ends with ".", an empty one is left out.
  CString GetBombingTargetsText() const;
  // A long-range ship attack is fought from its origin; "none" for any other battle.
  int32_t GetMission() const { return m_Mission; }
  void SetMission(int32_t mission, CProvince* origin)
  {
    m_Mission = mission;
    m_Origin = origin;
  }
  // The fleets of a new naval battle sight each other at the attackers' reach, at most 100 km a size class of the
  // province (of a long-range attack's origin, plus the way from there); every ship starts there, at 1 km at
  // least, and the sighting is the battle's first info line.
  void SpotNavalBattle();
  // Between the fleets of a naval battle, in km.
  CFixedPoint GetDistance() const { return m_Distance; }
  void SetDistance(CFixedPoint distance) { m_Distance = distance; }
  // The unit leaves the battle and both sides; a side's last unit leaving decides the battle first, unless
  // noDecision. keepAnimation leaves the unit's pose as it is.
  void RemoveUnitFromBattle(CUnit* unit, bool keepAnimation, bool noDecision);
  // Once, and never for a convoy battle: the winner's and loser's losses become the game's last-battle figures
  // of the kind, a land victory raises the winning friends' relation towards the province's owner by 5.000,
  // and every country of both sides, winners first, counts the battle and fires its won or lost on-action with
  // a scope seeded by one draw. A local player who fought gets the result message; nothing else depends on
  // the player.
  void DecideBattle(bool attackerBeaten);
  // The whole parts of the side's sizes by type, summed; the whole part of its losses.
  static int32_t GetSideSize(const CCombatant& side);
  static int32_t GetSideLosses(const CCombatant& side);
  // The local player's result message of a decided battle: "LANDBATTLEOVER" or "AIRBATTLEOVER" with both
  // sides' figures, "NAVALBATTLEOVER" with the ships sunk and the battle's info lines; none for a player who
  // did not fight.
  void SendResultMessage(bool attackerBeaten) const;
  void SendNavalResultMessage(bool attackerBeaten) const;

  // --- What the units' movement reads: units attacking into the battle along their paths ---
  const CList<CUnit*>& GetAttackers() const { return m_Attackers; }
  bool IsAttacker(const CUnit* unit) const { return m_Attackers.Contains(const_cast<CUnit*>(unit)); }
  void AddAttacker(CUnit* unit)
  {
    if (!IsAttacker(unit))
      m_Attackers.Append(unit);
  }
  // The unit gives up its attack; the battle goes on without it.
  void WithdrawAttacker(CUnit* unit) { m_Attackers.Remove(unit); }
  // Land and air battles let their units move; a naval one from its fourth hourly step on.
  bool AllowsMovement() const { return GetKind() != KIND_NAVAL || m_Duration >= 4; }

protected:
  // Puts the unit on the side and enters the battle into the unit's combats.
  void Enlist(CCombatant& side, CUnit* unit, bool attacking);
  // Every unit of both sides forgets the battle.
  void RemoveFromUnits();


  std::unique_ptr<CCombatant> m_Attacker;
  std::unique_ptr<CCombatant> m_Defender;

private:
  void ReadLosses(ScriptReader& reader);
  // The first hour's strategic warfare entries of the attacking side's first country: a convoy battle met by a
  // raider or patrol, an air battle against bombers (first) or air raiders, by the attackers' sub-units.
  void BookFirstHourEntries();
  // "NAVALCOMBAT_RETREAT" naming the side's first unit.
  void AddRetreatLine(const CCombatant& side);

  CProvince* m_Location = nullptr;
  int32_t m_Day = -1;
  int32_t m_Duration = 0;
  CTerrain* m_Terrain = nullptr;
  bool m_Reported = false;
  CCombatEvent* m_CombatEvent;
  int32_t m_Counter = 0;
  bool m_Started = false;
  bool m_Convoy = false;
  CProvince* m_Origin = nullptr;
  int32_t m_Mission;
  CFixedPoint m_Distance;
  CList<CString> m_InfoLines;
  // This machine's display of the battle; never saved.
  std::unique_ptr<CBattleDisplayObject> m_StatusWindow;
  std::unique_ptr<CBattleDisplayObject> m_StatusClose;
  std::map<int32_t, CGreatBattle> m_Losses;
  CWar* m_War = nullptr;
  CString m_ReadWarName;
  int32_t m_LastInfoHour = -1;
  CList<CUnit*> m_Attackers;
  // The province lists the battle (or holds it as its bombing).
  bool m_Registered = false;
};

class CLandCombat : public CCombat
{
public:
  // Both fronts arranged, the attacker's first, before the start.
  void Start() override;
  void CreateCombatants() override;
  void Detach() override;
  int32_t GetTypeToken() const override;
  int32_t GetKind() const override { return KIND_LAND; }
};

class CNavalCombat : public CCombat
{
public:
  void CreateCombatants() override;
  void Detach() override;
  int32_t GetTypeToken() const override;
  int32_t GetKind() const override { return KIND_NAVAL; }
  // Not before its fourth hourly step.
  bool MayBeDecided() const override { return GetDuration() > 3; }
  // Both sides take their positions, the attacker's first (a draw each), before the start.
  void Start() override;
  // From the third hour on the fleets may break off: a draw of 1000 below a threshold raised by the hours, the
  // weather and the night; then each unit, attackers first, counts one more try until one can disengage.
  bool HourlyUpdate() override;
};

class CAirCombat : public CCombat
{
public:
  void CreateCombatants() override;
  void Detach() override;
  int32_t GetTypeToken() const override;
  int32_t GetKind() const override { return KIND_AIR; }
  // Over after its fourth hour at the latest.
  bool HourlyUpdate() override;
};
