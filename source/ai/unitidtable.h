// CUnitIdTable: what the country AI keeps for each unit, by the unit id's type and number. The agents ask for many
// units a pass: a look-up goes to the entry's slot in an open table (one or two probes) instead of a search of the
// key list, which stays sorted in one array for the walks in key order (the saves). With Stable the values stay
// where they were made while others come and go.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template <typename T, bool Stable> class CUnitIdTable
{
public:
  static uint64_t Key(uint32_t type, uint32_t number) { return (static_cast<uint64_t>(type) << 32) | number; }
  static uint32_t TypeOf(uint64_t key) { return static_cast<uint32_t>(key >> 32); }
  static uint32_t NumberOf(uint64_t key) { return static_cast<uint32_t>(key); }

  T* Find(uint64_t key)
  {
    if (m_Slots.empty())
      return nullptr;
    // Half the questions are about units without an entry: most of those end at an empty home slot, which the
    // bit table answers without the slot's line.
    const size_t home = Home(key);
    if (!IsUsed(home))
      return nullptr;
    for (size_t at = home;; at = Next(at))
    {
      Slot& slot = m_Slots[at];
      if (!slot.used)
        return nullptr;
      if (slot.key == key)
        return &Get(slot.value);
    }
  }
  const T* Find(uint64_t key) const { return const_cast<CUnitIdTable*>(this)->Find(key); }

  // Made on first use.
  T& operator[](uint64_t key)
  {
    if (T* found = Find(key))
      return *found;
    if (2 * (m_Keys.size() + 1) > m_Slots.size())
      Grow();
    m_Keys.insert(std::lower_bound(m_Keys.begin(), m_Keys.end(), key), key);
    size_t at = Home(key);
    while (m_Slots[at].used)
      at = Next(at);
    Slot& slot = m_Slots[at];
    slot.used = true;
    slot.key = key;
    MarkUsed(at, true);
    if constexpr (Stable)
      slot.value = std::make_unique<T>();
    else
      slot.value = T();
    return Get(slot.value);
  }

  void Erase(uint64_t key)
  {
    const auto listed = std::lower_bound(m_Keys.begin(), m_Keys.end(), key);
    if (listed == m_Keys.end() || *listed != key)
      return;
    m_Keys.erase(listed);
    size_t hole = Home(key);
    while (m_Slots[hole].key != key)
      hole = Next(hole);
    // Later entries of the run move back into the hole when their home does not lie between it and them, so that
    // no search stops at an empty slot short of its entry.
    for (size_t at = Next(hole); m_Slots[at].used; at = Next(at))
    {
      const size_t home = Home(m_Slots[at].key);
      if (((at - home) & Mask()) >= ((at - hole) & Mask()))
      {
        m_Slots[hole] = std::move(m_Slots[at]);
        hole = at;
      }
    }
    m_Slots[hole] = Slot();
    MarkUsed(hole, false);
  }

  // In key order.
  size_t Size() const { return m_Keys.size(); }
  uint64_t KeyAt(size_t index) const { return m_Keys[index]; }
  const T& ValueAt(size_t index) const { return *Find(m_Keys[index]); }

private:
  using Value = std::conditional_t<Stable, std::unique_ptr<T>, T>;
  struct Slot
  {
    uint64_t key = 0;
    Value value{};
    bool used = false;
  };
  static T& Get(Value& value)
  {
    if constexpr (Stable)
      return *value;
    else
      return value;
  }
  size_t Mask() const { return m_Slots.size() - 1; }
  size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> m_Shift); }
  size_t Next(size_t at) const { return (at + 1) & Mask(); }
  bool IsUsed(size_t at) const { return (m_Used[at >> 6] >> (at & 63)) & 1u; }
  void MarkUsed(size_t at, bool used)
  {
    const uint64_t bit = uint64_t{1} << (at & 63);
    m_Used[at >> 6] = used ? m_Used[at >> 6] | bit : m_Used[at >> 6] & ~bit;
  }

  // Twice the room, at most half of it used.
  void Grow()
  {
    std::vector<Slot> old = std::move(m_Slots);
    const size_t count = old.empty() ? 16 : 2 * old.size();
    m_Slots.clear();
    m_Slots.resize(count);
    m_Used.assign((count + 63) / 64, 0);
    m_Shift = 64;
    for (size_t room = count; room > 1; room >>= 1)
      --m_Shift;
    for (Slot& slot : old)
      if (slot.used)
      {
        size_t at = Home(slot.key);
        while (m_Slots[at].used)
          at = Next(at);
        m_Slots[at] = std::move(slot);
        MarkUsed(at, true);
      }
  }

  std::vector<uint64_t> m_Keys;
  // A power of two; a slot's home is the key's top bits after a multiply by the golden ratio.
  std::vector<Slot> m_Slots;
  // Each slot's used flag, a bit apiece: a table of a few thousand slots fits in a few hundred bytes.
  std::vector<uint64_t> m_Used;
  int m_Shift = 64;
};
