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
  // The questions of one asker from one start area (safe or not) to each target: an agent asks them in runs,
  // from its headquarters' or a unit's place to one place after another, so they share a line. A full row goes
  // on in chunks of the pool, which each hold the targets noted later.
  static constexpr size_t ROW_TARGETS = 11;
  static constexpr size_t CHUNK_TARGETS = 13;
  struct alignas(128) SRow
  {
    const COwnerArea* start = nullptr;
    // The memo that noted it: a row of any other memo is free.
    uint32_t stamp = 0;
    int32_t asker = 0;
    // 1 + the place in the pool of the row's first chunk, 0 for none.
    uint32_t more = 0;
    bool safe = false;
    uint8_t count = 0;
    bool answers[ROW_TARGETS] = {};
    const COwnerArea* targets[ROW_TARGETS] = {};
  };
  struct alignas(128) SChunk
  {
    // 1 + the place of the next chunk, 0 for none.
    uint32_t more = 0;
    uint8_t count = 0;
    bool answers[CHUNK_TARGETS] = {};
    const COwnerArea* targets[CHUNK_TARGETS] = {};
  };
  static_assert(sizeof(SRow) == 128 && sizeof(SChunk) == 128, "a row or a chunk is one pair of lines");
  static size_t HashRow(int32_t asker, const COwnerArea* start, bool safe);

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
  // Open addressing of the rows in one block (a power of two of them, at most half used), the chunks in another:
  // a memo lives for one pass and notes hundreds of answers, each of which a node of its own would cost. Looked
  // up only, never walked: no order of them reaches anything. The memo in force takes the blocks its thread's last
  // one left and hands them back, so that they need neither an allocation (a large one, which makes the C library
  // sort its free lists first) nor clearing: a new stamp frees every row, and with them every chunk.
  std::vector<SRow> m_Rows;
  std::vector<SChunk> m_Chunks;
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
  // A new stamp from the shelf: every row is free.
  void TakeStamp();
  // For a kept memo: whether the counters read as the answers' inputs do.
  static bool CountersHold(const SInputs& inputs);
  // Drops the answers and notes what the next ones are found under.
  void Restart();
  // The row of the question's asker, start and kind, or null.
  const SRow* FindRow(int32_t asker, const COwnerArea* start, bool safe) const;
  // The row, made when there was none (the block grown first when it would be more than half used).
  SRow& TakeRow(int32_t asker, const COwnerArea* start, bool safe);
};
