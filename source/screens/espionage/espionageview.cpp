/*
 * Runs the screen on foreign countries: a filtered, sorted list and, for the selected country, a
 * general and a politics tab. A filter fills m_ShownCountries and runs the current sort handler,
 * which rebuilds the rows; a click on a row sets m_Selected, from which the panels are filled.
 * Update leaves the costly rebuilds until the hour differs from m_LastHour, so code that needs a
 * full refresh moves that field back first. Surveillance of the selected country decides between
 * figures and "not available" texts, and m_IntelHidden remembers which of them is shown.
 */
#include "screens/encyclopedia/wikipediadialog.h"
#include "screens/espionage/espionageview.h"

#include "ai/scriptcalls.h"
#include "core/listsorted.h"
#include "core/log.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "country/diplomatictexts.h"
#include "country/espionagequeries.h"
#include "diplomacy/diplomacystatus.h"
#include "economy/countrygdp.h"
#include "economy/goodspool.h"
#include "espionage/spycard.h"
#include "espionage/spypresence.h"
#include "espionage/strategicwarfare.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/piechart.h"
#include "gui/textbutton.h"
#include "ingame/politicsentries.h"
#include "map/continent.h"
#include "map/map.h"
#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "politics/politicstexts.h"
#include "province/province.h"
#include "screens/country/countryfigures.h"
#include "screens/elements.h"
#include "screens/espionage/countrycomparers.h"
#include "screens/espionage/externalrelationentry.h"
#include "screens/espionage/spycardentry.h"
#include "screens/espionage/spymissionentry.h"
#include "screens/ingamescreen.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The byte has a literal of its own because a hexadecimal escape takes in every hex digit behind
// it: followed directly by a colour letter such as "b" or "F" it would be read as one longer
// escape. The letter is therefore added with + where it is used.
const CString COLOUR("\xA7");
// The one row of the external relations' text mode.
constexpr const char* DIPLOMACY_ROW = "external_diplo_entry";

CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// For pointers whose object may already be gone: the manager is asked whether it still knows the
// pointer before a caller follows it.
bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }

// The left list's filter and sort buttons of the main window.
struct SListButton
{
  const char* name;
  void (CEspionageView::*handler)();
};
// BindButtons makes one observer for each row. The names have to match the buttons of the window's
// layout, and a new filter or sort needs its row here to be reachable by a click.
const SListButton LIST_BUTTONS[] = {
    {"all_button", &CEspionageView::FilterAll},
    {"nato_button", &CEspionageView::FilterNato},
    {"WP_button", &CEspionageView::FilterWP},
    {"nonaligned_button", &CEspionageView::FilterNonAligned},
    {"majors_button", &CEspionageView::FilterMajors},
    {"neighbours_button", &CEspionageView::FilterNeighbours},
    {"unaligned_button", &CEspionageView::FilterUnaligned},
    {"cont_europe", &CEspionageView::FilterEurope},
    {"cont_asia", &CEspionageView::FilterAsia},
    {"cont_africa", &CEspionageView::FilterAfrica},
    {"cont_NA", &CEspionageView::FilterNorthAmerica},
    {"cont_SA", &CEspionageView::FilterSouthAmerica},
    {"cont_oceania", &CEspionageView::FilterOceania},
    {"sortby_name_button", &CEspionageView::SortByName},
    {"sortby_relation_button", &CEspionageView::SortByRelation},
    {"sortby_spy_priority_button", &CEspionageView::SortBySpyPriority},
    {"sortby_spy_duration_button", &CEspionageView::SortBySpyDuration},
};

const CCountry* LocalPlayerCountry()
{
  // GetExisting may answer null, so the list rows and comparers that use this helper have to cope
  // with having no player.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetCountry().GetCountry() : nullptr;
}

// A row of the politics tab's laws or ideas: the selected country's choice in one group and the group's name. It
// never changes; the list is rebuilt once the country holds another choice in a listed group.
class CEspChoiceEntry : public CStandardlistboxItem
{
public:
  // The row keeps a reference to the choice, not a copy, so the choice has to outlive the row. A
  // choice without a known group still gets a row, with an empty category.
  CEspChoiceEntry(CInGameIdler* controller, const CPoliticsChoice& choice, EPoliticsKind kind,
                  const CCountryTag& country)
      : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0,
                             kind == POLITICS_LAWS ? "esp_current_law_entry" : "esp_current_idea_entry"),
        m_Choice(choice), m_Kind(kind), m_Group(FindChoiceGroup(choice))
  {
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
      return;
    SetElementText(window, "which", GetChoiceName(choice, country));
    SetElementText(window, "category",
                   COLOUR + "b" + (m_Group != nullptr ? GetPoliticsText(m_Group->GetKey()) : CString()) + COLOUR + "W");
  }

  SToolTipText GetToolTip(const CGuiObject* element) const
  {
    SToolTipText tip;
    // Only the name and the select button answer with a tip; over the row's other elements it
    // stays empty.
    const CString name = element != nullptr ? element->GetName() : CString();
    if (name != "which" && name != "select_button")
      return tip;
    tip.title = m_Choice.BuildFullTooltip();
    tip.text = GetPoliticsText(m_Choice.GetKey() + "_desc");
    return tip;
  }
  // The country holds another choice in the row's group.
  bool IsStale(const CCountry& country) const
  {
    // Choices are compared by address, not by content: the row is stale as soon as the country's
    // current choice in this group is a different object. A row without a group never reports
    // itself stale.
    return m_Group != nullptr && &country.GetPoliticsChoice(m_Kind, m_Group->GetIndex()) != &m_Choice;
  }

private:
  const CPoliticsChoice& m_Choice;
  EPoliticsKind m_Kind;
  const CPoliticsGroup* m_Group;
};

// A row of the politics tab's policies: the selected country's policy of one group, named for that country. The
// info button has no encyclopedia page to open yet.
class CEspGovPolicyEntry : public CGovPolicyEntry
{
public:
  static constexpr const char* TEMPLATE = "esp_current_gov_policy_entry";
  CEspGovPolicyEntry(CInGameIdler* controller, const CPoliticsChoice& policy, const CCountryTag& country)
      : CGovPolicyEntry(TEMPLATE, controller, &policy, true), m_Country(country)
  {
    // While the base constructor runs, a virtual call does not reach this class's Refresh, so the
    // row fills itself once more here, when m_Country is set.
    Refresh();
  }
  void Refresh() override
  {
    // The base goes first, so that the country's own name for the policy is the text that stays in
    // "which".
    CGovPolicyEntry::Refresh();
    if (GetWindow() != nullptr && GetPolicy() != nullptr)
      SetElementText(GetWindow(), "which", GetChoiceName(*GetPolicy(), m_Country));
  }

private:
  CCountryTag m_Country;
};

// A head of state or of government of the selected country: the holder's name, personality, ability and party colour,
// "REGENCY_COUNCIL" while the position is empty. The info button has no encyclopedia page to open yet.
class CForeignMinisterItem : public CMinisterItem
{
public:
  static constexpr const char* TEMPLATE = "foreign_minister_entry";

  CForeignMinisterItem(const CString& rowType, CInGameIdler* controller, CEspionageView* view,
                       const CGovernmentPosition* position, const CMinister* fixed, const CCountryTag& country)
      : CMinisterItem(rowType, controller, country, position, fixed, false)
  {
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
      return;
    // The view is only tested, not kept: a row made without one leaves its info button unattached.
    if (CButton* info = window->GetButton("info_minister"); info != nullptr && view != nullptr)
    {
      m_Bindings.Attach(info, m_Info);
      info->EnableState();
    }
    Refresh();
  }
  // The body of a destructor runs before the members go, so m_Info still exists while the button
  // is detached from it.
  ~CForeignMinisterItem() override { m_Bindings.DetachAll(GetIdler() != nullptr ? GetIdler()->GetGui() : nullptr); }

  void Refresh() override
  {
    CMinisterItem::Refresh();
    CFixedWindow* window = GetWindow();
    // A real minister keeps what the base refresh wrote. For an empty position the personality and
    // ability are blanked as well, so that nothing of an earlier holder remains beside the
    // "REGENCY_COUNCIL" text.
    if (window == nullptr || GetShownMinister().IsReal())
      return;
    SetElementText(window, "name", GetPoliticsText("REGENCY_COUNCIL"));
    SetElementText(window, "personality", CString());
    SetElementText(window, "ability", CString());
  }
  // The holder's party over the colour; the position and its description over the name; "MORAL_LEADER" over the
  // rest for a moral leader.
  SToolTipText GetToolTip(const CGuiObject* element) const
  {
    SToolTipText tip;
    const CMinister* fixed = GetFixedMinister();
    // A real fixed minister comes before the holder of the position. With neither a fixed minister
    // nor a position there is nobody to tell about, and the tip stays empty.
    const CMinister* about = fixed != nullptr && fixed->IsReal() ? fixed
                             : GetGovernmentPosition() != nullptr ? &GetMinister()
                                                                  : nullptr;
    if (element == nullptr || about == nullptr)
      return tip;
    const CString name = element->GetName();
    if (name == "legend_color")
    {
      if (about->GetIdeology() != nullptr)
        tip.title = about->GetIdeology()->GetPartyNameWithIdeology(GetCountry());
    }
    else if (name == "name" && GetGovernmentPosition() != nullptr)
    {
      tip.title = GetPoliticsText(GetGovernmentPosition()->GetKey());
      tip.text = GetPoliticsText(GetGovernmentPosition()->GetKey() + "_desc");
    }
    else if (about->IsMoralLeader())
      tip.title = GetPoliticsText("MORAL_LEADER");
    return tip;
  }
  void OnInfo()
  {
    // The minister is looked up at the click, so the article is that of the holder at this moment.
    // An empty page key ends in ShowEncyclopediaArticle without a dialog.
    const CMinister& minister = GetShownMinister();
    ShowEncyclopediaArticle(GetIdler(), minister.GetWikiPage(), minister.GetName());
  }

private:
  CButtonObserverGlue<CForeignMinisterItem> m_Info{this, &CForeignMinisterItem::OnInfo};
  CButtonBindings m_Bindings;
};

