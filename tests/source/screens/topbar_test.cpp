// The top bar and the in-game menu on the sample world launched from the setup room: the bar's texts and frames
// from the player's country, its country-screen buttons, and the menu's pause.
#include "screens/country/countryview.h"
#include "screens/sidemenu/sidemenu.h"
#include "screens/topbar.h"

#include "app/exiting.h"
#include "audio/sound.h"
#include "commands/controlcommands.h"
#include "config/settings.h"
#include "country/country.h"
#include "economy/countrygdp.h"
#include "economy/goodspool.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/inputevent.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "net/session.h"
#include "nuclear/doomsdayclock.h"
#include "politics/minister.h"
#include "screens/wariconentry.h"
#include "script/version.h"
#include "source/screens/screenfixture.h"
#include "state/statechecksum.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"
#include "support/sdlqueuewindows.h"
#include "support/soundrecorder.h"
#include "support/wars.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Text, Frame and Shown find elements by their layout name in the bar's window and read what the
// last Update left there. They use m_Bar without checking it, so a test has to set it after the
// launch and before the first helper call.
class TopBarTest : public InGameScreenTest
{
protected:
  // The doomsday clock is set through a static call, so a value left by one test would reach the
  // next; it goes back to its start value before the base fixture tears the screen down.
  void TearDown() override
  {
    CDoomsdayClock::Set(CDoomsdayClock::START_VALUE);
    InGameScreenTest::TearDown();
  }
  // Looks for an instant text box first and then for a plain one of the same name. An element in
  // neither place gives "(none)", so a renamed element fails as a readable mismatch and not as a
  // null pointer.
  std::string Text(const char* name) const
  {
    CFixedWindow* window = m_Bar->GetWindow();
    if (CInstantTextBox* box = window->GetInstantTextBox(name))
      return box->GetText().GetString();
    CTextBox* box = window->GetTextBox(name);
    return box != nullptr ? box->GetText().GetString() : "(none)";
  }
  // An absent icon gives -99, which no expectation here uses, so it cannot pass for a real frame.
  int32_t Frame(const char* name) const
  {
    CIcon* icon = m_Bar->GetWindow()->GetIcon(name);
    return icon != nullptr ? icon->GetFrame() : -99;
  }
  // Hidden and absent both read as false. A negative check therefore means more when the same name
  // is also seen shown in another state, as with "tech_progress_text" and "pol_election_year".
  // Plain text boxes are not searched.
  bool Shown(const char* name) const
  {
    CFixedWindow* window = m_Bar->GetWindow();
    CGuiObject* element = window->GetInstantTextBox(name);
    if (element == nullptr)
      element = window->GetIcon(name);
    return element != nullptr && element->IsVisible();
  }

  CTopBar* m_Bar = nullptr;
};

// The colour codes are the byte 0xA7 and one character. The literal for F is split because F is a
// hex digit: written in one piece, the escape would take it in and no longer mean the byte 0xA7.
// END closes the gross product's text.
const std::string F = "\xA7" "F";
const std::string H = "\xA7" "H";
const std::string I = "\xA7" "I";
const std::string END = "\xA7" "!";
} // namespace

