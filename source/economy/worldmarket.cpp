#include "economy/worldmarket.h"

namespace
{
CWorldMarket* g_WorldMarket = nullptr;
} // namespace

CWorldMarket* CWorldMarket::GetInstance()
{
  if (g_WorldMarket == nullptr)
    g_WorldMarket = new CWorldMarket;
  return g_WorldMarket;
}

void CWorldMarket::DestroyInstance()
{
  delete g_WorldMarket;
  g_WorldMarket = nullptr;
}
