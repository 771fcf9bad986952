// CNavalOrder: what every mission of a fleet shares: its saved counts of ships by class, its priority and
// targeting mode, the repair test and the run to the nearest friendly naval base, the search for a fleet to
// intercept, and the common start of a mission's hour.
#pragma once

#include "orders/order.h"

#include "core/list.h"

#include <cstdint>

class CProvince;
class CUnit;

class CNavalOrder : public COrder
{
public:
  struct SShipCounts
  {
    int32_t capital = 0;
    int32_t submarines = 0;
    int32_t other = 0;
    bool operator==(const SShipCounts&) const = default;
  };
  // How a mission's hour begins.
  enum EHourStart
  {
    HOUR_END_ORDER,  // no base: the order ends
    HOUR_HOLD,       // in battle or returning home: nothing this hour
    HOUR_REPAIRING,  // worn out: off to the nearest naval base
    HOUR_ACT,        // the mission's own step follows
  };

  // The ships counted.
  CNavalOrder(CUnit* unit, CProvince* target);

  // The order's keys, then "return_to_base" and "priority" once more with the naval values, "capital",
  // "sub_unit", "other" and "targeting_mode".
  void WriteMembers(ScriptWriter& writer) const override;
  // The first "return_to_base" and "priority" of a block are the order base's, the later ones the naval
  // values, so that both come back as saved.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Within the fleet's range from its base.
  bool IsTargetInRange() const override;
  // Ends without a base, and once home after being sent there by a load.
  bool Update() override;
  // The type's name, " :" and the target province's name.
  CString GetStatusText() const override;
  int32_t GetNavalPriority() const override { return m_NavalPriority; }
  bool IsNavalOrder() const override { return true; }

  void SetNavalPriority(int32_t priority) { m_NavalPriority = priority; }
  int32_t GetTargetingMode() const { return m_TargetingMode; }
  void SetTargetingMode(int32_t mode) { m_TargetingMode = mode; }
  bool IsNavalReturn() const { return m_NavalReturn; }
  // Capital ships, submarines and the other ships but transports.
  void CountShips();
  SShipCounts GetShipCounts();
  // A player's fleet whose damaged ships (losses above the stance's threshold) are as many as its sound ones,
  // or a fleet without ships; never a computer's.
  bool NeedsRepairs() const;
  // The safe way to the nearest naval base of the owner (of its faction's members when in one).
  void GoToNearestNavalBase();
  // The fleet stands at the target province or next to it.
  bool IsInPatrolArea(const CProvince* province) const;
  // Without a base the order ends; in battle or returning it holds; worn out it goes for repairs.
  EHourStart BeginMissionHour();

private:
  bool m_NavalReturn = false;
  int32_t m_NavalPriority = 0;
  SShipCounts m_Counts;
  int32_t m_TargetingMode = 0;
  // "return_to_base" and "priority" keys of the block read so far.
  int32_t m_ReturnKeysRead = 0;
  int32_t m_PriorityKeysRead = 0;
};

// The enemy fleet in the sea province that the fleet would attack: at war with it, found by the interception
// test and of no higher combat value; the one of the largest strength ratios, the first of equal ones.
CUnit* FindInterceptTarget(CUnit& fleet, const CProvince* province, const COrder* order);
// The sweep around the target sea zone of a fleet in its area and not moving: back to the target after the last
// neighbour (the index returning to 0), else on to the neighbour at the index, which moves on by one; a land
// neighbour, and with a range order one out of the fleet's range, is skipped for the hour. Each move by the safe
// naval search.
void SweepArea(CUnit& fleet, CProvince& target, int32_t& index, const COrder* rangeOrder);
// Sets the way to the province from the given one (the safe naval way with safe), unless the fleet stays
// where it already is; false without a way.
bool RouteFleet(CProvince* province, CUnit& fleet, CProvince* from, bool safe, bool replace, bool stay);
bool RouteFleetIfElsewhere(CProvince* province, CUnit& fleet, bool safe, bool stay);
// The listed province of the smallest naval distance from the province, sea or land as asked; the first of
// equal ones, null for none.
CProvince* FindNearestListedProvince(const CProvince* from, const CList<int32_t>& ids, bool sea);
