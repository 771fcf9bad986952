// The lobby database on both engines (an SQLite file, and the PostgreSQL server scripts/test starts): bound
// parameters holding whatever a player types, rows of text, failures thrown with the engine's message, and a
// failed statement inside a pass's transaction undone alone.
#include "lobbydatabases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Gives each test one open connection to a new database that holds an empty table of users. The
// parameter names the engine, so the tests here run once per engine with the same expectations
// unless IsSqlite picks another. The tests send statements through m_Connection and compare the
// cells as text, numbers included; a failure reaches them as an exception.
class DatabaseConnectionTest : public ::testing::TestWithParam<const char*>
{
protected:
  void SetUp() override
  {
    // A fatal assertion inside Make returns from Make alone. Without this wrapper SetUp would go
    // on and connect to a database that was not made.
    ASSERT_NO_FATAL_FAILURE(m_Database.Make(GetParam()));
    m_Connection = m_Database.Connect();
    ASSERT_TRUE(m_Connection->IsOpen());
    // The tests build on two traits of this table: a second row with the same id is refused, and a
    // column left out of an insert holds NULL.
    m_Connection->Query("CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT, note TEXT)");
  }
  bool IsSqlite() const { return m_Database.GetEngine() == "sqlite"; }

  // Declared before the connection, so it is destroyed after it: members go in reverse order.
  FreshLobbyDatabase m_Database;
  std::unique_ptr<CDatabaseConnection> m_Connection;
};

// A suite of its own, because a parameter list belongs to a whole suite: what concerns a database
// file runs with "sqlite" only.
class SqliteConnectionTest : public DatabaseConnectionTest
{
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseConnectionTest, ::testing::ValuesIn(LOBBY_ENGINES));
INSTANTIATE_TEST_SUITE_P(File, SqliteConnectionTest, ::testing::Values("sqlite"));

TEST_P(SqliteConnectionTest, TheDatabaseIsAFileOfTheNameThatASecondOpenReadsAgain)
{
  const fs::path folder = m_Database.GetFolder();
  EXPECT_TRUE(fs::exists(folder / "lobby.sqlite"));
  // The id may be left out here because SQLite numbers an INTEGER PRIMARY KEY itself; PostgreSQL
  // would refuse the missing key.
  m_Connection->Query({"INSERT INTO users (name) VALUES (?)", {"ann"}});
  m_Connection->Close();
  EXPECT_FALSE(m_Connection->IsOpen());
  CSqliteConnection again;
  // The name goes in without its extension: "lobby" here is the "lobby.sqlite" checked above.
  ASSERT_TRUE(again.Open(CString((folder / "lobby").string()), "", "", ""));
  EXPECT_EQ(again.Query("SELECT name FROM users").GetCell(0, 0).GetString(), "ann");

  CSqliteConnection nowhere;
  // SQLite creates a missing file but no missing folder. Open reports that by its result and the
  // error text, where Query throws.
  EXPECT_FALSE(nowhere.Open(CString((folder / "no such folder" / "lobby").string()), "", "", ""));
  EXPECT_FALSE(nowhere.GetLastError().IsEmpty());
}

TEST_P(DatabaseConnectionTest, ASelectWithoutRowsIsEmptyAndNullCellsAreEmptyText)
{
  EXPECT_TRUE(m_Connection->Query({"SELECT * FROM users WHERE name = ?", {"nobody"}}).IsEmpty());
  EXPECT_TRUE(m_Connection->Query({"INSERT INTO users (id, name) VALUES (1, ?)", {"ann"}}).IsEmpty())
      << "no rows to give";
  const CQueryResult result = m_Connection->Query("SELECT * FROM users");
  ASSERT_EQ(result.GetRowCount(), 1);
  EXPECT_EQ(result.GetRow(0), (CQueryResult::Row{"1", "ann", ""})) << "the columns in table order, NULL as empty text";
}

