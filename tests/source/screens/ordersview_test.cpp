// The order windows on the sample world launched from the setup room: a right click with Ctrl on a province opens
// the land window for the selected armies, whose rows are enabled where every army may take the order, and whose
// accept gives each selected army its order by command; the keys of the rows, the synchronised arrival and the
// date picker.
#include "screens/orders/landordersview.h"
#include "screens/orders/airordersview.h"
#include "screens/orders/navalordersview.h"

#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/radiobuttongroup.h"
#include "gui/scrollbar.h"
#include "gui/tooltipspritebutton.h"
#include "gui/textbox.h"
#include "graphics/provincemanager.h"
#include "map/provincetemplate.h"
#include "config/defines.h"
#include "orders/airorder.h"
#include "orders/order.h"
#include "province/province.h"
#include "screens/datewidget.h"
#include "support/recordinglog.h"
#include "text/localisedtext.h"
#include "source/screens/screenfixture.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t EASTGATE = 6;

class OrdersViewTest : public InGameScreenTest
{
protected:
  void TearDown() override
  {
    CLandOrdersView::SetSynchronised(false);
    InGameScreenTest::TearDown();
  }
  CInGameScreen& Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    return *m_Screen;
  }
  void Frame() { ASSERT_TRUE(m_Application->RunPass()); }
  // A division of one infantry brigade of Eastgate's in the province.
  static CUnit* NewDivision(const CString& name, int32_t province)
  {
    auto* division = new CArmy(Tag("EGT"));
    division->RegisterId(NewUnitId());
    std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
    brigade->RegisterId(NewUnitId());
    division->AddSubUnit(std::move(brigade));
    division->SetLocation(State().GetProvince(province));
    Tag("EGT").GetCountry()->AddUnit(division);
    division->SetName(name);
    return division;
  }
  // A land neighbour of the province that a division standing there may enter.
  static CProvince* OpenNeighbour(const CUnit& division)
  {
    for (const CAdjacency& adjacency : division.GetLocation()->GetTemplate()->GetAdjacencies())
    {
      CProvince* neighbour = State().GetProvince(adjacency.neighbour);
      if (neighbour != nullptr && neighbour->GetTemplate()->IsLand() && division.CanMoveInto(neighbour))
        return neighbour;
    }
    return nullptr;
  }
  void SelectOnly(const std::vector<CUnit*>& units)
  {
    m_Screen->Deselect(nullptr);
    for (CUnit* unit : units)
      m_Screen->Select(unit);
  }
  // What the map's right click with Ctrl held hands the selection.
  void OrderWithCtrl(CProvince* target) { m_Screen->GetSelection().GiveOrder(target, false, true); }
  CLandOrdersView* LandView() const { return dynamic_cast<CLandOrdersView*>(m_Screen->GetOrdersView()); }
  static std::string Key(const char* keyword) { return GetTokenName(FindKeyword(keyword)).GetString(); }
  static bool IsEnabledRow(const COrdersView& view, const char* keyword)
  {
    const CCheckBox* box = view.FindCheckBox(GetTokenName(FindKeyword(keyword)));
    return box != nullptr && !box->IsDisabled();
  }
  static bool IsShownElement(const CFixedWindow& window, const char* name)
  {
    if (const CGuiObject* box = window.GetCheckBox(name))
      return box->IsVisible();
    const CGuiObject* text = window.GetInstantTextBox(name);
    return text != nullptr && text->IsVisible();
  }
  // A player's click on the row's box.
  static void ClickRow(COrdersView& view, const char* keyword)
  {
    CCheckBox* box = view.FindCheckBox(GetTokenName(FindKeyword(keyword)));
    ASSERT_NE(box, nullptr) << keyword;
    view.GetOrderGroup()->OnClickChecked(box);
  }
  static void Click(const CFixedWindow* window, const char* name)
  {
    CButton* button = window != nullptr ? window->GetButton(name) : nullptr;
    ASSERT_NE(button, nullptr) << name;
    SClickAccess::Click(button);
  }

  CInGameScreen* m_Screen = nullptr;
};
} // namespace

TEST(OrderKeyTest, AKeyGivesTheTypeOfItsKeywordAndATargetOnlyWithBothNumbersAboveNothing)
{
  BuildKeywordTable();
  struct SCase
  {
    const char* key;
    int32_t type;
    CID target;
  };
  const std::vector<SCase> cases = {
      {"convoy_escort*5*12", FindKeyword("convoy_escort"), CID(5, 12)},
      {"convoy_escort*0*12", FindKeyword("convoy_escort"), CID()},
      {"convoy_escort*5*", FindKeyword("convoy_escort"), CID()},
      {"move_order", FindKeyword("move_order"), CID()},
      {"no_such_order*1*2", COrdersView::UNKNOWN_ORDER_TYPE, CID(1, 2)},
      {"", COrdersView::UNKNOWN_ORDER_TYPE, CID()},
  };
  for (const SCase& test : cases)
  {
    const COrdersView::SOrderKey parsed = COrdersView::ParseOrderKey(test.key);
    EXPECT_EQ(parsed.type, test.type) << test.key;
    EXPECT_EQ(parsed.target, test.target) << test.key;
  }
  EXPECT_GT(FindKeyword("convoy_escort"), 0);
}

// Three armies selected: the Ctrl right click opens the land window with move preselected, a second request keeps
// it and the row the player chose; accept gives all three the move by command, and they set out.
TEST_F(OrdersViewTest, ARightClickOpensTheLandWindowWhoseAcceptMovesEverySelectedArmy)
{
  Launch();
  std::vector<CUnit*> armies = {NewDivision("First", EASTGATE), NewDivision("Second", EASTGATE),
                                NewDivision("Third", EASTGATE)};
  CProvince* target = OpenNeighbour(*armies.front());
  ASSERT_NE(target, nullptr);
  SelectOnly(armies);
  Frame();

  // Without Ctrl the right click moves at once and opens nothing.
  m_Screen->GetSelection().GiveOrder(target, false, false);
  EXPECT_EQ(m_Screen->GetOrdersView(), nullptr);
  Frame();
  for (CUnit* army : armies)
    army->SetOrder(std::make_unique<CNullOrder>(army));

  OrderWithCtrl(target);
  CLandOrdersView* view = LandView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetKind(), COrdersView::KIND_LAND);
  EXPECT_TRUE(view->IsShown());
  ASSERT_NE(view->GetWindow(), nullptr);
  EXPECT_EQ(view->GetWindow()->GetInstantTextBox("title")->GetText(), target->GetName());
  ASSERT_EQ(view->GetCheckBoxes().size(), 3U);
  EXPECT_EQ(view->GetSelectedKey().GetString(), Key("move_order"));
  EXPECT_TRUE(IsEnabledRow(*view, "move_order"));
  EXPECT_FALSE(IsEnabledRow(*view, "support_attack")) << "the neighbour is no enemy's";
  EXPECT_TRUE(IsShownElement(*view->GetWindow(), "sync_checkbox"));

  // A second request of the same kind keeps the window and the player's row.
  ClickRow(*view, "strategic_redeployment");
  OrderWithCtrl(target);
  EXPECT_EQ(LandView(), view);
  EXPECT_EQ(view->GetSelectedKey().GetString(), Key("strategic_redeployment"));
  Frame();
  EXPECT_FALSE(IsShownElement(*view->GetWindow(), "sync_checkbox")) << "only a move synchronises";
  EXPECT_FALSE(IsShownElement(*view->GetWindow(), "sync_title"));
  ClickRow(*view, "move_order");
  Frame();
  EXPECT_TRUE(IsShownElement(*view->GetWindow(), "sync_title"));

  Click(view->GetWindow(), "accept");
  EXPECT_FALSE(view->IsOpen());
  Frame();
  EXPECT_EQ(m_Screen->GetOrdersView(), nullptr) << "the controller closes the window after accept";
  Frame();
  for (const CUnit* army : armies)
  {
    EXPECT_TRUE((army->GetOrder()->GetType() == KEYWORD_MOVE_ORDER)) << army->GetName().GetString();
    EXPECT_EQ(army->GetOrder()->GetProvince(), target) << army->GetName().GetString();
  }
}

