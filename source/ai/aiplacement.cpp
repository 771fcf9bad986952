// The country AI's queries for placing units in the chain of command, rating leaders and choosing where to land:
// each answers from the state as it stands and posts nothing.
#include "ai/ai.h"
#include "ai/aiunitqueries.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/weather.h"
#include "politics/faction.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/traits.h"
#include "unit/unit.h"
#include "unit/unitlist.h"
#include "unit/unitplan.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{
int32_t TypeCount()
{
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  return database != nullptr ? database->GetCount() : 0;
}

// The root, then every unit below it, a unit before its children, children in list order.
void ForEachCandidate(CUnit* root, const std::function<void(CUnit&)>& visit)
{
  // Also ends the walk at a null child, since the recursion passes children on unchecked.
  if (root == nullptr)
    return;
  visit(*root);
  for (CUnit* child : root->GetChildren())
    ForEachCandidate(child, visit);
}

// How many of the placed unit's sub-units the candidate still lacks: by type, its plan's wanted count less what
// its tree holds, matched against what the placed unit brings. Nothing for a candidate whose plan wants no types.
int32_t ShortfallMatch(const CUnit& candidate, const std::vector<int32_t>& placed)
{
  const std::vector<int32_t>& wanted = candidate.GetPlan().GetForces();
  const auto types = static_cast<size_t>(TypeCount());
  // A size mismatch gives a neutral 0, so such a candidate is judged on the caller's base score
  // alone.
  if (wanted.size() != types || placed.size() != types)
    return 0;
  std::vector<int32_t> held;
  candidate.CountSubUnitsByTypeInTree(held, false);
  // Padded or cut to the type count, so the loop can index it whatever length the count left.
  held.resize(types, 0);
  // Types the placed unit does not bring are ignored. A term can be negative and lower the match:
  // with 2 placed, 1 wanted and 4 held it is min(2, -3) = -3.
  int32_t match = 0;
  for (size_t type = 0; type < types; ++type)
    if (placed[type] > 0)
      match += std::min(placed[type], wanted[type] - held[type]);
  return match;
}

std::vector<int32_t> CountByType(const CUnit& unit)
{
  std::vector<int32_t> counts;
  unit.CountSubUnitsByType(counts);
  counts.resize(static_cast<size_t>(TypeCount()), 0);
  return counts;
}

// Rebels on either side count as enemies without a look at the relation. When the country itself
// is the rebels this is true for its own tag too, so callers rule that out first.
bool IsEnemyOrRebel(const CCountry& country, const CCountryTag& other)
{
  return IsRebelTag(other) || country.IsRebels() || country.GetRelation(other).HasWar();
}
} // namespace

// Walks the tree for the candidate with the highest sum of free places and plan shortfall. The
// root is the answer for a null or non-army unit and when no candidate qualifies, so the result is
// null only for a null root.
CUnit* CTorAI::FindBestParentUnit(CUnit* root, const CUnit* unit) const
{
  if (root == nullptr || unit == nullptr || !unit->IsArmy())
    return root;
  const std::vector<int32_t> placed = CountByType(*unit);
  // Far below any ordinary score, so a candidate with a negative score can still be chosen.
  float best = -100000.0f;
  CUnit* result = root;
  ForEachCandidate(root, [&](CUnit& candidate)
  {
    const int32_t kind = candidate.GetUnitKind();
    // A parent must have a strictly lower kind than the unit, which also keeps the unit from
    // becoming its own parent when it stands in the walked tree.
    if (kind > CUnit::KIND_ARMY || kind >= unit->GetUnitKind())
      return;
    // Children of the unit's own kind use up the base, but only directly one level above it: with
    // 1 such child it is 2, with 4 it is -1. A candidate further up keeps the full 3.
    int32_t base = 3;
    if (unit->GetUnitKind() == kind + 1)
      for (const CUnit* child : candidate.GetChildren())
        base -= child->GetUnitKind() == unit->GetUnitKind() ? 1 : 0;
    const auto score = static_cast<float>(base + ShortfallMatch(candidate, placed));
    // Strictly greater: on a tie the candidate visited first stays, so a unit wins over those
    // below it.
    if (score > best)
    {
      best = score;
      result = &candidate;
    }
  });
  return result;
}

