#include "unit/unitbase.h"

#include "unit/subunit.h"
#include "unit/unit.h"

CUnitBase::~CUnitBase() { RemoveAllUnits(); }

void CUnitBase::AddUnit(CUnit* unit)
{
  if (!m_Units.Contains(unit))
    m_Units.Append(unit);
}

void CUnitBase::RemoveAllUnits()
{
  // A unit's pointer to a base that forgot it would outlive the base.
  for (CUnit* unit : m_Units)
    if (unit->GetBase() == this)
      unit->SetBase(nullptr);
  m_Units.RemoveAll();
}

CProvince* CUnitBaseCarrier::GetProvince() const
{
  return m_Ship.GetUnit() != nullptr ? m_Ship.GetUnit()->GetLocation() : nullptr;
}
