// The country fixtures' common end.
#pragma once

#include "country/country.h"
#include "state/currentgamestate.h"

// Every country reset first, which deletes what it owns (units, deployments, queues), then the game state.
inline void ResetEveryCountryAndDestroyGameState()
{
  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  for (int32_t index = 0; index < table.GetCountryCount(); ++index)
    table.GetCountry(index)->Reset();
  CCurrentGameState::DestroyInstance();
}
