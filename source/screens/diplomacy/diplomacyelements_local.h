// The diplomacy screen's look-up of a window's element by name, whatever its kind.
#pragma once

#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/guiobject.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"

// A button, icon, text box, list box or sub-window of the name; null without one.
inline CGuiObject* FindElement(const CFixedWindow* window, const char* name)
{
  if (window == nullptr)
    return nullptr;
  if (CGuiObject* object = window->GetButton(name))
    return object;
  if (CGuiObject* object = window->GetIcon(name))
    return object;
  if (CGuiObject* object = window->GetInstantTextBox(name))
    return object;
  if (CGuiObject* object = window->GetTextBox(name))
    return object;
  if (CGuiObject* object = window->GetListbox(name))
    return object;
  return window->GetWindow(name);
}
