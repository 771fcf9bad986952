// A canvas's polyline drawn on the OpenGL back end: three points, width 3, red over a dark background.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/color.h"
#include "gfx/graphicssettings.h"
#include "scene/canvas.h"
#include "scene/graphics.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr uint32_t WIDTH = 256;
constexpr uint32_t HEIGHT = 192;
constexpr uint32_t SCREEN = (768u << 16) | 1024u;

class GLCanvasTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(m_Platform));
    m_Settings.SetFullScreen(true);
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
  }
  void TearDown() override
  {
    m_Canvas.reset();
    m_Graphics.reset();
    SetDirect3DFactory({});
    VirtualFileSystem::Shutdown();
  }

  // The top-left corner of the frame the 2D layer draws.
  SImage DrawFrame() { return Draw2dLayerCorner(*m_Graphics, WIDTH, HEIGHT); }

  std::shared_ptr<CEGLPlatform> m_Platform;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CGraphics> m_Graphics;
  std::unique_ptr<CCanvas> m_Canvas;
};
} // namespace

TEST_F(GLCanvasTest, APolylineOfThreePoints)
{
  m_Canvas = std::make_unique<CCanvas>(m_Graphics.get(), SCREEN);
  m_Canvas->Show();
  m_Canvas->AttachTo(m_Graphics->GetRoot2d());
  m_Canvas->SetColor(CColor(1.0f, 0.0f, 0.0f, 1.0f));
  m_Canvas->AddPoint(20.0f, 20.0f);
  m_Canvas->AddPoint(200.0f, 60.0f);
  m_Canvas->AddPoint(60.0f, 170.0f);

  const SImage image = DrawFrame();
  // On the first segment, beside it, and the background far from both.
  EXPECT_EQ(image.At(110, 40) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(image.At(110, 45) & 0xFFFFFF, 0x203040u);
  EXPECT_EQ(image.At(250, 5) & 0xFFFFFF, 0x203040u);
  ExpectGoldenImage("gfx/canvas/polyline.png", image);

  // Through a lost device and its reset the canvas draws the same.
  m_Canvas->OnLostDevice();
  m_Canvas->OnLostDevice();
  m_Canvas->OnResetDevice();
  ExpectGoldenImage("gfx/canvas/polyline.png", DrawFrame());
}
