/*
 * Answers questions about one province from its neighbours, its owner area and the units standing
 * in it, and turns some of the answers into scores for war and defence. Nearly every neighbour
 * question goes through one walker that takes a visitor and stops at its first yes. The front test
 * instead reads the map's tables when it can, and a per-thread memo keeps its answers while a
 * scope is open. The defence priority builds on the full defence weight, and both read the owner's
 * AI strategy. Apart from that memo the code holds no state between calls.
 */
#include "province/surroundings.h"

#include "ai/aistrategy.h"
#include "core/stampedanswers.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/convoyroutestamps.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/neighbourtable.h"
#include "map/port.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "province/revoltrisk.h"
#include "province/unitbaseprovince.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace
{
// Gives null for an invalid tag, so callers test the pointer instead of the tag.
const CCountry* CountryOf(const CCountryTag& tag) { return tag.IsValid() ? tag.GetCountry() : nullptr; }

// By index alone, so two tags of index 0 count as the same country. A neighbour test given such a
// tag therefore matches neighbours whose owner or controller has index 0.
bool SameCountry(const CCountryTag& first, const CCountryTag& second) { return first.GetIndex() == second.GetIndex(); }

// The country's own test where it exists; a tag without a country is an enemy only of or to the rebels.
bool IsEnemyOf(const CCountryTag& of, const CCountryTag& other)
{
  // Must come first: without it the last line would make the rebels their own enemy.
  if (SameCountry(of, other))
    return false;
  // Only the first tag's country is asked, and its answer is final, even when the other tag is the
  // rebels'. The order of the arguments therefore matters.
  if (const CCountry* country = CountryOf(of))
    return country->IsEnemy(other);
  return IsRebelTag(of) || IsRebelTag(other);
}

// A province without a template counts as not land, so callers need no null test of their own.
bool IsLand(const CProvince& province)
{
  return province.GetTemplate() != nullptr && province.GetTemplate()->IsLand();
}

// Calls visit with every neighbour province (impassable ones too when asked) until it answers true.
template <typename Visit> bool AnyNeighbour(const CProvince& province, bool impassable, Visit visit)
{
  // The adjacencies come from the template, so a province without one has no neighbours and every
  // question asked here ends in false.
  const CProvinceTemplate* provinceTemplate = province.GetTemplate();
  if (provinceTemplate == nullptr)
    return false;
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies())
  {
    if (adjacency.kind == ADJACENCY_IMPASSABLE && !impassable)
      continue;
    const CProvince* neighbour = state->GetProvince(adjacency.neighbour);
    // A yes ends the walk at once. A visitor that adds something up over the neighbours has to
    // answer false each time, or it sees only some of them.
    if (neighbour != nullptr && visit(*neighbour))
      return true;
  }
  return false;
}

bool HoldsArmy(const CProvince& province)
{
  // One army of any country is enough; whose it is has to be settled by the caller.
  for (const CUnit* unit : province.GetUnits())
    if (unit->IsArmy())
      return true;
  return false;
}

void CollectWithin(const COwnerArea* area, const CProvince& from, int32_t distance, std::vector<CProvince*>& out)
{
  // A null or invalid area adds nothing, which lets callers pass on whatever area a province or a
  // border record gives them.
  if (area == nullptr || !area->IsValid())
    return;
  for (CProvince* province : area->GetProvinces())
    if (from.GetDistance(province->GetId()) <= distance)
      out.push_back(province);
}

// The area's provinces and those of every area bordering it, within the distance of the province.
void CollectAround(const COwnerArea* area, const CProvince& from, int32_t distance, std::vector<CProvince*>& out)
{
  if (area == nullptr || !area->IsValid())
    return;
  // Both steps append without looking for what is already in the list, so a province reached by
  // two ways appears twice.
  CollectWithin(area, from, distance, out);
  for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
    CollectWithin(neighbour->area, from, distance, out);
}
} // namespace

