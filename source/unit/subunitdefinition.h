// The sub-unit types (infantry, armour, ...) by key, in the order of the sub-unit database: the country's
// per-type lists have one entry per type. Until the unit definitions are read, types are added by hand.
#pragma once

#include "core/fixedpoint.h"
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
  // "nuclear", "nuclear_attack" and "range" of the definition: what a stored missile adds to its silo.
  bool IsNuclear() const { return m_Nuclear; }
  CFixedPoint GetNuclearAttack() const { return m_NuclearAttack; }
  CFixedPoint GetRange() const { return m_Range; }
  void SetNuclear(bool nuclear, CFixedPoint attack, CFixedPoint range)
  {
    m_Nuclear = nuclear;
    m_NuclearAttack = attack;
    m_Range = range;
  }
  // "max_strength": the most manpower strength a sub-unit of the type holds.
  CFixedPoint GetMaxStrength() const { return m_MaxStrength; }
  void SetMaxStrength(CFixedPoint strength) { m_MaxStrength = strength; }

  // --- Availability and replacement (a country leaving exile retypes what it can no longer field) ---
  // How many sources make the type available; 1 until the technologies count them.
  int32_t GetAvailability() const { return m_Availability; }
  void SetAvailability(int32_t count) { m_Availability = count; }
  // The type that takes the place of this one when it is not available; null for none. Set by hand until
  // the unit definitions name their successors.
  const CSubUnitDefinition* GetReplacement() const { return m_Replacement; }
  void SetReplacement(const CSubUnitDefinition* replacement) { m_Replacement = replacement; }

private:
  int32_t m_Availability = 1;
  const CSubUnitDefinition* m_Replacement = nullptr;
  CString m_Key;
  int32_t m_Index;
  bool m_Nuclear = false;
  CFixedPoint m_NuclearAttack;
  CFixedPoint m_Range;
  CFixedPoint m_MaxStrength;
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
  // The type that replaces one no longer available; null when there is none.
  const CSubUnitDefinition* GetSubUnit(const CSubUnitDefinition& unavailable) const
  {
    return unavailable.GetReplacement();
  }

private:
  std::vector<std::unique_ptr<CSubUnitDefinition>> m_Definitions;
};
