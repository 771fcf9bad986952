// The ledger's page builders: the page dispatcher, the table and pie frames the pages share, the national
// statistics, population, province points and great battles tables, and the pies of the forces and of the
// votings. Every page reads the game as it is now.
#include "screens/ledger/statisticsledger.h"

#include "combat/greatbattle.h"
#include "country/country.h"
#include "diplomacy/diplomacydialogs.h"
#include "diplomacy/organisation.h"
#include "economy/goodspool.h"
#include "economy/population.h"
#include "graphics/torgraphics.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/gui.h"
#include "gui/ledgertable.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "scene/graphics.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/ledger/graphicaltableledger.h"
#include "screens/ledger/piechartledgergraphical.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Turns the chosen page number into a filled ledger page. BuildPage picks a builder, which sets
// the header, gathers its figures from the game state or the player's country, and ends in one of
// two shared frames: ShowTable for tables or BuildPieChart for up to PIE_SLOTS pies. Both frames
// first store the data in a member and then create the graphical object from it, so that order
// matters. Pie builders call HideGraphElements themselves after their last slot, while ShowTable
// does so for its callers.
const CColor WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// Below it the reinforcement pies stay empty.
constexpr float LEAST_NEED = 0.1f;

// part of total in percent; 0 when there is no total.
float Share(double part, double total) { return total != 0.0 ? static_cast<float>(part / total * 100.0) : 0.0f; }

// Rounds to a whole number and does not truncate, so 12.7 reads 13. The buffer holds the longest
// finite float, about 39 digits, and snprintf would cut anything longer.
CString Whole(double value)
{
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%.0f", value);
  return CString(buffer);
}

// Takes counts that are already whole; Whole serves the summed fractions.
CString Number(int32_t value) { return CString(std::to_string(value)); }

std::unique_ptr<SLedgerPieSliceList> NewSlices() { return std::make_unique<SLedgerPieSliceList>(); }

// The running sums of one slice or of a whole pie. They start at zero because the builders only
// ever add to them.
struct SForcesTally
{
  int32_t count = 0;
  float supply = 0.0f;
  float fuel = 0.0f;
  float need = 0.0f;
};

// Brings a fixed-point value, kept in thousandths, to units: a raw 1500 becomes 1.5.
float Thousandths(CFixedPoint value) { return static_cast<float>(value.GetRaw()) / 1000.0f; }
} // namespace

// Does nothing when the window is absent, so builders can call it without a check of their own.
void CStatisticsLedger::SetHeader(const char* key) const
{
  if (CFixedWindow* window = GetWindow())
    SetElementText(window, "header", GetLocalised(key));
}

// Clears away what belongs to the line charts, so that it does not show behind a table or a pie.
// If the graph window is missing, the notice for missing data is left as it is too.
void CStatisticsLedger::HideGraphElements() const
{
  CFixedWindow* window = GetWindow();
  CFixedWindow* graph = window != nullptr ? window->GetWindow("graph_background") : nullptr;
  if (graph == nullptr)
    return;
  graph->Hide();
  HideChild("no_graph_data");
}

