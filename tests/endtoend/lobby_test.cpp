// The lobby as a player reaches it: the program under an X server of its own, the main menu's network button, the
// network menu's lobby button, a name and a password typed and the login button clicked, against the lobby server
// program that the test starts on the loopback with an account of its own: the login window, then the lobby's main
// window, as the goldens show them. Two programs, each under an X server of its own, logged in to one server, share the
// channel list and the chat; one announces a game that the other joins from the game list, and the game starts from
// the host's save on both, which run to its next day in step.
#include "programonscreen.h"

#include "kestrellib/net/networktesting.h"
#include "lobby/logincommands.h"
#include "support/freeport.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The main menu's network button and the network menu's lobby button (interface/temp_frontend.gui); the login
// window's two boxes and its login button, and the lobby's main window (interface/lobby.gui).
constexpr SRect NETWORK_BUTTON{448, 244, 128, 32};
constexpr SRect LOBBY_BUTTON{448, 516, 128, 32};
constexpr SRect LOGIN_WINDOW{362, 260, 300, 240};
constexpr SRect NAME_BOX{362, 310, 300, 20};
constexpr SRect PASSWORD_BOX{362, 360, 300, 20};
constexpr SRect LOGIN_BUTTON{362, 400, 128, 32};
constexpr SRect LOBBY_WINDOW{40, 40, 300, 120};
constexpr SRect LOBBY_BACK_BUTTON{40, 114, 128, 32};
constexpr SRect NETWORK_BACK_BUTTON{448, 560, 128, 32};
// The lobby's channel window (its channel and user lists, and its refresh button) and its chat window (the rows and
// the line typed).
constexpr SRect CHANNEL_LISTS{40, 170, 300, 500};
constexpr SRect CHANNEL_REFRESH_BUTTON{40, 686, 128, 32};
constexpr SRect CHAT_ROWS{350, 84, 340, 566};
constexpr SRect CHAT_EDIT{350, 660, 340, 20};

// The lobby's create button and window, and its game list with its first row and its buttons (interface/lobby.gui).
constexpr SRect CREATE_GAME_BUTTON{40, 70, 128, 32};
constexpr SRect CREATE_START_BUTTON{362, 400, 128, 32};
constexpr SRect FIRST_GAME_ROW{700, 40, 300, 20};
constexpr SRect GAME_REFRESH_BUTTON{700, 436, 128, 32};
constexpr SRect GAME_JOIN_BUTTON{872, 436, 128, 32};
// The setup room's players' list and chat, and two nations on its map (interface/temp_frontend.gui).
constexpr SRect ROOM_PLAYERS{708, 56, 300, 100};
constexpr SRect ROOM_CHAT{300, 600, 424, 96};
// The players' list with each player's nation under his name.
constexpr SRect ROOM_PICKS{708, 56, 300, 124};
constexpr int WEST_NATION_X = 470;
constexpr int WEST_NATION_Y = 450;
constexpr int EASTGATE_X = 545;
constexpr int EASTGATE_Y = 440;
// The in-game lobby's start button and players' list (ingame.gui).
constexpr SRect INGAME_LOBBY_START{668, 590, 128, 32};
constexpr SRect INGAME_LOBBY_PLAYERS{228, 150, 260, 100};
// The top bar's date and speed (ingame.gui).
constexpr SRect TOPBAR_DATE{720, 30, 200, 16};
constexpr SRect TOPBAR_SPEED{880, 6, 16, 16};

constexpr auto START_BOUND = std::chrono::minutes(3);
constexpr auto SHOWN_BOUND = std::chrono::seconds(60);
// A game's start or load and a day of it in a sanitized build on a loaded machine.
constexpr auto LOADING = std::chrono::minutes(5);

// Two looks of the rectangle 300 ms apart alike.
bool WaitForSteady(CProgramOnScreen& program, const SRect& rect)
{
  SImage before = program.CaptureRect(rect);
  return WaitUntil([&]
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const SImage now = program.CaptureRect(rect);
    const bool same = SameImage(now, before);
    before = now;
    return same;
  });
}

class LobbyOnScreenTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Server = fs::absolute("kestrel_lobby");
    if (!m_Game.FindProgram() || !fs::exists(m_Server))
      GTEST_SKIP() << "the programs are not built";
    ASSERT_NO_FATAL_FAILURE(m_Game.Open());
    m_ServerFolder = fs::absolute(fs::path(testing::TempDir()) / ("lobby_server_" + std::to_string(getpid())));
    fs::remove_all(m_ServerFolder);
    fs::create_directories(m_ServerFolder);
    BuildKeywordTable();
  }
  void TearDown() override
  {
    if (m_ServerProcess > 0)
    {
      kill(m_ServerProcess, SIGKILL);
      waitpid(m_ServerProcess, nullptr, 0);
    }
    if (HasFailure())
      std::cerr << "the lobby server's output:\n" << ReadFile(m_ServerFolder / "output.txt") << std::endl;
    m_Second.Close(HasFailure());
    m_Game.Close(HasFailure());
    fs::remove_all(m_ServerFolder);
  }

  // The server takes the game's own version only, which the game logs at its start.
  void StartServer(const std::string& settings = "")
  {
    const std::string setup = ReadFile(m_Game.Logs() / "setup.log");
    const std::string mark = "Checksum is ";
    const size_t line = setup.find(mark);
    ASSERT_NE(line, std::string::npos) << setup;
    const std::string checksum = setup.substr(line + mark.size(), setup.find('\n', line) - line - mark.size());
    const size_t letters = checksum.rfind(" (");
    ASSERT_NE(letters, std::string::npos) << checksum;
    const std::string name = checksum.substr(0, letters);
    const std::string data = std::to_string(std::stol(checksum.substr(checksum.find(')', letters) + 1)));
    std::ofstream(m_ServerFolder / "metaserver.txt")
        << "port = " << m_Port << "\nversion = { executable = 0 data = " << data << " name = \"" << name << "\" }\n"
        << settings;
    const pid_t test = getpid();
    m_ServerProcess = fork();
    if (m_ServerProcess == 0)
    {
      EndWithTheTest(test);
      if (chdir(m_ServerFolder.c_str()) != 0)
        _exit(127);
      const int output = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(output, STDOUT_FILENO);
      dup2(output, STDERR_FILENO);
      execl(m_Server.c_str(), m_Server.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(m_ServerProcess, 0);
    ASSERT_TRUE(WaitUntil([&]
    {
      return ReadFile(m_ServerFolder / "output.txt").find("Database connection established") != std::string::npos;
    })) << "the lobby server did not start";
  }

  // An account registered as a client registers it; the server's answer is waited for.
  void Register(const char* name, const char* password)
  {
    nettest::CRawPeer client;
    client.StartConnect(m_Port);
    const auto pumpUntil = [&](const std::function<bool()>& done)
    {
      return WaitUntil([&]
      {
        client.Pump();
        return done();
      });
    };
    ASSERT_TRUE(pumpUntil([&] { return client.m_Connected; }));
    client.SendMessage(SESSION_MESSAGE_CONNECT, 0);
    ASSERT_TRUE(pumpUntil([&] { return client.Messages().size() >= 2; }));
    ASSERT_TRUE(client.Send(0, WriteCommandBytes(CRegisterUser(name, password))));
    ASSERT_TRUE(pumpUntil([&]
    {
      for (const nettest::SPacket& packet : client.m_Received)
        if (packet.channel == 0)
          return true;
      return false;
    })) << "the registration was not answered";
    client.Disconnect();
    pumpUntil([&] { return client.m_Disconnected; });
  }

  // The pointer onto the box, a click, and the text typed over what it held.
  static void TypeInto(CProgramOnScreen& program, const SRect& box, const std::string& text)
  {
    program.ClickAt(box.x + box.width / 2, box.y + box.height / 2);
    program.m_Display->TapKey(XK_End);
    program.m_Display->EraseBackwards(20);
    program.m_Display->TypeText(text);
  }
  void TypeInto(const SRect& box, const std::string& text) { TypeInto(m_Game, box, text); }

  // From the main menu through the network menu's lobby button to the login window, and the account logged in;
  // lobby: the lobby's picture once its main window is drawn. The login window's golden is the caller's to check.
  static void LogIn(CProgramOnScreen& program, const SImage& menu, const std::string& name, const std::string& password,
                    SImage& lobby)
  {
    ASSERT_NO_FATAL_FAILURE(program.ClickButton(NETWORK_BUTTON, "Network", program.Crop(menu, NETWORK_BUTTON)));
    ASSERT_TRUE(program.WaitForChange(LOBBY_BUTTON, menu)) << "the network menu did not open";
    const SImage network = program.CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(program.ClickButton(LOBBY_BUTTON, "Lobby", program.Crop(network, LOBBY_BUTTON)));
    ASSERT_TRUE(program.WaitForChange(LOGIN_BUTTON, network)) << "the login window did not open";
    TypeInto(program, NAME_BOX, name);
    TypeInto(program, PASSWORD_BOX, password);
    program.m_Display->MovePointer(program.ScreenX(IDLE_X), program.ScreenY(IDLE_Y));
    const SImage login = program.CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(program.ClickButton(LOGIN_BUTTON, "Log in", program.Crop(login, LOGIN_BUTTON)));
    program.m_Display->MovePointer(program.ScreenX(IDLE_X), program.ScreenY(IDLE_Y));
    lobby = program.ExpectWindowBecomes("endtoend/lobby_main.png", &LOBBY_WINDOW, SHOWN_BOUND);
    // What follows happens in the lobby: without it each later wait would only sit out its bound.
    ASSERT_FALSE(HasFailure()) << "the lobby did not open";
  }

  static void Say(CProgramOnScreen& program, const std::string& text) { program.SayInto(CHAT_EDIT, text); }

  // Every popup over the game closed, the start's by its OK and any other by its close button, as a person would;
  // the start's may stand under others that the computer countries' first events bring.
  static void CloseThePopups(CProgramOnScreen& program)
  {
    const std::string popupGolden = "endtoend/game_popup_ok_" + program.ScreenSize() + ".png";
    const std::string closeGolden = "endtoend/game_popup_close_" + program.ScreenSize() + ".png";
    const auto startsPopup = [&] { return MatchesGoldenImage(popupGolden, program.CaptureRect(POPUP_OK_BUTTON)); };
    const auto anyPopup = [&] { return MatchesGoldenImage(closeGolden, program.CaptureRect(POPUP_CLOSE_BUTTON)); };
    ASSERT_TRUE(WaitUntil([&] { return startsPopup() || anyPopup(); }, LOADING)) << "no popup over the game";
    for (int closed = 0; !WaitUntil(startsPopup, std::chrono::seconds(5)); ++closed)
    {
      ASSERT_LT(closed, 16) << "the popups keep coming";
      ASSERT_TRUE(anyPopup()) << "neither the start's popup nor another stands over the game";
      const SImage open = program.CaptureWindow();
      program.ClickAt(POPUP_CLOSE_BUTTON.x + POPUP_CLOSE_BUTTON.width / 2,
                      POPUP_CLOSE_BUTTON.y + POPUP_CLOSE_BUTTON.height / 2);
      program.m_Display->MovePointer(program.ScreenX(GAME_IDLE_X), program.ScreenY(GAME_IDLE_Y));
      ASSERT_TRUE(program.WaitForChange(POPUP_TEXTS, open)) << "the popup's close button did not close it";
    }
    const SImage start = program.CaptureWindow();
    program.ClickAt(POPUP_OK_BUTTON.x + POPUP_OK_BUTTON.width / 2, POPUP_OK_BUTTON.y + POPUP_OK_BUTTON.height / 2);
    program.m_Display->MovePointer(program.ScreenX(GAME_IDLE_X), program.ScreenY(GAME_IDLE_Y));
    ASSERT_TRUE(program.WaitForChange(POPUP_OK_BUTTON, start)) << "the start's popup did not close";
  }

  // The top bar's menu button, and the menu drawn: its buttons no longer the map's and holding still.
  static void OpenTheGameMenu(CProgramOnScreen& program)
  {
    const SImage paused = program.CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(program.ClickButton(TOPBAR_MENU_BUTTON, "the top bar's menu button",
                                                program.Crop(paused, TOPBAR_MENU_BUTTON)));
    ASSERT_TRUE(WaitUntil([&]
    {
      return !CProgramOnScreen::LooksLike(program.CaptureRect(MENU_SAVE_BUTTON), program.Crop(paused, MENU_SAVE_BUTTON));
    })) << "the in-game menu did not open";
    ASSERT_TRUE(WaitForSteady(program, MENU_SAVE_BUTTON)) << "the in-game menu's buttons do not hold still";
    ASSERT_TRUE(WaitForSteady(program, MENU_RESIGN_BUTTON)) << "the in-game menu's buttons do not hold still";
  }

  // A single-player game of the west island's nation played from the main menu (menu), saved by hand under the name
  // at its start, and resigned: the main menu is back.
  static void SaveAGame(CProgramOnScreen& program, const SImage& menu, const std::string& name)
  {
    ASSERT_NO_FATAL_FAILURE(program.ClickButton(PLAY_BUTTON, "Play", program.Crop(menu, PLAY_BUTTON)));
    SImage room;
    ASSERT_NO_FATAL_FAILURE(program.ExpectTheSetupRoom(room));
    program.ClickAt(WEST_NATION_X, WEST_NATION_Y);
    program.m_Display->MovePointer(program.ScreenX(IDLE_X), program.ScreenY(IDLE_Y));
    ASSERT_TRUE(program.WaitForChange(SETUP_PLAY_BUTTON, room)) << "no nation was chosen: Play stays disabled";
    const SImage chosen = program.CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(program.ClickButton(SETUP_PLAY_BUTTON, "Play", program.Crop(chosen, SETUP_PLAY_BUTTON)));
    program.m_Display->MovePointer(program.ScreenX(GAME_IDLE_X), program.ScreenY(GAME_IDLE_Y));
    ASSERT_NO_FATAL_FAILURE(CloseThePopups(program));

    ASSERT_NO_FATAL_FAILURE(OpenTheGameMenu(program));
    const SImage opened = program.CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(program.ClickButton(MENU_SAVE_BUTTON, "Save", program.Crop(opened, MENU_SAVE_BUTTON)));
    ASSERT_TRUE(program.WaitForChange(SAVE_PAGE_SAVE_BUTTON, opened)) << "the save page did not open";
    program.m_Display->EraseBackwards(40);
    program.m_Display->TypeText(name);
    ASSERT_TRUE(WaitForSteady(program, SAVE_PAGE_SAVE_BUTTON));
    const SImage page = program.CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(
        program.ClickButton(SAVE_PAGE_SAVE_BUTTON, "the page's Save", program.Crop(page, SAVE_PAGE_SAVE_BUTTON)));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(program.UserFolder() / "save games" / (name + ".vak")); }))
        << "no save";
    program.m_Display->MovePointer(program.ScreenX(GAME_IDLE_X), program.ScreenY(GAME_IDLE_Y));
    ASSERT_TRUE(WaitForSteady(program, MENU_SAVE_BUTTON));

    ASSERT_NO_FATAL_FAILURE(OpenTheGameMenu(program));
    const SImage again = program.CaptureWindow();
    ASSERT_NO_FATAL_FAILURE(program.ClickButton(MENU_RESIGN_BUTTON, "Resign", program.Crop(again, MENU_RESIGN_BUTTON)));
    ASSERT_NO_FATAL_FAILURE(program.AgreeToTheQuitDialog(again));
    program.m_Display->MovePointer(program.ScreenX(IDLE_X), program.ScreenY(IDLE_Y));
    ASSERT_TRUE(WaitUntil([&] { return SameImage(program.CaptureRect(PLAY_BUTTON), program.Crop(menu, PLAY_BUTTON)); },
                          LOADING))
        << "Resign did not return to the main menu";
  }

  // The lines of a log that hold the text.
  static std::vector<std::string> LinesWith(const CProgramOnScreen& program, const char* log, const std::string& text)
  {
    std::vector<std::string> found;
    std::istringstream lines(ReadFile(program.Logs() / log));
    for (std::string line; std::getline(lines, line);)
      if (line.find(text) != std::string::npos)
        found.push_back(line);
    return found;
  }

  // The date at which the game was stopped last, as the time log has it ("1936.1.2.5": year, month, day, hour).
  static constexpr const char* PAUSED_AT = "Timer check for ";
  static std::string PausedDate(const CProgramOnScreen& program)
  {
    const std::vector<std::string> lines = LinesWith(program, "time.log", PAUSED_AT);
    if (lines.empty())
      return std::string();
    const std::string& line = lines.back();
    const size_t from = line.find(PAUSED_AT) + std::string(PAUSED_AT).size();
    return line.substr(from, line.find(' ', from) - from);
  }
  static int DayOf(const std::string& date)
  {
    const size_t month = date.find('.');
    const size_t day = date.find('.', month + 1);
    return std::stoi(date.substr(day + 1, date.find('.', day + 1) - day - 1));
  }

  CProgramOnScreen m_Game{SScreen{"Lobby", 1280, 1024, false}, "lobby_player"};
  // A second player's program, opened by the tests that need one.
  CProgramOnScreen m_Second{SScreen{"Lobby", 1280, 1024, false}, "lobby_second"};
  fs::path m_Server;
  fs::path m_ServerFolder;
  pid_t m_ServerProcess = 0;
  // The lobby server's, for the test's life: the server binds it after the game's first start.
  const CReservedPort m_ServerPort;
  const uint16_t m_Port = m_ServerPort.Get();
};
} // namespace

