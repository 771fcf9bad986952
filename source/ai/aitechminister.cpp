// The technology minister's day: the weights its research script reads, and the budget it hands the script.
#include "ai/ai.h"
#include "ai/aiministers.h"
#include "ai/scriptcalls.h"
#include "commands/researchcommands.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "technology/researchaioptions.h"
#include "technology/researchgoals.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <memory>
#include <numeric>

namespace
{
// The day's hour of a country's research is its index plus this.
constexpr int32_t HOUR_OFFSET = 3;
// Of the money the country may spend, or has, this share goes to research.
constexpr float BUDGET_SHARE = 0.3f;

float AsNumber(CFixedPoint value) { return static_cast<float>(value.GetRaw()) / 1000.0f; }

// Each technology a sub-unit type of the country's units names, once per sub-unit.
template <class Visit> void ForEachUnitTechnology(const CCountry& country, Visit visit)
{
  for (const CUnit* unit : country.GetUnits())
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
      for (const CTechnology* technology : subUnit->GetDefinition().GetTechnologies())
        if (technology != nullptr)
          visit(*technology);
}

// Each entry a share of the sum; every entry `none` when the sum is about 0.
void Normalise(CArray<float>& weights, float none)
{
  const float sum = std::accumulate(weights.begin(), weights.end(), 0.0f);
  for (float& weight : weights)
    weight = sum < 0.01f && sum > -0.01f ? none : weight / sum;
}

size_t Slot(int32_t index) { return static_cast<size_t>(index < 0 ? 0 : index); }
} // namespace

void CAITechMinister::OnTick()
{
  RequestTick();
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const int32_t day = state.GetCurrentDate().GetDayOfMonth();
  if (m_FolderWeights.empty() || m_TechWeights.empty() || day < m_LastDayOfMonth)
  {
    RebuildTechWeights();
    RebuildFolderWeights();
  }
  m_LastDayOfMonth = day;
  const CCountry* country = GetCountry();
  if (country == nullptr || !IsOwnHour(HOUR_OFFSET))
    return;
  const CTechnologyStatus& status = country->GetTechnologyStatus();
  const CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  float spent = 0.0f;
  for (const auto& [index, speed] : country->GetResearch())
    if (const CTechnology* technology = technologies.GetTechnologyByIndex(index))
      spent += AsNumber(status.GetResearchTime(*technology, speed));
  const bool isPlayer = IsLocalPlayersCountry(GetCountryTag());
  const float money = AsNumber(country->GetPool().Get(GOODS_MONEY));
  float available = 0.0f;
  bool nonGoals = true;
  if (!isPlayer)
    available = AsNumber(country->GetAvailableBudget()) * BUDGET_SHARE - spent;
  else
  {
    if (state.GetLocalPlayer().GetAutomation(CPlayer::AUTOMATION_TECHNOLOGY) != 1)
      return;
    // The player's share of the day's money for research, as the technology screen's AI options set it.
    available = AsNumber(CResearchAiOptions::Of(status).GetFund(country->GetPool(POOL_HOME).Get(GOODS_MONEY))) - spent;
    nonGoals = CResearchAiOptions::Of(status).MayResearchNonGoals();
  }
  if (available > money)
    available = money * BUDGET_SHARE;
  // An error in the script was reported there; the day goes on.
  GetScriptCalls().techMinisterTick(this, m_FirstScriptFlag, m_SecondScriptFlag, available, isPlayer, nonGoals);
}

void CAITechMinister::OnResearchWithdrawn(CCountry* country, CTechnology* technology)
{
  if (country != nullptr && technology != nullptr && country->GetCountryTag() == GetCountryTag())
    country->SessionPost(std::make_unique<CStopResearchCommand>(GetCountryTag(), technology));
}

bool CAITechMinister::CanResearch(const CTechnology* technology) const
{
  const CCountry* country = GetCountry();
  return technology != nullptr && technology->IsValid() && country != nullptr &&
         technology->CanResearch(GetCountryTag()) && !IsResearching(*country, *technology);
}

void CAITechMinister::RebuildTechWeights()
{
  m_TechWeights.assign(Slot(CTechnologyDataBase::GetInstance()->GetTechnologyCount()) + 1, 0.0f);
  if (const CCountry* country = GetCountry())
    ForEachUnitTechnology(*country, [this](const CTechnology& technology)
    {
      const size_t slot = Slot(technology.GetIndex());
      if (slot < m_TechWeights.size() && technology.CanResearch(GetCountryTag()))
        m_TechWeights[slot] += technology.CanUpgrade() ? 1.0f : 0.3f;
    });
  Normalise(m_TechWeights, 0.0f);
}

void CAITechMinister::RebuildFolderWeights()
{
  m_FolderWeights.assign(Slot(CTechnologyDataBase::GetInstance()->GetFolderCount()) + 1, 0.0f);
  if (const CCountry* country = GetCountry())
    ForEachUnitTechnology(*country, [this](const CTechnology& technology)
    {
      const size_t slot = technology.GetFolder() != nullptr ? Slot(technology.GetFolder()->GetIndex()) : 0;
      if (slot < m_FolderWeights.size())
        m_FolderWeights[slot] += technology.CanUpgrade() ? 1.0f : 0.2f;
    });
  Normalise(m_FolderWeights, 1.0f);
}
