// The allied-mission map mode's window on the sample world, its buttons, boxes and the map clicked through
// SDL's queue: the player's allies and the player listed, provinces clicked between "start" and "finish" asked of
// every ticked ally, and the figures of the requests the player made.
#include "screens/missionwindow/missionmapmodewindow.h"

#include "ai/aistrategy.h"
#include "country/country.h"
#include "graphics/maptools.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "province/province.h"
#include "screens/missionwindow/alliedmissionitem.h"
#include "source/screens/screenfixture.h"
#include "state/currentgamestate.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// These are ids of provinces on the sample world. The tests pass them to the map tools and expect
// the same numbers back as provinceId in the requests.
constexpr int32_t EASTGATE = 6;
constexpr int32_t FROSTHOLD = 7;
constexpr int32_t GREYWALL = 8;

// The helpers work on the live game state and on drawn positions, so the game has to be launched
// and a pass drawn before anything is clicked. Assertions in a void helper leave only that helper,
// which is why the tests wrap each call in ASSERT_NO_FATAL_FAILURE.
class MissionMapmodeWindowTest : public SdlClickTest<InGameScreenTest>
{
protected:
  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  // Westmarch and Lakeland stand as the player's allies.
  CMissionMapmodeWindow& OpenWithTwoAllies(CInGameScreen& screen)
  {
    // This is the country's own list, not a copy, so the change lasts until TearDown. The order of
    // the appends decides the rows: Westmarch is row 0, Lakeland row 1, the player row 2. Choosing
    // the mode twice closes it, so call this only while another mode is chosen.
    CList<CCountryTag>& allies = Tag("EGT").GetCountry()->GetAllies();
    allies.RemoveAll();
    allies.Append(Tag("WMA"));
    allies.Append(Tag("LKL"));
    screen.SelectMapMode(CMissionMapmodeWindow::MAP_MODE);
    EXPECT_TRUE(m_Application->RunPass());
    return *screen.GetMissionWindow();
  }
  void Press(CMissionMapmodeWindow& window, const char* name)
  {
    // The visibility check keeps a click from going to whatever lies at a hidden button's place.
    // Buttons such as "finish" come and go with the selection, so the state has to be right before
    // pressing.
    CButton* button = window.GetWindow()->GetButton(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->IsVisible()) << name;
    ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*button)));
  }
  static std::vector<CAlliedMissionItem*> Rows(CMissionMapmodeWindow& window)
  {
    // A missing list gives no rows. An item of another type gives a null entry rather than being
    // skipped, so the indexes still match the list's.
    std::vector<CAlliedMissionItem*> rows;
    CGuiListbox* list = window.GetWindow()->GetListbox("allied_items_list");
    for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
      rows.push_back(dynamic_cast<CAlliedMissionItem*>(list->GetItem(index)));
    return rows;
  }
  void Tick(CAlliedMissionItem& row)
  {
    // The position is packed with x in the low 16 bits and y in the high 16. For example
    // 0x00640032 is x 50, y 100, and the click goes to (54, 104), just inside the box. The int16_t
    // casts keep negative coordinates negative. The click toggles: a ticked box becomes unticked.
    const uint32_t at = row.GetCheckBox()->GetDrawnPosition();
    ASSERT_NO_FATAL_FAILURE(ClickAt({static_cast<int16_t>(at & 0xFFFF) + 4, static_cast<int16_t>(at >> 16) + 4}));
  }
  static std::vector<int32_t> Checked(const CMissionMapmodeWindow& window)
  {
    // The order of the checked countries is kept, so comparisons with this result test the order
    // as well as the content.
    std::vector<int32_t> indexes;
    for (const CCountryTag& tag : window.GetCheckedCountries())
      indexes.push_back(tag.GetIndex());
    return indexes;
  }
  void TearDown() override
  {
    // This also runs after a launch that failed, when there may be no game state or no such
    // country. The allies are emptied while the state still exists, before the base class tears
    // down.
    if (CCurrentGameState::GetExisting() != nullptr && Tag("EGT").GetCountry() != nullptr)
      Tag("EGT").GetCountry()->GetAllies().RemoveAll();
    SdlClickTest<InGameScreenTest>::TearDown();
  }
};
} // namespace

