/*
 * Fills one leader's row once, then keeps only its rank icon and assign button current. The
 * buttons change nothing directly: each posts a command to the session, and a new rank shows when
 * a later Refresh finds it on the leader. Leader and unit are looked up at each use, so either may
 * vanish while the row stands. Observers and trait rows must be released before the window, which
 * both the destructor and DestroyWindow see to.
 */
#include "screens/unitpanel/leaderassignmententry.h"

#include "commands/leadercommands.h"
#include "gui/gui.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "screens/elements.h"
#include "screens/unitpanel/traitentry.h"
#include "unit/leader.h"
#include "unit/traits.h"
#include "unit/unit.h"

#include <string>

CLeaderAssignmentEntry::CLeaderAssignmentEntry(CInGameIdler& controller, const CLeader& leader, const CUnit& unit,
                                               std::function<void()> hidePanel)
    : CStandardlistboxItem(controller.GetGui(), 0, TEMPLATE), m_Controller(controller), m_Leader(leader.GetId()),
      m_Unit(&unit), m_HidePanel(std::move(hidePanel))
{
  CFixedWindow* window = GetWindow();
  // Without a window the row stays unbound and empty; the other methods therefore test GetWindow()
  // themselves.
  if (window == nullptr)
    return;
  m_Bindings.Attach(window, "promote", m_Promote);
  m_Bindings.Attach(window, "demote", m_Demote);
  m_Bindings.Attach(window, "leader_button", m_Assign);
  SetElementText(window, "leader_name", leader.GetName());
  SetElementText(window, "leader_skill", CString(std::to_string(leader.GetSkill()).c_str()));
  if (CIcon* rank = window->GetIcon("leader_rank"))
    rank->SetFrame(leader.GetRank());
  UpdateAssignButton(leader);
  if (CGuiListbox* traits = window->GetListbox("leader_traits"))
    for (const CTrait* trait : leader.GetTraits())
      if (trait != nullptr)
        traits->AddOption(new CTraitEntry(controller.GetGui(), *trait), false);
}

CLeaderAssignmentEntry::~CLeaderAssignmentEntry()
{
  m_Bindings.DetachAll(g_Gui);
  EmptyTraits();
}

CLeader* CLeaderAssignmentEntry::GetLeader() const { return dynamic_cast<CLeader*>(IdRegistry::Find(m_Leader)); }

// Does nothing when the window or its trait list is missing, so both clean-up paths can call it.
void CLeaderAssignmentEntry::EmptyTraits()
{
  if (CGuiListbox* traits = GetWindow() != nullptr ? GetWindow()->GetListbox("leader_traits") : nullptr)
    traits->DeleteAllItems();
}

void CLeaderAssignmentEntry::DestroyWindow()
{
  // The observers are members of this row; detached first, they are no longer reachable from the
  // buttons while the window is torn down.
  m_Bindings.DetachAll(g_Gui);
  EmptyTraits();
  CStandardlistboxItem::DestroyWindow();
}

void CLeaderAssignmentEntry::UpdateAssignButton(const CLeader& leader) const
{
  // A unit that is gone disables the button, just as a leader it cannot take does.
  const CUnit* unit = m_Unit.Resolve();
  if (GetWindow() != nullptr)
    EnableButton(GetWindow()->GetButton("leader_button"), unit != nullptr && unit->CanBeCommandedBy(leader, true));
}

void CLeaderAssignmentEntry::Refresh()
{
  const CLeader* leader = GetLeader();
  CIcon* rank = GetWindow() != nullptr ? GetWindow()->GetIcon("leader_rank") : nullptr;
  // The icon's frame doubles as the record of the last rank shown. With frame 2 and a leader now
  // at rank 3 the code goes on to update both icon and button; with frame 2 and rank 2 it stops
  // here.
  if (leader == nullptr || rank == nullptr || rank->GetFrame() == leader->GetRank())
    return;
  rank->SetFrame(leader->GetRank());
  UpdateAssignButton(*leader);
}

void CLeaderAssignmentEntry::OnPromote()
{
  if (CSession* session = m_Controller.GetSession())
    session->PostCommand(std::make_unique<CPromoteLeaderCommand>(GetLeader(), false, 1));
}

void CLeaderAssignmentEntry::OnDemote()
{
  if (CSession* session = m_Controller.GetSession())
    session->PostCommand(std::make_unique<CPromoteLeaderCommand>(GetLeader(), true, 1));
}

void CLeaderAssignmentEntry::OnAssign()
{
  // A leader gone since the row was made would reach the command as none, which takes the unit's leader away.
  const CLeader* leader = GetLeader();
  if (CSession* session = m_Controller.GetSession(); session != nullptr && leader != nullptr)
    session->PostCommand(std::make_unique<CAssignLeaderCommand>(m_Unit.Resolve(), leader, true));
  // Runs even when no command was posted, so pressing the button closes the panel in either case.
  if (m_HidePanel)
    m_HidePanel();
}
