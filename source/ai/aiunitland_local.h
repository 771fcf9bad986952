// The province and record look-ups that the theatre agent's land movement and its garrison, reserve and retreat
// movement share.
#pragma once

#include "ai/aiprovinces.h"
#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "core/fixedpoint.h"
#include "core/prefetch.h"
#include "core/scratchlease.h"
#include "core/stampedanswers.h"
#include "map/adjacencyrecord.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/neighbourtable.h"
#include "map/provincetemplate.h"
#include "map/terrain.h"
#include "country/country.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitadjuster.h"
#include "unit/unitqueries.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace ai
{
inline float Value(CFixedPoint value) { return static_cast<float>(value.GetRaw()) / 1000.0f; }

inline bool SameCountry(const CCountryTag& first, const CCountryTag& second)
{
  return first.GetIndex() == second.GetIndex();
}

// Asks for the lines of the unit's aggregate type that hold its summed stats, its transport capacity and range among
// them: they lie after its amphibious adjuster and before its sprite's name. The pointer to the type is read, so the
// unit's line holding it should have come.
inline void AskForAggregateStats(const CUnit& unit)
{
  const CSubUnitDefinition& aggregate = unit.GetAggregateType();
  PrefetchLinesForRead(&aggregate.GetAmphibious() + 1, &aggregate.GetSprite());
}

inline bool HasValidArea(const CProvince* province)
{
  return province != nullptr && province->GetOwnerArea() != nullptr && province->GetOwnerArea()->IsValid();
}

// The province's owner area; null for none or the null area.
inline COwnerArea* AreaOf(const CProvince* province)
{
  COwnerArea* area = province != nullptr ? province->GetOwnerArea() : nullptr;
  return area != nullptr && area->IsValid() ? area : nullptr;
}

inline bool IsSupplySource(const CProvince* province)
{
  return province != nullptr && province->GetSupplierProvince() == province->GetId();
}

// Calls visit with every land neighbour across a passable adjacency and that adjacency, in adjacency order.
template <typename Visit> void ForEachLandAdjacency(const CProvince* province, Visit visit)
{
  if (province == nullptr || province->GetTemplate() == nullptr)
    return;
  for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    if (adjacency.kind != ADJACENCY_IMPASSABLE)
      if (CProvince* neighbour = ProvinceById(adjacency.neighbour); IsLand(neighbour))
        visit(neighbour, adjacency);
}

template <typename Visit> void ForEachLandNeighbour(const CProvince* province, Visit visit)
{
  ForEachLandAdjacency(province, [&visit](CProvince* neighbour, const CAdjacency&) { visit(neighbour); });
}

// Calls visit (neighbour id, its controller) for every land neighbour across a passable adjacency (across any with
// PASSABLE_ONLY false), in adjacency order, until it answers true; answers whether one did. Where the province is
// the map's, the map's tables of neighbours, seas and controllers stand for the neighbours, which are then not read:
// a walk that reads a neighbour only for a controller it cares about waits for that one alone.
template <bool PASSABLE_ONLY = true, typename Visit> bool AnyLandNeighbourHolder(const CProvince* province, Visit visit)
{
  const CMap* map = GetMap();
  if (province == nullptr || province->GetTemplate() == nullptr || map == nullptr ||
      map->GetProvince(province->GetId()) != province)
  {
    if (province == nullptr || province->GetTemplate() == nullptr)
      return false;
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
      if (!PASSABLE_ONLY || adjacency.kind != ADJACENCY_IMPASSABLE)
        if (const CProvince* neighbour = ProvinceById(adjacency.neighbour);
            IsLand(neighbour) && visit(neighbour->GetId(), neighbour->GetController()))
          return true;
    return false;
  }
  const std::vector<int32_t>& controllers = map->GetControllerIndices();
  const CCountryDataBase* countries = CCountryDataBase::GetInstance();
  const CNeighbourTable::SRow row = CNeighbourTable::Of(*map).Get(province->GetId());
  for (size_t at = 0; at < row.count; ++at)
  {
    const int32_t id = row.ids[at];
    if ((PASSABLE_ONLY && row.passable[at] == 0) || id <= 0 || static_cast<size_t>(id) >= controllers.size() ||
        map->IsSeaProvince(id))
      continue;
    assert(IsLand(ProvinceById(id)) && ProvinceById(id) == map->GetProvince(id));
    const int32_t index = controllers[static_cast<size_t>(id)];
    const CCountry* holder = index != 0 ? countries->GetCountry(index) : nullptr;
    if (visit(id, holder != nullptr ? holder->GetCountryTag() : NULL_COUNTRY_TAG))
      return true;
  }
  return false;
}

// What AnyLandNeighbourHolder reads of a map province lies apart from the province: a walk over provinces asks for
// it in two stages, the row of its neighbours first and, a province later, once the row has come, their controllers.
inline void AskForNeighbourRow(const CProvince& province)
{
  if (const CMap* map = GetMap())
    if (const CNeighbourTable::SRow row = CNeighbourTable::Of(*map).Get(province.GetId()); row.count > 0)
    {
      PrefetchLinesForRead(row.ids, row.ids + row.count - 1);
      PrefetchLinesForRead(row.passable, row.passable + row.count - 1);
    }
}

inline void AskForNeighbourHolders(const CProvince& province)
{
  const CMap* map = GetMap();
  if (map == nullptr)
    return;
  const std::vector<int32_t>& controllers = map->GetControllerIndices();
  const CNeighbourTable::SRow row = CNeighbourTable::Of(*map).Get(province.GetId());
  for (size_t at = 0; at < row.count; ++at)
    if (const int32_t id = row.ids[at]; id > 0 && static_cast<size_t>(id) < controllers.size())
      PrefetchForRead(&controllers[static_cast<size_t>(id)]);
}

// The modifier values a post's garrison value reads: its forts and its industry.
inline void AskForGarrisonModifiers(const CProvince& province)
{
  const CProvinceModifier& modifier = province.GetProvinceModifier();
  for (const ModifierType slot : {MODIFIER_FORT_LEVEL, MODIFIER_COASTAL_FORT_LEVEL, MODIFIER_IC})
    if (slot < modifier.GetSlotCount())
      PrefetchForRead(&modifier.GetEntry(slot));
}

template <typename Test> bool AnyLandNeighbour(const CProvince* province, Test test)
{
  bool found = false;
  ForEachLandNeighbour(province, [&](CProvince* neighbour) { found = found || test(neighbour); });
  return found;
}

inline bool BordersAny(const CProvince* province, const CList<CProvince*>& provinces)
{
  return AnyLandNeighbour(province, [&provinces](CProvince* n) { return provinces.Contains(n); });
}

// A land neighbour of the province is held by a country the strategy counts hostile.
inline bool IsBesideHostile(const CAIStrategy* strategy, const CProvince* province)
{
  if (strategy == nullptr || province == nullptr || province->GetTemplate() == nullptr)
    return false;
  for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    if (adjacency.kind != ADJACENCY_IMPASSABLE)
      if (const CProvince* neighbour = ProvinceById(adjacency.neighbour);
          IsLand(neighbour) && strategy->IsHostile(neighbour->GetController()))
        return true;
  return false;
}

// CAIUnit::GetTerrainValue: the division's terrain modifiers for the province, attack and movement when attacking,
// else defence, and attack and movement too where besideHostile() (asked only for a province with a terrain)
// answers true.
template <typename BesideHostile>
float TerrainValue(const CProvince* province, const CUnit& division, bool attacking, BesideHostile besideHostile)
{
  const CTerrain* terrain =
      province != nullptr && province->GetTemplate() != nullptr ? province->GetTemplate()->GetTerrain() : nullptr;
  if (terrain == nullptr)
    return 0.0f;
  const CUnitAdjuster& modifiers = division.GetAggregateType().GetTerrainModifiers(*terrain);
  const float onward = Value(modifiers.GetAttack()) + Value(modifiers.GetMovement());
  if (attacking)
    return onward;
  const float value = Value(modifiers.GetDefence());
  return besideHostile() ? value + onward : value;
}

// Of the candidates, each with its score and in the order they were weighed, the one a walk in that order keeping
// the lowest score of those that pass would keep: the lowest passing score, of equal ones the first. The test is
// asked last and lowest score first, only until one passes (it is the costly part, a way searched). The first asks
// each pick the lowest left, with no sort, and blank a candidate that fails; after them the rest are sorted once,
// as a division that can reach none of its front fails every ask. The candidates are left in no useful order.
// Null when none passes.
template <typename T, typename Passes> T* FirstPassingByScore(std::vector<std::pair<float, T*>>& candidates, Passes passes)
{
  constexpr int WALKED_ASKS = 2;
  bool unordered = false;
  for (int ask = 0; ask < WALKED_ASKS || unordered; ++ask)
  {
    std::pair<float, T*>* lowest = nullptr;
    for (std::pair<float, T*>& candidate : candidates)
    {
      unordered = unordered || std::isnan(candidate.first);
      if (candidate.second != nullptr && (lowest == nullptr || candidate.first < lowest->first))
        lowest = &candidate;
    }
    if (lowest == nullptr)
      return nullptr;
    if (passes(*lowest->second))
      return lowest->second;
    lowest->second = nullptr;
  }
  // Without an unordered score the walks above ask in the order of a stable sort by score: an insertion sort in
  // place, as the candidates are few and a sort's buffer cost more than its work.
  std::erase_if(candidates, [](const std::pair<float, T*>& candidate) { return candidate.second == nullptr; });
  for (size_t next = 1; next < candidates.size(); ++next)
  {
    const std::pair<float, T*> moving = candidates[next];
    size_t at = next;
    for (; at > 0 && moving.first < candidates[at - 1].first; --at)
      candidates[at] = candidates[at - 1];
    candidates[at] = moving;
  }
  for (const std::pair<float, T*>& candidate : candidates)
    if (passes(*candidate.second))
      return candidate.second;
  return nullptr;
}

// Whether a land unit's way to the province can exist at all, without the way searched: CUnit::CanMoveTo leads a
// land unit into another owner area only where its country reaches that area from the unit's
// (CCountry::CanReachProvince, which reads the two areas alone). False only where CanMoveTo is false; each pair of
// areas is asked once, for a pass that does not change the game.
class CLandReach
{
public:
  bool MayMoveTo(const CUnit& unit, const CProvince& to)
  {
    const CProvince* at = unit.GetLocation();
    if (!unit.IsArmy() || at == nullptr || &to == at)
      return true;
    const CCountry* country = unit.GetOwner().GetCountry();
    const COwnerArea* from = at->GetOwnerArea();
    const COwnerArea* into = to.GetOwnerArea();
    if (country == nullptr || from == nullptr || into == nullptr || from == into)
      return true;
    std::vector<SPair>& pairs = m_Pairs->pairs;
    for (const SPair& pair : pairs)
      if (pair.from == from && pair.into == into && pair.country == country)
        return pair.reachable;
    const bool reachable = country->CanReachProvince(*at, to, false);
    pairs.push_back({country, from, into, reachable});
    return reachable;
  }

private:
  struct SPair
  {
    const CCountry* country;
    const COwnerArea* from;
    const COwnerArea* into;
    bool reachable;
  };
  // Every front move of every agent asks: the answers' block is the thread's.
  struct SPairs
  {
    void Reset() { pairs.clear(); }
    std::vector<SPair> pairs;
  };
  TScratchLease<SPairs> m_Pairs;
};

// Sorts the (id, amount) pairs by id and sums each id's amounts into one pair, so that the sums are walked in id
// order (the same on every machine).
inline void SumById(std::vector<std::pair<int32_t, int32_t>>& pairs)
{
  std::sort(pairs.begin(), pairs.end(),
            [](const std::pair<int32_t, int32_t>& first, const std::pair<int32_t, int32_t>& second)
            { return first.first < second.first; });
  size_t summed = 0;
  for (size_t at = 0; at < pairs.size(); ++at)
    if (summed > 0 && pairs[summed - 1].first == pairs[at].first)
      pairs[summed - 1].second += pairs[at].second;
    else
      pairs[summed++] = pairs[at];
  pairs.resize(summed);
}

// Stamped slots by province id for one pass, in a block leased from the thread: a new lease forgets every slot
// without clearing it.
template <typename T> class TProvinceSlots
{
public:
  TProvinceSlots() : m_Block(static_cast<size_t>(CCurrentGameState::GetInstance()->GetProvinceCount())) {}

  TStampedAnswers<T>& operator*() const { return m_Block->slots; }
  TStampedAnswers<T>* operator->() const { return &m_Block->slots; }

private:
  struct SBlock
  {
    void Reset(size_t count)
    {
      if (slots.Size() != count)
        slots.Reset(count);
      else
        slots.Forget();
    }
    TStampedAnswers<T> slots;
  };
  TScratchLease<SBlock> m_Block;
};

// One yes-or-no question about provinces, each province's answer asked once while it stands: for questions whose
// answers hold while a pass runs (the game does not change under it).
class CProvinceAnswers
{
public:
  template <typename Ask> bool Get(const CProvince* province, Ask ask) const
  {
    TStampedAnswers<bool>& answers = *m_Answers;
    const auto id = province != nullptr ? static_cast<size_t>(province->GetId()) : answers.Size();
    return id < answers.Size() ? answers.Get(id, ask) : ask();
  }

private:
  TProvinceSlots<bool> m_Answers;
};

// The unit's country may not stay where it stands.
inline bool MustLeaveProvince(const CUnit& unit)
{
  const CCountry* country = unit.GetOwner().GetCountry();
  return country != nullptr && unit.GetLocation() != nullptr && !country->CanEnterProvince(*unit.GetLocation());
}

// The country AI counts the area as one the country protects: a valid area of another country that is on its
// side or on the strategy's protect list.
inline bool IsAreaToProtect(const CCountry& country, const COwnerArea* area)
{
  if (area == nullptr || !area->IsValid())
    return false;
  const CCountryTag owner = area->GetOwnerTag();
  if (!owner.IsValid() || SameCountry(owner, country.GetCountryTag()))
    return false;
  return country.IsAlliedOrCobelligerent(owner) || country.GetAIStrategy().GetProtectList().Find(owner) != nullptr;
}

// By sea, in whole units of the map's naval distances (0 where the map knows no sea route); far away when a
// province is missing.
inline float NavalDistance(const CProvince* from, const CProvince* to)
{
  if (from == nullptr || to == nullptr)
    return 1000000.0f;
  CFixedPoint distance;
  from->GetNavalDistance(to->GetId(), distance);
  return Value(distance);
}

// A unit's strength in battle in thousandths, as the planning sums and compares it.
inline int64_t CombatStrengthOf(const CUnit& unit) { return GetCombatStrength(unit).GetRaw(); }

// The topmost agent along the unit's chain of command.
inline const CAIAgent* TopAgent(const CUnit& unit)
{
  const CAIAgent* top = nullptr;
  for (const CUnit* at = &unit; at != nullptr; at = at->GetParent())
    if (at->GetAIUnit() != nullptr)
      top = at->GetAIUnit();
  return top;
}

inline CFrontRecord* RecordAt(const CFrontRecordMap& map, const CProvince* province)
{
  return province != nullptr ? map.Find(province->GetId()) : nullptr;
}

// Front records in one block sorted by province id, for the walks that look up every division's and every ally
// unit's province: an agent's map read where it lies, or records given one by one (Add) and then sealed, in a block
// leased from the thread (a large allocation makes the C library sort its free lists first). For as long as the
// map's keys stand.
class CFrontRecordIndex
{
public:
  explicit CFrontRecordIndex(const CFrontRecordMap& map) : m_Sorted(&map.GetEntries()) {}
  CFrontRecordIndex() : m_Sorted(&m_Lease.emplace()->entries) {}
  CFrontRecordIndex(const CFrontRecordIndex&) = delete;
  CFrontRecordIndex& operator=(const CFrontRecordIndex&) = delete;
  // For the province's id, as a map's entry written again: the last record given for an id is the one found.
  void Add(const CProvince& province, CFrontRecord* record) { (*m_Lease)->entries.emplace_back(province.GetId(), record); }
  // After the last Add and before the first At.
  void Seal()
  {
    std::vector<CFrontRecordMap::Entry>& entries = (*m_Lease)->entries;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CFrontRecordMap::Entry& first, const CFrontRecordMap::Entry& second)
                     { return first.first < second.first; });
    size_t kept = 0;
    for (size_t at = 0; at < entries.size(); ++at)
    {
      if (kept > 0 && entries[kept - 1].first == entries[at].first)
        --kept;
      entries[kept++] = entries[at];
    }
    entries.resize(kept);
  }

  // As RecordAt on the map.
  CFrontRecord* At(const CProvince* province) const
  {
    if (province == nullptr)
      return nullptr;
    const int32_t id = province->GetId();
    const auto found = std::lower_bound(m_Sorted->begin(), m_Sorted->end(), id,
                                        [](const CFrontRecordMap::Entry& entry, int32_t sought)
                                        { return entry.first < sought; });
    return found != m_Sorted->end() && found->first == id ? found->second : nullptr;
  }

private:
  struct SEntries
  {
    void Reset() { entries.clear(); }
    std::vector<CFrontRecordMap::Entry> entries;
  };
  std::optional<TScratchLease<SEntries>> m_Lease;
  const std::vector<CFrontRecordMap::Entry>* m_Sorted;
};
} // namespace ai