// Each part writes straight into the player's country, calls Update and reads the window again.
// Raw fixed-point values are thousandths: 50000 is 50 and 1 is 0.001, which lets a case stand one
// smallest step past a threshold.
TEST_F(TopBarTest, TheBarShowsThePlayersFiguresByTheirThresholds)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  m_Bar = screen.GetTopBar();
  ASSERT_NE(m_Bar, nullptr);
  ASSERT_NE(m_Bar->GetWindow(), nullptr);
  EXPECT_TRUE(m_Bar->GetWindow()->IsVisible());
  CCountry& country = *screen.GetPlayerTag().GetCountry();

  struct SStock
  {
    int32_t raw;
    std::string text;
  };
  // 99999.000 is still written out in full; one thousandth more passes the limit and is shown in
  // thousands, where 99.999001 rounds to "100K". 150000 gives "150K".
  for (const SStock& stock : {SStock{99999000, F + "99999"}, SStock{99999001, F + "100K"}, SStock{150000000, F + "150K"}})
  {
    country.GetPool().Set(GOODS_FUEL, CFixedPoint::FromRaw(stock.raw));
    m_Bar->Update();
    EXPECT_EQ(Text("fuel_number"), stock.text) << stock.raw;
    EXPECT_EQ(Frame("icon_fuel"), 1) << "no income or expense: steady";
  }

  // The trends are the day's accounts: what the land made against what the armies used, where supplies moved by
  // convoy are no income.
  struct STrend
  {
    ECountryPool pool;
    int32_t amount;
    int32_t frame;
  };
  // The amounts pile up, since no pool is cleared between the rows. Home 5 against usage 0 rises
  // (frame 3); 5 against 7 falls (2); 9 by convoy leave it falling, though counted as income they
  // would make it 14 against 7; 2 bought make it 7 against 7, steady (1).
  for (const STrend& trend : {STrend{POOL_HOME, 5, 3}, STrend{POOL_USAGE, 7, 2}, STrend{POOL_CONVOYED_IN, 9, 2},
                              STrend{POOL_BOUGHT, 2, 1}})
  {
    country.GetPool(trend.pool).Set(GOODS_SUPPLIES, CFixedPoint(trend.amount));
    m_Bar->Update();
    EXPECT_EQ(Frame("icon_supplies"), trend.frame) << trend.pool;
  }
  for (const ECountryPool pool : {POOL_HOME, POOL_USAGE, POOL_CONVOYED_IN, POOL_BOUGHT})
    country.GetPool(pool).Clear();

  struct SUnity
  {
    int32_t raw;
    std::string text;
    int32_t frame;
  };
  // The colour and frame follow the exact value and the text its rounding. 50.001 still reads
  // "50%" but is above the upper limit, and 9.999 reads "10%" but is below the lower one. The
  // limits themselves, 50 and 10, count as the middle band.
  for (const SUnity& unity : {SUnity{50000, F + "50%", 1}, SUnity{50001, I + "50%", 3}, SUnity{9999, H + "10%", 2},
                              SUnity{10000, F + "10%", 1}})
  {
    country.SetNationalUnity(CFixedPoint::FromRaw(unity.raw));
    m_Bar->Update();
    EXPECT_EQ(Text("national_unity_number"), unity.text) << unity.raw;
    EXPECT_EQ(Frame("icon_national_unity"), unity.frame) << unity.raw;
  }

  CDoomsdayClock::Set(10);
  m_Bar->Update();
  EXPECT_EQ(Frame("doomsday_clock"), 8);

  // Research: none, then two projects at 20 % and 60 %, then one of no need beside one at 50 %.
  ASSERT_TRUE(country.GetCurrentResearch().empty()) << "the sample's player researches nothing at the start";
  m_Bar->Update();
  EXPECT_FALSE(Shown("tech_progress_text"));
  EXPECT_FALSE(Shown("tech_progress"));
  EXPECT_EQ(Frame("tech_proj_icon"), 1);
  const CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  ASSERT_GE(technologies.GetTechnologyCount(), 2);
  CTechnology* first = technologies.GetTechnologyByIndex(0);
  CTechnology* second = technologies.GetTechnologyByIndex(1);
  CTechnologyStatus& status = country.GetTechnologyStatus();
  // With a time factor of one the cost is the project's whole need, so progress 2000 of cost 10000
  // is 20 %. Both numbers are raw values, and their ratio is what counts.
  const auto project = [&status](const CTechnology* technology, int32_t cost, int32_t progress)
  {
    status.SetCostBasis(technology->GetIndex(), CFixedPoint::FromRaw(cost));
    status.SetTimeFactor(technology->GetIndex(), CFixedPoint::One());
    status.SetProgress(technology->GetIndex(), CFixedPoint::FromRaw(progress));
  };
  country.StartResearch(*first, 1);
  country.StartResearch(*second, 1);
  project(first, 10000, 2000);
  project(second, 10000, 6000);
  m_Bar->Update();
  // The bar shows the mean of the projects: (20 + 60) / 2 = 40. The icon's frame carries the same
  // number as the text.
  EXPECT_EQ(Text("tech_progress_text"), "40%");
  EXPECT_EQ(Text("tech_proj_text"), F + "2");
  EXPECT_TRUE(Shown("tech_progress_text"));
  EXPECT_EQ(Frame("tech_progress"), 40);
  EXPECT_EQ(Frame("tech_proj_icon"), 2);
  // A cost of 0 has no ratio to take. The project adds 0 but still counts in the divisor: (0 + 50)
  // / 2 = 25, where leaving it out would give 50.
  project(first, 0, 0);
  project(second, 10000, 5000);
  m_Bar->Update();
  EXPECT_EQ(Text("tech_progress_text"), "25%") << "a need of 0 counts as nothing done";
  EXPECT_EQ(Frame("tech_progress"), 25);

  // The date is the game's, between its colour codes.
  EXPECT_EQ(Text("DateText").substr(0, 2), "\xA7" "b");
  EXPECT_NE(Text("DateText").find("1936"), std::string::npos) << Text("DateText");
}

