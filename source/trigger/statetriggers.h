// Conditions on the calendar and on what scripts themselves remember: the year, the month and the date the
// game has reached, the flags and variables of the world and of the scope's country, and the static
// modifiers a country carries for a time. Events fire from a date with them and event chains remember their
// steps in flags and variables.
#pragma once

#include "core/date.h"
#include "trigger/trigger.h"

class CStaticModifier;

// The year of an hour count: whole days since year 0, then whole years of 365 days, truncated towards zero.
int32_t GetYearOfHours(int32_t hours);
// The month from 0 of an hour count, whatever the year.
int32_t GetMonthOfHours(int32_t hours);

// "year": the current year has reached the value.
class CYearTrigger : public CIntTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;
};

// "month": the current month (0 for January) has reached the value, in any year.
class CMonthTrigger : public CIntTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;
};

// "date" = y.m.d or y.m.d.h: the current date, the scope's look-ahead days added, has reached it.
class CDateTrigger : public CTrigger
{
public:
  // The current date until the value is read.
  CDateTrigger();
  void ReadValue(const ScriptToken& value) override { m_Date.ParseText(value.GetText()); }
  const CTorDate& GetDate() const { return m_Date; }

  bool IsTrue(const CEventScope& scope) const override;
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;

private:
  CTorDate m_Date;
};

// "war": whether the scope's country is at war equals the value.
class CAtWarTrigger : public CBoolTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;
};

// "has_country_flag": the scope's own country carries the flag set.
class CHasCountryFlagTrigger : public CStringTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;
};

// "has_global_flag": the world carries the flag set.
class CHasGlobalFlagTrigger : public CStringTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;
};

// "has_global_var": the world's variable is above 0.
class CHasGlobalVariableTrigger : public CStringTrigger
{
public:
  bool IsTrue(const CEventScope& scope) const override;
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;
};

// "has_global_var_gt" = { name value }: the world's variable is above the value.
class CHasGlobalVariableGtTrigger : public CValueTrigger
{
public:
  // "name" and "value"; other keys are reported and passed over.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CString& GetName() const { return m_Name; }

  bool IsTrue(const CEventScope& scope) const override;
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;

private:
  CString m_Name;
};

// "check_variable" = { which value }: the scope's own country has a variable at least the value; false
// without a country.
class CVariableTrigger : public CTrigger
{
public:
  // "which" and "value"; other keys are reported and passed over.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CString& GetName() const { return m_Name; }
  CFixedPoint GetValue() const { return m_Value; }

  bool IsTrue(const CEventScope& scope) const override;
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;

private:
  CString m_Name;
  CFixedPoint m_Value;
};

// "has_country_modifier": the scope's own country carries the static modifier for a time.
class CHasCountryModifierTrigger : public CTrigger
{
public:
  // An unknown name is logged and kept as written; such a condition finds only timed entries without a static
  // modifier.
  void ReadValue(const ScriptToken& value) override;
  const CStaticModifier* GetModifier() const { return m_Modifier; }

  bool IsTrue(const CEventScope& scope) const override;
  CString& Describe(CString& out, const CEventScope& scope, bool negated, int32_t depth,
                    bool showStatus) const override;

private:
  const CStaticModifier* m_Modifier = nullptr;
  CString m_Name;
};
