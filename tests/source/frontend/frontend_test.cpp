// The front end: its staged start over the application's map, its main menu and views, a rebuild when its
// layout file is reloaded, quitting, launching a game and its end.
#include "frontend/frontend.h"

#include "app/exiting.h"
#include "app/reloadregistry.h"
#include "config/settings.h"
#include "files/virtualfilesystem.h"
#include "frontend/creditsscreen.h"
#include "frontend/frontendview.h"
#include "frontend/multiplayermenu.h"
#include "ingame/idlesession.h"
#include "frontend/settingsscreen.h"
#include "ingame/tordialog.h"
#include "gfx/graphicssettings.h"
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/scrollbar.h"
#include "graphics/maprightclickmenu.h"
#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "graphics/viewstexturemanager.h"
#include "country/country.h"
#include "map/provincetemplate.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/inputevent.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "gui/textbutton.h"
#include "ingame/ingameidler.h"
#include "ingame/mapcamera.h"
#include "log/logcategories.h"
#include "messages/messagehandler.h"
#include "net/session.h"
#include "province/province.h"
#include "scene/renderview.h"
#include "source/application/gamefixture.h"
#include "source/frontend/frontendfixture.h"
#include "source/config/directorysettingsaccess.h"
#include "state/currentgamestate.h"
#include "support/freeport.h"
#include "state/player.h"
#include "support/recordingbackend.h"
#include "system/keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// What the settings screen edits in the process-wide settings, put back when the test ends.
class SettingsKeeper
{
public:
  // Takes its copies when it is constructed, so it has to be declared before a test changes a
  // setting; the tests that use it make it their first local.
  SettingsKeeper()
      : m_Options(GetSettings()->GetMapRenderingOptions()),
        m_Volumes{GetSettings()->GetMasterVolume(), GetSettings()->GetSoundEffectsVolume(), GetSettings()->GetMusicVolume()},
        m_Speeds{GetSettings()->GetScrollSpeed(), GetSettings()->GetZoomSpeed()},
        m_Gamma(GetSettings()->GetGraphics().GetGamma()), m_Autosave(GetSettings()->GetAutosaveInterval()),
        m_ArrowTooltip(GetSettings()->IsArrowTooltip()), m_Size{GetSettings()->GetGraphics().GetWidth(),
                                                                GetSettings()->GetGraphics().GetHeight()},
        m_RefreshRate(GetSettings()->GetGraphics().GetRefreshRate()),
        m_MultiSampling(GetSettings()->GetGraphics().GetConfiguredMultiSampling()),
        m_Resolutions(GetSettings()->GetGraphics().GetResolutions())
  {
    // The table of supported sample counts is a global array and not part of the settings, so it
    // is copied on its own.
    std::copy(std::begin(g_MultiSampleSupport), std::end(g_MultiSampleSupport), m_Support);
  }
  // Runs at the end of the test body, before the fixture's TearDown, while the settings still
  // exist.
  ~SettingsKeeper()
  {
    CSettings& settings = *GetSettings();
    // The getter hands out a reference, so this assignment puts back the whole set of map options
    // at once.
    settings.GetMapRenderingOptions() = m_Options;
    settings.SetMasterVolume(m_Volumes[0]);
    settings.SetSoundEffectsVolume(m_Volumes[1]);
    settings.SetMusicVolume(m_Volumes[2]);
    settings.SetScrollSpeed(m_Speeds[0]);
    settings.SetZoomSpeed(m_Speeds[1]);
    settings.GetGraphics().SetGamma(m_Gamma);
    settings.SetAutosaveInterval(m_Autosave);
    settings.SetArrowTooltip(m_ArrowTooltip);
    CGraphicsSettings& graphics = settings.GetGraphics();
    graphics.SetSize(m_Size[0], m_Size[1]);
    graphics.SetRefreshRate(m_RefreshRate);
    graphics.SetMultiSampling(m_MultiSampling);
    graphics.SetResolutions(m_Resolutions);
    std::copy(std::begin(m_Support), std::end(m_Support), g_MultiSampleSupport);
    // The mode waiting for a restart is kept statically by the settings screen and would otherwise
    // carry over into the next test.
    CSettingsScreen::ClearPendingMode();
  }

private:
  CMapRenderingOptions m_Options;
  float m_Volumes[3];
  float m_Speeds[2];
  float m_Gamma;
  int32_t m_Autosave;
  bool m_ArrowTooltip;
  int32_t m_Size[2];
  int32_t m_RefreshRate;
  int32_t m_MultiSampling;
  std::vector<SResolution> m_Resolutions;
  SMultiSampleSupport m_Support[MULTI_SAMPLE_LEVELS];
};

// Looks only at the objects the GUI still holds, so a window already freed is never read.
bool WaitsForDeletion(const CGui& gui, const CGuiObject* window)
{
  // The answer is also false once the window has left the list, so a test has to ask while the
  // deletion is still outstanding.
  return std::any_of(gui.GetObjects().begin(), gui.GetObjects().end(),
                     [window](const CGuiObject* object) { return object == window && object->IsPendingDeletion(); });
}
} // namespace

TEST_F(FrontEndTest, TheStartBuildsTheMapTheWindowsAndTheMainMenuInItsStages)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  EXPECT_EQ(Lines(LOG_KERNEL_RELEASE, "entering frontend"),
            (std::vector<std::string>{"entering frontend...", "entering frontend...init map"}));
  const std::vector<std::string> release = Logged(LOG_KERNEL_RELEASE);
  // These lines are looked for anywhere in the log, since their order among themselves does not
  // matter; just the last line's place is checked below.
  for (const char* line : {"tor idler restore", "reloaded", "done frontend"})
    EXPECT_NE(std::find(release.begin(), release.end(), line), release.end()) << line;
  EXPECT_EQ(release.back(), "done frontend");
  std::vector<std::string> stages;
  // A timing line is cut right after its '<', which drops what follows, such as a duration that
  // differs from run to run. The stage names compared below therefore end in '<' too.
  for (const std::string& line : Logged(LOG_TIMING))
    if (line.find('<') != std::string::npos)
      stages.push_back(line.substr(0, line.find('<') + 1));
  for (const char* stage : {"Initialising frontend artwork <", "Mapflags <", "Device objects <", "frontend screens <"})
    EXPECT_NE(std::find(stages.begin(), stages.end(), stage), stages.end()) << stage;
  bool total = false;
  // One matching line among all logged texts is enough, whatever its category.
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
  // With fewer than two pictures the null at index 1 would say nothing about one having been
  // dropped.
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
  // The cast tells the real menu from some other view that may sit in the slot.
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
  // The single player case comes after the multiplayer one on purpose: the mode is 1 by then and
  // has to fall back to 0.
  const SCase cases[] = {
      {"settings_button", CFrontEnd::VIEW_SETTINGS, 0}, {"credits_button", CFrontEnd::VIEW_CREDITS, 0},
      {"tutorial_button", CFrontEnd::VIEW_TUTORIAL, 0}, {"multi_player_button", CFrontEnd::VIEW_MULTIPLAYER, 1},
      {"single_player_button", CFrontEnd::VIEW_GAME_SETUP, 0},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.button);
    // Emptied for each case, so that the lines counted below belong to this click alone.
    m_Log.Clear();
    // Each case starts from the menu, because the button clicked next belongs to it.
    frontEnd.SetView(CFrontEnd::VIEW_MAIN_MENU);
    SClickAccess::Click(MenuButton(c.button));
    EXPECT_EQ(frontEnd.GetCurrentView(), c.view);
    EXPECT_EQ(GetMultiplayerMode(), c.mode);
    EXPECT_EQ(CCurrentGameState::GetInstance()->IsMultiplayer(), c.mode != 0);
    // A screen that is not built says so and leaves the menu up.
    EXPECT_EQ(Menu()->IsVisible(), c.view == CFrontEnd::VIEW_MAIN_MENU);
    EXPECT_EQ(Lines(LOG_KERNEL_RELEASE, "Front-end view ").size(), c.view == CFrontEnd::VIEW_MAIN_MENU ? 1u : 0u);
  }
  // A slot without its screen.
  frontEnd.SetView(CFrontEnd::VIEW_MAIN_MENU);
  // The slot is emptied while the main menu is current, so the view on the screen is not the one
  // that is taken away.
  frontEnd.SetViewAt(CFrontEnd::VIEW_TUTORIAL, nullptr);
  m_Log.Clear();
  SClickAccess::Click(MenuButton("tutorial_button"));
  EXPECT_EQ(frontEnd.GetCurrentView(), CFrontEnd::VIEW_MAIN_MENU);
  EXPECT_TRUE(Menu()->IsVisible());
  // The refused switch leaves exactly one line in the log, while view and menu stay as they were.
  EXPECT_EQ(Lines(LOG_KERNEL_RELEASE, "Front-end view ").size(), 1u);
  frontEnd.SetView(CFrontEnd::VIEW_GAME_SETUP);
  // The game setup room lets the map scroll.
  EXPECT_FALSE(frontEnd.GetCamera()->IsScrollLocked());
  // Going back to the menu must lock the map again, which the setup room had let go.
  frontEnd.RestoreMenuScreen();
  EXPECT_TRUE(frontEnd.GetCamera()->IsScrollLocked());
  // The menu's fixed point lies outside the 128 x 64 sample map: the camera looks at the map's centre.
  EXPECT_EQ(frontEnd.GetCamera()->GetPosition(), CPoint<float>(64.0f, 32.0f));
}

