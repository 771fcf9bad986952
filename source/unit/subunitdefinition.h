// The sub-unit types (infantry, armour, ...) by key, in the order of the sub-unit database: the country's
// per-type lists have one entry per type. Until the unit definitions are read, types are added by hand.
#pragma once

#include "core/string.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSubUnitDefinition
{
public:
  CSubUnitDefinition(const CString& key, int32_t index) : m_Key(key), m_Index(index) {}
  const CString& GetKey() const { return m_Key; }
  // The place in the database.
  int32_t GetIndex() const { return m_Index; }

private:
  CString m_Key;
  int32_t m_Index;
};

class CSubUnitDataBase
{
public:
  // Created empty on first use.
  static CSubUnitDataBase* GetInstance();

  int32_t GetCount() const { return static_cast<int32_t>(m_Definitions.size()); }
  // Null outside 0 .. count - 1.
  CSubUnitDefinition* GetDefinition(int32_t index) const;
  // Exact key; null when no type has it.
  CSubUnitDefinition* GetDefinition(const CString& key) const;
  // Appends a type with the next index; a key already present answers the existing type.
  CSubUnitDefinition* AddDefinition(const CString& key);
  void Clear() { m_Definitions.clear(); }

private:
  std::vector<std::unique_ptr<CSubUnitDefinition>> m_Definitions;
};
