// CUnitIdTable: what the country AI keeps for each unit, by the unit id's type and number, in key order. The agents
// ask for many units a pass, each from a cold start: the keys lie packed in one array, where a tree or a hash table
// would take a wait for each node. With Stable the values stay where they were made while others come and go.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

template <typename T, bool Stable> class CUnitIdTable
{
public:
  static uint64_t Key(uint32_t type, uint32_t number) { return (static_cast<uint64_t>(type) << 32) | number; }
  static uint32_t TypeOf(uint64_t key) { return static_cast<uint32_t>(key >> 32); }
  static uint32_t NumberOf(uint64_t key) { return static_cast<uint32_t>(key); }

  T* Find(uint64_t key)
  {
    const auto at = std::lower_bound(m_Keys.begin(), m_Keys.end(), key);
    return at != m_Keys.end() && *at == key ? &Get(m_Values[static_cast<size_t>(at - m_Keys.begin())]) : nullptr;
  }
  const T* Find(uint64_t key) const { return const_cast<CUnitIdTable*>(this)->Find(key); }

  // Made on first use.
  T& operator[](uint64_t key)
  {
    const auto at = std::lower_bound(m_Keys.begin(), m_Keys.end(), key);
    const auto index = static_cast<std::ptrdiff_t>(at - m_Keys.begin());
    if (at != m_Keys.end() && *at == key)
      return Get(m_Values[static_cast<size_t>(index)]);
    m_Keys.insert(at, key);
    if constexpr (Stable)
      return Get(*m_Values.insert(m_Values.begin() + index, std::make_unique<T>()));
    else
      return Get(*m_Values.insert(m_Values.begin() + index, T()));
  }

  void Erase(uint64_t key)
  {
    const auto at = std::lower_bound(m_Keys.begin(), m_Keys.end(), key);
    if (at == m_Keys.end() || *at != key)
      return;
    m_Values.erase(m_Values.begin() + (at - m_Keys.begin()));
    m_Keys.erase(at);
  }

  // In key order.
  size_t Size() const { return m_Keys.size(); }
  uint64_t KeyAt(size_t index) const { return m_Keys[index]; }
  const T& ValueAt(size_t index) const { return Get(const_cast<Slot&>(m_Values[index])); }

private:
  using Slot = std::conditional_t<Stable, std::unique_ptr<T>, T>;
  static T& Get(Slot& slot)
  {
    if constexpr (Stable)
      return *slot;
    else
      return slot;
  }

  std::vector<uint64_t> m_Keys;
  std::vector<Slot> m_Values;
};