// One army that stands in the province already disables the move for the selection, so the redeployment is preselected;
// with two armies and a fleet selected only the armies get commands; cancel posts nothing.
TEST_F(OrdersViewTest, ARowIsEnabledOnlyWhereEveryArmyMayTakeItAndOnlyArmiesGetCommands)
{
  Launch();
  CUnit* near = NewDivision("Near", EASTGATE);
  CProvince* target = OpenNeighbour(*near);
  ASSERT_NE(target, nullptr);
  // An army already in the province is no neighbour of it.
  CUnit* far = NewDivision("There", target->GetId());
  SelectOnly({near, far});
  OrderWithCtrl(target);
  CLandOrdersView* view = LandView();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(IsEnabledRow(*view, "move_order"));
  EXPECT_FALSE(IsEnabledRow(*view, "support_attack"));
  const bool redeploy = IsEnabledRow(*view, "strategic_redeployment");
  EXPECT_EQ(view->GetSelectedKey().GetString(), redeploy ? Key("strategic_redeployment") : std::string());
  Click(view->GetWindow(), "cancel");
  Frame();
  EXPECT_EQ(m_Screen->GetOrdersView(), nullptr);
  Frame();
  EXPECT_FALSE((near->GetOrder()->GetType() == KEYWORD_MOVE_ORDER));
  EXPECT_FALSE((near->GetOrder()->GetType() == KEYWORD_STRATEGIC_REDEPLOYMENT));

  CUnit* fleet = nullptr;
  for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
    if (unit != nullptr && unit->IsNavy())
      fleet = unit;
  ASSERT_NE(fleet, nullptr) << "Eastgate has a fleet";
  const int32_t fleetOrder = fleet->GetOrder()->GetType();
  CUnit* second = NewDivision("Second", EASTGATE);
  SelectOnly({near, second, fleet});
  m_Screen->OpenOrdersView(near, target, COrdersView::KIND_LAND);
  view = LandView();
  ASSERT_NE(view, nullptr);
  ClickRow(*view, "move_order");
  Click(view->GetWindow(), "accept");
  Frame();
  Frame();
  EXPECT_TRUE((near->GetOrder()->GetType() == KEYWORD_MOVE_ORDER));
  EXPECT_TRUE((second->GetOrder()->GetType() == KEYWORD_MOVE_ORDER));
  EXPECT_EQ(fleet->GetOrder()->GetType(), fleetOrder);

  // The naval and the air request each open their window in place of the one before.
  m_Screen->OpenOrdersView(fleet, target, COrdersView::KIND_NAVAL);
  ASSERT_NE(m_Screen->GetOrdersView(), nullptr);
  EXPECT_EQ(m_Screen->GetOrdersView()->GetKind(), COrdersView::KIND_NAVAL);
  m_Screen->OpenOrdersView(fleet, target, COrdersView::KIND_AIR);
  ASSERT_NE(m_Screen->GetOrdersView(), nullptr);
  EXPECT_EQ(m_Screen->GetOrdersView()->GetKind(), COrdersView::KIND_AIR);
}

// The window opened with move preselected for two armies, one of them is taken far from the target before accept:
// both commands are posted; the one that may still move gets the move, the other's is refused by its validity and
// that army stays.
TEST_F(OrdersViewTest, ATargetThatBecameUnreachableBeforeAcceptIsRefusedForTheArmyThatCannotReachIt)
{
  Launch();
  CUnit* stays = NewDivision("Stays", EASTGATE);
  CUnit* leaves = NewDivision("Leaves", EASTGATE);
  CProvince* target = OpenNeighbour(*stays);
  ASSERT_NE(target, nullptr);
  SelectOnly({stays, leaves});
  OrderWithCtrl(target);
  CLandOrdersView* view = LandView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsMoveOrderSelected());

  // A land province that is neither the target nor one of its neighbours.
  CProvince* far = nullptr;
  for (int32_t id = 1; far == nullptr && State().GetProvince(id) != nullptr; ++id)
  {
    CProvince* province = State().GetProvince(id);
    bool near = province == target || !province->GetTemplate()->IsLand();
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
      near = near || adjacency.neighbour == target->GetId();
    if (!near)
      far = province;
  }
  ASSERT_NE(far, nullptr);
  leaves->SetLocation(far);

  Click(view->GetWindow(), "accept");
  Frame();
  Frame();
  ASSERT_TRUE((stays->GetOrder()->GetType() == KEYWORD_MOVE_ORDER));
  EXPECT_EQ(stays->GetOrder()->GetProvince(), target);
  EXPECT_TRUE(stays->GetOrder()->IsValid());
  const COrder* refused = leaves->GetOrder();
  EXPECT_TRUE(refused->GetType() != KEYWORD_MOVE_ORDER || !refused->IsValid()) << "a move from afar";
  EXPECT_TRUE(leaves->GetPath().empty());
  EXPECT_EQ(leaves->GetLocation(), far);
}

