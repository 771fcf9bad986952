// One whole frame of the graphics object drawn on the OpenGL back end: the lit sample cube and a simple
// triangle in a render view, a see-through cube after them, a draw-last cube over everything without the
// depth test, two rectangles of the main 2D layer and one of the overlay above them all.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/color.h"
#include "gfx/graphicssettings.h"
#include "scene/graphics.h"
#include "scene/light.h"
#include "scene/objecttype.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "script/keywords.h"
#include "support/eglplatform.h"
#include "support/frameobjects.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{
constexpr uint32_t WIDTH = 256;
constexpr uint32_t HEIGHT = 192;
constexpr uint32_t SCREEN = (768u << 16) | 1024u;

std::string ReadData(const char* name)
{
  std::ifstream file(std::string(KESTREL_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class GLFrameTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(m_Platform));
    m_Settings.SetFullScreen(true);
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
    auto reader = MakeReader(ReadData("interface/core.gfx"), false, "interface/core.gfx");
    m_Graphics->ReadFile(*reader);
    m_Graphics->LoadAllObjectTypes();
  }
  void TearDown() override
  {
    m_Scene.reset();
    for (C2dObject* object : m_Objects2d)
      delete object;
    m_Graphics.reset();
    SetDirect3DFactory({});
    VirtualFileSystem::Shutdown();
  }

  C3dObject* AddCube(const char* type, const Vector3& position)
  {
    auto* objectType = dynamic_cast<C3dObjectType*>(m_Graphics->FindObjectType(type));
    EXPECT_NE(objectType, nullptr) << type;
    if (objectType == nullptr)
      return nullptr;
    C3dObject* cube = objectType->CreateInstance();
    cube->SetTransform(0.0f, 0.6f, 0.0f, position);
    cube->Show();
    Add3d(cube);
    return cube;
  }
  void Add3d(C3dObject* object)
  {
    m_Scene->AddObject(object);
    m_Scene->QueueForDrawing(object);
  }
  void Add2d(C2dObject* parent, C2dObject* object)
  {
    object->AttachTo(parent);
    m_Objects2d.push_back(object);
  }

  // The lit sample cube, a simple triangle, a see-through cube and a draw-last one, seen by a view; two
  // rectangles on the main 2D layer and one on the overlay.
  void BuildFrame()
  {
    m_Light.SetLightType(3);
    m_Light.SetDirection(0.4f, -0.8f, 0.45f);
    m_Light.SetDiffuse(1.0f, 0.95f, 0.9f, 1.0f);
    m_Light.SetAmbient(0.25f, 0.25f, 0.3f, 1.0f);
    m_Light.Show();
    m_Scene->AddLight(&m_Light);

    AddCube("cube", {-0.8f, 0.0f, 0.0f});
    auto* triangle = new CTestTriangle(0xFF20C040);
    triangle->SetTranslation({0.9f, 0.0f, 0.0f});
    Add3d(triangle);
    // See-through, in front of the lit cube's right half.
    C3dObject* glass = AddCube("cube_plain", {-0.2f, 0.0f, -1.5f});
    if (glass != nullptr)
    {
      glass->SetScale(0.25f);
      glass->SetColor(CColor(0.3f, 0.4f, 1.0f, 0.5f), true);
    }
    // Far behind the others, yet drawn over them.
    C3dObject* last = AddCube("cube", {0.2f, -0.6f, 6.0f});
    if (last != nullptr)
      last->SetDrawLast(true);
    m_Scene->Update();

    m_View = std::make_unique<CRenderView>(Vector3{0.0f, 1.5f, -4.0f}, Vector3{0.0f, 0.0f, 0.0f},
                                           Vector3{0.0f, 1.0f, 0.0f}, false, 3.14159265f / 4.0f,
                                           static_cast<float>(WIDTH) / static_cast<float>(HEIGHT), 0.1f, 100.0f, true,
                                           0, HEIGHT << 16 | WIDTH);

    Add2d(m_Graphics->GetRoot2d(), new CTestRectangle(SCREEN, 8, 8, 64, 24, 0xFFE0C020));
    Add2d(m_Graphics->GetRoot2d(), new CTestRectangle(SCREEN, 40, 20, 64, 24, 0xFFC03030));
    Add2d(m_Graphics->GetOverlayRoot2d(), new CTestRectangle(SCREEN, 90, 12, 40, 40, 0xFFF0F0F0));
  }

  // The frame drawn as the screen controllers draw it; the view's corner of the back buffer.
  SImage DrawFrame()
  {
    m_Graphics->BeginScene(false);
    m_Graphics->ClearToColor(0x20, 0x30, 0x40);
    m_Graphics->RenderView(m_View.get(), m_Scene.get(), false);
    m_Graphics->RenderScene(false);
    m_Graphics->Render2d(false);
    m_Graphics->EndScene();

    return ReadBackBufferCorner(m_Graphics->GetDevice(), WIDTH, HEIGHT);
  }

  std::shared_ptr<CEGLPlatform> m_Platform;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CGraphics> m_Graphics;
  CLight m_Light;
  std::unique_ptr<CScene> m_Scene = std::make_unique<CScene>();
  std::unique_ptr<CRenderView> m_View;
  std::vector<C2dObject*> m_Objects2d;
};
} // namespace

TEST_F(GLFrameTest, AFrameOfViewAndBothLayers)
{
  BuildFrame();
  const SImage image = DrawFrame();
  // The overlay covers both rectangles of the main layer where they meet it.
  EXPECT_EQ(image.At(100, 20) & 0xFFFFFF, 0xF0F0F0u);
  EXPECT_EQ(image.At(50, 25) & 0xFFFFFF, 0xC03030u);
  EXPECT_EQ(image.At(255, 191) & 0xFFFFFF, 0x203040u);
  ExpectGoldenImage("gfx/frame/frame.png", image);
  EXPECT_EQ(CGraphics::GetRenderedObjects(), 4 * 1000 + 4);
}

TEST_F(GLFrameTest, TheFrameIsTheSameAfterEachReset)
{
  BuildFrame();
  ExpectGoldenImage("gfx/frame/frame.png", DrawFrame());
  CPoint<int32_t> size;
  m_Graphics->GetScreenSize(size);
  for (bool fullscreen : {false, true})
  {
    m_Graphics->SetDeviceReset(false);
    m_Graphics->ResetDevice(size, 60, fullscreen);
    ASSERT_TRUE(m_Graphics->WasDeviceReset()) << fullscreen;
    ASSERT_TRUE(m_Graphics->CheckDevice()) << fullscreen;
    EXPECT_EQ(m_Graphics->GetPresentParameters().BackBufferWidth, 1024u) << fullscreen;
    ExpectGoldenImage("gfx/frame/frame.png", DrawFrame());
  }
}
