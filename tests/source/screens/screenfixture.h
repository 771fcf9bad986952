// The in-game screen's tests on the sample world: the application with its front end, the single player's road
// from the setup room to the launch, and a screen built as the front end builds it.
#pragma once

#include "application/gamereset.h"
#include "commands/setupcommands.h"
#include "config/settings.h"
#include "country/country.h"
#include "frontend/gamesetup.h"
#include "graphics/torgraphicalmap.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/inputevent.h"
#include "gui/textbox.h"
#include "history/historydatabase.h"
#include "ingame/tordialog.h"
#include "ingame/mapcamera.h"
#include "net/sessionconfiguration.h"
#include "screens/ingamelobby/ingamelobby.h"
#include "state/player.h"
#include "log/logcategories.h"
#include "map/selectable.h"
#include "screens/ingamescreen.h"
#include "screens/quitdialog.h"
#include "source/frontend/frontendfixture.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/buttoncentre.h"
#include "support/glsampledata.h"
#include "support/scriptio.h"
#include "support/sdlqueuewindows.h"
#include "unit/leader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// The application on the sample world with the front end current.
class InGameScreenTest : public FrontEndGameTest
{
protected:
  // The id counters run on from the tests before: each test's first start is a program's first start.
  // The outliner starts closed (its groups kept), so that the other screens' pictures and clicks do not meet it;
  // its own tests open it.
  void SetUp() override
  {
    FrontEndGameTest::SetUp();
    ResetIdCounters();
    GetSettings()->SetOutliner({4, 5, 6});
  }
  void TearDown() override
  {
    FrontEndGameTest::TearDown();
    CInGameScreen::ResetFrameStatics();
    GetSettings()->SetOutliner(CSettings().GetOutliner());
  }

