// The in-game screen's one order window: opened for the selected units' branch, updated every frame, and closed
// once accept or cancel has been pressed. The air window's map mode comes back as it was when it closes.
#include "log/logcategories.h"
#include "screens/ingamescreen.h"
#include "screens/orders/landordersview.h"
#include "screens/orders/airordersview.h"
#include "screens/orders/navalordersview.h"

#include "core/log.h"

void CInGameScreen::OpenOrdersView(CUnit* unit, CProvince* province, int32_t kind)
{
  if (m_OrdersView != nullptr && m_OrdersView->GetKind() == kind)
    return;
  CloseOrdersView();
  if (kind == COrdersView::KIND_LAND)
    m_OrdersView = std::make_unique<CLandOrdersView>(*this, unit, province);
  else if (kind == COrdersView::KIND_NAVAL)
    m_OrdersView = std::make_unique<CNavalOrdersView>(*this, unit, province);
  else if (kind == COrdersView::KIND_AIR)
  {
    // The air window tints its target area on a map that colours nothing of its own.
    PushMapMode();
    EnterTargetPickingMapMode();
    auto air = std::make_unique<CAirOrdersView>(*this, unit, province);
    air->RestoreSettings(CAirOrdersView::GetRememberedSettings());
    m_OrdersView = std::move(air);
  }
}

void CInGameScreen::CloseOrdersView()
{
  // The air window's settings come back in the next one.
  const auto* air = dynamic_cast<const CAirOrdersView*>(m_OrdersView.get());
  if (air != nullptr)
    CAirOrdersView::GetRememberedSettings() = air->SaveSettings();
  m_OrdersView.reset();
  if (air != nullptr)
    PopMapMode();
}
