/*
 * Offers up to three candidate rows for the clicked province, preselects one and turns the
 * selected row into commands on accept. The constructor hangs a date picker into the base class's
 * window and adds the rows through AddOrderEntry. Update copies the synchronisation box into a
 * static flag that AcceptOrders reads later, and for a synchronised move it raises the picker's
 * date to GetLatestArrival, the maximum of GetArrival over the selection.
 */
#include "screens/orders/landordersview.h"

#include "commands/unitordercommands.h"
#include "config/defines.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/radiobuttongroup.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "map/weather.h"
#include "orders/landorders.h"
#include "province/province.h"
#include "screens/datewidget.h"
#include "screens/elements.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "unit/subunitdefinition.h"
#include "types/countrytag.h"
#include "unit/unit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

bool CLandOrdersView::s_Synchronised = false;

namespace
{
CTorDate Now()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

// The name is tried as a check box, then an instant text box, then a plain text box; null without
// a window.
CGuiObject* FindElement(const CFixedWindow* window, const char* name)
{
  if (window == nullptr)
    return nullptr;
  if (CGuiObject* box = window->GetCheckBox(name))
    return box;
  if (CGuiObject* text = window->GetInstantTextBox(name))
    return text;
  return window->GetTextBox(name);
}
} // namespace

CLandOrdersView::CLandOrdersView(CInGameIdler& owner, CUnit* unit, CProvince* province)
    : COrdersView(owner, unit, province, TEMPLATE), m_GroupObserver(this, &CLandOrdersView::OnSelectionChanged)
{
  CFixedWindow* window = GetWindow();
  CGui* gui = owner.GetGui();
  m_DateWindow = gui != nullptr && window != nullptr ? gui->CreateWindow(DATE_TEMPLATE) : nullptr;
  m_DateWidget = CDateWidget::Create(m_DateWindow);
  if (m_DateWidget != nullptr)
    m_DateWidget->SetDate(Now());
  if (m_DateWindow != nullptr)
  {
    const auto* place = dynamic_cast<const CPositionType*>(gui->GetType(DATE_POSITION));
    window->AddWindow("start_widget", m_DateWindow);
    if (place != nullptr)
      m_DateWindow->SetPositionXY(place->GetPosition().x, place->GetPosition().y);
  }
  GetOrderGroup()->AddObserver(&m_GroupObserver);
  // AddOrderEntry adds the row either way and returns true only when the order holds for each
  // selected unit. The two results decide the preselection: move, else redeployment, else no row,
  // which leaves accept disabled.
  const bool move = province != nullptr && AddOrderEntry(std::make_unique<CMoveOrder>(unit, province));
  if (province != nullptr)
    AddOrderEntry(std::make_unique<CSupportAttackOrder>(unit, province));
  const bool redeploy =
      province != nullptr && AddOrderEntry(std::make_unique<CStrategicRedeploymentOrder>(unit, province));
  if (move)
    SelectRow(GetTokenName(KEYWORD_MOVE_ORDER));
  else if (redeploy)
    SelectRow(GetTokenName(KEYWORD_STRATEGIC_REDEPLOYMENT));
  Show();
  // The date window stands where the layout's placeholder is.
  if (CIcon* stand = window != nullptr && m_DateWindow != nullptr ? window->GetIcon("start_widget") : nullptr)
    stand->Hide();
  Update();
}

CLandOrdersView::~CLandOrdersView()
{
  // The group belongs to the base class and outlives this class's members, so the observer must
  // leave it before m_GroupObserver is destroyed.
  GetOrderGroup()->RemoveObserver(&m_GroupObserver);
  // Its buttons are the date window's, which goes with the main window.
  m_DateWidget.reset();
}

bool CLandOrdersView::IsMoveOrderSelected() const { return GetSelectedKey() == GetTokenName(KEYWORD_MOVE_ORDER); }

