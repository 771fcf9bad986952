// A province's workers of the day: its raw-goods workforce, its service workers and its factory's share of the
// region's free workers, and what its raw goods and services put on the market.
#include "economy/provinceeconomy.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/economybuildings.h"
#include "economy/economyfactors.h"
#include "economy/economygoods.h"
#include "economy/worldmarket.h"
#include "core/log.h"
#include "log/logcategories.h"
#include "map/region.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

#include <algorithm>

namespace
{

// The 64-bit form: thousandths and whole numbers with 15 fraction bits.
CFixedPoint64 Q(CFixedPoint value) { return CFixedPoint64::FromFixedPoint(value); }
// Shifts a count left by 15 bits so that it can be mixed with Q values: 3 workers become raw
// 98304. Raw counts must go through this before meeting a CFixedPoint64, or they would be read as
// tiny fractions.
CFixedPoint64 Whole(int64_t n) { return CFixedPoint64::FromRaw(n << 15); }

// Looked up by key on each call, and may yield null, so the callers test it. A pass that has the
// day's factors takes the template from them instead.
const CEconomyGoodsTemplate* ServicesGoods() { return CEconomyGoodsTemplateDataBase::GetInstance()->FindTemplate("services"); }

bool WorkforceLog() { return IsLogCategoryEnabled(LOG_WORKFORCE); }

// At least 0.100 of the full need stays on the raw goods; the first day's service workers are a hundredth of
// their target, never fewer than 10.
constexpr int32_t MIN_RGO_SHARE = 100;
constexpr int32_t MIN_SERVICE_WORKERS = 10;
constexpr int32_t FIRST_DAY_SERVICE_DIVISOR = 100;
} // namespace

CProvince* CProvinceEconomy::Province() const { return CCurrentGameState::GetInstance()->GetProvince(m_Province); }

CEconomyFactors* CProvinceEconomy::OwnerFactors(CEconomyFactors* factors, const CProvince* province, int32_t owner) const
{
  // The shared factors are kept per country and know nothing of the province, so the land test has
  // to happen here. A null result sends callers to the province's own getters, where a province
  // that is not land gets a neutral modifier factor of 1.
  return factors != nullptr && IsLandProvince(province) && factors->HasCountry(owner) ? factors : nullptr;
}

int32_t CProvinceEconomy::OwnerIndex() const
{
  const CProvince* province = Province();
  return province != nullptr ? province->GetOwner().GetIndex() : 0;
}

// Acts only below 0; a region at exactly 0 is left as it is. The raw-goods and service worker
// counts are not touched, so the next day's adjustment still starts from them.
void CProvinceEconomy::ClearRegionShortfall(CRegion& region)
{
  if (region.GetFreeWorkers() >= 0)
    return;
  region.SetFreeWorkers(0);
  if (m_EconomyBuilding != nullptr)
    m_EconomyBuilding->SetWorkforce(0);
  m_FreeWorkers = 0;
}

// Algebraically this is workers / (people per unit x deposit), since the output b stands both in k
// and in b / n. With a deposit of 10, base production 1, infrastructure production 0.100,
// infrastructure 5, base pop 100 and no infrastructure pop, b is 15 and k is 1500; 750 workers
// give 0.5 x 1.5 = 0.750.
CFixedPoint CProvinceEconomy::GetResourceEfficiency() const
{
  if (m_Resources.size() != 1 || m_Resources.front()->GetTemplate() == nullptr)
    return CFixedPoint();
  const CEconomyGoodsTemplate& goods = *m_Resources.front()->GetTemplate();
  const CFixedPoint n = m_Resources.front()->GetAmount();
  const CFixedPoint infrastructure = Infrastructure();
  const CFixedPoint a = goods.GetBaseProduction() * n;
  const CFixedPoint b = a + (goods.GetInfraProduction() * infrastructure) * n;
  const CFixedPoint64 k = (Q(goods.GetInfraPop()) * Q(infrastructure) + Q(goods.GetBasePop())) * Q(b);
  // A deposit of 0 makes b and so k 0; leaving here keeps both the division by k and the later b /
  // n from dividing by zero.
  if (k == CFixedPoint64())
    return CFixedPoint();
  // -1 (never distributed) counts as none: a deposit does not yield below nothing.
  return ((Whole(std::max(m_OldRGOWorkers, 0)) / k) * Q(b / n)).ToFixedPoint();
}

