// CGraphicalObject: the root of everything the engine draws. It holds the transform (local and world matrix),
// colour, flags and the links of a parent/child tree, and declares the operations that renderers, scenes and
// the game ask of any drawable without knowing its class; most do nothing here and are given meaning by the
// branch that needs them (C3dObject, C2dObject).
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "gfx/color.h"
#include "gfx/vectormath.h"

#include <cstdint>

class CGraphics;
class CObjectType;
class CRenderView;
class CScene;
class CShaderMaterial;
class ID3DXEffect;
class IDirect3DDevice9;
// What a type may report of a pick beyond the distance; the picking code that asks defines it.
struct SPickRecord;

// The shader materials a 3D type draws its instances with.
using CPartList = CList<CShaderMaterial*>;

class CGraphicalObject
{
public:
  CGraphicalObject();
  CGraphicalObject(const CGraphicalObject&) = delete;
  CGraphicalObject& operator=(const CGraphicalObject&) = delete;
  // Detaches the object; its children lose their parent but stay linked to one another. Children are never
  // destroyed with their parent.
  virtual ~CGraphicalObject();

  // Objects alive in the process (the in-game debug text shows it).
  static int32_t GetLiveCount() { return s_LiveCount; }

  virtual const CString& GetClickSound() const;
  virtual void SetDrawFactor(float factor) {}
  virtual void SetTransparencyCheck(bool check) {}
  virtual void GetPixelPosition(int32_t& x, int32_t& y) const;
  virtual void SetWorldPixelPosition(int32_t x, int32_t y) {}
  virtual void Refresh() {}
  virtual const CString& GetExtraText() const;
  virtual bool HasExtraFlag() const { return false; }
  virtual void UpdateTechnique() {}

  // world is the matrix to draw with, reserved a word the 2D renderer passes as 0.
  virtual void Render(CGraphics* graphics, IDirect3DDevice9* device, const Matrix4* world, float time,
                      uint16_t frame, int32_t reserved)
  {
  }
  virtual void Draw(CGraphics* graphics, int32_t pass) {}
  // The materials the scene renderer groups by texture, or null: then the object draws itself (Draw).
  virtual CPartList* GetParts() { return nullptr; }
  virtual void Show() { m_Visible = true; }
  virtual void Hide() { m_Visible = false; }
  virtual bool IsVisible() const { return m_Visible; }
  // The scene that holds the object.
  virtual void SetOwner(CScene* owner) { m_Owner = owner; }
  virtual CScene* GetOwner() const { return m_Owner; }
  // A number and a pointer (not owned) kept for whoever uses the object: -1 and null at first.
  virtual void SetUserValue(int32_t value) { m_UserValue = value; }
  virtual int32_t GetUserValue() const { return m_UserValue; }
  virtual void SetUserPointer(void* pointer) { m_UserPointer = pointer; }
  virtual void* GetUserPointer() const { return m_UserPointer; }
  // 3D objects: the distance along the ray of the screen point (x, y): view is the camera's view matrix,
  // (dirX, dirY, dirZ) the ray's direction in view space, probe the orthographic view's mode; -1.0 for no
  // hit. 2D objects: 1.0 when (x, y) hits, else 0.0.
  virtual float PickDistance(float x, float y, const Matrix4* view, float dirX, float dirY, float dirZ,
                             SPickRecord* record, bool probe)
  {
    return -1.0f;
  }
  virtual void SetTime(float time) {}
  virtual float GetTime() const { return 0.0f; }
  virtual void SetFrame(uint16_t frame) {}
  virtual void SetState(int16_t state) { m_State = state; }
  virtual int32_t GetState() const { return m_State; }
  virtual uint16_t GetFrame() const { return 0; }
  // Classes whose types are shared push their own values into the type here, right before it draws them.
  virtual void PrepareRender() {}

  // Tree editing. AttachTo and AttachToFront detach the object first; a null parent, the object itself or
  // one of its descendants (which would make the tree a loop) leaves everything as it was.
  virtual void AttachTo(CGraphicalObject* parent);
  virtual void AttachToFront(CGraphicalObject* parent);
  // Links the object behind sibling, under sibling's parent. The object must be detached beforehand.
  virtual void InsertAfter(CGraphicalObject* sibling);
  // Unlinks the object from parent and siblings; always true.
  virtual bool Detach();

