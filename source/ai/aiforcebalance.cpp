// The country AI's moves of fleets and air units between its theatre agents: submarines to the agents with the
// heaviest enemy convoy traffic, surface fleets to those with the most enemy fleets to fight, bombers and
// transport planes to the headquarters that lack them. Each move is a detach and an attach posted as commands.
#include "ai/ai.h"

#include "ai/ai_local.h"
#include "ai/aiunit.h"
#include "ai/aiunitqueries.h"
#include "commands/structurecommands.h"
#include "country/country.h"
#include "map/theatre.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include "core/prefetch.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace
{
SFleetShips CountShips(const CUnit& fleet)
{
  SFleetShips ships;
  for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
  {
    const CSubUnitDefinition& type = ship->GetDefinition();
    if (type.GetCarrierSize().GetRaw() >= 1)
      ++ships.carriers;
    else if (type.IsCapital())
      ++ships.capitals;
    else if (type.IsSub())
      ++ships.subs;
    else if (type.IsTransport())
      ++ships.transports;
    else
      ++ships.escorts;
  }
  return ships;
}

// The unit AI that commands the unit from above: the agent of its topmost ancestor that has one; null when that
// agent is none or no unit AI.
CAIUnit* ControllerOf(const CUnit& unit) { return AsUnitAI(unit.FindTopAIUnit()); }

// A value for each agent asked about, made at its first question: a country has a handful of agents, searched in
// turn, where a tree of them took a node for each. Nothing walks the entries, so no pointer order steers a result.
// A reference holds until the next agent is added.
template <typename T> class CAgentValues
{
public:
  void Clear() { m_Entries.clear(); }
  T& operator[](const CAIUnit* agent)
  {
    for (auto& [key, value] : m_Entries)
      if (key == agent)
        return value;
    return m_Entries.emplace_back(agent, T{}).second;
  }
  bool Contains(const CAIUnit* agent) const
  {
    return std::any_of(m_Entries.begin(), m_Entries.end(), [agent](const auto& entry) { return entry.first == agent; });
  }

private:
  std::vector<std::pair<const CAIUnit*, T>> m_Entries;
};

// Planned less present, by sub-unit type, over the unit's tree; empty without a plan of every type.
std::vector<int32_t> Shortfall(const CUnit& unit, size_t types)
{
  const std::vector<int32_t>& wanted = unit.GetPlan().GetForces();
  if (wanted.size() != types)
    return {};
  std::vector<int32_t> held;
  unit.CountSubUnitsByTypeInTree(held, false);
  held.resize(types, 0);
  std::vector<int32_t> shortfall(types);
  for (size_t type = 0; type < types; ++type)
    shortfall[type] = wanted[type] - held[type];
  return shortfall;
}

// The units of the country's list without an agent of their own that carry a tracked type, each with its sub-units
// counted by type, in list order. Most units carry none of those types: they are passed by before their counts are
// made, their sub-unit lists asked for from memory some units ahead.
void CollectAirCarriers(const CCountry& country, const std::vector<size_t>& tracked, size_t types,
                        std::vector<std::pair<const CUnit*, std::vector<int32_t>>>& carriers)
{
  carriers.clear();
  const auto isTracked = [&tracked](const std::unique_ptr<CSubUnit>& subUnit)
  {
    const auto type = static_cast<size_t>(subUnit->GetDefinition().GetIndex());
    return std::find(tracked.begin(), tracked.end(), type) != tracked.end();
  };
  const std::vector<CUnit*> units = ai::UnitsInListOrder(country);
  for (size_t index = 0; index < units.size(); ++index)
  {
    if (index + 8 < units.size())
      PrefetchForRead(&units[index + 8]->GetSubUnits());
    if (index + 6 < units.size())
      PrefetchForRead(units[index + 6]->GetSubUnits().data());
    if (index + 4 < units.size())
      for (const std::unique_ptr<CSubUnit>& subUnit : units[index + 4]->GetSubUnits())
        subUnit->PrefetchManpower();
    if (index + 2 < units.size())
      for (const std::unique_ptr<CSubUnit>& subUnit : units[index + 2]->GetSubUnits())
        PrefetchForRead(&subUnit->GetDefinition());
    const CUnit* unit = units[index];
    if (std::none_of(unit->GetSubUnits().begin(), unit->GetSubUnits().end(), isTracked) ||
        unit->GetAIUnit() != nullptr)
      continue;
    std::vector<int32_t> carried;
    unit->CountSubUnitsByType(carried);
    carried.resize(types, 0);
    if (std::any_of(tracked.begin(), tracked.end(), [&carried](size_t type) { return carried[type] >= 1; }))
      carriers.emplace_back(unit, std::move(carried));
  }
}
} // namespace

void CTorAI::MoveUnitToHeadquarters(const CUnit& unit, const CUnit* headquarters)
{
  if (unit.GetParent() != nullptr)
    Post(std::make_unique<CDetachUnitCommand>(&unit));
  if (headquarters != nullptr)
    Post(std::make_unique<CAttachUnitCommand>(&unit, headquarters));
}

