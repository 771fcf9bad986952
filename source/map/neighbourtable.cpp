/*
 * Flattens the provinces' adjacency lists into parallel arrays, with m_First marking where each
 * province's row starts. Of refills the calling thread's table when its map, serial or size no
 * longer matches; Get then points into it without copying.
 */
#include "map/neighbourtable.h"

#include "map/adjacencyrecord.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"

#include <algorithm>
#include <cassert>

namespace
{
const CProvinceTemplate* TemplateOf(const CMap& map, int32_t id)
{
  const CProvince* province = map.GetProvince(id);
  return province != nullptr ? province->GetTemplate() : nullptr;
}
} // namespace

const CNeighbourTable& CNeighbourTable::Of(const CMap& map)
{
  // Rows point into these vectors and hold only until a call on the same thread refills them.
  thread_local CNeighbourTable table;
  const size_t count = static_cast<size_t>(std::max(map.GetProvinceCount(), 0));
  // A new table has an empty m_First, which cannot match count + 1, so the first call builds even
  // for zero provinces.
  if (table.m_Map == &map && table.m_Serial == map.GetGraphSerial() && table.m_First.size() == count + 1)
    return table;
  table.m_Map = &map;
  table.m_Serial = map.GetGraphSerial();
  table.m_First.assign(count + 1, 0);
  table.m_Ids.clear();
  table.m_Passable.clear();
  table.m_Land.assign(count, 0);
  for (size_t id = 0; id < count; ++id)
  {
    table.m_First[id] = static_cast<int32_t>(table.m_Ids.size());
    const CProvinceTemplate* shape = TemplateOf(map, static_cast<int32_t>(id));
    table.m_Land[id] = shape != nullptr && shape->IsLand() ? 1 : 0;
    if (shape != nullptr)
      for (const CAdjacency& adjacency : shape->GetAdjacencies())
      {
        table.m_Ids.push_back(adjacency.neighbour);
        table.m_Passable.push_back(adjacency.kind != ADJACENCY_IMPASSABLE ? 1 : 0);
      }
  }
  // The closing entry ends the last row: provinces with 2, 0 and 3 neighbours make m_First 0, 2,
  // 2, 5.
  table.m_First[count] = static_cast<int32_t>(table.m_Ids.size());
  return table;
}

CNeighbourTable::SRow CNeighbourTable::Get(int32_t id) const
{
  // The + 1 also turns away id == count, whose entry only closes the last row.
  if (id < 0 || static_cast<size_t>(id) + 1 >= m_First.size())
    return {};
  const size_t first = static_cast<size_t>(m_First[static_cast<size_t>(id)]);
  const SRow row{m_Ids.data() + first, m_Passable.data() + first,
                 static_cast<size_t>(m_First[static_cast<size_t>(id) + 1]) - first};
#ifndef NDEBUG
  const CProvinceTemplate* shape = m_Map != nullptr ? TemplateOf(*m_Map, id) : nullptr;
  assert(row.count == (shape != nullptr ? shape->GetAdjacencies().size() : 0));
  for (size_t i = 0; i < row.count; ++i)
  {
    assert(row.ids[i] == shape->GetAdjacencies()[i].neighbour);
    assert((row.passable[i] != 0) == (shape->GetAdjacencies()[i].kind != ADJACENCY_IMPASSABLE));
  }
#endif
  return row;
}
