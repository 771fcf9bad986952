// CArrowType and CUnitArrow: the flat ribbons laid on the map along a unit's route (moves, retreats, attacks,
// redeployments, supply lines, path previews). The path is smoothed by a Catmull-Rom curve, built once into a
// triangle strip that follows the ground and grows opaque towards its head, and drawn twice so that it also
// shows across the map's horizontal wrap.
#pragma once

#include "core/string.h"
#include "gfx/vectormath.h"
#include "scene/3dobject.h"
#include "scene/objecttype.h"

#include <cstdint>
#include <memory>
#include <vector>

class CGraphics;
class CPrimitivesContainer;
class CProvinceManager;
class CScene;
class CTorGraphicalMap;

class CArrowType : public C3dObjectType
{
public:
  explicit CArrowType(CGraphics* graphics) : m_Graphics(graphics) {}

  // "bodytexture" (a file name) and "effect" (the effect file, drawn by its technique "tec0"); the rest goes to
  // the object-type base.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Compiles the effect once; the texture is looked up by name as the arrows draw.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override {}

  const CString& GetBodyTexture() const { return m_BodyTexture; }
  const CString& GetEffectFile() const { return m_EffectFile; }
  // The compiled effect's handle: 0 until loaded, or when the file does not compile.
  int32_t GetEffectHandle() const { return m_EffectHandle; }

private:
  CGraphics* m_Graphics;
  CString m_BodyTexture;
  CString m_EffectFile;
  int32_t m_EffectHandle = 0;
};

class CUnitArrow : public C3dVisibleObject
{
public:
  // Position; s along the arrow, t unused (0); opacity 0.5 to 1; edge 0 or 0.5.
  struct SVertex
  {
    float x, y, z;
    float s, t;
    float opacity, edge;
  };
  static_assert(sizeof(SVertex) == 28);
  static constexpr uint32_t VERTEX_FORMAT = 0x202;
  static constexpr int32_t SAMPLES_PER_SEGMENT = 20;

  // The points are copied (after dropping near duplicates) and the geometry built at once. Raised lifts the
  // ribbon clear of the sea's surface; a bold arrow is wider and fully opaque near its head. The graphics
  // object, the scene and the map may be null (no buffers, flat ground).
  CUnitArrow(CArrowType* type, CGraphics* graphics, CScene* scene, CTorGraphicalMap* map,
             const std::vector<Vector3>& points, bool raised);
  CUnitArrow(CArrowType* type, CGraphics* graphics, CScene* scene, CTorGraphicalMap* map,
             const std::vector<Vector3>& points, bool raised, bool bold);
  ~CUnitArrow() override;
  CUnitArrow(const CUnitArrow&) = delete;
  CUnitArrow& operator=(const CUnitArrow&) = delete;

  // The type's effect, twice: in place and one map width over.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // Visibility alone decides.
  bool IsDrawable() const override { return IsVisible(); }
  // Arrows are never hit by the pointer.
  float PickDistance(float, float, const Matrix4*, float, float, float, SPickRecord*, bool) override { return -1.0f; }
  // The base's progress getter yields 0 and its setter stores nothing, so this changes nothing: the arrow shows
  // the progress member.
  void SetProgress(int16_t step) { SetFrame(static_cast<uint16_t>(GetFrame() + step)); }

  // The geometry anew from the kept points (the constructors run it).
  void Build(bool raised);

  const std::vector<Vector3>& GetPoints() const { return m_Points; }
  const std::vector<SVertex>& GetVertices() const { return m_Vertices; }
  const std::vector<uint16_t>& GetIndices() const { return m_Indices; }
  CArrowType* GetArrowType() const { return m_Type; }
  bool IsBold() const { return m_Bold; }
  const CPrimitivesContainer* GetMesh() const { return m_Mesh.get(); }

  // An arrow that a list of its own owns rather than its layer: when it is deleted it leaves the province it is
  // registered with and its layer's draw queue, so the list must go before the map.
  void SetRegistry(CProvinceManager* registry) { m_Registry = registry; }

  // Handed to the effect as "CurrentProgress"; the owners write it.
  float m_Progress = 0.0f;

private:
  void Construct(const std::vector<Vector3>& points, bool raised);
  void Upload();

  CArrowType* m_Type;
  CGraphics* m_Graphics;
  CTorGraphicalMap* m_Map;
  CProvinceManager* m_Registry = nullptr;
  std::unique_ptr<CPrimitivesContainer> m_Mesh;
  std::vector<Vector3> m_Points;
  std::vector<SVertex> m_Vertices;
  std::vector<uint16_t> m_Indices;
  bool m_Bold = false;
};
