// What a province passes and costs on the supply network, the straits that close the seas to a country's
// enemies, and the attrition land regiments suffer in it. Free functions, so that the province record stays as
// it is for the many files that include it.
#pragma once

#include "core/fixedpoint.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class CProvince;
class CSubUnit;
class CUnit;

// The straits of the defines and the three seas they part, found once the map's provinces are set: a strait
// id of 0 is none, an id that names no province an error line (that strait stays open). A sea the map lacks
// takes no part in the strait rules.
void SetUpStraits(const std::vector<CProvince*>& provinces);

// The supply level carried here, times (infrastructure + 1) × INFRA_THROUGHPUT_IMPACT, the owned-and-controlled
// bonus, and 1 + the controller's supply throughput.
CFixedPoint GetThroughputCap(const CProvince& province);
// SUPPLY_TAX, halved when the owner controls the province, times 1 + the weather's supply factor (+ the
// partisans' support where an enemy or the rebels hold it), plus the controller's transfer cost; never negative.
CFixedPoint GetSupplyTax(const CProvince& province);
// The naval base's level; 0 for a Baltic port whose owner finds the Baltic strait closed.
CFixedPoint GetUsableNavalBaseLevel(const CProvince& province);
// A strait is closed to a country when its blocker province's controller is its enemy; any other province is
// never closed.
bool IsStraitBlockedFor(const CProvince& province, const CCountryTag& tag);
// Whether the straits between the two provinces' seas let the country pass from this one to the other.
bool CanPassStraitsTo(const CProvince& province, const CCountryTag& tag, const CProvince& other);
// A port stands for its sea zone; a land province without one sails nowhere; then the straits both ways.
bool CanSailBetween(const CProvince& province, const CCountryTag& tag, const CProvince& other);
// The supplier province when it has this province's controller, else the first province of the owner area.
int32_t GetEffectiveSupplier(const CProvince& province);
// BASE_RADIO_STRENGTH × the best headquarters radio here × the controller's radio technology, plus 1.000.
CFixedPoint GetRadioFactor(const CProvince& province);
// The attrition (a percentage, in thousandths) the province deals the land regiment each day: its modifiers,
// poor infrastructure, weather, terrain and partisans; none in friendly land away from the front and a tenth
// at it; times 1 + the country's maximum attrition technology. Anything but a regiment gets none.
CFixedPoint GetAttrition(const CProvince& province, const CSubUnit& subUnit);
// Friendly land of the owner's away from the front, where no regiment of the owner's has attrition.
bool IsFreeOfAttrition(const CProvince& province, const CCountryTag& owner);
// The day's attrition of a unit out of battle in a running game: each sub-unit of a land unit loses the
// attrition its location gives it, read as a percentage a month, of its maximum manpower; a fleet that carries
// more than it can loses the first brigades of what it carries until the load fits.
void ApplyDailyAttrition(CUnit& unit);
