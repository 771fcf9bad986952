// The country AI's daily hand-out of naval and air targets to its theatre agents: enemy convoys and fleets to the
// theatres whose naval bases lie closest, threatening and friendly fleets to the theatre best placed for them, the
// industry of each enemy's capital area to the theatre with the most air bases in reach, and the sea zones of raids
// on its side's convoys to every theatre that reaches them. Only the agents' lists change; their air and naval
// phases turn them into missions.
#include "ai/ai.h"

#include "ai/ai_local.h"

#include "ai/aiinvasion.h"
#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "combat/combat.h"
#include "combat/combathistory.h"
#include "combat/combatmanager.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/convoy.h"
#include "economy/goodspool.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "province/province.h"
#include "script/id.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"
#include "unit/unitroster.h"

#include "core/prefetch.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr float NO_SCORE = 10000000.0f;
constexpr float CONVOY_REACH = 3000.0f;
constexpr float FLEET_REACH = 2000.0f;
constexpr int32_t AIR_REACH = 800;
constexpr float CAPITAL_THEATRE_SHARE = 0.2f;
constexpr int32_t LOAD_DIVISOR = 20;

float NavalDistance(const CProvince& from, const CProvince& to)
{
  CFixedPoint distance;
  from.GetNavalDistance(to.GetId(), distance);
  return distance.Get();
}

bool Listed(const std::vector<CCountryTag>& tags, const CCountryTag& tag)
{
  return std::any_of(tags.begin(), tags.end(),
                     [&tag](const CCountryTag& other) { return other.GetIndex() == tag.GetIndex(); });
}

// The naval bases of the theatre within reach of the fleet's location: their summed levels, distances and count.
struct SReach
{
  float levels = 0.0f;
  float distance = 0.0f;
  int32_t count = 0;
};

// The map's naval distances as CMap::GetNavalDistance gives them, read by sea index: a pass looks each fleet's
// place and each naval base up once instead of once a pair.
class CSeaDistances
{
public:
  // -1 for a province without a sea zone of the table; a port stands for the zone it opens onto.
  int32_t SeaIndexOf(int32_t id) const
  {
    if (m_Map == nullptr || id < 0 || id >= CMap::MAX_PROVINCE_COUNT)
      return FindSeaIndex(id);
    // Every country's hand-out asks it of every fleet it weighs, each answer a wait on the place's template: the
    // answers are kept side by side for the map's serial, which no other map shares. Only the map's reading of
    // its positions sets the sea zones.
    thread_local SSeaIndexes t_Kept;
    if (t_Kept.serial != m_Map->GetGraphSerial())
    {
      t_Kept.serial = m_Map->GetGraphSerial();
      t_Kept.seas.clear();
    }
    const auto at = static_cast<size_t>(id);
    if (at >= t_Kept.seas.size())
      t_Kept.seas.resize(std::max(at + 1, static_cast<size_t>(m_Map->GetProvinceCount())), UNASKED);
    if (t_Kept.seas[at] == UNASKED)
      t_Kept.seas[at] = FindSeaIndex(id);
    assert(t_Kept.seas[at] == FindSeaIndex(id));
    return t_Kept.seas[at];
  }
  // 0 where either index is -1.
  float Between(int32_t first, int32_t second) const
  {
    if (first < 0 || second < 0)
      return CFixedPoint().Get();
    const std::vector<uint16_t>& table = m_Map->GetNavalDistanceTable();
    const auto index = static_cast<size_t>(CMap::GetNavalDistanceIndex(first, second, m_Map->GetSeaIndexCount()));
    return index < table.size() ? CFixedPoint::FromRaw(static_cast<int32_t>(table[index]) * 1000).Get()
                                : CFixedPoint().Get();
  }

private:
  static constexpr int32_t UNASKED = -2;
  struct SSeaIndexes
  {
    uint64_t serial = 0;
    std::vector<int32_t> seas;
  };

