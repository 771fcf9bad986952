// A created game handed over to another user ("changeowner"), and the created games of one user asked for
// ("requestusersgames", answered with a game list for the client's game collector).
#pragma once

#include "lobby/logincommands.h"
#include "script/keywords.h"

#include <cstdint>

class CChangeOwner : public TLobbyRequest<CChangeOwner, KEYWORD_CHANGEOWNER>
{
public:
  CChangeOwner(uint32_t game = 0, const CString& newOwner = CString(), const CString& user = CString(),
               const CString& password = CString())
      : TLobbyRequest(user, password), m_Game(game), m_NewOwner(newOwner)
  {
  }
  // The inherited members, then "newowner" and "game".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // On the server: the game's creator becomes the new owner when the sender is its creator or privileged, and the
  // new owner plays in the game or is privileged. Nothing is answered.
  void Execute() override;

  uint32_t GetGame() const { return m_Game; }
  const CString& GetNewOwner() const { return m_NewOwner; }

private:
  uint32_t m_Game;
  CString m_NewOwner;
};

class CRequestUsersGames : public TLobbyRequest<CRequestUsersGames, KEYWORD_REQUESTUSERSGAMES>
{
public:
  explicit CRequestUsersGames(const CString& name = CString(), const CString& user = CString(),
                              const CString& password = CString())
      : TLobbyRequest(user, password), m_Name(name)
  {
  }
  // The inherited members, then "user".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // On the server: the user's created games, the last row first, answered as a game list of kind 2; nothing when
  // the user has none or the database fails (logged).
  void Execute() override;

  const CString& GetName() const { return m_Name; }

private:
  CString m_Name;
};
