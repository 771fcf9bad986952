#include "screens/diplomacy/relationentry.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "screens/elements.h"

#include <cstdio>

CRelationEntry::CRelationEntry(CInGameIdler* controller, const CCountryTag& listed, const CCountryTag& shown)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Listed(listed),
      m_Shown(shown)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  if (CIcon* flag = window->GetIcon("country_flag"))
    flag->SetFrame(listed.GetIndex());
  SetElementText(window, "name", listed.GetName());
  const CCountry* country = shown.GetCountry();
  const float value =
      country != nullptr ? static_cast<float>(country->GetRelation(listed).GetValue().GetRaw() / 1000.0) : 0.0f;
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(value));
  SetElementText(window, "value", CString(text));
  // The list box shows its rows.
  window->Hide();
}
