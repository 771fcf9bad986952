#include "unit/unitroster.h"

#include "core/assert.h"
#include "core/log.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "province/province.h"
#include "unit/unit.h"

int32_t CUnitRoster::LocationId(const CUnit* unit)
{
  return unit->m_Location != nullptr ? unit->m_Location->GetId() : 0;
}

const CMap* CUnitRoster::CurrentMap() { return GetMap(); }

uint64_t CUnitRoster::SerialOf(const CMap& map) { return map.GetGraphSerial(); }

int32_t CUnitRoster::SleepingKey(const CProvince* location, int32_t id) const
{
  if (location == nullptr || id == 0)
    return KEY_PLACELESS;
  return m_KeysMap != nullptr && id > 0 && m_KeysMap->GetProvince(id) == location ? id : KEY_FOREIGN;
}

void CUnitRoster::RemakeKeys()
{
  m_KeysMap = CurrentMap();
  m_KeysSerial = m_KeysMap != nullptr ? SerialOf(*m_KeysMap) : 0;
  for (SEntry& entry : m_Entries)
    if (entry.key != KEY_AWAKE)
      entry.key = SleepingKey(entry.location, entry.locationId);
}

void CUnitRoster::Add(CUnit* unit)
{
  if (unit == nullptr)
    return;
  if (unit->m_HourlyList != nullptr)
    unit->m_HourlyList->Remove(unit);
  unit->m_HourlyList = this;
  unit->m_HourlyOrder = m_NextOrder++;
  m_Entries.push_back(SEntry{unit->m_HourlyOrder, unit, unit->m_Location, LocationId(unit), KEY_AWAKE});
  ++m_AwakeCount;
  NoteMakeUpChanged();
  ++m_CommandVersion;
}

void CUnitRoster::Remove(CUnit* unit)
{
  if (unit == nullptr || unit->m_HourlyList != this)
    return;
  const auto entry = Find(unit);
  if (entry != m_Entries.end())
  {
    if (entry->key == KEY_AWAKE)
      --m_AwakeCount;
    m_Entries.erase(entry);
  }
  unit->m_HourlyList = nullptr;
  unit->m_HourlyOrder = 0;
  NoteMakeUpChanged();
  ++m_CommandVersion;
}

void CUnitRoster::Clear()
{
  for (const SEntry& entry : m_Entries)
  {
    entry.unit->m_HourlyList = nullptr;
    entry.unit->m_HourlyOrder = 0;
  }
  m_Entries.clear();
  m_AwakeCount = 0;
  NoteMakeUpChanged();
  ++m_CommandVersion;
}

void CUnitRoster::NoteUnitChanged(const CUnit& unit)
{
  if (unit.m_HourlyList != nullptr)
    unit.m_HourlyList->NoteMakeUpChanged();
  // A unit waiting in a deployment or the start pool is in no roster: its country counts it.
  if (CCountry* owner = unit.GetOwner().GetCountry())
    owner->NoteUnitsChanged();
}

void CUnitRoster::NoteCommandChanged(const CUnit& unit)
{
  if (unit.m_HourlyList != nullptr)
    ++unit.m_HourlyList->m_CommandVersion;
}

void CUnitRoster::ForgetStaleTreeCounts()
{
  if (m_TreeCountsMakeUp == m_MakeUpVersion && m_TreeCountsCommand == m_CommandVersion)
    return;
  m_TreeCounts.clear();
  m_TreeCountsMakeUp = m_MakeUpVersion;
  m_TreeCountsCommand = m_CommandVersion;
}

const std::vector<int32_t>* CUnitRoster::FindTreeCounts(const CUnit* unit, size_t size)
{
  ForgetStaleTreeCounts();
  for (const STreeCounts& entry : m_TreeCounts)
    if (entry.unit == unit)
      return entry.counts.size() == size ? &entry.counts : nullptr;
  return nullptr;
}

void CUnitRoster::KeepTreeCounts(const CUnit* unit, const std::vector<int32_t>& counts)
{
  ForgetStaleTreeCounts();
  for (STreeCounts& entry : m_TreeCounts)
    if (entry.unit == unit)
    {
      entry.counts = counts;
      return;
    }
  m_TreeCounts.push_back({unit, counts});
}


bool CUnitRoster::HoldsTree(const CUnit& unit) const
{
  if (unit.m_HourlyList != this)
    return false;
  for (const CUnit* child : unit.GetChildren())
    if (!HoldsTree(*child))
      return false;
  return true;
}

// Most days change no unit of a country: the counts are kept while the roster holds the whole tree, so that every
// change of a unit in it moves the roster's versions (a debug build counts again every day and compares).
const std::vector<int32_t>& CUnitRoster::GetTreeCounts(const CUnit& unit, size_t count, std::vector<int32_t>& fresh)
{
  CUnitRoster* roster = unit.m_HourlyList;
  const std::vector<int32_t>* kept = roster != nullptr ? roster->FindTreeCounts(&unit, count) : nullptr;
#ifdef NDEBUG
  if (kept != nullptr)
    return *kept;
#endif
  fresh.assign(count, 0);
  unit.CountSubUnitsByTypeInTree(fresh, false);
  if (kept != nullptr)
  {
    if (*kept != fresh)
      KLOG(LOG_ERROR) << "The kept sub-unit counts of " << unit.GetName() << " missed a change of its tree" << std::endl;
    KESTREL_ASSERT(*kept == fresh);
  }
  else if (roster != nullptr && roster->HoldsTree(unit))
    roster->KeepTreeCounts(&unit, fresh);
  return fresh;
}

bool CUnitRoster::IsAwake(const CUnit* unit) const
{
  const auto entry = Find(unit);
  return entry != m_Entries.end() && entry->key == KEY_AWAKE;
}

bool CUnitRoster::Holds(const CUnit* unit) const { return Find(unit) != m_Entries.end(); }

void CUnitRoster::Relocate(const CUnit* unit)
{
  if (const auto entry = Find(unit); entry != m_Entries.end())
  {
    entry->location = unit->m_Location;
    entry->locationId = LocationId(unit);
    if (entry->key != KEY_AWAKE)
    {
      CheckKeys();
      entry->key = SleepingKey(entry->location, entry->locationId);
    }
  }
}

std::vector<CUnitRoster::SEntry>::iterator CUnitRoster::Find(const CUnit* unit)
{
  if (unit == nullptr || unit->m_HourlyList != this)
    return m_Entries.end();
  const auto entry = std::lower_bound(m_Entries.begin(), m_Entries.end(), unit->m_HourlyOrder,
                                      [](const SEntry& e, uint64_t order) { return e.order < order; });
  return entry != m_Entries.end() && entry->unit == unit ? entry : m_Entries.end();
}

std::vector<CUnitRoster::SEntry>::const_iterator CUnitRoster::Find(const CUnit* unit) const
{
  return const_cast<CUnitRoster*>(this)->Find(unit);
}

void CUnitRoster::SetAwake(const CUnit* unit, bool awake)
{
  const auto entry = Find(unit);
  if (entry == m_Entries.end() || (entry->key == KEY_AWAKE) == awake)
    return;
  if (awake)
    entry->key = KEY_AWAKE;
  else
  {
    CheckKeys();
    entry->key = SleepingKey(entry->location, entry->locationId);
  }
  m_AwakeCount += awake ? 1 : -1;
}
