// The convoys' route search in the large generated world (about 10,900 provinces and 300 countries): the game
// plays its first week, when the countries send a supply convoy to nearly every port overseas, and then the
// route between every convoy's two ports is searched again in turn.
#include "benchgame.h"

#include "country/country.h"
#include "economy/convoy.h"
#include "map/pathfind.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t DAYS_PLAYED = 7;

struct SConvoyRoutes
{
  std::unique_ptr<CHeadlessGame> game;
  std::vector<std::pair<int32_t, int32_t>> ends;
};

SConvoyRoutes& GetConvoyRoutes(benchmark::State& state)
{
  static SConvoyRoutes world = [&state]
  {
    SConvoyRoutes made;
    made.game = StartBenchGame(state, true);
    if (!made.game->IsLoaded() || !made.game->AdvanceDays(DAYS_PLAYED))
      return made;
    for (const CCountry* country : made.game->GetGameState().GetCountries())
      for (const std::unique_ptr<CConvoy>& convoy : country->GetConvoyList())
        made.ends.emplace_back(convoy->GetStartProvince(), convoy->GetEndProvince());
    return made;
  }();
  return world;
}

void BM_ConvoyRouteSearch(benchmark::State& state)
{
  SConvoyRoutes& world = GetConvoyRoutes(state);
  if (world.game == nullptr || !world.game->IsLoaded() || world.ends.empty())
  {
    state.SkipWithError("the game did not load, stopped or made no convoys");
    return;
  }
  CCurrentGameState& gameState = world.game->GetGameState();
  size_t k = 0;
  for (auto _ : state)
  {
    CList<int32_t> path;
    benchmark::DoNotOptimize(CPathFind().FindConvoyPath(gameState.GetProvince(world.ends[k].first),
                                                        gameState.GetProvince(world.ends[k].second), path));
    k = (k + 1) % world.ends.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["convoys"] = static_cast<double>(world.ends.size());
}
BENCHMARK(BM_ConvoyRouteSearch)->Unit(benchmark::kMicrosecond);
} // namespace
