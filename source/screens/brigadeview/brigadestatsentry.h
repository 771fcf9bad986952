// CBrigadeStatsEntry: one label/value row of a sub-unit's details view; a value longer than the row shows is cut,
// and the row's tooltip then tells it whole.
#pragma once

#include "core/string.h"
#include "gui/listbox.h"
#include "ingame/tooltiptext.h"

class CInGameIdler;

class CBrigadeStatsEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "brigade_detail";
  static constexpr int32_t SHOWN_LENGTH = 20;

  // Both texts final (the label localised).
  CBrigadeStatsEntry(CInGameIdler* controller, const CString& label, const CString& value);

  // The full value as the first text when the row was cut; else an empty tooltip.
  SToolTipText GetToolTip() const;
  bool IsShortened() const { return m_Shortened; }
  // The value as the row shows it: its first 20 characters and ".." when longer.
  static CString Shorten(const CString& value);

private:
  bool m_Shortened = false;
  CString m_FullValue;
};
