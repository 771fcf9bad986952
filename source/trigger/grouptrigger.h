// Condition blocks: CGroupTrigger owns the conditions of a block in script order and reads them through the
// trigger factory; "and", "or" and "not" are its three logical blocks. Every condition block an owner reads is
// a CAndTrigger or derives from one.
#pragma once

#include "trigger/trigger.h"

#include <memory>
#include <vector>

class CGroupTrigger : public CTrigger
{
public:
  const std::vector<std::unique_ptr<CTrigger>>& GetChildren() const { return m_Children; }
  bool IsEmpty() const { return m_Children.empty(); }
  void Clear() { m_Children.clear(); }
  // Appends a condition at the tail; the block owns it.
  CTrigger& AddChild(std::unique_ptr<CTrigger> child);

  // The trigger factory.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Every child with the same arguments.
  void UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated, int32_t weight) const override;

  // The header text and ":\n".
  static CString& AppendHeader(CString& out, const CString& header);
  // Every child's FormatDescription in order, with these arguments.
  CString& DescribeChildren(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                            bool showStatus) const;

protected:
  std::vector<std::unique_ptr<CTrigger>> m_Children;
};

// All of its conditions hold (an empty block holds).
class CAndTrigger : public CGroupTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;
  bool IsTrueForCountryScope(const CEventScope& scope, CRequirements& requirements,
                             CTechnology& technology) const override;
  // At the top of a tooltip neither a status sign nor a blank: the block's lines are its children's.
  CString& FormatDescription(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                             bool showStatus) const override;
  // The children's counts.
  void CountTrue(const CEventScope& scope, int32_t& trueCount, int32_t& total) const override;
  // No header at the top; elsewhere "AND_TRIGGER_STARTS" ("OR_TRIGGER_STARTS" negated) and the children a
  // level deeper.
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;
};

// Some condition holds (an empty block does not).
class COrTrigger : public CGroupTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;
  // Follows only the technology child of the least cost × time; without one, met when another child is.
  bool IsTrueForCountryScope(const CEventScope& scope, CRequirements& requirements,
                             CTechnology& technology) const override;
  // Each child gets the weight shared out, at least 1.
  void UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated, int32_t weight) const override;
  // One condition, met when a child holds.
  void CountTrue(const CEventScope& scope, int32_t& trueCount, int32_t& total) const override;
  // Always "OR_TRIGGER_STARTS" ("AND_TRIGGER_STARTS" negated), the children a level deeper.
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;
};

// None of its conditions holds (an empty block holds).
class CNotTrigger : public CGroupTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;
  // Met up to its first technology child; not met when a child before it is.
  bool IsTrueForCountryScope(const CEventScope& scope, CRequirements& requirements,
                             CTechnology& technology) const override;
  // Writes no line of its own.
  CString& FormatDescription(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                             bool showStatus) const override;
  // The computer player takes no goal from a negated condition.
  void UpdateAIStrategy(CAIStrategy&, const CEventScope&, bool, int32_t) const override {}
  // The children's counts, inverted.
  void CountTrue(const CEventScope& scope, int32_t& trueCount, int32_t& total) const override;
  // The children at the same depth, negated.
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;
};
