// CWarIconEntry: one row of the top bar's war list, the flag of a country at war with the player, built from
// the window type "diplo_waricon".
#pragma once

#include "gui/listbox.h"

#include <cstdint>

class CGui;

class CWarIconEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* WINDOW = "diplo_waricon";

  // The row's window in the top bar's scope, its "flag_icon" showing the flag of the country index.
  CWarIconEntry(CGui* gui, int32_t country);

  int32_t GetCountry() const { return m_Country; }
  // Any element named "flag_icon" counts as the row's, so that a flag's tooltip reaches the top bar.
  bool Contains(const CGuiObject* object) const override;

private:
  int32_t m_Country;
};
