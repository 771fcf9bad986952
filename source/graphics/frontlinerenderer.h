// CFrontLineRenderer: the front-line meshes of the units whose fronts are shown (graphics/frontline.h builds
// them), kept by unit id, a unit one mesh a path, and drawn over the map with the front effect and its arrow
// texture.
#pragma once

#include "script/id.h"

#include <cstdint>
#include <memory>
#include <vector>

class CGraphics;
class CMapCamera;
class CPrimitivesContainer;
class CUnit;
struct IDirect3DVertexDeclaration9;
class ID3DXEffect;

class CFrontLineRenderer
{
public:
  static constexpr const char* EFFECT_FILE = "FX/front.fx";
  static constexpr const char* ARROW_TEXTURE = "mapitems/front_arrow.dds";

  CFrontLineRenderer();
  ~CFrontLineRenderer();
  CFrontLineRenderer(const CFrontLineRenderer&) = delete;
  CFrontLineRenderer& operator=(const CFrontLineRenderer&) = delete;

  // The vertex declaration (a failure is one Error line, and nothing is drawn), the effect recompiled from its
  // file (the mod's first) and its names looked up, the arrow texture; a second call renews them, the meshes stay.
  void Init(CGraphics* graphics);
  // The unit's meshes anew from its plan's provinces: one per joined path of two points or more.
  void BuildFrontLine(const CUnit& unit);
  void RemoveUnit(const CUnit& unit);
  // Drops the lines of units that are no longer selected under an agent, or gone.
  void PruneUnits();
  // Every mesh in one pass of the effect, without depth; nothing without a current view or an effect.
  void Render(const CMapCamera& camera);

  int32_t GetMeshCount() const { return static_cast<int32_t>(m_Entries.size()); }
  int32_t GetMeshCount(const CUnit& unit) const;
  const CPrimitivesContainer* GetMesh(int32_t index) const { return m_Entries[static_cast<size_t>(index)].mesh.get(); }

private:
  struct SEntry
  {
    CID unit;
    std::unique_ptr<CPrimitivesContainer> mesh;
  };
  void RemoveEntriesOf(CID unit);

  std::vector<SEntry> m_Entries;
  CGraphics* m_Graphics = nullptr;
  IDirect3DVertexDeclaration9* m_Declaration = nullptr;
  ID3DXEffect* m_Effect = nullptr;
  int32_t m_ArrowTexture = -1;
};
