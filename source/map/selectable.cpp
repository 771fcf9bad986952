/*
 * Keeps the player's selection consistent while the selected objects react to it or are destroyed.
 * Objects called during a walk may change the selection, so the outermost walk locks the list, and
 * nodes dropped meanwhile are only flagged until it unlocks. Every lookup therefore skips flagged
 * nodes. Callers ask CanAdd before Add, which makes no checks of its own.
 */
#include "map/selectable.h"

#include "ingame/ingameidler.h"
#include "state/currentgamestate.h"

#include <utility>

CSelectable::~CSelectable()
{
  // An unselected object may still wait in a pending selection, so the early exit needs both to be
  // ruled out.
  if (!m_Selected && !CPendingSelection::IsAnyQueued())
    return;
  // Only a running game has a player's selection; an object destroyed outside one creates nothing.
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  CInGameIdler* idler = state != nullptr ? state->GetInGameIdler() : nullptr;
  if (idler == nullptr)
    return;
  idler->GetPendingSelection().Forget(*this);
  if (!m_Selected)
    return;
  // This object's own part is all that is left of it: it must not be called as the selection clears.
  idler->GetSelection().Forget(*this);
  idler->ClearSelection();
}

// The table of allowed kinds has no initial values of its own, so it must be filled here before
// IsKindAllowed reads it.
CSelection::CSelection() { AllowAllKinds(); }

bool CSelection::CanAdd(const CSelectable& object, bool checkSelectable) const
{
  if (object.IsSelected() || !object.CanSelect())
    return false;
  const int32_t kind = object.GetSelectionKind();
  if (!IsKindAllowed(kind))
    return false;
  if (const CSelectable* first = GetFirst(); first != nullptr && first->GetSelectionKind() != kind)
    return false;
  return !checkSelectable || object.IsSelectable();
}

void CSelection::Add(CSelectable& object)
{
  object.SetSelected(true);
  m_List.Append(&object);
  ++m_Count;
  // Called last, so that the object already finds itself flagged, listed and counted.
  object.OnSelect(*this);
}

void CSelection::Remove(CSelectable& object)
{
  Node* node = FindNode(object);
  if (node == nullptr)
    return;
  // Dropped before OnDeselect runs: a nested Remove of the same object then finds no node and
  // returns.
  DropNode(node);
  object.SetSelected(false);
  object.OnDeselect();
}

void CSelection::Clear()
{
  // Objects told of their deselection may change the selection; nodes stay in place until the walk ends.
  const bool outermost = !m_Iterating;
  // A Clear called from within a walk uses the lock already held and leaves unlocking to the outer
  // walk, which then skips the nodes flagged here.
  if (outermost)
  {
    m_Iterating = true;
    m_List.Lock();
  }
  for (Node* node = m_List.GetHead(); node != nullptr; node = node->next)
  {
    if (node->removed)
      continue;
    CSelectable* object = node->value;
    DropNode(node);
    object->SetSelected(false);
    object->OnDeselect();
  }
  if (outermost)
  {
    m_List.Unlock();
    m_Iterating = false;
  }
}

void CSelection::Forget(const CSelectable& object)
{
  if (Node* node = FindNode(object))
    DropNode(node);
}

void CSelection::GiveOrder(CProvince* target, bool firstFlag, bool secondFlag)
{
  const bool outermost = !m_Iterating;
  if (outermost)
  {
    m_Iterating = true;
    m_List.Lock();
  }
  for (Node* node = m_List.GetHead(); node != nullptr; node = node->next)
    if (!node->removed)
      node->value->ReceiveOrder(target, firstFlag, secondFlag);
  if (outermost)
  {
    m_List.Unlock();
    m_Iterating = false;
  }
}

void CSelection::Swap(CSelection& other)
{
  // A walk in progress holds nodes of its list: swapping under it would free them.
  if (this == &other || m_Iterating || other.m_Iterating)
    return;
  CList<CSelectable*> mine(m_List);
  m_List = other.m_List;
  other.m_List = mine;
  // The counts must move with the lists. Selected flags stay as they are, and no object is called.
  std::swap(m_Count, other.m_Count);
}

void CSelection::AllowAllKinds()
{
  for (bool& allowed : m_KindAllowed)
    allowed = true;
}

void CSelection::SetKindAllowed(int32_t kind, bool allowed)
{
  if (kind >= 0 && kind < SELECTION_KIND_COUNT)
    m_KindAllowed[kind] = allowed;
}

bool CSelection::IsKindAllowed(int32_t kind) const
{
  return kind < 0 || kind >= SELECTION_KIND_COUNT || m_KindAllowed[kind];
}

bool CSelection::Contains(const CSelectable& object) const { return FindNode(object) != nullptr; }

CSelectable* CSelection::GetFirst() const
{
  for (Node* node = m_List.GetHead(); node != nullptr; node = node->next)
    if (!node->removed)
      return node->value;
  return nullptr;
}

CSelection::Node* CSelection::FindNode(const CSelectable& object) const
{
  for (Node* node = m_List.GetHead(); node != nullptr; node = node->next)
    if (!node->removed && node->value == &object)
      return node;
  return nullptr;
}

void CSelection::DropNode(Node* node)
{
  // The count falls at once, even if the node stays in place until the walk ends, so GetCount is
  // right during a walk while the raw list may be longer.
  --m_Count;
  if (m_List.IsLocked())
  {
    node->removed = true;
    return;
  }
  // With no walk under way, locking and unlocking around the flag makes the list free the node
  // straight away, by the same route a walk uses.
  m_List.Lock();
  node->removed = true;
  m_List.Unlock();
}
