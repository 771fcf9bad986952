// The province manager's unit arrows: the arrow map mode's paths of the units no player commands (and of the
// rebels) with their theatres' front arrows, and the supply mode's lines from each army's supplier.
#include "graphics/provincemanager.h"
#include "graphics/unitcounters.h"
#include "graphics/unitmapobject.h"

#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "country/country.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/unitarrow.h"
#include "graphics/unitarrowmaker.h"
#include "graphics/unitarrows.h"
#include "ingame/ingameidler.h"
#include "map/areaborder.h"
#include "map/theatre.h"
#include "orders/order.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace
{
// Threat and antagonism together must exceed this: 60 + 40 draws no front arrow, 60 + 41 does.
constexpr int32_t FRONT_THREAT = 100;

bool IsRebels(const CCountryTag& tag) { return std::strcmp(tag.GetTag(), "REB") == 0; }

// The countries whose units the arrow mode shows.
bool ShowsArrowsOf(const CGameState& state, const CCountryTag& tag)
{
  return IsRebels(tag) || state.IsAIControlled(tag);
}

int32_t OrderType(const CUnit& unit) { return unit.GetOrder() != nullptr ? unit.GetOrder()->GetType() : KEYWORD_NONE; }

// The first matching row of the arrow types; empty for none.
CString PathArrowType(const CUnit& unit)
{
  // The path must not be empty, since its first province is read below; CreateMovementArrows
  // checks this before calling.
  const std::vector<int32_t>& path = unit.GetPath();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CProvince* next = state != nullptr ? state->GetProvince(path.front()) : nullptr;
  const CCountry* country = unit.GetOwner().GetCountry();
  const int32_t order = OrderType(unit);
  // The order of the tests decides between rows that both fit: a unit retreating into an
  // enemy-held province gets the retreat arrow, not the attack arrow.
  if (unit.IsRetreating())
    return "retreatArrow";
  // Only the next province counts, and by its controller, so a path that meets the enemy further
  // on is not yet an attack.
  if (next != nullptr && country != nullptr && country->IsEnemy(next->GetController()))
    return "attackArrow";
  if (order == KEYWORD_STRATEGIC_REDEPLOYMENT || order == KEYWORD_REBASE_AIR)
    return "stratArrow";
  // A unit that has children but is no navy, or a navy with nothing aboard, falls through to the
  // air and plain movement rows.
  if (unit.GetTransportCapacity() > 0)
  {
    if (unit.GetChildren().IsEmpty())
      return "transportArrow1";
    const CNavy* navy = unit.AsNavy();
    if (navy != nullptr && !navy->GetTransportedUnits().IsEmpty())
      return "transportArrow2";
  }
  if (unit.IsAir() && order != KEYWORD_NONE)
    return "airopArrow";
  return "moveArrow";
}
} // namespace

void CProvinceManager::ClearForeignUnitArrows()
{
  // Uses the same test of the owner as CreateMovementArrows, so the arrows cleared are of the kind
  // drawn there. Without a game state every unit matches and all arrows go.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  m_UnitArrows->ClearArrowsWhere([state](const CUnit* unit)
                                 { return state == nullptr || ShowsArrowsOf(*state, unit->GetOwner()); });
}

void CProvinceManager::ClearPlayerUnitArrows()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CCountry* country = state != nullptr ? state->GetLocalPlayer().GetCountry().GetCountry() : nullptr;
  if (country == nullptr)
    return;
  // The player's arrows are reached through each unit's map object rather than the shared arrow
  // store; units without such an object are skipped.
  for (const CUnit* unit : country->GetUnits())
    if (CUnitMapObject* object = unit != nullptr ? m_UnitCounters->FindMapObject(*unit) : nullptr)
      object->ClearMovementArrow();
}

