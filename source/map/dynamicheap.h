// CDynamicHeap<T>: the open list of the heap path searches: a min-heap of element pointers keyed on the
// element's GetHeapKey(), with its cells numbered in level order from 1 (the children of cell n are 2n and
// 2n + 1). Among equal keys the order of the cells alone decides, which every machine must agree on:
// a pushed element rises past strictly greater parents only, and a sinking one is passed by the smaller
// child (the left one of two equal children) only when that child is strictly smaller.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <typename T>
class CDynamicHeap
{
public:
  CDynamicHeap() = default;
  CDynamicHeap(const CDynamicHeap&) = delete;
  CDynamicHeap& operator=(const CDynamicHeap&) = delete;
  // The elements are not freed.
  virtual ~CDynamicHeap() = default;

  // The element with the smallest key; null when empty.
  virtual T* Top() const { return m_Cells.empty() ? nullptr : m_Cells.front(); }
  virtual int32_t Count() const { return static_cast<int32_t>(m_Cells.size()); }
  virtual bool IsEmpty() const { return m_Cells.empty(); }
  // Takes the top element off: the last cell's element sinks from the root. Null when empty.
  virtual T* Pop()
  {
    if (m_Cells.empty())
      return nullptr;
    T* sinking = m_Cells.back();
    m_Cells.pop_back();
    if (m_Cells.empty())
      return sinking;
    T* top = m_Cells.front();
    const size_t count = m_Cells.size();
    size_t at = 1;
    for (;;)
    {
      size_t child = at * 2;
      if (child > count)
        break;
      if (child + 1 <= count && Key(m_Cells[child]) < Key(m_Cells[child - 1]))
        ++child;
      if (!(Key(m_Cells[child - 1]) < Key(sinking)))
        break;
      m_Cells[at - 1] = m_Cells[child - 1];
      at = child;
    }
    m_Cells[at - 1] = sinking;
    return top;
  }
  // Forgets every element without freeing it.
  virtual void Clear() { m_Cells.clear(); }
  // Every element, a cell before its left subtree and that before its right subtree.
  virtual void ForEach(const std::function<void(T*)>& visit) const { Visit(1, visit); }

  // The element goes into the next cell and rises past every parent with a strictly greater key.
  void Push(T* element)
  {
    m_Cells.push_back(element);
    size_t at = m_Cells.size();
    while (at > 1 && Key(m_Cells[at - 1]) < Key(m_Cells[at / 2 - 1]))
    {
      std::swap(m_Cells[at - 1], m_Cells[at / 2 - 1]);
      at /= 2;
    }
  }

private:
  static auto Key(const T* element) { return element->GetHeapKey(); }

  void Visit(size_t at, const std::function<void(T*)>& visit) const
  {
    if (at > m_Cells.size())
      return;
    visit(m_Cells[at - 1]);
    Visit(at * 2, visit);
    Visit(at * 2 + 1, visit);
  }

  // Cell n at index n - 1.
  std::vector<T*> m_Cells;
};
