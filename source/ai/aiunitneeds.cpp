// The theatre agent's estimates: how many divisions an owner area needs, what a province is worth as a garrison
// post and how strongly it must be protected, and the counts of hostile and own land units they rest on. They
// only read the game.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "ai/aineedsmemo.h"
#include "ai/aiunitkept.h"
#include "ai/aiprovinces.h"
#include "ai/aistrategy.h"
#include "ai/aiunitland_local.h"
#include "ai/aiunitqueries.h"
#include "core/fixedpoint.h"
#include "core/prefetch.h"
#include "core/log.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/alliedarea.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/neighbourtable.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "province/unitbaseprovince.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using ai::IsLand;
using ai::ProvinceById;

// Compares the country index alone, not the letters.
bool SameCountry(const CCountryTag& first, const CCountryTag& second) { return first.GetIndex() == second.GetIndex(); }

const CCountry* CountryOf(const CCountryTag& tag) { return tag.IsValid() ? tag.GetCountry() : nullptr; }

// An invalid tag matches no letters; a valid one must match them exactly, case included.
bool IsTag(const CCountryTag& tag, const char* letters)
{
  return tag.IsValid() && std::strcmp(tag.GetTag(), letters) == 0;
}


// Reads only the first area's own neighbour list, and an entry with a weight of zero or less does
// not make the two neighbours.
bool AreNeighbourAreas(const COwnerArea* area, const COwnerArea* other)
{
  for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
    if (neighbour != nullptr && neighbour->area == other && neighbour->weight > 0)
      return true;
  return false;
}

// Null when there is no country or no acting capital location. The callers compare the result with
// an area they already hold, so null simply matches none of them.
const COwnerArea* ActingCapitalArea(const CCountry* country)
{
  const CProvince* capital = country != nullptr ? country->GetActingCapitalLocation() : nullptr;
  return capital != nullptr ? capital->GetOwnerArea() : nullptr;
}

// The divisions the strategy wants for attacking an enemy area; until the force planning judges the enemy, one.
int32_t AreaAttackDivisions(const COwnerArea*) { return 1; }

} // namespace

// Each read flag has to be reset together with its list: a flag left set would make the next walk
// take the emptied list for one already read. The tables of potential enemies and post threats
// have no flag; being empty is what marks them as not yet set up.
void CAIUnit::SNeedsMemo::Clear()
{
  borders.clear();
  bordersRead = false;
  potentialBorders.clear();
  objectives.clear();
  objectivesRead = false;
  postThreats.clear();
  areas.Clear();
  potentialEnemies.clear();
  garrisonPosts.clear();
  postsRead = false;
  borderFacts.clear();
  areaStore.clear();
  holderArmies.Clear();
  armyStore.clear();
  postContext = {};
}

namespace
{
// The thread's emptied memos, waiting for the next walk's scope; the outermost scope lends one.
template <typename Memo> std::vector<std::unique_ptr<Memo>>& SpareMemos()
{
  // One list for each thread, so lending and returning a memo needs no lock.
  thread_local std::vector<std::unique_ptr<Memo>> spare;
  return spare;
}
} // namespace

// The outermost scope installs a memo on the agent. A scope opened inside it finds that memo in
// place, keeps its own pointer null and so shares the outer one without owning it.
CAIUnit::CNeedsScope::CNeedsScope(CAIUnit& agent) : m_Agent(agent), m_Outer(agent.m_NeedsMemo), m_Memo(nullptr)
{
  if (m_Outer != nullptr)
    return;
  std::vector<std::unique_ptr<SNeedsMemo>>& spare = SpareMemos<SNeedsMemo>();
  if (spare.empty())
    spare.push_back(std::make_unique<SNeedsMemo>());
  // Ownership leaves the smart pointer here and stays with the raw pointer until the destructor
  // hands the memo back to the spare list.
  m_Memo = spare.back().release();
  spare.pop_back();
  agent.m_NeedsMemo = m_Memo;
}

// A scope that only shared the memo has nothing to undo. The one that installed it takes it off
// the agent, after which the estimates work without a memo again.
CAIUnit::CNeedsScope::~CNeedsScope()
{
  if (m_Memo == nullptr)
    return;
  m_Agent.m_NeedsMemo = m_Outer;
  // Emptied before it goes back, as the next scope that borrows it may belong to another agent and
  // must not find this one's answers.
  m_Memo->Clear();
  SpareMemos<SNeedsMemo>().emplace_back(m_Memo);
}

