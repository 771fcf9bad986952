// The map-mode colours of the generated large world on the recording back end: switching to the political mode
// colours every province and refills the map's colour textures (goal 3 ms); the colouring alone beside it.
#include "benchgraphicalmap.h"

#include "graphics/provincemanager.h"
#include "graphics/torgraphicalmap.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_ShowPoliticalModeLarge(benchmark::State& state)
{
  OverGraphicalMap(state, true,
                   [](benchmark::State& s, CProvinceManager& manager, CMapCamera&, const CMap&)
                   {
                     CTorGraphicalMap* graphical = manager.GetGraphicalMap();
                     for (auto _ : s)
                       graphical->ShowMapMode1();
                   });
}
BENCHMARK(BM_ShowPoliticalModeLarge)->Unit(benchmark::kMillisecond);

// The colouring alone, without the textures.
void BM_ColorPoliticalLarge(benchmark::State& state)
{
  OverGraphicalMap(state, true,
                   [](benchmark::State& s, CProvinceManager& manager, CMapCamera&, const CMap&)
                   {
                     for (auto _ : s)
                       manager.ColorPolitical();
                   });
}
BENCHMARK(BM_ColorPoliticalLarge)->Unit(benchmark::kMillisecond);
} // namespace
