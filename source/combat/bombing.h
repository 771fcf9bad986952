// CBombing: a battle in which air units attack a province (a ground bombing), its land units or its ships. Its
// attacking side is the bombers, its defending side the bombed target, which only shoots back and is never
// beaten; a bombing lasts four hours at most and ends with the bombers' report.
#pragma once

#include "combat/combat.h"
#include "combat/combatant.h"

#include <vector>

// The air units that bomb: what their wings destroyed of the province's buildings, stockpile and production,
// and the equipment damage they dealt.
class CBomberCombatant : public CCombatant
{
public:
  // One entry per building type of the database loaded now, one per goods for the two goods vectors.
  CBomberCombatant(CCombat* combat, bool attacker);

  void WriteMembers(ScriptWriter& writer) const override;
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Every unit in list order picks its own targets by its order, then each of its wings attacks one of them
  // and makes its strategic passes over the province (combat/bombingfire.cpp).
  void FireAt(CCombatant& enemy) override;
  // Per wing: a naval target's surprise, difficulty, the unit's air battles elsewhere, supply, experience, a
  // ground attack beside land battles, mission efficiency, radio, dissent, stacking, radar, weather, night and
  // leader.
  void PrepareRound(CCombatant& enemy, bool flag) override;
  // At the bombing's end: the report of what was destroyed to the players on either side (while the first unit's
  // order is active), then the rockets are spent.
  void BombingStep() override;

  const std::vector<CFixedPoint>& GetBuildingDamage() const { return m_BuildingDamage; }
  std::vector<CFixedPoint>& GetBuildingDamage() { return m_BuildingDamage; }
  const std::vector<CFixedPoint>& GetStockpileDamage() const { return m_StockpileDamage; }
  std::vector<CFixedPoint>& GetStockpileDamage() { return m_StockpileDamage; }
  const std::vector<CFixedPoint>& GetProductionDamage() const { return m_ProductionDamage; }
  std::vector<CFixedPoint>& GetProductionDamage() { return m_ProductionDamage; }
  CFixedPoint GetStrengthDamage() const { return m_StrengthDamage; }
  void SetStrengthDamage(CFixedPoint damage) { m_StrengthDamage = damage; }

  // The enemy armies fighting in battles, each whole on a draw: its chance the owner's front or reserve focus.
  void CollectSupportTargets(const CUnit& unit, const CCombatant& enemy);
  // The enemy sub-units the unit's order strikes: aircraft at their base, armies, ships (each on a draw of the
  // leader's skill unless the order raids convoys).
  void CollectStrikeTargets(const CUnit& unit, const CCombatant& enemy);
  // One target drawn for the whole wing, hit shot by shot against its compounding defence.
  void WingAttack(CSubUnit& wing);
  // One pass or more, each taking a drawn share of the goods, production and buildings the order targets.
  void StrategicAttack(CSubUnit& wing);

private:
  std::vector<CFixedPoint> m_BuildingDamage;
  std::vector<CFixedPoint> m_StockpileDamage;
  std::vector<CFixedPoint> m_ProductionDamage;
  CFixedPoint m_StrengthDamage;
};

// What is bombed: the province's units shoot back and the side is never beaten.
class CBombTargetCombatant : public CCombatant
{
public:
  using CCombatant::CCombatant;
  bool IsBeaten() const override { return false; }
  // The province's anti-air alone.
  void FireAt(CCombatant& enemy) override;
  // Per sub-unit: difficulty, capital ships short of screens, the province's forts, experience, mission
  // efficiency, supply, radio, dissent, crowding, night and leader.
  void PrepareRound(CCombatant& enemy, bool flag) override;
  // Every living enemy wing, at most the list's capacity.
  void CollectTargets(const CCombatant& enemy) { CollectLiveTargets(enemy); }
  // The anti-air of the friendly units in the province (and in its port) and the province's own, at random
  // wings of the list.
  void FireAntiAir(CCombatant& enemy);
};

class CGroundTargetCombatant : public CBombTargetCombatant
{
public:
  using CBombTargetCombatant::CBombTargetCombatant;
};

class CLandTargetCombatant : public CBombTargetCombatant
{
public:
  using CBombTargetCombatant::CBombTargetCombatant;
  // Only with wings to shoot at: the province's anti-air, then each unit's own.
  void FireAt(CCombatant& enemy) override;
};

class CNavalTargetCombatant : public CBombTargetCombatant
{
public:
  using CBombTargetCombatant::CBombTargetCombatant;
  bool IsNavalTarget() const override { return true; }
  // Only with wings to shoot at: the province's anti-air, then each ship's own.
  void FireAt(CCombatant& enemy) override;
};

class CBombing : public CCombat
{
public:
  // Here, while it still answers as a bombing: its units hold it apart from their battles.
  ~CBombing() override { RemoveFromUnits(); }
  bool IsBombing() const override { return true; }
  // The bombers and the target side of the kind.
  void CreateCombatants() override;
  // The units forget it too.
  void Detach() override;
  // The common hour of a battle; over as a battle is, or after its fourth hour.
  bool HourlyUpdate() override;
};

class CGroundBombing : public CBombing
{
public:
  // Its defender is the province's controller, units or none.
  bool IsHostile() const override { return true; }
  int32_t GetTypeToken() const override;
  int32_t GetKind() const override { return KIND_GROUND_BOMBING; }
};

class CLandBombing : public CBombing
{
public:
  int32_t GetTypeToken() const override;
  int32_t GetKind() const override { return KIND_LAND_BOMBING; }
};

class CNavalBombing : public CBombing
{
public:
  int32_t GetTypeToken() const override;
  int32_t GetKind() const override { return KIND_NAVAL_BOMBING; }
};
