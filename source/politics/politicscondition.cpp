/*
 * Makes a definition's condition through the registered maker when its first block is read, so the
 * maker must be set before the definitions are read.
 */
#include "politics/politicscondition.h"

#include "script/scriptreader.h"

namespace
{
PoliticsConditionMaker& Maker()
{
  static PoliticsConditionMaker maker;
  return maker;
}
} // namespace

PoliticsConditionMaker SetPoliticsConditionMaker(PoliticsConditionMaker maker)
{
  PoliticsConditionMaker previous = std::move(Maker());
  Maker() = std::move(maker);
  return previous;
}

void CPoliticsCondition::Read(ScriptReader& reader)
{
  // A condition already made is kept, so that a second block adds to it instead of replacing it.
  if (m_Condition == nullptr && Maker())
    m_Condition = Maker()();
  if (m_Condition == nullptr)
  {
    reader.ReportMalformed();
    return;
  }
  m_Condition->Read(reader);
}
