// The graphics object's part in picking: the collision records, the pick of a screen point, the render views
// it walks, and the edits of the 2D object tree.
#include "scene/graphics.h"

#include "scene/2dobject.h"
#include "scene/3dobject.h"
#include "scene/renderview.h"
#include "scene/treeedits_local.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
// A hit this far or farther is none.
constexpr float FAR_PICK = 100000.0f;
// Hits at the eye or behind it are none.
constexpr float NEAR_PICK = 1.0f;

using IndexEntry = std::pair<const CGraphicalObject*, uint32_t>;

bool IndexLess(const IndexEntry& a, const IndexEntry& b)
{
  if (a.first != b.first)
    return std::less<const CGraphicalObject*>()(a.first, b.first);
  return a.second < b.second;
}

bool IsEnabledObserver(const SCollisionRecord& record)
{
  return record.observer != nullptr && record.observer->IsCollisionEnabled();
}

// A point in whole pixels, as views and the 2D pass take it.
int32_t Pixel(float value) { return static_cast<int32_t>(std::floor(value)); }
} // namespace

// --- Records ---

void CGraphics::Append2dCollisionObject(TCollisionObserver* observer, C2dObject* object)
{
  m_Collision2d.push_back(SCollisionRecord{observer, false, object});
  m_Collision2dIndexStale = true;
}

void CGraphics::Add2dCollisionObject(TCollisionObserver* observer, C2dObject* object)
{
  const auto first = std::find_if(m_Collision2d.begin(), m_Collision2d.end(),
                                  [&](const SCollisionRecord& record) { return record.Names(observer, object); });
  if (first == m_Collision2d.end() || first + 1 == m_Collision2d.end())
    m_Collision2d.push_back(SCollisionRecord{observer, false, object});
  else
    m_Collision2d.insert(first + 1, SCollisionRecord{observer, false, object});
  m_Collision2dIndexStale = true;
}

void CGraphics::Remove2dCollisionObject(TCollisionObserver* observer, C2dObject* object)
{
  const auto first = std::find_if(m_Collision2d.begin(), m_Collision2d.end(),
                                  [&](const SCollisionRecord& record) { return record.Names(observer, object); });
  if (first == m_Collision2d.end())
    return;
  m_Collision2d.erase(first);
  m_Collision2dIndexStale = true;
}

void CGraphics::Add3dCollisionObject(C3dObject* object, TCollisionObserver* observer)
{
  m_Collision3d.Append(SCollisionRecord{observer, false, object});
}

void CGraphics::Remove3dCollisionObject(TCollisionObserver* observer, C3dObject* object)
{
  for (CList<SCollisionRecord>::Node* node = m_Collision3d.GetHead(); node != nullptr; node = node->next)
    if (!node->removed && node->value.Names(observer, object))
    {
      // Unlinked at once, or flagged while a pick walks the list.
      if (m_Collision3d.IsLocked())
        node->removed = true;
      else
        m_Collision3d.Remove(node->value);
      return;
    }
}

void CGraphics::Clear2dCollisionObjects()
{
  m_Collision2d.clear();
  m_Collision2dIndexStale = true;
}

void CGraphics::Clear3dCollisionObjects()
{
  for (CList<SCollisionRecord>::Node* node = m_Collision3d.GetHead(); node != nullptr; node = node->next)
    node->removed = true;
  if (!m_Collision3d.IsLocked())
    m_Collision3d.Unlock();
}

int32_t CGraphics::Get3dCollisionCount() const
{
  int32_t count = 0;
  for (const CList<SCollisionRecord>::Node* node = m_Collision3d.GetHead(); node != nullptr; node = node->next)
    count += node->removed ? 0 : 1;
  return count;
}

