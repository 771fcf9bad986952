// CWarHistory: the dated changes of one war, kept with the dates they were given: its name ("name"), its sides
// ("add_attacker", "rem_attacker", "add_defender", "rem_defender") and its limited flag ("limited_war").
// CWarHistoryEntry: their base. The side changes call the war's own joining and leaving with nothing recorded
// and no claim to the lead.
#pragma once

#include "core/string.h"
#include "history/historycontainer.h"
#include "script/keywords.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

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

// Backwards the name it replaced.
class CNameChange : public CWarHistoryEntry
{
public:
  CNameChange(CWar* war, const CString& name) : CWarHistoryEntry(war, KEYWORD_NAME), m_Name(name) {}
  const CString& GetName() const { return m_Name; }
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;

private:
  CString m_Name;
  CString m_Remembered;
};

// Backwards the flag it replaced.
class CChangeLimited : public CWarHistoryEntry
{
public:
  CChangeLimited(CWar* war, bool limited) : CWarHistoryEntry(war, KEYWORD_LIMITED_WAR), m_Limited(limited) {}
  bool IsLimited() const { return m_Limited; }
  void Apply(bool forward) override;
  void WriteMembers(ScriptWriter& writer) const override;

private:
  bool m_Limited;
  bool m_Remembered = false;
};

// The side change of the keyword: add_attacker, rem_attacker, add_defender, else rem_defender.
std::unique_ptr<CWarSideChange> MakeSideChange(CWar* war, int32_t keyword, const CCountryTag& country);

class CWarHistory : public CHistoryContainer
{
public:
  explicit CWarHistory(CWar* war) : m_War(war) {}
  CWar* GetWar() const { return m_War; }
  bool KeepsEntryDates() const override { return true; }
  // While a war file is read, each change it reads is listed there too (the history of every war file in one
  // date order, which holds no entry of its own); null for none.
  void SetGlobalHistory(std::vector<CHistoryEntry*>* global) { m_Global = global; }

protected:
  // An unknown keyword makes no change and no line.
  void ReadChange(const CTorDate& date, ScriptReader& reader, int32_t keyword) override;

private:
  CWar* m_War;
  std::vector<CHistoryEntry*>* m_Global = nullptr;
};
