// CHierarchyLines: the selected unit's chain of command on the map, a textured line from every land unit below it
// (and from itself) to its commander in another province, coloured by how far below the selected unit it stands
// and red outside its headquarters' range. One mesh, rebuilt only when the hierarchy under the unit changed.
#pragma once

#include "script/id.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CGraphics;
class CMapCamera;
class CPrimitivesContainer;
class CTorGraphicalMap;
class CUnit;
class ID3DXEffect;
struct IDirect3DVertexDeclaration9;

// A line vertex: the map position, the side (0 or 1), the distance along in texture repeats, 1 inside the
// headquarters' range else 0, and the ARGB colour.
struct SHierarchyVertex
{
  float x, y, u, v, w;
  uint32_t colour;
};
static_assert(sizeof(SHierarchyVertex) == 24);

// The line's colour for a unit under the selected one: red outside its headquarters' range, green for the selected
// unit itself, blue for its own subordinates, pale blue one level further down, else grey.
uint32_t GetHierarchyLineColour(const CUnit& selected, const CUnit& unit);
// Four vertices and six indices from (x1, y1) to (x2, y2), across the wrap the short way (halfWidth: half the map's
// width), (echelon + 1) x 0.2 either side.
void AddHierarchyLine(float x1, float y1, float x2, float y2, int32_t echelon, bool withinRange, uint32_t colour,
                      float halfWidth, std::vector<SHierarchyVertex>& vertices, std::vector<uint16_t>& indices);

class CHierarchyLines
{
public:
  static constexpr const char* EFFECT_FILE = "FX/hierarchy.fx";
  static constexpr const char* LINE_TEXTURE = "mapitems/hierarchy_line.dds";

  CHierarchyLines();
  ~CHierarchyLines();
  CHierarchyLines(const CHierarchyLines&) = delete;
  CHierarchyLines& operator=(const CHierarchyLines&) = delete;

  // The vertex declaration (a failure is one Error line, and nothing is drawn), the effect recompiled from its
  // file (the mod's first) and the line texture; a second call renews them.
  void Init(CGraphics* graphics);
  // Shown while a unit is given; the lines are rebuilt from the map's province positions when the hierarchy under
  // the unit changed.
  void Update(const CUnit* selected, const CTorGraphicalMap* map);
  // Advances the texture's scroll by the frame (0.2 at least) and draws the lines twice, the second time a map's
  // width over, without depth.
  void Render(const CMapCamera& camera, float elapsedSeconds, int32_t mapWidth);

  bool IsShown() const { return m_Shown; }
  float GetTime() const { return m_Time; }
  int32_t GetLineCount() const;
  int32_t GetBuildCount() const { return m_Builds; }
  // The vertices of the last build, for the tests' eyes.
  const std::vector<SHierarchyVertex>& GetVertices() const { return m_Vertices; }

private:
  struct SEntry
  {
    CID unit;
    int32_t province = 0;
  };
  bool IsUnchanged(const CUnit& selected) const;
  void Build(const CUnit* selected, const CTorGraphicalMap* map);

  std::vector<SEntry> m_Snapshot;
  CID m_RootCommander;
  bool m_Shown = false;
  float m_Time = 0.0f;
  int32_t m_Builds = 0;
  std::unique_ptr<CPrimitivesContainer> m_Mesh;
  std::vector<SHierarchyVertex> m_Vertices;
  CGraphics* m_Graphics = nullptr;
  IDirect3DVertexDeclaration9* m_Declaration = nullptr;
  ID3DXEffect* m_Effect = nullptr;
  int32_t m_LineTexture = -1;
};
