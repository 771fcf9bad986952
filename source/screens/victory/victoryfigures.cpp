/*
 * Turns the state of the game into the texts, shields, bar frames and tooltips of a victory
 * window. The Fill functions find elements by names put together from a key, prefix or place
 * number, and pass over an element the window lacks. Both shares divide a sum of Strength by the
 * same WorldStrength, so they can be compared with each other. The player's tooltip reads its
 * ranks back from the texts FillCountryRows wrote, so it needs that fill first, whereas a top
 * place's tooltip works its ranks out anew.
 */
#include "screens/victory/victoryfigures.h"

#include "country/countryoperations.h"
#include "country/country.h"
#include "gui/fixedwindow.h"
#include "gui/guitype.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "screens/country/countryfigures.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"
#include "types/countrytag.h"
#include "types/flagshield.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace
{
// FillTopList takes its limit from here, but GetVictoryTooltip tests the digits '1' to '5' itself,
// so a change to one has to be made in the other.
constexpr int32_t TOP_PLACES = 5;

// The country block's figures in the shared order, by the prefix of their "_value" and "_rank" elements.
struct SCategory
{
  const char* prefix;
  // Text key of the tooltip for both elements; null where another branch of GetVictoryTooltip
  // answers for them.
  const char* tooltip;
};
// FillCountryRows uses one index for this table and for CountryFigures(), so the order must stay
// the same in both; a moved entry would put one figure's value and rank beside another's label.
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

void SetShield(CIcon* icon, int32_t countryIndex)
{
  // A sprite that is no flag shield makes the cast give null, and the icon is then left as it is.
  if (auto* shield = icon != nullptr ? dynamic_cast<IFlagShield*>(icon->GetSprite()) : nullptr)
    shield->SetFlag(countryIndex, false);
}

// The strength a country adds to its faction and to the world: its rating as players are shown it.
CFixedPoint Strength(const CCountry& country) { return country.GetMajorRatingRounded(); }

// The divisor of both shares. It counts every country with a tag index other than 0, whether or
// not it owns land.
CFixedPoint WorldStrength()
{
  CFixedPoint total;
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country != nullptr && country->GetCountryTag().GetIndex() != 0)
      total = total + Strength(*country);
  return total;
}

// The null ideology is recognised by its address, so the comparison is of objects and not of their
// contents.
bool HasRulingIdeology(const CCountry& country)
{
  return &country.GetRulingIdeology() != &CIdeologyDataBase::GetInstance()->GetNullIdeology();
}

// The party name of the country's ruling ideology for its tag; empty without one.
CString PartyName(const CCountry& country)
{
  return HasRulingIdeology(country) ? country.GetRulingIdeology().GetPartyName(country.GetCountryTag()) : CString();
}

CString CapitalName(const CCountry& country)
{
  const CProvince* capital = country.GetActingCapitalLocation();
  // A country without an acting capital gets an empty name, which leaves the tooltip's CAPITAL
  // blank.
  return capital != nullptr ? capital->GetName() : CString();
}

// The layout may define the element as either kind of text box, so the instant one is tried first
// and the plain one after it. With neither, nothing happens, which lets windows with fewer
// elements share the Fill functions.
void SetText(CFixedWindow& window, const CString& name, const CString& text)
{
  if (CInstantTextBox* box = window.GetInstantTextBox(name))
    box->SetText(text);
  else if (CTextBox* plain = window.GetTextBox(name))
    plain->SetText(text);
}

// The counterpart of SetText, looking in the same order so that it reads the box SetText wrote;
// empty where the window has neither kind.
CString TextOf(const CFixedWindow& window, const CString& name)
{
  if (const CInstantTextBox* box = window.GetInstantTextBox(name))
    return box->GetText();
  const CTextBox* plain = window.GetTextBox(name);
  return plain != nullptr ? plain->GetText() : CString();
}

