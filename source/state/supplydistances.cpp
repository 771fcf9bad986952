#include "state/supplydistances.h"

#include "core/log.h"
#include "core/prefetch.h"
#include "country/country.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "modifier/modifier.h"
#include "province/province.h"
#include "state/logswitches.h"
#include "unit/unit.h"

#include <algorithm>
#include <cassert>
#include <utility>

int32_t CSupplyDistances::GetInfrastructurePercentage(const CProvince& province)
{
  const float share = static_cast<float>(province.GetEffectiveInfrastructure().GetRaw() / 1000.0);
  return static_cast<int32_t>(static_cast<double>(share) * 100.0);
}

namespace
{
// The record and the map graph's serial (CMap::GetGraphSerial) whose neighbour lists the last update on this
// thread read: its lists are kept while both are the same and every province has the template its list came
// from. Every change of a map's provinces or of their adjacencies moves the serial on.
struct SNeighbourSource
{
  const CSupplyDistances* record = nullptr;
  uint64_t serial = 0;
};

SNeighbourSource& LastNeighbourSource()
{
  thread_local SNeighbourSource source;
  return source;
}
} // namespace

void CSupplyDistances::Forget()
{
  m_NeighbourTemplates.clear();
  LastNeighbourSource() = {};
}

void CSupplyDistances::Update(const std::vector<CProvince*>& provinces, const std::vector<CCountry*>& countries)
{
  m_Provinces = &provinces;
  m_Log = IsLogCategoryEnabled(LOG_SUPPLY_FUEL);
  const size_t count = provinces.size();
  const CMap* map = GetMap();
  const SNeighbourSource source{this, map != nullptr ? map->GetGraphSerial() : 0};
  SNeighbourSource& last = LastNeighbourSource();
  // A list holds the ids in range that its template names, in its order: an id of no province has level 0
  // and is never raised, so it may stand in the lists.
  bool kept = source.serial != 0 && last.record == source.record && last.serial == source.serial &&
              m_NeighbourTemplates.size() == count && m_Table.size() == count;
  m_Table.resize(count);
  int32_t controllers = 1;
  // An entry reads members on lines far apart in every province, and through them the modifier's values: asked
  // for in stages, each from lines an earlier stage brought in. A member without a reference to it is reached
  // through one on its line: the naval base's flag lies beside the units, the supplier beside the convoys, the
  // port beside the handover tag.
  CProvince* const* list = provinces.data();
  constexpr size_t FAR = 16;
  constexpr size_t MIDDLE = 8;
  for (size_t id = 0; id < count; ++id)
  {
    if (id + FAR < count && list[id + FAR] != nullptr)
    {
      const CProvince& ahead = *list[id + FAR];
      PrefetchForRead(&ahead);
      PrefetchForRead(&ahead.GetUnits());
      PrefetchForRead(&ahead.GetConvoys());
      PrefetchForRead(&ahead.GetHandoverTag());
      const char* modifier = reinterpret_cast<const char*>(&ahead.GetProvinceModifier());
      PrefetchLinesForRead(modifier + sizeof(CFlexibleModifier), modifier + sizeof(CModifier) - 1);
    }
    if (id + MIDDLE < count && list[id + MIDDLE] != nullptr)
    {
      const CModifier& modifier = list[id + MIDDLE]->GetProvinceModifier();
      if (modifier.GetSlotCount() > MODIFIER_INFRASTRUCTURE)
        PrefetchForRead(&modifier.GetEntry(MODIFIER_INFRASTRUCTURE));
    }
    const CProvince* province = provinces[id];
    SProvince& entry = m_Table[id];
    entry = {0, 0, 0, 0, 0, entry.firstNeighbour, entry.neighbourEnd, false};
    if (province != nullptr)
    {
      entry.supplier = province->GetSupplierProvince();
      entry.controller = province->GetController().GetIndex();
      entry.percentage = GetInfrastructurePercentage(*province);
      entry.port = province->GetOwner().IsValid() && province->HasPort() && province->HasNavalBase();
      controllers = std::max(controllers, entry.controller + 1);
    }
    kept = kept && (province != nullptr ? province->GetTemplate() : nullptr) == m_NeighbourTemplates[id];
  }
  const auto readNeighbours = [this, &provinces, count]
  {
    m_Neighbours.clear();
    m_NeighbourTemplates.assign(count, nullptr);
    for (size_t id = 0; id < count; ++id)
    {
      SProvince& entry = m_Table[id];
      entry.firstNeighbour = static_cast<int32_t>(m_Neighbours.size());
      if (const CProvince* province = provinces[id])
        if (const CProvinceTemplate* provinceTemplate = province->GetTemplate())
        {
          m_NeighbourTemplates[id] = provinceTemplate;
          for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies())
            if (adjacency.neighbour >= 0 && static_cast<size_t>(adjacency.neighbour) < count)
              m_Neighbours.push_back(adjacency.neighbour);
        }
      entry.neighbourEnd = static_cast<int32_t>(m_Neighbours.size());
    }
  };
  if (!kept)
  {
    readNeighbours();
    last = source;
  }
