/*
 * Carries a login from the typed pair to the observers: Login stores the account under number 0,
 * then answers the offline pair itself or posts a request, and both ways end in OnLoginResult.
 */
#include "frontend/lobbyclient/loginhandler.h"

#include "net/session.h"

#include <algorithm>
#include <memory>

CLoginHandler::CLoginHandler(CSession* session, const CString& offlineAccount)
    : m_Session(session), m_OfflineAccount(offlineAccount)
{
  if (m_Session != nullptr)
    AssignNewId();
}

void CLoginHandler::Login(const CString& name, const CString& password)
{
  m_User = CLobbyAccount(name, password, 0);
  if (name == m_OfflineAccount && password == m_OfflineAccount)
  {
    // The observers run before Login returns, so they must have been added by then.
    OnLoginResult(LOGIN_OFFLINE, 0, 0);
    return;
  }
  if (m_Session != nullptr)
    m_Session->PostCommand(std::make_unique<CRequestLogin>(name, password, CHandlerReference{0, GetId(), CString()}));
}

void CLoginHandler::OnLoginResult(uint8_t result, int32_t userId, uint8_t userType)
{
  // Name and digest are carried over from the last Login; only the number is new.
  m_User = CLobbyAccount(m_User.GetName(), SPasswordDigest{m_User.GetPasswordDigest()}, userId);
  m_Extra = userType;
  m_Result = result;
  // An observer may remove itself while it is told.
  const std::vector<CLoginObserver*> observers = m_Observers;
  // The lookup in the live list skips an observer that an earlier one has just removed.
  for (CLoginObserver* observer : observers)
    if (std::find(m_Observers.begin(), m_Observers.end(), observer) != m_Observers.end())
      observer->OnLogin();
}

void CLoginHandler::AddObserver(CLoginObserver* observer)
{
  if (observer != nullptr && std::find(m_Observers.begin(), m_Observers.end(), observer) == m_Observers.end())
    m_Observers.push_back(observer);
}

void CLoginHandler::RemoveObserver(CLoginObserver* observer) { std::erase(m_Observers, observer); }