// One window is taken through a whole round: opened, ticked, started, clicked on the map,
// finished, shown again and closed. Later steps build on the ticks left by earlier ones.
TEST_F(MissionMapmodeWindowTest, ProvincesClickedBetweenStartAndFinishAreAskedOfEveryTickedAlly)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  // The map click further down is a real one, so Eastgate has to be in view. The camera is lowered
  // and centred on the province's unit position first.
  const CPoint<int32_t> at = State().GetProvince(EASTGATE)->GetTemplate()->GetUnitPosition();
  screen.GetMapCamera()->SetHeight(60.0f);
  screen.GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  CMissionMapmodeWindow& window = OpenWithTwoAllies(screen);
  ASSERT_TRUE(window.IsVisible());
  const std::vector<CAlliedMissionItem*> rows = Rows(window);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->GetCountry(), Tag("WMA"));
  EXPECT_EQ(rows[1]->GetCountry(), Tag("LKL"));
  EXPECT_EQ(rows[2]->GetCountry(), Tag("EGT")) << "the player's own row last";
  ExpectGoldenImage("screens/allied_mission_window.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // "finish" stays hidden while idle; its handler does nothing then.
  EXPECT_FALSE(window.GetWindow()->GetButton("finish")->IsVisible());
  // Press would fail on the hidden button, so the handler is called directly to reach its idle
  // case.
  window.OnFinish();
  EXPECT_FALSE(window.IsRunning());

  ASSERT_NO_FATAL_FAILURE(Press(window, "select_all"));
  EXPECT_EQ(Checked(window), (std::vector<int32_t>{Tag("WMA").GetIndex(), Tag("LKL").GetIndex()}));
  for (CAlliedMissionItem* row : rows)
    EXPECT_TRUE(row->GetCheckBox()->IsChecked()) << "the player's own box too";
  // Westmarch was ticked by "select_all", so this click unticks it and leaves Lakeland as the only
  // one to be asked.
  ASSERT_NO_FATAL_FAILURE(Tick(*rows[0]));
  EXPECT_EQ(Checked(window), std::vector<int32_t>{Tag("LKL").GetIndex()});

  ASSERT_NO_FATAL_FAILURE(Press(window, "start"));
  ASSERT_TRUE(window.IsRunning());
  const CMapTools& tools = screen.GetGraphicalMap()->GetTools();
  EXPECT_TRUE(tools.IsActive());
  EXPECT_EQ(tools.GetClickMode(), CMapTools::CLICK_HIGHLIGHT);
  ASSERT_NO_FATAL_FAILURE(ClickAt(LandOf(EASTGATE)));
  EXPECT_EQ(tools.GetHighlightList(), std::vector<int32_t>{EASTGATE});
  // Eastgate is already highlighted here, so a second start that began afresh would show as an
  // emptied list.
  window.OnStart();
  EXPECT_EQ(tools.GetHighlightList(), std::vector<int32_t>{EASTGATE}) << "start while selecting does nothing";

  ASSERT_NO_FATAL_FAILURE(Press(window, "finish"));
  EXPECT_FALSE(window.IsRunning());
  EXPECT_FALSE(tools.IsActive());
  EXPECT_TRUE(tools.GetHighlightList().empty());
  EXPECT_TRUE(window.GetWindow()->GetButton("start")->IsVisible());
  // The pointer is taken before the request has been executed, so the state must give a list even
  // for a country nobody has asked yet. The same list is read again after the pass.
  const CList<SAlliedObjectiveRequest>* asked = State().GetRequestsTo(Tag("LKL").GetIndex());
  ASSERT_NE(asked, nullptr);
  ASSERT_TRUE(m_Application->RunPass());
  // Posted to the session, executed with the pass.
  ASSERT_EQ(asked->GetSize(), 1);
  // In the list of requests to a country, the request's countries are those that asked, here the
  // player.
  EXPECT_EQ(asked->GetHeadData().provinceId, EASTGATE);
  EXPECT_TRUE(asked->GetHeadData().countries.Contains(Tag("EGT").GetIndex()));
  EXPECT_TRUE(State().GetRequestsTo(Tag("WMA").GetIndex())->IsEmpty()) << "unticked";

  // Shown again, the rows stand unticked and nobody is ticked.
  ASSERT_NO_FATAL_FAILURE(Tick(*rows[0]));
  // Two ticked countries prove that Lakeland's tick outlived "finish", and that there is something
  // for the next step to clear.
  ASSERT_EQ(Checked(window).size(), 2u);
  window.Show();
  window.Refresh();
  EXPECT_TRUE(window.GetCheckedCountries().IsEmpty());
  for (CAlliedMissionItem* row : Rows(window))
    EXPECT_FALSE(row->GetCheckBox()->IsChecked());

  // Chosen again, the mode closes its window and gives way to the terrain.
  screen.SelectMapMode(CMissionMapmodeWindow::MAP_MODE);
  EXPECT_FALSE(window.IsVisible());
  EXPECT_EQ(screen.GetMapMode(), 0);
}

