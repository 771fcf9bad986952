// The brigade sort keys: one comparator per statistic of a brigade type (highest first, or smallest first with the
// descending flag), the sorted insertion that keeps equal values in their order of coming, the sort-key tables of the
// brigade builder and the division designer's picker, and a type as a country would build it now.
#pragma once

#include "core/string.h"
#include "unit/subunitdefinition.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <span>
#include <type_traits>

class CCountry;
class CSubUnit;

class CBrigadeSortInterface
{
public:
  explicit CBrigadeSortInterface(bool descending = false) : m_Descending(descending) {}
  virtual ~CBrigadeSortInterface() = default;

  // a's value below b's; above it with the descending flag.
  virtual bool Less(const CSubUnitDefinition& a, const CSubUnitDefinition& b) const = 0;
  bool IsDescending() const { return m_Descending; }

protected:
  bool Compare(int32_t a, int32_t b) const { return m_Descending ? a > b : a < b; }

private:
  bool m_Descending;
};

// A comparator of one fixed-point statistic, compared by its raw thousandths.
template <auto Value> class TBrigadeValueComparator : public CBrigadeSortInterface
{
public:
  using CBrigadeSortInterface::CBrigadeSortInterface;
  bool Less(const CSubUnitDefinition& a, const CSubUnitDefinition& b) const override
  {
    return Compare(ToInteger((a.*Value)()), ToInteger((b.*Value)()));
  }

private:
  template <typename T> static int32_t ToInteger(const T& value)
  {
    if constexpr (std::is_integral_v<T>)
      return value;
    else
      return value.GetRaw();
  }
};

class CPrioComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetPriority>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class CStrengthComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetMaxManpowerStrength>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class CSoftAttackComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetSoftAttack>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class CHardAttackComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetHardAttack>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class COrgComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetDefaultOrganisation>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class CCombatWidthComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetCombatWidth>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class CAirAttackComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetAirAttack>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class CDefensivenessComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetDefensiveness>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class CToughnessComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetToughness>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class CSoftnessComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetSoftness>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class CAirDefenceComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetAirDefence>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class CSpeedComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetMaximumSpeed>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class CSuppressionComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetSuppression>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class CSupplyConsumptionComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetSupplyConsumption>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class CFuelConsumptionComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetFuelConsumption>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class CICCostComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetUnitMoneyCost>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class CMPCostComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetBuildCostManpower>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
// The type's own "build_time", not the time a country takes to build it.
class CBuildTimeComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetBuildTime>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
class COfficersComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetOfficers>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};
// The division designer's money per day: "unit_money_cost".
class CMoneyPerDayComparator final : public TBrigadeValueComparator<&CSubUnitDefinition::GetUnitMoneyCost>
{
  using TBrigadeValueComparator::TBrigadeValueComparator;
};

// A sort button: its element name, its tooltip's two texts and its comparator.
struct SBrigadeSortKey
{
  const char* button;
  const char* firstText;
  const char* secondText;
  std::unique_ptr<CBrigadeSortInterface> (*make)(bool descending);
};

// The brigade builder's nineteen keys.
std::span<const SBrigadeSortKey> GetBrigadeBuilderSortKeys();
// The division designer's picker's seventeen, in the order the picker binds them.
std::span<const SBrigadeSortKey> GetBrigadePickerSortKeys();
// The key's place in the table; -1 for a name no key has.
int32_t FindBrigadeSortKey(std::span<const SBrigadeSortKey> keys, const CString& button);

// Walking from the tail, the type goes after the first element that is not Less than it, at the head when every
// element is: highest first with the descending flag clear, smallest first with it set, equal values in the order
// they were inserted.
void InsertSortedBrigadeType(std::list<const CSubUnitDefinition*>& list, const CSubUnitDefinition* type,
                             const CBrigadeSortInterface& comparator);

// A brigade type as the country would build it now: every model slot at the country's current level of its
// technology, the levels summed.
class CEffectiveUnitType
{
public:
  CEffectiveUnitType(const CCountry& country, const CSubUnitDefinition& type);
  ~CEffectiveUnitType();
  CEffectiveUnitType(const CEffectiveUnitType&) = delete;
  CEffectiveUnitType& operator=(const CEffectiveUnitType&) = delete;

  const CSubUnitDefinition& Get() const;
  const CSubUnitDefinition& GetBase() const { return m_Base; }
  const CSubUnit& GetRegiment() const { return *m_Regiment; }
  int32_t GetLevelSum() const { return m_Levels; }

private:
  const CSubUnitDefinition& m_Base;
  std::unique_ptr<CSubUnit> m_Regiment;
  int32_t m_Levels = 0;
};

// The database's types that `take` accepts, each as the country would build it, sorted by `comparator` over those
// values; `add` gets those of them `show` accepts, in that order, by their database type.
void ForEachSortedType(const CCountry& country, const CBrigadeSortInterface& comparator,
                       const std::function<bool(const CSubUnitDefinition&)>& take,
                       const std::function<bool(const CSubUnitDefinition&)>& show,
                       const std::function<void(const CSubUnitDefinition&)>& add);
