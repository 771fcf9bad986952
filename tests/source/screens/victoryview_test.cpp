// The victory conditions view on the sample world launched from the setup room (the player plays Eastgate): the
// ranks and texts of the country block, the shares, the daily gate, the tooltips, the goals button through SDL's
// event queue (the golden picture), and the question the finished game asks, answered by the player's click.
#include "screens/victory/victoryview.h"

#include "config/defines.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "events/victoryconditions.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "nuclear/nuclearforces.h"
#include "politics/faction.h"
#include "screens/victory/confirmvictory.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "text/localisedtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The tests write ratings, stockpiles, factions or the date straight into the launched game's
// state, make the view build its figures, and read the texts back from its window. Launch comes
// first in a test, because the other helpers reach the view, the window and the player through the
// screen pointer it stores. The view keeps its figures until the day changes or its layout is
// reloaded, so a changed value shows only after Refresh or after a frame on a new day.
class VictoryViewTest : public InGameScreenTest
{
protected:
  CInGameScreen& Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    Frame();
    return *m_Screen;
  }
  CVictoryConditionsView& View() const { return *m_Screen->GetVictoryConditionsView(); }
  CFixedWindow& Window() const { return *View().GetWindow(); }
  CCountry& Player() const { return *m_Screen->GetPlayerTag().GetCountry(); }
  std::string Shown(const char* name) const { return Text(&Window(), name); }
  // The other countries that own land, in table order.
  std::vector<CCountry*> Landed() const
  {
    // Null entries of the country table are skipped. The player is left out so that a test can
    // raise or lower rivals without touching the player's own rating.
    std::vector<CCountry*> countries;
    for (CCountry* country : State().GetCountries())
      if (country != nullptr && country != &Player() && country->GetNumberOfOwnedProvinces() > 0)
        countries.push_back(country);
    return countries;
  }
  CCountry* Landless() const
  {
    // Index 0 of the table is passed over even though it may own no land. The result is null when
    // every other country has land, so the caller asserts on it before use.
    for (CCountry* country : State().GetCountries())
      if (country != nullptr && country->GetCountryTag().GetIndex() != 0 && country->GetNumberOfOwnedProvinces() == 0)
        return country;
    return nullptr;
  }
  // The view made again from its layout, so that the next update refreshes.
  void Refresh()
  {
    // Reload discards the day's figures, and Show then builds them at once, so callers read the
    // texts without running a frame.
    View().Reload();
    View().Show();
  }
  std::string Tip(const char* name) const
  {
    // An element may be a text box or an icon, so the second lookup runs only when the first finds
    // nothing.
    const CGuiObject* element = Window().GetInstantTextBox(name);
    if (element == nullptr)
      element = Window().GetIcon(name);
    // A fatal assertion cannot be used in a function that returns a value. The failure is recorded
    // here and "(none)" is returned, which stays distinct from the empty tooltip some elements
    // really have.
    EXPECT_NE(element, nullptr) << name;
    return element != nullptr ? View().GetTooltip(element).title.GetString() : std::string("(none)");
  }
  static std::string Localised(const char* key)
  {
    // Expected texts go through the same localisation and display grammar as the game, so a
    // reworded translation does not break the tests.
    return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()).GetString();
  }

  CInGameScreen* m_Screen = nullptr;
};
} // namespace

