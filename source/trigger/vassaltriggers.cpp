/*
 * Answers the conditions about overlords, subjects and releasable vassals, and words them for
 * display. An IsTrue first finds a country, from the scope or, for has_vassal, from the tag read,
 * and gives false when there is none. Countries are matched by index alone. An unmet vassal_of can
 * also become a wish of a computer player.
 */
#include "trigger/vassaltriggers.h"

#include "ai/aistrategy.h"
#include "country/country.h"

// --- Overlord and vassal ---

bool CVassalOfTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // IsPuppet has to be asked as well, because the index test alone would let an overlord tag of
  // index 0 equal a null target.
  return country != nullptr && country->IsPuppet() &&
         country->GetOverlord().GetIndex() == GetTargetTag(scope).GetIndex();
}

void CVassalOfTrigger::UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated,
                                        int32_t weight) const
{
  // Only the country named as overlord gains a wish, and only while the condition is unmet; a
  // negated one adds nothing.
  if (negated || GetTargetTag(scope).GetIndex() != strategy.GetCountryTag().GetIndex() || IsTrue(scope))
    return;
  strategy.AddVassal(scope.country, weight);
  // A diplomat courts the future vassal, others turn against it. With weight 50 a diplomat adds
  // -50 to antagonize and 50 to befriend; otherwise it is 50 and -50.
  const int32_t hostility = strategy.IsDiplomat() ? -weight : weight;
  strategy.AddAntagonize(scope.country, hostility);
  strategy.AddBefriend(scope.country, -hostility);
}

CString& CVassalOfTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  return AppendNamedCountry(out, Localise(negated ? "IS_NOT_VASSAL_OF" : "IS_VASSAL_OF"), GetTargetTag(scope));
}

bool CHasVassalTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* named = CountryOfTag(m_Tag);
  // The roles of vassal_of are swapped: the named country must be the puppet, and the scope
  // supplies only the overlord's index.
  return named != nullptr && named->IsPuppet() && named->GetOverlord().GetIndex() == scope.country.GetIndex();
}

CString& CHasVassalTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += LocaliseWith(negated ? "NOT_HAVE_VASSAL" : "HAS_VASSAL", {{"COUNTRY", m_Tag.GetName()}});
  return out;
}

bool CIsSubjectTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // A missing country gives false for both values, so is_subject = no does not hold without one.
  return country != nullptr && country->IsPuppet() == m_Value;
}

CString& CIsSubjectTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  // Value and negation cancel out: a negated no reads as IS_SUBJECT, while a negated yes or a
  // plain no reads as IS_NOT_SUBJECT.
  out += Localise(negated == m_Value ? "IS_NOT_SUBJECT" : "IS_SUBJECT");
  out += "\n";
  return out;
}

bool CNumOfVassalsTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  return country != nullptr && country->GetNumOfVassals() >= m_Value;
}

CString& CNumOfVassalsTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "HAVE_LESS_VASSALS_THAN" : "HAVE_MORE_VASSALS_THAN");
  out += "\xA7Y";
  out += CString(m_Value);
  out += "\xA7W\n";
  return out;
}

// --- Possible vassals: the country makes its list afresh at each ask ---

bool CCanCreateVassalsTrigger::IsTrue(const CEventScope& scope) const
{
  CCountry* country = ScopeCountryOf(scope);
  return country != nullptr && !country->GetPossiblePuppets().IsEmpty();
}

CString& CCanCreateVassalsTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "CANT_CREATE_VASSAL" : "CAN_CREATE_VASSAL");
  out += "\n";
  return out;
}

bool CIsPossibleVassalTrigger::IsTrue(const CEventScope& scope) const
{
  CCountry* country = ScopeCountryOf(scope);
  if (country == nullptr)
    return false;
  for (const CCountryTag& possible : country->GetPossiblePuppets())
    if (possible.GetIndex() == m_Tag.GetIndex())
      return true;
  return false;
}

CString& CIsPossibleVassalTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += "\xA7Y";
  out += m_Tag.GetName();
  out += "\xA7W";
  out += Localise(negated ? "IS_NOT_A_POSSIBLE_VASSAL" : "IS_A_POSSIBLE_VASSAL");
  out += "\n";
  return out;
}
