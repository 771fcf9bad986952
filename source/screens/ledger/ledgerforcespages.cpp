// The overview tab's forces tables: the sub-units of each unit type that the player's country and the countries
// bound to it field, by arm, and the ships sunk in the game with what sank them. The pages fill their cells
// through one column list that every row reuses.
#include "screens/ledger/statisticsledger.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "gui/ledgercell.h"
#include "gui/ledgertable.h"
#include "politics/faction.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <string>
#include <vector>

// Builds two tables for the ledger: sub-unit counts by type for the countries tied to the player,
// and sunk ships beside their sinkers. Each page makes one vector of cells, hands a copy to
// StartCellTable as the table's columns and keeps its own as a row buffer. For each record it
// overwrites those cells and calls AddCellRow, which turns them into new items, so a cell left
// alone would repeat the previous row's content. ShowTable comes last and takes over the table
// together with header and body rectangles listed in column order.
void CStatisticsLedger::AddCellRow(CLedgerTable& table, const std::vector<CLedgerCell>& cells, const CString& key)
{
  CLedgerTable::Row items;
  items.reserve(cells.size());
  for (const CLedgerCell& cell : cells)
    items.push_back(cell.MakeItem());
  table.AddRow(key, std::move(items), true);
}

// Takes the columns by value: the pages pass their vector without moving it, so the table owns a
// copy and the page can go on filling its own cells for the rows.
std::unique_ptr<CLedgerTable> CStatisticsLedger::StartCellTable(const char* title, std::vector<CLedgerCell> columns,
                                                                const char* name)
{
  SetHeader(title);
  auto table = std::make_unique<CLedgerTable>(std::move(columns));
  table->SetName(name);
  return table;
}

namespace
{
// One match is enough: being the player, sharing the player's valid faction, or an alliance or
// dependency in the relation the country holds towards the player. The null test keeps two
// countries without a faction from passing as members of the same one.
bool IsBoundToPlayer(const CCountry& country, const CCountry& player)
{
  if (&country == &player)
    return true;
  const CFaction* faction = player.GetFaction();
  if (faction != nullptr && faction->IsValid() && country.GetFaction() == faction)
    return true;
  const CDiplomacyStatus& status = country.GetRelation(player.GetCountryTag());
  return status.HasAlliance() || status.IsTargetDependencyFirst();
}
} // namespace

