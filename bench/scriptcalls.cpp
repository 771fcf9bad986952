// Calling a script function by name with an integer argument and result, as the factories ask for their
// capacity: 10^5 calls an iteration through the installed table, in the slider state where every machine
// runs them. Goal: under 2 µs a call.
#include "ai/scriptcalls.h"
#include "lua/luainterface.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{
constexpr int32_t CALLS = 100000;

void BM_ScriptCallWithAnInteger(benchmark::State& state)
{
  CloseSliderScriptState();
  if (!LuaInterface::RunText(GetSliderScriptState(), "function GetFactoryCapacity(level) return 10 * level end",
                             "=bench"))
  {
    state.SkipWithError("the script did not run");
    return;
  }
  const SScriptCalls& calls = GetScriptCalls();
  int64_t sum = 0;
  for (auto _ : state)
    for (int32_t n = 0; n < CALLS; ++n)
    {
      int32_t capacity = 0;
      if (!calls.getFactoryCapacity(n & 1023, capacity))
      {
        state.SkipWithError("the call failed");
        return;
      }
      sum += capacity;
    }
  benchmark::DoNotOptimize(sum);
  state.counters["per call"] =
      benchmark::Counter(CALLS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  CloseSliderScriptState();
}
BENCHMARK(BM_ScriptCallWithAnInteger)->Unit(benchmark::kMillisecond);
} // namespace
