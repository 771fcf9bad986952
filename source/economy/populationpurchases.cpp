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
} // namespace

CFixedPoint CProvinceEconomy::GetDemand(int32_t goodsIndex) const
{
  const CProvince* province = Province();
  const int32_t population = province != nullptr ? province->GetPopulation().GetTotalPopulation() : 0;
  if (population <= 0)
    return CFixedPoint();
  const CPopulationDemands& demands = *CPopulationDemands::GetInstance();
  const CFixedPoint per(population / demands.GetAmount());
  const CFixedPoint base = demands.GetGoodsDemand(goodsIndex) * per;
  return base + (base * GetDVI()) * demands.GetDVIScale(goodsIndex);
}

void CProvinceEconomy::BuyDemands(int32_t country)
{
  CCountry* buyer = CCountryDataBase::GetInstance()->GetCountry(country);
  if (buyer == nullptr)
    return;
  const CEconomyGoodsTemplateDataBase& templates = *CEconomyGoodsTemplateDataBase::GetInstance();
  CWorldMarket& market = *CWorldMarket::GetInstance();
  const std::vector<CCountry*> own{buyer};
  for (int32_t index = 1; index < templates.GetTemplateCount(); ++index)
  {
    const CEconomyGoodsTemplate& goods = *templates.GetTemplate(index);
    if (goods.GetPoolGoods() != CEconomyGoodsTemplate::NO_POOL_GOODS)
      continue;
    const CFixedPoint demand = GetDemand(index);
    if (demand == CFixedPoint())
      continue;
    const CFixedPoint obtained = market.Buy(own, nullptr, index, PriceFactor(goods, market.GetPrice(index)) * demand, *buyer, true);
    SetGoodsBought(index, GetGoodsBought(index) + obtained);
  }
}

void CProvinceEconomy::SettleDemands(CTradeCursor& sellers)
{
  const CProvince* province = Province();
  const CCountry* owner = province != nullptr && province->GetOwner().IsValid() ? province->GetOwner().GetCountry() : nullptr;
  const CEconomyGoodsTemplateDataBase& templates = *CEconomyGoodsTemplateDataBase::GetInstance();
  CWorldMarket& market = *CWorldMarket::GetInstance();
  for (int32_t index = 1; index < templates.GetTemplateCount(); ++index)
  {
    const CFixedPoint wanted = GetDemand(index) * PriceFactor(*templates.GetTemplate(index), market.GetPrice(index));
    // What is bought in full already asks for nothing more: a purchase of less than nothing would still count as
    // demand at the sellers passed before.
    const CFixedPoint rest = wanted - GetGoodsBought(index);
    if (owner != nullptr && wanted >= CFixedPoint() && rest > CFixedPoint())
      market.Buy(sellers, index, rest, *owner, true);
    // The day's goods are consumed.
    SetGoodsBought(index, CFixedPoint());
  }
  m_Consumption = GetDVI() * CFixedPoint(CPopulationDemands::GetInstance()->GetAmountDigits());
}
