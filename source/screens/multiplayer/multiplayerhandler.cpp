/*
 * Turns two session events into a pause, a set of commands and a window with the choices left. A
 * client that left leads to OnPlayersLost, which frees the countries by command and remembers them
 * in m_AICountries; they stay there, over several losses if need be, until OnAIButton hands them
 * over. A lost connection leads to OnHostLost, which pauses through the controller directly and
 * sets m_HostLost, after which Show hides the continue button. ForgetSession must run before the
 * session dies, since each handler posts through that pointer.
 */
#include "screens/multiplayer/multiplayerhandler.h"

#include "commands/chatmessage.h"
#include "commands/controlcommands.h"
#include "commands/setupcommands.h"
#include "commands/startaicommand.h"
#include "core/log.h"
#include "gui/button.h"
#include "gui/chatmessage.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>
#include <utility>

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar()); }
} // namespace

// Each button is looked up on its own, so a window that lacks one still works. Without a window
// the session is observed all the same: Show and SetText then simply skip the elements.
CMultiplayerHandler::CMultiplayerHandler(CInGameIdler& controller, CGui* gui, std::function<void()> openSaveMenu)
    : m_Controller(controller), m_Session(controller.GetSession()), m_OpenSaveMenu(std::move(openSaveMenu))
{
  m_Window = gui != nullptr && gui->GetType(WINDOW) != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  if (m_Window != nullptr)
  {
    m_Window->Hide();
    if (CButton* button = m_Window->GetButton("continue_button"))
      button->AddObserver(&m_ContinueObserver);
    if (CButton* button = m_Window->GetButton("save_button"))
      button->AddObserver(&m_SaveObserver);
    // The element named "quit_button" serves as the button for OnAIButton, hence the caption set
    // here.
    if (CButton* button = m_Window->GetButton("quit_button"))
    {
      button->AddObserver(&m_AIObserver);
      button->SetText(CString("AI"));
    }
  }
  else if (gui != nullptr)
    KLOG(LOG_KESTREL_ERROR) << "No window type '" << WINDOW << "'" << std::endl;
  if (m_Session != nullptr)
    m_Session->AddObserver(this);
}

// The observers are members of this object, so they must come off the buttons before it goes. The
// GUI is asked first whether it still knows the window, as the pointer may outlive the window.
CMultiplayerHandler::~CMultiplayerHandler()
{
  ForgetSession();
  if (m_Window != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(m_Window))
  {
    for (const auto& [name, observer] :
         {std::pair<const char*, CButtonObserver*>{"continue_button", &m_ContinueObserver},
          {"save_button", &m_SaveObserver},
          {"quit_button", &m_AIObserver}})
      if (CButton* button = m_Window->GetButton(name))
        button->RemoveObserver(observer);
    m_Window->Hide();
    m_Window->Destroy();
  }
}

// The null pointer left behind makes later button presses post nothing, and a second call, such as
// the destructor's, does nothing.
void CMultiplayerHandler::ForgetSession()
{
  if (m_Session != nullptr)
    m_Session->RemoveObserver(this);
  m_Session = nullptr;
}

void CMultiplayerHandler::OnSessionInfo(int32_t event)
{
  if (event == SESSION_EVENT_CLIENT_LEFT)
    OnPlayersLost();
  else if (event == SESSION_EVENT_CONNECTION_LOST)
    OnHostLost();
}

