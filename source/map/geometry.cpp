// The world map's geometry: a cylinder whose x wraps around and whose y does not. Distances between
// provinces in quarter pixels, the naval-distance table, screen positions and surface heights.
#include "log/logcategories.h"
#include "core/fixedpoint.h"
#include "core/integersqrt.h"
#include "core/log.h"
#include "ingame/ingameidler.h"
#include "map/dynamicheap.h"
#include "map/map.h"
#include "map/map_local.h"
#include "map/provincetemplate.h"
#include "scene/renderview.h"

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
// The horizontal difference between two x coordinates, the short way round the map.
int64_t WrappedDifference(int32_t x1, int32_t x2, int32_t width)
{
  const int64_t d = int64_t{x1} - x2;
  const int64_t magnitude = d < 0 ? -d : d;
  return magnitude > width / 2 ? width - magnitude : d;
}

// 16 × (dx² + dy²). Maps wider than 11,585 pixels leave the 32-bit range, so it is kept in 64 bits.
int64_t QuarterPixelsSquared(CPoint<int32_t> first, CPoint<int32_t> second, int32_t width)
{
  const int64_t dx = WrappedDifference(first.x, second.x, width);
  const int64_t dy = int64_t{first.y} - second.y;
  return (dx * dx + dy * dy) * 16;
}

int64_t QuarterPixelsSquared(const CProvinceTemplate& first, const CProvinceTemplate& second, int32_t width)
{
  return QuarterPixelsSquared(CPoint<int32_t>(first.GetCenterX(), first.GetCenterY()),
                              CPoint<int32_t>(second.GetCenterX(), second.GetCenterY()), width);
}

// One wrap of a coordinate into 0 .. size - 1: a coordinate more than a size away stays outside.
template <typename T> T WrapOnce(T value, int32_t size)
{
  if (value < 0)
    value += static_cast<T>(size);
  if (value >= static_cast<T>(size))
    value -= static_cast<T>(size);
  return value;
}
} // namespace

void CMap::KeepCentres()
{
  m_CentresSerial = g_ProvinceCentreSerial.load(std::memory_order_relaxed);
  m_Centres.resize(m_Templates.size());
  for (size_t id = 0; id < m_Templates.size(); ++id)
    m_Centres[id] = {m_Templates[id]->GetCenterX(), m_Templates[id]->GetCenterY()};
}

// The centres of two provinces: the templates are scattered over the heap, the copy is not.
bool CMap::FindCentres(int32_t first, int32_t second, CPoint<int32_t>& a, CPoint<int32_t>& b) const
{
  const size_t count = m_Centres.size();
  if (count != 0 && m_CentresSerial == g_ProvinceCentreSerial.load(std::memory_order_relaxed))
  {
    if (first < 0 || second < 0 || static_cast<size_t>(first) >= count || static_cast<size_t>(second) >= count)
      return false;
    a = m_Centres[static_cast<size_t>(first)];
    b = m_Centres[static_cast<size_t>(second)];
    return true;
  }
  const CProvinceTemplate* firstTemplate = GetTemplate(first);
  const CProvinceTemplate* secondTemplate = GetTemplate(second);
  if (firstTemplate == nullptr || secondTemplate == nullptr)
    return false;
  a = {firstTemplate->GetCenterX(), firstTemplate->GetCenterY()};
  b = {secondTemplate->GetCenterX(), secondTemplate->GetCenterY()};
  return true;
}

int32_t CMap::GetProvinceDistanceSquared(int32_t first, int32_t second) const
{
  CPoint<int32_t> a, b;
  if (!FindCentres(first, second, a, b))
    return 0;
  return static_cast<int32_t>(std::min<int64_t>(QuarterPixelsSquared(a, b, m_Width), INT32_MAX));
}

int32_t CMap::GetProvinceDistance(int32_t first, int32_t second) const
{
  CPoint<int32_t> a, b;
  if (!FindCentres(first, second, a, b))
    return 0;
  return static_cast<int32_t>(IntegerSqrt(QuarterPixelsSquared(a, b, m_Width)));
}

int64_t CMap::GetNavalDistanceIndex(int32_t first, int32_t second, int32_t count)
{
  const int64_t i = std::min(first, second);
  const int64_t j = std::max(first, second);
  return i * (count - 1) + j - i * (i - 1) / 2;
}

