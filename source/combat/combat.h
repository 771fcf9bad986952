// CCombat: one battle as the units see it: where it is fought, which units attack, whether its units may move and
// how fast the attackers advance. The fighting itself comes with the combat subsystem.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"

#include <cstdint>

class CProvince;
class CUnit;

class CCombat
{
public:
  enum EKind : int32_t
  {
    KIND_LAND = 0,
    KIND_NAVAL = 1,
    KIND_AIR = 2,
  };

  CCombat(EKind kind, CProvince* province) : m_Kind(kind), m_Province(province) {}

  EKind GetKind() const { return m_Kind; }
  CProvince* GetProvince() const { return m_Province; }
  const CList<CUnit*>& GetAttackers() const { return m_Attackers; }
  bool IsAttacker(const CUnit* unit) const { return m_Attackers.Contains(const_cast<CUnit*>(unit)); }
  void AddAttacker(CUnit* unit)
  {
    if (!IsAttacker(unit))
      m_Attackers.Append(unit);
  }
  // The unit gives up its attack; the battle goes on without it.
  void WithdrawAttacker(CUnit* unit) { m_Attackers.Remove(unit); }
  // Land and air battles let their units move; a naval one from its fourth round on.
  bool AllowsMovement() const { return m_Kind != KIND_NAVAL || m_Round >= 4; }
  int32_t GetRound() const { return m_Round; }
  void SetRound(int32_t round) { m_Round = round; }
  // The movement modifier of the battle's current combat event; 0 without one.
  CFixedPoint GetEventMovementModifier() const { return m_EventMovement; }
  void SetEventMovementModifier(CFixedPoint modifier) { m_EventMovement = modifier; }

private:
  EKind m_Kind;
  CProvince* m_Province;
  CList<CUnit*> m_Attackers;
  int32_t m_Round = 0;
  CFixedPoint m_EventMovement;
};
