// Where a country's state sits on the map: its capital and acting capital, the distances and continents between
// capitals, its supply sources and its provinces ordered by infrastructure.
#include "country/country.h"

#include "country/capitalstock.h"

#include "history/countrychanges.h"
#include "map/areas.h"
#include "politics/faction.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <array>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace
{
// Supply distances from here on count as unreached.
constexpr int32_t UNREACHED_SUPPLY_DISTANCE = 999999;

CProvince* ProvinceOf(int32_t id)
{
  return id != 0 ? CCurrentGameState::GetInstance()->GetProvince(id) : nullptr;
}

// Ids come from saves and scripts: anything but a province of the table is none.
int32_t ValidProvinceId(int32_t id)
{
  return id >= 1 && id < CCurrentGameState::GetInstance()->GetProvinceCount() ? id : 0;
}

bool Contains(const std::vector<const COwnerArea*>& areas, const COwnerArea* area)
{
  return std::find(areas.begin(), areas.end(), area) != areas.end();
}

// How well a province would serve as the seat of government: its people of fighting age, its income and the
// size of its area, tripled on the continent of the present seat.
int64_t ScoreAsCapital(const CProvince& province, const CContinent* continent)
{
  int64_t score = province.GetPopulation().CalcManpower() / 100 + 1;
  const CFixedPoint income = province.GetProvinceEconomy().GetIncome();
  if (income > CFixedPoint())
    score *= income.GetRaw() / 1000 / 10;
  score *= province.GetOwnerArea()->GetProvinceCount();
  if (continent != nullptr && province.GetContinent() == continent)
    score *= 3;
  return score;
}
} // namespace

void CCountry::SetCapital(int32_t id, bool recordHistory)
{
  id = ValidProvinceId(id);
  if (recordHistory)
  {
    auto change = std::make_unique<CCountryCapitalChange>(this);
    change->SetValue(id);
    change->SetDate(CCurrentGameState::GetInstance()->GetCurrentDate());
    m_History.AddEntry(std::move(change));
  }
  m_CapitalId = id;
}

void CCountry::SetActingCapital(int32_t id) { m_ActingCapital = ValidProvinceId(id); }

int32_t CCountry::GetHistoricalCapital() const
{
  // Asked for every country every hour, and the capital is mostly the history's first entry: its exact type
  // is tested first, the search through the hierarchy kept for any other.
  for (const std::unique_ptr<CHistoryEntry>& entry : m_History.GetEntries())
  {
    if (entry == nullptr)
      continue;
    const CHistoryEntry& held = *entry;
    if (typeid(held) == typeid(CCountryCapitalChange))
      return static_cast<const CCountryCapitalChange&>(held).GetValue();
    if (const auto* change = dynamic_cast<const CCountryCapitalChange*>(&held))
      return change->GetValue();
  }
  return m_CapitalId;
}

void CCountry::UpdateActingCapital()
{
  const int32_t formerSeat = m_ActingCapital;
  // Every way out of the choice below moves the seat, and the stock with it.
  [this]
  {
    auto controls = [this](const CProvince* province)
    { return province != nullptr && province->GetController().GetIndex() == m_Tag.GetIndex(); };

    const int32_t historical = GetHistoricalCapital();
    if (m_ActingCapital != historical && m_AtWarWith.IsEmpty() && controls(ProvinceOf(historical)))
      m_ActingCapital = historical;
    if (controls(ProvinceOf(m_ActingCapital)))
      return;

    if (m_ControlledProvinces.IsEmpty())
    {
      // A government with nothing left sits with its faction's leader.
      const CCountry* leader = HasFaction() ? GetFaction()->GetFactionLeader().GetCountry() : nullptr;
      if (leader != nullptr && leader != this)
        m_ActingCapital = leader->m_ActingCapital;
      return;
    }

    const CProvince* current = ProvinceOf(m_ActingCapital);
    const CContinent* continent = current != nullptr ? current->GetContinent() : nullptr;
    int64_t best = -1;
    int32_t chosen = 0;
    auto consider = [&](const CProvince* province)
    {
      if (province == nullptr || !province->GetOwnerArea()->IsValid())
        return;
      const int64_t score = ScoreAsCapital(*province, continent);
      if (score > best)
      {
        best = score;
        chosen = province->GetId();
      }
    };
    for (const int32_t id : m_OwnedProvinces.GetIds())
    {
      const CProvince* province = ProvinceOf(id);
      if (controls(province))
        consider(province);
    }
    if (chosen == 0)
      for (const int32_t id : m_ControlledProvinces)
        consider(ProvinceOf(id));
    if (chosen != 0)
      m_ActingCapital = chosen;
  }();
  CarryStockToActingCapital(*this, formerSeat);
}

