// The lobby server program as it is started: on a free port with a fresh SQLite file it takes a client, logs the
// request it cannot read and answers nothing, and ends with status 0 on SIGTERM; without settings of its own it
// makes "metaserver.sqlite" and uses it again at the next start; on the PostgreSQL test server it takes a client
// too; a database that does not open ends it with status 1 and one line naming the host and port (or the
// address), never the password.
#include "kestrellib/net/networktesting.h"
#include "lobby/channelcommands.h"
#include "lobby/chatreplies.h"
#include "frontend/lobbyclient/loginhandler.h"
#include "lobby/gamecommands.h"
#include "lobby/logincommands.h"
#include "lobby/metaservercommand.h"
#include "lobby/servernotices.h"
#include "net/session.h"
#include "net/sessionconfiguration.h"
#include "net/sessionconnection.h"
#include "net/sessionmessage.h"
#include "posix/monotoniccounter.h"
#include "system/highperformanceclock.h"
#include "system/systeminterface.h"
#include "script/keywords.h"
#include "lobbydatabases.h"
#include "support/freeport.h"
#include "support/scriptio.h"
#include "support/textcount.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace
{
// A request of a kind the server has no prototype for, from a client without an account session.
class UnknownRequest : public CMetaserverCommand
{
public:
  // The kind is passed to the base class and given again by GetType. No reader of this process
  // meets it: the request is built here, turned into bytes by WriteCommandBytes and sent, so it
  // needs no prototype on the test's side either.
  UnknownRequest() : CMetaserverCommand(KEYWORD_WINNER, PREENTRY, PREENTRY, true, 0, 0) {}
  int32_t GetType() const override { return KEYWORD_WINNER; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
};

// A file that does not exist yet reads as the empty string, because the stream's iterator is at
// its end from the start. The polling helpers rely on this: they ask for the server's output
// before the started process has opened its output file.
std::string ReadFile(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A client's session waits and sleeps by the real clock.
class RealTimeSystem : public CNullSystem
{
public:
  // The server under test is another process and answers in real time, so a clock that stood still
  // or a sleep that returned at once would let the client's session use up its waits before a
  // reply could come.
  CClock* CreateClock() override { return new CHighPerformanceClock(GetMonotonicCounter()); }
  void Sleep(uint32_t milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
};

// The results of the logins it observes.
class LoginResults : public CLoginObserver
{
public:
  // Registers itself with the handler and takes itself off again in its destructor, so it must be
  // declared after the handler and go out of scope before it. The result is read inside the
  // notification, which gives one entry per notification, in order.
  explicit LoginResults(CLoginHandler& handler) : handler(handler) { handler.AddObserver(this); }
  ~LoginResults() override { handler.RemoveObserver(this); }
  void OnLogin() override { results.push_back(handler.GetResult()); }
  CLoginHandler& handler;
  std::vector<int32_t> results;
};

// Asks done about every 20 ms until it holds or the bound has passed. The condition is tested
// before the clock, so it is tried at least once and once more after the last sleep. It may do
// work of its own, such as pumping a peer; that is what moves a connection forward during the
// wait. The steady clock keeps the bound unaffected when the system time is set.
bool WaitFor(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(30))
{
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!done())
  {
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

using Lines = std::vector<std::string>;

class LobbyProgramTest : public ::testing::Test
{
protected:
  // Gives the test an empty folder as the server's working directory, then registers the replies
  // this process has to decode. A reply kind whose prototype is missing here could not be read
  // back from the peer, so a test that expects a new kind must register it too.
  void SetUp() override
  {
    BuildKeywordTable();
    // Made absolute while the test's own working directory still holds, since the started process
    // changes into the folder before it executes the program and a relative path would then point
    // elsewhere.
    m_Program = fs::absolute("kestrel_lobby");
    ASSERT_TRUE(fs::exists(m_Program)) << m_Program;
    // The process id keeps test programs that run side by side apart. Tests of one process share
    // the name, which is why the folder is emptied first: a database or settings file left there
    // would change how the next server starts.
    m_Folder = fs::absolute(fs::path(testing::TempDir()) / ("lobbyprogram_" + std::to_string(getpid())));
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
    GetCommandPrototypeTable().Register(std::make_unique<CNotConnected>());
    GetCommandPrototypeTable().Register(std::make_unique<CMotd>());
    GetCommandPrototypeTable().Register(std::make_unique<CRegisterResponse>());
    GetCommandPrototypeTable().Register(std::make_unique<CLoginResponse>());
    GetCommandPrototypeTable().Register(std::make_unique<CChatUsersChange>());
    GetCommandPrototypeTable().Register(std::make_unique<CChannelUserList>());
    GetCommandPrototypeTable().Register(std::make_unique<CDistributeChat>());
    GetCommandPrototypeTable().Register(std::make_unique<CAnnounceDone>());
    // Read from text here, as a client that sends what it likes would write it.
    GetCommandPrototypeTable().Register(std::make_unique<CLogout>());
  }
  void TearDown() override
  {
    // Holds when a test returned early, with its server still running. The test for a positive
    // value matters: 0 means there is none, -1 is a failed fork, and kill would take either of
    // them as a group of processes instead of one.
    if (m_Server > 0)
    {
      kill(m_Server, SIGKILL);
      waitpid(m_Server, nullptr, 0);
    }
    // Printed before the folder goes, since the output file lies in it and would be lost with it.
    if (HasFailure())
      std::cerr << "the server's output:\n" << Output() << std::endl;
    GetCommandPrototypeTable().Clear();
    fs::remove_all(m_Folder);
  }

  // Started in the folder with the arguments; its standard output and error go to output.txt.
  void Start(std::vector<std::string> arguments = {})
  {
    // What an earlier start printed must not pass for this one's.
    fs::remove(m_Folder / "output.txt");
    // The child leaves through execv or _exit and by no other way. Returning or calling exit there
    // would run the test program's own clean-up and the rest of its tests a second time. Status
    // 127 tells a program that could not be started from the 0 and 1 that the tests expect of the
    // server.
    m_Server = fork();
    if (m_Server == 0)
    {
      if (chdir(m_Folder.c_str()) != 0)
        _exit(127);
      // Opened after the change of folder, so the relative name lands in the test's folder, where
      // Output looks for it. Both streams share this one open file and therefore one write
      // position, so neither overwrites the other.
      const int output = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(output, STDOUT_FILENO);
      dup2(output, STDERR_FILENO);
      // The array execv takes: the program's path first, then the arguments, then a null pointer
      // that ends it. The pointers lead into m_Program and into the strings of arguments, so the
      // loop has to go by reference; copies would be gone before the call.
      std::vector<char*> argv{const_cast<char*>(m_Program.c_str())};
      for (std::string& argument : arguments)
        argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(m_Program.c_str(), argv.data());
      _exit(127);
    }
    // Reached in the parent alone. A fatal failure here ends just this method, so callers wrap
    // Start in ASSERT_NO_FATAL_FAILURE to stop their test as well.
    ASSERT_GT(m_Server, 0);
  }
  std::string Output() const { return ReadFile(m_Folder / "output.txt"); }
  bool Printed(const std::string& text) const { return Output().find(text) != std::string::npos; }
  // The exit status, or -1 when it did not end in time.
  int WaitForEnd()
  {
    // Polls without blocking: waitpid gives 0 while the server runs and its process id once it has
    // ended, which also reaps it. The status is looked at after that alone. An exit with 1 returns
    // 1; an end by a signal is no exit and returns -1, so a crash cannot pass for status 0.
    int status = -1;
    const bool ended = WaitFor([&] { return waitpid(m_Server, &status, WNOHANG) == m_Server; });
    // A reaped process id can be given to a new process, so it is forgotten here and TearDown has
    // nothing left to signal.
    m_Server = 0;
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int Terminate()
  {
    // Asks for an orderly end, unlike TearDown's SIGKILL. A server that ignores the signal makes
    // the wait run out after its 30 seconds and gives -1.
    kill(m_Server, SIGTERM);
    return WaitForEnd();
  }

  // A client connects, sends a request of a kind the server cannot read, and is answered nothing.
  void ExpectUnreadableRequestLoggedAndUnanswered(uint16_t port)
  {
    nettest::CRawPeer client;
    client.StartConnect(port);
    // Pumps the peer before each look at the condition, also when the condition concerns the
    // server's log and not the peer. The peer has no thread working for it here, so without the
    // pump its connection would stand still.
    const auto pumpUntil = [&](const std::function<bool()>& done)
    {
      return WaitFor([&]
      {
        client.Pump();
        return done();
      });
    };
    ASSERT_TRUE(pumpUntil([&] { return client.m_Connected; }));
    client.SendMessage(SESSION_MESSAGE_CONNECT, 0);
    ASSERT_TRUE(pumpUntil([&] { return client.Messages().size() >= 2; }));
    ASSERT_TRUE(client.Send(0, WriteCommandBytes(UnknownRequest())));
    // The log is what shows that the request arrived, as no reply can. Once both lines are there
    // the server has dealt with the request, and the type request sent below comes after it.
    ASSERT_TRUE(pumpUntil([&] { return Printed("COMMAND RECEIVED"); }));
    EXPECT_TRUE(pumpUntil([&] { return Printed("Couldn't find command 295"); }));
    // A type request is answered after everything the server had to say before it.
    const size_t before = client.Messages().size();
    // The count of messages is taken before this is sent; taken afterwards it could already
    // include the answer, and the wait below would then run to its bound.
    client.SendMessage(SESSION_MESSAGE_TYPE_REQUEST, 0);
    ASSERT_TRUE(pumpUntil([&] { return client.Messages().size() > before; }));
    EXPECT_TRUE(client.Commands().empty()) << "nothing is answered";
  }

  // A client connected to the server on the port.
  void Connect(nettest::CRawPeer& client, uint16_t port)
  {
    client.StartConnect(port);
    // Two steps that must keep their order: the connection has to stand before the connect message
    // is sent, and two messages have to be in before the caller sends commands. Taking the counts
    // of later waits after this point keeps these messages out of them.
    ASSERT_TRUE(PumpUntil(client, [&] { return client.m_Connected; }));
    client.SendMessage(SESSION_MESSAGE_CONNECT, 0);
    ASSERT_TRUE(PumpUntil(client, [&] { return client.Messages().size() >= 2; }));
  }
  bool PumpUntil(nettest::CRawPeer& client, const std::function<bool()>& done)
  {
    return WaitFor([&]
    {
      client.Pump();
      return done();
    });
  }
  // The replies to the request, as "keyword result" lines ("motd TEXT" for the message of the day). Every request
  // here is answered; what the pass posted after the first answer is in before a type request sent then is
  // answered, which marks the end.
  std::vector<std::string> Ask(nettest::CRawPeer& client, const CCommand& request)
  {
    // Replies are told apart by position: Commands gives what has arrived since the connection
    // began, so the entries from this count on belong to the request or came while it was being
    // answered. A request that gets no reply would wait out the bound and fail, so such requests
    // are sent with Send directly. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    const size_t commands = client.Commands().size();
    EXPECT_TRUE(client.Send(0, WriteCommandBytes(request)));
    EXPECT_TRUE(PumpUntil(client, [&] { return client.Commands().size() > commands; }));
    const size_t before = client.Messages().size();
    client.SendMessage(SESSION_MESSAGE_TYPE_REQUEST, 0);
    EXPECT_TRUE(PumpUntil(client, [&] { return client.Messages().size() > before; }));
    std::vector<std::string> lines;
    // Held in a variable because the list owns the replies; the pointers cast from its elements
    // below are good as long as it lives. A successful login, for example, yields the two lines
    // "loginresponce 1" and "motd " with the text after it.
    const std::vector<std::unique_ptr<CCommand>> all = client.Commands();
    for (size_t i = commands; i < all.size(); ++i)
      if (const auto* login = dynamic_cast<const CLoginResponse*>(all[i].get()))
        lines.push_back("loginresponce " + std::to_string(login->GetResult()));
      else if (const auto* registered = dynamic_cast<const CRegisterResponse*>(all[i].get()))
        lines.push_back("registerresponce " + std::to_string(registered->GetResult()));
      else if (const auto* motd = dynamic_cast<const CMotd*>(all[i].get()))
        lines.push_back("motd " + motd->GetText().GetString());
      else
        lines.push_back(Describe(*all[i]));
    return lines;
  }
  // Covers the channel and game replies. Login, registration and message of the day replies come
  // out as "other" here, because Ask picks those out before it calls this. A member list for ann
  // and bob reads "members ann bob", and an announcement without a game reads "announcedone -".
  static std::string Describe(const CCommand& command)
  {
    if (const auto* change = dynamic_cast<const CChatUsersChange*>(&command))
      return std::string(change->HasJoined() ? "joined " : "left ") + change->GetUser().GetString();
    if (const auto* list = dynamic_cast<const CChannelUserList*>(&command))
    {
      std::string text = "members";
      for (const CString& user : list->GetUsers())
        text += " " + user.GetString();
      return text;
    }
    if (const auto* chat = dynamic_cast<const CDistributeChat*>(&command))
      return (chat->IsNotice() ? "notice " : "chat ") + chat->GetMessage()->text.GetString();
    if (const auto* done = dynamic_cast<const CAnnounceDone*>(&command))
      return "announcedone " + (done->GetGame() != nullptr ? done->GetGame()->GetName().GetString() : "-");
    return "other";
  }
  // Everything the client received, as lines, once it holds count of them.
  std::vector<std::string> All(nettest::CRawPeer& client, size_t count)
  {
    // The count is a total since the connection began, not a number of new replies: a caller that
    // has seen 3 and expects 2 more passes 5. More may have arrived by then, and the lines
    // returned include those too.
    EXPECT_TRUE(PumpUntil(client, [&] { return client.Commands().size() >= count; }));
    std::vector<std::string> lines;
    for (const std::unique_ptr<CCommand>& command : client.Commands())
      lines.push_back(command != nullptr ? Describe(*command) : "unreadable");
    return lines;
  }
  // Two users log in, join "main" and chat; a wrong password, a join for another's id and a logout of another's
  // name change nothing for anybody.
  void ExpectTwoUsersChat(uint16_t port)
  {
    nettest::CRawPeer a;
    nettest::CRawPeer b;
    ASSERT_NO_FATAL_FAILURE(Connect(a, port));
    ASSERT_NO_FATAL_FAILURE(Connect(b, port));
    int32_t ids[2] = {};
    nettest::CRawPeer* peers[2] = {&a, &b};
    const char* names[2] = {"ann", "bob"};
    for (int i = 0; i < 2; ++i)
    {
      ASSERT_EQ(Ask(*peers[i], CRegisterUser(names[i], "pw")), Lines{"registerresponce 1"});
      // Taken after the registration was answered, so that the entry at this index is the login's
      // response and the user id can be read from it below.
      const size_t before = peers[i]->Commands().size();
      // The message of the day is empty as the folder holds no "motd.txt". The list stands in
      // parentheses because the macro would otherwise split its arguments at the comma between the
      // braces.
      ASSERT_EQ(Ask(*peers[i], CRequestLogin(names[i], "pw")), (Lines{"loginresponce 1", "motd "}));
      ids[i] = dynamic_cast<const CLoginResponse&>(*peers[i]->Commands().at(before)).GetUserId();
    }
    const size_t seenA = a.Commands().size();
    const size_t seenB = b.Commands().size();
    // Ann's two replies are awaited before bob joins. Without that the two joins, sent over
    // separate connections, could be handled in either order, and the member lists and "joined"
    // lines expected below would vary.
    ASSERT_TRUE(a.Send(0, WriteCommandBytes(CJoinChannel("main", "", ids[0], {}, "ann", "pw"))));
    All(a, seenA + 2);
    ASSERT_TRUE(b.Send(0, WriteCommandBytes(CJoinChannel("main", "", ids[1], {}, "bob", "pw"))));
    All(b, seenB + 2);
    ASSERT_TRUE(b.Send(0, WriteCommandBytes(CChannelMessage("hello", ids[1], "bob", "pw"))));
    // Three requests that must not reach the channel. The wrong channel password earns bob a
    // notice. The next join has the right password but ann's user id, and it gets no reply, nor
    // does the logout that follows. The exact lists at the end would show any extra line.
    ASSERT_TRUE(b.Send(0, WriteCommandBytes(CJoinChannel("locked", "wrong", ids[1], {}, "bob", "pw"))));
    ASSERT_TRUE(b.Send(0, WriteCommandBytes(CJoinChannel("locked", "door", ids[0], {}, "bob", "pw"))));
    // Bob's own credentials, naming ann.
    const std::unique_ptr<CCommand> logout = ReadCommand(*MakeReader(
        "logout = { verifieduser = \"bob\" verifiedpass = \"" + MakePasswordDigest("pw").GetString() +
        "\" name = \"ann\" }"));
    // A null result means the text did not read as a command, and the next line would dereference
    // it. Reading it takes the CLogout prototype that SetUp registers.
    ASSERT_NE(logout, nullptr);
    ASSERT_TRUE(b.Send(0, WriteCommandBytes(*logout)));
    // Bob sends this last on the same connection, so its arrival marks the end for both clients.
    // It also shows that bob is still in "main" and that ann still hears him there after the
    // logout that named her.
    ASSERT_TRUE(b.Send(0, WriteCommandBytes(CChannelMessage("bye", ids[1], "bob", "pw"))));
    // The channel's members receive the text with the sender's name put before it, between the
    // byte A7 with "Y" and the byte A7 with "W". The sender gets his own line back in the same
    // form.
    const std::string hello = "chat \xA7Y" "bob" "\xA7W" ": hello";
    const std::string bye = "chat \xA7Y" "bob" "\xA7W" ": bye";
    std::vector<std::string> fromA = All(a, seenA + 5);
    std::vector<std::string> fromB = All(b, seenB + 5);
    // Ann has five lines and so has bob, but not the same ones: she sees both joins, while he, who
    // came second, sees just his own and a list with both names. The notice about the password
    // goes to bob alone.
    EXPECT_EQ(Lines(fromA.begin() + seenA, fromA.end()),
              (Lines{"joined ann", "members ann", "joined bob", hello, bye}));
    EXPECT_EQ(Lines(fromB.begin() + seenB, fromB.end()),
              (Lines{"joined bob", "members ann bob", hello, "notice Bad password, very bad.", bye}));
  }
  // The account registered (on the first start) and logged in from the client; its user id.
  int32_t LogIn(nettest::CRawPeer& client, const char* name, bool registered)
  {
    // The password is fixed to "secret", so the requests a test sends for this user afterwards
    // have to carry it too. The expected empty message of the day means that the server must run
    // without a "motd.txt".
    if (!registered)
    {
      EXPECT_EQ(Ask(client, CRegisterUser(name, "secret")), Lines{"registerresponce 1"});
    }
    const size_t before = client.Commands().size();
    EXPECT_EQ(Ask(client, CRequestLogin(name, "secret")), (Lines{"loginresponce 1", "motd "}));
    const std::vector<std::unique_ptr<CCommand>> commands = client.Commands();
    // The pointer leads into the list above, which therefore has to be a variable and not a
    // temporary. A reply of another kind gives the id 0.
    const auto* login = dynamic_cast<const CLoginResponse*>(commands.at(before).get());
    return login != nullptr ? login->GetUserId() : 0;
  }
  // What the client received after the first seen commands once a type request sent now is answered, which
  // comes after everything the server posted before it.
  std::vector<std::string> After(nettest::CRawPeer& client, size_t seen)
  {
    // The type request marks the end of what was already posted; it does not wait for requests the
    // server has yet to handle. Callers therefore first wait with All for the number of replies
    // they expect, and use this to show that nothing else came with them.
    const size_t before = client.Messages().size();
    client.SendMessage(SESSION_MESSAGE_TYPE_REQUEST, 0);
    EXPECT_TRUE(PumpUntil(client, [&] { return client.Messages().size() > before; }));
    std::vector<std::string> lines = All(client, seen);
    // The smaller of the two numbers keeps the start within the list: with 3 lines received and 5
    // said to be seen, the result is empty and not a range that begins past the end.
    return Lines(lines.begin() + static_cast<std::ptrdiff_t>(std::min(seen, lines.size())), lines.end());
  }

  fs::path m_Program;
  fs::path m_Folder;
  // The process id of the running server, 0 when there is none. Start sets it and WaitForEnd
  // clears it, and TearDown kills what is left.
  pid_t m_Server = 0;
};
} // namespace

TEST_F(LobbyProgramTest, AClientIsTakenItsUnreadableRequestLoggedAndSigtermEndsWithStatusZero)
{
  // Each test's server binds its port only once started: reserved, the port is given to no other socket meanwhile.
  const CReservedPort reserved;
  const uint16_t port = reserved.Get();
  // The stream is a temporary, closed at the end of this statement, so the settings are on disk
  // before the server starts. Kept in a variable it could still hold them in its buffer.
  std::ofstream(m_Folder / "metaserver.txt") << "port = " << port << "\n";
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitFor([&] { return Printed("Database connection established"); })) << Output();
  EXPECT_TRUE(fs::exists(m_Folder / "metaserver.sqlite"));
  ExpectUnreadableRequestLoggedAndUnanswered(port);
  EXPECT_EQ(Terminate(), 0) << "ended, and the leak check found nothing";
}

TEST_F(LobbyProgramTest, OnTheDatabaseServerAClientIsTakenAndSigtermEndsWithStatusZero)
{
  // When the test returns early this object is destroyed before TearDown kills the server. Its
  // destructor drops the database with FORCE, which ends connections that are still open, so the
  // drop does not fail over the server's own.
  FreshLobbyDatabase database;
  ASSERT_NO_FATAL_FAILURE(database.Make("postgresql"));
  const CReservedPort reserved;
  const uint16_t port = reserved.Get();
  std::ofstream(m_Folder / "metaserver.txt") << database.Settings() << "port = " << port << "\n";
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitFor([&] { return Printed("Database connection established"); })) << Output();
  // The settings name the engine; had the server passed that over and opened a file of this name,
  // the rest of the test would pass without touching PostgreSQL.
  EXPECT_FALSE(fs::exists(m_Folder / (database.GetName() + ".sqlite")));
  ExpectUnreadableRequestLoggedAndUnanswered(port);
  EXPECT_EQ(Terminate(), 0) << "ended, and the leak check found nothing";
  EXPECT_EQ(Output().find(database.GetPassword()), std::string::npos);
}

TEST_F(LobbyProgramTest, ADatabaseServerThatRefusesEndsWithOneLineNamingWhereWithoutThePassword)
{
  FreshLobbyDatabase database;
  ASSERT_NO_FATAL_FAILURE(database.Make("postgresql"));
  CString host;
  CString serverPort;
  ASSERT_TRUE(SplitDatabaseAddress(database.GetAddress().c_str(), host, serverPort));
  // The text expected in the log depends on whether the address can be split. One that can is
  // reported as host and port apart; "host:port" with the word "port" where a number belongs is
  // reported whole, as the address.
  struct SCase
  {
    const char* name;
    std::string address;
    std::string password;
    std::string where;
  };
  const SCase cases[] = {
      {"wrong password", database.GetAddress(), "hunter2",
       "engine postgresql, host " + host.GetString() + ", port " + serverPort.GetString()},
      {"unreadable address", host.GetString() + ":port", "hunter2",
       "engine postgresql, address " + host.GetString() + ":port"},
  };
  // Start removes the earlier output, so the second case cannot pass on the first one's lines. The
  // server ends by itself here and WaitForEnd is called without a signal. The first case needs a
  // test server that checks passwords and has another one than this.
  for (const SCase& c : cases)
  {
    std::ofstream(m_Folder / "metaserver.txt")
        << "engine = \"postgresql\" name = \"" << database.GetName() << "\" address = \"" << c.address
        << "\" user = \"" << database.GetUser() << "\" password = \"" << c.password << "\" port = " << FreeUdpPort()
        << "\n";
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(WaitForEnd(), 1) << c.name;
    const std::string output = Output();
    EXPECT_TRUE(Printed("Database connection Failed! Exiting.")) << c.name << output;
    EXPECT_TRUE(Printed("The lobby database cannot be reached (" + c.where + "): ")) << c.name << output;
    EXPECT_EQ(output.find(c.password), std::string::npos) << c.name << output;
    // The digest must stay out of the log as well as the plain text.
    EXPECT_EQ(output.find(MakePasswordDigest(c.password.c_str()).GetCharPtr()), std::string::npos) << c.name;
  }
}

TEST_F(LobbyProgramTest, WithTheDefaultDatabaseTheFileIsMadeOnceAndUsedAgain)
{
  const CReservedPort reserved;
  const uint16_t port = reserved.Get();
  // Settings elsewhere that name only the port: the database's defaults hold.
  const fs::path settings = m_Folder.parent_path() / ("lobbyport_" + std::to_string(getpid()) + ".txt");
  std::ofstream(settings) << "port = " << port << "\n";
  ASSERT_NO_FATAL_FAILURE(Start({"--config", settings.string()}));
  ASSERT_TRUE(WaitFor([&] { return Printed("Database connection established"); })) << Output();
  EXPECT_EQ(Terminate(), 0);
  ASSERT_TRUE(fs::exists(m_Folder / "metaserver.sqlite"));
  {
    // A table of the test's own marks the file: one made anew at the second start would lack it.
    // The block closes this connection before the server opens the file again. The name goes in
    // without ".sqlite", as in the server's settings.
    CSqliteConnection database;
    ASSERT_TRUE(database.Open(CString((m_Folder / "metaserver").string()), "", "", ""));
    database.Query("CREATE TABLE kept (x TEXT)");
  }
  ASSERT_NO_FATAL_FAILURE(Start({"--config", settings.string()}));
  ASSERT_TRUE(WaitFor([&] { return Printed("Database connection established"); })) << Output();
  EXPECT_EQ(Terminate(), 0);
  CSqliteConnection database;
  ASSERT_TRUE(database.Open(CString((m_Folder / "metaserver").string()), "", "", ""));
  EXPECT_TRUE(database.Query("SELECT * FROM kept").IsEmpty()) << "the same file, its table kept";
  fs::remove(settings);

  // No settings file at all: one line says so and the defaults hold.
  std::ofstream(m_Folder / "motd.txt") << "\"Hello all\"";
  // The one start in these tests that is given no port, so the server takes its default and no
  // port can be reserved for it. It is watched through its output, and no client connects.
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitFor([&] { return Printed("Metaserver started"); })) << Output();
  EXPECT_TRUE(Printed("No settings file metaserver.txt: the defaults hold."));
  EXPECT_EQ(Terminate(), 0);
}

TEST_F(LobbyProgramTest, ADatabaseThatDoesNotOpenEndsWithOneLineNamingHostAndPortWithoutThePassword)
{
  // SQLite creates a missing file but not the folders above it, so this name cannot be opened. No
  // engine is named, and the expected line shows that "sqlite" is the default. The address plays
  // no part in opening a file, but is still reported.
  std::ofstream(m_Folder / "metaserver.txt")
      << "name = \"no/such/folder/lobby\" address = \"db.invalid\" port = " << FreeUdpPort()
      << " user = \"admin\" password = \"hunter2\"\n";
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(WaitForEnd(), 1);
  const std::string output = Output();
  EXPECT_TRUE(Printed("Database connection Failed! Exiting.")) << output;
  // The comparison stops before the port's number, which leaves that part of the line open.
  EXPECT_TRUE(Printed("engine sqlite, host db.invalid, port ")) << output;
  EXPECT_EQ(output.find("hunter2"), std::string::npos) << output;
  EXPECT_EQ(output.find(MakePasswordDigest("hunter2").GetCharPtr()), std::string::npos);
}

TEST_F(LobbyProgramTest, AnAccountRegisteredOverTheLoopbackLogsInAndSurvivesARestartUnchanged)
{
  const CReservedPort reserved;
  const uint16_t port = reserved.Get();
  std::ofstream(m_Folder / "metaserver.txt") << "port = " << port << "\n";
  std::ofstream(m_Folder / "motd.txt") << "\"Hello all\"";
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitFor([&] { return Printed("Database connection established"); })) << Output();
  {
    nettest::CRawPeer client;
    ASSERT_NO_FATAL_FAILURE(Connect(client, port));
    EXPECT_EQ(Ask(client, CRegisterUser("ann", "open sesame")), Lines{"registerresponce 1"});
    // A refused login gets its result alone. The message of the day follows a successful one, as
    // the next line shows.
    EXPECT_EQ(Ask(client, CRequestLogin("ann", "wrong guess")), Lines{"loginresponce 2"});
    EXPECT_EQ(Ask(client, CRequestLogin("ann", "open sesame")), (Lines{"loginresponce 1", "motd Hello all"}));
  }
  EXPECT_EQ(Terminate(), 0);
  std::string output = Output();
  EXPECT_EQ(CountOf(output, "User ann logged in."), 1u) << output;
  for (const char* secret : {"open sesame", "wrong guess"})
  {
    EXPECT_EQ(output.find(secret), std::string::npos) << output;
    EXPECT_EQ(output.find(MakePasswordDigest(secret).GetString()), std::string::npos) << output;
  }
  // Opens the file anew at each call and closes it again, so that it reads what is stored at that
  // moment, also while the server is running. The password is the column at index 2.
  const auto storedRow = [&]
  {
    CSqliteConnection database;
    EXPECT_TRUE(database.Open(CString((m_Folder / "metaserver").string()), "", "", ""));
    return database.Query("SELECT id, username, password, type, status FROM users").GetRow(0);
  };
  const CQueryResult::Row before = storedRow();
  // Searching backwards from position 0 can match at the very start alone, so a result of 0 means
  // "begins with".
  EXPECT_EQ(before.at(2).GetString().rfind("$argon2id$", 0), 0u);

  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitFor([&] { return Printed("Database connection established"); })) << Output();
  // Compared before ann logs in again: the row includes her status, and what is to be shown here
  // is the effect of the start, not of a login.
  EXPECT_EQ(storedRow(), before) << "the start leaves the account as it was";
  {
    nettest::CRawPeer client;
    ASSERT_NO_FATAL_FAILURE(Connect(client, port));
    EXPECT_EQ(Ask(client, CRequestLogin("ann", "open sesame")), (Lines{"loginresponce 1", "motd Hello all"}));
  }
  EXPECT_EQ(Terminate(), 0);
}

