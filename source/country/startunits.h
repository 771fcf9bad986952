// The units a scenario leaves in a country's start pool, turned into entries of its deployment queue once
// while a new game is set up.
#pragma once

class CCountry;

// Each unit of the start pool, in its order, becomes a unit deployment of the country under a new id of the
// game's unit counter: the country's own, detached, off the map, out of the unit list, every sub-unit without
// men. The pool is empty after.
void DeployStartUnits(CCountry& country);
