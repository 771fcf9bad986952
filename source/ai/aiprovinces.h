// The theatre agents' province look-ups.
#pragma once

#include "map/provincetemplate.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <cstdint>

namespace ai
{
// The running game's province of the id; null for id 0 or below and without a game state.
inline CProvince* ProvinceById(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && id > 0 ? state->GetProvince(id) : nullptr;
}

inline bool IsLand(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}
} // namespace ai
