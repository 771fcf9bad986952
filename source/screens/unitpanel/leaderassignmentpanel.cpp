/*
 * Builds and runs the window in which a unit's leader is chosen. The constructor binds the
 * buttons, fills the list and shows the window; after that Refresh updates rows in place, while
 * FillLeaderList rebuilds the order and is what brings in new leaders. The sort order is one value
 * shared by all panels, changed by SortBy and read at each fill. Promotions, assignments and the
 * automation switch leave as commands through the session, so their effect is seen only once the
 * game state has changed and a refresh follows.
 */
#include "screens/unitpanel/leaderassignmentpanel.h"

#include "commands/leadercommands.h"
#include "country/country.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "screens/elements.h"
#include "screens/unitpanel/leaderassignmententry.h"
#include "screens/unitpanel/traitentry.h"
#include "unit/leader.h"
#include "unit/traits.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
constexpr int32_t AUTOMATION_ASSIGN_LEADERS = 3;

CLeaderAssignmentPanel::SSortOrder& SortOrder()
{
  // Created at the first call and shared from then on; the returned reference lets SortBy change
  // it in place.
  static CLeaderAssignmentPanel::SSortOrder order;
  return order;
}
} // namespace

CLeaderAssignmentPanel::SSortOrder CLeaderAssignmentPanel::GetSortOrder() { return SortOrder(); }

void CLeaderAssignmentPanel::SetSortOrder(SSortOrder order) { SortOrder() = order; }

// Takes the list by value and returns it, so the caller's own list is untouched unless it is moved
// in, as FillLeaderList does.
std::vector<CLeader*> CLeaderAssignmentPanel::SortLeaders(std::vector<CLeader*> leaders, SSortOrder order)
{
  // Each case compares strictly, which std::stable_sort requires: two leaders with equal keys must
  // both compare false.
  const auto before = [key = order.key](const CLeader* a, const CLeader* b)
  {
    switch (key)
    {
    case SORT_SKILL:
      return a->GetSkill() > b->GetSkill();
    case SORT_TRAITS:
      return a->GetTraits().GetSize() > b->GetTraits().GetSize();
    case SORT_RANK:
      return a->GetRank() > b->GetRank();
    default:
      // Byte-wise, as std::string compares.
      return a->GetName().GetString() < b->GetName().GetString();
    }
  };
  // Ties keep the country's order, so that the list does not shuffle from one press to the next.
  std::stable_sort(leaders.begin(), leaders.end(), before);
  // Reversing the finished list also turns ties round. Leaders A, B and C with skills 3, 3 and 1
  // sort as A, B, C and reversed read C, B, A, so two presses of the same key restore the first
  // order exactly.
  if (order.reversed)
    std::reverse(leaders.begin(), leaders.end());
  return leaders;
}

void CLeaderAssignmentPanel::SortBy(ESortKey key)
{
  // Writes straight to the shared order, so the next panel opens with it. Starting from name,
  // pressing rank gives rank unreversed, rank again gives it reversed, and skill then gives skill
  // unreversed.
  SSortOrder& order = SortOrder();
  if (order.key == key)
    order.reversed = !order.reversed;
  else
    order = SSortOrder{key, false};
  FillLeaderList();
}

// The callback holds a plain pointer to this panel, so a row must not be used after the panel is
// gone. Returns null when the unit no longer exists.
CLeaderAssignmentEntry* CLeaderAssignmentPanel::CreateLeaderEntry(const CLeader& leader)
{
  const CUnit* unit = m_Unit.Resolve();
  return unit != nullptr ? new CLeaderAssignmentEntry(m_Controller, leader, *unit, [this] { Hide(); }) : nullptr;
}

