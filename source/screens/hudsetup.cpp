// The last stage of the in-game screen's start: the map's render view, the HUD's windows from their layouts, the
// menu bar's buttons bound to the screen, the session connected and the whole map owed to the first frame.
#include "screens/ingamescreen.h"
#include "screens/alerts/alertmanager.h"
#include "screens/chat/ingamechat.h"
#include "screens/chat/pausenotice.h"
#include "screens/gotobox/gotobox.h"
#include "screens/messagesettings/messagesettingspage.h"
#include "screens/settings/settingsscreen.h"
#include "screens/oob/oobbrowserview.h"

#include "ai/ai.h"
#include "audio/sound.h"
#include "config/settings.h"
#include "core/log.h"
#include "country/country.h"
#include "diplomacy/organisation.h"
#include "graphics/minimap.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/scrollbar.h"
#include "gui/textbox.h"
#include "ingame/mapcamera.h"
#include "log/logcategories.h"
#include "messages/messagehandler.h"
#include "net/session.h"
#include "politics/faction.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "screens/battleplan/battleplanwindow.h"
#include "screens/elements.h"
#include "screens/messagelog/messagelog.h"
#include "screens/ingamelobby/ingamelobby.h"
#include "screens/ingamescreen_local.h"
#include "screens/painterbar/painterbar.h"
#include "screens/console/console.h"
#include "screens/editing/painttools.h"
#include "screens/resourcebar/resourcebar.h"
#include "screens/sidemenu/deploymentmenu.h"
#include "screens/sidemenu/sidemenu.h"
#include "screens/sidemenu/unitbrowsers.h"
#include "screens/provinceview/provinceview.h"
#include "screens/ledger/statisticsledger.h"
#include "screens/topbar.h"
#include "screens/unitpanel/multiunitpanel.h"
#include "screens/unitpanel/reorgpanel.h"
#include "screens/unitpanel/singleunitpanel.h"
#include "screens/victory/victoryview.h"
#include "state/consistencycheck.h"
#include "state/currentgamestate.h"
#include "system/clock.h"
#include "system/systeminterface.h"

#include <string_view>
#include <utility>

namespace
{
// The render view of the map.
constexpr float FIELD_OF_VIEW = 0.785f;
constexpr float NEAR_PLANE = 8.0f;
constexpr float FAR_PLANE = 250.0f;
// Hour 0 of the calendar.
constexpr int32_t DATE_ORIGIN_HOURS = 43800000;


// The width goes in the low 16 bits and the height in the high 16, so 1024 by 768 becomes
// 0x03000400. The mask on x keeps a value wider than 16 bits, or a negative one, from spilling
// into y. The casts to unsigned come first so that the shift works on an unsigned value.
uint32_t Packed(int32_t x, int32_t y) { return (static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) << 16); }

// The minimap from its type, shown with its frame; none without the type.
CTorMinimap* MakeMinimap(CGui* gui, CMapCamera* camera, CGuiObject* frame)
{
  // The cast gives null both where the name is unknown and where it names a type of another kind,
  // so the one check below covers the two cases.
  auto* type = dynamic_cast<CIconType*>(gui->GetType("minimap_pic"));
  if (type == nullptr)
  {
    KLOG(LOG_KESTREL_ERROR) << "No icon type 'minimap_pic'" << std::endl;
    return nullptr;
  }
  // The caller has to store the result: OnFileChanged kills the minimap through that pointer
  // before it asks for a new one. The frame is handed over before the minimap is shown.
  auto* minimap = new CTorMinimap(type, gui->GetGraphics(), gui, 0, camera);
  gui->AddObject(minimap);
  minimap->SetExtraObject(frame);
  minimap->Show();
  return minimap;
}
} // namespace

// Does nothing before the top bar is made, without a ledger, or once the ledger has been asked to
// close, so callers need not check any of these first.
void CInGameScreen::RefreshLedger()
{
  if (m_TopBar != nullptr)
    if (CStatisticsLedger* ledger = m_TopBar->GetLedger(); ledger != nullptr && !ledger->IsCloseRequested())
      ledger->Refresh();
}

