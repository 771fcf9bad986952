// The in-game screen's battle plans: the window toggled from the menu bar, the plans shown on the map or not, and
// the window's turn in each frame between the GUI and the map.
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "orders/battleplanmanager.h"
#include "screens/battleplan/battleplanwindow.h"
#include "screens/ingamescreen.h"

#include <memory>

namespace
{
constexpr const char* WINDOW_BUTTON = "menubar_mission";
constexpr const char* SHOW_BUTTON = "menubar_plans_toggle";
} // namespace

void CInGameScreen::BuildBattlePlanWindow()
{
  // The manager comes first, because the window is built on it and its show setting decides the
  // toggle button's first frame.
  CBattlePlanManager& manager = GetBattlePlanManager(*this);
  m_BattlePlanWindow = std::make_unique<CBattlePlanWindow>(*this, manager);
  m_BattlePlanWindow->Hide();
  CBattlePlanWindow* window = m_BattlePlanWindow.get();
  // The handler holds a bare pointer, so it is valid only as long as m_BattlePlanWindow keeps this
  // window. Building another window must set the handler again, as this function does.
  manager.SetPlansChangedHandler([window] { window->OnPlansChanged(); });
  if (CButton* button = m_MenuBar != nullptr ? m_MenuBar->GetButton(SHOW_BUTTON) : nullptr)
    button->SetFrame(manager.GetShowPlans() ? 1 : 2);
}

bool CInGameScreen::IsBattlePlanWindowOpen() const
{
  return m_BattlePlanWindow != nullptr && m_BattlePlanWindow->IsWindowOpen();
}

void CInGameScreen::ToggleBattlePlanWindow()
{
  if (m_BattlePlanWindow == nullptr)
    return;
  if (m_BattlePlanWindow->IsWindowOpen())
    m_BattlePlanWindow->Hide();
  else
    m_BattlePlanWindow->Show();
}

void CInGameScreen::ToggleShowPlans()
{
  CButton* button = m_MenuBar != nullptr ? m_MenuBar->GetButton(SHOW_BUTTON) : nullptr;
  // Leaves before the setting is touched, so without the button the plans cannot be toggled here
  // and the frame never disagrees with the setting.
  if (button == nullptr)
    return;
  CBattlePlanManager& manager = GetBattlePlanManager(*this);
  manager.SetShowPlans(!manager.GetShowPlans());
  // Read back from the manager after the change: frame 1 while plans are shown, 2 while not.
  button->SetFrame(manager.GetShowPlans() ? 1 : 2);
}

void CInGameScreen::UpdateBattlePlanWindow()
{
  if (m_BattlePlanWindow == nullptr)
    return;
  m_BattlePlanWindow->UpdateDrawing(m_InputEvents);
  // Set anew at each update, so the button follows the window however it was closed. Frame 2 needs
  // the window open and its tools window present and visible.
  if (CButton* button = m_MenuBar != nullptr ? m_MenuBar->GetButton(WINDOW_BUTTON) : nullptr)
    button->SetFrame(m_BattlePlanWindow->IsWindowOpen() && m_BattlePlanWindow->GetToolsWindow() != nullptr &&
                             m_BattlePlanWindow->GetToolsWindow()->IsVisible()
                         ? 2
                         : 1);
}