bool IsFrontProvince(const CProvince& province, bool armies)
{
  if (province.GetOwner().GetIndex() == 0)
    return false;
  const CCountryTag& controller = province.GetController();
  // The complete test for one neighbour, shared by both ways below. The area's validity is asked
  // before the controllers, and the search for an army comes last since it walks the units.
  const auto faces = [&](const CProvince& neighbour)
  {
    return IsLand(neighbour) && neighbour.GetOwnerArea()->IsValid() &&
           !SameCountry(neighbour.GetController(), controller) && IsEnemyOf(controller, neighbour.GetController()) &&
           (!armies || HoldsArmy(neighbour));
  };
  // The attrition of every regiment asks, and most provinces lie among their controller's own land and seas: the
  // map's tables pass those neighbours by without visiting them, and its neighbour table stands for the
  // province's template and list.
  const CMap* map = GetMap();
  // The tables are keyed by province id and describe the map's own records. A record that is not
  // the one the map holds under its id has to be walked through its template instead.
  if (map == nullptr || province.GetTemplate() == nullptr || map->GetProvince(province.GetId()) != &province)
    return AnyNeighbour(province, false, faces);
  const std::vector<int32_t>& controllers = map->GetControllerIndices();
  const CCountryDataBase* countries = CCountryDataBase::GetInstance();
  const CNeighbourTable::SRow neighbours = CNeighbourTable::Of(*map).Get(province.GetId());
  for (size_t index = 0; index < neighbours.count; ++index)
  {
    const int32_t id = neighbours.ids[index];
    // The row lists impassable neighbours too, marked by 0. The id is checked against the
    // controller table's size before it is used as an index.
    if (neighbours.passable[index] == 0 || id < 0 || static_cast<size_t>(id) >= controllers.size())
      continue;
    const int32_t other = controllers[static_cast<size_t>(id)];
    // Each skip in this loop rests on a condition the full test would refuse as well. A filter
    // added here that the full test lacks would make the two ways disagree.
    if (other == controller.GetIndex() || map->IsSeaProvince(id))
      continue;
    // The enemy test by the table's index first: most foreign neighbours are no enemy's.
    const CCountry* holder = other != 0 ? countries->GetCountry(other) : nullptr;
    // Index 0 has no country to look up, so a default tag stands in for it.
    if (!IsEnemyOf(controller, holder != nullptr ? holder->GetCountryTag() : CCountryTag()))
      continue;
    // The indices say nothing of the owner area or of armies, so a neighbour that passes the
    // filters still gets the full test.
    if (const CProvince* neighbour = map->GetProvince(id); neighbour != nullptr && faces(*neighbour))
      return true;
  }
  return false;
}

namespace
{
// The answers of the scopes open on the thread: they hold until the next scope opens or the stamps move; kept from
// scope to scope, so that no scope allocates.
struct SFrontAnswers
{
  // Number of scopes open on this thread. It is a count and not a flag, so that an inner scope's
  // end leaves the outer one working.
  int32_t open = 0;
  uint32_t clock = 0;
  uint64_t world = 0;
  TStampedAnswers<bool> fronts;

  void Advance()
  {
    // Forgetting and taking the new stamps belong together: old answers under new stamps would
    // pass as current.
    fronts.Forget();
    clock = CConvoyRouteStamps::GetClock();
    world = CConvoyRouteStamps::GetWorld();
  }
};

// One per thread, so no locking is needed, and a scope opened on one thread does nothing for calls
// made on another.
thread_local SFrontAnswers t_FrontAnswers;
} // namespace

CFrontMemo::CFrontMemo()
{
  ++t_FrontAnswers.open;
  // Opening an inner scope also drops what the outer one has kept. That costs a few repeated tests
  // but changes no answer.
  t_FrontAnswers.Advance();
}

// The answers stay in memory but are out of reach, since a call with no open scope goes straight
// to the full test and the next scope forgets them.
CFrontMemo::~CFrontMemo() { --t_FrontAnswers.open; }

