#include "config/rule.h"

#include "text/localisedtext.h"

const char* CRule::GetRuleName(int32_t rule)
{
  static constexpr const char* NAMES[RULE_COUNT] = {"NONE", "RULE_LIMITED_WAR", "RULE_ALLIANCE_GUARANTEE",
                                                    "RULE_FREE_RESOURCE_GIFTS"};
  return IsRule(rule) ? NAMES[rule] : NAMES[RULE_NONE];
}

CString CRule::GetLocalisedName(int32_t rule)
{
  return GetText(TEXT_TAG, GetRuleName(rule)).ToString(GetDisplayGrammar());
}
