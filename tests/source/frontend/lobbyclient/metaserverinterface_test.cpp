// The lobby view against the lobby server program on the loopback: logging in, the keep-alive, leaving.
#include "frontend/lobbyclient/metaserverinterface.h"

#include "kestrellib/net/networktesting.h"
#include "config/settings.h"
#include "commands/setupcommands.h"
#include "country/country.h"
#include "frontend/gamesetup.h"
#include "frontend/multiplayermenu.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/chatmessage.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/textbox.h"
#include "ingame/tordialog.h"
#include "scene/font.h"
#include "lobby/channelcommands.h"
#include "lobby/gamecommands.h"
#include "lobby/logincommands.h"
#include "lobby/userlists.h"
#include "sqliteconnection.h"
#include "net/sessionconfiguration.h"
#include "source/frontend/frontendfixture.h"
#include "state/currentgamestate.h"
#include "support/freeport.h"
#include "support/textcount.h"
#include "system/clock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

namespace
{
namespace fs = std::filesystem;

// Read by the test and moved on by it.
class TestClock : public CClock
{
public:
  // The clock holds only a pointer to the fixture's m_Now, so assigning that double moves the
  // lobby's time at once. The double has to outlive the clock.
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

// A file that cannot be opened reads as an empty string, because the iterator over a failed stream
// is at its end from the start. Output() can therefore be polled before the server has created its
// output file.
std::string ReadFile(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class MetaserverInterfaceTest : public FrontEndGameTest
{
protected:
  // The settings outlive a single test, so the address and the last player are stored before they
  // are changed here. The lobby server's port goes in as the game port, the same setting a test
  // later changes when it needs a port for a hosted game.
  void SetUp() override
  {
    FrontEndGameTest::SetUp();
    // Relative to the working directory, so the tests must run where the program lies. It is made
    // absolute because the child changes its directory before it executes the program.
    m_Program = fs::absolute("kestrel_lobby");
    ASSERT_TRUE(fs::exists(m_Program)) << m_Program;
    // The process id keeps test processes that run at the same time in separate folders. Ids are
    // used again, so a folder left by an earlier run is removed before this one is created.
    m_Folder = fs::absolute(fs::path(testing::TempDir()) / ("metaserverview_" + std::to_string(getpid())));
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
    // The lobby program binds it only once started, a while later: a port merely free now may by then be another
    // process's, so it is reserved.
    m_Reserved = std::make_unique<CReservedPort>();
    m_Port = m_Reserved->Get();
    m_Address = GetSettings()->GetServerAddress();
    m_LastPlayer = GetSettings()->GetLastPlayer();
    GetSettings()->SetGamePort(m_Port);
    GetSettings()->SetServerAddress("127.0.0.1");
  }
  // The server is stopped before its folder is deleted, since it runs inside that folder. The game
  // port returns to the default, not to a stored value, and that also undoes a port set by a test
  // or by HostNothingOnTheGamePort.
  void TearDown() override
  {
    StopServer();
    GetSettings()->SetGamePort(CSettings::DEFAULT_GAME_PORT);
    GetSettings()->SetServerAddress(m_Address);
    GetSettings()->SetLastPlayer(m_LastPlayer);
    FrontEndGameTest::TearDown();
    fs::remove_all(m_Folder);
  }

  // Writes the configuration, forks, and returns once the server has printed that its database is
  // open. A failed ASSERT leaves only this function, which is why callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE.
  void StartServer()
  {
    // The server accepts the game's own version only.
    const CVersion version = ApplicationVersion();
    // The stream is a temporary, destroyed at the end of the statement, so the file is complete
    // and closed before the fork.
    std::ofstream(m_Folder / "metaserver.txt")
        << "port = " << m_Port << "\nversion = { executable = " << version.GetExecutable() << " data = "
        << version.GetData() << " name = \"" << version.GetName().GetStdString() << "\" }\n"
        << "channellist = { channel = { name = \"GENERAL\" } }\n";
    // From here two processes run: the child sees 0 and must end in execl or _exit, or it would go
    // on running the tests as a second copy. The parent sees the child's id, or -1 on failure.
    m_Server = fork();
    if (m_Server == 0)
    {
      // Inside the test's folder the relative name "output.txt" is the same file that Output()
      // reads. _exit is used on failure because it skips the exit handlers and stream buffers
      // inherited from the test process.
      if (chdir(m_Folder.c_str()) != 0)
        _exit(127);
      const int output = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      // Both streams are copies of one descriptor and share its file position, so ordinary and
      // error output follow each other in the file and do not overwrite one another.
      dup2(output, STDOUT_FILENO);
      dup2(output, STDERR_FILENO);
      execl(m_Program.c_str(), m_Program.c_str(), static_cast<char*>(nullptr));
      // Reached only if execl fails, as a successful call does not return. The parent then notices
      // through the startup line that never comes.
      _exit(127);
    }
    ASSERT_GT(m_Server, 0);
    // Without this wait a first connection could arrive before the server is ready. On a timeout
    // the server's output is printed with the failure.
    ASSERT_TRUE(WaitFor([&] { return Printed("Database connection established"); })) << Output();
  }
  void StopServer()
  {
    // Covers both no server and a failed fork. The check matters for -1 in particular, because
    // kill with -1 addresses every process the caller may signal.
    if (m_Server <= 0)
      return;
    kill(m_Server, SIGKILL);
    // Collects the killed child so that no zombie stays behind. The wait ends because SIGKILL can
    // be neither caught nor ignored.
    waitpid(m_Server, nullptr, 0);
    // Makes a second call do nothing and keeps the id, which the system may give to another
    // process, from being signalled later.
    m_Server = 0;
  }
  std::string Output() const { return ReadFile(m_Folder / "output.txt"); }
  bool Printed(const std::string& text) const { return Output().find(text) != std::string::npos; }
  // Polls every 20 milliseconds for up to 30 seconds. The condition runs at least once and again
  // on each round, so a condition that also pumps a session or a peer is what moves the network on
  // while waiting.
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
    // A session apart from the view's, with the address and port given directly. It therefore
    // works while the settings name another server, as in the test whose server address does not
    // resolve.
    CSession session(CSessionConfiguration("REGISTERING", "127.0.0.1", m_Port, CString(), 1, SESSION_KIND_CLIENT,
                                           ApplicationVersion()));
    ASSERT_NE(session.ConnectAndWait(1), 0);
    ASSERT_TRUE(session.Connect(0));
    session.PostCommand(std::make_unique<CRegisterUser>(name, password));
    // The server logs one line for each command, so the first registration waits for one line and
    // the second for two. The count takes every earlier command to be a registration, so accounts
    // are registered before anyone logs in.
    ASSERT_TRUE(WaitFor([&]
    {
      session.ExecuteCommands();
      return CountOf(Output(), "COMMAND RECEIVED") >= m_Registered + 1;
    })) << Output();
    ++m_Registered;
    // The answer goes back before the session does.
    for (int i = 0; i < 10; ++i)
    {
      // The line is logged when the command arrives, which is not yet when its answer has come
      // back. Ten rounds of 10 milliseconds keep the session running for about a tenth of a second
      // more.
      session.ExecuteCommands();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Reaches the lobby by the buttons a player would use and then sets m_View, which the window
  // helpers, PumpUntil and LogIn dereference. It also starts the front end, so it comes before
  // StartServer, which needs the game's version.
  CMetaserverInterface& OpenLobby(bool withFonts = false)
  {
    CFrontEnd& frontEnd = StartFrontEnd(withFonts);
    SClickAccess::Click(MenuButton("multi_player_button"));
    SClickAccess::Click(frontEnd.GetMainWindow()->GetWindow("multiplayer_menu")->GetButton("metaserver"));
    EXPECT_EQ(frontEnd.GetCurrentView(), CFrontEnd::VIEW_LOBBY_CLIENT);
    m_View = dynamic_cast<CMetaserverInterface*>(frontEnd.GetView(CFrontEnd::VIEW_LOBBY_CLIENT));
    EXPECT_NE(m_View, nullptr);
    // The view owns the clock but reads the time from m_Now, so the keep-alive tests can pass ten
    // seconds without waiting for them.
    m_View->SetClock(std::make_unique<TestClock>(&m_Now));
    return *m_View;
  }
  CFixedWindow* Login() const { return m_View->GetWindow(CMetaserverInterface::LOGIN_WINDOW); }
  CFixedWindow* Window(const char* name) const { return m_View->GetWindow(name); }
  void ClickIn(const char* window, const char* button) const { SClickAccess::Click(Window(window)->GetButton(button)); }
  void TypeIn(const char* window, const char* box, const char* text) const
  {
    // Clear with an argument leaves the box holding that text, so whatever was typed before is
    // replaced and not added to.
    Window(window)->GetEditBox(box)->Clear(text);
  }
  // Every window of the view that is shown.
  std::vector<std::string> Shown() const
  {
    // The names come out in the order of the list below, not in the order the windows were opened.
    // An expected vector must use the same order, such as the main window before the password
    // window.
    std::vector<std::string> shown;
    for (const char* name : {CMetaserverInterface::MAIN_LOGIN_WINDOW, CMetaserverInterface::LOGIN_WINDOW,
                             CMetaserverInterface::MAIN_WINDOW, CMetaserverInterface::CREATE_WINDOW,
                             CMetaserverInterface::PASSWORD_WINDOW})
      if (Visible(name))
        shown.push_back(name);
    return shown;
  }
  // Where a chosen game's host would listen, on the game port: it answers that it hosts no game.
  static std::unique_ptr<nettest::CFakeHost> HostNothingOnTheGamePort()
  {
    // The caller keeps the returned host alive for as long as something may ask it; it stops
    // answering once destroyed.
    auto host = std::make_unique<nettest::CFakeHost>(
        std::vector<CByteBlob>{MakeSessionMessage(SESSION_MESSAGE_SESSION_TYPE, CMultiplayerMenuView::CLIENT_TYPE)},
        SESSION_MESSAGE_VERSION_REQUEST);
    // This replaces the lobby server's port in the settings, so the function is called after
    // LogIn, when the lobby session is already connected.
    GetSettings()->SetGamePort(host->GetPort());
    return host;
  }
  // The lobby session run until the condition holds.
  bool PumpUntil(const std::function<bool()>& done)
  {
    return WaitFor([&]
    {
      // The session is fetched anew on each round and checked, because a login can fail and
      // leaving the lobby sets it to null.
      if (m_View->GetSession() != nullptr)
        m_View->GetSession()->ExecuteCommands();
      return done();
    });
  }
  bool Visible(const char* window) const { return m_View->GetWindow(window)->IsVisible(); }
  std::string ResultText() const { return Login()->GetTextBox("LoginResultText")->GetText().GetStdString(); }
  // Typed into the boxes and the login button clicked; an answer from a server is waited for.
  void LogIn(const std::string& name, const std::string& password)
  {
    Login()->GetEditBox("LoginNameEditbox")->Clear(CString(name));
    Login()->GetEditBox("LoginPassEditbox")->Clear(CString(password));
    // The count from the previous login, so that an old log line cannot pass for this attempt's.
    // At the first login it is still 0 and the registrations' lines already exceed it; what is
    // then waited for is the handler's result.
    const int32_t before = m_Answers;
    SClickAccess::Click(Login()->GetButton("LoginButton"));
    CLoginHandler* handler = m_View->GetLoginHandler();
    ASSERT_NE(handler, nullptr) << ResultText() << Output();
    // An offline login sends nothing to a server, so no log line would appear and the wait below
    // would run its full 30 seconds.
    if (m_View->IsOffline())
      return;
    // Two things must hold: the server has logged a further command and the handler has a result
    // other than 0. The session is run inside the condition, because the answer is handled only
    // when its commands are executed.
    ASSERT_TRUE(WaitFor([&]
    {
      if (m_View->GetSession() != nullptr)
        m_View->GetSession()->ExecuteCommands();
      return CountOf(Output(), "COMMAND RECEIVED") > static_cast<size_t>(before) && handler->GetResult() != 0;
    })) << Output();
    // Taken after the answer, so the next attempt needs at least one line more than there are now.
    m_Answers = static_cast<int32_t>(CountOf(Output(), "COMMAND RECEIVED"));
  }

  fs::path m_Program;
  fs::path m_Folder;
  // The child's process id. Zero or less means there is no server to stop.
  pid_t m_Server = 0;
  // Kept for the whole test so that the number stays reserved until the lobby program binds it,
  // and afterwards.
  std::unique_ptr<CReservedPort> m_Reserved;
  uint16_t m_Port = 0;
  CString m_Address;
  CString m_LastPlayer;
  // Registrations completed so far, which is also the number of log lines the next one finds
  // already there.
  size_t m_Registered = 0;
  // How many commands the server had logged when the last online login was answered.
  int32_t m_Answers = 0;
  // The lobby's time in seconds. Tests set it directly, and it stands still between assignments.
  double m_Now = 0.0;
  // Borrowed from the front end, which owns the view. Null until OpenLobby has run.
  CMetaserverInterface* m_View = nullptr;
};
} // namespace

// One view and one server serve five logins in a row: four refused, then one accepted. Each
// refusal must leave the login window usable for the next attempt, since nothing is reopened in
// between.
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
    // A string and not a pointer as in the other fields, because the 500-character name is built
    // at run time.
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
    // Only the first ten characters name the case in a failure, so the 500-character one does not
    // flood the message.
    EXPECT_EQ(ResultText(), c.text) << c.name.substr(0, 10);
    EXPECT_TRUE(Visible(CMetaserverInterface::LOGIN_WINDOW));
    EXPECT_FALSE(Visible(CMetaserverInterface::MAIN_WINDOW));
  }