TEST_F(FrontEndTest, TheCreditsShowTheSampleFileAndTheirBackButtonReturnsToTheMenu)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  SClickAccess::Click(MenuButton("credits_button"));
  ASSERT_EQ(frontEnd.GetCurrentView(), CFrontEnd::VIEW_CREDITS);
  auto* credits = dynamic_cast<CCreditsScreen*>(frontEnd.GetView(CFrontEnd::VIEW_CREDITS));
  ASSERT_NE(credits, nullptr);
  EXPECT_FALSE(credits->GetEntries().empty());
  ASSERT_NE(credits->GetBox(0), nullptr);
  // Searching backwards from position 0 can match at the very start alone, so this is a test for a
  // prefix: section sign and C are what a bold entry begins with.
  EXPECT_EQ(credits->GetBox(0)->GetText().GetString().rfind("\xA7" "C", 0), 0u) << "the title line is bold";
  ASSERT_NE(credits->GetWindow(), nullptr);
  // A few frames let the boxes scroll, so Back is pressed on a screen that has been running.
  for (int frame = 0; frame < 3; ++frame)
    frontEnd.Update(true);
  SClickAccess::Click(credits->GetWindow()->GetButton("back_button"));
  EXPECT_EQ(frontEnd.GetCurrentView(), CFrontEnd::VIEW_MAIN_MENU);
  EXPECT_TRUE(Menu()->IsVisible());
  EXPECT_FALSE(credits->GetWindow()->IsVisible());
  EXPECT_TRUE(Lines(LOG_KESTREL_ERROR, "No text box type").empty()) << "the sample layout has the credits' types";
}

TEST_F(FrontEndTest, TheSettingsOpenOnTheGameTabStepTheAutosaveAroundAndBackGivesTheVolumesBack)
{
  // Declared ahead of the front end's start, so that the values it keeps are those from before the
  // test.
  const SettingsKeeper keeper;
  CFrontEnd& frontEnd = StartFrontEnd();
  CSettings& settings = *GetSettings();
  // Both values are set before the screen opens, because it shows what it finds then: five years
  // as the autosave and 80 as the volume to return to.
  settings.SetAutosaveInterval(AUTOSAVE_FIVE_YEAR);
  settings.SetMasterVolume(80.0f);
  SClickAccess::Click(MenuButton("settings_button"));
  ASSERT_EQ(frontEnd.GetCurrentView(), CFrontEnd::VIEW_SETTINGS);
  auto* screen = dynamic_cast<CFrontendSettingsScreen*>(frontEnd.GetView(CFrontEnd::VIEW_SETTINGS));
  ASSERT_NE(screen, nullptr);
  CFixedWindow* window = screen->GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_TRUE(screen->IsScreenVisible());
  EXPECT_EQ(screen->GetCurrentTab(), CSettingsScreen::TAB_GAME);
  CFixedWindow* game = window->GetWindow("menu_settings_GAME");
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->IsVisible());
  EXPECT_FALSE(window->GetWindow("menu_settings_VIDEO")->IsVisible());
  EXPECT_EQ(game->GetTextBox("autosave_value")->GetText().GetString(), "Every five years");

  // Five years and one more wrap round to never, and back.
  SClickAccess::Click(game->GetButton("increase_autosave_button"));
  // The screen holds the edited interval itself; the settings keep the old one until Apply, as the
  // end of the test shows.
  EXPECT_EQ(screen->GetAutosave(), AUTOSAVE_NEVER);
  EXPECT_EQ(game->GetTextBox("autosave_value")->GetText().GetString(), "Never");
  SClickAccess::Click(game->GetButton("decrease_autosave_button"));
  EXPECT_EQ(screen->GetAutosave(), AUTOSAVE_FIVE_YEAR);

  // The volume follows its slider at once; Back gives back the one the screen found, and leaves the rest.
  SClickAccess::Click(window->GetButton("settings_tab_3"));
  CFixedWindow* audio = window->GetWindow("menu_settings_AUDIO");
  EXPECT_TRUE(audio->IsVisible());
  EXPECT_FALSE(game->IsVisible());
  // The slider goes through its normal change path, so the new volume is in the settings before
  // any button is pressed.
  audio->GetScrollbar("mastervolume_slider")->SetValue(30.0f, true, true);
  EXPECT_EQ(settings.GetMasterVolume(), 30.0f);
  // Leaves an unsaved edit behind: the interval steps from five years to never. The click works
  // although the game tab is hidden, since it calls the button's notification directly.
  SClickAccess::Click(game->GetButton("increase_autosave_button"));
  SClickAccess::Click(window->GetButton("BackButton"));
  // 80 before the visit, 30 while the slider was moved, 80 again after Back.
  EXPECT_EQ(settings.GetMasterVolume(), 80.0f);
  EXPECT_EQ(settings.GetAutosaveInterval(), AUTOSAVE_FIVE_YEAR) << "only Apply keeps an edit";
  EXPECT_EQ(frontEnd.GetCurrentView(), CFrontEnd::VIEW_MAIN_MENU);
  EXPECT_FALSE(window->IsVisible());
  EXPECT_TRUE(Menu()->IsVisible());
}

TEST_F(FrontEndTest, ApplyCopiesTheEditsIntoTheSettingsAndWritesTheFile)
{
  const SettingsKeeper keeper;
  CFrontEnd& frontEnd = StartFrontEnd();
  CSettings& settings = *GetSettings();
  // The starting values are the opposite of what Apply is to store, so that a setting left
  // untouched would be noticed.
  settings.GetMapRenderingOptions().SetRenderTrees(true);
  settings.GetMapRenderingOptions().SetSimpleWater(false);
  settings.GetMapRenderingOptions().SetCounterDistance(250.0f);
  settings.SetAutosaveInterval(AUTOSAVE_YEARLY);
  SClickAccess::Click(MenuButton("settings_button"));
  auto* screen = dynamic_cast<CFrontendSettingsScreen*>(frontEnd.GetView(CFrontEnd::VIEW_SETTINGS));
  ASSERT_NE(screen, nullptr);
  CFixedWindow* window = screen->GetWindow();
  CFixedWindow* video = window->GetWindow("menu_settings_VIDEO");
  CFixedWindow* controls = window->GetWindow("menu_settings_CONTROLS");
  // The slider does not hold the distance itself: 250 appears as 50, a fifth of it. Apply has to
  // turn it back into 250, which is checked further down.
  EXPECT_EQ(video->GetScrollbar("counter_slider")->GetValue(), 50.0f) << "a distance of 250 on a slider of 100";
  auto* trees = dynamic_cast<CCheckBox*>(video->GetCheckBox("trees_checkbox"));
  auto* water = dynamic_cast<CCheckBox*>(video->GetCheckBox("water_checkbox"));
  ASSERT_NE(trees, nullptr);
  ASSERT_NE(water, nullptr);
  EXPECT_TRUE(trees->IsChecked());
  // The box is the reverse of the setting: it is checked when simple water is off. Unchecking it
  // must therefore turn simple water on.
  EXPECT_TRUE(water->IsChecked()) << "full water";
  trees->Uncheck();
  water->Uncheck();
  // Both sliders are set to values below what the settings accept, to see what Apply makes of
  // them: 2 becomes 5 for scrolling, and 0 becomes 1 for zooming.
  controls->GetScrollbar("scrollspeed_slider")->SetValue(2.0f, true, true);
  controls->GetScrollbar("zoomspeed_slider")->SetValue(0.0f, true, true);
  // One step up from yearly is five years, the value expected in the settings after Apply.
  SClickAccess::Click(window->GetWindow("menu_settings_GAME")->GetButton("increase_autosave_button"));
  // With the file gone, finding it after the click proves that Apply wrote it.
  VirtualFileSystem::Delete("settings.txt");

  SClickAccess::Click(window->GetButton("ApplyButton"));
  const CMapRenderingOptions& options = settings.GetMapRenderingOptions();
  EXPECT_FALSE(options.IsRenderTrees());
  EXPECT_TRUE(options.IsSimpleWater());
  EXPECT_EQ(options.GetCounterDistance(), 250.0f);
  EXPECT_EQ(settings.GetAutosaveInterval(), AUTOSAVE_FIVE_YEAR);
  EXPECT_EQ(settings.GetScrollSpeed(), 5.0f) << "the settings' lowest";
  EXPECT_EQ(settings.GetZoomSpeed(), 1.0f);
  EXPECT_TRUE(VirtualFileSystem::Exists("settings.txt"));
  EXPECT_FALSE(trees->IsChecked()) << "the refresh after Apply shows what was kept";
}

