// The "allow" block of a law, an idea or a policy, which says for which countries it may be chosen. The
// conditions are read and tested by the condition subsystem, which the politics definitions cannot see: the
// start-up registers a maker of the conditions, and a definition keeps what it made behind this interface.
#pragma once

#include "types/countrytag.h"

#include <functional>
#include <memory>

class ScriptReader;

class IPoliticsCondition
{
public:
  virtual ~IPoliticsCondition() = default;
  // Reads the member's block; a second block adds its conditions to the first's.
  virtual void Read(ScriptReader& reader) = 0;
  // Whether every condition holds for the country; an empty condition holds for every country.
  virtual bool IsTrueFor(const CCountryTag& tag) const = 0;
};

using PoliticsConditionMaker = std::function<std::unique_ptr<IPoliticsCondition>()>;
// Replaces the maker and answers the one before (empty for none).
PoliticsConditionMaker SetPoliticsConditionMaker(PoliticsConditionMaker maker);

// A definition's condition: none read holds for every country.
class CPoliticsCondition
{
public:
  // Without a registered maker the block cannot be understood: it is reported and passed over.
  void Read(ScriptReader& reader);
  bool IsTrueFor(const CCountryTag& tag) const { return m_Condition == nullptr || m_Condition->IsTrueFor(tag); }
  bool IsEmpty() const { return m_Condition == nullptr; }

private:
  std::unique_ptr<IPoliticsCondition> m_Condition;
};
