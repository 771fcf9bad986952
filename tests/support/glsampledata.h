// Test helper: what drawing through the graphics object on the OpenGL back end needs — the keyword table,
// the sample world as the only data folder, and a Direct3D factory making OpenGL objects on an EGL display.
// Call it under ASSERT_NO_FATAL_FAILURE; the test resets the factory when it ends.
#pragma once

#include "core/string.h"
#include "files/virtualfilesystem.h"
#include "gfx/device.h"
#include "gl/gldevice.h"
#include "script/keywords.h"
#include "support/eglplatform.h"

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
