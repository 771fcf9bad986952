// The province's supplier: the province its units draw their supplies from.
#include "province/province.h"

#include "core/log.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "log/logcategories.h"
#include "map/alliedarea.h"
#include "map/areas.h"
#include "map/map.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

#include <cstdint>
#include <vector>

namespace
{
const char* const SOURCE = "province.cpp";

// Stage 3 starts from this bound, so that a neighbour must come nearer to win.
constexpr int64_t FARTHEST_SUPPLIER = 99999000;

// Callers test the log category first, so these strings are built only when wanted. A supplier of
// 0 is logged as the bare id, with no controller or name.
void LogSupplier(int32_t stage, const CProvince& province, int32_t supplierId)
{
  CString from;
  if (supplierId >= 1)
    if (const CProvince* supplier = CCurrentGameState::GetInstance()->GetProvince(supplierId))
      from = CString(supplier->GetController().GetTag()) + " " + supplier->GetName();
  KLOG_AT(SOURCE, __LINE__, LOG_SUPPLY_FUEL) << "UpdateSupplierProvince " << stage << " " << province.GetId() << " "
                                             << province.GetName() << " " << supplierId << from << " " << std::endl;
}
} // namespace

// Tries three stages and keeps the first supplier found: the supplier area's common one, the
// controller's own search, then the nearest neighbouring area's. Without a valid owner and owner
// area no stage runs and m_SupplierProvince stays as it was.
void CProvince::UpdateSupplierProvince()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  const bool log = IsLogCategoryEnabled(LOG_SUPPLY_FUEL);
  const COwnerArea* area = GetOwnerArea();
  if (m_Owner.IsValid() && area->IsValid())
  {
    const CSupplierArea* supplierArea = area->GetSupplierArea();
    // The common supplier serves when the supplier area joins several owner areas or this area has
    // a source itself; a common supplier of 0 falls through to stage 2.
    if (supplierArea != nullptr && (supplierArea->GetAreas().GetSize() > 1 || area->HasSupplySource()) &&
        supplierArea->GetCommonSupplierProvince() != 0)
    {
      m_SupplierProvince = supplierArea->GetCommonSupplierProvince();
      if (log)
        LogSupplier(1, *this, m_SupplierProvince);
    }
    else
    {
      const CCountry* controller = m_Controller.IsValid() ? m_Controller.GetCountry() : nullptr;
      std::vector<const COwnerArea*> visited;
      m_SupplierProvince = controller != nullptr ? controller->FindSupplySource(*this, visited, nullptr) : 0;
      if (log)
        LogSupplier(2, *this, m_SupplierProvince);
    }

    const CCountry* controller = m_Controller.IsValid() ? m_Controller.GetCountry() : nullptr;
    if (m_SupplierProvince == 0 && controller != nullptr)
    {
      const CMap* map = GetMap();
      int64_t nearest = FARTHEST_SUPPLIER;
      int32_t winner = -1;
      for (const COwnerArea::SNeighbour* neighbour : area->GetNeighbours())
      {
        const CSupplierArea* theirs = neighbour->area->GetSupplierArea();
        // Access is asked of the controller, not the owner, since the controller's relations
        // decide whose areas may help.
        if (theirs == nullptr || !controller->GetRelation(neighbour->area->GetOwnerTag()).HasMilitaryAccess())
          continue;
        const int32_t candidate = theirs->GetCommonSupplierProvince();
        // Widened to 64 bits before scaling to the thousandths of FARTHEST_SUPPLIER. Without a map
        // each distance is 0 and the first accepted neighbour wins.
        const int64_t distance =
            int64_t{map != nullptr ? map->GetProvinceDistance(m_Id, candidate) : 0} * 1000;
        // Strictly nearer, so a tie keeps the earlier neighbour: of 120, 80 and 80 the second
        // wins.
        if (distance < nearest)
        {
          nearest = distance;
          winner = candidate;
        }
      }
      if (winner > 0)
      {
        m_SupplierProvince = winner;
        if (log)
          LogSupplier(3, *this, m_SupplierProvince);
      }
    }
  }

  // Three calls in a row without a supplier count 3; the first that finds one sets 0 again.
  m_OutOfSupplyDays = m_SupplierProvince != 0 ? 0 : m_OutOfSupplyDays + 1;
  if (log && m_SupplierProvince == 0 && IsLocalPlayersCountry(m_Controller))
    KLOG_AT(SOURCE, __LINE__, LOG_SUPPLY_FUEL)
        << "no supplier prov " << m_Id << " " << (m_Owner.IsValid() ? 1 : 0) << " " << (area->IsValid() ? 1 : 0)
        << " " << (area->HasSupplySource() ? 1 : 0) << std::endl;
  state->SetSupplyDistancesOutdated(true);
}
