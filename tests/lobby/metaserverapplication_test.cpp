// The lobby server application: its start on a database that does not open, the entries it reads and
// executes, the idle step's logout, lost connections matched by address and port, the message of the day and
// the start-up repair of both user tables.
#include "metaserverapplication.h"

#include "core/log.h"
#include "kestrellib/net/sessiontesting.h"
#include "lobby/lobbyformats.h"
#include "lobby/servernotices.h"
#include "script/keywords.h"
#include "sqliteconnection.h"
#include "support/recordinglog.h"
#include "support/scriptedclock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// NotingCommand objects are rebuilt from bytes during the tests, so no pointer can be handed to
// the one that runs. These two globals lead it back to the fixture: SetUp sets them, TearDown
// clears them, and Execute dereferences both without a check.
std::vector<std::string>* s_Executed = nullptr;
CDatabaseConnection* s_Database = nullptr;

// A request kind that notes its value when it runs, and throws for the value "throw".
class NotingCommand : public CCommand
{
public:
  // The default argument lets the fixture register an instance without text as the prototype.
  explicit NotingCommand(const CString& text = CString()) : CCommand(KEYWORD_CHATTEXT, true, 0, 0), text(text) {}
  void WriteMembers(ScriptWriter& writer) const override
  {
    CCommand::WriteMembers(writer);
    // The text travels under KEYWORD_NAME after the base class's members. ReadMember must take the
    // same key and leave the others to CCommand, or the text would be lost on the way.
    WriteLobbyString(writer, KEYWORD_NAME, text);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (key == KEYWORD_NAME)
      ReadLobbyString(reader, text);
    else
      CCommand::ReadMember(reader, key);
  }
  void Execute() override
  {
    // The row is inserted before the throw, so a failing command leaves a statement behind that
    // has to be undone. The value is noted only after the throw, so s_Executed lists just the
    // commands that ran to their end.
    s_Database->Query({"INSERT INTO users (username, idletime) VALUES (?, 0)", {text}});
    if (text == "throw")
      throw std::runtime_error("no luck");
    s_Executed->push_back(text.GetString());
  }
  int32_t GetType() const override { return KEYWORD_CHATTEXT; }
  bool IsControlCommand() const override { return true; }
  bool IsValid() const override { return true; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override { return CloneAs(*this, sourceName); }
  CString text;
};

class SleepingSystem : public ScriptedSystem
{
public:
  // Records the wait instead of waiting, so a test can check the length of a pause without
  // spending the time.
  void Sleep(uint32_t milliseconds) override { sleeps.push_back(milliseconds); }
  std::vector<uint32_t> sleeps;
};

// Fails at Open and counts the statements it is sent, which lets a test show that none was tried
// after the failure.
class RefusingDatabase : public CDatabaseConnection
{
public:
  bool Open(const CString&, const CString&, const CString&, const CString&) override { return false; }
  bool IsOpen() const override { return false; }
  CString GetLastError() const override { return "refused"; }
  bool HasTable(const CString&) override { return false; }
  const char* GetGeneratedIdType() const override { return "INTEGER"; }
  void Close() override {}
  CQueryResult Query(const CDatabaseStatement&) override
  {
    ++queries;
    return {};
  }
  int queries = 0;
};

CommandMessage Entry(const std::string& bytes)
{
  CommandMessage entry;
  entry.bytes = CByteBlob(bytes.data(), static_cast<uint32_t>(bytes.size()));
  entry.senderAddress = 0x7F000001;
  entry.senderPort = 5000;
  entry.sourceName = "METASESSION";
  return entry;
}

// Answers the bytes of a command as a string. It is built from a begin and an end pointer, because
// the bytes are binary and may hold zeros.
std::string Wire(const CCommand& command)
{
  const CByteBlob bytes = WriteCommandBytes(command);
  return std::string(bytes.GetData(), bytes.GetData() + bytes.GetSize());
}

// Gives each test an empty folder, an open database with a users table, a local session and a
// clock set by hand. The application itself is made by the test through Make, so that files and
// settings can be prepared first.
class MetaserverApplicationTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    BuildKeywordTable();
    IdRegistry::SetIdBase(1, 0);
    SetSystem(&m_System);
    s_Executed = &m_Executed;
    s_Database = &m_Database;
    // This is the only kind the fixture registers; an entry of another kind, such as a CMotd,
    // therefore finds no prototype.
    GetCommandPrototypeTable().Register(std::make_unique<NotingCommand>());
    // The process id in the name keeps test processes running side by side out of each other's
    // folder. Remains of an earlier run with the same id are removed before the folder is made.
    m_Folder = fs::absolute(fs::path(testing::TempDir()) / ("lobbyapp_" + std::to_string(getpid())));
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
    // The working folder belongs to the whole process, so the old one is kept here and put back in
    // TearDown.
    m_Before = fs::current_path();
    // The server reads "motd.txt" in its working folder.
    fs::current_path(m_Folder);
    ASSERT_TRUE(m_Database.Open("lobby", "", "", ""));
    // The other tables are left out on purpose: a test that needs them creates them, and the
    // start-up repair test counts on their absence.
    m_Database.Query("CREATE TABLE users (username TEXT, idletime INTEGER)");
    m_Session = MakeLocalSession("METASESSION");
  }
  void TearDown() override
  {
    // The application holds plain pointers to the session and the database, so it has to go before
    // either of them.
    m_Application.reset();
    m_Session.reset();
    m_Database.Close();
    // The process leaves the folder before the folder is deleted.
    fs::current_path(m_Before);
    fs::remove_all(m_Folder);
    GetCommandPrototypeTable().Clear();
    s_Executed = nullptr;
    s_Database = nullptr;
    SetSystem(nullptr);
    IdRegistry::Shutdown();
  }

  // Builds the application on the given database, or on the fixture's own for null. The new
  // application is constructed before the assignment destroys an old one, so a test that makes
  // several resets m_Application in between.
  CMetaserverApplication& Make(CDatabaseConnection* database = nullptr)
  {
    m_Application = std::make_unique<CMetaserverApplication>(m_Configuration, database != nullptr ? database : &m_Database,
                                                              m_Session.get(), "METASESSION");
    return *m_Application;
  }
  // Reads the idle time stored in the users table, which is not the counter the user's session
  // keeps in memory.
  std::string IdleOf(const char* name)
  {
    return m_Database.Query({"SELECT idletime FROM users WHERE username = ?", {name}}).GetCell(0, 0).GetString();
  }

  SleepingSystem m_System;
  std::vector<std::string> m_Executed;
  fs::path m_Folder;
  fs::path m_Before;
  CSqliteConnection m_Database;
  CMetaserverConfiguration m_Configuration;
  std::unique_ptr<CSession> m_Session;
  std::unique_ptr<CMetaserverApplication> m_Application;
};
} // namespace