  // Blanks around the name go; the settings keep the name, no file keeps the password or its digest.
  ASSERT_NO_FATAL_FAILURE(LogIn("  ann \t", "secret"));
  EXPECT_EQ(ResultText(), "Login Successfull");
  EXPECT_TRUE(Visible(CMetaserverInterface::MAIN_WINDOW));
  EXPECT_FALSE(Visible(CMetaserverInterface::LOGIN_WINDOW));
  // The two spaces before the name and the space and tab after it are gone from the user name and
  // from the stored last player alike.
  EXPECT_EQ(view.GetUserName(), CString("ann"));
  EXPECT_EQ(GetSettings()->GetLastPlayer(), CString("ann"));
  EXPECT_FALSE(view.IsOffline());

  // An answer of a kind the view does not know changes nothing on screen.
  view.GetLoginHandler()->OnLoginResult(7, 0, 0);
  EXPECT_TRUE(Visible(CMetaserverInterface::MAIN_WINDOW));
  EXPECT_EQ(ResultText(), "Login Successfull");

  // After five attempts the server's notices still find the view.
  CNotConnected().Execute();
  // The command was executed with no view passed to it, as one arriving from the server would be,
  // so this also checks that it can still find the view.
  EXPECT_TRUE(Visible(CMetaserverInterface::LOGIN_WINDOW));
  EXPECT_EQ(ResultText(), "The connection to the lobby server was lost.");
}

TEST_F(MetaserverInterfaceTest, TheLobbyKeepsItsSessionAliveEveryTenSecondsAndLogsOutOnBack)
{
  // The game's version, which the server is given, is known once the game runs.
  CMetaserverInterface& view = OpenLobby();
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Register("ann", "secret"));
  ASSERT_NO_FATAL_FAILURE(LogIn("ann", "secret"));
  ASSERT_TRUE(Visible(CMetaserverInterface::MAIN_WINDOW));
  // Entering the lobby joins the default channel and asks for the channels: both answered before counting.
  ASSERT_TRUE(PumpUntil([&]
  {
    CChannelHandler* chat = view.GetChannelHandler();
    return chat->GetChannelList()->GetItemCount() > 0 && chat->GetCurrentChannel() == CString("GENERAL");
  })) << Output();
  // The baseline is taken only now because the channel join and the channel list request log lines
  // of their own, which would otherwise be counted as keep-alives.
  const size_t before = CountOf(Output(), "COMMAND RECEIVED");

