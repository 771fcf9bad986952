/*
 * Runs the diplomacy screen: its three tabs, the lists of countries and actions, and the requests
 * and votes the player sends from it. Control starts in BindWidgets or Show and moves through
 * OnTabChanged, SelectCountry and SelectOrganisation, which set m_CurrentTab, m_SelectedCountry
 * and m_SelectedOrganisation. The list builders read these three to decide which rows to make, so
 * they must be set first. Update then keeps the shown rows and panels in step with the game state.
 * Orders leave as commands posted to the session or as dialogs handed to the controller.
 */
#include "screens/diplomacy/diplomacyview.h"

#include "commands/setupcommands.h"
#include "core/log.h"
#include "country/country.h"
#include "diplomacy/actionstowards.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/expeditionaction.h"
#include "diplomacy/licenceaction.h"
#include "diplomacy/negotiationaction.h"
#include "diplomacy/organisation.h"
#include "diplomacy/organisationaction.h"
#include "diplomacy/organisationcommands.h"
#include "diplomacy/sharetechnologyaction.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "log/logcategories.h"
#include "map/selectable.h"
#include "net/session.h"
#include "politics/faction.h"
#include "province/province.h"
#include "screens/diplomacy/countrylistitem.h"
#include "screens/diplomacy/diplomacyelements_local.h"
#include "screens/diplomacy/diplomacyrequestdialog.h"
#include "screens/diplomacy/diplomaticactionitem.h"
#include "screens/diplomacy/expeditiondialog.h"
#include "screens/diplomacy/factioncountryitem.h"
#include "screens/diplomacy/licencedialog.h"
#include "screens/diplomacy/negotiationsdialog.h"
#include "screens/diplomacy/organisationactiondialog.h"
#include "screens/diplomacy/organisationactionitem.h"
#include "screens/diplomacy/peacedialog.h"
#include "screens/diplomacy/sharetechnologydialog.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Checks the pointer against the global GUI's known objects. The destructor relies on it, since
// the main window may already have gone by then.
bool IsLive(const CGuiObject* object) { return object != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(object); }

// The sort buttons of each tab, after its background.
constexpr const char* DIPLOMACY_SORTS[] = {"bg_sort_diplo",           "sortby_name_button",
                                           "sortby_relations_button", "sortby_agreements_button",
                                           "sortby_organisations_button", "sortby_alliances_button",
                                           "sortby_reputation_button"};
// Also used for the organisation tab: ShowSortButtons has one set for diplomacy and this one for
// the other two tabs.
constexpr const char* FACTION_SORTS[] = {"bg_sort_faction",          "sortby_name_button",
                                         "sortby_relations_button",  "sortby_agreements_button",
                                         "sortby_faction_alignment_button", "sortby_voting_button",
                                         "sortby_bias_button",       "sortby_biases_button"};
// Must contain each name from both lists above. ShowSortButtons hides these before showing the
// current tab's set, so a button missing here would stay visible after a change of tab.
constexpr const char* ALL_SORTS[] = {"bg_sort_diplo",
                                     "bg_sort_faction",
                                     "sortby_name_button",
                                     "sortby_relations_button",
                                     "sortby_agreements_button",
                                     "sortby_organisations_button",
                                     "sortby_alliances_button",
                                     "sortby_reputation_button",
                                     "sortby_faction_alignment_button",
                                     "sortby_voting_button",
                                     "sortby_bias_button",
                                     "sortby_biases_button"};

// A proposal dialog at the request position, over the screen that opened it, updated by the controller from now on.
void OpenAt(CInGameScreen& controller, std::unique_ptr<CTorDialog> dialog, const CPoint<int32_t>& at)
{
  // The dialog is placed and shown before it is handed over, because the pointer is empty after
  // the move.
  dialog->SetPosition(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y));
  dialog->Show();
  dialog->BringToFront();
  controller.AddUpdateable(std::move(dialog));
}
} // namespace

// The player's country is selected from the start, so the tab change inside BindWidgets already
// has a country to show.
CDiplomacyView::CDiplomacyView(CInGameScreen* controller)
    : CCountryView(controller, "country_diplomacy", "topcolor_diplomacy", AUTOMATION_AREA),
      m_SelectedCountry(controller != nullptr ? controller->GetPlayerTag() : CCountryTag())
{
  BindWidgets();
}

