// The country AI's tasks over its theatre agents' plans: transport fleets handed to the agents that want lift,
// and the stances of their headquarters' plans set by the threat along their fronts. What changes the game is
// posted as a command.
#include "ai/ai.h"

#include "ai/aiprovinces.h"
#include "ai/aiunit.h"
#include "ai/aiunitqueries.h"
#include "commands/plancommands.h"
#include "commands/structurecommands.h"
#include "country/country.h"
#include "map/areaborder.h"
#include "map/theatre.h"
#include "orders/order.h"
#include "province/province.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// A fleet's distance scores up to 10 near the base, nothing from 4000 on.
constexpr float DISTANCE_SCALE = 400.0f;
constexpr float DISTANCE_CAP = 10.0f;
constexpr float NO_THREAT = 10000000.0f;
// Weaker than this ratio the front holds; stronger than the second it attacks.
constexpr float HOLD_BELOW = 0.98f;
constexpr float ATTACK_FROM = 1.98f;
constexpr float SEVERAL_ENEMIES_SHARE = 0.3f;
constexpr int32_t AIR_AND_NAVAL_STANCE = 2;

bool HasNullOrder(const CUnit& unit)
{
  const COrder* order = unit.GetOrder();
  return order == nullptr || dynamic_cast<const CNullOrder*>(order) != nullptr;
}

bool Contains(const std::vector<CCountryTag>& tags, const CCountryTag& tag)
{
  return std::any_of(tags.begin(), tags.end(), [&tag](const CCountryTag& other) { return other == tag; });
}
} // namespace

void CTorAI::AssignTransportFleets()
{
  Step("CTorAI::AssignTransportFleets");
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  for (CAIUnit* unitAI : m_UnitAIs)
  {
    const CUnit* headquarters = unitAI->GetUnit();
    const SUnitAIPlanState& wants = unitAI->GetPlanState();
    const CProvince* base = ai::ProvinceById(wants.baseProvince);
    if (headquarters == nullptr || base == nullptr || wants.wantedTransport <= 0)
      continue;
    const float need = unitAI->GetNeededTransportCapacity();
    int32_t have = unitAI->GetTransportCapacity();
    std::vector<const CUnit*> chosen;
    while (have < wants.wantedTransport)
    {
      const CUnit* best = nullptr;
      float bestScore = 0.0f;
      CAIUnit* donor = nullptr;
      for (const CUnit* fleet : country->GetUnits())
      {
        if (fleet == nullptr || !fleet->IsNavy() || fleet->GetAIUnit() != nullptr || !HasNullOrder(*fleet))
          continue;
        const int32_t capacity = fleet->GetTransportCapacity();
        if (capacity < 1 || fleet->GetLocation() == nullptr)
          continue;
        CAIAgent* owner = fleet->FindTopAIUnit();
        if (owner == unitAI)
          continue;
        CAIUnit* ownerAI = AsUnitAI(owner);
        // A fleet of an agent that wants lift itself goes only to an agent whose target needs it more.
        if (ownerAI != nullptr && ownerAI->GetPlanState().wantedTransport > 0 &&
            !(need >= 1.0f && static_cast<float>(have) < need))
          continue;
        if (std::find(chosen.begin(), chosen.end(), fleet) != chosen.end())
          continue;
        CFixedPoint distance;
        fleet->GetLocation()->GetNavalDistance(base->GetId(), distance);
        const float d = std::min(distance.Get() / DISTANCE_SCALE, DISTANCE_CAP);
        const float score = (DISTANCE_CAP - d) + static_cast<float>(capacity);
        if (score > bestScore)
        {
          bestScore = score;
          best = fleet;
          if (ownerAI != nullptr)
            donor = ownerAI;
        }
      }
      if (best == nullptr)
        break;
      if (best->GetParent() != nullptr)
        Post(std::make_unique<CDetachUnitCommand>(best));
      Post(std::make_unique<CAttachUnitCommand>(best, headquarters));
      have += best->GetTransportCapacity();
      chosen.push_back(best);
      unitAI->SetReplan(true);
      if (donor != nullptr)
        donor->SetReplan(true);
    }
  }
}

