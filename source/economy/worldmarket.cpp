#include "economy/worldmarket.h"

#include "country/country.h"
#include "economy/economygoods.h"

namespace
{
CWorldMarket* g_WorldMarket = nullptr;
} // namespace

CWorldMarket* CWorldMarket::GetInstance()
{
  if (g_WorldMarket == nullptr)
    g_WorldMarket = new CWorldMarket;
  return g_WorldMarket;
}

void CWorldMarket::DestroyInstance()
{
  delete g_WorldMarket;
  g_WorldMarket = nullptr;
}

namespace
{
CFixedPoint Find(const auto& values, const auto& key)
{
  const auto found = values.find(key);
  return found != values.end() ? found->second : CFixedPoint();
}
} // namespace

CFixedPoint CWorldMarket::GetPrice(int32_t templateIndex) const { return Find(m_Prices, templateIndex); }

void CWorldMarket::RecordPurchase(int32_t templateIndex, CFixedPoint amount, int32_t countryIndex)
{
  if (amount == CFixedPoint() || templateIndex < 0 ||
      templateIndex >= CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplateCount())
    return;
  const CCountry* country = CCountryDataBase::GetInstance()->GetCountry(countryIndex);
  if (country != nullptr && country->IsRebels())
    return;
  m_PurchaseTotals[templateIndex] += amount;
  m_Purchases[{countryIndex, templateIndex}] += amount;
}

CFixedPoint CWorldMarket::GetPurchaseTotal(int32_t templateIndex) const
{
  return Find(m_PurchaseTotals, templateIndex);
}

CFixedPoint CWorldMarket::GetPurchase(int32_t countryIndex, int32_t templateIndex) const
{
  return Find(m_Purchases, std::make_pair(countryIndex, templateIndex));
}
