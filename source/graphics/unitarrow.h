// CArrowType and CUnitArrow: the flat ribbons laid on the map along a unit's route (moves, retreats, attacks,
// redeployments, supply lines, path previews). The path is smoothed by a Catmull-Rom curve, built once into a
// triangle strip that follows the ground and grows opaque towards its head, and drawn twice so that it also
// shows across the map's horizontal wrap.
#pragma once

#include "core/string.h"
#include "gfx/color.h"
#include "gfx/vectormath.h"
#include "scene/3dobject.h"
#include "scene/objecttype.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

class CGraphics;
class CPathArrow;
class CPrimitivesContainer;
class CProvinceManager;
class CScene;
class CTorGraphicalMap;

class CArrowType : public C3dObjectType
{
public:
  explicit CArrowType(CGraphics* graphics) : m_Graphics(graphics) {}

  // "height", "textureFile", "size", "color", "endAt", "effect" (drawn by its technique "tec0"), "heading",
  // "type", "bodytexture" and "colortwo"; the rest goes to the object-type base.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The texture and the body texture, one reference each, and the effect once.
  void Load(CGraphics* graphics) override;
  // Both textures given back.
  void Unload(CGraphics* graphics) override;
  float PickDistance(const Vector3&, const Vector3&, SPickRecord*, bool) override { return -1.0f; }
  // A path arrow between the matrices' positions with the type's values; the caller owns it.
  CPathArrow* CreateArrow(const Matrix4& start, const Matrix4& end);

  const CString& GetBodyTexture() const { return m_BodyTexture; }
  const CString& GetEffectFile() const { return m_EffectFile; }
  // The compiled effect's handle: 0 until loaded, or when the file does not compile.
  int32_t GetEffectHandle() const { return m_EffectHandle; }
  const CColor& GetColor() const { return m_Colour; }
  const CColor& GetColorTwo() const { return m_ColourTwo; }
  float GetHeading() const { return m_Heading; }
  float GetSize() const { return m_Size; }
  float GetEndAt() const { return m_EndAt; }
  float GetHeight() const { return m_Height; }
  int32_t GetTypeCode() const { return m_TypeCode; }
  const CString& GetTextureFile() const { return m_TextureFile; }
  int32_t GetTextureIndex() const { return m_TextureIndex; }
  int32_t GetBodyTextureIndex() const { return m_BodyTextureIndex; }

private:
  CGraphics* m_Graphics;
  float m_Size = 0.0f;
  float m_EndAt = 1.0f;
  CString m_TextureFile;
  int32_t m_TextureIndex = -1;
  CColor m_Colour;
  CColor m_ColourTwo;
  float m_Height = 0.0f;
  int32_t m_TypeCode = 0;
  float m_Heading = 0.2f;
  CString m_BodyTexture;
  int32_t m_BodyTextureIndex = -1;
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

// "<x, y, z>" with the stream's own number format and no line end, as the map's mesh diagnostics write points.
void WriteVector3(std::ostream& stream, const Vector3& point);
