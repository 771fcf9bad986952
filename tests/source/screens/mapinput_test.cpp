// The map's mouse and keys on the running in-game screen, drawn on the OpenGL back end: what the mouse picks, a
// click and a drag box selecting the player's units, Shift taking one out again, Alt selecting nothing, a right
// click ordering the selection to a province (halting in its own), the deployment's target picked by a click, a
// theatre painted by the box in map mode 17, Home, the wheel and Escape.
#include "gui/scrollbar.h"
#include "gui/textbutton.h"
#include "screens/settings/settingsscreen.h"
#include "screens/ingamescreen.h"

#include "ai/aistrategy.h"
#include "ai/aiunit.h"
#include "config/settings.h"
#include "graphics/counter.h"
#include "graphics/frontlinerenderer.h"
#include "graphics/hierarchylines.h"
#include "graphics/provincemanager.h"
#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/unitarrow.h"
#include "graphics/unitcounters.h"
#include "graphics/unitmapobject.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "map/region.h"
#include "map/theatre.h"
#include "province/province.h"
#include "scene/renderview.h"
#include "screens/provincetester.h"
#include "screens/orders/ordersview.h"
#include "orders/battleplanmanager.h"
#include "orders/battleplantools.h"
#include "screens/battleplan/battleplanwindow.h"
#include "source/screens/screenfixture.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/mapscreenpoint.h"
#include "system/windowmessages.h"
#include "commands/deploymentcommands.h"
#include "economy/building.h"
#include "graphics/maprightclickmenu.h"
#include "graphics/projection.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "net/session.h"
#include "script/version.h"
#include "state/idcounters.h"
#include "support/buttoncentre.h"
#include "support/sdlqueuewindows.h"
#include "support/scriptio.h"
#include "support/soundrecorder.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"
#include "unit/unitplan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace
{
constexpr int32_t EASTGATE = 6;

// A tester that accepts no province.
class RefusingTester : public CProvinceTester
{
public:
  using CProvinceTester::CProvinceTester;
  bool Accepts(const CProvince&) const override { return false; }
};

class MapInputTest : public InGameScreenTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(InGameScreenTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(BeforeDrawing());
    ASSERT_NO_FATAL_FAILURE(DrawWithOpenGL());
    CopyDrawingData();
  }
  // The window layer's turn, before the application makes its window.
  virtual void BeforeDrawing() {}
  void AfterLaunch(CInGameScreen& screen) override
  {
    m_Screen = &screen;
    CloseTheStartsPopups(screen, [this](CPoint<int32_t> point) { Click(point); });
  }

  void Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    ASSERT_NO_FATAL_FAILURE(LookAt(EASTGATE));
  }
  void LookAt(int32_t province)
  {
    const CPoint<int32_t> at = State().GetProvince(province)->GetTemplate()->GetUnitPosition();
    m_Screen->GetMapCamera()->SetHeight(60.0f);
    m_Screen->GetMapCamera()->CenterOn(CPoint<float>(static_cast<float>(at.x), static_cast<float>(at.y)));
    Frame({900, 700});
    Frame({900, 700});
  }
  // One pass of the main loop with the mouse at the point.
  void Frame(CPoint<int32_t> mouse)
  {
    Mouse().SetPosition(mouse);
    ASSERT_TRUE(m_Application->RunPass());
  }
  // A button's press and release at the point, as the window hands them on, and the frame that handles them.
  void Click(CPoint<int32_t> at, int32_t button = CInputEvent::BUTTON_LEFT)
  {
    Press(at, button, CInputEvent::ACTION_BUTTON_DOWN);
    Press(at, button, CInputEvent::ACTION_BUTTON_UP);
    Frame(at);
  }
  void Press(CPoint<int32_t> at, int32_t button, int32_t action)
  {
    Mouse().SetPosition(at);
    CInputEvent event;
    event.InitMouseButton(&Mouse(), action, button, at);
    m_Screen->HandleInput(event);
  }
  void Drag(CPoint<int32_t> from, CPoint<int32_t> to)
  {
    Press(from, CInputEvent::BUTTON_LEFT, CInputEvent::ACTION_BUTTON_DOWN);
    Frame(from);
    Frame(to);
    Press(to, CInputEvent::BUTTON_LEFT, CInputEvent::ACTION_BUTTON_UP);
    Frame(to);
  }

  // The unit whose counter stands shown for the province's stack, and the screen point of its middle.
  CUnit* ShownUnit(int32_t province)
  {
    CUnitCounters& counters = GetTorGraphicalMap()->GetProvinceManager().GetUnitCounters();
    for (CUnit* unit : State().GetProvince(province)->GetUnitOrder())
      if (unit != nullptr && unit->GetOwner() == Tag("EGT") && unit->IsArmy())
        if (CCounterObject* counter = counters.GetCounter(*unit); counter != nullptr && counter->IsVisible())
          return unit;
    return nullptr;
  }
  CPoint<int32_t> CounterPoint(const CUnit& unit)
  {
    const CCounterObject* counter = GetTorGraphicalMap()->GetProvinceManager().GetUnitCounters().GetCounter(unit);
    const SMapScreenPoint point = ProjectToScreen(*m_Screen->GetRenderView(), counter->GetWorldMatrix());
    return {static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)};
  }
  // A point where the province itself is picked, away from the point given.
  CPoint<int32_t> ProvincePoint(int32_t province, CPoint<int32_t> awayFrom)
  {
    // Away from the screen's edges, which move the camera.
    for (int32_t y = 120; y < 648; y += 8)
      for (int32_t x = 120; x < 904; x += 8)
      {
        CSelection none;
        bool hit = false;
        int32_t picked = 0;
        const CSelectable* object =
            GetTorGraphicalMap()->PickUnit(static_cast<float>(x), static_cast<float>(y), none, hit, picked);
        if (object == State().GetProvince(province) && picked == province &&
            std::abs(x - awayFrom.x) + std::abs(y - awayFrom.y) > 80)
          return {x, y};
      }
    return {-1, -1};
  }
  std::vector<const CSelectable*> Selected() const
  {
    std::vector<const CSelectable*> selected;
    for (const CSelectable* object : m_Screen->GetSelection().GetList())
      selected.push_back(object);
    return selected;
  }
  // An Eastgate neighbour of Eastgate's own that its divisions may enter.
  int32_t OwnNeighbour(const CUnit& unit) const
  {
    for (const CAdjacency& adjacency : State().GetProvince(EASTGATE)->GetTemplate()->GetAdjacencies())
    {
      CProvince* neighbour = State().GetProvince(adjacency.neighbour);
      if (neighbour != nullptr && neighbour->GetOwner() == Tag("EGT") && unit.CanMoveInto(neighbour))
        return adjacency.neighbour;
    }
    return 0;
  }

  // A division of one brigade waiting in Eastgate's deployment list; the deployment's id.
  static CID WaitingDivision()
  {
    const CCountryTag eastgate = Tag("EGT");
    auto division = std::make_unique<CArmy>(eastgate);
    division->RegisterId(NewUnitId());
    std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
    brigade->RegisterId(NewUnitId());
    division->AddSubUnit(std::move(brigade));
    auto deployment = std::make_unique<CUnitDeployment>(eastgate);
    deployment->RegisterId(NewUnitId());
    deployment->SetUnit(std::move(division));
    const CID id = deployment->GetId();
    eastgate.GetCountry()->AddDeployment(std::move(deployment));
    return id;
  }
  static bool IsWaiting(const CID& deployment) { return FindCountryDeployment(Tag("EGT"), deployment) != nullptr; }
  void PressKey(uint32_t message, WPARAM key)
  {
    m_Application->HandleWindowMessage(m_Application->GetWindow(), message, key, 0);
  }
  // A client's session of a network game, for the screen to serve in place of its own.
  CSession& ClientSession()
  {
    m_Client = std::make_unique<CSession>("ClientSession", "NoAdress", SESSION_KIND_CLIENT, 0, 32, 0, 0, CVersion());
    m_Client->SetMachineId(2);
    return *m_Client;
  }
  // Eastgate's theatre headquarters, which the start's theatre is given, with Eastgate taken out of the theatre so
  // that a box has a province to paint into it.
  CUnit* TheatreHeadquarters()
  {
    CCountry& player = *Tag("EGT").GetCountry();
    EXPECT_FALSE(player.GetAIStrategy().GetTheatres().IsEmpty());
    if (player.GetAIStrategy().GetTheatres().IsEmpty())
      return nullptr;
    CTheatre* theatre = player.GetAIStrategy().GetTheatres().GetHeadData();
    CUnit* headquarters = nullptr;
    for (CUnit* unit : player.GetUnits())
      if (unit != nullptr && unit->GetUnitKind() == CUnit::KIND_THEATRE)
        headquarters = unit;
    EXPECT_NE(headquarters, nullptr);
    if (headquarters == nullptr)
      return nullptr;
    // The start's theatre names no headquarters: it is given the history's.
    theatre->SetUnitId(headquarters->GetId());
    EXPECT_EQ(headquarters->GetOwnerTheatre(), theatre);
    CProvince& eastgate = *State().GetProvince(EASTGATE);
    EXPECT_NE(eastgate.GetOwnerArea(), nullptr);
    theatre->RemoveProvince(&eastgate);
    EXPECT_NE(eastgate.GetTheatreId(), theatre->GetId());
    return headquarters;
  }
  // Ctrl+R with Alt held, which the editing then lasts for.
  void StartTheatreEditing()
  {
    Keyboard().ctrl = true;
    Keyboard().alt = true;
    PressKey(WM_KEYDOWN, 'R');
    Keyboard().ctrl = false;
    Frame({900, 700});
    Frame({900, 700});
  }

  std::unique_ptr<CSession> m_Client;
};
} // namespace

