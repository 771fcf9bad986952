// CUnitRowEntry: a row of the unit panel's lists that stands for one unit (a child or a carried unit): its name,
// order and bars, the tooltips of its elements, and its "select" button, which selects the unit.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/unitpanel/unitviewbaseentry.h"

class CInGameIdler;

class CUnitRowEntry : public CUnitViewBaseEntry
{
public:
  CUnitRowEntry(CInGameIdler& controller, const CUnit& unit, const char* windowTemplate);
  ~CUnitRowEntry() override;

  // The row's texts and bars; nothing once the unit is gone.
  void UpdateContents() override = 0;
  // The unit selected alone, with its branch on request; nothing once it is gone.
  void Choose();
  // The button pressed: nothing here; a child row hands its unit to the order-of-battle browser to drag.
  virtual void OnPress() {}
  void BuildToolTip(SToolTipText& result, const CGuiObject* element) override;
  CUnit* GetUnit() const { return m_Unit.Resolve(); }

protected:
  // The order's status line and the three bars.
  void WriteOrderAndBars(const CUnit& unit) const;
  // The tooltip of the elements both rows have; false for another element.
  bool BuildCommonToolTip(SToolTipText& result, const CGuiObject& element, const CUnit& unit) const;

  CInGameIdler& m_Controller;
  SUnitReference m_Unit;

private:
  CButtonObserverGlue<CUnitRowEntry> m_Select;
  CButtonBindings m_Bindings;
};
