// Armoured divisions of a country walking to and fro between some of its land provinces and land neighbours it
// also owns, made under the game's own unit counter so that every machine makes the same ones: for the tests
// and benchmarks of unit movement in a running game.
#pragma once

#include "country/country.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <memory>
#include <utility>
#include <vector>

// The units, in the country's list, each with a path of pathLength steps; the ways are taken from the country's
// first provinces that have such a neighbour, at most legs of them, the units shared out among them in turn.
// None when the country has no such province or the world no "armor_brigade".
inline std::vector<CUnit*> SendUnitsToAndFro(const char* letters, int32_t units, size_t legs, int32_t pathLength)
{
  CCountry& country = *CCountryTag::Find(letters).GetCountry();
  CGameState& state = *CCurrentGameState::GetInstance();
  std::vector<std::pair<int32_t, int32_t>> ways;
  for (const int32_t id : country.GetOwnedProvinces())
  {
    if (ways.size() == legs)
      break;
    const CProvinceTemplate* record = state.GetProvince(id)->GetTemplate();
    for (int32_t i = 0; record->IsLand() && i < record->GetAdjacencyCount(); ++i)
    {
      const CProvince* neighbour = state.GetProvince(record->GetAdjacency(i).neighbour);
      if (record->GetAdjacency(i).kind == ADJACENCY_PLAIN && neighbour != nullptr &&
          neighbour->GetTemplate()->IsLand() && neighbour->GetOwner().GetIndex() == country.GetCountryTag().GetIndex())
      {
        ways.emplace_back(id, neighbour->GetId());
        break;
      }
    }
  }
  std::vector<CUnit*> made;
  const CSubUnitDefinition* armour = GetSubUnitDataBase()->GetSubUnit("armor_brigade");
  if (ways.empty() || armour == nullptr)
    return made;
  for (int32_t k = 0; k < units; ++k)
  {
    const auto& [home, away] = ways[static_cast<size_t>(k) % ways.size()];
    auto* army = new CArmy(country.GetCountryTag());
    army->RegisterId(NewUnitId());
    std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*armour);
    brigade->RegisterId(NewUnitId());
    army->AddSubUnit(std::move(brigade));
    army->SetLocation(state.GetProvince(home));
    country.AddUnit(army);
    std::vector<int32_t> path;
    for (int32_t step = 0; step < pathLength; ++step)
      path.push_back(step % 2 == 0 ? away : home);
    army->SetPath(path, true);
    made.push_back(army);
  }
  return made;
}
