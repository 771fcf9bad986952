/*
 * Adds script amounts to single numbers of a country or province and words the same change for
 * display. Each Execute resolves the scope to a changeable country or province and does nothing
 * when there is none. Where the sum is made here, it is made in 64 bits on raw thousandths and
 * then clamped or saturated, so it cannot wrap. The Describe methods append to the text they are
 * given, and most pick an ADD or REMOVE key by the amount. The local helpers hold the shared rules
 * for signs, rounding and the ideology tables.
 */
#include "effect/countryvalueeffects.h"

#include "country/country.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "economy/goodspool.h"
#include "politics/ideology.h"
#include "politics/ideologydata.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"

#include <algorithm>

namespace
{
// The amount's size with one decimal, green for a gain and red for a loss.
CString SignedValue(CFixedPoint amount)
{
  // Zero counts as a gain and shows green. A loss is negated before printing, so -2.5 reads as a
  // red 2.5 without a minus.
  const bool loss = amount.GetRaw() < 0;
  return CString(loss ? "\xA7R" : "\xA7G") + CString(loss ? -amount : amount, 1) + "\xA7W";
}

// Joins a text key, so "MANPOWER" gives ADD_MANPOWER_EFFECT or REMOVE_MANPOWER_EFFECT. The caller
// decides what a loss is, because zero differs between effects: a gain for manpower, a loss for
// national unity.
CString KeyBySign(const char* what, bool loss)
{
  return CString(loss ? "REMOVE_" : "ADD_") + what + "_EFFECT";
}

CString& AppendText(CString& out, LocalisedText& text)
{
  out += text.ToString(GetDisplayGrammar());
  return out;
}

// A whole number, half away from zero.
int32_t RoundedWhole(CFixedPoint amount)
{
  const int64_t raw = amount.GetRaw();
  // Division cuts toward zero, so half a unit is added away from zero first: 1.5 is 1500 + 500 =
  // 2000 and gives 2, -1.5 gives -2, and -1.4 is -1900 and gives -1.
  return static_cast<int32_t>((raw + (raw < 0 ? -500 : 500)) / 1000);
}

// The value of the ideology plus the amount, within 0 and the table's total, booked among the events' changes.
void AddWithinTotal(CIdeologyData& data, int32_t ideology, CFixedPoint amount)
{
  // The clamp works on the 64-bit sum, before it is narrowed. With a total of 100, a value of 98
  // plus 5 is 103000 raw and is cut to 100000.
  const int64_t sum = int64_t{data.GetValue(ideology).GetRaw()} + amount.GetRaw();
  const int64_t bounded = std::clamp<int64_t>(sum, 0, CIdeologyData::TOTAL.GetRaw());
  data.SetValue(ideology, CFixedPoint::FromRaw(static_cast<int32_t>(bounded)), CIdeologyData::CHANGE_EVENTS);
}

// The table in the form a loaded game reads it back (a country with a ruling party normalises its tables when
// read), so that a game saved before the month's normalisation loads as it was kept.
void KeepLoadedForm(const CCountry& country, CIdeologyData& data)
{
  if (country.GetRulingIdeology().IsValid())
    data.Normalize();
}

// The sum as it is, so that a negative one is ignored by the table.
void AddUnbounded(CIdeologyData& data, int32_t ideology, CFixedPoint amount)
{
  // Unlike AddWithinTotal this has no clamp to the total; only the limits of the raw number stop
  // the sum.
  data.SetValue(ideology, CFixedPoint::FromSaturatedRaw(int64_t{data.GetValue(ideology).GetRaw()} + amount.GetRaw()),
                CIdeologyData::CHANGE_EVENTS);
}
} // namespace

CString& CManpowerEffect::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  LocalisedText text = GetText(TEXT_TAG, KeyBySign("MANPOWER", m_Amount.GetRaw() < 0));
  text.SetArgument(CString("VALUE"), SignedValue(m_Amount));
  return AppendText(out, text);
}

void CManpowerEffect::Execute(CEventScope& scope, int32_t) const
{
  // The floor of 0 is applied before narrowing: a pool of 2 with -5 added ends at 0, and a huge
  // gain saturates.
  if (CCountry* country = GetChangeableCountry(scope.country))
    country->SetManpower(
        CFixedPoint::FromSaturatedRaw(std::max<int64_t>(0, int64_t{country->GetManpower().GetRaw()} + m_Amount.GetRaw())));
}

CString& CWarexhaustionEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return DescribeWithKey(out, scope, "WAREXHAUSTION_EFFECT");
}

void CWarexhaustionEffect::Execute(CEventScope& scope, int32_t) const
{
  if (CCountry* country = GetChangeableCountry(scope.country))
    country->AddWarExhaustion(m_Amount);
}

CString& CChangePrestigeEffect::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  // One key serves gains and losses, so VAL keeps its sign. An amount of 0.4 shows as 0, although
  // Execute adds the full 0.4.
  LocalisedText text = GetText(TEXT_TAG, CString("PRESTIGE_EFFECT"));
  text.SetArgument(CString("VAL"), CString(RoundedWhole(m_Amount)));
  return AppendText(out, text);
}

