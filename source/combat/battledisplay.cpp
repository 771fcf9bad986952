/*
 * Holds the one current display pointer, which Set replaces and GetActive withholds without an
 * in-game controller.
 */
#include "combat/battledisplay.h"

#include "state/currentgamestate.h"

namespace
{
CBattleDisplay* s_Display = nullptr;
}

CBattleDisplay* CBattleDisplay::GetActive()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr && state->GetInGameIdler() != nullptr ? s_Display : nullptr;
}

CBattleDisplay::~CBattleDisplay()
{
  // A display already replaced through Set must leave its successor in place.
  if (s_Display == this)
    s_Display = nullptr;
}

void CBattleDisplay::Set(CBattleDisplay* display) { s_Display = display; }
