// The statistics ledger on the sample world: opened from the top bar, every page's number and title as next and
// previous walk round, the tabs' jumps, the page kept from one opening to the next, the pause while it is open,
// and the window seen and paged through SDL's event queue.
#include "screens/ledger/statisticsledger.h"

#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/textbox.h"
#include "screens/resourcebar/resourcebar.h"
#include "screens/topbar.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class StatisticsLedgerTest : public InGameScreenTest
{
protected:
  CStatisticsLedger* Ledger() const { return m_Screen->GetTopBar()->GetLedger(); }
  static std::string Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()).GetString(); }
  static std::string PageNumber(int32_t page) { return "\xA7" "C" + std::to_string(page + 1) + "\xA7" "W"; }
  void ExpectPage(int32_t page) const
  {
    ASSERT_NE(Ledger(), nullptr);
    EXPECT_EQ(Ledger()->GetPage(), page);
    EXPECT_EQ(Text(Ledger()->GetWindow(), "page_number"), PageNumber(page)) << page;
    EXPECT_EQ(Text(Ledger()->GetWindow(), "header"), Localised(CStatisticsLedger::PAGES[static_cast<size_t>(page)].title))
        << page;
  }
};
} // namespace

TEST_F(StatisticsLedgerTest, NextAndPreviousWalkEveryPageRoundWithItsNumberAndTitle)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  EXPECT_TRUE(Ledger()->IsOpen());
  ExpectPage(0);
  EXPECT_EQ(Text(Ledger()->GetWindow(), "header"), Localised("ELEDGER_NATIONAL_STATISTICS"));
  EXPECT_FALSE(Ledger()->GetWindow()->GetWindow("graph_background")->IsVisible());
  EXPECT_FALSE(Ledger()->GetWindow()->GetWindow("linechart_options")->IsVisible());
  for (int32_t page = 1; page <= CStatisticsLedger::PAGE_COUNT; ++page)
  {
    SClickAccess::Click(Ledger()->GetWindow()->GetButton("next_button"));
    ExpectPage(page % CStatisticsLedger::PAGE_COUNT);
  }
  SClickAccess::Click(Ledger()->GetWindow()->GetButton("previous_button"));
  ExpectPage(49);
  SClickAccess::Click(Ledger()->GetWindow()->GetButton("previous_button"));
  ExpectPage(48);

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
  for (int32_t page = 0; page < CStatisticsLedger::PAGE_COUNT; ++page)
  {
    const int32_t tab = CStatisticsLedger::PAGES[static_cast<size_t>(page)].tab;
    EXPECT_LE(CStatisticsLedger::TAB_PAGES[static_cast<size_t>(tab)], page) << page;
    if (tab + 1 < static_cast<int32_t>(CStatisticsLedger::TAB_PAGES.size()))
    {
      EXPECT_LT(page, CStatisticsLedger::TAB_PAGES[static_cast<size_t>(tab) + 1]) << page;
    }
  }
}

TEST_F(StatisticsLedgerTest, ClosingOnAPageReopensOnItAndTheWindowGoesAtTheNextFrame)
{
  CInGameScreen& screen = Launch();
  screen.GetTopBar()->ToggleLedger();
  ASSERT_NE(Ledger(), nullptr);
  Ledger()->ShowPage(23);
  SClickAccess::Click(Ledger()->GetWindow()->GetButton("close_button"));
  ASSERT_NE(Ledger(), nullptr) << "gone at the next frame";
  EXPECT_FALSE(Ledger()->IsOpen());
  Frame();
  EXPECT_EQ(Ledger(), nullptr);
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
    if (screen.IsPaused() == p.running)
      screen.TogglePause(false, CString());
    ASSERT_EQ(screen.IsPaused(), !p.running);
    screen.GetTopBar()->ToggleLedger();
    EXPECT_EQ(screen.IsPaused(), p.pausedWhileOpen) << p.running;
    SClickAccess::Click(Ledger()->GetWindow()->GetButton("close_button"));
    Frame();
    EXPECT_EQ(screen.IsPaused(), p.pausedAfter) << p.running;
  }
  // The resource bar's button opens the resources by country, and shows that page in a ledger already open.
  for (int32_t open = 0; open < 2; ++open)
  {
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
class StatisticsLedgerGLTest : public SdlClickTest<StatisticsLedgerTest>
{
};
} // namespace

TEST_F(StatisticsLedgerGLTest, APlayerOpensTheLedgerFromTheTopBarAndPagesBackToTheLastPage)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_statistics"))));
  ASSERT_NE(Ledger(), nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("previous_button"))));
  ExpectPage(49);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ledger_last_page.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Ledger()->GetWindow()->GetButton("close_button"))));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(Ledger(), nullptr);
}
