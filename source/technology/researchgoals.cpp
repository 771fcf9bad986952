#include "technology/researchgoals.h"

#include "commands/researchcommands.h"
#include "core/log.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "log/logcategories.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "technology/researchaioptions.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t GOAL_SPEED = 2;

// The money a day of the speed, in single precision as the budget is kept.
float DailyMoney(const CTechnologyStatus& status, const CTechnology& technology, int32_t speed)
{
  return static_cast<float>(status.GetResearchTime(technology, speed).GetRaw()) / 1000.0f;
}

// Optional sign and leading digits, as a C library's atoi reads them (clamped rather than overflowing); 0 when
// there are none.
int32_t LeadingInteger(const CString& text)
{
  const char* at = text.GetCharPtr();
  while (*at == ' ' || *at == '\t')
    ++at;
  const bool negative = *at == '-';
  if (*at == '-' || *at == '+')
    ++at;
  int64_t value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*at)) != 0; ++at)
    value = std::min<int64_t>(value * 10 + (*at - '0'), int64_t{INT32_MAX} + 1);
  value = negative ? -value : value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The goals from the highest priority down; equal priorities in the reverse of the table's order.
std::vector<const CTechnology*> GoalsByPriority(const CCountry& country)
{
  std::multimap<int32_t, const CTechnology*> byPriority;
  const CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  for (const auto& [index, priority] : country.GetTechGoals())
    if (const CTechnology* technology = technologies.GetTechnologyByIndex(index))
      byPriority.emplace(priority, technology);
  std::vector<const CTechnology*> goals;
  for (auto at = byPriority.rbegin(); at != byPriority.rend(); ++at)
    goals.push_back(at->second);
  return goals;
}

// Each incomplete goal in priority order: startable(goal, prerequisite) for each missing prerequisite the country
// may start now, in requirement order, then ready(goal) when none was missing.
template <class Startable, class Ready>
void WalkGoals(const CCountry& country, bool logged, Startable startable, Ready ready)
{
  const CTechnologyStatus& status = country.GetTechnologyStatus();
  for (const CTechnology* goal : GoalsByPriority(country))
  {
    if (status.GetLevel(goal->GetIndex()) == goal->GetMaxLevel())
      continue;
    if (logged)
      KLOG(LOG_VAK_DEBUG) << "goal item: " << goal->GetName() << std::endl;
    bool blocked = false;
    for (const auto& [prerequisite, required] : goal->GetRequirements())
    {
      const int32_t level = status.GetLevel(prerequisite->GetIndex());
      if (level >= required)
        continue;
      // In research for the very level needed: in hand. Any further level short is missing all the same.
      if (IsResearching(country, *prerequisite) && required == level + 1)
        continue;
      blocked = true;
      if (status.CanResearch(*prerequisite) && prerequisite->CanResearch(country.GetCountryTag()))
        startable(*goal, *prerequisite);
    }
    if (!blocked)
      ready(*goal);
  }
}
} // namespace

CFixedPoint ScaleBySpeed(CFixedPoint cost, int32_t speed)
{
  switch (speed)
  {
  case 0: return CFixedPoint();
  case 1: return cost / CFixedPoint(2);
  case 3: return cost * CFixedPoint(2);
  case 4: return cost * CFixedPoint(4);
  default: return cost;
  }
}

bool IsResearching(const CCountry& country, const CTechnology& technology)
{
  return country.GetResearch().count(technology.GetIndex()) != 0;
}

void CResearchGoals::StopResearch(const CTechnology& technology)
{
  // The country, which does not grow, offers its research set only for reading; the set itself is not const, and
  // the country this record holds is not either.
  auto& research = const_cast<std::map<int32_t, int32_t>&>(m_Country.GetResearch());
  research.erase(technology.GetIndex());
}

float CResearchGoals::Research(float budget)
{
  const bool logged = IsLogCategoryEnabled(LOG_VAK_DEBUG);
  const CCountryTag& tag = m_Country.GetCountryTag();
  if (logged)
  {
    char amount[48];
    std::snprintf(amount, sizeof amount, "%.3f", static_cast<double>(budget));
    KLOG(LOG_VAK_DEBUG) << "goal research " << tag.GetTag() << ": " << amount << std::endl;
  }
  if (m_Country.GetTechGoals().empty())
    return budget;
  CTechnologyStatus& status = m_Country.GetTechnologyStatus();
  const auto start = [this, &status, &tag](const CTechnology& goal, const CTechnology& technology, int32_t speed)
  {
    m_Country.SessionPost(std::make_unique<CStartResearchCommand>(tag, &technology, speed));
    status.AddGoalStart(goal.GetIndex(), technology.GetIndex());
  };
  WalkGoals(
      m_Country, logged,
      [&](const CTechnology& goal, const CTechnology& prerequisite)
      {
        int32_t speed = GOAL_SPEED;
        if (DailyMoney(status, prerequisite, speed) > budget)
          speed = 1;
        if (DailyMoney(status, prerequisite, speed) > budget)
          speed = 0;
        if (logged)
          KLOG(LOG_VAK_DEBUG) << "  tech: " << prerequisite.GetName() << std::endl;
        start(goal, prerequisite, speed);
        budget -= DailyMoney(status, prerequisite, speed);
      },
      [&](const CTechnology& goal)
      {
        // In research already, the start would be refused, and noted once more each day.
        if (status.CanResearch(goal) && !IsResearching(m_Country, goal))
          start(goal, goal, GOAL_SPEED);
      });
  return budget;
}

