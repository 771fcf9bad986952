/*
 * Asks the player to confirm the end of a research or of a goal and turns the agreement into
 * commands. Each constructor sets shields, description and title, then lets Present place and show
 * the window if there is one. Nothing in the country is changed here: OnAgree posts commands to
 * the session and then hands over to CTorDialog. The technology is held by reference and the
 * controller by pointer, so both must outlive the dialog.
 */
#include "screens/technology/technologyabortdialog.h"

#include "commands/researchcommands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "screens/technology/technologyview.h"
#include "technology/researchgoals.h"
#include "technology/technology.h"
#include "text/localisedtext.h"

#include <memory>
#include <string>

namespace
{
CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The window type also serves offers with an acceptance chance, which a stop has not.
void HideChance(const CFixedWindow& window)
{
  if (CInstantTextBox* chance = window.GetInstantTextBox("chance_string"))
  {
    chance->SetText(CString());
    chance->Hide();
  }
  // The background is looked up as a button and as an icon, so it is hidden whichever kind the
  // layout made it.
  if (CButton* background = window.GetButton("diplo_popup_chance_bg"))
    background->Hide();
  if (CIcon* background = window.GetIcon("diplo_popup_chance_bg"))
    background->Hide();
}

// Both dialogs stand still in the middle of the screen, in front.
void Present(CTorDialog& dialog, CInGameIdler* controller)
{
  CFixedWindow* window = dialog.GetWindow();
  if (window == nullptr)
    return;
  HideChance(*window);
  window->SetMoveable(false);
  // The screen's size comes from the controller; without one the dialog is still shown, but not
  // centred.
  if (controller != nullptr)
    dialog.CentreOnScreen(controller->GetScreenSize());
  dialog.Show();
  dialog.BringToFront();
  // Shown with the window, they are hidden again.
  HideChance(*window);
}
} // namespace

CTechnologyAbortDialog::CTechnologyAbortDialog(const CTechnology& technology, CInGameIdler* controller)
    : CTorDialog(controller, TEMPLATE), m_Technology(technology), m_Owner(controller)
{
  // Without a controller an empty tag is used. Both shields get the player's tag, since no second
  // country takes part.
  const CCountryTag player = controller != nullptr ? controller->GetPlayerTag() : CCountryTag();
  SetLeftShield(player);
  SetRightShield(player);
  LocalisedText description = GetText(TEXT_TAG, "CANCEL_RESEARCH_DESC");
  description.SetArgument("NAME", technology.GetName());
  SetDescription(description.ToString(GetDisplayGrammar()));
  SetTitle(Localised("CANCEL_RESEARCH_TITLE"));
  // The texts above are handed to the base class even without a window; the buttons and the
  // placing below need one.
  if (GetWindow() == nullptr)
    return;
  if (CButton* agree = GetAgreeButton())
    agree->SetText(Localised("YES"));
  if (CButton* decline = GetDeclineButton())
    decline->SetText(Localised("NO"));
  Present(*this, controller);
}

CTechnologyAbortDialog::~CTechnologyAbortDialog() = default;

void CTechnologyAbortDialog::OnAgree()
{
  // Without a controller or a session no command is posted, but the base class still handles the
  // agreement.
  if (CSession* session = m_Owner != nullptr ? m_Owner->GetSession() : nullptr)
    session->PostCommand(std::make_unique<CStopResearchCommand>(m_Owner->GetPlayerTag(), &m_Technology));
  CTorDialog::OnAgree();
}

CGoalAbortDialog::CGoalAbortDialog(const CTechnology& goal, CInGameIdler* controller, CTechnologyView* screen,
                                   int32_t count)
    : CTorDialog(controller, TEMPLATE), m_Goal(goal), m_Owner(controller), m_Screen(screen)
{
  const CCountryTag player = controller != nullptr ? controller->GetPlayerTag() : CCountryTag();
  SetLeftShield(player);
  SetRightShield(player);
  LocalisedText description = GetText(TEXT_TAG, "CANCEL_GOAL_DESC");
  description.SetArgument("NAME", goal.GetName());
  // The number is the one passed at opening. OnAgree reads the starts anew, so the researches it
  // stops can differ from the number told.
  description.SetArgument("NUM", CString(std::to_string(count).c_str()));
  SetDescription(description.ToString(GetDisplayGrammar()));
  SetTitle(Localised("CANCEL_GOAL_TITLE"));
  if (GetWindow() != nullptr)
    Present(*this, controller);
}

CGoalAbortDialog::~CGoalAbortDialog() = default;

void CGoalAbortDialog::OnAgree()
{
  CSession* session = m_Owner != nullptr ? m_Owner->GetSession() : nullptr;
  const CCountryTag player = m_Owner != nullptr ? m_Owner->GetPlayerTag() : CCountryTag();
  // The tag is tested first, so the country is looked up only for a valid player.
  CCountry* country = player.IsValid() ? player.GetCountry() : nullptr;
  if (session != nullptr && country != nullptr)
  {
    // The stops are posted ahead of the drop because they are read from the notes kept under the
    // goal, which the drop removes.
    for (const CTechnology* technology : CResearchGoals(*country).GetStarts(m_Goal))
      session->PostCommand(std::make_unique<CStopResearchCommand>(player, technology));
    // The goal and its notes go on every machine alike, by command.
    session->PostCommand(std::make_unique<CSetTechGoalCommand>(player, &m_Goal, CSetTechGoalCommand::DROP_GOAL));
  }
  if (m_Screen != nullptr)
  {
    m_Screen->RebuildGoalList();
    m_Screen->RebuildResearchList();
  }
  CTorDialog::OnAgree();
}
