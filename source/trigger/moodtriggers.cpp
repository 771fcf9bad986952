/*
 * Tests whether a figure of a country or province has reached the number a script gives, and
 * writes the matching line of text. Country conditions get their country from ScopeCountryOf,
 * province conditions theirs from the scope's province id, and both are false when there is none.
 * CCountryValueTrigger and CProvinceValueTrigger hold the comparison once, so a subclass supplies
 * little more than the figure and a text key. Figures are read afresh on each call; nothing is
 * kept between IsTrue and Describe.
 */
#include "trigger/moodtriggers.h"

#include "country/country.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "province/revoltrisk.h"
#include "script/keywords.h"
#include "script/scriptreader.h"

namespace
{
// The ruling ideology of the country; null for none.
const CIdeology* RulingIdeology(const CCountry* country)
{
  // The null test has to come first, since the country is dereferenced right after it. The result
  // points at the object GetRulingIdeology refers to, so the caller must not delete it.
  return country != nullptr && country->GetRulingIdeology().IsValid() ? &country->GetRulingIdeology() : nullptr;
}

CString IdeologyName(const CIdeology* ideology, const CCountryTag& tag)
{
  return ideology != nullptr ? ideology->GetPartyName(tag) : NoSuchIdeologyText();
}

CString& AppendValue(CString& out, const CString& keyText, const CString& value, const char* after)
{
  out += keyText;
  out += "\xA7Y";
  out += value;
  out += after;
  return out;
}
} // namespace

// --- The ruling party ---

bool CRulingOrganisationTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  const CIdeology* ruling = RulingIdeology(country);
  // A null country also gives a null ruling ideology, so this one test covers both before country
  // is used. Reaching the value exactly is enough: with 40 asked, 40 holds and 39.9 does not.
  return ruling != nullptr && country->GetOrganization().GetValue(ruling->GetIndex()) >= m_Value;
}

CString& CRulingOrganisationTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t,
                                              bool) const
{
  out += LocaliseWith(negated ? "ORGANISATION_IS_NOT_TRIGGER" : "ORGANISATION_IS_ATLEAST_TRIGGER",
                      {{"IDEOLOGY", IdeologyName(RulingIdeology(ScopeCountryOf(scope)), scope.country)},
                       {"VALUE", CString(m_Value)}});
  return out;
}

bool CRulingPopularityTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  const CIdeology* ruling = RulingIdeology(country);
  return ruling != nullptr && country->GetPopularity().GetValue(ruling->GetIndex()) >= m_Value;
}

CString& CRulingPopularityTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t,
                                            bool) const
{
  out += LocaliseWith(negated ? "POPULARITY_IS_NOT_TRIGGER" : "POPULARITY_IS_ATLEAST_TRIGGER",
                      {{"IDEOLOGY", IdeologyName(RulingIdeology(ScopeCountryOf(scope)), scope.country)},
                       {"VALUE", CString(m_Value)}});
  return out;
}

void CAllOrganisationPopularityTrigger::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  // Both numbers go through ToInt, so the thresholds are whole; they become fixed point once here
  // so that IsTrue can compare them directly.
  case KEYWORD_ORGANISATION: m_Organisation = CFixedPoint(reader.GetValueToken().ToInt()); return;
  case KEYWORD_POPULARITY: m_Popularity = CFixedPoint(reader.GetValueToken().ToInt()); return;
  default: CTrigger::ReadMember(reader, key); return;
  }
}

bool CAllOrganisationPopularityTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // Either half is enough. With organisation 30 and popularity 20 asked, a country at 10 and 25
  // passes on popularity alone. m_Ideology needs no null test, as the constructor takes it from a
  // reference.
  return country != nullptr && (country->GetOrganization().GetValue(m_Ideology->GetIndex()) >= m_Organisation ||
                                country->GetPopularity().GetValue(m_Ideology->GetIndex()) >= m_Popularity);
}

