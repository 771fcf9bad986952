#include "ai/airecalculation.h"

#include "ai/aistrategy.h"
#include "country/country.h"
#include "map/areapath.h"
#include "map/areas.h"
#include "politics/governmentdatabase.h"
#include "politics/ideology.h"
#include "province/province.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace
{
using Fixed = CFixedPoint;

struct SShares
{
  Fixed militarist;
  Fixed industrialist;
  Fixed diplomat;
};

// One ideology's terms from its group's alignment position.
SShares Terms(const CPoint<Fixed>& position)
{
  const Fixed x = position.x;
  const Fixed y = position.y;
  SShares terms;
  terms.militarist = y / 2;
  if (y > Fixed())
    terms.militarist += x < Fixed() ? Fixed(0.33) * (y - x) : Fixed(0.5) * (y + x);
  if (x < Fixed())
    terms.industrialist = Fixed() - x;
  else if (y < Fixed())
    terms.industrialist = (x + y) / 2;
  terms.diplomat = (Fixed() - y) / 2 + Fixed(200 - std::abs(x.GetTruncated())) / 2;
  return terms;
}
} // namespace

void ChoosePersonality(CAIStrategy& strategy, CCountry& country)
{
  int32_t personality = country.GetEventStrategy().GetPersonality();
  if (personality == AI_UNDEFINED)
    personality = country.GetHardStrategy().GetPersonality();
  if (personality == AI_UNDEFINED)
    personality = AI_BALANCED;
  strategy.SetPersonality(personality);
  if (strategy.IsStatic())
    return;
  const std::vector<const CIdeology*>& allowed = country.GetGovernment().GetAllowedIdeologies();
  const auto count = static_cast<int32_t>(allowed.size());
  // 1 / max(n, 1) to the nearest thousandth.
  const Fixed weight = Fixed::FromRaw((2000 / std::max(count, 1) + 1) / 2);
  SShares sum;
  for (const CIdeology* ideology : allowed)
  {
    if (ideology == nullptr || ideology->GetGroup() == nullptr)
      continue;
    const Fixed a = ideology == &country.GetRulingIdeology() ? weight * 2 : weight;
    const SShares terms = Terms(ideology->GetGroup()->GetPosition());
    sum.militarist += a * terms.militarist;
    sum.industrialist += a * terms.industrialist;
    sum.diplomat += a * terms.diplomat;
  }
  const Fixed total = std::max(sum.militarist + sum.diplomat + sum.industrialist, Fixed::One());
  personality = AI_BALANCED;
  if (sum.militarist / total >= Fixed(0.4))
    personality = AI_MILITARIST;
  else if (sum.diplomat / total >= Fixed(0.4))
    personality = AI_DIPLOMAT;
  else if (sum.industrialist / total >= Fixed(0.4))
    personality = AI_INDUSTRIALIST;
  strategy.SetPersonality(personality);
}

void CalcForceMix(CAIStrategy& strategy, const CCountry& country)
{
  Fixed air(0.05);
  const Fixed armour(0.25);
  int32_t total = 0;
  int32_t overseas = 0;
  bool coastal = false;
  const COwnerArea* capital = country.GetCapitalArea();
  for (const COwnerArea* area : country.GetOwnerAreas())
  {
    total += area->GetProvinceCount();
    if (area->IsLandlocked())
      continue;
    coastal = true;
    if (area != capital)
      overseas += area->GetProvinceCount();
  }
  const Fixed share = total > 0 ? Fixed(overseas) / Fixed(total) : Fixed();
  Fixed naval = share * Fixed(0.4) + Fixed(0.1);
  if (!country.IsMajor())
  {
    if (country.IsAtWar())
    {
      naval = Fixed();
      air = Fixed();
    }
    else
      naval = naval * Fixed(0.5);
  }
  if (country.CalcDesperation() > Fixed(0.1))
    air = Fixed();
  if (!coastal)
    naval = Fixed();
  strategy.SetForceMix(Fixed::One() - naval - air, air, naval, armour);
}

void CalcMaxSubUnits(CAIStrategy& strategy, const CCountry& country)
{
  const float rating = static_cast<float>(country.GetEconomyRating().GetRaw()) / 1000.0f;
  strategy.SetMaxSubUnits(std::max(static_cast<int32_t>(rating * 5.0f), 1));
}