// Apply rebuilds every province's map display: a neighbour taken by another controller shows as a border in the
// adjacency texture from then on.
TEST_F(FrontEndTest, ApplyRebuildsTheMapsProvinceDisplay)
{
  const SettingsKeeper keeper;
  CFrontEnd& frontEnd = StartFrontEnd();
  CProvinceManager& provinces = frontEnd.GetGraphicalMap()->GetProvinceManager();
  const CProvinceGraphics* entry = provinces.Get(1);
  ASSERT_NE(entry, nullptr);
  // The test looks at the first entry of the adjacency list, so there has to be one.
  ASSERT_GT(entry->GetTemplate()->GetAdjacencyCount(), 0);
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // The neighbour's number in the map template serves as its index in the game state's province
  // list.
  CProvince* neighbour = state->GetProvinces()[static_cast<size_t>(entry->GetTemplate()->GetAdjacencies()[0].neighbour)];
  ASSERT_NE(neighbour, nullptr);
  CCountryTag other;
  // The loop has no early exit, so the last country that fits is taken. It does not matter which,
  // as long as it is not the controller of province 1.
  for (const CCountry* country : state->GetCountries())
    if (country != nullptr && country->GetCountryTag() != entry->GetProvince()->GetController())
      other = country->GetCountryTag();
  ASSERT_TRUE(other.IsValid());
  IDirect3DTexture9* adjacency = provinces.GetViewsTextureManager()->GetAdjacencyTexture();
  ASSERT_NE(adjacency, nullptr);
  // Reads one texel straight from the texture. The index skips the texels of province 0, so it is
  // the first one of province 1, which belongs to its first neighbour.
  const auto firstNeighbourTexel = [adjacency]
  {
    D3DLOCKED_RECT locked;
    EXPECT_EQ(adjacency->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const uint32_t value = static_cast<const uint32_t*>(locked.pBits)[CViewsTextureManager::TEXELS_PER_PROVINCE];
    // The texture is unlocked again before the value is returned, because a later Apply has to
    // write to it.
    adjacency->UnlockRect(0);
    return value;
  };
  // Kept because the game state's province is really changed here; the last line of the test gives
  // it back.
  const CCountryTag before = neighbour->GetController();
  // Begins with both provinces under one controller, so that there is no border between them.
  neighbour->SetController(entry->GetProvince()->GetController());
  SClickAccess::Click(MenuButton("settings_button"));
  auto* screen = dynamic_cast<CFrontendSettingsScreen*>(frontEnd.GetView(CFrontEnd::VIEW_SETTINGS));
  ASSERT_NE(screen, nullptr);
  SClickAccess::Click(screen->GetWindow()->GetButton("ApplyButton"));
  EXPECT_EQ(firstNeighbourTexel(), 0x000000FFu);
  neighbour->SetController(other);
  // A new controller alone does not touch the texture; the value from the last rebuild is still
  // there.
  EXPECT_EQ(firstNeighbourTexel(), 0x000000FFu) << "not before Apply";
  SClickAccess::Click(screen->GetWindow()->GetButton("ApplyButton"));
  // The two readings differ in the top byte alone: 00 while both provinces share a controller, 40
  // once the neighbour has another.
  EXPECT_EQ(firstNeighbourTexel(), 0x400000FFu);
  neighbour->SetController(before);
}

TEST_F(FrontEndTest, TheVideoTabStepsThroughTheModesAndApplyKeepsADifferentOneForTheNextStart)
{
  const SettingsKeeper keeper;
  CFrontEnd& frontEnd = StartFrontEnd();
  CGraphicsSettings& graphics = GetSettings()->GetGraphics();
  CPoint<int32_t> screen;
  GetTorGraphics()->GetScreenSize(screen);
  // The mode in the middle has the back buffer's own size, so the screen must find itself at index
  // 1 whatever size the test runs at, with one mode on either side to step to.
  graphics.SetResolutions({{640, 480, {60}}, {screen.x, screen.y, {50, 60}}, {1920, 1200, {60, 75}}});
  // 60 is the second of the running mode's rates {50, 60}, hence the rate index 1 expected below.
  graphics.SetRefreshRate(60);
  // 0 means off. Entry i of the support table stands for i + 2 samples, so the loop below turns on
  // entries 2 and 6 and turns off the others.
  graphics.SetMultiSampling(0);
  // Only 4 and 8 samples a pixel.
  for (int level = 0; level < MULTI_SAMPLE_LEVELS; ++level)
    g_MultiSampleSupport[level].supported = level + 2 == 4 || level + 2 == 8;
  SClickAccess::Click(MenuButton("settings_button"));
  auto* screenView = dynamic_cast<CFrontendSettingsScreen*>(frontEnd.GetView(CFrontEnd::VIEW_SETTINGS));
  ASSERT_NE(screenView, nullptr);
  CFixedWindow* video = screenView->GetWindow()->GetWindow("menu_settings_VIDEO");
  // Looks the box up again for each question and so returns the text as it is after the latest
  // click.
  const auto text = [video](const char* name) { return video->GetTextBox(name)->GetText().GetString(); };
  const std::string running = std::to_string(screen.x) + "x" + std::to_string(screen.y);
  EXPECT_EQ(screenView->GetResolution(), 1) << "the mode of the back buffer";
  EXPECT_EQ(screenView->GetRefreshRate(), 1);
  EXPECT_EQ(text("resolution_value"), running);
  EXPECT_EQ(text("refreshrate_value"), "60 Hz");

  // Back from the first mode to the last, at its first rate; on from the last to the first.
  SClickAccess::Click(video->GetButton("decrease_resolution_button"));
  SClickAccess::Click(video->GetButton("decrease_resolution_button"));
  // From index 1 the two clicks go to 0 and then round to 2. Changing the mode also returns the
  // rate to its first entry, because an index into one mode's rates says nothing about another's.
  EXPECT_EQ(screenView->GetResolution(), 2);
  EXPECT_EQ(screenView->GetRefreshRate(), 0);
  EXPECT_EQ(text("resolution_value"), "1920x1200");
  SClickAccess::Click(video->GetButton("increase_refreshrate_button"));
  EXPECT_EQ(text("refreshrate_value"), "75 Hz");
  SClickAccess::Click(video->GetButton("increase_refreshrate_button"));
  EXPECT_EQ(text("refreshrate_value"), "60 Hz") << "round to the first";

  // Off, 4, 8, off going up; 8 going down from off.
  std::vector<int32_t> samples;
  // The step passes over sample counts the device does not support: from off it goes straight to
  // 4, then to 8, then round to off.
  for (int step = 0; step < 3; ++step)
  {
    SClickAccess::Click(video->GetButton("increase_multisample_button"));
    samples.push_back(screenView->GetMultisample());
  }
  SClickAccess::Click(video->GetButton("decrease_multisample_button"));
  samples.push_back(screenView->GetMultisample());
  EXPECT_EQ(samples, (std::vector<int32_t>{4, 8, 0, 8}));
  EXPECT_EQ(text("multisample_value"), "8");

  // Chooses 75 Hz, index 1 of the last mode, so that Apply has both a new size and a new rate to
  // keep.
  SClickAccess::Click(video->GetButton("increase_refreshrate_button"));
  SClickAccess::Click(screenView->GetWindow()->GetButton("ApplyButton"));
  // The pending values are indexes into the list of modes and into that mode's rates, while the
  // settings below receive the actual numbers.
  EXPECT_EQ(CSettingsScreen::GetPendingResolution(), 2);
  EXPECT_EQ(CSettingsScreen::GetPendingRefreshRate(), 1);
  EXPECT_EQ(graphics.GetWidth(), 1920);
  EXPECT_EQ(graphics.GetRefreshRate(), 75);
  EXPECT_EQ(graphics.GetConfiguredMultiSampling(), 8);
  EXPECT_EQ(text("resolution_value"), running + " (1920x1200)") << "the running mode, the next one beside it";
  // The dialog is found among the objects the front end updates, and there must be just this one.
  ASSERT_EQ(frontEnd.GetUpdateables().size(), 1u) << "the restart dialog";
  const auto* restart = dynamic_cast<const CTorDialog*>(frontEnd.GetUpdateables()[0].get());
  ASSERT_NE(restart, nullptr);
  EXPECT_EQ(restart->GetWindowTemplate(), CString("DefaultInfoDialog"));
  EXPECT_EQ(restart->GetTitle(), CString("Restart required"));
  // The front end is the dialog's controller, not the settings screen that caused it.
  EXPECT_EQ(restart->GetController(), &frontEnd);
  // The button has to stay usable, since the test clicks it once more while the dialog is up.
  EXPECT_FALSE(screenView->GetWindow()->GetButton("ApplyButton")->IsDisabledState());

  // The running mode chosen again is no longer pending.
  EXPECT_EQ(screenView->GetResolution(), 1);
  SClickAccess::Click(screenView->GetWindow()->GetButton("ApplyButton"));
  // -1 stands for no pending mode. The note in brackets disappears from the text along with it.
  EXPECT_EQ(CSettingsScreen::GetPendingResolution(), -1);
  EXPECT_EQ(text("resolution_value"), running);
  // Still the one dialog from the first Apply: going back to the running mode adds no second.
  EXPECT_EQ(frontEnd.GetUpdateables().size(), 1u) << "the same mode again needs no restart";
}

TEST_F(FrontEndTest, ASettingsFileThatCannotBeWrittenIsToldAndTheAppliedValuesStay)
{
  const SettingsKeeper keeper;
  CFrontEnd& frontEnd = StartFrontEnd();
  CSettings& settings = *GetSettings();
  // One step up from never is weekly, the value to be found in the settings although the write
  // fails.
  settings.SetAutosaveInterval(AUTOSAVE_NEVER);
  SClickAccess::Click(MenuButton("settings_button"));
  auto* screen = dynamic_cast<CFrontendSettingsScreen*>(frontEnd.GetView(CFrontEnd::VIEW_SETTINGS));
  ASSERT_NE(screen, nullptr);
  CFixedWindow* window = screen->GetWindow();
  SClickAccess::Click(window->GetWindow("menu_settings_GAME")->GetButton("increase_autosave_button"));
  // A folder where the file should be.
  VirtualFileSystem::Delete("settings.txt");
  // The file is written to the write folder, so that is where the way has to be blocked.
  const std::filesystem::path blocked = std::filesystem::path(VirtualFileSystem::GetWriteFolder().GetStdString()) /
                                        "settings.txt";
  // The folder called "settings.txt" is not empty, so it cannot simply be removed as an empty one
  // could.
  std::filesystem::create_directories(blocked / "held");

  SClickAccess::Click(window->GetButton("ApplyButton"));
  EXPECT_EQ(settings.GetAutosaveInterval(), AUTOSAVE_WEEKLY) << "in effect all the same";
  // The failure is told in a single dialog; its title and text follow.
  ASSERT_EQ(frontEnd.GetUpdateables().size(), 1u);
  const auto* alert = dynamic_cast<const CTorDialog*>(frontEnd.GetUpdateables()[0].get());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->GetTitle(), CString("Alert"));
  EXPECT_EQ(alert->GetDescription(), CString("The settings could not be written."));
  // Both buttons remain usable after the failure, so the player can try again or leave.
  EXPECT_FALSE(window->GetButton("ApplyButton")->IsDisabledState());
  EXPECT_FALSE(window->GetButton("BackButton")->IsDisabledState());
  // Clears the way again, so that whatever uses the write folder next finds no folder in the
  // file's place.
  std::filesystem::remove_all(blocked);
}

