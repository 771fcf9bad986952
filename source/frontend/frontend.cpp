/*
 * Runs the program while no game is played: the menu views, the map behind them and the hand-over
 * to the in-game screen. Start loads the artwork and builds the render view and the windows,
 * Update drives a frame, and Stop takes down what Start made. One view is current, named by
 * m_CurrentView, and it is hidden before another is activated. Within a frame the GUI gets the
 * input events before the map and the camera do, and drawing follows once they have been used up.
 * Sessions and resets go through the hooks given at construction.
 */
#include "frontend/frontend.h"

#include "app/application.h"
#include "app/exiting.h"
#include "app/systemsettings.h"
#include "app/windowinterface.h"
#include "frontend/guiobjects.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "config/directorysettings.h"
#include "config/settings.h"
#include "core/log.h"
#include "files/virtualfilesystem.h"
#include "gfx/texturefile.h"
#include "frontend/creditsscreen.h"
#include "frontend/frontendview.h"
#include "frontend/gamesetup.h"
#include "frontend/lobbyclient/metaserverinterface.h"
#include "frontend/multiplayermenu.h"
#include "frontend/settingsscreen.h"
#include "frontend/tutorial/tutorialscreen.h"
#include "graphics/maprightclickmenu.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "gui/torgui.h"
#include "ingame/localplayersetup.h"
#include "ingame/mapcamera.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "messages/messagehandler.h"
#include "net/session.h"
#include "province/province.h"
#include "scene/renderview.h"
#include "screens/ingamescreen.h"
#include "screens/nudge/nudgeidler.h"
#include "screens/screenshot.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "system/clock.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/systeminterface.h"
#include "system/windowmessages.h"
#include "text/localisedtext.h"

#include <sstream>
#include <utility>

namespace
{
constexpr int32_t NORMAL_CURSOR = 0;
constexpr int32_t BUSY_CURSOR = 1;
constexpr int32_t F11 = 122;
// The render view's camera.
constexpr float FIELD_OF_VIEW = 0.785f;
constexpr float NEAR_PLANE = 8.0f;
constexpr float FAR_PLANE = 250.0f;

CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The low half holds x and the high half y: Packed(10, 10) is 10 * 65536 + 10 = 655370. The mask
// keeps the sign bits of a negative x out of y.
uint32_t Packed(int32_t x, int32_t y)
{
  return (static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) << 16);
}

// The menu's fixed points lie on a full-size world; on a smaller map the camera looks at the map's centre
// instead, so that the map stands behind the menu.
void PlaceMenuCamera(CMapCamera& camera, float x, float y)
{
  const CMap* map = GetMap();
  // On a map of 1000 by 800 the point 2900, 1100 lies outside, so the camera goes to 500, 400.
  // With no map, or one without a size, the point is used as given.
  if (map != nullptr && map->GetWidth() > 0 && map->GetHeight() > 0 &&
      (x < 0.0f || y < 0.0f || x >= static_cast<float>(map->GetWidth()) || y >= static_cast<float>(map->GetHeight())))
  {
    x = static_cast<float>(map->GetWidth()) / 2.0f;
    y = static_cast<float>(map->GetHeight()) / 2.0f;
  }
  camera.SetPosition(x, y);
}
} // namespace

CFrontEnd::CFrontEnd(CTorGraphics* graphics, CGui* gui, CTorApplication* application, SFrontEndHooks hooks)
    : m_ExitObserver(this, &CFrontEnd::Quit), m_PlayerTag(), m_Graphics(graphics), m_Application(application),
      m_Hooks(std::move(hooks)), m_Gui(gui)
{
  m_PendingGame.playerName = Localised("FE_PLAYER");
  m_Camera = std::make_unique<CMapCamera>(graphics);
  // The registry is given this object's address, so the destructor has to take it out again.
  ReloadRegistry::Add(LAYOUT_FILE, this);
  if (m_Gui != nullptr)
    m_Gui->SetLabel("click");
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  state->SetGameRunning(false);
  state->RefreshAllCountries();
  m_RenderTimer.reset(GetSystem()->CreateClock());
  if (m_RenderTimer != nullptr)
    m_RenderTimer->Start();
  PlaceMenuCamera(*m_Camera, 2900.0f, 1100.0f);
  m_Camera->SetHeight(900.0f);
  m_Camera->SetZoomLocked(true);
  // The model's controller pointers name the in-game controller alone: under the front end they name none.
  if (CMap* map = GetMap())
    map->SetIdler(nullptr);
  state->SetInGameIdler(nullptr);
  CMessageHandler::Get().Disable();
}

CFrontEnd::~CFrontEnd()
{
  // Done first, so that a change of the layout file cannot reach an object whose screens are being
  // taken down.
  ReloadRegistry::Remove(LAYOUT_FILE, this);
  DestroyScreens();
  m_InputEvents.RemoveAll();
}

