/*
 * Asks the player to confirm or decline an action within a diplomatic organisation. The
 * constructor fills shields, title and description from the action's definition and keeps only the
 * action and organisation numbers, the target tag and the view pointer. Agreeing looks the
 * organisation and definition up again, announces a vote if one is required, and posts a command
 * to the session. Declining posts nothing. The dialog lives only as long as its diplomacy view is
 * shown, which each update checks.
 */
#include "screens/diplomacy/organisationactiondialog.h"

#include "diplomacy/organisation.h"
#include "diplomacy/organisationaction.h"
#include "diplomacy/organisationcommands.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "screens/diplomacy/diplomacyview.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>
#include <utility>

namespace
{
CString Text(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// Without an idler this yields a default tag, so callers need no null check of their own.
CCountryTag PlayerOf(const CInGameIdler* idler)
{
  return idler != nullptr ? idler->GetPlayerTag() : CCountryTag();
}
} // namespace

CStandardOrganisationActionDialog::CStandardOrganisationActionDialog(CInGameIdler* owner, int32_t action,
                                                                     CDiplomacyView* view, const CCountryTag& target,
                                                                     int32_t organisation)
    : CTorDialog(owner, CString(TEMPLATE)), m_Action(action), m_View(view), m_Target(target),
      m_Organisation(organisation)
{
  SetLeftShield(PlayerOf(owner));
  // Index 0 stands for no target country, so the organisation itself takes the right-hand shield.
  if (target.GetIndex() == 0)
    SetRightOrganisationShield(organisation);
  else
    SetRightShield(target);
  // An action number without a definition leaves title, description and the vote flag as they
  // were.
  if (const CDiplomaticOrganisationActionDefinition* definition =
          COrganisationActionDefinitionTable::Get()->GetDefinition(action))
  {
    SetTitle(definition->GetLocalisedName());
    SetDescription(definition->GetLocalisedDescription());
    m_RequiresVote = definition->RequiresVote();
  }
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  if (CInstantTextBox* chance = window->GetInstantTextBox("chance_string"))
    chance->SetText(CString());
  HideChance();
  if (CButton* agree = GetAgreeButton())
    agree->SetText(Text("ACCEPT"));
  if (CButton* decline = GetDeclineButton())
    decline->SetText(Text("DECLINE"));
  window->SetMoveable(false);
}

CStandardOrganisationActionDialog::~CStandardOrganisationActionDialog() = default;

// Needed after construction and again after every Show, which would otherwise bring both elements
// back.
void CStandardOrganisationActionDialog::HideChance() const
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  if (CInstantTextBox* chance = window->GetInstantTextBox("chance_string"))
    chance->Hide();
  if (CButton* background = window->GetButton("diplo_popup_chance_bg"))
    background->Hide();
}

void CStandardOrganisationActionDialog::Show()
{
  // Showing the window shows every element: an organisation action never has a chance to show.
  CTorDialog::Show();
  HideChance();
}

// Closing happens before the return, so the very call that finds the view gone already reports
// false.
bool CStandardOrganisationActionDialog::Update()
{
  if (IsOpen() && !IsValid())
    Close();
  return IsOpen();
}

// The view is not owned and is dereferenced here, so it must outlive the dialog; a null view
// closes the dialog at its first update.
bool CStandardOrganisationActionDialog::IsValid() const { return m_View != nullptr && m_View->IsShown(); }

void CStandardOrganisationActionDialog::OnAgree()
{
  // A second click before the controller drops the closed dialog sends nothing more.
  if (!IsOpen())
    return;
  CInGameIdler* owner = GetIdler();
  const CCountryTag player = PlayerOf(owner);
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CDiplomaticOrganisation* organisation =
      state != nullptr ? state->GetDiplomaticOrganisation(static_cast<uint32_t>(m_Organisation)) : nullptr;
  const CDiplomaticOrganisationActionDefinition* definition =
      COrganisationActionDefinitionTable::Get()->GetDefinition(m_Action);
  // These conditions guard only the announcement: if the organisation or definition can't be
  // found, the command below is still posted.
  if (m_RequiresVote && owner != nullptr && organisation != nullptr && definition != nullptr)
  {
    const CString recipient = definition->IsAll() ? Text("AFFECTS_ALL_ACTOR") : m_Target.GetName();
    // The notice is a separate dialog, filled completely before the move hands it to the idler and
    // leaves this pointer empty.
    auto info = std::make_unique<CTorDialog>(owner, "DefaultInfoDialog");
    LocalisedText title = GetText(TEXT_TAG, "VOTING_STARTED_TITLE");
    title.SetArgument(CString("NAME"), organisation->GetLocalisedName());
    info->SetTitle(title.ToString(GetDisplayGrammar()));
    LocalisedText description = GetText(TEXT_TAG, "VOTING_STARTED_DESC");
    description.SetArgument(CString("ISSUE"), definition->GetLocalisedName());
    description.SetArgument(CString("INITIATOR"), player.GetName());
    description.SetArgument(CString("RECIPIENT"), recipient);
    info->SetDescription(description.ToString(GetDisplayGrammar()));
    owner->AddUpdateable(std::move(info));
  }
  // Posted with or without a vote; it gets numbers and tags, not the pointers looked up above.
  if (CSession* session = owner != nullptr ? owner->GetSession() : nullptr)
    session->PostCommand(std::make_unique<CCreateOrganisationActionCommand>(m_Organisation, m_Action, player, m_Target));
  CTorDialog::OnAgree();
}

void CStandardOrganisationActionDialog::OnDecline()
{
  if (!IsOpen())
    return;
  CTorDialog::OnDecline();
}
