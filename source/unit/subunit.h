// CSubUnit: a regiment, ship, wing or stored missile of a unit or a building. So far what the game state and
// the buildings keep of it: its definition, and the ships sunk during a game, which the game state owns and
// deletes with the game.
#pragma once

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

private:
  const CSubUnitDefinition* m_Definition = nullptr;
};