// With synchronisation on, the latest arrival holds the widget back and both commands carry the null start and
// that arrival as their end; a later date chosen in the widget stays; without it the widget's date is the start.
TEST_F(OrdersViewTest, TheSynchronisedArrivalHoldsTheDateBackToTheLatestArrivalAndEndsEveryOrderThere)
{
  Launch();
  CUnit* quick = NewDivision("Quick", EASTGATE);
  CUnit* slow = NewDivision("Slow", EASTGATE);
  CProvince* target = OpenNeighbour(*quick);
  ASSERT_NE(target, nullptr);
  const CTorDate now = State().GetCurrentDate();
  const CTorDate travel = CLandOrdersView::GetArrival(*quick, *target, now);
  ASSERT_GT(travel, now);
  const int32_t hours = travel.GetHours() - now.GetHours();
  // The delays make the arrivals 30 and 50 hours away.
  ASSERT_LE(hours, 30);
  quick->SetAttackDelay(CFixedPoint(30 - hours));
  slow->SetAttackDelay(CFixedPoint(50 - hours) + CFixedPoint::FromRaw(999));
  EXPECT_EQ(CLandOrdersView::GetArrival(*quick, *target, now).GetHours() - now.GetHours(), 30);
  EXPECT_EQ(CLandOrdersView::GetArrival(*slow, *target, now).GetHours() - now.GetHours(), 50);

  SelectOnly({quick, slow});
  OrderWithCtrl(target);
  CLandOrdersView* view = LandView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsMoveOrderSelected());
  EXPECT_EQ(view->GetLatestArrival().GetHours() - now.GetHours(), 50);
  auto* sync = dynamic_cast<CCheckBox*>(view->GetWindow()->GetCheckBox("sync_checkbox"));
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(view->GetDateWidget()->GetDate(), now);
  sync->Check();
  Frame();
  EXPECT_TRUE(CLandOrdersView::IsSynchronised());
  const CTorDate latest = view->GetLatestArrival();
  EXPECT_EQ(view->GetDateWidget()->GetDate(), latest);
  // A later date stays.
  Click(view->GetDateWidget() != nullptr ? view->GetWindow()->GetWindow("start_widget") : nullptr, "day_up");
  Frame();
  EXPECT_EQ(view->GetDateWidget()->GetDate().GetHours(), latest.GetHours() + 24);

  Click(view->GetWindow(), "accept");
  Frame();
  Frame();
  for (const CUnit* army : {quick, slow})
  {
    ASSERT_TRUE((army->GetOrder()->GetType() == KEYWORD_MOVE_ORDER)) << army->GetName().GetString();
    EXPECT_EQ(army->GetStartDate(), CTorDate()) << army->GetName().GetString();
    EXPECT_EQ(army->GetEndDate(), latest) << army->GetName().GetString();
  }

  // Without synchronisation the widget's date is the start and no end is set.
  CLandOrdersView::SetSynchronised(false);
  SelectOnly({quick, slow});
  OrderWithCtrl(target);
  view = LandView();
  ASSERT_NE(view, nullptr);
  sync = dynamic_cast<CCheckBox*>(view->GetWindow()->GetCheckBox("sync_checkbox"));
  if (sync->IsChecked())
    sync->Uncheck();
  Click(view->GetWindow()->GetWindow("start_widget"), "day_up");
  const CTorDate chosen = view->GetDateWidget()->GetDate();
  Frame();
  Click(view->GetWindow(), "accept");
  Frame();
  Frame();
  EXPECT_EQ(quick->GetStartDate(), chosen);
  EXPECT_EQ(quick->GetEndDate(), CTorDate());
}

// The date picker's texts, its steps across a month's and a day's end, and its stops at the scenario's bounds.
TEST_F(OrdersViewTest, TheDatePickerShowsTheDateStepsAcrossMonthsAndDaysAndStopsAtTheScenariosBounds)
{
  Launch();
  CFixedWindow* window = m_Application->GetGui()->CreateWindow(CLandOrdersView::DATE_TEMPLATE);
  ASSERT_NE(window, nullptr);
  CDateWidget widget(window);
  const auto text = [&](const char* name) { return window->GetInstantTextBox(name)->GetText().GetString(); };
  widget.SetDate(CTorDate::FromHours(CTorDate::EPOCH_HOURS));
  EXPECT_EQ(text("date_year"), "0");
  EXPECT_EQ(text("date_day"), "1");
  EXPECT_EQ(text("date_hour"), "0:00");
  EXPECT_EQ(text("date_month"), CTorDate::FromHours(CTorDate::EPOCH_HOURS).GetMonthName(false)
                                    .ToString(GetDisplayGrammar()).GetString());

  const CTorDate start = GetDefines()->GetStartDate();
  const CTorDate end = GetDefines()->GetEndDate();
  CTorDate january = start;
  january.SetMonth(0);
  january.SetDayOfMonth(30);
  january.SetHours(january.GetHours() - january.GetHour() + 23);
  if (january < start)
    january.AddMonths(12);
  widget.SetDate(january);
  widget.OnDayUp();
  EXPECT_EQ(widget.GetDate().GetMonthOfYear(), 1);
  EXPECT_EQ(text("date_day"), "1");
  widget.OnHourUp();
  EXPECT_EQ(text("date_hour"), "0:00");
  EXPECT_EQ(widget.GetDate().GetDayOfMonth(), 1);

  widget.SetDate(CTorDate::FromHours(end.GetHours() - 100));
  widget.OnYearUp();
  EXPECT_EQ(widget.GetDate(), end);
  widget.SetDate(CTorDate::FromHours(start.GetHours() + 100));
  widget.OnYearDown();
  EXPECT_EQ(widget.GetDate(), start);
  window->KillWindow();
}

namespace
{
// A point of the screen over the province and off the window, from x = left on, the one nearest (660, 400).
CPoint<int32_t> PointOverProvince(CInGameScreen& screen, int32_t id, int32_t left, const COrdersView* off)
{
  CPoint<int32_t> best{-1, -1};
  int64_t bestDistance = INT64_MAX;
  for (int32_t y = 100; y < 700; y += 8)
    for (int32_t x = left; x < 1000; x += 8)
    {
      if (off != nullptr && off->HitTest({x, y}))
        continue;
      const CProvinceGraphics* entry =
          GetTorGraphicalMap()->PickProvince(static_cast<float>(x), static_cast<float>(y), screen.GetRenderView());
      const int64_t distance = int64_t{x - 660} * (x - 660) + int64_t{y - 400} * (y - 400);
      if (entry != nullptr && entry->GetProvinceId() == id && distance < bestDistance)
      {
        best = {x, y};
        bestDistance = distance;
      }
    }
  return best;
}

class OrdersViewGLTest : public SdlClickTest<OrdersViewTest>
{
protected:
  // A point of the screen over the province, the one nearest the middle of the map's part right of the panels.
  CPoint<int32_t> PointOver(int32_t id) const { return PointOverProvince(*m_Screen, id, 340, nullptr); }
};
} // namespace

