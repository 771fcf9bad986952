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

#include <cstdint>
#include <limits>

namespace
{
CCountryTag FindTag(const ScriptToken& value)
{
  return CCountryDataBase::GetInstance()->GetCountryByTag(value.GetText());
}

// The owner of the province; the null tag for none.
CCountryTag OwnerOf(int32_t id)
{
  const CProvince* province = id != 0 ? CCurrentGameState::GetInstance()->GetProvince(id) : nullptr;
  return province != nullptr ? province->GetOwner() : NULL_COUNTRY_TAG;
}

// The amount between colour codes, green when positive, red when negative, and the direction of the change.
CString DescribeAmount(const char* key, CFixedPoint amount)
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  CString value(amount.GetRaw() < 0 ? "\xA7R" : "\xA7G");
  value += CString(amount);
  value += "\xA7W";
  text.SetArgument(CString("VALUE"), value);
  text.SetArgument(CString("DIRECTION"), GetText(TEXT_TAG, CString(amount.GetRaw() < 0 ? "LOSE" : "GAIN")));
  return text.ToString(GetDisplayGrammar());
}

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
  m_This = false;
  m_From = false;
  m_Amount = CFixedPoint();
  if (!ReadScopeWord(value))
    value.ParseFixedPoint(m_Amount);
}

CString& CValueEffect::DescribeWithKey(CString& out, const CEventScope&, const char* key) const
{
  out += DescribeAmount(key, m_Amount);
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
  if (amount != m_Amount)
    KLOG(LOG_ERROR) << "Effect value " << value.GetText() << " is out of range; it is kept at " << m_Amount
                    << " thousandths." << std::endl;
}

CString& CIntEffect::DescribeWithKey(CString& out, const CEventScope&, const char* key) const
{
  out += DescribeAmount(key, CFixedPoint::FromRaw(m_Amount));
  return out;
}

void CBoolEffect::ReadValue(const ScriptToken& value)
{
  m_This = false;
  m_From = false;
  ReadScopeWord(value);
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
  m_Text = value.GetString();
}

CString& CStringEffect::DescribeWithKey(CString& out, const CEventScope&, const char*) const
{
  out += "DON'T CALL THIS ONE";
  return out;
}

// --- Targets ---

void CCountryTargetEffect::ReadValue(const ScriptToken& value)
{
  if (!ReadScopeWord(value))
    m_Target = FindTag(value);
}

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
  if (m_Target.IsNull())
    value.ParseFixedPoint(m_Amount);
}

void CSpyEffect::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_SABOTAGE_BUILDING)
    CEffect::ReadMember(reader, key);
}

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
  switch (key)
  {
  case KEYWORD_LIMIT: reader.ReadObject(m_Limit); return;
  case KEYWORD_DISTANCE: reader.ReadInt(m_Distance); return;
  case KEYWORD_ORGTAG: reader.ReadString(m_OrganisationTag); return;
  default: CEffect::ReadMember(reader, key); return;
  }
}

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
