// The theatre agent's unit sorting: its land, naval and air lists rebuilt from the country's units in the
// country's list order, and its divisions split into the line and a reserve. The reserve marks live in the country
// AI's records of this machine; the only thing that reaches the game is the stop of an idle support attack, by
// command. Every pick goes to the first candidate in list order on ties.
#include "ai/aiunit.h"

#include "ai/ai.h"
#include "ai/aiprovinces.h"
#include "ai/aistrategy.h"
#include "ai/aiunitland_local.h"
#include "ai/aiunitqueries.h"
#include "combat/combat.h"
#include "country/country.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/theatre.h"
#include "orders/order.h"
#include "province/province.h"
#include "script/keywords.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"
#include "unit/unitplan.h"
#include "unit/unitqueries.h"
#include "unit/unitroster.h"

#include "core/prefetch.h"
#include "core/scratchlease.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace
{
using ai::IsLand;
using ai::ProvinceById;

bool HasValidArea(const CProvince* province)
{
  return province != nullptr && province->GetOwnerArea() != nullptr && province->GetOwnerArea()->IsValid();
}

struct SCondition
{
  float strength = 0.0f;
  float organisation = 0.0f;
};

SCondition ConditionOf(const CUnit& unit)
{
  SCondition condition;
  GetAverageStrengthAndOrganisation(unit, condition.strength, condition.organisation);
  return condition;
}

// An air group of carrier wings flying from a carrier whose fleet the agent commands.
bool FliesFromAgentsCarrier(const CUnit& unit, const CAIAgent* agent)
{
  // The kind first: the sort asks this of every unit of the country, and most are no air groups.
  if (!unit.IsAir())
    return false;
  const CSubUnitDefinition* first = unit.GetFirstSubUnitDefinition();
  const CUnitBase* base = unit.GetBase();
  if (first == nullptr || !first->IsCag() || base == nullptr || !base->IsCarrier())
    return false;
  const CUnit* fleet = static_cast<const CUnitBaseCarrier*>(base)->GetShip().GetUnit();
  return fleet != nullptr && fleet->FindNearestAIUnit() == agent;
}

// The reserve's strength limit by the plan's balance of power.
float ReserveStrengthLimit(const CUnitPlan& plan)
{
  const float ratio = static_cast<float>(plan.GetPowerRatio().GetRaw()) / 1000.0f;
  if (ratio > 2.0f)
    return 0.7f;
  if (ratio > 1.5f)
    return 0.6f;
  if (ratio < 0.25f)
    return 0.2f;
  if (ratio < 0.5f)
    return 0.3f;
  if (ratio < 0.75f)
    return 0.4f;
  return 0.5f;
}

// Fills a list again in the nodes it already holds, appending only past them and dropping those left over: the sort
// rebuilds its lists twice a day for every agent, and freeing and allocating every node again cost more than the
// sort's own work. Same values, same order as emptying the list and appending.
template <typename T> class CListRefill
{
public:
  explicit CListRefill(CList<T>& list) : m_List(list), m_Next(list.GetHead())
  {
    if (m_Next != nullptr)
      PrefetchForWrite(m_Next);
  }

  void Append(const T& value)
  {
    if (m_Next == nullptr)
    {
      m_List.Append(value);
      return;
    }
    m_Next->value = value;
    m_Next = m_Next->next;
    // The next node lies apart from this one: asked for now, it has come by the next append.
    if (m_Next != nullptr)
      PrefetchForWrite(m_Next);
  }

  void DropRest()
  {
    while (m_Next != nullptr)
    {
      typename CList<T>::Node* next = m_Next->next;
      m_List.RemoveAt(m_Next);
      m_Next = next;
    }
  }

private:
  CList<T>& m_List;
  typename CList<T>::Node* m_Next;
};

// The unit's first lines: its kind, its order, its battles, its agent, its parent, its sub-units and, just past
// them, its aggregate type's pointer lie there.
void PrefetchUnitLines(const CUnit& unit)
{
  const auto& subUnits = unit.GetSubUnits();
  PrefetchLinesForRead(&unit, reinterpret_cast<const char*>(&subUnits) + sizeof(subUnits));
}

// The lines of the sub-unit its strength and organisation lie on.
void PrefetchSubUnitLines(const CSubUnit& subUnit)
{
  const char* at = reinterpret_cast<const char*>(&subUnit);
  for (size_t line = 0; line < 4; ++line)
    PrefetchForRead(at + 64 * line);
}

// How many units on the sort finds a unit's record.
constexpr size_t RECORD_AHEAD = 4;

bool IsFirstBrigade(const CUnit& unit, const char* key)
{
  const CSubUnitDefinition* first = unit.GetFirstSubUnitDefinition();
  return first != nullptr && first->GetKey() == key;
}

// The sort's lists, emptied for each walk.
struct SSortLists
{
  void Reset()
  {
    units.clear();
    airByRange.clear();
    conditions.clear();
  }
  std::vector<CUnit*> units;
  std::vector<std::pair<CFixedPoint, CAir*>> airByRange;
  std::vector<std::pair<const CArmy*, SCondition>> conditions;
};
} // namespace

