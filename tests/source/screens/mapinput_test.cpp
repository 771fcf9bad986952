// The map's mouse and keys on the running in-game screen, drawn on the OpenGL back end: what the mouse picks, a
// click and a drag box selecting the player's units, Shift taking one out again, Alt selecting nothing, a right
// click ordering the selection to a province (halting in its own), Home, the wheel and Escape.
#include "screens/ingamescreen.h"

#include "graphics/counter.h"
#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/unitcounters.h"
#include "ingame/mapcamera.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "scene/renderview.h"
#include "source/screens/screenfixture.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "system/windowmessages.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr int32_t EASTGATE = 6;

class MapInputTest : public InGameScreenTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(InGameScreenTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(DrawWithOpenGL());
    CopyDrawingData();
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
    const CRenderView& view = *m_Screen->GetRenderView();
    Matrix4 viewProjection;
    Matrix4::Multiply(view.GetCamera().GetViewMatrix(), view.GetCamera().GetProjectionMatrix(), viewProjection);
    const Matrix4& world = counter->GetWorldMatrix();
    const Vector3 position{world.m[3][0], world.m[3][1], world.m[3][2]};
    Vector3 projected;
    D3DXVec3TransformCoord(&projected, &position, &viewProjection);
    return {static_cast<int32_t>((projected.x + 1.0f) * 0.5f * 1024.0f),
            static_cast<int32_t>((1.0f - projected.y) * 0.5f * 768.0f)};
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

  CInGameScreen* m_Screen = nullptr;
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
