// The statistics ledger on the sample world: opened from the top bar, every page's number and title as next and
// previous walk round, the tabs' jumps, the page kept from one opening to the next, the pause while it is open,
// the national statistics table and the forces and votings pies, and the window seen, paged and sorted through
// SDL's event queue.
#include "screens/ledger/statisticsledger.h"

#include "combat/greatbattle.h"
#include "country/country.h"
#include "country/publicsector.h"
#include "diplomacy/war.h"
#include "economy/countrygdp.h"
#include "economy/building.h"
#include "economy/distributionsetting.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "economy/worldmarket.h"
#include "core/numberformat.h"
#include "economy/provinceeconomy.h"
#include "politics/governmentposition.h"
#include "politics/minister.h"
#include "politics/ministertype.h"
#include "economy/goodspool.h"
#include "economy/population.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/ledgertable.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "gui/fixedwindow.h"
#include "gui/textbox.h"
#include "nuclear/nuclearforces.h"
#include "nuclear/nuclearstrikes.h"
#include "scene/linecharttype.h"
#include "screens/ledger/chartentries.h"
#include "screens/ledger/graphicaltableledger.h"
#include "screens/ledger/ledgercells.h"
#include "screens/ledger/piechartledgergraphical.h"
#include "screens/resourcebar/resourcebar.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/leader.h"
#include "unit/model.h"
#include "unit/traits.h"
#include "unit/unit.h"
#include "unit/unittypetexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// Adds lookups and one shared check to the in-game screen fixture. The ledger is fetched through
// the top bar on each call and not kept in a member, because the object goes away at the frame
// after a close and the next opening gives a ledger to be looked up anew.
class StatisticsLedgerTest : public InGameScreenTest
{
protected:
  // Null before the first opening and again once a frame has run after a close. In between, a
  // ledger just closed is still returned with IsOpen() false, so a non-null result does not mean
  // that the ledger is open.
  CStatisticsLedger* Ledger() const { return m_Screen->GetTopBar()->GetLedger(); }
  // Expected words are resolved from the same text keys as the ledger's own, so the checks follow
  // the loaded texts and hold no wording themselves.
  static std::string Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()).GetString(); }
  // Pages are counted from 0 in the code and from 1 on the screen: page 49 is shown as 50. The
  // section-sign byte stands in a literal of its own because a hex escape takes every hex digit
  // after it, and the C would be read as part of the number.
  static std::string PageNumber(int32_t page) { return "\xA7" "C" + std::to_string(page + 1) + "\xA7" "W"; }
  // Compares the page index, the number text and the title, so a page that changed its index but
  // kept its old texts fails. The page must lie in 0 to PAGE_COUNT - 1, since it indexes PAGES
  // directly.
  void ExpectPage(int32_t page) const
  {
    // A failed ASSERT in a helper returns from the helper alone and the calling test runs on. It
    // guards the lines below; a caller that dereferences Ledger() itself needs its own check.
    ASSERT_NE(Ledger(), nullptr);
    EXPECT_EQ(Ledger()->GetPage(), page);
    EXPECT_EQ(Text(Ledger()->GetWindow(), "page_number"), PageNumber(page)) << page;
    // The population page's title names the year.
    const std::string year = page == 1 ? std::to_string(State().GetCurrentDate().GetYear()) : std::string();
    // For pages other than 1 the year is an empty string, so the title has to match the text of
    // PAGES exactly. The page number streamed behind tells which step of a loop failed.
    EXPECT_EQ(Text(Ledger()->GetWindow(), "header"),
              Localised(CStatisticsLedger::PAGES[static_cast<size_t>(page)].title) + year)
        << page;
  }
};
} // namespace

// Goes forward through the pages with the next button until the first comes round again, then back
// over the wrap, and at the end tries the tabs. Building each page once also serves to show that
// none of them logs an error on the untouched sample world.
TEST_F(StatisticsLedgerTest, NextAndPreviousWalkEveryPageRoundWithItsNumberAndTitle)
{
  CInGameScreen& screen = Launch();
  // The recording device has no picture files: their lines are not the pages'.
  const auto errorLines = [this]
  {
    // Collected anew on each call from both error categories, one after the other. The test
    // compares the count from before the ledger was opened with the count after the walk.
    std::vector<std::string> lines;
    // The list type is spelled out so that both constants become uint32_t. A bare braced list
    // could be deduced only if the two had the same type.
    for (const uint32_t category : std::initializer_list<uint32_t>{LOG_ERROR, LOG_KESTREL_ERROR})
      for (const std::string& line : Logged(category))
        if (line.find("Couldn't find texture file") == std::string::npos)
          lines.push_back(line);
    return lines;
  };
  // Taken after the launch and before the first opening, so errors logged while the game starts
  // are not charged to the ledger.
  const size_t errors = errorLines().size();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  EXPECT_TRUE(Ledger()->IsOpen());
  ExpectPage(0);
  // The title key is written out here, because ExpectPage takes its expectation from PAGES and
  // would not notice a wrong key in that table.
  EXPECT_EQ(Text(Ledger()->GetWindow(), "header"), Localised("ELEDGER_NATIONAL_STATISTICS"));
  // Page 0 is a table, so the chart's background and its options panel have to stay hidden. The
  // chart pages use the same window and show the panel.
  EXPECT_FALSE(Ledger()->GetWindow()->GetWindow("graph_background")->IsVisible());
  EXPECT_FALSE(Ledger()->GetWindow()->GetWindow("linechart_options")->IsVisible());
  // One click more than there are pages after the first: with 50 pages the last round expects 50 %
  // 50 = 0, which is the wrap from the last page to the first.
  for (int32_t page = 1; page <= CStatisticsLedger::PAGE_COUNT; ++page)
  {
    SClickAccess::Click(Ledger()->GetWindow()->GetButton("next_button"));
    ExpectPage(page % CStatisticsLedger::PAGE_COUNT);
  }
  // The walk ended on page 0, so the first click back has to wrap to 49. The second, to 48, is a
  // plain step and shows that the wrap leaves previous working as usual.
  SClickAccess::Click(Ledger()->GetWindow()->GetButton("previous_button"));
  ExpectPage(49);
  SClickAccess::Click(Ledger()->GetWindow()->GetButton("previous_button"));
  ExpectPage(48);
  // Every page built from the game as it starts, without an error line.
  const std::vector<std::string> after = errorLines();
  // The index into the later list is read only when that list has grown, so equal counts never
  // read past its end.
  EXPECT_EQ(after.size(), errors) << (after.size() > errors ? after[errors] : std::string());

  // The tabs jump to the first page of their runs; the pages of a run name its tab.
  const struct
  {
    const char* button;
    int32_t page;
  } tabs[] = {{"ledger_economy", 8}, {"ledger_misc", 17}, {"ledger_military", 19}, {"ledger_history", 38}, {"ledger_overview", 0}};
  for (const auto& t : tabs)
  {
    SClickAccess::Click(Ledger()->GetWindow()->GetButton(t.button));
    ExpectPage(t.page);
  }
  // A page has to lie between the first page of its own tab and that of the next tab. With the
  // runs starting at 0, 8, 17, 19 and 38 as the buttons show, page 18 must name the tab that
  // starts at 17: the tab starting at 8 fails the second check, as 18 is not below 17.
  for (int32_t page = 0; page < CStatisticsLedger::PAGE_COUNT; ++page)
  {
    const int32_t tab = CStatisticsLedger::PAGES[static_cast<size_t>(page)].tab;
    EXPECT_LE(CStatisticsLedger::TAB_PAGES[static_cast<size_t>(tab)], page) << page;
    // The last tab has no next start to compare with. Without this test the line below would read
    // past the end of TAB_PAGES.
    if (tab + 1 < static_cast<int32_t>(CStatisticsLedger::TAB_PAGES.size()))
    {
      EXPECT_LT(page, CStatisticsLedger::TAB_PAGES[static_cast<size_t>(tab) + 1]) << page;
    }
  }
}

// Follows the ledger through closing and reopening, then the pause it puts on the game, then the
// resource bar's way into it. The parts share one launched game, and each begins in the state the
// one before left: the ledger closed.
TEST_F(StatisticsLedgerTest, ClosingOnAPageReopensOnItAndTheWindowGoesAtTheNextFrame)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  // Goes straight to a page that is neither the first nor the start of a tab, so finding it again
  // after reopening cannot come from a default.
  Ledger()->ShowPage(23);
  SClickAccess::Click(Ledger()->GetWindow()->GetButton("close_button"));
  ASSERT_NE(Ledger(), nullptr) << "gone at the next frame";
  // Closing takes effect in two steps. The click marks the ledger as closed, while the object
  // stays until the next frame, so code running in that same frame must ask IsOpen() and not test
  // the pointer for null.
  EXPECT_FALSE(Ledger()->IsOpen());
  Frame();
  EXPECT_EQ(Ledger(), nullptr);
  // The ledger was null just before, so page 23 must have been remembered somewhere that outlives
  // the closed window.
  screen.GetTopBar()->ToggleLedger();
  ExpectPage(23);
  // The top bar's button closes an open ledger as its own button does.
  screen.GetTopBar()->ToggleLedger();
  Frame();
  EXPECT_EQ(Ledger(), nullptr);

  // A running single-player game stands still while the ledger is open; one found paused stays paused.
  const struct
  {
    bool running;
    bool pausedWhileOpen;
    bool pausedAfter;
  } pauses[] = {{false, true, true}, {true, true, false}};
  for (const auto& p : pauses)
  {
    // True when the game is in the opposite state to the one the case wants: paused when it should
    // run, or running when it should be paused. One toggle then puts it right, and the ASSERT
    // below confirms it before the ledger is opened.
    if (screen.IsPaused() == p.running)
      screen.TogglePause(false, CString());
    ASSERT_EQ(screen.IsPaused(), !p.running);
    screen.GetTopBar()->ToggleLedger();
    EXPECT_EQ(screen.IsPaused(), p.pausedWhileOpen) << p.running;
    SClickAccess::Click(Ledger()->GetWindow()->GetButton("close_button"));
    // The pause after closing is read once a frame has passed, when the closed ledger has gone.
    // The frame also lets the toggle of the next case open a fresh ledger.
    Frame();
    EXPECT_EQ(screen.IsPaused(), p.pausedAfter) << p.running;
  }
  // The resource bar's button opens the resources by country, and shows that page in a ledger already open.
  for (int32_t open = 0; open < 2; ++open)
  {
    // The first round finds the ledger closed and has to open it. The second finds it open from
    // the first; moving to page 2 beforehand makes the arrival on page 11 a real jump.
    if (open == 1)
      Ledger()->ShowPage(2);
    SClickAccess::Click(screen.GetResourceBar()->GetWindow()->GetButton("statview"));
    ExpectPage(11);
    EXPECT_EQ(Text(Ledger()->GetWindow(), "header"), Localised("LEDGER_RESOURCES_TITLE"));
  }
  EXPECT_EQ(CStatisticsLedger::GetYesNoText(true).GetString(), Localised("LEDGER_YES"));
  EXPECT_EQ(CStatisticsLedger::GetYesNoText(false).GetString(), Localised("LEDGER_NO"));
}

namespace
{
// Gives one column in display order, which is the order after sorting. A row with too few cells
// adds a marker text, so the comparison fails with a readable difference and nothing is read past
// the row's end.
std::vector<std::string> ColumnTexts(const CLedgerTable& table, size_t column)
{
  std::vector<std::string> texts;
  for (const CLedgerTable::Row& row : table.GetDisplayRows())
    texts.push_back(column < row.size() ? row[column].GetText().GetString() : "(short row)");
  return texts;
}

// Every titled column of the page orders its rows both ways, chosen as the page's saved sort; a column without a
// title has no name to be chosen by.
void ExpectSortedByEveryTitledColumn(CStatisticsLedger& ledger, int32_t page)
{
  // The first showing serves to learn the columns. The helper leaves the page's saved sort on its
  // last titled column, descending, so a later check that depends on the order has to choose its
  // sort again.
  ledger.ShowPage(page);
  ASSERT_NE(ledger.GetTable(), nullptr);
  const int32_t columns = static_cast<int32_t>(ledger.GetTable()->GetColumns().size());
  for (int32_t column = 0; column < columns; ++column)
  {
    // Read from the table shown at this moment and kept as a copy, since ShowPage replaces the
    // table twice below while the title is still needed.
    const CString title = ledger.GetTable()->GetColumnTitle(column);
    if (title.IsEmpty())
      continue;
    for (const bool ascending : {true, false})
    {
      // The choice is made by title and direction, and showing the page afterwards builds it with
      // that choice. The rows must be fetched after that, because a reference from an earlier
      // showing belongs to a table that has been replaced.
      ledger.OnSortChosen(title, ascending);
      ledger.ShowPage(page);
      const std::vector<CLedgerTable::Row>& sorted = ledger.GetTable()->GetDisplayRows();
      const size_t at = static_cast<size_t>(column);
      for (size_t row = 1; row < sorted.size(); ++row)
        EXPECT_FALSE(ascending ? sorted[row][at].Less(sorted[row - 1][at]) : sorted[row][at].Greater(sorted[row - 1][at]))
            << "page " << page << " column " << column << " row " << row;
    }
  }
}

// Adds up the slice values, which are shares in percent: a pie with something in it comes to about
// 100, one with nothing to 0.
float SliceSum(const SLedgerPieSliceList& list)
{
  float sum = 0.0f;
  for (const SLedgerPieSlice& slice : list.slices)
    sum += slice.value;
  return sum;
}
} // namespace

