#include "screens/tutorial/tutorial.h"

#include "country/country.h"
#include "log/logcategories.h"
#include "screens/tutorial/tutorialchapter.h"
#include "screens/tutorial/tutorialeffect.h"
#include "screens/tutorial/tutorialhost.h"
#include "screens/tutorial/tutorialpage.h"
#include "screens/tutorial/tutorialtrigger.h"
#include "unit/unittemplate.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/testfolders.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// Keeps every request as "kind value y name" and answers the questions from a table of "kind value argument name".
class RecordingHost : public CTutorialHost
{
public:
  // The x argument is not kept, so no expectation below covers it. An empty name adds nothing, not
  // even a space: kind 3, value 31, y 0 and the name "First" give "3 31 0 First", while kind 3,
  // value 35, y 5 without a name gives "3 35 5".
  void HandleTutorialRequest(int32_t kind, int32_t value, int32_t x, int32_t y, const CString& name) override
  {
    std::string text = std::to_string(kind) + " " + std::to_string(value) + " " + std::to_string(y);
    if (!name.IsEmpty())
      text += std::string(" ") + name.GetCharPtr();
    requests->push_back(text);
  }
  bool TestTutorialState(int32_t kind, int32_t value, int32_t argument, const CString& name) override
  {
    const std::string key = std::to_string(kind) + " " + std::to_string(value) + " " + std::to_string(argument) +
                            (name.IsEmpty() ? "" : std::string(" ") + name.GetCharPtr());
    // The question is noted before it is looked up, so the list also shows the ones without an
    // answer in the table. Such a question counts as false, and find leaves the table as the test
    // filled it, where operator[] would add an entry.
    asked->push_back(key);
    const auto found = states->find(key);
    return found != states->end() && found->second;
  }
  bool IsPaused() const override { return *paused; }
  float GetCameraHeight() const override { return *height; }
  // A change of height is stored but not recorded, which is why "zoom = 300" in an effect has no
  // line of its own among the expected requests.
  void SetCameraHeight(float value) override { *height = value; }
  void SetZoomLocked(bool locked) override { requests->push_back(locked ? "zoom locked" : "zoom free"); }
  void CenterOnProvince(int32_t province) override { requests->push_back("goto " + std::to_string(province)); }
  int32_t GetGameSpeed() const override { return *speed; }
  // The new speed is stored as well as recorded, so the next GetGameSpeed returns it. The test of
  // the held speed relies on this: without the store, each update would find the old speed again.
  void SetGameSpeed(int32_t value) override
  {
    requests->push_back("speed " + std::to_string(value));
    *speed = value;
  }
  void ShowOutlinerSection(const CString& name, bool show) override
  {
    requests->push_back(std::string(show ? "show " : "hide ") + name.GetCharPtr());
  }
  void PlaceUnit(std::shared_ptr<const CUnitTemplate> unit, const CCountryTag& owner) override
  {
    requests->push_back("place " + unit->GetName().GetStdString() + " for " + owner.GetTag());
  }
  bool IsInGameMenuVisible() const override { return *menu; }
  CCountryTag GetPlayerTag() const override { return *player; }
  void PlayHintSound() override { requests->push_back("hint"); }
  void OpenQuitDialog() override { requests->push_back("quit"); }
  CGui* GetGui() const override { return nullptr; }
  C2dObject* GetGuiRoot() const override { return nullptr; }

  // The host owns none of this. Its methods read through the pointers without a check, so a host
  // has to come from MakeHost, which fills them all.
  std::vector<std::string>* requests = nullptr;
  std::vector<std::string>* asked = nullptr;
  std::map<std::string, bool>* states = nullptr;
  bool* paused = nullptr;
  float* height = nullptr;
  int32_t* speed = nullptr;
  bool* menu = nullptr;
  CCountryTag* player = nullptr;
};

class TutorialTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    // A fatal failure in a helper only returns from that helper; the macro makes SetUp stop too,
    // before a country table is made without its folder.
    ASSERT_NO_FATAL_FAILURE(MountRoot("tutorial_test_"));
    MakeCountryTable({"AAA", "BBB"});
    m_Player = CCountryTag::Find("AAA");
  }
  void TearDown() override
  {
    // The tutorial and the host it owns go first, while the countries and the mounted folder are
    // still there. The country table follows the game state, and the folder is unmounted last.
    m_Tutorial.reset();
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    Unmount();
  }

  // Each call gives a new host that points at the same fixture fields, so requests and answers
  // carry over from one host to the next. The caller takes ownership: Load passes it on to the
  // tutorial, ReadChapter keeps it in m_Host.
  std::unique_ptr<RecordingHost> MakeHost()
  {
    auto host = std::make_unique<RecordingHost>();
    host->requests = &m_Requests;
    host->asked = &m_Asked;
    host->states = &m_States;
    host->paused = &m_Paused;
    host->height = &m_Height;
    host->speed = &m_Speed;
    host->menu = &m_Menu;
    host->player = &m_Player;
    return host;
  }
  CTutorial& Load()
  {
    // Files put into the folder after this point are not in the chapter list that the tests read.
    // The returned reference holds until the next Load or TearDown.
    m_Tutorial = std::make_unique<CTutorial>(MakeHost());
    return *m_Tutorial;
  }
  // A chapter read from the text with the recording host (owned by the fixture).
  std::unique_ptr<CTutorialChapter> ReadChapter(const std::string& text)
  {
    // The chapter gets a plain pointer to the host, and a second call destroys the host of the
    // first. A chapter must therefore be gone, or at least no longer used, before the next one is
    // read; the loops below keep theirs inside one round.
    m_Host = MakeHost();
    auto chapter = std::make_unique<CTutorialChapter>(m_Host.get(), CString("test.txt"));
    auto reader = MakeReader(text);
    reader->ReadObject(*chapter);
    // Handing down comes after the whole text is read, so that every page exists by then. It
    // replaces the pages' own values: page "B" says "moveable = no" and still ends up moveable.
    chapter->HandDownDefaults();
    return chapter;
  }
  static std::vector<int32_t> PageIndexes(const CTutorialChapter& chapter)
  {
    std::vector<int32_t> indexes;
    for (const auto& [index, page] : chapter.GetPages())
      indexes.push_back(index);
    return indexes;
  }

  std::vector<std::string> m_Requests;
  std::vector<std::string> m_Asked;
  std::map<std::string, bool> m_States;
  // Starting paused keeps the pause request "5 0 0" out of the way: an empty effect sends it when
  // the game runs, but not when it is already paused.
  bool m_Paused = true;
  float m_Height = 500.0f;
  int32_t m_Speed = 2;
  bool m_Menu = false;
  CCountryTag m_Player;
  // Declared after the fields it points into, so it is destroyed before them, as members go in
  // reverse order.
  std::unique_ptr<RecordingHost> m_Host;
  std::unique_ptr<CTutorial> m_Tutorial;
};