void CFrontEnd::LogTiming(const char* text)
{
  // The caller's text brings the opening bracket and this line the closing one: with the stamp at
  // 2 and the time at 2.5, "Mapflags <" is logged as "Mapflags <0.5>". Moving the stamp makes the
  // next call measure from here.
  const float now = GetTime();
  KLOG(LOG_TIMING) << text << now - m_Stamp << ">" << std::endl;
  m_Stamp = now;
}

void CFrontEnd::Start()
{
  KLOG(LOG_KERNEL_RELEASE) << "entering frontend..." << std::endl;
  m_Stamp = GetTime();
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  state->ResetPlayers();
  if (m_Graphics != nullptr)
  {
    m_Graphics->ShowLoadingScreen(Localised("LOAD_GFX"), true, false);
    // The in-game artwork is let go before the front end's is loaded, so that the two sets need
    // not be held together.
    m_Graphics->UnloadObjectTypes(CObjectType::LOAD_INGAME);
    m_Graphics->LoadObjectTypes(CObjectType::LOAD_FRONTEND);
  }
  LogTiming("Initialising frontend artwork <");
  // Made only when there is none; Stop deletes the view and nulls the pointer, so a later Start
  // makes a new one.
  if (m_RenderView == nullptr && m_Graphics != nullptr)
  {
    CPoint<int32_t> screen;
    m_Graphics->GetScreenSize(screen);
    const CCamera& camera = *m_Camera;
    // The aspect ratio falls back to 1 for a screen of height 0, which cannot be divided by.
    m_RenderView = m_Graphics->CreateRenderView(
        camera.GetEyePosition(), camera.GetLookAtPoint(), Vector3(0.0f, 0.0f, 1.0f), false, FIELD_OF_VIEW,
        screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 1.0f, NEAR_PLANE, FAR_PLANE,
        true, 0, Packed(screen.x, screen.y));
  }
  KLOG(LOG_KERNEL_RELEASE) << "entering frontend...init map" << std::endl;
  if (m_Hooks.initGraphicalMap)
    m_Hooks.initGraphicalMap();
  // Taken again after the hook, so the "Mapflags" time below leaves out the setting up of the map.
  m_Stamp = GetTime();
  // Asked for after the hook has run. It may still be null, and the steps that need a map are then
  // passed over.
  CTorGraphicalMap* map = GetGraphicalMap();
  if (map != nullptr)
  {
    map->SetView(m_RenderView);
    map->RefreshProvinceModels();
  }
  m_FrameTimer.reset(GetSystem()->CreateClock());
  if (m_FrameTimer != nullptr)
    m_FrameTimer->Start();
  LogTiming("Mapflags <");
  KLOG(LOG_KERNEL_RELEASE) << "tor idler restore" << std::endl;
  CTorIdler::Start();
  LogTiming("Device objects <");
  // The first build of the screens takes the same path as a reload of the layout file, so both
  // give the same windows and views.
  OnFileChanged();
  KLOG(LOG_KERNEL_RELEASE) << "reloaded" << std::endl;
  if (map != nullptr)
    map->SetCamera(m_Camera.get());
  if (m_Mouse != nullptr)
    m_Mouse->SetCursor(NORMAL_CURSOR);
  LogTiming("frontend screens <");
  KLOG(LOG_TIMING) << "\n\n\nTotal loadtime was " << GetTime() << " seconds.\n\n\n";
  if (map != nullptr)
  {
    map->ResetMapMode();
    map->RefreshAll();
    map->RefreshMapColors(true);
  }
  CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  options.SetLayerMask(LAYER_MASK);
  options.SetMode(MAP_MODE);
  state->SetGameRunning(false);
  // The four map refreshes of every country, owed to the first frame.
  RequestUpdate(15, -1);
  state->SetTutorialChapter(0);
  // The main menu is current by now, as OnFileChanged has activated it. It is hidden by hand here
  // because Activate does not hide the view it replaces.
  if (state->IsAIStopped() && m_Views[VIEW_TUTORIAL] != nullptr)
  {
    m_Views[static_cast<size_t>(m_CurrentView)]->Hide();
    Activate(VIEW_TUTORIAL);
  }
  if (m_Graphics != nullptr)
    m_Graphics->ReleaseLoadingScreens();
  if (m_Gui != nullptr)
  {
    // Lives from Start to Stop and is no part of DestroyScreens, so a reload of the layout file
    // leaves it standing.
    m_RightClickMenu = m_Gui->CreateWindow(RIGHT_CLICK_MENU);
    if (m_RightClickMenu != nullptr)
      m_RightClickMenu->Hide();
  }
  KLOG(LOG_KERNEL_RELEASE) << "done frontend" << std::endl;
}

