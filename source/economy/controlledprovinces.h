// Visiting a country's controlled provinces as the running game holds them.
#pragma once

#include "country/country.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <cstdint>

// Each controlled province of the game state, in the country's list order; none without a game state.
template <typename TVisit>
void ForEachControlledProvince(const CCountry& country, TVisit visit)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  for (const int32_t id : country.GetControlledIds())
    if (CProvince* province = state->GetProvince(id))
      visit(*province);
}