TEST_F(TutorialTest, AChapterKeepsItsKeysAndNumbersPagesWithoutIndexInOrderOfReading)
{
  RecordingLog log({LOG_ERROR});
  // Pages "A" and "B" have no index and take 0 and 1 as they are read, so "C", which asks for 1
  // itself, finds the place taken. Pages 7 and 8 differ in order: on 8 the connected icons stand
  // before the extra window they name. The unknown key leaves no line among the errors expected at
  // the end.
  const auto chapter = ReadChapter(R"(
    title = "TUT_ONE" title = "TUT_ONE_B" buttonText = "TUT_BTN" desc = "D1" desc = "D2"
    index = 3 category = 2 country = BBB start_date = 1936.1.2.0 save_game = "one.eu3" moveable = yes
    page = { text = "A" }
    page = { text = "B" moveable = no exclusive = yes }
    page = { index = 1 text = "C" }
    page = { index = 7 extra_window = { window = "side" hide_on_parent_hide = no } orientation = CENTER_DOWN
             connected_icons = { side top child } connected_icons = { missing top child } }
    page = { index = 8 connected_icons = { late top child } extra_window = { window = "late" } orientation = LEFT }
    unknown_key = { a = b }
  )");
  EXPECT_EQ(chapter->GetTitle(), CString("TUT_ONE_B")) << "the last title holds";
  EXPECT_EQ(chapter->GetButtonText(), CString("TUT_BTN"));
  ASSERT_EQ(chapter->GetDescriptions().size(), 2u);
  EXPECT_EQ(chapter->GetDescriptions()[0], CString("D1"));
  EXPECT_EQ(chapter->GetDescriptions()[1], CString("D2"));
  EXPECT_EQ(chapter->GetIndex(), 3);
  EXPECT_EQ(chapter->GetCategory(), 2);
  EXPECT_EQ(chapter->GetCountry().GetIndex(), CCountryTag::Find("BBB").GetIndex());
  EXPECT_EQ(chapter->GetStartDate().GetYear(), 1936);
  EXPECT_EQ(chapter->GetSaveGame(), CString("one.eu3"));
  EXPECT_EQ(PageIndexes(*chapter), (std::vector<int32_t>{0, 1, 7, 8})) << "the later page 1 is dropped";
  const CTutorialPage& second = *chapter->GetPages().at(1);
  EXPECT_EQ(second.GetPageText(), CString("B")) << "the first page read with an index keeps it";
  EXPECT_TRUE(second.IsMoveable()) << "the chapter's flags replace the page's";
  // The chapter gives no "exclusive" at all, yet its default still replaces the page's "yes".
  EXPECT_FALSE(second.IsExclusive());
  EXPECT_EQ(second.GetCountry().GetIndex(), chapter->GetCountry().GetIndex());
  const CTutorialPage& seventh = *chapter->GetPages().at(7);
  EXPECT_EQ(seventh.GetOrientation(), 6);
  ASSERT_EQ(seventh.GetConnectedPaths().size(), 1u) << "a path of an extra window that is not there is ignored";
  // Of the three words "side top child" the first names the extra window; the path keeps the other
  // two.
  EXPECT_EQ(seventh.GetConnectedPaths()[0].size(), 2u);
  EXPECT_FALSE(seventh.GetExtraWindows()[0]->HidesOnParentHide());
  EXPECT_TRUE(chapter->GetPages().at(8)->GetConnectedPaths().empty()) << "before its extra window";
  EXPECT_EQ(chapter->GetPages().at(8)->GetOrientation(), 0) << "another word";
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{
                                    "Tutorial page is missing index, assigning it to index: 0",
                                    "Tutorial page is missing index, assigning it to index: 1",
                                    "Tutorial page with index: 1 already exists in Chapter with index: 3",
                                }));
}

TEST_F(TutorialTest, APagesTextsAndItsContinueButtonComeFromItsItemsAndOptions)
{
  const auto chapter = ReadChapter(R"(
    page = { index = 1 text = "T1" object = "O1" sprite = "GFX_pic" text = "T2"
             option = { action = continue text = "NEXT" } option = { name = "close_button" action = close } }
    page = { index = 2 text = "T3" }
  )");
  const CTutorialPage& first = *chapter->GetPages().at(1);
  // The object and the sprite between the two texts do not split them: all texts of a page are
  // joined with a line break, while the objective is kept apart.
  EXPECT_EQ(first.GetPageText(), CString("T1\nT2")) << "two paragraphs in file order";
  EXPECT_EQ(first.GetObjectivesText(), CString("O1"));
  EXPECT_TRUE(first.HasContinueButton());
  EXPECT_FALSE(first.IsContinuePressed());
  ASSERT_EQ(first.GetOptions().size(), 2u);
  EXPECT_EQ(first.GetOptions()[1]->name, CString("close_button"));
  EXPECT_FALSE(chapter->GetPages().at(2)->HasContinueButton());
}