// The caller must make sure that the index is in range and its view built, as SetView does. The
// index is stored before the view's own Activate runs, so whatever that calls already finds the
// new view as the current one.
void CFrontEnd::Activate(int32_t index)
{
  m_CurrentView = index;
  CFrontEndView* view = m_Views[static_cast<size_t>(index)].get();
  view->Activate();
  view->Show();
}

bool CFrontEnd::OnFileChanged()
{
  // On a reload the menu becomes current before the screens go, so the view in use is hidden in
  // the normal way. On the first call from Start there are no views and this is passed over.
  if (m_Views[VIEW_MAIN_MENU] != nullptr)
  {
    m_Views[static_cast<size_t>(m_CurrentView)]->Hide();
    Activate(VIEW_MAIN_MENU);
  }
  DestroyScreens();
  if (m_Gui == nullptr)
    return false;
  m_TooltipBox = m_Gui->CreateTextBox("ToolTip");
  if (m_TooltipBox != nullptr)
    m_TooltipBox->Hide();
  m_MainWindow = m_Gui->CreateWindow(MAIN_WINDOW);
  if (m_MainWindow != nullptr)
  {
    if (CTextBox* label = m_MainWindow->GetTextBox("version_label"))
    {
      CApplication* application = ::GetApplication();
      CString text = application != nullptr ? application->GetVersion().ToString() : CString();
      const CDirectorySettings* directories = GetDirectorySettings();
      // The mod's name is localised and put after the version with four spaces and "Mod: "
      // between; without a mod the label is the version alone.
      if (directories != nullptr && !directories->GetModName().IsEmpty())
        text = text + "    Mod: " + GetText(TEXT_TAG, directories->GetModName()).ToString(GetDisplayGrammar());
      label->SetText(text);
    }
    m_MainWindow->Show();
    m_MainWindow->CloseWindows();
  }
  m_LobbyWindow = m_Gui->CreateWindow(LOBBY_WINDOW);
  if (m_LobbyWindow != nullptr)
    m_LobbyWindow->Hide();
  CFixedWindow* menu = m_MainWindow != nullptr ? m_MainWindow->GetWindow(MAIN_MENU) : nullptr;
  // The windows have to be made before the views, which take pointers to them. A window that could
  // not be made reaches its view as null.
  m_Views[VIEW_GAME_SETUP] = std::make_unique<CGameSetup>(this, m_LobbyWindow);
  m_Views[VIEW_GAME_SETUP]->Hide();
  m_Views[VIEW_MULTIPLAYER] = std::make_unique<CMultiplayerMenuView>(
      this, m_MainWindow != nullptr ? m_MainWindow->GetWindow("multiplayer_menu") : nullptr,
      m_MainWindow != nullptr ? m_MainWindow->GetWindow("multiplayer_connect_menu") : nullptr);
  m_Views[VIEW_MULTIPLAYER]->Hide();
  m_Views[VIEW_LOBBY_CLIENT] = std::make_unique<CMetaserverInterface>(this);
  m_Views[VIEW_LOBBY_CLIENT]->Hide();
  m_Views[VIEW_MAIN_MENU] = std::make_unique<CFrontEndState>(this, menu);
  m_Views[VIEW_MAIN_MENU]->Show();
  // This button is watched by the front end itself and not by a view. The pointer is kept so that
  // DestroyScreens can take the observer off.
  m_ExitButton = menu != nullptr ? menu->GetButton("exit_button") : nullptr;
  if (m_ExitButton != nullptr)
    m_ExitButton->AddObserver(&m_ExitObserver);
  m_Views[VIEW_SETTINGS] = std::make_unique<CFrontendSettingsScreen>(this);
  m_Views[VIEW_SETTINGS]->Hide();
  m_Views[VIEW_CREDITS] = std::make_unique<CCreditsScreen>(this, m_Gui, m_Graphics);
  m_Views[VIEW_CREDITS]->Hide();
  m_Views[VIEW_TUTORIAL] = std::make_unique<CTutorialScreen>(
      this, m_MainWindow != nullptr ? m_MainWindow->GetWindow(CTutorialScreen::PANEL) : nullptr);
  // Hidden first, so the menu goes through the same order of Hide, Activate and Show as in a
  // change of view.
  m_Views[VIEW_MAIN_MENU]->Hide();
  Activate(VIEW_MAIN_MENU);
  return true;
}

