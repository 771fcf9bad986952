// CReachMemo: while one lives on the thread, CCountry::CanReachProvince searches each question (the asking
// country, the two owner areas, safe or not) once. For a pass that reads the game without changing it, as a
// computer player's does (it only posts commands): the areas, controllers and relations must hold still for
// as long as the memo lives, and no area may be destroyed meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

  struct SSlot
  {
    SQuestion question{};
    bool answer = false;
    // The memo that noted it: a slot of any other memo is free.
    uint32_t stamp = 0;
  };
  // Open addressing in one block (a power of two of slots, at most half used): a memo lives for one pass and
  // notes hundreds of answers, each of which a node of its own would cost. Looked up only, never walked: no
  // order of it reaches anything. The memo in force takes the block its thread's last one left and hands it back,
  // so that its slots need neither an allocation (a large one, which makes the C library sort its free lists
  // first) nor clearing: a new stamp frees them all.
  std::vector<SSlot> m_Slots;
  size_t m_Used = 0;
  uint32_t m_Stamp = 1;
  struct SShelf;
  static SShelf& GetShelf();
  bool m_InForce = false;
};