bool CFrontMemo::IsFront(const CProvince& province)
{
  SFrontAnswers& answers = t_FrontAnswers;
  const CMap* map = GetMap();
  const int32_t id = province.GetId();
  // Only the map's own record may use the memo: another record with the same id could get, or
  // leave behind, an answer that belongs to a different state.
  if (answers.open == 0 || map == nullptr || id < 0 || map->GetProvince(id) != &province)
    return IsFrontProvince(province, false);
  // Compared for inequality, not order, so a stamp that moves in either direction drops the
  // answers.
  if (answers.clock != CConvoyRouteStamps::GetClock() || answers.world != CConvoyRouteStamps::GetWorld())
    answers.Advance();
  const size_t index = static_cast<size_t>(id);
  answers.fronts.Grow(index + 1);
  // The front test runs only when no answer is kept for this id.
  const bool front = answers.fronts.Get(index, [&province] { return IsFrontProvince(province, false); });
  // A debug build asks again: a change that moves no stamp would show here.
  assert(front == IsFrontProvince(province, false));
  return front;
}

// Seas count here, unlike in the front test, and this province's own controller plays no part: the
// question is put for the tag alone.
bool HasAdjacentEnemyOrCB(const CProvince& province, const CCountryTag& tag)
{
  return AnyNeighbour(province, false,
                      [&](const CProvince& neighbour)
                      {
                        return !SameCountry(neighbour.GetController(), tag) &&
                               IsEnemyOf(tag, neighbour.GetController());
                      });
}

bool HasNeighbourOwnedBy(const CProvince& province, const CCountryTag& tag)
{
  return AnyNeighbour(province, false,
                      [&](const CProvince& neighbour) { return SameCountry(neighbour.GetOwner(), tag); });
}

bool HasNoNeighbourOwnedBy(const CProvince& province, const CCountryTag& tag)
{
  // Also true for a province without neighbours, and for one whose only neighbour of that owner
  // lies across an impassable border.
  return !HasNeighbourOwnedBy(province, tag);
}

bool HasNeighbourOwnedAndControlledBy(const CProvince& province, const CCountryTag& tag)
{
  // One and the same neighbour has to meet both conditions; an owned one beside a different
  // controlled one is not enough.
  return AnyNeighbour(province, false,
                      [&](const CProvince& neighbour)
                      { return SameCountry(neighbour.GetOwner(), tag) && SameCountry(neighbour.GetController(), tag); });
}

bool HasNeighbourControlledBy(const CProvince& province, const CCountryTag& tag)
{
  return AnyNeighbour(province, false,
                      [&](const CProvince& neighbour) { return SameCountry(neighbour.GetController(), tag); });
}

bool HasNeighbourOwnedOrControlledBy(const CProvince& province, const CCountryTag& tag)
{
  return AnyNeighbour(province, false,
                      [&](const CProvince& neighbour)
                      { return SameCountry(neighbour.GetOwner(), tag) || SameCountry(neighbour.GetController(), tag); });
}

bool HasOwnedNeighbourFriendlyTo(const CProvince& province, const CCountryTag& tag)
{
  const CCountry* country = CountryOf(tag);
  // The neighbour may belong to any country; friendship is asked of its controller, not of its
  // owner.
  return country != nullptr &&
         AnyNeighbour(province, false,
                      [&](const CProvince& neighbour)
                      { return neighbour.GetOwner().GetIndex() != 0 && country->IsFriend(neighbour.GetController(), true); });
}

bool HasNeighbourInArea(const CProvince& province, const COwnerArea* area)
{
  // Areas are compared by address, so the caller has to pass the very object the provinces point
  // to.
  return AnyNeighbour(province, false, [&](const CProvince& neighbour) { return neighbour.GetOwnerArea() == area; });
}

bool HasForeignLandNeighbour(const CProvince& province)
{
  const CCountryTag& controller = province.GetController();
  return AnyNeighbour(province, true,
                      [&](const CProvince& neighbour)
                      { return IsLand(neighbour) && !SameCountry(neighbour.GetController(), controller); });
}

bool IsCutOffFor(const CProvince& province, const CCountryTag& tag)
{
  const COwnerArea* area = province.GetOwnerArea();
  // With two or more provinces in the area, or on an island, the answer is no without a look at
  // the borders.
  if (!area->IsValid() || area->GetProvinceCount() > 1 || province.IsIsland())
    return false;
  const CCountry* country = CountryOf(tag);
  // Friendship is asked of the bordering area's owner. One friendly border is enough to settle the
  // answer.
  for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
    if (neighbour->area != nullptr && country != nullptr && country->IsFriend(neighbour->area->GetOwnerTag(), true))
      return false;
  return true;
}

