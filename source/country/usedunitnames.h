// CUsedUnitNames: the names a country's units and constructions hold, asked before a name is handed out. One
// flat table over one buffer of text: a load fills it with thousands of names and the next game's reset empties
// it, so it keeps its storage rather than a heap node (and often a text) for each name.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class CUsedUnitNames
{
public:
  // Keeps the name (not empty) once, however often it is added.
  void Add(std::string_view name);
  // The name is free again, however often it was added.
  void Remove(std::string_view name);
  bool Contains(std::string_view name) const;
  int32_t GetCount() const { return m_Count; }
  // No name held; the storage stays for the next game.
  void Clear();

private:
  // A place of the table: the name's hash, where its text starts and its length; EMPTY or REMOVED for no name.
  struct SSlot
  {
    uint32_t hash = 0;
    uint32_t offset = 0;
    uint32_t length = EMPTY;
  };
  static constexpr uint32_t EMPTY = UINT32_MAX;
  static constexpr uint32_t REMOVED = UINT32_MAX - 1;

  static uint32_t Hash(std::string_view name);
  // The place of the name, or of the first free place on its probe when it is not held (UINT32_MAX when the table
  // has none).
  uint32_t Find(std::string_view name, uint32_t hash, bool& found) const;
  // Builds the table again with room for the names held and more, dropping removed places and dead text.
  void Rebuild(size_t slots);

  std::vector<SSlot> m_Slots;
  std::vector<char> m_Text;
  int32_t m_Count = 0;
  // Places and text bytes left by removed names, reclaimed by the next rebuild.
  int32_t m_Removed = 0;
  size_t m_DeadText = 0;
};
