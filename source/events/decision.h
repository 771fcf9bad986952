// CDecision and CDecisionTable: the decisions countries may take, found by key, as read from the decisions
// folder: each is its key, the conditions under which it shows ("potential") and may be taken ("allow"), the
// AI's wish to take it ("ai_will_do") and what it does ("effect"). The AI's war targets name decisions through
// the table.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "effect/effect.h"
#include "events/meantimetohappen.h"
#include "script/persistent.h"
#include "trigger/grouptrigger.h"

#include <cstdint>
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
  // The conditions under which it may be taken, for their description.
  const CAndTrigger& GetAllow() const { return m_Allow; }
  // In thousandths; a decision without the block gives 1 whole (its one day).
  CFixedPoint GetAIWillDo(const CEventScope& scope) const { return m_AIWillDo.Evaluate(scope); }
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

  // The decision of the key (exact), or null.
  CDecision* FindDecision(const CString& key) const;
  // Appended in table order; a key already there answers the decision that holds it.
  CDecision& Add(const CString& key);
  void Clear() { m_Decisions.clear(); }
  const std::vector<std::unique_ptr<CDecision>>& GetDecisions() const { return m_Decisions; }

  // Emptied, then every ".txt" file of the decisions folder in listing order.
  void Load();
  // Each top-level key of the reader's input a decision; a key read again fills the decision that holds it.
  void Read(ScriptReader& reader);

  // Posts the command that takes the decision for the scope's country on every machine.
  void Execute(const CDecision& decision, const CEventScope& scope) const;

private:
  std::vector<std::unique_ptr<CDecision>> m_Decisions;
};