bool HasUnitsFriendlyTo(const CProvince& province, int32_t countryIndex)
{
  const CCountry* country = CCountryDataBase::GetInstance()->GetCountry(countryIndex);
  // Ownership is compared by index first, so the country's own units are found even when the index
  // yields no country record.
  for (const CUnit* unit : province.GetUnits())
    if (unit->GetOwner().GetIndex() == countryIndex ||
        (country != nullptr && country->IsAlliedOrCobelligerent(unit->GetOwner())))
      return true;
  return false;
}

int32_t CalcWarValue(const CProvince& province)
{
  const CCountry* owner = CountryOf(province.GetOwner());
  if (province.GetOwner().GetIndex() == 0 || owner == nullptr)
    return 1;
  const CProvince* capital = owner->GetActingCapitalLocation();
  // Without an acting capital all three arguments are null, and the province is valued as a
  // distant one.
  return capital != nullptr ? CalcWarValueNear(province, capital, capital->GetOwnerArea(), capital->GetContinent())
                            : CalcWarValueNear(province, nullptr, nullptr, nullptr);
}

int32_t CalcWarValueNear(const CProvince& province, const CProvince* capital, const COwnerArea* capitalArea,
                         const CContinent* capitalContinent)
{
  int32_t value = province.GetManpower().GetTruncated() + 1;
  // The null area is the one area that is not valid: its address tells it without a read of the area.
  const COwnerArea* area = province.GetOwnerArea();
  // Both null checks matter: two provinces outside any real area, or two without a continent,
  // would otherwise match each other and pass as near.
  const bool near = capital != nullptr && ((area != CNullOwnerArea::GetInstance() && area == capitalArea) ||
                                           (province.GetContinent() != nullptr && province.GetContinent() == capitalContinent));
  // With manpower 7.4 and fort level 3 the value starts at 8. Near the capital it becomes 11;
  // elsewhere 8 / 5 gives 1, and the fort is not counted.
  if (near)
    value += province.GetProvinceModifier().GetValueFlexible(MODIFIER_FORT_LEVEL).GetTruncated();
  else
    value /= 5;
  return std::max(value, 1);
}

CFixedPoint GetWarValuePercent(const CProvince& province, int32_t total)
{
  if (total < 1)
    return CFixedPoint::One();
  // A war value of 5 out of a total of 20 gives 0.25 × 100 = 25. The percentage is not capped, so
  // a total smaller than the province's own value yields more than 100.
  return CFixedPoint(CalcWarValue(province)) / CFixedPoint(total) * CFixedPoint(100);
}

int32_t GetBorderScore(const CProvince& province)
{
  const CCountry* owner = CountryOf(province.GetOwner());
  int32_t score = owner != nullptr && owner->GetCapitalId() == province.GetId() ? 6 : 1;
  bool landNeighbour = false;
  // The walk is used for its side effects: the visitor answers false each time so that every
  // neighbour is counted, and the result is ignored.
  AnyNeighbour(province, false,
               [&](const CProvince& neighbour)
               {
                 if (IsLand(neighbour))
                 {
                   landNeighbour = true;
                   if (!SameCountry(neighbour.GetOwner(), province.GetOwner()))
                     ++score;
                 }
                 return false;
               });
  // A province that is not the capital scores 3 with two foreign land neighbours, and 2 when it
  // has no land neighbour at all.
  return landNeighbour ? score : score + 1;
}

namespace
{
// The owner's threat toward the controller, with its antagonism while it is at peace and its AI plays.
int32_t Pressure(const CCountry& owner, const CCountryTag& controller, bool withAntagonism)
{
  const CAIStrategy& strategy = owner.GetAIStrategy();
  int32_t pressure = strategy.GetThreat(controller);
  // Antagonism is added only when the caller wants it, the owner is at peace and an AI plays it;
  // otherwise threat stands alone.
  if (withAntagonism && !owner.IsAtWar() && owner.HasAI())
    pressure += strategy.GetAntagonism(controller);
  return pressure;
}

// The least pressure that makes a neighbour count as threatening; exactly 100 already does.
constexpr int32_t THREATENING = 100;

int32_t MaxLevel(const CProvince& province, const CBuilding* type)
{
  // A missing building type or record counts as level 0, and fractions of a level are cut off.
  const CProvinceBuilding* record = type != nullptr ? province.GetBuilding(type) : nullptr;
  return record != nullptr ? record->GetMax().GetTruncated() : 0;
}
} // namespace