void CFrontEnd::DestroyScreens()
{
  // Must come before the windows go, as the button belongs to a menu inside the main window.
  if (m_ExitButton != nullptr)
    m_ExitButton->RemoveObserver(&m_ExitObserver);
  // Stop and the destructor both come through here; with the pointer nulled, the second pass does
  // not touch a button that is gone.
  m_ExitButton = nullptr;
  // The views let go of the windows' buttons before the windows go.
  for (std::unique_ptr<CFrontEndView>& view : m_Views)
    view.reset();
  Dismiss(m_LobbyWindow);
  Dismiss(m_TooltipBox);
  Dismiss(m_MainWindow);
  m_CurrentView = VIEW_MAIN_MENU;
}

CFrontEndView* CFrontEnd::GetView(int32_t index) const
{
  // Null stands for an index out of range as well as for an empty place, so callers need a single
  // test.
  return index >= 0 && index < VIEW_COUNT ? m_Views[static_cast<size_t>(index)].get() : nullptr;
}

void CFrontEnd::SetViewAt(int32_t index, std::unique_ptr<CFrontEndView> view)
{
  // The view that held the place is destroyed. With an index out of range it is the passed view
  // that is destroyed, when the parameter ends.
  if (index >= 0 && index < VIEW_COUNT)
    m_Views[static_cast<size_t>(index)] = std::move(view);
}

void CFrontEnd::SetView(int32_t index)
{
  // Tested before anything is hidden, so a refused change leaves the current view on the screen.
  if (GetView(index) == nullptr)
  {
    KLOG(LOG_KERNEL_RELEASE) << "Front-end view " << index << " is not built yet" << std::endl;
    return;
  }
  // The player may scroll the map during game setup; RestoreMenuScreen locks it again.
  if (index == VIEW_GAME_SETUP)
    m_Camera->SetScrollLocked(false);
  if (CFrontEndView* current = GetView(m_CurrentView))
    current->Hide();
  Activate(index);
}

void CFrontEnd::PrepareView(int32_t index)
{
  if (CFrontEndView* view = GetView(index))
    view->Reset();
}

void CFrontEnd::RequestNudgeTool()
{
  // The placement tool replaces the front end for the rest of the program.
  if (CApplication* application = ::GetApplication())
    application->SetIdler(new CNudgeIdler(m_Graphics, m_Gui, m_Application));
}

void CFrontEnd::SetPendingGame(const SPendingGame& game) { m_PendingGame = game; }

int32_t CFrontEnd::GetLocalMachineId() const
{
  // Without a session this machine counts as the first one.
  const CSession* session = GetGameSession();
  return session != nullptr ? session->GetMachineId() : CSession::FIRST_MACHINE_ID;
}

void CFrontEnd::ResetWorld()
{
  if (m_Hooks.resetWorld)
    m_Hooks.resetWorld();
}

void CFrontEnd::ResetGame(bool clear)
{
  // The two resets exclude each other: true runs the world hook, false the game hook, and a hook
  // that is not set does nothing.
  if (clear)
    ResetWorld();
  else if (m_Hooks.resetGame)
    m_Hooks.resetGame();
}

CSession* CFrontEnd::GetGameSession() const
{
  // The hook, when set, decides alone and m_OwnSession is not looked at. The reading and the
  // setting hook therefore belong together: with one of them missing, a session that was set would
  // not be the one read back.
  return m_Hooks.gameSession ? m_Hooks.gameSession() : m_OwnSession.get();
}

void CFrontEnd::SetGameSession(CSession* session)
{
  // Without the hook the front end becomes the owner, and the session it held is deleted. Setting
  // the same pointer again is passed over, because reset with the pointer already held would
  // delete the session and keep its address.
  if (m_Hooks.setGameSession)
    m_Hooks.setGameSession(session);
  else if (session != m_OwnSession.get())
    m_OwnSession.reset(session);
}

// Unlike the game session this one has no member to fall back on: without the hooks there is no
// second session.
CSession* CFrontEnd::GetSecondSession() const { return m_Hooks.secondSession ? m_Hooks.secondSession() : nullptr; }

void CFrontEnd::SetSecondSession(CSession* session)
{
  if (m_Hooks.setSecondSession)
    m_Hooks.setSecondSession(session);
}

void CFrontEnd::SetLobbyWindow(CFixedWindow* window) { m_LobbyWindow = window; }

void CFrontEnd::RestoreMenuScreen()
{
  if (m_MainWindow != nullptr)
  {
    m_MainWindow->Show();
    m_MainWindow->CloseWindows();
  }
  if (m_LobbyWindow != nullptr)
    m_LobbyWindow->Hide();
  // Undoes what SetView allowed for game setup, then brings the camera back from wherever the
  // player had scrolled.
  m_Camera->SetScrollLocked(true);
  PlaceMenuCamera(*m_Camera, 2950.0f, 1550.0f);
}

