// TCollisionObserver: what the graphics object's pick asks of the object it tells that the mouse is on one of
// its drawn objects (the GUI's objects derive from it), and the records that link a drawn object to it.
#pragma once

#include "core/point.h"

class CGraphicalObject;

class TCollisionObserver
{
public:
  virtual ~TCollisionObserver() = default;

  // A pick tells the observer of every record it found and did not suppress (with -1).
  virtual void OnCollision(int value) {}
  // Records after this one's in a pick are suppressed, unless their observer ignores blocking.
  virtual bool BlocksCollisions() const { return false; }
  virtual bool CapturesCollisions() const { return false; }
  virtual bool IgnoresBlocking() const { return false; }
  // For an observer that tests points itself.
  virtual bool HitTest(const CPoint<float>& point) const { return false; }

  // Records of a disabled observer are passed over.
  bool IsCollisionEnabled() const { return m_CollisionEnabled; }
  void SetCollisionEnabled(bool enabled) { m_CollisionEnabled = enabled; }

private:
  bool m_CollisionEnabled = true;
};

// The link from a drawn object to the observer a pick tells.
struct SCollisionRecord
{
  TCollisionObserver* observer = nullptr;
  // Set in a pick's result for a record that a record before it blocks.
  bool suppressed = false;
  // The 2D or 3D object the pick tests; not owned.
  CGraphicalObject* object = nullptr;

  bool Names(const TCollisionObserver* o, const CGraphicalObject* x) const { return observer == o && object == x; }
  bool operator==(const SCollisionRecord& other) const { return Names(other.observer, other.object); }
};
