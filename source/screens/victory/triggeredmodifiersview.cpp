/*
 * Fills a sortable list window with one row per modifier that is potential for the player's
 * country. Reload makes the window and binds its buttons; the rows come later from Rebuild,
 * reached through Update on a new game day or directly from a click on a sort button. The list
 * owns the rows while the view keeps plain pointers to them for tooltips, so both are emptied
 * together. Window, list and menu button can vanish outside the view, hence the checks against the
 * gui before they are torn down or unbound.
 */
#include "screens/victory/triggeredmodifiersview.h"

#include "country/country.h"
#include "country/triggeredmodifier.h"
#include "events/eventscope.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/victory/victoryfigures.h"
#include "screens/victory/victoryview.h"
#include "state/currentgamestate.h"

#include <string>

namespace
{
bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }

CEventScope PlayerScope(const CCountryTag& player)
{
  CEventScope scope;
  scope.country = player;
  return scope;
}

struct SMet
{
  int32_t done = 0;
  int32_t total = 0;
};

SMet CountMet(const CTriggeredModifier& modifier, const CEventScope& scope)
{
  SMet met;
  modifier.GetTrigger().CountTrue(scope, met.done, met.total);
  return met;
}
} // namespace

CTriggeredModifierItem::CTriggeredModifierItem(CGui* gui) : CStandardlistboxItem(gui, 0, TEMPLATE) {}

void CTriggeredModifierItem::Refresh(const CEventScope& scope, const CTriggeredModifier& modifier, bool active)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  // Name, strip and effects are written only for another modifier; overlays, count and bar follow
  // on every call, since they change with the game.
  if (m_Modifier != &modifier)
  {
    m_Modifier = &modifier;
    SetElementText(window, "modifier_name", modifier.GetName());
    if (CIcon* strip = window->GetIcon("modifier_strip"))
      strip->SetFrame(modifier.GetIcon());
    SetElementText(window, "modifier_effect", modifier.BuildFullTooltip());
  }
  // Kept hidden: the list's showing of the row leaves it so.
  const auto overlay = [window](const char* name, bool shown)
  {
    if (CIcon* icon = window->GetIcon(name))
    {
      icon->SetShowBlocked(!shown);
      if (shown)
        icon->Show();
      else
        icon->Hide();
    }
  };
  overlay("pic_overlay_1", !active);
  overlay("pic_overlay_2", active);
  const SMet met = CountMet(modifier, scope);
  SetElementText(window, "modifier_status",
                 CString("\xA7Y") + CString(std::to_string(met.done) + "/" + std::to_string(met.total)));
  // Whole percent, rounded down: 2 of 3 conditions give frame 66. Without conditions the frame is
  // 0, which also avoids dividing by zero.
  if (CIcon* bar = window->GetIcon("modifier_progress"))
    bar->SetFrame(met.total >= 1 ? met.done * 100 / met.total : 0);
}

bool CTriggeredModifierItem::OwnsElement(const CGuiObject* element) const
{
  // Every row comes from the same template, so the element's name alone would match in all of
  // them; Contains ties it to this row first.
  CFixedWindow* window = GetWindow();
  if (element == nullptr || window == nullptr || !Contains(element))
    return false;
  return element == window->GetIcon("modifier_info") || element->GetName() == "modifier_status";
}

bool CTriggeredModifierItem::GetTooltip(const CEventScope& scope, SToolTipText& tip) const
{
  if (m_Modifier == nullptr || scope.country.GetIndex() == 0)
    return false;
  m_Modifier->GetTrigger().GetDescription(tip.title, scope);
  return true;
}

CTriggeredModifiersView::CTriggeredModifiersView(CInGameScreen& screen)
    : CReloadableInterface(GetWindowSourceFile(screen.GetGui(), WINDOW)), m_Screen(screen)
{
  Reload();
  Hide();
}

CTriggeredModifiersView::~CTriggeredModifiersView()
{
  // The button belongs to the menu bar and may live on, so it must let go of the glue, a member
  // that dies with the view.
  if (IsLive(m_MenuButton))
    m_MenuButton->RemoveObserver(&m_ToggleGlue);
  Release();
}

void CTriggeredModifiersView::Toggle()
{
  if (IsVisible())
    Hide();
  else
  {
    if (CVictoryConditionsView* victory = m_Screen.GetVictoryConditionsView())
      victory->Hide();
    Show();
  }
  if (IsLive(m_MenuButton))
    m_MenuButton->SetFrame(IsVisible() ? 2 : 1);
}

void CTriggeredModifiersView::FollowMenuButton(CButton* button)
{
  if (button != m_MenuButton)
  {
    if (IsLive(m_MenuButton))
      m_MenuButton->RemoveObserver(&m_ToggleGlue);
    m_MenuButton = button;
    if (m_MenuButton != nullptr)
      m_MenuButton->AddObserver(&m_ToggleGlue);
  }
  if (m_MenuButton != nullptr)
    m_MenuButton->SetFrame(IsVisible() ? 2 : 1);
}

void CTriggeredModifiersView::Release()
{
  // Buttons are unbound while the window still exists, and the row pointers go right after the
  // list deletes the rows. Nulling both pointers lets Release run again without harm, as Reload on
  // a fresh view does.
  m_Bindings.DetachAll(m_Screen.GetGui());
  if (IsLive(m_List))
    m_List->DeleteAllItems();
  m_Rows.clear();
  m_List = nullptr;
  if (IsLive(m_Window))
    m_Window->Remove();
  m_Window = nullptr;
}