namespace
{
// The network menu of a started front end, current.
class NetworkMenuTest : public FrontEndTest
{
protected:
  void SetUp() override
  {
    FrontEndTest::SetUp();
    // The tests overwrite the last player and the last host, which belong to the process-wide
    // settings; TearDown writes these copies back.
    m_LastPlayer = GetSettings()->GetLastPlayer();
    m_LastHost = GetSettings()->GetLastHost();
    // A host listens on its port: never the game's own, which a person's game may hold. The port is hosted on
    // only at the test's end: a port merely free now may by then be another process's, so it is reserved.
    m_Reserved = std::make_unique<CReservedPort>();
    m_Port = m_Reserved->Get();
    // Set before the menu is opened, because a host takes its port from the settings.
    GetSettings()->SetGamePort(m_Port);
  }
  // The settings are put back before the base class takes the front end down. The reserved port is
  // a member and is held until the fixture itself goes.
  void TearDown() override
  {
    GetSettings()->SetLastPlayer(m_LastPlayer);
    GetSettings()->SetLastHost(m_LastHost);
    GetSettings()->SetGamePort(CSettings::DEFAULT_GAME_PORT);
    FrontEndTest::TearDown();
  }
  // Starts the front end and enters the menu by its button. A last player's name has to be in the
  // settings before this call, because the menu shows the one it finds. The check is an EXPECT
  // since the function returns a value, which the ASSERT macros do not allow.
  CMultiplayerMenuView& OpenMenu()
  {
    CFrontEnd& frontEnd = StartFrontEnd();
    SClickAccess::Click(MenuButton("multi_player_button"));
    m_View = dynamic_cast<CMultiplayerMenuView*>(frontEnd.GetView(CFrontEnd::VIEW_MULTIPLAYER));
    EXPECT_NE(m_View, nullptr);
    return *m_View;
  }
  // Finds the window anew on each call, so no pointer is kept across a change of the screens.
  CFixedWindow* Window(const char* name) const { return m_FrontEnd->GetMainWindow()->GetWindow(name); }
  CButton* MenuButtonOf(const char* window, const char* name) const { return Window(window)->GetButton(name); }
  // Reads the connection notices from top to bottom, as the player sees them.
  std::vector<std::string> InfoLines() const
  {
    std::vector<std::string> lines;
    CGuiListbox* info = Window("multiplayer_connect_menu")->GetListbox("info_list");
    for (int32_t index = 0; index < info->GetItemCount(); ++index)
    {
      auto* line = dynamic_cast<CStandardlistboxItem*>(info->GetItem(index));
      lines.push_back(line->GetWindow()->GetTextBox("text")->GetText().GetString());
    }
    return lines;
  }
  // The names of the rows in list order. The notice "No games found" is a row of the same class
  // with that text as its game name, so it turns up here as well.
  std::vector<std::string> GameRows() const
  {
    std::vector<std::string> rows;
    CGuiListbox* games = Window("multiplayer_menu")->GetListbox("games");
    for (int32_t index = 0; index < games->GetItemCount(); ++index)
      rows.push_back(dynamic_cast<CGameNameMember*>(games->GetItem(index))->GetConfiguration().GetGameName().GetString());
    return rows;
  }
  // A game as a scan would find it. Two such games differ in name and address alone, which lets a
  // test show which of the two identifies a row.
  static CSessionConfiguration Game(const char* name, const char* address)
  {
    return CSessionConfiguration(CMultiplayerMenuView::SESSION_NAME, address, CMultiplayerMenuView::PORT, name, 0,
                                 CMultiplayerMenuView::HOSTED_GAME_TYPE, SESSION_KIND_HOST, 1, CVersion());
  }

  // Null until OpenMenu has run.
  CMultiplayerMenuView* m_View = nullptr;
  CString m_LastPlayer;
  CString m_LastHost;
  std::unique_ptr<CReservedPort> m_Reserved;
  uint16_t m_Port = 0;
};
} // namespace

