// CDistributionSetting: one of a country's seven budget sliders (infrastructure, investment, upgrade,
// reinforcement, military upkeep, research, production): the share of the budget or of its own need that it
// gets each day, what it spends that money on, and how it describes itself to the screens.
#pragma once

#include "core/fixedpoint.h"
#include "core/luaclass.h"
#include "core/string.h"
#include "ingame/tooltiptext.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

class CCountry;

class CDistributionSetting
{
public:
  // The sliders' places in a country's distribution; scripts see them as "ProductionCategory".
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
  // The whole budget (or the whole need).
  static constexpr CFixedPoint64 FULL_SHARE = CFixedPoint64::FromRaw(int64_t{1} << 15);

  CDistributionSetting(CCountry& country, EKind kind);
  virtual ~CDistributionSetting() = default;
  CDistributionSetting(const CDistributionSetting&) = delete;
  CDistributionSetting& operator=(const CDistributionSetting&) = delete;

  virtual const char* GetKey() const { return ""; }
  // The day's work with the base amount (the need or the available budget); answers 0.
  virtual CFixedPoint64 Spend(CFixedPoint64 base, bool flag);
  // "SLIDER_NEED" and the need with two decimals.
  virtual CString GetNeedText() const;
  // "§G" when the money the share gives covers the need, else "§R": the available budget's share here.
  virtual const char* GetStatusColour(CFixedPoint64 share) const;
  virtual bool IsUpkeep() const { return false; }
  // The bounds of the share; 0 is none.
  virtual CFixedPoint GetMinimum() const { return CFixedPoint(); }
  virtual CFixedPoint GetMaximum() const { return CFixedPoint(); }
  // The money the slider's area needs a day.
  virtual CFixedPoint64 GetNeeded() const { return CFixedPoint64(); }
  virtual void SetNeeded(CFixedPoint64) {}
  virtual SToolTipText GetTooltip(CFixedPoint64 share) const = 0;
  virtual CString GetName() const = 0;
  virtual CString GetDescription() const = 0;

  EKind GetKind() const { return m_Kind; }
  CCountry& GetCountry() const { return m_Country; }
  CFixedPoint64 GetPercentage() const { return m_Share; }
  // Above a positive maximum the maximum is stored; anything else as given (no minimum, no clamp to 0 .. 1).
  void SetPercentage(CFixedPoint64 share);
  int32_t GetAIFocus() const { return m_AIFocus; }
  void SetAIFocus(int32_t focus) { m_AIFocus = focus; }
  // Paid among the country's fixed expenses, and so left out of the planned spending.
  bool IsFixedExpense() const { return m_FixedExpense; }
  // Handed its own need each day rather than the available budget.
  bool IsNeedBased() const { return m_NeedBased; }

  // The need in whole thousandths, made in single precision: what the fixed expenses count of it.
  CFixedPoint GetWholeNeed() const { return CFixedPoint(GetNeeded().Get()); }
  // The base amount of the day: the need or the available budget, made whole thousandths in single
  // precision.
  CFixedPoint GetBaseAmount() const;
  // The planned spending of a slider that is not a fixed expense: share x base in single precision plus
  // 0.0005, in whole thousandths.
  CFixedPoint GetPlannedSpending() const;

protected:
  // The country's available budget as a 64-bit amount.
  CFixedPoint64 GetBudget() const;
  // The text of a key with its arguments, name and value by turn.
  static CString Localised(const char* key, std::initializer_list<std::pair<const char*, CString>> arguments = {});
  // Two decimals and "$".
  static CString Money(CFixedPoint64 amount);
  static CString Money(CFixedPoint amount);
  // A tooltip whose title is the text.
  static SToolTipText Tooltip(CString text);

private:
  CCountry& m_Country;
  EKind m_Kind;
  CFixedPoint64 m_Share;
  int32_t m_AIFocus;
  bool m_FixedExpense;
  bool m_NeedBased;
};

class CDistributeInfrastructure : public CDistributionSetting
{
public:
  explicit CDistributeInfrastructure(CCountry& country) : CDistributionSetting(country, INFRASTRUCTURE) {}
  const char* GetKey() const override { return "infra"; }
  // The share of the base pays the controlled provinces' upkeep, then repairs damaged buildings, and the rest
  // goes to the country's infrastructure queues; money short of the upkeep lets the buildings decay.
  CFixedPoint64 Spend(CFixedPoint64 base, bool flag) override;
  CFixedPoint64 GetNeeded() const override { return m_UpkeepNeed; }
  SToolTipText GetTooltip(CFixedPoint64 share) const override;
  CString GetName() const override;
  CString GetDescription() const override;
  CFixedPoint64 GetRepairNeed() const { return m_RepairNeed; }
  int32_t GetDamagedBuildings() const { return m_DamagedBuildings; }
  CFixedPoint GetImprovement() const { return m_Improvement; }
  CFixedPoint GetTodaysMoney() const { return m_TodaysMoney; }

private:
  CFixedPoint64 m_UpkeepNeed;
  CFixedPoint64 m_RepairNeed;
  int32_t m_DamagedBuildings = 0;
  CFixedPoint m_Improvement;
  CFixedPoint m_TodaysMoney;
};