  int32_t FindSeaIndex(int32_t id) const
  {
    const CProvinceTemplate* shape = m_Map != nullptr ? m_Map->GetTemplate(id) : nullptr;
    if (shape == nullptr)
      return -1;
    int32_t index = shape->GetSeaIndex();
    if (index < 0)
    {
      const CProvinceTemplate* linked = m_Map->GetTemplate(shape->GetLinkedProvinceId());
      index = linked != nullptr ? linked->GetSeaIndex() : -1;
    }
    return index >= 0 && index < m_Map->GetSeaIndexCount() ? index : -1;
  }

  const CMap* m_Map = GetMap();
};

// A naval base of a theatre: its sea index and level.
struct SNavalBase
{
  int32_t sea;
  float level;
  bool operator==(const SNavalBase& other) const = default;
};

SReach FleetReach(const std::vector<SNavalBase>& bases, int32_t sea, const CSeaDistances& distances)
{
  SReach reach;
  for (const SNavalBase& base : bases)
  {
    const float distance = distances.Between(sea, base.sea);
    if (distance > FLEET_REACH)
      continue;
    reach.levels += base.level;
    reach.distance += distance;
    ++reach.count;
  }
  return reach;
}

bool HoldsCapitalArea(const CTheatre& theatre, const COwnerArea* capitalArea)
{
  return capitalArea != nullptr && capitalArea->IsValid() && theatre.GetAreas().Contains(const_cast<COwnerArea*>(capitalArea));
}

// The navies of the country's list, in its order.
void CollectNavies(const CCountry& country, std::vector<const CUnit*>& navies)
{
  navies.clear();
  for (const CUnitRoster::SFleet& fleet : country.GetUnitRoster().GetFleets())
    navies.push_back(fleet.unit);
}
} // namespace

const std::vector<const CUnit*>& CTorAI::GetNavies(const CCountry& country)
{
  const uint64_t version = country.GetUnitRoster().GetCommandVersion();
  if (m_NaviesCountry != &country || m_NaviesVersion != version)
  {
    CollectNavies(country, m_Navies);
    m_NaviesCountry = &country;
    m_NaviesVersion = version;
  }
  return m_Navies;
}

struct CTorAI::SReachMemo
{
  std::vector<SNavalBase> bases;
  // The reach of each sea asked about so far (-1 for places without one) in an open table, a power of two in size
  // and at most half full, keyed by the sea + 2 (0 for an empty slot): each fleet asks every agent, a memo comes to
  // hold hundreds of seas, and a look-up reads one slot, where a table of places into a list read the slot and
  // then the entry it named.
  struct SSlot
  {
    int32_t key = 0;
    SReach reach;
  };
  std::vector<SSlot> slots;
  size_t used = 0;

  static size_t Home(int32_t sea, size_t mask)
  {
    return static_cast<size_t>((uint64_t{static_cast<uint32_t>(sea)} * 0x9E3779B97F4A7C15ull) >> 40) & mask;
  }
  // The slot of the sea, or the empty slot where it would go.
  size_t Find(int32_t sea) const
  {
    const size_t mask = slots.size() - 1;
    const int32_t key = sea + 2;
    size_t at = Home(sea, mask);
    while (slots[at].key != 0 && slots[at].key != key)
      at = (at + 1) & mask;
    return at;
  }
  // The slot the sea's look-up reads first, asked for ahead of the look-up.
  void AskForSlot(int32_t sea) const
  {
    if (!slots.empty())
      PrefetchForRead(&slots[Home(sea, slots.size() - 1)]);
  }
  const SReach& Get(int32_t sea, const CSeaDistances& distances)
  {
    if (slots.empty())
      slots.assign(64, SSlot());
    size_t at = Find(sea);
    if (slots[at].key != 0)
      return slots[at].reach;
    if (2 * (used + 1) > slots.size())
    {
      std::vector<SSlot> old(2 * slots.size());
      old.swap(slots);
      for (const SSlot& slot : old)
        if (slot.key != 0)
          slots[Find(slot.key - 2)] = slot;
      at = Find(sea);
    }
    slots[at] = {sea + 2, FleetReach(bases, sea, distances)};
    ++used;
    return slots[at].reach;
  }
};

std::vector<CCountryTag> CTorAI::ListEnemies(const CCountry& country, bool distinct)
{
  std::vector<CCountryTag> enemies;
  for (const CCountryTag& enemy : country.GetCurrentAtWarWith())
    if (!distinct || !Listed(enemies, enemy))
      enemies.push_back(enemy);
  for (const std::unique_ptr<CCountryWarTargetValue>& target : country.GetAIStrategy().GetWarTargets())
    if (!distinct || !Listed(enemies, target->GetCountryTag()))
      enemies.push_back(target->GetCountryTag());
  return enemies;
}

int32_t CAIUnit::CountTargetFleetSubUnits() const
{
  int32_t count = 0;
  for (const CID& id : m_Targets.enemyFleets)
    if (const auto* fleet = dynamic_cast<const CUnit*>(IdRegistry::Find(id)))
      count += static_cast<int32_t>(fleet->GetSubUnits().size());
  return count;
}

void CTorAI::AssignTheatreTargets()
{
  Step("CTorAI::AssignTheatreTargets");
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  const CAIStrategy& strategy = country->GetAIStrategy();
  const std::vector<CCountryTag> enemies = ListEnemies(*country, true);
  // Every country hands out daily: the scratch lists below keep their blocks on the thread.
  thread_local std::vector<CCountryTag> t_Threats;
  std::vector<CCountryTag>& threats = t_Threats;
  threats.clear();
  for (const std::unique_ptr<CCountryValue>& threat : strategy.GetThreats().GetEntries())
    if (!Listed(enemies, threat->GetCountryTag()) && !Listed(threats, threat->GetCountryTag()))
      threats.push_back(threat->GetCountryTag());
  const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  const CBuilding* industry = buildings != nullptr ? buildings->GetBuilding(CString("industry")) : nullptr;
  const COwnerArea* ownCapitalArea = country->GetCapitalArea();

  for (CAIUnit* unitAI : m_UnitAIs)
    unitAI->GetTargets().Clear();

  // Only an agent whose theatre has naval bases can take a fleet, in list order; each with whether its theatre
  // holds the capital's area and the sub-units of the enemy fleets handed to it so far.
  // Each with the memo of its bases' reach: the sets of bases seldom change, the fleets' zones seldom either,
  // and a port stands for its zone. Memos of sets no agent has any longer go.
  struct SNavalAgent
  {
    CAIUnit* unitAI;
    std::shared_ptr<SReachMemo> memo;
    bool capital;
    int32_t enemyShips;
  };
  const CSeaDistances distances;
  std::vector<SNavalAgent> navalAgents;
  std::vector<std::shared_ptr<SReachMemo>> memos;
  // The bases' seas as the last hand-out found them, where the theatre's list is as it was: a base's sea lies in
  // its map template, a wait of its own after the list node's and the province's.
  std::vector<SPassMemos::SBaseSeas> keptSeas = std::move(m_PassMemos->baseSeas);
  std::vector<SPassMemos::SBaseSeas>& baseSeas = m_PassMemos->baseSeas;
  baseSeas.clear();
  const void* const map = GetMap();
  for (CAIUnit* unitAI : m_UnitAIs)
    if (const CTheatre* theatre = unitAI->GetTheatre(); theatre != nullptr && !theatre->GetNavalBases().IsEmpty())
    {
      const std::vector<CProvince*>& provinces = theatre->GetNavalBasesInOrder();
      const uint64_t version = theatre->GetNavalBasesVersion();
      const auto sameList = [version, map](const SPassMemos::SBaseSeas& entry)
      { return entry.basesVersion == version && entry.map == map; };
      if (const auto listed = std::find_if(baseSeas.begin(), baseSeas.end(), sameList); listed != baseSeas.end())
        baseSeas.push_back(*listed);
      else if (const auto kept = std::find_if(keptSeas.begin(), keptSeas.end(), sameList); kept != keptSeas.end())
      {
        baseSeas.push_back(std::move(*kept));
        kept->basesVersion = 0;
      }
      else
      {
        SPassMemos::SBaseSeas found{version, map, {}};
        for (const CProvince* base : provinces)
          found.seas.push_back(distances.SeaIndexOf(base->GetId()));
        baseSeas.push_back(std::move(found));
      }
      const std::vector<int32_t>& seas = baseSeas.back().seas;
#ifndef NDEBUG
      // A list change the version missed fails every test that hands out fleets after it.
      assert(seas.size() == provinces.size());
      for (size_t at = 0; at < provinces.size(); ++at)
        assert(seas[at] == distances.SeaIndexOf(provinces[at]->GetId()));
#endif
      thread_local std::vector<SNavalBase> t_Bases;
      std::vector<SNavalBase>& bases = t_Bases;
      bases.clear();
      for (size_t at = 0; at < provinces.size(); ++at)
        bases.push_back({seas[at], provinces[at]->GetNavalBaseLevel().Get()});
      const auto same = [&bases](const std::shared_ptr<SReachMemo>& memo) { return memo->bases == bases; };
      std::shared_ptr<SReachMemo> memo;
      if (const auto kept = std::find_if(memos.begin(), memos.end(), same); kept != memos.end())
        memo = *kept;
      else if (const auto old = std::find_if(m_ReachMemos.begin(), m_ReachMemos.end(), same);
               old != m_ReachMemos.end())
        memo = *old;
      else
        memo = std::make_shared<SReachMemo>(SReachMemo{bases, {}, 0});
      if (std::find(memos.begin(), memos.end(), memo) == memos.end())
        memos.push_back(memo);
      navalAgents.push_back({unitAI, std::move(memo), HoldsCapitalArea(*theatre, ownCapitalArea), 0});
    }
  m_ReachMemos = std::move(memos);
  const auto reachOf = [&distances](SReachMemo& memo, int32_t sea) { return memo.Get(sea, distances); };

  // The fleet goes to the best-placed agent's list of the kind: bases' levels against its own sub-units and
  // those of the agent's enemy fleets, the distance per base, a fifth for the theatre of the capital.
  const auto assignFleet = [&](const CUnitRoster::SFleet& fleet, int32_t sea, std::vector<CID> SUnitAITargets::*list,
                               bool weighCount)
  {
    SNavalAgent* best = nullptr;
    float bestScore = NO_SCORE;
    for (size_t at = 0; at < navalAgents.size(); ++at)
    {
      const SReach reach = reachOf(*navalAgents[at].memo, sea);
#ifndef NDEBUG
      // A slot the table mixed up fails every test that hands out a fleet.
      const SReach fresh = FleetReach(navalAgents[at].memo->bases, sea, distances);
      assert(fresh.levels == reach.levels && fresh.distance == reach.distance && fresh.count == reach.count);
#endif
      if (reach.levels < 1.0f || reach.count == 0)
        continue;
      const double perBase = static_cast<double>(reach.distance) / reach.count;
      double score = perBase;
      if (weighCount)
      {
        const double count = static_cast<double>(navalAgents[at].enemyShips) + static_cast<double>(fleet.subUnits);
        score = std::max(1.0, static_cast<double>(static_cast<float>(count / reach.levels))) * perBase;
      }
      auto stored = static_cast<float>(score);
      if (navalAgents[at].capital)
        stored = static_cast<float>(static_cast<double>(stored) * CAPITAL_THEATRE_SHARE);
      if (stored < bestScore)
      {
        bestScore = stored;
        best = &navalAgents[at];
      }
    }
    if (best == nullptr)
      return;
    (best->unitAI->GetTargets().*list).push_back(fleet.id);
    if (list == &SUnitAITargets::enemyFleets)
      best->enemyShips += fleet.subUnits;
  };
  // Without a naval agent no fleet is handed out: their lists are not walked. A fleet without a place is none.
  // The fleets' seas are found first, from the roster's dense record of its fleets; then, while a fleet is
  // weighed, the agents' memo slots of the fleet two on.
  thread_local std::vector<std::pair<const CUnitRoster::SFleet*, int32_t>> t_Placed;
  std::vector<std::pair<const CUnitRoster::SFleet*, int32_t>>& placed = t_Placed;
  const auto assignFleetsOf = [&](const CCountryTag& tag, std::vector<CID> SUnitAITargets::*list, bool weighCount)
  {
    if (navalAgents.empty())
      return;
    const CCountry* owner = tag.GetCountry();
    if (owner == nullptr)
      return;
    placed.clear();
    for (const CUnitRoster::SFleet& fleet : owner->GetUnitRoster().GetFleets())
      if (fleet.place != CUnitRoster::NO_PLACE)
        placed.emplace_back(&fleet, distances.SeaIndexOf(fleet.place));
    for (size_t at = 0; at < placed.size(); ++at)
    {
      if (at + 2 < placed.size())
        for (const SNavalAgent& agent : navalAgents)
          agent.memo->AskForSlot(placed[at + 2].second);
      assignFleet(*placed[at].first, placed[at].second, list, weighCount);
    }
  };

  thread_local std::vector<int32_t> t_PathSeas;
  std::vector<int32_t>& pathSeas = t_PathSeas;
  for (const CCountryTag& enemy : enemies)
  {
    const CCountry* other = enemy.GetCountry();
    if (other == nullptr)
      continue;
    for (const std::unique_ptr<CConvoy>& convoy : other->GetConvoyList())
    {
      const int32_t desired = convoy->GetDesiredTransports();
      CAIUnit* best = nullptr;
      float bestScore = NO_SCORE;
      // The route's zones once for every agent, and each agent's bases by their zones (its memo's): a step's
      // distance to a base is then one read of the map's table, where each was two template look-ups a pair.
      pathSeas.clear();
      for (const int32_t step : convoy->GetPath())
        if (CCurrentGameState::GetInstance()->GetProvince(step) != nullptr)
          pathSeas.push_back(distances.SeaIndexOf(step));
      // The agents with naval bases, in list order: those the fleets' hand-out weighs.
      for (const SNavalAgent& naval : navalAgents)
      {
        CAIUnit* unitAI = naval.unitAI;
        const CTheatre* theatre = unitAI->GetTheatre();
        float levels = 0.0f;
        float distance = 0.0f;
        for (const int32_t sea : pathSeas)
          for (const SNavalBase& base : naval.memo->bases)
            if (const float d = distances.Between(base.sea, sea); d < CONVOY_REACH)
            {
              levels += base.level;
              distance += d;
            }
#ifndef NDEBUG
        // Summed as from the provinces themselves, in the same order: a zone or level the memo got wrong fails
        // every test that hands out a convoy.
        float provinceLevels = 0.0f;
        float provinceDistance = 0.0f;
        for (const int32_t step : convoy->GetPath())
          if (const CProvince* at = CCurrentGameState::GetInstance()->GetProvince(step))
            for (const CProvince* base : theatre->GetNavalBasesInOrder())
              if (const float d = NavalDistance(*base, *at); d < CONVOY_REACH)
              {
                provinceLevels += base->GetNavalBaseLevel().Get();
                provinceDistance += d;
              }
        assert(provinceLevels == levels && provinceDistance == distance);
#endif
        if (levels < 1.0f)
          continue;
        unitAI->GetTargets().convoys.push_back(convoy->GetId());
        const double load = static_cast<double>(unitAI->GetTargets().convoyLoad + desired) / LOAD_DIVISOR / levels;
        const auto score = static_cast<float>(std::max(1.0, load) *
                                              (static_cast<double>(distance) / theatre->GetNavalBases().GetSize()));
        if (score < bestScore)
        {
          bestScore = score;
          best = unitAI;
        }
      }
      if (best != nullptr)
        best->GetTargets().convoyLoad += desired;
    }

    assignFleetsOf(enemy, &SUnitAITargets::enemyFleets, true);

    const COwnerArea* capitalArea = other->GetCapitalArea();
    if (capitalArea == nullptr || !capitalArea->IsValid())
      continue;
    for (const CProvince* target : capitalArea->GetProvinces())
    {
      if (!(target->GetController() == target->GetOwner()))
        continue;
      const CProvinceBuilding* plant = industry != nullptr ? target->GetBuilding(industry) : nullptr;
      const bool oil = target->GetProduction(GOODS_CRUDE_OIL) >= CFixedPoint::One();
      if (!oil && (plant == nullptr || plant->GetCurrent() < CFixedPoint::One()))
        continue;
      CAIUnit* best = nullptr;
      float bestScore = NO_SCORE;
      for (CAIUnit* unitAI : m_UnitAIs)
      {
        const CTheatre* theatre = unitAI->GetTheatre();
        if (theatre == nullptr)
          continue;
        float capacity = 0.0f;
        float distance = 0.0f;
        for (const COwnerArea* area : theatre->GetAreas())
          for (const CProvince* airfield : area->GetProvinces())
          {
            if (airfield->GetAirBaseLevel() < CFixedPoint::One())
              continue;
            const int32_t d = airfield->GetDistanceTo(target);
            if (d > AIR_REACH)
              continue;
            capacity += airfield->GetAirBaseLevel().Get();
            distance += static_cast<float>(d);
          }
        if (capacity < 1.0f)
          continue;
        const auto score = static_cast<float>(static_cast<double>(distance) / capacity);
        if (score < bestScore)
        {
          bestScore = score;
          best = unitAI;
        }
      }
      if (best != nullptr)
        best->GetTargets().strategicTargets.push_back(target->GetId());
    }
  }

  for (const CCountryTag& threat : threats)
    assignFleetsOf(threat, &SUnitAITargets::threatFleets, true);

  // The sea zones where convoys of the country's side were raided go to every theatre with a naval base in reach
  // that may sail there, once for each raid.
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  for (const CCombatHistoryEntry* battle : state->GetCombatManager().GetHistory().GetEntries())
  {
    if (battle->GetKind() != CCombat::KIND_NAVAL || !battle->IsConvoy() ||
        !country->IsAlliedOrCobelligerent(battle->GetDefender()))
      continue;
    const CProvince* zone = state->GetProvince(battle->GetLocation());
    if (zone == nullptr)
      continue;
    for (CAIUnit* unitAI : m_UnitAIs)
      if (const CTheatre* theatre = unitAI->GetTheatre())
        for (const CProvince* base : theatre->GetNavalBasesInOrder())
          if (NavalDistance(*base, *zone) <= FLEET_REACH && CanPassBetween(*country, *base, *zone))
          {
            unitAI->GetTargets().raidedZones.push_back(zone->GetId());
            break;
          }
  }

  // The country's own fleets first, then those of the countries fighting beside it.
  thread_local std::vector<CCountryTag> t_Friends;
  std::vector<CCountryTag>& friends = t_Friends;
  friends.assign(1, m_Tag);
  for (const CCountryTag& ally : country->GetWarAllies())
    if (!Listed(friends, ally))
      friends.push_back(ally);
  for (const CCountryTag& ally : friends)
    assignFleetsOf(ally, &SUnitAITargets::friendlyFleets, false);

  for (CAIUnit* unitAI : m_UnitAIs)
    unitAI->GetTargets().convoyLoad /= LOAD_DIVISOR;
}
