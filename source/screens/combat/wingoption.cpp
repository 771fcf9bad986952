/*
 * Shows either an air wing or a target of a raid in the same kind of row. The wing's id decides: a
 * null id makes the row a target, and the building, stock good and production good are then tried
 * in that order. The constructor writes the name and pictures, then calls Refresh, which sets the
 * bars and hides the parts that do not apply. The wing is looked up by id at each refresh, while
 * the province and building are held as plain pointers.
 */
#include "screens/combat/wingoption.h"

#include "economy/building.h"
#include "economy/goodspool.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "province/province.h"
#include "scene/graphics.h"
#include "screens/combat/combatentries_local.h"
#include "screens/elements.h"
#include "screens/unitpanel/unitfigures.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

using namespace combatview;

namespace
{
// Guards each good's index before it selects a name, a frame or an amount in a pool.
bool IsGood(int32_t good) { return good >= 0 && good < GOODS_COUNT; }
} // namespace

CWingOption::CWingOption(const CID& wing, CProvince* province, const CBuilding* building, int32_t productionGood,
                         int32_t stockGood, CGui* gui)
    : CStandardlistboxItem(gui, 0, TEMPLATE), m_WingId(wing), m_Building(building),
      m_ProductionGood(productionGood), m_StockGood(stockGood), m_Province(province)
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  if (const CSubUnit* plane = Resolve())
  {
    SetElementText(window, "name", plane->GetName());
    unitpanel::WriteSubUnitCounter(window, *plane);
    const CUnit* unit = plane->GetUnit();
    // Any link from wing to province can be missing; the airbase text is then left as the template
    // has it.
    const CProvince* base = unit != nullptr && unit->GetBase() != nullptr ? unit->GetBase()->GetProvince() : nullptr;
    if (base != nullptr)
      SetElementText(window, "airbase", base->GetName());
    ShowElement(window->GetIcon("produce"), false);
    ShowElement(window->GetIcon("pool"), false);
  }
  else if (building == nullptr && IsGood(stockGood))
  {
    // Stock is tested before production, here as in Refresh, so a row given both goods is a stock
    // target in both places.
    SetElementText(window, "name", CGoodsPool::GetGoodsName(stockGood));
    // Frames count from 1 and goods from 0, so good 3 shows frame 4.
    SetIconFrame(window, "pool", stockGood + 1);
  }
  else if (building == nullptr && IsGood(productionGood))
  {
    SetElementText(window, "name", CGoodsPool::GetGoodsName(productionGood));
    SetIconFrame(window, "produce", productionGood + 1);
  }
  else if (building != nullptr)
  {
    SetElementText(window, "name", building->GetName());
    const CString sprite = "icon_build_" + building->GetKey();
    const CGraphics* graphics = g_Gui != nullptr ? g_Gui->GetGraphics() : nullptr;
    // A building type without a sprite of its own keeps the template's counter.
    if (CIcon* counter = window->GetIcon("counter_type");
        counter != nullptr && graphics != nullptr && graphics->FindSpriteType(sprite) != nullptr)
      counter->SetSpriteType(sprite);
    ShowElement(window->GetIcon("produce"), false);
    ShowElement(window->GetIcon("pool"), false);
  }
  Refresh();
  window->SetName(NAME);
}

void CWingOption::Refresh()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return;
  const auto hide = [window](std::initializer_list<const char*> names) {
    for (const char* name : names)
      ShowElement(window->GetIcon(name), false);
  };
  if (!IsTarget())
  {
    const CSubUnit* plane = Resolve();
    // A wing that is gone leaves the bars as they last were.
    if (plane == nullptr)
      return;
    const CSubUnitDefinition& type = plane->GetDefinition();
    const int32_t softness = type.GetSoftness().GetRaw();
    // The two bars stand side by side here, each its own part.
    const int64_t manpower = ManpowerPart(Ratio(plane->GetManpowerStrength(), type.GetMaxManpowerStrength()), softness);
    const int64_t equipment =
        int64_t{Ratio(plane->GetEquipmentStrength(), type.GetMaxEquipmentStrength())} * FloatEquipmentWeight(softness) / 1000;
    // Unlike the combined bars of ships and divisions, the parts are not added up: 3600 and 4600
    // give frames 3 and 4.
    SetIconFrame(window, "man_bar", static_cast<int32_t>(manpower / 1000));
    SetIconFrame(window, "eqp_bar", static_cast<int32_t>(equipment / 1000));
    // Strength and organisation are measured against the type's values, with the default
    // organisation as the full bar.
    SetIconFrame(window, "org_bar", Bar(Ratio(plane->GetOrganisation(), type.GetDefaultOrganisation())));
    hide({"produce", "pool"});
    return;
  }
  // Only targets need the province, so this test comes after the wing's branch.
  if (m_Province == nullptr)
    return;
  if (m_Building != nullptr)
  {
    const CProvinceBuilding* record = m_Province->GetBuilding(m_Building);
    // Without a record of the building in the province the bar keeps its frame, but the unused
    // parts are still hidden.
    if (record != nullptr)
      SetIconFrame(window, "eqp_bar", Bar(Ratio(record->GetCurrent(), record->GetMax())));
    hide({"man_bar", "org_bar", "produce", "pool"});
  }
  else if (!IsGood(m_StockGood))
  {
    if (!IsGood(m_ProductionGood))
      return;
    // The bar compares the good's current production with the province's maximum for it.
    SetIconFrame(window, "eqp_bar", Bar(Ratio(m_Province->GetCurrentProducing().Get(m_ProductionGood),
                                              m_Province->GetMaxProducing().Get(m_ProductionGood))));
    hide({"man_bar", "org_bar", "pool"});
  }
  else
  {
    // Stock is measured against the constant 200, not against a maximum read from the province.
    SetIconFrame(window, "eqp_bar", Bar(Ratio(m_Province->GetPool().Get(m_StockGood), CFixedPoint(200))));
    hide({"man_bar", "org_bar", "produce"});
  }
}