void CStatisticsLedger::BuildForcesByTypePage(const char* title, EForces forces)
{
  const bool land = forces == FORCES_LAND;
  // Complex types are left out of the naval and air tables only; the land table takes every
  // buildable land type.
  const auto typeCounts = [forces](const CSubUnitDefinition& type)
  {
    if (!type.IsBuildable())
      return false;
    if (forces == FORCES_LAND)
      return type.IsLand();
    return !type.IsComplex() && (forces == FORCES_NAVAL ? type.IsNaval() : type.IsAir());
  };
  // The order of this list is the column order for the rest of the page: type i has its count in
  // counts[i] and its cell in columns[i + 1]. Without a database only the country and total
  // columns remain.
  std::vector<const CSubUnitDefinition*> types;
  if (const CSubUnitDataBase* database = GetSubUnitDataBase())
    for (int32_t index = 0; index < database->GetCount(); ++index)
      if (const CSubUnitDefinition* type = database->GetSubUnitByIndex(index); type != nullptr && typeCounts(*type))
        types.push_back(type);
  std::vector<CLedgerCell> columns{CLedgerCell(GetLocalised("LEDGER_COUNTRY"))};
  for (const CSubUnitDefinition* type : types)
    columns.emplace_back(CString(), CString("counter_icon:-1,GFX_small_counter_") + type->GetKey());
  columns.emplace_back(GetLocalised("LEDGER_TOTAL"));
  std::unique_ptr<CLedgerTable> table = StartCellTable(title, columns, "Overview_Statistics");

  const CCountry* player = GetPlayerCountry(m_Controller);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (player != nullptr && state != nullptr)
    for (size_t index = 0; index < state->GetCountries().size(); ++index)
    {
      const CCountry* country = state->GetCountries()[index];
      if (country == nullptr || country->GetNumberOfOwnedProvinces() <= 0 || !IsBoundToPlayer(*country, *player))
        continue;
      const CString name = country->GetCountryTag().GetName();
      columns.front().SetTaggedText(name, static_cast<int32_t>(index));
      std::vector<int32_t> counts(types.size(), 0);
      int32_t total = 0;
      for (const CUnit* unit : country->GetUnits())
      {
        const bool counted = forces == FORCES_LAND ? unit->IsArmy() : forces == FORCES_NAVAL ? unit->IsNavy() : unit->IsAir();
        if (!counted)
          continue;
        // A sub-unit is matched by the address of its definition. One whose type has no column
        // adds to neither counts nor total, so the total is the sum of the columns shown.
        for (const std::unique_ptr<CSubUnit>& sub : unit->GetSubUnits())
          for (size_t column = 0; column < types.size(); ++column)
            if (&sub->GetDefinition() == types[column])
            {
              ++counts[column];
              ++total;
            }
      }
      for (size_t column = 0; column < types.size(); ++column)
        columns[column + 1].SetValue(counts[column]);
      columns.back().SetValue(total);
      AddCellRow(*table, columns, name);
    }

  // The count columns stand 35 pixels apart after a gap as wide, their cells 10 in from their headers.
  const int32_t first = land ? 90 : 120;
  LedgerRects headers{{0, 0, first, 30}};
  LedgerRects bodies{{0, 35, first, 65}};
  // Runs one past the number of types, because the total column follows them. With three land
  // types, columns 1 to 4 are placed: the first header spans 125 to 160 and its cells 135 to 160,
  // the total's header 230 to 265.
  for (int32_t column = 1; column <= static_cast<int32_t>(types.size()) + 1; ++column)
  {
    headers.push_back({first + 35 * column, 0, first + 35 * column + 35, 30});
    bodies.push_back({first + 35 * column + 10, 35, first + 35 * column + 35, 65});
  }
  ShowTable(std::move(table), GetLocalised("LEDGER_COUNTRY"), headers, true, &bodies);
}

void CStatisticsLedger::BuildSunkShipsPage()
{
  std::vector<CLedgerCell> columns;
  for (const char* caption : {"LEDGER_OWNER", "LEDGER_SHIP", "LEDGER_TYPE", "LEDGER_SINKER_NAME", "LEDGER_SINKER_TYPE",
                              "LEDGER_SINKER_COUNTRY"})
    columns.emplace_back(GetLocalised(caption));
  std::unique_ptr<CLedgerTable> table = StartCellTable("LEDGER_SUNK_SHIP", columns, "Overview_Statistics");
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    for (const CSubUnit* ship : state->GetSunkShips())
    {
      // A null ship or one without a recorded sinker gets no row, so the lines below can use both
      // sub-units without further tests.
      const CSubUnit* sinker = ship != nullptr ? ship->GetSunkBy() : nullptr;
      if (sinker == nullptr)
        continue;
      columns[0].SetTaggedText(ship->GetOwnerTag().GetName(), ship->GetOwnerTag().GetIndex());
      columns[1].SetSecondText(ship->GetName(), ledgercell::FORMAT_CENTRE);
      columns[2].SetSecondText(ship->GetDefinition().GetName(), ledgercell::FORMAT_CENTRE);
      columns[3].SetSecondText(sinker->GetName(), ledgercell::FORMAT_CENTRE);
      columns[4].SetSecondText(sinker->GetDefinition().GetName(), ledgercell::FORMAT_CENTRE);
      columns[5].SetTaggedText(sinker->GetOwnerTag().GetName(), sinker->GetOwnerTag().GetIndex());
      AddCellRow(*table, columns, ship->GetName());
    }
  // One pair of edges per caption, in the same order. The type column ends at 450 and the next
  // begins at 500, which leaves a gap between the ship and its sinker.
  const int32_t edges[][2] = {{0, 150}, {150, 375}, {385, 450}, {500, 700}, {700, 800}, {800, 900}};
  LedgerRects headers;
  LedgerRects bodies;
  for (const auto& [left, right] : edges)
  {
    headers.push_back({left, 0, right, 30});
    bodies.push_back({left, 35, right, 65});
  }
  ShowTable(std::move(table), GetLocalised("LEDGER_OWNER"), headers, true, &bodies);
}
