// What lies under a screen point of the map: a unit through its counter, or the province itself. A repeated click
// on the stack of the one selected unit walks on to the next unit of that stack.
#include "graphics/torgraphicalmap.h"

#include "combat/combat.h"
#include "config/settings.h"
#include "graphics/counter.h"
#include "graphics/mapbattledisplay.h"
#include "graphics/unitcounters.h"
#include "ingame/mapcamera.h"
#include "ingame/toridler.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "scene/renderview.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <vector>

namespace
{
// Above this camera height only bases and provinces are picked.
constexpr float PICK_UNITS_HEIGHT = 500.0f;
// The display level below which a stack is not picked from (unless the map shows every unit).
constexpr int32_t PICKABLE_DISPLAY_LEVEL = 2;

// Gives the one selected unit, or null when the selection holds none, several, or something other
// than an army, navy or air unit. PickInProvince uses it to tell a repeated click on a stack from
// a first one.
CUnit* SelectedUnitOf(const CSelection& selection)
{
  if (selection.GetCount() != 1)
    return nullptr;
  CSelectable* first = selection.GetFirst();
  const int32_t kind = first != nullptr ? first->GetSelectionKind() : SELECTION_DEFAULT;
  if (kind != SELECTION_ARMY && kind != SELECTION_NAVY && kind != SELECTION_AIR)
    return nullptr;
  return dynamic_cast<CUnit*>(first);
}
} // namespace

// Tries the province under the point first, then its neighbours in adjacency order, because a
// counter can overlap the ground next door. The first province that yields something wins; pick
// values are not compared between provinces. When none does, the province itself is the result. A
// null result with hit false means the point lies on no province.
CSelectable* CTorGraphicalMap::PickUnit(float x, float y, const CSelection& selection, bool& hit, int32_t& provinceId)
{
  hit = false;
  provinceId = 0;
  CProvinceGraphics* entry = PickProvince(x, y, m_View);
  if (entry == nullptr)
    return nullptr;
  hit = true;
  provinceId = entry->GetProvinceId();
  if (CSelectable* found = PickInProvince(entry, x, y, selection))
    return found;
  if (const CProvinceTemplate* provinceTemplate = entry->GetTemplate())
    for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies())
      if (CProvinceGraphics* neighbour = GetProvinceObject(adjacency.neighbour))
        if (CSelectable* found = PickInProvince(neighbour, x, y, selection))
        {
          // The id follows the object found, so it can differ from the province under the point.
          provinceId = adjacency.neighbour;
          return found;
        }
  return entry->GetProvince();
}

