// The shadow effect of the sample data on the OpenGL back end: both techniques compile and validate, and the
// back end draws into a texture of its own colour form, so a shadow map there keeps the setting on.
#include "gl/gldevice.h"

#include "gfx/effect.h"
#include "scene/shadowmap.h"
#include "support/glsampledata.h"

#include <gtest/gtest.h>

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