// Works out the full need, moves yesterday's workforce one step towards or away from it, takes the
// result out of the region and then produces with it. It must run before DistributeWorkforce,
// which shares out only what is left in the region.
void CProvinceEconomy::DistributeRGO(CEconomyFactors* factors)
{
  CProvince* province = Province();
  CRegion* region = province != nullptr ? province->GetRegion() : nullptr;
  if (region == nullptr)
    return;
  // This is the whole region's pool, not a share of it. Provinces of one region draw on it in
  // turn, so those handled earlier leave less for the later ones.
  m_FreeWorkers = region->GetFreeWorkers();
  const bool log = WorkforceLog();
  if (log)
  {
    KLOG(LOG_WORKFORCE) << "**DistributeRGO" << std::endl;
    KLOG(LOG_WORKFORCE) << "Region: " << region->GetName() << ": " << m_FreeWorkers
                                                       << std::endl;
    KLOG(LOG_WORKFORCE) << "PROVINCE " << m_Province << " " << province->GetName()
                                                       << std::endl;
  }

  // Stays 0 without a deposit, so the subtraction below takes nobody. The old count then becomes 0
  // rather than -1: a deposit gained later grows from the minimum instead of getting its full need
  // at once.
  CFixedPoint64 workforce;
  if (m_Resources.empty() || m_Resources.front()->GetTemplate() == nullptr)
    m_OldRGOWorkers = 0;
  else
  {
    const CEconomyGoodsTemplate& goods = *m_Resources.front()->GetTemplate();
    const CFixedPoint n = m_Resources.front()->GetAmount();
    const CFixedPoint infrastructure = Infrastructure();
    const CFixedPoint base = goods.GetBaseProduction();
    const CFixedPoint produced = n * base + ((goods.GetInfraProduction() * infrastructure) * n) * base;
    const CFixedPoint perUnit = goods.GetBasePop() + goods.GetInfraPop() * infrastructure;

    // Grow while the owner's goods sell or while it has none on offer left.
    const CWorldMarket& market = *CWorldMarket::GetInstance();
    const int32_t owner = OwnerIndex();
    const int32_t index = goods.GetIndex();
    bool grow = true;
    const CFixedPoint available = market.GetAvailableCountry(owner, index);
    if (available != CFixedPoint())
    {
      // What has left the owner's offer: stock plus past supply, less what is still available,
      // never below 0.
      const CFixedPoint sold = std::max(
          market.GetStockCountry(owner, index) + market.GetHistoricalSupplyCountry(owner, index) - available, CFixedPoint());
      // Nothing offered yet divides by 0: -0.001 a unit, so the owner shrinks.
      grow = produced < (produced / market.GetSupplyCountry(owner, index)) * sold;
    }

    // Workers for full output. A deposit of 10, base production 2, infrastructure production 0.100
    // and infrastructure 5 produce 20 + 10 = 30; at 50 people a unit that is 1500 workers.
    const CFixedPoint64 full = Q(produced) * Q(perUnit);
    if (m_OldRGOWorkers < 0)
      workforce = full;
    else
    {
      const CFixedPoint64 tweak = Q(GetDefine(DEFINE_ECONOMY_PRICE_TWEAKER_WORKFORCE));
      const CFixedPoint64 change = tweak * full;
      const CFixedPoint64 old = Whole(m_OldRGOWorkers);
      const CFixedPoint64 minimum = Q(CFixedPoint::FromRaw(MIN_RGO_SHARE)) * full;
      // With a full need of 1000 and a tweak of 0.125, 600 old workers become 725 or 475, while
      // 150 shrinking would fall to 25 and are lifted to about 100. The inner min keeps the lower
      // bound from passing the upper one, which std::clamp requires.
      workforce = std::clamp(grow ? old + change : old - change, std::min(minimum, full), full);
      if (log)
      {
        KLOG(LOG_WORKFORCE)
            << "Old workforce " << tweak.ToScriptText() << " %: " << m_OldRGOWorkers << std::endl;
        KLOG(LOG_WORKFORCE) << "Change: " << change.ToScriptText() << std::endl;
        KLOG(LOG_WORKFORCE)
            << "RGO: " << full.ToScriptText() << " truncated: " << full.GetTruncated() << std::endl;
        KLOG(LOG_WORKFORCE)
            << "BasePop: " << perUnit.ToScriptText() << " vBase: " << goods.GetBasePop().ToScriptText()
            << " vInfra: " << goods.GetInfraPop().ToScriptText() << std::endl;
        KLOG(LOG_WORKFORCE)
            << "Min_RGO: " << minimum.ToScriptText() << " change: " << change.ToScriptText()
            << " truncated: " << workforce.GetTruncated() << std::endl;
        KLOG(LOG_WORKFORCE) << "BasePop: " << goods.GetBasePop().ToScriptText() << std::endl;
        KLOG(LOG_WORKFORCE)
            << "InfraPopNeed: " << goods.GetInfraPop().ToScriptText() << " Infra: " << infrastructure.ToScriptText()
            << std::endl;
        KLOG(LOG_WORKFORCE)
            << "Realproduced: " << goods.GetKey() << " " << produced.ToScriptText() << std::endl;
        KLOG(LOG_WORKFORCE) << "Resource: " << n.ToScriptText() << std::endl;
        KLOG(LOG_WORKFORCE) << "Infra: " << infrastructure.ToScriptText() << std::endl;
      }
    }
    // Applied after the clamp, so a region short of people overrides even the minimum share.
    workforce = std::min(workforce, Whole(m_FreeWorkers));
    // Stores what was really obtained, so tomorrow's step starts from there. The floor of 0 keeps
    // the count clear of -1, which would mean a first day again.
    m_OldRGOWorkers = std::max(workforce.GetTruncated(), 0);
  }

  const int32_t taken = workforce.GetTruncated();
  if (log)
  {
    KLOG(LOG_WORKFORCE) << "Prev region free " << region->GetFreeWorkers() << std::endl;
    KLOG(LOG_WORKFORCE) << "Prev prov free " << m_FreeWorkers << std::endl;
    KLOG(LOG_WORKFORCE) << "RGO to sub " << taken << std::endl;
  }
  // The province's copy and the region's pool are lowered by the same whole number, so they stay
  // in step.
  m_FreeWorkers -= taken;
  region->SetFreeWorkers(region->GetFreeWorkers() - taken);
  if (log)
  {
    KLOG(LOG_WORKFORCE) << "Prov Free: " << m_FreeWorkers << std::endl;
    KLOG(LOG_WORKFORCE) << "\tRegion Free: " << region->GetFreeWorkers() << std::endl;
  }
  ClearRegionShortfall(*region);
  // Has to follow the update of m_OldRGOWorkers, from which the efficiency is computed. The
  // services use m_ServiceWorkers as it stands, since this pass does not change it.
  CalcProduction(factors);
}