// The page numbers do not follow the order of the cases: 37 to 49 stand among the lower ones. A
// number without a case builds nothing and leaves the window as it was.
void CStatisticsLedger::BuildPage()
{
  switch (m_Page)
  {
  case 0:
    BuildNationalStatisticsPage();
    break;
  case 1:
    BuildPopulationPage();
    break;
  case 2:
    BuildProvincePointsPage();
    break;
  case 3:
    BuildForcesByTypePage("LEDGER_ALLARMIES_TITLE", FORCES_LAND);
    break;
  case 4:
    BuildForcesByTypePage("LEDGER_ALLNAVIES_TITLE", FORCES_NAVAL);
    break;
  case 5:
    BuildForcesByTypePage("LEDGER_ALLAIR_TITLE", FORCES_AIR);
    break;
  case 6:
    BuildSpecialBuildingsPage();
    break;
  case 7:
    BuildSunkShipsPage();
    break;
  case 8:
    BuildFinancialPiePage();
    break;
  case 9:
    BuildBuildingsPage();
    break;
  // Pages 10 and 11 share one builder and differ only in its flag, as do pages 20 and 21.
  case 10:
    BuildResourcesPage(true);
    break;
  case 11:
    BuildResourcesPage(false);
    break;
  case 12:
    BuildFactoryPage();
    break;
  case 13:
    BuildGoodsPage();
    break;
  case 14:
    BuildLogisticsPage();
    break;
  case 15:
    BuildWorldMarketPage();
    break;
  case 16:
    BuildConvoysPage();
    break;
  case 17:
    BuildPoliticiansPage();
    break;
  case 18:
    BuildVotingsPiePage();
    break;
  case 37:
    BuildUnitMaintenancePage();
    break;
  case 38:
    BuildWarLossesPage();
    break;
  case 39:
    BuildGreatBattlesPage();
    break;
  case 40:
    BuildMonthlyLossesPage();
    break;
  // Line chart pages share a frame too: each passes its title, a colour and the member function
  // that refreshes its chart.
  case 41:
    BuildLineChartPage("LEDGER_LINE_COUNTRY_LOSS", WHITE, &CStatisticsLedger::RefreshCountryLossChart);
    break;
  case 42:
    BuildLineChartPage("LEDGER_LINE_FACTION_LOSS", WHITE, &CStatisticsLedger::RefreshFactionLossChart);
    break;
  case 44:
    BuildLineChartPage("LEDGER_LINE_MIL_VICTORY", WHITE, &CStatisticsLedger::RefreshMilVictoryChart);
    break;
  case 45:
    BuildLineChartPage("LEDGER_LINE_ECO_VICTORY", WHITE, &CStatisticsLedger::RefreshEcoVictoryChart);
    break;
  case 46:
    BuildLineChartPage("LEDGER_LINE_FACTION_VICTORY", WHITE, &CStatisticsLedger::RefreshFactionVictoryChart);
    break;
  case 47:
    BuildLineChartPage("LEDGER_LINE_NUCLEAR_WH", WHITE, &CStatisticsLedger::RefreshNuclearWarheadsChart);
    break;
  // The only line chart here that is not drawn in white.
  case 48:
    BuildLineChartPage("LEDGER_LINE_NUCLEAR_PL", {1.0f, 0.1f, 0.1f, 1.0f}, &CStatisticsLedger::RefreshNuclearPLChart);
    break;
  case 49:
    BuildLineChartPage("LEDGER_LINE_SPACE_TECH", WHITE, &CStatisticsLedger::RefreshSpaceTechChart);
    break;
  case 19:
    BuildBrigadePage();
    break;
  case 20:
    BuildShipOrPlanePage(true);
    break;
  case 21:
    BuildShipOrPlanePage(false);
    break;
  case 22:
    BuildNuclearForcesPage();
    break;
  case 43:
    BuildNuclearLossesPage();
    break;
  // The branches do not keep one order across the page groups: here it is land, air, naval, as in
  // the pies 34 to 36, but pages 3 to 5 and 27 to 32 go land, naval, air.
  case 23:
    BuildModelsPage("LEDGER_LANDMODELS_TITLE", FORCES_LAND);
    break;
  case 24:
    BuildModelsPage("LEDGER_AIRMODELS_TITLE", FORCES_AIR);
    break;
  case 25:
    BuildModelsPage("LEDGER_NAVALMODELS_TITLE", FORCES_NAVAL);
    break;
  case 26:
    BuildComplexModelsPage();
    break;
  case 27:
    BuildUnitStatsPage(FORCES_LAND);
    break;
  case 28:
    BuildUnitStatsPage(FORCES_NAVAL);
    break;
  case 29:
    BuildUnitStatsPage(FORCES_AIR);
    break;
  case 30:
    BuildCommandersPage("LEDGER_LAND_COMMMANDER", FORCES_LAND);
    break;
  case 31:
    BuildCommandersPage("LEDGER_SEA_COMMMANDER", FORCES_NAVAL);
    break;
  case 32:
    BuildCommandersPage("LEDGER_AIR_COMMMANDER", FORCES_AIR);
    break;
  case 33:
    BuildAllForcesPiePage();
    break;
  case 34:
    BuildUnitKindPiePage("LEDGER_PIE_LAND", FORCES_LAND);
    break;
  case 35:
    BuildUnitKindPiePage("LEDGER_PIE_AIR", FORCES_AIR);
    break;
  case 36:
    BuildUnitKindPiePage("LEDGER_PIE_NAVAL", FORCES_NAVAL);
    break;
  default:
    break;
  }
}

