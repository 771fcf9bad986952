// CObjectType: the shared, loaded half of a drawable, one per block of a graphics description file: named,
// read through the persistent protocol, loaded and unloaded by the graphics object with its phases, and
// referenced by the instances that use it. C3dObjectType adds what 3D types share (bounds, culling, picking)
// and creates C3dVisibleObject instances by default.
#pragma once

#include "core/string.h"
#include "gfx/vectormath.h"
#include "script/persistent.h"
#include "scene/graphicalobject.h"

#include <cstdint>

class C3dObject;

class CObjectType : public CPersistent
{
public:
  // The phases that load a type; ANY loads it with whichever phase comes.
  enum ELoadPhase : int32_t
  {
    LOAD_ANY = 0,
    LOAD_FRONTEND = 1,
    LOAD_BACKEND = 2,
    LOAD_INGAME = 3,
  };

  CObjectType() = default;
  CObjectType(const CObjectType&) = delete;
  CObjectType& operator=(const CObjectType&) = delete;

  // "name", "loadType" (the words "FRONTEND", "BACKEND" and "INGAME", case included; any other word is
  // LOAD_ANY) and "norefcount"; every other key is skipped as "Unexpected". Subclasses read their own keys
  // first and hand the rest here.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // Creates the device resources, looks up textures and the effect.
  virtual void Load(CGraphics* graphics) = 0;
  // Releases what Load made.
  virtual void Unload(CGraphics* graphics) = 0;
  // Instances forward their Render and Draw here.
  virtual void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time,
                      uint16_t frame, int32_t reserved)
  {
  }
  virtual void Draw(CGraphics* graphics, int32_t pass) {}
  // Types with per-use device resources create them when the count leaves 0.
  virtual void AddRef() { ++m_RefCount; }
  // Never below 0.
  virtual void Release();
  // Around a device reset: release and recreate default-pool resources.
  virtual void OnLostDevice() {}
  virtual void OnResetDevice() {}
  // Takes up resources changed behind the type's back (the flag types' textures); nothing here.
  virtual void Refresh() {}

  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }
  // Drawn with by instances that have no effect of their own; null until a type loads one.
  ID3DXEffect* GetEffect() const { return m_Effect; }
  // Used when an instance names no technique.
  const CString& GetTechnique() const { return m_Technique; }
  int32_t GetRefCount() const { return m_RefCount; }
  bool IsNoRefCount() const { return m_NoRefCount; }
  int32_t GetLoadPhase() const { return m_LoadPhase; }
  // Set by the graphics object's phase loading before Load, cleared before Unload; independent of the count.
  bool IsLoaded() const { return m_Loaded; }
  void SetLoaded(bool loaded) { m_Loaded = loaded; }

protected:
  void SetEffect(ID3DXEffect* effect) { m_Effect = effect; }
  void SetTechnique(const CString& technique) { m_Technique = technique; }

private:
  CString m_Name;
  ID3DXEffect* m_Effect = nullptr;
  CString m_Technique;
  int32_t m_RefCount = 0;
  bool m_NoRefCount = false;
  int32_t m_LoadPhase = LOAD_ANY;
  bool m_Loaded = false;
};

class C3dObjectType : public CObjectType
{
public:
  // minimum := (0, 0, 0, 0); the maximum is left alone.
  virtual void ComputeBoundingBox();
  // centre := (0, 0, 0, 0), radius := 0.
  virtual void ComputeBoundingSphere();
  // A new C3dVisibleObject of this type; the caller owns it.
  virtual C3dObject* CreateInstance();
  // The materials the instances draw with, or null.
  virtual CPartList* GetParts() { return nullptr; }
  // Types that have materials append them to list.
  virtual void AddParts(CPartList& list) {}
  // The distance along the ray (origin and direction in the type's own space) to the type's geometry, -1.0
  // for no hit. probe: the ray comes from an orthographic view's point rather than from the viewer.
  virtual float PickDistance(const Vector3& origin, const Vector3& direction, SPickRecord* record, bool probe)
  {
    return -1.0f;
  }
  // The height of the geometry at (x, z), -1.0 where there is none.
  virtual float GetHeightAt(float x, float z) { return -1.0f; }
  virtual void SetTime(float time) {}
  virtual void GetBoundsMax(Vector4& out) const { out = m_BoxMax; }
  virtual void GetBoundsMin(Vector4& out) const { out = m_BoxMin; }
  // Whether an instance with this world matrix may be seen in the view: not culled.
  virtual bool IsInFrustum(const Matrix4* world, const CRenderView* view) { return true; }
  virtual void Reset() {}
  virtual bool IsAnimated() const { return false; }
  // The distance beyond which instances are not drawn: the largest float, no limit.
  virtual float GetMaxDistance() const;
  // Types that support it make the object one of their instances (C3dObject::SetType).
  virtual void Assign(C3dObject* object) {}

  const Vector4& GetBoundingSphereCentre() const { return m_SphereCentre; }
  float GetBoundingSphereRadius() const { return m_SphereRadius; }

protected:
  void SetBounds(const Vector4& minimum, const Vector4& maximum)
  {
    m_BoxMin = minimum;
    m_BoxMax = maximum;
  }
  void SetBoundingSphere(const Vector4& centre, float radius)
  {
    m_SphereCentre = centre;
    m_SphereRadius = radius;
  }

private:
  Vector4 m_BoxMin;
  Vector4 m_BoxMax;
  Vector4 m_SphereCentre;
  float m_SphereRadius = 0.0f;
};
