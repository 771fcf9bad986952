// The main menu drawn by the front end on the OpenGL back end with the sample world's interface and texts.
#include "frontend/frontend.h"

#include "application/localisation.h"
#include "core/byteblob.h"
#include "gui/inputevent.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "config/directorysettings.h"
#include "gfx/graphicssettings.h"
#include "graphics/torgraphics.h"
#include "gui/torgui.h"
#include "state/currentgamestate.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/gameinterface.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace
{
class FrontEndGLTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // A fatal assertion inside a helper leaves just that helper; the macro around the call stops
    // the set-up as well.
    ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(m_Platform));
    ASSERT_TRUE(LoadLocalisation(*CreateDirectorySettings(), 1));
    m_Settings.SetFullScreen(true);
    // The graphics are given the address of the fixture's settings, so the settings are a member
    // and must outlive them.
    m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
    m_Gui = std::make_unique<CTorGui>(m_Graphics.get());
    LoadGameInterface(*m_Graphics, *m_Gui);
  }
  // The GUI was built on the graphics and goes before them. The rest empties what is shared by the
  // whole process: game state, texts, directory settings, device factory and file system.
  void TearDown() override
  {
    m_Gui.reset();
    m_Graphics.reset();
    CCurrentGameState::DestroyInstance();
    CreateTextDatabase(CByteBlob(), 1);
    DestroyDirectorySettings();
    SetDirect3DFactory({});
    VirtualFileSystem::Shutdown();
  }

  std::shared_ptr<CEGLPlatform> m_Platform;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CTorGraphics> m_Graphics;
  std::unique_ptr<CTorGui> m_Gui;
};
} // namespace

TEST_F(FrontEndGLTest, TheMainMenuShowsItsButtonsOverTheMapArea)
{
  {
    CFrontEnd frontEnd(m_Graphics.get(), m_Gui.get(), nullptr, {});
    frontEnd.Init(nullptr, nullptr);
    frontEnd.Start();
    frontEnd.Update(true);
    ExpectGoldenImage("frontend/mainmenu.png", ReadBackBufferCorner(m_Graphics->GetDevice(), 1024, 768));
    frontEnd.Stop();
  }
}

namespace
{
class RightButtonMouse : public CNullMouse
{
public:
  // A fixed place, so that the menu comes up at the same spot in each run and can be compared with
  // a stored picture.
  CPoint<int32_t> GetPosition() override { return {600, 300}; }
  bool IsRightDown() override { return down; }
  bool down = false;
};

class ShiftKeyboard : public CNullKeyboard
{
public:
  bool IsShiftDown() override { return down; }
  bool down = false;
};
} // namespace

TEST_F(FrontEndGLTest, ShiftAndTheRightButtonOverAButtonOpenTheRightClickMenu)
{
  RightButtonMouse mouse;
  ShiftKeyboard keyboard;
  {
    CFrontEnd frontEnd(m_Graphics.get(), m_Gui.get(), nullptr, {});
    frontEnd.Init(&mouse, &keyboard);
    frontEnd.Start();
    // One frame with nothing held down comes first, so the menu that appears later is the doing of
    // the keys.
    frontEnd.Update(true);
    mouse.down = keyboard.down = true;
    // The hovered element is set by hand; the mouse position need not lie over the button.
    m_Gui->SetHoverObject(frontEnd.GetMainWindow()->GetWindow(CFrontEnd::MAIN_MENU)->GetButton("exit_button"));
    frontEnd.Update(true);
    // Let go before the frame that is compared, which then shows the open menu without a new
    // request.
    mouse.down = keyboard.down = false;
    ASSERT_TRUE(frontEnd.GetRightClickMenu()->IsVisible());
    frontEnd.Update(true);
    ExpectGoldenImage("frontend/rightclickmenu.png", ReadBackBufferCorner(m_Graphics->GetDevice(), 1024, 768));
    frontEnd.Stop();
  }
}

TEST_F(FrontEndGLTest, AScreenshotSavesTheShownFrameAndTheNextFramesShowTheNotice)
{
  const std::filesystem::path write =
      std::filesystem::path(testing::TempDir()) / ("frontend_gl_screenshot_" + std::to_string(getpid()));
  // An earlier run's pictures would push the number in the file name past 1.
  std::filesystem::remove_all(write);
  std::filesystem::create_directories(write);
  ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString(write.string()), false));
  {
    CFrontEnd frontEnd(m_Graphics.get(), m_Gui.get(), nullptr, {});
    frontEnd.Init(nullptr, nullptr);
    frontEnd.Start();
    CInputEvent f11;
    // 122 is the virtual key code of F11.
    f11.InitKey(122, 0);
    frontEnd.AddInputEvent(f11);
    frontEnd.Update(true);
    // Has to be read between the two frames: the second one saves this picture and then draws the
    // notice over the back buffer.
    const SImage shown = ReadBackBufferCorner(m_Graphics->GetDevice(), 1024, 768);
    frontEnd.Update(true);
    ExpectGoldenImage("frontend/screenshot_taken.png", ReadBackBufferCorner(m_Graphics->GetDevice(), 1024, 768));
    frontEnd.Stop();

    // The file holds the frame shown before the notice, without its alpha.
    SImage saved;
    ASSERT_TRUE(ReadPng(write / "Screenshots" / "Vak_1.png", saved));
    ASSERT_EQ(saved.width, shown.width);
    ASSERT_EQ(saved.height, shown.height);
    // Setting the top byte on both sides leaves the colours to compare: 0x00102030 and 0xFF102030
    // both become 0xFF102030. The sizes were asserted equal before, so one index fits both
    // pictures.
    size_t different = 0;
    for (size_t i = 0; i < saved.pixels.size(); ++i)
      different += (saved.pixels[i] | 0xFF000000u) != (shown.pixels[i] | 0xFF000000u) ? 1 : 0;
    EXPECT_EQ(different, 0u);
  }
  std::filesystem::remove_all(write);
}
