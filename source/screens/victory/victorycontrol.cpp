// The in-game screen's victory conditions: the view toggled from the menu bar and the question asked when the
// game finishes.
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "screens/ingamescreen.h"
#include "screens/victory/confirmvictory.h"
#include "screens/victory/triggeredmodifiersview.h"
#include "screens/victory/victoryview.h"
#include "state/currentgamestate.h"

#include <memory>

void CInGameScreen::ToggleVictoryConditionsView()
{
  if (m_VictoryView == nullptr)
    return;
  if (m_VictoryView->IsVisible())
    m_VictoryView->Hide();
  else
    m_VictoryView->Show();
  UpdateVictoryConditionsView();
}

void CInGameScreen::UpdateVictoryConditionsView()
{
  if (m_VictoryView == nullptr)
    return;
  const bool shown = m_VictoryView->IsVisible();
  if (shown)
    m_VictoryView->Update();
  if (CButton* button = m_MenuBar != nullptr ? m_MenuBar->GetButton("menubar_goals_button") : nullptr)
    button->SetFrame(shown ? 2 : 1);
  if (CTriggeredModifiersView* modifiers = m_VictoryView->GetTriggeredModifiersView())
  {
    modifiers->Update();
    modifiers->FollowMenuButton(m_MenuBar != nullptr ? m_MenuBar->GetButton("menubar_modifiers_button") : nullptr);
  }
}

void CInGameScreen::ConfirmResign()
{
  AddUpdateable(std::make_unique<CConfirmVictoryConditionResign>(this));
  // A network game's pause is its players' to ask for, through the session.
  if (!IsPaused() && !IsMultiplayer())
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    TogglePause(false, state != nullptr ? state->GetLocalPlayer().GetName() : CString());
  }
}