// Reads m_FreeWorkers, so the caller must refresh it from the region first. The result is stored
// and returned, but taking the workers out of the region is left to the caller.
int32_t CProvinceEconomy::UpdateServiceWorkers(CFixedPoint share, const CEconomyFactors* factors)
{
  const CFixedPoint64 target = Whole(m_FreeWorkers) * Q(share);
  int32_t result = 0;
  if (m_PreviousServiceWorkers != 0)
  {
    CFixedPoint64 e;
    if (const CEconomyGoodsTemplate* services = factors != nullptr ? factors->GetServicesGoods() : ServicesGoods())
    {
      const CWorldMarket& market = *CWorldMarket::GetInstance();
      const int32_t owner = OwnerIndex();
      const CFixedPoint demand = market.GetCountryDemand(owner, services->GetIndex());
      const CFixedPoint supply = market.GetCountrySupply(owner, services->GetIndex());
      // Below the smallest step of 0.001 there is nothing to divide by; e stays 0 and the count
      // holds, subject to the limits.
      if (supply >= CFixedPoint::FromRaw(1))
        e = (Q(demand) / Q(supply) - Whole(1)) * Q(GetDefine(DEFINE_ECONOMY_PRICE_TWEAKER_WORKFORCE));
    }
    // With 200 workers, demand 150, supply 100 and a tweak of 0.125, e is 0.0625 and the count
    // becomes 212, unless the target is lower.
    result = std::min(target.GetTruncated(), (Whole(m_ServiceWorkers) * (Whole(1) + e)).GetTruncated());
  }
  else
  {
    result = (target / Whole(FIRST_DAY_SERVICE_DIVISOR)).GetTruncated();
    m_PreviousServiceWorkers = result;
  }
  // The free workers have the last word: a share of 0 still employs 10, but with only 6 people
  // free it employs 6.
  m_ServiceWorkers = std::min(std::max(result, MIN_SERVICE_WORKERS), m_FreeWorkers);
  return m_ServiceWorkers;
}