// Rows and box observers are touched only while the main window still exists. The bindings are
// detached either way, with a null GUI if there is no controller.
CDiplomacyView::~CDiplomacyView()
{
  if (IsLive(GetMainWindow()))
  {
    DeleteEntries();
    DetachBoxes();
  }
  m_Bindings.DetachAll(GetController() != nullptr ? GetController()->GetGui() : nullptr);
}

CGuiListbox* CDiplomacyView::GetList(const char* name) const
{
  return GetMainWindow() != nullptr ? GetMainWindow()->GetListbox(name) : nullptr;
}

CFixedWindow* CDiplomacyView::GetCountryInfo() const
{
  return GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("country_info") : nullptr;
}

// Valid tabs are 0 to 2, the indexes into TAB_BOXES; another number gives null, as does a missing
// alignment window.
CCheckBox* CDiplomacyView::GetTabBox(int32_t tab) const
{
  CFixedWindow* alignment = GetMainWindow() != nullptr ? GetMainWindow()->GetWindow("alignment") : nullptr;
  return alignment != nullptr && tab >= 0 && tab < 3 ? dynamic_cast<CCheckBox*>(alignment->GetCheckBox(TAB_BOXES[tab]))
                                                     : nullptr;
}

CCheckBox* CDiplomacyView::GetAutomateBox() const
{
  return GetMainWindow() != nullptr ? dynamic_cast<CCheckBox*>(GetMainWindow()->GetCheckBox("automate_checkbox"))
                                    : nullptr;
}

void CDiplomacyView::DeleteEntries()
{
  // The rows know the view and the controller, which go before the windows that hold them.
  for (const char* name : {"country_listbox", "diploaction_list", "decisions_listbox"})
    if (CGuiListbox* list = GetList(name))
      list->DeleteAllItems();
  // This list sits inside country_info, so it is looked up there and not in the main window.
  if (CFixedWindow* info = GetCountryInfo())
    if (CGuiListbox* status = info->GetListbox("diplostatus_list"))
      status->DeleteAllItems();
}

void CDiplomacyView::DetachBoxes()
{
  // Slots 0 to 2 hold the tab boxes and slot 3 the automation box, as filled by BindWidgets. Each
  // slot is cleared once its observer is gone, so a second call does nothing.
  for (int32_t index = 0; index < 4; ++index)
    if (CCheckBox* box = m_AttachedBoxes[index])
    {
      box->RemoveObserver(index < 3 ? &m_TabGlues[index] : &m_AutomateGlue);
      m_AttachedBoxes[index] = nullptr;
    }
}

// Rows, observers and bindings are let go before the base class reloads, since they refer to the
// present windows. BindWidgets then runs whatever the result was, so the screen starts again on
// the diplomacy tab.
bool CDiplomacyView::Reload()
{
  DeleteEntries();
  DetachBoxes();
  m_Bindings.DetachAll(GetController() != nullptr ? GetController()->GetGui() : nullptr);
  const bool reloaded = CCountryView::Reload();
  BindWidgets();
  return reloaded;
}

void CDiplomacyView::BindWidgets()
{
  CFixedWindow* window = GetMainWindow();
  if (window == nullptr)
    return;
  BindSortingWidgets();
  if (CFixedWindow* voting = window->GetWindow("voting_window"))
  {
    // The position in this array is also the index of the glue, so the order must match that of
    // m_VoteGlues.
    const char* buttons[] = {"voting_yes", "voting_no", "voting_abstain", "voting_veto"};
    for (size_t vote = 0; vote < 4; ++vote)
      m_Bindings.Attach(voting, buttons[vote], m_VoteGlues[vote]);
  }
  // Show also calls this when m_CountrySet is empty; here it comes before OnTabChanged, whose
  // RebuildCountryList reads that set.
  OnAllFilter();
  if (CCheckBox* automate = GetAutomateBox())
  {
    // Shown from the stored flag before the observer listens: opening the screen posts nothing.
    if (GetAutomation() != 0)
      automate->SetSilently();
    automate->AddObserver(&m_AutomateGlue);
    // Kept so that DetachBoxes can later remove the observer from this very box.
    m_AttachedBoxes[3] = automate;
  }
  for (int32_t tab = 0; tab < 3; ++tab)
    if (CCheckBox* box = GetTabBox(tab))
    {
      box->AddObserver(&m_TabGlues[tab]);
      m_AttachedBoxes[tab] = box;
    }
  OnTabChanged(TAB_DIPLOMACY);
  m_CurrentTab = TAB_DIPLOMACY;
  RefreshCountryInfo();
}

