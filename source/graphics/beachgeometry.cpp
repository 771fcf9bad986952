/*
 * Turns coast pixels into beach strips for one terrain quad. AppendBeachItems adds a pixel's items
 * and counts the vertices and indices they will need; BuildBeachMesh then makes the geometry in
 * two passes. The first pass emits each item's own triangles and records its ends in the item; the
 * second uses those ends to join neighbouring strips. BeachNoise gives the outer edges their
 * uneven width from the position alone, so the same point in a quad gets the same width.
 */
#include "graphics/beachgeometry.h"

#include "gfx/noise.h"

#include <cmath>

namespace
{
// An octave's weight is its frequency to the power -ROUGHNESS. As LACUNARITY is below 1,
// frequencies fall and weights rise: 1, 0.4, 0.16 weigh about 1, 1.32 and 1.73.
constexpr double ROUGHNESS = 0.3;
constexpr float LACUNARITY = 0.4f;
constexpr int OCTAVES = 5;
constexpr float NOISE_SCALE = 1.0f;

struct SVec
{
  float x;
  float y;
};
SVec operator+(SVec a, SVec b) { return {a.x + b.x, a.y + b.y}; }
SVec operator-(SVec a, SVec b) { return {a.x - b.x, a.y - b.y}; }
SVec operator*(SVec a, float f) { return {a.x * f, a.y * f}; }
// A zero vector stays zero instead of being divided by its length.
SVec Normalised(SVec a)
{
  const float length = std::sqrt(a.x * a.x + a.y * a.y);
  return length > 0.0f ? SVec{a.x / length, a.y / length} : SVec{0.0f, 0.0f};
}
float Distance(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }
void Store(float* to, SVec v)
{
  to[0] = v.x;
  to[1] = v.y;
}

// Where the item's strip begins and ends on its outer edge, the vertex its joining triangle starts from, its inner
// start and its centre.
void Record(SBeachItem& item, int32_t startVertex, SVec start, int32_t endVertex, SVec end, int32_t anchor,
            SVec innerStart, SVec centre)
{
  item.startOuterVertex = startVertex;
  item.endOuterVertex = endVertex;
  item.anchorVertex = anchor;
  Store(item.startOuter, start);
  Store(item.endOuter, end);
  Store(item.innerStart, innerStart);
  Store(item.centre, centre);
}

// Whole-pixel offsets: s for the segment's start, e for its end, f for the fan centre.
struct SSegment
{
  int32_t sx, sy, ex, ey, fx, fy;
};
// By kind 1 to 11: the inner segment's ends and the fan centre (kinds 1 to 4: the segment's middle), relative to
// the pixel.
constexpr SSegment SEGMENTS[12] = {{},
                                   {0, -1, 0, 0, 0, 0},
                                   {-1, 0, -1, -1, 0, 0},
                                   {0, 0, -1, 0, 0, 0},
                                   {-1, -1, 0, -1, 0, 0},
                                   {1, -1, 0, 0, 0, -1},
                                   {-1, 0, -2, -1, -1, -1},
                                   {-1, -2, 0, -1, -1, -1},
                                   {-2, 0, -1, -1, -1, 0},
                                   {-1, -1, 0, -2, 0, -1},
                                   {-1, -2, 0, -1, -1, -1},
                                   {0, 0, -1, 1, -1, 0}};
// By kind 12 to 15: the notch's four corners, relative to the pixel.
constexpr int32_t NOTCHES[4][4][2] = {{{1, 0}, {1, -1}, {0, 0}, {0, -1}},
                                      {{-2, -1}, {-2, 0}, {-1, -1}, {-1, 0}},
                                      {{-1, 1}, {0, 1}, {-1, 0}, {0, 0}},
                                      {{0, -2}, {-1, -2}, {0, -1}, {-1, -1}}};
} // namespace

