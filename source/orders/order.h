// COrder: what a unit has been told to do; the unit owns it and always holds one, and saves it under its type's
// keyword while it is active. CNullOrder: the order of a unit with nothing to do, never finished and never saved.
// CMoveOrder: a step to a neighbouring province (for a fleet, any in range). CreateOrder: the order of a type
// keyword.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "script/id.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>

class CProvince;
class CUnit;

class COrder : public CPersistent
{
public:
  // Starting and ending at the current hour, defensive, without organisation limit, by day and night.
  COrder(CUnit* unit, CProvince* target);
  COrder(const COrder&) = delete;
  COrder& operator=(const COrder&) = delete;
  ~COrder() override = default;

  CUnit* GetUnit() const { return m_Unit; }
  // The province the order leads to (saved as "province"); null for the null order.
  CProvince* GetProvince() const { return m_Target; }

  // "province" (when set), "target" (when set), "stance", "start_date", "death_date", "return_to_base", "time",
  // "priority", "stop".
  void WriteMembers(ScriptWriter& writer) const override;
  // The keys it writes; a province outside the game state's table is reported and leaves none.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // Whether the order can be given to its unit now.
  virtual bool IsValid() const = 0;
  // Once, when the order becomes the unit's.
  virtual void Start() = 0;
  // One hour's step: true while the order goes on, false once it has finished.
  virtual bool Update() = 0;
  // The order type's keyword.
  virtual int32_t GetType() const = 0;
  // Once a day while the order is active.
  virtual void DailyUpdate() {}
  // False for the null order alone.
  virtual bool IsActive() const { return true; }

  // 0 aggressive, 1 defensive, 2 passive.
  int32_t GetStance() const { return m_Stance; }
  void SetStance(int32_t stance) { m_Stance = stance; }
  // The organisation below which the unit gives up the order; -1.000 for none.
  CFixedPoint GetStop() const { return m_Stop; }
  void SetStop(CFixedPoint stop) { m_Stop = stop; }
  const CTorDate& GetStartDate() const { return m_StartDate; }
  void SetStartDate(const CTorDate& date) { m_StartDate = date; }
  const CTorDate& GetDeathDate() const { return m_DeathDate; }
  void SetDeathDate(const CTorDate& date) { m_DeathDate = date; }
  // 0 by day only, 1 by night only, 2 both.
  int32_t GetTime() const { return m_Time; }
  void SetTime(int32_t time) { m_Time = time; }
  int32_t GetPriority() const { return m_Priority; }
  // The object the order follows (a unit a mission shadows); the null id for none.
  const CID& GetTargetId() const { return m_TargetId; }
  void SetTargetId(const CID& id) { m_TargetId = id; }
  bool IsReturningToBase() const { return m_ReturnToBase; }

private:
  CUnit* m_Unit;
  CProvince* m_Target;
  CID m_TargetId;
  bool m_ReturnToBase = false;
  int32_t m_Priority = 0;
  int32_t m_Stance = 1;
  CFixedPoint m_Stop = -CFixedPoint::One();
  CTorDate m_StartDate;
  CTorDate m_DeathDate;
  int32_t m_Time = 2;
};

class CNullOrder : public COrder
{
public:
  // Never with a target.
  explicit CNullOrder(CUnit* unit) : COrder(unit, nullptr) {}
  bool IsValid() const override { return true; }
  void Start() override {}
  // Never finishes. An idle air group's way home to its base comes with the unit's movement.
  bool Update() override { return true; }
  int32_t GetType() const override;
  bool IsActive() const override { return false; }
};

class CMoveOrder : public COrder
{
public:
  CMoveOrder(CUnit* unit, CProvince* target) : COrder(unit, target) {}
  // An army out of battle, to a neighbour of its province; any other unit to a province it may enter.
  bool IsValid() const override;
  // The way is planned once the unit's hold date has come.
  void Start() override;
  // Finished in the target province; waits for the hold date, plans the way at it, and then lasts while the
  // unit moves.
  bool Update() override;
  int32_t GetType() const override;

private:
  // The unit walks the way once it keeps a path; until then it stands where it is.
  void PlanPath() {}
};

// The order of the type keyword for the unit and target province: the null order (without target) for "none", a
// move for "move_order", the rebases for "rebase" and "rebase_air"; null for any other keyword until its order
// class exists.
std::unique_ptr<COrder> CreateOrder(CUnit* unit, int32_t typeToken, CProvince* target);