// Gathers the separate parts of one area's estimate: objectives, border pressure, enemy strength
// and garrison. CalcNeededAreaDivs weighs them against each other. Area and country are used
// unchecked, so the caller must have ruled out null for both. With a memo the facts that do not
// depend on the area are read once and shared by all areas of the walk; without one they are read
// afresh on each call.
SAreaNeeds CAIUnit::CalcAreaNeeds(const COwnerArea* area, bool pactAware) const
{
  const CCountry* country = GetCountry();
  const CAIStrategy& strategy = country->GetAIStrategy();
  const CCountryTag& own = country->GetCountryTag();
  const CCountryTag areaTag = area->GetOwnerTag();
  const bool pureAI = IsPureAI();
  const CUnit* unit = GetUnit();
  const CTheatre* theatre = GetTheatre();
  SNeedsMemo* memo = m_NeedsMemo;
  SAreaNeeds needs;
  // Every unit weighs many areas an hour: the lists keep their blocks on the thread (nothing this calls weighs
  // another area).
  struct SLists
  {
    std::vector<const COwnerArea*> objectiveNeighbours;
    std::vector<SNeedsBorder> unkept;
    std::vector<const COwnerArea*> enemyAreas;
    std::vector<const CCountry*> holders;
    std::vector<const COwnerArea*> holdersAreas;
  };
  // The lists still hold the previous call's entries here, so each one is cleared below before it
  // is filled.
  thread_local SLists lists;

  std::vector<const COwnerArea*>& objectiveNeighbours = lists.objectiveNeighbours;
  objectiveNeighbours.clear();
  // Without a theatre the plan's operations area decides, and that reads the unit: call this only
  // where the unit is known to be there.
  const auto inTheatre = [&](const CProvince* target)
  {
    return theatre != nullptr ? target->GetTheatreId() == theatre->GetId()
                              : unit->GetPlan().GetOpsArea().Contains(const_cast<CProvince*>(target));
  };
  // An objective inside the area counts towards its need if it also lies in the theatre. One in a
  // neighbouring area is not counted, but the area is noted once, which later lets its border
  // provinces weigh in even if their holder is no potential enemy. A pure AI notes no such
  // neighbours. The theatre test comes as a callable so that it is made only for objectives in the
  // area itself.
  const auto weighObjective = [&](const COwnerArea* at, const auto& counts)
  {
    if (at == area)
    {
      if (counts())
        ++needs.objectives;
    }
    else if (!pureAI && at != nullptr && at->IsValid() && AreNeighbourAreas(area, at) &&
             std::find(objectiveNeighbours.begin(), objectiveNeighbours.end(), at) == objectiveNeighbours.end())
      objectiveNeighbours.push_back(at);
  };
  if (unit != nullptr && memo != nullptr)
  {
    // Every area of the walk reads the same objectives: their provinces are looked up once.
    if (!memo->objectivesRead)
    {
      // Set before the loop, so a plan without objectives is not read again for the next area.
      memo->objectivesRead = true;
      for (const CObjective& objective : unit->GetPlan().GetObjectives())
        if (const CProvince* target = ProvinceById(objective.GetProvince()))
          memo->objectives.push_back({target->GetOwnerArea(), inTheatre(target)});
    }
    for (const SNeedsMemo::SObjective& objective : memo->objectives)
      weighObjective(objective.area, [&objective] { return objective.inTheatre; });
  }
  else if (unit != nullptr)
    for (const CObjective& objective : unit->GetPlan().GetObjectives())
      if (const CProvince* target = ProvinceById(objective.GetProvince()))
        weighObjective(target->GetOwnerArea(), [&] { return inTheatre(target); });

  // Remembers the strategy's answer by country index: 0 is not asked yet, 1 is no, 2 is yes.
  const auto isPotentialEnemy = [&](const CCountryTag& tag)
  {
    if (memo == nullptr)
      return strategy.IsPotentialEnemy(tag);
    if (memo->potentialEnemies.empty())
      memo->potentialEnemies.assign(static_cast<size_t>(CCountryDataBase::GetInstance()->GetCountryCount()) + 1, 0);
    const auto index = static_cast<size_t>(tag.GetIndex());
    // An index outside the table is answered by the strategy directly and not remembered.
    if (index >= memo->potentialEnemies.size())
      return strategy.IsPotentialEnemy(tag);
    int8_t& known = memo->potentialEnemies[index];
    if (known == 0)
      known = strategy.IsPotentialEnemy(tag) ? 2 : 1;
    return known == 2;
  };

  // The border's facts that hold for every area, once a walk: its area and its holder's standing.
  std::vector<SNeedsBorder>& unkept = lists.unkept;
  unkept.clear();
  std::vector<SNeedsBorder>& borders = memo != nullptr ? memo->borders : unkept;
  if (memo == nullptr || !memo->bordersRead)
  {
    if (memo != nullptr)
      memo->bordersRead = true;
    // Each border's area is asked for once its province has come: the province eight on, its area four on.
    const std::vector<CProvince*>& list = m_Kept->EnemyBorder(m_EnemyBorderProvinces);
    for (size_t at = 0; at < list.size(); ++at)
    {
      if (at + 8 < list.size())
      {
        // Its template, controller and area lie on its first two lines.
        const char* ahead = reinterpret_cast<const char*>(list[at + 8]);
        PrefetchLinesForRead(ahead, ahead + 127);
      }
      if (at + 4 < list.size())
        PrefetchForRead(list[at + 4]->GetOwnerArea());
      const CProvince* border = list[at];
      const COwnerArea* borderArea = border->GetOwnerArea();
      // Provinces without a valid area or a template are dropped here, because the steps below use
      // both without checking them again.
      if (borderArea != nullptr && borderArea->IsValid() && border->GetTemplate() != nullptr)
        borders.push_back({border, borderArea, isPotentialEnemy(border->GetController())});
    }
    if (memo != nullptr)
    {
      // The facts run parallel to the borders, and the list of potential borders holds positions
      // in the same list. The borders must therefore not be reordered or shortened for the rest of
      // the walk.
      memo->borderFacts.assign(borders.size(), {});
      for (size_t index = 0; index < borders.size(); ++index)
        if (borders[index].potentialEnemy)
          memo->potentialBorders.push_back(static_cast<uint32_t>(index));
    }
  }

  // The pressure of the enemy border on the area, in thousandths of a division.
  const COwnerArea* ownCapitalArea = country->GetCapitalArea();
  int64_t sum = 0;
  std::vector<const COwnerArea*>& enemyAreas = lists.enemyAreas;
  enemyAreas.clear();
  // The border's facts, through the walk's memo where there is one.
  SNeedsMemo::SBorderFacts unkeptFacts;
  // Without a memo there is a single scratch record, emptied at each call so that the armies are
  // counted afresh. The reference it returns is good only until the next call.
  const auto factsOf = [&](size_t index) -> SNeedsMemo::SBorderFacts&
  {
    if (memo != nullptr)
      return memo->borderFacts[index];
    unkeptFacts = {};
    return unkeptFacts;
  };
  // Tells whether a border province has a passable neighbour in the area. Without a memo it stops
  // at the first match. With one it stores the areas of all passable neighbours once, and each
  // later area of the walk only searches that short stretch.
  const auto touches = [&](size_t index)
  {
    const CProvince* border = borders[index].province;
    if (memo == nullptr)
    {
      for (const CAdjacency& adjacency : border->GetTemplate()->GetAdjacencies())
        if (const CProvince* n = ProvinceById(adjacency.neighbour);
            adjacency.kind != ADJACENCY_IMPASSABLE && n != nullptr && n->GetOwnerArea() == area)
          return true;
      return false;
    }
    SNeedsMemo::SBorderFacts& facts = memo->borderFacts[index];
    if (!facts.areasRead)
    {
      facts.areasRead = true;
      // The stretch is kept as an offset and a count, since the shared store grows with each
      // border and may move in memory. For the same reason the iterators below are taken only
      // after the appending is done.
      facts.firstArea = static_cast<uint32_t>(memo->areaStore.size());
      for (const CAdjacency& adjacency : border->GetTemplate()->GetAdjacencies())
        if (const CProvince* n = ProvinceById(adjacency.neighbour);
            adjacency.kind != ADJACENCY_IMPASSABLE && n != nullptr && n->GetOwnerArea() != nullptr)
          memo->areaStore.push_back(n->GetOwnerArea());
      facts.areaCount = static_cast<uint32_t>(memo->areaStore.size()) - facts.firstArea;
    }
    const auto first = memo->areaStore.begin() + facts.firstArea;
    return std::find(first, first + facts.areaCount, area) != first + facts.areaCount;
  };
  // Adds one border province's share to the area's pressure and enemy strength. For example, two
  // armies with a combined strength of 3000 and a factor of 2000 give a need of 4000, that is four
  // divisions, and a strength of 6000.
  const auto weighBorder = [&](size_t index)
  {
    const SNeedsBorder& entry = borders[index];
    const CProvince* border = entry.province;
    const COwnerArea* borderArea = entry.area;
    // The border's own holder first: its neighbours are read only for one that counts.
    if (!entry.potentialEnemy &&
        std::find(objectiveNeighbours.begin(), objectiveNeighbours.end(), borderArea) == objectiveNeighbours.end())
      return;
    const CCountryTag& controller = border->GetController();
    if (!touches(index))
      return;
    // Listed once however many of its provinces touch the area, so that the province and unit
    // counts below do not count it twice.
    if (std::find(enemyAreas.begin(), enemyAreas.end(), borderArea) == enemyAreas.end())
      enemyAreas.push_back(borderArea);
    // The factor is in thousandths: 1000 leaves the figures as they are, 2000 doubles them.
    int64_t factor = 1000;
    if (strategy.IsHostile(controller))
    {
      const bool pact = country->GetRelation(controller).HasNap();
      // The pact-aware and the plain estimate differ only for a hostile holder without a pact.
      // Noting that such a holder was met lets CalcNeededAreaDivs reuse one answer for both
      // questions when none was.
      needs.readsPacts = needs.readsPacts || !pact;
      if (!pactAware || pact)
        factor = 2000;
    }
    // Even an empty border province needs watching: half a division where the infrastructure is at
    // most 300 thousandths, otherwise a whole one. The factor does not raise this floor.
    const int64_t floor = border->GetMaxInfrastructure().GetRaw() <= 300 ? 500 : 1000;
    SNeedsMemo::SBorderFacts& armies = factsOf(index);
    if (!armies.armiesRead)
    {
      // What stands in the province is the same for each area of the walk, so the plain count and
      // strength are kept. The factor is applied to copies below and must not be written back.
      armies.armiesRead = true;
      for (const CUnit* standing : border->GetUnits())
        if (standing->IsArmy() && !country->IsAlliedOrCobelligerent(standing->GetOwner()))
        {
          ++armies.count;
          armies.strength += ai::CombatStrengthOf(*standing);
        }
    }
    const int64_t count = armies.count;
    int64_t s = armies.strength;
    int64_t need = std::max(count * 1000 * factor / 1000, floor);
    s = s * factor / 1000;
    const CCountry* holder = CountryOf(controller);
    // The acting capital area of a faction leader weighs more: with a factor of 2000, a need of
    // 4000 rises to 6000.
    if (holder != nullptr && borderArea == ActingCapitalArea(holder) && holder->IsFactionLeader())
    {
      s += s * factor / 1000;
      need += factor;
    }
    // A border area next to the own capital area presses on other areas with at most one division
    // for each province. The strength shrinks in the same proportion and has to be scaled before
    // the need is overwritten: a need of 4000 with a strength of 6000 becomes 1000 and 1500.
    if (need > 1000 && ownCapitalArea != nullptr && ownCapitalArea->IsValid() && ownCapitalArea != area &&
        AreNeighbourAreas(borderArea, ownCapitalArea))
    {
      s = s * 1000 / need;
      need = 1000;
    }
    sum += need;
    needs.strength += static_cast<int32_t>(s);
  };
  // With no objective neighbours, only potential enemies get past the first test of the weighing,
  // so walking the shorter list gives the same result.
  if (memo != nullptr && objectiveNeighbours.empty())
    for (const uint32_t index : memo->potentialBorders)
      weighBorder(index);
  else
    for (size_t index = 0; index < borders.size(); ++index)
      weighBorder(index);

  // Each holder's units are walked once for all of its areas on the list (each area is listed once).
  std::vector<const CCountry*>& holders = lists.holders;
  holders.clear();
  holders.reserve(enemyAreas.size());
  for (const COwnerArea* enemyArea : enemyAreas)
  {
    needs.enemyProvinces += enemyArea->GetProvinceCount();
    // Runs parallel to the enemy areas. Null stands for an area without a valid holder and,
    // further down, for one already dealt with.
    holders.push_back(CountryOf(enemyArea->GetOwnerTag()));
  }
  std::vector<const COwnerArea*>& holdersAreas = lists.holdersAreas;
  for (size_t next = 0; next < enemyAreas.size(); ++next)
  {
    const CCountry* holder = holders[next];
    if (holder == nullptr)
      continue;
    holdersAreas.clear();
    // Collects this holder's areas and strikes them off so that the outer loop skips them. With
    // holders A, B, A the first pass takes entries one and three, the second takes entry two.
    for (size_t later = next; later < enemyAreas.size(); ++later)
      if (holders[later] == holder)
      {
        holdersAreas.push_back(enemyAreas[later]);
        holders[later] = nullptr;
      }
    if (memo == nullptr)
    {
      for (const CUnit* standing : holder->GetUnits())
        if (standing->IsArmy() && standing->GetLocation() != nullptr &&
            std::find(holdersAreas.begin(), holdersAreas.end(), standing->GetLocation()->GetOwnerArea()) !=
                holdersAreas.end())
          needs.enemySubUnits += standing->GetSubUnitCount();
      continue;
    }
    // With the walk's memo each holder's units are read once for every area of the walk.
    auto [armies, made] = memo->holderArmies.TryAdd(holder);
    // A holder met for the first time gets a stretch of the shared store with the area and size of
    // each of its armies that has a location. Later areas of the walk only filter that stretch.
    if (made)
    {
      armies->first = static_cast<uint32_t>(memo->armyStore.size());
      for (const CUnit* standing : holder->GetUnits())
        if (standing->IsArmy() && standing->GetLocation() != nullptr)
          memo->armyStore.emplace_back(standing->GetLocation()->GetOwnerArea(), standing->GetSubUnitCount());
      armies->count = static_cast<uint32_t>(memo->armyStore.size()) - armies->first;
    }
    const auto first = memo->armyStore.begin() + armies->first;
    for (auto at = first; at != first + armies->count; ++at)
      if (std::find(holdersAreas.begin(), holdersAreas.end(), at->first) != holdersAreas.end())
        needs.enemySubUnits += at->second;
  }
  // Rounded once over the whole border, so that fractions add up first: two empty provinces at 500
  // each make one full division.
  needs.pressure = CFixedPoint::FromRaw(static_cast<int32_t>(sum)).GetRounded();

  // What the area's own provinces are worth as garrisons.
  needs.ownArea = SameCountry(areaTag, own);
  const COwnerArea* capitalArea = ActingCapitalArea(country);
  if (needs.ownArea)
  {
    // The theatre's provinces come first, the plan's operations area is the fallback. With
    // neither, the values stay at zero.
    const CList<CProvince*>* posts =
        theatre != nullptr ? &theatre->GetAllProvinces() : unit != nullptr ? &unit->GetPlan().GetOpsArea() : nullptr;
    float values = 0.0f;
    if (memo != nullptr && posts != nullptr)
    {
      using SPost = SNeedsMemo::SGarrisonPost;
      if (!memo->postsRead)
      {
        memo->postsRead = true;
        const auto note = [memo](const CProvince* province)
        {
          memo->garrisonPosts.push_back(
              {province->GetOwnerArea(), static_cast<uint32_t>(memo->garrisonPosts.size()), province});
        };
        if (theatre != nullptr)
        {
          // Side by side, each province's area line asked for eight on.
          const std::vector<CProvince*>& all = theatre->GetAllProvincesInOrder();
          for (size_t at = 0; at < all.size(); ++at)
          {
            if (at + 8 < all.size())
              PrefetchForRead(reinterpret_cast<const char*>(all[at + 8]) + 64);
            note(all[at]);
          }
        }
        else
          for (const CProvince* province : *posts)
            note(province);
        // By area, each area's in the list's order: the sums below add in that order.
        std::sort(memo->garrisonPosts.begin(), memo->garrisonPosts.end(), [](const SPost& first, const SPost& second)
                  {
                    // Pointers to unrelated objects are compared with std::less, which guarantees
                    // a total order. The position breaks ties because a sum of floats can change
                    // with the order of its terms.
                    if (first.area != second.area)
                      return std::less<const COwnerArea*>()(first.area, second.area);
                    return first.order < second.order;
                  });
      }
      // The search compares areas only, which fits the first key of the sort and yields all posts
      // of this area as one run.
      const auto [first, last] =
          std::equal_range(memo->garrisonPosts.begin(), memo->garrisonPosts.end(), SPost{area}, [](const SPost& one, const SPost& other)
                           { return std::less<const COwnerArea*>()(one.area, other.area); });
      // A post's neighbours lie apart from it: their row is asked for four posts on, their controllers (the row
      // come) two on.
      constexpr ptrdiff_t ROW_AHEAD = 4;
      constexpr ptrdiff_t HOLDERS_AHEAD = 2;
      // The loop below asks only for rows four posts ahead, so the first four have to be asked for
      // beforehand.
      for (auto at = first; at != last && at - first < ROW_AHEAD; ++at)
        if (!at->valued)
          ai::AskForNeighbourRow(*at->province);
      for (auto at = first; at != last; ++at)
      {
        // A post keeps its value for the rest of the walk, so asking about the same area again
        // only adds the values up.
        if (!at->valued)
        {
          if (last - at > ROW_AHEAD && !(at + ROW_AHEAD)->valued)
            ai::AskForNeighbourRow(*(at + ROW_AHEAD)->province);
          if (last - at > HOLDERS_AHEAD && !(at + HOLDERS_AHEAD)->valued)
          {
            ai::AskForNeighbourHolders(*(at + HOLDERS_AHEAD)->province);
            PrefetchForRead(&(at + HOLDERS_AHEAD)->province->GetProvinceModifier());
          }
          // The next post's province lies apart: its first lines, which the value reads, are asked for now, and
          // the forts' and industry's values, which its modifier (asked for a post before) points to.
          if (at + 1 != last && !(at + 1)->valued)
          {
            const char* next = reinterpret_cast<const char*>((at + 1)->province);
            PrefetchLinesForRead(next, next + 6 * 64 - 1);
            ai::AskForGarrisonModifiers(*(at + 1)->province);
          }
          at->value = GetProvinceGarrisonValue(at->province, false);
          at->valued = true;
        }
        values += at->value;
      }
    }
    else if (posts != nullptr)
      for (const CProvince* province : *posts)
        if (province->GetOwnerArea() == area)
          values += GetProvinceGarrisonValue(province, false);
    const int32_t provinces = area->GetProvinceCount();
    // The divisor is capped, so a large area is not thinned out by its many provinces. Posts worth
    // 200 in an area of 60 provinces give 200 / 40 = 5, or 200 / 20 = 10 for the capital area.
    const int32_t limit = area == capitalArea ? 20 : 40;
    const int32_t per = static_cast<int32_t>(values / static_cast<float>(std::max(1, std::min(provinces, limit))));
    // At most one division for every four provinces, but the cap never falls below one: an area of
    // 10 provinces gets two at most.
    needs.garrison = std::min(per, std::max(provinces / 4, 1));
    // An area without neighbours, unless it is the capital area, is held more lightly: with 12
    // provinces, a garrison of three becomes two.
    if (area->GetNeighbours().IsEmpty() && area != capitalArea)
    {
      if (needs.garrison > 1 && provinces < 3)
        needs.garrison = 1;
      else if (needs.garrison > 2 && provinces < 15)
        needs.garrison = 2;
    }
    // Catches areas whose average was cut down to zero though they hold something: 10 provinces
    // worth 5 in all average 0.5, and still get one division.
    if (needs.garrison == 0 && values > 2.0f)
      needs.garrison = 1;
  }
  // The count first: the neighbours' holders are read only when it is reached.
  needs.exposed = needs.ownArea && area != capitalArea && needs.enemyProvinces > 3 && HasEnemyNeighbour(area);
  return needs;
}

