// A stored game's data fetched back to a client: a player's own game to start again ("requeststartown", answered
// "startown") or a game collected ("requestgame", answered "sendgame"). The answer is the request's game record with
// the data stored under its identity.
#pragma once

#include "lobby/chatreplies.h"
#include "lobby/logincommands.h"
#include "lobby/metaservergame.h"
#include "script/keywords.h"

#include <memory>

// What a request and its reply share: one game of their own, written as its block under "game".
struct SStoredGame
{
  SStoredGame() : game(std::make_unique<CMetaserverGame>()) {}
  explicit SStoredGame(const CMetaserverGame& game) : game(std::make_unique<CMetaserverGame>(game)) {}
  SStoredGame(const SStoredGame& other) : game(std::make_unique<CMetaserverGame>(*other.game)) {}
  void Write(ScriptWriter& writer) const;
  // False when the key is not "game".
  bool Read(ScriptReader& reader, int32_t key);

  std::unique_ptr<CMetaserverGame> game;
};

template <typename Kind, int32_t Type> class TStoredGameReply : public TLobbyReply<Kind, Type>
{
public:
  explicit TStoredGameReply(const CMetaserverGame* game = nullptr, uint32_t targetAddress = 0, uint16_t targetPort = 0)
      : TLobbyReply<Kind, Type>(targetAddress, targetPort), m_Game(game != nullptr ? SStoredGame(*game) : SStoredGame())
  {
  }
  // CCommand's members, then the game's block.
  void WriteMembers(ScriptWriter& writer) const override
  {
    CCommand::WriteMembers(writer);
    m_Game.Write(writer);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (!m_Game.Read(reader, key))
      CCommand::ReadMember(reader, key);
  }
  const CMetaserverGame& GetGame() const { return *m_Game.game; }

private:
  SStoredGame m_Game;
};

// To the client's saved-game handler; nothing without one.
class CStartOwnGame : public TStoredGameReply<CStartOwnGame, KEYWORD_STARTOWN>
{
public:
  using TStoredGameReply::TStoredGameReply;
  void Execute() override;
};

// To the client's game collector; nothing without one.
class CSendGame : public TStoredGameReply<CSendGame, KEYWORD_SENDGAME>
{
public:
  using TStoredGameReply::TStoredGameReply;
  void Execute() override;
};

template <typename Kind, int32_t Type, typename Reply> class TStoredGameRequest : public TLobbyRequest<Kind, Type>
{
public:
  // The game is copied.
  TStoredGameRequest(const CMetaserverGame* game, const CString& user, const CString& password)
      : TLobbyRequest<Kind, Type>(user, password), m_Game(game != nullptr ? SStoredGame(*game) : SStoredGame())
  {
  }
  // The inherited members, then the game's block.
  void WriteMembers(ScriptWriter& writer) const override
  {
    CMetaserverCommand::WriteMembers(writer);
    m_Game.Write(writer);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (!m_Game.Read(reader, key))
      CMetaserverCommand::ReadMember(reader, key);
  }
  // On the server, for a sender that passes the check: the game answered with the data stored under its identity
  // (none without a row, or when the stored text is no Base64); nothing after a database failure (logged).
  void Execute() override;
  const CMetaserverGame& GetGame() const { return *m_Game.game; }

protected:
  // The failure's words in its log line.
  virtual const char* GetFailureText() const = 0;

private:
  SStoredGame m_Game;
};

class CRequestStartOwnGame : public TStoredGameRequest<CRequestStartOwnGame, KEYWORD_REQUESTSTARTOWN, CStartOwnGame>
{
public:
  explicit CRequestStartOwnGame(const CMetaserverGame* game = nullptr, const CString& user = CString(),
                                const CString& password = CString())
      : TStoredGameRequest(game, user, password)
  {
  }

protected:
  const char* GetFailureText() const override { return "Failed to start own game "; }
};

class CRequestGame : public TStoredGameRequest<CRequestGame, KEYWORD_REQUESTGAME, CSendGame>
{
public:
  explicit CRequestGame(const CMetaserverGame* game = nullptr, const CString& user = CString(),
                        const CString& password = CString())
      : TStoredGameRequest(game, user, password)
  {
  }

protected:
  const char* GetFailureText() const override { return "Failed to collect game "; }
};