CFixedPoint CMap::GetNavalDistance(int32_t from, int32_t to) const
{
  auto seaIndexOf = [this](int32_t id)
  {
    const CProvinceTemplate* provinceTemplate = GetTemplate(id);
    if (provinceTemplate == nullptr)
      return -1;
    if (provinceTemplate->GetSeaIndex() >= 0)
      return provinceTemplate->GetSeaIndex();
    // A port stands for the sea zone it opens onto.
    const CProvinceTemplate* linked = GetTemplate(provinceTemplate->GetLinkedProvinceId());
    return linked != nullptr ? linked->GetSeaIndex() : -1;
  };
  const int32_t first = seaIndexOf(from);
  const int32_t second = seaIndexOf(to);
  if (first < 0 || second < 0 || first >= m_SeaIndexCount || second >= m_SeaIndexCount)
    return CFixedPoint();
  const size_t index = static_cast<size_t>(GetNavalDistanceIndex(first, second, m_SeaIndexCount));
  if (index >= m_NavalDistances.size())
    return CFixedPoint();
  return CFixedPoint::FromRaw(static_cast<int32_t>(m_NavalDistances[index]) * 1000);
}

namespace
{
// The graph of the provinces with a sea index, by index: each one's neighbours with a sea index, in adjacency
// order, with the length between the centres; and the indices in template order, the order of the searches.
struct SSeaGraph
{
  struct SEdge
  {
    int32_t to;
    float length;
  };
  std::vector<size_t> firstEdge;
  std::vector<SEdge> edges;
  std::vector<int32_t> sources;
  // Each index belongs to one template, and every edge has its way back of the same length: what one search
  // reaches, reaches it back.
  bool symmetric = true;
};

// Scratch of one search from a source.
struct SSeaSearch
{
  std::vector<float> tentative;
  std::vector<bool> settled;
  // Length and index in one key: lengths are never negative, so their bits order as the lengths do.
  TDynamicHeap<uint64_t, 4> open;
};

uint64_t SeaKey(float length, int32_t index)
{
  uint32_t bits;
  std::memcpy(&bits, &length, sizeof bits);
  return uint64_t{bits} << 32 | static_cast<uint32_t>(index);
}

// The shortest routes from the source, each reached index handed to reached(index, length) in the order the
// search settles them, until reached answers false. Lengths are added as floats: adding is monotonic, so the
// routes found are those a search that relaxes until nothing improves would find, and so are the lengths,
// whatever order equal lengths leave the open list in.
template <typename Reached>
void SearchSeaRoutes(const SSeaGraph& graph, int32_t source, SSeaSearch& search, Reached&& reached)
{
  const size_t count = graph.firstEdge.size() - 1;
  search.tentative.assign(count, 9999999.0f);
  search.settled.assign(count, false);
  search.tentative[static_cast<size_t>(source)] = 0.0f;
  search.open.Clear();
  search.open.Push(SeaKey(0.0f, source));
  while (!search.open.IsEmpty())
  {
    const uint64_t key = search.open.Pop();
    const int32_t at = static_cast<int32_t>(static_cast<uint32_t>(key));
    if (search.settled[static_cast<size_t>(at)])
      continue;
    search.settled[static_cast<size_t>(at)] = true;
    const float distance = search.tentative[static_cast<size_t>(at)];
    if (at != source && !reached(at, distance))
      return;
    for (size_t e = graph.firstEdge[static_cast<size_t>(at)]; e < graph.firstEdge[static_cast<size_t>(at) + 1]; ++e)
    {
      const float next = distance + graph.edges[e].length;
      float& best = search.tentative[static_cast<size_t>(graph.edges[e].to)];
      if (next >= best)
        continue;
      best = next;
      search.open.Push(SeaKey(next, graph.edges[e].to));
    }
  }
}

// A route longer than the 16-bit entry holds keeps the largest length rather than a wrapped one.
uint16_t NavalEntry(float length) { return static_cast<uint16_t>(std::min(length, 65535.0f)); }
} // namespace

void CMap::ComputeNavalDistances()
{
  const int32_t count = m_SeaIndexCount;
  m_NavalDistances.clear();
  const int64_t entries = int64_t{count} * (int64_t{count} + 1) / 2;
  if (entries > MAX_NAVAL_DISTANCE_ENTRIES)
  {
    // A data file may number far more sea zones than a table can be held for: no table, so no distances.
    KLOG(LOG_ERROR) << "The naval-distance table of " << count << " sea indices would hold " << entries
                    << " entries, more than " << MAX_NAVAL_DISTANCE_ENTRIES << "; there are no naval distances."
                    << std::endl;
    return;
  }
  m_NavalDistances.assign(static_cast<size_t>(entries), 0);
  if (count == 0 || (!m_Rebuilding && ReadNavalDistanceCache()))
    return;
  SearchNavalDistances(true);
  WriteNavalDistanceCache();
}

