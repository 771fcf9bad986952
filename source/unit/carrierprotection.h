// The carrier wings that guard their fleet join its fights.
#pragma once

class CUnit;

// For a fleet: each air unit based on one of its carriers that guards it (a carrier protection order), stands
// where the fleet stands, has no battle, bombing or way and is fit to fight, enters its province for the combat
// manager, which lets it join the fight there. Nothing for any other unit.
void JoinCarrierProtection(const CUnit& fleet);
