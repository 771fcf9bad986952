#include "history/warhistory.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "core/string.h"
#include "diplomacy/war.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <memory>

std::unique_ptr<CWarSideChange> MakeSideChange(CWar* war, int32_t keyword, const CCountryTag& country)
{
  switch (keyword)
  {
  case KEYWORD_ADD_ATTACKER: return std::make_unique<CAddAttackerChange>(war, country);
  case KEYWORD_REM_ATTACKER: return std::make_unique<CRemoveAttackerChange>(war, country);
  case KEYWORD_ADD_DEFENDER: return std::make_unique<CAddDefenderChange>(war, country);
  default: return std::make_unique<CRemoveDefenderChange>(war, country);
  }
}

void CWarSideChange::Apply(bool forward)
{
  CWar* war = GetWar();
  if (war == nullptr)
    return;
  const bool joins = (GetKeyword() == KEYWORD_ADD_ATTACKER || GetKeyword() == KEYWORD_ADD_DEFENDER) == forward;
  const bool attacker = GetKeyword() == KEYWORD_ADD_ATTACKER || GetKeyword() == KEYWORD_REM_ATTACKER;
  if (attacker && joins)
    war->AddAttacker(m_Country, false, false);
  else if (attacker)
    war->RemoveAttacker(m_Country, false);
  else if (joins)
    war->AddDefender(m_Country, false, false);
  else
    war->RemoveDefender(m_Country, false);
}

void CWarSideChange::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(GetKeyword(), CString(m_Country.GetTag()));
}

void CNameChange::Apply(bool forward)
{
  CWar* war = GetWar();
  if (war == nullptr)
    return;
  if (!forward)
  {
    war->SetName(m_Remembered);
    return;
  }
  m_Remembered = war->GetName();
  war->SetName(m_Name);
}

void CNameChange::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(GetKeyword(), m_Name); }

void CChangeLimited::Apply(bool forward)
{
  CWar* war = GetWar();
  if (war == nullptr)
    return;
  if (!forward)
  {
    war->SetLimited(m_Remembered);
    return;
  }
  m_Remembered = war->IsLimited();
  war->SetLimited(m_Limited);
}

void CChangeLimited::WriteMembers(ScriptWriter& writer) const { writer.WriteMember(GetKeyword(), m_Limited); }

void CWarHistory::ReadChange(const CTorDate& date, ScriptReader& reader, int32_t keyword)
{
  std::unique_ptr<CHistoryEntry> change;
  switch (keyword)
  {
  case KEYWORD_NAME:
  {
    CString name;
    if (reader.ReadString(name))
      change = std::make_unique<CNameChange>(m_War, name);
    break;
  }
  case KEYWORD_LIMITED_WAR:
  {
    bool limited = false;
    if (reader.ReadBool(limited))
      change = std::make_unique<CChangeLimited>(m_War, limited);
    break;
  }
  case KEYWORD_ADD_ATTACKER:
  case KEYWORD_REM_ATTACKER:
  case KEYWORD_ADD_DEFENDER:
  case KEYWORD_REM_DEFENDER:
  {
    CString letters;
    if (!reader.ReadString(letters))
      break;
    const CCountryTag country = CCountryTag::Find(letters.GetCharPtr());
    if (!country.IsValid())
      KLOG(LOG_ERROR) << "Unknown countrytag for " << letters << " " << reader.GetKeyToken().GetString() << " in "
                      << (m_War != nullptr ? m_War->GetName() : CString()) << std::endl;
    change = MakeSideChange(m_War, keyword, country);
    break;
  }
  default:
    reader.SkipValue();
    return;
  }
  if (change == nullptr)
    return;
  change->SetDate(date);
  CHistoryEntry* listed = change.get();
  AddEntry(std::move(change));
  if (m_Global != nullptr)
    m_Global->push_back(listed);
}
