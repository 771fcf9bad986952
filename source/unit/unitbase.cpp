#include "unit/unitbase.h"

#include "unit/subunit.h"
#include "unit/unit.h"

CUnitBase::~CUnitBase() { RemoveAllUnits(); }

void CUnitBase::AddUnit(CUnit* unit)
{
  if (!m_Units.Contains(unit))
    m_Units.Append(unit);
}

void CUnitBase::RemoveUnit(CUnit* unit)
{
  m_Units.Remove(unit);
  if (!IsCarrier() || !m_Units.IsEmpty())
    return;
  if (const auto* carrier = dynamic_cast<const CUnitBaseCarrier*>(this))
    if (CUnit* fleet = carrier->GetShip().GetUnit())
      fleet->WakeHourly();
}

void CUnitBase::RemoveAllUnits()
{
  // A unit's pointer to a base that forgot it would outlive the base.
  // Setting the base takes the unit off this list, so the walk goes over a copy.
  const CList<CUnit*> units = m_Units;
  m_Units.RemoveAll();
  for (CUnit* unit : units)
    if (unit->GetBase() == this)
      unit->SetBase(nullptr);
}

CProvince* CUnitBaseCarrier::GetProvince() const
{
  return m_Ship.GetUnit() != nullptr ? m_Ship.GetUnit()->GetLocation() : nullptr;
}
