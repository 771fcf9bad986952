/*
 * Keeps a list of units in three parallel arrays (orders, entries and wake keys), where one index
 * means the same unit in each. Orders are handed out rising and new units go to the end, so the
 * orders stay sorted and a unit is found by binary search. Each unit points back at its roster and
 * carries its order, which lets it sit in one roster at a time. Two version numbers, one for the
 * units' make-up and one for membership and command, tell when the kept tree counts and the fleet
 * list are out of date. Moves and sub-unit changes of a navy are instead written straight into its
 * fleet entry.
 */
#include "unit/unitroster.h"

#include "core/assert.h"
#include "core/log.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "province/province.h"
#include "unit/unit.h"

// Id 0 stands for a unit without a location; SleepingKey relies on that.
int32_t CUnitRoster::LocationId(const CUnit* unit)
{
  return unit->m_Location != nullptr ? unit->m_Location->GetId() : 0;
}

const CMap* CUnitRoster::CurrentMap() { return GetMap(); }

uint64_t CUnitRoster::SerialOf(const CMap& map) { return map.GetGraphSerial(); }

// The province's own id serves as key only if the keys' map holds this very province object under
// it: id 812 gives 812 when the pointers match, else KEY_FOREIGN. The answer depends on m_KeysMap,
// so CheckKeys goes before a call from outside RemakeKeys.
int32_t CUnitRoster::SleepingKey(const CProvince* location, int32_t id) const
{
  if (location == nullptr || id == 0)
    return KEY_PLACELESS;
  return m_KeysMap != nullptr && id > 0 && m_KeysMap->GetProvince(id) == location ? id : KEY_FOREIGN;
}

// The map has to be set before the loop, because SleepingKey looks provinces up in it. Awake units
// keep their mark, and sleeping ones are keyed anew from the location noted in their entry.
void CUnitRoster::RemakeKeys()
{
  m_KeysMap = CurrentMap();
  m_KeysSerial = m_KeysMap != nullptr ? SerialOf(*m_KeysMap) : 0;
  for (size_t at = 0; at < m_Entries.size(); ++at)
    if (m_Keys[at] != KEY_AWAKE)
      m_Keys[at] = SleepingKey(m_Entries[at].location, m_Entries[at].locationId);
}

void CUnitRoster::Add(CUnit* unit)
{
  if (unit == nullptr)
    return;
  // Leaving the old roster first also covers this same roster: a unit added again moves to the end
  // with a new order and is awake, instead of being listed twice.
  if (unit->m_HourlyList != nullptr)
    unit->m_HourlyList->Remove(unit);
  unit->m_HourlyList = this;
  // The counter only goes up here and Clear does not reset it, so appending keeps m_Orders sorted
  // for Find.
  unit->m_HourlyOrder = m_NextOrder++;
  m_Orders.push_back(unit->m_HourlyOrder);
  m_Entries.push_back(SEntry{unit, unit->m_Location, LocationId(unit)});
  m_Keys.push_back(KEY_AWAKE);
  ++m_AwakeCount;
  NoteMakeUpChanged();
  ++m_CommandVersion;
}

void CUnitRoster::Remove(CUnit* unit)
{
  if (unit == nullptr || unit->m_HourlyList != this)
    return;
  // Find needs the unit's back pointer and order, so both are reset only afterwards; likewise the
  // key is read for the awake count before Erase drops it.
  if (const size_t at = Find(unit); at < m_Entries.size())
  {
    if (m_Keys[at] == KEY_AWAKE)
      --m_AwakeCount;
    Erase(at);
  }
  unit->m_HourlyList = nullptr;
  unit->m_HourlyOrder = 0;
  NoteMakeUpChanged();
  ++m_CommandVersion;
}

void CUnitRoster::Clear()
{
  // The units are written to here, so they must still exist when the roster is cleared.
  for (const SEntry& entry : m_Entries)
  {
    entry.unit->m_HourlyList = nullptr;
    entry.unit->m_HourlyOrder = 0;
  }
  m_Orders.clear();
  m_Entries.clear();
  m_Keys.clear();
  m_AwakeCount = 0;
  NoteMakeUpChanged();
  ++m_CommandVersion;
}

