#include "country/reachmemo.h"

namespace
{
thread_local CReachMemo* t_Active = nullptr;
}

CReachMemo::CReachMemo()
{
  if (t_Active != nullptr)
    return;
  t_Active = this;
  m_Answers.emplace();
}

CReachMemo::~CReachMemo()
{
  if (t_Active == this)
    t_Active = nullptr;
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
  return m_Answers ? m_Answers->Find({asker, safe, start, target}) : nullptr;
}

void CReachMemo::Note(int32_t asker, const COwnerArea* start, const COwnerArea* target, bool safe, bool reachable)
{
  if (m_Answers)
    m_Answers->Note({asker, safe, start, target}, reachable);
}