// Two armies selected; the player holds Ctrl and right-clicks the neighbouring province on the map, the land window
// opens over the map with move preselected (the golden picture), and a click on its accept moves both armies.
TEST_F(OrdersViewGLTest, ACtrlRightClickOnTheMapOpensTheLandWindowWhoseAcceptMovesTheArmies)
{
  Launch();
  std::vector<CUnit*> armies = {NewDivision("First", EASTGATE), NewDivision("Second", EASTGATE)};
  CProvince* target = OpenNeighbour(*armies.front());
  ASSERT_NE(target, nullptr);
  const CPoint<int32_t> at = State().GetProvince(EASTGATE)->GetTemplate()->GetUnitPosition();
  m_Screen->GetMapCamera()->SetHeight(60.0f);
  m_Screen->GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  Mouse().SetPosition({1000, 740});
  Frame();
  Frame();
  SelectOnly(armies);
  Frame();
  const CPoint<int32_t> point = PointOver(target->GetId());
  ASSERT_NE(point.x, -1) << "the neighbour is not on the screen";
  Mouse().SetPosition(point);
  Frame();
  Keyboard().ctrl = true;
  ASSERT_TRUE(CSdlQueueWindows::PushClick(point.x, point.y, SDL_BUTTON_RIGHT)) << SDL_GetError();
  Frame();
  Keyboard().ctrl = false;
  CLandOrdersView* view = LandView();
  ASSERT_NE(view, nullptr) << "the right click with Ctrl opened no window";
  EXPECT_TRUE(view->IsMoveOrderSelected());
  Mouse().SetPosition({1000, 740});
  Frame();
  ExpectGoldenImage("screens/land_order_window.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*view->GetWindow()->GetButton("accept"))));
  Frame();
  EXPECT_EQ(m_Screen->GetOrdersView(), nullptr);
  Frame();
  for (const CUnit* army : armies)
  {
    EXPECT_TRUE((army->GetOrder()->GetType() == KEYWORD_MOVE_ORDER)) << army->GetName().GetString();
    EXPECT_EQ(army->GetOrder()->GetProvince(), target);
  }
}

namespace
{
class NavalOrdersViewTest : public OrdersViewTest
{
protected:
  CUnit* Fleet() const
  {
    for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
      if (unit != nullptr && unit->IsNavy() && !unit->GetSubUnits().empty())
        return unit;
    return nullptr;
  }
  // The first sea province where the fleet may patrol, the window opened on it for the fleet alone.
  CNavalOrdersView* OpenOnPatrolWaters(CUnit& fleet)
  {
    SelectOnly({&fleet});
    for (CProvince* province : State().GetProvinces())
    {
      if (province == nullptr || province->GetTemplate() == nullptr || province->GetTemplate()->IsLand())
        continue;
      m_Screen->CloseOrdersView();
      m_Screen->OpenOrdersView(&fleet, province, COrdersView::KIND_NAVAL);
      auto* view = dynamic_cast<CNavalOrdersView*>(m_Screen->GetOrdersView());
      if (view != nullptr && IsEnabledRow(*view, "patrol"))
        return view;
    }
    return nullptr;
  }
  static CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }
};
} // namespace

// The naval window: its rows, the steppers that wrap, the long-range attacks' targeting and ammunition with their
// labels, and accept giving the fleet a patrol with the window's stance and priority by one command.
TEST_F(NavalOrdersViewTest, TheFleetTakesAPatrolWithTheWindowsStanceAndPriority)
{
  Launch();
  CUnit* fleet = Fleet();
  ASSERT_NE(fleet, nullptr);
  CNavalOrdersView* view = OpenOnPatrolWaters(*fleet);
  ASSERT_NE(view, nullptr) << "a sea province to patrol";
  for (const char* row : {"move_order", "rebase", "reserves", "patrol", "intercept", "sortie", "convoy_raid"})
    EXPECT_NE(view->FindCheckBox(GetTokenName(FindKeyword(row))), nullptr) << row;
  SToolTipText tip = view->GetToolTip(view->GetWindow()->GetButton("accept"));
  if (view->GetSelectedKey().IsEmpty())
    EXPECT_EQ(tip.title, Localised("OV_NO_VALID_ORDER"));

  // Stance 0 to 2 and priority 0 to 4, each wrapping.
  Click(view->GetWindow(), "decrease_stance_button");
  EXPECT_EQ(view->GetStance(), 2);
  Click(view->GetWindow(), "increase_stance_button");
  EXPECT_EQ(view->GetStance(), 0);
  Click(view->GetWindow(), "decrease_priority_button");
  EXPECT_EQ(view->GetPriority(), 4);
  Click(view->GetWindow(), "increase_priority_button");
  EXPECT_EQ(view->GetPriority(), 0);

  // The long-range attacks: their own priority, labels and targeting index.
  if (view->FindCheckBox(GetTokenName(FindKeyword("long_range_tlam_attack"))) != nullptr)
  {
    ClickRow(*view, "long_range_tlam_attack");
    EXPECT_EQ(view->GetStanceMode(), CNavalOrdersView::MODE_LAND_TARGETING);
    EXPECT_EQ(view->GetPriority(), 2);
    view->Update();
    EXPECT_EQ(view->GetWindow()->GetInstantTextBox("stance_label")->GetText(), Localised("ORDER_TARGETING"));
    EXPECT_EQ(view->GetWindow()->GetInstantTextBox("priority_label")->GetText(), Localised("ORDER_AMMO"));
    Click(view->GetWindow(), "decrease_stance_button");
    EXPECT_EQ(view->GetTargetingIndex(), 3);
    Click(view->GetWindow(), "increase_stance_button");
    Click(view->GetWindow(), "increase_stance_button");
    EXPECT_EQ(view->GetTargetingIndex(), 0) << "4 wraps to 0";
    EXPECT_EQ(view->GetStance(), 0) << "the stance keeps its value";
  }
  if (view->FindCheckBox(GetTokenName(FindKeyword("long_range_ship_attack"))) != nullptr)
  {
    ClickRow(*view, "long_range_ship_attack");
    EXPECT_EQ(view->GetStanceMode(), CNavalOrdersView::MODE_NAVAL_TARGETING);
    EXPECT_EQ(view->GetPriority(), 4);
  }

  ClickRow(*view, "patrol");
  EXPECT_EQ(view->GetStanceMode(), CNavalOrdersView::MODE_STANCE);
  EXPECT_EQ(view->GetPriority(), 0);
  view->Update();
  EXPECT_EQ(view->GetWindow()->GetInstantTextBox("stance_label")->GetText(), Localised("ORDER_STANCE"));
  Click(view->GetWindow(), "increase_stance_button");
  Click(view->GetWindow(), "increase_priority_button");
  Click(view->GetWindow(), "increase_priority_button");
  EXPECT_EQ(view->GetWindow()->GetInstantTextBox("priority_value")->GetText(), CString("2"));
  const CProvince* target = view->GetTargetProvince();
  Click(view->GetWindow(), "accept");
  Frame();
  EXPECT_EQ(m_Screen->GetOrdersView(), nullptr);
  Frame();
  ASSERT_NE(fleet->GetOrder(), nullptr);
  EXPECT_EQ(fleet->GetOrder()->GetType(), FindKeyword("patrol"));
  EXPECT_EQ(fleet->GetOrder()->GetProvince(), target);
  // The command carries the priority too, which a patrol does not take.
  EXPECT_EQ(fleet->GetOrder()->GetStance(), 1);
}

