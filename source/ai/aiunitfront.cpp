// The theatre agent's front: its area of operations, the provinces behind it, the plan axis, the owner areas it
// protects, what lies across the front and the weight of every front province. Everything that reaches the
// game goes out as a plan command; the maps are keyed by province id and every walk goes in list or id order.
#include "ai/aiunit.h"
#include "ai/aiunitkept.h"

#include "ai/ai.h"
#include "ai/aiprovinces.h"
#include "ai/aistrategy.h"
#include "ai/aiunitland_local.h"
#include "ai/aiunitqueries.h"
#include "ai/areamemo.h"
#include "commands/plancommands.h"
#include "core/log.h"
#include "core/scratchlease.h"
#include "country/country.h"
#include "diplomacy/relationflags.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/alliedarea.h"
#include "map/areaborder.h"
#include "map/areapath.h"
#include "map/areas.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "province/province.h"
#include "province/surroundings.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using ai::AnyLandNeighbour;
using ai::IsAreaToProtect;

using ai::IsLand;
using ai::ProvinceById;

// The null test is part of the answer, so callers such as UpdateUnitOpsArea and CalcRearProvinces
// pass ProvinceById results straight in and read the province or its area once it says true. Keep
// it first in any condition that goes on to dereference.
bool HasValidArea(const CProvince* province)
{
  return province != nullptr && province->GetOwnerArea() != nullptr && province->GetOwnerArea()->IsValid();
}

bool SameCountry(const CCountryTag& first, const CCountryTag& second) { return first.GetIndex() == second.GetIndex(); }

// An invalid tag gives null instead of a country, and a valid one may still give null, so callers
// test the result before using it.
const CCountry* CountryOf(const CCountryTag& tag) { return tag.IsValid() ? tag.GetCountry() : nullptr; }

// The country's own test where it has a country; a tag without one is an enemy only of or to the rebels.
bool IsEnemyOf(const CCountryTag& of, const CCountryTag& other)
{
  // This test has to come first: without it the rebels would count as enemies of themselves, since
  // the last line answers true as soon as either tag is the rebels'.
  if (SameCountry(of, other))
    return false;
  if (const CCountry* country = CountryOf(of))
    return country->IsEnemy(other);
  return IsRebelTag(of) || IsRebelTag(other);
}

// A province that is its own supplier is a source. The province is dereferenced unchecked, so pass
// a non-null one.
bool IsSupplySource(const CProvince* province) { return province->GetSupplierProvince() == province->GetId(); }

// Calls visit (neighbour, adjacency kind) for every neighbour but the impassable ones, in adjacency order.
template <typename Visit> void ForEachPassable(const CProvince* province, Visit visit)
{
  if (province == nullptr || province->GetTemplate() == nullptr)
    return;
  for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
  {
    if (adjacency.kind == ADJACENCY_IMPASSABLE)
      continue;
    if (CProvince* neighbour = ProvinceById(adjacency.neighbour))
      visit(neighbour, adjacency.kind);
  }
}

bool IsNeighbour(const CProvince* province, const CProvince* other)
{
  bool found = false;
  ForEachPassable(province, [&](CProvince* neighbour, int32_t) { found = found || neighbour == other; });
  return found;
}

// A neighbour entry with a weight of zero or less does not count as contact. The list of the first
// area is the one searched, so that area must not be null.
bool AreNeighbourAreas(const COwnerArea* area, const COwnerArea* other)
{
  for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
    if (neighbour != nullptr && neighbour->area == other && neighbour->weight > 0)
      return true;
  return false;
}

// Both arguments deduce T, so the item must have exactly the list's element type. A COwnerArea*
// looked up in a list of const COwnerArea* does not compile without the static_cast seen at
// several calls. The search is linear; the lists here keep their first-found order, which a set of
// pointers would lose.
template <typename T> bool Holds(const std::vector<T>& list, const T& item)
{
  return std::find(list.begin(), list.end(), item) != list.end();
}


// The province the land route from one to the other starts from; the route, with the start, on success.
bool FindLandPath(const CCountryTag& tag, CProvince* from, CProvince* to, std::vector<int32_t>& out)
{
  CList<int32_t> path;
  if (!CPathFind().FindLandAccessPath(tag, from, to, path))
    return false;
  // The output is touched after the search has succeeded, so a failed call leaves the caller's
  // vector as it was. The start is then put ahead of the ids the search gave.
  out.clear();
  out.push_back(from->GetId());
  for (const int32_t id : path)
    out.push_back(id);
  return true;
}

// The supply groups met while the protected areas are worked out.
struct SAreaGroups
{
  // Clearing a vector leaves its capacity in place, so a later use of the same object can refill
  // it without a new allocation.
  void Reset() { groups.clear(); }
  std::vector<const CSupplierArea*> groups;
};
} // namespace

// The cheap answers come first and the path search last. Sharing a valid owner area or a passable
// adjacency, a sea crossing included, is enough for true without any route having been searched,
// so a caller that needs the route itself must still be ready for FindLandPath to fail.
bool CanReachByLand(const CCountryTag& tag, CProvince* from, CProvince* to)
{
  if (from == nullptr || to == nullptr)
    return false;
  if (from == to || (HasValidArea(from) && from->GetOwnerArea() == to->GetOwnerArea()) || IsNeighbour(from, to))
    return true;
  CList<int32_t> path;
  return CPathFind().FindLandAccessPath(tag, from, to, path);
}

namespace
{
bool FindEnemyNeighbour(const COwnerArea* area)
{
  // Contact needs a positive weight and a valid area on the other side. The enemy test is made
  // from this area's owner, not from the country whose agent is asking, so the answer is the same
  // for every agent and can be shared.
  const CCountryTag owner = area->GetOwnerTag();
  for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
    if (neighbour != nullptr && neighbour->weight > 0 && neighbour->area != nullptr && neighbour->area->IsValid() &&
        IsEnemyOf(owner, neighbour->area->GetOwnerTag()))
      return true;
  return false;
}
} // namespace

bool HasEnemyNeighbour(const COwnerArea* area)
{
  // Null and invalid areas are answered here, before the memo, so it is never asked about one.
  if (area == nullptr || !area->IsValid())
    return false;
  // The transport and the front ask it for every area of a theatre each pass: the answers are kept while the areas,
  // their first provinces' controllers and the war flags stay, which is all an answer reads.
  thread_local TAreaMemo<bool> memo;
  return memo.Get(area, GetAreaSearchSerial(), CRelationFlags::GetChangeCount(), [area] { return FindEnemyNeighbour(area); });
}

// With a country AI at hand its own control setting decides. Without one, the agent counts as pure
// AI unless its country is the one played locally, and also when there is no game state at all.
bool CAIUnit::IsPureAI() const
{
  if (m_AI != nullptr)
    return m_AI->HasFullControl();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state == nullptr || state->GetLocalCountry().GetIndex() != GetCountryTag().GetIndex();
}

const CAIStrategy* CAIUnit::GetStrategy() const
{
  const CCountry* country = GetCountry();
  return country != nullptr ? &country->GetAIStrategy() : nullptr;
}

