/*
 * Supplies the sort orders for lists of brigade types and applies them to the types a country can
 * build. Each table row pairs a button name and two text keys with a factory for its comparator,
 * and a clicked button's name is looked up to find its row. For the listing, each accepted type is
 * first rebuilt at the country's technology levels, then placed by stable insertion, so the order
 * follows the improved values while the callbacks receive the plain database types.
 */
#include "screens/brigadebuilder/brigadesort.h"

#include "country/country.h"
#include "technology/technology.h"
#include "technology/technologystatus.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"

#include <array>
#include <iterator>
#include <vector>

namespace
{
// Gives every comparator class a plain function of one signature, whose address can sit in a
// constexpr table.
template <typename T> std::unique_ptr<CBrigadeSortInterface> Make(bool descending)
{
  return std::make_unique<T>(descending);
}

// The size is written out, so removing a row without lowering it leaves a zero-filled entry with
// null pointers at the end, while an extra row fails to compile.
constexpr std::array<SBrigadeSortKey, 19> BUILDER_KEYS = {{
    {"sort_prio", "BUILD_PRIO_IRO", "BUILD_PRIO_DRO", &Make<CPrioComparator>},
    {"sort_str", "BUILD_STR_IRO", "BUILD_STR_DRO", &Make<CStrengthComparator>},
    {"sort_sa", "BUILD_SA_IRO", "BUILD_SA_DRO", &Make<CSoftAttackComparator>},
    {"sort_ha", "BUILD_HA_IRO", "BUILD_HA_DRO", &Make<CHardAttackComparator>},
    {"sort_org", "BUILD_ORG_IRO", "BUILD_ORG_DRO", &Make<COrgComparator>},
    {"sort_cw", "BUILD_CW_IRO", "BUILD_CW_DRO", &Make<CCombatWidthComparator>},
    {"sort_aa", "BUILD_AA_IRO", "BUILD_AA_DRO", &Make<CAirAttackComparator>},
    {"sort_def", "BUILD_DEF_IRO", "BUILD_DEF_DRO", &Make<CDefensivenessComparator>},
    {"sort_tou", "BUILD_TOU_IRO", "BUILD_TOU_DRO", &Make<CToughnessComparator>},
    {"sort_speed", "BUILD_SPEED_DD_IRO", "BUILD_SPEED_DD_DRO", &Make<CSpeedComparator>},
    {"sort_sup", "BUILD_SUP_IRO", "BUILD_SUP_DRO", &Make<CSuppressionComparator>},
    {"sort_sc", "BUILD_SC_IRO", "BUILD_SC_DRO", &Make<CSupplyConsumptionComparator>},
    {"sort_fc", "BUILD_FC_IRO", "BUILD_FC_DRO", &Make<CFuelConsumptionComparator>},
    {"sort_ic", "BUILD_IC_IRO", "BUILD_IC_DRO", &Make<CICCostComparator>},
    {"sort_mp", "BUILD_MP_IRO", "BUILD_MP_DRO", &Make<CMPCostComparator>},
    {"sort_time", "BUILD_TIME_DD_IRO", "BUILD_TIME_DD_DRO", &Make<CBuildTimeComparator>},
    {"sort_sof", "BUILD_SOF_IRO", "BUILD_SOF_DRO", &Make<CSoftnessComparator>},
    {"sort_ad", "BUILD_AD_IRO", "BUILD_AD_DRO", &Make<CAirDefenceComparator>},
    {"sort_off", "BUILD_OFF_DD_IRO", "BUILD_OFF_DD_DRO", &Make<COfficersComparator>},
}};

// Positions differ from the builder's table: index 4 is sort_ad here but sort_org there, so an
// index is only meaningful with the table it was found in. This table adds sort_perday and has no
// sort_ic, sort_mp or sort_off.
constexpr std::array<SBrigadeSortKey, 17> PICKER_KEYS = {{
    {"sort_prio", "BUILD_PRIO_IRO", "BUILD_PRIO_DRO", &Make<CPrioComparator>},
    {"sort_str", "BUILD_STR_IRO", "BUILD_STR_DRO", &Make<CStrengthComparator>},
    {"sort_sa", "BUILD_SA_IRO", "BUILD_SA_DRO", &Make<CSoftAttackComparator>},
    {"sort_ha", "BUILD_HA_IRO", "BUILD_HA_DRO", &Make<CHardAttackComparator>},
    {"sort_ad", "BUILD_AD_IRO", "BUILD_AD_DRO", &Make<CAirDefenceComparator>},
    {"sort_org", "BUILD_ORG_IRO", "BUILD_ORG_DRO", &Make<COrgComparator>},
    {"sort_cw", "BUILD_CW_IRO", "BUILD_CW_DRO", &Make<CCombatWidthComparator>},
    {"sort_aa", "BUILD_AA_IRO", "BUILD_AA_DRO", &Make<CAirAttackComparator>},
    {"sort_def", "BUILD_DEF_IRO", "BUILD_DEF_DRO", &Make<CDefensivenessComparator>},
    {"sort_tou", "BUILD_TOU_IRO", "BUILD_TOU_DRO", &Make<CToughnessComparator>},
    {"sort_speed", "BUILD_SPEED_DD_IRO", "BUILD_SPEED_DD_DRO", &Make<CSpeedComparator>},
    {"sort_sup", "BUILD_SUP_IRO", "BUILD_SUP_DRO", &Make<CSuppressionComparator>},
    {"sort_sc", "BUILD_SC_IRO", "BUILD_SC_DRO", &Make<CSupplyConsumptionComparator>},
    {"sort_fc", "BUILD_FC_IRO", "BUILD_FC_DRO", &Make<CFuelConsumptionComparator>},
    {"sort_time", "BUILD_TIME_DD_IRO", "BUILD_TIME_DD_DRO", &Make<CBuildTimeComparator>},
    {"sort_perday", "BUILD_PERDAY_DD_IRO", "BUILD_PERDAY_DD_DRO", &Make<CMoneyPerDayComparator>},
    {"sort_sof", "BUILD_SOF_IRO", "BUILD_SOF_DRO", &Make<CSoftnessComparator>},
}};
} // namespace