TEST_F(VictoryViewTest, RanksCountOnlyStrictlyHigherCountriesWithLandAndTheFiguresReadAsTheyAreShown)
{
  Launch();
  const std::vector<CCountry*> others = Landed();
  ASSERT_GE(others.size(), 3u);
  CCountry* landless = Landless();
  ASSERT_NE(landless, nullptr);
  // Every country starts at 1, below the smallest player value in the cases (5), so countries the
  // cases do not set can never push the rank down.
  for (CCountry* country : State().GetCountries())
    if (country != nullptr)
      country->SetEconomyRating(CFixedPoint(1));
  // The rank is one plus the number of landed countries strictly above the player. With 50 against
  // 50, 50 and 80 only the 80 counts, giving #2; a landless 100000 is ignored, so 50 against 10,
  // 20 and 30 stays #1.
  const struct
  {
    const char* what;
    int32_t player;
    int32_t others[3];
    int32_t landless;
    const char* rank;
  } cases[] = {
      {"two equal and one higher", 50, {50, 50, 80}, 0, "#2"},
      {"a landless country far above counts for nothing", 50, {10, 20, 30}, 100000, "#1"},
      {"all above", 5, {6, 7, 8}, 0, "#4"},
      {"equal to all", 7, {7, 7, 7}, 7, "#1"},
  };
  for (const auto& c : cases)
  {
    Player().SetEconomyRating(CFixedPoint(c.player));
    for (size_t index = 0; index < 3; ++index)
      others[index]->SetEconomyRating(CFixedPoint(c.others[index]));
    landless->SetEconomyRating(CFixedPoint(c.landless));
    Refresh();
    EXPECT_EQ(Shown("economy_points_rank"), c.rank) << c.what;
    EXPECT_EQ(Shown("economy_points_value"), std::to_string(c.player)) << c.what;
  }

  CNuclearForces& forces = Player().GetNuclearForces();
  // Adding the difference from the current count brings the stockpiles to 3, 2 and 1 whatever the
  // country started with; the view shows their sum, 6.
  forces.AddICBMs(3 - forces.GetICBMs());
  forces.AddSLBMs(2 - forces.GetSLBMs());
  forces.AddNukes(1 - forces.GetNukes());
  // Raw values are thousandths, so 12500 is 12.5. The tie tells the rounding apart: cutting off or
  // rounding half to even would give 12, half away from zero gives 13.
  Player().SetEconomyRating(CFixedPoint::FromRaw(12500));
  Refresh();
  EXPECT_EQ(Shown("nukes_value"), "6");
  EXPECT_EQ(Shown("economy_points_value"), "13") << "no decimals, half away from zero";
  EXPECT_EQ(Shown("pop_value"), FormatThousands(Player().GetTotalPopulation()).GetString()) << "in full, not cut";
  EXPECT_EQ(Shown("provinces_value"), std::to_string(Player().GetNumberOfOwnedProvinces()));
  EXPECT_EQ(Shown("country_name"), Player().GetName().GetString());
  // The research share: two decimals of the percentage.
  const std::string folder = Shown("folder_value");
  EXPECT_EQ(folder, FormatPercent(Player().GetPctOfTechnologiesDoneByFolder(CString()), 2).GetString());
  // The line above compares against the same formatter the figures use, so this one pins the
  // format itself with a fixed number: 456 thousandths is 45.60%, with the trailing zero kept.
  EXPECT_EQ(FormatPercent(CFixedPoint::FromRaw(456), 2).GetString(), "45.60%");
}