// Copies the plan's objectives into the agent's unit record, which is a separate copy and does not
// follow the plan by itself. Units that are not armies have nothing to refill, and without a
// country AI there is no record to write to.
void CAIUnit::RefillObjectives(const CUnit& unit)
{
  if (unit.IsArmy() && m_AI != nullptr)
    m_AI->GetUnitRecord(unit, m_RecordMemo).objectives = unit.GetPlan().GetObjectives();
}

// The record belongs to m_FrontWeights and the map merely points at it. Do not hold the pointer
// across CalcFrontWeights, which takes the records back and fills them for other provinces.
CFrontRecord* CAIUnit::FindFrontRecord(int32_t province) const
{
  return m_FrontRecords.Find(province);
}

// The record belongs to m_DefenceRecords and is destroyed by the next CalcDefenceLine, so the
// pointer must not be kept across that call.
CFrontRecord* CAIUnit::FindDefenceRecord(int32_t province) const
{
  return m_DefenceMap.Find(province);
}

// --- The area of operations ---

void CAIUnit::UpdateUnitOpsArea(CTheatre* theatre)
{
  Step("CAIUnit::UpdateUnitOpsArea");
  const bool logging = IsLogCategoryEnabled(LOG_AI);
  if (logging)
    KLOG(LOG_AI) << "UpdateUnitOpsArea " << GetCountryTag().GetTag() << std::endl;
  // The flag is cleared ahead of the checks, so a call that returns early for a missing unit,
  // theatre or country also counts as handled.
  m_OpsAreaDirty = false;
  CUnit* unit = GetUnit();
  const CCountry* country = GetCountry();
  if (unit == nullptr || unit->GetUnitKind() != CUnit::KIND_THEATRE || theatre == nullptr || country == nullptr)
    return;
  const CAIStrategy& strategy = country->GetAIStrategy();
  const CCountryTag& own = country->GetCountryTag();
  const bool pureAI = IsPureAI();

  // Must run before the border search below and before AnalyseOpsArea, because both the allied
  // borders and CalcFrontWeights read m_ProtectAreas.
  CalcProtectAreas();
  m_OpsProvinces.RemoveAll();
  std::vector<int32_t> ids;

  // A player's plan steers its AI by its objectives; the AI's own country goes by its strategy.
  std::vector<const COwnerArea*> objectiveAreas;
  if (!pureAI)
    for (const CObjective& objective : unit->GetPlan().GetObjectives())
    {
      const CProvince* province = ProvinceById(objective.GetProvince());
      // An objective in a province the country already owns leads nowhere across the front, so it
      // adds no area.
      if (province == nullptr || SameCountry(province->GetOwner(), own))
        continue;
      const COwnerArea* area = province->GetOwnerArea();
      if (area != nullptr && !Holds(objectiveAreas, area))
        objectiveAreas.push_back(area);
    }

  std::vector<const CAreaBorder*> borders;
  for (const std::unique_ptr<CAreaBorder>& border : theatre->GetFronts())
    borders.push_back(border.get());
  // The borders of the allies whose areas the theatre protects.
  for (const COwnerArea* area : m_ProtectAreas)
  {
    if (area == nullptr || !IsAreaToProtect(*country, area))
      continue;
    const CCountry* owner = CountryOf(area->GetOwnerTag());
    if (owner == nullptr)
      continue;
    for (const CTheatre* allied : owner->GetAIStrategy().GetTheatres())
      for (const std::unique_ptr<CAreaBorder>& border : allied->GetFronts())
      {
        const CCountryTag& across = border->GetLocalEnemy();
        // An empty border is dropped here because the first province is read further down. Borders
        // that face the country itself, or that are already listed, are dropped as well.
        if (border->GetProvinces().empty() || SameCountry(across, own) ||
            Holds(borders, static_cast<const CAreaBorder*>(border.get())))
          continue;
        // A puppet takes on an ally's border only against a country it is itself at war with.
        if (country->IsPuppet() && !country->IsEnemy(across))
          continue;
        // The border is assigned to an area by its first province alone; the others are not looked
        // at.
        const CProvince* first = ProvinceById(border->GetProvinces().front());
        if (first != nullptr && first->GetOwnerArea() == area)
          borders.push_back(border.get());
      }
  }

  // True where a land neighbour has a valid area and is not held by an ally or cobelligerent, so
  // neutral ground counts as well as enemy ground. With objectiveOnly the neighbour must also lie
  // in one of the objective areas.
  const auto leadsInto = [&](const CProvince* province, bool objectiveOnly)
  {
    return AnyLandNeighbour(province, [&](const CProvince* neighbour)
    {
      if (country->IsAlliedOrCobelligerent(neighbour->GetController()) || !HasValidArea(neighbour))
        return false;
      return !objectiveOnly || Holds(objectiveAreas, static_cast<const COwnerArea*>(neighbour->GetOwnerArea()));
    });
  };
  // Runs parallel to borders by index, so borders must not be added, removed or reordered from
  // here on.
  std::vector<bool> objectiveBorder(borders.size(), false);
  bool anyObjectiveBorder = false;
  if (!objectiveAreas.empty())
    for (size_t index = 0; index < borders.size(); ++index)
      for (const int32_t id : borders[index]->GetProvinces())
        if (leadsInto(ProvinceById(id), true))
        {
          objectiveBorder[index] = true;
          anyObjectiveBorder = true;
          break;
        }

  for (size_t index = 0; index < borders.size(); ++index)
  {
    const CAreaBorder& border = *borders[index];
    const CCountryTag& across = border.GetLocalEnemy();
    const bool hostile = strategy.IsHostile(across);
    // A merely potential enemy counts when no border leads to an objective. In a hot theatre the
    // country must also be preparing war with it, so a border facing an untouched neighbour does
    // not draw troops away from the fighting.
    const bool potential = !anyObjectiveBorder && (!theatre->IsHot() || strategy.IsPreparingWarWith(across)) &&
                           strategy.IsPotentialEnemy(across);
    if (!border.IsFront() && !hostile && !objectiveBorder[index] && !potential)
      continue;
    // A border kept for its objective, whose opposite side is not hostile, is narrowed to the
    // provinces that touch an objective area. Against a hostile country every province facing
    // foreign ground is taken.
    const bool objectiveOnly = objectiveBorder[index] && !hostile;
    for (const int32_t id : border.GetProvinces())
    {
      CProvince* province = ProvinceById(id);
      if (!HasValidArea(province))
        continue;
      const CCountryTag& controller = province->GetController();
      const CCountry* held = CountryOf(controller);
      // Provinces held by others are skipped unless they are front provinces or their controller's
      // overlord is this country, so ground held by its puppets stays in.
      if (!SameCountry(controller, own) && !IsFrontProvince(*province, false) &&
          (held == nullptr || !SameCountry(held->GetOverlord(), own)))
        continue;
      if (!leadsInto(province, objectiveOnly))
        continue;
      m_OpsProvinces.Append(province);
      ids.push_back(id);
      if (logging)
        KLOG(LOG_AI) << "UpdateUnitOpsArea " << unit->GetName() << " " << id << " " << province->GetName()
                     << std::endl;
    }
  }

  // Nothing faces a danger the strategy names: the borders of the countries it fears most.
  if (m_OpsProvinces.IsEmpty() && m_TheatreId != 0)
    for (const std::unique_ptr<CAreaBorder>& border : theatre->GetFronts())
    {
      const CCountryTag& across = border->GetLocalEnemy();
      // Antagonism counts for the AI's own countries alone. With a threat of 70 and an antagonism
      // of 40 a pure AI gets 110 and takes the border, while a player's agent gets 70 and leaves
      // it. The sum must exceed 100; exactly 100 is not enough. Here the whole border is taken,
      // without asking what each province touches.
      const int32_t pressure = strategy.GetThreat(across) + (pureAI ? strategy.GetAntagonism(across) : 0);
      if (pressure <= 100)
        continue;
      for (const int32_t id : border->GetProvinces())
        if (CProvince* province = ProvinceById(id); HasValidArea(province))
        {
          m_OpsProvinces.Append(province);
          ids.push_back(id);
        }
    }
  m_Kept->NoteOpsArea(m_OpsProvinces);

  // Posted before AnalyseOpsArea, whose last step can append provinces of protected areas to
  // m_OpsProvinces. The plan therefore receives the provinces chosen above, and the additions stay
  // with the agent.
  Post(std::make_unique<CSetPlanOpsAreaCommand>(unit, ids, false));
  AnalyseOpsArea();
  RefillObjectives(*unit);
  UpdateCommandLevel(true);
  m_FullPass = true;
  m_TargetsValid = false;
}