// Requests reach the state in two ways here: one is put in directly, the others go through the
// window. Comparing the two shows what "finish" leaves out for each ally.
TEST_F(MissionMapmodeWindowTest, AProvinceAlreadyAskedForIsNotAskedAgainAndTheFiguresCountInFours)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  const int32_t player = Tag("EGT").GetIndex();
  State().AddAlliedObjective(FROSTHOLD, Tag("WMA").GetIndex(), player);
  // Five of Westmarch's objectives at Frosthold in active plans: one in fours; an inactive plan counts none.
  CUnit* planned = nullptr;
  // Which unit carries the plan doesn't matter, so the first one that isn't null is taken.
  for (CUnit* unit : Tag("WMA").GetCountry()->GetUnits())
    if (unit != nullptr && planned == nullptr)
      planned = unit;
  ASSERT_NE(planned, nullptr);
  CUnitPlan plan;
  plan.SetActive(true);
  // The same objective is added five times, and each copy has to count: 5 / 4 gives 1 in whole
  // numbers, while a single one would give 1 / 4 = 0.
  for (int32_t copy = 0; copy < 5; ++copy)
    plan.AddObjective(CObjective(FROSTHOLD, 1, false, 0));
  planned->SetPlan(plan);
  CMissionMapmodeWindow& window = OpenWithTwoAllies(screen);
  ASSERT_EQ(window.GetFigures().count(Tag("WMA").GetIndex()), 1u);
  EXPECT_EQ(window.GetFigures().at(Tag("WMA").GetIndex()).assigned, 1);
  EXPECT_EQ(window.GetFigures().at(Tag("WMA").GetIndex()).available, 0) << "no theatre";
  EXPECT_EQ(Rows(window)[0]->GetWindow()->GetTextBox("num_assigned")->GetText(), "\xA7Y" "1" "\xA7W");

  // Westmarch holds the request for Frosthold already: finishing over three provinces asks it for the other two
  // and Lakeland for all three, the greater country index first; the player's own ticked row asks nothing.
  ASSERT_NO_FATAL_FAILURE(Press(window, "select_all"));
  ASSERT_NO_FATAL_FAILURE(Press(window, "start"));
  // Highlighting through the tools does without the camera and the mouse. The ids go in as 7, 8,
  // 6, so the lists expected below show that the order of choosing is kept and not sorted.
  CMapTools& tools = screen.GetGraphicalMap()->GetTools();
  for (const int32_t province : {FROSTHOLD, GREYWALL, EASTGATE})
    ASSERT_TRUE(tools.HighlightProvince(province)) << province;
  EXPECT_FALSE(tools.HighlightProvince(GREYWALL)) << "once in the list";
  ASSERT_NO_FATAL_FAILURE(Press(window, "finish"));
  ASSERT_TRUE(m_Application->RunPass());
  const auto provinces = [&](const char* tag)
  {
    // The list is read anew at each call, so the same lambda serves after later passes too.
    std::vector<int32_t> ids;
    for (const SAlliedObjectiveRequest& request : *State().GetRequestsTo(Tag(tag).GetIndex()))
      ids.push_back(request.provinceId);
    return ids;
  };
  // Westmarch's first entry is the one put in at the start. Three entries and not four show that
  // Frosthold wasn't asked twice.
  EXPECT_EQ(provinces("WMA"), (std::vector<int32_t>{FROSTHOLD, GREYWALL, EASTGATE}));
  EXPECT_EQ(provinces("LKL"), (std::vector<int32_t>{FROSTHOLD, GREYWALL, EASTGATE}));
  EXPECT_TRUE(provinces("EGT").empty()) << "select all ticks the player's row but asks only the allies";
  // Which of the two has the greater index is worked out here, so the test doesn't depend on the
  // order in which the countries were loaded.
  const int32_t greater = std::max(Tag("WMA").GetIndex(), Tag("LKL").GetIndex());
  const int32_t lesser = std::min(Tag("WMA").GetIndex(), Tag("LKL").GetIndex());
  // Seen from the asking side, the request's countries are those asked. Frosthold is passed over
  // because its request to Westmarch was made separately, before the window's.
  for (const SAlliedObjectiveRequest& request : *State().GetRequestsFrom(player))
    if (request.provinceId != FROSTHOLD)
    {
      std::vector<int32_t> asked;
      for (const int32_t country : request.countries)
        asked.push_back(country);
      EXPECT_EQ(asked, (std::vector<int32_t>{greater, lesser})) << request.provinceId;
    }
  const CProvinceGraphics* frosthold = screen.GetGraphicalMap()->GetProvinceManager().Get(FROSTHOLD);
  EXPECT_EQ(frosthold->GetMapColor(), CColor(0.2f, 0.9f, 0.0f, 1.0f).ToArgb()) << "asked provinces show green";

  // The player's own row alone asks the player; finishing with nobody ticked asks nothing.
  ASSERT_NO_FATAL_FAILURE(Press(window, "cancel_all"));
  // "select_all" had ticked this box too. Without "cancel_all" before it, the click would untick
  // the player's row instead of ticking it alone.
  ASSERT_NO_FATAL_FAILURE(Tick(*Rows(window)[2]));
  ASSERT_NO_FATAL_FAILURE(Press(window, "start"));
  ASSERT_TRUE(tools.HighlightProvince(EASTGATE));
  ASSERT_NO_FATAL_FAILURE(Press(window, "finish"));
  ASSERT_NO_FATAL_FAILURE(Press(window, "cancel_all"));
  ASSERT_NO_FATAL_FAILURE(Press(window, "start"));
  // With nobody ticked, Frosthold must reach no list: the player's stays at Eastgate alone and the
  // allies' stay at three, though the highlights are emptied as usual.
  ASSERT_TRUE(tools.HighlightProvince(FROSTHOLD));
  ASSERT_NO_FATAL_FAILURE(Press(window, "finish"));
  EXPECT_TRUE(tools.GetHighlightList().empty());
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(provinces("EGT"), std::vector<int32_t>{EASTGATE});
  EXPECT_EQ(provinces("WMA").size(), 3u);
  EXPECT_EQ(provinces("LKL").size(), 3u);

  // The buttons' tooltips; leaving the mode closes the window and drops a running selection.
  EXPECT_FALSE(window.GetToolTip(window.GetWindow()->GetButton("start")).title.IsEmpty());
  EXPECT_TRUE(window.GetToolTip(window.GetWindow()->GetListbox("allied_items_list")).title.IsEmpty());
  ASSERT_NO_FATAL_FAILURE(Press(window, "start"));
  screen.SelectMapMode(1);
  EXPECT_FALSE(window.IsVisible());
  EXPECT_FALSE(window.IsRunning());
  EXPECT_FALSE(tools.IsActive());
}