// A party of the selected country in the general tab's legend: its name there and its ideology's colour.
class CEspionageIdeologyEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "espionage_political_legend_item";

  CEspionageIdeologyEntry(CInGameIdler* controller, const CCountryTag& country, const CIdeology& ideology)
      : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE)
  {
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
      return;
    SetElementText(window, "title", ideology.GetPartyName(country));
    if (CIcon* legend = window->GetIcon("legend_color"))
      legend->SetHighlight(ideology.GetColor());
  }
};

// A technology folder of the general tab's research list: the selected country's researched levels of the folder's
// technologies against all their levels, or the not-available text while the player has no surveillance of it.
class CTechEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "research_esp_entry";

  // The form without surveillance: it takes no counts, and m_Researched keeps its -1.
  CTechEntry(CInGameIdler* controller, const CString& folder)
      : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE)
  {
    if (CFixedWindow* window = GetWindow())
    {
      SetElementText(window, "tab", folder);
      SetElementText(window, "researched_number", CString());
      SetElementText(window, "all_number", Localised("NOT_AVAILABLE_SHORT"));
    }
  }
  // The counts fill two elements: 5 researched levels of 18 give "5/" in the first and "18" in the
  // second.
  CTechEntry(CInGameIdler* controller, const CString& folder, int32_t researched, int32_t total)
      : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
        m_Researched(researched)
  {
    if (CFixedWindow* window = GetWindow())
    {
      SetElementText(window, "tab", folder);
      SetElementText(window, "researched_number", CString(std::to_string(researched).c_str()) + "/");
      SetElementText(window, "all_number", CString(std::to_string(total).c_str()));
    }
  }
  // -1 in the not-available form.
  int32_t GetResearched() const { return m_Researched; }

private:
  int32_t m_Researched = -1;
};

// The research list leaves these out: they hold no technology of their own.
bool IsListedFolder(const CTechnologyFolder& folder)
{
  return folder.GetKey() != "noFolder" && folder.GetKey() != "combined_doctrine1_folder";
}

constexpr const char* CHOICE_LISTS[] = {"laws_listbox", "ideas_listbox"};
constexpr const char* POLICY_LISTS[] = {"policies_list1", "policies_list2"};
constexpr std::pair<const char*, const char*> MINISTER_LISTS[] = {{"minister_list1", "head_of_state"},
                                                                   {"minister_list2", "head_of_government"}};

// The icons of the general tab with their number elements and texts; an estimate's item names what is estimated.
struct SInfoTip
{
  const char* icon;
  const char* number;
  const char* title;
  const char* text;
  const char* estimate;
};
// GetToolTip compares an element's name with both the icon and the number, so the two share one
// tip. A row with an estimate item shows the "ESP_ESTIMATE_RES" text instead of its title and text
// for as long as figures are on display.
constexpr SInfoTip INFO_TIPS[] = {
    {"icon_population", "population_number", "POPULATION_IRO", "POPULATION_DRO", nullptr},
    {"icon_manpower", "manpower_number", "MANPOWER_IRO", "MANPOWER_DRO", "MANPOWER_IRO"},
    {"icon_gdp", "gdp_number", "GDP_IRO", "GDP_DRO", nullptr},
    {"icon_money_small", "money_number", "MONEY_IRO", "MONEY_DRO", nullptr},
    {"icon_supplies_small", "supplies_number", "SUPPLIES_IRO", "SUPPLIES_DRO", nullptr},
    {"icon_fuel_small", "fuel_number", "FUEL_IRO", "FUEL_DRO", nullptr},
    {"icon_nuke_small", "nuke_number", "URANIUM_IRO", "URANIUM_DRO", nullptr},
    {"icon_spy", "spy_number", "SPIES_IRO", "SPIES_DRO", "SPIES_IRO"},
    {"icon_satellites", "sat_number", "SATELLITES_IRO", "SATELLITES_DRO", nullptr},
    {"icon_folder", "folder_number", "RESEARCH_IRO", "RESEARCH_DRO", nullptr},
    {"icon_dissent", "dissent_number", "DISSENT_IRO", "DISSENT_DRO", "DISSENT_IRO"},
    {"icon_national_unity", "national_unity_number", "NATIONAL_UNITY_IRO", "NATIONAL_UNITY_DRO", "ESP_NATIONAL_UNITY"},
};

// The value and rank columns, by the prefix of their "_value" and "_rank" elements.
struct SColumnTip
{
  const char* prefix;
  const char* title;
};
// The position in this table is also the position in CountryFigures(): both are read with the same
// index, so a row may only move together with its figure.
constexpr SColumnTip COLUMN_TIPS[] = {
    {"counter_intel", "VC_MAJOR_RANK"}, {"intel_money", "VC_ECONOMY_POINTS"}, {"intel_tank", "VC_ARMY_POINTS"},
    {"intel_mail", "VC_DIPLOMACY_POINTS"}, {"intel_pop", "VC_POP"}, {"intel_donno", "VC_PROVINCES"},
    {"intel_bigtank", "VC_LAND_UNITS"}, {"intel_plane", "VC_AIR_UNITS"}, {"intel_sub", "VC_NAVAL_UNITS"},
    {"intel_nuke", "VC_NUKES"}, {"intel_folder", "VC_RESEARCH_DONE"},
};

// The columns only surveillance shows, and the stock numbers by their goods, in the order they are drawn.
constexpr const char* SECRET_COLUMNS[] = {"intel_pop", "intel_donno", "intel_bigtank", "intel_plane",
                                          "intel_sub", "intel_nuke", "intel_folder"};
// The order counts beyond the drawing: FormatIntelStock takes one draw of the shared generator for
// each row, and the popularity chart draws after them. A row added or removed shifts the draws the
// chart gets.
constexpr std::pair<const char*, int32_t> STOCKS[] = {{"money_number", GOODS_MONEY},   {"supplies_number", GOODS_SUPPLIES},
                                                      {"fuel_number", GOODS_FUEL},     {"nuke_number", GOODS_URANIUM},
                                                      {"spy_number", GOODS_SPIES},     {"sat_number", GOODS_SATELLITES}};

// The value and rank columns that everybody may read; the rest only surveillance shows.
constexpr int32_t PUBLIC_COLUMNS = 4;
// Only the number of rows is checked here; their order has to be kept by hand. SECRET_COLUMNS
// repeats the prefixes from index PUBLIC_COLUMNS on, 4 public and 7 secret ones making the 11, so
// a column that changes sides means a change in both places.
static_assert(std::size(COLUMN_TIPS) == FIGURE_COUNT, "a column for each of the shared figures, in their order");

void SetIntelValueAndRank(CFixedWindow* window, const char* prefix, const CCountry& country, const SCountryFigure& figure)
{
  // The same function gives the value and, applied to the other countries by CountryFigureRank,
  // the place among them. For the prefix "intel_tank" the texts go to "intel_tank_value" and
  // "intel_tank_rank", the rank with a "#" in front.
  const int64_t value = figure.value(country);
  SetElementText(window, (CString(prefix) + "_value").GetCharPtr(), CountryFigureText(figure, value));
  SetElementText(window, (CString(prefix) + "_rank").GetCharPtr(),
                 CString("#") + CString(CountryFigureRank(country, figure.value)));
}

// Hour 0 of the calendar.
constexpr int64_t DATE_ORIGIN_HOURS = 43800000;

// 0 to 11 by the day of the year the hour falls on: the blur's generator is seeded with it, so that the drawn
// figures hold for a month.
int32_t MonthOfHour(int64_t hours)
{
  constexpr int32_t LENGTHS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Every year has 365 days here, as in LENGTHS. Day 30 of the year gives month 0, because 30 - 31
  // is below 0; day 31 leaves 0 after January and gives month 1. The bound of 11 keeps the index
  // inside the table.
  const int64_t days = (hours - DATE_ORIGIN_HOURS) / 24;
  int64_t day = days - 365 * (days / 365);
  int32_t month = 0;
  while (month < 11 && day - LENGTHS[month] >= 0)
    day -= LENGTHS[month++];
  return month;
}

// One draw of the generator as a blur in thousandths: (draw - 0.5) × spread.
int64_t DrawBlur(CSimpleRandom& generator, float spread)
{
  // Adding 0.0005 before the floor rounds to the nearest thousandth. A draw of 0.75 with a spread
  // of 1 gives r = 0.25 and the blur 250. With a spread of 0 the result is 0, yet the draw is
  // still taken, so the generator moves on by the same number of steps.
  const double r = (static_cast<double>(generator.GetNumber()) - 0.5) * static_cast<double>(spread);
  return static_cast<int64_t>(std::floor((r + 0.0005) * 1000.0));
}

// The value moved by one draw times the scale, never below the floor.
CFixedPoint PerturbIntelValue(CFixedPoint value, CSimpleRandom& generator, float spread, CFixedPoint floor,
                              CFixedPoint scale)
{
  // The product is worked out in 64 bits, as two 32-bit factors could overflow. A value of 200.000
  // with itself as the scale and a blur of 250 gives 200000 + 250 × 200000 / 1000 = 250000, that
  // is 250.000. Results beyond the 32-bit range are cut to its largest value.
  const int64_t raw = int64_t{value.GetRaw()} + DrawBlur(generator, spread) * int64_t{scale.GetRaw()} / 1000;
  if (raw <= floor.GetRaw())
    return floor;
  return CFixedPoint::FromRaw(static_cast<int32_t>(std::min<int64_t>(raw, INT32_MAX)));
}

// Whole thousandths rounded half away from zero to whole units.
CString RoundedWhole(int64_t raw) { return CString(std::to_string(raw >= 0 ? (raw + 500) / 1000 : (raw - 500) / 1000).c_str()); }

