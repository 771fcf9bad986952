// The order types: the keyword of each type of unit order, the class the factory makes for it, and its place in
// the tables that are kept per order type (names, descriptions, a country's technology values); the stances.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <memory>

class COrder;
class CProvince;
class CUnit;

// The number of order types; also the index that a keyword naming no order type gets.
constexpr int32_t ORDER_TYPE_COUNT = 37;

// The index of the order type with that keyword token, 0 ("none") to 36; ORDER_TYPE_COUNT for any other token.
int32_t GetOrderTypeIndex(int32_t token);
// The keyword token of the index; the keyword "none" outside 0 .. ORDER_TYPE_COUNT - 1.
int32_t GetOrderTypeToken(int32_t index);
// The localised name and description of the index's type; empty outside 0 .. ORDER_TYPE_COUNT - 1.
CString GetOrderName(int32_t index);
CString GetOrderDescription(int32_t index);
// The localised name of stance 0 (aggressive), 1 (defensive) or 2 (passive); any other is reported and empty.
CString GetStanceName(int32_t stance);

// A new order of the class of the type keyword for the unit and target province (the null order always without
// one); null for a token that names no order type. The caller owns it.
std::unique_ptr<COrder> CreateOrder(CUnit* unit, int32_t typeToken, CProvince* target);
