// A convoy's daily move of goods: bounded by what the receiving side wants, by the port capacity of the
// receiving area that the owner's convoys share, and by the convoy's own ships.
#include "economy/convoy.h"

#include "config/defines.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

#include <algorithm>
#include <iomanip>
#include <ostream>

namespace
{
const char* const CONVOY_SOURCE = "convoys";

// The figures of the day's lines, rounded half away from zero.
struct SDecimals
{
  CFixedPoint value;
  int decimals;
};

std::ostream& operator<<(std::ostream& out, const SDecimals& number)
{
  const int64_t raw = number.value.GetRaw();
  const int64_t unit = number.decimals == 2 ? 10 : 1;
  const int64_t scaled = raw < 0 ? -((-raw + unit / 2) / unit) : (raw + unit / 2) / unit;
  const int64_t whole = 1000 / unit;
  const int64_t magnitude = scaled < 0 ? -scaled : scaled;
  return out << (scaled < 0 ? "-" : "") << magnitude / whole << "." << std::setw(number.decimals)
             << std::setfill('0') << magnitude % whole;
}

SDecimals Two(CFixedPoint value) { return {value, 2}; }
SDecimals Three(CFixedPoint value) { return {value, 3}; }

constexpr CFixedPoint MONEY_BOUND = CFixedPoint::FromRaw(999999000);
constexpr CFixedPoint GOODS_CEILING = CFixedPoint::FromRaw(99999000);

// Money within ±999,999; every other good from the goods minimum to the ceiling.
void ClampOffer(CGoodsPool& pool, CFixedPoint ceiling)
{
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    pool.Set(goods, goods == GOODS_MONEY ? std::clamp(pool.Get(goods), -MONEY_BOUND, MONEY_BOUND)
                                         : std::clamp(pool.Get(goods), CGoodsPool::GOODS_MINIMUM,
                                                      std::max(ceiling, CGoodsPool::GOODS_MINIMUM)));
}

void AddPool(CGoodsPool& to, const CGoodsPool& amount)
{
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    to.Set(goods, to.Get(goods) + amount.Get(goods));
}

int32_t WholeDays(const CTorDate& date) { return (date.GetHours() - CTorDate::EPOCH_HOURS) / 24; }
} // namespace

