#include "state/currentgamestate.h"

namespace
{
CCurrentGameState* g_GameState = nullptr;
}

CCurrentGameState* CCurrentGameState::GetInstance()
{
  if (g_GameState == nullptr)
    g_GameState = new CCurrentGameState;
  return g_GameState;
}

CCurrentGameState* CCurrentGameState::GetExisting() { return g_GameState; }

void CCurrentGameState::DestroyInstance()
{
  delete g_GameState;
  g_GameState = nullptr;
}
