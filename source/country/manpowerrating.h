// The manpower rating of countries among all countries that own land: 6 for the strongest five, down to 1.
#pragma once

#include <cstdint>
#include <vector>

class CCountry;
class CGameState;

// Each given country's rating, the controlled manpower of every country summed once (the monthly rating asks
// for all of them at once; one country's rating alone walks every country's provinces).
std::vector<int32_t> CalcManpowerRatings(const CGameState& state, const std::vector<CCountry*>& countries);
