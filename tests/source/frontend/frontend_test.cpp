// The front end: its staged start over the application's map, its main menu and views, a rebuild when its
// layout file is reloaded, quitting, launching a game and its end.
#include "frontend/frontend.h"

#include "app/exiting.h"
#include "app/reloadregistry.h"
#include "config/settings.h"
#include "files/virtualfilesystem.h"
#include "frontend/frontendview.h"
#include "graphics/maprightclickmenu.h"
#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/inputevent.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "ingame/mapcamera.h"
#include "log/logcategories.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "scene/renderview.h"
#include "source/application/gamefixture.h"
#include "source/config/directorysettingsaccess.h"
#include "state/currentgamestate.h"
#include "support/recordingbackend.h"
#include "system/keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// A click as the button reports it to its observers.
struct SClickAccess : CButton
{
  static void Click(CButton* button)
  {
    void (CButton::*notify)() = &SClickAccess::NotifyClick;
    (button->*notify)();
  }
};

class FrontEndTest : public GameTest
{
protected:
  // The application started on the sample world with the graphics on the recording back end; the front end
  // it asks for, given the devices and started.
  CFrontEnd& StartFrontEnd()
  {
    CopySampleWorldWithTexts();
    std::filesystem::create_directories(m_Root / "data" / "gfx");
    std::filesystem::copy(std::filesystem::path(KESTREL_DATA_DIR) / "gfx" / "loadingscreens",
                          m_Root / "data" / "gfx" / "loadingscreens");
    CTorApplication& application = Make();
    application.Init();
    m_Log.Clear();
    // The first pass of the loop makes it current, starts it and runs its first frame.
    EXPECT_TRUE(application.RunPass());
    m_FrontEnd = dynamic_cast<CFrontEnd*>(application.GetIdler());
    EXPECT_NE(m_FrontEnd, nullptr);
    return *m_FrontEnd;
  }
  CFixedWindow* Menu() const { return m_FrontEnd->GetMainWindow()->GetWindow(CFrontEnd::MAIN_MENU); }
  CButton* MenuButton(const char* name) const { return Menu()->GetButton(name); }
  std::vector<std::string> Lines(uint32_t category, const std::string& start = "") const
  {
    std::vector<std::string> lines;
    for (const std::string& line : Logged(category))
      if (line.rfind(start, 0) == 0)
        lines.push_back(line);
    return lines;
  }
  void TearDown() override
  {
    GameTest::TearDown();
    DestroyTorGraphics();
    SetMultiplayerMode(0);
  }

  RecordingBackEnd m_BackEnd;
  CFrontEnd* m_FrontEnd = nullptr;
};
} // namespace

