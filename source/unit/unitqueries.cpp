#include "unit/unitqueries.h"

#include "unit/leader.h"
#include "unit/subunit.h"
#include "unit/unit.h"

#include <algorithm>
#include <memory>

void GetAverageStrengthAndOrganisation(const CUnit& unit, float& strength, float& organisation)
{
  strength = 0.0f;
  organisation = 0.0f;
  if (unit.GetSubUnits().empty())
    return;
  for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
  {
    strength += static_cast<float>(subUnit->GetStrengthRatio().GetRaw()) / 1000.0f;
    const CFixedPoint ratio = subUnit->GetOrganisation() / subUnit->GetMaxOrganisation();
    organisation += static_cast<float>(ratio.GetRaw()) / 1000.0f;
  }
  const auto count = static_cast<float>(unit.GetSubUnits().size());
  strength /= count;
  organisation /= count;
}

CFixedPoint GetLeaderTerrainTraitValue(const CUnit& unit, int32_t kind, const CString& terrain)
{
  CFixedPoint value;
  if (const CUnit* parent = unit.GetParent())
  {
    const CFixedPoint above = GetLeaderTerrainTraitValue(*parent, kind, terrain);
    if (above != CFixedPoint())
      value = above * std::max(unit.GetHQRangeFactor(*parent), CFixedPoint()) / CFixedPoint(2);
  }
  const CLeader* leader = unit.GetLeader();
  if (leader != nullptr && leader->IsValid())
    value = value + leader->GetTraitValue(kind, terrain);
  return value;
}