// The three arrays must shrink together at the same index, or later units would be matched with
// another unit's order and key. The awake count is left to the caller.
void CUnitRoster::Erase(size_t at)
{
  const auto offset = static_cast<std::ptrdiff_t>(at);
  m_Orders.erase(m_Orders.begin() + offset);
  m_Entries.erase(m_Entries.begin() + offset);
  m_Keys.erase(m_Keys.begin() + offset);
}

void CUnitRoster::NoteUnitChanged(const CUnit& unit)
{
  if (unit.m_HourlyList != nullptr)
  {
    unit.m_HourlyList->NoteMakeUpChanged();
    // A changed number of sub-units does not move the command version, so the fleet list is not
    // rebuilt for it and the entry has to be corrected in place.
    if (SFleet* fleet = unit.m_HourlyList->FindFleet(&unit))
      fleet->subUnits = static_cast<int32_t>(unit.GetSubUnits().size());
  }
  // A unit waiting in a deployment or the start pool is in no roster: its country counts it.
  if (CCountry* owner = unit.GetOwner().GetCountry())
    owner->NoteUnitsChanged();
}

void CUnitRoster::NoteCommandChanged(const CUnit& unit)
{
  if (unit.m_HourlyList != nullptr)
    ++unit.m_HourlyList->m_CommandVersion;
}

// Both versions matter: the make-up version covers changed sub-units, the command version a
// changed chain of command. If either moved, the counts of all units are dropped, not just those
// of the unit that changed.
void CUnitRoster::ForgetStaleTreeCounts()
{
  if (m_TreeCountsMakeUp == m_MakeUpVersion && m_TreeCountsCommand == m_CommandVersion)
    return;
  m_TreeCounts.clear();
  m_TreeCountsMakeUp = m_MakeUpVersion;
  m_TreeCountsCommand = m_CommandVersion;
}

// The result points into m_TreeCounts, so it holds only until counts are next kept or dropped.
// Counts of another length than asked for are treated as not found.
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


// A change to a child in another roster moves that roster's versions, not these, so one such unit
// at any depth rules out keeping the counts.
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
  // The result refers either to the roster's kept counts or to the caller's table, so the caller
  // keeps that table alive and reads the result before the roster changes.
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
  const size_t at = Find(unit);
  return at < m_Entries.size() && m_Keys[at] == KEY_AWAKE;
}

bool CUnitRoster::Holds(const CUnit* unit) const { return Find(unit) < m_Entries.size(); }

// To be called after the unit's location has changed, as the new place is read from the unit. An
// awake unit's key stays KEY_AWAKE; its place is turned into a key when it falls asleep.
void CUnitRoster::Relocate(const CUnit* unit)
{
  if (const size_t at = Find(unit); at < m_Entries.size())
  {
    SEntry& entry = m_Entries[at];
    entry.location = unit->m_Location;
    entry.locationId = LocationId(unit);
    if (m_Keys[at] != KEY_AWAKE)
    {
      CheckKeys();
      m_Keys[at] = SleepingKey(entry.location, entry.locationId);
    }
    // Moving does not touch the versions, so the fleet entry is updated here. A navy without a
    // location gets NO_PLACE there, while its roster entry holds id 0.
    if (SFleet* fleet = FindFleet(unit))
      fleet->place = unit->m_Location != nullptr ? entry.locationId : NO_PLACE;
  }
}

// Returns the number of entries for a unit that is not here, so callers compare with
// m_Entries.size() before using the index. With orders 3, 5 and 9, a unit of order 5 is found at
// index 1.
size_t CUnitRoster::Find(const CUnit* unit) const
{
  if (unit == nullptr || unit->m_HourlyList != this)
    return m_Entries.size();
  const auto at = static_cast<size_t>(std::lower_bound(m_Orders.begin(), m_Orders.end(), unit->m_HourlyOrder) -
                                      m_Orders.begin());
  return at < m_Entries.size() && m_Entries[at].unit == unit ? at : m_Entries.size();
}

void CUnitRoster::SetAwake(const CUnit* unit, bool awake)
{
  // Asking for the state the unit already has changes nothing; otherwise the awake count would
  // drift from the number of KEY_AWAKE marks.
  const size_t at = Find(unit);
  if (at >= m_Entries.size() || (m_Keys[at] == KEY_AWAKE) == awake)
    return;
  if (awake)
    m_Keys[at] = KEY_AWAKE;
  else
  {
    CheckKeys();
    m_Keys[at] = SleepingKey(m_Entries[at].location, m_Entries[at].locationId);
  }
  m_AwakeCount += awake ? 1 : -1;
}

