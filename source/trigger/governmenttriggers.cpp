/*
 * Tests one political fact about the scope's country and words it for a tooltip. Government,
 * ideology group, ideology, law, policy and idea keys are resolved to database objects while the
 * condition is read or made, and IsTrue then compares addresses with what the country holds. That
 * works only while the country hands out references to those same objects. The minister condition
 * differs: it keeps a number and looks the minister up at every call. A missing country makes each
 * test false; Describe picks its text by the negation alone and never evaluates the condition.
 */
#include "trigger/governmenttriggers.h"

#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "politics/governmentdatabase.h"
#include "politics/governmentposition.h"
#include "politics/ideology.h"
#include "politics/law.h"
#include "politics/minister.h"
#include "politics/nationalidea.h"
#include "politics/policy.h"

// --- Government ---

void CGovernmentTrigger::ReadValue(const ScriptToken& value)
{
  m_Government = CGovernmentDatabase::GetInstance()->GetGovernment(value.GetString());
}

bool CGovernmentTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // The null tests come first, so GetGovernment is never called through a null country and an
  // unresolved key never reaches the comparison.
  return m_Government != nullptr && country != nullptr && &country->GetGovernment() == m_Government;
}

CString& CGovernmentTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "HAVE_NOT" : "HAVE");
  out += "\xA7Y";
  // Without a government the line still gets both marks and its newline, so the next text appended
  // starts on a fresh line.
  if (m_Government != nullptr)
    out += m_Government->GetName();
  out += "\xA7W\n";
  return out;
}

// --- A minister in a position ---

bool CGovernmentPositionTrigger::IsTrue(const CEventScope& scope) const
{
  // The number is looked up here and not at reading, so the minister need not exist until the
  // condition is tested. The cast turns a negative number into a large id: -1 becomes 4294967295.
  const CMinister* minister = CMinister::Find(static_cast<uint32_t>(m_Value));
  const CCountry* country = ScopeCountryOf(scope);
  return minister != nullptr && country != nullptr &&
         country->GetMinister(m_Position->GetIndex()).GetId().GetNumber() == minister->GetId().GetNumber();
}

CString& CGovernmentPositionTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  const CMinister* minister = CMinister::Find(static_cast<uint32_t>(m_Value));
  const CString name = minister != nullptr ? minister->GetName() : CString("\xA7RCOULD_NOT_FIND_MINISTER\xA7W");
  out += LocaliseWith(negated ? "GOVERNMENT_POSITION_NOT_TRIGGER" : "GOVERNMENT_POSITION_TRIGGER",
                      {{"NAME", name}, {"POSITION", m_Position->GetName()}});
  return out;
}

// --- Ideology group and ideology ---

void CIdeologyGroupTrigger::ReadValue(const ScriptToken& value)
{
  m_Group = CIdeologyDataBase::GetInstance()->GetIdeologyGroup(value.GetString());
}

bool CIdeologyGroupTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // IsValid is asked before the group is compared, so a country whose ruling ideology is not valid
  // belongs to no group; inside a "not" block this condition then counts as not held.
  return m_Group != nullptr && country != nullptr && country->GetRulingIdeology().IsValid() &&
         country->GetRulingIdeology().GetGroup() == m_Group;
}

CString& CIdeologyGroupTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += LocaliseWith(negated ? "IDEOLOGYG_IS_NOT_TRIGGER" : "IDEOLOGYG_IS_EQUAL_TO_TRIGGER",
                      {{"NAME", m_Group != nullptr ? m_Group->GetName() : NoSuchIdeologyText()}});
  return out;
}

// The key is resolved once, here. If the lookup gives null, IsTrue stays false and Describe falls
// back to the no-such-ideology text.
CIsIdeologyEqualTrigger::CIsIdeologyEqualTrigger(const CString& key)
    : m_Ideology(CIdeologyDataBase::GetInstance()->GetIdeology(key))
{
}