void CTorAI::UpdatePlanAttributes(bool force)
{
  Step("CTorAI::UpdatePlanAttributes");
  const CCountry* country = GetCountry();
  if (country == nullptr || (!force && m_Settled))
    return;

  // The threat each front faces: the power of the distinct enemies across its theatre's front borders.
  std::vector<CCountryTag> enemies;
  std::vector<float> threats;
  float sum = 0.0f;
  const CAIUnit* weakest = nullptr;
  float weakestThreat = NO_THREAT;
  for (const CAIUnit* unitAI : m_UnitAIs)
  {
    // A unit AI without a headquarters is passed over rather than ending the task (as the issue decides).
    if (unitAI->GetUnit() == nullptr)
    {
      threats.push_back(0.0f);
      continue;
    }
    float total = 0.0f;
    const CTheatre* theatre = unitAI->GetTheatre();
    if (unitAI->HoldsFront() && theatre != nullptr)
    {
      std::vector<CCountryTag> counted;
      for (const std::unique_ptr<CAreaBorder>& border : theatre->GetFronts())
      {
        if (!border->IsFront())
          continue;
        const CCountryTag& enemy = border->GetLocalEnemy();
        if (Contains(counted, enemy))
          continue;
        counted.push_back(enemy);
        if (!Contains(enemies, enemy))
          enemies.push_back(enemy);
        if (const CCountry* other = enemy.GetCountry(); other != nullptr && ai::IsAtWarOrRebel(*country, enemy))
          total += other->GetMajorRatingRounded().Get();
      }
    }
    threats.push_back(total);
    sum += total;
    if (unitAI->HoldsFront() && total < weakestThreat)
    {
      weakestThreat = total;
      weakest = unitAI;
    }
  }

  // The stances: every plan's air and naval stance 2, and a front's ground stance by its power ratio and
  // coverage.
  bool settled = true;
  size_t at = 0;
  for (CAIUnit* unitAI : m_UnitAIs)
  {
    const float threat = threats[at++];
    const CUnit* headquarters = unitAI->GetUnit();
    if (headquarters == nullptr)
      continue;
    const CUnitPlan& plan = headquarters->GetPlan();
    if (plan.GetAirStance() != AIR_AND_NAVAL_STANCE || plan.GetNavalStance() != AIR_AND_NAVAL_STANCE)
      Post(std::make_unique<CSetPlanAttributesCommand>(headquarters, true, CSetPlanAttributesCommand::KEEP_STANCE,
                                                       AIR_AND_NAVAL_STANCE, AIR_AND_NAVAL_STANCE,
                                                       -CFixedPoint::One(), -CFixedPoint::One()));
    SUnitAIPlanState& state = unitAI->GetPlanState();
    if (threat == sum)
      state.threat = 1.0f;
    else
      state.threat = sum > 0.0f ? 1.0f - threat / sum : 0.0f;
    if (plan.GetOpsArea().IsEmpty())
    {
      if (unitAI->HoldsFront())
        settled = false;
      continue;
    }
    int32_t stance = 1;
    if (unitAI->HoldsFront())
    {
      const CFixedPoint theirs = plan.GetTheirPower();
      float ratio = theirs <= CFixedPoint() ? 10.0f : plan.GetOurPower().Get() / theirs.Get();
      if (enemies.size() > 1 && unitAI != weakest)
        ratio *= SEVERAL_ENEMIES_SHARE;
      const float x = state.frontFactor * ratio;
      stance = x < HOLD_BELOW ? 2 : x < ATTACK_FROM ? 3 : 4;
    }
    if (stance != plan.GetStance())
    {
      unitAI->SetStance(stance);
      unitAI->SetReplan(true);
    }
  }
  if (settled)
    m_Settled = true;
}
