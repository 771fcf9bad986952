// TStampedAnswers: one answer for each index (a province id, say), each kept while its mark is the current stamp,
// so that a new stamp forgets every answer at once without a walk over them; only a wrap of the stamps clears the
// marks, or an answer from long ago would pass for the new stamp's.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

template <typename TAnswer, typename TStamp = uint32_t> class TStampedAnswers
{
public:
  // Bytes for flags: a packed bit costs a shift and a mask at every read and write.
  using Stored = std::conditional_t<std::is_same_v<TAnswer, bool>, uint8_t, TAnswer>;

  size_t Size() const { return m_Marks.size(); }

  // Room for count answers, none of them known.
  void Reset(size_t count)
  {
    m_Marks.assign(count, 0);
    m_Answers.assign(count, Stored());
    m_Stamp = 1;
  }
  // Room for count answers at least; those known stay known.
  void Grow(size_t count)
  {
    if (count <= m_Marks.size())
      return;
    m_Marks.resize(count, 0);
    m_Answers.resize(count, Stored());
  }
  void Forget()
  {
    if (++m_Stamp == 0)
    {
      std::fill(m_Marks.begin(), m_Marks.end(), TStamp(0));
      m_Stamp = 1;
    }
  }

  // The answer kept for the index, or ask()'s, kept from now on; the index lies below Size().
  template <typename Ask> TAnswer Get(size_t index, Ask ask)
  {
    if (m_Marks[index] != m_Stamp)
    {
      // Asked before the mark is set: an ask that grows the block leaves no reference behind.
      const Stored answer = static_cast<Stored>(ask());
      m_Marks[index] = m_Stamp;
      m_Answers[index] = answer;
    }
    return static_cast<TAnswer>(m_Answers[index]);
  }
  // The answer kept for the index, made from the default first when none is (then made is true), for an answer
  // built up in steps; the index lies below Size().
  std::pair<Stored*, bool> Keep(size_t index)
  {
    const bool made = m_Marks[index] != m_Stamp;
    if (made)
    {
      m_Marks[index] = m_Stamp;
      m_Answers[index] = Stored();
    }
    return {&m_Answers[index], made};
  }

private:
  std::vector<TStamp> m_Marks;
  std::vector<Stored> m_Answers;
  TStamp m_Stamp = 1;
};