// A stock in full up to 99,999, else in whole thousands with "K"; nothing below 0.
CString FormatIntelStock(const CCountry& country, int32_t goods, CSimpleRandom& generator, float spread)
{
  const CFixedPoint stock = country.GetPool().Get(goods);
  // The stock is its own scale, so the blur is a share of it: a large stock moves by more than a
  // small one, and an empty one stays at 0.
  const CFixedPoint shown = PerturbIntelValue(stock, generator, spread, CFixedPoint(), stock);
  if (shown <= CFixedPoint(99999))
    return RoundedWhole(shown.GetRaw());
  // The first division leaves whole units, which RoundedWhole then takes for thousandths and so
  // rounds to thousands. 123,456.789 becomes 123456 and shows "123K"; 99,999.5 is already above
  // the limit, becomes 99999 and shows "100K".
  return RoundedWhole(shown.GetRaw() / 1000) + "K";
}

CFixedPoint GrossProduct(const CCountry& country)
{
  const CCountryGDP& gdp = country.GetGDP();
  return gdp.GetBase(CCountryGDP::PRODUCTION) + gdp.GetBase(CCountryGDP::SERVICES) +
         gdp.GetBase(CCountryGDP::CONSUMPTION);
}

// A unit type of the selected country's units in the general tab: its counter picture, the mobilized units as the
// player estimates them and the reserve as it is. Only the tooltip tells the true counts.
class CUnitEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "unit_entry";

  // Made for the first unit of a type, which is counted at once. The estimate starts as the true
  // number of mobilized units; RefreshUnitsList replaces it when all units are counted.
  CUnitEntry(CInGameIdler* controller, const CString& type, const CCountryTag& country, bool reserve)
      : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE), m_Type(type),
        m_Country(country)
  {
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
      return;
    // A type without a counter of its own keeps the template's.
    if (CIcon* counter = window->GetIcon("counter_type"))
      counter->SetSpriteType(CString("GFX_counter_") + type);
    Count(reserve);
    m_Estimate = m_Mobilized;
    Refresh();
  }

  // The conditional picks one of the two counters itself, not a copy of its value, so the
  // increment reaches the member. Neither the estimate nor the texts follow: SetEstimate and
  // Refresh have to be called afterwards.
  void Count(bool reserve) { ++(reserve ? m_Reserve : m_Mobilized); }
  void SetEstimate(int32_t estimate) { m_Estimate = estimate; }
  void Refresh() override
  {
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
      return;
    SetElementText(window, "mobilized", COLOUR + "F" + CString(m_Estimate));
    SetElementText(window, "reserve", COLOUR + "F" + CString(m_Reserve));
    SetElementText(window, "total", COLOUR + "F" + CString(m_Estimate + m_Reserve));
  }
  SToolTipText GetToolTip() const
  {
    // The type's key is made readable: "infantry_brigade" becomes "Infantry brigade". Only a first
    // letter from a to z is raised, and an empty key is left alone.
    std::string type = m_Type.GetString();
    std::replace(type.begin(), type.end(), '_', ' ');
    if (!type.empty() && type[0] >= 'a' && type[0] <= 'z')
      type[0] = static_cast<char>(type[0] - 'a' + 'A');
    LocalisedText text = GetText(TEXT_TAG, "INTEL_UNITS_INFO");
    text.SetArgument("COUNTRY", m_Country.GetName());
    text.SetArgument("TOTAL", CString(m_Mobilized + m_Reserve));
    text.SetArgument("TYPE", CString(type.c_str()));
    text.SetArgument("MOBILIZED", CString(m_Mobilized));
    text.SetArgument("RESERVE", CString(m_Reserve));
    SToolTipText tip;
    tip.title = text.ToString(GetDisplayGrammar());
    return tip;
  }
  const CString& GetType() const { return m_Type; }
  int32_t GetMobilized() const { return m_Mobilized; }

private:
  CString m_Type;
  CCountryTag m_Country;
  int32_t m_Mobilized = 0;
  int32_t m_Reserve = 0;
  int32_t m_Estimate = 0;
};
} // namespace

CEspionageView::CEspionageView(CInGameScreen* controller)
    : CCountryView(controller, "country_espionage", "topcolor_espionage", AUTOMATION_AREA)
{
  const CCountryTag player = controller != nullptr ? controller->GetPlayerTag() : CCountryTag();
  const CCountry* own = player.GetCountry();
  // Far below zero, at -1000.000 in thousandths, so that a country with no threat or a negative
  // one can still be chosen.
  CFixedPoint highest = CFixedPoint::FromRaw(-1000000);
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
  {
    if (country == nullptr || !country->Exists() || country->GetCountryTag() == player)
      continue;
    const CFixedPoint threat = own != nullptr ? own->GetRelation(country->GetCountryTag()).GetThreat() : CFixedPoint();
    // Strictly greater: among equal threats the first country of the list stays selected. When the
    // player has no country, each threat reads 0 and the first existing country other than the
    // player's tag is taken.
    if (threat > highest)
    {
      highest = threat;
      m_Selected = country->GetCountryTag();
    }
  }
  // One record for each country object, including countries that do not exist at the moment, so
  // that one which appears later has its own. Each starts stale, which makes GetEstimate fill it
  // at its first use.
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country != nullptr)
      m_Estimates.push_back({country->GetCountryTag(), {}, {}, 0, true});
  BindButtons();
  // Called with the class name because virtual calls in a constructor do not reach derived classes
  // anyway; the view starts hidden until Show.
  CCountryView::Hide();
  if (CFixedWindow* info = GetInfoWindow())
    m_SwitchBinding.Attach(info, "external_switch_button", m_ExternalSwitch);
}

CEspionageView::~CEspionageView()
{
  const CGui* gui = GetController() != nullptr ? GetController()->GetGui() : nullptr;
  // The main window may have gone before the view. Its lists are only touched while the manager
  // still knows it; the bindings are released in either case.
  if (IsLive(GetMainWindow()))
  {
    if (CGuiListbox* list = GetRelationWindow() != nullptr ? GetRelationWindow()->GetListbox("external_relation_list") : nullptr)
      list->DeleteAllItems();
    if (CGuiListbox* list = GetCountryList())
      list->DeleteAllItems();
    // The rows reach the controller when they go, and it goes before the manager.
    for (const char* name : {"laws_listbox", "ideas_listbox", "policies_list1", "policies_list2", "minister_list1",
                             "minister_list2"})
      if (CGuiListbox* list = GetPoliticsList(name))
        list->DeleteAllItems();
    if (CGuiListbox* list = GetMainWindow()->GetListbox("spy_activity_list"))
      list->DeleteAllItems();
    if (CGuiListbox* list = GetInfoWindow() != nullptr ? GetInfoWindow()->GetListbox("political_legend") : nullptr)
      list->DeleteAllItems();
  }
  m_Bindings.DetachAll(gui);
  m_SwitchBinding.DetachAll(gui);
}

CGuiListbox* CEspionageView::GetCountryList() const
{
  return GetMainWindow() != nullptr ? GetMainWindow()->GetListbox("country_listbox") : nullptr;
}

CFixedWindow* CEspionageView::GetInfoWindow() const
{
  return GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("country_info") : nullptr;
}

CFixedWindow* CEspionageView::GetRelationWindow() const
{
  CFixedWindow* info = GetInfoWindow();
  return info != nullptr ? info->GetWindow("external_relation") : nullptr;
}

int32_t CEspionageView::CurrentHour() const { return CCurrentGameState::GetInstance()->GetCurrentDate().GetHours(); }

void CEspionageView::BindButtons()
{
  CFixedWindow* window = GetMainWindow();
  if (window == nullptr)
    return;
  m_Bindings.Attach(window, "general_button", m_General);
  m_Bindings.Attach(window, "politics_button", m_Politics);
  // The old observers are destroyed here, so no button may still be attached to them. Reload keeps
  // to that by calling DetachAll first; at construction there are none.
  m_ListButtons.clear();
  for (const SListButton& row : LIST_BUTTONS)
  {
    // Each observer lives in its own allocation, so its address stays the same when the vector
    // grows and the button attached to it can go on using it.
    m_ListButtons.push_back(std::make_unique<CButtonObserverGlue<CEspionageView>>(this, row.handler));
    m_Bindings.Attach(window, row.name, *m_ListButtons.back());
  }
  if (CFixedWindow* relations = GetRelationWindow())
  {
    m_Bindings.Attach(relations, "ext_sortby_name_button", m_ExtSortByName);
    m_Bindings.Attach(relations, "ext_sortby_relation_button", m_ExtSortByRelation);
  }
  // Only buttons that really are text buttons have a text colour; one missing from the layout or
  // of another kind gives null and is passed over.
  for (const char* name : {"general_button", "politics_button", "nato_button", "WP_button", "nonaligned_button"})
    if (auto* button = dynamic_cast<CTextButton*>(window->GetButton(name)))
      button->SetTextColor(CColor(0.0f, 0.0f, 0.0f, 1.0f));
  SetElementText(GetInfoWindow(), "units_type_label", Localised("ESPIONAGE_UNITS_TOTAL"));
}

bool CEspionageView::Reload()
{
  // The rows are deleted and the buttons detached before the base reloads, while the old windows
  // they belong to are still there. BindButtons then looks every element up again, as no pointer
  // into the old layout can be relied on.
  Hide();
  const CGui* gui = GetController() != nullptr ? GetController()->GetGui() : nullptr;
  if (CFixedWindow* relations = GetRelationWindow())
    if (CGuiListbox* list = relations->GetListbox("external_relation_list"))
      list->DeleteAllItems();
  if (CGuiListbox* list = GetCountryList())
    list->DeleteAllItems();
  for (const char* name : {"laws_listbox", "ideas_listbox", "policies_list1", "policies_list2"})
    if (CGuiListbox* list = GetPoliticsList(name))
      list->DeleteAllItems();
  m_Bindings.DetachAll(gui);
  m_SwitchBinding.DetachAll(gui);
  // After a failed reload nothing is attached, and the view's buttons do not answer.
  if (!CCountryView::Reload())
    return false;
  BindButtons();
  return true;
}

