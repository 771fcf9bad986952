/*
 * Changes a country's technologies, fog of war, alert level, nuclear stock and order of battle,
 * and the world's doomsday clock. Most amounts are thousandths: levels, months and minutes are
 * divided by 1000, while research progress uses the raw value directly. Execute works on the
 * scope's country, except that the fog effect prefers the owner of the scope's province and the
 * clock effects need no country. Where a technology's level is changed, its progress is cleared
 * with it, so that no old progress counts towards the new level.
 */
#include "effect/nucleareffects.h"

#include "core/date.h"
#include "country/country.h"
#include "country/countrydate.h"
#include "effect/effecttexts.h"
#include "modifier/staticmodifier.h"
#include "nuclear/doomsdayclock.h"
#include "nuclear/nuclearforces.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"

namespace
{
CTorDate Today()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetCurrentDate() : CTorDate();
}

// The owner of the scope's province where it has one, else the scope's country.
CCountryTag FogHolder(const CEventScope& scope)
{
  // Province 0 means that the scope names none. A number without a province behind it also falls
  // through to the scope's country.
  if (scope.province != 0)
    if (const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(scope.province))
      return province->GetOwner();
  return scope.country;
}

// The count's share, truncated towards zero.
int32_t ShareOf(int32_t count, CFixedPoint share)
{
  // Multiplies in 64 bits before dividing, so that the fraction survives until the end: 7 at a
  // share of 0.5 is 7 * 1000 * 500 / 1000 / 1000 = 3, not 4.
  return static_cast<int32_t>(int64_t{count} * 1000 * share.GetRaw() / 1000 / 1000);
}
} // namespace

// --- Research ---

void CTechnologyChangeEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  // The technology is looked up while reading and kept as a pointer. Execute tests it for null
  // before use.
  if (key == KEYWORD_TECHNOLOGY)
    m_Technology = CTechnologyDataBase::GetInstance()->GetTechnology(reader.GetValueToken().GetString());
  else if (key == KEYWORD_LEVEL)
    m_Level = reader.GetValueToken().ToInt();
  else
    CEffect::ReadMember(reader, key);
}

CString& CTechnologyChangeEffect::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  return AppendLocalised(out, "CHANGE_TECH_LEVEL", {});
}

void CTechnologyChangeEffect::Execute(CEventScope& scope, int32_t value) const
{
  CCountry* country = GetChangeableCountry(scope.country);
  // A level of 0, or none of the three being usable, skips the research step but not the base
  // class call below.
  if (country != nullptr && m_Technology != nullptr && m_Level != 0)
  {
    // One step, whatever the level written.
    CTechnologyStatus& status = country->GetTechnologyStatus();
    const int32_t index = m_Technology->GetIndex();
    status.SetLevel(index, status.GetLevel(index) + 1);
    // Progress is cleared after the level has gone up, so that the next level starts from nothing.
    status.SetProgress(index, CFixedPoint());
    status.ClearProgress(index);
  }
  // Runs in each case, even when the country or the technology is missing, so that whatever the
  // base class holds is still carried out.
  CEffect::Execute(scope, value);
}

CString& CTechnologyInvestmentEffect::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  LocalisedText text = GetText(TEXT_TAG, CString("TECH_INVEST"));
  // The technology is used without a null test here and in Execute, so the effect must have been
  // built with one.
  text.SetArgument(CString("TECH"), GetText(TEXT_TAG, m_Technology->GetKey()));
  text.SetArgument(CString("DIRECTION"), GetText(TEXT_TAG, CString(m_Amount < 0 ? "LOSE" : "GAIN")));
  // Green for a gain, red for a loss and yellow for exactly zero.
  const char* colour = m_Amount > 0 ? "\xA7G" : m_Amount < 0 ? "\xA7R" : "\xA7Y";
  text.SetArgument(CString("VALUE"), CString(colour) + CString(CFixedPoint::FromRaw(m_Amount)) + "\xA7W\n");
  out += text.ToString(GetDisplayGrammar());
  return out;
}

