// CWarHistory: the dated changes of one war, kept with the dates they were given. CWarHistoryEntry: their base;
// the changes of its sides ("add_attacker", "rem_attacker", "add_defender", "rem_defender") name a country and
// call the war's own joining and leaving with nothing recorded and no claim to the lead.
#pragma once

#include "history/historycontainer.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>

class CWar;

class CWarHistoryEntry : public CHistoryEntry
{
public:
  CWar* GetWar() const { return m_War; }
  virtual bool IsValidEntry() const { return true; }
  virtual CWarHistoryEntry* GetEntry() { return this; }

protected:
  explicit CWarHistoryEntry(CWar* war, int32_t keyword = KEYWORD_ACTIVE_WAR) : CHistoryEntry(keyword), m_War(war) {}

private:
  CWar* m_War;
};

// One country joining or leaving one side; backwards it does the opposite.
class CWarSideChange : public CWarHistoryEntry
{
public:
  CWarSideChange(CWar* war, int32_t keyword, const CCountryTag& country)
      : CWarHistoryEntry(war, keyword), m_Country(country)
  {
  }
  const CCountryTag& GetCountry() const { return m_Country; }
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;

private:
  CCountryTag m_Country;
};

class CAddAttackerChange : public CWarSideChange
{
public:
  CAddAttackerChange(CWar* war, const CCountryTag& country) : CWarSideChange(war, KEYWORD_ADD_ATTACKER, country) {}
};

class CRemoveAttackerChange : public CWarSideChange
{
public:
  CRemoveAttackerChange(CWar* war, const CCountryTag& country) : CWarSideChange(war, KEYWORD_REM_ATTACKER, country)
  {
  }
};

class CAddDefenderChange : public CWarSideChange
{
public:
  CAddDefenderChange(CWar* war, const CCountryTag& country) : CWarSideChange(war, KEYWORD_ADD_DEFENDER, country) {}
};

class CRemoveDefenderChange : public CWarSideChange
{
public:
  CRemoveDefenderChange(CWar* war, const CCountryTag& country) : CWarSideChange(war, KEYWORD_REM_DEFENDER, country)
  {
  }
};

class CWarHistory : public CHistoryContainer
{
public:
  explicit CWarHistory(CWar* war) : m_War(war) {}
  CWar* GetWar() const { return m_War; }
  bool KeepsEntryDates() const override { return true; }

protected:
  void ReadChange(const CTorDate& date, ScriptReader& reader, int32_t keyword) override;

private:
  CWar* m_War;
};
