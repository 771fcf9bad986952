// CWindowForChildUnitsEntry: the collapsible list of the units directly below the shown one, by ascending kind
// (divisions before air units), with "select_all_childunits".
#pragma once

#include "screens/unitpanel/unitlistwindow.h"

#include <vector>

class CWindowForChildUnitsEntry : public CUnitListWindow
{
public:
  static constexpr const char* TEMPLATE = "sup_children";
  static constexpr int32_t ROW_LIMIT = 4;

  CWindowForChildUnitsEntry(CInGameIdler& controller, const CUnit& unit, SExpansion& expansion);

  // Every child is added to the selection, in the order of the unit's child list.
  void SelectAllChildren();
  // The children in the rows' order: by ascending kind, the child list's order among one kind.
  static std::vector<CUnit*> OrderChildren(const CUnit& unit);

protected:
  void Fill(CUnit& unit) override;

private:
  CButtonObserverGlue<CWindowForChildUnitsEntry> m_SelectAll;
};
