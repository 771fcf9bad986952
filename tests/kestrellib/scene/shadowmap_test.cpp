// Projected shadows: their resources by what the device offers, the shadow pass and the receiving pass.
#include "scene/shadowmap.h"

#include "gfx/device.h"
#include "kestrellib/scene/meshfixture.h"
#include "scene/camera.h"
#include "scene/light.h"
#include "scene/renderview.h"
#include "scene/scene.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class ShadowMapTest : public MeshFixture
{
protected:
  // Left empty so that the framework does not build the graphics object before a test has chosen
  // its adapter; each test calls Start, which runs the base SetUp itself.
  void SetUp() override {}
  // The graphics object on an adapter offering these formats and pixel shaders of that version.
  void Start(std::vector<D3DFORMAT> formats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8},
             DWORD pixelShaders = D3DPS_VERSION(3, 0), bool shadows = true)
  {
    // Formats, shader version and setting go in before the base SetUp, because the graphics object
    // and then the shadow map are made from them.
    m_BackEnd.adapters[0].textureFormats = std::move(formats);
    m_BackEnd.adapters[0].caps.PixelShaderVersion = pixelShaders;
    m_Settings.SetShadows(shadows);
    // A fatal failure inside a called function only leaves that function; the macro makes Start
    // return too, before m_Graphics is used.
    ASSERT_NO_FATAL_FAILURE(MeshFixture::SetUp());
    m_Shadows = std::make_unique<CShadowMap>(m_Graphics.get());
  }
  void TearDown() override
  {
    // The shadow map was built on a raw pointer to the graphics object, so it has to go first.
    m_Shadows.reset();
    // A test that has torn down by hand and reset m_Graphics comes through here a second time and
    // must not run the base TearDown again.
    if (m_Graphics != nullptr)
      MeshFixture::TearDown();
  }
  // Joins the recorded lines that begin with the text, each closed by a newline, so counting
  // newlines counts calls.
  std::string Recorded(const char* start) const
  {
    std::string all;
    for (const std::string& line : m_BackEnd.LinesStartingWith({start}))
      all += line + "\n";
    return all;
  }

  std::unique_ptr<CShadowMap> m_Shadows;
};

TEST_F(ShadowMapTest, TheShadowMapTakesTheFirstFormatTheDeviceOffers)
{
  struct Case
  {
    const char* what;
    // The order listed is not the order of choice: the first case names D3DFMT_A8R8G8B8 first and
    // still expects D3DFMT_X8R8G8B8.
    std::vector<D3DFORMAT> formats;
    DWORD pixelShaders;
    // The format name expected in the creation line, or null where shadows must end up off.
    const char* format;
  };
  // The device layer makes 32-bit textures only: a smaller form it offers is chosen and then cannot be made.
  const Case cases[] = {
      {"32-bit forms", {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}, D3DPS_VERSION(2, 0), "D3DFMT_X8R8G8B8"},
      {"a 16-bit form first", {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5}, D3DPS_VERSION(3, 0), nullptr},
      {"none", {}, D3DPS_VERSION(3, 0), nullptr},
      {"old pixel shaders", {D3DFMT_X8R8G8B8}, D3DPS_VERSION(1, 4), nullptr},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    // A fresh adapter and an empty record keep one case's formats and calls out of the next.
    m_BackEnd.adapters = {CRecordingDirect3D::MakeAdapter()};
    m_BackEnd.record->Clear();
    ASSERT_NO_FATAL_FAILURE(Start(c.formats, c.pixelShaders));
    // Picks out 2048 by 2048 textures with one level and usage 1, which is D3DUSAGE_RENDERTARGET.
    const std::string textures = Recorded("CreateTexture(2048, 2048, 1, 0x1");
    if (c.format != nullptr)
    {
      ASSERT_EQ(std::count(textures.begin(), textures.end(), '\n'), 1) << textures;
      EXPECT_TRUE(m_Shadows->IsOn());
      EXPECT_NE(m_Shadows->GetShadowEffect(), nullptr);
      EXPECT_NE(textures.find(c.format), std::string::npos) << textures;
      EXPECT_TRUE(m_Settings.HasShadows());
    }
    else
    {
      EXPECT_FALSE(m_Shadows->IsSupported());
      EXPECT_EQ(m_Shadows->GetShadowEffect(), nullptr);
      // A refused attempt may stand in the record, as with the 16-bit form; what is ruled out is a
      // creation that succeeded.
      EXPECT_EQ(textures.find("#0 -> D3D_OK"), std::string::npos) << textures;
      EXPECT_FALSE(m_Settings.HasShadows()) << "the setting is turned off";
      const std::vector<std::string> lines = m_Log.TrimmedTexts();
      EXPECT_EQ(std::count(lines.begin(), lines.end(),
                           "Shadows are not available on this device: the setting shadows is turned off"),
                1);
    }
    // Torn down by hand so that the next Start builds anew; with m_Graphics null, the framework's
    // TearDown after the loop skips the base.
    TearDown();
    m_Graphics.reset();
    // Otherwise the count of exactly one notice would include those of earlier cases.
    m_Log.Clear();
  }
}

