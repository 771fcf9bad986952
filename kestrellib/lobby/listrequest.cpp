/*
 * Answers a lobby client's request for a list. Execute checks the sender first, then picks a
 * source by the list kind: the directory in memory, or the database for the stored lists. OwnGames
 * builds new game objects from table rows, while JoinedGames uses the rows only to find games that
 * the directory already holds. This difference decides who owns the games in the reply. Every
 * helper here that queries the database returns null on failure, and Execute then posts nothing.
 */
#include "lobby/listrequest.h"

#include "core/log.h"
#include "lobby/channelcommands.h"
#include "lobby/databaseconnection.h"
#include "lobby/gamelistreply.h"
#include "lobby/lobbyformats.h"
#include "lobby/metaserveruser.h"
#include "lobby/userlists.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <cstdlib>

namespace
{
constexpr const char* CORVANE = "corvane";
constexpr const char* GAME_PLAYERS = "users_in_corvanegames";
constexpr const char* CORVANE_CREATED_GAMES = "created_corvane_games";

// Reads the leading decimal digits; a cell without any, such as an empty one, gives 0.
int32_t Number(const CString& text) { return static_cast<int32_t>(std::strtol(text.GetCharPtr(), nullptr, 10)); }

// The columns of a stored game, named: the two layouts of the created-games table differ in between.
CString StoredGameColumns(bool corvane)
{
  // AddStoredGames reads these columns by position, from 0 for id to 4 for created, then 5 for
  // ladder and 6 for type. A change of the order here must be made there too.
  return corvane ? "id, name, creator, password, created, ladder, type" : "id, name, creator, password, created";
}

// Each row a game of the status, in the row order.
void AddStoredGames(const CQueryResult& rows, bool corvane, int32_t status, CLobbyGameList& games)
{
  for (int32_t row = 0; row < rows.GetRowCount(); ++row)
  {
    // Cells 5 and 6 exist only in the longer layout, so both are read only when corvane is true.
    // In the shorter one every game is of the normal type and off the ladder.
    const int32_t type = corvane ? CMetaserverGame::GetGameTypeNumber(rows.GetCell(row, 6)) : CMetaserverGame::TYPE_NORMAL;
    const bool ladder = corvane && Number(rows.GetCell(row, 5)) != 0;
    // The list holds plain pointers, so these objects belong to whoever holds the list: OwnGames
    // until the reply is made, then the reply.
    auto* game = new CMetaserverGame(type, 0, 0, rows.GetCell(row, 1), rows.GetCell(row, 2), ladder,
                                     rows.GetCell(row, 3), ParseLobbyDateTime(rows.GetCell(row, 4)));
    game->SetIdentity(Number(rows.GetCell(row, 0)));
    game->SetStatus(status);
    games.push_back(game);
  }
}

// The sender's saved games, then (for the one game that has tournaments) its finished tournament games; null
// after a failure, which is logged.
std::unique_ptr<CCommand> OwnGames(CMetaserverUserDirectory& directory, const CString& user)
{
  // Not checked here: Execute calls this only when the directory has a database.
  CDatabaseConnection& database = *directory.GetDatabase();
  const bool corvane = directory.GetGameName() == CORVANE;
  const CString columns = StoredGameColumns(corvane);
  // Table and column names are joined into the text because a placeholder can only stand for a
  // value; the user and the status are bound in the order of the question marks.
  const CDatabaseStatement saved(
      ("SELECT " + columns + " FROM " + directory.GetCreatedGamesTable() + " WHERE creator = ? AND status = ?")
          .GetCharPtr(),
      {user, CMetaserverGame::GetStatusName(CMetaserverGame::STATUS_SAVED)});
  // Built for either layout but run only for corvane, whose table has the type column it filters
  // on.
  const CDatabaseStatement finished(("SELECT " + columns + " FROM " + CString(CORVANE_CREATED_GAMES) +
                                     " WHERE creator = ? AND status = ? AND type = ?")
                                        .GetCharPtr(),
                                    {user, CMetaserverGame::GetStatusName(CMetaserverGame::STATUS_FINNISHED),
                                     CMetaserverGame::GetGameTypeName(CMetaserverGame::TYPE_TOURNAMENT)});
  CLobbyGameList games;
  try
  {
    AddStoredGames(database.Query(saved), corvane, CMetaserverGame::STATUS_SAVED, games);
    if (corvane)
      AddStoredGames(database.Query(finished), corvane, CMetaserverGame::STATUS_FINNISHED, games);
  }
  catch (const CDatabaseException&)
  {
    // The second query can fail after the first has already filled the list. No reply has taken
    // the games over yet, so they are deleted here.
    for (const CMetaserverGame* game : games)
      delete game;
    KLOG(LOG_METASERVER) << "Failed own games request. Query " << saved.text << std::endl;
    return nullptr;
  }
  // The flag is true because these games were made for this reply alone; the lists taken from the
  // directory pass false, since their games live on there.
  return std::make_unique<CGameListReply>(0, 0, std::move(games), true, CGameListReply::LIST_SAVED);
}

// The lobby games whose rows list the user as a player, each only while its creator's lobby game is the row's.
std::unique_ptr<CCommand> JoinedGames(CMetaserverUserDirectory& directory, const CMetaserverUser& user)
{
  // The column name user is quoted because it is a reserved word in SQL.
  const CDatabaseStatement players(("SELECT created.creator, created.id FROM " + CString(CORVANE_CREATED_GAMES) +
                                    " created JOIN " + GAME_PLAYERS +
                                    " players ON players.game = created.id WHERE players.\"user\" = ?")
                                       .GetCharPtr(),
                                   {CString(std::to_string(user.GetId()).c_str())});
  CLobbyGameList games;
  try
  {
    // A row gives only the creator and the game id; the game itself comes from the directory. If a
    // row names game 12 while its creator now runs game 15, the identities differ and the row is
    // passed over.
    const CQueryResult rows = directory.GetDatabase()->Query(players);
    for (int32_t row = 0; row < rows.GetRowCount(); ++row)
      if (const CMetaserverGame* game = directory.FindGame(rows.GetCell(row, 0)))
        if (game->GetIdentity() == Number(rows.GetCell(row, 1)))
          games.push_back(game);
  }
  catch (const CDatabaseException&)
  {
    KLOG(LOG_METASERVER) << "Failed to find users games" << std::endl;
    return nullptr;
  }
  return std::make_unique<CGameListReply>(0, 0, std::move(games), false, CGameListReply::LIST_SAVED);
}
} // namespace