  virtual void Translate(const Vector3& v) {}
  virtual void SetAngle(float angle) {}
  virtual void Rotate(float x, float y, float z) {}
  virtual void SetRotationX(float angle) {}
  virtual void SetRotationY(float angle) {}
  virtual void SetRotationZ(float angle) {}
  virtual void SetScale(float scale) {}
  virtual float GetScale() const { return 1.0f; }
  virtual void SetLocalMatrix(const Matrix4& m) {}
  virtual void SetTransform(float rx, float ry, float rz, const Vector3& position) {}
  virtual void MultiplyLocalMatrix(const Matrix4& m) {}
  // Without a parent nothing happens (a root keeps its world matrix); otherwise world := local × the
  // parent's world, then every descendant likewise, depth first.
  virtual void UpdateWorldMatrix();
  virtual void SetDepth(float depth) {}
  virtual float GetDepth() const { return 0.0f; }
  virtual void AddTime(float seconds) {}
  virtual uint32_t GetHighAmbient() const { return 0; }
  virtual bool SetTextureName(const CString& name) { return false; }
  virtual const CString& GetTextureName() const;
  // Pixel positions of the top-left corner, y down the screen.
  virtual void SetPosition(int32_t x, int32_t y) {}
  virtual void MovePosition(int32_t dx, int32_t dy) {}
  virtual void GetPosition(float& x, float& y) const;
  virtual void GetSize(uint16_t& width, uint16_t& height) const;
  virtual void GetExtent(uint16_t& width, uint16_t& height) const { GetSize(width, height); }
  virtual void SetCropStart(uint16_t x, uint16_t y) {}
  virtual void SetCropEnd(uint16_t x, uint16_t y) {}
  // The text set-up of objects that draw a text (a font name, the text, a second text and six numbers);
  // nothing here.
  virtual void CustomHookA(CGraphics* graphics, const CString& font, const CString& text, const CString& second,
                           int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f)
  {
  }
  virtual void Update() {}
  // Width in the low half, height in the high half.
  virtual void SetSize(uint32_t packedSize) {}
  virtual void SetPlayOnce(bool once) {}
  // A8R8G8B8, handed to the object's materials as their high-ambient colour.
  virtual void SetHighAmbient(uint32_t colour) { m_HighAmbient = colour; }
  // Copies the colour with its keyword, then SetTransparent(alpha < 1).
  virtual void SetColor(const CColor& colour, bool use);
  virtual CColor& GetColor() { return m_Color; }
  virtual bool IsColorUsed() const { return m_UseColor; }
  virtual void GetBoundsMax(Vector4& out) const { out = Vector4(); }
  virtual void GetBoundsMin(Vector4& out) const { out = Vector4(); }
  virtual bool IsTransparent() const { return false; }
  virtual void SetTransparent(bool transparent) {}
  virtual void RefreshType() {}
  virtual void SetDrawLast(bool last) {}
  virtual bool IsDrawLast() const { return false; }
  virtual bool IsDrawable() const { return m_Visible && m_Enabled; }
  virtual bool IsInView(const CRenderView* view) const { return m_Enabled; }
  virtual void SetEnabled(bool enabled) { m_Enabled = enabled; }
  // Writes the identity into out and answers it.
  virtual Matrix4& AdjustMatrix(Matrix4& out, const Matrix4& in) const;
  virtual void SetCountry(int32_t index, bool flag) {}
  virtual int32_t GetCountry() const { return -1; }
  virtual bool IsActive() const { return true; }
  virtual CObjectType* GetType() const { return m_Type; }
  virtual CObjectType* GetObjectType() const { return m_Type; }
  // Batched classes queue themselves and answer true.
  virtual bool SubmitToQueue() { return false; }