void CMultiplayerHandler::OnPlayersLost()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (m_Session == nullptr || state == nullptr)
    return;
  const std::vector<int32_t> lost = m_Session->TakeLostMachines();
  if (lost.empty())
    return;
  SetText("Title", Localised("PLAYER_LOST_TITLE"));
  CString names;
  for (const CPlayer& player : m_LostPlayers)
    names += player.GetName();
  for (const int32_t machine : lost)
  {
    m_LostPlayers.push_back(state->FindPlayerByMachine(machine));
    names += m_LostPlayers.back().GetName();
  }
  LocalisedText description = GetText(TEXT_TAG, CString("PLAYER_LOST_DESC"));
  // The finished text is used twice, in the window and in the chat message below.
  description.SetArgument(CString("playername"), names);
  const CString text = description.ToString(GetDisplayGrammar());
  SetText("Description", text);
  // Only the host, which alone hears of machines that left, speaks for them: every machine runs what it posts.
  for (const CPlayer& player : m_LostPlayers)
  {
    m_Session->PostCommand(std::make_unique<CAddPlayer>(player.GetName(), player.GetMachineId(), false));
    // An observer's machine held no country.
    if (!player.GetCountry().IsValid())
      continue;
    // The country is only freed and noted here; the computer gets it when OnAIButton runs.
    m_Session->PostCommand(
        std::make_unique<CSetCountryControllerCommand>(CCountryTag(), player.GetCountry(), player.GetMachineId()));
    m_AICountries.push_back(player.GetCountry());
  }
  Show(true);
  // Only the players are dropped. The countries stay noted, so if one event loses France and a
  // later one Italy, a single press of the button hands over both.
  m_LostPlayers.clear();
  const CPlayer local = state->GetLocalPlayer();
  // OnContinueButton posts this same command with the same flags to lift a pause, so it must not
  // be posted while the game is already paused: it would set the game running.
  if (!m_Controller.IsPaused())
    m_Session->PostCommand(std::make_unique<CPauseGame>(local.GetName(), false, false));
  const CCountryTag& country = local.GetCountry();
  m_Session->PostCommand(std::make_unique<CChatMessageCommand>(
      std::make_unique<CCountryChatMessage>(country.GetIndex(), country.GetName(), text, local.GetName(),
                                            std::vector<CString>{}, true),
      &state->GetChatBuffer(), CString()));
}

// The hard pause is a toggle, so it is asked for only when not already on; a second call would
// otherwise release it. A missing game state only costs the player's name.
void CMultiplayerHandler::OnHostLost()
{
  // Held, so that no pause command of this machine's own could let the game run on alone.
  if (!m_Controller.IsHardPaused())
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    m_Controller.TogglePause(true, state != nullptr ? state->GetLocalPlayer().GetName() : CString());
  }
  // Must be set before Show, which reads it to decide whether the continue button is hidden.
  m_HostLost = true;
  SetText("Title", Localised("SERVER_LOST_TITLE"));
  SetText("Description", Localised("SERVER_LOST_DESC"));
  Show(true);
}

// The pause command is posted only while paused, since it would otherwise stop a running game. The
// window closes even when nothing could be posted.
void CMultiplayerHandler::OnContinueButton()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (m_Controller.IsPaused() && m_Session != nullptr && state != nullptr)
    m_Session->PostCommand(std::make_unique<CPauseGame>(state->GetLocalPlayer().GetName(), false, false));
  Show(false);
}

// Calling an empty std::function throws, so the hook is tested first. The window stays open,
// leaving the other choices at hand.
void CMultiplayerHandler::OnSaveButton()
{
  if (m_OpenSaveMenu)
    m_OpenSaveMenu();
}

// The list is emptied even without a session, so a second press cannot hand over the same
// countries again.
void CMultiplayerHandler::OnAIButton()
{
  if (m_Session != nullptr)
    HandCountriesToAI(*m_Session, m_AICountries);
  m_AICountries.clear();
  Show(false);
}

// The wanted state is recorded before the window is tested, so IsShown answers true after a loss
// even when there is no window.
void CMultiplayerHandler::Show(bool shown)
{
  m_Shown = shown;
  if (m_Window == nullptr)
    return;
  if (!shown)
  {
    m_Window->Hide();
    return;
  }
  m_Window->Show();
  m_Window->BringToFront();
  // After the host was lost nothing can lift the pause.
  if (CButton* button = m_Window->GetButton("continue_button"); button != nullptr && m_HostLost)
    button->Hide();
}

void CMultiplayerHandler::SetText(const char* box, const CString& text)
{
  if (m_Window == nullptr)
    return;
  if (CTextBox* textBox = m_Window->GetTextBox(box))
    textBox->SetText(text);
}
