/*
 * Draws small quads through effect files on an OpenGL implementation of the Direct3D 9 interfaces
 * and checks the pixels that come back. The fixture builds platform, Direct3D object, device and
 * effect in that order, and the tests share them through its members. A test calls BeginScene
 * first, because it clears the target and sets the vertex format that Draw relies on, then draws
 * in a pass, ends the scene and reads the back buffer. Single pixels are compared with worked-out
 * colours, and some tests also compare the whole image with a stored one.
 */
#include "gl/gldevice.h"

#include "files/virtualfilesystem.h"
#include "gfx/effect.h"
#include "support/eglplatform.h"
#include "support/goldenimage.h"
#include "support/presentparameters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr UINT WIDTH = 64;
constexpr UINT HEIGHT = 32;
// The three colour channels differ, so a blend with the background gives a different result in
// each one and a mixed-up channel shows.
constexpr D3DCOLOR CLEAR = 0xFF203040;

// The layout must stay in step with D3DFVF_XYZ | D3DFVF_TEX1 in BeginScene: three position floats,
// then two texture coordinates, 20 bytes with no padding.
struct SVertex
{
  float x, y, z, u, v;
};

// A w × h quad of pixels from (x, y), with the half-pixel offsets that put texels on pixels.
std::vector<SVertex> PixelQuad(float x, float y, float w, float h)
{
  // Direct3D 9 has pixel centres at whole coordinates. PixelQuad(4, 4, 24, 24) therefore runs from
  // 3.5 to 27.5 and covers pixels 4 to 27 in both directions.
  x -= 0.5f;
  y -= 0.5f;
  // Triangle strip order: top left, top right, bottom left, bottom right. The four corners make
  // the two triangles that Draw asks for.
  return {{x, y, 0, 0, 0}, {x + w, y, 0, 1, 0}, {x, y + h, 0, 0, 1}, {x + w, y + h, 0, 1, 1}};
}

using Files = std::map<std::string, std::string>;

// Includes answered from a table of texts.
class CTableInclude final : public ID3DXInclude
{
public:
  explicit CTableInclude(std::map<std::string, std::string> files) : m_Files(std::move(files)) {}
  HRESULT Open(D3DXINCLUDE_TYPE, const char* name, const void*, const void** data, UINT* bytes) override
  {
    // The name must match a key of the table exactly. The text handed out still belongs to
    // m_Files, so this object has to outlive its use, and Close has nothing to free.
    const auto found = m_Files.find(name);
    if (found == m_Files.end())
      return E_FAIL;
    *data = found->second.data();
    *bytes = static_cast<UINT>(found->second.size());
    return S_OK;
  }
  HRESULT Close(const void*) override { return S_OK; }

private:
  std::map<std::string, std::string> m_Files;
};