TEST_F(MapInputTest, AClickSelectsTheCountersUnitShiftTakesItOutAndTheCounterShowsTheSelection)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  CUnit* unit = ShownUnit(EASTGATE);
  ASSERT_NE(unit, nullptr);
  const CPoint<int32_t> at = CounterPoint(*unit);
  bool hit = false;
  int32_t province = -1;
  EXPECT_EQ(GetTorGraphicalMap()->PickUnit(static_cast<float>(at.x), static_cast<float>(at.y), m_Screen->GetSelection(),
                                           hit, province),
            unit);
  EXPECT_EQ(province, EASTGATE);

  // The click is taken where the button went down and up, though the pointer went on before the frame.
  Press(at, CInputEvent::BUTTON_LEFT, CInputEvent::ACTION_BUTTON_DOWN);
  Press(at, CInputEvent::BUTTON_LEFT, CInputEvent::ACTION_BUTTON_UP);
  Frame({900, 700});
  EXPECT_EQ(Selected(), std::vector<const CSelectable*>{unit});
  EXPECT_EQ(m_Screen->GetLastControlGroup(), -1);
  Frame({900, 700});
  const CCounterObject* counter = GetTorGraphicalMap()->GetProvinceManager().GetUnitCounters().GetCounter(*unit);
  EXPECT_EQ(counter->GetSelection(), CCounterObject::SELECTION_WHITE);

  // With Shift another unit of the player's joins; a Shift click on the first then takes out that one alone.
  CUnit* other = nullptr;
  for (CUnit* candidate : Tag("EGT").GetCountry()->GetUnits())
    if (candidate->IsArmy() && candidate->GetLocation() != nullptr && candidate->GetLocation()->GetId() != EASTGATE &&
        candidate->GetSubUnitCount() > 0)
      other = candidate;
  ASSERT_NE(other, nullptr);
  m_Screen->GetSelection().Add(*other);
  Keyboard().shift = true;
  Click(at);
  Keyboard().shift = false;
  EXPECT_EQ(Selected(), std::vector<const CSelectable*>{other});
  Frame({900, 700});
  EXPECT_EQ(counter->GetSelection(), CCounterObject::SELECTION_NONE);

  // A click on the province away from its counters picks the province; one off every province picks nothing.
  const CPoint<int32_t> land = ProvincePoint(EASTGATE, at);
  ASSERT_NE(land.x, -1);
  EXPECT_EQ(GetTorGraphicalMap()->PickUnit(static_cast<float>(land.x), static_cast<float>(land.y),
                                           m_Screen->GetSelection(), hit, province),
            State().GetProvince(EASTGATE));

  // From above 500 no counter is picked anywhere: over Eastgate its province is.
  CMapCamera& camera = *m_Screen->GetMapCamera();
  camera.SetHeight(600.0f);
  Frame({900, 700});
  int32_t units = 0;
  int32_t eastgate = 0;
  for (int32_t y = 120; y < 648; y += 8)
    for (int32_t x = 120; x < 904; x += 8)
    {
      const CSelectable* object = GetTorGraphicalMap()->PickUnit(static_cast<float>(x), static_cast<float>(y),
                                                                 m_Screen->GetSelection(), hit, province);
      units += dynamic_cast<const CUnit*>(object) != nullptr ? 1 : 0;
      eastgate += object == State().GetProvince(EASTGATE) ? 1 : 0;
    }
  EXPECT_EQ(units, 0);
  EXPECT_GT(eastgate, 0);
}

TEST_F(MapInputTest, RepeatedClicksOnTheSelectedUnitsStackWalkThroughItsUnits)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  CUnit* unit = ShownUnit(EASTGATE);
  ASSERT_NE(unit, nullptr);
  const CPoint<int32_t> at = CounterPoint(*unit);
  std::vector<CUnit*> stack;
  for (CUnit* other : State().GetProvince(EASTGATE)->GetUnitOrder())
    if (other != nullptr && other->GetOwner() == unit->GetOwner() && !other->IsAtBase())
      stack.push_back(other);
  ASSERT_GE(stack.size(), 2u);
  Click(at);
  std::vector<const CSelectable*> walked;
  for (size_t click = 0; click < stack.size(); ++click)
  {
    ASSERT_EQ(m_Screen->GetSelection().GetCount(), 1);
    walked.push_back(m_Screen->GetSelection().GetFirst());
    Click(at);
  }
  // Each unit of the stack once, then the first again.
  EXPECT_EQ(m_Screen->GetSelection().GetFirst(), walked.front());
  std::vector<const CSelectable*> sorted = walked;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_EQ(walked.size(), stack.size());
}

TEST_F(MapInputTest, ADragBoxSelectsThePlayersUnitsWithinItAndAltSelectsNothing)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  std::vector<const CSelectable*> inEastgate;
  for (CUnit* unit : State().GetProvince(EASTGATE)->GetUnits())
    if (unit->GetOwner() == Tag("EGT") && unit->IsArmy())
      inEastgate.push_back(unit);
  ASSERT_GE(inEastgate.size(), 2u);
  const CPoint<int32_t> centre = CounterPoint(*ShownUnit(EASTGATE));

  Keyboard().alt = true;
  Drag({centre.x - 60, centre.y - 60}, {centre.x + 60, centre.y + 60});
  Keyboard().alt = false;
  EXPECT_TRUE(Selected().empty());

  Drag({centre.x - 60, centre.y - 60}, {centre.x + 60, centre.y + 60});
  std::vector<const CSelectable*> selected = Selected();
  for (const CSelectable* unit : inEastgate)
    EXPECT_NE(std::find(selected.begin(), selected.end(), unit), selected.end());
  for (const CSelectable* object : selected)
    EXPECT_EQ(static_cast<const CUnit*>(object)->GetOwner(), Tag("EGT"));
}

TEST_F(MapInputTest, TheDragBoxIsDrawnInWhiteOverTheMap)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  Press({300, 300}, CInputEvent::BUTTON_LEFT, CInputEvent::ACTION_BUTTON_DOWN);
  Frame({300, 300});
  Frame({700, 500});
  ASSERT_TRUE(m_Screen->IsDragging());
  ExpectGoldenImage("screens/drag_box.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

TEST_F(MapInputTest, ARightClickOrdersTheSelectedDivisionIntoTheProvinceAndIntoItsOwnToHalt)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  CUnit* unit = ShownUnit(EASTGATE);
  ASSERT_NE(unit, nullptr);
  const int32_t target = OwnNeighbour(*unit);
  ASSERT_NE(target, 0);
  const CPoint<int32_t> counter = CounterPoint(*unit);
  Click(counter);
  ASSERT_EQ(Selected(), std::vector<const CSelectable*>{unit});

  const CPoint<int32_t> there = ProvincePoint(target, {-1000, -1000});
  ASSERT_NE(there.x, -1);
  Click(there, CInputEvent::BUTTON_RIGHT);
  // The order is a command, which the next pass runs.
  Frame(there);
  EXPECT_EQ(unit->GetPath(), std::vector<int32_t>{target});

  // With Shift the province is appended: its own province after the neighbour.
  Keyboard().shift = true;
  Click(ProvincePoint(EASTGATE, counter), CInputEvent::BUTTON_RIGHT);
  Keyboard().shift = false;
  Frame(there);
  EXPECT_EQ(unit->GetPath().size(), 2u);
  EXPECT_EQ(unit->GetPath().front(), target);

  // Its own province without Shift halts it.
  Click(ProvincePoint(EASTGATE, counter), CInputEvent::BUTTON_RIGHT);
  Frame(there);
  EXPECT_TRUE(unit->GetPath().empty());

  // A retreating unit takes no order.
  unit->SetRetreating(true);
  Click(there, CInputEvent::BUTTON_RIGHT);
  Frame(there);
  EXPECT_TRUE(unit->GetPath().empty());
}

