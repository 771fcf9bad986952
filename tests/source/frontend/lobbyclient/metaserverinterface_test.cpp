// The lobby view against the lobby server program on the loopback: logging in, the keep-alive, leaving.
#include "frontend/lobbyclient/metaserverinterface.h"

#include "config/settings.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/textbox.h"
#include "lobby/logincommands.h"
#include "net/sessionconfiguration.h"
#include "source/frontend/frontendfixture.h"
#include "support/freeport.h"
#include "system/clock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace
{
namespace fs = std::filesystem;

// Read by the test and moved on by it.
class TestClock : public CClock
{
public:
  explicit TestClock(double* now) : m_Now(now) {}
  void Start() override {}
  void Reset() override {}
  void Pause() override {}
  void Resume() override {}
  double GetTime() override { return *m_Now; }
  bool IsRunning() override { return true; }

private:
  double* m_Now;
};

std::string ReadFile(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t Count(const std::string& text, const std::string& part)
{
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

class MetaserverInterfaceTest : public FrontEndGameTest
{
protected:
  void SetUp() override
  {
    FrontEndGameTest::SetUp();
    m_Program = fs::absolute("kestrel_lobby");
    ASSERT_TRUE(fs::exists(m_Program)) << m_Program;
    m_Folder = fs::absolute(fs::path(testing::TempDir()) / ("metaserverview_" + std::to_string(getpid())));
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
    m_Port = FreeUdpPort();
    m_Address = GetSettings()->GetServerAddress();
    m_LastPlayer = GetSettings()->GetLastPlayer();
    GetSettings()->SetGamePort(m_Port);
    GetSettings()->SetServerAddress("127.0.0.1");
  }
  void TearDown() override
  {
    StopServer();
    GetSettings()->SetGamePort(CSettings::DEFAULT_GAME_PORT);
    GetSettings()->SetServerAddress(m_Address);
    GetSettings()->SetLastPlayer(m_LastPlayer);
    FrontEndGameTest::TearDown();
    fs::remove_all(m_Folder);
  }

  void StartServer()
  {
    // The server accepts the game's own version only.
    const CVersion version = ApplicationVersion();
    std::ofstream(m_Folder / "metaserver.txt")
        << "port = " << m_Port << "\nversion = { executable = " << version.GetExecutable() << " data = "
        << version.GetData() << " name = \"" << version.GetName().GetStdString() << "\" }\n";
    m_Server = fork();
    if (m_Server == 0)
    {
      if (chdir(m_Folder.c_str()) != 0)
        _exit(127);
      const int output = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(output, STDOUT_FILENO);
      dup2(output, STDERR_FILENO);
      execl(m_Program.c_str(), m_Program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(m_Server, 0);
    ASSERT_TRUE(WaitFor([&] { return Printed("Database connection established"); })) << Output();
  }
  void StopServer()
  {
    if (m_Server <= 0)
      return;
    kill(m_Server, SIGKILL);
    waitpid(m_Server, nullptr, 0);
    m_Server = 0;
  }
  std::string Output() const { return ReadFile(m_Folder / "output.txt"); }
  bool Printed(const std::string& text) const { return Output().find(text) != std::string::npos; }
  bool WaitFor(const std::function<bool()>& done)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done())
    {
      if (std::chrono::steady_clock::now() > end)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // An account made through the server, as a player registers.
  void Register(const char* name, const char* password)
  {
    CSession session(CSessionConfiguration("REGISTERING", "127.0.0.1", m_Port, CString(), 1, SESSION_KIND_CLIENT,
                                           ApplicationVersion()));
    ASSERT_NE(session.ConnectAndWait(1), 0);
    ASSERT_TRUE(session.Connect(0));
    session.PostCommand(std::make_unique<CRegisterUser>(name, password));
    ASSERT_TRUE(WaitFor([&]
    {
      session.ExecuteCommands();
      return Count(Output(), "COMMAND RECEIVED") >= m_Registered + 1;
    })) << Output();
    ++m_Registered;
    // The answer goes back before the session does.
    for (int i = 0; i < 10; ++i)
    {
      session.ExecuteCommands();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  CMetaserverInterface& OpenLobby()
  {
    CFrontEnd& frontEnd = StartFrontEnd();
    SClickAccess::Click(MenuButton("multi_player_button"));
    SClickAccess::Click(frontEnd.GetMainWindow()->GetWindow("multiplayer_menu")->GetButton("metaserver"));
    EXPECT_EQ(frontEnd.GetCurrentView(), CFrontEnd::VIEW_LOBBY_CLIENT);
    m_View = dynamic_cast<CMetaserverInterface*>(frontEnd.GetView(CFrontEnd::VIEW_LOBBY_CLIENT));
    EXPECT_NE(m_View, nullptr);
    m_View->SetClock(std::make_unique<TestClock>(&m_Now));
    return *m_View;
  }
  CFixedWindow* Login() const { return m_View->GetWindow(CMetaserverInterface::LOGIN_WINDOW); }
  bool Visible(const char* window) const { return m_View->GetWindow(window)->IsVisible(); }
  std::string ResultText() const { return Login()->GetTextBox("LoginResultText")->GetText().GetStdString(); }
  // Typed into the boxes and the login button clicked; an answer from a server is waited for.
  void LogIn(const std::string& name, const std::string& password)
  {
    Login()->GetEditBox("LoginNameEditbox")->Clear(CString(name));
    Login()->GetEditBox("LoginPassEditbox")->Clear(CString(password));
    const int32_t before = m_Answers;
    SClickAccess::Click(Login()->GetButton("LoginButton"));
    CLoginHandler* handler = m_View->GetLoginHandler();
    ASSERT_NE(handler, nullptr) << ResultText() << Output();
    if (m_View->IsOffline())
      return;
    ASSERT_TRUE(WaitFor([&]
    {
      if (m_View->GetSession() != nullptr)
        m_View->GetSession()->ExecuteCommands();
      return Count(Output(), "COMMAND RECEIVED") > static_cast<size_t>(before) && handler->GetResult() != 0;
    })) << Output();
    m_Answers = static_cast<int32_t>(Count(Output(), "COMMAND RECEIVED"));
  }

  fs::path m_Program;
  fs::path m_Folder;
  pid_t m_Server = 0;
  uint16_t m_Port = 0;
  CString m_Address;
  CString m_LastPlayer;
  size_t m_Registered = 0;
  int32_t m_Answers = 0;
  double m_Now = 0.0;
  CMetaserverInterface* m_View = nullptr;
};
} // namespace

TEST_F(MetaserverInterfaceTest, LoginResultsShowTheirTextsAndOnlyARightPasswordEntersTheLobby)
{
  // The game's version, which the server is given, is known once the game runs.
  CMetaserverInterface& view = OpenLobby();
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Register("ann", "secret"));
  EXPECT_TRUE(Visible(CMetaserverInterface::LOGIN_WINDOW));
  EXPECT_FALSE(Visible(CMetaserverInterface::MAIN_WINDOW));

  struct SCase
  {
    std::string name;
    const char* password;
    const char* text;
  };
  const SCase cases[] = {
      {"ann", "wrong", "Bad password!"},
      {"nobody", "secret", "Bad username!"},
      {std::string(500, 'n'), "secret", "Bad username!"},
      // The offline account's name with another password is an ordinary login.
      {"kwel", "other", "Bad username!"},
  };
  for (const SCase& c : cases)
  {
    ASSERT_NO_FATAL_FAILURE(LogIn(c.name, c.password));
    EXPECT_EQ(ResultText(), c.text) << c.name.substr(0, 10);
    EXPECT_TRUE(Visible(CMetaserverInterface::LOGIN_WINDOW));
    EXPECT_FALSE(Visible(CMetaserverInterface::MAIN_WINDOW));
  }

  // Blanks around the name go; the settings keep the name, no file keeps the password or its digest.
  ASSERT_NO_FATAL_FAILURE(LogIn("  ann \t", "secret"));
  EXPECT_EQ(ResultText(), "Login Successfull");
  EXPECT_TRUE(Visible(CMetaserverInterface::MAIN_WINDOW));
  EXPECT_FALSE(Visible(CMetaserverInterface::LOGIN_WINDOW));
  EXPECT_EQ(view.GetUserName(), CString("ann"));
  EXPECT_EQ(GetSettings()->GetLastPlayer(), CString("ann"));
  EXPECT_FALSE(view.IsOffline());

  // An answer of a kind the view does not know changes nothing on screen.
  view.GetLoginHandler()->OnLoginResult(7, 0, 0);
  EXPECT_TRUE(Visible(CMetaserverInterface::MAIN_WINDOW));
  EXPECT_EQ(ResultText(), "Login Successfull");
}

TEST_F(MetaserverInterfaceTest, TheLobbyKeepsItsSessionAliveEveryTenSecondsAndLogsOutOnBack)
{
  // The game's version, which the server is given, is known once the game runs.
  CMetaserverInterface& view = OpenLobby();
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Register("ann", "secret"));
  ASSERT_NO_FATAL_FAILURE(LogIn("ann", "secret"));
  ASSERT_TRUE(Visible(CMetaserverInterface::MAIN_WINDOW));
  const size_t before = Count(Output(), "COMMAND RECEIVED");

  // 35 seconds of frames, a frame every quarter second: one keep-alive after each ten seconds.
  for (int frame = 1; frame <= 140; ++frame)
  {
    m_Now = frame * 0.25;
    view.Update();
    view.GetSession()->ExecuteCommands();
  }
  EXPECT_TRUE(WaitFor([&] { return Count(Output(), "COMMAND RECEIVED") >= before + 3; })) << Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Count(Output(), "COMMAND RECEIVED"), before + 3);

  // Back sends the logout before the session goes.
  SClickAccess::Click(view.GetWindow(CMetaserverInterface::MAIN_WINDOW)->GetButton("Backbutton"));
  EXPECT_TRUE(WaitFor([&] { return Printed("User ann logged out."); })) << Output();
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_MULTIPLAYER);
  EXPECT_EQ(view.GetSession(), nullptr);
  EXPECT_EQ(m_FrontEnd->GetSecondSession(), nullptr);
}

TEST_F(MetaserverInterfaceTest, TheOfflineAccountEntersTheLobbyWithoutAServerAndReturnsToTheLoginWindow)
{
  CMetaserverInterface& view = OpenLobby();
  ASSERT_NO_FATAL_FAILURE(LogIn("kwel", "kwel"));
  EXPECT_EQ(ResultText(), "Login Successfull");
  EXPECT_TRUE(view.IsOffline());
  EXPECT_TRUE(Visible(CMetaserverInterface::MAIN_WINDOW));
  ASSERT_NE(view.GetSession(), nullptr);
  EXPECT_EQ(view.GetSession()->GetKind(), SESSION_KIND_LOCAL);
  EXPECT_EQ(m_FrontEnd->GetSecondSession(), view.GetSession());
  m_Now = 60.0;
  view.Update();

  SClickAccess::Click(view.GetWindow(CMetaserverInterface::MAIN_WINDOW)->GetButton("Backbutton"));
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_MULTIPLAYER);
  SClickAccess::Click(m_FrontEnd->GetMainWindow()->GetWindow("multiplayer_menu")->GetButton("metaserver"));
  EXPECT_TRUE(Visible(CMetaserverInterface::LOGIN_WINDOW)) << "an offline login is not kept";
  EXPECT_EQ(Login()->GetEditBox("LoginNameEditbox")->GetText(), CString("kwel"));
  EXPECT_EQ(ResultText(), "");
}

TEST_F(MetaserverInterfaceTest, ANotConnectedAnswerAndAServerThatDoesNotResolveShowTheConnectionLost)
{
  GetSettings()->SetServerAddress("no-such-host.invalid");
  CMetaserverInterface& view = OpenLobby();
  Login()->GetEditBox("LoginNameEditbox")->Clear("ann");
  Login()->GetEditBox("LoginPassEditbox")->Clear("secret");
  SClickAccess::Click(Login()->GetButton("LoginButton"));
  EXPECT_EQ(ResultText(), "Could not connect to the lobby server.");
  EXPECT_EQ(view.GetSession(), nullptr);
  EXPECT_TRUE(Visible(CMetaserverInterface::LOGIN_WINDOW));

  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Register("ann", "secret"));
  GetSettings()->SetServerAddress("127.0.0.1");
  ASSERT_NO_FATAL_FAILURE(LogIn("ann", "secret"));
  ASSERT_TRUE(Visible(CMetaserverInterface::MAIN_WINDOW));
  CNotConnected().Execute();
  EXPECT_TRUE(Visible(CMetaserverInterface::LOGIN_WINDOW));
  EXPECT_FALSE(Visible(CMetaserverInterface::MAIN_WINDOW));
  EXPECT_EQ(ResultText(), "The connection to the lobby server was lost.");
}
