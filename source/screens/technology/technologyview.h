// CTechnologyView: the technology country screen, "country_technology": a tab button per technology folder and the
// tree of the shown folder, the details panel's "start" button, the research, goals and AI options tabs, the header
// figures and the research automation. Research starts and stops are posted as commands; the folder, tab and
// selection are this machine's own.
#pragma once

#include "gui/observers.h"
#include "screens/country/buttonbindings.h"
#include "screens/country/countryview.h"

#include <cstdint>
#include <memory>
#include <vector>

class CButton;
class CGuiListbox;
class CCheckBox;
class CCountry;
class CRadioButtonGroup;
class CScrollbar;
class CTechTreeEntry;
class CTechnology;
class CTechnologyFolder;

class CTechnologyView : public CCountryView
{
public:
  static constexpr int32_t LIST_INDEX = 2;
  static constexpr int32_t AUTOMATION_AREA = 2;
  static constexpr int32_t TAB_RESEARCH = 0;
  static constexpr int32_t TAB_GOALS = 1;
  static constexpr int32_t TAB_AI_OPTIONS = 2;
  // The speed a start from the screen asks for.
  static constexpr int32_t START_SPEED = 2;
  // New rows one rebuild of the research list adds at most.
  static constexpr int32_t MAX_NEW_ROWS = 128;

  explicit CTechnologyView(CInGameScreen* controller);
  ~CTechnologyView() override;

  bool Reload() override;
  // The tree of the current folder built, the tabs as selected, no details.
  void Show() override;
  // The tree goes with the screen.
  void Hide() override;
  void Update() override;
  // While the AI researches, only the folder tabs and the tree take input.
  void ApplyAutomationLock() override;

  // The folder's tree, its tab lit and the previous one's dimmed; null changes nothing.
  void ShowFolder(const CTechnologyFolder* folder);
  // The selected technology shown in the details panel: its picture, name, categories, goods to start, time, cost,
  // description and effects; null hides the panel.
  void ShowDetails(const CTechnology* technology);
  // The tooltip of the tree entry, list row or panel element under the mouse, or of a folder tab's label.
  SToolTipText GetToolTip(CGuiObject* element) override;
  // A technology in research offers to stop it; one the player's country may research is started by command.
  void StartResearch(const CTechnology* technology);
  // The research list's rows follow the research set in its order (technology index).
  void RebuildResearchList();
  // The research list rebuilt in the order of money per day or of the expected completion, the direction, which both
  // share, turned first.
  void OnSortByCost();
  void OnSortByDate();
  CGuiListbox* GetResearchList() const;
  bool IsSortAscending() const { return m_SortAscending; }
  // The technology made a goal of priority 2, by command.
  void AddGoal(const CTechnology* technology);
  // The goal candidate made a goal and dropped as candidate; once the goal is the country's, its chain is started
  // within what the goals need (a double click on the goals tab).
  void AddGoalCandidateAndResearch();
  // The goal list's rows, one per goal in the table's order, made anew when their count differs from the table's.
  void RebuildGoalList();
  CGuiListbox* GetGoalList() const;

  // The fund texts from the slider and the country's day's money; a percentage that differs from the country's
  // record is posted by command, once for each new value. Each call does the whole work.
  void UpdateAiFunding();
  CScrollbar* GetFundSlider() const;

  int32_t GetCurrentTab() const { return m_CurrentTab; }
  const CTechnology* GetSelectedTechnology() const { return m_Selected; }
  const CTechnology* GetGoalCandidate() const { return m_GoalCandidate; }
  void SetGoalCandidate(const CTechnology* technology) { m_GoalCandidate = technology; }
  const CTechnologyFolder* GetCurrentFolder() const { return m_CurrentFolder; }
  CRadioButtonGroup* GetTabGroup() const { return m_TabGroup.get(); }
  const std::vector<std::unique_ptr<CTechTreeEntry>>& GetTreeEntries() const { return m_TreeEntries; }
  // The entry of the technology in the shown tree; null without one.
  CTechTreeEntry* FindTreeEntry(const CTechnology& technology) const;
  CCountry* GetCountry() const;

private:
  void BindElements();
  void UnbindElements();
  void BuildFolderTree();
  void DeleteTreeEntries();
  void OnTabChanged();
  void OnAutomateToggled();
  // The box's state posted as the permission's command when it differs from the country's record.
  void OnChangeSpeedToggled();
  void OnNonGoalsToggled();
  void PostAiOption(int32_t option, CFixedPoint value) const;
  // The AI options tab shows the country's record.
  void ShowAiOptions();
  CCheckBox* GetAiOptionBox(const char* name) const;
  void OnFolderTabClicked(CButton* button);
  void OnStartClicked();
  CButton* GetStartButton() const;
  CButton* GetFolderTab(const CTechnologyFolder& folder) const;
  void SetStartLabel(const char* key) const;
  void SortResearchList(int32_t key);
  void EnableResearchRowBackgrounds() const;
  void ClearLists() const;
  void ResearchAddedGoal();

  CCheckBoxObserverGlue<CTechnologyView> m_AutomateObserver{this,    nullptr, &CTechnologyView::OnAutomateToggled,
                                                            &CTechnologyView::OnAutomateToggled,
                                                            nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CTechnologyView> m_ChangeSpeedObserver{this,    nullptr, &CTechnologyView::OnChangeSpeedToggled,
                                                               &CTechnologyView::OnChangeSpeedToggled,
                                                               nullptr, nullptr, nullptr};
  CCheckBoxObserverGlue<CTechnologyView> m_NonGoalsObserver{this,    nullptr, &CTechnologyView::OnNonGoalsToggled,
                                                            &CTechnologyView::OnNonGoalsToggled,
                                                            nullptr, nullptr, nullptr};
  std::unique_ptr<CRadioButtonGroup> m_TabGroup;
  CRadioButtonGroupObserverGlue<CTechnologyView> m_TabObserver{this, &CTechnologyView::OnTabChanged};
  const CTechnology* m_GoalCandidate = nullptr;
  bool m_SortAscending = false;
  CButtonObserverGlue<CTechnologyView> m_SortByCostObserver{this, &CTechnologyView::OnSortByCost};
  CButtonObserverGlue<CTechnologyView> m_SortByDateObserver{this, &CTechnologyView::OnSortByDate};
  const CTechnology* m_Selected = nullptr;
  CButtonObserverGlue<CTechnologyView> m_FolderTabObserver{
      this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CTechnologyView::OnFolderTabClicked};
  CButtonObserverGlue<CTechnologyView> m_StartObserver{this, &CTechnologyView::OnStartClicked};
  const CTechnologyFolder* m_CurrentFolder = nullptr;
  std::vector<std::unique_ptr<CTechTreeEntry>> m_TreeEntries;
  bool m_StartLabelShown = true;
  int32_t m_CurrentTab = TAB_RESEARCH;
  CButtonBindings m_Bindings;
  CCheckBox* m_AutomateBox = nullptr;
  std::vector<CCheckBox*> m_TabBoxes;
  // A goal added by a double click, whose chain this machine starts once the goal's command has run here.
  const CTechnology* m_GoalToResearch = nullptr;
  CCheckBox* m_ChangeSpeedBox = nullptr;
  CCheckBox* m_NonGoalsBox = nullptr;
  // The fund percentage last posted (thousandths of a point), until the record holds it; -1 for none.
  int32_t m_PostedFund = -1;
};
