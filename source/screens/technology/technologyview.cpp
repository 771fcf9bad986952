/*
 * Runs the technology screen: folder tabs with their tree, the lists of researches and goals, the
 * AI's research options and the start button. Clicks post commands to the session instead of
 * changing the country, and Update, called again and again, reads the country and brings labels,
 * rows and buttons into line with it. BindElements finds the window's elements and attaches the
 * observers; UnbindElements must undo this before the window or the view goes. The open folder,
 * the open tab, the selected technology and the goal candidate are the state that the handlers
 * share.
 */
#include "screens/technology/technologyview.h"

#include "commands/researchcommands.h"
#include "core/log.h"
#include "country/country.h"
#include "economy/goodspool.h"
#include "gfx/color.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/radiobuttongroup.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
#include "log/logcategories.h"
#include "net/session.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/listsync.h"
#include "screens/technology/currentresearchentry.h"
#include "screens/technology/techgoalentry.h"
#include "screens/technology/technologyabortdialog.h"
#include "screens/technology/techtreeentry.h"
#include "technology/researchaioptions.h"
#include "technology/researchgoals.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

CString Number(int64_t value) { return CString(std::to_string(value).c_str()); }

// Both arrays are indexed by the tab's number, so a tab's box and its window must stay at the same
// index. BindElements and OnTabChanged also count the three of them by hand.
constexpr const char* TAB_BOXES[] = {"current_research_checkbox", "goals_checkbox", "ai_options_checkbox"};
constexpr const char* TAB_WINDOWS[] = {"current_research_tab", "goals_tab", "ai_options_tab"};

CString FolderTabName(const CTechnologyFolder& folder) { return CString("techtree_") + folder.GetKey(); }

// The pointers kept by the view can outlast the elements they point to. The manager is therefore
// asked whether it still knows an object before that object is used.
bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }
} // namespace

CTechnologyView::CTechnologyView(CInGameScreen* controller)
    : CCountryView(controller, "country_technology", "topcolor_technology", AUTOMATION_AREA),
      m_TabGroup(std::make_unique<CRadioButtonGroup>(nullptr, nullptr, controller != nullptr ? controller->GetGui() : nullptr))
{
  // The group is observed before BindElements fills it and selects the first tab.
  m_TabGroup->AddObserver(&m_TabObserver);
  BindElements();
}

CTechnologyView::~CTechnologyView()
{
  // The tree entries and the list rows hold a pointer to this view, so they are removed first. The
  // group's observer is taken off last, as UnbindElements still empties the group.
  DeleteTreeEntries();
  if (IsLive(GetMainWindow()))
    ClearLists();
  UnbindElements();
  m_TabGroup->RemoveObserver(&m_TabObserver);
}

void CTechnologyView::ClearLists() const
{
  if (CGuiListbox* list = GetResearchList())
    list->DeleteAllItems();
  if (CGuiListbox* list = GetGoalList())
    list->DeleteAllItems();
}

CCountry* CTechnologyView::GetCountry() const
{
  return GetController() != nullptr && GetController()->GetPlayerTag().IsValid() ? GetController()->GetPlayerTag().GetCountry()
                                                                                 : nullptr;
}

CButton* CTechnologyView::GetStartButton() const
{
  CFixedWindow* details = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("tech_details") : nullptr;
  return details != nullptr ? details->GetButton("start") : nullptr;
}

CButton* CTechnologyView::GetFolderTab(const CTechnologyFolder& folder) const
{
  return GetMainWindow() != nullptr ? GetMainWindow()->GetButton(FolderTabName(folder)) : nullptr;
}

void CTechnologyView::SetStartLabel(const char* key) const
{
  if (CButton* start = GetStartButton())
    start->SetText(Localised(key));
}

