// CUnitRoster: the units of a country's list in one array, in list order, each awake or asleep, so that the
// walks over them read no list nodes and the hourly walk passes the sleeping ones by without reading them. A
// unit sleeps once its hourly step would change nothing (CUnit::IsHourlyIdle) and wakes when something gives
// it work (CUnit::WakeHourly). It also marks when what the country's officer count reads of its units changed, so
// that the hourly count walks only the countries whose units did.
#pragma once

#include "script/id.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

class CMap;
class CProvince;
class CUnit;

class CUnitRoster
{
public:
  CUnitRoster() = default;
  CUnitRoster(const CUnitRoster&) = delete;
  CUnitRoster& operator=(const CUnitRoster&) = delete;
  // The units it holds forget it.
  ~CUnitRoster() { Clear(); }

  // The unit joined the end of the list: awake, after every unit there. A unit in another record leaves it.
  void Add(CUnit* unit);
  // The unit left the list; nothing for a unit it does not hold.
  void Remove(CUnit* unit);
  // Every unit leaves.
  void Clear();
  // What the officer count reads changed: units joined or left the list (Add, Remove and Clear mark it
  // themselves), a unit's sub-units, kind or lender changed, or the country's waiting units did.
  void NoteMakeUpChanged()
  {
    m_MakeUpChanged = true;
    ++m_MakeUpVersion;
  }
  // Whether it changed since the last call.
  bool TakeMakeUpChanged() { return std::exchange(m_MakeUpChanged, false); }
  // Grows with every change of the make-up, so that each of several readers tells what changed since it last
  // looked; never 0.
  uint64_t GetMakeUpVersion() const { return m_MakeUpVersion; }
  // The unit's make-up changed: the roster holding it and the roster of its owner's country are marked.
  static void NoteUnitChanged(const CUnit& unit);
  // Grows whenever a unit of the roster takes another parent, agent, owner or kind, and with every unit that
  // joins or leaves, so that a reader that picks units by those tells when to pick again; never 0.
  uint64_t GetCommandVersion() const { return m_CommandVersion; }
  // The unit's place in the chain of command changed: the roster holding it is marked.
  static void NoteCommandChanged(const CUnit& unit);
  // The counts by sub-unit type of a unit's tree that were kept for it, while neither version moved since; null
  // for none of that size.
  const std::vector<int32_t>* FindTreeCounts(const CUnit* unit, size_t size);
  void KeepTreeCounts(const CUnit* unit, const std::vector<int32_t>& counts);
  // The counts by sub-unit type of the unit's tree, `count` types (CUnit::CountSubUnitsByTypeInTree): those kept
  // in the roster holding it while it holds the whole tree, so that every change of a unit in it moves the
  // roster's versions; otherwise counted into `fresh`.
  static const std::vector<int32_t>& GetTreeCounts(const CUnit& unit, size_t count, std::vector<int32_t>& fresh);
  void Wake(const CUnit* unit) { SetAwake(unit, true); }
  void Sleep(const CUnit* unit) { SetAwake(unit, false); }
  bool IsAwake(const CUnit* unit) const;
  bool Holds(const CUnit* unit) const;
  // The unit's place changed: its entry takes the new one.
  void Relocate(const CUnit* unit);

  // Each awake unit in list order; a unit added, or woken behind the current one, during the walk is reached
  // in its turn. The step may add, remove, wake or put to sleep any unit.
  template <typename Step>
  void Walk(Step&& step)
  {
    uint64_t last = 0;
    while (m_AwakeCount > 0)
    {
      auto at = static_cast<size_t>(std::upper_bound(m_Orders.begin(), m_Orders.end(), last) - m_Orders.begin());
      while (at < m_Keys.size() && m_Keys[at] != KEY_AWAKE)
        ++at;
      if (at >= m_Keys.size())
        return;
      last = m_Orders[at];
      step(m_Entries[at].unit);
    }
  }

  // Every unit in list order, told whether it is awake; a unit added during the walk is reached in its turn. The
  // step may add, remove, wake or put to sleep any unit.
  template <typename Step>
  void WalkAll(Step&& step)
  {
    WalkAllWithPlaces([&](CUnit* unit, bool awake, const CProvince*, int32_t) { step(unit, awake); },
                      [](const CUnit*, bool, const CProvince*, int32_t, int32_t) {}, [](int32_t) { return false; });
  }

