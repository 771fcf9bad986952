// CZorMeshType: the object type of "zormesh": a mesh asset file with levels of detail, an optional skeleton
// with named animations, locators and collision geometry. Its load turns the file into mesh parts sorted by
// level; its objects queue themselves for drawing and play the animations its block lists.
#pragma once

#include "scene/meshasset.h"
#include "scene/objecttype.h"
#include "script/persistent.h"

#include <cstdint>
#include <vector>

class CAnimationClip;
class CSkeleton;

// The id hash of an animation: the string hash over every (length / 10 + 1)-th character from the first.
uint32_t HashAnimationId(const char* text);

// One "animation" block: an id, the clip of that name in the application's animation manager, an emitter.
class CZorMeshAnimation : public CPersistent
{
public:
  // "id" (hashed), "type" (the clip, looked up at once) and "emitter"; other keys are "Unexpected".
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Write(ScriptWriter&) const override {}

  uint32_t GetKey() const { return m_Key; }
  CAnimationClip* GetClip() const { return m_Clip; }
  void SetClip(CAnimationClip* clip) { m_Clip = clip; }
  const CString& GetClipName() const { return m_ClipName; }
  const CString& GetEmitter() const { return m_Emitter; }

private:
  uint32_t m_Key = 0;
  CAnimationClip* m_Clip = nullptr;
  CString m_ClipName;
  CString m_Emitter;
};

class CZorMeshType : public C3dObjectType
{
public:
  // The graphics object is not owned.
  explicit CZorMeshType(CGraphics* graphics);
  ~CZorMeshType() override;

  // "file" ("\" read as "/"), "animation" (kept only when its clip is found) and "scale" in thousandths; the
  // rest goes to the object-type base.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  void Write(ScriptWriter&) const override {}
  // Reads the file into parts sorted by level (the parts of every level last), squares the distances,
  // builds the skeleton when animations are listed, the box over all parts, the locators and the
  // collision data.
  void Load(CGraphics* graphics) override;
  // Releases the vertex declaration that mesh types share; the next load makes it again.
  void Unload(CGraphics* graphics) override;
  // A new mesh object; the type takes its render queue slot with its first object.
  C3dObject* CreateInstance() override;
  // True the first time an object of the type asks for a queue that does not exist.
  bool ReportBadQueue();
  float PickDistance(const Vector3& origin, const Vector3& direction, SPickRecord* record, bool probe) override;
  bool IsInFrustum(const Matrix4* world, const CRenderView* view) override { return true; }

  // Frees the skeleton, the animations' clips, the parts and the lists.
  void ReleaseMesh();
  // Finds the animations' clips again, loads again and loads the parts' textures again.
  void ReloadMesh();

  // Of the first entry with the key; none or empty when no entry has it.
  CAnimationClip* FindAnimation(uint32_t key) const;
  CString FindAnimationEmitter(uint32_t key) const;
  // The keys of the first n entries; answers how many were copied.
  int32_t GetAnimationKeys(uint32_t* keys, int32_t n) const;

  const CString& GetFile() const { return m_File; }
  float GetScale() const { return m_Scale; }
  CSkeleton* GetSkeleton() const { return m_Skeleton; }
  // List i: the parts of level i; the last: the parts of every level.
  const std::vector<std::vector<SMeshPart>>& GetLodLists() const { return m_LodLists; }
  // Squared after the load.
  const std::vector<float>& GetLodDistances() const { return m_LodDistances; }
  const float* GetBoxMin() const { return m_BoxMin; }
  const float* GetBoxMax() const { return m_BoxMax; }
  const std::vector<CZorMeshAnimation>& GetAnimations() const { return m_Animations; }
  const std::vector<SMeshLocator>& GetLocators() const { return m_Locators; }
  const std::vector<float>& GetCollisionPositions() const { return m_CollisionPositions; }
  const std::vector<uint16_t>& GetCollisionIndices() const { return m_CollisionIndices; }
  // -1 until the first object is made.
  int32_t GetQueueSlot() const { return m_QueueSlot; }
  void SetQueueSlot(int32_t slot) { m_QueueSlot = slot; }

  // The declaration every mesh part is drawn with; null until a mesh type loads.
  static IDirect3DVertexDeclaration9* GetVertexDeclaration() { return s_Declaration; }

private:
  // The skeleton, the parts and the lists.
  void ReleaseGeometry();

  CGraphics* m_Graphics;
  CSkeleton* m_Skeleton = nullptr;
  std::vector<std::vector<SMeshPart>> m_LodLists;
  float m_BoxMin[3] = {};
  float m_BoxMax[3] = {};
  int32_t m_QueueSlot = -1;
  CString m_File;
  float m_Scale = 1.0f;
  std::vector<CZorMeshAnimation> m_Animations;
  std::vector<SMeshLocator> m_Locators;
  std::vector<float> m_CollisionPositions;
  std::vector<uint16_t> m_CollisionIndices;
  std::vector<float> m_LodDistances;
  bool m_BadQueueReported = false;
  // Whether this type's load counts among the users of the shared declaration.
  bool m_HoldsDeclaration = false;

  static inline IDirect3DVertexDeclaration9* s_Declaration = nullptr;
};