// Turns the parts of the estimate into a number of divisions and adds the protected areas of the
// same supply group by calling itself for each. The strength is added to, not set, so the caller
// has to start it off. The visited list is shared by the whole recursion.
int32_t CAIUnit::CalcNeededAreaDivs(const COwnerArea* area, int32_t* strength, CList<const COwnerArea*>& visited,
                                    bool pactAware)
{
  const CCountry* country = GetCountry();
  // Without an area or a country the answer is one division, and the strength is left alone.
  if (area == nullptr || country == nullptr)
    return 1;
  const CCountryTag& own = country->GetCountryTag();
  const CCountryTag areaTag = area->GetOwnerTag();
  // An enemy's area is answered before any estimate is made, so it adds nothing to the strength.
  if (country->IsEnemy(areaTag))
    return AreaAttackDivisions(area);

  SAreaNeeds needs;
  if (m_NeedsMemo == nullptr)
    needs = CalcAreaNeeds(area, pactAware);
  else
  {
    SNeedsMemo::SAreaAnswers& answers = *m_NeedsMemo->areas.TryAdd(area).first;
    // The flag serves as index: slot 0 holds the answer without pacts, slot 1 the one with them.
    if (answers.known[pactAware])
      needs = answers.needs[pactAware];
    else
    {
      needs = CalcAreaNeeds(area, pactAware);
      // Looked up again: the estimate's own walk may have added areas.
      SNeedsMemo::SAreaAnswers& kept = *m_NeedsMemo->areas.TryAdd(area).first;
      kept.needs[pactAware] = needs;
      kept.known[pactAware] = true;
      // An estimate that no pact weighed in answers the other question as well: the theatre's walk asks with the
      // pacts, the transport's of the same areas mostly without.
      if (!needs.readsPacts && !kept.known[!pactAware])
      {
        kept.needs[!pactAware] = needs;
        kept.known[!pactAware] = true;
      }
    }
  }
  if (strength != nullptr)
    *strength += needs.strength;
  // Objectives come on top, while border pressure and garrison cover each other, so only the
  // larger counts: one objective, a pressure of 4 and a garrison of 2 give 5.
  int32_t result = needs.objectives + std::max(needs.pressure, needs.garrison);

  // The protected areas of the same group, each counted once.
  if (const CSupplierArea* group = area->GetSupplierArea(); group != nullptr && ai::HoldMoreThanOneProvince(*group))
  {
    // Walked in place: the estimates below only read the list.
    for (const COwnerArea* member : m_ProtectAreas)
      if (member != nullptr && member->GetSupplierArea() == group && !visited.Contains(member))
      {
        // Entered before the call below, which walks the same list of protected areas: otherwise
        // two members of a group would keep calling each other.
        visited.Append(member);
        result += CalcNeededAreaDivs(member, strength, visited, pactAware);
      }
  }

  int32_t needed = result;
  if (needs.exposed)
    needed += 4;
  // With more than one theatre, a need above twice the enemy's sub-units is halved, though not
  // below that double. With 2 enemy sub-units, a need of 12 becomes 6 and a need of 5 becomes 4.
  if (country->GetAIStrategy().GetTheatres().GetSize() > 1 && needed > 2 * needs.enemySubUnits)
  {
    needed = std::max(needed / 2, 2 * needs.enemySubUnits);
    if (needed <= 1)
      needed = 1;
  }
  needed = std::max(needed, 1);
  const CCountry* holder = CountryOf(areaTag);
  // Foreign ground, unless its holder's overlord is the own country, gets two thirds, rounded
  // down: 7 becomes 4. This comes after the minimum of one, so a need of one ends as zero here.
  if (!needs.ownArea && (holder == nullptr || !SameCountry(holder->GetOverlord(), own)))
    needed = 2 * needed / 3;
  if (IsLogCategoryEnabled(LOG_AI))
  {
    const CProvince* first = area->GetFirstProvince();
    KLOG(LOG_AI) << "CAIUnit::CalcNeededAreaDivs " << own.GetTag() << " " << needed << " "
                 << (first != nullptr ? first->GetName() : CString()) << std::endl;
  }
  return needed;
}

