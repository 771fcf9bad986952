// Windows drawn on the OpenGL back end at 1024 × 768: the sample window where its orientation puts it, two
// icons one over the other, a press bringing the lower of two windows to the front, a window dragged by its
// background, and a portrait picture in place of an icon's frame.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/packedposition.h"
#include "gui/picturesprite.h"
#include "scene/graphics.h"
#include "scene/spritetype.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/placedmouse.h"
#include "support/sampleinterface.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace
{
constexpr uint32_t WIDTH = 1024;
constexpr uint32_t HEIGHT = 768;
constexpr uint32_t CLEAR = 0x203040;

using Position = std::pair<int32_t, int32_t>;

class GLWindowTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(m_Platform));
    m_Settings.SetFullScreen(true);
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
    LoadSampleInterface(*m_Graphics);
    // Picks need a view over the screen.
    m_Graphics->CreateRenderView({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.8f, 1.0f, 0.1f,
                                 100.0f, true, 0, (HEIGHT << 16) | WIDTH);
    m_Gui = std::make_unique<CGui>(m_Graphics.get());
    ASSERT_TRUE(m_Gui->ReadLayoutFile("interface/sample.gui"));
    m_Gui->ResolveAllTypes();
    Frame();
  }
  void TearDown() override
  {
    m_Gui.reset();
    m_Graphics.reset();
    SetDirect3DFactory({});
    VirtualFileSystem::Shutdown();
  }

  // One frame of the manager with the mouse where it stands and the event when one is given, then the drawing,
  // which also picks for the next frame.
  SImage Frame(const CInputEvent* event = nullptr)
  {
    CList<CInputEvent> events;
    if (event != nullptr)
      events.Append(*event);
    m_Gui->Update(&m_Mouse, nullptr, events);
    return Draw2dLayerCorner(*m_Graphics, WIDTH, HEIGHT);
  }
  void Button(bool down)
  {
    m_Mouse.left = down;
    CInputEvent event;
    event.InitMouseButton(&m_Mouse,
                          down ? CInputEvent::ACTION_BUTTON_DOWN : CInputEvent::ACTION_BUTTON_UP,
                          CInputEvent::BUTTON_LEFT);
    Frame(&event);
  }
  void MoveTo(int32_t x, int32_t y)
  {
    m_Mouse.position = {x, y};
    Frame();
  }
  static Position At(const CFixedWindow& window)
  {
    return {PackedX(window.GetPosition()), PackedY(window.GetPosition())};
  }
  CSpriteType* SpriteType(const char* name) const
  {
    return static_cast<CSpriteType*>(m_Graphics->FindSpriteType(name));
  }

  std::shared_ptr<CEGLPlatform> m_Platform;
  CGraphicsSettings m_Settings{WIDTH, HEIGHT};
  std::unique_ptr<CGraphics> m_Graphics;
  std::unique_ptr<CGui> m_Gui;
  CPlacedMouse m_Mouse;
};
} // namespace

TEST_F(GLWindowTest, TheSampleWindowIsDrawnCentredWithItsChildren)
{
  CFixedWindow* window = m_Gui->CreateWindow("sample_window");
  ASSERT_NE(window, nullptr);
  window->Show();
  const SImage image = Frame();
  int32_t x = 0;
  int32_t y = 0;
  window->GetScreenPosition(x, y);
  EXPECT_EQ(Position(x, y), Position(412, 334));
  // The background's top-left pixel, and nothing just outside it. A sprite's quad stands half a pixel left of
  // and below its place, y counted upwards: its top row lands one row below the window's position.
  EXPECT_NE(image.At(412, 335) & 0xFFFFFF, CLEAR);
  EXPECT_EQ(image.At(411, 335) & 0xFFFFFF, CLEAR);
  EXPECT_EQ(image.At(412, 334) & 0xFFFFFF, CLEAR);
  ExpectGoldenImage("gfx/windows/sample_window.png", image);
}

TEST_F(GLWindowTest, TheLaterIconIsDrawnOverTheEarlier)
{
  CFixedWindow* window = m_Gui->CreateWindow("sample_overlap");
  ASSERT_NE(window, nullptr);
  window->Show();
  ExpectGoldenImage("gfx/windows/overlap.png", Frame());
}

TEST_F(GLWindowTest, APressOnTheLowerWindowsUncoveredPartBringsItOnTop)
{
  m_Gui->ReadFile(*MakeReader("guitypes = { windowType = { name = \"front\" background = \"front_bg\" "
                              "position = { x = 100 y = 100 } size = { x = 200 y = 100 } click_to_front = yes "
                              "guiButtonType = { name = \"front_bg\" quadTextureSprite = \"GFX_sample_window_bg\" } "
                              "iconType = { name = \"mark\" spriteType = \"GFX_sample_icon\" "
                              "position = { x = 60 y = 60 } } } }"));
  m_Gui->ResolveAllTypes();
  CFixedWindow* lower = m_Gui->CreateWindow("front");
  CFixedWindow* upper = m_Gui->CreateWindow("front");
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(upper, nullptr);
  upper->SetPositionXY(150, 150);
  lower->Show();
  upper->Show();
  const SImage before = Frame();
  MoveTo(110, 110);
  Button(true);
  Button(false);
  const SImage after = Frame();
  // The lower window's icon, under the upper window before the press, shows after it.
  EXPECT_NE(before.At(165, 165), after.At(165, 165));
  ExpectGoldenImage("gfx/windows/click_to_front.png", after);
}

TEST_F(GLWindowTest, AWindowDraggedByItsBackgroundIsDrawnWhereItWasLeft)
{
  CFixedWindow* window = m_Gui->CreateWindow("sample_window");
  ASSERT_NE(window, nullptr);
  window->Show();
  MoveTo(450, 350);
  Button(true);
  for (int32_t i = 0; i < 3; ++i)
    MoveTo(m_Mouse.position.x + 10, m_Mouse.position.y + 5);
  Button(false);
  EXPECT_EQ(At(*window), Position(442, 349));
  const SImage image = Frame();
  EXPECT_NE(image.At(442, 350) & 0xFFFFFF, CLEAR);
  EXPECT_EQ(image.At(441, 350) & 0xFFFFFF, CLEAR);
  ExpectGoldenImage("gfx/windows/moved.png", image);
}

TEST_F(GLWindowTest, APortraitIsDrawnWithItsOwnPictureInTheFramesPlace)
{
  CFixedWindow* window = m_Gui->CreateWindow("sample_window");
  ASSERT_NE(window, nullptr);
  CIcon* icon = window->GetIcon("portrait");
  ASSERT_NE(icon, nullptr);
  window->Show();
  const SImage frame = Frame();
  icon->ReplaceSprite(new CPictureSprite((HEIGHT << 16) | WIDTH, "gfx/interface/sample_portrait.tga",
                                         SpriteType("GFX_sample_portrait_frame"), m_Graphics.get()));
  icon->Show();
  const SImage portrait = Frame();
  // The portrait's middle, at (10, 40) in the window.
  EXPECT_NE(frame.At(412 + 26, 334 + 56), portrait.At(412 + 26, 334 + 56));
  ExpectGoldenImage("gfx/windows/portrait.png", portrait);
}
