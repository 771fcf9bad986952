/*
 * Fills one relation row in its constructor: the country's name, cut to its text box, the selected
 * country's relation towards it and the flag frame.
 */
#include "screens/espionage/externalrelationentry.h"

#include "core/numberformat.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "screens/elements.h"

#include <string>

CString FittedName(const CInstantTextBox* box, const CString& name)
{
  if (box == nullptr)
    return name;
  // The border comes off both sides: a maximum width of 100 with a border of 4 leaves 92, and a
  // name measuring exactly 92 is already cut.
  const int32_t room = box->GetMaxWidth() - 2 * box->GetBorder().x;
  // The font wraps a line that reaches the box's width, not only one wider.
  if (box->GetTextWidth(name) < room)
    return name;
  std::string text = name.GetString();
  // The dots are measured together with the shortened text. The empty check ends the loop in a box
  // too narrow even for the dots, which are then returned alone.
  while (!text.empty() && box->GetTextWidth(CString((text + "..").c_str())) >= room)
    text.pop_back();
  return CString((text + "..").c_str());
}

CExternalRelationEntry::CExternalRelationEntry(CInGameIdler* controller, const CCountryTag& selected,
                                               const CCountryTag& country)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Country(country)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  const CCountry* viewer = selected.GetCountry();
  SetElementText(window, "ext_country", FittedName(window->GetInstantTextBox("ext_country"), country.GetName()));
  SetElementText(window, "ext_relation",
                 FormatFixedPoint(viewer != nullptr ? viewer->GetRelation(country).GetValue() : CFixedPoint(), 1));
  if (CIcon* flag = window->GetIcon("country_icon"))
    flag->SetFrame(country.GetIndex());
}