void CEspionageView::Show()
{
  if (GetMainWindow() != nullptr)
    GetMainWindow()->Show();
  CCountryView::Show();
  // The sort and then the filter, which sorts again: the direction stays as it was.
  (this->*m_SortHandler)();
  ReapplyFilter();
  // The list comes first because FilterAll may select another country, that of the map's province;
  // the header is then built for the final selection.
  ShowCountryHeader();
  // An hour in the past makes the next Update treat its data as changed and rebuild everything.
  m_LastHour = CurrentHour() - 24;
  ShowGeneralTab();
  Update();
  ShowSpyActivity();
}

void CEspionageView::RefreshSpyActivity()
{
  CGuiListbox* list = GetMainWindow() != nullptr ? GetMainWindow()->GetListbox("spy_activity_list") : nullptr;
  if (list == nullptr)
    return;
  // The list is hidden while its rows are replaced and laid out, and ShowSpyActivity brings it
  // back. Both early returns leave before anything is hidden.
  ShowElement(list, false);
  list->DeleteAllItems();
  const CCountryTag player = GetController() != nullptr ? GetController()->GetPlayerTag() : NULL_COUNTRY_TAG;
  for (const CCountry* owner : CCurrentGameState::GetInstance()->GetCountries())
  {
    if (owner == nullptr || !owner->Exists())
      continue;
    const CCountryTag ownerTag = owner->GetCountryTag();
    for (const std::unique_ptr<CSpyCard>& card : owner->GetSpyCards())
    {
      if (card == nullptr || card->GetTarget().IsNull())
        continue;
      // The cards of all countries are gone through, since foreign spies aimed at the player are
      // held by their owners. A card stays when the player owns it or is its target.
      if (!(ownerTag == player) && !(card->GetTarget() == player))
        continue;
      // The row gets the card's ID and not its address, along with the province and start found
      // for it now.
      const SSpyCardEntry entry = FindSpyCardEntry(*owner, *card);
      list->AddItem(
          std::make_unique<CSpyMissionEntry>(GetController(), *this, card->GetID(), entry.province, ownerTag, entry.start),
          false);
    }
  }
  list->Relayout();
  ShowSpyActivity();
}

void CEspionageView::ShowSpyActivity()
{
  CGuiListbox* list = GetMainWindow() != nullptr ? GetMainWindow()->GetListbox("spy_activity_list") : nullptr;
  if (list == nullptr)
    return;
  ShowElement(list, true);
  // Showing the list shows every row's elements: the owner's flag is hidden again where it is not known.
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    list->GetItem(index)->Refresh();
}

void CEspionageView::ResetFilter(THandler handler, const CFaction* faction, const CContinent* continent)
{
  // The three values tell ReapplyFilter how to run the filter again. At most one of them is set by
  // the callers: a handler for filters without an argument, else the faction or the continent. The
  // list of countries is emptied for the caller to fill.
  m_Filter = handler;
  m_FilterFaction = faction;
  m_FilterContinent = continent;
  m_ShownCountries.RemoveAll();
}

void CEspionageView::FilterAll()
{
  ResetFilter(&CEspionageView::FilterAll, nullptr, nullptr);
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  const CNameCompare byName(false);
  // Countries enter in name order. The sort that follows inserts them one by one and its comparers
  // answer false for equal values, so countries with the same relation or the same days left stay
  // ordered by name.
  for (int32_t index = 0; index < state->GetCountryCount(); ++index)
    if (const CCountry* country = state->GetCountry(index); country != nullptr && country->Exists())
      InsertSorted(m_ShownCountries, country->GetCountryTag(), byName);
  (this->*m_SortHandler)();
  // A province selected alone on the map brings its owner up.
  const CProvince* province = GetController() != nullptr ? GetController()->GetSelectedProvince() : nullptr;
  // An owner with index 0 selects nobody. SelectCountry turns the player's own tag away, so a
  // province at home leaves the selection as it was.
  if (province != nullptr && province->GetOwner().GetIndex() != 0)
    SelectCountry(province->GetOwner());
}

void CEspionageView::FilterNato()
{
  // The button goes by position: it takes the first faction in the game's list, whatever its name.
  // Without a valid one the list keeps its present countries and filter.
  CList<CFaction*>& factions = CCurrentGameState::GetInstance()->GetFactions();
  if (factions.GetSize() >= 1 && factions.GetHead()->value != nullptr && factions.GetHead()->value->IsValid())
    FilterByFaction(factions.GetHead()->value);
}

void CEspionageView::FilterWP()
{
  CList<CFaction*>& factions = CCurrentGameState::GetInstance()->GetFactions();
  // The second faction is reached through the head's next node, so the size has to be checked
  // before the node is followed.
  if (factions.GetSize() < 2)
    return;
  const CFaction* second = factions.GetHead()->next->value;
  if (second != nullptr && second->IsValid())
    FilterByFaction(second);
}

void CEspionageView::FilterByFaction(const CFaction* faction)
{
  // No handler is stored, because a handler takes no argument; ReapplyFilter comes back here
  // through m_FilterFaction.
  ResetFilter(nullptr, faction, nullptr);
  const CNameCompare byName(false);
  if (faction != nullptr)
    for (const CCountryTag& tag : faction->GetMembers())
      if (const CCountry* country = tag.GetCountry(); country != nullptr && country->Exists())
        InsertSorted(m_ShownCountries, tag, byName);
  (this->*m_SortHandler)();
}

void CEspionageView::FilterByContinent(const CContinent* continent)
{
  // A null continent clears all three filter fields. The list is then empty, and ReapplyFilter
  // finds nothing to run again.
  ResetFilter(nullptr, nullptr, continent);
  const CNameCompare byName(false);
  if (continent != nullptr)
    for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    {
      if (country == nullptr || !country->Exists())
        continue;
      // A country belongs to the continent its capital lies on, wherever its other provinces are.
      // One without a capital location appears under no continent.
      const CProvince* capital = country->GetCapitalLocation();
      if (capital != nullptr && capital->GetContinent() == continent)
        InsertSorted(m_ShownCountries, country->GetCountryTag(), byName);
    }
  (this->*m_SortHandler)();
}

void CEspionageView::FilterByContinentName(const char* name)
{
  const CContinent* found = nullptr;
  if (const CMap* map = GetMap())
    for (const std::unique_ptr<CContinent>& continent : map->GetContinentList())
      if (continent != nullptr && continent->IsNotLake() && continent->GetName() == name)
      {
        found = continent.get();
        break;
      }
  // No continent of that name: the list ends up empty.
  FilterByContinent(found);
}

void CEspionageView::FilterEurope() { FilterByContinentName("Europe"); }
void CEspionageView::FilterAsia() { FilterByContinentName("Asia"); }
void CEspionageView::FilterAfrica() { FilterByContinentName("Africa"); }
void CEspionageView::FilterNorthAmerica() { FilterByContinentName("North America"); }
void CEspionageView::FilterSouthAmerica() { FilterByContinentName("South America"); }
void CEspionageView::FilterOceania() { FilterByContinentName("Oceania"); }

void CEspionageView::FilterMajors()
{
  ResetFilter(&CEspionageView::FilterMajors, nullptr, nullptr);
  // Unlike in FilterAll, the countries are appended as they come, so equal values in the sort keep
  // the order of the game's country list and not that of the names.
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country != nullptr && country->Exists() && country->IsMajor())
      m_ShownCountries.Append(country->GetCountryTag());
  (this->*m_SortHandler)();
}

void CEspionageView::FilterNeighbours()
{
  ResetFilter(&CEspionageView::FilterNeighbours, nullptr, nullptr);
  // Without a local player the list is emptied and stays empty, but the sort still runs and clears
  // the old rows.
  if (const CCountry* player = LocalPlayerCountry())
    for (const CCountryTag& tag : player->GetNeighbours())
      if (const CCountry* country = tag.GetCountry(); country != nullptr && country->Exists())
        m_ShownCountries.Append(tag);
  (this->*m_SortHandler)();
}

void CEspionageView::FilterUnaligned()
{
  ResetFilter(&CEspionageView::FilterUnaligned, nullptr, nullptr);
  // The selected country is left out of this filter. Which one that is gets read when the filter
  // runs, so a later selection does not change the rows until the filter is applied again.
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country != nullptr && country->Exists() && country->GetFaction() == CNullFaction::GetInstance() &&
        !(country->GetCountryTag() == m_Selected))
      m_ShownCountries.Append(country->GetCountryTag());
  (this->*m_SortHandler)();
}

void CEspionageView::ReapplyFilter()
{
  if (m_Filter != nullptr)
  {
    (this->*m_Filter)();
    return;
  }
  if (m_FilterFaction != nullptr)
  {
    // A faction gone from the game since leaves the list as it was.
    for (const CFaction* faction : CCurrentGameState::GetInstance()->GetFactions())
      if (faction == m_FilterFaction)
      {
        // The stored pointer is only compared by address with the factions that exist now and
        // never followed itself, so it does no harm if its faction has been deleted.
        FilterByFaction(faction);
        return;
      }
    return;
  }
  if (m_FilterContinent != nullptr)
    FilterByContinent(m_FilterContinent);
}

namespace
{
CCountryTag LocalPlayerTag()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetCountry() : CCountryTag();
}
} // namespace

// The comparer is built from the direction as it stands before FillCountryList turns it round. If
// m_SortDescending is false, this call sorts ascending and leaves true for the next one.
void CEspionageView::SortByName() { FillCountryList(&CEspionageView::SortByName, CStrictNameCompare{m_SortDescending}); }

void CEspionageView::SortByRelation()
{
  FillCountryList(&CEspionageView::SortByRelation, CPlainRelationCompare(LocalPlayerTag(), m_SortDescending));
}

