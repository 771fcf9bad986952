/*
 * Combines sets of on/off rules and makes the texts that explain them. The definitions form one
 * list for the whole program, made by the first CRule, and a rule set holds one entry per
 * definition at the same index. Adding or intersecting another set changes the entries at once and
 * also remembers that set's address, which the breakdown text later follows to name where a value
 * comes from.
 */
#include "config/rule.h"

#include "core/log.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
std::vector<std::unique_ptr<CRuleDefinition>>& Definitions()
{
  // Made at the first call, so a CRule constructed during static initialisation elsewhere already
  // finds the list.
  static std::vector<std::unique_ptr<CRuleDefinition>> definitions;
  return definitions;
}

CString Localised(const CString& key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

// The hex escape ends at G or R because neither is a hex digit; a letter from A to F directly
// after it would be read as part of the number.
const char* Colour(bool green) { return green ? "\xA7G" : "\xA7R"; }
} // namespace

void CRuleDefinition::CreateAll()
{
  auto& definitions = Definitions();
  // Later calls change nothing, so the definitions that existing entries refer to stay in place.
  if (!definitions.empty())
    return;
  // The guarantee's keyword is spelled as the data files have always spelled it.
  definitions.push_back(std::make_unique<CRuleDefinition>("NONE", KEYWORD_NONE, RULE_NONE, true));
  definitions.push_back(std::make_unique<CRuleDefinition>("RULE_LIMITED_WAR", KEYWORD_LIMITED_WAR, RULE_LIMITED_WAR, true));
  definitions.push_back(std::make_unique<CRuleDefinition>("RULE_ALLIANCE_GUARANTEE", KEYWORD_ALLIENCE_WIDE_GUARANTEE,
                                                          RULE_ALLIANCE_GUARANTEE, true));
  definitions.push_back(std::make_unique<CRuleDefinition>("RULE_FREE_RESOURCE_GIFTS", KEYWORD_FREE_RESOURCE_GIFTS,
                                                          RULE_FREE_RESOURCE_GIFTS, true));
}

const CRuleDefinition* CRuleDefinition::Get(int32_t index)
{
  // The position in the list serves as the index, so CreateAll must add the definitions in the
  // order of their RULE_ values. Before CreateAll the list is empty and every index gives null.
  const auto& definitions = Definitions();
  return index >= 0 && index < static_cast<int32_t>(definitions.size()) ? definitions[static_cast<size_t>(index)].get()
                                                                        : nullptr;
}

int32_t CRuleDefinition::GetCount() { return static_cast<int32_t>(Definitions().size()); }

CString CRuleDefinition::GetLocalisedName(const CRuleDefinition& definition) { return Localised(definition.GetName()); }

CNullRule::CNullRule() : CRuleDefinition("NONE", KEYWORD_NONE, RULE_NONE, false) {}

const CNullRule* CNullRule::GetInstance()
{
  static const CNullRule instance;
  return &instance;
}

CRule::CRule()
{
  // Must come before the loop: Get would return null and leave the entries without the definitions
  // that ReadMember and the texts use.
  CRuleDefinition::CreateAll();
  for (int32_t i = 0; i < RULE_COUNT; ++i)
    if (const CRuleDefinition* definition = CRuleDefinition::Get(i))
      m_Entries[static_cast<size_t>(i)].SetDefinition(*definition);
}

void CRule::Clear()
{
  // Definitions and icon stay; only the states and the sources go.
  for (CRuleEntry& entry : m_Entries)
    entry.SetOn(false);
  m_Sources.RemoveAll();
}

void CRule::AddSource(const CRule& other)
{
  for (size_t i = 0; i < m_Entries.size(); ++i)
    m_Entries[i].SetOn(m_Entries[i].IsOn() || other.m_Entries[i].IsOn());
  m_Sources.Append(&other);
}

void CRule::IntersectSource(const CRule& other)
{
  // Can only switch entries off, so intersecting into a cleared set leaves it all off.
  for (size_t i = 0; i < m_Entries.size(); ++i)
    m_Entries[i].SetOn(m_Entries[i].IsOn() && other.m_Entries[i].IsOn());
  m_Sources.Append(&other);
}