// Only the plan on the theatre's head unit changes between the cases, and the window is opened
// anew for each. The figure expected is the sub-units left over by an active plan, in whole fours.
TEST_F(MissionMapmodeWindowTest, AnAllysTheatreUnitsBeyondTheirActivePlansMinimumsAreFreeAndMissingMinimumsAreNone)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  const CCountryTag wma = Tag("WMA");
  State().AddAlliedObjective(FROSTHOLD, wma.GetIndex(), Tag("EGT").GetIndex());
  // The ally's unit with the most sub-units below it heads its theatre.
  const auto held = [](const CUnit& unit)
  {
    // The walk keeps its own stack instead of recursing and counts the unit's own sub-units with
    // those of all units below it. A unit with 1 sub-unit and two children holding 2 and 3 gives
    // 6.
    int32_t count = 0;
    std::vector<const CUnit*> open{&unit};
    while (!open.empty())
    {
      const CUnit* next = open.back();
      open.pop_back();
      count += static_cast<int32_t>(next->GetSubUnits().size());
      for (const CUnit* child : next->GetChildren())
        open.push_back(child);
    }
    return count;
  };
  CUnit* head = nullptr;
  // The comparison is strict, so among equals the first unit stays the head.
  for (CUnit* unit : wma.GetCountry()->GetUnits())
    if (unit != nullptr && (head == nullptr || held(*unit) > held(*head)))
      head = unit;
  ASSERT_NE(head, nullptr);
  const int32_t subUnits = held(*head);
  // With fewer than 4, the case without minimums would expect 0 like the other two and could no
  // longer be told apart from them.
  ASSERT_GE(subUnits, 4) << "enough to count one in fours";
  // Its one theatre for the test, in place of those the game gave it.
  CList<CTheatre*>& theatres = wma.GetCountry()->GetAIStrategy().GetTheatres();
  // The pointers are put back at the end, so this relies on RemoveAll only emptying the list and
  // leaving the theatres alive.
  std::vector<CTheatre*> kept;
  for (CTheatre* given : theatres)
    kept.push_back(given);
  theatres.RemoveAll();
  auto* theatre = new CTheatre(wma);
  // The theatre knows its head unit by id, not by pointer.
  theatre->SetUnitId(head->GetId());
  theatres.Append(theatre);
  struct SCase
  {
    const char* name;
    bool active;
    std::vector<int32_t> minimums;
    int32_t available;
  };
  // With 10 sub-units, for example, the second case expects 10 / 4 = 2. In the third the minimum
  // is 110, and 10 - 110 = -100 must show as 0.
  const SCase cases[] = {
      {"an inactive plan frees nothing", false, {}, 0},
      {"no minimums: every sub-unit is free", true, {}, subUnits / 4},
      {"a minimum beyond what stands: never below 0", true, {subUnits + 100}, 0},
  };
  for (const SCase& c : cases)
  {
    // A new plan for each case keeps the minimums of one from reaching the next. It is set before
    // the window opens, because the figures are read right after that.
    CUnitPlan plan;
    plan.SetActive(c.active);
    plan.SetForces(c.minimums);
    head->SetPlan(plan);
    CMissionMapmodeWindow& window = OpenWithTwoAllies(screen);
    ASSERT_EQ(window.GetFigures().count(wma.GetIndex()), 1u) << c.name;
    EXPECT_EQ(window.GetFigures().at(wma.GetIndex()).available, c.available) << c.name;
    // Choosing the mode again closes it. Otherwise the next round's OpenWithTwoAllies would close
    // the window instead of opening it.
    screen.SelectMapMode(CMissionMapmodeWindow::MAP_MODE);
  }
  // The test's theatre leaves the list before it is deleted, so the list never holds a dead
  // pointer. The game's own theatres then return in their old order.
  theatres.RemoveAll();
  delete theatre;
  for (CTheatre* given : kept)
    theatres.Append(given);
}