// Takes over the table and puts it on screen. The default column matters only with savedSort; a
// caller that passes false must have put the rows in order itself. Null bodies means that the body
// rectangles are derived from the headers.
void CStatisticsLedger::ShowTable(std::unique_ptr<CLedgerTable> table, const CString& defaultColumn,
                                  const LedgerRects& headers, bool savedSort, const LedgerRects* bodies)
{
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  CGraphics* graphics = m_Controller != nullptr ? m_Controller->GetGraphics() : nullptr;
  // Sorting has to come before the move below, which leaves the table pointer empty.
  if (savedSort)
    ApplySavedSort(*table, defaultColumn);
  m_Table = std::move(table);
  // A missing corner falls back to a default point, so the table is still built; a pie is left out
  // in that case.
  const CPoint<int32_t> upperLeft = FindLedgerPoint(gui, "ledger_UL").value_or(CPoint<int32_t>());
  const CPoint<int32_t> lowerRight = FindLedgerPoint(gui, "ledger_LR").value_or(CPoint<int32_t>());
  CPoint<int32_t> screen;
  if (graphics != nullptr)
    graphics->GetScreenSize(screen);
  // Built from *m_Table, so the member must be set first. Positions are given as distances from
  // the middle of the screen: on a screen 1920 wide with the upper left corner at x 400, the value
  // is 960 - 400 = 560.
  m_TablePage = new CGraphicalTableLedger(*m_Table, gui, graphics, headers,
                                          bodies != nullptr ? *bodies : GetLedgerBodyRects(headers), lowerRight.x,
                                          lowerRight.y, screen.x / 2 - upperLeft.x, screen.y / 2 - upperLeft.y, *this);
  m_TablePage->Activate();
  HideGraphElements();
}

// Fills one slot with a pie and takes over its slices. A slot beyond the last is ignored. If a
// layout point is missing the slices are kept, but no chart is made.
void CStatisticsLedger::BuildPieChart(size_t slot, std::unique_ptr<SLedgerPieSliceList> slices, const CString& title)
{
  if (slot >= PIE_SLOTS)
    return;
  // The slices move into the member before the chart is built from them. The parameter is empty
  // from here on, which is why the null test below looks at m_Slices.
  m_Slices[slot] = std::move(slices);
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  CGraphics* graphics = m_Controller != nullptr ? m_Controller->GetGraphics() : nullptr;
  const std::optional<CPoint<int32_t>> upperLeft = FindLedgerPoint(gui, "pie_UL");
  const std::optional<CPoint<int32_t>> lowerRight = FindLedgerPoint(gui, "pie_LR");
  // Each slot has its own place in the layout: slot 2 looks for pie_2_offset.
  const std::optional<CPoint<int32_t>> offset =
      FindLedgerPoint(gui, CString("pie_") + CString(std::to_string(slot)) + "_offset");
  if (!upperLeft || !lowerRight || !offset || m_Slices[slot] == nullptr)
    return;
  CPoint<int32_t> screen;
  if (graphics != nullptr)
    graphics->GetScreenSize(screen);
  // The size is the distance between the two corners, shared by every slot; only the offset
  // differs from slot to slot.
  m_Pies[slot] = new CPieChartLedgerGraphical(*m_Slices[slot], gui, graphics, lowerRight->x - upperLeft->x,
                                              lowerRight->y - upperLeft->y, screen.x / 2 - offset->x,
                                              screen.y / 2 - offset->y, *this);
  m_Pies[slot]->SetTitle(title);
  m_Pies[slot]->Show();
}

// One row for each country that owns a province and has a name, since the name is also the key of
// the row. In multiplayer the country loop is skipped and the table shows its captions alone.
void CStatisticsLedger::BuildNationalStatisticsPage()
{
  SetHeader("ELEDGER_NATIONAL_STATISTICS");
  const char* titles[] = {"LEDGER_COUNTRY",  "LEDGER_FACTION",   "ECONOMY_RATING",     "GDP",
                          "MILITARY_RATING", "DIPLOMACY_RATING", "LEDGER_TOTAL_RATING"};
  std::vector<CString> columns;
  for (const char* title : titles)
    columns.push_back(GetLocalised(title));
  // The table gets a copy of the captions, because columns is used again below for the default
  // sort column and the number of columns.
  auto table = std::make_unique<CLedgerTable>(std::vector<CString>(columns));
  table->SetName("Overview_Statistics");
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state != nullptr && m_Controller != nullptr && !m_Controller->IsMultiplayer())
    for (const CCountry* country : state->GetCountries())
    {
      if (country == nullptr || country->GetNumberOfOwnedProvinces() < 1)
        continue;
      const CString name = country->GetName();
      if (name.IsEmpty())
        continue;
      const std::array<CFixedPoint, 3>& ratings = country->GetMajorRatingParts();
      const auto rating = [](CFixedPoint value) { return ledgercell::MakeFixed(value.GetRaw(), false, false, CString(), 1, 0); };
      CLedgerTable::Row cells;
      cells.push_back(ledgercell::MakeCountry(name, country->GetCountryTag().GetIndex()));
      cells.push_back(ledgercell::MakeText(GetFactionNameOf(country->GetCountryTag())));
      // The cells must follow the captions, and the income stands between the first and second
      // rating parts. The parts are therefore not added in one run.
      cells.push_back(rating(ratings[0]));
      // The raw income is in thousandths and is divided as a double before it is narrowed to
      // float: 1234500 gives 1234.5.
      cells.push_back(ledgercell::MakeFloat(
          static_cast<float>(static_cast<double>(country->GetDailyIncome(GOODS_INCOMES).GetRaw()) / 1000.0)));
      cells.push_back(rating(ratings[1]));
      cells.push_back(rating(ratings[2]));
      cells.push_back(rating(country->GetMajorRatingRounded()));
      table->AddRow(name, std::move(cells), true);
    }
  CGui* gui = m_Controller != nullptr ? m_Controller->GetGui() : nullptr;
  ShowTable(std::move(table), columns.front(), LayoutLedgerColumns(gui, "nat_stat", static_cast<int32_t>(columns.size())),
            true);
}

