// Names across the land: the regression lines through an area's pixels, the run of each line that crosses the area,
// the text sized and spaced to it and bent along the area's middle.
#include "graphics/mapnames.h"

#include "country/country.h"
#include "gfx/device.h"
#include "gfx/primitivescontainer.h"
#include "gfx/texturehandler.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "scene/bitmapfont.h"
#include "scene/camera.h"
#include "scene/renderview.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

namespace
{
// The part of the line's length that the text may fill, leaving a margin at both ends.
constexpr float TEXT_SHARE = 0.7f;
constexpr float THICKNESS_SHARE = 0.5f;
constexpr int32_t MAX_SPACING = 19;
// Applied to squared lengths, so the second line has to be about 1.095 times as long as the first
// to be chosen.
constexpr float LINE_B_PREFERENCE = 1.2f;
constexpr float NEARER_RUN_WEIGHT = 1.4f;
constexpr float DRAW_HEIGHT = 0.1f;
constexpr float GLYPH_HEIGHT = 1.0f;
// Three floats of position and two of texture coordinates, as NAME_FVF declares; the two must
// change together.
constexpr int32_t VERTEX_FLOATS = 5;
constexpr int32_t GLYPH_VERTICES = 6;
constexpr DWORD NAME_FVF = D3DFVF_XYZ | D3DFVF_TEX1;

using Point2 = CPoint<float>;

Point2 Add(const Point2& a, const Point2& b) { return {a.x + b.x, a.y + b.y}; }
Point2 Sub(const Point2& a, const Point2& b) { return {a.x - b.x, a.y - b.y}; }
Point2 Mul(const Point2& a, float f) { return {a.x * f, a.y * f}; }
float Len(const Point2& a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// Cross product over dot product: from (1, 0) to (0, 1) gives a quarter turn, positive in the same
// sense as Rotate turns.
float SignedAngle(const Point2& from, const Point2& to)
{
  return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
}
Point2 Rotate(const Point2& v, float angle)
{
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// Runs from p1 at s = 0 to p2 at s = 1; p0 and p3 only shape the tangents at those ends.
Point2 CatmullRom(const Point2& p0, const Point2& p1, const Point2& p2, const Point2& p3, float s)
{
  const float s2 = s * s;
  const float s3 = s2 * s;
  const auto axis = [&](float a, float b, float c, float d)
  { return 0.5f * (2.0f * b + (c - a) * s + (2.0f * a - 5.0f * b + 4.0f * c - d) * s2 + (3.0f * b - a - 3.0f * c + d) * s3); };
  return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}

// Ids outside the table read as -1, the same as provinces in no group.
int32_t GroupOf(const std::vector<int32_t>& groupOfProvince, int32_t id)
{
  return id >= 0 && id < static_cast<int32_t>(groupOfProvince.size()) ? groupOfProvince[static_cast<size_t>(id)] : -1;
}

bool Inside(const CMap& map, const CMapNamePoint& p)
{
  return p.x >= 0 && p.y >= 0 && p.x < map.GetWidth() && p.y < map.GetHeight();
}

// The template under an inside point; null outside the map or where no province lies.
const CProvinceTemplate* TemplateAt(const CMap& map, const CMapNamePoint& p)
{
  return Inside(map, p) ? map.GetPixelTemplate(p.x, p.y) : nullptr;
}

// Room for the pixels of a straight line across the map, which visits at most width plus height of
// them; never less than its two ends.
int32_t Capacity(const CMap& map) { return std::max(2, map.GetWidth() + map.GetHeight()); }
} // namespace

// Defaulted here, where CPrimitivesContainer is a complete type, which destroying the held glyphs
// needs.
CMapName::CMapName() = default;
CMapName::~CMapName() = default;
CMapName::CMapName(CMapName&&) noexcept = default;
CMapName& CMapName::operator=(CMapName&&) noexcept = default;

// Finds the stretch of a rasterized line that best crosses the group, moves it to the front of
// points and returns its length. The rest of the array is then meaningless. A refX of -1 asks
// simply for the longest stretch; otherwise nearness to the reference point counts as well.
int32_t FindBestRun(const CMap& map, CMapNamePoint* points, int32_t count, const std::vector<int32_t>& groupOfProvince,
                    int32_t key, bool waterInside, bool waterAtEnds, int32_t refX, int32_t refY)
{
  if (points == nullptr || count <= 0)
    return 0;
  const auto matches = [&](const CMapNamePoint& p)
  {
    const CProvinceTemplate* place = TemplateAt(map, p);
    return place != nullptr && (place->IsLand() || waterAtEnds) && GroupOf(groupOfProvince, place->GetId()) == key;
  };
  // Trims both ends of the line to points inside the group, on land unless waterAtEnds allows
  // water. If no point qualifies, the whole line is searched with the looser test below.
  int32_t first = 0;
  int32_t last = count - 1;
  while (first < count && !matches(points[first]))
    ++first;
  if (first < count)
    while (last > first && !matches(points[last]))
      --last;
  else
    first = 0;
  // Between the trimmed ends lakes are accepted, and other water too if waterInside is set, so a
  // name may span a strait within its group. Another group's land ends the run.
  const auto continues = [&](const CMapNamePoint& p)
  {
    const CProvinceTemplate* place = TemplateAt(map, p);
    if (place == nullptr)
      return false;
    return GroupOf(groupOfProvince, place->GetId()) == key || place->IsLake() || (!place->IsLand() && waterInside);
  };
  const bool reference = refX != -1;
  int32_t bestStart = 0;
  int32_t bestLength = 0;
  int64_t bestDistance = INT_MAX;
  int32_t runStart = first;
  int32_t runLength = 0;
  int64_t runDistance = INT64_MAX;
  // Called whenever a run ends, to weigh it against the best so far; ties keep the earlier run.
  const auto compete = [&]()
  {
    if (runLength == 0)
      return;
    bool replace;
    if (!reference)
      replace = runLength > bestLength;
    else
    {
      float best = static_cast<float>(bestLength);
      float run = static_cast<float>(runLength);
      // The nearer of the two runs has its length raised by 1.4: a run of 10 points counts as 14
      // and beats a farther one of 12.
      if (runDistance < bestDistance)
        run *= NEARER_RUN_WEIGHT;
      else if (bestDistance < runDistance)
        best *= NEARER_RUN_WEIGHT;
      replace = static_cast<int32_t>(run) > static_cast<int32_t>(best);
    }
    if (replace)
    {
      bestStart = runStart;
      bestLength = runLength;
      bestDistance = runDistance;
    }
  };
  for (int32_t i = first; i <= last; ++i)
  {
    if (!continues(points[i]))
    {
      compete();
      runLength = 0;
      runDistance = INT64_MAX;
      continue;
    }
    if (runLength == 0)
      runStart = i;
    ++runLength;
    if (reference)
    {
      const int64_t dx = points[i].x - refX;
      const int64_t dy = points[i].y - refY;
      // A run's distance is that of its closest point, squared, in 64 bits so that large maps do
      // not overflow.
      runDistance = std::min(runDistance, dx * dx + dy * dy);
    }
  }
  // A run that reaches the last point meets no break in the loop, so it has to compete here.
  compete();
  // The run is moved within the same array and may overlap its target, hence memmove.
  if (bestLength > 0 && bestStart > 0)
    std::memmove(points, points + bestStart, static_cast<size_t>(bestLength) * sizeof(CMapNamePoint));
  return bestLength;
}

// Works in two passes. The first probes across the text at each glyph to find the middle of the
// area there; the second sets the glyphs on a curve through those findings. The vertices come in
// as straight text relative to position and are rewritten in place, still relative to it.
void BendMapName(const CMap& map, const int32_t areaBox[4], const CPoint<float> segment[2], const CString& text,
                 const std::vector<int32_t>& groupOfProvince, int32_t key, float* vertices, int32_t vertexCount,
                 const CPoint<float>& position, bool waterInside, bool waterAtEnds, const CBitmapFont& font)
{
  const int32_t glyphCount = vertexCount / GLYPH_VERTICES;
  if (vertices == nullptr || glyphCount <= 0)
    return;
  const float minX = static_cast<float>(areaBox[0]);
  const float minY = static_cast<float>(areaBox[1]);
  const float maxX = static_cast<float>(areaBox[2]);
  const float maxY = static_cast<float>(areaBox[3]);
  const auto vertex = [&](int32_t glyph, int32_t corner) -> float* {
    return vertices + (glyph * GLYPH_VERTICES + corner) * VERTEX_FLOATS;
  };
  std::vector<CMapNamePoint> probe(static_cast<size_t>(Capacity(map)));
  Point2 start;
  Point2 end;
  Point2 middle{0.0f, 0.0f};
  const float rise = segment[1].y - segment[0].y;
  for (int32_t g = 0; g < glyphCount; ++g)
  {
    const float* v0 = vertex(g, 0);
    const float* v3 = vertex(g, 3);
    // Vertices 0 and 3 are opposite corners, so their average is the glyph's centre. Adding
    // position turns it into map coordinates, with the map's y held in the third float.
    const Point2 c = {(v0[0] + v3[0]) * 0.5f + position.x, (v0[2] + v3[2]) * 0.5f + position.y};
    Point2 a;
    Point2 b;
    // For nearly level text the perpendicular is vertical; the slope below would divide by almost
    // zero.
    if (std::fabs(rise) <= 0.01f)
    {
      a = {c.x, minY};
      b = {c.x, maxY};
    }
    else
    {
      // The negative reciprocal of the text's slope: a segment from (0, 0) to (10, 5) gives -2.
      const float slope = -(segment[1].x - segment[0].x) / rise;
      const auto onLine = [&](float x)
      {
        Point2 p = {x, c.y + slope * (x - c.x)};
        // Where the perpendicular leaves the box at the top or bottom, y is held at the edge and x
        // is recomputed, so the point stays on the line. A slope of 0 has no such x and keeps its
        // point.
        const float clamped = std::clamp(p.y, minY, maxY);
        if (clamped != p.y && slope != 0.0f)
          p = {c.x + (clamped - c.y) / slope, clamped};
        return p;
      };
      a = onLine(minX);
      b = onLine(maxX);
    }
    const int32_t points = CBitmapFont::RasterizeLine(static_cast<int32_t>(a.x), static_cast<int32_t>(a.y),
                                                      static_cast<int32_t>(b.x), static_cast<int32_t>(b.y),
                                                      probe.data(), static_cast<int32_t>(probe.size()));
    // The glyph's centre is the reference, so the probe favours the part of the area beside the
    // text over a distant part on the same line.
    const int32_t run = FindBestRun(map, probe.data(), points, groupOfProvince, key, waterInside, waterAtEnds,
                                    static_cast<int32_t>(c.x), static_cast<int32_t>(c.y));
    // Where the probe finds nothing, the glyph's own centre stands in.
    Point2 m = c;
    if (run > 0)
      m = {(static_cast<float>(probe[0].x) + static_cast<float>(probe[static_cast<size_t>(run - 1)].x)) * 0.5f,
           (static_cast<float>(probe[0].y) + static_cast<float>(probe[static_cast<size_t>(run - 1)].y)) * 0.5f};
    // The ends of the curve move only half way to the area's middle, while the centre of the curve
    // below uses the full averages.
    const Point2 q = Mul(Add(m, c), 0.5f);
    if (g == 0)
      start = q;
    if (g == glyphCount - 1)
      end = q;
    middle = Add(middle, m);
  }
  middle = Mul(middle, 1.0f / static_cast<float>(glyphCount));
  // Outer control points continue the bend past each end by the turn the curve makes at its
  // middle. For a straight row with start (0, 0), middle (10, 0) and end (20, 0) the turn is 0 and
  // outerStart becomes (-10, 0).
  Point2 outerStart = Add(start, Rotate(Sub(start, middle), SignedAngle(Sub(middle, end), Sub(start, middle))));
  Point2 outerEnd = Add(end, Rotate(Sub(end, middle), SignedAngle(Sub(middle, start), Sub(end, middle))));
  // The text has to run from left to right; the outer points swap along, or the curve would bend
  // towards the wrong side.
  if (start.x > end.x)
  {
    std::swap(start, end);
    std::swap(outerStart, outerEnd);
  }
  // Two spans meet at the middle, the first for t up to 0.5 and the second beyond it.
  const auto curve = [&](float t, float s)
  {
    return t <= 0.5f ? CatmullRom(outerStart, start, middle, end, s) : CatmullRom(start, middle, end, outerEnd, s);
  };
  const int32_t length = text.GetLength();
  const char* chars = text.GetCharPtr();
  // g counts glyphs that have vertices while i counts characters. In "A B" the B is glyph 1 but
  // character 2, so it sits at the curve's end with t = 1.
  int32_t g = 0;
  for (int32_t i = 0; i < length && g < glyphCount; ++i)
  {
    const BitmapGlyph* glyph = font.GetGlyph(static_cast<uint8_t>(chars[i]));
    // Blanks have a glyph but no vertices: they space the curve's parameter only.
    if (glyph == nullptr || glyph->height == 0)
      continue;
    Point2 p;
    Point2 tangent;
    if (length == 1)
    {
      // A single glyph has no curve to follow: it sits on the segment's middle, along it.
      p = Mul(Add(segment[0], segment[1]), 0.5f);
      tangent = Sub(segment[1], segment[0]);
    }
    else
    {
      const float t = static_cast<float>(i) / static_cast<float>(length - 1);
      // Stretches each half of t to a full span: t = 0.75 is s = 0.5 on the second one.
      const float s = t <= 0.5f ? 2.0f * t : 2.0f * (t - 0.5f);
      p = curve(t, s);
      // The direction comes from a small step along the curve, taken backwards in the later half
      // so that s never leaves 0 to 1.
      tangent = s > 0.5f ? Sub(p, curve(t, s - 0.01f)) : Sub(curve(t, s + 0.01f), p);
    }
    const float tangentLength = Len(tangent);
    // Coinciding points give no direction; level text is the fallback and avoids a division by
    // zero.
    tangent = tangentLength > 0.0f ? Mul(tangent, 1.0f / tangentLength) : Point2{1.0f, 0.0f};
    const Point2 normal = {-tangent.y, tangent.x};
    float* v0 = vertex(g, 0);
    float* v1 = vertex(g, 1);
    float* v3 = vertex(g, 3);
    // Sizes, directions and the old centre are measured before the loop below, which overwrites
    // the very corners they are read from.
    const float halfA = 0.5f * std::hypot(v1[0] - v0[0], v1[2] - v0[2]);
    const float halfB = 0.5f * std::hypot(v3[0] - v1[0], v3[2] - v1[2]);
    // Each corner keeps its side of the glyph: along the text from vertex 0 to 1, across it from 1 to 3.
    const Point2 along = {v1[0] - v0[0], v1[2] - v0[2]};
    const Point2 across = {v3[0] - v1[0], v3[2] - v1[2]};
    const Point2 oldCentre = {(v0[0] + v3[0]) * 0.5f, (v0[2] + v3[2]) * 0.5f};
    const Point2 centre = Sub(p, position);
    for (int32_t corner = 0; corner < GLYPH_VERTICES; ++corner)
    {
      float* v = vertex(g, corner);
      const Point2 offset = {v[0] - oldCentre.x, v[2] - oldCentre.y};
      // The signs tell on which side of the old centre a corner lay, so the turned glyph keeps its
      // corner order and its texture is not mirrored.
      const float sa = offset.x * along.x + offset.y * along.y >= 0.0f ? 1.0f : -1.0f;
      const float sb = offset.x * across.x + offset.y * across.y >= 0.0f ? 1.0f : -1.0f;
      const Point2 at = Add(centre, Add(Mul(tangent, sa * halfA), Mul(normal, sb * halfB)));
      v[0] = at.x;
      v[1] = GLYPH_HEIGHT;
      v[2] = at.y;
    }
    ++g;
  }
}

// Fits two lines through the group's pixels, keeps the longer stretch inside the group, sizes the
// text to it and fills names[index]. Every failure returns before names is touched, so an existing
// slot then keeps its old content.
bool PlaceMapName(const SMapNameContext& context, const std::vector<int32_t>& groupOfProvince, int32_t key,
                  CBitmapFont* font, size_t index, const CMapNameEntry& entry, std::vector<CMapName>& names)
{
  if (context.map == nullptr || entry.name == nullptr || entry.name->IsEmpty())
    return false;
  const CMap& map = *context.map;
  const int32_t width = map.GetWidth();
  const int32_t height = map.GetHeight();
  // Sums in 64 bits: at x = 5000 and y = 2000 one product is 10 million, and 215 such pixels would
  // already overflow 32 bits.
  int64_t n = 0;
  int64_t sx = 0;
  int64_t sy = 0;
  int64_t sxy = 0;
  int64_t sxx = 0;
  int64_t syy = 0;
  int32_t box[4] = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int32_t id = 1; id < static_cast<int32_t>(groupOfProvince.size()); ++id)
  {
    if (groupOfProvince[static_cast<size_t>(id)] != key)
      continue;
    const CProvinceTemplate* place = map.GetTemplate(id);
    if (place == nullptr)
      continue;
    // Holds left, top, width and height. It is clipped to the map, and each pixel's id is tested
    // because the boxes of neighbouring provinces overlap.
    const int32_t* bounds = place->GetBoundingBox();
    const int32_t x0 = std::max(0, bounds[0]);
    const int32_t y0 = std::max(0, bounds[1]);
    const int32_t x1 = std::min(width, bounds[0] + bounds[2]);
    const int32_t y1 = std::min(height, bounds[1] + bounds[3]);
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = x0; x < x1; ++x)
      {
        if (map.GetProvinceIdAt(x, y) != id)
          continue;
        ++n;
        sx += x;
        sy += y;
        sxy += static_cast<int64_t>(x) * y;
        sxx += static_cast<int64_t>(x) * x;
        syy += static_cast<int64_t>(y) * y;
        box[0] = std::min(box[0], x);
        box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x);
        box[3] = std::max(box[3], y);
      }
  }
  if (n == 0)
    return false;
  const double meanX = static_cast<double>(sx) / static_cast<double>(n);
  const double meanY = static_cast<double>(sy) / static_cast<double>(n);
  // The usual regression sums scaled by n, kept in integers until the end. The pixels (0, 0), (1,
  // 1), (2, 2) give a covariance of 3 * 5 - 3 * 3 = 6 and a spread of 6, so slope 1.
  const double covariance = static_cast<double>(n * sxy - sx * sy);
  const double spreadX = static_cast<double>(n * sxx - sx * sx);
  const double spreadY = static_cast<double>(n * syy - sy * sy);
  // An area one pixel wide or high has no spread in that direction; slope 0 replaces the division
  // by zero.
  const double slopeA = spreadX != 0.0 ? covariance / spreadX : 0.0;
  const double slopeB = spreadY != 0.0 ? covariance / spreadY : 0.0;
  // The first line fits y from x and spans the box from left to right; the second fits x from y
  // and spans it from top to bottom, which suits tall areas.
  Point2 fitted[2][2] = {
      {{static_cast<float>(box[0]), static_cast<float>(meanY + slopeA * (box[0] - meanX))},
       {static_cast<float>(box[2]), static_cast<float>(meanY + slopeA * (box[2] - meanX))}},
      {{static_cast<float>(meanX + slopeB * (box[1] - meanY)), static_cast<float>(box[1])},
       {static_cast<float>(meanX + slopeB * (box[3] - meanY)), static_cast<float>(box[3])}}};
  // Starts as the fitted lines, which stay in use if no stretch of at least two points is found.
  Point2 best[2][2] = {{fitted[0][0], fitted[0][1]}, {fitted[1][0], fitted[1][1]}};
  int32_t bestLength[2] = {0, 0};
  std::vector<CMapNamePoint> points(static_cast<size_t>(Capacity(map)));
  // Tries each line three times: shifted 3 pixels to one side, unshifted, and shifted to the other
  // side. A parallel line may miss a bay or an enclave that cuts the fitted one.
  for (int32_t offset = -1; offset <= 1; ++offset)
    for (int32_t line = 0; line < 2; ++line)
    {
      Point2 a = fitted[line][0];
      Point2 b = fitted[line][1];
      if (offset != 0)
      {
        const Point2 direction = Sub(best[line][1], best[line][0]);
        const float length = Len(direction);
        if (length > 0.0f)
        {
          const Point2 shift = Mul({-direction.y / length, direction.x / length}, 3.0f * static_cast<float>(offset));
          a = Add(a, shift);
          b = Add(b, shift);
        }
      }
      // Only the low side is clamped; points past the far edges fail the Inside test in
      // FindBestRun and end the run there.
      a = {std::max(a.x, 0.0f), std::max(a.y, 0.0f)};
      b = {std::max(b.x, 0.0f), std::max(b.y, 0.0f)};
      const int32_t count = CBitmapFont::RasterizeLine(static_cast<int32_t>(a.x), static_cast<int32_t>(a.y),
                                                       static_cast<int32_t>(b.x), static_cast<int32_t>(b.y),
                                                       points.data(), static_cast<int32_t>(points.size()));
      const int32_t run =
          FindBestRun(map, points.data(), count, groupOfProvince, key, entry.waterInside, entry.waterAtEnds, -1, -1);
      // A single point has no direction, so a usable run has at least two.
      if (run >= 2 && run > bestLength[line])
      {
        bestLength[line] = run;
        best[line][0] = {static_cast<float>(points[0].x), static_cast<float>(points[0].y)};
        best[line][1] = {static_cast<float>(points[static_cast<size_t>(run - 1)].x),
                         static_cast<float>(points[static_cast<size_t>(run - 1)].y)};
      }
    }
  // Ordered by x, so the text reads from left to right.
  for (auto& segment : best)
    if (segment[0].x > segment[1].x)
      std::swap(segment[0], segment[1]);
  const auto squared = [](const Point2* s)
  {
    const Point2 d = Sub(s[1], s[0]);
    return d.x * d.x + d.y * d.y;
  };
  // With 100 for the first line, 110 for the second wins (12100 against 12000) while 109 does not
  // (11881), so of two nearly equal lines the flatter fit is taken.
  const Point2* chosen = squared(best[1]) >= LINE_B_PREFERENCE * squared(best[0]) ? best[1] : best[0];
  const float length = std::sqrt(squared(chosen));

  CString text = *entry.name;
  text.ToUpper();
  if (context.fontFor)
    if (CBitmapFont* other = context.fontFor(entry))
      font = other;
  if (font == nullptr)
    return false;
  const auto measure = [&](const CString& s)
  {
    CPoint<int16_t> size;
    font->MeasureText(s.GetCharPtr(), 100000, 100000, CPoint<int32_t>(0, 0), size);
    return size;
  };
  const CPoint<int16_t> size = measure(text);
  const float textWidth = static_cast<float>(size.x);
  const float textHeight = static_cast<float>(size.y);
  if (textWidth <= 0.0f || textHeight <= 0.0f || length <= 0.0f)
    return false;
  // Pixels over length give an average width: 2000 pixels along a line of 100 are 20 thick.
  const float thickness = static_cast<float>(n) / length;
  float scale = TEXT_SHARE * length / textWidth;
  const float byThickness = THICKNESS_SHARE * thickness / textHeight;
  // For text 200 wide and 40 high on that line, the length allows 0.35 and the thickness 0.25. The
  // smaller wins, and the length left over is filled by spacing the letters up to 70 / 0.25 = 280
  // unscaled units.
  if (byThickness < scale)
  {
    scale = byThickness;
    const float limit = TEXT_SHARE * length / byThickness;
    for (int32_t spacing = 1; spacing <= MAX_SPACING; ++spacing)
    {
      CString spaced;
      const int32_t count = text.GetLength();
      for (int32_t i = 0; i < count; ++i)
      {
        spaced += text[i];
        if (i + 1 < count)
          for (int32_t blank = 0; blank < spacing; ++blank)
            spaced += ' ';
      }
      // A candidate that reaches the limit is dropped, and the last one that fitted stays in text.
      if (static_cast<float>(measure(spaced).x) >= limit)
        break;
      text = spaced;
    }
  }
  if (scale == 0.0f)
    return false;

  // Grows the list only when the slot is new; an existing slot keeps its glyph container for
  // reuse.
  if (names.size() < index + 1)
    names.resize(index + 1);
  CMapName& name = names[index];
  name.font = font;
  name.set = context.set;
  Point2 direction = Sub(chosen[1], chosen[0]);
  direction = Mul(direction, 1.0f / length);
  const Vector3 along = {direction.x, 0.0f, direction.y};
  // The text's direction turned a quarter within the ground plane, where the map's y is the
  // world's z.
  const Vector3 up = {-along.z, 0.0f, along.x};
  const Point2 mid = Mul(Add(chosen[0], chosen[1]), 0.5f);
  // The anchor is set back by half the scaled text height, so that the line runs through the
  // middle of the letters and not along their edge.
  const float lift = textHeight * 0.5f * scale;
  name.x = mid.x - lift * up.x;
  name.z = mid.y - lift * up.z;

  // Uses the same test as BendMapName: glyphs without height get no vertices. The two have to
  // agree, or the buffer and the glyph count drift apart.
  int32_t drawn = 0;
  for (int32_t i = 0; i < text.GetLength(); ++i)
    if (const BitmapGlyph* glyph = font->GetGlyph(static_cast<uint8_t>(text[i])); glyph != nullptr && glyph->height != 0)
      ++drawn;
  std::vector<float> vertices(static_cast<size_t>(drawn * GLYPH_VERTICES * VERTEX_FLOATS));
  // Laid out around the origin; DrawNames moves the result to name.x and name.z.
  const int32_t written = font->LayoutText(vertices.data(), drawn * GLYPH_VERTICES, text.GetCharPtr(),
                                           Vector3(0.0f, 0.0f, 0.0f), up, along, scale * 20.0f, 100000.0f);
  const int32_t area[4] = {box[0], box[1], box[2], box[3]};
  BendMapName(map, area, chosen, text, groupOfProvince, key, vertices.data(), written, {name.x, name.z},
              entry.waterInside, entry.waterAtEnds, *font);
  // Begins inverted so that the first vertex sets both corners. Measured after the bending, since
  // that moves the glyphs.
  name.boxMin = {FLT_MAX, FLT_MAX, FLT_MAX};
  name.boxMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
  for (int32_t v = 0; v < written; ++v)
  {
    const float* at = &vertices[static_cast<size_t>(v * VERTEX_FLOATS)];
    name.boxMin = {std::min(name.boxMin.x, at[0]), std::min(name.boxMin.y, at[1]), std::min(name.boxMin.z, at[2])};
    name.boxMax = {std::max(name.boxMax.x, at[0]), std::max(name.boxMax.y, at[1]), std::max(name.boxMax.z, at[2])};
  }
  // Written once and kept through device resets, which the name sets outlive: the managed pool.
  if (!name.glyphs)
    name.glyphs = std::make_unique<CPrimitivesContainer>(true, CPrimitivesContainer::PRIMITIVE_LIST);
  name.glyphs->Release();
  // Without a device, or with nothing written, the name still counts as placed but has no
  // vertices.
  if (context.device != nullptr && written > 0 &&
      name.glyphs->CreateVertices(context.device, written, VERTEX_FLOATS * static_cast<int32_t>(sizeof(float)),
                                  NAME_FVF))
  {
    if (void* out = name.glyphs->LockVertices())
    {
      std::memcpy(out, vertices.data(), static_cast<size_t>(written * VERTEX_FLOATS) * sizeof(float));
      name.glyphs->UnlockVertices();
    }
  }
  return true;
}

