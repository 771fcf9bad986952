/*
 * Builds a list row with a country's flag, its name and the shown country's relation to it, read
 * once at construction; the tooltip calculates the yearly drift afresh on each request.
 */
#include "screens/diplomacy/relationentry.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "screens/elements.h"
#include "text/localisedtext.h"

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
  // Raw values are thousandths: raw 12345 becomes 12.345 and is printed as 12.3. Without a shown
  // country the row reads 0.0.
  const float value =
      country != nullptr ? static_cast<float>(country->GetRelation(listed).GetValue().GetRaw() / 1000.0) : 0.0f;
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(value));
  SetElementText(window, "value", CString(text));
  // The list box shows its rows.
  window->Hide();
}

SToolTipText CRelationEntry::GetTooltip() const
{
  SToolTipText tip;
  const CCountry* country = m_Shown.GetCountry();
  if (country == nullptr)
    return tip;
  // The drift is per month and the tooltip gives it per year: raw -250 is -0.25 a month, printed
  // as -3.00. The sign of the monthly value picks the colour code, and zero is coloured like a
  // gain.
  const float monthly = static_cast<float>(country->CalcRelationDrift(m_Listed).GetRaw() / 1000.0);
  const float yearly = static_cast<float>(static_cast<double>(monthly) * 12.0);
  char text[32];
  std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(yearly));
  tip.title = GetText(TEXT_TAG, CString("RELATION_CHANGE_VALUE")).ToString(GetDisplayGrammar()) + " " +
              (monthly < 0.0f ? "\xA7R" : "\xA7G") + text + "\xA7W";
  tip.text = country->GetRelationChangeText(m_Listed);
  return tip;
}
