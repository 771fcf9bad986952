/*
 * Carries a list of games from server to client and hands it to the one receiver its list kind
 * selects. The server side writes each game through a small wrapper that picks the client form of
 * its block; the client side rebuilds the games and dispatches them in Execute. The owning flag
 * runs through copying, reading and destruction, and decides whether the game pointers are deleted
 * or merely dropped.
 */
#include "lobby/gamelistreply.h"

#include "lobby/lobbyformats.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

namespace
{
// A game as clients are sent it.
struct SClientGame : CPersistent
{
  explicit SClientGame(const CMetaserverGame& game) : game(game) {}
  void WriteMembers(ScriptWriter& writer) const override { game.WriteClientMembers(writer); }
  // Held by reference, so the wrapper must not outlive the game; WriteMembers makes one just for
  // the length of a write.
  const CMetaserverGame& game;
};
} // namespace

CGameListReply::CGameListReply(uint32_t targetAddress, uint16_t targetPort, CLobbyGameList games, bool owning,
                               int32_t listKind)
    : TLobbyReply(targetAddress, targetPort), m_Games(std::move(games)), m_Owning(owning), m_ListKind(listKind)
{
}

CGameListReply::CGameListReply(const CGameListReply& other)
    : TLobbyReply(other), m_Owning(other.m_Owning), m_ListKind(other.m_ListKind)
{
  if (!m_Owning)
  {
    m_Games = other.m_Games;
    return;
  }
  // Each game is cloned because both replies will delete what they hold; shared pointers here
  // would be deleted twice.
  m_Games.reserve(other.m_Games.size());
  for (const CMetaserverGame* game : other.m_Games)
    m_Games.push_back(new CMetaserverGame(*game));
}

CGameListReply::~CGameListReply() { ReleaseGames(); }

void CGameListReply::ReleaseGames()
{
  if (m_Owning)
    for (const CMetaserverGame* game : m_Games)
      delete game;
  m_Games.clear();
}

void CGameListReply::WriteMembers(ScriptWriter& writer) const
{
  CCommand::WriteMembers(writer);
  // An empty list writes no block, but the kind below is still written, so the right receiver
  // learns that there are no games.
  if (!m_Games.empty())
  {
    writer.WriteKey(KEYWORD_GAMELIST);
    writer.BeginBlock();
    for (const CMetaserverGame* game : m_Games)
      writer.WriteMember(KEYWORD_GAME, SClientGame(*game));
    writer.EndBlock();
  }
  WriteLobbyDigit(writer, KEYWORD_TYPE, static_cast<uint8_t>(m_ListKind));
}

void CGameListReply::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_GAMELIST:
  {
    std::vector<std::unique_ptr<CMetaserverGame>> read;
    ReadLobbyObjectList(reader, KEYWORD_GAME, read);
    // Games another owner keeps are never mixed with games of the reply's own.
    if (!m_Owning)
      m_Games.clear();
    // Set before the new games are added, so that ReleaseGames deletes them. A second "gamelist"
    // block adds to the games already read.
    m_Owning = true;
    for (std::unique_ptr<CMetaserverGame>& game : read)
      m_Games.push_back(game.release());
    break;
  }
  case KEYWORD_TYPE:
  {
    uint8_t kind = 0;
    ReadLobbyDigit(reader, kind);
    m_ListKind = kind;
    break;
  }
  default:
    CCommand::ReadMember(reader, key);
    break;
  }
}

void CGameListReply::Execute()
{
  switch (m_ListKind)
  {
  case LIST_SAVED:
    if (auto* handler = dynamic_cast<CSavedGameHandlerInterface*>(IdRegistry::Find(SAVED_GAME_HANDLER_ID)))
      handler->OnSavedGameList(m_Games);
    break;
  case LIST_ALL:
    if (auto* handler = dynamic_cast<CGameHandlerInterface*>(IdRegistry::Find(GAME_LIST_HANDLER_ID)))
      handler->OnGameList(m_Games);
    break;
  case LIST_USERS:
    if (auto* handler = dynamic_cast<CGameCollectorInterface*>(IdRegistry::Find(GAME_COLLECTOR_HANDLER_ID)))
      handler->OnUsersGames(m_Games);
    break;
  default:
    break;
  }
}
