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
    for (size_t at = Home(key); IsUsed(at); at = Next(at))
      if (m_Slots[at].Key() == key)
        return &Get(m_Slots[at].value);
    return nullptr;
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
    while (IsUsed(at))
      at = Next(at);
    Slot& slot = m_Slots[at];
    slot.SetKey(key);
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
    while (m_Slots[hole].Key() != key)
      hole = Next(hole);
    // Later entries of the run move back into the hole when their home does not lie between it and them, so that
    // no search stops at an empty slot short of its entry.
    for (size_t at = Next(hole); IsUsed(at); at = Next(at))
    {
      const size_t home = Home(m_Slots[at].Key());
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
  // The key in two halves and no used flag (the bit table holds it): a slot of a 4-byte value takes 12 bytes, one
  // of a record's pointer 16, so more of the table stays in the cache between a country's passes.
  struct Slot
  {
    uint32_t keyLow = 0;
    uint32_t keyHigh = 0;
    Value value{};
    uint64_t Key() const { return (static_cast<uint64_t>(keyHigh) << 32) | keyLow; }
    void SetKey(uint64_t key)
    {
      keyLow = static_cast<uint32_t>(key);
      keyHigh = static_cast<uint32_t>(key >> 32);
    }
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
    const std::vector<uint64_t> oldUsed = std::move(m_Used);
    const size_t count = old.empty() ? 16 : 2 * old.size();
    m_Slots.clear();
    m_Slots.resize(count);
    m_Used.assign((count + 63) / 64, 0);
    m_Shift = 64;
    for (size_t room = count; room > 1; room >>= 1)
      --m_Shift;
    for (size_t from = 0; from < old.size(); ++from)
      if ((oldUsed[from >> 6] >> (from & 63)) & 1u)
      {
        size_t at = Home(old[from].Key());
        while (IsUsed(at))
          at = Next(at);
        m_Slots[at] = std::move(old[from]);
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
