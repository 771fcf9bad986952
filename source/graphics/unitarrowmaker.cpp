/*
 * Turns routes given as province ids into lists of points in map units and builds ribbon arrows
 * from them. The makers first look up the arrow type and province templates, then collect ground
 * points, unrolling x across the map's wrap or, for convoys, cutting the route there. Extra points
 * draw the line out past its end, and Place positions, registers and shows the finished arrow.
 * Templates are checked before an arrow is allocated, so giving up on a route leaves nothing to
 * free.
 */
#include "graphics/unitarrowmaker.h"

#include "economy/convoy.h"
#include "economy/goodspool.h"
#include "graphics/provincegraphics.h"
#include "graphics/provincemanager.h"
#include "graphics/provinceobjects.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "graphics/unitarrow.h"
#include "map/mappoint.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "unit/unit.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr float LEAD_LENGTH = 5.0f;
constexpr float ORIGIN_DROP = 0.52f;
constexpr int32_t SUPPLY_STEPS = 10;

// A province without a graphics object and one without a template both give null, so callers have
// one test to make.
const CProvinceTemplate* TemplateOf(CTorGraphicalMap& map, int32_t id)
{
  const CProvinceGraphics* entry = map.GetProvinceObject(id);
  return entry != nullptr ? entry->GetTemplate() : nullptr;
}

Vector3 Ground(const CTorGraphicalMap& map, float x, float z) { return {x, map.GetGroundHeight(x, z), z}; }

// x moved by one map width towards the previous point when it lies more than half the map away: the arrow
// crosses the wrap the short way.
float Wrapped(const CTorGraphicalMap& map, float x, float previous)
{
  // With a width of 1000, a previous x of 950 and an x of 30, the gap of 920 exceeds 500 and the
  // result is 1030. Results may therefore lie outside the map's own range, and the next point must
  // be compared with this moved x, not the raw one. A gap of exactly half the width stays as it
  // is, and a zero width turns wrapping off.
  const float width = static_cast<float>(map.GetMapWidth());
  if (width > 0.0f && std::fabs(x - previous) > width * 0.5f)
    return x + (previous > x ? width : -width);
  return x;
}

// The template's y becomes the world's z. The height is left at 0, so a point meant for a ribbon
// still has to go through Ground.
Vector3 Centre(const CProvinceTemplate& provinceTemplate)
{
  return {static_cast<float>(provinceTemplate.GetCenterX()), 0.0f, static_cast<float>(provinceTemplate.GetCenterY())};
}

// A point 5 units beyond `end`, away from `from`; `end` itself when the two coincide.
Vector3 Lead(const Vector3& from, const Vector3& end)
{
  // The height is taken out of the direction, so the new point keeps the height of `end` and the 5
  // units are measured on the flat. From x 0 to x 20 the factor is 5 / 20, which gives x 25.
  Vector3 direction = end - from;
  direction.y = 0.0f;
  const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
  // Two points that differ only in height also count as coinciding; without this test the division
  // below would be by zero.
  if (length <= 0.0f)
    return end;
  return end + direction * (LEAD_LENGTH / length);
}

void AddLeads(std::vector<Vector3>& points)
{
  // Needs at least two points. Both leads are worked out before the insertion, which shifts the
  // indices; with exactly two points they extend the same segment in opposite directions.
  const Vector3 first = Lead(points[1], points[0]);
  const Vector3 last = Lead(points[points.size() - 2], points.back());
  points.insert(points.begin(), first);
  points.push_back(last);
}

CArrowType* FindArrowType(CTorGraphicalMap& map, const CString& type)
{
  // The cast also turns a name that belongs to another kind of object type into null, so callers
  // treat it like an unknown name.
  CTorGraphics* graphics = map.GetGraphics();
  return graphics != nullptr ? dynamic_cast<CArrowType*>(graphics->FindObjectType(type)) : nullptr;
}