void AppendBeachItems(SBeachList& list, int32_t x, int32_t y, int32_t value, int32_t dx, int32_t dy, int32_t width,
                      int32_t height, const WaterTest& water)
{
  for (const int32_t kind : ClassifyShorePixel(x, y, width, height, water))
  {
    SBeachItem item;
    item.x = x;
    item.y = y;
    item.kind = kind;
    item.value = value;
    item.dx = dx;
    item.dy = dy;
    list.items.push_back(item);
    // These counts must match what BuildBeachMesh emits. Kinds up to 11 take 7 vertices and 5
    // triangles, the others 8 vertices and 6 triangles, and one joining triangle comes on top: 6 *
    // 3 = 18 and 7 * 3 = 21.
    list.vertexCount += kind <= 11 ? 7 : 8;
    list.indexCount += kind <= 11 ? 18 : 21;
  }
}

float BeachNoise(float x, float y, std::vector<double>& exponents)
{
  // The weights are computed only for an empty vector, so a caller passes the same one each time
  // and does not fill it itself.
  if (exponents.empty())
  {
    double frequency = 1.0;
    for (int i = 0; i <= OCTAVES; ++i)
    {
      exponents.push_back(std::pow(frequency, -ROUGHNESS));
      frequency *= LACUNARITY;
    }
  }
  double sum = 0.0;
  float px = x;
  float py = y;
  float pz = 0.0f;
  for (int i = 0; i < OCTAVES; ++i)
  {
    sum += Noise3(px, py, pz) * exponents[static_cast<size_t>(i)];
    px *= LACUNARITY;
    py *= LACUNARITY;
    pz *= LACUNARITY;
  }
  if (sum < -5.0)
    sum = 0.0;
  float width = std::fabs(static_cast<float>(sum) * NOISE_SCALE);
  // Halving brings large values into range rather than cutting them all to 0.5: 1.3 becomes 0.65,
  // then 0.325. Exactly 0.5 stays.
  while (width > 0.5f)
    width *= 0.5f;
  return width;
}

// Compares the item with the whole list, so calling it for each item costs the square of their
// number. On equal distances the earlier item wins.
int32_t FindNearestBeachItem(const SBeachItem& item, const SBeachList& list)
{
  int32_t nearest = -1;
  float best = 1e17f;
  for (size_t k = 0; k < list.items.size(); ++k)
  {
    const SBeachItem& other = list.items[k];
    // Leaves out the item itself, but not the other kinds of the same pixel.
    if (other.x == item.x && other.y == item.y && other.kind == item.kind)
      continue;
    const float distance = Distance(other.centre, item.innerStart);
    if (distance < best)
    {
      best = distance;
      nearest = static_cast<int32_t>(k);
    }
  }
  return best < 2.0f ? nearest : -1;
}