void CEspionageView::SortByThreat()
{
  FillCountryList(&CEspionageView::SortByThreat, CThreatCompare(LocalPlayerTag(), m_SortDescending));
}

void CEspionageView::SortBySpyPriority()
{
  // The highest priority comes first at every click. FillCountryList still turns the shared
  // direction round, which the next sort of another kind then uses.
  FillCountryList(&CEspionageView::SortBySpyPriority, CSpyPriorityCompare{LocalPlayerTag(), true});
}

void CEspionageView::SortBySpyDuration()
{
  FillCountryList(&CEspionageView::SortBySpyDuration, CSpyDurationCompare{LocalPlayerTag(), m_SortDescending});
}

template <typename Comparer>
void CEspionageView::FillCountryList(THandler handler, const Comparer& order)
{
  // The handler is remembered so that each filter can sort its countries by the order chosen last.
  m_SortHandler = handler;
  CGuiListbox* list = GetCountryList();
  if (list != nullptr)
    list->DeleteAllItems();
  // Turned round at each call, whether it comes from a click or from a filter. That is why Show,
  // which sorts twice, ends with the direction it started from. The order passed in was built
  // before and is not affected.
  m_SortDescending = !m_SortDescending;
  // The sorted countries go into a list of their own: m_ShownCountries keeps the filter's order,
  // and the next sort starts from that again.
  CList<CCountryTag> sorted;
  for (const CCountryTag& tag : m_ShownCountries)
    InsertSorted(sorted, tag, order);
  if (list == nullptr)
    return;
  for (const CCountryTag& tag : sorted)
    list->AddItem(std::make_unique<CCountrylistItem>(GetController(), tag, *this), false);
  list->Relayout();
  // The rows are new and know nothing of the automation, so the state of their priority buttons
  // has to be set again after each rebuild.
  ApplyAutomationLock();
  if (IsShown())
  {
    ShowElement(list, true);
    RefreshCountryList();
  }
}

void CEspionageView::RefreshCountryList()
{
  CGuiListbox* list = GetCountryList();
  if (list == nullptr || !list->IsVisible())
    return;
  // Only rows that are shown are refreshed, which spares the lookups for the rest of a long list.
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    if (CStandardlistboxItem* row = list->GetItem(index); row != nullptr && row->IsShown())
      row->Refresh();
}

void CEspionageView::ApplyAutomationLock()
{
  CFixedWindow* window = GetMainWindow();
  if (window == nullptr)
    return;
  // The whole window is enabled first and the single buttons are locked after that; the other way
  // round, the lock could be undone again. Under automation 1 only the rows' priority buttons are
  // disabled, so countries can still be selected.
  window->Enable();
  const bool automated = GetAutomation() == 1;
  if (CGuiListbox* list = GetCountryList())
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (CFixedWindow* row = list->GetItem(index)->GetWindow())
        if (CButton* priority = row->GetButton("priority"))
        {
          if (automated)
            priority->Disable();
          else
            priority->Enable();
        }
}

// --- CEspionageView::CCountrylistItem ---

CEspionageView::CCountrylistItem::CCountrylistItem(CInGameIdler* controller, const CCountryTag& tag,
                                                   CEspionageView& view)
    : CStandardlistboxItem(controller != nullptr ? controller->GetGui() : nullptr, 0, TEMPLATE),
      m_Controller(controller), m_Tag(tag), m_View(view)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  // The flag and the button share one observer, so a click on either of them selects the country.
  m_Bindings.Attach(window, "country_icon", m_Glue);
  m_Bindings.Attach(window, "country_button", m_Glue);
  if (CIcon* flag = window->GetIcon("country_icon"))
    flag->SetFrame(tag.GetIndex());
  SetElementText(window, "name", FittedName(window->GetInstantTextBox("name"), tag.GetName()));
}

CEspionageView::CCountrylistItem::~CCountrylistItem()
{
  // The buttons are detached before m_Glue goes with the row.
  m_Bindings.DetachAll(m_Controller != nullptr ? m_Controller->GetGui() : nullptr);
}

void CEspionageView::CCountrylistItem::OnClick() { m_View.SelectCountry(m_Tag); }

void CEspionageView::CCountrylistItem::Refresh()
{
  CFixedWindow* window = GetWindow();
  const CCountry* player = LocalPlayerCountry();
  if (window == nullptr || player == nullptr)
    return;
  SetElementText(window, "spy_duration",
                 COLOUR + "F" + CString(std::to_string(GetSurveillanceDaysLeft(*player, m_Tag)).c_str()));
  // A country has no relation to itself, so the player's own row shows a dash instead.
  if (m_Tag == player->GetCountryTag())
  {
    SetElementText(window, "relation", "-");
    return;
  }
  // Whole points, truncated towards zero: -0.9 reads 0 in the colour of the non-negative.
  const int64_t whole = player->GetRelation(m_Tag).GetValue().GetRaw() / 1000;
  SetElementText(window, "relation", COLOUR + (whole >= 0 ? "I" : "H") + CString(std::to_string(whole).c_str()));
}

void CEspionageView::SelectCountry(const CCountryTag& tag)
{
  // The player's own country is never a subject of this view.
  if (GetController() != nullptr && tag == GetController()->GetPlayerTag())
    return;
  // Cleared although the new country may have no surveillance either: Update then writes the "not
  // available" texts anew, and where there is surveillance it goes on to the figures without a
  // detour through Show.
  m_IntelHidden = false;
  m_Selected = tag;
  // Moves the last hour a day back, so that the Update below sees a change even though the game's
  // hour is the same.
  m_LastHour -= 24;
  ShowCountryHeader();
  Update();
}

void CEspionageView::Update()
{
  if (GetMainWindow() == nullptr)
    return;
  // The rows are refreshed at each call; what follows depends on whether the hour has changed.
  RefreshCountryList();
  bool changed = false;
  if (CurrentHour() != m_LastHour)
  {
    m_LastHour = CurrentHour();
    changed = true;
    RefreshSpyActivity();
  }
  const CCountry* player = GetController() != nullptr ? GetController()->GetPlayerTag().GetCountry() : nullptr;
  // Without a player country the surveillance is 0, which leads to the branch that shows public
  // data only.
  const CFixedPoint surveillance = player != nullptr ? GetSurveillance(*player, m_Selected) : CFixedPoint();
  CFixedWindow* info = GetInfoWindow();
  const bool general = info != nullptr && info->IsVisible();
  if (surveillance <= CFixedPoint())
  {
    // Without surveillance the open tab is refreshed only when the hour has changed. The politics
    // tab needs no surveillance and is filled in the same way in both branches.
    if (changed && general)
    {
      RefreshPublicPanel();
      RefreshExternalRelations();
    }
    else if (changed)
      RefreshPoliticsTab();
    // Written once per loss of surveillance or selection; afterwards m_IntelHidden keeps the rows
    // from being rebuilt at every call.
    if (!m_IntelHidden)
      ShowNoIntel();
    return;
  }
  if (m_IntelHidden)
  {
    // Surveillance has come back. The flag has to be cleared before Show, whose own Update would
    // otherwise land in this branch again without end. Show also returns to the general tab.
    m_IntelHidden = false;
    Show();
    return;
  }
  if (general)
  {
    ShowPublicInfo();
    ShowIntel();
    RefreshExternalRelations();
    // Units and research are lists built from scratch, so they wait for a new hour, while the
    // plain numbers above are written at each call.
    if (changed)
    {
      RefreshUnitsList();
      RefreshResearchList();
    }
  }
  else
    RefreshPoliticsTab();
}

void CEspionageView::RefreshPoliticsTab()
{
  CFixedWindow* window = GetMainWindow();
  CFixedWindow* politics = window != nullptr ? window->GetWindow("country_politics") : nullptr;
  if (politics == nullptr)
    return;
  // Laws and ideas are rebuilt only when a row no longer holds the country's choice; the rows of
  // ministers and policies can refresh themselves in place.
  if (IsChoiceListStale("laws_listbox"))
    BuildLawList();
  if (IsChoiceListStale("ideas_listbox"))
    BuildIdeaList();
  for (const char* name : {"minister_list1", "minister_list2", "policies_list1", "policies_list2"})
    if (CGuiListbox* list = politics->GetListbox(name))
      for (int32_t index = 0; index < list->GetItemCount(); ++index)
        list->GetItem(index)->Refresh();
}

void CEspionageView::ShowGeneralTab()
{
  CFixedWindow* window = GetMainWindow();
  if (window == nullptr)
    return;
  ShowElement(window->GetIcon("bg_intelligence_general"), true);
  ShowElement(window->GetIcon("bg_intelligence_politics"), false);
  // Frame 2 marks the open tab and frame 1 the other one.
  if (CButton* button = window->GetButton("general_button"))
    button->SetFrame(2);
  if (CButton* button = window->GetButton("politics_button"))
    button->SetFrame(1);
  ShowElement(window->GetWindow("country_politics"), false);
  ShowElement(GetInfoWindow(), true);
  // The relation window lies inside the info window, so it is hidden after its parent has been
  // shown.
  ShowElement(GetRelationWindow(), false);
  m_LastHour -= 24;
  Update();
}

void CEspionageView::ShowPoliticsTab()
{
  CFixedWindow* window = GetMainWindow();
  if (window == nullptr)
    return;
  ShowElement(window->GetIcon("bg_intelligence_general"), false);
  ShowElement(window->GetIcon("bg_intelligence_politics"), true);
  if (CButton* button = window->GetButton("general_button"))
    button->SetFrame(1);
  if (CButton* button = window->GetButton("politics_button"))
    button->SetFrame(2);
  ShowElement(GetInfoWindow(), false);
  ShowElement(window->GetWindow("country_politics"), true);
  // Forces the refresh here too: Update looks at which window is visible, so the tabs have to be
  // switched before it runs.
  m_LastHour -= 24;
  Update();
}

