// CBombing: a battle in which air units attack a province (a ground bombing), its land units or its ships. Its
// attacking side is the bombers, its defending side the bombed target, which only shoots back and is never
// beaten; so far a bombing is over after its first hour.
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
  // The bombers' fire comes with the bombing's fire; until then they drop nothing.
  void FireAt(CCombatant&) override {}
  // Per wing: a naval target's surprise, difficulty, the unit's air battles elsewhere, supply, experience, a
  // ground attack beside land battles, mission efficiency, radio, dissent, stacking, radar, weather, night and
  // leader.
  void PrepareRound(CCombatant& enemy, bool flag) override;

  const std::vector<CFixedPoint>& GetBuildingDamage() const { return m_BuildingDamage; }
  std::vector<CFixedPoint>& GetBuildingDamage() { return m_BuildingDamage; }
  const std::vector<CFixedPoint>& GetStockpileDamage() const { return m_StockpileDamage; }
  std::vector<CFixedPoint>& GetStockpileDamage() { return m_StockpileDamage; }
  const std::vector<CFixedPoint>& GetProductionDamage() const { return m_ProductionDamage; }
  std::vector<CFixedPoint>& GetProductionDamage() { return m_ProductionDamage; }
  CFixedPoint GetStrengthDamage() const { return m_StrengthDamage; }
  void SetStrengthDamage(CFixedPoint damage) { m_StrengthDamage = damage; }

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
  // The target's fire comes with the bombing's fire; until then it shoots nothing.
  void FireAt(CCombatant&) override {}
  // Per sub-unit: difficulty, capital ships short of screens, the province's forts, experience, mission
  // efficiency, supply, radio, dissent, crowding, night and leader.
  void PrepareRound(CCombatant& enemy, bool flag) override;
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
};

class CNavalTargetCombatant : public CBombTargetCombatant
{
public:
  using CBombTargetCombatant::CBombTargetCombatant;
  bool IsNavalTarget() const override { return true; }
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
  // The hour is counted; the bombing is over.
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
