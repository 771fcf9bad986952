// CTheatreAiEntry: a row of the stance pane's needs list, "single_type_ai_entry": up to eight wanted unit types as
// counts and inline icons in "unit_segment", which is also its tooltip.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "ingame/tooltiptext.h"

class CGui;

class CTheatreAiEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "single_type_ai_entry";

  CTheatreAiEntry(CGui* gui, const CString& text);

  SToolTipText BuildToolTip() const;
  const CString& GetText() const { return m_Text; }

private:
  CString m_Text;
};
