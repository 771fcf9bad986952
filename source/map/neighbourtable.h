// Every map province's neighbours as its template lists them, by id and in its order, in one flat table: a
// day's walk over thousands of provinces' neighbours (the attrition's front test) reads it instead of each
// province's template and then its list, two misses apart. One per thread (games on several threads each keep
// their own), made again whenever the map or its graph changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CMap;

class CNeighbourTable
{
public:
  // One province's neighbours: ids[i] and whether the crossing to it is passable, for i below count.
  struct SRow
  {
    const int32_t* ids = nullptr;
    const uint8_t* passable = nullptr;
    size_t count = 0;
  };

  // The table of the map, made again when the map, its graph's serial or its province count changed since.
  static const CNeighbourTable& Of(const CMap& map);
  // Empty for an id out of range or a province without template. A debug build checks the row against the
  // province's template, so that a change of the graph the serial missed fails every test that reaches it.
  SRow Get(int32_t id) const;
  // Whether the province of the id has a land template (the templates are made with the map's graph, so the
  // serial covers them); false out of range and without template.
  bool IsLand(int32_t id) const
  {
    return id >= 0 && static_cast<size_t>(id) < m_Land.size() && m_Land[static_cast<size_t>(id)] != 0;
  }

private:
  const CMap* m_Map = nullptr;
  uint64_t m_Serial = 0;
  std::vector<int32_t> m_First;
  std::vector<int32_t> m_Ids;
  std::vector<uint8_t> m_Passable;
  std::vector<uint8_t> m_Land;
};
