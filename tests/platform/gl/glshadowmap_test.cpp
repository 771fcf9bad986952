// The shadow effect of the sample data on the OpenGL back end: both techniques compile and validate, the back end
// draws into a texture of its own colour form, so a shadow map there keeps the setting on, and the console's dumps
// save what the map holds.
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/effect.h"
#include "scene/light.h"
#include "scene/scene.h"
#include "scene/shadowmap.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
class GLShadowMapTest : public GLGraphicsTest
{
};
} // namespace

TEST_F(GLShadowMapTest, TheShadowEffectCompilesAndTheShadowMapIsMadeInTheDevicesColourForm)
{
  ID3DXEffect* effect = nullptr;
  ID3DXBuffer* errors = nullptr;
  ASSERT_EQ(D3DXCreateEffectFromFileA(m_Graphics->GetDevice(), CShadowMap::EFFECT_FILE, nullptr, nullptr, 0, nullptr,
                                      &effect, &errors),
            D3D_OK)
      << (errors != nullptr ? static_cast<const char*>(errors->GetBufferPointer()) : "");
  if (errors != nullptr)
    errors->Release();
  for (const char* technique : {"RenderShadow", "RenderShadowToScene"})
    EXPECT_EQ(effect->ValidateTechnique(effect->GetTechniqueByName(technique)), D3D_OK) << technique;
  effect->Release();

  m_Settings.SetShadows(true);
  CShadowMap shadows(m_Graphics.get());
  EXPECT_TRUE(shadows.IsSupported());
  EXPECT_TRUE(m_Settings.HasShadows());
  ASSERT_NE(shadows.GetShadowTexture(), nullptr);
  D3DSURFACE_DESC desc;
  ASSERT_EQ(shadows.GetShadowTexture()->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  EXPECT_NE(desc.Usage & D3DUSAGE_RENDERTARGET, 0u);
}

// The console's dumps: the next render saves the map as "Shadow.png", a series saves each of the next ten renders,
// "Shadow_10.png" first. The pictures hold what the render drew, read back from the render target: with no
// casters in the scene, the map cleared to white.
TEST_F(GLShadowMapTest, DumpsSaveTheRenderedShadowMapsAsPicturesInTheUserFolder)
{
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("glshadowdump_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(VirtualFileSystem::SetWriteFolder(CString(folder.string()), false));
  m_Settings.ReadFile(*MakeReader("shadowSize = 64\n"));
  m_Settings.SetShadows(true);
  CShadowMap shadows(m_Graphics.get());
  ASSERT_TRUE(shadows.IsOn());
  CScene scene;
  CLight light;
  light.SetDirection(0.4f, -1.0f, 0.3f);
  scene.AddLight(&light);
  const auto written = [&folder]
  {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.insert(entry.path().filename().string());
    return names;
  };

  shadows.RenderShadow(&scene, 0.5f);
  EXPECT_TRUE(written().empty()) << "nothing asked for";
  CShadowMap::RequestDump();
  shadows.RenderShadow(&scene, 0.5f);
  EXPECT_EQ(written(), std::set<std::string>{"Shadow.png"});
  SImage image;
  ASSERT_TRUE(ReadPng(folder / "Shadow.png", image));
  ASSERT_EQ(image.width, 64u);
  ASSERT_EQ(image.height, 64u);
  EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), 0xFFFFFFFFu), 64 * 64) << "the cleared map";

  std::filesystem::remove(folder / "Shadow.png");
  CShadowMap::RequestDumpSeries();
  std::vector<std::set<std::string>> series;
  for (int32_t render = 0; render < 11; ++render)
  {
    shadows.RenderShadow(&scene, 0.5f);
    series.push_back(written());
  }
  EXPECT_EQ(series[0], std::set<std::string>{"Shadow_10.png"});
  EXPECT_EQ(series[9].size(), 10u);
  EXPECT_EQ(series[9].count("Shadow_1.png"), 1u) << "the tenth render's";
  EXPECT_EQ(series[10], series[9]) << "ten and no more";
  scene.ClearLights();
  std::filesystem::remove_all(folder);
}
