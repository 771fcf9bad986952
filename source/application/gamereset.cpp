#include "application/gamereset.h"

#include "config/defines.h"
#include "history/historydatabase.h"
#include "map/areas.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"

void ClearOwnerAreas()
{
  // The supplier areas group owner areas; until they exist there is no list of them to empty.
  COwnerArea::ClearAllAreas();
}

void ResetGameToStartDate(bool clearPlayers)
{
  ClearOwnerAreas();
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // What the reset dates "now" (a province's last convoy attack, ...) takes the date a fresh game state starts
  // from, not that of the game before: else a second new game differs from a first.
  const CTorDate previous = state->GetCurrentDate();
  state->SetCurrentDate(CTorDate());
  // The history's wars leave their pairs at peace while the countries still hold them, and its leaders
  // leave the units they command before the units go.
  HistoryDatabase* history = GetHistoryDatabase();
  history->Clear();
  state->Reset();
  if (clearPlayers)
    state->ResetPlayers();
  ResetIdCounters();
  ClearOwnerAreas();
  state->ClearLoadedFromSave();
  history->LoadAll();
  // The defines exist from the start-up on; without them the date stays.
  const CDefines* defines = GetDefines();
  state->SetCurrentDate(defines != nullptr ? defines->GetStartDate() : previous);
  history->ExecuteToStartDate(state->GetCurrentDate());
}
