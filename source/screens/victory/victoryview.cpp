#include "screens/victory/victoryview.h"

#include "core/numberformat.h"
#include "country/country.h"
#include "country/countryoperations.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "nuclear/nuclearforces.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "screens/country/countryfigures.h"
#include "screens/ingamescreen.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "types/flagshield.h"
#include "unit/unit.h"

#include <array>
#include <functional>
#include <string>

namespace
{
// Hour 0 of the calendar.
constexpr int64_t DATE_ORIGIN_HOURS = 43800000;
constexpr const char* FACTION_KEYS[] = {"allies", "comintern"};
constexpr int32_t TOP_PLACES = 5;

// The country block's figures in the shared order, by the prefix of their "_value" and "_rank" elements.
struct SCategory
{
  const char* prefix;
  const char* tooltip;
};
constexpr SCategory CATEGORIES[FIGURE_COUNT] = {
    {"overall_points", nullptr},          {"economy_points", "VC_ECONOMY_POINTS"},
    {"army_points", "VC_ARMY_POINTS"},    {"diplomacy_points", "VC_DIPLOMACY_POINTS"},
    {"pop", "VC_POP"},                    {"provinces", "VC_PROVINCES"},
    {"land_units", "VC_LAND_UNITS"},      {"air_units", "VC_AIR_UNITS"},
    {"naval_units", "VC_NAVAL_UNITS"},    {"nukes", "VC_NUKES"},
    {"folder", "VC_RESEARCH_DONE"},
};

CString WholeNumber(CFixedPoint value) { return CString(value, 0); }

int32_t Rank(const CCountry& country, ECountryFigure figure)
{
  return CountryFigureRank(country, CountryFigures()[figure].value);
}

CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }

void SetShield(CIcon* icon, int32_t countryIndex)
{
  if (auto* shield = icon != nullptr ? dynamic_cast<IFlagShield*>(icon->GetSprite()) : nullptr)
    shield->SetFlag(countryIndex, false);
}

// The strength a country adds to its faction and to the world: its rating as players are shown it.
CFixedPoint Strength(const CCountry& country) { return country.GetMajorRatingRounded(); }

CFixedPoint WorldStrength()
{
  CFixedPoint total;
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country != nullptr && country->GetCountryTag().GetIndex() != 0)
      total = total + Strength(*country);
  return total;
}

// The party name of the country's ruling ideology for its tag; empty without one.
CString PartyName(const CCountry& country)
{
  const CIdeology& ideology = country.GetRulingIdeology();
  if (&ideology == &CIdeologyDataBase::GetInstance()->GetNullIdeology())
    return CString();
  return ideology.GetPartyName(country.GetCountryTag());
}

bool HasRulingIdeology(const CCountry& country)
{
  return &country.GetRulingIdeology() != &CIdeologyDataBase::GetInstance()->GetNullIdeology();
}

// The layout file that defines the window, whose reload rebuilds the view.
CString SourceFile(const CInGameScreen& screen)
{
  const CGui* gui = screen.GetGui();
  const CGuiType* type = gui != nullptr ? gui->GetType(CVictoryConditionsView::WINDOW) : nullptr;
  return type != nullptr ? type->GetSourceFile() : CString();
}

CString CapitalName(const CCountry& country)
{
  const CProvince* capital = country.GetActingCapitalLocation();
  return capital != nullptr ? capital->GetName() : CString();
}
} // namespace

CVictoryConditionsView::CVictoryConditionsView(CInGameScreen& screen) : CReloadableInterface(SourceFile(screen)), m_Screen(screen)
{
  Reload();
}

CVictoryConditionsView::~CVictoryConditionsView() { Release(); }

void CVictoryConditionsView::Release()
{
  m_Bindings.DetachAll(m_Screen.GetGui());
  if (IsLive(m_Window))
    m_Window->Remove();
  m_Window = nullptr;
}

bool CVictoryConditionsView::Reload()
{
  // A changed layout neither opens nor closes the view.
  const bool shown = IsLive(m_Window) && m_Window->IsVisible();
  Release();
  CGui* gui = m_Screen.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  if (m_Window != nullptr)
  {
    for (const char* name : {"close_button", "close_button2"})
      m_Bindings.Attach(m_Window, name, m_CloseGlue);
    if (shown)
    {
      m_Window->Show();
      m_Window->BringToFront();
    }
    else
      m_Window->Hide();
  }
  m_LastDay = -1;
  return true;
}

bool CVictoryConditionsView::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

