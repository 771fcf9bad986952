/*
 * Turns a province's sorted pixels into quads and appends them to shared vertex and index arrays.
 * BuildPixelRunMesh reads a top run, extends it downwards as long as ContinuesBlock accepts the
 * next run, and has EmitRunQuad add the block, with FollowSlope shifting the corners.
 * WeldMeshVertices then merges what this call added, starting from the array sizes noted on entry,
 * so the provinces appended earlier keep their vertices and indices. Pixels and flags are both
 * addressed relative to the centre; the origin is taken off only when a vertex is stored.
 */
#include "graphics/pixelrunmesh.h"

#include "core/assert.h"

#include <map>
#include <utility>

namespace
{
// The flag of a pixel relative to the centre.
struct SFlags
{
  // Both members are references, so the image and the centre must outlive this object. Looking one
  // pixel beyond a run is allowed at the image's edge, where the flag reads 0.
  const SEdgeFlagImage& image;
  const CPoint<int32_t>& centre;
  uint8_t operator()(int32_t x, int32_t y) const { return image.At(x + centre.x, y + centre.y); }
};

// Whether a run (x2, x2e) on row y2 continues the block whose current run is (x, xe) on row yc: each end must
// follow its flag's slope.
bool ContinuesBlock(const SFlags& F, int32_t x, int32_t xe, int32_t yc, uint8_t fL, uint8_t fR, uint8_t rR, int32_t x2,
                    int32_t x2e, int32_t y2)
{
  const uint8_t fR2 = F(x2e, y2);
  bool right = false;
  if (fR2 == fR)
  {
    if (fR == 8)
      right = x2e == xe || x2e == xe + 1;
    else if (fR == 32)
    {
      const uint8_t c = F(x2e + 1, y2);
      // Under flag 32 the pixel beyond the end gives the direction, and it must match the one kept
      // from the row above. With xe = 10, a 4 or 2 wants the new end at 9 and a 1 or 8 wants it at
      // 11.
      right = c == rR && (((c == 4 || c == 2) && x2e + 1 == xe) || ((c == 1 || c == 8) && x2e - 1 == xe));
    }
    else
      right = x2e == xe;
  }
  else if (fR2 == 32)
    right = x2e == xe && fR == 8 && F(x2e + 1, y2) == 4;
  else if (fR == 32)
    right = (x2e - 2 == xe && rR == 4 && fR2 == 8) || (x2e == xe && rR == 2 && fR2 == 1);

  // The caller has already checked that the new run's left flag equals fL, so only its position
  // and neighbour are tested here.
  int32_t left = 0;
  if (fL == 32)
    left = F(x + 1, yc) == F(x2 + 1, y2) && x2 == x ? 1 : 0;
  else if (fL == 16)
  {
    const uint8_t c = F(x - 1, yc);
    if (c == F(x2 - 1, y2))
      left = (c == 8 && x2 - 1 == x ? 1 : 0) + (x2 == x ? 1 : 0);
  }
  else
    left = x2 == x || (fL == 2 && x2 + 1 == x) ? 1 : 0;
  return (right ? 1 : 0) + left == 2;
}

// Moves the top and bottom corner of one end of a quad along the slope its flag stands for.
void FollowSlope(uint8_t flag, uint8_t next, int32_t p, int32_t h, int32_t& top, int32_t& bottom)
{
  // The tests run in a fixed order and the first bit found decides, with 2 leaving both corners
  // where they are.
  if ((flag & 2) != 0)
    return;
  if ((flag & 8) != 0)
  {
    // The quad spans h + 1 rows, so its side moves one pixel per row: p = 5 and h = 2 put the top
    // at 4 and the bottom at 7.
    top = p - 1;
    bottom = p + h;
  }
  else if ((flag & 4) != 0)
    bottom = p + h + 1;
  else if ((flag & 1) != 0)
    bottom = p - h - 1;
  else if ((flag & 32) != 0)
  {
    if ((next & 2) != 0)
    {
      top = p + 1;
      bottom = p - h;
    }
    else if ((next & 8) != 0)
      return;
    else if ((next & 4) != 0)
      bottom = p + h + 1;
    else if ((next & 1) != 0)
      bottom = p - h - 1;
  }
}
} // namespace

void EmitRunQuad(int32_t left, int32_t right, int32_t row, int32_t extraRows, const SEdgeFlagImage& flags,
                 const CPoint<int32_t>& centre, const CPoint<int32_t>& origin, std::vector<CPoint<int32_t>>& vertices,
                 std::vector<uint16_t>& indices)
{
  const SFlags F{flags, centre};
  int32_t topLeft = left;
  int32_t bottomLeft = left;
  int32_t topRight = right;
  int32_t bottomRight = right;
  // The left value is the column before the run, so its pair of flags straddles the run's first
  // edge as the right pair straddles the last. Both come from the block's top row.
  FollowSlope(F(left, row), F(left + 1, row), left, extraRows, topLeft, bottomLeft);
  FollowSlope(F(right, row), F(right + 1, row), right, extraRows, topRight, bottomRight);
  const size_t n = vertices.size();
  // All four new indices must fit in 16 bits. Welding comes later, so a province's corners count
  // here before duplicates are merged.
  KESTREL_ASSERT(n + 4 <= 65536);
  // Pixels 3 to 6 on row 10 with two extra rows arrive as left 2 and right 6; without slopes the
  // corners are x 2 and 6, y 9 and 12, which is 4 wide and 3 high.
  vertices.push_back({topLeft - origin.x, row - 1 - origin.y});
  vertices.push_back({topRight - origin.x, row - 1 - origin.y});
  vertices.push_back({bottomLeft - origin.x, row + extraRows - origin.y});
  vertices.push_back({bottomRight - origin.x, row + extraRows - origin.y});
  for (const size_t index : {n + 1, n, n + 2, n + 1, n + 2, n + 3})
    indices.push_back(static_cast<uint16_t>(index));
}