void CTechnologyView::BindElements()
{
  CFixedWindow* window = GetMainWindow();
  // Forgotten first, because the loop below takes the first folder that has a tab and a reload has
  // to choose afresh. Without any such tab it stays null, and ShowFolder then builds no tree.
  m_CurrentFolder = nullptr;
  if (window == nullptr)
    return;
  if (CFixedWindow* tab = window->GetWindow("current_research_tab"))
  {
    m_Bindings.Attach(tab, "sort_cost", m_SortByCostObserver);
    m_Bindings.Attach(tab, "sort_date", m_SortByDateObserver);
  }
  // The null folder, index 0, has no tab. The tab takes the folder's key as its name, which its click reads.
  const CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  for (int32_t index = 1; index < technologies.GetFolderCount(); ++index)
  {
    const CTechnologyFolder* folder = technologies.GetFolderByIndex(index);
    CButton* tab = folder != nullptr ? GetFolderTab(*folder) : nullptr;
    if (tab == nullptr)
      continue;
    m_Bindings.Attach(tab, m_FolderTabObserver);
    tab->SetName(folder->GetKey());
    if (m_CurrentFolder == nullptr)
      m_CurrentFolder = folder;
  }
  for (const char* name : {"air1_specific_text", "air2_specific_text"})
    ShowElement(window->GetInstantTextBox(name), false);
  if (CButton* start = GetStartButton())
    m_Bindings.Attach(start, m_StartObserver);
  m_AutomateBox = dynamic_cast<CCheckBox*>(window->GetCheckBox("automate_checkbox"));
  if (m_AutomateBox != nullptr)
  {
    // The box takes the present automation value silently and before its observer is attached, so
    // showing the state does not count as a click. A value other than 1 leaves the box as the
    // layout has it.
    if (GetAutomation() == 1)
      m_AutomateBox->SetSilently();
    m_AutomateBox->AddObserver(&m_AutomateObserver);
  }
  m_ChangeSpeedBox = GetAiOptionBox("change_speed_checkbox");
  m_NonGoalsBox = GetAiOptionBox("nongoals_checkbox");
  if (m_ChangeSpeedBox != nullptr)
    m_ChangeSpeedBox->AddObserver(&m_ChangeSpeedObserver);
  if (m_NonGoalsBox != nullptr)
    m_NonGoalsBox->AddObserver(&m_NonGoalsObserver);
  m_TabBoxes.clear();
  for (int32_t value = 0; value < 3; ++value)
    if (auto* box = dynamic_cast<CCheckBox*>(window->GetCheckBox(TAB_BOXES[value])))
    {
      // The box is renamed to its tab's number, "0", "1" or "2", which OnTabChanged reads back.
      // The layout's name is needed for the lookup, so the renaming comes after it.
      box->SetName(Number(value));
      m_TabGroup->AddCheckBox(box, Number(value));
      m_TabBoxes.push_back(box);
    }
  m_TabGroup->Select(Number(TAB_RESEARCH));
  // Called outright, so that the windows, the label and m_CurrentTab fit the first tab without
  // relying on a notice from the selection.
  OnTabChanged();
}

void CTechnologyView::UnbindElements()
{
  const CGui* gui = GetController() != nullptr ? GetController()->GetGui() : nullptr;
  // The bindings go first, then the boxes that were observed directly. The pointers are cleared
  // afterwards, so a second call, as when the view is destroyed after a reload, finds nothing left
  // to undo.
  m_Bindings.DetachAll(gui);
  if (IsLive(m_AutomateBox))
    m_AutomateBox->RemoveObserver(&m_AutomateObserver);
  m_AutomateBox = nullptr;
  if (IsLive(m_ChangeSpeedBox))
    m_ChangeSpeedBox->RemoveObserver(&m_ChangeSpeedObserver);
  if (IsLive(m_NonGoalsBox))
    m_NonGoalsBox->RemoveObserver(&m_NonGoalsObserver);
  m_ChangeSpeedBox = nullptr;
  m_NonGoalsBox = nullptr;
  // The boxes know the group as their observer: they forget it before it goes.
  for (CCheckBox* box : m_TabBoxes)
    if (IsLive(box))
      box->RemoveObserver(m_TabGroup.get());
  m_TabBoxes.clear();
  m_TabGroup->Clear();
}

