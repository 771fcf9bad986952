// CShipCombatLog: one line of a naval battle's log in the combat view's "combatinfo" list; the whole line is
// its tooltip, for lines longer than the row.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "ingame/tooltiptext.h"

class CGui;
class CGuiObject;

class CShipCombatLog : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "combatlog_entry";
  // The controller routes the row's tooltips to the combat view by this name.
  static constexpr const char* NAME = "combat_view";

  CShipCombatLog(const CString& line, CGui* gui);

  SToolTipText& GetTooltip(SToolTipText& out, const CGuiObject* element) const;
  // The row's "logtext".
  bool ContainsElement(const CGuiObject* element) const;
  const CString& GetLine() const { return m_Line; }

private:
  CString m_Line;
};
