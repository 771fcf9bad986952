/*
 * Keeps the setup room's game options and per-area automation switches, and ties them to the
 * buttons and text boxes of one window. The game state holds the settings in force; the indexes
 * here are a working copy that is read from it, stepped by a click and compared with it again. A
 * difference is announced in the room's chat log, and the new values leave as session commands
 * instead of being written to the state. The window may be absent: the indexes are still read and
 * only the display work is skipped.
 */
#include "frontend/gamesetup/gameoptions.h"

#include "commands/setupcommands.h"
#include "frontend/frontend.h"
#include "frontend/gamesetup.h"
#include "gui/button.h"
#include "gui/chatmessage.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/textbox.h"
#include "net/session.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <memory>

namespace
{
CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The area's buttons and box share its name: "<name>_next", "<name>_prev", "<name>_box".
constexpr const char* AREA_NAMES[CGameOptions::SHOWN_AREAS] = {"diplomacy", "production", "technology", "politics",
                                                               "intel"};
// Runs parallel to AREA_NAMES: an entry's position is the area number used for m_Automation,
// GetAutomation and the posted command, so both tables must keep the same order.
constexpr const char* AREA_LABELS[CGameOptions::SHOWN_AREAS] = {"FE_SETTING_DIPLOMACY", "FE_SETTING_PRODUCTION",
                                                                "FE_SETTING_TECHNOLOGY", "FE_SETTING_POLITICS",
                                                                "FE_SETTING_INTEL"};
// BindOptionButtons pairs these names with observers by position, so a reordering here must be
// repeated there.
constexpr const char* GAME_BUTTONS[] = {"difficulty_prev", "difficulty_next", "arcade_prev", "arcade_next"};

// The order of the values is a contract with the game state, whose numbers are used directly as
// indexes: difficulty 2 shows DIFF_NORMAL and mode 1 shows ARCADE_MODE. Texts are localised here,
// once. A null label leaves the option's label unset.
CGameOptions::SOption MakeOption(const char* label, std::initializer_list<const char*> values)
{
  CGameOptions::SOption option;
  if (label != nullptr)
    option.label = Localised(label);
  for (const char* value : values)
    option.values.push_back(Localised(value));
  return option;
}

std::string Name(const char* area, const char* part) { return std::string(area) + "_" + part; }
} // namespace

const CString& CGameOptions::SOption::GetValueText() const
{
  // Static because the method returns a reference; an index outside the list, negative included,
  // gives this empty text.
  static const CString none;
  return index >= 0 && index < static_cast<int32_t>(values.size()) ? values[static_cast<size_t>(index)] : none;
}

void CGameOptions::SOption::Step(bool forward)
{
  const auto count = static_cast<int32_t>(values.size());
  if (count == 0)
    return;
  // Wraps at both ends. Adding count before subtracting keeps the dividend from going negative at
  // index 0: with five values, back from 0 gives (0 + 5 - 1) % 5 = 4, and forward from 4 gives 5 %
  // 5 = 0.
  index = forward ? (index + 1) % count : (index + count - 1) % count;
}

// The automation glues use the handler slot that passes the clicked button, so a single observer
// serves the "next" buttons of all shown areas and another the "prev" buttons; OnAutomation finds
// the area from the button.
CGameOptions::CGameOptions(CGameSetup* room)
    : m_Room(room), m_DifficultyPrevObserver(this, &CGameOptions::OnDifficultyPrev),
      m_DifficultyNextObserver(this, &CGameOptions::OnDifficultyNext),
      m_ArcadePrevObserver(this, &CGameOptions::OnArcadePrev),
      m_ArcadeNextObserver(this, &CGameOptions::OnArcadeNext),
      m_AutomationNextObserver(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               &CGameOptions::OnAutomationNext),
      m_AutomationPrevObserver(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               &CGameOptions::OnAutomationPrev)
{
  m_Difficulty =
      MakeOption("FE_DIFFICULTY", {"DIFF_VERY_EASY", "DIFF_EASY", "DIFF_NORMAL", "DIFF_HARD", "DIFF_VERY_HARD"});
  m_Arcade = MakeOption("FE_ARCADE", {"STANDARD_MODE", "ARCADE_MODE"});
  for (int32_t area = 0; area < AREA_COUNT; ++area)
    m_Automation[static_cast<size_t>(area)].option =
        MakeOption(area < SHOWN_AREAS ? AREA_LABELS[area] : nullptr, {"OPT_PLAYER_CONTROL", "OPT_AICONTROL"});
}

