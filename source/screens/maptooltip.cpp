// The in-game screen's tooltip over the map: a unit's counter under the pointer tells of its stack, else the
// province under the pointer tells what the player's side knows of it in the current map mode.
#include "screens/ingamescreen.h"

#include "graphics/provincegraphics.h"
#include "graphics/provincemanager.h"
#include "graphics/unitarrows.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/unitcounters.h"
#include "gui/gui.h"
#include "gui/guiobject.h"
#include "gui/packedposition.h"
#include "province/province.h"
#include "province/provincetooltip.h"
#include "screens/sidemenu/sidemenu.h"
#include "system/mouse.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "unit/unittexts.h"

#include <vector>

namespace
{
// The map mode without a button in which the texts add what the game keeps behind them.
constexpr int32_t DIAGNOSTIC_MAP_MODE = 23;

CString Decimal(float value) { return CString(value); }

// The debug lines of the tooltip: the element under the mouse and where the mouse is on the screen and in it.
CString TooltipDebugText(const CGuiObject* element, CPoint<int32_t> mouse)
{
  CString text;
  if (element != nullptr)
    text += CString("\nObject: ") + element->GetName() + "\nScope: " + element->GetScope() +
            "\nFrame: " + CString(element->GetFrame()) + "\nCustomValue: " + CString(element->GetUserValue());
  text += CString("\nMouseAbsPos: ") + Decimal(static_cast<float>(mouse.x)) + " " + Decimal(static_cast<float>(mouse.y));
  if (element != nullptr)
  {
    const uint32_t at = element->GetPosition();
    text += CString("\nMouseRelPos: ") + Decimal(static_cast<float>(mouse.x - PackedX(at))) + " " +
            Decimal(static_cast<float>(mouse.y - PackedY(at)));
  }
  return text;
}
} // namespace

void CInGameScreen::GetMouseTooltip(SToolTipText& result)
{
  FillMouseTooltip(result);
  if (IsTooltipDebugOn())
  {
    const CGui* gui = GetGui();
    const CPoint<int32_t> mouse = GetMouse() != nullptr ? GetMouse()->GetPosition() : GetCursorPosition();
    result.title = TooltipDebugText(gui != nullptr ? gui->GetHoverObject() : nullptr, mouse) + "\n\n" + result.title;
  }
}

void CInGameScreen::FillMouseTooltip(SToolTipText& result)
{
  CInGameIdler::GetMouseTooltip(result);
  // A suggestion stands only while its army is the first selected: the arrows of the player's other units (the
  // map shows no other arrows of theirs) go once the selection changed.
  if (m_GraphicalMap != nullptr)
  {
    const CSelection& selected = GetSelection();
    const CSelectable* first = selected.GetCount() > 0 ? selected.GetList().GetHeadData() : nullptr;
    const CCountryTag player = GetPlayerTag();
    m_GraphicalMap->GetProvinceManager().GetUnitArrows().ClearArrowsWhere(
        [first, &player](const CUnit* unit)
        { return unit != nullptr && unit != first && player.GetIndex() != 0 && unit->GetOwner() == player; });
  }
  // Of the side menus only the deployment queue tells of what lies under the mouse.
  if (CSideMenu* deployment = GetSideMenu(CSideMenu::DEPLOYMENT); deployment != nullptr && deployment->IsOpen())
  {
    const CPoint<int32_t> mouse = GetMouse() != nullptr ? GetMouse()->GetPosition() : GetCursorPosition();
    if (deployment->HasTooltipAt(mouse))
    {
      result = deployment->GetTooltip(mouse);
      return;
    }
  }
  CGui* gui = GetGui();
  if ((gui != nullptr && gui->GetHoverObject() != nullptr) || m_GraphicalMap == nullptr)
    return;
  const CPoint<float> at = MapMousePosition(nullptr);
  const auto packed = static_cast<int32_t>(PackPosition(static_cast<int32_t>(at.x) + 40, static_cast<int32_t>(at.y) + 20));
  // A counter under the pointer tells of its stack, as far as the player sees it. No selection: the pick walks no
  // stack for a tooltip.
  bool hit = false;
  int32_t pickedProvince = 0;
  const CSelection none;
  if (const auto* unit = dynamic_cast<const CUnit*>(m_GraphicalMap->PickUnit(at.x, at.y, none, hit, pickedProvince)))
  {
    const int32_t style = m_GraphicalMap->GetProvinceManager().GetUnitCounters().GetDisplayLevel(*unit);
    const SToolTipText tip = unittexts::GetUnitTooltip(*unit, style, m_MapMode == DIAGNOSTIC_MAP_MODE);
    result.text = tip.title;
    result.third = tip.text;
    result.number = packed;
    result.flag = tip.flag;
    return;
  }
  const CProvinceGraphics* entry = m_GraphicalMap->PickProvince(at.x, at.y, GetRenderView());
  CProvince* province = entry != nullptr ? entry->GetProvince() : nullptr;
  if (province == nullptr)
    return;
  SProvinceTooltipContext context;
  for (const CSelectable* object : GetSelection().GetList())
    context.selection.push_back(object);
  context.spyTargeting = m_GraphicalMap->GetSpyTargeting();
  context.nuclearTargeting = m_GraphicalMap->IsNuclearTargeting();
  // The selected army's suggested path, one arrow at a time, with the unit's other arrows.
  CUnitArrows& arrows = m_GraphicalMap->GetProvinceManager().GetUnitArrows();
  context.clearArrows = [&arrows](const CUnit& army) { arrows.ClearArrows(army); };
  context.suggest = [this, &arrows](const CUnit& army, const std::vector<int32_t>& provinces)
  { arrows.AddArrow(army, CreateUnitArrow(const_cast<CUnit*>(&army), provinces, CString("SuggestionArrow"))); };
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
  result.number = packed;
  result.flag = 1;
}
