// CMetaserverCommand: the base of the lobby's requests, which carry the sender's name and password digest to
// the lobby server; the sender check, the way answers are addressed and the fixed ids of the objects commands
// reach.
#pragma once

#include "core/string.h"
#include "net/command.h"
#include "script/id.h"

#include <cstdint>
#include <memory>

inline constexpr CID METASERVER_APPLICATION_ID{23, 25};
inline constexpr CID CHAT_HANDLER_ID{27, 28};
inline constexpr CID CHANNEL_HANDLER_ID{28, 29};
inline constexpr CID GAME_LIST_HANDLER_ID{28, 30};
inline constexpr CID ADMIN_HANDLER_ID{28, 33};
inline constexpr CID SERVER_HANDLER_ID{28, 34};
inline constexpr CID SAVED_GAME_HANDLER_ID{28, 35};
inline constexpr CID GAME_COLLECTOR_HANDLER_ID{28, 36};

// The name and password of a client that has no account session yet.
inline constexpr const char* PREENTRY = "PREENTRY";

class CMetaserverUser;
class CMetaserverUserDirectory;

// A password already turned into its digest: a client that logged in keeps only this and builds later requests
// from it.
struct SPasswordDigest
{
  CString digest;
};

class CMetaserverCommand : public CCommand
{
public:
  // The password's MD5 digest is made here and nowhere else; the plain password is not kept.
  CMetaserverCommand(int32_t type, const CString& user, const CString& password, bool targetAsynchronous,
                     uint32_t targetAddress, uint16_t targetPort);
  CMetaserverCommand(int32_t type, const CString& user, const SPasswordDigest& password, bool targetAsynchronous,
                     uint32_t targetAddress, uint16_t targetPort);
  // Copies keep the digest as it is.
  CMetaserverCommand(const CMetaserverCommand& other) = default;

  // CCommand's members, then "verifieduser" and "verifiedpass".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  bool IsControlCommand() const override { return true; }
  bool IsValid() const override { return true; }

  const CString& GetVerifiedUser() const { return m_VerifiedUser; }
  const CString& GetVerifiedPassword() const { return m_VerifiedPassword; }

  // On the lobby server: the sender is logged in under "verifieduser" with this digest. A known user with
  // another digest is answered "notconnected"; an unknown one gets nothing. A pass sets the user's idle
  // seconds to 0.
  bool VerifySender() const;
  // The server's application with its database once the sender passed the check; null otherwise.
  CMetaserverUserDirectory* VerifyServerSender() const;
  // The answer goes to the request's address and port through the session the request came by; false (and
  // the answer dropped) when that session is gone.
  bool PostAnswer(std::unique_ptr<CCommand> answer) const;

protected:
  // The line a Write of the command would hold, for the reader's sake.
  void WriteCredentials(ScriptWriter& writer) const;

private:
  CString m_VerifiedUser;
  CString m_VerifiedPassword;
};

// The 32 lower-case hexadecimal digits of the text's MD5 digest.
CString MakePasswordDigest(const CString& password);
// Equal length and equal bytes, compared without leaving early on the first difference.
bool DigestsMatch(const CString& a, const CString& b);
