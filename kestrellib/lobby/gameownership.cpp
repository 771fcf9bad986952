/*
 * Handles two server requests about created games: handing one to another user, and listing those
 * of one user. The handover is a chain of lookups that ends silently at the first condition not
 * met, and only then changes the creator. The listing turns table rows into game objects and gives
 * them to an owning CGameListReply. Both work on created_corvane_games, whose creator column holds
 * a user name, not an id.
 */
#include "lobby/gameownership.h"

#include "core/log.h"
#include "lobby/databaseconnection.h"
#include "lobby/gamelistreply.h"
#include "lobby/lobbyformats.h"
#include "lobby/metaservergame.h"
#include "lobby/metaserveruser.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <cstdlib>
#include <string>

namespace
{
int32_t Number(const CString& text) { return static_cast<int32_t>(std::strtol(text.GetCharPtr(), nullptr, 10)); }

// The account's type text is of the maker's staff or an administrator.
bool IsPrivileged(CDatabaseConnection& database, const CString& name)
{
  // The account type is taken by position, cell 4 of SELECT *, so the column order of the users
  // table matters here.
  const CString type = database.Query({"SELECT * FROM users WHERE username = ?", {name}}).GetCell(0, 4);
  return type == "quillon" || type == "administrator";
}
} // namespace

void CChangeOwner::WriteMembers(ScriptWriter& writer) const
{
  CMetaserverCommand::WriteMembers(writer);
  WriteLobbyString(writer, KEYWORD_NEWOWNER, m_NewOwner);
  writer.WriteMember(KEYWORD_GAME, m_Game);
}

void CChangeOwner::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NEWOWNER:
    ReadLobbyString(reader, m_NewOwner);
    break;
  case KEYWORD_GAME:
    reader.ReadUInt(m_Game);
    break;
  default:
    CMetaserverCommand::ReadMember(reader, key);
    break;
  }
}

void CChangeOwner::Execute()
{
  CMetaserverUserDirectory* directory = VerifyServerSender();
  if (directory == nullptr)
    return;
  CDatabaseConnection& database = *directory->GetDatabase();
  const CString game(std::to_string(m_Game).c_str());
  const CDatabaseStatement owner("SELECT id FROM users WHERE username = ?", {m_NewOwner});
  const CDatabaseStatement* running = &owner;
  try
  {
    // Serves twice: an unknown new owner ends the request here, and the id found is needed for the
    // player lookup below.
    const CQueryResult found = database.Query(owner);
    if (found.IsEmpty())
      return;
    // Only the game's creator, or staff, hands it over: another player may not give away what is not theirs.
    const CDatabaseStatement creator("SELECT creator FROM created_corvane_games WHERE id = ?", {game});
    running = &creator;
    // The staff lookup runs only when the sender is not the creator. If "anna" created the game,
    // she passes at once, while "ben" passes only with a privileged account.
    if (database.Query(creator).GetCell(0, 0) != GetVerifiedUser() && !IsPrivileged(database, GetVerifiedUser()))
      return;
    // This table lists players by user id, as the launch writes them, so the id found above is
    // compared and not the name.
    const CDatabaseStatement plays("SELECT * FROM users_in_corvanegames WHERE game = ? AND \"user\" = ?",
                                   {game, found.GetCell(0, 0)});
    running = &plays;
    if (database.Query(plays).IsEmpty() && !IsPrivileged(database, m_NewOwner))
      return;
    // The same column is read by the creator check, so after this the new owner can hand the game
    // on, and the former one no longer can unless privileged.
    const CDatabaseStatement change("UPDATE created_corvane_games SET creator = ? WHERE id = ?", {m_NewOwner, game});
    running = &change;
    database.Query(change);
  }
  catch (const CDatabaseException&)
  {
    KLOG(LOG_METASERVER) << "User " << GetVerifiedUser() << "failed to set gameowner to " << m_NewOwner << std::endl;
    KLOG(LOG_METASERVER) << "Query: " << running->text << std::endl;
  }
}

void CRequestUsersGames::WriteMembers(ScriptWriter& writer) const
{
  CMetaserverCommand::WriteMembers(writer);
  WriteLobbyString(writer, KEYWORD_USER, m_Name);
}

void CRequestUsersGames::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_USER)
    ReadLobbyString(reader, m_Name);
  else
    CMetaserverCommand::ReadMember(reader, key);
}

void CRequestUsersGames::Execute()
{
  CMetaserverUserDirectory* directory = VerifyServerSender();
  if (directory == nullptr)
    return;
  const CDatabaseStatement select("SELECT * FROM created_corvane_games WHERE creator = ?", {m_Name});
  CLobbyGameList games;
  try
  {
    const CQueryResult rows = directory->GetDatabase()->Query(select);
    if (rows.IsEmpty())
      return;
    // The index is signed so that the loop can end below zero: three rows are taken as 2, 1, 0.
    for (int32_t row = rows.GetRowCount() - 1; row >= 0; --row)
    {
      // Cells are read by position and do not follow the constructor's order: 0 is the identity, 3
      // the status, 4 a flag that any number but 0 sets, 6 a date and 7 the game type. A changed
      // column order would silently mix them up.
      auto* game = new CMetaserverGame(CMetaserverGame::GetGameTypeNumber(rows.GetCell(row, 7)), 0, 0,
                                       rows.GetCell(row, 1), rows.GetCell(row, 2), Number(rows.GetCell(row, 4)) != 0,
                                       rows.GetCell(row, 5), ParseLobbyDateTime(rows.GetCell(row, 6)));
      game->SetIdentity(Number(rows.GetCell(row, 0)));
      game->SetStatus(CMetaserverGame::GetStatusNumber(rows.GetCell(row, 3)));
      games.push_back(game);
    }
  }
  catch (const CDatabaseException&)
  {
    // No reply owns the games yet, so those built before the failure have to be deleted here.
    for (const CMetaserverGame* game : games)
      delete game;
    KLOG(LOG_METASERVER) << "User " << GetVerifiedUser() << "failed get games of " << m_Name << std::endl;
    KLOG(LOG_METASERVER) << "Query: " << select.text << std::endl;
    return;
  }
  // Ownership passes to the reply with the true flag; the list must not be deleted here
  // afterwards.
  PostAnswer(std::make_unique<CGameListReply>(0, 0, std::move(games), true, CGameListReply::LIST_USERS));
}