TEST_F(FrontEndTest, TheStartBuildsTheMapTheWindowsAndTheMainMenuInItsStages)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  EXPECT_EQ(Lines(LOG_KERNEL_RELEASE, "entering frontend"),
            (std::vector<std::string>{"entering frontend...", "entering frontend...init map"}));
  const std::vector<std::string> release = Logged(LOG_KERNEL_RELEASE);
  for (const char* line : {"tor idler restore", "reloaded", "done frontend"})
    EXPECT_NE(std::find(release.begin(), release.end(), line), release.end()) << line;
  EXPECT_EQ(release.back(), "done frontend");
  std::vector<std::string> stages;
  for (const std::string& line : Logged(LOG_TIMING))
    if (line.find('<') != std::string::npos)
      stages.push_back(line.substr(0, line.find('<') + 1));
  for (const char* stage : {"Initialising frontend artwork <", "Mapflags <", "Device objects <", "frontend screens <"})
    EXPECT_NE(std::find(stages.begin(), stages.end(), stage), stages.end()) << stage;
  bool total = false;
  for (const std::string& line : m_Log.Texts())
    total = total || line.find("Total loadtime was ") != std::string::npos;
  EXPECT_TRUE(total);

  // The map, with the front end's view and camera; the map drawn as the front end shows it.
  CTorGraphicalMap* map = frontEnd.GetGraphicalMap();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(frontEnd.GetRenderView(), nullptr);
  EXPECT_EQ(frontEnd.GetCamera()->GetHeight(), 900.0f);
  EXPECT_TRUE(frontEnd.GetCamera()->IsZoomLocked());
  EXPECT_EQ(GetSettings()->GetMapRenderingOptions().GetLayerMask(), CFrontEnd::LAYER_MASK);
  EXPECT_EQ(GetSettings()->GetMapRenderingOptions().GetMode(), CFrontEnd::MAP_MODE);
  EXPECT_FALSE(CCurrentGameState::GetInstance()->IsGameRunning());
  EXPECT_FALSE(CMessageHandler::Get().IsEnabled());
  // The front end's types are loaded, the game's are not.
  ASSERT_NE(GetTorGraphics()->FindSpriteType("GFX_frontend_button"), nullptr);
  EXPECT_TRUE(GetTorGraphics()->FindSpriteType("GFX_frontend_button")->IsLoaded());
  // The first loading picture alone stays.
  CTorGraphics* graphics = GetTorGraphics();
  ASSERT_GE(graphics->GetLoadingScreenCount(), 2);
  EXPECT_NE(graphics->GetLoadingScreen(0), nullptr);
  EXPECT_EQ(graphics->GetLoadingScreen(1), nullptr);

  // The main window without its sub-windows but the main menu, which is current; the other screens hidden.
  ASSERT_NE(frontEnd.GetMainWindow(), nullptr);
  EXPECT_TRUE(frontEnd.GetMainWindow()->IsVisible());
  EXPECT_TRUE(Menu()->IsVisible());
  EXPECT_FALSE(frontEnd.GetMainWindow()->GetWindow("tutorial_panel")->IsVisible());
  ASSERT_NE(frontEnd.GetLobbyWindow(), nullptr);
  EXPECT_FALSE(frontEnd.GetLobbyWindow()->IsVisible());
  ASSERT_NE(frontEnd.GetRightClickMenu(), nullptr);
  EXPECT_FALSE(frontEnd.GetRightClickMenu()->IsVisible());
  EXPECT_EQ(frontEnd.GetCurrentView(), CFrontEnd::VIEW_MAIN_MENU);
  EXPECT_NE(dynamic_cast<CFrontEndState*>(frontEnd.GetView(CFrontEnd::VIEW_MAIN_MENU)), nullptr);
  for (const char* name : CFrontEndState::BUTTONS)
    EXPECT_NE(MenuButton(name), nullptr) << name;
  // Frames run over it.
  for (int frame = 0; frame < 3; ++frame)
    frontEnd.Update(true);
  EXPECT_FALSE(frontEnd.IsQuitting());
}

TEST_F(FrontEndTest, TheMenuButtonsSwitchTheViewsAndTheModeAndViewsNotBuiltKeepTheMenu)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  struct SCase
  {
    const char* button;
    int32_t view;
    int32_t mode;
  };
  const SCase cases[] = {
      {"settings_button", CFrontEnd::VIEW_MAIN_MENU, 0}, {"credits_button", CFrontEnd::VIEW_MAIN_MENU, 0},
      {"tutorial_button", CFrontEnd::VIEW_MAIN_MENU, 0}, {"multi_player_button", CFrontEnd::VIEW_MAIN_MENU, 1},
      {"single_player_button", CFrontEnd::VIEW_GAME_SETUP, 0},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.button);
    m_Log.Clear();
    frontEnd.SetView(CFrontEnd::VIEW_MAIN_MENU);
    SClickAccess::Click(MenuButton(c.button));
    EXPECT_EQ(frontEnd.GetCurrentView(), c.view);
    EXPECT_EQ(GetMultiplayerMode(), c.mode);
    EXPECT_EQ(CCurrentGameState::GetInstance()->IsMultiplayer(), c.mode != 0);
    // A screen that is not built says so and leaves the menu up.
    EXPECT_EQ(Menu()->IsVisible(), c.view == CFrontEnd::VIEW_MAIN_MENU);
    EXPECT_EQ(Lines(LOG_KERNEL_RELEASE, "Front-end view ").size(), c.view == CFrontEnd::VIEW_MAIN_MENU ? 1u : 0u);
  }
  // The game setup room lets the map scroll.
  EXPECT_FALSE(frontEnd.GetCamera()->IsScrollLocked());
  frontEnd.RestoreMenuScreen();
  EXPECT_TRUE(frontEnd.GetCamera()->IsScrollLocked());
  EXPECT_EQ(frontEnd.GetCamera()->GetPosition(), CPoint<float>(2950.0f, 1550.0f));
}