  // 35 seconds of frames, a frame every quarter second: one keep-alive after each ten seconds.
  for (int frame = 1; frame <= 140; ++frame)
  {
    // 140 frames of 0.25 seconds end at 35.0, past the marks at 10, 20 and 30 but short of 40,
    // hence three keep-alives. A quarter is exact in binary, so no rounding shifts a frame across
    // a mark.
    m_Now = frame * 0.25;
    view.Update();
    view.GetSession()->ExecuteCommands();
  }
  // First at least three are waited for, then a pause gives a surplus one time to be logged, and
  // only then is the exact number compared. An immediate comparison could miss a fourth.
  EXPECT_TRUE(WaitFor([&] { return CountOf(Output(), "COMMAND RECEIVED") >= before + 3; })) << Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(CountOf(Output(), "COMMAND RECEIVED"), before + 3);

  // Back sends the logout before the session goes.
  SClickAccess::Click(view.GetWindow(CMetaserverInterface::MAIN_WINDOW)->GetButton("Backbutton"));
  // The server's own line proves that the logout arrived. Nothing can push it out later, since the
  // view has no session left to run.
  EXPECT_TRUE(WaitFor([&] { return Printed("User ann logged out."); })) << Output();
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_MULTIPLAYER);
  EXPECT_EQ(view.GetSession(), nullptr);
  EXPECT_EQ(m_FrontEnd->GetSecondSession(), nullptr);
}

// No server is started, so a login that went to the network could not succeed. The right name with
// another password takes the ordinary path, as the first test's last case shows.
TEST_F(MetaserverInterfaceTest, TheOfflineAccountEntersTheLobbyWithoutAServerAndReturnsToTheLoginWindow)
{
  CMetaserverInterface& view = OpenLobby();
  ASSERT_NO_FATAL_FAILURE(LogIn("kwel", "kwel"));
  EXPECT_EQ(ResultText(), "Login Successfull");
  EXPECT_TRUE(view.IsOffline());
  EXPECT_TRUE(Visible(CMetaserverInterface::MAIN_WINDOW));
  ASSERT_NE(view.GetSession(), nullptr);
  // There is a session even offline, of the local kind, and it is registered as the second session
  // just like a real one. Code that uses the session need not handle null after such a login.
  EXPECT_EQ(view.GetSession()->GetKind(), SESSION_KIND_LOCAL);
  EXPECT_EQ(m_FrontEnd->GetSecondSession(), view.GetSession());
  // A full minute is several keep-alive intervals, so the update has to get through a due
  // keep-alive with no server behind the session.
  m_Now = 60.0;
  view.Update();

  SClickAccess::Click(view.GetWindow(CMetaserverInterface::MAIN_WINDOW)->GetButton("Backbutton"));
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_MULTIPLAYER);
  // Going in through the menu again shows what survives leaving: the typed name stays in its box,
  // while the result text and the login itself are gone.
  SClickAccess::Click(m_FrontEnd->GetMainWindow()->GetWindow("multiplayer_menu")->GetButton("metaserver"));
  EXPECT_TRUE(Visible(CMetaserverInterface::LOGIN_WINDOW)) << "an offline login is not kept";
  EXPECT_EQ(Login()->GetEditBox("LoginNameEditbox")->GetText(), CString("kwel"));
  EXPECT_EQ(ResultText(), "");
}

TEST_F(MetaserverInterfaceTest, ANotConnectedAnswerAndAServerThatDoesNotResolveShowTheConnectionLost)
{
  // Names under "invalid" are reserved and never resolve, so the failure does not depend on the
  // network the test runs in.
  GetSettings()->SetServerAddress("no-such-host.invalid");
  CMetaserverInterface& view = OpenLobby();
  // The boxes are filled and clicked here without LogIn, which waits for a command logged by a
  // server. None is running yet, so that wait could only time out.
  Login()->GetEditBox("LoginNameEditbox")->Clear("ann");
  Login()->GetEditBox("LoginPassEditbox")->Clear("secret");
  SClickAccess::Click(Login()->GetButton("LoginButton"));
  EXPECT_EQ(ResultText(), "Could not connect to the lobby server.");
  EXPECT_EQ(view.GetSession(), nullptr);
  EXPECT_TRUE(Visible(CMetaserverInterface::LOGIN_WINDOW));

  // The same view is used on after the failure. Registering works although the settings still hold
  // the bad address, which is corrected before the view's own login reads it.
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

// Follows one game from the create window to the host's room. The announcement goes to the server
// first, and the room opens when the server's answer is handled, so the checks before PumpUntil
// see the game announced but not yet hosted.
TEST_F(MetaserverInterfaceTest, ACreatedGameIsAnnouncedWithItsPasswordOnlyWhenCheckedAndHostedWhenTheServerAnswers)
{
  CMetaserverInterface& view = OpenLobby();
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Register("ann", "secret"));
  ASSERT_NO_FATAL_FAILURE(LogIn("ann", "secret"));
  ASSERT_NE(view.GetLauncher(), nullptr);
  EXPECT_FALSE(view.GetLauncher()->IsOffline());

  ClickIn(CMetaserverInterface::MAIN_WINDOW, "CreateGame");
  EXPECT_EQ(Shown(), std::vector<std::string>{CMetaserverInterface::CREATE_WINDOW});
  CFixedWindow* create = Window(CMetaserverInterface::CREATE_WINDOW);
  // The suggested name is built from the logged-in user's name.
  EXPECT_EQ(create->GetEditBox("HostEditBox")->GetText(), CString("ann's Game"));
  auto* usePassword = dynamic_cast<CCheckBox*>(create->GetCheckBox("UsePasswordCheckBox"));
  ASSERT_NE(usePassword, nullptr);

  // Typed but not asked for: no password. Checked: its digest. The second announcement replaces the first.
  TypeIn(CMetaserverInterface::CREATE_WINDOW, "HostPassEditBox", "secret");
  // Makes sure the box starts unchecked; otherwise the empty password below would not show that a
  // typed password is ignored without it.
  ASSERT_FALSE(usePassword->IsChecked());
  ClickIn(CMetaserverInterface::CREATE_WINDOW, "StartGameButton");
  ASSERT_NE(view.GetLobbyGame(), nullptr);
  EXPECT_EQ(view.GetLobbyGame()->GetPassword(), CString());
  EXPECT_EQ(view.GetLobbyGame()->GetName(), CString("ann's Game"));
  EXPECT_EQ(view.GetLobbyGame()->GetCreator(), CString("ann"));
  EXPECT_EQ(view.GetLobbyGame()->GetType(), CMetaserverInterface::LOBBY_GAME_TYPE);
  EXPECT_FALSE(view.GetLobbyGame()->IsLadder());
  EXPECT_EQ(Shown(), std::vector<std::string>{CMetaserverInterface::CREATE_WINDOW}) << "open until the answer";
  usePassword->Check();
  // PumpUntil has not run since the first click, so both announcements are made before their
  // answers are handled here. That sets up the case of a second answer meeting a game already
  // hosted.
  ClickIn(CMetaserverInterface::CREATE_WINDOW, "StartGameButton");
  EXPECT_EQ(view.GetLobbyGame()->GetPassword(), MakePasswordDigest("secret"));

  // The host's game listens on a port of its own; the name hosted is the box's when the answer comes.
  const uint16_t gamePort = FreeUdpPort();
  // Changed after the login, since until then the same setting held the lobby server's port.
  GetSettings()->SetGamePort(gamePort);
  // Both announcements carried "ann's Game", and the server's log is searched for that name twice
  // below. The game is nevertheless hosted as "Evening", which the pending game's configuration
  // shows.
  TypeIn(CMetaserverInterface::CREATE_WINDOW, "HostEditBox", "Evening");
  ASSERT_TRUE(PumpUntil([&] { return m_FrontEnd->GetCurrentView() == CFrontEnd::VIEW_GAME_SETUP; })) << Output();
  // The answer to the second announcement finds the game hosted and changes nothing.
  ASSERT_TRUE(PumpUntil([&] { return CountOf(Output(), "ann creates game ann's Game") == 2; })) << Output();
  // Remembered so that a second hosting would show as a different session. The ten rounds of 20
  // milliseconds give the answer, sent after the logged line, time to arrive and be handled.
  CSession* hosting = m_FrontEnd->GetGameSession();
  for (int i = 0; i < 10; ++i)
  {
    view.GetSession()->ExecuteCommands();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(m_FrontEnd->GetGameSession(), hosting);
  EXPECT_TRUE(Shown().empty());
  const SPendingGame& pending = m_FrontEnd->GetPendingGame();
  EXPECT_TRUE(pending.host);
  EXPECT_EQ(pending.playerName, CString("ann"));
  EXPECT_EQ(pending.configuration.GetGameName(), CString("Evening"));
  EXPECT_EQ(pending.configuration.GetPort(), gamePort);
  ASSERT_NE(m_FrontEnd->GetGameSession(), nullptr);
  EXPECT_EQ(m_FrontEnd->GetGameSession()->GetKind(), SESSION_KIND_HOST);
  // The mode is 1 for the host; the test that joins a chosen game expects 2.
  EXPECT_EQ(GetMultiplayerMode(), 1);
  // The lobby session stays, as the application's second session.
  EXPECT_EQ(m_FrontEnd->GetSecondSession(), view.GetSession());
  auto* room = dynamic_cast<CGameSetup*>(m_FrontEnd->GetView(CFrontEnd::VIEW_GAME_SETUP));
  ASSERT_NE(room, nullptr);
  for (int frame = 0; frame < 4; ++frame)
    m_FrontEnd->Update(true);
  ASSERT_EQ(room->GetPlayerList()->GetItemCount(), 1);
  EXPECT_EQ(CCurrentGameState::GetInstance()->GetPlayers().GetHeadData().GetName(), CString("ann"));
}

// The server's answer comes, but another program holds the game port: the lobby says so and keeps the game's window.
TEST_F(MetaserverInterfaceTest, AGameItsHostCannotListenForIsToldAndTheLobbyStays)
{
  // Logs in before the port is taken, because the login needs the lobby server's port in the same
  // setting.
  CMetaserverInterface& view = OpenLobby();
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Register("ann", "secret"));
  ASSERT_NO_FATAL_FAILURE(LogIn("ann", "secret"));
  // Holds the port until the test ends. It has to be alive while the server's answer is handled,
  // since that is when the view tries to listen.
  const CHeldUdpPort held;
  ASSERT_NE(held.Get(), 0);
  GetSettings()->SetGamePort(held.Get());
  ClickIn(CMetaserverInterface::MAIN_WINDOW, "CreateGame");
  ClickIn(CMetaserverInterface::CREATE_WINDOW, "StartGameButton");
  // The alert is an updateable of the front end, so a list that is no longer empty marks the
  // moment the failed hosting was reported.
  ASSERT_TRUE(PumpUntil([&] { return !m_FrontEnd->GetUpdateables().empty(); })) << Output();

  const auto* alert = dynamic_cast<const CTorDialog*>(m_FrontEnd->GetUpdateables()[0].get());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->GetTitle(), CString("Alert"));
  EXPECT_EQ(alert->GetDescription(), CString("The connection failed."));
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_LOBBY_CLIENT) << "no room waits for players who cannot come";
  EXPECT_EQ(Shown(), std::vector<std::string>{CMetaserverInterface::CREATE_WINDOW});
  // The announced game is dropped, while the create window stays open for another try. The game
  // session is still there but is not a host.
  EXPECT_EQ(view.GetLobbyGame(), nullptr);
  ASSERT_NE(m_FrontEnd->GetGameSession(), nullptr);
  EXPECT_NE(m_FrontEnd->GetGameSession()->GetKind(), SESSION_KIND_HOST);
  EXPECT_EQ(m_FrontEnd->GetSecondSession(), view.GetSession()) << "still in the lobby";
}

