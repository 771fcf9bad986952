/*
 * Tests who leads a country, what it shares with the from-country, whether a minister is alive,
 * and whether the country is run by the computer, major or in exile. Countries are found from the
 * scope at each call, and most comparisons are between addresses of shared objects, so two
 * countries match when they refer to the same one. The yes/no conditions compare a state with
 * m_Value, and their texts combine m_Value with the negation to choose one of two keys.
 */
#include "trigger/leadershiptriggers.h"

#include "country/country.h"
#include "politics/faction.h"
#include "politics/governmentposition.h"
#include "politics/minister.h"
#include "politics/nationalidea.h"
#include "province/province.h"
#include "state/currentgamestate.h"

namespace
{
CTorDate CurrentDate()
{
  // GetExisting can give null when there is no game state; the default date then stands in for the
  // current one.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

// Both countries hold the same idea in the group; never without the group.
bool HaveSameIdea(const CEventScope& scope, const CPoliticsGroup* group)
{
  const CCountry* own = ScopeCountryOf(scope);
  const CCountry* from = CountryOfTag(scope.fromCountry);
  return group != nullptr && own != nullptr && from != nullptr && &own->GetNIdea(*group) == &from->GetNIdea(*group);
}
} // namespace

// --- Heads of state and government ---

CCountryTag CHeadTrigger::GetHeadCountry(const CEventScope& scope) const
{
  // m_This wins over m_From, and m_From over the fixed tag. A province in the scope overrides all
  // three with its owner, but an id that finds no province leaves the first choice in place.
  CCountryTag tag = m_This ? scope.country : m_From ? scope.fromCountry : m_Tag;
  if (scope.province > 0)
    if (const CProvince* province = ProvinceOfId(scope.province))
      tag = province->GetOwner();
  return tag;
}

bool CHeadTrigger::IsTrue(const CEventScope& scope) const
{
  const CGovernmentPosition* position =
      CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString(GetPositionKey()));
  const CCountry* country = CountryOfTag(GetHeadCountry(scope));
  // A seat without a minister is told by IsReal, not by a null pointer, so the condition holds
  // only when a real minister sits in it.
  return position != nullptr && country != nullptr && country->GetMinister(position->GetIndex()).IsReal();
}

CString& CHeadTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  // Uses the same lookup as IsTrue, so the text names the country that is tested. A null tag is
  // written as "Any".
  const CCountryTag tag = GetHeadCountry(scope);
  out += tag.IsNull() ? Localise("Any") : tag.GetName();
  out += " ";
  return AppendTextLine(out, Localise(GetTextKey(negated)));
}

// --- Shared with the from-country ---

CString& CHasSameTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  out += Localise(GetTextKey(negated));
  out += "\xA7Y";
  out += scope.fromCountry.GetName();
  out += "\xA7W\n";
  return out;
}

bool CHasSameFactionTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* own = ScopeCountryOf(scope);
  const CCountry* from = CountryOfTag(scope.fromCountry);
  // Without IsValid, two countries pointing at the same faction that is not valid would count as
  // allies. Checking one side is enough, as equal pointers make the other side valid too.
  return own != nullptr && from != nullptr && own->GetFaction()->IsValid() && own->GetFaction() == from->GetFaction();
}

bool CHasSamePartyTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* own = ScopeCountryOf(scope);
  const CCountry* from = CountryOfTag(scope.fromCountry);
  return own != nullptr && from != nullptr && &own->GetRulingIdeology() == &from->GetRulingIdeology();
}

bool CHasSameCultureTrigger::IsTrue(const CEventScope& scope) const
{
  // Culture is read from the national idea in the title group: the two countries match when both
  // hold the same idea there.
  return HaveSameIdea(scope, CNIdeaDataBase::GetInstance()->GetTitleGroup());
}

bool CHasSameReligionTrigger::IsTrue(const CEventScope& scope) const
{
  // Religion is also an idea, in the group with this key. If the group is not found, HaveSameIdea
  // receives null and answers false.
  return HaveSameIdea(scope, CNIdeaDataBase::GetInstance()->GetNIdeaGroupByKey(CString("national_religion")));
}

// --- A living minister ---

bool CIsMinisterAliveTrigger::IsTrue(const CEventScope&) const
{
  const CMinister* minister = CMinister::Find(static_cast<uint32_t>(m_Value));
  const int32_t now = CurrentDate().GetHours();
  // Both ends are included. With a start at hour 100 and a death at hour 200, the minister is
  // alive at 100 and at 200, but not at 99 or 201.
  return minister != nullptr && minister->IsReal() && minister->GetDeathDate().GetHours() >= now &&
         minister->GetStartDate().GetHours() <= now;
}

CString& CIsMinisterAliveTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  const CMinister* minister = CMinister::Find(static_cast<uint32_t>(m_Value));
  if (minister == nullptr)
    out += "\xA7RCOULD_NOT_FIND_MINISTER";
  else
    out += LocaliseWith(negated ? "MINISTER_IS_NOT_ALIVE_TRIGGER" : "MINISTER_ALIVE_TRIGGER",
                        {{"NAME", minister->GetName()}});
  return out;
}

// --- Control and standing ---

bool CIsAiTrigger::IsTrue(const CEventScope& scope) const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // With no game state every country counts as run by the computer, so the condition then holds
  // exactly when m_Value is true.
  return (state == nullptr || state->IsAIControlled(scope.country)) == m_Value;
}

CString& CIsAiTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  // Equal flags give the negative text: "yes" negated and "no" not negated both read IS_NOT_AI,
  // while "yes" not negated and "no" negated read IS_AI.
  return AppendTextLine(out, Localise(negated == m_Value ? "IS_NOT_AI" : "IS_AI"));
}

bool CIsMajorTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // A missing country fails for either value, so asking for "no" does not hold for it.
  return country != nullptr && country->IsMajor() == m_Value;
}

CString& CIsMajorTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendTextLine(out, Localise(negated == m_Value ? "NOT_MAJOR" : "IS_MAJOR"));
}

bool CIsGovernmentInExileTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // As with the major test, a missing country is neither in exile nor out of it: both values give
  // false.
  return country != nullptr && country->IsGovernmentInExile() == m_Value;
}

CString& CIsGovernmentInExileTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t,
                                               bool) const
{
  out += "\xA7Y";
  out += scope.country.GetName();
  out += " \xA7W";
  // The country's name is already on the line, so the text chosen here, by the same rule as for
  // IS_AI, completes the sentence.
  return AppendTextLine(out, Localise(negated == m_Value ? "IS_NOT_IN_EXILE" : "IS_IN_EXILE"));
}
