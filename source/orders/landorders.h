// The orders that move land units (a move order also moves fleets): each plans a path of provinces and hands it
// to the unit, whose movement walks it, and watches the unit every hour to decide when it is done.
#pragma once

#include "orders/order.h"

// To a neighbouring province; a fleet to any province in its range.
class CMoveOrder : public COrder
{
public:
  CMoveOrder(CUnit* unit, CProvince* target) : COrder(unit, target) {}
  // A fleet's target must lie in its range; any other unit's always does.
  bool IsTargetInRange() const override;
  // An army out of battle, to a neighbour of its province; any other unit within its range; then the unit's
  // entry test of the target.
  bool IsValid() const override;
  // The way is planned once the unit's start date has come.
  void Start() override;
  // Finished in the target province; waits for the start date, plans the way at it, and then lasts while the
  // unit moves.
  bool Update() override;
  // "MOVE_ORDER_D" with WHERE the target's name.
  CString GetStatusText() const override;
  int32_t GetType() const override;
  // The plain search's way from the unit's province to the target becomes its path; without one it keeps its
  // own.
  void PlanPath();
};

// Into a land battle fought in a neighbouring enemy province.
class CSupportAttackOrder : public COrder
{
public:
  CSupportAttackOrder(CUnit* unit, CProvince* target) : COrder(unit, target) {}
  // "combat" = yes after the order's keys, once the unit has fought under it.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The target's controller is an enemy (the rebels always), the unit is out of battle and the target its
  // neighbour.
  bool IsValid() const override;
  // A moving unit stops where it is and keeps the order.
  void Start() override;
  // Waits for the start date; in battle, the attack delay once; out of the battle it joined, or with the target's
  // battle over while it is on the way, it stops and the order ends; after its delay it heads for the target's
  // battle.
  bool Update() override;
  // "SUPPORT_ATTACK_D" with WHERE the target's name.
  CString GetStatusText() const override;
  int32_t GetType() const override;
  bool HasFought() const { return m_Combat; }

private:
  bool m_Combat = false;
};

// To a province of one's own or of a country not at war with one's own, by the way that keeps out of enemies.
class CStrategicRedeploymentOrder : public COrder
{
public:
  CStrategicRedeploymentOrder(CUnit* unit, CProvince* target) : COrder(unit, target) {}
  // The target not in enemy hands, the unit out of battle, and both ends in owner areas of a province or more.
  bool IsValid() const override;
  void Start() override { PlanPath(); }
  // Finished in the target; each hour of the journey a fresh attack delay; a battle ends it; a unit that stopped
  // short plans again, and the order ends when no safe way is left.
  bool Update() override;
  // "STRAT_REDEP_D" with UNIT the target's name.
  CString GetStatusText() const override;
  int32_t GetType() const override;
  // True before the start date and while the unit's path already ends in the target; else whether the safe
  // search found a way, which becomes the unit's path.
  bool PlanPath();
};
