// The country's stock (money, supplies, fuel ...) lives in the goods pool of its acting capital's province, which
// the day's reset empties once the province is no country's seat: the stock follows the seat when it moves.
#pragma once

#include <cstdint>

class CCountry;

// Moves the pool of `formerSeat` into the country's present acting capital when the seat moved to a province
// the country controls and nobody else keeps a stock in the former one. A government in exile keeps its stock
// in a pool of its own and moves nothing.
void CarryStockToActingCapital(CCountry& country, int32_t formerSeat);
