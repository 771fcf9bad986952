/*
 * Gives conditions their shared behaviour: reading values, building tooltip lines, counting, and
 * collecting the prerequisites of technologies. A tooltip starts in GetDescription, gets its
 * indent and status sign in FormatDescription and ends in the condition's own Describe. Reading a
 * value may set the this and from marks, which later decide which country a tag stands for.
 * Collecting prerequisites recurses through the technology conditions, which share one list of the
 * technologies being followed.
 */
#include "trigger/trigger.h"

#include "country/country.h"
#include "script/keywords.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "text/localisedtext.h"

#include <algorithm>
#include <vector>

namespace
{
// The technologies whose conditions are being followed: a technology that requires itself, directly or through
// others, is entered once and not followed round again.
std::vector<const CTechnology*>& FollowedTechnologies()
{
  // One list serves the whole recursion, because the virtual call between conditions has no
  // parameter to carry it. Each walk removes what it added, so the list is empty again once the
  // outermost walk returns.
  static std::vector<const CTechnology*> followed;
  return followed;
}

// Sets the flag of the bare keyword "this" or "from"; true when it was one of them.
bool ReadScopeWord(const ScriptToken& value, bool& isThis, bool& isFrom)
{
  if (value.IsType(KEYWORD_THIS))
    isThis = true;
  else if (value.IsType(KEYWORD_FROM))
    isFrom = true;
  else
    return false;
  return true;
}
} // namespace

bool STechnologyOrder::operator()(const CTechnology* a, const CTechnology* b) const
{
  return a->GetIndex() < b->GetIndex();
}

// --- The base ---

bool CTrigger::IsTrueForCountryScope(const CEventScope& scope, CRequirements&, CTechnology&) const
{
  // The null test comes first, so IsTrue is not run on a scope without a country.
  return scope.country.IsNull() || IsTrue(scope);
}

CString& CTrigger::FormatDescription(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                                     bool showStatus) const
{
  for (int32_t level = 0; level < depth; ++level)
    out += "   ";
  // IsTrue is left out when no status is wanted, which matters for conditions whose test draws
  // from the scope's random state. With status, a negated condition that holds compares true with
  // true and gets the red sign.
  if (!showStatus)
    out += " ";
  else
    out += IsTrue(scope) == negated ? "(\xA7R*\xA7!)" : "(\xA7G*\xA7!)";
  return Describe(out, scope, negated, depth, showStatus);
}

void CTrigger::CountTrue(const CEventScope& scope, int32_t& trueCount, int32_t& total) const
{
  ++total;
  if (IsTrue(scope))
    ++trueCount;
}

CString& CTrigger::GetDescription(CString& out, const CEventScope& scope) const
{
  // Depth -1 indents no more than 0, as the indent loop starts at level 0.
  return FormatDescription(out, scope, false, -1, true);
}

CString CTrigger::Localise(const char* key) { return GetKeyText(key).ToString(GetDisplayGrammar()); }

LocalisedText CTrigger::GetKeyText(const char* key) { return GetText(TEXT_TAG, CString(key)); }

// --- The value families ---

void CIntTrigger::ReadValue(const ScriptToken& value)
{
  // The 0 is only a filler for a scope word; IsThis and IsFrom tell it from a written 0.
  m_Value = ReadScopeWord(value, m_This, m_From) ? 0 : value.ToInt();
}

void CBoolTrigger::ReadValue(const ScriptToken& value) { m_Value = value.IsType(KEYWORD_YES); }

void CTagTrigger::ReadValue(const ScriptToken& value)
{
  // After a scope word m_Tag keeps its default, so check IsThis and IsFrom before using GetTag.
  if (!ReadScopeWord(value, m_This, m_From))
    m_Tag = CCountryDataBase::GetInstance()->GetCountryByTag(value.GetText());
}

CCountryTag CTagTrigger::GetTargetTag(const CEventScope& scope) const
{
  // THIS comes from the scope given, FROM from its root.
  if (m_This)
    return scope.GetCountry();
  if (m_From)
    return scope.GetRoot().GetFromCountry();
  return m_Tag;
}

const CCountryTag& CTagTrigger::GetComparedTag(const CEventScope& scope) const
{
  // Here THIS also comes from the root, so in a block on another country "tag = this" asks whether
  // that country is the root's. The reference points into the root scope or this condition and
  // must not outlive them.
  if (m_This)
    return scope.GetRoot().country;
  if (m_From)
    return scope.GetRoot().fromCountry;
  return m_Tag;
}

bool CTagTrigger::IsTrue(const CEventScope& scope) const
{
  return scope.country.GetIndex() == GetComparedTag(scope).GetIndex();
}

CString& CTagTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t, bool) const
{
  out += Localise(negated ? "IS_NOT" : "IS");
  out += "\xA7Y";
  out += GetComparedTag(scope).GetName();
  out += "\xA7W\n";
  return out;
}

CString& CAlwaysTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  // "no" negated compares false with true and reads ALWAYS_TRUE.
  out += Localise(m_Value != negated ? "ALWAYS_TRUE" : "ALWAYS_FALSE");
  out += "\n";
  return out;
}

// --- The technology condition ---

bool CTechnologyTrigger::IsTrue(const CEventScope& scope) const
{
  // Without a country the condition fails, even for level 0.
  const CCountry* country = scope.country.IsNull() ? nullptr : scope.country.GetCountry();
  return country != nullptr && country->GetTechnologyStatus().GetLevel(m_Technology->GetIndex()) >= m_Value;
}

bool CTechnologyTrigger::IsTrueForCountryScope(const CEventScope& scope, CRequirements& requirements,
                                               CTechnology& technology) const
{
  // Entered before the check for repeats, so a technology met again still has its level recorded.
  technology.SetRequirement(*m_Technology, m_Value);
  requirements[m_Technology] = m_Value;
  std::vector<const CTechnology*>& followed = FollowedTechnologies();
  // The technology being collected for is not in the list and needs its own test. If A needs B and
  // B needs A, the walk for A enters B, meets A and turns back here.
  if (m_Technology == &technology || std::find(followed.begin(), followed.end(), m_Technology) != followed.end())
    return true;
  followed.push_back(m_Technology);
  // The children's answers are dropped, so an unmet one does not keep the rest from being entered.
  for (const auto& child : m_Technology->GetResearchCondition().GetChildren())
    child->IsTrueForCountryScope(scope, requirements, technology);
  // Level 3 follows the conditions of levels 2 and 1, level 1 none; levels without a condition are
  // skipped.
  for (int32_t level = m_Value - 1; level >= 1; --level)
    if (const CAndTrigger* condition = m_Technology->GetLevelCondition(level))
      condition->IsTrueForCountryScope(scope, requirements, technology);
  // Nested walks have removed their own entries, so the last one is this technology. Leaving
  // earlier without this would make later walks skip it.
  followed.pop_back();
  return true;
}

CString& CTechnologyTrigger::Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const
{
  out += "\xA7Y";
  out += m_Technology->GetName();
  out += " (";
  // A technology without a folder shows empty parentheses.
  if (const CTechnologyFolder* folder = m_Technology->GetFolder())
    out += folder->GetName();
  out += ")\xA7W";
  out += Localise(negated ? "TECHNOLOGY_LOWER_THAN" : "TECHNOLOGY_HIGHER_THAN");
  out += "\xA7Y";
  out += CString(m_Value);
  out += "\xA7W\n";
  return out;
}
