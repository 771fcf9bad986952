// The air strike missions: bombings of places (strategic bombing, logistical strike, runway cratering,
// installation and port strikes) flown as bombing sorties, and attacks on units (interdiction, ground attack,
// naval strike, air convoy raid) flown as attack sorties. Each picks its next target among its area provinces
// and answers the bombing's questions about what it damages.
#pragma once

#include "orders/airorder.h"

#include <cstdint>
#include <vector>

class CBuilding;
class CCountry;

class CStrikeMission : public CAirOrder
{
public:
  using CAirOrder::CAirOrder;
  bool UsesMissionArea() const override { return true; }
  bool IsMission() const override { return true; }
  // Home first when away from the base, then the sortie's first step.
  void Start() override;
  // Ends without a base; else the sortie's step, then the air order's.
  bool Update() override;
  // The mission's short text with the returning, attacking (with the target) or waiting text.
  CString GetStatusText() const override;
  CString GetDescription() const override;
  // The current target, for the missions that strike places.
  bool IsMissionTarget(const CProvince* province) const override { return province != nullptr && province == GetCurrentTarget(); }

protected:
  // The attack sortie instead of the bombing sortie.
  virtual bool AttacksUnits() const { return false; }
  virtual const char* GetStatusKey() const = 0;
  virtual const char* GetDescriptionKey() const = 0;
  // The argument the status text fills: TYPE, or UNIT for the air convoy raid.
  virtual const char* GetStatusArgument() const { return "TYPE"; }
  // The state text of a group under way to its target (with the target's name as "PROV"); null for none.
  virtual const char* GetAttackingKey() const { return "STRAT_BOMB_ATTACKING"; }
  const CCountry* GetCountry() const;
  // The province's controller is at war with the group's country.
  bool IsAtWar(const CProvince* province) const;
  static bool IsLand(const CProvince* province);
  // The mission's place value × 1000 over the province's local anti-air (undivided without any).
  static int64_t ByAntiAir(CFixedPoint value, const CProvince& province);
  // The best of the area provinces that pass IsValidAreaProvince by the score, the first of equal ones.
  CProvince* PickBestPlace(int64_t (*score)(const CStrikeMission&, const CProvince&)) const;
  // The area province after the current target (the first after the last or without one; the current target
  // itself when it is not in the area).
  CProvince* GetFollower() const;
  bool HasSortieDelay() const;
  // The province holds no enemy in sight: fog of war on and the group's country sees it below level 2.
  bool IsHidden(const CProvince& province) const;
};

// A bombing of places: the building kinds it damages by their modifier, the goods of stock and production.
class CPlaceStrikeMission : public CStrikeMission
{
public:
  using CStrikeMission::CStrikeMission;
  bool IsStrikeMission() const override { return true; }
  // A building type whose modifier is one of the mission's two.
  bool IsTargetBuilding(const CBuilding* building) const override;
  // The land target held by an enemy, and a group that bombs strategically.
  bool IsValid() const override;
  // Held by an enemy, or sea.
  bool IsValidAreaProvince(const CProvince* province) const override;

protected:
  virtual int32_t GetBuildingModifier() const = 0;
};

class CStrategicBombOrder : public CPlaceStrikeMission
{
public:
  using CPlaceStrikeMission::CPlaceStrikeMission;
  int32_t GetType() const override;
  // The production of crude oil, metal, energy and rare materials.
  bool IsTargetCategory(int32_t category) const override { return category >= 3 && category <= 6; }
  // Production and industry over anti-air.
  CProvince* PickTarget() override;

protected:
  int32_t GetBuildingModifier() const override;
  const char* GetStatusKey() const override { return "STRAT_BOMB_SHORT_DESC"; }
  const char* GetDescriptionKey() const override { return "STRAT_BOMB_DESC"; }
};

class CBombLogisiticsOrder : public CPlaceStrikeMission
{
public:
  using CPlaceStrikeMission::CPlaceStrikeMission;
  int32_t GetType() const override;
  // The stock of supplies and fuel.
  bool IsTargetKind(int32_t kind) const override { return kind == 0 || kind == 1; }
  // Also: supplies or fuel in stock, or an infrastructure building.
  bool IsValidAreaProvince(const CProvince* province) const override;
  // Supplies and infrastructure over anti-air.
  CProvince* PickTarget() override;

protected:
  int32_t GetBuildingModifier() const override;
  const char* GetStatusKey() const override { return "LOG_BOMB_SHORT_DESC"; }
  const char* GetDescriptionKey() const override { return "LOG_BOMB_DESC"; }
};

class CBombRunwayOrder : public CPlaceStrikeMission
{
public:
  using CPlaceStrikeMission::CPlaceStrikeMission;
  int32_t GetType() const override;
  bool AttacksAtBase() const override { return true; }
  // Also: an air base.
  bool IsValidAreaProvince(const CProvince* province) const override;
  // A group that bombs strategically, and an enemy air base in the area.
  bool IsValidForArea(std::vector<CProvince*> area) const override;
  // The units based there over anti-air.
  CProvince* PickTarget() override;

protected:
  int32_t GetBuildingModifier() const override;
  const char* GetStatusKey() const override { return "AIRFIELD_BOMB_SHORT_DESC"; }
  const char* GetDescriptionKey() const override { return "AIRFIELD_BOMB_DESC"; }
};