TEST_F(LobbyProgramTest, TheOperatorSetsAPasswordFromStandardInputAndAnUnknownAccountEndsWithStatusOne)
{
  const CReservedPort reserved;
  const uint16_t port = reserved.Get();
  std::ofstream(m_Folder / "metaserver.txt") << "port = " << port << "\n";
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitFor([&] { return Printed("Database connection established"); })) << Output();
  {
    nettest::CRawPeer client;
    ASSERT_NO_FATAL_FAILURE(Connect(client, port));
    EXPECT_EQ(Ask(client, CRegisterUser("ann", "first")), Lines{"registerresponce 1"});
  }
  EXPECT_EQ(Terminate(), 0);

  const auto setPassword = [&](const char* name, const char* password)
  {
    // The password reaches the program through the pipe and not as an argument. The shell gives
    // the status of the pipe's last command, which is the program's own. Names and passwords stand
    // in single quotes and so must not contain one.
    const std::string command = "cd '" + m_Folder.string() + "' && printf '%s\\n' '" + password + "' | '" +
                                m_Program.string() + "' --set-password '" + name + "' > setpassword.txt 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(setPassword("nobody", "second"), 1);
  // Read before the next call, which writes the same file from the start again.
  EXPECT_NE(ReadFile(m_Folder / "setpassword.txt").find("No account named nobody."), std::string::npos);
  EXPECT_EQ(setPassword("ann", "second"), 0);
  EXPECT_EQ(ReadFile(m_Folder / "setpassword.txt").find("second"), std::string::npos);

  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitFor([&] { return Printed("Database connection established"); })) << Output();
  {
    nettest::CRawPeer client;
    ASSERT_NO_FATAL_FAILURE(Connect(client, port));
    // The old password has to fail as well as the new one work; a change that merely added a
    // password would pass the second check alone.
    EXPECT_EQ(Ask(client, CRequestLogin("ann", "first")), Lines{"loginresponce 2"});
    EXPECT_EQ(Ask(client, CRequestLogin("ann", "second")), (Lines{"loginresponce 1", "motd "}));
  }
  EXPECT_EQ(Terminate(), 0);
}