#ifndef NDEBUG
  else
  {
    // The kept lists are those the templates give now: a change of the adjacencies the serial missed fails
    // every test that updates after it.
    std::vector<std::vector<int32_t>> lists;
    for (const SProvince& entry : m_Table)
      lists.emplace_back(m_Neighbours.begin() + entry.firstNeighbour, m_Neighbours.begin() + entry.neighbourEnd);
    readNeighbours();
    for (size_t id = 0; id < count; ++id)
      assert(std::equal(lists[id].begin(), lists[id].end(), m_Neighbours.begin() + m_Table[id].firstNeighbour,
                        m_Neighbours.begin() + m_Table[id].neighbourEnd));
  }
#endif

  // A jump lands only on ports of the spread's controller, so each controller's ports, still in id order, are
  // all a jump needs to walk.
  m_PortsFrom.assign(static_cast<size_t>(controllers) + 1, 0);
  for (const SProvince& entry : m_Table)
    if (entry.port)
      ++m_PortsFrom[static_cast<size_t>(entry.controller) + 1];
  for (size_t index = 1; index < m_PortsFrom.size(); ++index)
    m_PortsFrom[index] += m_PortsFrom[index - 1];
  m_Ports.resize(static_cast<size_t>(m_PortsFrom.back()));
  m_PortsNext.assign(m_PortsFrom.begin(), m_PortsFrom.end() - 1);
  for (size_t id = 0; id < count; ++id)
    if (m_Table[id].port)
      m_Ports[static_cast<size_t>(m_PortsNext[static_cast<size_t>(m_Table[id].controller)]++)] = static_cast<int32_t>(id);

  // A spread from a province already at its own percentage changes nothing: spreads only raise levels, and the
  // spread that raised it (or went from it) went on from it over the same land and ports at that level. Armies
  // stand in stacks and along fronts that earlier spreads reached, so most sources are such.
  const auto spreadOnce = [&](int32_t source)
  {
    if (source >= 0 && static_cast<size_t>(source) < count)
    {
      const SProvince& entry = m_Table[static_cast<size_t>(source)];
      if (entry.level > 0 && entry.level == entry.percentage)
        return;
    }
    PropagateSupplyDistance(source);
  };
  for (const CCountry* country : countries)
  {
    if (country->GetOwnedProvinces().IsEmpty() || country->GetControlledProvinces().IsEmpty())
      continue;
    spreadOnce(country->GetCapital());
    const CProvince* capital = country->GetActingCapitalLocation();
    const CContinent* home = capital != nullptr ? capital->GetContinent() : nullptr;
    // The units, then their locations, then the continents are read in passes of their own: one branchy walk
    // would wait on each unit's and province's cache line in turn, where loads with no chain between them overlap.
    // The roster holds the list's units in its order in one array: no list node to wait on.
    m_Units.clear();
    country->GetUnitRoster().ForEach([this](const CUnit* unit) { m_Units.push_back(unit); });
    m_Locations.clear();
    // The kind and the location share the owner's line; a step is short, so it is asked for far ahead.
    constexpr size_t UNIT_AHEAD = 40;
    for (size_t at = 0, end = m_Units.size(); at < end; ++at)
    {
      if (at + UNIT_AHEAD < end)
        PrefetchForRead(&m_Units[at + UNIT_AHEAD]->GetOwner());
      const CUnit* unit = m_Units[at];
      m_Locations.push_back(unit->IsArmy() ? unit->GetLocation() : nullptr);
    }
    // The continent has a line of its own among the province's members, between its regions and its guerrillas'
    // sender: asked for some places ahead.
    constexpr size_t AHEAD = 8;
    for (size_t at = 0, end = m_Locations.size(); at < end; ++at)
    {
      if (at + AHEAD < end)
        if (const CProvince* later = m_Locations[at + AHEAD])
          PrefetchLinesForRead(&later->GetRegions(), &later->GetGuerrillasSender());
      const CProvince* location = m_Locations[at];
      if (location != nullptr && location->GetContinent() != home)
        spreadOnce(location->GetId());
    }
  }

  // The level and the distance lie within the 64 bytes from the convoys on.
  for (size_t id = 0; id < count; ++id)
  {
    if (id + FAR < count && list[id + FAR] != nullptr)
    {
      const char* convoys = reinterpret_cast<const char*>(&std::as_const(*list[id + FAR]).GetConvoys());
      PrefetchForWrite(convoys);
      PrefetchForWrite(convoys + 63);
    }
    if (CProvince* province = provinces[id])
    {
      province->SetSupplyLevel(m_Table[id].level);
      province->SetSupplyDistance(m_Table[id].distance);
    }
  }
  m_Provinces = nullptr;
}