// Adds up what makes a province worth holding: forts, bases, points, the capital, industry and the
// plan's priority. The plain form feeds the garrison estimate of an area. The detailed form serves
// GetProvinceProtectionValue and also looks at revolt risk, supply and the ships in port.
float CAIUnit::GetProvinceGarrisonValue(const CProvince* province, bool detailed) const
{
  const CCountry* country = GetCountry();
  if (province == nullptr || country == nullptr)
    return 0.0f;
  const CAIStrategy& strategy = country->GetAIStrategy();
  // The agent's part is read once for every post of a scope's walks.
  SNeedsMemo::SPostContext unkeptContext;
  SNeedsMemo::SPostContext& context = m_NeedsMemo != nullptr ? m_NeedsMemo->postContext : unkeptContext;
  // Without a memo the context is a local one, so the unit and the pure AI question are read on
  // each call.
  if (!context.read)
  {
    context.read = true;
    context.unit = GetUnit();
    context.pureAI = IsPureAI();
  }
  const bool pureAI = context.pureAI;
  float value = 0.0f;
  // Each holder met is weighed once (the first few remembered): most neighbours share a few. A walk's estimates
  // weigh every post of the theatre alike: they remember each holder for the whole walk.
  std::array<std::pair<int32_t, bool>, 8> weighed{};
  size_t known = 0;
  // Detailed calls stay out of the walk's table: they leave antagonism aside, so their answer for
  // the same holder can differ.
  std::vector<int8_t>* walkKnown = m_NeedsMemo != nullptr && !detailed ? &m_NeedsMemo->postThreats : nullptr;
  // A friend is no threat. Anyone else is one from a threat of 100 on, or as a potential enemy.
  // For a pure AI at peace, outside the detailed form, antagonism counts too: a threat of 70 with
  // an antagonism of 40 passes.
  const auto weigh = [&](const CCountryTag& controller)
  {
    bool answer = !country->IsFriend(controller, true);
    if (answer)
    {
      int32_t threat = strategy.GetThreat(controller);
      if (!country->IsAtWar() && pureAI && !detailed)
        threat += strategy.GetAntagonism(controller);
      answer = threat >= 100 || strategy.IsPotentialEnemy(controller);
    }
    return answer;
  };
  const auto threatens = [&](const CCountryTag& controller)
  {
    if (walkKnown != nullptr)
    {
      if (walkKnown->empty())
        walkKnown->assign(static_cast<size_t>(CCountryDataBase::GetInstance()->GetCountryCount()) + 1, 0);
      // A holder whose index lies outside the table falls through to the short list below.
      if (const auto index = static_cast<size_t>(controller.GetIndex()); index < walkKnown->size())
      {
        int8_t& walkAnswer = (*walkKnown)[index];
        if (walkAnswer == 0)
          walkAnswer = weigh(controller) ? 2 : 1;
        return walkAnswer == 2;
      }
    }
    for (size_t at = 0; at < known; ++at)
      if (weighed[at].first == controller.GetIndex())
        return weighed[at].second;
    const bool answer = weigh(controller);
    // Once eight holders are remembered, any further one is weighed anew each time it is met; the
    // answer stays the same.
    if (known < weighed.size())
      weighed[known++] = {controller.GetIndex(), answer};
    return answer;
  };
  // Land forts count only if a neighbour's holder threatens: level 4 is then worth 12, otherwise
  // nothing.
  if (ai::AnyLandNeighbourHolder(province, [&threatens](int32_t, const CCountryTag& holder) { return threatens(holder); }))
    value = 3.0f * static_cast<float>(province->GetFortLevel());
  // Coastal forts count whoever the neighbours are: level 2 is worth 15.
  if (const int32_t coastal = province->GetCoastalFortLevel(); coastal > 0)
    value += static_cast<float>(5 * coastal + 5);
  const int32_t navalBase = province->GetNavalBaseLevel().GetTruncated();
  auto bases = static_cast<float>(province->GetAirBaseLevel().GetTruncated());
  if (navalBase > 0)
  {
    // 0 means not looked up yet, 1 that ports count by their plain level, 2 that they get the
    // heavier weight. The tags are compared only once in a walk, and only if a port is met.
    if (context.weighsPorts == 0)
    {
      const CCountryTag& own = country->GetCountryTag();
      context.weighsPorts = IsTag(own, "GER") || IsTag(own, "ITA") ? 2 : 1;
    }
    if (context.weighsPorts == 2)
    {
      // Beyond 100 the weight grows at a fifth of the pace: a base of level 5 gives 80, one of
      // level 10 gives 130 and is cut to 30 / 5 + 90 = 96.
      int32_t weighted = 10 * navalBase + 30;
      if (weighted > 100)
        weighted = (weighted - 100) / 5 + 90;
      bases += static_cast<float>(weighted);
    }
    else
      bases += static_cast<float>(navalBase);
  }
  const COwnerArea* area = province->GetOwnerArea();
  // Air and naval bases count double in an area of fewer than 15 provinces, unless it is the
  // acting capital area of the province's controller.
  if (area != nullptr && area != ActingCapitalArea(CountryOf(province->GetController())) &&
      area->GetProvinceCount() < 15)
    bases *= 2.0f;
  value += bases;
  if (const int32_t points = province->GetPoints(); points > 0)
  {
    float share = 0.0f;
    const float total = static_cast<float>(country->GetOwnedPoints().GetRaw()) / 1000.0f;
    // For an own province the share of the country's points in percent can win over the plain
    // formula: 20 points out of 25 give 80 instead of 50. The test for a positive total also keeps
    // the division from zero.
    if (SameCountry(province->GetOwner(), country->GetCountryTag()) && total > 0.0f)
      share = static_cast<float>(points) * 100.0f / total;
    value += std::max(static_cast<float>(2 * points + 10), share);
  }
  if (country->GetCapital() == province->GetId())
    value += 100.0f;
  const float industry =
      static_cast<float>(province->GetProvinceModifier().GetValueFlexible(MODIFIER_IC).GetRaw()) / 1000.0f;
  if (detailed)
  {
    const float risk = static_cast<float>(province->CalcRevoltRisk().GetRaw()) / 1000.0f;
    // In the detailed form industry counts only multiplied by the revolt risk, so it adds nothing
    // where the risk is zero. A province that is its own supplier gets 100 more.
    value = risk * industry + value + (province->GetSupplierProvince() == province->GetId() ? 100.0f : 0.0f);
    if (navalBase > 0)
    {
      int32_t ships = 0;
      // The cast is there only to reach the naval base; the province is not changed.
      for (const CUnit* fleet : const_cast<CProvince*>(province)->GetNavalBase().GetUnits())
        if (fleet->IsNavy())
          ships += fleet->GetSubUnitCount();
      value = (value + 30.0f) + static_cast<float>(2 * ships);
    }
  }
  else
    value += industry;
  const CUnit* unit = context.unit;
  const int32_t priority = unit != nullptr ? unit->GetPlan().GetObjectivePriority(province->GetId()) : 0;
  // A quarter of the plan's priority is added: a priority of 40 is worth 10.
  return 0.25f * static_cast<float>(priority) + value;
}

