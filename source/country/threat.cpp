// The threat a country's acts pose to the others, the neutrality it leaves them, and the daily drift of
// national unity.
#include "country/country.h"
#include "core/integersqrt.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace
{
// The threat the actor poses to the country grows by the raw amount, never below 0.
void RaiseThreat(CCountry& country, const CCountryTag& actor, int64_t amount)
{
  CDiplomacyStatus& status = country.GetRelation(actor);
  const int64_t sum = int64_t{status.GetThreat().GetRaw()} + amount;
  status.SetThreat(CFixedPoint::FromSaturatedRaw(std::max<int64_t>(sum, 0)));
}

// A step onto the province costs its terrain's movement cost; a province without terrain one step.
int64_t PathCost(const CProvince& province)
{
  const CProvinceTemplate* shape = province.GetTemplate();
  const CTerrain* terrain = shape != nullptr ? shape->GetTerrain() : nullptr;
  return terrain != nullptr ? terrain->GetMovementCost().GetRaw() : 1000;
}

// The act's threat d, under the "threat_impact" slot and halved outside a real faction, in raw thousandths.
int64_t ActThreat(const CCountry& country, CFixedPoint amount)
{
  const int64_t impact = country.GetGlobalModifier().GetValueFlexible(MODIFIER_THREAT_IMPACT).GetRaw();
  const int64_t threat = int64_t{amount.GetRaw()} * (1000 + impact) / 1000;
  return country.HasFaction() ? threat : threat / 2;
}
} // namespace

CFixedPoint CCountry::GetEffectiveNeutrality() const
{
  return m_Neutrality - GetRelation(m_HighestThreat).GetThreat();
}

void CCountry::AddThreat(CFixedPoint amount, CFixedPoint factor, int32_t provinceId)
{
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const CProvince* province = state.GetProvince(provinceId);
  if (province == nullptr)
    return;
  const int64_t threat = ActThreat(*this, amount);
  const int64_t floor = threat * 50 / 1000;
  for (int32_t index = 0; index < state.GetCountryCount(); ++index)
  {
    CCountry* other = state.GetCountry(index);
    const CProvince* capital = other != nullptr && other != this ? other->GetActingCapitalLocation() : nullptr;
    if (capital == nullptr)
      continue;
    // Within 900 units of the capital the whole threat; farther off it falls with the distance.
    const int64_t divisor = std::max<int64_t>(int64_t{province->GetDistanceTo(capital)} * 10 - 8000, 1000);
    const int64_t share = std::max(threat * 1000 / divisor, floor);
    RaiseThreat(*other, m_Tag, share * factor.GetRaw() / 1000);
  }
}

void CCountry::SpreadThreat(CFixedPoint amount, CFixedPoint factor, const CProvince* origin)
{
  if (origin == nullptr)
    return;
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  const int64_t threat = ActThreat(*this, amount);
  const int64_t floor = threat * 50 / 1000;

  // Path lengths by province id, and the countries already threatened, this one among them from the start.
  std::vector<int64_t> length(static_cast<size_t>(state.GetProvinceCount()), int64_t{99999} * 1000);
  std::vector<bool> reached(static_cast<size_t>(std::max(state.GetCountryCount(), 0)), false);
  if (m_Tag.GetIndex() >= 0 && static_cast<size_t>(m_Tag.GetIndex()) < reached.size())
    reached[static_cast<size_t>(m_Tag.GetIndex())] = true;
  const auto slot = [&length](int32_t id) -> int64_t* {
    return id >= 0 && static_cast<size_t>(id) < length.size() ? &length[static_cast<size_t>(id)] : nullptr;
  };
  if (int64_t* start = slot(origin->GetId()))
    *start = 0;
  else
    return;

  std::deque<const CProvince*> queue{origin};
  while (!queue.empty())
  {
    const CProvince& from = *queue.front();
    queue.pop_front();
    const CProvinceTemplate* shape = from.GetTemplate();
    if (shape == nullptr)
      continue;
    const int64_t base = *slot(from.GetId());
    for (const CAdjacency& adjacency : shape->GetAdjacencies())
    {
      const CProvince* next = state.GetProvince(adjacency.neighbour);
      int64_t* known = next != nullptr ? slot(adjacency.neighbour) : nullptr;
      if (known == nullptr)
        continue;
      const int64_t path = base + PathCost(*next);
      if (path >= *known)
        continue;
      const int64_t felt = std::max(threat - path * 130 / 1000, floor);
      const int32_t controller = next->GetController().GetIndex();
      if (felt > 0 && next->GetController().IsValid() && controller >= 0 &&
          static_cast<size_t>(controller) < reached.size() && !reached[static_cast<size_t>(controller)])
      {
        reached[static_cast<size_t>(controller)] = true;
        if (CCountry* country = state.GetCountry(controller))
          RaiseThreat(*country, m_Tag, felt * factor.GetRaw() / 1000);
      }
      *known = path;
      if (felt > 0)
        queue.push_back(next);
    }
  }
}

CFixedPoint CCountry::GetDailyNationalUnityChange() const
{
  int64_t sum = 0;
  for (int32_t impact = 0; impact < CStrategicWarfare::IMPACT_COUNT; ++impact)
    sum += m_StrategicWarfare.GetImpact(static_cast<CStrategicWarfare::EImpact>(impact)).GetRaw();
  sum += std::max<int64_t>(m_GlobalModifier.GetValueFlexible(MODIFIER_NATIONAL_UNITY).GetRaw(), -1000);
  int64_t change = sum / 30;
  // Far from the middle the drift slows, by the square root of the distance from 50 in whole points.
  const int64_t unity = m_NationalUnity.GetRaw();
  if (unity < 49000 && change < 0)
    change /= IntegerSqrt((50000 - unity) / 1000);
  else if (unity > 51000 && change > 0)
    change = std::max<int64_t>(change / IntegerSqrt((unity - 50000) / 1000), 1);
  return CFixedPoint::FromSaturatedRaw(change);
}

void CCountry::AddNationalUnity(CFixedPoint amount)
{
  const int64_t effect = m_GlobalModifier.GetValueFlexible(MODIFIER_NATIONAL_UNITY_EFFECT).GetRaw();
  const int64_t added = int64_t{amount.GetRaw()} * (1000 + effect) / 1000;
  SetNationalUnity(CFixedPoint::FromSaturatedRaw(int64_t{m_NationalUnity.GetRaw()} + added));
}
