// CMeanTimeToHappen: a number of days that the data language weighs with condition modifiers. An event
// turns it into a daily chance (a half-life); decisions, missions, organisation votes and the AI take it
// as a plain number. CAIMTTHChance is the same block with a float factor, an event option's AI weight;
// CMTTHModifier is one modifier: its conditions with a factor, or a value of the relation between the
// scope's FROM and THIS countries.
#pragma once

#include "core/fixedpoint.h"
#include "core/string.h"
#include "events/eventscope.h"
#include "script/persistent.h"
#include "trigger/grouptrigger.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMTTHModifier : public CAndTrigger
{
public:
  // "factor", "value" and "percent"; any other key is a condition.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  CFixedPoint GetFactor() const { return m_Factor; }
  // The keyword "none", or "relation_value", "prestige_value" or "threat_value".
  int32_t GetValueKind() const { return m_ValueKind; }
  bool HasValue() const { return m_ValueKind != DEFAULT_KEYWORD; }
  const CString& GetValueText() const { return m_ValueText; }
  bool IsPercent() const { return m_Percent; }
  // floor((v ÷ 1000 × factor + 0.0005) × 1000) in single precision, v the value for FROM and THIS; 0 for a
  // modifier without a value.
  CFixedPoint GetValueTerm(const CEventScope& scope) const;

private:
  CFixedPoint m_Factor = CFixedPoint::One();
  int32_t m_ValueKind = DEFAULT_KEYWORD;
  CString m_ValueText;
  bool m_Percent = true;
};

class CMeanTimeToHappen : public CPersistent
{
public:
  // "days", "factor", "months" and "years" (the last read wins) and "modifier".
  void ReadMember(ScriptReader& reader, int32_t key) override;

  int32_t GetDays() const { return m_Days; }
  // Read-only once read, so copies of a block share them.
  const std::vector<std::shared_ptr<const CMTTHModifier>>& GetModifiers() const { return m_Modifiers; }

  // The mean time in thousandths of a day: days × 1000 (0 when a modifier has a value), the values of the
  // holding value modifiers added, then the factors of the holding plain ones; never below 0, saturated at
  // the 32-bit bound.
  CFixedPoint Evaluate(const CEventScope& scope) const;
  // The chance to happen within so many days: the days times every holding modifier's factor are a
  // half-life; exactly -1 never happens, 0 or less always does.
  float GetHappenChance(const CEventScope& scope, int32_t days) const;
  // The lines that explain the modifiers for the scope: the values, then the plain modifiers' changes.
  CString GetModifierTooltip(const CEventScope& scope) const;

protected:
  // A key the block does not know: logged, its value skipped whole.
  void ReportUnknown(ScriptReader& reader) const;

  int32_t m_Days = 1;
  std::vector<std::shared_ptr<const CMTTHModifier>> m_Modifiers;
};

class CAIMTTHChance : public CMeanTimeToHappen
{
public:
  // "factor" is the float factor here.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  float GetFactor() const { return m_Factor; }
  // Evaluate ÷ 1000 × factor; never below 0.
  float GetChance(const CEventScope& scope) const;

private:
  float m_Factor = 1.0f;
};