void CAIUnit::SetTheatreChanged(bool changed)
{
  m_OpsAreaDirty = changed;
  // Worked out at once where the agent can: a flag left for its next pass would be lost by a save made
  // meanwhile, whose loaded game makes its agents anew from the plans.
  const CUnit* unit = GetUnit();
  // Where these conditions fail the flag stays set for a later pass. Where they hold,
  // UpdateUnitOpsArea clears it itself.
  if (changed && m_AI != nullptr && unit != nullptr && unit->GetUnitKind() == CUnit::KIND_THEATRE)
    if (CTheatre* theatre = GetTheatre())
      UpdateUnitOpsArea(theatre);
}

// Takes the area from the plan instead of choosing one, and posts no command. m_PlanAdopted then
// makes UpdateSubOpsArea return before it would pick another area. The protected areas have to be
// known before the analysis, because the front weights read them.
void CAIUnit::AdoptPlan(const CUnit& unit)
{

  m_PlanAdopted = true;
  m_AxisPlanned = true;
  m_OpsAreaDirty = false;
  m_OpsProvinces = unit.GetPlan().GetOpsArea();
  m_Kept->NoteOpsArea(m_OpsProvinces);
  if (unit.GetUnitKind() == CUnit::KIND_THEATRE)
    CalcProtectAreas();
  AnalyseOpsArea();
  RefillObjectives(unit);
}

// Changes the agent's own copy and its appraisal; nothing is posted, so the plan keeps the area it
// had.
void CAIUnit::SetOpsArea(const CList<CProvince*>& provinces)
{
  m_OpsProvinces = provinces;
  m_Kept->NoteOpsArea(m_OpsProvinces);
  AnalyseOpsArea();
}

// The order matters. AnalyseFront finds the enemy border and the reconnect targets and
// UpdateFrontState sets m_FrontAtWar, and CalcFrontWeights reads all of these. The weights also
// come last because they can append protected provinces to m_OpsProvinces, the very list the
// earlier steps are given as the front.
void CAIUnit::AnalyseOpsArea()
{
  AnalyseFront(m_OpsProvinces);
  CalcRearProvinces(m_OpsProvinces);
  if (const CUnit* unit = GetUnit(); unit != nullptr && unit->GetPlan().GetStance() == 0)
    CalcDefenceLine(m_OpsProvinces);
  UpdateFrontState();
  CalcFrontWeights();
}

// Collects the friendly land exactly two steps behind the front. The first step goes into a local
// list and the second into m_RearProvinces. With the front at A and friendly provinces B and C in
// a line behind it, B is passed over and C becomes the rear.
void CAIUnit::CalcRearProvinces(const CList<CProvince*>& front)
{
  m_RearProvinces.RemoveAll();
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  const auto behind = [country](const CProvince* province)
  { return HasValidArea(province) && country->IsAlliedOrCobelligerent(province->GetController()); };
  std::vector<CProvince*> second;
  for (const CProvince* province : front)
    ForEachPassable(province, [&](CProvince* neighbour, int32_t)
    {
      if (IsLand(neighbour) && behind(neighbour) && !front.Contains(neighbour) && !Holds(second, neighbour))
        second.push_back(neighbour);
    });
  for (const CProvince* province : second)
    ForEachPassable(province, [&](CProvince* neighbour, int32_t)
    {
      if (IsLand(neighbour) && behind(neighbour) && !front.Contains(neighbour) && !Holds(second, neighbour) &&
          !m_RearProvinces.Contains(neighbour))
        m_RearProvinces.Append(neighbour);
    });
}

// Sums up what the front touches in three flags and returns whether any of it is at war. A war
// sets the hostile flag too, so m_FrontAtWar never stands without m_FrontHostile.
bool CAIUnit::UpdateFrontState()
{
  m_FrontAtWar = false;
  m_FrontHostile = false;
  m_OwnFront = false;
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return false;
  const CAIStrategy& strategy = country->GetAIStrategy();
  const bool pureAI = IsPureAI();
  for (const CProvince* province : m_OpsProvinces)
  {
    // A player's agent counts any province of its area as its own front, whoever controls it. A
    // pure AI needs at least one that its country controls.
    if (SameCountry(province->GetController(), country->GetCountryTag()) || !pureAI)
      m_OwnFront = true;
    ai::AnyLandNeighbourHolder(province, [&](int32_t, const CCountryTag& controller)
    {
      if (country->IsEnemy(controller))
      {
        m_FrontAtWar = true;
        m_FrontHostile = true;
      }
      else if (strategy.IsHostile(controller))
        m_FrontHostile = true;
      // False keeps the walk going, since a later neighbour may still raise a flag.
      return false;
    });
  }
  return m_FrontAtWar;
}

// Appraises this agent, then the agents below it, and plans the axis last, when the whole branch
// is up to date.
void CAIUnit::RefreshFront()
{
  AnalyseOpsArea();
  UpdateCommandLevel(true);
  for (CAIAgent* child : GetChildren())
    if (CAIUnit* sub = AsUnitAI(child))
      sub->RefreshFront();
  UpdatePlanAxis();
}

