// TPassAnswers: yes-or-no answers to one kind of question, noted while a pass reads the game without changing it
// (the reach and move memos of the computer players' passes).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Open addressing in one block (a power of two of slots, at most half used): a pass notes hundreds of answers,
// each of which a node of its own would cost. Looked up only, never walked: no order of it reaches anything. Each
// set of answers takes the block that its thread's last one of the kind left and hands it back, so that its slots
// need neither an allocation (a large one makes the C library sort its free lists first) nor clearing: a new stamp
// frees them all. Question is a value type with ==; Hash spreads it over a size_t.
template <typename Question, typename Hash> class TPassAnswers
{
public:
  TPassAnswers()
  {
    SShelf& shelf = GetShelf();
    m_Slots = std::move(shelf.slots);
    if (++shelf.stamp == 0)
    {
      // Every stamp was given: the oldest would read as this set's.
      m_Slots.assign(m_Slots.size(), SSlot());
      shelf.stamp = 1;
    }
    m_Stamp = shelf.stamp;
  }
  ~TPassAnswers() { GetShelf().slots = std::move(m_Slots); }
  TPassAnswers(const TPassAnswers&) = delete;
  TPassAnswers& operator=(const TPassAnswers&) = delete;

  // The answer noted for the question, or null when it was not asked yet.
  const bool* Find(const Question& question) const
  {
    if (m_Slots.empty())
      return nullptr;
    const size_t mask = m_Slots.size() - 1;
    for (size_t at = Hash()(question) & mask;; at = (at + 1) & mask)
    {
      const SSlot& slot = m_Slots[at];
      if (slot.stamp != m_Stamp)
        return nullptr;
      if (slot.question == question)
        return &slot.answer;
    }
  }

  void Note(const Question& question, bool answer)
  {
    if ((m_Used + 1) * 2 > m_Slots.size())
    {
      std::vector<SSlot> old = std::move(m_Slots);
      m_Slots.assign(std::max<size_t>(64, old.size() * 2), SSlot());
      m_Used = 0;
      for (const SSlot& slot : old)
        if (slot.stamp == m_Stamp)
          Note(slot.question, slot.answer);
    }
    const size_t mask = m_Slots.size() - 1;
    for (size_t at = Hash()(question) & mask;; at = (at + 1) & mask)
    {
      SSlot& slot = m_Slots[at];
      if (slot.stamp != m_Stamp)
      {
        slot = {question, answer, m_Stamp};
        ++m_Used;
        return;
      }
      if (slot.question == question)
      {
        slot.answer = answer;
        return;
      }
    }
  }

private:
  struct SSlot
  {
    Question question{};
    bool answer = false;
    // The set that noted it: a slot of any other set is free.
    uint32_t stamp = 0;
  };
  // The block between two sets of the thread, with the last stamp given.
  struct SShelf
  {
    std::vector<SSlot> slots;
    uint32_t stamp = 0;
  };
  static SShelf& GetShelf()
  {
    static thread_local SShelf shelf;
    return shelf;
  }

  std::vector<SSlot> m_Slots;
  size_t m_Used = 0;
  uint32_t m_Stamp = 1;
};
