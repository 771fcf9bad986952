// The production screen and its queue rows on the sample world launched from the setup room: the rows follow the
// player's queue, their buttons post the queue's commands, the screen's controls and the base's mode arrows post
// the automation switch, and the screen is opened from the top bar through SDL's event queue.
#include "screens/country/productionview.h"

#include "commands/convoycommands.h"
#include "commands/productioncommands.h"
#include "config/defines.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/icon.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "net/session.h"
#include "politics/faction.h"
#include "ai/aistrategy.h"
#include "map/theatre.h"
#include "screens/country/aineedentry.h"
#include "screens/country/buildqueueentry.h"
#include "screens/country/theatreneeds.h"
#include "screens/production/confirmbuild.h"
#include "screens/production/convoydetails.h"
#include "screens/production/convoycreationwindow.h"
#include "screens/production/convoyentry.h"
#include "screens/production/convoyprovinceentry.h"
#include "screens/production/convoysettings.h"
#include "screens/production/deploymentitem.h"
#include "screens/production/radaraawindow.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/unit.h"
#include "screens/standardpostconfirm.h"
#include "screens/topbar.h"
#include "script/keywords.h"
#include "kestrellib/net/sessiontesting.h"
#include "source/screens/queueddeployments.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"
#include "map/convoyshipcount.h"
#include "screens/country/convoyfigures.h"
#include "screens/sidemenu/sidemenu.h"
#include "ingame/mapcamera.h"
#include "economy/convoy.h"
#include "economy/goodspool.h"
#include "unit/deployment.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "province/province.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class ProductionViewTest : public InGameScreenTest
{
protected:
  CInGameScreen& Launch()
  {
    CInGameScreen& screen = LaunchFromTheSetupRoom();
    m_Screen = &screen;
    m_Infantry = GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
    EXPECT_NE(m_Infantry, nullptr);
    return screen;
  }
  CProductionView& View() const { return *dynamic_cast<CProductionView*>(m_Screen->GetCountryView(1)); }
  // A serial of infantry for the player, run as every machine runs it.
  CID Queue(int32_t size = 1) const
  {
    CConstructUnitCommand command(m_Screen->GetPlayerTag(), {m_Infantry}, -1, size, false, CCountryTag(), CID(), -1);
    command.SetSenderMachineId(m_Screen->GetLocalMachineId());
    EXPECT_TRUE(command.IsValid());
    command.Execute();
    return command.GetItemId();
  }
  std::vector<CID> QueueIds() const
  {
    std::vector<CID> ids;
    for (const CConstruction* item : Player().GetConstructions())
      ids.push_back(item->GetId());
    return ids;
  }
  int32_t PositionOf(const CID& id) const
  {
    const std::vector<CID> ids = QueueIds();
    for (size_t index = 0; index < ids.size(); ++index)
      if (ids[index] == id)
        return static_cast<int32_t>(index);
    return -1;
  }
  // The rows' items, in the list's order.
  std::vector<CID> RowIds() const
  {
    std::vector<CID> ids;
    for (int32_t index = 0; CBuildQueueEntry* row = View().GetQueueEntry(index); ++index)
      ids.push_back(row->GetConstructionId());
    return ids;
  }
  CBuildQueueEntry* RowOf(const CID& id) const
  {
    for (int32_t index = 0; CBuildQueueEntry* row = View().GetQueueEntry(index); ++index)
      if (row->GetConstructionId() == id)
        return row;
    return nullptr;
  }
  static CButton* Button(const CBuildQueueEntry* row, const char* name)
  {
    return row != nullptr && row->GetWindow() != nullptr ? row->GetWindow()->GetButton(name) : nullptr;
  }
  CStandardPostConfirm* OpenConfirm() const { return FindOpenDialog<CStandardPostConfirm>(*m_Screen); }
  // The player's owned province of that place in its list; the sample's player holds at least two.
  CProvince& OwnedProvince(size_t place) const
  {
    std::vector<int32_t> provinces;
    for (const int32_t id : Player().GetOwnedProvinces())
      provinces.push_back(id);
    EXPECT_GT(provinces.size(), place);
    return *State().GetProvince(provinces.at(place));
  }
  // A supply convoy of the player's from its first owned province to its second.
  CConvoy& NewSupplyConvoy(int32_t id) const
  {
    Player().CreateConvoy(id, OwnedProvince(0), OwnedProvince(1), true);
    return *Player().GetConvoyList().back();
  }

  const CSubUnitDefinition* m_Infantry = nullptr;
};
} // namespace

TEST_F(ProductionViewTest, TheStartMakesTheSixScreensAndTheProductionButtonTogglesItsScreen)
{
  CInGameScreen& screen = Launch();
  for (int32_t index = 0; index < CInGameScreen::COUNTRY_VIEW_COUNT; ++index)
    EXPECT_NE(screen.GetCountryView(index), nullptr) << index;
  EXPECT_EQ(screen.GetCountryView(5)->GetAutomationArea(), 6) << "area 5 is the production screen's deployment";
  CButton* production = screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_prod");
  ASSERT_NE(production, nullptr);
  SClickAccess::Click(production);
  EXPECT_TRUE(screen.IsCountryViewOpen(1));
  ASSERT_NE(View().GetMainWindow(), nullptr);
  EXPECT_TRUE(View().GetTopWindow()->IsVisible());
  // The same button again, then the screen's close button, bring the map back.
  SClickAccess::Click(production);
  EXPECT_FALSE(screen.IsAnyCountryViewOpen());
  EXPECT_FALSE(View().GetTopWindow()->IsVisible());
  SClickAccess::Click(production);
  SClickAccess::Click(View().GetMainWindow()->GetButton("close_button"));
  EXPECT_FALSE(screen.IsAnyCountryViewOpen());
}

TEST_F(ProductionViewTest, TheModeArrowsToggleTheAreaOfTheirScreenByCommandAndReopenIt)
{
  CInGameScreen& screen = Launch();
  struct SArrow
  {
    int32_t screen;
    int32_t area;
    int32_t start;
    const char* arrow;
    int32_t expected;
  };
  const SArrow arrows[] = {
      {1, 1, 0, "mode_arrow_left", 1},  {1, 1, 0, "mode_arrow_right", 1}, {1, 1, 1, "mode_arrow_left", 0},
      {1, 1, 1, "mode_arrow_right", 0}, {5, 6, 0, "mode_arrow_left", 1},  {5, 6, 1, "mode_arrow_right", 0},
  };
  for (const SArrow& test : arrows)
  {
    SCOPED_TRACE(std::to_string(test.screen) + " " + test.arrow + " from " + std::to_string(test.start));
    CPlayer& player = State().GetLocalPlayer();
    player.SetAutomation(test.area, test.start);
    screen.ShowCountryView(test.screen);
    ASSERT_TRUE(screen.IsCountryViewOpen(test.screen));
    CButton* arrow = screen.GetCountryView(test.screen)->GetMainWindow()->GetButton(test.arrow);
    ASSERT_NE(arrow, nullptr);
    SClickAccess::Click(arrow);
    EXPECT_TRUE(screen.IsCountryViewOpen(test.screen)) << "closed and opened again";
    EXPECT_EQ(player.GetAutomation(test.area), test.start) << "the command runs with the session's frame";
    Frame();
    EXPECT_EQ(player.GetAutomation(test.area), test.expected);
    for (int32_t other = 0; other < CPlayer::AUTOMATION_AREA_COUNT; ++other)
      if (other != test.area)
        EXPECT_EQ(player.GetAutomation(other), 0) << other;
    player.SetAutomation(test.area, 0);
    screen.ShowCountryView(test.screen);
  }
}

TEST_F(ProductionViewTest, TheHeadlineTakesTheFontOfThePlayersFaction)
{
  struct SFont
  {
    const char* faction;
    const char* font;
  };
  for (const SFont& test : {SFont{"", "Jockey_30_glow_green"}, SFont{"comintern", "Jockey_30_glow_red"},
                            SFont{"allies", "Jockey_30_glow_blue"}, SFont{"axis", "Jockey_30_glow_green"}})
    EXPECT_EQ(CCountryView::GetHeadlineFont(test.faction), CString(test.font)) << test.faction;
  CInGameScreen& screen = Launch();
  CFaction* faction = Player().GetFaction();
  ASSERT_NE(faction, nullptr) << "the sample's player belongs to a faction";
  const CTextBox* headline = View().GetMainWindow()->GetTextBox("headline");
  ASSERT_NE(headline, nullptr);
  screen.ShowCountryView(1);
  EXPECT_EQ(headline->GetFontName(), CCountryView::GetHeadlineFont(faction->GetTag()));
  screen.ShowCountryView(1);
  Player().SetFaction(nullptr);
  screen.ShowCountryView(1);
  EXPECT_EQ(headline->GetFontName(), CString("Jockey_30_glow_green")) << "no faction";
  Player().SetFaction(faction);
}