TEST_F(NetworkMenuTest, HostingTakesTheTypedNameMakesTheHostSessionAndOpensTheSetupRoom)
{
  GetSettings()->SetLastPlayer("Anna");
  CMultiplayerMenuView& view = OpenMenu();
  CFixedWindow* menu = Window("multiplayer_menu");
  EXPECT_EQ(menu->GetEditBox("playername")->GetText(), CString("Anna")) << "the last player's name";
  EXPECT_TRUE(menu->IsVisible());
  EXPECT_FALSE(Window("multiplayer_connect_menu")->IsVisible());
  EXPECT_EQ(dynamic_cast<CTextButton*>(menu->GetButton("scan"))->GetText(), CString("Scan"));
  CFixedWindow* naming = view.GetNamingWindow();
  ASSERT_NE(naming, nullptr);
  // The naming window exists from the start and is merely hidden, so the pointer stays good for
  // the whole test.
  EXPECT_FALSE(naming->IsVisible());

  SClickAccess::Click(menu->GetButton("host"));
  EXPECT_TRUE(naming->IsVisible());
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_EQ(naming->GetTextBox("Title")->GetText(), CString("Name your game"));
  CEditBox* edit = naming->GetEditBox("edit");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(m_FrontEnd->GetGui()->GetFocus(), edit) << "ready for typing";
  // Back, then again and on.
  SClickAccess::Click(naming->GetButton("back_button"));
  EXPECT_FALSE(naming->IsVisible());
  EXPECT_TRUE(menu->IsVisible());
  SClickAccess::Click(menu->GetButton("host"));
  // Clear empties the box and leaves the given text in it, as if it had been typed.
  edit->Clear("Evening game");
  // The data checksum travels in the session's version, which a joining machine's must equal.
  CVersion& engine = m_FrontEnd->GetApplication()->GetBuildVersion();
  // Has to be set before the click below: the session takes over the build version as it is at
  // that moment.
  engine.SetData(19268170);
  SClickAccess::Click(naming->GetButton("ok_host_button"));

  const SPendingGame& pending = m_FrontEnd->GetPendingGame();
  // The name comes from the edit box the menu had filled from the settings; nobody typed it here.
  EXPECT_EQ(pending.playerName, CString("Anna"));
  EXPECT_TRUE(pending.host);
  const CSessionConfiguration& host = pending.configuration;
  EXPECT_EQ(host.GetSessionName(), CString("LobbySession"));
  EXPECT_EQ(host.GetAddressText(), CString("localhost"));
  EXPECT_EQ(host.GetPort(), m_Port) << "the port of the command line";
  EXPECT_EQ(host.GetGameName(), CString("Evening game"));
  EXPECT_EQ(host.GetType(), 6);
  EXPECT_EQ(host.GetBasicType(), SESSION_KIND_HOST);
  EXPECT_EQ(host.GetStatus(), 1);
  // The same version is expected in the configuration and in the session itself, so what is
  // announced and what is compared on joining agree.
  EXPECT_EQ(host.GetVersion(), engine);
  CSession* session = m_FrontEnd->GetGameSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->GetName(), CString("LobbySession"));
  EXPECT_EQ(session->GetVersion(), engine);
  EXPECT_TRUE(session->IsServer());
  // 1 is the mode of a host, 2 that of a machine that joins.
  EXPECT_EQ(GetMultiplayerMode(), 1);
  EXPECT_FALSE(naming->IsVisible());
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_GAME_SETUP);
}

TEST_F(NetworkMenuTest, AHostThatCannotListenOnItsPortSaysSoAndOpensNoRoom)
{
  // Holds a UDP port for the whole test, so that listening on it must fail.
  const CHeldUdpPort held;
  ASSERT_NE(held.Get(), 0);
  // Replaces the port chosen by the fixture with the occupied one.
  GetSettings()->SetGamePort(held.Get());
  CMultiplayerMenuView& view = OpenMenu();
  CFixedWindow* menu = Window("multiplayer_menu");
  CFixedWindow* connect = Window("multiplayer_connect_menu");
  CFixedWindow* naming = view.GetNamingWindow();
  SClickAccess::Click(menu->GetButton("host"));
  naming->GetEditBox("edit")->Clear("Evening game");
  SClickAccess::Click(naming->GetButton("ok_host_button"));

  // The failure is reported on the connection window, which takes the place of the naming window.
  EXPECT_EQ(InfoLines(), (std::vector<std::string>{"The connection failed."}));
  EXPECT_TRUE(connect->IsVisible());
  EXPECT_FALSE(naming->IsVisible());
  EXPECT_NE(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_GAME_SETUP) << "no room waits for players who cannot come";
  // The host session that could not listen is gone, and the idle one is in its place.
  EXPECT_EQ(m_FrontEnd->GetGameSession()->GetName(), CString("InitialSession")) << "idle again";

  // Back, and hosting on a free port opens the room.
  SClickAccess::Click(connect->GetButton("back"));
  EXPECT_TRUE(menu->IsVisible());
  // Back to the port the fixture reserved. The second attempt has to work from the same menu,
  // without rebuilding anything.
  GetSettings()->SetGamePort(m_Port);
  SClickAccess::Click(menu->GetButton("host"));
  SClickAccess::Click(naming->GetButton("ok_host_button"));
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_GAME_SETUP);
  EXPECT_TRUE(m_FrontEnd->GetGameSession()->IsServer());
}

TEST_F(NetworkMenuTest, AnAddressIsJoinedWithoutItsBlanksAndAFailedConnectionIsToldAndUndone)
{
  // Set before the menu opens, so that the address box can offer it.
  GetSettings()->SetLastHost("old.host");
  CMultiplayerMenuView& view = OpenMenu();
  CFixedWindow* menu = Window("multiplayer_menu");
  CFixedWindow* connect = Window("multiplayer_connect_menu");
  CFixedWindow* naming = view.GetNamingWindow();
  SClickAccess::Click(menu->GetButton("join_direct"));
  EXPECT_EQ(naming->GetTextBox("Title")->GetText(), CString("Address of the game"));
  // The same window and button serve for hosting and for joining; the title and the button's text
  // change with the purpose.
  EXPECT_EQ(dynamic_cast<CTextButton*>(naming->GetButton("ok_host_button"))->GetText(), CString("Join"));
  CEditBox* edit = naming->GetEditBox("edit");
  EXPECT_EQ(edit->GetText(), CString("old.host")) << "the last host, ready";

  // An address kept for documentation: nobody answers there.
  edit->Clear(" \t\n192.0.2.1 \n\t ");
  SClickAccess::Click(naming->GetButton("ok_host_button"));
  // Spaces, tabs and line breaks are cut from both ends, and the trimmed address is the one
  // remembered for next time.
  EXPECT_EQ(GetSettings()->GetLastHost(), CString("192.0.2.1"));
  // What was asked for stays readable here after the attempt has failed, although the session
  // itself is already gone.
  const SPendingGame& pending = m_FrontEnd->GetPendingGame();
  EXPECT_FALSE(pending.host);
  EXPECT_EQ(pending.configuration.GetAddressText(), CString("192.0.2.1"));
  // The game's real name is not known before a connection exists, so the address stands in for it.
  EXPECT_EQ(pending.configuration.GetGameName(), CString("192.0.2.1"));
  EXPECT_EQ(pending.configuration.GetType(), 7);
  EXPECT_EQ(pending.configuration.GetBasicType(), SESSION_KIND_CLIENT);
  EXPECT_EQ(GetMultiplayerMode(), 2);
  EXPECT_TRUE(CCurrentGameState::GetInstance()->IsMultiplayer());
  // Both lines are there as soon as the click returns: the attempt begins and ends within it.
  EXPECT_EQ(InfoLines(), (std::vector<std::string>{"Connecting...", "No game was found there."}));
  EXPECT_TRUE(connect->IsVisible());
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_EQ(m_FrontEnd->GetGameSession()->GetName(), CString("InitialSession")) << "idle again";

  SClickAccess::Click(connect->GetButton("back"));
  EXPECT_TRUE(menu->IsVisible());
  EXPECT_FALSE(connect->IsVisible());
  EXPECT_EQ(m_FrontEnd->GetGameSession()->GetName(), CString("InitialSession"));
}

TEST_F(NetworkMenuTest, FoundGamesKeepTheirRowsWhileFoundAndOnlyAnUpGameCanBeJoined)
{
  CMultiplayerMenuView& view = OpenMenu();
  CFixedWindow* menu = Window("multiplayer_menu");
  EXPECT_EQ(menu->GetEditBox("playername")->GetText(), CString("Player")) << "no last player: the layout's text";
  CButton* join = menu->GetButton("join");
  // The list and the join button are brought up to date by a frame of the view.
  view.Update();
  EXPECT_EQ(GameRows(), (std::vector<std::string>{"No games found"}));
  EXPECT_TRUE(join->IsDisabledState());
  // Ticks the placeholder row on purpose; a ticked row alone must not be enough to enable Join.
  dynamic_cast<CCheckBox*>(dynamic_cast<CGameNameMember*>(Window("multiplayer_menu")->GetListbox("games")->GetItem(0))
                               ->GetWindow()
                               ->GetCheckBox("game"))
      ->Check();
  view.Update();
  EXPECT_TRUE(join->IsDisabledState()) << "the placeholder is no game";

  // Hands the result of a scan straight to the view, so the test needs no network.
  view.TakeFoundGames({Game("North", "10.0.0.1"), Game("South", "10.0.0.2")});
  EXPECT_EQ(GameRows(), (std::vector<std::string>{"North", "South"})) << "the placeholder went";
  CGuiListbox* games = menu->GetListbox("games");
  auto* south = dynamic_cast<CGameNameMember*>(games->GetItem(1));
  dynamic_cast<CCheckBox*>(south->GetWindow()->GetCheckBox("game"))->Check();
  EXPECT_TRUE(south->IsSelected());
  // North went, South stays with its selection, East is new.
  view.TakeFoundGames({Game("South (renamed)", "10.0.0.2"), Game("East", "10.0.0.3")});
  EXPECT_EQ(GameRows(), (std::vector<std::string>{"South", "East"}));
  // The same object and not an equal new one, which is why its tick survives.
  EXPECT_EQ(games->GetItem(0), south);
  EXPECT_TRUE(south->IsSelected());
  // Join takes its state from the selection during the frame, so one has to run before the button
  // is asked.
  view.Update();
  EXPECT_FALSE(join->IsDisabledState());

  view.TakeFoundGames({});
  view.Update();
  // With the last game its row and selection go too, and the next frame brings the notice back.
  EXPECT_EQ(GameRows(), (std::vector<std::string>{"No games found"}));
  EXPECT_TRUE(join->IsDisabledState());
}

