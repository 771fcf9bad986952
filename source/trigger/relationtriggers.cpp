/*
 * Tests how the scope's country stands with others and describes each test for the tooltip; some
 * tests also steer the computer player. Reading stores either a fixed tag or a "this"/"from" flag,
 * and the flag becomes a country only when a scope is given, so one trigger can serve many scopes.
 * Most tests then take the scope country's diplomatic status towards that target from
 * StatusTowards and ask it one question. Tests, tooltips and strategies resolve the target by the
 * same rule within a trigger, which keeps the text in step with the result.
 */
#include "trigger/relationtriggers.h"

#include "ai/aistrategy.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"

namespace
{
// The status belongs to the scope's country and looks towards the target, so swapping the two
// would read another country's record. The result is null when the scope yields no country, and
// callers must check for that; they treat it as false.
const CDiplomacyStatus* StatusTowards(const CEventScope& scope, const CCountryTag& target)
{
  const CCountry* country = ScopeCountryOf(scope);
  return country != nullptr ? &country->GetRelation(target) : nullptr;
}

CCountryTag ReadTag(const ScriptToken& value, bool& isThis, bool& isFrom)
{
  // A scope word leaves its mark in the flags alone. The null tag returned with it is a
  // placeholder, and ResolveTarget needs the flags as well as the tag to find the country.
  if (ReadScopeWord(value, isThis, isFrom))
    return NULL_COUNTRY_TAG;
  return CCountryDataBase::GetInstance()->GetCountryByTag(value.GetText());
}
} // namespace

// --- Relation value and threat ---

void CRelationTrigger::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  // Each member fills its own field, so "who" and "value" may stand in either order in the script.
  case KEYWORD_WHO: m_Tag = ReadTag(reader.GetValueToken(), m_This, m_From); return;
  case KEYWORD_VALUE: m_Value = reader.GetValueToken().ToInt(); return;
  default: CTrigger::ReadMember(reader, key); return;
  }
}

CCountryTag CRelationTrigger::GetTarget(const CEventScope& scope) const
{
  return ResolveTarget(ETargetRule::CONTROLLER, m_This, m_From, m_Tag, scope);
}

bool CRelationTrigger::IsTrue(const CEventScope& scope) const
{
  const CDiplomacyStatus* status = StatusTowards(scope, GetTarget(scope));
  // The whole number is turned into fixed point before comparing, so fractions of the relation
  // count: against a value of 100, exactly 100 passes and 99.5 fails.
  return status != nullptr && status->GetValue() >= CFixedPoint(m_Value);
}

void CRelationTrigger::UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated,
                                        int32_t weight) const
{
  CCountryTag counterpart;
  // Fills counterpart with the country the strategy should act on. When it reports none, the
  // strategy is left untouched.
  if (!FindCounterpart(strategy.GetCountryTag(), scope.country, GetTarget(scope), counterpart))
    return;
  if (negated)
    strategy.AddAntagonize(counterpart, weight);
  else
    strategy.AddBefriend(counterpart, weight);
}

CString& CRelationTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  out += "\xA7Y";
  out += scope.country.GetName();
  out += "\xA7W ";
  // The test is "at least", so its negation is "less than"; the joining word further down switches
  // with it.
  out += Localise(negated ? "HAVE_LESS_DIPLOMATIC_RELATION" : "HAVE_DIPLOMATIC_RELATION");
  out += " \xA7Y";
  out += CString(m_Value);
  out += "\xA7W ";
  out += Localise(negated ? "WITHL" : "WITHG");
  out += " \xA7Y";
  out += GetTarget(scope).GetName();
  out += "\xA7W\n";
  return out;
}

void CThreatTrigger::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  // Handing the token to the base class puts the country where GetTargetTag looks for it, so this
  // class keeps only the value.
  case KEYWORD_WHICH: CTagTrigger::ReadValue(reader.GetValueToken()); return;
  case KEYWORD_VALUE: m_Value = reader.GetValueToken().ToInt(); return;
  default: CTrigger::ReadMember(reader, key); return;
  }
}

bool CThreatTrigger::IsTrue(const CEventScope& scope) const
{
  const CDiplomacyStatus* status = StatusTowards(scope, GetTargetTag(scope));
  return status != nullptr && status->GetThreat() >= CFixedPoint(m_Value);
}

CString& CThreatTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  out += LocaliseWith(negated ? "THREAT_IS_NOT_TRIGGER" : "THREAT_IS_ATLEAST_WITH_TRIGGER",
                      {{"COUNTRY", scope.country.GetName()},
                       {"TARGET_COUNTRY", GetTargetTag(scope).GetName()},
                       {"VALUE", CString(m_Value)}});
  return out;
}

bool CIsThreatendTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  if (country == nullptr)
    return false;
  // One neighbour at or above the value is enough, and a country without neighbours is never
  // threatened in this sense. The threat read is the one in this country's own status towards the
  // neighbour.
  for (const CCountryTag& neighbour : country->GetNeighbours())
    if (country->GetRelation(neighbour).GetThreat() >= m_Value)
      return true;
  return false;
}

CString& CIsThreatendTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  out += LocaliseWith(negated ? "IS_NOT_THREATEND_TRIGGER" : "IS_THREATEND_TRIGGER",
                      {{"COUNTRY", scope.country.GetName()}, {"VALUE", CString(m_Value)}});
  return out;
}

