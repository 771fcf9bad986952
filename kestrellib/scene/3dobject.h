// C3dObject: a graphical object placed by its local matrix (row vectors, translation in the fourth row, angles
// in radians); the root of a scene and the camera are plain ones. C3dVisibleObject is the ordinary drawn 3D
// object: drawing, parts, bounds, culling and picking go to its shared C3dObjectType.
#pragma once

#include "scene/graphicalobject.h"

class C3dObjectType;

class C3dObject : public CGraphicalObject
{
public:
  // local := local × translation(v).
  void Translate(const Vector3& v) override;
  // The upper 3 × 3 block := block × Rx(x) × Ry(y) × Rz(z); the fourth row and column stay.
  void Rotate(float x, float y, float z) override;
  // local := the rotation, keeping the position: any scale is dropped.
  void SetRotationX(float angle) override;
  // As SetRotationX, but the stored scale is applied again.
  void SetRotationY(float angle) override;
  void SetRotationZ(float angle) override;
  // local := Scaling(scale) × local: a second call compounds the matrix, while GetScale answers the last value.
  void SetScale(float scale) override;
  float GetScale() const override { return m_Scale; }
  void SetLocalMatrix(const Matrix4& m) override { LocalMatrix() = m; }
  // local := [Rx·Ry·Rz | position]: rotated about X, then Y, then Z, then moved.
  void SetTransform(float rx, float ry, float rz, const Vector3& position) override;
  // local := local × m.
  void MultiplyLocalMatrix(const Matrix4& m) override { LocalMatrix().Multiply(m); }
  uint32_t GetHighAmbient() const override { return GetStoredHighAmbient(); }

  // The fourth row of the local matrix := (x, y, z, 1).
  virtual void SetTranslation(const Vector3& v) { LocalMatrix().SetTranslation(v); }
  // Only classes with a type take one.
  virtual void SetType(C3dObjectType* type) {}

private:
  // The rotation matrix with the fourth row's x, y, z of the old local matrix and w = 1.
  void SetRotationKeepingPosition(const Matrix4& rotation);

  float m_Scale = 1.0f;
};

class C3dVisibleObject : public C3dObject
{
public:
  explicit C3dVisibleObject(C3dObjectType* type);

  // PrepareRender, then the type's Render with the same arguments.
  void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time, uint16_t frame,
              int32_t reserved) override;
  void Draw(CGraphics* graphics, int32_t pass) override;
  CPartList* GetParts() override;
  // The inverse of (world × view) takes the ray into the type's space. Normal mode: from the viewer along
  // the direction; probe mode: from the point (dirX, dirY, dirZ) straight down the view (or along z when
  // the view does not look down). The type's answer; 0.0 without a type, -1.0 when the matrix has no inverse.
  // A null view counts as the identity.
  float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ, SPickRecord* record,
                     bool probe) override;
  bool SetTextureName(const CString& name) override;
  const CString& GetTextureName() const override { return m_TextureName; }
  // Also into every part.
  void SetHighAmbient(uint32_t colour) override;
  void GetBoundsMax(Vector4& out) const override;
  void GetBoundsMin(Vector4& out) const override;
  bool IsTransparent() const override { return m_Transparent; }
  void SetTransparent(bool transparent) override { m_Transparent = transparent; }
  void SetDrawLast(bool last) override { m_DrawLast = last; }
  bool IsDrawLast() const override { return m_DrawLast; }
  // Enabled, and the type's frustum test on the world matrix.
  bool IsInView(const CRenderView* view) const override;
  void SetType(C3dObjectType* type) override;

  // Animated meshes answer the frame at which their attached objects' effects start.
  virtual int32_t GetEffectStartFrame() const { return 0; }
  // Called on attached objects when an animation reaches the effect's frame.
  virtual void TriggerEffect() {}

protected:
  C3dObjectType* Get3dType() const { return m_3dType; }
  const CString& GetSecondName() const { return m_SecondName; }
  void SetSecondName(const CString& name) { m_SecondName = name; }

private:
  // The type field of the root, typed.
  C3dObjectType* m_3dType = nullptr;
  CString m_TextureName;
  CString m_SecondName;
  bool m_Transparent = false;
  bool m_DrawLast = false;
};