TEST_F(MetaserverApplicationTest, ADatabaseThatDoesNotOpenEndsTheRunAfterTwoSecondsWithNothingReset)
{
  // The application keeps a pointer to this local object but lives in the fixture, so the test has
  // to destroy it before it returns.
  RefusingDatabase refusing;
  testing::internal::CaptureStdout();
  CMetaserverApplication& application = Make(&refusing);
  EXPECT_FALSE(application.Run());
  const std::string printed = testing::internal::GetCapturedStdout();
  // The channel lines come first: they are printed even though the database then fails to open.
  EXPECT_EQ(printed, "Reading channels...\n0 Channels Read.\nMetaserver started. Ctrl-C to quit\n"
                     "Database connection Failed! Exiting.\n");
  // Exactly one pause was asked for, of 2000 milliseconds.
  EXPECT_EQ(m_System.sleeps, std::vector<uint32_t>{2000});
  EXPECT_EQ(refusing.queries, 0);
  EXPECT_EQ(IdRegistry::Find(METASERVER_APPLICATION_ID), &application);
  // Besides ending the use of the local database, this shows that the destructor takes the
  // application out of the id registry. The failed run alone had left it there.
  m_Application.reset();
  EXPECT_EQ(IdRegistry::Find(METASERVER_APPLICATION_ID), nullptr);
}

