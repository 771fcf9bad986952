// CLeaderAssignmentPanel: the leader selection of a unit: its country's leaders of the unit's arm as rows to
// assign, promote or demote, the unit's own leader with his rank, traits and buttons, the automatic assignment
// switch, and the buttons that take the unit's leader away or close the panel. A row whose leader is gone is
// dropped at the next refresh.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/unitpanel/unitviewbaseentry.h"

#include <memory>
#include <vector>

class CCheckBox;
class CCommand;
class CFixedWindow;
class CGuiListbox;
class CInGameIdler;
class CLeader;
class CLeaderAssignmentEntry;

class CLeaderAssignmentPanel
{
public:
  static constexpr const char* TEMPLATE = "leader_selection";

  CLeaderAssignmentPanel(const CUnit& unit, CInGameIdler& controller);
  CLeaderAssignmentPanel(const CLeaderAssignmentPanel&) = delete;
  CLeaderAssignmentPanel& operator=(const CLeaderAssignmentPanel&) = delete;
  // The rows and the window go.
  ~CLeaderAssignmentPanel();

  // The selected leader's rank, then every row's refresh.
  void Refresh();
  bool IsVisible() const;
  void Hide();
  CFixedWindow* GetWindow() const { return m_Window; }
  CGuiListbox* GetLeaderList() const;
  int32_t GetRowCount() const;
  CLeaderAssignmentEntry* GetRow(int32_t index) const;
  CLeaderAssignmentEntry* FindRow(const CLeader& leader) const;

  // The order of the list, kept for every panel opened after, for the rest of the run; this machine's own.
  enum ESortKey : int32_t
  {
    SORT_NAME = 0,
    SORT_SKILL = 1,
    SORT_TRAITS = 2,
    SORT_RANK = 3,
  };
  struct SSortOrder
  {
    ESortKey key = SORT_NAME;
    bool reversed = false;
    bool operator==(const SSortOrder&) const = default;
  };
  static SSortOrder GetSortOrder();
  static void SetSortOrder(SSortOrder order);
  // The key's button pressed: the same key again reverses the order, another starts it in its own direction (names
  // A to Z, skill, traits and rank from the highest); the list follows.
  void OnSortByName() { SortBy(SORT_NAME); }
  void OnSortBySkill() { SortBy(SORT_SKILL); }
  void OnSortByTraits() { SortBy(SORT_TRAITS); }
  void OnSortByRank() { SortBy(SORT_RANK); }
  // The owner's leaders of rank 1 or more that suit the unit, in the sort order; rows of leaders still listed are
  // moved, not made again.
  void FillLeaderList();
  // The leaders the list shows, in its order.
  static std::vector<CLeader*> SortLeaders(std::vector<CLeader*> leaders, SSortOrder order);

  void OnAutoAssign();
  void OnPromote();
  void OnDemote();
  void OnNoLeader();
  void OnBack() { Hide(); }

private:
  void SortBy(ESortKey key);
  CLeaderAssignmentEntry* CreateLeaderEntry(const CLeader& leader);
  CLeader* GetSelectedLeader() const;
  void Post(std::unique_ptr<CCommand> command) const;

  CInGameIdler& m_Controller;
  CFixedWindow* m_Window = nullptr;
  SUnitReference m_Unit;
  // The unit's leader when the panel was made; none for the null leader.
  CID m_SelectedLeader;
  CButtonObserverGlue<CLeaderAssignmentPanel> m_Promote{this, &CLeaderAssignmentPanel::OnPromote};
  CButtonObserverGlue<CLeaderAssignmentPanel> m_Demote{this, &CLeaderAssignmentPanel::OnDemote};
  CButtonObserverGlue<CLeaderAssignmentPanel> m_NoLeader{this, &CLeaderAssignmentPanel::OnNoLeader};
  CButtonObserverGlue<CLeaderAssignmentPanel> m_Back{this, &CLeaderAssignmentPanel::OnBack};
  CCheckBoxObserverGlue<CLeaderAssignmentPanel> m_AutoAssign{this,    nullptr, &CLeaderAssignmentPanel::OnAutoAssign,
                                                             &CLeaderAssignmentPanel::OnAutoAssign,
                                                             nullptr, nullptr, nullptr};
  CButtonObserverGlue<CLeaderAssignmentPanel> m_SortName{this, &CLeaderAssignmentPanel::OnSortByName};
  CButtonObserverGlue<CLeaderAssignmentPanel> m_SortSkill{this, &CLeaderAssignmentPanel::OnSortBySkill};
  CButtonObserverGlue<CLeaderAssignmentPanel> m_SortTraits{this, &CLeaderAssignmentPanel::OnSortByTraits};
  CButtonObserverGlue<CLeaderAssignmentPanel> m_SortRank{this, &CLeaderAssignmentPanel::OnSortByRank};
  CCheckBox* m_AutoAssignBox = nullptr;
  CButtonBindings m_Bindings;
};
