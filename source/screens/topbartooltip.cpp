// The top bar's tooltips: a key's text for most elements, and for the stocks, money, manpower, dissent, unity and
// the wars the figures the bar's numbers come from.
#include "screens/topbar.h"

#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "economy/countrygdp.h"
#include "gui/fixedwindow.h"
#include "gui/guiobject.h"
#include "gui/listbox.h"
#include "screens/ingamescreen.h"
#include "screens/wariconentry.h"
#include "text/localisedtext.h"

#include <cstring>
#include <string>

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// Elements whose tooltip is two keys' texts, the first and the detailed one.
struct SKeyRow
{
  const char* element;
  const char* first;
  const char* second;
};
constexpr SKeyRow KEY_ROWS[] = {
    {"icon_population", "POPULATION_IRO", "POPULATION_DRO"},
    {"icon_gdp", "GDP_IRO", "GDP_DRO"},
    {"int_sat_icon", "SATELLITES_IRO", "SATELLITES_DRO"},
    {"icon_raremat_small", "RAREMAT_IRO", "RAREMAT_DRO"},
    {"icon_oil_small", "CRUDE_OIL_IRO", "CRUDE_OIL_DRO"},
    {"icon_fuel", "FUEL_IRO", "FUEL_DRO"},
    {"defcon", "DEFCON_IRO", "DEFCON_DRO"},
    {"uranium_number", "URANIUM_NUM_IRO", "URANIUM_NUM_DRO"},
    {"int_sat_number", "SATELLITES_NUM_IRO", "SATELLITES_NUM_DRO"},
    {"icon_supplies", "SUPPLIES_IRO", "SUPPLIES_DRO"},
    {"icon_money", "MONEY_IRO", "MONEY_DRO"},
    {"icon_dissent", "DISSENT_IRO", "DISSENT_DRO"},
    {"icon_diplomacy", "DIPLOINF_IRO", "DIPLOINF_DRO"},
    {"icon_national_unity", "NATIONAL_UNITY_IRO", "NATIONAL_UNITY_DRO"},
    {"int_spy_icon", "SPIES_NUM_IRO", "SPIES_NUM_DRO"},
    {"icon_uranium", "URANIUM_IRO", "URANIUM_DRO"},
    {"icon_manpower", "MANPOWER_IRO", "MANPOWER_DRO"},
    {"icon_prestige", "DIPLOINF_IRO", "DIPLOINF_DRO"},
    {"economy_moneychange", "TOPBAR_BALANCE", nullptr},
    {"tech_proj_icon", "TOPBAR_RESEARCH", nullptr},
    {"tech_progress_text", "TOPBAR_RESEARCH", nullptr},
    {"tech_proj_text", "TOPBAR_RESEARCH", nullptr},
    {"arms_progress_text", "TOPBAR_PROD", nullptr},
    {"arms_proj_icon", "TOPBAR_PROD", nullptr},
    {"arms_proj_text", "TOPBAR_PROD", nullptr},
    {"topbarbutton_statistics", "M_LEDGER_BUTTON", nullptr},
    {"button_speedup", "TOPBAR_INCREASE_SPEED", nullptr},
    {"button_speeddown", "TOPBAR_DECREASE_SPEED", nullptr},
    {"topbar_menubutton", "TOPBAR_MAINMENU", nullptr},
};

// A key's text, ": ", the value in the colour, "§W" and the end.
CString Line(const char* key, const char* colour, const CFixedPoint& value, int32_t decimals, const char* end)
{
  return Localised(key) + ": " + colour + CString(value, decimals) + "\xA7W" + end;
}

// The production, services and consumption taxes of the money tooltip.
CString TaxLines(const CCountry& country)
{
  const CCountryGDP& gdp = country.GetGDP();
  return Line("PROD_TAX_PCT", "\xA7Y", gdp.GetProductionRate(), 2, "\n") +
         Line("SERVICES_TAX_PCT", "\xA7Y", gdp.GetServicesRate(), 2, "\n") +
         Line("CONS_TAX_PCT", "\xA7Y", gdp.GetConsumptionRate(), 2, "\n\n");
}

// The war text: "TOPBAR_WAR", a blank and the enemies in red; "TOPBAR_PEACE" without one.
CString WarText(const CCountry& country)
{
  CString enemies;
  for (const std::unique_ptr<CDiplomacyStatus>& status : country.GetDiplomacyList())
    if (status != nullptr && status->HasWar())
      if (const CCountry* target = status->GetTarget().GetCountry())
        enemies += CString(", \xA7R") + target->GetName() + "\xA7W";
  if (enemies.IsEmpty())
    return Localised("TOPBAR_PEACE");
  return Localised("TOPBAR_WAR") + " " + enemies.Mid(2, -1);
}
} // namespace

SToolTipText CTopBar::GetTooltip(const CGuiObject* element) const
{
  SToolTipText tip;
  const CCountry* country = m_Screen.GetPlayerTag().GetCountry();
  if (element == nullptr || country == nullptr)
    return tip;
  const CString name = element->GetName();
  const bool exiled = country->IsGovernmentInExile();
  if (name == "fuel_number" || name == "supplies_number")
  {
    if (!exiled)
      tip.title = country->GetIncomeTooltip(name == "fuel_number" ? 1 : 0);
  }
  else if (name == "money_number")
  {
    tip.title = country->GetIncomeTooltip(2);
    tip.text = TaxLines(*country);
  }
  else if (name == "int_spy_number")
    tip.title = country->GetIncomeTooltip(9);
  else if (name == "dissent_number")
    tip.title = country->GetDissentTooltip();
  else if (name == "national_unity_number")
    tip.title = country->GetNationalUnityTooltip();
  else if (name == "manpower_number")
  {
    LocalisedText details = GetText(TEXT_TAG, CString("MANPOWER_DETAILS_IRO"));
    details.SetArgument(CString("AVAILIBLE"), CString(country->GetManpower(), 1));
    details.SetArgument(CString("MAX"), CString(country->GetMaxManpower(), 1));
    details.SetArgument(CString("NEED"), CString(country->GetReinfManpowerNeeded(), 1));
    tip.title = details.ToString(GetDisplayGrammar());
  }
  else if (name == "pause_bg")
    tip.title = Localised(m_Screen.IsPaused() ? "PAUSE_RESUME" : "TOPBAR_PAUSE");
  else if (name == "diplo_status" || name == "diplo_peace")
    tip.title = WarText(*country);
  else
  {
    for (const SKeyRow& row : KEY_ROWS)
      if (name == row.element)
      {
        tip.title = Localised(row.first);
        if (row.second != nullptr)
          tip.text = Localised(row.second);
        break;
      }
  }
  // A war entry's flag tells the wars, whatever a row gave.
  if (const CGuiListbox* wars = m_Window != nullptr ? m_Window->GetListbox("diplo_status") : nullptr)
    for (int32_t index = 0; index < wars->GetItemCount(); ++index)
      if (const auto* entry = dynamic_cast<const CWarIconEntry*>(wars->GetItem(index)); entry != nullptr && entry->Contains(element))
      {
        tip.title = WarText(*country);
        break;
      }
  return tip;
}
