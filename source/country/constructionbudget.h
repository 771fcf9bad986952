// A country's construction budget: the money set aside for building factories, which an order paid from the
// investment fund draws on (and may overdraw). Kept by country index for the running game: the game state
// forgets it at its reset and its end, and the country's save block carries it when it is not 0.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>

class ScriptReader;
class ScriptWriter;

class CConstructionBudget
{
public:
  // 0 for a country without one and for a negative index.
  static CFixedPoint Get(int32_t countryIndex);
  static void Add(int32_t countryIndex, CFixedPoint amount);
  static void ForgetAll();

  // "construction_budget" with the amount; nothing for 0.
  static void Write(ScriptWriter& writer, int32_t countryIndex);
  // True when the current member is the budget, then read.
  static bool Read(ScriptReader& reader, int32_t countryIndex);
};
