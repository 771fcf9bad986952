// The automatic supply convoys: from the acting capital's area to the country's areas overseas, and away
// again once an area has more than it needs.
#include "country/country.h"

#include "core/prefetch.h"
#include "economy/convoy.h"
#include "map/areas.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{
// The node's port outweighs any count of supply demands.
constexpr int64_t NODE_SCORE = int64_t{100000} * 1000;
// A capital within this map distance supplies a neighbouring area over land.
constexpr int32_t LAND_SUPPLY_DISTANCE = 9999;
// A supply convoy is kept at least this many days.
constexpr int32_t MIN_SUPPLY_CONVOY_AGE = 3;

int32_t DayCount(const CTorDate& date) { return date.GetYear() * CTorDate::DAYS_PER_YEAR + date.GetDayOfYear(); }

bool IsSupplyConvoyEnd(const CProvince& province)
{
  for (const CConvoy* convoy : province.GetConvoys())
    if (convoy->GetEndProvince() == province.GetId() && convoy->IsSupplyConvoy())
      return true;
  return false;
}

// Whether a neighbouring area that the country may cross holds its owner's supplied capital close to the
// area's node.
bool IsSuppliedOverLand(const CCountry& country, const COwnerArea& area)
{
  const CProvince* node = area.GetFirstProvince();
  for (const COwnerArea::SNeighbour* neighbour : area.GetNeighbours())
  {
    const COwnerArea* other = neighbour->area;
    if (other == nullptr || !other->IsValid() || other->GetFirstProvince() == nullptr)
      continue;
    const CCountryTag owner = other->GetOwnerTag();
    if (!country.GetRelation(owner).HasMilitaryAccess())
      continue;
    const CProvince* first = other->GetFirstProvince();
    const CCountry* ownerCountry = owner.GetCountry();
    if (ownerCountry != nullptr && ownerCountry->GetCapital() == first->GetId() && first->GetSupplyLevel() > 0 &&
        first->GetDistance(node->GetId()) < LAND_SUPPLY_DISTANCE)
      return true;
  }
  return false;
}

enum EOverLand : uint8_t
{
  OVER_LAND_NO,
  OVER_LAND_YES,
  OVER_LAND_UNKNOWN,
};

// An area's need after its convoys, and whether a neighbour supplies it over land, asked once when first read.
struct SRemainingNeed
{
  const COwnerArea* area;
  CFixedPoint need;
  EOverLand overLand;

  bool SuppliedOverLand(const CCountry& country)
  {
    if (overLand == OVER_LAND_UNKNOWN)
      overLand = IsSuppliedOverLand(country, *area) ? OVER_LAND_YES : OVER_LAND_NO;
    return overLand == OVER_LAND_YES;
  }
};

// The unserved port of the area that needs a convoy most: the node's port first, then by supply demands,
// the first in province order on a tie; null when every port is served or blockaded.
CProvince* ChooseSupplyTarget(const COwnerArea& area)
{
  CProvince* best = nullptr;
  int64_t bestScore = 0;
  for (CProvince* province : area.GetProvinces())
  {
    if (!province->HasUsablePort() || IsSupplyConvoyEnd(*province) || province->IsBlockaded())
      continue;
    const int64_t score = province->GetId() == area.GetSupplyNode().portId
                              ? NODE_SCORE
                              : int64_t{province->GetSupplyDemandCount()} * 1000;
    if (best == nullptr || score > bestScore)
    {
      best = province;
      bestScore = score;
    }
  }
  return best;
}
} // namespace

