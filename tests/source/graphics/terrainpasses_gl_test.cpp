// The map's effects of the sample data build on the OpenGL back end, every technique's passes with them.
#include "gfx/effect.h"
#include "gfx/graphicssettings.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphics.h"
#include "support/eglplatform.h"
#include "support/glsampledata.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Compiles the terrain, water and border effect files on an OpenGL back end and looks up each
// technique by name. The back end is installed first, because the graphics object takes its device
// from it, and is removed together with the file system after that object is gone.
TEST(TerrainPassesGLTest, TheMapEffectsBuildWithTheirTechniques)
{
  std::shared_ptr<CEGLPlatform> platform;
  ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(platform));
  CGraphicsSettings settings{64, 64};
  {
    // The inner block destroys the graphics object before the Direct3D factory is reset below.
    CGraphics graphics(nullptr, &settings);
    struct SCase
    {
      const char* file;
      std::vector<const char*> techniques;
    };
    const SCase cases[] = {
        {CProvinceManager::TERRAIN_EFFECT_FILE,
         {"TerrainShader_Graphical", "TerrainShader_General", "TerrainShader_General_Low", "TerrainShader_Border",
          "BeachShader_Graphical", "BeachShader_General", "BeachShader_General_Low"}},
        {CProvinceManager::WATER_EFFECT_FILE, {"WaterFar", "WaterSimple", "WaterNear"}},
        {CProvinceManager::BORDER_EFFECT_FILE, {"WaterBorderShader"}},
    };
    for (const SCase& c : cases)
    {
      ID3DXEffect* effect = nullptr;
      ID3DXBuffer* errors = nullptr;
      const std::string path = std::string("gfx/") + c.file;
      EXPECT_EQ(D3DXCreateEffectFromFileA(graphics.GetDevice(), path.c_str(), nullptr, nullptr, 0, nullptr, &effect,
                                          &errors),
                D3D_OK)
          << (errors != nullptr ? static_cast<const char*>(errors->GetBufferPointer()) : "");
      // The message buffer is released whether or not the effect was built.
      if (errors != nullptr)
        errors->Release();
      // The failure is already recorded, so the loop goes on to the next file instead of asking a
      // null effect for techniques.
      if (effect == nullptr)
        continue;
      for (const char* technique : c.techniques)
        EXPECT_NE(effect->GetTechniqueByName(technique), nullptr) << c.file << " " << technique;
      effect->Release();
    }
  }
  SetDirect3DFactory({});
  VirtualFileSystem::Shutdown();
}
