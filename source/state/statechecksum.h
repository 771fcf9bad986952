// The daily checksum of the synchronised state, one value per object (the game state's own members, every
// country, province, unit and war), and what a machine keeps of it: its own lists of the last days, the next
// total its ping carries, and the totals other machines reported for days it has not reached yet. A full pass
// through the save writer costs far more than a day allows on a large world: each value reads a few members
// directly, those the days' steps change most and every machine must hold alike, so that a difference elsewhere
// shows in them soon. What a machine keeps for itself (its local player, its controllers' view of them, the AI's
// own data) stays out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CGameState;

class CStateChecksums
{
public:
  enum EObjectKind : int32_t
  {
    OBJECT_GAME_STATE = 0,
    OBJECT_COUNTRY = 1,
    OBJECT_PROVINCE = 2,
    OBJECT_UNIT = 3,
    OBJECT_WAR = 4,
    OBJECT_KIND_COUNT = 5,
  };
  // The game state has id 0, a country its index, a province its id, a unit its id's number and a war its
  // place among the active wars.
  struct SEntry
  {
    int32_t kind = OBJECT_GAME_STATE;
    int32_t id = 0;
    uint64_t value = 0;
    bool operator==(const SEntry&) const = default;
  };
  using List = std::vector<SEntry>;
  // As many past days as a machine may lag before the game pauses for it, and a few more.
  static constexpr size_t KEPT_DAYS = 14;

  // The state's list: the game state, the countries by index from 1 (0 stands for none and is not saved), the
  // provinces by id, each country's units in its list's order, the active wars in theirs.
  static List Compute(const CGameState& state);
  // One value of the whole list.
  static uint64_t Total(const List& list);
  // "game state", "country EGT", "province 12", "unit 1234", "war 2".
  static std::string Describe(const SEntry& entry);
  // The first object where the lists part, in the order they were made: a value that differs, or an object one
  // list has where the other has another or none. Null when they are equal.
  static const SEntry* FindFirstDifference(const List& mine, const List& theirs);

  // Keeps this machine's list of the day (the raw hours of its date) and drops those older than KEPT_DAYS;
  // the next ping carries its total.
  void RecordDay(int32_t hours, List list);
  // This machine's list of the day; null for a day it has not reached or no longer keeps.
  const List* FindDay(int32_t hours) const;
  // The day and total the next ping carries, once; false when it carries none.
  bool TakeUnsent(int32_t& hours, uint64_t& total);

  // A total another machine reported for a day this machine has not reached: compared when it does.
  struct SReported
  {
    int32_t machine = 0;
    int32_t hours = 0;
    uint64_t total = 0;
  };
  void KeepReported(const SReported& reported);
  // The kept reports of the day, taken out.
  std::vector<SReported> TakeReported(int32_t hours);

  // This machine posted its list of a day for the others to name what differs: once a game.
  bool HasPostedList() const { return m_PostedList; }
  void SetPostedList() { m_PostedList = true; }

  // A new game: nothing kept.
  void Reset();

private:
  struct SDay
  {
    int32_t hours = 0;
    List list;
  };
  std::vector<SDay> m_Days;
  bool m_Unsent = false;
  std::vector<SReported> m_Reported;
  bool m_PostedList = false;
};