bool CTechnologyView::Reload()
{
  // Entries, rows and observers are taken off the present elements before the base class reloads.
  // The element pointers are looked up again afterwards, since the old ones may no longer be
  // valid.
  DeleteTreeEntries();
  ClearLists();
  UnbindElements();
  CCountryView::Reload();
  BindElements();
  return true;
}

void CTechnologyView::Show()
{
  CCountryView::Show();
  // Hide deleted the tree's entries, so the tree is built again for the folder that was open last.
  ShowFolder(m_CurrentFolder);
  // Only the open tab's list is filled here.
  if (m_CurrentTab == TAB_RESEARCH)
    RebuildResearchList();
  else if (m_CurrentTab == TAB_GOALS)
    RebuildGoalList();
  ShowAiOptions();
  OnTabChanged();
  // The screen opens without a selection, so the details panel is hidden until a technology is
  // chosen.
  ShowDetails(nullptr);
  // The flag tells whether the button shows the start text or the cancel text. It is set together
  // with the label, because Update changes the label only when the flag disagrees with the
  // research.
  m_StartLabelShown = true;
  SetStartLabel("ITEM_RESEARCH_START");
  Update();
}

void CTechnologyView::Hide()
{
  CCountryView::Hide();
  DeleteTreeEntries();
  // A goal still waiting for its command is forgotten, so opening the screen later does not start
  // researches for it.
  m_GoalToResearch = nullptr;
}

void CTechnologyView::DeleteTreeEntries()
{
  // The tree window is touched only while the main window is alive; the entries themselves are
  // deleted in either case.
  CFixedWindow* tree = GetMainWindow() != nullptr && IsLive(GetMainWindow()) ? GetMainWindow()->GetWindow("tech_tree") : nullptr;
  // The tree forgets the entries' windows, which the entries then release.
  if (tree != nullptr)
  {
    tree->ClearWindows();
    tree->ForgetObjects();
  }
  m_TreeEntries.clear();
}

void CTechnologyView::ShowFolder(const CTechnologyFolder* folder)
{
  CFixedWindow* window = GetMainWindow();
  if (window == nullptr)
    return;
  ShowElement(window->GetIcon("bg_countryskin"), false);
  if (folder == nullptr)
    return;
  // The former tab is set back before the new one is marked. When both are the same folder, as on
  // opening the screen, the marking comes second and stays.
  if (m_CurrentFolder != nullptr)
  {
    if (CButton* tab = GetFolderTab(*m_CurrentFolder))
      tab->SetFrame(1);
    if (CInstantTextBox* text = window->GetInstantTextBox(FolderTabName(*m_CurrentFolder) + "_text"))
    {
      text->SetFont("Arial_11_bold_black");
      text->SetColor(CColor(0.0f, 0.0f, 0.0f, 1.0f));
    }
  }
  m_CurrentFolder = folder;
  if (CButton* tab = GetFolderTab(*folder))
    tab->SetFrame(2);
  if (CInstantTextBox* text = window->GetInstantTextBox(FolderTabName(*folder) + "_text"))
  {
    text->SetFont("Arial_11_bold_glow");
    // Colour parts run from 0 to 1, hence the division: 75 of 255 is about 0.29.
    text->SetColor(CColor(75.0f / 255.0f, 1.0f, 254.0f / 255.0f, 1.0f));
  }
  if (CIcon* icon = window->GetIcon("bg_tech_folder_icon"))
  {
    icon->SetSpriteType(CString("GFX_tech_bg_") + folder->GetKey());
    icon->Show();
  }
  // The tree is built from m_CurrentFolder, which therefore has to be set before this call.
  BuildFolderTree();
}

