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
  // The history's wars leave their pairs at peace while the countries still hold them, and its leaders
  // leave the units they command before the units go.
  HistoryDatabase* history = GetHistoryDatabase();
  history->Clear();
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  state->Reset();
  if (clearPlayers)
    state->ResetPlayers();
  ResetIdCounters();
  ClearOwnerAreas();
  state->ClearLoadedFromSave();
  history->LoadAll();
  // The defines exist from the start-up on; without them the date stays.
  if (const CDefines* defines = GetDefines())
    state->SetCurrentDate(defines->GetStartDate());
  history->ExecuteToStartDate(state->GetCurrentDate());
}
