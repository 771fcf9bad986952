// CParentUnitEntry: the block above the unit panel's unit view naming the unit above the shown one; its "unit"
// button selects that unit.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/unitpanel/unitviewbaseentry.h"

class CInGameIdler;

class CParentUnitEntry : public CUnitViewBaseEntry
{
public:
  static constexpr const char* TEMPLATE = "sup_parent_unit_entry";

  CParentUnitEntry(CInGameIdler& controller, const CUnit& parent);
  ~CParentUnitEntry() override;

  // "str" from the parent as it stands.
  void Refresh() override;
  // The parent selected alone, with its branch on request; nothing once it is gone.
  void Choose();
  void BuildToolTip(SToolTipText& result, const CGuiObject* element) override;
  CUnit* GetUnit() const { return m_Unit.Resolve(); }

private:
  CInGameIdler& m_Controller;
  SUnitReference m_Unit;
  CButtonObserverGlue<CParentUnitEntry> m_Select;
  CButtonBindings m_Bindings;
};
