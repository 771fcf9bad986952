// CNap: a non-aggression pact between two countries as their relation records hold it. So far what the
// knowledge refresh and the test for breaking it ask of it: its parties, its start date, the force balance at
// signing, its own value and its re-evaluation, which only counts its calls until the pact rules come.
#pragma once

#include "core/date.h"
#include "types/countrytag.h"

#include <cstdint>

class CNap
{
public:
  CNap() = default;
  CNap(const CCountryTag& first, const CCountryTag& second, int32_t value)
      : m_First(first), m_Second(second), m_Value(value)
  {
  }

  const CCountryTag& GetFirstParty() const { return m_First; }
  const CCountryTag& GetSecondParty() const { return m_Second; }
  // Below 0 the pact asks to be re-evaluated at once.
  int32_t GetValue() const { return m_Value; }
  void SetValue(int32_t value) { m_Value = value; }
  const CTorDate& GetStartDate() const { return m_StartDate; }
  void SetStartDate(const CTorDate& date) { m_StartDate = date; }
  // The force balance at signing seen from the first party, in thousandths (1.000: even).
  int32_t GetBalance() const { return m_Balance; }
  void SetBalance(int32_t balance) { m_Balance = balance; }
  void Update() { ++m_UpdateCount; }
  int32_t GetUpdateCount() const { return m_UpdateCount; }

private:
  CCountryTag m_First;
  CCountryTag m_Second;
  int32_t m_Value = 0;
  CTorDate m_StartDate;
  int32_t m_Balance = 0;
  int32_t m_UpdateCount = 0;
};