void CProvinceEconomy::DistributeWorkforce(CEconomyFactors* factors)
{
  CProvince* province = Province();
  CRegion* region = province != nullptr ? province->GetRegion() : nullptr;
  if (region == nullptr)
    return;
  m_FreeWorkers = region->GetFreeWorkers();
  const int32_t owner = province->GetOwner().GetIndex();
  CEconomyFactors* own = OwnerFactors(factors, province, owner);
  // Either source gives 1 + the modifier, hence the subtraction of 1 below: 1.200 means a share of
  // 0.200. Without a modifier the share is 0 and only the minimum staff remains.
  const CFixedPoint factor =
      own != nullptr ? own->GetServiceShareFactor(owner) : GetModifierFactor(CEconomyFactors::GetServiceShareKey());
  const int32_t services = UpdateServiceWorkers(factor - CFixedPoint(1), factors);
  // A count of 0, as when the region has nobody free, makes the next call start over with a
  // hundredth of the target.
  m_PreviousServiceWorkers = services;
  m_ServiceWorkers = services;
  region->SetFreeWorkers(region->GetFreeWorkers() - services);
  const bool log = WorkforceLog();
  if (log)
    KLOG(LOG_WORKFORCE)
        << "DistributeWorkforce " << province->GetName() << " " << region->GetName() << " " << services << std::endl;
  if (region->GetFreeWorkers() < 0)
  {
    ClearRegionShortfall(*region);
    return;
  }
  if (m_EconomyBuilding == nullptr)
    return;
  // Only whole units of capacity count: 5000 workers at a capacity of 3.7 make 15000 places. The
  // product is 64-bit because it may exceed 32 bits; the min with the region's free workers brings
  // it back into range.
  const int64_t places = int64_t{m_EconomyBuilding->GetTemplate()->GetWorkforce()} *
                         m_EconomyBuilding->GetCapacity().GetTruncated();
  const int32_t wanted = static_cast<int32_t>(std::min<int64_t>(region->GetFreeWorkers(), places));
  // The building may report a different number than was asked for, so its answer, not the wish, is
  // what leaves the region.
  const int32_t taken = m_EconomyBuilding->AssignWorkforce(wanted);
  if (log)
    KLOG(LOG_WORKFORCE)
        << "Building " << m_EconomyBuilding->GetName() << ": " << taken << " ToSet: " << wanted << std::endl;
  m_FreeWorkers -= taken;
  region->SetFreeWorkers(region->GetFreeWorkers() - taken);
}

void CProvinceEconomy::CalcProduction(CEconomyFactors* factors)
{
  // This also skips the services, so service workers in a province without a deposit add nothing
  // to the market here.
  if (m_Resources.empty())
    return;
  CWorldMarket& market = *CWorldMarket::GetInstance();
  const CProvince* province = Province();
  const int32_t owner = province != nullptr ? province->GetOwner().GetIndex() : 0;
  CEconomyFactors* own = OwnerFactors(factors, province, owner);
  // Both lambdas choose between the shared daily factors and the province's own lookup, so the
  // formulas below are written once for either case.
  auto productionFactor = [&](int32_t index)
  { return own != nullptr ? own->GetGoodsProductionFactor(owner, index) : GetGoodsProductionFactor(index); };
  auto countryFactor = [&](int32_t index)
  { return own != nullptr ? own->GetGoodsCountryFactor(owner, index) : GetGoodsCountryFactor(index); };
  m_ServicesProduced = CFixedPoint();
  const CEconomyGoodsTemplate* services = factors != nullptr ? factors->GetServicesGoods() : ServicesGoods();
  // A services goods without a base pop makes nothing rather than dividing by it.
  if (services != nullptr && services->GetBasePop() > CFixedPoint())
  {
    const int32_t index = services->GetIndex();
    m_ServicesProduced = (Whole(m_ServiceWorkers) / Q(services->GetBasePop())).ToFixedPoint();
    m_ServicesProduced = m_ServicesProduced * productionFactor(index);
    m_ServicesProduced = m_ServicesProduced * countryFactor(index);
    const CFixedPoint dvi =
        own != nullptr ? own->GetDVIServicesFactor(owner) : GetModifierFactor(CEconomyFactors::GetDVIServicesKey());
    // The modifier's value scales the development index, so without that modifier no services come
    // out. For 500 workers, base pop 100, factors 2.000 and 1.000, an index of 4 and a modifier
    // factor of 1.250: 5 x 2 x 1 x (4 x 0.250) = 10.
    m_ServicesProduced = m_ServicesProduced * (GetDVI() * (dvi - CFixedPoint(1)));
    market.AddSupply(index, m_ServicesProduced, owner);
  }
  // Computed once before the loop. With several entries each one makes 0, yet is still recorded
  // and offered as 0.
  const CFixedPoint efficiency = m_Resources.size() == 1 ? GetResourceEfficiency() : CFixedPoint();
  for (const std::unique_ptr<CEconomyGood>& resource : m_Resources)
  {
    const CEconomyGoodsTemplate* goods = resource->GetTemplate();
    if (goods == nullptr)
      continue;
    const int32_t index = goods->GetIndex();
    CFixedPoint made = m_Resources.size() == 1 ? resource->GetAmount() * efficiency : CFixedPoint();
    // A deposit of 10 at efficiency 0.750 makes 7.5; factors of 2.000 and 1.100 raise it to 16.5.
    // The same amount goes into the province's table and the owner's supply.
    made = (productionFactor(index) * made) * countryFactor(index);
    m_ProductionPerGoods.Set(index, made);
    market.AddSupply(index, made, owner);
  }
}
