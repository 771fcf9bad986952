/*
 * Reads the values that families of effects have in common and builds their tooltip text. Plain
 * values go through ReadValue, which keeps a scope word as a flag and a literal as a tag, amount
 * or text; blocks go through ReadMember, which takes the keys it knows and hands others to a base
 * class. Amounts are held in thousandths, so reading, colouring and printing share one unit.
 * GetTarget resolves a stored scope word only when it is given a scope, so an effect read once can
 * name a different country on each run.
 */
#include "effect/effect.h"

#include "core/log.h"
#include "country/country.h"
#include "effect/effectfactory.h"
#include "log/logcategories.h"
#include "modifier/staticmodifier.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace
{
// CSpyEffect::ReadValue tells a tag from a number by whether this look-up gives the null tag.
CCountryTag FindTag(const ScriptToken& value)
{
  return CCountryDataBase::GetInstance()->GetCountryByTag(value.GetText());
}

// The owner of the province; the null tag for none.
CCountryTag OwnerOf(int32_t id)
{
  // Id 0 means no province and is answered without asking the game state.
  const CProvince* province = id != 0 ? CCurrentGameState::GetInstance()->GetProvince(id) : nullptr;
  return province != nullptr ? province->GetOwner() : NULL_COUNTRY_TAG;
}

// Yellow for no change, green for a gain, red for a loss.
const char* ColourOf(int32_t raw) { return raw == 0 ? "\xA7Y" : raw > 0 ? "\xA7G" : "\xA7R"; }

CString Coloured(const char* colour, const char* text)
{
  CString coloured(colour);
  coloured += text;
  // A hex escape swallows every hex digit after it. W, Y, G and R are not hex digits, but a colour
  // letter from A to F would need the literal split in two.
  coloured += "\xA7W";
  return coloured;
}

// The key's text with VALUE (the absolute amount in the given form), DIRECTION and WHERE (the scope's
// province); PERC (the amount read as a multiplier) when asked for.
CString DescribeChangeOf(const char* key, const CEventScope& scope, int32_t raw, const char* value, bool percent)
{
  const char* colour = ColourOf(raw);
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  text.SetArgument(CString("VALUE"), Coloured(colour, value));
  // The amount's sign shows only here and in the colour, since VALUE is absolute. Zero counts as a
  // gain although its colour is yellow.
  text.SetArgument(CString("DIRECTION"), GetText(TEXT_TAG, CString(raw < 0 ? "LOSE" : "GAIN")));
  if (percent)
  {
    // A raw amount of 1100 is the multiplier 1.1 and prints as "+10.0%"; 900 prints as "-10.0%".
    // Only the plus has to be added by hand, as the format writes the minus itself.
    const float multiplier = static_cast<float>(raw / 1000.0) - 1.0f;
    char number[48];
    std::snprintf(number, sizeof number, "%s%.1f%%", multiplier > 0.0f ? "+" : "",
                  static_cast<double>(static_cast<float>(multiplier * 100.0)));
    text.SetArgument(CString("PERC"), Coloured(colour, number));
  }
  CString where;
  if (const CProvince* province = CCurrentGameState::GetInstance()->GetProvince(scope.province))
    where = province->GetName();
  text.SetArgument(CString("WHERE"), Coloured("\xA7Y", where.GetCharPtr()));
  return text.ToString(GetDisplayGrammar());
}

// An unknown name is logged and gives null, which the callers store as it is, so code that uses
// m_Modifier has to allow for null.
const CStaticModifier* FindModifier(const CString& name)
{
  const CStaticModifier* modifier = FindStaticModifier(*GetStaticModifiers(), name);
  if (modifier == nullptr)
    KLOG(LOG_ERROR) << "Unknown modifier-type '" << name << "'." << std::endl;
  return modifier;
}
} // namespace

// --- Values ---

void CValueEffect::ReadValue(const ScriptToken& value)
{
  // Cleared first, so that a second reading keeps nothing of the first. With a scope word the
  // amount stays 0.
  m_This = false;
  m_From = false;
  m_Amount = CFixedPoint();
  if (!ReadScopeWord(value))
    value.ParseFixedPoint(m_Amount);
}

CString& CValueEffect::DescribeWithKey(CString& out, const CEventScope& scope, const char* key) const
{
  const int32_t raw = m_Amount.GetRaw();
  char value[48];
  // Raw -1500 prints as "1.50".
  std::snprintf(value, sizeof value, "%.2f", static_cast<double>(static_cast<float>(std::abs(raw / 1000.0))));
  out += DescribeChangeOf(key, scope, raw, value, true);
  return out;
}

void CIntEffect::ReadValue(const ScriptToken& value)
{
  m_This = false;
  m_From = false;
  m_Amount = 0;
  if (ReadScopeWord(value))
    return;
  // In 64 bits: a number beyond two million thousandths would wrap.
  const int64_t amount = value.ToInt64() * 1000;
  constexpr int64_t LOWEST = std::numeric_limits<int32_t>::min();
  constexpr int64_t HIGHEST = std::numeric_limits<int32_t>::max();
  m_Amount = static_cast<int32_t>(amount < LOWEST ? LOWEST : amount > HIGHEST ? HIGHEST : amount);
  // A difference means the clamp took hold: 3000000 makes 3000000000 thousandths and is kept at
  // 2147483647.
  if (amount != m_Amount)
    KLOG(LOG_ERROR) << "Effect value " << value.GetText() << " is out of range; it is kept at " << m_Amount
                    << " thousandths." << std::endl;
}

