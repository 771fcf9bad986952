/*
 * Keeps drawables in a tree of plain pointers: a parent knows its first and last child, and
 * siblings are linked both ways. The editing methods change these links and report to
 * treeedits::NoteEdit, but leave the matrices alone; world matrices follow only when one of the
 * update methods is called, and then flow from parent to child. Effect and technique fall back to
 * the object's type.
 */
#include "scene/graphicalobject.h"

#include "scene/objecttype.h"
#include "scene/treeedits_local.h"

namespace
{
const CString& EmptyText()
{
  // The getters answer references, so the empty string has to outlive the call.
  static const CString empty;
  return empty;
}
} // namespace

CGraphicalObject::CGraphicalObject() { ++s_LiveCount; }

CGraphicalObject::~CGraphicalObject()
{
  --s_LiveCount;
  CGraphicalObject::Detach();
  // Only the parent pointer is cleared, as it would dangle; the children's links to one another
  // remain valid.
  for (CGraphicalObject* child = m_FirstChild; child != nullptr; child = child->m_Next)
    child->m_Parent = nullptr;
}

const CString& CGraphicalObject::GetClickSound() const { return EmptyText(); }

const CString& CGraphicalObject::GetExtraText() const { return EmptyText(); }

const CString& CGraphicalObject::GetTextureName() const { return EmptyText(); }

void CGraphicalObject::GetPixelPosition(int32_t& x, int32_t& y) const
{
  x = 0;
  y = 0;
}

void CGraphicalObject::GetPosition(float& x, float& y) const
{
  x = 0.0f;
  y = 0.0f;
}

void CGraphicalObject::GetSize(uint16_t& width, uint16_t& height) const
{
  width = 0;
  height = 0;
}

Matrix4& CGraphicalObject::AdjustMatrix(Matrix4& out, const Matrix4& in) const
{
  out.SetIdentity();
  return out;
}

bool CGraphicalObject::WouldLoop(const CGraphicalObject* parent) const
{
  // Climbs from the proposed parent to the root. With A above B above C, attaching A to C meets C,
  // B, then A and is refused, before any link has changed.
  for (const CGraphicalObject* p = parent; p != nullptr; p = p->m_Parent)
    if (p == this)
      return true;
  return false;
}

bool CGraphicalObject::Detach()
{
  // Noted ahead of the unlinking, while the object still shows its old parent and siblings.
  if (m_Parent != nullptr || m_Previous != nullptr)
    treeedits::NoteEdit(this);
  if (m_Next != nullptr)
    m_Next->m_Previous = m_Previous;
  if (m_Previous != nullptr)
    m_Previous->m_Next = m_Next;
  if (m_Parent != nullptr)
  {
    // An only child matches both ends, and both become null since it has no siblings.
    if (m_Parent->m_FirstChild == this)
      m_Parent->m_FirstChild = m_Next;
    if (m_Parent->m_LastChild == this)
      m_Parent->m_LastChild = m_Previous;
  }
  m_Parent = nullptr;
  m_Previous = nullptr;
  m_Next = nullptr;
  return true;
}

void CGraphicalObject::AttachTo(CGraphicalObject* parent)
{
  if (parent == nullptr || WouldLoop(parent))
    return;
  // Must precede the reading of the parent's last child: an object that already is that child
  // would otherwise become its own predecessor.
  Detach();
  m_Previous = parent->m_LastChild;
  if (m_Previous != nullptr)
    m_Previous->m_Next = this;
  else
    parent->m_FirstChild = this;
  parent->m_LastChild = this;
  m_Parent = parent;
  treeedits::NoteEdit(this);
}

void CGraphicalObject::AttachToFront(CGraphicalObject* parent)
{
  if (parent == nullptr || WouldLoop(parent))
    return;
  // Comes first for the same reason, here with the parent's first child.
  Detach();
  m_Next = parent->m_FirstChild;
  if (m_Next != nullptr)
    m_Next->m_Previous = this;
  else
    parent->m_LastChild = this;
  parent->m_FirstChild = this;
  m_Parent = parent;
  treeedits::NoteEdit(this);
}

void CGraphicalObject::InsertAfter(CGraphicalObject* sibling)
{
  if (sibling == nullptr || sibling == this)
    return;
  m_Parent = sibling->m_Parent;
  m_Previous = sibling;
  m_Next = sibling->m_Next;
  if (m_Next != nullptr)
    m_Next->m_Previous = this;
  sibling->m_Next = this;
  // Only the last child can change, since the object goes in behind an existing one.
  if (m_Parent != nullptr && m_Parent->m_LastChild == sibling)
    m_Parent->m_LastChild = this;
  treeedits::NoteEdit(this);
}

bool CGraphicalObject::IsLinkConsistent() const
{
  // Looks at the direct neighbours and the parent's two ends, without walking the sibling chain.
  if (m_Parent != nullptr)
  {
    const CGraphicalObject* first = m_Parent->m_FirstChild;
    const CGraphicalObject* last = m_Parent->m_LastChild;
    if (first != nullptr && first->m_Previous != nullptr)
      return false;
    if (last != nullptr && last->m_Next != nullptr)
      return false;
    if (first == this && m_Previous != nullptr)
      return false;
    if (last == this && m_Next != nullptr)
      return false;
  }
  if (m_Next != nullptr && m_Next->m_Previous != this)
    return false;
  if (m_Previous != nullptr && m_Previous->m_Next != this)
    return false;
  return true;
}

void CGraphicalObject::UpdateWorldMatrix()
{
  if (m_Parent == nullptr)
    return;
  // The parent's world matrix is taken as it stands, so a moved ancestor has to be updated first;
  // updating that ancestor covers this object too.
  Matrix4::Multiply(m_Local, m_Parent->m_World, m_World);
  UpdateDescendants(m_FirstChild, m_World);
}

void CGraphicalObject::UpdateWorldMatrixFrom(const Matrix4& m)
{
  Matrix4::Multiply(m_Local, m, m_World);
  UpdateDescendants(m_FirstChild, m_World);
}

void CGraphicalObject::UpdateDescendants(CGraphicalObject* first, const Matrix4& m)
{
  for (CGraphicalObject* object = first; object != nullptr; object = object->m_Next)
  {
    // The object's world matrix must be ready before the recursion, which hands it to the children
    // as their parent's. Recursion deepens with the tree's levels, not with the number of
    // siblings.
    Matrix4::Multiply(object->m_Local, m, object->m_World);
    UpdateDescendants(object->m_FirstChild, object->m_World);
  }
}

void CGraphicalObject::SetColor(const CColor& colour, bool use)
{
  m_UseColor = use;
  m_Color = colour;
  // Depends on alpha alone, whether or not the colour is used: 1.0 counts as opaque, 0.99 as
  // transparent.
  SetTransparent(colour.GetAlpha() < 1.0f);
}

ID3DXEffect* CGraphicalObject::GetEffectiveEffect() const
{
  if (m_Effect != nullptr)
    return m_Effect;
  return m_Type != nullptr ? m_Type->GetEffect() : nullptr;
}

const CString& CGraphicalObject::GetEffectiveTechnique() const
{
  // Chosen independently of the effect, so an object's own effect can be paired with its type's
  // technique.
  if (!m_Technique.IsEmpty() || m_Type == nullptr)
    return m_Technique;
  return m_Type->GetTechnique();
}
