/*
 * Answers requests for a stored game by filling the request's own game record with data from the
 * database and posting a copy of it back. The server side is one template shared by both request
 * kinds, which differ in their reply type and failure text. On the client, each reply passes its
 * game to the handler registered for it.
 */
#include "lobby/storedgames.h"

#include "core/log.h"
#include "lobby/databaseconnection.h"
#include "lobby/gamelistreply.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <stdexcept>
#include <string>

void SStoredGame::Write(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_GAME, static_cast<const CPersistent&>(*game));
}

bool SStoredGame::Read(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_GAME)
    return false;
  // A fresh game replaces the former one, so nothing of it remains and a repeated key leaves the
  // last block in force.
  game = std::make_unique<CMetaserverGame>();
  reader.ReadObject(*game);
  return true;
}

template <typename Kind, int32_t Type, typename Reply> void TStoredGameRequest<Kind, Type, Reply>::Execute()
{
  CMetaserverUserDirectory* directory = this->VerifyServerSender();
  if (directory == nullptr)
    return;
  CMetaserverGame& game = *m_Game.game;
  const CDatabaseStatement select("SELECT * FROM corvane_stored_games WHERE id = ?",
                                  {CString(std::to_string(game.GetIdentity()).c_str())});
  auto data = std::make_unique<CByteBlob>();
  try
  {
    const CQueryResult rows = directory->GetDatabase()->Query(select);
    // The inner try keeps bad text apart from a database failure: bad text still gets an answer,
    // without data, while a failed query gets none.
    try
    {
      data->AppendBase64Text(rows.GetCell(0, 1));
    }
    catch (const std::runtime_error&)
    {
      // Only the launch writes the column, always as Base64; a row written otherwise gives no data.
      data = std::make_unique<CByteBlob>();
      KLOG(LOG_METASERVER) << "The stored data of game " << game.GetIdentity() << " are not Base64 text." << std::endl;
    }
  }
  catch (const CDatabaseException&)
  {
    KLOG(LOG_METASERVER) << "User " << this->GetVerifiedUser() << GetFailureText() << game.GetIdentity() << std::endl;
    KLOG(LOG_METASERVER) << "Query: " << select.text << std::endl;
    return;
  }
  // The data must be set before the reply is built, because the reply copies the game in its
  // constructor.
  game.SetGameData(std::move(data));
  this->PostAnswer(std::make_unique<Reply>(&game));
}

// Execute is defined in this source file, so each request kind needs its instantiation here to
// link elsewhere.
template class TStoredGameRequest<CRequestStartOwnGame, KEYWORD_REQUESTSTARTOWN, CStartOwnGame>;
template class TStoredGameRequest<CRequestGame, KEYWORD_REQUESTGAME, CSendGame>;

void CStartOwnGame::Execute()
{
  if (auto* handler = dynamic_cast<CSavedGameHandlerInterface*>(IdRegistry::Find(SAVED_GAME_HANDLER_ID)))
    handler->OnStartOwnGame(GetGame());
}

void CSendGame::Execute()
{
  if (auto* handler = dynamic_cast<CGameCollectorInterface*>(IdRegistry::Find(GAME_COLLECTOR_HANDLER_ID)))
    handler->OnCollectedGame(GetGame());
}