TEST_F(MapInputTest, HomeCentresOnTheCapitalAndEscapeWithoutASelectionOpensTheMenu)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  CMapCamera& camera = *m_Screen->GetMapCamera();
  camera.CenterOn({5.0f, 5.0f});
  const CPoint<float> away = camera.GetPosition();
  m_Application->HandleWindowMessage(m_Application->GetWindow(), WM_KEYDOWN, VK_HOME, 0);
  Frame({900, 700});
  EXPECT_NE(camera.GetPosition().x, away.x);
  const CCountry* player = Tag("EGT").GetCountry();
  const CPoint<int32_t> capital = State().GetProvince(player->GetCapital())->GetTemplate()->GetUnitPosition();
  EXPECT_FLOAT_EQ(camera.GetPosition().x, static_cast<float>(capital.x));

  ASSERT_FALSE(m_Screen->IsMainMenuOpen());
  m_Application->HandleWindowMessage(m_Application->GetWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
  Frame({900, 700});
  EXPECT_TRUE(m_Screen->IsMainMenuOpen());
}

TEST_F(MapInputTest, AClickOnAProvinceEveryTesterAcceptsDeploysEachTestersUnitThereAndEndsTheFramesInput)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  const CPoint<int32_t> land = ProvincePoint(EASTGATE, {-1000, -1000});
  ASSERT_NE(land.x, -1);
  // A deployment takes its men from the country's manpower: enough for every case's divisions.
  Tag("EGT").GetCountry()->SetManpower(CFixedPoint(1000));
  struct SCase
  {
    const char* name;
    bool secondAccepts;
  };
  for (const SCase& test : {SCase{"both accept", true}, SCase{"the second refuses", false}})
  {
    SCOPED_TRACE(test.name);
    const CID first = WaitingDivision();
    const CID second = WaitingDivision();
    ASSERT_TRUE(CDeploymentTester(Tag("EGT"), first).Accepts(*State().GetProvince(EASTGATE)));
    std::vector<std::unique_ptr<CProvinceTester>> testers;
    testers.push_back(std::make_unique<CDeploymentTester>(Tag("EGT"), first));
    if (test.secondAccepts)
      testers.push_back(std::make_unique<CDeploymentTester>(Tag("EGT"), second));
    else
      testers.push_back(std::make_unique<RefusingTester>(second));
    // The highlight mode as the deployment enters it: the mode before it remembered.
    m_Screen->SelectMapMode(1);
    m_Screen->ShowHighlightMapMode(std::move(testers));
    ASSERT_EQ(m_Screen->GetMapMode(), 14);
    const int32_t unitsBefore = State().GetProvince(EASTGATE)->GetUnits().GetSize();

    // An "h" in the same frame after the click, which would otherwise switch the hierarchy lines.
    Press(land, CInputEvent::BUTTON_LEFT, CInputEvent::ACTION_BUTTON_DOWN);
    Press(land, CInputEvent::BUTTON_LEFT, CInputEvent::ACTION_BUTTON_UP);
    const bool hierarchy = GetSettings()->GetMapRenderingOptions().IsRenderHierarchy();
    PressKey(WM_CHAR, 'h');
    Frame(land);
    // The commands run in the next pass.
    Frame(land);
    if (test.secondAccepts)
    {
      EXPECT_FALSE(IsWaiting(first));
      EXPECT_FALSE(IsWaiting(second));
      EXPECT_EQ(State().GetProvince(EASTGATE)->GetUnits().GetSize(), unitsBefore + 2);
      EXPECT_TRUE(m_Screen->GetTargetTesters()->empty());
      EXPECT_EQ(m_Screen->GetMapMode(), 1);
      EXPECT_EQ(GetSettings()->GetMapRenderingOptions().IsRenderHierarchy(), hierarchy);
    }
    else
    {
      EXPECT_TRUE(IsWaiting(first));
      EXPECT_TRUE(IsWaiting(second));
      EXPECT_EQ(State().GetProvince(EASTGATE)->GetUnits().GetSize(), unitsBefore);
      EXPECT_EQ(m_Screen->GetTargetTesters()->size(), 2u);
      EXPECT_EQ(m_Screen->GetMapMode(), 14);
      // The frame's later events were handled.
      EXPECT_NE(GetSettings()->GetMapRenderingOptions().IsRenderHierarchy(), hierarchy);
      // Ended without a pick: the mode before back, and no tester left to deploy for a later click.
      m_Screen->ShowHighlightMapMode({});
      EXPECT_EQ(m_Screen->GetMapMode(), 1);
      EXPECT_TRUE(m_Screen->GetTargetTesters()->empty());
      Click(land);
      Frame(land);
      EXPECT_TRUE(IsWaiting(first));
    }
  }
}

TEST_F(MapInputTest, CtrlROnTheSelectedTheatreEditsItAndTheBoxPaintsTheProvincesItCoversIntoIt)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  CUnit* headquarters = TheatreHeadquarters();
  ASSERT_NE(headquarters, nullptr);
  CTheatre* theatre = headquarters->GetOwnerTheatre();
  CProvince& eastgate = *State().GetProvince(EASTGATE);

  // Ctrl+R with another unit selected, or none, does nothing.
  Keyboard().ctrl = true;
  PressKey(WM_KEYDOWN, 'R');
  Keyboard().ctrl = false;
  Frame({900, 700});
  EXPECT_NE(m_Screen->GetMapMode(), 17);

  m_Screen->GetSelection().Add(*headquarters);
  const int32_t before = m_Screen->GetMapMode();
  StartTheatreEditing();
  ASSERT_EQ(m_Screen->GetMapMode(), 17);
  EXPECT_TRUE(m_Screen->IsTheatreEditingStarted());
  EXPECT_EQ(m_Screen->GetTheatreEditingUnit(), headquarters);

  // A box over Eastgate's unit point paints it in the theatre's colour brightened by 1.1 and capped.
  const CPoint<int32_t> centre = CounterPoint(*ShownUnit(EASTGATE));
  Press({centre.x - 50, centre.y - 50}, CInputEvent::BUTTON_LEFT, CInputEvent::ACTION_BUTTON_DOWN);
  Frame({centre.x - 50, centre.y - 50});
  Frame({centre.x + 50, centre.y + 50});
  ASSERT_TRUE(m_Screen->IsDragging());
  EXPECT_EQ(m_Screen->GetTheatrePaintList(), std::vector<int32_t>{EASTGATE});
  const CColor table = GetMap()->GetRegionList().front()->GetColor();
  const auto bright = [](float channel) { return std::min(channel * 1.1f, 1.0f); };
  const uint32_t colour = CColor(bright(table.GetRed()), bright(table.GetGreen()), bright(table.GetBlue()), 1.0f).ToArgb();
  const CProvinceGraphics* entry = GetTorGraphicalMap()->GetProvinceManager().Get(EASTGATE);
  EXPECT_EQ(entry->GetMapColor(), colour);
  EXPECT_EQ(entry->GetSecondColor(), colour);
  // The next frame shows the box and Eastgate in that colour.
  Frame({centre.x + 50, centre.y + 50});
  ExpectGoldenImage("screens/theatre_drag_box.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The release posts the painting to the theatre, which the next pass runs.
  Press({centre.x + 50, centre.y + 50}, CInputEvent::BUTTON_LEFT, CInputEvent::ACTION_BUTTON_UP);
  Frame({centre.x + 50, centre.y + 50});
  Frame({900, 700});
  EXPECT_TRUE(m_Screen->GetTheatrePaintList().empty());
  EXPECT_EQ(eastgate.GetTheatreId(), theatre->GetId());

  // Letting Alt go ends the editing and brings the mode before it back.
  Keyboard().alt = false;
  Frame({900, 700});
  EXPECT_EQ(m_Screen->GetMapMode(), before);
  EXPECT_EQ(m_Screen->GetTheatreEditingUnit(), nullptr);
  EXPECT_FALSE(m_Screen->IsTheatreEditingStarted());
}

TEST_F(MapInputTest, TheWheelZoomsUnlessTheZoomIsLockedAndEscapeWithASelectionOpensNoMenu)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  CMapCamera& camera = *m_Screen->GetMapCamera();
  struct SCase
  {
    const char* name;
    bool locked;
    bool zooms;
  };
  for (const SCase& test : {SCase{"free", false, true}, SCase{"locked", true, false}})
  {
    SCOPED_TRACE(test.name);
    camera.SetHeight(200.0f);
    camera.SetZoomLocked(test.locked);
    Frame({900, 700});
    const float before = camera.GetHeight();
    Mouse().wheel = 120;
    m_Application->HandleWindowMessage(m_Application->GetWindow(), WM_MOUSEWHEEL, 120 << 16, (700 << 16) | 900);
    Frame({900, 700});
    Mouse().wheel = 0;
    EXPECT_EQ(camera.GetHeight() < before, test.zooms);
  }
  camera.SetZoomLocked(false);

  m_Screen->GetSelection().Add(*ShownUnit(EASTGATE));
  PressKey(WM_KEYDOWN, VK_ESCAPE);
  Frame({900, 700});
  EXPECT_FALSE(m_Screen->IsMainMenuOpen());
  EXPECT_EQ(m_Screen->GetSelection().GetCount(), 1);
}

