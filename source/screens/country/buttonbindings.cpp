/*
 * Puts observers on buttons and remembers the pairs, so that one DetachAll can take them off again
 * before their owner goes.
 */
#include "screens/country/buttonbindings.h"

#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"

bool CButtonBindings::Attach(CFixedWindow* window, const CString& name, CButtonObserver& observer)
{
  CButton* button = window != nullptr ? window->GetButton(name) : nullptr;
  if (button == nullptr)
    return false;
  Attach(button, observer);
  return true;
}

void CButtonBindings::Attach(CButton* button, CButtonObserver& observer)
{
  if (button == nullptr)
    return;
  button->AddObserver(&observer);
  m_Attached.push_back({button, &observer});
}

void CButtonBindings::DetachAll(const CGui* gui)
{
  for (const SAttached& attached : m_Attached)
    if (gui != nullptr && gui->IsKnownObject(attached.button))
      attached.button->RemoveObserver(attached.observer);
  m_Attached.clear();
}