void CLeaderAssignmentPanel::FillLeaderList()
{
  CGuiListbox* list = GetLeaderList();
  const CUnit* unit = m_Unit.Resolve();
  const CCountry* country = unit != nullptr ? unit->GetOwner().GetCountry() : nullptr;
  // A country can only come from a unit that resolved, so past this test the unit is known to be
  // non-null too.
  if (list == nullptr || country == nullptr)
    return;
  std::vector<CLeader*> kept;
  for (CLeader* leader : country->GetActiveLeaders())
    if (leader != nullptr && leader->GetRank() != 0 && unit->IsLeaderTypeSuitable(*leader, false))
      kept.push_back(leader);
  kept = SortLeaders(std::move(kept), SortOrder());
  // The rows taken out, then put back in the new order; a leader without a row gets one, a row without a leader goes.
  std::vector<std::unique_ptr<CStandardlistboxItem>> rows;
  // Removal hands each row's ownership to the vector, always taking the first until the list is
  // empty. Nothing is destroyed yet, so a row can go back with its window intact.
  while (list->GetItemCount() > 0)
    rows.push_back(list->RemoveItem(list->GetItem(0), false));
  for (const CLeader* leader : kept)
  {
    CStandardlistboxItem* row = nullptr;
    // A reused slot is left null by release(), and the cast of a null pointer yields null, so it
    // is skipped in later searches. A row whose leader is gone returns null from GetLeader and so
    // matches nobody in the kept list.
    for (auto& held : rows)
      if (auto* entry = dynamic_cast<CLeaderAssignmentEntry*>(held.get()); entry != nullptr && entry->GetLeader() == leader)
      {
        row = held.release();
        break;
      }
    if (row == nullptr)
      row = CreateLeaderEntry(*leader);
    // The row passes to the list here. It is null only when no row was held and the unit could not
    // be resolved.
    if (row != nullptr)
      list->AddOption(row, false);
  }
  // What is still held belongs to leaders no longer listed. Their windows are closed before the
  // vector deletes the rows at the end of the function.
  for (auto& gone : rows)
    if (gone != nullptr)
    {
      gone->Hide();
      gone->DestroyWindow();
    }
  list->Relayout();
}

CLeaderAssignmentPanel::CLeaderAssignmentPanel(const CUnit& unit, CInGameIdler& controller)
    : m_Controller(controller), m_Unit(&unit)
{
  // Settled once: name, traits and the promote and demote buttons go on referring to this leader
  // even if the unit is given another while the panel is open.
  if (unit.HasLeader())
    m_SelectedLeader = unit.GetLeader()->GetId();
  CGui* gui = controller.GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(TEMPLATE) : nullptr;
  // A panel without a window stays usable as an object: the list getters return null or zero, and
  // Hide and Refresh return at once.
  if (m_Window == nullptr)
    return;
  m_Bindings.Attach(m_Window, "promote", m_Promote);
  m_Bindings.Attach(m_Window, "demote", m_Demote);
  m_Bindings.Attach(m_Window, "noleader_button", m_NoLeader);
  m_Bindings.Attach(m_Window, "back_button", m_Back);
  const CLeader* selected = GetSelectedLeader();
  SetElementText(m_Window, "selected_leader_name", selected != nullptr ? selected->GetName() : CString());
  if (CGuiListbox* traits = m_Window->GetListbox("selected_leader_traits"); traits != nullptr && selected != nullptr)
    for (const CTrait* trait : selected->GetTraits())
      if (trait != nullptr)
        traits->AddOption(new CTraitEntry(gui, *trait), false);
  const CCountry* country = unit.GetOwner().GetCountry();
  m_AutoAssignBox = dynamic_cast<CCheckBox*>(m_Window->GetCheckBox("auto_assign"));
  if (m_AutoAssignBox != nullptr)
  {
    // The switch as the country keeps it, set before the observer listens.
    if (country != nullptr && country->GetAutomation(AUTOMATION_ASSIGN_LEADERS))
      m_AutoAssignBox->SetSilently();
    else
      m_AutoAssignBox->ClearSilently();
    m_AutoAssignBox->AddObserver(&m_AutoAssign);
  }
  m_Bindings.Attach(m_Window, "sort_name", m_SortName);
  m_Bindings.Attach(m_Window, "sort_skill", m_SortSkill);
  m_Bindings.Attach(m_Window, "sort_traits", m_SortTraits);
  m_Bindings.Attach(m_Window, "sort_rank", m_SortRank);
  // Needs the window and the unit set above; it uses the shared order, so the list opens as the
  // player last sorted it.
  FillLeaderList();
  Refresh();
  m_Window->Show();
  m_Window->BringToFront();
}

