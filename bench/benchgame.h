// A headless game on the sample world or the large generated one, started as the game starts it.
#pragma once

#include "benchworld.h"

#include "application/headlessgame.h"
#include "commands/commandprototypes.h"

#include <benchmark/benchmark.h>

#include <memory>

// The benchmark is marked as skipped, with the reason, when the world does not load; the caller then stops.
inline std::unique_ptr<CHeadlessGame> StartBenchGame(benchmark::State& state, bool large)
{
  MountBenchWorld(large);
  static const bool registered = (RegisterCommandPrototypes(), true);
  (void)registered;
  auto game = std::make_unique<CHeadlessGame>();
  if (!game->IsLoaded())
    state.SkipWithError(game->GetError().GetBuffer());
  return game;
}