// Sums the player's sub-units of one branch by type, then draws four pies: number, supply, fuel
// and reinforcement need. Each type that occurs gets a slice in the first three.
void CStatisticsLedger::BuildUnitKindPiePage(const char* title, EForces forces)
{
  SetHeader(title);
  if (CFixedWindow* window = GetWindow())
    ShowElement(window->GetIcon("ledger_overlay"), false);
  // Adds to the sums the name for the legend and a mark that the type occurred, so types the
  // player does not have are left out.
  struct STypeTally : SForcesTally
  {
    CString name;
    bool shown = false;
  };
  const CSubUnitDataBase* types = GetSubUnitDataBase();
  // One tally per type, found by the type's index. The count is held at 0 or more, since a
  // negative one would turn into a huge size in the cast.
  std::vector<STypeTally> tallies(types != nullptr ? static_cast<size_t>(std::max(types->GetCount(), 0)) : 0);
  SForcesTally total;
  if (const CCountry* country = GetPlayerCountry(m_Controller))
    for (const CUnit* unit : country->GetUnits())
      for (const std::unique_ptr<CSubUnit>& sub : unit->GetSubUnits())
      {
        const CSubUnitDefinition& type = sub->GetDefinition();
        // Any branch other than land or air is taken as naval.
        const bool counted = forces == FORCES_LAND ? sub->IsRegiment() : forces == FORCES_AIR ? sub->IsWing() : sub->IsShip();
        // Complex types and indexes outside the tallies are dropped before anything is added, so
        // they are missing from the totals as well and the shares still refer to what is shown.
        if (type.IsComplex() || !counted || type.GetIndex() < 0 || static_cast<size_t>(type.GetIndex()) >= tallies.size())
          continue;
        STypeTally& tally = tallies[static_cast<size_t>(type.GetIndex())];
        tally.shown = true;
        const float supply = Thousandths(sub->GetSupplyConsumption(false));
        const float fuel = Thousandths(sub->GetFuelConsumption(false));
        const float need = Thousandths(sub->GetReinforcementCost());
        // Every figure goes to the type and to the total together. Adding to one alone would make
        // the shares wrong.
        tally.supply += supply;
        total.supply += supply;
        tally.fuel += fuel;
        total.fuel += fuel;
        if (tally.name.IsEmpty())
          tally.name = type.GetName();
        ++tally.count;
        ++total.count;
        tally.need += need;
        total.need += need;
      }
  const char* word = forces == FORCES_LAND ? "LEDGER_BRIGADE_TITLE" : forces == FORCES_AIR ? "AIRWINGS" : "LEDGER_SHIP_TITLE";
  std::array<std::unique_ptr<SLedgerPieSliceList>, PIE_SLOTS> pies = {NewSlices(), NewSlices(), NewSlices(), NewSlices()};
  size_t shown = 0;
  for (const STypeTally& tally : tallies)
  {
    if (!tally.shown)
      continue;
    // Colours go by the order of the types shown, not by type index, and start again when the
    // palette runs out. A type can therefore change colour when another one appears before it.
    const CColor& colour = PALETTE[shown++ % PALETTE.size()];
    // With 3 of 12 sub-units the slice gets 3 / 12 * 100 = 25 percent.
    pies[0]->slices.push_back({colour, tally.name + " - " + Number(tally.count) + " " + GetLocalised(word),
                               Share(tally.count, total.count)});
    pies[1]->slices.push_back({colour, tally.name + " - " + Whole(tally.supply) + " " + GetLocalised("LE_SUPPLIES"),
                               Share(tally.supply, total.supply)});
    pies[2]->slices.push_back(
        {colour, tally.name + " - " + Whole(tally.fuel) + " " + GetLocalised("LE_FUEL"), Share(tally.fuel, total.fuel)});
    // When the whole need is 0.1 or less this pie gets no slices, and rounding noise is not blown
    // up into shares.
    if (total.need > LEAST_NEED)
      pies[3]->slices.push_back({colour, tally.name + " - " + Whole(tally.need) + " $", Share(tally.need, total.need)});
  }
  const char* titles[] = {"LEDGER_UNIT_SPLIT", "LEDGER_SUPPLY_CONSUMPTION", "LEDGER_FUEL_CONSUMPTION",
                          "LEDGER_UNIT_REINFORCE_NEED"};
  // Pies and titles are matched by slot, so their order must agree, and PIE_SLOTS must not be
  // larger than the four entries written out for each.
  for (size_t slot = 0; slot < PIE_SLOTS; ++slot)
    BuildPieChart(slot, std::move(pies[slot]), GetLocalised(titles[slot]));
  HideGraphElements();
}