TEST_F(NetworkMenuTest, ScanningMakesTheScanSessionAndBackAndTheLobbyLeaveItForTheIdleOne)
{
  OpenMenu();
  CFixedWindow* menu = Window("multiplayer_menu");
  SClickAccess::Click(menu->GetButton("scan"));
  EXPECT_EQ(dynamic_cast<CTextButton*>(menu->GetButton("scan"))->GetText(), CString("Stop scan"));
  // A scan needs a session of its own, which has replaced the idle one.
  CSession* scan = m_FrontEnd->GetGameSession();
  ASSERT_NE(scan, nullptr);
  EXPECT_EQ(scan->GetConfiguration().GetGameName(), CString("scaning_session"));
  // It is a client's session, because it looks for games and offers none.
  EXPECT_EQ(scan->GetKind(), SESSION_KIND_CLIENT);

  // The scan is still running when Back is clicked; nothing has stopped it by hand.
  SClickAccess::Click(menu->GetButton("back"));
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_MAIN_MENU);
  SClickAccess::Click(MenuButton("multi_player_button"));
  m_Log.Clear();
  SClickAccess::Click(menu->GetButton("metaserver"));
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_LOBBY_CLIENT);
  // Whatever the menu was doing before, the lobby begins with the idle session.
  EXPECT_EQ(m_FrontEnd->GetGameSession()->GetName(), CString(INITIAL_SESSION_NAME)) << "the idle session is back";
}

TEST_F(NetworkMenuTest, TheHostsGameInformationOpensTheSetupRoomUnlessThePlayersNameIsTaken)
{
  CMultiplayerMenuView& view = OpenMenu();
  // Stands in for a join in progress: the view needs no more than the player's own name to compare
  // with those of the host's game.
  SPendingGame pending;
  pending.playerName = "Anna";
  m_FrontEnd->SetPendingGame(pending);
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  state->AddPlayer(CPlayer("Anna", 1));
  // The same event that would open the room is refused, since "Anna" is already there.
  view.OnSessionInfo(SESSION_EVENT_STARTED);
  EXPECT_EQ(InfoLines(), (std::vector<std::string>{"A player of that game has your name."}));
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_MULTIPLAYER);

  state->ResetPlayers();
  // "Annabel" begins with "Anna", so this shows that whole names are compared and not their
  // beginnings.
  state->AddPlayer(CPlayer("Annabel", 1));
  view.OnSessionInfo(SESSION_EVENT_CONNECTION_LOST);
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_MULTIPLAYER) << "another notice";
  view.OnSessionInfo(SESSION_EVENT_STARTED);
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_GAME_SETUP);
  // The players belong to the shared game state, so they are taken out again at the end.
  state->ResetPlayers();
}

TEST_F(FrontEndTest, ExitDisablesTheMenuAtOnceSoASecondClickDoesNothingMore)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  SClickAccess::Click(MenuButton("exit_button"));
  EXPECT_TRUE(frontEnd.IsQuitting());
  EXPECT_TRUE(IsExiting());
  // These six buttons lead somewhere or quit; a second click on one of them would start something
  // while the program is closing.
  for (const char* name : {"exit_button", "settings_button", "single_player_button", "multi_player_button",
                           "credits_button", "tutorial_button"})
    EXPECT_TRUE(MenuButton(name)->IsDisabled()) << name;
  EXPECT_FALSE(MenuButton("nudge_button")->IsDisabled());
  // 1 is the index of the busy cursor, which shows that the click was taken.
  EXPECT_EQ(Mouse().GetCursorIndex(), 1);
  // A frame may still run between the click and the end of the program, and it must not take the
  // decision back.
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
  // The text has to be in place before the localisation is loaded: it gives the mod its readable
  // name under the key "kestrel_mod".
  Put("localisation/mods.csv", "kestrel_mod;Kestrel Mod;\n");
  // An empty mod file is enough; the label needs just the mod's name.
  Put("mod/kestrel_mod.mod", "");
  // The case without a mod has to come first, because a mod once loaded is not removed again by
  // the loop.
  const SCase cases[] = {{"", ""}, {"kestrel_mod", "    Mod: Kestrel Mod"}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.mod);
    if (c.mod[0] != '\0')
    {
      ASSERT_TRUE(DirectorySettingsTestAccess::LoadMod(*GetDirectorySettings(), c.mod, {}));
    }
    // The first case starts the front end. The second has it running already and reloads the
    // layout, which builds the label anew with the mod now loaded.
    if (m_FrontEnd == nullptr)
      StartFrontEnd();
    else
      ASSERT_TRUE(ReloadChangedFile("temp_frontend.gui"));
    // Looked up inside the loop, since the reload replaces the main window and the label with it.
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
  // One frame lets the setup room finish its content before the objects are counted.
  frontEnd.Update(true);
  CGui* gui = frontEnd.GetGui();
  const CFixedWindow* before = frontEnd.GetMainWindow();
  // A replaced object stays in the list until the GUI deletes it, so those marked for deletion are
  // left out. Otherwise the old and the new screens would be counted together.
  auto live = [gui] {
    return std::count_if(gui->GetObjects().begin(), gui->GetObjects().end(),
                         [](const CGuiObject* object) { return !object->IsPendingDeletion(); });
  };
  const auto objects = live();
  ASSERT_TRUE(ReloadChangedFile("temp_frontend.gui"));
  EXPECT_TRUE(WaitsForDeletion(*gui, before)) << "the old main window is replaced";
  ASSERT_NE(frontEnd.GetMainWindow(), nullptr);
  EXPECT_FALSE(frontEnd.GetMainWindow()->IsPendingDeletion());
  EXPECT_EQ(frontEnd.GetCurrentView(), CFrontEnd::VIEW_MAIN_MENU);
  EXPECT_TRUE(Menu()->IsVisible());
  // The setup room's rows and shields come back with its next entry, and nothing else stays behind.
  SClickAccess::Click(MenuButton("single_player_button"));
  frontEnd.Update(true);
  // The same number as before the reload: a screen built twice would raise it, and one forgotten
  // would lower it.
  EXPECT_EQ(live(), objects);
  frontEnd.SetView(CFrontEnd::VIEW_MAIN_MENU);
  frontEnd.Update(true);
  // The button clicked here belongs to the new menu, so the rebuilt screen is also connected and
  // not just drawn.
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
  // Plays one complete request: both keys held, the element hovered, one frame. Letting go
  // afterwards keeps later frames from opening the menu again.
  const auto open = [&](CGuiObject* element, CPoint<int32_t> at)
  {
    Mouse().SetPosition(at);
    Mouse().rightDown = true;
    Keyboard().shift = true;
    // Set by hand, so the element does not have to lie under the given point. The point decides
    // just where the menu appears.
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
  // 24 pixels from the right edge leave no room for lines of 460, and 48 from the bottom are too
  // few for three lines of 20, so the menu has to move in both directions.
  const auto right = static_cast<int32_t>(screen.BackBufferWidth) - 24;
  const auto bottom = static_cast<int32_t>(screen.BackBufferHeight) - 48;
  open(MenuButton("exit_button"), {right, bottom});
  EXPECT_TRUE(menu->IsVisible());
  ASSERT_EQ(options->GetItemCount(), 3);
  // The inert line is not one of the menu's clickable items, so the cast gives null.
  EXPECT_EQ(dynamic_cast<CRightClickItem*>(options->GetItem(0)), nullptr);
  auto* reload = dynamic_cast<CRightClickReloadItem*>(options->GetItem(1));
  auto* close = dynamic_cast<CRightClickCloseItem*>(options->GetItem(2));
  ASSERT_NE(reload, nullptr);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(reload->GetFile().GetStdString(), "interface/temp_frontend.gui");
  EXPECT_EQ(reload->GetButton()->GetText().GetStdString(), "Reload: interface/temp_frontend.gui");
  EXPECT_EQ(close->GetButton()->GetText().GetStdString(), "Close");
  // This is 480 by 94: the width of a line plus 20, and the height of four lines plus 14, one line
  // more than the menu offers.
  EXPECT_EQ(menu->GetWindowSize(), CPoint<int16_t>(460 + 20, 4 * 20 + 14));
  // The shift is the size of the lines plus 10 in each direction: 470 to the left and 70 up from
  // the mouse.
  EXPECT_EQ(menu->GetPosition(), PackPosition(right - 460 - 10, bottom - 60 - 10));

  // The close line hides the menu at the next frame.
  SClickAccess::Click(close->GetButton());
  // The click merely marks the line; the frame that follows acts on it.
  EXPECT_TRUE(close->IsChosen());
  frontEnd.Update(true);
  EXPECT_FALSE(menu->IsVisible());

  // The reload line reads the file again and rebuilds the screens as an edit of it does.
  open(MenuButton("exit_button"), {100, 100});
  ASSERT_EQ(options->GetItemCount(), 3);
  EXPECT_EQ(menu->GetPosition(), PackPosition(100, 100)) << "where it fits, at the mouse";
  const CFixedWindow* before = frontEnd.GetMainWindow();
  // Fetched again because opening the menu fills it with new lines; the earlier pointer belongs to
  // the first opening.
  reload = dynamic_cast<CRightClickReloadItem*>(options->GetItem(1));
  ASSERT_NE(reload, nullptr);
  SClickAccess::Click(reload->GetButton());
  // The rebuild happens within the click, before another frame, unlike the closing of the menu.
  EXPECT_TRUE(WaitsForDeletion(*frontEnd.GetGui(), before)) << "the old main window is replaced";
  ASSERT_NE(frontEnd.GetMainWindow(), nullptr);
  EXPECT_FALSE(frontEnd.GetMainWindow()->IsPendingDeletion());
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
  // The changed layout has to be written before the start, which reads it.
  CFrontEnd& frontEnd = StartFrontEnd();
  ASSERT_NE(frontEnd.GetMainWindow(), nullptr);
  EXPECT_EQ(frontEnd.GetMainWindow()->GetWindow(CFrontEnd::MAIN_MENU), nullptr);
  // The GUI names what is missing; the front end goes on without its menu and without a right-click menu.
  bool reported = false;
  // Goes through the lines of every category, because what matters is that the name is reported
  // and not where.
  for (const SLoggedLine& line : m_Log.Lines())
    reported = reported || line.text.find(CFrontEnd::MAIN_MENU) != std::string::npos;
  EXPECT_TRUE(reported);
  EXPECT_EQ(frontEnd.GetRightClickMenu(), nullptr);
  frontEnd.Update(true);
  // There is no exit button in this layout, so quitting is asked for directly.
  frontEnd.Quit();
  EXPECT_TRUE(frontEnd.IsQuitting());
  frontEnd.Update(true);
}

