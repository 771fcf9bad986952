/*
 * Turns a unit into an id and back, giving null when the id finds no unit.
 */
#include "screens/unitpanel/unitviewbaseentry.h"

#include "unit/unit.h"

SUnitReference::SUnitReference(const CUnit* unit)
{
  if (unit != nullptr)
    id = unit->GetId();
}

CUnit* SUnitReference::Resolve() const { return dynamic_cast<CUnit*>(IdRegistry::Find(id)); }