void CarryStockToActingCapital(CCountry& country, int32_t formerSeat)
{
  const int32_t seat = country.GetActingCapitalId();
  if (seat == formerSeat || formerSeat == 0 || country.IsGovernmentInExile())
    return;
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  CProvince* from = state.GetProvince(formerSeat);
  CProvince* to = state.GetProvince(seat);
  // A seat taken from a faction leader is the leader's stock, never merged into it.
  if (from == nullptr || to == nullptr || to->GetController().GetIndex() != country.GetCountryTag().GetIndex())
    return;
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (int32_t index = 1; index < countries.GetCountryCount(); ++index)
  {
    const CCountry* other = countries.GetCountry(index);
    if (other != nullptr && other != &country && !other->IsGovernmentInExile() &&
        other->GetActingCapitalId() == formerSeat)
      return;
  }
  CGoodsPool& source = from->GetPool();
  CGoodsPool& target = to->GetPool();
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    target.Set(goods, target.Get(goods) + source.Get(goods));
  source.Clear();
}

bool CCountry::NeedConvoyToTradeWith(const CCountryTag& other) const
{
  if (IsNeighbour(other))
    return false;
  const CCountry* country = other.GetCountry();
  const CProvince* own = GetActingCapitalLocation();
  const CProvince* theirs = country != nullptr ? country->GetActingCapitalLocation() : nullptr;
  if (own == nullptr || theirs == nullptr || !own->GetOwnerArea()->IsValid() || !theirs->GetOwnerArea()->IsValid())
    return true;
  if (own->GetContinent() != nullptr && own->GetContinent() == theirs->GetContinent())
    return false;
  for (const COwnerArea::SNeighbour* neighbour : own->GetOwnerArea()->GetNeighbours())
    if (neighbour->area == theirs->GetOwnerArea())
      return false;
  return true;
}

int32_t CCountry::FindSupplySource(const CProvince& province, std::vector<const COwnerArea*>& visited,
                                   const CCountry* asker) const
{
  const COwnerArea* area = province.GetOwnerArea();
  if (Contains(visited, area) || province.GetOwner().IsNull() || !area->IsValid())
    return 0;
  visited.push_back(area);
  if (asker == nullptr)
    asker = this;

  if (province.GetController().GetIndex() == m_Tag.GetIndex())
  {
    // The first source any neighbouring area of the kind leads to, each area entered once.
    auto searchNeighbours = [&](auto&& qualifies) -> int32_t
    {
      for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
      {
        const COwnerArea* next = neighbour->area;
        const CCountryTag tag = next->GetOwnerTag();
        const CCountry* holder = tag.GetCountry();
        const CProvince* first = next->GetFirstProvince();
        if (tag.IsNull() || holder == nullptr || first == nullptr || Contains(visited, next) ||
            !qualifies(tag, *holder))
          continue;
        if (const int32_t source = holder->FindSupplySource(*first, visited, asker); source > 0)
          return source;
      }
      return 0;
    };
    auto friendly = [asker](const CCountryTag& tag, const CCountry&) { return asker->IsFriend(tag, false); };

    if (!area->HasSupplySource())
      if (const int32_t source = searchNeighbours(friendly); source > 0)
        return source;
    if (asker->IsPuppet())
    {
      const int32_t overlord = asker->GetOverlord().GetIndex();
      auto overlords = [overlord](const CCountryTag& tag, const CCountry&) { return tag.GetIndex() == overlord; };
      if (const int32_t source = searchNeighbours(overlords); source > 0)
        return source;
    }
    if (area == asker->GetCapitalArea())
      return asker->m_ActingCapital;
    if (asker == this && !area->GetPorts().IsEmpty())
    {
      int32_t nearest = 0;
      int32_t distance = UNREACHED_SUPPLY_DISTANCE;
      for (const CProvince* candidate : area->GetProvinces())
        if (candidate->GetSupplyDistance() < distance)
        {
          distance = candidate->GetSupplyDistance();
          nearest = candidate->GetId();
        }
      if (nearest != 0)
        return nearest;
    }
    const int32_t realm = asker->GetCountryTag().GetIndex();
    const int32_t overlord = asker->GetOverlord().GetIndex();
    auto sameRealm = [realm, overlord](const CCountryTag& tag, const CCountry& holder)
    {
      const int32_t holderOverlord = holder.GetOverlord().GetIndex();
      return tag.GetIndex() == realm || holderOverlord == realm || (overlord != 0 && holderOverlord == overlord);
    };
    if (const int32_t source = searchNeighbours(sameRealm); source > 0)
      return source;
    if (const int32_t source = searchNeighbours(friendly); source > 0)
      return source;
  }

  if (asker != this || area->GetPorts().IsEmpty())
    return 0;
  return area->GetPorts().GetHeadData()->GetId();
}

void CCountry::SortProvincesByInfrastructure()
{
  // Highest first; a stable sort keeps equal keys in the order they were filed.
  std::array<std::vector<std::pair<CFixedPoint, int32_t>>, 2> filed;
  for (const int32_t id : m_ControlledProvinces)
    if (const CProvince* province = ProvinceOf(id))
      filed[province->IsPriority() ? 0 : 1].emplace_back(province->GetEffectiveInfrastructure(), id);
  for (size_t list = 0; list < filed.size(); ++list)
  {
    std::stable_sort(filed[list].begin(), filed[list].end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    m_InfrastructureLists[list].RemoveAll();
    for (const auto& [key, id] : filed[list])
      m_InfrastructureLists[list].Append(id);
  }
}
