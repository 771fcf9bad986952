// The message digest over a large input in one piece and in the file forms' 1,024-byte pieces.
#include "core/md5.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_MD5(benchmark::State& state)
{
  const size_t piece = static_cast<size_t>(state.range(0));
  const std::vector<unsigned char> bytes(100u << 20, 0x5a);
  for (auto _ : state)
  {
    MD5 context;
    for (size_t done = 0; done < bytes.size(); done += piece)
      context.update(bytes.data() + done, static_cast<uint32_t>(piece));
    context.finalize();
    char text[33];
    benchmark::DoNotOptimize(context.hex_digest(text));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_MD5)->Arg(100 << 20)->Arg(1024)->Unit(benchmark::kMillisecond);
