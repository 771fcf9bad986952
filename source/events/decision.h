// CDecision and CDecisionTable: the decisions countries may take, found by key, as read from the decisions
// folder: each is its key, the conditions under which it shows ("potential") and may be taken ("allow"), the
// AI's wish to take it ("ai_will_do") and what it does ("effect"). A file holds lists of them, diplomatic and
// political; only the diplomatic list is offered to the views and the AI, the political one is reached by name.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "effect/effect.h"
#include "events/meantimetohappen.h"
#include "script/persistent.h"
#include "trigger/grouptrigger.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct CEventScope;

class CDecision : public CPersistent
{
public:
  explicit CDecision(const CString& key) : m_Key(key) {}
  const CString& GetKey() const { return m_Key; }

  // "potential", "allow", "ai_will_do" and "category"; the other keys are skipped whole.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  bool IsPotential(const CEventScope& scope) const { return m_Potential.IsTrue(scope); }
  bool IsAllowed(const CEventScope& scope) const { return m_Allow.IsTrue(scope); }
  // The conditions under which it shows and may be taken, for their description.
  const CAndTrigger& GetPotential() const { return m_Potential; }
  const CAndTrigger& GetAllow() const { return m_Allow; }
  // In thousandths; a decision without the block gives 1 whole (its one day).
  CFixedPoint GetAIWillDo(const CEventScope& scope) const { return m_AIWillDo.Evaluate(scope); }
  // The same in percent: a factor of 50 gives 50.
  float GetAIChance(const CEventScope& scope) const
  {
    return static_cast<float>(GetAIWillDo(scope).GetRaw() / 1000.0);
  }
  CString GetTitleKey() const;
  CString GetDescKey() const;
  // The texts of the keys with the scope's event variables filled in.
  CString GetTitle(const CEventScope& scope) const;
  CString GetDescription(const CEventScope& scope) const;
  // The effect block's tooltip on a copy of the scope.
  CString DescribeEffect(const CEventScope& scope) const;
  // "national", "international" or empty: the politics screen lists every decision but the international ones.
  const CString& GetCategory() const { return m_Category; }
  // The "effect" block on the scope (a history's taken decision at a new game's start).
  void ExecuteEffect(CEventScope& scope) const { m_Effect.Execute(scope, 0); }
  const CEffect& GetEffect() const { return m_Effect; }

private:
  CString m_Key;
  CString m_Category;
  CAndTrigger m_Potential;
  CAndTrigger m_Allow;
  CMeanTimeToHappen m_AIWillDo;
  CEffect m_Effect;
};

class CDecisionTable
{
public:
  static CDecisionTable& Get();

  // The diplomatic decision of the key (exact), the one read last of a key read twice; or null.
  CDecision* FindDecision(const CString& key) const;
  // The same in the political list.
  CDecision* FindPoliticalDecision(const CString& key) const;
  // The diplomatic decision of the key, else the political one: what a command or a history names.
  CDecision* FindAnyDecision(const CString& key) const;
  // Appended to the diplomatic list; a key already there answers the decision that holds it.
  CDecision& Add(const CString& key);
  // Destroys every decision of both lists.
  void Clear();
  // The diplomatic list in reading order.
  const std::vector<std::unique_ptr<CDecision>>& GetDecisions() const { return m_Diplomatic.decisions; }

  // Emptied, then every ".txt" file of the decisions folder in listing order, each logged with its count.
  void Load();
  // The lists of the reader's input, "diplomatic_decisions" and "political_decisions", each a block of
  // decisions; another key ends the input with an error line. Answers the number of decisions read.
  int32_t Read(ScriptReader& reader);

  // Posts the command that takes the decision for the scope's country on every machine; its conditions are
  // judged when it runs.
  void Execute(const CDecision& decision, const CEventScope& scope) const;

private:
  struct SList
  {
    std::vector<std::unique_ptr<CDecision>> decisions;
    std::map<CString, CDecision*> index;
  };
  static CDecision* Find(const SList& list, const CString& key);
  static CDecision& Append(SList& list, const CString& key);

  SList m_Diplomatic;
  SList m_Political;
};
