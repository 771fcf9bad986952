// Test helper: the economy goods templates read from a text in the form of "goods.txt".
#pragma once

#include "economy/economygoods.h"
#include "support/scriptio.h"

#include <string>

inline CEconomyGoodsTemplateDataBase& LoadGoods(const std::string& text)
{
  CEconomyGoodsTemplateDataBase& goods = *CEconomyGoodsTemplateDataBase::GetInstance();
  goods.Load(MakeReader(text, false, "goods.txt"));
  return goods;
}

// Supplies (index 1) and fuel (2), each standing for its stockpile goods.
inline CEconomyGoodsTemplateDataBase& LoadSuppliesAndFuel()
{
  return LoadGoods("military_supplies = { supplies_goods = { } fuel_goods = { } }\n"
                   "conversion = { supplies_goods = supplies fuel_goods = fuel }\n");
}
