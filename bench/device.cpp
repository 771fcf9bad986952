// The device layer: a frame of 1,000 textured, alpha-tested 32 × 32 quads, one draw from memory each, at
// 1024 × 768 on the OpenGL back end (Mesa's software renderer through EGL; LP_NUM_THREADS sets its
// threads), timed until the renderer has finished; and the same frame on the recording back end in its
// counting mode, which is what the device layer itself costs.
#include "../tests/support/eglplatform.h"
#include "../tests/support/presentparameters.h"
#include "gl/gldirect3d.h"
#include "gl/glheaders.h"
#include "recording/recordingdirect3d.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <memory>
#include <vector>

namespace
{
constexpr UINT WIDTH = 1024;
constexpr UINT HEIGHT = 768;
constexpr int QUADS = 1000;

// The field order must match the vertex format set in DrawFrame: three position floats, then one
// pair of texture coordinates, 20 bytes in all.
struct SVertex
{
  float x, y, z, u, v;
};

D3DPRESENT_PARAMETERS Parameters() { return WindowedBackBuffer(WIDTH, HEIGHT); }

// A 32 × 32 texture whose alpha falls off from its centre, so the test drops its corners.
IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device)
{
  IDirect3DTexture9* texture = nullptr;
  // The managed pool lets the processor lock the texture and write to it directly. The caller owns
  // the returned reference and must release it.
  device->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
  D3DLOCKED_RECT locked;
  texture->LockRect(0, &locked, nullptr, 0);
  auto* pixels = static_cast<uint32_t*>(locked.pBits);
  for (uint32_t y = 0; y < 32; ++y)
    for (uint32_t x = 0; x < 32; ++x)
    {
      const int dx = static_cast<int>(x) - 16, dy = static_cast<int>(y) - 16;
      // The clamp keeps a negative result from wrapping into the colour bits. Texel (16, 16) gets
      // 255, while corner (0, 0) gives 255 - 512 and so 0.
      const uint32_t alpha = static_cast<uint32_t>(std::max(0, 255 - (dx * dx + dy * dy)));
      pixels[y * 32 + x] = alpha << 24 | (x * 8) << 16 | (y * 8) << 8 | 0x80;
    }
  texture->UnlockRect(0);
  return texture;
}

std::vector<SVertex> Quads()
{
  std::vector<SVertex> vertices;
  for (int i = 0; i < QUADS; ++i)
  {
    // The modulo keeps each quad inside the target: quad 27 gives 999 % 992 = 7, so x is 6.5.
    // Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift lines texels up
    // with pixels one to one.
    const float x = static_cast<float>((i * 37) % (WIDTH - 32)) - 0.5f;
    const float y = static_cast<float>((i * 53) % (HEIGHT - 32)) - 0.5f;
    // Top left, top right, bottom left, bottom right: the order a strip needs to cover the square
    // with two triangles.
    vertices.insert(vertices.end(), {{x, y, 0, 0, 0}, {x + 32, y, 0, 1, 0}, {x, y + 32, 0, 0, 1}, {x + 32, y + 32, 0, 1, 1}});
  }
  return vertices;
}

void DrawFrame(IDirect3DDevice9* device, IDirect3DTexture9* texture, const std::vector<SVertex>& vertices)
{
  device->BeginScene();
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  Matrix4 projection;
  // Maps one unit to one pixel with y growing downwards, so the positions from Quads need no other
  // transform.
  D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, static_cast<float>(WIDTH), static_cast<float>(HEIGHT), 0.0f, 0.0f,
                             1.0f);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  // With the comparison below, a texel passes when its squared distance from the centre is at most
  // 247.
  device->SetRenderState(D3DRS_ALPHAREF, 8);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  device->SetTexture(0, texture);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  // Each quad owns four consecutive vertices, hence the stride of 4 in the index.
  for (int i = 0; i < QUADS; ++i)
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, &vertices[static_cast<size_t>(i) * 4], sizeof(SVertex));
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}

void BM_OpenGLFrame(benchmark::State& state)
{
  auto platform = std::make_shared<CEGLPlatform>();
  if (!platform->IsReady())
  {
    state.SkipWithError(platform->GetError().c_str());
    return;
  }
  IDirect3D9* direct3d = new CGLDirect3D(platform);
  D3DPRESENT_PARAMETERS parameters = Parameters();
  IDirect3DDevice9* device = nullptr;
  if (FAILED(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                    &device)))
  {
    state.SkipWithError("no OpenGL device");
    direct3d->Release();
    return;
  }
  IDirect3DTexture9* texture = MakeTexture(device);
  const std::vector<SVertex> vertices = Quads();
  // One untimed frame keeps work done only on first use out of the measurement.
  DrawFrame(device, texture, vertices);
  glFinish();
  for (auto _ : state)
  {
    DrawFrame(device, texture, vertices);
    // OpenGL may return before drawing is done; without this wait the loop would time little more
    // than the queueing of commands.
    glFinish();
  }
  texture->Release();
  device->Release();
  direct3d->Release();
}
// Wall time is needed because processor time of the calling thread would miss work on the
// renderer's own threads.
BENCHMARK(BM_OpenGLFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecordedFrame(benchmark::State& state)
{
  auto record = std::make_shared<CCallRecord>();
  record->SetCounting(true);
  IDirect3D9* direct3d = new CRecordingDirect3D(record);
  D3DPRESENT_PARAMETERS parameters = Parameters();
  IDirect3DDevice9* device = nullptr;
  direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device);
  IDirect3DTexture9* texture = MakeTexture(device);
  const std::vector<SVertex> vertices = Quads();
  for (auto _ : state)
    DrawFrame(device, texture, vertices);
  // Each iteration is one frame, for which DrawFrame makes 1,013 device calls: 11 before the
  // quads, 1,000 draws and 2 after.
  state.counters["calls"] = static_cast<double>(record->GetCount()) / static_cast<double>(state.iterations());
  texture->Release();
  device->Release();
  direct3d->Release();
}
BENCHMARK(BM_RecordedFrame)->Unit(benchmark::kMicrosecond);
} // namespace
