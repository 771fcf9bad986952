// The theatre agent's expeditionary forces: a lent land unit goes home to its lender once it stands on ground its
// lender does not protect, and a unit of the country's own standing on a partner's ground its theatre does not claim
// is lent to that partner. Both by command; a unit sent away leaves the agent's lists at once.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "ai/aiunitland_local.h"
#include "commands/hqcommands.h"
#include "commands/structurecommands.h"
#include "core/scratchlease.h"
#include "country/country.h"
#include "map/areas.h"
#include "map/theatre.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <cstdint>
#include <memory>
#include <vector>

bool CAIUnit::IsFriendlyArea(const COwnerArea* area) const
{
  const CCountry* country = GetCountry();
  if (area == nullptr || !area->IsValid() || country == nullptr)
    return false;
  const CCountryTag owner = area->GetOwnerTag();
  return !ai::SameCountry(owner, country->GetCountryTag()) && country->IsAlliedOrCobelligerent(owner);
}

void CAIUnit::ProcessExpeditionaryForces()
{
  Step("CAIUnit::ProcessExpeditionaryForces");
  const CCountry* country = GetCountry();
  if (!IsPureAI() || country == nullptr || m_AI == nullptr)
    return;
  const CCountryTag& own = country->GetCountryTag();
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CTheatre* theatre = GetTheatre();
  // Units leave the list as they go: the walk goes over a copy, whose room the thread keeps from pass to pass.
  struct SArmies
  {
    void Reset() { armies.clear(); }
    std::vector<CArmy*> armies;
  };
  const TScratchLease<SArmies> scratch;
  std::vector<CArmy*>& armies = scratch->armies;
  for (CArmy* army : m_Armies)
    armies.push_back(army);
  for (CArmy* army : armies)
  {
    CProvince* location = army->GetLocation();
    const COwnerArea* area = location != nullptr ? location->GetOwnerArea() : nullptr;
    if (area == nullptr || !area->IsValid())
      continue;
    const CCountryTag& lenderTag = army->GetExpeditionaryOwner();
    const CCountry* lender = lenderTag.GetIndex() != 0 ? lenderTag.GetCountry() : nullptr;
    if (lender != nullptr && !lender->IsGovernmentInExile())
    {
      if (m_AI->IsUnitEngaged(army) || !state.IsAIControlled(lenderTag) || ai::IsAreaToProtect(*lender, area))
        continue;
      for (const CUnit* child : army->GetChildren())
        Post(std::make_unique<CDetachUnitCommand>(child));
      Post(std::make_unique<CSendExpeditionCommand>(army, lenderTag));
      ForgetSortedUnit(army);
      continue;
    }
    // Most armies stand on their own ground: their destination is not looked up.
    if (ai::SameCountry(location->GetController(), own))
      continue;
    const CProvince* destination = m_AI->GetUnitDestination(army);
    const CProvince* heading = destination != nullptr ? destination : location;
    if (ai::SameCountry(heading->GetController(), own))
      continue;
    const CCountry* host = location->GetController().GetCountry();
    if (host == nullptr || host->IsEnemy(own) || !army->GetChildren().IsEmpty() ||
        army->GetUnitKind() == CUnit::KIND_THEATRE)
      continue;
    if (!ai::IsAreaToProtect(*country, area))
      continue;
    if (!state.IsAIControlled(area->GetOwnerTag()) && !IsFriendlyArea(area))
      continue;
    int32_t votes = 0;
    if (theatre != nullptr && theatre->ClaimsArea(area, votes))
      continue;
    ForgetSortedUnit(army);
    Post(std::make_unique<CSendExpeditionCommand>(army, location->GetController()));
  }
}
