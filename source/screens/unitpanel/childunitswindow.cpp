/*
 * Lists a unit's direct children as rows sorted by kind and can select them all at once. Fill
 * takes its order from OrderChildren, while the selection walks the unit's own child list.
 */
#include "screens/unitpanel/childunitswindow.h"

#include "ingame/ingameidler.h"
#include "screens/unitpanel/childunitentry.h"
#include "unit/unit.h"

CWindowForChildUnitsEntry::CWindowForChildUnitsEntry(CInGameIdler& controller, const CUnit& unit,
                                                     SExpansion& expansion)
    : CUnitListWindow(controller, unit, expansion, TEMPLATE, "children_list", "toggle_children", ROW_LIMIT, 1),
      m_SelectAll(this, &CWindowForChildUnitsEntry::SelectAllChildren)
{
  Bind("select_all_childunits", m_SelectAll);
  ApplyStoredState();
}

std::vector<CUnit*> CWindowForChildUnitsEntry::OrderChildren(const CUnit& unit)
{
  // Each child goes right behind the last one placed whose kind is not greater than its own, else first.
  std::vector<CUnit*> ordered;
  for (CUnit* child : unit.GetChildren())
  {
    if (child == nullptr)
      continue;
    // The strict comparison keeps children of equal kind in their original order: kinds 2, 1, 2, 1
    // become 1, 1, 2, 2, with the first 1 still ahead of the second.
    auto place = ordered.end();
    while (place != ordered.begin() && (*(place - 1))->GetUnitKind() > child->GetUnitKind())
      --place;
    ordered.insert(place, child);
  }
  return ordered;
}

void CWindowForChildUnitsEntry::Fill(CUnit& unit)
{
  // Null children were dropped by OrderChildren, so each pointer can be dereferenced here.
  for (CUnit* child : OrderChildren(unit))
    AddRow(new CChildUnitEntry(m_Controller, *child));
}

void CWindowForChildUnitsEntry::SelectAllChildren()
{
  if (const CUnit* unit = m_Unit.Resolve())
    for (CUnit* child : unit->GetChildren())
      m_Controller.Select(child);
}
