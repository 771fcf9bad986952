// The province manager's geometry of the provinces in a quad: the border corners of each province.
#include "graphics/provincemanager.h"

#include "core/log.h"
#include "graphics/bordermanager.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"

#include <algorithm>

namespace
{
// The eight neighbours in the order they are looked at; 1, 3, 4 and 6 share an edge with the pixel.
constexpr int32_t NEIGHBOUR_X[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int32_t NEIGHBOUR_Y[8] = {1, 1, 1, 0, 0, -1, -1, -1};
constexpr bool IS_EDGE[8] = {false, true, false, true, true, false, true, false};
// The pairs of edge neighbours that make a corner when they are two other land provinces.
constexpr int CORNER_PAIRS[4][2] = {{1, 3}, {6, 3}, {1, 4}, {6, 4}};
// A province's slots in the border texture: its adjacencies, then its corners.
constexpr int32_t SLOTS_PER_PROVINCE = 14;
constexpr size_t LISTED_CORNERS = 8;

struct SCorner
{
  float dx, dy, u, v;
};
// By cut kind: the corners of the square, or of the triangle with its last corner again.
constexpr SCorner CUT_CORNERS[5][4] = {
    {{-0.5f, -0.5f, 0, 1}, {-0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 1}},
    {{-0.5f, -0.5f, 0, 1}, {-0.5f, 0.5f, 0, 0}, {0.5f, -0.5f, 1, 1}, {0.5f, -0.5f, 1, 1}},
    {{-0.5f, -0.5f, 0, 1}, {0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 1}, {0.5f, -0.5f, 1, 1}},
    {{-0.5f, -0.5f, 0, 1}, {-0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}},
    {{-0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 1}, {0.5f, -0.5f, 1, 1}},
};
} // namespace

void CProvinceManager::BuildBorderCorners(const SProvinceTextureRecord& record,
                                          std::vector<SBorderCornerVertex>& vertices, std::vector<uint16_t>& indices)
{
  auto sea = [this](int32_t id) { return m_Map->IsSeaProvince(id); };
  auto land = [&sea](int32_t id) { return id != 0 && !sea(id); };
  for (size_t entry = 0; entry < record.entries.size(); ++entry)
  {
    const int32_t x = record.entries[entry].x;
    const int32_t y = record.entries[entry].y;
    const CPoint<int32_t> step = entry < record.neighbourOffsets.size() ? record.neighbourOffsets[entry]
                                                                       : CPoint<int32_t>{0, 0};
    const int32_t own = m_Map->GetProvinceIdAt(x, y);
    const int32_t neighbour = m_Map->GetProvinceIdAt(x + step.x, y + step.y);
    const bool ownSea = sea(own);
    int32_t ids[8];
    int chosen = -1;
    for (int n = 0; n < 8; ++n)
    {
      ids[n] = m_Map->GetProvinceIdAt(x + NEIGHBOUR_X[n], y + NEIGHBOUR_Y[n]);
      if (ids[n] == own || !(ownSea ? sea(ids[n]) : land(ids[n])))
        continue;
      if (chosen < 0 || IS_EDGE[n])
        chosen = n;
    }
    if (chosen < 0)
      continue;
    bool corner = false;
    for (const auto& pair : CORNER_PAIRS)
    {
      const int32_t a = ids[pair[0]];
      const int32_t b = ids[pair[1]];
      if (a != own && b != own && a != b && land(a) && land(b))
      {
        corner = true;
        break;
      }
    }
    const CProvinceTemplate* ownTemplate = m_Map->GetTemplate(own);
    int32_t slot = own * SLOTS_PER_PROVINCE;
    if (corner)
    {
      if (own >= static_cast<int32_t>(m_CornerLists.size()))
        m_CornerLists.resize(static_cast<size_t>(own) + 1);
      std::vector<CPoint<int32_t>>& list = m_CornerLists[static_cast<size_t>(own)];
      const CPoint<int32_t> point{x, y};
      auto found = std::find(list.begin(), list.end(), point);
      if (found == list.end())
      {
        if (list.empty())
          list.reserve(LISTED_CORNERS - 1);
        list.push_back(point);
        if (list.size() >= LISTED_CORNERS)
          KLOG(LOG_ERROR) << "To many corners " << list.size() << "in province " << own << std::endl;
        found = list.end() - 1;
      }
      const int32_t index = std::min(static_cast<int32_t>(found - list.begin()), int32_t{LISTED_CORNERS - 1});
      slot += index + (ownTemplate != nullptr ? ownTemplate->GetAdjacencyCount() : 0);
    }
    else
      slot += ownTemplate != nullptr ? ownTemplate->FindAdjacency(ids[chosen]) : -1;
    // A province with many neighbours and corners keeps to its own slots.
    slot = std::min(slot, own * SLOTS_PER_PROVINCE + SLOTS_PER_PROVINCE - 1);
    if (vertices.size() + 4 > MAX_CORNER_VERTICES || indices.size() + 6 > MAX_CORNER_INDICES)
      continue;

    const uint32_t low = m_BorderManager != nullptr ? m_BorderManager->GetScaledBorderCode(x, y) : 0;
    const uint32_t high = m_BorderManager != nullptr ? m_BorderManager->GetScaledCornerCode(x, y) : 0;
    const uint32_t packed = high << 24 | (static_cast<uint32_t>(neighbour) & 0xFF) << 16 |
                            ((static_cast<uint32_t>(neighbour) >> 8) & 0xFF) << 8 | low;
    const auto u = static_cast<uint16_t>(slot % 512);
    const auto v = static_cast<uint16_t>(slot / 512);
    const int32_t kind = entry < record.cutKinds.size() ? std::clamp(record.cutKinds[entry], 0, 4) : 0;
    const CPoint<float> p = entry < record.points.size() ? record.points[entry] : CPoint<float>{0.0f, 0.0f};
    const float px = p.x + record.offset.x;
    const float py = p.y + record.offset.y;
    const auto t = static_cast<uint16_t>(vertices.size());
    for (const SCorner& c : CUT_CORNERS[kind])
      vertices.push_back({px + c.dx, py + c.dy, u, v, packed, c.u, c.v});
    for (const int32_t index : {0, 1, 2, 2, 3, 0})
      indices.push_back(static_cast<uint16_t>(t + index));
  }
}