void CVictoryConditionsView::Show()
{
  if (m_Window == nullptr)
    return;
  m_Window->Show();
  m_Window->BringToFront();
  Update();
}

void CVictoryConditionsView::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

void CVictoryConditionsView::Update()
{
  if (!IsVisible() || m_Screen.GetPlayerTag().GetIndex() == 0)
    return;
  const int64_t days = (int64_t{CCurrentGameState::GetInstance()->GetCurrentDate().GetHours()} - DATE_ORIGIN_HOURS) / 24;
  const auto day = static_cast<int32_t>(days - 365 * (days / 365));
  if (day == m_LastDay)
    return;
  m_LastDay = day;
  Refresh();
}

void CVictoryConditionsView::Refresh()
{
  for (const char* key : FACTION_KEYS)
    RefreshFaction(key);
  SetText("vc_nonaligned_progress_text", CString(SharePercent(NonAlignedShare())) + "%");
  if (const CCountry* player = m_Screen.GetPlayerTag().GetCountry())
    RefreshCountry(*player);
  RefreshTopFive();
}

int32_t CVictoryConditionsView::SharePercent(CFixedPoint share)
{
  return CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{share.GetRaw()} * 100000 / 1000)).GetRounded();
}

CFixedPoint CVictoryConditionsView::FactionShare(const CString& factionKey)
{
  const CFaction* faction = CIdeologyDataBase::GetInstance()->GetFactionByKey(factionKey);
  if (faction == nullptr || !faction->IsValid())
    return CFixedPoint();
  CFixedPoint progress;
  for (const CCountryTag& member : faction->GetMembers())
    if (const CCountry* country = member.GetCountry())
      progress = progress + Strength(*country);
  if (progress.GetRaw() < 0)
    progress = CFixedPoint();
  return progress / WorldStrength();
}

CFixedPoint CVictoryConditionsView::NonAlignedShare()
{
  CFixedPoint sum;
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country != nullptr && country->GetCountryTag().GetIndex() != 0 && !country->HasFaction())
      sum = sum + Strength(*country);
  return sum / WorldStrength();
}

void CVictoryConditionsView::RefreshFaction(const char* key) const
{
  const CFaction* faction = CIdeologyDataBase::GetInstance()->GetFactionByKey(CString(key));
  if (faction == nullptr || !faction->IsValid())
    return;
  const int32_t percent = SharePercent(FactionShare(CString(key)));
  SetText(CString("vc_") + key + "_progress_text", CString(percent) + "%");
  if (CIcon* bar = m_Window->GetIcon(CString("vc_") + key + "_progress"))
    bar->SetFrame(percent);
}

void CVictoryConditionsView::RefreshCountry(const CCountry& country) const
{
  SetText("country_name", country.GetName());
  if (HasRulingIdeology(country))
  {
    if (CIcon* legend = m_Window->GetIcon("legend_color"))
      legend->SetHighlight(country.GetRulingIdeology().GetColor());
    SetText("country_party", PartyName(country));
  }
  SetText("country_gov_type", GetGovernmentName(country));
  SetShield(m_Window->GetIcon("country_shield"), country.GetCountryTag().GetIndex());
  for (int32_t index = 0; index < FIGURE_COUNT; ++index)
  {
    const SCountryFigure& figure = CountryFigures()[static_cast<size_t>(index)];
    SetText(CString(CATEGORIES[index].prefix) + "_value", CountryFigureText(figure, figure.value(country)));
    SetText(CString(CATEGORIES[index].prefix) + "_rank",
            CString("#") + CString(CountryFigureRank(country, figure.value)));
  }
}

void CVictoryConditionsView::RefreshTopFive() const
{
  const std::vector<CCountry*> countries = CCurrentGameState::GetInstance()->GetCountries();
  for (const CCountry* country : countries)
  {
    if (country == nullptr || country->GetNumberOfOwnedProvinces() <= 0)
      continue;
    const int32_t place = country->GetMajorRank();
    if (place < 1 || place > TOP_PLACES)
      continue;
    const CString number(place);
    SetShield(m_Window->GetIcon(CString("topshield_") + number), country->GetCountryTag().GetIndex());
    SetText(CString("topname_") + number, country->GetName());
    SetText(CString("toprating_") + number, WholeNumber(country->GetMajorRating()));
  }
}

void CVictoryConditionsView::SetText(const CString& name, const CString& text) const
{
  if (m_Window == nullptr)
    return;
  if (CInstantTextBox* box = m_Window->GetInstantTextBox(name))
    box->SetText(text);
  else if (CTextBox* plain = m_Window->GetTextBox(name))
    plain->SetText(text);
}

