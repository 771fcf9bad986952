// The lobby's account commands: registration, login (from the lobby client, and from a running game without an
// answer), their replies and the logout; the login procedure the two logins share; and the client interface
// that the replies reach. Credentials are stored as the server's password hasher makes them (passwordhasher.h).
#pragma once

#include "core/string.h"
#include "lobby/chatreplies.h"
#include "lobby/lobbyformats.h"
#include "lobby/metaservercommand.h"
#include "script/id.h"
#include "script/keywords.h"

#include <cstdint>
#include <memory>

// The digits of "loginresult" for a login; 4 is never produced by a login.
enum ELoginResult : uint8_t
{
  LOGIN_DATABASE_FAILED = 0,
  LOGIN_DONE = 1,
  LOGIN_WRONG_PASSWORD = 2,
  LOGIN_NO_SUCH_USER = 3,
  LOGIN_BANNED = 5,
  LOGIN_ALREADY_LOGGED_IN = 6,
};

// The digits of "loginresult" for a registration.
enum ERegisterResult : uint8_t
{
  REGISTER_DATABASE_FAILED = 0,
  REGISTER_DONE = 1,
  REGISTER_NAME_TAKEN = 2,
  REGISTER_REFUSED_INPUT = 4,
};

// The longest account name a registration takes, in bytes.
inline constexpr int32_t ACCOUNT_NAME_LIMIT = 32;

// The login handler of the lobby client, entered under a run-time id that its requests carry as "loginclient".
class TLoginInterface : public CReferenceObject
{
public:
  virtual void OnLoginResult(uint8_t result, int32_t userId, uint8_t userType) = 0;
  virtual void OnRegisterResult(uint8_t result) = 0;
};

// On the lobby server: checks the account and, when the password is accepted and the account is not banned,
// opens its session. The user id is 0 unless the result is LOGIN_DONE.
uint8_t LoginUser(const CString& name, const CString& digest, int32_t& userId, uint32_t address, uint16_t port);
// On the lobby server: makes the account of the name with the stored form of the digest.
uint8_t RegisterUser(const CString& name, const CString& digest);

// What the requests share: their kind's keyword, and copies of their own kind.
template <typename Kind, int32_t Type> class TLobbyRequest : public CMetaserverCommand
{
public:
  TLobbyRequest(const CString& user, const CString& password)
      : CMetaserverCommand(Type, user, password, true, 0, 0)
  {
  }
  TLobbyRequest(const CString& user, const SPasswordDigest& password)
      : CMetaserverCommand(Type, user, password, true, 0, 0)
  {
  }
  int32_t GetType() const override { return Type; }
  std::unique_ptr<CCommand> Clone(const CString& sourceName) const override
  {
    return CloneAs(static_cast<const Kind&>(*this), sourceName);
  }
};

// An account's name, its password digest and the client object that receives the answer, as the account
// requests carry them.
struct SAccountFields
{
  CString name;
  CString password;
  CHandlerReference client;
  // "name", "password" and, with the client, "loginclient".
  void Write(ScriptWriter& writer, bool withClient) const;
  // False when the key is none of them.
  bool Read(ScriptReader& reader, int32_t key, bool withClient);
};

// A request about an account: its credentials written or not, the answer's client carried or not.
template <typename Kind, int32_t Type, bool WritesCredentials, bool HasClient>
class TAccountRequest : public TLobbyRequest<Kind, Type>
{
public:
  // The plain password is turned into its digest here and kept nowhere.
  TAccountRequest(const CString& user, const CString& userPassword, const CString& name, const CString& password,
                  const CHandlerReference& client)
      : TLobbyRequest<Kind, Type>(user, userPassword), m_Account{name, MakePasswordDigest(password), client}
  {
  }
  void WriteMembers(ScriptWriter& writer) const override
  {
    if (WritesCredentials)
      CMetaserverCommand::WriteMembers(writer);
    else
      CCommand::WriteMembers(writer);
    m_Account.Write(writer, HasClient);
  }
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (!m_Account.Read(reader, key, HasClient))
      CMetaserverCommand::ReadMember(reader, key);
  }
  const CString& GetName() const { return m_Account.name; }
  const CString& GetPassword() const { return m_Account.password; }

