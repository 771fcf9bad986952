// Path finding between provinces: the best-first searches over the province graph guided by the
// straight-line distance to the target, and the policies that tell FindPath whether a unit may step into a
// province and what the step costs it. A caller places a policy on its stack, calls one search with an
// empty list and reads the route, from the first step to the target, on success.
#pragma once

#include "core/fixedpoint.h"
#include "core/list.h"
#include "types/countrytag.h"

#include <cstdint>
#include <type_traits>
#include <typeinfo>

class CCountry;
class CMap;
class CProvince;
class CProvinceTemplate;
class CUnit;
struct CAdjacency;

// One province reached by a search: its estimated total cost f, its cost so far g, and the node it was
// first reached from (none for the start).
struct CProvincePathNode
{
  CProvince* province = nullptr;
  CFixedPoint f;
  CFixedPoint g;
  CProvincePathNode* parent = nullptr;

  int32_t GetHeapKey() const { return f.GetRaw(); }
  // Puts the ids from the start to this node at the head of the list.
  void BuildPath(CList<int32_t>& path) const;
};

// Which of a policy's answers are those of the base, CPathFind: FindPath gives these itself from the map's flat
// arrays, with the same results, and asks the policy only for the others. Stated by each policy class for
// itself through PathRulesOf, which reads them off the operations the class overrides.
struct SPathRules
{
  bool baseStepCost = false;
  bool baseCanEnter = false;
  bool baseIsGoal = false;
  // The class that stated them: FindPath trusts them for an object of that class only, so that a class that
  // inherits its parent's answer is asked everything (and reported) rather than answered by the parent's rules.
  const std::type_info* policy = nullptr;
};

// A sea crossing through the province is closed to the country by an enemy fleet there: a navy of an enemy, not
// retreating, with a ship or more.
bool IsCrossingClosed(const CCountry* country, int32_t throughId);

class CPathFind
{
public:
  // Every search weighs its estimate by 1.25.
  static constexpr CFixedPoint HEURISTIC_WEIGHT = CFixedPoint::FromRaw(1250);

  virtual ~CPathFind() = default;

  // Every policy class answers PathRulesOf<itself>().
  virtual SPathRules GetRules() const;

  // The policy. StepCost writes the cost of moving along the adjacency of the province left into result
  // and answers it; a negative cost keeps the unit out.
  virtual CFixedPoint& StepCost(CFixedPoint& result, const CProvinceTemplate& from, int32_t adjacencyIndex,
                                const CMap& map, const CUnit& unit) const;
  virtual bool IsValidTarget(const CUnit* unit, const CProvince* start, const CProvince* target) const;
  virtual bool CanEnter(const CUnit* unit, const CProvince* target, const CProvince* from, const CProvince* to,
                        const CAdjacency& adjacency) const;
  virtual bool IsGoal(const CUnit* unit, const CProvince* target, const CProvince* province) const;

  // The searches answer whether a route was found; the list, which they expect empty, then holds it
  // without the start (a start that is the target gives an empty route). Without one it stays empty.
  // The unit's route under this policy; none while the map's search graph does not hold every province.
  bool FindPath(const CUnit* unit, CProvince* start, CProvince* target, CList<int32_t>& path) const;
  // A missile's route, each step weighed by its distance to the target.
  bool FindMissilePath(const CUnit* unit, CProvince* start, CProvince* target, CList<int32_t>& path) const;
  // Through provinces the country may enter, when it is not at war with the target's owner.
  bool FindAccessPath(const CCountryTag& tag, CProvince* start, CProvince* target, CList<int32_t>& path) const;
  // Over land the country may enter; a sea zone can only end the route.
  bool FindLandAccessPath(const CCountryTag& tag, CProvince* start, CProvince* target,
                          CList<int32_t>& path) const;
  // Through sea zones that are not lakes.
  bool FindSeaPath(CProvince* start, CProvince* target, CList<int32_t>& path) const;
  // Between two ports, through open sea that is neither a closed strait nor held by hostile units; steps out
  // of a zone attacked in the last five days cost five times as much.
  bool FindConvoyPath(CProvince* startPort, CProvince* endPort, CList<int32_t>& path) const;
  // Over land, through the allowed provinces only.
  bool FindPathWithin(CProvince* start, CProvince* target, CList<int32_t>& path, const CList<int32_t>& allowed) const;

  // 1.25 × the straight-line distance in pixels between the centres, the x distance the short way round a
  // map of the width.
  static CFixedPoint Estimate(const CProvinceTemplate& from, const CProvinceTemplate& target, int32_t width);

private:
  // Where landRefused, admit refuses every land province but the target, and a refusal closes nothing.
  template <typename Expand, typename Admit, typename Factor>
  bool FindWithHeap(CProvince* start, CProvince* target, CList<int32_t>& path, int32_t provinceCount,
                    bool landRefused, Expand&& expand, Admit&& admit, Factor&& factor) const;
};

// Keeps units out of provinces whose enemies are stronger than they are.
class CSafePathFind : public CPathFind
{
public:
  SPathRules GetRules() const override;
  bool CanEnter(const CUnit* unit, const CProvince* target, const CProvince* from, const CProvince* to,
                const CAdjacency& adjacency) const override;
};

// Keeps fleets and air units out of stronger enemy fleets, and armies out of enemy land and land battles.
class CVerySafePathFind : public CPathFind
{
public:
  SPathRules GetRules() const override;
  bool CanEnter(const CUnit* unit, const CProvince* target, const CProvince* from, const CProvince* to,
                const CAdjacency& adjacency) const override;
};

// The routes of battle-plan axes: any target; armies through any land, never over the sea.
class CPlannedPathFind : public CPathFind
{
public:
  SPathRules GetRules() const override;
  bool IsValidTarget(const CUnit* unit, const CProvince* start, const CProvince* target) const override;
  bool CanEnter(const CUnit* unit, const CProvince* target, const CProvince* from, const CProvince* to,
                const CAdjacency& adjacency) const override;
};

// Naval routes that keep off coasts with enemy naval and air bases.
class CSafeNavalPathFind : public CPathFind
{
public:
  SPathRules GetRules() const override;
  CFixedPoint& StepCost(CFixedPoint& result, const CProvinceTemplate& from, int32_t adjacencyIndex, const CMap& map,
                        const CUnit& unit) const override;
};

// The rules of a policy class: a rule is the base's unless the class, or a class between it and CPathFind,
// overrides it.
template <typename Policy> SPathRules PathRulesOf()
{
  static_assert(std::is_base_of_v<CPathFind, Policy>);
  return {std::is_same_v<decltype(&Policy::StepCost), decltype(&CPathFind::StepCost)>,
          std::is_same_v<decltype(&Policy::CanEnter), decltype(&CPathFind::CanEnter)>,
          std::is_same_v<decltype(&Policy::IsGoal), decltype(&CPathFind::IsGoal)>, &typeid(Policy)};
}
