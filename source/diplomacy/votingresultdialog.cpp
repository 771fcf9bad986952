/*
 * Builds the whole dialog in its constructor, from the organisation's running action and the votes
 * still on record. Members are first sorted into the four lists, which then feed the flag rows,
 * the counts and the test for whether the action passed. Only a passed action gets its effects
 * formatted into lines. The dialog keeps its own copies of tags and texts and no link to the
 * organisation, so it stays readable after the voting ends.
 */
#include "diplomacy/votingresultdialog.h"

#include "diplomacy/actionresult.h"
#include "diplomacy/organisation.h"
#include "diplomacy/organisationaction.h"
#include "effect/effect.h"
#include "events/eventscope.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "text/localisedtext.h"
#include "types/flagshield.h"

#include <memory>

namespace
{
// This array and the two after it are indexed by EList, so their order must stay yes, no, abstain,
// veto.
constexpr const char* LIST_BOXES[] = {"voting_yes_countries", "voting_no_countries", "voting_abstain_countries",
                                      "voting_veto_countries"};
constexpr const char* NUMBERS[] = {"voting_yes_number", "voting_no_number", "voting_abstain_number",
                                   "voting_veto_number"};
constexpr const char* LABELS[] = {"VT_YES", "VT_NO", "VT_ABSTAIN", "VT_VETO"};

// Put before a single letter, W or Y here, it forms a markup code inside the text; each caption
// switches to Y for its number and back to W.
const CString ESCAPE("\xA7");

// Tries the instant text box of that name first and the plain one second. A template with neither,
// or no window at all, is passed over silently.
void SetText(const CFixedWindow* window, const char* name, const CString& text)
{
  if (window == nullptr)
    return;
  if (CInstantTextBox* box = window->GetInstantTextBox(CString(name)))
    box->SetText(text);
  else if (CTextBox* plain = window->GetTextBox(CString(name)))
    plain->SetText(text);
}

// A member's row: its flag.
class CVotingMemberItem : public CStandardlistboxItem
{
public:
  CVotingMemberItem(CGui* gui, const CCountryTag& country)
      : CStandardlistboxItem(gui, 0, CString(CVotingResultDialog::MEMBER_TEMPLATE))
  {
    CIcon* flag = GetWindow() != nullptr ? GetWindow()->GetIcon(CString("flag")) : nullptr;
    if (flag == nullptr)
      return;
    // A flag shield takes the country index itself; any other sprite is taken to hold one frame
    // per country, in index order.
    if (auto* shield = dynamic_cast<IFlagShield*>(flag->GetSprite()))
      shield->SetFlag(country.GetIndex(), false);
    else
      flag->SetFrame(country.GetIndex());
  }
};

// One effect of the passed action, as its tooltip line reads.
class CVotingEffectItem : public CStandardlistboxItem
{
public:
  CVotingEffectItem(CGui* gui, const CString& text)
      : CStandardlistboxItem(gui, 0, CString(CVotingResultDialog::EFFECT_TEMPLATE))
  {
    SetText(GetWindow(), "voting_effect_text", text);
  }
};
} // namespace

CVotingResultDialog::CVotingResultDialog(CInGameIdler* idler, const CDiplomaticOrganisation& organisation)
    : CTorDialog(idler, CString(TEMPLATE))
{
  const CDiplomaticOrganisationAction* action = organisation.GetRunningAction();
  const CDiplomaticOrganisationActionDefinition* definition = action != nullptr ? action->GetDefinition() : nullptr;
  const CString name = definition != nullptr ? definition->GetLocalisedName() : CString();
  const CCountryTag actor = action != nullptr ? action->GetActor() : NULL_COUNTRY_TAG;
  SetTitle(name);

  // A member that has not voted falls to the default case and counts as abstaining. With five
  // members, two for, one against, the actor and one other silent, the abstain list holds one. An
  // actor that did vote is listed like any other member.
  for (const CCountryTag& member : organisation.GetMemberTags())
    switch (organisation.GetVote(member.GetIndex()))
    {
    case CDiplomaticOrganisation::VOTE_YES: m_Countries[YES].push_back(member); break;
    case CDiplomaticOrganisation::VOTE_NO: m_Countries[NO].push_back(member); break;
    case CDiplomaticOrganisation::VOTE_VETO: m_Countries[VETO].push_back(member); break;
    default:
      // The country the action concerns has no say in it.
      if (member.GetIndex() != actor.GetIndex())
        m_Countries[ABSTAIN].push_back(member);
      break;
    }

  CGui* gui = idler != nullptr ? idler->GetGui() : nullptr;
  const CFixedWindow* window = GetWindow();
  for (int32_t list = 0; list < LIST_COUNT; ++list)
  {
    if (CGuiListbox* box = GetListBox(CString(LIST_BOXES[list])))
    {
      for (const CCountryTag& country : m_Countries[list])
        box->AddItem(std::make_unique<CVotingMemberItem>(gui, country), false);
      box->Relayout();
    }
    SetText(window, NUMBERS[list],
            ESCAPE + "W" + LocaliseKey(LABELS[list]) + ": " + ESCAPE + "Y" +
                CString(static_cast<int32_t>(m_Countries[list].size())) + ESCAPE + "W");
  }

  const CCountryTag requester = action != nullptr ? action->GetRequester() : NULL_COUNTRY_TAG;
  LocalisedText text = GetText(TEXT_TAG, "VOTING_FINISHED_DESC");
  text.SetArgument(CString("NAME"), organisation.GetLocalisedName());
  // Index 0 is the null tag: an action without a requester is put down to the organisation's
  // leader.
  text.SetArgument(CString("INITIATOR"),
                   CString(requester.GetIndex() == 0 ? organisation.GetLeader().GetName() : requester.GetName()));
  text.SetArgument(CString("ACTOR"), definition != nullptr && definition->IsAll() ? LocaliseKey("AFFECTS_ALL_ACTOR")
                                                                                   : CString(actor.GetName()));
  const CString description = text.ToString(GetDisplayGrammar()) + "\n" + LocaliseKey("VOTING_FINISHED_TEXT");

  // The action passed only with no veto and a tally above 0, so a tally of exactly 0 shows no
  // effects.
  if (m_Countries[VETO].empty() && organisation.GetVoting().tally > 0 && definition != nullptr)
  {
    SetText(window, "voting_notvoted", CString());
    // The effects describe themselves for the country the action concerns, with the organisation's
    // id as the scope's value.
    CEventScope scope;
    scope.country = actor;
    scope.value = static_cast<int32_t>(organisation.GetId());
    for (const CEffect* effect : definition->GetEffect().GetChildren())
    {
      CString line;
      effect->FormatDescription(line, scope, 0, CString(), 0);
      m_EffectLines.push_back(line.Trim());
    }
    if (CGuiListbox* box = GetListBox(CString("effect_list")))
    {
      for (const CString& line : m_EffectLines)
        box->AddItem(std::make_unique<CVotingEffectItem>(gui, line), false);
      box->Relayout();
    }
  }

  SetDescription(description);
  SetTitle(name);
  m_Headline = LocaliseKey("VOTE_POPUP_HEAD") + organisation.GetLocalisedShortName();
  SetText(window, "Headline", m_Headline);
  SetLeftOrganisationShield(CDiplomaticOrganisationTable::Get()->FindIdByOrgTag(organisation.GetOrgTag()));
  SetRightShield(actor);
}
