// A fleet out of ammunition goes home to its base, and at its base it re-arms and repairs from its country's pool.
#pragma once

class CUnit;

// A fleet with ships and no order, away from its base, whose ships with a first store hold none of it, sets off
// for its base.
void SendHomeToRearm(CUnit& unit);
// A fleet with ships and no order at its base: each ship with slot components fills its first store to its whole
// capacity (nuclear payloads by the uranium the pool has, each a missile more for the country) and its second
// store, each only while the pool's supplies cover the whole gap, and has every knocked-out component repaired for
// a tenth of its type's money cost, paid whatever the pool holds.
void RearmAtBase(CUnit& unit);
// Whether either step would change the fleet or its country's pool this hour.
bool HasRearmWork(const CUnit& unit);
