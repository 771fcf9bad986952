// The map-mode colours of the generated large world on the recording back end: switching to the political mode
// colours every province and refills the map's colour textures (goal 3 ms); the colouring alone beside it; the
// refresh after 50 provinces changed (borders, textures and fog flags, goal 2 ms).
#include "benchgraphicalmap.h"

#include "graphics/provincemanager.h"
#include "graphics/torgraphicalmap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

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

void BM_RefreshProvinces50Large(benchmark::State& state)
{
  OverGraphicalMap(state, true,
                   [](benchmark::State& s, CProvinceManager& manager, CMapCamera&, const CMap& map)
                   {
                     std::vector<int32_t> ids;
                     const int32_t step = std::max(1, map.GetProvinceCount() / 50);
                     for (int32_t id = 1; ids.size() < 50 && id < map.GetProvinceCount(); id += step)
                       ids.push_back(id);
                     for (auto _ : s)
                       manager.RefreshProvinces(3, ids);
                   });
}
BENCHMARK(BM_RefreshProvinces50Large)->Unit(benchmark::kMillisecond);
} // namespace
