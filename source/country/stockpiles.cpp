// The limits of the country's supply and fuel stockpiles, and what a supply convoy should still carry.
#include "country/country.h"
#include "country/unitdrawsums.h"

#include "config/defines.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "economy/building.h"
#include "economy/goodspool.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitconsumption.h"
#include "unit/unitroster.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace
{
constexpr std::string_view COUNTRY_SOURCE = "country";

// Two decimals, truncated towards zero: the convoy lines of the supply log.
CString TwoDecimals(CFixedPoint value)
{
  const int64_t raw = value.GetRaw();
  const int64_t hundredths = raw / 10;
  char text[32];
  const int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
  std::snprintf(text, sizeof text, "%s%lld.%02lld", hundredths < 0 ? "-" : "", static_cast<long long>(magnitude / 100),
                static_cast<long long>(magnitude % 100));
  return CString(text);
}

// The summed throughput of the area's provinces; none for the null area.
int64_t SumSupplyThroughput(const COwnerArea* area)
{
  int64_t sum = 0;
  if (area != nullptr)
    for (const CProvince* province : area->GetProvinces())
      sum += province->GetSupplyThroughput().GetRaw();
  return sum;
}

// The scopes open on this thread, the innermost first.
thread_local const CUnitDrawSums* s_OpenDrawSums = nullptr;
} // namespace

CUnitDrawSums::CUnitDrawSums(const CCountry& country, const CUnitRoster& roster)
    : m_Country(&country), m_Outer(s_OpenDrawSums)
{
  // One share of the leader's factor and one pass over the sub-units give both goods' use, as each alone does.
  // The units further on are asked for in stages (the sub-unit list, its entries and order, the sub-units), each
  // from lines an earlier stage brought in; the sums are those of the roster's order.
  const int32_t count = roster.GetSize();
  for (int32_t index = 0; index < count; ++index)
  {
    if (index + 8 < count)
      roster.GetUnitAt(index + 8)->PrefetchReinforcement();
    if (index + 5 < count)
    {
      const CUnit* ahead = roster.GetUnitAt(index + 5);
      PrefetchForRead(ahead->GetOrder());
      if (!ahead->GetSubUnits().empty())
        PrefetchForRead(ahead->GetSubUnits().data());
    }
    // The unit keeps its needs: its sub-units are read only when one of them changed since the last question.
    if (index + 3 < count)
    {
      const SUnitConsumptionMemo& memo = roster.GetUnitAt(index + 3)->GetConsumptionMemo();
      PrefetchLinesForRead(&memo, &memo.sum.fuel);
    }
    const SUnitConsumption use = GetDailyConsumption(*roster.GetUnitAt(index));
    m_Supplies += use.supplies.GetRaw();
    m_Fuel += use.fuel.GetRaw();
  }
  s_OpenDrawSums = this;
}

CUnitDrawSums::~CUnitDrawSums() { s_OpenDrawSums = m_Outer; }

const int64_t* CUnitDrawSums::Find(const CCountry& country, int32_t goods)
{
  for (const CUnitDrawSums* open = s_OpenDrawSums; open != nullptr; open = open->m_Outer)
    if (open->m_Country == &country)
      return goods == GOODS_FUEL ? &open->m_Fuel : goods == GOODS_SUPPLIES ? &open->m_Supplies : nullptr;
  return nullptr;
}

CFixedPoint CCountry::GetMinStockpile(int32_t goods) const
{
  if (goods != GOODS_SUPPLIES && goods != GOODS_FUEL)
    return CFixedPoint();
  const bool log = IsLogCategoryEnabled(LOG_SUPPLY_FUEL);
  int64_t sum = 0;
  // The per-unit lines are written by the walk itself.
  if (const int64_t* summed = log ? nullptr : CUnitDrawSums::Find(*this, goods))
    sum = *summed;
  else
    m_UnitRoster.ForEach(
        [&](const CUnit* unit)
        {
          sum += (goods == GOODS_FUEL ? unit->GetFuelConsumption() : unit->GetSupplyConsumption()).GetRaw();
          if (log)
            KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_SUPPLY_FUEL)
                << "Unit consumptionfuel: " << unit->GetName() << " " << unit->GetOwner().GetTag() << " "
                << CFixedPoint::FromSaturatedRaw(sum).ToScriptText() << std::endl;
        });
  const CFixedPoint usage = GetDefine(DEFINE_ECONOMY_UNITS_GOODS_USAGE);
  const CFixedPoint modifier = m_GlobalModifier.GetValueFlexible(MODIFIER_MINIMUM_STOCKPILE);
  if (log)
    KLOG_AT(COUNTRY_SOURCE, __LINE__, LOG_SUPPLY_FUEL)
        << "Supply/fuel summary: " << goods << " " << CFixedPoint::FromSaturatedRaw(sum).ToScriptText() << " " << usage.ToScriptText()
        << " " << modifier.ToScriptText() << std::endl;
  const int64_t used = sum * usage.GetRaw() / 1000;
  return CFixedPoint::FromSaturatedRaw(used * (1000 + int64_t{modifier.GetRaw()}) / 1000);
}

