// The economy screen's view of an economy building: its two-level tooltip, and the production modifiers of its
// goods in its province.
#pragma once

#include "core/fixedpoint.h"
#include "ingame/tooltiptext.h"

#include <cstdint>

class CEconomyBuilding;

// The main output, its value and the net income; then output, capacity, workers, level and the production
// modifier with the modifiers that feed it.
SToolTipText GetEconomyTooltip(const CEconomyBuilding& building);
// 1000 + the goods' factory modifier of the province's controller and of the province + the controller's country
// modifier of the goods; 1.000 in a sea province or without one.
CFixedPoint GetGoodsProductionModifier(const CEconomyBuilding& building, int32_t goodsIndex);
// The same with the goods group's factory modifier; 1.000 for goods without a group.
CFixedPoint GetGroupProductionModifier(const CEconomyBuilding& building, int32_t goodsIndex);
// The same two by the province's owner, which the factory details show.
CFixedPoint GetOutputFactor(const CEconomyBuilding& building, int32_t goodsIndex);
CFixedPoint GetOutputBonus(const CEconomyBuilding& building, int32_t goodsIndex);
