// CCountryHistory: the dated changes of one country, such as the moves of its capital (CCountryCapitalChange,
// keyword "capital") and its joining and leaving of factions ("join_faction", "leave_faction"). The country
// keeps it; its save does not carry it. The changes are recorded only, so far: applying changes nothing, and
// no keyword is read yet.
#pragma once

#include "history/historycontainer.h"
#include "script/keywords.h"

#include <cstdint>

class CCountry;
class CFaction;

class CCountryCapitalChange : public CHistoryEntry
{
public:
  explicit CCountryCapitalChange(int32_t province) : CHistoryEntry(KEYWORD_CAPITAL), m_Province(province) {}
  int32_t GetProvince() const { return m_Province; }
  void Apply(bool) override {}

private:
  int32_t m_Province;
};

// The country joined the faction.
class CFactionJoin : public CHistoryEntry
{
public:
  CFactionJoin(const CCountry* country, const CFaction* faction)
      : CHistoryEntry(KEYWORD_JOIN_FACTION), m_Country(country), m_Faction(faction)
  {
  }
  const CCountry* GetCountry() const { return m_Country; }
  const CFaction* GetFaction() const { return m_Faction; }
  void Apply(bool) override {}

private:
  const CCountry* m_Country;
  const CFaction* m_Faction;
};

// The country left the faction; the faction is recorded (for "leave_faction") only when it is a real one.
class CFactionLeave : public CHistoryEntry
{
public:
  CFactionLeave(const CCountry* country, const CFaction* faction)
      : CHistoryEntry(KEYWORD_LEAVE_FACTION), m_Country(country), m_Faction(faction)
  {
  }
  const CCountry* GetCountry() const { return m_Country; }
  // Null when no real faction was recorded.
  const CFaction* GetFaction() const { return m_Faction; }
  void Apply(bool) override {}

private:
  const CCountry* m_Country;
  const CFaction* m_Faction;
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
