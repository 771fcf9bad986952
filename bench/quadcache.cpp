// The quad mesh cache of the large generated world (about 10,900 provinces, 2,850 quads) through the recording
// back end: world creation that builds every quad's meshes and writes the cache (goal 20 s on one core), and
// one at a later start that loads it (goal 1 s for the quads).
#include "benchmap.h"
#include "benchworld.h"

#include "core/log.h"
#include "gfx/graphicssettings.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphics.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "recording/recordingdirect3d.h"
#include "scene/scene.h"
#include "script/keywords.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>

namespace
{
struct SQuadBench
{
  std::unique_ptr<CMap> map;
  std::string error;
  std::shared_ptr<CCallRecord> record = std::make_shared<CCallRecord>();
  CGraphicsSettings settings{1024, 768};
  std::unique_ptr<CTorGraphics> graphics;
  std::array<std::unique_ptr<CScene>, CProvinceManager::LAYER_COUNT> scenes;

  SQuadBench()
  {
    BuildKeywordTable();
    MountBenchWorld(true);
    const SMapLoadResult loaded = LoadMap(nullptr);
    if (loaded.map == nullptr)
    {
      error = loaded.error.GetBuffer();
      return;
    }
    map.reset(loaded.map);
    SetDirect3DFactory([this](UINT) -> IDirect3D9* { return new CRecordingDirect3D(record); });
    graphics = std::make_unique<CTorGraphics>(nullptr, &settings);
    for (auto& scene : scenes)
      scene = std::make_unique<CScene>();
  }
  ~SQuadBench()
  {
    graphics.reset();
    map.reset();
    SetDirect3DFactory({});
  }

  void CreateWorld()
  {
    std::array<CScene*, CProvinceManager::LAYER_COUNT> layers{};
    for (size_t i = 0; i < layers.size(); ++i)
      layers[i] = scenes[i].get();
    CProvinceManager manager(graphics.get(), map.get(), layers);
    manager.CreateWorld(nullptr);
    record->Clear();
  }
  void RemoveIndex() const
  {
    std::filesystem::remove(std::filesystem::path(VirtualFileSystem::GetWriteFolder().GetBuffer()) /
                            (map->GetCacheFolder() + "quad_index.bin").GetBuffer());
  }
};

SQuadBench& GetQuadBench()
{
  static SQuadBench bench;
  return bench;
}

void BM_WorldCreationBuildingTheQuadCache(benchmark::State& state)
{
  SQuadBench& bench = GetQuadBench();
  if (bench.map == nullptr)
  {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  for (auto _ : state)
  {
    state.PauseTiming();
    bench.RemoveIndex();
    state.ResumeTiming();
    bench.CreateWorld();
  }
}
BENCHMARK(BM_WorldCreationBuildingTheQuadCache)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_WorldCreationLoadingTheQuadCache(benchmark::State& state)
{
  SQuadBench& bench = GetQuadBench();
  if (bench.map == nullptr)
  {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  // One start writes the cache and the stamp.
  bench.CreateWorld();
  bench.map->WriteCacheVersion();
  for (auto _ : state)
    bench.CreateWorld();
}
BENCHMARK(BM_WorldCreationLoadingTheQuadCache)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace
