/*
 * Stores a reported status first in the table of created games, then in the game the directory
 * holds in memory, and for a finished game goes on to the players' ladder rows. WriteMembers and
 * ReadMember carry the members through a script, and Execute works on what was read. CountResult
 * runs only once the status is stored, and queues the rating calculation only after the row of
 * each player was written. A database failure is logged and ends the work there.
 */
#include "lobby/updategamestatus.h"

#include "core/log.h"
#include "lobby/databaseconnection.h"
#include "lobby/laddercalculator.h"
#include "lobby/lobbyformats.h"
#include "lobby/metaservergame.h"
#include "lobby/metaserveruser.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
int32_t Number(const CString& text) { return static_cast<int32_t>(std::strtol(text.GetCharPtr(), nullptr, 10)); }
CString Text(int32_t value) { return CString(std::to_string(value).c_str()); }
} // namespace

void CUpdateGameStatus::WriteMembers(ScriptWriter& writer) const
{
  CMetaserverCommand::WriteMembers(writer);
  WriteLobbyDigit(writer, KEYWORD_STATUS, static_cast<uint8_t>(m_Status));
  // Must follow the base class's members: ReadMember takes every "identity" for the game, so the
  // one read last has to be this.
  WriteLobbyNumber(writer, KEYWORD_IDENTITY, m_Game);
  WriteLobbyString(writer, KEYWORD_WINNER, m_Winner);
  WriteLobbyStringList(writer, KEYWORD_USERSLIST, m_Drawers);
}

void CUpdateGameStatus::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_STATUS:
  {
    uint8_t status = 0;
    ReadLobbyDigit(reader, status);
    m_Status = status;
    break;
  }
  case KEYWORD_IDENTITY:
    ReadLobbyNumber(reader, m_Game);
    break;
  case KEYWORD_WINNER:
    ReadLobbyString(reader, m_Winner);
    break;
  case KEYWORD_USERSLIST:
    ReadLobbyStringList(reader, m_Drawers);
    break;
  default:
    CMetaserverCommand::ReadMember(reader, key);
    break;
  }
}

void CUpdateGameStatus::Execute()
{
  CMetaserverUserDirectory* directory = VerifyServerSender();
  if (directory == nullptr)
    return;
  KLOG(LOG_METASERVER) << "Changing state..." << std::endl;
  // An empty name marks a code without a status; stopping on it keeps such a code out of both the
  // table and the game in memory.
  const CString name = CMetaserverGame::GetStatusName(m_Status);
  if (name.IsEmpty())
  {
    KLOG(LOG_METASERVER) << "Failed to store game. Gamewithout proper status. ID: " << m_Game << std::endl;
    return;
  }
  CDatabaseConnection& database = *directory->GetDatabase();
  const CString table = directory->GetCreatedGamesTable();
  const CDatabaseStatement update(("UPDATE " + table + " SET status = ? WHERE id = ?").GetCharPtr(), {name, Text(m_Game)});
  const CDatabaseStatement creator(("SELECT creator FROM " + table + " WHERE id = ?").GetCharPtr(), {Text(m_Game)});
  // Follows the statement in progress, so that the handler logs the text of the one that failed.
  const CDatabaseStatement* running = &update;
  try
  {
    database.Query(update);
    running = &creator;
    const CQueryResult rows = database.Query(creator);
    // The game listed under the row's creator takes the code, whichever game of that creator it is now.
    if (CMetaserverGame* game = directory->FindGame(rows.GetCell(0, 0)))
      game->SetStatus(m_Status);
  }
  catch (const CDatabaseException&)
  {
    KLOG(LOG_METASERVER) << "Failed to store game." << std::endl;
    KLOG(LOG_METASERVER) << "Query: " << running->text << std::endl;
    return;
  }
  if (m_Status == CMetaserverGame::STATUS_FINNISHED)
    CountResult(*directory);
}

// Takes the players one at a time: the ladder row is fetched, its totals raised and written back,
// and the id sorted into winner, drawers or losers. With winner "A", no drawers and players A and
// B, A gets won + 1 and B, matching neither, lost + 1; both get finished + 1.
void CUpdateGameStatus::CountResult(CMetaserverUserDirectory& directory)
{
  CDatabaseConnection& database = *directory.GetDatabase();
  const CDatabaseStatement players("SELECT users.id, users.username FROM users JOIN users_in_corvanegames ON "
                                   "users_in_corvanegames.\"user\" = users.id WHERE users_in_corvanegames.game = ?",
                                   {Text(m_Game)});
  CQueryResult rows;
  try
  {
    rows = database.Query(players);
  }
  catch (const CDatabaseException&)
  {
    KLOG(LOG_METASERVER) << "Failed find users." << std::endl;
    KLOG(LOG_METASERVER) << "Query: " << players.text << std::endl;
    return;
  }
  // Stays so when no player bears the winner's name, as in a draw.
  int32_t winner = CLadderCalculator::NO_WINNER;
  std::vector<int32_t> drawers;
  std::vector<int32_t> losers;
  for (int32_t row = 0; row < rows.GetRowCount(); ++row)
  {
    const int32_t id = Number(rows.GetCell(row, 0));
    const CString player = rows.GetCell(row, 1);
    CQueryResult ladder;
    try
    {
      ladder = database.Query({"SELECT * FROM corvane_ladder WHERE \"user\" = ?", {Text(id)}});
    }
    catch (const CDatabaseException&)
    {
      KLOG(LOG_METASERVER) << "Failed to access ladder_table" << std::endl;
      return;
    }
    // The cells are taken by position from SELECT *, so these indexes depend on the column order
    // of corvane_ladder.
    const int32_t finished = Number(ladder.GetCell(0, 2)) + 1;
    int32_t won = Number(ladder.GetCell(0, 3));
    int32_t lost = Number(ladder.GetCell(0, 4));
    int32_t drawn = Number(ladder.GetCell(0, 5));
    bool counted = false;
    if (player == m_Winner)
    {
      ++won;
      winner = id;
      counted = true;
    }
    for (const CString& drawer : m_Drawers)
      if (drawer == player)
      {
        ++drawn;
        drawers.push_back(id);
        counted = true;
      }
    if (!counted)
    {
      ++lost;
      losers.push_back(id);
    }
    // Values bind in the order of the placeholders: draw stands before lost here, the reverse of
    // the row's columns.
    const CDatabaseStatement count(
        "UPDATE corvane_ladder SET finnished = ?, won = ?, draw = ?, lost = ? WHERE \"user\" = ?",
        {Text(finished), Text(won), Text(drawn), Text(lost), Text(id)});
    try
    {
      database.Query(count);
    }
    catch (const CDatabaseException&)
    {
      KLOG(LOG_METASERVER) << "Failed to enter user " << player << " in game " << m_Game << std::endl;
      KLOG(LOG_METASERVER) << "Query: " << count.text << std::endl;
      return;
    }
  }
  // A game without player rows gets here too, with NO_WINNER and two empty lists.
  directory.QueueLadderCalculation(std::make_unique<CLadderCalculator>(winner, std::move(losers), std::move(drawers)));
}
