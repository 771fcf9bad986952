// Relations made as their makers in the game make them: initialised, put into effect and handed to the game
// state's register, which owns them.
#pragma once

#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "state/currentgamestate.h"

#include <memory>
#include <utility>

// From the given date; the arguments go to the kind's constructor.
template <typename Kind, typename... Arguments>
Kind* MakeDatedRelation(const CCountryTag& first, const CCountryTag& second, const CTorDate& start,
                        Arguments&&... arguments)
{
  auto relation = std::make_unique<Kind>(std::forward<Arguments>(arguments)...);
  relation->Init(first, second, start);
  relation->Apply();
  Kind* held = relation.get();
  CCurrentGameState::GetInstance()->GetDiplomacy().AddRelation(std::move(relation));
  return held;
}

// From the game's date.
template <typename Kind> Kind* MakeRelation(const CCountryTag& first, const CCountryTag& second)
{
  return MakeDatedRelation<Kind>(first, second, CCurrentGameState::GetInstance()->GetCurrentDate());
}
