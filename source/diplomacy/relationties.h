// CRelationTies: a count of the changes to what the entry rules read of two countries beside their relation flags
// and their overlords and factions: which war a status holds, a war's limited-defence terms, the list of countries
// at war with one, a country's tag and the country table's order. A memo of entry answers stamped with it and
// with the flags' count holds while both stay.
#pragma once

#include <cstdint>

class CRelationTies
{
public:
  static void NoteChanged() { ++s_ChangeCount; }
  // It never goes back, not even between games, so a stamp from an earlier game never matches.
  static uint64_t GetChangeCount() { return s_ChangeCount; }

private:
  inline static uint64_t s_ChangeCount = 0;
};