namespace
{
class AirOrdersViewTest : public OrdersViewTest
{
protected:
  void TearDown() override
  {
    CAirOrdersView::GetRememberedSettings() = SAirOrderSettings();
    OrdersViewTest::TearDown();
  }
  static CUnit* AirGroup()
  {
    for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
      if (unit != nullptr && unit->IsAir() && !unit->GetSubUnits().empty())
        return unit;
    return nullptr;
  }
};
} // namespace

// The air window: a fighter group's missions over a province with a default picked; its priority and stance wrap,
// go with accept, and come back in the next window after it was closed.
TEST_F(AirOrdersViewTest, AnAirGroupTakesItsMissionAndTheNextWindowKeepsThePriorityAndStance)
{
  Launch();
  CUnit* group = AirGroup();
  ASSERT_NE(group, nullptr) << "Eastgate has an air group";
  SelectOnly({group});
  CProvince* target = group->GetLocation();
  ASSERT_NE(target, nullptr);
  m_Screen->OpenOrdersView(group, target, COrdersView::KIND_AIR);
  auto* view = dynamic_cast<CAirOrdersView*>(m_Screen->GetOrdersView());
  ASSERT_NE(view, nullptr);
  const CAirOrdersView::SWingRoles roles = CAirOrdersView::CountWingRoles(*group);
  EXPECT_EQ(roles.fighters + roles.tactical + roles.strategic, static_cast<int32_t>(group->GetSubUnits().size()));
  const std::string selected = view->GetSelectedKey().GetString();
  ASSERT_FALSE(selected.empty()) << "a default mission";
  // Over its own air base the group rebases there by default.
  if (view->IsValidOrder(CString("rebase_air")))
    EXPECT_EQ(selected, "rebase_air");
  EXPECT_TRUE(view->IsValidOrder(view->GetSelectedKey()) || selected == view->GetFirstValidMission().GetString())
      << selected;
  Click(view->GetWindow(), "decrease_priority_button");
  Click(view->GetWindow(), "decrease_priority_button");
  EXPECT_EQ(view->GetPriority(), 3);
  Click(view->GetWindow(), "decrease_stance_button");
  EXPECT_EQ(view->GetStance(), 2);
  EXPECT_EQ(view->GetWindow()->GetInstantTextBox("priority_value")->GetText(), CString("3"));
  Click(view->GetWindow(), "cancel");
  Frame();
  EXPECT_EQ(m_Screen->GetOrdersView(), nullptr);

  m_Screen->OpenOrdersView(group, target, COrdersView::KIND_AIR);
  view = dynamic_cast<CAirOrdersView*>(m_Screen->GetOrdersView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetPriority(), 3);
  EXPECT_EQ(view->GetStance(), 2);
  EXPECT_EQ(view->GetSelectedKey().GetString(), selected);
  Click(view->GetWindow(), "accept");
  Frame();
  Frame();
  ASSERT_NE(group->GetOrder(), nullptr);
  EXPECT_EQ(GetTokenName(group->GetOrder()->GetType()).GetString(), selected);
  EXPECT_EQ(group->GetOrder()->GetStance(), 2);

  // Over another province the mission the group holds stays chosen while its row is valid there.
  m_Screen->OpenOrdersView(group, State().GetProvince(9), COrdersView::KIND_AIR);
  view = dynamic_cast<CAirOrdersView*>(m_Screen->GetOrdersView());
  ASSERT_NE(view, nullptr);
  if (!view->IsValidOrder(CString("rebase_air")) && view->IsValidOrder(CString(selected.c_str())))
    EXPECT_EQ(view->GetSelectedKey().GetString(), selected);
}

