// The map camera: zoom buttons and their limits, the frame's scroll step and its cap, the bounds and the
// horizontal wrap, the tilt below the counter distance, the always-counters switch keeping the looked-at point,
// the armed wheel and the locks; on a 1024 × 768 screen of the recording back end. Then driven through SDL's
// key and mouse events, the window procedure and the devices of an application.
#include "ingame/mapcamera.h"

#include "config/settings.h"
#include "gfx/graphicssettings.h"
#include "gui/inputevent.h"
#include "scene/graphics.h"
#include "support/bareidler.h"
#include "support/placedmouse.h"
#include "support/recordingbackend.h"
#include "support/sdlapplication.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/windowmessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace
{
// The map's size in pixels.
constexpr int32_t WIDTH = 5616;
constexpr int32_t HEIGHT = 2160;

class HeldKeys : public CNullKeyboard
{
public:
  bool IsKeyDown(int32_t key) override { return held.count(key) != 0; }
  std::set<int32_t> held;
};

// The settings the camera reads, put back after each test.
class MapCameraTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Screen);
    mouse.position = {512, 384};
    CSettings& settings = *GetSettings();
    m_ScrollSpeed = settings.GetScrollSpeed();
    m_ZoomSpeed = settings.GetZoomSpeed();
    m_Options = settings.GetMapRenderingOptions();
    settings.SetScrollSpeed(100.0f);
    settings.SetZoomSpeed(100.0f);
  }
  void TearDown() override
  {
    CSettings& settings = *GetSettings();
    settings.SetScrollSpeed(m_ScrollSpeed);
    settings.SetZoomSpeed(m_ZoomSpeed);
    settings.GetMapRenderingOptions() = m_Options;
    m_Graphics.reset();
  }
  static CMapRenderingOptions& Options() { return GetSettings()->GetMapRenderingOptions(); }
  std::unique_ptr<CMapCamera> Make() { return std::make_unique<CMapCamera>(m_Graphics.get(), WIDTH, HEIGHT); }
  // One frame with the keyboard event the controller posts when the keyboard had input, or none.
  void Frame(CMapCamera& camera, float seconds, bool keyEvent)
  {
    CList<CInputEvent> events;
    if (keyEvent)
    {
      CInputEvent event;
      event.InitKey(0, 0);
      events.Append(event);
    }
    camera.Update(&keys, &mouse, WIDTH, events, seconds);
    lastHandled = keyEvent && events.GetHeadData().handled;
  }

  HeldKeys keys;
  CPlacedMouse mouse;
  bool lastHandled = false;

  RecordingBackEnd m_BackEnd;
  CGraphicsSettings m_Screen{1024, 768};
  std::unique_ptr<CGraphics> m_Graphics;

private:
  float m_ScrollSpeed = 0.0f;
  float m_ZoomSpeed = 0.0f;
  CMapRenderingOptions m_Options;
};
} // namespace

TEST_F(MapCameraTest, StartsOverItsPointAndZoomsByHalfTheHeightInsideTheLimits)
{
  std::unique_ptr<CMapCamera> camera = Make();
  EXPECT_EQ(camera->GetPosition(), CPoint<float>(400.0f, 200.0f));
  EXPECT_FLOAT_EQ(camera->GetHeight(), 330.0f);
  EXPECT_EQ(camera->GetMinHeight(), 40) << "the minimum zoom from the first tilt on";
  EXPECT_EQ(camera->GetMaxHeight(), 1000);
  EXPECT_FLOAT_EQ(camera->GetMaxY(), static_cast<float>(HEIGHT - 80));
  EXPECT_FLOAT_EQ(camera->GetAspectRatio(), 1024.0f / 768.0f);
  EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 0.785f);
  EXPECT_EQ(camera->GetEyePosition(), Vector3(0.0f, 330.0f, 0.0f));

  const struct
  {
    float from;
    bool in;
    float to;
  } zooms[] = {{330.0f, true, 165.0f}, {60.0f, true, 40.0f}, {800.0f, false, 1000.0f}, {300.0f, false, 450.0f},
               {20.0f, true, 40.0f}, {1500.0f, false, 1000.0f}};
  for (const auto& z : zooms)
  {
    camera->SetHeight(z.from);
    EXPECT_FLOAT_EQ(camera->GetHeight(), z.from) << "no limits on a height set";
    z.in ? camera->ZoomIn() : camera->ZoomOut();
    EXPECT_FLOAT_EQ(camera->GetHeight(), z.to) << z.from << (z.in ? " in" : " out");
    EXPECT_FLOAT_EQ(camera->GetEyePosition().y, z.to);
  }
  camera->SetHeight(330.0f);
  EXPECT_EQ(camera->GetViewWidth(), static_cast<int32_t>(330.0f / 960.0f * 1230.0f + 70.0f));
  EXPECT_EQ(camera->GetViewHeight(), static_cast<int32_t>(330.0f / 960.0f * 820.0f + 80.0f));
  camera->SetMinimumZoom(0.0f);
  EXPECT_FLOAT_EQ(camera->GetMinimumZoom(), 40.0f) << "ignored unless above 0";
  camera->SetMinimumZoom(60.0f);
  camera->SetHeight(70.0f);
  camera->ZoomIn();
  EXPECT_FLOAT_EQ(camera->GetHeight(), 60.0f);
}