void CFrontEnd::Quit()
{
  CFixedWindow* menu = m_MainWindow != nullptr ? m_MainWindow->GetWindow(MAIN_MENU) : nullptr;
  // Disabled so that no other screen can be opened while the program is closing.
  for (const char* name : {"exit_button", "settings_button", "single_player_button", "multi_player_button",
                           "credits_button", "tutorial_button"})
    if (CButton* button = menu != nullptr ? menu->GetButton(name) : nullptr)
      button->Disable();
  SetExiting(true);
  if (CMusic* music = GetMusicDevice())
    music->Stop();
  // Update posts the quit message again in every frame while this is set, so leaving does not rest
  // on the single post below.
  m_Quit = true;
  if (m_Mouse != nullptr)
    m_Mouse->SetCursor(BUSY_CURSOR);
  if (WindowInterface* window = GetWindowInterface())
    window->PostQuitMessage(0);
}

void CFrontEnd::CenterOnProvince(CProvince* province)
{
  if (province == nullptr)
    return;
  const CProvinceTemplate* place = province->GetTemplate();
  if (place == nullptr)
    return;
  const CMapPoint& point = place->GetCityPosition();
  // Looks 20 map units beside the city in y, so the city does not stand at the very centre.
  m_Camera->SetPosition(point.x, point.y - 20.0f);
}

void CFrontEnd::SelectBookmark(CBookmark* bookmark)
{
  // Sent to the setup view whether or not it is the current one, and dropped while that view is
  // not built.
  if (CFrontEndView* setup = GetView(VIEW_GAME_SETUP))
    setup->SelectBookmark(bookmark);
}

void CFrontEnd::ClearBookmark()
{
  if (CFrontEndView* setup = GetView(VIEW_GAME_SETUP))
    setup->ClearBookmark();
}

void CFrontEnd::ForwardToSetupView(int32_t value)
{
  if (CFrontEndView* setup = GetView(VIEW_GAME_SETUP))
    setup->OnNotify(value);
}

void CFrontEnd::RefreshSetupView()
{
  if (CFrontEndView* setup = GetView(VIEW_GAME_SETUP))
    setup->OnNotify();
}

void CFrontEnd::GetMouseTooltip(SToolTipText& result)
{
  result = SToolTipText();
  // An element under the mouse covers the map, so it answers first. The map is asked in game setup
  // alone, the one view in which provinces are chosen.
  if (CGuiObject* element = m_Gui != nullptr ? m_Gui->GetHoverObject() : nullptr)
    GetElementTooltip(result, element);
  else if (m_CurrentView == VIEW_GAME_SETUP)
    GetMapTooltip(result);
}

void CFrontEnd::GetMapTooltip(SToolTipText& result)
{
  // The units on the map answer here once the map can pick them; a province answers with its name and the
  // players who have chosen its owner.
  const CProvince* province = PickProvince();
  if (province == nullptr)
    return;
  result.title = province->GetTooltip();
  const CCountryTag& owner = province->GetOwner();
  // An unowned province lists nobody. Without this test, a player who has no country yet could
  // match its empty owner.
  if (owner.IsValid())
    for (const CPlayer& player : CCurrentGameState::GetInstance()->GetPlayers())
      if (player.GetCountry() == owner)
        result.title += CString("\n\xA7Y") + player.GetName() + "\xA7W";
  const uint32_t width = m_RenderView != nullptr ? m_RenderView->GetWidth() : 0;
  const uint32_t height = m_RenderView != nullptr ? m_RenderView->GetHeight() : 0;
  // A fixed place near the lower right corner: a view of 1024 by 768 gives 780, 580.
  result.number = static_cast<int32_t>(Packed(static_cast<int32_t>(width) - 244, static_cast<int32_t>(height) - 188));
  result.flag = 0;
}

void CFrontEnd::GetElementTooltip(SToolTipText& result, CGuiObject* element)
{
  result = SToolTipText();
  if (element == nullptr)
    return;
  // Elements of other scopes get no text here, but their position is still worked out below.
  if (element->GetScope() == "gamesetup")
    if (CFrontEndView* setup = GetView(VIEW_GAME_SETUP))
      result = setup->GetToolTip(element);
  const uint32_t position = element->GetPosition();
  // The cast to int16_t brings the sign back: a low half of 0xFFF6 is -10, where a plain mask
  // would give 65526.
  const int32_t x = static_cast<int16_t>(position & 0xFFFF);
  int32_t y = static_cast<int16_t>(position >> 16);
  const float height = m_RenderView != nullptr ? static_cast<float>(m_RenderView->GetHeight()) : 0.0f;
  // Keeps the tooltip from running off the bottom. In a view 1000 high the limit is 800: an
  // element at y 850 keeps its y, one at 300 gets its tooltip 64 lower, at 364.
  if (static_cast<float>(y) > 0.8f * height)
    result.flag = 0;
  else
    y += 64;
  result.number = static_cast<int32_t>(Packed(x, y));
}

