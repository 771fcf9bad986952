#include "country/reachmemo.h"

namespace
{
thread_local CReachMemo* t_Active = nullptr;
}

CReachMemo::CReachMemo()
{
  if (t_Active == nullptr)
  {
    t_Active = this;
    m_InForce = true;
  }
}

CReachMemo::~CReachMemo()
{
  if (m_InForce)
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
  const auto found = m_Answers.find({asker, safe, start, target});
  return found != m_Answers.end() ? &found->second : nullptr;
}

void CReachMemo::Note(int32_t asker, const COwnerArea* start, const COwnerArea* target, bool safe, bool reachable)
{
  m_Answers[{asker, safe, start, target}] = reachable;
}
