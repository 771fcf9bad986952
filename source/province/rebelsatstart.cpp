/*
 * Sets up the rebels a province starts the game with. AdaptRebelsAtStart fills in the revolt risk
 * where the base is zero, then raises rebels of the province's revolt type in the faction
 * FindRebelFaction picks, or in a new one. The risk comes first, so a province without a revolt
 * type still gets it.
 */
#include "province/rebelsatstart.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "politics/rebelfaction.h"
#include "politics/rebeltype.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

#include <algorithm>

CRebelFaction* FindRebelFaction(CGameState& state, const CProvince& province, const CRebelType* type)
{
  const CCountryTag& sender = province.GetGuerrillasSender();
  const CCountryTag nation = type != nullptr ? type->FindIndependenceTag(&province) : CCountryTag();
  CRebelFaction* found = nullptr;
  for (CRebelFaction* faction : state.GetRebelFactions())
  {
    if (faction->GetType() != type)
      continue;
    const CCountryTag& supporter = faction->GetSupporter();
    // Supporter and sender rule a faction out only when both are set and differ; index 0 counts as
    // unset.
    if (supporter.GetIndex() != 0 && sender.GetIndex() != 0 && supporter.GetIndex() != sender.GetIndex())
      continue;
    // A nation's rebels are one movement wherever they rise; others are one per country.
    if (type != nullptr && type->HasIndependence())
    {
      if (faction->GetIndependenceTag().GetIndex() == nation.GetIndex())
        return faction;
    }
    else if (faction->GetCountry().GetIndex() == province.GetController().GetIndex())
      found = faction;
  }
  // Without independence the last match in the list is returned, as a later one replaces an
  // earlier; for a nation's rebels the first is taken.
  return found;
}

void AdaptRebelsAtStart(CProvince& province)
{
  if (province.GetBaseRevoltRisk() == CFixedPoint())
    province.SetRevoltRisk(province.GetProvinceModifier().GetValueFlexible(MODIFIER_LOCAL_PARTISAN_SUPPORT), false);
  CRebelType* type = province.GetRevoltType();
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (type == nullptr || state == nullptr)
    return;
  // Manpower below 1 counts as 1: revolt size 2 with manpower 3.7 gives 6, and with 0.4 gives 2.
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
  // A province already in rebel hands goes to the faction as a won siege, unless the faction has
  // it by now.
  if (faction != nullptr && IsRebelTag(province.GetController()) && !faction->HasProvince(province.GetId()))
    faction->OnSiegeWon(province.GetId());
}
