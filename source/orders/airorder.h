// CAirOrder: what every mission of an air group shares: the mission area built from a target province and a
// shape, the wing quotas, the sortie's current target, the readiness by stance, the hourly step that keeps the
// group within its range and flying hours, and the way home to its base.
#pragma once

#include "orders/order.h"

#include "core/list.h"

#include <cstdint>
#include <vector>

class CProvince;
class CUnit;

class CAirOrder : public COrder
{
public:
  enum EShape : int32_t
  {
    SHAPE_POINT = 0,
    SHAPE_LINE = 1,
    SHAPE_CIRCLE = 2,
    SHAPE_CONE = 3,
    SHAPE_REGION = 4,
  };
  static constexpr float DEFAULT_RANGE = 100.0f;
  static constexpr float DEFAULT_WIDTH = 1.0471976f;

  // One quota per sub-unit type of the database, all 0.
  CAirOrder(CUnit* unit, CProvince* target);
  // The provinces of the last fill lose their visited flags.
  ~CAirOrder() override;

  // The order's keys, then "return_to_base" and "priority" once more, "provinces" for each area province and
  // each air wing type's key with its quota.
  void WriteMembers(ScriptWriter& writer) const override;
  // A "provinces" id that names no province is reported and left out; a key naming a sub-unit type is its
  // quota.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // A mission begins at the base: a group away from it (not a nuclear missile) is sent home first.
  void Start() override;
  // True while the order goes on: the group keeps its base, its range and its flying hours, and comes home.
  bool Update() override;
  // Not before the start date, with the stance's equipment strength and organisation.
  bool IsReadyForAction() const override;

  virtual bool IsTargetShapeAllowed(int32_t shape) const { return true; }
  // Appended once when the mission takes it.
  void AddAreaProvince(CProvince* province);
  virtual bool IsValidAreaProvince(const CProvince* province) const { return IsAreaProvinceInRange(province); }
  bool IsAreaProvinceInRange(const CProvince* province) const;
  // The next target among the area provinces; none for the base.
  virtual CProvince* PickTarget() { return nullptr; }

  // The shape of the next area built.
  void SetTargetShape(int32_t shape) { m_Shape = shape; }
  int32_t GetTargetShape() const { return m_Shape; }
  // With add: the province in range leaves the area if there, else joins it. Without: the area is built anew
  // towards the province as the aim (its distance the range, capped at the group's; its bearing the direction).
  void SetAreaPoint(CProvince* province, bool add);
  // Each rebuilds the area when the shape uses it.
  void SetDirection(float angle);
  void SetRange(float distance);
  void SetWidth(float angle);
  float GetDirection() const { return m_Direction; }
  float GetRange() const { return m_Range; }
  float GetWidth() const { return m_Width; }
  const CList<CProvince*>& GetAreaProvinces() const { return m_Area; }
  // Every province the last fill visited forgets it.
  void ClearVisited();
  // The depth-first fill from the province over the neighbours the group may enter, in range and within the
  // distance (thousandths) of the target province; for a cone only those whose bearing lies in it.
  void FloodArea(int32_t range, CProvince* province);
  // A wing quota less the wings of each type the group has; entries may go below 0.
  std::vector<int32_t> GetMissingWings() const;
  const std::vector<int32_t>& GetWingQuotas() const { return m_Quotas; }
  void SetWingQuota(int32_t typeIndex, int32_t quota);
  CProvince* GetCurrentTarget() const { return m_CurrentTarget; }
  void SetCurrentTarget(CProvince* province) { m_CurrentTarget = province; }

  // The flag of the way home: the order base's stays set once given, so the air order keeps its own, which it
  // can clear on arrival and which it saves after the base's.
  void ReturnToBase();
  bool IsReturningToBase() const { return m_Returning; }

  // The sortie of the strike missions against places: to the current target and home.
  void StepBombingSortie();
  // The sortie of the missions against units: from target to target while there are any.
  void StepAttackSortie();

  // The bearing of the province seen from the other in radians: atan2 of the rise and the westward run, a
  // three-quarter turn on (so from π/2 to 5π/2; the cone test takes it modulo a full turn).
  static float GetBearing(const CProvince& from, const CProvince& to);
  // Whether the bearing lies within the cone of the direction and full width.
  static bool IsBearingInCone(float bearing, float direction, float width);

private:
  void Rebuild();
  // Flies towards the current target; turns home (or halts at the base) when it would arrive in the wrong part
  // of the day.
  void FlyToCurrentTarget();
  // The mission target is held by a country no longer at war with the group's.
  bool IsTargetAtPeace(const CProvince* province) const;

  std::vector<int32_t> m_Quotas;
  CList<CProvince*> m_Area;
  CProvince* m_Aim = nullptr;
  CList<CProvince*> m_Visited;
  CProvince* m_CurrentTarget = nullptr;
  int32_t m_Shape = SHAPE_POINT;
  float m_Direction = 0.0f;
  float m_Range = DEFAULT_RANGE;
  float m_Width = DEFAULT_WIDTH;
  bool m_Returning = false;
  // "return_to_base" keys of the block read so far: the first is the order base's.
  int32_t m_ReturnKeysRead = 0;
};

// Whether the group may fly at this hour by its order's time (0 by day, 1 by night, 2 always) where it is; when
// not, a group away from its base is sent home and one moving at its base halts.
bool CheckMissionHour(CUnit& unit, int32_t time, const CProvince* province);

// The way to the province becomes the group's; when it would arrive in the wrong part of the day, a group away
// from its base turns home and one at its base halts. False, nothing changed, without a way.
bool FlyWithArrivalTest(CAirOrder& order, CUnit& unit, CProvince* province);