TEST_F(TopBarTest, TheGrossProductDissentTrendElectionAndWarListFollowTheCountry)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  m_Bar = screen.GetTopBar();
  ASSERT_NE(m_Bar, nullptr);
  CCountry& country = *screen.GetPlayerTag().GetCountry();

  // The gross product is the three sectors' bases, in thousands from 1000 on.
  CCountryGDP& gdp = country.GetGDP();
  // The sum is 1200 + 300 + 0.5 = 1500.5, shown in thousands with two decimals as "1.50" and a K;
  // the half is lost in the rounding. The second round, 3 × 250 = 750, stays below 1000 and has
  // neither decimals nor K.
  gdp.SetBase(CCountryGDP::PRODUCTION, CFixedPoint::FromRaw(1200000));
  gdp.SetBase(CCountryGDP::SERVICES, CFixedPoint::FromRaw(300000));
  gdp.SetBase(CCountryGDP::CONSUMPTION, CFixedPoint::FromRaw(500));
  m_Bar->Update();
  EXPECT_EQ(Text("gdp_number"), F + "1.50" + F + "K" + END);
  for (const CCountryGDP::ESector sector : {CCountryGDP::PRODUCTION, CCountryGDP::SERVICES, CCountryGDP::CONSUMPTION})
    gdp.SetBase(sector, CFixedPoint::FromRaw(250000));
  m_Bar->Update();
  EXPECT_EQ(Text("gdp_number"), F + "750" + END);

  // Dissent: falling is good, rising bad.
  struct SDissent
  {
    int32_t increase;
    int32_t decrease;
    std::string colour;
    int32_t frame;
  };
  country.SetDissent(CFixedPoint::FromRaw(12340));
  for (const SDissent& dissent : {SDissent{0, 100, I, 3}, SDissent{0, 0, F, 1}, SDissent{1000, 0, H, 2}})
  {
    // The modifier is emptied for each row, because AddValue would otherwise add to the row
    // before. The dissent itself stays at 12.34 throughout: only the balance of increase and
    // decrease moves the colour and the frame.
    CModifier& modifier = country.GetGlobalModifier();
    modifier.Clear();
    for (const auto& [slot, raw] : {std::pair{MODIFIER_DISSENT_INCREASE, dissent.increase},
                                    std::pair{MODIFIER_DISSENT_DECREASE, dissent.decrease}})
    {
      SModifierValue value;
      value.value = CFixedPoint::FromRaw(raw);
      value.key = CModifierDefinition::Get(slot);
      modifier.AddValue(value);
    }
    m_Bar->Update();
    EXPECT_EQ(Text("dissent_number"), dissent.colour + "12.34") << dissent.increase << " " << dissent.decrease;
    EXPECT_EQ(Frame("icon_dissent"), dissent.frame) << dissent.increase << " " << dissent.decrease;
  }

  // The next election: the last one and the government's term; none without elections or when they are off.
  const CGovernment& before = country.GetGovernment();
  // The country goes on using this very object: the terms read into it further down show in the
  // bar without a second SetGovernment. That is why the former government is put back before the
  // test ends and this local one goes away.
  CGovernment republic(CString("republic"), 1);
  country.SetGovernment(republic);
  m_Bar->Update();
  EXPECT_FALSE(Shown("pol_election_year")) << "a government without elections";
  republic.ReadFile(*MakeReader("duration = 48 election = yes"));
  CTorDate last;
  // The text is year, month, day and hour. The term of 48 is in months, so 30 November 1933 leads
  // to 30 November 1937, which the bar writes day first.
  last.ParseText("1933.11.30.0");
  country.SetLastElection(last);
  m_Bar->Update();
  EXPECT_TRUE(Shown("pol_election_year"));
  EXPECT_EQ(Text("pol_election_year"), "30.11.1937");
  // The government still holds elections here; the country's own switch alone hides the date.
  country.SetNoElection(true);
  m_Bar->Update();
  EXPECT_FALSE(Shown("pol_election_year")) << "elections suspended";
  country.SetNoElection(false);
  country.SetGovernment(before);

  // The war list: rebuilt when the number of enemies changes, not when one enemy takes another's place.
  const auto listed = [this]
  {
    std::vector<std::string> tags;
    CGuiListbox* list = m_Bar->GetWindow()->GetListbox("diplo_status");
    // A missing list gives no tags, and rows that are not war icons are passed over. The tags come
    // in row order, so the comparisons below check the order of the flags too.
    for (int32_t row = 0; list != nullptr && row < list->GetItemCount(); ++row)
      if (const auto* entry = dynamic_cast<const CWarIconEntry*>(list->GetItem(row)))
        tags.push_back(CCountryDataBase::GetInstance()->GetCountry(entry->GetCountry())->GetCountryTag().GetTag());
    return tags;
  };
  const CCountryTag player = country.GetCountryTag();
  ASSERT_EQ(player, Tag("EGT"));
  m_Bar->Update();
  EXPECT_EQ(listed(), (std::vector<std::string>{"DUN"})) << "the sample's war at the start";
  // Ending or starting wars and the country's at-war flag are handled separately here: the test
  // sets the flag itself beside each change between war and peace.
  EndEveryWar();
  country.SetAtWar(false);
  m_Bar->Update();
  EXPECT_TRUE(Shown("diplo_peace"));
  StartWar(Tag("WMA"), player);
  StartWar(Tag("LKL"), player);
  country.SetAtWar(true);
  m_Bar->Update();
  EXPECT_FALSE(Shown("diplo_peace"));
  EXPECT_EQ(listed(), (std::vector<std::string>{"WMA", "LKL"}));
  // Both changes are made before the next Update, so the bar sees two enemies before and two
  // after. An Update between them would see one, and the list would be rebuilt.
  EndWar(Tag("LKL"), player);
  StartWar(Tag("DUN"), player);
  m_Bar->Update();
  EXPECT_EQ(listed(), (std::vector<std::string>{"WMA", "LKL"})) << "the same number of enemies keeps the old flags";
  // Two enemies become one, so the list is rebuilt from the wars as they now stand. DUN, passed
  // over in the step before, appears at last.
  EndWar(Tag("WMA"), player);
  m_Bar->Update();
  EXPECT_EQ(listed(), (std::vector<std::string>{"DUN"}));
  EndEveryWar();
  country.SetAtWar(false);
  m_Bar->Update();
  EXPECT_TRUE(Shown("diplo_peace"));
}