// The requests a page's effect sends when the page is entered, with the game running or paused.
TEST_F(TutorialTest, AnEffectSendsItsRequestsInItsOrder)
{
  struct SCase
  {
    const char* effect;
    bool paused;
    std::vector<std::string> requests;
  };
  // Only one selection is sent: a province goes before an army, and an army before a fleet. "args"
  // counts for every window of the effect although it is written after them, so "close_window =
  // ledgerview" gives "1 25 3". An unknown window still sends a request, with value 0, and an
  // unknown map mode sends "6 1 0". "speed = 5" sends nothing, while "speed = 3" does.
  const SCase cases[] = {
    {"", false, {"9 0 1", "zoom free", "5 0 0", "4 0 0"}},
    {"", true, {"9 0 1", "zoom free", "4 0 0"}},
    {"select_province = 5 select_army = \"First\" pause = no", false, {"9 0 1", "zoom free", "3 35 5", "4 0 0"}},
    {"select_army = \"First\" select_navy = \"Fleet\"", true, {"9 0 1", "zoom free", "3 31 0 First", "4 0 0"}},
    {"ai = no close_window = ledgerview open_window = economyview open_window = nowhere args = 3 zoom = 300 "
     "lock_zoom = yes disband_player_units = yes select_units = 4 goto = 9 mapmode = strength speed = 3 "
     "outliner_hide = all outliner_show = units allow_select_navy = no allow_select_province = no",
     true,
     {"9 0 0", "1 25 3", "2 17 3", "2 0 3", "zoom locked", "7 16 0", "3 36 4", "goto 9", "6 15 0", "speed 3",
      "hide all", "show units", "4 0 0", "4 32 0", "4 35 0"}},
    {"mapmode = nowhere speed = 5", true, {"9 0 1", "zoom free", "6 1 0", "4 0 0"}},
  };
  for (const SCase& test : cases)
  {
    m_Requests.clear();
    // The pause has to be set before SetPage, since entering the page is what sends the requests.
    m_Paused = test.paused;
    const auto chapter = ReadChapter(std::string("page = { index = 1 effect = { ") + test.effect + " } }");
    ASSERT_TRUE(chapter->SetPage(1));
    EXPECT_EQ(m_Requests, test.requests) << test.effect;
  }
}

TEST_F(TutorialTest, AWaitingPageKeepsItsWindowsAndHoldsTheSpeed)
{
  const auto chapter = ReadChapter(R"(
    page = { index = 1 effect = { keep_window_closed = yes keep_window_open = yes close_window = politicsview
                                  open_window = ledgerview max_speed = 2 }
             trigger = { open_window = technologyview } }
  )");
  ASSERT_TRUE(chapter->SetPage(1));
  // The requests sent on entering the page are dropped, so that what follows comes from Update
  // alone. The table has no answer for the trigger's window, and the page therefore keeps waiting.
  m_Requests.clear();
  // From speed 1 the first update goes to 2, the value of "max_speed". The host stores it, so the
  // second update finds nothing to change, while the two window requests are sent again.
  m_Speed = 1;
  EXPECT_FALSE(chapter->Update());
  EXPECT_EQ(m_Requests, (std::vector<std::string>{"1 22 0", "2 25 0", "speed 2"}));
  m_Requests.clear();
  EXPECT_FALSE(chapter->Update());
  EXPECT_EQ(m_Requests, (std::vector<std::string>{"1 22 0", "2 25 0"})) << "the speed is held, not stepped again";
}