TEST_F(LobbyProgramTest, TwoClientsChatInAChannelOnTheFileAndOnTheDatabaseServer)
{
  // Stands outside the loop but is made in the PostgreSQL round alone. The SQLite round writes no
  // database settings and uses the default file in the test's folder. Both start without accounts,
  // so ann and bob can be registered in each.
  FreshLobbyDatabase server;
  for (const char* engine : LOBBY_ENGINES)
  {
    std::string settings;
    if (std::string(engine) != "sqlite")
    {
      ASSERT_NO_FATAL_FAILURE(server.Make(engine));
      settings = server.Settings();
    }
    const CReservedPort reserved;
    const uint16_t port = reserved.Get();
    std::ofstream(m_Folder / "metaserver.txt")
        << settings << "port = " << port
        << "\nchannellist = { channel = { name = \"main\" } channel = { name = \"locked\" password = \"door\" } }\n";
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitFor([&] { return Printed("Database connection established"); })) << Output();
    ASSERT_NO_FATAL_FAILURE(ExpectTwoUsersChat(port)) << engine;
    EXPECT_EQ(Terminate(), 0) << engine;
    // "door" is the locked channel's password, which bob sent and the settings contain.
    EXPECT_EQ(Output().find("door"), std::string::npos) << engine;
  }
}

