#include "events/eventmanager.h"

#include "events/event.h"

namespace
{
CEventManager* g_EventManager = nullptr;
} // namespace

CEventManager* CEventManager::GetInstance()
{
  if (g_EventManager == nullptr)
    g_EventManager = new CEventManager;
  return g_EventManager;
}

void CEventManager::DestroyInstance()
{
  delete g_EventManager;
  g_EventManager = nullptr;
}

void CEventManager::FireEvent(const CEvent& event, const CEventScope& scope)
{
  SFiredEvent fired{event.GetId(), scope};
  // The copy must outlive the scope it was taken from.
  fired.scope.MakeOwnRoot();
  m_Fired.push_back(std::move(fired));
}
