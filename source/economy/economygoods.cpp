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

const CEconomyGoodsTemplate* CEconomyGoodsTemplateDataBase::GetTemplate(int32_t index) const
{
  return index >= 0 && index < GetTemplateCount() ? &m_Templates[static_cast<size_t>(index)] : nullptr;
}

const CEconomyGoodsTemplate* CEconomyGoodsTemplateDataBase::FindTemplate(const CString& key) const
{
  for (const CEconomyGoodsTemplate& goodsTemplate : m_Templates)
    if (goodsTemplate.GetKey() == key)
      return &goodsTemplate;
  return nullptr;
}

int32_t CEconomyGoodsTemplateDataBase::GetTemplateIndexForGood(int32_t goods) const
{
  for (size_t i = 0; i < m_Templates.size(); ++i)
    if (m_Templates[i].GetGoods() == goods)
      return static_cast<int32_t>(i);
  return 0;
}

int32_t CEconomyGoodsTemplateDataBase::AddTemplate(const CString& key, int32_t goods, CFixedPoint cost)
{
  m_Templates.emplace_back(key, goods, cost);
  return GetTemplateCount() - 1;
}