TEST_F(FrontEndTest, ExitDisablesTheMenuAtOnceSoASecondClickDoesNothingMore)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  SClickAccess::Click(MenuButton("exit_button"));
  EXPECT_TRUE(frontEnd.IsQuitting());
  EXPECT_TRUE(IsExiting());
  for (const char* name : {"exit_button", "settings_button", "single_player_button", "multi_player_button",
                           "credits_button", "tutorial_button"})
    EXPECT_TRUE(MenuButton(name)->IsDisabled()) << name;
  EXPECT_FALSE(MenuButton("nudge_button")->IsDisabled());
  EXPECT_EQ(Mouse().GetCursorIndex(), 1);
  frontEnd.Update(true);
  EXPECT_TRUE(frontEnd.IsQuitting());
}

TEST_F(FrontEndTest, TheVersionLabelNamesTheModBesideTheVersion)
{
  struct SCase
  {
    const char* mod;
    std::string expected;
  };
  Put("localisation/mods.csv", "kestrel_mod;Kestrel Mod;\n");
  Put("mod/kestrel_mod.mod", "");
  const SCase cases[] = {{"", ""}, {"kestrel_mod", "    Mod: Kestrel Mod"}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.mod);
    if (c.mod[0] != '\0')
    {
      ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*GetDirectorySettings(), c.mod, {}));
    }
    if (m_FrontEnd == nullptr)
      StartFrontEnd();
    else
      ASSERT_TRUE(ReloadChangedFile("temp_frontend.gui"));
    CTextBox* label = m_FrontEnd->GetMainWindow()->GetTextBox("version_label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText().GetString(), m_FrontEnd->GetApplication()->GetVersion().ToString().GetString() +
                                                c.expected);
  }
}

TEST_F(FrontEndTest, ReloadingTheLayoutRebuildsEveryViewAndReturnsToTheMenu)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  SClickAccess::Click(MenuButton("single_player_button"));
  ASSERT_EQ(frontEnd.GetCurrentView(), CFrontEnd::VIEW_GAME_SETUP);
  frontEnd.Update(true);
  CGui* gui = frontEnd.GetGui();
  const CFixedWindow* before = frontEnd.GetMainWindow();
  auto live = [gui] {
    return std::count_if(gui->GetObjects().begin(), gui->GetObjects().end(),
                         [](const CGuiObject* object) { return !object->IsPendingDeletion(); });
  };
  const auto objects = live();
  ASSERT_TRUE(ReloadChangedFile("temp_frontend.gui"));
  EXPECT_NE(frontEnd.GetMainWindow(), before);
  EXPECT_EQ(frontEnd.GetCurrentView(), CFrontEnd::VIEW_MAIN_MENU);
  EXPECT_TRUE(Menu()->IsVisible());
  EXPECT_EQ(live(), objects);
  frontEnd.Update(true);
  SClickAccess::Click(MenuButton("exit_button"));
  EXPECT_TRUE(frontEnd.IsQuitting());
}

