// TDynamicHeap: the heap of the path searches' open lists: a min-heap in level order in which each cell has
// up to ARITY children (those of cell n, counted from 0, are ARITY × n + 1 to ARITY × n + ARITY). Among
// equal keys the cells alone decide, which every machine must agree on: a pushed value rises past strictly
// greater parents only, and a sinking one is passed by the smallest child (the first of equal children)
// only when that child is strictly smaller.
// CDynamicHeap<T>: the binary heap of element pointers keyed on the element's GetHeapKey(), the open list of
// the heap searches; the elements are not owned.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The key of a value that is its own key.
struct SOwnHeapKey
{
  template <typename T> const T& operator()(const T& value) const { return value; }
};

// The key of an element pointer: the element's GetHeapKey().
struct SElementHeapKey
{
  template <typename T> auto operator()(const T* element) const { return element->GetHeapKey(); }
};

template <typename Value, size_t ARITY = 2, typename KeyOf = SOwnHeapKey>
class TDynamicHeap
{
  static_assert(ARITY >= 2);

public:
  bool IsEmpty() const { return m_Cells.empty(); }
  int32_t Count() const { return static_cast<int32_t>(m_Cells.size()); }
  // The value with the smallest key; a value-initialised one (null) when empty.
  Value Top() const { return m_Cells.empty() ? Value{} : m_Cells.front(); }

  // The value goes into the next cell and rises past every parent with a strictly greater key.
  void Push(Value value)
  {
    m_Cells.push_back(value);
    Rise(m_Cells.size() - 1, value);
  }
  // Takes the top value off: the last cell's value sinks from the root. Value-initialised when empty.
  Value Pop()
  {
    if (m_Cells.empty())
      return Value{};
    const Value last = m_Cells.back();
    m_Cells.pop_back();
    if (m_Cells.empty())
      return last;
    const Value top = m_Cells.front();
    Sink(last);
    return top;
  }
  // Takes the top value off a heap that is not empty and lets the value sink from the root in its place: for
  // distinct keys the values then leave in the same order as after Pop and Push, in half the work.
  Value ReplaceTop(Value value)
  {
    const Value top = m_Cells.front();
    Sink(value);
    return top;
  }
  // Forgets every value, keeping the room.
  void Clear() { m_Cells.clear(); }
  // Every value, a cell before the subtrees of its children, and those in order.
  template <typename Visit> void ForEach(Visit&& visit) const { VisitFrom(0, visit); }

private:
  static auto Key(const Value& value) { return KeyOf{}(value); }

  void Rise(size_t hole, const Value& value)
  {
    while (hole > 0)
    {
      const size_t parent = (hole - 1) / ARITY;
      if (!(Key(value) < Key(m_Cells[parent])))
        break;
      m_Cells[hole] = m_Cells[parent];
      hole = parent;
    }
    m_Cells[hole] = value;
  }

  void Sink(const Value& value)
  {
    const size_t size = m_Cells.size();
    const auto key = Key(value);
    size_t hole = 0;
    for (;;)
    {
      const size_t first = hole * ARITY + 1;
      if (first >= size)
        break;
      size_t best = first;
      auto bestKey = Key(m_Cells[first]);
      // On the values, so that the compiler may pick without branches.
      const auto pick = [&](size_t child)
      {
        const auto childKey = Key(m_Cells[child]);
        const bool smaller = childKey < bestKey;
        best = smaller ? child : best;
        bestKey = smaller ? childKey : bestKey;
      };
      // A full set of children in a loop of a fixed count, which the compiler unrolls; the last cell's parent
      // may have fewer.
      if (first + ARITY <= size)
        for (size_t next = 1; next < ARITY; ++next)
          pick(first + next);
      else
        for (size_t child = first + 1; child < size; ++child)
          pick(child);
      if (!(bestKey < key))
        break;
      m_Cells[hole] = m_Cells[best];
      hole = best;
    }
    m_Cells[hole] = value;
  }

  template <typename Visit> void VisitFrom(size_t at, Visit& visit) const
  {
    if (at >= m_Cells.size())
      return;
    visit(m_Cells[at]);
    for (size_t child = at * ARITY + 1; child <= at * ARITY + ARITY; ++child)
      VisitFrom(child, visit);
  }

  std::vector<Value> m_Cells;
};

template <typename T> using CDynamicHeap = TDynamicHeap<T*, 2, SElementHeapKey>;
