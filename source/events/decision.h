// CDecision and CDecisionTable: the decisions countries may take, found by key. So far a decision is its key
// and the table holds what its loader adds; the AI's war targets name decisions through it.
#pragma once

#include "core/string.h"

#include <memory>
#include <vector>

class CDecision
{
public:
  explicit CDecision(const CString& key) : m_Key(key) {}
  const CString& GetKey() const { return m_Key; }

private:
  CString m_Key;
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

private:
  std::vector<std::unique_ptr<CDecision>> m_Decisions;
};
