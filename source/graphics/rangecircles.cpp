// The province manager's range circles: radar coverage, the reach of air units and fleets and of nuclear
// weapons, each set for the player's country, made anew on every request. Radii are map pixels, a quarter drawn.
#include "graphics/provincemanager.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/building.h"
#include "graphics/areacircle.h"
#include "graphics/provinceobjects.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <algorithm>

namespace
{
constexpr float RADIUS_SCALE = 0.25f;
constexpr int32_t RANGE_LAYER = 16;
constexpr int32_t NUCLEAR_LAYER = 22;

CCountry* PlayerCountry()
{
  // Gives null when no game state exists yet. The methods below take null as having no circles to
  // draw.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetCountry().GetCountry() : nullptr;
}

// The largest value the sub-units give, in whole pixels.
template <typename Value> float Largest(const CUnit& unit, Value value)
{
  // The comparison stays in fixed point and is converted once at the end. The function passed in
  // has to return a CFixedPoint, because std::max needs both arguments to be of one type. A unit
  // without sub-units gives the starting value.
  CFixedPoint best;
  for (const auto& subUnit : unit.GetSubUnits())
    best = std::max(best, value(*subUnit));
  return best.Get();
}
} // namespace

void CProvinceManager::ClearCircles(std::vector<SMapCircleEntry>& circles)
{
  for (const SMapCircleEntry& entry : circles)
  {
    // Takes back the count PlaceCircle added for the same province. The two have to stay paired,
    // or the province's object count drifts with every request.
    AddObjectCount(entry.province, -1);
    entry.circle->SetEnabled(false);
    entry.circle->Detach();
    // The list owns its circles. They are disabled and detached while still valid, then deleted
    // through the graphics object if there is one, else directly.
    if (m_Graphics != nullptr)
      m_Graphics->DeleteObject(entry.circle, nullptr);
    else
      delete entry.circle;
  }
  // The entries' pointers are dangling by now, so the list has to be emptied before anyone walks
  // it again.
  circles.clear();
}

void CProvinceManager::PlaceCircle(std::vector<SMapCircleEntry>& circles, int32_t province, float x, float z,
                                   const CColor& colour, float radius, int32_t layer, bool alwaysVisible)
{
  // Tested before anything is allocated, so a province without an object leaves no stray circle
  // and no count behind.
  if (m_GraphicalMap == nullptr || m_GraphicalMap->GetProvinceObject(province) == nullptr)
    return;
  auto* circle = new CAreaCircleObject(m_Graphics, nullptr);
  circle->SetCircleColor(colour);
  // A radius of 200 map pixels becomes a scale of 50.
  circle->SetScale(radius * RADIUS_SCALE);
  circle->SetAlwaysVisible(alwaysVisible);
  m_GraphicalMap->GetLayer(layer).AddObject(circle);
  circle->SetEnabled(true);
  circle->Show();
  // x and z are offsets from the province's map position, not map coordinates. The callers
  // subtract that position first.
  circle->SetTranslation(Vector3{x, 0.0f, z});
  m_GraphicalMap->PlaceObjectAtProvince(province, circle, true);
  AddObjectCount(province, 1);
  // From here the list is what ClearCircles uses to find, uncount and delete the circle.
  circles.push_back({circle, province});
}

void CProvinceManager::CreateRadarStationObjects()
{
  // The old circles go before any check, so a request without a player country leaves none on the
  // map.
  ClearRadarCircles();
  const CCountry* country = PlayerCountry();
  const CBuilding* radar = CBuildingDataBase::GetInstance()->GetBuilding("radar_station");
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (country == nullptr || state == nullptr)
    return;
  // The define is a distance in thousandths of the discs' unit (200: a level-1 station reaches 50 and 70 pixels).
  const float reach = GetDefine(DEFINE_MILITARY_RADAR_RANGE).Get() / 1000.0f;
  for (const int32_t id : country->GetRadarProvinces())
  {
    const CProvince* province = state->GetProvince(id);
    const CProvinceGraphics* entry = Get(id);
    if (province == nullptr || entry == nullptr || province->GetTemplate() == nullptr)
      continue;
    // If the building is not in the database, a default-constructed point is used as the site.
    const CMapPoint site = radar != nullptr ? province->GetTemplate()->GetBuildingPosition(radar) : CMapPoint();
    const CPoint<int32_t> centre = entry->GetProvinceObject().GetMapPosition();
    // No province answers a radar multiplier above one yet: the level and the define alone.
    const float range =
        reach * province->GetProvinceModifier().GetValueFlexible(MODIFIER_RADAR_LEVEL).Get();
    // A province whose radar level is 0 gives a range of 0 and gets no circles.
    if (range <= 0.0f)
      continue;
    // A site at x = 105 in a province whose map position is x = 100 gives an offset of 5.
    const float x = site.x - static_cast<float>(centre.x);
    const float z = site.y - static_cast<float>(centre.y);
    // The lighter disc is the inner one and the darker the outer. With the define at 200 and level
    // 3 the range is 0.6, so the radii are 150 and 210 pixels, drawn at scales 37.5 and 52.5.
    PlaceCircle(m_RadarCircles, id, x, z, CColor(0.7f, 0.7f, 0.7f, 1.0f), range * 250.0f, RANGE_LAYER, false);
    PlaceCircle(m_RadarCircles, id, x, z, CColor(0.3f, 0.3f, 0.3f, 1.0f), range * 350.0f, RANGE_LAYER, false);
  }
}

