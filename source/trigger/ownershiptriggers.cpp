/*
 * Tests who owns, controls or has a core on a province, whether a province is a capital, and how
 * large a share of a country's cores is occupied. Reading a value settles only what was written:
 * words for the scope's countries stay flags and become a tag at each evaluation, since the scope
 * changes from call to call. Countries are compared by tag index. Three of the conditions can also
 * give the AI a province to conquer, using their own IsTrue to see whether the wish is already
 * met.
 */
#include "trigger/ownershiptriggers.h"

#include "ai/aistrategy.h"
#include "country/country.h"
#include "politics/rebelfaction.h"
#include "politics/rebeltype.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"

#include <cstring>

namespace
{
// The key's text, "\xA7Y", the province's name (empty for none), then the closing text.
CString& AppendNamedProvince(CString& out, const char* key, const CProvince* province, const char* closing)
{
  out += LocaliseWith(key, {});
  out += "\xA7Y";
  out += NameOfProvince(province);
  out += closing;
  return out;
}

CRebelFaction* ScopeRebels(const CEventScope& scope)
{
  // A missing object, or one of another class, comes out of the cast as null, so each caller must
  // test the result.
  return dynamic_cast<CRebelFaction*>(IdRegistry::Find(scope.rebelFaction));
}

bool HasIndependence(const CRebelFaction& faction)
{
  return faction.GetType() != nullptr && faction.GetType()->HasIndependence();
}
bool HasDefection(const CRebelFaction& faction)
{
  return faction.GetType() != nullptr && faction.GetType()->HasDefection();
}

// A share in thousandths as a percentage with the decimals.
CString Percent(CFixedPoint share, int decimals)
{
  // The raw value is widened to 64 bits before multiplying, so a large share cannot overflow the
  // product. A share of 0.25 is raw 250, becomes 25000 and prints as 25.
  return CString(CFixedPoint::FromSaturatedRaw(int64_t{share.GetRaw()} * 100), decimals);
}

// The owner or controller asked for: THIS, the scope's own FROM, or the tag read.
CCountryTag NamedHolder(bool isThis, bool isFrom, const CCountryTag& tag, const CEventScope& scope)
{
  // The order matters if both flags are set: THIS wins over FROM, and the tag is used only when
  // neither is set.
  if (isThis)
    return scope.GetCountry();
  if (isFrom)
    return scope.GetFromCountry();
  return tag;
}
} // namespace

// --- Owner and controller of the scope's province ---

void COwnedByTrigger::ReadValue(const ScriptToken& value)
{
  // The tag lookup runs only when ReadScopeWord did not recognise the value; a recognised word is
  // kept as a flag because its country is known only from a scope.
  if (!ReadScopeWord(value, m_This, m_From))
    m_Target = CCountryDataBase::GetInstance()->GetCountryByTag(value.GetText());
}

CCountryTag COwnedByTrigger::Target(const CEventScope& scope) const
{
  return NamedHolder(m_This, m_From, m_Target, scope);
}

bool COwnedByTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = scope.province != 0 ? TableProvince(scope.province) : nullptr;
  return province != nullptr && province->GetOwner().GetIndex() == Target(scope).GetIndex();
}

void COwnedByTrigger::UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated,
                                       int32_t weight) const
{
  if (scope.province == 0)
    return;
  const bool isOwn = Target(scope).GetIndex() == strategy.GetCountryTag().GetIndex();
  // Plain, the strategy's country wants the province when it is the target and the condition does
  // not hold yet. Negated, it wants the province when the target is another country that owns it
  // now, as taking it would end that ownership. So for target A, A asks for it while B owns it;
  // inside a "not", B asks for it while A owns it.
  if (negated ? !isOwn && IsTrue(scope) : isOwn && !IsTrue(scope))
    strategy.AddConquerProvince(scope.province, weight);
}

CString& COwnedByTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  return AppendNamedCountry(out, Localise(negated ? "NOT_OWNED_BY" : "OWNED_BY"), Target(scope));
}