CConvoy::ERouteAnswer CConvoy::DeliverDaily()
{
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    m_Daily.Set(goods, CGoodsPool::GOODS_MINIMUM);
  if (m_Path.size() < 2 || m_Transports == 0 || !HoldsRouteEnds())
    return ERouteAnswer::UNKNOWN;
  if (IsRouteBlocked())
    return ERouteAnswer::BLOCKED;
  // From here only goods, pools and the area's used capacity change, none of which the route test reads, until
  // a raid's search changes the path.
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  CProvince* start = state->GetProvince(m_Start);
  CProvince* end = state->GetProvince(m_End);
  CCountry* owner = m_Owner.GetCountry();
  CCountry* sender = start->GetController().GetCountry();
  if (owner == nullptr || sender == nullptr)
    return ERouteAnswer::OPEN;
  const bool log = IsLogCategoryEnabled(LOG_SUPPLY_FUEL);

  // 3: the start's controller is the owner's vassal.
  const bool overlord = sender->GetOverlord().IsValid() && sender->GetOverlord().GetIndex() == m_Owner.GetIndex();
  CGoodsPool* source = &sender->GetPool();

  // 4-7: the capacity left in the receiving area for the owner's convoys.
  COwnerArea* endArea = end->GetOwnerArea();
  const CFixedPoint areaEfficiency = endArea->GetConvoyAreaEfficiency(m_Owner.GetIndex());
  CFixedPoint wantedSupplies;
  CFixedPoint wantedFuel;
  sender->CalcWantedSupplyConvoyCapacity(*end, wantedSupplies, wantedFuel);
  if (log)
    KLOG_AT(CONVOY_SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "Convoy calcwanted " << sender->GetCountryTag().GetTag() << " "
                                                      << end->GetName() << ": " << Two(wantedSupplies) << " "
                                                      << Two(wantedFuel) << std::endl;
  wantedSupplies = std::max(wantedSupplies, CFixedPoint());
  wantedFuel = std::max(wantedFuel, CFixedPoint());
  const CFixedPoint used = endArea->GetUsedConvoyEfficiency(m_Owner.GetIndex());
  if (log)
    KLOG_AT(CONVOY_SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "eff " << Two(areaEfficiency) << " " << Two(used)
                                                      << std::endl;
  const CFixedPoint capacity = std::max(std::min(areaEfficiency - used, wantedSupplies + wantedFuel), CFixedPoint());
  // This convoy's capacity replaces the entry: the next convoy sees only what this one took.
  endArea->SetUsedConvoyEfficiency(m_Owner.GetIndex(), capacity);

  // 8-10: what is offered, scaled by the ships and, from the capital's area, capped by the capacity.
  const COwnerArea* capitalArea = sender->GetCapitalArea();
  const bool near = start->GetOwnerArea() == capitalArea;
  CGoodsPool offer;
  if (!near)
  {
    offer = start->GetPool();
    source = &start->GetPool();
    if (log)
      KLOG_AT(CONVOY_SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "Convoy actual 1 " << start->GetName() << " "
                                                        << Two(offer.Get(GOODS_SUPPLIES)) << std::endl;
  }
  else
  {
    offer = sender->GetPool();
    if (overlord)
    {
      // A vassal keeps a reserve of its own.
      for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
        offer.Set(goods, offer.Get(goods) - 1000);
      ClampOffer(offer, GOODS_CEILING);
    }
    if (log)
      KLOG_AT(CONVOY_SOURCE, __LINE__, LOG_SUPPLY_FUEL)
        << "Convoy actual " << (overlord ? 2 : 3) << " " << sender->GetCountryTag().GetTag() << " "
        << Two(offer.Get(GOODS_SUPPLIES)) << std::endl;
  }
  const CFixedPoint efficiency = GetEfficiency();
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    offer.Set(goods, offer.Get(goods) * efficiency);
  if (log)
    KLOG_AT(CONVOY_SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "Convoy actual eff " << sender->GetCountryTag().GetTag() << " "
                                                      << Two(efficiency) << " " << Two(offer.Get(GOODS_SUPPLIES))
                                                      << std::endl;
  if (near)
    ClampOffer(offer, capacity);
  if (log)
    KLOG_AT(CONVOY_SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "Convoy actual cap " << sender->GetCountryTag().GetTag() << " "
                                                      << Two(capacity) << " " << Two(offer.Get(GOODS_SUPPLIES))
                                                      << std::endl;

  // 11-13: only the owner's own start, or its vassal's, gives anything up.
  if (start->GetController().GetIndex() != m_Owner.GetIndex() && !overlord)
    return ERouteAnswer::OPEN;
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    if (!CarriesGoods(goods))
      offer.Set(goods, CFixedPoint());
  if (CarriesSupplies())
    offer.Set(GOODS_SUPPLIES, std::min(offer.Get(GOODS_SUPPLIES), wantedSupplies));
  if (CarriesFuel())
    offer.Set(GOODS_FUEL, std::min(offer.Get(GOODS_FUEL), wantedFuel));
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    source->Set(goods, source->Get(goods) - offer.Get(goods));

  // 14: into the end port, or for a remote start into the receiver's stockpile.
  CCountry* receiver = end->GetController().GetCountry();
  const bool crossing = start->GetOwnerArea() != endArea;
  if (near)
  {
    if (crossing)
      AddPool(sender->GetConvoyedOut(), offer);
    AddPool(end->GetPool(), offer);
    if (crossing && receiver != nullptr)
      AddPool(receiver->GetConvoyedIn(), offer);
  }
  else if (receiver != nullptr)
  {
    AddPool(receiver->GetPool(), offer);
    AddPool(receiver->GetConvoyedIn(), offer);
  }
  AddPool(end->GetThroughputPool(), offer);
  if (log)
    KLOG_AT(CONVOY_SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "Convoy add " << end->GetName() << " "
                                                      << Three(offer.Get(GOODS_SUPPLIES)) << " "
                                                      << Three(offer.Get(GOODS_FUEL)) << std::endl;
  m_Daily = offer;

  // 16: leasing by the amount moved and the path's length.
  CFixedPoint moved;
  for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    moved += offer.Get(goods);
  const CDefines* defines = GetDefines();
  const CFixedPoint leasing = defines != nullptr ? defines->GetEconomy(DEFINE_ECONOMY_CONVOY_LEASING_COST) : CFixedPoint();
  const CFixedPoint cost = leasing * moved * static_cast<int>(m_Path.size());
  if (cost > CFixedPoint())
  {
    CGoodsPool& lease = owner->GetConvoyLeasing();
    lease.Set(GOODS_MONEY, lease.Get(GOODS_MONEY) + cost);
  }

  // 17: the day after a raid the route is searched again.
  if (WholeDays(state->GetCurrentDate()) - WholeDays(m_LastAttack) == 1)
  {
    RecalculatePath();
    return ERouteAnswer::UNKNOWN;
  }
  return ERouteAnswer::OPEN;
}