namespace
{
// A country's last military-access search. The search prices most of the map's areas, and from one day to the
// next the areas, their holders and the relations it asked about mostly stay: its routes are then those it would
// find again. Machine-local and never saved; every peer, searching or not, uses the routes the search gives.
struct SKeptAccessRoutes
{
  uint64_t serial = 0;
  // Compared only while the serial stays, so while no area has gone.
  const COwnerArea* start = nullptr;
  std::vector<COwnerArea*> targets;
  std::optional<CMilAccessAreaCostCallback> cost;
  SAreaRoutes routes;
};

// The country's areas but the capital's, in their order, as the search takes them.
bool SameTargets(const std::vector<COwnerArea*>& kept, const CList<COwnerArea*>& areas, const COwnerArea* capital)
{
  size_t at = 0;
  for (COwnerArea* area : areas)
    if (area != capital && (at >= kept.size() || kept[at++] != area))
      return false;
  return at == kept.size();
}

// The routes from the capital's area to each other area of the country, searched again only when something the
// last search read has changed.
const SKeptAccessRoutes& AccessRoutes(const CCountry& country, COwnerArea* capital)
{
  thread_local std::vector<SKeptAccessRoutes> byCountry;
  const auto index = static_cast<size_t>(country.GetCountryTag().GetIndex());
  if (byCountry.size() <= index)
    byCountry.resize(index + 1);
  SKeptAccessRoutes& kept = byCountry[index];
  const uint64_t serial = GetAreaSearchSerial();
  if (kept.cost.has_value() && kept.serial == serial && kept.start == capital &&
      SameTargets(kept.targets, country.GetOwnerAreas(), capital) && kept.cost->AnswersHold())
    return kept;
  kept.serial = serial;
  kept.start = capital;
  kept.targets.clear();
  for (COwnerArea* area : country.GetOwnerAreas())
    if (area != capital)
      kept.targets.push_back(area);
  kept.cost.emplace(country.GetCountryTag());
  // One search for every area: a country of many islands would otherwise search the map once for each.
  FindAreaRoutes(capital, kept.targets, *kept.cost, kept.routes);
  return kept;
}
} // namespace

void CalcMilitaryAccess(CAIStrategy& strategy, const CCountry& country)
{
  COwnerArea* capital = country.GetCapitalArea();
  if (capital == nullptr || !capital->IsValid() || country.GetOwnerAreas().GetSize() < 2)
    return;
  const CCountryTag& own = country.GetCountryTag();
  const SKeptAccessRoutes& kept = AccessRoutes(country, capital);
  const std::vector<COwnerArea*>& targets = kept.targets;
  const SAreaRoutes& routes = kept.routes;
  // A full list refuses a country it does not hold unless the offer beats its last value, and a refusal leaves it as
  // it was: once one offer was refused, the list's length at that moment is its cap, and an offer that cannot beat
  // the last value is passed by without being made. The routes cross the same few countries' areas many times.
  const CCountryValueList::Entries& access = strategy.GetMilitaryAccessList().GetEntries();
  size_t full = 0;
  for (size_t at = 0; at < targets.size(); ++at)
  {
    if (!routes.found[at])
      continue;
    const int32_t bonus = capital->IsLandlocked() || targets[at]->IsLandlocked() ? 200 : 0;
    for (uint32_t position = routes.first[at]; position < routes.end[at]; ++position)
    {
      const COwnerArea* step = routes.areas[position];
      const CProvince* first = step->GetFirstProvince();
      if (first == nullptr)
        continue;
      const CCountryTag& owner = first->GetOwner();
      if (!owner.IsValid() || owner.GetIndex() == 0 || IsRebelTag(owner) || owner == own ||
          !(first->GetController() == owner) || strategy.GetAccessScore(owner) != 0)
        continue;
      const int32_t offer = step->GetProvinceCount() + 100 + (country.IsNeighbour(owner) ? 50 : 0) + bonus;
      if (full != 0 && access.size() == full && offer <= access.back()->GetValue())
        continue;
      strategy.AddMilitaryAccess(owner, offer);
      if (strategy.GetAccessScore(owner) == 0)
        full = access.size();
    }
  }
}

void ScaleToMaximum(CCountryValueList& list, int32_t maximum)
{
  if (list.IsEmpty() || list.GetEntries().front()->GetValue() <= maximum)
    return;
  const Fixed ratio = Fixed(list.GetEntries().front()->GetValue()) / Fixed(maximum);
  list.SetValue(*list.GetEntries().front(), maximum);
  // Dividing by one ratio keeps the order, so the list needs no sorting again.
  for (size_t at = 1; at < list.GetEntries().size(); ++at)
  {
    CCountryValue& entry = *list.GetEntries()[at];
    list.SetValue(entry, (Fixed(entry.GetValue()) / ratio).GetRounded());
  }
}
