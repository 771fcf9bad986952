/*
 * Grows both vectors before attaching the status, since Note and NoteTrade index them without a
 * range check.
 */
#include "diplomacy/relationflags.h"

#include "diplomacy/diplomacystatus.h"

void CRelationFlags::Append(CDiplomacyStatus& status)
{
  const int32_t index = static_cast<int32_t>(m_Flags.size());
  m_Flags.push_back(status.GetRelationFlags());
  m_Trade.push_back({status.GetValue().GetRaw(), status.HasEmbargo()});
  status.AttachRelationFlags(this, index);
  ++s_ChangeCount;
}
