#include "ingame/pendingselection.h"

#include "map/selectable.h"

#include <algorithm>

CPendingSelection::~CPendingSelection() { Clear(); }

void CPendingSelection::QueueDeselection(CSelectable& object)
{
  m_Deselect.push_back(&object);
  ++s_Queued;
}

void CPendingSelection::QueueSelection(CSelectable& object)
{
  m_Select.push_back(&object);
  ++s_Queued;
}

void CPendingSelection::Apply(CSelection& selection)
{
  // Leaving or joining tells the object, which may queue more or be destroyed: the walks are over the lists
  // taken out, and a destroyed object is forgotten in them too.
  std::vector<CSelectable*> leaving;
  std::vector<CSelectable*> joining;
  leaving.swap(m_Deselect);
  joining.swap(m_Select);
  m_Walked = {&leaving, &joining};
  for (size_t index = 0; index < leaving.size(); ++index)
    if (CSelectable* object = leaving[index]; object != nullptr && object->IsSelected())
      selection.Remove(*object);
  for (size_t index = 0; index < joining.size(); ++index)
    if (CSelectable* object = joining[index]; object != nullptr && selection.CanAdd(*object))
      selection.Add(*object);
  m_Walked = {};
  s_Queued -= static_cast<int32_t>(leaving.size() + joining.size());
  Clear();
}

void CPendingSelection::Forget(const CSelectable& object)
{
  const auto drop = [&object](std::vector<CSelectable*>& list)
  {
    const auto end = std::remove(list.begin(), list.end(), &object);
    const auto dropped = static_cast<int32_t>(list.end() - end);
    list.erase(end, list.end());
    return dropped;
  };
  s_Queued -= drop(m_Deselect) + drop(m_Select);
  // In a list being walked the entry becomes null, so that the walk keeps its place.
  for (std::vector<CSelectable*>* walked : m_Walked)
    if (walked != nullptr)
      std::replace(walked->begin(), walked->end(), const_cast<CSelectable*>(&object), static_cast<CSelectable*>(nullptr));
}

void CPendingSelection::Clear()
{
  s_Queued -= static_cast<int32_t>(m_Deselect.size() + m_Select.size());
  m_Deselect.clear();
  m_Select.clear();
}
