// The economy tab's province tables: the player's special buildings and their state, the building levels of
// the provinces it controls, the goods that its regions and every country's provinces yield, with totals, and
// the supplies and fuel its provinces hold, draw and pass on.
#include "screens/ledger/statisticsledger.h"

#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "economy/provinceeconomy.h"
#include "gui/ledgercell.h"
#include "gui/ledgertable.h"
#include "map/region.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace
{
// The goods the resources pages show, one column each.
constexpr int32_t GOODS_COLUMNS = 13;
// Building types with a page or a column of their own elsewhere.
constexpr const char* UNLISTED_BUILDINGS[] = {"industry", "coastal_fort", "land_fort", "nuclear_reactor", "rocket_test"};

CString Number(int64_t value) { return CString(std::to_string(value)); }

// Turns pairs of left and right edges into cells of one height. Unlike Columns it allows uneven
// widths and gaps: {150, 375} followed by {385, 450} leaves 10 pixels between the two.
LedgerRects Spans(std::initializer_list<std::pair<int32_t, int32_t>> edges, int32_t top, int32_t bottom)
{
  LedgerRects rects;
  for (const auto& [left, right] : edges)
    rects.push_back({left, top, right, bottom});
  return rects;
}

// The first column W wide, then count columns of the width side by side.
std::pair<LedgerRects, LedgerRects> Columns(int32_t first, int32_t count, int32_t width)
{
  // Both lists get count + 1 entries with the same x edges, since a body cell has to sit under its
  // title. With first 160, count 13 and width 60, the column after the first spans 160 to 220 and
  // the last one 880 to 940.
  LedgerRects headers{{0, 0, first, 30}};
  LedgerRects cells{{0, 35, first, 65}};
  for (int32_t column = 0; column < count; ++column)
  {
    headers.push_back({first + width * column, 0, first + width * (column + 1), 30});
    cells.push_back({first + width * column, 35, first + width * (column + 1), 65});
  }
  return {headers, cells};
}
} // namespace

// Looks at the special or the economy building of each province the country controls, whoever owns
// it. A building is kept with a level above zero or while in progress, so one still at zero under
// construction is returned too. Without a game state the list is empty. With special set, the
// pointers come from GetSpecialBuilding, and BuildSpecialBuildingsPage relies on that when it
// casts them back down.
std::vector<std::pair<const CProvince*, const CEconomyBuilding*>> CStatisticsLedger::GetWorkingBuildings(const CCountry& country,
                                                                                                    bool special)
{
  std::vector<std::pair<const CProvince*, const CEconomyBuilding*>> buildings;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  for (const int32_t id : country.GetControlledProvinces())
  {
    const CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr;
    if (province == nullptr)
      continue;
    const CProvinceEconomy& economy = province->GetProvinceEconomy();
    const CEconomyBuilding* building =
        special ? static_cast<const CEconomyBuilding*>(economy.GetSpecialBuilding()) : economy.GetEconomyBuilding();
    if (building != nullptr && (building->GetCurrent() > CFixedPoint() || building->IsInProgress()))
      buildings.emplace_back(province, building);
  }
  return buildings;
}

// Searches the country's constructions for a building of this kind in this province, comparing
// provinces by id and kinds by template pointer. The text is written only on a match, so after a
// false result it still holds what the caller put in. If several constructions match, the last one
// in the list gives the text.
bool CStatisticsLedger::FindCompletionText(const CCountry& country, const CProvince& province,
                                           const CEconomyBuildingTemplate* kind, CString& text)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  bool queued = false;
  for (const CConstruction* item : country.GetConstructions())
    if (state != nullptr && item != nullptr && item->IsEconomyBuilding() && item->GetProvince() != nullptr &&
        item->GetProvince()->GetProvinceID() == province.GetProvinceID() && item->GetEconomyBuildingTemplate() == kind)
    {
      text = item->GetEstimatedCompletionText(state->GetCurrentDate());
      queued = true;
    }
  return queued;
}