void CControlledByTrigger::ReadValue(const ScriptToken& value)
{
  if (ReadScopeWord(value, m_This, m_From))
    return;
  if (value.IsType(KEYWORD_OWNER))
    m_Owner = true;
  else
    m_Target = CCountryDataBase::GetInstance()->GetCountryByTag(value.GetText());
}

bool CControlledByTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = scope.province != 0 ? TableProvince(scope.province) : nullptr;
  if (province == nullptr)
    return false;
  // The owner is taken from the province being tested, so it cannot be settled when the value is
  // read. THIS and FROM come before it, and Describe keeps the same order so that the text names
  // the country tested.
  const CCountryTag target =
      !m_This && !m_From && m_Owner ? province->GetOwner() : NamedHolder(m_This, m_From, m_Target, scope);
  return province->GetController().GetIndex() == target.GetIndex();
}

CString& CControlledByTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "NOT_CONTROLLED_BY" : "CONTROLLED_BY");
  out += "\xA7Y";
  out += !m_This && !m_From && m_Owner ? Localise("ITS_OWNER") : NamedHolder(m_This, m_From, m_Target, scope).GetName();
  out += "\xA7W\n";
  return out;
}

// --- A stated province of the scope's country ---

bool COwnsTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = TableProvince(m_Value);
  return province != nullptr && province->GetOwner().GetIndex() == scope.country.GetIndex();
}

void COwnsTrigger::UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated,
                                    int32_t weight) const
{
  // IsTrue is also false for an id with no province, so the table is checked separately; otherwise
  // an unknown id would be asked for. The negated form asks for nothing.
  if (!negated && scope.country.GetIndex() == strategy.GetCountryTag().GetIndex() && TableProvince(m_Value) &&
      !IsTrue(scope))
    strategy.AddConquerProvince(m_Value, weight);
}

CString& COwnsTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendNamedProvince(out, negated ? "DO_NOT_OWN" : "OWNS", TableProvince(m_Value), "\xA7!\n");
}

bool CControlsTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = TableProvince(m_Value);
  return province != nullptr && province->GetController().GetIndex() == scope.country.GetIndex();
}

void CControlsTrigger::UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated,
                                        int32_t weight) const
{
  // The test here is control, so a province the country owns but another controls is still asked
  // for.
  if (!negated && scope.country.GetIndex() == strategy.GetCountryTag().GetIndex() && TableProvince(m_Value) &&
      !IsTrue(scope))
    strategy.AddConquerProvince(m_Value, weight);
}

CString& CControlsTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendNamedProvince(out, negated ? "HAVENT_CONTROL_OVER" : "HAVE_CONTROL_OVER", TableProvince(m_Value),
                             "\xA7!\n");
}

// --- Cores ---

void CIsCoreTrigger::ReadValue(const ScriptToken& value)
{
  // Both are cleared first because false and 0 mean that form was not written; a leftover id would
  // send later tests to the wrong province.
  m_Rebels = false;
  m_Value = 0;
  if (ReadScopeWord(value, m_This, m_From))
    return;
  // The order decides the form: REB first, then any value that converts to a nonzero number as a
  // province id, and only what remains as a country tag.
  if (std::strcmp(value.GetText(), "REB") == 0)
    m_Rebels = true;
  else if (const int32_t id = value.ToInt(); id != 0)
    m_Value = id;
  else
    m_Target = CCountryDataBase::GetInstance()->GetCountryByTag(value.GetText());
}

bool CIsCoreTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = TableProvince(m_Value != 0 ? m_Value : scope.province);
  if (province == nullptr)
    return false;
  CCountryTag country;
  if (m_This)
    country = scope.GetCountry();
  else if (m_From)
    country = scope.GetFromCountry();
  else if (m_Rebels)
  {
    const CRebelFaction* faction = ScopeRebels(scope);
    if (faction == nullptr)
      return false;
    // Independence is asked about first, so a type with both uses the independence tag. Only the
    // defection tag depends on the province.
    if (HasIndependence(*faction))
      country = faction->GetIndependenceTag();
    else if (HasDefection(*faction))
      country = faction->GetDefectionTag(*province);
    else
      return false;
  }
  else
    country = m_Target.GetIndex() != 0 ? m_Target : scope.country;
  return province->IsCoreOf(country);
}

// Follows the choices of IsTrue but is more lenient with rebels: without a faction, or with one
// that has neither independence nor defection, IsTrue fails while this still picks a country to
// name.
CCountryTag CIsCoreTrigger::DescribedCountry(const CEventScope& scope) const
{
  if (m_This)
    return scope.GetCountry();
  if (m_From)
    return scope.GetFromCountry();
  if (m_Rebels)
  {
    const CRebelFaction* faction = ScopeRebels(scope);
    if (faction == nullptr)
      return scope.country;
    if (HasIndependence(*faction))
      return faction->GetIndependenceTag();
    if (HasDefection(*faction))
    {
      // The scope's province is enough, as both callers come here only when no province id was
      // stated.
      const CProvince* province = TableProvince(scope.province);
      return province != nullptr ? faction->GetDefectionTag(*province) : CCountryTag();
    }
    return faction->GetCountry();
  }
  return m_Target.GetIndex() != 0 ? m_Target : scope.country;
}

CString& CIsCoreTrigger::FormatDescription(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                                           bool showStatus) const
{
  // With nobody to name, out is returned untouched and the base class is not called at all. The id
  // is tested first, so a stated province skips the country lookup.
  if (m_Value <= 0 && DescribedCountry(scope).GetIndex() == 0)
    return out;
  return CIntTrigger::FormatDescription(out, scope, negated, depth, showStatus);
}

CString& CIsCoreTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  if (m_Value > 0)
    return AppendNamedProvince(out, negated ? "HAVENT_CORE" : "HAVE_CORE_IN", TableProvince(m_Value), "\xA7!\n");
  const CCountryTag country = DescribedCountry(scope);
  if (country.GetIndex() == 0)
    return out;
  out += LocaliseWith(negated ? "IS_NOT_COUNTRY_CORE" : "IS_COUNTRY_CORE",
                      {{"COUNTRYADJ", CString("\xA7Y") + country.GetAdjective() + "\xA7W"}});
  out += "\n";
  return out;
}

// --- Capitals ---

bool CCapitalTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  return country != nullptr && country->GetCapitalId() == m_Value;
}

CString& CCapitalTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendNamedProvince(out, negated ? "THE_CAPITAL_IS_NOT" : "THE_CAPITAL_IS", TableProvince(m_Value),
                             "\xA7W\n");
}

bool CIsCapitalTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = TableProvince(scope.province);
  const CCountry* owner = province != nullptr ? CountryOfTag(province->GetOwner()) : nullptr;
  // The null test must come before the capital is read. An owner with index 0 does not count, so
  // its provinces are never capitals here.
  const bool isCapital = owner != nullptr && province->GetOwner().GetIndex() != 0 &&
                         province->GetId() == owner->GetCapitalId();
  // A missing province or owner leaves isCapital false, so the condition written with "no" holds
  // there.
  return isCapital == m_Value;
}

CString& CIsCapitalTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  out += "\xA7Y";
  out += NameOfProvince(TableProvince(scope.province));
  out += "\xA7W";
  out += Localise(negated == m_Value ? "IS_NOT_CAPITAL" : "IS_CAPITAL");
  out += "\n";
  return out;
}

// --- Occupied cores ---

bool CNationalProvinceTigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  return (country != nullptr ? country->GetOccupiedCoreShare() : CFixedPoint()) >= m_Value;
}

CString& CNationalProvinceTigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t,
                                           bool) const
{
  const CCountryTag from = scope.GetFromCountry();
  const CCountry* country = CountryOfTag(from);
  const CFixedPoint share = country != nullptr ? country->GetOccupiedCoreShare() : CFixedPoint();
  // VALUE joins the threshold and the present share with a slash: 0.25 against 0.1 reads
  // 25.0/10.00.
  out += LocaliseWith(negated ? "LOST_NATIONAL_PROVINCES_NOT_TRIGGER" : "LOST_NATIONAL_PROVINCES_ATLEAST_TRIGGER",
                      {{"COUNTRY", from.GetName()}, {"VALUE", Percent(m_Value, 1) + "/" + Percent(share, 2)}});
  return out;
}
