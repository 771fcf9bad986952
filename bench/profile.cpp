// Profiling timers: one scope's begin and end under a parent that already has a few children, as a frame's
// sections nest (goal: under 100 ns a pair, the two counter reads included).
#include "core/profile.h"

#include <benchmark/benchmark.h>

static void BM_ProfileScopePair(benchmark::State& state)
{
  ResetProfile();
  CProfileScope frame("frame");
  for (const char* name : {"input", "update", "draw"})
    CProfileScope section(name);
  for (auto _ : state)
  {
    CProfileScope scope("draw");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ProfileScopePair);
