// Reach over the owner areas: CanReachProvince between random land provinces of the large generated world
// (about 10,900 provinces). Each copy of the sample world is split among three of two dozen countries, so that
// the land falls into a few thousand areas; the asking country has military access to seven countries of eight,
// and must go round the others. KESTREL_BENCH_WORLD may name a data folder that holds the world
// (bench/maploading.cpp).
#include "benchmap.h"

#include "country/country.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t LOCAL_PROVINCES = 13; // per copy of the sample world; land are the first nine
constexpr int32_t COUNTRIES = 24;
constexpr int32_t PAIRS = 4096;

// The part of a copy a local province lies in: the west's mainland, the east, Frosthold.
int32_t PartOf(int32_t local) { return local <= 5 ? 0 : (local == 7 ? 2 : 1); }

struct SReachWorld
{
  CMap* map = nullptr;
  CCountry* asker = nullptr;
  std::vector<std::pair<const CProvince*, const CProvince*>> pairs;
  std::string error;
  int32_t areas = 0;
  double reachable = 0.0;

  SReachWorld()
  {
    map = LoadBenchMap(error);
    if (map == nullptr)
      return;
    CCountryDataBase& table = *CCountryDataBase::GetInstance();
    table.Clear();
    asker = table.AddCountry("ASK");
    std::vector<CCountryTag> tags;
    for (int32_t k = 0; k < COUNTRIES; ++k)
    {
      const std::string letters = "C" + std::to_string(10 + k);
      tags.push_back(table.AddCountry(letters.c_str())->GetCountryTag());
      if (k % 8 != 0)
        asker->GetRelation(tags.back()).SetMilitaryAccess(true);
    }

    std::vector<const CProvince*> land;
    for (int32_t id = 1; id < map->GetProvinceCount(); ++id)
    {
      if (!map->GetTemplate(id)->IsLand())
        continue;
      const int32_t tile = (id - 1) / LOCAL_PROVINCES;
      const int32_t local = (id - 1) % LOCAL_PROVINCES + 1;
      const CCountryTag& tag = tags[static_cast<size_t>((tile * 3 + PartOf(local)) % COUNTRIES)];
      map->GetProvince(id)->SetOwner(tag);
      map->GetProvince(id)->SetController(tag);
      land.push_back(map->GetProvince(id));
    }
    COwnerArea::BuildAllAreas();
    for (int32_t index = 0; index < table.GetCountryCount(); ++index)
      areas += table.GetCountry(index)->GetOwnerAreas().GetSize();

    std::mt19937 random(29);
    std::uniform_int_distribution<size_t> pick(0, land.size() - 1);
    int32_t reached = 0;
    for (int32_t k = 0; k < PAIRS; ++k)
    {
      pairs.emplace_back(land[pick(random)], land[pick(random)]);
      reached += asker->CanReachProvince(*pairs.back().first, *pairs.back().second, false) ? 1 : 0;
    }
    reachable = static_cast<double>(reached) / PAIRS;
  }
};

SReachWorld& GetReachWorld()
{
  static SReachWorld world;
  return world;
}

void TimeReach(benchmark::State& state, bool safe)
{
  SReachWorld& world = GetReachWorld();
  if (!world.error.empty())
  {
    state.SkipWithError(world.error.c_str());
    return;
  }
  size_t k = 0;
  for (auto _ : state)
  {
    const auto& [from, to] = world.pairs[k];
    benchmark::DoNotOptimize(world.asker->CanReachProvince(*from, *to, safe));
    k = (k + 1) % world.pairs.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["provinces"] = world.map->GetProvinceCount();
  state.counters["areas"] = world.areas;
  state.counters["reachable_share"] = world.reachable;
}

void BM_CanReachProvince(benchmark::State& state) { TimeReach(state, false); }
BENCHMARK(BM_CanReachProvince)->Unit(benchmark::kMicrosecond);

void BM_CanReachProvinceSafely(benchmark::State& state) { TimeReach(state, true); }
BENCHMARK(BM_CanReachProvinceSafely)->Unit(benchmark::kMicrosecond);
} // namespace
