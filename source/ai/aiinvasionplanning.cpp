// The country AI's invasion planning: which invasions still serve a wanted area, which areas are worth a landing
// or a reinforcement by sea, which spare divisions and fleets go, and where in an area to land.
#include "ai/ai.h"
#include "ai/aiinvasion.h"

#include "ai/aioperationsarea.h"
#include "ai/aiprovinces.h"
#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "ai/aiunitqueries.h"
#include "commands/unitcommands.h"
#include "core/log.h"
#include "log/logcategories.h"
#include "country/country.h"
#include "map/alliedarea.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "orders/order.h"
#include "politics/faction.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitlist.h"
#include "unit/unitplan.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace
{
// Caps the landings planned under full control. Landings planned for a unit AI are not stopped by
// it, yet they count towards it, because both kinds sit in m_Invasions.
constexpr int32_t MAX_INVASIONS = 3;
// The starting bound of the cheapest-choice searches for divisions and fleets. A candidate whose
// cost reaches it is never picked.
constexpr int32_t NEVER = 100000;
// Stands in for a distance that could not be measured, so it loses against a real one in a
// std::min.
constexpr int32_t FAR_AWAY = 1000000;

bool Listed(const CList<COwnerArea*>& list, const COwnerArea* area)
{
  for (const COwnerArea* entry : list)
    if (entry == area)
      return true;
  return false;
}

template <typename T>
bool Listed(const std::vector<T>& list, const T& value)
{
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Rebels on either side make the pair hostile without a war, even when both tags are the same.
// Otherwise both countries must exist, differ and be at war, so an unknown tag counts as not
// hostile.
bool IsHostilePair(const CCountryTag& a, const CCountryTag& b)
{
  if (IsRebelTag(a) || IsRebelTag(b))
    return true;
  const CCountry* country = a.GetCountry();
  return country != nullptr && b.GetCountry() != nullptr && !(a == b) && country->IsAtWarWith(b);
}

bool IsTagged(const CCountryTag& tag, const char* letters) { return tag == CCountryTag::Find(letters); }

int32_t NavalLevel(const CProvince& province) { return province.GetNavalBaseLevel().GetTruncated(); }

// Every area of the area's supplier group borders no hostile area (the area alone without a group).
bool GroupBordersHostileArea(const COwnerArea& area)
{
  // One member next to a hostile area is enough for true; null and invalid members are passed
  // over.
  const CSupplierArea* group = area.GetSupplierArea();
  if (group == nullptr)
    return BordersHostileArea(area);
  for (const COwnerArea* member : group->GetAreas())
    if (member != nullptr && member->IsValid() && BordersHostileArea(*member))
      return true;
  return false;
}

// Two areas without a supplier group do not match through their shared null group; they match only
// when they are the same area.
bool SameSupplierGroup(const COwnerArea* a, const COwnerArea* b)
{
  if (a == nullptr || b == nullptr)
    return false;
  if (a == b)
    return true;
  return a->GetSupplierArea() != nullptr && a->GetSupplierArea() == b->GetSupplierArea();
}

// Null when the tag has no country, the country has no acting capital or the capital lies in no
// area. A caller comparing the result with a real area then simply gets false.
const COwnerArea* ActingCapitalArea(const CCountryTag& tag)
{
  const CCountry* country = tag.GetCountry();
  const CProvince* capital = country != nullptr ? country->GetActingCapitalLocation() : nullptr;
  return capital != nullptr ? capital->GetOwnerArea() : nullptr;
}

bool HasRealFaction(const CCountry& country)
{
  const CFaction* faction = country.GetFaction();
  return faction != nullptr && faction->IsValid();
}

// The non-negative draw of the AI's generator.
int32_t Draw()
{
  // Adding one before the sign change keeps the lowest int32_t in range: -2147483648 becomes
  // 2147483647, and -1 becomes 0. A plain negation would overflow on the lowest value.
  const int32_t value = CCurrentGameState::GetInstance()->GetAIRandom();
  return value < 0 ? -(value + 1) : value;
}

// The width of the random addition to a ranking value: a third of it, but at least 10. A value of
// 500 gives 167, so Draw() % 167 adds 0 to 166; a value of 1 gives 10. The floor also keeps the
// modulus from being zero.
int32_t Jitter(double value) { return std::max(static_cast<int32_t>(std::lround(value / 3.0)), 10); }

// Gives the transport capability or the transport weight of a sub-unit type in whole units,
// dropping the fraction. It is 0 when the type is unknown, so a caller that divides by it must
// guard against that.
int32_t WholeWeight(ENamedSubUnit name, bool capacity)
{
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  const CSubUnitDefinition* type = database != nullptr ? database->GetNamedSubUnit(name) : nullptr;
  if (type == nullptr)
    return 0;
  return (capacity ? type->GetTransportCapability() : type->GetTransportWeight()).GetTruncated();
}

// Types are compared by key, not by address. One matching sub-unit is enough, so a mixed fleet can
// answer yes for several types.
bool HasType(const CUnit& unit, ENamedSubUnit name)
{
  const CSubUnitDataBase* database = GetSubUnitDataBase();
  const CSubUnitDefinition* type = database != nullptr ? database->GetNamedSubUnit(name) : nullptr;
  if (type == nullptr)
    return false;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    if (subUnit->GetDefinition().GetKey() == type->GetKey())
      return true;
  return false;
}

bool HasTransportShips(const CUnit& fleet)
{
  for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
    if (ship->GetDefinition().IsTransport())
      return true;
  return false;
}

// Fixed-point raw values are thousandths: raw 750 becomes 0.75.
float Ratio(CFixedPoint value) { return static_cast<float>(value.GetRaw()) / 1000.0f; }

// The agent of the topmost ancestor (the unit itself included) that has one.
CAIAgent* ControllingAgent(const CUnit& unit)
{
  // The walk does not stop at the first agent found; each one higher up replaces it, so the last
  // one left is the topmost.
  CAIAgent* agent = nullptr;
  for (const CUnit* up = &unit; up != nullptr; up = up->GetParent())
    if (up->GetAIUnit() != nullptr)
      agent = up->GetAIUnit();
  return agent;
}

// The divisions an area needs and those an agent holds there, asked once per area and agent within a planning
// run: each question walks the country's units.
struct SNeedCache
{
  // Both maps are keyed by agent and area addresses and are never refreshed. The cache must
  // therefore not outlive one planning run, as the counts would go stale.
  std::map<std::pair<const CAIUnit*, const COwnerArea*>, int32_t> needs;
  std::map<std::pair<const CAIUnit*, const COwnerArea*>, int32_t> held;
  int32_t Held(const CAIUnit& unitAI, const COwnerArea* area)
  {
    const auto key = std::make_pair(&unitAI, area);
    const auto found = held.find(key);
    if (found != held.end())
      return found->second;
    return held[key] = unitAI.CountAreaDivisions(area);
  }
  int32_t Get(CAIUnit& unitAI, const COwnerArea* area)
  {
    const auto key = std::make_pair(static_cast<const CAIUnit*>(&unitAI), area);
    const auto found = needs.find(key);
    if (found != needs.end())
      return found->second;
    CList<const COwnerArea*> visited;
    // The visited list starts empty for each question, so one area's answer does not depend on
    // those asked before.
    int32_t need = unitAI.CalcNeededAreaDivs(area, nullptr, visited, true);
    const COwnerArea* capital = ActingCapitalArea(area->GetOwnerTag());
    // The owner's acting capital area needs only half its divisions while no hostile area borders
    // it. The division drops the remainder: 5 becomes 2.
    if (capital == area && !BordersHostileArea(*area))
      need /= 2;
    needs[key] = need;
    return need;
  }
};
} // namespace

// Sorts the running invasions into kept and cancelled ones. The areas of the kept ones go into
// keptAreas, which PlanInvasions skips; two invasions of one area enter it twice, which does no
// harm as it is only searched. A finished invasion, or one whose target lies in no area, is
// cancelled.
void CTorAI::ReviewInvasions(CList<COwnerArea*>& keptAreas)
{
  Step("CTorAI::ReviewInvasions");
  // Must come first: under full control the test below compares against m_LandingAreas, and
  // without the reattached records an invasion could be cancelled for want of its ranking.
  ReattachLandingAreas();
  // Gathered first and removed afterwards, so the walk over m_Invasions is over before RemoveAgent
  // is called.
  std::vector<CAIInvasion*> cancelled;
  for (CAIInvasion* invasion : m_Invasions)
  {
    const CProvince* target = invasion->GetTarget();
    COwnerArea* area = target != nullptr ? target->GetOwnerArea() : nullptr;
    bool stays = false;
    if (!invasion->IsFinishedFlagSet() && area != nullptr)
    {
      // Under full control an invasion stays while its target area is ranked or borders a ranked
      // area. Otherwise it stays while some unit AI's headquarters has an objective inside the
      // target area.
      if (m_FullControl)
      {
        for (const SLandingArea* record : m_LandingAreas)
        {
          if (record->area == area)
            stays = true;
          else if (record->area != nullptr)
            for (const COwnerArea::SNeighbour* neighbour : record->area->GetNeighbours())
              stays = stays || (neighbour != nullptr && neighbour->area == area);
          if (stays)
            break;
        }
      }
      else
      {
        for (const CAIUnit* unitAI : m_UnitAIs)
        {
          const CUnit* headquarters = unitAI->GetUnit();
          if (headquarters == nullptr)
            continue;
          for (const CObjective& objective : headquarters->GetPlan().GetObjectives())
          {
            const CProvince* province = ai::ProvinceById(objective.GetProvince());
            stays = stays || (province != nullptr && province->GetOwnerArea() == area);
          }
          if (stays)
            break;
        }
      }
    }
    if (stays)
      keptAreas.Append(area);
    else
      cancelled.push_back(invasion);
  }
  for (auto it = cancelled.rbegin(); it != cancelled.rend(); ++it)
  {
    CAIInvasion* invasion = *it;
    // A copy, since the orders posted below may change the list being walked.
    const std::vector<CUnit*> fleets = CopyOfList(*invasion->GetFleetList());
    for (CUnit* fleet : fleets)
    {
      const COrder* order = fleet->GetOrder();
      const CUnitBase* base = fleet->GetBase();
      const CProvince* home = base != nullptr ? base->GetProvince() : nullptr;
      // A fleet without a base is stopped where it lies.
      if (home == nullptr)
        home = fleet->GetLocation();
      // Only a fleet with a real order gets the stop order, sent to the province of its base. One
      // that is already idle is left alone.
      if (order != nullptr && order->GetType() != KEYWORD_NONE && home != nullptr)
        MoveUnitTo(KEYWORD_NONE, fleet, home->GetId());
      const CNavy* navy = fleet->AsNavy();
      // Armies are put ashore only when the fleet lies in a land province, that is in port; at sea
      // they stay aboard.
      if (navy != nullptr && navy->IsTransporting() && ai::IsLand(fleet->GetLocation()))
        for (const CUnit* army : navy->GetTransportedUnits())
          Post(std::make_unique<CUnloadArmyCommand>(army));
    }
    // Comes last, because the fleet list read above belongs to the invasion.
    RemoveAgent(invasion);
  }
}

// Rebuilds m_LandingAreas from nothing, for the whole country when unitAI is null and otherwise
// from the objectives of that unit AI's headquarters. It collects target areas, tests which can be
// reached by sea, gives each a value with a random part, drops the remote ones and then adds
// friendly areas to reinforce. Areas that fail a sea-passage test go to m_InvasionExclusions.
void CTorAI::RankLandingAreas(CAIUnit* unitAI)
{
  Step("CTorAI::RankLandingAreas");
  DeleteLandingAreas();
  CCountry* country = GetCountry();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (country == nullptr || state == nullptr)
    return;
  COwnerArea* capitalArea = country->GetCapitalArea();
  // Asked only where an answer depends on it: at peace nothing does.
  int32_t capitalAtWarKept = -1;
  // The kept value is -1 until the first question, then 0 or 1, so the neighbours of the capital
  // area are looked at once at most.
  const auto capitalAtWar = [&capitalAtWarKept, capitalArea]
  {
    if (capitalAtWarKept < 0)
      capitalAtWarKept = capitalArea != nullptr && BordersHostileArea(*capitalArea) ? 1 : 0;
    return capitalAtWarKept == 1;
  };

  std::vector<COwnerArea*> targets;
  const auto addTarget = [&targets](COwnerArea* area)
  {
    if (area != nullptr && !Listed(targets, area))
      targets.push_back(area);
  };
  if (unitAI != nullptr)
  {
    const CUnit* headquarters = unitAI->GetUnit();
    if (headquarters == nullptr)
      return;
    for (const CObjective& objective : headquarters->GetPlan().GetObjectives())
    {
      const CProvince* province = ai::ProvinceById(objective.GetProvince());
      COwnerArea* area = province != nullptr ? province->GetOwnerArea() : nullptr;
      if (area == nullptr || !area->IsValid() || province->GetOwner() == m_Tag || area->IsLandlocked())
        continue;
      // An objective whose owner is neither friend nor enemy is no target, as neither a landing
      // nor a reinforcement would fit it.
      if (!country->IsFriend(province->GetOwner(), false) && !country->IsEnemy(province->GetOwner()))
        continue;
      bool own = false;
      // An area where the unit AI already has an operations province is dropped: it is there
      // already and needs no landing.
      for (const CProvince* mine : unitAI->GetOpsProvinces())
        own = own || (mine != nullptr && mine->GetOwnerArea() == area);
      if (!own)
        addTarget(area);
    }
  }
  else
  {
    // The tag is tested first, so capitalAtWar() is asked here for this one country only. While
    // its capital area borders a hostile one, it considers just the four northern enemies named
    // below.
    const bool northOnly = IsTagged(m_Tag, "GER") && capitalAtWar();
    for (const CCountryTag& enemyTag : country->GetCurrentAtWarWith())
    {
      const CCountry* enemy = enemyTag.GetCountry();
      if (enemy == nullptr)
        continue;
      if (northOnly && !IsTagged(enemyTag, "NOR") && !IsTagged(enemyTag, "SWE") && !IsTagged(enemyTag, "FIN") &&
          !IsTagged(enemyTag, "DEN"))
        continue;
      const bool factions = HasRealFaction(*country) && HasRealFaction(*enemy);
      if (factions && IsTagged(enemyTag, "FIN"))
        continue;
      // When both sides are in factions, the capital areas of these three enemies are left out,
      // while their other coastal areas remain targets.
      const bool spareCapital = factions && (IsTagged(enemyTag, "ROM") || IsTagged(enemyTag, "BUL") ||
                                             IsTagged(enemyTag, "YUG"));
      for (COwnerArea* area : enemy->GetOwnerAreas())
        if (area != nullptr && !area->IsLandlocked() && !(spareCapital && area == enemy->GetCapitalArea()))
          addTarget(area);
    }
  }
  std::vector<const COwnerArea*> alliedObjectiveAreas;
  for (const int32_t id : m_AlliedObjectives)
    if (const CProvince* province = ai::ProvinceById(id);
        province != nullptr && province->GetOwnerArea() != nullptr &&
        !Listed(alliedObjectiveAreas, static_cast<const COwnerArea*>(province->GetOwnerArea())))
      alliedObjectiveAreas.push_back(province->GetOwnerArea());
  // Without a target or an allied objective no area is ranked, and nothing below draws a number or changes the
  // exclusions: the transports and the bases need not be counted.
  if (targets.empty() && alliedObjectiveAreas.empty())
    return;
  // The smallest lift worth planning for: the weight of four infantry brigades. With a brigade
  // weight of 10 that is 40, and a country whose transports carry 39 ranks nothing.
  const int32_t minLift = 4 * WholeWeight(NAMED_INFANTRY_BRIGADE, false);
  if (ai::TotalTransportCapacity(*country) < minLift)
    return;

  // Staging bases, found when the first target is to be reached: the country's own areas, and its war allies'
  // while its capital area is out of the fighting.
  const int32_t maxDist = capitalAtWar() ? 1000 : 2000;
  std::vector<std::pair<CProvince*, bool>> stagingBases;
  bool stagingFound = false;
  const auto findStagingBases = [&]
  {
    stagingFound = true;
    std::vector<const COwnerArea*> stagingAreas;
    for (const COwnerArea* area : country->GetOwnerAreas())
      stagingAreas.push_back(area);
    const size_t ownAreas = stagingAreas.size();
    if (!capitalAtWar())
      for (const CCountryTag& allyTag : country->GetWarAllies())
        if (const CCountry* ally = allyTag.GetCountry(); ally != nullptr && !(allyTag == m_Tag))
          for (const COwnerArea* area : ally->GetOwnerAreas())
            stagingAreas.push_back(area);
    // The staging areas' naval bases, area by area: the country's own areas come first, and their bases are its own.
    std::vector<CProvince*> areaBases;
    // Entry i is the end of area i's bases in areaBases, and its start is the end of the area
    // before. Two own areas with 2 and 0 bases and an allied one with 3 give 2, 2, 5: the ally's
    // bases are 2 to 4, and ownBases is 2.
    std::vector<size_t> areaBasesEnd;
    for (const COwnerArea* area : stagingAreas)
    {
      AppendNavalBaseProvinces(*area, areaBases);
      areaBasesEnd.push_back(areaBases.size());
    }
    const size_t ownBases = ownAreas > 0 ? areaBasesEnd[ownAreas - 1] : 0;
    const COwnerArea* englishCapital = CCountryTag::Find("ENG").GetCountry() != nullptr
                                           ? CCountryTag::Find("ENG").GetCountry()->GetCapitalArea()
                                           : nullptr;
    // Each staging base once: it qualifies when the country's own ports reach it.
    for (size_t at = 0; at < stagingAreas.size(); ++at)
    {
      const COwnerArea* area = stagingAreas[at];
      // Bases in the country's own areas and in the English capital area qualify without a passage
      // test. Other allied bases need an own base with a permitted passage and a distance below
      // maxDist.
      const bool direct = area->GetOwnerTag() == m_Tag || area == englishCapital;
      for (size_t next = at > 0 ? areaBasesEnd[at - 1] : 0; next < areaBasesEnd[at]; ++next)
      {
        CProvince* base = areaBases[next];
        bool qualifies = direct;
        for (size_t i = 0; !qualifies && i < ownBases; ++i)
          qualifies = CanPassBetween(*country, *areaBases[i], *base) && GetNavalUnits(*areaBases[i], *base) < maxDist;
        if (qualifies)
          stagingBases.emplace_back(base, true);
      }
    }
  };

  const CGameState* game = state;
  std::vector<CProvince*> targetBases;
  std::vector<COwnerArea*> friends;
  int32_t minDist = 10000000;
  for (COwnerArea* target : targets)
  {
    const CCountryTag targetOwner = target->GetOwnerTag();
    bool overLand = false;
    for (const COwnerArea::SNeighbour* neighbour : target->GetNeighbours())
    {
      COwnerArea* next = neighbour != nullptr ? neighbour->area : nullptr;
      if (next == nullptr || !next->IsValid() || next->IsLandlocked())
        continue;
      const CCountryTag owner = next->GetOwnerTag();
      // An own area next to the target means it can be attacked over land. The own area itself
      // becomes a candidate for reinforcement, except the capital area.
      if (owner == m_Tag)
      {
        overLand = true;
        if (next != capitalArea && !Listed(friends, next))
          friends.push_back(next);
        continue;
      }
      const CCountry* other = owner.GetCountry();
      // A foreign neighbour counts only when the target is its owner's acting capital area and the
      // neighbour is an AI-run friend, hostile to that owner. The conditions below then drop
      // members of other factions, areas supplied together with the own capital, and vassals of
      // third countries.
      if (other == nullptr || ActingCapitalArea(targetOwner) != target || !country->IsFriend(owner, false) ||
          owner == targetOwner || !IsHostilePair(owner, targetOwner) || !game->IsAIControlled(owner))
        continue;
      if (HasRealFaction(*country) && HasRealFaction(*other) && other->GetFaction() != country->GetFaction())
        continue;
      if (capitalArea != nullptr && SameSupplierGroup(next, capitalArea))
        continue;
      const bool vassal = other->GetOverlord() == m_Tag;
      if (!vassal && other->GetOverlord().IsValid())
        continue;
      if (!vassal && (IsTagged(m_Tag, "JAP") || IsTagged(owner, "JAP") || IsTagged(owner, "POL") ||
                      IsTagged(owner, "DEN")))
        continue;
      overLand = true;
      if (!Listed(friends, next))
        friends.push_back(next);
    }
    // Stands after the neighbour walk on purpose to be kept there: an excluded target still
    // contributes its neighbours to friends.
    if (Listed(m_InvasionExclusions, target))
      continue;
    bool reachable = false;
    // Read once: a reachable target's bases give its naval sum below.
    targetBases.clear();
    // In country-wide planning a target with a land route is treated as unreachable by sea and so
    // becomes excluded. For a unit AI the land route makes no difference.
    if (!(overLand && unitAI == nullptr) && CanOperateInArea(target))
    {
      AppendNavalBaseProvinces(*target, targetBases);
      if (!targetBases.empty() && !stagingFound)
        findStagingBases();
      for (const CProvince* base : targetBases)
      {
        for (const auto& staging : stagingBases)
          if (CanPassBetween(*country, *base, *staging.first) && GetNavalUnits(*base, *staging.first) < maxDist)
          {
            reachable = true;
            break;
          }
        if (reachable)
          break;
      }
    }
    if (!reachable)
    {
      // Remembered so that later runs skip the passage tests for as long as the area stays in the
      // exclusions.
      m_InvasionExclusions.Append(target);
      continue;
    }
    int32_t navalSum = 0;
    for (const CProvince* base : targetBases)
      navalSum += NavalLevel(*base);
    // The first matching case wins. An allied objective gets 100001 and outranks the rest; an
    // isolated area of fewer than 5 provinces with base levels adding up to 4 gets 4 * 10 + 51 =
    // 91; a capital area of 12 provinces gets 13, or 6.5 if its owner has an overlord; other areas
    // get 1.
    double value = 1.0;
    const CCountry* ownerCountry = targetOwner.GetCountry();
    if (Listed(alliedObjectiveAreas, static_cast<const COwnerArea*>(target)))
      value = 100001.0;
    else if (navalSum > 0 && target->GetProvinceCount() < 5 && target->GetNeighbours().IsEmpty())
      value = navalSum * 10.0 + 51.0;
    else if (ownerCountry != nullptr && ownerCountry->GetCapitalArea() == target)
    {
      value = target->GetProvinceCount() + 1.0;
      if (ownerCountry->GetOverlord().IsValid())
        value /= 2.0;
    }
    // Varies the order among areas of similar value: 91 gains 0 to 29, and 1 gains 0 to 9.
    value += Draw() % Jitter(value);
    const int32_t distance = capitalArea != nullptr ? target->GetPortDistance(capitalArea) : FAR_AWAY;
    minDist = std::min(minDist, distance);
    InsertLandingArea(target, static_cast<int32_t>(std::lround(value)), distance);
  }

  // Drops targets that are both over 500 away and more than twice as far as the nearest. With the
  // nearest at 300, 600 stays and 601 goes; with the nearest at 100, 400 still stays. The friendly
  // areas are inserted later with distance 0, so they take no part in this.
  for (CList<SLandingArea*>::Node* node = m_LandingAreas.GetHead(); node != nullptr;)
  {
    // Read before RemoveAt, as the node must not be used once it is removed.
    CList<SLandingArea*>::Node* next = node->next;
    if (node->value->distance > 500 && node->value->distance > 2 * minDist)
    {
      delete node->value;
      m_LandingAreas.RemoveAt(node);
    }
    node = next;
  }

  // Friendly areas that may need reinforcement by sea.
  for (const COwnerArea* area : alliedObjectiveAreas)
    if (country->IsAlliedOrCobelligerent(area->GetOwnerTag()) && !Listed(friends, const_cast<COwnerArea*>(area)))
      friends.push_back(const_cast<COwnerArea*>(area));
  for (COwnerArea* area : friends)
  {
    if (Listed(m_InvasionExclusions, area))
      continue;
    // Reinforcement needs a passage from the capital area. Without a capital area each friendly
    // area reaching this point is excluded.
    if (capitalArea == nullptr || !CanPassBetweenAreas(*country, *capitalArea, *area))
    {
      m_InvasionExclusions.Append(area);
      continue;
    }
    // An own area is reinforced only against a large hostile neighbourhood: 40 hostile provinces
    // in the bordering areas, or 25 if one of those areas is a capital. Falling short skips the
    // area for this run without excluding it, since the front may change.
    if (area->GetOwnerTag() == m_Tag)
    {
      int32_t hostile = 0;
      bool nextToCapital = false;
      for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
      {
        const COwnerArea* next = neighbour != nullptr ? neighbour->area : nullptr;
        if (next == nullptr || !next->IsValid() || !IsHostilePair(m_Tag, next->GetOwnerTag()))
          continue;
        hostile += next->GetProvinceCount();
        nextToCapital = nextToCapital || ActingCapitalArea(next->GetOwnerTag()) == next ||
                        (next->GetOwnerTag().GetCountry() != nullptr &&
                         next->GetOwnerTag().GetCountry()->GetCapitalArea() == next);
      }
      if (hostile < (nextToCapital ? 25 : 40))
        continue;
    }
    // An ordinary area of 20 provinces gets 500, plus 0 to 166, minus 100, so 400 to 566. For its
    // owner's acting capital area the result is doubled to 800 to 1132. Allied objectives start
    // from 10500 and so come before the ordinary ones.
    double value = Listed(alliedObjectiveAreas, static_cast<const COwnerArea*>(area)) ? 10500.0 : 500.0;
    value += Draw() % Jitter(value);
    value -= 5.0 * area->GetProvinceCount();
    if (ActingCapitalArea(area->GetOwnerTag()) == area)
      value *= 2.0;
    InsertLandingArea(area, static_cast<int32_t>(std::lround(value)), 0);
  }
}

// Turns records that know their area only by a province id back into ranked ones, with value,
// distance and province unchanged. A record whose province no longer leads to a valid area is
// dropped.
void CTorAI::ReattachLandingAreas()
{
  const std::vector<SLandingArea> detached = std::move(m_DetachedLandingAreas);
  // The records were moved out, and clearing makes sure none is inserted a second time by a later
  // call.
  m_DetachedLandingAreas.clear();
  for (const SLandingArea& record : detached)
    if (const CProvince* province = ai::ProvinceById(record.province);
        province != nullptr && province->GetOwnerArea() != nullptr && province->GetOwnerArea()->IsValid())
      InsertLandingArea(province->GetOwnerArea(), record.value, record.distance, record.province);
}

// Keeps m_LandingAreas sorted from the highest value down, which PlanInvasions relies on to serve
// the best area first. The list owns the new record; whoever takes it out must delete it.
void CTorAI::InsertLandingArea(COwnerArea* area, int32_t value, int32_t distance, int32_t province)
{
  // Zero means no province was given. The area's first province then stands for it, so that the
  // area can be found again by that id.
  if (province == 0 && area != nullptr && area->GetFirstProvince() != nullptr)
    province = area->GetFirstProvince()->GetId();
  auto* record = new SLandingArea{area, value, distance, province};
  CList<SLandingArea*>::Node* after = nullptr;
  // Finds the last node not below the new value, so equal values keep their order of arrival: 50
  // put into 90, 50, 10 lands after the old 50. With no such node the record becomes the head.
  for (CList<SLandingArea*>::Node* node = m_LandingAreas.GetHead(); node != nullptr; node = node->next)
    if (node->value->value >= value)
      after = node;
  if (after == nullptr)
    m_LandingAreas.AddHead(record);
  else
    m_LandingAreas.InsertAfter(record, after);
}

// The detached records go too, otherwise ReattachLandingAreas would mix the old ranking into the
// new one.
void CTorAI::DeleteLandingAreas()
{
  m_DetachedLandingAreas.clear();
  for (SLandingArea* record : m_LandingAreas)
    delete record;
  m_LandingAreas.RemoveAll();
}

// Walks the ranked areas from the top and creates an invasion for each one it can man and ship.
// Divisions and fleets are gathered once for the run, then every area takes what suits it from
// those still unused. With a unitAI only divisions under that agent are taken, and its plan state
// learns what was lacking.
void CTorAI::PlanInvasions(CList<COwnerArea*>& keptAreas, CAIUnit* unitAI)
{
  Step("CTorAI::PlanInvasions");
  CCountry* country = GetCountry();
  // Agents are made where the clock is issued alone: each order reaches the game once.
  if (country == nullptr || !IssuesClock() || (!m_FullControl && unitAI == nullptr) ||
      (unitAI != nullptr && unitAI->GetUnit() == nullptr))
    return;
  if (unitAI == nullptr)
  {
    if (m_Invasions.GetSize() >= MAX_INVASIONS)
      return;
    bool open = false;
    // Under full control the costly gathering below is worthwhile only if some ranked area is not
    // served by a kept invasion.
    for (const SLandingArea* record : m_LandingAreas)
      open = open || !Listed(keptAreas, record->area);
    if (!open)
      return;
  }
  else
  {
    // Reset before the returns below, so the shortages reported are those of this run and do not
    // add up over several.
    unitAI->GetPlanState().transportsLacking = 0;
    unitAI->GetPlanState().divisionsLacking = 0;
  }
  const int32_t minLift = 4 * WholeWeight(NAMED_INFANTRY_BRIGADE, false);
  // At least 1, because the shortage of transports is divided by it.
  const int32_t shipLift = std::max(WholeWeight(NAMED_TRANSPORT_SHIP, true), 1);
  const CProvince* actingCapital = country->GetActingCapitalLocation();
  const COwnerArea* capitalArea = country->GetCapitalArea();

  std::vector<CUnit*> divisions;
  std::vector<CUnit*> fleets;
  SNeedCache needs;
  // How many divisions this run has already taken from each agent and area, so that the cached
  // count of those held can be corrected.
  std::map<std::pair<const CAIAgent*, const COwnerArea*>, int32_t> taken;
  for (CUnit* unit : country->GetUnits())
  {
    if (unit->IsNavy())
    {
      const CNavy* navy = unit->AsNavy();
      if (navy != nullptr && !navy->IsTransporting())
        fleets.push_back(unit);
      continue;
    }
    if (unit->GetUnitKind() != CUnit::KIND_DIVISION || unit->GetAIUnit() != nullptr)
      continue;
    CAIAgent* agent = ControllingAgent(*unit);
    // A division is available only when its topmost agent is a unit AI. Units led by an invasion
    // or another kind of agent are left to it.
    if (agent == nullptr || !agent->IsUnitAI() || (unitAI != nullptr && agent != unitAI))
      continue;
    const COwnerArea* area = unit->GetLocation() != nullptr ? unit->GetLocation()->GetOwnerArea() : nullptr;
    // The division must have at least two sub-units and stand in an area with a coast. Areas whose
    // supplier group touches a hostile area keep their divisions, the capital area excepted.
    if (unit->GetSubUnits().size() < 2 || unit->IsTransported() || area == nullptr || !area->IsValid() ||
        area->IsLandlocked() || (area != capitalArea && GroupBordersHostileArea(*area)))
      continue;
    const int32_t composition = unit->GetCompositionType();
    if (composition == 5 || composition == 8)
      continue;
    CFixedPoint strength;
    CFixedPoint organisation;
    unit->GetAverageStrengthAndOrganisationRatios(strength, organisation);
    // Only divisions with at least 0.8 organisation and 0.75 strength are sent.
    if (organisation < CFixedPoint::FromRaw(800) || strength < CFixedPoint::FromRaw(750))
      continue;
    // The cast relies on the IsUnitAI() test above.
    auto* owner = static_cast<CAIUnit*>(agent);
    int32_t& already = taken[{agent, area}];
    // An area gives up only what exceeds its need: with 6 held and 4 needed, the third division
    // finds 6 - 2 - 4 = 0 and stays. Composition 7 leaves regardless of the need, but still counts
    // as taken and so reduces what others may leave.
    if (composition != 7)
    {
      const int32_t spare = needs.Held(*owner, area) - already - needs.Get(*owner, area);
      if (spare <= 0)
        continue;
    }
    ++already;
    divisions.push_back(unit);
  }
  if (divisions.empty())
    return;
  int32_t lift = 0;
  for (const CUnit* fleet : fleets)
    lift += fleet->GetTransportCapacity();

  // Both sets of marks last over all records, so a division or fleet given to one landing is not
  // offered to the next.
  std::vector<bool> divisionUsed(divisions.size(), false);
  std::vector<bool> fleetUsed(fleets.size(), false);
  const std::vector<SLandingArea*> records = CopyOfList(m_LandingAreas);
  for (const SLandingArea* record : records)
  {
    if ((unitAI == nullptr && m_Invasions.GetSize() >= MAX_INVASIONS) || lift < minLift)
      break;
    COwnerArea* area = record->area;
    if (area == nullptr || Listed(keptAreas, area))
      continue;
    const bool enemy = country->IsEnemy(area->GetOwnerTag());
    int32_t need = 0;
    const int32_t free = static_cast<int32_t>(std::count(divisionUsed.begin(), divisionUsed.end(), false));
    if (enemy)
    {
      need = country->GetAIStrategy().CalcAreaDivisions(area);
      // An enemy area is passed over when its need is far beyond the shipping. With a need of 10
      // and a minLift of 40, 400 is compared with twice the lift: 200 is enough, 199 is not.
      if (need * minLift > 2 * lift || free < need)
        continue;
    }
    else
    {
      // A friendly area gets one division, plus one for each province of the hostile areas around
      // it, up to 20.
      need = 1;
      for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
        if (neighbour != nullptr && neighbour->area != nullptr && neighbour->area->IsValid() &&
            IsHostilePair(m_Tag, neighbour->area->GetOwnerTag()))
          need += neighbour->area->GetProvinceCount();
      need = std::min(need, 20);
    }
    const std::vector<CProvince*> bases = GetNavalBaseProvinces(*area);
    CProvince* landing = nullptr;
    if (enemy || bases.empty())
      landing = ChooseLandingProvince(area, nullptr, nullptr, nullptr);
    else
    {
      // Takes the base nearest to the acting capital. Without an acting capital all distances are
      // 0 and the first base is kept.
      int32_t best = 0;
      for (CProvince* base : bases)
      {
        const int32_t distance = actingCapital != nullptr ? base->GetDistanceTo(actingCapital) : 0;
        if (landing == nullptr || distance < best)
        {
          landing = base;
          best = distance;
        }
      }
    }
    if (landing == nullptr)
      continue;
    const CCountry* areaOwner = area->GetOwnerTag().GetCountry();
    // An enemy capital area needs three times the force. The test of free divisions above used the
    // single need, so a shortfall against the tripled one shows only after choosing.
    if (enemy && areaOwner != nullptr && areaOwner->GetCapitalArea() == area)
      need *= 3;

    std::vector<size_t> chosen;
    int32_t chosenWeight = 0;
    int32_t minWeight = NEVER;
    // Each round adds the cheapest division not yet chosen, until the need is met or none fits.
    while (static_cast<int32_t>(chosen.size()) < need)
    {
      int32_t bestCost = NEVER;
      size_t bestIndex = divisions.size();
      for (size_t i = 0; i < divisions.size(); ++i)
      {
        if (divisionUsed[i] || Listed(chosen, i))
          continue;
        const CUnit* division = divisions[i];
        // A division on the move is judged by where it is going. If that place shares a supplier
        // group with the target area, it is not shipped there.
        const CProvince* position = GetUnitDestination(division);
        if (position == nullptr)
          position = division->GetLocation();
        if (position == nullptr || SameSupplierGroup(position->GetOwnerArea(), area))
          continue;
        const int32_t composition = division->GetCompositionType();
        if (enemy && (composition == 3 || composition == 4 || composition == 5))
          continue;
        // The cost is measured from the first province of the division's area, so divisions in one
        // area cost the same apart from the adjustments below. The location is known to exist,
        // since the gathering required an area.
        const COwnerArea* from = division->GetLocation()->GetOwnerArea();
        const CProvince* first = from != nullptr ? from->GetFirstProvince() : nullptr;
        if (first == nullptr)
          continue;
        int32_t cost = GetNavalUnits(*first, *landing);
        if (composition == 7)
          cost /= 2;
        // Beyond the available lift, country-wide planning takes no more weight. A unit AI may
        // still do so at double cost, which lets the missing transports be counted below.
        if (chosenWeight + division->GetTransportWeight() > lift)
        {
          if (unitAI == nullptr)
            continue;
          cost *= 2;
        }
        if (cost < bestCost)
        {
          bestCost = cost;
          bestIndex = i;
        }
      }
      if (bestIndex == divisions.size())
        break;
      chosen.push_back(bestIndex);
      chosenWeight += divisions[bestIndex]->GetTransportWeight();
      minWeight = std::min(minWeight, divisions[bestIndex]->GetTransportWeight());
    }
    if (enemy && chosenWeight > lift)
    {
      // The whole number of ships missing, plus one. With 50 too much weight and 20 carried per
      // ship, 50 / 20 + 1 = 3.
      if (unitAI != nullptr)
        unitAI->GetPlanState().transportsLacking += (chosenWeight - lift) / shipLift + 1;
      // Up to twice the lift the landing still goes ahead with part of the shipping; beyond that
      // the area is given up.
      if (chosenWeight > 2 * lift)
        continue;
    }
    const int32_t count = static_cast<int32_t>(chosen.size());
    // A landing on an enemy needs its full number, while a friendly area is content with any
    // division at all.
    if (count == 0 || (enemy && count < need))
    {
      if (unitAI != nullptr)
        unitAI->GetPlanState().divisionsLacking += need - count;
      continue;
    }

    // The fleets' equipment strength should reach half the weight carried: 200 of weight asks for
    // 100.
    const float escortNeed = static_cast<float>(chosenWeight) * 0.5f;
    float escort = 0.0f;
    int32_t carried = 0;
    std::vector<size_t> transports;
    std::vector<size_t> escorts;
    // Each round takes at most one transport fleet and one escort fleet. It ends when both needs
    // are met or no fit fleet is left, so an escort may stay below its need without stopping the
    // landing.
    while (carried < chosenWeight || escort < escortNeed)
    {
      int32_t bestTransport = NEVER;
      int32_t bestEscort = NEVER;
      size_t transport = fleets.size();
      size_t guard = fleets.size();
      for (size_t i = 0; i < fleets.size(); ++i)
      {
        if (fleetUsed[i] || Listed(transports, i) || Listed(escorts, i))
          continue;
        const CUnit* fleet = fleets[i];
        bool fit = fleet->GetLocation() != nullptr;
        // One ship below 0.75 strength or 0.8 of its full organisation rules out the whole fleet.
        for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
          fit = fit && Ratio(ship->GetStrengthRatio()) >= 0.75f &&
                ship->GetOrganisation() >= ship->GetMaxOrganisation() * CFixedPoint::FromRaw(800);
        if (!fit)
          continue;
        // The flat 500 lets the type factors count even for a fleet already at the landing
        // province: there a carrier fleet costs 166, a battleship fleet 250 and an ordinary one
        // 500.
        int32_t cost = GetNavalUnits(*fleet->GetLocation(), *landing) + 500;
        // While lift is short, a fleet with transports competes only as a transport. Once there is
        // enough lift, it is weighed as an escort like the others.
        if (HasTransportShips(*fleet) && carried < chosenWeight)
        {
          if (cost < bestTransport)
          {
            bestTransport = cost;
            transport = i;
          }
          continue;
        }
        if (escort >= escortNeed)
          continue;
        // Submarines are a last resort: at distance 100 the cost is 60000. From distance 500 on it
        // reaches NEVER, so such a fleet is not picked unless a carrier or battleship in it lowers
        // the cost.
        if (HasType(*fleet, NAMED_SUBMARINE))
          cost *= 100;
        if (HasType(*fleet, NAMED_CARRIER))
          cost /= 3;
        else if (HasType(*fleet, NAMED_BATTLESHIP))
          cost /= 2;
        if (cost < bestEscort)
        {
          bestEscort = cost;
          guard = i;
        }
      }
      if (transport == fleets.size() && guard == fleets.size())
        break;
      if (transport != fleets.size())
      {
        transports.push_back(transport);
        carried += fleets[transport]->GetTransportCapacity();
        // Transport fleets may have armed ships with them, so their strength counts towards the
        // escort as well.
        escort += fleets[transport]->GetEquipmentStrength().Get();
      }
      if (guard != fleets.size())
      {
        escorts.push_back(guard);
        escort += fleets[guard]->GetEquipmentStrength().Get();
      }
    }
    // The fleets found must be able to carry at least the lightest division chosen, or no landing
    // is started.
    if (transports.empty() || carried < minWeight)
      continue;

    // The invasion enters m_Invasions, then adopts its units, and is started last, when its armies
    // and fleets are complete.
    auto* invasion = new CAIInvasion(landing, m_Tag, this);
    invasion->SetMadeForFullControl(m_FullControl && unitAI == nullptr);
    m_Invasions.Append(invasion);
    for (const size_t i : chosen)
    {
      invasion->AdoptUnit(divisions[i]);
      divisionUsed[i] = true;
    }
    for (const size_t i : transports)
    {
      invasion->AdoptUnit(fleets[i]);
      fleetUsed[i] = true;
    }
    for (const size_t i : escorts)
    {
      invasion->AdoptUnit(fleets[i]);
      fleetUsed[i] = true;
    }
    invasion->AssignNewId();
    invasion->Start();
    KLOG(LOG_AI) << "PlanInvasions " << m_Tag.GetTag() << " " << landing->GetId() << " divisions: " << count
                 << " fleets: " << transports.size() + escorts.size() << std::endl;
  }
}

// Scores the provinces of the area and returns the one with the lowest score, or null if none
// qualifies. With from the score rests on the naval distance to it, otherwise on the objectives
// and the surroundings. An invasion adds the test that its first fleet can get there, and origin
// penalises provinces farther away than the area's nearest base.
CProvince* CTorAI::ChooseLandingProvince(COwnerArea* area, const CProvince* from, CAIInvasion* invasion,
                                         const CProvince* origin) const
{
  const CCountry* country = GetCountry();
  const CMap* map = GetMap();
  if (country == nullptr || area == nullptr)
    return nullptr;
  const std::vector<CProvince*> bases = GetNavalBaseProvinces(*area);
  int32_t nearest = FAR_AWAY;
  if (origin != nullptr)
    for (const CProvince* base : bases)
      nearest = std::min(nearest, GetNavalUnits(*origin, *base));
  const CRegion* blackSea = map != nullptr ? map->GetBlackSeaRegion() : nullptr;
  const CRegion* baltic = map != nullptr ? map->GetBalticSeaRegion() : nullptr;

  // The objectives inside the area that the landing should lie near.
  std::vector<const CProvince*> objectives;
  // Under full control the allied objectives count, otherwise those of the unit AIs' headquarters.
  // With no objective in the area the distance part of the score is simply 0.
  if (m_FullControl)
  {
    for (const int32_t id : m_AlliedObjectives)
      if (const CProvince* province = ai::ProvinceById(id); province != nullptr && province->GetOwnerArea() == area)
        objectives.push_back(province);
  }
  else
    for (const CAIUnit* unitAI : m_UnitAIs)
      if (const CUnit* headquarters = unitAI->GetUnit())
        for (const CObjective& objective : headquarters->GetPlan().GetObjectives())
          if (const CProvince* province = ai::ProvinceById(objective.GetProvince());
              province != nullptr && province->GetOwnerArea() == area)
            objectives.push_back(province);

  std::vector<CProvince*> capitalBases;
  if (const COwnerArea* capitalArea = country->GetCapitalArea())
    capitalBases = GetNavalBaseProvinces(*capitalArea);
  const CUnit* firstFleet = invasion != nullptr && !invasion->GetFleetList()->IsEmpty()
                                ? invasion->GetFleetList()->GetHeadData()
                                : nullptr;

  float best = 1000000.0f;
  CProvince* result = nullptr;
  for (CProvince* province : area->GetProvinces())
  {
    const CProvinceTemplate* shape = province != nullptr ? province->GetTemplate() : nullptr;
    if (shape == nullptr)
      continue;
    bool seaAccess = false;
    int32_t hostile = 0;
    // Stays true when there is no hostile neighbour at all, so it means something only together
    // with hostile > 0.
    bool allCrossings = true;
    float navalSum = 0.0f;
    float adjacent = 0.0f;
    for (const CAdjacency& adjacency : shape->GetAdjacencies())
    {
      const CProvince* neighbour = ai::ProvinceById(adjacency.neighbour);
      if (neighbour == nullptr || neighbour->GetTemplate() == nullptr)
        continue;
      if (!neighbour->GetTemplate()->IsLand())
      {
        // A lake does not count as access to the sea.
        seaAccess = seaAccess || !neighbour->GetTemplate()->IsLake();
        continue;
      }
      const COwnerArea* next = neighbour->GetOwnerArea();
      if (next == nullptr || !next->IsValid() || !IsHostilePair(m_Tag, neighbour->GetOwner()))
        continue;
      ++hostile;
      allCrossings = allCrossings && adjacency.kind == 1;
      navalSum += Ratio(neighbour->GetNavalBaseLevel());
      const int32_t linked = shape->GetLinkedProvinceId();
      // Hostile neighbours on the same linked province make this one more attractive, most of all
      // when weakly held. An undefended capital worth 5 points adds 2 * 20 + 10 + 10 = 60.
      if (linked > 0 && neighbour->GetTemplate()->GetLinkedProvinceId() == linked)
        adjacent += (2.0f - GetHostileLandStrength(neighbour)) * 20.0f + 2.0f * static_cast<float>(neighbour->GetPoints()) +
                    (neighbour->IsCapital() ? 10.0f : 0.0f);
    }
    // The province needs both the sea beside it and a naval base of at least level 1.
    if (!seaAccess || province->GetNavalBaseLevel() < CFixedPoint::One())
      continue;
    // Provinces whose linked sea lies in the Black Sea or Baltic region are not chosen. Without a
    // map or a linked province this test excludes nothing.
    if (const CProvince* sea = ai::ProvinceById(shape->GetLinkedProvinceId()))
    {
      const std::vector<CRegion*>& regions = sea->GetRegions();
      if ((blackSea != nullptr && Listed(regions, const_cast<CRegion*>(blackSea))) ||
          (baltic != nullptr && Listed(regions, const_cast<CRegion*>(baltic))))
        continue;
    }
    const float strength = GetHostileLandStrength(province);
    if (strength > 5.0f)
      continue;
    const float level = Ratio(province->GetNavalBaseLevel());
    float score = 0.0f;
    if (from != nullptr)
    {
      CFixedPoint distance;
      province->GetNavalDistance(from->GetId(), distance);
      // A better base makes up for distance: 300 with level 5 counts as 300 / 1.5 = 200.
      score = Ratio(distance) / (level / 10.0f + 1.0f);
    }
    else
    {
      float mean = 0.0f;
      bool among = false;
      for (const CProvince* objective : objectives)
      {
        mean += static_cast<float>(province->GetDistanceTo(objective));
        among = among || objective == province;
      }
      if (!objectives.empty())
        mean /= static_cast<float>(objectives.size());
      // A province that is itself an objective has its mean distance cut to a tenth.
      if (among)
        mean /= 10.0f;
      // Lower is better. A mean of 40, level 5, navalSum 2, adjacent 60 and one hostile neighbour
      // give 40 - 5 - 31 - 10 = -6.
      score = mean - level - (navalSum + adjacent) * 0.5f - 10.0f * static_cast<float>(hostile);
      if (level > 0.0f)
        score -= (2.0f - strength) * 20.0f;
    }
    // If the hostile neighbours are all reached by crossings, the province remains possible but
    // loses to nearly any other.
    if (allCrossings && hostile > 0)
      score += 10000.0f;
    score += 34.0f * strength - 2.0f * static_cast<float>(province->GetPoints());
    if (province->IsCapital())
      score -= 20.0f;
    // Spreads the landings: each other invasion aiming at this province adds 1000. With a null
    // invasion all of them count.
    for (const CAIInvasion* other : m_Invasions)
      if (other != invasion && other->GetTarget() == province)
        score += 1000.0f;
    // Measured against the base nearest to origin: equal distance adds nothing, 1.5 times adds
    // 1250 and twice adds 3000. The test for nearest > 0 avoids a division by zero when origin is
    // itself such a base.
    if (origin != nullptr && nearest > 0)
    {
      CFixedPoint distance;
      origin->GetNavalDistance(province->GetId(), distance);
      const float share = Ratio(distance) / static_cast<float>(nearest);
      score += (share * share - 1.0f) * 1000.0f;
    }
    // On equal scores the earlier province stays. The two tests below run only for a province that
    // would win, and failing them leaves best as it was.
    if (!(score < best))
      continue;
    if (invasion != nullptr)
    {
      // Some adjoining sea province must be open to the invasion's first fleet. An invasion
      // without a fleet therefore gets null.
      bool enterable = false;
      for (const CAdjacency& adjacency : shape->GetAdjacencies())
      {
        const CProvince* sea = ai::ProvinceById(adjacency.neighbour);
        enterable = enterable || (firstFleet != nullptr && sea != nullptr && !ai::IsLand(sea) &&
                                  firstFleet->MayEnter(sea));
      }
      if (!enterable)
        continue;
    }
    // A permitted passage from one base of the capital area is enough. If that area has no naval
    // base, or there is no capital area, no province passes and the result is null.
    bool passes = false;
    for (size_t i = 0; !passes && i < capitalBases.size(); ++i)
      passes = CanPassBetween(*country, *capitalBases[i], *province);
    if (!passes)
      continue;
    best = score;
    result = province;
  }
  return result;
}