TEST_F(ShadowMapTest, TheShadowPassDrawsFromTheLightIntoTheMapAndPutsTheTargetBack)
{
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(m_Shadows->IsOn());
  CScene scene;
  CLight light;
  light.SetDirection(0.4f, -1.0f, 0.3f);
  scene.AddLight(&light);
  // The pass is a scene of its own, before the frame's.
  Device()->EndScene();
  m_BackEnd.record->Clear();
  m_Shadows->RenderShadow(&scene, 0.5f);
  const std::vector<std::string> targets = m_BackEnd.LinesStartingWith({"SetRenderTarget(0", "Clear(", "EndScene"});
  ASSERT_EQ(targets.size(), 4u) << Recorded("");
  EXPECT_EQ(targets[0], "SetRenderTarget(0, level 0 of " + RecordedName(m_Shadows->GetShadowTexture()) + ")");
  EXPECT_EQ(targets[1], "Clear(0, 0x1, 0xFFFFFFFF, 1, 0)") << "the target alone, to white";
  EXPECT_EQ(targets[3].find("level 0"), std::string::npos) << targets[3];
  IDirect3DSurface9* target = nullptr;
  // GetRenderTarget hands out a counted reference, which is released as soon as the description is
  // read. The width tells the targets apart: 1280 for the back buffer, 2048 for the map.
  ASSERT_EQ(Device()->GetRenderTarget(0, &target), D3D_OK);
  D3DSURFACE_DESC desc{};
  target->GetDesc(&desc);
  target->Release();
  EXPECT_EQ(desc.Width, 1280u) << "the back buffer again";
  ID3DXEffect* effect = m_Shadows->GetShadowEffect();
  // Handles are character pointers here, so their text is compared and not their addresses.
  EXPECT_EQ(std::string(effect->GetCurrentTechnique()), std::string(effect->GetTechniqueByName("RenderShadow")));
  Device()->BeginScene();
  CLight expected;
  expected.SetDirection(0.4f, -1.0f, 0.3f);
  // A second light given the same direction and the same 0.5 must reach the same matrices, which
  // shows that RenderShadow updated the scene's light with the value it was passed.
  expected.UpdateShadowProjection(0.5f);
  EXPECT_EQ(light.GetShadowProjection(), expected.GetShadowProjection());
  EXPECT_EQ(light.GetShadowView(), expected.GetShadowView());

  // The receiving pass darkens what is drawn and its end puts the usual blending back.
  CRenderView view({0.0f, 10.0f, -10.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.785f, 1.0f, 1.0f, 100.0f,
                   false, 0, 256u << 16 | 256u);
  const CCamera& camera = view.GetCamera();
  ASSERT_TRUE(m_Shadows->RenderShadowToScene(camera, light));
  DWORD value = 0;
  Device()->GetRenderState(D3DRS_DESTBLEND, &value);
  // With a source factor of zero the result is the picture times one minus the source: a source of
  // 0.25 leaves 0.75 of it, and black leaves it unchanged.
  EXPECT_EQ(value, static_cast<DWORD>(D3DBLEND_INVSRCCOLOR));
  Device()->GetRenderState(D3DRS_SRCBLEND, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DBLEND_ZERO));
  m_Shadows->EndShadowToScene();
  Device()->GetRenderState(D3DRS_DESTBLEND, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
  Device()->GetRenderState(D3DRS_ZWRITEENABLE, &value);
  EXPECT_EQ(value, static_cast<DWORD>(TRUE));

  // The player's setting switches the passes off without touching the resources.
  m_Settings.SetShadows(false);
  m_BackEnd.record->Clear();
  m_Shadows->RenderShadow(&scene, 0.5f);
  EXPECT_EQ(Calls("SetRenderTarget"), 0u);
  // False tells the caller that no blending was set up, so no EndShadowToScene follows.
  EXPECT_FALSE(m_Shadows->RenderShadowToScene(camera, light));
  EXPECT_NE(m_Shadows->GetShadowTexture(), nullptr);
  // The light is declared after the scene and is destroyed before it, so the scene must let go of
  // its pointer first.
  scene.ClearLights();
}

TEST_F(ShadowMapTest, ADeviceResetMakesTheResourcesAgain)
{
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(m_Shadows->IsOn());
  m_BackEnd.record->Clear();
  // Only the graphics object is called, so the shadow map has to be reached through the reset; the
  // cleared record makes the one creation below the new one.
  m_Graphics->ResetDevice({1280, 1024}, 0, false);
  EXPECT_TRUE(m_Shadows->IsOn());
  EXPECT_NE(m_Shadows->GetShadowTexture(), nullptr);
  EXPECT_EQ(Calls("CreateTexture(2048, 2048, 1, 0x1"), 1u);
}
} // namespace

// A dump is read back from the render target; one that cannot be written (no user folder here) says so after the
// file layer's line, and the next render asks for none.
TEST_F(ShadowMapTest, ADumpThatCannotBeWrittenIsLoggedAndNotTriedAgain)
{
  ASSERT_NO_FATAL_FAILURE(Start());
  CScene scene;
  CLight light;
  scene.AddLight(&light);
  Device()->EndScene();
  RecordingLog log({LOG_KESTREL_ERROR});
  // The request is static, so it is not tied to this shadow map; the counter checked at the end
  // shows that nothing is left over for another test.
  CShadowMap::RequestDump();
  m_BackEnd.record->Clear();
  // Two renders against one expected read-back: the first uses up the request even though its file
  // cannot be written.
  for (int32_t render = 0; render < 2; ++render)
    m_Shadows->RenderShadow(&scene, 0.5f);
  EXPECT_EQ(Recorded("GetRenderTargetData"), "GetRenderTargetData(2048x2048)\n");
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{
                                    "Could not open file: Shadow.png, error: write directory is not set",
                                    "The shadow map could not be saved as Shadow.png: D3DXERR_INVALIDDATA",
                                }));
  EXPECT_EQ(CShadowMap::GetSingleDumpCounter(), 0);
  Device()->BeginScene();
  scene.ClearLights();
}
