// Conditions tested in an event scope. CTrigger is the base: a condition that answers through a test its owner
// may set (holding without one). Condition blocks are read into "and", "or" and "not" blocks, technology
// conditions (a technology key = level) and opaque conditions for every other key, which answer the base's
// test. The technologies also ask a condition for the technologies it requires.
#pragma once

#include "core/string.h"
#include "events/onactions.h"
#include "script/persistent.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class CTechnology;

// By the technologies' indexes, so walks over a requirements map are the same on every machine.
struct STechnologyOrder
{
  bool operator()(const CTechnology* a, const CTechnology* b) const;
};
// A technology and the level of it that is needed.
using CRequirements = std::map<const CTechnology*, int32_t, STechnologyOrder>;

class CTrigger
{
public:
  using Test = std::function<bool(const CEventScope&)>;

  CTrigger() = default;
  CTrigger(const CTrigger&) = delete;
  CTrigger& operator=(const CTrigger&) = delete;
  virtual ~CTrigger() = default;

  virtual bool IsTrue(const CEventScope& scope) const { return !m_Test || m_Test(scope); }
  void SetTest(Test test) { m_Test = std::move(test); }

  // Enters the technologies this condition requires, with their levels, into the map (and into the
  // requirements of the technology being finished); answers whether the condition counts as met. A condition
  // that is not about technologies counts as met on the scope without a country, else answers IsTrue.
  virtual bool CollectRequirements(const CEventScope& scope, CRequirements& requirements, CTechnology& finished) const;

private:
  Test m_Test;
};

// A condition of a key that no class here reads yet: its value is passed over.
class COpaqueTrigger : public CTrigger
{
public:
  explicit COpaqueTrigger(int32_t key) : m_Key(key) {}
  int32_t GetKey() const { return m_Key; }

private:
  int32_t m_Key;
};

// A technology key = level: the scope's country has reached the level.
class CTechnologyTrigger : public CTrigger
{
public:
  CTechnologyTrigger(const CTechnology& technology, int32_t level) : m_Technology(&technology), m_Level(level) {}
  const CTechnology& GetTechnology() const { return *m_Technology; }
  int32_t GetLevel() const { return m_Level; }

  bool IsTrue(const CEventScope& scope) const override;
  // Enters the technology, then what its research condition and its level conditions below the level need.
  bool CollectRequirements(const CEventScope& scope, CRequirements& requirements, CTechnology& finished) const override;

private:
  const CTechnology* m_Technology;
  int32_t m_Level;
};

// A block of conditions: all of them hold (and the base's test, when one is set).
class CAndTrigger : public CTrigger, public CPersistent
{
public:
  const std::vector<std::unique_ptr<CTrigger>>& GetChildren() const { return m_Children; }
  bool IsEmpty() const { return m_Children.empty(); }
  void Clear() { m_Children.clear(); }

  bool IsTrue(const CEventScope& scope) const override;
  // Every child is asked; met when all are.
  bool CollectRequirements(const CEventScope& scope, CRequirements& requirements, CTechnology& finished) const override;

  // One condition of the block: "and", "or", "not", a technology's key, or any other key kept opaque.
  void ReadMember(ScriptReader& reader, int32_t key) override;

protected:
  std::vector<std::unique_ptr<CTrigger>> m_Children;
};

// Any of its conditions holds.
class COrTrigger : public CAndTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;
  // Only the technology child of the least time × cost is followed (the first of equals); without one, met when
  // any child is.
  bool CollectRequirements(const CEventScope& scope, CRequirements& requirements, CTechnology& finished) const override;
};

// None of its conditions holds.
class CNotTrigger : public CAndTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;
  // Not met when a child before the first technology child is.
  bool CollectRequirements(const CEventScope& scope, CRequirements& requirements, CTechnology& finished) const override;
};
