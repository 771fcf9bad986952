// The country AI's armies standing where the country has no business go home: to the nearest province of its
// own areas they can reach, else next door to an ally out of harm's way, else to a port of the area, else to the
// acting capital; an army with nowhere to go is disbanded.
#include "ai/ai.h"
#include "ai/aioperationsarea.h"

#include "ai/aistrategy.h"
#include "ai/aiunitqueries.h"
#include "commands/disbandcommands.h"
#include "country/country.h"
#include "diplomacy/war.h"
#include "map/areas.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include "core/prefetch.h"

#include <memory>
#include <vector>

namespace
{
// A rebel tag on either side counts as hostile without any war, even when both are rebels.
// Otherwise both tags must have a country and differ.
bool IsRebelOrWar(const CCountryTag& a, const CCountryTag& b)
{
  if (IsRebelTag(a) || IsRebelTag(b))
    return true;
  const CCountry* country = a.GetCountry();
  return country != nullptr && b.GetCountry() != nullptr && !(a == b) && country->IsAtWarWith(b);
}

bool LiesIn(const CProvince* province, const COwnerArea* area)
{
  return province != nullptr && province->GetOwnerArea() == area;
}

// The first side of the war the country fights on is led by the computer.
bool FightsOnComputerLedSide(const CCountry& country, const CCountryTag& enemy)
{
  const CWar* war = country.GetRelation(enemy).GetWar();
  const CGameState* state = CCurrentGameState::GetExisting();
  if (war == nullptr || state == nullptr)
    return false;
  const CCountryTag& tag = country.GetCountryTag();
  // The head of a side's list is taken as its leader. When the attackers' test fails, the
  // defenders' side is still tried.
  if (war->IsAttacker(tag) && !war->GetAttackers().IsEmpty() && state->IsAIControlled(war->GetAttackers().GetHeadData()))
    return true;
  return war->IsDefender(tag) && !war->GetDefenders().IsEmpty() &&
         state->IsAIControlled(war->GetDefenders().GetHeadData());
}
} // namespace

bool BordersHostileArea(const COwnerArea& area)
{
  const CCountryTag owner = area.GetOwnerTag();
  for (const COwnerArea::SNeighbour* neighbour : area.GetNeighbours())
    if (neighbour != nullptr && neighbour->area != nullptr && neighbour->area->IsValid() &&
        IsRebelOrWar(owner, neighbour->area->GetOwnerTag()))
      return true;
  return false;
}

// Decides whether the country's armies may stay in the area. The owner must be an ally or
// co-belligerent, and for a government in exile that is enough. Beyond that the answer depends on
// who runs the owner: a computer-run owner is judged by the flag, overlordship and the front next
// door, any other by objectives, requests and the protect list. The flag has no effect on the
// second kind.
bool IsLegitimateOperationsArea(const CCountry& country, const COwnerArea* area, bool warLeadersDoNotMatter)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (area == nullptr || !area->IsValid() || state == nullptr)
    return false;
  const CCountryTag owner = area->GetOwnerTag();
  if (!country.IsAlliedOrCobelligerent(owner))
    return false;
  if (country.IsGovernmentInExile())
    return true;
  if (state->IsAIControlled(owner))
  {
    // The flag, or the country being the owner's overlord, settles it without looking at the
    // front.
    if (warLeadersDoNotMatter ||
        (owner.GetCountry() != nullptr && owner.GetCountry()->GetOverlord() == country.GetCountryTag()))
      return true;
    // Only neighbours of six provinces or more count as a front here. This branch ends in false,
    // so the objectives, requests and protect list below are never consulted for a computer-run
    // owner.
    for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
      if (neighbour != nullptr && neighbour->area != nullptr && neighbour->area->GetProvinceCount() > 5 &&
          FightsOnComputerLedSide(country, neighbour->area->GetOwnerTag()))
        return true;
    return false;
  }
  // An objective justifies the area when it lies inside it, or in an enemy's area next door, for
  // which this one is the place to attack from.
  if (CTorAI* ai = country.GetAI(); ai != nullptr && ai->HasFullControl())
    for (const int32_t id : ai->GetAlliedObjectives())
    {
      const CProvince* province = state->GetProvince(id);
      if (LiesIn(province, area))
        return true;
      for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
        if (neighbour != nullptr && neighbour->area != nullptr && LiesIn(province, neighbour->area) &&
            country.IsEnemy(neighbour->area->GetOwnerTag()))
          return true;
    }
  if (const CList<SAlliedObjectiveRequest>* requests = state->GetRequestsFrom(owner.GetIndex()))
    for (const SAlliedObjectiveRequest& request : *requests)
      if (LiesIn(state->GetProvince(request.provinceId), area))
        return true;
  return country.GetAIStrategy().GetProtectList().Find(owner) != nullptr;
}