CFixedPoint CCountry::GetMaxStockpile(int32_t goods) const
{
  if (goods != GOODS_SUPPLIES && goods != GOODS_FUEL)
    return CFixedPoint::FromRaw(-1000);
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  int64_t total = 0;
  for (const int32_t id : m_ControlledProvinces.GetIds())
  {
    const CProvince* province = state.GetProvince(id);
    if (province == nullptr)
      continue;
    for (const std::unique_ptr<CProvinceBuilding>& building : province->GetBuildings())
      if (building != nullptr && building->IsBuilt() && building->GetBuilding() != nullptr &&
          building->GetBuilding()->GetKey() == "infra")
        total += building->GetCurrent().GetRaw();
    if (goods == GOODS_SUPPLIES)
      total += 50;
  }
  const CFixedPoint factor = GetDefine(goods == GOODS_SUPPLIES ? DEFINE_ECONOMY_MAX_STOCK_SUPPLIES_FACTOR
                                                                   : DEFINE_ECONOMY_MAX_STOCK_FUEL_FACTOR);
  return std::max(CFixedPoint::FromSaturatedRaw(total * factor.GetRaw() / 1000), GetMinStockpile(goods));
}

void CCountry::CalcWantedSupplyConvoyCapacity(const CProvince& province, CFixedPoint& supplies,
                                              CFixedPoint& fuel) const
{
  const bool log = IsLogCategoryEnabled(LOG_SUPPLY_FUEL);
  auto line = [log](int sourceLine, const char* text, const CString& value)
  {
    if (log)
      KLOG_AT(COUNTRY_SOURCE, sourceLine, LOG_SUPPLY_FUEL) << text << value << std::endl;
  };
  auto amounts = [&line, &supplies, &fuel](int sourceLine)
  {
    line(sourceLine, "CalcWantedSupplyConvoyCapacity Supplies ", TwoDecimals(supplies));
    line(sourceLine, "CalcWantedSupplyConvoyCapacity Fuel ", TwoDecimals(fuel));
  };

  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  line(__LINE__, "**CalcWantedSupplyConvoyCapacity ", province.GetName());
  // A province without a supplier (or with one outside the table) has nothing to be shipped to it.
  const int32_t mainId = province.GetSupplierProvince();
  const CProvince* main = mainId > 0 ? state.GetProvince(mainId) : nullptr;
  if (main == nullptr)
  {
    supplies = CFixedPoint();
    fuel = CFixedPoint();
    return;
  }
  const int64_t days = GetDefine(DEFINE_MILITARY_SUPPLYPOOL_DAYS).GetRaw() / 1000;
  supplies = CFixedPoint::FromSaturatedRaw(int64_t{main->GetDailySupplyDemand().GetRaw()} * days -
                       main->GetPool().Get(GOODS_SUPPLIES).GetRaw());
  fuel = CFixedPoint::FromSaturatedRaw(int64_t{main->GetDailyFuelDemand().GetRaw()} * days - main->GetPool().Get(GOODS_FUEL).GetRaw());
  line(__LINE__, "CalcWantedSupplyConvoyCapacity MainSupplyProv ", main->GetName());
  line(__LINE__, "CalcWantedSupplyConvoyCapacity days ", CString(std::to_string(days).c_str()));
  amounts(__LINE__);
  if (main == &province)
    return;

  const COwnerArea* area = province.GetOwnerArea();
  const int64_t end = SumSupplyThroughput(area);
  line(__LINE__, "**CalcWantedSupplyConvoyCapacity endarea ", TwoDecimals(CFixedPoint::FromSaturatedRaw(end)));
  if (area == GetCapitalArea())
  {
    supplies = CFixedPoint::FromSaturatedRaw(end);
    fuel = CFixedPoint::FromSaturatedRaw(end);
  }
  else
  {
    const int64_t start = SumSupplyThroughput(main->GetOwnerArea());
    line(__LINE__, "**CalcWantedSupplyConvoyCapacity startarea ", TwoDecimals(CFixedPoint::FromSaturatedRaw(start)));
    supplies = CFixedPoint::FromSaturatedRaw(std::min(end, main->GetDailySupplyDemand().GetRaw() - start));
    fuel = CFixedPoint::FromSaturatedRaw(std::min(end, main->GetDailyFuelDemand().GetRaw() - start));
  }
  line(__LINE__, "**CalcWantedSupplyConvoyCapacity done ", province.GetName());
  amounts(__LINE__);
}
