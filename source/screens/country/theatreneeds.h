// What a theatre's headquarters still wants built (its force table less the queue's orders for it), and the rounds
// of orders that cover those needs within a manpower budget, each order a "buildunit" command.
#pragma once

#include "core/fixedpoint.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CCommand;
class CCountry;
class CSubUnitDefinition;
class CUnit;

// The headquarters' wanted brigades per sub-unit type less the size of each of the country's unit orders bound for
// it, per brigade type. False, the needs untouched, when its table does not hold one count per sub-unit type.
bool ComputeRemainingNeeds(const CCountry& country, const CUnit& headquarters, std::vector<int32_t>& needs);

class CTheatreNeedsOrders
{
public:
  using Post = std::function<void(std::unique_ptr<CCommand>)>;
  // The next value of the round's generator.
  using Draw = std::function<int32_t()>;

  // Orders for the country's capital, bound for the headquarters unit.
  CTheatreNeedsOrders(const CCountry& country, const CUnit& headquarters, CFixedPoint budget, Post post);

  // One round over the needs, which it lowers as it orders: a division when more than two land brigades are
  // wanted, else the best-scored air type when air needs outweigh a quarter of the land ones, a land type, or a
  // naval type. False when the click ends (no type to order, or the budget would go below 0).
  bool BuildRound(std::vector<int32_t>& needs, const Draw& draw);
  // Rounds until one reports false, each with a generator of its own seeded from the seed source.
  void BuildForNeeds(std::vector<int32_t>& needs, const std::function<int32_t()>& seed);

  CFixedPoint GetBudget() const { return m_Budget; }
  // The integer square root, from n / 2 by Newton's steps; never below 1.
  static int32_t IntegerSquareRoot(int32_t n);

private:
  enum EKind
  {
    KIND_LAND,
    KIND_NAVAL,
    KIND_AIR,
  };
  bool IsCandidate(const CSubUnitDefinition& type) const;
  static bool IsOfKind(const CSubUnitDefinition& type, EKind kind);
  // The best-scored type of the kind with a positive need; null when none scores above 0.
  const CSubUnitDefinition* ChooseType(const std::vector<int32_t>& needs, EKind kind, const Draw& draw) const;
  // n / k orders of up to k units of the type (k the square root of its need), each within the budget.
  bool OrderType(const CSubUnitDefinition& type, std::vector<int32_t>& needs);
  // One division from the land needs; false when the budget would go below 0. Sets composed when it ordered.
  bool ComposeDivision(std::vector<int32_t>& needs, bool& composed);
  CFixedPoint GetManpower(const std::vector<const CSubUnitDefinition*>& brigades, int32_t count) const;
  void PostOrder(const std::vector<const CSubUnitDefinition*>& brigades, int32_t count);

  const CCountry& m_Country;
  const CUnit& m_Headquarters;
  CFixedPoint m_Budget;
  Post m_Post;
};
