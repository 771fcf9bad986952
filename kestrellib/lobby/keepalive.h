// CKeepAlive ("keepalive"): a logged-in lobby client's sign, every few seconds, that it is still there, so that the
// server does not log it out for idleness.
#pragma once

#include "lobby/logincommands.h"
#include "script/keywords.h"

class CKeepAlive : public TLobbyRequest<CKeepAlive, KEYWORD_KEEPALIVE>
{
public:
  CKeepAlive(const CString& user = CString(), const SPasswordDigest& password = {}) : TLobbyRequest(user, password) {}
  // On the lobby server: the sender check alone, which sets the sender's idle seconds back to 0 (and answers a
  // wrong digest "notconnected").
  void Execute() override { VerifySender(); }
};