CFixedPoint CResearchGoals::GetCost() const
{
  CFixedPoint cost;
  const CTechnologyStatus& status = m_Country.GetTechnologyStatus();
  WalkGoals(
      m_Country, false, [&](const CTechnology&, const CTechnology& prerequisite)
      { cost += status.GetResearchTime(prerequisite, GOAL_SPEED); }, [](const CTechnology&) {});
  return cost;
}

CFixedPoint CResearchGoals::GetBudget() const
{
  if (m_Country.GetTechGoals().empty())
    return CFixedPoint();
  const CResearchAiOptions& options = CResearchAiOptions::Of(m_Country.GetTechnologyStatus());
  return options.GetFund(m_Country.GetPool(POOL_HOME).Get(GOODS_MONEY));
}

void CResearchGoals::ResearchDaily()
{
  // Every machine runs the day; the starts travel as commands from the steering machine alone.
  if (m_Country.GetTechGoals().empty() || !IsLocalPlayersCountry(m_Country.GetCountryTag()))
    return;
  Research(static_cast<float>(GetBudget().GetRaw()) / 1000.0f);
}

void CResearchGoals::Add(const CString& text)
{
  const std::vector<CString> parts = text.Split('|');
  CString key;
  int32_t priority = GOAL_SPEED;
  if (parts.size() == 1 || parts.size() == 2)
    key = parts[0];
  if (parts.size() == 2)
    priority = LeadingInteger(parts[1]);
  const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnology(key);
  if (technology == nullptr)
  {
    KLOG(LOG_ERROR) << "LUA tech error in country file " << m_Country.GetCountryTag().GetTag() << ": " << text
                    << std::endl;
    return;
  }
  if (m_Country.GetTechnologyStatus().GetLevel(technology->GetIndex()) <= technology->GetMaxLevel())
    m_Country.SetTechGoal(technology->GetIndex(), priority);
}

int32_t CResearchGoals::CountStarts(const CTechnology& goal) const
{
  return static_cast<int32_t>(m_Country.GetTechnologyStatus().GetGoalStarts().count(goal.GetIndex()));
}

std::vector<const CTechnology*> CResearchGoals::GetStarts(const CTechnology& goal) const
{
  std::vector<const CTechnology*> starts;
  const auto [first, last] = m_Country.GetTechnologyStatus().GetGoalStarts().equal_range(goal.GetIndex());
  for (auto at = first; at != last; ++at)
    if (const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnologyByIndex(at->second))
      starts.push_back(technology);
  return starts;
}

bool CResearchGoals::IsGoal(const CTechnology& technology) const
{
  const auto& goals = m_Country.GetTechGoals();
  return std::any_of(goals.begin(), goals.end(), [&](const auto& goal) { return goal.first == technology.GetIndex(); });
}

void CResearchGoals::DropGoal(const CTechnology& goal)
{
  // As with the research set: the country, which does not grow, offers its goal table only for reading.
  auto& goals = const_cast<std::vector<std::pair<int32_t, int32_t>>&>(m_Country.GetTechGoals());
  std::erase_if(goals, [&](const auto& entry) { return entry.first == goal.GetIndex(); });
  m_Country.GetTechnologyStatus().DropGoalStarts(goal.GetIndex());
}

namespace
{
// The positive levels and the top levels summed over the folder's technologies (all of them for the empty key);
// false for a key that names no folder.
bool SumFolder(const CCountry& country, const CString& folderKey, int64_t& done, int64_t& total)
{
  done = 0;
  total = 0;
  const CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  const CTechnologyFolder* folder = folderKey.IsEmpty() ? nullptr : technologies.GetFolder(folderKey);
  if (!folderKey.IsEmpty() && folder == nullptr)
    return false;
  const CTechnologyStatus& status = country.GetTechnologyStatus();
  for (const CTechnology* technology : technologies.GetTechnologies())
  {
    if (!technology->IsValid() || (folder != nullptr && technology->GetFolder() != folder))
      continue;
    done += std::max(status.GetLevel(technology->GetIndex()), 0);
    total += technology->GetMaxLevel();
  }
  return true;
}
} // namespace

int32_t CResearchGoals::CountLevelsDone(const CCountry& country, const CString& folderKey)
{
  int64_t done = 0;
  int64_t total = 0;
  if (!SumFolder(country, folderKey, done, total))
    return 0;
  return static_cast<int32_t>(std::min<int64_t>(done, INT32_MAX));
}

CFixedPoint CResearchGoals::GetShareDone(const CCountry& country, const CString& folderKey)
{
  int64_t done = 0;
  int64_t total = 0;
  if (!SumFolder(country, folderKey, done, total) || total == 0)
    return CFixedPoint();
  return CFixedPoint::FromRaw(static_cast<int32_t>(std::clamp<int64_t>(done * 1000 / total, INT32_MIN, INT32_MAX)));
}
