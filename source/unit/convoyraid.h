// A fleet or an air unit on a convoy raid: it looks for enemy convoys passing through its sea province and
// fights a short battle against a fleet made of the convoy's ships.
#pragma once

#include <memory>

class CConvoy;
class CUnit;

// The fleet a raider meets of the convoy, owned by its country: a fifth of the route's length (at least one
// province) is the stretch met; its escorts over that stretch as destroyers, then its transports as transport
// ships, each share of less than one ship raised to one, their sum rounded half to even; each ship at the
// country's technology levels. Null for a convoy of no country.
std::unique_ptr<CUnit> MakeConvoyFleet(const CConvoy& convoy);

// The last found enemy convoy its strength can match (the first found one when it matches none) is engaged: a
// convoy too strong turns the raid away ("CONVOY_TOO_STRONG" to its player) and spares its country some
// strategic damage; otherwise a fleet of its escorts as destroyers and its transports as transport ships fights
// five hours against the raider, the convoy loses ships in proportion to that fleet's damage and its country
// takes strategic damage. True when a convoy was engaged. Each convoy found is found by a draw against the
// raider's surface detection, in the province's convoy order.
bool RaidConvoys(CUnit& raider);