TEST_F(MetaserverApplicationTest, EntriesThatDoNotReadAreSkippedAndAFailingOneDoesNotStopTheRest)
{
  CMetaserverApplication& application = Make();
  std::string cut = Wire(NotingCommand("cut"));
  // Half of a valid command: the entry begins well but ends before the command is complete.
  cut.resize(cut.size() / 2);
  // Of the five entries the second has no prototype and the third is cut short, so three reach
  // Execute. The fourth throws there, and the last one shows that the loop went on after each kind
  // of failure.
  std::vector<CommandMessage> entries = {
      Entry(Wire(NotingCommand("first"))), Entry(Wire(CMotd("no prototype here"))), Entry(cut),
      Entry(Wire(NotingCommand("throw"))), Entry(Wire(NotingCommand("last"))),
  };
  RecordingLog log({LOG_KESTREL_ERROR});
  application.ProcessReceivedCommands(entries);
  EXPECT_EQ(m_Executed, (std::vector<std::string>{"first", "last"}));
  // The keyword and the exception's text must stand in the same line; two separate lines holding
  // one each would not count.
  bool toldFailure = false;
  for (const SLoggedLine& line : log.Lines())
    toldFailure = toldFailure || (line.text.find("chattext") != std::string::npos &&
                                  line.text.find("no luck") != std::string::npos);
  EXPECT_TRUE(toldFailure) << "the failure is logged with the command's keyword";
  // Three commands inserted a row, "first", "throw" and "last"; two rows remain, in the order the
  // entries were given.
  const CQueryResult stored = m_Database.Query("SELECT username FROM users ORDER BY rowid");
  ASSERT_EQ(stored.GetRowCount(), 2) << "the failed command's statement is undone, the others' committed";
  EXPECT_EQ(stored.GetCell(0, 0).GetString(), "first");
  EXPECT_EQ(stored.GetCell(1, 0).GetString(), "last");
}

// The clock is moved by hand. The calls at 0.9 and 2.0 come less than a second after the last
// counted step and add nothing; those at 1.5 and 2.6 add one second each. Ann goes from 299 to
// 300, which is still allowed, and then to 301, which logs her out, while bob ends at 2.
TEST_F(MetaserverApplicationTest, AUserIdleAboveThreeHundredSecondsIsLoggedOutAtTheNextSecondsStep)
{
  CMetaserverApplication& application = Make();
  // Both rows start at 1, so that a written 0 can be told from a row left alone.
  m_Database.Query("INSERT INTO users VALUES ('ann', 1), ('bob', 1)");
  auto ann = std::make_unique<CMetaserverUser>("ann", MakePasswordDigest("pw"), 1);
  ann->SetIdleSeconds(299);
  ASSERT_TRUE(application.AddUser(std::move(ann)));
  ASSERT_TRUE(application.AddUser(std::make_unique<CMetaserverUser>("bob", MakePasswordDigest("pw"), 2)));
  // The name decides, not the id: a second "ann" is refused although her id 3 is new.
  EXPECT_FALSE(application.AddUser(std::make_unique<CMetaserverUser>("ann", CString(), 3))) << "one session a name";

  testing::internal::CaptureStdout();
  m_System.now = 0.9;
  application.Idle();
  m_System.now = 1.5;
  application.Idle();
  EXPECT_EQ(application.FindUser("ann")->GetIdleSeconds(), 300) << "300 seconds: still in";
  m_System.now = 2.0;
  application.Idle();
  EXPECT_NE(application.FindUser("ann"), nullptr) << "not a whole second more yet";
  m_System.now = 2.6;
  application.Idle();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "User ann logged out.\n");
  EXPECT_EQ(application.FindUser("ann"), nullptr);
  EXPECT_EQ(application.FindUserById(1), nullptr);
  EXPECT_EQ(application.FindUser("bob")->GetIdleSeconds(), 2);
  // The logout writes 0 to ann's row. Bob's row still holds 1 while his counter stands at 2, so
  // the idle step does not store the counters.
  EXPECT_EQ(IdleOf("ann"), "0");
  EXPECT_EQ(IdleOf("bob"), "1");
}

