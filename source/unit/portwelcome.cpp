/*
 * Answers whether a country's fleets may use a holder's ports, either from the relations directly
 * or through a memo active on the thread. The memo falls back on the same AskPortWelcome, so both
 * paths agree while the relations hold still.
 */
#include "unit/portwelcome.h"

#include "country/country.h"

namespace
{
thread_local CPortWelcomeMemo* t_Active = nullptr;

bool AskPortWelcome(const CCountry& country, const CCountryTag& holder)
{
  return !country.IsEnemy(holder) && country.IsFriend(holder, true);
}
} // namespace

bool IsPortWelcome(const CCountry& country, const CCountryTag& holder)
{
  if (CPortWelcomeMemo* memo = CPortWelcomeMemo::GetActive())
    return memo->IsWelcome(country, holder);
  return AskPortWelcome(country, holder);
}

CPortWelcomeMemo::CPortWelcomeMemo()
{
  // Only the memo that finds no other active registers itself, and m_InForce lets that one alone
  // clear the pointer when it goes.
  if (t_Active == nullptr)
  {
    t_Active = this;
    m_InForce = true;
  }
}

CPortWelcomeMemo::~CPortWelcomeMemo()
{
  if (m_InForce)
    t_Active = nullptr;
}

CPortWelcomeMemo* CPortWelcomeMemo::GetActive() { return t_Active; }

bool CPortWelcomeMemo::IsWelcome(const CCountry& country, const CCountryTag& holder)
{
  const int32_t index = holder.GetIndex();
  if (index < 0)
    return AskPortWelcome(country, holder);
  if (m_Country != &country)
  {
    m_Country = &country;
    m_Answers.clear();
  }
  // The list grows on demand: index 5 on an empty list makes six entries, the new ones unknown.
  if (static_cast<size_t>(index) >= m_Answers.size())
    m_Answers.resize(static_cast<size_t>(index) + 1, ANSWER_UNKNOWN);
  EAnswer& answer = m_Answers[static_cast<size_t>(index)];
  if (answer == ANSWER_UNKNOWN)
    answer = AskPortWelcome(country, holder) ? ANSWER_YES : ANSWER_NO;
  return answer == ANSWER_YES;
}
