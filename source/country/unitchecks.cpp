// Whether a country's units may merge, and its lists of air units, navies and the pride of its fleet.
#include "country/country.h"

#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

namespace
{
// Neither fighting, retreating nor moving, not lent, no attack delay running.
bool IsFreeToMerge(const CUnit& unit)
{
  return !unit.IsInCombat() && !unit.IsRetreating() && !unit.IsMoving() && !unit.IsExpeditionary() &&
         unit.GetAttackDelay() <= CFixedPoint();
}

// The carrier an air unit is based on; null for every other unit.
const CUnitBase* CarrierOf(const CUnit& unit)
{
  const CUnitBase* base = unit.GetBase();
  return unit.IsAir() && base != nullptr && base->IsCarrier() ? base : nullptr;
}

// The unit or one above it has an AI agent of its own.
bool IsUnderAnAgent(const CUnit& unit)
{
  for (const CUnit* at = &unit; at != nullptr; at = at->GetParent())
    if (at->GetAIUnit() != nullptr)
      return true;
  return false;
}
} // namespace

bool CCountry::CanMergeUnits(const CList<CUnit*>& units) const
{
  if (units.GetSize() < 2)
    return false;
  const CUnit& first = *units.GetHeadData();
  if (first.GetUnitKind() < CUnit::KIND_DIVISION)
    return false;
  int32_t subUnits = 0;
  for (const CUnit* unit : units)
  {
    if (!IsFreeToMerge(*unit) || unit->GetLocation() != first.GetLocation() ||
        unit->GetUnitKind() != first.GetUnitKind() || unit->IsCarrierAirGroup() != first.IsCarrierAirGroup())
      return false;
    if (CarrierOf(first) != nullptr && unit->GetBase() != first.GetBase())
      return false;
    subUnits += static_cast<int32_t>(unit->GetSubUnits().size());
  }
  return !first.IsArmy() || subUnits <= GetMaxBrigadesPerDivision();
}

bool CCountry::CanMergeUnitPair(const CList<CUnit*>& units) const
{
  if (units.GetSize() != 2)
    return false;
  const CUnit& first = *units.GetHeadData();
  for (const CUnit* unit : units)
    if (!IsFreeToMerge(*unit) || IsUnderAnAgent(*unit) || unit->IsCarrierAirGroup() != first.IsCarrierAirGroup() ||
        CarrierOf(*unit) != CarrierOf(first))
      return false;
  return true;
}

CList<CUnit*>& CCountry::GetAirUnits(CList<CUnit*>& out) const
{
  for (CUnit* unit : m_Units)
    if (unit->IsAir())
      out.Append(unit);
  return out;
}

CList<CUnit*>& CCountry::GetNavalUnits(CList<CUnit*>& out) const
{
  for (CUnit* unit : m_Units)
    if (unit->IsNavy())
      out.Append(unit);
  return out;
}

CSubUnit* CCountry::GetPrideShip() const
{
  for (const CUnit* unit : m_Units)
    if (unit->IsNavy())
      for (const std::unique_ptr<CSubUnit>& ship : unit->GetSubUnits())
        if (ship->IsShip() && ship->IsPride())
          return ship.get();
  return nullptr;
}