TEST_F(MapCameraTest, AFrameScrollsAtMostHalfASecondsWorthAndStaysInsideTheBounds)
{
  std::unique_ptr<CMapCamera> camera = Make();
  keys.held = {VK_RIGHT};
  // 2.5 heights at 0.5 s and speed 100; a longer frame goes no further.
  for (const float seconds : {0.5f, 2.0f})
  {
    camera->SetPosition(400.0f, 200.0f);
    Frame(*camera, seconds, true);
    EXPECT_FLOAT_EQ(camera->GetPosition().x, 400.0f + 2.5f * 330.0f) << seconds;
    EXPECT_TRUE(lastHandled);
  }
  // Without the controller's key event the keys do nothing; neither does a locked scroll.
  camera->SetPosition(400.0f, 200.0f);
  Frame(*camera, 0.016f, false);
  EXPECT_FLOAT_EQ(camera->GetPosition().x, 400.0f);
  camera->SetScrollLocked(true);
  Frame(*camera, 0.016f, true);
  EXPECT_FLOAT_EQ(camera->GetPosition().x, 400.0f);
  EXPECT_FALSE(lastHandled);
  camera->SetScrollLocked(false);

  // Up only while y + step stays below the map height less 80, down only while y − step stays above 0.
  keys.held = {VK_UP};
  camera->SetHeight(100.0f);
  const float step = 0.016f * 10.0f * 100.0f / 40.0f * 20.0f;
  camera->SetPosition(400.0f, camera->GetMaxY() - step - 1.0f);
  Frame(*camera, 0.016f, true);
  EXPECT_FLOAT_EQ(camera->GetPosition().y, camera->GetMaxY() - 1.0f);
  Frame(*camera, 0.016f, true);
  EXPECT_FLOAT_EQ(camera->GetPosition().y, camera->GetMaxY() - 1.0f) << "one more step would cross the bound";
  EXPECT_TRUE(lastHandled) << "handled, moved or not";
  keys.held = {VK_DOWN};
  camera->SetPosition(400.0f, step + 1.0f);
  Frame(*camera, 0.016f, true);
  Frame(*camera, 0.016f, true);
  EXPECT_FLOAT_EQ(camera->GetPosition().y, 1.0f);
}

// The in-game screen holds the camera while a country screen covers the map, and suspends it while the device is
// lost: neither a held arrow key nor the pointer at an edge moves it then.
TEST_F(MapCameraTest, AHeldOrSuspendedCameraMovesNeitherByKeysNorByTheEdges)
{
  const struct
  {
    bool hold;
    bool suspended;
    bool moves;
  } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
  for (const auto& c : cases)
    for (const bool byKey : {true, false})
    {
      std::unique_ptr<CMapCamera> camera = Make();
      camera->SetHold(c.hold);
      camera->SetSuspended(c.suspended);
      keys.held.clear();
      mouse.position = {512, 384};
      if (byKey)
        keys.held = {VK_RIGHT};
      else
        mouse.position = {1023, 384};
      Frame(*camera, 0.1f, byKey);
      EXPECT_EQ(camera->GetPosition().x > 400.0f, c.moves) << c.hold << c.suspended << byKey;
      EXPECT_FLOAT_EQ(camera->GetPosition().y, 200.0f);
    }
}

TEST_F(MapCameraTest, ScrollingPastEitherSideOfTheMapComesBackOnTheOther)
{
  std::unique_ptr<CMapCamera> camera = Make();
  camera->SetHeight(40.0f);
  const float step = 0.016f * 10.0f * 40.0f / 40.0f * 20.0f;
  keys.held = {VK_RIGHT};
  camera->SetPosition(static_cast<float>(WIDTH) + 4.25f - step, 300.0f);
  Frame(*camera, 0.016f, true);
  EXPECT_FLOAT_EQ(camera->GetPosition().x, 4.25f);
  keys.held = {VK_LEFT};
  camera->SetPosition(1.5f, 300.0f);
  Frame(*camera, 0.016f, true);
  EXPECT_NEAR(camera->GetPosition().x, static_cast<float>(WIDTH) + 1.5f - step, 0.01f);
  // The edges scroll without a key; with the key event pending they scroll twice in the frame.
  keys.held.clear();
  mouse.position = {2, 384};
  camera->SetPosition(1000.0f, 300.0f);
  Frame(*camera, 0.016f, false);
  EXPECT_FLOAT_EQ(camera->GetPosition().x, 1000.0f - step);
  camera->SetPosition(1000.0f, 300.0f);
  Frame(*camera, 0.016f, true);
  EXPECT_FLOAT_EQ(camera->GetPosition().x, 1000.0f - 2.0f * step);
  EXPECT_TRUE(lastHandled);
}

