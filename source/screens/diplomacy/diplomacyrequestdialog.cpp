/*
 * Runs the confirmation of a diplomatic proposal, from filling the dialog to posting the command.
 * The constructor copies the proposal and fixes the chance text once; Show and the window set-up
 * then work from that stored text. Update closes the dialog unsent as soon as IsValid fails, while
 * OnAgree dates and posts the copy through PostDatedProposal. The view is told of the recipient on
 * each of these ways out. The free functions take any CTorDialog, so other proposal dialogs can
 * share them.
 */
#include "screens/diplomacy/diplomacyrequestdialog.h"

#include "country/country.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/requestdialog.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/textbox.h"
#include "screens/diplomacy/diplomacyview.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

namespace
{
CString Text(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace

// The date is set on the caller's proposal before posting, so the command carries it. Without a
// game state the proposal is posted with the date it already had.
void PostDatedProposal(CInGameIdler* idler, CDiplomaticAction& proposal)
{
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    proposal.SetDate(state->GetCurrentDate());
  PostDiplomaticAction(idler, proposal);
}

// The limits are tested in rising order and the first match wins, so they must stay sorted: 59
// gives DIPCHANCE_MAYBE, 60 DIPCHANCE_LIKELY, and a negative score falls under the first test.
const char* GetAcceptanceChanceKey(int32_t score)
{
  if (score < 1)
    return "DIPCHANCE_IMPOSSIBLE";
  if (score < 10)
    return "DIPCHANCE_VUNLIKELY";
  if (score < 20)
    return "DIPCHANCE_UNLIKELY";
  if (score < 60)
    return "DIPCHANCE_MAYBE";
  if (score < 80)
    return "DIPCHANCE_LIKELY";
  return "DIPCHANCE_VLIKELY";
}

CString GetAcceptanceChanceText(const CDiplomaticAction& proposal)
{
  if (!proposal.RequiresAnswer())
    return CString();
  return Text(GetAcceptanceChanceKey(proposal.GetAIAcceptance()));
}

// The proposal is cloned, so the caller's object need not outlive the dialog.
CStandadDiplomacyDialogue::CStandadDiplomacyDialogue(CInGameIdler* owner, const CDiplomaticAction& proposal,
                                                     CDiplomacyView* view)
    : CTorDialog(owner, CString(TEMPLATE)), m_Proposal(proposal.Clone()), m_View(view)
{
  SetLeftShield(m_Proposal->GetActor());
  SetRightShield(m_Proposal->GetRecipient());
  SetTitle(proposal.GetTitle());
  SetDescription(proposal.GetDescription());
  // Kept as a member because Show needs it again to decide whether the chance elements stay
  // hidden.
  m_ChanceText = GetAcceptanceChanceText(*m_Proposal);
  SetUpProposalWindow(*this, m_ChanceText);
}

// Defined here, where CDiplomaticAction is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete the proposal.
CStandadDiplomacyDialogue::~CStandadDiplomacyDialogue() = default;

void HideProposalChance(const CTorDialog& dialog)
{
  CFixedWindow* window = dialog.GetWindow();
  if (window == nullptr)
    return;
  if (CInstantTextBox* chance = window->GetInstantTextBox("chance_string"))
    chance->Hide();
  if (CButton* background = window->GetButton("diplo_popup_chance_bg"))
    background->Hide();
}

// Every element is looked up and tested on its own, so a layout without one of them still gets the
// rest set.
void SetUpProposalWindow(const CTorDialog& dialog, const CString& chance)
{
  CFixedWindow* window = dialog.GetWindow();
  if (window == nullptr)
    return;
  if (CInstantTextBox* text = window->GetInstantTextBox("chance_string"))
    text->SetText(chance);
  if (chance.IsEmpty())
    HideProposalChance(dialog);
  if (CButton* agree = dialog.GetAgreeButton())
    agree->SetText(Text("ACCEPT"));
  if (CButton* decline = dialog.GetDeclineButton())
    decline->SetText(Text("DECLINE"));
  window->SetMoveable(false);
}

void CStandadDiplomacyDialogue::HideEmptyChance() const
{
  if (m_ChanceText.IsEmpty())
    HideProposalChance(*this);
}

void CStandadDiplomacyDialogue::Show()
{
  // Showing the window shows every element: a proposal without a chance hides its two again.
  CTorDialog::Show();
  HideEmptyChance();
}

void CStandadDiplomacyDialogue::TellView() const
{
  if (m_View != nullptr)
    m_View->OnCountryChanged(m_Proposal->GetRecipient());
}

// The view is told before the close, and the result turns false in the same call.
bool CStandadDiplomacyDialogue::Update()
{
  if (IsOpen() && !IsValid())
  {
    TellView();
    Close();
  }
  return IsOpen();
}

bool CStandadDiplomacyDialogue::IsValid() const
{
  // A recipient that lost its last province is no one to propose to, whatever the kind's own test says.
  const CCountry* recipient = m_Proposal->GetRecipient().GetCountry();
  // The null tests come before the calls that depend on them. A dialog without a view is never
  // valid, so its first Update closes it unsent.
  return m_View != nullptr && m_View->IsShown() && recipient != nullptr && recipient->Exists() &&
         m_Proposal->IsAllowed(nullptr) > 0;
}

void CStandadDiplomacyDialogue::OnAgree()
{
  // A second click before the controller drops the closed dialog sends nothing more.
  if (!IsOpen())
    return;
  PostDatedProposal(GetIdler(), *m_Proposal);
  TellView();
  CTorDialog::OnAgree();
}

// Nothing is posted; the same open test as in OnAgree keeps a repeated click from telling the view
// twice.
void CStandadDiplomacyDialogue::OnDecline()
{
  if (!IsOpen())
    return;
  TellView();
  CTorDialog::OnDecline();
}