// Runs statements that must fail one after another on the same connection, so each case also shows
// that the failure before it left the connection usable. The expected text is only searched for
// within the description, as an engine may put more around it.
TEST_P(DatabaseConnectionTest, AStatementThatFailsThrowsTheEnginesMessage)
{
  struct SCase
  {
    const char* name;
    CDatabaseStatement statement;
    const char* sqliteMessage;
    const char* postgresMessage;
  };
  // The first two cases are refused by the engine, in its own words. A wrong number of values
  // gives the same "Bind count" on both: two marks with one value, or no mark with one value.
  const SCase cases[] = {
      {"missing table", {"SELECT * FROM games"}, "no such table: games", "relation \"games\" does not exist"},
      {"syntax", {"SELEC 1"}, "syntax error", "syntax error"},
      {"too few parameters", {"SELECT * FROM users WHERE name = ? AND note = ?", {"ann"}}, "Bind count", "Bind count"},
      {"too many parameters", {"SELECT * FROM users", {"ann"}}, "Bind count", "Bind count"},
  };
  for (const SCase& c : cases)
  {
    const std::string message = IsSqlite() ? c.sqliteMessage : c.postgresMessage;
    try
    {
      m_Connection->Query(c.statement);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.name << " did not throw";
    }
    catch (const CDatabaseException& failure)
    {
      EXPECT_NE(failure.GetDescription().find(message), std::string::npos) << c.name << ": " << failure.GetText();
      EXPECT_EQ(m_Connection->GetLastError().GetString(), failure.GetDescription());
    }
  }
  EXPECT_TRUE(m_Connection->Query("SELECT * FROM users").IsEmpty()) << "the connection goes on";
}

TEST_P(DatabaseConnectionTest, WhatAPlayerTypesIsStoredAndFoundUnchanged)
{
  // Each name would change a statement it was pasted into or is easily lost on the way: quotes, a
  // second statement, a comment, the parameter mark itself, a backslash, nothing at all. In the
  // last, \xE9 followed by a space is not valid UTF-8, so the bytes must come back as single-byte
  // text.
  const char* const names[] = {"o'brien", "ann; DROP TABLE users; --", "\"quoted\" -- tail", "?", "back\\slash", "",
                               "caf\xE9 \xA7Y"};
  // Counted here because PostgreSQL gives this id no value of its own; the names get 1 to 7.
  int id = 0;
  for (const char* name : names)
    m_Connection->Query({"INSERT INTO users (id, name, note) VALUES (?, ?, ?)",
                         {CString(std::to_string(++id)), name, CString("note of ") + name}});
  for (const char* name : names)
  {
    const CQueryResult found = m_Connection->Query({"SELECT name, note FROM users WHERE name = ?", {name}});
    ASSERT_EQ(found.GetRowCount(), 1) << name;
    EXPECT_EQ(found.GetCell(0, 0).GetString(), name);
    EXPECT_EQ(found.GetCell(0, 1).GetString(), std::string("note of ") + name);
  }
  // Seven names, seven rows: the DROP TABLE among them was stored, not run.
  EXPECT_EQ(m_Connection->Query("SELECT COUNT(*) FROM users").GetCell(0, 0).GetString(), "7");
  // Were the quoted mark counted, one value would be missing and the query would throw. The count
  // is 0 because the row named "?" has the note "note of ?".
  EXPECT_EQ(m_Connection->Query({"SELECT COUNT(*) FROM users WHERE note = '?'"}).GetCell(0, 0).GetString(), "0")
      << "a quoted question mark is text, not a parameter";
}

// After an error PostgreSQL refuses the further statements of a transaction until a rollback.
// Unless the connection undoes the failed insert by itself, bob's insert would throw and COMMIT
// would discard ann as well.
TEST_P(DatabaseConnectionTest, AFailedStatementInsideATransactionIsUndoneAloneAndTheTransactionGoesOn)
{
  m_Connection->Query("BEGIN");
  m_Connection->Query({"INSERT INTO users (id, name) VALUES (1, ?)", {"ann"}});
  EXPECT_THROW(m_Connection->Query({"INSERT INTO users (id, name) VALUES (1, ?)", {"twice"}}), CDatabaseException);
  m_Connection->Query({"INSERT INTO users (id, name) VALUES (2, ?)", {"bob"}});
  m_Connection->Query("COMMIT");
  const CQueryResult names = m_Connection->Query("SELECT name FROM users ORDER BY id");
  ASSERT_EQ(names.GetRowCount(), 2);
  EXPECT_EQ(names.GetCell(0, 0).GetString(), "ann");
  EXPECT_EQ(names.GetCell(1, 0).GetString(), "bob");
}