// Checks the first page's rows against the game's countries, then how many controls the table
// makes, then that the table lives no longer than its page.
TEST_F(StatisticsLedgerTest, TheNationalStatisticsListEveryCountryWithLandByNameWithItsRatings)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  // The table belongs to the page now shown. The pointer serves until the economy tab is opened
  // near the end and must not be used after that.
  const CLedgerTable* table = Ledger()->GetTable();
  ASSERT_NE(table, nullptr);
  ASSERT_NE(Ledger()->GetTablePage(), nullptr);
  EXPECT_EQ(table->GetName().GetString(), "Overview_Statistics");
  ASSERT_EQ(table->GetColumns().size(), 7u);
  EXPECT_EQ(table->GetColumnTitle(0).GetString(), Localised("LEDGER_COUNTRY"));
  EXPECT_EQ(table->GetColumnTitle(6).GetString(), Localised("LEDGER_TOTAL_RATING"));

  // Builds the expected list from the rule itself: a country with at least one owned province and
  // a name that is not empty. Sorting std::string compares bytes, so the table has to order names
  // the same way, and accented letters come after the plain ones.
  std::vector<std::string> expected;
  for (const CCountry* country : State().GetCountries())
    if (country->GetNumberOfOwnedProvinces() > 0 && !country->GetName().IsEmpty())
      expected.push_back(country->GetName().GetString());
  std::sort(expected.begin(), expected.end());
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ColumnTexts(*table, 0), expected) << "first shown: by name, ascending";

  for (const CLedgerTable::Row& row : table->GetDisplayRows())
  {
    // A row does not point to its country: the key of its first cell holds the index of the
    // country's tag. Finding the country by that index lets the other cells be compared with their
    // source whatever order the rows are in.
    const CCountry* country = nullptr;
    for (const CCountry* candidate : State().GetCountries())
      if (candidate->GetCountryTag().GetIndex() == row[0].GetKey())
        country = candidate;
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(row[0].GetText(), country->GetName());
    const std::array<CFixedPoint, 3>& ratings = country->GetMajorRatingParts();
    // The rating is compared as text built through the same cell maker, so the check covers which
    // rating stands in the column and with how many decimals, without repeating the rounding here.
    EXPECT_EQ(row[2].GetText().GetString(), ledgercell::MakeFixed(ratings[0].GetRaw(), false, false, CString(), 1, 0).GetText().GetString());
    // A fixed-point number holds thousandths in its raw value, so a raw 2500 is 2.5. The division
    // happens in floating point; in integers it would drop the fraction.
    EXPECT_FLOAT_EQ(row[3].GetValue(), static_cast<float>(country->GetDailyIncome(GOODS_INCOMES).GetRaw() / 1000.0));
    EXPECT_FLOAT_EQ(row[6].GetValue(), static_cast<float>(country->GetMajorRatingRounded().GetRaw()) / 1000.0f);
  }
  // Only the rows that fit the table area have controls: one text per cell.
  const CGraphicalTableLedger& page = *Ledger()->GetTablePage();
  // The smaller of the two counts: a short table has fewer rows than the area could show, a long
  // one more. If 20 rows are shown, there are 20 x 7 = 140 cell texts, however many rows the table
  // holds.
  const size_t shown = std::min<size_t>(table->GetDisplayRows().size(), static_cast<size_t>(page.GetVisibleRows()));
  EXPECT_EQ(page.GetRowTexts().size(), shown * 7);
  EXPECT_EQ(page.GetRowAreas().size(), shown);
  // The headers are there once per column and do not depend on the number of rows.
  EXPECT_EQ(page.GetHeaderScreenRects().size(), 7u);

  // A page change takes the table away (the financial pies have none); coming back builds it again.
  Ledger()->ShowEconomyTab();
  // Both the table and the page drawing it are gone on a page of pies. The local table pointer and
  // the page reference taken above are stale from here on.
  EXPECT_EQ(Ledger()->GetTable(), nullptr);
  EXPECT_EQ(Ledger()->GetTablePage(), nullptr);
  Ledger()->ShowOverviewTab();
  EXPECT_NE(Ledger()->GetTablePage(), nullptr);
}

// Adds up the provinces' figures independently of the ledger and compares the sums with its rows,
// first for the age bands and then for the points each province is worth.
TEST_F(StatisticsLedgerTest, ThePopulationAndProvincePointsPagesSumTheirProvinces)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  Ledger()->ShowPage(1);
  // The year is written out here, so the check also fixes that the sample world begins in 1936.
  EXPECT_EQ(Text(Ledger()->GetWindow(), "header"), Localised("ELEDGER_POP_STATISTICS") + "1936");
  const CPopulationTemplateDataBase& templates = *CPopulationTemplateDataBase::GetInstance();
  const int32_t width = templates.GetGranularity();
  // The width divides the highest age in the next statement, so a zero has to stop the test first.
  ASSERT_GT(width, 0);
  // Whole bands only: a highest age of 100 and a width of 5 would give 20 bands, the last of them
  // 95-99.
  const int32_t bands = templates.GetMaxAge() / width;
  std::vector<int64_t> sums(static_cast<size_t>(bands), 0);
  for (const int32_t id : Player().GetControlledProvinces())
  {
    const std::vector<int32_t>& people = State().GetProvince(id)->GetPopulation().GetBands();
    // Both lengths limit the loop. A province with fewer bands than the templates adds nothing to
    // the rest, and bands beyond the templates' count are left out.
    for (size_t band = 0; band < sums.size() && band < people.size(); ++band)
      sums[band] += people[band];
  }
  const CLedgerTable* table = Ledger()->GetTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetDisplayRows().size(), static_cast<size_t>(bands)) << "every band, also the empty ones";
  ASSERT_NE(Ledger()->GetTablePage(), nullptr);
  // Several bands may share the largest sum. In that case each of them has to show the full half
  // bar.
  const int64_t largest = *std::max_element(sums.begin(), sums.end());
  int32_t percents = 0;
  for (int32_t band = 0; band < bands; ++band)
  {
    const CLedgerTable::Row& row = table->GetDisplayRows()[static_cast<size_t>(band)];
    // The label names the first and last age inside the band: with a width of 5, band 2 is 2 x 5 =
    // 10 to 3 x 5 - 1 = 14, shown as "10-14".
    EXPECT_EQ(row[0].GetText().GetString(), std::to_string(band * width) + "-" + std::to_string((band + 1) * width - 1));
    EXPECT_EQ(row[1].GetNumber(), sums[static_cast<size_t>(band)]) << band;
    percents += row[2].GetNumber();
    if (sums[static_cast<size_t>(band)] == largest)
      EXPECT_EQ(row[2].GetBarValue(), 50 * 1000) << "the largest band's bar is half the bar";
  }
  EXPECT_LE(percents, 100);
  // Truncating takes less than one from each band's share, so the sum falls short of 100 by less
  // than the number of bands. Three equal bands would show 33 each, 99 together, which lies above
  // 100 - 3 and not above 100.
  EXPECT_GT(percents, 100 - bands) << "whole percents, each truncated";

  Ledger()->ShowPage(2);
  // The page change replaced the table, so it has to be fetched again before its rows are counted.
  table = Ledger()->GetTable();
  ASSERT_NE(table, nullptr);
  size_t worth = 0;
  // The province list can hold null entries, which are passed over. The others count from one
  // point upwards.
  for (const CProvince* province : State().GetProvinces())
    worth += province != nullptr && province->GetPoints() >= 1 ? 1 : 0;
  EXPECT_EQ(table->GetDisplayRows().size(), worth);
  for (const CLedgerTable::Row& row : table->GetDisplayRows())
  {
    // The columns from the fourth on share out the points of the second. Their sum equals that
    // cell only if the points were credited once, neither left out nor counted for two groups.
    int32_t shares = 0;
    for (size_t column = 3; column < row.size(); ++column)
      shares += row[column].GetNumber();
    EXPECT_EQ(shares, row[1].GetNumber()) << "neutral or one group: " << row[0].GetText().GetString();
  }
}

// Looks at the page first without a battle, then with one entered directly into the game state
// with figures chosen here.
TEST_F(StatisticsLedgerTest, TheGreatBattlesPageListsEachBattleWithTheLossesOfItsCountry)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  // No battle yet: the columns and no row.
  Ledger()->ShowPage(39);
  ASSERT_NE(Ledger()->GetTable(), nullptr);
  EXPECT_EQ(Ledger()->GetTable()->GetColumns().size(), 7u);
  EXPECT_TRUE(Ledger()->GetTable()->GetDisplayRows().empty());
  EXPECT_NE(Ledger()->GetTablePage(), nullptr);

  // Takes the player's first controlled province. Once a place is found the loop goes on without
  // changing it.
  const CProvince* place = nullptr;
  for (const int32_t id : Player().GetControlledProvinces())
    if (place == nullptr)
      place = State().GetProvince(id);
  ASSERT_NE(place, nullptr);
  // Five different figures, so two columns exchanged by mistake cannot show the same numbers. All
  // fields are set before the page reads the battle in Refresh.
  auto* battle = new CGreatBattle();
  battle->SetManpowerLost(1200);
  battle->SetMoneyLost(35);
  battle->SetRegimentsDestroyed(2);
  battle->SetAirWingsDestroyed(1);
  battle->SetShipsLost(0);
  battle->SetProvinceId(place->GetId());
  battle->SetCountryIndex(Player().GetCountryTag().GetIndex());
  battle->SetDate(State().GetCurrentDate());
  State().GetGreatBattles().Append(battle);
  // Builds the page shown now again without a page change. The rows have to be fetched afterwards,
  // as the empty table from before has been replaced.
  Ledger()->Refresh();
  const std::vector<CLedgerTable::Row>& rows = Ledger()->GetTable()->GetDisplayRows();
  ASSERT_EQ(rows.size(), 2u) << "the battle's row, then its country's";
  EXPECT_EQ(rows[0][0].GetText(), State().GetCurrentDate().ToText());
  EXPECT_EQ(rows[0][1].GetText(), place->GetName());
  EXPECT_EQ(rows[1][1].GetText(), Player().GetName());
  EXPECT_EQ(rows[1][1].GetKey(), Player().GetCountryTag().GetIndex());
  std::vector<int32_t> counts;
  // The first two cells hold the date and the names. The five counters follow in the order
  // manpower, money, regiments, air wings, ships.
  for (size_t column = 2; column < rows[1].size(); ++column)
    counts.push_back(rows[1][column].GetNumber());
  EXPECT_EQ(counts, (std::vector<int32_t>{1200, 35, 2, 1, 0}));
}

// Covers two pages fed from different records: the wars' own losses on page 38 and the countries'
// monthly losses on page 40. Both are checked empty first, so the rows found later come from the
// records entered here.
TEST_F(StatisticsLedgerTest, TheLossPagesListEachWarBySideAndEachCountrysMonths)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  // No losses yet: the headers and no row.
  for (const int32_t page : {38, 40})
  {
    Ledger()->ShowPage(page);
    ASSERT_NE(Ledger()->GetTable(), nullptr) << page;
    EXPECT_EQ(Ledger()->GetTable()->GetColumns().size(), 7u) << page;
    EXPECT_TRUE(Ledger()->GetTable()->GetDisplayRows().empty()) << page;
    EXPECT_NE(Ledger()->GetTablePage(), nullptr) << page;
  }

  // The first country with land that is not the player's serves as the opponent. Which one it is
  // does not matter, since only its presence on a side is counted.
  const CCountry* other = nullptr;
  for (const CCountry* candidate : State().GetCountries())
    if (other == nullptr && candidate != &Player() && candidate->GetNumberOfOwnedProvinces() > 0)
      other = candidate;
  ASSERT_NE(other, nullptr);
  const int32_t player = Player().GetCountryTag().GetIndex();
  // Wraps five counters, in the order of the table's last five columns, into a record with a
  // default date.
  const auto losses = [](std::array<int32_t, 5> counters) { return SLossRecord{counters, CTorDate()}; };
  // An ended war with one side left: its period runs from start to last entry.
  auto* old = new CWar(CString("Old"));
  // No defender is added, so the defender row has to show 0 countries and yet be there.
  old->AddAttacker(Player().GetCountryTag());
  old->AddLosses(player, losses({400, 10, 1, 0, 0}));
  // This war goes into the list of previous wars and the other two into the active ones. The page
  // draws on both, and the heading tells them apart: a single year for a running war, a period for
  // an ended one.
  State().GetPreviousWars().Append(old);
  // Only land losses: not listed.
  auto* quiet = new CWar(CString("Quiet"));
  quiet->AddAttacker(Player().GetCountryTag());
  quiet->AddDefender(other->GetCountryTag());
  // The third counter alone is set, and the war must not appear. Alpha has a value in the same
  // counter and is listed, so it is the lack of the other losses that keeps this war out.
  quiet->AddLosses(player, losses({0, 0, 3, 0, 0}));
  State().GetActiveWars().Append(quiet);
  auto* alpha = new CWar(CString("Alpha"));
  alpha->AddAttacker(Player().GetCountryTag());
  alpha->AddDefender(other->GetCountryTag());
  alpha->AddLosses(player, losses({1000, 20, 2, 1, 0}));
  State().GetActiveWars().Append(alpha);
  Ledger()->ShowPage(38);
  const std::vector<CLedgerTable::Row>& wars = Ledger()->GetTable()->GetDisplayRows();
  const std::string year = std::to_string(State().GetCurrentDate().GetYear());
  const struct
  {
    std::string first;
    std::string second;
    std::vector<int32_t> counts;
  } expected[] = {
      {"", "\xA7" "YAlpha " + year + "\xA7" "!", {}},
      {Localised("ATTACKER"), "1", {1000, 20, 2, 1, 0}},
      {Localised("DEFENDER"), "1", {0, 0, 0, 0, 0}},
      {Localised("TOTAL"), "", {1000, 20, 2, 1, 0}},
      {"", "\xA7" "YOld " + year + " - " + year + "\xA7" "!", {}},
      {Localised("ATTACKER"), "1", {400, 10, 1, 0, 0}},
      {Localised("DEFENDER"), "0", {0, 0, 0, 0, 0}},
      {Localised("TOTAL"), "", {400, 10, 1, 0, 0}},
  };
  ASSERT_EQ(wars.size(), std::size(expected)) << "by key: each war's row, then its sides and total";
  for (size_t row = 0; row < wars.size(); ++row)
  {
    EXPECT_EQ(wars[row][0].GetText().GetString(), expected[row].first) << row;
    EXPECT_EQ(wars[row][1].GetText().GetString(), expected[row].second) << row;
    std::vector<int32_t> counts;
    // For a heading the loop ends at once, which leaves the collected list empty like the expected
    // one.
    for (size_t column = 2; column < wars[row].size() && !expected[row].counts.empty(); ++column)
      counts.push_back(wars[row][column].GetNumber());
    EXPECT_EQ(counts, expected[row].counts) << row;
  }
  // The attackers' cell also carries the indices of the countries on that side for their flags:
  // here the player alone.
  EXPECT_EQ(wars[1][1].GetFlagList(), (std::vector<int32_t>{player}));

  // A month's key holds its month index: November and January.
  Player().GetCountryLoss()[193610] = losses({5, 1000, 0, 0, 1});
  Player().GetCountryLoss()[193700] = losses({7, 999, 1, 0, 0});
  Ledger()->ShowPage(40);
  // A pointer and not a reference, because it has to be set to the new rows after the page is
  // shown again below.
  const std::vector<CLedgerTable::Row>* months = &Ledger()->GetTable()->GetDisplayRows();
  ASSERT_EQ(months->size(), 2u);
  EXPECT_EQ((*months)[0][0].GetText(), Player().GetName());
  EXPECT_EQ((*months)[0][1].GetText().GetString(), "1936/11");
  EXPECT_EQ((*months)[1][1].GetText().GetString(), "1937/1");
  EXPECT_EQ((*months)[0][3].GetText().GetString(), "1000 \xA4");
  // The equipment is held as text: 1000 before 999.
  const CString equipment = Ledger()->GetTable()->GetColumnTitle(3);
  Ledger()->OnSortChosen(equipment, true);
  Ledger()->ShowPage(40);
  months = &Ledger()->GetTable()->GetDisplayRows();
  ASSERT_EQ(months->size(), 2u);
  EXPECT_EQ((*months)[0][3].GetText().GetString(), "1000 \xA4");
  Ledger()->OnSortChosen(equipment, false);
  Ledger()->ShowPage(40);
  // Descending turns the same text order round, so 999 comes first although it is the smaller
  // amount.
  EXPECT_EQ(Ledger()->GetTable()->GetDisplayRows()[0][3].GetText().GetString(), "999 \xA4");
}

