/*
 * Writes the row's text into its window once, at construction, and keeps a copy as the tooltip's
 * title.
 */
#include "screens/unitpanel/theatreaientry.h"

#include "screens/elements.h"

CTheatreAiEntry::CTheatreAiEntry(CGui* gui, const CString& text)
    : CStandardlistboxItem(gui, 0, TEMPLATE), m_Text(text)
{
  SetElementText(GetWindow(), "unit_segment", text);
}

SToolTipText CTheatreAiEntry::BuildToolTip() const
{
  SToolTipText result;
  result.title = m_Text;
  return result;
}
