// What a country's economy adds up over the provinces it controls: free spies, goods made by the factories,
// factories counted, building damage repaired; and the budget sliders' locks.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>

class CCountry;

// The spies of the stock the country draws on (a government in exile's own stockpile).
CFixedPoint GetFreeSpies(const CCountry& country);

// The goods of the goods template index made in the controlled provinces that have a factory; 0 for an index
// outside the templates.
CFixedPoint GetGoodsProduction(const CCountry& country, int32_t goodsIndex);
int32_t CountProvincesWithEconomyBuilding(const CCountry& country);

// Every building of every controlled province takes back the share of its damage (built less usable level) over
// "INFRA_DAMAGE_TIME"; a share of 0 or less repairs nothing.
void RepairBuildingDamage(const CCountry& country, CFixedPoint share);

// True for a slider index of the table whose lock is above 0; the setter stores 1 or 0, and an index outside the
// table changes nothing.
bool IsSliderLocked(const CCountry& country, int32_t index);
void SetSliderLocked(CCountry& country, int32_t index, bool locked);
