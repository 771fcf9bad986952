/*
 * Holds one line of a naval battle's log as a list row and gives the same line back as the row's
 * tooltip.
 */
#include "screens/combat/shipcombatlog.h"

#include "gui/fixedwindow.h"
#include "screens/elements.h"

CShipCombatLog::CShipCombatLog(const CString& line, CGui* gui) : CStandardlistboxItem(gui, 0, TEMPLATE), m_Line(line)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  window->SetName(NAME);
  SetElementText(window, "logtext", line);
}

SToolTipText& CShipCombatLog::GetTooltip(SToolTipText& out, const CGuiObject*) const
{
  out = SToolTipText();
  out.title = m_Line;
  return out;
}

bool CShipCombatLog::ContainsElement(const CGuiObject* element) const
{
  const CFixedWindow* window = GetWindow();
  if (window == nullptr || element == nullptr)
    return false;
  // The box may be of either kind, so the plain one is tried when there is no instant one; with
  // neither, null cannot equal the element.
  const CGuiObject* text = window->GetInstantTextBox("logtext");
  if (text == nullptr)
    text = window->GetTextBox("logtext");
  return text == element;
}