TEST_F(MapInputTest, TenThousandEventsOfOneFrameAreHandledInTheirOrderWithoutLoss)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  const bool hierarchy = options.IsRenderHierarchy();
  // "+ + + -" again and again ends one below the fastest speed only in this order; each "h" switches the
  // hierarchy lines, an odd number of them leaves them switched.
  constexpr std::array<char, 4> STEPS = {'+', '+', '+', '-'};
  constexpr int32_t EVENTS = 10000;
  for (int32_t event = 0; event < EVENTS; ++event)
    PressKey(WM_CHAR, event % 2 == 0 ? 'h' : STEPS[static_cast<size_t>(event / 2) % STEPS.size()]);
  PressKey(WM_CHAR, 'h');
  Frame({900, 700});
  // The speed steps are commands, which the next pass runs.
  Frame({900, 700});
  EXPECT_EQ(State().GetSpeed(), CGameState::SPEED_COUNT - 2);
  EXPECT_NE(options.IsRenderHierarchy(), hierarchy);
}

TEST_F(MapInputTest, CtrlAndADigitStoreTheSelectedUnitsTheDigitRecallsThemAndAgainCentresOnTheFirst)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  std::vector<CUnit*> armies;
  for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
    if (unit != nullptr && unit->GetUnitKind() == CUnit::KIND_DIVISION && unit->GetLocation() != nullptr)
      armies.push_back(unit);
  ASSERT_GE(armies.size(), 2u);
  const auto withCtrl = [this](WPARAM key)
  {
    Keyboard().ctrl = true;
    PressKey(WM_KEYDOWN, key);
    Frame({900, 700});
    Keyboard().ctrl = false;
  };
  const auto digit = [this](char key)
  {
    PressKey(WM_CHAR, static_cast<WPARAM>(key));
    Frame({900, 700});
  };

  // Ctrl with a digit and nothing selected stores nothing.
  withCtrl('1');
  EXPECT_EQ(m_Screen->GetControlGroupOf(armies[0]), -1);

  m_Screen->GetSelection().Add(*armies[0]);
  m_Screen->GetSelection().Add(*armies[1]);
  withCtrl('1');
  EXPECT_EQ(m_Screen->GetControlGroupOf(armies[0]), 1);
  EXPECT_EQ(m_Screen->GetControlGroupOf(armies[1]), 1);
  EXPECT_EQ(Selected(), (std::vector<const CSelectable*>{armies[0], armies[1]}));

  // Recalled after another selection.
  m_Screen->GetSelection().Clear();
  digit('1');
  EXPECT_EQ(Selected(), (std::vector<const CSelectable*>{armies[0], armies[1]}));
  EXPECT_EQ(m_Screen->GetLastControlGroup(), 1);

  // The same digit again centres on the first unit and keeps the selection.
  CMapCamera& camera = *m_Screen->GetMapCamera();
  camera.CenterOn({5.0f, 5.0f});
  digit('1');
  const CPoint<int32_t> first = armies[0]->GetLocation()->GetTemplate()->GetUnitPosition();
  EXPECT_FLOAT_EQ(camera.GetPosition().x, static_cast<float>(first.x));
  EXPECT_EQ(Selected(), (std::vector<const CSelectable*>{armies[0], armies[1]}));

  // An empty group selects nothing; a selection made on the map forgets the group recalled.
  digit('2');
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(m_Screen->GetLastControlGroup(), 2);
  Click(CounterPoint(*ShownUnit(EASTGATE)));
  EXPECT_EQ(m_Screen->GetLastControlGroup(), -1);
}

TEST_F(MapInputTest, ASelectedFleetOpensItsOrderWindowOnARightClickAndMovesOnOneWithShift)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  CUnit* fleet = nullptr;
  for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
    if (unit != nullptr && unit->IsNavy() && unit->GetLocation() != nullptr && unit->GetSubUnitCount() > 0)
      fleet = unit;
  ASSERT_NE(fleet, nullptr);
  int32_t target = 0;
  for (const CAdjacency& adjacency : fleet->GetLocation()->GetTemplate()->GetAdjacencies())
    if (CProvince* neighbour = State().GetProvince(adjacency.neighbour);
        target == 0 && neighbour != nullptr && !neighbour->GetTemplate()->IsLand() && fleet->CanMoveInto(neighbour) &&
        fleet->IsProvinceInRange(neighbour, nullptr))
      target = adjacency.neighbour;
  ASSERT_NE(target, 0);
  ASSERT_NO_FATAL_FAILURE(LookAt(target));
  const CPoint<int32_t> there = ProvincePoint(target, {-1000, -1000});
  ASSERT_NE(there.x, -1);
  m_Screen->GetSelection().Add(*fleet);
  ASSERT_EQ(m_Screen->GetSelectedUnit(), fleet);
  // The paused game keeps the path it has.
  const std::vector<int32_t> before = fleet->GetPath();

  // Without Shift the selected fleet opens its order window and keeps its path.
  Click(there, CInputEvent::BUTTON_RIGHT);
  Frame(there);
  EXPECT_EQ(fleet->GetPath(), before);
  ASSERT_NE(m_Screen->GetOrdersView(), nullptr);
  EXPECT_EQ(m_Screen->GetOrdersView()->GetKind(), COrdersView::KIND_NAVAL);
  m_Screen->CloseOrdersView();

  Keyboard().shift = true;
  Click(there, CInputEvent::BUTTON_RIGHT);
  Keyboard().shift = false;
  Frame(there);
  ASSERT_FALSE(fleet->GetPath().empty());
  EXPECT_EQ(fleet->GetPath().back(), target);
}

TEST_F(MapInputTest, OnAClientThePlusAndTheSpacePostNothingAndThePauseKeyAsksTheHost)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  CSession* local = m_Screen->GetSession();
  CSession& client = ClientSession();
  struct SCase
  {
    const char* name;
    uint32_t message;
    WPARAM key;
    bool posts;
  };
  m_Screen->SetSession(&client);
  for (const SCase& test : {SCase{"plus", WM_CHAR, '+', false}, SCase{"space", WM_CHAR, ' ', false},
                            SCase{"minus", WM_CHAR, '-', false}, SCase{"the pause key", WM_KEYDOWN, VK_PAUSE, true}})
  {
    SCOPED_TRACE(test.name);
    const int32_t speed = State().GetSpeed();
    const bool paused = m_Screen->IsPaused();
    PressKey(test.message, test.key);
    Frame({900, 700});
    EXPECT_EQ(State().GetSpeed(), speed);
    EXPECT_EQ(m_Screen->IsPaused(), paused);
    // A command posted on a client waits to go to the host.
    EXPECT_EQ(!client.GetConnection()->HasSentCommandsBefore(1), test.posts);
  }
  m_Screen->SetSession(local);

  // In a game of this machine alone the same keys act.
  const int32_t speed = State().GetSpeed();
  ASSERT_LT(speed, CGameState::SPEED_COUNT - 1) << "room for a step";
  PressKey(WM_CHAR, '+');
  Frame({900, 700});
  Frame({900, 700});
  EXPECT_EQ(State().GetSpeed(), speed + 1);
  const bool paused = m_Screen->IsPaused();
  PressKey(WM_CHAR, ' ');
  Frame({900, 700});
  EXPECT_NE(m_Screen->IsPaused(), paused);
}

namespace
{
// The map's menus and the menu bar clicked through SDL's event queue, which the window hands on.
class MapClickTest : public MapInputTest
{
protected:
  void BeforeDrawing() override
  {
    ASSERT_TRUE(m_SdlWindows.IsStarted()) << m_SdlWindows.GetError();
    SetWindowInterface(&m_SdlWindows);
  }
  void ClickThroughSdl(CPoint<int32_t> at, Uint8 button = SDL_BUTTON_LEFT)
  {
    Frame(at);
    ASSERT_TRUE(CSdlQueueWindows::PushClick(at.x, at.y, button)) << SDL_GetError();
    Frame(at);
  }
  CGuiListbox* MenuOptions() const { return m_Screen->GetRightClickMenu()->GetListbox("options"); }
  std::vector<std::string> MenuTexts() const
  {
    std::vector<std::string> texts;
    CGuiListbox* options = MenuOptions();
    for (int32_t index = 0; options != nullptr && index < options->GetItemCount(); ++index)
      if (auto* item = dynamic_cast<CRightClickItem*>(options->GetItem(index)))
        texts.push_back(item->GetButton()->GetText().GetString());
    return texts;
  }
  static void SetLevel(const char* key, int32_t thousandths)
  {
    CProvinceBuilding* record =
        State().GetProvince(EASTGATE)->GetBuilding(CBuildingDataBase::GetInstance()->GetBuilding(key));
    ASSERT_NE(record, nullptr);
    record->SetLevels(CFixedPoint::FromRaw(thousandths), CFixedPoint::FromRaw(thousandths));
  }
  static int32_t Level(const char* key)
  {
    return State().GetProvince(EASTGATE)->GetBuilding(CBuildingDataBase::GetInstance()->GetBuilding(key))
        ->GetCurrent()
        .GetRaw();
  }
  static int32_t PooledBuildings(const char* key)
  {
    int32_t count = 0;
    for (const auto& deployment : Tag("EGT").GetCountry()->GetDeployments())
      if (const auto* building = dynamic_cast<const CBuildingDeployment*>(deployment.get());
          building != nullptr && building->IsInPool() && building->GetBuilding() != nullptr &&
          building->GetBuilding()->GetKey() == key)
        count += building->GetCount();
    return count;
  }