// Unlike FindBestParentUnit, this one has no fallback: the score must exceed 0, and null tells the
// caller that no candidate fits.
CUnit* CTorAI::FindBestParentForSingleSubUnit(CUnit* root, const CUnit* unit) const
{
  if (unit == nullptr)
    return nullptr;
  const std::vector<int32_t> placed = CountByType(*unit);
  float best = 0.0f;
  CUnit* result = nullptr;
  ForEachCandidate(root, [&](CUnit& candidate)
  {
    if (candidate.GetUnitKind() >= unit->GetUnitKind() || candidate.IsArmy() != unit->IsArmy() ||
        candidate.IsNavy() != unit->IsNavy() || candidate.IsAir() != unit->IsAir())
      return;
    // Ships and aircraft start from 0, so they find a parent only where a plan still lacks their
    // types. For an army, 1 sub-unit joining 2 gives 4 - 1 - 2 = 1; joining 3 gives 0, which needs
    // a shortfall to win.
    int32_t base = 0;
    if (candidate.IsArmy())
      base = 4 - unit->GetSubUnitCount() - candidate.GetSubUnitCount();
    const auto score = static_cast<float>(base + ShortfallMatch(candidate, placed));
    if (score > best)
    {
      best = score;
      result = &candidate;
    }
  });
  return result;
}

// The highest skill times 100 is multiplied by a factor for each effect of each trait, so effects
// compound: skill 3 with two offence effects gives 300 * 1.2 * 1.2 = 432. A skill of 0 stays 0
// whatever the traits.
float CTorAI::RateLeaderForUnit(const CLeader* leader, const CUnit* unit) const
{
  if (leader == nullptr || unit == nullptr || !leader->IsValid() || !unit->CanBeCommandedBy(*leader, false))
    return 0.0f;
  float score = static_cast<float>(leader->GetMaxSkill()) * 100.0f;
  // At least 1, so the division below holds for a unit without sub-units.
  const float subUnits = static_cast<float>(std::max(unit->GetSubUnitCount(), 1));
  for (const CTrait* trait : leader->GetTraits())
    for (int32_t effect = 0; effect < trait->GetEffectCount(); ++effect)
      switch (trait->GetEffectKind(effect))
      {
      case TRAIT_SURPRISE_CHANCE:
      case TRAIT_DEFENCE_MODIFIER:
      case TRAIT_OFFENCE_MODIFIER:
      case TRAIT_ENCIRCLEMENT_BONUS:
      case TRAIT_ENVELOPMENT_BONUS:
        score *= 1.2f;
        break;
      // Weighed by use per sub-unit: 4 sub-units using 4 supplies and 2 fuel give 0.5 * (1 + 0.5)
      // = 0.75, so the trait lowers the score of a leader for a frugal unit.
      case TRAIT_SUPPLY_CONSUMPTION:
        score *= 0.5f * (unit->GetSupplyConsumption(true).Get() / subUnits +
                         unit->GetFuelConsumption(true).Get() / subUnits);
        break;
      case TRAIT_WINTER_ATTRITION:
      {
        const CProvince* location = unit->GetLocation();
        // Raw values are thousandths, so cold means below -5 degrees. The weather is read only
        // once the province is known to have a weather state.
        const bool cold = location != nullptr && location->HasWeatherStateKey() &&
                          location->GetWeather().GetTemperature() < CFixedPoint::FromRaw(-5000);
        score *= cold ? 1.5f : 1.0f;
        break;
      }
      case TRAIT_COMBINED_ARMS_BONUS:
      {
        // The bonus needs a mixed unit, with a softness from 0.33 to 0.67, both ends included.
        const CFixedPoint softness = unit->GetSoftness();
        score *= softness >= CFixedPoint::FromRaw(330) && softness <= CFixedPoint::FromRaw(670) ? 1.5f : 1.0f;
        break;
      }
      case TRAIT_OUT_OF_SUPPLY_MODIFIER:
        score *= unit->GetSupplies() != CFixedPoint::One() ? 1.5f : 1.0f;
        break;
      default:
        score *= 1.1f;
        break;
      }
  if (unit->IsArmy() && unit->GetCompositionType() == 5)
    score *= 0.5f;
  return score;
}