TEST_F(ProductionViewTest, TheRowsShowTheirItemsAndTheirButtonsPostTheQueuesCommands)
{
  CInGameScreen& screen = Launch();
  std::vector<CID> items;
  for (int32_t index = 0; index < 5; ++index)
    items.push_back(Queue(index == 4 ? 2 : 1));
  screen.ShowCountryView(1);
  Frame();
  ASSERT_EQ(RowIds(), QueueIds());
  CBuildQueueEntry* single = RowOf(items[0]);
  CBuildQueueEntry* pair = RowOf(items[4]);
  EXPECT_TRUE(Button(single, "serial_remove")->IsDisabledState()) << "a serial of one";
  EXPECT_FALSE(Button(pair, "serial_remove")->IsDisabledState());
  EXPECT_EQ(Text(pair->GetWindow(), "serial_txt"), "\xA7Y0/2\xA7W");
  EXPECT_EQ(Text(pair->GetWindow(), "unit_name").rfind("\xA7" "C", 0), 0u);
  SClickAccess::Click(Button(pair, "serial_remove"));
  Frame();
  EXPECT_EQ(Player().GetConstructions().GetTailData()->GetSize(), 1);
  EXPECT_EQ(Text(pair->GetWindow(), "serial_txt"), "\xA7Y0/1\xA7W");
  EXPECT_TRUE(Button(pair, "serial_remove")->IsDisabledState());
  SClickAccess::Click(Button(pair, "serial_add"));
  Frame();
  EXPECT_EQ(Text(pair->GetWindow(), "serial_txt"), "\xA7Y0/2\xA7W");

  // The third item moved by its row's buttons, each from where the previous left it; the rows follow.
  struct SMove
  {
    const char* button;
    int32_t position;
  };
  ASSERT_EQ(PositionOf(items[2]), 2);
  for (const SMove& move : {SMove{"prio", 1}, SMove{"max_non_prio", 4}, SMove{"max_prio", 0}, SMove{"non_prio", 1}})
  {
    SCOPED_TRACE(move.button);
    SClickAccess::Click(Button(RowOf(items[2]), move.button));
    Frame();
    EXPECT_EQ(PositionOf(items[2]), move.position);
    EXPECT_EQ(RowIds(), QueueIds());
  }

  // Cancel asks first: declining keeps the item, agreeing cancels it and its row goes.
  SClickAccess::Click(Button(RowOf(items[1]), "cancel"));
  CStandardPostConfirm* confirm = OpenConfirm();
  ASSERT_NE(confirm, nullptr);
  SClickAccess::Click(confirm->GetDeclineButton());
  Frame();
  Frame();
  EXPECT_NE(PositionOf(items[1]), -1);
  EXPECT_EQ(OpenConfirm(), nullptr);
  SClickAccess::Click(Button(RowOf(items[1]), "cancel"));
  confirm = OpenConfirm();
  ASSERT_NE(confirm, nullptr);
  SClickAccess::Click(confirm->GetAgreeButton());
  Frame();
  Frame();
  EXPECT_EQ(PositionOf(items[1]), -1);
  EXPECT_EQ(RowIds(), QueueIds());
}

TEST_F(ProductionViewTest, InDeployModeADivisionsCounterTakesClicksFromTheMinimumDeployProgressOn)
{
  CInGameScreen& screen = Launch();
  const CID id = Queue(2);
  screen.ShowCountryView(1);
  Frame();
  CConstruction& item = *dynamic_cast<CConstruction*>(IdRegistry::Find(id));
  CBuildQueueEntry* row = RowOf(id);
  CButton* counter = Button(row, "production_queue_division");
  ASSERT_NE(counter, nullptr);
  ASSERT_EQ(GetDefine(DEFINE_MILITARY_MINIMUM_DEPLOY).GetRaw(), 500) << "the sample deploys from half the work";
  item.SetDuration(CFixedPoint::FromRaw(100000));
  struct SCounter
  {
    bool deployMode;
    int32_t progress;
    bool enabled;
  };
  for (const SCounter& test : {SCounter{false, 49999, true}, SCounter{true, 49999, false},
                               SCounter{true, 50000, true}, SCounter{false, 0, true}})
  {
    SCOPED_TRACE(std::to_string(test.progress) + (test.deployMode ? " in deploy mode" : ""));
    View().SetDeployMode(test.deployMode);
    item.SetProgress(CFixedPoint::FromRaw(test.progress));
    row->Update();
    EXPECT_EQ(!counter->IsDisabledState(), test.enabled);
    EXPECT_EQ(row->GetShownRatio(), test.progress / 100);
  }
  // A duration of 0 leaves the progress as it was shown.
  item.SetProgress(CFixedPoint::FromRaw(50000));
  row->Update();
  const std::string shown = Text(row->GetWindow(), "prodqueue_progress");
  EXPECT_EQ(shown, "50%");
  item.SetDuration(CFixedPoint());
  row->Update();
  EXPECT_EQ(Text(row->GetWindow(), "prodqueue_progress"), shown);
  // Outside deploy mode the enabled counter completes nothing.
  item.SetDuration(CFixedPoint::FromRaw(100000));
  View().SetDeployMode(false);
  row->Update();
  ASSERT_FALSE(counter->IsDisabledState());
  SClickAccess::Click(counter);
  Frame();
  EXPECT_EQ(item.GetSize(), 2);
}

TEST_F(ProductionViewTest, ARowWhoseItemAnotherMachineRemovedPostsACommandEveryMachineRefuses)
{
  CInGameScreen& screen = Launch();
  const CID kept = Queue();
  const CID removed = Queue(3);
  screen.ShowCountryView(1);
  Frame();
  CBuildQueueEntry* stale = RowOf(removed);
  ASSERT_NE(stale, nullptr);
  // Another machine's cancel has run before this machine's click.
  CCancelUnitConstructionCommand cancel(screen.GetPlayerTag(), removed);
  cancel.SetSenderMachineId(screen.GetLocalMachineId());
  ASSERT_TRUE(cancel.IsValid());
  cancel.Execute();
  EXPECT_TRUE(stale->GetToolTip(Button(stale, "cancel")).title.IsEmpty());
  SClickAccess::Click(Button(stale, "serial_add"));
  Frame();
  EXPECT_EQ(QueueIds(), std::vector<CID>{kept});
  EXPECT_EQ(RowIds(), std::vector<CID>{kept}) << "the next pass drops the row";
}

TEST_F(ProductionViewTest, ThreeHundredNewItemsAppearOverThreePassesAtMost128APass)
{
  CInGameScreen& screen = Launch();
  for (int32_t index = 0; index < 300; ++index)
    Queue();
  screen.ShowCountryView(1);
  EXPECT_EQ(RowIds().size(), 128u) << "opening synchronises once";
  View().Update();
  EXPECT_EQ(RowIds().size(), 256u);
  View().Update();
  EXPECT_EQ(RowIds(), QueueIds());
}

TEST_F(ProductionViewTest, TheDeploymentControlsFollowThePoolAndTheAutomaticDeploymentGoesByCommand)
{
  CInGameScreen& screen = Launch();
  screen.ShowCountryView(1);
  Frame();
  CFixedWindow* window = View().GetMainWindow();
  CButton* big = window->GetButton("deploy_big_button");
  ASSERT_NE(big, nullptr);
  ASSERT_TRUE(Player().GetDeployments().empty());
  EXPECT_TRUE(big->IsDisabledState());
  Player().AddDeployment(CDeployment::Create(KEYWORD_BUILDING_DEPLOYMENT, screen.GetPlayerTag()));
  View().Update();
  EXPECT_FALSE(big->IsDisabledState()) << "in the same frame";
  EXPECT_EQ(Text(window, "transports_value"), "0 / " + std::to_string(CConvoyShipCount::GetInstance()->GetCount()));

  auto* box = dynamic_cast<CCheckBox*>(window->GetCheckBox("auto_deployment_checkbox"));
  ASSERT_NE(box, nullptr);
  box->Check();
  Frame();
  EXPECT_EQ(State().GetLocalPlayer().GetAutomation(CProductionView::DEPLOYMENT_AREA), 1);
  for (int32_t area = 0; area < CPlayer::AUTOMATION_AREA_COUNT; ++area)
    if (area != CProductionView::DEPLOYMENT_AREA)
      EXPECT_EQ(State().GetLocalPlayer().GetAutomation(area), 0) << area;
  // Closed and opened again: the box shows the stored value.
  screen.ShowCountryView(1);
  box->ClearSilently();
  screen.ShowCountryView(1);
  EXPECT_TRUE(box->IsChecked());
}

