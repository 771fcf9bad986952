// The diplomacy screen's lower panel: the decisions the player's country may take towards the world on the diplomacy
// tab, the selected organisation's voting with the four vote buttons on the other two.
#include "screens/diplomacy/diplomacyview.h"

#include "config/defines.h"
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "diplomacy/organisationaction.h"
#include "effect/effect.h"
#include "events/eventscope.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "screens/elements.h"
#include "screens/ingamescreen.h"
#include "screens/politics/decisionentry.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <functional>
#include <memory>
#include <string>

namespace
{
// The text in the display grammar; the callers join the results into longer strings.
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }

// Paired by index with the enabled array in UpdateLowerPanel, so a button added or moved here
// needs the same change there.
constexpr const char* VOTE_BUTTONS[] = {"voting_yes", "voting_no", "voting_abstain", "voting_veto"};

// The effect's text as it reads for one country, the only thing set in the scope. UpdateLowerPanel
// calls it once per affected country and joins the results.
CString DescribeEffect(const CEffect& effect, const CCountryTag& country)
{
  CEventScope scope;
  scope.country = country;
  CString out;
  effect.FormatDescription(out, scope, -1, CString(), 0);
  return out;
}

// An icon the window lacks is skipped, so callers pass on the result of GetIcon unchecked.
void ShowFrame(CIcon* icon, int32_t frame)
{
  if (icon == nullptr)
    return;
  icon->SetFrame(frame);
  icon->Show();
}
} // namespace

// Rebuilds the rows from the decisions listed for the player's country. RefreshDecisions only
// updates rows that are already there, so a change in which decisions are listed needs this
// method.
void CDiplomacyView::BuildDecisionList()
{
  CGuiListbox* list = GetList("decisions_listbox");
  if (list == nullptr)
    return;
  CEventScope scope;
  scope.country = GetPlayerTagOrNull();
  // Without the clearing each rebuild would add the same decisions once more.
  list->DeleteAllItems();
  for (const CDecision* decision : GetListedDecisions(scope, "national"))
    list->AddItem(std::make_unique<CDecisionEntry>(GetController(), *decision, scope, DECISION_TEMPLATE), false);
  list->Relayout();
  // Shown only with the view, or a rebuild while the screen is closed would bring up the list on
  // its own.
  if (IsShown())
    list->Show();
}

