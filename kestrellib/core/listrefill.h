// Refilling a list that is made again every day on the nodes it already has.
#pragma once

#include "core/list.h"

#include <cstdint>

// Gives a list the values appended through it, in their order, on the nodes the list already has, so that a list
// made again every day keeps its nodes instead of freeing and allocating each. Nothing may read the list until the
// refill ends, when the nodes left over go.
template <typename T> class CListRefill
{
public:
  explicit CListRefill(CList<T>& list) : m_List(list)
  {
    if (list.IsLocked())
      list.RemoveAll();
    m_Next = list.GetHead();
  }
  CListRefill(const CListRefill&) = delete;
  CListRefill& operator=(const CListRefill&) = delete;
  ~CListRefill()
  {
    while (m_List.GetSize() > m_Count)
      m_List.RemoveTail();
  }

  void Append(const T& value)
  {
    if (m_Next != nullptr)
    {
      m_Next->value = value;
      m_Next = m_Next->next;
    }
    else
      m_List.Append(value);
    ++m_Count;
  }

private:
  CList<T>& m_List;
  typename CList<T>::Node* m_Next = nullptr;
  int32_t m_Count = 0;
};