// Makes the three boxes act as one choice: the given tab is set and the others are cleared. The
// silent calls are used because the boxes have observers, which should hear of the player's clicks
// and not of this marking.
void CDiplomacyView::MarkTab(int32_t tab) const
{
  for (int32_t other = 0; other < 3; ++other)
    if (CCheckBox* box = GetTabBox(other))
    {
      if (other == tab)
        box->SetSilently();
      else
        box->ClearSilently();
    }
}

// Links the player's faction to its organisation by comparing tags. Returns 0 when the player has
// no valid faction or no organisation carries its tag, so callers can use the result as a
// condition.
int32_t CDiplomacyView::GetPlayerFactionOrganisation() const
{
  const CCountry* player = GetController() != nullptr ? GetController()->GetPlayerTag().GetCountry() : nullptr;
  const CFaction* faction = player != nullptr ? player->GetFaction() : nullptr;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (faction == nullptr || !faction->IsValid() || state == nullptr)
    return 0;
  for (const auto& [id, organisation] : state->GetDiplomaticOrganisations())
    if (organisation->GetTag() == faction->GetTag())
      return static_cast<int32_t>(id);
  return 0;
}

// Sets the tab first and selects afterwards, because SelectCountry, BuildActionList and
// RebuildCountryList branch on m_CurrentTab. A selected country is kept across tabs.
void CDiplomacyView::OnTabChanged(int32_t tab)
{
  // The selection can be empty when SelectCountry was last given the empty tag; the player's
  // country then takes its place.
  if (m_SelectedCountry.GetIndex() == 0 && GetController() != nullptr)
    m_SelectedCountry = GetController()->GetPlayerTag();
  MarkTab(tab);
  if (tab == TAB_FACTIONS)
  {
    m_CurrentTab = TAB_FACTIONS;
    m_SelectedOrganisation = 0;
    // Without a matching organisation the id stays 0, which the other methods read as none
    // selected.
    if (const int32_t organisation = GetPlayerFactionOrganisation())
      SelectOrganisation(organisation);
  }
  else if (tab == TAB_DIPLOMACY)
  {
    m_CurrentTab = TAB_DIPLOMACY;
    m_SelectedOrganisation = 0;
    SelectCountry(m_SelectedCountry);
  }
  else if (tab == TAB_ORGANISATION)
  {
    m_CurrentTab = TAB_ORGANISATION;
    SelectOrganisation(1);
  }
  RebuildCountryList();
  // Does nothing while the screen is hidden. If the player has no valid faction, it leads from the
  // faction tab back into this method once, with the diplomacy tab, and the recursion ends there.
  Update();
}

// Handles three cases: the empty tag, which stands for the organisation as a whole; a country on
// the faction or organisation tab; and a country on the diplomacy tab. OnTabChanged passes
// m_SelectedCountry itself, so tag may refer to the very member assigned here.
void CDiplomacyView::SelectCountry(const CCountryTag& tag)
{
  CGuiListbox* actions = GetList("diploaction_list");
  if (tag.GetIndex() == 0)
  {
    if (actions != nullptr)
      actions->DeleteAllItems();
    m_SelectedCountry = tag;
    // With true, only definitions whose IsAll is set are added. The status panel is not rebuilt in
    // this case, since it needs a country.
    AddOrganisationActions(true);
    m_HeaderChosen = true;
    RefreshCountryInfo();
    return;
  }
  if (m_CurrentTab == TAB_FACTIONS || m_CurrentTab == TAB_ORGANISATION)
  {
    if (actions != nullptr)
      actions->DeleteAllItems();
    m_HeaderChosen = false;
    m_SelectedCountry = tag;
    // On the faction tab the organisation rows wait until Update has set m_FactionsAvailable; the
    // organisation tab has no such condition.
    if (m_FactionsAvailable || m_CurrentTab == TAB_ORGANISATION)
      AddOrganisationActions(false);
  }
  else
    m_SelectedOrganisation = 0;
  m_SelectedCountry = tag;
  RefreshCountryInfo();
  RebuildStatusPanel();
  // Diplomatic actions are built only when no organisation is selected. Otherwise the organisation
  // rows stay, except for the player's own country, where the list is emptied.
  if (m_SelectedOrganisation == 0)
    BuildActionList(m_SelectedCountry);
  else if (GetController() != nullptr && m_SelectedCountry == GetController()->GetPlayerTag() && actions != nullptr)
    actions->DeleteAllItems();
  if (CFixedWindow* info = GetCountryInfo())
  {
    ShowElement(info->GetWindow("relation_list_window"), false);
    ShowElement(info->GetListbox("diplostatus_list"), true);
  }
}