void CMap::SearchNavalDistances(bool parallel)
{
  const int32_t count = m_SeaIndexCount;
  SSeaGraph graph;
  graph.firstEdge.assign(static_cast<size_t>(count) + 1, 0);
  std::vector<const CProvinceTemplate*> byIndex(static_cast<size_t>(count), nullptr);
  for (const auto& provinceTemplate : m_Templates)
  {
    const int32_t index = provinceTemplate->GetSeaIndex();
    if (index < 0 || index >= count)
      continue;
    graph.sources.push_back(index);
    graph.symmetric = graph.symmetric && byIndex[static_cast<size_t>(index)] == nullptr;
    byIndex[static_cast<size_t>(index)] = provinceTemplate.get();
  }
  for (int32_t index = 0; index < count; ++index)
  {
    graph.firstEdge[static_cast<size_t>(index)] = graph.edges.size();
    const CProvinceTemplate* province = byIndex[static_cast<size_t>(index)];
    if (province == nullptr)
      continue;
    for (const CAdjacency& adjacency : province->GetAdjacencies())
    {
      const CProvinceTemplate* neighbour = GetTemplate(adjacency.neighbour);
      if (neighbour == nullptr || neighbour->GetSeaIndex() < 0 || neighbour->GetSeaIndex() >= count)
        continue;
      graph.edges.push_back({neighbour->GetSeaIndex(), static_cast<float>(IntegerSqrt(
                                                           QuarterPixelsSquared(*province, *neighbour, m_Width)))});
    }
  }
  graph.firstEdge[static_cast<size_t>(count)] = graph.edges.size();
  if (graph.symmetric)
  {
    // Lengths are symmetric by their formula; the ways back must exist.
    std::vector<std::pair<int32_t, int32_t>> ways;
    ways.reserve(graph.edges.size());
    for (int32_t from = 0; from < count; ++from)
      for (size_t e = graph.firstEdge[static_cast<size_t>(from)]; e < graph.firstEdge[static_cast<size_t>(from) + 1]; ++e)
        ways.emplace_back(from, graph.edges[e].to);
    std::sort(ways.begin(), ways.end());
    for (const auto& [from, to] : ways)
      if (!std::binary_search(ways.begin(), ways.end(), std::make_pair(to, from)))
      {
        graph.symmetric = false;
        break;
      }
  }

  uint16_t* const table = m_NavalDistances.data();
  if (!parallel || !graph.symmetric)
  {
    // Every source in template order, a later search overwriting the entries of the pairs it shares with an
    // earlier one.
    SSeaSearch search;
    for (const int32_t source : graph.sources)
      SearchSeaRoutes(graph, source, search,
                      [&](int32_t at, float length)
                      {
                        table[GetNavalDistanceIndex(source, at, count)] = NavalEntry(length);
                        return true;
                      });
    return;
  }
  // The entry of a pair is the one the later of its two searches writes, since both reach each other: each
  // search writes the pairs it shares with earlier sources alone, so no two searches write one entry and the
  // searches may run in any order, on any thread. A search ends once it has written the entries of all the
  // earlier sources it can reach, those of its connected part of the graph.
  std::vector<int32_t> order(static_cast<size_t>(count), -1);
  for (size_t k = 0; k < graph.sources.size(); ++k)
    order[static_cast<size_t>(graph.sources[k])] = static_cast<int32_t>(k);
  std::vector<int32_t> part(static_cast<size_t>(count), -1);
  int32_t parts = 0;
  for (int32_t first = 0; first < count; ++first)
  {
    if (part[static_cast<size_t>(first)] >= 0)
      continue;
    std::vector<int32_t> stack{first};
    part[static_cast<size_t>(first)] = parts;
    while (!stack.empty())
    {
      const int32_t at = stack.back();
      stack.pop_back();
      for (size_t e = graph.firstEdge[static_cast<size_t>(at)]; e < graph.firstEdge[static_cast<size_t>(at) + 1]; ++e)
        if (int32_t& to = part[static_cast<size_t>(graph.edges[e].to)]; to < 0)
        {
          to = parts;
          stack.push_back(graph.edges[e].to);
        }
    }
    ++parts;
  }
  std::vector<int32_t> earlierInPart(graph.sources.size());
  {
    std::vector<int32_t> seen(static_cast<size_t>(parts), 0);
    for (size_t k = 0; k < graph.sources.size(); ++k)
      earlierInPart[k] = seen[static_cast<size_t>(part[static_cast<size_t>(graph.sources[k])])]++;
  }
  tbb::enumerable_thread_specific<SSeaSearch> searches;
  tbb::parallel_for(tbb::blocked_range<size_t>(0, graph.sources.size()),
                    [&](const tbb::blocked_range<size_t>& range)
                    {
                      SSeaSearch& search = searches.local();
                      for (size_t k = range.begin(); k != range.end(); ++k)
                      {
                        int32_t left = earlierInPart[k];
                        if (left == 0)
                          continue;
                        const int32_t source = graph.sources[k];
                        SearchSeaRoutes(graph, source, search,
                                        [&](int32_t at, float length)
                                        {
                                          if (order[static_cast<size_t>(at)] >= static_cast<int32_t>(k))
                                            return true;
                                          table[GetNavalDistanceIndex(source, at, count)] = NavalEntry(length);
                                          return --left > 0;
                                        });
                      }
                    });
}

