// The diplomacy screen's status panel: the selected country's header, its threats, neutrality and ruling ideology
// towards the player's country, and its diplomatic status lines.
#include "screens/diplomacy/diplomacyview.h"

#include "country/country.h"
#include "country/diplomatictexts.h"
#include "diplomacy/diplomacystatus.h"
#include "diplomacy/organisation.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "scene/font.h"
#include "scene/graphics.h"
#include "screens/diplomacy/diplomacyelements_local.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "state/currentgamestate.h"

#include <climits>
#include <memory>
#include <string>

namespace
{
// The elements the header shows only for a country.
constexpr const char* COUNTRY_ELEMENTS[] = {
    "label_relation_value",       "surrender_progress",        "surrender_progress_percent", "ruler_value",
    "ideology_circle_bg",         "legend_color",              "ideology_circle_overlay",    "label_threat_us_value",
    "label_threat_them_value",    "label_neutrality_value",    "label_our_neutrality_value", "label_highest_threat_value",
    "diplostatus_list",           "relation_list_window",      "toggle_diploview_button"};

// The at most this many characters of the status text are wrapped into lines.
constexpr int32_t STATUS_TEXT_LIMIT = 2000;

void SetFrame(const CFixedWindow* window, const char* name, int32_t frame)
{
  if (CIcon* icon = window != nullptr ? window->GetIcon(name) : nullptr)
    icon->SetFrame(frame);
}

// The direction matters: this reads the relation that from holds about towards, so swapping the
// arguments gives the other country's view. If either tag has no country the result is zero
// threat, which lets RebuildStatusPanel pass the highest-threat tag unchecked.
CFixedPoint ThreatOf(const CCountryTag& from, const CCountryTag& towards)
{
  const CCountry* country = from.GetCountry();
  return country != nullptr && towards.GetCountry() != nullptr ? country->GetRelation(towards).GetThreat()
                                                               : CFixedPoint();
}

// A line of the status list: its template's "text".
class CStatusLine : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "diplo_status_entry";
  CStatusLine(CGui* gui, const CString& line) : CStandardlistboxItem(gui, 0, TEMPLATE)
  {
    SetElementText(GetWindow(), "text", line);
    // The list box shows its rows.
    ShowElement(GetWindow(), false);
  }
};
} // namespace

// Fills the header for a country or, when none is selected, hides the country elements and shows
// the faction's or organisation's name. Tag index 0 stands for no country. The result is false
// only when the country_info window is missing.
bool CDiplomacyView::RefreshCountryInfo()
{
  CFixedWindow* info = GetCountryInfo();
  if (info == nullptr)
    return false;
  const CCountry* country = m_SelectedCountry.GetIndex() != 0 ? m_SelectedCountry.GetCountry() : nullptr;
  if (country != nullptr)
  {
    const CCountryTag player = GetPlayerTagOrNull();
    SetFrame(info, "country_flag", m_SelectedCountry.GetIndex());
    SetElementText(info, "label_nation", m_SelectedCountry.GetName());
    // Raw fixed-point values count thousandths, so a relation of raw 12500 shows as 12; integer
    // division drops the fraction towards zero, and raw -500 shows as 0.
    const int32_t relation = player.GetCountry() != nullptr ? country->GetRelation(player).GetValue().GetRaw() / 1000 : 0;
    SetElementText(info, "label_relation_value", CString(relation));
    const SSurrenderBar bar = GetSurrenderBar(country->GetSurrenderLevel());
    SetFrame(info, "surrender_progress", bar.frame);
    // A level of raw 455, that is 0.455, gives 45500, or 45.5 percent in thousandths. The
    // multiplication is done in 64 bits because in 32 bits a raw level above 21474 would overflow.
    const int64_t percent = int64_t{country->GetSurrenderLevel().GetRaw()} * 100000 / 1000;
    SetElementText(info, "surrender_progress_percent", CString(CFixedPoint::FromSaturatedRaw(percent)) + "%");
    // Shown with the screen: an element shown under the hidden window would be drawn over the map.
    if (IsShown())
      for (const char* name : COUNTRY_ELEMENTS)
        ShowElement(FindElement(info, name), true);
    return true;
  }
  CString nation;
  if (m_CurrentTab == TAB_FACTIONS)
  {
    const CCountry* player = GetPlayerTagOrNull().GetCountry();
    if (const CFaction* faction = player != nullptr ? player->GetFaction() : nullptr)
      nation = faction->GetName();
  }
  else if (m_CurrentTab == TAB_ORGANISATION)
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    // Organisation 1 is also the one OnTabChanged selects for this tab.
    if (const CDiplomaticOrganisation* first = state != nullptr ? state->GetDiplomaticOrganisation(1) : nullptr)
      nation = first->GetLocalisedName();
  }
  SetElementText(info, "label_nation", nation);
  // The flag icon serves both cases: its frame is the country's index above and the organisation's
  // id here.
  SetFrame(info, "country_flag", m_SelectedOrganisation);
  for (const char* name : COUNTRY_ELEMENTS)
    ShowElement(FindElement(info, name), false);
  return true;
}

