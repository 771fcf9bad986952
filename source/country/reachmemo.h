// CReachMemo: while one lives on the thread, CCountry::CanReachProvince searches each question (the asking
// country, the two owner areas, safe or not) once. For a pass that reads the game without changing it, as a
// computer player's does (it only posts commands): the areas, controllers and relations must hold still for
// as long as the memo lives, and no area may be destroyed meanwhile. A kept memo's answers also serve the kept
// memos after it on the thread, for as long as everything the searches read stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class CFaction;
class COwnerArea;

class CReachMemo
{
public:
  enum EKeep
  {
    // The answers end with the memo.
    FOR_PASS,
    // The answers pass to the next kept memo of the thread while the area search serial, the relation flags' and
    // ties' change counts and every country's overlord and faction stay as they were when they were found: those
    // are all an area search reads besides the areas' own records, which the serial follows too.
    KEPT,
  };

  // A memo made while another lives on the thread leaves the answers to the outer one.
  explicit CReachMemo(EKeep keep = FOR_PASS);
  ~CReachMemo();
  CReachMemo(const CReachMemo&) = delete;
  CReachMemo& operator=(const CReachMemo&) = delete;

  // The memo in force on this thread; null when none lives.
  static CReachMemo* GetActive();

  // The answer noted for the question, or null when it was not asked yet (for a kept memo: or when what the
  // answers read moved since).
  const bool* Find(int32_t asker, const COwnerArea* start, const COwnerArea* target, bool safe);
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
  // By country index, the overlord's index and the faction.
  using Standings = std::vector<std::pair<int32_t, const CFaction*>>;
  // What the kept answers were found under.
  struct SInputs
  {
    uint64_t serial = 0;
    uint64_t flagsCount = 0;
    uint64_t tiesCount = 0;
    Standings standings;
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
  bool m_Kept = false;
  // A kept memo's counters as its answers were found under, asked at every question.
  uint64_t m_Serial = 0;
  uint64_t m_FlagsCount = 0;
  uint64_t m_TiesCount = 0;
  bool CountersMoved() const;
  // A new stamp from the shelf: every slot is free.
  void TakeStamp();
  // For a kept memo: whether the counters read as the answers' inputs do.
  static bool CountersHold(const SInputs& inputs);
  // Drops the answers and notes what the next ones are found under.
  void Restart();
  void Insert(const SQuestion& question, bool reachable);
};
