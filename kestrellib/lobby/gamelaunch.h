// The launch of an announced lobby game ("launch"), recorded by the server (its stored data, its running status,
// the players' counters, the game's players and their ladder rows) and confirmed to the host ("gamelaunched"), and a
// running game's stored data replaced ("updategame").
#pragma once

#include "core/byteblob.h"
#include "lobby/chatreplies.h"
#include "lobby/logincommands.h"
#include "lobby/metaservercommand.h"
#include "script/keywords.h"

#include <cstdint>
#include <memory>

class CMetaserverGame;
class CMetaserverUserDirectory;

inline constexpr CID LOBBY_INTERFACE_ID{28, 32};

// The host's game setup room, told that the server recorded the launch.
class TLaunchedGameInterface : public CReferenceObject
{
public:
  TLaunchedGameInterface() : CReferenceObject(LOBBY_INTERFACE_ID) {}
  virtual void OnGameLaunched() = 0;
};

// A request that names a game by its id and may carry its data.
template <typename Kind, int32_t Type> class TGameDataRequest : public TLobbyRequest<Kind, Type>
{
public:
  // The password as typed, or as the digest a logged-in client keeps.
  template <typename Password>
  TGameDataRequest(int32_t game, const CByteBlob* data, const CString& user, const Password& password)
      : TLobbyRequest<Kind, Type>(user, password), m_Game(game),
        m_Data(data != nullptr ? std::make_unique<CByteBlob>(*data) : nullptr)
  {
  }
  TGameDataRequest(const TGameDataRequest& other)
      : TLobbyRequest<Kind, Type>(other), m_Game(other.m_Game),
        m_Data(other.m_Data != nullptr ? std::make_unique<CByteBlob>(*other.m_Data) : nullptr)
  {
  }
  // The inherited members, "game" when there is data, then "identity" (the game id, after the command's own).
  void WriteMembers(ScriptWriter& writer) const override { WriteGameData(writer, m_Data.get(), m_Game); }
  // Every "identity" is taken for the game id.
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (!ReadGameData(reader, key, m_Data, m_Game))
      CMetaserverCommand::ReadMember(reader, key);
  }

  int32_t GetGame() const { return m_Game; }
  const CByteBlob* GetData() const { return m_Data.get(); }

protected:
  void WriteGameData(ScriptWriter& writer, const CByteBlob* data, int32_t game) const;
  static bool ReadGameData(ScriptReader& reader, int32_t key, std::unique_ptr<CByteBlob>& data, int32_t& game);
  // The data as the stored games' table holds it; a request without data stores an empty text.
  CString StoredText() const { return m_Data != nullptr ? m_Data->ToBase64Text() : CString(); }

  int32_t m_Game;
  std::unique_ptr<CByteBlob> m_Data;
};

class CLaunchGame : public TGameDataRequest<CLaunchGame, KEYWORD_LAUNCH>
{
public:
  // The data is copied; null: none.
  CLaunchGame(int32_t game = 0, const CByteBlob* data = nullptr, const CString& user = CString(),
              const CString& password = CString())
      : TGameDataRequest(game, data, user, password)
  {
  }
  // A logged-in client's launch of its game.
  CLaunchGame(int32_t game, const CByteBlob* data, const CString& user, const SPasswordDigest& password)
      : TGameDataRequest(game, data, user, password)
  {
  }
  // On the server, for a sender that passes the check: the launch recorded and the host answered "gamelaunched";
  // a database failure before the players' records answers nothing.
  void Execute() override;

private:
  // False when a failure of a ladder step ends the launch.
  bool RecordPlayers(CMetaserverUserDirectory& directory, const CMetaserverGame& game);
};

class CUpdateGame : public TGameDataRequest<CUpdateGame, KEYWORD_UPDATEGAME>
{
public:
  CUpdateGame(int32_t game = 0, const CByteBlob* data = nullptr, const CString& user = CString(),
              const CString& password = CString())
      : TGameDataRequest(game, data, user, password)
  {
  }
  // On the server: the stored data of the game replaced; nothing is answered.
  void Execute() override;
};

class CGameLaunched : public TLobbyReply<CGameLaunched, KEYWORD_GAMELAUNCHED>
{
public:
  CGameLaunched(uint32_t targetAddress = 0, uint16_t targetPort = 0) : TLobbyReply(targetAddress, targetPort) {}
  // The setup room registered under LOBBY_INTERFACE_ID starts the game; nothing without one.
  void Execute() override;
};