bool CLandOrdersView::Update()
{
  CFixedWindow* window = GetWindow();
  if (window == nullptr)
    return IsOpen();
  auto* sync = dynamic_cast<CCheckBox*>(window->GetCheckBox("sync_checkbox"));
  // The flag follows the box even while the box is hidden for other orders, so its users also test
  // for a move.
  if (sync != nullptr)
    s_Synchronised = sync->IsChecked();
  if (CButton* accept = window->GetButton("accept"))
  {
    if (GetSelectedKey().IsEmpty())
      accept->Disable();
    else
      accept->Enable();
  }
  const bool move = IsMoveOrderSelected();
  if (sync != nullptr && sync->IsVisible() != move)
    ShowElement(sync, move);
  if (CGuiObject* title = FindElement(window, "sync_title"); title != nullptr && title->IsVisible() != move)
    ShowElement(title, move);
  if (move && s_Synchronised)
  {
    const CTorDate latest = GetLatestArrival();
    // The date is only raised: a later one picked by the player stays, an earlier one jumps up at
    // the next Update.
    if (m_DateWidget != nullptr && m_DateWidget->GetDate() < latest)
      m_DateWidget->SetDate(latest);
  }
  return IsOpen();
}

CTorDate CLandOrdersView::GetArrival(const CUnit& unit, const CProvince& target, const CTorDate& now)
{
  // Raw values are thousandths, so a product of two is divided by 1000. Length 100 and speed 5 are
  // 100000 and 5000; a terrain modifier of -0.2 gives 800 * 5000 / 1000 = 4000, weather of -0.1
  // gives 3600 and a define of 0.5 gives 1800. Then 100000 * 1000 / 1800 = 55555, or 55.555 hours,
  // rounded up to 56.
  const int64_t length = unit.GetPathLength(unit.GetLocation(), const_cast<CProvince*>(&target)).GetRaw();
  const int64_t speed = unit.GetAggregateType().GetMaximumSpeed().GetRaw();
  const CProvinceTemplate* place = target.GetTemplate();
  const int64_t terrain = place != nullptr ? unit.GetTerrainMovementModifier(*place).GetRaw() : 0;
  const int64_t terrainSpeed = (terrain + 1000) * speed / 1000;
  const int64_t province = target.GetWeather().GetLandMovementModifier().GetRaw();
  const int64_t provinceSpeed = (province + 1000) * terrainSpeed / 1000;
  const int64_t landSpeed = provinceSpeed * GetDefine(DEFINE_MILITARY_LAND_SPEED_MODIFIER).GetRaw() / 1000;
  // A type that cannot move gets no travel time rather than a division by zero.
  int64_t hours = 0;
  if (landSpeed > 0)
  {
    const int64_t thousandths = length * 1000 / landSpeed;
    hours = static_cast<int64_t>(std::ceil(static_cast<double>(thousandths) / 1000.0));
  }
  // An attack delay of 1.9 adds one hour. The sum is clamped in 64 bits before the narrowing cast,
  // so a very long path cannot wrap into a past date.
  const int64_t at = int64_t{now.GetHours()} + hours + unit.GetAttackDelay().GetRaw() / 1000;
  return CTorDate::FromHours(static_cast<int32_t>(std::clamp<int64_t>(at, INT32_MIN, INT32_MAX)));
}

CTorDate CLandOrdersView::GetLatestArrival() const
{
  CTorDate latest;
  const CProvince* target = GetTargetProvince();
  if (target == nullptr)
    return latest;
  const CTorDate now = Now();
  for (const CUnit* unit : GetSelectedUnits())
    latest = std::max(latest, GetArrival(*unit, *target, now));
  return latest;
}

void CLandOrdersView::AcceptOrders()
{
  const CString key = GetSelectedKey();
  if (!key.IsEmpty() && GetUnit() != nullptr && GetTargetProvince() != nullptr)
  {
    const SOrderKey order = ParseOrderKey(key);
    CTorDate start = m_DateWidget != nullptr ? m_DateWidget->GetDate() : Now();
    CTorDate death;
    if (IsMoveOrderSelected() && s_Synchronised)
    {
      // The picker's date is dropped here and the arrival computed anew, so a later date chosen by
      // the player does not delay a synchronised move.
      start = CTorDate();
      death = GetLatestArrival();
    }
    for (const CUnit* unit : GetSelectedUnits())
      if (unit->IsArmy())
        PostCommand(std::make_unique<CSetOrderCommand>(unit, order.type, GetTargetProvince()->GetId(), start, death,
                                                       GetNullId(), CCountryTag()));
  }
  SetOpen(false);
}