// Stores the id even when the list is missing, because Update and MayPlayerVote read it. The rows
// added are those whose definition is not IsAll.
void CDiplomacyView::SelectOrganisation(int32_t id)
{
  m_SelectedOrganisation = id;
  CGuiListbox* actions = GetList("diploaction_list");
  if (actions == nullptr)
    return;
  actions->DeleteAllItems();
  AddOrganisationActions(false);
}

// Appends without clearing, so callers empty the list first or the rows would double. Only
// definitions whose IsAll equals forAll are taken; an organisation id of 0 or below adds nothing.
void CDiplomacyView::AddOrganisationActions(bool forAll)
{
  CGuiListbox* actions = GetList("diploaction_list");
  if (actions == nullptr || m_SelectedOrganisation <= 0)
    return;
  COrganisationActionDefinitionTable& table = *COrganisationActionDefinitionTable::Get();
  for (const int32_t id : table.GetActionIds(m_SelectedOrganisation))
    if (const CDiplomaticOrganisationActionDefinition* definition = table.GetDefinition(id);
        definition != nullptr && definition->IsAll() == forAll)
      actions->AddItem(std::make_unique<COrganisationActionItem>(GetController(), *definition, this), false);
  actions->Relayout();
  if (IsShown())
    actions->Show();
}

// An action that needs no vote is posted as a command at once in the player's name. One that needs
// a vote opens a dialog, which is given the same definition, country and organisation.
void CDiplomacyView::RequestOrganisationAction(int32_t definition)
{
  CInGameScreen* controller = GetController();
  CSession* session = controller != nullptr ? controller->GetSession() : nullptr;
  const CDiplomaticOrganisationActionDefinition* found = COrganisationActionDefinitionTable::Get()->GetDefinition(definition);
  if (found == nullptr || session == nullptr)
    return;
  if (!found->RequiresVote())
  {
    session->PostCommand(std::make_unique<CCreateOrganisationActionCommand>(
        m_SelectedOrganisation, definition, controller->GetPlayerTag(), m_SelectedCountry));
    return;
  }
  const CPoint<int32_t> at = GetRequestPosition();
  auto dialog = std::make_unique<CStandardOrganisationActionDialog>(controller, definition, this, m_SelectedCountry,
                                                                    m_SelectedOrganisation);
  dialog->SetPosition(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y));
  dialog->Show();
  dialog->BringToFront();
  controller->AddUpdateable(std::move(dialog));
}

void CDiplomacyView::EnableActionList()
{
  if (CGuiListbox* actions = GetList("diploaction_list"))
  {
    if (GetAutomation() != 0)
      actions->Disable();
    else
      actions->Enable();
  }
}

// A non-zero automation value disables the decision and action lists, while the window itself is
// enabled; zero enables both lists again.
void CDiplomacyView::ApplyAutomationLock()
{
  if (GetMainWindow() == nullptr)
    return;
  GetMainWindow()->Enable();
  for (const char* name : {"decisions_listbox", "diploaction_list"})
    if (CGuiListbox* list = GetList(name))
    {
      if (GetAutomation() != 0)
        list->Disable();
      else
        list->Enable();
    }
}

// Serves the diplomacy tab only; on the others the same list holds organisation rows and must not
// be cleared here.
void CDiplomacyView::BuildActionList(const CCountryTag& tag)
{
  if (m_CurrentTab != TAB_DIPLOMACY)
    return;
  EnableActionList();
  CGuiListbox* actions = GetList("diploaction_list");
  if (actions == nullptr)
    return;
  // Emptied before the check below, so choosing the player's own country or none leaves no rows
  // from the previous choice.
  actions->DeleteAllItems();
  CInGameScreen* controller = GetController();
  const CCountry* player = controller != nullptr ? controller->GetPlayerTag().GetCountry() : nullptr;
  if (player == nullptr || tag.GetIndex() == 0 || tag == player->GetCountryTag())
    return;
  // The rows keep copies; the offered actions go with this call.
  for (const std::unique_ptr<CDiplomaticAction>& action : GetDiplomaticActionsTowards(*player, tag))
    actions->AddItem(std::make_unique<CDiplomaticActionItem>(controller, *action, this), false);
  actions->Relayout();
  if (IsShown())
    actions->Show();
}

// Rebuilds only for the country on show, and not while an organisation's actions fill the list.
void CDiplomacyView::OnCountryChanged(const CCountryTag& tag)
{
  if (tag.GetIndex() == m_SelectedCountry.GetIndex() && m_SelectedOrganisation == 0)
    BuildActionList(m_SelectedCountry);
}