// Compares land, air and naval forces in four pies. Supply and fuel are taken from whole units,
// but numbers and reinforcement need from their sub-units.
void CStatisticsLedger::BuildAllForcesPiePage()
{
  SetHeader("LEDGER_PIE_ALL");
  if (CFixedWindow* window = GetWindow())
    ShowElement(window->GetIcon("ledger_overlay"), false);
  std::array<SForcesTally, 3> kinds;
  if (const CCountry* country = GetPlayerCountry(m_Controller))
    for (const CUnit* unit : country->GetUnits())
    {
      // Skipping the unit here leaves out its sub-units too, so missiles count in none of the four
      // pies.
      if (unit->IsAir() && unit->IsMissile())
        continue;
      // A unit of no known branch gets -1: its supply and fuel are left out, but its sub-units are
      // still counted below.
      const int32_t own = unit->IsArmy() ? FORCES_LAND : unit->IsNavy() ? FORCES_NAVAL : unit->IsAir() ? FORCES_AIR : -1;
      if (own >= 0)
      {
        kinds[static_cast<size_t>(own)].supply += Thousandths(unit->GetSupplyConsumption(false));
        kinds[static_cast<size_t>(own)].fuel += Thousandths(unit->GetFuelConsumption(false));
      }
      for (const std::unique_ptr<CSubUnit>& sub : unit->GetSubUnits())
      {
        // The sub-unit's own kind decides here, not the unit's. A wing within a navy would be
        // counted under air, while that navy's supply stays under naval.
        SForcesTally& kind = kinds[sub->IsRegiment() ? FORCES_LAND : sub->IsWing() ? FORCES_AIR : FORCES_NAVAL];
        ++kind.count;
        kind.need += Thousandths(sub->GetReinforcementCost());
      }
    }
  // Totals are summed only after the loop, because a share needs the finished total.
  SForcesTally total;
  for (const SForcesTally& kind : kinds)
  {
    total.count += kind.count;
    total.supply += kind.supply;
    total.fuel += kind.fuel;
    total.need += kind.need;
  }
  struct SKind
  {
    CColor colour;
    const char* key;
    const char* word;
  };
  // Row and tally are joined by index alone, and the tallies are indexed by the FORCES_ values.
  // The rows must therefore stand in the order of those values.
  const SKind looks[] = {{{1.0f, 0.0f, 0.0f, 1.0f}, "LEDGER_LAND", "LEDGER_BRIGADE_TITLE"},
                         {{0.0f, 1.0f, 0.0f, 1.0f}, "LEDGER_AIR", "AIRWINGS"},
                         {{0.0f, 0.0f, 1.0f, 1.0f}, "LEDGER_NAVAL", "LEDGER_SHIP_TITLE"}};
  std::array<std::unique_ptr<SLedgerPieSliceList>, PIE_SLOTS> pies = {NewSlices(), NewSlices(), NewSlices(), NewSlices()};
  // A branch without forces still gets its slices, with 0 percent, so the legends of the first
  // three pies name all three branches.
  for (size_t index = 0; index < kinds.size(); ++index)
  {
    const SForcesTally& kind = kinds[index];
    const SKind& look = looks[index];
    const CString name = GetLocalised(look.key) + " - ";
    pies[0]->slices.push_back({look.colour, name + Number(kind.count) + " " + GetLocalised(look.word), Share(kind.count, total.count)});
    pies[1]->slices.push_back({look.colour, name + Whole(kind.supply) + " " + GetLocalised("LE_SUPPLIES"), Share(kind.supply, total.supply)});
    pies[2]->slices.push_back({look.colour, name + Whole(kind.fuel) + " " + GetLocalised("LE_FUEL"), Share(kind.fuel, total.fuel)});
    if (total.need > LEAST_NEED)
      pies[3]->slices.push_back({look.colour, name + Whole(kind.need) + " $", Share(kind.need, total.need)});
  }
  const char* titles[] = {"LEDGER_UNIT_SPLIT", "LEDGER_SUPPLY_CONSUMPTION", "LEDGER_FUEL_CONSUMPTION",
                          "LEDGER_UNIT_REINFORCE_NEED"};
  for (size_t slot = 0; slot < PIE_SLOTS; ++slot)
    BuildPieChart(slot, std::move(pies[slot]), GetLocalised(titles[slot]));
  HideGraphElements();
}

