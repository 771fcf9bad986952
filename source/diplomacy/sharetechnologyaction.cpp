/*
 * Decides whether a sharing may be started or stopped, carries out the stop, and saves the action
 * with its technology. GetValue picks the variant throughout: true shares, false cancels. As
 * CanShareTechnology answers false, IsAllowed gives 0 for a share, so just a cancel gets as far as
 * the diplomatic checks.
 */
#include "diplomacy/sharetechnologyaction.h"

#include "country/country.h"
#include "diplomacy/actionresult.h"
#include "diplomacy/diplomacystatus.h"
#include "politics/faction.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "technology/technology.h"
#include "text/localisedtext.h"

#include <cstdint>

int32_t CShareTechnologyAction::IsAllowed(CString* reason) const
{
  int32_t level = 3;
  if (!HasParties())
    return 0;
  const CCountry* actor = GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  const CFaction* faction = actor->GetFaction();
  const bool sameFaction = faction != nullptr && faction->IsValid() && recipient->GetFaction() == faction;
  // Both variants need a common valid faction or an alliance; without either the answer is 0 and
  // no reason is written.
  if (!sameFaction && actor->GetRelation(GetRecipient()).GetAlliance() == nullptr)
    return 0;
  const bool sharing = actor->GetSharedTechnology(*recipient) != nullptr;
  if (GetValue())
  {
    if (sharing)
      return 0;
    const CTechnologyDataBase* technologies = CTechnologyDataBase::GetInstance();
    bool any = false;
    // Stops at the first technology that may be shared. Without a technology table the loop does
    // not run, and the share is refused.
    for (int32_t index = 0; technologies != nullptr && index < technologies->GetTechnologyCount() && !any; ++index)
      any = CanShareTechnology(technologies->GetTechnologyByIndex(index), *actor, *recipient);
    if (!any)
      return 0;
  }
  else if (!sharing)
    return 0;
  // The first of these checks to return true ends the test with the level as it then stands. The
  // war check's own result is not needed, because the level is returned either way.
  if (CheckNotSelf(&level, reason) || CheckDiplomatNotEnroute(&level, reason) || CheckRecognised(&level, reason))
    return level;
  CheckNotAtWar(&level, reason);
  return level;
}

void CShareTechnologyAction::Execute()
{
  CCountry* actor = GetActor().GetCountry();
  CCountry* recipient = GetRecipient().GetCountry();
  if (GetValue() || actor == nullptr || recipient == nullptr)
    return;
  actor->WithdrawSharedTechnologies(*recipient);
}

CString CShareTechnologyAction::GetDescription() const
{
  return LocaliseKey(GetValue() ? "SHARE_TECH_DESC" : "CANCEL_SHARE_TECH_DESC");
}

CString CShareTechnologyAction::GetRequestText() const
{
  if (GetValue())
    return CString();
  const CCountry* actor = GetActor().GetCountry();
  const CCountry* recipient = GetRecipient().GetCountry();
  // The name comes from the sharing in force, not from m_Technology, which need not be set on a
  // cancel.
  const CTechnology* shared = actor != nullptr && recipient != nullptr ? actor->GetSharedTechnology(*recipient) : nullptr;
  LocalisedText text = GetText(TEXT_TAG, shared != nullptr ? "CANCEL_SHARE_TECH_INFO" : "CANCEL_SHARE_TECH_INFO_NO");
  if (shared != nullptr)
    text.SetArgument(CString("TECH"), shared->GetName());
  text.SetArgument(CString("COUNTRY"), GetRecipient().GetName());
  return text.ToString(GetDisplayGrammar());
}

std::unique_ptr<CDiplomaticAction> CShareTechnologyAction::Clone() const
{
  auto clone = std::make_unique<CShareTechnologyAction>();
  CopyTo(*clone);
  clone->m_Technology = m_Technology;
  return clone;
}

// --- Blocks ---

void CShareTechnologyAction::WriteMembers(ScriptWriter& writer) const
{
  CDiplomaticAction::WriteMembers(writer);
  if (m_Technology != nullptr)
    writer.WriteMember(KEYWORD_TECHNOLOGY, m_Technology->GetIndex());
}

void CShareTechnologyAction::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_TECHNOLOGY)
  {
    CDiplomaticAction::ReadMember(reader, key);
    return;
  }
  const CTechnologyDataBase* technologies = CTechnologyDataBase::GetInstance();
  const int32_t count = technologies != nullptr ? technologies->GetTechnologyCount() : 0;
  int32_t index = -1;
  if (!reader.ReadInt(index, 0, INT32_MAX))
    return;
  // With 40 technologies, 39 is taken and 40 is reported. Without a table the count is 0, so
  // whatever index was read is reported and the null table is not touched.
  if (index >= count)
  {
    reader.ReportMalformed();
    return;
  }
  m_Technology = technologies->GetTechnologyByIndex(index);
}
