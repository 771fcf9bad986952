// A game-wide count of where units stand and where they go: it moves whenever any unit enters, leaves or changes
// owner in a province's list, or its way is set, cleared or advanced. An answer drawn from units' places and
// ways may be kept while the count stands.
#pragma once

#include <cstdint>

class CUnitMoveCount
{
public:
  static uint64_t Get() { return s_Count; }
  static void Note() { ++s_Count; }

private:
  static inline uint64_t s_Count = 1;
};
