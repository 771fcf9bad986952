// Owner area updates on the large generated world (about 10,900 provinces): the provinces along the borders
// change sides one after another and back. The land is cut into vertical strips of copies, one country per
// strip: with two strips every change re-floods an area of half the world's land, with 29 an area of one
// column of copies. Only UpdateForProvince is timed. Before timing, a round of changes over every border
// province, there and back, must leave the areas as a fresh build makes them.
// KESTREL_BENCH_WORLD may name a data folder that holds the world (bench/maploading.cpp).
#include "benchmap.h"

#include "country/country.h"
#include "map/areas.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/areapicture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace
{
constexpr int32_t LOCAL_PROVINCES = 13; // per copy of the sample world

struct SFlip
{
  CProvince* province;
  CCountryTag home;
  CCountryTag away;
};

struct SBorderWorld
{
  CMap* map = nullptr;
  std::string error;
  int32_t strips = 0;
  std::vector<CCountryTag> countries;
  std::vector<SFlip> flips;
  int32_t largestArea = 0;

  SBorderWorld()
  {
    map = LoadBenchMap(error);
    if (map == nullptr)
      return;
  }

  bool IsLand(int32_t id) const { return map->GetTemplate(id) != nullptr && map->GetTemplate(id)->IsLand(); }

  // One country per strip of columns of copies; the areas built afresh and the border provinces found.
  void Lay(int32_t stripCount)
  {
    if (stripCount == strips || map == nullptr)
      return;
    strips = stripCount;
    COwnerArea::ClearAllAreas();
    for (int32_t id = 1; id < map->GetProvinceCount(); ++id)
      map->GetProvince(id)->SetController(CCountryTag());
    CCountryDataBase::GetInstance()->Clear();
    countries.clear();
    for (int32_t strip = 0; strip < strips; ++strip)
    {
      const std::string tag = {'S', static_cast<char>('A' + strip / 26), static_cast<char>('A' + strip % 26)};
      countries.push_back(CCountryDataBase::GetInstance()->AddCountry(tag.c_str())->GetCountryTag());
    }
    const int32_t scale = BENCH_WORLD_SCALE;
    for (int32_t id = 1; id < map->GetProvinceCount(); ++id)
      if (IsLand(id))
      {
        const int32_t column = (id - 1) / LOCAL_PROVINCES % scale;
        map->GetProvince(id)->SetController(countries[static_cast<size_t>(column * strips / scale)]);
      }
    COwnerArea::BuildAllAreas();

    flips.clear();
    for (int32_t id = 1; id < map->GetProvinceCount(); ++id)
    {
      CProvince* province = map->GetProvince(id);
      if (!IsLand(id))
        continue;
      for (const CAdjacency& adjacency : map->GetTemplate(id)->GetAdjacencies())
      {
        const CProvince* neighbour = map->GetProvince(adjacency.neighbour);
        if (IsLand(adjacency.neighbour) && !(neighbour->GetController() == province->GetController()))
        {
          flips.push_back({province, province->GetController(), neighbour->GetController()});
          break;
        }
      }
    }
    largestArea = 0;
    for (const CCountryTag& tag : countries)
      for (const COwnerArea* area : tag.GetCountry()->GetOwnerAreas())
        largestArea = std::max(largestArea, area->GetProvinceCount());
    Check();
  }

  static void Change(CProvince* province, const CCountryTag& from, const CCountryTag& to)
  {
    province->SetController(to);
    COwnerArea::UpdateForProvince(province, to, from);
  }

  // Every border province over, then every one back, each time against a fresh build.
  void Check()
  {
    if (flips.empty())
      error = "no border provinces";
    for (const SFlip& flip : flips)
      Change(flip.province, flip.home, flip.away);
    const std::string over = DescribeAreas();
    if (over != DescribeFreshAreas())
      error = "the areas after every border province changed sides differ from a fresh build";
    for (const SFlip& flip : flips)
      Change(flip.province, flip.away, flip.home);
    const std::string back = DescribeAreas();
    if (back != DescribeFreshAreas())
      error = "the areas after every border province came back differ from a fresh build";
  }
};

SBorderWorld& GetBorderWorld()
{
  static SBorderWorld world;
  return world;
}

void BM_UpdateForProvinceAlongTheBorders(benchmark::State& state)
{
  SBorderWorld& world = GetBorderWorld();
  world.Lay(static_cast<int32_t>(state.range(0)));
  if (!world.error.empty())
  {
    state.SkipWithError(world.error.c_str());
    return;
  }
  using Clock = std::chrono::steady_clock;
  size_t k = 0;
  for (auto _ : state)
  {
    const SFlip& flip = world.flips[k];
    flip.province->SetController(flip.away);
    const Clock::time_point over = Clock::now();
    COwnerArea::UpdateForProvince(flip.province, flip.away, flip.home);
    const Clock::time_point overDone = Clock::now();
    flip.province->SetController(flip.home);
    const Clock::time_point back = Clock::now();
    COwnerArea::UpdateForProvince(flip.province, flip.home, flip.away);
    const Clock::time_point backDone = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>((overDone - over) + (backDone - back)).count());
    k = (k + 1) % world.flips.size();
  }
  // Two updates per iteration.
  state.SetItemsProcessed(2 * state.iterations());
  state.counters["border_provinces"] = static_cast<double>(world.flips.size());
  state.counters["largest_area"] = world.largestArea;
}
BENCHMARK(BM_UpdateForProvinceAlongTheBorders)->Arg(2)->Arg(29)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