// Starts from the detailed garrison value and adds the pressure of the neighbours, a bonus for
// threatened provinces and, for a pure AI, the holder's own wish to defend the place. Zero is also
// the answer for a province that is not worth holding beside a hostile neighbour.
float CAIUnit::GetProvinceProtectionValue(const CProvince* province) const
{
  const CCountry* country = GetCountry();
  if (province == nullptr || country == nullptr)
    return 0.0f;
  const CAIStrategy& strategy = country->GetAIStrategy();
  const bool pureAI = IsPureAI();
  // True for a province that has no points and is not its own supplier. Only such a province is
  // given up when a hostile neighbour is found.
  const bool exposed = province->GetPoints() <= 0 && province->GetSupplierProvince() != province->GetId();
  const CCountryTag& own = country->GetCountryTag();
  // The watched border is one country's alone: the strong country beside it is looked up only for that one.
  const bool watching = IsTag(own, "FRA");
  const CCountry* watcher = watching ? CountryOf(CCountryTag::Find("GER")) : nullptr;
  int32_t sum = 0;
  int32_t count = 0;
  // The callback returns true for one case only, a hostile holder beside an exposed province. For
  // the others it returns false, so that the walk goes on and sum and count take in the remaining
  // neighbours.
  const bool hostile = ai::AnyLandNeighbourHolder(province, [&](int32_t, const CCountryTag& controller)
  {
    if (exposed && strategy.IsHostile(controller))
      return true;
    // The watched border: a neighbour whose ground the strong country beside it might march through.
    if (watching && (IsTag(controller, "BEL") || IsTag(controller, "LUX")))
    {
      const CCountry* holder = CountryOf(controller);
      // The neighbour counts as a way in only while it is not under the own overlordship, and the
      // strong country still controls land, stands in another faction and is not yet at war with
      // it.
      if (holder != nullptr && !IsTag(holder->GetOverlord(), "FRA") && watcher != nullptr &&
          watcher->GetNumberOfControlledProvinces() >= 1 && watcher->GetFaction() != country->GetFaction() &&
          !watcher->IsEnemy(controller))
      {
        sum += 4000;
        ++count;
        return false;
      }
    }
    if (country->IsFriend(controller, true))
      return false;
    int32_t threat = strategy.GetThreat(controller);
    if (!country->IsAtWar() && pureAI)
      threat += strategy.GetAntagonism(controller);
    if (threat >= 100)
    {
      sum += threat;
      ++count;
    }
    return false;
  });
  // Sum and count may cover only some of the neighbours at this point, and are not used.
  if (hostile)
    return 0.0f;
  // The average threat divided by 20, plus one for each neighbour counted: threats of 100 and 300
  // give 200 / 20 + 2 = 12, a single watched neighbour gives 4000 / 20 + 1 = 201. The test for a
  // count keeps the division from zero.
  const int32_t pressure = count > 0 ? sum / count / 20 + count : 0;
  float value = GetProvinceGarrisonValue(province, true) + static_cast<float>(pressure);
  if (m_ThreatenedProvinces.Contains(const_cast<CProvince*>(province)))
    value += 200.0f;
  // The defend value comes from the strategy of the country that controls the province, which need
  // not be the agent's own.
  if (pureAI)
    if (const CCountry* holder = CountryOf(province->GetController()))
      value += static_cast<float>(holder->GetAIStrategy().GetDefendValue(province->GetId()));
  return value;
}

