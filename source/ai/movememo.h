// CMoveMemo: while one lives on the thread, ai::CanMoveTo asks CUnit::CanMoveTo each question (the unit, the
// province, safe or not, the enemy check) once. For an agent's pass, which reads the game without changing it (it
// only posts commands): no unit may move, change or die, and no controller, relation, strait or area change, for
// as long as the memo lives.
#pragma once

#include "country/passanswers.h"

#include <cstddef>

class CProvince;
class CUnit;

// A question of the move memo: the unit, the province, safe or not, the enemy check.
struct SMoveQuestion
{
  const CUnit* unit;
  const CProvince* province;
  bool safe;
  bool checkEnemy;
  bool operator==(const SMoveQuestion&) const = default;
};
struct SMoveQuestionHash
{
  size_t operator()(const SMoveQuestion& question) const;
};

class CMoveMemo : public TPassMemo<CMoveMemo, SMoveQuestion, SMoveQuestionHash>
{
public:
  // A memo made while another lives on the thread leaves the answers to the outer one.
  CMoveMemo() = default;

  // CUnit::CanMoveTo, each question asked once.
  bool CanMoveTo(const CUnit& unit, const CProvince* province, bool safe, bool checkEnemy);
};

namespace ai
{
// CUnit::CanMoveTo, through the memo in force on the thread, if any.
bool CanMoveTo(const CUnit& unit, const CProvince* province, bool safe, bool checkEnemy);
} // namespace ai
