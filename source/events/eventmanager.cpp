#include "events/eventmanager.h"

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