TEST_P(DatabaseConnectionTest, AStatementRunAgainSeesTheTablesAsTheyAreNow)
{
  // One statement object is used throughout, so its text stays the same while the table behind it
  // changes from three columns to two.
  const CDatabaseStatement select{"SELECT * FROM users WHERE name = ?", {"ann"}};
  m_Connection->Query({"INSERT INTO users (id, name) VALUES (1, ?)", {"ann"}});
  EXPECT_EQ(m_Connection->Query(select).GetRow(0), (CQueryResult::Row{"1", "ann", ""}));
  m_Connection->Query("DROP TABLE users");
  // With the table gone, a statement prepared earlier must fail rather than answer from what it
  // knew.
  EXPECT_THROW(m_Connection->Query(select), CDatabaseException);
  m_Connection->Query("CREATE TABLE users (name TEXT, level INTEGER)");
  m_Connection->Query({"INSERT INTO users VALUES (?, 7)", {"ann"}});
  EXPECT_EQ(m_Connection->Query(select).GetRow(0), (CQueryResult::Row{"ann", "7"})) << "the new table's columns";
  // Many more different statements than a connection keeps ready, then the first again.
  for (int i = 0; i < 200; ++i)
    EXPECT_EQ(m_Connection->Query(CString("SELECT " + std::to_string(i)).GetCharPtr()).GetCell(0, 0).GetString(),
              std::to_string(i));
  EXPECT_EQ(m_Connection->Query({"SELECT level FROM users WHERE name = ?", {"bob"}}).GetRowCount(), 0);
  // Gives the same row whether the statement was still held ready or had to be prepared again.
  EXPECT_EQ(m_Connection->Query(select).GetRow(0), (CQueryResult::Row{"ann", "7"}));
}

// Uses two connections to one database: the second has the server end the process serving the
// first, which learns of it only when it next sends something.
TEST(PostgresConnectionTest, AConnectionTheServerEndedIsMadeAgainForTheNextStatement)
{
  FreshLobbyDatabase database;
  ASSERT_NO_FATAL_FAILURE(database.Make("postgresql"));
  std::unique_ptr<CDatabaseConnection> lost = database.Connect();
  std::unique_ptr<CDatabaseConnection> other = database.Connect();
  const CString backend = lost->Query("SELECT pg_backend_pid()").GetCell(0, 0);
  // The process id was read as text, hence the cast to the integer the server function takes.
  other->Query({"SELECT pg_terminate_backend(CAST(? AS INTEGER))", {backend}});
  EXPECT_THROW(lost->Query("SELECT 1"), CDatabaseException) << "the statement under way fails";
  EXPECT_EQ(lost->Query("SELECT 2").GetCell(0, 0).GetString(), "2");
  // A different process id proves that a new connection was made.
  EXPECT_NE(lost->Query("SELECT pg_backend_pid()").GetCell(0, 0).GetString(), backend.GetString());
}

TEST(PostgresAddressTest, TheAddressMayNameThePort)
{
  struct SCase
  {
    const char* address;
    bool readable;
    const char* host;
    const char* port;
  };
  // No port gives 5432, and several colons, as in "::1", are taken as a bare IPv6 address. After a
  // single colon the port must be a number from 1 to 65535, so 0 and 70000 fail. Host and port are
  // filled in even when the address is refused.
  const SCase cases[] = {
      {"db.example", true, "db.example", "5432"}, {"127.0.0.1:41501", true, "127.0.0.1", "41501"},
      {"::1", true, "::1", "5432"},               {"db:", false, "db", ""},
      {"db:port", false, "db", "port"},           {"db:70000", false, "db", "70000"},
      {"db:0", false, "db", "0"},
  };
  for (const SCase& c : cases)
  {
    CString host;
    CString port;
    EXPECT_EQ(SplitDatabaseAddress(c.address, host, port), c.readable) << c.address;
    EXPECT_EQ(host.GetString(), c.host) << c.address;
    EXPECT_EQ(port.GetString(), c.port) << c.address;
  }
}