TEST_F(VictoryViewTest, SharesRoundToWholePercentsAndAWorldWithoutStrengthGivesNoShare)
{
  // Shares are thousandths: 499 is 49.9% and rounds to 50, 494 is 49.4% and rounds to 49, and 4 is
  // 0.4% and rounds to 0. The -1 that stands for no share must read as 0, not as a negative
  // percentage.
  const struct
  {
    int32_t raw;
    int32_t percent;
  } cases[] = {{499, 50}, {494, 49}, {1000, 100}, {0, 0}, {-1, 0}, {4, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(CVictoryConditionsView::SharePercent(CFixedPoint::FromRaw(c.raw)), c.percent) << c.raw;

  Launch();
  for (CCountry* country : State().GetCountries())
    if (country != nullptr)
    {
      // Clearing every rating and faction leaves only the two ratings set below in the totals, so
      // the expected shares can be worked out by hand.
      country->SetMajorRating(CFixedPoint());
      country->SetFaction(nullptr);
    }
  // With a total of zero there is nothing to divide by, so the raw result is -1, which differs
  // from a real share of 0.
  EXPECT_EQ(CVictoryConditionsView::NonAlignedShare().GetRaw(), -1) << "no strength in the world";
  Player().SetMajorRating(CFixedPoint(30));
  ASSERT_GE(Landed().size(), 1u);
  Landed().front()->SetMajorRating(CFixedPoint(10));
  // Both rated countries are outside any faction, so 40 of 40 gives the full 1000.
  EXPECT_EQ(CVictoryConditionsView::NonAlignedShare().GetRaw(), 1000);
  CFaction* faction = State().GetFactions().IsEmpty() ? nullptr : State().GetFactions().GetHeadData();
  ASSERT_NE(faction, nullptr);
  // Membership is held on both sides, the country's faction and the faction's member list, so both
  // are set. The player's 30 of 40 then gives the faction 750 and leaves 250 to the non-aligned;
  // members it already had add nothing, as their ratings are zero.
  Player().SetFaction(faction);
  faction->AddMember(Player().GetCountryTag());
  EXPECT_EQ(CVictoryConditionsView::NonAlignedShare().GetRaw(), 250);
  EXPECT_EQ(CVictoryConditionsView::FactionShare(faction->GetKey()).GetRaw(), 750);
  EXPECT_EQ(CConfirmVictoryConditionResign::FindLeadingFaction(), faction);
  Refresh();
  EXPECT_EQ(Shown("vc_nonaligned_progress_text"), "25%");
}

TEST_F(VictoryViewTest, TheFiguresAreMadeOnceADayAgainOnANewDayAndAfterAReload)
{
  Launch();
  View().Show();
  Player().SetEconomyRating(CFixedPoint(41));
  Refresh();
  ASSERT_EQ(Shown("economy_points_value"), "41");
  Player().SetEconomyRating(CFixedPoint(42));
  // Hiding and showing again on the same day must not rebuild the figures, so the 42 just set
  // stays unseen even after a direct Update.
  View().Hide();
  View().Show();
  View().Update();
  EXPECT_EQ(Shown("economy_points_value"), "41") << "the same day";
  State().SetCurrentDate(CTorDate::FromHours(State().GetCurrentDate().GetHours() + 24));
  Frame();
  EXPECT_EQ(Shown("economy_points_value"), "42") << "the next day, by the screen's frame";
  Player().SetEconomyRating(CFixedPoint(43));
  View().Hide();
  Frame();
  Frame();
  // The day turns while the view is hidden. Its texts can still be read, and they keep the old 42
  // because hidden frames build nothing.
  State().SetCurrentDate(CTorDate::FromHours(State().GetCurrentDate().GetHours() + 24));
  Frame();
  EXPECT_EQ(Shown("economy_points_value"), "42") << "hidden, nothing is made";
  View().Reload();
  EXPECT_FALSE(View().IsVisible()) << "a reload opens nothing";
  View().Show();
  EXPECT_EQ(Shown("economy_points_value"), "43") << "after a reload";
  // The date does not move after this point, so only the reload can explain the 44 that the next
  // frame shows.
  Player().SetEconomyRating(CFixedPoint(44));
  View().Reload();
  ASSERT_TRUE(View().IsVisible()) << "nor closes the view";
  Frame();
  EXPECT_EQ(Shown("economy_points_value"), "44") << "the next frame after a reload";
}

TEST_F(VictoryViewTest, TooltipsFollowTheTableAndTheViewAnswersEveryElementWhileShown)
{
  CInGameScreen& screen = Launch();
  View().Show();
  EXPECT_EQ(Tip("economy_points_rank"), Localised("VC_ECONOMY_POINTS"));
  EXPECT_EQ(Tip("folder_value"), Localised("VC_RESEARCH_DONE"));
  EXPECT_EQ(Tip("vc_nonaligned_progress_text"), Localised("FACTION_MAJORITY"));
  EXPECT_EQ(Tip("country_name"), "");
  EXPECT_EQ(Tip("pop_label"), "") << "a name outside the table";
  const std::string summary = Tip("overall_points_rank");
  EXPECT_NE(summary.find(Player().GetCountryTag().GetName().GetString()), std::string::npos) << summary;
  EXPECT_NE(summary.find(Shown("overall_points_value") + " points"), std::string::npos) << summary;

  // A top place whose shown name matches no country speaks of the table's first country.
  Window().GetInstantTextBox("topname_4")->SetText(CString("Nowhere at all"));
  // The tooltip finds its country by the name shown in the same row, which is why the test
  // overwrites that text box. Comparing rfind from position 0 with 0 checks that the tooltip
  // starts with the name.
  const std::string fallback = Tip("toprating_4");
  EXPECT_EQ(fallback.rfind(State().GetCountries().front()->GetName().GetString(), 0), 0u) << fallback;
  Window().GetInstantTextBox("topname_4")->SetText(Player().GetName());
  EXPECT_EQ(Tip("topshield_4").rfind(Player().GetName().GetString(), 0), 0u);

  // The screen asks the view first while it is shown, and nothing after it.
  SToolTipText asked;
  // The title is filled beforehand, so an empty result proves that the view answered and overwrote
  // it for an element without a tooltip.
  asked.title = CString("stale");
  screen.GetElementTooltip(asked, Window().GetInstantTextBox("pop_label"));
  EXPECT_TRUE(asked.title.IsEmpty());
}

namespace
{
// Adds clicks through the event queue to the same helpers, for tests that need the mouse or
// compare a picture.
class VictoryViewGLTest : public SdlClickTest<VictoryViewTest>
{
};
} // namespace

TEST_F(VictoryViewGLTest, ThePlayerOpensTheViewFromTheMenuBarAndClosesItWithItsButton)
{
  CInGameScreen& screen = Launch();
  CButton* goals = screen.GetMenuBar()->GetButton("menubar_goals_button");
  ASSERT_NE(goals, nullptr);
  EXPECT_EQ(goals->GetFrame(), 1);
  // A fatal failure inside a helper ends only that helper, so the wrapper is needed to stop the
  // test as well.
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*goals)));
  ASSERT_TRUE(View().IsVisible());
  EXPECT_EQ(goals->GetFrame(), 2);
  EXPECT_EQ(Shown("country_name"), Player().GetName().GetString());
  EXPECT_EQ(Shown("overall_points_rank").front(), '#');
  // The pointer is moved off the button just clicked to a fixed place, and a pass is run, so that
  // the compared picture does not depend on where the click left it.
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/victory_view.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*Window().GetButton("close_button2"))));
  EXPECT_FALSE(View().IsVisible());
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(goals->GetFrame(), 1);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*goals)));
  ASSERT_TRUE(View().IsVisible());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*goals)));
  EXPECT_FALSE(View().IsVisible()) << "the button toggles";
}

