// The theatre agent's sea transport: how many divisions each area it serves needs and has on the way, which idle
// land units get a port to go to (their transport target), which lose it, and the plan's embark and debark
// provinces. The areas are walked in the order they were listed and the first of equal scores wins; counts per area
// are looked up by area, never walked.
#include "ai/aiunit.h"
#include "ai/aiunitkept.h"

#include "ai/ai.h"
#include "ai/aineedsmemo.h"
#include "ai/aiunitland_local.h"
#include "ai/aiunitqueries.h"
#include "commands/hqcommands.h"
#include "commands/plancommands.h"
#include "core/log.h"
#include "core/scratchlease.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/alliedarea.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "province/province.h"
#include "province/supplyvalues.h"
#include "state/logswitches.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitlist.h"
#include "unit/unitplan.h"
#include "unit/unitqueries.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using ai::AreaOf;
using ai::ProvinceById;
using ai::SameCountry;
using ai::Value;

// Start value for the searches where the lowest score wins. A candidate has to score below it to
// be picked at all.
constexpr float NO_SCORE = 1000000.0f;


// Names an area by its first province, for the log lines. A null area or one without provinces
// gives an empty name.
CString AreaName(const COwnerArea* area)
{
  const CProvince* first = area != nullptr ? area->GetFirstProvince() : nullptr;
  return first != nullptr ? first->GetName() : CString();
}

// A port needs both a linked province, which CanSailToCoast treats as its sea zone, and a naval
// base of at least 1000 in raw fixed-point units. A coastal province with a smaller base fails, so
// the port searches below skip it.
bool IsPort(const CProvince& province)
{
  return province.GetTemplate() != nullptr && province.GetTemplate()->GetLinkedProvinceId() > 0 &&
         province.GetNavalBaseLevel().GetRaw() >= 1000;
}

// The distance comes back through an out-parameter and is turned into a float, so that the port
// searches can add, average and divide it.
float NavalDistance(const CProvince& from, const CProvince& to)
{
  CFixedPoint distance;
  from.GetNavalDistance(to.GetId(), distance);
  return Value(distance);
}

// The port's sea zone reaches the sea zone of the target's coast for the country.
bool CanSailToCoast(const CCountryTag& tag, const CProvince& port, const CProvince& target)
{
  if (port.GetTemplate() == nullptr || target.GetTemplate() == nullptr)
    return false;
  // Both ends are turned into sea zones before anything is tested, and a zone that can't be found
  // on either side means no. After that both tests must pass: the one between the two zones and
  // the one for a sea connection open to the country.
  const CProvince* portSea = ProvinceById(port.GetTemplate()->GetLinkedProvinceId());
  const CProvince* targetSea = ProvinceById(target.GetTemplate()->GetLinkedProvinceId());
  return portSea != nullptr && targetSea != nullptr && CanSailBetween(*portSea, tag, *targetSea) &&
         portSea->IsSeaConnected(tag, targetSea);
}

// The country can carry units from one area to the other: the same area, or a port of the first reaches a port of
// the second by sea.
bool CanShipBetweenAreas(const CCountryTag& tag, const COwnerArea* from, const COwnerArea* to)
{
  if (from == nullptr || to == nullptr)
    return false;
  // Staying inside one area needs no port, so this has to come before the port walk. Without it a
  // unit in an area with no ports could never be assigned to the area it is already in.
  if (from == to)
    return true;
  // A result of 0 is read as no port of the first area reaching this one. One reachable port is
  // enough, so the walk ends at the first hit.
  for (const CProvince* target : to->GetPorts())
    if (from->GetNearestPort(tag, target->GetId()) != 0)
      return true;
  return false;
}

bool IsNeighbourArea(const COwnerArea* area, const COwnerArea* other)
{
  // A link with a weight of 0 or less is not a neighbour. The other walks over neighbours in this
  // code apply the same test, so a change here has to be made there too.
  for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
    if (neighbour != nullptr && neighbour->weight > 0 && neighbour->area == other)
      return true;
  return false;
}

// Tells areas that touch others from isolated ones. Unlike IsNeighbourArea it also asks for a
// valid neighbour. CanShipUnitTo and the scoring in ProcessTransportation treat areas that fail
// this differently.
bool HasNeighbourArea(const COwnerArea* area)
{
  for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
    if (neighbour != nullptr && neighbour->weight > 0 && neighbour->area != nullptr && neighbour->area->IsValid())
      return true;
  return false;
}

// 0 without sub-units; else the result of the mean of the brigades' type scores, their mean strength ratio and
// their count.
template <typename TypeScore, typename Result> float Suitability(const CUnit* unit, TypeScore score, Result result)
{
  // This return also keeps the divisions by n below from running on an empty unit.
  if (unit == nullptr || unit->GetSubUnits().empty())
    return 0.0f;
  float strength = 0.0f;
  float types = 0.0f;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
  {
    strength += Value(subUnit->GetStrengthRatio());
    types += score(subUnit->GetDefinition());
  }
  const float n = static_cast<float>(unit->GetSubUnits().size());
  return result(types / n, strength / n, n);
}

// Counts per area, read as 0 when never set; looked up only, so the pointers' order never matters. A pass counts a
// few areas: they lie in one sorted block leased from the thread, where a tree took a node from the allocator each.
class CAreaCounts
{
public:
  // Adds the area with a count of 0 if it isn't there yet. The reference points into a sorted
  // vector, so the next insertion can invalidate it: use it at once and don't hold it across
  // another access by this operator.
  int32_t& operator[](const COwnerArea* area)
  {
    std::vector<std::pair<const COwnerArea*, int32_t>>& entries = m_Counts->entries;
    auto at = Find(entries, area);
    if (at == entries.end() || at->first != area)
      at = entries.insert(at, {area, 0});
    return at->second;
  }
  // Reads without adding an entry. An area that was never listed therefore has a need of 0, and
  // several tests in ProcessTransportation rely on that to recognise areas that need nothing.
  int32_t Get(const COwnerArea* area) const
  {
    std::vector<std::pair<const COwnerArea*, int32_t>>& entries = m_Counts->entries;
    const auto at = Find(entries, area);
    return at != entries.end() && at->first == area ? at->second : 0;
  }

private:
  using Entries = std::vector<std::pair<const COwnerArea*, int32_t>>;
  static Entries::iterator Find(Entries& entries, const COwnerArea* area)
  {
    // std::less gives a total order for pointers to unrelated objects, which the plain operator
    // doesn't promise. Both reading and inserting go through this search, so the block stays
    // sorted.
    return std::lower_bound(entries.begin(), entries.end(), area,
                            [](const std::pair<const COwnerArea*, int32_t>& entry, const COwnerArea* sought)
                            { return std::less<const COwnerArea*>()(entry.first, sought); });
  }
  struct SEntries
  {
    // Clearing a vector keeps its capacity, which is what makes leasing the block worthwhile.
    void Reset() { entries.clear(); }
    Entries entries;
  };
  TScratchLease<SEntries> m_Counts;
};