// The host of a lobby game presses Play: the room asks the server to record the launch and starts the game only
// when the server's answer comes back.
TEST_F(MetaserverInterfaceTest, AHostedLobbyGameStartsOnlyOnceTheServerHasRecordedItsLaunch)
{
  CMetaserverInterface& view = OpenLobby();
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Register("ann", "secret"));
  ASSERT_NO_FATAL_FAILURE(LogIn("ann", "secret"));
  // Set after the login and before the create window is used, so the room's host gets a port other
  // than the lobby server's.
  GetSettings()->SetGamePort(FreeUdpPort());
  ClickIn(CMetaserverInterface::MAIN_WINDOW, "CreateGame");
  ClickIn(CMetaserverInterface::CREATE_WINDOW, "StartGameButton");
  ASSERT_TRUE(PumpUntil([&] { return m_FrontEnd->GetCurrentView() == CFrontEnd::VIEW_GAME_SETUP; })) << Output();
  auto* room = dynamic_cast<CGameSetup*>(m_FrontEnd->GetView(CFrontEnd::VIEW_GAME_SETUP));
  ASSERT_NE(room, nullptr);
  for (int frame = 0; frame < 4; ++frame)
    m_FrontEnd->Update(true);
  CSession* game = m_FrontEnd->GetGameSession();
  // Gives this machine a country through the game session, and the next frame carries it out.
  // After that the room is ready to start, which the click on Play below relies on.
  game->PostCommand(std::make_unique<CSetCountryControllerCommand>(
      CCountryDataBase::GetInstance()->GetCountryByTag("EGT"), CCountryTag(), game->GetMachineId()));
  m_FrontEnd->Update(true);
  ASSERT_TRUE(room->CanStart());
  // The lobby's keep-alive goes on from the room, every ten seconds of the lobby's clock.
  const size_t received = CountOf(Output(), "COMMAND RECEIVED");
  // From 0 to 11 seconds passes one ten-second mark, so exactly one more command is expected. The
  // whole front end is updated, not the view, because the room is the current view here.
  m_Now += 11.0;
  m_FrontEnd->Update(true);
  ASSERT_TRUE(PumpUntil([&] { return CountOf(Output(), "COMMAND RECEIVED") == received + 1; })) << Output();

  // Marks where the control commands stood before the click, so that the country choice above is
  // not taken for part of the start.
  const size_t before = game->GetControlCommands().size();
  SClickAccess::Click(room->GetLobbyWindow()->GetButton("play_button"));
  EXPECT_TRUE(room->GetLobbyLaunch().IsLaunchSent());
  m_FrontEnd->Update(true);
  EXPECT_FALSE(m_FrontEnd->IsStartRequested()) << "the game waits for the server";
  // Each round runs the lobby session, through which the server's answer comes, and then a frame
  // of the room, until the start is requested.
  ASSERT_TRUE(PumpUntil([&]
  {
    m_FrontEnd->Update(true);
    return m_FrontEnd->IsStartRequested();
  })) << Output();
  EXPECT_FALSE(room->GetLobbyLaunch().IsLaunchSent());
  std::vector<int32_t> types;
  // Only the commands added since the click are collected. The start command must be the last of
  // them, so the random command found among them was queued ahead of it.
  for (size_t index = before; index < game->GetControlCommands().size(); ++index)
    types.push_back(game->GetControlCommands()[index]->GetType());
  EXPECT_NE(std::find(types.begin(), types.end(), KEYWORD_SETRANDOM), types.end());
  EXPECT_EQ(types.back(), KEYWORD_LOBBY_STARTGAME);
}

