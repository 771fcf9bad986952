// What the province manager's files share of it.
#pragma once

#include "core/string.h"
#include "gfx/device.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The map meshes' vertex layouts, with their closing element, in creation order: province water, province,
// beach, border, water border, water far.
constexpr size_t PROVINCE_LAYOUT = 1;
constexpr size_t BEACH_LAYOUT = 2;
constexpr size_t WATER_FAR_LAYOUT = 5;
std::vector<D3DVERTEXELEMENT9> GetMapVertexLayout(size_t index);

class CGraphics;

// The quads' blocks as their gzip copy: a series of gzip members, one for each 4 MB, that a gzip reader reads as
// one stream. Writing answers false, with the reason, when the file could not be made whole; reading (a path of
// the write folder) inflates the members side by side when the file is such a series of the expected size, and
// reads any other gzip file as one stream. False when the stream is damaged.
bool WritePacked(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string& reason);
bool ReadPacked(const CString& path, size_t expected, std::vector<uint8_t>& bytes);

// The texture handle of a file of the map folder (the mod's first), through the graphics object's texture
// handler; -1 without a graphics object.
int32_t FindMapTexture(CGraphics* graphics, const CString& name);

// The message box with the text and the caption "ERROR", then the end of the program with status 1.
[[noreturn]] void EndWithoutMap(const CString& text);
