#include "province/hostileunits.h"

#include "country/country.h"
#include "diplomacy/relationflags.h"
#include "economy/convoyroutestamps.h"
#include "province/province.h"
#include "unit/unit.h"

#include <cassert>
#include <climits>
#include <cstdint>
#include <vector>

namespace
{
bool WeighUnitOwners(const CProvince& province)
{
  const CCountryDataBase& countries = *CCountryDataBase::GetInstance();
  // The counts are kept by the index of each unit's owner tag, which is the country its test asks.
  for (const CProvince::SUnitOwner& owner : province.GetUnitOwners())
    if (const CCountry* country = countries.GetCountry(owner.country);
        owner.units > 0 && country != nullptr && country->IsEnemy(province.GetController()))
      return true;
  return false;
}

// The answers by province id. An answer reads the province's units by country and its controller, whose every
// change stamps the province, and the countries' war flags, whose every change moves the flags' count; the
// world's count moves when a map goes. Another province at the id is weighed again; one made later at the same
// address gained its units after the answer, and so a stamp.
struct SMayHostileMemo
{
  struct SEntry
  {
    const CProvince* province = nullptr;
    uint32_t takenAt = 0;
    // The epoch the answer holds for, shifted once; the answer in the lowest bit.
    uint32_t epochAndMay = 0;
  };
  uint64_t world = 0;
  uint64_t relations = 0;
  // Moves with either count, so that the answers of before are void without being cleared; never 0.
  uint32_t epoch = 1;
  std::vector<SEntry> entries;
};

// The game runs on the main thread.
constinit SMayHostileMemo s_Memo;
} // namespace

namespace
{
// The answer weighed and kept; apart from the look-up, which most questions end in.
[[gnu::noinline]] bool WeighAndKeep(const CProvince& province, int32_t id)
{
  if (id < 0)
    return WeighUnitOwners(province);
  SMayHostileMemo& memo = s_Memo;
  const uint64_t world = CConvoyRouteStamps::GetWorld();
  const uint64_t relations = CRelationFlags::GetChangeCount();
  if (world != memo.world || relations != memo.relations)
  {
    memo.world = world;
    memo.relations = relations;
    if (++memo.epoch > UINT32_MAX >> 1)
    {
      // Epochs from before the wrap could pass for later ones.
      memo.entries.assign(memo.entries.size(), SMayHostileMemo::SEntry());
      memo.epoch = 1;
    }
  }
  const size_t index = static_cast<size_t>(id);
  if (index >= memo.entries.size())
    memo.entries.resize(index + 1);
  const bool may = WeighUnitOwners(province);
  memo.entries[index] = {&province, CConvoyRouteStamps::GetClock(), (memo.epoch << 1) | (may ? 1u : 0u)};
  return may;
}
} // namespace

bool MayHoldUnitHostileTo(const CProvince& province)
{
  if (province.GetUnitOwners().empty())
    return false;
  const int32_t id = province.GetId();
  const SMayHostileMemo& memo = s_Memo;
  const size_t index = static_cast<size_t>(id);
  if (id >= 0 && index < memo.entries.size() && memo.world == CConvoyRouteStamps::GetWorld() &&
      memo.relations == CRelationFlags::GetChangeCount())
  {
    const SMayHostileMemo::SEntry& entry = memo.entries[index];
    if (entry.province == &province && (entry.epochAndMay & ~1u) == memo.epoch << 1 &&
        !CConvoyRouteStamps::StampedAfter(id, entry.takenAt))
    {
      const bool may = (entry.epochAndMay & 1u) != 0;
      // A debug build weighs again: a change that moves neither a stamp nor a count would show here.
      assert(may == WeighUnitOwners(province));
      return may;
    }
  }
  return WeighAndKeep(province, id);
}

bool HasUnitHostileTo(const CProvince& province)
{
  for (const CUnit* unit : province.GetUnits())
    if (unit->IsHostileTo(&province))
      return true;
  return false;
}
