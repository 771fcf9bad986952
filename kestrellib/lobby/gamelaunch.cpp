/*
 * Runs a game launch on the server and its confirmation on the client. A request that passes the
 * sender check has its status written and its players counted, and "gamelaunched" is posted last.
 * The game name "corvane" takes a longer path with stored data, player rows and ladder rows, while
 * under other names the host's games leave the list. Failures of the queries made here are caught
 * and logged, and the step that fails decides whether the host still gets its answer.
 */
#include "lobby/gamelaunch.h"

#include "core/log.h"
#include "lobby/databaseconnection.h"
#include "lobby/lobbyformats.h"
#include "lobby/metaservergame.h"
#include "lobby/metaserveruser.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <cstdlib>
#include <string>

namespace
{
constexpr const char* CORVANE = "corvane";

int32_t Number(const CString& text) { return static_cast<int32_t>(std::strtol(text.GetCharPtr(), nullptr, 10)); }
CString Text(int32_t value) { return CString(std::to_string(value).c_str()); }

// The counter of the user's row read and written back one higher; a missing row counts as 0.
void CountGame(CDatabaseConnection& database, const CString& table, const char* column, int32_t user)
{
  // Table and column are joined into the text because a placeholder can stand only for a value;
  // neither may be taken from a request.
  const CQueryResult rows = database.Query(
      {("SELECT " + CString(column) + " FROM " + table + " WHERE id = ?").GetCharPtr(), {Text(user)}});
  // A cell of 4 is written back as 5. A user without a row stays without one, since UPDATE changes
  // only existing rows.
  database.Query({("UPDATE " + table + " SET " + CString(column) + " = ? WHERE id = ?").GetCharPtr(),
                  {Text(Number(rows.GetCell(0, 0)) + 1), Text(user)}});
}
} // namespace

template <typename Kind, int32_t Type>
void TGameDataRequest<Kind, Type>::WriteGameData(ScriptWriter& writer, const CByteBlob* data, int32_t game) const
{
  CMetaserverCommand::WriteMembers(writer);
  if (data != nullptr)
    writer.WriteMember(KEYWORD_GAME, *data);
  // The reader lets the last "identity" win, so the game id has to follow the command's own: after
  // 7 and then 42, the game read is 42.
  WriteLobbyNumber(writer, KEYWORD_IDENTITY, game);
}

template <typename Kind, int32_t Type>
bool TGameDataRequest<Kind, Type>::ReadGameData(ScriptReader& reader, int32_t key, std::unique_ptr<CByteBlob>& data,
                                                int32_t& game)
{
  switch (key)
  {
  case KEYWORD_GAME:
  {
    auto read = std::make_unique<CByteBlob>();
    // A blob that cannot be read leaves earlier data in place, yet the key counts as handled and
    // does not reach the base class.
    if (reader.ReadByteBlob(*read))
      data = std::move(read);
    return true;
  }
  case KEYWORD_IDENTITY:
    ReadLobbyNumber(reader, game);
    return true;
  default:
    return false;
  }
}

// The member functions above are defined only in this source file, so another request kind built
// on them needs its own instantiation here to link.
template class TGameDataRequest<CLaunchGame, KEYWORD_LAUNCH>;
template class TGameDataRequest<CUpdateGame, KEYWORD_UPDATEGAME>;

