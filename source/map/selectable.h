// CSelectable: the base of everything the player can pick on the map (provinces, ports, buildings, units,
// battles, unit bases, spy avatars). CSelection: the objects picked together, with the rule that decides
// what may join them.
#pragma once

#include "core/list.h"
#include "core/string.h"

#include <cstdint>

class CProvince;
class CSelection;

enum ESelectionKind : int32_t
{
  SELECTION_ARMY = 0,
  SELECTION_NAVY = 1,
  SELECTION_AIR = 2,
  SELECTION_PROVINCE = 3,
  SELECTION_PORT = 4,
  SELECTION_BUILDING = 6,
  SELECTION_BATTLE = 7,
  SELECTION_UNIT_BASE = 8,
  SELECTION_SPY = 9,
  SELECTION_DEFAULT = 10,
  // The kinds the selection's allowed table covers: 0 to 9.
  SELECTION_KIND_COUNT = 10,
};

class CSelectable
{
public:
  CSelectable() = default;
  CSelectable(const CSelectable&) = delete;
  CSelectable& operator=(const CSelectable&) = delete;
  // A selected object clears the player's whole selection, having first left it without being called.
  virtual ~CSelectable();

  virtual int32_t GetSelectionKind() const { return SELECTION_DEFAULT; }
  virtual bool IsSelectable() const { return true; }
  // Whether it may be selected now.
  virtual bool CanSelect() const = 0;
  virtual CString GetTooltip() const = 0;
  virtual void OnSelect(CSelection& selection) = 0;
  virtual void OnDeselect() = 0;
  // An order with a target province and two flags of the player's input state.
  virtual void ReceiveOrder(CProvince* target, bool firstFlag, bool secondFlag) = 0;
  // The display name.
  virtual CString GetName() const = 0;

  void SetSelected(bool selected) { m_Selected = selected; }
  bool IsSelected() const { return m_Selected; }

private:
  bool m_Selected = false;
};

class CSelection
{
public:
  // Every kind allowed.
  CSelection();
  CSelection(const CSelection&) = delete;
  CSelection& operator=(const CSelection&) = delete;
  // Frees the nodes; the objects keep their selected flags.
  ~CSelection() = default;

  // False when the object is already selected, cannot be selected now, its kind is switched off, or its
  // kind differs from the first selected object's; last, its IsSelectable must be true (left out when
  // checkSelectable is false). Kinds outside the allowed table (10, the plain unit's) are never switched off.
  bool CanAdd(const CSelectable& object, bool checkSelectable = true) const;
  // Flags the object, appends it and calls its OnSelect.
  void Add(CSelectable& object);
  // Removes it, clears its flag and calls its OnDeselect; nothing when it is not in the selection.
  void Remove(CSelectable& object);
  // Every object, first to last, is removed, unflagged and told OnDeselect.
  void Clear();
  // Drops the object without calling it or touching its flag: the object is being destroyed.
  void Forget(const CSelectable& object);
  // Slot 7 of every selected object, first to last.
  void GiveOrder(CProvince* target, bool firstFlag, bool secondFlag);
  // Exchanges the objects, not the allowed kinds; refused while either selection is being walked.
  void Swap(CSelection& other);
  void AllowAllKinds();
  // Kinds outside 0 to 9 are ignored.
  void SetKindAllowed(int32_t kind, bool allowed);
  bool IsKindAllowed(int32_t kind) const;

  int32_t GetCount() const { return m_Count; }
  bool IsEmpty() const { return m_Count == 0; }
  bool Contains(const CSelectable& object) const;
  // The first selected object, or null.
  CSelectable* GetFirst() const;
  // The objects in selection order (nodes flagged as removed during a walk are skipped by the callers).
  const CList<CSelectable*>& GetList() const { return m_List; }

private:
  using Node = CList<CSelectable*>::Node;
  Node* FindNode(const CSelectable& object) const;
  // Flags the node while a walk holds the list, else frees it.
  void DropNode(Node* node);

  CList<CSelectable*> m_List;
  int32_t m_Count = 0;
  // Set while a walk calls into objects, which may add to or remove from the selection meanwhile.
  bool m_Iterating = false;
  bool m_KindAllowed[SELECTION_KIND_COUNT];
};