// Whether a page's one trigger holds, from the host's answers, the pause and the camera.
TEST_F(TutorialTest, ATriggerAndsItsTests)
{
  struct SCase
  {
    const char* trigger;
    std::map<std::string, bool> states;
    bool paused;
    float height;
    bool holds;
    std::vector<std::string> asked;
  };
  // With a province given, the army is not asked about at all, and with a fleet and an army only
  // the fleet is. "any" is asked as the argument -5, and windows without "args" as -1. The zoom
  // limits include their own value: "zoom_in = 300" holds at 300 and fails at 301, "zoom_out =
  // 600" holds at 600 and fails at 599.
  const SCase cases[] = {
    {"page = 2", {}, true, 500.0f, true, {}},
    {"select_province = 5 select_army = \"First\"", {{"3 35 5", true}}, true, 500.0f, true, {"3 35 5"}},
    {"select_province = any", {{"3 35 -5", true}}, true, 500.0f, true, {"3 35 -5"}},
    {"select_navy = \"Fleet\" select_army = \"First\"", {{"3 31 0 First", true}}, true, 500.0f, false,
     {"3 32 0 Fleet"}},
    {"open_window = ledgerview close_window = politicsview args = 2", {{"2 25 2", true}, {"1 22 2", true}}, true,
     500.0f, true, {"2 25 2", "1 22 2"}},
    {"open_window = nowhere", {}, true, 500.0f, false, {"2 0 -1"}},
    {"pause = no", {}, true, 500.0f, false, {}},
    {"pause = yes", {}, true, 500.0f, true, {}},
    {"zoom_in = 300", {}, true, 300.0f, true, {}},
    {"zoom_in = 300", {}, true, 301.0f, false, {}},
    {"zoom_out = 600", {}, true, 600.0f, true, {}},
    {"zoom_out = 600", {}, true, 599.0f, false, {}},
    {"army_construction = any", {}, true, 500.0f, false, {}},
    {"has_office = 3 has_transit = 1", {}, true, 500.0f, true, {}},
  };
  for (const SCase& test : cases)
  {
    m_States = test.states;
    m_Asked.clear();
    m_Paused = test.paused;
    m_Height = test.height;
    const auto chapter = ReadChapter(std::string("page = { index = 1 trigger = { ") + test.trigger + " } }");
    ASSERT_TRUE(chapter->SetPage(1));
    const CTutorialPage& page = *chapter->GetCurrentPage();
    const CEventScope scope;
    EXPECT_EQ(page.GetTriggers()[0]->IsTrue(scope), test.holds) << test.trigger;
    // The list was cleared before the chapter was read, so this also shows that reading it and
    // entering the page ask nothing.
    EXPECT_EQ(m_Asked, test.asked) << test.trigger;
  }
}

// "trade_patrol" is decided by the country's first fleet of the name, past an army of the same name before it.
TEST_F(TutorialTest, ATradePatrolIsTheFirstFleetOfItsName)
{
  // The trigger also holds when the country has no fleet of the name, which is why the last two
  // cases expect true; a fleet that escorts no convoy makes it fail.
  const struct
  {
    const char* what;
    std::vector<CUnit::EKind> units; // named "Patrol", in list order
    bool holds;
  } cases[] = {
      {"an army and then a fleet that escorts no convoy", {CUnit::KIND_DIVISION, CUnit::KIND_NAVY}, false},
      {"only an army of the name", {CUnit::KIND_DIVISION}, true},
      {"no unit of the name", {}, true},
  };
  CCountry& country = *m_Player.GetCountry();
  for (const auto& c : cases)
  {
    // Without the reset the fleet of the first case would still be in the list and decide the
    // second one.
    country.Reset();
    for (const CUnit::EKind kind : c.units)
    {
      // After release() the test no longer frees the unit; it is handed to the country with
      // AddUnit.
      CUnit* unit = CreateUnit(kind, m_Player).release();
      unit->SetName(CString("Patrol"));
      country.AddUnit(unit);
    }
    const auto chapter = ReadChapter("page = { index = 1 trigger = { trade_patrol = \"Patrol\" } }");
    ASSERT_TRUE(chapter->SetPage(1));
    CEventScope scope;
    // The trigger looks through the units of the scope's country, so the scope has to name the
    // player here.
    scope.fromCountry = m_Player;
    EXPECT_EQ(chapter->GetCurrentPage()->GetTriggers()[0]->IsTrue(scope), c.holds) << c.what;
  }
}

