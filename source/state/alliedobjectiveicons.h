// The local player's allied objective icon on a province's map object: the asked or asking country's tag and
// the state (0 asked one country, 1 asked several, 2 asked alone, 3 asked and asking). The game state decides
// it; the view, which the in-game controller installs while it shows a map, puts it on the map. Nothing of it
// is saved or reaches the simulation.
#pragma once

#include "types/countrytag.h"

#include <cstdint>
#include <functional>

struct SAlliedObjectiveIcon
{
  CCountryTag tag;
  int32_t state = 0;
  bool shown = false;
};

// Puts the icon on the province's map object as the record has it (an icon not shown is hidden where there is
// one); false where the province has no map object.
using AlliedObjectiveIconView = std::function<bool(int32_t provinceId, const SAlliedObjectiveIcon& icon)>;
// An empty function takes the view away.
void SetAlliedObjectiveIconView(AlliedObjectiveIconView view);
// False without a view.
bool ShowAlliedObjectiveIcon(int32_t provinceId, const SAlliedObjectiveIcon& icon);
