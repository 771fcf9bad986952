// How likely a province is to rise: its revolt risk after the local percentage and minimum, the suppression
// by friendly garrisons around it, and how many guerrillas it can raise.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>

class CProvince;

// CalcRevoltRisk × (1 + the local percentage), never below the province's minimum (itself never negative); it
// may pass 100.000.
CFixedPoint GetRevoltRisk(const CProvince& province);
// A tenth of the sum, over the units of countries friendly to the controller, of their strength ratio (a unit
// whose maximum is 0 counts -0.001) times their suppression.
CFixedPoint CalcGarrisonSuppression(const CProvince& province);
// The province's garrison suppression plus that of every land province of its neighbourhood with the same
// controller; the neighbourhood holds the province itself, so a land province's own garrison counts twice.
CFixedPoint CalcAreaSuppression(const CProvince& province);
// While one lives (on this thread), CalcAreaSuppression works out each map province's garrison once, however
// many neighbourhoods hold it, and keeps it until ForgetGarrisons: for one pass over the provinces, in which
// nothing but a unit's move or a change of controller alters a garrison.
class CGarrisonMemo
{
public:
  CGarrisonMemo();
  ~CGarrisonMemo();
  CGarrisonMemo(const CGarrisonMemo&) = delete;
  CGarrisonMemo& operator=(const CGarrisonMemo&) = delete;
};
// Drops the garrisons kept: called whenever a unit enters or leaves a province and after a controller changes
// (with whatever the change set off).
void ForgetGarrisons();
// The guerrillas the province can raise: the fewer of its fighting-age people per militia unit and its risk
// times its guerrilla factor (5 to 9, from its id, so that every machine agrees) over 100 times
// MILITIA_MAX_UNITS_FACTOR, each rounded; at least 1.
int32_t GetGuerrillaCount(const CProvince& province);
