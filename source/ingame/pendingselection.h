// CPendingSelection: the objects queued to leave the player's selection and those queued to join it, applied
// together once per frame. Neither list owns its objects: one destroyed while it waits leaves both lists.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CSelectable;
class CSelection;

class CPendingSelection
{
public:
  CPendingSelection() = default;
  CPendingSelection(const CPendingSelection&) = delete;
  CPendingSelection& operator=(const CPendingSelection&) = delete;
  ~CPendingSelection();

  void QueueDeselection(CSelectable& object);
  void QueueSelection(CSelectable& object);
  // In queue order: each object of the first list still selected leaves the selection, then each object of the
  // second that the selection can take joins it. Both lists are emptied, also of what was queued meanwhile.
  void Apply(CSelection& selection);
  // The object is being destroyed.
  void Forget(const CSelectable& object);

  const std::vector<CSelectable*>& GetDeselections() const { return m_Deselect; }
  const std::vector<CSelectable*>& GetSelections() const { return m_Select; }
  // Whether any list of any controller holds an object: a destroyed object need not look otherwise.
  static bool IsAnyQueued() { return s_Queued > 0; }

private:
  void Clear();

  std::vector<CSelectable*> m_Deselect;
  std::vector<CSelectable*> m_Select;
  // The lists Apply walks, while it walks them.
  std::array<std::vector<CSelectable*>*, 2> m_Walked{};
  static inline int32_t s_Queued = 0;
};
