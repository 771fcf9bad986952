// CScene: the objects drawn together with one camera. The scene owns them and parents them all under its
// root, so moving the root moves everything; it recomputes their world matrices, keeps the list of what to
// draw this frame and the lights switched on while it is drawn.
#pragma once

#include "gfx/vectormath.h"
#include "scene/3dobject.h"

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

class CLight;
class IDirect3DDevice9;

class CScene
{
public:
  // Keyed by address, so that adding and removing stay logarithmic; drawing order never comes from here.
  using CObjectSet = std::map<uintptr_t, CGraphicalObject*>;
  using CDrawList = std::deque<CGraphicalObject*>;

  CScene() = default;
  CScene(const CScene&) = delete;
  CScene& operator=(const CScene&) = delete;
  // Deletes the objects still held, as Clear; the lights are not the scene's.
  virtual ~CScene();

  // The scene of the process as a whole; asking for it marks it requested.
  static CScene& GetSharedScene();

  // Detaches and deletes every object, in set order, and empties the draw list.
  virtual void Clear();
  // Forgets every object without detaching or deleting it: they stay children of the root.
  virtual void RemoveAll();
  // Root world := root local, then every descendant depth first; in full on every call.
  virtual void Update();
  // The scene becomes the object's owner and the root its parent (adding an object again makes it the
  // root's last child, with one entry in the set). A null object is ignored.
  virtual void AddObject(CGraphicalObject* object);
  // Detaches the object and takes it out of the set and the draw list; it is not deleted and keeps its
  // owner, so the caller owns it again.
  virtual void RemoveObject(CGraphicalObject* object);
  virtual const CObjectSet& GetObjects() const { return m_Objects; }
  virtual void ClearDrawList() { m_DrawList.clear(); }
  // Appends, without a test for duplicates or membership: an object queued twice is drawn twice.
  virtual void QueueForDrawing(CGraphicalObject* object);
  virtual const CDrawList& GetDrawList() const { return m_DrawList; }
  // Device lights 0, 1, ... from the visible lights in order; an invisible light disables the index it
  // stands at, which the next visible one takes; indexes up to 7 left over are disabled. Answers the
  // number of lights set.
  virtual int32_t ApplyLights(IDirect3DDevice9* device);
  // The scene does not own its lights. A null light is ignored.
  virtual void AddLight(CLight* light);
  virtual void ClearLights() { m_Lights.clear(); }
  virtual void SetDirty() { m_Dirty = true; }
  virtual const std::vector<CLight*>& GetLights() const { return m_Lights; }

  // Empties the draw list and queues every object in the order it was added (last added last), which is the
  // same on every machine and build, unlike the objects' addresses.
  void QueueAllObjects();
  C3dObject& GetRoot() { return m_Root; }
  const C3dObject& GetRoot() const { return m_Root; }
  bool IsDirty() const { return m_Dirty; }
  // The root's local matrix at the last Update.
  const Matrix4& GetCachedRootMatrix() const { return m_CachedRoot; }
  void SetRequested() { m_Requested = true; }
  bool IsRequested() const { return m_Requested; }

private:
  CObjectSet m_Objects;
  // Each object's place in the order of adding, and the objects by it.
  std::map<uintptr_t, uint64_t> m_AddedAt;
  std::map<uint64_t, CGraphicalObject*> m_InAddingOrder;
  uint64_t m_NextAdded = 0;
  CDrawList m_DrawList;
  C3dObject m_Root;
  std::vector<CLight*> m_Lights;
  bool m_Dirty = true;
  Matrix4 m_CachedRoot;
  bool m_Requested = false;
  bool m_Spare = true;
};