  // What the walk's pass is told of an entry instead of its place, so that it weighs most entries without
  // reading more than the entry: an awake unit, a sleeping one without a place or in province 0, one whose
  // place is not the map's province of its id (or with no map); otherwise the id of the map's province it
  // sleeps in (at least 1).
  static constexpr int32_t KEY_AWAKE = -1;
  static constexpr int32_t KEY_PLACELESS = -2;
  static constexpr int32_t KEY_FOREIGN = -3;

  // The same walk, the step also told the unit's place and its id as its entry keeps them, so that a sleeping
  // unit can be passed by without being read. A sleeping unit for which `pass` (unit, place, id, key) answers
  // true when the walk reaches it takes no step: most of an hour's entries are such, and between two steps
  // nothing changes the entries, so the walk goes over them in a loop of its own. `ahead` is told the entries
  // (unit, awake flag, place, its id and the key) that the pass leaves, AHEAD of them before the walk steps
  // them, to fetch what their steps will read early: the caller knows how long its steps are, and so how far
  // ahead a line asked for arrives in time. The entries between are passed in a few instructions each, so the
  // look-ahead counts steps, not entries; what a step changes ahead of the walk it may miss or tell in vain.
  // A pass that takes the key alone reads only the keys, a dense array of their own, for the entries it takes.
  // `keyAhead` is told each key KEYS_AHEAD entries before the pass weighs it, so that what the pass reads by the
  // key is fetched in time.
  template <size_t AHEAD = 8, size_t KEYS_AHEAD = 0, typename Step, typename Ahead, typename Pass,
            typename KeyAhead = void (*)(int32_t)>
  void WalkAllWithPlaces(Step&& step, Ahead&& ahead, Pass&& pass, KeyAhead&& keyAhead = [](int32_t) {})
  {
    CheckKeys();
    // The keys before `keysTold` were told.
    size_t keysTold = 0;
    const auto leaves = [this, &pass, &keyAhead, &keysTold](size_t at)
    {
      if constexpr (KEYS_AHEAD > 0)
      {
        const size_t until = std::min(m_Keys.size(), at + KEYS_AHEAD);
        for (keysTold = std::max(keysTold, at); keysTold < until; ++keysTold)
          keyAhead(m_Keys[keysTold]);
      }
      const int32_t key = m_Keys[at];
      if (key == KEY_AWAKE)
        return true;
      if constexpr (std::is_invocable_v<Pass&, int32_t>)
        return !pass(key);
      else
      {
        const SEntry& entry = m_Entries[at];
        return !pass(static_cast<const CUnit*>(entry.unit), entry.location, entry.locationId, key);
      }
    };
    uint64_t last = 0;
    size_t next = 0;
    // The look-ahead has weighed the entries before `scout`, and told `told` of them past the current step.
    size_t scout = 0;
    size_t told = 0;
    for (;;)
    {
      // The entry after the last one stepped, found again only when the step moved the entries. Orders start
      // at 1: before the first step the walk starts at the front.
      if (last != 0 && (next == 0 || next > m_Orders.size() || m_Orders[next - 1] != last))
      {
        next = static_cast<size_t>(std::upper_bound(m_Orders.begin(), m_Orders.end(), last) - m_Orders.begin());
        scout = 0;
      }
      const size_t size = m_Entries.size();
      while (next < size && !leaves(next))
        ++next;
      if (next >= size)
        return;
      if (scout <= next)
      {
        scout = next + 1;
        told = 0;
      }
      else if (told > 0)
        --told;
      for (; told < AHEAD && scout < size; ++scout)
        if (leaves(scout))
        {
          const SEntry& later = m_Entries[scout];
          ahead(later.unit, m_Keys[scout] == KEY_AWAKE, later.location, later.locationId, m_Keys[scout]);
          ++told;
        }
      const SEntry entry = m_Entries[next];
      const bool awake = m_Keys[next] == KEY_AWAKE;
      last = m_Orders[next];
      ++next;
      step(entry.unit, awake, entry.location, entry.locationId);
    }
  }

