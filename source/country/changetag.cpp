// The country going under another tag: everything it holds is re-tagged before its own tag changes, so that
// the owner and controller changes still find the old tag in the provinces' histories.
#include "country/country.h"

#include "ai/aistrategy.h"
#include "diplomacy/relationties.h"
#include "economy/construction.h"
#include "economy/convoy.h"
#include "map/areas.h"
#include "map/theatre.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/leader.h"
#include "unit/unit.h"

#include <vector>

namespace
{
// The provinces of the list, last to first; the list itself may change while they change hands.
std::vector<CProvince*> LastToFirst(const CList<int32_t>& ids)
{
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  std::vector<CProvince*> provinces;
  for (const int32_t id : ids)
    if (CProvince* province = state->GetProvince(id))
      provinces.insert(provinces.begin(), province);
  return provinces;
}
} // namespace

void CCountry::ChangeTag(const CCountryTag& tag)
{
  const CCountryTag old = m_Tag;
  // A copy: a unit's new owner may take it into another list.
  const CList<CUnit*> units = m_Units;
  for (CUnit* unit : units)
  {
    if (unit == nullptr)
      continue;
    unit->SetOwner(tag);
    unit->RebuildMapObject();
    // Placed again where it stands, so that its province counts it under the new owner.
    unit->SetLocation(unit->GetLocation());
    if (unit->IsInCombat())
      unit->EnterCombat(unit->IsMoving());
    unit->UpdateCounterStyle();
  }
  // The leaders serve the country, not the tag: their tag is what finds the country that lists them (the
  // orders to its units, the game's end taking them out of its lists).
  const CList<CLeader*>& pending = m_PendingLeaders;
  for (const CList<CLeader*>* leaders : {&m_ActiveLeaders.GetList(), &pending})
    for (CLeader* leader : *leaders)
      if (leader != nullptr)
        leader->SetCountryTag(tag);
  for (CConstruction* construction : m_Constructions)
    construction->TakeCountryTag(tag);
  for (const std::unique_ptr<CConvoy>& convoy : m_ConvoyList)
    convoy->SetOwner(tag);
  for (CTheatre* theatre : m_Strategy.GetTheatres())
    if (theatre != nullptr)
      theatre->SetCountry(tag);

  for (CProvince* province : LastToFirst(m_OwnedProvinces))
    province->ChangeOwner(tag, CProvince::GetOwnerEntryDate(province->GetHistory(), old), true, false);
  for (CProvince* province : LastToFirst(m_ControlledProvinces))
    province->ChangeController(tag, CProvince::GetControllerEntryDate(province->GetHistory(), old), true, false,
                               false);
  // The new areas are grouped again at once, allied first, as a loaded game groups them.
  COwnerArea::BuildAllAreas();
  COwnerArea::RebuildAlliedAreas();
  COwnerArea::RebuildSupplierAreas();
  for (CProvince* province : LastToFirst(m_CoreProvinces))
    province->AddCore(tag, false);
  m_Tag = tag;
  CRelationTies::NoteChanged();
}