void CCountry::ManageSupplyConvoys()
{
  COwnerArea* capitalArea = GetCapitalArea();
  if ((m_OwnerAreas.GetSize() <= 1 && m_ConvoyList.empty()) || capitalArea == nullptr)
    return;
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  // What each area still needs after its convoys (negative: its surplus), for the areas that no neighbour
  // supplies over land. A country has few areas: a flat list, its room reused from day to day, is searched
  // instead of a map built and freed every day.
  thread_local std::vector<SRemainingNeed> remaining;
  remaining.clear();

  if (state->GetGamePlaySettings().GetMode() < 1)
    for (size_t at = 0; at < m_OwnerAreaArray.size(); ++at)
    {
      // Each area's first lines (its supply node, its convoy lists, its province count), then its incoming
      // convoys, are asked for a few areas on: the areas lie apart, and most need no convoy, so the walk is
      // mostly these reads.
      if (at + 4 < m_OwnerAreaArray.size())
      {
        const char* ahead = reinterpret_cast<const char*>(m_OwnerAreaArray[at + 4]);
        PrefetchLinesForRead(ahead, ahead + 3 * 64 - 1);
      }
      if (at + 2 < m_OwnerAreaArray.size())
        for (const CConvoy* convoy : m_OwnerAreaArray[at + 2]->GetIncomingConvoys())
          PrefetchForRead(convoy);
      COwnerArea* area = m_OwnerAreaArray[at];
      if (area == capitalArea || area->GetProvinceCount() == 0 || area->GetSupplyNode().portId == 0 ||
          !area->GetSupplyNode().harbour)
        continue;
      CFixedPoint need = area->GetSupplyNeed();
      bool nodeServed = false;
      for (const CConvoy* convoy : area->GetIncomingConvoys())
      {
        if (const CProvince* end = state->GetProvince(convoy->GetEndProvince()))
          need -= end->GetSupplyThroughput();
        nodeServed = nodeServed || convoy->GetEndProvince() == area->GetSupplyNode().portId;
      }
      // An area that gets no new convoy matters only to a convoy that may leave it, which is rare: whether it is
      // supplied over land is asked then. Nothing the convoys change between here and there is read by it.
      const bool getsConvoys = need > CFixedPoint() || !nodeServed;
      if (getsConvoys && IsSuppliedOverLand(*this, *area))
        continue;
      // Without a convoy at the node every unserved port gets one, whatever the need.
      while (need > CFixedPoint() || !nodeServed)
      {
        CProvince* target = ChooseSupplyTarget(*area);
        if (target == nullptr)
          break;
        CProvince* source = state->GetProvince(capitalArea->GetSourcePort(target->GetId(), m_Tag));
        if (source == nullptr || source->GetId() == 0 || !source->HasController() || !source->HasPort() ||
            source->GetNavalBaseLevel() <= CFixedPoint())
          break;
        CreateConvoy(static_cast<int32_t>(NewConvoyId().GetNumber()), *source, *target, true);
        need -= target->GetSupplyThroughput();
      }
      remaining.push_back({area, need, getsConvoys ? OVER_LAND_NO : OVER_LAND_UNKNOWN});
    }

  // Only a convoy into an area with a surplus can go: without one the list is not read. An area left to be
  // asked may turn out to be supplied over land: the walk then finds it as if it were not listed.
  if (!state->GetActiveFlag() ||
      std::none_of(remaining.begin(), remaining.end(), [](const SRemainingNeed& entry) { return entry.need < CFixedPoint(); }))
    return;
  const int32_t today = DayCount(state->GetCurrentDate());
  for (size_t index = 0; index < m_ConvoyList.size();)
  {
    CConvoy& convoy = *m_ConvoyList[index];
    CProvince* end = state->GetProvince(convoy.GetEndProvince());
    CProvince* start = state->GetProvince(convoy.GetStartProvince());
    if (!convoy.IsSupplyConvoy() || today - DayCount(convoy.GetCreationDate()) <= MIN_SUPPLY_CONVOY_AGE ||
        end == nullptr || start == nullptr)
    {
      ++index;
      continue;
    }
    const COwnerArea* area = end->GetOwnerArea();
    const bool candidate = end->GetController() == m_Tag && area->GetSupplyNeed() > CFixedPoint() &&
                           (area == capitalArea || area != start->GetOwnerArea()) &&
                           start->GetOwnerArea() == capitalArea && end->GetId() != area->GetSupplyNode().portId;
    const auto found =
      std::find_if(remaining.begin(), remaining.end(), [area](const SRemainingNeed& entry) { return entry.area == area; });
    if (!candidate || found == remaining.end() || found->need >= CFixedPoint() ||
        end->GetSupplyThroughput() * 2 > -found->need || found->SuppliedOverLand(*this))
    {
      ++index;
      continue;
    }
    DissolveConvoy(index);
  }
}