CString& CAllOrganisationPopularityTrigger::Describe(CString& out, const CEventScope& scope, bool negated,
                                                     int32_t, bool) const
{
  out += LocaliseWith(negated ? "ALL_ORG_POP_IS_NOT_TRIGGER" : "ALL_ORG_POP_IS_ATLEAST_TRIGGER",
                      {{"IDEOLOGY", IdeologyName(m_Ideology, scope.country)},
                       {"ORGANISATION", CString(m_Organisation)},
                       {"POPULARITY", CString(m_Popularity)}});
  return out;
}

// --- The country's values ---

bool CCountryValueTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  return country != nullptr && GetCountryValue(*country) >= m_Value;
}

CString& CCountryValueTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += LocaliseWith(GetTextKey(negated), {{"VALUE", CString(m_Value)}});
  return out;
}

CFixedPoint CDissentTrigger::GetCountryValue(const CCountry& country) const { return country.GetDissent(); }

CFixedPoint CNationalUnityTrigger::GetCountryValue(const CCountry& country) const
{
  return country.GetNationalUnity();
}

CFixedPoint CNeutralityTrigger::GetCountryValue(const CCountry& country) const { return country.GetNeutrality(); }

CFixedPoint CPrestigeTrigger::GetCountryValue(const CCountry& country) const { return country.GetPrestige(); }

CString& CPrestigeTrigger::Describe(CString& out, const CEventScope&, bool, int32_t, bool) const
{
  // GetTextKey ignores its argument here, so false is only a filler. The threshold goes in under
  // VAL, not the base's VALUE, and with no decimals.
  out += LocaliseWith(GetTextKey(false), {{"VAL", CString(m_Value, 0)}});
  return out;
}

// --- Revolts ---

bool CNumOfRevoltsTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  return country != nullptr && country->GetRevolts() >= m_Value;
}

CString& CNumOfRevoltsTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendValue(out,
                     Localise(negated ? "THEN_NUMBER_OF_REVOLTS_ARE_LESS_THAN"
                                      : "THEN_NUMBER_OF_REVOLTS_ARE_MORE_THAN"),
                     CString(m_Value), "\xA7W\n");
}

bool CNumOfRevoltsFractionTrigger::IsTrue(const CEventScope& scope) const
{
  const CCountry* country = ScopeCountryOf(scope);
  // A country owning nothing has to leave before the division, whose divisor would be zero.
  if (country == nullptr || country->GetNumberOfOwnedProvinces() == 0)
    return false;
  // Both counts are converted before dividing, because integer division would drop the fraction: 3
  // revolts in 12 provinces give 0.25, not 0.
  return CFixedPoint(country->GetRevolts()) / CFixedPoint(country->GetNumberOfOwnedProvinces()) >= m_Value;
}

CString& CNumOfRevoltsFractionTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t,
                                                bool) const
{
  // The stored threshold is a fraction, so it is multiplied by 100 for display: 0.25 is shown as
  // 25.0, with the percent sign coming from the closing text.
  return AppendValue(out,
                     Localise(negated ? "THE_NUMBER_OF_REVOLT_FRACTION_IS_LESS_THAN"
                                      : "THE_NUMBER_OF_REVOLT_FRACTION_IS_MORE_THAN"),
                     CString(m_Value * CFixedPoint(100), 1), "\xA7W%\n");
}

// --- The province's values ---

bool CProvinceValueTrigger::IsTrue(const CEventScope& scope) const
{
  const CProvince* province = ProvinceOfId(scope.province);
  // Strictly above, unlike the country thresholds: with 5 asked, exactly 5 fails and 5.5 passes.
  // The whole number is turned into fixed point so that the province's fraction still counts.
  return province != nullptr && GetProvinceValue(*province) > CFixedPoint(m_Value);
}

CString& CProvinceValueTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  return AppendValue(out, Localise(GetKey(negated)), CString(m_Value), "\xA7W\n");
}

CFixedPoint CRevoltRiskTrigger::GetProvinceValue(const CProvince& province) const { return GetRevoltRisk(province); }

CFixedPoint CPureRevoltRiskTrigger::GetProvinceValue(const CProvince& province) const
{
  return province.CalcRevoltRisk();
}

CFixedPoint CNationalismTrigger::GetProvinceValue(const CProvince& province) const
{
  return province.GetNationalism();
}
