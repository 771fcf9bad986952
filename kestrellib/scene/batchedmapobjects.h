// BatchedMapObjects: map objects of one kind gathered during a view's walk and drawn together after its
// simple objects, between the kind's begin and end hooks, so their shared states are set once.
#pragma once

#include <functional>
#include <vector>

class CGraphics;
class CGraphicalObject;
class IDirect3DDevice9;

class BatchedMapObjects
{
public:
  using Hook = std::function<void(CGraphics* graphics, IDirect3DDevice9* device)>;

  // The list of the program.
  static BatchedMapObjects& Get();

  void SetHooks(Hook begin, Hook end)
  {
    m_Begin = std::move(begin);
    m_End = std::move(end);
  }
  void Add(CGraphicalObject* object) { m_Objects.push_back(object); }
  const std::vector<CGraphicalObject*>& GetObjects() const { return m_Objects; }
  // The begin hook, each object's Render with its world matrix, the end hook; nothing when empty.
  void Draw(CGraphics* graphics, IDirect3DDevice9* device);
  // Keeps the capacity.
  void Clear() { m_Objects.clear(); }

private:
  Hook m_Begin;
  Hook m_End;
  std::vector<CGraphicalObject*> m_Objects;
};