void CAIUnit::UpdatePlanAxis()
{
  Step("CAIUnit::UpdatePlanAxis");
  CUnit* unit = GetUnit();
  // An agent bound to a theatre that also has a parent leaves the axis alone, and so does one that
  // works for a player, whose own axis must not be overwritten.
  if (unit == nullptr || (m_TheatreId != 0 && GetParent() != nullptr) || !IsPureAI())
    return;
  m_AxisPlanned = true;
  std::vector<int32_t> path;
  // Stays empty, so a second path still in the plan counts as a difference below and is removed by
  // the command.
  const std::vector<int32_t> path2;
  const CUnitPlan& plan = unit->GetPlan();
  // Under any other stance the path stays empty, and an axis the plan still has is taken away.
  if (plan.GetStance() == 3 || plan.GetStance() == 4)
  {
    // The pairs by distance, the first of equal ones in list order, so that the land search runs only until
    // the nearest reachable pair is found.
    struct SPair
    {
      int32_t distance;
      size_t order;
      CProvince* front;
      CProvince* objective;
    };
    std::vector<SPair> pairs;
    for (CProvince* front : m_OpsProvinces)
      for (const CObjective& objective : plan.GetObjectives())
        if (CProvince* target = ProvinceById(objective.GetProvince()))
        {
          const int32_t distance = front->GetDistanceTo(target);
          if (distance < 10000000)
            pairs.push_back({distance, pairs.size(), front, target});
        }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const SPair& a, const SPair& b) { return a.distance < b.distance; });
    for (const SPair& pair : pairs)
      if (CanReachByLand(GetCountryTag(), pair.front, pair.objective))
      {
        // CanReachByLand may have said yes for a shared area or an adjacency without any search,
        // so the route can still be missing. The axis is then empty; farther pairs are not tried.
        if (!FindLandPath(GetCountryTag(), pair.front, pair.objective, path))
          path.clear();
        break;
      }
  }
  // Compares which provinces the paths name, not their order, so that an axis through the same
  // provinces is not posted again on every pass.
  const auto same = [](const std::vector<int32_t>& old, const std::vector<int32_t>& now)
  {
    if (old.size() != now.size())
      return false;
    for (const int32_t id : old)
      if (!Holds(now, id))
        return false;
    return true;
  };
  if (same(plan.GetPath(), path) && same(plan.GetPath2(), path2))
    return;
  Post(std::make_unique<CSetPlanAxisCommand>(unit, path, path2));
}

