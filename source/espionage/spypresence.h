// CSpyPresence: one country's spy network in another (or in itself, where it hunts foreign spies): its level,
// the priority the owner gives it, its standing mission and the spy card actions the owner's spies carry out
// there. Each country keeps one per country of the table, indexed by the target's country index.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class CModifier;
class CRelationIndex;

enum SpyMission : int32_t
{
  SPYMISSION_NONE = 0,
  SPYMISSION_COUNTER_ESPIONAGE = 1,
  SPYMISSION_MILITARY = 2,
  SPYMISSION_TECH = 3,
  SPYMISSION_POLITICAL = 4,
  SPYMISSION_BOOST_RULING_PARTY = 5,
  SPYMISSION_BOOST_OUR_PARTY = 6,
  SPYMISSION_LOWER_NATIONAL_UNITY = 7,
  SPYMISSION_SUPPORT_RESISTANCE = 8,
  SPYMISSION_DISRUPT_RESEARCH = 9,
  SPYMISSION_DISRUPT_PRODUCTION = 10,
  SPYMISSION_LOWER_NEUTRALITY = 11,
  SPYMISSION_INCREASE_THREAT = 12,
  SPYMISSION_RAISE_NATIONAL_UNITY = 13,
  // A spy card action runs in the target; no constant of its own for scripts.
  SPYMISSION_SPY_ACTION = 14,
  SPYMISSION_MAX = 15,
};

// The owner's spies in the target rose above level 0: the target's list of the countries spying on it takes the
// owner. The country table (country/relationindex.cpp) keeps those lists, as it answers the tags' look-ups.
void NoteSpiesRaised(const CCountryTag& target, const CCountryTag& owner);

// The localised title and description of a mission; values outside 0 .. 13 give those of SPYMISSION_NONE.
CString GetSpyMissionTitle(int32_t mission);
CString GetSpyMissionDescription(int32_t mission);

// Where a presence notes that its spies act in their day: its owner's index of relations, by the presence's place
// in the owner's table. A copy notes nowhere; a move takes the note's place along (the table's own moves); an
// assignment keeps the place of the presence assigned to.
class CSpyActingSlot
{
public:
  CSpyActingSlot() = default;
  CSpyActingSlot(const CSpyActingSlot&) {}
  CSpyActingSlot(CSpyActingSlot&& other) noexcept : m_Index(other.m_Index), m_Position(other.m_Position) {}
  CSpyActingSlot& operator=(const CSpyActingSlot&) { return *this; }
  CSpyActingSlot& operator=(CSpyActingSlot&&) noexcept { return *this; }

  void Attach(CRelationIndex* index, int32_t position)
  {
    m_Index = index;
    m_Position = position;
  }
  void Note() const;

private:
  CRelationIndex* m_Index = nullptr;
  int32_t m_Position = -1;
};

class CSpyPresence
{
public:
  static constexpr int32_t MAX_SPY_LEVEL = 10;
  static constexpr int32_t MAX_SPY_PRIORITY = 3;
  static constexpr CFixedPoint MAX_LEVEL = CFixedPoint::FromRaw(MAX_SPY_LEVEL * 1000);

  // The owner's spies in the target.
  CSpyPresence(const CCountryTag& target, const CCountryTag& owner) : m_Target(target), m_Owner(owner) {}

  const CCountryTag& GetTarget() const { return m_Target; }
  const CCountryTag& GetOwner() const { return m_Owner; }
  // Level 0, priority 0, no mission, the unset date, no card entries.
  void Reset();

  CFixedPoint GetLevel() const { return m_Level; }
  // Clamped to 0 .. MAX_LEVEL; spies above level 0 enter the target's list of the countries spying on it.
  void SetLevel(CFixedPoint level);
  void AddLevel(CFixedPoint delta);
  // The level as a share of the maximum, 0.000 .. 1.000.
  CFixedPoint GetLevelRatio() const;
  int32_t GetPriority() const { return m_Priority; }
  void SetPriority(int32_t priority) { m_Priority = priority; }
  SpyMission GetMission() const { return m_Mission; }
  void SetMission(SpyMission mission)
  {
    m_Mission = mission;
    NoteActing();
  }
  // When the mission was last set or reset; the unset date for never.
  const CTorDate& GetLastMissionChangeDate() const { return m_LastMissionChange; }
  void SetLastMissionChangeDate(const CTorDate& date) { m_LastMissionChange = date; }
  const CTorDate& GetDate() const { return m_LastMissionChange; }
  void SetDate(const CTorDate& date) { m_LastMissionChange = date; }
  CString GetMissionTitle() const { return GetSpyMissionTitle(m_Mission); }
  CString GetMissionDescription() const { return GetSpyMissionDescription(m_Mission); }

