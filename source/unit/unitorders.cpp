#include "orders/rebaseorder.h"
#include "unit/unit.h"

void CUnit::SetOrder(std::unique_ptr<COrder> order) { m_Order = std::move(order); }

void CUnit::SetDisplaced(bool displaced) { m_Displaced = displaced && !IsRebelTag(m_Owner); }
