/*
 * Fills the politics screen from the player's country and keeps it current. InitLayout binds the
 * buttons and builds what belongs to the layout, Show rebuilds the country's lists, and Update
 * refreshes rows in place, rebuilding a choice list when one of its rows no longer matches the
 * country. The Open methods fill a selection window and bring it up in place of the main
 * background. Changes leave as commands, so the pending tags block the puppet and liberation
 * buttons between posting and outcome. Rows refer back to the view and the controller, so they are
 * deleted before either goes.
 */
#include "screens/politics/politicsview.h"

#include "commands/politicscommands.h"
#include "commands/vassalcommands.h"
#include "core/log.h"
#include "core/numberformat.h"
#include "country/country.h"
#include "espionage/strategicwarfare.h"
#include "events/decision.h"
#include "events/eventscope.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/piechart.h"
#include "ingame/politicsentries.h"
#include "log/logcategories.h"
#include "net/session.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/ideologydata.h"
#include "politics/minister.h"
#include "politics/politicstexts.h"
#include "province/province.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/politics/currentchoiceentry.h"
#include "screens/politics/decisionentry.h"
#include "screens/politics/ideologyentry.h"
#include "screens/politics/ministerentry.h"
#include "screens/politics/possiblechoiceentry.h"
#include "screens/politics/puppetentries.h"
#include "state/currentgamestate.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <memory>
#include <vector>

namespace
{
// A null object, or no gui at all, counts as not live. The destructor relies on this to leave
// alone a main window that has already gone.
bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }

CString UpperText(const char* key)
{
  CString text = GetPoliticsText(key);
  text.ToUpper();
  return text;
}

// Looks the position up by its key at each call. The minister rows receive the resulting pointer,
// and they test it for null before using it.
const CGovernmentPosition* FindPosition(const char* key)
{
  return CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString(key));
}

// The first idea group that carries "title": its idea is the heading of the ideas, never a row.
const CPoliticsGroup* FindTitleGroup()
{
  for (const CPoliticsGroup* group : GetPoliticsGroups(POLITICS_IDEAS))
    if (group->GetKey() == "title")
      return group;
  return nullptr;
}
} // namespace

CPoliticsView::CPoliticsView(CInGameScreen* controller)
    : CCountryView(controller, "country_politics", "topcolor_politics", AUTOMATION_AREA)
{
  InitLayout();
}

CPoliticsView::~CPoliticsView()
{
  // The lists are reached through the main window, so the rows can be deleted here just while the
  // gui still knows that window.
  if (IsLive(GetMainWindow()))
    DeleteEntries();
  m_Bindings.DetachAll(GetController() != nullptr ? GetController()->GetGui() : nullptr);
}

void CPoliticsView::DeleteEntries()
{
  // The rows know the controller, which goes before the windows that hold them.
  for (const char* name : {"laws_listbox", "ideas_listbox", "minister_list1", "minister_list2", "policies_list1",
                           "policies_list2", "political_legend", "decisions_listbox"})
    if (CGuiListbox* list = GetList(name))
      list->DeleteAllItems();
  // These lists sit inside selection windows and need the window's name too: the puppet and the
  // liberation window each have a list called "select_list".
  for (const auto& [window, name] : {std::pair{"law_selection_window", "law_list"}, std::pair{"idea_selection_window", "idea_list"},
                                     std::pair{"gov_policy_selection_window", "gov_policy_list"},
                                     std::pair{"minister_select_win", "minister_list_select_new"},
                                     std::pair{"puppet_select", "select_list"}, std::pair{"liberate_select", "select_list"}})
    if (CGuiListbox* list = GetSelectionList(window, name))
      list->DeleteAllItems();
}

CCountry* CPoliticsView::GetCountry() const
{
  // Null without a controller or with an invalid player tag, so callers test the result. It is
  // fetched anew at each call, which follows a change of the player's country.
  return GetController() != nullptr && GetController()->GetPlayerTag().IsValid()
             ? GetController()->GetPlayerTag().GetCountry()
             : nullptr;
}

CFixedWindow* CPoliticsView::GetSelectionWindow(const char* name) const
{
  return GetMainWindow() != nullptr ? GetMainWindow()->GetWindow(name) : nullptr;
}

CGuiListbox* CPoliticsView::GetList(const char* name) const
{
  return GetMainWindow() != nullptr ? GetMainWindow()->GetListbox(name) : nullptr;
}

CGuiListbox* CPoliticsView::GetSelectionList(const char* window, const char* list) const
{
  CFixedWindow* selection = GetSelectionWindow(window);
  return selection != nullptr ? selection->GetListbox(list) : nullptr;
}