class CDistributeInvestment : public CDistributionSetting
{
public:
  explicit CDistributeInvestment(CCountry& country) : CDistributionSetting(country, INVESTMENT) {}
  const char* GetKey() const override { return "infra"; }
  // With the focus on factories or special buildings (2 or 3), the share of the base is set aside in the
  // country's construction budget (the investment pool), which their orders draw on; with any other focus the
  // money goes nowhere.
  CFixedPoint64 Spend(CFixedPoint64 base, bool flag) override;
  CFixedPoint64 GetNeeded() const override { return m_Need; }
  SToolTipText GetTooltip(CFixedPoint64 share) const override;
  CString GetName() const override;
  CString GetDescription() const override;
  int32_t GetSecondSetting() const { return m_SecondSetting; }
  CFixedPoint GetFactoryMoney() const { return m_Factories; }
  CFixedPoint GetSpecialMoney() const { return m_SpecialBuildings; }

private:
  CFixedPoint64 m_Need;
  CFixedPoint m_Factories;
  CFixedPoint m_SpecialBuildings;
  int32_t m_SecondSetting = 4;
};

class CDistributeUpgrade : public CDistributionSetting
{
public:
  explicit CDistributeUpgrade(CCountry& country) : CDistributionSetting(country, UPGRADE) {}
  const char* GetKey() const override { return "upgrade"; }
  const char* GetStatusColour(CFixedPoint64 share) const override;
  SToolTipText GetTooltip(CFixedPoint64 share) const override;
  CString GetName() const override;
  CString GetDescription() const override;
  // Raises the component slots of the walked units' sub-units towards the country's technology levels from
  // share x yesterday's need, and rebuilds the need on the way. Answers 0.
  CFixedPoint64 Spend(CFixedPoint64 base, bool flag) override;
  CFixedPoint64 GetNeeded() const override { return CFixedPoint64::FromFixedPoint(m_Need); }
  // Yesterday's need, which the walk spends from: a loaded game carries it.
  void SetNeeded(CFixedPoint64 need) override { m_Need = need.ToFixedPoint(); }
  CFixedPoint64 GetWorkedOnToday() const { return m_WorkedOnToday; }

private:
  CFixedPoint64 m_WorkedOnToday;
  CFixedPoint m_Need;
  // The country's technology levels when the walk last took a mark for them, and that mark: a sub-unit marked
  // with it had no entry behind them (machine-local; a new game or a load marks anew).
  std::vector<int32_t> m_MarkedLevels;
  uint64_t m_LevelsMark = 0;
};

class CDistributeReinforcement : public CDistributionSetting
{
public:
  explicit CDistributeReinforcement(CCountry& country) : CDistributionSetting(country, REINFORCEMENT) {}
  const char* GetKey() const override { return "reinforce"; }
  const char* GetStatusColour(CFixedPoint64 share) const override;
  SToolTipText GetTooltip(CFixedPoint64 share) const override;
  CString GetName() const override;
  CString GetDescription() const override;
  // Refills the walked units' sub-units with manpower from the country's pool and repairs their equipment from
  // share x yesterday's money need; rebuilds the needs on the way. Answers 0.
  CFixedPoint64 Spend(CFixedPoint64 base, bool flag) override;
  CFixedPoint64 GetNeeded() const override { return CFixedPoint64::FromFixedPoint(m_MoneyNeed); }
  // Yesterday's money need, which the walk spends from: a loaded game carries it.
  void SetNeeded(CFixedPoint64 need) override { m_MoneyNeed = need.ToFixedPoint(); }
  CFixedPoint GetManpowerNeed() const { return m_ManpowerNeed; }
  CFixedPoint GetManpowerUsedToday() const { return m_ManpowerUsed; }

private:
  CFixedPoint m_MoneyNeed;
  CFixedPoint m_ManpowerNeed;
  CFixedPoint m_ManpowerUsed;
};

