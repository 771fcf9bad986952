// What the country AI gives its theatre agents to fight for: a ranking of the enemy's undefended capitals and small
// areas' ports, the objectives of every theatre headquarters' plan beyond its fronts (posted when they change), and
// the agents' areas of operations worked out again when a war ally's fronts moved.
#include "ai/ai.h"

#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "commands/plancommands.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/areaborder.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"
#include "unit/unitlist.h"
#include "unit/unitplan.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t POINTS_WEIGHT = 20;
constexpr int32_t ALLIED_OBJECTIVE_BONUS = 100;

CProvince* ProvinceOf(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && id > 0 ? state->GetProvince(id) : nullptr;
}

// An undefended province's worth as a strike target: whole naval base levels by 100, the air base by 10, and
// 1000 when it supplies itself; 0 while a regiment stands there.
float StrikeValue(const CProvince& province)
{
  if (GetTotalNumOfRegiments(province.GetUnits()) > 0)
    return 0.0f;
  float value = static_cast<float>(province.GetNavalBaseLevel().GetRaw() / 1000 * 100) +
                province.GetAirBaseLevel().Get() * 10.0f;
  if (province.GetSupplierProvince() == province.GetId())
    value += 1000.0f;
  return value;
}

// The two theatres share an owner area, or the second's headquarters can reach the first's.
bool Meets(const CTheatre& theatre, const CTheatre& other)
{
  for (const COwnerArea* area : theatre.GetAreas())
    if (other.GetAreas().Contains(const_cast<COwnerArea*>(area)))
      return true;
  const CUnit* own = theatre.GetUnit();
  const CUnit* theirs = other.GetUnit();
  return own != nullptr && theirs != nullptr && own->GetLocation() != nullptr &&
         theirs->CanMoveTo(own->GetLocation(), true, true);
}
} // namespace

void CTorAI::ScoreProvinces()
{
  Step("CTorAI::ScoreProvinces");
  m_ProvinceScores.Clear();
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  // A country both at war and a war target is scored twice, as the strategy lists it twice.
  for (const CCountryTag& tag : ListEnemies(*country, false))
  {
    const CCountry* enemy = tag.GetCountry();
    if (enemy == nullptr)
      continue;
    if (const CProvince* capital = ProvinceOf(enemy->GetCapitalId()))
      if (const float value = StrikeValue(*capital); value > 0.0f)
        m_ProvinceScores.Insert(capital->GetId(), value);
    for (const COwnerArea* area : enemy->GetOwnerAreas())
    {
      if (area->GetProvinceCount() > 5)
        continue;
      for (const CProvince* port : area->GetProvinces())
        if (port->GetNavalBaseLevel() >= CFixedPoint::One())
          if (const float value = StrikeValue(*port); value > 0.0f)
            m_ProvinceScores.Insert(port->GetId(), value);
    }
  }
}

void CTorAI::SetPlanObjectives()
{
  Step("CTorAI::SetPlanObjectives");
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  const CAIStrategy& strategy = country->GetAIStrategy();
  for (CAIUnit* unitAI : m_UnitAIs)
  {
    const CUnit* headquarters = unitAI->GetUnit();
    const CTheatre* theatre = unitAI->GetTheatre();
    if (headquarters == nullptr || theatre == nullptr)
      continue;
    std::vector<CObjective> objectives;
    if (theatre->IsHot())
    {
      std::vector<const COwnerArea*> areas;
      for (const std::unique_ptr<CAreaBorder>& border : theatre->GetFronts())
      {
        if (!border->IsFront() && !strategy.IsPotentialEnemy(border->GetLocalEnemy()))
          continue;
        for (const int32_t id : border->GetProvinces())
        {
          const CProvince* province = ProvinceOf(id);
          if (province == nullptr || province->GetTemplate() == nullptr)
            continue;
          for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
          {
            if (adjacency.kind == ADJACENCY_IMPASSABLE)
              continue;
            const CProvince* neighbour = ProvinceOf(adjacency.neighbour);
            const COwnerArea* area = neighbour != nullptr ? neighbour->GetOwnerArea() : nullptr;
            if (area != nullptr && area->IsValid() && strategy.IsPotentialEnemy(area->GetOwnerTag()) &&
                std::find(areas.begin(), areas.end(), area) == areas.end())
              areas.push_back(area);
          }
        }
      }
      for (const COwnerArea* area : areas)
        for (const CProvince* target : area->GetProvinces())
        {
          int32_t priority = target->GetPoints() * POINTS_WEIGHT + strategy.GetConquerValue(target->GetId());
          if (IsAlliedObjective(target->GetId()))
            priority += ALLIED_OBJECTIVE_BONUS;
          if (priority < 1)
            continue;
          // The province is left to a theatre that borders its area and whose fronts lie nearer.
          const int32_t distance = theatre->GetFrontDistance(target);
          bool nearerElsewhere = false;
          for (const CAIUnit* other : m_UnitAIs)
          {
            const CTheatre* elsewhere = other != unitAI ? other->GetTheatre() : nullptr;
            if (elsewhere != nullptr && elsewhere->BordersArea(area) && distance > elsewhere->GetFrontDistance(target))
              nearerElsewhere = true;
          }
          if (!nearerElsewhere)
            objectives.emplace_back(target->GetId(), priority, false, 0);
        }
    }
    const std::vector<CObjective>& current = headquarters->GetPlan().GetObjectives();
    const bool unchanged = objectives.size() == current.size() &&
                           std::all_of(objectives.begin(), objectives.end(),
                                       [&current](const CObjective& objective)
                                       {
                                         return std::any_of(current.begin(), current.end(),
                                                            [&objective](const CObjective& held)
                                                            { return held.GetProvince() == objective.GetProvince(); });
                                       });
    if (!unchanged)
      Post(std::make_unique<CSetPlanObjectivesCommand>(headquarters, objectives));
  }
}

void CTorAI::UpdateAlliedFronts(const CCountryTag& ally)
{
  KLOG(LOG_AI) << "UpdateAlliedFronts() " << ally.GetTag() << std::endl;
  const CCountry* partner = ally.GetCountry();
  if (partner == nullptr)
    return;
  for (CAIUnit* unitAI : m_UnitAIs)
  {
    const CUnit* headquarters = unitAI->GetUnit();
    CTheatre* theatre = unitAI->GetTheatre();
    if (headquarters == nullptr || headquarters->GetUnitKind() != CUnit::KIND_THEATRE || theatre == nullptr)
      continue;
    for (const CTheatre* theirs : partner->GetAIStrategy().GetTheatres())
      if (Meets(*theatre, *theirs))
        unitAI->UpdateUnitOpsArea(theatre);
  }
}