float GetDefenceWeight(CProvince& province, bool full)
{
  const CCountry* owner = CountryOf(province.GetOwner());
  if (owner == nullptr)
    return 0.0f;
  const CModifier& modifiers = province.GetProvinceModifier();
  int32_t forts = 0;
  // One threatening or potentially hostile neighbour brings in three times the fort level, and the
  // walk stops there: further ones add nothing. Antagonism counts towards the threat only when the
  // full weight is not asked for.
  AnyNeighbour(province, false,
               [&](const CProvince& neighbour)
               {
                 const CCountryTag& controller = neighbour.GetController();
                 if (!IsLand(neighbour) || owner->IsFriend(controller, true) ||
                     (Pressure(*owner, controller, !full) < THREATENING &&
                      !owner->GetAIStrategy().IsPotentialEnemy(controller)))
                   return false;
                 forts = 3 * modifiers.GetValueFlexible(MODIFIER_FORT_LEVEL).GetTruncated();
                 return true;
               });
  const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  const int32_t navalBase = MaxLevel(province, buildings->GetNavalBaseBuilding());
  int32_t bases = std::max(navalBase, 0) + MaxLevel(province, buildings->GetAirBaseBuilding());
  const int32_t coastalForts = modifiers.GetValueFlexible(MODIFIER_COASTAL_FORT_LEVEL).GetTruncated();
  // Coastal forts count whatever the neighbours are: level 2 gives 5 × 2 + 5 = 15, level 0 gives
  // nothing.
  const int32_t defences = forts + (coastalForts > 0 ? 5 * coastalForts + 5 : 0);
  const CCountry* controller = CountryOf(province.GetController());
  const COwnerArea* area = province.GetOwnerArea();
  // A province whose controller has no country counts as away from the capital, so its bases
  // double when the area has fewer than 15 provinces.
  if ((controller == nullptr || area != controller->GetCapitalArea()) && area->GetProvinceCount() < 15)
    bases *= 2;
  int32_t weight = bases + defences;
  if (const int32_t points = province.GetPoints(); points > 0)
  {
    const int32_t total = owner->GetOwnedPoints().GetTruncated();
    // The larger of a flat value and the share of the owner's points. With 20 points of 25 owned
    // it is max(50, 80) = 80; with 20 of 200 it is max(50, 10) = 50. The test of the total avoids
    // a division by zero.
    weight += std::max(2 * points + 10, total > 0 ? points * 100 / total : 0);
  }
  if (owner->GetCapitalId() == province.GetId())
    weight += 100;
  const float industry = static_cast<float>(modifiers.GetValueFlexible(MODIFIER_IC).GetRaw()) / 1000.0f;
  if (!full)
    return industry + static_cast<float>(weight);
  const float risk = static_cast<float>(GetRevoltRisk(province).GetRaw()) / 1000.0f;
  // In the full weight industry counts in proportion to revolt risk: 4.0 at a risk of 0.5 adds
  // 2.0, and at no risk it adds nothing. A province that is its own supplier gets 100 more.
  float result = industry * risk + static_cast<float>(province.GetSupplierProvince() == province.GetId() ? weight + 100 : weight);
  if (navalBase > 0)
  {
    int32_t ships = 0;
    // Each ship of the navies in the base adds 2 to the flat 30, so two fleets of three ships give
    // 42.
    for (const CUnit* unit : province.GetNavalBase().GetUnits())
      if (unit->IsNavy())
        ships += static_cast<int32_t>(unit->GetSubUnits().size());
    result += static_cast<float>(30 + 2 * ships);
  }
  return result;
}

