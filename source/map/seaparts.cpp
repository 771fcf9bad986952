// The map's sea parts: which sea zones reach each other by sea, found once instead of searched for each pair.
#include "map/map.h"

#include "map/provincetemplate.h"
#include "province/province.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace
{
// A sea province of the map: its template is not land.
bool IsSeaOf(const CProvince* province)
{
  return province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand();
}

int32_t FindRoot(std::vector<int32_t>& parent, int32_t id)
{
  while (parent[static_cast<size_t>(id)] != id)
  {
    parent[static_cast<size_t>(id)] = parent[static_cast<size_t>(parent[static_cast<size_t>(id)])];
    id = parent[static_cast<size_t>(id)];
  }
  return id;
}
} // namespace

const SSeaParts& CMap::GetSeaParts() const
{
  if (m_SeaParts.made)
    return m_SeaParts;
  m_SeaParts.made = true;
  const int32_t count = static_cast<int32_t>(m_Provinces.size());
  // The steps a search by sea takes: from a sea province to a sea province of the map, not impassable.
  std::vector<std::pair<int32_t, int32_t>> steps;
  std::vector<int32_t> parent(static_cast<size_t>(count));
  std::iota(parent.begin(), parent.end(), 0);
  for (int32_t id = 0; id < count; ++id)
  {
    const CProvince* province = m_Provinces[static_cast<size_t>(id)].get();
    if (province != nullptr && province->GetStraitLandProvince() != 0)
      m_SeaParts.straits.push_back(id);
    if (!IsSeaOf(province))
      continue;
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    {
      if (adjacency.kind == ADJACENCY_IMPASSABLE || !IsSeaOf(GetProvince(adjacency.neighbour)))
        continue;
      steps.emplace_back(id, adjacency.neighbour);
      const int32_t first = FindRoot(parent, id);
      const int32_t second = FindRoot(parent, adjacency.neighbour);
      if (first != second)
        parent[static_cast<size_t>(std::max(first, second))] = std::min(first, second);
    }
  }
  std::sort(steps.begin(), steps.end());
  for (const auto& [from, to] : steps)
    if (!std::binary_search(steps.begin(), steps.end(), std::make_pair(to, from)))
    {
      m_SeaParts.part.clear();
      m_SeaParts.straits.clear();
      return m_SeaParts;
    }
  m_SeaParts.part.assign(static_cast<size_t>(count), -1);
  for (int32_t id = 0; id < count; ++id)
    if (IsSeaOf(m_Provinces[static_cast<size_t>(id)].get()))
      m_SeaParts.part[static_cast<size_t>(id)] = FindRoot(parent, id);
  return m_SeaParts;
}
