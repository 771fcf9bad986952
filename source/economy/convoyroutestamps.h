// What can turn a convoy route's blocked test around, counted where it changes: a province's units, controller
// or owner (a stamp by the province's id), and the wars, the straits and the map's sea parts (the world's
// count). A route found open keeps that answer while none of its zones was stamped and the world's count
// stayed, so that only its zones with units, whose fighting, retreats and strengths no stamp follows, are
// weighed again (convoy.cpp).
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
      s_Clock = 0;
      NoteWorld();
    }
    s_Stamps[index] = ++s_Clock;
  }

  static void NoteWorld() { ++s_World; }

  // A controller closes or opens the straits whose land it holds: those count for the world.
  static void NoteControllerChanged(int32_t id)
  {
    NoteProvince(id);
    if (id > 0 && static_cast<size_t>(id) < s_StraitLands.size() && s_StraitLands[static_cast<size_t>(id)] > 0)
      NoteWorld();
  }

  // A sea zone's strait land moved from one province to another (0 for none). Counts only grow where a
  // province goes without undoing its own: a land counted too long only counts its changes for the world.
  static void NoteStraitLand(int32_t before, int32_t after)
  {
    if (before == after)
      return;
    if (before > 0 && static_cast<size_t>(before) < s_StraitLands.size() && s_StraitLands[static_cast<size_t>(before)] > 0)
      --s_StraitLands[static_cast<size_t>(before)];
    if (after > 0)
    {
      if (static_cast<size_t>(after) >= s_StraitLands.size())
        s_StraitLands.resize(static_cast<size_t>(after) + 1, 0);
      ++s_StraitLands[static_cast<size_t>(after)];
    }
    NoteWorld();
  }

  static uint32_t GetClock() { return s_Clock; }
  static uint64_t GetWorld() { return s_World; }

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
  // The game runs on the main thread. The counts serve every game state in the process: a change in one only
  // makes another's routes be tested again.
  static inline uint32_t s_Clock = 0;
  static inline uint64_t s_World = 1;
  static inline std::vector<uint32_t> s_Stamps;
  static inline std::vector<uint16_t> s_StraitLands;
};
