// CRequestUserList ("request"): a logged-in lobby client asks the server for one of its lists: the chat channels,
// the lobby games, the registered users, the player's stored games, the lobby games the player takes part in or the
// ladder. The server answers the sender with the reply that carries that list, or with nothing.
#pragma once

#include "lobby/logincommands.h"
#include "script/keywords.h"

#include <cstdint>

class CRequestUserList : public TLobbyRequest<CRequestUserList, KEYWORD_REQUEST>
{
public:
  enum EKind : int32_t
  {
    KIND_CHANNELS = 1,
    KIND_GAMES = 2,
    KIND_USERS = 3,
    KIND_OWN_GAMES = 4,
    KIND_JOINED_GAMES = 5,
    KIND_LADDER = 6,
  };

  CRequestUserList(int32_t kind = 0, const CString& user = CString(), const CString& password = CString())
      : TLobbyRequest(user, password), m_Kind(kind)
  {
  }
  // From the digest a logged-in client keeps instead of the password.
  CRequestUserList(int32_t kind, const CString& user, const SPasswordDigest& password)
      : TLobbyRequest(user, password), m_Kind(kind)
  {
  }
  // The inherited members, then "type".
  void WriteMembers(ScriptWriter& writer) const override;
  // "handler" is read and ignored.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // On the lobby server: a sender that passes the check is answered the list of its kind; any other kind is
  // answered with nothing and one line.
  void Execute() override;

  int32_t GetKind() const { return m_Kind; }

private:
  int32_t m_Kind;
};