// Runs in a fixed order: the render view first, then the windows, then the objects that look their
// elements up in those windows, and last the session and the first update. Without a GUI the
// window part is skipped and the rest still runs. The loaded flag matters at the very end, where
// it picks what the AIs and the organisations do.
void CInGameScreen::BuildHud(bool loaded)
{
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  ShowStage("STARTING_GAME");
  CheckConsistency(state);
  // Sound stays off while the windows are made and comes back on after the GUI block. A return
  // added in between would leave the game silent.
  GetSoundDevice()->SetEnabled(false);
  CTorGraphics* graphics = GetGraphics();
  // A view that exists already is kept, and without graphics none is made. The map below is given
  // whatever GetRenderView returns then, which may be null.
  if (GetRenderView() == nullptr && graphics != nullptr)
  {
    CPoint<int32_t> screen;
    graphics->GetScreenSize(screen);
    const CMapCamera& camera = *GetMapCamera();
    // The aspect ratio is width over height, about 1.78 for 1920 by 1080. A screen height of 0
    // gives 1.0 instead of a division by zero.
    SetRenderView(graphics->CreateRenderView(
        camera.GetEyePosition(), camera.GetLookAtPoint(), Vector3(0.0f, 0.0f, 1.0f), false, FIELD_OF_VIEW,
        screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 1.0f, NEAR_PLANE, FAR_PLANE,
        true, 0, Packed(screen.x, screen.y)));
  }
  if (m_GraphicalMap != nullptr)
    m_GraphicalMap->SetView(GetRenderView());
  // The qualified name runs the base class's Start itself, even if this class overrides it.
  CTorIdler::Start();
  m_LastClockTime = 0.0;

  CFixedWindow* log = nullptr;
  if (m_Gui != nullptr)
  {
    // Index 0 takes "PauseText" and any other index "PauseText_2", so a third slot would need a
    // name of its own here. The type is looked up before the box is made; a layout without it
    // leaves the slot null, which the code below checks for.
    for (size_t index = 0; index < m_PauseTexts.size(); ++index)
    {
      const char* name = index == 0 ? "PauseText" : "PauseText_2";
      m_PauseTexts[index] = m_Gui->GetType(name) != nullptr ? m_Gui->CreateTextBox(name) : nullptr;
      if (m_PauseTexts[index] == nullptr)
        KLOG(LOG_KESTREL_ERROR) << "No text box type '" << name << "'" << std::endl;
    }
    if (m_PauseTexts[0] != nullptr)
      m_PauseTexts[0]->Hide();
    if (m_PauseTexts[1] != nullptr)
    {
      m_PauseTexts[1]->Hide();
      // The second text starts empty because it is handed to the pause notice further down, while
      // the first is just hidden.
      m_PauseTexts[1]->SetText(CString());
    }
    for (CTextBox* text : m_PauseTexts)
      if (text != nullptr)
        text->RaiseSprite();

    m_MenuBar = m_Gui->CreateWindow("menubar");
    if (m_MenuBar != nullptr)
    {
      const CCountry* player = GetPlayerTag().GetCountry();
      const CFaction* faction = player != nullptr ? player->GetFaction() : nullptr;
      if (CIcon* background = m_MenuBar->GetIcon("menubar_panel_bg"); background != nullptr && faction != nullptr)
        background->SetSpriteType("GFX_menubar_panel_bg_" + faction->GetTag());
      // These two fields record what the bar shows now, with -1 for no faction. The flag is true
      // because the background was set just above; OnFileChanged sets it to false to have the next
      // frame do that work on a new bar.
      m_ShownFactionIcon = faction != nullptr ? faction->GetIcon() : -1;
      m_FactionShown = true;
      for (const char* name : {"button_goto", "menubar_modifiers_button", "menubar_goals_button", "menubar_spy"})
        ShowElement(m_MenuBar->GetButton(name), true);
      m_MenuBar->Show();
    }
    m_ChatList = m_Gui->GetType("chat_list") != nullptr ? m_Gui->CreateListbox("chat_list") : nullptr;
    if (m_ChatList != nullptr)
    {
      m_ChatList->Show();
      m_ChatList->RaiseSprite();
    }
    // The chat hears the buffer once the game may be played (the in-game lobby shows the lines until then).
    m_Chat = std::make_unique<CInGameChat>(*this, state.GetChatBuffer(), m_ChatList, false);
    // The chat window is a child of the menu bar, so without a bar the chat keeps no window.
    // OnFileChanged has to swap this pointer whenever it remakes the bar.
    if (m_MenuBar != nullptr)
      m_Chat->SetWindow(m_MenuBar->GetWindow("chat_window"));
    m_PauseNotice = std::make_unique<CPauseNotice>(m_PauseTexts[1]);
    log = m_MenuBar != nullptr ? m_MenuBar->GetWindow("messagelog_window") : nullptr;
    if (CGuiListbox* lines = log != nullptr ? log->GetListbox("messagelog") : nullptr)
      if (CScrollbar* bar = lines->GetScrollbar())
        bar->SetValue(1.0f, true, true);
    // Has to come after the menu bar is made, since the buttons are looked up in it by name.
    AttachButtons();
    m_TopBar = std::make_unique<CTopBar>(*this);
    m_TopBar->Show();
    m_PainterBar = std::make_unique<CPainterBar>(*this);
    m_PainterBar->Hide();
    m_ResourceBar = std::make_unique<CResourceBar>(*this);
    m_AlertManager = std::make_unique<CAlertManager>(this, m_Gui);
    m_Console = std::make_unique<CConsole>(GetGraphics(), m_Gui, *this);
    m_PaintTools = std::make_unique<CPaintTools>();
    m_GotoBox = std::make_unique<CGotoBox>(*this, m_Gui);
    m_SingleUnitPanel = std::make_unique<CSingleUnitPanel>(*this);
    m_OOBBrowser = std::make_unique<COOBBrowserView>(*this);
    m_MultiUnitPanel = std::make_unique<CMultiUnitPanel>(*this);
    m_ReorgPanel = std::make_unique<CReorgPanel>(*this);
    // The side bar's menus in the top bar's order, each closed until its button opens it.
    m_SideMenus.clear();
    m_SideMenus.push_back(std::make_unique<CSideMenuProvinces>(this));
    // The army, air and naval menus share this one object, so a unit expanded in one of them is
    // known to the other two. It lives as long as any of the three holds it.
    auto expanded = std::make_shared<ExpandedUnits>();
    m_SideMenus.push_back(std::make_unique<CSideMenuArmy>(this, expanded));
    m_SideMenus.push_back(std::make_unique<CSideMenuAir>(this, expanded));
    m_SideMenus.push_back(std::make_unique<CSideMenuNaval>(this, expanded));
    m_SideMenus.push_back(std::make_unique<CSideMenuCombat>(this));
    m_SideMenus.push_back(std::make_unique<CSideMenuDeploy>(this));
    for (const std::unique_ptr<CSideMenu>& menu : m_SideMenus)
      menu->Hide();
    m_InGameMenu = m_Gui->CreateWindow("menu");
    if (m_InGameMenu != nullptr)
      m_InGameMenu->Hide();
    // Looks its buttons up in the pages of m_InGameMenu, so it has to follow the creation of that
    // window.
    AttachWindowButtons();
    m_MessageSettingsPage = std::make_unique<CMessageSettingsPage>(*this);
    m_SettingsScreen = std::make_unique<CIngameSettingsScreen>(this);
    m_SettingsScreen->HideScreen();

    m_MainMenuBackground = m_Gui->CreateIcon("bg_main_menus", nullptr);
    ShowElement(m_MainMenuBackground, false);
    m_MinimapBackground = m_Gui->CreateIcon("minimap_bg", nullptr);
    ShowElement(m_MinimapBackground, true);
    // The background is made first because the minimap takes it as its frame.
    m_Minimap = MakeMinimap(m_Gui, GetMapCamera(), m_MinimapBackground);
    m_MinimapOverlay = m_Gui->CreateIcon("minimap_overlay", nullptr);
    if (m_MinimapOverlay != nullptr)
    {
      // The frame is the hour of the day: 43800030 hours less the origin is 30, and 30 % 24 gives
      // frame 6. For a date at or after the origin the result lies between 0 and 23.
      m_MinimapOverlay->SetFrame((state.GetCurrentDate().GetHours() - DATE_ORIGIN_HOURS) % 24);
      m_MinimapOverlay->Show();
    }
    if (m_MenuBar != nullptr)
    {
      // Shown already above, but the side menus, the in-game menu and the minimap have been made
      // since, so the bar is brought in front again.
      m_MenuBar->Show();
      m_MenuBar->BringToFront();
    }
    m_DiplomaticIcons = m_Gui->CreateWindow("diplomessageicons_window");
    ShowElement(m_DiplomaticIcons, true);
    StartDiploMessages(m_DiplomaticIcons);
    RebuildCountryScreens();
    // After the country screens, hidden until a province is selected.
    m_ProvinceView = std::make_unique<CProvinceView>(*this);
    m_ProvinceView->Hide();
    m_VictoryView = std::make_unique<CVictoryConditionsView>(*this);
    BuildBattlePlanWindow();
    if (m_MenuBar != nullptr)
    {
      ShowElement(m_MenuBar->GetButton("OPENbutton"), false);
      // The log shown, then toggled as its buttons toggle it: the log closed and its open button shown.
      if (CFixedWindow* chat = m_MenuBar->GetWindow("chat_window"))
        chat->Hide();
      ShowElement(log, false);
      ShowElement(m_MenuBar->GetButton("OPENbutton"), true);
    }
  }
  LogTiming("graphics objects setup<");
  LogTiming(" intel update<");
  GetSoundDevice()->SetEnabled(true);

  if (IsMultiplayer())
  {
    // The clock is made as a raw pointer and passes to the lobby in a unique_ptr below, so nothing
    // here may delete it. It is null without a system interface.
    CClock* timer = GetSystem() != nullptr ? GetSystem()->CreateClock() : nullptr;
    std::function<void(CSession*)> setGameSession;
    // The lobby's callback runs the hook first and then gives the screen the same session, so both
    // follow a change of session. Without a hook the function stays empty. The hook is read from
    // m_LeaveHooks at the time of the call, not copied here.
    if (m_LeaveHooks.setGameSession)
      setGameSession = [this](CSession* session)
      {
        m_LeaveHooks.setGameSession(session);
        SetSession(session);
      };
    m_IngameLobby = std::make_unique<CIngameLobby>(this, m_Gui, g_Graphics, GetSession(), &state.GetChatBuffer(),
                                                   m_LocalPlayerSetup.name, std::unique_ptr<CClock>(timer),
                                                   &m_LocalPlayerSetup, std::move(setGameSession));
    m_IngameLobby->Open();
    // A multiplayer game starts paused behind its lobby. In a single-player game the session is
    // connected straight away instead.
    SetPaused(true);
  }
  else if (CSession* session = GetSession())
    session->Connect(0);
  if (!state.IsAIStopped())
    CMessageHandler::Get().Enable();

  // A category the settings mark (not 0) starts hidden, its box checked: the settings' default, all 0, shows every
  // category.
  std::vector<int32_t> filter;
  // The settings and the log count in opposite senses, so the value is flipped: settings of 0, 1,
  // 0 become a filter of 1, 0, 1, with the second category hidden.
  for (const int32_t hidden : GetSettings()->GetCategories())
    filter.push_back(hidden == 0 ? 1 : 0);
  m_MessageLogView = std::make_unique<CMessageLog>(this, m_MenuBar, filter);
  LogTiming("skin loading<");

  // Requests gathered while the HUD was built are dropped in favour of one full refresh. The other
  // way round, the refresh itself would be cleared.
  ClearUpdateRequests();
  RequestUpdate(START_REFRESH, -1);
  // There are three cases: a loaded single-player game ticks the AIs that have no restored
  // progress, a new game gives its organisations a yearly update, and a loaded multiplayer game
  // does neither.
  if (loaded && !IsMultiplayer())
  {
    // An AI that took up the save's progress already stands where the saved game's did after its passes: one
    // more would put it a pass ahead of the game that kept running.
    for (CCountry* country : state.GetCountries())
      if (CTorAI* ai = country != nullptr ? country->GetAI() : nullptr; ai != nullptr && !ai->HasRestoredProgress())
        ai->Tick();
  }
  else if (!loaded)
    for (const auto& [id, definition] : CDiplomaticOrganisationTable::Get()->GetDefinitions())
      if (CDiplomaticOrganisation* organisation = state.GetDiplomaticOrganisation(id))
        organisation->YearlyUpdate(1);
}