// Joins twice through the same lobby login: first a game without a password, then one that asks
// for it. The fake host answers that it hosts nothing, which makes the menu's connection attempt
// end predictably and lets the test go back to the lobby.
TEST_F(MetaserverInterfaceTest, AChosenGameHandsItsAddressToTheMultiplayerMenuAndOneWithAPasswordAsksForItFirst)
{
  CMetaserverInterface& view = OpenLobby();
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Register("bob", "pass"));
  ASSERT_NO_FATAL_FAILURE(LogIn("bob", "pass"));
  // Created after the login, because it replaces the port that the login uses.
  const std::unique_ptr<nettest::CFakeHost> host = HostNothingOnTheGamePort();
  const uint16_t gamePort = host->GetPort();
  // 127.0.0.1 as the server writes a host's address.
  const uint32_t loopback = htonl(INADDR_LOOPBACK);

  // Nothing chosen: nothing happens.
  view.OnJoinGame(nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{CMetaserverInterface::MAIN_WINDOW});

  const CMetaserverGame open(2, loopback, 1638, "Open", "ann", false, "", CLobbyDateTime());
  view.OnJoinGame(&open);
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_MULTIPLAYER);
  EXPECT_TRUE(Shown().empty());
  const SPendingGame& pending = m_FrontEnd->GetPendingGame();
  EXPECT_FALSE(pending.host);
  EXPECT_EQ(pending.playerName, CString("bob"));
  // The address passes as a number in network byte order, and the address text stays empty.
  EXPECT_EQ(pending.configuration.GetAddress(), loopback);
  EXPECT_TRUE(pending.configuration.GetAddressText().IsEmpty());
  // The port joined is the game port from the settings, which is the fake host's.
  EXPECT_EQ(pending.configuration.GetPort(), gamePort);
  EXPECT_EQ(pending.configuration.GetGameName(), CString("Open"));
  EXPECT_EQ(GetMultiplayerMode(), 2);
  // The menu asked the address, which hosts nothing, and its connect window says so.
  EXPECT_FALSE(host->Received().empty());
  CFixedWindow* connect = m_FrontEnd->GetMainWindow()->GetWindow("multiplayer_connect_menu");
  ASSERT_NE(connect, nullptr);
  EXPECT_TRUE(connect->IsVisible());
  EXPECT_EQ(connect->GetListbox("info_list")->GetItemCount(), 2);

  // Back to the lobby through the connect window's back button; a game marked "*" asks for its password.
  SClickAccess::Click(connect->GetButton("back"));
  ASSERT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_LOBBY_CLIENT);
  EXPECT_EQ(Shown(), std::vector<std::string>{CMetaserverInterface::MAIN_WINDOW}) << "still logged in";
  const CMetaserverGame locked(2, loopback, 1638, "Locked", "cid", false, "*", CLobbyDateTime());
  view.OnJoinGame(&locked);
  // The password window opens over the lobby, so both are listed, and the game is kept as the
  // waiting one until the password is given.
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{CMetaserverInterface::MAIN_WINDOW, CMetaserverInterface::PASSWORD_WINDOW}));
  ASSERT_NE(view.GetWaitingGame(), nullptr);
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_LOBBY_CLIENT);
  // Its back button returns to the lobby; choosing again and typing the password joins.
  ClickIn(CMetaserverInterface::PASSWORD_WINDOW, "BackButton");
  EXPECT_EQ(Shown(), std::vector<std::string>{CMetaserverInterface::MAIN_WINDOW});
  // Chosen a second time after backing out. The abandoned choice must not have told the server
  // anything: the log below is expected to hold two joins, one for "Open" and one for this game.
  view.OnJoinGame(&locked);
  TypeIn(CMetaserverInterface::PASSWORD_WINDOW, "HostEditBox", "pw");
  ClickIn(CMetaserverInterface::PASSWORD_WINDOW, "JoinGameButton");
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_MULTIPLAYER);
  EXPECT_EQ(m_FrontEnd->GetPendingGame().configuration.GetGameName(), CString("Locked"));
  // Joining uses up the waiting game, so a later password entry cannot join it again.
  EXPECT_EQ(view.GetWaitingGame(), nullptr);
  // Both joins reached the server, which knows neither game.
  EXPECT_TRUE(PumpUntil([&] { return CountOf(Output(), "Atempt to join non-existant game") == 2; })) << Output();
  // The server's line names the creator, not the game, so "ann" stands for "Open" and "cid" for
  // "Locked". The searched text must match the server's spelling exactly.
  EXPECT_TRUE(Printed("join non-existant game ann")) << Output();
  EXPECT_TRUE(Printed("join non-existant game cid")) << Output();
}

// The same windows as online, but with no server to answer: starting a game closes the create
// window without announcing anything, and joining from the password window leaves everything as it
// was.
TEST_F(MetaserverInterfaceTest, OfflineTheCreateWindowOnlyClosesAndThePasswordWindowJoinsNothing)
{
  CMetaserverInterface& view = OpenLobby();
  ASSERT_NO_FATAL_FAILURE(LogIn("kwel", "kwel"));
  ASSERT_NE(view.GetLauncher(), nullptr);
  EXPECT_TRUE(view.GetLauncher()->IsOffline());
  ClickIn(CMetaserverInterface::MAIN_WINDOW, "CreateGame");
  // The name suggested here is "Offline", not the name typed at the login.
  EXPECT_EQ(Window(CMetaserverInterface::CREATE_WINDOW)->GetEditBox("HostEditBox")->GetText(),
            CString("Offline's Game"));
  ClickIn(CMetaserverInterface::CREATE_WINDOW, "StartGameButton");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(view.GetLobbyGame(), nullptr);

  const CMetaserverGame open(2, htonl(INADDR_LOOPBACK), 1638, "Open", "ann", false, "", CLobbyDateTime());
  view.OnJoinGame(&open);
  // This game has no password, and online it would be joined at once. Offline the password window
  // opens all the same.
  EXPECT_EQ(Shown(), std::vector<std::string>{CMetaserverInterface::PASSWORD_WINDOW});
  ClickIn(CMetaserverInterface::PASSWORD_WINDOW, "JoinGameButton");
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_LOBBY_CLIENT);
  EXPECT_EQ(Shown(), std::vector<std::string>{CMetaserverInterface::PASSWORD_WINDOW});
  ClickIn(CMetaserverInterface::PASSWORD_WINDOW, "BackButton");
  EXPECT_EQ(Shown(), std::vector<std::string>{CMetaserverInterface::MAIN_WINDOW});
}

// Feeds the list a prepared reply first, to check which games it shows, and then uses a real
// announcement from a second client. Only that second part depends on what the server sends.
TEST_F(MetaserverInterfaceTest, TheGameListShowsTheJoinableGamesAndJoinsTheSelectedOneThroughItsPassword)
{
  CMetaserverInterface& view = OpenLobby();
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Register("ann", "secret"));
  ASSERT_NO_FATAL_FAILURE(Register("bob", "pass"));
  ASSERT_NO_FATAL_FAILURE(LogIn("bob", "pass"));
  CGameList* list = view.GetGameList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->GetListWindow()->IsVisible());
  EXPECT_EQ(list->GetList()->GetItemCount(), 0) << "empty until the first refresh";
  const auto rowText = [&](int32_t row)
  {
    return list->GetList()->GetItem(row)->GetWindow()->GetTextBox("button_text")->GetText().GetStdString();
  };
  const auto infoText = [&] { return list->GetInfoWindow()->GetTextBox("GameInfoBox")->GetText().GetStdString(); };

  // A reply with a game of every status: only the new and the published saved ones, in the server's order.
  std::vector<std::unique_ptr<CMetaserverGame>> offered;
  const char* names[] = {"Saved", "", "Running", "Done", "Stored", "Public"};
  // The statuses belong to the names by position. 0 (the unnamed game) and 5 ("Public") are kept,
  // while 3, 1, 2 and 4 are dropped, so two of the six rows remain.
  const int32_t statuses[] = {3, 0, 1, 2, 4, 5};
  CLobbyGameList games;
  for (int i = 0; i < 6; ++i)
  {
    // The offered vector owns the games and the list passed on holds plain pointers to them, so it
    // has to stay alive while that list is used.
    offered.push_back(std::make_unique<CMetaserverGame>(2, 0, 1638, names[i], "cy", false, "", CLobbyDateTime()));
    offered.back()->SetStatus(statuses[i]);
    games.push_back(offered.back().get());
  }
  list->OnGameList(games);
  ASSERT_EQ(list->GetList()->GetItemCount(), 2);
  // A game without a name gets dots for its text, so its row is still visible and can be selected.
  EXPECT_EQ(rowText(0), "...");
  EXPECT_EQ(rowText(1), "Public");
  // Join with nothing selected does nothing.
  SClickAccess::Click(list->GetListWindow()->GetButton("JoinButton"));
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_LOBBY_CLIENT);
  EXPECT_EQ(Shown(), std::vector<std::string>{CMetaserverInterface::MAIN_WINDOW});

  // ann, on a client of her own, announces a game with a password; bob's refresh lists it.
  nettest::CRawPeer ann;
  // A bare network client, because the view's session belongs to bob. It sends nothing by itself:
  // the test must pump it and write out each step of the connection.
  ann.StartConnect(m_Port);
  ASSERT_TRUE(WaitFor([&] { ann.Pump(); return ann.m_Connected; }));
  ann.SendMessage(SESSION_MESSAGE_CONNECT, 0);
  // The two messages that answer the connect request are awaited before the first command is sent.
  ASSERT_TRUE(WaitFor([&] { ann.Pump(); return ann.Messages().size() >= 2; }));
  ASSERT_TRUE(ann.Send(0, WriteCommandBytes(CRequestLogin("ann", "secret"))));
  ASSERT_TRUE(ann.Send(0, WriteCommandBytes(CAnnounceGame(
                              std::make_unique<CMetaserverGame>(2, 0, 1638, "ann's Game", "ann", false,
                                                                MakeGamePasswordDigest("pw"), CLobbyDateTime()),
                              true, "ann", "secret"))));
  ASSERT_TRUE(WaitFor([&] { ann.Pump(); return Printed("ann creates game ann's Game"); })) << Output();
  SClickAccess::Click(list->GetListWindow()->GetButton("RefreshButton"));
  EXPECT_EQ(list->GetList()->GetItemCount(), 0) << "emptied at once";
  ASSERT_TRUE(PumpUntil([&] { return list->GetList()->GetItemCount() == 1; })) << Output();
  EXPECT_EQ(rowText(0), "ann's Game");
  // Gathers the text of the rows to show that neither the password nor its digest is displayed.
  // The game's name does not contain "pw", so a match could only come from the password.
  std::string shown;
  for (CStandardlistboxItem* row : list->GetList()->GetOptions())
    for (const char* box : {"button_text"})
      shown += row->GetWindow()->GetTextBox(box)->GetText().GetStdString();
  EXPECT_EQ(shown.find("pw"), std::string::npos);
  EXPECT_EQ(shown.find(MakePasswordDigest("pw").GetStdString()), std::string::npos);

  // Selecting it shows its creator and date; joining asks for the password and connects to ann's address.
  list->GetList()->GetItem(0)->Select();
  const CLobbyDateTime created = GetLobbyDateTime();
  // "Created by ann on " has 18 characters, and 7 from the date make the 25 compared. The rest of
  // the date text is left out because this time is taken later than the game's own.
  EXPECT_EQ(infoText().substr(0, 25), "Created by ann on " + FormatLobbyDateTime(created).GetStdString().substr(0, 7));
  const std::unique_ptr<nettest::CFakeHost> host = HostNothingOnTheGamePort();
  SClickAccess::Click(list->GetListWindow()->GetButton("JoinButton"));
  EXPECT_TRUE(Visible(CMetaserverInterface::PASSWORD_WINDOW));
  TypeIn(CMetaserverInterface::PASSWORD_WINDOW, "HostEditBox", "pw");
  ClickIn(CMetaserverInterface::PASSWORD_WINDOW, "JoinGameButton");
  EXPECT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_MULTIPLAYER);
  // ann announced the game with 0 for its address. The loopback address found here was therefore
  // filled in by the server.
  EXPECT_EQ(m_FrontEnd->GetPendingGame().configuration.GetAddress(), htonl(INADDR_LOOPBACK));
  EXPECT_EQ(m_FrontEnd->GetPendingGame().configuration.GetGameName(), CString("ann's Game"));
  EXPECT_FALSE(host->Received().empty());
  EXPECT_FALSE(list->GetListWindow()->IsVisible()) << "hidden with the lobby";
}

