// The front end's frame: the main menu over the graphical map of the sample world and of the large generated
// world (about 10,900 provinces), on OpenGL (Mesa's llvmpipe under EGL) at 1024 x 768, each frame waited for
// to its end. The map, the windows and the front end are made once per world.
#include "benchfrontend.h"

#include <benchmark/benchmark.h>

namespace
{
void FrontEndFrame(benchmark::State& state, bool large)
{
  RunFrontEnd(state, large, [](CFrontEnd&) {}, DrawFrontEndFrame);
}

void BM_FrontEndFrameSample(benchmark::State& state) { FrontEndFrame(state, false); }
BENCHMARK(BM_FrontEndFrameSample)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

void BM_FrontEndFrameLarge(benchmark::State& state) { FrontEndFrame(state, true); }
BENCHMARK(BM_FrontEndFrameLarge)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();
} // namespace