// --- Claims, neighbours and embargoes ---

void CRootTagTrigger::ReadValue(const ScriptToken& value) { m_Tag = ReadTag(value, m_This, m_From); }

CCountryTag CRootTagTrigger::GetTarget(const CEventScope& scope) const
{
  return ResolveTarget(ETargetRule::ROOT_TAG, m_This, m_From, m_Tag, scope);
}

bool CCasusBelliTrigger::IsTrue(const CEventScope& scope) const
{
  const CDiplomacyStatus* status = StatusTowards(scope, GetTarget(scope));
  return status != nullptr && status->HasCasusBelli();
}

CString& CCasusBelliTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  return AppendNamedCountry(out, Localise(negated ? "HAVE_NOT_CASUS_BELLI_AGAINST" : "HAVE_CASUS_BELLI_AGAINST"),
                            GetTarget(scope));
}

bool CNeighbourTrigger::IsTrue(const CEventScope& scope) const
{
  // The question is put to the target's neighbour list, not the scope country's, so it is the
  // target that must exist as a country.
  const CCountry* target = CountryOfTag(GetTarget(scope));
  return target != nullptr && target->IsNeighbour(scope.country);
}

CString& CNeighbourTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  return AppendNamedCountry(out, Localise(negated ? "IS_NOT_NEIGHBOUR_WITH" : "IS_NEIGHBOUR_WITH"), GetTarget(scope));
}

bool CEmbargoedTrigger::IsTrue(const CEventScope& scope) const
{
  const CDiplomacyStatus* status = StatusTowards(scope, GetTarget(scope));
  return status != nullptr && status->HasEmbargo();
}

CString& CEmbargoedTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  return AppendNamedCountry(out, Localise(negated ? "IS_NOT_EMBARGOED_BY" : "IS_EMBARGOED_BY"), GetTarget(scope));
}

bool CIsEmbargoedTrigger::IsTrue(const CEventScope& scope) const
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return false;
  // Resolved by the root rule instead of GetTargetTag, and once, since the target stays the same
  // for the whole search.
  const CCountryTag target = ResolveTarget(ETargetRule::ROOT_TAG, m_This, m_From, m_Tag, scope);
  for (const CCountry* country : state->GetCountries())
    if (country != nullptr && country->GetCountryTag().GetIndex() != target.GetIndex() &&
        country->GetRelation(target).HasEmbargo())
      return true;
  return false;
}

CString& CIsEmbargoedTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "IS_NOT_EMBARGOED" : "IS_EMBARGOED");
  out += "\n";
  return out;
}

// --- Recognition and existence ---

CCountryTag CIsRecognisedTrigger::GetTarget(const CEventScope& scope) const
{
  // Uses the current scope, unlike the root rule of the triggers above, so inside a nested block
  // "this" may mean a different country.
  return ResolveTarget(ETargetRule::CURRENT_SCOPE, m_This, m_From, m_Tag, scope);
}

bool CIsRecognisedTrigger::IsTrue(const CEventScope& scope) const
{
  const CDiplomacyStatus* status = StatusTowards(scope, GetTarget(scope));
  return status != nullptr && status->IsRecognisedByTarget();
}

CString& CIsRecognisedTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  out += LocaliseWith(negated ? "IS_NOT_RECOGNISED" : "IS_RECOGNISED", {{"COUNTRY", GetTarget(scope).GetName()}});
  return out;
}

void CExistsTrigger::ReadValue(const ScriptToken& value)
{
  // Both fields are reset first because the null tag is what later tells the yes/no form from the
  // tag form.
  m_Value = false;
  m_Tag = NULL_COUNTRY_TAG;
  if (value.IsType(KEYWORD_YES))
    m_Value = true;
  else if (!value.IsType(KEYWORD_NO))
    m_Tag = CCountryDataBase::GetInstance()->GetCountryByTag(value.GetText());
}

bool CExistsTrigger::IsTrue(const CEventScope& scope) const
{
  // With a tag, m_Value is ignored and the scope's country plays no part.
  if (!m_Tag.IsNull())
  {
    const CCountry* country = CountryOfTag(m_Tag);
    return country != nullptr && !country->GetOwnedProvinces().IsEmpty();
  }
  const CCountry* country = ScopeCountryOf(scope);
  // Compares the finding with the wanted answer. "exists = no" therefore holds for a country
  // without provinces, and also where the scope has no country, as false equals false.
  return (country != nullptr && !country->GetOwnedProvinces().IsEmpty()) == m_Value;
}

void CExistsTrigger::UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated,
                                      int32_t weight) const
{
  // Only a negated condition that still fails, because the country owns land, gives a reason to
  // act; once the land is gone nothing is added.
  if (negated && IsTrue(scope))
    strategy.AddAntagonize(m_Tag, weight);
}

CString& CExistsTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  // In the yes/no form two negatives cancel. "yes" gives the negative text only when negated (true
  // == true), "no" only when not negated (false == false). With a tag, the flag decides alone.
  const bool negative = m_Tag.IsNull() ? negated == m_Value : negated;
  out += "\xA7Y";
  out += (m_Tag.IsNull() ? scope.country : m_Tag).GetName();
  out += "\xA7W";
  out += Localise(negative ? "DOSNT_EXISTS" : "EXISTS");
  out += "\n";
  return out;
}
