// CRule: a rule set, the game rules a country plays by (a faction grants its members theirs). So far the
// switches themselves, one a rule index, that the trade routes and actions ask; the sets' own source, the
// faction definitions, fills them later.
#pragma once

#include "core/string.h"

#include <array>
#include <cstdint>

enum ERuleType : int32_t
{
  RULE_NONE = 0,
  RULE_LIMITED_WAR = 1,
  RULE_ALLIANCE_GUARANTEE = 2,
  RULE_FREE_RESOURCE_GIFTS = 3,
  RULE_COUNT = 4,
};

class CRule
{
public:
  // Off for an index outside the table.
  bool GetValue(int32_t rule) const { return IsRule(rule) && m_Values[static_cast<size_t>(rule)]; }
  void SetValue(int32_t rule, bool on)
  {
    if (IsRule(rule))
      m_Values[static_cast<size_t>(rule)] = on;
  }

  // The rule's name, which is also the localisation key of its display name; "NONE" outside the table.
  static const char* GetRuleName(int32_t rule);
  static CString GetLocalisedName(int32_t rule);

private:
  static bool IsRule(int32_t rule) { return rule >= 0 && rule < RULE_COUNT; }

  std::array<bool, RULE_COUNT> m_Values{};
};
