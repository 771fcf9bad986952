// The divisions of a country that can take an order, and a province every one of them may be sent to: for the tests
// that give orders to units selected on a client of a network game.
#pragma once

#include "country/country.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <vector>

// The country's divisions with sub-units, in its list's order.
inline std::vector<CUnit*> OrderableDivisions(const char* letters)
{
  std::vector<CUnit*> divisions;
  for (CUnit* unit : CCountryTag::Find(letters).GetCountry()->GetUnits())
    if (unit != nullptr && unit->GetUnitKind() == CUnit::KIND_DIVISION && unit->GetSubUnitCount() > 0)
      divisions.push_back(unit);
  return divisions;
}

// A land neighbour of the first division's province that every division may enter (and, with besideEach, one that
// borders every division's province); null when there is none.
inline CProvince* CommonTarget(const std::vector<CUnit*>& divisions, bool besideEach = false)
{
  const CGameState& state = *CCurrentGameState::GetInstance();
  for (const CAdjacency& adjacency : divisions.front()->GetLocation()->GetTemplate()->GetAdjacencies())
  {
    CProvince* neighbour = state.GetProvince(adjacency.neighbour);
    bool open = neighbour != nullptr && neighbour->GetTemplate()->IsLand();
    for (const CUnit* division : divisions)
      open = open && division->GetLocation() != neighbour && division->CanMoveInto(neighbour) &&
             (!besideEach || division->GetLocation()->GetTemplate()->FindAdjacency(neighbour->GetId()) >= 0);
    if (open)
      return neighbour;
  }
  return nullptr;
}

// Whether the division stands in the target province or its path ends there.
inline bool IsBoundFor(const CUnit& division, int32_t target)
{
  const bool there = division.GetLocation() != nullptr && division.GetLocation()->GetId() == target;
  return there || (!division.GetPath().empty() && division.GetPath().back() == target);
}
