// What the country AI's daily passes keep of the country's units between runs: each memo is made again once the
// unit roster's make-up or command version moves (a unit joins or leaves, or its sub-units, kind, parent, agent or
// owner change), since those passes would otherwise read every unit or fleet of the country each day when most
// days none of them changed. Kept on this machine only; an AI made for a loaded game starts without them.
#pragma once

#include "ai/ai.h"
#include "unit/unitroster.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A fleet's ships by the kinds the fleet balance weighs.
struct SFleetShips
{
  int32_t carriers = 0;
  int32_t capitals = 0;
  int32_t subs = 0;
  int32_t transports = 0;
  int32_t escorts = 0;
  int32_t Surface() const { return carriers + capitals + escorts; }
};

// Each unit of the roster in list order, the unit `ahead` places on handed to `prefetch` first: a pass that only
// reads the units (its commands run after it) walks the roster itself, not a copy of it.
template <typename Prefetch, typename Step>
void ForEachRosterUnit(const CUnitRoster& roster, Prefetch&& prefetch, Step&& step, int32_t ahead = 8)
{
  const int32_t size = roster.GetSize();
  for (int32_t index = 0; index < size; ++index)
  {
    if (index + ahead < size)
      prefetch(*roster.GetUnitAt(index + ahead));
    step(*roster.GetUnitAt(index));
  }
}

struct CTorAI::SPassMemos
{
  // The roster's versions a memo was made at; versions are never 0, so a memo never made matches none.
  struct SStamp
  {
    uint64_t makeUp = 0;
    uint64_t command = 0;
    bool Matches(const CUnitRoster& roster) const
    {
      return makeUp == roster.GetMakeUpVersion() && command == roster.GetCommandVersion();
    }
    void Take(const CUnitRoster& roster)
    {
      makeUp = roster.GetMakeUpVersion();
      command = roster.GetCommandVersion();
    }
  };
  // BalanceAirUnits: the units without an agent of their own that carry a bomber or transport plane type, in
  // list order, each with its sub-units counted by type.
  SStamp airCarriersStamp;
  std::vector<std::pair<const CUnit*, std::vector<int32_t>>> airCarriers;
  // BalanceFleets: the navies without an agent of their own, in list order, each with its ships counted.
  SStamp freeFleetsStamp;
  std::vector<std::pair<const CUnit*, SFleetShips>> freeFleets;
  // AssignTheatreTargets: the sea index of each naval base of a theatre, in its list's order, under the list's
  // version (unique over all theatres) and the map read; one for each naval agent of the last hand-out. The
  // bases' levels are read every day: they move without the list.
  struct SBaseSeas
  {
    uint64_t basesVersion = 0;
    const void* map = nullptr;
    std::vector<int32_t> seas;
  };
  std::vector<SBaseSeas> baseSeas;
  // PromoteLeaders: the theatres and armies, the kinds a promotion serves, in list order.
  SStamp promotableStamp;
  std::vector<const CUnit*> promotable;
  // UpdatePrideOfTheFleet: the place (navy in the navies' list, ship in its sub-units) where the last run found a
  // pride. While one sails the run chooses none, and the ship found there again answers that without the walk over
  // every ship before it; any other ship there sends the run the whole way.
  size_t prideNavy = SIZE_MAX;
  size_t prideShip = 0;
};
