/*
 * Lists what a fleet or air unit carries and turns those units into the map selection on request.
 * Row handling and the stored expansion state come from the base window; this code supplies the
 * rows through Fill and adds two selection buttons. CarriedUnits and CarrierAirUnits answer
 * different questions: the first reads the unit's transport list, the second the air groups based
 * on carrier ships. Only the first feeds the rows.
 */
#include "screens/unitpanel/loadedunitswindow.h"

#include "gui/fixedwindow.h"
#include "gui/guiobject.h"
#include "ingame/ingameidler.h"
#include "screens/elements.h"
#include "screens/unitpanel/loadedunitentry.h"
#include "screens/unitpanel/unitfigures.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

CWindowForLoadedUnitsEntry::CWindowForLoadedUnitsEntry(CInGameIdler& controller, const CUnit& unit,
                                                       SExpansion& expansion)
    : CUnitListWindow(controller, unit, expansion, TEMPLATE, "list", "toggle_loaded", ROW_LIMIT, 2),
      m_SelectAir(this, &CWindowForLoadedUnitsEntry::SelectAir),
      m_SelectLand(this, &CWindowForLoadedUnitsEntry::SelectLand)
{
  Bind("select_air", m_SelectAir);
  Bind("select_land", m_SelectLand);
  // An air unit has no carrier ships, so the button that selects their groups is hidden for it.
  if (unit.IsAir() && GetWindow() != nullptr)
    ShowElement(GetWindow()->GetButton("select_air"), false);
  ApplyStoredState();
}

std::vector<CUnit*> CWindowForLoadedUnitsEntry::CarrierAirUnits(const CUnit& fleet)
{
  std::vector<CUnit*> units;
  // A ship counts only if its definition has a carrier size above zero; its base is not looked at
  // otherwise.
  for (const auto& subUnit : fleet.GetSubUnits())
    if (const auto* ship = dynamic_cast<const CShip*>(subUnit.get());
        ship != nullptr && ship->GetDefinition().GetCarrierSize() > CFixedPoint())
      for (CUnit* air : ship->GetCarrierBase().GetUnits())
        if (air != nullptr)
          units.push_back(air);
  return units;
}

std::vector<CUnit*> CWindowForLoadedUnitsEntry::CarriedUnits(const CUnit& unit)
{
  std::vector<CUnit*> carried;
  // Stays null for a unit that is neither fleet nor air unit, which then yields an empty result.
  const CList<CUnit*>* list = nullptr;
  if (const CNavy* fleet = unit.AsNavy())
    list = &fleet->GetTransportedUnits();
  else if (const CAir* air = unit.AsAir())
    list = &air->GetTransportedUnits();
  if (list != nullptr)
    for (CUnit* member : *list)
      if (member != nullptr)
        carried.push_back(member);
  return carried;
}

void CWindowForLoadedUnitsEntry::Fill(CUnit& unit)
{
  for (CUnit* carried : CarriedUnits(unit))
    AddRow(new CLoadedUnitEntry(m_Controller, *carried));
}

void CWindowForLoadedUnitsEntry::SelectAir()
{
  const CUnit* unit = m_Unit.Resolve();
  if (unit == nullptr || !unit->IsNavy())
    return;
  // Gathered before the old selection is cleared, so the new one is complete when the switch
  // begins. A fleet without carrier groups ends with nothing selected.
  const std::vector<CUnit*> air = CarrierAirUnits(*unit);
  m_Controller.Deselect(nullptr);
  for (CUnit* group : air)
    m_Controller.Select(group);
}

void CWindowForLoadedUnitsEntry::SelectLand()
{
  const CUnit* unit = m_Unit.Resolve();
  if (unit == nullptr || (!unit->IsNavy() && !unit->IsAir()))
    return;
  std::vector<CUnit*> carried;
  // A fleet passes everything it carries; an air unit passes only members that are armies.
  for (CUnit* member : CarriedUnits(*unit))
    if (unit->IsNavy() || member->IsArmy())
      carried.push_back(member);
  m_Controller.Deselect(nullptr);
  for (CUnit* member : carried)
    m_Controller.Select(member);
}

void CWindowForLoadedUnitsEntry::BuildToolTip(SToolTipText& result, const CGuiObject* element)
{
  // Starts from an empty text, so an element that matches nothing below leaves no tip from an
  // earlier call.
  result = SToolTipText();
  const CUnit* unit = m_Unit.Resolve();
  if (element != nullptr && unit != nullptr)
  {
    const CString name = element->GetName();
    if (name == "select_air")
    {
      result.title = unitpanel::Localised("UW_SELECT_AIR");
      if (unit->IsNavy())
        for (const CUnit* air : CarrierAirUnits(*unit))
          if (!air->GetSubUnits().empty())
            result.text = result.text + "\n\xA3" + air->GetSubUnits().front()->GetDefinition().GetKey() + " " +
                          air->GetName();
    }
    else if (name == "select_land")
      result.title = unitpanel::Localised("UW_SELECT_LAND");
  }
  // A row under the mouse tells its own.
  for (int32_t index = 0; index < GetRowCount(); ++index)
    if (CUnitRowEntry* row = GetRow(index); row != nullptr && row->OwnsElement(element))
    {
      // The first row that owns the element gets the result to fill, and the search ends there.
      row->BuildToolTip(result, element);
      return;
    }
}
