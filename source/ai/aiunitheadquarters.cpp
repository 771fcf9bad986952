// Where the theatre agent's headquarters stand: each subordinate headquarters is moved next to its divisions when
// they are out of its reach, when it may not stay where it is, or when it stands at a front at war. Candidates are
// walked in the order the children give them and the first of equal scores wins.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "ai/aiprovinces.h"
#include "ai/aiunitland_local.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/logswitches.h"
#include "unit/unit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
using ai::HasValidArea;
using ai::IsLand;
using ai::ProvinceById;
using ai::SameCountry;

// A land neighbour across any adjacency is held by another controller.
bool HasForeignNeighbour(const CProvince& province)
{
  if (province.GetTemplate() == nullptr)
    return false;
  for (const CAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
    if (const CProvince* neighbour = ProvinceById(adjacency.neighbour);
        IsLand(neighbour) && !SameCountry(neighbour->GetController(), province.GetController()))
      return true;
  return false;
}

// The unit's country may not stay where it stands.
bool MustLeaveProvince(const CUnit& unit)
{
  const CCountry* country = unit.GetOwner().GetCountry();
  return country != nullptr && unit.GetLocation() != nullptr && !country->CanEnterProvince(*unit.GetLocation());
}
} // namespace

void CAIUnit::ProcessSubHQMovement()
{
  Step("CAIUnit::ProcessSubHQMovement");
  if (m_AI == nullptr)
    return;
  const CUnit* own = GetUnit();
  const bool logging = IsLogCategoryEnabled(LOG_AI);
  // The moves are commands that run later: the list stays as it is meanwhile.
  for (CArmy* hq : m_SubHQs)
  {
    if (hq == own || hq->IsRetreating())
      continue;
    const CProvince* from = m_AI->GetUnitDestination(hq);
    if (from == nullptr)
    {
      bool outOfReach = false;
      for (const CUnit* child : hq->GetChildren())
        outOfReach = outOfReach || child->GetHQRangeFactor(*hq).GetRaw() < 1000;
      const CProvince* at = hq->GetLocation();
      if (!outOfReach && !MustLeaveProvince(*hq) && !(m_FrontAtWar && at != nullptr && at->IsFrontProvince(false)))
        continue;
      from = at;
    }
    CProvince* to = ChooseSubHQLocation(*hq);
    if (to == nullptr || to == from || !hq->CanMoveTo(to, true, true))
      continue;
    m_AI->MoveUnit(hq, to->GetId(), 0, true, true, nullptr);
    if (logging)
      KLOG(LOG_AI) << "ProcessSubHQMovement " << hq->GetName() << " " << to->GetId() << std::endl;
  }
}

CProvince* CAIUnit::ChooseSubHQLocation(const CUnit& headquarters) const
{
  if (m_AI == nullptr)
    return nullptr;
  const CCountry* country = GetCountry();
  const auto position = [this](const CUnit& unit) -> CProvince*
  {
    CProvince* destination = m_AI->GetUnitDestination(&unit);
    return destination != nullptr ? destination : unit.GetLocation();
  };
  const auto isGarrison = [this](const CUnit& unit)
  {
    const SUnitAIRecord* record = m_AI->FindUnitRecord(unit);
    return record != nullptr && record->garrison;
  };
  const CProvince* here = position(headquarters);
  if (here == nullptr || !HasValidArea(here) || country == nullptr)
    return nullptr;

  // Where the children are, and the land around them in their areas. A province coming again scores as it did the
  // first time, and only a lower score wins, so each is weighed once.
  std::vector<CProvince*> candidates;
  std::vector<const CProvince*> positions;
  std::vector<bool> garrisoned;
  bool free = false;
  const auto addCandidate = [&candidates](CProvince* province)
  {
    if (std::find(candidates.begin(), candidates.end(), province) == candidates.end())
      candidates.push_back(province);
  };
  for (const CUnit* child : headquarters.GetChildren())
  {
    if (!child->IsArmy())
      continue;
    const bool garrison = isGarrison(*child);
    free = free || !garrison;
    CProvince* there = position(*child);
    if (there != nullptr)
    {
      positions.push_back(there);
      garrisoned.push_back(garrison);
    }
    if (there == nullptr || !HasValidArea(there) || !IsLand(there))
      continue;
    if (country->CanReachProvince(*here, *there, true))
      addCandidate(there);
    ai::ForEachLandNeighbour(there, [&](CProvince* neighbour)
    {
      if (neighbour->GetOwnerArea() == there->GetOwnerArea())
        addCandidate(neighbour);
    });
  }

  CProvince* best = headquarters.GetLocation();
  float lowest = 100000.0f;
  for (CProvince* candidate : candidates)
  {
    int64_t sum = 0;
    int32_t counted = 0;
    for (size_t i = 0; i < positions.size(); ++i)
    {
      if (free && garrisoned[i])
        continue;
      sum += candidate->GetDistanceTo(positions[i]);
      ++counted;
    }
    if (counted == 0 || sum == 0)
      continue;
    float score = static_cast<float>(sum) / static_cast<float>(counted);
    if (candidate == here)
      score -= 6.0f;
    if (HasForeignNeighbour(*candidate))
      score += 1000.0f;
    if (score < lowest)
    {
      lowest = score;
      best = candidate;
    }
  }
  return best;
}
