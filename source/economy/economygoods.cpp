#include "economy/economygoods.h"

namespace
{
CEconomyGoodsTemplateDataBase* g_Database = nullptr;
} // namespace

CEconomyGoodsTemplateDataBase* CEconomyGoodsTemplateDataBase::GetInstance()
{
  if (g_Database == nullptr)
    g_Database = new CEconomyGoodsTemplateDataBase;
  return g_Database;
}

void CEconomyGoodsTemplateDataBase::DestroyInstance()
{
  delete g_Database;
  g_Database = nullptr;
}
