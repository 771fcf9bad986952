// What a province's population wants of each goods a day, and its two purchases: first from its own country's
// offer, then from the countries its country trades with.
#include "economy/provinceeconomy.h"

#include "country/country.h"
#include "economy/economygoods.h"
#include "economy/populationdemands.h"
#include "economy/worldmarket.h"
#include "province/province.h"

#include <algorithm>

namespace
{
// Dearer than its cost, a goods is bought in the share of cost to price.
CFixedPoint PriceFactor(const CEconomyGoodsTemplate& goods, CFixedPoint price)
{
  const CFixedPoint cost = goods.GetCost();
  return cost >= price ? CFixedPoint(1) : std::min(cost / price, CFixedPoint(1));
}

// Whole "amount"s of the province's people; 0 without people.
CFixedPoint PeoplePerAmount(const CProvince* province, const CPopulationDemands& demands)
{
  const int32_t population = province != nullptr ? province->GetPopulation().GetTotalPopulation() : 0;
  return population > 0 ? CFixedPoint(population / demands.GetAmount()) : CFixedPoint();
}

// The goods' demand of `per` amounts of people, from the goods' demand of one amount.
CFixedPoint DemandOf(const CPopulationDemands& demands, CFixedPoint goodsDemand, CFixedPoint per, CFixedPoint dvi,
                     int32_t goods)
{
  const CFixedPoint base = goodsDemand * per;
  return base + (base * dvi) * demands.GetDVIScale(goods);
}

CFixedPoint DemandOf(const CPopulationDemands& demands, CFixedPoint per, CFixedPoint dvi, int32_t goods)
{
  return DemandOf(demands, demands.GetGoodsDemand(goods), per, dvi, goods);
}
} // namespace

CFixedPoint CProvinceEconomy::GetDemand(int32_t goodsIndex) const
{
  const CPopulationDemands& demands = *CPopulationDemands::GetInstance();
  return DemandOf(demands, PeoplePerAmount(Province(), demands), GetDVI(), goodsIndex);
}

void CProvinceEconomy::BuyDemands(int32_t country)
{
  const CCountry* buyer = CCountryDataBase::GetInstance()->GetCountry(country);
  if (buyer == nullptr)
    return;
  const CPopulationDemands& demands = *CPopulationDemands::GetInstance();
  const CFixedPoint per = PeoplePerAmount(Province(), demands);
  // Without a whole amount of people every demand is 0.
  if (per == CFixedPoint())
    return;
  const CEconomyGoodsTemplateDataBase& templates = *CEconomyGoodsTemplateDataBase::GetInstance();
  CWorldMarket& market = *CWorldMarket::GetInstance();
  const CFixedPoint dvi = GetDVI();
  const int32_t goodsCount = std::min(templates.GetTemplateCount(), demands.GetDemandCount());
  for (int32_t index = 1; index < goodsCount; ++index)
  {
    const CFixedPoint goodsDemand = demands.GetGoodsDemand(index);
    if (goodsDemand == CFixedPoint())
      continue;
    const CEconomyGoodsTemplate& goods = *templates.GetTemplate(index);
    if (goods.GetPoolGoods() != CEconomyGoodsTemplate::NO_POOL_GOODS)
      continue;
    const CFixedPoint demand = DemandOf(demands, goodsDemand, per, dvi, index);
    if (demand == CFixedPoint())
      continue;
    // A country without stock of its own gives nothing, and the purchase books nothing: where the table holds the
    // goods there is nothing to add.
    const size_t held = static_cast<size_t>(index);
    if (held < m_GoodsBought.size() && !(market.GetAvailableCountry(country, index) > CFixedPoint()))
      continue;
    const CFixedPoint obtained =
        market.BuyFromOwnOffer(index, PriceFactor(goods, market.GetPrice(index)) * demand, *buyer, true);
    // The table is read directly where it holds the goods; SetGoodsBought makes the room otherwise.
    if (const size_t at = static_cast<size_t>(index); at < m_GoodsBought.size())
      m_GoodsBought[at] += obtained;
    else
      SetGoodsBought(index, GetGoodsBought(index) + obtained);
  }
}

void CProvinceEconomy::SettleDemands(CTradeCursor& sellers)
{
  const CProvince* province = Province();
  const CCountry* owner = province != nullptr && province->GetOwner().IsValid() ? province->GetOwner().GetCountry() : nullptr;
  const CEconomyGoodsTemplateDataBase& templates = *CEconomyGoodsTemplateDataBase::GetInstance();
  const CPopulationDemands& demands = *CPopulationDemands::GetInstance();
  CWorldMarket& market = *CWorldMarket::GetInstance();
  const CFixedPoint per = PeoplePerAmount(province, demands);
  const CFixedPoint dvi = GetDVI();
  const int32_t goodsCount = templates.GetTemplateCount();
  for (int32_t index = 1; index < goodsCount; ++index)
  {
    // The table is read and cleared directly where it holds the goods; the calls give 0 and make the room
    // otherwise.
    const size_t at = static_cast<size_t>(index);
    const bool held = at < m_GoodsBought.size();
    const CFixedPoint bought = held ? m_GoodsBought[at] : GetGoodsBought(index);
    // A goods nobody wants, of which nothing was bought, asks for nothing.
    const CFixedPoint goodsDemand = per != CFixedPoint() ? demands.GetGoodsDemand(index) : CFixedPoint();
    const bool wants = goodsDemand != CFixedPoint();
    if (!wants && bought == CFixedPoint())
      continue;
    const CFixedPoint wanted =
        (wants ? DemandOf(demands, goodsDemand, per, dvi, index) : CFixedPoint()) *
        PriceFactor(*templates.GetTemplate(index), market.GetPrice(index));
    // What is bought in full already asks for nothing more: a purchase of less than nothing would still count as
    // demand at the sellers passed before.
    const CFixedPoint rest = wanted - bought;
    if (owner != nullptr && wanted >= CFixedPoint() && rest > CFixedPoint())
      market.Buy(sellers, index, rest, *owner, true);
    // The day's goods are consumed.
    if (held && at < m_GoodsBought.size())
      m_GoodsBought[at] = CFixedPoint();
    else
      SetGoodsBought(index, CFixedPoint());
  }
  m_Consumption = dvi * CFixedPoint(demands.GetAmountDigits());
}
