// CBombing: a battle in which air units attack a province (a ground bombing), its land units or its ships. So
// far the least of it: two sides that fire nothing and a bombing that is over after its first hour.
#pragma once

#include "combat/combat.h"
#include "combat/combatant.h"

// A bombing's side: its units and countries, no fire.
class CBombingSide : public CCombatant
{
public:
  using CCombatant::CCombatant;
  void FireAt(CCombatant&) override {}
};

class CBombing : public CCombat
{
public:
  // Here, while it still answers as a bombing: its units hold it apart from their battles.
  ~CBombing() override { RemoveFromUnits(); }
  bool IsBombing() const override { return true; }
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