// The agent's armies, and for a player's country its own divisions that no agent leads: all on their way somewhere.
template <typename Visit>
void ForEachUnitOnItsWay(const TAgentUnitList<CArmy*>& armies, const CCountry& country, bool pureAI, Visit&& visit)
{
  for (const CArmy* army : armies)
    visit(army);
  // The player's leaderless divisions are counted so that areas they are already going to don't
  // look short of troops. They are only counted: the transport pass gives targets to armies of the
  // agent's own lists.
  if (!pureAI)
    for (const CUnit* unit : country.GetUnits())
      if (unit->GetUnitKind() == CUnit::KIND_DIVISION && ai::TopAgent(*unit) == nullptr)
        visit(unit);
}

using SAreaPlace = std::pair<const COwnerArea*, size_t>;

// The units heading for each area of the list (counts in the list's order, as CountUnitsHeadingToAreas gives
// them); heading(unit) is the unit's heading with its transport target.
template <typename Heading>
void CountHeadingInto(const std::vector<const COwnerArea*>& areas, bool allKinds, const CCountry& country,
                      const TAgentUnitList<CArmy*>& armies, bool pureAI, Heading&& heading,
                      std::vector<SAreaPlace>& places, std::vector<int32_t>& counts)
{
  // One slot for each entry of the list, in the same order. A null entry keeps its slot and stays
  // at 0, so the caller can match counts to areas by index.
  counts.assign(areas.size(), 0);
  const CCountryTag& own = country.GetCountryTag();
  // The areas' places in the list, by area: a unit heading for an area of no ally counts for that area alone.
  places.clear();
  places.reserve(areas.size());
  for (size_t at = 0; at < areas.size(); ++at)
    if (areas[at] != nullptr)
      places.emplace_back(areas[at], at);
  const auto byArea = [](const SAreaPlace& first, const SAreaPlace& second)
  { return std::less<const COwnerArea*>()(first.first, second.first); };
  // equal_range below needs the places sorted with the very same comparison. Only the area pointer
  // is compared, never the index.
  std::sort(places.begin(), places.end(), byArea);
  const auto consider = [&](const CUnit* unit)
  {
    // Without allKinds only divisions count; headquarters of any level are left out.
    if (!allKinds && unit->GetUnitKind() != CUnit::KIND_DIVISION)
      return;
    const COwnerArea* area = AreaOf(heading(unit));
    if (area == nullptr)
      return;
    // Heading for an ally's area, the unit counts for every area of the ally's group too.
    const CAlliedArea* group = area->GetAlliedArea();
    // Stays false for the country's own areas and for those of countries that are neither allies
    // nor cobelligerents, even if such an area belongs to a group.
    bool allied = false;
    if (group != nullptr)
    {
      const CCountryTag owner = area->GetOwnerTag();
      allied = !SameCountry(owner, own) && country.IsAlliedOrCobelligerent(owner);
    }
    if (!allied)
    {
      // A range and not a single place, because the list may hold an area twice and both slots are
      // to be counted. The 0 in the search key has no effect, as the comparison ignores it.
      const auto [first, last] = std::equal_range(places.begin(), places.end(), SAreaPlace(area, 0), byArea);
      for (auto at = first; at != last; ++at)
        ++counts[at->second];
      return;
    }
    // A slot goes up once even if it is both the heading and in the group. Example: a unit heads
    // for an ally's area B whose group holds A, B and C, and the list is A, C, D. A and C each
    // gain one and D gains nothing.
    for (size_t at = 0; at < areas.size(); ++at)
    {
      const COwnerArea* listed = areas[at];
      if (listed != nullptr && (area == listed || COwnerArea::IsInList(group->GetAreas(), listed)))
        ++counts[at];
    }
  };
  ForEachUnitOnItsWay(armies, country, pureAI, consider);
}

// The transport pass's lists, kept from one pass to the next: most hours of hundreds of agents run it, and each
// list took a block of its own each time.
struct SAreaDeficit
{
  const COwnerArea* area;
  // Need minus have: above 0 the area lacks divisions, below 0 it has more than it needs.
  int32_t deficit;
};
struct STransportScratch
{
  // Several of these lists are appended to in the pass without being cleared there first. A list
  // added to the struct has to be emptied here as well, or old entries and stale pointers would
  // leak into a later pass.
  void Reset()
  {
    areas.clear();
    places.clear();
    heading.clear();
    targeted.clear();
    own.clear();
    foreign.clear();
    priority.clear();
    hqCounts.clear();
    rejected.clear();
    weights.clear();
    starts.clear();
  }
  std::vector<const COwnerArea*> areas;
  std::vector<SAreaPlace> places;
  // Runs parallel to areas: the count at an index belongs to the area at that index.
  std::vector<int32_t> heading;
  std::vector<CArmy*> targeted;
  std::vector<SAreaDeficit> own;
  std::vector<SAreaDeficit> foreign;
  std::vector<SAreaDeficit> priority;
  std::vector<std::pair<const COwnerArea*, int32_t>> hqCounts;
  // Debark province ids for which no embark port was found during this pass. They may be tried
  // again in the next one.
  std::vector<int32_t> rejected;
  std::vector<std::pair<int32_t, int32_t>> weights;
  std::vector<std::pair<const COwnerArea*, int32_t>> starts;
};

// The provinces a port search measures from, kept from one search to the next.
struct SProvinceScratch
{
  void Reset() { provinces.clear(); }
  std::vector<const CProvince*> provinces;
};
} // namespace

// Answers where a unit counts as being, in this order: its transport target if useTarget is set
// and it is an army, then the destination the AI has given it, then where it stands. A target id
// that matches no province falls through to the next choice. Callers pass false when they ask
// where a sea journey would start, since the target would then give its end.
CProvince* CAIUnit::GetUnitHeading(const CUnit* unit, bool useTarget) const
{
  if (unit == nullptr)
    return nullptr;
  if (useTarget && unit->IsArmy())
    if (const CArmy* army = unit->AsArmy(); army != nullptr && GetTransportTarget(*army) > 0)
      if (CProvince* target = ProvinceById(GetTransportTarget(*army)))
        return target;
  CProvince* destination = m_AI != nullptr ? m_AI->GetUnitDestination(unit) : nullptr;
  return destination != nullptr ? destination : unit->GetLocation();
}