CString CVictoryConditionsView::TextOf(const CString& name) const
{
  if (m_Window == nullptr)
    return CString();
  if (const CInstantTextBox* box = m_Window->GetInstantTextBox(name))
    return box->GetText();
  const CTextBox* plain = m_Window->GetTextBox(name);
  return plain != nullptr ? plain->GetText() : CString();
}

CString CVictoryConditionsView::PlayerSummary() const
{
  const CCountryTag tag = m_Screen.GetPlayerTag();
  const CCountry* country = tag.GetCountry();
  if (country == nullptr)
    return CString();
  LocalisedText summary = GetText(TEXT_TAG, CString("MAJOR_RATING_POST_IRO"));
  summary.SetArgument("COUNTRY", tag.GetName());
  summary.SetArgument("CAPITAL", CapitalName(*country));
  summary.SetArgument("PRESTIGE", CString(country->GetPrestige(), 2));
  summary.SetArgument("MAJOR", country->IsMajor() ? "is" : "is not");
  summary.SetArgument("ECONOMY", TextOf("economy_points_rank"));
  summary.SetArgument("MILITARY", TextOf("army_points_rank"));
  summary.SetArgument("DIPLOMACY", TextOf("diplomacy_points_rank"));
  summary.SetArgument("RANK", TextOf("overall_points_rank"));
  summary.SetArgument("OVERALL", TextOf("overall_points_value"));
  return summary.ToString(GetDisplayGrammar());
}

CString CVictoryConditionsView::TopSummary(const CString& element) const
{
  const std::string& name = element.GetString();
  const CString place(name.substr(name.size() - 1).c_str());
  const CString shown = TextOf(CString("topname_") + place);
  const std::vector<CCountry*>& countries = CCurrentGameState::GetInstance()->GetCountries();
  const CCountry* country = nullptr;
  for (const CCountry* candidate : countries)
    if (candidate != nullptr && candidate->GetName() == shown)
    {
      country = candidate;
      break;
    }
  if (country == nullptr && !countries.empty())
    country = countries.front();
  if (country == nullptr)
    return CString();
  LocalisedText summary = GetText(TEXT_TAG, CString("MAJOR_RATING_POST_IRO_SHORT"));
  summary.SetArgument("COUNTRY", country->GetName());
  summary.SetArgument("CAPITAL", CapitalName(*country));
  summary.SetArgument("PRESTIGE", CString(country->GetPrestige(), 0));
  summary.SetArgument("ECONOMY", Rank(*country, FIGURE_ECONOMY));
  summary.SetArgument("MILITARY", Rank(*country, FIGURE_ARMY));
  summary.SetArgument("DIPLOMACY", Rank(*country, FIGURE_DIPLOMACY));
  summary.SetArgument("RANK", Rank(*country, FIGURE_OVERALL));
  summary.SetArgument("OVERALL", WholeNumber(country->GetMajorRating()));
  return summary.ToString(GetDisplayGrammar());
}

SToolTipText CVictoryConditionsView::GetTooltip(const CGuiObject* element) const
{
  SToolTipText result;
  if (element == nullptr)
    return result;
  const std::string name = element->GetName().GetString();
  const auto is = [&name](std::initializer_list<const char*> names)
  {
    for (const char* candidate : names)
      if (name == candidate)
        return true;
    return false;
  };
  if (is({"vc_allies_progress", "vc_comintern_progress", "progress_overlay", "vc_allies_progress_text",
          "vc_nonaligned_progress_text", "vc_comintern_progress_text"}))
    result.title = Localised("FACTION_MAJORITY");
  else if (is({"ideology_circle_bg", "legend_color", "ideology_circle_overlay"}))
  {
    if (const CCountry* country = m_Screen.GetPlayerTag().GetCountry())
      result.title = PartyName(*country);
  }
  else if (is({"country_shield", "overall_points_value", "overall_points_rank"}))
    result.title = PlayerSummary();
  else if (name.rfind("topshield_", 0) == 0 || name.rfind("topname_", 0) == 0 || name.rfind("toprating_", 0) == 0)
  {
    const char last = name.back();
    if (name.find('_') == name.size() - 2 && last >= '1' && last <= '5')
      result.title = TopSummary(CString(name.c_str()));
  }
  else
    for (const SCategory& category : CATEGORIES)
      if (category.tooltip != nullptr &&
          (name == std::string(category.prefix) + "_value" || name == std::string(category.prefix) + "_rank"))
        result.title = Localised(category.tooltip);
  return result;
}
