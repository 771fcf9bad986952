// CMeanTimeToHappen: a weight block of the scripts: a base value that each of its modifiers scales when the
// modifier's condition holds in the scope. Until the conditions can be tested the block has no modifiers,
// and its weight is its base.
#pragma once

#include "core/fixedpoint.h"
#include "events/eventscope.h"

class CMeanTimeToHappen
{
public:
  CMeanTimeToHappen() = default;
  explicit CMeanTimeToHappen(CFixedPoint base) : m_Base(base) {}

  CFixedPoint GetBase() const { return m_Base; }
  CFixedPoint Evaluate(const CEventScope& scope) const { return m_Base; }

private:
  CFixedPoint m_Base;
};