// The position type is an offset from the centre of the screen: with 1920 by 1080 and an offset of
// -200, -150 the dialog goes to 760, 390. If the type is missing, the offset is zero and the
// result is the centre itself.
CPoint<int32_t> CDiplomacyView::GetRequestPosition() const
{
  CInGameScreen* controller = GetController();
  CPoint<int32_t> offset;
  CGui* gui = controller != nullptr ? controller->GetGui() : nullptr;
  if (const auto* position = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->GetType("diplo_request_pos")) : nullptr)
    offset = position->GetPosition();
  const CPoint<int32_t> screen = controller != nullptr ? controller->GetScreenSize() : CPoint<int32_t>();
  return {offset.x + screen.x / 2, offset.y + screen.y / 2};
}

void CDiplomacyView::OpenRequestDialog(const CDiplomaticAction& action)
{
  CInGameScreen* controller = GetController();
  if (controller == nullptr)
    return;
  const CPoint<int32_t> at = GetRequestPosition();
  const int32_t kind = action.GetKindKeyword();
  // A case that breaks reaches the standard dialog at the end. A case that returns has opened its
  // own dialog, or nothing when the action is not of the expected type.
  switch (kind)
  {
  case KEYWORD_SHARE_TECHNOLOGY:
    // When the value is false the standard dialog is used instead of the technology one.
    if (!action.GetValue())
      break;
    if (const auto* share = dynamic_cast<const CShareTechnologyAction*>(&action))
    {
      OpenAt(*controller, std::make_unique<CShareTechnologyDialog>(controller, *share, this), at);
    }
    return;
  case KEYWORD_PEACE_ACTION:
    OpenPeaceDialog(action);
    return;
  case KEYWORD_LICENCE_TECHNOLOGY:
    if (const auto* licence = dynamic_cast<const CLicenceTechnologyAction*>(&action))
    {
      OpenAt(*controller, std::make_unique<CLicenceTechnologyDialog>(controller, *licence, this), at);
    }
    return;
  case KEYWORD_NEGOTIATIONS:
    if (const auto* negotiation = dynamic_cast<const CNegotiationAction*>(&action))
    {
      const CCountryTag our = CCurrentGameState::GetInstance()->GetLocalCountry();
      OpenAt(*controller,
             std::make_unique<CNegotiationsDiplomacyDialog>(controller, *negotiation, this, our, action.GetRecipient()),
             at);
    }
    return;
  case KEYWORD_SEND_EXPEDITION:
    if (const auto* expedition = dynamic_cast<const CSendExpeditionaryForceAction*>(&action))
    {
      auto dialog = std::make_unique<CExpeditionaryForceDialog>(controller, *expedition, this);
      // Passes on the id of the unit that Show last found in the map selection.
      dialog->PreselectUnit(m_SelectedUnitId);
      OpenAt(*controller, std::move(dialog), at);
    }
    return;
  // These kinds share the standard dialog. A kind with no case here falls to default and opens
  // nothing, so a new kind needs an entry.
  case KEYWORD_DECLAREWAR:
  case KEYWORD_ALLIANCEACTION:
  case KEYWORD_EMBARGOACTION:
  case KEYWORD_GUARANTEEACTION:
  case KEYWORD_MILACCESS:
  case KEYWORD_OFFERMILACCESS:
  case KEYWORD_CALLACTION:
  case KEYWORD_INFLUENCE:
  case KEYWORD_NAP:
  case KEYWORD_INFLUENCE_LEADERS:
  case KEYWORD_EMBARGO_ACTION:
  case KEYWORD_FACTION_ACTION:
  case KEYWORD_DEBTACTION_ACTION:
  case KEYWORD_RECOGNITION: break;
  default: return;
  }
  OpenAt(*controller, std::make_unique<CStandadDiplomacyDialogue>(controller, action, this), at);
}

// The screen is closed by calling ShowCountryView for the view that is already open, so the check
// before that call matters: it acts as a toggle here. An action that is not a CPeaceAction opens
// nothing and leaves the screen as it is.
void CDiplomacyView::OpenPeaceDialog(const CDiplomaticAction& action)
{
  CInGameScreen* controller = GetController();
  const auto* peace = dynamic_cast<const CPeaceAction*>(&action);
  if (controller == nullptr || peace == nullptr)
    return;
  auto dialog = std::make_unique<CPeaceOfferDiplomacyDialogue>(controller, *peace);
  const CFixedWindow* window = dialog->GetWindow();
  const int32_t height = window != nullptr ? window->GetSize().y : 0;
  // Places the dialog at the bottom left: a window 300 high on a screen of 1080 goes to y 780.
  dialog->SetPosition(0, static_cast<int16_t>(controller->GetScreenSize().y - height));
  dialog->Show();
  controller->AddUpdateable(std::move(dialog));
  // The player picks the terms on the map: the screen closes (the dialog opens it again when it closes).
  if (controller->IsCountryViewOpen(controller->GetCurrentCountryView()))
    controller->ShowCountryView(controller->GetCurrentCountryView());
}

