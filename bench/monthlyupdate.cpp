// The monthly update of every country of the large generated world as the headless game starts it: spies,
// fog-of-war entries, the modifier rebuild, the shares, nuclear weapons, war exhaustion, the relation drift
// over every pair of countries, influence, prestige, the party drift and the infrastructure lists. Goal:
// under 16 ms for a game's about 170 countries on one core.
#include "benchgame.h"

#include "application/headlessgame.h"
#include "country/country.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr double GAME_COUNTRIES = 170.0;

void BM_MonthlyUpdateOfEveryCountry(benchmark::State& state)
{
  const auto game = StartBenchGame(state, true);
  if (!game->IsLoaded())
    return;
  CCurrentGameState& gameState = game->GetGameState();
  const std::vector<CCountry*>& countries = gameState.GetCountries();
  // The game state's monthly step skips the null country.
  for (auto _ : state)
    for (size_t index = 1; index < countries.size(); ++index)
      countries[index]->MonthlyUpdate();
  const double updated = static_cast<double>(countries.size() - 1);
  state.counters["countries"] = updated;
  // The generated world has more countries than a game's about 170: the time per country, and for 170.
  state.counters["per_country"] =
      benchmark::Counter(updated, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["per_170"] = benchmark::Counter(updated / GAME_COUNTRIES, benchmark::Counter::kIsIterationInvariantRate |
                                                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_MonthlyUpdateOfEveryCountry)->Unit(benchmark::kMillisecond);
} // namespace
