// Map loading: the whole loading of the large generated world (about 10,900 provinces) as the start-up runs it
// (the map, the renderer's cache and the stamp), at a first start and from the caches, with the time of each
// stage taken from the map's "Timing" lines. KESTREL_BENCH_WORLD may name a data folder that holds
// the world; otherwise it is generated into a temporary folder (tools/mapgen, --scale 29).
#include "benchworld.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "map/map.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace
{
// Keeps the seconds of every "Timing" line by its text.
class TimingLog : public LogWriter
{
public:
  void Write(uint32_t category, const std::string&, int, const std::string& text) override
  {
    if (category != LOG_TIMING)
      return;
    const size_t open = text.find('<');
    const size_t close = text.find("> ");
    if (open == std::string::npos || close == std::string::npos)
      return;
    std::string stage = text.substr(close + 2);
    while (!stage.empty() && (stage.back() == '\n' || stage.back() == '.'))
      stage.pop_back();
    m_Seconds[stage] += std::strtod(text.c_str() + open + 1, nullptr);
  }

  std::map<std::string, double> m_Seconds;
};

// Loads the map once per iteration; with fromCaches the caches of a first load are read, otherwise each load
// starts without any (a first start).
void LoadMapTimed(benchmark::State& state, bool fromCaches)
{
  const SBenchWorld& world = GetBenchWorld();
  const std::filesystem::path caches = world.temporary / "user" / "map" / "cache";
  std::filesystem::remove_all(caches);
  if (fromCaches)
  {
    const SMapLoadResult first = LoadMap(nullptr);
    delete first.map;
  }
  auto* log = new TimingLog;
  SetLogWriter(log);
  int32_t provinces = 0;
  for (auto _ : state)
  {
    if (!fromCaches)
    {
      state.PauseTiming();
      std::filesystem::remove_all(caches);
      state.ResumeTiming();
    }
    const SMapLoadResult result = LoadMap(nullptr);
    if (result.map == nullptr)
    {
      state.SkipWithError(result.error.GetBuffer());
      break;
    }
    provinces = result.map->GetProvinceCount();
    if (result.map->IsRebuildingCaches() == fromCaches)
    {
      state.SkipWithError(fromCaches ? "the caches were made again" : "the caches were read");
      break;
    }
    state.PauseTiming();
    delete result.map;
    state.ResumeTiming();
  }
  for (const auto& [stage, seconds] : log->m_Seconds)
    state.counters[stage] = benchmark::Counter(seconds / static_cast<double>(state.iterations()));
  state.counters["provinces"] = provinces;
  state.SetLabel(world.folder);
  SetLogWriter(new NullLogWriter);
}

void BM_LoadMapFirstStart(benchmark::State& state) { LoadMapTimed(state, false); }
BENCHMARK(BM_LoadMapFirstStart)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LoadMapFromCaches(benchmark::State& state) { LoadMapTimed(state, true); }
BENCHMARK(BM_LoadMapFromCaches)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
} // namespace
