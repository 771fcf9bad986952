/*
 * Shrinks a quad's border-corner geometry in two separate ways: welding rewrites a vertex list and
 * its triangle list in place so that the two keep matching, and packing turns one 24-byte vertex
 * into the 12-byte form of the quad cache.
 */
#include "graphics/bordercorners.h"

#include <map>
#include <tuple>
#include <utility>

SPackedBorderCornerVertex PackBorderCornerVertex(const SBorderCornerVertex& vertex)
{
  // The sign carries the flag and holds for positions within 1000 pixels of the centre: -12.5
  // gives 987 with the flag set and -1013 without.
  auto fold = [](float position, float corner)
  { return static_cast<int16_t>(position - 0.5f + (corner != 0.0f ? 1000.0f : -1000.0f)); };
  return {fold(vertex.x, vertex.cornerU), fold(vertex.y, vertex.cornerV), vertex.u, vertex.v, vertex.packed};
}

SWeldResult WeldBorderCorners(std::vector<SBorderCornerVertex>& vertices, std::vector<uint16_t>& indices)
{
  constexpr int32_t DROPPED = -1;
  std::vector<int32_t> numbers(vertices.size(), DROPPED);
  std::vector<SBorderCornerVertex> kept;
  using Key = std::tuple<float, float, uint16_t, uint16_t, uint32_t, float, float>;
  std::map<Key, int32_t> seen;
  for (size_t k = 0; k < vertices.size(); ++k)
  {
    const SBorderCornerVertex& vertex = vertices[k];
    if ((vertex.packed & 0xFF) == 0 && (vertex.packed >> 24) == 0)
      continue;
    const Key key{vertex.x, vertex.y, vertex.u, vertex.v, vertex.packed, vertex.cornerU, vertex.cornerV};
    const auto [found, added] = seen.emplace(key, static_cast<int32_t>(kept.size()));
    if (added)
      kept.push_back(vertex);
    numbers[k] = found->second;
  }
  SWeldResult result;
  result.verticesRemoved = static_cast<int32_t>(vertices.size() - kept.size());
  vertices = std::move(kept);

  size_t out = 0;
  for (size_t k = 0; k + 2 < indices.size(); k += 3)
  {
    const int32_t a = numbers[indices[k]];
    const int32_t b = numbers[indices[k + 1]];
    const int32_t c = numbers[indices[k + 2]];
    if (a == DROPPED || b == DROPPED || c == DROPPED || a == b || b == c || a == c)
    {
      ++result.trianglesRemoved;
      continue;
    }
    // Writing in place works because out never passes k; the final resize also drops one or two
    // indices left over after the last whole triangle.
    indices[out++] = static_cast<uint16_t>(a);
    indices[out++] = static_cast<uint16_t>(b);
    indices[out++] = static_cast<uint16_t>(c);
  }
  indices.resize(out);
  return result;
}