// Draws one pie for each organisation that has a voting, in the order of the game's list, until
// the slots are full.
void CStatisticsLedger::BuildVotingsPiePage()
{
  SetHeader("LEDGER_PIE_VOTINGS");
  if (CFixedWindow* window = GetWindow())
    ShowElement(window->GetIcon("ledger_overlay"), false);
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  size_t slot = 0;
  if (state != nullptr)
    for (const auto& [id, organisation] : state->GetDiplomaticOrganisations())
    {
      // Tested before anything is counted, so organisations past the last slot cost no work.
      if (slot >= PIE_SLOTS)
        break;
      if (organisation == nullptr || !organisation->HasVoting())
        continue;
      // Members by vote: none, no, yes, veto, abstain.
      std::array<int32_t, 5> votes{};
      int32_t members = 0;
      for (const CCountry* country : state->GetCountries())
      {
        const int32_t index = country != nullptr ? country->GetCountryTag().GetIndex() : -1;
        if (!organisation->IsMember(index))
          continue;
        // The member is counted before the vote is checked. A vote outside the five known values
        // gets no slice, and the shares then add up to less than 100.
        ++members;
        const int32_t vote = organisation->GetVote(index);
        if (vote >= 0 && vote < static_cast<int32_t>(votes.size()))
          ++votes[static_cast<size_t>(vote)];
      }
      struct SVoteSlice
      {
        int32_t vote;
        const char* key;
        CColor colour;
      };
      // The order here is the order of the slices. Each entry carries its vote value, which
      // indexes votes below, so these constants must lie between 0 and 4.
      const SVoteSlice looks[] = {{CDiplomaticOrganisation::VOTE_YES, "VT_YES", {0.0f, 1.0f, 0.0f, 1.0f}},
                                  {CDiplomaticOrganisation::VOTE_NO, "VT_NO", {1.0f, 0.1f, 0.1f, 1.0f}},
                                  {CDiplomaticOrganisation::VOTE_ABSTAIN, "VT_ABSTAIN", {0.5f, 0.5f, 0.0f, 1.0f}},
                                  {CDiplomaticOrganisation::VOTE_VETO, "VT_VETO", {1.0f, 0.0f, 0.0f, 1.0f}},
                                  {CDiplomaticOrganisation::VOTE_NONE, "NO_VOTING", {0.0f, 1.0f, 1.0f, 1.0f}}};
      std::unique_ptr<SLedgerPieSliceList> pie = NewSlices();
      for (const SVoteSlice& look : looks)
      {
        const int32_t tally = votes[static_cast<size_t>(look.vote)];
        // With 5 members and 2 votes in favour the slice reads 2 and covers 40 percent. An
        // organisation without members gives 0 throughout, as Share guards the division.
        pie->slices.push_back({look.colour, GetLocalised(look.key) + " - " + Number(tally), Share(tally, members)});
      }
      // The slot moves on only when a pie is drawn, so organisations without a voting leave no
      // gap.
      BuildPieChart(slot++, std::move(pie), organisation->GetLocalisedName() + " " + organisation->GetVoting().name);
    }
  HideGraphElements();
}

