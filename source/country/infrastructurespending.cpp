// The infrastructure budget raised into the infrastructure of the provinces of the country's two queues.
#include "country/country.h"
#include "core/integersqrt.h"
#include "country/infrastructurequeues.h"
#include "economy/building.h"
#include "economy/population.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{
constexpr int64_t PEOPLE_PER_ROOT_STEP = 30000;
constexpr int64_t DAYS_PER_MONTH = 30;
constexpr int64_t PROGRESS_DIVISOR = 3;


// A province's day of work on its infrastructure building: what it costs and how far it raises it.
struct SInfrastructureDay
{
  CProvinceBuilding* building = nullptr;
  int64_t cost = 0;
  int64_t progress = 0;
};

// The country's price and time of a building type, asked for every province the day works: the provinces' days
// change no country modifier, so each type's are looked up once a day.
class CBuildingTerms
{
public:
  explicit CBuildingTerms(const CCountry& country) : m_Country(country) {}
  // The cost's raw value and the whole months of the type's build time (at least one).
  std::pair<int64_t, int64_t> Of(const CBuilding* building)
  {
    if (!m_Known || building != m_Building)
    {
      m_Building = building;
      m_Known = true;
      m_Cost = m_Country.GetBuildCost(building).GetRaw();
      // A type built in under a month would divide by nothing: it takes a month.
      m_Months = std::max<int64_t>(m_Country.GetBuildingBuildTime(building) / DAYS_PER_MONTH, 1);
    }
    return {m_Cost, m_Months};
  }

private:
  const CCountry& m_Country;
  const CBuilding* m_Building = nullptr;
  bool m_Known = false;
  int64_t m_Cost = 0;
  int64_t m_Months = 1;
};

SInfrastructureDay DayOf(CBuildingTerms& terms, const CProvince& province)
{
  SInfrastructureDay day;
  day.building = province.GetInfrastructureBuilding();
  if (day.building == nullptr)
    return day;
  const int64_t root =
      std::max<int64_t>(IntegerSqrt(int64_t{province.GetPopulation().GetTotalPopulation()} / PEOPLE_PER_ROOT_STEP + 1), 1);
  const auto [cost, months] = terms.Of(day.building->GetBuilding());
  day.cost = cost * root / (DAYS_PER_MONTH * months * root);
  day.progress = int64_t{1000} * 1000 / (PROGRESS_DIVISOR * 1000 * months * root);
  return day;
}

// The built level and the current one rise alike: a built level ahead of the current one would be repaired a
// little each day. The province's modifiers follow every thousandth of the current level, and the rebuild also
// takes in what else changed since the last one, so every raise rebuilds them.
void Raise(CProvince& province, CProvinceBuilding& building, int64_t progress)
{
  const CFixedPoint before = building.GetMax();
  building.AddLevel(CFixedPoint::FromSaturatedRaw(progress), false);
  const CFixedPoint added = building.GetMax() - before;
  building.SetLevels(building.GetMax(), std::min(building.GetCurrent() + added, building.GetMax()));
  province.UpdateModifiers();
}

// The day's list of worked provinces, each id once in the order first worked. A queue can name thousands of
// provinces: a flag per province answers whether one is listed, instead of a walk of the list for each; the flags
// of the listed ids are lowered again when the day's work ends.
class CWorkedProvinces
{
public:
  CWorkedProvinces(std::vector<int32_t>& worked, size_t provinces) : m_Worked(worked)
  {
    if (s_Listed.size() < provinces)
      s_Listed.resize(provinces, 0);
  }
  ~CWorkedProvinces()
  {
    for (const int32_t id : m_Worked)
      if (IsFlagged(id))
        s_Listed[static_cast<size_t>(id)] = 0;
  }
  CWorkedProvinces(const CWorkedProvinces&) = delete;
  CWorkedProvinces& operator=(const CWorkedProvinces&) = delete;

  void Remember(int32_t id)
  {
    if (!IsFlagged(id))
    {
      if (std::find(m_Worked.begin(), m_Worked.end(), id) == m_Worked.end())
        m_Worked.push_back(id);
      return;
    }
    uint8_t& listed = s_Listed[static_cast<size_t>(id)];
    if (listed == 0)
    {
      listed = 1;
      m_Worked.push_back(id);
    }
  }

private:
  static bool IsFlagged(int32_t id) { return id >= 0 && static_cast<size_t>(id) < s_Listed.size(); }

  std::vector<int32_t>& m_Worked;
  // Every flag is down between two calls.
  static thread_local std::vector<uint8_t> s_Listed;
};

thread_local std::vector<uint8_t> CWorkedProvinces::s_Listed;
} // namespace

CInfrastructureQueues& CCountry::GetInfrastructureQueues() { return *m_InfrastructureQueues; }

const CInfrastructureQueues& CCountry::GetInfrastructureQueues() const { return *m_InfrastructureQueues; }

void CCountry::BuildInfrastructure(CFixedPoint budget)
{
  m_InfrastructureWorked.clear();
  const CGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  CWorkedProvinces worked(m_InfrastructureWorked, static_cast<size_t>(state->GetProvinceCount()));
  int64_t money = budget.GetRaw();
  CBuildingTerms terms(*this);
  const std::vector<int32_t>& priority = m_InfrastructureQueues->GetPriorityQueue();
  for (auto id = priority.rbegin(); id != priority.rend() && money > 0; ++id)
  {
    CProvince* province = state->GetProvince(*id);
    const SInfrastructureDay day = province != nullptr ? DayOf(terms, *province) : SInfrastructureDay();
    if (day.building == nullptr)
      continue;
    // Short of the next priority province, the day's money stays unspent: the cheaper general queue waits.
    if (money <= day.cost)
      return;
    Raise(*province, *day.building, day.progress);
    worked.Remember(*id);
    money -= day.cost;
  }
  for (const int32_t id : m_InfrastructureQueues->GetGeneralQueue())
  {
    if (money <= 0)
      return;
    CProvince* province = state->GetProvince(id);
    const SInfrastructureDay day = province != nullptr ? DayOf(terms, *province) : SInfrastructureDay();
    if (day.building == nullptr)
      continue;
    worked.Remember(id);
    if (money > day.cost)
    {
      Raise(*province, *day.building, day.progress);
      money -= day.cost;
      continue;
    }
    // The rest buys a part of the day, in proportion (money > 0 here, so the cost is too).
    Raise(*province, *day.building, day.progress * (money * 1000 / day.cost) / 1000);
    return;
  }
}

void CCountry::RebuildInfrastructureQueues()
{
  m_InfrastructureQueues->Clear();
  const CGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  std::vector<int32_t> ids;
  ids.reserve(static_cast<size_t>(m_ControlledProvinces.GetSize()));
  for (const int32_t id : m_ControlledProvinces)
    ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  for (const int32_t id : ids)
  {
    const CProvince* province = state->GetProvince(id);
    const CProvinceBuilding* building = province != nullptr ? province->GetInfrastructureBuilding() : nullptr;
    if (building == nullptr || building->GetBuilding() == nullptr ||
        !(int64_t{building->GetMax().GetRaw()} < int64_t{building->GetBuilding()->GetMaxLevel()} * 1000))
      continue;
    (province->IsCoreOf(m_Tag) ? m_InfrastructureQueues->GetPriorityQueue() : m_InfrastructureQueues->GetGeneralQueue())
        .push_back(id);
  }
}