float GetDefencePriority(CProvince& province)
{
  const CCountry* owner = CountryOf(province.GetOwner());
  if (owner == nullptr)
    return 0.0f;
  const CAIStrategy& strategy = owner->GetAIStrategy();
  const bool exposed = province.GetPoints() == 0 && province.GetSupplierProvince() != province.GetId();
  int32_t counted = 0;
  int32_t sum = 0;
  // A hostile neighbour ends the walk early, leaving the count and sum incomplete. That does no
  // harm, since the function then returns before using them.
  const bool hostile = AnyNeighbour(province, false,
                                    [&](const CProvince& neighbour)
                                    {
                                      if (!IsLand(neighbour))
                                        return false;
                                      const CCountryTag& controller = neighbour.GetController();
                                      // Asked before friendship, so a controller the strategy
                                      // calls hostile decides the answer first.
                                      if (exposed && strategy.IsHostile(controller))
                                        return true;
                                      if (owner->IsFriend(controller, true))
                                        return false;
                                      const int32_t pressure = Pressure(*owner, controller, true);
                                      if (pressure >= THREATENING)
                                      {
                                        ++counted;
                                        sum += pressure;
                                      }
                                      return false;
                                    });
  if (hostile)
    return 0.0f;
  // The mean pressure over 20, plus one for each threatening neighbour. Two with pressures 100 and
  // 160 give 260 / 2 / 20 + 2 = 8 in whole numbers. The count is tested first to avoid dividing by
  // zero.
  const int32_t extra = counted > 0 ? sum / counted / 20 + counted : 0;
  float priority = GetDefenceWeight(province, true) + static_cast<float>(extra);
  if (owner->HasAI())
    for (const std::unique_ptr<CProvinceValue>& value : strategy.GetDefendProvinces())
      if (value != nullptr && value->GetProvinceId() == province.GetId())
      {
        // Only the first entry for the province counts; later ones for the same id are passed by.
        priority += static_cast<float>(value->GetValue());
        break;
      }
  return priority;
}

std::vector<CProvince*> GetProvincesWithinDistance(const CProvince& province, int32_t distance)
{
  std::vector<CProvince*> found;
  // Cut to whole units: 2500 searches within 2, and 999 becomes 0 and finds nothing.
  const int32_t within = distance / 1000;
  if (within <= 0)
    return found;
  if (IsLand(province))
  {
    CollectAround(province.GetOwnerArea(), province, within, found);
    return found;
  }
  const CRegion* region = province.GetRegion();
  if (region == nullptr)
    return found;
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  for (const int32_t id : region->GetProvinces())
  {
    CProvince* member = state->GetProvince(id);
    // A sea province out of range is dropped together with its coasts, so land is reached only
    // through sea provinces that lie within the distance.
    if (member == nullptr || province.GetDistance(id) > within)
      continue;
    found.push_back(member);
    // Runs for each sea province in range, so a coastal area bordering several of them is
    // collected again each time. Callers that count or sum the result have to allow for repeats.
    AnyNeighbour(*member, false,
                 [&](const CProvince& neighbour)
                 {
                   if (IsLand(neighbour))
                     CollectAround(neighbour.GetOwnerArea(), province, within, found);
                   return false;
                 });
  }
  return found;
}

CNavy* FindCarrierFor(const CProvince& province, const CUnit& airUnit)
{
  const auto carrierIn = [&airUnit](const CList<CUnit*>& units) -> CNavy*
  {
    for (CUnit* unit : units)
    {
      CNavy* navy = unit->AsNavy();
      if (navy == nullptr || !SameCountry(unit->GetOwner(), airUnit.GetOwner()))
        continue;
      int32_t carried = 0;
      for (const CUnit* passenger : navy->GetTransportedUnits())
        if (passenger->IsAir())
          ++carried;
      const int32_t needed = carried + static_cast<int32_t>(airUnit.GetSubUnits().size());
      // A single ship has to be large enough for the whole need; the sizes of several ships are
      // not added together.
      for (const std::unique_ptr<CSubUnit>& ship : navy->GetSubUnits())
        if (ship->GetDefinition().GetCarrierSize().GetTruncated() >= needed)
          return navy;
    }
    return nullptr;
  };
  // Fleets in the province itself come before those in port, and within each list the first that
  // fits is taken, not the best.
  if (CNavy* navy = carrierIn(province.GetUnits()))
    return navy;
  return province.GetPort() != nullptr ? carrierIn(province.GetPort()->GetUnits()) : nullptr;
}