void CTechnologyInvestmentEffect::Execute(CEventScope& scope, int32_t) const
{
  CCountry* country = GetChangeableCountry(scope.country);
  if (country == nullptr)
    return;
  CTechnologyStatus& status = country->GetTechnologyStatus();
  const int32_t index = m_Technology->GetIndex();
  // The amount is already in thousandths, like the progress, and is added without scaling:
  // progress 0.400 and an amount of 250 give 0.650. The sum is made in 64 bits and saturated, so a
  // large amount stops at the limit instead of wrapping round.
  status.SetProgress(index, CFixedPoint::FromSaturatedRaw(int64_t{status.GetProgress(index).GetRaw()} + m_Amount));
}

CString& CRemoveTechnologyEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  // Only the key is stored, so the technology is looked up at each call, and an unknown key gives
  // no text and no change.
  const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnology(m_Text);
  if (technology == nullptr)
    return out;
  return AppendLocalised(out, "REMOVE_TECH_EFFECT",
                         {{"TECH", technology->GetName()}, {"COUNTRY", CString(scope.country.GetTag())}});
}

void CRemoveTechnologyEffect::Execute(CEventScope& scope, int32_t) const
{
  CCountry* country = GetChangeableCountry(scope.country);
  const CTechnology* technology = CTechnologyDataBase::GetInstance()->GetTechnology(m_Text);
  if (country == nullptr || technology == nullptr)
    return;
  CTechnologyStatus& status = country->GetTechnologyStatus();
  // The level drops straight to 0, however high it was, and both records of progress are cleared
  // with it.
  status.SetLevel(technology->GetIndex(), 0);
  status.SetProgress(technology->GetIndex(), CFixedPoint());
  status.ClearProgress(technology->GetIndex());
  // Comes last, so that the country works out its knowledge from the level already removed.
  country->UpdateKnowledge();
}

// --- Fog of war ---

CString& CRemoveFoWEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  return AppendLocalised(out, "REMOVE_FOW",
                         {{"COUNTRY", Highlighted(CString(FogHolder(scope).GetTag()))},
                          {"MONTHS", Highlighted(CString(CFixedPoint::FromRaw(m_Amount)))}});
}

void CRemoveFoWEffect::Execute(CEventScope& scope, int32_t) const
{
  CCountry* holder = GetChangeableCountry(FogHolder(scope));
  if (holder == nullptr)
    return;
  CTorDate until = Today();
  // Only whole months count: an amount of 6500 adds 6.
  until.AddMonths(m_Amount / 1000);
  // Two countries take part: the entry is stored with the holder of the fog, and names the scope's
  // country together with the end date.
  holder->AddRemoveFow(scope.GetCountry(), until);
}

// --- Alert and clock ---

CString& CSetDefconEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  const int32_t level = m_Amount / 1000;
  const CCountry* country = GetChangeableCountry(scope.country);
  // GetDefcon counts the other way round from the script's level: level 2 matches a stored 3,
  // since 5 - 2 = 3. A country already there gets no text.
  if (country != nullptr && country->GetDefcon() == 5 - level)
    return out;
  return AppendLocalised(out, "DEFCON_CHANGE", {{"COUNTRY", Highlighted(CString(scope.country.GetTag()))},
                                                {"NEW", Highlighted(CString(level))}});
}

void CSetDefconEffect::Execute(CEventScope& scope, int32_t) const
{
  if (CCountry* country = GetChangeableCountry(scope.country))
    country->SetDefconLevel(m_Amount / 1000);
}

CString& CSetDoomsdayClockEffect::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  LocalisedText text = GetText(TEXT_TAG, CString("DOOMSDAY_SET"));
  text.SetArgument(CString("VAL"), m_Amount / 1000);
  out += text.ToString(GetDisplayGrammar());
  out += "\n\n";
  // The modifier's description is an addition: without the table or the entry the text ends after
  // the blank line.
  if (const CStaticModifierTable* table = GetStaticModifiers())
    if (const CStaticModifier* modifier = FindStaticModifier(*table, CString("doomsday_clock")))
      out += modifier->GetDescription();
  return out;
}