CGameOptions::~CGameOptions() { CloseWindow(); }

void CGameOptions::CreateWindow()
{
  CloseWindow();
  CGui* gui = m_Room->GetFrontEnd()->GetGui();
  m_Window = gui != nullptr ? gui->CreateWindow(WINDOW) : nullptr;
  if (m_Window == nullptr)
    return;
  m_Window->SetScope(CGameSetup::SCOPE);
  BindOptionButtons();
}

void CGameOptions::CloseWindow()
{
  // These pointers belong to the window's buttons and must not outlive it, or a later click could
  // be matched against a destroyed button.
  for (SAutomation& automation : m_Automation)
    automation.next = automation.prev = nullptr;
  CFixedWindow* window = m_Window;
  m_Window = nullptr;
  // The GUI may have ended before the room, and its windows with it.
  if (window == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(window))
    return;
  window->Hide();
  window->Destroy();
}

// Runs for each newly created window, since the observers are attached to that window's own
// buttons. A button missing from the layout is skipped.
void CGameOptions::BindOptionButtons()
{
  if (m_Window == nullptr)
    return;
  const std::pair<const char*, CButtonObserverGlue<CGameOptions>*> game[] = {
      {GAME_BUTTONS[0], &m_DifficultyPrevObserver},
      {GAME_BUTTONS[1], &m_DifficultyNextObserver},
      {GAME_BUTTONS[2], &m_ArcadePrevObserver},
      {GAME_BUTTONS[3], &m_ArcadeNextObserver}};
  for (const auto& [name, glue] : game)
    if (CButton* button = m_Window->GetButton(name))
      button->AddObserver(glue);
  for (int32_t area = 0; area < SHOWN_AREAS; ++area)
  {
    SAutomation& automation = m_Automation[static_cast<size_t>(area)];
    automation.next = m_Window->GetButton(Name(AREA_NAMES[area], "next").c_str());
    automation.prev = m_Window->GetButton(Name(AREA_NAMES[area], "prev").c_str());
    if (automation.next != nullptr)
      automation.next->AddObserver(&m_AutomationNextObserver);
    if (automation.prev != nullptr)
      automation.prev->AddObserver(&m_AutomationPrevObserver);
  }
  EnableGameButtons();
}

void CGameOptions::EnableGameButtons() const
{
  if (m_Window == nullptr)
    return;
  // A client follows the host's choice; every player sets his own switches.
  const bool client = GetMultiplayerMode() == 2;
  for (const char* name : GAME_BUTTONS)
    if (CButton* button = m_Window->GetButton(name))
    {
      if (client)
        button->Disable();
      else
        button->Enable();
    }
}

// Overwrites the working copy, so a step that has not reached the game state is lost. Without a
// game state the indexes stay as they were. Areas that have no controls are read too, because
// ApplyOptions compares every area.
void CGameOptions::TakeIndexes()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  const CGamePlaySettings& settings = state->GetGamePlaySettings();
  m_Difficulty.index = settings.GetDifficulty();
  m_Arcade.index = settings.GetMode();
  const CPlayer& player = state->FindPlayerByMachine(m_Room->GetLocalPlayer().GetMachineId());
  for (int32_t area = 0; area < AREA_COUNT; ++area)
    m_Automation[static_cast<size_t>(area)].option.index = player.GetAutomation(area);
}

void CGameOptions::RefreshOptions()
{
  TakeIndexes();
  Show();
  RefreshOptionTexts();
}

void CGameOptions::Show()
{
  if (m_Window == nullptr)
    return;
  m_Window->Show();
  m_Window->BringToFront();
}

