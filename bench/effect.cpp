// Effects on the OpenGL back end (Mesa's software renderer through EGL): what a view pays to set its
// matrices by name on every effect there is, and a frame of 1,000 quads drawn in one effect pass with a
// world matrix committed before each draw, as the scene renderer does per object (compare the device
// benchmark's frame without an effect).
#include "../tests/support/eglplatform.h"
#include "../tests/support/presentparameters.h"
#include "gfx/effect.h"
#include "gl/gldirect3d.h"
#include "gl/glheaders.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The back buffer, the projection and the quad positions all use this size, so one unit of a
// vertex position is one pixel. Width and height must both stay above 32, the side of a quad,
// because the positions are taken modulo the size less 32.
constexpr UINT WIDTH = 1024;
constexpr UINT HEIGHT = 768;
constexpr int EFFECTS = 64;
// DrawFrame loops to this count whatever the size of the vertex list it is handed, so the list
// must hold four vertices for each of these quads.
constexpr int QUADS = 1000;

// The standard parameters a mesh material may set, and a textured, tinted quad.
const char* const EFFECT = "uniform vec4 CameraPosition;\nuniform vec4 LightDirection;\nuniform vec4 LightColor;\n"
                           "uniform vec4 LightAmbient;\nuniform float FogStart;\nuniform float FogEnd;\n"
                           "uniform vec4 HighAmbient;\nuniform vec4 Ambient;\nuniform vec4 Specular;\n"
                           "uniform vec4 Diffuse;\nuniform vec4 Emissive;\nuniform float Power;\n"
                           "uniform mat4 WorldMatrix;\nuniform mat4 ViewMatrix;\nuniform mat4 ProjectionMatrix;\n"
                           "uniform mat4 WorldViewProjectionMatrix;\nuniform mat4 WorldViewMatrix;\n"
                           "uniform vec4 BlendColor;\nuniform vec4 Color = vec4(1.0);\n"
                           "uniform sampler2D tex0;\nuniform sampler2D tex1;\n"
                           "VARYING vec2 v_TexCoord;\n"
                           "#ifdef VERTEX_STAGE\n"
                           "vec4 QuadVS() { v_TexCoord = a_TexCoord0.xy; return ProjectionMatrix * (ViewMatrix * "
                           "(WorldMatrix * a_Position)); }\n"
                           "#endif\n"
                           "#ifdef PIXEL_STAGE\n"
                           "vec4 QuadPS() { return texture(tex0, v_TexCoord) * Color * (Diffuse + Ambient); }\n"
                           "#endif\n"
                           "technique tec0 { pass { vertex = QuadVS; pixel = QuadPS; AlphaBlendEnable = true;\n"
                           "  SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; ZEnable = false; CullMode = None; } }\n";

// The layout must match the vertex format set in DrawFrame: a position of three floats, then one
// texture coordinate of two.
struct SVertex
{
  float x, y, z, u, v;
};

// An OpenGL device on the EGL platform with effects compiled from EFFECT.
class CEffectBench
{
public:
  // A failed step records its message and returns instead of throwing, so the object is still
  // complete and the destructor releases whatever had been created by then. Callers must check
  // GetError before they use the device or the effects.
  explicit CEffectBench(int effects)
  {
    m_Platform = std::make_shared<CEGLPlatform>();
    if (!m_Platform->IsReady())
    {
      m_Error = m_Platform->GetError();
      return;
    }
    m_Direct3D = new CGLDirect3D(m_Platform);
    D3DPRESENT_PARAMETERS parameters = WindowedBackBuffer(WIDTH, HEIGHT, false);
    if (FAILED(m_Direct3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                        &m_Device)))
    {
      m_Error = "no OpenGL device";
      return;
    }
    const std::string text = EFFECT;
    // Each effect is compiled separately from the same text, and joins the list only once it has
    // been built, so the destructor meets no null entry.
    for (int i = 0; i < effects; ++i)
    {
      ID3DXEffect* effect = nullptr;
      if (FAILED(D3DXCreateEffect(m_Device, text.data(), static_cast<UINT>(text.size()), nullptr, nullptr, 0, nullptr,
                                  &effect, nullptr)))
      {
        m_Error = "the effect does not build";
        return;
      }
      m_Effects.push_back(effect);
    }
  }
  // Releases in the reverse order of creation: the effects, the device, then the Direct3D object.
  // The platform is a member, so this object's hold on it ends only after this body has run.
  ~CEffectBench()
  {
    for (ID3DXEffect* effect : m_Effects)
      effect->Release();
    if (m_Device != nullptr)
      m_Device->Release();
    if (m_Direct3D != nullptr)
      m_Direct3D->Release();
  }
  // A copy would hold the same raw interfaces and release them a second time.
  CEffectBench(const CEffectBench&) = delete;
  CEffectBench& operator=(const CEffectBench&) = delete;

  // Empty when ready.
  const std::string& GetError() const { return m_Error; }
  IDirect3DDevice9* GetDevice() const { return m_Device; }
  const std::vector<ID3DXEffect*>& GetEffects() const { return m_Effects; }

private:
  std::shared_ptr<CEGLPlatform> m_Platform;
  IDirect3D9* m_Direct3D = nullptr;
  IDirect3DDevice9* m_Device = nullptr;
  std::vector<ID3DXEffect*> m_Effects;
  std::string m_Error;
};