// The same counting rule as CountHeadingInto, for a single area and with the strength as an extra.
// The two have to be kept in step, or an area would get different counts depending on which one is
// asked.
int32_t CAIUnit::CountUnitsHeadingToArea(const COwnerArea* area, int32_t* total, bool allKinds) const
{
  const CCountry* country = GetCountry();
  if (area == nullptr || country == nullptr)
    return 0;
  const CCountryTag& own = country->GetCountryTag();
  int32_t count = 0;
  auto consider = [&](const CUnit* unit)
  {
    if (!allKinds && unit->GetUnitKind() != CUnit::KIND_DIVISION)
      return;
    const COwnerArea* heading = AreaOf(GetUnitHeading(unit, true));
    if (heading == nullptr)
      return;
    bool counted = heading == area;
    if (!counted)
    {
      const CAlliedArea* group = heading->GetAlliedArea();
      const CCountryTag owner = heading->GetOwnerTag();
      counted = group != nullptr && !SameCountry(owner, own) && country->IsAlliedOrCobelligerent(owner) &&
                COwnerArea::IsInList(group->GetAreas(), area);
    }
    if (counted)
    {
      ++count;
      // Added to what the caller already has in total, so the caller must set it to a start value.
      // With a null area or no country it is left untouched. Each strength is made a whole number
      // before it is added.
      if (total != nullptr)
        *total += static_cast<int32_t>(ai::CombatStrengthOf(*unit));
    }
  };
  ForEachUnitOnItsWay(m_Armies, *country, IsPureAI(), consider);
  return count;
}

std::vector<int32_t> CAIUnit::CountUnitsHeadingToAreas(const std::vector<const COwnerArea*>& areas, bool allKinds) const
{
  // Sized before the country is checked, so the caller gets one count per area in any case, all 0
  // without a country.
  std::vector<int32_t> counts(areas.size(), 0);
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return counts;
  std::vector<SAreaPlace> places;
  CountHeadingInto(areas, allKinds, *country, m_Armies, IsPureAI(),
                   [this](const CUnit* unit) { return GetUnitHeading(unit, true); }, places, counts);
  return counts;
}

bool CAIUnit::CanShipUnitTo(const CUnit* unit, const COwnerArea* area) const
{
  const CCountry* country = GetCountry();
  if (unit == nullptr || area == nullptr || country == nullptr || !area->IsValid())
    return false;
  // The transport target is ignored on purpose: the question is from where the unit would sail,
  // and the target would put it at the far end already.
  const CProvince* heading = GetUnitHeading(unit, false);
  const COwnerArea* from = AreaOf(heading);
  // It can go overland.
  const COwnerArea* standing = AreaOf(unit->GetLocation());
  // The test uses where the unit stands now, not where it is heading. Two areas in the same allied
  // group count as joined by land, so no ship is needed.
  if (standing != nullptr && standing->GetAlliedArea() != nullptr &&
      standing->GetAlliedArea() == area->GetAlliedArea())
    return false;
  if (from != nullptr && (from->IsLandlocked() || from->GetPorts().IsEmpty()) &&
      !unit->CanMoveTo(area->GetFirstProvince(), true, true))
    return false;
  // The unit must be free to go: not heading for a province held by an enemy, not in a fight, not
  // in retreat and allowed to leave. ProcessTransportation asks again for armies that already have
  // a target, so one that gets into a battle loses it.
  if (heading == nullptr || country->IsEnemy(heading->GetController()) || HasEngagedEnemy(*unit, false) ||
      unit->IsRetreating() || !CanLeaveProvince(unit, nullptr, true, true))
    return false;
  const int32_t composition = unit->GetCompositionType();
  // Some compositions are kept from some areas. Types 0 and 5 never go to an enemy's area. Types 3
  // and 4 may go there, but elsewhere they need an area that has neighbours or is the capital's,
  // and must not be taken from an area next to an enemy. Example: type 3 is refused for a friendly
  // area without neighbours, unless the capital lies in it.
  if (country->IsEnemy(area->GetOwnerTag()))
  {
    if (composition == 0 || composition == 5)
      return false;
  }
  else if ((composition == 3 || composition == 4) &&
           ((!HasNeighbourArea(area) && area != country->GetCapitalArea()) || HasEnemyNeighbour(from)))
    return false;
  return CanShipBetweenAreas(country->GetCountryTag(), from, area);
}

CProvince* CAIUnit::FindBestNavalBase(const COwnerArea* area, const CProvince* reference) const
{
  if (area == nullptr)
    return nullptr;
  CProvince* best = nullptr;
  float bestScore = NO_SCORE;
  for (CProvince* province : area->GetProvinces())
  {
    if (!IsPort(*province))
      continue;
    const float level = Value(province->GetNavalBaseLevel());
    // The lowest score wins. Without a reference the largest base does, as its level is negated.
    // With one, a good base makes up for distance: level 10 at distance 90 scores 100 / 2 = 50 and
    // beats level 1 at distance 50, which scores 60 / 1.1 = 54.5. The added 10 lets the level
    // still matter at distance 0, where all bases would otherwise score 0.
    const float score =
        reference != nullptr ? (NavalDistance(*province, *reference) + 10.0f) / (level / 10.0f + 1.0f) : -level;
    if (score < bestScore)
    {
      best = province;
      bestScore = score;
    }
  }
  return best;
}

// Picks the port with the lowest mean naval distance to where the plan wants to act: its
// objectives, else its area of operations, else the place of the unit itself.
CProvince* CAIUnit::FindPlanPort(const COwnerArea* area) const
{
  const CUnit* unit = GetUnit();
  if (area == nullptr || unit == nullptr)
    return nullptr;
  const CUnitPlan& plan = unit->GetPlan();
  const TScratchLease<SProvinceScratch> scratch;
  std::vector<const CProvince*>& towards = scratch->provinces;
  for (const CObjective& objective : plan.GetObjectives())
    if (const CProvince* province = ProvinceById(objective.GetProvince()))
      towards.push_back(province);
  // The test is on the plan's objectives, not on the list built from them. If there are objectives
  // but none gives a province, the list stays empty and the operations area is not used instead.
  if (plan.GetObjectives().empty())
  {
    if (plan.GetOpsArea().IsEmpty())
      towards.push_back(unit->GetLocation());
    else
      for (const CProvince* province : plan.GetOpsArea())
        towards.push_back(province);
  }
  CProvince* best = nullptr;
  float bestScore = NO_SCORE;
  for (CProvince* port : area->GetProvinces())
  {
    if (!IsPort(*port))
      continue;
    float sum = 0.0f;
    int32_t counted = 0;
    for (const CProvince* province : towards)
      if (province != nullptr)
      {
        sum += NavalDistance(*port, *province);
        ++counted;
      }
    // With nothing to measure from, all ports score 0 and the first one listed is taken, so an
    // area that has a port still gets an answer.
    const float score = counted > 0 ? sum / static_cast<float>(counted) : 0.0f;
    if (score < bestScore)
    {
      best = port;
      bestScore = score;
    }
  }
  return best;
}

