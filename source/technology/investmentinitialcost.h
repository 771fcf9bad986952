// CInvestmentInitialCost: the goods paid once when a technology's research or an economy building's
// construction starts, one amount per goods of the stockpile.
#pragma once

#include "core/fixedpoint.h"
#include "script/persistent.h"

#include <array>
#include <cstdint>

class CInvestmentInitialCost : public CPersistent
{
public:
  // The stockpile's goods, in its order; the last, incomes, has no key and stays 0.
  static constexpr int32_t GOODS_COUNT = 11;
  static constexpr int32_t MONEY = 2;

  // 0 outside the goods.
  CFixedPoint GetAmount(int32_t goods) const
  {
    return goods >= 0 && goods < GOODS_COUNT ? m_Amounts[static_cast<size_t>(goods)] : CFixedPoint();
  }
  void SetAmount(int32_t goods, CFixedPoint amount)
  {
    if (goods >= 0 && goods < GOODS_COUNT)
      m_Amounts[static_cast<size_t>(goods)] = amount;
  }
  // Neither the money offered nor the money the country holds is below the money amount. The caller passes
  // the country's money, as this layer knows no countries.
  bool CanAffordMoney(CFixedPoint countryMoney, CFixedPoint money) const
  {
    return money >= m_Amounts[MONEY] && countryMoney >= m_Amounts[MONEY];
  }

  // One goods amount by its key; any other key is passed over without a word.
  void ReadMember(ScriptReader& reader, int32_t key) override;

private:
  std::array<CFixedPoint, GOODS_COUNT> m_Amounts{};
};
