#include "graphics/shore.h"

namespace
{
struct SOffset
{
  int32_t dx;
  int32_t dy;
};

// A straight neighbour: where it lies, its base type, the two pixels beside it across the edge (A, B) and the
// two beside the land pixel on the same sides (SA, SB).
struct SStraight
{
  SOffset n;
  int32_t base;
  SOffset a, b, sa, sb;
  bool vertical;
};
constexpr SStraight STRAIGHT[4] = {
    {{0, 1}, 7, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}, true},
    {{0, -1}, 0, {-1, -1}, {1, -1}, {-1, 0}, {1, 0}, true},
    {{1, 0}, 14, {1, -1}, {1, 1}, {0, -1}, {0, 1}, false},
    {{-1, 0}, 21, {-1, -1}, {-1, 1}, {0, -1}, {0, 1}, false},
};

// A diagonal neighbour: where it lies, its base type, the two straight neighbours touching it and the two
// pairs of pixels that decide its records.
struct SDiagonal
{
  SOffset q;
  int32_t base;
  SOffset v, h;
  SOffset first[2], second[2];
};
constexpr SDiagonal DIAGONAL[4] = {
    {{-1, -1}, 34, {0, -1}, {-1, 0}, {{0, 1}, {-1, 1}}, {{1, -1}, {1, 0}}},
    {{1, -1}, 28, {0, -1}, {1, 0}, {{0, 1}, {1, 1}}, {{-1, 0}, {-1, -1}}},
    {{-1, 1}, 46, {0, 1}, {-1, 0}, {{1, 1}, {1, 0}}, {{-1, -1}, {0, -1}}},
    {{1, 1}, 40, {0, 1}, {1, 0}, {{-1, 1}, {-1, 0}}, {{0, -1}, {1, -1}}},
};
} // namespace

void AppendShoreWaves(int32_t x, int32_t y, int32_t width, int32_t height, const WaterTest& water,
                      std::vector<SShoreWave>& waves)
{
  if (x < 1 || x >= width - 1 || y < 1 || y >= height - 1)
    return;
  auto W = [&](const SOffset& o) { return water(x + o.dx, y + o.dy); };

  for (const SStraight& s : STRAIGHT)
  {
    if (!W(s.n))
      continue;
    const bool a = W(s.a);
    const bool b = W(s.b);
    const bool sa = W(s.sa);
    const bool sb = W(s.sb);
    int32_t type = 0;
    if (a && b)
    {
      // Down and up name the left side first, right and left the lower one.
      const bool third = s.vertical ? sa : sb;
      const bool fourth = s.vertical ? sb : sa;
      type = s.base + (sa && sb ? 2 : third ? 3 : fourth ? 4 : 0);
    }
    else if (!a && !b)
      type = s.base + 1;
    else
    {
      if (a ? sa : sb)
        continue;
      // Down and up: 5 on the right side, 6 on the left; right and left: 5 on the upper side, 6 on the lower.
      const bool fifth = s.vertical ? b : a;
      type = s.base + (fifth ? 5 : 6);
    }
    const int32_t kind = type - s.base;
    SShoreWave wave{x + s.n.dx, y + s.n.dy, type, 0.0f, 0.0f, 0.0f, 0.0f};
    if (s.vertical)
    {
      wave.y1 = wave.y2 = s.n.dy > 0 ? 0.5f : -0.5f;
      wave.x1 = water(x - 1, y) && (kind == 2 || kind == 3) ? -0.5f : 0.0f;
      wave.x2 = water(x + 1, y) && (kind == 2 || kind == 4) ? 0.5f : 0.0f;
    }
    else
    {
      wave.x1 = wave.x2 = s.n.dx > 0 ? 0.5f : -0.5f;
      wave.y1 = water(x, y + 1) && (kind == 2 || kind == 3) ? 0.5f : 0.0f;
      wave.y2 = water(x, y - 1) && (kind == 2 || kind == 4) ? -0.5f : 0.0f;
    }
    waves.push_back(wave);
  }

  for (const SDiagonal& d : DIAGONAL)
  {
    if (!W(d.q))
      continue;
    const bool v = W(d.v);
    const bool h = W(d.h);
    const float cx = 0.5f * static_cast<float>(d.q.dx);
    const float cy = 0.5f * static_cast<float>(d.q.dy);
    auto add = [&](int32_t type) { waves.push_back({x + d.q.dx, y + d.q.dy, d.base + type, cx, cy, cx, cy}); };
    if (v && h)
    {
      const bool f1 = W(d.first[0]) && W(d.first[1]);
      const bool f2 = W(d.second[0]) && W(d.second[1]);
      if (f1 || f2)
      {
        add(f1 ? 1 : 2);
        add(f2 ? 3 : 4);
      }
      else
        add(0);
    }
    else if (!v && !h)
      add(5);
  }
}

std::vector<int32_t> ClassifyShorePixel(int32_t x, int32_t y, int32_t width, int32_t height, const WaterTest& water)
{
  std::vector<int32_t> kinds;
  if (x < 1 || x >= width - 1 || y <= 0 || y >= height - 1)
    return kinds;
  auto W = [&](int32_t dx, int32_t dy) { return water(x + dx, y + dy); };
  if (W(0, 1) && W(-1, 1) && W(1, 1))
    kinds.push_back(3);
  if (W(0, -1) && W(-1, -1) && W(1, -1))
    kinds.push_back(4);
  if (W(1, 0) && W(1, -1) && W(1, 1))
    kinds.push_back(1);
  if (W(-1, 0) && W(-1, -1) && W(-1, 1))
    kinds.push_back(2);
  bool notch = false;
  if (W(0, -1) && !W(-1, -1) && !W(1, -1))
  {
    kinds.push_back(15);
    notch = true;
  }
  if (W(0, 1) && !W(-1, 1) && !W(1, 1))
  {
    kinds.push_back(14);
    notch = true;
  }
  if (W(-1, 0) && !W(-1, 1) && !W(-1, -1))
  {
    kinds.push_back(13);
    notch = true;
  }
  if (W(1, 0) && !W(1, 1) && !W(1, -1))
  {
    kinds.push_back(12);
    return kinds;
  }
  if (notch)
    return kinds;
  if (W(-1, -1) && W(0, -1) && W(-1, 0) && !W(-1, 1) && W(-2, 0))
    kinds.push_back(8);
  else if (W(1, -1) && W(0, -1) && W(1, 0) && !W(-1, -1) && W(0, -2))
    kinds.push_back(7);
  else if (W(-1, 1) && W(-1, 0) && !W(-1, -1))
    kinds.push_back(6);
  else if (W(1, 1) && W(1, 0) && !W(1, -1))
    kinds.push_back(5);
  if (W(-1, -1) && W(0, -1) && !W(1, -1) && W(0, -2))
    kinds.push_back(9);
  if (W(1, -1) && W(0, -1) && !W(-1, -1) && W(0, -2))
    kinds.push_back(10);
  if (W(1, 1) && W(0, 1) && !W(-1, 1) && W(0, 2))
    kinds.push_back(11);
  return kinds;
}