void CPoliticsView::InitLayout()
{
  // Runs from the constructor and again from Reload. Without a main window nothing is bound or
  // built.
  CFixedWindow* window = GetMainWindow();
  if (window == nullptr)
    return;
  m_Bindings.Attach(window, "create_puppet", m_OpenPuppets);
  m_Bindings.Attach(window, "liberate_country", m_OpenLiberations);
  // All six selection windows share one closing observer, whichever of them is open. A window
  // absent from the layout is skipped.
  for (const auto& [selection, button] : {std::pair{"puppet_select", "back_button"},
                                          std::pair{"liberate_select", "back_button"},
                                          std::pair{"minister_select_win", "cancel"},
                                          std::pair{"law_selection_window", "cancel"},
                                          std::pair{"idea_selection_window", "cancel"},
                                          std::pair{"gov_policy_selection_window", "cancel"}})
    if (CFixedWindow* found = GetSelectionWindow(selection))
      m_Bindings.Attach(found, button, m_CloseSelection);
  for (const auto& [list, position] :
       {std::pair{"minister_list1", "head_of_state"}, std::pair{"minister_list2", "head_of_government"}})
    if (CGuiListbox* ministers = GetList(list))
    {
      // Emptied first, so each list ends up with exactly one row. The row gets no fixed minister
      // and is in replace mode, so it shows the position's holder and its button opens the
      // candidates.
      ministers->DeleteAllItems();
      ministers->AddItem(std::make_unique<CPoliticsMinisterEntry>(CMinisterItem::LIST_TEMPLATE, *this, GetController(),
                                                                  FindPosition(position), nullptr, true),
                         true);
    }
  RefreshPopularityChart();
  RefreshOrgChart();
  BuildIdeologyLegend();
  BuildGovPolicyLists();
  SetElementText(window, "laws_label", UpperText("LAWS"));
  SetElementText(window, "ideas_label", UpperText("NATIDEAS"));
}

bool CPoliticsView::Reload()
{
  // Rows and bindings go while the old elements still exist; the base then reloads the layout and
  // InitLayout looks the new elements up. Detaching after the base reload would leave bindings to
  // elements that may be gone.
  DeleteEntries();
  m_Bindings.DetachAll(GetController() != nullptr ? GetController()->GetGui() : nullptr);
  const bool reloaded = CCountryView::Reload();
  InitLayout();
  return reloaded;
}

void CPoliticsView::Show()
{
  CCountryView::Show();
  RefreshMinisterEntries();
  RefreshPopularityChart();
  RefreshOrgChart();
  // The screen starts on its main background, whatever selection was open when it was last hidden.
  CloseSelectionWindows();
  RefreshCountryInfo();
  // The law, idea and decision lists get their first rows here, since InitLayout does not build
  // them. A list without rows does not count as stale, so Update would not fill it.
  BuildLawList();
  BuildIdeaList();
  BuildGovPolicyLists();
  BuildDecisionList();
  const CCountry* country = GetCountry();
  CFixedWindow* window = GetMainWindow();
  if (window != nullptr && country != nullptr)
  {
    CIcon* symbol = window->GetIcon("faction_symbol_icon");
    // The icon is hidden for a country without a faction. The faction is dereferenced just below,
    // so HasFaction has to be tested there again.
    ShowElement(symbol, country->HasFaction());
    if (symbol != nullptr && country->HasFaction())
      symbol->SetFrame(country->GetFaction()->GetIcon());
  }
  UpdateIdeasHeading();
}

void CPoliticsView::Update()
{
  // A hidden screen costs nothing, and Show brings it up to date later. The country test also
  // covers the dereference of GetCountry further down.
  if (!IsShown() || GetCountry() == nullptr)
    return;
  RefreshCountryInfo();
  RefreshPopularityChart();
  RefreshOrgChart();
  // The visibility of the first list stands for both, since RefreshMinisterEntries goes through
  // the two together.
  if (const CGuiListbox* ministers = GetList("minister_list1"); ministers != nullptr && ministers->IsVisible())
    RefreshMinisterEntries();
  // A rebuild destroys the row objects, so it is done when a row is out of date and not on each
  // pass.
  if (IsListStale("laws_listbox"))
    BuildLawList();
  if (IsListStale("ideas_listbox"))
    BuildIdeaList();
  RefreshGovPolicyLists();
  UpdateIdeasHeading();
  // These rows are refreshed in place. The set of decisions itself is collected in
  // BuildDecisionList, which Show calls.
  for (const char* name : {"political_legend", "decisions_listbox"})
    if (CGuiListbox* list = GetList(name))
      for (int32_t index = 0; index < list->GetItemCount(); ++index)
        list->GetItem(index)->Refresh();
  CCountry& country = *GetCountry();
  RefreshStrategicWarfare();
  // A puppet that is no candidate any more would get nothing from its command, run or still to run.
  UpdatePendingButton(m_PendingPuppet, "create_puppet", country.CanCreatePuppet(),
                      MayStillRun<CCreateVassalCommand>(m_PendingPuppet) &&
                          country.GetPossiblePuppets().Contains(m_PendingPuppet));
  UpdatePendingButton(m_PendingLiberation, "liberate_country", country.MayLiberateCountries(),
                      MayStillRun<CLiberateCountryCommand>(m_PendingLiberation));
}