void CTechnologyView::BuildFolderTree()
{
  DeleteTreeEntries();
  CFixedWindow* window = GetMainWindow();
  CFixedWindow* tree = window != nullptr ? window->GetWindow("tech_tree") : nullptr;
  CGui* gui = GetController() != nullptr ? GetController()->GetGui() : nullptr;
  if (tree == nullptr || gui == nullptr)
    return;
  for (const CTechnology* technology : CTechnologyDataBase::GetInstance()->GetTechnologies())
  {
    if (technology == nullptr || !technology->IsValid() || technology->GetFolder() != m_CurrentFolder)
      continue;
    auto entry = std::make_unique<CTechTreeEntry>(GetController(), *technology, this);
    // Without a place the entry is never added to the tree, so never drawn.
    const CString place = technology->GetKey() + "_position";
    // The place is a position type in the interface files, named after the technology: the key
    // "radar" looks for "radar_position". The cast gives null when the type is missing or of
    // another kind.
    const auto* position = dynamic_cast<const CPositionType*>(gui->GetType(place));
    if (position != nullptr && entry->GetWindow() != nullptr)
    {
      tree->AddWindow(place, entry->GetWindow());
      entry->GetWindow()->SetPositionXY(position->GetPosition().x, position->GetPosition().y);
    }
    else if (entry->GetWindow() != nullptr)
      entry->GetWindow()->Hide();
    // An entry without a place is kept as well, so FindTreeEntry can return it and Update
    // refreshes it like the others.
    m_TreeEntries.push_back(std::move(entry));
  }
  window->ReattachChildren();
}

CTechTreeEntry* CTechnologyView::FindTreeEntry(const CTechnology& technology) const
{
  // Entries are compared by the technology's address. Only the open folder has entries, so a
  // technology of another folder gives null.
  for (const std::unique_ptr<CTechTreeEntry>& entry : m_TreeEntries)
    if (&entry->GetTechnology() == &technology)
      return entry.get();
  return nullptr;
}

void CTechnologyView::OnTabChanged()
{
  const CCheckBox* selected = m_TabGroup->GetSelected();
  CFixedWindow* window = GetMainWindow();
  if (selected == nullptr || window == nullptr)
    return;
  const std::string name = selected->GetName().GetString();
  // The name must be a single digit: "1" gives tab 1, while an empty or longer name gives -1. With
  // -1 no window is switched and no label changed, and it is stored as the current tab, which none
  // of the tab checks accept.
  const int32_t tab = name.size() == 1 && name[0] >= '0' && name[0] <= '9' ? name[0] - '0' : -1;
  if (tab >= TAB_RESEARCH && tab <= TAB_AI_OPTIONS)
    for (int32_t other = 0; other < 3; ++other)
      ShowElement(window->GetWindow(TAB_WINDOWS[other]), other == tab);
  // The AI options tab sets no label, so the button keeps the text of the tab before.
  if (tab == TAB_RESEARCH)
    SetStartLabel("ITEM_RESEARCH_START");
  else if (tab == TAB_GOALS)
    SetStartLabel("ITEM_ADD_GOAL");
  m_CurrentTab = tab;
  // The funding texts are filled at once instead of waiting for the next Update.
  if (tab == TAB_AI_OPTIONS)
    UpdateAiFunding();
}

CCheckBox* CTechnologyView::GetAiOptionBox(const char* name) const
{
  CFixedWindow* tab = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("ai_options_tab") : nullptr;
  return tab != nullptr ? dynamic_cast<CCheckBox*>(tab->GetCheckBox(name)) : nullptr;
}

CScrollbar* CTechnologyView::GetFundSlider() const
{
  CFixedWindow* tab = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("ai_options_tab") : nullptr;
  return tab != nullptr ? tab->GetScrollbar("investment_slider") : nullptr;
}

void CTechnologyView::ShowAiOptions()
{
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  const CResearchAiOptions& options = CResearchAiOptions::Of(country->GetTechnologyStatus());
  // The boxes are set silently. Otherwise showing the country's options would look like clicks and
  // run the toggle handlers.
  const auto show = [](CCheckBox* box, bool checked)
  {
    if (box != nullptr && checked)
      box->SetSilently();
    else if (box != nullptr)
      box->ClearSilently();
  };
  show(m_ChangeSpeedBox, options.MayChangeSpeed());
  show(m_NonGoalsBox, options.MayResearchNonGoals());
  if (CScrollbar* slider = GetFundSlider())
    slider->SetValue(options.GetFundPercentage().GetRaw(), false, false);
  // -1 stands for no fund value waiting. UpdateAiFunding limits its value to 0 or more, so -1
  // cannot equal a real one.
  m_PostedFund = -1;
}