// Both users share one address and differ only in the port, so a match by address alone could pick
// the wrong one.
TEST_F(MetaserverApplicationTest, ALostConnectionLogsOutOnlyTheUserOfItsAddressAndPort)
{
  CMetaserverApplication& application = Make();
  application.AddUser(std::make_unique<CMetaserverUser>("ann", CString(), 1, 0x0A000001, 4000));
  application.AddUser(std::make_unique<CMetaserverUser>("bob", CString(), 2, 0x0A000001, 4001));
  // Machine 7 leaves a record of its client's address and port, those of bob. Machine 8 goes
  // without such a record, so no user can be found for it.
  m_Session->AddMachine(7);
  m_Session->RemoveMachine(7);
  m_Session->AddDepartedClient(7, 0x0A000001, 4001);
  m_Session->AddMachine(8);
  m_Session->RemoveMachine(8);
  testing::internal::CaptureStdout();
  RecordingLog log({LOG_METASERVER});
  application.OnSessionInfo(SESSION_EVENT_STARTED);
  EXPECT_NE(application.FindUser("bob"), nullptr) << "another event changes nothing";
  // One call deals with both lost machines: 7 logs bob out, 8 gives the line about no user. The
  // earlier event had left them waiting.
  application.OnSessionInfo(5);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "User bob logged out.\nConnection lost, no user found though....\n");
  EXPECT_NE(application.FindUser("ann"), nullptr);
  EXPECT_EQ(application.FindUser("bob"), nullptr);
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines()[0].text, "Forced logout user bob\n");
}

TEST_F(MetaserverApplicationTest, TheMessageOfTheDayIsTheFilesFirstToken)
{
  struct SCase
  {
    const char* file;
    const char* motd;
  };
  // Quotes keep "Hello all" together as one token, without them it ends at the first space. An
  // empty file and a missing one both give an empty message.
  const SCase cases[] = {{"\"Hello all\" and more", "Hello all"}, {"Hello all", "Hello"}, {"", ""}, {nullptr, ""}};
  for (const SCase& c : cases)
  {
    fs::remove(m_Folder / "motd.txt");
    if (c.file != nullptr)
      std::ofstream(m_Folder / "motd.txt", std::ios::binary) << c.file;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Make().GetMotd().GetString(), c.motd) << (c.file != nullptr ? c.file : "no file");
    testing::internal::GetCapturedStdout();
    // Destroyed here so that the next turn's application is not built while this one still exists.
    m_Application.reset();
  }
}

TEST_F(MetaserverApplicationTest, TheStartUpRepairClearsBothUserTablesAndSavesRunningGames)
{
  testing::internal::CaptureStdout();
  // The channel lines come from building the application. Each of the two missing tables then
  // costs one failure line, without an exception reaching the caller.
  Make().ResetDatabase();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Reading channels...\n0 Channels Read.\nFailed to reset Db\nFailed to reset Db\n")
      << "the tables still to come are missing; the one there is repaired";

  m_Database.Query("CREATE TABLE corvane_users (username TEXT, idletime INTEGER)");
  m_Database.Query("CREATE TABLE created_corvane_games (creator TEXT, status TEXT)");
  m_Database.Query("INSERT INTO users VALUES ('ann', 1)");
  m_Database.Query("INSERT INTO corvane_users VALUES ('ann', 1)");
  // Both running states are to become SAVED; a game merely created keeps its status.
  m_Database.Query("INSERT INTO created_corvane_games VALUES ('a', 'RUNNING'), ('b', 'RUNNING_LOBBY'), ('c', 'created')");
  testing::internal::CaptureStdout();
  // The same application repairs again, so no channel lines are printed, and the empty output
  // means that no statement failed.
  m_Application->ResetDatabase();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(IdleOf("ann"), "0");
  EXPECT_EQ(m_Database.Query("SELECT idletime FROM corvane_users").GetCell(0, 0).GetString(), "0");
  CQueryResult games = m_Database.Query("SELECT status FROM created_corvane_games ORDER BY creator");
  EXPECT_EQ(games.GetCell(0, 0).GetString(), "SAVED");
  EXPECT_EQ(games.GetCell(1, 0).GetString(), "SAVED");
  EXPECT_EQ(games.GetCell(2, 0).GetString(), "created");
}

