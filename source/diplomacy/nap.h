// CNap: a non-aggression pact between two countries as their relation records hold it. So far what the
// knowledge refresh asks of it: its first party, its own value and its re-evaluation, which only counts
// its calls until the pact rules come.
#pragma once

#include "country/countrytag.h"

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
  void Update() { ++m_UpdateCount; }
  int32_t GetUpdateCount() const { return m_UpdateCount; }

private:
  CCountryTag m_First;
  CCountryTag m_Second;
  int32_t m_Value = 0;
  int32_t m_UpdateCount = 0;
};