TEST_F(FrontEndTest, ShiftAndTheRightButtonOverAnElementOpenTheMenuWhoseLinesReloadOrClose)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  CFixedWindow* menu = frontEnd.GetRightClickMenu();
  ASSERT_NE(menu, nullptr);
  CGuiListbox* options = menu->GetListbox(CFrontEnd::MENU_OPTIONS);
  ASSERT_NE(options, nullptr);
  const auto open = [&](CGuiObject* element, CPoint<int32_t> at)
  {
    Mouse().SetPosition(at);
    Mouse().rightDown = true;
    Keyboard().shift = true;
    frontEnd.GetGui()->SetHoverObject(element);
    frontEnd.Update(true);
    Mouse().rightDown = false;
    Keyboard().shift = false;
  };
  // Over no element there is only nothing to offer.
  open(nullptr, {500, 400});
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_EQ(options->GetItemCount(), 0);

  // Over a button: an inert line, the reload line of the button's layout file and the close line; moved left
  // of the mouse where its lines of 460 pixels would leave the screen, and up where its three lines of 20 would.
  const D3DPRESENT_PARAMETERS& screen = GetTorGraphics()->GetPresentParameters();
  const auto right = static_cast<int32_t>(screen.BackBufferWidth) - 24;
  const auto bottom = static_cast<int32_t>(screen.BackBufferHeight) - 48;
  open(MenuButton("exit_button"), {right, bottom});
  EXPECT_TRUE(menu->IsVisible());
  ASSERT_EQ(options->GetItemCount(), 3);
  EXPECT_EQ(dynamic_cast<CRightClickItem*>(options->GetItem(0)), nullptr);
  auto* reload = dynamic_cast<CRightClickReloadItem*>(options->GetItem(1));
  auto* close = dynamic_cast<CRightClickCloseItem*>(options->GetItem(2));
  ASSERT_NE(reload, nullptr);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(reload->GetFile().GetStdString(), "interface/temp_frontend.gui");
  EXPECT_EQ(reload->GetButton()->GetText().GetStdString(), "Reload: interface/temp_frontend.gui");
  EXPECT_EQ(close->GetButton()->GetText().GetStdString(), "Close");
  EXPECT_EQ(menu->GetWindowSize(), CPoint<int16_t>(460 + 20, 4 * 20 + 14));
  EXPECT_EQ(menu->GetPosition(), PackPosition(right - 460 - 10, bottom - 60 - 10));

  // The close line hides the menu at the next frame.
  SClickAccess::Click(close->GetButton());
  EXPECT_TRUE(close->IsChosen());
  frontEnd.Update(true);
  EXPECT_FALSE(menu->IsVisible());

  // The reload line reads the file again and rebuilds the screens as an edit of it does.
  open(MenuButton("exit_button"), {100, 100});
  ASSERT_EQ(options->GetItemCount(), 3);
  EXPECT_EQ(menu->GetPosition(), PackPosition(100, 100)) << "where it fits, at the mouse";
  const CFixedWindow* before = frontEnd.GetMainWindow();
  reload = dynamic_cast<CRightClickReloadItem*>(options->GetItem(1));
  ASSERT_NE(reload, nullptr);
  SClickAccess::Click(reload->GetButton());
  EXPECT_NE(frontEnd.GetMainWindow(), before);
  EXPECT_EQ(frontEnd.GetCurrentView(), CFrontEnd::VIEW_MAIN_MENU);
  frontEnd.Update(true);
  EXPECT_FALSE(menu->IsVisible());
  SClickAccess::Click(MenuButton("exit_button"));
  EXPECT_TRUE(frontEnd.IsQuitting());
}

TEST_F(FrontEndTest, ALayoutWithoutTheMainMenuIsReportedAndTheFrontEndStillRunsAndQuits)
{
  Put("interface/temp_frontend.gui",
      "guitypes = {\n\twindowType = { name = \"country_selection_panel\" fullScreen = yes }\n"
      "\twindowType = { name = \"lobby\" size = { x = 10 y = 10 } }\n}\n");
  CFrontEnd& frontEnd = StartFrontEnd();
  ASSERT_NE(frontEnd.GetMainWindow(), nullptr);
  EXPECT_EQ(frontEnd.GetMainWindow()->GetWindow(CFrontEnd::MAIN_MENU), nullptr);
  // The GUI names what is missing; the front end goes on without its menu and without a right-click menu.
  bool reported = false;
  for (const SLoggedLine& line : m_Log.Lines())
    reported = reported || line.text.find(CFrontEnd::MAIN_MENU) != std::string::npos;
  EXPECT_TRUE(reported);
  EXPECT_EQ(frontEnd.GetRightClickMenu(), nullptr);
  frontEnd.Update(true);
  frontEnd.Quit();
  EXPECT_TRUE(frontEnd.IsQuitting());
  frontEnd.Update(true);
}

TEST_F(FrontEndTest, ALaunchLogsTheGameAssignsTheControllersAndHandsOverTheInGameScreen)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  frontEnd.RequestLaunch();
  m_Log.Clear();
  frontEnd.Update(true);
  std::vector<std::string> game;
  for (const SLoggedLine& line : m_Log.Lines())
    if (line.category == LOG_GAME)
      game.push_back(line.text);
  ASSERT_EQ(game.size(), 1u);
  EXPECT_EQ(game[0], "\n\n\t\t[[ Launching SINGLEPLAYER-game ]]\n\tStart-date: " +
                         state->GetCurrentDate().ToText().GetString() + "\n\tCountry: " +
                         state->GetLocalCountry().GetTag() + "\n\n");
  EXPECT_NE(dynamic_cast<CInGameIdler*>(frontEnd.GetApplication()->GetPendingIdler()), nullptr);
  EXPECT_FALSE(Menu()->IsVisible());
  EXPECT_EQ(Mouse().GetCursorIndex(), 1);
}

