// Test helper: an AI object for one country as the game state makes them, owned by the game state's AI list
// and named by the country; and its removal, after which the country names none.
#pragma once

#include "ai/ai.h"
#include "country/country.h"
#include "state/currentgamestate.h"

inline CTorAI* GiveAIObject(const CCountryTag& tag)
{
  auto* ai = new CTorAI(tag);
  CCurrentGameState::GetInstance()->GetAIs().Append(ai);
  if (CCountry* country = tag.GetCountry())
    country->SetAI(ai);
  return ai;
}

inline void DeleteAIObject(CTorAI* ai)
{
  CCurrentGameState::GetInstance()->GetAIs().Remove(ai);
  delete ai;
}