// Finds the buttons by name in the current menu bar and records each binding in m_Bindings.
// OnFileChanged runs it again for a new bar, after DetachMenuBarButtons has removed the old
// bindings; without that step the list would keep pointers to buttons of the killed bar.
void CInGameScreen::AttachButtons()
{
  const auto bind = [this](CFixedWindow* window, const char* name, std::unique_ptr<CButtonObserverGlue<CInGameScreen>> glue)
  {
    CButton* button = window != nullptr ? window->GetButton(name) : nullptr;
    if (button == nullptr)
      return static_cast<CButton*>(nullptr);
    // The button gets a plain pointer while m_Bindings keeps the glue alive. The observer has to
    // be added before the move, as glue is null afterwards. Growth of the list does not disturb
    // the pointer, because the glue itself stays where it is.
    button->AddObserver(glue.get());
    // The true marks the binding as the menu bar's, which is what DetachMenuBarButtons selects by.
    // The chat's and the log's buttons are marked too, as their windows lie inside the bar.
    m_Bindings.push_back({button, std::move(glue), true});
    return button;
  };
  const auto unbuilt = [this] { return MakeUnbuiltButtonGlue(); };
  // "menubar_modifiers_button" is the triggered modifiers view's own (CTriggeredModifiersView::FollowMenuButton).
  bind(m_MenuBar, "button_goto", std::make_unique<CButtonObserverGlue<CInGameScreen>>(this, &CInGameScreen::OnGotoButton));
  bind(m_MenuBar, "menubar_goals_button",
       std::make_unique<CButtonObserverGlue<CInGameScreen>>(this, &CInGameScreen::ToggleVictoryConditionsView));
  bind(m_MenuBar, "menubar_spy",
       std::make_unique<CButtonObserverGlue<CInGameScreen>>(this, &CInGameScreen::ToggleSpyCardWindow));
  bind(m_MenuBar, "menubar_nuke",
       std::make_unique<CButtonObserverGlue<CInGameScreen>>(this, &CInGameScreen::OnNuclearMapModeButton));
  bind(m_MenuBar, "menubar_mission",
       std::make_unique<CButtonObserverGlue<CInGameScreen>>(this, &CInGameScreen::ToggleBattlePlanWindow));
  bind(m_MenuBar, "menubar_plans_toggle",
       std::make_unique<CButtonObserverGlue<CInGameScreen>>(this, &CInGameScreen::ToggleShowPlans));
  for (int32_t button = 1; button <= MAP_MODE_BUTTON_COUNT; ++button)
  {
    const CString name = CString("mapmode_") + CString(button);
    // Buttons count from 1 and slots from 0, so "mapmode_3" goes to slot 2. A button the layout
    // lacks leaves null in its slot. One handler serves the whole row.
    m_MapModeButtons[static_cast<size_t>(button - 1)] =
        bind(m_MenuBar, name.GetCharPtr(),
             std::make_unique<CButtonObserverGlue<CInGameScreen>>(this, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                  nullptr, &CInGameScreen::OnMapModeButton));
  }
  // Takes a button's number, not a map mode. It comes after the loop, once the slots are filled,
  // and OnFileChanged lights the current mode's button after this call.
  HighlightMapModeButton(1);
  bind(m_MenuBar, "map_zoom_in", std::make_unique<CButtonObserverGlue<CInGameScreen>>(this, &CInGameScreen::OnZoomIn));
  bind(m_MenuBar, "map_zoom_out", std::make_unique<CButtonObserverGlue<CInGameScreen>>(this, &CInGameScreen::OnZoomOut));
  // The binds above pass over a missing bar by themselves, but the lines below call GetWindow on
  // it directly.
  if (m_MenuBar == nullptr)
    return;
  // The log's and the chat's close buttons share one name, so each is looked up in its own window
  // and not in the bar.
  bind(m_MenuBar->GetWindow("messagelog_window"), "closebutton",
       std::make_unique<CButtonObserverGlue<CInGameScreen>>(this, &CInGameScreen::ToggleMessageLog));
  if (CFixedWindow* chat = m_MenuBar->GetWindow("chat_window"))
  {
    bind(chat, "closebutton", std::make_unique<CButtonObserverGlue<CInGameScreen>>(this, &CInGameScreen::CloseChat));
    using Handler = void (CInGameScreen::*)();
    // The first entry spells out its pair type so that the compiler can deduce the list's element
    // type; the bare braces after it could not supply it.
    for (const auto& [name, handler] : {std::pair<const char*, Handler>{"allies", &CInGameScreen::OnChatAllies},
                                        {"none", &CInGameScreen::OnChatNone},
                                        {"enemies", &CInGameScreen::OnChatEnemies},
                                        {"all", &CInGameScreen::OnChatAll}})
      bind(chat, name, std::make_unique<CButtonObserverGlue<CInGameScreen>>(this, handler));
  }
  bind(m_MenuBar, "OPENbutton",
       std::make_unique<CButtonObserverGlue<CInGameScreen>>(this, &CInGameScreen::ToggleMessageLog));
}