// A top bar layout without an element the bar fills: the rest is refreshed as ever.
TEST_F(TopBarTest, ALayoutWithoutTheDefconIconRefreshesTheRest)
{
  // Read and written in binary, so the copy keeps the layout's bytes, line ends included, apart
  // from the line cut out.
  std::ifstream in(std::filesystem::path(KESTREL_DATA_DIR) / "interface" / "ingame.gui", std::ios::binary);
  std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t defcon = layout.find("iconType = { name = \"defcon\"");
  ASSERT_NE(defcon, std::string::npos);
  // Cuts the icon's whole line, which must hold the complete entry. With line breaks at 100 before
  // it and 160 after it, the cut starts at 101 and takes 160 - 100 = 60 characters, so the closing
  // break goes too and no empty line stays.
  layout.erase(layout.rfind('\n', defcon) + 1, layout.find('\n', defcon) - layout.rfind('\n', defcon));
  // The edited layout has to be in place before the launch, which builds the bar from it. The
  // temporary stream below closes at the end of its statement, so the file is complete by then.
  std::filesystem::create_directories(m_Root / "data" / "interface");
  std::ofstream(m_Root / "data" / "interface" / "ingame.gui", std::ios::binary) << layout;

  CInGameScreen& screen = LaunchFromTheSetupRoom();
  m_Bar = screen.GetTopBar();
  ASSERT_NE(m_Bar, nullptr);
  ASSERT_NE(m_Bar->GetWindow(), nullptr);
  // Shows that the edited layout was the one loaded; with the icon still there the rest of the
  // test would prove nothing.
  EXPECT_EQ(m_Bar->GetWindow()->GetIcon("defcon"), nullptr);
  CCountry& country = *screen.GetPlayerTag().GetCountry();
  country.GetPool().Set(GOODS_FUEL, CFixedPoint::FromRaw(150000000));
  country.SetNationalUnity(CFixedPoint::FromRaw(9999));
  m_Bar->Update();
  EXPECT_EQ(Text("fuel_number"), F + "150K");
  EXPECT_EQ(Text("national_unity_number"), H + "10%");
  EXPECT_EQ(Frame("icon_national_unity"), 2);
}