TEST_F(FrontEndTest, ALaunchLogsTheGameAssignsTheControllersAndHandsOverTheInGameScreen)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // This is just a request; the launch itself takes place in the next frame.
  frontEnd.RequestLaunch();
  // Emptied after the request and before the frame, so the lines kept are those of the launch.
  m_Log.Clear();
  frontEnd.Update(true);
  std::vector<std::string> game;
  for (const SLoggedLine& line : m_Log.Lines())
    if (line.category == LOG_GAME)
      game.push_back(line.text);
  ASSERT_EQ(game.size(), 1u);
  // The date and the country are read from the game state, so the expected text follows the sample
  // world.
  EXPECT_EQ(game[0], "\n\n\t\t[[ Launching SINGLEPLAYER-game ]]\n\tStart-date: " +
                         state->GetCurrentDate().ToText().GetString() + "\n\tCountry: " +
                         state->GetLocalCountry().GetTag() + "\n\n");
  // The new screen is waiting at the application; the front end has handed it over and does not
  // run it itself.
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
  // Keeps numbers and not pointers, so a list of expected ids can be compared directly.
  void OnProvinceClicked(CProvince* province) override { clicked.push_back(province->GetId()); }
  std::vector<int32_t> clicked;
};

} // namespace

TEST_F(FrontEndTest, ALeftClickOnAProvinceWithAnOwnerReachesTheCurrentView)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  auto view = std::make_unique<CClickRecordingView>(&frontEnd);
  // Taken before the move: afterwards the front end owns the view and the unique pointer is empty.
  CClickRecordingView* recording = view.get();
  // The recording view takes the slot of the main menu, which is current at this point, so clicks
  // reach it without a change of view.
  frontEnd.SetViewAt(CFrontEnd::VIEW_MAIN_MENU, std::move(view));
  // The camera low over the sample world, which lies ahead of it in its tilted view.
  frontEnd.GetCamera()->SetPosition(64.0f, -30.0f);
  frontEnd.GetCamera()->SetHeight(60.0f);
  // A frame with the new camera comes before the provinces are looked for on the screen.
  frontEnd.Update(true);
  struct SCase
  {
    const char* name;
    int32_t id;
    std::vector<int32_t> clicked;
  };
  // One province with an owner and one without: both must be picked, but the click may be passed
  // on for the first alone.
  const SCase cases[] = {{"Eastgate", 6, {6}}, {"the Middle Sea, which nobody owns", 11, {}}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    recording->clicked.clear();
    const CPoint<int32_t> point = ScreenPointOver(frontEnd, c.id);
    // -1 means that no point of the screen shows the province, and a click would then prove
    // nothing.
    ASSERT_NE(point.x, -1);
    Mouse().SetPosition(point);
    CInputEvent click;
    click.InitMouseButton(&Mouse(), CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_LEFT);
    frontEnd.AddInputEvent(click);
    frontEnd.Update(true);
    EXPECT_EQ(recording->clicked, c.clicked);
    // The sea is picked like any province, so its empty list comes from the missing owner and not
    // from a click that missed.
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
  // Two coordinates in one number, x in the low 16 bits and y above them: x = 1024 - 244 = 780 and
  // y = 768 - 188 = 580, so the value is 580 * 65536 + 780 = 38011660.
  EXPECT_EQ(tooltip.number, static_cast<int32_t>((1024 - 244) | ((768 - 188) << 16)));
  EXPECT_EQ(tooltip.flag, 0);
  // Back to the recording view, or an empty list at the end would merely mean that another view
  // was current.
  frontEnd.SetView(CFrontEnd::VIEW_MAIN_MENU);
  // Off the map nothing is picked and nothing called.
  recording->clicked.clear();
  Mouse().SetPosition({0, 0});
  // Moves the camera so far from the sample map that no province lies under the mouse.
  frontEnd.GetCamera()->SetPosition(64.0f, -500.0f);
  frontEnd.Update(true);
  CInputEvent click;
  click.InitMouseButton(&Mouse(), CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_LEFT);
  frontEnd.AddInputEvent(click);
  frontEnd.Update(true);
  EXPECT_TRUE(recording->clicked.empty());
  // The earlier pick must be cleared and not just left unused.
  EXPECT_EQ(frontEnd.GetGraphicalMap()->GetLastPicked(), nullptr);
}

namespace
{
// Reports each key as released, whatever messages came before, so a key seen as held can have been
// set by a message alone.
class KeysUp : public KeyStateInterface
{
public:
  bool GetAsyncKeyState(int32_t) override { return false; }
};

// Counts how often it is polled and keeps the cursors in the order they were set.
class CountingMouse : public CNullMouse
{
public:
  bool Update() override
  {
    ++updates;
    return false;
  }
  void SetCursor(int32_t index) override { cursors.push_back(index); }
  int updates = 0;
  std::vector<int32_t> cursors;
};
} // namespace

TEST(FrontEndAlone, SwitchesTheMessagesOffAndPollsTheDevicesEachFrameWithoutGraphicsOrGui)
{
  // Switched on first, so that finding the messages off below is the work of the front end's
  // constructor.
  CMessageHandler::Get().Enable();
  {
    KeysUp keys;
    CWindowsKeyboard keyboard(&keys);
    CountingMouse mouse;
    // Without application, GUI or graphics the constructor, the start and the frames have to get
    // by on null pointers.
    CFrontEnd frontEnd(nullptr, nullptr, nullptr, {});
    EXPECT_FALSE(CMessageHandler::Get().IsEnabled()) << "until a game starts";
    // Registered once on construction; the count of 0 after the block shows that the destructor
    // takes the entry out again.
    EXPECT_EQ(ReloadRegistry::GetCount(CFrontEnd::LAYOUT_FILE), 1);
    frontEnd.Init(&mouse, &keyboard);
    frontEnd.Start();
    // Every country's refreshes are owed to the first frame, which does them under the busy cursor.
    ASSERT_EQ(frontEnd.GetUpdateRequests().size(), 1u);
    EXPECT_EQ(frontEnd.GetUpdateRequests()[0].kinds, 15u);
    EXPECT_EQ(frontEnd.GetUpdateRequests()[0].provinceId, -1);
    // Drops the cursors set during the start, so the list holds those of the frame alone.
    mouse.cursors.clear();
    // A key released since its message is forgotten at the next frame.
    keyboard.HandleMessage(WM_KEYDOWN, VK_CONTROL, 0);
    // The message has marked the key as held. The frame then polls the real state, which is up,
    // and the mark has to go.
    EXPECT_TRUE(keyboard.IsCtrlDown());
    frontEnd.Update(true);
    EXPECT_FALSE(keyboard.IsCtrlDown());
    EXPECT_EQ(mouse.updates, 1);
    EXPECT_TRUE(frontEnd.GetUpdateRequests().empty());
    // 1 is the busy cursor and 0 the normal one, set back when the owed work is done.
    EXPECT_EQ(mouse.cursors, (std::vector<int32_t>{1, 0}));
    frontEnd.Update(true);
    EXPECT_EQ(mouse.cursors.size(), 2u) << "nothing owed, no busy cursor";
    frontEnd.Stop();
  }
  EXPECT_EQ(ReloadRegistry::GetCount(CFrontEnd::LAYOUT_FILE), 0);
  EXPECT_FALSE(CMessageHandler::Get().IsEnabled());
  // Destroyed here because this test has no fixture to clean up after it.
  CMessageHandler::DestroyInstance();
  CCurrentGameState::DestroyInstance();
}

