// CGameListReply ("gamelist"): every list of lobby games the server sends a client; its list kind names the
// client window that receives it. The receivers' interfaces are declared here.
#pragma once

#include "lobby/chatreplies.h"
#include "lobby/metaservergame.h"
#include "lobby/metaservercommand.h"
#include "lobby/metaserveruser.h"
#include "script/keywords.h"

#include <cstdint>
#include <memory>
#include <vector>

// The games belong to the reply and die with it: a receiver that keeps games keeps copies.
using CLobbyGameList = std::vector<const CMetaserverGame*>;

// The window of the player's own stored games and of the games it takes part in.
class CSavedGameHandlerInterface : public CReferenceObject
{
public:
  CSavedGameHandlerInterface() : CReferenceObject(SAVED_GAME_HANDLER_ID) {}
  virtual void OnSavedGameList(const CLobbyGameList& games) = 0;
  // One of the player's stored games with its data, to start again.
  virtual void OnStartOwnGame(const CMetaserverGame&) {}
};

// The lobby client's list of all lobby games.
class CGameHandlerInterface : public CReferenceObject
{
public:
  CGameHandlerInterface() : CReferenceObject(GAME_LIST_HANDLER_ID) {}
  virtual void OnGameList(const CLobbyGameList& games) = 0;
};

// The window that collects another user's games.
class CGameCollectorInterface : public CReferenceObject
{
public:
  CGameCollectorInterface() : CReferenceObject(GAME_COLLECTOR_HANDLER_ID) {}
  virtual void OnUsersGames(const CLobbyGameList& games) = 0;
  virtual void OnUserList(const std::vector<CMetaserverUserInfo>&) {}
  virtual void OnFoundUser(const CMetaserverUserInfo&) {}
  // A stored game with its data.
  virtual void OnCollectedGame(const CMetaserverGame&) {}
};

class CGameListReply : public TLobbyReply<CGameListReply, KEYWORD_GAMELIST>
{
public:
  enum EListKind : int32_t
  {
    LIST_SAVED = 0,
    LIST_ALL = 1,
    LIST_USERS = 2,
  };

  // An owning reply takes the games over and destroys them with itself; a non-owning one refers to games that
  // another owner (the server's game table) keeps while the reply is written.
  CGameListReply(uint32_t targetAddress = 0, uint16_t targetPort = 0, CLobbyGameList games = {},
                 bool owning = false, int32_t listKind = LIST_ALL);
  // Same target, kind and owning flag; an owning reply's copy owns copies of the games (without their players),
  // a non-owning one's refers to the same games.
  CGameListReply(const CGameListReply& other);
  CGameListReply& operator=(const CGameListReply&) = delete;
  ~CGameListReply() override;

  // CCommand's members, then "gamelist" with each game's block as clients are sent it (none for no game), and
  // "type".
  void WriteMembers(ScriptWriter& writer) const override;
  // The games read are owned.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The receiver the list kind names gets the list, an empty one too; another kind does nothing.
  void Execute() override;

  const CLobbyGameList& GetGames() const { return m_Games; }
  bool IsOwning() const { return m_Owning; }
  int32_t GetListKind() const { return m_ListKind; }

private:
  void ReleaseGames();

  CLobbyGameList m_Games;
  bool m_Owning;
  int32_t m_ListKind;
};