// Goes by owned provinces, while the other province walks here go by controlled ones. A region is
// returned as soon as the country owns one province in it.
std::vector<const CRegion*> CStatisticsLedger::GetOwnedRegions(const CCountry& country)
{
  // Each region once, in the order of the country's first province in it.
  std::vector<const CRegion*> regions;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return regions;
  for (const int32_t id : country.GetOwnedProvinces())
    if (const CProvince* province = state->GetProvince(id))
      for (const CRegion* region : province->GetRegions())
        if (region != nullptr && std::find(regions.begin(), regions.end(), region) == regions.end())
          regions.push_back(region);
  return regions;
}

// One set of cells serves as the captions and is then refilled for each row, so each pass has to
// set all four columns or a cell would keep the value of the row before. Without a player or a
// game state the table is still shown, with no rows.
void CStatisticsLedger::BuildSpecialBuildingsPage()
{
  std::vector<CLedgerCell> columns =
      MakeCaptionColumns({"LEDGER_NAME", "LEDGER_REGION", "LEDGER_PROVINCE", "LEDGER_STATUS"});
  std::unique_ptr<CLedgerTable> table = StartCellTable("LEDGER_SPEC_BUILDINGS", columns, "Overview_Statistics");
  const CCountry* player = GetPlayerCountry(m_Controller);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  int32_t row = 0;
  if (player != nullptr && state != nullptr)
    for (const auto& [province, working] : GetWorkingBuildings(*player, true))
    {
      const auto* building = static_cast<const CSpecialBuilding*>(working);
      const CString name = building->GetTemplate() != nullptr ? building->GetTemplate()->GetName() : CString();
      columns[0].SetSecondText(name, ledgercell::FORMAT_CENTRE);
      // A province without a region has an empty region cell.
      columns[1].SetSecondText(GetFirstRegionName(*province), ledgercell::FORMAT_CENTRE);
      columns[2].SetSecondText(province->GetName(), ledgercell::FORMAT_CENTRE);
      CString status;
      // A queued construction takes precedence over the silo state. The switch runs only when none
      // was found, and status is still empty then.
      if (!FindCompletionText(*player, *province, building->GetTemplate(), status))
        switch (building->GetSiloState())
        {
        case 0:
          // A launch date equal to the current date reads as idle; a different date is shown as
          // the launch time.
          status = building->GetLaunchDate() == state->GetCurrentDate()
                       ? GetLocalised("NUCLEAR_SILO_IDLE")
                       : GetLocalised("ICBM_LAUNCH_TIME") + "\xA7" "Y" + building->GetLaunchDate().ToDisplayText(false, true) +
                             "\xA7" "!";
          break;
        case 1:
          status = GetLocalised("NUCLEAR_SILO_WAITING");
          break;
        case 2:
          status = GetLocalised("NUCLEAR_SILO_RELOAD");
          break;
        default:
          // An unknown state shows nothing rather than the row before's.
          break;
        }
      columns[3].SetSecondText(status, ledgercell::FORMAT_CENTRE);
      // The running row number is added to the key because several provinces can hold a building
      // of the same name.
      AddCellRow(*table, columns, name + Number(row++));
    }
  ShowTable(std::move(table), GetLocalised("LEDGER_NAME"), Spans({{0, 150}, {150, 375}, {385, 450}, {500, 700}}, 0, 30),
            true, nullptr);
}

