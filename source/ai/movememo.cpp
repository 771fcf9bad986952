/*
 * Answers whether a unit can move to a province from the thread's active memo, or straight from
 * the unit when there is none.
 */
#include "ai/movememo.h"

#include "unit/unit.h"

#include <cstdint>

size_t SMoveQuestionHash::operator()(const SMoveQuestion& question) const
{
  uint64_t bits = reinterpret_cast<uintptr_t>(question.unit) * 0x9E3779B97F4A7C15ull;
  bits ^= reinterpret_cast<uintptr_t>(question.province) + 0x7F4A7C159E3779B9ull + (bits << 6) + (bits >> 2);
  // The two flags give four patterns, 0 to 3, in the lowest bits; the last multiplication carries
  // them upward before the shift drops the low 16 bits.
  bits ^= (question.safe ? 2u : 0u) | (question.checkEnemy ? 1u : 0u);
  return static_cast<size_t>(bits * 0x9E3779B97F4A7C15ull >> 16);
}

bool CMoveMemo::CanMoveTo(const CUnit& unit, const CProvince* province, bool safe, bool checkEnemy)
{
  const SMoveQuestion question{&unit, province, safe, checkEnemy};
  // The pointer tells whether the question was asked before, so a remembered false also counts as
  // known.
  if (const bool* known = FindAnswer(question))
    return *known;
  const bool answer = unit.CanMoveTo(province, safe, checkEnemy);
  NoteAnswer(question, answer);
  return answer;
}

namespace ai
{
bool CanMoveTo(const CUnit& unit, const CProvince* province, bool safe, bool checkEnemy)
{
  CMoveMemo* memo = CMoveMemo::GetActive();
  return memo != nullptr ? memo->CanMoveTo(unit, province, safe, checkEnemy)
                         : unit.CanMoveTo(province, safe, checkEnemy);
}
} // namespace ai