TEST_F(MapCameraTest, TheViewTiltsBelowTheCounterDistanceAndTheCountersSwitchKeepsTheLookedAtPoint)
{
  Options().SetCounterDistance(300.0f);
  std::unique_ptr<CMapCamera> camera = Make();
  const struct
  {
    float height;
    Vector3 look;
  } tilts[] = {{40.0f, {0.0f, 8.0f, 65.0f}},
               {170.0f, {0.0f, 0.0f, 57.5f}},
               {300.0f, {0.0f, -8.0f, 50.0f}},
               {500.0f, {0.0f, -8.0f, 50.0f}}};
  for (const auto& t : tilts)
  {
    camera->SetHeight(t.height);
    EXPECT_FLOAT_EQ(camera->GetLookOffset().y, t.look.y) << t.height;
    EXPECT_FLOAT_EQ(camera->GetLookOffset().z, t.look.z) << t.height;
    EXPECT_EQ(camera->GetLookAtPoint(), camera->GetLookOffset()) << "handed to the engine camera";
  }
  // At or below the minimum zoom the counter distance tilts nothing.
  Options().SetCounterDistance(40.0f);
  camera->SetHeight(40.0f);
  EXPECT_FLOAT_EQ(camera->GetLookOffset().z, 50.0f);

  Options().SetCounterDistance(300.0f);
  camera->SetHeight(170.0f);
  camera->CenterOn({1000.0f, 500.0f});
  EXPECT_FLOAT_EQ(camera->GetPosition().y, 500.0f - 57.5f + 10.0f);
  Options().SetAlwaysCounters(true);
  Frame(*camera, 0.016f, false);
  EXPECT_EQ(camera->GetLookOffset(), Vector3(0.0f, -8.0f, 0.0f)) << "straight down";
  EXPECT_FLOAT_EQ(camera->GetPosition().y, 500.0f + 10.0f) << "y grows by the old look distance";
}

TEST_F(MapCameraTest, TheWheelZoomsOnlyWhenArmedAndALockedZoomEatsTheArming)
{
  std::unique_ptr<CMapCamera> camera = Make();
  mouse.wheel = 1;
  Frame(*camera, 0.016f, false);
  EXPECT_FLOAT_EQ(camera->GetHeight(), 330.0f) << "not armed";
  camera->ArmWheelZoom();
  Frame(*camera, 0.016f, false);
  const float wheelStep = 330.0f / 60.0f * 0.8f;
  EXPECT_FLOAT_EQ(camera->GetHeight(), 330.0f - 20.0f * wheelStep);
  EXPECT_FALSE(camera->IsWheelArmed()) << "one frame at most";
  mouse.wheel = -1;
  camera->SetHeight(990.0f);
  camera->ArmWheelZoom();
  Frame(*camera, 0.016f, false);
  EXPECT_FLOAT_EQ(camera->GetHeight(), 1000.0f) << "not above the maximum";

  camera->ArmWheelZoom();
  camera->SetZoomLocked(true);
  Frame(*camera, 0.016f, false);
  EXPECT_FLOAT_EQ(camera->GetHeight(), 1000.0f);
  EXPECT_FALSE(camera->IsWheelArmed()) << "the locked zoom used the arming up";
  camera->ArmWheelZoom();
  EXPECT_FALSE(camera->IsWheelArmed()) << "no arming while locked";
  camera->SetZoomLocked(false);
  EXPECT_TRUE(camera->IsWheelArmed()) << "unlocking arms it";
}

// A slow frame may take in several wheel events: each one that reached the map is a step, taken once; a held map's
// notches are dropped rather than kept for the frame after the hold.
TEST_F(MapCameraTest, EachWheelEventZoomsOneStepWhateverTheFrameRate)
{
  const float down = 1.0f - 20.0f / 60.0f * 0.8f;
  const struct
  {
    const char* name;
    int arms;
    bool held;
    int frames;
    float height;
  } cases[] = {
      {"one event over three frames", 1, false, 3, 330.0f * down},
      {"two events in one frame", 2, false, 1, 330.0f * down * down},
      {"three events then idle frames", 3, false, 4, 330.0f * down * down * down},
      {"two events while held", 2, true, 2, 330.0f},
  };
  for (const auto& c : cases)
  {
    std::unique_ptr<CMapCamera> camera = Make();
    mouse.wheel = 1;
    for (int arm = 0; arm < c.arms; ++arm)
      camera->ArmWheelZoom();
    camera->SetHold(c.held);
    Frame(*camera, 0.016f, false);
    camera->SetHold(false);
    for (int frame = 1; frame < c.frames; ++frame)
      Frame(*camera, 0.016f, false);
    EXPECT_FLOAT_EQ(camera->GetHeight(), c.height) << c.name;
    EXPECT_FALSE(camera->IsWheelArmed()) << c.name;
  }
}

