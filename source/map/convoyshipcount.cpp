/*
 * Holds one shared ship total, reset from the defines and then moved by signed amounts.
 */
#include "map/convoyshipcount.h"

#include "config/defines.h"
#include "core/log.h"
#include "log/logcategories.h"
#include "state/logswitches.h"

#include <algorithm>

CConvoyShipCount* CConvoyShipCount::GetInstance()
{
  static CConvoyShipCount instance;
  return &instance;
}

void CConvoyShipCount::ResetFromDefines()
{
  const CDefines* defines = GetDefines();
  m_Count = defines != nullptr ? defines->GetEconomy(DEFINE_ECONOMY_GLOBAL_TRANSPORT_CAPACITY).GetTruncated() : 0;
}

void CConvoyShipCount::Add(int32_t ships)
{
  // Summed in 64 bits, so the total stops at the int32 limits instead of overflowing; it may go
  // negative: 5 with -8 gives -3.
  m_Count = static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_Count} + ships, INT32_MIN, INT32_MAX));
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG_AT("convoys", __LINE__, LOG_VAK_DEBUG) << "global ships: " << m_Count << "updated with " << ships << std::endl;
}
