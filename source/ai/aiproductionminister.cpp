// The production minister's day: the budget the queue leaves free, the counts of convoy ships under
// construction, and the items it moves to the front of the queue.
#include "ai/aiproductionminister.h"

#include "ai/scriptcalls.h"
#include "commands/productioncommands.h"
#include "config/defines.h"
#include "core/log.h"
#include "country/country.h"
#include "economy/construction.h"
#include "economy/convoy.h"
#include "economy/goodspool.h"
#include "log/logcategories.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

#include <memory>

namespace
{
const char* const SOURCE = "ai_productionminister";
// The day's hour of a country's production is its index plus this.
constexpr int32_t HOUR_OFFSET = 5;
// The desperation is refreshed on the days of the month (from 0) divisible by this.
constexpr int32_t DESPERATION_DAYS = 14;
// Items this far done are left where they stand.
constexpr CFixedPoint NEARLY_DONE = CFixedPoint::FromRaw(980);
constexpr float URGENT_DESPERATION = 0.6f;
constexpr int32_t URGENT_DAYS = 120;
// The priority that moves an item to the front of the queue.
constexpr int32_t TO_FRONT = -2;

float AsNumber(CFixedPoint value) { return static_cast<float>(value.GetRaw()) / 1000.0f; }

// Each convoy item of the country that builds escorts (or transports) adds its size in whole ships.
int32_t CountConvoyShips(const CCountry* country, bool escorts)
{
  if (country == nullptr)
    return 0;
  const int32_t ships = GetDefine(DEFINE_ECONOMY_CONVOY_CONSTRUCTION_SIZE).GetTruncated();
  int32_t count = 0;
  for (const CConstruction* item : country->GetConstructions())
  {
    const auto* convoy = dynamic_cast<const CConvoyConstruction*>(item);
    if (convoy != nullptr && convoy->IsEscort() == escorts)
      count += convoy->GetSize() * ships;
  }
  return count;
}

// The days the current unit still needs at the last day's rate; -1 at a rate of 0.
int32_t RemainingDays(const CConstruction& item)
{
  if (item.GetStatus() == CFixedPoint())
    return -1;
  return ((item.GetDuration() - item.GetProgress()) / item.GetStatus()).GetTruncated();
}
} // namespace

void CAIProductionMinister::OnTick()
{
  RequestTick();
  CCountry* country = GetCountry();
  if (country == nullptr || !IsOwnHour(HOUR_OFFSET))
    return;
  const int32_t day = CCurrentGameState::GetInstance()->GetCurrentDate().GetDayOfMonth();
  if (m_Desperation < 0.0f || day % DESPERATION_DAYS == 0)
    m_Desperation = AsNumber(country->CalcDesperation());
  const CFixedPoint budget = country->GetPool().Get(GOODS_MONEY) * country->GetAvailableBudget();
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG_AT(SOURCE, 61, LOG_VAK_DEBUG) << "lua production called for " << GetCountryTag().GetTag()
                                       << " with money: " << budget.ToScriptText().GetCharPtr() << std::endl;
  CFixedPoint free = budget;
  for (const CConstruction* item : country->GetConstructions())
    free -= item->GetCost();
  // An error in the script was reported there; the day goes on.
  if (free > CFixedPoint())
    GetScriptCalls().productionMinisterTick(this, AsNumber(free));
}

int32_t CAIProductionMinister::CountTransportsUnderConstruction() const
{
  return CountConvoyShips(GetCountry(), false);
}

int32_t CAIProductionMinister::CountEscortsUnderConstruction() const { return CountConvoyShips(GetCountry(), true); }

int32_t CAIProductionMinister::CountTotalDesiredEscorts() const
{
  int32_t count = 0;
  if (const CCountry* country = GetCountry())
    for (const std::unique_ptr<CConvoy>& convoy : country->GetConvoyList())
      count += convoy->GetDesiredEscorts();
  return count;
}

void CAIProductionMinister::PrioritizeBuildQueue()
{
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  for (CConstruction* item : country->GetConstructions())
  {
    if (item->GetStatus() >= NEARLY_DONE)
      continue;
    bool urgent = false;
    if (const auto* convoy = dynamic_cast<const CConvoyConstruction*>(item))
      urgent = !convoy->IsEscort() && country->GetConvoys() * 2 < country->GetTotalNeededTransports();
    else if (const CMilitaryConstruction* military = item->GetMilitary())
      urgent = m_Desperation > URGENT_DESPERATION && military->IsLand() && RemainingDays(*item) < URGENT_DAYS;
    if (urgent)
      country->SessionPost(std::make_unique<CChangePriorityCommand>(GetCountryTag(), item->GetId(), TO_FRONT));
  }
}
