#include "province/rebelsatstart.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "politics/rebelfaction.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

#include <algorithm>

CRebelFaction* FindRebelFaction(CGameState& state, const CProvince& province, const CRebelType* type)
{
  for (CRebelFaction* faction : state.GetRebelFactions())
    if (faction->GetType() == type &&
        (faction->GetHomeProvinceId() == province.GetId() || faction->HasProvince(province.GetId())))
      return faction;
  return nullptr;
}

void AdaptRebelsAtStart(CProvince& province)
{
  if (province.GetBaseRevoltRisk() == CFixedPoint())
    province.SetRevoltRisk(province.GetProvinceModifier().GetValueFlexible(MODIFIER_LOCAL_PARTISAN_SUPPORT), false);
  CRebelType* type = province.GetRevoltType();
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (type == nullptr || state == nullptr)
    return;
  const int32_t size = province.GetRevoltSize() * std::max(province.GetManpower().GetTruncated(), 1);
  CRebelFaction* faction = FindRebelFaction(*state, province, type);
  if (faction != nullptr)
    faction->SpawnRebels(province.GetId(), size);
  else
    faction = state->CreateRebelFaction(&province, type, size, CString());
  if (IsLogCategoryEnabled(LOG_REVOLT_RANDOM))
    KLOG_AT("province.cpp", __LINE__, LOG_REVOLT_RANDOM)
        << "CProvince::AdaptRebelsAtStart " << (faction != nullptr ? faction->GetName() : CString()) << " " << size
        << std::endl;
  if (faction != nullptr && IsRebelTag(province.GetController()) && !faction->HasProvince(province.GetId()))
    faction->OnSiegeWon(province.GetId());
}