// Every view sets its view and projection matrices on every effect, by name.
void BM_ViewMatricesByName(benchmark::State& state)
{
  CEffectBench bench(EFFECTS);
  if (!bench.GetError().empty())
  {
    state.SkipWithError(bench.GetError().c_str());
    return;
  }
  Matrix4 view, projection;
  // Bottom is the height and top is 0, so y grows downwards from the upper left corner.
  D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, static_cast<float>(WIDTH), static_cast<float>(HEIGHT), 0.0f, 0.0f,
                             1.0f);
  for (auto _ : state)
    for (ID3DXEffect* effect : bench.GetEffects())
    {
      benchmark::DoNotOptimize(effect->SetMatrix("ViewMatrix", &view));
      benchmark::DoNotOptimize(effect->SetMatrix("ProjectionMatrix", &projection));
    }
  // Two matrices on each of 64 effects make 128 items an iteration, so the reported rate is per
  // matrix set.
  state.SetItemsProcessed(state.iterations() * EFFECTS * 2);
}
BENCHMARK(BM_ViewMatricesByName)->Unit(benchmark::kMicrosecond);

// The caller owns the returned reference and must release it.
IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device)
{
  IDirect3DTexture9* texture = nullptr;
  device->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
  D3DLOCKED_RECT locked;
  texture->LockRect(0, &locked, nullptr, 0);
  auto* pixels = static_cast<uint32_t*>(locked.pBits);
  for (uint32_t y = 0; y < 32; ++y)
    for (uint32_t x = 0; x < 32; ++x)
      pixels[y * 32 + x] = 0xC0000000u | (x * 8) << 16 | (y * 8) << 8 | 0x80;
  texture->UnlockRect(0);
  return texture;
}

// The caller sets the view, projection, colour and texture beforehand; only the world matrix
// changes here.
void DrawFrame(IDirect3DDevice9* device, ID3DXEffect* effect, const std::vector<SVertex>& vertices)
{
  device->BeginScene();
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  effect->SetTechnique("tec0");
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  for (int i = 0; i < QUADS; ++i)
  {
    Matrix4 world;
    // Row 3 holds the translation, so quads shift right by 0, 1, 2, 0 and so on. Neighbouring
    // draws therefore never share a matrix, and each commit has a real change to pass on.
    world.m[3][0] = static_cast<float>(i % 3);
    effect->SetMatrix("WorldMatrix", &world);
    // Inside a begun pass a changed parameter reaches the device only through this call; without
    // it the quad would be drawn with the previous matrix.
    effect->CommitChanges();
    // Two strip triangles take four vertices, so quad 10 starts at vertex 40.
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, &vertices[static_cast<size_t>(i) * 4], sizeof(SVertex));
  }
  effect->EndPass();
  effect->End();
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}

// 1,000 quads in one pass, a world matrix committed before each draw, timed until the renderer has finished.
void BM_EffectFrame(benchmark::State& state)
{
  CEffectBench bench(1);
  if (!bench.GetError().empty())
  {
    state.SkipWithError(bench.GetError().c_str());
    return;
  }
  IDirect3DDevice9* device = bench.GetDevice();
  ID3DXEffect* effect = bench.GetEffects().front();
  Matrix4 identity, projection;
  D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, static_cast<float>(WIDTH), static_cast<float>(HEIGHT), 0.0f, 0.0f,
                             1.0f);
  effect->SetMatrix("WorldMatrix", &identity);
  effect->SetMatrix("ViewMatrix", &identity);
  effect->SetMatrix("ProjectionMatrix", &projection);
  const Vector4 white{1.0f, 1.0f, 1.0f, 1.0f};
  // The pixel stage multiplies the texture by Diffuse plus Ambient, while Color keeps the default
  // of one given in the effect's text.
  effect->SetVector("Diffuse", &white);
  IDirect3DTexture9* texture = MakeTexture(device);
  effect->SetTexture("tex0", texture);
  std::vector<SVertex> vertices;
  for (int i = 0; i < QUADS; ++i)
  {
    // The multipliers scatter the quads, and the modulo keeps them within the target: quad 27
    // gives 999 % 992 = 7, so x is 6.5. The half pixel follows Direct3D 9's rule that pixel
    // centres lie on whole coordinates.
    const float x = static_cast<float>((i * 37) % (WIDTH - 32)) - 0.5f;
    const float y = static_cast<float>((i * 53) % (HEIGHT - 32)) - 0.5f;
    // Strip order: upper left, upper right, lower left, lower right.
    vertices.insert(vertices.end(), {{x, y, 0, 0, 0}, {x + 32, y, 0, 1, 0}, {x, y + 32, 0, 0, 1}, {x + 32, y + 32, 0, 1, 1}});
  }
  // One frame is drawn and finished before the timing, which keeps first-use work out of the
  // measured frames.
  DrawFrame(device, effect, vertices);
  glFinish();
  for (auto _ : state)
  {
    DrawFrame(device, effect, vertices);
    // OpenGL may queue commands, so without this wait the loop could time little more than their
    // submission.
    glFinish();
  }
  // The effect lets go of the texture before the last local reference is released.
  effect->SetTexture("tex0", nullptr);
  texture->Release();
}
// Wall time is used because the renderer may work on other threads, whose time the main thread's
// CPU clock would miss.
BENCHMARK(BM_EffectFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