// Builds a trial command of the kind the dialog posts, with the same target and player, and asks
// it whether it is valid. The trial is never posted. False with nothing pending or without a
// session.
template <class Command> bool CPoliticsView::MayStillRun(const CCountryTag& pending) const
{
  const CInGameIdler* controller = GetController();
  const CSession* session = controller != nullptr ? controller->GetSession() : nullptr;
  if (!pending.IsValid() || session == nullptr)
    return false;
  // As the transport stamps it: every machine judges the posted command by its sender.
  Command command(pending, controller->GetPlayerTag());
  command.SetSenderMachineId(session->GetMachineId());
  return command.IsValid();
}

bool CPoliticsView::IsListStale(const char* name) const
{
  const CGuiListbox* list = GetList(name);
  const CCountry* country = GetCountry();
  if (list == nullptr || country == nullptr)
    return false;
  // Choices are compared by address. If a row shows law A of a group and the country now holds law
  // B in that group, the two addresses differ and the list is stale. One such row is enough. Rows
  // of another type or without a group are passed over.
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
    if (const auto* entry = dynamic_cast<const CCurrentChoiceEntry*>(list->GetItem(index));
        entry != nullptr && entry->GetGroup() != nullptr &&
        &country->GetPoliticsChoice(entry->GetKind(), entry->GetGroup()->GetIndex()) != &entry->GetChoice())
      return true;
  return false;
}

void CPoliticsView::UpdateIdeasHeading()
{
  const CPoliticsGroup* title = FindTitleGroup();
  const CCountry* country = GetCountry();
  if (title == nullptr || country == nullptr)
    return;
  // The idea of the title group appears in this heading instead of in the list. Called from Show
  // and from Update, so a changed idea shows without the list being rebuilt.
  const CPoliticsChoice& idea = country->GetPoliticsChoice(POLITICS_IDEAS, title->GetIndex());
  SetElementText(GetMainWindow(), "ideas_label",
                 GetPoliticsText(title->GetKey()) + ": " + CString("\xA7") + "Y" +
                     GetChoiceName(idea, country->GetCountryTag()) + CString("\xA7") + "W");
}

// Keeps one button in step with one pending tag, which it may clear. While the tag is valid the
// button stays disabled. It is cleared when the target has no country, owns a province or can no
// longer get its command run.
void CPoliticsView::UpdatePendingButton(CCountryTag& pending, const char* button, bool canPick, bool mayStillRun)
{
  CButton* found = GetMainWindow() != nullptr ? GetMainWindow()->GetButton(button) : nullptr;
  // With nothing pending, the country's present ability to pick a target alone decides.
  if (!pending.IsValid())
  {
    EnableButton(found, canPick);
    return;
  }
  // Judged again from the list on the next frame.
  const CCountry* country = pending.GetCountry();
  // A command that no machine would run any more was refused (or will be): the button comes back.
  if (country == nullptr || country->GetNumberOfOwnedProvinces() > 0 || !mayStillRun)
    pending = CCountryTag();
  // Disabled in this pass even if the tag was just cleared, since canPick belongs to the other
  // case. The next Update finds no pending tag and enables the button if canPick allows it.
  EnableButton(found, false);
}

void CPoliticsView::RefreshCountryInfo()
{
  const CCountry* country = GetCountry();
  CFixedWindow* window = GetMainWindow();
  if (country == nullptr || window == nullptr)
    return;
  SetElementText(window, "country_name", country->GetCountryTag().GetName());
  SetElementText(window, "government_type", GetPoliticsText(country->GetGovernment().GetKey()));
  // The flag icon's frames follow the country index, so the tag's index is used directly as the
  // frame.
  if (CIcon* flag = window->GetIcon("country_flag"))
    flag->SetFrame(country->GetCountryTag().GetIndex());
}

namespace
{
// Kept apart from the letter that follows it because a hex escape takes in all hex digits after
// it: written as one literal, the letter C would become part of the escape.
const CString SECTION("\xA7");

// The thousandths rounded half away from zero to hundredths.
CString TwoDecimals(CFixedPoint value)
{
  const int64_t raw = value.GetRaw();
  // Integer division cuts towards zero, so 5 is added to the magnitude first: 1234 gives 123 and
  // 1235 gives 124, while -1235 gives -124.
  const int64_t hundredths = raw >= 0 ? (raw + 5) / 10 : -((-raw + 5) / 10);
  const int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
  char text[48];
  // The sign is printed separately because a value such as -50 has a whole part of 0 and would
  // lose its minus: it becomes -5 hundredths and prints as -0.05. The sign comes from the rounded
  // value, so -4 prints as 0.00.
  std::snprintf(text, sizeof text, "%s%lld.%02lld", hundredths < 0 ? "-" : "", static_cast<long long>(magnitude / 100),
                static_cast<long long>(magnitude % 100));
  return CString(text);
}

// The record keeps no guerrilla or nuclear impact of its own: both read 0.
CFixedPoint Impact(const CCountry& country, const char* which)
{
  const CStrategicWarfare& warfare = country.GetStrategicWarfare();
  // The key is wrapped in a CString because == between two char pointers would compare addresses,
  // not text. A key that matches no branch gives the default value at the end.
  if (CString(which) == "POL_SW_CON")
    return warfare.GetImpact(CStrategicWarfare::CONVOY);
  if (CString(which) == "POL_SW_ALL")
    return warfare.GetImpact(CStrategicWarfare::ALLIES);
  if (CString(which) == "POL_SW_BOM")
    return warfare.GetImpact(CStrategicWarfare::BOMBING);
  return CFixedPoint();
}
} // namespace

