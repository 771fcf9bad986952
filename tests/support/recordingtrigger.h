// Test helper: a condition that answers through a function the test gives and records each scope it is
// tested on; Describe writes its name (its negative name "not " + name when negated).
#pragma once

#include "trigger/grouptrigger.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class RecordingTrigger : public CTrigger
{
public:
  using Test = std::function<bool(const CEventScope&)>;

  RecordingTrigger(std::string name, Test test, std::vector<std::string>* log = nullptr)
      : m_Name(std::move(name)), m_Test(std::move(test)), m_Log(log)
  {
  }

  bool IsTrue(const CEventScope& scope) const override
  {
    if (m_Log != nullptr)
      m_Log->push_back(m_Name);
    return m_Test(scope);
  }
  CString& Describe(CString& out, const CEventScope&, bool negated, int32_t, bool) const override
  {
    out += CString(((negated ? "not " : "") + m_Name + "\n").c_str());
    return out;
  }

  // Appended to the block; the block owns it.
  static RecordingTrigger& AddTo(CGroupTrigger& block, std::string name, Test test,
                                 std::vector<std::string>* log = nullptr)
  {
    return static_cast<RecordingTrigger&>(
        block.AddChild(std::make_unique<RecordingTrigger>(std::move(name), std::move(test), log)));
  }
  // One that always answers the same.
  static RecordingTrigger& AddConstant(CGroupTrigger& block, std::string name, bool holds,
                                       std::vector<std::string>* log = nullptr)
  {
    return AddTo(block, std::move(name), [holds](const CEventScope&) { return holds; }, log);
  }

private:
  std::string m_Name;
  Test m_Test;
  std::vector<std::string>* m_Log;
};
