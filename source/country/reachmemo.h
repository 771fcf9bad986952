// CReachMemo: while one lives on the thread, CCountry::CanReachProvince searches each question (the asking
// country, the two owner areas, safe or not) once. For a pass that reads the game without changing it, as a
// computer player's does (it only posts commands): the areas, controllers and relations must hold still for
// as long as the memo lives, and no area may be destroyed meanwhile.
#pragma once

#include "country/passanswers.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class COwnerArea;

class CReachMemo
{
public:
  // A memo made while another lives on the thread leaves the answers to the outer one.
  CReachMemo();
  ~CReachMemo();
  CReachMemo(const CReachMemo&) = delete;
  CReachMemo& operator=(const CReachMemo&) = delete;

  // The memo in force on this thread; null when none lives.
  static CReachMemo* GetActive();

  // The answer noted for the question, or null when it was not asked yet.
  const bool* Find(int32_t asker, const COwnerArea* start, const COwnerArea* target, bool safe) const;
  void Note(int32_t asker, const COwnerArea* start, const COwnerArea* target, bool safe, bool reachable);

private:
  struct SQuestion
  {
    int32_t asker;
    bool safe;
    const COwnerArea* start;
    const COwnerArea* target;
    bool operator==(const SQuestion&) const = default;
  };
  struct SQuestionHash
  {
    size_t operator()(const SQuestion& question) const;
  };
  // Only the memo in force holds answers.
  std::optional<TPassAnswers<SQuestion, SQuestionHash>> m_Answers;
};