void CPoliticsView::RefreshStrategicWarfare()
{
  const CCountry* country = GetCountry();
  CFixedWindow* warfare = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("strat_warfare") : nullptr;
  if (country == nullptr || warfare == nullptr)
    return;
  SetElementText(warfare, "allies_val", SECTION + "C" + TwoDecimals(Impact(*country, "POL_SW_ALL")));
  SetElementText(warfare, "partisans_val", SECTION + "C" + TwoDecimals(Impact(*country, "POL_SW_PAR")));
  SetElementText(warfare, "nuke_val", SECTION + "R" + TwoDecimals(Impact(*country, "POL_SW_NUK")));
}

void CPoliticsView::BuildLawList()
{
  CGuiListbox* list = GetList("laws_listbox");
  const CCountry* country = GetCountry();
  if (list == nullptr || country == nullptr)
    return;
  list->DeleteAllItems();
  const std::vector<const CPoliticsGroup*> groups = GetPoliticsGroups(POLITICS_LAWS);
  // Starts at 1, so the first group gets no row. With no groups at all the loop does not run.
  for (size_t index = 1; index < groups.size(); ++index)
  {
    const CPoliticsChoice& law = country->GetPoliticsChoice(POLITICS_LAWS, groups[index]->GetIndex());
    // A group without a valid law is logged and left out, and the remaining groups still get their
    // rows.
    if (!law.IsValid())
    {
      KLOG(LOG_KERNEL_RELEASE) << "The law group " << groups[index]->GetKey() << " holds no current law" << std::endl;
      continue;
    }
    list->AddItem(std::make_unique<CLawEntry>(*this, GetController(), law), false);
  }
  list->Relayout();
}

void CPoliticsView::BuildIdeaList()
{
  CGuiListbox* list = GetList("ideas_listbox");
  const CCountry* country = GetCountry();
  if (list == nullptr || country == nullptr)
    return;
  list->DeleteAllItems();
  // Null when no group is the title. The comparison below then excludes nothing and each group
  // with a valid idea gets a row.
  const CPoliticsGroup* title = FindTitleGroup();
  const std::vector<const CPoliticsGroup*> groups = GetPoliticsGroups(POLITICS_IDEAS);
  for (size_t index = 1; index < groups.size(); ++index)
  {
    if (groups[index] == title)
      continue;
    const CPoliticsChoice& idea = country->GetPoliticsChoice(POLITICS_IDEAS, groups[index]->GetIndex());
    if (idea.IsValid())
      list->AddItem(std::make_unique<CNIdeaEntry>(*this, GetController(), idea), false);
  }
  list->Relayout();
}

void CPoliticsView::BuildGovPolicyLists()
{
  CGuiListbox* lists[] = {GetList("policies_list1"), GetList("policies_list2")};
  const CCountry* country = GetCountry();
  // Both lists are emptied before the country is tested, so no row of a former country stays
  // behind when there is none.
  for (CGuiListbox* list : lists)
    if (list != nullptr)
      list->DeleteAllItems();
  if (country == nullptr)
    return;
  const std::vector<const CPoliticsGroup*> groups = GetPoliticsGroups(POLITICS_POLICIES);
  // The groups run from 1 to at most 10: thirteen groups give a last index of 10, six give 5. The
  // empty case is handled apart because size() - 1 is unsigned and would wrap to a huge number, so
  // min would pick 10 and the loop would read past the vector.
  const size_t last = std::min<size_t>(10, groups.empty() ? 0 : groups.size() - 1);
  for (size_t index = 1; index <= last; ++index)
  {
    // Odd groups go to the first list and even ones to the second. The side depends on the index
    // alone, so if group 3 has no valid policy, group 5 moves up within the first list and does
    // not switch sides.
    CGuiListbox* list = lists[index % 2 == 1 ? 0 : 1];
    const CPoliticsChoice& policy = country->GetPolicy(*groups[index]);
    if (list != nullptr && policy.IsValid())
      list->AddItem(std::make_unique<CCurrentGovPolicyEntry>(*this, GetController(), policy), false);
  }
  for (CGuiListbox* list : lists)
    if (list != nullptr)
      list->Relayout();
}

