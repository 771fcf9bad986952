/*
 * Builds and keeps up one technology's window in the tree: texts, progress, background and the
 * goods needed to start. The constructor creates the window from the GUI template and ends in
 * Refresh, which reads the country's current level and hands it to the text and background
 * helpers. The entry holds no selection or goal state; it asks the screen for the selected
 * technology, current tab and goal candidate, and clicks are passed back to the same screen. If no
 * window could be created the entry stays inert, since Refresh, OwnsElement and the destructor
 * check for that first.
 */
#include "screens/technology/techtreeentry.h"

#include "config/defines.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "ingame/ingameidler.h"
#include "modifier/modifier.h"
#include "screens/elements.h"
#include "screens/technology/techitems.h"
#include "screens/technology/technologyview.h"
#include "technology/investmentinitialcost.h"
#include "technology/researchgoals.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <memory>
#include <string>

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// Colour codes placed around a value; the white one ends the yellow stretch so that following text
// is not tinted. Y and W are not hex digits, so the \xA7 escape ends before them.
const char* const COLOUR_YELLOW = "\xA7Y";
const char* const COLOUR_WHITE = "\xA7W";
} // namespace

CString ResearchTimeText(const CTechnologyStatus& status, const CTechnology& technology)
{
  const CFixedPoint days = status.GetResearchTimeFactor(technology);
  // A month counts as 30 days. Raw values are thousandths, so 100 days (100000) gives 3333, or
  // 3.333 months; the 64-bit product keeps long times from overflowing before the division.
  const CFixedPoint months = CFixedPoint::FromRaw(static_cast<int32_t>(int64_t{days.GetRaw()} * 1000 / 30000));
  const CString value = CString(months, 1);
  LocalisedText text = GetText(TEXT_TAG, "TECH_MONTHS_SMALL");
  // Yellow marks a time that differs from the technology's own.
  text.SetArgument("TIME", days == technology.GetTime() ? value : CString(COLOUR_YELLOW) + value + COLOUR_WHITE);
  return text.ToString(GetDisplayGrammar());
}

// The level counts only for a multilevel technology and is held at its maximum, so a finished one
// keeps showing the cost of its last level.
CFixedPoint ShownResearchCost(const CCountry& country, const CTechnology& technology, int32_t level)
{
  const CFixedPoint cap = GetDefine(DEFINE_ECONOMY_RESEARCH_COST_CAP);
  const CFixedPoint cost =
      technology.IsMultilevel()
          ? CostCalculationFunction(technology.GetTime(), technology.GetCost(), std::min(level, technology.GetMaxLevel()))
          : technology.GetCost();
  const CFixedPoint modifier = country.GetGlobalModifier().GetValue(technology.GetCostKey());
  // The define is a lower bound on the modifier: with -0.500, a modifier of -0.800 gives a factor
  // of 500 thousandths, and a cost of 2000 is shown as 1000. A modifier above the bound is used as
  // it is.
  const int64_t factor = int64_t{std::max(cap, modifier).GetRaw()} + 1000;
  return CFixedPoint::FromRaw(static_cast<int32_t>(factor * cost.GetRaw() / 1000));
}

namespace
{
// Yellow, without the money sign, when the country has a cost modifier.
CString CostText(const CCountry& country, const CTechnology& technology, int32_t level)
{
  // The colour follows the modifier alone, while the figure comes from the bounded calculation.
  const CFixedPoint shown = ShownResearchCost(country, technology, level);
  if (country.GetGlobalModifier().GetValue(technology.GetCostKey()) == CFixedPoint())
    return CString("$") + CString(shown, 0);
  return CString(COLOUR_YELLOW) + CString(shown, 0) + COLOUR_WHITE;
}
} // namespace

CTechTreeEntry::CTechTreeEntry(CInGameIdler* controller, const CTechnology& technology, CTechnologyView* screen)
    : m_Technology(technology), m_Controller(controller), m_Screen(screen)
{
  CGui* gui = controller != nullptr ? controller->GetGui() : nullptr;
  m_Window = gui != nullptr ? gui->CreateWindow(TEMPLATE) : nullptr;
  if (m_Window == nullptr)
    return;
  for (const char* name : BACKGROUNDS)
    m_Bindings.Attach(m_Window, name, m_Observer);
  if (CGuiListbox* categories = m_Window->GetListbox("input_box"))
  {
    // Rows that came with the template are dropped, so the list holds only this technology's
    // categories.
    categories->DeleteAllItems();
    AddCategoryItems(*categories, controller, technology, true);
  }
  ShowElement(m_Window->GetInstantTextBox("year"), false);
  m_Window->Show();
  Refresh();
}

CTechTreeEntry::~CTechTreeEntry()
{
  // The GUI may have gone, or have dropped the window, before this entry; the pointer is looked up
  // before anything is called through it. The observers are then detached while the buttons still
  // exist, and the window is removed last.
  if (m_Window == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(m_Window))
    return;
  m_Bindings.DetachAll(g_Gui);
  for (const char* name : {"input_box", "initial_box"})
    if (CGuiListbox* list = m_Window->GetListbox(name))
      list->DeleteAllItems();
  m_Window->Remove();
}

void CTechTreeEntry::Refresh()
{
  const CCountry* country = GetControllerCountry(m_Controller);
  if (m_Window == nullptr || country == nullptr)
    return;
  const int32_t level = country->GetTechnologyStatus().GetLevel(m_Technology.GetIndex());
  ShowElement(m_Window->GetInstantTextBox("year"), false);
  const bool selected = m_Screen != nullptr && m_Screen->GetSelectedTechnology() == &m_Technology;
  for (const char* name : BACKGROUNDS)
    if (CButton* background = m_Window->GetButton(name))
    {
      // Every background is hidden here because RefreshBackground only turns on what applies;
      // without this the one from the previous state would stay visible.
      background->SetFrame(selected ? 2 : 1);
      background->Hide();
    }
  RefreshTexts(*country, level);
  RefreshBackground(*country, level);
  RefreshInitialCost();
}

