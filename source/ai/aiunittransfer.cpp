// The divisions a theatre agent hands to another theatre when the country AI balances them: those its own areas
// can spare, nearest the receiving theatre's front first, with whole headquarters in place of all their divisions.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "ai/aineedsmemo.h"
#include "ai/aiunitland_local.h"
#include "country/country.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "map/theatre.h"
#include "province/province.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

namespace
{
using ai::AreaOf;

// Any missing link, from province to template to terrain, makes the answer false, so callers may
// pass a null location.
bool IsMountain(const CProvince* province)
{
  const CProvinceTemplate* provinceTemplate = province != nullptr ? province->GetTemplate() : nullptr;
  const CTerrain* terrain = provinceTemplate != nullptr ? provinceTemplate->GetTerrain() : nullptr;
  return terrain != nullptr && terrain->IsMountain();
}

// The match is on exact keys: a brigade whose key is missing here counts as not armoured and may
// be handed over even from a hostile front.
bool IsArmoured(const CString& key)
{
  return key == "motorized_brigade" || key == "light_mechanized_brigade" || key == "heavy_mechanized_brigade" ||
         key == "armor_brigade" || key == "armored_engineer_brigade";
}

// Some area of the list is the area or borders it.
bool IsInOrNextTo(const CList<COwnerArea*>& areas, const COwnerArea* area)
{
  for (const COwnerArea* listed : areas)
  {
    if (listed == nullptr || !listed->IsValid())
      continue;
    if (listed == area)
      return true;
    // Only direct neighbours count, and a link of weight zero or less is no border.
    for (const COwnerArea::SNeighbour* neighbour : listed->GetNeighbours())
      if (neighbour != nullptr && neighbour->weight > 0 && neighbour->area == area)
        return true;
  }
  return false;
}

// Halves to even, as the rounding of the selection's keep factor.
int32_t RoundHalfEven(float value) { return static_cast<int32_t>(std::nearbyint(value)); }
} // namespace