// Provinces under a friend's control are passed over entirely, even if hostile armies stand in
// them. A province listed twice is counted twice.
int32_t CAIUnit::CountHostileArmies(const CList<CProvince*>& provinces) const
{
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return 0;
  int32_t count = 0;
  for (const CProvince* province : provinces)
  {
    if (province == nullptr || country->IsFriend(province->GetController(), true))
      continue;
    count += ai::CountHostileArmiesIn(*country, *province);
  }
  return count;
}

// Counts this agent's divisions by where they are going: one on the march already belongs to the
// area of its destination and no longer to the one it is leaving.
int32_t CAIUnit::CountAreaDivisions(const COwnerArea* area) const
{
  const CCountry* country = GetCountry();
  if (area == nullptr || country == nullptr)
    return 0;
  int32_t count = 0;
  for (const CUnit* division : country->GetUnits())
  {
    // Only divisions whose nearest AI unit is this agent count, which leaves out those led by
    // another agent of the same country.
    if (division->GetUnitKind() != CUnit::KIND_DIVISION || division->FindNearestAIUnit() != this)
      continue;
    const CProvince* at = m_AI != nullptr ? m_AI->GetUnitDestination(division) : nullptr;
    // A division without a known destination counts where it stands.
    if (at == nullptr)
      at = division->GetLocation();
    if (at != nullptr && at->GetOwnerArea() == area)
      ++count;
  }
  return count;
}