// Adds up the age bands of all provinces the player controls and shows, for each band, its people,
// its share of the whole and a bar.
void CStatisticsLedger::BuildPopulationPage()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (CFixedWindow* window = GetWindow())
    SetElementText(window, "header",
                   GetLocalised("ELEDGER_POP_STATISTICS") +
                       CString(state != nullptr ? std::to_string(state->GetCurrentDate().GetYear()) : std::string()));
  std::vector<CString> columns;
  for (const char* title : {"LEDGER_POP_GROUP", "LEDGER_POP_SIZE", "LEDGER_POP_PCT"})
    columns.push_back(GetLocalised(title));
  auto table = std::make_unique<CLedgerTable>(std::vector<CString>(columns));
  table->SetName("Population_Statistics");
  const CPopulationTemplateDataBase* templates = CPopulationTemplateDataBase::GetInstance();
  const int32_t width = templates != nullptr ? templates->GetGranularity() : 0;
  // Testing the width first avoids a division by zero and a call through a null pointer. A last
  // band that is not full is dropped: a highest age of 103 with a width of 5 gives 20 bands.
  const int32_t bands = width > 0 ? templates->GetMaxAge() / width : 0;
  std::vector<int32_t> sums(static_cast<size_t>(std::max(bands, 0)), 0);
  int32_t total = 0;
  int32_t largest = 0;
  const CCountry* country = GetPlayerCountry(m_Controller);
  if (country != nullptr && state != nullptr)
    for (const int32_t id : country->GetControlledProvinces())
      if (const CProvince* province = state->GetProvince(id))
      {
        const std::vector<int32_t>& people = province->GetPopulation().GetBands();
        // Stops at the shorter of the two lists, so a province with more or fewer bands than
        // expected is not read or written past its end.
        for (size_t band = 0; band < sums.size() && band < people.size(); ++band)
        {
          sums[band] += people[band];
          // Taken from the running sums. As long as people are only added, the last maximum equals
          // the largest finished band.
          largest = std::max(largest, sums[band]);
        }
        // The total comes from the population itself, not from the bands. With the truncation
        // below, the shares need not add up to exactly 100.
        total += province->GetPopulation().GetTotalPopulation();
      }
  // Nothing to divide by, so the empty table is kept in the member and no page is created.
  // ShowTable is not reached, and with it the hiding of the graph elements.
  if (country == nullptr || country->GetNumberOfControlledProvinces() == 0 || total == 0)
  {
    m_Table = std::move(table);
    return;
  }
  for (int32_t band = 0; band < bands; ++band)
  {
    const int32_t people = sums[static_cast<size_t>(band)];
    // The share in whole percent of the total, and the bar against twice the largest band, both truncated.
    const int64_t hundredfold = std::llround(static_cast<double>(static_cast<float>(people) * 100.0f) * 32768.0);
    // The shift comes last, after the multiplication and division. For 250 of 1000 people, 25000 *
    // 32768 divided by 1000 is 819200, and shifting by 15 gives 25.
    const int64_t share = hundredfold * 32768 / (int64_t{total} * 32768) >> 15;
    // Measured against twice the largest band, that band itself reaches 50. With 250 people and a
    // largest band of 400 the result is 25000 / 800 = 31.25, cut to 31.
    const int64_t bar = hundredfold * 32768 / (2 * int64_t{largest} * 32768) >> 15;
    CLedgerTable::Row cells;
    // The upper age is inclusive: with a width of 5, band 2 reads 10-14.
    cells.push_back(ledgercell::MakeText(Number(band * width) + "-" + Number((band + 1) * width - 1)));
    cells.push_back(ledgercell::MakeWhole(people));
    cells.push_back(ledgercell::MakeInteger(static_cast<int32_t>(share), static_cast<int32_t>(bar) * 1000, 0));
    // The leading zero keeps the keys in numeric order when they are compared as text: 02 comes
    // before 10. This holds up to 99.
    table->AddRow(CString((band < 10 ? "0" : "") + std::to_string(band)), std::move(cells), true);
  }
  // Sorted here because ShowTable is called without the saved sort.
  table->SortRows();
  ShowTable(std::move(table), CString(), {{0, 0, 150, 30}, {150, 0, 250, 30}, {260, 0, 800, 30}}, false);
}

