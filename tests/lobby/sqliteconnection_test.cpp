// The SQLite lobby database: a file made beside the working folder, bound parameters holding whatever a player
// types, rows of text, and failures thrown with the engine's message.
#include "sqliteconnection.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Each test starts with an open connection to a new database that holds one empty users table, so
// row counts and generated ids are predictable.
class SqliteConnectionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The process id keeps test processes running side by side out of each other's folder; the
    // removal that follows clears what an earlier process with the same id may have left.
    m_Folder = fs::absolute(fs::path(testing::TempDir()) / ("lobbysqlite_" + std::to_string(getpid())));
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
    // The path is given without an extension, and the file appears as lobby.sqlite. A failed
    // ASSERT here skips the test body, while TearDown still runs.
    ASSERT_TRUE(m_Connection.Open(CString((m_Folder / "lobby").string()), "ignored", "root", "secret"));
    m_Connection.Query("CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT, note TEXT)");
  }
  void TearDown() override
  {
    // Closed first, so that the database file is no longer in use when its folder is removed.
    m_Connection.Close();
    fs::remove_all(m_Folder);
  }

  fs::path m_Folder;
  CSqliteConnection m_Connection;
};
} // namespace

TEST_F(SqliteConnectionTest, TheDatabaseIsAFileOfTheNameThatASecondOpenReadsAgain)
{
  EXPECT_TRUE(fs::exists(m_Folder / "lobby.sqlite"));
  m_Connection.Query({"INSERT INTO users (name) VALUES (?)", {"ann"}});
  // Closing before the second Open means that the row has to come from the file, not from a
  // connection still alive.
  m_Connection.Close();
  EXPECT_FALSE(m_Connection.IsOpen());
  CSqliteConnection again;
  ASSERT_TRUE(again.Open(CString((m_Folder / "lobby").string()), "", "", ""));
  EXPECT_EQ(again.Query("SELECT name FROM users").GetCell(0, 0).GetString(), "ann");

  CSqliteConnection nowhere;
  // SQLite creates a missing file but not a missing folder, so this Open fails and leaves a
  // message.
  EXPECT_FALSE(nowhere.Open(CString((m_Folder / "no such folder" / "lobby").string()), "", "", ""));
  EXPECT_FALSE(nowhere.GetLastError().IsEmpty());
}

TEST_F(SqliteConnectionTest, ASelectWithoutRowsIsEmptyAndNullCellsAreEmptyText)
{
  EXPECT_TRUE(m_Connection.Query({"SELECT * FROM users WHERE name = ?", {"nobody"}}).IsEmpty());
  EXPECT_TRUE(m_Connection.Query({"INSERT INTO users (name) VALUES (?)", {"ann"}}).IsEmpty()) << "no rows to give";
  const CQueryResult result = m_Connection.Query("SELECT * FROM users");
  ASSERT_EQ(result.GetRowCount(), 1);
  // The id was not inserted: SQLite numbers an INTEGER PRIMARY KEY itself, starting at 1 in an
  // empty table.
  EXPECT_EQ(result.GetRow(0), (CQueryResult::Row{"1", "ann", ""})) << "the columns in table order, NULL as empty text";
}

TEST_F(SqliteConnectionTest, AStatementThatFailsThrowsTheEnginesMessage)
{
  struct SCase
  {
    const char* name;
    CDatabaseStatement statement;
    const char* message;
  };
  // Each message is only a fragment to search for. The last two cases miscount in both directions:
  // two placeholders with one value, then none with one value.
  const SCase cases[] = {
      {"missing table", {"SELECT * FROM games"}, "no such table: games"},
      {"syntax", {"SELEC 1"}, "syntax error"},
      {"too few parameters", {"SELECT * FROM users WHERE name = ? AND note = ?", {"ann"}}, "Bind count"},
      {"too many parameters", {"SELECT * FROM users", {"ann"}}, "Bind count"},
  };
  for (const SCase& c : cases)
  {
    try
    {
      m_Connection.Query(c.statement);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.name << " did not throw";
    }
    catch (const CDatabaseException& failure)
    {
      EXPECT_NE(failure.GetDescription().find(c.message), std::string::npos) << c.name << ": " << failure.GetText();
      EXPECT_EQ(m_Connection.GetLastError().GetString(), failure.GetDescription());
    }
  }
  EXPECT_TRUE(m_Connection.Query("SELECT * FROM users").IsEmpty()) << "the connection goes on";
}

TEST_F(SqliteConnectionTest, WhatAPlayerTypesIsStoredAndFoundUnchanged)
{
  // The empty name matters too: stored as NULL it would not match "name = ?", and its look-up
  // would find no row.
  const char* const names[] = {"o'brien", "ann; DROP TABLE users; --", "\"quoted\" -- tail", "?", "back\\slash", ""};
  for (const char* name : names)
    m_Connection.Query({"INSERT INTO users (name, note) VALUES (?, ?)", {name, CString("note of ") + name}});
  // Searching starts only after all six rows are in, so a name that matched more than its own row
  // would show in the count.
  for (const char* name : names)
  {
    const CQueryResult found = m_Connection.Query({"SELECT name, note FROM users WHERE name = ?", {name}});
    ASSERT_EQ(found.GetRowCount(), 1) << name;
    EXPECT_EQ(found.GetCell(0, 0).GetString(), name);
    EXPECT_EQ(found.GetCell(0, 1).GetString(), std::string("note of ") + name);
  }
  EXPECT_EQ(m_Connection.Query("SELECT COUNT(*) FROM users").GetCell(0, 0).GetString(), "6");
}
