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
  // A unit came into a province of its own accord, off a carrier or after a change of battles or wars. Until
  // fight picking comes, the calls since the last hourly step began are only recorded.
  void OnUnitEntersProvince(CUnit* unit, CProvince* province);
  // The unit's id and the province's id of each recorded call.
  const std::vector<std::pair<CID, int32_t>>& GetUnitEntries() const { return m_UnitEntries; }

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
  // Bombings at the front, others at the back.
  void Enlist(CCombat* battle);
  // The manager's work nests (an ended battle's units start others, a peace ends battles); the battles it
  // removes are deleted when the outermost work is done, so no walk holds a deleted one.
  class CWork;
  bool IsRemoved(const CCombat* battle) const;

  CCombatList m_Combats;
  CCombatHistory m_History;
  int32_t m_WorkDepth = 0;
  std::vector<CCombat*> m_Removed;
  std::vector<std::pair<CID, int32_t>> m_UnitEntries;
};