// The test effects under tests/fixtures/gfx/FX/, read as the game reads them, drawn on an EGL device.
class GLEffectTest : public ::testing::Test
{
protected:
  // A failed ASSERT leaves SetUp at once, but TearDown still runs. That is why the raw pointers
  // start as null and are tested before their release.
  void SetUp() override
  {
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString fixtures(KESTREL_FIXTURES_DIR);
    // The search path has to be in place before the effect is created below, since its file is
    // named relative to the fixtures folder.
    VirtualFileSystem::SetSearchPath(&fixtures, 1, nullptr, false, false);
    m_Platform = std::make_shared<CEGLPlatform>();
    ASSERT_TRUE(m_Platform->IsReady()) << m_Platform->GetError();
    m_Direct3D = new CGLDirect3D(m_Platform);
    D3DPRESENT_PARAMETERS parameters = WindowedBackBuffer(WIDTH, HEIGHT);
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(m_Direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                       &device),
              D3D_OK)
        << m_Direct3D->GetLastError();
    // The device came from CGLDirect3D, so the cast down holds. The tests need the concrete type
    // for ReadBackBuffer, which Read calls.
    m_Device = static_cast<CGLDevice*>(device);
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3DXCreateEffectFromFileA(m_Device, "gfx/FX/colours.fx", nullptr, nullptr, 0, nullptr, &m_Effect, &errors),
              D3D_OK)
        << (errors != nullptr ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    // Top is 0 and bottom is HEIGHT, so y grows downwards and vertex positions can be given
    // directly in pixels of the 64 × 32 target.
    D3DXMatrixOrthoOffCenterLH(&m_Projection, 0.0f, static_cast<float>(WIDTH), static_cast<float>(HEIGHT), 0.0f,
                               0.0f, 1.0f);
    ASSERT_EQ(m_Effect->SetMatrix("WorldViewProjectionMatrix", &m_Projection), D3D_OK);
  }
  // Releases in the reverse order of creation: the effect was made on the device, and the device
  // by the Direct3D object. The platform is a shared pointer and goes later, with the fixture's
  // members.
  void TearDown() override
  {
    if (m_Effect != nullptr)
      m_Effect->Release();
    if (m_Device != nullptr)
      m_Device->Release();
    if (m_Direct3D != nullptr)
      m_Direct3D->Release();
    VirtualFileSystem::Shutdown();
  }

  // Sets the states that the draws rely on, so it is called again for every new scene, also after
  // a reset. An ASSERT that fails in here returns from this helper only, and the calling test runs
  // on.
  void BeginScene()
  {
    ASSERT_EQ(m_Device->BeginScene(), D3D_OK);
    ASSERT_EQ(m_Device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, CLEAR, 1.0f, 0), D3D_OK);
    m_Device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // Without culling the winding of a quad's corners does not matter.
    m_Device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  }

  // Reads the vertices as the current vertex format or declaration describes them, so one that
  // fits SVertex must be set at this point.
  void Draw(const std::vector<SVertex>& quad)
  {
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(SVertex)), D3D_OK);
  }

  // Draws each quad in one pass of the technique.
  void DrawInTechnique(const char* technique, const std::vector<SVertex>& quad)
  {
    ASSERT_EQ(m_Effect->SetTechnique(technique), D3D_OK);
    UINT passes = 0;
    ASSERT_EQ(m_Effect->Begin(&passes, 0), D3D_OK);
    // Only pass 0 is drawn, so a technique with more passes would be shown in part. The check
    // stops that.
    ASSERT_EQ(passes, 1u);
    ASSERT_EQ(m_Effect->BeginPass(0), D3D_OK);
    Draw(quad);
    ASSERT_EQ(m_Effect->EndPass(), D3D_OK);
    ASSERT_EQ(m_Effect->End(), D3D_OK);
  }

  // Returns a 2 × 2 texture of a single colour. The caller owns the reference and must release it.
  IDirect3DTexture9* MakeTexture(D3DCOLOR colour)
  {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(m_Device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Pitch is in bytes and may be wider than the row, so it is divided by 4 to step in pixels.
    // For i = 3 the index is Pitch / 4 + 1, the second pixel of the second row.
    for (int i = 0; i < 4; ++i)
      static_cast<uint32_t*>(locked.pBits)[(i / 2) * locked.Pitch / 4 + i % 2] = colour;
    texture->UnlockRect(0);
    return texture;
  }

  // ReadBackBuffer is given the pixel array alone, so the size that At needs is filled in by hand.
  // Call it after EndScene, when the draws are complete.
  SImage Read()
  {
    SImage image;
    image.width = WIDTH;
    image.height = HEIGHT;
    m_Device->ReadBackBuffer(image.pixels);
    return image;
  }

  std::shared_ptr<CEGLPlatform> m_Platform;
  CGLDirect3D* m_Direct3D = nullptr;
  CGLDevice* m_Device = nullptr;
  ID3DXEffect* m_Effect = nullptr;
  Matrix4 m_Projection;
};

// The quads cover columns 4 to 27 and 36 to 59. Column 32 lies in the gap between them and must
// keep the clear colour.
TEST_F(GLEffectTest, OneQuadDrawnInTwoTechniquesShowsEachTechniquesColour)
{
  BeginScene();
  DrawInTechnique("red", PixelQuad(4, 4, 24, 24));
  DrawInTechnique("green", PixelQuad(36, 4, 24, 24));
  m_Device->EndScene();
  const SImage image = Read();
  EXPECT_EQ(image.At(15, 15), 0xFFFF0000u);
  EXPECT_EQ(image.At(47, 15), 0xFF00FF00u);
  EXPECT_EQ(image.At(32, 15), CLEAR);
  ExpectGoldenImage("gfx/effect/techniques.png", image);
}