void CPoliticsView::RefreshGovPolicyLists()
{
  const CCountry* country = GetCountry();
  if (country == nullptr)
    return;
  // First pass: looks for a row whose policy is no longer the one the country holds in that group,
  // comparing addresses as IsListStale does.
  for (const char* name : {"policies_list1", "policies_list2"})
  {
    const CGuiListbox* list = GetList(name);
    for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
      if (const auto* entry = dynamic_cast<const CCurrentGovPolicyEntry*>(list->GetItem(index));
          entry != nullptr && entry->GetGroup() != nullptr && &country->GetPolicy(*entry->GetGroup()) != entry->GetPolicy())
      {
        // The rebuild deletes the rows of both lists, including the one just examined, so the
        // method has to return at once. The new rows already show the current policies.
        BuildGovPolicyLists();
        return;
      }
  }
  // Second pass, reached when no policy has changed: the existing rows just refresh themselves.
  for (const char* name : {"policies_list1", "policies_list2"})
    if (CGuiListbox* list = GetList(name))
      for (int32_t index = 0; index < list->GetItemCount(); ++index)
        list->GetItem(index)->Refresh();
}

// Shows the given selection window, hides the other ones and swaps out the main background. With
// null, every selection window is hidden and the background returns.
void CPoliticsView::ShowSelectionWindow(CFixedWindow* shown)
{
  CFixedWindow* window = GetMainWindow();
  if (window == nullptr)
    return;
  // The background's name is looked up both as a window and as an icon, and the two are switched
  // together.
  ShowElement(window->GetWindow("bg_politics_main"), shown == nullptr);
  ShowElement(window->GetIcon("bg_politics_main"), shown == nullptr);
  for (const char* name : SELECTION_WINDOWS)
    if (CFixedWindow* selection = window->GetWindow(name))
      ShowElement(selection, selection == shown);
}

namespace
{
template <class Entry>
void FillSelection(CPoliticsView& view, CInGameScreen* controller, const char* windowName, const char* listName,
                   const CPoliticsGroup& group)
{
  CFixedWindow* window = view.GetSelectionWindow(windowName);
  CGuiListbox* list = view.GetSelectionList(windowName, listName);
  // If the layout lacks the window or its list, nothing opens and the screen stays as it was.
  if (window == nullptr || list == nullptr)
    return;
  list->DeleteAllItems();
  // Each choice of the group gets a row, with no filter here on whether the country may adopt it.
  for (const CPoliticsChoice* choice : group.GetChoices())
    list->AddItem(std::make_unique<Entry>(view, controller, *choice), false);
  list->Relayout();
  SetElementText(window, "category", GetPoliticsText(group.GetKey()));
  // Shown last, once the rows and the category heading are in place, so the contents of an earlier
  // group do not appear.
  view.ShowSelectionWindow(window);
}
} // namespace

void CPoliticsView::OpenLawSelection(const CPoliticsGroup& group)
{
  FillSelection<CPossibleLawEntry>(*this, GetController(), "law_selection_window", "law_list", group);
}

void CPoliticsView::OpenIdeaSelection(const CPoliticsGroup& group)
{
  FillSelection<CPossibleNIdeaEntry>(*this, GetController(), "idea_selection_window", "idea_list", group);
}

void CPoliticsView::OpenGovPolicySelection(const CPoliticsGroup& group)
{
  FillSelection<CPossibleGovPolicyEntry>(*this, GetController(), "gov_policy_selection_window", "gov_policy_list",
                                         group);
}

namespace
{
template <class Entry>
void FillCountrySelection(CPoliticsView& view, CInGameScreen* controller, const char* windowName, CCountryList& countries)
{
  CFixedWindow* window = view.GetSelectionWindow(windowName);
  // The list is looked up inside its own window, as the name "select_list" occurs in both country
  // selections.
  CGuiListbox* list = view.GetSelectionList(windowName, "select_list");
  if (window == nullptr || list == nullptr)
    return;
  list->DeleteAllItems();
  for (const CCountryTag& candidate : countries)
    list->AddItem(std::make_unique<Entry>(controller, candidate, view), false);
  list->Relayout();
  view.ShowSelectionWindow(window);
}
} // namespace

void CPoliticsView::OpenPuppetSelection()
{
  // The candidates are those at the moment of opening. Update does not refill an open selection
  // window; the confirmation dialog checks its target again through IsValid.
  if (CCountry* country = GetCountry())
    FillCountrySelection<CPuppetEntry>(*this, GetController(), "puppet_select", country->GetPossiblePuppets());
}

void CPoliticsView::OpenLiberationSelection()
{
  if (CCountry* country = GetCountry())
    FillCountrySelection<CLiberateEntry>(*this, GetController(), "liberate_select", country->GetPossibleLiberations());
}

