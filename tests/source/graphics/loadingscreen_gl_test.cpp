// The loading screen drawn on the OpenGL back end with the sample world's pictures, fonts and quotes.
#include "graphics/torgraphics.h"

#include "core/byteblob.h"
#include "gfx/graphicssettings.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{
// Each test starts with the GL back end on the sample data, the loading texts, full-screen
// settings and the fonts in place. It then draws through m_Graphics and compares the back buffer's
// 1024 by 768 corner with a golden image.
class LoadingScreenGLTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(m_Platform));
    // Binary mode keeps the table's bytes as they are on disk, with no line-end translation.
    std::ifstream file(std::filesystem::path(KESTREL_DATA_DIR) / "localisation" / "loading.csv", std::ios::binary);
    const std::string table((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    CreateTextDatabase(CByteBlob(table.data(), static_cast<uint32_t>(table.size())), 1);
    m_Settings.SetFullScreen(true);
    m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
    ScriptReader reader(new TextLexer("interface/fonts.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
    // A constant seed keeps the choice of quote the same from run to run, which the golden image
    // depends on.
    m_Graphics->SetQuoteSeed([] { return 3; });
  }
  void TearDown() override
  {
    // Left to the fixture's destructor, the graphics would go only after the factory and the file
    // system had been taken down.
    m_Graphics.reset();
    CreateTextDatabase(CByteBlob(), 1);
    SetDirect3DFactory({});
    VirtualFileSystem::Shutdown();
  }

  std::shared_ptr<CEGLPlatform> m_Platform;
  // Declared before m_Graphics, which is given its address, so it is destroyed after it.
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CTorGraphics> m_Graphics;
};
} // namespace

TEST_F(LoadingScreenGLTest, AFullScreenCallShowsThePictureTheTextAndTheQuote)
{
  ASSERT_EQ(m_Graphics->GetLoadingScreenCount(), 3);
  m_Graphics->ShowLoadingScreen("Creating the world...", true, false);
  EXPECT_EQ(m_Graphics->GetCurrentPicture(), 0);
  EXPECT_GE(m_Graphics->GetCurrentQuote(), 0);
  ExpectGoldenImage("graphics/loadingscreen_full.png", ReadBackBufferCorner(m_Graphics->GetDevice(), 1024, 768));
}

TEST_F(LoadingScreenGLTest, ATextOnlyCallDrawsOnWhatTheFrameHolds)
{
  m_Graphics->ShowLoadingScreen("Creating the world...", true, false);
  m_Graphics->BeginScene(false);
  // Wiping the first call's picture gives the text-only call a known plain background.
  m_Graphics->ClearToColor(0x20, 0x30, 0x40);
  m_Graphics->ShowLoadingScreen("Loading sounds", false, false);
  m_Graphics->EndScene();
  ExpectGoldenImage("graphics/loadingscreen_text.png", ReadBackBufferCorner(m_Graphics->GetDevice(), 1024, 768));
}
