/*
 * Shows one division in a land battle's lists. The constructor writes the counter, width strip and
 * name; the strength bars, organisation and location wait for Refresh, which the constructor does
 * not call. Refresh finds the unit by its id each time and leaves the row unchanged once the unit
 * is gone.
 */
#include "screens/combat/unitoption.h"

#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "province/province.h"
#include "screens/combat/combatentries_local.h"
#include "screens/elements.h"
#include "screens/unitpanel/unitfigures.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

using namespace combatview;

CUnitOption::CUnitOption(CUnit* unit, bool attacker, CGui* gui)
    : CStandardlistboxItem(gui, 0, TEMPLATE), m_UnitId(unit != nullptr ? unit->GetId() : CID()),
      m_UnitName(unit != nullptr ? unit->GetName() : CString()), m_Attacker(attacker)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  if (unit != nullptr)
  {
    unitpanel::WriteCounter(window, *unit);
    SetIconFrame(window, "unit_cw_strip", GetWidthFrame(unit->GetAggregateType().GetCombatWidth().GetRaw()));
    SetElementText(window, "name", unit->GetName());
  }
  window->SetName(NAME);
}

// Each limit belongs to the higher frame: 3999 gives frame 2 and 4000 gives frame 3. Negative
// widths fall into frame 1.
int32_t CUnitOption::GetWidthFrame(int32_t width)
{
  if (width < 2000)
    return 1;
  if (width < 4000)
    return 2;
  if (width < 6000)
    return 3;
  if (width < 8000)
    return 4;
  return 5;
}

void CUnitOption::Refresh()
{
  const CUnit* unit = Resolve();
  CFixedWindow* window = GetWindow();
  if (unit == nullptr || window == nullptr)
    return;
  const int32_t softness = unit->GetSoftness().GetRaw();
  const int64_t manpower =
      ManpowerPart(Ratio(unit->GetManpowerStrength(), unit->GetTotalMaxManpowerStrength()), softness);
  const int64_t equipment =
      EquipmentPart(Ratio(unit->GetEquipmentStrength(), unit->GetTotalMaxEquipmentStrength()), softness);
  SetIconFrame(window, "combined_bar_mp", static_cast<int32_t>(manpower / 1000));
  // The equipment bar includes the manpower part: 3600 and 4600 give frames 3 and 8.
  SetIconFrame(window, "combined_bar_eq", static_cast<int32_t>((manpower + equipment) / 1000));
  SetIconFrame(window, "org_bar", Bar(Ratio(unit->GetAverageOrganisation(), unit->GetMaxOrganisation())));
  // Written at every refresh because the unit can move; without a location the last name stays.
  if (const CProvince* location = unit->GetLocation())
    SetElementText(window, "location", location->GetName());
}
