// The in-game screen's frame: the real time of the frame, the dialogs, the map's refreshes and map modes, the
// game clock and the AI, the camera and the input, then the drawing (framerendering.cpp).
#include "screens/ingamescreen.h"
#include "screens/chat/ingamechat.h"
#include "screens/chat/pausenotice.h"
#include "screens/gotobox/gotobox.h"
#include "screens/alerts/alertmanager.h"
#include "screens/messagesettings/messagesettingspage.h"
#include "screens/oob/oobbrowserview.h"
#include "screens/messagelog/messagelog.h"
#include "screens/missionwindow/missionmapmodewindow.h"
#include "screens/console/console.h"
#include "screens/nuclearwindow/nuclearmapmodewindow.h"
#include "screens/nuclearwindow/nucleartargetinfo.h"
#include "screens/spycards/spycardui.h"
#include "screens/resourcebar/resourcebar.h"
#include "screens/combat/combatview.h"
#include "screens/orders/ordersview.h"

#include "app/application.h"
#include "audio/music.h"
#include "audio/sound.h"
#include "commands/provincecommands.h"
#include "core/log.h"
#include "config/settings.h"
#include "country/country.h"
#include "graphics/maprightclickmenu.h"
#include "graphics/maptools.h"
#include "graphics/torgraphicalmap.h"
#include "log/logcategories.h"
#include "files/virtualfilesystem.h"
#include "gfx/bitmap.h"
#include "gfx/color.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/gui.h"
#include "gui/listbox.h"
#include "ingame/mapcamera.h"
#include "map/map.h"
#include "province/province.h"
#include "politics/faction.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "screens/ingamelobby/ingamelobby.h"
#include "screens/screenshot.h"
#include "screens/topbar.h"
#include "screens/unitpanel/multiunitpanel.h"
#include "screens/unitpanel/reorgpanel.h"
#include "screens/unitpanel/singleunitpanel.h"
#include "unit/unit.h"
#include "state/currentgamestate.h"
#include "system/clock.h"
#include "screens/selectionsounds.h"
#include "screens/sidemenu/sidemenu.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/windowmessages.h"

#include <array>
#include <vector>

namespace
{
struct SMapModeLook
{
  int32_t renderMode;
  uint32_t layerMask;
  bool overlay;
  // The number of the menu bar's button that lights for the mode; 0 for none.
  int32_t button;
};

// What each map mode draws with: the render mode, the map layers and the overlay flag, and its button. Mode 16 is
// never selected; 20 and 22 light 17 and 18, which name no button.
constexpr std::array<SMapModeLook, CTorIdler::MAP_MODE_COUNT> MAP_MODE_LOOKS = {{
    {0, 0xEFFF, false, 1},   {2, 0xEFBE, false, 2},   {6, 0xEFBA, false, 6},   {6, 0xEFBA, false, 7},
    {7, 0xEFBA, false, 8},   {7, 0xEFBA, false, 9},   {10, 0xEFBA, false, 4},  {11, 0xE7BA, false, 10},
    {12, 0xEFBA, false, 11}, {13, 0xEFBA, false, 12}, {18, 0xE7AA, true, 13},  {0, 0xFFBB, false, 3},
    {2, 0xEFBE, false, 5},   {6, 0xEFBA, false, 14},  {9, 0xFFBA, false, 0},   {14, 0xFFBA, false, 0},
    {0, 0xEFFF, false, 1},   {2, 0xFFBE, false, 0},   {16, 0xEF9A, false, 15}, {17, 0xEF9A, false, 16},
    {6, 0xEFBA, false, 17},  {13, 0xEFBA, false, 0},  {6, 0xEFBA, false, 18},  {2, 0xEFBE, false, 0},
}};

// The modes whose colouring a raised map-mode flag redoes; a change of relations redoes mode 20's too.
bool IsRecolouredByFlag(int32_t mode) { return (mode >= 1 && mode <= 2) || (mode >= 4 && mode <= 9); }
bool IsRecolouredByRelations(int32_t mode) { return IsRecolouredByFlag(mode) || mode == 20; }

// The graphical map's colouring of the mode; nothing for the target-picking mode.
void ColourMapMode(CTorGraphicalMap& map, int32_t mode)
{
  switch (mode)
  {
  case 0: map.ShowMapMode0(); break;
  case 1: map.ShowMapMode1(); break;
  case 2: map.ShowMapMode2(); break;
  case 3: map.ShowMapMode3(); break;
  case 4: map.ShowMapMode4(); break;
  case 5: map.ShowMapMode5(); break;
  case 6: map.ShowMapMode6(); break;
  case 7: map.ShowMapMode7(); break;
  case 8: map.ShowMapMode8(); break;
  case 9: map.ShowMapMode9(); break;
  case 10: map.ShowMapMode10(); break;
  case 11: map.ShowMapMode11(); break;
  case 12: map.ShowMapMode12(); break;
  case 13: map.ShowMapMode13(); break;
  case 14: map.ShowMapMode14(); break;
  case 17: map.ShowMapMode17(); break;
  case 18: map.ShowMapMode18(); break;
  case 19: map.ShowMapMode19(); break;
  case 20: map.ShowMapMode20(); break;
  case 21: map.ShowMapMode21(); break;
  case 22: map.ShowMapMode22(); break;
  case 23: map.ShowMapMode23(); break;
  default: break;
  }
}

constexpr int32_t NUCLEAR_MAP_MODE = 22;
// The most provinces whose areas are redrawn one by one; more redraw the whole map.
constexpr size_t MAX_REDRAWN_PROVINCES = 100;
} // namespace

