/*
 * Fills one list row with a label and a value cut to a fixed length, keeping the whole value aside
 * so that the tooltip can give it back, but only when something was cut.
 */
#include "screens/brigadeview/brigadestatsentry.h"

#include "gui/fixedwindow.h"
#include "ingame/ingameidler.h"
#include "screens/elements.h"

#include <string>

CBrigadeStatsEntry::CBrigadeStatsEntry(CInGameIdler* controller, const CString& label, const CString& value)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_FullValue(value)
{
  const CString shown = Shorten(value);
  m_Shortened = shown != value;
  CFixedWindow* window = GetWindow();
  SetElementText(window, "label", label);
  SetElementText(window, "value", shown + " ");
}

SToolTipText CBrigadeStatsEntry::GetToolTip() const
{
  SToolTipText tooltip;
  if (m_Shortened)
    tooltip.title = m_FullValue;
  return tooltip;
}

CString CBrigadeStatsEntry::Shorten(const CString& value)
{
  // The length counts bytes: 20 pass untouched, while 21 become the first 20 plus "..", 22 in all.
  const std::string text(value.GetCharPtr());
  if (text.size() <= static_cast<size_t>(SHOWN_LENGTH))
    return value;
  return CString((text.substr(0, SHOWN_LENGTH) + "..").c_str());
}
