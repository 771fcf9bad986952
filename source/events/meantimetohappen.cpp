/*
 * Reads a mean time and its modifiers from script and turns them, for a given scope, into a
 * fixed-point number, a chance over some days or a tooltip. Raw fixed-point values are
 * thousandths, so 1500 is 1.5. In Evaluate, modifiers with a value add terms and the others
 * multiply the sum; a modifier counts there only while its conditions hold. CAIMTTHChance scales
 * the result of Evaluate by a factor of its own.
 */
#include "events/meantimetohappen.h"

#include "core/log.h"
#include "core/numberformat.h"
#include "core/power.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <limits>

namespace
{
// Clamps instead of wrapping: 3000000000 becomes 2147483647.
int32_t Saturated(int64_t value)
{
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The value of the modifier's kind for FROM (towards THIS); a country that does not exist has none.
CFixedPoint ValueOf(int32_t kind, const CEventScope& scope)
{
  // FROM is the scope's own from-country, while the other side of a relation is the root's
  // country.
  const CCountry* from = scope.GetFromCountry().GetCountry();
  if (from == nullptr)
    return CFixedPoint();
  switch (kind)
  {
  case KEYWORD_RELATION_VALUE:
    return from->GetRelation(scope.GetCountry()).GetValue();
  case KEYWORD_THREAT_VALUE:
    return from->GetRelation(scope.GetCountry()).GetThreat();
  case KEYWORD_PRESTIGE_VALUE:
    return from->GetPrestige();
  default:
    return CFixedPoint();
  }
}

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }
} // namespace

// --- CMTTHModifier ---

void CMTTHModifier::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_FACTOR:
    reader.ReadFixedPoint(m_Factor);
    break;
  case KEYWORD_VALUE:
    // The token is kept twice: its type selects the case in ValueOf, its text is the label in the
    // tooltip.
    m_ValueKind = reader.GetValueToken().GetType();
    m_ValueText = reader.GetValueToken().GetString();
    break;
  case KEYWORD_PERCENT:
    // Changes only how the tooltip prints the factor, not what Evaluate computes.
    m_Percent = reader.GetValueToken().IsType(KEYWORD_YES);
    break;
  default:
    // Other keys are read as conditions of the trigger this class derives from.
    CAndTrigger::ReadMember(reader, key);
  }
}

CFixedPoint CMTTHModifier::GetValueTerm(const CEventScope& scope) const
{
  if (!HasValue())
    return CFixedPoint();
  // A prestige of 20 with factor 0.5 gives a term of 10.
  return CFixedPoint(ValueOf(m_ValueKind, scope).Get() * m_Factor.Get());
}

// --- CMeanTimeToHappen ---

void CMeanTimeToHappen::ReadMember(ScriptReader& reader, int32_t key)
{
  const int64_t value = reader.GetValueToken().ToInt();
  switch (key)
  {
  case KEYWORD_DAYS:
  case KEYWORD_FACTOR:
    m_Days = Saturated(value);
    break;
  case KEYWORD_MONTHS:
    // Months count 30 days and years 365, so 12 months are 360 days. The product is taken in 64
    // bits before it is clamped. Each key replaces m_Days rather than adding to it, so the last
    // one read wins.
    m_Days = Saturated(value * 30);
    break;
  case KEYWORD_YEARS:
    m_Days = Saturated(value * 365);
    break;
  case KEYWORD_MODIFIER:
  {
    auto modifier = std::make_shared<CMTTHModifier>();
    reader.ReadObject(*modifier);
    m_Modifiers.push_back(std::move(modifier));
    break;
  }
  default:
    ReportUnknown(reader);
  }
}

void CMeanTimeToHappen::ReportUnknown(ScriptReader& reader) const
{
  KLOG(LOG_ERROR) << "unknown command '" << reader.GetKeyToken().GetText() << "' for MTTH in file "
                  << reader.GetFileName() << " - line " << reader.GetLine() << std::endl;
  // A block left unread is passed over whole by the block's reader, so it never spills into this one.
}

// Without value modifiers 100 days start at raw 100000, and a factor of 0.5 makes that 50000, or
// 50. If one modifier has a value, even with its conditions unmet, the days are dropped and the
// sum starts at 0: a term of 20 with a factor of 1.5 gives 30. Terms are added before any factor
// applies, whatever their order in the script.
CFixedPoint CMeanTimeToHappen::Evaluate(const CEventScope& scope) const
{
  const bool anyValue = std::any_of(m_Modifiers.begin(), m_Modifiers.end(),
                                    [](const auto& modifier) { return modifier->HasValue(); });
  int64_t running = anyValue ? 0 : int64_t{m_Days} * 1000;
  for (const auto& modifier : m_Modifiers)
    if (modifier->HasValue() && modifier->IsTrue(scope))
      running = Saturated(running + modifier->GetValueTerm(scope).GetRaw());
  // The days times 1000 can exceed 32 bits; clamping here also keeps the products below within 64
  // bits.
  running = Saturated(running);
  for (const auto& modifier : m_Modifiers)
    if (!modifier->HasValue() && modifier->IsTrue(scope))
      running = Saturated(running * modifier->GetFactor().GetRaw() / 1000);
  return CFixedPoint::FromRaw(static_cast<int32_t>(std::max<int64_t>(running, 0)));
}