// Sets the budget's inputs to known figures and reads the two pies from them: slot 0 is the income
// and slot 1 the spending. The same page is then built with nothing coming in or going out.
TEST_F(StatisticsLedgerTest, TheFinancialPiesSplitTheTaxedSectorsAndTheSpending)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  CCountryGDP& gdp = Player().GetGDP();
  // Whole percents, halves to the even neighbour, then the product truncated: 300 x 40% and 100 x 42%.
  gdp.SetBase(CCountryGDP::PRODUCTION, CFixedPoint(300));
  // The two rates tell rounding to even from the usual rounding up. 40.5 goes down to 40 and 300 x
  // 40% is 120, where rounding up would give 41 and 123; 41.5 goes up to 42 and 100 x 42% is 42.
  gdp.SetTaxRate(CCountryGDP::PRODUCTION, CFixedPoint::FromRaw(40500));
  gdp.SetBase(CCountryGDP::SERVICES, CFixedPoint(100));
  gdp.SetTaxRate(CCountryGDP::SERVICES, CFixedPoint::FromRaw(41500));
  // A negative base has to show as an amount of 0 and must not reduce the shares of the other
  // sectors.
  gdp.SetBase(CCountryGDP::CONSUMPTION, CFixedPoint::FromRaw(-5000));
  // Sets the public sector to zero, so that the fourth source has a known amount as well.
  SetPublicSector(Player().GetCountryTag().GetIndex(), CFixedPoint());
  Ledger()->ShowPage(8);
  const SLedgerPieSliceList* income = Ledger()->GetSlices(0);
  ASSERT_NE(income, nullptr);
  const struct
  {
    const char* key;
    int32_t amount;
    // The shares are whole percents of 120 + 42 = 162, truncated: 120 / 162 is 74.07 and gives 74,
    // 42 / 162 is 25.9 and gives 25. Together they make 99, so a pie of truncated shares need not
    // add up to 100.
    float share;
  } sources[] = {{"LEDGER_SLICE_FACTORY_TITLE", 120, 74.0f}, {"LEDGER_SLICE_SERVICES_TITLE", 42, 25.0f},
                 {"LEDGER_SLICE_CONSUMPTION", 0, 0.0f}, {"LEDGER_SLICE_PUBLIC", 0, 0.0f}};
  ASSERT_EQ(income->slices.size(), std::size(sources)) << "always four, also those of 0";
  for (size_t slice = 0; slice < std::size(sources); ++slice)
  {
    EXPECT_EQ(income->slices[slice].label.GetString(), Localised(sources[slice].key) + " " + std::to_string(sources[slice].amount));
    EXPECT_EQ(income->slices[slice].value, sources[slice].share) << slice;
  }
  ASSERT_NE(Ledger()->GetPie(0), nullptr);
  EXPECT_EQ(Ledger()->GetPie(0)->GetTitle().GetString(), Localised("LEDGER_INCOME_SPLIT"));

  // The sliders that draw on the budget, reds rising by a tenth, then the four fixed items.
  std::vector<const CDistributionSetting*> drawing;
  for (int32_t kind = 0; kind < CDistributionSetting::KIND_COUNT; ++kind)
    if (!Player().GetSlider(static_cast<CDistributionSetting::EKind>(kind)).IsFixedExpense())
      drawing.push_back(&Player().GetSlider(static_cast<CDistributionSetting::EKind>(kind)));
  Player().SetUpkeep(CFixedPoint(50));
  Ledger()->ShowPage(8);
  const SLedgerPieSliceList* expense = Ledger()->GetSlices(1);
  ASSERT_NE(expense, nullptr);
  // The four fixed items follow the sliders, so their positions are counted from the number of
  // sliders. The upkeep is the second of them, at that number plus 1.
  ASSERT_EQ(expense->slices.size(), drawing.size() + 4);
  for (size_t slice = 0; slice < drawing.size(); ++slice)
  {
    // A search backwards from position 0 can match at the very beginning only, which makes this a
    // test for a prefix. The amount behind the name is left open.
    EXPECT_EQ(expense->slices[slice].label.GetString().rfind(drawing[slice]->GetName().GetString() + " ", 0), 0u) << slice;
    // The first slice has red 0.1, the second 0.2 and so on. The tolerance allows for the rounding
    // of the float product.
    EXPECT_NEAR(expense->slices[slice].colour.GetRed(), 0.1f * static_cast<float>(slice + 1), 1e-5f) << slice;
  }
  EXPECT_EQ(expense->slices[drawing.size() + 1].label.GetString().rfind(Localised("LEDGER_EXPENSE_UPKEEP") + " ", 0), 0u);

  // Nothing spent: the expense pie has no slice and shows its no-data window; no income: four slices of 0.
  std::array<CFixedPoint64, CDistributionSetting::KIND_COUNT> none{};
  Player().SetDistribution(none);
  Player().SetUpkeep(CFixedPoint());
  Player().GetPool(POOL_CONVOY_LEASING).Set(GOODS_MONEY, CFixedPoint());
  Player().GetPool(POOL_NATIONAL_STOCKPILE).Set(GOODS_MONEY, CFixedPoint());
  // Production and services are the two sectors that had an income above. Consumption keeps its
  // negative base and the public sector its zero, so nothing is left to tax.
  for (const CCountryGDP::ESector sector : {CCountryGDP::PRODUCTION, CCountryGDP::SERVICES})
    gdp.SetBase(sector, CFixedPoint());
  Ledger()->ShowPage(8);
  ASSERT_NE(Ledger()->GetSlices(1), nullptr);
  // The military upkeep's need alone still makes an expense.
  const bool upkeep = Player().GetSlider(CDistributionSetting::EXPENSES).GetNeeded().GetTruncated() > 0;
  EXPECT_EQ(Ledger()->GetSlices(1)->slices.size(), upkeep ? drawing.size() + 4 : 0u);
  ASSERT_NE(Ledger()->GetPie(1), nullptr);
  EXPECT_EQ(Ledger()->GetPie(1)->GetNoDataWindow() != nullptr, !upkeep);
  ASSERT_EQ(Ledger()->GetSlices(0)->slices.size(), 4u);
  // With a total of 0 the shares have to be plain zeros. A division by the total would give no
  // number, and the comparison would fail.
  for (const SLedgerPieSlice& slice : Ledger()->GetSlices(0)->slices)
    EXPECT_EQ(slice.value, 0.0f);
}

// Uses static functions of the ledger alone, so it is a plain TEST and needs neither the fixture
// nor a launched game.
TEST(StatisticsLedgerChartTest, TheScaleStepsAndTimeLabelsFollowTheirRules)
{
  const struct
  {
    int32_t maximum;
    int32_t intervals;
    int32_t step;
  } steps[] = {{37, 9, 1}, {90, 9, 10}, {149, 1, 100}, {150, 1, 200}, {0, 9, 1},   {7, 1, 5},
               {94, 1, 90}, {95, 1, 100}, {1499, 1, 1000}, {12345, 1, 10000}, {15000, 1, 20000}, {100, 0, 100}};
  for (const auto& s : steps)
    EXPECT_EQ(CStatisticsLedger::GetScaleStep(s.maximum, s.intervals), s.step) << s.maximum << "/" << s.intervals;

  // The year alone for a whole year's key; a label met again is not added.
  std::vector<CString> labels;
  // Here the month counts from 1 and 0 stands for the whole year: 193612 gives "1936/12" and
  // 193600 gives "1936". The third key repeats the first and adds nothing, so five keys leave four
  // labels.
  for (const int32_t key : {193612, 193600, 193612, 193701, 193700})
    CStatisticsLedger::AddTimeLabel(key, labels);
  std::vector<std::string> texts;
  for (const CString& label : labels)
    texts.push_back(label.GetString());
  EXPECT_EQ(texts, (std::vector<std::string>{"1936/12", "1936", "1937/1", "1937"}));
}

namespace
{
// Gives the chart's texts in the order they were made, the time labels before the scale. Boxes
// without text are passed over, so an empty label does not shift the comparison.
std::vector<std::string> ChartTexts(const CStatisticsLedger& ledger)
{
  std::vector<std::string> texts;
  for (const CTextBox* text : ledger.GetChartState().texts)
    if (!text->GetText().IsEmpty())
      texts.push_back(text->GetText().GetString());
  return texts;
}

// The markers are the icons named stat_circle; icons with other names are passed over. Each marker
// carries the value it stands for as its user value.
std::vector<int32_t> MarkerValues(const CStatisticsLedger& ledger)
{
  std::vector<int32_t> values;
  for (const CIcon* icon : ledger.GetChartState().icons)
    if (icon->GetName() == "stat_circle")
      values.push_back(icon->GetUserValue());
  return values;
}

// The heights are fractions of the chart's height, from 0 to 1 at the largest value shown. In the
// charts tested here each line begins with a 0 ahead of its first record, so a line has one value
// more than it shows keys.
std::vector<float> Heights(const CLineChart& line)
{
  std::vector<float> heights;
  for (const SLineChartValue& value : line.GetValues())
    heights.push_back(value.height);
  return heights;
}

// Gives the entries of one of the option panel's lists as their own type. An item of another type
// would come back null, so the type must fit the list. The entries belong to the list, and the
// tests fetch them anew after a page change.
template <typename T> std::vector<T*> Entries(const CStatisticsLedger& ledger, const char* list)
{
  std::vector<T*> entries;
  const CGuiListbox* box = ledger.GetChartOptions()->GetListbox(list);
  // A panel without a list of that name gives an empty result and no crash, which the callers'
  // size checks then report.
  for (int32_t index = 0; box != nullptr && index < box->GetItemCount(); ++index)
    entries.push_back(dynamic_cast<T*>(box->GetItem(index)));
  return entries;
}

// The position in the state's country list is what the chart's selection and its country entries
// hold, and it is not the tag's index. A country that is not in the list gives the list's size,
// which must not be used as an index.
int32_t IndexInState(const CCurrentGameState& state, const CCountry* country)
{
  const auto& all = state.GetCountries();
  return static_cast<int32_t>(std::find(all.begin(), all.end(), country) - all.begin());
}
} // namespace

// Drives the options panel through its boxes: a template that picks a group, the clearing entry,
// single countries, the limit on their number, and the pages that allow no choice.
TEST_F(StatisticsLedgerTest, TheChartOptionsPickCountriesByTemplateAndByTheirBoxes)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  Ledger()->ShowPage(45);
  // Refers to the ledger's own chart state, which is updated in place. The same reference is
  // therefore used after clicks and even after leaving the charts.
  const SLedgerChartState& chart = Ledger()->GetChartState();
  EXPECT_TRUE(Ledger()->GetChartOptions()->IsVisible());
  EXPECT_EQ(chart.chartTemplate, 4) << "the panel starts with nothing chosen";
  EXPECT_TRUE(chart.selected.empty());
  EXPECT_EQ(chart.windowSpan, 8) << "1024 pixels wide";
  EXPECT_EQ(chart.axes.size(), 2u);

  // Countries with land, by name; none ticked.
  std::vector<std::string> names;
  // The first entry of the state's list is left out of the choice, as are countries without land.
  for (const CCountry* country : State().GetCountries())
    if (country->GetNumberOfOwnedProvinces() > 0 && country != State().GetCountries().front())
      names.push_back(country->GetName().GetString());
  std::sort(names.begin(), names.end());
  const std::vector<CChartCountryEntry*> countries = Entries<CChartCountryEntry>(*Ledger(), "chart_country_listbox");
  ASSERT_EQ(countries.size(), names.size());
  for (size_t row = 0; row < countries.size(); ++row)
  {
    EXPECT_EQ(State().GetCountries()[static_cast<size_t>(countries[row]->GetCountry())]->GetName().GetString(), names[row]);
    EXPECT_FALSE(countries[row]->GetBox()->IsChecked()) << row;
  }
  const std::vector<CChartOptionsEntry*> templates = Entries<CChartOptionsEntry>(*Ledger(), "chart_template_listbox");
  ASSERT_EQ(templates.size(), CStatisticsLedger::CHART_TEMPLATES.size());

  // The top economies: the own country, then the others by the economy part of their rating, highest first.
  const int32_t own = IndexInState(State(), &Player());
  // Rates the countries from the second entry on, without the one tagged REB. The sort is stable,
  // so countries with equal ratings keep their order in the list; an unstable sort could disagree
  // with the ledger on ties.
  std::vector<std::pair<CFixedPoint, int32_t>> rated;
  for (size_t index = 1; index < State().GetCountries().size(); ++index)
    if (std::string(State().GetCountries()[index]->GetCountryTag().GetTag()) != "REB")
      rated.push_back({State().GetCountries()[index]->GetMajorRatingParts()[0], static_cast<int32_t>(index)});
  std::stable_sort(rated.begin(), rated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<int32_t> expected{own};
  // The own country takes the first of the eight places, so at most seven picks follow: the last
  // one allowed is pick 6, as 6 + 1 is below 8.
  for (size_t pick = 0; pick < rated.size() && pick + 1 < 8; ++pick)
    expected.push_back(rated[pick].second);
  templates[0]->GetBox()->Check();
  EXPECT_EQ(chart.selected, expected);
  EXPECT_EQ(chart.selectedCount, static_cast<int32_t>(expected.size()) + 1) << "the click counts once more";
  // The boxes have to follow a choice made through a template as well, so each row is compared
  // with the expected list.
  for (const CChartCountryEntry* entry : Entries<CChartCountryEntry>(*Ledger(), "chart_country_listbox"))
    EXPECT_EQ(entry->GetBox()->IsChecked(),
              std::find(expected.begin(), expected.end(), entry->GetCountry()) != expected.end());

  // Clearing leaves nothing chosen and nothing ticked; a tick adds its country, a second tick counts only.
  templates[4]->GetBox()->Check();
  EXPECT_TRUE(chart.selected.empty());
  EXPECT_EQ(chart.chartTemplate, 4);
  const std::vector<CChartCountryEntry*> cleared = Entries<CChartCountryEntry>(*Ledger(), "chart_country_listbox");
  for (const CChartCountryEntry* entry : cleared)
    EXPECT_FALSE(entry->GetBox()->IsChecked());
  for (const CChartOptionsEntry* entry : Entries<CChartOptionsEntry>(*Ledger(), "chart_template_listbox"))
    EXPECT_FALSE(entry->GetBox()->IsChecked());
  // The counter is not the size of the selection: it can run ahead, as the template click showed.
  // It is therefore read here and compared by difference.
  const int32_t before = chart.selectedCount;
  // Calls the handler directly to report the same tick twice. The country has to be in the
  // selection once, while the counter goes up by two.
  cleared[0]->OnChecked();
  cleared[0]->OnChecked();
  EXPECT_EQ(chart.selected, (std::vector<int32_t>{cleared[0]->GetCountry()}));
  EXPECT_EQ(chart.selectedCount, before + 2);
  cleared[0]->OnCleared();
  EXPECT_TRUE(chart.selected.empty());
  // Above the span a tick is taken back, and the row's tooltip names the limit.
  Ledger()->GetChartState().selectedCount = chart.windowSpan + 1;
  cleared[1]->GetBox()->Check();
  EXPECT_FALSE(cleared[1]->GetBox()->IsChecked());
  EXPECT_TRUE(chart.selected.empty());
  EXPECT_NE(cleared[1]->GetTooltip().title.GetString().find("8"), std::string::npos);
  // The ledger has to find the row's tooltip from the box under the pointer and give the same
  // text.
  EXPECT_EQ(Ledger()->GetTooltip(cleared[1]->GetBox()).title, cleared[1]->GetTooltip().title);
  Ledger()->GetChartState().selectedCount = chart.windowSpan;
  EXPECT_TRUE(cleared[1]->GetTooltip().title.IsEmpty()) << "at the span a tick is still taken";

  // The faction charts offer no choice; only the loss charts have the loss buttons.
  const struct
  {
    int32_t page;
    bool choice;
    bool lossButtons;
  } pages[] = {{41, true, true}, {42, false, true}, {46, false, false}, {49, true, false}};
  for (const auto& p : pages)
  {
    Ledger()->ShowPage(p.page);
    for (const CChartOptionsEntry* entry : Entries<CChartOptionsEntry>(*Ledger(), "chart_template_listbox"))
    {
      EXPECT_EQ(entry->GetBox()->IsDisabled(), !p.choice) << p.page;
      // A disabled entry also changes its text: it then starts with the section sign and a g. The
      // two have to change together.
      EXPECT_EQ(entry->GetWindow()->GetTextBox("button_text")->GetText().GetString().rfind("\xA7" "g", 0) == 0, !p.choice);
    }
    for (const CChartCountryEntry* entry : Entries<CChartCountryEntry>(*Ledger(), "chart_country_listbox"))
      EXPECT_EQ(entry->GetBox()->IsDisabled(), !p.choice) << p.page;
    EXPECT_EQ(Ledger()->GetChartOptions()->GetButton("linechart_mp_button")->IsVisible(), p.lossButtons) << p.page;
  }
  // Leaving the charts takes the panel, the axes and the drawing away.
  Ledger()->ShowPage(0);
  EXPECT_FALSE(Ledger()->GetChartOptions()->IsVisible());
  // These are read through the reference taken at the beginning. The refresh callback has to be
  // gone too, because nothing is left on the page for it to redraw.
  EXPECT_TRUE(chart.axes.empty());
  EXPECT_TRUE(chart.icons.empty());
  EXPECT_EQ(chart.refresh, nullptr);
}

