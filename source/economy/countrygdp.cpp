#include "economy/countrygdp.h"

#include "config/defines.h"

CCountryGDP::CCountryGDP(const CCountryTag& owner) : m_Owner(owner) { RestoreDefaults(); }

void CCountryGDP::RestoreDefaults()
{
  const CDefines* defines = GetDefines();
  const CFixedPoint rate = defines != nullptr ? defines->GetEconomy(DEFINE_ECONOMY_DEFAULT_TAX_PCT) : CFixedPoint();
  for (CFixedPoint& tax : m_TaxRates)
    tax = rate;
  m_ExtraIncome = CFixedPoint();
}
