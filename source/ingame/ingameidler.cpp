/*
 * Runs the in-game screen frame by frame and keeps the state that the world model asks it about.
 * Update measures the real time, and UpdateFrame passes it to the animations, the game clock and
 * the battle plans, with the dialogs, AIs and automatic save in between. Speed steps go to the
 * session as commands, while a pause is posted only in a network game and is otherwise toggled
 * here. Selection changes act at once or wait in a queue until ApplyPendingSelection. The game
 * state may be missing, so most methods look it up on each call and do without it.
 */
#include "ingame/fullscreen.h"
#include "ingame/ingameidler.h"

#include "animation/animationmanager.h"
#include "audio/sound.h"
#include "commands/controlcommands.h"
#include "core/random.h"
#include "diplomacy/diplomacydialogs.h"
#include "diplomacy/diplomessagehandler.h"
#include "diplomacy/proposalanswers.h"
#include "gfx/graphicssettings.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/inputevent.h"
#include "gui/packedposition.h"
#include "ingame/mapcamera.h"
#include "messages/messagehandler.h"
#include "net/session.h"
#include "nuclear/doomsdayclock.h"
#include "orders/battleplanmanager.h"
#include "province/province.h"
#include "scene/graphics.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "system/clock.h"
#include "system/mouse.h"
#include "system/systeminterface.h"
#include "system/keynames.h"
#include "system/windowmessages.h"
#include "text/localisedtext.h"
#include "unit/unit.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
// The selected objects in order, without those a walk of the selection has flagged as removed.
std::vector<CSelectable*> SelectedObjects(const CSelection& selection)
{
  std::vector<CSelectable*> objects;
  for (const auto* node = selection.GetList().GetHead(); node != nullptr; node = node->next)
    if (!node->removed)
      objects.push_back(node->value);
  return objects;
}

// The doomsday clock on the screen of the game's controller; nothing without a game or a controller.
void ShowDoomsdayClock(int32_t value)
{
  if (CCurrentGameState* state = CCurrentGameState::GetExisting())
    if (CInGameIdler* idler = state->GetInGameIdler())
      idler->UpdateDoomsdayClock(value);
}
} // namespace

CInGameIdler::CInGameIdler() : CInGameIdler(nullptr, nullptr, nullptr) {}

CInGameIdler::CInGameIdler(CSession* session) : CInGameIdler(session, nullptr, nullptr) {}

CInGameIdler::CInGameIdler(CSession* session, CTorApplication* application, CTorGraphics* graphics)
    : m_Application(application), m_Graphics(graphics), m_Camera(std::make_unique<CMapCamera>(g_Graphics))
{
  // The hook carries no controller of its own: ShowDoomsdayClock looks up the game state's current
  // one at each call.
  CDoomsdayClock::SetDisplayHook(ShowDoomsdayClock);
  SetSession(session);
  // The row of request icons exists from here on, even without a container, because Stop,
  // UpdateDialogs and QueueRequestDialog use it without a null test.
  m_DiploMessages = std::make_unique<CDiploMessageHandler>(this, nullptr, GetClockSeconds());
}

CInGameIdler::~CInGameIdler()
{
  // In a destructor this call runs this class's own Stop, not one from a derived class, and the
  // members it clears are still alive.
  Stop();
  ForgetBattlePlanManager(this);
}

void CInGameIdler::Stop()
{
  CTorIdler::Stop();
  m_DiploMessages->Clear();
}

void CInGameIdler::StartDiploMessages(CFixedWindow* container)
{
  // Emptied first, because the assignment below destroys the old row only after the new one has
  // been built.
  m_DiploMessages->Clear();
  m_DiploMessages = std::make_unique<CDiploMessageHandler>(this, container, GetClockSeconds());
}


void CInGameIdler::RemoveOpenEventWindow(const CEvent* event)
{
  const auto found = std::find(m_OpenEventWindows.begin(), m_OpenEventWindows.end(), event);
  // One entry goes per call, so an event added twice stays listed until it is removed twice.
  if (found != m_OpenEventWindows.end())
    m_OpenEventWindows.erase(found);
}

bool CInGameIdler::HasOpenEventWindow(const CEvent* event) const
{
  return std::find(m_OpenEventWindows.begin(), m_OpenEventWindows.end(), event) != m_OpenEventWindows.end();
}