// Draws three times within one open pass, so that the only thing that changes between the draws is
// the value of Brightness.
TEST_F(GLEffectTest, AValueSetBeforeCommitChangesReachesTheDraw)
{
  BeginScene();
  ASSERT_EQ(m_Effect->SetTechnique("tint"), D3D_OK);
  UINT passes = 0;
  ASSERT_EQ(m_Effect->Begin(&passes, 0), D3D_OK);
  ASSERT_EQ(m_Effect->BeginPass(0), D3D_OK);
  // The initial values: blue at full brightness.
  Draw(PixelQuad(2, 4, 16, 24));
  ASSERT_EQ(m_Effect->SetFloat("Brightness", 0.5f), D3D_OK);
  ASSERT_EQ(m_Effect->CommitChanges(), D3D_OK);
  Draw(PixelQuad(24, 4, 16, 24));
  // Not committed: the draw still sees the last value committed.
  ASSERT_EQ(m_Effect->SetFloat("Brightness", 0.25f), D3D_OK);
  Draw(PixelQuad(46, 4, 16, 24));
  ASSERT_EQ(m_Effect->EndPass(), D3D_OK);
  ASSERT_EQ(m_Effect->End(), D3D_OK);
  m_Device->EndScene();
  const SImage image = Read();
  EXPECT_EQ(image.At(10, 15), 0xFF0000FFu);
  // Half of 255 is 127.5, which may round either way, hence the tolerance of 1.
  EXPECT_NEAR(static_cast<int>(image.At(32, 15) & 0xFF), 128, 1);
  // Had the uncommitted 0.25 reached this draw, blue would be near 64 instead of 128.
  EXPECT_NEAR(static_cast<int>(image.At(54, 15) & 0xFF), 128, 1);
  ExpectGoldenImage("gfx/effect/commit.png", image);
}

// Records four render states before the blending pass and compares them after End, then draws the
// same colour without blending beside it.
TEST_F(GLEffectTest, APassThatBlendsDrawsBlendedAndEndPutsTheStatesBack)
{
  const D3DRENDERSTATETYPE states[] = {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_ZWRITEENABLE};
  BeginScene();
  // Taken after BeginScene and before the technique begins, so these are the values that End has
  // to bring back.
  DWORD before[4];
  for (int i = 0; i < 4; ++i)
    m_Device->GetRenderState(states[i], &before[i]);
  const Vector4 halfRed{1.0f, 0.0f, 0.0f, 0.5f};
  ASSERT_EQ(m_Effect->SetVector("Color", &halfRed), D3D_OK);
  DrawInTechnique("blend", PixelQuad(4, 4, 24, 24));
  for (int i = 0; i < 4; ++i)
  {
    DWORD after = 0;
    m_Device->GetRenderState(states[i], &after);
    EXPECT_EQ(after, before[i]) << "render state " << states[i];
  }
  // The same colour in the technique without states of its own: drawn as it is.
  DrawInTechnique("tint", PixelQuad(36, 4, 24, 24));
  m_Device->EndScene();
  const SImage image = Read();
  const uint32_t blended = image.At(15, 15);
  // At alpha 0.5 the result is the mean of source and background. Red gives (255 + 32) / 2 = 143,
  // and green and blue, which are 0 in the source, give 24 and 32.
  EXPECT_NEAR(static_cast<int>((blended >> 16) & 0xFF), (255 + 0x20) / 2, 1);
  EXPECT_NEAR(static_cast<int>((blended >> 8) & 0xFF), 0x30 / 2, 1);
  EXPECT_NEAR(static_cast<int>(blended & 0xFF), 0x40 / 2, 1);
  // The colour's alpha is 0.5, so the alpha byte is masked out and only red, green and blue are
  // compared.
  EXPECT_EQ(image.At(47, 15) & 0x00FFFFFF, 0x00FF0000u);
  ExpectGoldenImage("gfx/effect/blend.png", image);
}

