// Whether a country's units may merge and its division templates be built, what a type would be built as now,
// its counts of regiments, warships and transports with those in production, and its lists of air units,
// navies and the pride of its fleet.
#include "country/country.h"

#include "country/divisiontemplate.h"
#include "economy/construction.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <algorithm>
#include <memory>
#include <vector>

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

bool CCountry::CanBuildDivisionTemplate(const CDivisionTemplate& division) const
{
  const std::vector<CSubUnitDefinition*>& brigades = division.GetSubUnits();
  const int32_t count = static_cast<int32_t>(brigades.size());
  if (count < 2 || count > GetMaxBrigadesPerDivision())
    return false;
  return std::all_of(brigades.begin(), brigades.end(), [this](const CSubUnitDefinition* type)
                     { return type != nullptr && type->IsBuildable() && m_Technology->IsUnitAvailable(*type); });
}

CSubUnitDefinition& CCountry::GetCurrentSubUnitStats(const CSubUnitDefinition& type, CSubUnitDefinition& out) const
{
  std::unique_ptr<CSubUnit> temporary = CreateSubUnit(type);
  for (CSubUnit::STechnologyEntry& entry : temporary->GetTechnologyEntries())
    if (entry.technology != nullptr)
      entry.level = m_Technology->GetLevel(entry.technology->GetIndex());
  temporary->UpdateDefinition(false);
  out.CopyFrom(temporary->GetDefinition());
  return out;
}

namespace
{
// The sub-units of the unit list that pass the test, and the entries of the unit constructions whose types do.
template <typename Test> int32_t CountWithProduction(const CList<CUnit*>& units, const CList<CConstruction*>& queue,
                                                     Test test)
{
  int32_t count = 0;
  for (const CUnit* unit : units)
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
      count += test(subUnit->GetDefinition()) ? 1 : 0;
  for (CConstruction* construction : queue)
    if (const CMilitaryConstruction* order = construction->GetMilitary())
      for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : order->GetBrigades())
        count += brigade->GetType() != nullptr && test(*brigade->GetType()) ? 1 : 0;
  return count;
}
} // namespace

int32_t CCountry::CountRegimentsWithProduction() const
{
  return CountWithProduction(m_Units, m_Constructions, [](const CSubUnitDefinition& type) { return type.IsLand(); });
}

int32_t CCountry::CountWarshipsWithProduction() const
{
  return CountWithProduction(m_Units, m_Constructions,
                             [](const CSubUnitDefinition& type) { return type.IsNaval() && !type.IsTransport(); });
}

int32_t CCountry::CountTransportsWithProduction() const
{
  return CountWithProduction(m_Units, m_Constructions,
                             [](const CSubUnitDefinition& type) { return type.IsNaval() && type.IsTransport(); });
}