// Follows one game from its replacement through its creator's leaving to its removal, with the
// database rows checked at the end.
TEST_F(MetaserverApplicationTest, AGameWhoseCreatorLeftGoesAtTheNextIdleStepWithItsCreatedRowsOnly)
{
  CMetaserverApplication& application = Make();
  m_Database.Query("CREATE TABLE created_corvane_games (creator TEXT, status TEXT)");
  // Only the first row should go: the second is ann's but running, the third belongs to another
  // creator.
  m_Database.Query("INSERT INTO created_corvane_games VALUES ('ann', 'created'), ('ann', 'RUNNING'), "
                   "('cid', 'created')");
  auto channel = std::make_shared<CMetaserverChannel>("main", 0, false);
  application.AddChannel(channel);
  ASSERT_TRUE(application.AddUser(std::make_unique<CMetaserverUser>("ann", MakePasswordDigest("pw"), 1)));
  CMetaserverUser& ann = *application.FindUser("ann");
  ASSERT_TRUE(ann.JoinChannel(channel.get(), ""));

  application.AddGame(std::make_unique<CMetaserverGame>(1, 0, 1638, "First", "ann", true, "", CLobbyDateTime{}));
  // A second game of the same creator takes the place of the first: "First" is gone, and with
  // "Open" there are two games.
  application.AddGame(std::make_unique<CMetaserverGame>(1, 0, 1638, "Duel", "ann", true, "", CLobbyDateTime{}));
  application.AddGame(std::make_unique<CMetaserverGame>(1, 0, 1638, "Open", "cid", true, "", CLobbyDateTime{}));
  ASSERT_EQ(application.GetGames().size(), 2u) << "one game a creator";
  CMetaserverGame& duel = *application.FindGame("ann");
  EXPECT_EQ(duel.GetName(), "Duel");
  EXPECT_EQ(application.GetGames().back()->GetName(), "Open");

  // Joining a game takes the user out of the channel. The second join is not refused and lists the
  // player twice.
  ann.JoinGame(duel);
  ann.JoinGame(duel);
  EXPECT_EQ(ann.GetChannel(), nullptr);
  EXPECT_TRUE(channel->GetMembers().empty());
  EXPECT_EQ(duel.GetPlayers(), (std::vector<CString>{"ann", "ann"}));

  // A creator without a game is accepted and changes nothing.
  application.RemoveGamesOf("nobody");
  application.Idle();
  EXPECT_NE(application.FindGame("ann"), nullptr) << "the creator is still in";
  // One call is enough although ann is listed twice; the next idle step finds the creator gone.
  duel.RemovePlayer(ann);
  // Well within the second: the games go at every idle step.
  application.Idle();
  EXPECT_EQ(application.FindGame("ann"), nullptr);
  // cid never joined "Open", yet that game stays: a game goes when its creator has left it, not
  // because the creator is absent from it.
  EXPECT_NE(application.FindGame("cid"), nullptr);
  EXPECT_NE(application.FindUser("ann"), nullptr);
  CQueryResult rows = m_Database.Query("SELECT creator, status FROM created_corvane_games ORDER BY creator, status");
  ASSERT_EQ(rows.GetRowCount(), 2);
  // Sorted by creator and then status, the first row is ann's running game and the second is
  // cid's.
  EXPECT_EQ(rows.GetCell(0, 1).GetString(), "RUNNING");
  EXPECT_EQ(rows.GetCell(1, 0).GetString(), "cid");
}