// Makes the rows that fit the tab from m_CountrySet. On the faction tab without an available
// faction the list stays empty.
void CDiplomacyView::RebuildCountryList()
{
  CGuiListbox* list = GetList("country_listbox");
  if (list == nullptr)
    return;
  list->Hide();
  list->DeleteAllItems();
  list->SetSingleChoice(true);
  CInGameScreen* controller = GetController();
  if (m_CurrentTab == TAB_DIPLOMACY)
    for (const CCountryTag& tag : m_CountrySet)
      list->AddItem(std::make_unique<CCountrylistItem>(controller, tag, *this, false, false), false);
  else if ((m_CurrentTab == TAB_FACTIONS && m_FactionsAvailable) || m_CurrentTab == TAB_ORGANISATION)
  {
    const bool organisation = m_CurrentTab == TAB_ORGANISATION;
    // The first row carries an empty tag and stands for the whole group. UpdateCountryRows skips
    // index 0 on these tabs because of it.
    list->AddItem(std::make_unique<CCountrylistItem>(controller, CCountryTag(), *this, true, !organisation), false);
    for (const CCountryTag& tag : m_CountrySet)
      list->AddItem(std::make_unique<CFactionCountryItem>(organisation, controller, tag, *this), false);
  }
  list->Relayout();
  if (IsShown())
    list->Show();
}

// The base class goes first, since RebuildStatusPanel returns early and the list builders keep
// their lists hidden while IsShown is false.
void CDiplomacyView::Show()
{
  CCountryView::Show();
  CInGameScreen* controller = GetController();
  if (controller != nullptr)
  {
    // A province without an owner, or no province at all, leaves the previous country selected.
    const CProvince* province = controller->GetSelectedProvince();
    if (province != nullptr && province->GetOwner().GetIndex() != 0)
      SelectCountry(province->GetOwner());
    // If several units are selected, the last one in the list is kept; if none is, the id and name
    // from an earlier opening remain.
    for (CSelectable* object : controller->GetSelection().GetList())
      if (object != nullptr && object->GetSelectionKind() >= SELECTION_ARMY && object->GetSelectionKind() <= SELECTION_AIR)
        if (const CUnit* unit = dynamic_cast<const CUnit*>(object))
        {
          m_SelectedUnitId = unit->GetId();
          m_SelectedUnitName = unit->GetName();
        }
  }
  if (m_CountrySet.IsEmpty())
    OnAllFilter();
  RefreshCountryInfo();
  RebuildStatusPanel();
  if (m_SelectedOrganisation == 0)
    BuildActionList(m_SelectedCountry);
  BuildDecisionList();
  if (CFixedWindow* info = GetCountryInfo())
  {
    ShowElement(info->GetWindow("relation_list_window"), false);
    ShowElement(info->GetListbox("diplostatus_list"), true);
  }
  if (CGuiListbox* list = GetList("country_listbox"))
    list->Show();
  Update();
}

