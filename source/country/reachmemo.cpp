#include "country/reachmemo.h"

#include <algorithm>

namespace
{
thread_local CReachMemo* t_Active = nullptr;
}

// The block between two memos of the thread, with the last stamp given.
struct CReachMemo::SShelf
{
  std::vector<SSlot> slots;
  uint32_t stamp = 0;
};

CReachMemo::SShelf& CReachMemo::GetShelf()
{
  static thread_local SShelf shelf;
  return shelf;
}

CReachMemo::CReachMemo()
{
  if (t_Active != nullptr)
    return;
  t_Active = this;
  m_InForce = true;
  SShelf& shelf = GetShelf();
  m_Slots = std::move(shelf.slots);
  if (++shelf.stamp == 0)
  {
    // Every stamp was given: the oldest would read as this memo's.
    m_Slots.assign(m_Slots.size(), SSlot());
    shelf.stamp = 1;
  }
  m_Stamp = shelf.stamp;
}

CReachMemo::~CReachMemo()
{
  if (!m_InForce)
    return;
  t_Active = nullptr;
  GetShelf().slots = std::move(m_Slots);
}

CReachMemo* CReachMemo::GetActive() { return t_Active; }

size_t CReachMemo::SQuestionHash::operator()(const SQuestion& question) const
{
  uint64_t bits = reinterpret_cast<uintptr_t>(question.start) * 0x9E3779B97F4A7C15ull;
  bits ^= reinterpret_cast<uintptr_t>(question.target) + 0x7F4A7C159E3779B9ull + (bits << 6) + (bits >> 2);
  bits ^= static_cast<uint64_t>(static_cast<uint32_t>(question.asker)) << 1 | (question.safe ? 1u : 0u);
  return static_cast<size_t>(bits * 0x9E3779B97F4A7C15ull >> 16);
}

const bool* CReachMemo::Find(int32_t asker, const COwnerArea* start, const COwnerArea* target, bool safe) const
{
  if (m_Slots.empty())
    return nullptr;
  const SQuestion question{asker, safe, start, target};
  const size_t mask = m_Slots.size() - 1;
  for (size_t at = SQuestionHash()(question) & mask;; at = (at + 1) & mask)
  {
    const SSlot& slot = m_Slots[at];
    if (slot.stamp != m_Stamp)
      return nullptr;
    if (slot.question == question)
      return &slot.answer;
  }
}

void CReachMemo::Note(int32_t asker, const COwnerArea* start, const COwnerArea* target, bool safe, bool reachable)
{
  if ((m_Used + 1) * 2 > m_Slots.size())
  {
    std::vector<SSlot> old = std::move(m_Slots);
    m_Slots.assign(std::max<size_t>(64, old.size() * 2), SSlot());
    m_Used = 0;
    for (const SSlot& slot : old)
      if (slot.stamp == m_Stamp)
        Note(slot.question.asker, slot.question.start, slot.question.target, slot.question.safe, slot.answer);
  }
  const SQuestion question{asker, safe, start, target};
  const size_t mask = m_Slots.size() - 1;
  for (size_t at = SQuestionHash()(question) & mask;; at = (at + 1) & mask)
  {
    SSlot& slot = m_Slots[at];
    if (slot.stamp != m_Stamp)
    {
      slot = {question, reachable, m_Stamp};
      ++m_Used;
      return;
    }
    if (slot.question == question)
    {
      slot.answer = reachable;
      return;
    }
  }
}
