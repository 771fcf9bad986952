// World creation: the graphical map made on the sample world and on the large generated world (about 10,900
// provinces) through the recording back end, with the seconds of every stage taken from the province
// manager's "Timing" lines. The map is loaded once per world; each iteration makes and destroys the map layer.
#include "benchgraphicalmap.h"
#include "benchmap.h"

#include "core/log.h"
#include "gfx/graphicssettings.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "log/logcategories.h"
#include "recording/recordingdirect3d.h"
#include "script/keywords.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace
{
// Keeps the seconds of every "Timing" line ("text<seconds>") by its text.
class StageLog : public LogWriter
{
public:
  void Write(uint32_t category, const std::string&, int, const std::string& text) override
  {
    if (category != LOG_TIMING)
      return;
    const size_t open = text.rfind('<');
    if (open == std::string::npos)
      return;
    std::string stage = text.substr(0, open);
    while (!stage.empty() && stage.back() == ' ')
      stage.pop_back();
    m_Seconds[stage] += std::strtod(text.c_str() + open + 1, nullptr);
  }

  std::map<std::string, double> m_Seconds;
};

void CreateWorldTimed(benchmark::State& state, bool large)
{
  std::shared_ptr<CCallRecord> record;
  std::unique_ptr<CMap> map = LoadMapForRecordingDevice(state, large, record);
  if (map == nullptr)
    return;
  CGraphicsSettings settings(1024, 768);
  auto graphics = std::make_unique<CTorGraphics>(nullptr, &settings);
  auto* log = new StageLog;
  SetLogWriter(log);
  for (auto _ : state)
  {
    auto graphical = std::make_unique<CTorGraphicalMap>(graphics.get(), map.get());
    state.PauseTiming();
    graphical.reset();
    record->Clear();
    state.ResumeTiming();
  }
  for (const auto& [stage, seconds] : log->m_Seconds)
    state.counters[stage + " ms"] = benchmark::Counter(1000.0 * seconds / static_cast<double>(state.iterations()));
  state.counters["provinces"] = map->GetProvinceCount();
  SetLogWriter(new NullLogWriter);
  graphics.reset();
  map.reset();
  SetDirect3DFactory({});
}

void BM_CreateWorldSample(benchmark::State& state) { CreateWorldTimed(state, false); }
BENCHMARK(BM_CreateWorldSample)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_CreateWorldLarge(benchmark::State& state) { CreateWorldTimed(state, true); }
BENCHMARK(BM_CreateWorldLarge)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
} // namespace