// Lists each province worth at least one point and puts its points in one column for the alignment
// of its controller: neutral, or the ideology group of its faction.
void CStatisticsLedger::BuildProvincePointsPage()
{
  SetHeader("Nation Statistics");
  std::vector<CString> columns;
  for (const char* title : {"LEDGER_PROVINCE", "LEDGER_VALUE", "LEDGER_CONTROLLER", "LEDGER_NEUTRAL"})
    columns.push_back(GetLocalised(title));
  std::vector<const CIdeologyGroup*> groups;
  if (const CIdeologyDataBase* ideologies = CIdeologyDataBase::GetInstance())
    for (const CIdeologyGroup* group : ideologies->GetIdeologyGroups())
      if (group != nullptr)
      {
        // The group and its caption are added together, so the cells written later in the order of
        // groups fall under the right captions.
        groups.push_back(group);
        columns.push_back(group->GetKey());
      }
  auto table = std::make_unique<CLedgerTable>(std::vector<CString>(columns));
  table->SetName("Overview_Statistics");
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    for (const CProvince* province : state->GetProvinces())
    {
      if (province == nullptr || province->GetPoints() < 1)
        continue;
      const int32_t points = province->GetPoints();
      const CCountry* controller = province->GetController().GetCountry();
      const CFaction* faction = controller != nullptr ? controller->GetFaction() : nullptr;
      // A controller that is missing, has no faction or has an invalid one counts as neutral.
      const bool aligned = faction != nullptr && faction->IsValid();
      CLedgerTable::Row cells;
      cells.push_back(ledgercell::MakeText(province->GetName()));
      cells.push_back(ledgercell::MakeWhole(points));
      cells.push_back(ledgercell::MakeText(province->GetController().GetName()));
      // For a province worth 10 points, an aligned controller gives 0 here and 10 under the group
      // of its faction; an unaligned one gives 10 here and 0 under every group.
      cells.push_back(ledgercell::MakeWhole(aligned ? 0 : points));
      for (const CIdeologyGroup* group : groups)
        cells.push_back(ledgercell::MakeWhole(aligned && group->GetFaction() == faction ? points : 0));
      table->AddRow(province->GetName(), std::move(cells), true);
    }
  // Seven rectangles: four for the fixed columns and three for ideology groups. They must be kept
  // in step with the columns built above.
  ShowTable(std::move(table), columns.front(),
            {{0, 0, 150, 30}, {150, 0, 250, 30}, {250, 0, 350, 30}, {350, 0, 425, 30}, {425, 0, 500, 30},
             {500, 0, 575, 30}, {575, 0, 625, 30}},
            true);
}

// Writes two rows for each battle: a heading with date and province, then the country with its
// losses.
void CStatisticsLedger::BuildGreatBattlesPage()
{
  SetHeader("LEDGER_GREAT_BATTLES");
  std::vector<CString> columns;
  for (const char* title : {"LEDGER_DATE", "LEDGER_PROVINCE", "LEDGER_POPLOSS", "LEDGER_EQLOSS", "LEDGER_LAND",
                            "LEDGER_AIR", "LEDGER_NAVAL"})
    columns.push_back(GetLocalised(title));
  auto table = std::make_unique<CLedgerTable>(std::vector<CString>(columns));
  table->SetName("History_Statistics");
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
  {
    int32_t row = 0;
    for (const CGreatBattle* battle : state->GetGreatBattles())
    {
      if (battle == nullptr)
        continue;
      const CString date = battle->GetDate().ToText();
      const CProvince* province = state->GetProvince(battle->GetProvinceId());
      CLedgerTable::Row heading;
      heading.push_back(ledgercell::MakeText(date));
      heading.push_back(ledgercell::MakeText(province != nullptr ? province->GetName() : CString()));
      // Blank cells fill the heading up to the full width. Seven captions less date and province
      // leave five, which COUNTER_COUNT has to match.
      for (int32_t count = 0; count < SLossRecord::COUNTER_COUNT; ++count)
        heading.push_back(ledgercell::MakeText(CString()));
      table->AddRow(date, std::move(heading), true);
      const CCountry* country = nullptr;
      // Runs through the whole list without stopping, so the last country with the index would
      // win. If none is found the name stays empty, but the index is still handed to the cell.
      for (const CCountry* candidate : state->GetCountries())
        if (candidate != nullptr && candidate->GetCountryTag().GetIndex() == battle->GetCountryIndex())
          country = candidate;
      CLedgerTable::Row losses;
      losses.push_back(ledgercell::MakeText(CString()));
      losses.push_back(ledgercell::MakeCountry(country != nullptr ? country->GetName() : CString(), battle->GetCountryIndex()));
      for (const int32_t count : battle->ToLossRecord().counters)
        losses.push_back(ledgercell::MakeWhole(count));
      // The running number keeps this key apart from the heading's, which is the date alone. As
      // text the longer key also comes after the heading it belongs to.
      table->AddRow(date + Number(row++), std::move(losses), true);
    }
  }
  // As on the population page, the rows are put in order before the call, which neither applies a
  // saved sort nor needs a default column.
  table->SortRows();
  ShowTable(std::move(table), CString(),
            {{0, 0, 100, 30}, {100, 0, 300, 30}, {300, 0, 400, 30}, {400, 0, 500, 30}, {500, 0, 650, 30},
             {650, 0, 800, 30}, {800, 0, 900, 30}},
            false);
}