void CChangePrestigeEffect::Execute(CEventScope& scope, int32_t) const
{
  if (CCountry* country = GetChangeableCountry(scope.country))
    country->SetPrestige(CFixedPoint::FromSaturatedRaw(int64_t{country->GetPrestige().GetRaw()} + m_Amount.GetRaw()));
}

CString& CSignedCountryValueEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  // An amount of -3 shows as 3 under REMOVE_DISSENT_EFFECT, but as -3 under
  // REMOVE_NEUTRALITY_EFFECT, which keeps the sign.
  const bool loss = m_Amount.GetRaw() < 0;
  LocalisedText text = GetText(TEXT_TAG, KeyBySign(GetWhat(), loss));
  text.SetArgument(CString("VALUE"), CString(loss && ShowsLossUnsigned() ? -m_Amount : m_Amount));
  if (NamesCountry())
    text.SetArgument(CString("COUNTRY"), scope.country.GetName());
  return AppendText(out, text);
}

void CDissentEffect::Execute(CEventScope& scope, int32_t) const
{
  if (m_Amount.GetRaw() == 0)
    return;
  // The sum is passed on unclamped, so any limit on dissent has to come from SetDissent.
  if (CCountry* country = GetChangeableCountry(scope.country))
    country->SetDissent(CFixedPoint::FromSaturatedRaw(int64_t{country->GetDissent().GetRaw()} + m_Amount.GetRaw()));
}

void CNeutralityEffect::Execute(CEventScope& scope, int32_t) const
{
  // A zero amount stops here and so makes no history entry for today.
  if (m_Amount.GetRaw() == 0)
    return;
  if (CCountry* country = GetChangeableCountry(scope.country))
    country->ChangeNeutrality(m_Amount, true);
}

void COfficerPoolEffect::Execute(CEventScope& scope, int32_t) const
{
  if (m_Amount.GetRaw() == 0)
    return;
  if (CCountry* country = GetChangeableCountry(scope.country))
    country->SetOfficers(
        CFixedPoint::FromSaturatedRaw(std::max<int64_t>(0, int64_t{country->GetOfficers().GetRaw()} + m_Amount.GetRaw())));
}

CString& CNationalUnityEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  // The change as the country's national-unity modifier weighs it.
  const CCountry* country = GetChangeableCountry(scope.country);
  // Without a changeable country the weight is 0 and the plain amount shows. Amount and weight are
  // both thousandths: 5000 with a weight of 200 gives 5000 * 1200 / 1000 = 6000, shown as 6.
  const int64_t weight =
      country != nullptr ? country->GetGlobalModifier().GetValueFlexible(MODIFIER_NATIONAL_UNITY_EFFECT).GetRaw() : 0;
  const int64_t change = int64_t{m_Amount} * (1000 + weight) / 1000;
  // The key follows the weighed change, not the amount: a weight of -1000 or lower turns a gain
  // into a removal.
  LocalisedText text = GetText(TEXT_TAG, KeyBySign("UNITY", change <= 0));
  text.SetArgument(CString("VALUE"), static_cast<int32_t>(change / 1000));
  return AppendText(out, text);
}

void CNationalUnityEffect::Execute(CEventScope& scope, int32_t) const
{
  if (m_Amount == 0)
    return;
  // The amount goes in as read; the weight used in Describe is not applied here.
  if (CCountry* country = GetChangeableCountry(scope.country))
    country->AddNationalUnity(CFixedPoint::FromRaw(m_Amount));
}

CString& CRulingPartyValueEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  // Nothing gained reads as a loss of nothing.
  const bool loss = m_Amount.GetRaw() <= 0;
  LocalisedText text = GetText(TEXT_TAG, KeyBySign(IsPopularity() ? "RULING_PARTY_POP" : "RULING_PARTY_ORG", loss));
  const CCountry* country = GetChangeableCountry(scope.country);
  // Without a changeable country NAME is set to an empty text, so the line can still be built.
  text.SetArgument(CString("NAME"),
                   country != nullptr ? country->GetRulingIdeology().GetPartyName(scope.country) : CString());
  text.SetArgument(CString("VALUE"), CString(loss ? -m_Amount : m_Amount));
  return AppendText(out, text);
}

void CRulingPartyValueEffect::Execute(CEventScope& scope, int32_t) const
{
  if (m_Amount.GetRaw() == 0)
    return;
  CCountry* country = GetChangeableCountry(scope.country);
  // A country without a ruling party has no value to move.
  if (country == nullptr || country->GetRulingIdeology().GetIndex() < 1)
    return;
  CIdeologyData& data = IsPopularity() ? country->GetPopularity() : country->GetOrganization();
  AddWithinTotal(data, country->GetRulingIdeology().GetIndex(), m_Amount);
  // This comes after the clamped add, so the table is normalised with the new value in it.
  KeepLoadedForm(*country, data);
}

void CAllOrganisationPopularityEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  // Either key may be left out: its amount stays 0 and Execute skips that table.
  switch (key)
  {
  case KEYWORD_ORGANISATION: reader.ReadFixedPoint(m_Organisation); return;
  case KEYWORD_POPULARITY: reader.ReadFixedPoint(m_Popularity); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

CString& CAllOrganisationPopularityEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  if (m_Ideology == nullptr)
    return out;
  // The removal key needs both amounts below 0. With 3 and -2 the ADD key is used and -2 is shown
  // in red; with -3 and -2 both print uncoloured under the REMOVE key.
  const bool loss = m_Organisation.GetRaw() < 0 && m_Popularity.GetRaw() < 0;
  // Beside a gain a loss stands out in red.
  const auto shown = [loss](CFixedPoint value)
  { return !loss && value.GetRaw() < 0 ? CString("\xA7R") + CString(value) + "\xA7W" : CString(value); };
  LocalisedText text = GetText(TEXT_TAG, KeyBySign("ORGANISATION_POPULARITY", loss));
  text.SetArgument(CString("IDEOLOGY"), m_Ideology->GetPartyName(scope.country));
  text.SetArgument(CString("ORGANISATION"), shown(m_Organisation));
  text.SetArgument(CString("POPULARITY"), shown(m_Popularity));
  return AppendText(out, text);
}

void CAllOrganisationPopularityEffect::Execute(CEventScope& scope, int32_t) const
{
  CCountry* country = GetChangeableCountry(scope.country);
  if (country == nullptr)
    return;
  // The two tables are changed and normalised separately, and an amount of 0 leaves its table
  // untouched.
  if (m_Organisation.GetRaw() != 0)
  {
    AddUnbounded(country->GetOrganization(), m_Ideology->GetIndex(), m_Organisation);
    KeepLoadedForm(*country, country->GetOrganization());
  }
  if (m_Popularity.GetRaw() != 0)
  {
    AddUnbounded(country->GetPopularity(), m_Ideology->GetIndex(), m_Popularity);
    KeepLoadedForm(*country, country->GetPopularity());
  }
}

CString& CPoolEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  // Amounts are thousandths, and less than one whole unit reads as a removal, since VALUE is cut
  // toward zero: 999 shows REMOVE with 0, 2500 shows ADD with 2, and -2500 shows REMOVE with -2.
  const bool loss = m_Amount < 1000;
  if (scope.province != 0)
  {
    const CProvince* province = GetChangeableProvince(scope.province);
    LocalisedText text = GetText(TEXT_TAG, CString(loss ? "REMOVE_PROVINCE_" : "ADD_PROVINCE_") + m_What + "_EFFECT");
    text.SetArgument(CString("VALUE"), m_Amount / 1000);
    text.SetArgument(CString("PROVINCE"), province != nullptr ? province->GetName() : CString());
    return AppendText(out, text);
  }
  LocalisedText text = GetText(TEXT_TAG, KeyBySign(m_What, loss));
  text.SetArgument(CString("VALUE"), m_Amount / 1000);
  return AppendText(out, text);
}

void CPoolEffect::Execute(CEventScope& scope, int32_t) const
{
  // Stays null when the scope resolves to nothing. A province scope that cannot be resolved does
  // not fall back to the country's pool.
  CGoodsPool* pool = nullptr;
  if (scope.province != 0)
  {
    CProvince* province = GetChangeableProvince(scope.province);
    if (province != nullptr)
      pool = m_Goods == GOODS_SUPPLIES || m_Goods == GOODS_MONEY ? &province->GetPool() : &province->GetMaxProducing();
  }
  else if (CCountry* country = GetChangeableCountry(scope.country))
    pool = &country->GetPool();
  // There is no floor: a pool of 3 with -5 added is set to -2. The full thousandths are added,
  // including the part that Describe cuts off, so 2500 adds 2.5.
  if (pool != nullptr)
    pool->Set(m_Goods, CFixedPoint::FromSaturatedRaw(int64_t{pool->Get(m_Goods).GetRaw()} + m_Amount));
}

// Each constructor pairs a goods with its key part. The two must match, because Execute uses only
// the goods and Describe only the text.
CSuppliesPoolEffect::CSuppliesPoolEffect() : CPoolEffect(GOODS_SUPPLIES, "SUPPLIES") {}
CFuelPoolEffect::CFuelPoolEffect() : CPoolEffect(GOODS_FUEL, "FUEL") {}
CMoneyPoolEffect::CMoneyPoolEffect() : CPoolEffect(GOODS_MONEY, "MONEY") {}
COilPoolEffect::COilPoolEffect() : CPoolEffect(GOODS_CRUDE_OIL, "CRUDE_OIL") {}
CMetalPoolEffect::CMetalPoolEffect() : CPoolEffect(GOODS_METAL, "METAL") {}
CEnergyPoolEffect::CEnergyPoolEffect() : CPoolEffect(GOODS_ENERGY, "ENERGY") {}
CRareMaterialsPoolEffect::CRareMaterialsPoolEffect() : CPoolEffect(GOODS_RARE_MATERIALS, "RARE_MATERIALS") {}
