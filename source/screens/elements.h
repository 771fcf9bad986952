// Small steps the screens take on their windows' elements; a missing element is skipped.
#pragma once

#include "core/string.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/guiobject.h"
#include "gui/textbox.h"

inline void ShowElement(CGuiObject* element, bool show)
{
  if (element == nullptr)
    return;
  if (show)
    element->Show();
  else
    element->Hide();
}

inline void EnableButton(CButton* button, bool enable)
{
  if (button == nullptr)
    return;
  if (enable)
    button->EnableState();
  else
    button->DisableState();
}

// The window's instant text box of the name, else its text box.
inline void SetElementText(const CFixedWindow* window, const char* name, const CString& text)
{
  if (window == nullptr)
    return;
  if (CInstantTextBox* box = window->GetInstantTextBox(name))
    box->SetText(text);
  else if (CTextBox* plain = window->GetTextBox(name))
    plain->SetText(text);
}