TEST_F(ProductionViewTest, TheTooltipsExplainTheScreensElementsAndEachRowsButtonsAndStatus)
{
  CInGameScreen& screen = Launch();
  const CID id = Queue();
  screen.ShowCountryView(1);
  Frame();
  CFixedWindow* window = View().GetMainWindow();
  const CFixedWindow* panel = window->GetWindow("production_info_part");
  ASSERT_NE(panel, nullptr);
  struct STip
  {
    CGuiObject* element;
    std::string title;
  };
  const STip screenTips[] = {
      {window->GetButton("deploy_big_button"), "DEP_DEPLOY_BUTTON_BIG"},
      {window->GetButton("deploy_deploy_button"), "DEP_DEPLOY_BUTTON_SMALL"},
      {panel->GetInstantTextBox("prod_info_land_value"), "PROD_LAND_DIVS"},
      {panel->GetIcon("prod_info_nuke_sub"), "PROD_NUKE_SHIPS"},
      {window->GetIcon("fuel_icon"), Player().GetIncomeTooltip(1).GetString()},
      {window->GetIcon("energy_icon"), Player().GetIncomeTooltip(5).GetString()},
  };
  for (const STip& tip : screenTips)
  {
    ASSERT_NE(tip.element, nullptr) << tip.title;
    EXPECT_EQ(View().GetToolTip(tip.element).title.GetString(), tip.title);
  }

  CBuildQueueEntry* row = RowOf(id);
  const CFixedWindow* entry = row->GetWindow();
  const STip rowTips[] = {
      {entry->GetButton("max_prio"), "PEN_MAX_PRIO"},
      {entry->GetButton("serial_add"), "SERIAL_ADD"},
      {entry->GetButton("cancel"), "PEN_CANCEL_PRODU"},
      {entry->GetInstantTextBox("ic_cost"), "PEN_FULL_SPEED"},
  };
  for (const STip& tip : rowTips)
  {
    ASSERT_NE(tip.element, nullptr) << tip.title;
    // The screen hands a row's element to the row.
    EXPECT_EQ(View().GetToolTip(tip.element).title.GetString(), tip.title);
  }
  EXPECT_EQ(View().GetToolTip(entry->GetButton("cancel")).text.GetString(), "PEN_CANCEL_PRODU_DRO");
  // A day funded by half: partial progress.
  dynamic_cast<CConstruction*>(IdRegistry::Find(id))->Advance(CFixedPoint::FromRaw(500));
  EXPECT_EQ(View().GetToolTip(entry->GetInstantTextBox("ic_cost")).title.GetString().rfind("PEN_PARTIAL_PROGRESS", 0),
            0u);
  // The in-game screen asks the shown screen first.
  SToolTipText fromScreen;
  screen.GetElementTooltip(fromScreen, entry->GetButton("max_prio"));
  EXPECT_EQ(fromScreen.title.GetString(), "PEN_MAX_PRIO");
}

namespace
{
class ProductionViewGLTest : public SdlClickTest<ProductionViewTest>
{
};
} // namespace

TEST_F(ProductionViewGLTest, APlayerOpensTheProductionScreenFromTheTopBarAndQueuesAUnitOnARow)
{
  CInGameScreen& screen = Launch();
  const CID item = Queue();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_prod")));
  ASSERT_TRUE(screen.IsCountryViewOpen(1));
  // The mouse away from every element, so that no tooltip shows.
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/production_open.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // One unit more on the row's serial: the queue holds two, and the row shows them.
  CBuildQueueEntry* row = RowOf(item);
  ASSERT_NE(row, nullptr);
  ASSERT_NO_FATAL_FAILURE(Click(Button(row, "serial_add")));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(dynamic_cast<CConstruction*>(IdRegistry::Find(item))->GetSize(), 2);
  EXPECT_EQ(Text(row->GetWindow(), "serial_txt"), "\xA7Y0/2\xA7W");
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/production_two_queued.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(Click(View().GetMainWindow()->GetButton("close_button")));
  EXPECT_FALSE(screen.IsAnyCountryViewOpen());
}

// In deploy mode the player's click on the counter of a division half done completes its unit through the deploy
// command: it waits in the pool, the serial goes on with one unit less, and the mode ends.
TEST_F(ProductionViewGLTest, APlayerDeploysAHalfDoneDivisionEarlyFromItsRowInDeployMode)
{
  CInGameScreen& screen = Launch();
  const CID id = Queue(2);
  CConstruction& item = *dynamic_cast<CConstruction*>(IdRegistry::Find(id));
  item.SetProgress(CFixedPoint::FromRaw(item.GetDuration().GetRaw() / 2));
  const CID unit = item.GetMilitary()->GetUnitId();
  screen.ShowCountryView(1);
  ASSERT_TRUE(m_Application->RunPass());
  const size_t pooled = Player().GetDeployments().size();
  ASSERT_NO_FATAL_FAILURE(Click(View().GetMainWindow()->GetButton("deploy_deploy_button")));
  ASSERT_TRUE(View().IsDeployMode());
  ASSERT_TRUE(m_Application->RunPass());
  CButton* counter = Button(RowOf(id), "production_queue_division");
  ASSERT_NE(counter, nullptr);
  ASSERT_FALSE(counter->IsDisabledState());
  // Its corner: the counter picture lies over its middle.
  const uint32_t corner = counter->GetDrawnPosition();
  ClickAt({static_cast<int16_t>(corner & 0xFFFF) + 3, static_cast<int16_t>(corner >> 16) + 3});
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_FALSE(View().IsDeployMode());
  EXPECT_EQ(item.GetSize(), 1);
  ASSERT_EQ(Player().GetDeployments().size(), pooled + 1);
  const auto* early = dynamic_cast<const CUnitDeployment*>(Player().GetDeployments().back().get());
  ASSERT_NE(early, nullptr);
  ASSERT_NE(early->GetUnit(), nullptr);
  EXPECT_EQ(early->GetUnit()->GetId(), unit);
}

// The player's theatre given a headquarters gets a row in "ai_need_queue" naming it; its needs are the
// headquarters' wanted brigades less the queue's orders for it, "build" is enabled only while one is above 0, a
// click posts orders bound for the headquarters, and the row goes with the headquarters.
TEST_F(ProductionViewTest, ATheatreWithAHeadquartersHasANeedsRowWhoseBuildOrdersForIt)
{
  CInGameScreen& screen = Launch();
  CTheatre* theatre = Player().GetAIStrategy().GetTheatres().GetHeadData();
  ASSERT_NE(theatre, nullptr);
  const CUnit* headquarters = nullptr;
  for (const CUnit* unit : Player().GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_THEATRE && headquarters == nullptr)
      headquarters = unit;
  ASSERT_NE(headquarters, nullptr);
  // The start gave the theatre its headquarters; taken from it while the clock stands, it has none for a frame.
  theatre->SetUnitId(CID());
  screen.ShowCountryView(1);
  Frame();
  EXPECT_EQ(View().GetNeedsEntry(0), nullptr) << "a theatre without a headquarters has no row";

  theatre->SetUnitId(headquarters->GetId());
  Frame();
  CAIDivNeedEntry* row = View().GetNeedsEntry(0);
  ASSERT_NE(row, nullptr);
  EXPECT_NE(dynamic_cast<CAINeedEntry*>(row), nullptr) << "the screen's rows have the button";
  EXPECT_EQ(View().GetNeedsEntry(1), nullptr);
  EXPECT_EQ(Text(row->GetWindow(), "name"), std::string("\xA7" "C") + headquarters->GetName().GetCharPtr() + "\xA7" "W");
  std::vector<int32_t> expected;
  ASSERT_TRUE(ComputeRemainingNeeds(Player(), *headquarters, expected));
  EXPECT_EQ(row->GetNeeds(), expected);
  const bool any = std::any_of(expected.begin(), expected.end(), [](int32_t need) { return need > 0; });
  CButton* build = row->GetWindow()->GetButton("build");
  ASSERT_NE(build, nullptr);
  EXPECT_EQ(build->IsDisabledState(), !any);
  if (!any)
    EXPECT_EQ(Text(row->GetWindow(), "needs"),
              GetText(TEXT_TAG, "NO_NEEDS_FOR_BUILDS").ToString(GetDisplayGrammar()).GetCharPtr());
  // Orders bound for the headquarters lower its row's needs once they are queued.
  const int32_t queued = static_cast<int32_t>(Player().GetConstructions().GetSize());
  CConstructUnitCommand order(screen.GetPlayerTag(), {m_Infantry}, -1, 2, false, CCountryTag(), headquarters->GetId(), -1);
  order.SetSenderMachineId(screen.GetLocalMachineId());
  ASSERT_TRUE(order.IsValid());
  order.Execute();
  Frame();
  EXPECT_EQ(row->GetNeeds()[static_cast<size_t>(m_Infantry->GetIndex())],
            expected[static_cast<size_t>(m_Infantry->GetIndex())] - 2);
  EXPECT_EQ(static_cast<int32_t>(Player().GetConstructions().GetSize()), queued + 1);

  theatre->SetUnitId(CID());
  Frame();
  EXPECT_EQ(View().GetNeedsEntry(0), nullptr) << "the row goes with the headquarters";
}

// A needs row still shown when the game ends goes with the screen that made it, before the screen's controller:
// its buttons' observers are taken back through that controller.
TEST_F(ProductionViewTest, ANeedsRowStillShownWhenTheGameEndsGoesBeforeItsScreen)
{
  CInGameScreen& screen = Launch();
  CTheatre* theatre = Player().GetAIStrategy().GetTheatres().GetHeadData();
  ASSERT_NE(theatre, nullptr);
  for (const CUnit* unit : Player().GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_THEATRE && theatre->GetUnitId().IsNull())
      theatre->SetUnitId(unit->GetId());
  ASSERT_FALSE(theatre->GetUnitId().IsNull());
  screen.ShowCountryView(1);
  Frame();
  ASSERT_NE(View().GetNeedsEntry(0), nullptr);
}

