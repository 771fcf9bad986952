// The economy's goods templates: the kinds of goods the province economies make and trade. Until the template
// file is read, templates are added by their owners (tests); index 0 is the first template, and the goods
// kind's template index 0 also stands for "none", as the callers expect.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

#include <cstdint>
#include <vector>

class CEconomyGoodsTemplate
{
public:
  CEconomyGoodsTemplate(const CString& key, int32_t goods, CFixedPoint cost) : m_Key(key), m_Goods(goods), m_Cost(cost)
  {
  }

  const CString& GetKey() const { return m_Key; }
  // The goods kind the template stands for; -1 for none.
  int32_t GetGoods() const { return m_Goods; }
  CFixedPoint GetCost() const { return m_Cost; }

private:
  CString m_Key;
  int32_t m_Goods;
  CFixedPoint m_Cost;
};

class CEconomyGoodsTemplateDataBase
{
public:
  // Created on first use.
  static CEconomyGoodsTemplateDataBase* GetInstance();
  static void DestroyInstance();

  int32_t GetTemplateCount() const { return static_cast<int32_t>(m_Templates.size()); }
  // Null outside the table.
  const CEconomyGoodsTemplate* GetTemplate(int32_t index) const;
  // Null for a key no template has.
  const CEconomyGoodsTemplate* FindTemplate(const CString& key) const;
  // The index of the first template of the goods kind; 0 when none has it.
  int32_t GetTemplateIndexForGood(int32_t goods) const;
  // Appended at the end; returns its index.
  int32_t AddTemplate(const CString& key, int32_t goods, CFixedPoint cost);

private:
  CEconomyGoodsTemplateDataBase() = default;

  std::vector<CEconomyGoodsTemplate> m_Templates;
};