  // Every unit in list order; the step changes no roster.
  template <typename Step>
  void ForEach(Step&& step) const
  {
    for (const SEntry& entry : m_Entries)
      step(entry.unit);
  }

  int32_t GetSize() const { return static_cast<int32_t>(m_Entries.size()); }
  // The unit at the place of the list order, 0 for the first.
  const CUnit* GetUnitAt(int32_t index) const { return m_Entries[static_cast<size_t>(index)].unit; }
  int32_t GetAwakeCount() const { return m_AwakeCount; }
  // Asks for the lines a walk reads first (the next country's, while this one's hour runs): the roster's own
  // members first, then, once they have come, the first keys and entries.
  void AskAheadForRoster() const;
  void AskAheadForWalk() const;
  // Asks for the line of the make-up's mark, ahead of the hour's officer count.
  void AskAheadForMakeUp() const;

  // A navy of the roster as the naval hand-out weighs it, kept dense so that the fleets of a country several
  // computer players weigh each day are not read from their units each time.
  struct SFleet
  {
    const CUnit* unit;
    CID id;
    // Its place's id; NO_PLACE without one.
    int32_t place;
    int32_t subUnits;
  };
  static constexpr int32_t NO_PLACE = -1;
  // The roster's navies in list order, made again once a unit joins, leaves or changes kind, and kept up by
  // every move (Relocate) and every change of a navy's sub-units (NoteUnitChanged).
  const std::vector<SFleet>& GetFleets() const;

private:
  struct SEntry
  {
    CUnit* unit;
    // The unit's own location and its id (0 without one), kept here by Add and Relocate.
    const CProvince* location;
    int32_t locationId;
  };

  static int32_t LocationId(const CUnit* unit);
  // The key of a sleeping unit at the place, for the map the keys were made for.
  int32_t SleepingKey(const CProvince* location, int32_t id) const;
  // The keys of the sleeping units name the map's provinces as they were made: made again for another map, or
  // once its provinces were made again (its graph serial moves then).
  void CheckKeys()
  {
    if (m_KeysMap != CurrentMap() || (m_KeysMap != nullptr && m_KeysSerial != SerialOf(*m_KeysMap)))
      RemakeKeys();
  }
  static const CMap* CurrentMap();
  static uint64_t SerialOf(const CMap& map);
  void RemakeKeys();
  // The place of the unit's entry; the size for a unit it does not hold.
  size_t Find(const CUnit* unit) const;
  void SetAwake(const CUnit* unit, bool awake);
  void Erase(size_t at);
  // The fleet's entry while the fleets are kept and it is one of them; null otherwise.
  SFleet* FindFleet(const CUnit* unit);
  static SFleet MakeFleet(const CUnit& unit);

  // Side by side, one place per unit: the orders (rising: units only join at the end), the entries and the
  // keys (KEY_AWAKE while awake). The walk between steps reads only keys.
  std::vector<uint64_t> m_Orders;
  std::vector<SEntry> m_Entries;
  std::vector<int32_t> m_Keys;
  // Made for m_FleetsCommand; 0 for never.
  mutable std::vector<SFleet> m_Fleets;
  mutable std::vector<uint64_t> m_FleetOrders;
  mutable uint64_t m_FleetsCommand = 0;
  const CMap* m_KeysMap = nullptr;
  uint64_t m_KeysSerial = 0;
  uint64_t m_NextOrder = 1;
  int32_t m_AwakeCount = 0;
  bool m_MakeUpChanged = true;
  uint64_t m_MakeUpVersion = 1;
  uint64_t m_CommandVersion = 1;
  struct STreeCounts
  {
    const CUnit* unit;
    std::vector<int32_t> counts;
  };
  // Named by address only, never read through it: a unit that leaves moves the versions, which empties them.
  std::vector<STreeCounts> m_TreeCounts;
  uint64_t m_TreeCountsMakeUp = 0;
  uint64_t m_TreeCountsCommand = 0;
  void ForgetStaleTreeCounts();
  bool HoldsTree(const CUnit& unit) const;
};