// Finds the port of the area that is nearest on average to the armies waiting there for this
// debark province, among those from which its coast can be reached. Returns null if no such army
// stands in the area or no port qualifies.
CProvince* CAIUnit::FindEmbarkPort(const COwnerArea* area, const CProvince* debark,
                                   const CList<CArmy*>& waiting) const
{
  if (area == nullptr || debark == nullptr || waiting.IsEmpty())
    return nullptr;
  const TScratchLease<SProvinceScratch> scratch;
  std::vector<const CProvince*>& starts = scratch->provinces;
  // Counts armies that stand in the area now. One that is still on its way to it adds no start, so
  // an area that ProcessTransportation proposes can come back without a port.
  for (const CArmy* army : waiting)
    if (GetTransportTarget(*army) == debark->GetId() && AreaOf(army->GetLocation()) == area)
      starts.push_back(army->GetLocation());
  if (starts.empty())
    return nullptr;
  CProvince* best = nullptr;
  float bestMean = NO_SCORE;
  for (CProvince* port : area->GetProvinces())
  {
    if (!IsPort(*port))
      continue;
    float sum = 0.0f;
    for (const CProvince* start : starts)
      sum += NavalDistance(*port, *start);
    const float mean = sum / static_cast<float>(starts.size());
    // The sea test runs only for a port that would beat the best so far. It has to be part of the
    // same condition: a near port that can't reach the coast must not replace a farther one that
    // can.
    if (mean < bestMean && CanSailToCoast(GetCountryTag(), *port, *debark))
    {
      best = port;
      bestMean = mean;
    }
  }
  return best;
}

// Picks where to come ashore, lowest score first: near the target if one is given, else near the
// plan's objectives in this area, with a penalty for defenders. Returns null if no province
// qualifies, and ProcessTransportation then skips the area for this pass.
CProvince* CAIUnit::FindLandingProvince(const COwnerArea* area, const CProvince* target) const
{
  const CUnit* unit = GetUnit();
  if (area == nullptr)
    return nullptr;
  const TScratchLease<SProvinceScratch> scratch;
  std::vector<const CProvince*>& objectives = scratch->provinces;
  if (unit != nullptr)
    for (const CObjective& objective : unit->GetPlan().GetObjectives())
      if (const CProvince* province = ProvinceById(objective.GetProvince()); AreaOf(province) == area)
        objectives.push_back(province);
  CProvince* best = nullptr;
  float bestScore = NO_SCORE;
  for (CProvince* province : area->GetProvinces())
  {
    if (province->GetTemplate() == nullptr)
      continue;
    const float level = Value(province->GetNavalBaseLevel());
    int32_t friendly = 0;
    float s = 0.0f;
    // Joined to its own side's land only across the sea.
    bool onlyBySea = true;
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    {
      if (adjacency.kind == ADJACENCY_IMPASSABLE)
        continue;
      const CProvince* neighbour = ProvinceById(adjacency.neighbour);
      // Neighbours count as friendly when they share the controller of the candidate province,
      // whoever that is; the landing country plays no part here.
      if (neighbour == nullptr || !SameCountry(neighbour->GetController(), province->GetController()))
        continue;
      ++friendly;
      s += level;
      // Starts as true and turns false at the first friendly neighbour reached in another way than
      // across the sea. With no friendly neighbour at all it stays true, which is why the penalty
      // below also asks for one.
      onlyBySea = onlyBySea && adjacency.kind == ADJACENCY_SEA;
    }
    if (!IsPort(*province) && s < 1.0f)
      continue;
    // More than five enemy sub-units rule a province out completely; up to five only make it
    // dearer in the score below.
    const int32_t enemies = CountEnemyLandSubUnits(province->GetUnits(), GetCountryTag());
    if (enemies > 5)
      continue;
    float d = 0.0f;
    // A target's distance is divided by the quality of the base: distance 100 with a level 10 base
    // counts as 50.
    if (target != nullptr)
      d = NavalDistance(*province, *target) / (level / 10.0f + 1.0f);
    else
    {
      float m = 0.0f;
      bool isObjective = false;
      for (const CProvince* objective : objectives)
      {
        m += static_cast<float>(province->GetDistanceTo(objective));
        isObjective = isObjective || objective == province;
      }
      if (!objectives.empty())
        m /= static_cast<float>(objectives.size());
      // An objective keeps a tenth of its mean distance, so landing right on it is strongly
      // preferred: a mean of 30 counts as 3.
      if (isObjective)
        m /= 10.0f;
      d = m - level - 0.5f * s - 10.0f * static_cast<float>(friendly);
    }
    // Large enough to put such a province behind ordinary candidates, yet it can still be chosen
    // if nothing better is left.
    if (onlyBySea && friendly > 0)
      d += 1000.0f;
    // Each enemy sub-unit weighs as much as 34 of distance. Two defenders add 68, so an empty
    // province wins as long as its own distance part is less than 68 worse.
    const float score = 34.0f * static_cast<float>(enemies) + d;
    if (score < bestScore)
    {
      best = province;
      bestScore = score;
    }
  }
  return best;
}

// True when the army's transport target is the plan's current debark province and the army is on
// its way there or to the embark area. An army waiting for another debark province is not
// committed. The plan is that of the unit's top agent, which need not be this one, and without a
// theatre agent the answer is false.
bool CAIUnit::IsCommittedToTransport(const CUnit* unit) const
{
  const CArmy* army = unit != nullptr ? unit->AsArmy() : nullptr;
  if (army == nullptr)
    return false;
  const CAIAgent* top = ai::TopAgent(*unit);
  const CAIUnit* agent = top != nullptr && top->HasTheatre() ? static_cast<const CAIUnit*>(top) : nullptr;
  // Asked through the agent so that a target set earlier, whose command has not run yet, already
  // counts.
  const int32_t target = agent != nullptr ? agent->GetTransportTarget(*army) : army->GetTargetProvince();
  // Most armies have no target: the agent's unit is looked up only for those that have one.
  if (target <= 0)
    return false;
  const CUnit* commanded = agent != nullptr ? agent->GetUnit() : nullptr;
  if (commanded == nullptr)
    return false;
  const CUnitPlan& plan = commanded->GetPlan();
  if (plan.GetDebark() != target)
    return false;
  const COwnerArea* debarkArea = AreaOf(ProvinceById(plan.GetDebark()));
  const CProvince* destination = agent->m_AI != nullptr ? agent->m_AI->GetUnitDestination(unit) : nullptr;
  const COwnerArea* heading = AreaOf(destination != nullptr ? destination : unit->GetLocation());
  // Covers the leg to the far side: still outside the debark area but with a destination in it.
  // The return below covers armies in or heading for the embark area.
  if (AreaOf(unit->GetLocation()) != debarkArea && heading == debarkArea)
    return true;
  return plan.GetEmbark() > 0 && heading != nullptr && heading == AreaOf(ProvinceById(plan.GetEmbark()));
}

float CAIUnit::GetInvasionSuitability(const CUnit* unit) const
{
  return Suitability(
      unit,
      [](const CSubUnitDefinition& type)
      {
        const CString& key = type.GetKey();
        if (key == "marine_brigade")
          return 100.0f;
        if (key == "infantry_brigade")
          return 50.0f;
        if (key == "police_brigade" || key == "militia_brigade" || key == "hq_brigade")
          return 1.0f;
        // Other types do better the lighter they are to carry and the better they attack from the
        // sea: weight 12 with an amphibious attack of -0.5 gives 10 * 0.5 = 5. A type heavier than
        // 22 can turn the value negative.
        return (22.0f - Value(type.GetTransportWeight())) * (Value(type.GetAmphibious().GetAttack()) + 1.0f);
      },
      [](float types, float strength, float n) { return std::min(types * strength * (0.25f * n), 100.0f); });
}