// Offset by the first province's position, in the arrow layer (which owns it unless a list does), hung under that
// province and registered there.
CUnitArrow* Place(CTorGraphicalMap& map, CUnitArrow* arrow, int32_t province, bool listOwned = false,
                  float drop = ORIGIN_DROP)
{
  // The province must have a template: it is dereferenced untested, and each caller has checked it
  // beforehand.
  const CProvinceTemplate* origin = TemplateOf(map, province);
  const Vector3 centre = Centre(*origin);
  // The points are in map coordinates while the arrow hangs under a province, so that province's
  // centre is taken off again, even if the line starts at a unit's spot. A centre of 300, 200 with
  // the default drop gives -300, -0.52, -200.
  arrow->SetTranslation(Vector3{-centre.x, -drop, -centre.z});
  arrow->UpdateWorldMatrix();
  if (listOwned)
  {
    // The placement still queues it in the layer, which never deletes it.
    arrow->SetOwner(&map.GetLayer(UNIT_ARROW_LAYER));
    arrow->SetRegistry(&map.GetProvinceManager());
  }
  else
    map.GetLayer(UNIT_ARROW_LAYER).AddObject(arrow);
  map.PlaceObjectAtProvince(province, arrow, true);
  map.GetProvinceManager().RegisterObject(province, arrow);
  arrow->m_Progress = 1.0f;
  arrow->SetEnabled(true);
  arrow->Show();
  return arrow;
}
} // namespace

CUnitArrow* CreateUnitPathArrow(CTorGraphicalMap& map, const CUnit& unit, const std::vector<int32_t>& provinces,
                                const CString& type)
{
  CArrowType* arrowType = FindArrowType(map, type);
  if (arrowType == nullptr || provinces.size() < 2)
    return nullptr;
  const CProvinceTemplate* start = TemplateOf(map, provinces.front());
  const CProvinceTemplate* destination = TemplateOf(map, provinces.back());
  if (start == nullptr || destination == nullptr)
    return nullptr;
  std::vector<Vector3> points;
  const CPoint<int32_t> spot = start->GetUnitPosition();
  points.push_back(Ground(map, static_cast<float>(spot.x), static_cast<float>(spot.y)));
  for (size_t i = 1; i < provinces.size(); ++i)
  {
    // One province without a template abandons the whole route rather than leaving a gap in it.
    const CProvinceTemplate* step = TemplateOf(map, provinces[i]);
    if (step == nullptr)
      return nullptr;
    const Vector3 centre = Centre(*step);
    // Measured from the previous point as already moved, so a shift across the seam carries on
    // through the rest of the route.
    points.push_back(Ground(map, Wrapped(map, centre.x, points.back().x), centre.z));
  }
  // Fleets and what they carry end in the port, air units and what they carry at the air base.
  const CUnit* carrier = unit.GetTransportingUnit();
  // The carrier is null for a unit that travels by itself. The fleet is tested before the air
  // base, so an air unit carried by a fleet ends in the port.
  const bool byFleet = unit.IsNavy() || (carrier != nullptr && carrier->IsNavy());
  const bool byAir = unit.IsAir() || (carrier != nullptr && carrier->IsAir());
  const CProvince* target = destination->GetProvince();
  CMapPoint end;
  bool moved = false;
  if (byFleet)
  {
    end = CMapPoint(destination->GetDefaultPosition());
    moved = true;
  }
  else if (byAir && target != nullptr && target->GetAirBaseLevel() > CFixedPoint())
  {
    end = destination->GetAirBasePosition();
    moved = true;
  }
  // The port or air base replaces the last centre and comes in raw map coordinates, so it is
  // wrapped again, against the point before it. This has to precede AddLeads, which draws the line
  // out along the final segment.
  if (moved)
    points.back() = Ground(map, Wrapped(map, end.x, points[points.size() - 2].x), end.y);
  AddLeads(points);
  return Place(map, new CUnitArrow(arrowType, map.GetGraphics(), &map.GetLayer(UNIT_ARROW_LAYER), &map, points, true),
               provinces.front());
}

CUnitArrow* CreateProvincePathArrow(CTorGraphicalMap& map, const std::vector<int32_t>& provinces, const CString& type)
{
  CArrowType* arrowType = FindArrowType(map, type);
  if (arrowType == nullptr || provinces.size() < 2)
    return nullptr;
  std::vector<Vector3> points;
  for (const int32_t province : provinces)
  {
    const CProvinceTemplate* step = TemplateOf(map, province);
    if (step == nullptr)
      return nullptr;
    const Vector3 centre = Centre(*step);
    points.push_back(Ground(map, points.empty() ? centre.x : Wrapped(map, centre.x, points.back().x), centre.z));
  }
  const Vector3& previous = points[points.size() - 2];
  const Vector3& last = points.back();
  const auto beyond = [](float end, float from)
  {
    // Both ends are cut to whole units first and the quarter is truncated towards zero: from 100
    // to 130 gives 137, from 130 to 100 gives 93. A difference below 4 adds nothing.
    const auto whole = static_cast<int32_t>(end);
    return static_cast<float>(whole + (whole - static_cast<int32_t>(from)) / 4);
  };
  // `previous` and `last` refer into the vector, so both coordinates are taken before push_back,
  // which may move its contents.
  const float x = beyond(last.x, previous.x);
  const float z = beyond(last.z, previous.z);
  points.push_back(Ground(map, x, z));
  return Place(map, new CUnitArrow(arrowType, map.GetGraphics(), &map.GetLayer(UNIT_ARROW_LAYER), &map, points, true),
               provinces.front(), true);
}