// Enters records with easy proportions and reads back the heights, markers and labels drawn from
// them, one chart page after the other.
TEST_F(StatisticsLedgerTest, TheChartsDrawTheChosenCountriesRecords)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  const CCountry* other = nullptr;
  for (const CCountry* candidate : State().GetCountries())
    if (other == nullptr && candidate != &Player() && candidate->GetNumberOfOwnedProvinces() > 0)
      other = candidate;
  ASSERT_NE(other, nullptr);
  // The search gave a pointer to a const country. Going through the state's list by index gives
  // the same country in a form whose records can be changed.
  CCountry& rival = *State().GetCountries()[static_cast<size_t>(IndexInState(State(), other))];
  // Ticks the given countries on the page now shown, so it has to be called after ShowPage. The
  // boxes are ticked in the order of the list and not in the order of the argument; checks with
  // two countries must therefore look up which line is whose.
  const auto choose = [this](std::vector<const CCountry*> countries)
  {
    for (CChartCountryEntry* entry : Entries<CChartCountryEntry>(*Ledger(), "chart_country_listbox"))
      if (std::find(countries.begin(), countries.end(), State().GetCountries()[static_cast<size_t>(entry->GetCountry())]) !=
          countries.end())
        entry->GetBox()->Check();
  };

  // No country chosen: nothing drawn, no labels, no scale.
  Ledger()->ShowPage(45);
  EXPECT_TRUE(Ledger()->GetChartState().icons.empty());
  EXPECT_TRUE(Ledger()->GetChartState().texts.empty());

  // Economy ratings of 2.5 and 10: a quarter and the whole height; the markers show whole units.
  Player().GetProgressHistory().clear();
  Player().GetProgressHistory()[193601] = {{CFixedPoint::FromRaw(2500), CFixedPoint(), CFixedPoint()}, 0};
  Player().GetProgressHistory()[193602] = {{CFixedPoint(10), CFixedPoint(), CFixedPoint()}, 0};
  Player().GetProgressHistory()[193603] = {{CFixedPoint::FromRaw(900), CFixedPoint(), CFixedPoint()}, 0};
  Ledger()->ShowPage(45);
  choose({&Player()});
  const SLedgerChartState& chart = Ledger()->GetChartState();
  ASSERT_EQ(chart.lines.size(), 1u);
  // The first 0 stands before the records. Then come 2.5 / 10 = 0.25, 10 / 10 = 1 and 0.9 / 10 =
  // 0.09.
  EXPECT_EQ(Heights(*chart.lines[0]), (std::vector<float>{0.0f, 0.25f, 1.0f, 0.09f}));
  // Markers show truncated units: 2.5 gives 2, and 0.9 gives 0 and so no marker, although its line
  // still rises to 0.09.
  EXPECT_EQ(MarkerValues(*Ledger()), (std::vector<int32_t>{2, 10})) << "no marker for a value of 0";
  // Time labels, then the scale to 10 in 4 intervals: step 1, 44 pixels apart, nine labels.
  EXPECT_EQ(ChartTexts(*Ledger()), (std::vector<std::string>{"1936/1", "1936/2", "1936/3", "0", "1", "2", "3", "4",
                                                               "5", "6", "7", "8"}));

  // Space technologies: counts, the maximum at least 1.
  Ledger()->ShowPage(49);
  choose({&Player()});
  ASSERT_EQ(chart.lines.size(), 1u);
  // The player has nothing to count here, so the heights have to be zeros. With a maximum of 0
  // they would come from 0 / 0.
  EXPECT_EQ(Heights(*chart.lines[0]), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));

  // Losses: each line has every key of the chosen countries, 0 where a country has none.
  const auto losses = [](int32_t manpower, int32_t equipment) { return SLossRecord{{manpower, equipment, 0, 0, 0}, CTorDate()}; };
  Player().GetCountryLoss()[193603] = losses(50, 1);
  Player().GetCountryLoss()[193605] = losses(100, 2);
  rival.GetCountryLoss()[193604] = losses(25, 8);
  Ledger()->ShowPage(41);
  choose({&Player(), other});
  ASSERT_EQ(chart.lines.size(), 2u);
  const std::vector<int32_t> order = chart.selected;
  // The lines come in the order of the selection, which follows the list. Asking who was chosen
  // first keeps the check independent of where the two countries stand in it.
  const bool playerFirst = State().GetCountries()[static_cast<size_t>(order[0])] == &Player();
  // The keys of both countries together are March, April and May, and the largest loss is 100. The
  // player has 50, nothing and 100, so 0.5, 0 and 1; the rival has 25 in April alone, so 0.25
  // between two zeros.
  const std::vector<float> mine{0.0f, 0.5f, 0.0f, 1.0f};
  const std::vector<float> theirs{0.0f, 0.0f, 0.25f, 0.0f};
  EXPECT_EQ(Heights(*chart.lines[0]), playerFirst ? mine : theirs);
  EXPECT_EQ(Heights(*chart.lines[1]), playerFirst ? theirs : mine);
  const std::vector<std::string> texts = ChartTexts(*Ledger());
  ASSERT_GE(texts.size(), 3u);
  // Three labels and not two, as a country's line also spans the month that only the other one
  // recorded. The scale's labels follow and are not compared.
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3), (std::vector<std::string>{"1936/3", "1936/4", "1936/5"}));
  // The other counter, its own maximum.
  SClickAccess::Click(Ledger()->GetChartOptions()->GetButton("linechart_eq_button"));
  EXPECT_FALSE(chart.manpower);
  ASSERT_EQ(chart.lines.size(), 2u);
  EXPECT_EQ(Heights(*chart.lines[playerFirst ? 0 : 1]), (std::vector<float>{0.0f, 0.125f, 0.0f, 0.25f}));
  const CStatisticsLedger& ledger = *Ledger();
  EXPECT_EQ(ledger.GetTooltip(Ledger()->GetChartOptions()->GetButton("linechart_eq_button")).title.GetString(),
            Localised("LEDGER_LINECHART_EQ_LOSS"));

  // Nuclear warheads: a month only one country recorded is shown for both, carried forward; the current month
  // joins the keys.
  Player().GetNuclearForces().GetMonthlyRecord(CTorDate::FromText("1935.2.1.0"))[CNuclearForces::RECORD_ICBMS] = 1;
  rival.GetNuclearForces().GetMonthlyRecord(CTorDate::FromText("1935.4.1.0"))[CNuclearForces::RECORD_NUKES] = 2;
  Ledger()->ShowPage(47);
  choose({&Player(), other});
  ASSERT_EQ(chart.lines.size(), 2u);
  const std::vector<float> warheads{0.0f, 0.5f, 0.5f, 0.5f};
  const std::vector<float> rivals{0.0f, 0.0f, 1.0f, 1.0f};
  // The page was changed and the countries chosen again, so the order is read afresh and not taken
  // from the loss chart.
  const bool ownFirst = State().GetCountries()[static_cast<size_t>(chart.selected[0])] == &Player();
  EXPECT_EQ(Heights(*chart.lines[0]), ownFirst ? warheads : rivals);
  EXPECT_EQ(Heights(*chart.lines[1]), ownFirst ? rivals : warheads);
}

// Checks the estimate with technologies picked from the database by their properties and not by
// name, so it depends on the sample having fitting ones but not on which they are.
TEST_F(StatisticsLedgerTest, AModelsResearchDaysCountTheMissingLevelsAndWhatTheyNeedFirst)
{
  Launch();
  ASSERT_NE(m_Screen->GetTopBar(), nullptr);
  m_Screen->GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  const CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  CTechnologyStatus& status = Player().GetTechnologyStatus();
  // A technology of its own time, not under research, and one it needs first.
  const CTechnology* plain = nullptr;
  const CTechnology* needing = nullptr;
  for (int32_t index = 1; index < technologies.GetTechnologyCount(); ++index)
  {
    const CTechnology* technology = technologies.GetTechnologyByIndex(index);
    // A time below one whole day would make the expected days 0 and the check empty. Technologies
    // under research are passed over because the expected sums below reckon with whole levels
    // only.
    if (technology == nullptr || technology->GetTime().GetTruncated() <= 0 || status.IsBeingResearched(technology->GetKey()))
      continue;
    if (plain == nullptr && technology->GetRequirements().empty())
      plain = technology;
    // Exactly one requirement keeps the expected sum down to two terms. The required technology
    // must not be under research either, for the same reason as its dependent.
    if (needing == nullptr && technology->GetRequirements().size() == 1 &&
        !status.IsBeingResearched(technology->GetRequirements().begin()->first->GetKey()))
      needing = technology;
  }
  ASSERT_NE(plain, nullptr);
  const int32_t known = status.GetLevel(plain->GetIndex());
  CHistoricalModel model(Player().GetCountryTag(), 0);
  model.AddTechnologyLevel(*plain, known);
  EXPECT_EQ(Ledger()->EstimateModelResearchDays(model), 0) << "every level known";
  // The same model with two levels more than the country knows: two times the technology's whole
  // days, with nothing added, as it has no requirements.
  model.SetTechnologyLevel(*plain, known + 2);
  EXPECT_EQ(Ledger()->EstimateModelResearchDays(model), 2 * plain->GetTime().GetTruncated());
  ASSERT_NE(needing, nullptr);
  const auto& [first, level] = *needing->GetRequirements().begin();
  CHistoricalModel advanced(Player().GetCountryTag(), 1);
  advanced.AddTechnologyLevel(*needing, status.GetLevel(needing->GetIndex()) + 1);
  // A requirement already met or exceeded adds nothing and must not reduce the sum. If level 3 is
  // needed and 1 is known, 2 levels are missing; at 30 days each, with 50 days for the technology
  // itself, the estimate is 50 + 60 = 110.
  const int32_t missing = std::max(0, level - status.GetLevel(first->GetIndex()));
  EXPECT_EQ(Ledger()->EstimateModelResearchDays(advanced),
            needing->GetTime().GetTruncated() + missing * first->GetTime().GetTruncated());
}

