// Benchmark helper: the graphics object's Direct3D factory making OpenGL objects on an EGL display. The
// benchmark resets the factory when it ends.
#pragma once

#include "../tests/support/eglplatform.h"
#include "gl/gldirect3d.h"
#include "gl/glheaders.h"
#include "scene/graphics.h"

#include <benchmark/benchmark.h>

#include <memory>

// False, with the benchmark skipped, where no EGL display can be had.
inline bool UseOpenGLBackEnd(benchmark::State& state)
{
  auto platform = std::make_shared<CEGLPlatform>();
  if (!platform->IsReady())
  {
    state.SkipWithError(platform->GetError().c_str());
    return false;
  }
  SetDirect3DFactory([platform](UINT) -> IDirect3D9* { return new CGLDirect3D(platform); });
  return true;
}

// One frame of the main 2D layer drawn, presented and waited for to its end.
inline void Draw2dFrameAndWait(CGraphics& graphics)
{
  graphics.BeginScene(false);
  graphics.Clear();
  graphics.RenderScene(false);
  graphics.EndScene();
  graphics.Present();
  glFinish();
}
