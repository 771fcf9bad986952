// The lobby server program as it is started: on a free port with a fresh SQLite file it takes a client, logs the
// request it cannot read and answers nothing, and ends with status 0 on SIGTERM; without settings of its own it
// makes "metaserver.sqlite" and uses it again at the next start; a database that does not open ends it with
// status 1 and one line naming the host and port, never the password.
#include "kestrellib/net/networktesting.h"
#include "lobby/metaservercommand.h"
#include "lobby/servernotices.h"
#include "net/sessionmessage.h"
#include "script/keywords.h"
#include "sqliteconnection.h"
#include "support/freeport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
  UnknownRequest() : CMetaserverCommand(KEYWORD_REQUESTLOGIN, PREENTRY, PREENTRY, true, 0, 0) {}
  int32_t GetType() const override { return KEYWORD_REQUESTLOGIN; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
};

std::string ReadFile(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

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

class LobbyProgramTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    m_Program = fs::absolute("kestrel_lobby");
    ASSERT_TRUE(fs::exists(m_Program)) << m_Program;
    m_Folder = fs::absolute(fs::path(testing::TempDir()) / ("lobbyprogram_" + std::to_string(getpid())));
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
    GetCommandPrototypeTable().Register(std::make_unique<CNotConnected>());
    GetCommandPrototypeTable().Register(std::make_unique<CMotd>());
  }
  void TearDown() override
  {
    if (m_Server > 0)
    {
      kill(m_Server, SIGKILL);
      waitpid(m_Server, nullptr, 0);
    }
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
    m_Server = fork();
    if (m_Server == 0)
    {
      if (chdir(m_Folder.c_str()) != 0)
        _exit(127);
      const int output = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(output, STDOUT_FILENO);
      dup2(output, STDERR_FILENO);
      std::vector<char*> argv{const_cast<char*>(m_Program.c_str())};
      for (std::string& argument : arguments)
        argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(m_Program.c_str(), argv.data());
      _exit(127);
    }
    ASSERT_GT(m_Server, 0);
  }
  std::string Output() const { return ReadFile(m_Folder / "output.txt"); }
  bool Printed(const std::string& text) const { return Output().find(text) != std::string::npos; }
  // The exit status, or -1 when it did not end in time.
  int WaitForEnd()
  {
    int status = -1;
    const bool ended = WaitFor([&] { return waitpid(m_Server, &status, WNOHANG) == m_Server; });
    m_Server = 0;
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int Terminate()
  {
    kill(m_Server, SIGTERM);
    return WaitForEnd();
  }

  fs::path m_Program;
  fs::path m_Folder;
  pid_t m_Server = 0;
};
} // namespace

TEST_F(LobbyProgramTest, AClientIsTakenItsUnreadableRequestLoggedAndSigtermEndsWithStatusZero)
{
  const uint16_t port = FreeUdpPort();
  std::ofstream(m_Folder / "metaserver.txt") << "port = " << port << "\n";
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitFor([&] { return Printed("Database connection established"); })) << Output();
  EXPECT_TRUE(fs::exists(m_Folder / "metaserver.sqlite"));

  nettest::CRawPeer client;
  client.StartConnect(port);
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
  ASSERT_TRUE(pumpUntil([&] { return Printed("COMMAND RECEIVED"); }));
  EXPECT_TRUE(pumpUntil([&] { return Printed("Couldn't find command 247"); }));
  // A type request is answered after everything the server had to say before it.
  const size_t before = client.Messages().size();
  client.SendMessage(SESSION_MESSAGE_TYPE_REQUEST, 0);
  ASSERT_TRUE(pumpUntil([&] { return client.Messages().size() > before; }));
  EXPECT_TRUE(client.Commands().empty()) << "nothing is answered";
  EXPECT_EQ(Terminate(), 0) << "ended, and the leak check found nothing";
}

TEST_F(LobbyProgramTest, WithTheDefaultDatabaseTheFileIsMadeOnceAndUsedAgain)
{
  const uint16_t port = FreeUdpPort();
  // Settings elsewhere that name only the port: the database's defaults hold.
  const fs::path settings = m_Folder.parent_path() / ("lobbyport_" + std::to_string(getpid()) + ".txt");
  std::ofstream(settings) << "port = " << port << "\n";
  ASSERT_NO_FATAL_FAILURE(Start({"--config", settings.string()}));
  ASSERT_TRUE(WaitFor([&] { return Printed("Database connection established"); })) << Output();
  EXPECT_EQ(Terminate(), 0);
  ASSERT_TRUE(fs::exists(m_Folder / "metaserver.sqlite"));
  {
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
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(WaitFor([&] { return Printed("Metaserver started"); })) << Output();
  EXPECT_TRUE(Printed("No settings file metaserver.txt: the defaults hold."));
  EXPECT_EQ(Terminate(), 0);
}

TEST_F(LobbyProgramTest, ADatabaseThatDoesNotOpenEndsWithOneLineNamingHostAndPortWithoutThePassword)
{
  std::ofstream(m_Folder / "metaserver.txt")
      << "name = \"no/such/folder/lobby\" address = \"db.invalid\" port = " << FreeUdpPort()
      << " user = \"admin\" password = \"hunter2\"\n";
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(WaitForEnd(), 1);
  const std::string output = Output();
  EXPECT_TRUE(Printed("Database connection Failed! Exiting.")) << output;
  EXPECT_TRUE(Printed("engine sqlite, host db.invalid, port ")) << output;
  EXPECT_EQ(output.find("hunter2"), std::string::npos) << output;
  EXPECT_EQ(output.find(MakePasswordDigest("hunter2").GetCharPtr()), std::string::npos);
}