void WeldMeshVertices(std::vector<CPoint<int32_t>>& vertices, std::vector<uint16_t>& indices, size_t firstVertex,
                      size_t firstIndex)
{
  if (vertices.size() <= firstVertex || indices.size() <= firstIndex)
    return;
  std::map<std::pair<int32_t, int32_t>, uint16_t> numbers;
  std::vector<uint16_t> mapped(vertices.size() - firstVertex);
  std::vector<CPoint<int32_t>> distinct;
  for (size_t k = firstVertex; k < vertices.size(); ++k)
  {
    // The numbers count from firstVertex, and an equal position gets the number of its first
    // appearance.
    const auto [found, added] =
        numbers.emplace(std::make_pair(vertices[k].x, vertices[k].y), static_cast<uint16_t>(distinct.size()));
    if (added)
      distinct.push_back(vertices[k]);
    mapped[k - firstVertex] = found->second;
  }
  vertices.resize(firstVertex);
  vertices.insert(vertices.end(), distinct.begin(), distinct.end());

  // The kept position never passes the one being read, so the triangles can be packed in place.
  size_t kept = firstIndex;
  for (size_t k = firstIndex; k + 2 < indices.size(); k += 3)
  {
    // The indices from firstIndex on must point at vertices from firstVertex on; a smaller one
    // would fall outside the table.
    const uint16_t a = mapped[indices[k] - firstVertex];
    const uint16_t b = mapped[indices[k + 1] - firstVertex];
    const uint16_t c = mapped[indices[k + 2] - firstVertex];
    if (a == b || b == c || a == c)
      continue;
    indices[kept++] = static_cast<uint16_t>(firstVertex + a);
    indices[kept++] = static_cast<uint16_t>(firstVertex + b);
    indices[kept++] = static_cast<uint16_t>(firstVertex + c);
  }
  indices.resize(kept);
}

void BuildPixelRunMesh(const std::vector<CPoint<int32_t>>& pixels, int32_t provinceId, const CPoint<int32_t>& origin,
                       const SEdgeFlagImage& flags, const CPoint<int32_t>& centre,
                       std::vector<CPoint<int32_t>>& vertices, std::vector<uint16_t>& indices,
                       std::vector<int32_t>& ids)
{
  if (pixels.empty())
    return;
  const SFlags F{flags, centre};
  const size_t firstVertex = vertices.size();
  const size_t firstIndex = indices.size();
  const size_t count = pixels.size();
  size_t next = 0;
  while (next < count)
  {
    // The block's top run.
    const int32_t x0 = pixels[next].x;
    const int32_t y0 = pixels[next].y;
    int32_t xr0 = x0;
    ++next;
    while (next < count && pixels[next].x == xr0 + 1 && pixels[next].y == y0)
    {
      ++xr0;
      ++next;
    }
    int32_t x = x0;
    int32_t xe = xr0;
    int32_t yc = y0;
    const uint8_t fL = F(x, yc);
    uint8_t fR = F(xe, yc);
    // For flag 32 the neighbour's flag is kept too, because the next row is compared with it.
    uint8_t rR = fR == 32 ? F(xe + 1, yc) : 0;
    int32_t h = 0;
    // The runs below, while they follow the block's slopes.
    while (next < count)
    {
      const int32_t x2 = pixels[next].x;
      const int32_t y2 = pixels[next].y;
      int32_t x2e = x2;
      // The scan moves its own position, so a refused run is read again as the top of the next
      // block.
      size_t after = next + 1;
      while (y2 == yc + 1 && after < count && pixels[after].x == x2e + 1 && pixels[after].y == y2)
      {
        ++x2e;
        ++after;
      }
      if (F(x2, y2) != fL || !ContinuesBlock(F, x, xe, yc, fL, fR, rR, x2, x2e, y2))
        break;
      // The next row is compared with this run, not with the top one; the left flag stays that of
      // the top run.
      x = x2;
      xe = x2e;
      yc = y2;
      fR = F(x2e, y2);
      if (fR == 32)
        rR = F(x2e + 1, y2);
      ++h;
      next = after;
    }
    // The quad starts from the top run's ends, and the slopes carry its lower corners to the last
    // row.
    EmitRunQuad(x0 - 1, xr0, y0, h, flags, centre, origin, vertices, indices);
  }
  WeldMeshVertices(vertices, indices, firstVertex, firstIndex);
  KESTREL_ASSERT(vertices.size() < 65536);
  // This must follow the weld, when the vertex count is final. On entry ids should be as long as
  // vertices, or earlier vertices would get this province's id.
  while (ids.size() < vertices.size())
    ids.push_back(provinceId);
}
