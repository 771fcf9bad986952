#include "orders/order.h"

#include "orders/rebaseorder.h"
#include "script/keywords.h"

int32_t CNullOrder::GetType() const { return KEYWORD_NONE; }
int32_t CRebaseOrder::GetType() const { return KEYWORD_REBASE; }
int32_t CRebaseAirOrder::GetType() const { return KEYWORD_REBASE_AIR; }

std::unique_ptr<COrder> CreateOrder(CUnit* unit, int32_t typeToken, CProvince* /*target*/)
{
  switch (typeToken)
  {
  case KEYWORD_NONE: return std::make_unique<CNullOrder>(unit);
  default: return nullptr;
  }
}
