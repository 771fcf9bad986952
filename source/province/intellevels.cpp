/*
 * Turns a province's intelligence level into display text, tests that level under the fog of war
 * for the local player, and flips the game state's fog switch outside multiplayer.
 */
#include "province/intellevels.h"

#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <array>

namespace
{
// Indexed by level, so the order must not change; from 3 to 8 the key's number runs one behind,
// level 3 giving INTEL_2.
constexpr std::array<const char*, 11> LEVEL_KEYS = {"INTEL_NONE", "INTEL_STRUCTURES", "INTEL_UNITS", "INTEL_2",
                                                    "INTEL_3",    "INTEL_4",          "INTEL_5",     "INTEL_6",
                                                    "INTEL_7",    "INTEL_AWACS",      "MAX_INTEL_LEVEL"};
// The first level at which a country sees the units of a province.
constexpr int32_t SEES_UNITS = 2;
} // namespace

CString GetIntelLevelText(int32_t level)
{
  if (level < 0 || static_cast<size_t>(level) >= LEVEL_KEYS.size())
    return CString();
  // Resolved at each call: a change of language shows at once.
  return GetText(STextLookupTag{"province.cpp", __LINE__}, CString(LEVEL_KEYS[static_cast<size_t>(level)]))
      .ToString(GetDisplayGrammar());
}

bool HidesUnitsFromPlayer(const CProvince& province)
{
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  // With the fog off the level is not asked at all; with it on, level 1 hides the units and level
  // 2 shows them.
  return state->IsFogOfWar() && province.GetIntelLevel(state->GetLocalCountry()) < SEES_UNITS;
}

CString SwitchFogOfWar(CCurrentGameState& state)
{
  if (state.IsMultiplayer())
    return CString("Fog of war stays as it is: the other machines of the game see it.");
  state.SetFogOfWar(!state.IsFogOfWar());
  return CString(state.IsFogOfWar() ? "Fog of war turned on." : "Fog of war turned off.");
}
