// CDistributionSetting: one of a country's seven budget distribution sliders: its share of the budget as a
// 64-bit amount with 15 fraction bits, kept within its limits by its setter, and the settings its kind gives
// it.
// What each kind spends its share on comes with the economy's daily step.
#pragma once

#include "core/fixedpoint.h"
#include "types/countrytag.h"

#include <cstdint>

class CDistributionSetting
{
public:
  // The sliders' places in a country's distribution.
  enum EKind : int32_t
  {
    INFRASTRUCTURE = 0,
    INVESTMENT = 1,
    UPGRADE = 2,
    REINFORCEMENT = 3,
    EXPENSES = 4,
    RESEARCH = 5,
    PRODUCTION = 6,
    KIND_COUNT = 7,
  };
  // The whole budget.
  static constexpr CFixedPoint64 FULL_SHARE = CFixedPoint64::FromRaw(int64_t{1} << 15);

  CDistributionSetting(EKind kind, const CCountryTag& owner) : m_Kind(kind), m_Owner(owner) {}

  EKind GetKind() const { return m_Kind; }
  const CCountryTag& GetOwner() const { return m_Owner; }

  CFixedPoint64 GetAmount() const { return m_Amount; }
  // Kept within the limits: nothing below none, nothing above the whole budget.
  void SetAmount(CFixedPoint64 amount);
  // The amount as the day's fixed expenses count it: in single precision, plus 0.0005, times 1000, rounded
  // down.
  CFixedPoint GetDailyAmount() const { return CFixedPoint(m_Amount.Get()); }

  // The slider's own daily need of money; 0 until the economy's daily step computes it, and never saved.
  CFixedPoint64 GetOwnNeed() const { return m_OwnNeed; }
  void SetOwnNeed(CFixedPoint64 need) { m_OwnNeed = need; }

  bool GetFirstFlag() const { return m_FirstFlag; }
  void SetFirstFlag(bool flag) { m_FirstFlag = flag; }
  bool GetSecondFlag() const { return m_SecondFlag; }
  void SetSecondFlag(bool flag) { m_SecondFlag = flag; }
  // The first flag marks a fixed slider (research, expenses), whose spending is a fixed expense and not a
  // slider expense; the second a slider that spends its own need rather than its share of the budget.
  bool IsFixed() const { return m_FirstFlag; }
  bool HasOwnNeed() const { return m_SecondFlag; }
  int32_t GetFirstSetting() const { return m_FirstSetting; }
  void SetFirstSetting(int32_t setting) { m_FirstSetting = setting; }
  int32_t GetSecondSetting() const { return m_SecondSetting; }
  void SetSecondSetting(int32_t setting) { m_SecondSetting = setting; }

  // Spends the slider's share of the day's amount on its purpose; the economy's slider kinds do the spending.
  void ApplyDay(CFixedPoint64 amount) { m_DayAmount = amount; }
  // The amount the last day handed to the slider.
  CFixedPoint64 GetDayAmount() const { return m_DayAmount; }

private:
  EKind m_Kind;
  CCountryTag m_Owner;
  CFixedPoint64 m_Amount;
  CFixedPoint64 m_OwnNeed;
  bool m_FirstFlag = false;
  bool m_SecondFlag = false;
  int32_t m_FirstSetting = 0;
  int32_t m_SecondSetting = 0;
  CFixedPoint64 m_DayAmount;
};