void CSetDoomsdayClockEffect::Execute(CEventScope&, int32_t) const { CDoomsdayClock::Set(m_Amount / 1000); }

CString& CChangeDoomsdayClockEffect::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  const int32_t minutes = m_Amount / 1000;
  LocalisedText text = GetText(TEXT_TAG, CString("DOOMSDAY_INCREASE"));
  text.SetArgument(CString("VAL"), minutes);
  out += text.ToString(GetDisplayGrammar());
  out += "\n\n";
  // The world-wide modifier as the clock will apply it after the change: 17 less the minutes it will show.
  const CStaticModifierTable* table = GetStaticModifiers();
  const CStaticModifier* clock = table != nullptr ? FindStaticModifier(*table, CString("doomsday_clock")) : nullptr;
  if (clock == nullptr)
    return out;
  // Works on a copy, because the entry in the table is shared and scaling it would change the
  // modifier for the whole game.
  CStaticModifier scaled(clock->GetKey());
  scaled.Add(*clock);
  // With the clock at 10 and a change of 3 the factor is 3 - 10 + 17 = 10, which equals 17 less
  // the 7 minutes that Execute will leave.
  scaled.Scale(CFixedPoint(minutes - CDoomsdayClock::Get() + 17));
  out += scaled.BuildFullTooltip();
  return out;
}

void CChangeDoomsdayClockEffect::Execute(CEventScope&, int32_t) const
{
  // The amount is subtracted, so a positive one brings the clock closer to zero and a negative one
  // moves it back: 10 with an amount of 3000 becomes 7.
  CDoomsdayClock::Set(CDoomsdayClock::Get() - m_Amount / 1000);
  CDoomsdayClock::UpdateDisplay();
}

// --- Nuclear weapons ---

CString& CDestroyNuclearEffect::Describe(CString& out, const CEventScope& scope, const CString&, int32_t) const
{
  // The key chooses the text, so the different forms of this effect share the code. A share of 0.5
  // is shown as "50%", without decimals.
  return AppendLocalised(out, m_Key, {{"COUNTRY", Highlighted(scope.country.GetName())},
                                      {"VALUE", Highlighted(CString(m_Amount * CFixedPoint(100), 0) + "%")}});
}

void CDestroyNuclearEffect::Execute(CEventScope& scope, int32_t) const
{
  CCountry* country = GetChangeableCountry(scope.country);
  if (country == nullptr)
    return;
  CNuclearForces& forces = country->GetNuclearForces();
  // The amount here is a fixed-point share, not a script integer. Each share is taken from the
  // stock before anything is removed, and is cut down: half of a single missile is 0, so it stays.
  const int32_t icbms = ShareOf(forces.GetICBMs(), m_Amount);
  const int32_t slbms = ShareOf(forces.GetSLBMs(), m_Amount);
  const int32_t bombs = ShareOf(forces.GetNukes(), m_Amount);
  const CTorDate today = Today();
  // The flags decide which stocks are touched. Losses are entered as negative additions with
  // today's date.
  if (m_ICBMs)
    forces.AddICBMs(-icbms, &today);
  if (m_SLBMs)
    forces.AddSLBMs(-slbms, &today);
  if (m_Bombs)
    forces.AddNukes(-bombs, &today);
}

// --- Orders of battle ---

CString& CLoadOOBEffect::Describe(CString& out, const CEventScope&, const CString&, int32_t) const
{
  out += Localise(m_Text.GetCharPtr());
  return out;
}

void CLoadOOBEffect::Execute(CEventScope& scope, int32_t) const
{
  CCountry* country = GetChangeableCountry(scope.country);
  if (country == nullptr)
    return;
  // The name must be set before the units are loaded, because LoadUnitsFile is given no name of
  // its own.
  country->SetOob(m_Text);
  country->LoadUnitsFile();
}