// Sums the strength ratios of hostile armies' sub-units, then raises the sum by a fifth per
// coastal fort level: two full brigades and a full headquarters give 2.33, and 4.67 behind level
// 5.
float CTorAI::GetHostileLandStrength(const CProvince* province) const
{
  const CCountry* country = GetCountry();
  if (province == nullptr || country == nullptr)
    return 0.0f;
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  const CSubUnitDefinition* headquarters = database != nullptr ? database->GetNamedSubUnit(NAMED_HQ_BRIGADE) : nullptr;
  float sum = 0.0f;
  for (const CUnit* unit : province->GetUnits())
  {
    if (unit == nullptr || !unit->IsArmy() || unit->GetOwner() == m_Tag || !IsEnemyOrRebel(*country, unit->GetOwner()))
      continue;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    {
      float strength = subUnit->GetStrengthRatio().Get();
      // A headquarters brigade counts for a third; without a definition to compare with, it counts
      // in full.
      if (headquarters != nullptr && subUnit->GetDefinition().GetKey() == headquarters->GetKey())
        strength /= 3.0f;
      sum += strength;
    }
  }
  return (1.0f + static_cast<float>(province->GetCoastalFortLevel()) / 5.0f) * sum;
}

// Looks for the lowest score among the provinces of hostile areas next to the given province's own
// area; null when none qualifies.
CProvince* CTorAI::FindLandingProvince(const CProvince* province) const
{
  const CCountry* country = GetCountry();
  const COwnerArea* own = province != nullptr ? province->GetOwnerArea() : nullptr;
  if (country == nullptr || own == nullptr)
    return nullptr;
  float best = 1000000.0f;
  CProvince* result = nullptr;
  for (const COwnerArea::SNeighbour* neighbour : own->GetNeighbours())
  {
    const COwnerArea* area = neighbour->area;
    const CProvince* first = area != nullptr ? area->GetFirstProvince() : nullptr;
    // An area without provinces has no owner to fight.
    if (first == nullptr)
      continue;
    // The first province's owner stands for the whole area.
    const CCountryTag owner = first->GetOwner();
    if (owner == m_Tag || !IsEnemyOrRebel(*country, owner))
      continue;
    for (CProvince* coast : area->GetProvinces())
    {
      if (coast == nullptr || coast->GetTemplate() == nullptr || coast->GetTemplate()->GetLinkedProvinceId() < 1)
        continue;
      // Each own army sub-unit already there costs 34 of distance, which spreads landings out: a
      // coast at 100 holding 2 scores 168 and loses to an empty one at 150.
      int32_t present = 0;
      for (const CUnit* unit : coast->GetUnits())
        if (unit != nullptr && unit->IsArmy() && unit->GetOwner() == m_Tag)
          present += static_cast<int32_t>(unit->GetSubUnits().size());
      CFixedPoint distance;
      coast->GetNavalDistance(province->GetId(), distance);
      const float score = distance.Get() + 34.0f * static_cast<float>(present);
      if (score < best)
      {
        best = score;
        result = coast;
      }
    }
  }
  return result;
}

bool CTorAI::CanOperateInArea(const COwnerArea* area) const
{
  const CCountry* country = GetCountry();
  const CProvince* first = area != nullptr ? area->GetFirstProvince() : nullptr;
  // An area without provinces belongs to nobody the country could reach.
  if (country == nullptr || first == nullptr)
    return false;
  if (first->GetOwner() == m_Tag)
    return true;
  const CFaction* faction = country->GetFaction();
  // Only a faction member that is not its leader is restricted: a minor under full control stays
  // out of foreign areas, and others need transport capacity. Leaders and countries without a
  // valid faction pass.
  if (faction != nullptr && faction->IsValid() && !(faction->GetFactionLeader() == m_Tag))
  {
    if (!country->IsMajor() && m_FullControl)
      return false;
    return ai::TotalTransportCapacity(*country) >= 1;
  }
  return true;
}

bool CTorAI::IsAlliedObjectiveArea(const COwnerArea* area) const
{
  if (area == nullptr)
    return false;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return false;
  // Objectives are kept as province ids, so each is resolved to its present area; an id without a
  // province is passed over.
  for (const int32_t id : m_AlliedObjectives)
    if (const CProvince* province = state->GetProvince(id); province != nullptr && province->GetOwnerArea() == area)
      return true;
  return false;
}

// A null area or one already listed changes nothing, so repeated failures in one area leave a
// single entry.
void CTorAI::AddFailedInvasionArea(COwnerArea* area)
{
  if (area != nullptr && !m_InvasionExclusions.Contains(area))
    m_InvasionExclusions.Append(area);
}
