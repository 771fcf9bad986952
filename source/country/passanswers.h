// TPassAnswers: yes-or-no answers to one kind of question, noted while a pass reads the game without changing it;
// TPassMemo: such answers in force on the thread while a memo lives (the reach memo of the computer players'
// passes).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// The base of a memo of one kind (Memo derives from it): the first one made on a thread is in force, holds the
// answers and is found by GetActive until it ends; one made while another of its kind lives holds none and leaves
// the answers to the outer one.
template <typename Memo, typename Question, typename Hash> class TPassMemo
{
public:
  TPassMemo(const TPassMemo&) = delete;
  TPassMemo& operator=(const TPassMemo&) = delete;

  // The memo in force on this thread; null when none lives.
  static Memo* GetActive() { return static_cast<Memo*>(s_Active); }

protected:
  TPassMemo()
  {
    if (s_Active != nullptr)
      return;
    s_Active = this;
    m_Answers.emplace();
  }
  ~TPassMemo()
  {
    if (s_Active == this)
      s_Active = nullptr;
  }

  // Null when the question was not asked yet, or the memo is not in force.
  const bool* FindAnswer(const Question& question) const { return m_Answers ? m_Answers->Find(question) : nullptr; }
  // Only a memo in force notes.
  void NoteAnswer(const Question& question, bool answer)
  {
    if (m_Answers)
      m_Answers->Note(question, answer);
  }

private:
  static thread_local TPassMemo* s_Active;
  std::optional<TPassAnswers<Question, Hash>> m_Answers;
};

template <typename Memo, typename Question, typename Hash>
thread_local TPassMemo<Memo, Question, Hash>* TPassMemo<Memo, Question, Hash>::s_Active = nullptr;