bool CMap::ScreenToPlane(float screenX, float screenY, float& mapX, float& mapY) const
{
  const CRenderView* view = m_Idler != nullptr ? m_Idler->GetRenderView() : nullptr;
  if (view == nullptr)
    return false;
  const CCamera& camera = view->GetCamera();
  const D3DVIEWPORT9 viewport = view->GetViewport();
  const Vector3 nearScreen{screenX, screenY, 0.0f};
  const Vector3 farScreen{screenX, screenY, 1.0f};
  Vector3 nearPoint;
  Vector3 farPoint;
  const Matrix4 world;
  if (D3DXVec3Unproject(&nearPoint, &nearScreen, &viewport, &camera.GetProjectionMatrix(), &camera.GetViewMatrix(),
                        &world) == nullptr ||
      D3DXVec3Unproject(&farPoint, &farScreen, &viewport, &camera.GetProjectionMatrix(), &camera.GetViewMatrix(),
                        &world) == nullptr)
    return false;
  // The line through both points meets the map plane y = 0, unless it runs parallel to it.
  const float rise = farPoint.y - nearPoint.y;
  if (rise == 0.0f)
    return false;
  const float t = -nearPoint.y / rise;
  const CPoint<float>& offset = m_Idler->GetMapScrollOffset();
  mapX = offset.x + nearPoint.x + (farPoint.x - nearPoint.x) * t;
  mapY = offset.y + nearPoint.z + (farPoint.z - nearPoint.z) * t;
  return true;
}

CPoint<int32_t> CMap::ScreenToMapPixel(float screenX, float screenY) const
{
  float mapX = 0.0f;
  float mapY = 0.0f;
  if (!ScreenToPlane(screenX, screenY, mapX, mapY))
    return {0, 0};
  const int32_t x = WrapOnce(TruncateMapCoordinate(mapX), m_Width);
  const int32_t y = WrapOnce(TruncateMapCoordinate(mapY), m_Height);
  if (x < 0 || y < 0)
    return {0, 0};
  return {x, y};
}

Vector3 CMap::ScreenToMapPoint(float screenX, float screenY) const
{
  float mapX = 0.0f;
  float mapY = 0.0f;
  if (!ScreenToPlane(screenX, screenY, mapX, mapY))
    return {};
  mapX = WrapOnce(mapX, m_Width);
  mapY = WrapOnce(mapY, m_Height);
  if (mapX < 0.0f || mapY < 0.0f)
    return {};
  return {mapX, 0.0f, mapY};
}

float CMap::GetSurfaceHeight(int32_t x, int32_t y) const
{
  const CProvinceTemplate* provinceTemplate = GetTemplateAt(x, y);
  return provinceTemplate != nullptr && provinceTemplate->IsLand() ? 0.02f : 0.0f;
}

float CMap::GetSurfaceHeight(float x, float y) const
{
  return GetSurfaceHeight(TruncateMapCoordinate(x), TruncateMapCoordinate(y));
}