CGuiListbox* CEspionageView::GetPoliticsList(const char* name) const
{
  CFixedWindow* window = GetMainWindow();
  CFixedWindow* politics = window != nullptr ? window->GetWindow("country_politics") : nullptr;
  return politics != nullptr ? politics->GetListbox(name) : nullptr;
}

void CEspionageView::BuildChoiceList(const char* name, EPoliticsKind kind)
{
  CGuiListbox* list = GetPoliticsList(name);
  const CCountry* country = m_Selected.GetCountry();
  if (list == nullptr)
    return;
  // The old rows go before the country is checked, so a selection without a country leaves an
  // empty list and not the rows of the one before.
  list->DeleteAllItems();
  if (country == nullptr)
    return;
  const auto& groups = GetPoliticsGroups(kind);
  // Group 0 is no group of its own; the ideas' "title" group heads the country, it is no row.
  for (size_t index = 1; index < groups.size(); ++index)
  {
    if (kind == POLITICS_IDEAS && groups[index]->GetKey() == "title")
      continue;
    // The group's own index is asked for, not its position in the vector. A group without a valid
    // choice is logged and gets no row.
    const CPoliticsChoice& choice = country->GetPoliticsChoice(kind, groups[index]->GetIndex());
    if (!choice.IsValid())
    {
      KLOG(LOG_KERNEL_RELEASE) << "The group " << groups[index]->GetKey() << " of " << m_Selected.GetTag()
                               << " holds no current choice" << std::endl;
      continue;
    }
    list->AddItem(std::make_unique<CEspChoiceEntry>(GetController(), choice, kind, m_Selected), false);
  }
  list->Relayout();
  ShowElement(list, true);
}

void CEspionageView::BuildLawList() { BuildChoiceList("laws_listbox", POLITICS_LAWS); }

void CEspionageView::BuildIdeaList() { BuildChoiceList("ideas_listbox", POLITICS_IDEAS); }

bool CEspionageView::IsChoiceListStale(const char* name) const
{
  const CGuiListbox* list = GetPoliticsList(name);
  const CCountry* country = m_Selected.GetCountry();
  if (list == nullptr || country == nullptr)
    return false;
  // One outdated row is enough to have the whole list built again. An empty list is never stale.
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    if (const auto* entry = dynamic_cast<const CEspChoiceEntry*>(list->GetItem(index)); entry != nullptr && entry->IsStale(*country))
      return true;
  return false;
}

void CEspionageView::BuildGovPolicyLists()
{
  CGuiListbox* lists[2] = {GetPoliticsList(POLICY_LISTS[0]), GetPoliticsList(POLICY_LISTS[1])};
  for (CGuiListbox* list : lists)
    if (list != nullptr)
      list->DeleteAllItems();
  const CCountry* country = m_Selected.GetCountry();
  if (country == nullptr)
    return;
  // The empty case is tested because the size is unsigned: 0 - 1 would wrap to a huge number, the
  // minimum would be 10, and the loop would read groups that do not exist.
  const std::vector<const CPoliticsGroup*> groups = GetPoliticsGroups(POLITICS_POLICIES);
  // Groups 1 to 10 at most; the odd ones left, the even ones right.
  const size_t last = std::min<size_t>(10, groups.empty() ? 0 : groups.size() - 1);
  for (size_t index = 1; index <= last; ++index)
  {
    const CPoliticsChoice& policy =
        country->GetPoliticsChoice(POLITICS_POLICIES, groups[index]->GetIndex());
    // Group 1 gives (1 + 1) % 2 = 0, the left list; group 2 gives 1, the right one. If one list is
    // missing from the layout, its groups are passed over and the other list is still filled.
    if (CGuiListbox* list = lists[(index + 1) % 2])
      list->AddItem(std::make_unique<CEspGovPolicyEntry>(GetController(), policy, m_Selected), false);
  }
  for (CGuiListbox* list : lists)
    if (list != nullptr)
      list->Relayout();
}

void CEspionageView::BuildMinisterEntries()
{
  for (const auto& [name, key] : MINISTER_LISTS)
  {
    CGuiListbox* list = GetPoliticsList(name);
    if (list == nullptr)
      continue;
    list->DeleteAllItems();
    const CGovernmentPosition* position =
        CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString(key));
    // Each list holds a single row. No fixed minister is given, so the row follows whoever holds
    // the position when it is refreshed.
    list->AddItem(std::make_unique<CForeignMinisterItem>(CForeignMinisterItem::TEMPLATE, GetController(), this, position,
                                                         nullptr, m_Selected),
                  false);
    list->Relayout();
  }
}

void CEspionageView::BuildPoliticalLegend()
{
  CFixedWindow* info = GetInfoWindow();
  CGuiListbox* list = info != nullptr ? info->GetListbox("political_legend") : nullptr;
  if (list == nullptr)
    return;
  list->DeleteAllItems();
  const CIdeologyDataBase* ideologies = CIdeologyDataBase::GetInstance();
  // Index 0 is the null ideology.
  for (int32_t index = 1; ideologies != nullptr && index < ideologies->GetIdeologyCount(); ++index)
    if (const CIdeology* ideology = ideologies->GetIdeologyByIndex(index))
      list->AddItem(std::make_unique<CEspionageIdeologyEntry>(GetController(), m_Selected, *ideology), false);
  list->Relayout();
  ShowElement(list, true);
}

void CEspionageView::ShowCountryHeader()
{
  // These lists are built before the info window is looked up, as four of the five builders fill
  // the politics window and do not need it.
  BuildPoliticalLegend();
  BuildMinisterEntries();
  BuildGovPolicyLists();
  BuildLawList();
  BuildIdeaList();
  CFixedWindow* info = GetInfoWindow();
  if (info == nullptr)
    return;
  if (CIcon* flag = info->GetIcon("country_flag"))
    flag->SetFrame(m_Selected.GetIndex());
  SetElementText(info, "label_nation", m_Selected.GetName());
  const CCountry* country = m_Selected.GetCountry();
  CIcon* symbol = info->GetIcon("faction_symbol_icon");
  // Worked out once for both steps: the icon is shown only for a member of a faction, and only
  // then is the faction asked for its picture.
  const bool inFaction = country != nullptr && country->HasFaction();
  ShowElement(symbol, inFaction);
  if (symbol != nullptr && inFaction)
    symbol->SetFrame(country->GetFaction()->GetIcon());
  // A new selection starts with its diplomacy as text.
  if (!m_ExternalTextMode)
    ToggleExternalView();
}

void CEspionageView::RefreshPublicPanel()
{
  CFixedWindow* info = GetInfoWindow();
  const CCountry* country = m_Selected.GetCountry();
  if (info == nullptr || country == nullptr)
    return;
  const CString white = COLOUR + "F";
  SetElementText(info, "gdp_number", FormatColouredValue(GrossProduct(*country).GetRounded(), white, "", false));
  SetElementText(info, "population_number", FormatColouredValue(country->GetTotalPopulation(), white, "", false));
  SetElementText(info, "label_government", Localised(country->GetGovernment().GetKey()));
  // Only the first columns are written here. The secret ones keep the texts of ShowNoIntel, which
  // this panel stands beside while there is no surveillance.
  for (int32_t index = 0; index < PUBLIC_COLUMNS; ++index)
    SetIntelValueAndRank(info, COLUMN_TIPS[index].prefix, *country, CountryFigures()[static_cast<size_t>(index)]);
  // A fresh generator with the month as its seed gives the same draws at each refresh, so the
  // chart does not flicker from hour to hour.
  CSimpleRandom generator;
  generator.Seed(MonthOfHour(CurrentHour()));
  RefreshPopularityChart(generator);
}

void CEspionageView::ShowPublicInfo()
{
  CFixedWindow* info = GetInfoWindow();
  const CCountry* country = m_Selected.GetCountry();
  if (info == nullptr || country == nullptr)
    return;
  // The strategic-warfare record keeps no guerrilla or nuclear impact of its own: both read 0.
  const CStrategicWarfare& warfare = country->GetStrategicWarfare();
  SetElementText(info, "allies_val", COLOUR + "C" + FormatFixedPoint(warfare.GetImpact(CStrategicWarfare::ALLIES), 2));
  SetElementText(info, "partisans_val", COLOUR + "C" + FormatFixedPoint(CFixedPoint(), 2));
  SetElementText(info, "nuke_val", COLOUR + "R" + FormatFixedPoint(CFixedPoint(), 2));
  SetElementText(info, "label_government", Localised(country->GetGovernment().GetKey()));
}

void CEspionageView::ShowNoIntel()
{
  // Set even when the info window is missing, so that Update does not try again at each call.
  m_IntelHidden = true;
  CFixedWindow* info = GetInfoWindow();
  if (info == nullptr)
    return;
  const CString none = Localised("NOT_AVAILABLE_SHORT");
  SetElementText(info, "allies_val", COLOUR + "C" + none);
  SetElementText(info, "partisans_val", COLOUR + "C" + none);
  SetElementText(info, "nuke_val", COLOUR + "R" + none);
  for (const char* name : {"manpower_number", "money_number", "supplies_number", "fuel_number", "nuke_number",
                           "spy_number", "sat_number", "folder_number", "dissent_number", "national_unity_number"})
    SetElementText(info, name, COLOUR + "F" + none);
  // The public columns are left alone; RefreshPublicPanel fills those.
  for (const char* prefix : SECRET_COLUMNS)
  {
    SetElementText(info, (CString(prefix) + "_value").GetCharPtr(), none);
    SetElementText(info, (CString(prefix) + "_rank").GetCharPtr(), none);
  }
  for (const char* name : {"total_units_mobilized", "total_units_reserved", "total_units"})
    SetElementText(info, name, COLOUR + "b" + none);
  // The rows of both lists tell what only surveillance shows. The units list stays empty, while
  // the research list is filled again below with the folders' names and no counts.
  for (const char* name : {"units_list", "research_espionage"})
    if (CGuiListbox* list = info->GetListbox(name))
      list->DeleteAllItems();
  if (CGuiListbox* research = info->GetListbox("research_espionage"))
  {
    const CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
    for (int32_t index = 0; index < technologies.GetFolderCount(); ++index)
      if (const CTechnologyFolder* folder = technologies.GetFolderByIndex(index); folder != nullptr && IsListedFolder(*folder))
        research->AddItem(std::make_unique<CTechEntry>(GetController(), folder->GetName()), false);
    research->Relayout();
  }
}

