// The lobby database's tables: their names, built from the configured game's name where they depend on it, and
// the statements that make the missing ones. Callers read cells by column position after a select of all
// columns, so the column order here is fixed on every engine.
#pragma once

#include "core/string.h"

#include <vector>

class CDatabaseConnection;

// The game whose tables have their own layout.
inline constexpr const char* LOBBY_CORVANE = "corvane";

struct SLobbyTableNames
{
  // The accounts: "users" for "corvane", else the game's user table.
  CString accounts;
  // The game's name and "_users": the login and launch counters (and the accounts, for another game).
  CString gameUsers;
  // "created_", the game's name and "_games".
  CString createdGames;
  // Names some statements use whatever the game.
  static constexpr const char* CORVANE_ACCOUNTS = "users";
  static constexpr const char* CORVANE_CREATED_GAMES = "created_corvane_games";
  static constexpr const char* STORED_GAMES = "corvane_stored_games";
  static constexpr const char* GAME_PLAYERS = "users_in_corvanegames";
  static constexpr const char* LADDER = "corvane_ladder";
};

// The game's name is an identifier (the settings refuse anything else), so it may name tables.
SLobbyTableNames GetLobbyTableNames(const CString& game);

// Every table the game's statements name, made when missing; the names of those made, in the order made. A
// failure throws CDatabaseException.
std::vector<CString> CreateLobbyTables(CDatabaseConnection& database, const CString& game);
