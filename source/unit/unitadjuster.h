// CUnitAdjuster: four relative changes (attack, defence, movement, attrition) that a unit type gets in one
// situation: on a terrain, at night, against a fort, across a river, landing from the sea. 0 is no change,
// 0.100 is +10%. Read from the unit files only, never saved.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/persistent.h"

class CUnitAdjuster : public CPersistent
{
public:
  CFixedPoint GetAttack() const { return m_Attack; }
  CFixedPoint GetDefence() const { return m_Defence; }
  CFixedPoint GetMovement() const { return m_Movement; }
  CFixedPoint GetAttrition() const { return m_Attrition; }

  void Assign(const CUnitAdjuster& other) { *this = other; }
  void Add(const CUnitAdjuster& other);
  // Fixed products, truncated toward zero.
  void Scale(CFixedPoint factor);
  // Fixed quotients (value × 1000 / divisor), truncated toward zero: the average of a sum.
  void Divide(CFixedPoint divisor);

  // "attack", "defence", "movement", "attrition"; any other key is logged and its value skipped.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // Appends "<name> <colour><sign><percent>%§W" for each change other than 0, ", " between them: attack,
  // defence and movement in percent, attrition as it is; green when good for the unit, else red.
  void BuildText(CString& text) const;

private:
  CFixedPoint m_Attack;
  CFixedPoint m_Defence;
  CFixedPoint m_Movement;
  CFixedPoint m_Attrition;
};