// Goes through the tables that list the player's forces one after the other and counts each of
// them again from the units.
TEST_F(StatisticsLedgerTest, TheForcesPagesCountEachBoundCountrysSubUnitsByBuildableType)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  const struct
  {
    int32_t page;
    // The lambdas capture nothing, so they convert to plain function pointers and the three arms
    // can share one loop. The first picks the units of the arm, the second the types that get a
    // column.
    bool (*counted)(const CUnit&);
    bool (*typed)(const CSubUnitDefinition&);
    int32_t firstWidth;
  } pages[] = {
      {3, [](const CUnit& unit) { return unit.IsArmy(); }, [](const CSubUnitDefinition& type) { return type.IsLand(); }, 90},
      {4, [](const CUnit& unit) { return unit.IsNavy(); },
       [](const CSubUnitDefinition& type) { return type.IsNaval() && !type.IsComplex(); }, 120},
      {5, [](const CUnit& unit) { return unit.IsAir(); },
       [](const CSubUnitDefinition& type) { return type.IsAir() && !type.IsComplex(); }, 120},
  };
  for (const auto& p : pages)
  {
    Ledger()->ShowPage(p.page);
    const CLedgerTable* table = Ledger()->GetTable();
    ASSERT_NE(table, nullptr) << p.page;
    std::vector<const CSubUnitDefinition*> types;
    // The columns follow the order of the database and take buildable types alone. The land page
    // also admits complex types, which the other two leave out.
    for (int32_t index = 0; index < GetSubUnitDataBase()->GetCount(); ++index)
      if (const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnitByIndex(index);
          type != nullptr && type->IsBuildable() && p.typed(*type))
        types.push_back(type);
    // Two columns more than there are types: the country's name in front and the total at the end.
    ASSERT_EQ(table->GetColumns().size(), types.size() + 2) << p.page;
    for (size_t column = 0; column < types.size(); ++column)
      EXPECT_EQ(table->GetColumnTitle(static_cast<int32_t>(column) + 1).GetString(),
                "counter_icon:-1,GFX_small_counter_" + std::string(types[column]->GetKey().GetString()));
    // The player has no faction partner or ally at the start: its own row, its sub-units of the page's types.
    const std::vector<CLedgerTable::Row>& rows = table->GetDisplayRows();
    ASSERT_EQ(rows.size(), 1u) << p.page;
    EXPECT_EQ(rows[0][0].GetText(), Player().GetCountryTag().GetName());
    int32_t total = 0;
    for (size_t column = 0; column < types.size(); ++column)
    {
      int32_t count = 0;
      // A type is recognised by its address, as the sub-units refer to the same definition objects
      // that the database hands out. The unit's arm is checked too, so a type carried by another
      // arm's unit does not count here.
      for (const CUnit* unit : Player().GetUnits())
        for (const auto& sub : unit->GetSubUnits())
          count += p.counted(*unit) && &sub->GetDefinition() == types[column] ? 1 : 0;
      EXPECT_EQ(rows[0][column + 1].GetNumber(), count) << p.page << " " << types[column]->GetKey().GetString();
      total += count;
    }
    EXPECT_EQ(rows[0].back().GetNumber(), total) << p.page;
    ASSERT_NE(Ledger()->GetTablePage(), nullptr);
    const LedgerRects& headers = Ledger()->GetTablePage()->GetHeaderCellRects();
    const LedgerRects& cells = Ledger()->GetTablePage()->GetBodyCellRects();
    ASSERT_EQ(headers.size(), types.size() + 2);
    ASSERT_EQ(cells.size(), types.size() + 2);
    EXPECT_EQ(headers[0], (SLedgerRect{0, 0, p.firstWidth, 30}));
    // On the army page, with a first column of 90, the second header runs from 125 to 160 and the
    // cell below it from 135 to 160. The cell begins 10 further right and ends on the same edge.
    EXPECT_EQ(headers[1], (SLedgerRect{p.firstWidth + 35, 0, p.firstWidth + 70, 30})) << "a gap of 35";
    EXPECT_EQ(cells[1], (SLedgerRect{p.firstWidth + 45, 35, p.firstWidth + 70, 65})) << "10 in from the header";
  }
  // The player's ships and wings one by one, each with its unit's name and place.
  for (const bool ships : {true, false})
  {
    // Keyed by the sub-unit's id as text, the same key the rows carry. Names would not do for
    // finding a row, since two ships may share one.
    std::map<std::string, std::pair<const CSubUnit*, const CUnit*>> expected;
    for (const CUnit* unit : Player().GetUnits())
      if (ships ? unit->IsNavy() : unit->IsAir())
        for (const auto& sub : unit->GetSubUnits())
          expected[std::to_string(sub->GetId().GetNumber())] = {sub.get(), unit};
    Ledger()->ShowPage(ships ? 20 : 21);
    ASSERT_NE(Ledger()->GetTable(), nullptr);
    ASSERT_EQ(Ledger()->GetTable()->GetColumns().size(), 8u);
    const std::vector<CLedgerTable::Row>& rows = Ledger()->GetTable()->GetDisplayRows();
    ASSERT_EQ(rows.size(), expected.size()) << ships;
    for (const CLedgerTable::Row& row : rows)
    {
      // The lookup throws for a key it does not know, so a row for a sub-unit that is not the
      // player's fails the test at this point.
      const auto& [sub, unit] = expected.at(row[0].GetRowKey().GetString());
      EXPECT_EQ(row[0].GetText(), sub->GetName());
      EXPECT_FLOAT_EQ(row[2].GetValue(), static_cast<float>(sub->GetEquipmentStrength().GetRaw()) / 1000.0f);
      EXPECT_EQ(row[5].GetText(), unit->GetName());
    }
  }
  // Brigades: every sub-unit of the land units; no kind of unit names a corps or an army group.
  size_t brigades = 0;
  for (const CUnit* unit : Player().GetUnits())
    brigades += unit->IsArmy() ? unit->GetSubUnits().size() : 0;
  Ledger()->ShowPage(19);
  ASSERT_NE(Ledger()->GetTable(), nullptr);
  ASSERT_EQ(Ledger()->GetTable()->GetColumns().size(), 11u);
  ASSERT_EQ(Ledger()->GetTable()->GetDisplayRows().size(), brigades);
  for (const CLedgerTable::Row& row : Ledger()->GetTable()->GetDisplayRows())
  {
    EXPECT_EQ(row[6].GetText().GetString(), Localised("LEDGER_NONE"));
    EXPECT_EQ(row[8].GetText().GetString(), Localised("LEDGER_NONE"));
  }
  // Models of the land types, each with its days and the year they give, both as text.
  size_t models = 0;
  // Adds up the entries of the model lists, one list per type. A type for which the player has no
  // list gives null and adds nothing.
  for (int32_t index = 0; index < GetSubUnitDataBase()->GetCount(); ++index)
    if (const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnitByIndex(index);
        type != nullptr && type->IsLand() && !type->IsComplex())
      if (const CHistoricalModelList* list = Player().GetUnitTypeModels(type->GetIndex()))
        models += static_cast<size_t>(list->GetCount());
  Ledger()->ShowPage(23);
  ASSERT_NE(Ledger()->GetTable(), nullptr);
  ASSERT_EQ(Ledger()->GetTable()->GetDisplayRows().size(), models);
  // The days are held as text, so the comparison is with "0". Nothing left to research has to give
  // the current year.
  for (const CLedgerTable::Row& row : Ledger()->GetTable()->GetDisplayRows())
    if (row[3].GetText().GetString() == "0")
      EXPECT_EQ(row[4].GetText().GetString(), std::to_string(State().GetCurrentDate().GetYear())) << "available now";
  // Maintenance: a row per fielded type that uses goods; two columns per produced goods kind, and the total.
  size_t using_ = 0;
  for (int32_t index = 0; index < GetSubUnitDataBase()->GetCount(); ++index)
  {
    const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnitByIndex(index);
    // The type counts once however many sub-units of it are in the field, and only if it has a
    // goods usage at all. The page has one row per type and not per sub-unit.
    bool fielded = false;
    for (const CUnit* unit : Player().GetUnits())
      for (const auto& sub : unit->GetSubUnits())
        fielded = fielded || sub->GetDefinition().GetIndex() == type->GetIndex();
    using_ += fielded && !type->GetGoodsUsage().empty() ? 1 : 0;
  }
  Ledger()->ShowPage(37);
  ASSERT_NE(Ledger()->GetTable(), nullptr);
  EXPECT_EQ(Ledger()->GetTable()->GetColumns().size(), 3 + 2 * CStatisticsLedger::GetProducedGoods().size());
  EXPECT_EQ(Ledger()->GetTable()->GetDisplayRows().size(), using_);
  for (const CLedgerTable::Row& row : Ledger()->GetTable()->GetDisplayRows())
    EXPECT_EQ(row.back().GetText().GetString().rfind("$", 0), 0u);
  // No sunk ship yet: the six headers and no row.
  Ledger()->ShowPage(7);
  ASSERT_NE(Ledger()->GetTable(), nullptr);
  EXPECT_EQ(Ledger()->GetTable()->GetColumns().size(), 6u);
  EXPECT_TRUE(Ledger()->GetTable()->GetDisplayRows().empty());
  EXPECT_NE(Ledger()->GetTablePage(), nullptr);
}

// Renames two brigades to the same name before any table is built, then compares the three arms'
// pages with values read from the sub-units, and last looks for the row the two share.
TEST_F(StatisticsLedgerTest, TheUnitStatisticsPagesShowEachSubUnitsModelAndTypeValuesKeyedByName)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  // Two brigades of one name give one row, the later one's; the later one differs by type when the sample allows.
  std::vector<CSubUnit*> brigades;
  for (CUnit* unit : Player().GetUnits())
    if (unit->IsArmy())
      for (const auto& sub : unit->GetSubUnits())
        brigades.push_back(sub.get());
  // Two different brigades are needed, or the front and the later one would be the same object.
  ASSERT_GE(brigades.size(), 2u);
  // Starts with the last brigade and moves to the last one whose type differs from the first
  // one's, if there is one. With two types the shared row shows whose it is; with one type the
  // check still passes but tells less.
  CSubUnit* later = brigades.back();
  for (CSubUnit* sub : brigades)
    if (sub != brigades.front() && sub->GetDefinition().GetIndex() != brigades.front()->GetDefinition().GetIndex())
      later = sub;
  brigades.front()->SetName(CString("Twin"));
  later->SetName(CString("Twin"));
  // Repeats the rule for the model's name. The models are those of the country that built the
  // sub-unit or else owns it. The best match gives the name, marked "+*" unless it is the exact
  // one as well; without a match the type's name is shown.
  const auto modelText = [](const CSubUnit& sub)
  {
    const CHistoricalModelList* list = sub.GetBuilderOrOwnerTag().GetCountry()->GetUnitTypeModels(sub.GetDefinition().GetIndex());
    const CHistoricalModel* best = list != nullptr ? list->FindBestModel(sub.GetTechnologyLevels()) : nullptr;
    if (best == nullptr)
      return sub.GetDefinition().GetName().GetString();
    return best->GetDisplayName().GetString() + (best == list->FindExactModel(sub.GetTechnologyLevels()) ? "" : "+*");
  };
  const struct
  {
    int32_t page;
    bool (*taken)(const CUnit&);
    size_t columns;
    // One column per page is probed for both its header icon and its value, which would show a
    // header that slipped against the values under it.
    size_t probe;
    const char* icon;
    float (*value)(const CSubUnit&);
    SLedgerRect lastHeader;
  } pages[] = {
      {27, [](const CUnit& unit) { return unit.IsArmy(); }, 16, 5, "ledger_sort_sa",
       [](const CSubUnit& sub) { return static_cast<float>(sub.GetDefinition().GetSoftAttack().GetRaw()) / 1000.0f; },
       {875, 0, 925, 30}},
      {28, [](const CUnit& unit) { return unit.IsNavy(); }, 19, 4, "ledger_sort_distance",
       [](const CSubUnit& sub) { return static_cast<float>(sub.GetDistance().GetRaw()) / 1000.0f; }, {906, 0, 948, 30}},
      {29, [](const CUnit& unit) { return unit.IsAir(); }, 17, 8, "ledger_sort_sea_d",
       [](const CSubUnit& sub) { return static_cast<float>(sub.GetDefinition().GetSurfaceDefence().GetRaw()) / 1000.0f; },
       {820, 0, 860, 30}},
  };
  for (const auto& p : pages)
  {
    std::map<std::string, const CSubUnit*> expected;
    for (const CUnit* unit : Player().GetUnits())
      if (p.taken(*unit))
        for (const auto& sub : unit->GetSubUnits())
          expected[sub->GetName().GetString()] = sub.get();
    Ledger()->ShowPage(p.page);
    const CLedgerTable* table = Ledger()->GetTable();
    ASSERT_NE(table, nullptr) << p.page;
    EXPECT_EQ(table->GetName().GetString(), "Overview_Military");
    ASSERT_EQ(table->GetColumns().size(), p.columns) << p.page;
    EXPECT_EQ(table->GetColumnTitle(static_cast<int32_t>(p.probe)).GetString(), p.icon) << p.page;
    const std::vector<CLedgerTable::Row>& rows = table->GetDisplayRows();
    ASSERT_EQ(rows.size(), expected.size()) << p.page;
    for (const CLedgerTable::Row& row : rows)
    {
      const CSubUnit& sub = *expected.at(row[0].GetRowKey().GetString());
      EXPECT_EQ(row[0].GetText(), sub.GetName());
      EXPECT_EQ(row[1].GetText(), GetShortName(sub.GetDefinition())) << p.page;
      EXPECT_EQ(row[2].GetText().GetString(), modelText(sub)) << p.page;
      EXPECT_FLOAT_EQ(row[p.probe].GetValue(), p.value(sub)) << p.page << " " << sub.GetName().GetString();
    }
    ASSERT_NE(Ledger()->GetTablePage(), nullptr);
    const LedgerRects& headers = Ledger()->GetTablePage()->GetHeaderCellRects();
    ASSERT_EQ(headers.size(), p.columns) << p.page;
    EXPECT_EQ(headers.back(), p.lastHeader) << p.page;
    // The last value cell takes the left and right edge of its header unchanged, unlike the cells
    // on the pages that count the forces, which are set in by 10.
    EXPECT_EQ(Ledger()->GetTablePage()->GetBodyCellRects().back(),
              (SLedgerRect{p.lastHeader.left, 35, p.lastHeader.right, 65}))
        << p.page;
  }
  Ledger()->ShowPage(27);
  const std::vector<CLedgerTable::Row>& rows = Ledger()->GetTable()->GetDisplayRows();
  const auto twin = std::find_if(rows.begin(), rows.end(), [](const CLedgerTable::Row& row) { return row[0].GetText() == "Twin"; });
  ASSERT_NE(twin, rows.end());
  EXPECT_EQ((*twin)[1].GetText(), GetShortName(later->GetDefinition())) << "the later sub-unit's row";
  // The air page's strategic attack icon has no common prefix; the ship page's value boxes leave a pixel between.
  Ledger()->ShowPage(29);
  EXPECT_EQ(Ledger()->GetTable()->GetColumnTitle(11).GetString(), "sort_strat_a");
  Ledger()->ShowPage(28);
  EXPECT_EQ(Ledger()->GetTablePage()->GetHeaderCellRects()[3], (SLedgerRect{287, 0, 327, 30}));
  EXPECT_EQ(Ledger()->GetTablePage()->GetHeaderCellRects()[16], (SLedgerRect{820, 0, 862, 30}));
}