TEST_F(MetaserverInterfaceTest, NoKeepAliveIsSentWhileAnotherViewIsCurrent)
{
  CMetaserverInterface& view = OpenLobby();
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Register("bob", "pass"));
  ASSERT_NO_FATAL_FAILURE(LogIn("bob", "pass"));
  const std::unique_ptr<nettest::CFakeHost> host = HostNothingOnTheGamePort();
  const CMetaserverGame open(2, htonl(INADDR_LOOPBACK), 1638, "Open", "ann", false, "", CLobbyDateTime());
  view.OnJoinGame(&open);
  ASSERT_EQ(m_FrontEnd->GetCurrentView(), CFrontEnd::VIEW_MULTIPLAYER);
  // The join reaches the server; then forty seconds of frames of the multiplayer menu send nothing more.
  ASSERT_TRUE(PumpUntil([&] { return Printed("Atempt to join non-existant game ann"); })) << Output();
  const size_t before = CountOf(Output(), "COMMAND RECEIVED");
  for (int frame = 1; frame <= 8; ++frame)
  {
    // Eight frames of 5 seconds make 40 seconds, in which the lobby would have sent several
    // keep-alives had it been the current view.
    m_Now = frame * 5.0;
    m_FrontEnd->Update(true);
    view.GetSession()->ExecuteCommands();
  }
  // Gives a command sent by mistake time to reach the log before the count is compared.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  view.GetSession()->ExecuteCommands();
  EXPECT_EQ(CountOf(Output(), "COMMAND RECEIVED"), before);
}

namespace
{
// The row must lie within the list's item count. The box name depends on the kind of row:
// "button_text" for users, channels and games, "ChatMemberText" for chat lines.
std::string RowText(CGuiListbox* list, int32_t row, const char* box)
{
  return list->GetItem(row)->GetWindow()->GetTextBox(box)->GetText().GetStdString();
}

std::vector<std::string> RowTexts(CGuiListbox* list, const char* box)
{
  std::vector<std::string> texts;
  for (int32_t i = 0; i < list->GetItemCount(); ++i)
    texts.push_back(RowText(list, i, box));
  return texts;
}

// Looks for a part of a text, because a chat line also carries a colour code and the speaker's
// name. An empty list holds nothing.
bool Holds(const std::vector<std::string>& texts, const std::string& part)
{
  for (const std::string& text : texts)
    if (text.find(part) != std::string::npos)
      return true;
  return false;
}
} // namespace

