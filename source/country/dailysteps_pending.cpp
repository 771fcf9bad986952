// Operations of the country that the daily update calls and whose own work has not come yet: each does the
// least its callers rely on.
#include "country/country.h"

#include "modifier/modifierdefinition.h"

#include <algorithm>

void CCountry::UpdateIncome() {}

CFixedPoint CCountry::GetDailyDissentChange() const
{
  const int64_t increase = m_GlobalModifier.GetValueFlexible(MODIFIER_DISSENT_INCREASE).GetRaw();
  const int64_t decrease = m_GlobalModifier.GetValueFlexible(MODIFIER_DISSENT_DECREASE).GetRaw();
  const int64_t rise = std::max<int64_t>(0, increase * (100000 - m_Dissent.GetRaw()) / 1000);
  return CFixedPoint::FromSaturatedRaw(rise * 1000 / 100000 - decrease);
}