bool CAIUnit::NeedsRepair(const CUnit* fleet) const
{
  if (fleet == nullptr || !fleet->IsNavy())
    return false;
  for (const auto& ship : fleet->GetSubUnits())
  {
    const float strength = static_cast<float>(ship->GetStrengthRatio().GetRaw()) / 1000.0f;
    if (ship->GetDefinition().IsTransport())
    {
      if (strength < 0.5f)
        return true;
      continue;
    }
    const CFixedPoint most = ship->GetMaxOrganisation();
    const float organisation =
        most > CFixedPoint() ? static_cast<float>((ship->GetOrganisation() / most).GetRaw()) / 1000.0f : 0.0f;
    if (strength < 0.75f || organisation < 0.5f)
      return true;
  }
  return false;
}

int32_t CAIUnit::GetTotalTransportCapacity() const
{
  int32_t total = 0;
  for (const CNavy* fleet : m_TransportNavies)
    total += fleet->GetTransportCapacity();
  return total;
}

float CAIUnit::GetNeededTransportCapacity() const
{
  const CCountry* country = GetCountry();
  const CProvince* target = ai::ProvinceById(m_PlanState.targetProvince);
  if (country == nullptr || target == nullptr)
    return 0.0f;
  const CCountryTag& holder = target->GetController();
  const bool hostile = ai::IsAtWarOrRebel(*country, holder) ||
                       (holder.GetIndex() != country->GetCountryTag().GetIndex() && country->GetAIStrategy().IsHostile(holder));
  return hostile ? m_PlanState.neededTransport : 0.0f;
}

void CAIUnit::ForgetSortedUnit(CUnit* unit)
{
  if (unit == nullptr)
    return;
  m_ArmyKindsVersion = 0;
  if (CArmy* army = unit->AsArmy())
    for (TAgentUnitList<CArmy*>* list :
         {&m_Armies, &m_Divisions, &m_LineDivisions, &m_SubHQs, &m_ReserveDivisions, &m_AirborneDivisions})
      list->Remove(army);
  if (CNavy* fleet = unit->AsNavy())
  {
    m_Navies.erase(std::remove(m_Navies.begin(), m_Navies.end(), fleet), m_Navies.end());
    m_TransportNavies.Remove(fleet);
  }
  if (CAir* air = unit->AsAir())
  {
    m_AirUnitSet.Remove(air);
    m_AirUnits.Remove(air);
  }
}

void CAIUnit::MarkReserve(const CUnit& division, bool reserve)
{
  if (reserve)
    m_AI->GetUnitRecord(division).reserve = true;
  else if (SUnitAIRecord* record = m_AI->FindUnitRecord(division))
    record->reserve = false;
}