// bob uses the view while ann is a bare client driven by the test. Conditions that wait for
// something ann caused pump her connection as well as bob's session.
TEST_F(MetaserverInterfaceTest, TheChatViewJoinsGeneralShowsOthersLinesAndFollowsJoinsAndLeaves)
{
  CMetaserverInterface& view = OpenLobby();
  ASSERT_NO_FATAL_FAILURE(StartServer());
  // ann is the first account of the fresh database: user number 1.
  ASSERT_NO_FATAL_FAILURE(Register("ann", "secret"));
  ASSERT_NO_FATAL_FAILURE(Register("bob", "pass"));
  ASSERT_NO_FATAL_FAILURE(LogIn("bob", "pass"));
  CChannelHandler* channels = view.GetChannelHandler();
  ASSERT_NE(channels, nullptr);
  CChatMessagehandler* chat = channels->GetChat();
  CGuiListbox* users = channels->GetUserList();
  // Reads the rows anew on each call, since lines keep arriving while the test waits.
  const auto chatRows = [&] { return RowTexts(chat->GetList(), "ChatMemberText"); };

  // Entering the lobby joins "GENERAL" and lists the channels.
  ASSERT_TRUE(PumpUntil([&]
  {
    return channels->GetCurrentChannel() == CString("GENERAL") && channels->GetChannelList()->GetItemCount() == 1;
  })) << Output();
  EXPECT_TRUE(channels->GetWindow()->IsVisible());
  EXPECT_TRUE(chat->GetWindow()->IsVisible());
  EXPECT_EQ(RowText(channels->GetChannelList(), 0, "button_text"), "GENERAL");
  EXPECT_EQ(RowTexts(users, "button_text"), std::vector<std::string>{"bob"});
  EXPECT_EQ(chatRows(), std::vector<std::string>{"Joined channel GENERAL."});
  EXPECT_EQ(chat->GetWindow()->GetTextBox("MetaChatWindowTextBox")->GetText().GetStdString(), "GENERAL");
  EXPECT_EQ(chat->GetWindow()->GetTextBox("ChatListTextBox")->GetText().GetStdString(), "Channel Users");

  // ann, on a client of her own, joins and says a line that bob's chat shows as hers, in yellow.
  nettest::CRawPeer ann;
  ann.StartConnect(m_Port);
  ASSERT_TRUE(WaitFor([&] { ann.Pump(); return ann.m_Connected; }));
  ann.SendMessage(SESSION_MESSAGE_CONNECT, 0);
  ASSERT_TRUE(WaitFor([&] { ann.Pump(); return ann.Messages().size() >= 2; }));
  ASSERT_TRUE(ann.Send(0, WriteCommandBytes(CRequestLogin("ann", "secret"))));
  // Sent right after the login command without waiting in between. The 1 is ann's user number,
  // which is why she has to be registered first.
  ASSERT_TRUE(ann.Send(0, WriteCommandBytes(CJoinChannel("GENERAL", CString(), 1, {}, "ann", "secret"))));
  ASSERT_TRUE(PumpUntil([&] { ann.Pump(); return users->GetItemCount() == 2; })) << Output();
  EXPECT_EQ(RowText(users, 1, "button_text"), "ann");
  EXPECT_EQ(chatRows().back(), "ann joined the channel.");
  ASSERT_TRUE(ann.Send(0, WriteCommandBytes(CChannelMessage("hello", 1, "ann", "secret"))));
  ASSERT_TRUE(PumpUntil([&] { ann.Pump(); return Holds(chatRows(), "hello"); })) << Output();
  const std::string line = chatRows().back();
  // The colour code takes two bytes, the byte A7 and a letter: Y for another user's name here, W
  // for the text further down.
  EXPECT_EQ(line.substr(0, 2), "\xA7Y") << line;
  EXPECT_NE(line.find("ann"), std::string::npos) << line;
  // ": hello" is seven characters long, so this compares exactly the end of the line after the
  // name.
  EXPECT_EQ(line.substr(line.size() - 7), ": hello") << line;

  // bob's typed line goes to the channel in white and comes back; the entry is emptied. A blank one stays.
  CEditBox* entry = chat->GetWindow()->GetEditBox("ChatWindowEditBox");
  entry->Clear("   ");
  // Counted before the blank line is tried. The total may then grow by just one, which shows both
  // that the blank line was not sent and that bob's own line does not appear twice.
  const size_t rowsBefore = chatRows().size();
  SClickAccess::Click(chat->GetWindow()->GetButton("ChatSendButton"));
  EXPECT_EQ(entry->GetText(), CString("   "));
  entry->Clear(" hi there");
  SClickAccess::Click(chat->GetWindow()->GetButton("ChatSendButton"));
  EXPECT_EQ(entry->GetText(), CString());
  ASSERT_TRUE(PumpUntil([&] { ann.Pump(); return Holds(chatRows(), "hi there"); })) << Output();
  EXPECT_EQ(chatRows().size(), rowsBefore + 1);
  // The blank before "hi" is still there: a text of nothing but blanks is held back, but one with
  // other characters is sent as typed.
  EXPECT_NE(chatRows().back().find("\xA7W" " hi there"), std::string::npos) << chatRows().back();

  // ann makes and joins "war": she leaves bob's list, and bob's refresh lists the new channel.
  ASSERT_TRUE(ann.Send(0, WriteCommandBytes(CChannelMessage("/join war", 1, "ann", "secret"))));
  ASSERT_TRUE(PumpUntil([&] { ann.Pump(); return users->GetItemCount() == 1; })) << Output();
  EXPECT_EQ(RowText(users, 0, "button_text"), "bob");
  EXPECT_EQ(chatRows().back(), "ann left the channel.");
  SClickAccess::Click(channels->GetWindow()->GetButton("RefreshButton"));
  EXPECT_EQ(channels->GetChannelList()->GetItemCount(), 0) << "emptied at once";
  ASSERT_TRUE(PumpUntil([&] { return channels->GetChannelList()->GetItemCount() == 2; })) << Output();
  EXPECT_EQ(RowTexts(channels->GetChannelList(), "button_text"), (std::vector<std::string>{"GENERAL", "war"}));

  // Join with nothing selected sends nothing; with "war" selected bob is in ann's channel.
  SClickAccess::Click(channels->GetWindow()->GetButton("JoinButton"));
  channels->GetChannelList()->GetItem(1)->Select();
  SClickAccess::Click(channels->GetWindow()->GetButton("JoinButton"));
  ASSERT_TRUE(PumpUntil([&] { ann.Pump(); return channels->GetCurrentChannel() == CString("war"); })) << Output();
  // ann was in "war" first and is listed first, whereas in "GENERAL" bob was there before her and
  // she took the second row.
  EXPECT_EQ(RowTexts(users, "button_text"), (std::vector<std::string>{"ann", "bob"}));
  EXPECT_EQ(chatRows().back(), "Joined channel war.");

  // Leaving the lobby deletes the chat view.
  SClickAccess::Click(view.GetWindow(CMetaserverInterface::MAIN_WINDOW)->GetButton("Backbutton"));
  EXPECT_EQ(view.GetChannelHandler(), nullptr);
  // The handlers' ids must leave the registry along with the handlers, so that a lookup after
  // leaving finds null and not something deleted.
  EXPECT_EQ(IdRegistry::Find(CHANNEL_HANDLER_ID), nullptr);
  EXPECT_EQ(IdRegistry::Find(CHAT_HANDLER_ID), nullptr);
}

TEST_F(MetaserverInterfaceTest, OfflineTheChatViewShowsTestUsersAndAnswersTypedLinesItself)
{
  CMetaserverInterface& view = OpenLobby();
  ASSERT_NO_FATAL_FAILURE(LogIn(CMetaserverInterface::OFFLINE_ACCOUNT, CMetaserverInterface::OFFLINE_ACCOUNT));
  CChannelHandler* channels = view.GetChannelHandler();
  ASSERT_NE(channels, nullptr);
  CChatMessagehandler* chat = channels->GetChat();
  // With no server there are no real users, so fifteen rows of the same name fill the list and no
  // channel is listed.
  EXPECT_EQ(RowTexts(channels->GetUserList(), "button_text"), std::vector<std::string>(15, "TestUser"));
  EXPECT_EQ(channels->GetChannelList()->GetItemCount(), 0);
  chat->GetWindow()->GetEditBox("ChatWindowEditBox")->Clear("hello");
  SClickAccess::Click(chat->GetWindow()->GetButton("ChatSendButton"));
  // The typed line itself is not shown; the notice that answers it is the only row.
  EXPECT_EQ(RowTexts(chat->GetList(), "ChatMemberText"), std::vector<std::string>{"You are not in a channel."});

  // Notices about the player's own name change nothing; one about a name not listed neither.
  channels->OnChatUsersChange(view.GetUserName(), CString(), true);
  channels->OnChatUsersChange("nobody", CString(), false);
  // Neither notice may change the user list, and neither may leave a joined or left line in the
  // chat, which still has the one row from before.
  EXPECT_EQ(channels->GetUserList()->GetItemCount(), 15);
  EXPECT_EQ(chat->GetList()->GetItemCount(), 1);
}

TEST_F(MetaserverInterfaceTest, TheChatKeepsItsLast500RowsAndLaysOutOthersTextAsBoundedColouredRows)
{
  CMetaserverInterface& view = OpenLobby();
  ASSERT_NO_FATAL_FAILURE(LogIn(CMetaserverInterface::OFFLINE_ACCOUNT, CMetaserverInterface::OFFLINE_ACCOUNT));
  CChatMessagehandler* chat = view.GetChannelHandler()->GetChat();
  CGuiListbox* list = chat->GetList();
  // The lines run from "0" to "500", one more than the chat keeps. The oldest is dropped, so row 0
  // reads "1" and row 499 reads "500".
  for (int i = 0; i < 501; ++i)
    chat->AddLine(CString(std::to_string(i).c_str()));
  ASSERT_EQ(list->GetItemCount(), 500);
  EXPECT_EQ(RowText(list, 0, "ChatMemberText"), "1");
  EXPECT_EQ(RowText(list, 499, "ChatMemberText"), "500");
  list->DeleteAllItems();

  struct SCase
  {
    const char* name;
    // How many times "word" and the separator are repeated before the closing piece of formatting
    // text.
    size_t words;
    bool notice;
    const char* separator;
  };
  for (const SCase& c : {SCase{"one short line", 1, false, " "}, SCase{"a notice", 1, true, " "},
                         SCase{"several lines", 3, false, "\n"}, SCase{"longer than the limit", 600, false, " "}})
  {
    SCOPED_TRACE(c.name);
    list->DeleteAllItems();
    std::string text;
    for (size_t i = 0; i < c.words; ++i)
      text += std::string("word") + c.separator;
    // Formatting a peer sends is shown as text, never read as anything else.
    text += "$CHAN$ %s {x}";
    chat->OnChatMessage(CSystemChatMessage(CString(text.c_str())), c.notice);
    const std::vector<std::string> rows = RowTexts(list, "ChatMemberText");
    ASSERT_FALSE(rows.empty());
    // The first row starts with the yellow code exactly when the line is not a notice.
    EXPECT_EQ(rows[0].substr(0, 2) == "\xA7Y", !c.notice) << rows[0];
    size_t shown = 0;
    for (size_t i = 0; i < rows.size(); ++i)
    {
      if (i > 0)
        EXPECT_EQ(rows[i].substr(0, 2), "\xA7W") << rows[i];
      // The two bytes of the colour code are not counted. Every row has one except the first row
      // of a notice, so only what came from the sender is added up.
      shown += rows[i].size() - (i > 0 || !c.notice ? 2 : 0);
    }
    // Three words that each end in a line break give three rows, and the closing text makes the
    // fourth.
    if (c.separator[0] == '\n')
      EXPECT_EQ(rows.size(), c.words + 1);
    // 600 repetitions of five characters plus the 13 at the end make 3013, so the last case must
    // be cut down to 2000. The short ones are bounded by their own length.
    EXPECT_LE(shown, std::min<size_t>(text.size(), 2000));
    // In the long case the cut falls before the closing text, so its end cannot be looked for
    // there.
    if (c.words < 600)
      EXPECT_NE(rows.back().find("{x}"), std::string::npos);
  }
}

