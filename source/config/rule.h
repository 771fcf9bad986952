// The game rules: a fixed table of four yes/no switches (CRuleDefinition) and the rule sets (CRule) that a
// faction grants its members. A faction reads its set from its definition's "rule" block; a country's set is
// rebuilt from its faction's and answers the trade routes, the diplomatic actions and the AI.
#pragma once

#include "core/list.h"
#include "core/string.h"
#include "script/persistent.h"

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

class CRuleDefinition
{
public:
  CRuleDefinition(const char* name, int32_t keyword, int32_t index, bool greenWhenOn)
      : m_Name(name), m_Keyword(keyword), m_Index(index), m_GreenWhenOn(greenWhenOn)
  {
  }
  virtual ~CRuleDefinition() = default;

  // Also the localisation key of the display name.
  const CString& GetName() const { return m_Name; }
  // The keyword of the member that sets the rule.
  int32_t GetKeyword() const { return m_Keyword; }
  int32_t GetIndex() const { return m_Index; }
  // On is shown green and off red when set; the other way round when not.
  bool IsGreenWhenOn() const { return m_GreenWhenOn; }

  // The table of the four rules, once (later calls do nothing); the database loading makes it, and so does
  // the first rule set made before. It lives to the process's end: every set's entries name its rows.
  static void CreateAll();
  // Null outside the table.
  static const CRuleDefinition* Get(int32_t index);
  static int32_t GetCount();
  static CString GetLocalisedName(const CRuleDefinition& definition);

private:
  CString m_Name;
  int32_t m_Keyword;
  int32_t m_Index;
  bool m_GreenWhenOn;
};

// The definition an entry names before it is bound to the table.
class CNullRule : public CRuleDefinition
{
public:
  static const CNullRule* GetInstance();

private:
  CNullRule();
};

// One switch of a rule set: its state and its definition.
class CRuleEntry
{
public:
  bool IsOn() const { return m_On; }
  void SetOn(bool on) { m_On = on; }
  const CRuleDefinition& GetDefinition() const { return *m_Definition; }
  void SetDefinition(const CRuleDefinition& definition) { m_Definition = &definition; }

private:
  bool m_On = false;
  const CRuleDefinition* m_Definition = CNullRule::GetInstance();
};

class CRule : public CPersistent
{
public:
  // Every entry off and bound to the table's definition of its index.
  CRule();
  CRule(const CRule&) = default;
  CRule& operator=(const CRule&) = default;

  // Off for an index outside the table: Lua may pass any number.
  bool GetValue(int32_t rule) const { return IsRule(rule) && m_Entries[static_cast<size_t>(rule)].IsOn(); }
  void SetValue(int32_t rule, bool on)
  {
    if (IsRule(rule))
      m_Entries[static_cast<size_t>(rule)].SetOn(on);
  }
  int32_t GetIcon() const { return m_Icon; }
  const CList<const CRule*>& GetSources() const { return m_Sources; }
  const CRuleEntry& GetEntry(int32_t rule) const { return m_Entries[static_cast<size_t>(rule)]; }

  // Every entry off, no sources.
  void Clear();
  // Entry by entry or'ed (AddSource) or and'ed (IntersectSource) with the other set's, which joins the
  // sources; RemoveSource switches off what the other has on and drops it from the sources. Not owned.
  void AddSource(const CRule& other);
  void IntersectSource(const CRule& other);
  void RemoveSource(const CRule& other);
  // The four entries of the other set, sources left alone.
  void CopyEntries(const CRule& other);
  // Every entry stays on only where the flag is set.
  void AndAll(bool keep);
  // The entry of the pair's definition is switched on when the pair is on.
  void OrEntry(const CRuleEntry& entry);

  // "icon" by atoi; a rule's keyword sets its entry; any other member is one Error line and is skipped.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  // The empty text.
  virtual CString GetName() const { return CString(); }
  // One line per rule that is on, joined by "\n": its localised name, ": " and a coloured "YES".
  virtual CString BuildTooltip() const;
  // The name, ": " and the rule's coloured "YES" or "NO".
  virtual CString GetRuleText(int32_t rule) const;
  // The own line (a set without sources with the rule on), then each source's breakdown on a line of its own.
  virtual CString GetRuleBreakdownText(int32_t rule) const;

  static const char* GetRuleName(int32_t rule);
  static CString GetLocalisedName(int32_t rule);

private:
  static bool IsRule(int32_t rule) { return rule >= 0 && rule < RULE_COUNT; }

  CList<const CRule*> m_Sources;
  std::array<CRuleEntry, RULE_COUNT> m_Entries;
  int32_t m_Icon = 0;
};