// Makes the glue but attaches nothing: the caller has to add it to a button and keep it alive for
// as long as the button may call it.
std::unique_ptr<CButtonObserverGlue<CInGameScreen>> CInGameScreen::MakeUnbuiltButtonGlue()
{
  return std::make_unique<CButtonObserverGlue<CInGameScreen>>(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                              &CInGameScreen::OnUnbuiltButton);
}

// Binds the buttons of the in-game menu's pages. OnFileChanged does not call it, because that menu
// is not remade there and its bindings stay in force.
void CInGameScreen::AttachWindowButtons()
{
  const auto unbuilt = [this] { return MakeUnbuiltButtonGlue(); };
  const auto bind = [this](CFixedWindow* window, const char* name, std::unique_ptr<CButtonObserverGlue<CInGameScreen>> glue)
  {
    if (CButton* button = window != nullptr ? window->GetButton(name) : nullptr)
    {
      button->AddObserver(glue.get());
      // The onMenuBar flag is left at its default here, unlike the true that AttachButtons passes.
      m_Bindings.push_back({button, std::move(glue)});
    }
  };
  // The pages and the names to look for in them. A name listed here but absent from the table
  // below is still bound, to the glue for unbuilt buttons, so a new button can be listed before it
  // has a handler.
  const std::pair<const char*, std::vector<const char*>> menuPages[] = {
      {"menu_panel",
       {"menu_close_button", "menu_resign_button", "menu_quit_button", "menu_save_button", "menu_message_button",
        "menu_options_button"}},
      {"menu_save", {"cancel", "save"}},
  };
  using Handler = void (CInGameScreen::*)();
  // Handlers are found by button name alone, without the page, so two pages using the same name
  // would share one handler.
  const std::pair<const char*, Handler> built[] = {
      {"menu_close_button", &CInGameScreen::OnMenuClose},
      {"menu_resign_button", &CInGameScreen::OnMenuResign},
      {"menu_quit_button", &CInGameScreen::OnMenuQuit},
      {"menu_save_button", &CInGameScreen::OnMenuSave},
      {"menu_message_button", &CInGameScreen::OnMenuMessages},
      {"menu_options_button", &CInGameScreen::OnMenuOptions},
      {"cancel", &CInGameScreen::OnSaveCancel},
      {"save", &CInGameScreen::OnSaveButton},
  };
  for (const auto& [page, buttons] : menuPages)
    if (CFixedWindow* window = m_InGameMenu != nullptr ? m_InGameMenu->GetWindow(page) : nullptr)
      for (const char* name : buttons)
      {
        Handler handler = nullptr;
        // One side is wrapped in a string_view so that the text is compared; two plain char
        // pointers would compare addresses.
        for (const auto& [builtName, builtHandler] : built)
          if (std::string_view(builtName) == name)
            handler = builtHandler;
        bind(window, name,
             handler != nullptr ? std::make_unique<CButtonObserverGlue<CInGameScreen>>(this, handler) : unbuilt());
      }
}