// With the fonts' metrics a line from another user is laid out in rows no wider than the row's box less 10 pixels,
// a word longer than a row cut inside it, and nothing of the text lost.
TEST_F(MetaserverInterfaceTest, OthersLinesWrapToTheChatBoxWidthInTheFontsMetrics)
{
  CMetaserverInterface& view = OpenLobby(true);
  ASSERT_NO_FATAL_FAILURE(LogIn(CMetaserverInterface::OFFLINE_ACCOUNT, CMetaserverInterface::OFFLINE_ACCOUNT));
  CChatMessagehandler* chat = view.GetChannelHandler()->GetChat();
  CGuiListbox* list = chat->GetList();
  const CFont* font = m_FrontEnd->GetGraphics()->FindFont("ui_font");
  ASSERT_NE(font, nullptr);
  // If the widths were all zero, every row would pass the width check below and the test would
  // show nothing.
  ASSERT_GT(font->GetTextWidth("a", 1), 0) << "the font's description was not read";
  // "chat_message"'s "ChatMemberText" is 330 pixels wide.
  constexpr int32_t ROW_WIDTH = 320;
  std::string words;
  for (int i = 0; i < 40; ++i)
    words += "word" + std::to_string(i) + " ";
  // The run of 315 letters has no blank and must be cut inside the word, while the forty numbered
  // words can be broken between them.
  for (const std::string& text : {std::string(315, 'a'), words})
  {
    SCOPED_TRACE(text.substr(0, 20));
    list->DeleteAllItems();
    chat->OnChatMessage(CSystemChatMessage(CString(text.c_str())), false);
    const std::vector<std::string> rows = RowTexts(list, "ChatMemberText");
    ASSERT_GT(rows.size(), 3u);
    std::string joined;
    for (const std::string& row : rows)
    {
      EXPECT_LE(font->GetTextWidth(row.c_str(), static_cast<int32_t>(row.size())), ROW_WIDTH) << row;
      // The first row is recognised by its address, which works because the loop takes references.
      // It has the yellow code, and the rows after it the white one.
      ASSERT_EQ(row.substr(0, 2), &row == &rows[0] ? "\xA7Y" : "\xA7W");
      joined += row.substr(2);
    }
    // For the single long word the rows joined together must equal the text exactly. For the
    // words, blanks are removed from both sides first, so only the other characters and their
    // order are compared.
    std::string expected = text;
    if (text == words)
    {
      // A row broken at a blank loses that blank.
      std::erase(expected, ' ');
      std::erase(joined, ' ');
    }
    EXPECT_EQ(joined, expected);
  }
}

// A staff account's lobby shows the administration panel: a name found shows the account, its ban button bans it
// (the server checks the staff account itself), the next search shows it banned with "Unban", which lifts the ban;
// an ordinary account's lobby has no panel.
TEST_F(MetaserverInterfaceTest, TheStaffsPanelFindsAnAccountAndBansAndUnbansIt)
{
  CMetaserverInterface& view = OpenLobby();
  ASSERT_NO_FATAL_FAILURE(StartServer());
  ASSERT_NO_FATAL_FAILURE(Register("cy", "staff"));
  ASSERT_NO_FATAL_FAILURE(Register("bob", "secret"));
  {
    // The type is written straight into the server's database file, in the folder it runs in,
    // since a newly registered account is an ordinary one. It is done before cy logs in, because
    // the panel is expected right after the login.
    CSqliteConnection database;
    ASSERT_TRUE(database.Open((m_Folder / "metaserver").string().c_str(), CString(), CString(), CString()));
    // The values fill the question marks in order: the first is the type, the second the user
    // name.
    database.Query({"UPDATE users SET type = ? WHERE username = ?", {"quillon", "cy"}});
  }
  ASSERT_NO_FATAL_FAILURE(LogIn("cy", "staff"));
  CMetaserverAdmin* admin = view.GetAdmin();
  ASSERT_NE(admin, nullptr);
  ASSERT_NE(admin->GetActionWindow(), nullptr);
  ASSERT_NE(admin->GetInfoWindow(), nullptr);
  EXPECT_TRUE(admin->GetActionWindow()->IsVisible());
  CTextBox* info = admin->GetInfoWindow()->GetTextBox("UserInfoBox");
  CButton* ban = admin->GetInfoWindow()->GetButton("BanUserButton");
  ASSERT_NE(info, nullptr);
  ASSERT_NE(ban, nullptr);
  // Starts a search and waits for the info box to show exactly the expected text. An answer that
  // differs in any line shows as false after the timeout.
  const auto find = [&](const char* name, const char* expected)
  {
    admin->GetActionWindow()->GetEditBox("AdminFindUserEditBox")->Clear(name);
    SClickAccess::Click(admin->GetActionWindow()->GetButton("FindUserButton"));
    return PumpUntil([&] { return info->GetText().GetStdString() == expected; });
  };
  // Banning before anything was found sends nothing; an empty search neither.
  SClickAccess::Click(ban);
  // This is the text of an empty account, and the wait ends as soon as it is seen. It holds only
  // if the ban click and the empty search have brought up no account.
  EXPECT_TRUE(find("", "Name: \nType: Normal\nLogged in: No\nStatus: Normal"));
  ASSERT_TRUE(find("bob", "Name: bob\nType: Normal\nLogged in: No\nStatus: Normal")) << info->GetText();
  EXPECT_EQ(ban->GetText(), "Ban");
  SClickAccess::Click(ban);
  // The status changes after the click alone, with no new search, and the button's text changes
  // with it.
  ASSERT_TRUE(PumpUntil([&] { return info->GetText().GetStdString().find("Status: Banned") != std::string::npos; }))
      << info->GetText() << Output();
  EXPECT_EQ(ban->GetText(), "Unban");
  // Showing another account in between replaces the text in the box, so bob's banned status below
  // has to come from a new answer and not from what was left there.
  ASSERT_TRUE(find("cy", "Name: cy\nType: Quillon\nLogged in: Yes\nStatus: Normal")) << info->GetText();
  ASSERT_TRUE(find("bob", "Name: bob\nType: Normal\nLogged in: No\nStatus: Banned")) << info->GetText();
  // The same button lifts the ban now, because the account shown is a banned one.
  SClickAccess::Click(ban);
  ASSERT_TRUE(PumpUntil([&] { return info->GetText().GetStdString().find("Status: Normal") != std::string::npos; }))
      << info->GetText() << Output();

  // The lists: the panel's or the chat view's users, one at a time.
  CGuiListbox* channelUsers = view.GetChannelHandler()->GetUserList();
  // The panel's list and the chat view's list take turns: each button shows one and hides the
  // other.
  SClickAccess::Click(admin->GetActionWindow()->GetButton("ListRegisteredUsersButton"));
  EXPECT_TRUE(admin->GetUserList()->IsVisible());
  EXPECT_FALSE(channelUsers->IsVisible());
  SClickAccess::Click(admin->GetActionWindow()->GetButton("ListChannelUsersButton"));
  EXPECT_FALSE(admin->GetUserList()->IsVisible());
  EXPECT_TRUE(channelUsers->IsVisible());

  // Leaving the lobby takes the panel down.
  ClickIn(CMetaserverInterface::MAIN_WINDOW, "Backbutton");
  EXPECT_EQ(view.GetAdmin(), nullptr);
}
