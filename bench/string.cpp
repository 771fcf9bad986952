// Engine string: the hash that every string-keyed table of the engine uses.
#include "core/string.h"

#include <benchmark/benchmark.h>

static void BM_StringHash(benchmark::State& state)
{
  const CString key("LOCALISATION_KEY_OF_TYPICAL_LENGTH");
  for (auto _ : state)
    benchmark::DoNotOptimize(key.Hash());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * key.GetLength());
}
BENCHMARK(BM_StringHash);