int32_t CInGameScreen::GetMapModeOfButton(int32_t button)
{
  for (int32_t mode = 0; mode < MAP_MODE_COUNT; ++mode)
    if (mode != 16 && MAP_MODE_LOOKS[static_cast<size_t>(mode)].button == button)
      return mode;
  return -1;
}

int32_t CInGameScreen::GetButtonOfMapMode(int32_t mode)
{
  return mode >= 0 && mode < MAP_MODE_COUNT ? MAP_MODE_LOOKS[static_cast<size_t>(mode)].button : 0;
}

void CInGameScreen::SelectMapMode(int32_t mode)
{
  if (mode < 0 || mode >= MAP_MODE_COUNT || mode == 16)
    mode = 0;
  if (mode != m_MapMode)
    GetSoundDevice()->PlayByName("click");
  // The allied-mission mode chosen again closes its window and goes back to the terrain.
  if (mode == CMissionMapmodeWindow::MAP_MODE)
  {
    if (m_MapMode == mode)
    {
      if (m_MissionWindow != nullptr)
        m_MissionWindow->Hide();
      mode = 0;
    }
    else
    {
      if (m_MissionWindow == nullptr)
        m_MissionWindow = std::make_unique<CMissionMapmodeWindow>(*this);
      m_MissionWindow->Show();
      m_MissionWindow->Refresh();
    }
  }
  // The nuclear mode's window comes with the mode; leaving the mode hides it (SetMapMode).
  if (mode == CNuclearMapModeWindow::MAP_MODE && m_MapMode != mode)
  {
    if (m_NuclearWindow == nullptr)
      m_NuclearWindow = std::make_unique<CNuclearMapModeWindow>(*this);
    m_NuclearWindow->Update();
    m_NuclearWindow->Show();
  }
  SetMapMode(mode);
  const SMapModeLook& look = MAP_MODE_LOOKS[static_cast<size_t>(mode)];
  CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  options.SetMode(look.renderMode);
  options.SetLayerMask(look.layerMask);
  options.SetMapModeFlag(look.overlay);
  if (m_GraphicalMap != nullptr)
    ColourMapMode(*m_GraphicalMap, mode);
  HighlightMapModeButton(look.button);
}

void CInGameScreen::HighlightMapModeButton(int32_t button)
{
  if (button != GetButtonOfMapMode(CMissionMapmodeWindow::MAP_MODE) && m_MissionWindow != nullptr)
    m_MissionWindow->Hide();
  for (size_t index = 0; index < m_MapModeButtons.size(); ++index)
    if (CButton* mapMode = m_MapModeButtons[index])
      mapMode->SetFrame(static_cast<int32_t>(index) + 1 == button ? 2 : 1);
}