// Has to run while the old bar still exists, because the bindings hold plain pointers to its
// buttons. Bindings of the in-game menu are kept.
void CInGameScreen::DetachMenuBarButtons()
{
  std::erase_if(m_Bindings,
                [](SBinding& binding)
                {
                  // The observer is taken off inside the test itself, while its glue is still
                  // alive; the erase then destroys the glue.
                  if (binding.onMenuBar)
                    binding.button->RemoveObserver(binding.glue.get());
                  return binding.onMenuBar;
                });
  // These slots point into the same bar and would dangle once it is killed.
  m_MapModeButtons.fill(nullptr);
}

// Remakes the menu bar, the chat list, the message log's view and the minimap's parts from the
// layouts, while the chat object and the other panels live on. What points into the old bar is
// released before the bar is killed, and the new buttons are bound after the new bar is made.
// Returns true on both paths.
bool CInGameScreen::OnFileChanged()
{
  // Before the HUD is built, and after Stop, there is no bar to rebuild.
  if (m_Gui == nullptr || m_MenuBar == nullptr)
    return true;
  DetachMenuBarButtons();
  // The chat's window goes with the bar, so the chat lets go of it before the Kill below.
  if (m_Chat != nullptr)
    m_Chat->SetWindow(nullptr);
  Kill(m_MenuBar);
  m_MenuBar = m_Gui->CreateWindow("menubar");
  // The next frame gives the new bar's background the player's faction.
  m_FactionShown = false;
  if (m_MenuBar != nullptr)
  {
    for (const char* name : {"button_goto", "menubar_modifiers_button", "menubar_goals_button", "menubar_spy"})
      ShowElement(m_MenuBar->GetButton(name), true);
    m_MenuBar->Show();
    m_MenuBar->BringToFront();
  }
  // The rows go with the list: their shields hold the device.
  if (m_ChatList != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(m_ChatList))
    m_ChatList->DeleteAllItems();
  Kill(m_ChatList);
  m_ChatList = m_Gui->GetType("chat_list") != nullptr ? m_Gui->CreateListbox("chat_list") : nullptr;
  if (m_ChatList != nullptr)
  {
    m_ChatList->Show();
    m_ChatList->RaiseSprite();
  }
  if (m_Chat != nullptr)
  {
    // The chat object survives the rebuild and is handed its new list and window here; either may
    // be null if the layouts lack it.
    m_Chat->SetList(m_ChatList);
    m_Chat->SetWindow(m_MenuBar != nullptr ? m_MenuBar->GetWindow("chat_window") : nullptr);
  }
  // Lights button 1 as a side effect, so the current mode's button has to be lit after it.
  AttachButtons();
  // The current mode's button lit on the new bar, as on the old.
  HighlightMapModeButton(GetButtonOfMapMode(m_MapMode));
  if (m_MenuBar != nullptr)
  {
    // The new bar starts as BuildHud leaves it, with chat and log closed, even if the player had
    // them open before the rebuild.
    if (CFixedWindow* chat = m_MenuBar->GetWindow("chat_window"))
      chat->Hide();
    ShowElement(m_MenuBar->GetWindow("messagelog_window"), false);
    ShowElement(m_MenuBar->GetButton("OPENbutton"), true);
    m_MenuBar->BringToFront();
  }
  // The new bar's log, with the filter the old one had, shows the kept messages again.
  const std::vector<int32_t> filter =
      m_MessageLogView != nullptr ? m_MessageLogView->GetFilter() : std::vector<int32_t>(CMessageLog::CATEGORY_COUNT, 1);
  // The filter above is a copy, so it outlives the old view that this assignment destroys. Without
  // an old view it holds a 1 for each category, which shows them all.
  m_MessageLogView = std::make_unique<CMessageLog>(this, m_MenuBar, filter);
  m_MessageLogView->Rebuild(GetMessageLog());
  Kill(m_MainMenuBackground);
  m_MainMenuBackground = m_Gui->CreateIcon("bg_main_menus", nullptr);
  ShowElement(m_MainMenuBackground, false);
  Kill(m_MinimapBackground);
  m_MinimapBackground = m_Gui->CreateIcon("minimap_bg", nullptr);
  ShowElement(m_MinimapBackground, true);
  Kill(m_Minimap);
  // Made after the new background, which it takes as its frame.
  m_Minimap = MakeMinimap(m_Gui, GetMapCamera(), m_MinimapBackground);
  Kill(m_MinimapOverlay);
  m_MinimapOverlay = m_Gui->CreateIcon("minimap_overlay", nullptr);
  if (m_MinimapOverlay != nullptr)
  {
    m_MinimapOverlay->SetFrame((CCurrentGameState::GetInstance()->GetCurrentDate().GetHours() - DATE_ORIGIN_HOURS) % 24);
    m_MinimapOverlay->Show();
  }
  return true;
}

// Unlike DetachMenuBarButtons, this lets go of the in-game menu's bindings as well. The buttons
// must still exist when it runs, and clearing the list afterwards destroys the glues.
void CInGameScreen::DetachButtons()
{
  for (SBinding& binding : m_Bindings)
    binding.button->RemoveObserver(binding.glue.get());
  m_Bindings.clear();
  m_MapModeButtons.fill(nullptr);
}
