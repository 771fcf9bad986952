// TAgentUnitList: a theatre agent's list of its units, in one block and in the order they were appended.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

// The sort refills these lists twice a day and the phases walk them many times between: in a linked list every
// node was a wait of its own. A removal leaves a hole that walks skip, so that a unit leaving while a phase walks
// the list (it dies, or moves to another list) neither shifts the walk nor is met by it, and a unit appended meanwhile
// is met at the end, as in a linked list; holes go when the list is emptied. Null is no value of the list.
template <typename T> class TAgentUnitList
{
public:
  // Bound to the list, not to its block: appends during a walk may move the block.
  class Iterator
  {
  public:
    Iterator(const TAgentUnitList* list, size_t at) : m_List(list), m_At(at) { SkipHoles(); }
    T operator*() const { return m_List->m_Items[m_At]; }
    Iterator& operator++()
    {
      ++m_At;
      SkipHoles();
      return *this;
    }
    // Every iterator past the last entry is the end, the entries counted when asked.
    bool operator==(const Iterator& other) const
    {
      const bool atEnd = IsAtEnd();
      return atEnd || other.IsAtEnd() ? atEnd == other.IsAtEnd() : m_At == other.m_At;
    }

  private:
    bool IsAtEnd() const { return m_At >= m_List->m_Items.size(); }

    void SkipHoles()
    {
      const std::vector<T>& items = m_List->m_Items;
      while (m_At < items.size() && items[m_At] == nullptr)
        ++m_At;
    }

    const TAgentUnitList* m_List;
    size_t m_At;
  };

  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, SIZE_MAX); }

  int32_t GetSize() const { return m_Size; }
  bool IsEmpty() const { return m_Size == 0; }
  // The first value; null for an empty list.
  T GetHeadData() const
  {
    for (T value : m_Items)
      if (value != nullptr)
        return value;
    return nullptr;
  }
  bool Contains(T value) const { return value != nullptr && std::find(m_Items.begin(), m_Items.end(), value) != m_Items.end(); }

  void Append(T value)
  {
    assert(value != nullptr);
    m_Items.push_back(value);
    ++m_Size;
  }
  // The first entry of the value; false when there is none.
  bool Remove(T value)
  {
    if (value == nullptr)
      return false;
    const auto found = std::find(m_Items.begin(), m_Items.end(), value);
    if (found == m_Items.end())
      return false;
    *found = nullptr;
    --m_Size;
    return true;
  }
  // The block is kept for the next fill.
  void RemoveAll()
  {
    m_Items.clear();
    m_Size = 0;
  }

  // For a look-ahead over the coming entries: holes are null.
  const std::vector<T>& GetEntries() const { return m_Items; }

private:
  std::vector<T> m_Items;
  int32_t m_Size = 0;
};
