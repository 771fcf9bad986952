// kestrel_lobby [--config FILE]: the lobby server. It reads its settings ("metaserver.txt" by default), opens its
// database with the configured engine, listens for lobby clients on the configured port and serves them until
// SIGINT or SIGTERM.
#include "lobby/servernotices.h"
#include "metaserverapplication.h"
#include "metaserverconfiguration.h"
#include "posix/monotoniccounter.h"
#include "net/command.h"
#include "net/session.h"
#include "script/id.h"
#include "script/keywords.h"
#include "core/log.h"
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

namespace
{
constexpr const char* SESSION_NAME = "METASESSION";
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
  std::cerr << "usage: kestrel_lobby [--config FILE]" << std::endl;
  return 1;
}
} // namespace

int main(int argc, char** argv)
{
  std::string configFile = "metaserver.txt";
  for (int i = 1; i < argc; ++i)
  {
    const std::string argument = argv[i];
    if (argument == "--config" && i + 1 < argc)
      configFile = argv[++i];
    else
      return Usage();
  }
  LobbySystem system;
  SetSystem(&system);
  SetLogWriter(new ConsoleLogWriter);
  BuildKeywordTable();
  IdRegistry::SetIdBase(1, 0);
  GetCommandPrototypeTable().Register(std::make_unique<CNotConnected>());
  GetCommandPrototypeTable().Register(std::make_unique<CMotd>());

  CMetaserverConfiguration configuration;
  if (std::filesystem::exists(configFile))
    configuration.ReadFile(CString(configFile));
  else
    std::cout << "No settings file " << configFile << ": the defaults hold." << std::endl;

  const std::string engine = configuration.GetEngine().GetString();
  const std::string where = "engine " + engine + ", host " + configuration.GetDatabaseHost().GetString() + ", port " +
                            std::to_string(configuration.GetPort());
  std::unique_ptr<CDatabaseConnection> database;
  if (engine == CMetaserverConfiguration::ENGINE_SQLITE)
    database = std::make_unique<CSqliteConnection>();
  else
  {
    std::cout << "The lobby database cannot be reached (" << where << "): this server holds no " << engine
              << " engine." << std::endl;
    return 1;
  }

  std::unique_ptr<CSession> session;
  try
  {
    session = std::make_unique<CSession>(SESSION_NAME, LISTEN_ADDRESS, SESSION_KIND_METASERVER, configuration.GetPort(),
                                         CONNECTION_LIMIT, 0, 0, configuration.GetVersion());
  }
  catch (const CException& failure)
  {
    std::cout << "The lobby cannot listen (" << where << "): " << failure.GetDescription() << std::endl;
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
  SetSystem(nullptr);
  SetLogWriter(new NullLogWriter);
  return status;
}
