// CCheckBoxBindings: the observers a unit panel block added to its windows' check boxes, taken back before the block
// goes (a box the manager already deleted is skipped); and a box set from the game without telling its observers.
#pragma once

#include "core/string.h"

#include <vector>

class CCheckBox;
class CCheckBoxObserver;
class CFixedWindow;
class CGui;

class CCheckBoxBindings
{
public:
  // The window's check box of that name observed; nothing without one.
  void Attach(const CFixedWindow* window, const CString& name, CCheckBoxObserver& observer);
  void DetachAll(const CGui* gui);

private:
  struct SAttached
  {
    CCheckBox* box;
    CCheckBoxObserver* observer;
  };
  std::vector<SAttached> m_Attached;
};

// The window's check box of that name; null without one.
CCheckBox* FindCheckBox(const CFixedWindow* window, const char* name);
// Checked or cleared silently, so that mirroring the game never posts a command.
void SetCheckQuietly(const CFixedWindow* window, const char* name, bool checked);