  CSdlQueueWindows m_SdlWindows;
};
} // namespace

// The cursor each frame shows for what lies under the mouse and what the player does there: nothing selected, a
// division selected by a click (a province it may enter, one it may not, a battle plan's tool in hand), a drag
// from the map, and the target picking of a deployment whose tester accepts the province or refuses it.
TEST_F(MapClickTest, TheCursorShowsWhatTheSelectionMayDoWhereTheMouseIs)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  CUnit* division = ShownUnit(EASTGATE);
  ASSERT_NE(division, nullptr);
  const CPoint<int32_t> counter = CounterPoint(*division);
  const CPoint<int32_t> land = ProvincePoint(EASTGATE, counter);
  const int32_t neighbour = OwnNeighbour(*division);
  ASSERT_NE(neighbour, 0);
  const CPoint<int32_t> open = ProvincePoint(neighbour, counter);
  // A province on the screen the division may not be ordered into.
  CPoint<int32_t> closed{-1, -1};
  for (int32_t id = 1; id < State().GetProvinceCount() && closed.x < 0; ++id)
    if (!division->CanMoveInto(State().GetProvince(id)))
      closed = ProvincePoint(id, counter);
  ASSERT_NE(land.x, -1);
  ASSERT_NE(open.x, -1);
  ASSERT_NE(closed.x, -1);
  const auto cursorAt = [this](CPoint<int32_t> at)
  {
    Frame(at);
    return Mouse().GetCursorIndex();
  };

  EXPECT_EQ(cursorAt(land), 0) << "nothing selected";
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(counter));
  ASSERT_EQ(Selected(), (std::vector<const CSelectable*>{division}));
  EXPECT_EQ(cursorAt(open), 6) << "a province the division may enter";
  EXPECT_EQ(cursorAt(closed), 5) << "one it may not";
  // A battle plan's drawing tool in hand: the plain selected cursor, wherever the mouse is.
  m_Screen->ToggleBattlePlanWindow();
  ASSERT_TRUE(m_Screen->IsBattlePlanWindowOpen());
  CBattlePlanToolSettings& tools = m_Screen->GetBattlePlanWindow()->GetManager().GetToolSettings();
  tools.SetTool(CBattlePlanToolSettings::TOOL_ARROWS);
  EXPECT_EQ(cursorAt(open), 4) << "a plan's tool held";
  tools.SetTool(CBattlePlanToolSettings::TOOL_SELECT);
  EXPECT_EQ(cursorAt(open), 6) << "the plan's selecting tool";
  m_Screen->ToggleBattlePlanWindow();

  m_Screen->ClearSelection();
  ASSERT_TRUE(CSdlQueueWindows::PushLeftButton(land.x, land.y, true)) << SDL_GetError();
  Frame(land);
  EXPECT_EQ(cursorAt({land.x + 150, land.y + 100}), 3) << "dragging";
  ASSERT_TRUE(CSdlQueueWindows::PushLeftButton(land.x + 150, land.y + 100, false)) << SDL_GetError();
  Frame({land.x + 150, land.y + 100});
  m_Screen->ClearSelection();
  EXPECT_EQ(cursorAt(land), 0) << "the drag over";

  Tag("EGT").GetCountry()->SetManpower(CFixedPoint(1000));
  for (const bool accepts : {true, false})
  {
    const CID waiting = WaitingDivision();
    std::vector<std::unique_ptr<CProvinceTester>> testers;
    if (accepts)
      testers.push_back(std::make_unique<CDeploymentTester>(Tag("EGT"), waiting));
    else
      testers.push_back(std::make_unique<RefusingTester>(waiting));
    m_Screen->SetTargetTesters(std::move(testers));
    EXPECT_EQ(cursorAt(land), accepts ? 10 : 11) << (accepts ? "the tester accepts" : "the tester refuses");
    m_Screen->ClearTargetTesters();
  }
  EXPECT_EQ(cursorAt(land), 0);
}

TEST_F(MapClickTest, ARightClickOnAnOwnProvinceWithAntiAircraftSitesOffersToRedeployEachCountOfThem)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(SetLevel("anti_air", 2500));
  ASSERT_NO_FATAL_FAILURE(SetLevel("radar_station", 1000));
  const CPoint<int32_t> land = ProvincePoint(EASTGATE, {-1000, -1000});
  ASSERT_NE(land.x, -1);
  CFixedWindow& menu = *m_Screen->GetRightClickMenu();
  // The redeployment goes out as a command, so a network game offers it too (the command's two-machine test
  // shows it there).
  for (const bool unitSelected : {true, false})
  {
    SCOPED_TRACE(unitSelected ? "a unit selected" : "nothing selected");
    m_Screen->GetSelection().Clear();
    if (unitSelected)
      m_Screen->GetSelection().Add(*ShownUnit(EASTGATE));
    ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(land, SDL_BUTTON_RIGHT));
    EXPECT_EQ(menu.IsVisible(), !unitSelected);
  }
  // Two lines for the two whole anti-aircraft sites, then the radar station's, then the close line.
  EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Redeploy 1 anti-aircraft site(s)", "Redeploy 2 anti-aircraft site(s)",
                                                   "Redeploy 1 radar station(s)", MenuTexts().back()}));
  const uint32_t line = MenuOptions()->GetItem(0)->GetSize();
  EXPECT_EQ(menu.GetSize().x, PackedX(line) + 20);
  EXPECT_EQ(menu.GetSize().y, 5 * PackedY(line) + 14);
  Frame(land);
  ExpectGoldenImage("screens/redeploy_menu.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // The second line takes two sites into the pool and closes the menu.
  auto* two = dynamic_cast<CRightClickItem*>(MenuOptions()->GetItem(1));
  ASSERT_NE(two, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(ButtonCentre(*two->GetButton())));
  Frame(land);
  EXPECT_FALSE(menu.IsVisible());
  EXPECT_EQ(Level("anti_air"), 500);
  EXPECT_EQ(PooledBuildings("anti_air"), 2);
  EXPECT_EQ(Level("radar_station"), 1000);
  EXPECT_EQ(PooledBuildings("radar_station"), 0);

  // Half a site left offers nothing but the radar station; a left click on the map closes the menu.
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(land, SDL_BUTTON_RIGHT));
  EXPECT_EQ(MenuTexts().size(), 2u);
  EXPECT_TRUE(menu.IsVisible());
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(land));
  EXPECT_FALSE(menu.IsVisible());

  // A province lost while its menu stands open keeps its station.
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(land, SDL_BUTTON_RIGHT));
  auto* radar = dynamic_cast<CRightClickItem*>(MenuOptions()->GetItem(0));
  ASSERT_NE(radar, nullptr);
  State().GetProvince(EASTGATE)->SetOwner(Tag("DUN"));
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(ButtonCentre(*radar->GetButton())));
  EXPECT_FALSE(menu.IsVisible());
  EXPECT_EQ(Level("radar_station"), 1000);
  EXPECT_EQ(PooledBuildings("radar_station"), 0);
  State().GetProvince(EASTGATE)->SetOwner(Tag("EGT"));
}

TEST_F(MapClickTest, TheRightClickMenuStaysOnTheScreenAtItsRightAndLowerEdges)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(SetLevel("anti_air", 1000));
  const CPoint<int32_t> land = ProvincePoint(EASTGATE, {-1000, -1000});
  ASSERT_NE(land.x, -1);
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(land, SDL_BUTTON_RIGHT));
  CFixedWindow& menu = *m_Screen->GetRightClickMenu();
  ASSERT_TRUE(menu.IsVisible());
  const uint32_t line = MenuOptions()->GetItem(0)->GetSize();
  const int32_t width = PackedX(line);
  const int32_t lines = 2 * PackedY(line);
  const CPoint<int32_t> screen{1024, 768};
  struct SCase
  {
    const char* name;
    CPoint<int32_t> mouse;
    CPoint<int32_t> placed;
  };
  for (const SCase& test :
       {SCase{"inside", {100, 100}, {100, 100}},
        SCase{"at the right edge", {1024 - width + 1, 100}, {1024 - 2 * width - 9, 100}},
        SCase{"at the lower right corner", {1000, 760}, {1000 - width - 10, 760 - lines - 10}},
        SCase{"just inside both", {1024 - width, 768 - lines}, {1024 - width, 768 - lines}}})
  {
    SCOPED_TRACE(test.name);
    PlaceRightClickMenu(&menu, test.mouse, screen);
    EXPECT_EQ(PackedX(menu.GetPosition()), test.placed.x);
    EXPECT_EQ(PackedY(menu.GetPosition()), test.placed.y);
  }
}