// Works in three stages: find how many divisions each own area needs and has, gather the armies
// that may leave, then pick the best scored one at a time. The count limits divisions before
// merging, so the list returned can hold fewer entries than divisions handed over.
CList<CUnit*> CAIUnit::SelectTransferUnits(int32_t count, bool fastOnly, const CTheatre& receiving, float keep)
{
  CList<CUnit*> selected;
  CUnit* own = GetUnit();
  CTheatre* theatre = GetTheatre();
  const CCountry* country = GetCountry();
  if (own == nullptr || theatre == nullptr || country == nullptr || m_AI == nullptr)
    return selected;

  std::map<const COwnerArea*, int32_t> need;
  std::map<const COwnerArea*, int32_t> have;
  CList<const COwnerArea*> visited;
  {
    const CNeedsScope scope(*this);
    for (const COwnerArea* area : theatre->GetAreas())
    {
      if (area == nullptr || !area->IsValid())
        continue;
      int32_t strength = 0;
      const int32_t n = CalcNeededAreaDivs(area, &strength, visited, true);
      // With keep 0.5, a need of 5 gives 2.5 and keeps 2, while a need of 1 gives 0.5, rounds to 0
      // and is raised to 1, so an area in need never drops to nothing.
      int32_t kept = RoundHalfEven(static_cast<float>(n) * keep);
      if (kept == 0 && n > 0)
        kept = 1;
      need[area] = kept;
    }
  }
  {
    std::vector<const COwnerArea*> areas;
    for (const COwnerArea* area : theatre->GetAreas())
      if (area != nullptr && area->IsValid())
        areas.push_back(area);
    const std::vector<int32_t> heading = CountUnitsHeadingToAreas(areas, false);
    // The counts come back in the order of the areas passed in, so both lists are read by the same
    // index.
    for (size_t at = 0; at < areas.size(); ++at)
      have[areas[at]] += heading[at];
  }

  CList<CArmy*> candidates;
  float maxDistance = 0.0f;
  for (CArmy* army : m_Armies)
  {
    if (army == own || army->GetUnitKind() != CUnit::KIND_DIVISION || army->GetSubUnits().empty() ||
        army->GetCompositionType() == 8)
      continue;
    // This type stays when its destination, or its location if it has none, is worth 10 points or
    // more or is a supply source.
    if (army->GetCompositionType() == 5)
    {
      const CProvince* destination = m_AI->GetUnitDestination(army);
      const CProvince* heading = destination != nullptr ? destination : army->GetLocation();
      if (heading != nullptr && (heading->GetPoints() > 9 || ai::IsSupplySource(heading)))
        continue;
    }
    // The candidates accepted so far go into the check, so the order of the armies can affect the
    // answer.
    if (!CanLeaveProvince(army, &candidates, false, true))
      continue;
    if (const CProvince* target = m_AI->GetUnitTargetProvince(army);
        target != nullptr && country->IsEnemy(target->GetController()))
      continue;
    if (fastOnly && army->GetAggregateType().GetMaximumSpeed().GetRaw() < 2000)
      continue;
    if (m_CutOffProvinces.Contains(army->GetLocation()))
      continue;
    // An area wanting 3 with 3 present releases none; with 4 present its divisions pass. An area
    // wanting 0, or one outside the theatre's list, holds nobody back.
    if (const COwnerArea* area = AreaOf(army->GetLocation()))
    {
      const auto needed = need.find(area);
      const int32_t wanted = needed != need.end() ? needed->second : 0;
      const auto present = have.find(area);
      if ((present != have.end() ? present->second : 0) <= wanted && wanted > 0)
        continue;
    }
    candidates.Append(army);
    maxDistance = std::max(maxDistance, static_cast<float>(receiving.GetFrontDistance(army->GetLocation())));
  }
  // The distance is a divisor below. When all candidates stand at distance 0, 0 / 0.1 still gives
  // them the full base score.
  if (maxDistance == 0.0f || m_Armies.IsEmpty())
    maxDistance = 0.1f;

  CList<CUnit*> parents;
  CList<CArmy*> chosen;
  // Scores are worked out afresh for each pick, because every choice changes both the staying
  // count and the parents that earn a bonus.
  while (selected.GetSize() < count)
  {
    CArmy* best = nullptr;
    float bestScore = 0.0f;
    for (CArmy* army : candidates)
    {
      if (chosen.Contains(army))
        continue;
      const int32_t staying = CountStayingDivisions(army, &chosen);
      if (staying < 1)
        continue;
      // A staying count of 40 scales the score by 0.4; from 100 upwards it no longer matters.
      const float share = staying < 100 ? static_cast<float>(staying) / 100.0f : 1.0f;
      bool keepHere = false;
      bool mountain = false;
      for (const std::unique_ptr<CSubUnit>& brigade : army->GetSubUnits())
      {
        const CString& key = brigade->GetDefinition().GetKey();
        if (m_FrontHostile && !fastOnly && IsArmoured(key))
          keepHere = true;
        if (key == "bergsjaeger_brigade" && !m_AI->IsUnitEngaged(army) && m_OpsProvinces.Contains(army->GetLocation()) &&
            IsMountain(army->GetLocation()))
          mountain = true;
      }
      if (keepHere)
        continue;
      // Favours completing a headquarters already drawn on. With a greatest distance of 20, a
      // sibling at 10 scores 7.5 and beats an unrelated division at 6, which scores 7.
      const float base = army->GetParent() != nullptr && parents.Contains(army->GetParent()) ? 15.0f : 10.0f;
      float score =
          (1.0f - static_cast<float>(receiving.GetFrontDistance(army->GetLocation())) / maxDistance) * base;
      if (const COwnerArea* area = AreaOf(army->GetLocation()); area != nullptr && !IsInOrNextTo(receiving.GetAreas(), area))
        score *= 0.25f;
      if (mountain)
        score /= 3.0f;
      score *= share;
      // Ties go to the earlier candidate, and a score of 0, as at the greatest distance, is never
      // picked.
      if (score > bestScore)
      {
        best = army;
        bestScore = score;
      }
    }
    if (best == nullptr)
      break;
    chosen.Append(best);
    selected.Append(best);
    // The agent's own unit is left out, so it earns its divisions no bonus and is never merged
    // into.
    if (CUnit* parent = best->GetParent(); parent != nullptr && parent != own && !parents.Contains(parent))
      parents.Append(parent);
  }
  MergeUnitsUpwards(selected, parents);
  return selected;
}

void CAIUnit::MergeUnitsUpwards(CList<CUnit*>& selected, const CList<CUnit*>& parents) const
{
  const CUnit* own = GetUnit();
  const auto mergeLevel = [&](const CList<CUnit*>& level, CList<CUnit*>* above)
  {
    for (CUnit* parent : level)
    {
      // Such a headquarters is not handed over itself; its selected children stay in the list one
      // by one.
      if (parent->IsInCombat() || parent->IsRetreating() || parent->GetUnitKind() == CUnit::KIND_THEATRE)
        continue;
      int32_t inList = 0;
      for (CUnit* child : parent->GetChildren())
        inList += selected.Contains(child) ? 1 : 0;
      // All children must be selected: with 3 of 4 chosen, the three go separately and the
      // headquarters stays.
      if (inList != parent->GetChildren().GetSize())
        continue;
      for (CUnit* child : parent->GetChildren())
        selected.Remove(child);
      selected.Append(parent);
      // Headquarters already in the first level are not queued again, and the last check keeps one
      // shared by several parents from being queued twice.
      if (CUnit* grand = parent->GetParent();
          above != nullptr && grand != nullptr && grand != own && !parents.Contains(grand) && !above->Contains(grand))
        above->Append(grand);
    }
  };
  CList<CUnit*> second;
  mergeLevel(parents, &second);
  // Must follow the first pass, since a higher headquarters counts its children in the list only
  // once they have replaced their own divisions. The null stops the climb here.
  mergeLevel(second, nullptr);
}
