// CLoginHandler: the lobby client's login: the account it logs in with (the password kept only as its digest), the
// last result, and the observers told of each result. The offline account logs in at once without a server.
#pragma once

#include "core/string.h"
#include "lobby/logincommands.h"
#include "lobby/metaserveruser.h"

#include <cstdint>
#include <vector>

class CSession;

// The result a login of the offline account gives; no server ever answers it.
inline constexpr uint8_t LOGIN_OFFLINE = 4;

class CLoginObserver
{
public:
  virtual ~CLoginObserver() = default;
  virtual void OnLogin() = 0;
};

class CLoginHandler : public TLoginInterface
{
public:
  // Neither is owned; the session may be null (the offline account). With a session the handler takes a run-time
  // id, which its requests carry, so that the answers find it.
  CLoginHandler(CSession* session, const CString& offlineAccount);

  // A name and password both equal to the offline account give LOGIN_OFFLINE at once and send nothing; any other
  // pair is sent to the lobby server as a login request.
  void Login(const CString& name, const CString& password);
  // The account takes the user number; the observers are told, in the order they were added.
  void OnLoginResult(uint8_t result, int32_t userId, uint8_t userType) override;
  // Answers to a registration are not this client's concern.
  void OnRegisterResult(uint8_t) override {}

  // 0 until a result arrives.
  int32_t GetResult() const { return m_Result; }
  const CLobbyAccount& GetUser() const { return m_User; }
  // The user type the server answered the login with: 1 the maker's staff, 2 an administrator.
  uint8_t GetUserType() const { return static_cast<uint8_t>(m_Extra); }
  void AddObserver(CLoginObserver* observer);
  void RemoveObserver(CLoginObserver* observer);

private:
  CSession* m_Session;
  CString m_OfflineAccount;
  int32_t m_Result = 0;
  int32_t m_Extra = 0;
  CLobbyAccount m_User;
  std::vector<CLoginObserver*> m_Observers;
};
