// The nuclear forces' end of a weapon's flight, kept beside the impact it brings about (the forces' own folder
// sees no province): the strike on the target and the land around it, or the notice that a missile defence
// shot the missile down.
#pragma once

#include <cstdint>

class CNuclearForces;
class CProvince;
class CUnit;

// A weapon of the forces reaches the province: the province and its land neighbours (a tenth of the yield each)
// take the impact of the unit's nuclear attack, and their owners' forces add it to the provinces' histories.
void RecordNuclearLaunch(const CNuclearForces& forces, CProvince& target, const CUnit& unit);
// A missile of the forces was shot down over the province: the players involved hear of it (none when the
// forces' country is a computer's).
void RecordNuclearInterception(const CNuclearForces& forces, const CProvince& target, const CUnit& missile);
// The first province of the target's first region whose special building gives a missile defence; null for
// none.
CProvince* FindAntiMissileSite(const CProvince& target);

// The graphical map's half of a strike: the mark of the graphics' "nuclear_particle" type over the struck
// province. The program sets it; without one (a game that draws nothing) a strike leaves no mark.
using NuclearMarkMaker = void (*)(int32_t provinceId);
void SetNuclearMarkMaker(NuclearMarkMaker maker);
// Asks the maker set for the mark; nothing without one.
void ShowNuclearMark(int32_t provinceId);
