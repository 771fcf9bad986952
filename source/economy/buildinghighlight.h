// The highlight of a province building's object on the map while the building is selected. The map's screen
// installs the view; the model only says which building and whether it is selected. Nothing of it is saved or
// reaches the simulation.
#pragma once

#include <cstdint>
#include <functional>

// Switches the highlight of the province's object of the building type; nothing where there is none.
using BuildingHighlightView = std::function<void(int32_t provinceId, int32_t buildingType, bool highlighted)>;
// An empty function takes the view away.
void SetBuildingHighlightView(BuildingHighlightView view);
void HighlightBuilding(int32_t provinceId, int32_t buildingType, bool highlighted);