TEST_F(VictoryViewTest, TheDayTheGameFinishesAsksThePlayerOnceAndPausesTheGame)
{
  CInGameScreen& screen = Launch();
  const CDefines* defines = GetDefines();
  ASSERT_NE(defines, nullptr);
  ASSERT_NE(defines->GetEndDate(), CTorDate());
  // RequestPause works as a toggle here and releases a screen that starts paused. Without this,
  // the pause checked below could be left over from the launch instead of coming from the
  // question.
  if (screen.IsPaused())
    screen.RequestPause();
  ASSERT_FALSE(screen.IsPaused());
  State().SetCurrentDate(defines->GetEndDate());
  State().DailyUpdate();
  CConfirmVictoryConditionResign* dialog = FindOpenDialog<CConfirmVictoryConditionResign>(screen);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(State().GetVictoryConditions().IsFinished());
  EXPECT_TRUE(screen.IsPaused());
  EXPECT_EQ(dialog->GetWindowTemplate().GetString(), CConfirmVictoryConditionResign::TEMPLATE);
  State().DailyUpdate();
  int32_t asked = 0;
  // The search helper returns a single dialog and could not reveal a second one, so every
  // updateable of the screen is counted after the repeated daily update.
  for (const auto& updateable : screen.GetUpdateables())
    asked += dynamic_cast<CConfirmVictoryConditionResign*>(updateable.get()) != nullptr ? 1 : 0;
  EXPECT_EQ(asked, 1) << "asked once";
}

TEST_F(VictoryViewGLTest, ThePlayerAskedToEndTheFinishedGameDeclinesAndPlaysOnThenAgreesAndLeavesIt)
{
  CInGameScreen& screen = Launch();
  // The player's faction leads: the title tells a victory.
  CFaction* faction = State().GetFactions().IsEmpty() ? nullptr : State().GetFactions().GetHeadData();
  ASSERT_NE(faction, nullptr);
  for (CCountry* country : State().GetCountries())
    if (country != nullptr)
      country->SetMajorRating(CFixedPoint(country == &Player() ? 10 : 1));
  Player().SetFaction(faction);
  faction->AddMember(Player().GetCountryTag());

  // The start's popups closed, so that they cover nothing.
  while (CTorDialog* popup = FindOpenDialog<CTorDialog>(screen))
    popup->OnAgree();
  ASSERT_TRUE(m_Application->RunPass());
  // The question is opened directly, so this test needs neither the end date nor a daily update.
  screen.ConfirmResign();
  CConfirmVictoryConditionResign* dialog = FindOpenDialog<CConfirmVictoryConditionResign>(screen);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetTitle().GetString(), Localised("CONFIRM_VC_VICTORY"));
  EXPECT_NE(dialog->GetDescription().GetString().find(faction->GetName().GetString()), std::string::npos);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/victory_confirm.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetDeclineButton())));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(FindOpenDialog<CConfirmVictoryConditionResign>(screen), nullptr);
  EXPECT_EQ(m_Application->GetIdler(), &screen) << "declined, the game goes on";

  // Another faction leads now: a defeat; agreeing leaves the game for the front end.
  for (CCountry* country : State().GetCountries())
    if (country != nullptr && country != &Player())
      country->SetMajorRating(CFixedPoint(100));
  screen.ConfirmResign();
  // The declined dialog has been closed, so the pointer is looked up again instead of being
  // reused.
  dialog = FindOpenDialog<CConfirmVictoryConditionResign>(screen);
  ASSERT_NE(dialog, nullptr);
  const CFaction* leader = CConfirmVictoryConditionResign::FindLeadingFaction();
  ASSERT_NE(leader, nullptr);
  // The expected title follows the leader actually found. Other members of the player's faction
  // were raised to 100 too, so that faction may still lead.
  EXPECT_EQ(dialog->GetTitle().GetString(), Localised(leader == faction ? "CONFIRM_VC_VICTORY" : "CONFIRM_VC_DEFEAT"));
  // A frame draws the new window before the player clicks it.
  ASSERT_TRUE(m_Application->RunPass());
  // The screen is gone with the click's pass: the application runs the front end.
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*dialog->GetAgreeButton())));
  // Only the application may be used from here on; the screen reference, the dialog and the
  // helpers that go through the stored screen pointer are no longer valid.
  EXPECT_NE(dynamic_cast<CFrontEnd*>(m_Application->GetIdler()), nullptr) << "the game was left";
}
