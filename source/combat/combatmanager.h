// CCombatManager: the game state's running battles, bombings first, and the week's history of those that
// ended: it makes them, steps each once an hour, ends and records them, ends those whose sides made peace and
// saves them with the game.
#pragma once

#include "combat/combathistory.h"
#include "core/list.h"
#include "script/id.h"
#include "script/persistent.h"

#include <cstdint>
#include <utility>
#include <vector>

class CCombat;
class CCountry;
class CInGameIdler;
class CProvince;
class CUnit;

// Battles; an owning list ends and deletes each of them when it goes.
class CCombatList : public CList<CCombat*>
{
public:
  explicit CCombatList(bool owning = false) : m_Owning(owning) {}
  CCombatList(const CCombatList&) = delete;
  CCombatList& operator=(const CCombatList&) = delete;
  ~CCombatList();
  bool IsOwning() const { return m_Owning; }

private:
  bool m_Owning;
};

class CCombatManager : public CPersistent
{
public:
  CCombatManager() = default;
  CCombatManager(const CCombatManager&) = delete;
  CCombatManager& operator=(const CCombatManager&) = delete;
  ~CCombatManager() override;

  // Deletes every battle and empties the history (a new game or a load).
  void Reset();

  // A new battle of the kind (CCombat::EKind) in the province, bombings at the list's front, with the two
  // units (the defender may be none), every other unit there that is an enemy of a side, for a bombing from a
  // sea-going mission also the fleets in the port, registered with the province. It starts at its first
  // hourly step. Null for an unknown kind.
  CCombat* CreateCombat(CProvince* province, int32_t kind, CUnit* attacker, CUnit* defender);
  // The history pruned, then each battle listed when the hour began, in list order: started when it is not,
  // stepped, and ended when its step says it is over. A battle ended meanwhile is passed over.
  void HourlyUpdate(CInGameIdler* idler);
  // Closes the battle (End), takes it out of the list, releases it (Detach) and records it; it is deleted
  // then, or, while the manager is at work, once that work is done.
  void RemoveCombat(CCombat* battle);
  // RemoveCombat, then each unit standing in the battle's province is offered once to OnUnitEntersProvince,
  // the walk starting again from the province's first unit after every offer.
  void EndCombat(CCombat* battle);
  // The country's battles that are no longer between enemies end; then each of its units that is neither in
  // battle nor retreating is offered to OnUnitEntersProvince where it stands. Nothing while the game is not
  // running (before its start, while it ends).
  void OnWarStateChanged(const CCountry& country);
  // --- Fight picking (combat/fightpicking.cpp) ---
  // A unit came into a province, or stands there still out of battle: it joins a battle fought there, else
  // starts one with the first enemy it can engage; an army takes the province when no enemy army defends it,
  // the player who lost it told ("PROVINCELOST"); an air unit whose mission targets the province bombs it. An
  // army carried by a moving fleet or by air is passed over. Every machine runs it alike; only the message
  // depends on the local player.
  void OnUnitEntersProvince(CUnit* unit, CProvince* province);
  // Nothing to join, fight or take for the unit there, mission targets aside: no battle there, no unit of
  // another country, no rebel and, for an army, its own country's control. The debug lines of the fight it
  // would not pick are not written: a machine's log switch may not change what its units do.
  static bool IsQuiet(const CUnit& unit, const CProvince& province);
  // The same for any unit of the country there, whatever its kind, in two halves for a walk over many units of
  // one country: whether the country's units may be passed by at all (no rebels), then the
  // province's own part for the country's index.
  static bool MayPassQuietUnitsOf(const CCountryTag& owner);
  static bool IsQuietPlaceFor(int32_t ownerIndex, const CProvince& province);
  // The kind of the battle of the province that took the unit, or 0.
  int32_t JoinCombat(CProvince* province, CUnit* unit);
  // The kind of the battle the unit fights with the first enemy there (one of that kind already fought there is
  // left for JoinCombat), or 0.
  int32_t TryToPickAFight(CProvince* province, CUnit* unit);
  // The kind of the province's bombing that took the unit, or 0.
  int32_t JoinBombing(CProvince* province, CUnit* unit);
  // The kind of the bombing an air unit whose mission targets the province starts there (or finds there), or 0.
  int32_t TryToStartBombing(CProvince* province, CUnit* unit);
  // --- Interception at sea (combat/interception.cpp) ---
  // Whether the hunter (a fleet, or an air unit) finds the target at sea; may draw from the game generator.
  static bool CheckInterception(const CUnit& hunter, const CUnit& target);

  const CCombatList& GetCombats() const { return m_Combats; }
  bool IsListed(const CCombat* battle) const { return m_Combats.Contains(const_cast<CCombat*>(battle)); }
  const CCombatHistory& GetHistory() const { return m_History; }
  CCombatHistory& GetHistory() { return m_History; }

  // After a load: each battle finds the war its save named.
  void ResolveWars();

  // The battle of the kind with its sides; null for an unknown kind.
  static CCombat* MakeCombat(int32_t kind);

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  // The control step of an arriving army.
  void TakeControl(CProvince* province, CUnit* unit);
  // Bombings at the front, others at the back.
  void Enlist(CCombat* battle);
  // The manager's work nests (an ended battle's units start others, a peace ends battles); the battles it
  // removes are deleted when the outermost work is done, so no walk holds a deleted one.
  // While it lives the manager is at work; the outermost work deletes the battles removed meanwhile.
  class CWork
  {
  public:
    explicit CWork(CCombatManager& manager) : m_Manager(manager) { ++m_Manager.m_WorkDepth; }
    ~CWork();
    CWork(const CWork&) = delete;
    CWork& operator=(const CWork&) = delete;

  private:
    CCombatManager& m_Manager;
  };
  bool IsRemoved(const CCombat* battle) const;

  CCombatList m_Combats;
  CCombatHistory m_History;
  int32_t m_WorkDepth = 0;
  std::vector<CCombat*> m_Removed;
};