namespace
{
// A screen controller that moves its camera as the game's does: the window procedure's events kept, the
// controller's key event added in a frame in which the keyboard had input, the camera updated on the real
// seconds of the frame, then the events dropped and the keyboard polled. Notes whether each such key event
// came back handled.
class CCameraIdler : public CBareIdler
{
public:
  CCameraIdler(CGraphics* graphics, const double* now)
      : m_Camera(graphics, WIDTH, HEIGHT), m_Clock(now)
  {
    m_Clock.Start();
  }
  void HandleInput(CInputEvent& event) override { m_Events.Append(event); }
  void Update(bool) override
  {
    if (m_Keyboard->AnyKeyPressed())
    {
      CInputEvent event;
      event.InitKey(0, 0);
      m_Events.Append(event);
    }
    const double now = m_Clock.GetTime();
    m_Camera.Update(m_Keyboard, m_Mouse, WIDTH, m_Events, static_cast<float>(now - m_Last));
    m_Last = now;
    for (const CInputEvent& event : m_Events)
      if (event.isKey == 1 && event.key == 0 && event.message == 0)
        handled.push_back(event.handled);
    m_Events.RemoveAll();
    m_Keyboard->Update();
  }
  CMapCamera* GetCamera() override { return &m_Camera; }
  CMapCamera* GetMapCamera() override { return &m_Camera; }

  std::vector<bool> handled;

private:
  CMapCamera m_Camera;
  ScriptedClock m_Clock;
  double m_Last = 0.0;
  CList<CInputEvent> m_Events;
};

class MapCameraInputTest : public MapCameraTest, protected SdlApplicationHarness
{
protected:
  void SetUp() override
  {
    MapCameraTest::SetUp();
    m_Cursors.cursor = {512, 384};
    m_Idler = new CCameraIdler(m_Graphics.get(), &now);
    StartApplicationWith(m_Idler);
  }
  void TearDown() override
  {
    StopApplication();
    MapCameraTest::TearDown();
  }
  // One 16 ms frame with the events.
  void Pass16(const std::vector<SDL_Event>& events)
  {
    now += 0.016;
    Pass(events);
  }

  double now = 0.0;
  CCameraIdler* m_Idler = nullptr;
};
} // namespace

TEST_F(MapCameraInputTest, AHeldArrowScrollsEveryFrameItRepeatsAndTheMouseAtAnEdgeScrollsOnItsOwn)
{
  CMapCamera& camera = *m_Idler->GetCamera();
  // Right held for ten frames, the key repeating every frame: each frame's key event moves x by the frame's
  // step (a sixtieth of a second's worth of 5 heights a second) and is handled.
  m_Keys.held = {VK_RIGHT};
  for (int frame = 0; frame < 10; ++frame)
    Pass16({SdlKey(SDL_SCANCODE_RIGHT, frame > 0)});
  EXPECT_NEAR(camera.GetPosition().x, 400.0f + 10.0f * 0.016f * 5.0f * 330.0f, 0.01f);
  EXPECT_FLOAT_EQ(camera.GetPosition().y, 200.0f);
  EXPECT_EQ(m_Idler->handled, std::vector<bool>(10, true));

  // Released: no key event, no move.
  m_Keys.held.clear();
  m_Idler->handled.clear();
  const float x = camera.GetPosition().x;
  Pass16({});
  EXPECT_FLOAT_EQ(camera.GetPosition().x, x);
  EXPECT_TRUE(m_Idler->handled.empty());

  // The mouse within 6 pixels of the left edge scrolls left without a key, once a frame.
  m_Cursors.cursor = {5, 384};
  Pass16({});
  Pass16({});
  EXPECT_NEAR(camera.GetPosition().x, x - 2.0f * 0.016f * 5.0f * 330.0f, 0.01f);
  EXPECT_FLOAT_EQ(camera.GetPosition().y, 200.0f);
  // At 6 pixels it stays.
  m_Cursors.cursor = {6, 384};
  const float edge = camera.GetPosition().x;
  Pass16({});
  EXPECT_FLOAT_EQ(camera.GetPosition().x, edge);
}
