// CWindowForLoadedUnitsEntry: the collapsible list of the units a fleet or an air unit carries, with
// "select_air" (a fleet's carrier air groups) and "select_land".
#pragma once

#include "screens/unitpanel/unitlistwindow.h"

#include <vector>

class CWindowForLoadedUnitsEntry : public CUnitListWindow
{
public:
  static constexpr const char* TEMPLATE = "sup_loaded";
  static constexpr int32_t ROW_LIMIT = 6;

  CWindowForLoadedUnitsEntry(CInGameIdler& controller, const CUnit& unit, SExpansion& expansion);

  // A fleet: the selection becomes the air units based on its carriers.
  void SelectAir();
  // A fleet: the selection becomes every unit it carries; an air unit: every land unit it carries.
  void SelectLand();
  // The units a fleet or an air unit carries; none for another unit.
  static std::vector<CUnit*> CarriedUnits(const CUnit& unit);
  // The air units based on the fleet's carrier ships, ship by ship in list order.
  static std::vector<CUnit*> CarrierAirUnits(const CUnit& fleet);
  void BuildToolTip(SToolTipText& result, const CGuiObject* element) override;

protected:
  void Fill(CUnit& unit) override;

private:
  CButtonObserverGlue<CWindowForLoadedUnitsEntry> m_SelectAir;
  CButtonObserverGlue<CWindowForLoadedUnitsEntry> m_SelectLand;
};
