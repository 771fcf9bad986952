// The flag atlas of the sample world made on the OpenGL back end, and the same atlas loaded from its cache.
#include "graphics/flagtexturemap.h"

#include "country/country.h"
#include "diplomacy/organisation.h"
#include "gfx/graphicssettings.h"
#include "graphics/torgraphics.h"
#include "support/glsampledata.h"
#include "support/goldenimage.h"
#include "support/sampleflags.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
// Copies the atlas's top level into an image without padding. An empty image comes back if there
// is no texture or it cannot be described or locked.
SImage ReadAtlas(const CFlagTextureMap& atlas)
{
  SImage image;
  IDirect3DTexture9* texture = atlas.GetTexture();
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  if (texture == nullptr || FAILED(texture->GetLevelDesc(0, &desc)) ||
      FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
    return image;
  image.width = desc.Width;
  image.height = desc.Height;
  // Rows are copied one at a time because the pitch, counted in bytes, may be larger than the
  // width times four.
  for (UINT y = 0; y < desc.Height; ++y)
  {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
    image.pixels.insert(image.pixels.end(), row, row + desc.Width);
  }
  texture->UnlockRect(0);
  return image;
}
} // namespace

TEST(FlagTextureMapGLTest, TheSampleWorldsAtlasIsBuiltAndLoadedBackFromItsCache)
{
  // Declared first, so the platform is released after the world, the graphics object and the
  // atlases that work on it.
  std::shared_ptr<CEGLPlatform> platform;
  ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(platform));
  SampleFlagsWorld world;
  ASSERT_NO_FATAL_FAILURE(world.Start("flagtexturemap_gl_test"));
  CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  {
    CGraphicsSettings settings{1024, 768};
    CTorGraphics graphics(nullptr, &settings);
    CFlagTextureMap built(93, 64);
    // The cache must not exist yet. Loading this atlas builds and stores it, which is why the
    // second atlas below needs no rebuild.
    ASSERT_TRUE(built.NeedsRebuild());
    built.Load(countries, &graphics);
    const SImage image = ReadAtlas(built);
    ExpectGoldenImage("graphics/flag_atlas_sample.png", image);

    CFlagTextureMap loaded(93, 64);
    ASSERT_FALSE(loaded.NeedsRebuild());
    loaded.Load(countries, &graphics);
    const SImage again = ReadAtlas(loaded);
    EXPECT_EQ(again.width, image.width);
    EXPECT_EQ(again.height, image.height);
    // The cached atlas has to match pixel for pixel, with no tolerance, as nothing may be lost on
    // the way through the file.
    EXPECT_EQ(again.pixels, image.pixels);
  }
}
