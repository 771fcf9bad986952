// The order types: the keyword of each type of unit order and its place in the tables that are kept per order
// type (names, descriptions, a country's technology values).
#pragma once

#include <cstdint>

// The number of order types; also the index that a keyword naming no order type gets.
constexpr int32_t ORDER_TYPE_COUNT = 37;

// The index of the order type with that keyword token, 0 ("none") to 36; ORDER_TYPE_COUNT for any other token.
int32_t GetOrderTypeIndex(int32_t token);
// The keyword token of the index; the keyword "none" outside 0 .. ORDER_TYPE_COUNT - 1.
int32_t GetOrderTypeToken(int32_t index);
