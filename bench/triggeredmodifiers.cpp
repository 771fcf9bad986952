// Triggered modifiers: one game day's pass over the triggered-modifier table for every country of the large
// generated world with the sample world's modifiers (one for all, one for a tag, one from a year on), as the
// headless game starts it. Goal: under 2 ms per game day.
#include "benchworld.h"

#include "application/headlessgame.h"
#include "commands/commandprototypes.h"
#include "country/country.h"
#include "country/triggeredmodifier.h"
#include "state/currentgamestate.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void BM_TriggeredModifiersOfEveryCountry(benchmark::State& state)
{
  MountBenchWorld(true);
  static const bool registered = (RegisterCommandPrototypes(), true);
  (void)registered;
  const auto game = std::make_unique<CHeadlessGame>();
  if (!game->IsLoaded())
  {
    state.SkipWithError(game->GetError().GetBuffer());
    return;
  }
  CCurrentGameState& gameState = game->GetGameState();
  for (auto _ : state)
    for (CCountry* country : gameState.GetCountries())
      country->UpdateTriggeredModifiers();
  state.counters["countries"] = static_cast<double>(gameState.GetCountries().size());
  state.counters["modifiers"] = GetTriggeredModifiers()->GetCount();
  state.counters["held_by_first"] =
      static_cast<double>(gameState.GetCountry(1)->GetGlobalModifierSources().GetSize());
}
BENCHMARK(BM_TriggeredModifiersOfEveryCountry)->Unit(benchmark::kMillisecond);
} // namespace
