// The ledger's tooltips, by the name of the element under the mouse: the unit statistics' sort headers, the chart
// buttons, the chart area's description with the countries drawn, a point's value, a building icon and a
// country row of the chart options.
#include "screens/ledger/statisticsledger.h"

#include "country/country.h"
#include "economy/building.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "ingame/tooltiptext.h"
#include "politics/faction.h"
#include "screens/ingamescreen.h"
#include "screens/ledger/chartentries.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <string>

namespace
{
struct SSortHeader
{
  // Matched exactly against the hovered element's name. The icon names in the unit statistics
  // column tables need an entry here too, or their headers fall through to the later lookups in
  // GetTooltip.
  const char* name;
  const char* key;
};
// Each header's keys are the key + "_IRO" and + "_DRO".
constexpr SSortHeader SORT_HEADERS[] = {
    {"ledger_sort_str", "BUILD_STR"},         {"ledger_sort_org", "BUILD_ORG"},
    {"ledger_sort_cw", "BUILD_CW"},           {"ledger_sort_sa", "BUILD_SA"},
    {"ledger_sort_ha", "BUILD_HA"},           {"ledger_sort_aa", "BUILD_AA"},
    {"ledger_sort_def", "BUILD_DEF"},         {"ledger_sort_tou", "BUILD_TOU"},
    {"ledger_sort_ad", "BUILD_AD"},           {"ledger_sort_sof", "BUILD_SOF"},
    {"ledger_sort_speed", "BUILD_SPEED_DD"},  {"ledger_sort_sup", "BUILD_SUP"},
    {"ledger_sort_sc", "BUILD_SC"},           {"ledger_sort_fc", "BUILD_FC"},
    {"ledger_sort_con_a", "BUILD_CON_A"},     {"ledger_sort_sea_a", "BUILD_SEA_A"},
    {"ledger_sort_sub_a", "BUILD_SUB_A"},     {"ledger_sort_air_a", "BUILD_AIR_A"},
    {"ledger_sort_shore", "BUILD_SHORE"},     {"ledger_sort_sea_d", "BUILD_SEA_D"},
    {"sort_strat_a", "BUILD_STRAT_A"},        {"ledger_sort_air_d", "BUILD_AIR_D"},
    {"ledger_sort_sur_det", "BUILD_SUR_DET"}, {"ledger_sort_air_det", "BUILD_AIR_DET"},
    {"ledger_sort_sub_det", "BUILD_SUB_DET"}, {"ledger_sort_visibi", "BUILD_VISI"},
    {"ledger_sort_trans", "BUILD_TRANS"},     {"ledger_sort_range", "BUILD_RANGE"},
    {"ledger_sort_distance", "BUILD_DISTANCE"}, {"ledger_sort_hull", "BUILD_HULL"},
    {"ledger_sort_pos", "BUILD_POS"},
};

// Unlike the sort headers, these keys are complete and fill the title only.
constexpr std::pair<const char*, const char*> CHART_BUTTONS[] = {
    {"linechart_next_page", "LEDGER_LINECHART_NEXT_PAGE"},
    {"linechart_prev_page", "LEDGER_LINECHART_PREV_PAGE"},
    {"linechart_mp_button", "LEDGER_LINECHART_MP_LOSS"},
    {"linechart_eq_button", "LEDGER_LINECHART_EQ_LOSS"},
};

// The number is the zero-based page index held in m_Page, so 41 is the page numbered 42 on screen.
// Adding or moving a page in PAGES ahead of these means changing the numbers here and in
// GetTooltip. Page 43 has no entry and so gets no title.
constexpr std::pair<int32_t, const char*> CHART_DESCRIPTIONS[] = {
    {41, "LEDGER_LINECHART_COUNTRY_LOSS_DESC"},  {42, "LEDGER_LINECHART_FACTION_LOSS_DESC"},
    {44, "LEDGER_LINECHART_MIL_VICTORY_DESC"},   {45, "LEDGER_LINECHART_ECO_VICTORY_DESC"},
    {46, "LEDGER_LINECHART_FACTION_VICTORY_DESC"}, {47, "LEDGER_LINECHART_NUCLEAR_WARHEADS_DESC"},
    {48, "LEDGER_LINECHART_NUCLEAR_PLATFORM_DESC"}, {49, "LEDGER_LINECHART_SPACE_DESC"},
};

// The in-text colour code: the byte 0xA7, then the colour as a decimal number in square brackets.
// The cast makes the number signed, so with alpha in the top byte an opaque red, 0xFFFF0000, is
// written as -65536.
CString ColourSwitch(const CColor& colour)
{
  return CString("\xA7[") + CString(std::to_string(static_cast<int32_t>(colour.ToArgb()))) + "]";
}
} // namespace