  // The card entries: entry i is element i of each list, in the order added.
  int32_t GetCardCount() const { return static_cast<int32_t>(m_CardIds.size()); }
  std::vector<int32_t> GetCards() const { return m_CardIds; }
  std::vector<int32_t> GetCardProvinces() const { return m_CardProvinces; }
  std::vector<CString> GetCardActions() const { return m_CardActions; }
  std::vector<CString> GetCardResults() const { return m_CardResults; }
  std::vector<int32_t> GetCardSkills() const { return m_CardSkills; }
  std::vector<CTorDate> GetCardStartDates() const { return m_CardStartDates; }
  // One entry with an empty result text.
  void AddCard(const CString& action, int32_t card, int32_t province, int32_t skill, const CTorDate& start);
  // The first entry in the province; -1 for none.
  int32_t FindCardIndex(int32_t province) const;
  // The first entry of the card id; -1 for none.
  int32_t FindCardPosition(int32_t card) const;
  // The entry's result text replaced, or the text and a line break added to it; nothing for an index outside
  // the entries.
  void SetResult(int32_t index, const CString& text);
  void AppendResult(int32_t index, const CString& text);
  // Nothing for an index outside the entries.
  void RemoveCardAt(int32_t index);
  void ClearCards();

  // Whether the presence does anything in the owner's day of spies: card entries, or one of the standing missions
  // ExecuteDailyMission acts on. The others leave the target unread.
  bool ActsDaily() const
  {
    if (!m_CardIds.empty())
      return true;
    switch (m_Mission)
    {
    case SPYMISSION_COUNTER_ESPIONAGE:
    case SPYMISSION_BOOST_RULING_PARTY:
    case SPYMISSION_BOOST_OUR_PARTY:
    case SPYMISSION_INCREASE_THREAT: return true;
    default: return false;
    }
  }
  // From now on the presence notes in the owner's index, at the place, whenever it comes to act daily; at once if it
  // does.
  void AttachActing(CRelationIndex* index, int32_t position)
  {
    m_ActingSlot.Attach(index, position);
    NoteActing();
  }

  // Whether the owner may give its spies in the target the mission.
  static bool MissionAllowed(int32_t mission, const CCountryTag& owner, const CCountryTag& target);
  // Whether the mission counts as hostile to the target when its spies are searched for.
  bool IsHostileMission() const;
  // The mission's static modifier on the target, scaled by the level, added to the target's set.
  void ApplyMissionModifier(CModifier& target) const;
  // The mission's effect of the day; for a presence without card entries.
  void ExecuteDailyMission(const CCountryTag& owner, const CCountryTag& target);
  // The card entry's action succeeds or fails, the card comes home and the players concerned hear of it.
  void ResolveCardAction(int32_t index, const CCountryTag& owner, const CCountryTag& target);
  // The owner searches the target with this presence's level for the others' networks.
  void DetectSpies(const CCountryTag& owner, const CCountryTag& target);

private:
  void NoteActing() const
  {
    if (ActsDaily())
      m_ActingSlot.Note();
  }

  CCountryTag m_Target;
  CCountryTag m_Owner;
  CFixedPoint m_Level;
  int32_t m_Priority = 0;
  SpyMission m_Mission = SPYMISSION_NONE;
  CTorDate m_LastMissionChange;
  std::vector<int32_t> m_CardProvinces;
  std::vector<CString> m_CardActions;
  std::vector<int32_t> m_CardIds;
  std::vector<CString> m_CardResults;
  std::vector<int32_t> m_CardSkills;
  std::vector<CTorDate> m_CardStartDates;
  CSpyActingSlot m_ActingSlot;
};

// The Lua class "CSpyPresence": GetLevel, GetPriority, GetMission, GetCards, GetLastMissionChangeDate,
// MissionAllowed and the bounds MAX_SPY_LEVEL and MAX_SPY_PRIORITY; and the constants of "SpyMission".
const SLuaClass& GetSpyPresenceLuaClass();
