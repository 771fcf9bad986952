// The shadow effect of the sample data on the OpenGL back end: both techniques compile and validate, and the
// back end offers no render-target textures yet, so a shadow map there turns the setting off.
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

TEST_F(GLShadowMapTest, TheShadowEffectCompilesAndAMapWithoutRenderTargetsTurnsShadowsOff)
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
  EXPECT_FALSE(shadows.IsSupported());
  EXPECT_FALSE(m_Settings.HasShadows());
}