// Gives the agent its area and returns true when one was posted. A theatre binds to its strategic
// theatre. Any other unit looks for a front point, first along the plan's axis and then near its
// objectives, and widens it to a stretch that suits its strength. Without a point, it takes
// borders at war near objectives on allied ground.
bool CAIUnit::UpdateSubOpsArea()
{
  Step("CAIUnit::UpdateSubOpsArea");
  CUnit* unit = GetUnit();
  CCountry* country = GetCountry();
  if (unit == nullptr || country == nullptr)
    return false;
  if (m_AI != nullptr)
    m_AI->RemoveUnitAIsBelow(unit);
  // If a superior is run by another agent, that agent commands here, and this one leaves area and
  // plan untouched.
  for (const CUnit* above = unit->GetParent(); above != nullptr; above = above->GetParent())
    if (above->GetAIUnit() != nullptr && above->GetAIUnit() != this)
      return false;
  // A plan just taken over keeps its area and its theatre binding (see AdoptPlan).
  if (m_PlanAdopted)
    return false;
  if (unit->GetUnitKind() == CUnit::KIND_THEATRE)
  {
    if (unit->GetLocation() == nullptr)
      return false;
    for (CTheatre* theatre : country->GetAIStrategy().GetTheatres())
    {
      const auto number = static_cast<int32_t>(theatre->GetId().GetNumber());
      bool served = false;
      // A theatre already served by another theatre agent is passed over, as is one assigned to a
      // different unit, so two agents do not work the same theatre.
      if (m_AI != nullptr)
        for (const CAIUnit* other : m_AI->GetUnitAIs())
          served = served || (other != this && other->GetTheatreId() == number && other->IsTheatreAI());
      if (served || theatre->GetUnit() != unit)
        continue;
      // Has to be set before the call, because UpdateUnitOpsArea tries its threat fallback only
      // when the id is not zero.
      m_TheatreId = number;
      UpdateUnitOpsArea(theatre);
      Post(std::make_unique<CSetPlanAttributesCommand>(unit, true, 1, 0, 0, -CFixedPoint::One(), -CFixedPoint::One()));
      return true;
    }
    return false;
  }

  const CUnitPlan& plan = unit->GetPlan();
  const auto allied = [country](const CProvince* province)
  { return country->IsAlliedOrCobelligerent(province->GetController()); };

  // The front point: where the plan's axis leaves allied ground.
  CProvince* point = nullptr;
  {
    // Walks the axis until it leaves allied ground and takes the last allied province before that.
    // On a path of allied A and B followed by enemy C the point is B. A path that starts on
    // foreign ground gives none. One that never leaves allied ground gives its last province,
    // provided that one touches land held by others.
    CProvince* last = nullptr;
    bool left = false;
    for (const int32_t id : plan.GetPath())
    {
      CProvince* province = ProvinceById(id);
      if (province == nullptr)
        continue;
      if (!allied(province))
      {
        point = last;
        left = true;
        break;
      }
      last = province;
    }
    if (!left && last != nullptr &&
        AnyLandNeighbour(last, [&](const CProvince* n) { return HasValidArea(n) && !allied(n); }))
      point = last;
  }

  std::vector<const CTheatre*> theatres;
  {
    CList<CCountryTag> side;
    country->GetAlliesAndCobelligerents(side);
    for (const CCountryTag& tag : side)
      if (const CCountry* member = CountryOf(tag))
        for (const CTheatre* theatre : member->GetAIStrategy().GetTheatres())
          theatres.push_back(theatre);
  }

  // Borders that face the holder of an objective. They are gathered only when the axis gave no
  // point; otherwise the list stays empty and the allied areas further down add nothing.
  std::vector<const CAreaBorder*> remembered;
  const CProvince* location = unit->GetLocation();
  if (point == nullptr)
  {
    float best = 1000000.0f;
    for (const CObjective& objective : plan.GetObjectives())
    {
      const CProvince* target = ProvinceById(objective.GetProvince());
      if (target == nullptr || country->IsFriend(target->GetController(), true))
        continue;
      const CCountryTag& holder = target->GetController();
      const bool atWar = country->IsEnemy(holder);
      for (const CTheatre* theatre : theatres)
        for (const std::unique_ptr<CAreaBorder>& border : theatre->GetFronts())
        {
          bool candidate = false;
          for (const int32_t id : border->GetProvinces())
          {
            CProvince* province = ProvinceById(id);
            if (province == nullptr ||
                !AnyLandNeighbour(province, [&](const CProvince* n)
                {
                  // Across the border must stand the objective's holder or, when the country is at
                  // war with that holder, any of its enemies.
                  return HasValidArea(n) &&
                         (SameCountry(n->GetController(), holder) || (atWar && country->IsEnemy(n->GetController())));
                }))
              continue;
            candidate = true;
            // The cost is the distance plus 10, cut to a tenth in the unit's own theatre and again
            // in its own or a neighbouring area. A province 490 away with both cuts costs 500,
            // then 50, then 5, and beats one only 40 away without them, which costs 50. The added
            // 10 keeps a distance of zero from making the cuts meaningless.
            float cost = static_cast<float>(province->GetDistance(target->GetId()) + 10);
            if (location != nullptr && location->GetTheatreId() == theatre->GetId())
              cost *= 0.1f;
            const COwnerArea* here = location != nullptr ? location->GetOwnerArea() : nullptr;
            if (here != nullptr && (province->GetOwnerArea() == here || AreNeighbourAreas(here, province->GetOwnerArea())))
              cost *= 0.1f;
            // The lowest cost is kept across all objectives, and on a tie the first one found
            // stays.
            if (cost < best)
            {
              best = cost;
              point = province;
            }
          }
          if (candidate && !Holds(remembered, static_cast<const CAreaBorder*>(border.get())))
            remembered.push_back(border.get());
        }
    }
  }

  if (point != nullptr)
  {
    const CAreaBorder* holding = nullptr;
    for (const CTheatre* theatre : theatres)
      for (const std::unique_ptr<CAreaBorder>& border : theatre->GetFronts())
        if (holding == nullptr && border->HoldsProvince(point->GetId()))
          holding = border.get();
    // Leaves before anything is changed, so the agent keeps its former area and the plan is not
    // touched.
    if (holding == nullptr)
      return false;
    // The agent's divisions, and those of the other agents, by where they stand or head to.
    const auto positionOf = [this](const CUnit* division) -> CProvince*
    {
      // A division on the move counts where it is heading; one without a destination counts where
      // it stands. The result can still be null, so callers check it.
      CProvince* destination = m_AI != nullptr ? m_AI->GetUnitDestination(division) : nullptr;
      return destination != nullptr ? destination : division->GetLocation();
    };
    std::vector<const CUnit*> mine;
    std::vector<const CUnit*> others;
    for (const CUnit* division : country->GetUnits())
    {
      if (division->GetUnitKind() != CUnit::KIND_DIVISION)
        continue;
      const CAIAgent* agent = division->FindNearestAIUnit();
      // Divisions are sorted by the nearest agent above them. Those with no agent belong to
      // neither list and do not affect the shares.
      if (agent == this)
        mine.push_back(division);
      else if (agent != nullptr)
        others.push_back(division);
    }
    int32_t otherCount = 0;
    for (const CUnit* division : others)
      if (const CProvince* at = positionOf(division); at != nullptr && holding->HoldsProvince(at->GetId()))
        ++otherCount;
    const int32_t divisions = unit->CountMatchingUnits(true, false, nullptr, true);
    const auto size = static_cast<int32_t>(holding->GetProvinces().size());
    // The share is the number of divisions per border province, and the width is the agent's fair
    // part at that density. With 10 provinces, 6 divisions of its own and 14 of others, the share
    // is 2 and the width 3. Alone with 2 divisions the share is 0.2, which would give 10
    // provinces, but the cap allows one per division, so 2.
    const float share = size > 0 ? static_cast<float>(otherCount + divisions) / static_cast<float>(size) : 0.0f;
    int32_t width = 1;
    if (share > 0.0f)
      width = std::max(1, std::min(static_cast<int32_t>(std::lround(static_cast<float>(divisions) / share)),
                                   std::max(divisions, 1)));
    m_OpsProvinces.RemoveAll();
    m_OpsProvinces.Append(point);
    // Widens from the point by distance, taking the border's earlier province on a tie. The
    // Contains test keeps provinces from being added twice, and the loop ends early when the
    // border has no more to give.
    while (m_OpsProvinces.GetSize() < width)
    {
      CProvince* nearest = nullptr;
      int32_t distance = 0;
      for (const int32_t id : holding->GetProvinces())
      {
        CProvince* province = ProvinceById(id);
        if (province == nullptr || m_OpsProvinces.Contains(province))
          continue;
        const int32_t d = point->GetDistanceTo(province);
        if (nearest == nullptr || d < distance)
        {
          nearest = province;
          distance = d;
        }
      }
      if (nearest == nullptr)
        break;
      m_OpsProvinces.Append(nearest);
    }
    // Allied areas its own divisions hold at least as strongly as the other agents' take in the other borders'
    // provinces there.
    std::vector<const COwnerArea*> seen;
    for (const CUnit* division : mine)
    {
      const CProvince* at = division->GetLocation();
      const COwnerArea* area = at != nullptr ? at->GetOwnerArea() : nullptr;
      if (area == nullptr || !area->IsValid() || area == point->GetOwnerArea() || Holds(seen, area) ||
          !country->IsAlliedOrCobelligerent(area->GetOwnerTag()))
        continue;
      seen.push_back(area);
      const auto heading = [&](const std::vector<const CUnit*>& units)
      {
        int32_t count = 0;
        for (const CUnit* u : units)
          if (const CProvince* to = positionOf(u); to != nullptr && to->GetOwnerArea() == area)
            ++count;
        return count;
      };
      // A tie goes to this agent: with 2 divisions against 2 it takes the area's provinces, with 1
      // against 2 it does not.
      if (heading(mine) < heading(others))
        continue;
      for (const CAreaBorder* border : remembered)
      {
        if (border == holding)
          continue;
        for (const int32_t id : border->GetProvinces())
          if (CProvince* province = ProvinceById(id);
              province != nullptr && province->GetOwnerArea() == area && !m_OpsProvinces.Contains(province))
            m_OpsProvinces.Append(province);
      }
    }
    m_Kept->NoteOpsArea(m_OpsProvinces);
    std::vector<int32_t> ids;
    for (const CProvince* province : m_OpsProvinces)
      ids.push_back(province->GetId());
    // The ids are gathered and posted before RefreshFront, which may extend m_OpsProvinces with
    // protected provinces that are not part of the plan's area.
    Post(std::make_unique<CSetPlanOpsAreaCommand>(unit, ids, false));
    RefillObjectives(*unit);
    RefreshFront();
    return true;
  }

  // Objectives on allied ground: the borders near them that face a war, where the enemy holds a small area.
  m_OpsProvinces.RemoveAll();
  std::vector<int32_t> ids;
  std::vector<const CAreaBorder*> considered;
  for (const CObjective& objective : plan.GetObjectives())
  {
    const CProvince* target = ProvinceById(objective.GetProvince());
    if (target == nullptr || !allied(target))
      continue;
    for (const CTheatre* theatre : theatres)
      for (const std::unique_ptr<CAreaBorder>& border : theatre->GetFronts())
      {
        if (Holds(considered, static_cast<const CAreaBorder*>(border.get())) ||
            !country->IsEnemy(border->GetLocalEnemy()))
          continue;
        // Noted before it is judged, so a border that lies near two objectives does not add its
        // provinces twice.
        considered.push_back(border.get());
        bool near = false;
        for (const int32_t id : border->GetProvinces())
        {
          const CProvince* province = ProvinceById(id);
          if (province == nullptr || province->GetOwnerArea() != target->GetOwnerArea() ||
              province->GetDistanceTo(target) > 600)
            continue;
          // The border province must share the objective's owner area, lie within 600 of it and
          // touch an enemy area of fewer than 5 provinces. HasValidArea must stay first, since the
          // area is dereferenced for its count.
          near = AnyLandNeighbour(province, [&](const CProvince* n)
          {
            return HasValidArea(n) && country->IsEnemy(n->GetController()) && n->GetOwnerArea()->GetProvinceCount() < 5;
          });
          if (near)
            break;
        }
        if (!near)
          continue;
        for (const int32_t id : border->GetProvinces())
          if (CProvince* province = ProvinceById(id))
          {
            m_OpsProvinces.Append(province);
            ids.push_back(id);
          }
      }
  }
  m_Kept->NoteOpsArea(m_OpsProvinces);
  // An area found is posted on every call alike; an empty one only replaces an area the plan still has.
  if (plan.GetOpsArea().IsEmpty() && m_OpsProvinces.IsEmpty())
    return false;
  Post(std::make_unique<CSetPlanOpsAreaCommand>(unit, ids, false));
  RefillObjectives(*unit);
  RefreshFront();
  return true;
}

