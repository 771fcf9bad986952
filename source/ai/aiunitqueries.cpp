#include "ai/aiunitqueries.h"

#include "ai/aiunitland_local.h"
#include "combat/combat.h"
#include "core/prefetch.h"
#include "core/scratchlease.h"
#include "country/country.h"
#include "diplomacy/relationflags.h"
#include "diplomacy/relationties.h"
#include "map/alliedarea.h"
#include "map/areapath.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "map/supplieredits.h"
#include "province/province.h"
#include "unit/unit.h"
#include "unit/unitlist.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{
// The lines of the unit's sub-unit list and, just past it, of its aggregate type's pointer: named without reading
// the unit, for the walks that sum over a country's units.
void AskForSubUnitList(const CUnit& unit)
{
  const auto& subUnits = unit.GetSubUnits();
  PrefetchForRead(&subUnits);
  PrefetchForRead(reinterpret_cast<const char*>(&subUnits) + sizeof(subUnits));
}
// CountHostileArmiesIn with the friend test given.
template <typename IsFriend> int32_t CountHostileArmies(const CProvince& province, IsFriend isFriend)
{
  int32_t count = 0;
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  for (const CProvince::SUnitOwner& owner : province.GetUnitOwners())
  {
    if (owner.armies <= 0)
      continue;
    // A unit of an index outside the table, or of a country whose tag names another index (a tag change): its
    // own tag decides, as a walk of the list would ask.
    if (const CCountry* holder = countries.GetCountry(owner.country);
        holder != nullptr && holder->GetCountryTag().GetIndex() == owner.country)
    {
      if (!isFriend(holder->GetCountryTag()))
        count += owner.armies;
    }
    else
      for (const CUnit* unit : province.GetUnits())
        if (unit->IsArmy() && unit->GetOwner().GetIndex() == owner.country && !isFriend(unit->GetOwner()))
          ++count;
  }
  return count;
}
} // namespace

namespace ai
{
bool CanLeaveCombat(const CUnit& unit)
{
  if (unit.IsInBombing())
    return true;
  for (const CCombat* combat : unit.GetCombats())
    if (combat != nullptr && combat->AllowsMovement())
      return true;
  return false;
}

std::vector<CUnit*> UnitsInListOrder(const CCountry& country)
{
  std::vector<CUnit*> units;
  UnitsInListOrder(country, units);
  return units;
}

void UnitsInListOrder(const CCountry& country, std::vector<CUnit*>& units)
{
  units.clear();
  units.reserve(static_cast<size_t>(country.GetUnitRoster().GetSize()));
  country.GetUnitRoster().ForEach(
      [&units](CUnit* unit)
      {
        if (unit != nullptr)
          units.push_back(unit);
      });
}

namespace
{
// The units of one of the totals below: the totals are asked for daily, and the list keeps its block on the thread.
struct SUnitsInOrder
{
  void Reset() { units.clear(); }
  std::vector<CUnit*> units;
};
} // namespace

int32_t TotalTransportCapacity(const CCountry& country)
{
  // Each unit's capacity lies two steps away, unit and aggregate type: the one is asked for 16 units on, the other
  // once it has come.
  constexpr size_t UNIT_AHEAD = 16;
  constexpr size_t STATS_AHEAD = 8;
  const TScratchLease<SUnitsInOrder> lease;
  std::vector<CUnit*>& units = lease->units;
  UnitsInListOrder(country, units);
  int32_t total = 0;
  for (size_t index = 0; index < units.size(); ++index)
  {
    if (index + UNIT_AHEAD < units.size())
      AskForSubUnitList(*units[index + UNIT_AHEAD]);
    if (index + STATS_AHEAD < units.size())
      AskForAggregateStats(*units[index + STATS_AHEAD]);
    total += units[index]->GetTransportCapacity();
  }
  return total;
}

int32_t TotalRegiments(const CCountry& country)
{
  int32_t total = 0;
  const TScratchLease<SUnitsInOrder> lease;
  UnitsInListOrder(country, lease->units);
  ForEachPrefetched(lease->units, AskForSubUnitList,
                    [&total](const CUnit& unit)
                    {
                      if (unit.IsArmy())
                        total += static_cast<int32_t>(unit.GetSubUnits().size());
                    });
  return total;
}

bool HoldMoreThanOneProvince(const CList<COwnerArea*>& areas)
{
  int32_t total = 0;
  for (const COwnerArea* area : areas)
    if (area->IsValid() && (total += area->GetProvinceCount()) > 1)
      return true;
  return false;
}

bool HoldMoreThanOneProvince(const CSupplierArea& group)
{
  // Open addressing by the group's address, at most half full: looked up only, never walked, so no order of it
  // reaches anything. The groups number a few hundred, and every agent of the hour asks of the same ones.
  struct SSlot
  {
    const CSupplierArea* group = nullptr;
    bool answer = false;
  };
  struct SKept
  {
    uint64_t edits = 0;
    uint64_t serial = 0;
    size_t used = 0;
    std::vector<SSlot> slots;
  };
  thread_local SKept kept;
  const uint64_t edits = GetSupplierAreaEdits();
  const uint64_t serial = GetAreaSearchSerial();
  if (kept.edits != edits || kept.serial != serial)
  {
    kept.edits = edits;
    kept.serial = serial;
    if (kept.used != 0)
      std::fill(kept.slots.begin(), kept.slots.end(), SSlot());
    kept.used = 0;
  }
  if ((kept.used + 1) * 2 > kept.slots.size())
  {
    // Grown empty: the answers are cheap to find again.
    kept.slots.assign(std::max<size_t>(256, kept.slots.size() * 2), SSlot());
    kept.used = 0;
  }
  const size_t mask = kept.slots.size() - 1;
  const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&group));
  for (size_t at = static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 40) & mask;; at = (at + 1) & mask)
  {
    SSlot& slot = kept.slots[at];
    if (slot.group == &group)
      return slot.answer;
    if (slot.group == nullptr)
    {
      slot = {&group, HoldMoreThanOneProvince(group.GetAreas())};
      ++kept.used;
      return slot.answer;
    }
  }
}