CString CPoliticsView::GetLiberationText() const
{
  CCountry* country = GetCountry();
  if (country == nullptr)
    return CString();
  // The answers are tried in order and the first that fits wins: liberation is possible, the
  // country has no faction, or it is itself in exile. After these the exiles are listed.
  if (country->MayLiberateCountries())
    return GetPoliticsText("POL_LIB_COUNTRY_YES");
  if (!country->HasFaction())
    return GetPoliticsText("POL_LIB_C_NO_FACTION");
  if (country->IsGovernmentInExile())
    return GetPoliticsText("POL_LIB_C_WE_EXILE");
  CString exiles;
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Index 0 is skipped. The list leaves out the player's country, countries not in exile,
  // countries that do not exist and enemies of the player.
  for (int32_t index = 1; index < countries.GetCountryCount(); ++index)
  {
    const CCountry* other = countries.GetCountry(index);
    if (other == nullptr || other == country || !other->IsGovernmentInExile() || !other->Exists() ||
        country->IsEnemy(other->GetCountryTag()))
      continue;
    const CProvince* capital = state != nullptr ? state->GetProvince(other->GetCapital()) : nullptr;
    // The line break goes before each entry but the first, so the text neither starts nor ends
    // with an empty line.
    if (exiles.GetLength() > 1)
      exiles = exiles + "\n";
    // One line per exile: its tag, its capital and the tag of the capital's controller, as in
    // "@POL - Warszawa (@GER)". Without a capital province the name and the controller are blank,
    // but the line stays.
    exiles = exiles + "@" + CString(other->GetCountryTag().GetTag()) + " - " +
             (capital != nullptr ? capital->GetName() : CString()) + " (@" +
             (capital != nullptr ? CString(capital->GetController().GetTag()) : CString()) + ")";
  }
  if (exiles.IsEmpty())
    return GetPoliticsText("POL_LIB_C_NO_EXILES");
  return GetPoliticsText("POL_LIB_C_POSSIBLE") + "\n" + exiles;
}

void CPoliticsView::RefreshMinisterEntries()
{
  // Refreshes the rows where they stand. A row follows its position's holder, so a change of
  // minister needs no new row.
  for (const char* name : {"minister_list1", "minister_list2"})
    if (CGuiListbox* list = GetList(name))
      for (int32_t index = 0; index < list->GetItemCount(); ++index)
        list->GetItem(index)->Refresh();
}

void CPoliticsView::BuildDecisionList()
{
  CGuiListbox* list = GetList("decisions_listbox");
  const CCountry* country = GetCountry();
  if (list == nullptr || country == nullptr)
    return;
  // The scope names just the player's country. The same scope selects the decisions and goes to
  // each row.
  CEventScope scope;
  scope.country = country->GetCountryTag();
  list->DeleteAllItems();
  for (const CDecision* decision : GetListedDecisions(scope, "international"))
    list->AddItem(std::make_unique<CDecisionEntry>(GetController(), *decision, scope, CDecisionEntry::TEMPLATE), false);
  list->Relayout();
}

void CPoliticsView::BuildIdeologyLegend()
{
  CGuiListbox* legend = GetList("political_legend");
  const CCountry* country = GetCountry();
  if (legend == nullptr)
    return;
  // Emptied even without a country, in which case the loop below adds nothing and the legend stays
  // blank.
  legend->DeleteAllItems();
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  // Starts at 1 to leave out the null ideology. The index goes along to the entry, which uses it
  // for its place on the legend's curve.
  for (int32_t index = 1; country != nullptr && index < ideologies.GetIdeologyCount(); ++index)
    if (const CIdeology* ideology = ideologies.GetIdeologyByIndex(index))
      legend->AddItem(std::make_unique<CIdeologyEntry>(*this, GetController(), country->GetCountryTag(), *ideology, index),
                      false);
  legend->Relayout();
}

void CPoliticsView::RefreshPopularityChart()
{
  const CCountry* country = GetCountry();
  CIcon* chart = GetMainWindow() != nullptr ? GetMainWindow()->GetIcon("political_popularity_chart") : nullptr;
  if (country == nullptr || chart == nullptr || chart->GetPieChart() == nullptr)
    return;
  std::vector<SChartSlice> slices;
  const CIdeologyData& popularity = country->GetPopularity();
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  int64_t total = 0;
  // The total includes index 0, although no slice is drawn for it below. If index 0 has a share,
  // the slices add up to less than 100.
  for (int32_t index = 0; index < ideologies.GetIdeologyCount(); ++index)
    total += popularity.GetValue(index).GetRaw();
  // Values are in thousandths, so this asks for a total above 1.000. It also keeps the division
  // below away from zero.
  if (total > 1000)
    for (int32_t index = 1; index < ideologies.GetIdeologyCount(); ++index)
    {
      const int64_t value = popularity.GetValue(index).GetRaw();
      // The share in thousandths of a percent: a value of 25000 in a total of 100000 gives 25000,
      // which becomes 25.0 in the slice. The product reaches 2500000000 on the way, too much for
      // 32 bits, hence int64_t. A negative value is raised to 0.
      const int64_t share = std::max<int64_t>(0, value * 100000 / 1000 * 1000 / total);
      const CIdeology* ideology = ideologies.GetIdeologyByIndex(index);
      slices.push_back({static_cast<float>(share) / 1000.0f, ideology != nullptr ? ideology->GetColor() : CColor()});
    }
  // Called with an empty vector too, which replaces the slices of an earlier pass.
  chart->GetPieChart()->SetSlices(slices, false);
}