void CLaunchGame::Execute()
{
  CMetaserverUserDirectory* directory = VerifyServerSender();
  if (directory == nullptr)
    return;
  CDatabaseConnection& database = *directory->GetDatabase();
  const bool corvane = directory->GetGameName() == CORVANE;
  const CString id = Text(m_Game);
  // Refers to the directory's own game, not to a copy, so it must not be used once RemoveGamesOf
  // has run.
  const CMetaserverGame* launched = nullptr;
  try
  {
    if (corvane)
    {
      // The lookup decides between UPDATE and INSERT, so a second launch under the same id
      // replaces the stored data.
      const CQueryResult stored = database.Query({"SELECT * FROM corvane_stored_games WHERE id = ?", {id}});
      if (!stored.IsEmpty())
        database.Query({"UPDATE corvane_stored_games SET games = ? WHERE id = ?", {StoredText(), id}});
      else
        database.Query({"INSERT INTO corvane_stored_games (id, games) VALUES (?, ?)", {id, StoredText()}});
    }
    database.Query({("UPDATE " + directory->GetCreatedGamesTable() + " SET status = ? WHERE id = ?").GetCharPtr(),
                    {corvane ? "RUNNING_LOBBY" : "RUNNING", id}});
    for (const CMetaserverGame* game : directory->GetGames())
      if (game->GetIdentity() == m_Game)
      {
        launched = game;
        break;
      }
    if (launched == nullptr)
      KLOG(LOG_METASERVER) << "failed to find launched game " << m_Game << std::endl;
    else
    {
      const CString counters = directory->GetGameName() + "_users";
      // Players the directory does not find are skipped. With a host and two others found, the
      // host's started_games and the others' joined_games each rise by one.
      for (const CString& player : launched->GetPlayers())
        if (const CMetaserverUser* user = directory->FindUser(player))
          CountGame(database, counters, user->GetName() == GetVerifiedUser() ? "started_games" : "joined_games",
                    user->GetId());
    }
  }
  catch (const CDatabaseException&)
  {
    KLOG(LOG_METASERVER) << "Failed to store game, game not launched." << std::endl;
    return;
  }
  if (!corvane)
  {
    // The host's game leaves the list: only "corvane" follows a launched game further.
    directory->RemoveGamesOf(GetVerifiedUser());
  }
  else
  {
    // Rows of an earlier launch go before RecordPlayers adds the present players, so the order
    // matters. A failure here is only logged and the launch goes on.
    const CDatabaseStatement clear("DELETE FROM users_in_corvanegames WHERE game = ?", {id});
    try
    {
      database.Query(clear);
    }
    catch (const CDatabaseException&)
    {
      KLOG(LOG_METASERVER) << "Failed to remove users from game." << std::endl;
      KLOG(LOG_METASERVER) << clear.text << std::endl;
    }
    // Without a listed game there are no players to record and the answer still goes out; a false
    // result ends the launch unanswered.
    if (launched != nullptr && !RecordPlayers(*directory, *launched))
      return;
  }
  PostAnswer(std::make_unique<CGameLaunched>());
}

bool CLaunchGame::RecordPlayers(CMetaserverUserDirectory& directory, const CMetaserverGame& game)
{
  CDatabaseConnection& database = *directory.GetDatabase();
  const CString id = Text(m_Game);
  for (const CString& player : game.GetPlayers())
  {
    const CMetaserverUser* user = directory.FindUser(player);
    if (user == nullptr)
      continue;
    const CString userId = Text(user->GetId());
    try
    {
      database.Query({"INSERT INTO users_in_corvanegames (\"user\", game) VALUES (?, ?)", {userId, id}});
    }
    catch (const CDatabaseException&)
    {
      KLOG(LOG_METASERVER) << "Failed to store user in game. User allready in." << std::endl;
    }
    if (!game.IsLadder())
      continue;
    const CDatabaseStatement select("SELECT * FROM corvane_ladder WHERE \"user\" = ?", {userId});
    CQueryResult ladder;
    try
    {
      ladder = database.Query(select);
    }
    catch (const CDatabaseException&)
    {
      KLOG(LOG_METASERVER) << "Failed to access ladder_table" << std::endl;
      KLOG(LOG_METASERVER) << "Query: " << select.text << std::endl;
      return false;
    }
    if (!ladder.IsEmpty())
    {
      try
      {
        // The started counter is cell 1 of SELECT *, so this relies on the table's column order.
        database.Query({"UPDATE corvane_ladder SET started = ? WHERE \"user\" = ?",
                        {Text(Number(ladder.GetCell(0, 1)) + 1), userId}});
      }
      catch (const CDatabaseException&)
      {
        KLOG(LOG_METASERVER) << "Failed to access ladder_table" << std::endl;
        return false;
      }
      continue;
    }
    try
    {
      // A first ladder game is counted as started at once, and the score begins at 1000, which
      // CLadderCalculator turns into a rating of 1.0.
      database.Query({"INSERT INTO corvane_ladder (\"user\", started, finnished, won, lost, draw, score) VALUES (?, 1, "
                      "0, 0, 0, 0, 1000)",
                      {userId}});
    }
    catch (const CDatabaseException&)
    {
      KLOG(LOG_METASERVER) << "Failed to enter user " << player << " in game " << m_Game << std::endl;
      return false;
    }
  }
  return true;
}

void CUpdateGame::Execute()
{
  CMetaserverUserDirectory* directory = VerifyServerSender();
  if (directory == nullptr)
    return;
  KLOG(LOG_METASERVER) << "Storing update." << std::endl;
  try
  {
    // Only an existing row changes: unlike a launch, an update for a game that was never stored
    // adds no row.
    directory->GetDatabase()->Query(
        {"UPDATE corvane_stored_games SET games = ? WHERE id = ?", {StoredText(), Text(m_Game)}});
  }
  catch (const CDatabaseException&)
  {
    KLOG(LOG_METASERVER) << "Failed to store game." << std::endl;
  }
}

void CGameLaunched::Execute()
{
  if (auto* room = dynamic_cast<TLaunchedGameInterface*>(IdRegistry::Find(LOBBY_INTERFACE_ID)))
    room->OnGameLaunched();
}