void CTechnologyView::PostAiOption(int32_t option, CFixedPoint value) const
{
  const CCountry* country = GetCountry();
  CSession* session = GetController() != nullptr ? GetController()->GetSession() : nullptr;
  if (country != nullptr && session != nullptr)
    session->PostCommand(std::make_unique<CSetResearchAiOptionCommand>(
        country->GetCountryTag(), static_cast<CSetResearchAiOptionCommand::EOption>(option), value));
}

void CTechnologyView::OnChangeSpeedToggled()
{
  const CCountry* country = GetCountry();
  if (country == nullptr || m_ChangeSpeedBox == nullptr)
    return;
  const bool checked = m_ChangeSpeedBox->IsChecked();
  // A command is posted only if the box differs from what the country has recorded, so a notice
  // without a real change sends nothing. OnNonGoalsToggled works the same way.
  if (checked != CResearchAiOptions::Of(country->GetTechnologyStatus()).MayChangeSpeed())
    PostAiOption(CSetResearchAiOptionCommand::CHANGE_SPEED, CFixedPoint(checked ? 1 : 0));
}

void CTechnologyView::OnNonGoalsToggled()
{
  const CCountry* country = GetCountry();
  if (country == nullptr || m_NonGoalsBox == nullptr)
    return;
  const bool checked = m_NonGoalsBox->IsChecked();
  if (checked != CResearchAiOptions::Of(country->GetTechnologyStatus()).MayResearchNonGoals())
    PostAiOption(CSetResearchAiOptionCommand::NON_GOALS, CFixedPoint(checked ? 1 : 0));
}

void CTechnologyView::UpdateAiFunding()
{
  const CCountry* country = GetCountry();
  CFixedWindow* tab = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("ai_options_tab") : nullptr;
  CScrollbar* slider = GetFundSlider();
  if (country == nullptr || tab == nullptr || slider == nullptr)
    return;
  const CFixedPoint percentage(slider->GetValue());
  // The slider's value is limited to the range from 0 to MAX_FUND_RAW before it is shown, compared
  // or posted.
  const int32_t p = std::clamp(percentage.GetRaw(), 0, CResearchAiOptions::MAX_FUND_RAW);
  const CFixedPoint dailyMoney = country->GetPool(POOL_HOME).Get(GOODS_MONEY);
  // A temporary options object works out the money for the slider's percentage. The text thus
  // follows the slider at once, although the country's own options change only when the command is
  // carried out.
  CResearchAiOptions share;
  share.SetFundPercentage(CFixedPoint::FromRaw(p));
  SetElementText(tab, "ai_fund_pct",
                 CString("\xA7" "C") + Localised("AI_FUND_PCT") + CString(CFixedPoint::FromRaw(p)) + " %\xA7" "W");
  SetElementText(tab, "ai_fund_money", CString("\xA7" "C") + CString(share.GetFund(dailyMoney), 0) + "\xA7" "W");
  const int32_t recorded = CResearchAiOptions::Of(country->GetTechnologyStatus()).GetFundPercentage().GetRaw();
  // Keeps one slider position from being posted again at each Update. With 10000 recorded and the
  // slider at 20000, the first call posts 20000 and notes it, and the following calls find it
  // noted. Once the country has recorded 20000 the note returns to -1, so a later move back to an
  // earlier value is posted again.
  if (p == recorded)
    m_PostedFund = -1;
  else if (p != m_PostedFund)
  {
    PostAiOption(CSetResearchAiOptionCommand::FUND_PERCENTAGE, CFixedPoint::FromRaw(p));
    m_PostedFund = p;
  }
}

void CTechnologyView::OnAutomateToggled()
{
  if (m_AutomateBox != nullptr)
    SetAutomation(m_AutomateBox->IsChecked() ? 1 : 0);
}