// The order of listed ties the page together: building i has its icon, its value and its
// rectangles in column i + 1, after the province name in column 0. A change to that order or to
// the filter has to reach all three loops, which is why they all run over listed.
void CStatisticsLedger::BuildBuildingsPage()
{
  std::vector<const CBuilding*> listed;
  if (const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance())
    for (int32_t index = 0; index < buildings->GetBuildingCount(); ++index)
    {
      const CBuilding* building = buildings->GetBuildingFromIndex(index);
      if (building == nullptr || !building->IsValid() ||
          std::any_of(std::begin(UNLISTED_BUILDINGS), std::end(UNLISTED_BUILDINGS),
                      [building](const char* key) { return building->GetKey() == key; }))
        continue;
      listed.push_back(building);
    }
  std::vector<CLedgerCell> columns{CLedgerCell(GetLocalised("LEDGER_PROVINCE"))};
  for (const CBuilding* building : listed)
    columns.emplace_back(CString(), building->GetKey() + "_icon");
  std::unique_ptr<CLedgerTable> table = StartCellTable("LEDGER_BUILDING_TITLE", columns, "Overview_Economics");
  const CCountry* player = GetPlayerCountry(m_Controller);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (player != nullptr && state != nullptr)
    for (const int32_t id : player->GetControlledProvinces())
    {
      const CProvince* province = state->GetProvince(id);
      if (province == nullptr)
        continue;
      columns[0].SetSecondText(province->GetName(), ledgercell::FORMAT_CENTRE);
      for (size_t column = 0; column < listed.size(); ++column)
      {
        const CProvinceBuilding* level = province->GetBuilding(listed[column]);
        // SetFixedValue is given the raw fixed-point number, in thousandths, so level 2.5 goes in
        // as 2500. A province without the building gets 0, which also overwrites the level left by
        // the row before.
        columns[column + 1].SetFixedValue(level != nullptr ? level->GetCurrent().GetRaw() : 0);
      }
      AddCellRow(*table, columns, Number(province->GetProvinceID()));
    }
  LedgerRects headers{{0, 0, 150, 30}};
  LedgerRects cells{{0, 35, 150, 65}};
  for (int32_t column = 0; column < static_cast<int32_t>(listed.size()); ++column)
  {
    // Each building column is 50 pixels wide after the 150 of the province name, so the third
    // building spans 250 to 300.
    headers.push_back({150 + 50 * column, 0, 200 + 50 * column, 30});
    cells.push_back({150 + 50 * column, 35, 200 + 50 * column, 65});
  }
  ShowTable(std::move(table), GetLocalised("LEDGER_PROVINCE"), headers, true, &cells);
}

// Fills one row per owned region of the player or per country, then a row of totals. The goods
// number doubles as the column index, which works because column 0 holds the name and the goods
// shown start at 1. Without a game state only the totals row appears, all zeros.
void CStatisticsLedger::BuildResourcesPage(bool byRegion)
{
  const CString firstCaption = GetLocalised(byRegion ? "LEDGER_REGION" : "LEDGER_COUNTRY");
  std::vector<CLedgerCell> columns{CLedgerCell(firstCaption)};
  for (int32_t goods = 1; goods <= GOODS_COLUMNS; ++goods)
    columns.emplace_back(CString(), CString("resources_icon:") + Number(goods + 1));
  std::unique_ptr<CLedgerTable> table = StartCellTable("LEDGER_RESOURCES_TITLE", columns, "");
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // One slot more than there are goods, so that totals can be indexed by the goods number too;
  // slot 0 stays unused.
  std::vector<int64_t> totals(GOODS_COLUMNS + 1, 0);
  // The caller must set column 0 first: the lambda fills only the goods columns, adds them to the
  // totals and appends the row. It sums the whole province list it is given without asking who
  // owns or controls the provinces.
  const auto addRow = [&](const CList<int32_t>& provinces, const CString& key)
  {
    for (int32_t goods = 1; goods <= GOODS_COLUMNS; ++goods)
    {
      int64_t sum = 0;
      for (const int32_t id : provinces)
        if (const CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr)
          sum += province->GetProvinceEconomy().GetGoodsProduction(goods).GetRaw();
      // The sum is kept in 64 bits and limited to the 32 bits a cell takes, so a huge sum stops at
      // the limit and does not wrap. The limited value goes into the totals, which therefore add
      // up what the rows show.
      const int32_t whole = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
      columns[static_cast<size_t>(goods)].SetFixedValue(whole);
      totals[static_cast<size_t>(goods)] += whole;
    }
    AddCellRow(*table, columns, key);
  };
  if (state != nullptr)
  {
    if (byRegion)
    {
      if (const CCountry* player = GetPlayerCountry(m_Controller))
        for (const CRegion* region : GetOwnedRegions(*player))
        {
          columns[0].SetSecondText(region->GetName(), ledgercell::FORMAT_LEFT);
          addRow(region->GetProvinces(), region->GetName());
        }
    }
    else
      for (size_t index = 0; index < state->GetCountries().size(); ++index)
        if (const CCountry* country = state->GetCountries()[index])
        {
          // The position in the country list goes into the cell as the country's index, so empty
          // entries are skipped without renumbering those after them. A country that controls no
          // provinces still gets a row of zeros.
          const CString name = country->GetCountryTag().GetName();
          columns[0].SetTaggedText(name, static_cast<int32_t>(index));
          addRow(country->GetControlledProvinces(), name);
        }
  }
  // The totals row is keyed by the first column's caption and sorts with the others.
  columns[0].SetSecondText("~TOTAL", ledgercell::FORMAT_LEFT);
  // The totals can exceed 32 bits even though each row fits, so they are limited once more here.
  for (int32_t goods = 1; goods <= GOODS_COLUMNS; ++goods)
    columns[static_cast<size_t>(goods)].SetFixedValue(
        static_cast<int32_t>(std::clamp<int64_t>(totals[static_cast<size_t>(goods)], INT32_MIN, INT32_MAX)));
  AddCellRow(*table, columns, firstCaption);
  const auto [headers, cells] = Columns(byRegion ? 160 : 155, GOODS_COLUMNS, 60);
  ShowTable(std::move(table), firstCaption, headers, true, &cells);
}