// The first draw has no texture set on the effect and must show the red one bound to the device.
// The second follows a SetTexture on the effect and must show green.
TEST_F(GLEffectTest, ASamplerReadsTheDevicesStageTextureUntilTheEffectGivesItOne)
{
  IDirect3DTexture9* red = MakeTexture(0xFFFF0000);
  IDirect3DTexture9* green = MakeTexture(0xFF00FF00);
  BeginScene();
  m_Device->SetTexture(0, red);
  ASSERT_EQ(m_Effect->SetTechnique("textured"), D3D_OK);
  UINT passes = 0;
  ASSERT_EQ(m_Effect->Begin(&passes, 0), D3D_OK);
  ASSERT_EQ(m_Effect->BeginPass(0), D3D_OK);
  Draw(PixelQuad(4, 4, 24, 24));
  ASSERT_EQ(m_Effect->SetTexture("tex0", green), D3D_OK);
  ASSERT_EQ(m_Effect->CommitChanges(), D3D_OK);
  Draw(PixelQuad(36, 4, 24, 24));
  // End is called with the pass still open, so it has to close the pass as well as restore the
  // device.
  ASSERT_EQ(m_Effect->End(), D3D_OK);
  IDirect3DBaseTexture9* stage = nullptr;
  m_Device->GetTexture(0, &stage);
  // The effect's green texture must not stay behind on the device's stage 0.
  EXPECT_EQ(stage, red);
  // GetTexture adds a reference to what it returns, and that reference has to be given back.
  if (stage != nullptr)
    stage->Release();
  m_Device->EndScene();
  const SImage image = Read();
  EXPECT_EQ(image.At(15, 15), 0xFFFF0000u);
  EXPECT_EQ(image.At(47, 15), 0xFF00FF00u);
  // Unbinding first lets the device drop its hold on the texture before the test gives up its own
  // references.
  m_Device->SetTexture(0, nullptr);
  red->Release();
  green->Release();
}

TEST_F(GLEffectTest, TheDeviceDrawsWithItsOwnProgramsAfterAPassAndEffectsDrawAfterAReset)
{
  struct SColouredVertex
  {
    float x, y, z;
    D3DCOLOR colour;
  };
  // Draws without the effect, using a position and a colour per vertex. It switches the vertex
  // format for its own 16-byte vertices and sets the old one again, so that a later Draw still
  // reads SVertex correctly.
  auto fixedQuad = [this](float x, D3DCOLOR colour) {
    const std::vector<SVertex> corners = PixelQuad(x, 4, 24, 24);
    std::vector<SColouredVertex> quad;
    for (const SVertex& corner : corners)
      quad.push_back({corner.x, corner.y, corner.z, colour});
    m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(SColouredVertex)), D3D_OK);
    m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  };
  // Draws outside the effect take their projection from the device, not from the effect's
  // WorldViewProjectionMatrix, so the same matrix is set in both places.
  m_Device->SetTransform(D3DTS_PROJECTION, &m_Projection);
  // An open pass left by End as well as one closed by EndPass.
  for (const bool endPass : {true, false})
  {
    BeginScene();
    ASSERT_EQ(m_Effect->SetTechnique("red"), D3D_OK);
    UINT passes = 0;
    ASSERT_EQ(m_Effect->Begin(&passes, 0), D3D_OK);
    ASSERT_EQ(m_Effect->BeginPass(0), D3D_OK);
    Draw(PixelQuad(4, 4, 24, 24));
    if (endPass)
    {
      ASSERT_EQ(m_Effect->EndPass(), D3D_OK);
    }
    ASSERT_EQ(m_Effect->End(), D3D_OK);
    fixedQuad(36, 0xFF00FF00);
    m_Device->EndScene();
    const SImage image = Read();
    EXPECT_EQ(image.At(15, 15), 0xFFFF0000u) << endPass;
    EXPECT_EQ(image.At(47, 15), 0xFF00FF00u) << endPass;
  }

  // A reset keeps what the effect built: the same effect draws on.
  D3DPRESENT_PARAMETERS parameters = WindowedBackBuffer(WIDTH, HEIGHT);
  // The effect is told before the reset and again after it, the order that Direct3D 9 effects
  // require.
  ASSERT_EQ(m_Effect->OnLostDevice(), D3D_OK);
  ASSERT_EQ(m_Device->Reset(&parameters), D3D_OK);
  ASSERT_EQ(m_Effect->OnResetDevice(), D3D_OK);
  // A reset returns device state to its defaults, so the projection is set again. BeginScene does
  // the same for the render states and the vertex format.
  m_Device->SetTransform(D3DTS_PROJECTION, &m_Projection);
  BeginScene();
  fixedQuad(4, 0xFF0000FF);
  DrawInTechnique("green", PixelQuad(36, 4, 24, 24));
  m_Device->EndScene();
  const SImage image = Read();
  EXPECT_EQ(image.At(15, 15), 0xFF0000FFu);
  EXPECT_EQ(image.At(47, 15), 0xFF00FF00u);
}