TEST_F(TopBarTest, AnAbsentCountryScreenKeepsTheMapAndTheMenuPausesOnlyAGameItFoundRunning)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  m_Bar = screen.GetTopBar();
  ASSERT_NE(m_Bar, nullptr);
  // The technology screen taken out: its slot is empty.
  screen.SetCountryView(2, nullptr);
  // Emptied so that the lines read below come from this click and not from the launch.
  m_Log.Clear();
  SClickAccess::Click(m_Bar->GetWindow()->GetButton("topbarbutton_tech"));
  EXPECT_EQ(Lines(LOG_KERNEL_RELEASE, "The country screen"),
            (std::vector<std::string>{"The country screen 2 is not built yet"}));
  EXPECT_FALSE(screen.IsAnyCountryViewOpen());

  CFixedWindow* menu = screen.GetInGameMenu();
  ASSERT_NE(menu, nullptr);
  CFixedWindow* panel = menu->GetWindow("menu_panel");
  CFixedWindow* save = menu->GetWindow("menu_save");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(screen.IsPaused()) << "the start leaves the game paused";
  // Opened while paused: still paused after closing.
  SClickAccess::Click(m_Bar->GetWindow()->GetButton("topbar_menubutton"));
  EXPECT_TRUE(menu->IsVisible());
  EXPECT_TRUE(panel->IsVisible());
  // Closing undoes a pause that the menu itself made. The game was already paused when the menu
  // opened, so there is nothing to undo.
  SClickAccess::Click(panel->GetButton("menu_close_button"));
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_TRUE(screen.IsPaused());

  // Opened while running: paused, and the save page's cancel goes back to the main page, still paused.
  screen.TogglePause(false, CString());
  ASSERT_FALSE(screen.IsPaused());
  SClickAccess::Click(m_Bar->GetWindow()->GetButton("topbar_menubutton"));
  EXPECT_TRUE(screen.IsPaused());
  SClickAccess::Click(panel->GetButton("menu_save_button"));
  EXPECT_TRUE(save->IsVisible());
  EXPECT_FALSE(panel->IsVisible());
  SClickAccess::Click(save->GetButton("cancel"));
  EXPECT_TRUE(menu->IsVisible());
  EXPECT_TRUE(panel->IsVisible());
  EXPECT_FALSE(save->IsVisible());
  EXPECT_TRUE(screen.IsPaused());
  // Closed: running again, once.
  SClickAccess::Click(panel->GetButton("menu_close_button"));
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_FALSE(screen.IsPaused());
  // A second close with no menu open must leave the game running. A close that simply toggled the
  // pause would stop it here.
  screen.CloseMainMenu();
  EXPECT_FALSE(screen.IsPaused());
}