// Arms one wing and builds two silos, one loaded and one empty. Of these three the page may show
// two: the empty silo gives no row.
TEST_F(StatisticsLedgerTest, TheNuclearForcesPageListsArmedWingsAndLoadedSilosWithTheirWeapons)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  Ledger()->ShowPage(22);
  ASSERT_NE(Ledger()->GetTable(), nullptr);
  ASSERT_EQ(Ledger()->GetTable()->GetColumns().size(), 9u);
  // The sample may bring nuclear forces of its own, so the rows are compared by how many were
  // added.
  const size_t before = Ledger()->GetTable()->GetDisplayRows().size();
  // A wing gives a row only once it carries bombs.
  CWing* wing = nullptr;
  for (CUnit* unit : Player().GetUnits())
    for (const auto& sub : unit->GetSubUnits())
      if (wing == nullptr && sub->IsWing() && !static_cast<CWing&>(*sub).IsNuclear())
        wing = static_cast<CWing*>(sub.get());
  ASSERT_NE(wing, nullptr);
  wing->SetNuclear(true);
  // A silo holding a weapon without a model, 2999 thousandths in its store; a silo without a weapon gives no row.
  const CSubUnitDefinition* icbm = GetSubUnitDataBase()->GetSubUnit(CString("icbm_complex"));
  const CEconomyBuildingTemplate* siloKind = CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("silo");
  ASSERT_NE(icbm, nullptr);
  ASSERT_NE(siloKind, nullptr);
  std::vector<CProvince*> provinces;
  // Takes the first two owned land provinces whose place for a special building is still free. The
  // count is asked first, so nothing more is looked up once two are found.
  for (const int32_t id : Player().GetOwnedProvinces())
    if (CProvince* province = State().GetProvince(id); provinces.size() < 2 && province->GetTemplate()->IsLand() &&
                                                       province->GetProvinceEconomy().GetSpecialBuilding() == nullptr)
      provinces.push_back(province);
  ASSERT_EQ(provinces.size(), 2u);
  for (CProvince* province : provinces)
  {
    // The template comes from the database as a pointer to const, while the construction asks for
    // one without const, hence the cast.
    province->GetProvinceEconomy().ConstructSpecialBuilding(const_cast<CEconomyBuildingTemplate*>(siloKind));
    province->GetProvinceEconomy().GetSpecialBuilding()->SetCountry(Player().GetCountryTag());
    // Besides standing in the province, the silo is entered in the country's list of silo
    // provinces. Both silos get this, so the empty one is left out for want of a weapon and not
    // for want of an entry.
    Player().AddSiloProvince(province->GetId());
  }
  std::unique_ptr<CSubUnit> missile = CreateSubUnit(*icbm);
  missile->SetAmmunitionCapacity(icbm->GetAmmoStore(), CFixedPoint::FromRaw(5000));
  // Raw 2999 lies one thousandth below three whole shots. Rounding would show 3, so this value
  // fixes that the count is truncated to 2.
  missile->SetCurrentAmmunition(icbm->GetAmmoStore(), CFixedPoint::FromRaw(2999));
  // The building takes over the weapon. The local pointer is empty after the move and must not be
  // used again.
  provinces[0]->GetProvinceEconomy().GetSpecialBuilding()->SetSubUnit(std::move(missile));

  Ledger()->ShowPage(22);
  const std::vector<CLedgerTable::Row>& rows = Ledger()->GetTable()->GetDisplayRows();
  ASSERT_EQ(rows.size(), before + 2);
  const auto find = [&rows](const CString& name)
  { return std::find_if(rows.begin(), rows.end(), [&name](const CLedgerTable::Row& row) { return row[0].GetText() == name; }); };
  const auto bomber = find(wing->GetName());
  ASSERT_NE(bomber, rows.end());
  const CTechnology* bomb = CTechnologyDataBase::GetInstance()->GetTechnology(CString("nuclear_freefall_bomb"));
  // If the database has no such technology, the level counts as 0 and the text key is built with
  // that. The key consists of the country's tag, a fixed middle part and the level.
  const int32_t level = bomb != nullptr ? Player().GetTechnologyStatus().GetLevel(bomb->GetIndex()) : 0;
  const std::string bombKey = std::string(Player().GetCountryTag().GetTag()) + "_NUCLEAR_BOMB_LEVEL" + std::to_string(level);
  EXPECT_EQ((*bomber)[7].GetText().GetString(), Localised(bombKey.c_str()));
  EXPECT_EQ((*bomber)[8].GetNumber(), 1);
  EXPECT_FLOAT_EQ((*bomber)[5].GetValue(), static_cast<float>(wing->GetDefinition().GetNuclearAttack().GetRaw()) / 1000.0f);
  const auto silo = find(provinces[0]->GetProvinceEconomy().GetSpecialBuilding()->GetName());
  ASSERT_NE(silo, rows.end());
  EXPECT_EQ((*silo)[1].GetText().GetString(), "");
  EXPECT_EQ((*silo)[2].GetText().GetString(), "Silo");
  EXPECT_EQ((*silo)[4].GetText(), provinces[0]->GetName());
  EXPECT_EQ((*silo)[7].GetText().GetString(), "") << "no model: an empty weapon";
  EXPECT_EQ((*silo)[8].GetNumber(), 2) << "2999 thousandths are two whole shots";
  EXPECT_FLOAT_EQ((*silo)[6].GetValue(), static_cast<float>(icbm->GetRange().GetRaw()) / 1000.0f);
  EXPECT_EQ(Ledger()->GetTablePage()->GetHeaderCellRects().back(), (SLedgerRect{900, 0, 1000, 30}));
}

// Compares four kinds of province page with the provinces themselves: building levels, goods with
// their totals, supplies on the move, and special buildings under way.
TEST_F(StatisticsLedgerTest, TheProvincePagesListBuildingsAndGoodsWithTheirTotals)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  // Buildings: a column per listed type, a row per controlled province, its levels with one decimal.
  Ledger()->ShowPage(9);
  const CLedgerTable* table = Ledger()->GetTable();
  ASSERT_NE(table, nullptr);
  std::vector<const CBuilding*> listed;
  const CBuildingDataBase& buildings = *CBuildingDataBase::GetInstance();
  // Takes the valid buildings in the database's order without "industry". Their number plus the
  // name column is the expected width of the table.
  for (int32_t index = 0; index < buildings.GetBuildingCount(); ++index)
    if (const CBuilding* building = buildings.GetBuildingFromIndex(index);
        building != nullptr && building->IsValid() && building->GetKey() != "industry")
      listed.push_back(building);
  ASSERT_EQ(table->GetColumns().size(), listed.size() + 1);
  EXPECT_EQ(table->GetColumnTitle(1).GetString(), listed.front()->GetKey().GetString() + "_icon");
  ASSERT_EQ(table->GetDisplayRows().size(), static_cast<size_t>(Player().GetNumberOfControlledProvinces()));
  for (const CLedgerTable::Row& row : table->GetDisplayRows())
  {
    // The key of a row is the province's number as text, so it is turned back into a number to
    // find the province.
    const CProvince* province = State().GetProvince(std::atoi(row[0].GetRowKey().GetString().c_str()));
    ASSERT_NE(province, nullptr);
    EXPECT_EQ(row[0].GetText(), province->GetName());
    // A province without this building has no entry, and the cell has to show 0 then.
    const CProvinceBuilding* level = province->GetBuilding(listed.front());
    EXPECT_FLOAT_EQ(row[1].GetValue(), level != nullptr ? static_cast<float>(level->GetCurrent().GetRaw()) / 1000.0f : 0.0f);
  }

  // Goods by region and by country: the totals row sums the others and stands last, after the names.
  const struct
  {
    int32_t page;
    size_t rows;
  } goods[] = {{10, CStatisticsLedger::GetOwnedRegions(Player()).size() + 1}, {11, State().GetCountries().size() + 1}};
  for (const auto& g : goods)
  {
    Ledger()->ShowPage(g.page);
    table = Ledger()->GetTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetColumns().size(), 14u);
    EXPECT_EQ(table->GetColumnTitle(13).GetString(), "resources_icon:14");
    const std::vector<CLedgerTable::Row>& rows = table->GetDisplayRows();
    ASSERT_EQ(rows.size(), g.rows) << g.page;
    // The total takes part in the sort like the other rows. The tilde has a higher byte value than
    // the plain letters and digits, which puts it behind names beginning with those when names
    // ascend.
    EXPECT_EQ(rows.back()[0].GetText().GetString(), "~TOTAL");
    for (size_t column = 1; column < 14; ++column)
    {
      double sum = 0.0;
      // Values of -0.1 or less count as 0, both in the rows and in the total, so such cells do not
      // pull the sum down. The sum is compared with a tolerance, because the rows hold rounded
      // floats.
      for (size_t row = 0; row + 1 < rows.size(); ++row)
        sum += rows[row][column].GetValue() > -0.1f ? rows[row][column].GetValue() : 0.0f;
      EXPECT_NEAR(rows.back()[column].GetValue() > -0.1f ? rows.back()[column].GetValue() : 0.0f, sum, 0.01) << g.page;
    }
  }

  // Logistics: the controlled provinces holding, drawing or passing on supplies or fuel.
  CProvince* depot = State().GetProvince(Player().GetControlledProvinces().GetHeadData());
  ASSERT_NE(depot, nullptr);
  // Gives one province fuel passing through, so the page has at least one row with a known figure
  // whatever the sample's supply looks like.
  depot->GetThroughputPool().Set(GOODS_FUEL, CFixedPoint(7));
  size_t active = 0;
  for (const int32_t id : Player().GetControlledProvinces())
  {
    CProvince* province = State().GetProvince(id);
    bool any = false;
    // Three pools and two goods are asked, and one amount above zero is enough. A province with
    // nothing in any of them must not be listed.
    for (const int32_t goods : {GOODS_SUPPLIES, GOODS_FUEL})
      any = any || province->GetPool().Get(goods) > CFixedPoint() || province->GetDrawnPool().Get(goods) > CFixedPoint() ||
            province->GetThroughputPool().Get(goods) > CFixedPoint();
    active += any ? 1 : 0;
  }
  Ledger()->ShowPage(14);
  ASSERT_NE(Ledger()->GetTable(), nullptr);
  ASSERT_EQ(Ledger()->GetTable()->GetDisplayRows().size(), active);
  const auto shown = std::find_if(Ledger()->GetTable()->GetDisplayRows().begin(), Ledger()->GetTable()->GetDisplayRows().end(),
                                  [depot](const CLedgerTable::Row& row) { return row[0].GetText() == depot->GetName(); });
  ASSERT_NE(shown, Ledger()->GetTable()->GetDisplayRows().end());
  EXPECT_FLOAT_EQ((*shown)[6].GetValue(), 7.0f) << "fuel passed on";

  // Special buildings: one in progress in a controlled province shows its state; a state the game does not know
  // shows nothing.
  Ledger()->ShowPage(6);
  ASSERT_NE(Ledger()->GetTable(), nullptr);
  EXPECT_EQ(Ledger()->GetTable()->GetColumns().size(), 4u);
  const size_t before = Ledger()->GetTable()->GetDisplayRows().size();
  CProvince* place = nullptr;
  // A province without a special building is needed, since the one placed here would otherwise
  // replace an existing row and the count would not rise.
  for (const int32_t id : Player().GetControlledProvinces())
    if (place == nullptr && State().GetProvince(id)->GetProvinceEconomy().GetSpecialBuilding() == nullptr)
      place = State().GetProvince(id);
  ASSERT_NE(place, nullptr);
  CEconomyBuildingTemplate* kind = CEconomyBuildingTemplateDataBase::GetInstance()->GetTemplate(1);
  ASSERT_NE(kind, nullptr);
  const struct
  {
    int32_t state;
    std::string status;
  } states[] = {{1, Localised("NUCLEAR_SILO_WAITING")}, {2, Localised("NUCLEAR_SILO_RELOAD")}, {7, ""}};
  for (const auto& st : states)
  {
    // Each round makes a new building, which takes the place of the one before. The page therefore
    // always has one row more than at first, and only the state differs.
    auto silo = std::make_unique<CSpecialBuilding>(kind);
    silo->SetInProgress(true);
    silo->SetSiloState(st.state);
    place->GetProvinceEconomy().SetSpecialBuilding(std::move(silo));
    Ledger()->ShowPage(6);
    const std::vector<CLedgerTable::Row>& rows = Ledger()->GetTable()->GetDisplayRows();
    ASSERT_EQ(rows.size(), before + 1) << st.state;
    const auto found = std::find_if(rows.begin(), rows.end(), [place](const CLedgerTable::Row& row) { return row[2].GetText() == place->GetName(); });
    ASSERT_NE(found, rows.end());
    EXPECT_EQ((*found)[0].GetText(), kind->GetName());
    EXPECT_EQ((*found)[3].GetText().GetString(), st.status) << st.state;
  }
  // Takes the building away again and leaves the province as it was found.
  place->GetProvinceEconomy().SetSpecialBuilding(nullptr);
}

// Replaces the market's figures with a few known ones, then checks the countries' goods page and
// the world market page against them and tries the sorting on both.
TEST_F(StatisticsLedgerTest, TheMarketPagesShowEachCountrysGoodsAndThePlayersAndTheWorldsMarketFigures)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  const std::vector<const CEconomyGoodsTemplate*> produced = CStatisticsLedger::GetProducedGoods();
  // Two kinds are needed, because the demand column of the second serves as the example of a good
  // nobody asked for.
  ASSERT_GE(produced.size(), 2u);
  const int32_t goods = produced.front()->GetIndex();
  const int32_t player = Player().GetCountryTag().GetIndex();
  CCountry* seller = nullptr;
  CWorldMarket& market = *CWorldMarket::GetInstance();
  for (CCountry* country : State().GetCountries())
    if (seller == nullptr && country != nullptr && country != &Player() && country->GetNumberOfOwnedProvinces() > 0 &&
        country->GetCountryTag().GetIndex() > 0 && market.CanTradeWith(player, country->GetCountryTag().GetIndex()))
      seller = country;
  ASSERT_NE(seller, nullptr);
  // A market of known figures: the seller offers 6 and the player 4 yesterday, the player offers 1.5 more today and
  // asks the seller for 2.
  for (int32_t country = 0; country < market.GetCountryCount(); ++country)
    market.ResetCountry(country);
  // Rolling the day separates the figures: the offers of 6 and 4 are entered before the second
  // roll and so become yesterday's, while the 1.5 and the purchase come after it and count as
  // today's.
  market.RollDay();
  market.AddSupply(goods, CFixedPoint(6), seller->GetCountryTag().GetIndex());
  market.AddSupply(goods, CFixedPoint(4), player);
  market.RollDay();
  market.AddSupply(goods, CFixedPoint::FromRaw(1500), player);
  market.Buy({seller}, nullptr, goods, CFixedPoint(2), Player(), false);
  // The raw price stands for 12.345, which two decimals show as 12.35.
  market.SetPrice(goods, CFixedPoint::FromRaw(12345));

  // Goods: every country with land but the first, by name and flag; an icon and a demand column per produced kind.
  Ledger()->ShowPage(13);
  const CLedgerTable* table = Ledger()->GetTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetColumns().size(), 1 + 2 * produced.size());
  EXPECT_EQ(table->GetColumnTitle(1).GetString(), "resources_icon:" + std::to_string(goods + 1));
  EXPECT_EQ(table->GetColumnTitle(2).GetString(), "");
  size_t landed = 0;
  for (size_t index = 1; index < State().GetCountries().size(); ++index)
    landed += State().GetCountries()[index]->GetNumberOfOwnedProvinces() > 0 ? 1 : 0;
  const std::vector<CLedgerTable::Row>& rows = table->GetDisplayRows();
  ASSERT_EQ(rows.size(), landed);
  const std::string name = Player().GetCountryTag().GetName().GetString();
  const auto own = std::find_if(rows.begin(), rows.end(), [&name](const CLedgerTable::Row& row) { return row[0].GetText().GetString() == name; });
  ASSERT_NE(own, rows.end());
  EXPECT_EQ((*own)[0].GetRowKey().GetString(), name + "0");
  // Each kind takes two columns after the name, so cell 2 is the demand for the first kind and
  // cell 4 that for the second.
  EXPECT_EQ((*own)[2].GetText().GetString(), "\xA7" "R2\xA7" "!") << "the player asked for 2";
  EXPECT_EQ((*own)[4].GetText().GetString(), "0\xA7" "!") << "asked for none: no colour";
  // Nothing is made of the kind on the first day: no colour.
  const std::string sellerName = seller->GetCountryTag().GetName().GetString();
  // Finds a cell by the name of the country in its row. A country that is not listed gives a
  // marker text, which makes the comparison fail readably.
  const auto cellOf = [](const std::vector<CLedgerTable::Row>& shown, const std::string& country, size_t column)
  {
    for (const CLedgerTable::Row& row : shown)
      if (row[0].GetText().GetString() == country)
        return row[column].GetText().GetString();
    return std::string("(no row)");
  };
  EXPECT_EQ(cellOf(rows, name, 1), "0\xA7" "!");
  EXPECT_EQ(cellOf(rows, sellerName, 1), "0\xA7" "!");
  const LedgerRects& boxes = Ledger()->GetTablePage()->GetHeaderCellRects();
  ASSERT_GE(boxes.size(), 5u);
  // The columns after the name are 35 wide. A gap of 4 follows the first and the second of them,
  // from 145 to 149 and from 184 to 188, but none follows the third.
  const SLedgerRect spaced[] = {{0, 0, 110, 30}, {110, 0, 145, 30}, {149, 0, 184, 30}, {188, 0, 223, 30}, {223, 0, 258, 30}};
  for (size_t column = 0; column < std::size(spaced); ++column)
    EXPECT_EQ(boxes[column], spaced[column]) << column;

  // World market: a row per goods kind no pool holds, each figure as text with two decimals.
  Ledger()->ShowPage(15);
  table = Ledger()->GetTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetColumns().size(), 9u);
  EXPECT_EQ(table->GetColumnTitle(8).GetString(), "World Stock");
  size_t traded = 0;
  const CEconomyGoodsTemplateDataBase& kinds = *CEconomyGoodsTemplateDataBase::GetInstance();
  // Counts the kinds that are not held in a pool, starting at index 1 as the page does. The others
  // are not traded under their own name and have no row.
  for (int32_t index = 1; index < kinds.GetTemplateCount(); ++index)
    traded += kinds.GetTemplate(index)->GetPoolGoods() == CEconomyGoodsTemplate::NO_POOL_GOODS ? 1 : 0;
  ASSERT_EQ(table->GetDisplayRows().size(), traded);
  const auto row = std::find_if(table->GetDisplayRows().begin(), table->GetDisplayRows().end(), [goods](const CLedgerTable::Row& r)
                                { return r[0].GetRowKey().GetString() == std::to_string(goods); });
  ASSERT_NE(row, table->GetDisplayRows().end());
  // Stock 4 (the player's offer of yesterday), production 1.5, need 2, both prices, the world's supply and demand of
  // today, and every offer still standing: 4 of the seller's 6 are left.
  const std::vector<std::string> figures = {produced.front()->GetLocalisedName().GetString(), "4.00", "1.50", "2.00", "12.35",
                                            "12.35", "1.50", "2.00", "8.00"};
  for (size_t column = 0; column < figures.size(); ++column)
    EXPECT_EQ((*row)[column].GetText().GetString(), figures[column]) << column;

  for (const int32_t page : {13, 15})
    ExpectSortedByEveryTitledColumn(*Ledger(), page);
  // Text cells sort by their text, byte by byte: "12.35" before "2.00".
  Ledger()->OnSortChosen(CString("World Stock"), true);
  Ledger()->ShowPage(15);
  const std::vector<CLedgerTable::Row>& sorted = Ledger()->GetTable()->GetDisplayRows();
  for (size_t r = 1; r < sorted.size(); ++r)
    EXPECT_LE(sorted[r - 1][8].GetText().GetString(), sorted[r][8].GetText().GetString()) << r;
}