void CInGameScreen::OnMapModeButton(CButton* button)
{
  for (size_t index = 0; index < m_MapModeButtons.size(); ++index)
    if (m_MapModeButtons[index] == button)
      SelectMapMode(GetMapModeOfButton(static_cast<int32_t>(index) + 1));
}

void CInGameScreen::LogPauseTiming(double now)
{
  if (!IsPaused())
  {
    s_PauseLogged = false;
    if (s_PauseTimingStart == 0.0)
      s_PauseTimingStart = now;
    return;
  }
  if (!s_PauseLogged)
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    KLOG(LOG_TIMING) << "Timer check for " << (state != nullptr ? state->GetCurrentDate().ToText() : CString())
                     << " at " << static_cast<float>(now - s_PauseTimingStart) << " seconds." << std::endl;
    s_PauseTimingStart = 0.0;
  }
  s_PauseLogged = true;
}

void CInGameScreen::UpdateFactionBackground()
{
  if (m_MenuBar == nullptr)
    return;
  const CCountry* player = GetPlayerTag().GetCountry();
  const CFaction* faction = player != nullptr ? player->GetFaction() : nullptr;
  const int32_t icon = faction != nullptr ? faction->GetIcon() : -1;
  if (m_FactionShown && icon == m_ShownFactionIcon)
    return;
  m_FactionShown = true;
  m_ShownFactionIcon = icon;
  CIcon* background = m_MenuBar->GetIcon("menubar_panel_bg");
  if (background == nullptr || faction == nullptr)
    return;
  background->SetSpriteType("GFX_menubar_panel_bg_" + faction->GetTag());
  background->Show();
  // Shown again, those shown, to be drawn over the new background.
  for (const char* name : {"button_goto", "menubar_modifiers_button", "menubar_goals_button", "menubar_spy",
                           "menubar_nuke", "menubar_mission"})
    if (CButton* button = m_MenuBar->GetButton(name); button != nullptr && button->IsVisible())
    {
      button->Hide();
      button->Show();
    }
}

void CInGameScreen::PushMapMode() { m_MapModeHistory.push_back(m_MapMode); }

void CInGameScreen::PopMapMode()
{
  if (m_MapModeHistory.empty())
    return;
  const int32_t mode = m_MapModeHistory.back();
  m_MapModeHistory.pop_back();
  // Modes entered by their own calls, with arguments the history does not keep, go back to the terrain.
  const bool ownSelector = mode != 14 && mode != 15 && mode != 16 && mode != 17 && mode != 21;
  SelectMapMode(ownSelector ? mode : 0);
}

void CInGameScreen::ToggleSpyCardWindow()
{
  if (m_SpyCardWindow == nullptr)
    m_SpyCardWindow = std::make_unique<CSpyCardUI>(*this);
  if (m_SpyCardWindow->IsVisible())
  {
    m_SpyCardWindow->Hide();
    return;
  }
  m_SpyCardWindow->m_TargetCountry = NULL_COUNTRY_TAG;
  m_SpyCardWindow->Show();
}

void CInGameScreen::OnNuclearMapModeButton() { SelectMapMode(m_MapMode == NUCLEAR_MAP_MODE ? 0 : NUCLEAR_MAP_MODE); }

void CInGameScreen::OnUnbuiltButton(CButton* button)
{
  KLOG(LOG_KERNEL_RELEASE) << "The button " << (button != nullptr ? button->GetName() : CString()) << " is not built yet"
                           << std::endl;
}

void CInGameScreen::OnZoomIn() { GetMapCamera()->ZoomIn(); }

void CInGameScreen::OnGotoButton()
{
  if (m_GotoBox != nullptr)
    m_GotoBox->Show();
}

void CInGameScreen::OnZoomOut() { GetMapCamera()->ZoomOut(); }

