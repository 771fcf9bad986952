// CAIArmyTheatre: a planner of one country's land forces in one theatre. It splits the theatre's units into an
// attack group, a defence group and a reserve by the theatre kind's shares, rates the own provinces and the enemy
// provinces along the front, attacks where the attack group is strong enough, reinforces threatened own provinces
// and steps into free enemy neighbours; its orders are posted unit commands. Nothing of the game creates one.
#pragma once

#include "ai/armytheatredata.h"
#include "types/countrytag.h"

#include <cstdint>
#include <utility>
#include <vector>

class CCountry;
class CProvince;
class CUnit;

// What the planner plans for.
struct SArmyTheatreDescription
{
  int32_t kind = 0;
  std::vector<CUnit*> units;
  std::vector<CProvince*> provinces;
  std::vector<CProvince*> priorities;
};

class CAIArmyTheatre
{
public:
  CAIArmyTheatre(const CCountryTag& tag, const SArmyTheatreDescription& theatre);

  // One planning round over tables emptied first: BuildFronts, ValueUnits, ValueBorderTargets, RateOwnProvinces,
  // RateTargets, Update, RedeployAttackGroup, ClearArrived, CancelSupportOrders. A theatre kind without data gives
  // no orders and logs one line.
  void Run();
  void Clear();

  // --- The passes ---
  // Own provinces with a foreign neighbour are the front, foreign provinces next to an own one the border
  // targets; reached from a foreign province's side, one of an ally of the country is passed over.
  void BuildFronts();
  void ValueUnits();
  void ValueBorderTargets();
  // 100 on the front, 300 next to an enemy, 200 for a priority province.
  void RateOwnProvinces();
  // An enemy border target: 350, 200 for a priority, 10 for each better defended target.
  void RateTargets();
  // The attack group from the best attackers, the defence group from the best defenders of the rest.
  void Partition();
  // The groups formed; attacks where the target's defence is below the superiority times the attack group next
  // to it; at most one defender sent to each threatened own province; then StrikeAdjacent.
  void Update();
  // The ready, uncommitted attack group around the target: half moves in, the rest supports; only when they
  // match its defence.
  void Attack(CProvince* target, const std::vector<CProvince*>& ownNeighbours);
  // Each unit, best attacker first, steps into each enemy neighbour nobody is moving to.
  void StrikeAdjacent();
  // Each attack group unit away from the front goes to the least loaded front province next to the nearest of
  // the best rated targets.
  void RedeployAttackGroup();
  void ClearArrived();
  // A support order against a province the country now owns becomes "none" there.
  void CancelSupportOrders();

  // --- Orders ---
  // A plain move clearing the unit's path, recorded as the unit's move.
  void IssueMove(CUnit* unit, int32_t provinceId);
  // The order of the keyword on the province, dated today.
  void IssueSetOrder(CUnit* unit, int32_t orderToken, int32_t provinceId) const;

  // --- Queries ---
  std::vector<CProvince*> GetNeighbours(const CProvince* province) const;
  std::vector<CProvince*> GetOwnNeighbours(const CProvince* province) const;
  std::vector<CProvince*> GetForeignNeighbours(const CProvince* province) const;
  std::vector<CProvince*> GetEnemyNeighbours(const CProvince* province) const;
  std::vector<CUnit*> GetUnitsMovingTo(const CProvince* province) const;
  int32_t SumAttackGroupIn(const std::vector<CProvince*>& provinces) const;
  int32_t SumAttackGroupValues(const std::vector<CUnit*>& units) const;
  int32_t SumForeignDefence(const std::vector<CProvince*>& provinces) const;

  const std::vector<CProvince*>& GetFrontProvinces() const { return m_Front; }
  const std::vector<CProvince*>& GetBorderTargets() const { return m_BorderTargets; }
  CSortedValueTable<CUnit*>& GetUnitAttack() { return m_UnitAttack; }
  CSortedValueTable<CUnit*>& GetUnitDefence() { return m_UnitDefence; }
  CSortedValueTable<CProvince*>& GetProvinceAttack() { return m_ProvinceAttack; }
  CSortedValueTable<CProvince*>& GetTargetDefence() { return m_TargetDefence; }
  CSortedValueTable<CProvince*>& GetTargetScore() { return m_TargetScore; }
  CSortedValueTable<CProvince*>& GetOwnImportance() { return m_OwnImportance; }
  CSortedValueTable<CUnit*>& GetAttackGroup() { return m_AttackGroup; }
  CSortedValueTable<CUnit*>& GetDefenceGroup() { return m_DefenceGroup; }
  // In the order first ordered; a unit ordered again keeps its place with its new target.
  const std::vector<std::pair<CUnit*, CProvince*>>& GetMoves() const { return m_Moves; }
  const std::vector<CUnit*>& GetCommitted() const { return m_Committed; }

private:
  const CCountry* GetCountry() const { return m_Tag.GetCountry(); }
  bool IsOwn(const CProvince* province) const;
  // The owner of the province is an enemy of the country.
  bool IsEnemyProvince(const CProvince* province) const;
  bool IsMovingOrRetreating(const CUnit* unit) const;

  CCountryTag m_Tag;
  SArmyTheatreDescription m_Theatre;
  std::vector<CProvince*> m_Front;
  std::vector<CProvince*> m_BorderTargets;
  CSortedValueTable<CUnit*> m_UnitAttack;
  CSortedValueTable<CUnit*> m_UnitDefence;
  CSortedValueTable<CProvince*> m_ProvinceAttack;
  CSortedValueTable<CProvince*> m_TargetDefence;
  CSortedValueTable<CProvince*> m_TargetScore;
  CSortedValueTable<CProvince*> m_OwnImportance;
  CSortedValueTable<CUnit*> m_AttackGroup;
  CSortedValueTable<CUnit*> m_DefenceGroup;
  std::vector<std::pair<CUnit*, CProvince*>> m_Moves;
  std::vector<CUnit*> m_Committed;
};
