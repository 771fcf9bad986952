#include "unit/unitbase.h"

#include "province/province.h"
#include "unit/subunit.h"
#include "unit/unit.h"

CUnitBase::~CUnitBase() { RemoveAllUnits(); }

namespace
{
bool Before(const CID& a, const CID& b)
{
  return a.GetType() != b.GetType() ? a.GetType() < b.GetType() : a.GetNumber() < b.GetNumber();
}

// A province's base tells its province, whose place in the map's lists follows its based units. A base being
// destroyed is no province's any more.
void NoteListChanged(const CUnitBase& base)
{
  if (!base.IsCarrier())
    if (const CProvince* province = base.GetProvince())
      province->NoteBasedUnitsChanged();
}
} // namespace

void CUnitBase::AddUnit(CUnit* unit)
{
  if (unit == nullptr || m_Units.Contains(unit))
    return;
  // By id, whenever each came: a loaded game lists its bases as the game that was saved did, and walks them alike.
  auto* node = m_Units.GetHead();
  while (node != nullptr && !Before(unit->GetId(), node->value->GetId()))
    node = node->next;
  if (node == nullptr)
    m_Units.Append(unit);
  else
    m_Units.InsertBefore(unit, node);
  NoteListChanged(*this);
}

void CUnitBase::RemoveUnit(CUnit* unit)
{
  if (m_Units.Remove(unit))
    NoteListChanged(*this);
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
  if (!units.IsEmpty())
    NoteListChanged(*this);
  for (CUnit* unit : units)
    if (unit->GetBase() == this)
      unit->SetBase(nullptr);
}

CProvince* CUnitBaseCarrier::GetProvince() const
{
  return m_Ship.GetUnit() != nullptr ? m_Ship.GetUnit()->GetLocation() : nullptr;
}