float CAIUnit::GetGarrisonSuitability(const CUnit* unit) const
{
  return Suitability(
      unit,
      [](const CSubUnitDefinition& type)
      {
        const CString& key = type.GetKey();
        if (key == "police_brigade")
          return 100.0f;
        if (key == "militia_brigade")
          return 90.0f;
        if (key == "marine_brigade")
          return 75.0f;
        if (key == "infantry_brigade")
          return 20.0f;
        if (key == "bergsjaeger_brigade")
          return 10.0f;
        return 1.0f;
      },
      [](float types, float strength, float n)
      { return std::clamp(((40.0f - 20.0f * n) + types) * (2.0f - strength), 1.0f, 100.0f); });
}

// A target of 0 takes the army off sea transport. The staging province is sent along each time, so
// a caller that wants to keep it has to pass the army's current one.
void CAIUnit::SetTransportTarget(CArmy& army, int32_t target, int32_t staging)
{
  // Later steps of the same pass read the new target before the command runs; the army's own changes only by it.
  m_PendingTargets[army.GetId().GetNumber()] = target;
  Post(std::make_unique<CSetAIParamCommand>(&army, target, staging));
}

int32_t CAIUnit::GetTransportTarget(const CUnit& unit) const
{
  const CArmy* army = unit.AsArmy();
  if (army == nullptr)
    return 0;
  // A pending entry wins even when it is 0. Otherwise an army whose target was just cleared would
  // still seem to have its old one, and later steps would count it in the wrong place.
  const auto pending = m_PendingTargets.find(army->GetId().GetNumber());
  return pending != m_PendingTargets.end() ? pending->second : army->GetTargetProvince();
}

