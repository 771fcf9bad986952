// Province picking and placement on the sample world and on the large generated world (about 10,900
// provinces), through the recording back end: picks of screen points spread over a 1024 x 768 view looking
// down on the map, and one frame's placement of every province's object tree round the camera.
#include "benchgraphicalmap.h"

#include "graphics/provinceobjects.h"
#include "scene/renderview.h"

#include <benchmark/benchmark.h>

namespace
{
void Picks(benchmark::State& state, bool large)
{
  OverGraphicalMap(state, large,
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
  OverGraphicalMap(state, large,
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