bool IsOpenSea(const CProvinceTemplate* shape) { return shape != nullptr && !shape->IsLand() && !shape->IsLakeFlagSet(); }

bool IsAtWarOrRebel(const CCountry& country, const CCountryTag& other)
{
  if (!other.IsValid() || other.GetIndex() == country.GetCountryTag().GetIndex())
    return false;
  return country.IsAtWarWith(other) || IsRebelTag(other) || country.IsRebels();
}

int32_t CountArmiesIn(const CProvince* province)
{
  return province != nullptr ? GetTotalAmountOfArmies(province->GetUnits()) : 0;
}

int32_t CountDivisionsIn(const CProvince* province)
{
  return province != nullptr ? GetTotalAmountOfDivisions(province->GetUnits()) : 0;
}

int32_t CountHostileArmiesIn(const CCountry& country, const CProvince& province)
{
  return CountHostileArmies(province, [&country](const CCountryTag& tag) { return country.IsFriend(tag, true); });
}

int32_t CountHostileArmiesIn(const CProvince& province, CFriendAnswers& friends)
{
  return CountHostileArmies(province, [&friends](const CCountryTag& tag) { return friends.IsFriend(tag); });
}

bool CFriendAnswers::IsFriend(const CCountryTag& tag)
{
  const auto index = static_cast<size_t>(tag.GetIndex());
  std::vector<int8_t>& answers = m_Answers->answers;
  if (!m_Answers->filled)
  {
    answers.assign(static_cast<size_t>(CCountryDataBase::GetInstance()->GetCountryCount()) + 1, 0);
    m_Answers->filled = true;
  }
  if (index >= answers.size())
    return m_Country.IsFriend(tag, true);
  int8_t& answer = answers[index];
  if (answer == 0)
    answer = m_Country.IsFriend(tag, true) ? 2 : 1;
  return answer == 2;
}

bool IsFrontPlace(const CProvince& province)
{
  // By province id, the province asked about (null: not asked yet) and its answer.
  struct SKept
  {
    uint64_t serial = 0;
    uint64_t flags = 0;
    uint64_t ties = 0;
    std::vector<std::pair<const CProvince*, bool>> answers;
  };
  thread_local SKept kept;
  const uint64_t serial = GetAreaSearchSerial();
  const uint64_t flags = CRelationFlags::GetChangeCount();
  const uint64_t ties = CRelationTies::GetChangeCount();
  if (kept.serial != serial || kept.flags != flags || kept.ties != ties)
  {
    kept.serial = serial;
    kept.flags = flags;
    kept.ties = ties;
    kept.answers.clear();
  }
  const int32_t id = province.GetId();
  if (id < 0)
    return province.IsFrontProvince(false);
  if (static_cast<size_t>(id) >= kept.answers.size())
    kept.answers.resize(static_cast<size_t>(id) + 1, {nullptr, false});
  std::pair<const CProvince*, bool>& answer = kept.answers[static_cast<size_t>(id)];
  if (answer.first != &province)
    answer = {&province, province.IsFrontProvince(false)};
  return answer.second;
}
} // namespace ai