// Writes strike records directly and does not launch any strike, so each column can be given a
// figure of its own.
TEST_F(StatisticsLedgerTest, TheNuclearLossesPageListsWhatStrikesDidToEachOfThePlayersProvinces)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  Ledger()->ShowPage(43);
  ASSERT_NE(Ledger()->GetTable(), nullptr);
  ASSERT_EQ(Ledger()->GetTable()->GetColumns().size(), 7u);
  EXPECT_TRUE(Ledger()->GetTable()->GetDisplayRows().empty()) << "no strike yet: the headers alone";
  EXPECT_EQ(Ledger()->GetTablePage()->GetHeaderCellRects().back(), (SLedgerRect{600, 0, 650, 30}));

  // Two struck provinces; a record of a province the map does not have gives no row.
  const int32_t first = Player().GetOwnedProvinces().GetHeadData();
  int32_t second = 0;
  // Any second province will do, as long as it is not the first; 0 marks that none has been found
  // yet.
  for (const int32_t id : Player().GetOwnedProvinces())
    if (id != first && second == 0)
      second = id;
  ASSERT_NE(second, 0);
  // The records are reached through a free function that takes the player's nuclear forces, and
  // looking up the history of a province creates it if needed.
  CNuclearStrikes& strikes = GetNuclearStrikes(Player().GetNuclearForces());
  SNuclearImpactHistory& hit = strikes.GetImpactHistory(first);
  hit.strikes = 2;
  hit.casualties = 12;
  hit.equipmentLost = 30;
  hit.divisionsDestroyed = 1;
  hit.wingsDestroyed = 4;
  hit.shipsDestroyed = 5;
  strikes.GetImpactHistory(second).strikes = 1;
  strikes.GetImpactHistory(999999).strikes = 1;
  Ledger()->ShowPage(43);
  const std::vector<CLedgerTable::Row>& rows = Ledger()->GetTable()->GetDisplayRows();
  ASSERT_EQ(rows.size(), 2u);
  const CString name = State().GetProvince(first)->GetName();
  const auto found = std::find_if(rows.begin(), rows.end(), [&name](const CLedgerTable::Row& row) { return row[0].GetText() == name; });
  ASSERT_NE(found, rows.end());
  EXPECT_EQ((*found)[0].GetRowKey(), name);
  // The casualties are recorded in thousands, so 12 is shown as 12000; the other figures appear as
  // they are. All six differ, which would show two exchanged columns.
  const int32_t shown[] = {2, 12000, 30, 1, 4, 5};
  for (size_t column = 0; column < std::size(shown); ++column)
    EXPECT_EQ((*found)[column + 1].GetNumber(), shown[column]) << column;
  ExpectSortedByEveryTitledColumn(*Ledger(), 43);
  // Drops the records entered for these forces once the checks are done, as they are held by a
  // function of their own and not taken back by a member call.
  ForgetNuclearStrikes(Player().GetNuclearForces());
}

// Three pages of what the player holds, each counted again from the game: his factories, his
// convoys, and his ministers with the posts they could fill.
TEST_F(StatisticsLedgerTest, TheHoldingsPagesListFactoriesConvoysAndPoliticians)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  // Factories of the controlled provinces, working or being built, with their net income and state.
  std::vector<const CEconomyBuilding*> factories;
  for (const int32_t id : Player().GetControlledProvinces())
    if (const CEconomyBuilding* factory = State().GetProvince(id)->GetProvinceEconomy().GetEconomyBuilding();
        factory != nullptr && (factory->GetCurrent() > CFixedPoint() || factory->IsInProgress()))
      factories.push_back(factory);
  Ledger()->ShowPage(12);
  ASSERT_NE(Ledger()->GetTable(), nullptr);
  ASSERT_EQ(Ledger()->GetTable()->GetColumns().size(), 9u);
  const std::vector<CLedgerTable::Row>& rows = Ledger()->GetTable()->GetDisplayRows();
  ASSERT_EQ(rows.size(), factories.size());
  const std::string states[] = {"\xA7" "Y" + Localised("FACTORY_SUSPENDED") + "\xA7" "!",
                                "\xA7" "G" + Localised("FACTORY_PROFIT") + "\xA7" "!",
                                "\xA7" "R" + Localised("FACTORY_LOSS") + "\xA7" "!"};
  for (const CLedgerTable::Row& row : rows)
  {
    const auto found = std::find_if(factories.begin(), factories.end(), [&row](const CEconomyBuilding* factory)
                                    { return factory->GetTemplate()->GetName() == row[0].GetText(); });
    ASSERT_NE(found, factories.end());
    const CEconomyBuilding& factory = **found;
    // The difference of raw values keeps the thousandths, so a net income of 0.001 still counts as
    // a profit.
    const int32_t net = factory.GetIncome().GetRaw() - factory.GetLoss().GetRaw();
    const std::string status = row[2].GetText().GetString();
    // Suspension is asked first and hides the result. Otherwise a net above 0 is a profit, and
    // exactly 0 already falls under loss.
    EXPECT_EQ(status, factory.IsSuspended() ? states[0] : net > 0 ? states[1] : states[2]);
    EXPECT_EQ(row[8].GetNumber(), factory.GetWorkforce());
  }

  // A convoy a row; a row per minister and post that he has a personality for (the sample has none: headers only).
  Ledger()->ShowPage(16);
  ASSERT_NE(Ledger()->GetTable(), nullptr);
  EXPECT_EQ(Ledger()->GetTable()->GetDisplayRows().size(), Player().GetConvoyList().size());
  std::set<std::string> pairs;
  const CGovernmentPositionDataBase& positions = *CGovernmentPositionDataBase::GetInstance();
  for (const CMinister* minister : Player().GetPossibleMinisters())
    for (int32_t index = 0; index < positions.GetNumberOfGovernmentPositions(); ++index)
      if (const CMinisterType* personality = minister->GetPersonality(index); personality != nullptr && personality->IsValid())
        pairs.insert(minister->GetName().GetString() + positions.GetGovernmentPositionByIndex(index)->GetName().GetString());
  Ledger()->ShowPage(17);
  ASSERT_NE(Ledger()->GetTable(), nullptr);
  EXPECT_EQ(Ledger()->GetTable()->GetDisplayRows().size(), pairs.size());
  for (const CLedgerTable::Row& row : Ledger()->GetTable()->GetDisplayRows())
  {
    EXPECT_TRUE(row[2].GetText() == CStatisticsLedger::GetYesNoText(true) || row[2].GetText() == CStatisticsLedger::GetYesNoText(false));
    EXPECT_EQ(pairs.count(row[0].GetRowKey().GetString()), 1u);
  }
}

// The three arms differ in one question to the leader, so they share a loop with a pointer to the
// member function that asks it.
TEST_F(StatisticsLedgerTest, TheCommanderPagesListEachArmsLeadersAndSortByEveryColumn)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  const struct
  {
    int32_t page;
    bool (CLeader::*kind)() const;
  } pages[] = {{30, &CLeader::IsLandLeader}, {31, &CLeader::IsNavalLeader}, {32, &CLeader::IsAirLeader}};
  size_t listed = 0;
  for (const auto& p : pages)
  {
    // Keyed by name, as the rows are found by the name they show. Leaders of the same name would
    // count once here, and the number of rows is expected to follow.
    std::map<std::string, const CLeader*> leaders;
    for (const CLeader* leader : Player().GetActiveLeaders())
      if ((leader->*p.kind)())
        leaders[leader->GetName().GetString()] = leader;
    Ledger()->ShowPage(p.page);
    const CLedgerTable* table = Ledger()->GetTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetColumns().size(), 9u);
    const std::vector<CLedgerTable::Row>& rows = table->GetDisplayRows();
    ASSERT_EQ(rows.size(), leaders.size()) << p.page;
    listed += rows.size();
    for (const CLedgerTable::Row& row : rows)
    {
      const CLeader& leader = *leaders.at(row[0].GetText().GetString());
      EXPECT_EQ(row[2].GetNumber(), leader.GetSkill());
      // A leader without a command shows the text for none in place of a unit's name.
      EXPECT_EQ(row[4].GetText(), leader.GetUnit() != nullptr ? leader.GetUnit()->GetName() : CString(Localised("LEDGER_NONE")));
      // The page has four trait columns. Further traits are not shown, and filling up to four with
      // empty texts lets a leader with one trait be compared in the same loop: one name, then
      // three empty cells.
      std::vector<std::string> traits;
      for (const CTrait* trait : leader.GetTraits())
        if (traits.size() < 4)
          traits.push_back(trait->GetName().GetString());
      traits.resize(4);
      for (size_t trait = 0; trait < 4; ++trait)
        EXPECT_EQ(row[5 + trait].GetText().GetString(), traits[trait]) << "emptied where the leader has none";
    }
    // Each column sorts both ways, as the saved choice of the page.
    for (int32_t column = 0; column < 9; ++column)
      ASSERT_FALSE(table->GetColumnTitle(column).IsEmpty()) << p.page << " column " << column;
    // Shows the page many times over, so the table and rows taken above must not be used after it.
    ExpectSortedByEveryTitledColumn(*Ledger(), p.page);
  }
  // With no leaders the loops above would pass without comparing anything, so at least one is
  // demanded.
  EXPECT_GT(listed, 0u) << "the sample's player has leaders";
}

// Counts the player's brigades and their types directly from the units, then compares the
// three-way split and the split by type with them.
TEST_F(StatisticsLedgerTest, TheForcesPiesSplitThePlayersUnitsByKindAndByType)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  int32_t brigades = 0;
  std::vector<int32_t> types;
  for (const CUnit* unit : Player().GetUnits())
    for (const auto& sub : unit->GetSubUnits())
      if (sub->IsRegiment() && !sub->GetDefinition().IsComplex())
      {
        ++brigades;
        types.push_back(sub->GetDefinition().GetIndex());
      }
  // Sorting first puts equal indices side by side, which std::unique needs to drop the repeats.
  // What remains is also in the order the slices are expected in.
  std::sort(types.begin(), types.end());
  types.erase(std::unique(types.begin(), types.end()), types.end());
  ASSERT_GT(brigades, 0) << "the sample's player fields land units";

  Ledger()->ShowPage(33);
  const char* kinds[] = {"LEDGER_LAND", "LEDGER_AIR", "LEDGER_NAVAL"};
  for (size_t slot = 0; slot < 3; ++slot)
  {
    const SLedgerPieSliceList* slices = Ledger()->GetSlices(slot);
    ASSERT_NE(slices, nullptr) << slot;
    ASSERT_EQ(slices->slices.size(), 3u) << slot;
    for (size_t kind = 0; kind < 3; ++kind)
      EXPECT_EQ(slices->slices[kind].label.GetString().rfind(Localised(kinds[kind]) + " - ", 0), 0u) << slot;
    ASSERT_NE(Ledger()->GetPie(slot), nullptr);
    EXPECT_EQ(Ledger()->GetPie(slot)->GetLabels().size(), 3u);
  }
  // The tolerance shows that these shares are not truncated to whole percents like the financial
  // ones, which may add up to less.
  EXPECT_NEAR(SliceSum(*Ledger()->GetSlices(0)), 100.0f, 0.01f);
  EXPECT_EQ(Ledger()->GetSlices(0)->slices[0].label.GetString(),
            Localised("LEDGER_LAND") + " - " + std::to_string(brigades) + " " + Localised("LEDGER_BRIGADE_TITLE"));
  EXPECT_EQ(Ledger()->GetPie(0)->GetTitle().GetString(), Localised("LEDGER_UNIT_SPLIT"));
  // The overlay belongs to the tables and is hidden under the pies. It has to come back when a
  // table page is shown, as the end of this test checks.
  EXPECT_FALSE(Ledger()->GetWindow()->GetIcon("ledger_overlay")->IsVisible());

  // The land page: one slice per brigade type in the types' order, coloured from the palette in turn.
  Ledger()->ShowPage(34);
  const SLedgerPieSliceList* split = Ledger()->GetSlices(0);
  ASSERT_NE(split, nullptr);
  ASSERT_EQ(split->slices.size(), types.size());
  for (size_t shown = 0; shown < types.size(); ++shown)
  {
    const CSubUnitDefinition* type = GetSubUnitDataBase()->GetSubUnitByIndex(types[shown]);
    EXPECT_EQ(split->slices[shown].label.GetString().rfind(type->GetName().GetString() + " - ", 0), 0u) << shown;
    const CColor& colour = split->slices[shown].colour;
    // The remainder starts the palette again when there are more types than colours, so slices a
    // full palette apart have the same colour.
    const CColor& expected = CStatisticsLedger::PALETTE[shown % CStatisticsLedger::PALETTE.size()];
    EXPECT_TRUE(colour.GetRed() == expected.GetRed() && colour.GetGreen() == expected.GetGreen() &&
                colour.GetBlue() == expected.GetBlue())
        << shown;
  }
  EXPECT_NEAR(SliceSum(*split), 100.0f, 0.01f);

  // Leaving a pie page takes its pies and slices away.
  Ledger()->ShowPage(2);
  // Goes through all the slots and not only those this test used, so no pie of the earlier pages
  // may be left in a higher slot.
  for (size_t slot = 0; slot < CStatisticsLedger::PIE_SLOTS; ++slot)
  {
    EXPECT_EQ(Ledger()->GetPie(slot), nullptr);
    EXPECT_EQ(Ledger()->GetSlices(slot), nullptr);
  }
  EXPECT_TRUE(Ledger()->GetWindow()->GetIcon("ledger_overlay")->IsVisible());
}