namespace
{
class AirTargetShapeTest : public AirOrdersViewTest
{
protected:
  // The window over the group's own province with air superiority chosen: a mission that keeps a target area.
  CAirOrdersView* OpenWithSuperiority(CUnit*& group)
  {
    if (m_Screen == nullptr)
      Launch();
    group = AirGroup();
    if (group == nullptr)
      return nullptr;
    SelectOnly({group});
    m_Screen->OpenOrdersView(group, group->GetLocation(), COrdersView::KIND_AIR);
    auto* view = dynamic_cast<CAirOrdersView*>(m_Screen->GetOrdersView());
    if (view == nullptr || view->FindCheckBox(CString("air_superiority")) == nullptr)
      return nullptr;
    ClickRow(*view, "air_superiority");
    return view;
  }
  static bool IsPressed(const CFixedWindow& window, const char* name) { return window.GetButton(name)->GetFrame() == 2; }
  static bool IsLive(const CFixedWindow& window, const char* name)
  {
    return !window.GetScrollbar(name)->IsSliderDisabled();
  }
  static bool IsBoxChecked(const CFixedWindow& window, const char* name)
  {
    return dynamic_cast<const CCheckBox*>(window.GetCheckBox(name))->IsChecked();
  }
  // What the player's click does to the box: a checked one is cleared, another checked.
  static void ClickBox(const CFixedWindow& window, const char* name)
  {
    auto* box = dynamic_cast<CCheckBox*>(window.GetCheckBox(name));
    if (box->IsChecked())
      box->Uncheck();
    else
      box->Check();
  }
  static std::vector<int32_t> AreaOf(const CAirOrder& mission)
  {
    std::vector<int32_t> ids;
    for (const CProvince* province : mission.GetAreaProvinces())
      ids.push_back(province->GetId());
    return ids;
  }
  // A land neighbour of the province, other than it.
  static CProvince* LandNeighbour(const CProvince& province)
  {
    for (const CAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
    {
      CProvince* neighbour = State().GetProvince(adjacency.neighbour);
      if (neighbour != nullptr && neighbour != &province && neighbour->GetTemplate()->IsLand())
        return neighbour;
    }
    return nullptr;
  }
};
} // namespace

// A new window aims at the point with both times of day and a continuous mission, its date pickers hidden from
// the first update on; a restored shape presses its button and enables the sliders it uses, any unknown shape
// being the region.
TEST_F(AirTargetShapeTest, ANewWindowAimsAtThePointAndARestoredShapeSetsItsButtonAndSliders)
{
  CUnit* group = nullptr;
  CAirOrdersView* view = OpenWithSuperiority(group);
  ASSERT_NE(view, nullptr) << "the group is offered air superiority over its province";
  const CFixedWindow& window = *view->GetWindow();
  EXPECT_EQ(view->GetShape(), CAirOrdersView::SHAPE_POINT);
  EXPECT_TRUE(IsPressed(window, "point_target_button"));
  EXPECT_FALSE(IsPressed(window, "cone_target_button"));
  EXPECT_TRUE(IsBoxChecked(window, "both_checkbox"));
  EXPECT_FALSE(IsBoxChecked(window, "night_checkbox"));
  EXPECT_FALSE(IsBoxChecked(window, "day_checkbox"));
  EXPECT_TRUE(IsBoxChecked(window, "continous_checkbox"));
  EXPECT_EQ(view->GetTimeOfDay(), CAirOrdersView::TIME_ALWAYS);
  Frame();
  EXPECT_FALSE(window.GetWindow("start_widget")->IsVisible());
  EXPECT_FALSE(window.GetWindow("end_widget")->IsVisible());
  CTorDate month = State().GetCurrentDate();
  month.AddMonths(1);
  EXPECT_EQ(view->GetStartPicker()->GetDate(), State().GetCurrentDate());
  EXPECT_EQ(view->GetEndPicker()->GetDate(), month);
  // The sliders' first places: no range, an angle of 0.016 and a width of a quarter turn.
  EXPECT_FLOAT_EQ(view->GetRange(), 0.0f);
  EXPECT_NEAR(view->GetAngle(), 0.016f * 6.2831853f, 1e-4);
  EXPECT_NEAR(view->GetWidth(), 1.5707963f, 1e-4);
  EXPECT_EQ(window.GetInstantTextBox("width_value")->GetText(), CString("Width: 90.00"));
  ASSERT_NE(view->GetAirMission(), nullptr);
  EXPECT_EQ(AreaOf(*view->GetAirMission()), std::vector<int32_t>{group->GetLocation()->GetId()});

  struct SCase
  {
    int32_t restored;
    int32_t shape;
    const char* pressed;
    bool range;
    bool cone;
  };
  const std::vector<SCase> cases = {
      {2, CAirOrdersView::SHAPE_CIRCLE, "circle_target_button", true, false},
      {3, CAirOrdersView::SHAPE_CONE, "cone_target_button", true, true},
      {4, CAirOrdersView::SHAPE_REGION, "region_target_button", false, false},
      {1, CAirOrdersView::SHAPE_REGION, "region_target_button", false, false},
      {0, CAirOrdersView::SHAPE_POINT, "point_target_button", false, false},
  };
  for (const SCase& test : cases)
  {
    SCOPED_TRACE(test.restored);
    view->RestoreSettings({1, 1, test.restored, FindKeyword("air_superiority")});
    EXPECT_EQ(view->GetShape(), test.shape);
    for (const char* button : {"point_target_button", "region_target_button", "circle_target_button", "cone_target_button"})
      EXPECT_EQ(IsPressed(window, button), std::string(button) == test.pressed) << button;
    EXPECT_EQ(IsLive(window, "range_slider"), test.range);
    EXPECT_EQ(IsLive(window, "angle_slider"), test.cone);
    EXPECT_EQ(IsLive(window, "width_slider"), test.cone);
    // The rows rebuilt over the group's own air base put the rebase before the restored mission.
    EXPECT_EQ(view->GetSelectedKey(), CString("rebase_air"));
    ASSERT_NE(view->GetAirMission(), nullptr);
    EXPECT_EQ(view->GetAirMission()->GetTargetShape(), test.shape);
  }
}

// The three time-of-day boxes act as one choice: another box checked takes over and clears the rest, the box of
// the present choice unchecked leaves the choice with no box checked.
TEST_F(AirTargetShapeTest, TheTimeOfDayBoxesActAsOneChoice)
{
  CUnit* group = nullptr;
  CAirOrdersView* view = OpenWithSuperiority(group);
  ASSERT_NE(view, nullptr);
  const CFixedWindow& window = *view->GetWindow();
  struct SStep
  {
    const char* clicked;
    int32_t time;
    bool day;
    bool night;
    bool both;
  };
  const std::vector<SStep> steps = {
      {"night_checkbox", CAirOrdersView::TIME_NIGHT, false, true, false},
      {"both_checkbox", CAirOrdersView::TIME_ALWAYS, false, false, true},
      {"day_checkbox", CAirOrdersView::TIME_DAY, true, false, false},
      {"day_checkbox", CAirOrdersView::TIME_DAY, false, false, false},
      {"night_checkbox", CAirOrdersView::TIME_NIGHT, false, true, false},
  };
  for (const SStep& step : steps)
  {
    SCOPED_TRACE(step.clicked);
    ClickBox(window, step.clicked);
    Frame();
    EXPECT_EQ(view->GetTimeOfDay(), step.time);
    EXPECT_EQ(IsBoxChecked(window, "day_checkbox"), step.day);
    EXPECT_EQ(IsBoxChecked(window, "night_checkbox"), step.night);
    EXPECT_EQ(IsBoxChecked(window, "both_checkbox"), step.both);
  }
}

// A slider's move changes the mission only beyond a twentieth of the new value; the cone takes all three
// sliders, the circle the range alone and keeps the other two values.
TEST_F(AirTargetShapeTest, ASliderMovesTheMissionOnlyBeyondATwentiethAndTheShapesTakeTheirSliders)
{
  CUnit* group = nullptr;
  CAirOrdersView* view = OpenWithSuperiority(group);
  ASSERT_NE(view, nullptr);
  const CFixedWindow& window = *view->GetWindow();
  const float reach = group->GetAggregateType().GetRange().Get();
  ASSERT_GT(reach, 0.0f);
  Click(&window, "circle_target_button");
  EXPECT_TRUE(IsLive(window, "range_slider"));
  EXPECT_FALSE(IsLive(window, "angle_slider"));
  CScrollbar* range = window.GetScrollbar("range_slider");
  range->SetValue(0.4f, true, true);
  Frame();
  EXPECT_NEAR(view->GetRange(), 0.4f * reach, 1e-3);
  EXPECT_NEAR(view->GetAirMission()->GetRange(), 0.4f * reach, 1e-3);
  char text[32];
  std::snprintf(text, sizeof text, "Range: %.0f", static_cast<double>(0.4f * reach));
  EXPECT_EQ(window.GetInstantTextBox("range_value")->GetText(), CString(text));
  const int32_t area = view->GetAirMission()->GetAreaProvinces().GetSize();
  EXPECT_GT(area, 1) << "the circle reaches past its centre";
  range->SetValue(0.41f, true, true);
  Frame();
  EXPECT_NEAR(view->GetRange(), 0.4f * reach, 1e-3) << "under a twentieth";
  EXPECT_NEAR(view->GetAirMission()->GetRange(), 0.4f * reach, 1e-3);

  Click(&window, "cone_target_button");
  EXPECT_TRUE(IsLive(window, "range_slider"));
  EXPECT_TRUE(IsLive(window, "angle_slider"));
  EXPECT_TRUE(IsLive(window, "width_slider"));
  window.GetScrollbar("angle_slider")->SetValue(0.5f, true, true);
  window.GetScrollbar("width_slider")->SetValue(0.125f, true, true);
  Frame();
  EXPECT_NEAR(view->GetAngle(), 3.1415927f, 1e-4);
  EXPECT_NEAR(view->GetWidth(), 0.7853982f, 1e-4);
  EXPECT_NEAR(view->GetAirMission()->GetDirection(), 3.1415927f, 1e-4);
  EXPECT_LE(view->GetAirMission()->GetAreaProvinces().GetSize(), area) << "the cone is a part of the circle";
  EXPECT_EQ(window.GetInstantTextBox("angle_value")->GetText(), CString("Angle: 180.00"));

  Click(&window, "circle_target_button");
  EXPECT_FALSE(IsLive(window, "angle_slider"));
  EXPECT_FALSE(IsLive(window, "width_slider"));
  EXPECT_NEAR(view->GetAngle(), 3.1415927f, 1e-4);
  EXPECT_NEAR(view->GetWidth(), 0.7853982f, 1e-4);
  EXPECT_EQ(view->GetAirMission()->GetTargetShape(), CAirOrdersView::SHAPE_CIRCLE);
}

// Map clicks: with the point shape an additive click adds the province to the area and keeps the target; a plain
// click makes the province the target, rebuilds the rows for it and keeps the mission while it is offered.
TEST_F(AirTargetShapeTest, AnAdditiveClickAddsToTheAreaAndAPlainOneRetargetsTheWindow)
{
  CUnit* group = nullptr;
  CAirOrdersView* view = OpenWithSuperiority(group);
  ASSERT_NE(view, nullptr);
  CProvince* home = group->GetLocation();
  CProvince* neighbour = LandNeighbour(*home);
  ASSERT_NE(neighbour, nullptr);
  view->OnProvinceClicked(neighbour, true);
  EXPECT_EQ(view->GetTargetProvince(), home);
  EXPECT_EQ(AreaOf(*view->GetAirMission()), (std::vector<int32_t>{home->GetId(), neighbour->GetId()}));
  view->OnProvinceClicked(neighbour, true);
  EXPECT_EQ(AreaOf(*view->GetAirMission()).size(), 2u) << "a province is added once";

  view->OnProvinceClicked(neighbour, false);
  EXPECT_EQ(view->GetTargetProvince(), neighbour);
  EXPECT_EQ(view->GetWindow()->GetInstantTextBox("title")->GetText(), neighbour->GetName());
  if (view->IsValidOrder(CString("air_superiority")) && !view->IsValidOrder(CString("rebase_air")))
    EXPECT_EQ(view->GetSelectedKey(), CString("air_superiority"));
  ASSERT_NE(view->GetMission(), nullptr);
  if (view->GetAirMission() != nullptr)
    EXPECT_EQ(AreaOf(*view->GetAirMission()), std::vector<int32_t>{neighbour->GetId()});
}

// Accept with the continuous box cleared sends the two pickers' dates, the time of day and the area; with it
// checked, today and the scenario's end.
TEST_F(AirTargetShapeTest, AcceptSendsThePickersDatesUnlessTheMissionIsContinuous)
{
  CUnit* group = nullptr;
  CAirOrdersView* view = OpenWithSuperiority(group);
  ASSERT_NE(view, nullptr);
  CProvince* home = group->GetLocation();
  CProvince* neighbour = LandNeighbour(*home);
  ASSERT_NE(neighbour, nullptr);
  view->OnProvinceClicked(neighbour, true);
  const CFixedWindow* window = view->GetWindow();
  ClickBox(*window, "night_checkbox");
  ClickBox(*window, "continous_checkbox");
  Frame();
  EXPECT_TRUE(window->GetWindow("start_widget")->IsVisible());
  EXPECT_TRUE(window->GetWindow("end_widget")->IsVisible());
  view->GetStartPicker()->OnDayUp();
  view->GetEndPicker()->OnMonthUp();
  const CTorDate start = view->GetStartPicker()->GetDate();
  const CTorDate end = view->GetEndPicker()->GetDate();
  ASSERT_LT(State().GetCurrentDate(), start);
  const std::vector<int32_t> area = AreaOf(*view->GetAirMission());
  Click(window, "accept");
  Frame();
  Frame();
  auto* order = dynamic_cast<const CAirOrder*>(group->GetOrder());
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->GetType(), FindKeyword("air_superiority"));
  EXPECT_EQ(order->GetStartDate(), start);
  EXPECT_EQ(order->GetDeathDate(), end);
  EXPECT_EQ(order->GetTime(), CAirOrdersView::TIME_NIGHT);
  EXPECT_EQ(AreaOf(*order), area) << "the command hands the area to the mission";

