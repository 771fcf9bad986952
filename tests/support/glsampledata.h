// Test helper: what drawing through the graphics object on the OpenGL back end needs — the keyword table,
// the sample world as the only data folder, and a Direct3D factory making OpenGL objects on an EGL display.
// Call it under ASSERT_NO_FATAL_FAILURE; the test resets the factory when it ends.
#pragma once

#include "core/string.h"
#include "files/virtualfilesystem.h"
#include "gfx/device.h"
#include "gfx/graphicssettings.h"
#include "gl/gldevice.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "support/eglplatform.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <memory>

inline void InstallGLBackEndOnSampleData(std::shared_ptr<CEGLPlatform>& platform)
{
  BuildKeywordTable();
  ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
  const CString data(KESTREL_DATA_DIR);
  VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
  platform = std::make_shared<CEGLPlatform>();
  ASSERT_TRUE(platform->IsReady()) << platform->GetError();
  std::shared_ptr<CEGLPlatform> shared = platform;
  SetDirect3DFactory([shared](UINT) -> IDirect3D9* { return new CGLDirect3D(shared); });
}

// The top-left corner of the device's back buffer (the device must be an OpenGL one).
inline SImage ReadBackBufferCorner(IDirect3DDevice9* device, uint32_t width, uint32_t height)
{
  std::vector<uint32_t> pixels;
  static_cast<CGLDevice*>(device)->ReadBackBuffer(pixels);
  IDirect3DSurface9* backBuffer = nullptr;
  D3DSURFACE_DESC desc{};
  if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)))
  {
    backBuffer->GetDesc(&desc);
    backBuffer->Release();
  }
  SImage image;
  image.width = width;
  image.height = height;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      image.pixels.push_back(pixels[static_cast<size_t>(y) * desc.Width + x]);
  return image;
}

// The 2D layer drawn on the tests' blue-grey background; the top-left corner of the back buffer.
inline SImage Draw2dLayerCorner(CGraphics& graphics, uint32_t width, uint32_t height)
{
  graphics.BeginScene(false);
  graphics.ClearToColor(0x20, 0x30, 0x40);
  graphics.RenderScene(false);
  graphics.EndScene();
  return ReadBackBufferCorner(graphics.GetDevice(), width, height);
}

// A graphics object on the OpenGL back end over the sample data, full screen at 1024 × 768; the test lets its
// objects go before it ends.
class GLGraphicsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(InstallGLBackEndOnSampleData(m_Platform));
    m_Settings.SetFullScreen(true);
    m_Graphics = std::make_unique<CGraphics>(nullptr, &m_Settings);
  }
  void TearDown() override
  {
    m_Graphics.reset();
    SetDirect3DFactory({});
    VirtualFileSystem::Shutdown();
  }

  std::shared_ptr<CEGLPlatform> m_Platform;
  CGraphicsSettings m_Settings{1024, 768};
  std::unique_ptr<CGraphics> m_Graphics;
};