CUnitArrow* CreateUnitSupplyArrow(CTorGraphicalMap& map, const CUnit& unit, const CProvince* supplier, int32_t index)
{
  const CProvince* location = unit.GetLocation();
  // A supplier with id 0 counts as no supplier.
  if (supplier == nullptr || supplier->GetId() == 0 || location == nullptr)
    return nullptr;
  const CProvinceTemplate* from = TemplateOf(map, supplier->GetId());
  const CProvinceTemplate* to = TemplateOf(map, location->GetId());
  const CFixedPoint supplies = unit.GetSupplies();
  // A raw value of 1000 stands for 1.0, so 400 is 0.4 and gives the warning arrow. Zero is tested
  // first because it would also pass the second test.
  const CString type = supplies <= CFixedPoint()                   ? CString("attackArrow")
                       : supplies < CFixedPoint::FromRaw(1000) ? CString("SupplyWarningArrow")
                                                               : CString("moveArrow");
  CArrowType* arrowType = FindArrowType(map, type);
  if (from == nullptr || to == nullptr || arrowType == nullptr)
    return nullptr;
  const CPoint<int32_t> spot = from->GetUnitPosition();
  // Only the start is shifted by the index; the line still ends at the unshifted centre.
  const int32_t startX = spot.x + 2 * index;
  const int32_t startZ = spot.y + 2 * index;
  std::vector<Vector3> points{Ground(map, static_cast<float>(startX), static_cast<float>(startZ))};
  const Vector3 centre = Centre(*to);
  const int32_t endX = static_cast<int32_t>(Wrapped(map, centre.x, static_cast<float>(startX)));
  const int32_t endZ = static_cast<int32_t>(centre.z);
  // Whole steps: the truncated tenth of the distance with its sign.
  const int32_t stepX = (endX - startX) / SUPPLY_STEPS;
  const int32_t stepZ = (endZ - startZ) / SUPPLY_STEPS;
  for (int32_t step = 1; step <= SUPPLY_STEPS; ++step)
    points.push_back(Ground(map, static_cast<float>(startX + step * stepX), static_cast<float>(startZ + step * stepZ)));
  // A tenth step that reaches the centre already: the centre again would make a near pair, and the filter
  // would drop both, ending the line a step short.
  if (startX + SUPPLY_STEPS * stepX != endX || startZ + SUPPLY_STEPS * stepZ != endZ)
    points.push_back(Ground(map, static_cast<float>(endX), static_cast<float>(endZ)));
  AddLeads(points);
  auto* arrow =
      new CUnitArrow(arrowType, map.GetGraphics(), &map.GetLayer(UNIT_ARROW_LAYER), &map, points, false, true);
  return Place(map, arrow, supplier->GetId());
}

namespace
{
constexpr int32_t SUPPLY_CONVOY_OFFSET = 3;

CString ConvoyArrowType(const CConvoy& convoy, const CProvince* destination)
{
  if (!convoy.IsSupplyConvoy() || destination == nullptr)
    return CString("moveArrow");
  const auto amount = [](CFixedPoint value) { return static_cast<float>(value.GetRaw()) / 1000.0f; };
  const float supplies = amount(convoy.GetDaily().Get(GOODS_SUPPLIES));
  const float fuel = amount(convoy.GetDaily().Get(GOODS_FUEL));
  const float wantedSupplies = amount(destination->GetPool().Get(GOODS_SUPPLIES));
  const float wantedFuel = amount(destination->GetPool().Get(GOODS_FUEL));
  // Both goods must reach their mark. An empty pool asks for nothing, so even a convoy delivering
  // nothing gets the plain arrow.
  if (supplies >= wantedSupplies && fuel >= wantedFuel)
    return CString("moveArrow");
  // With 100 supplies and 50 fuel in the pool the marks are 2 and 1: a daily 3 and 1 gives the
  // warning arrow, a daily 1 and 1 the attack arrow.
  if (supplies >= wantedSupplies / 50.0f && fuel >= wantedFuel / 50.0f)
    return CString("SupplyWarningArrow");
  return CString("attackArrow");
}
} // namespace

