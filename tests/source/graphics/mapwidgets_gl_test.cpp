// The 3D kinds of the sample interface drawn through a render view on the OpenGL back end: a billboard of the
// strip's third frame, a weather billboard's two layers, a masked flag's frame, a panel and a progress bar
// standing in the scene.
#include "gfx/graphicssettings.h"
#include "graphics/masked3dflag.h"
#include "graphics/torgraphics.h"
#include "graphics/weatherbillboard.h"
#include "scene/billboard.h"
#include "scene/panel.h"
#include "scene/progressbar3d.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr uint32_t WIDTH = 1024;
constexpr uint32_t HEIGHT = 768;

C3dObject* Place(CScene& scene, CObjectType* type, float x, float y)
{
  EXPECT_NE(type, nullptr);
  auto* objectType = dynamic_cast<C3dObjectType*>(type);
  if (objectType == nullptr)
    return nullptr;
  C3dObject* object = objectType->CreateInstance();
  Matrix4 world;
  D3DXMatrixTranslation(&world, x, y, 0.0f);
  object->SetWorldMatrix(world);
  object->Show();
  scene.AddObject(object);
  scene.QueueForDrawing(object);
  return object;
}
} // namespace

TEST(MapWidgetsGLTest, EachThreeDimensionalKindOfTheSampleInterfaceDraws)
{
  std::shared_ptr<CEGLPlatform> platform;
  ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(platform));
  CGraphicsSettings settings{WIDTH, HEIGHT};
  settings.SetFullScreen(true);
  {
    CTorGraphics graphics(nullptr, &settings);
    ScriptReader reader(new TextLexer("interface/widgets.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    graphics.ReadFile(reader);
    graphics.LoadAllObjectTypes();
    CScene scene;
    C3dObject* billboard = Place(scene, graphics.FindObjectType("sample_billboard"), -4.0f, 1.5f);
    ASSERT_NE(billboard, nullptr);
    billboard->SetState(2);
    Place(scene, graphics.FindObjectType("sample_weather"), -2.0f, -3.0f);
    auto* flag = dynamic_cast<CMasked3dFlag*>(Place(scene, graphics.FindObjectType("sample_flag"), 0.0f, 1.5f));
    ASSERT_NE(flag, nullptr);
    auto* panel = dynamic_cast<CPanelObject*>(Place(scene, graphics.FindObjectType("sample_panel"), 2.0f, 1.0f));
    ASSERT_NE(panel, nullptr);
    Matrix4 placement;
    D3DXMatrixTranslation(&placement, 2.0f, 1.0f, 0.0f);
    panel->SetPlacement(placement);
    auto* bar = dynamic_cast<CProgressBar3dObject*>(Place(scene, graphics.FindObjectType("sample_bar3d"), 3.5f, -2.0f));
    ASSERT_NE(bar, nullptr);
    bar->SetProgress(65);
    CRenderView view(Vector3{0.0f, 0.0f, -10.0f}, Vector3{}, Vector3{0.0f, 1.0f, 0.0f}, false, 0.785f,
                     static_cast<float>(WIDTH) / static_cast<float>(HEIGHT), 0.1f, 100.0f, true, 0,
                     HEIGHT << 16 | WIDTH);
    graphics.BeginScene(false);
    graphics.ClearToColor(0x20, 0x30, 0x40);
    graphics.RenderView(&view, &scene, false);
    graphics.EndScene();
    const SImage image = ReadBackBufferCorner(graphics.GetDevice(), WIDTH, HEIGHT);
    EXPECT_EQ(image.At(WIDTH / 2, HEIGHT - 2) & 0xFFFFFF, 0x203040u) << "the background below the objects";
    ExpectGoldenImage("graphics/map_widgets.png", image);
  }
  SetDirect3DFactory({});
  VirtualFileSystem::Shutdown();
}