TEST_F(MapClickTest, TheatreEditingEndsWhenAMapModeButtonLeavesItOrTheSelectionHoldsNoTheatre)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  CUnit* headquarters = TheatreHeadquarters();
  ASSERT_NE(headquarters, nullptr);
  CButton* terrain = m_Screen->GetMenuBar()->GetButton("mapmode_1");
  ASSERT_NE(terrain, nullptr);
  const int32_t terrainMode = CInGameScreen::GetMapModeOfButton(1);

  // Another map mode's button: the editing is forgotten, and a later Ctrl+R starts afresh.
  m_Screen->GetSelection().Add(*headquarters);
  ASSERT_NO_FATAL_FAILURE(StartTheatreEditing());
  ASSERT_EQ(m_Screen->GetMapMode(), 17);
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(ButtonCentre(*terrain)));
  Frame({900, 700});
  EXPECT_EQ(m_Screen->GetMapMode(), terrainMode);
  EXPECT_EQ(m_Screen->GetTheatreEditingUnit(), nullptr);
  EXPECT_FALSE(m_Screen->IsTheatreEditingStarted());
  EXPECT_TRUE(m_Screen->GetTheatrePaintList().empty());

  // The selection no longer holding the theatre ends the editing even with Alt held.
  ASSERT_NO_FATAL_FAILURE(StartTheatreEditing());
  ASSERT_EQ(m_Screen->GetMapMode(), 17);
  m_Screen->GetSelection().Clear();
  Frame({900, 700});
  EXPECT_EQ(m_Screen->GetMapMode(), terrainMode);
  EXPECT_EQ(m_Screen->GetTheatreEditingUnit(), nullptr);
  Keyboard().alt = false;
}

TEST_F(MapInputTest, ACounterOverlappingTheBorderIsPickedFromTheNeighbourWithItsOwnProvince)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  CUnit* unit = ShownUnit(EASTGATE);
  ASSERT_NE(unit, nullptr);
  const CPoint<int32_t> centre = CounterPoint(*unit);
  const std::vector<CAdjacency>& neighbours = State().GetProvince(EASTGATE)->GetTemplate()->GetAdjacencies();
  // A point of the counter over a neighbour of Eastgate's.
  CPoint<int32_t> over{-1, -1};
  int32_t neighbour = 0;
  for (int32_t dy = -60; dy <= 60 && over.x == -1; dy += 2)
    for (int32_t dx = -80; dx <= 80 && over.x == -1; dx += 2)
    {
      const CPoint<int32_t> at{centre.x + dx, centre.y + dy};
      const CProvinceGraphics* entry = GetTorGraphicalMap()->PickProvince(static_cast<float>(at.x),
                                                                          static_cast<float>(at.y), m_Screen->GetRenderView());
      if (entry == nullptr || entry->GetProvinceId() == EASTGATE)
        continue;
      const int32_t id = entry->GetProvinceId();
      if (std::none_of(neighbours.begin(), neighbours.end(), [id](const CAdjacency& a) { return a.neighbour == id; }))
        continue;
      CCounterObject* counter = GetTorGraphicalMap()->GetProvinceManager().GetUnitCounters().GetCounter(*unit);
      if (counter->PickDistance(static_cast<float>(at.x), static_cast<float>(at.y), nullptr, 0.0f, 0.0f, 1.0f, nullptr,
                                false) > 0.0f)
      {
        over = at;
        neighbour = id;
      }
    }
  ASSERT_NE(over.x, -1);
  ASSERT_NE(neighbour, 0);
  CSelection none;
  bool hit = false;
  int32_t province = 0;
  EXPECT_EQ(GetTorGraphicalMap()->PickUnit(static_cast<float>(over.x), static_cast<float>(over.y), none, hit, province),
            unit);
  EXPECT_TRUE(hit);
  EXPECT_EQ(province, EASTGATE);
  // A click there selects it.
  Click(over);
  EXPECT_EQ(Selected(), std::vector<const CSelectable*>{unit});
}

// The nuclear button toggles its map mode; the menu's options open the settings screen over the map, where a volume
// moves at once and Back gives it back and shows the menu's page again (all clicked through SDL's queue).
TEST_F(MapClickTest, TheNuclearButtonTogglesItsMapModeAndTheMenusOptionsOpenTheSettings)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  CFixedWindow& bar = *m_Screen->GetMenuBar();
  CButton* nuke = bar.GetButton("menubar_nuke");
  ASSERT_NE(nuke, nullptr);
  ASSERT_NE(m_Screen->GetMapMode(), 22);
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(ButtonCentre(*nuke)));
  EXPECT_EQ(m_Screen->GetMapMode(), 22);
  // Again: back to the terrain, whatever came before.
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(ButtonCentre(*nuke)));
  EXPECT_EQ(m_Screen->GetMapMode(), 0);

  CSettings& settings = *GetSettings();
  const float music = settings.GetMusicVolume();
  m_Screen->ShowMainMenu();
  CFixedWindow* panel = m_Screen->GetInGameMenu()->GetWindow("menu_panel");
  CButton* options = panel->GetButton("menu_options_button");
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(m_Application->RunPass());
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(ButtonCentre(*options)));
  CIngameSettingsScreen* screen = m_Screen->GetSettingsScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsScreenVisible());
  EXPECT_FALSE(panel->IsVisible());
  EXPECT_EQ(screen->GetCurrentTab(), CSettingsScreen::TAB_GAME);
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(ButtonCentre(*screen->GetWindow()->GetButton("settings_tab_3"))));
  EXPECT_EQ(screen->GetCurrentTab(), CSettingsScreen::TAB_AUDIO);
  CScrollbar* slider = screen->GetWindow()->GetWindow("menu_settings_AUDIO")->GetScrollbar("musicvolume_slider");
  ASSERT_NE(slider, nullptr);
  ASSERT_NE(slider->GetDecreaseButton(), nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(ButtonCentre(*slider->GetDecreaseButton())));
  EXPECT_NE(settings.GetMusicVolume(), music) << "the volume moves at once";
  EXPECT_EQ(settings.GetMusicVolume(), slider->GetValue());
  ExpectGoldenImage("screens/ingame_settings_audio.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(ButtonCentre(*screen->GetWindow()->GetButton("BackButton"))));
  EXPECT_EQ(settings.GetMusicVolume(), music) << "Back gives the volume back";
  EXPECT_FALSE(screen->IsScreenVisible());
  EXPECT_TRUE(panel->IsVisible());
  EXPECT_TRUE(m_Screen->IsMainMenuOpen());
}

TEST_F(MapInputTest, TheTargetPickingModeSetsItsRenderingOptionsWithoutAColouring)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  m_Screen->SelectMapMode(1);
  const uint32_t before = GetTorGraphicalMap()->GetProvinceManager().Get(EASTGATE)->GetMapColor();
  m_Screen->EnterTargetPickingMapMode();
  const CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  EXPECT_EQ(m_Screen->GetMapMode(), 15);
  EXPECT_EQ(options.GetLayerMask(), 0xFFBAu);
  EXPECT_EQ(options.GetMode(), 14);
  EXPECT_EQ(GetTorGraphicalMap()->GetProvinceManager().Get(EASTGATE)->GetMapColor(), before);
}