// Lookups run from the cheapest to the broadest: fixed name tables first, then the chart area and
// its points, then building keys, and last the rows of the country list. The first three groups
// return as soon as the name matches. Null or an unknown element gives an empty tip.
SToolTipText CStatisticsLedger::GetTooltip(const CGuiObject* element) const
{
  SToolTipText tip;
  if (element == nullptr)
    return tip;
  const CString name = element->GetName();
  for (const SSortHeader& header : SORT_HEADERS)
    if (name == header.name)
    {
      tip.title = GetLocalised(CString(header.key) + "_IRO");
      tip.text = GetLocalised(CString(header.key) + "_DRO");
      return tip;
    }
  for (const auto& [button, key] : CHART_BUTTONS)
    if (name == button)
    {
      tip.title = GetLocalised(key);
      return tip;
    }
  // May be null. The chart area still gets its title then, only without the country and faction
  // lines.
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (name == "ledger_grid_mil")
  {
    for (const auto& [page, key] : CHART_DESCRIPTIONS)
      if (page == m_Page)
      {
        LocalisedText text = GetText(TEXT_TAG, key);
        // Of these descriptions only the two loss pages get a TYPE argument, which follows the
        // manpower or equipment choice of the chart.
        if (page == 41 || page == 42)
          text.SetArgument("TYPE", GetLocalised(m_Chart.manpower ? "LEDGER_LOSS_TYPE_MP" : "LEDGER_LOSS_TYPE_EQ"));
        tip.title = text.ToString(GetDisplayGrammar());
      }
    // The line break here and the one that starts each country line together leave an empty line
    // under the heading.
    if (!m_Chart.selected.empty())
      tip.text = GetLocalised("LEDGER_SELECTED_COUNTRIES") + "\n";
    const CCountry* own = GetPlayerCountry(m_Controller);
    for (const int32_t index : m_Chart.selected)
    {
      // The selection stores indices into the state's country list, not pointers, so each is
      // checked against both ends of the list before use and skipped when it has no country.
      const CCountry* country = state != nullptr && index >= 0 && static_cast<size_t>(index) < state->GetCountries().size()
                                    ? state->GetCountries()[static_cast<size_t>(index)]
                                    : nullptr;
      if (country != nullptr)
        tip.text = tip.text + "\n" + (country == own ? "*" : "") + ColourSwitch(country->GetColor()) + country->GetName();
    }
    // The faction pages list every faction of the state, after any selected countries.
    if ((m_Page == 42 || m_Page == 46) && state != nullptr)
      for (const CFaction* faction : state->GetFactions())
        if (faction != nullptr)
          tip.text = tip.text + "\n" + ColourSwitch(GetFactionColour(faction->GetIcon())) + faction->GetName();
    return tip;
  }
  // All points on the chart share this name, so the name alone can't tell which one is meant. The
  // first icon that reports the mouse, now or just before, and holds a value of zero or more
  // supplies the number; otherwise the tip stays empty.
  if (name == "stat_circle")
  {
    for (const CIcon* icon : m_Chart.icons)
      if (icon != nullptr && icon->GetName() == "stat_circle" && (icon->IsMouseOver() || icon->WasMouseOver()) &&
          icon->GetUserValue() >= 0)
      {
        tip.title = CString(std::to_string(icon->GetUserValue()));
        break;
      }
    return tip;
  }
  // Building icons are named after the building's key and "_icon".
  const std::string text = name.GetString();
  // Cuts at the last underscore, so a key may hold underscores itself: "air_base_icon" gives
  // "air_base". Whatever follows the underscore is not compared with "icon"; the building lookup
  // decides whether the name counts. A name with no underscore, or only a leading one, is skipped.
  const size_t last = text.rfind('_');
  if (last != std::string::npos && last > 0)
    if (const CBuildingDataBase* buildings = CBuildingDataBase::GetInstance())
      if (const CBuilding* building = buildings->GetBuilding(CString(text.substr(0, last)));
          building != nullptr && building->IsValid())
      {
        tip.title = building->GetName();
        tip.text = GetLocalised(building->GetKey() + "_desc");
      }
  const CFixedWindow* options = GetChartOptions();
  const CGuiListbox* countries = options != nullptr ? options->GetListbox("chart_country_listbox") : nullptr;
  // Rows are found by asking each whether it contains the element, not by name. The cast passes
  // over rows of other types, and a missing options window or list box ends the loop before its
  // first step.
  for (int32_t index = 0; countries != nullptr && index < countries->GetItemCount(); ++index)
    if (const auto* entry = dynamic_cast<const CChartCountryEntry*>(countries->GetItem(index));
        entry != nullptr && entry->Contains(element))
      return entry->GetTooltip();
  return tip;
}
