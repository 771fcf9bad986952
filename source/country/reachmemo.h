// CReachMemo: while one lives on the thread, CCountry::CanReachProvince searches each question (the asking
// country, the two owner areas, safe or not) once. For a pass that reads the game without changing it, as a
// computer player's does (it only posts commands): the areas, controllers and relations must hold still for
// as long as the memo lives, and no area may be destroyed meanwhile.
#pragma once

#include "country/passanswers.h"

#include <cstddef>
#include <cstdint>

class COwnerArea;

// A question of the reach memo: the asking country, the two owner areas, safe or not.
struct SReachQuestion
{
  int32_t asker;
  bool safe;
  const COwnerArea* start;
  const COwnerArea* target;
  bool operator==(const SReachQuestion&) const = default;
};
struct SReachQuestionHash
{
  size_t operator()(const SReachQuestion& question) const;
};

class CReachMemo : public TPassMemo<CReachMemo, SReachQuestion, SReachQuestionHash>
{
public:
  // A memo made while another lives on the thread leaves the answers to the outer one.
  CReachMemo() = default;

  // The answer noted for the question, or null when it was not asked yet.
  const bool* Find(int32_t asker, const COwnerArea* start, const COwnerArea* target, bool safe) const
  {
    return FindAnswer({asker, safe, start, target});
  }
  void Note(int32_t asker, const COwnerArea* start, const COwnerArea* target, bool safe, bool reachable)
  {
    NoteAnswer({asker, safe, start, target}, reachable);
  }
};