void CInGameIdler::GetDialogTooltip(SToolTipText& result, CGuiObject* object)
{
  result = SToolTipText();
  if (object == nullptr || object->GetName() != "message_dialog")
    return;
  GetUpdateableTooltip(result, object);
}

void CInGameIdler::UpdateDialogs()
{
  UpdateUpdateables();
  m_DiploMessages->Update(GetClockSeconds());
}

CGui* CInGameIdler::GetGui() const { return g_Gui; }

void CInGameIdler::GetMouseTooltip(SToolTipText& result)
{
  result = SToolTipText();
  CGui* gui = GetGui();
  CGuiObject* element = gui != nullptr ? gui->GetHoverObject() : nullptr;
  if (element == nullptr)
    return;
  GetElementTooltip(result, element);
  // The label is looked up once: the tooltip is built every frame.
  static const CString shortcutLabel = GetText(TEXT_TAG, CString("SHORTCUT")).ToString(GetDisplayGrammar());
  // The shortcut fills the third text only if the element left it empty and the key has a name to
  // show.
  if (const auto* button = dynamic_cast<const CButton*>(element);
      button != nullptr && result.third.IsEmpty() && !KeyNameOfKeyEvent(button->GetShortcut()).IsEmpty())
    result.third = shortcutLabel + KeyNameOfKeyEvent(button->GetShortcut());
  const CPoint<int32_t> mouse = m_Mouse != nullptr ? m_Mouse->GetPosition() : m_Cursor;
  // The position travels packed in one number: a cursor at (100, 200) puts the tooltip at (140,
  // 220).
  result.number = static_cast<int32_t>(PackPosition(mouse.x + 40, mouse.y + 20));
}

CCountryTag CInGameIdler::GetPlayerTag() const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetCountry() : CCountryTag();
}

CPoint<int32_t> CInGameIdler::GetScreenSize() const
{
  // One coordinate other than zero is enough to count as a size set by hand; (0, 0) means none was
  // set and the back buffer is asked.
  if (m_ScreenSize.x != 0 || m_ScreenSize.y != 0 || g_Graphics == nullptr)
    return m_ScreenSize;
  CPoint<int32_t> size;
  g_Graphics->GetScreenSize(size);
  return size;
}

void CInGameIdler::RestartFrameClock()
{
  m_FrameClock.reset(GetSystem()->CreateClock());
  m_FrameClock->Start();
  // Both times start at the new clock's reading, so the next frame is measured from here and not
  // from the clock that was replaced.
  m_LastFrameTime = m_FrameClock->GetTime();
  m_ClockSeconds = m_LastFrameTime;
}

float CInGameIdler::MeasureFrameSeconds()
{
  if (m_FrameClock == nullptr)
    RestartFrameClock();
  const double now = m_FrameClock->GetTime();
  // The difference is taken in double and only then narrowed, so short frames stay exact after a
  // long run: 5000.52 - 5000.50 gives 0.02.
  const float seconds = static_cast<float>(now - m_LastFrameTime);
  m_LastFrameTime = now;
  m_ClockSeconds = now;
  return seconds;
}

void CInGameIdler::Update(bool)
{
  // The time is read before any work, so what this frame spends on updating and drawing counts
  // towards the next frame's seconds.
  UpdateFrame(MeasureFrameSeconds());
  UpdateTooltip();
  // Black until the map draws its terrain; no view shows a scene before the map has one.
  DrawFrame(true, nullptr, nullptr);
}

void CInGameIdler::UpdateFrame(float seconds)
{
  AdvanceAnimations(seconds);
  UpdateDialogsAndProposals();
  FeedClock(seconds);
  TickAIs();
  AutoSave();
  // The plans get the real seconds even while the game is paused; a controller without a manager
  // skips them.
  if (CBattlePlanManager* plans = FindBattlePlanManager(this))
    plans->OnFrame(seconds, IsMultiplayer());
}

void CInGameIdler::AdvanceAnimations(float seconds)
{
  if (CAnimationManager* animations = GetAnimationManager())
    animations->AdvanceTime(seconds);
}

void CInGameIdler::UpdateDialogsAndProposals()
{
  UpdateDialogs();
  AskLocalPlayerAboutProposals(*this);
}

