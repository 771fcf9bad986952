// The large names written across the land they name: a group of provinces' text fitted along the longer of two
// regression lines through its pixels, letter-spaced to fill it and bent along the middle of the area, kept as one
// vertex buffer per name; and the drawing of a set of them.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gfx/vectormath.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CBitmapFont;
class CMap;
class CPrimitivesContainer;
class CProvince;
class CRenderView;
class TextureHandler;
struct IDirect3DDevice9;

// One province of a name's area. A null name gives no name; water pixels may lie inside the name's run, or begin
// and end it, when the flags say so.
struct CMapNameEntry
{
  int32_t provinceId = 0;
  // Its owner chooses the faction font of country names; may be null.
  const CProvince* province = nullptr;
  int32_t key = 0;
  const CString* name = nullptr;
  bool waterInside = false;
  bool waterAtEnds = false;
};

// One placed name: six vertices of 20 bytes (position, one texture coordinate pair) per glyph, relative to the
// anchor, with their box.
struct CMapName
{
  CBitmapFont* font = nullptr;
  std::unique_ptr<CPrimitivesContainer> glyphs;
  Vector3 boxMin;
  Vector3 boxMax;
  float x = 0.0f;
  float z = 0.0f;
  int32_t set = 0;

  CMapName();
  ~CMapName();
  CMapName(CMapName&&) noexcept;
  CMapName& operator=(CMapName&&) noexcept;
};

// What the placement reads of the map and the game: the map's size and pixels, and the graphical map's choices.
struct SMapNameContext
{
  const CMap* map = nullptr;
  IDirect3DDevice9* device = nullptr;
  // The graphical map's name-set selector at the time of placement.
  int32_t set = 0;
  // The font for an entry's name where it is not the one given (the faction fonts of country names); null keeps
  // the given font.
  std::function<CBitmapFont*(const CMapNameEntry&)> fontFor;
};

// A point of a segment or probe and its run.
using CMapNamePoint = CPoint<int32_t>;

// The longest run of matching points (nearest to the reference point, which counts 1.4 times, when refX is not -1),
// moved to the front of points; its length, 0 for none.
int32_t FindBestRun(const CMap& map, CMapNamePoint* points, int32_t count, const std::vector<int32_t>& groupOfProvince,
                    int32_t key, bool waterInside, bool waterAtEnds, int32_t refX, int32_t refY);

// Lays the glyph vertices (six each, relative to position) along a curve through the middle of the area.
void BendMapName(const CMap& map, const int32_t areaBox[4], const CPoint<float> segment[2], const CString& text,
                 const std::vector<int32_t>& groupOfProvince, int32_t key, float* vertices, int32_t vertexCount,
                 const CPoint<float>& position, bool waterInside, bool waterAtEnds, const CBitmapFont& font);

// The name of the entry's group into names[index] (the vector grown as needed); false when no name results: no
// pixels, an empty name or a scale of 0.
bool PlaceMapName(const SMapNameContext& context, const std::vector<int32_t>& groupOfProvince, int32_t key,
                  CBitmapFont* font, size_t index, const CMapNameEntry& entry, std::vector<CMapName>& names);

// One name for each group of the entries, in their order, into names, which holds exactly those afterwards.
void CreateMapNames(const SMapNameContext& context, const std::vector<CMapNameEntry>& entries, CBitmapFont* font,
                    std::vector<CMapName>& names);

// The names whose box is in the view, each translated by its position less the origin.
void DrawNames(IDirect3DDevice9* device, const TextureHandler& textures, const CRenderView& view,
               const std::vector<CMapName>& names, float originX, float originZ);
// A name's box where it is drawn lies in the view.
bool IsMapNameInView(const CRenderView& view, const CMapName& name, float originX, float originZ);