void CProvinceManager::CreateMovementArrows()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  if (state == nullptr)
    return;
  for (CCountry* country : state->GetCountries())
  {
    if (country == nullptr || !ShowsArrowsOf(*state, country->GetCountryTag()))
      continue;
    for (CUnit* unit : country->GetUnits())
    {
      if (unit == nullptr)
        continue;
      // Clearing comes before the checks on idler and path, so a unit that has stopped moving
      // loses its old arrow, and repeated calls do not pile arrows up.
      m_UnitArrows->ClearArrows(*unit);
      m_UnitArrows->GetPathNodes(*unit).clear();
      if (idler == nullptr)
        continue;
      if (!unit->GetPath().empty())
      {
        // The unit's own province goes in front so that the arrow starts where the unit stands:
        // location 12 with path 15, 18 gives 12, 15, 18.
        std::vector<int32_t> provinces;
        if (unit->GetLocation() != nullptr)
          provinces.push_back(unit->GetLocation()->GetId());
        provinces.insert(provinces.end(), unit->GetPath().begin(), unit->GetPath().end());
        m_UnitArrows->AddArrow(*unit, idler->CreateUnitArrow(unit, provinces, PathArrowType(*unit)));
      }
      // The fronts a theatre's AI sees threatened: an arrow along each border's provinces but its own.
      if (unit->GetUnitKind() != CUnit::KIND_THEATRE || dynamic_cast<CAIUnit*>(unit->FindNearestAIUnit()) == nullptr)
        continue;
      const CTheatre* theatre = unit->GetOwnerTheatre();
      if (theatre == nullptr)
        continue;
      // The strategy is that of the theatre's own country, so the threat is as that country rates
      // the enemy across the border.
      const CAIStrategy& strategy = country->GetAIStrategy();
      for (const std::unique_ptr<CAreaBorder>& border : theatre->GetFronts())
      {
        const CCountryTag& enemy = border->GetLocalEnemy();
        if (strategy.GetThreat(enemy) + strategy.GetAntagonism(enemy) <= FRONT_THREAT)
          continue;
        std::vector<int32_t> provinces;
        for (const int32_t id : border->GetProvinces())
        {
          const CProvince* province = state->GetProvince(id);
          // Provinces that are unknown or belong to no area are left out of the line.
          if (province != nullptr && province->GetOwnerArea() != nullptr)
            provinces.push_back(id);
        }
        if (unit->GetLocation() != nullptr)
          std::erase(provinces, unit->GetLocation()->GetId());
        // An arrow needs two provinces. A border of 4, 7, 9 with the theatre in 7 leaves 4, 9 and
        // is drawn; a border of 4, 7 leaves one and is not.
        if (provinces.size() > 1)
          m_UnitArrows->AddArrow(*unit, idler->CreateUnitArrow(unit, provinces, "frontArrow"));
      }
    }
  }
}

void CProvinceManager::CreateSupplyArrows()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  CCountry* country = state != nullptr ? state->GetLocalPlayer().GetCountry().GetCountry() : nullptr;
  if (country == nullptr || m_GraphicalMap == nullptr)
    return;
  // Lines leaving one province so far, by the province.
  std::map<int32_t, int32_t> leaving;
  for (CUnit* unit : country->GetUnits())
  {
    const CProvince* location = unit != nullptr ? unit->GetLocation() : nullptr;
    // Theatres are excluded by kind as well, so only the other army units get a supply line.
    if (location == nullptr || !unit->IsArmy() || unit->GetUnitKind() == CUnit::KIND_THEATRE)
      continue;
    const CProvince* supplier = state->GetProvince(location->GetSupplierProvince());
    // An army standing in its own supplier province has no line to draw.
    if (supplier == nullptr || supplier == location)
      continue;
    // The count is kept by the army's location, not by the supplier. It starts at 0, so the third
    // line made for armies in one province is created with 2.
    int32_t& count = leaving[location->GetId()];
    if (CUnitArrow* arrow = CreateUnitSupplyArrow(*m_GraphicalMap, *unit, supplier, count))
    {
      // The old line is removed only once a new one exists. The count also rises only then, so a
      // failed creation leaves no gap in the numbering.
      m_UnitArrows->ClearSupplyArrows(*unit);
      m_UnitArrows->AddSupplyArrow(*unit, arrow);
      ++count;
    }
  }
}
