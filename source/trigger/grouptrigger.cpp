/*
 * Evaluates, counts and describes blocks of conditions by walking their children in script order.
 * IsTrue gives the plain logical answer, while IsTrueForCountryScope also passes requirements and
 * a technology down the tree, so there the order of children and an early return decide which of
 * them get to write. Descriptions carry a negation flag and a depth downwards: "not" flips the
 * flag, and "and" and "or" swap their headers under it, since denying "a and b" means "not a or
 * not b". Depth -1 marks the top of a tooltip.
 */
#include "trigger/grouptrigger.h"

#include "technology/technology.h"
#include "trigger/triggerfactory.h"

#include <algorithm>

CTrigger& CGroupTrigger::AddChild(std::unique_ptr<CTrigger> child)
{
  // Blocks hold a few conditions: one allocation instead of three for the first four.
  if (m_Children.capacity() == 0)
    m_Children.reserve(4);
  // The vector holds pointers, so the returned reference stays good when later children make it
  // grow; it ends with Clear or the block itself. The child must not be null, as every walk calls
  // through it unchecked.
  m_Children.push_back(std::move(child));
  return *m_Children.back();
}

void CGroupTrigger::ReadMember(ScriptReader& reader, int32_t key) { ReadTriggerMember(*this, reader, key); }

void CGroupTrigger::UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated,
                                     int32_t weight) const
{
  // The weight is passed on whole: 90 over three children gives 90 to each. COrTrigger divides it
  // first and then calls this, giving 30 to each.
  for (const std::unique_ptr<CTrigger>& child : m_Children)
    child->UpdateAIStrategy(strategy, scope, negated, weight);
}

CString& CGroupTrigger::AppendHeader(CString& out, const CString& header)
{
  out += header;
  out += ":\n";
  return out;
}

CString& CGroupTrigger::DescribeChildren(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                                         bool showStatus) const
{
  for (const std::unique_ptr<CTrigger>& child : m_Children)
    child->FormatDescription(out, scope, negated, depth, showStatus);
  return out;
}

// --- "and" ---

bool CAndTrigger::IsTrue(const CEventScope& scope) const
{
  return std::all_of(m_Children.begin(), m_Children.end(),
                     [&scope](const std::unique_ptr<CTrigger>& child) { return child->IsTrue(scope); });
}

bool CAndTrigger::IsTrueForCountryScope(const CEventScope& scope, CRequirements& requirements,
                                        CTechnology& technology) const
{
  // Stops at the first child that fails, so the children after it add nothing to requirements or
  // technology.
  for (const std::unique_ptr<CTrigger>& child : m_Children)
    if (!child->IsTrueForCountryScope(scope, requirements, technology))
      return false;
  return true;
}

CString& CAndTrigger::FormatDescription(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                                        bool showStatus) const
{
  // The top block goes straight to Describe, past the base formatting. A nested "and" has depth 0
  // or more and takes the usual path.
  if (depth == -1)
    return Describe(out, scope, negated, depth, showStatus);
  return CTrigger::FormatDescription(out, scope, negated, depth, showStatus);
}

void CAndTrigger::CountTrue(const CEventScope& scope, int32_t& trueCount, int32_t& total) const
{
  // The block adds no entry of its own: an "and" over two "or" blocks, one of which holds, adds 1
  // to trueCount and 2 to total.
  for (const std::unique_ptr<CTrigger>& child : m_Children)
    child->CountTrue(scope, trueCount, total);
}

CString& CAndTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                               bool showStatus) const
{
  // Children of the top block start at depth 0, so an "and" directly inside it writes its header
  // and puts its own children at depth 1.
  if (depth == -1)
    return DescribeChildren(out, scope, negated, 0, showStatus);
  AppendHeader(out, Localise(negated ? "OR_TRIGGER_STARTS" : "AND_TRIGGER_STARTS"));
  return DescribeChildren(out, scope, negated, depth + 1, showStatus);
}

// --- "or" ---

bool COrTrigger::IsTrue(const CEventScope& scope) const
{
  return std::any_of(m_Children.begin(), m_Children.end(),
                     [&scope](const std::unique_ptr<CTrigger>& child) { return child->IsTrue(scope); });
}

