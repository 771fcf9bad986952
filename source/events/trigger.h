// CTrigger: a block of conditions tested in an event scope. Until condition blocks are read, a trigger answers
// through a test its owner sets; one without a test holds, as an empty block of conditions does.
#pragma once

#include "events/onactions.h"

#include <functional>
#include <utility>

class CTrigger
{
public:
  using Test = std::function<bool(const CEventScope&)>;

  bool IsTrue(const CEventScope& scope) const { return !m_Test || m_Test(scope); }
  void SetTest(Test test) { m_Test = std::move(test); }

private:
  Test m_Test;
};