// A right click through SDL's queue with the player's theatre selected under its own agent: the province becomes an
// objective of its plan (and the changed plan draws the theatre's front) and a second click takes it out again;
// with Shift the plan's axis is drawn to it; deselected, its front goes; a division below the theatre takes no
// order at all, and one under an agent of its own refuses it. The target of each order shows whether it was taken.
TEST_F(MapClickTest, ATheatreUnderItsOwnAgentTakesTheRightClickedProvinceIntoItsPlanAndItsDivisionsTakeNoOrder)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  CUnit* theatre = nullptr;
  for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
    if (unit != nullptr && unit->GetUnitKind() == CUnit::KIND_THEATRE && unit->GetSubUnitCount() > 0)
      theatre = unit;
  ASSERT_NE(theatre, nullptr);
  CAIUnit agent(Tag("EGT"));
  theatre->SetAIUnit(&agent);
  // The unit lets go of the agent before the agent goes, whatever fails below.
  const std::unique_ptr<CUnit, void (*)(CUnit*)> release(theatre, [](CUnit* unit) { unit->SetAIUnit(nullptr); });
  const int32_t target = OwnNeighbour(*theatre);
  ASSERT_NE(target, 0);
  const CPoint<int32_t> there = ProvincePoint(target, {-1000, -1000});
  ASSERT_NE(there.x, -1);
  const auto objectives = [theatre]
  {
    std::vector<int32_t> provinces;
    for (const CObjective& objective : theatre->GetPlan().GetObjectives())
      provinces.push_back(objective.GetProvince());
    return provinces;
  };
  const std::vector<int32_t> before = objectives();
  ASSERT_EQ(std::count(before.begin(), before.end(), target), 0);

  // The plan's area: every province of the player's, whose foreign neighbours make its front.
  std::vector<int32_t> area;
  for (int32_t id = 1; State().GetProvince(id) != nullptr; ++id)
    if (State().GetProvince(id)->GetController() == Tag("EGT"))
      area.push_back(id);
  theatre->GetPlan().SetOpsAreaFromIds(area);
  CFrontLineRenderer* fronts = m_Screen->GetFrontLineRenderer();
  ASSERT_NE(fronts, nullptr);
  EXPECT_EQ(fronts->GetMeshCount(*theatre), 0);

  m_Screen->GetSelection().Add(*theatre);
  ASSERT_EQ(m_Screen->GetSelectedUnit(), theatre);
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(there, SDL_BUTTON_RIGHT));
  const CUnitCounters& counters = GetTorGraphicalMap()->GetProvinceManager().GetUnitCounters();
  ASSERT_EQ(counters.GetOrderProjections().size(), 1u);
  EXPECT_EQ(counters.GetOrderProjections()[0]->GetProjectionType()->GetName(), CString("legal_selection_projection"));
  Frame(there);
  std::vector<int32_t> toggled = objectives();
  EXPECT_EQ(std::count(toggled.begin(), toggled.end(), target), 1) << "an objective of the plan";
  EXPECT_GT(fronts->GetMeshCount(*theatre), 0) << "the changed plan draws the selected theatre's front";
  {
    const CProvinceGraphics* entry = GetTorGraphicalMap()->GetProvinceObject(target);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->GetObjectiveIcon(), nullptr);
    EXPECT_TRUE(entry->GetObjectiveIcon()->IsVisible()) << "the objective's icon shows";
    EXPECT_EQ(entry->GetObjectiveIcon()->GetState(), 0) << "the selected unit's own";
  }
  {
    // The front runs between the area's provinces and their foreign neighbours: look at the first such pair.
    const CProvinceTemplate* own = nullptr;
    const CProvinceTemplate* foreign = nullptr;
    for (size_t i = 0; foreign == nullptr && i < area.size(); ++i)
      for (const CAdjacency& adjacency : State().GetProvince(area[i])->GetTemplate()->GetAdjacencies())
        if (const CProvince* neighbour = State().GetProvince(adjacency.neighbour);
            foreign == nullptr && neighbour != nullptr && neighbour->GetTemplate()->IsLand() &&
            !neighbour->GetController().IsNull() && neighbour->GetController() != Tag("EGT"))
        {
          own = State().GetProvince(area[i])->GetTemplate();
          foreign = neighbour->GetTemplate();
        }
    ASSERT_NE(foreign, nullptr);
    m_Screen->GetMapCamera()->CenterOn(
        CPoint<float>(static_cast<float>(own->GetCenterX() + foreign->GetCenterX()) * 0.5f,
                      static_cast<float>(own->GetCenterY() + foreign->GetCenterY()) * 0.5f));
    Frame({900, 700});
    ExpectGoldenImage("screens/theatre_front.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
    ASSERT_NO_FATAL_FAILURE(LookAt(EASTGATE));
  }
  EXPECT_TRUE(theatre->GetPath().empty()) << "no move";
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(there, SDL_BUTTON_RIGHT));
  Frame(there);
  EXPECT_EQ(objectives(), before) << "the second click takes it out";
  const CProvinceGraphics* targetEntry = GetTorGraphicalMap()->GetProvinceObject(target);
  ASSERT_NE(targetEntry, nullptr);
  EXPECT_TRUE(targetEntry->GetObjectiveIcon() == nullptr || !targetEntry->GetObjectiveIcon()->IsVisible())
      << "no longer an objective: its icon hidden";

  // The axis is drawn for a headquarters of its own brigades only.
  if (theatre->GetSubUnits().empty())
  {
    std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
    brigade->RegisterId(NewUnitId());
    theatre->AddSubUnit(std::move(brigade));
  }
  // A headquarters' brigade makes it the kind of army whose axis the map draws as automation arrows.
  const CSubUnitDefinition* headquarters = GetSubUnitDataBase()->GetSubUnit("hq_brigade");
  ASSERT_NE(headquarters, nullptr);
  std::unique_ptr<CSubUnit> staff = CreateSubUnit(*headquarters);
  staff->RegisterId(NewUnitId());
  theatre->AddSubUnit(std::move(staff));
  ASSERT_EQ(theatre->GetCompositionType(), 0);
  Keyboard().shift = true;
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(there, SDL_BUTTON_RIGHT));
  Keyboard().shift = false;
  Frame(there);
  ASSERT_FALSE(theatre->GetPlan().GetPath().empty()) << "the axis drawn";
  EXPECT_EQ(theatre->GetPlan().GetPath().back(), target);
  EXPECT_EQ(m_Screen->GetAutomationArrows().size(), 2u) << "the axis as two automation arrows";
  EXPECT_EQ(objectives(), before);

  // A division somewhere below the theatre.
  CUnit* division = nullptr;
  for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
    for (const CUnit* up = unit != nullptr ? unit->GetParent() : nullptr; division == nullptr && up != nullptr;
         up = up->GetParent())
      if (up == theatre && unit->GetUnitKind() == CUnit::KIND_DIVISION && unit->GetSubUnitCount() > 0 &&
          unit->CanMoveInto(State().GetProvince(target)))
        division = unit;
  ASSERT_NE(division, nullptr);
  m_Screen->Deselect(nullptr);
  Frame(there);
  EXPECT_EQ(fronts->GetMeshCount(*theatre), 0) << "deselected, its front goes";
  m_Screen->GetSelection().Add(*division);
  ASSERT_EQ(m_Screen->GetSelectedUnit(), division);
  const std::vector<int32_t> path = division->GetPath();
  // The fixture's engine clock stands still: the projections shown so far stay.
  const size_t shownBefore = counters.GetOrderProjections().size();
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(there, SDL_BUTTON_RIGHT));
  EXPECT_EQ(counters.GetOrderProjections().size(), shownBefore) << "no order, nothing shown";
  Frame(there);
  EXPECT_EQ(division->GetPath(), path) << "its theatre's agent gives its orders";

  // Under an agent of its own, a division refuses the order, and its target shows the refusal.
  theatre->SetAIUnit(nullptr);
  division->SetAIUnit(&agent);
  const std::unique_ptr<CUnit, void (*)(CUnit*)> releaseDivision(division, [](CUnit* unit) { unit->SetAIUnit(nullptr); });
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(there, SDL_BUTTON_RIGHT));
  ASSERT_EQ(counters.GetOrderProjections().size(), shownBefore + 1);
  EXPECT_EQ(counters.GetOrderProjections().back()->GetProjectionType()->GetName(),
            CString("illegal_selection_projection"));
  EXPECT_EQ(counters.GetOrderProjections().back()->GetProvinceId(), target);
  Frame(there);
  EXPECT_EQ(division->GetPath(), path) << "no move";
}

// A click on a counter selects its unit, and the map draws the unit's chain of command: lines from the units below
// it, and from itself, to commanders in other provinces (red: outside the headquarters' range).
TEST_F(MapClickTest, ASelectedUnitsChainOfCommandIsDrawnOverTheMap)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  // A unit of the player's whose commander or subordinates stand elsewhere.
  CUnit* chosen = nullptr;
  for (CUnit* unit : Tag("EGT").GetCountry()->GetUnits())
    if (chosen == nullptr && unit != nullptr && unit->IsArmy() && unit->GetLocation() != nullptr)
      for (const CUnit* child : unit->GetChildren())
        if (child != nullptr && child->IsArmy() && child->GetLocation() != nullptr &&
            child->GetLocation() != unit->GetLocation())
          chosen = unit;
  ASSERT_NE(chosen, nullptr) << "the sample has a commander with a unit in another province";
  ASSERT_NO_FATAL_FAILURE(LookAt(chosen->GetLocation()->GetId()));
  ASSERT_NO_FATAL_FAILURE(Frame({900, 700}));
  CUnit* shown = ShownUnit(chosen->GetLocation()->GetId());
  ASSERT_NE(shown, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(CounterPoint(*shown)));
  ASSERT_EQ(Selected(), std::vector<const CSelectable*>{shown});
  Frame({900, 700});
  CHierarchyLines* lines = m_Screen->GetHierarchyLines();
  ASSERT_NE(lines, nullptr);
  EXPECT_TRUE(lines->IsShown());
  EXPECT_GT(lines->GetLineCount(), 0);
  ExpectGoldenImage("screens/hierarchy_lines.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
}