  view = OpenWithSuperiority(group);
  ASSERT_NE(view, nullptr);
  Click(view->GetWindow(), "accept");
  Frame();
  Frame();
  ASSERT_NE(group->GetOrder(), nullptr);
  EXPECT_EQ(group->GetOrder()->GetStartDate(), State().GetCurrentDate());
  EXPECT_EQ(group->GetOrder()->GetDeathDate(), GetDefines()->GetEndDate());
  EXPECT_EQ(group->GetOrder()->GetTime(), CAirOrdersView::TIME_ALWAYS);
}

// Closed with the cone, priority 3 and stance 2, the window comes back so, with the remembered mission.
TEST_F(AirTargetShapeTest, AWindowClosedWithTheConeReopensWithTheConeAndTheMission)
{
  CUnit* group = nullptr;
  CAirOrdersView* view = OpenWithSuperiority(group);
  ASSERT_NE(view, nullptr);
  Click(view->GetWindow(), "cone_target_button");
  Click(view->GetWindow(), "decrease_priority_button");
  Click(view->GetWindow(), "decrease_priority_button");
  Click(view->GetWindow(), "decrease_stance_button");
  Click(view->GetWindow(), "cancel");
  Frame();
  ASSERT_EQ(m_Screen->GetOrdersView(), nullptr);
  m_Screen->OpenOrdersView(group, group->GetLocation(), COrdersView::KIND_AIR);
  view = dynamic_cast<CAirOrdersView*>(m_Screen->GetOrdersView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetShape(), CAirOrdersView::SHAPE_CONE);
  EXPECT_TRUE(IsPressed(*view->GetWindow(), "cone_target_button"));
  EXPECT_TRUE(IsLive(*view->GetWindow(), "width_slider"));
  EXPECT_EQ(view->GetPriority(), 3);
  EXPECT_EQ(view->GetStance(), 2);
  // Over its own air base the rebase comes before the remembered mission, and takes the remembered shape.
  EXPECT_EQ(view->GetSelectedKey(), CString("rebase_air"));
  ASSERT_NE(view->GetAirMission(), nullptr);
  EXPECT_EQ(view->GetAirMission()->GetTargetShape(), CAirOrdersView::SHAPE_CONE);
}