// Works in two halves: the labels and flags first, then the status list, which is emptied and
// refilled line by line. SelectCountry and Show call it after RefreshCountryInfo, and Update calls
// it again when the highest threat moves away from m_ThreatStamp.
void CDiplomacyView::RebuildStatusPanel()
{
  CFixedWindow* info = GetCountryInfo();
  const CCountry* country = m_SelectedCountry.GetIndex() != 0 ? m_SelectedCountry.GetCountry() : nullptr;
  const CCountryTag player = GetPlayerTagOrNull();
  const CCountry* own = player.GetCountry();
  // Hidden, it is built by the next show: rows made under the hidden screen would be drawn over the map.
  if (info == nullptr || country == nullptr || own == nullptr || !IsShown())
    return;
  const CFaction* faction = country->GetFaction();
  CIcon* symbol = info->GetIcon("faction_symbol_icon");
  if (faction == nullptr || !faction->IsValid())
    ShowElement(symbol, false);
  else if (symbol != nullptr)
  {
    symbol->SetFrame(faction->GetIcon());
    ShowElement(symbol, IsShown());
  }
  const CIdeology& ideology = country->GetRulingIdeology();
  if (CIcon* legend = info->GetIcon("legend_color"))
    legend->SetHighlight(ideology.GetColor());
  SetElementText(info, "ruler_value", ideology.GetLocalisedName());
  SetElementText(info, "label_threat_us_value", CString(ThreatOf(m_SelectedCountry, player), 2));
  SetElementText(info, "label_threat_them_value", CString(ThreatOf(player, m_SelectedCountry), 2));
  SetElementText(info, "label_neutrality_value", CString(country->GetNeutrality(), 0) + "%");

  const CCountryTag highest = country->GetHighestThreat();
  const CFixedPoint threat = ThreatOf(m_SelectedCountry, highest);
  // Stored on each rebuild so that Update's comparison matches again; with a stale stamp Update
  // would keep rebuilding the panel.
  m_ThreatStamp = threat;
  if (CIcon* flag = info->GetIcon("highest_threat_flag"))
  {
    // The flag needs a threat of at least 0.1, raw 100; at raw 99 it is hidden while the label
    // below still gets its number. GetElementToolTip uses the same threshold.
    if (threat.GetRaw() >= 100)
    {
      flag->SetFrame(highest.GetIndex());
      ShowElement(flag, IsShown());
    }
    else
      flag->Hide();
  }
  SetElementText(info, "label_highest_threat_value", CString(threat, 1));

  CString ours;
  // No war limit is worked out against oneself, so the player's own country shows a plain
  // percentage.
  if (m_SelectedCountry == player)
    ours = CString(own->GetNeutrality(), 0) + "%";
  else
  {
    const CFixedPoint limit = own->GetMaxNeutralityForWarWith(m_SelectedCountry.GetIndex());
    // Own neutrality of 60 against a limit of 45 reads 60%/45% with the first number in red; at or
    // below the limit it is green.
    ours = CString(own->GetNeutrality() > limit ? "\xA7R" : "\xA7G") + CString(own->GetNeutrality(), 0) + "%\xA7!/" +
           CString(limit, 0) + "%";
  }
  SetElementText(info, "label_our_neutrality_value", ours);

  CGuiListbox* lines = info->GetListbox("diplostatus_list");
  if (lines == nullptr)
    return;
  lines->Hide();
  lines->DeleteAllItems();
  CGui* gui = GetController() != nullptr ? GetController()->GetGui() : nullptr;
  CString text = GetDiplomaticStatusText(*country).Mid(0, STATUS_TEXT_LIMIT);
  // Wrapped with the first entry's own text element.
  auto first = std::make_unique<CStatusLine>(gui, CString());
  // This row is built before there is a line to put in it because its text box supplies the font
  // and width for wrapping. It then becomes the first row of the list.
  const CFixedWindow* entry = first->GetWindow();
  const CTextBox* box = entry != nullptr ? entry->GetInstantTextBox("text") : nullptr;
  if (box == nullptr && entry != nullptr)
    box = entry->GetTextBox("text");
  const CFont* font = box != nullptr && gui != nullptr && gui->GetGraphics() != nullptr
                          ? gui->GetGraphics()->FindFont(box->GetFontName())
                          : nullptr;
  // Without a font the text is not wrapped, and only its own line breaks split it.
  if (font != nullptr)
  {
    // WrapText writes into text, so it reads from a copy and not from the string it is replacing.
    const CString whole = text;
    font->WrapText(whole.GetCharPtr(), text, box->GetMaxWidth() - 2 * box->GetBorder().x, INT32_MAX / 2,
                   CPoint<int32_t>(), false, true);
  }
  const std::string all = text.GetString();
  // One row per line: "a", an empty line and "b" give three rows with the middle one empty. A
  // newline at the very end adds no row, and empty text adds none.
  for (size_t start = 0; start < all.size();)
  {
    const size_t end = all.find('\n', start);
    const CString line(all.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
    if (first != nullptr)
    {
      SetElementText(first->GetWindow(), "text", line);
      // Handing the row over leaves first null, so later lines build their own rows.
      lines->AddItem(std::move(first), false);
    }
    else
      lines->AddItem(std::make_unique<CStatusLine>(gui, line), false);
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  // Still set only when the text was empty: the list never took the row, so its window is removed
  // here.
  if (first != nullptr)
    first->DestroyWindow();
  lines->Relayout();
  if (IsShown())
    lines->Show();
}