TEST_F(TutorialTest, UnitTemplatesKeepTheirSubUnitsByList)
{
  RecordingLog log({LOG_ERROR});
  const auto chapter = ReadChapter(R"(
    page = { index = 1 effect = {
      army = { name = "First" location = 0 country = BBB sub_unit = { name = "a" type = infantry }
               center = { name = "c" type = infantry } left = { name = "b" type = cavalry } ship = { name = "x" } }
      navy = { name = "Fleet" location = 9999 ship = { name = "s" type = destroyer } left = { name = "y" } }
    } }
  )");
  const auto& units = chapter->GetPages().at(1)->GetEffect().GetUnitTemplates();
  ASSERT_EQ(units.size(), 2u);
  // The cast to a reference throws if the template is of the other kind, so a wrong order of the
  // two fails the test at once.
  const auto& army = dynamic_cast<const CArmyTemplate&>(*units[0]);
  ASSERT_EQ(army.GetList(0).size(), 2u) << "\"sub_unit\" and \"left\" in one list";
  EXPECT_EQ(army.GetList(0)[1]->GetName(), CString("b"));
  EXPECT_EQ(army.GetList(1).size(), 1u);
  EXPECT_EQ(army.GetLocation(), 0);
  EXPECT_EQ(army.GetCountry().GetIndex(), CCountryTag::Find("BBB").GetIndex());
  const auto& navy = dynamic_cast<const CNavyTemplate&>(*units[1]);
  // The navy's "left" entry is not counted among its ships.
  ASSERT_EQ(navy.GetShips().size(), 1u);
  EXPECT_EQ(navy.GetShips()[0]->GetType(), CString("destroyer"));
  // Without a world no location is on the map and no type is known: each is named with its place.
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{
                                    "Unknown location: 0 in file: test.txt, line 3",
                                    "Invalid Template Name: infantry in file: test.txt, line 3",
                                    "Invalid Template Name: infantry in file: test.txt, line 4",
                                    "Invalid Template Name: cavalry in file: test.txt, line 4",
                                    "Unknown location: 9999 in file: test.txt, line 5",
                                    "Invalid Template Name: destroyer in file: test.txt, line 5",
                                }));
}

TEST_F(TutorialTest, ChaptersAreSortedByIndexAndStartClamped)
{
  Put("tutorial/a.txt", "chapter = { index = 2 title = \"A\" page = { index = 1 } }\n");
  Put("tutorial/b.txt", "chapter = { index = 1 title = \"B\" page = { index = 1 } }\n");
  Put("tutorial/c.txt", "chapter = { index = 1 title = \"C\" page = { index = 1 } }\n");
  // The lowest index of all would put this chapter first; the count of 3 shows that a file with
  // this ending is not read.
  Put("tutorial/notes.md", "chapter = { index = 0 }\n");
  CTutorial& tutorial = Load();
  ASSERT_EQ(tutorial.GetChapterCount(), 3);
  // GetChapter counts from 1 and gives null past the end, while GetCurrentPosition counts from 0.
  // "B" and "C" share index 1 and stay in the order of their files.
  EXPECT_EQ(tutorial.GetChapter(1)->GetTitle(), CString("B"));
  EXPECT_EQ(tutorial.GetChapter(2)->GetTitle(), CString("C"));
  EXPECT_EQ(tutorial.GetChapter(3)->GetTitle(), CString("A"));
  EXPECT_EQ(tutorial.GetChapter(4), nullptr);
  // Positions outside the list are moved to its nearest end: with three chapters 99 becomes 2, and
  // -4 becomes 0.
  EXPECT_TRUE(tutorial.StartChapter(99));
  EXPECT_EQ(tutorial.GetCurrentPosition(), 2);
  EXPECT_TRUE(tutorial.StartChapter(-4));
  EXPECT_EQ(tutorial.GetCurrentPosition(), 0);
}