namespace
{
class AirOrdersGLTest : public SdlClickTest<AirTargetShapeTest>
{
protected:
  // A point over the province off the order window, the one nearest the middle of the map right of the panels.
  CPoint<int32_t> PointOff(int32_t id, const COrdersView* view) const
  {
    return PointOverProvince(*m_Screen, id, 200, view);
  }
  void RightClickOn(int32_t province, const COrdersView* view)
  {
    const CPoint<int32_t> point = PointOff(province, view);
    ASSERT_NE(point.x, -1) << province << " is not on the screen";
    Mouse().SetPosition(point);
    Frame();
    ASSERT_TRUE(CSdlQueueWindows::PushClick(point.x, point.y, SDL_BUTTON_RIGHT)) << SDL_GetError();
    Frame();
  }
  // The provinces the map shows in the colour of the area's first province.
  static std::vector<int32_t> TintedLike(const CAirOrder& mission)
  {
    const CProvinceManager& provinces = GetTorGraphicalMap()->GetProvinceManager();
    const CProvince* first = mission.GetAreaProvinces().GetHeadData();
    const uint32_t colour = provinces.Get(first->GetId())->GetMapColor();
    std::vector<int32_t> ids;
    for (const CProvinceGraphics* entry : provinces.GetEntries())
      if (entry != nullptr && entry->GetProvince() != nullptr && entry->GetMapColor() == colour)
        ids.push_back(entry->GetProvinceId());
    return ids;
  }
  static std::vector<int32_t> Sorted(std::vector<int32_t> ids)
  {
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};
} // namespace

// The player right-clicks a province with the air group selected: the air window opens, a click on its cone
// button and a right click on another province aim a cone there, tinted on the map (the golden picture); the
// range knob dragged grows the area at once, the map's tint follows when the knob is let go, and accept gives the
// group the mission over that area.
TEST_F(AirOrdersGLTest, TheConeAimedByAMapClickIsTintedAndTheRangeKnobRedrawsTheTintWhenLetGo)
{
  Launch();
  CUnit* group = AirGroup();
  ASSERT_NE(group, nullptr);
  CProvince* home = group->GetLocation();
  CProvince* neighbour = LandNeighbour(*home);
  ASSERT_NE(neighbour, nullptr);
  const CPoint<int32_t> at = home->GetTemplate()->GetUnitPosition();
  m_Screen->GetMapCamera()->SetHeight(60.0f);
  m_Screen->GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
  Mouse().SetPosition({1000, 740});
  Frame();
  Frame();
  SelectOnly({group});
  Frame();
  ASSERT_NO_FATAL_FAILURE(RightClickOn(neighbour->GetId(), nullptr));
  auto* view = dynamic_cast<CAirOrdersView*>(m_Screen->GetOrdersView());
  ASSERT_NE(view, nullptr) << "the right click opened no air window";
  EXPECT_EQ(view->GetTargetProvince(), neighbour);
  if (view->FindCheckBox(CString("air_superiority")) != nullptr && view->GetSelectedKey() != CString("air_superiority"))
    ClickRow(*view, "air_superiority");
  ASSERT_NE(view->GetAirMission(), nullptr) << view->GetSelectedKey().GetString();
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*view->GetWindow()->GetButton("cone_target_button"))));
  EXPECT_EQ(view->GetShape(), CAirOrdersView::SHAPE_CONE);
  ASSERT_NO_FATAL_FAILURE(RightClickOn(home->GetId(), view));
  ASSERT_EQ(m_Screen->GetOrdersView(), view);
  EXPECT_EQ(view->GetTargetProvince(), neighbour) << "the cone's click aims, it does not retarget";
  const std::vector<int32_t> aimed = AreaOf(*view->GetAirMission());
  ASSERT_FALSE(aimed.empty());
  EXPECT_EQ(Sorted(TintedLike(*view->GetAirMission())), Sorted(aimed));
  // The continuous box clicked clear: the two date pickers show.
  int32_t left = 0;
  int32_t top = 0;
  view->GetWindow()->GetScreenPosition(left, top);
  const uint32_t box = view->GetWindow()->GetCheckBox("continous_checkbox")->GetPosition();
  ASSERT_NO_FATAL_FAILURE(ClickAt({left + PackedX(box) + 8, top + PackedY(box) + 8}));
  EXPECT_FALSE(IsBoxChecked(*view->GetWindow(), "continous_checkbox"));
  Frame();
  EXPECT_TRUE(view->GetWindow()->GetWindow("end_widget")->IsVisible());
  Mouse().SetPosition({1000, 740});
  Frame();
  ExpectGoldenImage("screens/air_order_window.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The knob held and dragged: the area follows at once, the tint once it is let go.
  CScrollbar* range = view->GetWindow()->GetScrollbar("range_slider");
  const CPoint<int32_t> knob = CentreOf(*range->GetSlider());
  Mouse().SetPosition(knob);
  Frame();
  Frame();
  Mouse().leftDown = true;
  ASSERT_TRUE(CSdlQueueWindows::PushLeftButton(knob.x, knob.y, true)) << SDL_GetError();
  Frame();
  for (const int32_t step : {20, 60, 90})
  {
    Mouse().SetPosition({knob.x + step, knob.y});
    Frame();
  }
  ASSERT_GT(view->GetRange(), 0.0f) << "the knob moved";
  const std::vector<int32_t> grown = AreaOf(*view->GetAirMission());
  ASSERT_NE(grown, aimed) << "the longer range reaches more";
  EXPECT_NE(Sorted(TintedLike(*view->GetAirMission())), Sorted(grown)) << "no redraw while the knob is held";
  Mouse().leftDown = false;
  ASSERT_TRUE(CSdlQueueWindows::PushLeftButton(knob.x + 90, knob.y, false)) << SDL_GetError();
  Frame();
  Frame();
  EXPECT_EQ(Sorted(TintedLike(*view->GetAirMission())), Sorted(AreaOf(*view->GetAirMission())));

  const std::vector<int32_t> area = AreaOf(*view->GetAirMission());
  ASSERT_FALSE(view->GetWindow()->GetButton("accept")->IsDisabledState());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*view->GetWindow()->GetButton("accept"))));
  EXPECT_FALSE(view->IsOpen());
  Frame();
  EXPECT_EQ(m_Screen->GetOrdersView(), nullptr);
  Frame();
  const auto* order = dynamic_cast<const CAirOrder*>(group->GetOrder());
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->GetType(), FindKeyword("air_superiority"));
  EXPECT_EQ(AreaOf(*order), area);
}

// A date widget comes only with a window of the three date texts; a window without one gets none and one Error line
// naming it.
TEST_F(OrdersViewTest, ADateWidgetNeedsItsWindowsDateTextsAndNamesAWindowWithoutThem)
{
  CInGameScreen& screen = Launch();
  CFixedWindow* dates = screen.GetGui()->CreateWindow(CString(CLandOrdersView::DATE_TEMPLATE));
  CFixedWindow* other = screen.GetGui()->CreateWindow(CString("goto_box"));
  ASSERT_TRUE(dates != nullptr && other != nullptr);
  RecordingLog log({LOG_ERROR});
  EXPECT_NE(CDateWidget::Create(dates), nullptr);
  EXPECT_EQ(CDateWidget::Create(nullptr), nullptr);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(CDateWidget::Create(other), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines().front().text.find(other->GetName().GetStdString()), std::string::npos) << log.Lines().front().text;
  dates->Destroy();
  other->Destroy();
}