void CInGameScreen::RefreshMap()
{
  RefreshTheatreEditing();
  if (IsMapModeFlagged(m_MapMode) && IsRecolouredByFlag(m_MapMode))
    SelectMapMode(m_MapMode);
  ClearMapModeFlags();
  uint32_t flags = 0;
  std::vector<int32_t> provinces;
  bool whole = false;
  const CCurrentGameState& state = *CCurrentGameState::GetInstance();
  for (const SUpdateRequest& request : GetUpdateRequests())
  {
    flags |= request.kinds;
    if (request.provinceId == -1)
      whole = true;
    else if (request.provinceId > 0)
      provinces.push_back(request.provinceId);
    if ((request.kinds & PROVINCE_NAME_REFRESH) != 0 && m_GraphicalMap != nullptr)
      if (const CProvince* province = state.GetProvince(request.provinceId))
        m_GraphicalMap->GetProvinceManager().SetProvinceName(province->GetId(), province->GetName());
  }
  if (flags == 0)
    return;
  bool recoloured = false;
  if ((flags & 0x100u) != 0 && IsRecolouredByRelations(m_MapMode))
  {
    SelectMapMode(m_MapMode);
    recoloured = true;
  }
  if ((flags & 0x002u) != 0 && m_MapMode == 6 && !recoloured)
  {
    SelectMapMode(m_MapMode);
    recoloured = true;
  }
  if ((flags & 0x00Fu) != 0)
  {
    if ((m_MapMode == 6 && !recoloured) || (m_MapMode == 0 && flags != 0x002u) || m_MapMode == 11)
      SelectMapMode(m_MapMode);
    if (whole || provinces.empty() || provinces.size() > MAX_REDRAWN_PROVINCES)
      provinces = {-1};
    else
      provinces.push_back(-1);
    if (m_GraphicalMap != nullptr)
      m_GraphicalMap->RefreshProvinces(flags, provinces);
  }
  if ((flags & 0x200u) != 0 && m_GraphicalMap != nullptr)
    m_GraphicalMap->RefreshMapColors(false);
  ClearUpdateRequests();
}

void CInGameScreen::ProcessControllerKeys()
{
  const bool ctrl = m_Keyboard != nullptr && m_Keyboard->IsCtrlDown();
  // Tab opens and closes the chat; not while the in-game menu is open or the lobby holds the game.
  const bool chatKeys = !IsMainMenuOpen() && IsLobbyPermitting();
  for (CInputEvent& event : m_InputEvents)
  {
    if (event.isKey != 1 || event.handled)
      continue;
    const bool character = event.message == static_cast<int32_t>(WM_CHAR);
    const int32_t code = event.key & 0xFF;
    // The exports are asked by the key alone: a character that happens to carry the code is no request.
    if (!character && event.key == VK_F10 + 1)
    {
      event.handled = true;
      m_ScreenshotRequested = true;
    }
    else if (!character && event.key == VK_F12)
    {
      event.handled = true;
      m_MapLookRequested = true;
    }
    // Ctrl+P reaches the screen as the key P going down; its release and character toggle nothing.
    else if (ctrl && event.key == 'P' && event.message == static_cast<int32_t>(WM_KEYDOWN))
    {
      event.handled = true;
      ToggleProvincePainter();
    }
    // Before the GUI would move the focus with it, once a press; the release and the character go nowhere.
    else if (chatKeys && code == VK_TAB)
    {
      event.handled = true;
      if (event.message != static_cast<int32_t>(WM_KEYDOWN))
        continue;
      if (m_Chat != nullptr && m_Chat->IsOpen())
        CloseChat();
      else
        OpenChat();
    }
  }
}

void CInGameScreen::ToggleProvincePainter()
{
  if (m_GraphicalMap == nullptr)
    return;
  CMapTools& tools = m_GraphicalMap->GetTools();
  if (!tools.IsActive())
  {
    tools.SetHighlightColor(CColor(2.5f, 1.0f, 1.0f, 1.0f));
    tools.SetClickMode(CMapTools::CLICK_HIGHLIGHT);
    tools.SetGranularity(CMapTools::GRANULARITY_PROVINCE);
    // Any province may be painted.
    tools.SetFilter(0, CCountryTag());
    tools.SetHighlightAll(1);
    tools.SetActive(true);
    return;
  }
  tools.SetActive(false);
  tools.SetHighlightAll(0);
  const std::vector<int32_t> painted = tools.GetHighlightList();
  if (painted.empty())
    return;
  CString names;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  for (const int32_t id : painted)
    if (const CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr)
      names += (names.IsEmpty() ? CString() : CString(", ")) + province->GetName();
  auto dialog = std::make_unique<CTorDialog>(this, "DefaultInfoDialog");
  dialog->SetTitle(CString("Painted Provinces"));
  dialog->SetDescription(names);
  dialog->BringToFront();
  AddUpdateable(std::move(dialog));
  for (const int32_t id : painted)
    tools.UnhighlightProvince(id);
  tools.ClearHighlightList();
  m_GraphicalMap->RefreshMapColors(false);
}

