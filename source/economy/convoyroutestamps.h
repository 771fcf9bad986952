// What can turn a convoy route's blocked test around, counted where it changes: a province's units, controller
// or owner (a stamp by the province's id, and for the holders a second one), and the wars, the straits and the map's sea parts (the world's
// count). A route found open keeps that answer while none of its zones was stamped and the world's count
// stayed, so that only its zones with units of the controllers' enemies, whose fighting, retreats and strengths
// no stamp follows, are weighed again (convoy.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

class CConvoyRouteStamps
{
public:
  static void NoteProvince(int32_t id)
  {
    if (id < 0)
      return;
    const size_t index = static_cast<size_t>(id);
    if (index >= s_Stamps.size())
      s_Stamps.resize(index + 1, 0);
    if (s_Clock == std::numeric_limits<uint32_t>::max())
    {
      // Stamps from before the wrap could pass for later ones: every answer kept goes with them.
      s_Stamps.assign(s_Stamps.size(), 0);
      s_HolderStamps.assign(s_HolderStamps.size(), 0);
      s_Clock = 0;
      NoteWorld();
    }
    s_Stamps[index] = ++s_Clock;
  }

  // The province's owner or controller changed, or it was reset: its stamp moves, and its holders' stamp with it.
  static void NoteHolders(int32_t id)
  {
    NoteProvince(id);
    if (id < 0)
      return;
    const size_t index = static_cast<size_t>(id);
    if (index >= s_HolderStamps.size())
      s_HolderStamps.resize(index + 1, 0);
    s_HolderStamps[index] = s_Clock;
  }

  static void NoteWorld() { ++s_World; }

  // A controller closes or opens the straits whose land it holds: those count for the world.
  static void NoteControllerChanged(int32_t id)
  {
    NoteHolders(id);
    if (id > 0 && static_cast<size_t>(id) < s_StraitLands.size() && s_StraitLands[static_cast<size_t>(id)] > 0)
      NoteWorld();
  }

  // A sea zone's strait land moved from one province to another (0 for none). Counts only grow where a
  // province goes without undoing its own: a land or zone counted too long is only read once more than needed.
  static void NoteStraitLand(int32_t sea, int32_t before, int32_t after)
  {
    if (before == after)
      return;
    if (before > 0)
    {
      Lower(s_StraitLands, before);
      Lower(s_StraitSeas, sea);
    }
    if (after > 0)
    {
      Raise(s_StraitLands, after);
      Raise(s_StraitSeas, sea);
    }
    NoteWorld();
  }

  // Whether a province of this id may have a strait land: one that never had is no closed strait.
  static bool MayBeStrait(int32_t id)
  {
    return id >= 0 && static_cast<size_t>(id) < s_StraitSeas.size() && s_StraitSeas[static_cast<size_t>(id)] > 0;
  }

  static uint32_t GetClock() { return s_Clock; }
  static uint64_t GetWorld() { return s_World; }

  // Whether the province of the id was stamped after the clock read since.
  static bool StampedAfter(int32_t id, uint32_t since)
  {
    return id >= 0 && static_cast<size_t>(id) < s_Stamps.size() && s_Stamps[static_cast<size_t>(id)] > since;
  }

  // Whether the province's owner or controller changed, or it was reset, after the clock read since: a province
  // stamped since but not so saw only its units change.
  static bool HoldersStampedAfter(int32_t id, uint32_t since)
  {
    return id >= 0 && static_cast<size_t>(id) < s_HolderStamps.size() && s_HolderStamps[static_cast<size_t>(id)] > since;
  }

  // Whether no province of the list was stamped after the clock read since.
  static bool NoneStampedAfter(const std::vector<int32_t>& ids, uint32_t since)
  {
    const uint32_t* stamps = s_Stamps.data();
    const size_t count = s_Stamps.size();
    for (const int32_t id : ids)
      if (static_cast<size_t>(id) < count && stamps[static_cast<size_t>(id)] > since)
        return false;
    return true;
  }

private:
  static void Raise(std::vector<uint32_t>& counts, int32_t id)
  {
    if (id < 0)
      return;
    if (static_cast<size_t>(id) >= counts.size())
      counts.resize(static_cast<size_t>(id) + 1, 0);
    ++counts[static_cast<size_t>(id)];
  }
  static void Lower(std::vector<uint32_t>& counts, int32_t id)
  {
    if (id >= 0 && static_cast<size_t>(id) < counts.size() && counts[static_cast<size_t>(id)] > 0)
      --counts[static_cast<size_t>(id)];
  }

  // The game runs on the main thread. The counts serve every game state in the process: a change in one only
  // makes another's routes be tested again.
  static inline uint32_t s_Clock = 0;
  static inline uint64_t s_World = 1;
  static inline std::vector<uint32_t> s_Stamps;
  static inline std::vector<uint32_t> s_HolderStamps;
  static inline std::vector<uint32_t> s_StraitLands;
  static inline std::vector<uint32_t> s_StraitSeas;
};