class CBombInstallationOrder : public CPlaceStrikeMission
{
public:
  using CPlaceStrikeMission::CPlaceStrikeMission;
  int32_t GetType() const override;
  bool AttacksAtBase() const override { return true; }
  // The radar level over anti-air.
  CProvince* PickTarget() override;

protected:
  int32_t GetBuildingModifier() const override;
  const char* GetStatusKey() const override { return "INSTALLATION_BOMB_SHORT_DESC"; }
  const char* GetDescriptionKey() const override { return "INSTALLATION_BOMB_DESC"; }
};

class CPortStrikeOrder : public CPlaceStrikeMission
{
public:
  using CPlaceStrikeMission::CPlaceStrikeMission;
  int32_t GetType() const override;
  bool EngagesAtSea() const override { return true; }
  // A land target.
  bool IsValid() const override;
  // Held by an enemy.
  bool IsValidAreaProvince(const CProvince* province) const override;
  // An enemy naval base in the area.
  bool IsValidForArea(std::vector<CProvince*> area) const override;
  // The ships in port and the naval capacity, undivided.
  CProvince* PickTarget() override;

protected:
  int32_t GetBuildingModifier() const override;
  const char* GetStatusKey() const override { return "PORTSTRIKE_BOMB_SHORT_DESC"; }
  const char* GetDescriptionKey() const override { return "PORTSTRIKE_BOMB_DESC"; }
};

// The attacks on units.
class CUnitStrikeMission : public CStrikeMission
{
public:
  using CStrikeMission::CStrikeMission;

protected:
  bool AttacksUnits() const override { return true; }
  // The army value of the enemy armies in the province, in their order: 100 × their strength ratios each, the
  // running total divided by 100 after an army that does not pass the test.
  int64_t ArmyValue(const CProvince& province, bool (*active)(const CUnit&)) const;
};

class CAirInterdictionOrder : public CUnitStrikeMission
{
public:
  using CUnitStrikeMission::CUnitStrikeMission;
  int32_t GetType() const override;
  bool AttacksLandUnits() const override { return true; }
  // A land target held by an enemy.
  bool IsValid() const override;
  bool IsValidAreaProvince(const CProvince* province) const override;
  // In sight with units: the current target, or one with an enemy army on the move.
  bool IsMissionTarget(const CProvince* province) const override;
  // The last province whose armies on the move score above -1000 (the follower during a sortie delay).
  CProvince* PickTarget() override;

protected:
  const char* GetStatusKey() const override { return "INTERDICT_BOMB_SHORT_DESC"; }
  const char* GetDescriptionKey() const override { return "INTERDICT_BOMB_DESC"; }
};

class CGroundAttackOrder : public CUnitStrikeMission
{
public:
  using CUnitStrikeMission::CUnitStrikeMission;
  int32_t GetType() const override;
  bool AttacksLandUnits() const override { return true; }
  bool SupportsGroundCombat() const override { return true; }
  bool IsValid() const override;
  // Land.
  bool IsValidAreaProvince(const CProvince* province) const override;
  // The current target, or one in sight with an enemy army engaged in battle.
  bool IsMissionTarget(const CProvince* province) const override;
  // The province after the current one, unless that is the current target and a province scores (its armies
  // in battle against the planes already there); none during a sortie delay.
  CProvince* PickTarget() override;

protected:
  const char* GetStatusKey() const override { return "GROUNDATTACK_BOMB_SHORT_DESC"; }
  const char* GetDescriptionKey() const override { return "GROUNDATTACK_BOMB_DESC"; }
};

class CNavalStrikeOrder : public CUnitStrikeMission
{
public:
  using CUnitStrikeMission::CUnitStrikeMission;
  int32_t GetType() const override;
  bool IsStrikeMission() const override { return true; }
  bool EngagesAtSea() const override { return true; }
  bool AttacksAtBase() const override { return true; }
  // A sea target.
  bool IsValid() const override;
  // An open sea zone.
  bool IsValidAreaProvince(const CProvince* province) const override;
  // The enemy ships there; the follower while no sortie delay holds the group.
  CProvince* PickTarget() override;

protected:
  const char* GetStatusKey() const override { return "NAVALSTRIKE_BOMB_SHORT_DESC"; }
  const char* GetDescriptionKey() const override { return "NAVALSTRIKE_BOMB_DESC"; }
};

class CAirConvoyRaid : public CUnitStrikeMission
{
public:
  using CUnitStrikeMission::CUnitStrikeMission;
  int32_t GetType() const override;
  bool IsValid() const override;
  bool IsValidAreaProvince(const CProvince*) const override { return true; }
  bool IsMissionTarget(const CProvince*) const override { return false; }
  // The sea zone with the most enemy convoys passing, the first of equal ones; never where the group is.
  CProvince* PickTarget() override;
  // Counts its raid hours down: at its target once they run out the raid comes, and they restart at 12.
  bool Update() override;
  int32_t GetRaidCountdown() const { return m_RaidCountdown; }
  // Whether the hour's step raided.
  bool HasRaidedThisHour() const { return m_Raided; }

protected:
  const char* GetStatusKey() const override { return "AIR_CONVOY_SHORT_DESC"; }
  const char* GetDescriptionKey() const override { return "AIR_CONVOY_DESC"; }
  const char* GetStatusArgument() const override { return "UNIT"; }

private:
  int32_t m_RaidCountdown = 0;
  bool m_Raided = false;
};
