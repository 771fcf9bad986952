#include "economy/distributionsetting.h"

#include <algorithm>

void CDistributionSetting::SetAmount(CFixedPoint64 amount)
{
  m_Amount = CFixedPoint64::FromRaw(std::clamp<int64_t>(amount.GetRaw(), 0, FULL_SHARE.GetRaw()));
}
