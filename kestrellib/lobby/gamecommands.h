// The lobby's game commands: a host announces its game ("announce") and is answered with the listed game
// ("announcedone"), withdraws it ("removegame"); another player joins or leaves it ("joingame"). The server names
// a game by its creator's user name. Game passwords travel as digests and are stored as the server's password
// hasher makes them; a game sent to clients carries only "*" for a password.
#pragma once

#include "core/string.h"
#include "lobby/chatreplies.h"
#include "lobby/logincommands.h"
#include "lobby/metaservergame.h"
#include "script/id.h"
#include "script/keywords.h"

#include <memory>

inline constexpr CID GAME_LAUNCHER_ID{28, 31};

// The lobby client's game launcher, entered under GAME_LAUNCHER_ID: the server has listed the game its player
// announced, and the client starts hosting it.
class CGameLaunchInterface : public CReferenceObject
{
public:
  CGameLaunchInterface() : CReferenceObject(GAME_LAUNCHER_ID) {}
  // The game belongs to the reply: a launcher that keeps it keeps a copy.
  virtual void OnAnnounceDone(const CMetaserverGame& game) = 0;
};

// What a host puts in its game record and a joining client sends: the typed password's digest, or empty for a
// game without one.
CString MakeGamePasswordDigest(const CString& typed);

class CAnnounceGame : public TLobbyRequest<CAnnounceGame, KEYWORD_ANNOUNCE>
{
public:
  // The game is taken over; its password is already the digest (MakeGamePasswordDigest).
  CAnnounceGame(std::unique_ptr<CMetaserverGame> game = nullptr, bool newGame = true, const CString& user = CString(),
                const CString& password = CString());
  // From the digest a logged-in client keeps instead of the password.
  CAnnounceGame(std::unique_ptr<CMetaserverGame> game, bool newGame, const CString& user,
                const SPasswordDigest& password);
  // A copy of its own of the game.
  CAnnounceGame(const CAnnounceGame& other);
  // The inherited members, then the game's block (only with a game) and "type" (the new-game flag).
  void WriteMembers(ScriptWriter& writer) const override;
  // Each "game" read is a new game.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // On the lobby server: a sender that passes the check lists a game of its own; a new game gets its row, its
  // identity and an answer.
  void Execute() override;

  const CMetaserverGame* GetGame() const { return m_Game.get(); }
  bool IsNewGame() const { return m_NewGame; }

private:
  std::unique_ptr<CMetaserverGame> m_Game;
  bool m_NewGame;
};

class CAnnounceDone : public TLobbyReply<CAnnounceDone, KEYWORD_ANNOUNCEDONE>
{
public:
  // Made on the server, the reply refers to the listed game and is written at once.
  CAnnounceDone(const CMetaserverGame* game = nullptr, uint32_t targetAddress = 0, uint16_t targetPort = 0);
  // Owns a copy of the game.
  CAnnounceDone(const CAnnounceDone& other);
  ~CAnnounceDone() override;
  // CCommand's members, then the game's block as clients are sent it.
  void WriteMembers(ScriptWriter& writer) const override;
  // The game read is owned.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The game launcher gets the game; nothing without a launcher or a game.
  void Execute() override;

  const CMetaserverGame* GetGame() const { return m_Game; }

private:
  void Release();

  const CMetaserverGame* m_Game;
  bool m_Owning = false;
};

class CRemoveGame : public TLobbyRequest<CRemoveGame, KEYWORD_REMOVEGAME>
{
public:
  CRemoveGame(const CString& game = "0", const CString& user = CString(), const CString& password = CString());
  // The inherited members, then "game".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // On the lobby server: a sender that passes the check withdraws its own game only.
  void Execute() override;

private:
  CString m_Game;
};

class CJoinGame : public TLobbyRequest<CJoinGame, KEYWORD_JOINGAME>
{
public:
  // The game is named by its creator; its password is given as typed and sent as its digest.
  CJoinGame(const CString& game = CString(), bool join = true, const CString& gamePassword = CString(),
            const CString& user = CString(), const CString& password = CString());
  // From the digest a logged-in client keeps instead of the password.
  CJoinGame(const CString& game, bool join, const CString& gamePassword, const CString& user,
            const SPasswordDigest& password);
  // The inherited members, then "game", "password" and "type" (joining).
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // On the lobby server: a sender that passes the check joins the game when the password is accepted, or leaves
  // it. Nothing is answered.
  void Execute() override;

private:
  CString m_Game;
  CString m_GamePassword;
  bool m_Join;
};