void CSupplyDistances::Enqueue(int32_t id, int32_t level)
{
  m_Queue[static_cast<size_t>(level)].push_back(id);
}

void CSupplyDistances::Raise(int32_t id, int32_t level, int32_t distance)
{
  SProvince& entry = m_Table[static_cast<size_t>(id)];
  entry.level = level;
  if (m_Log)
  {
    const CProvince& province = *(*m_Provinces)[static_cast<size_t>(id)];
    KLOG(LOG_SUPPLY_FUEL) << "PropagateSupplyDistance " << province.GetController().GetTag() << " " << id << " "
                          << province.GetName() << ": " << level << std::endl;
  }
  entry.distance = distance;
  Enqueue(id, level);
}

void CSupplyDistances::PropagateSupplyDistance(int32_t source)
{
  if (source < 0 || static_cast<size_t>(source) >= m_Table.size() || (*m_Provinces)[static_cast<size_t>(source)] == nullptr)
    return;
  SProvince& start = m_Table[static_cast<size_t>(source)];
  start.level = start.percentage;
  const int32_t controller = start.controller;
  const bool hasPorts = static_cast<size_t>(controller) + 1 < m_PortsFrom.size();
  const int32_t* ports = hasPorts ? m_Ports.data() + m_PortsFrom[static_cast<size_t>(controller)] : nullptr;
  const int32_t* portsEnd = hasPorts ? m_Ports.data() + m_PortsFrom[static_cast<size_t>(controller) + 1] : nullptr;

  // Nothing enters at level 0: a province is raised only above the level it has.
  int32_t top = start.level;
  if (top <= 0)
    return;
  // No entry goes above the start's level: the lists above it are never read.
  for (int32_t level = 1; level <= top; ++level)
  {
    m_Queue[static_cast<size_t>(level)].clear();
    m_QueueHead[static_cast<size_t>(level)] = 0;
  }
  Enqueue(source, top);
  while (top > 0)
  {
    std::vector<int32_t>& bucket = m_Queue[static_cast<size_t>(top)];
    size_t& head = m_QueueHead[static_cast<size_t>(top)];
    if (head == bucket.size())
    {
      --top;
      continue;
    }
    const int32_t id = bucket[head++];
    const SProvince& here = m_Table[static_cast<size_t>(id)];
    // An entry left behind when its province was raised again: the later entry, met first, did its work.
    if (here.level != top)
      continue;
    const int32_t level = here.level;
    const int32_t distance = here.distance + 1;
    const int32_t supplier = here.supplier;
    if (here.port)
      for (const int32_t* port = ports; port != portsEnd; ++port)
      {
        const SProvince& target = m_Table[static_cast<size_t>(*port)];
        const int32_t candidate = std::min(level, target.percentage);
        if (target.level < candidate)
          Raise(*port, candidate, distance);
      }
    for (int32_t k = here.firstNeighbour; k < here.neighbourEnd; ++k)
    {
      const int32_t neighbour = m_Neighbours[static_cast<size_t>(k)];
      const SProvince& target = m_Table[static_cast<size_t>(neighbour)];
      const int32_t candidate = std::min(level, target.percentage);
      if (target.level < candidate && target.supplier == supplier && target.controller == controller)
        Raise(neighbour, candidate, distance);
    }
  }
}
