/*
 * Turns clicks on the main menu's buttons into view changes and keeps the multiplayer mode that
 * the setup room reads. Each handler that starts a game path sets the mode before it asks the
 * front end to switch. The mode lives in one variable of this unit, and its setter passes the
 * matching flag on to the game state. Two helpers give the program's version and strip blanks from
 * typed text.
 */
#include "frontend/frontendview.h"

#include "app/application.h"
#include "frontend/frontend.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "state/currentgamestate.h"

namespace
{
int32_t s_MultiplayerMode = 0;
} // namespace

void SetMultiplayerMode(int32_t mode)
{
  s_MultiplayerMode = mode;
  CCurrentGameState::GetInstance()->SetMultiplayer(mode != 0);
}

int32_t GetMultiplayerMode() { return s_MultiplayerMode; }

// The glues stand in the order of BUTTONS, because the loops pair button and glue by index. A new
// or moved button needs the same change in both lists and in the count of 7.
CFrontEndState::CFrontEndState(CFrontEnd* frontEnd, CFixedWindow* window)
    : CFrontEndView(frontEnd), m_Window(window),
      m_Observers{{this, &CFrontEndState::OnSettings}, {this, &CFrontEndState::OnSinglePlayer},
                  {this, &CFrontEndState::OnMultiPlayer}, {this, &CFrontEndState::OnNudge},
                  {this, &CFrontEndState::OnExit},     {this, &CFrontEndState::OnCredits},
                  {this, &CFrontEndState::OnTutorial}}
{
  for (int32_t index = 0; index < 7; ++index)
    if (CButton* button = Button(index))
      button->AddObserver(&m_Observers[index]);
}

CFrontEndState::~CFrontEndState()
{
  for (int32_t index = 0; index < 7; ++index)
    if (CButton* button = Button(index))
      button->RemoveObserver(&m_Observers[index]);
}

CButton* CFrontEndState::Button(int32_t index) const
{
  return m_Window != nullptr ? m_Window->GetButton(BUTTONS[index]) : nullptr;
}

void CFrontEndState::Show()
{
  if (m_Window != nullptr)
    m_Window->Show();
}

void CFrontEndState::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

void CFrontEndState::OnSettings() { GetFrontEnd()->SetView(CFrontEnd::VIEW_SETTINGS); }

void CFrontEndState::OnSinglePlayer()
{
  // The mode comes first, since the game setup view reads it when it is reset, activated and
  // shown.
  SetMultiplayerMode(0);
  GetFrontEnd()->PrepareView(CFrontEnd::VIEW_GAME_SETUP);
  GetFrontEnd()->SetView(CFrontEnd::VIEW_GAME_SETUP);
}

void CFrontEndState::OnMultiPlayer()
{
  SetMultiplayerMode(1);
  GetFrontEnd()->SetView(CFrontEnd::VIEW_MULTIPLAYER);
}

void CFrontEndState::OnNudge() { GetFrontEnd()->RequestNudgeTool(); }

void CFrontEndState::OnExit() { GetFrontEnd()->Quit(); }

void CFrontEndState::OnCredits() { GetFrontEnd()->SetView(CFrontEnd::VIEW_CREDITS); }

void CFrontEndState::OnTutorial() { GetFrontEnd()->SetView(CFrontEnd::VIEW_TUTORIAL); }

CVersion ApplicationVersion()
{
  const CApplication* application = ::GetApplication();
  return application != nullptr ? application->GetBuildVersion() : CVersion();
}

// For "  Bob \n" the first kept index is 2 and the last 4, so 3 characters remain. Text of blanks
// alone returns early, as there is no first index to count from.
CString Trimmed(const CString& text)
{
  const std::string& whole = text.GetStdString();
  const char* const blanks = " \t\n";
  const size_t first = whole.find_first_not_of(blanks);
  if (first == std::string::npos)
    return CString();
  const size_t last = whole.find_last_not_of(blanks);
  return CString(whole.substr(first, last - first + 1).c_str());
}