void CFrontEnd::LaunchGame()
{
  // Update calls this in every frame. The launch takes the place of the current view's update for
  // one frame, since the request is cleared at its end; otherwise the view is updated as usual.
  if (m_LaunchRequested)
  {
    if (m_Mouse != nullptr)
      m_Mouse->SetCursor(BUSY_CURSOR);
    CCurrentGameState* state = CCurrentGameState::GetInstance();
    const CString date = state->GetCurrentDate().ToText();
    const CString tag = state->GetLocalCountry().GetTag();
    std::ostringstream line;
    if (state->IsMultiplayer())
      line << "\n\n\t\t[[ Launching MULTIPLAYER-game ]]\n"
           << "\tServer: " << (m_PendingGame.host ? "yes" : "no") << "\n";
    else
      line << "\n\n\t\t[[ Launching SINGLEPLAYER-game ]]\n";
    line << "\tStart-date: " << date.GetCharPtr() << "\n"
         << "\tCountry: " << tag.GetCharPtr() << "\n\n";
    KLOG(LOG_GAME) << line.str();
    state->AssignControllers();
    // The in-game screen takes the pending game when it is built on it.
    CLocalPlayerSetup setup;
    setup.name = m_PendingGame.playerName;
    setup.configuration = m_PendingGame.configuration;
    setup.flag = m_PendingGame.host;
    if (CApplication* application = ::GetApplication())
    {
      auto* screen = new CInGameScreen(m_Graphics, dynamic_cast<CTorGui*>(m_Gui), m_Application,
                                       state->IsMultiplayer(), setup, GetGameSession());
      // Resigning comes back to a front end like this one, on the world at its start.
      screen->SetLeaveHooks({m_Hooks.resetWorld,
                             [graphics = m_Graphics, gui = m_Gui, owner = m_Application, hooks = m_Hooks]() -> CIdler*
                             { return new CFrontEnd(graphics, gui, owner, hooks); },
                             m_Hooks.setGameSession});
      // The leave hook above captures copies of the pointers and hooks instead of this, because
      // this front end may be gone by the time the player resigns.
      application->SetIdler(screen);
    }
    if (CFrontEndView* current = GetView(m_CurrentView))
      current->Hide();
    m_LaunchRequested = false;
    return;
  }
  if (CFrontEndView* current = GetView(m_CurrentView))
    current->Update();
}

CProvince* CFrontEnd::PickProvince(const CPoint<int32_t>* at)
{
  CTorGraphicalMap* map = GetGraphicalMap();
  if (map == nullptr || m_Mouse == nullptr)
    return nullptr;
  // A given point wins over the mouse, which may have moved on since the click.
  const CPoint<int32_t> position = at != nullptr ? *at : m_Mouse->GetPosition();
  const CProvinceGraphics* entry =
      map->PickProvince(static_cast<float>(position.x), static_cast<float>(position.y), m_RenderView);
  return entry != nullptr ? entry->GetProvince() : nullptr;
}

void CFrontEnd::ClickMap(const CInputEvent& click)
{
  CProvince* province = PickProvince(click.placed ? &click.position : nullptr);
  // Clicks on unowned provinces end here, so OnProvinceClicked can count on a valid owner.
  if (province != nullptr && province->GetOwner().IsValid())
    if (CFrontEndView* current = GetView(m_CurrentView))
      current->OnProvinceClicked(province);
}

CGuiListbox* CFrontEnd::GetMenuOptions() const
{
  return m_RightClickMenu != nullptr ? m_RightClickMenu->GetListbox(MENU_OPTIONS) : nullptr;
}

void CFrontEnd::BuildRightClickMenu()
{
  CGuiListbox* options = GetMenuOptions();
  if (options == nullptr)
    return;
  options->DeleteAllItems();
  if (m_HoveredElement != nullptr)
  {
    options->AddItem(std::make_unique<CStandardlistboxItem>(m_Gui, 0, CRightClickItem::EMPTY_TEMPLATE), true);
    const CGuiType* type = m_HoveredElement->GetType();
    options->AddItem(std::make_unique<CRightClickReloadItem>(m_Gui, type != nullptr ? type->GetSourceFile() : CString()),
                     true);
  }
  // A hovered element gives two lines. Without one the list stays empty, and a menu left from
  // before is hidden.
  if (options->GetItemCount() < 2)
  {
    m_RightClickMenu->Hide();
    return;
  }
  // The margin is larger for a menu of three lines, the close line among them.
  ShowRightClickMenu(m_RightClickMenu, options->GetItemCount() == 2 ? 14 : 7);
}