// Builds an effect from text in memory whose pass turns on the alpha test, then draws one quad
// just below the reference value and one exactly on it.
TEST_F(GLEffectTest, TheAlphaTestRunsOnTheColourAPassWrites)
{
  const std::string text = "#include \"quad.fxh\"\nuniform float Alpha;\n"
                           "#ifdef PIXEL_STAGE\nvec4 AlphaPS() { return vec4(1.0, 1.0, 1.0, Alpha); }\n#endif\n"
                           "technique t { pass { vertex = QuadVS; pixel = AlphaPS; AlphaTestEnable = true;\n"
                           "  AlphaFunc = GreaterEqual; AlphaRef = 128; } }\n";
  ID3DXEffect* effect = nullptr;
  // The text includes quad.fxh, and without an include handler that cannot be answered, so
  // creation must fail.
  ASSERT_EQ(D3DXCreateEffect(m_Device, text.data(), static_cast<UINT>(text.size()), nullptr,
                             nullptr, 0, nullptr, &effect, nullptr),
            E_FAIL);
  CTableInclude include(Files{{"quad.fxh", "uniform mat4 WorldViewProjectionMatrix;\nVARYING vec2 v_TexCoord;\n"
                                      "#ifdef VERTEX_STAGE\nvec4 QuadVS() { v_TexCoord = a_TexCoord0.xy; "
                                      "return WorldViewProjectionMatrix * a_Position; }\n#endif\n"}});
  ASSERT_EQ(D3DXCreateEffect(m_Device, text.data(), static_cast<UINT>(text.size()), nullptr, &include, 0, nullptr,
                             &effect, nullptr),
            D3D_OK);
  BeginScene();
  effect->SetMatrix("WorldViewProjectionMatrix", &m_Projection);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  // The test passes at 128 or more. Alpha 127 fails, so the first quad leaves the clear colour,
  // and alpha 128 passes, so the second is white.
  effect->SetFloat("Alpha", 127.0f / 255.0f);
  effect->CommitChanges();
  Draw(PixelQuad(4, 4, 24, 24));
  effect->SetFloat("Alpha", 128.0f / 255.0f);
  effect->CommitChanges();
  Draw(PixelQuad(36, 4, 24, 24));
  effect->End();
  // Starts as TRUE so that a GetRenderState that writes nothing cannot make the check pass.
  DWORD alphaTest = TRUE;
  m_Device->GetRenderState(D3DRS_ALPHATESTENABLE, &alphaTest);
  EXPECT_EQ(alphaTest, FALSE);
  m_Device->EndScene();
  const SImage image = Read();
  EXPECT_EQ(image.At(15, 15), CLEAR);
  EXPECT_EQ(image.At(47, 15) & 0x00FFFFFF, 0x00FFFFFFu);
  effect->Release();
}

TEST_F(GLEffectTest, ACompileErrorFailsCreationWithTheLogNamingTheFileAndLine)
{
  // The fault sits on the fourth line of the included text, where a vec3 is returned from a vec4
  // function. The log must therefore name shared.fxh and not main.fx.
  CTableInclude include(Files{{"shared.fxh", "// shared\nvec4 Shared()\n{\n  return vec3(1.0);\n}\n"}});
  const std::string text = "#include \"shared.fxh\"\nvec4 VS() { return Shared(); }\nvec4 PS() { return Shared(); }\n"
                           "technique t { pass { vertex = VS; pixel = PS; } }\n";
  ID3DXEffect* effect = nullptr;
  ID3DXBuffer* errors = nullptr;
  EXPECT_EQ(CreateNamedEffect(m_Device, text.data(), static_cast<UINT>(text.size()), "gfx/FX/main.fx", nullptr,
                              &include, 0, nullptr, &effect, &errors),
            E_FAIL);
  EXPECT_EQ(effect, nullptr);
  ASSERT_NE(errors, nullptr);
  const std::string log = static_cast<const char*>(errors->GetBufferPointer());
  // Searching backwards from position 0 can match only at the start, so this checks that the log
  // begins with the sentence.
  EXPECT_EQ(log.rfind("Pass 0 of technique t (VS, PS) does not build:\n", 0), 0u) << log;
  EXPECT_NE(log.find("shared.fxh(4): error"), std::string::npos) << log;
  errors->Release();
}
} // namespace

