// The production sliders' share of the money by priority, which the AI scripts call as the CAI static
// "FastNormalizeByPriority". The slider script runs on every machine, so this reads nothing but its
// arguments and draws no random number.
#pragma once

#include "ai/scriptrecords.h"

#include <lua.hpp>

#include <array>
#include <cstdint>

class CCountry;

namespace kestrel_lua
{
// The shares of the seven slider areas, by slot (infrastructure, investment, upgrade, reinforcement,
// expenses, research, production), and the money left over.
struct SSliderShares
{
  std::array<float, 7> shares{};
  float left = 0.0f;
};

// The number of automation levels, each a row of the priority table.
constexpr int32_t SLIDER_PRIORITY_LEVELS = 5;

// The division for a level of 0 to SLIDER_PRIORITY_LEVELS - 1 (the caller checks it).
SSliderShares DistributeByPriority(int32_t level, const CSliderValues& values);

// Bound raw: pushes the shares of investment, production, infrastructure, reinforcement, upgrade, research
// and expenses and the money left over, and answers 8, which the binding pushes after them. A level outside
// the table raises a Lua error naming the function; the country is not used.
float FastNormalizeByPriority(lua_State* state, int32_t level, CSliderValues values, CCountry* country);
} // namespace kestrel_lua