// Separates the two ways of being empty: a page without pies at all, and a pie that is there with
// nothing in it.
TEST_F(StatisticsLedgerTest, PagesWithNothingToShowShowTheirEmptyPies)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  // No organisation votes at the start: no pie at all.
  Ledger()->ShowPage(18);
  EXPECT_EQ(Text(Ledger()->GetWindow(), "header"), Localised("LEDGER_PIE_VOTINGS"));
  for (size_t slot = 0; slot < CStatisticsLedger::PIE_SLOTS; ++slot)
    EXPECT_EQ(Ledger()->GetPie(slot), nullptr) << slot;

  // Without the player's units every forces pie has its slices at 0, and the reinforcement pie none.
  std::vector<CUnit*> units;
  for (CUnit* unit : Player().GetUnits())
    units.push_back(unit);
  for (CUnit* unit : units)
    Player().RemoveUnit(unit);
  Ledger()->ShowPage(33);
  for (size_t slot = 0; slot < 3; ++slot)
  {
    ASSERT_NE(Ledger()->GetSlices(slot), nullptr);
    // With no units the total is 0. The slices have to stay in place with a value of 0 and must
    // not come from a division by that total.
    for (const SLedgerPieSlice& slice : Ledger()->GetSlices(slot)->slices)
      EXPECT_EQ(slice.value, 0.0f) << slot;
  }
  // Slot 3 behaves differently from the three before it: its list is empty, and the pie shows the
  // no-data window in place of slices at 0.
  ASSERT_NE(Ledger()->GetSlices(3), nullptr);
  EXPECT_TRUE(Ledger()->GetSlices(3)->slices.empty());
  ASSERT_NE(Ledger()->GetPie(3), nullptr);
  EXPECT_NE(Ledger()->GetPie(3)->GetNoDataWindow(), nullptr);
  Ledger()->ShowPage(34);
  ASSERT_NE(Ledger()->GetSlices(0), nullptr);
  EXPECT_TRUE(Ledger()->GetSlices(0)->slices.empty());
  // Gives the units back to the player. After the removal the local list was what still led to
  // them.
  for (CUnit* unit : units)
    Player().AddUnit(unit);
}

namespace
{
// The same fixture with clicks sent through SDL's event queue, so a button has to be visible and
// hit at its place on the screen. The tests above call the click on the button object itself.
class StatisticsLedgerGLTest : public SdlClickTest<StatisticsLedgerTest>
{
};
} // namespace

TEST_F(StatisticsLedgerGLTest, APlayerOpensTheLedgerFromTheTopBarAndPagesBackToTheLastPage)
{
  CInGameScreen& screen = Launch();
  // Lets one pass run before the first click, so the screen has been through a frame when the
  // button's centre is asked for.
  ASSERT_TRUE(m_Application->RunPass());
  // A failed ASSERT inside the click helper returns only from the helper. The wrapper passes the
  // failure on and ends the test, which would otherwise go on with a screen that never got the
  // click.
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_statistics"))));
  ASSERT_NE(Ledger(), nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("previous_button"))));
  ExpectPage(49);
  // Moves the pointer to the same spot before each picture is compared, so that no button or
  // tooltip reacts to where the last click was. The pass after it draws the frame that is read
  // back.
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ledger_last_page.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("close_button"))));
  // The closed ledger goes away in the next pass, as it does with a frame in the tests without a
  // window.
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(Ledger(), nullptr);
}

// Clicks on a column title again and again, checks column and direction after each click, and then
// sees whether both survive a refresh and a new opening.
TEST_F(StatisticsLedgerGLTest, APlayerSortsTheNationalStatisticsByAColumnAndFindsItSortedSoAgain)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_statistics"))));
  ASSERT_NE(Ledger(), nullptr);
  ASSERT_NE(Ledger()->GetTablePage(), nullptr);
  const auto centre = [](const SLedgerRect& rect) { return CPoint<int32_t>{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; };
  // A copy, since each click builds the table page anew. The header stays in its place, so the
  // same rectangle serves for all the clicks.
  const SLedgerRect total = Ledger()->GetTablePage()->GetHeaderScreenRects()[6];
  const std::string totalTitle = Localised("LEDGER_TOTAL_RATING");

  // Each click on a title turns the direction the table had: first descending, then ascending.
  const bool directions[] = {false, true, false};
  for (const bool ascending : directions)
  {
    ASSERT_NO_FATAL_FAILURE(ClickAt(centre(total)));
    ASSERT_NE(Ledger()->GetTable(), nullptr);
    EXPECT_EQ(Ledger()->GetTable()->GetSortColumn().GetString(), totalTitle);
    EXPECT_EQ(Ledger()->GetTable()->IsAscending(), ascending);
    const std::vector<CLedgerTable::Row>& rows = Ledger()->GetTable()->GetDisplayRows();
    for (size_t row = 1; row < rows.size(); ++row)
      EXPECT_FALSE(ascending ? rows[row][6].Less(rows[row - 1][6]) : rows[row][6].Greater(rows[row - 1][6])) << row;
  }
  // A click on a title's border sorts nothing.
  ASSERT_NO_FATAL_FAILURE(ClickAt({total.left, (total.top + total.bottom) / 2}));
  EXPECT_FALSE(Ledger()->GetTable()->IsAscending());

  // A refresh from the game and another opening keep the column and its direction.
  screen.RefreshLedger();
  EXPECT_EQ(Ledger()->GetTable()->GetSortColumn().GetString(), totalTitle);
  EXPECT_FALSE(Ledger()->GetTable()->IsAscending());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("close_button"))));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_EQ(Ledger(), nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_statistics"))));
  ASSERT_NE(Ledger(), nullptr);
  EXPECT_EQ(Ledger()->GetTable()->GetSortColumn().GetString(), totalTitle);
  EXPECT_FALSE(Ledger()->GetTable()->IsAscending());
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ledger_national_statistics.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// Reaches the pies backwards from the history tab, which takes five clicks from page 38, and so
// shows previous crossing from the first page of one tab into the run of another.
TEST_F(StatisticsLedgerGLTest, APlayerOpensTheMilitaryPiesFromTheTabAndPagesToAllForces)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_statistics"))));
  ASSERT_NE(Ledger(), nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("ledger_history"))));
  ExpectPage(38);
  // Back from the history tab's first page to the all-forces pies.
  for (int32_t page = 37; page >= 33; --page)
  {
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("previous_button"))));
    ExpectPage(page);
  }
  ASSERT_NE(Ledger()->GetPie(0), nullptr);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ledger_all_forces.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// Follows one chart from the records to the tooltip on a point, then goes on to the financial pies
// in the same session.
TEST_F(StatisticsLedgerGLTest, APlayerChartsTheTopEconomiesAndReadsAPointsValue)
{
  CInGameScreen& screen = Launch();
  // A year of monthly economy ratings for every country, rising by its place in the list.
  for (size_t index = 1; index < State().GetCountries().size(); ++index)
    for (int32_t month = 0; month < 12; ++month)
      State().GetCountries()[index]->GetProgressHistory()[193500 + month] = {
          {CFixedPoint(static_cast<int32_t>(index) * 3 + month), CFixedPoint(), CFixedPoint()}, 0};
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_statistics"))));
  ASSERT_NE(Ledger(), nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("ledger_history"))));
  // Seven clicks lead from page 38 to 45. The counter names the page each click arrives at, while
  // the check comes once at the end.
  for (int32_t page = 39; page <= 45; ++page)
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("next_button"))));
  ExpectPage(45);
  const CChartOptionsEntry* top = Entries<CChartOptionsEntry>(*Ledger(), "chart_template_listbox").front();
  // The drawn position holds both coordinates packed into one number. Six pixels in from the
  // corner lies inside the box and off its edge.
  const uint32_t box = top->GetBox()->GetDrawnPosition();
  ASSERT_NO_FATAL_FAILURE(ClickAt({PackedX(box) + 6, PackedY(box) + 6}));
  const SLedgerChartState& chart = Ledger()->GetChartState();
  ASSERT_FALSE(chart.selected.empty());
  EXPECT_EQ(State().GetCountries()[static_cast<size_t>(chart.selected.front())], &Player());
  EXPECT_EQ(chart.lines.size(), chart.selected.size());
  // The window shows the first eight months.
  ASSERT_EQ(chart.lines.front()->GetValues().size(), 9u);

  // The pointer on the own country's last marker: its value, the rating in whole units.
  const CIcon* marker = nullptr;
  for (const CIcon* icon : chart.icons)
    if (icon->GetName() == "stat_circle" && marker == nullptr)
      marker = icon;
  ASSERT_NE(marker, nullptr);
  const uint32_t at = marker->GetDrawnPosition();
  const uint32_t size = marker->GetSpriteSize();
  // A quarter of the sprite's size in from its corner puts the pointer on the marker itself.
  Mouse().SetPosition({PackedX(at) + PackedX(size) / 4, PackedY(at) + PackedY(size) / 4});
  ASSERT_TRUE(m_Application->RunPass());
  // The tooltip's text is read after a second pass with the pointer at rest.
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(std::string(screen.GetLastTooltipText().GetString()), std::to_string(marker->GetUserValue()));
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ledger_economy_chart.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The economy tab's first page: the financial pies, from the taxed sectors and the upkeep.
  CCountryGDP& gdp = Player().GetGDP();
  const std::pair<CCountryGDP::ESector, int32_t> bases[] = {
      {CCountryGDP::PRODUCTION, 300}, {CCountryGDP::SERVICES, 200}, {CCountryGDP::CONSUMPTION, 100}};
  for (const auto& [sector, base] : bases)
  {
    gdp.SetBase(sector, CFixedPoint(base));
    // The rate is given in percent, so the bases of 300, 200 and 100 yield 90, 60 and 30.
    gdp.SetTaxRate(sector, CFixedPoint(30));
  }
  Player().SetUpkeep(CFixedPoint(40));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("ledger_economy"))));
  ExpectPage(8);
  ASSERT_NE(Ledger()->GetPie(0), nullptr);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ledger_financial.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// Pages by clicks alone to one table of each of three tabs and compares a picture of each. The
// expected page is checked after each click, so a lost click is reported where it happened.
TEST_F(StatisticsLedgerGLTest, APlayerPagesToTheArmiesOfHisCountryAndItsPartnersHisFactoriesAndHisCommanders)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_statistics"))));
  ASSERT_NE(Ledger(), nullptr);
  for (int32_t page = 1; page <= 3; ++page)
  {
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("next_button"))));
    ExpectPage(page);
  }
  ASSERT_NE(Ledger()->GetTablePage(), nullptr);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ledger_all_armies.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // On through the economy tab to the factories.
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("ledger_economy"))));
  // The economy tab opens on page 8, so four clicks lead to 12. In the same way the military tab
  // opens on 19, and eleven clicks lead to 30.
  for (int32_t page = 9; page <= 12; ++page)
  {
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("next_button"))));
    ExpectPage(page);
  }
  ASSERT_NE(Ledger()->GetTablePage(), nullptr);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ledger_factories.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The military tab, on to the land commanders.
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("ledger_military"))));
  for (int32_t page = 20; page <= 30; ++page)
  {
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("next_button"))));
    ExpectPage(page);
  }
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ledger_land_commanders.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// Takes pictures of the two market pages and of the nuclear losses with a single struck province.
TEST_F(StatisticsLedgerGLTest, APlayerPagesToTheGoodsAndTheWorldMarketAndToHisNuclearLosses)
{
  CInGameScreen& screen = Launch();
  // One province of the player was struck twice.
  SNuclearImpactHistory& hit = GetNuclearStrikes(Player().GetNuclearForces()).GetImpactHistory(Player().GetOwnedProvinces().GetHeadData());
  hit.strikes = 2;
  hit.casualties = 120;
  hit.equipmentLost = 35;
  hit.divisionsDestroyed = 1;
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_statistics"))));
  ASSERT_NE(Ledger(), nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("ledger_economy"))));
  const struct
  {
    int32_t page;
    // The pages have to stand in ascending order here, because the loop below only pages forward
    // from where the last one ended.
    const char* golden;
  } shown[] = {{13, "screens/ledger_goods.png"}, {15, "screens/ledger_world_market.png"}};
  for (const auto& s : shown)
  {
    // Clicks as often as needed and not a fixed number of times: five from page 8 to 13, then two
    // more to 15.
    while (Ledger()->GetPage() < s.page)
      ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("next_button"))));
    ExpectPage(s.page);
    ASSERT_NE(Ledger()->GetTablePage(), nullptr);
    Mouse().SetPosition({1000, 740});
    ASSERT_TRUE(m_Application->RunPass());
    ExpectGoldenImage(s.golden, ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  }
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("ledger_history"))));
  while (Ledger()->GetPage() < 43)
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("next_button"))));
  ExpectPage(43);
  // One province was struck, so exactly one row has to be there before the picture is compared.
  ASSERT_EQ(Ledger()->GetTable()->GetDisplayRows().size(), 1u);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ledger_nuclear_losses.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  // Drops the strike records again, as the test of the losses page does at its end.
  ForgetNuclearStrikes(Player().GetNuclearForces());
}
