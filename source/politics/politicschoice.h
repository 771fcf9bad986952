// What the laws, national ideas and policies (and, for the first part, the governments) share: a country holds one
// choice of each group of a kind, by the group's index, and the screens, commands, history and conditions walk
// the three kinds alike. The definitions themselves live in their databases (law.h, nationalidea.h, policy.h).
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "modifier/modifier.h"
#include "politics/politicscondition.h"
#include "types/countrytag.h"

#include <cstdint>
#include <vector>

class CPoliticsGroup;
class ScriptReader;

// The kinds of groups a country holds one choice of.
enum EPoliticsKind : int32_t
{
  POLITICS_LAWS = 0,
  POLITICS_IDEAS = 1,
  POLITICS_POLICIES = 2,
  POLITICS_KIND_COUNT = 3,
};

// A law, an idea, a policy or a government: a modifier with a key, an index in its database, a cost and a
// condition.
class CPoliticsChoice : public CModifier
{
public:
  // Registers the key as a keyword of the data language. A government has no group.
  CPoliticsChoice(const CPoliticsGroup* group, const CString& key, int32_t index);

  const CString& GetKey() const { return m_Key; }
  int32_t GetKeyToken() const { return m_KeyToken; }
  // Counted across the groups of the kind, the null choice being 0.
  int32_t GetIndex() const { return m_Index; }
  // Null for a government.
  const CPoliticsGroup* GetChoiceGroup() const { return m_Group; }
  // False only for the null choices.
  virtual bool IsValid() const { return true; }
  CFixedPoint GetCost() const { return m_Cost; }
  // The encyclopedia page ("wikipage"), a path on the encyclopedia's site; empty for none.
  const CString& GetWikiPage() const { return m_WikiPage; }
  // The condition for the country; without one every country may take the choice.
  bool ValidFor(const CCountryTag& tag) const { return m_Allow.IsTrueFor(tag); }
  bool HasCondition() const { return !m_Allow.IsEmpty(); }

protected:
  CPoliticsCondition& GetAllow() { return m_Allow; }
  void ReadCost(ScriptReader& reader);
  void ReadWikiPage(ScriptReader& reader);

private:
  const CPoliticsGroup* m_Group;
  CString m_Key;
  int32_t m_KeyToken;
  int32_t m_Index;
  CPoliticsCondition m_Allow;
  CFixedPoint m_Cost;
  CString m_WikiPage;
};

// A law, idea or policy group with its choices in file order.
class CPoliticsGroup
{
public:
  // Registers the key as a keyword; the name is given localised.
  CPoliticsGroup(const CString& key, const CString& name, int32_t index);
  virtual ~CPoliticsGroup() = default;
  CPoliticsGroup(const CPoliticsGroup&) = delete;
  CPoliticsGroup& operator=(const CPoliticsGroup&) = delete;

  const CString& GetKey() const { return m_Key; }
  const CString& GetName() const { return m_Name; }
  // The place in its database; the null group (0) is never saved.
  int32_t GetIndex() const { return m_Index; }
  int32_t GetKeyToken() const { return m_KeyToken; }
  // False only for the null group.
  virtual bool IsValid() const { return true; }
  const std::vector<const CPoliticsChoice*>& GetChoices() const { return m_Choices; }
  // The first choice of the key; null when the group has none.
  const CPoliticsChoice* FindChoice(const CString& key) const;
  bool HasChoice(const CPoliticsChoice* choice) const;

protected:
  void AddChoice(const CPoliticsChoice* choice) { m_Choices.push_back(choice); }

private:
  CString m_Key;
  CString m_Name;
  int32_t m_Index;
  int32_t m_KeyToken;
  std::vector<const CPoliticsChoice*> m_Choices;
};

// The groups of a kind from its database, the null group first.
std::vector<const CPoliticsGroup*> GetPoliticsGroups(EPoliticsKind kind);
// The null group included.
int32_t GetPoliticsGroupCount(EPoliticsKind kind);
// Null outside 0 .. count - 1.
const CPoliticsGroup* GetPoliticsGroup(EPoliticsKind kind, int32_t index);
// Null when no group of the kind has the key.
const CPoliticsGroup* FindPoliticsGroup(EPoliticsKind kind, const CString& key);
// The null law, idea or policy.
const CPoliticsChoice& GetNullPoliticsChoice(EPoliticsKind kind);
// The choice of the kind's index (null outside), and how many there are, the null choice included.
const CPoliticsChoice* GetPoliticsChoiceByIndex(EPoliticsKind kind, int32_t index);
int32_t GetPoliticsChoiceCount(EPoliticsKind kind);
