// Path finding: FindPath for armies across the large generated world (about 10,900 provinces), one country
// holding all land. Every route is first checked against the search as written down (a sorted chain and
// fresh arrays per search): the engine's search must find exactly the same routes, only faster.
// KESTREL_BENCH_WORLD may name a data folder that holds the world (bench/maploading.cpp).
#include "benchmap.h"

#include "../tests/support/literalpathfind.h"
#include "country/country.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/pathfind.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <benchmark/benchmark.h>


#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t LOCAL_PROVINCES = 13; // per copy of the sample world; land are the first nine
constexpr int32_t PAIRS = 64;

std::vector<int32_t> Ids(const CList<int32_t>& list)
{
  std::vector<int32_t> ids;
  for (const int32_t id : list)
    ids.push_back(id);
  return ids;
}

// Counts the policy's entry questions: one for every neighbour a search looks at.
class CCounting : public CPathFind
{
public:
  SPathRules GetRules() const override { return PathRulesOf<CCounting>(); }
  bool CanEnter(const CUnit* unit, const CProvince* target, const CProvince* from, const CProvince* to,
                const CAdjacency& adjacency) const override
  {
    ++calls;
    return CPathFind::CanEnter(unit, target, from, to, adjacency);
  }
  mutable int64_t calls = 0;
};

struct SPathWorld
{
  CMap* map = nullptr;
  std::vector<std::unique_ptr<CUnit>> armies;
  std::vector<std::pair<CProvince*, CProvince*>> pairs;
  std::string error;
  int64_t steps = 0;
  int64_t questions = 0;

  SPathWorld()
  {
    map = LoadBenchMap(error);
    if (map == nullptr)
      return;
    const CCountryTag tag = GiveAllLandToOneCountry(*map);

    // From the northern copies to the southern ones half the map's width further on.
    const int32_t scale = BENCH_WORLD_SCALE;
    auto provinceOf = [scale](int32_t row, int32_t column, int32_t local)
    { return (row * scale + column) * LOCAL_PROVINCES + local; };
    for (int32_t k = 0; k < PAIRS; ++k)
    {
      const int32_t row = k % 6;
      const int32_t column = (k * 7) % scale;
      const int32_t from = provinceOf(row, column, 1 + k % 9);
      const int32_t to = provinceOf(scale - 1 - row, (column + scale / 2) % scale, 1 + (k * 5) % 9);
      pairs.emplace_back(map->GetProvince(from), map->GetProvince(to));
      armies.push_back(std::make_unique<CUnit>(CUnit::KIND_ARMY, tag));
      armies.back()->MoveTo(map->GetProvince(from));
    }
    const CPathFind policy;
    for (int32_t k = 0; k < PAIRS; ++k)
    {
      CList<int32_t> path;
      CList<int32_t> literal;
      const bool found = policy.FindPath(armies[static_cast<size_t>(k)].get(), pairs[static_cast<size_t>(k)].first,
                                         pairs[static_cast<size_t>(k)].second, path);
      LiteralFindPath(policy, armies[static_cast<size_t>(k)].get(), pairs[static_cast<size_t>(k)].first,
                      pairs[static_cast<size_t>(k)].second, literal);
      if (!found)
        error = "no route for pair " + std::to_string(k);
      else if (Ids(path) != Ids(literal))
        error = "a route differs from the search as written down, pair " + std::to_string(k);
      steps += path.GetSize();
      CList<int32_t> counted;
      CCounting counting;
      counting.FindPath(armies[static_cast<size_t>(k)].get(), pairs[static_cast<size_t>(k)].first,
                        pairs[static_cast<size_t>(k)].second, counted);
      questions += counting.calls;
    }
  }
};

SPathWorld& GetPathWorld()
{
  static SPathWorld world;
  return world;
}

// Times the search over the world's pairs in turn; false when the world could not be made.
template <typename Search> bool TimeRoutes(benchmark::State& state, Search&& search)
{
  SPathWorld& world = GetPathWorld();
  if (!world.error.empty())
  {
    state.SkipWithError(world.error.c_str());
    return false;
  }
  const CPathFind policy;
  size_t k = 0;
  for (auto _ : state)
  {
    CList<int32_t> path;
    benchmark::DoNotOptimize(search(policy, world.armies[k].get(), world.pairs[k].first, world.pairs[k].second, path));
    k = (k + 1) % world.pairs.size();
  }
  state.SetItemsProcessed(state.iterations());
  return true;
}

void BM_FindPathAcrossTheMap(benchmark::State& state)
{
  const bool timed = TimeRoutes(state, [](const CPathFind& policy, const CUnit* unit, CProvince* from, CProvince* to,
                                          CList<int32_t>& path) { return policy.FindPath(unit, from, to, path); });
  if (!timed)
    return;
  const SPathWorld& world = GetPathWorld();
  state.counters["provinces"] = world.map->GetProvinceCount();
  state.counters["steps_per_route"] = static_cast<double>(world.steps) / PAIRS;
  state.counters["neighbours_per_route"] = static_cast<double>(world.questions) / PAIRS;
}
BENCHMARK(BM_FindPathAcrossTheMap)->Unit(benchmark::kMicrosecond);

// The same routes by the search as written down, for comparison.
void BM_LiteralFindPathAcrossTheMap(benchmark::State& state)
{
  TimeRoutes(state, [](const CPathFind& policy, const CUnit* unit, CProvince* from, CProvince* to,
                       CList<int32_t>& path) { return LiteralFindPath(policy, unit, from, to, path); });
}
BENCHMARK(BM_LiteralFindPathAcrossTheMap)->Unit(benchmark::kMicrosecond);
} // namespace
