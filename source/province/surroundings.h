// What a province's surroundings tell the military AI, combat, orders, supply and the map: whether it lies at
// the front, who holds its neighbours, whether it is cut off, what it is worth in a war and which provinces lie
// near it. Free functions, so that the province record stays as it is for the many files that include it.
//
// Neighbours are the template's adjacencies; impassable ones are passed by except where said. Tags compare by
// country index.
#pragma once

#include "core/fixedpoint.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class CContinent;
class CNavy;
class COwnerArea;
class CProvince;
class CUnit;

// An owned province with a land neighbour in a real owner area whose controller is another country, an enemy
// of this one's controller; with armies, only a neighbour that holds an army counts.
bool IsFrontProvince(const CProvince& province, bool armies);
// A country's day asks of each of its armies whether its province lies at the front (without armies), and armies
// stand together: while a scope is open on the thread the answers are kept by province id. An answer reads the
// holders of the province and its neighbours, the wars and the map, and every change of those moves the convoy
// route stamps' clock or world count (economy/convoyroutestamps.h): any move drops every answer kept.
class CFrontMemo
{
public:
  CFrontMemo();
  ~CFrontMemo();
  CFrontMemo(const CFrontMemo&) = delete;
  CFrontMemo& operator=(const CFrontMemo&) = delete;

  // IsFrontProvince(province, false), kept while a scope is open for a province of the map's own.
  static bool IsFront(const CProvince& province);
};
// Some neighbour's controller is not the tag and the tag's country is its enemy.
bool HasAdjacentEnemyOrCB(const CProvince& province, const CCountryTag& tag);

bool HasNeighbourOwnedBy(const CProvince& province, const CCountryTag& tag);
bool HasNoNeighbourOwnedBy(const CProvince& province, const CCountryTag& tag);
bool HasNeighbourOwnedAndControlledBy(const CProvince& province, const CCountryTag& tag);
bool HasNeighbourControlledBy(const CProvince& province, const CCountryTag& tag);
bool HasNeighbourOwnedOrControlledBy(const CProvince& province, const CCountryTag& tag);
// Some owned neighbour is held by a friend of the tag's country (military access counted).
bool HasOwnedNeighbourFriendlyTo(const CProvince& province, const CCountryTag& tag);
bool HasNeighbourInArea(const CProvince& province, const COwnerArea* area);
// Some land neighbour, impassable ones included, is held by another controller.
bool HasForeignLandNeighbour(const CProvince& province);
// A lone province of its owner area, not an island, whose area borders no area of a friend of the tag.
bool IsCutOffFor(const CProvince& province, const CCountryTag& tag);
// A unit of the country here, or of one of its realm or fighting beside it.
bool HasUnitsFriendlyTo(const CProvince& province, int32_t countryIndex);

// Whole manpower + 1, plus the fort level near the owner's acting capital (its owner area or continent), else
// a fifth; at least 1, and 1 without an owner.
int32_t CalcWarValue(const CProvince& province);
// The same for a province whose owner has that acting capital (null for none), with the capital's area and
// continent, which a walk over many of the owner's provinces finds once.
int32_t CalcWarValueNear(const CProvince& province, const CProvince* capital, const COwnerArea* capitalArea,
                         const CContinent* capitalContinent);
// The war value as a percentage of the total; 1.000 for a total below 1.
CFixedPoint GetWarValuePercent(const CProvince& province, int32_t total);
// 6 for the owner's capital, else 1; one more for each land neighbour of another owner, and one for a province
// without land neighbours.
int32_t GetBorderScore(const CProvince& province);

// How strongly the owner's AI should defend the province: its forts against a threatening or potentially hostile
// neighbour, its bases (doubled in a small area away from the capital), its points and the capital; with
// "full", weighed by revolt risk and with the supply source and the fleet in port. 0 without an owner.
float GetDefenceWeight(CProvince& province, bool full);
// The full defence weight, plus the threatening neighbours' pressure and the AI strategy's own defend value;
// 0 at once for a province of no points, not its own supplier, beside a hostile country.
float GetDefencePriority(CProvince& province);

// The provinces within the distance (thousandths of a map distance unit) that the owner areas around it
// reach: for land its own area and the areas bordering it; for a sea its region's provinces, and the areas
// on their land neighbours and those bordering them. In the order found, possibly twice; none below 1000.
std::vector<CProvince*> GetProvincesWithinDistance(const CProvince& province, int32_t distance);

// The first fleet of the air unit's country here or in the port with a ship that can take the air unit on top
// of the air units it carries already; null when none can.
CNavy* FindCarrierFor(const CProvince& province, const CUnit& airUnit);