std::vector<CUnitArrow*> CreateConvoyArrows(CTorGraphicalMap& map, const CConvoy& convoy, float drop)
{
  std::vector<CUnitArrow*> arrows;
  const CProvinceTemplate* end = TemplateOf(map, convoy.GetEndProvince());
  // An end province without a template is passed on as a null destination, which selects
  // "moveArrow".
  CArrowType* arrowType = FindArrowType(map, ConvoyArrowType(convoy, end != nullptr ? end->GetProvince() : nullptr));
  if (arrowType == nullptr || convoy.GetPath().empty())
    return arrows;
  const int32_t offset = convoy.IsSupplyConvoy() ? SUPPLY_CONVOY_OFFSET : 0;
  const int32_t width = map.GetMapWidth();
  const auto close = [&](std::vector<Vector3>& points, int32_t anchor)
  {
    // Ends one run of points as an arrow; a run of fewer than two points, or an anchor without a
    // template, yields none.
    const CProvinceTemplate* origin = TemplateOf(map, anchor);
    if (origin == nullptr || points.size() < 2)
      return;
    auto* arrow = new CUnitArrow(arrowType, map.GetGraphics(), &map.GetLayer(UNIT_ARROW_LAYER), &map, points, true);
    // The layer holds it; deleting it takes it out of the province's objects as well.
    arrow->SetRegistry(&map.GetProvinceManager());
    arrows.push_back(Place(map, arrow, anchor, false, drop));
  };
  // The path does not have to name the start: the first step runs from the start province to the
  // path's first entry.
  int32_t current = convoy.GetStartProvince();
  std::vector<Vector3> points;
  const std::vector<int32_t>& path = convoy.GetPath();
  for (size_t step = 0; step < path.size(); ++step)
  {
    const int32_t next = path[step];
    const CProvinceTemplate* here = TemplateOf(map, current);
    const CProvinceTemplate* there = TemplateOf(map, next);
    // Arrows already closed are still returned; the points of the unfinished run are dropped.
    if (here == nullptr || there == nullptr)
      break;
    CPoint<int32_t> from{here->GetCenterX() + offset, here->GetCenterY() + offset};
    CPoint<int32_t> to{there->GetCenterX() + offset, there->GetCenterY() + offset};
    // Leaving land or reaching it, the route runs through the port.
    if (here->IsLand() && !there->IsLand())
      from = here->GetNavalBasePosition().ToIntPoint();
    else if (!here->IsLand() && there->IsLand())
      to = there->GetNavalBasePosition().ToIntPoint();
    // Each step adds only its start, because its end comes in as the next step's start.
    points.push_back(Ground(map, static_cast<float>(from.x), static_cast<float>(from.y)));
    if (width > 0 && std::abs(from.x - to.x) > width / 2)
    {
      // With a width of 1000, from 950 to 30, `across` is 1030 and d.x is 80, so this run ends at
      // 1050. The height for that point is read at x 50, the same ground one map width back.
      const CPoint<int32_t> across{from.x < to.x ? to.x - width : to.x + width, to.y};
      const CPoint<int32_t> d{across.x - from.x, across.y - from.y};
      points.push_back(Ground(map, static_cast<float>(across.x), static_cast<float>(across.y)));
      const CPoint<int32_t> beyond{to.x + d.x / 4, to.y + d.y / 4};
      points.push_back({static_cast<float>(across.x + d.x / 4), map.GetGroundHeight(static_cast<float>(beyond.x), static_cast<float>(beyond.y)),
                        static_cast<float>(beyond.y)});
      close(points, current);
      points = {Ground(map, static_cast<float>(beyond.x), static_cast<float>(beyond.y))};
    }
    // No further step will add the end of the last one, so it is added here.
    if (step + 1 == path.size())
    {
      points.push_back(Ground(map, static_cast<float>(to.x), static_cast<float>(to.y)));
      points.push_back(Ground(map, static_cast<float>(to.x + (to.x - from.x) / 4), static_cast<float>(to.y + (to.y - from.y) / 4)));
      close(points, current);
    }
    current = next;
  }
  return arrows;
}