  // The object's effect, else its type's, else null.
  ID3DXEffect* GetEffectiveEffect() const;
  // The object's technique when it names one, else the type's when there is a type, else the object's empty one.
  const CString& GetEffectiveTechnique() const;
  // The object's own technique name (empty: none), which overrides its parts' techniques.
  const CString& GetTechniqueOverride() const { return m_Technique; }
  const Matrix4& GetLocalMatrix() const { return m_Local; }
  const Matrix4& GetWorldMatrix() const { return m_World; }
  void SetWorldMatrix(const Matrix4& m) { m_World = m; }
  void SetWorldTranslation(float x, float y, float z) { m_World.SetTranslation({x, y, z}); }
  // world := local × m, then every descendant.
  void UpdateWorldMatrixFrom(const Matrix4& m);
  // Each object of the sibling chain from first on: its world := its local × m, then its own children from
  // its new world, before its next sibling.
  static void UpdateDescendants(CGraphicalObject* first, const Matrix4& m);

  CGraphicalObject* GetParent() const { return m_Parent; }
  CGraphicalObject* GetFirstChild() const { return m_FirstChild; }
  CGraphicalObject* GetLastChild() const { return m_LastChild; }
  CGraphicalObject* GetPreviousSibling() const { return m_Previous; }
  CGraphicalObject* GetNextSibling() const { return m_Next; }
  void SetParent(CGraphicalObject* parent) { m_Parent = parent; }
  void SetFirstChild(CGraphicalObject* child) { m_FirstChild = child; }
  void SetLastChild(CGraphicalObject* child) { m_LastChild = child; }
  void SetPreviousSibling(CGraphicalObject* sibling) { m_Previous = sibling; }
  void SetNextSibling(CGraphicalObject* sibling) { m_Next = sibling; }
  // The links of the object, its siblings and its parent agree with one another.
  bool IsLinkConsistent() const;

  // Set by an object that has played to its end: a timed object so marked is deleted at the next update.
  bool IsFinished() const { return m_Finished; }
  void SetFinished(bool finished) { m_Finished = finished; }

  // The map layers the object belongs to, as bits: what a tint over a province's objects reaches; all of
  // them unless set.
  uint32_t GetLayerMask() const { return m_LayerMask; }
  void SetLayerMask(uint32_t mask) { m_LayerMask = mask; }

  bool HasClipping() const { return m_Clip; }
  void SetClipping(bool clip) { m_Clip = clip; }

protected:
  void SetEffect(ID3DXEffect* effect) { m_Effect = effect; }
  ID3DXEffect* GetEffect() const { return m_Effect; }
  void SetTechnique(const CString& technique) { m_Technique = technique; }
  const CString& GetTechnique() const { return m_Technique; }
  // Classes that have a type store it here.
  void StoreType(CObjectType* type) { m_Type = type; }
  uint32_t GetStoredHighAmbient() const { return m_HighAmbient; }
  Matrix4& LocalMatrix() { return m_Local; }
  Matrix4& WorldMatrix() { return m_World; }

private:
  // A parent that is the object itself or lies below it.
  bool WouldLoop(const CGraphicalObject* parent) const;

  static inline int32_t s_LiveCount = 0;

  ID3DXEffect* m_Effect = nullptr;
  CString m_Technique;
  CObjectType* m_Type = nullptr;
  bool m_Spare1 = false;
  bool m_Visible = false;
  uint32_t m_HighAmbient = 0;
  CColor m_Color;
  bool m_UseColor = true;
  bool m_Enabled = true;
  int16_t m_State = -1;
  bool m_Finished = false;
  Matrix4 m_Local;
  Matrix4 m_World;
  CGraphicalObject* m_Previous = nullptr;
  CGraphicalObject* m_Next = nullptr;
  CGraphicalObject* m_FirstChild = nullptr;
  CGraphicalObject* m_LastChild = nullptr;
  CGraphicalObject* m_Parent = nullptr;
  CScene* m_Owner = nullptr;
  int32_t m_UserValue = -1;
  void* m_UserPointer = nullptr;
  uint32_t m_LayerMask = 0xFFFFFFFFu;
  bool m_Clip = false;
  bool m_Spare3 = true;
};