// The player clicks the counter of a unit its agent commands: the unit panel shows it, its plan's objective shows
// on the map in the selected unit's look and its counters take the automated state; a click on a province away
// from the counters selects the province and the plan's display goes. A unit of the player's own command takes the
// other state.
TEST_F(MapClickTest, SelectingAnAutomatedUnitShowsItsPlanAndTheNextSelectionClearsIt)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(LookAt(EASTGATE));
  ASSERT_NO_FATAL_FAILURE(Frame({900, 700}));
  CUnit* shown = ShownUnit(EASTGATE);
  ASSERT_NE(shown, nullptr);
  CAIUnit agent(Tag("EGT"));
  shown->SetAIUnit(&agent);
  const std::unique_ptr<CUnit, void (*)(CUnit*)> release(shown, [](CUnit* unit) { unit->SetAIUnit(nullptr); });
  const int32_t target = OwnNeighbour(*shown);
  ASSERT_NE(target, 0);
  shown->GetPlan().AddObjective(CObjective(target, 100, false, 0));
  const std::unique_ptr<CUnit, void (*)(CUnit*)> forget(shown, [](CUnit* unit) { unit->GetPlan().ClearObjectives(); });
  const CProvinceGraphics* entry = GetTorGraphicalMap()->GetProvinceObject(target);
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->GetObjectiveIcon() == nullptr || !entry->GetObjectiveIcon()->IsVisible());

  const CPoint<int32_t> at = CounterPoint(*shown);
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(at));
  ASSERT_EQ(Selected(), std::vector<const CSelectable*>{shown});
  Frame({900, 700});
  ASSERT_NE(entry->GetObjectiveIcon(), nullptr);
  EXPECT_TRUE(entry->GetObjectiveIcon()->IsVisible()) << "the selection shows the plan's objective";
  EXPECT_EQ(entry->GetObjectiveIcon()->GetState(), 0) << "in the selected unit's look";
  CUnitCounters& counters = GetTorGraphicalMap()->GetProvinceManager().GetUnitCounters();
  EXPECT_EQ(counters.GetMapObject(*shown)->GetCounterState(), 2);
  EXPECT_EQ(counters.GetCounter(*shown)->GetState(), 2) << "the counter in the automated state";

  const CPoint<int32_t> land = ProvincePoint(EASTGATE, at);
  ASSERT_NE(land.x, -1);
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(land));
  EXPECT_EQ(Selected(), std::vector<const CSelectable*>{State().GetProvince(EASTGATE)});
  Frame({900, 700});
  EXPECT_FALSE(entry->GetObjectiveIcon()->IsVisible()) << "no unit selected: the plan's display goes";

  shown->SetAIUnit(nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(CounterPoint(*shown)));
  ASSERT_EQ(Selected(), std::vector<const CSelectable*>{shown});
  Frame({900, 700});
  EXPECT_EQ(counters.GetCounter(*shown)->GetState(), 1) << "a unit of the player's own command";
  EXPECT_FALSE(entry->GetObjectiveIcon()->IsVisible()) << "its plan is not shown";
}

// The player clicks a lone unit's counter, which then stands on its selection projection, and right-clicks a
// province beside it, where the order's projection shows a moment: the moving unit's path shows as its move arrow
// from its spot through the path's provinces (the picture is the golden one); a Shift right-click on its own
// province lengthens the path and the arrow with it; a click on a province away from the counters deselects the
// unit and its arrow and projection go.
TEST_F(MapClickTest, TheSelectedUnitsPathShowsAsItsMoveArrowUntilItIsDeselected)
{
  ASSERT_NO_FATAL_FAILURE(Launch());
  // A land unit of the player's standing alone (so that no other counter overlaps its own) beside a province of
  // the player's it may enter.
  CUnit* unit = nullptr;
  int32_t target = 0;
  for (CUnit* candidate : Tag("EGT").GetCountry()->GetUnits())
    if (unit == nullptr && candidate != nullptr && candidate->IsArmy() && candidate->GetSubUnitCount() > 0 &&
        candidate->GetLocation() != nullptr && candidate->GetLocation()->GetUnitOrder().size() == 1)
      for (const CAdjacency& adjacency : candidate->GetLocation()->GetTemplate()->GetAdjacencies())
        if (CProvince* neighbour = State().GetProvince(adjacency.neighbour);
            unit == nullptr && neighbour != nullptr && neighbour->GetOwner() == Tag("EGT") &&
            neighbour->GetUnitOrder().empty() && candidate->CanMoveInto(neighbour))
        {
          unit = candidate;
          target = adjacency.neighbour;
        }
  ASSERT_NE(unit, nullptr) << "the sample has a lone unit beside an empty province of its own";
  const int32_t home = unit->GetLocation()->GetId();
  ASSERT_NO_FATAL_FAILURE(LookAt(home));
  ASSERT_EQ(ShownUnit(home), unit);
  // The selection's sound, which this world does not define, on a device that takes it; forgotten again at the end.
  class CTakingRecorder : public CSoundRecorder
  {
  public:
    using CSoundRecorder::CSoundRecorder;
    bool LoadSound(int32_t, CString, int32_t) override { return true; }
  };
  std::vector<int32_t> played;
  SetSoundDevice(new CTakingRecorder(&played));
  struct SForgetSounds
  {
    ~SForgetSounds() { ClearSoundIndex(); }
  } forgetSounds;
  GetSoundDevice()->ReadSounds(*MakeReader("army_selected = { file = \"click.wav\" }"));
  const int32_t selectedSound = GetSoundIndex("army_selected", false);
  ASSERT_GE(selectedSound, 0);
  const CPoint<int32_t> counter = CounterPoint(*unit);
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(counter));
  ASSERT_EQ(Selected(), std::vector<const CSelectable*>{unit});
  Frame({900, 700});
  EXPECT_EQ(std::count(played.begin(), played.end(), selectedSound), 1) << "the army's selection sounds once";
  CUnitCounters& counters = GetTorGraphicalMap()->GetProvinceManager().GetUnitCounters();
  CUnitMapObject* object = counters.GetMapObject(*unit);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetMovementArrow(), nullptr) << "no path, no arrow";
  // The selected unit stands on its projection, on the land of its province at its spot.
  const CProjectionObject* projection = object->GetSelectionProjection();
  ASSERT_NE(projection, nullptr);
  EXPECT_EQ(projection->GetProjectionType()->GetName(), CString("selection_projection"));
  EXPECT_EQ(projection->GetProvinceId(), home);
  EXPECT_TRUE(projection->IsOnLand());
  EXPECT_TRUE(projection->IsVisible());

  const CPoint<int32_t> there = ProvincePoint(target, {-1000, -1000});
  ASSERT_NE(there.x, -1);
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(there, SDL_BUTTON_RIGHT));
  // The order taken shows at its target, a moment, on its own.
  ASSERT_EQ(counters.GetOrderProjections().size(), 1u);
  EXPECT_EQ(counters.GetOrderProjections()[0]->GetProjectionType()->GetName(), CString("legal_selection_projection"));
  EXPECT_EQ(counters.GetOrderProjections()[0]->GetProvinceId(), target);
  // The move is a command that the next pass runs; the pass after draws the arrow made there.
  Frame({900, 700});
  Frame({900, 700});
  ASSERT_FALSE(unit->GetPath().empty());
  ASSERT_EQ(unit->GetPath().back(), target);
  const size_t steps = unit->GetPath().size();
  const CUnitArrow* arrow = object->GetMovementArrow();
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->GetArrowType()->GetName(), CString("moveArrow"));
  EXPECT_TRUE(arrow->IsVisible());
  // The spot, each province's centre and a lead point before and after.
  EXPECT_EQ(arrow->GetPoints().size(), steps + 3);
  EXPECT_GE(arrow->m_Progress, 0.0f);
  EXPECT_LT(arrow->m_Progress, 1.0f) << "the step is not covered yet";
  ExpectGoldenImage("screens/movement_arrow.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));
  // The map's tools take the player's units' arrows away; the selected unit, still moving, shows its arrow again.
  GetTorGraphicalMap()->GetProvinceManager().ClearPlayerUnitArrows();
  EXPECT_EQ(object->GetMovementArrow(), nullptr);
  Frame({900, 700});
  EXPECT_NE(object->GetMovementArrow(), nullptr);

  Keyboard().shift = true;
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(ProvincePoint(home, counter), SDL_BUTTON_RIGHT));
  Keyboard().shift = false;
  Frame({900, 700});
  ASSERT_GT(unit->GetPath().size(), steps);
  ASSERT_NE(object->GetMovementArrow(), nullptr);
  EXPECT_EQ(object->GetMovementArrow()->GetPoints().size(), unit->GetPath().size() + 3)
      << "the arrow follows the lengthened path";

  const CPoint<int32_t> land = ProvincePoint(target, counter);
  ASSERT_NE(land.x, -1);
  ASSERT_NO_FATAL_FAILURE(ClickThroughSdl(land));
  ASSERT_EQ(Selected(), std::vector<const CSelectable*>{State().GetProvince(target)});
  Frame({900, 700});
  EXPECT_EQ(object->GetMovementArrow(), nullptr) << "deselected: the arrow goes";
  EXPECT_EQ(object->GetSelectionProjection(), nullptr) << "and the projection";
  EXPECT_FALSE(unit->GetPath().empty()) << "the unit still moves";
}