// A declaration describes the vertices drawn after it, whatever vertex format came before; a vertex format set
// after it takes over again.
TEST_F(GLEffectTest, TheLaterOfADeclarationAndAVertexFormatDescribesTheVertices)
{
  // Two floats of padding put the position at byte 8. Read as the plain vertex format, the
  // position would start with -100, -100 and the quad would fall outside the target.
  struct SShiftedVertex
  {
    float pad[2];
    float x, y, z;
  };
  const D3DVERTEXELEMENT9 elements[] = {{0, 8, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                        D3DDECL_END()};
  IDirect3DVertexDeclaration9* declaration = nullptr;
  ASSERT_EQ(m_Device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
  std::vector<SShiftedVertex> shifted;
  for (const SVertex& vertex : PixelQuad(2, 4, 16, 24))
    shifted.push_back({{-100.0f, -100.0f}, vertex.x, vertex.y, vertex.z});
  BeginScene();
  ASSERT_EQ(m_Device->SetVertexDeclaration(declaration), D3D_OK);
  ASSERT_EQ(m_Effect->SetTechnique("red"), D3D_OK);
  UINT passes = 0;
  ASSERT_EQ(m_Effect->Begin(&passes, 0), D3D_OK);
  ASSERT_EQ(m_Effect->BeginPass(0), D3D_OK);
  ASSERT_EQ(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, shifted.data(), sizeof(SShiftedVertex)), D3D_OK);
  ASSERT_EQ(m_Effect->EndPass(), D3D_OK);
  ASSERT_EQ(m_Effect->End(), D3D_OK);
  // If the declaration still applied, positions would be read from byte 8 of SVertex, where z, u
  // and v lie. All x would then be 0 and the quad would have no area.
  m_Device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  DrawInTechnique("green", PixelQuad(24, 4, 16, 24));
  m_Device->EndScene();
  m_Device->SetVertexDeclaration(nullptr);
  declaration->Release();
  const SImage image = Read();
  EXPECT_EQ(image.At(10, 15), 0xFFFF0000u);
  EXPECT_EQ(image.At(32, 15), 0xFF00FF00u);
  EXPECT_EQ(image.At(54, 15), CLEAR);
}

namespace
{
// One record of stream 1, 24 bytes: the offset at byte 0 and the colour at byte 8, as the
// declaration in the test below states.
struct SInstance
{
  float x, y;
  float r, g, b, a;
};
} // namespace

// One indexed quad drawn as many instances as stream 0's indexed-data count says, each placed and coloured by
// its record of stream 1; set back to 1, the same draw makes one quad that reads stream 1 vertex by vertex.
TEST_F(GLEffectTest, AnIndexedDrawRepeatsItsGeometryOncePerInstanceRecord)
{
  ID3DXEffect* effect = nullptr;
  ASSERT_EQ(D3DXCreateEffectFromFileA(m_Device, "gfx/FX/instanced.fx", nullptr, nullptr, 0, nullptr, &effect, nullptr),
            D3D_OK);
  ASSERT_EQ(effect->SetMatrix("WorldViewProjectionMatrix", &m_Projection), D3D_OK);
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
      {1, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
      {1, 8, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2},
      D3DDECL_END()};
  IDirect3DVertexDeclaration9* declaration = nullptr;
  ASSERT_EQ(m_Device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
  // An 8 × 8 pixel square at the origin, and three instances of it along the top row.
  const float corners[4][2] = {{-0.5f, -0.5f}, {7.5f, -0.5f}, {7.5f, 7.5f}, {-0.5f, 7.5f}};
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  // The instanced draw asks for three instances, so it does not reach the fourth record. The first
  // three cover columns 2 to 9, 14 to 21 and 26 to 33, which leaves column 11 free.
  const SInstance instances[4] = {{2, 2, 1, 0, 0, 1}, {14, 2, 0, 1, 0, 1}, {26, 2, 1, 1, 0, 1}, {38, 20, 1, 1, 1, 1}};
  // Read per vertex, the right corners move further: the square is stretched to 16 pixels.
  const SInstance perVertex[4] = {{38, 20, 1, 1, 1, 1}, {46, 20, 1, 1, 1, 1}, {46, 20, 1, 1, 1, 1}, {38, 20, 1, 1, 1, 1}};
  IDirect3DVertexBuffer9* cornerBuffer = nullptr;
  IDirect3DVertexBuffer9* instanceBuffer = nullptr;
  IDirect3DVertexBuffer9* vertexBuffer = nullptr;
  IDirect3DIndexBuffer9* indexBuffer = nullptr;
  ASSERT_EQ(m_Device->CreateVertexBuffer(sizeof(corners), 0, 0, D3DPOOL_DEFAULT, &cornerBuffer, nullptr), D3D_OK);
  ASSERT_EQ(m_Device->CreateVertexBuffer(sizeof(instances), D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &instanceBuffer,
                                         nullptr),
            D3D_OK);
  ASSERT_EQ(m_Device->CreateVertexBuffer(sizeof(perVertex), 0, 0, D3DPOOL_DEFAULT, &vertexBuffer, nullptr), D3D_OK);
  ASSERT_EQ(m_Device->CreateIndexBuffer(sizeof(indices), 0, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &indexBuffer, nullptr),
            D3D_OK);
  // Generic because vertex and index buffers are separate interfaces with Lock functions of their
  // own. Offset and size 0 lock the whole buffer, so the size copied must not exceed the size it
  // was created with.
  auto fill = [](auto* buffer, const void* bytes, UINT size) {
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    std::memcpy(data, bytes, size);
    buffer->Unlock();
  };
  fill(cornerBuffer, corners, sizeof(corners));
  fill(instanceBuffer, instances, sizeof(instances));
  fill(vertexBuffer, perVertex, sizeof(perVertex));
  fill(indexBuffer, indices, sizeof(indices));

  BeginScene();
  ASSERT_EQ(m_Device->SetVertexDeclaration(declaration), D3D_OK);
  ASSERT_EQ(m_Device->SetIndices(indexBuffer), D3D_OK);
  ASSERT_EQ(m_Device->SetStreamSource(0, cornerBuffer, 0, 8), D3D_OK);
  ASSERT_EQ(m_Device->SetStreamSource(1, instanceBuffer, 0, sizeof(SInstance)), D3D_OK);
  // The low bits of stream 0's setting hold the number of instances. Stream 1's setting moves it
  // on by one record after each instance.
  ASSERT_EQ(m_Device->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | 3), D3D_OK);
  ASSERT_EQ(m_Device->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1), D3D_OK);
  ASSERT_EQ(effect->SetTechnique("instances"), D3D_OK);
  UINT passes = 0;
  ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
  ASSERT_EQ(effect->BeginPass(0), D3D_OK);
  ASSERT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
  // Both streams go back to 1, since the setting belongs to the device and would otherwise shape
  // every later draw.
  ASSERT_EQ(m_Device->SetStreamSourceFreq(0, 1), D3D_OK);
  ASSERT_EQ(m_Device->SetStreamSourceFreq(1, 1), D3D_OK);
  ASSERT_EQ(m_Device->SetStreamSource(1, vertexBuffer, 0, sizeof(SInstance)), D3D_OK);
  ASSERT_EQ(m_Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
  ASSERT_EQ(effect->EndPass(), D3D_OK);
  ASSERT_EQ(effect->End(), D3D_OK);
  m_Device->EndScene();
  // The bindings are cleared before the releases, so the device no longer refers to the buffers
  // when the test drops them.
  m_Device->SetVertexDeclaration(nullptr);
  m_Device->SetStreamSource(0, nullptr, 0, 0);
  m_Device->SetStreamSource(1, nullptr, 0, 0);
  m_Device->SetIndices(nullptr);
  cornerBuffer->Release();
  instanceBuffer->Release();
  vertexBuffer->Release();
  indexBuffer->Release();
  declaration->Release();
  effect->Release();

  const SImage image = Read();
  EXPECT_EQ(image.At(5, 5), 0xFFFF0000u);
  EXPECT_EQ(image.At(17, 5), 0xFF00FF00u);
  EXPECT_EQ(image.At(29, 5), 0xFFFFFF00u);
  EXPECT_EQ(image.At(11, 5), CLEAR) << "the instances lie apart";
  EXPECT_EQ(image.At(41, 23), 0xFFFFFFFFu);
  EXPECT_EQ(image.At(50, 23), 0xFFFFFFFFu) << "the plain draw reads a record per vertex";
  EXPECT_EQ(image.At(5, 20), CLEAR) << "the plain draw is one quad";
  ExpectGoldenImage("gfx/effect/instances.png", image);
}