namespace
{
// Records the provinces clicked while current.
class CClickRecordingView : public CEmptyFrontEndView
{
public:
  using CEmptyFrontEndView::CEmptyFrontEndView;
  void OnProvinceClicked(CProvince* province) override { clicked.push_back(province->GetId()); }
  std::vector<int32_t> clicked;
};

// A screen point over the province, by the map's own pick; (-1, -1) when none is on the screen.
CPoint<int32_t> ScreenPointOver(CFrontEnd& frontEnd, int32_t id)
{
  for (int32_t y = 8; y < 768; y += 16)
    for (int32_t x = 8; x < 1024; x += 16)
    {
      const CProvinceGraphics* entry = frontEnd.GetGraphicalMap()->PickProvince(
          static_cast<float>(x), static_cast<float>(y), frontEnd.GetRenderView());
      if (entry != nullptr && entry->GetProvinceId() == id)
        return {x, y};
    }
  return {-1, -1};
}
} // namespace

TEST_F(FrontEndTest, ALeftClickOnAProvinceWithAnOwnerReachesTheCurrentView)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  auto view = std::make_unique<CClickRecordingView>(&frontEnd);
  CClickRecordingView* recording = view.get();
  frontEnd.SetViewAt(CFrontEnd::VIEW_MAIN_MENU, std::move(view));
  // The camera low over the sample world, which lies ahead of it in its tilted view.
  frontEnd.GetCamera()->SetPosition(64.0f, -30.0f);
  frontEnd.GetCamera()->SetHeight(60.0f);
  frontEnd.Update(true);
  struct SCase
  {
    const char* name;
    int32_t id;
    std::vector<int32_t> clicked;
  };
  const SCase cases[] = {{"Eastgate", 6, {6}}, {"the Middle Sea, which nobody owns", 11, {}}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    recording->clicked.clear();
    const CPoint<int32_t> point = ScreenPointOver(frontEnd, c.id);
    ASSERT_NE(point.x, -1);
    Mouse().SetPosition(point);
    CInputEvent click;
    click.InitMouseButton(&Mouse(), CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_LEFT);
    frontEnd.AddInputEvent(click);
    frontEnd.Update(true);
    EXPECT_EQ(recording->clicked, c.clicked);
    EXPECT_EQ(frontEnd.GetGraphicalMap()->GetLastPicked()->GetProvinceId(), c.id);
  }
  // In the game setup room the province under the mouse answers the tooltip, at the bottom right.
  const CPoint<int32_t> eastgate = ScreenPointOver(frontEnd, 6);
  Mouse().SetPosition(eastgate);
  SToolTipText tooltip;
  frontEnd.GetMouseTooltip(tooltip);
  EXPECT_TRUE(tooltip.title.IsEmpty()) << "not in the main menu";
  frontEnd.SetView(CFrontEnd::VIEW_GAME_SETUP);
  frontEnd.GetMouseTooltip(tooltip);
  EXPECT_EQ(tooltip.title.GetStdString(), "Eastgate");
  EXPECT_EQ(tooltip.number, static_cast<int32_t>((1024 - 244) | ((768 - 188) << 16)));
  EXPECT_EQ(tooltip.flag, 0);
  frontEnd.SetView(CFrontEnd::VIEW_MAIN_MENU);
  // Off the map nothing is picked and nothing called.
  recording->clicked.clear();
  Mouse().SetPosition({0, 0});
  frontEnd.GetCamera()->SetPosition(64.0f, -500.0f);
  frontEnd.Update(true);
  CInputEvent click;
  click.InitMouseButton(&Mouse(), CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_LEFT);
  frontEnd.AddInputEvent(click);
  frontEnd.Update(true);
  EXPECT_TRUE(recording->clicked.empty());
  EXPECT_EQ(frontEnd.GetGraphicalMap()->GetLastPicked(), nullptr);
}