CString& CIntEffect::DescribeWithKey(CString& out, const CEventScope& scope, const char* key) const
{
  // In 64 bits: the lowest amount has no positive counterpart.
  const std::string value = std::to_string(std::abs(int64_t{m_Amount} / 1000));
  out += DescribeChangeOf(key, scope, m_Amount, value.c_str(), false);
  return out;
}

void CBoolEffect::ReadValue(const ScriptToken& value)
{
  m_This = false;
  m_From = false;
  ReadScopeWord(value);
  // Any value other than yes reads as false, without a report.
  m_Value = value.IsType(KEYWORD_YES);
}

CString& CBoolEffect::DescribeWithKey(CString& out, const CEventScope& scope, const char* key) const
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  text.SetArgument(CString("DIRECTION"), GetText(TEXT_TAG, CString(m_Value ? "GAIN" : "LOSE")));
  CString where("\xA7Y");
  if (const CProvince* province =
          scope.province != 0 ? CCurrentGameState::GetInstance()->GetProvince(scope.province) : nullptr)
    where += province->GetName();
  where += "\xA7W";
  text.SetArgument(CString("WHERE"), where);
  out += text.ToString(GetDisplayGrammar());
  return out;
}

void CStringEffect::ReadValue(const ScriptToken& value)
{
  m_This = false;
  ReadScopeWord(value);
  // The text is kept even when the value is a scope word, so m_Text then holds the word itself.
  m_Text = value.GetString();
}

// The fixed text ignores key and scope, so a class whose line is shown has to override the
// description.
CString& CStringEffect::DescribeWithKey(CString& out, const CEventScope&, const char*) const
{
  out += "DON'T CALL THIS ONE";
  return out;
}

// --- Targets ---

void CCountryTargetEffect::ReadValue(const ScriptToken& value)
{
  // A scope word leaves m_Target as it was, which does no harm because GetTarget tests the words
  // before the tag.
  if (!ReadScopeWord(value))
    m_Target = FindTag(value);
}

// Scope words are resolved against the root scope, so a switch of scope further in does not change
// them. A root that stands on a province has no country of its own and gives the province's owner,
// or the null tag when there is none.
CCountryTag CCountryTargetEffect::GetTarget(const CEventScope& scope) const
{
  const CEventScope& root = scope.GetRoot();
  if (m_This)
    return root.country.GetIndex() != 0 ? root.country : OwnerOf(root.province);
  if (m_From)
    return root.fromCountry.GetIndex() != 0 ? root.fromCountry : OwnerOf(root.fromProvince);
  return m_Target;
}

void CDiplomaticEffect::ReadValue(const ScriptToken& value)
{
  if (value.IsType(KEYWORD_YES))
    m_Yes = true;
  else if (!ReadScopeWord(value))
    m_Target = FindTag(value);
}

// The words ask the given scope, not its root as CCountryTargetEffect does. A plain yes takes the
// scope's country field as it stands, which may be null.
CCountryTag CDiplomaticEffect::GetTarget(const CEventScope& scope) const
{
  if (m_This)
    return scope.GetCountry();
  if (m_From)
    return scope.GetFromCountry();
  if (m_Yes)
    return scope.country;
  return m_Target;
}

void CSpyEffect::ReadValue(const ScriptToken& value)
{
  m_Amount = CFixedPoint();
  m_This = false;
  m_From = false;
  if (ReadScopeWord(value))
    return;
  m_Target = FindTag(value);
  // The tag is tried first, and only a text that names no country is parsed as an amount.
  if (m_Target.IsNull())
    value.ParseFixedPoint(m_Amount);
}

void CSpyEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  // Dropped here, so that it does not reach CEffect::ReadMember and get handled as an ordinary
  // member.
  if (key != KEYWORD_SABOTAGE_BUILDING)
    CEffect::ReadMember(reader, key);
}

// Takes the country fields as they are, with no fall-back to a province's owner: a scope with only
// a province gives the null tag.
CCountryTag CSpyEffect::GetTarget(const CEventScope& scope) const
{
  if (m_This)
    return scope.country;
  if (m_From)
    return scope.fromCountry;
  return m_Target;
}

// --- Blocks ---

void CMultipleTargetEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  // These keys set up the choice of targets; anything else goes on to CEffect as a normal member
  // of the block.
  switch (key)
  {
  case KEYWORD_LIMIT: reader.ReadObject(m_Limit); return;
  case KEYWORD_DISTANCE: reader.ReadInt(m_Distance); return;
  case KEYWORD_ORGTAG: reader.ReadString(m_OrganisationTag); return;
  default: CEffect::ReadMember(reader, key); return;
  }
}

// Other keys go to CPersistent and not to CEffect, so a stray key in this block is not read as a
// child effect.
void CVariableEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_WHICH: reader.ReadString(m_Name); return;
  case KEYWORD_VALUE: reader.ReadFixedPoint(m_Amount); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

void CAddModifierEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME: m_Modifier = FindModifier(reader.GetValueToken().GetString()); return;
  case KEYWORD_DURATION: reader.ReadInt(m_Duration); return;
  default: CPersistent::ReadMember(reader, key); return;
  }
}

void CRemoveModifierEffect::ReadValue(const ScriptToken& value) { m_Modifier = FindModifier(value.GetString()); }
