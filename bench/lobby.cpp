// One pass of the lobby server over 1,000 chat-sized requests, as its one thread serves every user: each request
// read from its bytes, its sender checked against the logged-in users by name and digest, one statement with
// bound parameters run on an SQLite database, and the line said in the sender's channel of ten members, one reply
// written for each member to the lobby's session. Goal: 20 ms a pass.
// One login and one registration with the stored passwords' Argon2id limits, which hold up that thread while they
// run. Goal: 40 ms each.
#include "lobby/lobbyformats.h"
#include "lobby/logincommands.h"
#include "lobby/metaservercommand.h"
#include "lobby/metaserveruser.h"
#include "net/session.h"
#include "net/sessionconnection.h"
#include "lobbytables.h"
#include "metaserverapplication.h"
#include "passwordhashing.h"
#include "script/keywords.h"
#include "sqliteconnection.h"
#include "support/scriptedclock.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
CDatabaseConnection* s_Database = nullptr;

// A chat line for a channel: the credentials, the channel and a text of chat length.
class CBenchChat : public CMetaserverCommand
{
public:
  CBenchChat(const CString& user = CString(), const CString& password = CString(), const CString& text = CString())
      : CMetaserverCommand(KEYWORD_MESSAGE, user, password, true, 0, 0), m_Text(text)
  {
  }
  void WriteMembers(ScriptWriter& writer) const override
  {
    CMetaserverCommand::WriteMembers(writer);
    WriteLobbyString(writer, KEYWORD_CHATTEXT, m_Text);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (key == KEYWORD_CHATTEXT)
      ReadLobbyString(reader, m_Text);
    else
      CMetaserverCommand::ReadMember(reader, key);
  }
  void Execute() override
  {
    if (!VerifySender())
      return;
    s_Database->Query({"INSERT INTO chat (username, line) VALUES (?, ?)", {GetVerifiedUser(), m_Text}});
    if (CMetaserverUser* user = FindMetaserverUserDirectory()->FindUser(GetVerifiedUser()))
      user->HandleChatInput(m_Text);
  }
  int32_t GetType() const override { return KEYWORD_MESSAGE; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }

private:
  CString m_Text;
};

void BM_ProcessReceivedCommands(benchmark::State& state)
{
  BuildKeywordTable();
  IdRegistry::SetIdBase(1, 0);
  ScriptedSystem system;
  SetSystem(&system);
  GetCommandPrototypeTable().Register(std::make_unique<CBenchChat>());
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench_lobby_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  CSqliteConnection database;
  database.Open(CString((folder / "lobby").string()), "", "", "");
  database.Query("CREATE TABLE chat (username TEXT, line TEXT)");
  s_Database = &database;
  InitializeNetwork();
  // The replies are written for the transport, which finds no client at their addresses and drops them.
  CSession session(METASESSION, "127.0.0.1", SESSION_KIND_METASERVER, 0, 4000, 0, 0, CVersion("bench"));
  IdRegistry::RegisterSession(METASESSION, &session);
  {
    CMetaserverApplication application(CMetaserverConfiguration(), &database, &session, METASESSION);
    std::vector<CommandMessage> pass;
    for (int i = 0; i < 1000; ++i)
    {
      const CString user("player" + std::to_string(i % 100));
      if (i < 100)
      {
        application.AddUser(std::make_unique<CMetaserverUser>(user, MakePasswordDigest("pw"), i, 0x7F000001,
                                                              static_cast<uint16_t>(2000 + i)));
        application.FindUser(user)->HandleChatInput(CString("/join channel" + std::to_string(i % 10)));
      }
      CommandMessage entry;
      entry.bytes = WriteCommandBytes(CBenchChat(user, "pw", "hello everyone, who is up for a game tonight? " + user));
      entry.sourceName = "METASESSION";
      pass.push_back(std::move(entry));
    }
    for (auto _ : state)
    {
      std::vector<CommandMessage> entries = pass;
      application.ProcessReceivedCommands(entries);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
  }
  IdRegistry::UnregisterName(METASESSION, &session);
  s_Database = nullptr;
  database.Close();
  std::filesystem::remove_all(folder);
  GetCommandPrototypeTable().Clear();
  SetSystem(nullptr);
  IdRegistry::Shutdown();
}
BENCHMARK(BM_ProcessReceivedCommands)->Unit(benchmark::kMillisecond);

// A lobby server on a fresh SQLite file with its tables, for the account benchmarks.
struct SAccountBench
{
  SAccountBench()
      : folder(std::filesystem::temp_directory_path() / ("bench_lobbyaccounts_" + std::to_string(getpid())))
  {
    BuildKeywordTable();
    IdRegistry::SetIdBase(1, 0);
    SetSystem(&system);
    CArgon2PasswordHasher::Initialize();
    SetPasswordHasher(&hasher);
    std::filesystem::create_directories(folder);
    database.Open(CString((folder / "lobby").string()), "", "", "");
    CreateLobbyTables(database, LOBBY_CORVANE);
    application = std::make_unique<CMetaserverApplication>(CMetaserverConfiguration(), &database, nullptr, "");
  }
  ~SAccountBench()
  {
    application.reset();
    std::filesystem::remove_all(folder);
    SetPasswordHasher(nullptr);
    SetSystem(nullptr);
    IdRegistry::Shutdown();
  }
  ScriptedSystem system;
  CArgon2PasswordHasher hasher;
  std::filesystem::path folder;
  CSqliteConnection database;
  std::unique_ptr<CMetaserverApplication> application;
};

void BM_LoginUser(benchmark::State& state)
{
  SAccountBench bench;
  const CString digest = MakePasswordDigest("open sesame");
  RegisterUser("ann", digest);
  for (auto _ : state)
  {
    int32_t id = 0;
    if (LoginUser("ann", digest, id, 0x7F000001, 2000) != LOGIN_DONE)
      state.SkipWithError("the login failed");
    state.PauseTiming();
    bench.application->RemoveUser(bench.application->FindUser("ann"));
    bench.database.Query("UPDATE users SET idletime = 0");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoginUser)->Unit(benchmark::kMillisecond);

void BM_RegisterUser(benchmark::State& state)
{
  SAccountBench bench;
  const CString digest = MakePasswordDigest("open sesame");
  int32_t count = 0;
  for (auto _ : state)
    if (RegisterUser(CString("player" + std::to_string(++count)), digest) != REGISTER_DONE)
      state.SkipWithError("the registration failed");
}
BENCHMARK(BM_RegisterUser)->Unit(benchmark::kMillisecond);
} // namespace
