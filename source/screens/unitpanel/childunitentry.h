// CChildUnitEntry: a row of the child list: a unit directly below the shown one, with its name (cut to 30
// characters) and leader, order, strength and bars; pressed, it is dragged into the order-of-battle browser.
#pragma once

#include "screens/unitpanel/unitrowentry.h"

class CChildUnitEntry : public CUnitRowEntry
{
public:
  static constexpr const char* TEMPLATE = "childunit_entry";
  static constexpr int32_t NAME_LENGTH = 30;

  CChildUnitEntry(CInGameIdler& controller, const CUnit& unit);

  void UpdateContents() override;
  // The window shown; "movetopool" only in a land unit's row.
  void Show() override;
  void BuildToolTip(SToolTipText& result, const CGuiObject* element) override;
  // The unit taken up as the order-of-battle browser's dragged unit.
  void OnPress() override;
};
