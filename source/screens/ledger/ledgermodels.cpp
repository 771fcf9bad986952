// What the ledger's unit model pages share: the days of research a model still needs, and the complex models'
// page, which has its title only.
#include "screens/ledger/statisticsledger.h"

#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/model.h"

#include <algorithm>

// Estimates how many days of research a unit model still needs, and gives the complex models page
// its title. The estimate adds a term for each technology the model lists and one for each direct
// requirement of it, without following the requirements further down, and logs the names and
// levels as it goes. With no player country or no game state the result is 0.
int32_t CStatisticsLedger::EstimateModelResearchDays(const CHistoricalModel& model) const
{
  const CCountry* country = GetPlayerCountry(m_Controller);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (country == nullptr || state == nullptr)
    return 0;
  const CTechnologyStatus& status = country->GetTechnologyStatus();
  const CTorDate today = state->GetCurrentDate();
  const auto term = [&status, today](const CTechnology& technology, int32_t needed) -> int64_t
  {
    // Clamped at 0 so that a level beyond the need cannot lower the sum. Needing 3 and holding 1
    // leaves 2, which at 100 days a level makes 200.
    const int32_t missing = std::max(0, needed - status.GetLevel(technology.GetIndex()));
    if (missing == 0)
      return 0;
    // Research under way is counted from the day it completes.
    if (std::find(status.GetBeingResearched().begin(), status.GetBeingResearched().end(), &technology) !=
        status.GetBeingResearched().end())
      return std::max<int64_t>((status.GetEstimatedCompletionDate(technology) - today) / 24, 0);
    return int64_t{missing} * technology.GetTime().GetTruncated();
  };
  int64_t days = 0;
  for (const STechnologyLevel& component : model.GetTechnologyLevels())
  {
    if (component.technology == nullptr)
      continue;
    KLOG(LOG_GAME) << " " << component.technology->GetName().GetString() << std::endl;
    days += term(*component.technology, component.level);
    for (const auto& [prerequisite, level] : component.technology->GetRequirements())
    {
      if (prerequisite == nullptr)
        continue;
      const int32_t current = status.GetLevel(prerequisite->GetIndex());
      KLOG(LOG_GAME) << "  " << prerequisite->GetName().GetString() << " " << level << " " << current << " "
                     << std::max(0, level - current) << std::endl;
      days += term(*prerequisite, level);
    }
  }
  // The sum is kept in 64 bits and capped here, so the narrowing cast cannot wrap.
  return static_cast<int32_t>(std::min<int64_t>(days, INT32_MAX));
}

void CStatisticsLedger::BuildComplexModelsPage() { SetHeader("LEDGER_COMPLEXMODELS_TITLE"); }