void CPoliticsView::RefreshOrgChart()
{
  const CCountry* country = GetCountry();
  CFixedWindow* chart = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("org_chart") : nullptr;
  if (country == nullptr || chart == nullptr)
    return;
  const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
  for (int32_t index = 1; index < ideologies.GetIdeologyCount(); ++index)
  {
    const CIdeology* ideology = ideologies.GetIdeologyByIndex(index);
    // Each bar is found by the ideology's key with "_org" added. Ideologies without such an icon
    // in the layout are skipped, and GetToolTip uses the same name to find the bar again.
    CIcon* bar = ideology != nullptr ? chart->GetIcon(ideology->GetKey() + "_org") : nullptr;
    if (bar == nullptr)
      continue;
    // The frame is the whole part of the organisation: a raw value of 37900 gives frame 37, as the
    // division drops the fraction.
    bar->SetFrame(country->GetOrganization().GetValue(index).GetRaw() / 1000);
    bar->SetHighlight(ideology->GetColor());
  }
}

// Fills the selection window with the ministers who could take the position. The present holder,
// passed as the second argument, is not used.
void CPoliticsView::OpenMinisterSelection(const CGovernmentPosition& position, const CMinister&)
{
  CFixedWindow* window = GetSelectionWindow("minister_select_win");
  CGuiListbox* list = GetSelectionList("minister_select_win", "minister_list_select_new");
  const CCountry* country = GetCountry();
  if (window == nullptr || list == nullptr || country == nullptr)
    return;
  SetElementText(window, "minister_position", CString("\xA7") + "C" + GetPoliticsText(position.GetKey()));
  list->DeleteAllItems();
  const CIdeologyGroup* rulingGroup = country->GetRulingIdeology().GetGroup();
  // A candidate's ideology must be allowed by the government and belong to the same group as the
  // ruling ideology, and the minister must be fit for the position. The null tests come first
  // because the later conditions dereference the minister and the ideology.
  for (const CMinister* minister : country->GetPossibleMinisters())
    if (minister != nullptr && minister->GetIdeology() != nullptr &&
        country->GetGovernment().AllowsIdeology(minister->GetIdeology()) &&
        minister->GetIdeology()->GetGroup() == rulingGroup && minister->CanTakePosition(position.GetIndex()))
      list->AddItem(std::make_unique<CPoliticsMinisterEntry>(CMinisterItem::SELECT_TEMPLATE, *this, GetController(),
                                                             &position, minister, false),
                    false);
  list->Relayout();
  ShowSelectionWindow(window);
}

void CPoliticsView::ChangeMinister(const CGovernmentPosition& position, const CMinister& minister)
{
  const CCountry* country = GetCountry();
  CSession* session = GetController() != nullptr ? GetController()->GetSession() : nullptr;
  // Without a country or a session nothing is posted, but the selection windows close all the
  // same. The new holder appears in the lists once the command has taken effect and the rows
  // refresh.
  if (country != nullptr && session != nullptr)
    session->PostCommand(std::make_unique<CChangeMinisterCommand>(country->GetCountryTag(), &minister, &position));
  CloseSelectionWindows();
}

void CPoliticsView::SetPendingPuppet(const CCountryTag& tag)
{
  // The button is disabled here at once rather than at the next Update, which leaves no moment for
  // a second click. UpdatePendingButton clears the tag later.
  m_PendingPuppet = tag;
  EnableButton(GetMainWindow() != nullptr ? GetMainWindow()->GetButton("create_puppet") : nullptr, false);
}

void CPoliticsView::SetPendingLiberation(const CCountryTag& tag)
{
  // Works like the pending puppet, with a tag of its own, so one request does not block the button
  // of the other.
  m_PendingLiberation = tag;
  EnableButton(GetMainWindow() != nullptr ? GetMainWindow()->GetButton("liberate_country") : nullptr, false);
}