CLeaderAssignmentPanel::~CLeaderAssignmentPanel()
{
  // The manager may have gone first, at the program's end.
  CGui* gui = g_Gui;
  if (m_Window == nullptr || gui == nullptr || !gui->IsKnownObject(m_Window))
    return;
  // Observers come off first because they are members of this panel and must not be called once it
  // is gone. The rows follow, then the window that holds their list.
  m_Bindings.DetachAll(gui);
  if (m_AutoAssignBox != nullptr)
    m_AutoAssignBox->RemoveObserver(&m_AutoAssign);
  if (CGuiListbox* list = GetLeaderList())
    list->DeleteAllItems();
  if (CGuiListbox* traits = m_Window->GetListbox("selected_leader_traits"))
    traits->DeleteAllItems();
  m_Window->Hide();
  m_Window->KillWindow();
}

CLeader* CLeaderAssignmentPanel::GetSelectedLeader() const
{
  return dynamic_cast<CLeader*>(IdRegistry::Find(m_SelectedLeader));
}

CGuiListbox* CLeaderAssignmentPanel::GetLeaderList() const
{
  return m_Window != nullptr ? m_Window->GetListbox("leaderlist") : nullptr;
}

int32_t CLeaderAssignmentPanel::GetRowCount() const
{
  const CGuiListbox* list = GetLeaderList();
  return list != nullptr ? list->GetItemCount() : 0;
}

CLeaderAssignmentEntry* CLeaderAssignmentPanel::GetRow(int32_t index) const
{
  const CGuiListbox* list = GetLeaderList();
  return list != nullptr ? dynamic_cast<CLeaderAssignmentEntry*>(list->GetItem(index)) : nullptr;
}

// Compares leader objects by address, looking each row's leader up anew; a row whose leader is
// gone never matches.
CLeaderAssignmentEntry* CLeaderAssignmentPanel::FindRow(const CLeader& leader) const
{
  for (int32_t index = 0; index < GetRowCount(); ++index)
    if (CLeaderAssignmentEntry* row = GetRow(index); row != nullptr && row->GetLeader() == &leader)
      return row;
  return nullptr;
}

bool CLeaderAssignmentPanel::IsVisible() const { return m_Window != nullptr && m_Window->IsVisible(); }

void CLeaderAssignmentPanel::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

void CLeaderAssignmentPanel::Refresh()
{
  if (m_Window == nullptr)
    return;
  if (CIcon* rank = m_Window->GetIcon("selected_leader_rank"))
    if (const CLeader* selected = GetSelectedLeader())
      rank->SetFrame(selected->GetRank());
  CGuiListbox* list = GetLeaderList();
  if (list == nullptr)
    return;
  bool removed = false;
  // Runs from the last row to the first, since a removal shifts the rows behind it. Taking out row
  // 2 of 0 to 3 moves row 3 down to 2, but that one was already visited, and 1 and 0 keep their
  // places.
  for (int32_t index = list->GetItemCount() - 1; index >= 0; --index)
  {
    auto* row = dynamic_cast<CLeaderAssignmentEntry*>(list->GetItem(index));
    if (row == nullptr)
      continue;
    if (row->GetLeader() == nullptr)
    {
      // Owns the row from here, so it is deleted at the end of this block, after its window has
      // been closed.
      std::unique_ptr<CStandardlistboxItem> gone = list->RemoveItem(row, false);
      gone->Hide();
      gone->DestroyWindow();
      removed = true;
    }
    else
      row->Refresh();
  }
  // One layout pass for all removals together, and none when no row went.
  if (removed)
    list->Relayout();
}

void CLeaderAssignmentPanel::Post(std::unique_ptr<CCommand> command) const
{
  if (CSession* session = m_Controller.GetSession())
    session->PostCommand(std::move(command));
}

void CLeaderAssignmentPanel::OnAutoAssign()
{
  // Carries only the player's tag, not the box's state: the command is a toggle.
  Post(std::make_unique<CToggleAutoAssignLeadersCommand>(m_Controller.GetPlayerTag()));
}

void CLeaderAssignmentPanel::OnPromote() { Post(std::make_unique<CPromoteLeaderCommand>(GetSelectedLeader(), false, 1)); }

void CLeaderAssignmentPanel::OnDemote() { Post(std::make_unique<CPromoteLeaderCommand>(GetSelectedLeader(), true, 1)); }

void CLeaderAssignmentPanel::OnNoLeader()
{
  // The null leader is deliberate here: it asks for the unit to be left without one.
  Post(std::make_unique<CAssignLeaderCommand>(m_Unit.Resolve(), nullptr, true));
  Hide();
}
