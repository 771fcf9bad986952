// CLeaderAssignmentEntry: a row of the leader selection panel: a leader's portrait, name, skill, rank and traits,
// with the buttons that promote, demote or assign him by command. The row names leader and unit by id.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/unitpanel/unitviewbaseentry.h"

#include <functional>

class CInGameIdler;
class CLeader;

class CLeaderAssignmentEntry : public CStandardlistboxItem
{
public:
  static constexpr const char* TEMPLATE = "leader_entry";

  // hidePanel: what an assignment does to the panel at once.
  CLeaderAssignmentEntry(CInGameIdler& controller, const CLeader& leader, const CUnit& unit,
                         std::function<void()> hidePanel);
  ~CLeaderAssignmentEntry() override;

  // "leader_rank" follows the leader's rank; "leader_button" is judged again only when the rank changed.
  void Refresh() override;
  // The trait rows go before the window.
  void DestroyWindow() override;
  // Null once the leader is gone.
  CLeader* GetLeader() const;

  void OnPromote();
  void OnDemote();
  void OnAssign();

private:
  void EmptyTraits();
  void UpdateAssignButton(const CLeader& leader) const;

  CInGameIdler& m_Controller;
  CID m_Leader;
  SUnitReference m_Unit;
  std::function<void()> m_HidePanel;
  CButtonObserverGlue<CLeaderAssignmentEntry> m_Promote{this, &CLeaderAssignmentEntry::OnPromote};
  CButtonObserverGlue<CLeaderAssignmentEntry> m_Demote{this, &CLeaderAssignmentEntry::OnDemote};
  CButtonObserverGlue<CLeaderAssignmentEntry> m_Assign{this, &CLeaderAssignmentEntry::OnAssign};
  CButtonBindings m_Bindings;
};