void CAIUnit::SortUnits()
{
  Step("CAIUnit::SortUnits");
  m_ArmyKindsVersion = 0;
  m_AirborneDivisions.RemoveAll();
  m_Navies.clear();
  m_DivisionsAbroad = 0;
  // Refilled in their blocks as the walk meets the units.
  for (TAgentUnitList<CArmy*>* list : {&m_Divisions, &m_ReserveDivisions, &m_SubHQs, &m_LineDivisions, &m_Armies})
    list->RemoveAll();
  m_AirUnits.RemoveAll();
  m_TransportNavies.RemoveAll();

  CUnit* own = GetUnit();
  CCountry* country = GetCountry();
  if (own == nullptr || country == nullptr || m_AI == nullptr)
  {
    m_AirUnitSet.RemoveAll();
    m_InvasionTargets.RemoveAll();
    m_ResortUnits = false;
    return;
  }
  CListRefill<CProvince*> invasionTargets(m_InvasionTargets);
  // Every agent sorts several times a day: the walk's lists keep their blocks on the thread.
  const TScratchLease<SSortLists> lists;
  std::vector<std::pair<CFixedPoint, CAir*>>& airByRange = lists->airByRange;
  const CUnitPlan& plan = own->GetPlan();
  const float limit = ReserveStrengthLimit(plan);
  const float recoveredStrength = (1.0f - limit) / 2.0f + limit;
  const CTheatre* theatre = own->GetUnitKind() == CUnit::KIND_THEATRE ? GetTheatre() : nullptr;
  const COwnerArea* mainArea = theatre != nullptr ? theatre->GetLargestArea() : nullptr;
  const COwnerArea* capitalArea = country->GetCapitalArea();
  // Reserve divisions by the province they stand in.
  std::map<int32_t, int32_t> reserveCount;
  // Each division's condition as the walk found it, for the releases and fills below that weigh every reserve
  // or line division once for each division they move: nothing here changes a condition.
  std::vector<std::pair<const CArmy*, SCondition>>& conditions = lists->conditions;
  const auto locationId = [](const CUnit& unit) { return unit.GetLocation() != nullptr ? unit.GetLocation()->GetId() : 0; };

  // Every unit of the country is asked about, each from memory: their lines are asked for a few units on. The
  // roster holds the list's units in its order without its nodes, each a wait of its own.
  std::vector<CUnit*>& units = lists->units;
  ai::UnitsInListOrder(*country, units);
  // Taken before the walk: a change during it leaves the count unused.
  const uint64_t version = country->GetUnitRoster().GetCommandVersion();
  int32_t armyHQs = 0;
  int32_t divisionCount = 0;
  // The units' records are found a few units on and asked for then: each lies apart, and the walk reads the
  // marks in them. The walk makes a record only for the unit it stands at, so the one found early for a unit is
  // the one a look-up there would find.
  std::array<SUnitAIRecord*, RECORD_AHEAD> recordsAhead{};
  // Whether each of those units is the agent's: nothing in the walk moves a unit between agents.
  std::array<bool, RECORD_AHEAD> ownAhead{};
  // An own division's position (where the AI sees it heading, else where it stands), found two units on so that its
  // province and area come before the count of divisions abroad reads them; a stop of the division's support attack
  // at its own step moves its heading, and then it is found again.
  std::array<const CProvince*, RECORD_AHEAD> positionAhead{};
  std::array<bool, RECORD_AHEAD> positionFound{};
  // Only a fleet's loading mark and the agent's own divisions' marks are read: no air group's record, and no
  // record of another agent's army, is looked up.
  const auto findAhead = [&](size_t at)
  {
    const CUnit* unit = at < units.size() ? units[at] : nullptr;
    const bool agents = unit != nullptr && unit->FindNearestAIUnit() == this;
    SUnitAIRecord* record =
        unit != nullptr && (unit->IsNavy() || (agents && !unit->IsAir())) ? m_AI->FindUnitRecord(*unit) : nullptr;
    if (record != nullptr)
      PrefetchForWrite(record);
    recordsAhead[at % RECORD_AHEAD] = record;
    ownAhead[at % RECORD_AHEAD] = agents;
  };
  for (size_t at = 0; at < RECORD_AHEAD; ++at)
    findAhead(at);
  for (size_t index = 0; index < units.size(); ++index)
  {
    SUnitAIRecord* const found = recordsAhead[index % RECORD_AHEAD];
    const bool agents = ownAhead[index % RECORD_AHEAD];
    findAhead(index + RECORD_AHEAD);
    if (index + 8 < units.size())
      PrefetchUnitLines(*units[index + 8]);
    // Another agent's army is asked only its kind and its agent: its order, sub-units and army lines stay unasked.
    if (const size_t on = index + RECORD_AHEAD;
        on < units.size() && (ownAhead[on % RECORD_AHEAD] || !units[on]->IsArmy()))
    {
      const CUnit& ahead = *units[on];
      PrefetchForRead(ahead.GetOrder());
      PrefetchForRead(ahead.GetSubUnits().data());
      // A fleet's transport capacity and whether it carries anyone (far in the unit), an air group's range and
      // capacity. An army's transport target lies among the first lines, asked for above.
      if (ahead.IsNavy() || ahead.IsAir())
        ai::AskForAggregateStats(ahead);
      if (const CNavy* fleet = ahead.IsNavy() ? ahead.AsNavy() : nullptr)
        PrefetchForRead(&fleet->GetTransportedUnits());
    }
    // A division's condition and a fleet's repair read every sub-unit, and a division's place its area: only of the
    // agent's own units, which the walk reads past the first questions. Most units of a country with several
    // agents are another's, and their lines would only queue before those the walk waits for.
    if (index + 2 < units.size())
    {
      positionFound[(index + 2) % RECORD_AHEAD] = false;
      if (const CUnit& next = *units[index + 2]; !next.IsAir() && ownAhead[(index + 2) % RECORD_AHEAD])
      {
        for (const std::unique_ptr<CSubUnit>& subUnit : next.GetSubUnits())
          PrefetchSubUnitLines(*subUnit);
        if (const CProvince* at = next.GetLocation())
          PrefetchLinesForRead(at, reinterpret_cast<const char*>(at) + 2 * 64 - 1);
        if (next.IsArmy() && next.GetUnitKind() == CUnit::KIND_DIVISION)
        {
          const CProvince* position = m_AI->GetUnitDestination(&next);
          if (position == nullptr)
            position = next.GetLocation();
          if (position != nullptr)
            PrefetchLinesForRead(position, reinterpret_cast<const char*>(position) + 2 * 64 - 1);
          positionAhead[(index + 2) % RECORD_AHEAD] = position;
          positionFound[(index + 2) % RECORD_AHEAD] = true;
        }
      }
    }
    if (index + 1 < units.size() && positionFound[(index + 1) % RECORD_AHEAD])
      if (const CProvince* position = positionAhead[(index + 1) % RECORD_AHEAD])
        if (const COwnerArea* area = position->GetOwnerArea())
          PrefetchForRead(area);
    CUnit* unit = units[index];
    // Only fleets are marked as loading.
    if (unit->IsNavy() && found != nullptr)
      found->loading = false;
    if (unit->IsNavy() && unit->GetOrderType() == KEYWORD_INVASION)
      if (CProvince* target = unit->GetOrder()->GetProvince())
        invasionTargets.Append(target);
    // Only another agent's unit is asked whether it flies from the agent's carrier: the question reads the first
    // sub-unit's record, which nothing else of the walk reads, and the agent's own air groups are taken anyway.
    if (!agents && !FliesFromAgentsCarrier(*unit, this))
      continue;

    if (CNavy* fleet = unit->AsNavy())
    {
      m_Navies.push_back(fleet);
      if (fleet->GetTransportCapacity() > 0 && (fleet->IsTransporting() || !NeedsRepair(fleet)))
        m_TransportNavies.Append(fleet);
      continue;
    }
    if (CAir* air = unit->AsAir())
    {
      airByRange.emplace_back(air->GetAggregateType().GetRange(), air);
      if (air->GetTransportCapacity() > 0)
        m_AirUnits.Append(air);
      continue;
    }
    CArmy* army = unit->AsArmy();
    if (army == nullptr)
      continue;
    if (army->GetOrderType() == KEYWORD_SUPPORT_ATTACK && !HasEngagedEnemy(*army, true))
    {
      m_AI->StopUnit(army);
      positionFound[index % RECORD_AHEAD] = false;
    }
    m_Armies.Append(army);
    armyHQs += army->GetUnitKind() == CUnit::KIND_ARMY ? 1 : 0;
    divisionCount += army->GetUnitKind() == CUnit::KIND_DIVISION ? 1 : 0;
    // The record found above, if any, is the one a new look-up would find.
    if (IsCommittedToTransport(army))
    {
      if (found != nullptr)
        found->reserve = false;
      continue;
    }
    if (army->GetUnitKind() != CUnit::KIND_DIVISION)
    {
      m_SubHQs.Append(army);
      continue;
    }
    // A division without sub-units is no division to the AI.
    if (army->GetSubUnits().empty())
    {
      if (found != nullptr)
        found->reserve = false;
      continue;
    }

    SUnitAIRecord* record = found;
    bool was = record != nullptr && record->reserve;
    const CProvince* location = army->GetLocation();
    const bool outside = mainArea != nullptr && (location == nullptr || location->GetOwnerArea() != mainArea);
    if (outside)
      was = false;
    // The condition is read only where it decides: a reserve division's recovery, or a line division's fall to the
    // reserve at war. The releases and fills below read the others' when they reach them.
    SCondition condition;
    if (was || (m_FrontAtWar && !outside))
    {
      condition = ConditionOf(*army);
      conditions.emplace_back(army, condition);
    }
    // A reserve division that has recovered goes back to the line at once rather than waiting for the release.
    const bool recovered = condition.strength >= recoveredStrength && condition.organisation >= 0.65f;
    bool reserve = was && !recovered;
    if (m_FrontAtWar && !outside && !was)
      reserve = condition.strength < limit || condition.organisation < 0.3f;
    // The record found above, if any, is the one a new look-up would find.
    if (reserve)
      MarkReserve(*army, true);
    else if (record != nullptr)
      record->reserve = false;
    if (reserve)
    {
      ++reserveCount[locationId(*army)];
      m_ReserveDivisions.Append(army);
    }
    else
      m_LineDivisions.Append(army);
    m_Divisions.Append(army);

    // Divisions abroad: heading for allied ground of the capital's group of areas.
    const CProvince* dest = positionFound[index % RECORD_AHEAD] ? positionAhead[index % RECORD_AHEAD] : nullptr;
    if (!positionFound[index % RECORD_AHEAD])
    {
      dest = m_AI->GetUnitDestination(army);
      if (dest == nullptr)
        dest = location;
    }
    const COwnerArea* destArea = dest != nullptr ? dest->GetOwnerArea() : nullptr;
    if (!HasValidArea(dest) || capitalArea == nullptr || !capitalArea->IsValid() ||
        destArea->GetSupplierArea() == nullptr || capitalArea->GetSupplierArea() != destArea->GetSupplierArea())
      continue;
    const CCountryTag& holder = dest->GetController();
    const bool otherAlly = holder.GetIndex() != country->GetCountryTag().GetIndex() &&
                           country->IsAlliedOrCobelligerent(holder);
    const CProvince* ownPlace = own->GetLocation();
    const bool enemyAhead = country->IsEnemy(holder) && ownPlace != nullptr &&
                            ownPlace->GetController().GetIndex() != country->GetCountryTag().GetIndex() &&
                            location != nullptr && country->IsAlliedOrCobelligerent(location->GetController());
    if (otherAlly || enemyAhead)
      ++m_DivisionsAbroad;
  }
  // The air groups by range, shortest first; those of one range in the country's order.
  if (airByRange.size() > 1)
    std::stable_sort(airByRange.begin(), airByRange.end(),
                     [](const auto& first, const auto& second) { return first.first < second.first; });
  m_AirUnitSet.RemoveAll();
  for (const auto& [range, air] : airByRange)
    m_AirUnitSet.Append(air);
  invasionTargets.DropRest();
  m_ArmyKindsRoster = &country->GetUnitRoster();
  m_ArmyKindsVersion = version;
  m_SortedArmyHQs = armyHQs;
  m_SortedDivisions = divisionCount;

  std::sort(conditions.begin(), conditions.end(),
            [](const auto& first, const auto& second) { return std::less<>()(first.first, second.first); });
  const auto conditionOf = [&conditions](const CArmy& division)
  {
    const auto found =
        std::lower_bound(conditions.begin(), conditions.end(), &division,
                         [](const auto& entry, const CArmy* sought) { return std::less<>()(entry.first, sought); });
    return found != conditions.end() && found->first == &division ? found->second : ConditionOf(division);
  };

  // The reserve's size.
  int32_t wanted = -2;
  const int32_t line = m_LineDivisions.GetSize();
  if (m_FrontAtWar && (line > 10 || own->GetUnitKind() != CUnit::KIND_THEATRE))
  {
    const int32_t area = m_OpsProvinces.GetSize();
    wanted = 0;
    if (static_cast<float>(line) > 1.5f * static_cast<float>(area))
    {
      const int32_t stance = plan.GetStance();
      const int32_t share = stance == 1 || stance == 4 ? 10 : stance == 3 ? 7 : 5;
      wanted = line / share;
    }
    if (line - wanted < area)
      wanted = line - area;
  }

  // Release the fittest while the reserve is too large.
  while (m_ReserveDivisions.GetSize() > wanted + 2)
  {
    CArmy* best = nullptr;
    float bestSum = 0.0f;
    for (CArmy* division : m_ReserveDivisions)
    {
      const SCondition condition = conditionOf(*division);
      if (condition.strength < 0.33f || condition.organisation < 0.75f)
        continue;
      const float sum = condition.strength + condition.organisation;
      if (best == nullptr || sum > bestSum)
      {
        best = division;
        bestSum = sum;
      }
    }
    if (best == nullptr)
      break;
    m_ReserveDivisions.Remove(best);
    MarkReserve(*best, false);
    --reserveCount[locationId(*best)];
    m_LineDivisions.Append(best);
  }

  // Fill the reserve from the line, the weakest and least needed first.
  const CAIStrategy& strategy = country->GetAIStrategy();
  const int32_t stance = plan.GetStance();
  while (m_ReserveDivisions.GetSize() < wanted)
  {
    CArmy* best = nullptr;
    float bestScore = -100000.0f;
    for (CArmy* division : m_LineDivisions)
    {
      const CProvince* dest = m_AI->GetUnitDestination(division);
      if (dest == nullptr)
        dest = division->GetLocation();
      if (dest == nullptr)
        continue;
      if (theatre != nullptr && dest->GetOwnerArea() != mainArea && !m_ProtectAreas.Contains(dest->GetOwnerArea()))
        continue;
      bool enemyGround = false;
      bool excluded = false;
      for (const CAdjacency& adjacency : dest->GetTemplate()->GetAdjacencies())
      {
        if (adjacency.kind == ADJACENCY_IMPASSABLE)
          continue;
        const CProvince* neighbour = ProvinceById(adjacency.neighbour);
        if (!HasValidArea(neighbour))
          continue;
        const CCountryTag& holder = neighbour->GetController();
        if (!holder.IsValid() || holder.GetIndex() == country->GetCountryTag().GetIndex())
          continue;
        if (ai::IsAtWarOrRebel(*country, holder))
          enemyGround = true;
        else if (strategy.IsPreparingWarWith(holder))
          excluded = true;
      }
      if (excluded)
        continue;
      if (enemyGround && (dest->HasCombat(CCombat::KIND_LAND) || ai::CountDivisionsIn(dest) < 2))
        continue;
      const SCondition condition = conditionOf(*division);
      float score = (1.0f - condition.organisation + 1.0f - condition.strength) * 5.0f;
      if (division->GetAttackDelay() > CFixedPoint())
        score += 1.0f;
      const int32_t composition = division->GetCompositionType();
      if (stance < 3)
        score += composition == 4 ? 2.0f : composition == 3 ? 1.0f : 0.0f;
      else
      {
        score -= composition == 3 ? 2.0f : composition == 4 ? 1.5f : 0.0f;
        if (IsFirstBrigade(*division, "militia_brigade"))
          score += 2.0f;
        else if (IsFirstBrigade(*division, "bergsjaeger_brigade"))
          score -= 2.0f;
      }
      if (enemyGround)
      {
        const auto counted = reserveCount.find(dest->GetId());
        score -= static_cast<float>(counted != reserveCount.end() ? counted->second : 0);
      }
      if (score > bestScore)
      {
        best = division;
        bestScore = score;
      }
    }
    if (best == nullptr)
      break;
    m_LineDivisions.Remove(best);
    MarkReserve(*best, true);
    ++reserveCount[locationId(*best)];
    m_ReserveDivisions.Append(best);
  }
  m_ResortUnits = false;
}
