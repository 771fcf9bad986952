// kestrel_lobby [--config FILE] [--set-password NAME]: the lobby server. It reads its settings ("metaserver.txt" by
// default), opens its database with the configured engine, listens for lobby clients on the configured port and
// serves them until SIGINT or SIGTERM. With --set-password it stores a password read from standard input for one
// account instead, and ends.
#include "lobby/lobbycommands.h"
#include "lobby/logincommands.h"
#include "metaserverapplication.h"
#include "metaserverconfiguration.h"
#include "lobbytables.h"
#include "passwordhashing.h"
#include "posix/monotoniccounter.h"
#include "net/command.h"
#include "net/session.h"
#include "script/id.h"
#include "script/keywords.h"
#include "core/log.h"
#include "postgresconnection.h"
#include "sqliteconnection.h"
#include "system/highperformanceclock.h"
#include "system/systeminterface.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include <termios.h>
#include <unistd.h>

namespace
{
constexpr const char* SESSION_NAME = METASESSION;
constexpr int32_t CONNECTION_LIMIT = 4000;
// Every address of the machine.
constexpr const char* LISTEN_ADDRESS = "0.0.0.0";

// The loop runs by the system's monotonic clock.
class LobbySystem : public CNullSystem
{
public:
  CClock* CreateClock() override { return new CHighPerformanceClock(GetMonotonicCounter()); }
  void Sleep(uint32_t milliseconds) override
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

// Every log line on standard output.
class ConsoleLogWriter : public LogWriter
{
public:
  void Write(uint32_t, const std::string& file, int line, const std::string& text) override
  {
    std::cout << "[" << file << ":" << line << "]: " << text << std::flush;
  }
};

CMetaserverApplication* s_Application = nullptr;

extern "C" void StopOnSignal(int)
{
  if (s_Application != nullptr)
    s_Application->Stop();
}

int Usage()
{
  std::cerr << "usage: kestrel_lobby [--config FILE] [--set-password NAME]" << std::endl;
  return 1;
}

// One line of standard input, not echoed when it is a terminal; the line end is not part of it.
std::string ReadPasswordLine()
{
  termios saved{};
  const bool terminal = isatty(STDIN_FILENO) != 0 && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal)
  {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::cerr << "Password: " << std::flush;
  }
  std::string line;
  std::getline(std::cin, line);
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  if (terminal)
  {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::cerr << std::endl;
  }
  return line;
}

// The account's stored password becomes the Argon2id string of the typed password's digest.
int SetPassword(const CMetaserverConfiguration& configuration, CDatabaseConnection& database, const CString& name,
                CPasswordHasher& hasher)
{
  const CMetaserverConfiguration& c = configuration;
  if (!database.Open(c.GetDatabaseName(), c.GetDatabaseHost(), c.GetDatabaseUser(), c.GetDatabasePassword()))
  {
    std::cout << "The lobby database cannot be reached: " << database.GetLastError().GetCharPtr() << std::endl;
    return 1;
  }
  try
  {
    CreateLobbyTables(database, c.GetGameName());
    const CString table = GetLobbyTableNames(c.GetGameName()).accounts;
    const CQueryResult rows =
        database.Query({("SELECT username FROM " + table + " WHERE username = ?").GetCharPtr(), {name}});
    bool found = false;
    for (int32_t row = 0; row < rows.GetRowCount(); ++row)
      found = found || rows.GetCell(row, 0) == name;
    if (!found)
    {
      std::cout << "No account named " << name.GetCharPtr() << "." << std::endl;
      return 1;
    }
    const CString stored = hasher.Hash(MakePasswordDigest(CString(ReadPasswordLine())));
    if (stored.IsEmpty())
    {
      std::cout << "The password could not be hashed." << std::endl;
      return 1;
    }
    database.Query({("UPDATE " + table + " SET password = ? WHERE username = ?").GetCharPtr(), {stored, name}});
  }
  catch (const CDatabaseException& failure)
  {
    std::cout << "The password was not stored: " << failure.GetText() << std::endl;
    return 1;
  }
  std::cout << "The password of " << name.GetCharPtr() << " is stored." << std::endl;
  return 0;
}
} // namespace