// Places one name per key, using the first entry that carries it. The names vector may hold an
// earlier build, whose slots are reused.
void CreateMapNames(const SMapNameContext& context, const std::vector<CMapNameEntry>& entries, CBitmapFont* font,
                    std::vector<CMapName>& names)
{
  const int32_t provinces = context.map != nullptr ? context.map->GetProvinceCount() : 0;
  std::vector<int32_t> groupOfProvince(static_cast<size_t>(std::max(provinces, 0)), -1);
  for (const CMapNameEntry& entry : entries)
    if (entry.provinceId >= 0 && entry.provinceId < provinces)
      groupOfProvince[static_cast<size_t>(entry.provinceId)] = entry.key;
  size_t placed = 0;
  for (const CMapNameEntry& entry : entries)
  {
    // Entries whose group has already been dealt with find -1 here and are passed over: keys 1, 1,
    // 1, 2 lead to two placements.
    if (GroupOf(groupOfProvince, entry.provinceId) == -1 || entry.name == nullptr)
      continue;
    const int32_t key = entry.key;
    // Advances only on success, so the filled slots stay contiguous from 0.
    if (PlaceMapName(context, groupOfProvince, key, font, placed, entry, names))
      ++placed;
    // The group is struck out even when placing failed, so its other entries do not repeat the
    // same costly pixel scan.
    for (int32_t& group : groupOfProvince)
      if (group == key)
        group = -1;
  }
  // The swap also frees the memory, which clear() would keep. Otherwise leftovers from a longer
  // earlier build are cut off.
  if (placed == 0)
    std::vector<CMapName>().swap(names);
  else if (names.size() > placed)
    names.resize(placed);
}

