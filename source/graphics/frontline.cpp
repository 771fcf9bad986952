/*
 * Turns a unit's plan and the map's adjacencies into the mesh of a front line. BuildFrontChains
 * collects provinces with the hostile neighbours along them, MergeFrontChains joins chains whose
 * ends meet, and FrontPathPoints makes a polyline of a chain. SmoothFrontPath and
 * SubdivideFrontPath round it, and BuildFrontRibbon gives it width. The functions share no state;
 * the first three depend on the numbering of FrontChain's starts, which counts from 1 and has one
 * entry more than there are provinces.
 */
#include "graphics/frontline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace
{
constexpr int32_t NONE = 0;
constexpr float EDGE_OFFSET = 3.0f;
constexpr int32_t SMOOTHING_PASSES = 2;

Vector2 Add(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
Vector2 Sub(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
Vector2 Scale(const Vector2& a, float k) { return {a.x * k, a.y * k}; }
float Length(const Vector2& a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// A zero vector stays zero: two points in one place give no direction.
Vector2 Unit(const Vector2& a)
{
  const float length = Length(a);
  return length > 0.0f ? Scale(a, 1.0f / length) : Vector2{};
}

// The adjacency entry of the province whose neighbour is the id; -1 for none.
int32_t EntryOf(const std::vector<int32_t>& neighbours, int32_t id)
{
  const auto found = std::find(neighbours.begin(), neighbours.end(), id);
  return found != neighbours.end() ? static_cast<int32_t>(found - neighbours.begin()) : -1;
}

// The dropped province's own start is left behind as the closing one and its enemies stay, so
// after Append it serves the same province at the head of the other chain.
void DropLastProvince(FrontChain& chain)
{
  chain.provinces.pop_back();
  chain.starts.pop_back();
}
} // namespace

void FrontChain::Reverse()
{
  std::reverse(provinces.begin(), provinces.end());
  std::reverse(starts.begin(), starts.end());
  std::reverse(enemies.begin(), enemies.end());
  const auto n = static_cast<int32_t>(enemies.size());
  // Enemy i has moved to n - 1 - i, and each province's end is now its start. With 5 enemies,
  // starts 1, 2, 5 were turned to 5, 2, 1 and become 1, 4, 5.
  for (int32_t& start : starts)
    start = n - start + 1;
}

// The other chain's first start is left out, as the closing start here stands for it. A doubled
// province or enemy must be dropped before the call, because n is the shift: with 4 enemies left,
// a start of 3 becomes 7.
void FrontChain::Append(const FrontChain& other)
{
  const auto n = static_cast<int32_t>(enemies.size());
  provinces.insert(provinces.end(), other.provinces.begin(), other.provinces.end());
  enemies.insert(enemies.end(), other.enemies.begin(), other.enemies.end());
  for (size_t t = 1; t < other.starts.size(); ++t)
    starts.push_back(n + other.starts[t]);
}

std::vector<FrontChain> BuildFrontChains(const std::vector<int32_t>& plan, const SFrontLineMap& map)
{
  const size_t count = plan.size();
  std::vector<std::vector<int32_t>> neighbours(count);
  std::vector<std::vector<bool>> used(count);
  std::vector<int32_t> hostile(count, 0);
  std::vector<int32_t> stamp(count, 0);
  for (size_t i = 0; i < count; ++i)
  {
    neighbours[i] = map.neighbours(plan[i]);
    used[i].assign(neighbours[i].size(), false);
    for (const int32_t neighbour : neighbours[i])
      hostile[i] += map.hostile(neighbour) ? 1 : 0;
  }
  std::vector<FrontChain> chains;
  int32_t counter = 0;
  for (;;)
  {
    ++counter;
    chains.emplace_back();
    FrontChain& chain = chains.back();
    int32_t previousEnemy = NONE;
    int32_t lastEnemy = NONE;
    int32_t previousProvince = NONE;
    size_t first = 0;
    while (first < count && hostile[first] <= 0)
      ++first;
    for (size_t i = first; i < count; ++i)
    {
      const int32_t province = plan[i];
      // A province not touching the last one is passed over and left for a later round. One that
      // touches it but lacks the shared enemy, or has used that entry, ends the chain.
      if (previousProvince != NONE && !map.adjacent(province, previousProvince))
        continue;
      if (previousEnemy != NONE)
      {
        // The province enters the chain through the enemy it shares with the one before.
        const int32_t entry = EntryOf(neighbours[i], previousEnemy);
        if (entry < 0 || used[i][static_cast<size_t>(entry)])
          break;
        used[i][static_cast<size_t>(entry)] = true;
        --hostile[i];
      }
      // Read before enemies are added: it is also the 1-based number of the enemy shared with the
      // previous province, which is not stored twice.
      const auto before = static_cast<int32_t>(chain.enemies.size());
      // Repeated because a fitting enemy may stand earlier in the list than the one it touches.
      // For neighbours 7, 9, 8, where 7 and 9 touch only 8, the first pass takes 7 and 8, the
      // second 9.
      for (bool took = true; took;)
      {
        took = false;
        for (size_t entry = 0; entry < neighbours[i].size(); ++entry)
        {
          const int32_t neighbour = neighbours[i][entry];
          if (used[i][entry] || hostile[i] < 1)
          {
            // Lists a province once a chain. After taking its first enemy it is listed on the next
            // pass at the latest, when that entry is found used.
            if (stamp[i] != counter)
            {
              stamp[i] = counter;
              chain.provinces.push_back(province);
              chain.starts.push_back(before);
            }
          }
          else if (map.hostile(neighbour) && (lastEnemy == NONE || map.adjacent(neighbour, lastEnemy)))
          {
            used[i][entry] = true;
            --hostile[i];
            chain.enemies.push_back(neighbour);
            previousEnemy = neighbour;
            lastEnemy = neighbour;
            took = true;
          }
        }
      }
      previousProvince = province;
    }
    chain.starts.push_back(static_cast<int32_t>(chain.enemies.size()));
    // The first province shares no enemy with an earlier one, so its 0 is raised to 1, which means
    // index 0.
    chain.starts[0] = 1;
    if (chain.enemies.empty())
      break;
  }
  if (!chains.empty() && chains.back().provinces.empty())
    chains.pop_back();
  return chains;
}

bool MergeFrontChains(std::vector<FrontChain>& chains, const SFrontLineMap& map)
{
  for (size_t a = 0; a < chains.size(); ++a)
  {
    FrontChain& first = chains[a];
    for (size_t b = 0; b < chains.size(); ++b)
    {
      FrontChain& second = chains[b];
      if (a == b || first.provinces.empty() || second.provinces.empty() || first.enemies.empty() ||
          second.enemies.empty())
        continue;
      const int32_t firstA = first.provinces.front();
      const int32_t lastA = first.provinces.back();
      const int32_t firstB = second.provinces.front();
      const int32_t lastB = second.provinces.back();
      const int32_t firstEnemyA = first.enemies.front();
      const int32_t lastEnemyA = first.enemies.back();
      const int32_t firstEnemyB = second.enemies.front();
      const int32_t lastEnemyB = second.enemies.back();
      bool joined = true;
      // Four cases meet in a shared province, the next four in a shared enemy. The reversals bring
      // the meeting ends to first's tail and second's head, and first gives up the doubled entry.
      if (lastA == firstB && map.adjacent(lastEnemyA, firstEnemyB))
        DropLastProvince(first);
      else if (firstA == firstB && map.adjacent(firstEnemyA, firstEnemyB))
      {
        first.Reverse();
        DropLastProvince(first);
      }
      else if (lastA == lastB && map.adjacent(lastEnemyA, lastEnemyB))
      {
        second.Reverse();
        DropLastProvince(first);
      }
      else if (firstA == lastB && map.adjacent(firstEnemyA, lastEnemyB))
      {
        first.Reverse();
        second.Reverse();
        DropLastProvince(first);
      }
      else if (map.adjacent(lastA, firstB) && lastEnemyA == firstEnemyB)
        first.enemies.pop_back();
      else if (map.adjacent(lastA, lastB) && lastEnemyA == lastEnemyB)
      {
        second.Reverse();
        first.enemies.pop_back();
      }
      else if (map.adjacent(firstA, firstB) && firstEnemyA == firstEnemyB)
      {
        first.Reverse();
        first.enemies.pop_back();
      }
      else if (map.adjacent(firstA, lastB) && firstEnemyA == lastEnemyB)
      {
        first.Reverse();
        second.Reverse();
        first.enemies.pop_back();
      }
      else
        joined = false;
      if (joined)
      {
        first.Append(second);
        // Marks the chain as used up. It is erased after the loops, since erasing here would upset
        // the references and indices in use.
        second.provinces.clear();
      }
    }
  }
  bool removed = false;
  for (size_t index = chains.size(); index-- > 0;)
    if (chains[index].provinces.empty())
    {
      chains.erase(chains.begin() + static_cast<std::ptrdiff_t>(index));
      removed = true;
    }
  return removed;
}

std::vector<Vector2> FrontPathPoints(const FrontChain& chain, const std::function<Vector2(int32_t)>& centre)
{
  std::vector<Vector2> points;
  const auto enemies = static_cast<int32_t>(chain.enemies.size());
  for (size_t j = 0; j < chain.provinces.size() && j + 1 < chain.starts.size(); ++j)
  {
    const Vector2 own = centre(chain.provinces[j]);
    // With starts 1, 3, 4 province 0 takes enemies 0 to 2 and province 1 takes 2 to 3; the shared
    // enemy gives a point with each.
    const int32_t from = std::max(chain.starts[j] - 1, 0);
    const int32_t to = std::min(chain.starts[j + 1] - 1, enemies - 1);
    for (int32_t k = from; k <= to; ++k)
    {
      const Vector2 enemy = centre(chain.enemies[static_cast<size_t>(k)]);
      points.push_back({own.x * 0.5f + enemy.x * 0.5f, own.y * 0.5f + enemy.y * 0.5f});
    }
  }
  return points;
}

void SmoothFrontPath(std::vector<Vector2>& points)
{
  const size_t count = points.size();
  if (count < 5)
    return;
  float strength = 1.0f;
  for (int32_t pass = 0; pass < SMOOTHING_PASSES; ++pass, strength *= 0.5f)
  {
    // All directions are taken before any point moves, so a pass does not depend on its order.
    // Points on a straight run stay, and no move is longer than 2 * strength.
    std::vector<Vector2> directions(count - 1);
    for (size_t t = 0; t + 1 < count; ++t)
      directions[t] = Unit(Sub(points[t + 1], points[t]));
    for (size_t t = 2; t + 3 <= count; ++t)
      points[t] = Add(points[t], Scale(Sub(directions[t], directions[t - 1]), strength));
  }
}

std::vector<Vector2> SubdivideFrontPath(const std::vector<Vector2>& points)
{
  const size_t count = points.size();
  if (count < 2)
    return points;
  std::vector<Vector2> out;
  out.reserve(2 * count - 2);
  out.push_back(points[0]);
  for (size_t t = 1; t + 1 < count; ++t)
  {
    // For (0, 0), (8, 0), (8, 8) the corner becomes (6, 0) and (8, 2).
    out.push_back(Add(Scale(points[t - 1], 0.25f), Scale(points[t], 0.75f)));
    out.push_back(Add(Scale(points[t], 0.75f), Scale(points[t + 1], 0.25f)));
  }
  out.push_back(points[count - 1]);
  return out;
}

void BuildFrontRibbon(const std::vector<Vector2>& points, std::vector<SFrontVertex>& vertices,
                      std::vector<uint16_t>& indices)
{
  vertices.clear();
  indices.clear();
  const size_t count = points.size();
  if (count < 2)
    return;
  std::vector<Vector2> normals(count - 1);
  for (size_t t = 0; t + 1 < count; ++t)
  {
    const Vector2 d = Sub(points[t + 1], points[t]);
    normals[t] = Unit({-d.y, d.x});
  }
  float distance = 0.0f;
  const auto pair = [&](const Vector2& point, const Vector2& normal)
  {
    const Vector2 low = Add(point, Scale(normal, -EDGE_OFFSET));
    const Vector2 high = Add(point, Scale(normal, EDGE_OFFSET));
    vertices.push_back({low.x, low.y, distance, 0.0f});
    vertices.push_back({high.x, high.y, distance, 1.0f});
  };
  for (size_t t = 0; t + 1 < count; ++t)
  {
    // The first point uses its only normal twice. The sum is scaled back to length 1, so the
    // offset stays the same at a bend, and distance grows after the pair because u is the length
    // up to this point.
    pair(points[t], Unit(Add(normals[t == 0 ? 0 : t - 1], normals[t])));
    distance += Length(Sub(points[t + 1], points[t]));
  }
  pair(points[count - 1], normals[count - 2]);
  for (size_t t = 0; t + 1 < count; ++t)
  {
    // Point t owns vertices 2t and 2t + 1; segment 0 gives triangles 0, 1, 2 and 1, 3, 2, wound
    // the same way. Sixteen-bit indices reach up to 32768 points.
    const auto base = static_cast<uint16_t>(2 * t);
    for (const uint16_t offset : {0, 1, 2, 1, 3, 2})
      indices.push_back(static_cast<uint16_t>(base + offset));
  }
}
