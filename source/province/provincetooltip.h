// The map tooltip of a province: what the player's side knows of it, by map mode. Display code: it reads the
// game model and the in-game controller and changes nothing, so a hover never reaches the synchronised game.
// Free functions beside the province, so that the province record stays as it is for the files that include it.
#pragma once

#include "ingame/tooltiptext.h"

#include <cstdint>
#include <functional>
#include <vector>

class CProvince;
class CSelectable;
class CString;
class CSubUnit;
class CTrigger;
class CUnit;

// The spy action whose target the player is choosing on the map: its base chance in percent when one is set, and
// the trigger a target must pass when it has one.
struct SSpyTargeting
{
  bool active = false;
  bool hasBaseChance = false;
  int32_t baseChance = 100;
  const CTrigger* selectionTrigger = nullptr;
};

// What the hovering machine's screen knows beside the game: its selection, first object first, and the map's spy
// targeting; and how it shows the selected army's suggested path: clearArrows takes the army's arrows off the
// map, suggest draws one along the provinces (the army's own first). Either may be unset: no arrows.
struct SProvinceTooltipContext
{
  std::vector<const CSelectable*> selection;
  SSpyTargeting spyTargeting;
  // The map's nuclear targeting: mode 22 tells the province's silo instead of its owner's forces.
  bool nuclearTargeting = false;
  std::function<void(const CUnit& army)> clearArrows;
  std::function<void(const CUnit& army, const std::vector<int32_t>& provinces)> suggest;
};

// The tooltip of the province with the pointer over the target province (the province under the cursor in the
// map's use) in the map mode (0 to 23): the main text in title, the detail text in text, number 0 and flag 1.
// A null target, or a map mode outside 0 to 23 (with one assertion), gives the empty record.
SToolTipText GetProvinceTooltip(const CProvince& province, const CProvince* target, int32_t mapMode,
                                const SProvinceTooltipContext& context = {});

// Where the regiment's attrition in the province comes from, line by line in the order the attrition sums it
// (province/supplyvalues.h): the one friendly text away from the front, else the territory's header, then the
// modifiers' breakdown, infrastructure, weather, partisans, terrain and technology; no total. Empty for any
// sub-unit but a land regiment.
CString GetAttritionTooltip(const CProvince& province, const CSubUnit& regiment);
