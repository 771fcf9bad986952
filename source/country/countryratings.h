// The economy and diplomacy ratings of many countries at once: every landed country's value asked (and stored)
// once, where each country's own rating asks them all again.
#pragma once

#include <cstdint>
#include <vector>

class CCountry;
class CGameState;

std::vector<int32_t> CalcEconomyRatings(const CGameState& state, const std::vector<CCountry*>& countries);
std::vector<int32_t> CalcDiplomacyRatings(const CGameState& state, const std::vector<CCountry*>& countries);