void CTorAI::BalanceFleets()
{
  Step("CTorAI::BalanceFleets");
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  // Every country asks daily: the scratch lists keep their blocks on the thread.
  thread_local std::vector<const CUnit*> t_SubmarineFleets;
  thread_local std::vector<std::pair<const CUnit*, SFleetShips>> t_SurfaceFleets;
  thread_local CAgentValues<int32_t> t_Subs;
  thread_local CAgentValues<int32_t> t_Wanted;
  thread_local CAgentValues<SFleetShips> t_Held;
  std::vector<const CUnit*>& submarineFleets = t_SubmarineFleets;
  std::vector<std::pair<const CUnit*, SFleetShips>>& surfaceFleets = t_SurfaceFleets;
  CAgentValues<int32_t>& subs = t_Subs;
  CAgentValues<int32_t>& wanted = t_Wanted;
  CAgentValues<SFleetShips>& held = t_Held;
  submarineFleets.clear();
  surfaceFleets.clear();
  subs.Clear();
  wanted.Clear();
  held.Clear();
  int32_t shipsTotal = 0;
  // The fleets no agent of their own commands, in list order, with their ships counted once: the moves below change
  // none before their commands run.
  const CUnitRoster& roster = country->GetUnitRoster();
  std::vector<std::pair<const CUnit*, SFleetShips>>& freeFleets = m_PassMemos->freeFleets;
  if (!m_PassMemos->freeFleetsStamp.Matches(roster))
  {
    freeFleets.clear();
    for (const CUnit* fleet : GetNavies(*country))
      if (fleet->GetAIUnit() == nullptr)
        freeFleets.emplace_back(fleet, CountShips(*fleet));
    m_PassMemos->freeFleetsStamp.Take(roster);
  }
  for (const auto& [fleet, ships] : freeFleets)
  {
    shipsTotal += ships.Surface();
    if (ships.subs > 0)
    {
      submarineFleets.push_back(fleet);
      const CUnit* root = fleet;
      while (root->GetParent() != nullptr)
        root = root->GetParent();
      if (const CAIUnit* rootAI = AsUnitAI(root->GetAIUnit()))
        subs[rootAI] += static_cast<int32_t>(fleet->GetSubUnits().size());
    }
    else
      surfaceFleets.emplace_back(fleet, ships);
  }

  for (const CUnit* fleet : submarineFleets)
  {
    CAIUnit* owner = ControllerOf(*fleet);
    const int32_t count = static_cast<int32_t>(fleet->GetSubUnits().size());
    const int32_t ownerLoad = owner != nullptr ? owner->GetTargets().convoyLoad : 0;
    const int32_t kept = owner != nullptr && ownerLoad >= 1 ? ownerLoad - subs[owner] : -10000;
    CAIUnit* best = nullptr;
    int32_t bestGain = 0;
    for (CAIUnit* unitAI : m_UnitAIs)
    {
      if (unitAI->GetUnit() == nullptr || unitAI->GetTargets().convoyLoad <= 0)
        continue;
      const int32_t gain = unitAI->GetTargets().convoyLoad - (subs[unitAI] + kept + count);
      if (gain > bestGain)
      {
        bestGain = gain;
        best = unitAI;
      }
    }
    if (best == nullptr || best == owner)
      continue;
    MoveUnitToHeadquarters(*fleet, best->GetUnit());
    subs[best] += count;
    best->SetReplan(true);
    if (owner != nullptr)
    {
      owner->SetReplan(true);
      subs[owner] -= count;
    }
  }

  int32_t totalWanted = 0;
  for (const CAIUnit* unitAI : m_UnitAIs)
  {
    const CTheatre* theatre = unitAI->GetTheatre();
    if (theatre == nullptr || theatre->GetNavalBases().IsEmpty())
      continue;
    wanted[unitAI] = unitAI->CountTargetFleetSubUnits();
    totalWanted += wanted[unitAI];
  }
  if (totalWanted <= 0)
    return;
  // The ships of the free fleets each of those agents commands, as the submarines' moves left them.
  for (const auto& [fleet, own] : freeFleets)
  {
    const CAIUnit* owner = ControllerOf(*fleet);
    if (owner == nullptr || !wanted.Contains(owner))
      continue;
    SFleetShips& ships = held[owner];
    ships.carriers += own.carriers;
    ships.capitals += own.capitals;
    ships.escorts += own.escorts;
  }
  // A world of transports alone has no surface ships to share; its fleets weigh as if there were one.
  const auto surfaceTotal = static_cast<float>(std::max(shipsTotal, 1));
  for (const auto& [fleet, ships] : surfaceFleets)
  {
    const int32_t others = ships.escorts + ships.transports;
    const int32_t moved = others + ships.capitals + ships.carriers;
    CAIUnit* owner = ControllerOf(*fleet);
    CAIUnit* best = nullptr;
    float bestScore = -10000.0f;
    for (CAIUnit* unitAI : m_UnitAIs)
    {
      if (unitAI->GetUnit() == nullptr)
        continue;
      const SFleetShips& present = held[unitAI];
      const int32_t after = present.Surface() + (unitAI == owner ? -moved : moved);
      const float score = static_cast<float>(wanted[unitAI]) / static_cast<float>(totalWanted) -
                          static_cast<float>(after) / surfaceTotal;
      if (score > bestScore)
      {
        bestScore = score;
        best = unitAI;
      }
    }
    if (best == nullptr || best == owner)
      continue;
    MoveUnitToHeadquarters(*fleet, best->GetUnit());
    SFleetShips& gained = held[best];
    gained.capitals += ships.capitals;
    gained.carriers += ships.carriers;
    gained.escorts += others;
    best->SetReplan(true);
    if (owner != nullptr)
    {
      SFleetShips& lost = held[owner];
      lost.capitals -= ships.capitals;
      lost.carriers -= ships.carriers;
      lost.escorts -= others;
      owner->SetReplan(true);
    }
  }
}