void BuildBeachMesh(SBeachList& list, float quadCentreX, float quadCentreY,
                    const std::function<int32_t(int32_t x, int32_t y)>& provinceIdAt, std::vector<double>& exponents,
                    std::vector<SBeachVertex>& vertices, std::vector<uint16_t>& indices)
{
  vertices.clear();
  indices.clear();
  vertices.reserve(static_cast<size_t>(list.vertexCount));
  indices.reserve(static_cast<size_t>(list.indexCount));
  // Gives the pixel's middle relative to the quad's centre: x = 10 with a centre of 8 becomes 2.5.
  auto local = [quadCentreX, quadCentreY](int32_t x, int32_t y)
  { return SVec{static_cast<float>(x) - quadCentreX + 0.5f, static_cast<float>(y) - quadCentreY + 0.5f}; };
  auto noise = [&exponents](SVec p) { return BeachNoise(p.x, p.y, exponents); };
  // Indices are narrowed to 16 bits, so one quad's mesh must stay within 65536 vertices.
  auto triangle = [&indices](int32_t a, int32_t b, int32_t c)
  {
    for (const int32_t index : {a, b, c})
      indices.push_back(static_cast<uint16_t>(index));
  };

  for (SBeachItem& item : list.items)
  {
    const int32_t id = provinceIdAt(item.x + item.dx, item.y + item.dy);
    // Red takes bits 16 to 23 and green bits 8 to 15: the id 0x1234 becomes 0x341200.
    const uint32_t colour = (static_cast<uint32_t>(id) & 0xFF) << 16 | ((static_cast<uint32_t>(id) >> 8) & 0xFF) << 8;
    const int32_t v = static_cast<int32_t>(vertices.size());
    auto add = [&](SVec p) { vertices.push_back({p.x, p.y, colour}); };
    if (item.kind >= 1 && item.kind <= 11)
    {
      const SSegment& segment = SEGMENTS[item.kind];
      const SVec s = local(item.x + segment.sx, item.y + segment.sy);
      const SVec e = local(item.x + segment.ex, item.y + segment.ey);
      const SVec d = Normalised(e - s);
      // The direction turned by a right angle, pointing to the side the beach grows on. For kind 1
      // the segment runs along (0, 1), so the normal is (1, 0).
      const SVec n{d.y, -d.x};
      const SVec f = item.kind <= 4 ? s + d * 0.5f : local(item.x + segment.fx, item.y + segment.fy);
      SVec outer[4];
      for (int k = 0; k < 4; ++k)
      {
        // Four points spaced a third apart from the start, each then pushed out by the noise at
        // its own unpushed place.
        outer[k] = s + d * (static_cast<float>(k) * 0.33333334f);
        outer[k] = outer[k] + n * noise(outer[k]);
      }
      for (const SVec& p : {s, e, f, outer[0], outer[1], outer[2], outer[3]})
        add(p);
      // Vertices v and v + 1 are the inner ends, v + 2 the fan centre and v + 3 to v + 6 the outer
      // edge. The five triangles all share v + 2.
      triangle(v + 2, v, v + 3);
      triangle(v + 3, v + 4, v + 2);
      triangle(v + 4, v + 5, v + 2);
      triangle(v + 5, v + 6, v + 2);
      triangle(v + 6, v + 1, v + 2);
      Record(item, v + 3, outer[0], v + 6, outer[3], v, s, f);
    }
    else if (item.kind >= 12 && item.kind <= 15)
    {
      const auto& corners = NOTCHES[item.kind - 12];
      SVec q[8];
      for (int k = 0; k < 4; ++k)
        q[k] = local(item.x + corners[k][0], item.y + corners[k][1]);
      // d1 runs along the side from corner 0 to corner 1, d2 from corner 0 across to corner 2. For
      // kind 12 these are (0, -1) and (-1, 0).
      const SVec d1 = Normalised(q[1] - q[0]);
      const SVec d2 = Normalised(q[2] - q[0]);
      // Points 4 and 5 move towards each other along a side of length 1. Each moves at most 0.5,
      // so they can meet but not cross.
      q[4] = q[0] + d1 * noise(q[0]);
      q[5] = q[1] - d1 * noise(q[1]);
      q[6] = q[4] + d2 * noise(q[4]);
      q[7] = q[5] + d2 * noise(q[5]);
      for (const SVec& p : q)
        add(p);
      triangle(v, v + 4, v + 2);
      triangle(v + 4, v + 2, v + 6);
      triangle(v + 6, v + 2, v + 7);
      triangle(v + 7, v + 2, v + 3);
      triangle(v + 5, v + 7, v + 3);
      triangle(v + 1, v + 5, v + 3);
      // The strip starts at point 5 and ends at point 4, so the joining triangle hangs on corner
      // 1.
      Record(item, v + 5, q[5], v + 4, q[4], v + 1, q[1], q[0]);
    }
  }

  // Each item's strip meets the nearest one's where their noisy edges come close; elsewhere the triangle is
  // empty, and the index count stays what the list was sized for.
  for (const SBeachItem& item : list.items)
  {
    // This needs a loop of its own: the nearest item may come later in the list, and its end point
    // and vertex number are known only after the first loop.
    const int32_t nearest = FindNearestBeachItem(item, list);
    if (nearest >= 0 && Distance(list.items[static_cast<size_t>(nearest)].endOuter, item.startOuter) < 1.0f)
      triangle(item.anchorVertex, item.startOuterVertex, list.items[static_cast<size_t>(nearest)].endOuterVertex);
    else
      triangle(item.anchorVertex, item.startOuterVertex, item.startOuterVertex);
  }
}
