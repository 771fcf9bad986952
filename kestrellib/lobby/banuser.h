// CBanUser ("banuser"): a staff member's or administrator's request to ban an account or to lift its ban. The ban
// is the account's status in the user table alone; the answer shows the account as it now stands.
#pragma once

#include "lobby/logincommands.h"
#include "script/keywords.h"

#include <cstdint>

class CBanUser : public TLobbyRequest<CBanUser, KEYWORD_BANUSER>
{
public:
  // The sender's name and password stay on the client: the server trusts only the account logged in over the
  // connection the request arrives on.
  CBanUser(const CString& name, bool ban, const CString& user, const CString& password)
      : TLobbyRequest(user, password), m_Name(name), m_Ban(ban), m_HasFlag(true)
  {
  }
  // The prototype: a request read takes its flag only from its "type".
  CBanUser() : TLobbyRequest(CString(), CString()), m_Ban(false), m_HasFlag(false) {}
  CBanUser(const CBanUser&) = default;
  // CCommand's members, then "user" and "type" (the ban flag).
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // On the server, for a sender whose account is of the staff or an administrator: the status stored and the
  // account read back and answered as a found user of kind 0.
  void Execute() override;

  const CString& GetName() const { return m_Name; }
  bool IsBan() const { return m_Ban; }

private:
  CString m_Name;
  bool m_Ban;
  // A request read without a flag is refused rather than given one.
  bool m_HasFlag;
};