template <typename Test>
const SCollisionRecord* CGraphics::FindFirst2dRecord(const CGraphicalObject* object, Test test) const
{
  // Picks run every frame over many records that seldom change: an index by object spares the scans.
  if (m_Collision2dIndexStale || m_Collision2dIndex.size() != m_Collision2d.size())
  {
    m_Collision2dIndex.clear();
    m_Collision2dIndex.reserve(m_Collision2d.size());
    for (uint32_t i = 0; i < m_Collision2d.size(); ++i)
      m_Collision2dIndex.emplace_back(m_Collision2d[i].object, i);
    std::sort(m_Collision2dIndex.begin(), m_Collision2dIndex.end(), IndexLess);
    m_Collision2dIndexStale = false;
  }
  auto entry = std::lower_bound(m_Collision2dIndex.begin(), m_Collision2dIndex.end(), IndexEntry{object, 0}, IndexLess);
  for (; entry != m_Collision2dIndex.end() && entry->first == object; ++entry)
    if (test(m_Collision2d[entry->second]))
      return &m_Collision2d[entry->second];
  return nullptr;
}

// --- The pick ---

const std::vector<SCollisionRecord>& CGraphics::FindCollisions(const CPoint<float>& point)
{
  DeleteDeferred();
  m_PickResults.clear();
  const int32_t x = Pixel(point.x);
  const int32_t y = Pixel(point.y);
  SetPickPoint(x, y);
  if (m_RenderViews.IsEmpty())
    return m_PickResults;

  // Records and views may be taken away while the walk asks the objects: they are passed over and go at its
  // end.
  const bool walkingRecords = m_Collision3d.IsLocked();
  const bool walkingViews = m_RenderViews.IsLocked();
  m_Collision3d.Lock();
  m_RenderViews.Lock();
  for (const CList<CRenderView*>::Node* node = m_RenderViews.GetHead(); node != nullptr; node = node->next)
  {
    CRenderView* view = node->value;
    if (node->removed || !view->ContainsPoint(x, y) || !view->GetCamera().IsVisible())
      continue;
    // The nearest hit of each view: a view appends its own, never one found in another.
    const SCollisionRecord* best = nullptr;
    float bestDistance = FAR_PICK;
    if (view->IsPickable())
    {
      const Vector3 direction = view->GetPickDirection(point.x, point.y);
      const Matrix4& viewMatrix = view->GetCamera().GetViewMatrix();
      for (const CList<SCollisionRecord>::Node* record = m_Collision3d.GetHead(); record != nullptr;
           record = record->next)
      {
        CGraphicalObject* object = record->value.object;
        if (record->removed || object == nullptr || !object->IsVisible() || !object->IsInView(view))
          continue;
        const float distance = object->PickDistance(point.x, point.y, &viewMatrix, direction.x, direction.y,
                                                    direction.z, nullptr, view->IsOrthographic());
        if (distance > NEAR_PICK && distance < bestDistance)
        {
          bestDistance = distance;
          best = &record->value;
        }
      }
    }
    if (best != nullptr)
      m_PickResults.push_back(*best);
  }
  if (!walkingViews)
    m_RenderViews.Unlock();
  if (!walkingRecords)
    m_Collision3d.Unlock();

  // A click in the frame the pointer moved, or before it first moved, is picked where it went down: the layers are
  // walked as a pass walks them. So are they when objects were linked or unlinked since the last pass: rows rebuilt
  // under a resting pointer are hit at once.
  if (x != m_CandidatesX || y != m_CandidatesY || treeedits::EditedSinceGathered(this))
  {
    m_PickCandidates2d.clear();
    m_CandidatesX = x;
    m_CandidatesY = y;
    for (C2dObject* root : {m_Root2d, m_OverlayRoot2d})
      if (root != nullptr)
        Collect2dObjects(Matrix4::Identity(), root, false);
    treeedits::MarkGathered(this);
  }
  for (auto candidate = m_PickCandidates2d.rbegin(); candidate != m_PickCandidates2d.rend(); ++candidate)
    if (const SCollisionRecord* record = FindFirst2dRecord(*candidate, IsEnabledObserver))
      m_PickResults.push_back(*record);

  bool blocked = false;
  for (SCollisionRecord& record : m_PickResults)
  {
    const TCollisionObserver* observer = record.observer;
    if (blocked && (observer == nullptr || !observer->IgnoresBlocking()))
      record.suppressed = true;
    else if (observer != nullptr && (observer->BlocksCollisions() || observer->CapturesCollisions()))
      blocked = true;
  }
  // A handler may register or remove records: the result is a copy of them. One that picks again ends this.
  for (size_t i = m_PickResults.size(); i > 0 && i <= m_PickResults.size(); --i)
  {
    const SCollisionRecord record = m_PickResults[i - 1];
    if (!record.suppressed && record.observer != nullptr)
      record.observer->OnCollision(-1);
  }
  return m_PickResults;
}