int main(int argc, char** argv)
{
  std::string configFile = "metaserver.txt";
  const char* passwordAccount = nullptr;
  for (int i = 1; i < argc; ++i)
  {
    const std::string argument = argv[i];
    if (argument == "--config" && i + 1 < argc)
      configFile = argv[++i];
    else if (argument == "--set-password" && i + 1 < argc)
      passwordAccount = argv[++i];
    else
      return Usage();
  }
  if (!CArgon2PasswordHasher::Initialize())
  {
    std::cout << "The password library cannot start." << std::endl;
    return 1;
  }
  CArgon2PasswordHasher hasher;
  LobbySystem system;
  SetSystem(&system);
  SetLogWriter(new ConsoleLogWriter);
  BuildKeywordTable();
  IdRegistry::SetIdBase(1, 0);
  RegisterLobbyCommandPrototypes();

  CMetaserverConfiguration configuration;
  if (std::filesystem::exists(configFile))
    configuration.ReadFile(CString(configFile));
  else
    std::cout << "No settings file " << configFile << ": the defaults hold." << std::endl;

  const std::string engine = configuration.GetEngine().GetString();
  // Where the database was looked for: the settings' host and the lobby's port for the file engine, the
  // database server's host and port for the other (or the address itself when it does not read).
  std::string where = "engine " + engine + ", host " + configuration.GetDatabaseHost().GetString() + ", port " +
                      std::to_string(configuration.GetPort());
  std::unique_ptr<CDatabaseConnection> database;
  if (engine == CMetaserverConfiguration::ENGINE_POSTGRESQL)
  {
    database = std::make_unique<CPostgresConnection>();
    CString host;
    CString port;
    if (SplitDatabaseAddress(configuration.GetDatabaseHost(), host, port))
      where = "engine " + engine + ", host " + host.GetString() + ", port " + port.GetString();
    else
      where = "engine " + engine + ", address " + configuration.GetDatabaseHost().GetString();
  }
  else
    database = std::make_unique<CSqliteConnection>();
  if (passwordAccount != nullptr)
  {
    const int status = SetPassword(configuration, *database, CString(passwordAccount), hasher);
    database->Close();
    GetCommandPrototypeTable().Clear();
    SetSystem(nullptr);
    SetLogWriter(new NullLogWriter);
    return status;
  }
  SetPasswordHasher(&hasher);

  std::unique_ptr<CSession> session;
  try
  {
    session = std::make_unique<CSession>(SESSION_NAME, LISTEN_ADDRESS, SESSION_KIND_METASERVER, configuration.GetPort(),
                                         CONNECTION_LIMIT, 0, 0, configuration.GetVersion());
  }
  catch (const CException& failure)
  {
    std::cout << "The lobby cannot listen (engine " << engine << ", host " << LISTEN_ADDRESS << ", port "
              << configuration.GetPort() << "): " << failure.GetDescription() << std::endl;
    return 1;
  }
  // Answers find the session by its name.
  IdRegistry::RegisterSession(SESSION_NAME, session.get());

  int status = 0;
  {
    CMetaserverApplication application(configuration, database.get(), session.get(), SESSION_NAME);
    s_Application = &application;
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    if (!application.Run())
    {
      std::cout << "The lobby database cannot be reached (" << where << "): " << database->GetLastError().GetCharPtr()
                << std::endl;
      status = 1;
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    s_Application = nullptr;
  }
  IdRegistry::UnregisterName(SESSION_NAME, session.get());
  session.reset();
  GetCommandPrototypeTable().Clear();
  IdRegistry::Shutdown();
  SetPasswordHasher(nullptr);
  SetSystem(nullptr);
  SetLogWriter(new NullLogWriter);
  return status;
}
