// Mesh types: the frustum test of 10,000 instances of the sample cube against one view, as the renderer
// runs it for every instance each frame (goal: 1 ms at most); loading the sample unit's mesh asset (binary
// form) through its type on the OpenGL back end (goal: 2 ms).
#include "benchgl.h"
#include "files/virtualfilesystem.h"
#include "gfx/graphicssettings.h"
#include "recording/recordingdirect3d.h"
#include "scene/graphics.h"
#include "scene/meshtype.h"
#include "scene/renderview.h"
#include "scene/zormeshtype.h"
#include "script/keywords.h"
#include "support/scriptio.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
void BM_MeshTypeIsInFrustum(benchmark::State& state)
{
  BuildKeywordTable();
  VirtualFileSystem::Init(nullptr, nullptr);
  const CString folders[1] = {CString(KESTREL_DATA_DIR)};
  VirtualFileSystem::SetSearchPath(folders, 1, nullptr, false, false);
  auto record = std::make_shared<CCallRecord>();
  record->SetCounting(true);
  SetDirect3DFactory([record](UINT) -> IDirect3D9* { return new CRecordingDirect3D(record); });
  CGraphicsSettings settings(1280, 1024);
  settings.SetFullScreen(false);
  {
    CGraphics graphics(nullptr, &settings);
    CMeshType cube(&graphics.GetEffectHandler());
    cube.SetName("cube");
    // The sample's cube without its effect: the test reads only the bounds.
    {
      cube.ReadFile(*MakeReader("xFile = \"gfx/models/cube.x\""));
    }
    cube.Load(&graphics);
    const CRenderView view({0.0f, 300.0f, -200.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, false, 0.785f, 1.333f,
                           1.0f, 2000.0f, true, 0, 768u << 16 | 1024u);
    // Instances spread over a square larger than the view sees, so that every plane culls some of them.
    std::vector<Matrix4> worlds(10000);
    for (size_t i = 0; i < worlds.size(); ++i)
      worlds[i].SetTranslation({static_cast<float>(i % 100) * 16.0f - 800.0f, static_cast<float>(i % 7),
                                static_cast<float>(i / 100) * 16.0f - 800.0f});
    int64_t inView = 0;
    for (auto _ : state)
    {
      for (const Matrix4& world : worlds)
        inView += cube.IsInFrustum(&world, &view) ? 1 : 0;
      benchmark::DoNotOptimize(inView);
    }
    state.counters["instances"] = static_cast<double>(worlds.size());
    state.counters["in view"] = static_cast<double>(inView) / static_cast<double>(state.iterations());
  }
  SetDirect3DFactory({});
  VirtualFileSystem::Shutdown();
}
BENCHMARK(BM_MeshTypeIsInFrustum)->Unit(benchmark::kMicrosecond);

void BM_ZorMeshTypeLoad(benchmark::State& state)
{
  BuildKeywordTable();
  VirtualFileSystem::Init(nullptr, nullptr);
  const CString folders[1] = {CString(KESTREL_DATA_DIR)};
  VirtualFileSystem::SetSearchPath(folders, 1, nullptr, false, false);
  if (!UseOpenGLBackEnd(state))
  {
    VirtualFileSystem::Shutdown();
    return;
  }
  CGraphicsSettings settings(1024, 768);
  settings.SetFullScreen(true);
  {
    CGraphics graphics(nullptr, &settings);
    CZorMeshType unit(&graphics);
    unit.ReadFile(*MakeReader("file = \"gfx/models/sample_unit.zor\""));
    for (auto _ : state)
    {
      unit.Load(&graphics);
      benchmark::DoNotOptimize(unit.GetLodLists().data());
    }
    state.counters["parts"] = static_cast<double>(unit.GetLodLists()[0].size() + unit.GetLodLists()[1].size());
  }
  SetDirect3DFactory({});
  VirtualFileSystem::Shutdown();
}
BENCHMARK(BM_ZorMeshTypeLoad)->Unit(benchmark::kMillisecond);
} // namespace
