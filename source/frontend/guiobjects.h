// What the front end's views share when they take down the GUI objects they made.
#pragma once

#include "gui/gui.h"

// Whether the GUI still holds the object: it may have gone first, at the application's end.
inline bool IsLiveGuiObject(const CGuiObject* object)
{
  return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object);
}

// Hidden and destroyed, unless the GUI that made it went first.
template <typename T> void Dismiss(T*& object)
{
  if (IsLiveGuiObject(object))
  {
    object->Hide();
    object->Destroy();
  }
  object = nullptr;
}