TEST_F(TopBarTest, ResignGoesBackToTheMenuWithTheWorldAtItsStartAndQuitEndsWithStatusZero)
{
  // Notes each exit code and still passes it on, because the main loop needs the real quit message
  // to end. The list shows both the status and that it was posted once.
  struct SQuitWindows : GameWindows
  {
    void PostQuitMessage(int32_t exitCode) override
    {
      codes.push_back(exitCode);
      GameWindows::PostQuitMessage(exitCode);
    }
    std::vector<int32_t> codes;
  } windows;
  SetWindowInterface(&windows);
  CInGameScreen& first = LaunchFromTheSetupRoom();
  const CTorDate start = State().GetCurrentDate();
  // The checksums are kept as a list beside their total: the total decides whether the two starts
  // are equal, and the list lets a failure name the first part that differs.
  const CStateChecksums::List firstList = CStateChecksums::Compute(State());
  const uint64_t firstStart = CStateChecksums::Total(firstList);
  // The game runs on a while before the player resigns.
  CTorDate later = start;
  // Moves the date away from the start; without this the date check after resigning would hold
  // even if nothing had been reset.
  later.AddDays(40);
  State().SetCurrentDate(later);
  SClickAccess::Click(first.GetTopBar()->GetWindow()->GetButton("topbar_menubutton"));
  ASSERT_NO_FATAL_FAILURE(ChooseAndAgree(first, "menu_resign_button"));
  EXPECT_EQ(m_Application->GetIdler(), &first) << "the request waits for the frame's end";
  // The pass carries out the waiting request and puts the front end in the screen's place. The
  // reference to the first screen is not used after this point.
  ASSERT_TRUE(m_Application->RunPass());
  auto* frontEnd = dynamic_cast<CFrontEnd*>(m_Application->GetIdler());
  ASSERT_NE(frontEnd, nullptr);
  EXPECT_EQ(State().GetCurrentDate(), start);
  EXPECT_FALSE(State().IsGameStarted());

  // Play with the same start and nation: the world is as at the first start.
  CInGameScreen& second = LaunchFrom(*frontEnd);
  EXPECT_EQ(second.GetPlayerTag(), Tag("EGT"));
  const CStateChecksums::List secondList = CStateChecksums::Compute(State());
  const CStateChecksums::SEntry* differing = CStateChecksums::FindFirstDifference(secondList, firstList);
  EXPECT_EQ(CStateChecksums::Total(secondList), firstStart)
      << "first difference: " << (differing != nullptr ? CStateChecksums::Describe(*differing) : std::string("none"));

  SClickAccess::Click(second.GetTopBar()->GetWindow()->GetButton("topbar_menubutton"));
  ASSERT_NO_FATAL_FAILURE(ChooseAndAgree(second, "menu_quit_button"));
  EXPECT_TRUE(windows.codes.empty()) << "the request waits for the frame's end";
  // Quitting takes two passes: this one posts the quit message and still reports that the loop
  // goes on, the next one meets the message and returns false.
  EXPECT_TRUE(m_Application->RunPass());
  EXPECT_EQ(windows.codes, (std::vector<int32_t>{0}));
  EXPECT_TRUE(IsExiting());
  EXPECT_FALSE(m_Application->RunPass()) << "the quit message ends the main loop";
  // The application is taken down while the recording windows object is still installed. The
  // fixture's own object is then put back before the local one goes out of scope.
  m_Application.reset();
  SetWindowInterface(&m_Windows);
}

