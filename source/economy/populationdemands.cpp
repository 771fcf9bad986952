/*
 * Fills the demand table from its script file and keeps it in one object made on first use. Load
 * turns goods keys into goods indices through the goods database, so that database has to be
 * filled first. The table then grows only as far as the highest goods with a demand, and
 * CProvinceEconomy::BuyDemands uses that length as a bound for its walk over the goods.
 */
#include "economy/populationdemands.h"

#include "economy/economygoods.h"
#include "script/elementlist.h"
#include "script/keywords.h"
#include "script/membervisitor.h"
#include "script/scriptreader.h"

#include <climits>

namespace
{
CPopulationDemands* g_Demands = nullptr;
} // namespace

CPopulationDemands* CPopulationDemands::GetInstance()
{
  if (g_Demands == nullptr)
    g_Demands = new CPopulationDemands;
  return g_Demands;
}

void CPopulationDemands::DestroyInstance()
{
  delete g_Demands;
  g_Demands = nullptr;
}

void CPopulationDemands::Load(std::unique_ptr<ScriptReader> reader)
{
  m_Amount = DEFAULT_AMOUNT;
  m_Demands.clear();
  m_DVIScale.clear();
  const CEconomyGoodsTemplateDataBase& goods = *CEconomyGoodsTemplateDataBase::GetInstance();
  bool scaleRead = false;
  ReadFileMembers(*reader, [this, &goods, &scaleRead](ScriptReader& in, const ScriptToken& key)
  {
    switch (key.GetType())
    {
    case KEYWORD_AMOUNT:
      // 0 would divide every population by nothing.
      in.ReadInt(m_Amount, 1, INT32_MAX);
      return;
    case KEYWORD_DVI_SCALE:
    {
      // Appended, a second list would put later goods on other goods' scales: it replaces the first.
      if (scaleRead)
        in.ReportMalformed();
      scaleRead = true;
      std::vector<CFixedPoint> scale;
      CElementListReader list(scale, [](ScriptReader& element, CFixedPoint& value) { return element.ReadFixedPoint(value); });
      in.ReadObject(list);
      m_DVIScale = std::move(scale);
      return;
    }
    default: break;
    }
    const CEconomyGoodsTemplate* found = goods.FindTemplate(key.GetString());
    CFixedPoint demand;
    if (found == nullptr || found->GetIndex() <= 0)
      in.SkipValue();
    else if (in.ReadFixedPoint(demand))
    {
      // Keys may come in any goods order: index 9 read first makes the table 10 long, and the
      // entries below it stay 0 until their own keys are read.
      if (static_cast<size_t>(found->GetIndex()) >= m_Demands.size())
        m_Demands.resize(static_cast<size_t>(found->GetIndex()) + 1);
      m_Demands[static_cast<size_t>(found->GetIndex())] = demand;
    }
  });
}

int32_t CPopulationDemands::GetAmountDigits() const
{
  int32_t digits = 0;
  // Counts whole divisions, so 2500 goes 250, 25, 2 and gives 3, as 1000 does.
  for (int32_t amount = m_Amount; amount > 9; amount /= 10)
    ++digits;
  return digits;
}
