// Whether a country's fleets may lie in the ports another country holds: not an enemy's, and a friend's (military
// access counts). While a CPortWelcomeMemo lives on the thread, the answer is worked out once for each holder; for
// a path search, which reads the game without changing it, so that the relations hold still while it lives.
#pragma once

#include <cstdint>
#include <vector>

class CCountry;
class CCountryTag;

bool IsPortWelcome(const CCountry& country, const CCountryTag& holder);

class CPortWelcomeMemo
{
public:
  // A memo made while another lives on the thread leaves the answers to the outer one.
  CPortWelcomeMemo();
  ~CPortWelcomeMemo();
  CPortWelcomeMemo(const CPortWelcomeMemo&) = delete;
  CPortWelcomeMemo& operator=(const CPortWelcomeMemo&) = delete;

  static CPortWelcomeMemo* GetActive();

  bool IsWelcome(const CCountry& country, const CCountryTag& holder);

private:
  enum EAnswer : uint8_t
  {
    ANSWER_UNKNOWN,
    ANSWER_NO,
    ANSWER_YES,
  };

  // The asking country of the answers; another country's question starts them afresh.
  const CCountry* m_Country = nullptr;
  // By the holder's index.
  std::vector<EAnswer> m_Answers;
  bool m_InForce = false;
};