// Deals with a vanished country first, then with the faction tab's availability, then with the
// panels and rows. The bias counts come last because UpdateCountryRows may rebuild the rows they
// are written on.
void CDiplomacyView::Update()
{
  CInGameScreen* controller = GetController();
  const CCountry* player = controller != nullptr ? controller->GetPlayerTag().GetCountry() : nullptr;
  // Hidden, nothing to refresh: an element shown under a hidden window would be drawn over the map.
  if (player == nullptr || !IsShown())
    return;
  const CCountry* selected = m_SelectedCountry.GetCountry();
  // Once it is the player's there is nothing to give way to, even when the player's is gone too: the list is not
  // rebuilt every frame.
  if (m_SelectedOrganisation == 0 && (selected == nullptr || !selected->Exists()) &&
      m_SelectedCountry != controller->GetPlayerTag())
  {
    SelectCountry(controller->GetPlayerTag());
    RebuildCountryList();
  }

  // The organisation's rows follow membership, votings, influence and cooldown as they change.
  if (CGuiListbox* actions = GetList("diploaction_list"); actions != nullptr && m_SelectedOrganisation > 0)
    for (int32_t index = 0; index < actions->GetItemCount(); ++index)
      if (auto* row = dynamic_cast<COrganisationActionItem*>(actions->GetItem(index)))
        row->Refresh();

  const CFaction* faction = player->GetFaction();
  if (faction == nullptr || !faction->IsValid())
  {
    m_FactionsAvailable = false;
    if (CCheckBox* box = GetTabBox(TAB_FACTIONS))
      box->Disable();
    if (m_CurrentTab == TAB_FACTIONS)
    {
      // Back to the diplomacy tab at once, as if its box were clicked; nothing else this frame.
      OnTabChanged(TAB_DIPLOMACY);
      // The nested Update inside OnTabChanged has already refreshed the screen for the diplomacy
      // tab.
      return;
    }
  }
  else if (!m_FactionsAvailable && GetPlayerFactionOrganisation() != 0)
  {
    // Not reached again while this flag stays true. A valid faction whose organisation cannot be
    // found yet leaves the tab as it is until a later Update.
    m_FactionsAvailable = true;
    if (CCheckBox* box = GetTabBox(TAB_FACTIONS))
      box->Enable();
  }

  UpdateLowerPanel();
  ShowSortButtons();
  UpdateCountryRows();
  UpdateSurrenderBar();
  RefreshDecisions();
  // The panel again once the highest threat it shows has changed (the stamp is what it showed).
  if (const CCountry* shown = m_SelectedCountry.GetIndex() != 0 ? m_SelectedCountry.GetCountry() : nullptr)
    if (const CCountryTag highest = shown->GetHighestThreat(); highest.GetCountry() != nullptr &&
                                                               shown->GetRelation(highest).GetThreat() != m_ThreatStamp)
      RebuildStatusPanel();
  if (m_CurrentTab == TAB_ORGANISATION || (m_CurrentTab == TAB_FACTIONS && m_FactionsAvailable))
    UpdateBiasCounts();
}

void CDiplomacyView::ShowSortButtons() const
{
  const CFixedWindow* window = GetMainWindow();
  // Some buttons, sortby_name_button among them, belong to both sets, so everything is hidden
  // first and the tab's set shown afterwards; the other order would hide them again.
  for (const char* name : ALL_SORTS)
    ShowElement(FindElement(window, name), false);
  if (m_CurrentTab == TAB_DIPLOMACY)
    for (const char* name : DIPLOMACY_SORTS)
      ShowElement(FindElement(window, name), true);
  else
    for (const char* name : FACTION_SORTS)
      ShowElement(FindElement(window, name), true);
}

void CDiplomacyView::UpdateCountryRows()
{
  CGuiListbox* list = GetList("country_listbox");
  if (list == nullptr || (m_CurrentTab == TAB_FACTIONS && !m_FactionsAvailable))
    return;
  // The countries to drop are collected first, because RebuildCountryList deletes the rows this
  // loop walks over.
  std::vector<CCountryTag> gone;
  for (int32_t index = m_CurrentTab == TAB_DIPLOMACY ? 0 : 1; index < list->GetItemCount(); ++index)
  {
    auto* row = dynamic_cast<CCountryListItemBase*>(list->GetItem(index));
    const CFixedWindow* window = row != nullptr ? row->GetWindow() : nullptr;
    // Only visible rows are refreshed; a false result marks the row's country for removal from
    // m_CountrySet.
    if (window != nullptr && window->IsVisible() && !row->RefreshCountry())
      gone.push_back(row->GetCountry());
  }
  if (gone.empty())
    return;
  for (const CCountryTag& tag : gone)
    m_CountrySet.Remove(tag);
  RebuildCountryList();
}

// RefreshCountryInfo fills the bar when the selection changes; this keeps it current between
// selections.
void CDiplomacyView::UpdateSurrenderBar() const
{
  CFixedWindow* info = GetCountryInfo();
  const CCountry* country = m_SelectedCountry.GetIndex() != 0 ? m_SelectedCountry.GetCountry() : nullptr;
  if (info == nullptr || country == nullptr)
    return;
  const SSurrenderBar shown = GetSurrenderBar(country->GetSurrenderLevel());
  if (CIcon* bar = info->GetIcon("surrender_progress"))
    bar->SetFrame(shown.frame);
  SetElementText(info, "surrender_progress_percent", shown.text);
}

