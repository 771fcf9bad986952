// The pieces of the diplomacy screen's bias tooltips: a member's vote as text, a line of leaning points and the
// scope a leaning is asked for.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "events/eventscope.h"
#include "types/countrytag.h"

#include <cstdint>

// Empty for no vote and for codes outside the votes.
CString VoteCodeToText(int32_t code);
// "\n", "BIAS_BIAS_VALUE", the country's name and the points.
CString BiasLine(const CCountryTag& country, CFixedPoint points);
// The leaning of the first country towards the second.
CEventScope BiasScope(const CCountryTag& first, const CCountryTag& second);
