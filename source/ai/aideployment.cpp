// The country AI's care of its finished units: those in the deployment queue whose equipment lags furthest
// behind the country's current models are scrapped by command.
#include "ai/ai.h"

#include "commands/deploymentcommands.h"
#include "core/fixedpoint.h"
#include "core/log.h"
#include "country/country.h"
#include "country/countryvalues.h"
#include "country/modelnames.h"
#include "log/logcategories.h"
#include "unit/deployment.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <memory>
#include <vector>

namespace
{
// A finished unit of the queue proper (not the pool); null for any other entry.
const CUnit* QueuedUnit(const CDeployment& entry)
{
  if (!entry.IsUnitDeployment() || entry.IsInPool())
    return nullptr;
  const CUnit* unit = static_cast<const CUnitDeployment&>(entry).GetUnit();
  return unit != nullptr && !unit->GetSubUnits().empty() ? unit : nullptr;
}

// The model nearest to the sub-unit among the country's models of its type; null for none.
const CHistoricalModel* NearestModel(const CCountry& country, const CSubUnit& subUnit, const CHistoricalModelList*& list)
{
  list = country.GetUnitTypeModels(subUnit.GetDefinition().GetIndex());
  return list != nullptr ? list->FindBestModel(subUnit.GetTechnologyLevels()) : nullptr;
}

// How many models the unit's sub-units lag behind the current ones, on average (whole models).
int32_t AverageLag(const CCountry& country, const CUnit& unit)
{
  int32_t sum = 0;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
  {
    const CHistoricalModelList* list = nullptr;
    const CHistoricalModel* nearest = NearestModel(country, *subUnit, list);
    const CHistoricalModel* current = list != nullptr ? list->GetCurrentModel() : nullptr;
    if (nearest != nullptr && current != nullptr)
      sum += current->GetIndex() - nearest->GetIndex();
  }
  return sum / static_cast<int32_t>(unit.GetSubUnits().size());
}
} // namespace

void CTorAI::AutoScrapUnits()
{
  Step("CTorAI::AutoScrapUnits");
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  const int32_t defcon = DefconLevelFromValue(country->GetDefcon());
  if (defcon == 4)
    return;
  const std::vector<std::unique_ptr<CDeployment>>& queue = country->GetDeployments();
  int32_t count = 0;
  for (const std::unique_ptr<CDeployment>& entry : queue)
    count += QueuedUnit(*entry) != nullptr ? 1 : 0;
  const CFixedPoint share = CFixedPoint::FromRaw(defcon * 10);
  const int32_t scrapped = (share * CFixedPoint(count)).GetRounded();
  std::vector<bool> chosen(queue.size(), false);
  for (int32_t round = 0; round < scrapped; ++round)
  {
    int32_t best = 0;
    size_t pick = queue.size();
    for (size_t at = 0; at < queue.size(); ++at)
    {
      const CUnit* unit = QueuedUnit(*queue[at]);
      if (unit == nullptr || chosen[at] || unit->GetSubUnits().front()->GetDefinition().GetCarrierSize() > CFixedPoint())
        continue;
      if (const int32_t lag = AverageLag(*country, *unit); lag > best)
      {
        best = lag;
        pick = at;
      }
    }
    if (pick == queue.size())
      continue;
    chosen[pick] = true;
    Post(std::make_unique<CRemoveDeploymentCommand>(m_Tag.GetIndex(), queue[pick]->GetId()));
    const CSubUnit& first = *QueuedUnit(*queue[pick])->GetSubUnits().front();
    const CHistoricalModelList* list = nullptr;
    const CHistoricalModel* nearest = NearestModel(*country, first, list);
    const int32_t model = nearest != nullptr ? nearest->GetIndex() : 0;
    KLOG(LOG_AI) << "AutoScrapUnits " << m_Tag.GetTag() << " " << model << " " << first.GetDefinition().GetName()
                 << " " << GetModelName(*country, first.GetDefinition(), model) << std::endl;
  }
}
