// The theatre agent's land movement: its divisions split into a front and a garrison force, and the front force
// sent to the front records by weight. Records are walked in list order, divisions in the sorted lists' order, and
// the best candidate is the first of equal scores, so that the host's moves depend on the game alone. Every move
// goes through the country AI; the garrison and reserve marks live in its records of this machine.
#include "ai/aiunit.h"
#include "ai/aiunitkept.h"

#include "ai/ai.h"
#include "ai/aiprovinces.h"
#include "ai/aiunitland_local.h"
#include "ai/aiunitqueries.h"
#include "ai/aistrategy.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "config/defines.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "core/scratchlease.h"
#include "country/country.h"
#include "country/reachmemo.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/alliedarea.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "province/province.h"
#include "state/logswitches.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitcombatstate.h"
#include "unit/unitplan.h"
#include "unit/unitqueries.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace
{
using ai::AnyLandNeighbour;
using ai::AnyLandNeighbourHolder;
using ai::BordersAny;
using ai::ForEachLandNeighbour;
using ai::HasValidArea;
using ai::IsLand;
using ai::IsSupplySource;
using ai::ProvinceById;
using ai::CFrontRecordIndex;
using ai::CProvinceAnswers;
using ai::SameCountry;
using ai::TopAgent;
using ai::Value;

bool IsNeighbour(const CProvince* province, const CProvince* other)
{
  return other != nullptr && AnyLandNeighbour(province, [other](const CProvince* n) { return n == other; });
}

bool HasBrigade(const CUnit& unit, const char* key)
{
  for (const auto& brigade : unit.GetSubUnits())
    if (brigade->GetDefinition().GetKey() == key)
      return true;
  return false;
}

// Heaviest first, a new record behind those of equal weight.
void InsertByWeight(std::vector<CFrontRecord*>& list, CFrontRecord* record)
{
  const auto at = std::upper_bound(list.begin(), list.end(), record->weight,
                                   [](float weight, const CFrontRecord* listed) { return weight > listed->weight; });
  list.insert(at, record);
}

CString NameOf(const CUnit& unit) { return unit.GetName(); }

// The ids of the listed provinces, sorted: a look-up by halving where the list would be walked.
// Each province lies apart: its id is asked for eight on.
std::vector<int32_t> SortedIds(const std::vector<CProvince*>& provinces)
{
  std::vector<int32_t> ids;
  ids.reserve(provinces.size());
  for (size_t at = 0; at < provinces.size(); ++at)
  {
    if (at + 8 < provinces.size() && provinces[at + 8] != nullptr)
      PrefetchForRead(provinces[at + 8]);
    if (const CProvince* province = provinces[at])
      ids.push_back(province->GetId());
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The split's own lists: every land pass of every agent splits, and the lists keep their blocks on the thread.
struct SSplitPlace
{
  CArmy* division;
  CProvince* at;
  const CSupplierArea* group;
};
struct SSplitLists
{
  void Reset()
  {
    taken.clear();
    groups.clear();
    places.clear();
    byDivision.clear();
    worth.clear();
    candidates.clear();
    garrisonPlaces.clear();
  }
  std::vector<bool> taken;
  std::vector<std::pair<const CSupplierArea*, int32_t>> groups;
  std::vector<SSplitPlace> places;
  std::vector<const SSplitPlace*> byDivision;
  std::vector<std::pair<CArmy*, float>> worth;
  std::vector<std::pair<CArmy*, float>> candidates;
  std::vector<const SSplitPlace*> garrisonPlaces;
};

// The front moves' own lists, kept on the thread like the split's.
struct SFrontLine
{
  CArmy* division;
  bool free;
  CProvince* place;
  bool engaged;
};
struct SFrontMoveLists
{
  void Reset()
  {
    open.clear();
    scored.clear();
    lines.clear();
  }
  std::vector<std::pair<int32_t, size_t>> open;
  std::vector<std::pair<float, CFrontRecord*>> scored;
  std::vector<SFrontLine> lines;
};

// The targets the split hands to the garrison moves.
struct SLandTargets
{
  void Reset() { targets.clear(); }
  std::vector<CFrontRecord*> targets;
};
} // namespace

void CAIUnit::SetFrontWeights(std::vector<std::unique_ptr<CFrontRecord>> records)
{
  m_FrontWeights = std::move(records);
  m_FrontNeighbours.Forget();
  m_FrontRecords.Clear();
  m_TotalFrontWeight = 0.0f;
  for (const std::unique_ptr<CFrontRecord>& record : m_FrontWeights)
  {
    m_TotalFrontWeight += record->weight;
    if (record->province != nullptr)
      m_FrontRecords.Set(record->province->GetId(), record.get());
  }
}

// --- The phase ---

bool CAIUnit::ProcessLandMovement()
{
  Step("CAIUnit::ProcessLandMovement");
  const CUnit* own = GetUnit();
  CCountry* country = GetCountry();
  // Sub-agents of a theatre leave the moving to their root. The request for a full pass is cleared all the same:
  // left set, it would bring a full pass every hour.
  const bool subAgent =
      (own == nullptr || own->GetUnitKind() == CUnit::KIND_THEATRE) && m_TheatreId != 0 && GetParent() != nullptr;
  if (subAgent || country == nullptr || m_AI == nullptr)
  {
    m_FullPass = false;
    return false;
  }
  const bool defence = own != nullptr && own->GetPlan().GetStance() == 0;
  const std::vector<std::unique_ptr<CFrontRecord>>& front = defence ? m_DefenceRecords : m_FrontWeights;
  const CFrontRecordMap& map = defence ? m_DefenceMap : m_FrontRecords;

  const int32_t divisions = m_Divisions.GetSize();
  int32_t share = divisions / 3;
  if (country->IsFactionLeader())
    share = divisions / 2;
  else if (const COwnerArea* capital = country->GetCapitalArea();
           capital != nullptr && capital->IsValid() && HasEnemyNeighbour(capital))
    share = divisions / 5;
  int32_t budget = share - m_DivisionsAbroad;

  CList<CArmy*> garrisons;
  const TScratchLease<SLandTargets> kept;
  std::vector<CFrontRecord*>& targets = kept->targets;
  int32_t garrisonCount = 0;
  int32_t frontCount = 0;
  SplitFrontAndGarrison(front, garrisons, targets, garrisonCount, frontCount);

  bool moved = false;
  if (frontCount > 0 && !front.empty())
    moved = ProcessFrontMovement(front, map, frontCount, budget);
  if (garrisonCount > 0 && !moved)
    moved = ProcessGarrisonMovement(garrisons, targets, garrisonCount);
  if (!m_ReserveDivisions.IsEmpty() && !m_RearProvinces.IsEmpty() && !moved)
    moved = ProcessReserveMovement();
  m_FullPass = false;
  return moved;
}

void CAIUnit::SplitFrontAndGarrison(const std::vector<std::unique_ptr<CFrontRecord>>& front,
                                    CList<CArmy*>& garrisons, std::vector<CFrontRecord*>& targets,
                                    int32_t& garrisonCount, int32_t& frontCount)
{
  garrisons.RemoveAll();
  targets.clear();
  garrisonCount = 0;
  frontCount = 0;
  const CCountry* country = GetCountry();
  if (country == nullptr || m_AI == nullptr)
    return;
  const CCountryTag& tag = country->GetCountryTag();
  const auto ownHeld = [&tag](const CProvince* province)
  { return province != nullptr && SameCountry(province->GetController(), tag); };
  const auto isGarrison = [this](const CUnit& division)
  {
    const SUnitAIRecord* record = m_AI->FindUnitRecord(division);
    return record != nullptr && record->garrison;
  };
  const auto setGarrison = [this](const CUnit& division, bool garrison)
  {
    if (garrison)
      m_AI->GetUnitRecord(division).garrison = true;
    else if (SUnitAIRecord* record = m_AI->FindUnitRecord(division))
      record->garrison = false;
  };
  const auto position = [this](const CUnit& unit) -> CProvince*
  {
    CProvince* destination = m_AI->GetUnitDestination(&unit);
    return destination != nullptr ? destination : unit.GetLocation();
  };

  // Garrisons standing on ground of their own country keep their duty.
  for (CArmy* division : m_Divisions)
    if (isGarrison(*division))
    {
      if (ownHeld(division->GetLocation()))
        garrisons.Append(division);
      else
        setGarrison(*division, false);
    }

  // Where the player's own country's allied units of another agent stand, that agent guards.
  const bool pureAI = IsPureAI();
  const auto guardedByOther = [&](const CProvince* province)
  {
    if (pureAI)
      return false;
    for (const CUnit* unit : province->GetUnits())
      if (unit->IsArmy() && country->IsAlliedOrCobelligerent(unit->GetOwner()) && TopAgent(*unit) != this)
        return true;
    return false;
  };
  int32_t important = 0;
  const TScratchLease<SSplitLists> lists;
  // By place in the garrison values: taken as a target above.
  std::vector<bool>& taken = lists->taken;
  taken.assign(m_GarrisonValues.size(), false);
  const std::vector<CProvince*>& opsArea = m_Kept->OpsArea(m_OpsProvinces);
  for (size_t index = 0; index < m_GarrisonValues.size(); ++index)
  {
    // Each record lies apart, and its province: as in the front's walk, twice as far on, as most records are
    // passed over at once.
    if (index + 8 < m_GarrisonValues.size())
      PrefetchForRead(m_GarrisonValues[index + 8].get());
    if (index + 4 < m_GarrisonValues.size() && m_GarrisonValues[index + 4]->province != nullptr)
      PrefetchForRead(m_GarrisonValues[index + 4]->province);
    const std::unique_ptr<CFrontRecord>& record = m_GarrisonValues[index];
    const CProvince* province = record->province;
    if (record->weight < 20.0f || !ownHeld(province) || guardedByOther(province))
      continue;
    // The province's own fields before the walk of the area's list.
    if (province->GetPoints() < 10 && !IsSupplySource(province) &&
        SKeptReads::Lists(opsArea, province))
      continue;
    InsertByWeight(targets, record.get());
    taken[index] = true;
    if (record->weight >= 50.0f)
      ++important;
  }

  const int32_t total = m_Divisions.GetSize();
  const int32_t frontCap = 10 * static_cast<int32_t>(front.size());
  if (front.empty())
    garrisonCount = total;
  else if (m_GarrisonValues.empty())
    frontCount = total;
  else
  {
    const int32_t wantedTargets = std::min(static_cast<int32_t>(targets.size()), total);
    int32_t enemyUnits = 0;
    int32_t enemyAreaSize = 0;
    // The border's holders and the armies' countries, each asked once.
    ai::CFriendAnswers friends(*country);
    // Each border province's holder, area and owners of units asked for eight on, its area and its owners' entries
    // four on: a friend's province is passed over at once.
    const std::vector<CProvince*>& list = m_Kept->EnemyBorder(m_EnemyBorderProvinces);
    for (size_t at = 0; at < list.size(); ++at)
    {
      if (at + 8 < list.size())
      {
        const char* ahead = reinterpret_cast<const char*>(list[at + 8]);
        PrefetchLinesForRead(ahead, ahead + 127);
        PrefetchForRead(&list[at + 8]->GetUnitOwners());
      }
      if (at + 4 < list.size())
      {
        PrefetchForRead(list[at + 4]->GetOwnerArea());
        PrefetchForRead(list[at + 4]->GetUnitOwners().data());
      }
      const CProvince* border = list[at];
      if (friends.IsFriend(border->GetController()))
        continue;
      enemyUnits += ai::CountHostileArmiesIn(*border, friends);
      if (border->GetOwnerArea() != nullptr)
        enemyAreaSize += border->GetOwnerArea()->GetProvinceCount();
    }
    int32_t borders = m_EnemyBorderProvinces.GetSize();
    int32_t enemies = enemyUnits;
    if (m_FrontAtWar)
    {
      borders *= 2;
      borders = enemyAreaSize < 7 ? std::max(borders, 2 * enemies) : std::max(borders, enemies);
      if (borders <= enemies / 3 && important > 1)
        important = 1;
      enemies *= 2;
    }
    const int32_t want = std::min(std::max(enemies, borders), frontCap);
    garrisonCount = std::min(std::min(static_cast<int32_t>(m_GarrisonValues.size()), total), total - want);
    if (garrisonCount < wantedTargets)
      garrisonCount = std::min(wantedTargets, total - borders);
    garrisonCount = std::max(garrisonCount, important);
    frontCount = total - garrisonCount;
    if (frontCount > frontCap)
    {
      garrisonCount += frontCount - frontCap;
      frontCount = frontCap;
    }
  }

  // More garrisons than targets: the other candidates too, in list order.
  if (garrisonCount > static_cast<int32_t>(targets.size()))
    for (size_t index = 0; index < m_GarrisonValues.size(); ++index)
      if (!taken[index] && !guardedByOther(m_GarrisonValues[index]->province))
        targets.push_back(m_GarrisonValues[index].get());

  // The garrisons wanted in each group of areas, in the order the groups first appear.
  std::vector<std::pair<const CSupplierArea*, int32_t>>& groups = lists->groups;
  const auto addToGroup = [&groups](const CSupplierArea* group, int32_t count)
  {
    for (auto& [listed, wanted] : groups)
      if (listed == group)
      {
        wanted += count;
        return;
      }
    groups.emplace_back(group, count);
  };
  const auto groupOf = [](const CProvince* province) -> const CSupplierArea*
  { return HasValidArea(province) ? province->GetOwnerArea()->GetSupplierArea() : nullptr; };
  const int32_t placed = std::min(garrisonCount, static_cast<int32_t>(targets.size()));
  for (int32_t i = 0; i < placed; ++i)
    if (const CSupplierArea* group = groupOf(targets[static_cast<size_t>(i)]->province))
      addToGroup(group, 1);
  if (garrisonCount > placed)
    if (const CTheatre* theatre = GetTheatre())
      if (const COwnerArea* largest = theatre->GetLargestArea(); largest != nullptr && largest->GetSupplierArea())
        addToGroup(largest->GetSupplierArea(), garrisonCount - placed);

  // Every group below asks every division where it is heading, which nothing here changes: each is asked once,
  // kept in list order and found by division (the garrisons are divisions of the list).
  using SPlace = SSplitPlace;
  std::vector<SPlace>& places = lists->places;
  std::vector<const SPlace*>& byDivision = lists->byDivision;
  if (!groups.empty())
  {
    places.reserve(static_cast<size_t>(m_Divisions.GetSize()));
    byDivision.reserve(static_cast<size_t>(m_Divisions.GetSize()));
    for (CArmy* division : m_Divisions)
    {
      CProvince* at = position(*division);
      places.push_back({division, at, groupOf(at)});
    }
    for (const SPlace& place : places)
      byDivision.push_back(&place);
    std::sort(byDivision.begin(), byDivision.end(), [](const SPlace* first, const SPlace* second)
              { return std::less<const CArmy*>()(first->division, second->division); });
  }
  const auto placeOf = [&byDivision](const CArmy* division) -> const SPlace&
  {
    const auto found = std::lower_bound(byDivision.begin(), byDivision.end(), division,
                                        [](const SPlace* place, const CArmy* sought)
                                        { return std::less<const CArmy*>()(place->division, sought); });
    assert(found != byDivision.end() && (*found)->division == division);
    return **found;
  };

  const CAIStrategy* strategy = GetStrategy();
  // Each group's scores, in blocks the groups share.
  std::vector<std::pair<CArmy*, float>>& worth = lists->worth;
  std::vector<std::pair<CArmy*, float>>& candidates = lists->candidates;
  // Each garrison's place, found once for all groups: a group lets go and takes only divisions of its own, so the
  // garrisons of each group, in list order, are those of the list as it stands here.
  std::vector<const SPlace*>& garrisonPlaces = lists->garrisonPlaces;
  if (!groups.empty())
  {
    garrisonPlaces.reserve(static_cast<size_t>(garrisons.GetSize()));
    for (CArmy* division : garrisons)
      garrisonPlaces.push_back(&placeOf(division));
  }
  for (const auto& [group, wanted] : groups)
  {
    CList<CArmy*> collected;
    for (const SPlace* place : garrisonPlaces)
      if (place->group == group)
        collected.Append(place->division);
    // Each garrison's worth is scored once: letting one go changes none of the others', and each release takes
    // the first of the lowest among those left, as a walk of the list for each would.
    worth.clear();
    if (collected.GetSize() > wanted)
      for (CArmy* division : collected)
      {
        const CProvince* at = placeOf(division).at;
        float keep = 1.0f;
        for (const CFrontRecord* target : targets)
          if (target->province == at)
          {
            keep = target->weight;
            break;
          }
        if (HasBrigade(*division, "militia_brigade"))
          keep += 1000.0f;
        if (HasBrigade(*division, "police_brigade"))
          keep += 500.0f;
        worth.emplace_back(division, keep);
      }
    while (collected.GetSize() > wanted)
    {
      std::pair<CArmy*, float>* weakest = nullptr;
      for (std::pair<CArmy*, float>& entry : worth)
        if (entry.first != nullptr && (weakest == nullptr || entry.second < weakest->second))
          weakest = &entry;
      collected.Remove(weakest->first);
      garrisons.Remove(weakest->first);
      setGarrison(*weakest->first, false);
      weakest->first = nullptr;
    }
    // A division's score does not change while the group's garrisons are picked: each is scored once, and each
    // pick takes the first of the highest among those not picked yet, as a walk of the list for each would.
    candidates.clear();
    if (collected.GetSize() < wanted)
      for (const SPlace& place : places)
      {
        CArmy* division = place.division;
        const CProvince* at = place.at;
        if (place.group != group || at == nullptr || division->GetUnitKind() != CUnit::KIND_DIVISION ||
            isGarrison(*division))
          continue;
        // The neighbour itself is read only for a holder the strategy prepares a war with.
        const bool nearWar = AnyLandNeighbourHolder(at, [&](int32_t id, const CCountryTag& holder)
        {
          return !SameCountry(holder, tag) && !country->IsEnemy(holder) && strategy != nullptr &&
                 strategy->IsPreparingWarWith(holder) && HasValidArea(ProvinceById(id));
        });
        if (nearWar)
          continue;
        if (m_FrontAtWar && (HasBrigade(*division, "armor_brigade") || HasBrigade(*division, "armored_engineer_brigade") ||
                             HasBrigade(*division, "heavy_mechanized_brigade") ||
                             HasBrigade(*division, "light_mechanized_brigade")))
          continue;
        float mean = 0.0f;
        if (!m_OpsProvinces.IsEmpty() && division->GetLocation() != nullptr)
        {
          int64_t sum = 0;
          for (const CProvince* province : m_Kept->OpsArea(m_OpsProvinces))
            sum += division->GetLocation()->GetDistanceTo(province);
          mean = static_cast<float>(sum) / static_cast<float>(m_OpsProvinces.GetSize()) + 10.0f;
        }
        float score = 10.0f * GetGarrisonSuitability(division) + mean / 5.0f;
        if (division->GetLocation() != nullptr && division->GetLocation()->IsFrontProvince(false))
          score *= 0.75f;
        score *= 1.5f - Value(division->GetAverageStrengthRatio());
        candidates.emplace_back(division, score);
      }
    while (collected.GetSize() < wanted)
    {
      CArmy* best = nullptr;
      float highest = -1000000.0f;
      for (const std::pair<CArmy*, float>& candidate : candidates)
        if (candidate.first != nullptr && candidate.second > highest)
        {
          best = candidate.first;
          highest = candidate.second;
        }
      if (best == nullptr)
        break;
      // A garrison is no candidate any more, wherever the list names it.
      for (std::pair<CArmy*, float>& candidate : candidates)
        if (candidate.first == best)
          candidate.first = nullptr;
      setGarrison(*best, true);
      garrisons.Append(best);
      collected.Append(best);
    }
  }
}

bool CAIUnit::ProcessFrontMovement(const std::vector<std::unique_ptr<CFrontRecord>>& front,
                                   const CFrontRecordMap& map, int32_t frontCount, int32_t& budget)
{
  const CCountry* country = GetCountry();
  const CUnit* own = GetUnit();
  if (country == nullptr || m_AI == nullptr)
    return false;
  const bool logging = IsLogCategoryEnabled(LOG_AI);
  // The moves ask the way to each record for many divisions of few areas, and posting orders changes nothing
  // the way depends on; most of the questions come again in the next passes, with the same answers.
  const CReachMemo reach(CReachMemo::KEPT);
  const auto enemyHeld = [country](const CProvince* province)
  { return province != nullptr && country->IsEnemy(province->GetController()); };
  const auto position = [this](const CUnit& unit) -> CProvince*
  {
    CProvince* destination = m_AI->GetUnitDestination(&unit);
    return destination != nullptr ? destination : unit.GetLocation();
  };
  const auto isGarrison = [this](const CUnit& division)
  {
    const SUnitAIRecord* record = m_AI->FindUnitRecord(division);
    return record != nullptr && record->garrison;
  };
  const auto move = [this](CUnit* division, const CProvince* to)
  { m_AI->MoveUnit(division, to->GetId(), 0, true, true, nullptr); };
  const bool needCover = own == nullptr || own->GetUnitKind() != CUnit::KIND_THEATRE;
  const auto accepts = [this](const CFrontRecord& record)
  { return record.weight >= 1.0f || m_TotalFrontWeight < 1.0f; };

  std::optional<std::vector<int32_t>> opsIds;
  // The moves look up the post of every division for every record.
  const CFrontRecordIndex records(map);
  // The moves weigh every record for every division: a province's neighbours and its place beside the reconnect
  // targets are read once.
  const CAIStrategy* strategy = GetStrategy();
  const CProvinceAnswers hostileBeside;
  const CProvinceAnswers reconnects;
  const auto terrainValue = [&](const CProvince* province, const CUnit& division)
  {
    return ai::TerrainValue(province, division, false, [&]
    { return hostileBeside.Get(province, [&] { return ai::IsBesideHostile(strategy, province); }); });
  };
  const auto bordersReconnect = [&](const CProvince* province)
  { return reconnects.Get(province, [&] { return BordersAny(province, m_ReconnectTargets); }); };
  // Most ways the moves ask lead into areas the division's cannot reach: those are not searched.
  ai::CLandReach landReach;
  const TScratchLease<SFrontMoveLists> lists;

  // The wanted counts by weight; what truncation leaves over is carried to the records wanting least.
  double carry = 0.0;
  // The records lie apart, each province too: the record eight on is asked for, and the province of the one four
  // on (a record of the other side is passed over at once).
  for (size_t at = 0; at < front.size(); ++at)
  {
    if (at + 8 < front.size())
      PrefetchForRead(front[at + 8].get());
    if (at + 4 < front.size() && front[at + 4]->province != nullptr)
      PrefetchForRead(front[at + 4]->province);
    const std::unique_ptr<CFrontRecord>& record = front[at];
    if (record->province == nullptr || !country->IsAlliedOrCobelligerent(record->province->GetController()))
      continue;
    record->assigned = 0;
    record->present = 0;
    record->capacity = CalcFrontCapacity(record->province, opsIds);
    record->wanted = 0;
    if (record->capacity == 0 || (record->weight < 1.0f && m_TotalFrontWeight >= 1.0f) || m_TotalFrontWeight <= 0.0f)
      continue;
    const double share = static_cast<double>(frontCount) * record->weight / m_TotalFrontWeight;
    auto wanted = static_cast<int32_t>(share);
    carry += share - wanted;
    if (wanted > record->capacity)
    {
      carry += wanted - record->capacity;
      wanted = record->capacity;
    }
    record->wanted = wanted;
  }
  CountUnitsAtRecords(m_LineDivisions, records, false, true);
  // One at a time to the record with room that wants least, the first of equals: the records with room wait in a
  // heap by what they want and their place, where each division of the carry walked the whole front.
  if (carry > 0.1)
  {
    std::vector<std::pair<int32_t, size_t>>& open = lists->open;
    for (size_t index = 0; index < front.size(); ++index)
      if (const CFrontRecord& record = *front[index]; accepts(record) && record.wanted + 1 <= record.capacity)
        open.emplace_back(record.wanted, index);
    std::make_heap(open.begin(), open.end(), std::greater<>());
    while (carry > 0.1 && !open.empty())
    {
      std::pop_heap(open.begin(), open.end(), std::greater<>());
      const size_t index = open.back().second;
      open.pop_back();
      CFrontRecord& least = *front[index];
      ++least.wanted;
      carry -= 1.0;
      if (least.wanted + 1 <= least.capacity)
      {
        open.emplace_back(least.wanted, index);
        std::push_heap(open.begin(), open.end(), std::greater<>());
      }
    }
  }

  bool moved = false;
  // Move 2's records for one division, by score.
  std::vector<std::pair<float, CFrontRecord*>>& scored = lists->scored;
  // Moves 0 to 2: each division of the line keeps its post, follows its battle on, or takes the best record.
  for (CArmy* division : m_LineDivisions)
  {
    if (logging)
      KLOG(LOG_AI) << "ProcessFrontMovement " << NameOf(*division) << " " << isGarrison(*division) << " " << std::endl;
    if (isGarrison(*division))
      continue;
    CProvince* at = division->GetLocation();
    CProvince* place = position(*division);
    if (CProvince* target = m_AI->GetUnitTargetProvince(division))
    {
      if (enemyHeld(target))
      {
        if (logging)
          KLOG(LOG_AI) << "ProcessFrontMovement target " << target->GetName() << std::endl;
        if (division->GetPath().size() < 2 || !HasValidArea(target) ||
            target->GetOwnerArea()->GetProvinceCount() <= 3)
          continue;
        place = target;
      }
      else if (!division->IsRetreating() && HasEngagedEnemy(*division, false) && !IsSupplySource(target))
      {
        const std::vector<int32_t>& path = division->GetPath();
        if (path.size() < 2)
        {
          if (logging)
            KLOG(LOG_AI) << "ProcessFrontMovement move 1 " << NameOf(*division) << " " << target->GetId() << std::endl;
          move(division, target);
        }
        else if (CProvince* next = ProvinceById(path.front()))
        {
          if (logging)
            KLOG(LOG_AI) << "ProcessFrontMovement move 0 " << NameOf(*division) << " " << next->GetId() << std::endl;
          move(division, next);
        }
        moved = true;
        place = target;
      }
    }
    else
      place = at;
    if (place == nullptr)
      continue;

    CFrontRecord* post = records.At(place);
    int32_t keep = post != nullptr ? post->wanted : 0;
    if (post != nullptr && post->capacity < post->present)
      keep = 0;
    const bool cutOff = m_CutOffProvinces.Contains(place) && !bordersReconnect(place);
    if (!cutOff && keep > 0)
      continue;

    // Move 2: the record that wants the division most.
    if (!CanLeaveProvince(division, nullptr, needCover, false))
      continue;
    CFrontRecord* chosen = nullptr;
    float best = 1000000.0f;
    scored.clear();
    for (const std::unique_ptr<CFrontRecord>& record : front)
    {
      CProvince* province = record->province;
      if (province == nullptr || record->wanted <= 0 || record->assigned >= record->capacity ||
          IsCapitalGuard(province, division, budget))
        continue;
      if (cutOff)
      {
        if (!bordersReconnect(province))
          continue;
      }
      else if (province == at)
      {
        chosen = record.get();
        break;
      }
      // A record in an area the division's country cannot reach from the division's is never chosen: without the
      // log line it is not weighed.
      if (!logging && !landReach.MayMoveTo(*division, *province))
        continue;
      const float ratio = static_cast<float>(record->assigned) / static_cast<float>(record->wanted);
      float score = 100.0f * ratio;
      if (ratio > 1.0f)
        score += 100.0f * (ratio - 1.0f);
      if (m_FrontAtWar)
      {
        score = static_cast<float>(province->GetDistanceTo(place)) * (ratio + 0.1f);
        if (province->HasCombat(CCombat::KIND_LAND))
          score *= 0.66f;
      }
      score -= 50.0f * terrainValue(province, *division);
      if (IsSupplySource(province))
        score *= 0.66f;
      if (bordersReconnect(province))
        score *= 0.66f;
      if (!logging)
      {
        if (score < best)
          scored.emplace_back(score, record.get());
        continue;
      }
      const bool reachable = division->CanMoveTo(province, true, true);
      KLOG(LOG_AI) << "ProcessFrontMovement score " << score << " " << province->GetId() << " "
                   << province->GetName() << " " << reachable << std::endl;
      if (reachable && score < best)
      {
        best = score;
        chosen = record.get();
      }
    }
    // Without the log line the ways are asked last, lowest score first and of equal scores the first weighed: the
    // first reachable is the record the walk above would choose, and a record where the division stands ends the
    // walk before any way is asked.
    if (!logging && chosen == nullptr)
      chosen = ai::FirstPassingByScore(scored, [division](const CFrontRecord& record)
                                       { return division->CanMoveTo(record.province, true, true); });
    if (chosen == nullptr || chosen->province == place)
      continue;
    if (post != nullptr)
    {
      --post->assigned;
      if (post->province == at)
        --post->present;
    }
    ++chosen->assigned;
    if (chosen->province == at)
      ++chosen->present;
    UpdateAllyBudget(chosen->province, division, budget);
    if (logging)
      KLOG(LOG_AI) << "ProcessFrontMovement move 2 " << NameOf(*division) << " " << chosen->province->GetId()
                   << std::endl;
    move(division, chosen->province);
    moved = true;
  }

  // Move 3: each record that still wants divisions draws the best of the line. Every division of the line is
  // weighed for every division a record wants: whether it may go at all is read once, at the first record that
  // wants one, and where it is heading (the AI's destination, which only a move changes) again after each move of
  // its own.
  using SLine = SFrontLine;
  std::vector<SLine>& lines = lists->lines;
  bool linesRead = false;
  const auto readPlace = [&](SLine& line)
  {
    line.place = position(*line.division);
    line.engaged = m_AI->IsUnitEngaged(line.division);
  };
  const int32_t stance = own != nullptr ? own->GetPlan().GetStance() : 0;
  for (const std::unique_ptr<CFrontRecord>& record : front)
  {
    CProvince* target = record->province;
    const int32_t wanted = record->wanted;
    if (target == nullptr || wanted <= 0)
      continue;
    int32_t filled = record->assigned;
    const bool source = IsSupplySource(target);
    if (filled < wanted && !linesRead)
    {
      linesRead = true;
      for (CArmy* division : m_LineDivisions)
      {
        SLine& line = lines.emplace_back(SLine{
            division, !division->IsRetreating() && !isGarrison(*division) && division->GetLocation() != nullptr, nullptr,
            false});
        if (line.free)
          readPlace(line);
      }
    }
    while (filled < wanted)
    {
      const float ratio = static_cast<float>(source ? filled : filled + 1) / static_cast<float>(wanted);
      CArmy* best = nullptr;
      SLine* bestLine = nullptr;
      CFrontRecord* bestPost = nullptr;
      float lowest = 100000.0f;
      for (SLine& line : lines)
      {
        if (!line.free)
          continue;
        CArmy* division = line.division;
        CProvince* at = division->GetLocation();
        CProvince* place = line.place;
        if (IsSupplySource(place) && line.engaged)
          continue;
        if (IsCapitalGuard(target, division, budget))
          continue;
        if (HasEngagedEnemy(*division, false))
          if (const CFrontRecord* here = records.At(at); here != nullptr && here->wanted > 0)
            continue;
        if (enemyHeld(place) && IsNeighbour(at, place))
          continue;
        CFrontRecord* post = records.At(place);
        const int32_t postWanted = post != nullptr ? post->wanted : 0;
        const int32_t postHeld = post == nullptr ? 0 : place == at ? post->present : post->assigned;
        const bool passing = at == target && place != at && record->present == 0;
        if (!passing && postWanted >= 1)
        {
          const int32_t spare = !source && (filled > 0 || postHeld < 2) ? 1 : 0;
          if (ratio >= static_cast<float>(postHeld - spare) / static_cast<float>(postWanted))
            continue;
          if (m_FrontAtWar && stance <= 1 && postWanted >= postHeld &&
              !AnyLandNeighbour(at, [target](const CProvince* n) { return n == target || IsNeighbour(target, n); }))
            continue;
        }
        // A division that cannot reach the record's area is not weighed.
        if (!landReach.MayMoveTo(*division, *target))
          continue;
        const CFixedPoint digIn = division->GetCombatState().GetDigIn();
        const int64_t base = 10 * digIn.GetRaw() / 1000 + target->GetDistanceTo(at) -
                             division->GetAttackDelay().GetRaw() / 1000;
        float score = static_cast<float>(base) - 100.0f * terrainValue(target, *division);
        if (postWanted >= 1)
          score += 100.0f * terrainValue(place, *division);
        else
          score *= 0.25f;
        // A record on ground the enemy took is still a target: the way in is asked without the enemy check.
        if (score < lowest && division->CanMoveTo(target, false, false) &&
            CanLeaveProvince(division, nullptr, needCover, false))
        {
          lowest = score;
          best = division;
          bestLine = &line;
          bestPost = post;
        }
      }
      if (best == nullptr)
      {
        moved = ReinforceFront(target, filled, wanted) || moved;
        break;
      }
      if (bestPost != nullptr)
      {
        --bestPost->assigned;
        if (bestPost->province == best->GetLocation())
          --bestPost->present;
      }
      UpdateAllyBudget(target, best, budget);
      if (logging)
        KLOG(LOG_AI) << "ProcessFrontMovement move 3 " << NameOf(*best) << " " << target->GetId() << std::endl;
      move(best, target);
      readPlace(*bestLine);
      ++record->assigned;
      if (best->GetLocation() == target)
        ++record->present;
      moved = true;
      ++filled;
    }
  }
  return moved;
}

bool CAIUnit::ReinforceFront(CProvince* province, int32_t assigned, int32_t wanted)
{
  if (!m_FrontAtWar || m_ReserveDivisions.IsEmpty() || province == nullptr || m_AI == nullptr)
    return false;
  bool pressed = false;
  for (const CCombat* combat : province->GetCombats())
    pressed = pressed || (combat->GetKind() == CCombat::KIND_LAND && combat->GetAttackerShare().GetRaw() > 500);
  if (!(assigned < 1 || BordersAny(province, m_ReconnectTargets) || pressed))
    return false;
  int32_t need = wanted - assigned;
  bool moved = false;
  while (need > 0)
  {
    CArmy* nearest = nullptr;
    int32_t closest = 1000000;
    for (CArmy* division : m_ReserveDivisions)
    {
      const CProvince* at = division->GetLocation();
      if (division->IsRetreating() || at == nullptr || at->IsFrontProvince(false))
        continue;
      const int32_t distance = province->GetDistanceTo(at);
      float strength = 0.0f;
      float organisation = 0.0f;
      GetAverageStrengthAndOrganisation(*division, strength, organisation);
      if (distance >= 80 || distance >= closest || strength < 0.75f || organisation < 0.9f ||
          !division->CanMoveTo(province, true, true))
        continue;
      nearest = division;
      closest = distance;
    }
    if (nearest == nullptr)
      break;
    m_ReserveDivisions.Remove(nearest);
    MarkReserve(*nearest, false);
    m_AI->MoveUnit(nearest, province->GetId(), 0, true, true, nullptr);
    if (IsLogCategoryEnabled(LOG_AI))
      KLOG(LOG_AI) << "ProcessFrontMovement move 4 " << NameOf(*nearest) << " " << province->GetId() << std::endl;
    --need;
    moved = true;
  }
  return moved;
}

// --- The questions the moves ask ---

int32_t CAIUnit::CalcFrontCapacity(const CProvince* province) const
{
  std::optional<std::vector<int32_t>> opsIds;
  return CalcFrontCapacity(province, opsIds);
}

int32_t CAIUnit::CalcFrontCapacity(const CProvince* province, std::optional<std::vector<int32_t>>& opsIds) const
{
  const CCountry* country = GetCountry();
  if (country == nullptr || province == nullptr)
    return 0;
  bool any = false;
  bool small = true;
  bool port = false;
  // Every front province is asked each pass, and most of its neighbours are no enemy's: only an enemy's is read.
  AnyLandNeighbourHolder(province, [&](int32_t id, const CCountryTag& holder)
  {
    if (!country->IsEnemy(holder))
      return false;
    any = true;
    const CProvince* neighbour = ProvinceById(id);
    const COwnerArea* area = neighbour->GetOwnerArea();
    const bool smallArea = area != nullptr && area->GetProvinceCount() < 6;
    small = small && smallArea;
    port = port || (smallArea && !area->IsLandlocked());
    return false;
  });
  if (!any)
  {
    if (!opsIds)
      opsIds = SortedIds(m_Kept->OpsArea(m_OpsProvinces));
    if (!std::binary_search(opsIds->begin(), opsIds->end(), province->GetId()))
      return 0;
  }
  int32_t capacity = 20;
  if (const float penalty = -Value(GetDefine(DEFINE_MILITARY_BASE_STACKING_PENALTY)); penalty > 0.0f)
    capacity = static_cast<int32_t>(std::rint(0.5f / penalty));
  capacity -= std::min(2 * province->GetFortLevel() / 3, 6);
  if (capacity <= 0)
    capacity = 1;
  if (any && small)
  {
    // The enemy's armies next door count only against small areas: counted here, not for every front province.
    int32_t units = 0;
    AnyLandNeighbourHolder(province, [&](int32_t id, const CCountryTag& holder)
    {
      if (country->IsEnemy(holder))
        for (const CUnit* unit : ProvinceById(id)->GetUnits())
          if (unit->IsArmy())
            ++units;
      return false;
    });
    units = std::max(units, 1);
    if (port)
      units *= 2;
    return std::min(units, capacity);
  }
  return capacity;
}

bool CAIUnit::CanLeaveProvince(const CUnit* division, const CList<CArmy*>* leaving, bool needCover,
                               bool checkDefence) const
{
  if (division == nullptr || division->IsRetreating())
    return false;
  const CCountry* country = GetCountry();
  const CProvince* at = division->GetLocation();
  if (country == nullptr || at == nullptr)
    return true;
  if (checkDefence)
    for (const CCombat* combat : division->GetCombats())
      if (!combat->IsBombing() && combat->GetDefender() != nullptr &&
          combat->GetDefender()->GetUnits().Contains(const_cast<CUnit*>(division)))
        return false;
  int32_t enemies = 0;
  int32_t allies = 0;
  AnyLandNeighbourHolder(at, [&](int32_t id, const CCountryTag& holder)
  {
    if (!country->IsEnemy(holder))
      return false;
    for (const CUnit* unit : ProvinceById(id)->GetUnits())
    {
      if (!unit->IsArmy())
        continue;
      if (country->IsEnemy(unit->GetOwner()))
        ++enemies;
      else if (country->IsAlliedOrCobelligerent(unit->GetOwner()))
      {
        const CProvince* destination = m_AI != nullptr ? m_AI->GetUnitDestination(unit) : nullptr;
        if ((destination != nullptr ? destination : unit->GetLocation()) == at)
          ++allies;
      }
    }
    return false;
  });
  if (!needCover && allies == 0)
    return true;
  const int32_t staying = CountStayingDivisions(division, leaving);
  return !((allies > 0 && staying < 1) || (needCover && staying - enemies < 1));
}

int32_t CAIUnit::CountStayingDivisions(const CUnit* division, const CList<CArmy*>* leaving) const
{
  const CAIStrategy* strategy = GetStrategy();
  const CProvince* at = division != nullptr ? division->GetLocation() : nullptr;
  if (at == nullptr || strategy == nullptr ||
      !AnyLandNeighbourHolder(at, [strategy](int32_t, const CCountryTag& holder) { return strategy->IsHostile(holder); }))
    return 1000;
  int32_t staying = 0;
  for (CUnit* unit : at->GetUnits())
  {
    if (unit == division || !unit->IsArmy() || unit->GetUnitKind() != CUnit::KIND_DIVISION ||
        !SameCountry(unit->GetOwner(), GetCountryTag()))
      continue;
    if (m_AI != nullptr && m_AI->GetUnitTargetProvince(unit) != nullptr)
      continue;
    if (leaving != nullptr && unit->AsArmy() != nullptr && leaving->Contains(unit->AsArmy()))
      continue;
    ++staying;
  }
  return staying;
}

namespace
{
// A province of the country's own in its capital's area.
bool IsOwnCapitalProvince(const CCountry& country, const CProvince* province)
{
  const COwnerArea* capital = country.GetCapitalArea();
  return province != nullptr && capital != nullptr && capital->IsValid() && province->GetOwnerArea() == capital &&
         SameCountry(province->GetController(), country.GetCountryTag());
}

bool IsOtherAllysProvince(const CCountry& country, const CProvince* province)
{
  return province != nullptr && !SameCountry(province->GetController(), country.GetCountryTag()) &&
         country.IsAlliedOrCobelligerent(province->GetController());
}
} // namespace

bool CAIUnit::IsCapitalGuard(const CProvince* province, const CUnit* division, int32_t budget) const
{
  const CCountry* country = GetCountry();
  if (budget > 0 || country == nullptr || province == nullptr || division == nullptr || m_AI == nullptr ||
      !IsOtherAllysProvince(*country, province))
    return false;
  const CProvince* destination = m_AI->GetUnitDestination(division);
  const CProvince* place = destination != nullptr ? destination : division->GetLocation();
  return IsOwnCapitalProvince(*country, place) ||
         (place != nullptr && country->IsEnemy(place->GetController()) &&
          IsOwnCapitalProvince(*country, division->GetLocation()));
}

void CAIUnit::UpdateAllyBudget(const CProvince* province, const CUnit* division, int32_t& budget) const
{
  const CCountry* country = GetCountry();
  if (country == nullptr || province == nullptr || division == nullptr || m_AI == nullptr)
    return;
  const CProvince* destination = m_AI->GetUnitDestination(division);
  const CProvince* place = destination != nullptr ? destination : division->GetLocation();
  const bool enemyPlace = place != nullptr && country->IsEnemy(place->GetController());
  if (IsOtherAllysProvince(*country, province))
  {
    if (IsOwnCapitalProvince(*country, place) ||
        (enemyPlace && IsOwnCapitalProvince(*country, division->GetLocation())))
      --budget;
  }
  else if (IsOwnCapitalProvince(*country, province))
  {
    if (IsOtherAllysProvince(*country, place) ||
        (enemyPlace && IsOtherAllysProvince(*country, division->GetLocation())))
      ++budget;
  }
}

void CAIUnit::CountUnitsAtRecords(const TAgentUnitList<CArmy*>& units, const CFrontRecordMap& records,
                                  bool anyKind, bool withAllies) const
{
  const CFrontRecordIndex index(records);
  CountUnitsAtRecords(units, index, anyKind, withAllies);
}

void CAIUnit::CountUnitsAtRecords(const TAgentUnitList<CArmy*>& units, const CFrontRecordIndex& index, bool anyKind,
                                  bool withAllies) const
{
  const CCountry* country = GetCountry();
  if (country == nullptr || m_AI == nullptr)
    return;
  // Records of provinces off the country's side keep the counts they had.
  const auto counted = [&index, country](const CProvince* province) -> CFrontRecord*
  {
    CFrontRecord* record = index.At(province);
    return record != nullptr && country->IsAlliedOrCobelligerent(province->GetController()) ? record : nullptr;
  };
  const auto count = [&](const CUnit& unit)
  {
    if (!unit.IsArmy() || (!anyKind && unit.GetUnitKind() != CUnit::KIND_DIVISION))
      return;
    if (unit.IsRetreating() && Value(unit.GetAverageOrganisationRatio()) < 0.5f)
      return;
    const CProvince* destination = m_AI->GetUnitDestination(&unit);
    if (CFrontRecord* here = counted(unit.GetLocation()))
    {
      if (destination == nullptr || destination == unit.GetLocation() || country->IsEnemy(destination->GetController()))
      {
        ++here->assigned;
        ++here->present;
        return;
      }
    }
    if (CFrontRecord* there = counted(destination))
      ++there->assigned;
  };
  for (const CArmy* unit : units)
    count(*unit);
  if (!withAllies || m_ProtectAreas.IsEmpty() || !m_FrontAtWar)
    return;
  for (const CCountryTag& ally : country->GetAllies())
  {
    const CCountry* other = ally.GetCountry();
    if (other == nullptr || SameCountry(ally, country->GetCountryTag()))
      continue;
    bool owns = false;
    for (const COwnerArea* area : m_ProtectAreas)
      owns = owns || (area != nullptr && area->IsValid() && SameCountry(area->GetOwnerTag(), ally));
    if (!owns)
      continue;
    for (const CUnit* unit : other->GetUnits())
      if (unit != nullptr)
        count(*unit);
  }
}

void CAIUnit::CheckEnemyTransport(const CUnit* fleet)
{
  const CCountry* country = GetCountry();
  if (GetUnit() == nullptr || fleet == nullptr || country == nullptr)
    return;
  const CProvince* next = fleet->GetPath().empty() ? fleet->GetLocation() : ProvinceById(fleet->GetPath().front());
  if (AnyLandNeighbourHolder(next, [country](int32_t, const CCountryTag& holder)
                             { return country->IsAlliedOrCobelligerent(holder); }))
    m_NavalPending = true;
}
