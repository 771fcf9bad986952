// Which countries a country's knowledge refresh walks as partners (a country of its own land, not the rebels,
// not the null country), by index, for the day's loop of refreshes: no owner changes in it, so one table
// serves every country, as the table of the provinces' holders does.
#pragma once

#include <cstdint>
#include <vector>

class CGameState;

class CKnowledgeDayPartners
{
public:
  // The table of the state's countries until the scope ends (on this thread).
  explicit CKnowledgeDayPartners(const CGameState& state);
  ~CKnowledgeDayPartners() { s_Current = m_Outer; }
  CKnowledgeDayPartners(const CKnowledgeDayPartners&) = delete;
  CKnowledgeDayPartners& operator=(const CKnowledgeDayPartners&) = delete;

  // 1 for a partner, by index; null outside a scope.
  static const std::vector<uint8_t>* GetCurrent() { return s_Current; }

private:
  std::vector<uint8_t> m_Partners;
  const std::vector<uint8_t>* m_Outer;
  static inline thread_local const std::vector<uint8_t>* s_Current = nullptr;
};
