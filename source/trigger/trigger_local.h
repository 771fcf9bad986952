// What the condition classes of this folder share: the declarations every leaf condition overrides, the
// countries a scope names, and localised texts with named arguments.
#pragma once

#include "core/string.h"
#include "events/eventscope.h"
#include "types/countrytag.h"

#include <cstdint>
#include <initializer_list>

class CCountry;
class CProvince;

// The two operations of a condition that holds or not and describes itself.
#define KESTREL_LEAF_TRIGGER                                                                                 \
  bool IsTrue(const CEventScope& scope) const override;                                                      \
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth, bool showStatus)    \
      const override

// One named argument of a localised text: a text or a number.
struct STriggerTextArgument
{
  STriggerTextArgument(const char* name, const CString& text) : name(name), text(text) {}
  STriggerTextArgument(const char* name, int32_t number) : name(name), number(number), isNumber(true) {}

  const char* name;
  CString text;
  int32_t number = 0;
  bool isNumber = false;
};

// The text of the key in the display language with its arguments filled in.
CString LocaliseWith(const char* key, std::initializer_list<STriggerTextArgument> arguments);
// What names an ideology or group that is not there: "\xA7R", the key name itself, "\xA7W".
CString NoSuchIdeologyText();

// The country of the tag's index (the null country for "---"); null outside the country table.
CCountry* CountryOfTag(const CCountryTag& tag);
// The scope's own country, read as stored.
inline CCountry* ScopeCountryOf(const CEventScope& scope) { return CountryOfTag(scope.country); }
// The province of the id in the game state's table; null for 0, an id outside it or without a game state.
CProvince* ProvinceOfId(int32_t id);
// The entry of the id in the game state's table, entry 0 included; null outside it or without a game state.
CProvince* TableProvince(int32_t id);
// The province's name; empty for none.
CString NameOfProvince(const CProvince* province);
// The scope's own this-country, or its from-country when that is "---".
CCountryTag ThisOrFromOf(const CEventScope& scope);
// The other side of a pair condition for the computer player of the strategy: the target when the strategy's
// country is the scope's, the scope's country when it is the target; false when it is neither.
bool FindCounterpart(const CCountryTag& strategyCountry, const CCountryTag& scopeCountry, const CCountryTag& target,
                     CCountryTag& counterpart);
// The text and a line break.
CString& AppendTextLine(CString& out, const CString& text);
// The text of the key, "\xA7Y", the country's name, "\xA7W\n".
CString& AppendNamedCountry(CString& out, const CString& keyText, const CCountryTag& country);
// "\xA7Y", the amount a whole-number condition reads ("this" or "from" name their country's), "\xA7W\n".
CString& AppendAmountLine(CString& out, const CEventScope& scope, bool isThis, bool isFrom, int32_t value);

// How "this" and "from" of a condition's value name a country; otherwise the tag read.
enum class ETargetRule : uint8_t
{
  // The root scope's country and from-country as stored.
  ROOT_TAG,
  // The same, or the controller of the root's province or from-province where they are "---".
  CONTROLLER,
  // The current scope's own country and from-country.
  CURRENT_SCOPE,
};
CCountryTag ResolveTarget(ETargetRule rule, bool isThis, bool isFrom, const CCountryTag& tag,
                          const CEventScope& scope);
