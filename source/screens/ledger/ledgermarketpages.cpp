// The economy tab's market tables: what every country's provinces make of each produced goods kind and what it
// asks of the world market, and the player's and the world's market figures of every goods kind traded there.
#include "screens/ledger/statisticsledger.h"

#include "core/numberformat.h"
#include "country/country.h"
#include "economy/economygoods.h"
#include "economy/provinceeconomy.h"
#include "economy/worldmarket.h"
#include "gui/ledgercell.h"
#include "gui/ledgertable.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "types/countrytag.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace
{
const char* const GREEN = "\xA7" "G";
const char* const RED = "\xA7" "R";
const char* const END = "\xA7" "!";

CString Number(int64_t value) { return CString(std::to_string(value)); }

// A country's and the world's market figures of one goods kind, in thousandths, as the world market page shows
// them: the country's offer and purchases of the day ("supplyCountry", "demandCountry"); what it has on offer and
// nobody has bought yet is its stock; the world's stock is every offer it
// may buy from (military supplies only from those it may trade arms with). A world figure outside the market's
// goods is -1.
struct SMarketFigureRow
{
  std::array<int32_t, 8> values{};

  SMarketFigureRow(const CWorldMarket& market, int32_t country, int32_t goods)
  {
    const auto world = [&market, goods](CFixedPoint value) { return goods < market.GetGoodsCount() ? value.GetRaw() : -1000; };
    values = {market.GetAvailableCountry(country, goods).GetRaw(),
              market.GetSupplyCountry(country, goods).GetRaw(),
              market.GetDemandCountry(country, goods).GetRaw(),
              market.GetPrice(goods).GetRaw(),
              market.GetPrice(goods).GetRaw(),
              world(market.GetSupply(goods)),
              world(market.GetDemand(goods)),
              market.GetAvailableOffers(country, goods).GetRaw()};
  }
};
} // namespace

void CStatisticsLedger::BuildGoodsPage()
{
  const std::vector<const CEconomyGoodsTemplate*> produced = GetProducedGoods();
  std::vector<CLedgerCell> columns = MakeCaptionColumns({"LEDGER_COUNTRY"});
  for (const CEconomyGoodsTemplate* goods : produced)
  {
    columns.emplace_back(CString(), CString("resources_icon:") + Number(goods->GetIndex() + 1));
    columns.emplace_back(CString());
  }
  std::unique_ptr<CLedgerTable> table = StartCellTable("LEDGER_RESOURCES_GOODS", columns, "");
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CWorldMarket* market = CWorldMarket::GetInstance();
  if (state != nullptr && market != nullptr)
    for (size_t index = 1; index < state->GetCountries().size(); ++index)
    {
      const CCountry* country = state->GetCountries()[index];
      if (country == nullptr || country->GetNumberOfOwnedProvinces() <= 0)
        continue;
      const int32_t c = static_cast<int32_t>(index);
      const CString name = country->GetCountryTag().GetName();
      columns[0].SetTaggedText(name, c);
      for (size_t kind = 0; kind < produced.size(); ++kind)
      {
        const int32_t goods = produced[kind]->GetIndex();
        // Made where the country holds the land, occupied provinces included.
        int64_t output = 0;
        for (const int32_t id : country->GetControlledProvinces())
          if (const CProvince* province = state->GetProvince(id))
            output += province->GetProvinceEconomy().GetGoodsProduction(goods).GetRaw();
        const int32_t whole = static_cast<int32_t>(std::clamp<int64_t>(output / 1000, INT32_MIN, INT32_MAX));
        const CFixedPoint demand = market->GetDemandCountry(c, goods);
        columns[1 + 2 * kind].SetSecondText(CString(output > 0 ? GREEN : "") + FormatLargeNumber(whole, 2) + END,
                                            ledgercell::FORMAT_CENTRE);
        columns[2 + 2 * kind].SetSecondText(CString(demand > CFixedPoint() ? RED : "") + FormatFixedPoint(demand, 0) + END,
                                            ledgercell::FORMAT_CENTRE);
      }
      AddCellRow(*table, columns, name + "0");
    }
  // 35 pixels a column; a gap of 4 after each but every third.
  LedgerRects headers{{0, 0, 110, 30}};
  LedgerRects cells{{0, 35, 110, 65}};
  int32_t left = 110;
  for (int32_t column = 1; column < static_cast<int32_t>(columns.size()); ++column)
  {
    headers.push_back({left, 0, left + 35, 30});
    cells.push_back({left, 35, left + 35, 65});
    left += 35 + (column % 3 != 0 ? 4 : 0);
  }
  ShowTable(std::move(table), GetLocalised("LEDGER_COUNTRY"), headers, true, &cells);
}

void CStatisticsLedger::BuildWorldMarketPage()
{
  // The market's own words, not localised.
  std::vector<CLedgerCell> columns;
  for (const char* caption : {"Good", "Stock", "Production", "Need", "Buy Price", "Sell Price", "World Supply",
                              "World Demand", "World Stock"})
    columns.emplace_back(CString(caption));
  std::unique_ptr<CLedgerTable> table = StartCellTable("LEDGER_WORLDMARKET", columns, "");
  const CCountry* player = GetPlayerCountry(m_Controller);
  const CWorldMarket* market = CWorldMarket::GetInstance();
  const CEconomyGoodsTemplateDataBase* kinds = CEconomyGoodsTemplateDataBase::GetInstance();
  if (player != nullptr && market != nullptr && kinds != nullptr)
    for (int32_t goods = 1; goods < kinds->GetTemplateCount(); ++goods)
    {
      const CEconomyGoodsTemplate* kind = kinds->GetTemplate(goods);
      if (kind == nullptr || kind->GetPoolGoods() != CEconomyGoodsTemplate::NO_POOL_GOODS)
        continue;
      columns[0].SetSecondText(kind->GetLocalisedName(), ledgercell::FORMAT_CENTRE);
      const SMarketFigureRow figures(*market, player->GetCountryTag().GetIndex(), goods);
      for (size_t column = 0; column < figures.values.size(); ++column)
        columns[column + 1].SetSecondText(FormatFixedPoint(CFixedPoint::FromRaw(figures.values[column]), 2),
                                          ledgercell::FORMAT_CENTRE);
      AddCellRow(*table, columns, Number(goods));
    }
  LedgerRects headers{{0, 0, 120, 30}};
  for (int32_t column = 1; column < static_cast<int32_t>(columns.size()); ++column)
    headers.push_back({20 + 100 * column, 0, 120 + 100 * column, 30});
  ShowTable(std::move(table), CString("Good"), headers, true, nullptr);
}