// The needs text spelt out: each sub-unit key after "\xA3" (letters and underscores) becomes its type's name, each
// comma a line break, and a key naming no type stays as it stands.
TEST_F(ProductionViewTest, ANeedsRowsNeedsTextTellsTheSubUnitTypesByNameOneEntryALine)
{
  CInGameScreen& screen = Launch();
  const CSubUnitDefinition* fighter = GetSubUnitDataBase()->GetSubUnit("fighter");
  ASSERT_NE(fighter, nullptr);
  const std::string infantry = m_Infantry->GetName().GetCharPtr();
  const struct
  {
    const char* text;
    std::string described;
  } cases[] = {
      {"2 \xA3infantry_brigade 1 \xA3" "fighter ", "2 " + infantry + " 1 " + fighter->GetName().GetCharPtr() + " "},
      {"3 \xA3infantry_brigade,1 \xA3" "fighter", "3 " + infantry + "\n1 " + fighter->GetName().GetCharPtr()},
      {"1 \xA3infantry_brigade2", "1 " + infantry + "2"},
      {"4 \xA3no_such_type", "4 \xA3no_such_type"},
      {"\xA3", "\xA3"},
      {"\xA3 1", "\xA3 1"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DescribeNeeds(CString(c.text)).GetString(), c.described) << c.text;

  // On the screen: the row's needs box answers with its text spelt out, its other elements with the row's text.
  CTheatre* theatre = Player().GetAIStrategy().GetTheatres().GetHeadData();
  ASSERT_NE(theatre, nullptr);
  for (const CUnit* unit : Player().GetUnits())
    if (unit->GetUnitKind() == CUnit::KIND_THEATRE && theatre->GetUnitId().IsNull())
      theatre->SetUnitId(unit->GetId());
  screen.ShowCountryView(1);
  Frame();
  CAIDivNeedEntry* row = View().GetNeedsEntry(0);
  ASSERT_NE(row, nullptr);
  CInstantTextBox* needs = row->GetWindow()->GetInstantTextBox("needs");
  CInstantTextBox* name = row->GetWindow()->GetInstantTextBox("name");
  ASSERT_NE(needs, nullptr);
  ASSERT_NE(name, nullptr);
  needs->SetText(CString(cases[1].text));
  EXPECT_EQ(View().GetToolTip(needs).title.GetString(), cases[1].described);
  EXPECT_EQ(View().GetToolTip(name).title.GetString(),
            GetText(TEXT_TAG, "THEATRE_NEED_BUILD").ToString(GetDisplayGrammar()).GetString());
}

// The transports' tooltip tells the world's convoy ships, those in every country's convoys, the player's in use
// and their leasing a day.
TEST_F(ProductionViewTest, TheTransportsTooltipTellsTheWorldsConvoyShipsAndThePlayersUseAndLeasing)
{
  CInGameScreen& screen = Launch();
  const int32_t before = CountWorldConvoyTransports();
  // Two convoys between the player's provinces: one established, carrying three, and one not yet, carrying two.
  std::vector<int32_t> provinces;
  for (const int32_t id : Player().GetOwnedProvinces())
    provinces.push_back(id);
  ASSERT_GE(provinces.size(), 2u);
  CProvince& from = *State().GetProvince(provinces[0]);
  CProvince& to = *State().GetProvince(provinces[1]);
  Player().CreateConvoy(901, from, to, true);
  Player().GetConvoyList().back()->SetState(2);
  Player().GetConvoyList().back()->SetTransports(3);
  Player().CreateConvoy(902, from, to, true);
  Player().GetConvoyList().back()->SetTransports(2);
  screen.ShowCountryView(1);
  Frame();
  CFixedWindow* window = View().GetMainWindow();
  EXPECT_EQ(Text(window, "transports_value"), "3 / " + std::to_string(CConvoyShipCount::GetInstance()->GetCount()));
  LocalisedText expected = GetText(TEXT_TAG, "WORLD_CONVOY_INFO");
  expected.SetArgument("TOTAL", GetDefines()->GetEconomy(DEFINE_ECONOMY_GLOBAL_TRANSPORT_CAPACITY).GetTruncated());
  expected.SetArgument("AVAIL", CConvoyShipCount::GetInstance()->GetCount());
  expected.SetArgument("USED", before + 5);
  expected.SetArgument("USAGE", 3);
  expected.SetArgument("MONEY", "0.00");
  const std::string text = expected.ToString(GetDisplayGrammar()).GetString();
  EXPECT_NE(text.find("Ours in convoys: 3,"), std::string::npos) << text;
  for (const char* element : {"transports_value", "icon_transport_small"})
  {
    CGuiObject* object = window->GetInstantTextBox(element);
    if (object == nullptr)
      object = window->GetIcon(element);
    ASSERT_NE(object, nullptr) << element;
    EXPECT_EQ(View().GetToolTip(object).title.GetString(), text) << element;
  }
}

// With a deployment waiting, the player's click on "deploy_big_button" closes the screen and opens the deployment
// side menu, the sixth of the side bar's.
TEST_F(ProductionViewGLTest, TheBigDeployButtonClosesTheScreenAndOpensTheDeploymentSideMenu)
{
  CInGameScreen& screen = Launch();
  Player().AddDeployment(CDeployment::Create(KEYWORD_BUILDING_DEPLOYMENT, screen.GetPlayerTag()));
  screen.ShowCountryView(1);
  ASSERT_TRUE(m_Application->RunPass());
  CButton* big = View().GetMainWindow()->GetButton("deploy_big_button");
  ASSERT_NE(big, nullptr);
  ASSERT_FALSE(big->IsDisabledState());
  ASSERT_NO_FATAL_FAILURE(Click(big));
  EXPECT_FALSE(screen.IsAnyCountryViewOpen());
  for (int32_t index = 0; index < 6; ++index)
  {
    ASSERT_NE(screen.GetSideMenu(index), nullptr) << index;
    EXPECT_EQ(screen.GetSideMenu(index)->IsOpen(), index == CProductionView::DEPLOYMENT_SIDE_MENU) << index;
  }
}

// The map behind an open country screen is covered: the camera holds from the frame the screen opens until the
// frame it closes, so that neither keys nor the screen's edges move the map no one sees.
TEST_F(ProductionViewGLTest, TheMapCameraHoldsWhileACountryScreenCoversTheMap)
{
  CInGameScreen& screen = Launch();
  ASSERT_TRUE(m_Application->RunPass());
  const CMapCamera& camera = *screen.GetMapCamera();
  EXPECT_FALSE(camera.IsHeld());
  ASSERT_NO_FATAL_FAILURE(Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_prod")));
  ASSERT_TRUE(screen.IsCountryViewOpen(1));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_TRUE(camera.IsHeld());
  ASSERT_NO_FATAL_FAILURE(Click(View().GetMainWindow()->GetButton("close_button")));
  ASSERT_FALSE(screen.IsAnyCountryViewOpen());
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_FALSE(camera.IsHeld());
}

// The player's click on a building button opens the build confirmation over the screen, with both counts at 1 and
// their minus buttons disabled; clicks on the plus buttons step the counts, the cost and the time follow them, and
// accept orders one item a parallel count, each of the serial count, before the window goes and the lists return.
TEST_F(ProductionViewGLTest, ABuildingButtonOpensTheBuildConfirmationWhoseAcceptOrdersWhatItsCountsSay)
{
  CInGameScreen& screen = Launch();
  screen.ShowCountryView(1);
  ASSERT_TRUE(m_Application->RunPass());
  const CBuilding* industry = CBuildingDataBase::GetInstance()->GetBuilding("industry");
  ASSERT_NE(industry, nullptr);
  CButton* button = View().GetMainWindow()->GetButton("industry");
  ASSERT_NE(button, nullptr);
  ASSERT_FALSE(button->IsDisabledState()) << "the sample country may build it";
  ASSERT_NO_FATAL_FAILURE(Click(button));
  ASSERT_TRUE(m_Application->RunPass());
  CConfirmBuild* confirm = View().GetBuildConfirmation();
  ASSERT_NE(confirm, nullptr);
  ASSERT_TRUE(confirm->IsShown());
  EXPECT_TRUE(View().IsShown());
  const CFixedWindow* window = confirm->GetWindow();
  EXPECT_EQ(Text(window, "label"), industry->GetName().GetString());
  EXPECT_EQ(Text(window, "serial_value"), "1");
  EXPECT_EQ(Text(window, "paralell_value"), "1");
  EXPECT_TRUE(window->GetButton("serial_minus")->IsDisabledState());
  EXPECT_TRUE(window->GetButton("parallel_minus")->IsDisabledState());
  EXPECT_FALSE(View().GetMainWindow()->GetListbox("build_queue")->IsVisible()) << "the window stands over the lists";
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/production_confirm_build.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  for (const char* step : {"parallell_plus", "parallell_plus", "serial_plus"})
  {
    ASSERT_NO_FATAL_FAILURE(Click(window->GetButton(step)));
    ASSERT_TRUE(m_Application->RunPass());
  }
  EXPECT_EQ(Text(window, "paralell_value"), "3");
  EXPECT_EQ(Text(window, "serial_value"), "2");
  EXPECT_FALSE(window->GetButton("serial_minus")->IsDisabledState());
  EXPECT_EQ(Text(window, "ic_cost_value"),
            CString(CFixedPoint::FromRaw(3 * Player().GetBuildCost(industry).GetRaw()), 2).GetString());
  ASSERT_EQ(Player().GetBuildingBuildTime(industry), 360) << "the sample's industry";
  EXPECT_EQ(Text(window, "build_time_value"), "24 " + GetText(TEXT_TAG, "MONTHS").ToString(GetDisplayGrammar()).GetString())
      << "two of 360 days";

  const size_t queued = Player().GetConstructions().GetSize();
  ASSERT_NO_FATAL_FAILURE(Click(window->GetButton("accept")));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(View().GetBuildConfirmation(), nullptr) << "gone once finished";
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_EQ(Player().GetConstructions().GetSize(), queued + 3) << "one item a parallel count";
  int32_t orders = 0;
  for (const CConstruction* item : Player().GetConstructions())
    if (item->IsBuilding() && item->GetBuilding() == industry)
    {
      ++orders;
      EXPECT_EQ(item->GetSize(), 2) << "of the serial count";
    }
  EXPECT_EQ(orders, 3);
  EXPECT_TRUE(View().GetMainWindow()->GetListbox("build_queue")->IsVisible()) << "the lists come back";
}

// The confirmation's counts stay within 1 and 99 through the step buttons' states, its building time turns into
// months from 366 days, cancel closes it without an order, and a hidden screen takes its confirmation down.
TEST_F(ProductionViewTest, TheConfirmationsCountsStayWithinTheirBoundsAndCancelOrHidingOrdersNothing)
{
  CInGameScreen& screen = Launch();
  screen.ShowCountryView(1);
  ASSERT_TRUE(m_Application->RunPass());
  CButton* button = View().GetMainWindow()->GetButton("industry");
  ASSERT_NE(button, nullptr);
  SClickAccess::Click(button);
  CConfirmBuild* confirm = View().GetBuildConfirmation();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->GetKind(), CConfirmBuild::KIND_BUILDING);
  const CFixedWindow* window = confirm->GetWindow();
  // Held and let go as the GUI does it, which passes over a disabled button.
  struct SHoldAccess : CButton
  {
    static void Step(CButton* button)
    {
      if (button->IsDisabledState())
        return;
      void (CButton::*held)() = &SHoldAccess::NotifyHeld;
      void (CButton::*release)() = &SHoldAccess::NotifyRelease;
      (button->*held)();
      (button->*release)();
    }
  };
  for (int32_t step = 0; step < 120; ++step)
  {
    View().Update();
    SHoldAccess::Step(window->GetButton("serial_plus"));
  }
  View().Update();
  EXPECT_EQ(confirm->GetSerial(), CBuildCounts::MAX_COUNT);
  EXPECT_TRUE(window->GetButton("serial_plus")->IsDisabledState());
  EXPECT_TRUE(window->GetButton("parallel_minus")->IsDisabledState());

  struct SCase
  {
    int32_t days;
    const char* text;
  };
  const std::string day = GetText(TEXT_TAG, "DAYS").ToString(GetDisplayGrammar()).GetString();
  const std::string month = GetText(TEXT_TAG, "MONTHS").ToString(GetDisplayGrammar()).GetString();
  for (const auto& [days, text] : {std::pair{365, "365 " + day}, std::pair{366, "12 " + month},
                                   std::pair{0, "0 " + day}, std::pair{720, "24 " + month}})
    EXPECT_EQ(CConfirmBuild::BuildTimeText(CFixedPoint(days)).GetString(), text) << days;

  const size_t queued = Player().GetConstructions().GetSize();
  SClickAccess::Click(window->GetButton("cancel"));
  View().Update();
  EXPECT_EQ(View().GetBuildConfirmation(), nullptr);
  SClickAccess::Click(button);
  ASSERT_NE(View().GetBuildConfirmation(), nullptr);
  View().Hide();
  EXPECT_EQ(View().GetBuildConfirmation(), nullptr) << "the screen's hiding takes it down";
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(Player().GetConstructions().GetSize(), queued) << "nothing ordered";
}

// The player's click on "radar_button" opens the radar and anti-air window in radar mode with both counts at 1;
// clicks on its step buttons raise them, the costs and the time follow, and "start" orders one radar station item
// a parallel count, each of the serial count, and closes the window.
TEST_F(ProductionViewGLTest, TheRadarButtonOpensTheRadarWindowWhoseStartOrdersTheStationsItsCountsSay)
{
  CInGameScreen& screen = Launch();
  screen.ShowCountryView(1);
  ASSERT_TRUE(m_Application->RunPass());
  const CBuilding* radar = CBuildingDataBase::GetInstance()->GetBuilding("radar_station");
  ASSERT_NE(radar, nullptr);
  // The research that enables the station, so that its button takes the click.
  const CTechnology* research = CTechnologyDataBase::GetInstance()->GetTechnology("radar_research");
  ASSERT_NE(research, nullptr);
  Player().GetTechnologyStatus().ApplyLevel(*research, CFixedPoint(1));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_FALSE(View().GetMainWindow()->GetButton("radar_button")->IsDisabledState());
  ASSERT_NO_FATAL_FAILURE(Click(View().GetMainWindow()->GetButton("radar_button")));
  ASSERT_TRUE(m_Application->RunPass());
  CRadarAAWindow* dialog = View().GetRadarAAWindow();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(View().IsRadarAAWindowOpen());
  CFixedWindow* window = dialog->GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(dialog->GetMode(), CRadarAAWindow::MODE_RADAR);
  EXPECT_EQ(Text(window, "title"), GetText(TEXT_TAG, "RADAR_TITLE").ToString(GetDisplayGrammar()).GetString());
  EXPECT_TRUE(window->GetButton("dec_ser")->IsDisabledState());
  EXPECT_TRUE(window->GetButton("dec_par")->IsDisabledState());
  EXPECT_FALSE(window->GetButton("start")->IsDisabledState());

  for (const char* step : {"inc_ser", "inc_ser", "inc_par"})
  {
    ASSERT_NO_FATAL_FAILURE(Click(window->GetButton(step)));
    ASSERT_TRUE(m_Application->RunPass());
  }
  EXPECT_EQ(Text(window, "serial_number"), "3");
  EXPECT_EQ(Text(window, "parallel_number"), "2");
  // The sample's station: 0.5 a day for 180 days.
  ASSERT_EQ(radar->GetCost(), CFixedPoint::FromRaw(500));
  ASSERT_EQ(radar->GetBaseBuildTime(), 180);
  EXPECT_EQ(Text(window, "cost_daily"), "1$");
  EXPECT_EQ(Text(window, "cost_total"), "540$");
  EXPECT_EQ(Text(window, "time"), "540");
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/production_radar_window.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  const size_t queued = Player().GetConstructions().GetSize();
  ASSERT_NO_FATAL_FAILURE(Click(window->GetButton("start")));
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_FALSE(View().IsRadarAAWindowOpen());
  EXPECT_FALSE(window->IsVisible());
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_EQ(Player().GetConstructions().GetSize(), queued + 2);
  for (const CConstruction* item : Player().GetConstructions())
    if (item->IsBuilding() && item->GetBuilding() == radar)
      EXPECT_EQ(item->GetSize(), 3);
}

// A press of the other mode's button while the window is open switches its mode and closes it; the counts stay
// between openings, at 0 the costs show 0 and "start" is disabled, and cancel closes it without an order.
TEST_F(ProductionViewTest, TheOtherModesButtonSwitchesAndClosesTheRadarWindowAndCancelOrdersNothing)
{
  CInGameScreen& screen = Launch();
  screen.ShowCountryView(1);
  ASSERT_TRUE(m_Application->RunPass());
  CFixedWindow* main = View().GetMainWindow();
  SClickAccess::Click(main->GetButton("aa_button"));
  View().Update();
  CRadarAAWindow& dialog = *View().GetRadarAAWindow();
  CFixedWindow* window = dialog.GetWindow();
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(dialog.GetMode(), CRadarAAWindow::MODE_ANTI_AIR);
  EXPECT_EQ(dialog.GetBuilding(), CBuildingDataBase::GetInstance()->GetBuilding("anti_air"));
  EXPECT_EQ(Text(window, "title"), GetText(TEXT_TAG, "AA_TITLE").ToString(GetDisplayGrammar()).GetString());
  SClickAccess::Click(main->GetButton("radar_button"));
  View().Update();
  EXPECT_EQ(dialog.GetMode(), CRadarAAWindow::MODE_RADAR);
  EXPECT_FALSE(View().IsRadarAAWindowOpen()) << "the press closed it";
  EXPECT_FALSE(window->IsVisible());

  SClickAccess::Click(main->GetButton("radar_button"));
  SClickAccess::Click(window->GetButton("dec_ser"));
  View().Update();
  EXPECT_EQ(dialog.GetSerial(), 0);
  for (const char* name : {"cost_daily", "cost_total", "time"})
    EXPECT_EQ(Text(window, name), "0") << name;
  EXPECT_TRUE(window->GetButton("start")->IsDisabledState());
  SClickAccess::Click(window->GetButton("inc_ser"));
  SClickAccess::Click(window->GetButton("inc_ser"));
  const size_t queued = Player().GetConstructions().GetSize();
  SClickAccess::Click(window->GetButton("cancel"));
  View().Update();
  EXPECT_FALSE(View().IsRadarAAWindowOpen());
  SClickAccess::Click(main->GetButton("aa_button"));
  View().Update();
  EXPECT_EQ(dialog.GetSerial(), 2) << "kept between openings";
  ASSERT_TRUE(m_Application->RunPass());
  EXPECT_EQ(Player().GetConstructions().GetSize(), queued);
}

// The convoy list: a row per convoy in the country's order, coloured and iconed by whether the convoy is active; the
// tooltip lists the goods of its last day, a blockade and the efficiency, in that order. A convoy another machine's
// command ended keeps its row's texts and gives no tooltip until the next frame rebuilds the list.
TEST_F(ProductionViewTest, TheConvoyRowsTellRouteCargoBlockadeAndEfficiencyAndFollowTheConvoysEnding)
{
  CInGameScreen& screen = Launch();
  CProvince& from = OwnedProvince(0);
  CProvince& to = OwnedProvince(1);
  const size_t first = Player().GetConvoyList().size();
  NewSupplyConvoy(901);
  CConvoy& busy = NewSupplyConvoy(902);
  busy.SetState(2);
  busy.SetTransports(3);
  MakeReader("daily = { supplies = 12.44 fuel = 3.6 metal = 0.25 }\n")->ReadObject(busy);
  screen.ShowCountryView(1);
  Frame();
  ASSERT_EQ(View().GetConvoyList()->GetItemCount(), static_cast<int32_t>(first + 2));
  CConvoyEntry* idleRow = View().GetConvoyEntry(static_cast<int32_t>(first));
  CConvoyEntry* busyRow = View().GetConvoyEntry(static_cast<int32_t>(first + 1));
  ASSERT_NE(idleRow, nullptr);
  ASSERT_NE(busyRow, nullptr);
  EXPECT_EQ(idleRow->GetConvoyId(), 901);
  EXPECT_EQ(busyRow->GetConvoyId(), 902);

  const std::string route = std::string(from.GetName().GetString()) + " - " + to.GetName().GetString();
  const std::string goodsLines = std::string(CGoodsPool::GetGoodsName(GOODS_SUPPLIES).GetString()) + ": 12.4 a day\n" +
                                 CGoodsPool::GetGoodsName(GOODS_FUEL).GetString() + ": 3.6 a day\n" +
                                 CGoodsPool::GetGoodsName(GOODS_METAL).GetString() + ": 0.3 a day\n";
  // Another country's ships blockade the start port from here on.
  CCountryTag enemy;
  for (const CCountry* country : State().GetCountries())
    if (country != nullptr && country->GetCountryTag() != Player().GetCountryTag() && !enemy.IsValid())
      enemy = country->GetCountryTag();
  ASSERT_TRUE(enemy.IsValid());
  const struct
  {
    CConvoyEntry* row;
    const char* colour;
    const char* transports;
    const char* supplies;
    const char* fuel;
    std::string tooltip;
  } rows[] = {
      {idleRow, "\xA7R", "0/1", "0", "0", "Nothing carried\nEfficiency: 0.0%"},
      {busyRow, "\xA7I", "3/1", "12", "4",
       goodsLines + "\nBlocked by " + enemy.GetTag() + "\nEfficiency: 300.0%"},
  };
  ASSERT_FALSE(busy.IsRouteBlocked());
  EXPECT_EQ(View().GetToolTip(busyRow->GetWindow()->GetInstantTextBox("fuel_number")).title.GetString(),
            goodsLines + "Efficiency: 300.0%")
      << "goods and no blockade";
  from.SetBlockaded(true);
  from.GetBlockaders().Append(enemy);
  for (const auto& r : rows)
  {
    CFixedWindow* window = r.row->GetWindow();
    EXPECT_EQ(Text(window, "convoy_name"), r.colour + route);
    EXPECT_EQ(Text(window, "num_convoys"), r.colour + std::string(r.transports));
    EXPECT_EQ(Text(window, "supply_number"), r.colour + std::string(r.supplies) + "\xA7W");
    EXPECT_EQ(Text(window, "fuel_number"), r.colour + std::string(r.fuel) + "\xA7W");
    // Blocked too, the idle convoy carries nothing: its tooltip names the blockade in place of the empty cargo.
    const std::string expected = r.row == idleRow ? "\nBlocked by " + std::string(enemy.GetTag()) +
                                                        "\nEfficiency: 0.0%"
                                                  : r.tooltip;
    EXPECT_EQ(View().GetToolTip(window->GetInstantTextBox("convoy_name")).title.GetString(), expected) << r.transports;
  }
  from.SetBlockaded(false);
  from.GetBlockaders().Remove(enemy);
  EXPECT_EQ(View().GetToolTip(idleRow->GetWindow()->GetInstantTextBox("num_convoys")).title.GetString(),
            rows[0].tooltip);

  // The busy convoy ends; its row stays as it was for the rest of the frame, then the list follows the count.
  Player().DissolveConvoy(first + 1);
  busyRow->Update();
  EXPECT_EQ(Text(busyRow->GetWindow(), "num_convoys"), "\xA7I" "3/1");
  EXPECT_TRUE(busyRow->GetToolTip().title.IsEmpty());
  Frame();
  ASSERT_EQ(View().GetConvoyList()->GetItemCount(), static_cast<int32_t>(first + 1));
  EXPECT_EQ(View().GetConvoyEntry(static_cast<int32_t>(first))->GetConvoyId(), 901);
}

// The player opens the screen from the top bar with two convoys of the country's, one active: each has its row,
// the active one in the normal colour and icon, the other in red; the mouse over a row shows its tooltip.
TEST_F(ProductionViewGLTest, APlayerSeesTheCountrysConvoysInTheConvoyListWithTheirTooltip)
{
  CInGameScreen& screen = Launch();
  NewSupplyConvoy(901);
  CConvoy& busy = NewSupplyConvoy(902);
  busy.SetState(2);
  busy.SetTransports(3);
  MakeReader("daily = { supplies = 12.44 fuel = 3.6 }\n")->ReadObject(busy);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_prod")));
  ASSERT_TRUE(screen.IsCountryViewOpen(1));
  ASSERT_EQ(View().GetConvoyList()->GetItemCount(), static_cast<int32_t>(Player().GetConvoyList().size()));
  CConvoyEntry* row = View().GetConvoyEntry(View().GetConvoyList()->GetItemCount() - 1);
  ASSERT_NE(row, nullptr);
  CButton* select = row->GetWindow()->GetButton("select");
  ASSERT_NE(select, nullptr);
  // The mouse rests on the active convoy's icon: its tooltip shows once the hover delay has passed.
  const CPoint<int32_t> over = CentreOf(*select);
  Mouse().SetPosition(over);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_TRUE(m_Application->RunPass());
  SToolTipText pointed;
  screen.GetMouseTooltip(pointed);
  EXPECT_EQ(pointed.title, row->GetToolTip().title);
  ASSERT_NE(screen.GetTooltipBox(), nullptr);
  EXPECT_TRUE(screen.GetTooltipBox()->IsVisible());
  ExpectGoldenImage("screens/production_convoys.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

namespace
{
// The convoy commands due in the session, taken out with the others: none of them will run.
int32_t CountDueConvoyCommands(CSession& session)
{
  int32_t count = 0;
  for (const std::unique_ptr<CCommand>& command : TakeDueCommands(session))
    count += dynamic_cast<const CChangeResourcesInConvoyCommand*>(command.get()) != nullptr ||
                     dynamic_cast<const CChangeTransportsInConvoyCommand*>(command.get()) != nullptr ||
                     dynamic_cast<const CCancelConvoyCommand*>(command.get()) != nullptr
                 ? 1
                 : 0;
  return count;
}
} // namespace

// The convoy details from a convoy row's "select": opening posts nothing; the transports' buttons stop at their
// limits; a ticked box sends the whole cargo; a trade convoy's cargo and cancel are locked; a convoy another
// machine's command ended closes the window, and its cancel then posts nothing.
TEST_F(ProductionViewTest, TheConvoyDetailsPostTheCargoAndTransportsWithinTheirLimitsAndCloseOnceTheConvoyIsGone)
{
  CInGameScreen& screen = Launch();
  CConvoy& convoy = NewSupplyConvoy(901);
  const size_t index = Player().GetConvoyList().size() - 1;
  convoy.SetState(2);
  screen.ShowCountryView(1);
  Frame();
  CConvoyEntry* row = View().GetConvoyEntry(static_cast<int32_t>(index));
  ASSERT_NE(row, nullptr);
  CConvoyDetails& details = *View().GetConvoyDetails();
  EXPECT_FALSE(details.IsOpen());
  SClickAccess::Click(row->GetWindow()->GetButton("select"));
  ASSERT_TRUE(details.IsOpen());
  EXPECT_EQ(details.GetConvoyId(), 901);
  EXPECT_EQ(CountDueConvoyCommands(*screen.GetSession()), 0) << "opening sets the boxes silently";
  for (const CConvoyDetails::SCargo& cargo : CConvoyDetails::CARGO)
    EXPECT_EQ(details.FindCheckBox(cargo.box)->IsChecked(), cargo.goods == GOODS_SUPPLIES || cargo.goods == GOODS_FUEL)
        << cargo.box;
  Frame();
  CFixedWindow* window = details.GetWindow();
  EXPECT_EQ(Text(window, "transports_value"), "0/1");
  EXPECT_EQ(Text(window, "from_name"), std::string(OwnedProvince(0).GetName().GetString()));
  EXPECT_TRUE(window->GetButton("transports_minus")->IsDisabledState());

  // The world's free ships against the convoy's: "transports_plus" only while the convoy holds fewer.
  const struct
  {
    int32_t world;
    int32_t transports;
    bool plus;
  } limits[] = {{5, 5, false}, {5, 4, true}, {0, 0, false}};
  for (const auto& limit : limits)
  {
    convoy.SetTransports(limit.transports);
    CConvoyShipCount::GetInstance()->Add(limit.world - CConvoyShipCount::GetInstance()->GetCount());
    details.Update();
    EXPECT_EQ(!window->GetButton("transports_plus")->IsDisabledState(), limit.plus) << limit.world << "/" << limit.transports;
    EXPECT_EQ(!window->GetButton("transports_minus")->IsDisabledState(), limit.transports > 0) << limit.transports;
  }

  // Metal ticked: one command with every box's state, which the session runs.
  dynamic_cast<CCheckBox*>(details.FindCheckBox("ship_metal"))->Check();
  Frame();
  EXPECT_TRUE(convoy.CarriesGoods(GOODS_METAL));
  EXPECT_TRUE(convoy.CarriesSupplies());
  EXPECT_TRUE(convoy.CarriesFuel());
  EXPECT_FALSE(convoy.CarriesGoods(GOODS_ENERGY));

  convoy.SetInTrade(true);
  Frame();
  for (const CConvoyDetails::SCargo& cargo : CConvoyDetails::CARGO)
    EXPECT_TRUE(details.FindCheckBox(cargo.box)->IsDisabled()) << cargo.box;
  EXPECT_TRUE(window->GetButton("cancel")->IsDisabledState());
  convoy.SetInTrade(false);
  Frame();
  EXPECT_FALSE(window->GetButton("cancel")->IsDisabledState());

  // Another machine's command ends the convoy: the window closes on the next frame, its buttons post nothing.
  Player().DissolveConvoy(index);
  Frame();
  EXPECT_FALSE(details.IsOpen());
  details.Show();
  SClickAccess::Click(window->GetButton("transports_plus"));
  SClickAccess::Click(window->GetButton("cancel"));
  EXPECT_EQ(CountDueConvoyCommands(*screen.GetSession()), 0);
  EXPECT_FALSE(details.IsOpen()) << "cancel closes the window all the same";
}

// The player opens a convoy's details from its row and ticks metal: the convoy carries metal from the command on.
TEST_F(ProductionViewGLTest, APlayerOpensAConvoysDetailsFromItsRowAndAddsMetalToItsCargo)
{
  CInGameScreen& screen = Launch();
  CConvoy& convoy = NewSupplyConvoy(901);
  convoy.SetState(2);
  convoy.SetTransports(2);
  MakeReader("daily = { supplies = 6 fuel = 2 }\n")->ReadObject(convoy);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_prod")));
  CConvoyEntry* row = View().GetConvoyEntry(View().GetConvoyList()->GetItemCount() - 1);
  ASSERT_NE(row, nullptr);
  ASSERT_NO_FATAL_FAILURE(Click(row->GetWindow()->GetButton("select")));
  CConvoyDetails& details = *View().GetConvoyDetails();
  ASSERT_TRUE(details.IsOpen());
  CCheckBox* metal = details.FindCheckBox("ship_metal");
  ASSERT_NE(metal, nullptr);
  const uint32_t at = metal->GetDrawnPosition();
  ASSERT_NO_FATAL_FAILURE(ClickAt({static_cast<int16_t>(at & 0xFFFF) + 6, static_cast<int16_t>(at >> 16) + 6}));
  for (int32_t pass = 0; pass < 3 && !convoy.CarriesGoods(GOODS_METAL); ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  EXPECT_TRUE(convoy.CarriesGoods(GOODS_METAL));
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/production_convoy_details.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// The deployment pool: a row per waiting deployment the kind filter lets through, rebuilt on the frame after the
// filter changes; in delete mode alone a row's plate asks whether to drop its deployment (a building row asks about
// the last building deployment of the list), and only the agreement posts the removal.
TEST_F(ProductionViewTest, ThePoolListsWhatTheFilterLetsThroughAndADeleteAsksInDeleteModeThenGoesByCommand)
{
  CInGameScreen& screen = Launch();
  const size_t before = Player().GetDeployments().size();
  QueueDivision(Player(), "1. Rifle Division", {"infantry_brigade", "infantry_brigade"});
  CBuildingDeployment& radar = QueueBuilding(Player(), "radar_station");
  CBuildingDeployment& antiAir = QueueBuilding(Player(), "anti_air");
  screen.ShowCountryView(1);
  Frame();
  const auto names = [this] {
    std::vector<std::string> rows;
    for (int32_t index = 0; CDeploymentItem* row = View().GetDeploymentItem(index); ++index)
      rows.push_back(Text(row->GetWindow(), "unit_name"));
    return rows;
  };
  const std::string radarName = radar.GetBuilding()->GetName().GetString();
  const std::string antiAirName = antiAir.GetBuilding()->GetName().GetString();
  ASSERT_EQ(before, 0u) << "the sample's player starts with an empty pool";
  EXPECT_EQ(names(), (std::vector<std::string>{"1. Rifle Division", radarName, antiAirName}));
  CDeploymentItem* division = View().GetDeploymentItem(0);
  const std::string brigade = std::string(division->GetUnit()->GetSubUnits().front()->GetName().GetString()) + " \xA7Y";
  const std::string tip = View().GetToolTip(division->GetWindow()->GetButton("background")).title.GetString();
  EXPECT_EQ(tip.rfind(brigade, 0), 0u) << tip;
  EXPECT_EQ(std::count(tip.begin(), tip.end(), '\n'), 2) << "a line a brigade: " << tip;
  EXPECT_EQ(View().GetToolTip(View().GetDeploymentItem(1)->GetWindow()->GetIcon("unit_counter")).title.GetString(),
            radarName);

  View().GetDeploymentFilter().ToggleHome();
  ASSERT_EQ(View().GetDeploymentFilter().GetMask(), CDeploymentFilteredList::HOME);
  Frame();
  EXPECT_EQ(names(), (std::vector<std::string>{radarName, antiAirName})) << "buildings only";
  View().GetDeploymentFilter().ToggleAll();
  Frame();
  ASSERT_EQ(names().size(), 3u);

  CButton* plate = View().GetDeploymentItem(1)->GetWindow()->GetButton("background");
  SClickAccess::Click(plate);
  EXPECT_EQ(FindOpenDialog<CDeleteDeploymentDialog>(screen), nullptr) << "outside delete mode";
  SClickAccess::Click(View().GetMainWindow()->GetButton("deploy_delete_button"));
  ASSERT_TRUE(View().IsDeleteMode());
  SClickAccess::Click(plate);
  CDeleteDeploymentDialog* dialog = FindOpenDialog<CDeleteDeploymentDialog>(screen);
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(std::string(dialog->GetDescription().GetString()).find(antiAir.GetName().GetString()), std::string::npos)
      << "the radar's row asks about the last building deployment: " << dialog->GetDescription().GetString();
  EXPECT_EQ(dialog->GetLeftShield(), screen.GetPlayerTag());
  SClickAccess::Click(dialog->GetDeclineButton());
  Frame();
  EXPECT_EQ(Player().GetDeployments().size(), 3u) << "declined";
  SClickAccess::Click(View().GetDeploymentItem(1)->GetWindow()->GetButton("background"));
  dialog = FindOpenDialog<CDeleteDeploymentDialog>(screen);
  ASSERT_NE(dialog, nullptr);
  SClickAccess::Click(dialog->GetAgreeButton());
  Frame();
  ASSERT_EQ(Player().GetDeployments().size(), 2u);
  EXPECT_EQ(Player().GetDeployments().back().get(), &radar);
  Frame();
  EXPECT_EQ(names(), (std::vector<std::string>{"1. Rifle Division", radarName})) << "the pool follows the count";
}

// The player switches the pool to delete mode and clicks the finished division's row: the question shows (the golden
// picture), and its agreement takes the division out of the pool.
TEST_F(ProductionViewGLTest, APlayerDeletesAFinishedDivisionFromThePoolAfterTheQuestion)
{
  CInGameScreen& screen = Launch();
  QueueDivision(Player(), "1. Rifle Division", {"infantry_brigade"});
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_prod")));
  ASSERT_NE(View().GetDeploymentItem(0), nullptr);
  ASSERT_NO_FATAL_FAILURE(Click(View().GetMainWindow()->GetButton("deploy_delete_button")));
  ASSERT_TRUE(View().IsDeleteMode());
  ASSERT_NO_FATAL_FAILURE(Click(View().GetDeploymentItem(0)->GetWindow()->GetButton("background")));
  CDeleteDeploymentDialog* dialog = FindOpenDialog<CDeleteDeploymentDialog>(screen);
  ASSERT_NE(dialog, nullptr);
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/production_delete_deployment.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(Click(dialog->GetAgreeButton()));
  for (int32_t pass = 0; pass < 3 && !Player().GetDeployments().empty(); ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  EXPECT_TRUE(Player().GetDeployments().empty());
}
namespace
{
// The convoy switch and creation commands due in the session, by their keywords; the others are dropped.
std::vector<int32_t> DueConvoySettingCommands(CSession& session)
{
  std::vector<int32_t> kinds;
  for (const std::unique_ptr<CCommand>& command : TakeDueCommands(session))
    for (const int32_t kind :
         {KEYWORD_AUTO_RESOURCE_CONVOY, KEYWORD_AUTO_SUPPLY_CONVOY, KEYWORD_AUTO_MAINTAIN_CONVOY, KEYWORD_CREATE_CONVOY})
      if (command->GetType() == kind)
        kinds.push_back(kind);
  return kinds;
}

std::vector<std::string> ListedPorts(const CConvoyCreationWindow& creation)
{
  std::vector<std::string> names;
  for (int32_t index = 0; index < creation.GetList()->GetItemCount(); ++index)
    names.push_back(
        dynamic_cast<CConvoyProvinceEntry*>(creation.GetList()->GetItem(index))->GetProvince().GetName().GetString());
  return names;
}

class ConvoySettingsTest : public ProductionViewTest
{
protected:
  // The player's home port and two ports of other countries made the player's, each an area of its own; no
  // convoy automation.
  void GivePorts()
  {
    for (const int32_t automation : {AUTOMATION_MAINTAIN_CONVOYS, AUTOMATION_SUPPLY_CONVOYS, AUTOMATION_RESOURCE_CONVOYS})
      Player().SetAutomation(automation, false);
    for (const int32_t id : {1, 5})
    {
      CProvince* port = State().GetProvince(id);
      ASSERT_NE(port, nullptr);
      ASSERT_TRUE(port->HasPort());
      port->SetOwner(Player().GetCountryTag());
      port->SetController(Player().GetCountryTag());
      ASSERT_NE(port->GetOwnerArea(), Player().GetCapitalArea());
    }
  }
  CConvoySettings& Settings() const { return *View().GetConvoySettings(); }
  static std::string Localised(const char* key) { return GetLocalised(key).GetString(); }
  CConvoyCreationWindow& Creation() const { return *Settings().GetCreationWindow(); }
  void PickRow(const char* name) const
  {
    for (int32_t index = 0; index < Creation().GetList()->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<CConvoyProvinceEntry*>(Creation().GetList()->GetItem(index));
          row->GetProvince().GetName() == CString(name))
        SClickAccess::Click(row->GetWindow()->GetButton("select"));
    Settings().Update();
  }
};
} // namespace

// The switches: each tick or untick posts its toggle once; Show sets the boxes from the country without posting.
// The create buttons follow the ports that qualify and the switches.
TEST_F(ConvoySettingsTest, TheSwitchesPostTheirTogglesAndTheCreateButtonsFollowThePortsAndTheSwitches)
{
  CInGameScreen& screen = Launch();
  CSession& session = *screen.GetSession();
  screen.ShowCountryView(1);
  Frame();
  TakeDueCommands(session);
  Player().SetAutomation(AUTOMATION_MAINTAIN_CONVOYS, true);
  Player().SetAutomation(AUTOMATION_SUPPLY_CONVOYS, false);
  Player().SetAutomation(AUTOMATION_RESOURCE_CONVOYS, false);
  SClickAccess::Click(View().GetMainWindow()->GetButton("convoy_settings_button"));
  ASSERT_TRUE(Settings().IsOpen());
  EXPECT_FALSE(Creation().IsOpen());
  EXPECT_TRUE(Settings().FindCheckBox("auto_maintain")->IsChecked());
  EXPECT_FALSE(Settings().FindCheckBox("auto_supply")->IsChecked());
  EXPECT_TRUE(DueConvoySettingCommands(session).empty()) << "opening sets the boxes silently";
  Settings().FindCheckBox("auto_supply")->Check();
  EXPECT_EQ(DueConvoySettingCommands(session), std::vector<int32_t>{KEYWORD_AUTO_SUPPLY_CONVOY});
  Settings().FindCheckBox("auto_supply")->Uncheck();
  Settings().FindCheckBox("auto_resource")->Check();
  EXPECT_EQ(DueConvoySettingCommands(session), (std::vector<int32_t>{KEYWORD_AUTO_SUPPLY_CONVOY, KEYWORD_AUTO_RESOURCE_CONVOY}));
  Player().SetAutomation(AUTOMATION_MAINTAIN_CONVOYS, false);

  CFixedWindow* window = Settings().GetWindow();
  const auto enabled = [window](const char* name) { return !window->GetButton(name)->IsDisabledState(); };
  Settings().Update();
  EXPECT_FALSE(enabled("create_resource")) << "the one port lies at home";
  EXPECT_TRUE(enabled("create_supply")) << "no convoy at the home port";
  GivePorts();
  const struct
  {
    int32_t automation;
    bool resource;
    bool supply;
  } cases[] = {{-1, true, true}, {AUTOMATION_RESOURCE_CONVOYS, false, true}, {AUTOMATION_SUPPLY_CONVOYS, true, false}};
  for (const auto& c : cases)
  {
    if (c.automation >= 0)
      Player().SetAutomation(c.automation, true);
    Settings().Update();
    EXPECT_EQ(enabled("create_resource"), c.resource) << c.automation;
    EXPECT_EQ(enabled("create_supply"), c.supply) << c.automation;
    if (c.automation >= 0)
      Player().SetAutomation(c.automation, false);
  }
  SClickAccess::Click(window->GetButton("close"));
  EXPECT_FALSE(Settings().IsOpen());
}

// Two picks open a convoy: the ports that qualify for each step of either kind, the origin left out of the second
// list, one command for the second pick; a blockaded port cannot be picked and "cancel" posts nothing.
TEST_F(ConvoySettingsTest, APickedOriginAndDestinationPostOneConvoyOfTheKindBetweenThePortsThatQualify)
{
  CInGameScreen& screen = Launch();
  CSession& session = *screen.GetSession();
  GivePorts();
  screen.ShowCountryView(1);
  View().ShowConvoySettings();
  Frame();
  TakeDueCommands(session);
  const std::string home = State().GetProvince(6)->GetName().GetString();
  const std::string west = State().GetProvince(1)->GetName().GetString();
  const std::string mill = State().GetProvince(5)->GetName().GetString();
  CFixedWindow* window = Creation().GetWindow();

  SClickAccess::Click(Settings().GetWindow()->GetButton("create_resource"));
  ASSERT_TRUE(Creation().IsOpen());
  EXPECT_EQ(Text(window, "title"), Localised("CDW_ORIGIN"));
  EXPECT_EQ(ListedPorts(Creation()), (std::vector<std::string>{west, mill})) << "ports outside the home area";
  PickRow(west.c_str());
  EXPECT_EQ(Text(window, "title"), Localised("CDW_DESTINATION"));
  EXPECT_EQ(ListedPorts(Creation()), std::vector<std::string>{home});
  EXPECT_TRUE(DueConvoySettingCommands(session).empty());
  PickRow(home.c_str());
  EXPECT_FALSE(Creation().IsOpen());
  EXPECT_EQ(DueConvoySettingCommands(session), std::vector<int32_t>{KEYWORD_CREATE_CONVOY});

  // A supply convoy starts at home and runs anywhere outside it, but not where a supply convoy already ends.
  Player().CreateConvoy(950, *State().GetProvince(6), *State().GetProvince(5), true);
  SClickAccess::Click(Settings().GetWindow()->GetButton("create_supply"));
  EXPECT_EQ(Text(window, "title"), Localised("CDW_ORIGIN")) << "a new start begins with the origin";
  EXPECT_EQ(ListedPorts(Creation()), std::vector<std::string>{home});
  PickRow(home.c_str());
  EXPECT_EQ(ListedPorts(Creation()), std::vector<std::string>{west});

  // A port blockaded while listed turns red and takes no pick.
  State().GetProvince(1)->SetBlockaded(true);
  Settings().Update();
  auto* row = dynamic_cast<CConvoyProvinceEntry*>(Creation().GetList()->GetItem(0));
  EXPECT_EQ(Text(row->GetWindow(), "name"), "\xA7R" + west + "\xA7W");
  EXPECT_TRUE(row->GetWindow()->GetButton("select")->IsDisabled());
  State().GetProvince(1)->SetBlockaded(false);
  SClickAccess::Click(window->GetButton("cancel"));
  EXPECT_FALSE(Creation().IsOpen());
  Settings().Update();
  EXPECT_TRUE(DueConvoySettingCommands(session).empty());
}

namespace
{
class ConvoySettingsGLTest : public SdlClickTest<ConvoySettingsTest>
{
};
} // namespace

TEST_F(ConvoySettingsGLTest, APlayerOpensAResourceConvoyFromTheSettingsWithTwoPicks)
{
  CInGameScreen& screen = Launch();
  GivePorts();
  const size_t convoys = Player().GetConvoyList().size();
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(Click(screen.GetTopBar()->GetWindow()->GetButton("topbarbutton_prod")));
  ASSERT_NO_FATAL_FAILURE(Click(View().GetMainWindow()->GetButton("convoy_settings_button")));
  ASSERT_TRUE(Settings().IsOpen());
  ASSERT_NO_FATAL_FAILURE(Click(Settings().GetWindow()->GetButton("create_resource")));
  ASSERT_TRUE(Creation().IsOpen());
  ASSERT_EQ(Creation().GetList()->GetItemCount(), 2);
  ASSERT_NO_FATAL_FAILURE(Click(Creation().GetList()->GetItem(0)->GetWindow()->GetButton("select")));
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_EQ(Creation().GetOrigin(), State().GetProvince(1));
  Mouse().SetPosition({1000, 740});
  ASSERT_TRUE(m_Application->RunPass());
  ExpectGoldenImage("screens/production_convoy_creation.png",
                    ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  ASSERT_NO_FATAL_FAILURE(Click(Creation().GetList()->GetItem(0)->GetWindow()->GetButton("select")));
  for (int32_t pass = 0; pass < 3 && Player().GetConvoyList().size() == convoys; ++pass)
    ASSERT_TRUE(m_Application->RunPass());
  ASSERT_EQ(Player().GetConvoyList().size(), convoys + 1);
  EXPECT_EQ(Player().GetConvoyList().back()->GetStartProvince(), 1);
  EXPECT_EQ(Player().GetConvoyList().back()->GetEndProvince(), 6);
  EXPECT_FALSE(Creation().IsOpen());
}
