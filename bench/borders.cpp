// The border cells of the large generated world (about 10,900 provinces, 3,712 x 1,856 pixels): computing them
// with their cache file and building the point table from the points where three land provinces meet (goal
// 1.5 s on one core), and the update of country sides and shading after 100 provinces change owner (goal 2 ms).
#include "benchmap.h"

#include "country/country.h"
#include "graphics/bordermanager.h"
#include "map/map.h"
#include "map/mapcache.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/keywords.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace
{
using PointLists = std::vector<std::vector<CPoint<int32_t>>>;

// Per province, its land pixels whose lower or upper neighbour and left or right neighbour belong to two other
// land provinces: the corners of the renderer's border texture.
PointLists CornerPoints(const CMap& map)
{
  PointLists lists(static_cast<size_t>(map.GetProvinceCount()));
  auto land = [&map](int32_t id) { return id > 0 && map.GetTemplate(id) != nullptr && map.GetTemplate(id)->IsLand(); };
  for (int32_t y = 1; y + 1 < map.GetHeight(); ++y)
    for (int32_t x = 1; x + 1 < map.GetWidth(); ++x)
    {
      const int32_t own = map.GetProvinceIdAt(x, y);
      auto isCorner = [&]
      {
        for (const int32_t vertical : {map.GetProvinceIdAt(x, y + 1), map.GetProvinceIdAt(x, y - 1)})
          for (const int32_t horizontal : {map.GetProvinceIdAt(x - 1, y), map.GetProvinceIdAt(x + 1, y)})
            if (vertical != own && horizontal != own && vertical != horizontal && land(vertical) && land(horizontal))
              return true;
        return false;
      };
      if (land(own) && own < map.GetProvinceCount() && isCorner())
        lists[static_cast<size_t>(own)].push_back({x, y});
    }
  return lists;
}

struct SBorderBench
{
  CMap* map = nullptr;
  std::string error;
  PointLists corners;

  SBorderBench()
  {
    BuildKeywordTable();
    map = LoadBenchMap(error);
    if (map == nullptr)
      return;
    if (map->GetMapCache() == nullptr)
      map->MakeMapCache();
    corners = CornerPoints(*map);
  }

  std::unique_ptr<CBorderManager> Make() const
  {
    return std::make_unique<CBorderManager>(nullptr, map, 50, 50, map->GetWidth() / 50 + 1,
                                            map->GetHeight() / 50 + 1);
  }
  // Without its file the cells are computed.
  void RemoveCache() const
  {
    std::filesystem::remove(std::filesystem::path(VirtualFileSystem::GetWriteFolder().GetBuffer()) /
                            (map->GetCacheFolder() + CBorderManager::CACHE_NAME).GetBuffer());
  }
};

SBorderBench& GetBorderBench()
{
  static SBorderBench bench;
  return bench;
}

void BM_FillBitmapAndPointTable(benchmark::State& state)
{
  SBorderBench& bench = GetBorderBench();
  if (bench.map == nullptr)
  {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  int64_t entries = 0;
  for (auto _ : state)
  {
    state.PauseTiming();
    bench.RemoveCache();
    state.ResumeTiming();
    auto manager = bench.Make();
    manager->BuildPointTable(bench.corners);
    entries = manager->GetTableSize();
    state.PauseTiming();
    manager.reset();
    state.ResumeTiming();
  }
  state.counters["table entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_FillBitmapAndPointTable)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_UpdateBordersAfter100OwnerChanges(benchmark::State& state)
{
  SBorderBench& bench = GetBorderBench();
  if (bench.map == nullptr)
  {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  const CCountryTag home = GiveAllLandToOneCountry(*bench.map);
  const CCountryTag away = CCountryDataBase::GetInstance()->AddCountry("AWY")->GetCountryTag();
  std::vector<CProvince*> changed;
  for (int32_t id = 1; id < bench.map->GetProvinceCount() && changed.size() < 100; ++id)
    if (bench.map->GetTemplate(id)->IsLand() && !bench.corners[static_cast<size_t>(id)].empty())
      changed.push_back(bench.map->GetProvince(id));
  auto manager = bench.Make();
  manager->BuildPointTable(bench.corners);
  manager->UpdateBorders(CBorderManager::UPDATE_COUNTRIES | CBorderManager::UPDATE_SHADE, {}, false);
  bool toAway = false;
  for (auto _ : state)
  {
    state.PauseTiming();
    toAway = !toAway;
    for (CProvince* province : changed)
      province->SetOwner(toAway ? away : home);
    state.ResumeTiming();
    manager->UpdateBorders(CBorderManager::UPDATE_COUNTRIES | CBorderManager::UPDATE_SHADE, {}, false);
  }
  state.counters["table entries"] = manager->GetTableSize();
  for (CProvince* province : changed)
    province->SetOwner(home);
}
BENCHMARK(BM_UpdateBordersAfter100OwnerChanges)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
