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

// A figure of a country as one number: a fixed-point figure by its thousandths, a count as itself; either ranks
// the same.
using Getter = std::function<int64_t(const CCountry&)>;
// Null: the plain text of the figure's type.
using Formatter = std::function<CString(int64_t)>;

struct SCategory
{
  const char* prefix;
  Getter value;
  bool fixedPoint;
  Formatter format;
  const char* tooltip;
};

int32_t CountUnits(const CCountry& country, bool (CUnit::*kind)() const, bool subUnits)
{
  int32_t count = 0;
  for (const CUnit* unit : country.GetUnits())
    if (unit != nullptr && (unit->*kind)())
      count += subUnits ? unit->GetSubUnitCount() : 1;
  return count;
}

CFixedPoint Fixed(int64_t raw) { return CFixedPoint::FromRaw(static_cast<int32_t>(raw)); }
CString WholeNumber(CFixedPoint value) { return CString(value, 0); }
CString WholeNumberOfRaw(int64_t raw) { return WholeNumber(Fixed(raw)); }

// The eleven figures of the country block, in the order they are shown.
const std::array<SCategory, 11>& Categories()
{
  static const std::array<SCategory, 11> categories = {{
      {"overall_points", [](const CCountry& c) -> int64_t { return c.GetMajorRating().GetRaw(); }, true,
       WholeNumberOfRaw, nullptr},
      {"economy_points", [](const CCountry& c) -> int64_t { return c.GetEconomyRating().GetRaw(); }, true,
       WholeNumberOfRaw, "VC_ECONOMY_POINTS"},
      {"army_points", [](const CCountry& c) -> int64_t { return c.GetMilitaryRating().GetRaw(); }, true,
       WholeNumberOfRaw, "VC_ARMY_POINTS"},
      {"diplomacy_points", [](const CCountry& c) -> int64_t { return c.GetDiplomacyRating().GetRaw(); }, true,
       WholeNumberOfRaw, "VC_DIPLOMACY_POINTS"},
      {"pop", [](const CCountry& c) -> int64_t { return c.GetTotalPopulation(); }, false,
       [](int64_t v) { return FormatThousands(static_cast<int32_t>(v)); }, "VC_POP"},
      {"provinces", [](const CCountry& c) -> int64_t { return c.GetNumberOfOwnedProvinces(); }, false, nullptr,
       "VC_PROVINCES"},
      {"land_units", [](const CCountry& c) -> int64_t { return CountUnits(c, &CUnit::IsArmy, false); }, false, nullptr,
       "VC_LAND_UNITS"},
      {"air_units", [](const CCountry& c) -> int64_t { return CountUnits(c, &CUnit::IsAir, true); }, false, nullptr,
       "VC_AIR_UNITS"},
      {"naval_units", [](const CCountry& c) -> int64_t { return CountUnits(c, &CUnit::IsNavy, true); }, false, nullptr,
       "VC_NAVAL_UNITS"},
      {"nukes",
       [](const CCountry& c) -> int64_t
       {
         const CNuclearForces& forces = c.GetNuclearForces();
         return CFixedPoint(forces.GetICBMs() + forces.GetSLBMs() + forces.GetBombs()).GetRaw();
       },
       true, nullptr, "VC_NUKES"},
      {"folder", [](const CCountry& c) -> int64_t { return c.GetPctOfTechnologiesDoneByFolder(CString()).GetRaw(); },
       true, [](int64_t v) { return FormatPercent(Fixed(v), 2); }, "VC_RESEARCH_DONE"},
  }};
  return categories;
}

CString PlainText(const SCategory& category, int64_t value)
{
  if (category.format)
    return category.format(value);
  return category.fixedPoint ? CString(Fixed(value)) : CString(static_cast<int32_t>(value));
}

// 1 + the countries that own land and whose figure is strictly above the country's.
int32_t Rank(const CCountry& country, const Getter& value)
{
  const int64_t own = value(country);
  int32_t rank = 1;
  for (const CCountry* other : CCurrentGameState::GetInstance()->GetCountries())
    if (other != nullptr && other->GetNumberOfOwnedProvinces() > 0 && value(*other) > own)
      ++rank;
  return rank;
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
  for (const SCategory& category : Categories())
  {
    SetText(CString(category.prefix) + "_value", PlainText(category, category.value(country)));
    SetText(CString(category.prefix) + "_rank", CString("#") + CString(Rank(country, category.value)));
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
  const auto& categories = Categories();
  LocalisedText summary = GetText(TEXT_TAG, CString("MAJOR_RATING_POST_IRO_SHORT"));
  summary.SetArgument("COUNTRY", country->GetName());
  summary.SetArgument("CAPITAL", CapitalName(*country));
  summary.SetArgument("PRESTIGE", CString(country->GetPrestige(), 0));
  summary.SetArgument("ECONOMY", Rank(*country, categories[1].value));
  summary.SetArgument("MILITARY", Rank(*country, categories[2].value));
  summary.SetArgument("DIPLOMACY", Rank(*country, categories[3].value));
  summary.SetArgument("RANK", Rank(*country, categories[0].value));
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
    for (const SCategory& category : Categories())
      if (category.tooltip != nullptr &&
          (name == std::string(category.prefix) + "_value" || name == std::string(category.prefix) + "_rank"))
        result.title = Localised(category.tooltip);
  return result;
}
