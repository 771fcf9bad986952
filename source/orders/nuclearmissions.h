// The two air missions that deliver nuclear weapons: bombers that arm their wings, fly to an enemy province and
// hand the strike to their country's nuclear forces (CNukeMission), and a ballistic missile that flies to its
// target, where a missile defence of the target's region may shoot it down, and is used up (CNuclearStrikeOrder).
#pragma once

#include "orders/airorder.h"

#include <cstdint>

class CNukeMission : public CAirOrder
{
public:
  using CAirOrder::CAirOrder;

  // The air order's keys, then "nukes".
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  bool IsNuclearMission() const override { return m_Nukes > 0; }
  // The target is held by an enemy of the group's country (or one of them is the rebels), the group has a
  // strategic attack, and an air group carries nuclear-capable wings.
  bool IsValid() const override;
  // Arms every nuclear-capable wing that carries no weapon yet, each for one uranium of the country's pool;
  // the group does not set off.
  void Start() override;
  // The strike step: to the target, then the forces record the launch and the players hear of it.
  bool Update() override;
  CString GetStatusText() const override;
  CString GetDescription() const override;
  int32_t GetType() const override;
  bool UsesMissionArea() const override { return true; }
  bool IsTargetShapeAllowed(int32_t shape) const override { return shape == SHAPE_POINT; }

  // The weapons the mission delivers; whoever creates the mission sets them.
  int32_t GetNukes() const { return m_Nukes; }
  void SetNukes(int32_t nukes) { m_Nukes = nukes; }

private:
  void FlyToTarget();
  void SendStrikeMessage(const CProvince& target) const;

  int32_t m_Nukes = 0;
};

class CNuclearStrikeOrder : public CAirOrder
{
public:
  // The target province is the current target from the start.
  CNuclearStrikeOrder(CUnit* unit, CProvince* target);

  // The air order's keys, then "launch" (the launch site) and "distance" (the flight's, thousandths): the
  // missile's own, kept with its order since the one lives as long as the other.
  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // A loaded order flies its unit as a missile again (the unit does not save the flag).
  void AfterRead() override;
  bool IsValid() const override { return true; }
  // The missile step: to the target, then the interception test, the impact or the notice, and the missile
  // is gone.
  bool Update() override;
  CString GetStatusText() const override;
  CString GetDescription() const override;
  int32_t GetType() const override;
  bool UsesMissionArea() const override { return true; }
  bool IsMission() const override { return true; }
  bool IsValidAreaProvince(const CProvince*) const override { return true; }

  // The province the missile rose from; 0 for none.
  int32_t GetLaunchSite() const { return m_LaunchSite; }
  void SetLaunchSite(int32_t province) { m_LaunchSite = province; }
  // The length of the flight planned, thousandths of map distance.
  int64_t GetFlightDistance() const { return m_FlightDistance; }

  // The interception value of a missile against a defence: ((s + 1000) × 1000 / d) / 10, halves to even, with
  // s the defender's missile defence modifier and d the missile's air defence, both in thousandths; -1 over
  // 10 for d 0. A draw mod 100 above it shoots the missile down.
  static int32_t GetInterceptionValue(CFixedPoint defence, CFixedPoint airDefence);

private:
  int32_t m_LaunchSite = 0;
  int64_t m_FlightDistance = 0;
};
