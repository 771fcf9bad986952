/*
 * Small helpers for conditions: they fill localised texts, append tooltip lines, and turn tags,
 * province numbers and the words this and from into countries and provinces. Look-ups that find
 * nothing give a null pointer or an empty tag, which callers must test for. The append helpers
 * return the string they were given, so a Describe can return their result directly.
 */
#include "trigger/trigger_local.h"

#include "country/country.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "text/localisedtext.h"

CString LocaliseWith(const char* key, std::initializer_list<STriggerTextArgument> arguments)
{
  LocalisedText text = GetText(TEXT_TAG, CString(key));
  // isNumber decides which of the two value fields is read, so it must match the one the caller
  // filled.
  for (const STriggerTextArgument& argument : arguments)
    if (argument.isNumber)
      text.SetArgument(CString(argument.name), argument.number);
    else
      text.SetArgument(CString(argument.name), argument.text);
  return text.ToString(GetDisplayGrammar());
}

CString NoSuchIdeologyText() { return CString("\xA7RNO_SUCH_IDEOLOGY\xA7W"); }

CCountry* CountryOfTag(const CCountryTag& tag) { return CCountryDataBase::GetInstance()->GetCountry(tag.GetIndex()); }

CProvince* ProvinceOfId(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Number 0 counts as no province here, while TableProvince passes it on to the game state's
  // look-up.
  return state != nullptr && id != 0 ? state->GetProvince(id) : nullptr;
}

CProvince* TableProvince(int32_t id)
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetProvince(id) : nullptr;
}

CString NameOfProvince(const CProvince* province) { return province != nullptr ? province->GetName() : CString(); }

CCountryTag ThisOrFromOf(const CEventScope& scope)
{
  // Only the stored countries are used, without the owner of the scope's province; the result is
  // still empty when both are.
  return scope.country.GetIndex() != 0 ? scope.country : scope.fromCountry;
}

bool FindCounterpart(const CCountryTag& strategyCountry, const CCountryTag& scopeCountry, const CCountryTag& target,
                     CCountryTag& counterpart)
{
  // With scope country A and target B, a strategy for A gets B, one for B gets A, and one for C
  // gets false with counterpart left untouched. If A and B are the same country, the first branch
  // returns that country itself.
  if (strategyCountry.GetIndex() == scopeCountry.GetIndex())
    counterpart = target;
  else if (strategyCountry.GetIndex() == target.GetIndex())
    counterpart = scopeCountry;
  else
    return false;
  return true;
}

CString& AppendTextLine(CString& out, const CString& text)
{
  out += text;
  out += "\n";
  return out;
}

CString& AppendNamedCountry(CString& out, const CString& keyText, const CCountryTag& country)
{
  out += keyText;
  out += "\xA7Y";
  out += country.GetName();
  out += "\xA7W\n";
  return out;
}

CString& AppendAmountLine(CString& out, const CEventScope& scope, bool isThis, bool isFrom, int32_t value)
{
  out += "\xA7Y";
  if (isThis)
    out += scope.GetCountry().GetName();
  else if (isFrom)
    out += scope.GetFromCountry().GetName();
  else
    out += CString(value);
  out += "\xA7W\n";
  return out;
}

CCountryTag ResolveTarget(ETargetRule rule, bool isThis, bool isFrom, const CCountryTag& tag, const CEventScope& scope)
{
  // A literal tag is returned whatever the rule; the rule matters only for this and from.
  if (!isThis && !isFrom)
    return tag;
  const CEventScope& named = rule == ETargetRule::CURRENT_SCOPE ? scope : scope.GetRoot();
  const CCountryTag& country = isThis ? named.country : named.fromCountry;
  // Only CONTROLLER goes on when the named country is empty: it takes the controller of the
  // matching province, this with province and from with fromProvince. The other rules return the
  // empty tag.
  if (rule != ETargetRule::CONTROLLER || !country.IsNull())
    return country;
  const CProvince* province = ProvinceOfId(isThis ? named.province : named.fromProvince);
  return province != nullptr ? province->GetController() : NULL_COUNTRY_TAG;
}