void CEspionageView::RefreshResearchList()
{
  CFixedWindow* info = GetInfoWindow();
  CGuiListbox* list = info != nullptr ? info->GetListbox("research_espionage") : nullptr;
  const CCountry* country = m_Selected.GetCountry();
  if (list == nullptr || country == nullptr)
    return;
  ShowElement(list, false);
  list->DeleteAllItems();
  const CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  // Two sums for each folder, addressed by the folder's index. A negative folder count is taken as
  // 0, since it would otherwise turn into an enormous size.
  std::vector<int32_t> researched(static_cast<size_t>(std::max(0, technologies.GetFolderCount())), 0);
  std::vector<int32_t> levels(researched.size(), 0);
  for (const CTechnology* technology : technologies.GetTechnologies())
  {
    const CTechnologyFolder* folder = technology != nullptr ? technology->GetFolder() : nullptr;
    // A technology without a folder, or with a folder index outside the two sums, is not counted.
    if (folder == nullptr || folder->GetIndex() < 0 || static_cast<size_t>(folder->GetIndex()) >= researched.size())
      continue;
    // Levels are added, not technologies: two of them at level 3 of 10 and 2 of 8 give 5 against
    // 18 for their folder.
    researched[static_cast<size_t>(folder->GetIndex())] += country->GetTechnologyStatus().GetLevel(technology->GetIndex());
    levels[static_cast<size_t>(folder->GetIndex())] += technology->GetMaxLevel();
  }
  // The sums are read by the position used for GetFolderByIndex, so that position and the folder's
  // own index have to be the same number. The folders left out by IsListedFolder are summed as
  // well but get no row.
  for (int32_t index = 0; index < technologies.GetFolderCount(); ++index)
    if (const CTechnologyFolder* folder = technologies.GetFolderByIndex(index); folder != nullptr && IsListedFolder(*folder))
      list->AddItem(std::make_unique<CTechEntry>(GetController(), folder->GetName(), researched[static_cast<size_t>(index)],
                                                 levels[static_cast<size_t>(index)]),
                    false);
  list->Relayout();
  ShowElement(list, true);
}

void CEspionageView::ShowIntel()
{
  CFixedWindow* info = GetInfoWindow();
  const CCountry* country = m_Selected.GetCountry();
  if (info == nullptr || country == nullptr)
    return;
  // Seeded by the month as in RefreshPublicPanel. The generator is handed on in a fixed order,
  // first to the stocks and then to the chart, and that order is part of what the chart shows.
  CSimpleRandom generator;
  generator.Seed(MonthOfHour(CurrentHour()));
  const CString white = COLOUR + "F";
  SetElementText(info, "population_number", FormatColouredValue(country->GetTotalPopulation(), white, "", false));
  SetElementText(info, "manpower_number", FormatColouredValue(country->GetManpower().GetRaw() / 1000, white, "", false));
  SetElementText(info, "gdp_number", FormatColouredValue(GrossProduct(*country).GetRounded(), white, "", false));
  // A spread of 0 shows the stocks as they are, rounded; the draws are taken all the same.
  for (const auto& [name, goods] : STOCKS)
    SetElementText(info, name, white + FormatIntelStock(*country, goods, generator, 0.0f));
  SetElementText(info, "folder_number", white + "NDEF");
  SetElementText(info, "dissent_number", white + FormatFixedPoint(country->GetDissent(), 2));
  SetElementText(info, "national_unity_number", white + FormatFixedPoint(country->GetNationalUnity(), 1));
  RefreshPopularityChart(generator);
  // All columns this time, the public ones included, with the same index into the prefixes and the
  // figures.
  for (size_t index = 0; index < FIGURE_COUNT; ++index)
    SetIntelValueAndRank(info, COLUMN_TIPS[index].prefix, *country, CountryFigures()[index]);
}

void CEspionageView::RefreshPopularityChart(CSimpleRandom& generator)
{
  CFixedWindow* info = GetInfoWindow();
  CIcon* chart = info != nullptr ? info->GetIcon("political_popularity_chart") : nullptr;
  const CCountry* country = m_Selected.GetCountry();
  if (chart == nullptr || country == nullptr)
    return;
  // Political intelligence at 0 or above shows the parties as they stand.
  const CCountry* player = GetController() != nullptr ? GetController()->GetPlayerTag().GetCountry() : nullptr;
  const float intel =
      player != nullptr ? static_cast<float>(player->GetGlobalModifier().GetValueFlexible(MODIFIER_OFFMAP_POLITICAL_INTEL).GetRaw()) / 1000.0f
                        : 0.0f;
  // A negative modifier becomes the spread: -0.4 gives 0.4. Anything at or above 0 gives no blur,
  // and below -1 the spread stays at 1.
  const float spread = std::clamp(-intel, 0.0f, 1.0f);
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  const CIdeologyData& popularity = country->GetPopularity();
  // Worked on as a copy in thousandths, so the country's real popularity is not touched.
  std::vector<int64_t> blurred(static_cast<size_t>(std::max(0, ideologies.GetIdeologyCount())), 0);
  for (size_t index = 0; index < blurred.size(); ++index)
    blurred[index] = popularity.GetValue(static_cast<int32_t>(index)).GetRaw();
  // The null ideology at index 0 is left as it is.
  for (size_t index = 1; index < blurred.size(); ++index)
  {
    const int64_t p = blurred[index];
    // The 5000 added to the scale lets small parties move as well. With a blur of 100, a party at
    // 20000 becomes 20000 + 100 × 25000 / 1000 = 22500, and one at 0 becomes 500. The next line
    // keeps a downward blur from going below 0.
    const int64_t moved = p + DrawBlur(generator, spread) * (p + 5000) / 1000;
    blurred[index] = std::max<int64_t>(0, moved);
  }
  int64_t total = 0;
  // The null ideology counts in the total but gets no slice, so the slices add up to less than 100
  // when it holds a share.
  for (int64_t value : blurred)
    total += value;
  std::vector<SChartSlice> slices;
  // A total of 1.000 or less is treated as no data: the chart is then given an empty set, which
  // also keeps the division below away from 0.
  if (total > 1000)
    for (size_t index = 1; index < blurred.size(); ++index)
    {
      // The share is a percentage in thousandths: 22500 of a total of 90000 gives 25000, and the
      // slice gets 25.0.
      const int64_t share = std::max<int64_t>(0, blurred[index] * 100 * 1000 / total);
      const CIdeology* ideology = ideologies.GetIdeologyByIndex(static_cast<int32_t>(index));
      slices.push_back({static_cast<float>(share) / 1000.0f, ideology != nullptr ? ideology->GetColor() : CColor()});
    }
  chart->GetPieChart()->SetSlices(slices, false);
}

void CEspionageView::RefreshUnitsList()
{
  CFixedWindow* info = GetInfoWindow();
  CGuiListbox* list = info != nullptr ? info->GetListbox("units_list") : nullptr;
  const CCountry* country = m_Selected.GetCountry();
  if (list == nullptr || country == nullptr)
    return;
  ShowElement(list, false);
  list->DeleteAllItems();
  // Plain pointers to rows which the list owns once they are added. They hold only until the list
  // is emptied again, so they must not outlive this call.
  std::vector<CUnitEntry*> entries;
  int32_t reserve = 0;
  for (const CUnit* unit : country->GetUnits())
  {
    // A unit without sub-units has no type to be counted under.
    if (unit == nullptr || unit->GetSubUnits().empty() || unit->GetSubUnits().front() == nullptr)
      continue;
    // A unit counts under the type of its first sub-unit, whatever else it contains.
    const CString& type = unit->GetSubUnits().front()->GetDefinition().GetKey();
    const bool inReserve = unit->IsInStrategicReserve();
    reserve += inReserve ? 1 : 0;
    // Linear search over the types met so far. A type's position is the order in which it first
    // appears among the units, and that position is also its key in GetEstimate.
    const auto found = std::find_if(entries.begin(), entries.end(), [&type](const CUnitEntry* entry) { return entry->GetType() == type; });
    if (found != entries.end())
    {
      (*found)->Count(inReserve);
      continue;
    }
    auto entry = std::make_unique<CUnitEntry>(GetController(), type, m_Selected, inReserve);
    // The pointer is taken before the move, because the unique_ptr is empty afterwards.
    entries.push_back(entry.get());
    list->AddItem(std::move(entry), false);
  }
  m_EstimateRandom.SeedFromTime();
  int32_t mobilized = 0;
  // The estimates wait until all units are counted: an estimate taken earlier would be for a
  // partial number, and GetEstimate would store it.
  for (size_t position = 0; position < entries.size(); ++position)
  {
    const int32_t estimate = GetEstimate(entries[position]->GetMobilized(), static_cast<int32_t>(position));
    entries[position]->SetEstimate(estimate);
    mobilized += estimate;
  }
  // The constructor wrote the texts with a single unit counted, so each row is written again with
  // its final numbers.
  for (CUnitEntry* entry : entries)
    entry->Refresh();
  list->Relayout();
  ShowElement(list, true);
  // The total is the sum of the estimates, so it agrees with the rows shown and not with the true
  // count. The reserve is exact.
  SetElementText(info, "total_units_mobilized", COLOUR + "b" + CString(mobilized));
  SetElementText(info, "total_units_reserved", COLOUR + "b" + CString(reserve));
  SetElementText(info, "total_units", COLOUR + "b" + CString(mobilized + reserve));
}