namespace
{
class KeysUp : public KeyStateInterface
{
public:
  bool GetAsyncKeyState(int32_t) override { return false; }
};

class CountingMouse : public CNullMouse
{
public:
  bool Update() override
  {
    ++updates;
    return false;
  }
  int updates = 0;
};
} // namespace

TEST(FrontEndAlone, SwitchesTheMessagesOffAndPollsTheDevicesEachFrameWithoutGraphicsOrGui)
{
  CMessageHandler::Get().Enable();
  {
    KeysUp keys;
    CWindowsKeyboard keyboard(&keys);
    CountingMouse mouse;
    CFrontEnd frontEnd(nullptr, nullptr, nullptr, {});
    EXPECT_FALSE(CMessageHandler::Get().IsEnabled()) << "until a game starts";
    EXPECT_EQ(ReloadRegistry::GetCount(CFrontEnd::LAYOUT_FILE), 1);
    frontEnd.Init(&mouse, &keyboard);
    frontEnd.Start();
    // A key released since its message is forgotten at the next frame.
    keyboard.HandleMessage(WM_KEYDOWN, VK_CONTROL, 0);
    EXPECT_TRUE(keyboard.IsCtrlDown());
    frontEnd.Update(true);
    EXPECT_FALSE(keyboard.IsCtrlDown());
    EXPECT_EQ(mouse.updates, 1);
    frontEnd.Stop();
  }
  EXPECT_EQ(ReloadRegistry::GetCount(CFrontEnd::LAYOUT_FILE), 0);
  EXPECT_FALSE(CMessageHandler::Get().IsEnabled());
  CMessageHandler::DestroyInstance();
  CCurrentGameState::DestroyInstance();
}

namespace
{
class FrontEndScreenshotTest : public FrontEndTest
{
protected:
  static void PressF11(CFrontEnd& frontEnd)
  {
    CInputEvent event;
    event.InitKey(122, 0);
    frontEnd.AddInputEvent(event);
  }
  // Over forty frames, those that drew the notice: it counts down once in each.
  static int FramesShowingTheNotice(CFrontEnd& frontEnd)
  {
    int shown = 0;
    for (int frame = 0; frame < 40; ++frame)
    {
      const int before = frontEnd.GetNoticeFrames();
      frontEnd.Update(true);
      shown += frontEnd.GetNoticeFrames() != before ? 1 : 0;
    }
    return shown;
  }
};
} // namespace

TEST_F(FrontEndScreenshotTest, TheNextScreenshotTakesTheFirstFreeNumber)
{
  struct SCase
  {
    std::vector<int> present;
    const char* next;
  };
  const SCase cases[] = {{{}, "Screenshots/Vak_1.png"},
                         {{1, 2}, "Screenshots/Vak_3.png"},
                         {{1, 3}, "Screenshots/Vak_2.png"},
                         {{2}, "Screenshots/Vak_1.png"}};
  for (const SCase& c : cases)
  {
    std::filesystem::remove_all(m_Root / "data" / "Screenshots");
    for (int number : c.present)
      Put("Screenshots/Vak_" + std::to_string(number) + ".png", "");
    EXPECT_EQ(CFrontEnd::FindScreenshotName().GetString(), c.next) << ::testing::PrintToString(c.present);
  }
}

