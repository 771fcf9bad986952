// CMoveMemo: while one lives on the thread, ai::CanMoveTo asks CUnit::CanMoveTo each question (the unit, the
// province, safe or not, the enemy check) once. For an agent's pass, which reads the game without changing it (it
// only posts commands): no unit may move, change or die, and no controller, relation, strait or area change, for
// as long as the memo lives.
#pragma once

#include "country/passanswers.h"

#include <cstddef>
#include <optional>

class CProvince;
class CUnit;

class CMoveMemo
{
public:
  // A memo made while another lives on the thread leaves the answers to the outer one.
  CMoveMemo();
  ~CMoveMemo();
  CMoveMemo(const CMoveMemo&) = delete;
  CMoveMemo& operator=(const CMoveMemo&) = delete;

  // The memo in force on this thread; null when none lives.
  static CMoveMemo* GetActive();

  // CUnit::CanMoveTo, each question asked once.
  bool CanMoveTo(const CUnit& unit, const CProvince* province, bool safe, bool checkEnemy);

private:
  struct SQuestion
  {
    const CUnit* unit;
    const CProvince* province;
    bool safe;
    bool checkEnemy;
    bool operator==(const SQuestion&) const = default;
  };
  struct SQuestionHash
  {
    size_t operator()(const SQuestion& question) const;
  };
  // Only the memo in force holds answers.
  std::optional<TPassAnswers<SQuestion, SQuestionHash>> m_Answers;
};

namespace ai
{
// CUnit::CanMoveTo, through the memo in force on the thread, if any.
bool CanMoveTo(const CUnit& unit, const CProvince* province, bool safe, bool checkEnemy);
} // namespace ai
