// The lobby's tables on both engines: every table the game's name asks made on a fresh database and none a second
// time, the column positions callers read after a select of all columns, and the start-up repair on them.
#include "lobbydatabases.h"
#include "lobbytables.h"
#include "metaserverapplication.h"

#include "kestrellib/net/sessiontesting.h"
#include "script/keywords.h"
#include "support/scriptedclock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The parameter is an engine's name from LOBBY_ENGINES, so each test body runs once per engine, on
// a database made for that run alone. Expected ids such as 1 rest on that freshness.
class LobbyTablesTest : public ::testing::TestWithParam<const char*>
{
protected:
  void SetUp() override
  {
    // A fatal assertion inside Make returns only from Make itself; the macro ends SetUp too, so no
    // connection is tried on a database that was not made.
    ASSERT_NO_FATAL_FAILURE(m_Database.Make(GetParam()));
    m_Connection = m_Database.Connect();
    ASSERT_TRUE(m_Connection->IsOpen());
  }
  // Gives the names CreateLobbyTables reports as made, in its order, as std::string so that whole
  // lists can be compared. An empty list means that no table was missing.
  std::vector<std::string> Create(const char* game)
  {
    std::vector<std::string> made;
    for (const CString& name : CreateLobbyTables(*m_Connection, game))
      made.push_back(name.GetString());
    return made;
  }
  CQueryResult::Row All(const std::string& select) { return m_Connection->Query(select.c_str()).GetRow(0); }

  // Declared before the connection and so destroyed after it, as members go in reverse order.
  FreshLobbyDatabase m_Database;
  std::unique_ptr<CDatabaseConnection> m_Connection;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, LobbyTablesTest, ::testing::ValuesIn(LOBBY_ENGINES));

TEST_P(LobbyTablesTest, EachGameGetsItsTablesOnceAndTheFixedNamesAlways)
{
  struct SCase
  {
    const char* game;
    std::vector<std::string> tables;
  };
  // The cases share one database, so their order counts. Five names are fixed, and corvane adds
  // only corvane_users, because its games table is itself a fixed one: 5 + 1 = 6. The other game
  // then finds those five and adds its own two.
  const SCase cases[] = {
      {"corvane",
       {"users", "corvane_users", "created_corvane_games", "corvane_stored_games", "users_in_corvanegames",
        "corvane_ladder"}},
      {"other",
       {"other_users", "created_other_games"}},
  };
  for (const SCase& c : cases)
  {
    EXPECT_EQ(Create(c.game), c.tables) << c.game;
    EXPECT_TRUE(Create(c.game).empty()) << c.game << ": a second start finds the tables";
    for (const std::string& table : c.tables)
      EXPECT_TRUE(m_Connection->HasTable(table.c_str())) << table;
  }
}

TEST_P(LobbyTablesTest, AnotherGameMakesTheFixedTablesToo)
{
  // On an empty database the five fixed tables and the game's own two make seven. There is no
  // corvane_users among them, since the accounts table follows the game's name. The comparison
  // covers the order of creation as well.
  EXPECT_EQ(Create("other"), (std::vector<std::string>{"users", "other_users", "created_corvane_games",
                                                        "created_other_games", "corvane_stored_games",
                                                        "users_in_corvanegames", "corvane_ladder"}));
}

