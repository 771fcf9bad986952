// CCountryHistory: the dated changes of one country (its government, ministers, laws, factions, flags,
// capital ...), kept by the country; its save does not carry them. CCountryHistoryEntry: the base of the
// changes that name their country (countrychanges.h).
#pragma once

#include "history/historycontainer.h"
#include "script/keywords.h"

#include <cstdint>

class CCountry;

class CCountryHistoryEntry : public CHistoryEntry
{
public:
  CCountry* GetCountry() const { return m_Country; }

protected:
  explicit CCountryHistoryEntry(CCountry* country, int32_t keyword = KEYWORD_COUNTRY)
      : CHistoryEntry(keyword), m_Country(country)
  {
  }

private:
  CCountry* m_Country;
};

class CCountryHistory : public CHistoryContainer
{
public:
  explicit CCountryHistory(CCountry* country) : m_Country(country) {}
  CCountry* GetCountry() const { return m_Country; }
  bool KeepsEntryDates() const override { return true; }

private:
  CCountry* m_Country;
};
