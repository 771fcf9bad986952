// CBattleArrowType and CBattleArrow: the freehand arrows of battle plans, a tapering textured band along a
// Catmull-Rom curve through the drawn points, ending in a head. An arrow may branch off another: it then takes
// over the other's points up to the one nearest its start. Arrows queue themselves by layer when the scene draws
// them, and RenderAll draws every queued arrow once a frame, each layer in its colour of the arrow colour list.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "scene/objecttype.h"
#include "scene/3dobject.h"

#include <cstdint>
#include <vector>

class CFont;
class IDirect3DVertexBuffer9;
class IDirect3DVertexDeclaration9;

class CBattleArrowType : public C3dObjectType
{
public:
  // The graphics object is not owned; it may be null (no textures, effect or buffers then).
  explicit CBattleArrowType(CGraphics* graphics);
  // The last arrow type to go releases what all of them shared on the device: the next graphics object loads
  // its own.
  ~CBattleArrowType() override;

  // "font", "x", "y", "textureFile", "textureFile1", "scale", "start", "stop", "nofade", "textureloop"; numbers in
  // thousandths. The rest goes to the object-type base.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The "BattleArrow" effect of "gfx/FX/battlearrow.fx" and the vertex declaration, once for every arrow type.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override {}
  C3dObject* CreateInstance() override;

  CGraphics* GetGraphics() const { return m_Graphics; }
  int32_t GetTexture() const { return m_Texture; }
  int32_t GetSecondTexture() const { return m_SecondTexture; }
  float GetStartHalfWidth() const { return m_StartHalfWidth; }
  float GetEndHalfWidth() const { return m_EndHalfWidth; }
  float GetHeadLength() const { return m_HeadLength; }
  float GetHeadHalfWidth() const { return m_HeadHalfWidth; }
  const CString& GetFontName() const { return m_FontName; }
  // The graphics object's font of that name; null without one.
  CFont* GetFont() const;
  float GetScale() const { return m_Scale; }
  bool IsNoFade() const { return m_NoFade; }
  float GetTextureLoop() const { return m_TextureLoop; }

  // The effect every arrow draws with: -1 until a type loaded it.
  static int32_t GetEffectIndex();
  static IDirect3DVertexDeclaration9* GetDeclaration();

private:
  CGraphics* m_Graphics;
  int32_t m_Texture = -1;
  int32_t m_SecondTexture = -1;
  float m_StartHalfWidth = 5.0f;
  float m_EndHalfWidth = 1.0f;
  float m_HeadLength = 10.0f;
  float m_HeadHalfWidth = 2.5f;
  CString m_FontName;
  float m_Scale = 1.0f;
  bool m_NoFade = false;
  // Path length per repeat of the texture along the body; 0 stretches it once over the whole arrow.
  float m_TextureLoop = 0.0f;
};

class CBattleArrow : public C3dVisibleObject
{
public:
  // x, y in the arrow's plane; u along, v across, w 0 for the body and 1 for the head.
  struct SVertex
  {
    float x, y;
    float u, v, w;
  };
  // The squared spacing of the fixed points a drawn path keeps.
  static constexpr float POINT_SPACING_SQUARED = 25.0f;

  explicit CBattleArrow(CBattleArrowType* type);
  ~CBattleArrow() override;
  CBattleArrow(const CBattleArrow&) = delete;
  CBattleArrow& operator=(const CBattleArrow&) = delete;

  // Queues the arrow in its layer for RenderAll.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  // Arrows are never hit by the pointer.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override
  {
    return -1.0f;
  }

  // The last point follows the pointer: the first point comes twice, later ones fix the old loose end only
  // beyond the spacing from the last fixed point. The geometry follows.
  void AddPathPoint(const CPoint<float>& point);
  // The path becomes the points when empty, else they are appended; the caller builds the geometry.
  void AppendPath(const std::vector<CPoint<float>>& points);
  // Over the other arrows, the path point nearest the given one (first of equals); this arrow takes over the
  // points before it and the other's local matrix. The chosen point, or null when no other arrow has one.
  const CPoint<float>* JoinNearestArrow(const CPoint<float>& point, const std::vector<CBattleArrow*>& arrows);
  // Each inner point from the join on is pulled towards its neighbours; then the geometry.
  void SmoothPath();
  // The body strip and the head from the path; nothing for fewer than two points.
  void BuildGeometry();

  const std::vector<CPoint<float>>& GetPath() const { return m_Path; }
  void SetPath(const std::vector<CPoint<float>>& path) { m_Path = path; }
  int32_t GetJoinIndex() const { return m_JoinIndex; }
  void SetJoinIndex(int32_t index) { m_JoinIndex = index; }
  int32_t GetJoinedPointCount() const { return m_JoinedPointCount; }
  void SetJoinedPointCount(int32_t count) { m_JoinedPointCount = count; }
  int32_t GetLayer() const { return m_Layer; }
  void SetLayer(int32_t layer) { m_Layer = layer; }
  bool IsSelected() const { return m_Selected; }
  void SetSelected(bool selected) { m_Selected = selected; }
  CFont* GetFont() const { return m_Type->GetFont(); }
  // The type's scale of the label text (the object's own scale, GetScale, stays the 3D object's).
  float GetTypeScale() const { return m_Type->GetScale(); }
  float GetPointSpacingSquared() const { return POINT_SPACING_SQUARED; }
  CBattleArrowType* GetArrowType() const { return m_Type; }

  // The last geometry built: the body strip, then the head's four vertices.
  const std::vector<SVertex>& GetVertices() const { return m_Vertices; }
  int32_t GetBodyVertexCount() const { return m_BodyVertexCount; }
  IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_VertexBuffer; }

  // The samples of the curve through the path without its last skip points (1 or 2): 4 per segment, 5 for the
  // first.
  static std::vector<CPoint<float>> SampleSpline(const std::vector<CPoint<float>>& path, int32_t skip);

  // Every layer's queue emptied (the number of queues stays).
  static void ClearRenderQueues();
  static const std::vector<std::vector<CBattleArrow*>>& GetRenderQueues();
  // Every queued arrow with a buffer that is visible, layer by layer in the layer's colour, wider types first,
  // selected ones pulsing; nothing without a current view, the effect or a queued arrow.
  static void RenderAll(CGraphics* graphics, IDirect3DDevice9* device, const float cameraPosition[2]);

private:
  void ReleaseBuffer();

  CBattleArrowType* m_Type;
  IDirect3DVertexBuffer9* m_VertexBuffer = nullptr;
  int32_t m_BodyVertexCount = 0;
  std::vector<CPoint<float>> m_Path;
  int32_t m_Layer = 0;
  int32_t m_JoinIndex = -1;
  int32_t m_JoinedPointCount = -1;
  bool m_Selected = false;
  std::vector<SVertex> m_Vertices;
};
