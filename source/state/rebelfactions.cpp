#include "state/gamestate.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "politics/rebelfaction.h"
#include "politics/rebeltype.h"
#include "province/province.h"
#include "state/idcounters.h"
#include "state/logswitches.h"

#include <memory>

namespace
{
const char* const SOURCE = "gamestate.cpp";
} // namespace

CRebelFaction* CGameState::CreateRebelFaction(CProvince* province, CRebelType* type, int32_t size, const CString&)
{
  if (province == nullptr)
    return nullptr;
  // A type that frees a country but finds none to free here does not fit the province; the database's choice
  // does, and where it has none the type given stays, so that the revolt still has its rebels.
  if (type != nullptr && type->HasIndependence() && type->FindIndependenceTag(province).IsNull())
    if (CRebelType* chosen = CRebelTypeDataBase::GetInstance()->SelectRebelType(*province))
      type = chosen;
  // Its first target is the province's owner; its country, the controller.
  auto faction = std::make_unique<CRebelFaction>(province->GetOwner(), province, type);
  faction->RegisterId(CRebelFaction::NewId());
  if (IsLogCategoryEnabled(LOG_REVOLT_RANDOM))
    KLOG_AT(SOURCE, __LINE__, LOG_REVOLT_RANDOM)
        << "CGameState::CreateRebelFaction " << faction->GetId().GetNumber() << " " << province->GetName() << " "
        << (type != nullptr ? type->GetKey() : CString()) << " " << size << std::endl;
  CRebelFaction* made = faction.release();
  m_RebelFactions.Append(made);
  made->SpawnRebels(province->GetId(), size);
  return made;
}
