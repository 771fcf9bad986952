#include "orders/order.h"
#include "orders/orderdriver.h"
#include "orders/ordertype.h"
#include "script/keywords.h"
#include "unit/unit.h"

void CUnit::SetOrder(std::unique_ptr<COrder> order)
{
  m_Order = order != nullptr ? std::move(order) : CreateOrder(this, KEYWORD_NONE, nullptr);
  m_Order->Start();
  WakeHourly();
}

void CUnit::HourlyUpdate()
{
  UpdateUnitOrder(*this);
  UpdateMovement();
}

void CUnit::DailyUpdate()
{
  ++m_DailySteps;
  UpdateUnitOrderDaily(*this);
}

void CUnit::SetDisplaced(bool displaced) { m_Displaced = displaced && !IsRebelTag(m_Owner); }
