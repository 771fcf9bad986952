// The main menu drawn by the front end on the OpenGL back end with the sample world's interface and texts.
#include "frontend/frontend.h"

#include "application/localisation.h"
#include "core/byteblob.h"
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

#include <memory>

namespace
{
class FrontEndGLTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(m_Platform));
    ASSERT_TRUE(LoadLocalisation(*CreateDirectorySettings(), 1));
    m_Settings.SetFullScreen(true);
    m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
    m_Gui = std::make_unique<CTorGui>(m_Graphics.get());
    LoadGameInterface(*m_Graphics, *m_Gui);
  }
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