void CProvinceManager::CreateUnitRangeCircles(int32_t kind)
{
  ClearUnitRangeCircles();
  const CCountry* country = PlayerCountry();
  // Kind 6 shows air units and kind 19 fleets. Any other kind merely clears the circles, since
  // that has already happened above.
  if (country == nullptr || (kind != 6 && kind != 19))
    return;
  for (const CUnit* unit : country->GetUnits())
  {
    const CProvince* location = unit != nullptr ? unit->GetLocation() : nullptr;
    const CProvinceGraphics* entry = location != nullptr ? Get(location->GetId()) : nullptr;
    if (entry == nullptr || location->GetTemplate() == nullptr)
      continue;
    const CPoint<int32_t> at = location->GetTemplate()->GetUnitPosition();
    const CPoint<int32_t> centre = entry->GetProvinceObject().GetMapPosition();
    const auto x = static_cast<float>(at.x - centre.x);
    const auto z = static_cast<float>(at.y - centre.y);
    const auto place = [&](const CColor& colour, float radius)
    {
      // A unit without the kind of range asked for gets no circle, for example a fleet that has no
      // working range against land.
      if (radius > 0.0f)
        PlaceCircle(m_UnitRangeCircles, location->GetId(), x, z, colour, radius, RANGE_LAYER, false);
    };
    // Aircraft at their base are left out here, unlike in CreateNuclearRangeCircles, which does
    // not ask whether they are at base.
    if (kind == 6 && unit->IsAir() && !unit->IsAtBase())
      place(CColor(0.3f, 0.3f, 0.3f, 1.0f),
            Largest(*unit, [](const CSubUnit& s) { return s.GetDefinition().GetRange(); }));
    // A fleet can get three circles around one centre: working naval range, working land range and
    // full naval range. If the largest working naval range is 30 and the undamaged one 40, the
    // first is drawn at 30 and the third at 40. Without damage those two coincide.
    if (kind == 19 && unit->IsNavy())
    {
      place(CColor(0.4f, 0.4f, 0.5f, 1.0f),
            Largest(*unit, [](const CSubUnit& s) { return s.GetWorkingWeaponRange(KEYWORD_NAVAL); }));
      place(CColor(0.4f, 0.5f, 0.4f, 1.0f),
            Largest(*unit, [](const CSubUnit& s) { return s.GetWorkingWeaponRange(KEYWORD_LAND); }));
      // The type's own reach where damage shortened the sub-unit's.
      place(CColor(0.8f, 0.7f, 0.7f, 1.0f),
            Largest(*unit, [](const CSubUnit& s)
                    { return std::max(s.GetWeaponRange(KEYWORD_NAVAL), s.GetWorkingWeaponRange(KEYWORD_NAVAL)); }));
    }
  }
}

void CProvinceManager::CreateNuclearRangeCircles()
{
  ClearNuclearRangeCircles();
  const CCountry* country = PlayerCountry();
  if (country == nullptr)
    return;
  for (const CUnit* unit : country->GetUnits())
  {
    const CProvince* location = unit != nullptr ? unit->GetLocation() : nullptr;
    const CProvinceGraphics* entry = location != nullptr ? Get(location->GetId()) : nullptr;
    if (entry == nullptr || location->GetTemplate() == nullptr)
      continue;
    // Stays 0 for units that are neither air nor navy and for those without nuclear arms, so the
    // test below skips them.
    float range = 0.0f;
    CColor colour;
    if (unit->IsAir())
    {
      colour = CColor(0.2f, 0.5f, 1.0f, 1.0f);
      // One carrier is enough to qualify the unit, but the range is the largest among all its
      // sub-units, whether or not that one carries the weapon.
      if (unit->CarriesNuclearWeapons())
        range = Largest(*unit, [](const CSubUnit& s) { return s.GetDefinition().GetRange(); });
    }
    else if (unit->IsNavy())
    {
      colour = CColor(0.3f, 0.5f, 1.0f, 1.0f);
      if (unit->HasMissileSubmarine())
        range = Largest(*unit, [](const CSubUnit& s) { return s.GetWeaponRange(KEYWORD_NUKES); });
    }
    if (range <= 0.0f)
      continue;
    const CPoint<int32_t> at = location->GetTemplate()->GetUnitPosition();
    const CPoint<int32_t> centre = entry->GetProvinceObject().GetMapPosition();
    // These circles go on a layer of their own and are marked always visible, in contrast to the
    // radar and unit range circles.
    PlaceCircle(m_NuclearRangeCircles, location->GetId(), static_cast<float>(at.x - centre.x),
                static_cast<float>(at.y - centre.y), colour, range, NUCLEAR_LAYER, true);
  }
}