// Works in two modes. Without a candidate, the counter or battle object with the highest pick
// value wins. With one, the units of its stack are gathered and the one after it is returned. Null
// sends PickUnit on to the next neighbour.
CSelectable* CTorGraphicalMap::PickInProvince(CProvinceGraphics* entry, float x, float y, const CSelection& selection)
{
  CProvince* province = entry != nullptr ? entry->GetProvince() : nullptr;
  if (province == nullptr || m_ProvinceManager == nullptr)
    return nullptr;
  // The direction of the pick in view space; the counters' own test projects their quads instead.
  Vector3 direction{0.0f, 0.0f, 1.0f};
  if (m_View != nullptr)
  {
    const D3DVIEWPORT9 viewport = m_View->GetViewport();
    const Matrix4& projection = m_View->GetCamera().GetProjectionMatrix();
    // Both sizes and both projection scales are divisors below; if one is zero the direction stays
    // straight ahead.
    if (viewport.Width > 0 && viewport.Height > 0 && projection.m[0][0] != 0.0f && projection.m[1][1] != 0.0f)
    {
      // Maps the pixel to -1..1 and divides by the projection scale to undo the projection. In a
      // viewport 1000 wide, x = 750 gives 0.5 before that division. The y line is negated because
      // screen y grows downwards.
      direction.x = (2.0f * x / static_cast<float>(viewport.Width) - 1.0f) / projection.m[0][0];
      direction.y = -(2.0f * y / static_cast<float>(viewport.Height) - 1.0f) / projection.m[1][1];
    }
  }
  const Matrix4* viewMatrix = m_View != nullptr ? &m_View->GetCamera().GetViewMatrix() : nullptr;
  const auto pickValue = [&](CCounterObject* counter)
  { return counter->PickDistance(x, y, viewMatrix, direction.x, direction.y, direction.z, nullptr, false); };
  CUnitCounters& counters = m_ProvinceManager->GetUnitCounters();

  // The large air and naval base models come with the province icons: none to hit yet.
  CSelectable* result = nullptr;
  float best = 0.0f;
  CUnit* candidate = SelectedUnitOf(selection);
  if (candidate != nullptr)
  {
    // The selected unit counts as clicked again only if its counter is visible and under the
    // point. Otherwise the pick runs as if nothing were selected.
    CCounterObject* counter = counters.GetCounter(*candidate);
    if (counter == nullptr || !counter->IsVisible() || pickValue(counter) <= 0.0f)
      candidate = nullptr;
  }
  // The result is still null here, so from high up PickUnit ends at the province.
  if (m_Camera != nullptr && m_Camera->GetHeight() > PICK_UNITS_HEIGHT)
    return result;

  const std::vector<CUnit*>& units = province->GetUnitOrder();
  const auto count = static_cast<int32_t>(units.size());
  // An index outside the list falls back to 0; with no units, top is null and the index is not
  // used to read the list.
  const int32_t topIndex = entry->GetTopIndex() >= 0 && entry->GetTopIndex() < count ? entry->GetTopIndex() : 0;
  CUnit* top = count > 0 ? units[static_cast<size_t>(topIndex)] : nullptr;
  const CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  const bool countersShown = (options.GetLayerMask() & MASK_COUNTERS) != 0;
  const bool far = m_Camera != nullptr && m_Camera->GetHeight() > options.GetCounterDistance();
  const CTorIdler* idler = CTorIdler::GetCurrent();
  const bool everyUnit = idler != nullptr && idler->GetMapMode() == CProvinceGraphics::ALL_UNITS_MAP_MODE;
  const int32_t topLevel = top != nullptr ? counters.GetDisplayLevel(*top) : 0;

  std::vector<CUnit*> candidates;
  CUnit* lastShown = nullptr;
  bool walkEnded = false;
  for (int32_t kind = 0; kind < CProvinceGraphics::UNIT_KINDS && !walkEnded && countersShown; ++kind)
  {
    const CCounterStack* stack = entry->GetStack(kind);
    if (stack == nullptr)
      continue;
    for (CCounterObject* object : stack->GetCounters())
    {
      // Since best starts at 0, a miss is skipped, and on a tie the earlier hit stays. With a
      // candidate best is never raised, as the first usable hit ends the walk.
      const float value = pickValue(object);
      if (value <= best)
        continue;
      // Seen from afar, the stack answers as its top unit alone, unless that unit is selected or
      // at base.
      if (far && top != nullptr && !top->IsSelected() && !top->IsAtBase())
      {
        if (topLevel < PICKABLE_DISPLAY_LEVEL)
          break;
        if (candidate == nullptr)
        {
          if (object == counters.GetCounter(*top) && object->IsVisible())
          {
            result = top;
            best = value;
          }
          continue;
        }
        // The list then holds just the top unit, so a candidate other than it gets lastShown at
        // the end.
        candidates.push_back(top);
        if (object->IsVisible())
          lastShown = top;
        walkEnded = true;
        break;
      }
      if (topLevel < PICKABLE_DISPLAY_LEVEL && !everyUnit)
        break;
      // Starts at the top unit and wraps round: with 3 units and topIndex 2 the order is 2, 0, 1.
      // This is also the order in which repeated clicks walk.
      for (int32_t visited = 0; visited < count; ++visited)
      {
        CUnit* unit = units[static_cast<size_t>((topIndex + visited) % count)];
        if (unit == nullptr)
          continue;
        CCounterObject* counter = counters.GetCounter(*unit);
        if (candidate != nullptr)
        {
          // Only units sharing the candidate's location and owner, and not at base, belong to the
          // walk. A candidate standing elsewhere leaves the list empty, and the search passes to
          // the next province.
          if (unit->GetLocation() == candidate->GetLocation() && unit->GetOwner() == candidate->GetOwner() &&
              !unit->IsAtBase())
          {
            candidates.push_back(unit);
            if (counter != nullptr && counter->IsVisible())
              lastShown = unit;
          }
        }
        else if (counter == object && object->IsVisible())
        {
          result = unit;
          best = value;
        }
      }
      if (candidate != nullptr)
      {
        // One pass over the units has filled the list; going on to another counter under the point
        // would add the same units twice.
        walkEnded = true;
        break;
      }
    }
  }
  // The building models come with their object types; none to hit yet. A battle is picked by its status objects.
  if (candidate == nullptr)
  {
    // Battles compete with the unit found above through the same best value, so one must score
    // strictly higher to replace it. They are not considered during a walk through a stack.
    for (CCombat* combat : province->GetCombats())
      for (const CBattleDisplayObject* shown : {combat->GetStatusWindow(), combat->GetStatusClose()})
      {
        const auto* mapObject = dynamic_cast<const CMapBattleObject*>(shown);
        C3dObject* object = mapObject != nullptr ? mapObject->GetObject() : nullptr;
        if (object == nullptr || !object->IsVisible())
          continue;
        const float value =
            object->PickDistance(x, y, viewMatrix, direction.x, direction.y, direction.z, nullptr, false);
        if (value > best)
        {
          result = combat;
          best = value;
        }
      }
    return result;
  }
  // Steps to the unit after the candidate and wraps at the end: for A, B, C with C selected, index
  // 2 gives 3 % 3 = 0, so A. A unit alone in its list returns itself. If the candidate is not
  // listed, the last unit with a visible counter is returned, or null.
  for (size_t index = 0; index < candidates.size(); ++index)
    if (candidates[index] == candidate)
      return candidates[(index + 1) % candidates.size()];
  return lastShown;
}