void CTechnologyView::OnFolderTabClicked(CButton* button)
{
  // BindElements gave the tab its folder's key as its name, and the folder is found by it.
  if (button != nullptr)
    ShowFolder(CTechnologyDataBase::GetInstance()->GetFolder(button->GetName()));
}

void CTechnologyView::OnStartClicked()
{
  if (m_CurrentTab == TAB_RESEARCH)
  {
    // For a technology already being researched this opens the abort dialog instead of starting
    // it. The selection is cleared in either case, which hides the panel.
    StartResearch(m_Selected);
    ShowDetails(nullptr);
  }
  else if (m_CurrentTab == TAB_GOALS && m_GoalCandidate != nullptr)
  {
    AddGoal(m_GoalCandidate);
    // The candidate is forgotten once posted, so a second click does not add the same goal again.
    m_GoalCandidate = nullptr;
  }
}

void CTechnologyView::StartResearch(const CTechnology* technology)
{
  const CCountry* country = GetCountry();
  if (technology == nullptr || country == nullptr || GetController() == nullptr)
    return;
  if (IsResearching(*country, *technology))
  {
    // The controller takes ownership of the dialog. Nothing is stopped until the player agrees
    // there.
    GetController()->AddUpdateable(std::make_unique<CTechnologyAbortDialog>(*technology, GetController()));
    return;
  }
  // Checked before posting, so a technology that the country may not research now sends no
  // command.
  if (!technology->CanResearch(country->GetCountryTag()))
    return;
  if (CSession* session = GetController()->GetSession())
    session->PostCommand(std::make_unique<CStartResearchCommand>(country->GetCountryTag(), technology, START_SPEED));
}

void CTechnologyView::AddGoal(const CTechnology* technology)
{
  const CCountry* country = GetCountry();
  CSession* session = GetController() != nullptr ? GetController()->GetSession() : nullptr;
  if (technology != nullptr && country != nullptr && session != nullptr)
    session->PostCommand(std::make_unique<CSetTechGoalCommand>(country->GetCountryTag(), technology, START_SPEED));
}

void CTechnologyView::AddGoalCandidateAndResearch()
{
  if (m_GoalCandidate == nullptr)
    return;
  AddGoal(m_GoalCandidate);
  // The goal is not in the country's table yet, as its command has only been posted. It is noted
  // here, and ResearchAddedGoal, called from each Update, waits for it to appear.
  m_GoalToResearch = m_GoalCandidate;
  m_GoalCandidate = nullptr;
}

void CTechnologyView::ResearchAddedGoal()
{
  CCountry* country = GetCountry();
  if (m_GoalToResearch == nullptr || country == nullptr)
    return;
  CResearchGoals goals(*country);
  // Until the command has been carried out the goal is unknown and the note stays, so the next
  // Update tries again.
  if (!goals.IsGoal(*m_GoalToResearch))
    return;
  // Cleared before the researches start, so they are started once for each goal added. The budget
  // is turned from thousandths into a float: 12500 becomes 12.5.
  m_GoalToResearch = nullptr;
  goals.Research(static_cast<float>(goals.GetBudget().GetRaw()) / 1000.0f);
}