// Ranks and the overall rating come from the window's own texts, so the tooltip agrees with the
// rows beside it even when the game has moved on since the last fill. A rank arrives with its
// sign, as "#3".
CString PlayerSummary(const CFixedWindow& window, const CCountryTag& tag)
{
  const CCountry* country = tag.GetCountry();
  if (country == nullptr)
    return CString();
  LocalisedText summary = GetText(TEXT_TAG, CString("MAJOR_RATING_POST_IRO"));
  summary.SetArgument("COUNTRY", tag.GetName());
  summary.SetArgument("CAPITAL", CapitalName(*country));
  summary.SetArgument("PRESTIGE", CString(country->GetPrestige(), 2));
  summary.SetArgument("MAJOR", country->IsMajor() ? "is" : "is not");
  summary.SetArgument("ECONOMY", TextOf(window, "economy_points_rank"));
  summary.SetArgument("MILITARY", TextOf(window, "army_points_rank"));
  summary.SetArgument("DIPLOMACY", TextOf(window, "diplomacy_points_rank"));
  summary.SetArgument("RANK", TextOf(window, "overall_points_rank"));
  summary.SetArgument("OVERALL", TextOf(window, "overall_points_value"));
  return summary.ToString(GetDisplayGrammar());
}

// The country of the top place the element names, found by the name the place shows: the first of that name,
// else the table's first.
CString TopSummary(const CFixedWindow& window, const std::string& name)
{
  // The last character is the place: "toprating_3" and "topshield_3" both give "3" and so lead to
  // the text of "topname_3". The caller has already checked that a single digit ends the name.
  const CString place(name.substr(name.size() - 1).c_str());
  // Going by the name on show, and not by the present major rank, keeps the tooltip on the country
  // the player sees when ranks have changed since the list was filled.
  const CString shown = TextOf(window, CString("topname_") + place);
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
} // namespace

int32_t VictorySharePercent(CFixedPoint share)
{
  // The raw value counts thousandths: 0.499 is 499, times 100000 over 1000 is 49900, or 49.900,
  // which rounds to 50. The product is made in 64 bits because in 32 it would overflow from a
  // share of about 21.5 upwards.
  return CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{share.GetRaw()} * 100000 / 1000)).GetRounded();
}

// Members of strength 30 and 20 in a world of 100 give 0.500. An unknown or invalid faction gives
// zero before the world is summed.
CFixedPoint FactionShareOfWorld(const CString& factionKey)
{
  const CFaction* faction = CIdeologyDataBase::GetInstance()->GetFactionByKey(factionKey);
  if (faction == nullptr || !faction->IsValid())
    return CFixedPoint();
  CFixedPoint progress;
  for (const CCountryTag& member : faction->GetMembers())
    if (const CCountry* country = member.GetCountry())
      progress = progress + Strength(*country);
  // A negative sum counts as no strength at all, so the bar is not given a frame below zero on its
  // account.
  if (progress.GetRaw() < 0)
    progress = CFixedPoint();
  return progress / WorldStrength();
}

CFixedPoint NonAlignedShareOfWorld()
{
  CFixedPoint sum;
  for (const CCountry* country : CCurrentGameState::GetInstance()->GetCountries())
    if (country != nullptr && country->GetCountryTag().GetIndex() != 0 && !country->HasFaction())
      sum = sum + Strength(*country);
  return sum / WorldStrength();
}

void FillFactionProgress(CFixedWindow& window, const CString& factionKey)
{
  const CFaction* faction = CIdeologyDataBase::GetInstance()->GetFactionByKey(factionKey);
  // Checked here as well because FactionShareOfWorld answers zero for an unknown key, which would
  // otherwise be written as "0%".
  if (faction == nullptr || !faction->IsValid())
    return;
  const int32_t percent = VictorySharePercent(FactionShareOfWorld(factionKey));
  SetText(window, CString("vc_") + factionKey + "_progress_text", CString(percent) + "%");
  // The frame number is the percentage itself, so a share of 37% selects frame 37.
  if (CIcon* bar = window.GetIcon(CString("vc_") + factionKey + "_progress"))
    bar->SetFrame(percent);
}

void FillNonAlignedProgress(CFixedWindow& window)
{
  SetText(window, "vc_nonaligned_progress_text", CString(VictorySharePercent(NonAlignedShareOfWorld())) + "%");
}

