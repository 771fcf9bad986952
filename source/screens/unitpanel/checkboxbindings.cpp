/*
 * Remembers each observer put on a check box so that the same pairs can be taken off later. It
 * owns neither side and has no destructor that detaches, so the owner must call DetachAll before
 * its observers die.
 */
#include "screens/unitpanel/checkboxbindings.h"

#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"

void CCheckBoxBindings::Attach(const CFixedWindow* window, const CString& name, CCheckBoxObserver& observer)
{
  if (CCheckBox* box = window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(name)) : nullptr)
  {
    box->AddObserver(&observer);
    m_Attached.push_back({box, &observer});
  }
}

void CCheckBoxBindings::DetachAll(const CGui* gui)
{
  // The manager is asked about the pointer before it is dereferenced; without a manager the pairs
  // are merely forgotten.
  for (const SAttached& attached : m_Attached)
    if (gui != nullptr && gui->IsKnownObject(attached.box))
      attached.box->RemoveObserver(attached.observer);
  m_Attached.clear();
}

CCheckBox* FindCheckBox(const CFixedWindow* window, const char* name)
{
  return window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(name)) : nullptr;
}

void SetCheckQuietly(const CFixedWindow* window, const char* name, bool checked)
{
  if (CCheckBox* box = FindCheckBox(window, name))
  {
    if (checked)
      box->SetSilently();
    else
      box->ClearSilently();
  }
}