TEST_F(LobbyOnScreenTest, ANameAndPasswordTypedIntoTheLoginWindowOpenTheLobby)
{
  // The game's lobby session goes to the game port, which the command line moves to the server's.
  fs::create_directories(m_Game.UserFolder());
  std::ofstream(m_Game.UserFolder() / "settings.txt") << "serveradress = \"127.0.0.1\"\r\n";
  m_Game.StartGame(KESTREL_DATA_DIR, {"-port", std::to_string(m_Port)});
  SImage menu;
  ASSERT_NO_FATAL_FAILURE(m_Game.WaitForTheMenu(START_BOUND, menu));
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Register("ann", "secret"));

  ASSERT_NO_FATAL_FAILURE(m_Game.ClickButton(NETWORK_BUTTON, "Network", m_Game.Crop(menu, NETWORK_BUTTON)));
  ASSERT_TRUE(m_Game.WaitForChange(LOBBY_BUTTON, menu)) << "the network menu did not open";
  const SImage network = m_Game.CaptureWindow();
  ASSERT_NO_FATAL_FAILURE(m_Game.ClickButton(LOBBY_BUTTON, "Lobby", m_Game.Crop(network, LOBBY_BUTTON)));
  ASSERT_TRUE(m_Game.WaitForChange(LOGIN_BUTTON, network)) << "the login window did not open";

  TypeInto(NAME_BOX, "ann");
  TypeInto(PASSWORD_BOX, "secret");
  m_Game.m_Display->MovePointer(m_Game.ScreenX(IDLE_X), m_Game.ScreenY(IDLE_Y));
  const SImage login = m_Game.ExpectWindowBecomes("endtoend/lobby_login.png", &LOGIN_WINDOW, SHOWN_BOUND);
  ASSERT_NO_FATAL_FAILURE(m_Game.ClickButton(LOGIN_BUTTON, "Log in", m_Game.Crop(login, LOGIN_BUTTON)));
  m_Game.m_Display->MovePointer(m_Game.ScreenX(IDLE_X), m_Game.ScreenY(IDLE_Y));
  const SImage lobby = m_Game.ExpectWindowBecomes("endtoend/lobby_main.png", &LOBBY_WINDOW, SHOWN_BOUND);

  // Back through the network menu to the main menu, and Exit.
  ASSERT_NO_FATAL_FAILURE(m_Game.ClickButton(LOBBY_BACK_BUTTON, "the lobby's Back", m_Game.Crop(lobby, LOBBY_BACK_BUTTON)));
  ASSERT_TRUE(WaitUntil([&]
  {
    return ReadFile(m_ServerFolder / "output.txt").find("User ann logged out.") != std::string::npos;
  })) << "no logout";
  ASSERT_TRUE(m_Game.WaitForChange(LOBBY_WINDOW, lobby)) << "the lobby did not close";
  ASSERT_NO_FATAL_FAILURE(m_Game.ClickButton(NETWORK_BACK_BUTTON, "the network menu's Back",
                                             m_Game.Crop(network, NETWORK_BACK_BUTTON)));
  m_Game.m_Display->MovePointer(m_Game.ScreenX(IDLE_X), m_Game.ScreenY(IDLE_Y));
  ASSERT_TRUE(WaitUntil([&] { return SameImage(m_Game.CaptureRect(EXIT_BUTTON), m_Game.Crop(menu, EXIT_BUTTON)); },
                        SHOWN_BOUND))
      << "the main menu did not come back";
  ASSERT_NO_FATAL_FAILURE(m_Game.ExitWithStatusZero(menu));

  // Only the name is kept: the settings the program writes at its end hold neither the password nor its digest.
  const std::string settings = ReadFile(m_Game.UserFolder() / "settings.txt");
  EXPECT_NE(settings.find("ann"), std::string::npos) << settings;
  EXPECT_EQ(settings.find("secret"), std::string::npos);
  EXPECT_EQ(settings.find(MakePasswordDigest("secret").GetStdString()), std::string::npos);
}

