/*
 * Evaluates faction and alignment conditions of event scripts. Reading a trigger resolves the
 * faction key once to a pointer that the trigger does not own, so the ideology database must be
 * filled before scripts are read and must outlive the triggers. Evaluation looks up the country
 * from the scope and compares it with that faction, its members or its leader; the last conditions
 * start from the country's own faction instead. The null faction stands in for a missing one, so
 * validity is tested with IsValid more than with null checks.
 */
#include "trigger/factiontriggers.h"

#include "ai/aistrategy.h"
#include "core/log.h"
#include "country/alignmentdrift.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "log/logcategories.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

#include <cmath>

namespace
{
// The faction of the key; the null faction, logged, for none.
const CFaction* FindLoggedFaction(const CString& key)
{
  // The result is used without a null check, so a failed lookup is expected to come back as an
  // invalid faction.
  const CFaction* faction = CIdeologyDataBase::GetInstance()->GetFactionByKey(key);
  if (!faction->IsValid())
    KLOG(LOG_ERROR) << "Unknown faction '" << key.GetCharPtr() << "'." << std::endl;
  return faction;
}

// Gives a reference in every case, so callers can chain calls on it; a missing country yields the
// null faction, which they tell apart with IsValid.
const CFaction& FactionOf(const CCountry* country)
{
  return country != nullptr ? *country->GetFaction() : *CNullFaction::GetInstance();
}
} // namespace

// --- "faction" ---

void CFactionTrigger::ReadValue(const ScriptToken& value)
{
  // For "this" no key is looked up. The null faction is filled in below so that m_Faction can be
  // dereferenced later, as UpdateAIStrategy does.
  m_This = value.IsType(KEYWORD_THIS);
  if (!m_This)
    m_Faction = CIdeologyDataBase::GetInstance()->GetFactionByKey(value.GetString());
  if (m_Faction == nullptr)
    m_Faction = CNullFaction::GetInstance();
}

// The "this" form is resolved at each call, so the condition follows the THIS country when it
// changes faction.
const CFaction& CFactionTrigger::GetTestedFaction(const CEventScope& scope) const
{
  return m_This ? FactionOf(CountryOfTag(scope.GetCountry())) : *m_Faction;
}

bool CFactionTrigger::IsTrue(const CEventScope& scope) const
{
  if (scope.country.IsNull())
    return false;
  const CFaction& faction = GetTestedFaction(scope);
  // Factions are compared by address. The validity test must stay: two countries without a faction
  // would both give the one null faction and otherwise count as members together.
  return faction.IsValid() && &FactionOf(ScopeCountryOf(scope)) == &faction;
}

// Acts only for a computer player that is itself in the named faction while the scope's country is
// not. The "this" form gives no goal, since its m_Faction is the null faction.
void CFactionTrigger::UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated,
                                       int32_t weight) const
{
  // A computer player outside every faction takes no goal from the null faction.
  if (negated || !m_Faction->IsValid() || m_Faction != &FactionOf(CountryOfTag(strategy.GetCountryTag())) ||
      IsTrue(scope))
    return;
  // A province in the scope is preferred, then the root scope's; only when both are 0 does the
  // goal turn on the country.
  const int32_t province = scope.province != 0 ? scope.province : scope.GetRoot().province;
  if (province != 0)
    strategy.AddConquerProvince(province, weight);
  else
    strategy.AddAntagonize(scope.country, weight);
}

CString& CFactionTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  out += LocaliseWith(negated ? "IS_NOT_MEMBER_OF_FACTION_TRIGGER" : "IS_MEMBER_OF_FACTION_TRIGGER",
                      {{"FACTION", GetTestedFaction(scope).GetName()}});
  return out;
}

// --- One named faction ---

void CNamedFactionTrigger::ReadValue(const ScriptToken& value) { m_Faction = FindLoggedFaction(value.GetString()); }

bool CIsFactionLeaderTrigger::IsTrue(const CEventScope& scope) const
{
  return ThisOrFromOf(scope).GetIndex() == m_Faction->GetFactionLeader().GetIndex();
}

CString& CIsFactionLeaderTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += LocaliseWith(negated ? "NOT_ORGANISATION_LEADER" : "IS_ORGANISATION_LEADER", {{"NAME", m_Faction->GetName()}});
  return out;
}

bool CIsFactionMemberTrigger::IsTrue(const CEventScope& scope) const
{
  const int32_t index = ThisOrFromOf(scope).GetIndex();
  for (const CCountryTag& member : m_Faction->GetMembers())
    if (member.GetIndex() == index)
      return true;
  return false;
}

CString& CIsFactionMemberTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += LocaliseWith(negated ? "NOT_ORGANISATION_MEMBER" : "IS_ORGANISATION_MEMBER", {{"NAME", m_Faction->GetName()}});
  return out;
}

bool CHasFactionInfluenceTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = CountryOfTag(ThisOrFromOf(scope));
  return country != nullptr && country->GetRelation(m_Faction->GetFactionLeader()).IsBeingInfluenced();
}

CString& CHasFactionInfluenceTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += LocaliseWith(negated ? "NOT_INFLUENCED_BY_FACTION" : "IS_INFLUENCED_BY_FACTION",
                      {{"NAME", m_Faction->GetName()}});
  return out;
}

bool CAtWarWithFactionTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = CountryOfTag(ThisOrFromOf(scope));
  if (country == nullptr)
    return false;
  // One war with one member is enough, so the loop stops at the first.
  for (const CCountryTag& member : m_Faction->GetMembers())
    if (country->GetRelation(member).GetWar() != nullptr)
      return true;
  return false;
}

CString& CAtWarWithFactionTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += LocaliseWith(negated ? "NOT_AT_WAR_WITH_FACTION_MEMBER" : "IS_AT_WAR_WITH_FACTION_MEMBER",
                      {{"NAME", m_Faction->GetName()}});
  return out;
}

// --- Alignment ---

void CAlignmentTrigger::ReadMember(ScriptReader& reader, int32_t key)
{
  // Without a "faction" key m_Faction stays null and IsTrue is false; keys not known here go to
  // the base class.
  switch (key)
  {
  case KEYWORD_FACTION: m_Faction = FindLoggedFaction(reader.GetValueToken().GetString()); return;
  case KEYWORD_VALUE: reader.ReadFixedPoint(m_Value); return;
  default: CTrigger::ReadMember(reader, key); return;
  }
}

bool CAlignmentTrigger::IsTrue(const CEventScope& scope) const
{
  CCountry* country = CountryOfTag(ThisOrFromOf(scope));
  if (m_Faction == nullptr || country == nullptr || m_Faction->GetIdeologyGroup() == nullptr)
    return false;
  const float distance =
      CAlignmentDrift(country->GetAlignment(), *country).GetDistanceToFaction(*m_Faction->GetIdeologyGroup());
  // The raw value counts thousandths, so a scripted 25.5 is stored as 25500 and gives 25.5 here.
  // The condition holds from that distance outwards, and a NaN distance fails it.
  const float threshold = static_cast<float>(m_Value.GetRaw()) / 1000.0f;
  return !std::isnan(distance) && distance >= threshold;
}

CString& CAlignmentTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  if (m_Faction == nullptr)
    return out;
  out += LocaliseWith(negated ? "HAS_LESS_ALIGNMENT_THAN" : "HAS_EQUAL_OR_MORE_ALIGNMENT",
                      {{"NAME", m_Faction->GetName()}, {"VALUE", CString(m_Value, 0)}});
  return out;
}

// --- The scope's country's own faction ---

bool CFactionProgressTrigger::IsTrue(const CEventScope& scope) const
{
  return FactionOf(ScopeCountryOf(scope)).GetProgressPercent() >= m_Value;
}

CString& CFactionProgressTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "FACTION_PROGRESS_LESS" : "FACTION_PROGRESS_MORE");
  out += "\xA7Y";
  out += CString(m_Value, 1);
  out += "\xA7W\n";
  return out;
}

bool CNumInFactionTrigger::IsTrue(const CEventScope& scope) const
{
  const CFaction& faction = FactionOf(ScopeCountryOf(scope));
  // A country without a faction counts as having 0 members, without asking the null faction, so a
  // value of 0 holds for it and 1 does not.
  return faction.IsValid() ? faction.GetNumberOfMembers() >= m_Value : m_Value <= 0;
}

CString& CNumInFactionTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += LocaliseWith(negated ? "IS_BELOW_NUM_IN_FACTION_TRIGGER" : "IS_NUM_IN_FACTION_TRIGGER", {{"VAL", m_Value}});
  return out;
}

bool CIsInAnyFactionTrigger::IsTrue(const CEventScope& scope) const
{
  return FactionOf(ScopeCountryOf(scope)).IsValid() == m_Value;
}

CString& CIsInAnyFactionTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  // Negation and the value "no" cancel out: a negated "no" reads as being in a faction, while "no"
  // alone or a negated "yes" reads as not being in one.
  out += Localise(negated == m_Value ? "IS_NOT_IN_FACTION_TRIGGER" : "IS_IN_FACTION_TRIGGER");
  return out;
}

bool CFactionMemberAtwarTrigger::IsTrue(const CEventScope& scope) const
{
  const CFaction& faction = FactionOf(ScopeCountryOf(scope));
  // Stays false without a valid faction, so the value "no" then holds. Members whose country
  // cannot be found are passed over.
  bool atWar = false;
  if (faction.IsValid())
    for (const CCountryTag& member : faction.GetMembers())
      if (const CCountry* country = CountryOfTag(member); country != nullptr && country->IsAtWar())
      {
        atWar = true;
        break;
      }
  return atWar == m_Value;
}

CString& CFactionMemberAtwarTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendTextLine(out, Localise(negated == m_Value ? "FACTION_MEMBER_NOT_AT_WAR" : "FACTION_MEMBER_AT_WAR"));
}