void CInGameScreen::SaveMapLook()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const CMap* map = GetMap();
  if (m_MapLookRequested && m_MapLookPause == 0 && state != nullptr && map != nullptr)
  {
    const CString prefix = IsMultiplayer() ? CString("mp") : CString(GetPlayerTag().GetTag());
    const CString name = FindMapLookName(prefix, state->GetCurrentDate());
    if (name.IsEmpty())
      KLOG(LOG_KERNEL_RELEASE) << "Map look not saved: every name is taken" << std::endl;
    else
    {
      const bool humansOnly = m_Keyboard != nullptr && m_Keyboard->IsShiftDown();
      std::vector<uint8_t> bytes;
      DrawMapLook(*map, *state, humansOnly).Save(bytes);
      VirtualFileHandle file;
      const bool written = file.Open(VirtualFileHandle::MODE_WRITE, name) &&
                           file.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) == 1;
      file.Close();
      if (written)
      {
        KLOG(LOG_KERNEL_RELEASE) << "Map look saved: " << name.GetCharPtr() << std::endl;
        m_MapLookPause = 10;
        SetMapLookDone();
      }
      else
        KLOG(LOG_KESTREL_ERROR) << "Map look not saved: cannot write " << name.GetCharPtr() << std::endl;
    }
  }
  m_MapLookRequested = false;
  if (m_MapLookPause > 0)
    --m_MapLookPause;
}

void CInGameScreen::TakeScreenshot()
{
  if (m_ScreenshotRequested && m_ScreenshotPause == 0 && SaveScreenshot(g_Graphics))
  {
    m_ScreenshotPause = 10;
    SetScreenshotDone();
  }
  m_ScreenshotRequested = false;
  if (m_ScreenshotPause > 0)
    --m_ScreenshotPause;
}

void CInGameScreen::RefreshReorgPanel()
{
  CSelection& selection = GetSelection();
  if (m_ReorgPanel == nullptr || selection.GetCount() != 2)
    return;
  std::vector<const CUnit*> units;
  for (const CSelectable* object : selection.GetList())
    units.push_back(dynamic_cast<const CUnit*>(object));
  const CUnit* first = units.size() == 2 ? units[0] : nullptr;
  const CUnit* second = units.size() == 2 ? units[1] : nullptr;
  if (first == nullptr || second == nullptr)
    return;
  m_ReorgPanel->SetUnits(first, second);
  m_ReorgPanel->Rebuild();
}

void CInGameScreen::ApplyReorganisation()
{
  if (m_ReorgPanel != nullptr)
    m_ReorgPanel->Close();
}

