// One pass of the lobby server over 1,000 chat-sized requests, as its one thread serves every user: each request
// read from its bytes, its sender checked against the logged-in users by name and digest, and one statement with
// bound parameters run on an SQLite database (a chat line stored for its channel). Goal: 20 ms a pass.
#include "lobby/lobbyformats.h"
#include "lobby/metaservercommand.h"
#include "metaserverapplication.h"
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
    if (VerifySender())
      s_Database->Query({"INSERT INTO chat (username, line) VALUES (?, ?)", {GetVerifiedUser(), m_Text}});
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
  {
    CMetaserverApplication application(CMetaserverConfiguration(), &database, nullptr, "bench");
    std::vector<CommandMessage> pass;
    for (int i = 0; i < 1000; ++i)
    {
      const CString user("player" + std::to_string(i % 100));
      if (i < 100)
        application.AddUser(std::make_unique<CMetaserverUser>(user, MakePasswordDigest("pw"), i));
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
  s_Database = nullptr;
  database.Close();
  std::filesystem::remove_all(folder);
  GetCommandPrototypeTable().Clear();
  SetSystem(nullptr);
  IdRegistry::Shutdown();
}
BENCHMARK(BM_ProcessReceivedCommands)->Unit(benchmark::kMillisecond);
} // namespace
