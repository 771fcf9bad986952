// The province's anchor in the 3D scene: one object per province of the map, a CProvinceObject for land and
// a CProvinceWaterObject for sea, under which everything shown on the province hangs. Their object types
// come from the graphics description files as "provinceType" and "provinceWaterType"; the water type owns the
// one water square its objects draw.
#pragma once

#include "core/point.h"
#include "gfx/primitivescontainer.h"
#include "scene/3dobject.h"
#include "scene/objecttype.h"

#include <cstdint>

class CGraphics;
class CRenderView;
class ID3DXMesh;

class CProvinceCollisionObject : public C3dVisibleObject
{
public:
  CProvinceCollisionObject(C3dObjectType* type, CGraphics* graphics, int32_t x, int32_t y, int32_t provinceId);

  virtual void DrawGeometry() {}
  virtual bool IsLand() const = 0;
  // The frame's culling: stores the result in the visible flag and answers it.
  virtual bool UpdateVisibility(const CRenderView* view) = 0;

  CPoint<int32_t> GetMapPosition() const { return {m_X, m_Y}; }
  int32_t GetProvinceId() const { return m_ProvinceId; }
  // Set while objects such as units are registered in the province: its children are placed even when the
  // province itself is out of view.
  bool IsOccupied() const { return m_Occupied; }
  void SetOccupied(bool occupied) { m_Occupied = occupied; }

protected:
  CGraphics* GetGraphics() const { return m_Graphics; }

private:
  CGraphics* m_Graphics;
  int32_t m_X;
  int32_t m_Y;
  int32_t m_ProvinceId;
  bool m_Occupied = false;
};

class CProvinceObject : public CProvinceCollisionObject
{
public:
  // Placed at (x, 0, y).
  CProvinceObject(C3dObjectType* type, CGraphics* graphics, int32_t x, int32_t y, int32_t provinceId);
  ~CProvinceObject() override;

  // -1 while hidden or without mesh, else the mesh's nearest hit along the ray, -1 for a miss.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override;
  // The bounding sphere, moved by the world matrix, against the view's frustum.
  bool UpdateVisibility(const CRenderView* view) override;
  void DrawGeometry() override;
  bool IsLand() const override { return true; }

  // The object takes over the reference.
  void SetMesh(ID3DXMesh* mesh, const Vector3& centre, float radius);
  static int32_t GetLiveCount() { return s_LiveCount; }

private:
  static inline int32_t s_LiveCount = 0;
  ID3DXMesh* m_Mesh = nullptr;
  Vector3 m_Centre;
  float m_Radius = 0.0f;
};

class CProvinceWaterObject : public CProvinceCollisionObject
{
public:
  // Placed at (x, 0.3, y).
  CProvinceWaterObject(C3dObjectType* type, CGraphics* graphics, int32_t x, int32_t y, int32_t provinceId);
  ~CProvinceWaterObject() override;

  // The sea is never culled here: the stored flag stays as it is.
  bool UpdateVisibility(const CRenderView*) override { return IsVisible(); }
  // The type's water square, when the object has a water type.
  void DrawGeometry() override;
  bool IsLand() const override { return false; }

  static int32_t GetLiveCount() { return s_LiveCount; }

private:
  static inline int32_t s_LiveCount = 0;
};

class CProvinceType : public C3dObjectType
{
public:
  explicit CProvinceType(CGraphics* graphics) : m_Graphics(graphics) {}
  void Load(CGraphics*) override {}
  void Unload(CGraphics*) override {}

protected:
  CGraphics* GetGraphics() const { return m_Graphics; }

private:
  CGraphics* m_Graphics;
};

class CProvinceWaterType : public CProvinceType
{
public:
  // The square: four positions at height 0.52, ten each way round the centre, two triangles.
  static constexpr int32_t SQUARE_VERTICES = 4;
  static constexpr int32_t SQUARE_INDICES = 6;

  explicit CProvinceWaterType(CGraphics* graphics);

  // The square lives in the default pool: made on load and after a reset, released on unload and on loss.
  void Load(CGraphics* graphics) override;
  void Unload(CGraphics* graphics) override;
  void OnLostDevice() override;
  void OnResetDevice() override;
  void DrawSquare(IDirect3DDevice9* device) const;

  const CPrimitivesContainer& GetSquare() const { return m_Square; }

private:
  void CreateSquare();

  CPrimitivesContainer m_Square;
};