// Looks for the element in stages and returns at the first match: fixed elements by name,
// organisation bars by pointer, then list rows by whether they contain it. An element that matches
// nothing gets an empty tip.
SToolTipText CPoliticsView::GetToolTip(CGuiObject* element)
{
  SToolTipText tip;
  const CCountry* country = GetCountry();
  if (element == nullptr || country == nullptr)
    return tip;
  const CString name = element->GetName();
  // The strategic-warfare icons: both texts for the three the record keeps, the instant text alone for the others.
  for (const auto& [icon, value, key, detailed] :
       {std::tuple{"convoys_icon", "convoys_val", "POL_SW_CON", true}, std::tuple{"allies_icon", "allies_val", "POL_SW_ALL", true},
        std::tuple{"bombs_icon", "bombs_val", "POL_SW_BOM", true}, std::tuple{"partisans_icon", "partisans_val", "POL_SW_PAR", false},
        std::tuple{"nuke_icon", "nuke_val", "POL_SW_NUK", false}})
  {
    if (name == icon)
    {
      // The texts are found by suffix: "convoys_icon" has the key "POL_SW_CON" and so shows
      // "POL_SW_CON_IRO", with "POL_SW_CON_DRO" as the detailed text.
      tip.title = GetPoliticsText(CString(key) + "_IRO");
      if (detailed)
        tip.text = GetPoliticsText(CString(key) + "_DRO");
      return tip;
    }
    if (name == value)
    {
      // The number comes from Impact by the same key as the label, so a key unknown there would
      // show 0.00.
      tip.title = GetPoliticsText(key) + " " + TwoDecimals(Impact(*country, key));
      return tip;
    }
  }
  if (name == "faction_symbol_icon")
  {
    // Without a faction the tip stays empty, and the search still ends here because the name has
    // matched.
    if (country->HasFaction())
    {
      tip.title = country->GetFaction()->GetName();
      tip.text = GetPoliticsText(country->GetFaction()->GetKey() + "_desc");
    }
    return tip;
  }
  if (name == "ruling_ideology_icon")
  {
    tip.title = country->GetRulingIdeology().GetPartyName(country->GetCountryTag());
    return tip;
  }
  if (name == "liberate_country" || name == "liberate_label")
  {
    tip.title = GetLiberationText();
    return tip;
  }
  if (name == "create_puppet" || name == "puppet_label")
  {
    // The cast is needed because CanCreatePuppet is not a const method, while the country is held
    // as const here.
    tip.title = GetPoliticsText(const_cast<CCountry*>(country)->CanCreatePuppet() ? "POL_PUPPET_YES" : "POL_PUPPET_NO");
    return tip;
  }
  if (CFixedWindow* chart = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("org_chart") : nullptr)
  {
    const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
    for (int32_t index = 1; index < ideologies.GetIdeologyCount(); ++index)
      if (const CIdeology* ideology = ideologies.GetIdeologyByIndex(index);
          ideology != nullptr && element == chart->GetIcon(ideology->GetKey() + "_org"))
      {
        // What moves the organisation is not told yet: the factors' text is the ideology data's to give.
        tip.title = ideology->GetPartyNameWithIdeology(country->GetCountryTag()) + ": " +
                    FormatFixedPoint(country->GetOrganization().GetValue(index), 2);
        tip.text = GetPoliticsText("PO_NO_CHANGE");
        return tip;
      }
  }
  for (const char* listName : {"minister_list1", "minister_list2"})
  {
    CGuiListbox* list = GetList(listName);
    // The mouse may be over a child of the row, such as its button, so the row is asked whether it
    // contains the element and then builds the tip for that child.
    for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
      if (const auto* minister = dynamic_cast<const CMinisterItem*>(list->GetItem(index));
          minister != nullptr && minister->Contains(element))
        return minister->GetToolTip(element);
  }

  // A null window name means that the list lies directly in the main window. The cast gives each
  // pair the same type, which the braced list needs for the loop to compile.
  for (const auto& [windowName, listName] :
       {std::pair{static_cast<const char*>(nullptr), "laws_listbox"}, std::pair{static_cast<const char*>(nullptr), "ideas_listbox"},
        std::pair{static_cast<const char*>(nullptr), "decisions_listbox"}, std::pair{"gov_policy_selection_window", "gov_policy_list"}, std::pair{"law_selection_window", "law_list"},
        std::pair{"idea_selection_window", "idea_list"}, std::pair{static_cast<const char*>(nullptr), "policies_list1"},
        std::pair{static_cast<const char*>(nullptr), "policies_list2"}})
  {
    CGuiListbox* list = windowName != nullptr ? GetSelectionList(windowName, listName) : GetList(listName);
    for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
    {
      CStandardlistboxItem* row = list->GetItem(index);
      if (row == nullptr || !row->Contains(element))
        continue;
      // The rows have different classes with their own GetToolTip, so the type is found by trying
      // the casts in turn. A row that fits none of them does not end the search.
      if (const auto* current = dynamic_cast<const CCurrentChoiceEntry*>(row))
        return current->GetToolTip(element);
      if (const auto* possible = dynamic_cast<const CPossibleChoiceEntry*>(row))
        return possible->GetToolTip(element);
      if (const auto* policy = dynamic_cast<const CGovPolicyEntry*>(row))
        return policy->GetToolTip(element);
      if (auto* decision = dynamic_cast<CDecisionEntry*>(row))
        return decision->GetToolTip(element);
    }
  }
  // The legend's rows are searched last and apart from the others, since their class is not among
  // the casts above.
  if (CGuiListbox* legend = GetList("political_legend"))
    for (int32_t index = 0; index < legend->GetItemCount(); ++index)
      if (const auto* party = dynamic_cast<const CIdeologyEntry*>(legend->GetItem(index));
          party != nullptr && party->Contains(element))
        return party->GetToolTip(element);
  return tip;
}