TEST_F(FrontEndScreenshotTest, F11WritesTheShownFrameAsAPngAndShowsTheNoticeForFifteenFrames)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  Put("Screenshots/Vak_1.png", "");
  PressF11(frontEnd);
  // The key is seen in one frame; the picture is taken at the start of the next.
  frontEnd.Update(true);
  EXPECT_FALSE(VirtualFileSystem::Exists("Screenshots/Vak_2.png"));
  m_Log.Clear();
  PressF11(frontEnd);
  EXPECT_EQ(FramesShowingTheNotice(frontEnd), 15);
  EXPECT_EQ(Lines(LOG_KERNEL_RELEASE, "Screenshot taken: "),
            (std::vector<std::string>{"Screenshot taken: Screenshots/Vak_2.png"}));
  const D3DPRESENT_PARAMETERS& parameters = GetTorGraphics()->GetPresentParameters();
  const std::string size =
      std::to_string(parameters.BackBufferWidth) + ", " + std::to_string(parameters.BackBufferHeight);
  EXPECT_EQ(m_BackEnd.LinesStartingWith({"CreateOffscreenPlainSurface", "GetFrontBufferData"}),
            (std::vector<std::string>{"CreateOffscreenPlainSurface(" + size + ", D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH)",
                                      "GetFrontBufferData(0)"}));
  // A PNG picture of the back buffer's size, in the per-user folder.
  const std::string file = Written("Screenshots/Vak_2.png");
  ASSERT_GT(file.size(), 24u);
  EXPECT_EQ(file.substr(1, 3), "PNG");
  auto big = [&file](size_t at) {
    return (static_cast<uint8_t>(file[at]) << 24) | (static_cast<uint8_t>(file[at + 1]) << 16) |
           (static_cast<uint8_t>(file[at + 2]) << 8) | static_cast<uint8_t>(file[at + 3]);
  };
  EXPECT_EQ(big(16), parameters.BackBufferWidth);
  EXPECT_EQ(big(20), parameters.BackBufferHeight);
}

TEST_F(FrontEndScreenshotTest, ScreenshotsComeAtMostOnceEveryTenFrames)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  PressF11(frontEnd);
  frontEnd.Update(true);
  frontEnd.Update(true);
  ASSERT_TRUE(VirtualFileSystem::Exists("Screenshots/Vak_1.png"));
  // A request that reaches the ninth frame after it is dropped.
  for (int frame = 0; frame < 7; ++frame)
    frontEnd.Update(true);
  PressF11(frontEnd);
  frontEnd.Update(true);
  frontEnd.Update(true);
  EXPECT_FALSE(VirtualFileSystem::Exists("Screenshots/Vak_2.png"));
  // From the tenth frame on, the next is taken.
  PressF11(frontEnd);
  frontEnd.Update(true);
  frontEnd.Update(true);
  EXPECT_TRUE(VirtualFileSystem::Exists("Screenshots/Vak_2.png"));
}

TEST_F(FrontEndScreenshotTest, AFailedCopyIsLoggedWithItsStepAndTheNoticeStillShows)
{
  m_BackEnd.script.getFrontBufferData = {D3DERR_NOTAVAILABLE};
  CFrontEnd& frontEnd = StartFrontEnd();
  m_Log.Clear();
  PressF11(frontEnd);
  EXPECT_EQ(FramesShowingTheNotice(frontEnd), 15);
  EXPECT_EQ(Lines(LOG_KERNEL_RELEASE, "Failed taking screenshot: "),
            (std::vector<std::string>{"Failed taking screenshot: D3DERR_NOTAVAILABLE"}));
  EXPECT_EQ(Lines(LOG_KESTREL_ERROR, "Screenshot error."),
            (std::vector<std::string>{"Screenshot error.  GetFrontBufferData failed: D3DERR_NOTAVAILABLE"}));
  EXPECT_FALSE(VirtualFileSystem::Exists("Screenshots/Vak_1.png"));
  EXPECT_FALSE(frontEnd.IsQuitting());
  // The next one, ten frames on, succeeds.
  PressF11(frontEnd);
  frontEnd.Update(true);
  frontEnd.Update(true);
  EXPECT_TRUE(VirtualFileSystem::Exists("Screenshots/Vak_1.png"));
}

TEST_F(FrontEndScreenshotTest, WithEveryNumberTakenNothingIsWrittenOrShown)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  std::filesystem::create_directories(m_Root / "data" / "Screenshots");
  for (int number = 1; number <= 9999; ++number)
    std::ofstream(m_Root / "data" / "Screenshots" / ("Vak_" + std::to_string(number) + ".png"));
  m_Log.Clear();
  PressF11(frontEnd);
  frontEnd.Update(true);
  frontEnd.Update(true);
  EXPECT_EQ(frontEnd.GetNoticeFrames(), 0);
  EXPECT_TRUE(Lines(LOG_KERNEL_RELEASE, "Screenshot").empty());
  EXPECT_TRUE(m_BackEnd.LinesStartingWith({"CreateOffscreenPlainSurface"}).empty());
  EXPECT_FALSE(std::filesystem::exists(m_Root / "write" / "Screenshots"));
}