void CTechnologyView::Update()
{
  const CCountry* country = GetCountry();
  CFixedWindow* window = GetMainWindow();
  if (country == nullptr || window == nullptr)
    return;
  CButton* start = GetStartButton();
  if (m_Selected != nullptr && m_CurrentTab == TAB_RESEARCH && start != nullptr)
  {
    // The button is enabled first and disabled again below when the technology may not be
    // researched or the automation is on.
    EnableButton(start, true);
    const bool researching = IsResearching(*country, *m_Selected);
    if (researching && m_StartLabelShown)
    {
      SetStartLabel("cancel");
      m_StartLabelShown = false;
    }
    else if (!researching && !m_StartLabelShown)
    {
      SetStartLabel("ITEM_RESEARCH_START");
      m_StartLabelShown = true;
    }
    if (!m_Selected->CanResearch(country->GetCountryTag()) || GetAutomation() == 1)
      EnableButton(start, false);
  }
  if (m_CurrentTab == TAB_GOALS && start != nullptr)
  {
    // A candidate already among the country's goals cannot be added twice. Without a candidate the
    // button is disabled too.
    bool isGoal = false;
    if (m_GoalCandidate != nullptr)
      for (const auto& [index, priority] : country->GetTechGoals())
        isGoal = isGoal || index == m_GoalCandidate->GetIndex();
    EnableButton(start, m_GoalCandidate != nullptr && !isGoal);
  }
  // Runs on whichever tab is open, so changing the tab after adding a goal does not hold up its
  // researches.
  ResearchAddedGoal();
  if (m_CurrentTab == TAB_AI_OPTIONS)
    UpdateAiFunding();
  const CTechnologyStatus& status = country->GetTechnologyStatus();
  CFixedPoint funds;
  // Sums what GetResearchTime gives for each research at its own speed. An index that the database
  // does not know adds nothing here, though it still counts in the number of projects.
  for (const auto& [index, speed] : country->GetResearch())
    if (const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnologyByIndex(index))
      funds += status.GetResearchTime(*technology, speed);
  SetElementText(window, "projects_label", CString("\xA7" "F") + Number(static_cast<int64_t>(country->GetResearch().size())));
  // The sum is shown in whole units with the fraction cut off: a raw 12900 reads 12.
  SetElementText(window, "funds_label", CString("\xA7" "I") + Number(funds.GetRaw() / 1000));
  if (CGuiListbox* list = GetResearchList(); list != nullptr && m_CurrentTab == TAB_RESEARCH)
  {
    // A differing number of rows calls for a rebuild. With equal numbers the rows stay and only
    // refresh their contents, which spares making new windows at each call.
    if (list->GetItemCount() != static_cast<int32_t>(country->GetResearch().size()))
      RebuildResearchList();
    else
      for (int32_t index = 0; index < list->GetItemCount(); ++index)
        if (auto* row = dynamic_cast<CCurrentResearchEntry*>(list->GetItem(index)))
          row->Update();
  }
  // Called each time, because RebuildGoalList itself decides whether the rows can stay.
  if (m_CurrentTab == TAB_GOALS)
    RebuildGoalList();
  for (const std::unique_ptr<CTechTreeEntry>& entry : m_TreeEntries)
    entry->Refresh();
}

CGuiListbox* CTechnologyView::GetGoalList() const
{
  CFixedWindow* tab = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("goals_tab") : nullptr;
  return tab != nullptr ? tab->GetListbox("current_goals") : nullptr;
}

void CTechnologyView::RebuildGoalList()
{
  CGuiListbox* list = GetGoalList();
  const CCountry* country = GetCountry();
  if (list == nullptr || country == nullptr)
    return;
  const auto& goals = country->GetTechGoals();
  // Priorities change by command a frame after the click: rows that still show the table follow it every frame.
  bool same = list->GetItemCount() == static_cast<int32_t>(goals.size());
  // The rows must show the same goals in the same order, row 0 the first entry of the table and so
  // on. The priority is not compared, as a changed one needs only the row's Update.
  for (int32_t index = 0; same && index < list->GetItemCount(); ++index)
  {
    const auto* row = dynamic_cast<const CTechGoalEntry*>(list->GetItem(index));
    same = row != nullptr && row->GetGoal().GetIndex() == goals[static_cast<size_t>(index)].first;
  }
  if (same)
  {
    // The cast needs no test: the loop above reaches this point only if each item is a goal row.
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      dynamic_cast<CTechGoalEntry*>(list->GetItem(index))->Update();
    return;
  }
  // Any difference in number, order or goal replaces all the rows. A goal whose index the database
  // does not know gets no row.
  list->DeleteAllItems();
  for (const auto& [index, priority] : goals)
    if (const CTechnology* goal = CTechnologyDataBase::GetInstance()->GetTechnologyByIndex(index))
      list->AddItem(std::make_unique<CTechGoalEntry>(GetController(), *goal, this, priority), false);
  list->Relayout();
}