TEST_F(LobbyProgramTest, AGameIsAnnouncedJoinedWithdrawnAndItsRowOutlivesARestartOnBothEngines)
{
  for (const char* engine : LOBBY_ENGINES)
  {
    SCOPED_TRACE(engine);
    FreshLobbyDatabase database;
    ASSERT_NO_FATAL_FAILURE(database.Make(engine));
    const CReservedPort reserved;
    const uint16_t port = reserved.Get();
    std::ofstream(m_Folder / "metaserver.txt")
        << database.Settings() << "port = " << port << "\nchannellist = { channel = { name = \"main\" } }\n";
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitFor([&] { return Printed("Database connection established"); })) << Output();
    nettest::CRawPeer ann;
    nettest::CRawPeer bob;
    ASSERT_NO_FATAL_FAILURE(Connect(ann, port));
    ASSERT_NO_FATAL_FAILURE(Connect(bob, port));
    const int32_t annId = LogIn(ann, "ann", false);
    const int32_t bobId = LogIn(bob, "bob", false);
    ASSERT_TRUE(ann.Send(0, WriteCommandBytes(CJoinChannel("main", "", annId, {}, "ann", "secret"))));
    All(ann, ann.Commands().size() + 2);
    ASSERT_TRUE(bob.Send(0, WriteCommandBytes(CJoinChannel("main", "", bobId, {}, "bob", "secret"))));
    All(bob, bob.Commands().size() + 2);
    // Ann also hears that bob has joined. Waiting for it here keeps that line out of the replies
    // counted from seenAnn on.
    All(ann, ann.Commands().size() + 1);

    size_t seenAnn = ann.Commands().size();
    size_t seenBob = bob.Commands().size();
    // The game is announced with a blank date and a digest of its password. The checks below show
    // what comes back instead: an identity, the host's address, today's date and "*" in place of
    // the password.
    auto duel = std::make_unique<CMetaserverGame>(2, 0, 4444, "Duel", "ann", false, MakeGamePasswordDigest("pw"),
                                                  CLobbyDateTime{});
    ASSERT_TRUE(ann.Send(0, WriteCommandBytes(CAnnounceGame(std::move(duel), true, "ann", "secret"))));
    All(ann, seenAnn + 2);
    const Lines fromAnn = After(ann, seenAnn);
    EXPECT_EQ(fromAnn, (Lines{"left ann", "announcedone Duel"}));
    // Owns the commands that done and game refer to, so it has to outlive the checks on them. The
    // announcement is the second new reply, after "left ann", hence the index one past seenAnn.
    const std::vector<std::unique_ptr<CCommand>> received = ann.Commands();
    const auto* done = dynamic_cast<const CAnnounceDone*>(received.at(seenAnn + 1).get());
    ASSERT_NE(done, nullptr);
    ASSERT_NE(done->GetGame(), nullptr);
    const CMetaserverGame& game = *done->GetGame();
    EXPECT_GT(game.GetIdentity(), 0);
    EXPECT_EQ(game.GetAddress(), htonl(INADDR_LOOPBACK)) << "the address the host's connection came from";
    EXPECT_EQ(game.GetPort(), 1638);
    // The first ten characters hold the date, so the time that passes between announcing and
    // checking does not matter.
    EXPECT_EQ(FormatLobbyDateTime(game.GetDateTime()).GetString().substr(0, 10),
              FormatLobbyDateTime(GetLobbyDateTime()).GetString().substr(0, 10)) << "today, in UTC";
    EXPECT_EQ(game.GetPassword(), "*");
    const std::string identity = std::to_string(game.GetIdentity());
    EXPECT_TRUE(WaitFor([&] { return Printed("ann creates game Duel with id " + identity); })) << Output();
    All(bob, seenBob + 1);
    EXPECT_EQ(After(bob, seenBob), Lines{"left ann"});

    // A wrong digest leaves bob in the channel, where he still hears himself; the right one takes him into the game.
    seenBob = bob.Commands().size();
    ASSERT_TRUE(bob.Send(0, WriteCommandBytes(CJoinGame("ann", true, "guess", "bob", "secret"))));
    ASSERT_TRUE(bob.Send(0, WriteCommandBytes(CChannelMessage("here", bobId, "bob", "secret"))));
    ASSERT_TRUE(bob.Send(0, WriteCommandBytes(CJoinGame("ann", true, "pw", "bob", "secret"))));
    // Two replies are expected for three requests, as the refused join is answered with nothing.
    // The chat line between the two joins shows that bob was still in the channel after the first.
    All(bob, seenBob + 2);
    EXPECT_EQ(After(bob, seenBob), (Lines{"chat \xA7Y" "bob" "\xA7W" ": here", "left bob"}));

    // A connection of the test's own beside the server's. Each call of created asks again, so it
    // can be polled until the server has written or removed a row.
    const std::unique_ptr<CDatabaseConnection> reader = database.Connect();
    const auto created = [&]
    {
      const CQueryResult rows = reader->Query("SELECT id, status, password FROM created_corvane_games ORDER BY id");
      std::vector<CQueryResult::Row> all;
      for (int32_t row = 0; row < rows.GetRowCount(); ++row)
        all.push_back(rows.GetRow(row));
      return all;
    };
    std::vector<CQueryResult::Row> rows = created();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(0).GetString(), identity);
    EXPECT_EQ(rows[0].at(1), "created");
    EXPECT_EQ(rows[0].at(2).GetString().rfind("$argon2id$", 0), 0u);
    EXPECT_NE(rows[0].at(2), MakePasswordDigest("pw"));

    ASSERT_TRUE(ann.Send(0, WriteCommandBytes(CRemoveGame("ann", "ann", "secret"))));
    // Removing a game brings the test no reply to wait for, so the table itself is polled.
    EXPECT_TRUE(WaitFor([&] { return created().empty(); })) << "withdrawn with its row";

    // Announced again and left listed when the server stops: the row stays, the table of games does not.
    seenAnn = ann.Commands().size();
    ASSERT_TRUE(ann.Send(0, WriteCommandBytes(CAnnounceGame(
                                std::make_unique<CMetaserverGame>(2, 0, 0, "Again", "ann", false, "", CLobbyDateTime{}),
                                true, "ann", "secret"))));
    EXPECT_EQ(All(ann, seenAnn + 1).back(), "announcedone Again");
    EXPECT_EQ(Terminate(), 0);
    ASSERT_EQ(created().size(), 1u);

    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitFor([&] { return Printed("Database connection established"); })) << Output();
    // The row is back as it was, yet the server no longer lists the game: bob's attempt to join it
    // by ann's name below brings a warning. The text of that warning is matched exactly as the
    // server spells it.
    EXPECT_EQ(created().at(0).at(1), "created") << "the start-up repair leaves created games";
    nettest::CRawPeer bobAgain;
    ASSERT_NO_FATAL_FAILURE(Connect(bobAgain, port));
    LogIn(bobAgain, "bob", true);
    ASSERT_TRUE(bobAgain.Send(0, WriteCommandBytes(CJoinGame("ann", true, "", "bob", "secret"))));
    EXPECT_TRUE(WaitFor([&] { return Printed("Warning: Atempt to join non-existant game ann"); })) << Output();
    {
      nettest::CRawPeer annAgain;
      ASSERT_NO_FATAL_FAILURE(Connect(annAgain, port));
      LogIn(annAgain, "ann", true);
      ASSERT_TRUE(annAgain.Send(0, WriteCommandBytes(CLogout("ann", "secret"))));
      // Waited for inside the block, while ann's connection is open, so that the row's removal
      // below follows from her logout request and not from the loss of her connection.
      EXPECT_TRUE(WaitFor([&] { return Printed("User ann logged out."); })) << Output();
    }
    EXPECT_TRUE(WaitFor([&] { return created().empty(); })) << "the creator's clean-up at its logout";
    EXPECT_EQ(Terminate(), 0);
    const std::string output = Output();
    EXPECT_EQ(output.find(MakePasswordDigest("pw").GetString()), std::string::npos);
  }
}