// Each of the three pools takes two columns, supplies and then fuel. The captions of the last two
// pairs stand over the supplies column, and the fuel column beside it has an empty one.
void CStatisticsLedger::BuildLogisticsPage()
{
  std::vector<CLedgerCell> columns =
      MakeCaptionColumns({"LEDGER_PROVINCE", "LEDGER_SUPPLY", "LEDGER_FUEL", "LEDGER_DRAWN", "", "LEDGER_THROUGHPUT",
                          ""});
  std::unique_ptr<CLedgerTable> table = StartCellTable("LEDGER_LOGISTICS", columns, "Overview_Military");
  const CCountry* player = GetPlayerCountry(m_Controller);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (player != nullptr && state != nullptr)
    for (const int32_t id : player->GetControlledProvinces())
    {
      CProvince* province = state->GetProvince(id);
      if (province == nullptr)
        continue;
      // Held, drawn by the units here, and brought in by convoys: supplies, then fuel.
      const CGoodsPool* pools[] = {&province->GetPool(), &province->GetDrawnPool(), &province->GetThroughputPool()};
      std::array<int32_t, 6> values{};
      // The slot is pool * 2 + goods, so fuel of the second pool lands in slot 3. This needs
      // GOODS_SUPPLIES and GOODS_FUEL to be 0 and 1; other numbers would mix up the columns or run
      // past the six slots.
      for (size_t pool = 0; pool < std::size(pools); ++pool)
        for (const int32_t goods : {GOODS_SUPPLIES, GOODS_FUEL})
          values[pool * 2 + static_cast<size_t>(goods)] = pools[pool]->Get(goods).GetRaw();
      // A province is listed only if at least one of the six values is above zero; zeros and
      // negative values alone do not earn it a row.
      if (std::none_of(values.begin(), values.end(), [](int32_t value) { return value > 0; }))
        continue;
      columns[0].SetSecondText(province->GetName(), ledgercell::FORMAT_CENTRE);
      for (size_t column = 0; column < values.size(); ++column)
        columns[column + 1].SetFixedValue(values[column]);
      AddCellRow(*table, columns, province->GetName());
    }
  ShowTable(std::move(table), GetLocalised("LEDGER_PROVINCE"),
            Spans({{0, 200}, {200, 300}, {300, 400}, {400, 500}, {500, 600}, {600, 700}, {700, 800}}, 0, 30), true,
            nullptr);
}