TEST_P(LobbyTablesTest, ASelectOfAllColumnsGivesThePositionsCallersRead)
{
  Create("corvane");
  Create("other");
  // Ids come from the database when an insert leaves them out.
  m_Connection->Query({"INSERT INTO users (username, password, idletime, type, status) VALUES (?, ?, 1, ?, ?)",
                       {"ann", "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA", "admin", "normal"}});
  const CQueryResult::Row account = All("SELECT * FROM users");
  EXPECT_EQ(account, (CQueryResult::Row{"1", "ann", "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA", "1", "admin",
                                        "normal"}));
  // The column user is quoted because the bare word is reserved in PostgreSQL and would not name
  // the column there.
  m_Connection->Query("INSERT INTO corvane_ladder (\"user\", started, finnished, won, lost, draw, score) VALUES "
                      "(1, 1, 0, 0, 0, 0, 1000)");
  const CQueryResult::Row joined =
      All("SELECT * FROM users, corvane_ladder WHERE users.id = corvane_ladder.\"user\"");
  // The account's 6 columns take positions 0 to 5 and the ladder's 7 take 6 to 12, so a column
  // added to users would shift every ladder position. The size is asserted so that a shorter row
  // ends the test before it is indexed.
  ASSERT_EQ(joined.size(), 13u);
  EXPECT_EQ(joined[6], "1") << "the ladder's user";
  EXPECT_EQ(joined[12], "1000") << "the score, as text alike on both engines";
  // A whole score reads back without a decimal point, yet the column must keep a fraction too.
  m_Connection->Query("UPDATE corvane_ladder SET score = 1012.5");
  EXPECT_EQ(All("SELECT score FROM corvane_ladder")[0], "1012.5");

  m_Connection->Query({"INSERT INTO other_users (username, password, type, status, idletime, salt) VALUES (?, ?, ?, "
                       "?, 1, '')",
                       {"bob", "$argon2id$...", "administrator", "ban"}});
  const CQueryResult::Row other = All("SELECT * FROM other_users");
  // Here the name stands at 5, not at 1 as in users. Positions 1 to 4 belong to columns the insert
  // leaves out, and their values are not checked.
  ASSERT_EQ(other.size(), 11u);
  EXPECT_EQ(other[0], "1");
  EXPECT_EQ(other[5], "bob");
  EXPECT_EQ(other[6], "$argon2id$...");
  EXPECT_EQ(other[7], "administrator");
  EXPECT_EQ(other[8], "ban");
  EXPECT_EQ(other[9], "1");
  EXPECT_EQ(other[10], "") << "the salt is written empty";

  m_Connection->Query({"INSERT INTO created_corvane_games (name, creator, status, ladder, password, created, type) "
                       "VALUES (?, ?, 'created', 1, '', ?, 'CORVANE_NORMAL')",
                       {"war", "ann", "2026-12-30 18:00"}});
  EXPECT_EQ(All("SELECT * FROM created_corvane_games"),
            (CQueryResult::Row{"1", "war", "ann", "created", "1", "", "2026-12-30 18:00", "CORVANE_NORMAL"}));
  m_Connection->Query({"INSERT INTO created_other_games (name, creator, status, password, created) VALUES (?, ?, "
                       "'RUNNING', 'door', ?)",
                       {"peace", "bob", "2026-12-30 18:01"}});
  // Without the ladder and type columns this table has six, so the password is read at 4 and the
  // creation time at 5, against 5 and 6 in corvane's table.
  EXPECT_EQ(All("SELECT * FROM created_other_games"),
            (CQueryResult::Row{"1", "peace", "bob", "RUNNING", "door", "2026-12-30 18:01"}));
  // With no column list the values go in by position, so these two inserts depend on the column
  // order as much as the selects do.
  m_Connection->Query("INSERT INTO corvane_stored_games VALUES (1, 'AAEC')");
  m_Connection->Query("INSERT INTO users_in_corvanegames VALUES (1, 1)");
  EXPECT_EQ(All("SELECT * FROM corvane_stored_games"), (CQueryResult::Row{"1", "AAEC"}));
  EXPECT_EQ(All("SELECT * FROM users_in_corvanegames"), (CQueryResult::Row{"1", "1"}));
}

TEST_P(LobbyTablesTest, TheServersStartMakesTheTablesAndClearsTheLoggedInFlags)
{
  BuildKeywordTable();
  IdRegistry::SetIdBase(1, 0);
  ScriptedSystem system;
  SetSystem(&system);
  std::unique_ptr<CSession> session = MakeLocalSession(METASESSION);
  Create("corvane");
  m_Connection->Query("INSERT INTO users (username, idletime) VALUES ('ann', 1)");
  // The id 1 is the one ann has just received as the first account of a fresh database.
  m_Connection->Query("INSERT INTO corvane_users (id, idletime, loggedin) VALUES (1, 1, 4)");
  m_Connection->Query("INSERT INTO created_corvane_games (creator, status) VALUES ('ann', 'RUNNING_LOBBY')");
  CMetaserverConfiguration configuration;
  testing::internal::CaptureStdout();
  {
    // The inner block destroys the application before the output is read and the connection opened
    // again. The application gets a plain pointer; the fixture keeps the ownership.
    CMetaserverApplication application(configuration, m_Connection.get(), session.get(), METASESSION);
    application.CreateTables();
    application.ResetDatabase();
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Reading channels...\n0 Channels Read.\n")
      << "no table missing, none failing";
  ASSERT_TRUE(m_Connection->Open(m_Database.GetName().c_str(), m_Database.GetAddress().c_str(),
                                 m_Database.GetUser().c_str(), m_Database.GetPassword().c_str()));
  // Only idletime is reset, as it is the flag that marks an account as logged in; loggedin is a
  // running count of logins and must keep its 4.
  EXPECT_EQ(All("SELECT idletime, loggedin FROM corvane_users"), (CQueryResult::Row{"0", "4"}));
  // Kept from the repair of the account table: after a crash its flags would keep everybody out.
  EXPECT_EQ(All("SELECT idletime FROM users"), (CQueryResult::Row{"0"}));
  EXPECT_EQ(All("SELECT status FROM created_corvane_games"), (CQueryResult::Row{"SAVED"}));
  // The session goes first, while the system it was made under is still set; the pointer is then
  // cleared because it refers to a local object.
  session.reset();
  SetSystem(nullptr);
  IdRegistry::Shutdown();
}
