// CSubUnit: a regiment, ship, wing or stored missile of a unit or a building. So far what the game state and
// the buildings keep of it: its definition, and the ships sunk during a game, which the game state owns and
// deletes with the game; its name and manpower strength.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"

class CSubUnitDefinition;

class CSubUnit
{
public:
  CSubUnit() = default;
  // Of the definition (not owned; null for none).
  explicit CSubUnit(const CSubUnitDefinition* definition) : m_Definition(definition) {}
  CSubUnit(const CSubUnit&) = delete;
  CSubUnit& operator=(const CSubUnit&) = delete;
  virtual ~CSubUnit() = default;

  const CSubUnitDefinition* GetDefinition() const { return m_Definition; }
  // Another type takes the sub-unit's place; what the type decides follows once the unit model computes it.
  void Retype(const CSubUnitDefinition* definition) { m_Definition = definition; }

  // --- Name and manpower strength (unit/unitplacement.cpp) ---
  // Until unit names are kept per country, a plain text.
  const CString& GetName() const { return m_Name; }
  void SetName(const CString& name) { m_Name = name; }
  CFixedPoint GetManpowerStrength() const { return m_ManpowerStrength; }
  // Clamped to 0 .. the type's maximum; a sub-unit without a type holds none.
  void SetManpowerStrength(CFixedPoint strength);

private:
  const CSubUnitDefinition* m_Definition = nullptr;
  CString m_Name;
  CFixedPoint m_ManpowerStrength;
};
