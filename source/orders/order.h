// COrder: what a unit has been told to do; the unit owns it and always holds one, and saves it under its type's
// keyword while it is active. CNullOrder: the order of a unit with nothing to do, never finished and never saved.
// CStandInOrder: an order type whose work is not built yet; it keeps its type and the shared members.
#pragma once

#include "core/date.h"
#include "core/fixedpoint.h"
#include "core/string.h"
#include "script/id.h"
#include "script/persistent.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBuilding;
class CProvince;
class CUnit;

// Its virtual operations stand in the order of its table: the persistent object's, then the order's own.
class COrder : public CPersistent
{
public:
  // Starting and ending at the current hour, defensive, without organisation limit, by day and night.
  COrder(CUnit* unit, CProvince* target);
  COrder(const COrder&) = delete;
  COrder& operator=(const COrder&) = delete;
  ~COrder() override = default;

  // "province" (when set), "target" (when set), "stance", "start_date", "death_date", "return_to_base", "time",
  // "priority", "stop".
  void WriteMembers(ScriptWriter& writer) const override;
  // The keys it writes; a province outside the game state's table is reported and leaves none.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // The texts of the order's type.
  virtual CString GetName() const;
  virtual CString GetDescription() const;
  virtual bool IsTargetInRange() const { return true; }
  virtual bool IsNuclearMission() const { return false; }
  // The area is not looked at: whether the order itself may be given.
  virtual bool IsValidForArea(std::vector<CProvince*> area) const;
  // Whether the order can be given to its unit now.
  virtual bool IsValid() const = 0;
  // Once, when the order becomes the unit's.
  virtual void Start() = 0;
  // One hour's step: true while the order goes on, false once it has finished.
  virtual bool Update() = 0;
  // What the unit is doing, for display.
  virtual CString GetStatusText() const = 0;
  // The order type's keyword.
  virtual int32_t GetType() const = 0;
  // The missions' questions to combat; no for every land order.
  virtual bool IsMissionTarget(const CProvince* province) const { return false; }
  virtual int32_t GetNavalPriority() const { return 0; }
  // 0 aggressive, 1 defensive, 2 passive.
  virtual int32_t GetStance() const { return m_Stance; }
  virtual bool IsMission() const { return false; }
  virtual bool IsNavalOrder() const { return false; }
  // Whether the order is handed a list of area provinces when it is given.
  virtual bool UsesMissionArea() const { return false; }
  // Once a day while the order is active.
  virtual void DailyUpdate() {}
  // False for the null order alone.
  virtual bool IsActive() const { return true; }
  virtual bool IsReadyForAction() const { return false; }
  virtual bool IsStrikeMission() const { return false; }
  virtual bool EngagesAtSea() const { return false; }
  virtual bool AttacksLandUnits() const { return false; }
  virtual bool AttacksAtBase() const { return false; }
  virtual bool IsTargetBuilding(const CBuilding* building) const { return false; }
  virtual bool IsTargetKind(int32_t kind) const { return false; }
  virtual bool IsTargetCategory(int32_t category) const { return false; }
  virtual bool SupportsGroundCombat() const { return false; }
  virtual bool CanScramble() const { return false; }

  CUnit* GetUnit() const { return m_Unit; }
  // An order window tries one probe order on each selected unit in turn.
  void SetUnit(CUnit* unit) { m_Unit = unit; }
  // The province the order leads to (saved as "province"); null for the null order.
  CProvince* GetProvince() const { return m_Target; }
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
  void SetPriority(int32_t priority) { m_Priority = priority; }
  // The object the order follows (a unit a mission shadows); the null id for none.
  const CID& GetTargetId() const { return m_TargetId; }
  void SetTargetId(const CID& id) { m_TargetId = id; }
  bool IsReturningToBase() const { return m_ReturnToBase; }
  // Marks the order as sent home; a unit away from its base's province takes the plain search's way there, and
  // keeps the way it had when there is none.
  void ReturnToBase();
  // The owner country's technology values for the order's type; 0 without a country.
  CFixedPoint GetEfficiency() const;
  CFixedPoint GetReductionModifier() const;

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
  CString GetDescription() const override { return CString(); }
  bool IsValid() const override { return true; }
  void Start() override {}
  // Never finishes. An idle air group away from its base, out of battle and not moving, takes the plain search's
  // way home.
  bool Update() override;
  // The name of "none", looked up once for each text database.
  CString GetStatusText() const override;
  int32_t GetType() const override;
  bool IsActive() const override { return false; }
};

// The order of a type whose own rules are not built yet: it cannot be given, never finishes and keeps what it
// read, so a loaded game carries it on as it came.
class CStandInOrder : public COrder
{
public:
  CStandInOrder(CUnit* unit, CProvince* target, int32_t type) : COrder(unit, target), m_Type(type) {}
  bool IsValid() const override { return false; }
  void Start() override {}
  bool Update() override { return true; }
  CString GetStatusText() const override { return GetName(); }
  int32_t GetType() const override { return m_Type; }

private:
  int32_t m_Type;
};
