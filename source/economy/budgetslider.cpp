/*
 * Keeps a slider's amount between zero and FULL_SHARE, both included.
 */
#include "economy/budgetslider.h"

#include <algorithm>

void CBudgetSlider::SetAmount(CFixedPoint64 amount)
{
  m_Amount = CFixedPoint64::FromRaw(std::clamp<int64_t>(amount.GetRaw(), 0, FULL_SHARE.GetRaw()));
}
