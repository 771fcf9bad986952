// The map's frame on the large generated world (about 10,900 provinces, 2,850 quads), through the recording back
// end: the visible-quad step alone with a camera that moves every frame at height 330, so that each frame
// recomputes the visible set and places every province's objects again (goal 0.5 ms), and with a still camera.
#include "benchmap.h"
#include "benchworld.h"

#include "core/log.h"
#include "gfx/graphicssettings.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "ingame/mapcamera.h"
#include "recording/recordingdirect3d.h"
#include "scene/renderview.h"
#include "script/keywords.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void VisibleQuads(benchmark::State& state, bool moving)
{
  BuildKeywordTable();
  MountBenchWorld(true);
  const SMapLoadResult loaded = LoadMap(nullptr);
  if (loaded.map == nullptr)
  {
    state.SkipWithError(loaded.error.GetBuffer());
    return;
  }
  std::unique_ptr<CMap> map(loaded.map);
  auto record = std::make_shared<CCallRecord>();
  SetDirect3DFactory([record](UINT) -> IDirect3D9* { return new CRecordingDirect3D(record); });
  SetLogWriter(new NullLogWriter);
  CGraphicsSettings settings(1024, 768);
  {
    auto graphics = std::make_unique<CTorGraphics>(nullptr, &settings);
    auto graphical = std::make_unique<CTorGraphicalMap>(graphics.get(), map.get());
    CMapCamera camera(graphics.get(), map->GetWidth(), map->GetHeight());
    const float x = static_cast<float>(map->GetWidth()) / 2.0f;
    const float y = static_cast<float>(map->GetHeight()) / 2.0f;
    camera.SetPosition(x, y);
    camera.SetHeight(330.0f);
    CRenderView view(1024, 768);
    view.SetCamera(camera);
    CProvinceManager& manager = graphical->GetProvinceManager();
    manager.SetCamera(&camera);
    manager.UpdateVisibleQuads(&camera, &view, false);
    int32_t frame = 0;
    for (auto _ : state)
    {
      if (moving)
        camera.SetPosition(x + static_cast<float>(++frame % 2), y);
      manager.UpdateVisibleQuads(&camera, &view, false);
    }
    state.counters["visible quads"] = static_cast<double>(manager.GetVisibleQuads().size());
  }
  map.reset();
  SetDirect3DFactory({});
}

void BM_UpdateVisibleQuadsMovingLarge(benchmark::State& state) { VisibleQuads(state, true); }
BENCHMARK(BM_UpdateVisibleQuadsMovingLarge)->Unit(benchmark::kMillisecond);

void BM_UpdateVisibleQuadsStillLarge(benchmark::State& state) { VisibleQuads(state, false); }
BENCHMARK(BM_UpdateVisibleQuadsStillLarge)->Unit(benchmark::kMillisecond);
} // namespace
