#include "screens/espionage/externalrelationentry.h"

#include "core/numberformat.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "screens/elements.h"

CExternalRelationEntry::CExternalRelationEntry(CInGameIdler* controller, const CCountryTag& selected,
                                               const CCountryTag& country)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Country(country)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  const CCountry* viewer = selected.GetCountry();
  SetElementText(window, "ext_country", country.GetName());
  SetElementText(window, "ext_relation",
                 FormatFixedPoint(viewer != nullptr ? viewer->GetRelation(country).GetValue() : CFixedPoint(), 1));
  if (CIcon* flag = window->GetIcon("country_icon"))
    flag->SetFrame(country.GetIndex());
}
