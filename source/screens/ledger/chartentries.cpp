/*
 * Turns ticks in the ledger's option lists into changes of the line chart. Both kinds of row work
 * on one shared chart state, reached through the owner, and hook an observer to the check box in
 * their own window. A tick first changes that state, then calls the refresh member the row was
 * given, so the redraw finds the new choice in place. selectedCount moves only after the refresh,
 * which therefore still reads the count from before the tick.
 */
#include "screens/ledger/chartentries.h"

#include "country/country.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "ingame/tooltiptext.h"
#include "scene/2dobject.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <algorithm>

namespace
{
// The highlight of the template chosen.
const CColor CHOSEN{82.0f, 245.0f, 242.0f, 1.0f};
const CColor WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// Asks the GUI about the pointer instead of touching the object, since a row's window may be gone
// before the row is.
bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }

// Null for a missing window, a missing control or a control that is not a CCheckBox, so callers
// test one result.
CCheckBox* FindBox(const CFixedWindow* window, const char* name)
{
  return window != nullptr ? dynamic_cast<CCheckBox*>(window->GetCheckBox(name)) : nullptr;
}

// Null without a game state or for an index outside the list: with 3 countries, 0 to 2 are looked
// up, while -1 and 3 give null.
const CCountry* CountryAt(int32_t index)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || index < 0 || static_cast<size_t>(index) >= state->GetCountries().size())
    return nullptr;
  return state->GetCountries()[static_cast<size_t>(index)];
}
} // namespace

CChartOptionsEntry::CChartOptionsEntry(CStatisticsLedger& owner, CGui* gui, const CString& titleKey,
                                       int32_t chartTemplate, LedgerChartRefresh refresh)
    : CStandardlistboxItem(gui, 0, TEMPLATE), m_Owner(owner), m_Template(chartTemplate), m_Refresh(refresh),
      m_TitleKey(titleKey), m_BoxObserver(this, nullptr, &CChartOptionsEntry::OnChecked, nullptr, nullptr, nullptr, nullptr)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  if (CTextBox* text = window->GetTextBox("button_text"))
    text->SetText(GetLocalised(titleKey));
  if (CCheckBox* box = GetBox())
    box->AddObserver(&m_BoxObserver);
}

CChartOptionsEntry::~CChartOptionsEntry()
{
  // The observer is a member and dies with the row, so a box that is still alive must let go of it
  // first.
  if (!IsLive(GetWindow()))
    return;
  if (CCheckBox* box = GetBox())
    box->RemoveObserver(&m_BoxObserver);
}

CCheckBox* CChartOptionsEntry::GetBox() const { return FindBox(GetWindow(), "template_button"); }

void CChartOptionsEntry::OnChecked()
{
  // The reset has to come before this box is set, or it would clear this one too.
  m_Owner.ResetTemplateButtons();
  if (CCheckBox* box = GetBox())
    box->SetSilently();
  if (CTextBox* text = GetWindow() != nullptr ? GetWindow()->GetTextBox("button_text") : nullptr)
    text->SetColor(CHOSEN);
  SLedgerChartState& chart = m_Owner.GetChartState();
  chart.chartTemplate = m_Template;
  m_Owner.ApplyChartTemplate();
  if (m_Refresh != nullptr)
    (m_Owner.*m_Refresh)();
  ++m_Owner.GetChartState().selectedCount;
}

CChartCountryEntry::CChartCountryEntry(CStatisticsLedger& owner, CGui* gui, int32_t country, LedgerChartRefresh refresh)
    : CStandardlistboxItem(gui, 0, TEMPLATE), m_Owner(owner), m_Country(country), m_Refresh(refresh),
      m_BoxObserver(this, nullptr, &CChartCountryEntry::OnChecked, &CChartCountryEntry::OnCleared, nullptr, nullptr,
                    nullptr)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  CCheckBox* box = GetBox();
  if (box != nullptr)
    box->AddObserver(&m_BoxObserver);
  const CCountry* shown = CountryAt(country);
  if (shown != nullptr)
  {
    if (CIcon* legend = window->GetIcon("legend_color"))
      if (C2dObject* sprite = legend->GetSprite())
        sprite->SetColor(shown->GetColor(), true);
    // The literal is split because a hex escape takes every hex digit that follows: "\xA7C" would
    // read the C as part of the number.
    if (CTextBox* name = window->GetTextBox("country_name"))
      name->SetText(CString("\xA7" "C") + shown->GetName() + "\xA7" "!");
  }
  // The observer is already hooked, so a clear that reached OnCleared would redraw the chart and
  // lower selectedCount for a country never added.
  if (box != nullptr)
    box->ClearSilently();
}

CChartCountryEntry::~CChartCountryEntry()
{
  if (!IsLive(GetWindow()))
    return;
  if (CCheckBox* box = GetBox())
    box->RemoveObserver(&m_BoxObserver);
}

CCheckBox* CChartCountryEntry::GetBox() const { return FindBox(GetWindow(), "country_check"); }

void CChartCountryEntry::OnChecked()
{
  SLedgerChartState& chart = m_Owner.GetChartState();
  // With a span of 10, a tick at a count of 10 still goes through and one at 11 is refused,
  // leaving list, chart and count as they were.
  if (chart.selectedCount > chart.windowSpan)
  {
    if (CCheckBox* box = GetBox())
      box->ClearSilently();
    return;
  }
  // A template may already have put this country in the list; the search keeps it from being
  // listed twice.
  if (std::find(chart.selected.begin(), chart.selected.end(), m_Country) == chart.selected.end())
    chart.selected.push_back(m_Country);
  if (m_Refresh != nullptr)
    (m_Owner.*m_Refresh)();
  ++m_Owner.GetChartState().selectedCount;
}

void CChartCountryEntry::OnCleared()
{
  SLedgerChartState& chart = m_Owner.GetChartState();
  const auto found = std::find(chart.selected.begin(), chart.selected.end(), m_Country);
  if (found != chart.selected.end())
    chart.selected.erase(found);
  if (m_Refresh != nullptr)
    (m_Owner.*m_Refresh)();
  --m_Owner.GetChartState().selectedCount;
}

SToolTipText CChartCountryEntry::GetTooltip() const
{
  SToolTipText tip;
  const SLedgerChartState& chart = m_Owner.GetChartState();
  const CCheckBox* box = GetBox();
  // A missing box counts as unticked. In every other case the tip goes back as it was constructed.
  if (chart.selectedCount > chart.windowSpan && (box == nullptr || !box->IsChecked()))
  {
    LocalisedText text = GetText(TEXT_TAG, "COUNTRY_MAX_SELECT");
    text.SetArgument("ITEMS", chart.windowSpan);
    tip.title = text.ToString(GetDisplayGrammar()) + "\n";
  }
  return tip;
}