void CFrontEnd::PlaceRightClickMenu()
{
  CGuiListbox* options = GetMenuOptions();
  if (options == nullptr || options->GetItemCount() == 0 || m_Mouse == nullptr)
    return;
  // The size used without graphics is half of INT32_MAX, which leaves room to add a menu's size to
  // a position without overflow.
  const D3DPRESENT_PARAMETERS* screen = m_Graphics != nullptr ? &m_Graphics->GetPresentParameters() : nullptr;
  // Without a device nothing is off the screen.
  const CPoint<int32_t> size = screen != nullptr ? CPoint<int32_t>(static_cast<int32_t>(screen->BackBufferWidth),
                                                                   static_cast<int32_t>(screen->BackBufferHeight))
                                                 : CPoint<int32_t>(INT32_MAX / 2, INT32_MAX / 2);
  ::PlaceRightClickMenu(m_RightClickMenu, m_Mouse->GetPosition(), size);
}

void CFrontEnd::UpdateRightClickMenu() { ::UpdateRightClickMenu(m_RightClickMenu); }

void CFrontEnd::Update(bool frame)
{
  CTorIdler::Update(frame);
  // Served at the start of a frame, so F11 pressed in one frame saves the picture in the next.
  TakeScreenshot();
  const double now = m_FrameTimer != nullptr ? m_FrameTimer->GetTime() : 0.0;
  // The first frame counts as 0 seconds, so the time spent before it does not move the camera.
  const float elapsed = m_LastFrameTime > 0.0 ? static_cast<float>(now - m_LastFrameTime) : 0.0f;
  m_LastFrameTime = now;
  if (m_Graphics != nullptr && m_Graphics->WasDeviceReset())
  {
    // Sets the index the cursor already has, so that it is put up again after the reset.
    if (m_Mouse != nullptr)
      m_Mouse->SetCursor(m_Mouse->GetCursorIndex());
    m_Graphics->SetDeviceReset(false);
  }
  // The owed refreshes under the busy cursor. The map's own refresh for them comes with its refresh work.
  if (!GetUpdateRequests().empty())
  {
    if (m_Mouse != nullptr)
      m_Mouse->SetCursor(BUSY_CURSOR);
    ClearUpdateRequests();
    if (m_Mouse != nullptr)
      m_Mouse->SetCursor(NORMAL_CURSOR);
  }
  // Comes before LaunchGame, so that a launch or the current view works with the sessions as they
  // stand in this frame.
  if (CApplication* application = ::GetApplication())
    application->UpdateSessions();
  if (m_Mouse != nullptr)
  {
    CInputEvent event;
    if (m_Mouse->Update())
    {
      event.InitMouseButton(m_Mouse, 1, 1);
      m_InputEvents.Append(event);
    }
    if (m_Mouse->GetWheel() != 0)
    {
      event.InitMouseButton(m_Mouse, 2, 1);
      m_InputEvents.Append(event);
    }
  }
  // Comes before the GUI's update, so a launch asked for by a button in this frame is carried out
  // in the next one.
  LaunchGame();
  // While both are held, the menu is rebuilt and placed in every frame and so follows the mouse.
  if (m_Keyboard != nullptr && m_Mouse != nullptr && m_Keyboard->IsShiftDown() && m_Mouse->IsRightDown())
  {
    m_MenuProvince = nullptr;
    m_HoveredElement = m_Gui != nullptr ? m_Gui->GetHoverObject() : nullptr;
    BuildRightClickMenu();
    PlaceRightClickMenu();
  }
  if (m_Gui != nullptr)
    m_Gui->Update(m_Mouse, m_Keyboard, m_InputEvents);
  for (CInputEvent& event : m_InputEvents)
  {
    // In WM_CHAR the key is a character and not a key code: 122 is the letter z there, and typing
    // it would take a screenshot.
    if (event.isKey == 1 && event.message != static_cast<int32_t>(WM_CHAR) && event.key == F11)
    {
      event.handled = true;
      m_ScreenshotRequested = true;
    }
    else if (event.action == CInputEvent::ACTION_BUTTON_DOWN && event.button == CInputEvent::BUTTON_LEFT)
      ClickMap(event);
  }
  if (m_TooltipBox != nullptr)
    m_TooltipBox->SetPosition(Packed(10, 10));
  CMap* map = GetMap();
  m_Camera->Update(m_Keyboard, m_Mouse, map != nullptr ? map->GetWidth() : 0, m_InputEvents, elapsed);
  // The view takes the camera after it has moved and before Render, or the picture would lag a
  // frame behind.
  if (m_RenderView != nullptr)
    m_RenderView->SetCamera(*m_Camera);
  UpdateTooltip();
  // Emptied once the GUI, the loop above and the camera have had the events; kept, they would be
  // acted on again in the next frame.
  m_InputEvents.RemoveAll();
  // Comes after the shift test, the GUI and the camera, so that they all see the same state of the
  // keys in one frame.
  if (m_Keyboard != nullptr)
    m_Keyboard->Update();
  UpdateRightClickMenu();
  Render();
  CMusic* music = GetMusicDevice();
  const CApplication* application = ::GetApplication();
  const CSystemSettings* settings = application != nullptr ? application->GetSettings() : nullptr;
  // Starts the music again when it has ended, unless the master or the music volume is 0. It is
  // left alone while the device is unavailable, as Render has toggled its pause then.
  if (music != nullptr && !music->IsPlaying() && m_Graphics != nullptr && m_Graphics->IsDeviceAvailable())
  {
    music->Stop();
    if (settings != nullptr && settings->GetMasterVolume() > 0.0f && settings->GetMusicVolume() > 0.0f)
      music->Start();
  }
  if (m_Quit)
    if (WindowInterface* window = GetWindowInterface())
      window->PostQuitMessage(0);
}