namespace
{
class FrontEndScreenshotTest : public FrontEndTest
{
protected:
  // Puts the key event into the queue; nothing happens until the next frame reads it.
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
      // Compared around the frame instead of reading the counter alone: this also counts the frame
      // that starts the notice and the one that brings the counter to 0. Forty frames are well
      // beyond the fifteen expected, so the end is reached.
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
  // The lowest gap wins and not the number after the highest: with 1 and 3 present the answer is
  // 2, and with 2 alone it is 1.
  const SCase cases[] = {{{}, "Screenshots/Vak_1.png"},
                         {{1, 2}, "Screenshots/Vak_3.png"},
                         {{1, 3}, "Screenshots/Vak_2.png"},
                         {{2}, "Screenshots/Vak_1.png"}};
  for (const SCase& c : cases)
  {
    // Each case starts from an empty folder; the files of the one before would change which number
    // is free.
    std::filesystem::remove_all(m_Root / "data" / "Screenshots");
    for (int number : c.present)
      Put("Screenshots/Vak_" + std::to_string(number) + ".png", "");
    EXPECT_EQ(CFrontEnd::FindScreenshotName().GetString(), c.next) << ::testing::PrintToString(c.present);
  }
}

TEST_F(FrontEndScreenshotTest, F11WritesTheShownFrameAsAPngAndShowsTheNoticeForFifteenFrames)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  // Number 1 is taken, so the picture has to become number 2.
  Put("Screenshots/Vak_1.png", "");
  PressF11(frontEnd);
  // The key is seen in one frame; the picture is taken at the start of the next.
  frontEnd.Update(true);
  EXPECT_FALSE(VirtualFileSystem::Exists("Screenshots/Vak_2.png"));
  m_Log.Clear();
  // A second press right before the picture is taken. It must lead neither to a second file nor to
  // a longer notice, which the single log line and the count of 15 show.
  PressF11(frontEnd);
  EXPECT_EQ(FramesShowingTheNotice(frontEnd), 15);
  EXPECT_EQ(Lines(LOG_KERNEL_RELEASE, "Screenshot taken: "),
            (std::vector<std::string>{"Screenshot taken: Screenshots/Vak_2.png"}));
  const D3DPRESENT_PARAMETERS& parameters = GetTorGraphics()->GetPresentParameters();
  const std::string size =
      std::to_string(parameters.BackBufferWidth) + ", " + std::to_string(parameters.BackBufferHeight);
  // One surface of the back buffer's size and one copy of the front buffer are all the device is
  // asked for, again a sign that just one picture was taken.
  EXPECT_EQ(m_BackEnd.LinesStartingWith({"CreateOffscreenPlainSurface", "GetFrontBufferData"}),
            (std::vector<std::string>{"CreateOffscreenPlainSurface(" + size + ", D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH)",
                                      "GetFrontBufferData(0)"}));
  // A PNG picture of the back buffer's size, in the per-user folder.
  const std::string file = Written("Screenshots/Vak_2.png");
  // The checks below read up to byte 23, so the file has to be longer than that.
  ASSERT_GT(file.size(), 24u);
  // A PNG file starts with one byte that is no letter, followed by these three.
  EXPECT_EQ(file.substr(1, 3), "PNG");
  // PNG stores its numbers with the highest byte first. The cast to an unsigned byte keeps values
  // from 0x80 up from turning negative and spoiling the upper bits.
  auto big = [&file](size_t at) {
    return (static_cast<uint8_t>(file[at]) << 24) | (static_cast<uint8_t>(file[at + 1]) << 16) |
           (static_cast<uint8_t>(file[at + 2]) << 8) | static_cast<uint8_t>(file[at + 3]);
  };
  // The width follows 8 bytes of signature, 4 of chunk length and 4 of chunk name, which makes 16;
  // the height comes 4 bytes later.
  EXPECT_EQ(big(16), parameters.BackBufferWidth);
  EXPECT_EQ(big(20), parameters.BackBufferHeight);
}

TEST_F(FrontEndScreenshotTest, ScreenshotsComeAtMostOnceEveryTenFrames)
{
  CFrontEnd& frontEnd = StartFrontEnd();
  PressF11(frontEnd);
  // The first frame sees the key and the second takes the picture; the frames below are counted
  // from that second one.
  frontEnd.Update(true);
  frontEnd.Update(true);
  ASSERT_TRUE(VirtualFileSystem::Exists("Screenshots/Vak_1.png"));
  // A request that reaches the ninth frame after it is dropped.
  for (int frame = 0; frame < 7; ++frame)
    frontEnd.Update(true);
  // Seven frames have passed since the picture. The eighth sees this key and the ninth finds the
  // request, one too early.
  PressF11(frontEnd);
  frontEnd.Update(true);
  frontEnd.Update(true);
  EXPECT_FALSE(VirtualFileSystem::Exists("Screenshots/Vak_2.png"));
  // From the tenth frame on, the next is taken.
  PressF11(frontEnd);
  // This is the tenth frame, which sees the key; the picture follows in the eleventh.
  frontEnd.Update(true);
  frontEnd.Update(true);
  EXPECT_TRUE(VirtualFileSystem::Exists("Screenshots/Vak_2.png"));
}

TEST_F(FrontEndScreenshotTest, AFailedCopyIsLoggedWithItsStepAndTheNoticeStillShows)
{
  // One scripted failure for the first copy; the later copy in this test goes through.
  m_BackEnd.script.getFrontBufferData = {D3DERR_NOTAVAILABLE};
  CFrontEnd& frontEnd = StartFrontEnd();
  // The lines of the start are dropped, so what is compared comes from the attempt.
  m_Log.Clear();
  PressF11(frontEnd);
  EXPECT_EQ(FramesShowingTheNotice(frontEnd), 15);
  EXPECT_EQ(Lines(LOG_KERNEL_RELEASE, "Failed taking screenshot: "),
            (std::vector<std::string>{"Failed taking screenshot: D3DERR_NOTAVAILABLE"}));
  // The second log line also names the call that failed, which the first does not.
  EXPECT_EQ(Lines(LOG_KESTREL_ERROR, "Screenshot error."),
            (std::vector<std::string>{"Screenshot error.  GetFrontBufferData failed: D3DERR_NOTAVAILABLE"}));
  // The failed attempt leaves no file behind, so number 1 is still free for the next one.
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
  // The pictures are placed in the data folder, while new ones go to the write folder. That the
  // search counts them shows that both are looked through.
  std::filesystem::create_directories(m_Root / "data" / "Screenshots");
  // Fills each number from 1 to 9999 with an empty file; the name alone makes a number taken.
  for (int number = 1; number <= 9999; ++number)
    std::ofstream(m_Root / "data" / "Screenshots" / ("Vak_" + std::to_string(number) + ".png"));
  m_Log.Clear();
  PressF11(frontEnd);
  frontEnd.Update(true);
  frontEnd.Update(true);
  // The counter at 0 shows that no notice was started, unlike after a failed copy.
  EXPECT_EQ(frontEnd.GetNoticeFrames(), 0);
  EXPECT_TRUE(Lines(LOG_KERNEL_RELEASE, "Screenshot").empty());
  // The search for a name comes before any work on the device, so not even the surface is made.
  EXPECT_TRUE(m_BackEnd.LinesStartingWith({"CreateOffscreenPlainSurface"}).empty());
  // The folder for pictures is not created either when there is nothing to put in it.
  EXPECT_FALSE(std::filesystem::exists(m_Root / "write" / "Screenshots"));
}
