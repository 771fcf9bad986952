// What the computer players' scripts ask about trade routes before they agree, keep or cancel one: what two
// countries already exchange, whether a route repeats or undoes another, whether it gives away goods the country
// runs short of, how stale it is, and how much a human player was pestered lately. Read only.
#pragma once

#include "core/fixedpoint.h"
#include "types/countrytag.h"

#include <cstdint>

class CTradeRoute;

namespace ai
{
// Of the goods, what the routes between the two countries carry either way, each route counted with both its
// amounts (every route is listed by both countries).
CFixedPoint GetAmountTradedFrom(int32_t goods, const CCountryTag& x, const CCountryTag& y);
// The country (a party of the route) gets by trade elsewhere goods the route has it send, or sends elsewhere goods
// the route brings it; money aside.
bool AlreadyTradingResourceOtherWay(const CCountryTag& country, const CTradeRoute& route);
// A suspended route between the same two countries moves some of the same goods the same way (more than a
// thousandth each); money aside.
bool AlreadyTradingDisabledResource(const CTradeRoute& route);
// The country is the party that gives goods on the route (the from-country when the other pays) and some of them
// it runs short of by more than a thousandth a day.
bool IsTradeingAwayNeededResource(const CCountryTag& country, const CTradeRoute& route);
// 10 for each day of the last 24 left since the country last sent a diplomat to a human player's country; 0 for a
// computer's.
float GetSpamPenalty(const CCountryTag& country, const CCountryTag& target);
// Suspended since a day more than 14 days ago.
bool HasTradeGoneStale(const CTradeRoute& route);
// Both countries play by the free resource gifts rule.
bool CanTradeFreeResources(const CCountryTag& a, const CCountryTag& b);
// B carries the modifier of A's faction.
bool IsInfluencing(const CCountryTag& a, const CCountryTag& b);
} // namespace ai