void CGraphics::CollectDrawnObservers(std::vector<TCollisionObserver*>& out) const
{
  for (auto object = m_Drawn2dObjects.rbegin(); object != m_Drawn2dObjects.rend(); ++object)
    if (const SCollisionRecord* record = FindFirst2dRecord(*object, IsEnabledObserver))
      out.push_back(record->observer);
}

CRenderView* CGraphics::GetViewAt(int32_t x, int32_t y) const
{
  for (const CList<CRenderView*>::Node* node = m_RenderViews.GetHead(); node != nullptr; node = node->next)
    if (!node->removed && node->value->ContainsPoint(x, y))
      return node->value;
  return nullptr;
}

// --- Render views ---

CRenderView* CGraphics::CreateRenderView(const Vector3& eye, const Vector3& lookAt, const Vector3& up,
                                         bool orthographic, float fieldOfView, float aspect, float nearPlane,
                                         float farPlane, bool pickable, uint32_t packedPosition, uint32_t packedSize)
{
  auto* view = new CRenderView(eye, lookAt, up, orthographic, fieldOfView, aspect, nearPlane, farPlane, pickable,
                               packedPosition, packedSize);
  view->GetCamera().Show();
  m_RenderViews.Append(view);
  return view;
}

void CGraphics::DeleteRenderView(CRenderView* view)
{
  CList<CRenderView*>::Node* found = nullptr;
  for (CList<CRenderView*>::Node* node = m_RenderViews.GetHead(); node != nullptr && found == nullptr;
       node = node->next)
    if (!node->removed && node->value == view)
      found = node;
  if (found == nullptr)
    return;
  // A pick walking the views passes the entry over; it goes when that walk ends.
  found->removed = true;
  if (!m_RenderViews.IsLocked())
    m_RenderViews.Unlock();
  if (m_DefaultView == view)
    m_DefaultView = nullptr;
  if (m_CurrentView == view)
    m_CurrentView = nullptr;
  delete view;
}

// --- The 2D tree ---

void CGraphics::Add2dObject(C2dObject* object)
{
  if (object != nullptr)
    object->AttachTo(m_Root2d);
}

void CGraphics::Attach2dObject(C2dObject* object, C2dObject* parent)
{
  if (object != nullptr)
    object->AttachTo(parent != nullptr ? parent : m_Root2d);
}

void CGraphics::Insert2dObject(C2dObject* object, C2dObject* before)
{
  CGraphicalObject* point = before != nullptr ? before : m_Root2d;
  if (object == nullptr || point == nullptr || point == object)
    return;
  if (point->GetNextSibling() == nullptr && point->GetFirstChild() != nullptr)
  {
    CGraphicalObject* second = point->GetFirstChild()->GetNextSibling();
    if (second == nullptr)
    {
      object->AttachTo(point);
      return;
    }
    point = second;
  }
  CGraphicalObject* parent = point->GetParent();
  if (parent == nullptr)
  {
    object->AttachTo(point);
    return;
  }
  // The object cannot go below itself.
  for (const CGraphicalObject* above = parent; above != nullptr; above = above->GetParent())
    if (above == object)
      return;
  if (point == object)
    return;
  object->Detach();
  if (point->GetPreviousSibling() == nullptr)
    object->AttachToFront(parent);
  else
    object->InsertAfter(point->GetPreviousSibling());
}