int32_t CEspionageView::GetEstimate(int32_t value, int32_t position)
{
  const CCountry* player = GetController() != nullptr ? GetController()->GetPlayerTag().GetCountry() : nullptr;
  // Only whole levels count: a surveillance of 2.7 gives 2, so the stored estimates last until the
  // next whole step.
  const int32_t level = player != nullptr ? GetSurveillance(*player, m_Selected).GetRaw() / 1000 : 0;
  if (m_Estimates.empty() || position < 0)
    return value;
  auto record = std::find_if(m_Estimates.begin(), m_Estimates.end(), [this](const SIntelEstimates& estimates) {
    return estimates.tag.GetIndex() == m_Selected.GetIndex();
  });
  // A country without a record of its own shares the first one. The test for an empty vector above
  // makes sure that there is a first one.
  if (record == m_Estimates.end())
    record = m_Estimates.begin();
  // A new level makes the old estimates worthless, as the script's spread depends on it. Both
  // vectors are cleared together, since they have to keep the same length.
  if (record->stale || record->level != level)
  {
    record->values.clear();
    record->estimates.clear();
    record->level = level;
    record->stale = false;
  }
  const auto at = static_cast<size_t>(position);
  // The same count at the same position gets the same answer again. Without this, a new draw every
  // hour would let the player average the estimates and find the true number.
  if (at < record->values.size() && record->values[at] == value)
    return record->estimates[at];
  const int32_t estimate = RandomizeIntelValue(level, value);
  // A changed count replaces the stored pair, and the next free position is appended. A position
  // further on is answered but not stored; RefreshUnitsList asks from 0 upwards without gaps, so
  // that does not happen there.
  if (at < record->values.size())
  {
    record->values[at] = value;
    record->estimates[at] = estimate;
  }
  else if (at == record->values.size())
  {
    record->values.push_back(value);
    record->estimates.push_back(estimate);
  }
  return estimate;
}

int32_t CEspionageView::RandomizeIntelValue(int32_t level, int32_t value)
{
  int32_t spread = 0;
  // The script's error is logged by the call; the true value then shows.
  if (!GetScriptCalls().intelInfoRandomize(level, value, spread) || spread <= 0)
    return value;
  const auto draw = static_cast<uint32_t>(m_EstimateRandom.GetInteger());
  // The unsigned remainder cannot be negative. With a value of 12 and a spread of 3 it runs from 0
  // to 5, and the estimate from 9 to 14: the lower end is included, value + spread is not.
  return static_cast<int32_t>(draw % (2u * static_cast<uint32_t>(spread))) + value - spread;
}

void CEspionageView::ToggleExternalView()
{
  // The mode is switched even if the info window is missing. Exactly one of the two elements is
  // then shown, and the refresh fills that one.
  m_ExternalTextMode = !m_ExternalTextMode;
  CFixedWindow* info = GetInfoWindow();
  if (info == nullptr)
    return;
  ShowElement(GetRelationWindow(), !m_ExternalTextMode);
  ShowElement(info->GetListbox("external_diplo"), m_ExternalTextMode);
  RefreshExternalRelations();
}

void CEspionageView::FillRelationList(const CList<CCountryTag>& tags)
{
  CFixedWindow* relations = GetRelationWindow();
  CGuiListbox* list = relations != nullptr ? relations->GetListbox("external_relation_list") : nullptr;
  if (list == nullptr)
    return;
  list->DeleteAllItems();
  for (const CCountryTag& tag : tags)
  {
    const CCountry* country = tag.GetCountry();
    // The selected country is left out, as it has no relation to itself, and so are countries that
    // do not exist. The callers can therefore pass their tags without sorting these out.
    if (country == nullptr || !country->Exists() || tag == m_Selected)
      continue;
    list->AddItem(std::make_unique<CExternalRelationEntry>(GetController(), m_Selected, tag), false);
  }
  list->Relayout();
}

void CEspionageView::RefreshExternalRelations()
{
  CFixedWindow* info = GetInfoWindow();
  if (info == nullptr)
    return;
  if (m_ExternalTextMode)
  {
    CGuiListbox* text = info->GetListbox("external_diplo");
    if (text == nullptr)
      return;
    text->DeleteAllItems();
    CString summary;
    if (const CCountry* country = m_Selected.GetCountry())
    {
      std::vector<CString> lines;
      // The lines are joined with "\n" between them and none at the start: "A" and "B" become
      // "A\nB" in the one row's text.
      for (const CString& line : GetDiplomaticStatusLines(*country, lines))
        summary += summary.IsEmpty() ? line : "\n" + line;
    }
    auto row = std::make_unique<CStandardlistboxItem>(GetController()->GetGui(), 0, CString(DIPLOMACY_ROW));
    SetElementText(row->GetWindow(), "text", summary);
    text->AddItem(std::move(row), false);
    text->Relayout();
    ShowElement(text, true);
    return;
  }
  // Every country object goes in; FillRelationList drops the ones that must not appear.
  CList<CCountryTag> all;
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country != nullptr)
      all.Append(country->GetCountryTag());
  FillRelationList(all);
}

void CEspionageView::OnExtSortByName()
{
  CList<CCountryTag> sorted;
  // The order takes the direction before it is turned round below, so the first click uses the
  // present one and the next click the opposite.
  const CStrictNameCompare order{m_ExternalDescending};
  for (const CCountryTag& tag : m_ShownCountries)
    InsertSorted(sorted, tag, order);
  // Both external sort buttons share this direction, apart from m_SortDescending of the left list:
  // a click on one also turns the next click on the other.
  m_ExternalDescending = !m_ExternalDescending;
  FillRelationList(sorted);
}

void CEspionageView::OnExtSortByRelation()
{
  CList<CCountryTag> sorted;
  // Compares how each country stands towards the selected country, not towards the player. The
  // countries are those of the left list's current filter.
  const CPlainRelationCompare order(m_Selected, m_ExternalDescending);
  for (const CCountryTag& tag : m_ShownCountries)
    InsertSorted(sorted, tag, order);
  m_ExternalDescending = !m_ExternalDescending;
  FillRelationList(sorted);
}

SToolTipText CEspionageView::GetToolTip(CGuiObject* element)
{
  SToolTipText tip;
  if (element == nullptr)
    return tip;
  const CString name = element->GetName();
  // Rows are asked before the names are compared, because elements in different rows bear the same
  // names. Contains finds the row the element belongs to, and the row gives the tip.
  if (const CGuiListbox* spies = GetMainWindow() != nullptr ? GetMainWindow()->GetListbox("spy_activity_list") : nullptr)
    for (int32_t index = 0; index < spies->GetItemCount(); ++index)
      if (const auto* entry = dynamic_cast<const CSpyMissionEntry*>(spies->GetItem(index)); entry != nullptr && entry->Contains(element))
        return entry->GetTooltip();
  // The lists of the politics tab answer only while they are visible. The first row that contains
  // the element ends the search, even when its tip is empty.
  for (const char* list : CHOICE_LISTS)
    if (const CGuiListbox* rows = GetPoliticsList(list); rows != nullptr && rows->IsVisible())
      for (int32_t index = 0; index < rows->GetItemCount(); ++index)
        if (const auto* entry = dynamic_cast<const CEspChoiceEntry*>(rows->GetItem(index)); entry != nullptr && entry->Contains(element))
          return entry->GetToolTip(element);
  for (const char* list : POLICY_LISTS)
    if (const CGuiListbox* rows = GetPoliticsList(list); rows != nullptr && rows->IsVisible())
      for (int32_t index = 0; index < rows->GetItemCount(); ++index)
        if (const auto* entry = dynamic_cast<const CEspGovPolicyEntry*>(rows->GetItem(index)); entry != nullptr && entry->Contains(element))
          return entry->GetToolTip(element);
  for (const auto& [list, position] : MINISTER_LISTS)
    if (const CGuiListbox* rows = GetPoliticsList(list); rows != nullptr && rows->IsVisible())
      for (int32_t index = 0; index < rows->GetItemCount(); ++index)
        if (const auto* entry = dynamic_cast<const CForeignMinisterItem*>(rows->GetItem(index)); entry != nullptr && entry->Contains(element))
          return entry->GetToolTip(element);
  CFixedWindow* info = GetInfoWindow();
  // Everything below belongs to the general tab, so on the politics tab the search ends here with
  // an empty tip.
  if (info == nullptr || !info->IsVisible())
    return tip;
  for (const SInfoTip& row : INFO_TIPS)
  {
    if (name != row.icon && name != row.number)
      continue;
    if (row.estimate != nullptr && !m_IntelHidden)
    {
      // The number is read from the element on the screen and not from the country, so the tip
      // repeats exactly what is shown, colour code included.
      const CInstantTextBox* box = info->GetInstantTextBox(row.number);
      LocalisedText text = GetText(TEXT_TAG, "ESP_ESTIMATE_RES");
      text.SetArgument("NUM", box != nullptr ? box->GetText() : CString());
      text.SetArgument("ITEM", Localised(row.estimate));
      tip.title = text.ToString(GetDisplayGrammar());
      return tip;
    }
    tip.title = Localised(row.title);
    tip.text = Localised(row.text);
    return tip;
  }
  for (const SColumnTip& column : COLUMN_TIPS)
    if (name == CString(column.prefix) + "_value" || name == CString(column.prefix) + "_rank")
    {
      tip.title = Localised(column.title);
      return tip;
    }
  if (name == "external_switch_button")
  {
    tip.title = Localised(m_ExternalTextMode ? "intel_switch_button_2" : "intel_switch_button_1");
    return tip;
  }
  // The unit rows come last. The element needs no particular name: anywhere in a row gives the tip
  // with that type's counts.
  if (const CGuiListbox* units = info->GetListbox("units_list"); units != nullptr && units->IsVisible())
    for (int32_t index = 0; index < units->GetItemCount(); ++index)
      if (const auto* entry = dynamic_cast<const CUnitEntry*>(units->GetItem(index)); entry != nullptr && entry->Contains(element))
        return entry->GetToolTip();
  return tip;
}