void CTorAI::BalanceAirUnits()
{
  Step("CTorAI::BalanceAirUnits");
  const CCountry* country = GetCountry();
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  if (country == nullptr || database == nullptr)
    return;
  const auto types = static_cast<size_t>(database->GetCount());
  std::vector<size_t> tracked;
  int32_t strikeIndex = -1;
  for (const char* key : {"bomber_strike", "bomber_strategic", "bomber_maritime", "transport_plane"})
    if (const CSubUnitDefinition* type = database->GetSubUnit(CString(key)))
    {
      tracked.push_back(static_cast<size_t>(type->GetIndex()));
      if (CString(key) == CString("bomber_strike"))
        strikeIndex = type->GetIndex();
    }
  if (tracked.empty())
    return;
  // Only units carrying a tracked type can gain anything; their counts, in list order. The moves below change no
  // unit before their commands run.
  const CUnitRoster& roster = country->GetUnitRoster();
  std::vector<std::pair<const CUnit*, std::vector<int32_t>>>& carriers = m_PassMemos->airCarriers;
  if (!m_PassMemos->airCarriersStamp.Matches(roster))
  {
    CollectAirCarriers(*country, tracked, types, carriers);
    m_PassMemos->airCarriersStamp.Take(roster);
  }
  if (carriers.empty())
    return;
  const std::vector<int32_t> spare(types, -1000);
  // Each headquarters' shortfall, worked out once a run: the moves change no unit before their commands run.
  std::map<const CUnit*, std::vector<int32_t>> shortfalls;
  const auto shortfallOf = [&](const CUnit* unit) -> const std::vector<int32_t>&
  {
    if (unit == nullptr)
      return spare;
    auto found = shortfalls.find(unit);
    if (found == shortfalls.end())
      found = shortfalls.emplace(unit, Shortfall(*unit, types)).first;
    return found->second;
  };
  std::set<const CUnit*> moved;
  for (CAIUnit* receiver : m_UnitAIs)
  {
    const CUnit* headquarters = receiver->GetUnit();
    if (headquarters == nullptr)
      continue;
    const std::vector<int32_t>& wants = shortfallOf(headquarters);
    for (const auto& [unit, carried] : carriers)
    {
      if (moved.count(unit) != 0)
        continue;
      CAIAgent* top = unit->FindTopAIUnit();
      CAIUnit* owner = AsUnitAI(top);
      if (owner == receiver || (top != nullptr && owner == nullptr))
        continue;
      const std::vector<int32_t>& ownerWants = shortfallOf(owner != nullptr ? owner->GetUnit() : nullptr);
      std::vector<int32_t>& inCounts = receiver->GetSubUnitTypeCounters();
      const auto ownerCount = [owner, types](size_t type)
      {
        const std::vector<int32_t>* counters = owner != nullptr ? &owner->GetSubUnitTypeCounters() : nullptr;
        return counters != nullptr && type < counters->size() ? (*counters)[type] : 0;
      };
      bool move = false;
      if (wants.size() == types && ownerWants.size() == types && inCounts.size() == types)
      {
        int32_t gain = 0;
        for (const size_t type : tracked)
          if (carried[type] >= 1)
            gain += (wants[type] - inCounts[type] - carried[type]) - (ownerWants[type] + carried[type] - ownerCount(type));
        move = gain > 1;
      }
      if (!move)
        move = strikeIndex >= 0 && carried[static_cast<size_t>(strikeIndex)] > 0 && receiver->IsFrontHostile() &&
               (owner == nullptr || !owner->IsFrontHostile());
      if (!move)
        continue;
      moved.insert(unit);
      for (size_t type = 0; type < types && type < inCounts.size(); ++type)
        inCounts[type] += carried[type];
      if (owner != nullptr)
      {
        std::vector<int32_t>& outCounts = owner->GetSubUnitTypeCounters();
        for (size_t type = 0; type < types && type < outCounts.size(); ++type)
          outCounts[type] -= carried[type];
        owner->SetReplan(true);
      }
      MoveUnitToHeadquarters(*unit, headquarters);
      receiver->SetReplan(true);
    }
  }
}