float CMeanTimeToHappen::GetHappenChance(const CEventScope& scope, int32_t days) const
{
  float d = static_cast<float>(m_Days);
  for (const auto& modifier : m_Modifiers)
    if (modifier->IsTrue(scope))
      d *= static_cast<float>(modifier->GetFactor().GetRaw()) / 1000.0f;
  // Exactly -1 means never, while zero and other negative values mean certain; this test must come
  // first because -1 would also pass the next one.
  if (d == -1.0f)
    return 0.0f;
  if (d <= 0.0f)
    return 1.0f;
  // The engine's own logarithm and exponential: the chance meets a synchronised draw on every machine.
  const float lnHalf = static_cast<float>(NaturalLog(0.5));
  // The chance that nothing happens on one day, a half to the power 1/d. With d at 100, 100 days
  // give a chance of about 0.5 and 200 days about 0.75.
  const float stay = static_cast<float>(NaturalExp(lnHalf / d));
  const float lnStay = static_cast<float>(NaturalLog(stay));
  return 1.0f - static_cast<float>(NaturalExp(lnStay * static_cast<float>(days)));
}

// Lists the value terms first and the factors after a blank line, the order in which Evaluate
// applies them. Value terms are listed whether or not their conditions hold.
CString CMeanTimeToHappen::GetModifierTooltip(const CEventScope& scope) const
{
  CString out;
  for (const auto& modifier : m_Modifiers)
  {
    if (!modifier->HasValue())
      continue;
    const CFixedPoint term = modifier->GetValueTerm(scope);
    out += Localised(modifier->GetValueText());
    out += "\xA7Y";
    out += scope.GetFromCountry().GetName();
    if (modifier->GetValueKind() == KEYWORD_RELATION_VALUE)
    {
      out += "/";
      out += scope.GetCountry().GetName();
    }
    out += "\xA7W: ";
    out += term.GetRaw() < 1 ? "\xA7R" : "\xA7G+";
    out += FormatFixedPoint(term, 2);
    out += "\xA7W\n";
  }
  if (!out.IsEmpty())
    out += "\n";
  for (const auto& modifier : m_Modifiers)
  {
    if (modifier->HasValue())
      continue;
    const bool percent = modifier->IsPercent();
    // As a percentage the change from 1 is shown: 1.25 gives (1250 - 1000) * 100 = 25000, printed
    // as 25.0, and 0.8 gives -20.0.
    const CFixedPoint number =
        percent ? CFixedPoint::FromSaturatedRaw((int64_t{modifier->GetFactor().GetRaw()} - 1000) * 100)
                : modifier->GetFactor();
    CString description;
    modifier->GetDescription(description, scope);
    // The first seven characters are cut off below, so a description no longer than that has
    // nothing to show and its whole line is left out.
    if (description.GetLength() <= 7)
      continue;
    out += modifier->IsTrue(scope) ? "(\xA7G*\xA7W) " : "(\xA7R*\xA7W) ";
    out += number.GetRaw() < 1 ? "\xA7R*" : "\xA7G*";
    out += FormatFixedPoint(number, percent ? 1 : 2);
    if (percent)
      out += "%";
    out += "\xA7W : ";
    out += description.Mid(7, description.GetLength());
  }
  return out;
}

// --- CAIMTTHChance ---

void CAIMTTHChance::ReadMember(ScriptReader& reader, int32_t key)
{
  // Taken before the base class sees it, which would store the factor as days; the other keys
  // still set the base time and its modifiers.
  if (key == KEYWORD_FACTOR)
    reader.ReadFloat(m_Factor);
  else
    CMeanTimeToHappen::ReadMember(reader, key);
}

float CAIMTTHChance::GetChance(const CEventScope& scope) const
{
  // Evaluate gives 0 or more, so only a negative m_Factor reaches the lower bound. There is no
  // upper bound: 50 with a factor of 1.5 gives 75.
  const float chance = static_cast<float>(Evaluate(scope).GetRaw()) / 1000.0f * m_Factor;
  return chance < 0.0f ? 0.0f : chance;
}
