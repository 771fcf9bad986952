/*
 * Turns dated script members into side changes of a war, plays them on that war in either
 * direction and writes them back out. ReadChange builds one entry for a known keyword and its
 * country, dates it and hands it to the container. The entry's keyword then decides both what
 * Apply does and the member name WriteMembers gives, so a written change has the form ReadChange
 * takes.
 */
#include "history/warhistory.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "core/string.h"
#include "diplomacy/war.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"

#include <memory>

void CWarSideChange::Apply(bool forward)
{
  CWar* war = GetWar();
  if (war == nullptr)
    return;
  // The comparison with forward flips the meaning when going backwards: add_attacker with forward
  // false gives true == false, so the country is removed; rem_attacker gives false == false, so it
  // is added.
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

void CWarHistory::ReadChange(const CTorDate& date, ScriptReader& reader, int32_t keyword)
{
  if (keyword != KEYWORD_ADD_ATTACKER && keyword != KEYWORD_REM_ATTACKER && keyword != KEYWORD_ADD_DEFENDER &&
      keyword != KEYWORD_REM_DEFENDER)
  {
    // The value is still consumed, so that the reader goes on at the next member.
    reader.SkipValue();
    return;
  }
  CString letters;
  if (!reader.ReadString(letters))
    return;
  const CCountryTag country = CCountryTag::Find(letters.GetCharPtr());
  if (!country.IsValid())
    KLOG(LOG_ERROR) << "Unknown countrytag for " << letters << " " << reader.GetKeyToken().GetString() << " in "
                    << (m_War != nullptr ? m_War->GetName() : CString()) << std::endl;
  std::unique_ptr<CWarSideChange> change;
  switch (keyword)
  {
  case KEYWORD_ADD_ATTACKER: change = std::make_unique<CAddAttackerChange>(m_War, country); break;
  case KEYWORD_REM_ATTACKER: change = std::make_unique<CRemoveAttackerChange>(m_War, country); break;
  case KEYWORD_ADD_DEFENDER: change = std::make_unique<CAddDefenderChange>(m_War, country); break;
  // Only rem_defender gets here, since the test at the top has turned away every other keyword.
  default: change = std::make_unique<CRemoveDefenderChange>(m_War, country); break;
  }
  change->SetDate(date);
  AddEntry(std::move(change));
}