// --- Protected areas and the front's appraisal ---

void CAIUnit::CalcProtectAreas()
{
  Step("CAIUnit::CalcProtectAreas");
  const bool logging = IsLogCategoryEnabled(LOG_AI);
  if (logging)
    KLOG(LOG_AI) << "CalcProtectAreas " << GetCountryTag().GetTag() << std::endl;
  m_ProtectAreas.RemoveAll();
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  for (const std::unique_ptr<CCountryValue>& entry : country->GetAIStrategy().GetProtectList().GetEntries())
    if (const CCountry* protectedCountry = entry != nullptr ? CountryOf(entry->GetCountryTag()) : nullptr)
      for (COwnerArea* area : protectedCountry->GetOwnerAreas())
        if (area != nullptr && !m_ProtectAreas.Contains(area))
          m_ProtectAreas.Append(area);
  // The supply groups of the theatre's areas: the areas of other countries in them that the theatre claims.
  if (const CTheatre* theatre = GetTheatre())
  {
    // Every agent works its areas out daily: the list keeps its block on the thread.
    const TScratchLease<SAreaGroups> kept;
    // A reference into the leased object, so it is valid only while kept lives.
    std::vector<const CSupplierArea*>& groups = kept->groups;
    for (const COwnerArea* area : theatre->GetAreas())
    {
      const CSupplierArea* group = area != nullptr ? area->GetSupplierArea() : nullptr;
      // Several areas can belong to one supply group. Each group is handled once, or its claimed
      // areas would be collected again for every member.
      if (group == nullptr || Holds(groups, group))
        continue;
      groups.push_back(group);
      if (ai::HoldMoreThanOneProvince(*group))
        theatre->CollectClaimedAreas(group->GetAreas(), m_ProtectAreas);
    }
  }
  if (logging)
    KLOG(LOG_AI) << "CalcProtectAreas protecting " << GetCountryTag().GetTag() << " " << m_ProtectAreas.GetSize()
                 << std::endl;
}

// Must follow every change to m_EnemyBorderProvinces, also when it was just emptied. It refills
// the copy that CalcFrontWeights searches and raises the version, which tells a reader that what
// it worked out from the old border is stale.
void CAIUnit::NoteEnemyBorderChanged()
{
  SKeptReads::Refill(m_Kept->enemyBorder, m_EnemyBorderProvinces);
  ++m_Kept->enemyBorderVersion;
}

// Finds the land across the front that no friend holds, rates it by closeness to the objectives,
// and then looks for own areas the enemy has cut off, with the enemy provinces on the way to them.
void CAIUnit::AnalyseFront(const CList<CProvince*>& front)
{
  m_EnemyBorderProvinces.RemoveAll();
  const CCountry* country = GetCountry();
  if (country == nullptr)
  {
    NoteEnemyBorderChanged();
    return;
  }
  // Each neighbour is looked for among those found so far in their copy side by side, not in the list's nodes.
  std::vector<CProvince*>& found = m_Kept->enemyBorder;
  // The list and this copy start empty together and grow together; the duplicate test looks in the
  // copy, so adding to one without the other would break it.
  found.clear();
  for (const CProvince* province : front)
    ai::AnyLandNeighbourHolder(province, [&](int32_t id, const CCountryTag& controller)
    {
      if (!country->IsFriend(controller, false))
        if (CProvince* neighbour = ProvinceById(id); !SKeptReads::Lists(found, neighbour))
        {
          m_EnemyBorderProvinces.Append(neighbour);
          found.push_back(neighbour);
        }
      return false;
    });
  NoteEnemyBorderChanged();
  const CUnit* unit = GetUnit();
  if (unit == nullptr)
    return;

  // Closeness to the objectives, 100 for the nearest enemy border province and 0 for the farthest.
  m_ObjectiveCloseness.clear();
  float largest = 0.0f;
  float smallest = 1000000.0f;
  for (const CProvince* border : m_EnemyBorderProvinces)
  {
    const COwnerArea* area = border->GetOwnerArea();
    if (area == nullptr || !area->IsValid())
      continue;
    int64_t sum = 0;
    int32_t count = 0;
    // Only objectives in the border province's own owner area count, so a province whose area
    // holds none gets no entry at all.
    for (const CObjective& objective : unit->GetPlan().GetObjectives())
      if (const CProvince* target = ProvinceById(objective.GetProvince()); target != nullptr && target->GetOwnerArea() == area)
      {
        sum += border->GetDistance(target->GetId());
        ++count;
      }
    if (count == 0)
      continue;
    const auto average = static_cast<float>(static_cast<double>(sum) / count);
    m_ObjectiveCloseness[border->GetId()] = average;
    largest = std::max(largest, average);
    smallest = std::min(smallest, average);
  }
  // The scale is turned round, so that near becomes high. Averages of 200, 300 and 600 become 100,
  // 75 and 0, the middle one as (600 - 300) * 100 / 400. The test keeps equal distances from
  // dividing by zero.
  if (largest - smallest > 0.0f)
    for (auto& [id, value] : m_ObjectiveCloseness)
      value = (largest - value) * 100.0f / (largest - smallest);

  // Own landlocked areas that the enemy cut off from the front, and the enemy provinces on the way to them.
  m_ReconnectTargets.RemoveAll();
  m_CutOffProvinces.RemoveAll();
  const CCountryTag& own = country->GetCountryTag();
  std::vector<const COwnerArea*> frontAreas;
  for (const CProvince* province : m_OpsProvinces)
  {
    const COwnerArea* area = province->GetOwnerArea();
    if (SameCountry(province->GetController(), own) && area != nullptr && area->IsValid() &&
        !Holds(frontAreas, area) && HasEnemyNeighbour(area))
      frontAreas.push_back(area);
  }
  const CProvince* capital = country->GetActingCapitalLocation();
  const COwnerArea* capitalArea = capital != nullptr ? capital->GetOwnerArea() : nullptr;
  for (COwnerArea* area : country->GetOwnerAreas())
  {
    // The capital's own area is not treated as cut off. Areas without provinces are skipped
    // because a first province is needed as the route's goal later on.
    if (area == nullptr || !area->IsValid() || !area->IsLandlocked() || area == capitalArea ||
        !HasEnemyNeighbour(area) || area->GetProvinceCount() == 0)
      continue;
    for (const COwnerArea* from : frontAreas)
    {
      if (from == area)
        continue;
      CList<COwnerArea*> path;
      if (!FindAreaPath(const_cast<COwnerArea*>(from), area, CAccessAreaCostCallback(own), path))
        continue;
      // The route counts its start too.
      if (path.GetSize() + 1 >= 3)
        continue;
      CList<COwnerArea*> safe;
      // A route through safe areas means that the area is still connected, so there is nothing to
      // reopen from here.
      if (FindAreaPath(const_cast<COwnerArea*>(from), area, CSafeAreaCostCallback(own), safe))
        continue;
      for (CProvince* province : area->GetProvinces())
        if (!m_CutOffProvinces.Contains(province))
          m_CutOffProvinces.Append(province);
      std::vector<CProvince*> candidates;
      for (CProvince* province : m_OpsProvinces)
        if (province->GetOwnerArea() == from && !Holds(candidates, province))
          candidates.push_back(province);
      std::vector<CProvince*> chosen;
      // Picks up to three different front provinces, each time the one closest to any province of
      // the cut-off area. Candidates at a distance of 100000 or more are never picked, and the
      // loop stops when none is left.
      while (chosen.size() < 3)
      {
        CProvince* best = nullptr;
        int32_t distance = 100000;
        for (const CProvince* target : area->GetProvinces())
          for (CProvince* candidate : candidates)
            if (!Holds(chosen, candidate))
              if (const int32_t d = candidate->GetDistanceTo(target); d < distance)
              {
                distance = d;
                best = candidate;
              }
        if (best == nullptr)
          break;
        chosen.push_back(best);
      }
      CProvince* goal = area->GetFirstProvince();
      for (CProvince* start : chosen)
      {
        CList<int32_t> route;
        if (!CPathFind().FindLandAccessPath(own, start, goal, route))
          continue;
        // Of each route only the steps an enemy controls are kept. CalcFrontWeights later doubles
        // the weight of front provinces next to them.
        for (const int32_t id : route)
          if (CProvince* step = ProvinceById(id);
              step != nullptr && country->IsEnemy(step->GetController()) && !m_ReconnectTargets.Contains(step))
            m_ReconnectTargets.Append(step);
      }
    }
  }
}

