// CCountryHistory: the dated changes of one country, such as the moves of its capital (CCountryCapitalChange,
// keyword "capital"). The country keeps it; its save does not carry it.
#pragma once

#include "history/historycontainer.h"
#include "script/keywords.h"

#include <cstdint>

class CCountry;

class CCountryCapitalChange : public CHistoryEntry
{
public:
  explicit CCountryCapitalChange(int32_t province) : CHistoryEntry(KEYWORD_CAPITAL), m_Province(province) {}
  int32_t GetProvince() const { return m_Province; }

private:
  int32_t m_Province;
};

class CCountryHistory : public CHistoryContainer
{
public:
  explicit CCountryHistory(CCountry* country) : m_Country(country) {}
  CCountry* GetCountry() const { return m_Country; }

private:
  CCountry* m_Country;
};
