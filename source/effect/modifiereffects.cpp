/*
 * Adds timed modifiers to provinces and countries, takes them off again, and writes the texts for
 * the adding. Each adding effect first checks whether the modifier is already running there, and
 * its Describe makes the same check, so that no text promises a change that will not come. The
 * small helpers at the top turn a duration in days into the end date shown to the player; the
 * modifier itself is added with the plain number of days.
 */
#include "effect/modifiereffects.h"

#include "config/defines.h"
#include "country/country.h"
#include "modifier/staticmodifier.h"
#include "modifier/timedmodifier.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Compares pointers to the static modifier, so two entries match only when they refer to the very
// same object, not when they merely look alike. An empty list gives false.
bool Carries(const std::vector<std::unique_ptr<CTimedModifier>>& timed, const CStaticModifier* modifier)
{
  return std::any_of(timed.begin(), timed.end(), [modifier](const std::unique_ptr<CTimedModifier>& entry)
                     { return entry->GetModifier() == modifier; });
}

CTorDate Today()
{
  // Without a running game this is a default date, which keeps the text helpers usable.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

CTorDate DaysFromToday(int32_t days)
{
  CTorDate date = Today();
  date.AddDays(days);
  return date;
}

// A duration of 0 or less runs to the end of the game.
CTorDate EndOf(int32_t days)
{
  // A duration of 30 gives the date 30 days from now, while 0 or -1 gives the end date from the
  // defines, or a default date when there are none.
  if (days > 0)
    return DaysFromToday(days);
  const CDefines* defines = GetDefines();
  return defines != nullptr ? defines->GetEndDate() : CTorDate();
}

// Fills the three arguments both texts share. WHERE is left to the caller, since the text for a
// scope without a country has none.
void FillModifier(LocalisedText& text, const CStaticModifier& modifier, const CTorDate& until)
{
  text.SetArgument(CString("WHAT"), modifier.GetName());
  text.SetArgument(CString("DATE"), until.ToLongText());
  text.SetArgument(CString("EFFECT"), modifier.GetDescription());
}
} // namespace

CString& CAddProvinceModifierEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const CProvince* province = GetChangeableProvince(scope.province);
  // These are the tests of Execute as well; a change to one must be made in the other, or text and
  // effect drift apart.
  if (m_Modifier == nullptr || province == nullptr || Carries(province->GetTimedModifiers(), m_Modifier))
    return out;
  LocalisedText text = GetText(TEXT_TAG, CString("MODIFIER_ADDED"));
  text.SetArgument(CString("WHERE"), province->GetName());
  FillModifier(text, *m_Modifier, EndOf(m_Duration));
  out += text.ToString(GetDisplayGrammar());
  return out;
}

void CAddProvinceModifierEffect::Execute(CEventScope& scope, int32_t) const
{
  CProvince* province = GetChangeableProvince(scope.province);
  if (m_Modifier == nullptr || province == nullptr || Carries(province->GetTimedModifiers(), m_Modifier))
    return;
  // The duration is passed on as written, zero and negative values included. EndOf is used only
  // for the text.
  province->AddTimedModifier(m_Modifier->GetKey(), m_Duration);
}

CString& CAddCountryModifierEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  if (m_Modifier == nullptr)
    return out;
  const CCountry* country = GetChangeableCountry(scope.country);
  // Skipped when the country cannot be found, so that a scope naming no country still reaches the
  // shorter text below.
  if (country != nullptr && country->HasTimedModifier(m_Modifier))
    return out;
  // A spy action's scope may name no country yet: the text then says what and until when only.
  if (!scope.country.IsValid())
  {
    LocalisedText text = GetText(TEXT_TAG, CString("SPY_MODIFIER_ADDED"));
    FillModifier(text, *m_Modifier, DaysFromToday(m_Duration));
    out += text.ToString(GetDisplayGrammar());
    return out;
  }
  LocalisedText text = GetText(TEXT_TAG, CString("MODIFIER_ADDED"));
  text.SetArgument(CString("WHERE"), CString(scope.country.GetTag()));
  FillModifier(text, *m_Modifier, EndOf(m_Duration));
  out += text.ToString(GetDisplayGrammar());
  return out;
}

void CAddCountryModifierEffect::Execute(CEventScope& scope, int32_t) const
{
  CCountry* country = GetChangeableCountry(scope.country);
  // A running modifier is left with the end date it has: adding one of 30 days to a country where
  // it has 5 days left changes nothing.
  if (m_Modifier == nullptr || country == nullptr || country->HasTimedModifier(m_Modifier))
    return;
  country->AddTimedModifier(m_Modifier->GetKey(), m_Duration, CFixedPoint());
}

void CRemoveProvinceModifierEffect::Execute(CEventScope& scope, int32_t) const
{
  CProvince* province = GetChangeableProvince(scope.province);
  // Does not ask first whether the modifier is running, unlike the adding effects; only a missing
  // modifier or province stops the call.
  if (m_Modifier != nullptr && province != nullptr)
    province->RemoveTimedModifier(m_Modifier);
}

void CRemoveCountryModifierEffect::Execute(CEventScope& scope, int32_t) const
{
  CCountry* country = GetChangeableCountry(scope.country);
  if (m_Modifier != nullptr && country != nullptr)
    country->RemoveTimedModifier(m_Modifier);
}