bool COrTrigger::IsTrueForCountryScope(const CEventScope& scope, CRequirements& requirements,
                                       CTechnology& technology) const
{
  if (m_Children.empty())
    return false;
  const CTechnologyTrigger* chosen = nullptr;
  int64_t chosenPrice = 0;
  bool met = false;
  for (const std::unique_ptr<CTrigger>& child : m_Children)
  {
    if (!child->IsTechnologyRequirement())
    {
      // The call stands left of the || so that it runs even when met is already true; swapped,
      // later children would be skipped together with what they write.
      met = child->IsTrueForCountryScope(scope, requirements, technology) || met;
      continue;
    }
    // Only the technology condition answers IsTechnologyRequirement.
    const auto* alternative = static_cast<const CTechnologyTrigger*>(child.get());
    const CTechnology& required = alternative->GetTechnology();
    // Widened to 64 bits before multiplying, because two raw values can exceed 32 bits: 3000000 *
    // 2000 is 6000000000, and the price is 6000000. The division drops the remainder, so a product
    // below 1000 counts as price 0.
    const int64_t price = int64_t{required.GetCost().GetRaw()} * required.GetTime().GetRaw() / 1000;
    // A technology that costs nothing gives way to the next.
    if (chosen == nullptr || chosenPrice == 0 || price < chosenPrice)
    {
      // For prices 0, 8, 5, 5 the choice moves from 0 to 8 to the first 5; the second 5 is not
      // less, so on a tie the earlier child stays.
      chosen = alternative;
      chosenPrice = price;
    }
  }
  // The loop merely compares technology children. Just the chosen one is evaluated here, so its
  // rivals leave nothing in requirements.
  return chosen != nullptr ? chosen->IsTrueForCountryScope(scope, requirements, technology) : met;
}

void COrTrigger::UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated,
                                  int32_t weight) const
{
  // Without this the division below would be by zero.
  if (m_Children.empty())
    return;
  // The size is cast so that the division stays signed. A weight of 100 over three children gives
  // 33 each; 2 over five gives 0, which is raised to 1.
  const int32_t share = std::max(weight / static_cast<int32_t>(m_Children.size()), 1);
  CGroupTrigger::UpdateAIStrategy(strategy, scope, negated, share);
}

void COrTrigger::CountTrue(const CEventScope& scope, int32_t& trueCount, int32_t& total) const
{
  // However many children it has, the block counts as a single entry, since one held child is
  // enough to meet it.
  ++total;
  if (IsTrue(scope))
    ++trueCount;
}

CString& COrTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                              bool showStatus) const
{
  AppendHeader(out, Localise(negated ? "AND_TRIGGER_STARTS" : "OR_TRIGGER_STARTS"));
  return DescribeChildren(out, scope, negated, depth + 1, showStatus);
}

// --- "not" ---

bool CNotTrigger::IsTrue(const CEventScope& scope) const
{
  return std::none_of(m_Children.begin(), m_Children.end(),
                      [&scope](const std::unique_ptr<CTrigger>& child) { return child->IsTrue(scope); });
}

bool CNotTrigger::IsTrueForCountryScope(const CEventScope& scope, CRequirements& requirements,
                                        CTechnology& technology) const
{
  for (const std::unique_ptr<CTrigger>& child : m_Children)
  {
    // Order matters here: a technology child followed by a child that is met gives true, while the
    // same two reversed give false.
    if (child->IsTechnologyRequirement())
      return true;
    if (child->IsTrueForCountryScope(scope, requirements, technology))
      return false;
  }
  return true;
}

CString& CNotTrigger::FormatDescription(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                                        bool showStatus) const
{
  return Describe(out, scope, negated, depth, showStatus);
}

void CNotTrigger::CountTrue(const CEventScope& scope, int32_t& trueCount, int32_t& total) const
{
  // Counted into locals because the caller's totals may already hold other conditions. With three
  // counted and one held, trueCount grows by 2 and total by 3.
  int32_t held = 0;
  int32_t counted = 0;
  for (const std::unique_ptr<CTrigger>& child : m_Children)
    child->CountTrue(scope, held, counted);
  trueCount += counted - held;
  total += counted;
}

CString& CNotTrigger::Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                               bool showStatus) const
{
  // Flipping the flag instead of setting it lets a "not" inside a "not" read as positive again. An
  // "or" below a single "not" gets the "AND_TRIGGER_STARTS" header over negated children.
  return DescribeChildren(out, scope, !negated, depth, showStatus);
}
