#include "lobbytables.h"

#include "lobby/databaseconnection.h"

#include <string>

namespace
{
// "user" is a reserved word of SQL: its columns are always quoted.
struct STable
{
  CString name;
  std::string columns;
};

// The accounts of "corvane": id, username, password (the encoded Argon2id string), the logged-in flag, the user
// type and the account status.
std::string CorvaneAccounts(const std::string& id)
{
  return id + ", username TEXT NOT NULL DEFAULT '', password TEXT NOT NULL DEFAULT '', idletime INTEGER NOT NULL "
              "DEFAULT 0, type TEXT NOT NULL DEFAULT '', status TEXT NOT NULL DEFAULT 'normal'";
}

// A game's counters beside the accounts of "corvane".
const char* const GAME_COUNTERS = "id INTEGER NOT NULL PRIMARY KEY, idletime INTEGER NOT NULL DEFAULT 0, loggedin "
                                  "INTEGER NOT NULL DEFAULT 0, started_games INTEGER NOT NULL DEFAULT 0, joined_games "
                                  "INTEGER NOT NULL DEFAULT 0";

// Another game's accounts and counters in one table: the login reads the account at positions 0 and 5 to 10
// (the salt, at 10, is written empty: the password column holds an Argon2id string with its own salt).
std::string GameAccounts(const std::string& id)
{
  return id + ", loggedin INTEGER NOT NULL DEFAULT 0, started_games INTEGER NOT NULL DEFAULT 0, joined_games INTEGER "
              "NOT NULL DEFAULT 0, reserved TEXT NOT NULL DEFAULT '', username TEXT NOT NULL DEFAULT '', password "
              "TEXT NOT NULL DEFAULT '', type TEXT NOT NULL DEFAULT '', status TEXT NOT NULL DEFAULT 'normal', "
              "idletime INTEGER NOT NULL DEFAULT 0, salt TEXT NOT NULL DEFAULT ''";
}

std::string CorvaneCreatedGames(const std::string& id)
{
  return id + ", name TEXT NOT NULL DEFAULT '', creator TEXT NOT NULL DEFAULT '', status TEXT NOT NULL DEFAULT "
              "'created', ladder INTEGER NOT NULL DEFAULT 0, password TEXT NOT NULL DEFAULT '', created TEXT NOT NULL "
              "DEFAULT '', type TEXT NOT NULL DEFAULT 'CORVANE_NORMAL'";
}

std::string GameCreatedGames(const std::string& id)
{
  return id + ", name TEXT NOT NULL DEFAULT '', creator TEXT NOT NULL DEFAULT '', status TEXT NOT NULL DEFAULT "
              "'created', password TEXT NOT NULL DEFAULT '', created TEXT NOT NULL DEFAULT ''";
}

const char* const STORED_GAMES = "id INTEGER NOT NULL PRIMARY KEY, games TEXT NOT NULL DEFAULT ''";
const char* const GAME_PLAYERS = "\"user\" INTEGER NOT NULL, game INTEGER NOT NULL";
const char* const LADDER = "\"user\" INTEGER NOT NULL PRIMARY KEY, started INTEGER NOT NULL DEFAULT 0, finnished "
                           "INTEGER NOT NULL DEFAULT 0, won INTEGER NOT NULL DEFAULT 0, lost INTEGER NOT NULL DEFAULT 0, "
                           "draw INTEGER NOT NULL DEFAULT 0, score DOUBLE PRECISION NOT NULL DEFAULT 1000";
} // namespace

SLobbyTableNames GetLobbyTableNames(const CString& game)
{
  SLobbyTableNames names;
  names.gameUsers = game + "_users";
  names.accounts = game == LOBBY_CORVANE ? CString(SLobbyTableNames::CORVANE_ACCOUNTS) : names.gameUsers;
  names.createdGames = "created_" + game + "_games";
  return names;
}

std::vector<CString> CreateLobbyTables(CDatabaseConnection& database, const CString& game)
{
  const SLobbyTableNames names = GetLobbyTableNames(game);
  const std::string id = std::string("id ") + database.GetGeneratedIdType();
  // The fixed names are named by statements of every game; another game adds its own two tables.
  std::vector<STable> tables = {
      {SLobbyTableNames::CORVANE_ACCOUNTS, CorvaneAccounts(id)},
      {SLobbyTableNames::CORVANE_CREATED_GAMES, CorvaneCreatedGames(id)},
      {SLobbyTableNames::STORED_GAMES, STORED_GAMES},
      {SLobbyTableNames::GAME_PLAYERS, GAME_PLAYERS},
      {SLobbyTableNames::LADDER, LADDER},
  };
  if (game == LOBBY_CORVANE)
    tables.insert(tables.begin() + 1, {names.gameUsers, GAME_COUNTERS});
  else
  {
    tables.insert(tables.begin() + 1, {names.gameUsers, GameAccounts(id)});
    tables.insert(tables.begin() + 3, {names.createdGames, GameCreatedGames(id)});
  }
  std::vector<CString> made;
  for (const STable& table : tables)
  {
    if (database.HasTable(table.name))
      continue;
    database.Query(("CREATE TABLE " + table.name.GetString() + " (" + table.columns + ")").c_str());
    made.push_back(table.name);
  }
  return made;
}