namespace
{
// Clicks here go to points on the screen, so a button has to be where the layout puts it and be
// reachable there. It builds on the in-game fixture and not on TopBarTest, so it has none of that
// class's helpers.
class TopBarGLTest : public SdlClickTest<InGameScreenTest>
{
};
} // namespace

TEST_F(TopBarGLTest, TheHudShowsTheTopBarAndItsMenuButtonOpensTheInGameMenu)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  // The pointer rests at the middle of the 1024 × 768 picture, so that neither it nor an element
  // under it changes the image from run to run.
  Mouse().SetPosition({512, 384});
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/hud_topbar.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  CButton* button = screen.GetTopBar()->GetWindow()->GetButton("topbar_menubutton");
  ASSERT_NE(button, nullptr);
  const CPoint<int32_t> centre = CentreOf(*button);
  ASSERT_NO_FATAL_FAILURE(ClickAt(centre));
  ASSERT_TRUE(screen.IsMainMenuOpen()) << "clicked at " << centre.x << ", " << centre.y;
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/ingame_menu_open.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The menu's own button closes it through the same path.
  CButton* close = screen.GetInGameMenu()->GetWindow("menu_panel")->GetButton("menu_close_button");
  ASSERT_NE(close, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*close)));
  EXPECT_FALSE(screen.IsMainMenuOpen());
}

TEST_F(TopBarGLTest, ClickingTheCurrentMapModesButtonSelectsItAgainWithoutTheSelectorsClick)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  ASSERT_TRUE(m_Application->RunPass());
  std::vector<int32_t> played;
  // The recorder writes into the local list through its pointer, so it has to be taken out again
  // before that list goes away.
  SetSoundDevice(new CSoundRecorder(&played));
  const int32_t click = GetSoundIndex("click", false);
  ASSERT_GE(click, 0);
  CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  // The buttons play their own "click"; a new mode's selector plays one more.
  const struct
  {
    const char* button;
    int32_t mode;
    uint32_t layerMask;
    long clicks;
  } clicks[] = {
      {"mapmode_2", 1, 0xEFBE, 2},
      {"mapmode_2", 1, 0xEFBE, 1},
      {"mapmode_1", 0, 0xEFFF, 2},
      {"mapmode_1", 0, 0xEFFF, 1},
  };
  // The rows build on one another: each starts in the mode the row before left. The first click on
  // a button changes the mode and sounds twice, the second finds the mode already set and sounds
  // once, yet must still write the layer mask.
  for (const auto& test : clicks)
  {
    SCOPED_TRACE(std::string(test.button) + " in mode " + std::to_string(screen.GetMapMode()));
    CButton* button = screen.GetMenuBar()->GetButton(test.button);
    ASSERT_NE(button, nullptr);
    // Cleared, so that a selection shows by writing the mode's mask again.
    options.SetLayerMask(0);
    // Emptied in each round, so the count covers this one click.
    played.clear();
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
    EXPECT_EQ(screen.GetMapMode(), test.mode);
    EXPECT_EQ(options.GetLayerMask(), test.layerMask);
    EXPECT_EQ(button->GetFrame(), 2);
    EXPECT_EQ(std::count(played.begin(), played.end(), click), test.clicks);
  }
  ClearSoundDevice();
}