TEST_F(LobbyProgramTest, TheClientsLoginHandlerIsAnsweredByTheServerAndTheOfflineAccountSendsNothing)
{
  const CReservedPort reserved;
  const uint16_t port = reserved.Get();
  std::ofstream(m_Folder / "metaserver.txt") << "port = " << port << "\n";
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitFor([&] { return Printed("Database connection established"); })) << Output();
  {
    nettest::CRawPeer registering;
    ASSERT_NO_FATAL_FAILURE(Connect(registering, port));
    for (const char* name : {"ann", "bob"})
      ASSERT_EQ(Ask(registering, CRegisterUser(name, "secret")), Lines{"registerresponce 1"});
  }
  {
    CSqliteConnection database;
    ASSERT_TRUE(database.Open(CString((m_Folder / "metaserver").string()), "", "", ""));
    // Written straight into the file while the server is running. The LOGIN_BANNED expected below
    // therefore also shows that the server looks at the stored status when a user logs in.
    database.Query("UPDATE users SET status = 'ban' WHERE username = 'bob'");
  }

  RealTimeSystem system;
  // The client's session runs in this process and needs a system, the network and an id base, set
  // up in this order. The object is a local one, so the pointer is taken back at the end of the
  // test, after the block has destroyed the session.
  SetSystem(&system);
  ASSERT_TRUE(InitializeNetwork());
  IdRegistry::SetIdBase(1, 0);
  {
    CSession session(CSessionConfiguration("METASERVER_CLIENTSESSION", "127.0.0.1", port, CString(), 1,
                                           SESSION_KIND_CLIENT, CVersion()));
    EXPECT_NE(session.ConnectAndWait(5), 0) << "the server answers who it is";
    ASSERT_TRUE(session.Connect(0)) << "state " << session.GetState();

    struct SCase
    {
      std::string name;
      const char* password;
      int32_t result;
    };
    // One session serves these cases in turn, so the successful login at the end also shows that
    // the refused ones before it left the connection usable. The name of 500 characters is cut to
    // ten in the messages.
    const SCase cases[] = {
        {"ann", "wrong", LOGIN_WRONG_PASSWORD},
        {"nobody", "secret", LOGIN_NO_SUCH_USER},
        {"bob", "secret", LOGIN_BANNED},
        {std::string(500, 'n'), "secret", LOGIN_NO_SUCH_USER},
        // The offline account's name with another password is an ordinary login.
        {"kwel", "other", LOGIN_NO_SUCH_USER},
        {"ann", "secret", LOGIN_DONE},
    };
    for (const SCase& c : cases)
    {
      // A new handler for each case, so no result carries over. The second argument names the
      // offline account; the case "kwel" with another password shows that the name alone does not
      // keep a login from the server.
      CLoginHandler handler(&session, "kwel");
      LoginResults observed(handler);
      handler.Login(CString(c.name), c.password);
      EXPECT_TRUE(WaitFor([&]
      {
        // Hands the replies that have arrived to the handler. Without this call the observer would
        // not be told, however long the wait.
        session.ExecuteCommands();
        return !observed.results.empty();
      })) << c.name.substr(0, 10);
      EXPECT_EQ(observed.results, std::vector<int32_t>{c.result}) << c.name.substr(0, 10);
      EXPECT_EQ(handler.GetUser().GetName(), CString(c.name));
      EXPECT_EQ(handler.GetUser().GetPasswordDigest(), MakePasswordDigest(c.password)) << "only the digest is kept";
      if (c.result == LOGIN_DONE)
        EXPECT_GT(handler.GetUser().GetId(), 0);
    }

    // The offline account: answered at once, nothing reaches the server.
    const size_t received = CountOf(Output(), "COMMAND RECEIVED");
    CLoginHandler offline(&session, "kwel");
    LoginResults observed(offline);
    offline.Login("kwel", "kwel");
    // Checked without executing commands first: the handler must have told its observer before
    // Login returned.
    EXPECT_EQ(observed.results, std::vector<int32_t>{LOGIN_OFFLINE});
    // Gives a request sent by mistake about 200 ms to reach the server and show up in its log;
    // comparing the counts at once could miss it.
    for (int i = 0; i < 20; ++i)
    {
      session.ExecuteCommands();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(CountOf(Output(), "COMMAND RECEIVED"), received);
  }
  IdRegistry::Shutdown();
  SetSystem(nullptr);
  EXPECT_EQ(Terminate(), 0);
}
