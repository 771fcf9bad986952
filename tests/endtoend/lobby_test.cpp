// The lobby as a player reaches it: the program under an X server of its own, the main menu's network button, the
// network menu's lobby button, a name and a password typed and the login button clicked, against the lobby server
// program that the test starts on the loopback with an account of its own: the login window, then the lobby's main
// window, as the goldens show them. Two programs, each under an X server of its own, logged in to one server, share the
// channel list and the chat.
#include "programonscreen.h"

#include "kestrellib/net/networktesting.h"
#include "lobby/logincommands.h"
#include "support/freeport.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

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

constexpr auto START_BOUND = std::chrono::minutes(3);
constexpr auto SHOWN_BOUND = std::chrono::seconds(60);

class LobbyOnScreenTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Server = fs::absolute("kestrel_lobby");
    if (!m_Game.FindProgram() || !fs::exists(m_Server))
      GTEST_SKIP() << "the programs are not built";
    m_Port = FreeUdpPort();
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
    m_ServerProcess = fork();
    if (m_ServerProcess == 0)
    {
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
    for (int key = 0; key < 20; ++key)
      program.m_Display->TapKey(XK_BackSpace);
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
  }

  static void Say(CProgramOnScreen& program, const std::string& text) { program.SayInto(CHAT_EDIT, text); }

  CProgramOnScreen m_Game{SScreen{"Lobby", 1280, 1024, false}, "lobby_player"};
  // A second player's program, opened by the tests that need one.
  CProgramOnScreen m_Second{SScreen{"Lobby", 1280, 1024, false}, "lobby_second"};
  fs::path m_Server;
  fs::path m_ServerFolder;
  pid_t m_ServerProcess = 0;
  uint16_t m_Port = 0;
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
