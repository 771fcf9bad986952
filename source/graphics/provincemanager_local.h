// What the province manager's files share of it.
#pragma once

#include "core/string.h"
#include "gfx/device.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The map meshes' vertex layouts, with their closing element, in creation order: province water, province,
// beach, border, water border, water far.
constexpr size_t PROVINCE_LAYOUT = 1;
constexpr size_t BEACH_LAYOUT = 2;
constexpr size_t WATER_FAR_LAYOUT = 5;
std::vector<D3DVERTEXELEMENT9> GetMapVertexLayout(size_t index);

class CGraphics;

// The texture handle of a file of the map folder (the mod's first), through the graphics object's texture
// handler; -1 without a graphics object.
int32_t FindMapTexture(CGraphics* graphics, const CString& name);

// The message box with the text and the caption "ERROR", then the end of the program with status 1.
[[noreturn]] void EndWithoutMap(const CString& text);
