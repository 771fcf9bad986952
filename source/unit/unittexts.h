// Texts a unit gives the screens: the names and descriptions of the unit kinds, the one-line status of what the
// unit is doing, its objectives' line and list, its strength tooltip, organisation regain, speed, size and best
// sensor. Resolved in the display language when asked.
#pragma once

#include "core/string.h"

#include <cstdint>

class CUnit;
struct SToolTipText;

namespace unittexts
{
// The map tooltip of the unit's stack as the local player sees it at the counter style (0 to 10): the owners,
// the stack's sub-units by type (how exactly by the style), the neighbouring blockades a fleet could break, and with
// diagnostics (the diagnostic map mode) the orders, paths and operations areas. The main text in title, the
// second (a fleet's patrol) in text; number 0, flag 1.
SToolTipText GetUnitTooltip(const CUnit& unit, int32_t counterStyle, bool diagnostics);
// The kind's name and description (theatre, army, division, navy, air); "NONE"'s text for any other kind.
CString GetUnitKindName(int32_t kind);
CString GetUnitKindDescription(int32_t kind);
// A real order's status, and a fleet's or air group's always; a land unit's own state otherwise: retreating,
// attacking or moving to the next province of its path, defending its location, recovering below its attack
// threshold, out of fuel or supplies, else its order's status.
CString GetOrderStatusText(const CUnit& unit);
// One objective's name, two joined by " & ", more as "OBJ_AND_MORE" naming the most important; empty for none.
CString GetObjectivesText(const CUnit& unit);
// Every objective's name in order, separated by ", ".
CString GetObjectiveProvincesText(const CUnit& unit);

// "SHATTER_TOOLTIP" with the unit's strength share, its attack threshold and the threshold's parts (officers,
// experience, leader), each a percentage with one decimal, and the leader's name.
CString BuildStrengthTooltip(const CUnit& unit);
// The hourly organisation regain of a sub-unit at full morale, as "+§Y" and three decimals; empty in combat and for
// an army carried at sea.
CString GetOrganisationRegainText(const CUnit& unit);
// "SPEED_MODIFIER" with the unit's speed factor; when it is not 1, a line "\n- " for each of its parts that is not:
// the attack's, fuel's, terrain's, leader's terrain trait's, river's or strait's, weather's and retreat's, each as a
// coloured percentage with two decimals.
CString GetSpeedTooltip(const CUnit& unit);
// An army's men ("§R" first below its attack threshold; thousands set apart by ","), else its sub-units' count.
CString GetSizeText(const CUnit& unit);
// The name of the sub-unit that sees furthest with the sensor kind ("naval", "ASW" or "air" keyword); empty when none
// sees at all.
CString GetBestSensorSubUnitName(const CUnit& unit, int32_t sensorKind);
} // namespace unittexts
