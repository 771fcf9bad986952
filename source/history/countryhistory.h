// CCountryHistory: the dated changes of one country (its government, ministers, laws, factions, flags,
// capital ...), kept by the country and saved in its block as "history"; read from the country's history
// file and from that block. CCountryHistoryEntry: the base of the changes that name their country
// (countrychanges.h).
#pragma once

#include "history/historycontainer.h"
#include "script/keywords.h"

#include <cstdint>
#include <memory>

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

protected:
  // A keyword of the history's own; otherwise the key's text as a technology category (passed over), a
  // technology, a head of state or of government (other positions passed over), a law, idea or policy group
  // or an occupation policy; otherwise an unknown command, its value skipped. A refused value is one line and
  // no entry.
  void ReadChange(const CTorDate& date, ScriptReader& reader, int32_t keyword) override;

private:
  void Add(std::unique_ptr<CHistoryEntry> entry, const CTorDate& date);
  bool ReadKeywordChange(const CTorDate& date, ScriptReader& reader, int32_t keyword);
  bool ReadDefinitionChange(const CTorDate& date, ScriptReader& reader);
  // "popularity" and "organization": one change per member of a known ideology.
  void ReadIdeologyValues(const CTorDate& date, ScriptReader& reader, int32_t keyword);
  void ReadLeader(const CTorDate& date, ScriptReader& reader);

  CCountry* m_Country;
};