// Level 0.455, raw 455, gives 45500 in thousandths of a percent, so frame 45; a level of 1, raw
// 1000, gives frame 100. The text is formatted with no decimals.
CDiplomacyView::SSurrenderBar CDiplomacyView::GetSurrenderBar(CFixedPoint level)
{
  const int64_t percent = int64_t{level.GetRaw()} * 100000 / 1000;
  return {static_cast<int32_t>(percent / 1000), CString(CFixedPoint::FromSaturatedRaw(percent), 0) + "%"};
}

// Works in two passes, since a count is complete only after all rows were read. The frame of a
// row's bias_icon is used as a country index: if three rows show frame 7, the row of country 7
// gets 3 in its biases text.
void CDiplomacyView::UpdateBiasCounts()
{
  // Both maps start empty on each call; otherwise the counts would add up from one update to the
  // next.
  m_BiasCounts.clear();
  m_CountryBias.clear();
  CGuiListbox* list = GetList("country_listbox");
  if (list == nullptr)
    return;
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
  {
    auto* row = dynamic_cast<CCountryListItemBase*>(list->GetItem(index));
    const CFixedWindow* window = row != nullptr ? row->GetWindow() : nullptr;
    if (const CIcon* bias = window != nullptr ? window->GetIcon("bias_icon") : nullptr)
    {
      ++m_BiasCounts[bias->GetFrame()];
      m_CountryBias[row->GetCountry().GetIndex()] = bias->GetFrame();
    }
  }
  for (int32_t index = 0; index < list->GetItemCount(); ++index)
  {
    auto* row = dynamic_cast<CCountryListItemBase*>(list->GetItem(index));
    CFixedWindow* window = row != nullptr ? row->GetWindow() : nullptr;
    if (window == nullptr || (window->GetInstantTextBox("biases") == nullptr && window->GetTextBox("biases") == nullptr))
      continue;
    // Looked up with find, because operator[] would add an entry of 0 for each country that no
    // icon points to.
    const auto found = m_BiasCounts.find(row->GetCountry().GetIndex());
    const int32_t count = found != m_BiasCounts.end() ? found->second : 0;
    SetElementText(window, "biases", count < 1 ? CString() : CString(count));
  }
}

// The player may vote when the selected organisation has a voting and the player's country is a
// member, has not voted yet and is not the country concerned. On the diplomacy tab the answer is
// always false.
bool CDiplomacyView::MayPlayerVote() const
{
  const CInGameScreen* controller = GetController();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if ((m_CurrentTab != TAB_ORGANISATION && m_CurrentTab != TAB_FACTIONS) || controller == nullptr || state == nullptr ||
      m_SelectedOrganisation <= 0)
    return false;
  const CDiplomaticOrganisation* organisation =
      state->GetDiplomaticOrganisation(static_cast<uint32_t>(m_SelectedOrganisation));
  const CCountryTag& player = controller->GetPlayerTag();
  return organisation != nullptr && organisation->HasVoting() && organisation->IsMember(player.GetIndex()) &&
         organisation->GetVote(player.GetIndex()) == CDiplomaticOrganisation::VOTE_NONE &&
         !(organisation->GetVoting().concerned == player);
}

void CDiplomacyView::CastVote(int32_t vote) const
{
  CInGameScreen* controller = GetController();
  CSession* session = controller != nullptr ? controller->GetSession() : nullptr;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (session == nullptr || state == nullptr || !MayPlayerVote())
    return;
  // MayPlayerVote has just found this same organisation, so the pointer is dereferenced without
  // another check.
  const CDiplomaticOrganisation& organisation =
      *state->GetDiplomaticOrganisation(static_cast<uint32_t>(m_SelectedOrganisation));
  session->PostCommand(std::make_unique<CVoteCommand>(organisation.GetVoting().id, vote, controller->GetPlayerTag(),
                                                      m_SelectedOrganisation, NULL_COUNTRY_TAG));
}

// Does not store the flag itself: it posts 1 or 0, read from the box, for the local machine and
// this screen's area. Without a session nothing is sent.
void CDiplomacyView::OnAutomateChecked()
{
  CCheckBox* box = GetAutomateBox();
  CInGameScreen* controller = GetController();
  CSession* session = controller != nullptr ? controller->GetSession() : nullptr;
  // The flag reaches every machine's days only through the command; the AI's minister follows where it executes.
  if (box != nullptr && session != nullptr)
    session->PostCommand(std::make_unique<CSetAutomationCommand>(controller->GetLocalMachineId(), AUTOMATION_AREA,
                                                                 box->IsChecked() ? 1 : 0));
}

