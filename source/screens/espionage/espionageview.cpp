#include "screens/espionage/espionageview.h"

#include "core/listsorted.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "country/diplomatictexts.h"
#include "country/espionagequeries.h"
#include "diplomacy/diplomacystatus.h"
#include "economy/goodspool.h"
#include "espionage/strategicwarfare.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbutton.h"
#include "politics/faction.h"
#include "politics/politicsdatabase.h"
#include "screens/elements.h"
#include "screens/espionage/countrycomparers.h"
#include "screens/espionage/externalrelationentry.h"
#include "screens/ingamescreen.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
const CString COLOUR("\xA7");
// The one row of the external relations' text mode.
constexpr const char* DIPLOMACY_ROW = "external_diplo_entry";

CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }

// The icons of the general tab with their number elements and texts; an estimate's item names what is estimated.
struct SInfoTip
{
  const char* icon;
  const char* number;
  const char* title;
  const char* text;
  const char* estimate;
};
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
constexpr SColumnTip COLUMN_TIPS[] = {
    {"counter_intel", "VC_MAJOR_RANK"}, {"intel_money", "VC_ECONOMY_POINTS"}, {"intel_tank", "VC_ARMY_POINTS"},
    {"intel_mail", "VC_DIPLOMACY_POINTS"}, {"intel_pop", "VC_POP"}, {"intel_donno", "VC_PROVINCES"},
    {"intel_bigtank", "VC_LAND_UNITS"}, {"intel_plane", "VC_AIR_UNITS"}, {"intel_sub", "VC_NAVAL_UNITS"},
    {"intel_nuke", "VC_NUKES"}, {"intel_folder", "VC_RESEARCH_DONE"},
};

// The columns only surveillance shows, and the stock numbers by their goods, in the order they are drawn.
constexpr const char* SECRET_COLUMNS[] = {"intel_pop", "intel_donno", "intel_bigtank", "intel_plane",
                                          "intel_sub", "intel_nuke", "intel_folder"};
constexpr std::pair<const char*, int32_t> STOCKS[] = {{"money_number", GOODS_MONEY},   {"supplies_number", GOODS_SUPPLIES},
                                                      {"fuel_number", GOODS_FUEL},     {"nuke_number", GOODS_URANIUM},
                                                      {"spy_number", GOODS_SPIES},     {"sat_number", GOODS_SATELLITES}};

// A stock in full up to 99,999, else in whole thousands with "K"; nothing below 0.
CString FormatStock(CFixedPoint stock)
{
  const int64_t raw = stock.GetRaw();
  if (raw <= 0)
    return "0";
  if (stock <= CFixedPoint(99999))
    return CString(std::to_string((raw + 500) / 1000).c_str());
  return CString(std::to_string((raw + 500000) / 1000000).c_str()) + "K";
}
} // namespace

CEspionageView::CEspionageView(CInGameScreen* controller)
    : CCountryView(controller, "country_espionage", "topcolor_espionage", AUTOMATION_AREA)
{
  const CCountryTag player = controller != nullptr ? controller->GetPlayerTag() : CCountryTag();
  const CCountry* own = player.GetCountry();
  CFixedPoint highest = CFixedPoint::FromRaw(-1000000);
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
  {
    if (country == nullptr || !country->Exists() || country->GetCountryTag() == player)
      continue;
    const CFixedPoint threat = own != nullptr ? own->GetRelation(country->GetCountryTag()).GetThreat() : CFixedPoint();
    if (threat > highest)
    {
      highest = threat;
      m_Selected = country->GetCountryTag();
    }
  }
  BindButtons();
  CCountryView::Hide();
  if (CFixedWindow* info = GetInfoWindow())
    m_SwitchBinding.Attach(info, "external_switch_button", m_ExternalSwitch);
}

CEspionageView::~CEspionageView()
{
  const CGui* gui = GetController() != nullptr ? GetController()->GetGui() : nullptr;
  if (IsLive(GetMainWindow()))
    if (CGuiListbox* list = GetRelationWindow() != nullptr ? GetRelationWindow()->GetListbox("external_relation_list") : nullptr)
      list->DeleteAllItems();
  m_Bindings.DetachAll(gui);
  m_SwitchBinding.DetachAll(gui);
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
  if (CFixedWindow* relations = GetRelationWindow())
  {
    m_Bindings.Attach(relations, "ext_sortby_name_button", m_ExtSortByName);
    m_Bindings.Attach(relations, "ext_sortby_relation_button", m_ExtSortByRelation);
  }
  for (const char* name : {"general_button", "politics_button", "nato_button", "WP_button", "nonaligned_button"})
    if (auto* button = dynamic_cast<CTextButton*>(window->GetButton(name)))
      button->SetTextColor(CColor(0.0f, 0.0f, 0.0f, 1.0f));
  SetElementText(GetInfoWindow(), "units_type_label", Localised("ESPIONAGE_UNITS_TOTAL"));
}

bool CEspionageView::Reload()
{
  Hide();
  const CGui* gui = GetController() != nullptr ? GetController()->GetGui() : nullptr;
  if (CFixedWindow* relations = GetRelationWindow())
    if (CGuiListbox* list = relations->GetListbox("external_relation_list"))
      list->DeleteAllItems();
  m_Bindings.DetachAll(gui);
  m_SwitchBinding.DetachAll(gui);
  if (!CCountryView::Reload())
    return false;
  BindButtons();
  return true;
}

