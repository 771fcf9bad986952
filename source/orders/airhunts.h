// The air missions against aircraft and the air watch: CAirInterceptOrder waits at its base and flies against the
// strongest enemy air group that enters, or is about to enter, the area it covers; CAirPatrol flies from province
// to province of its area and engages the enemy air groups it finds there; CAirSurv flies to the area province its
// country sees least.
#pragma once

#include "orders/strikemissions.h"

#include "script/id.h"

#include <cstdint>
#include <vector>

// The strongest enemy air group in the watched provinces: standing in an area province, or, moving outside the
// area, due in one within its next three steps (that one its interception point, when asked for).
struct SAirQuarry
{
  CUnit* unit = nullptr;
  CProvince* point = nullptr;
};

class CAirHuntMission : public CStrikeMission
{
public:
  using CStrikeMission::CStrikeMission;
  bool CanScramble() const override { return true; }
  // Home first when away from its base, then the mission's own step.
  void Start() override;
  // Ends without a base; else the mission's step, then the air order's.
  bool Update() override;

  // The unit hunted; null when its id names no unit.
  CUnit* GetQuarry() const;

protected:
  virtual void Step() = 0;
  SAirQuarry FindQuarry(const std::vector<CProvince*>& watched, bool withPoint) const;
  bool IsAreaProvince(const CProvince* province) const;
  // The way to the province becomes the group's, and it the current target; false, nothing changed, without one.
  bool FlyTo(CProvince* province);
  void SetQuarry(const CUnit* unit);
  const char* GetStatusKey() const override = 0;
  const char* GetAttackingKey() const override { return "AIRSUP_ATTACKING"; }

private:
  CID m_Quarry;
};

class CAirInterceptOrder : public CAirHuntMission
{
public:
  using CAirHuntMission::CAirHuntMission;
  int32_t GetType() const override;
  bool AttacksAtBase() const override { return true; }
  // The group may be in the target province.
  bool IsValid() const override;
  void Start() override;
  void AfterRead() override { BuildCoverage(); }

  // The area provinces, each followed by its neighbours and theirs, each province once.
  void BuildCoverage();
  const std::vector<CProvince*>& GetCoverage() const { return m_Coverage; }
  CProvince* GetInterceptionPoint() const { return m_Point; }

protected:
  void Step() override;
  const char* GetStatusKey() const override { return "INTERCEPT_SHORT_DESC"; }
  const char* GetDescriptionKey() const override { return "INTERCEPT_DESC"; }

private:
  void Hunt();
  void Chase();
  bool IsCovered(const CProvince* province) const;

  std::vector<CProvince*> m_Coverage;
  CProvince* m_Point = nullptr;
};

class CAirPatrol : public CAirHuntMission
{
public:
  using CAirHuntMission::CAirHuntMission;
  int32_t GetType() const override;
  // The group may be in the target province.
  bool IsValid() const override;
  CProvince* GetPatrolPoint() const { return m_PatrolPoint; }

protected:
  void Step() override;
  const char* GetStatusKey() const override { return "AIRSUP_SHORT_DESC"; }
  const char* GetDescriptionKey() const override { return "AIRSUP_DESC"; }

private:
  // The area province after the province (the first after the last, or for none).
  CProvince* After(const CProvince* province) const;
  SAirQuarry Search() const;

  CProvince* m_PatrolPoint = nullptr;
};

class CAirSurv : public CAirHuntMission
{
public:
  using CAirHuntMission::CAirHuntMission;
  int32_t GetType() const override;
  bool IsValid() const override { return true; }
  // The target province's watch starts anew.
  void Start() override;
  // The valid area province its country sees least (below 8, below 9 with an early-warning wing), passing enemy
  // provinces that hold fighters; the first of equal ones.
  CProvince* PickTarget() override;

protected:
  void Step() override;
  const char* GetStatusKey() const override { return "AIRSURV_SHORT_DESC"; }
  const char* GetAttackingKey() const override { return nullptr; }
  const char* GetDescriptionKey() const override { return "AIRSURV_DESC"; }
};
