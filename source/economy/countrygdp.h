// CCountryGDP: a country's gross-product record: its three base tax rates and its extra income, saved with
// the country. The day's sector bases and the shares derived from them come with the income step.
#pragma once

#include "core/fixedpoint.h"
#include "country/countrytag.h"

#include <array>

class CCountryGDP
{
public:
  enum ESector : int32_t
  {
    PRODUCTION = 0,
    SERVICES = 1,
    CONSUMPTION = 2,
    SECTOR_COUNT = 3,
  };

  // With the default rates.
  explicit CCountryGDP(const CCountryTag& owner);

  const CCountryTag& GetOwner() const { return m_Owner; }
  CFixedPoint GetTaxRate(ESector sector) const { return m_TaxRates[static_cast<size_t>(sector)]; }
  void SetTaxRate(ESector sector, CFixedPoint rate) { m_TaxRates[static_cast<size_t>(sector)] = rate; }
  CFixedPoint GetExtraIncome() const { return m_ExtraIncome; }
  void SetExtraIncome(CFixedPoint income) { m_ExtraIncome = income; }

  // Every rate the define DEFAULT_TAX_PCT (0 before the defines are loaded), no extra income.
  void RestoreDefaults();

  // The day's tax income and fixed expenses; the income step computes them.
  CFixedPoint GetTaxIncome() const { return m_TaxIncome; }
  void SetTaxIncome(CFixedPoint income) { m_TaxIncome = income; }
  CFixedPoint GetGDP() const { return m_FixedExpenses; }
  void SetGDP(CFixedPoint expenses) { m_FixedExpenses = expenses; }
  // Whether the stockpile's money was positive after the day's booking.
  bool IsMoneyPositive() const { return m_MoneyPositive[0]; }
  void SetMoneyFlags(bool positive) { m_MoneyPositive = {positive, positive}; }

private:
  CCountryTag m_Owner;
  CFixedPoint m_TaxRates[SECTOR_COUNT];
  CFixedPoint m_ExtraIncome;
  CFixedPoint m_TaxIncome;
  CFixedPoint m_FixedExpenses;
  std::array<bool, 2> m_MoneyPositive{};
};