// Each pass runs only when the one before found nothing, so a farther province of the country's
// own areas is preferred to a nearer allied one. The result is null when the acting capital has no
// location either.
CProvince* CTorAI::FindHomeForStrandedUnit(const CUnit& unit) const
{
  const CCountry* country = GetCountry();
  CProvince* location = unit.GetLocation();
  if (country == nullptr || location == nullptr)
    return nullptr;
  const COwnerArea* capitalArea = country->GetCapitalArea();
  CProvince* best = nullptr;
  float bestValue = 1000000.0f;
  for (const COwnerArea* area : country->GetOwnerAreas())
    if (area != nullptr && area->IsValid())
      for (CProvince* province : area->GetProvinces())
      {
        float value = static_cast<float>(province->GetDistanceTo(location));
        // The capital's area counts at a quarter of its distance: a province there at 800 weighs
        // 200 and beats one at 250 in another area of the country.
        if (area == capitalArea)
          value *= 0.25f;
        // The distance is compared first, so the movement check is made only for provinces that
        // would improve on the best so far.
        if (value < bestValue && unit.CanMoveTo(province, false, false))
        {
          bestValue = value;
          best = province;
        }
      }
  if (best != nullptr)
    return best;
  // Next door, with an ally that is out of harm's way.
  bool found = false;
  // Only areas directly bordering the one the unit stands in are considered, and unlike the first
  // pass this one does not ask whether the unit can move there.
  for (const COwnerArea::SNeighbour* neighbour : location->GetOwnerArea()->GetNeighbours())
  {
    const COwnerArea* area = neighbour != nullptr ? neighbour->area : nullptr;
    if (area == nullptr || !area->IsValid() || !country->IsAlliedOrCobelligerent(area->GetOwnerTag()) ||
        BordersHostileArea(*area))
      continue;
    for (CProvince* province : area->GetProvinces())
    {
      float value = static_cast<float>(province->GetDistanceTo(location));
      // Provinces the country already controls come first: one at distance 900 scores -9100 and
      // beats an ally's at 100.
      if (province->GetController() == m_Tag)
        value -= 10000.0f;
      if (!found || value < bestValue)
      {
        found = true;
        bestValue = value;
        best = province;
      }
    }
  }
  if (best != nullptr)
    return best;
  bestValue = 1000000.0f;
  // The bound is set anew for this pass, which takes the nearest province with a naval base of at
  // least level 1 in the area the unit stands in.
  for (CProvince* province : location->GetOwnerArea()->GetProvinces())
  {
    const float value = static_cast<float>(province->GetDistanceTo(location));
    if (province->GetNavalBaseLevel() >= CFixedPoint::One() && province->GetOwnerArea()->IsValid() &&
        value < bestValue)
    {
      bestValue = value;
      best = province;
    }
  }
  return best != nullptr ? best : country->GetActingCapitalLocation();
}

// Passes over each unit that has a reason to be where it is or is already heading somewhere
// acceptable, and orders the remaining armies home. The checks run from cheap to dear, and the
// search for a home, which walks whole areas, comes last.
void CTorAI::ReturnStrandedUnits()
{
  Step("CTorAI::ReturnStrandedUnits");
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  // Most armies stand at home: the walk reads each unit's kind and place and its province's controller, asked for
  // from memory some units ahead. Every country asks daily: the copy keeps its block on the thread.
  thread_local std::vector<CUnit*> t_Units;
  std::vector<CUnit*>& units = t_Units;
  ai::UnitsInListOrder(*country, units);
  for (size_t index = 0; index < units.size(); ++index)
  {
    // The two distances work as a pair: a unit is fetched sixteen places ahead, so that eight
    // rounds later its location can be read to fetch the province's controller. The second
    // distance must stay the shorter one. The bounds checks stop both near the end of the list.
    if (index + 16 < units.size())
      PrefetchForRead(&units[index + 16]->GetOwner());
    if (index + 8 < units.size())
      if (const CProvince* ahead = units[index + 8]->GetLocation())
        PrefetchForRead(&ahead->GetController());
    CUnit* unit = units[index];
    const CProvince* location = unit->GetLocation();
    if (location == nullptr || !unit->IsArmy() || location->GetController() == m_Tag ||
        location->GetController().GetCountry() == nullptr)
      continue;
    // An army without a destination is treated as bound for where it stands, which makes the test
    // of its destination below fail.
    const CProvince* destination = GetUnitDestination(unit);
    if (destination == nullptr)
      destination = location;
    const COwnerArea* area = location->GetOwnerArea();
    // With the flag false, an area of a computer-run ally needs overlordship or a qualifying
    // front, so an army idling in a quiet allied area is sent home. Units in combat or being
    // transported are left alone whatever the area.
    if (IsLegitimateOperationsArea(*country, area, false) || unit->IsInCombat() || unit->IsTransported())
      continue;
    // Fighting there.
    if (area->IsValid() && country->IsEnemy(location->GetController()))
      continue;
    // An army already bound for enemy-held ground, ground the country controls or a legitimate
    // area keeps its order, rather than being given a new one at each call.
    if (destination != location && destination->GetOwnerArea()->IsValid() &&
        (country->IsEnemy(destination->GetController()) || destination->GetController() == m_Tag ||
         IsLegitimateOperationsArea(*country, destination->GetOwnerArea(), false)))
      continue;
    // The unit's location and the country were checked above, so null here means that every pass
    // failed and there is no acting capital location.
    if (CProvince* home = FindHomeForStrandedUnit(*unit))
      MoveUnit(unit, home->GetId(), 0, true, false, nullptr);
    else
      Post(std::make_unique<CDisbandCommand>(unit));
  }
}