void CInGameScreen::Update(bool)
{
  CClock* timer = GetTimer();
  if (timer == nullptr)
  {
    RestartFrameClock();
    timer = GetTimer();
  }
  const double now = timer->GetTime();
  if (m_LastFrameTime > 0.0)
    m_FrameDelta = static_cast<float>(now - m_LastFrameTime);
  m_LastFrameTime = timer->GetTime();
  SetClockSeconds(now);
  AdvanceAnimations(m_FrameDelta);
  // The commands that are due run first, the game's hours among them, as under the front end.
  if (CApplication* application = ::GetApplication())
    application->UpdateSessions();
  if (m_IngameLobby != nullptr)
  {
    m_IngameLobby->Update();
    if (m_IngameLobby->IsFinished())
      m_IngameLobby->Close();
  }
  UpdateTutorial();
  // The menu bar's update: the top bar's figures, then the updateables and the local player's requests.
  if (m_TopBar != nullptr)
    m_TopBar->Update();
  if (m_AlertManager != nullptr)
    m_AlertManager->Update();
  if (m_MessageSettingsPage != nullptr)
    m_MessageSettingsPage->Update();
  UpdateCountryView();
  if (m_MessageLogView != nullptr)
    m_MessageLogView->Update(GetMessageLog());
  // The panel that is to hide goes first, so that the two never show at once.
  if (m_MultiUnitPanel != nullptr)
    m_MultiUnitPanel->Update();
  if (m_SingleUnitPanel != nullptr)
    m_SingleUnitPanel->Update();
  if (m_OOBBrowser != nullptr)
  {
    // The browser stands beside the one unit panel: without it, it closes.
    if (m_OOBBrowser->IsOpen() && (m_SingleUnitPanel == nullptr || !m_SingleUnitPanel->IsVisible()))
      ToggleOOBBrowser();
    m_OOBBrowser->Update(m_FrameDelta);
  }
  for (const std::unique_ptr<CSideMenu>& menu : m_SideMenus)
    if (menu->IsOpen())
      menu->Refresh();
  PlaySelectionSounds(GetSelection(), m_SoundedSelection);
  if (m_ReorgRequested)
  {
    m_ReorgRequested = false;
    RefreshReorgPanel();
  }
  if (m_ReorgPanel != nullptr && m_ReorgPanel->IsVisible() && !m_ReorgPanel->Refresh())
    ApplyReorganisation();
  if (m_OrdersView != nullptr && !m_OrdersView->Update())
    CloseOrdersView();
  if (m_ResourceBar != nullptr && m_ResourceBar->IsVisible())
    m_ResourceBar->Refresh();
  if (m_Console != nullptr && m_Console->IsVisible())
    m_Console->Refresh();
  if (m_NuclearWindow != nullptr && m_NuclearWindow->IsVisible())
    m_NuclearWindow->Update();
  if (m_SpyCardWindow != nullptr)
  {
    m_SpyCardWindow->Update();
    if (CButton* spy = m_MenuBar != nullptr ? m_MenuBar->GetButton("menubar_spy") : nullptr)
      spy->SetFrame(m_SpyCardWindow->IsVisible() ? 2 : 1);
  }
  if (m_NuclearWindow != nullptr && m_NuclearWindow->GetTargetInfo() != nullptr &&
      m_NuclearWindow->GetTargetInfo()->IsVisible())
    m_NuclearWindow->GetTargetInfo()->PruneMissions();
  // A refresh may close the view itself, through the selection it clears.
  if (m_CombatView != nullptr && !m_CombatView->Refresh())
    ShowCombatView(nullptr);
  UpdateProvinceView();
  UpdateVictoryConditionsView();
  LogPauseTiming(now);
  UpdateFactionBackground();
  if (m_PauseNotice != nullptr)
    m_PauseNotice->Update(IsPaused(), IsMultiplayer(), now);
  if (m_Chat != nullptr)
  {
    if (!m_Chat->IsBound() && IsLobbyPermitting())
      m_Chat->Bind();
    m_Chat->TrimChatList(now);
    // The window is the bar's: a window brought to the front leaves its parent.
    if (m_Chat->IsOpen() && m_MenuBar != nullptr)
      m_MenuBar->BringToFront();
  }
  if (m_GotoBox != nullptr)
    m_GotoBox->Update();
  UpdateDialogsAndProposals();
  // The logistics and naval mission modes show the convoys; a mode without them leaves none on the map. The
  // arrows are made again when the player's convoys are more or fewer than when they were made, or when asked.
  if (m_MapMode != 4 && m_MapMode != 19)
    ClearTemporaryMapObjects();
  else if (const CCountry* player = GetPlayerTag().IsValid() ? GetPlayerTag().GetCountry() : nullptr;
           player != nullptr &&
           (m_ConvoyArrowsPending || m_ConvoyArrowsMadeFor != static_cast<int32_t>(player->GetConvoyList().size())))
    CreateConvoyArrows();

  bool holdOff = s_InputHoldOff > 0 || !m_RenderingActive;
  if (g_Graphics != nullptr && g_Graphics->WasDeviceReset())
  {
    if (m_Mouse != nullptr)
      m_Mouse->SetCursor(m_Mouse->GetCursorIndex());
    g_Graphics->SetDeviceReset(false);
    // The sound and the music that the loss stopped come back with the device.
    if (!m_RenderingActive)
    {
      GetSoundDevice()->SetEnabled(true);
      if (CMusic* music = GetMusicDevice())
        music->TogglePause();
    }
    m_RenderingActive = true;
    s_InputHoldOff = HOLD_OFF_FRAMES;
    holdOff = true;
  }
  if (holdOff)
  {
    m_FrameDelta = 0.0f;
    const bool counting = s_InputHoldOff > 0;
    if (counting)
      --s_InputHoldOff;
    m_InputEvents.RemoveAll();
    if (counting && s_InputHoldOff == 0)
    {
      GetMapCamera()->SetHold(m_SavedCameraHold);
      GetMapCamera()->SetSuspended(false);
    }
  }

  RefreshMap();
  // The frame's input: a mouse button's change and a frame of keys as events, then the GUI's turn.
  if (m_Mouse != nullptr && m_Mouse->Update())
  {
    CInputEvent event;
    event.InitMouseButton(m_Mouse, 1, 1);
    m_InputEvents.Append(event);
  }
  if (m_Keyboard != nullptr && m_Keyboard->AnyKeyPressed())
  {
    CInputEvent event;
    event.InitKey(0, 0);
    m_InputEvents.Append(event);
  }
  ProcessControllerKeys();
  if (m_Gui != nullptr && s_InputHoldOff == 0)
    m_Gui->Update(m_Mouse, m_Keyboard, m_InputEvents);
  // The selection changes queued since the last frame, after the GUI's turn.
  ApplyPendingSelection();
  // What the GUI left of the events may draw on the map before the map takes them.
  UpdateBattlePlanWindow();

  const double clockNow = timer->GetTime();
  FeedClock(static_cast<float>(clockNow - m_LastClockTime));
  m_LastClockTime = clockNow;
  if (IsLocalControlAllowed())
    TickAIs();

  const CApplication* application = ::GetApplication();
  CMapCamera& camera = *GetMapCamera();
  // A country screen covers the map: the camera holds, so that neither keys nor the screen's edges move a map no
  // one sees. While the device is lost and the input held off after it, the hold is the device's.
  if (m_RenderingActive && s_InputHoldOff == 0)
    camera.SetHold(IsAnyCountryViewOpen());
  HandleMapInput();
  if (m_GraphicalMap != nullptr)
    m_GraphicalMap->SetFrameValue(0.0f);
  UpdateCursor();
  if (application == nullptr || application->IsActive())
  {
    const CMap* map = GetMap();
    camera.Update(m_Keyboard, m_Mouse, map != nullptr ? map->GetWidth() : 0, m_InputEvents, m_FrameDelta);
  }
  else
    camera.DropWheelZoom();
  if (CRenderView* view = GetRenderView())
    view->SetCamera(camera);
  // The map's screen-to-map conversion counts from the camera's position, as the view does.
  SetMapScrollOffset(camera.GetPosition());
  UpdateTooltip();
  if (m_ChatList != nullptr && m_ChatList->IsVisible())
    m_ChatList->RaiseSprite();
  m_InputEvents.RemoveAll();
  if (m_Keyboard != nullptr)
    m_Keyboard->Update();
  // The picture presented last, before the automatic save.
  TakeScreenshot();
  SaveMapLook();
  // The automatic save's notice is set before this frame is drawn, the save written in the next one.
  AutoSave();
  DrawDebugInfo();

  UpdateRightClickMenu(m_RightClickMenu);
  const CCountry* player = GetPlayerTag().GetCountry();
  m_WarCount = player != nullptr ? player->GetCurrentAtWarWith().GetSize() : 0;
  if (CButton* button = m_MenuBar != nullptr ? m_MenuBar->GetButton("mapmode_8") : nullptr)
  {
    const CCurrentGameState* state = CCurrentGameState::GetExisting();
    const bool arcade = state != nullptr && state->GetGamePlaySettings().GetMode() > 0;
    if (arcade && !button->IsDisabled())
      button->Disable();
    else if (!arcade && button->IsDisabled())
      button->Enable();
  }
  UpdateMusic();
  CheckLeaveGame();
}
