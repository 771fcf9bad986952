// Province picking and placement on the sample world and on the large generated world (about 10,900
// provinces), through the recording back end: picks of screen points spread over a 1024 x 768 view looking
// down on the map, and one frame's placement of every province's object tree round the camera.
#include "benchmap.h"
#include "benchworld.h"

#include "core/log.h"
#include "gfx/graphicssettings.h"
#include "graphics/provinceobjects.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "ingame/mapcamera.h"
#include "recording/recordingdirect3d.h"
#include "scene/renderview.h"
#include "script/keywords.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace
{
// The world made once, then the measured body over its province manager and the camera over its middle.
void OverWorld(benchmark::State& state, bool large,
               const std::function<void(benchmark::State&, CProvinceManager&, CMapCamera&, const CMap&)>& body)
{
  BuildKeywordTable();
  MountBenchWorld(large);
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
    camera.SetPosition(static_cast<float>(map->GetWidth()) / 2.0f, static_cast<float>(map->GetHeight()) / 2.0f);
    CProvinceManager& manager = graphical->GetProvinceManager();
    manager.SetCamera(&camera);
    body(state, manager, camera, *map);
  }
  state.counters["provinces"] = map->GetProvinceCount();
  map.reset();
  SetDirect3DFactory({});
}

void Picks(benchmark::State& state, bool large)
{
  OverWorld(state, large,
            [](benchmark::State& state, CProvinceManager& manager, CMapCamera&, const CMap&)
            {
              const CRenderView view(Vector3{0.0f, 400.0f, 0.0f}, Vector3{0.0f, 0.0f, 0.0f},
                                     Vector3{0.0f, 0.0f, 1.0f}, false, 0.785f, 1024.0f / 768.0f, 8.0f, 2500.0f, true,
                                     0, 1024 | (768u << 16));
              int64_t hits = 0;
              uint32_t n = 0;
              for (auto _ : state)
              {
                // A walk over the screen that visits scattered points.
                n = n * 1664525u + 1013904223u;
                const auto x = static_cast<float>((n >> 8) % 1024u);
                const auto y = static_cast<float>((n >> 20) % 768u);
                hits += manager.PickProvince(x, y, &view) != nullptr ? 1 : 0;
              }
              state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
            });
}

void Placement(benchmark::State& state, bool large)
{
  OverWorld(state, large,
            [](benchmark::State& state, CProvinceManager& manager, CMapCamera& camera, const CMap& map)
            {
              const int32_t width = map.GetWidth();
              const Vector3 position = {camera.GetPosition().x, 0.0f, camera.GetPosition().y};
              for (auto _ : state)
                for (CProvinceGraphics* entry : manager.GetEntries())
                  if (entry != nullptr)
                    PlaceProvinceObjectTree(position, &entry->GetProvinceObject(), width, 800, -1);
            });
}

void BM_PickProvinceSample(benchmark::State& state) { Picks(state, false); }
BENCHMARK(BM_PickProvinceSample)->Unit(benchmark::kMicrosecond)->Iterations(100000);

void BM_PickProvinceLarge(benchmark::State& state) { Picks(state, true); }
BENCHMARK(BM_PickProvinceLarge)->Unit(benchmark::kMicrosecond)->Iterations(100000);

void BM_PlaceProvinceObjectsSample(benchmark::State& state) { Placement(state, false); }
BENCHMARK(BM_PlaceProvinceObjectsSample)->Unit(benchmark::kMillisecond);

void BM_PlaceProvinceObjectsLarge(benchmark::State& state) { Placement(state, true); }
BENCHMARK(BM_PlaceProvinceObjectsLarge)->Unit(benchmark::kMillisecond);
} // namespace
