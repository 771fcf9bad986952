// The in-game screen's tooltip over the map: the province under the pointer tells what the player's side knows
// of it in the current map mode.
#include "screens/ingamescreen.h"

#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "gui/gui.h"
#include "gui/packedposition.h"
#include "province/province.h"
#include "province/provincetooltip.h"
#include "unit/subunit.h"
#include "unit/unit.h"

void CInGameScreen::GetMouseTooltip(SToolTipText& result)
{
  CInGameIdler::GetMouseTooltip(result);
  CGui* gui = GetGui();
  if ((gui != nullptr && gui->GetHoverObject() != nullptr) || m_GraphicalMap == nullptr)
    return;
  const CPoint<float> at = MapMousePosition(nullptr);
  const CProvinceGraphics* entry = m_GraphicalMap->PickProvince(at.x, at.y, GetRenderView());
  CProvince* province = entry != nullptr ? entry->GetProvince() : nullptr;
  if (province == nullptr)
    return;
  SProvinceTooltipContext context;
  for (const CSelectable* object : GetSelection().GetList())
    context.selection.push_back(object);
  context.spyTargeting = m_GraphicalMap->GetSpyTargeting();
  const SToolTipText tip = GetProvinceTooltip(*province, province, m_MapMode, context);
  // Both texts wait for the pointer to rest, as the GUI's detail texts do: the map is crossed far more often than
  // it is read. The main text comes first, the detail text below it.
  result.text = tip.title;
  result.third = tip.text;
  // Until the unit panel explains a regiment's attrition, the map does over the selected army's province.
  const CSelection& selection = GetSelection();
  const auto* army = selection.GetCount() > 0 ? dynamic_cast<const CUnit*>(selection.GetList().GetHeadData()) : nullptr;
  if (army != nullptr && army->IsArmy() && army->GetLocation() == province)
    for (const auto& subUnit : army->GetSubUnits())
      if (subUnit != nullptr && subUnit->IsRegiment())
      {
        const CString attrition = GetAttritionTooltip(*province, *subUnit);
        if (!attrition.IsEmpty())
          result.third += (result.third.IsEmpty() ? CString() : CString("\n")) + attrition;
        break;
      }
  result.number = static_cast<int32_t>(PackPosition(static_cast<int32_t>(at.x) + 40, static_cast<int32_t>(at.y) + 20));
  result.flag = 1;
}
