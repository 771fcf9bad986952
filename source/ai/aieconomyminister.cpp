// The economy minister's day: the best economic priority and the building investment.
#include "ai/aiministers.h"
#include "ai/scriptcalls.h"
#include "commands/economyautomationcommands.h"
#include "country/constructionbudget.h"
#include "country/country.h"
#include "economy/distributionsetting.h"
#include "economy/goodspool.h"
#include "state/currentgamestate.h"
#include "state/player.h"

#include <memory>

namespace
{
// The day's hour of a country's economy is its index plus this.
constexpr int32_t HOUR_OFFSET = 5;
// The priority is asked on the days of the month (from 0) divisible by this: the 1st and the 31st.
constexpr int32_t PRIORITY_DAYS = 30;
// The investment's AI focuses the minister serves.
constexpr int32_t FOCUS_FACTORIES = 2;
constexpr int32_t FOCUS_SPECIAL_BUILDINGS = 3;
constexpr int32_t FOCUS_NUCLEAR_BUILDINGS = 4;

// The investment's AI focus as it stands now: a script may have changed it.
int32_t InvestmentFocus(const CCountry& country)
{
  const CDistributionSetting* setting = country.GetProductionDistributionAt(CDistributionSetting::INVESTMENT);
  return setting != nullptr ? setting->GetAIFocus() : 0;
}
} // namespace

void CAIEconomyMinister::OnTick()
{
  RequestTick();
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CTorDate& date = state.GetCurrentDate();
  CCountry* country = GetCountry();
  if (country == nullptr || !IsOwnHour(HOUR_OFFSET))
    return;
  // Whether a player controls the country, not whether it is this machine's: the host runs the computer's
  // countries and a client's automation alike.
  if (state.IsAIControlled(GetCountryTag()) && date.GetDayOfMonth() % PRIORITY_DAYS == 0)
  {
    int32_t priority = 0;
    const float money = static_cast<float>(country->GetDailyIncome(GOODS_MONEY).GetRaw()) / 1000.0f;
    m_BestPriority = GetScriptCalls().getBestPriority(this, money, priority) ? priority : 0;
    // The sliders are balanced on every machine: the answer goes there by command, one of no slider level as 0.
    const bool level = m_BestPriority >= 0 && m_BestPriority <= CPlayer::MAX_SLIDERS_AUTOMATION;
    const int32_t request = level ? m_BestPriority : 0;
    if (request != country->GetSliderRequest())
      country->SessionPost(std::make_unique<CSetEconomyPriorityCommand>(GetCountryTag(), request));
  }
  if (InvestmentFocus(*country) == FOCUS_FACTORIES)
    country->AutoConstructFactories();
  const CFixedPoint budget = CConstructionBudget::Get(GetCountryTag().GetIndex());
  if (InvestmentFocus(*country) == FOCUS_SPECIAL_BUILDINGS && budget > CFixedPoint())
    GetScriptCalls().specialBuildingConstruct(this, budget);
  if (InvestmentFocus(*country) == FOCUS_NUCLEAR_BUILDINGS && budget > CFixedPoint())
    GetScriptCalls().nuclearBuildingConstruct(this, budget);
}