// Chooses for each front province who holds the line there: the province itself or a friendly
// neighbour. Supply sources weigh 100 and other defenders 50, and a province chosen twice is
// entered once.
void CAIUnit::CalcDefenceLine(const CList<CProvince*>& front)
{
  // The map points into m_DefenceRecords, so it is emptied before the records are destroyed.
  m_DefenceMap.Clear();
  m_DefenceRecords.clear();
  m_FrontNeighbours.Forget();
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  const auto add = [this](CProvince* province, float weight)
  {
    auto record = std::make_unique<CFrontRecord>();
    record->province = province;
    record->weight = weight;
    m_DefenceMap.Set(province->GetId(), record.get());
    m_DefenceRecords.push_back(std::move(record));
  };
  for (CProvince* province : front)
  {
    if (IsSupplySource(province) && !m_DefenceMap.Contains(province->GetId()))
    {
      add(province, 100.0f);
      continue;
    }
    int32_t enemyCrossings = 0;
    int32_t friends = 0;
    int32_t friendsInFront = 0;
    CProvince* candidate = nullptr;
    bool crossing = false;
    ForEachPassable(province, [&](CProvince* neighbour, int32_t kind)
    {
      if (!IsLand(neighbour))
        return;
      const bool over = kind == ADJACENCY_SEA || kind == ADJACENCY_RIVER;
      const CCountryTag& controller = neighbour->GetController();
      if (over && country->IsEnemy(controller))
        ++enemyCrossings;
      if (!country->IsAlliedOrCobelligerent(controller))
        return;
      ++friends;
      const bool inFront = front.Contains(neighbour);
      if (inFront)
        ++friendsInFront;
      // Friendly ground behind the front is preferred: a neighbour on the front is taken only
      // while there is no candidate yet, and one behind it replaces whatever was there.
      if (!inFront || candidate == nullptr)
      {
        candidate = neighbour;
        crossing = crossing || over;
      }
    });
    const int32_t outside = friends - friendsInFront;
    CProvince* defender = candidate;
    // With several friendly neighbours behind it, or no friend at all, the province defends
    // itself. With exactly one behind, the stronger ground wins and a tie stays forward. A fort of
    // 1 with one enemy crossing gives 20 against 20 for a fort of 1 behind a river, so it holds.
    // Without fort and crossing it is 0 against 20, and the line falls back.
    if (outside > 1 || candidate == nullptr ||
        (outside == 1 && 10 * (province->GetFortLevel() + enemyCrossings) >=
                             10 * candidate->GetFortLevel() + (crossing ? 10 : 0)))
      defender = province;
    if (!m_DefenceMap.Contains(defender->GetId()))
      add(defender, 50.0f);
  }
}