void CRequestUserList::WriteMembers(ScriptWriter& writer) const
{
  CMetaserverCommand::WriteMembers(writer);
  WriteLobbyNumber(writer, KEYWORD_TYPE, m_Kind);
}

void CRequestUserList::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_TYPE:
    ReadLobbyNumber(reader, m_Kind);
    break;
  case KEYWORD_HANDLER:
  {
    // The value is read into a throwaway object so that it is taken off the input before the next
    // member.
    CHandlerReference ignored;
    ReadHandlerReference(reader, ignored);
    break;
  }
  default:
    CMetaserverCommand::ReadMember(reader, key);
    break;
  }
}

void CRequestUserList::Execute()
{
  // Must come first: the cases below use GetVerifiedUser, not a name the client merely claims.
  if (!VerifySender())
    return;
  CMetaserverUserDirectory* directory = FindMetaserverUserDirectory();
  if (directory == nullptr)
    return;
  std::unique_ptr<CCommand> answer;
  switch (m_Kind)
  {
  case KIND_CHANNELS:
    answer = std::make_unique<CChannelListReply>(0, 0, directory->ListChannels());
    break;
  case KIND_GAMES:
    answer = std::make_unique<CGameListReply>(0, 0, directory->GetGames(), false, CGameListReply::LIST_ALL);
    break;
  case KIND_USERS:
    if (directory->GetDatabase() != nullptr)
      answer = ListAllUsers(*directory);
    break;
  case KIND_LADDER:
    if (directory->GetDatabase() != nullptr)
      answer = ListLadder(*directory);
    break;
  case KIND_OWN_GAMES:
    if (directory->GetDatabase() != nullptr)
      answer = OwnGames(*directory, GetVerifiedUser());
    break;
  case KIND_JOINED_GAMES:
    // Without a user session there is no user id to look for.
    if (const CMetaserverUser* user = directory->FindUser(GetVerifiedUser()))
      if (directory->GetDatabase() != nullptr)
        answer = JoinedGames(*directory, *user);
    break;
  default:
    KLOG(LOG_METASERVER) << "Request of list kind " << m_Kind << " not answered." << std::endl;
    return;
  }
  // Still null when there is no database, no user session or a query failed; the client then gets
  // no reply.
  if (answer != nullptr)
    PostAnswer(std::move(answer));
}
