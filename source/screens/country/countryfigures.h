// The eleven figures by which the screens compare a country with the world: the four ratings, population,
// provinces, land armies, air wings, ships, nuclear weapons and the research done, each with its rank among the
// countries that own land.
#pragma once

#include "core/string.h"

#include <array>
#include <cstdint>
#include <functional>

class CCountry;

// A figure as one number: a fixed-point figure by its thousandths, a count as itself; either ranks the same.
using CountryFigureGetter = std::function<int64_t(const CCountry&)>;
// Null: the plain text of the figure's kind.
using CountryFigureFormatter = std::function<CString(int64_t)>;

struct SCountryFigure
{
  CountryFigureGetter value;
  bool fixedPoint;
  CountryFigureFormatter format;
};

enum ECountryFigure
{
  FIGURE_OVERALL,
  FIGURE_ECONOMY,
  FIGURE_ARMY,
  FIGURE_DIPLOMACY,
  FIGURE_POPULATION,
  FIGURE_PROVINCES,
  FIGURE_LAND_UNITS,
  FIGURE_AIR_UNITS,
  FIGURE_NAVAL_UNITS,
  FIGURE_NUKES,
  FIGURE_RESEARCH,
  FIGURE_COUNT
};

// In the order of the enumeration.
const std::array<SCountryFigure, FIGURE_COUNT>& CountryFigures();
CString CountryFigureText(const SCountryFigure& figure, int64_t value);
// 1 + the countries owning land whose figure is strictly above the country's: equal figures share a rank.
int32_t CountryFigureRank(const CCountry& country, const CountryFigureGetter& value);
