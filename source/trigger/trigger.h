// Conditions tested in an event scope. CTrigger is the base of every condition: it is read from a script
// member, answers whether it holds on a scope, counts itself, turns what must become true into goals of the
// computer player and describes itself as tooltip text. The value families hold the value written after a
// condition's keyword; "tag" and "always" are the first conditions built on them, the technology condition
// the one the technologies walk for their prerequisites.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "events/eventscope.h"
#include "script/persistent.h"
#include "script/scripttoken.h"
#include "types/countrytag.h"

#include <cstdint>
#include <map>

class CAIStrategy;
class CTechnology;
class LocalisedText;

// By the technologies' indexes, so walks over a requirements map are the same on every machine.
struct STechnologyOrder
{
  bool operator()(const CTechnology* a, const CTechnology* b) const;
};
// A technology and the level of it that is needed.
using CRequirements = std::map<const CTechnology*, int32_t, STechnologyOrder>;

class CTrigger : public CPersistent
{
public:
  CTrigger() = default;
  CTrigger(const CTrigger&) = delete;
  CTrigger& operator=(const CTrigger&) = delete;
  ~CTrigger() override = default;

  virtual bool IsTrue(const CEventScope& scope) const = 0;
  // While the technologies collect their prerequisites (on a scope without a country): enters what the
  // condition requires into the map and the technology, and answers whether it counts as met. Met on a scope
  // without a country, else IsTrue.
  virtual bool IsTrueForCountryScope(const CEventScope& scope, CRequirements& requirements,
                                     CTechnology& technology) const;
  // The value token after the keyword; called once, right after construction.
  virtual void ReadValue(const ScriptToken& value) {}
  // One tooltip line: three blanks a level above 0, the status sign (or a blank without status), Describe.
  virtual CString& FormatDescription(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                                     bool showStatus) const;
  virtual void UpdateAIStrategy(CAIStrategy& strategy, const CEventScope& scope, bool negated, int32_t weight) const
  {
  }
  // Adds 1 to total, and 1 to trueCount when the condition holds.
  virtual void CountTrue(const CEventScope& scope, int32_t& trueCount, int32_t& total) const;
  virtual bool IsTechnologyRequirement() const { return false; }
  // The condition's own text, ending with a line break; negated shows the negative key.
  virtual CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                            bool showStatus) const = 0;

  // The tooltip of the condition on the scope, from its top.
  CString& GetDescription(CString& out, const CEventScope& scope) const;

  // The value was the keyword "this" or "from".
  bool IsThis() const { return m_This; }
  bool IsFrom() const { return m_From; }

protected:
  // The text of a localisation key in the display language.
  static CString Localise(const char* key);
  static LocalisedText GetKeyText(const char* key);

  bool m_This = false;
  bool m_From = false;
};

// A value in thousandths.
class CValueTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override { m_Value = value.ToFixedPoint(); }
  CFixedPoint GetValue() const { return m_Value; }

protected:
  CFixedPoint m_Value;
};

// A whole number, or "this" or "from" (value 0).
class CIntTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;
  int32_t GetValue() const { return m_Value; }

protected:
  int32_t m_Value = 0;
};

// True exactly for the keyword "yes".
class CBoolTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;
  bool GetValue() const { return m_Value; }

protected:
  bool m_Value = false;
};

// A country tag ("---" for one no country has), or "this" or "from". Itself the condition "tag": the scope's
// own country is the tag.
class CTagTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override;
  const CCountryTag& GetTag() const { return m_Tag; }
  // THIS (GetCountry, with its province-owner fallback), the root's from-country, or the literal tag.
  CCountryTag GetTargetTag(const CEventScope& scope) const;

  // Compares the scope's own country with the root's stored country, the root's from-country or the literal
  // tag, without the province-owner fallback.
  bool IsTrue(const CEventScope& scope) const override;
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;

protected:
  CCountryTag m_Tag;

private:
  const CCountryTag& GetComparedTag(const CEventScope& scope) const;
};

// A text, unchanged.
class CStringTrigger : public CTrigger
{
public:
  void ReadValue(const ScriptToken& value) override { m_Value = value.GetString(); }
  const CString& GetValue() const { return m_Value; }

protected:
  CString m_Value;
};

// "always": holds as its value says.
class CAlwaysTrigger : public CBoolTrigger
{
public:
  bool IsTrue(const CEventScope&) const override { return m_Value; }
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;
};

// A technology key = level: the scope's country has reached the level.
class CTechnologyTrigger : public CIntTrigger
{
public:
  explicit CTechnologyTrigger(const CTechnology& technology) : m_Technology(&technology) {}
  const CTechnology& GetTechnology() const { return *m_Technology; }
  int32_t GetLevel() const { return m_Value; }

  bool IsTrue(const CEventScope& scope) const override;
  // Enters the technology, then what its research condition and its level conditions below the level need.
  bool IsTrueForCountryScope(const CEventScope& scope, CRequirements& requirements,
                             CTechnology& technology) const override;
  bool IsTechnologyRequirement() const final { return true; }
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;

private:
  const CTechnology* m_Technology;
};