// Without the leading colons this would call itself without end.
CString CFrontEnd::FindScreenshotName() { return ::FindScreenshotName(); }

void CFrontEnd::TakeScreenshot()
{
  // The save is tried last, when a request is there and the pause is over. A failed save starts no
  // pause, so the next request is tried at once.
  if (m_ScreenshotRequested && m_ScreenshotPause == 0 && SaveScreenshot(m_Graphics))
  {
    m_ScreenshotPause = 10;
    m_ScreenshotTaken = true;
  }
  // Dropped even when nothing was saved, so presses during the pause do not pile up.
  m_ScreenshotRequested = false;
  // The 10 set above is already 9 when this call ends and reaches 0 nine frames later; the
  // earliest next save is ten frames after the last.
  if (m_ScreenshotPause > 0)
    --m_ScreenshotPause;
}

void CFrontEnd::Render()
{
  // A launch is waiting for the next Update, and until then the last picture stays on the screen.
  if (m_LaunchRequested)
    return;
  m_Scene.Update();
  if (m_Graphics == nullptr)
    return;
  const bool available = m_Graphics->IsDeviceAvailable();
  // Acts on a change alone: TogglePause flips the state, so calling it in every frame would stop
  // and resume the music by turns.
  if (available != m_DeviceAvailable)
  {
    if (CMusic* music = GetMusicDevice())
      music->TogglePause();
    if (CSound* sound = GetSoundDevice())
      sound->SetEnabled(available);
  }
  m_DeviceAvailable = available;
  CTorGraphicalMap* map = GetGraphicalMap();
  if (map != nullptr)
    map->Render(m_Camera.get(), m_RenderView);
  if (m_Graphics->CheckDevice())
  {
    m_Graphics->BeginScene(false);
    if (map != nullptr)
      map->RenderShadows(m_Camera.get(), m_RenderView);
    m_Graphics->Clear();
    if (map != nullptr)
    {
      map->RenderView(m_Camera.get(), m_RenderView);
      map->Draw(m_Camera.get(), m_RenderView);
    }
    if (m_RenderView != nullptr)
      m_Graphics->RenderView(m_RenderView, &m_Scene, false);
    m_Graphics->RenderScene(false);
    // Drawn after the map and the scene, so that the menus lie over them.
    m_Graphics->Render2d(false);
    if (m_Graphics->IsDeviceAvailable() && (m_ScreenshotTaken || m_NoticeFrames > 0))
    {
      // The count drops in the same frame, so one screenshot shows the notice for 15 drawn frames,
      // this one included.
      if (m_ScreenshotTaken)
        m_NoticeFrames = 15;
      --m_NoticeFrames;
      m_Graphics->ShowLoadingScreen(Localised("SCREENSHOT_TAKEN"), false, false);
    }
    m_Graphics->EndScene();
    m_Graphics->Present();
  }
  // Cleared even when no scene was drawn, so the notice does not turn up late, after the device
  // has come back.
  m_ScreenshotTaken = false;
  m_Graphics->UpdateTimedObjects();
}

void CFrontEnd::Stop()
{
  if (m_RenderView != nullptr)
  {
    // The map lets go of the view before it is deleted, or it would be left pointing at a deleted
    // one.
    if (CTorGraphicalMap* map = GetGraphicalMap())
      map->SetView(nullptr);
    if (m_Graphics != nullptr)
      m_Graphics->DeleteRenderView(m_RenderView);
    m_RenderView = nullptr;
  }
  DestroyScreens();
  // Made in Start and not by OnFileChanged, so DestroyScreens does not cover it.
  Dismiss(m_RightClickMenu);
  CTorIdler::Stop();
}