protected:
  SAccountFields m_Account;
};

// "name", "password" (the digest: the new password travels like a login's) and "loginclient" after the
// inherited members.
class CRegisterUser : public TAccountRequest<CRegisterUser, KEYWORD_REGISTERUSER, true, true>
{
public:
  CRegisterUser(const CString& name = CString(), const CString& password = CString(),
                const CHandlerReference& client = {})
      : TAccountRequest(PREENTRY, PREENTRY, name, password, client)
  {
  }
  // Answers "registerresponce" with the result.
  void Execute() override;
};

class CRegisterResponse : public TLobbyReply<CRegisterResponse, KEYWORD_REGISTERRESPONCE>
{
public:
  CRegisterResponse(uint8_t result = 0, const CHandlerReference& client = {}, uint32_t targetAddress = 0,
                    uint16_t targetPort = 0);
  // CCommand's members, then "loginclient" and "loginresult".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The handler "loginclient" names is told; a reply without one, or with an unreadable result, does nothing.
  void Execute() override;

  uint8_t GetResult() const { return m_Result; }

private:
  CHandlerReference m_Client;
  uint8_t m_Result;
  bool m_Malformed = false;
};

// CCommand's members, then "name", "password" and "loginclient"; the credentials are not written.
class CRequestLogin : public TAccountRequest<CRequestLogin, KEYWORD_REQUESTLOGIN, false, true>
{
public:
  CRequestLogin(const CString& name = CString(), const CString& password = CString(),
                const CHandlerReference& client = {})
      : TAccountRequest(PREENTRY, PREENTRY, name, password, client)
  {
  }
  // Logs in, counts the login, answers "loginresponce", and after a login "motd".
  void Execute() override;
};

// The inherited members, then "name" and "password".
class CInGameLogin : public TAccountRequest<CInGameLogin, KEYWORD_INGAMELOGIN, true, false>
{
public:
  CInGameLogin(const CString& name = CString(), const CString& password = CString())
      : TAccountRequest(name, password, name, password, {})
  {
  }
  // Logs in; nothing is answered.
  void Execute() override;
};

class CLoginResponse : public TLobbyReply<CLoginResponse, KEYWORD_LOGINRESPONCE>
{
public:
  CLoginResponse(uint8_t result = 0, const CHandlerReference& client = {}, uint32_t targetAddress = 0,
                 uint16_t targetPort = 0, int32_t userId = 0, uint8_t userType = 0);
  // CCommand's members, then "loginclient", "loginresult", "user" and "type".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The handler "loginclient" names is told; a reply without one, or with an unreadable digit, does nothing.
  void Execute() override;

  uint8_t GetResult() const { return m_Result; }
  int32_t GetUserId() const { return m_UserId; }
  uint8_t GetUserType() const { return m_UserType; }

private:
  CHandlerReference m_Client;
  uint8_t m_Result;
  int32_t m_UserId;
  uint8_t m_UserType;
  bool m_Malformed = false;
};

class CLogout : public TLobbyRequest<CLogout, KEYWORD_LOGOUT>
{
public:
  CLogout(const CString& name = CString(), const CString& password = CString());
  // From the digest a logged-in client keeps instead of the password.
  CLogout(const CString& name, const SPasswordDigest& password) : TLobbyRequest(name, password), m_Name(name) {}
  // The inherited members, then "name".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // A sender that passes the check ends its own session only.
  void Execute() override;

private:
  CString m_Name;
};

// The handler a reply names, of the kind it must be, or null.
template <typename Handler> Handler* FindLobbyHandler(const CID& id)
{
  return dynamic_cast<Handler*>(IdRegistry::Find(id));
}
