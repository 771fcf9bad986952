// The 3D kinds of the sample interface drawn through a render view on the OpenGL back end: a billboard of the
// strip's third frame, a weather billboard's two layers, a masked flag's frame, a panel and a progress bar
// standing in the scene.
#include "gfx/graphicssettings.h"
#include "graphics/maptexttype.h"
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

// The sample interface's types loaded on the OpenGL back end, and a scene drawn through a render view.
class MapWidgetsGLTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(m_Platform));
    m_Settings.SetFullScreen(true);
    m_Graphics = std::make_unique<CTorGraphics>(nullptr, &m_Settings);
    ScriptReader reader(new TextLexer("interface/widgets.gfx"), ScriptReader::FALLBACK_FILE_NAME, true);
    m_Graphics->ReadFile(reader);
    m_Graphics->LoadAllObjectTypes();
  }

  void TearDown() override
  {
    m_Scene.reset();
    m_Graphics.reset();
    SetDirect3DFactory({});
    VirtualFileSystem::Shutdown();
  }

  SImage Render(const Vector3& eye, const Vector3& up)
  {
    CRenderView view(eye, Vector3{}, up, false, 0.785f, static_cast<float>(WIDTH) / static_cast<float>(HEIGHT),
                     0.1f, 100.0f, true, 0, HEIGHT << 16 | WIDTH);
    m_Graphics->BeginScene(false);
    m_Graphics->ClearToColor(0x20, 0x30, 0x40);
    m_Graphics->RenderView(&view, m_Scene.get(), false);
    m_Graphics->EndScene();
    return ReadBackBufferCorner(m_Graphics->GetDevice(), WIDTH, HEIGHT);
  }

  std::shared_ptr<CEGLPlatform> m_Platform;
  CGraphicsSettings m_Settings{WIDTH, HEIGHT};
  std::unique_ptr<CTorGraphics> m_Graphics;
  // Made before and gone before the graphics, as the scopes of the tests' own scenes were.
  std::unique_ptr<CScene> m_Scene = std::make_unique<CScene>();
};

TEST_F(MapWidgetsGLTest, EachThreeDimensionalKindOfTheSampleInterfaceDraws)
{
  CTorGraphics& graphics = *m_Graphics;
  CScene& scene = *m_Scene;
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
  const SImage image = Render(Vector3{0.0f, 0.0f, -10.0f}, Vector3{0.0f, 1.0f, 0.0f});
  EXPECT_EQ(image.At(WIDTH / 2, HEIGHT - 2) & 0xFFFFFF, 0x203040u) << "the background below the objects";
  ExpectGoldenImage("graphics/map_widgets.png", image);
}

// Map texts of the sample type seen from above: two lying on the map in the serif face, the right way up, a
// longer one wrapped into two lines.
TEST_F(MapWidgetsGLTest, MapTextsLieOnTheMapTheRightWayUp)
{
  CTorGraphics& graphics = *m_Graphics;
  CScene& scene = *m_Scene;
  struct SText
  {
    const char* text;
    float x, z, size;
    uint32_t colour;
  };
  for (const SText& t : {SText{"Sample text", -2.0f, 0.0f, 4.0f, 0xFFFFE080u},
                         SText{"New Amsterdam", 3.0f, -2.0f, 3.0f, 0xFFFFFFFFu}})
  {
    Matrix4 world;
    D3DXMatrixTranslation(&world, t.x, 0.0f, t.z);
    CMapText* text = CreateMapText(graphics, CString("sample_maptext"), world, CString(t.text), t.colour, t.size,
                                   nullptr);
    ASSERT_NE(text, nullptr);
    text->Show();
    scene.AddObject(text);
    scene.QueueForDrawing(text);
  }
  const SImage image = Render(Vector3{0.0f, 10.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f});
  EXPECT_EQ(image.At(WIDTH / 2, HEIGHT - 2) & 0xFFFFFF, 0x203040u) << "the map around the texts";
  ExpectGoldenImage("graphics/map_text.png", image);
}
