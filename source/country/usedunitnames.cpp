/*
 * A hash set with open addressing: a name's hash picks a place, and collisions move on to the next
 * one. The texts lie end to end in one buffer, and the places refer to them by offset and length.
 * Contains, Add and Remove share the probe in Find. Removal leaves a marked place and dead text
 * behind, which Add partly reuses and Rebuild clears away.
 */
#include "country/usedunitnames.h"

#include <algorithm>
#include <cstring>

uint32_t CUsedUnitNames::Hash(std::string_view name)
{
  // FNV-1a: the table's layout only, never its answers, depends on it.
  uint32_t hash = 2166136261u;
  for (const char c : name)
    hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return hash;
}

// The mask needs a table size that is a power of two, and the loop ends only at the name or at an
// empty place. Add keeps both true by starting at 64 places, doubling, and rebuilding before the
// table fills.
uint32_t CUsedUnitNames::Find(std::string_view name, uint32_t hash, bool& found) const
{
  found = false;
  if (m_Slots.empty())
    return UINT32_MAX;
  const uint32_t mask = static_cast<uint32_t>(m_Slots.size() - 1);
  uint32_t free = UINT32_MAX;
  for (uint32_t i = hash & mask;; i = (i + 1) & mask)
  {
    const SSlot& slot = m_Slots[i];
    if (slot.length == EMPTY)
      return free != UINT32_MAX ? free : i;
    if (slot.length == REMOVED)
    {
      // The first removed place is only remembered: the name may still lie further along, and
      // stopping here would let Add store it twice.
      if (free == UINT32_MAX)
        free = i;
      continue;
    }
    if (slot.hash == hash && slot.length == name.size() &&
        std::memcmp(m_Text.data() + slot.offset, name.data(), name.size()) == 0)
    {
      found = true;
      return i;
    }
  }
}

bool CUsedUnitNames::Contains(std::string_view name) const
{
  if (m_Count == 0)
    return false;
  bool found = false;
  Find(name, Hash(name), found);
  return found;
}

// With 64 places, 16 names and 16 removed ones, the next name gives 33 * 2 > 64 and 17 * 4 > 64,
// so the table doubles to 128. With 10 names and 22 removed ones, 11 * 4 is below 64, and a
// rebuild at the same size is enough.
void CUsedUnitNames::Add(std::string_view name)
{
  if (name.empty())
    return;
  // At most half the places hold a name or a removed one, so every probe meets an empty place.
  if (static_cast<size_t>(m_Count + m_Removed + 1) * 2 > m_Slots.size())
    Rebuild(std::max<size_t>(64, m_Slots.size() * (static_cast<size_t>(m_Count + 1) * 4 > m_Slots.size() ? 2 : 1)));
  // Looked up after any rebuild, since that gives the names new places.
  const uint32_t hash = Hash(name);
  bool found = false;
  const uint32_t at = Find(name, hash, found);
  if (found)
    return;
  SSlot& slot = m_Slots[at];
  if (slot.length == REMOVED)
    --m_Removed;
  slot.hash = hash;
  slot.offset = static_cast<uint32_t>(m_Text.size());
  slot.length = static_cast<uint32_t>(name.size());
  m_Text.insert(m_Text.end(), name.begin(), name.end());
  ++m_Count;
}

void CUsedUnitNames::Remove(std::string_view name)
{
  if (m_Count == 0)
    return;
  bool found = false;
  const uint32_t at = Find(name, Hash(name), found);
  if (!found)
    return;
  SSlot& slot = m_Slots[at];
  m_DeadText += slot.length;
  // Marked as removed, not empty: an empty place would end the probe early for names stored beyond
  // it.
  slot.length = REMOVED;
  --m_Count;
  ++m_Removed;
  // Names come and go all game: the text of gone ones is dropped once it outweighs the live text.
  if (m_DeadText > 4096 && m_DeadText * 2 > m_Text.size())
    Rebuild(m_Slots.size());
}

void CUsedUnitNames::Clear()
{
  // The length alone tells whether a place is in use, so old hashes and offsets may stay.
  for (SSlot& slot : m_Slots)
    slot.length = EMPTY;
  m_Text.clear();
  m_Count = 0;
  m_Removed = 0;
  m_DeadText = 0;
}

void CUsedUnitNames::Rebuild(size_t slots)
{
  std::vector<SSlot> old(slots);
  old.swap(m_Slots);
  std::vector<char> text;
  text.reserve(m_Text.size() - m_DeadText);
  const uint32_t mask = static_cast<uint32_t>(m_Slots.size() - 1);
  for (const SSlot& slot : old)
  {
    // The two marks are the highest values of a length, so one comparison skips both.
    if (slot.length >= REMOVED)
      continue;
    uint32_t i = slot.hash & mask;
    // The names held are all different, so the stored hash and the next empty place suffice, with
    // no text compared.
    while (m_Slots[i].length != EMPTY)
      i = (i + 1) & mask;
    m_Slots[i] = SSlot{slot.hash, static_cast<uint32_t>(text.size()), slot.length};
    text.insert(text.end(), m_Text.begin() + slot.offset, m_Text.begin() + slot.offset + slot.length);
  }
  m_Text.swap(text);
  m_Removed = 0;
  m_DeadText = 0;
}
