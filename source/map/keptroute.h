// CKeptFleetRoute: a fleet's route of the base policy between two provinces, kept from one search to the next
// while nothing that search read has changed.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>
#include <vector>

class CProvince;
class CUnit;

class CKeptFleetRoute
{
public:
  // CPathFind().FindPath's answer; its route without the start is GetRoute()'s. The kept route is given again while the
  // route stamps (every province's controller, owner and units, the wars and straits), the relation flags and
  // ties, the map's graph, the fleet's owner, location and terrain modifiers and whether it may lie at the start
  // and at the target all stand as they were at its search. A search that read anything else is not kept.
  bool FindPath(const CUnit& unit, CProvince* start, CProvince* target);
  const std::vector<int32_t>& GetRoute() const { return m_Route; }
  // Whether the last answer was the kept one.
  bool WasKept() const { return m_WasKept; }

  // The searches call this where they read what the stamps above do not follow (a province's intel, the ships
  // holding a crossing, the entry test of a unit other than a plain fleet).
  static void NoteUnstampedRead() { ++t_UnstampedReads; }
  // How many such reads the thread's searches made: a search that added none read only the inputs below.
  static uint64_t GetUnstampedReads() { return t_UnstampedReads; }

  // What a plain fleet's search of the base policy reads beyond the map's graph, with the stamps that follow
  // the rest.
  struct SInputs
  {
    const CUnit* unit = nullptr;
    int32_t start = 0;
    int32_t target = 0;
    int32_t location = 0;
    int32_t owner = 0;
    uint32_t clock = 0;
    uint64_t world = 0;
    uint64_t flags = 0;
    uint64_t ties = 0;
    uint64_t graph = 0;
    bool mayLieAtStart = false;
    bool mayLieAtTarget = false;
    std::vector<CFixedPoint> terrainModifiers;

    bool operator==(const SInputs&) const = default;
  };
  static void Read(const CUnit& unit, const CProvince& start, const CProvince& target, SInputs& inputs);

private:
  SInputs m_Inputs;
  SInputs m_Scratch;
  std::vector<int32_t> m_Route;
  bool m_Found = false;
  bool m_Kept = false;
  bool m_WasKept = false;
  inline static thread_local uint64_t t_UnstampedReads = 0;
};
