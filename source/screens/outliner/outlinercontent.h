// SOutLinerContent: what one refresh of the outliner gathers from the player's country, per group the game
// objects that should have rows, beside the lists that the rows' Collect fills. It owns only its list nodes
// and lives for one refresh.
#pragma once

#include "core/list.h"

#include <cstdint>

class CBuildingDeployment;
class CCombat;
class CConstruction;
class CProvince;
class CUnit;

struct SOutLinerContent
{
  explicit SOutLinerContent(const CList<int32_t>* controlled) : controlledProvinces(controlled) {}

  // Appends the unit and, when the outliner shows its children, each child's tree after it: depth first. The land
  // list leaves out the fleets and air units below land units, which their own lists show.
  static void AddUnitTree(CList<CUnit*>& list, CUnit* unit, bool landOnly = false);

  const CList<int32_t>* controlledProvinces;
  CList<CCombat*> landCombats;
  CList<CCombat*> navalCombats;
  CList<CCombat*> airCombats;
  CList<CCombat*> bombingsOnUs;
  CList<CCombat*> bombingsOurs;
  CList<CCombat*> collectedLandCombats;
  CList<CCombat*> collectedNavalAndAirCombats;
  CList<CCombat*> collectedBombingsOnUs;
  CList<CCombat*> collectedBombingsOurs;
  CList<CUnit*> armies;
  CList<CUnit*> navies;
  CList<CUnit*> airUnits;
  CList<CUnit*> collectedArmies;
  CList<CUnit*> collectedFleetsAndAirUnits;
  CList<CProvince*> collectedNavalBases;
  CList<CProvince*> collectedAirBases;
  CList<CProvince*> revolts;
  // A theatre without a unit adds null.
  CList<CUnit*> theatres;
  CList<CConstruction*> constructions;
  CList<CUnit*> deploymentUnits;
  CList<CBuildingDeployment*> buildingDeployments;
};