CGuiListbox* CTechnologyView::GetResearchList() const
{
  CFixedWindow* tab = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("current_research_tab") : nullptr;
  return tab != nullptr ? tab->GetListbox("current_research") : nullptr;
}

void CTechnologyView::RebuildResearchList()
{
  CGuiListbox* list = GetResearchList();
  const CCountry* country = GetCountry();
  if (list == nullptr || country == nullptr)
    return;
  // The technologies are collected in the order of the country's research table, without indexes
  // the database does not know.
  std::vector<const CTechnology*> research;
  for (const auto& [index, speed] : country->GetResearch())
    if (const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnologyByIndex(index))
      research.push_back(technology);
  // The first function tells whether a row already shows a technology, comparing addresses; the
  // second makes the row for one that has none.
  SynchronizeRows<CCurrentResearchEntry>(
      *list, research, [](const CCurrentResearchEntry& row, const CTechnology* item) { return &row.GetTechnology() == item; },
      [this](const CTechnology* item) { return std::make_unique<CCurrentResearchEntry>(GetController(), *item, this); },
      MAX_NEW_ROWS);
  // They stay usable while the AI researches.
  EnableResearchRowBackgrounds();
}

void CTechnologyView::EnableResearchRowBackgrounds() const
{
  CGuiListbox* list = GetResearchList();
  // The loop's condition also covers a missing list, which ends it before the first row.
  for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
    if (const CStandardlistboxItem* row = list->GetItem(index); row != nullptr && row->GetWindow() != nullptr)
      for (const char* name : {"bg_current_green", "bg_current_red"})
        if (CButton* background = row->GetWindow()->GetButton(name))
          background->Enable();
}

void CTechnologyView::OnSortByCost() { SortResearchList(CResearchCompare::COST); }

void CTechnologyView::OnSortByDate() { SortResearchList(CResearchCompare::DATE); }

void CTechnologyView::SortResearchList(int32_t key)
{
  // The two sort buttons share one direction, which turns with each click on either: a click on
  // cost that sorts upwards makes a following click on date sort downwards. It turns even when
  // there is no list to sort.
  m_SortAscending = !m_SortAscending;
  CGuiListbox* list = GetResearchList();
  const CCountry* country = GetCountry();
  if (list == nullptr || country == nullptr)
    return;
  // The rows are made anew in the sorted order, not moved. The old ones go first, so no technology
  // is listed twice.
  list->DeleteAllItems();
  const CResearchCompare order(*country, static_cast<CResearchCompare::EKey>(key), m_SortAscending);
  std::list<const CTechnology*> sorted;
  // Each technology is inserted at its place in the sorted list, so no separate sort follows.
  for (const auto& [index, speed] : country->GetResearch())
    if (const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnologyByIndex(index))
      order.InsertSorted(sorted, *technology);
  for (const CTechnology* technology : sorted)
    list->AddItem(std::make_unique<CCurrentResearchEntry>(GetController(), *technology, this), false);
  list->Relayout();
}

void CTechnologyView::ApplyAutomationLock()
{
  CFixedWindow* window = GetMainWindow();
  if (window == nullptr)
    return;
  // Only the value 1 locks the screen; with any other value the window is enabled again and
  // nothing more is done.
  if (GetAutomation() != 1)
  {
    window->Enable();
    return;
  }
  // The whole window is disabled first, and then the parts for looking around are enabled again:
  // the folder tabs, the tree and the backgrounds of the research rows. In the reverse order the
  // window's lock would come on top of these exceptions.
  window->Disable();
  const CTechnologyDataBase& technologies = *CTechnologyDataBase::GetInstance();
  // Counting starts at 1 because the folder at index 0 has no tab.
  for (int32_t index = 1; index < technologies.GetFolderCount(); ++index)
    if (const CTechnologyFolder* folder = technologies.GetFolderByIndex(index))
      if (CButton* tab = GetFolderTab(*folder))
        tab->Enable();
  if (CFixedWindow* tree = window->GetWindow("tech_tree"))
    tree->Enable();
  EnableResearchRowBackgrounds();
}