void CInGameIdler::FeedClock(float seconds)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  // The grace runs on real time and before the pause test, since it has to run down while the game
  // is paused. It stops at zero: 0.01 left and a frame of 0.02 gives 0.
  if (m_PauseCountdown > 0.0f)
    m_PauseCountdown = std::max(0.0f, m_PauseCountdown - seconds);
  if (!m_Paused)
    state->AdvanceClock(seconds);
}

void CInGameIdler::TickAIs()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  // The AI's work of the frame is marked for the random module.
  SetRandomModeFlag(true);
  // The AIs have their turn in a paused game too; only the clock is held back by the pause.
  state->TickAllAIs();
  SetRandomModeFlag(false);
}

int32_t CInGameIdler::GetMachineId() const
{
  const CSession* session = GetSession();
  return session != nullptr ? session->GetMachineId() : CSession::FIRST_MACHINE_ID;
}

void CInGameIdler::TogglePause(bool value, const CString& playerName)
{
  // The name and the grace are taken only when a running game is about to pause. Turning an
  // ordinary pause into a hard one therefore keeps the first player's name and remaining time.
  if (!m_Paused)
  {
    m_PausedBy = playerName;
    m_PauseCountdown = PAUSE_GRACE_SECONDS;
  }
  if (value)
  {
    // Both flags are tested because SetPaused can end the pause and leave the hard flag set; the
    // call then pauses the game again instead of resuming it.
    if (m_HardPause && m_Paused)
    {
      m_HardPause = false;
      m_Paused = false;
    }
    else
    {
      m_HardPause = true;
      m_Paused = true;
    }
    return;
  }
  if (m_HardPause)
    return;
  // If A pauses and B asks 10 seconds later, 20 seconds remain and B is refused, while A may
  // resume at once. After 30 seconds any name may.
  if (m_Paused && m_PauseCountdown > 0.0f && playerName != m_PausedBy)
    return;
  m_Paused = !m_Paused;
}

namespace
{
// Speed steps belong to the clock: in a network game only its owner's take effect.
bool MaySteerTheClock(const CSession* session)
{
  return session != nullptr && (session->GetKind() == SESSION_KIND_LOCAL || session->IsServer());
}

bool IsNetworkGame(const CSession* session) { return session != nullptr && session->GetKind() != SESSION_KIND_LOCAL; }

void Click()
{
  if (CSound* sound = GetSoundDevice())
    sound->PlayByName("click");
}
} // namespace

void CInGameIdler::PostSpeedStep(std::unique_ptr<CCommand> step)
{
  CSession* session = GetSession();
  // The leading :: picks the free function, which the member of the same name would otherwise
  // hide. A refused step is destroyed with the parameter, without a click.
  if (!::MaySteerTheClock(session))
    return;
  session->PostCommand(std::move(step));
  Click();
}

void CInGameIdler::RequestSpeedUp() { PostSpeedStep(std::make_unique<CIncreaseGameSpeedCommand>()); }

void CInGameIdler::RequestSlowDown() { PostSpeedStep(std::make_unique<CDecreaseGameSpeedCommand>()); }

void CInGameIdler::RequestPause(bool onlyPause)
{
  CSession* session = GetSession();
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  // In a network game the pause is only posted here and m_Paused is left alone. Without a game
  // state there is no player name to send, so the pause is toggled locally.
  if (IsNetworkGame(session) && state != nullptr)
  {
    session->PostCommand(std::make_unique<CPauseGame>(state->GetLocalPlayer().GetName(), false, onlyPause));
    return;
  }
  // With onlyPause a game already paused is left as it is, since TogglePause would resume it.
  if (!onlyPause || !m_Paused)
    TogglePause(false, state != nullptr ? state->GetLocalPlayer().GetName() : CString());
}

bool CInGameIdler::MaySteerTheClock() const { return ::MaySteerTheClock(GetSession()); }

bool CInGameIdler::IsMultiplayer() const { return m_Multiplayer || IsNetworkGame(GetSession()); }

bool CInGameIdler::SetMultiplayer(bool multiplayer)
{
  // GetInstance is used here, not GetExisting, because the flag needs a game state to be stored
  // in.
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  state->SetMultiplayer(multiplayer);
  m_Multiplayer = multiplayer;
  return state->IsMultiplayer();
}

