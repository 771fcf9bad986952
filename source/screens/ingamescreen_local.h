// What the in-game screen's files share: taking down the HUD's objects, and the name a pause is asked in.
#pragma once

#include "core/string.h"
#include "gui/gui.h"

// The local player's name; empty without a game state.
CString LocalPlayerName();

// Hidden and destroyed, unless the GUI that made it went first (the application's end).
template <typename T> void Kill(T*& object)
{
  if (object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object))
  {
    object->Hide();
    object->Destroy();
  }
  object = nullptr;
}