TEST_F(TopBarGLTest, ThePlusSpeedButtonOnAMultiplayerClientPostsNothing)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  ASSERT_TRUE(m_Application->RunPass());
  CSession* local = screen.GetSession();
  CSession client("ClientSession", "NoAdress", SESSION_KIND_CLIENT, 0, 32, 0, 0, CVersion());
  client.SetMachineId(2);
  CTopBar& bar = *screen.GetTopBar();
  // Looks the button up anew at each call, because Reload builds a new window and a pointer kept
  // from before would belong to the old one.
  const auto speedUp = [&bar] { return bar.GetWindow()->GetButton("button_speedup"); };
  // The machine that steers the clock, then a client: the bar's buttons are made for the session they serve.
  for (CSession* session : {local, &client})
  {
    const bool isClient = session == &client;
    SCOPED_TRACE(isClient ? "client" : "single player");
    screen.SetSession(session);
    ASSERT_TRUE(bar.Reload());
    ASSERT_NE(speedUp(), nullptr);
    // The rebuilt window takes its place on the screen in the frame.
    ASSERT_TRUE(m_Application->RunPass());
    EXPECT_EQ(speedUp()->IsDisabledState(), isClient);
    const int32_t speed = State().GetSpeed();
    // The single-player round expects the speed to go up by exactly one, which needs a start below
    // the top step. The client round expects the same speed as before the click.
    ASSERT_LT(speed, 4) << "room for a step";
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*speedUp())));
    ASSERT_TRUE(m_Application->RunPass());
    EXPECT_EQ(State().GetSpeed(), isClient ? speed : speed + 1);
    EXPECT_TRUE(client.GetConnection()->HasSentCommandsBefore(1)) << "nothing waits to go to the host";
  }
  // The client's transport does show a posted command.
  client.PostCommand(std::make_unique<CIncreaseGameSpeedCommand>());
  EXPECT_FALSE(client.GetConnection()->HasSentCommandsBefore(1));
  // The screen gets its own session back and the bar is rebuilt for it before the local client
  // session goes out of scope.
  screen.SetSession(local);
  ASSERT_TRUE(bar.Reload());
}

TEST_F(TopBarTest, AMapViewButtonTogglesItsSideMenuAloneAndPressesItsButtonAlone)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  m_Bar = screen.GetTopBar();
  ASSERT_NE(m_Bar, nullptr);
  const std::array<const char*, 6> buttons = {"button_viewprovinces", "button_viewarmy",   "button_viewair",
                                              "button_viewnaval",     "button_viewcombat", "button_viewdeploy"};
  // A side menu that does not exist counts as closed. The six flags stand in the same order as the
  // button names above, so position 1 is "button_viewarmy" in both lists.
  const auto open = [&screen]
  {
    std::vector<bool> flags;
    for (int32_t index = 0; index < 6; ++index)
      flags.push_back(screen.GetSideMenu(index) != nullptr && screen.GetSideMenu(index)->IsOpen());
    return flags;
  };
  const auto frames = [&]
  {
    std::vector<int32_t> shown;
    for (const char* name : buttons)
      shown.push_back(m_Bar->GetWindow()->GetButton(name)->GetFrame());
    return shown;
  };
  for (const char* name : buttons)
    ASSERT_NE(m_Bar->GetWindow()->GetButton(name), nullptr) << name;

  // The handler is called directly with the view's index. Each check reads all six menus and all
  // six buttons, so a second menu left open or a second button left pressed shows as well; frame 2
  // is pressed, frame 1 is not.
  m_Bar->OnViewButton(1);
  EXPECT_EQ(open(), (std::vector<bool>{false, true, false, false, false, false}));
  EXPECT_EQ(frames(), (std::vector<int32_t>{1, 2, 1, 1, 1, 1}));
  // Another view: the open menu closes and the other opens.
  m_Bar->OnViewButton(3);
  EXPECT_EQ(open(), (std::vector<bool>{false, false, false, true, false, false}));
  EXPECT_EQ(frames(), (std::vector<int32_t>{1, 1, 1, 2, 1, 1}));
  // The same view again: closed, nothing opens.
  m_Bar->OnViewButton(3);
  EXPECT_EQ(open(), std::vector<bool>(6, false));
  EXPECT_EQ(frames(), std::vector<int32_t>(6, 1));
  // A view without a menu opens none.
  screen.ToggleSideMenu(6);
  // The valid views are 0 to 5, so 6 is the first index past them. All menus were closed before
  // the call, and they must still be.
  EXPECT_EQ(open(), std::vector<bool>(6, false));
}