// Moves the name's box by the same offset as the world matrix in DrawNames; the two must match, or
// names vanish while still on screen.
bool IsMapNameInView(const CRenderView& view, const CMapName& name, float originX, float originZ)
{
  const Vector3 at = {name.x - originX, DRAW_HEIGHT, name.z - originZ};
  return view.GetCamera().ClassifyBox(name.boxMin + at, name.boxMax + at) != 1;
}

// Draws each name relative to the origin given, so one at x = 1005.5 with an origin of 1000 lands
// at 5.5. The caller sets the texture factor beforehand and restores the depth states afterwards.
void DrawNames(IDirect3DDevice9* device, const TextureHandler& textures, const CRenderView& view,
               const std::vector<CMapName>& names, float originX, float originZ)
{
  if (device == nullptr || names.empty())
    return;
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // The names lie flat on the map and are drawn over it in list order, neither tested against the
  // depth buffer nor written to it.
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  // The texture factor multiplies the font's colour and alpha, which lets the caller fade the
  // whole set with one value.
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  for (const CMapName& name : names)
  {
    if (!name.glyphs || name.font == nullptr || !IsMapNameInView(view, name, originX, originZ))
      continue;
    device->SetTexture(0, textures.GetTexture(name.font->GetTextureIndex()));
    Matrix4 world;
    D3DXMatrixTranslation(&world, name.x - originX, DRAW_HEIGHT, name.z - originZ);
    device->SetTransform(D3DTS_WORLD, &world);
    name.glyphs->Draw(device);
  }
  // The second arguments go back to the current colour, so later draws do not pick up the names'
  // texture factor.
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}