void FillCountryRows(CFixedWindow& window, const CCountry& country)
{
  SetText(window, "country_name", country.GetName());
  // Without a ruling ideology the colour and the party text keep what they held before.
  if (HasRulingIdeology(country))
  {
    if (CIcon* legend = window.GetIcon("legend_color"))
      legend->SetHighlight(country.GetRulingIdeology().GetColor());
    SetText(window, "country_party", PartyName(country));
  }
  SetText(window, "country_gov_type", GetGovernmentName(country));
  SetShield(window.GetIcon("country_shield"), country.GetCountryTag().GetIndex());
  for (int32_t index = 0; index < FIGURE_COUNT; ++index)
  {
    // The prefix "pop" fills "pop_value" with the figure's text and "pop_rank" with its rank, such
    // as "#4".
    const SCountryFigure& figure = CountryFigures()[static_cast<size_t>(index)];
    SetText(window, CString(CATEGORIES[index].prefix) + "_value", CountryFigureText(figure, figure.value(country)));
    SetText(window, CString(CATEGORIES[index].prefix) + "_rank",
            CString("#") + CString(CountryFigureRank(country, figure.value)));
  }
}

void FillTopList(CFixedWindow& window)
{
  const std::vector<CCountry*> countries = CCurrentGameState::GetInstance()->GetCountries();
  for (const CCountry* country : countries)
  {
    // A country without land is passed over before its rank is looked at, so it can't take a place
    // in the list.
    if (country == nullptr || country->GetNumberOfOwnedProvinces() <= 0)
      continue;
    const int32_t place = country->GetMajorRank();
    if (place < 1 || place > TOP_PLACES)
      continue;
    const CString number(place);
    SetShield(window.GetIcon(CString("topshield_") + number), country->GetCountryTag().GetIndex());
    SetText(window, CString("topname_") + number, country->GetName());
    SetText(window, CString("toprating_") + number, WholeNumber(country->GetMajorRating()));
  }
}

// The first branch that matches the name decides. The overall figures are caught before the
// category loop, which is why their table entry carries no tooltip key. Only the title is ever
// filled in.
SToolTipText GetVictoryTooltip(const CFixedWindow& window, const CCountryTag& player, const CGuiObject* element)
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
    if (const CCountry* country = player.GetCountry())
      result.title = PartyName(*country);
  }
  else if (is({"country_shield", "overall_points_value", "overall_points_rank"}))
    result.title = PlayerSummary(window, player);
  else if (name.rfind("topshield_", 0) == 0 || name.rfind("topname_", 0) == 0 || name.rfind("toprating_", 0) == 0)
  {
    const char last = name.back();
    // The first underscore must be the last character but one, so exactly one character follows
    // it: "topname_3" passes, while "topname_12" and "topname_6" get no tooltip.
    if (name.find('_') == name.size() - 2 && last >= '1' && last <= '5')
      result.title = TopSummary(window, name);
  }
  else
    for (const SCategory& category : CATEGORIES)
      if (category.tooltip != nullptr &&
          (name == std::string(category.prefix) + "_value" || name == std::string(category.prefix) + "_rank"))
        result.title = Localised(category.tooltip);
  return result;
}

int32_t GameDayOfYear()
{
  // Hour 0 of the calendar.
  constexpr int64_t DATE_ORIGIN_HOURS = 43800000;
  // Whole days since the origin, reduced to a year of 365 days without leap days: 9600 hours are
  // 400 days, and 400 - 365 leaves 35.
  const int64_t days = (int64_t{CCurrentGameState::GetInstance()->GetCurrentDate().GetHours()} - DATE_ORIGIN_HOURS) / 24;
  return static_cast<int32_t>(days - 365 * (days / 365));
}

// A true answer uses the day up, since it is stored at once. Callers should therefore ask only
// when they are ready to refresh; a kept day of -1 matches no day from 0 to 364 and so forces a
// refresh.
bool TakeNewGameDay(int32_t& lastDay)
{
  const int32_t day = GameDayOfYear();
  if (day == lastDay)
    return false;
  lastDay = day;
  return true;
}

// Needs only the window's type, so it can be asked before any such window has been created.
CString GetWindowSourceFile(const CGui* gui, const char* windowType)
{
  const CGuiType* type = gui != nullptr ? gui->GetType(windowType) : nullptr;
  return type != nullptr ? type->GetSourceFile() : CString();
}

void ShowWindowInFront(CFixedWindow& window, bool shown)
{
  if (!shown)
  {
    window.Hide();
    return;
  }
  window.Show();
  window.BringToFront();
}