TEST_F(LobbyOnScreenTest, TwoPlayersLoggedInShareTheChannelsUsersAndChatAndSeeAChannelChange)
{
  ASSERT_TRUE(m_Second.FindProgram());
  ASSERT_NO_FATAL_FAILURE(m_Second.Open());
  for (CProgramOnScreen* program : {&m_Game, &m_Second})
  {
    fs::create_directories(program->UserFolder());
    std::ofstream(program->UserFolder() / "settings.txt") << "serveradress = \"127.0.0.1\"\r\n";
    program->StartGame(KESTREL_DATA_DIR, {"-port", std::to_string(m_Port)});
  }
  SImage annMenu, bobMenu;
  ASSERT_NO_FATAL_FAILURE(m_Game.WaitForTheMenu(START_BOUND, annMenu));
  ASSERT_NO_FATAL_FAILURE(m_Second.WaitForTheMenu(START_BOUND, bobMenu));
  ASSERT_NO_FATAL_FAILURE(StartServer("channellist = { channel = { name = \"GENERAL\" } }\n"));
  ASSERT_NO_FATAL_FAILURE(Register("ann", "secret"));
  ASSERT_NO_FATAL_FAILURE(Register("bob", "hidden"));

  // ann first, alone in "GENERAL"; then bob, whom both lists show.
  SImage annLobby, bobLobby;
  ASSERT_NO_FATAL_FAILURE(LogIn(m_Game, annMenu, "ann", "secret", annLobby));
  m_Game.ExpectWindowBecomes("endtoend/lobby_channels_ann_alone.png", &CHANNEL_LISTS, SHOWN_BOUND);
  ASSERT_NO_FATAL_FAILURE(LogIn(m_Second, bobMenu, "bob", "hidden", bobLobby));
  m_Game.ExpectWindowBecomes("endtoend/lobby_channels_ann_with_bob.png", &CHANNEL_LISTS, SHOWN_BOUND);
  m_Second.ExpectWindowBecomes("endtoend/lobby_channels_bob_with_ann.png", &CHANNEL_LISTS, SHOWN_BOUND);

  // bob's line in ann's chat, after the notices of her join and of his.
  ASSERT_NO_FATAL_FAILURE(Say(m_Second, "hello"));
  m_Game.ExpectWindowBecomes("endtoend/lobby_chat_ann_hello.png", &CHAT_ROWS, SHOWN_BOUND);
  m_Second.ExpectWindowBecomes("endtoend/lobby_chat_bob_hello.png", &CHAT_ROWS, SHOWN_BOUND);

  // bob makes and joins "war": ann's user list drops him and her chat says so; her refresh lists "war".
  ASSERT_NO_FATAL_FAILURE(Say(m_Second, "/join war"));
  m_Game.ExpectWindowBecomes("endtoend/lobby_chat_ann_bob_left.png", &CHAT_ROWS, SHOWN_BOUND);
  const SImage left = m_Game.ExpectWindowBecomes("endtoend/lobby_channels_ann_bob_left.png", &CHANNEL_LISTS, SHOWN_BOUND);
  ASSERT_NO_FATAL_FAILURE(m_Game.ClickButton(CHANNEL_REFRESH_BUTTON, "the channels' Refresh",
                                             m_Game.Crop(left, CHANNEL_REFRESH_BUTTON)));
  m_Game.m_Display->MovePointer(m_Game.ScreenX(IDLE_X), m_Game.ScreenY(IDLE_Y));
  m_Game.ExpectWindowBecomes("endtoend/lobby_channels_ann_war.png", &CHANNEL_LISTS, SHOWN_BOUND);
  m_Second.ExpectWindowBecomes("endtoend/lobby_chat_bob_war.png", &CHAT_ROWS, SHOWN_BOUND);
}

