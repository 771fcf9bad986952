// A headless game on the sample world or the large generated one, started as the game starts it.
#pragma once

#include "benchworld.h"

#include "application/headlessgame.h"
#include "commands/commandprototypes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>

// The benchmark is marked as skipped, with the reason, when the world does not load; the caller then stops.
inline std::unique_ptr<CHeadlessGame> StartBenchGame(benchmark::State& state, bool large, int32_t seed = BENCH_GAME_SEED)
{
  MountBenchWorld(large);
  static const bool registered = (RegisterCommandPrototypes(), true);
  (void)registered;
  FixBenchAISeed(seed);
  SHeadlessGameOptions options;
  options.seed = seed;
  auto game = std::make_unique<CHeadlessGame>(std::move(options));
  if (!game->IsLoaded())
    state.SkipWithError(game->GetError().GetBuffer());
  return game;
}
