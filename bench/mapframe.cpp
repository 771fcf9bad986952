// The map's frame on the large generated world (about 10,900 provinces, 2,850 quads), through the recording back
// end: the visible-quad step alone with a camera that moves every frame at height 330, so that each frame
// recomputes the visible set and places every province's objects again (goal 0.5 ms), and with a still camera.
#include "benchgraphicalmap.h"

#include "scene/renderview.h"

#include <benchmark/benchmark.h>

namespace
{
void VisibleQuads(benchmark::State& state, bool moving)
{
  OverGraphicalMap(state, true,
                   [moving](benchmark::State& state, CProvinceManager& manager, CMapCamera& camera, const CMap&)
                   {
                     const CPoint<float> middle = camera.GetPosition();
                     camera.SetHeight(330.0f);
                     CRenderView view(1024, 768);
                     view.SetCamera(camera);
                     manager.UpdateVisibleQuads(&camera, &view, false);
                     int32_t frame = 0;
                     for (auto _ : state)
                     {
                       if (moving)
                         camera.SetPosition(middle.x + static_cast<float>(++frame % 2), middle.y);
                       manager.UpdateVisibleQuads(&camera, &view, false);
                     }
                     state.counters["visible quads"] = static_cast<double>(manager.GetVisibleQuads().size());
                   });
}

void BM_UpdateVisibleQuadsMovingLarge(benchmark::State& state) { VisibleQuads(state, true); }
BENCHMARK(BM_UpdateVisibleQuadsMovingLarge)->Unit(benchmark::kMillisecond);

void BM_UpdateVisibleQuadsStillLarge(benchmark::State& state) { VisibleQuads(state, false); }
BENCHMARK(BM_UpdateVisibleQuadsStillLarge)->Unit(benchmark::kMillisecond);
} // namespace