// A lobby game from its announcement to its start: ann, with a game she saved, announces one; bob finds it in the
// lobby's game list and joins it; in the setup room ann chooses her save, which goes to bob's machine, each picks a
// nation, and ann's Play asks the server to launch the game, whose answer starts the game from the save on both
// machines; both arrive in the in-game lobby, which meets on a session of its own (bob's attempts find no host while
// ann's machine does not answer, and reach her once it does), whose start ann presses, and both run to the next day
// in step.
TEST_F(LobbyOnScreenTest, AnAnnouncedGameIsJoinedFromTheListAndStartsFromTheHostsSaveOnBothMachines)
{
  ASSERT_TRUE(m_Second.FindProgram());
  ASSERT_NO_FATAL_FAILURE(m_Second.Open());
  // The host's game, the in-game lobby's session and the lobby server each have a port of their own (two reservations
  // never share one). A host sends its save over a stream port of its own: another run of this test on the machine
  // (another checkout's suite) hosts at the same time, and on one port its client would reach the other host.
  const CReservedPort gamePort, ingamePort;
  const CReservedPort streamPort(SOCK_STREAM);
  const std::vector<std::string> ports{"-port", std::to_string(gamePort.Get()), "-lobbyport", std::to_string(m_Port),
                                       "-ingameport", std::to_string(ingamePort.Get()), "-streamport",
                                       std::to_string(streamPort.Get())};
  for (CProgramOnScreen* program : {&m_Game, &m_Second})
  {
    fs::create_directories(program->UserFolder());
    std::ofstream(program->UserFolder() / "settings.txt") << "serveradress = \"127.0.0.1\"\r\n";
    program->StartGame(KESTREL_DATA_DIR, ports);
  }
  SImage annMenu, bobMenu;
  ASSERT_NO_FATAL_FAILURE(m_Game.WaitForTheMenu(START_BOUND, annMenu));
  ASSERT_NO_FATAL_FAILURE(m_Second.WaitForTheMenu(START_BOUND, bobMenu));
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Register("ann", "secret"));
  ASSERT_NO_FATAL_FAILURE(Register("bob", "hidden"));
  ASSERT_NO_FATAL_FAILURE(SaveAGame(m_Game, annMenu, "Lobby"));
  // A new start of ann's program, her save in its folder.
  ASSERT_NO_FATAL_FAILURE(m_Game.EndGame(SIGTERM));
  // The ended program's window gone first: the new start's is then the only one to find.
  ASSERT_TRUE(WaitUntil([&] { return !m_Game.m_Display->FindWindowOfClass("kestrel"); })) << "the window stays";
  m_Game.StartGame(KESTREL_DATA_DIR, ports);
  // bob goes to the lobby while her program starts: the start waits for nothing of his.
  SImage annLobby, bobLobby;
  ASSERT_NO_FATAL_FAILURE(LogIn(m_Second, bobMenu, "bob", "hidden", bobLobby));
  ASSERT_NO_FATAL_FAILURE(m_Game.WaitForTheMenu(START_BOUND, annMenu));

  // ann announces her game; the server's answer opens her setup room.
  ASSERT_NO_FATAL_FAILURE(LogIn(m_Game, annMenu, "ann", "secret", annLobby));
  ASSERT_NO_FATAL_FAILURE(
      m_Game.ClickButton(CREATE_GAME_BUTTON, "Create game", m_Game.Crop(annLobby, CREATE_GAME_BUTTON)));
  ASSERT_TRUE(m_Game.WaitForChange(CREATE_START_BUTTON, annLobby)) << "the create window did not open";
  // The menu's map moves behind the button: no picture of it holds still.
  m_Game.ClickAt(CREATE_START_BUTTON.x + CREATE_START_BUTTON.width / 2,
                 CREATE_START_BUTTON.y + CREATE_START_BUTTON.height / 2);
  m_Game.m_Display->MovePointer(m_Game.ScreenX(IDLE_X), m_Game.ScreenY(IDLE_Y));
  ASSERT_TRUE(WaitUntil([&]
  {
    return ReadFile(m_ServerFolder / "output.txt").find("ann creates game") != std::string::npos;
  })) << "the server heard of no game";
  const SImage annAlone = m_Game.ExpectWindowBecomes("endtoend/lobby_room_ann_alone.png", &ROOM_PLAYERS, SHOWN_BOUND);
  ASSERT_FALSE(HasFailure()) << "ann's room did not open";

  // bob's game list lists it; its row and Join take him into her room.
  ASSERT_NO_FATAL_FAILURE(m_Second.ClickButton(GAME_REFRESH_BUTTON, "the game list's Refresh",
                                               m_Second.Crop(bobLobby, GAME_REFRESH_BUTTON)));
  m_Second.m_Display->MovePointer(m_Second.ScreenX(IDLE_X), m_Second.ScreenY(IDLE_Y));
  m_Second.ExpectWindowBecomes("endtoend/lobby_games_ann.png", &FIRST_GAME_ROW, SHOWN_BOUND);
  m_Second.ClickAt(FIRST_GAME_ROW.x + 8, FIRST_GAME_ROW.y + 10);
  m_Second.m_Display->MovePointer(m_Second.ScreenX(IDLE_X), m_Second.ScreenY(IDLE_Y));
  ASSERT_TRUE(WaitForSteady(m_Second, GAME_JOIN_BUTTON));
  const SImage listed = m_Second.CaptureWindow();
  ASSERT_NO_FATAL_FAILURE(
      m_Second.ClickButton(GAME_JOIN_BUTTON, "the game list's Join", m_Second.Crop(listed, GAME_JOIN_BUTTON)));
  m_Second.m_Display->MovePointer(m_Second.ScreenX(IDLE_X), m_Second.ScreenY(IDLE_Y));
  m_Game.ExpectWindowBecomes("endtoend/lobby_room_ann_with_bob.png", &ROOM_PLAYERS, SHOWN_BOUND);
  m_Second.ExpectWindowBecomes("endtoend/lobby_room_bob_with_ann.png", &ROOM_PLAYERS, SHOWN_BOUND);
  ASSERT_FALSE(HasFailure()) << "the rooms do not list both players";

  // ann's save: loaded on her machine, sent to bob's, which keeps it in its save folder.
  const SImage annRoom = m_Game.CaptureWindow();
  m_Game.ClickAt(SAVED_GAMES_TAB.x + SAVED_GAMES_TAB.width / 2, SAVED_GAMES_TAB.y + SAVED_GAMES_TAB.height / 2);
  m_Game.m_Display->MovePointer(m_Game.ScreenX(IDLE_X), m_Game.ScreenY(IDLE_Y));
  ASSERT_TRUE(m_Game.WaitForChange(FIRST_SAVE_BOX, annRoom)) << "the saved games list shows no row";
  m_Game.ClickAt(FIRST_SAVE_BOX.x + FIRST_SAVE_BOX.width / 2, FIRST_SAVE_BOX.y + FIRST_SAVE_BOX.height / 2);
  m_Game.m_Display->MovePointer(m_Game.ScreenX(IDLE_X), m_Game.ScreenY(IDLE_Y));
  const fs::path received = m_Second.UserFolder() / "save games";
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(received) && !fs::is_empty(received); }, LOADING))
      << "bob's machine kept no save";
  ASSERT_TRUE(WaitUntil([&] { return m_Game.LogHas("system.log", "The saved game is loaded."); }, LOADING))
      << "the save did not load on ann's machine";

  // Each picks a nation once his machine has the save; ann's Play launches the game through the server.
  m_Game.ClickAt(WEST_NATION_X, WEST_NATION_Y);
  m_Game.m_Display->MovePointer(m_Game.ScreenX(IDLE_X), m_Game.ScreenY(IDLE_Y));
  ASSERT_TRUE(WaitForSteady(m_Second, ROOM_CHAT));
  const SImage bobLoaded = m_Second.CaptureWindow();
  m_Second.ClickAt(EASTGATE_X, EASTGATE_Y);
  m_Second.m_Display->MovePointer(m_Second.ScreenX(IDLE_X), m_Second.ScreenY(IDLE_Y));
  ASSERT_TRUE(m_Second.WaitForChange(ROOM_PLAYERS, bobLoaded, SHOWN_BOUND)) << "bob's pick is not listed";
  m_Game.ExpectWindowBecomes("endtoend/lobby_room_ann_picks.png", &ROOM_PICKS, SHOWN_BOUND);
  ASSERT_TRUE(m_Game.WaitForChange(SETUP_PLAY_BUTTON, annAlone, SHOWN_BOUND)) << "Play stays disabled";
  ASSERT_TRUE(WaitForSteady(m_Game, SETUP_PLAY_BUTTON));
  const SImage ready = m_Game.CaptureWindow();
  ASSERT_NO_FATAL_FAILURE(m_Game.ClickButton(SETUP_PLAY_BUTTON, "Play", m_Game.Crop(ready, SETUP_PLAY_BUTTON)));
  m_Game.m_Display->MovePointer(m_Game.ScreenX(GAME_IDLE_X), m_Game.ScreenY(GAME_IDLE_Y));
  // The server's "gamelaunched", which comes only once it recorded the launch, starts ann's game from her save.
  ASSERT_TRUE(WaitUntil([&] { return m_Game.LogHas("game.log", "[[ Launching MULTIPLAYER-game ]]"); }, LOADING))
      << "ann's game did not start";
  const std::vector<std::string> launch = LinesWith(m_Game, "game.log", "\tServer: ");
  ASSERT_EQ(launch.size(), 1u);
  EXPECT_NE(launch[0].find("yes"), std::string::npos) << launch[0];
  EXPECT_EQ(LinesWith(m_Game, "game.log", "\tCountry: WMA").size(), 1u) << ReadFile(m_Game.Logs() / "game.log");
  // bob's machine follows into the game.
  ASSERT_TRUE(WaitUntil([&] { return m_Second.LogHas("game.log", "[[ Launching MULTIPLAYER-game ]]"); }, LOADING))
      << "bob's game did not start";
  EXPECT_EQ(LinesWith(m_Second, "game.log", "\tServer: no").size(), 1u) << ReadFile(m_Second.Logs() / "game.log");
  EXPECT_EQ(LinesWith(m_Second, "game.log", "\tCountry: EGT").size(), 1u) << ReadFile(m_Second.Logs() / "game.log");

  // The in-game lobbies meet on a session of their own, on the in-game port. ann's machine stops answering as bob's
  // lobby opens, before its first attempt, five seconds on: that attempt finds no host; once she answers again, a
  // later one reaches her.
  ASSERT_TRUE(WaitUntil([&] { return m_Second.LogHas("game.log", "Adding player ann to list"); }, LOADING))
      << "bob's in-game lobby did not open";
  m_Game.SignalGame(SIGSTOP);
  const bool missed =
      WaitUntil([&] { return m_Second.LogHas("game.log", "No host found: trying again"); }, SHOWN_BOUND);
  m_Game.SignalGame(SIGCONT);
  ASSERT_TRUE(missed) << "bob's lobby made no attempt while ann's machine did not answer";
  ASSERT_TRUE(WaitUntil([&] { return m_Second.LogHas("game.log", "ConSucsess: Session id is "); }, LOADING))
      << "bob's lobby did not reach ann's once she answered";

  // The in-game lobby: both machines arrive on both; ann's start button closes it on both, and the game is on.
  for (CProgramOnScreen* program : {&m_Game, &m_Second})
    ASSERT_TRUE(WaitUntil([&] { return program->LogHas("game.log", "Found ann") && program->LogHas("game.log", "Found bob"); },
                          LOADING))
        << "the players did not arrive in the in-game lobby";
  ASSERT_TRUE(WaitForSteady(m_Game, INGAME_LOBBY_START));
  ASSERT_TRUE(WaitForSteady(m_Second, INGAME_LOBBY_PLAYERS));
  const SImage waiting = m_Game.CaptureWindow();
  const SImage bobWaiting = m_Second.CaptureWindow();
  m_Game.ExpectWindowBecomes("endtoend/lobby_ingame_ann_waiting.png", &INGAME_LOBBY_PLAYERS, SHOWN_BOUND);
  ASSERT_NO_FATAL_FAILURE(
      m_Game.ClickButton(INGAME_LOBBY_START, "the in-game lobby's start", m_Game.Crop(waiting, INGAME_LOBBY_START)));
  m_Game.m_Display->MovePointer(m_Game.ScreenX(GAME_IDLE_X), m_Game.ScreenY(GAME_IDLE_Y));
  ASSERT_TRUE(m_Game.WaitForChange(INGAME_LOBBY_PLAYERS, waiting, SHOWN_BOUND)) << "ann's in-game lobby stays open";
  ASSERT_TRUE(m_Second.WaitForChange(INGAME_LOBBY_PLAYERS, bobWaiting, SHOWN_BOUND)) << "bob's in-game lobby stays open";

  // The game starts paused at the saved game's speed, the slowest. ann's Pause key lets the clock run on both
  // machines, her plus key takes it step by step to the fastest on both (a day passes within a few seconds, not in
  // the quarter of a minute or more of the step before), and her Pause key stops it, on both at one hour, until a
  // new day has come. Every hour's tick carries the host's checksums, and the client's first ping of a day
  // its state checksum of the day before, for the machines to compare. The speed indicator shows the clock let go;
  // the dates, which the slowest speed moves only after five seconds, are looked at once it runs at the fastest.
  const SImage annPaused = m_Game.CaptureWindow();
  const SImage bobPaused = m_Second.CaptureWindow();
  m_Game.m_Display->TapKey(XK_Pause);
  ASSERT_TRUE(m_Game.WaitForChange(TOPBAR_SPEED, annPaused, LOADING)) << "ann's clock is not let go";
  ASSERT_TRUE(m_Second.WaitForChange(TOPBAR_SPEED, bobPaused, LOADING)) << "bob's clock is not let go";
  for (int step = 0; step < 4; ++step)
  {
    const SImage annSpeed = m_Game.CaptureWindow();
    const SImage bobSpeed = m_Second.CaptureWindow();
    m_Game.m_Display->TapKey(XK_KP_Add);
    ASSERT_TRUE(m_Game.WaitForChange(TOPBAR_SPEED, annSpeed)) << "ann's speed stays at step " << step;
    ASSERT_TRUE(m_Second.WaitForChange(TOPBAR_SPEED, bobSpeed)) << "bob's speed stays at step " << step;
  }
  ASSERT_TRUE(m_Game.WaitForChange(TOPBAR_DATE, annPaused, LOADING)) << "ann's clock does not run";
  ASSERT_TRUE(m_Second.WaitForChange(TOPBAR_DATE, bobPaused, LOADING)) << "bob's clock does not run";
  std::string annDate, bobDate;
  for (int round = 0; annDate.empty() || DayOf(annDate) == 1; ++round)
  {
    ASSERT_LT(round, 30) << "no new day: the date stays at " << annDate;
    if (round > 0)
    {
      const SImage annStopped = m_Game.CaptureWindow();
      m_Game.m_Display->TapKey(XK_Pause);
      ASSERT_TRUE(m_Game.WaitForChange(TOPBAR_DATE, annStopped, LOADING)) << "ann's clock does not run";
    }
    // At the fastest speed a day takes under a second; a slower machine's day takes more rounds.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const size_t annPauses = LinesWith(m_Game, "time.log", PAUSED_AT).size();
    const size_t bobPauses = LinesWith(m_Second, "time.log", PAUSED_AT).size();
    m_Game.m_Display->TapKey(XK_Pause);
    ASSERT_TRUE(WaitUntil([&]
    {
      return LinesWith(m_Game, "time.log", PAUSED_AT).size() > annPauses &&
             LinesWith(m_Second, "time.log", PAUSED_AT).size() > bobPauses;
    }, LOADING)) << "the clock was not stopped on both machines";
    annDate = PausedDate(m_Game);
    bobDate = PausedDate(m_Second);
    ASSERT_EQ(annDate, bobDate) << "the machines stopped at different hours";
  }
  for (const CProgramOnScreen* program : {&m_Game, &m_Second})
    EXPECT_TRUE(LinesWith(*program, "error.log", "out of sync").empty()) << ReadFile(program->Logs() / "error.log");
}