void CUnitRoster::AskAheadForRoster() const
{
  // The range runs from the start of m_Orders to the last byte of m_Keys, so it depends on m_Keys
  // being declared after m_Orders in the class.
  PrefetchLinesForRead(&m_Orders, reinterpret_cast<const char*>(&m_Keys + 1) - 1);
}

void CUnitRoster::AskAheadForWalk() const
{
  if (m_Keys.empty())
    return;
  // The first 64 units' orders, keys and entries: 8, 4 and 24 lines.
  const size_t count = std::min<size_t>(m_Keys.size(), 64);
  PrefetchLinesForRead(m_Keys.data(), m_Keys.data() + count - 1);
  PrefetchLinesForRead(m_Orders.data(), m_Orders.data() + count - 1);
  // Ends at the last byte of the last entry, not its start, since an entry can reach into a
  // further cache line.
  PrefetchLinesForRead(m_Entries.data(), reinterpret_cast<const char*>(m_Entries.data() + count) - 1);
}

void CUnitRoster::AskAheadForMakeUp() const { PrefetchForRead(&m_MakeUpChanged); }

CUnitRoster::SFleet CUnitRoster::MakeFleet(const CUnit& unit)
{
  return SFleet{&unit, unit.GetId(), unit.m_Location != nullptr ? unit.m_Location->GetId() : NO_PLACE,
                static_cast<int32_t>(unit.GetSubUnits().size())};
}

// Gives null while the fleet list is out of date; that loses nothing, as the next GetFleets
// rebuilds it from the units. m_FleetOrders runs parallel to m_Fleets, so the position found in
// one serves the other.
CUnitRoster::SFleet* CUnitRoster::FindFleet(const CUnit* unit)
{
  if (m_FleetsCommand != m_CommandVersion || unit->m_HourlyList != this || !unit->IsNavy())
    return nullptr;
  const auto at = std::lower_bound(m_FleetOrders.begin(), m_FleetOrders.end(), unit->m_HourlyOrder);
  if (at == m_FleetOrders.end() || *at != unit->m_HourlyOrder)
    return nullptr;
  return &m_Fleets[static_cast<size_t>(at - m_FleetOrders.begin())];
}

// Rebuilds the list only when the command version has moved since the last time. Walking the
// entries in roster order leaves m_FleetOrders sorted, which FindFleet needs for its binary
// search.
const std::vector<CUnitRoster::SFleet>& CUnitRoster::GetFleets() const
{
  if (m_FleetsCommand != m_CommandVersion)
  {
    // Most units are no navies: each unit's kind is asked for some units ahead.
    constexpr size_t AHEAD = 16;
    m_Fleets.clear();
    m_FleetOrders.clear();
    for (size_t at = 0; at < m_Entries.size(); ++at)
    {
      // The last 16 entries have nothing that far ahead, and reading past the array must be
      // avoided.
      if (at + AHEAD < m_Entries.size())
        PrefetchForRead(&m_Entries[at + AHEAD].unit->GetOwner());
      if (const CUnit& unit = *m_Entries[at].unit; unit.IsNavy())
      {
        m_Fleets.push_back(MakeFleet(unit));
        m_FleetOrders.push_back(m_Orders[at]);
      }
    }
    m_FleetsCommand = m_CommandVersion;
  }
#ifndef NDEBUG
  else
  {
    // What every move and change of a navy keeps up, against its unit.
    size_t kept = 0;
    // Navies are met in the order in which the list was built, so one running index is enough to
    // compare them, and the final count shows entries left over.
    for (const SEntry& entry : m_Entries)
    {
      if (!entry.unit->IsNavy())
        continue;
      const SFleet fresh = MakeFleet(*entry.unit);
      const bool same = kept < m_Fleets.size() && m_Fleets[kept].unit == fresh.unit && m_Fleets[kept].id == fresh.id &&
                        m_Fleets[kept].place == fresh.place && m_Fleets[kept].subUnits == fresh.subUnits;
      if (!same)
        KLOG(LOG_ERROR) << "The kept fleet " << entry.unit->GetName() << " missed a change" << std::endl;
      KESTREL_ASSERT(same);
      ++kept;
    }
    KESTREL_ASSERT(kept == m_Fleets.size());
  }
#endif
  return m_Fleets;
}