TEST_F(TutorialTest, PagesFollowTheirTriggersAndTheChaptersOfOneCategory)
{
  RecordingLog log({LOG_ERROR});
  Put("tutorial/one.txt", R"(
    first = { index = 1 category = 4 country = BBB
      page = { index = 0 text = "zero" trigger = { page = 9 } }
      page = { index = 1 option = { action = continue } trigger = { open_window = ledgerview page = 0 } }
    }
  )");
  Put("tutorial/two.txt", R"(
    second = { index = 2 category = 4 page = { index = 1 effect = { pauseable = no } trigger = { page = 5 } } }
    third = { index = 3 category = 5 page = { index = 1 } }
  )");
  CTutorial& tutorial = Load();
  ASSERT_EQ(tutorial.GetChapterCount(), 3);
  EXPECT_TRUE(tutorial.CanTogglePause()) << "no chapter runs";
  ASSERT_TRUE(tutorial.StartChapter(0));
  CTutorialChapter& first = *tutorial.GetCurrentChapter();
  EXPECT_FALSE(tutorial.Update());
  // The chapter starts on page 1 although it has a page 0.
  EXPECT_EQ(first.GetCurrentPage()->GetIndex(), 1);
  EXPECT_EQ(first.GetCountry().GetIndex(), m_Player.GetIndex()) << "the chapter follows the player's country";
  // The key is the trigger's question: kind 2, value 25 for the ledger, and -1 because no "args"
  // is given.
  m_States["2 25 -1"] = true;
  EXPECT_FALSE(tutorial.Update());
  EXPECT_EQ(first.GetCurrentPage()->GetIndex(), 1) << "the trigger holds, but the continue button waits";
  // The press is remembered by the page: the update under the open menu does not use it up, and
  // the one after the menu closes moves on without a second press.
  first.GetCurrentPage()->OnContinue();
  m_Menu = true;
  m_Asked.clear();
  EXPECT_FALSE(tutorial.Update());
  EXPECT_TRUE(m_Asked.empty()) << "no trigger is tested while the in-game menu is open";
  m_Menu = false;
  m_Requests.clear();
  EXPECT_FALSE(tutorial.Update());
  EXPECT_EQ(first.GetCurrentPage()->GetIndex(), 0) << "the trigger's page";
  EXPECT_EQ(m_Requests.front(), "hint");
  // Page 0's trigger has no test besides its target, so it holds at once and asks for page 9.
  EXPECT_FALSE(tutorial.Update());
  ASSERT_EQ(tutorial.GetCurrentPosition(), 1) << "page 9 is missing: the next chapter of the category starts";
  EXPECT_FALSE(tutorial.CanTogglePause());
  EXPECT_TRUE(tutorial.Update()) << "page 5 is missing and the next chapter has another category";
  EXPECT_TRUE(tutorial.IsFinished());
  EXPECT_EQ(tutorial.GetCurrentPosition(), 2);
  // The message names the chapter by its index, 1, and not by its position, which was 0.
  EXPECT_TRUE(log.Contains("Failed to set page. Page with index: 9 does not exist in chapter: 1\n"));
  EXPECT_TRUE(log.Contains("Failed to set page. Page with index: 5 does not exist in chapter: 2\n"));
}

TEST_F(TutorialTest, ABrokenChapterFileIsReportedWithItsLineAndTheOthersLoad)
{
  // Without a list of categories the test does not depend on which one the reader reports under.
  RecordingLog log;
  Put("tutorial/bad.txt", "broken = { index = 1 page = { index = 1 text = } \n  index = } x\n");
  Put("tutorial/good.txt", "good = { index = 2 page = { index = 1 } }\n");
  CTutorial& tutorial = Load();
  ASSERT_GE(tutorial.GetChapterCount(), 1);
  // The test leaves open whether the broken chapter is kept. With index 2 the good one sorts
  // behind it either way, so it is looked up as the last.
  EXPECT_EQ(tutorial.GetChapter(tutorial.GetChapterCount())->GetIndex(), 2);
  bool reported = false;
  for (const std::string& text : log.Texts())
    if (text.find("tutorial/bad.txt") != std::string::npos && text.find("near line: ") != std::string::npos)
      reported = true;
  EXPECT_TRUE(reported);
}
} // namespace