// The order of the steps matters. Needs and counts per area come first, then surplus targets are
// withdrawn, the armies are sorted into outside and waiting, new targets are given by priority,
// headquarters follow, and last the embark and debark provinces are chosen from what is waiting.
// Whenever a division's target changes, have is adjusted, so later steps see divisions where they
// are going to be. Returns true if a new pair of provinces was posted or ProcessEmbarkation
// reports true.
bool CAIUnit::ProcessTransportation(bool forced)
{
  Step("CAIUnit::ProcessTransportation");
  CUnit* unit = GetUnit();
  CCountry* country = GetCountry();
  if (unit == nullptr || country == nullptr || m_AI == nullptr)
    return false;
  const bool pureAI = IsPureAI();
  // A pure AI agent runs the pass only after its orders have changed or when forced; for a
  // player's country it runs on each call.
  if (!m_UnitOrdersChanged && !forced && pureAI)
    return false;
  // Cleared before the capacity test, so a pass that stops there for lack of transports still uses
  // up the change.
  m_UnitOrdersChanged = false;
  CTheatre* theatre = GetTheatre();
  if (ai::TotalTransportCapacity(*country) < 1)
    return false;
  const bool logging = IsLogCategoryEnabled(LOG_AI);
  const CCountryTag& own = country->GetCountryTag();
  const auto ownedByUs = [&own](const COwnerArea* area) { return SameCountry(area->GetOwnerTag(), own); };

  const TScratchLease<STransportScratch> scratch;
  STransportScratch& lists = *scratch;
  CList<const COwnerArea*> listed;
  // need holds the divisions an area should have and have those in it or on their way. have also
  // gets entries for areas outside the list as armies are sent back or taken from them.
  CAreaCounts need;
  CAreaCounts have;
  CAreaCounts objectives;
  const int32_t armyCount = m_Armies.GetSize();
  const CUnitPlan& plan = unit->GetPlan();
  // Without a theatre the areas come from the plan's objectives, and each one asks for as many
  // divisions as the agent has armies.
  if (theatre == nullptr)
  {
    for (const CObjective& objective : plan.GetObjectives())
    {
      COwnerArea* area = AreaOf(ProvinceById(objective.GetProvince()));
      if (area == nullptr)
        continue;
      if (ownedByUs(area))
      {
        if (!listed.Contains(area))
        {
          listed.Append(area);
          need[area] += armyCount;
        }
        continue;
      }
      // A foreign objective is approached from the country's own areas next to it, so those are
      // listed in its place. The foreign area itself is listed only if this objective added none
      // of them.
      bool neighbourListed = false;
      for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
        if (neighbour != nullptr && neighbour->weight > 0 && neighbour->area != nullptr &&
            neighbour->area->IsValid() && ownedByUs(neighbour->area) && !listed.Contains(neighbour->area))
        {
          listed.Append(neighbour->area);
          need[neighbour->area] += armyCount;
          neighbourListed = true;
        }
      if (!neighbourListed && !listed.Contains(area))
      {
        listed.Append(area);
        need[area] += armyCount;
      }
    }
  }
  else
  {
    const CNeedsScope scope(*this);
    for (COwnerArea* area : theatre->GetAreas())
    {
      if (area == nullptr || !area->IsValid())
        continue;
      listed.Append(area);
      // In wartime an area with no enemy next to it counts as rear, which CalcNeededAreaDivs takes
      // into account.
      const bool rear = country->IsAtWar() && !HasEnemyNeighbour(area);
      int32_t strength = 0;
      CList<const COwnerArea*> visited;
      need[area] = CalcNeededAreaDivs(area, &strength, visited, rear);
      // The capital's area in the rear gets by with half, rounded down: 5 becomes 2.
      if (rear && area == country->GetCapitalArea())
        need[area] /= 2;
      if (logging)
        KLOG(LOG_AI) << "ProcessTransportation need " << own.GetTag() << " " << area->GetOwnerTag().GetTag() << " "
                     << AreaName(area) << " " << need[area] << std::endl;
    }
    if (pureAI)
    {
      // A pure AI also reinforces areas it has been told to protect, if an ally or cobelligerent
      // owns them and an enemy is next to them. The check against the list keeps an area from
      // being handled twice below.
      for (COwnerArea* area : m_ProtectAreas)
        if (area != nullptr && area->IsValid() && country->IsAlliedOrCobelligerent(area->GetOwnerTag()) &&
            HasEnemyNeighbour(area) && !listed.Contains(area))
        {
          listed.Append(area);
          int32_t strength = 0;
          CList<const COwnerArea*> visited;
          need[area] = CalcNeededAreaDivs(area, &strength, visited, false);
          if (logging)
            KLOG(LOG_AI) << "ProcessTransportation protect " << own.GetTag() << " " << area->GetOwnerTag().GetTag()
                         << " " << AreaName(area) << " " << need[area] << std::endl;
        }
    }
    else
      for (const CObjective& objective : plan.GetObjectives())
        if (const CProvince* province = ProvinceById(objective.GetProvince());
            province != nullptr && province->GetTheatreId() == theatre->GetId())
          if (const COwnerArea* area = AreaOf(province))
            ++objectives[area];
  }
  {
    std::vector<const COwnerArea*>& areas = lists.areas;
    for (const COwnerArea* area : listed)
      areas.push_back(area);
    std::vector<int32_t>& heading = lists.heading;
    // Counted with the transport targets, so divisions still waiting for a ship already count for
    // the area they are meant for.
    CountHeadingInto(areas, false, *country, m_Armies, pureAI,
                     [this](const CUnit* unit) { return GetUnitHeading(unit, true); }, lists.places, heading);
    for (size_t at = 0; at < areas.size(); ++at)
      have[areas[at]] += heading[at];
  }
  const COwnerArea* largest = theatre != nullptr ? theatre->GetLargestArea() : nullptr;
  if (!pureAI && theatre != nullptr && largest != nullptr)
  {
    // In a player's theatre the largest area gives up divisions when more objectives lie elsewhere
    // than in it. Its need falls until its surplus reaches that difference, but not below 1.
    // Example: have 6, need 8, three objectives elsewhere and one here make a difference of 2, so
    // need drops to 4.
    int32_t elsewhere = 0;
    for (const COwnerArea* area : listed)
      if (area != largest)
        elsewhere += objectives.Get(area);
    const int32_t d = elsewhere - objectives.Get(largest);
    while (have.Get(largest) - need.Get(largest) < d && need.Get(largest) >= 2)
      --need[largest];
  }

  CProvince* debark = plan.GetDebark() > 0 ? ProvinceById(plan.GetDebark()) : nullptr;
  CProvince* embark = plan.GetEmbark() > 0 ? ProvinceById(plan.GetEmbark()) : nullptr;

  // Targets in areas no longer considered. The armies that keep one, in list order, are all the areas below can send
  // back: they only clear targets, and each walked every army of the list for every area.
  std::vector<CArmy*>& targeted = lists.targeted;
  for (CArmy* army : m_Armies)
  {
    if (GetTransportTarget(*army) <= 0)
      continue;
    const COwnerArea* area = AreaOf(ProvinceById(GetTransportTarget(*army)));
    if (area == nullptr || listed.Contains(area))
    {
      targeted.push_back(army);
      continue;
    }
    // No count is taken off the old target's area, because areas outside the list were never
    // counted. Only the place the division now falls back to gains one.
    SetTransportTarget(*army, 0, army->GetStagingProvince());
    if (const COwnerArea* heading = AreaOf(GetUnitHeading(army, false));
        heading != nullptr && army->GetUnitKind() == CUnit::KIND_DIVISION)
      ++have[heading];
  }

  // Areas with more on the way than they need send the best placed back.
  for (const COwnerArea* area : listed)
  {
    if (logging)
      KLOG(LOG_AI) << "ProcessTransportation unit 0 " << AreaName(area) << " " << need.Get(area) << " "
                   << have.Get(area) << std::endl;
    // Each round withdraws one army, until the surplus is gone or no candidate is left. The counts
    // are updated inside the loop, and the next round depends on them.
    while (have.Get(area) > need.Get(area))
    {
      if (logging)
        KLOG(LOG_AI) << " ProcessTransportation unit ok " << std::endl;
      CArmy* best = nullptr;
      const COwnerArea* bestArea = nullptr;
      float bestScore = -10.0f;
      for (CArmy* army : targeted)
      {
        if (GetTransportTarget(*army) <= 0 || army->GetUnitKind() <= CUnit::KIND_ARMY || army->IsTransported())
          continue;
        const CProvince* target = ProvinceById(GetTransportTarget(*army));
        if (AreaOf(target) != area)
          continue;
        const CProvince* destination = m_AI->GetUnitDestination(army);
        const COwnerArea* at = AreaOf(destination != nullptr ? destination : army->GetLocation());
        const bool mustLeave = ai::MustLeaveProvince(*army);
        // An army in such a place would be classed as outside further down and sent off again, so
        // it keeps its target. Only armies in an area that itself needs divisions are sent back.
        const bool back = at != nullptr && !listed.Contains(at) && (ownedByUs(at) || mustLeave);
        if (logging)
          KLOG(LOG_AI) << "ProcessTransportation unit back " << army->GetName() << " " << mustLeave << " " << back
                       << std::endl;
        if (back || at == nullptr || need.Get(at) <= 0)
          continue;
        // The highest score goes back first. With an embark port set, armies in other areas score
        // 10000 and go before those in the port's area, where the farthest from the port is taken.
        // Without one, the farthest from its target is.
        float score = 10000.0f;
        if (embark != nullptr && at == AreaOf(embark))
          score = static_cast<float>(embark->GetDistanceTo(army->GetLocation()));
        else if (embark == nullptr)
          score = static_cast<float>(target->GetDistanceTo(army->GetLocation()));
        if (score > bestScore)
        {
          best = army;
          bestArea = at;
          bestScore = score;
        }
      }
      if (best == nullptr)
        break;
      SetTransportTarget(*best, 0, best->GetStagingProvince());
      --have[area];
      if (bestArea != nullptr)
        ++have[bestArea];
    }
  }

  CList<CArmy*> outside;
  CList<CArmy*> waiting;
  int32_t waitingWeight = 0;
  int32_t onWay = 0;
  const COwnerArea* embarkArea = AreaOf(embark);
  for (CArmy* army : m_Armies)
  {
    const COwnerArea* heading = AreaOf(GetUnitHeading(army, false));
    // Outside armies are in an area the agent doesn't serve and that is either the country's own
    // or one they have to leave. They need a place to go whether or not another area lacks
    // divisions.
    const bool isOutside =
        heading != nullptr && !listed.Contains(heading) && (ownedByUs(heading) || ai::MustLeaveProvince(*army));
    if (GetTransportTarget(*army) <= 0)
    {
      if (isOutside)
        outside.Append(army);
      continue;
    }
    const CProvince* target = ProvinceById(GetTransportTarget(*army));
    const COwnerArea* targetArea = AreaOf(target);
    // Existing targets are tested again in each pass, since a battle, a lost port or a new owner
    // can make the journey impossible. A target without an area fails as well and is cleared.
    if (!CanShipUnitTo(army, targetArea))
    {
      SetTransportTarget(*army, 0, army->GetStagingProvince());
      --have[targetArea];
      ++have[heading];
      continue;
    }
    waiting.Append(army);
    waitingWeight += army->GetTransportWeight();
    // Armies that still use the plan's current pair of provinces. If none is left, the pair is
    // dropped below.
    if (target == debark && embark != nullptr && heading == embarkArea)
      ++onWay;
  }

  // Foreign areas first, fewest lacking first; then the country's own, most lacking first.
  std::vector<SAreaDeficit>& ownList = lists.own;
  std::vector<SAreaDeficit>& foreignList = lists.foreign;
  for (const COwnerArea* area : listed)
  {
    const SAreaDeficit record{area, need.Get(area) - have.Get(area)};
    std::vector<SAreaDeficit>& into = ownedByUs(area) ? ownList : foreignList;
    if (!ownedByUs(area) && logging)
      KLOG(LOG_AI) << "ProcessTransportation invasion " << area->GetOwnerTag().GetTag() << " " << AreaName(area)
                   << std::endl;
    // Among own areas that share the highest shortage so far, the one with more provinces moves to
    // the front.
    if (ownedByUs(area) && !ownList.empty() && record.deficit == ownList.front().deficit &&
        area->GetProvinceCount() > ownList.front().area->GetProvinceCount())
    {
      if (logging)
        KLOG(LOG_AI) << "ProcessTransportation invasion " << area->GetOwnerTag().GetTag() << " " << AreaName(area)
                     << std::endl;
      ownList.insert(ownList.begin(), record);
      continue;
    }
    // Goes in before the first smaller shortage, so both lists run from most to least and equal
    // ones keep the listed order.
    const auto at = std::find_if(into.begin(), into.end(),
                                 [&record](const SAreaDeficit& other) { return other.deficit < record.deficit; });
    into.insert(at, record);
  }
  std::vector<SAreaDeficit>& priority = lists.priority;
  // Walking the foreign list backwards turns it to fewest lacking first. Foreign shortages of 5
  // and 2 with own ones of 4 and 1 give the order 2, 5, 4, 1.
  priority.assign(foreignList.rbegin(), foreignList.rend());
  priority.insert(priority.end(), ownList.begin(), ownList.end());

  for (size_t index = 0; index < priority.size(); ++index)
  {
    const COwnerArea* area = priority[index].area;
    int32_t deficit = priority[index].deficit;
    const int32_t next = index + 1 < priority.size() ? priority[index + 1].deficit : 0;
    const bool enemy = country->IsEnemy(area->GetOwnerTag());
    const bool front = HasEnemyNeighbour(area);
    // Lets outside armies go to an area even if it lacks less than their number: one next to an
    // enemy, the theatre's largest, or the first in the list when there is no theatre. Never to an
    // enemy's area.
    int32_t extra = 0;
    if (!enemy && !outside.IsEmpty() && deficit < outside.GetSize() &&
        (front || (theatre != nullptr && area == largest) || (theatre == nullptr && index == 0)))
      extra = outside.GetSize();
    int32_t n = std::max(deficit, extra);
    if (n < 1)
      continue;
    CProvince* port = enemy ? FindLandingProvince(area, nullptr) : FindPlanPort(area);
    if (port == nullptr)
      continue;
    // An area is served while it still lacks at least as much as the next one did, so that one
    // area doesn't take all the armies. With 5 here and 3 next, three armies are sent and the loop
    // stops at 2. An enemy's area is filled up completely, as a partial landing would be stopped
    // too early by this rule.
    while (n >= next || (enemy && n > 0))
    {
      CArmy* best = nullptr;
      const COwnerArea* bestFrom = nullptr;
      float bestScore = 0.0f;
      for (CArmy* army : m_Armies)
      {
        // An army chosen in an earlier round drops out here, because its new target is read from
        // the pending ones.
        if (GetTransportTarget(*army) > 0)
          continue;
        const CProvince* heading = GetUnitHeading(army, false);
        const COwnerArea* from = AreaOf(heading);
        if (heading == nullptr || from == nullptr)
          continue;
        const bool canShip = CanShipUnitTo(army, area);
        if (logging)
          KLOG(LOG_AI) << "ProcessTransportation checking unit " << own.GetTag() << " " << army->GetName() << " "
                       << heading->GetName() << " " << canShip << std::endl;
        if (!canShip)
          continue;
        bool enemyNear = false;
        bool blocked = false;
        for (const COwnerArea::SNeighbour* neighbour : from->GetNeighbours())
          if (neighbour != nullptr && neighbour->weight > 0 && neighbour->area != nullptr &&
              neighbour->area->IsValid() && country->IsEnemy(neighbour->area->GetOwnerTag()))
          {
            enemyNear = true;
            // An enemy area that touches both the army's area and the destination lies between
            // them by land, so the army is left where it is.
            blocked = blocked || IsNeighbourArea(neighbour->area, area);
          }
        if (blocked)
          continue;
        // An area that needs divisions gives away only its surplus: with a need of 4, having 4
        // rules the army out and having 5 lets one go.
        if (need.Get(from) > 0 && need.Get(from) - have.Get(from) >= 0)
          continue;
        // In a theatre the agent's own unit may only be sent to the largest area.
        if (army == unit && theatre != nullptr && area != largest)
          continue;
        // The base score is the surplus of the area the army would leave, so crowded areas give
        // first.
        float score = static_cast<float>(have.Get(from) - need.Get(from));
        // The 10000 puts outside armies ahead of the others. Once the real shortage is met, only
        // they can still be chosen, which uses up what extra allowed.
        if (outside.Contains(army))
          score += 10000.0f;
        else if (deficit < 1)
          continue;
        const float suitability = GetGarrisonSuitability(army);
        // Sends the right kind of unit: good invaders to an enemy's area, good garrison units from
        // the front to a quiet area, and poor garrison units from a quiet area to the front. The
        // last term stays between 1 and 100, since suitability does.
        if (enemy)
          score += GetInvasionSuitability(army);
        else if (!front && enemyNear)
          score += suitability;
        else if (front && !enemyNear)
          score += 101.0f - suitability;
        if (!HasNeighbourArea(area))
          score += 2.0f * suitability;
        if (army->GetUnitKind() < CUnit::KIND_DIVISION)
          continue;
        // Keeps formations together: 100 if the parent is already going to this area and 50 for
        // each sibling that is. Targets given earlier in this pass count, so one division sent
        // draws the others after it.
        if (const CUnit* parent = army->GetParent())
        {
          if (AreaOf(GetUnitHeading(parent, true)) == area)
            score += 100.0f;
          for (const CUnit* sibling : parent->GetChildren())
            if (sibling != army && sibling->IsArmy() && AreaOf(GetUnitHeading(sibling, true)) == area)
              score += 50.0f;
        }
        // Near an enemy, units recorded as garrison are twice as ready to go, while others heading
        // for the provinces of operation are held back at a quarter of their score.
        if (enemyNear)
        {
          const SUnitAIRecord* record = m_AI->FindUnitRecord(*army);
          if (record != nullptr && record->garrison)
            score *= 2.0f;
          else if (SKeptReads::Lists(m_Kept->OpsArea(m_OpsProvinces), heading))
            score *= 0.25f;
        }
        // The best score starts at 0, so an army whose score is not positive is never sent, even
        // if it is the only candidate.
        if (score > bestScore)
        {
          best = army;
          bestFrom = from;
          bestScore = score;
        }
      }
      if (best == nullptr)
        break;
      if (outside.Contains(best))
        --extra;
      else
        --deficit;
      n = std::max(deficit, extra);
      SetTransportTarget(*best, port->GetId(), best->GetStagingProvince());
      // An army that can get to the port by itself is ordered there at once. It is not put among
      // the waiting ones, so it adds nothing to the transport weight and has no say in the choice
      // of ports.
      if (best->CanMoveTo(port, true, true))
      {
        m_AI->MoveUnit(best, port->GetId(), 0, true, true, nullptr);
        if (logging)
          KLOG(LOG_AI) << "ProcessTransportaton best unit " << own.GetTag() << " " << best->GetName() << " "
                       << port->GetId() << " " << port->GetName() << std::endl;
      }
      else
      {
        waiting.Append(best);
        waitingWeight += best->GetTransportWeight();
      }
      ++have[area];
      --have[bestFrom];
      if (port == debark && embark != nullptr && bestFrom == embarkArea)
        ++onWay;
    }
  }

  // A subordinate headquarters follows most of its divisions.
  for (CArmy* hq : m_SubHQs)
  {
    if (GetTransportTarget(*hq) > 0 || hq->GetUnitKind() == CUnit::KIND_THEATRE)
      continue;
    const COwnerArea* ownArea = AreaOf(GetUnitHeading(hq, true));
    std::vector<std::pair<const COwnerArea*, int32_t>>& counts = lists.hqCounts;
    counts.clear();
    // Divisions are counted by where they are going, transport targets included, so the
    // headquarters reacts to the targets just given above.
    for (const CUnit* child : hq->GetChildren())
      if (const COwnerArea* area = child->IsArmy() ? AreaOf(GetUnitHeading(child, true)) : nullptr)
      {
        auto found = std::find_if(counts.begin(), counts.end(), [area](const auto& entry) { return entry.first == area; });
        if (found == counts.end())
          counts.emplace_back(area, 1);
        else
          ++found->second;
      }
    const COwnerArea* bestArea = nullptr;
    int32_t bestCount = 0;
    // On a tie the headquarters' own area wins, which keeps it from moving back and forth without
    // gain; between other areas the first one counted does. With two divisions each in A and B and
    // the headquarters in B, it stays.
    for (const auto& [area, count] : counts)
      if (count > bestCount || (count == bestCount && area == ownArea))
      {
        bestArea = area;
        bestCount = count;
      }
    if (bestArea == nullptr || bestArea == ownArea)
      continue;
    if (const CProvince* port = FindPlanPort(bestArea))
      SetTransportTarget(*hq, port->GetId(), 0);
  }

  m_TransportWeightNeeded = waitingWeight;
  if (waitingWeight > 0)
  {
    // A theatre's home port is the largest naval base of its largest area, otherwise that of the
    // area where the agent's unit stands. With nothing waiting it is dropped.
    if (theatre != nullptr)
      m_HomePort = FindBestNavalBase(largest, nullptr);
    else if (const COwnerArea* area = AreaOf(unit->GetLocation()))
      m_HomePort = FindBestNavalBase(area, nullptr);
  }
  else
    m_HomePort = nullptr;

  // The plan's provinces are only useful as a pair and only while some army is using them.
  // Dropping the local pointers as well opens the loop below, which picks a new pair in the same
  // pass.
  if ((embark == nullptr) != (debark == nullptr) || (embark != nullptr && onWay < 1))
  {
    Post(std::make_unique<CSetPlanTransportStateCommand>(unit, 0, 0));
    embark = nullptr;
    debark = nullptr;
  }

  bool result = false;
  std::vector<int32_t>& rejected = lists.rejected;
  // Each round tries one debark province and either settles on a pair or rejects the province. As
  // rejected ones are not chosen again, the loop ends once the waiting targets run out. It isn't
  // entered without navies or without weight to carry.
  while (debark == nullptr && m_TransportWeightNeeded > 0 && !m_TransportNavies.IsEmpty())
  {
    // Summed by province id: the walk for the heaviest goes in id order.
    std::vector<std::pair<int32_t, int32_t>>& weights = lists.weights;
    weights.clear();
    for (const CArmy* army : waiting)
    {
      const COwnerArea* heading = AreaOf(GetUnitHeading(army, false));
      // Armies are weighted by how urgent their journey is. One in an area that needs nobody,
      // bound for a province another country controls, counts 4 + 10 = 14, as much as fourteen
      // armies at the base weight of 1.
      int32_t weight = 1;
      if (heading != nullptr && need.Get(heading) < 1)
        weight = 4;
      if (heading != nullptr && objectives.Get(heading) > 0)
        weight += 3;
      if (const CProvince* target = ProvinceById(GetTransportTarget(*army));
          target != nullptr && !SameCountry(target->GetController(), own))
        weight += 10;
      weights.emplace_back(GetTransportTarget(*army), weight);
    }
    ai::SumById(weights);
    int32_t chosen = 0;
    int32_t heaviest = 0;
    for (const auto& [target, weight] : weights)
      if (weight > heaviest && std::find(rejected.begin(), rejected.end(), target) == rejected.end())
      {
        chosen = target;
        heaviest = weight;
      }
    debark = chosen != 0 ? ProvinceById(chosen) : nullptr;
    if (debark == nullptr)
      break;
    std::vector<std::pair<const COwnerArea*, int32_t>>& starts = lists.starts;
    starts.clear();
    const COwnerArea* debarkArea = AreaOf(debark);
    for (const CArmy* army : waiting)
    {
      if (GetTransportTarget(*army) != debark->GetId())
        continue;
      const CProvince* destination = m_AI->GetUnitDestination(army);
      // A destination is used as the start only if the country controls it; otherwise the army is
      // taken from where it stands now.
      const CProvince* start = destination != nullptr && SameCountry(destination->GetController(), own)
                                   ? destination
                                   : army->GetLocation();
      const COwnerArea* area = AreaOf(start);
      // Armies that start in the debark area itself need no ship and must not pull the embark port
      // there.
      if (area == nullptr || area == debarkArea)
        continue;
      auto found = std::find_if(starts.begin(), starts.end(), [area](const auto& entry) { return entry.first == area; });
      if (found == starts.end())
        starts.emplace_back(area, 1);
      else
        ++found->second;
    }
    int32_t bestCount = 0;
    for (const auto& [area, count] : starts)
      if (count > bestCount)
        if (CProvince* port = FindEmbarkPort(area, debark, waiting))
        {
          embark = port;
          bestCount = count;
        }
    if (embark == nullptr)
    {
      // No area can ship to this province at the moment. Setting debark back to null keeps the
      // loop going, and the next heaviest target gets its turn.
      rejected.push_back(chosen);
      debark = nullptr;
      continue;
    }
    Post(std::make_unique<CSetPlanTransportStateCommand>(unit, embark->GetId(), debark->GetId()));
    if (logging)
    {
      KLOG(LOG_AI) << "ProcessTransportaton embark " << unit->GetName() << " " << embark->GetName() << std::endl;
      KLOG(LOG_AI) << "ProcessTransportaton debark " << unit->GetName() << " " << debark->GetName() << std::endl;
    }
    result = true;
    break;
  }
  // Runs for a pair kept from the plan as well as for one just chosen. The call stands before the
  // old result in the condition, so embarkation is carried out even when result is already true.
  if (embark != nullptr && debark != nullptr)
    result = ProcessEmbarkation(waiting, embark, debark) || result;
  return result;
}