class CDistributeExpenses : public CDistributionSetting
{
public:
  explicit CDistributeExpenses(CCountry& country) : CDistributionSetting(country, EXPENSES) {}
  const char* GetStatusColour(CFixedPoint64 share) const override;
  bool IsUpkeep() const override { return true; }
  // "minupkeep" and "maxupkeep" of the country's policy in the group "foreign_policy"; 0 without one.
  CFixedPoint GetMinimum() const override;
  CFixedPoint GetMaximum() const override;
  // The need := the day's upkeep of every sub-unit; the share scales the country's land organisation.
  CFixedPoint64 Spend(CFixedPoint64 base, bool flag) override;
  int32_t GetSubUnitsPaid() const { return m_SubUnitsPaid; }
  CFixedPoint64 GetNeeded() const override { return m_Need; }
  // The need of the day before, which the fixed expenses count: a loaded game carries it.
  void SetNeeded(CFixedPoint64 need) override { m_Need = need; }
  SToolTipText GetTooltip(CFixedPoint64 share) const override;
  CString GetName() const override;
  CString GetDescription() const override;
  virtual void SetSpending(CFixedPoint64 spending) { m_Spending = spending; }
  CFixedPoint64 GetSpending() const { return m_Spending; }

private:
  CFixedPoint64 m_Spending;
  CFixedPoint64 m_Need;
  int32_t m_SubUnitsPaid = 0;
};

// A country's daily research step and the computer's research settings (one per country, kept by its research
// slider).
class CResearchDistribution
{
public:
  explicit CResearchDistribution(CCountry& country) : m_Country(country) {}

  // The day's cost of a technology at a speed (0 to 3) with the country's research money modifier; 0 for an
  // unknown technology.
  CFixedPoint GetDailyCost(int32_t technology, int32_t speed) const;
  // Lowers the speeds the country cannot afford, in technology order, then researches a day of each;
  // finished technologies leave the list.
  void ProgressResearch(std::map<int32_t, int32_t>& research);

  CFixedPoint GetAIMoneyPct() const { return m_AIMoneyPct; }
  void SetAIMoneyPct(CFixedPoint share) { m_AIMoneyPct = share; }
  bool IsAIChangeSpeed() const { return m_AIChangeSpeed; }
  void SetAIChangeSpeed(bool change) { m_AIChangeSpeed = change; }
  bool IsAINonGoals() const { return m_AINonGoals; }
  void SetAINonGoals(bool nonGoals) { m_AINonGoals = nonGoals; }

private:
  CCountry& m_Country;
  CFixedPoint m_AIMoneyPct;
  bool m_AIChangeSpeed = true;
  bool m_AINonGoals = true;
};

class CDistributeResearch : public CDistributionSetting
{
public:
  explicit CDistributeResearch(CCountry& country) : CDistributionSetting(country, RESEARCH), m_Research(country) {}
  SToolTipText GetTooltip(CFixedPoint64 share) const override;
  CString GetName() const override;
  CString GetDescription() const override;
  // The day's cost of the country's research list at its speeds.
  CFixedPoint64 GetNeeded() const override;
  CResearchDistribution& GetResearchDistribution() { return m_Research; }
  const CResearchDistribution& GetResearchDistribution() const { return m_Research; }

private:
  CResearchDistribution m_Research;
};

class CDistributeProduction : public CDistributionSetting
{
public:
  explicit CDistributeProduction(CCountry& country) : CDistributionSetting(country, PRODUCTION) {}
  const char* GetKey() const override { return "prod"; }
  const char* GetStatusColour(CFixedPoint64 share) const override;
  CFixedPoint64 GetNeeded() const override { return m_Need; }
  void SetNeeded(CFixedPoint64 need) override { m_Need = need; }
  SToolTipText GetTooltip(CFixedPoint64 share) const override;
  CString GetName() const override;
  CString GetDescription() const override;
  CFixedPoint64 GetSpentToday() const { return m_SpentToday; }
  // The need := the daily costs of the country's production queue, summed in queue order; kept after every
  // change of the queue.
  void CalcNeed();
  // Pays the queue in order from share x need (the base amount is not used): each item gets the fraction of
  // its day's cost that the money left covers, the whole cost is taken off, so items below one paid in part
  // get nothing. An item whose province another country controls goes; one whose progress reaches its
  // duration completes a unit. After a completion the country's modifiers and the queued items' costs are
  // computed again. With the flag, unpaid items that cost something are left untouched. Answers 0.
  CFixedPoint64 Spend(CFixedPoint64 base, bool flag) override;

private:
  CFixedPoint64 m_Need;
  CFixedPoint64 m_SpentToday;
};

// Script names: the constants of "ProductionCategory" ("_PRODUCTION_INFRASTRUCTURE_" ... "_PRODUCTION_numof_"),
// "AIFocus_Production" and "AIFocus_Investment".
struct SDistributionLuaConstant
{
  const char* group;
  const char* name;
  int32_t value;
};
const SDistributionLuaConstant* GetDistributionLuaConstants(size_t* count);
// The Lua class "CDistributionSetting": GetNeeded, GetPercentage, GetAIFocus.
const SLuaClass& GetDistributionSettingLuaClass();