// Gives every province of the area a weight and keeps the records in falling order of it. It
// depends on AnalyseFront and UpdateFrontState having run for the same area, and it is the step
// that adds the protected areas' threatened provinces to m_OpsProvinces.
void CAIUnit::CalcFrontWeights()
{
  const CUnit* unit = GetUnit();
  const CCountry* country = GetCountry();
  if (unit == nullptr || country == nullptr || m_OpsProvinces.IsEmpty())
    return;
  const CAIStrategy& strategy = country->GetAIStrategy();
  const bool pureAI = IsPureAI();
  // Single precision stored after each step of double arithmetic, as every machine computes it.
  const auto f = [](double value) { return static_cast<float>(value); };
  const int32_t entry = m_OpsProvinces.GetSize();
  // The early return on an empty area keeps this from dividing by zero. With 3 line divisions on
  // 12 provinces the step is 0.25, so the share below reaches 1 at every fourth province.
  const float step = f(static_cast<double>(m_LineDivisions.GetSize() % entry) / entry);
  float share = 0.0f;
  m_TotalFrontWeight = 0.0f;
  m_FrontWeightSpare = 0.0f;
  // The map points at the records, so it is cleared before they are moved to the spares.
  m_FrontRecords.Clear();
  // The records are refilled, not made anew: every agent weighs its front again when its area moves.
  std::vector<std::unique_ptr<CFrontRecord>>& spare = m_Kept->spareRecords;
  for (std::unique_ptr<CFrontRecord>& record : m_FrontWeights)
    spare.push_back(std::move(record));
  m_FrontWeights.clear();
  m_FrontNeighbours.Forget();
  const int32_t stance = unit->GetPlan().GetStance();

  std::vector<const COwnerArea*> objectiveAreas;
  if (!pureAI)
    for (const CObjective& objective : unit->GetPlan().GetObjectives())
      if (const CProvince* target = ProvinceById(objective.GetProvince()))
        if (const COwnerArea* area = target->GetOwnerArea(); area != nullptr && !Holds(objectiveAreas, area))
          objectiveAreas.push_back(area);
  if (IsLogCategoryEnabled(LOG_AI))
    KLOG(LOG_AI) << "CalcFrontWeights() " << GetCountryTag().GetTag() << std::endl;

  // The protected areas' provinces that border an enemy of their country join the front.
  for (const COwnerArea* area : m_ProtectAreas)
  {
    if (area == nullptr || !area->IsValid())
      continue;
    const CCountryTag owner = area->GetOwnerTag();
    for (CProvince* province : area->GetProvinces())
    {
      if (m_OpsProvinces.Contains(province) || province->GetTemplate() == nullptr)
        continue;
      for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
        if (const CProvince* neighbour = ProvinceById(adjacency.neighbour);
            IsLand(neighbour) && IsEnemyOf(neighbour->GetOwner(), owner))
        {
          m_OpsProvinces.Append(province);
          break;
        }
    }
  }
  // Noted again after the additions, because the loop below walks the kept copy, not the list
  // itself.
  m_Kept->NoteOpsArea(m_OpsProvinces);

  // Taken after the protected provinces have joined, so the length is that of the whole front,
  // while entry still holds the size from before.
  const auto front = static_cast<double>(m_OpsProvinces.GetSize());
  const std::vector<CProvince*>& enemyBorder = m_Kept->EnemyBorder(m_EnemyBorderProvinces);
  for (CProvince* province : m_Kept->OpsArea(m_OpsProvinces))
  {
    std::unique_ptr<CFrontRecord> record = m_Kept->TakeRecord();
    record->province = province;
    bool hostile = false;
    int32_t allies = 0;
    int32_t border = 0;
    // A neighbour is read only for its area, where its controller is not hostile.
    ai::AnyLandNeighbourHolder(province, [&](int32_t id, const CCountryTag& controller)
    {
      CProvince* const neighbour = ProvinceById(id);
      if (strategy.IsHostile(controller) ||
          Holds(objectiveAreas, static_cast<const COwnerArea*>(neighbour->GetOwnerArea())))
        hostile = true;
      if (country->IsAlliedOrCobelligerent(controller))
        ++allies;
      else if (SKeptReads::Lists(enemyBorder, neighbour))
        ++border;
      return false;
    });
    // Whole-number division drops the remainder: a defend value of 40 counts 20 in peace and 5 in
    // war, and a value of 7 gives 3 and then 0.
    int32_t defend = strategy.GetDefendValue(province->GetId()) / 2;
    float weight = 10.0f;
    const int32_t forts = province->GetFortLevel();
    if (m_FrontAtWar)
    {
      defend /= 4;
      // Under a stance above 2 the weight favours supply sources and the way to cut-off areas.
      // Each adjacent reconnect target doubles it, so a supply source next to two of them goes
      // from 15 to 60.
      if (stance > 2)
      {
        if (IsSupplySource(province))
          weight = 15.0f;
        for (const CProvince* target : m_ReconnectTargets)
          if (IsNeighbour(province, target))
            weight = f(static_cast<double>(weight) * 2.0);
      }
      else
      {
        // Under the lower stances friendly neighbours, forts and supply count. In an area of 8
        // provinces, 3 allied neighbours give 20; a fort of 2 makes that 2 * 5 + 20 + 20 = 50, and
        // a supply source ends at 150.
        const COwnerArea* area = province->GetOwnerArea();
        if (area != nullptr && area->GetProvinceCount() > 5)
          weight = f(10.0 * allies - 10.0);
        if (allies > 1 || border < 3)
          weight = f(forts * 5.0 + static_cast<double>(weight) + 20.0);
        if (IsSupplySource(province))
          weight = f(static_cast<double>(weight) + 100.0);
      }
    }
    else if (m_LineDivisions.GetSize() < m_OpsProvinces.GetSize())
    {
      // The peace-time bonus goes to as many provinces as there are line divisions, spread along the front.
      share = f(static_cast<double>(share) + step);
      weight = f(forts * 5.0 + 10.0);
      if (share >= 1.0f)
      {
        weight = f(static_cast<double>(weight) + 20.0);
        share = f(static_cast<double>(share) - 1.0);
      }
    }
    // A short stretch of a long front weighs three times as much.
    if (unit->GetUnitKind() == CUnit::KIND_THEATRE)
    {
      int32_t count = 0;
      if (const COwnerArea* area = province->GetOwnerArea())
        for (const std::unique_ptr<CAreaBorder>& section : area->GetLandBorders())
          if (section->HoldsProvince(province->GetId()))
          {
            count = static_cast<int32_t>(section->GetProvinces().size());
            break;
          }
      // Measured against the whole front: a stretch of 3 provinces on a front of 20 is 0.15 and is
      // tripled, while one of 4 is 0.2 and is not. The front length is a double, so the division
      // keeps its fraction.
      if (count / front < 0.2)
        weight = f(static_cast<double>(weight) * 3.0);
    }
    float total = pureAI ? f(static_cast<double>(defend) + weight) : weight;
    // In a war, a province that touches neither hostile ground nor an objective area weighs
    // nothing. It still gets a record, so FindFrontRecord finds it.
    if (m_FrontAtWar && !hostile)
      total = 0.0f;
    record->weight = total;
    m_TotalFrontWeight = f(static_cast<double>(m_TotalFrontWeight) + total);
    // The plain pointer is taken before the record is moved into the list, as the map needs it
    // afterwards. It stays good when the vector grows, because the vector holds owning pointers
    // and not the records themselves.
    CFrontRecord* kept = record.get();
    // Finds the first lighter record, so the list falls in weight and equal weights keep the order
    // of the front. Into 50, 30, 30 a new 40 goes second and a new 30 goes last.
    const auto at = std::upper_bound(m_FrontWeights.begin(), m_FrontWeights.end(), total,
                                     [](float weight, const std::unique_ptr<CFrontRecord>& other)
                                     { return weight > other->weight; });
    m_FrontWeights.insert(at, std::move(record));
    m_FrontRecords.Set(province->GetId(), kept);
  }
}

// Passes the stance down to all agents below before it plans its own axis. The two KEEP values
// leave the air and naval stances of the plan as they are.
void CAIUnit::SetStance(int32_t stance)
{
  Step("CAIUnit::SetStance");
  m_AxisPlanned = true;
  if (const CUnit* unit = GetUnit())
    Post(std::make_unique<CSetPlanAttributesCommand>(unit, true, stance,
                                                     CSetPlanAttributesCommand::KEEP_AIR_OR_NAVAL_STANCE,
                                                     CSetPlanAttributesCommand::KEEP_AIR_OR_NAVAL_STANCE,
                                                     -CFixedPoint::One(), -CFixedPoint::One()));
  for (CAIAgent* child : GetChildren())
    if (CAIUnit* sub = AsUnitAI(child))
      sub->SetStance(stance);
  UpdatePlanAxis();
  // AnalyseOpsArea works out the defence line only under stance 0, so a change to that stance has
  // to build it here.
  if (stance == 0)
    CalcDefenceLine(m_OpsProvinces);
  CalcFrontWeights();
  // The whole reserve is released, to be sorted again under the new stance.
  for (const CArmy* division : m_ReserveDivisions)
    if (m_AI != nullptr && division != nullptr)
      if (SUnitAIRecord* record = m_AI->FindUnitRecord(*division))
        record->reserve = false;
  // Tested before the list is emptied, since its content tells whether any division has to be
  // sorted again. The records' reserve flags are cleared first for the same reason: afterwards
  // nothing would say which divisions had been held back.
  if (!m_ReserveDivisions.IsEmpty())
    m_ResortUnits = true;
  m_ReserveDivisions.RemoveAll();
}
