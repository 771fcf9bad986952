// The mark a nuclear strike leaves on the running game's graphical map.
#pragma once

#include <cstdint>

class C3dObject;
class CTorGraphicalMap;

// An instance of the graphics' "nuclear_particle" type over the province, held by the map's layer from then on;
// null without the type or the province.
C3dObject* PlaceNuclearMark(CTorGraphicalMap& map, int32_t provinceId);
// The same on the in-game controller's map; the program sets it as the strikes' mark maker.
void ShowNuclearMarkOnMap(int32_t provinceId);