bool CTriggeredModifiersView::Reload()
{
  // Read before Release drops the window, so that a reload keeps an open view open.
  const bool shown = IsLive(m_Window) && m_Window->IsVisible();
  Release();
  CGui* gui = m_Screen.GetGui();
  m_Window = gui != nullptr && gui->GetType(WINDOW) != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  if (m_Window != nullptr)
  {
    m_List = m_Window->GetListbox("modifier_list");
    for (const char* name : {"close_button", "close_button2"})
      m_Bindings.Attach(m_Window, name, m_CloseGlue);
    m_Bindings.Attach(m_Window, "sort_btn_name", m_NameGlue);
    m_Bindings.Attach(m_Window, "sort_btn_goals_left", m_GoalsGlue);
    m_Bindings.Attach(m_Window, "sort_btn_percent_completed", m_PercentGlue);
    ShowWindowInFront(*m_Window, shown);
  }
  m_LastDay = -1;
  return true;
}

bool CTriggeredModifiersView::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

void CTriggeredModifiersView::Show()
{
  if (m_Window == nullptr)
    return;
  ShowWindowInFront(*m_Window, true);
  Update();
  // Reset after Update, not before: if today was already taken, Update left the old rows, and this
  // makes the next one rebuild them.
  m_LastDay = -1;
}

void CTriggeredModifiersView::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

void CTriggeredModifiersView::Update()
{
  // The day is taken last, so a hidden view or a missing player does not use it up.
  if (IsVisible() && m_Screen.GetPlayerTag().GetIndex() != 0 && TakeNewGameDay(m_LastDay))
    Rebuild();
}

void CTriggeredModifiersView::SortBy(int32_t column, bool firstFlag)
{
  if (m_SortColumn == column)
    m_SortFlag = !m_SortFlag;
  else
  {
    m_SortColumn = column;
    m_SortFlag = firstFlag;
  }
  Rebuild();
}

bool CTriggeredModifiersView::GoesBefore(const CTriggeredModifier& a, const CTriggeredModifier& b, int32_t column,
                                         bool flag, const CEventScope& scope)
{
  switch (column)
  {
  // With the flag off names ascend; with it on they descend.
  case SORT_NAME:
    return flag ? b.GetName() < a.GetName() : a.GetName() < b.GetName();
  case SORT_GOALS_LEFT:
  {
    const SMet na = CountMet(a, scope);
    const SMet nb = CountMet(b, scope);
    // With the flag on, the modifier missing more goes first: 1 of 4 met (3 left) precedes 3 of 4
    // (1 left).
    const int32_t leftA = na.total - na.done;
    const int32_t leftB = nb.total - nb.done;
    return flag ? leftB < leftA : leftB > leftA;
  }
  case SORT_PERCENT_COMPLETED:
  {
    const SMet na = CountMet(a, scope);
    const SMet nb = CountMet(b, scope);
    // Shares are compared by cross-multiplying, without division or rounding: for 2/3 against 3/5,
    // shareA is 2 * 5 = 10 and shareB 3 * 3 = 9, so a goes first with the flag on. The 64-bit
    // products cannot overflow.
    const int64_t shareB = int64_t{nb.done} * na.total;
    const int64_t shareA = int64_t{na.done} * nb.total;
    return flag ? shareB < shareA : shareB > shareA;
  }
  // The starting order, by ascending icon; the flag plays no part here.
  default:
    return b.GetIcon() > a.GetIcon();
  }
}

void CTriggeredModifiersView::Rebuild()
{
  const CCountryTag player = m_Screen.GetPlayerTag();
  const CCountry* country = player.GetCountry();
  if (player.GetIndex() == 0 || country == nullptr || m_List == nullptr)
    return;
  m_List->Hide();
  m_List->DeleteAllItems();
  m_Rows.clear();
  const CEventScope scope = PlayerScope(player);
  // Each new one goes after the last it does not go before: equals keep the table's order.
  std::vector<const CTriggeredModifier*> sorted;
  for (const std::unique_ptr<CTriggeredModifier>& modifier : GetTriggeredModifiers()->GetModifiers())
  {
    if (!modifier->IsPotential(player))
      continue;
    size_t at = sorted.size();
    // Walks back from the end: with the percent column and the flag on, shares arriving as 50, 80,
    // 50 end as 80, 50, 50, the later 50 staying behind the earlier.
    while (at > 0 && GoesBefore(*modifier, *sorted[at - 1], m_SortColumn, m_SortFlag, scope))
      --at;
    sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(at), modifier.get());
  }
  for (const CTriggeredModifier* modifier : sorted)
  {
    auto row = std::make_unique<CTriggeredModifierItem>(m_Screen.GetGui());
    bool active = false;
    // In force means that this very modifier object is among the country's sources; the comparison
    // is by address.
    for (const CTriggeredModifier* source : country->GetGlobalModifierSources())
      active = active || source == modifier;
    row->Refresh(scope, *modifier, active);
    // The plain pointer is stored before the move, which leaves row empty.
    m_Rows.push_back(row.get());
    m_List->AddItem(std::move(row), false);
  }
  m_List->Relayout();
  m_List->Show();
}

bool CTriggeredModifiersView::GetTooltip(const CGuiObject* element, SToolTipText& tip) const
{
  const CEventScope scope = PlayerScope(m_Screen.GetPlayerTag());
  // The first row owning the element answers for the whole view, even if it has no tooltip to
  // give.
  for (const CTriggeredModifierItem* row : m_Rows)
    if (row->OwnsElement(element))
      return row->GetTooltip(scope, tip);
  return false;
}