void CRule::RemoveSource(const CRule& other)
{
  for (size_t i = 0; i < m_Entries.size(); ++i)
    if (other.m_Entries[i].IsOn())
      m_Entries[i].SetOn(false);
  m_Sources.Remove(&other);
}

// The sources are not taken over, so the breakdown text still follows this set's own.
void CRule::CopyEntries(const CRule& other) { m_Entries = other.m_Entries; }

void CRule::AndAll(bool keep)
{
  for (CRuleEntry& entry : m_Entries)
    entry.SetOn(entry.IsOn() && keep);
}

void CRule::OrEntry(const CRuleEntry& entry)
{
  const int32_t index = entry.GetDefinition().GetIndex();
  if (IsRule(index))
    m_Entries[static_cast<size_t>(index)].SetOn(m_Entries[static_cast<size_t>(index)].IsOn() || entry.IsOn());
}

void CRule::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key == KEYWORD_ICON)
  {
    m_Icon = std::atoi(reader.GetValueToken().GetText());
    return;
  }
  for (CRuleEntry& entry : m_Entries)
  {
    if (entry.GetDefinition().GetKeyword() != key)
      continue;
    bool on = false;
    // A value that cannot be read leaves the entry as it was; the key itself was known, so it is
    // not logged as an unknown rule.
    if (reader.ReadBool(on))
      entry.SetOn(on);
    return;
  }
  KLOG(LOG_ERROR) << "unknown rule '" << reader.GetKeyToken().GetText() << "' in file " << reader.GetFileName()
                  << std::endl;
  // Passes the value too, so that it is not taken for the next key.
  reader.SkipValue();
}

CString CRule::BuildTooltip() const
{
  CString text;
  for (const CRuleEntry& entry : m_Entries)
  {
    if (!entry.IsOn())
      continue;
    if (!text.IsEmpty())
      text += "\n";
    text += CRuleDefinition::GetLocalisedName(entry.GetDefinition());
    text += ": ";
    text += Colour(entry.GetDefinition().IsGreenWhenOn());
    text += Localised(CString("YES"));
    text += "\xA7W";
  }
  return text;
}

CString CRule::GetRuleText(int32_t rule) const
{
  if (!IsRule(rule))
    return CString();
  const CRuleEntry& entry = m_Entries[static_cast<size_t>(rule)];
  CString text = GetName();
  text += ": ";
  // Green means the state is the favourable one: a rule that is green when on shows red when off,
  // and one that is not shows green when off.
  text += Colour(entry.IsOn() == entry.GetDefinition().IsGreenWhenOn());
  text += Localised(CString(entry.IsOn() ? "YES" : "NO"));
  text += "\xA7W";
  return text;
}

CString CRule::GetRuleBreakdownText(int32_t rule) const
{
  CString text;
  // Only a set without sources names itself; one with sources leaves that to them, down through
  // all levels. The sources must therefore not form a circle, or the calls would never end.
  if (m_Sources.IsEmpty() && GetValue(rule))
    text = GetRuleText(rule);
  int last = 0;
  for (const CRule* source : m_Sources)
  {
    // A line break is added only if the previous source gave text. With three sources of which the
    // second gives nothing, the break after the first serves the third, and no blank line appears.
    if (text.GetLength() > last)
      text += "\n";
    last = text.GetLength();
    // Trim takes off the break a nested text ends with when its last source gave nothing.
    text += source->GetRuleBreakdownText(rule).Trim();
  }
  return text;
}

const char* CRule::GetRuleName(int32_t rule)
{
  // Does not need CreateAll, but must keep the same names in the same order.
  static constexpr const char* NAMES[RULE_COUNT] = {"NONE", "RULE_LIMITED_WAR", "RULE_ALLIANCE_GUARANTEE",
                                                    "RULE_FREE_RESOURCE_GIFTS"};
  return IsRule(rule) ? NAMES[rule] : NAMES[RULE_NONE];
}

CString CRule::GetLocalisedName(int32_t rule) { return Localised(CString(GetRuleName(rule))); }
