// What the daily update buys for the stockpile, and the technology shares it takes back.
#include "country/country.h"

#include "config/defines.h"
#include "diplomacy/sharetechnologyaction.h"
#include "economy/economygoods.h"
#include "economy/goodspool.h"
#include "economy/worldmarket.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"

#include <algorithm>

// Buys one good for a country's stockpile, and separately ends technology shares that are no
// longer allowed. The sum of the controlled provinces' market offers, added up in raw 64-bit form
// and limited only at the end, is the local supply a purchase can draw on. The purchase first
// covers what the day's flows lack, then restocks towards a target, and enters the result in the
// country's pools. The share check walks a list that shrinks under it.
CFixedPoint CCountry::GetLocalSupply(int32_t templateIndex) const
{
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  int64_t sum = 0;
  for (const int32_t id : m_ControlledProvinces.GetIds())
    if (const CProvince* province = state->GetProvince(id))
      sum += province->GetProvinceEconomy().GetMarketOffer(templateIndex).GetRaw();
  return CFixedPoint::FromSaturatedRaw(sum);
}

void CCountry::BuyStockOnWorldMarket(int32_t goods)
{
  CGoodsPool& national = GetPool(POOL_NATIONAL_STOCKPILE);
  // Cleared before any return, so a day without a purchase leaves no old cost for the good. The
  // pool's money entry is not cleared here, as it gathers the costs of several goods.
  national.Set(goods, CFixedPoint());
  CFixedPoint target = GetStockTarget(goods);
  if (target == CFixedPoint())
    target = GetMinStockpile(goods);

  CGoodsPool& stockpile = GetPool();
  const CFixedPoint stock = stockpile.Get(goods);
  // A working copy: each step lowers it, so the next one can spend only what is left.
  CFixedPoint money = stockpile.Get(GOODS_MONEY);
  // What leaves the stockpile less what comes in; negative when more comes in than goes out.
  const CFixedPoint need = GetPool(POOL_TO).Get(goods) + GetPool(POOL_TRADED_AWAY).Get(goods) +
                           GetPool(POOL_NEEDS).Get(goods) - GetPool(POOL_SENT_TO_MASTER).Get(goods) -
                           GetPool(POOL_TRADED_FOR).Get(goods) - GetPool(POOL_FROM_PUPPETS).Get(goods);

  const int32_t templateIndex = CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplateIndexForGood(goods);
  const CFixedPoint price = CWorldMarket::GetInstance()->GetPrice(templateIndex);
  const CFixedPoint factor = GetDefine(DEFINE_ECONOMY_LOCAL_SUPPLY_PRICE_FACTOR);
  CFixedPoint local = GetLocalSupply(templateIndex);

  // A unit cost of 0 gives -0.001: the fixed-point division's answer for a zero divisor.
  const auto affordable = [&money](CFixedPoint unitCost) { return money / unitCost; };
  CFixedPoint bought;
  if (stock < need)
  {
    CFixedPoint deficit = need - stock;
    // The part of the deficit beyond the local supply. With stock 2, need 10 and local supply 5
    // the deficit is 8: 3 falls to the market and 5 to the provinces, if the money allows.
    const CFixedPoint fromMarket = std::max(deficit - local, CFixedPoint());
    if (deficit - fromMarket > CFixedPoint())
    {
      const CFixedPoint fromProvinces = std::min({deficit, affordable(price * factor), local});
      deficit -= fromProvinces;
      bought = fromProvinces;
      money -= fromProvinces * price * factor;
      local -= fromProvinces;
    }
    if (fromMarket > CFixedPoint())
    {
      const CFixedPoint more = std::min(affordable(price), deficit);
      bought += more;
      money -= more * price;
    }
  }
  if (stock - need < target)
  {
    // The gap between the target and what remains after the day's need. With target 15, stock 20,
    // need 10 and nothing bought yet, it is 15 - 20 - 0 + 10 = 5.
    CFixedPoint restock = std::min(affordable(price), target - stock - bought + need);
    // Restocking never takes the treasury down to nothing at once.
    if (CFixedPoint::FromRaw(700) * money <= restock * price)
      restock = CFixedPoint::FromRaw(200) * restock;
    bought += restock;
  }

  // Set also on a day without purchases, so the market never records yesterday's purchase again.
  GetPool(POOL_BOUGHT).Set(goods, std::max(bought, CFixedPoint()));
  // Also the way out for a price of 0, where each affordable amount is slightly negative and so is
  // their sum.
  if (bought <= CFixedPoint())
    return;
  const CFixedPoint own = std::min(bought, local);
  const CFixedPoint marketCost = (bought - own) * price;
  const CFixedPoint localCost = own * price * factor;
  stockpile.Set(goods, stockpile.Get(goods) + bought);
  national.Set(goods, national.Get(goods) + marketCost + localCost);
  national.Set(GOODS_MONEY, national.Get(GOODS_MONEY) + marketCost + localCost);
}

void CCountry::RevokeInvalidTechnologyGrants()
{
  size_t position = 0;
  // The position moves on only past a share that stays; after a removal the next share has moved
  // into the same place.
  while (position < m_TechnologiesSharedOut.size())
  {
    // A copy, because the list may change during the withdrawal below.
    const STechnologyShare share = m_TechnologiesSharedOut[position];
    CCountry* receiver = share.receiver.GetCountry();
    if (receiver != nullptr &&
        CanShareTechnology(CTechnologyDataBase::GetInstance()->GetTechnologyByIndex(share.category), *this, *receiver))
    {
      ++position;
      continue;
    }
    // The size shows whether the withdrawal removed anything. If it did not, the share is erased
    // directly; otherwise the loop would meet the same one for ever.
    const size_t before = m_TechnologiesSharedOut.size();
    if (receiver != nullptr)
      WithdrawSharedTechnologies(*receiver);
    // A share whose receiver left the table cannot be withdrawn through it: drop it here.
    if (m_TechnologiesSharedOut.size() == before)
      m_TechnologiesSharedOut.erase(m_TechnologiesSharedOut.begin() + static_cast<std::ptrdiff_t>(position));
  }
}
