// CButtonBindings: the observers a screen added to the buttons of its windows, taken back before the observers or
// the windows go (a window the manager already deleted is skipped).
#pragma once

#include "core/string.h"

#include <vector>

class CButton;
class CButtonObserver;
class CFixedWindow;
class CGui;

class CButtonBindings
{
public:
  // The window's button of that name observed; false, and nothing bound, without one.
  bool Attach(CFixedWindow* window, const CString& name, CButtonObserver& observer);
  void Attach(CButton* button, CButtonObserver& observer);
  void DetachAll(const CGui* gui);
  bool IsEmpty() const { return m_Attached.empty(); }

private:
  struct SAttached
  {
    CButton* button;
    CButtonObserver* observer;
  };
  std::vector<SAttached> m_Attached;
};