void CEspionageView::FillShownCountries()
{
  m_ShownCountries.RemoveAll();
  const CCountryTag player = GetController() != nullptr ? GetController()->GetPlayerTag() : CCountryTag();
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country != nullptr && country->Exists() && !(country->GetCountryTag() == player))
      m_ShownCountries.Append(country->GetCountryTag());
}

void CEspionageView::Show()
{
  if (GetMainWindow() != nullptr)
    GetMainWindow()->Show();
  CCountryView::Show();
  FillShownCountries();
  ShowCountryHeader();
  m_LastHour = CurrentHour() - 24;
  ShowGeneralTab();
  Update();
  ShowElement(GetMainWindow() != nullptr ? GetMainWindow()->GetListbox("spy_activity_list") : nullptr, true);
}

void CEspionageView::SelectCountry(const CCountryTag& tag)
{
  if (GetController() != nullptr && tag == GetController()->GetPlayerTag())
    return;
  m_IntelHidden = false;
  m_Selected = tag;
  m_LastHour -= 24;
  ShowCountryHeader();
  Update();
}

void CEspionageView::Update()
{
  if (GetMainWindow() == nullptr)
    return;
  bool changed = false;
  if (CurrentHour() != m_LastHour)
  {
    m_LastHour = CurrentHour();
    changed = true;
  }
  const CCountry* player = GetController() != nullptr ? GetController()->GetPlayerTag().GetCountry() : nullptr;
  const CFixedPoint surveillance = player != nullptr ? GetSurveillance(*player, m_Selected) : CFixedPoint();
  CFixedWindow* info = GetInfoWindow();
  const bool general = info != nullptr && info->IsVisible();
  if (surveillance <= CFixedPoint())
  {
    if (changed && general)
    {
      RefreshPublicPanel();
      RefreshExternalRelations();
    }
    else if (changed)
      RefreshPoliticsTab();
    if (!m_IntelHidden)
      ShowNoIntel();
    return;
  }
  if (m_IntelHidden)
  {
    m_IntelHidden = false;
    Show();
    return;
  }
  if (general)
  {
    ShowPublicInfo();
    ShowIntel();
    RefreshExternalRelations();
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
  if (CButton* button = window->GetButton("general_button"))
    button->SetFrame(2);
  if (CButton* button = window->GetButton("politics_button"))
    button->SetFrame(1);
  ShowElement(window->GetWindow("country_politics"), false);
  ShowElement(GetInfoWindow(), true);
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
  m_LastHour -= 24;
  Update();
}

void CEspionageView::ShowCountryHeader()
{
  CFixedWindow* info = GetInfoWindow();
  if (info == nullptr)
    return;
  if (CIcon* flag = info->GetIcon("country_flag"))
    flag->SetFrame(m_Selected.GetIndex());
  SetElementText(info, "label_nation", m_Selected.GetName());
  const CCountry* country = m_Selected.GetCountry();
  CIcon* symbol = info->GetIcon("faction_symbol_icon");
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
  SetElementText(info, "population_number", FormatColouredValue(country->GetTotalPopulation(), COLOUR + "F", "", false));
  SetElementText(info, "label_government", Localised(country->GetGovernment().GetKey()));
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
  for (const char* prefix : SECRET_COLUMNS)
  {
    SetElementText(info, (CString(prefix) + "_value").GetCharPtr(), none);
    SetElementText(info, (CString(prefix) + "_rank").GetCharPtr(), none);
  }
  for (const char* name : {"total_units_mobilized", "total_units_reserved", "total_units"})
    SetElementText(info, name, COLOUR + "b" + none);
  for (const char* name : {"units_list", "research_espionage"})
    if (CGuiListbox* list = info->GetListbox(name))
      list->DeleteAllItems();
}

void CEspionageView::ShowIntel()
{
  CFixedWindow* info = GetInfoWindow();
  const CCountry* country = m_Selected.GetCountry();
  if (info == nullptr || country == nullptr)
    return;
  const CString white = COLOUR + "F";
  SetElementText(info, "population_number", FormatColouredValue(country->GetTotalPopulation(), white, "", false));
  SetElementText(info, "manpower_number", FormatColouredValue(country->GetManpower().GetRaw() / 1000, white, "", false));
  for (const auto& [name, goods] : STOCKS)
    SetElementText(info, name, white + FormatStock(country->GetPool().Get(goods)));
  SetElementText(info, "folder_number", white + "NDEF");
  SetElementText(info, "dissent_number", white + FormatFixedPoint(country->GetDissent(), 2));
  SetElementText(info, "national_unity_number", white + FormatFixedPoint(country->GetNationalUnity(), 1));
}

void CEspionageView::ToggleExternalView()
{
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
  CList<CCountryTag> all;
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country != nullptr)
      all.Append(country->GetCountryTag());
  FillRelationList(all);
}

void CEspionageView::OnExtSortByName()
{
  CList<CCountryTag> sorted;
  const CStrictNameCompare order{m_ExternalDescending};
  for (const CCountryTag& tag : m_ShownCountries)
    InsertSorted(sorted, tag, order);
  m_ExternalDescending = !m_ExternalDescending;
  FillRelationList(sorted);
}

void CEspionageView::OnExtSortByRelation()
{
  CList<CCountryTag> sorted;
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
  CFixedWindow* info = GetInfoWindow();
  if (info == nullptr || !info->IsVisible())
    return tip;
  for (const SInfoTip& row : INFO_TIPS)
  {
    if (name != row.icon && name != row.number)
      continue;
    if (row.estimate != nullptr && !m_IntelHidden)
    {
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
    tip.title = Localised(m_ExternalTextMode ? "intel_switch_button_2" : "intel_switch_button_1");
  return tip;
}