// Switches the panel between its two uses by the current tab, then works out the voting text, the
// two target icons and the vote buttons from the selected organisation. It can be called
// repeatedly: the description list is refilled only when its text has changed.
void CDiplomacyView::UpdateLowerPanel()
{
  CFixedWindow* window = GetMainWindow();
  CFixedWindow* voting = window != nullptr ? window->GetWindow("voting_window") : nullptr;
  if (window == nullptr)
    return;
  // The decision side returns here, so the voting text, its hash and the vote buttons stay as they
  // were until another tab is shown.
  if (m_CurrentTab == TAB_DIPLOMACY)
  {
    ShowElement(window->GetIcon("bg_decision"), true);
    ShowElement(GetList("decisions_listbox"), true);
    ShowElement(voting, false);
    SetElementText(window, "dipwindow_label", Localised("INTERDECISION"));
    return;
  }
  SetElementText(window, "dipwindow_label", Localised("VT_VOTING_LABEL"));
  ShowElement(window->GetIcon("bg_decision"), false);
  ShowElement(GetList("decisions_listbox"), false);
  ShowElement(voting, true);
  if (voting == nullptr)
    return;
  CIcon* left = voting->GetIcon("target_left");
  CIcon* right = voting->GetIcon("target_right");
  // Both icons start hidden and come back through ShowFrame only when a running voting has a
  // definition, so no target of an earlier voting stays on screen.
  ShowElement(left, false);
  ShowElement(right, false);

  CString text = Localised("NO_VOTING") + "\n" + Localised("NO_VOTING_DESC") + "\n";
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The id is tested to be above 0 before the cast, since a negative one would turn into a large
  // unsigned id.
  const CDiplomaticOrganisation* organisation =
      state != nullptr && m_SelectedOrganisation > 0
          ? state->GetDiplomaticOrganisation(static_cast<uint32_t>(m_SelectedOrganisation))
          : nullptr;
  const CDiplomaticOrganisationAction* action =
      organisation != nullptr && organisation->HasVoting() ? organisation->GetRunningAction() : nullptr;
  // Each step needs the one before it, so a definition that is not null also means an organisation
  // with a running voting and an action. The code below relies on that and tests the definition
  // alone.
  const CDiplomaticOrganisationActionDefinition* definition = action != nullptr ? action->GetDefinition() : nullptr;
  if (definition != nullptr)
  {
    const CDiplomaticOrganisation::SVoting& ballot = organisation->GetVoting();
    text = CString("\xA7Y") + definition->GetLocalisedName() + "\n\xA7W" +
           definition->GetLocalisedDescription() + "\n\n";
    text += CString("\n\xA7W") + Localised("VOTING_ENDDATE") + "\xA7Y" +
            organisation->GetVotingEnd().ToDisplayText(false, true) + "\xA7W";
    text += CString("\n\xA7W") + Localised("VOTE_COUNT") + "\xA7Y" + CString(ballot.votesCast) + "\xA7W/\xA7G" +
            CString(ballot.canVote) + "\xA7W";
    text += CString("\n\n\xA7W") + Localised("VOTE_EFFECTS") + "\n\n";
    // An action on all lists its effect once per member and shows the organisation on the right;
    // otherwise the effect is described for the action's actor alone.
    if (definition->IsAll())
    {
      for (const CCountryTag& member : organisation->GetMemberTags())
        text += DescribeEffect(definition->GetEffect(), member);
      ShowFrame(left, ballot.initiator.GetIndex());
      ShowFrame(right, static_cast<int32_t>(organisation->GetId()));
    }
    else
    {
      text += DescribeEffect(definition->GetEffect(), action->GetActor());
      ShowFrame(left, ballot.initiator.GetIndex());
      // An actor with index 0 gives no frame of its own, so the initiator takes its place: with
      // initiator 12 and actor 0 both icons show frame 12.
      ShowFrame(right, action->GetActor().GetIndex() != 0 ? action->GetActor().GetIndex() : ballot.initiator.GetIndex());
    }
  }
  else if (organisation != nullptr && !organisation->HasVoting() && !organisation->GetPendingActions().empty())
    text = Localised("ORG_VOTING_ACTIVE");

  // Yes, no and abstain for a member that has not voted on an action aimed elsewhere; the veto besides for one with
  // the right to it; each while the influence pays for it.
  const CCountryTag player = GetPlayerTagOrNull();
  const CCountry* country = player.GetCountry();
  const bool open = definition != nullptr && country != nullptr && organisation->IsMember(player.GetIndex()) &&
                    organisation->GetVote(player.GetIndex()) == CDiplomaticOrganisation::VOTE_NONE &&
                    !(action->GetActor() == player);
  const CFixedPoint influence = country != nullptr ? country->GetDiploInfluence() : CFixedPoint();
  // A cost blocks only when it is above zero and above the influence: 3 against a cost of 5 fails,
  // 5 against 5 passes, and a cost of 0 passes even with negative influence.
  const auto affords = [&influence](EDiplomacyDefine define) {
    const CFixedPoint cost = GetDefine(define);
    return !(influence < cost && cost > CFixedPoint());
  };
  // In the order of VOTE_BUTTONS; yes and no share one cost.
  const bool enabled[] = {open && affords(DEFINE_DIPLOMACY_VOTE_YES_NO_COST), open && affords(DEFINE_DIPLOMACY_VOTE_YES_NO_COST),
                          open && affords(DEFINE_DIPLOMACY_VOTE_ABSTAIN_COST),
                          open && CDiplomaticOrganisation::CanVeto(player) && affords(DEFINE_DIPLOMACY_VOTE_VETO_COST)};
  for (size_t index = 0; index < std::size(VOTE_BUTTONS); ++index)
    EnableButton(voting->GetButton(VOTE_BUTTONS[index]), enabled[index]);

  // The hash stands for the text last put in the list. It is stored only once the list was found
  // and filled, so a missing list is tried again on the next call.
  const int32_t hash = static_cast<int32_t>(std::hash<std::string>{}(text.GetString()));
  if (hash != m_VotingTextHash)
    if (CGuiListbox* description = voting->GetListbox("voting_description"))
    {
      description->DeleteAllItems();
      description->AddTextItem(CString(), text, TEXT_FORMAT_LEFT);
      if (IsShown())
        description->Show();
      m_VotingTextHash = hash;
    }
}

// Updates the rows in place without rebuilding the list; items that are not decision entries are
// passed over.
void CDiplomacyView::RefreshDecisions()
{
  if (CGuiListbox* list = GetList("decisions_listbox"))
    for (int32_t index = 0; index < list->GetItemCount(); ++index)
      if (auto* entry = dynamic_cast<CDecisionEntry*>(list->GetItem(index)))
        entry->Refresh();
}