void CGameOptions::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

void CGameOptions::RefreshOptionTexts()
{
  TakeIndexes();
  if (m_Window == nullptr)
    return;
  const auto write = [this](const std::string& name, const SOption& option)
  {
    // The literal is split because a hex escape takes every hex digit that follows: joined, F
    // would be read as part of the escape.
    if (CTextBox* box = m_Window->GetTextBox(name.c_str()))
      box->SetText(CString("\xA7" "F") + option.GetValueText());
  };
  write("difficulty_box", m_Difficulty);
  write("arcade_box", m_Arcade);
  for (int32_t area = 0; area < SHOWN_AREAS; ++area)
    write(Name(AREA_NAMES[area], "box"), m_Automation[static_cast<size_t>(area)].option);
  EnableGameButtons();
}

// Expects the indexes to be already stepped and the game state still to hold the old values, as
// the comparison decides what is announced. With difficulty 2 in the state and 3 here, one chat
// line appears.
void CGameOptions::ApplyOptions()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  const std::vector<int32_t> values{m_Difficulty.index, m_Arcade.index};
  const CGamePlaySettings& settings = state->GetGamePlaySettings();
  if (settings.GetDifficulty() != m_Difficulty.index)
    AnnounceOptionChange(m_Difficulty);
  if (settings.GetMode() != m_Arcade.index)
    AnnounceOptionChange(m_Arcade);
  CSession* session = m_Room->GetSession();
  const int32_t machine = m_Room->GetLocalPlayer().GetMachineId();
  const CPlayer& player = state->FindPlayerByMachine(machine);
  // Every machine's days read the switches: they change through this machine's player's command, never here alone.
  for (int32_t area = 0; area < AREA_COUNT; ++area)
  {
    const SOption& option = m_Automation[static_cast<size_t>(area)].option;
    if (option.index == player.GetAutomation(area))
      continue;
    AnnounceOptionChange(option);
    // The command needs both a session and a player of this machine in the game state; lacking
    // either, the change is only announced.
    if (session != nullptr && state->HasPlayerOfMachine(machine))
      session->PostCommand(std::make_unique<CSetAutomationCommand>(machine, area, option.index));
  }
  // Sent by every machine but a client, even when just an automation switch changed. Difficulty
  // comes first in the list, then the mode.
  if (session != nullptr && GetMultiplayerMode() != 2)
    session->PostCommand(std::make_unique<CSetGamePlayOptions>(values));
}

void CGameOptions::AnnounceOptionChange(const SOption& option) const
{
  LocalisedText text = GetText(TEXT_TAG, "OPTION_CHANGED");
  text.SetArgument("FROM", option.label);
  text.SetArgument("TO", option.GetValueText());
  // Lives on the stack and goes straight to this machine's room, not through the session; the room
  // must not keep the pointer after the call.
  CSystemChatMessage line(text.ToString(GetDisplayGrammar()));
  m_Room->OnChatMessage(&line);
}

void CGameOptions::OnDifficultyPrev()
{
  m_Difficulty.Step(false);
  ApplyOptions();
}

void CGameOptions::OnDifficultyNext()
{
  m_Difficulty.Step(true);
  ApplyOptions();
}

void CGameOptions::OnArcadePrev()
{
  m_Arcade.Step(false);
  ApplyOptions();
}

void CGameOptions::OnArcadeNext()
{
  m_Arcade.Step(true);
  ApplyOptions();
}

void CGameOptions::OnAutomationNext(CButton* button) { OnAutomation(button, true); }

void CGameOptions::OnAutomationPrev(CButton* button) { OnAutomation(button, false); }

void CGameOptions::OnAutomation(CButton* button, bool forward)
{
  // Areas without bound buttons hold null pointers, so the null check keeps a null button from
  // matching one of them.
  for (SAutomation& automation : m_Automation)
    if (button != nullptr && (forward ? automation.next : automation.prev) == button)
    {
      automation.option.Step(forward);
      ApplyOptions();
      RefreshOptionTexts();
      return;
    }
}
