// A scouting unit's report of the enemies it finds where it stands.
#pragma once

class CUnit;

// One "SPOTTEDBYRECON" message per unit of an enemy country (at war with the scout's, or a rebel) in the
// scout's province, in the province's order; the handler decides what the player sees.
void ReportSpottedUnits(const CUnit& scout);