void CTechTreeEntry::RefreshTexts(const CCountry& country, int32_t level)
{
  SetElementText(m_Window, "time", ResearchTimeText(country.GetTechnologyStatus(), m_Technology));
  SetElementText(m_Window, "cost", CostText(country, m_Technology, level));
  CIcon* progress = m_Window->GetIcon("progress");
  if (!m_Technology.IsMultilevel())
  {
    // A single-level technology has just two progress frames, 0 or 100.
    if (progress != nullptr)
      progress->SetFrame(std::min(level, 1) * 100);
    SetElementText(m_Window, "name", m_Technology.GetName());
    return;
  }
  // At least 1, so the division below cannot be by zero.
  const int32_t top = std::max(m_Technology.GetMaxLevel(), 1);
  // Progress in thousandths, turned into a percentage frame below: level 3 of 10 gives 300, then
  // frame 30.
  const int64_t ratio = int64_t{level} * 1000 * 1000 / (int64_t{top} * 1000);
  if (progress != nullptr)
    progress->SetFrame(static_cast<int32_t>(ratio * 100000 / 1000 / 1000));
  // The number shown is the level to be researched next, so level 3 of 10 reads 4; at exactly the
  // top level the maximum text replaces it.
  const CString levelText = ratio != 1000 ? CString(std::to_string(level + 1).c_str()) : Localised("TECH_MAX");
  SetElementText(m_Window, "name", m_Technology.GetName() + ": " + levelText);
}

void CTechTreeEntry::RefreshBackground(const CCountry& country, int32_t level)
{
  // Without a screen the tab is 0, the research tab, so the goals branch can use m_Screen
  // unchecked.
  const int32_t tab = m_Screen != nullptr ? m_Screen->GetCurrentTab() : 0;
  const bool researching = IsResearching(country, m_Technology);
  const char* shown = nullptr;
  if (tab == CTechnologyView::TAB_GOALS)
  {
    // On the goals tab a single background is shown and the order decides: the candidate wins over
    // research in progress, which wins over finished or open.
    if (m_Screen->GetGoalCandidate() == &m_Technology)
      shown = "bg_goal_selected";
    else if (researching)
      shown = "bg_researching";
    else if (!m_Technology.IsMultilevel())
      shown = level >= 1 ? "bg_finnished" : "bg_oneshot";
    else
      shown = "bg_endless";
    ShowElement(m_Window->GetButton(shown), true);
    m_Shown = shown;
    return;
  }
  const bool researchable = m_Technology.CanResearch(country.GetCountryTag());
  // Finished is tested before researchable, so a completed single-level technology is not shown as
  // unavailable.
  if (!m_Technology.IsMultilevel())
    shown = level >= 1 ? "bg_finnished" : researchable ? "bg_oneshot" : "bg_cant";
  else
    shown = researchable ? "bg_endless" : "bg_cant";
  ShowElement(m_Window->GetButton(shown), true);
  // Outside the goals tab this is shown in addition to the base background, and m_Shown keeps the
  // name of the base.
  ShowElement(m_Window->GetButton("bg_researching"), researching);
  m_Shown = shown;
}

void CTechTreeEntry::RefreshInitialCost()
{
  CGuiListbox* goods = m_Window->GetListbox("initial_box");
  if (goods == nullptr)
    return;
  // The goods are made anew on each refresh, so pointers to earlier rows must not be kept across
  // one.
  goods->DeleteAllItems();
  AddInitialGoodsItems(*goods, m_Controller, m_Technology);
  goods->Show();
}

bool CTechTreeEntry::OwnsElement(const CGuiObject* element) const
{
  if (element == nullptr || m_Window == nullptr)
    return false;
  for (const char* name : {"start", "name", "level", "progress", "bg_endless", "bg_oneshot", "bg_finnished", "bg_cant",
                           "bg_goal_selected", "cost", "time", "initial_box"})
    if (const CGuiObject* own = FindElement(*m_Window, name); own != nullptr && own == element)
      return true;
  // The goods rows are built at run time and have no fixed names, so each row is asked in turn.
  if (const CGuiListbox* goods = m_Window->GetListbox("initial_box"))
    for (int32_t index = 0; index < goods->GetItemCount(); ++index)
      if (const auto* item = dynamic_cast<const CSingleResourceItem*>(goods->GetItem(index));
          item != nullptr && item->OwnsElement(element))
        return true;
  return false;
}

void CTechTreeEntry::OnClicked()
{
  if (m_Screen == nullptr)
    return;
  m_Screen->ShowDetails(&m_Technology);
  if (m_Screen->GetCurrentTab() == CTechnologyView::TAB_GOALS)
    m_Screen->SetGoalCandidate(&m_Technology);
}

// On the goals tab the screen acts on the candidate it holds, which OnClicked sets, not on a
// technology passed from here. On the AI options tab nothing happens.
void CTechTreeEntry::OnDoubleClicked()
{
  if (m_Screen == nullptr)
    return;
  if (m_Screen->GetCurrentTab() == CTechnologyView::TAB_RESEARCH)
    m_Screen->StartResearch(&m_Technology);
  else if (m_Screen->GetCurrentTab() == CTechnologyView::TAB_GOALS)
    m_Screen->AddGoalCandidateAndResearch();
}