bool CIsIdeologyEqualTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  return m_Ideology != nullptr && country != nullptr && &country->GetRulingIdeology() == m_Ideology;
}

CString& CIsIdeologyEqualTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t,
                                           bool) const
{
  // The ideology is named by its party name in the scope's country, so the same condition can read
  // differently from one country to another.
  out += LocaliseWith(negated ? "IDEOLOGY_IS_NOT_TRIGGER" : "IDEOLOGY_IS_EQUAL_TO_TRIGGER",
                      {{"COUNTRY", scope.country.GetName()},
                       {"NAME",
                        m_Ideology != nullptr ? m_Ideology->GetPartyName(scope.country) : NoSuchIdeologyText()}});
  return out;
}

// --- Law, policy and national idea ---

CPoliticsChoiceTrigger::CPoliticsChoiceTrigger(const CPoliticsGroup& group, EPoliticsKind kind)
    : m_Group(&group), m_Required(&GetNullPoliticsChoice(kind)), m_Kind(kind)
{
}

void CPoliticsChoiceTrigger::ReadValue(const ScriptToken& value)
{
  const CString key = value.GetString();
  const CPoliticsChoice* found = nullptr;
  const char* kindName = nullptr;
  switch (m_Kind)
  {
  case POLITICS_LAWS:
    found = CLawDataBase::GetInstance()->GetLawByKey(key);
    kindName = "law";
    break;
  case POLITICS_POLICIES:
    found = CPolicyDataBase::GetInstance()->GetPolicyByKey(key);
    kindName = "policy";
    break;
  // Ideas take the default branch, so kindName is set on every path before the log line uses it.
  default:
    found = CNIdeaDataBase::GetInstance()->GetNIdeaByKey(key);
    kindName = "idea";
    break;
  }
  // An unknown key leaves m_Required on the null choice set by the constructor. It is never a null
  // pointer, which Describe relies on when it calls through it.
  if (found != nullptr)
    m_Required = found;
  else
    KLOG(LOG_ERROR) << "Unknown " << kindName << " '" << key.GetCharPtr() << "' in trigger." << std::endl;
}

bool CPoliticsChoiceTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // The tag is tested apart from the pointer, so a null tag fails even if ScopeCountryOf finds a
  // country object for it.
  if (scope.country.IsNull() || country == nullptr)
    return false;
  switch (m_Kind)
  {
  case POLITICS_LAWS: return &country->GetLaw(*m_Group) == m_Required;
  case POLITICS_POLICIES: return &country->GetPolicy(*m_Group) == m_Required;
  default: return &country->GetNIdea(*m_Group) == m_Required;
  }
}

CString& CPoliticsChoiceTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t,
                                          bool) const
{
  const CString letters(scope.country.GetTag());
  // Each cast is right only because m_Required was chosen by the same m_Kind, in the constructor
  // and in ReadValue; a new kind needs its own case in all the switches.
  switch (m_Kind)
  {
  case POLITICS_LAWS:
    out += LocaliseWith(negated ? "IS_NOT_LAW_TRIGGER" : "IS_LAW_TRIGGER",
                        {{"LAW", static_cast<const CLaw*>(m_Required)->GetCountryName(scope.country)},
                         {"GROUP", m_Group->GetName()}});
    break;
  case POLITICS_POLICIES:
    out += LocaliseWith(negated ? "IS_NOT_POLICY_TRIGGER" : "IS_POLICY_TRIGGER",
                        {{"POLICY", static_cast<const CPolicy*>(m_Required)->GetNameForSuffix(letters)},
                         {"GROUP", m_Group->GetName()}});
    break;
  default:
    out += LocaliseWith(negated ? "IS_NOT_NIDEA_TRIGGER" : "IS_NIDEA_TRIGGER",
                        {{"NIDEA", static_cast<const CNIdea*>(m_Required)->GetNameForSuffix(letters)},
                         {"GROUP", m_Group->GetName()}});
    break;
  }
  return out;
}