void CInGameIdler::AddMessageLogEntry(std::unique_ptr<CMessage> message)
{
  if (message == nullptr)
    return;
  // The oldest entry makes room before the new one is added: at 200 entries one is dropped and the
  // log is back at 200.
  if (m_MessageLog.size() >= MAX_MESSAGE_LOG_ENTRIES)
    m_MessageLog.pop_front();
  m_MessageLog.push_back(std::move(message));
}

void CInGameIdler::QueueRequestDialog(std::unique_ptr<CTorDialog> dialog, int32_t code, const CCountryTag& actor)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // The dialog is owned by the parameter, so returning here deletes it.
  if (dialog == nullptr || state == nullptr || !state->FindPlayerByMachine(GetMachineId()).IsFirst())
    return;
  m_DiploMessages->AddIcon(std::move(dialog), static_cast<uint32_t>(code), actor);
}

void CInGameIdler::Select(CUnit* unit)
{
  if (unit != nullptr && !m_Selection.Contains(*unit))
    m_Selection.Add(*unit);
}

void CInGameIdler::Deselect(CUnit* unit)
{
  if (unit != nullptr)
  {
    m_Selection.Remove(*unit);
    return;
  }
  // Each object told of its deselection may change the selection: the walk is over a copy.
  for (CSelectable* object : SelectedObjects(m_Selection))
    m_Selection.Remove(*object);
}

void CInGameIdler::AddPendingUnits(CUnit* unit)
{
  if (unit != nullptr)
  {
    // Nothing leaves the selection yet; the request takes effect when ApplyPendingSelection runs.
    m_PendingSelection.QueueDeselection(*unit);
    return;
  }
  for (CSelectable* object : SelectedObjects(m_Selection))
    m_PendingSelection.QueueDeselection(*object);
}

void CInGameIdler::AddPendingObject(CSelectable* object)
{
  if (object != nullptr)
    m_PendingSelection.QueueSelection(*object);
}

CProvince* CInGameIdler::GetSelectedProvince() const
{
  CSelectable* first = m_Selection.GetFirst();
  if (m_Selection.GetCount() != 1 || first == nullptr || first->GetSelectionKind() != SELECTION_PROVINCE)
    return nullptr;
  return dynamic_cast<CProvince*>(first);
}

CUnit* CInGameIdler::GetSelectedUnit() const
{
  CSelectable* first = m_Selection.GetFirst();
  if (first == nullptr)
    return nullptr;
  const int32_t kind = first->GetSelectionKind();
  // Only armies must be selected alone: three navies give the first of them, three armies give
  // null.
  if (kind == SELECTION_NAVY || kind == SELECTION_AIR || (kind == SELECTION_ARMY && m_Selection.GetCount() == 1))
    return dynamic_cast<CUnit*>(first);
  return nullptr;
}

bool CInGameIdler::IsSelected(const CSelectable* object) const
{
  return object != nullptr && m_Selection.Contains(*object);
}

bool CInGameIdler::HasSelectionKindZero() const
{
  for (const CSelectable* object : SelectedObjects(m_Selection))
    if (object->GetSelectionKind() == SELECTION_ARMY)
      return true;
  return false;
}

void CInGameIdler::ClearUnitSelection()
{
  std::vector<CSelectable*> units;
  // The units are gathered first because removing them changes the list being walked. Other
  // selected objects, such as a province, stay selected.
  for (CSelectable* object : m_Selection.GetList())
  {
    const int32_t kind = object->GetSelectionKind();
    if (kind == SELECTION_ARMY || kind == SELECTION_NAVY || kind == SELECTION_AIR)
      units.push_back(object);
  }
  for (CSelectable* unit : units)
    m_Selection.Remove(*unit);
}

void CInGameIdler::Start()
{
  // Without graphics the base class's Start is not run either.
  if (g_Graphics == nullptr)
    return;
  // The front end's types are released before the in-game ones load, so the two sets are not held
  // together.
  g_Graphics->UnloadObjectTypes(CObjectType::LOAD_FRONTEND);
  g_Graphics->LoadObjectTypes(CObjectType::LOAD_INGAME);
  CTorIdler::Start();
}

void CInGameIdler::HandleInput(CInputEvent& event)
{
  // The window procedure passes Enter as a system key only with Alt held.
  if (event.isKey == 0 || event.key != VK_RETURN || event.message != static_cast<int32_t>(WM_SYSKEYDOWN))
    return;
  ToggleFullScreen(g_Graphics);
}