  // The sample's carriers may be the pride in this world: the copy of the world keeps a file put there first.
  void LetCarriersBePride()
  {
    const std::filesystem::path file = m_Root / "data" / "units" / "carrier.txt";
    std::filesystem::create_directories(file.parent_path());
    std::ifstream in(std::filesystem::path(KESTREL_DATA_DIR) / "units" / "carrier.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t open = text.find('{');
    ASSERT_NE(open, std::string::npos);
    text.insert(open + 1, "\n\tcan_be_pride = yes");
    in.close();
    std::ofstream(file, std::ios::binary) << text;
  }

  // The setup room's single-player road: the first bookmark, Eastgate's owner picked on the map, play; the
  // launch's pass of the main loop builds the screen, and the application makes it current.
  CInGameScreen& LaunchFromTheSetupRoom() { return LaunchFrom(StartFrontEnd()); }
  // The same road from a front end the application runs.
  CInGameScreen& LaunchFrom(CFrontEnd& frontEnd)
  {
    m_FrontEnd = &frontEnd;
    SClickAccess::Click(MenuButton("single_player_button"));
    auto* room = dynamic_cast<CGameSetup*>(frontEnd.GetView(CFrontEnd::VIEW_GAME_SETUP));
    EXPECT_NE(room, nullptr);
    frontEnd.Update(true);
    frontEnd.Update(true);
    frontEnd.GetCamera()->SetPosition(64.0f, -30.0f);
    frontEnd.GetCamera()->SetHeight(60.0f);
    frontEnd.Update(true);
    const CPoint<int32_t> eastgate = ScreenPointOver(frontEnd, 6);
    EXPECT_NE(eastgate.x, -1);
    Mouse().SetPosition(eastgate);
    CInputEvent click;
    click.InitMouseButton(&Mouse(), CInputEvent::ACTION_BUTTON_DOWN, CInputEvent::BUTTON_LEFT);
    frontEnd.AddInputEvent(click);
    frontEnd.Update(true);
    SClickAccess::Click(room->GetLobbyWindow()->GetButton("play_button"));
    frontEnd.Update(true);
    m_PlayerName = frontEnd.GetPendingGame().playerName;
    m_Log.Clear();
    EXPECT_TRUE(m_Application->RunPass());
    auto* screen = dynamic_cast<CInGameScreen*>(m_Application->GetIdler());
    EXPECT_NE(screen, nullptr);
    if (screen != nullptr)
      AfterLaunch(*screen);
    return *screen;
  }

  // The single-player road, the screen kept for the test's look-ups.
  CInGameScreen& Launch()
  {
    m_Screen = &LaunchFromTheSetupRoom();
    return *m_Screen;
  }
  CCountry& Player() const { return *m_Screen->GetPlayerTag().GetCountry(); }

  // What a test does once the screen is current: nothing here.
  virtual void AfterLaunch(CInGameScreen&) {}
  // The popups the start opens in the screen's first pass, each closed by its own button as the player closes them,
  // through the test's way of clicking: their windows take the clicks that drawn tests make on the map under them.
  void CloseTheStartsPopups(CInGameScreen& screen, const std::function<void(CPoint<int32_t>)>& click)
  {
    ASSERT_TRUE(m_Application->RunPass());
    for (size_t closed = 0; closed < 16; ++closed)
    {
      const CButton* button = OpenPopupsButton(screen);
      if (button == nullptr)
        return;
      ASSERT_NO_FATAL_FAILURE(click(ButtonCentre(*button)));
      ASSERT_NE(OpenPopupsButton(screen), button) << "the popup's button did not close it";
    }
  }
  // The first open popup's OK button, else its agree button; null when no popup stands open.
  static const CButton* OpenPopupsButton(const CInGameScreen& screen)
  {
    for (const auto& updateable : screen.GetUpdateables())
      if (auto* dialog = dynamic_cast<const CTorDialog*>(updateable.get());
          dialog != nullptr && dialog->IsOpen() && dialog->GetWindow() != nullptr)
        for (const char* name : {"CenterOK", "AgreeButton"})
          if (const CButton* button = dialog->GetWindow()->GetButton(name); button != nullptr && button->IsVisible())
            return button;
    return nullptr;
  }

  // A screen built as the front end builds it, over the game state as it stands.
  std::unique_ptr<CInGameScreen> Build()
  {
    return std::make_unique<CInGameScreen>(GetTorGraphics(), m_Application->GetGui(), m_Application.get(), false,
                                           CLocalPlayerSetup(), m_Application->GetSession());
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  // The text of the window's instant text box of the name, else of its text box.
  static std::string Text(const CFixedWindow* window, const char* name)
  {
    if (window == nullptr)
      return "(no window)";
    if (const CInstantTextBox* box = window->GetInstantTextBox(name))
      return box->GetText().GetString();
    const CTextBox* plain = window->GetTextBox(name);
    return plain != nullptr ? plain->GetText().GetString() : "(none)";
  }
  // A frame of the application: the posted commands run, the shown screen updates.
  void Frame() { ASSERT_TRUE(m_Application->RunPass()); }
  // The screen's first open dialog of the kind; null without one.
  template <class Dialog> static Dialog* FindOpenDialog(const CInGameScreen& screen)
  {
    for (const auto& updateable : screen.GetUpdateables())
      if (auto* dialog = dynamic_cast<Dialog*>(updateable.get()); dialog != nullptr && dialog->IsOpen())
        return dialog;
    return nullptr;
  }
  static CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance()->GetCountryByTag(letters); }
  // The in-game menu's "menu_resign_button" or "menu_quit_button" (the menu open), then its dialog's agree.
  static void ChooseAndAgree(const CInGameScreen& screen, const char* button)
  {
    SClickAccess::Click(screen.GetInGameMenu()->GetWindow("menu_panel")->GetButton(button));
    CQuitDialog* dialog = FindOpenDialog<CQuitDialog>(screen);
    ASSERT_NE(dialog, nullptr) << button << " asks again";
    SClickAccess::Click(dialog->GetWindow()->GetButton("AgreeButton"));
  }

  // Whether every leader of the history files waits in, or serves, its country.
  static bool AreLeadersWithTheirCountries()
  {
    const HistoryDatabase& history = *GetHistoryDatabase();
    for (const std::unique_ptr<CLeader>& leader : history.GetLeaders())
    {
      const CCountry* country = leader->GetCountryTag().GetCountry();
      if (country == nullptr || (!country->GetPendingLeaders().Contains(leader.get()) &&
                                 !country->GetActiveLeaders().Contains(leader.get())))
        return false;
    }
    return !history.GetLeaders().empty();
  }

  // The world set up afresh and the game state loaded from the save made of the world as it stood.
  static void LoadTheGameAsSaved()
  {
    MemoryWriter writer(false);
    writer.Writer().WriteGameState(State());
    ASSERT_TRUE(writer.Writer().HasNoErrors()) << writer.Writer().GetErrorText();
    const std::string save = writer.Bytes();
    // The set-up room seats the player again after a load (the save holds no machine's seat); this road skips
    // the room, so it seats the same player itself.
    const CPlayer local = State().GetLocalPlayer();
    ResetGameToStartDate(true);
    ASSERT_TRUE(State().LoadSaveGame(*MakeReader(save, false, "save")));
    ASSERT_TRUE(State().IsLoadedFromSave());
    if (!State().HasLocalPlayer())
      State().AddPlayer(local);
  }

  // The screen the application makes current, started, in place of the front end.
  CInGameScreen& StartBuilt(std::unique_ptr<CInGameScreen> built)
  {
    CInGameScreen* screen = built.get();
    m_Application->SetIdler(built.release());
    EXPECT_TRUE(m_Application->RunPass());
    EXPECT_EQ(m_Application->GetIdler(), screen);
    return *screen;
  }

  // The effects, fonts and pictures that drawing needs besides the world, before the application starts.
  void CopyDrawingData()
  {
    std::filesystem::create_directories(m_Root / "data" / "gfx");
    for (const char* folder : {"FX", "arrows", "editor", "flags", "fonts", "interface", "mapitems", "models"})
      std::filesystem::copy(std::filesystem::path(KESTREL_DATA_DIR) / "gfx" / folder, m_Root / "data" / "gfx" / folder,
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  }

  // The texts the loading screen showed, in order.
  std::vector<std::string> LoadingTexts() const
  {
    std::vector<std::string> texts;
    for (const std::string& line : Logged(LOG_KERNEL_RELEASE))
      if (line.rfind("Load text  ", 0) == 0)
        texts.push_back(line.substr(11));
    return texts;
  }

  // The player's name the front end launched with.
  CString m_PlayerName;
  // The screen that Launch made.
  CInGameScreen* m_Screen = nullptr;
};

// The setup room's single-player road, then a network game's screen built over its game: "Bea" on machine 2 plays
// Westmarch beside this machine's player, who plays Eastgate; the local session stands in for the host's.
class NetworkScreenTest : public InGameScreenTest
{
protected:
  void TearDown() override
  {
    GetSettings()->SetIngamePort(CSettings::DEFAULT_INGAME_PORT);
    if (CCurrentGameState* state = CCurrentGameState::GetExisting())
      state->SetMultiplayer(false);
    InGameScreenTest::TearDown();
  }
  // configuration: the pending game's, when it is a network one.
  CInGameScreen& LaunchNetworkGame(const CSessionConfiguration* configuration = nullptr)
  {
    LaunchFromTheSetupRoom();
    m_Application->SetIdler(new CFrontEnd(GetTorGraphics(), m_Application->GetGui(), m_Application.get(), {}));
    EXPECT_TRUE(m_Application->RunPass());
    // The front end's start emptied the players: this machine's takes Eastgate again.
    CPlayer local(m_PlayerName, m_Application->GetSession()->GetMachineId());
    local.SetCountry(Tag("EGT"));
    State().AddPlayer(local);
    State().SetController(Tag("EGT"), 1);
    State().AddPlayer(CPlayer("Bea", 2));
    State().FindPlayerByMachine(2).SetCountry(Tag("WMA"));
    State().SetController(Tag("WMA"), 2);
    CLocalPlayerSetup setup;
    setup.name = m_PlayerName;
    if (configuration != nullptr)
      setup.configuration = *configuration;
    auto built = std::make_unique<CInGameScreen>(GetTorGraphics(), m_Application->GetGui(), m_Application.get(), true,
                                                 setup, m_Application->GetSession());
    // The application takes the game sessions that the lobby makes, as the front end's launch arranges.
    if (configuration != nullptr)
      built->SetLeaveHooks({{}, {}, [this](CSession* session) { m_Application->SetSession(session); }});
    CInGameScreen& screen = StartBuilt(std::move(built));
    // The host's own announcement runs.
    Frame();
    return screen;
  }
  // The command a machine posts, as every machine runs it.
  static void Announce(CIngameLobby& lobby, const char* name, int32_t machine, bool value, int32_t sender)
  {
    CPlayerConnected command(name, machine, value, &lobby);
    command.SetSenderMachineId(sender);
    ASSERT_TRUE(command.IsValid());
    command.Execute();
  }
  // Bea arrives and the host's start runs the game, which closes the in-game lobby.
  void StartTheGame(CInGameScreen& screen)
  {
    ASSERT_NE(screen.GetIngameLobby(), nullptr);
    CIngameLobby& lobby = *screen.GetIngameLobby();
    ASSERT_NO_FATAL_FAILURE(Announce(lobby, "Bea", 2, true, 2));
    Frame();
    SClickAccess::Click(lobby.GetWindow()->GetButton("start_button"));
    Frame();
    ASSERT_TRUE(screen.IsLobbyPermitting());
  }
  // The network game launched and started, the start's popups closed by the test's way of clicking.
  CInGameScreen& LaunchAndStartGame(const std::function<void(CPoint<int32_t>)>& click)
  {
    CInGameScreen& screen = LaunchNetworkGame();
    StartTheGame(screen);
    CloseTheStartsPopups(screen, click);
    return screen;
  }
};

// A screen test drawn by the real controllers on the OpenGL back end (Mesa under EGL), with the window's messages
// taken from SDL's event queue.
template <typename Base> class SdlClickTest : public Base
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(Base::SetUp());
    ASSERT_TRUE(m_SdlWindows.IsStarted()) << m_SdlWindows.GetError();
    SetWindowInterface(&m_SdlWindows);
    ASSERT_NO_FATAL_FAILURE(this->DrawWithOpenGL());
    this->CopyDrawingData();
  }
  // A left click at the point: the cursor there, the button down and up pushed into SDL's queue, then a pass of
  // the main loop, which takes them as the window's messages and whose frame routes them to the GUI.
  void ClickAt(CPoint<int32_t> point)
  {
    this->Mouse().SetPosition(point);
    ASSERT_TRUE(this->m_Application->RunPass());
    ASSERT_TRUE(CSdlQueueWindows::PushLeftClick(point.x, point.y)) << SDL_GetError();
    ASSERT_TRUE(this->m_Application->RunPass());
  }
  // The same at the button's centre.
  void Click(const CButton* button)
  {
    ASSERT_NE(button, nullptr);
    ClickAt(CentreOf(*button));
  }
  static CPoint<int32_t> CentreOf(const CButton& button) { return ButtonCentre(button); }
  // A point of the province on the screen away from the screen's edges and from its units' counters; (-1, -1)
  // when none shows it.
  static CPoint<int32_t> LandOf(int32_t province)
  {
    for (int32_t y = 200; y < 600; y += 8)
      for (int32_t x = 200; x < 824; x += 8)
      {
        CSelection none;
        bool hit = false;
        int32_t picked = 0;
        const CSelectable* object =
            GetTorGraphicalMap()->PickUnit(static_cast<float>(x), static_cast<float>(y), none, hit, picked);
        if (object == Base::State().GetProvince(province) && picked == province)
          return {x, y};
      }
    return {-1, -1};
  }

  // The start's popups closed by clicks through SDL's queue.
  void AfterLaunch(CInGameScreen& screen) override
  {
    this->CloseTheStartsPopups(screen, [this](CPoint<int32_t> point) { ClickAt(point); });
  }

  // Outlives the application, whose window procedure it holds.
  CSdlQueueWindows m_SdlWindows;
};