std::span<const SBrigadeSortKey> GetBrigadeBuilderSortKeys() { return BUILDER_KEYS; }

std::span<const SBrigadeSortKey> GetBrigadePickerSortKeys() { return PICKER_KEYS; }

int32_t FindBrigadeSortKey(std::span<const SBrigadeSortKey> keys, const CString& button)
{
  // Compares the text of the names and stops at the first match. A caller has to rule out -1
  // before using the result as an index.
  for (size_t index = 0; index < keys.size(); ++index)
    if (button == keys[index].button)
      return static_cast<int32_t>(index);
  return -1;
}

void InsertSortedBrigadeType(std::list<const CSubUnitDefinition*>& list, const CSubUnitDefinition* type,
                             const CBrigadeSortInterface& comparator)
{
  // With the flag clear, inserting a 5 into 9, 5, 2 steps over the 2, stops at the 5 and gives 9,
  // 5, new 5, 2. An empty list skips the loop.
  for (auto place = list.end(); place != list.begin();)
  {
    --place;
    if (!comparator.Less(**place, *type))
    {
      list.insert(std::next(place), type);
      return;
    }
  }
  list.push_front(type);
}

CEffectiveUnitType::CEffectiveUnitType(const CCountry& country, const CSubUnitDefinition& type)
    : m_Base(type), m_Regiment(CreateSubUnit(type))
{
  // Entries are taken by reference because the levels must be written into the regiment itself.
  // Slots without a technology keep their level and add nothing to the sum; levels 2, 3 and 1 give
  // 6.
  for (CSubUnit::STechnologyEntry& entry : m_Regiment->GetTechnologyEntries())
    if (entry.technology != nullptr)
    {
      entry.level = country.GetTechnologyStatus().GetLevel(entry.technology->GetIndex());
      m_Levels += entry.level;
    }
  // Has to follow the loop, since the definition that Get returns is to reflect the levels just
  // set.
  m_Regiment->UpdateDefinition(false);
}

// Defined here because the header only declares CSubUnit, and deleting it through the unique_ptr
// needs the complete type.
CEffectiveUnitType::~CEffectiveUnitType() = default;

const CSubUnitDefinition& CEffectiveUnitType::Get() const { return m_Regiment->GetDefinition(); }

void ForEachSortedType(const CCountry& country, const CBrigadeSortInterface& comparator,
                       const std::function<bool(const CSubUnitDefinition&)>& take,
                       const std::function<bool(const CSubUnitDefinition&)>& show,
                       const std::function<void(const CSubUnitDefinition&)>& add)
{
  const CSubUnitDataBase& database = *GetSubUnitDataBase();
  // Owns the rebuilt types for the whole call. The sorted list points into them, which survives
  // growth of the vector because only the unique_ptrs move, not the objects they own.
  std::vector<std::unique_ptr<CEffectiveUnitType>> built;
  std::list<const CSubUnitDefinition*> sorted;
  for (int32_t index = 0; index < database.GetCount(); ++index)
    if (const CSubUnitDefinition* type = database.GetSubUnitByIndex(index); type != nullptr && take(*type))
    {
      built.push_back(std::make_unique<CEffectiveUnitType>(country, *type));
      InsertSortedBrigadeType(sorted, &built.back()->Get(), comparator);
    }
  // The sorted list knows only the rebuilt definitions, so each is matched by address to its owner
  // to get back to the database type. Asking show here means it is called in sorted order.
  for (const CSubUnitDefinition* effective : sorted)
    for (const std::unique_ptr<CEffectiveUnitType>& type : built)
      if (&type->Get() == effective && show(type->GetBase()))
        add(type->GetBase());
}
