#include "graphics/provincegraphics.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "country/country.h"
#include "economy/building.h"
#include "graphics/counter.h"
#include "graphics/provinceobjects.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "graphics/unitcounters.h"
#include "ingame/toridler.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "scene/3dobject.h"
#include "scene/scene.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <set>

namespace
{
// Where each kind's stack stands beside the province's unit position: theatres behind, armies left, divisions
// on it, fleets right and air groups right and behind.
constexpr float STACK_OFFSETS[CProvinceGraphics::UNIT_KINDS][2] = {
    {0.0f, 3.0f}, {-2.5f, 0.0f}, {0.0f, 0.0f}, {2.5f, -1.0f}, {2.5f, 2.0f}};

// The map layer that holds the counter stacks.
constexpr int32_t COUNTER_LAYER = 7;
// The map layer of the capitals' and the buildings' models.
constexpr int32_t BUILDING_LAYER = 15;
} // namespace

CProvinceGraphics::CProvinceGraphics(CProvinceTemplate* provinceTemplate, CProvince* province,
                                     CProvinceCollisionObject* object)
    : m_Template(provinceTemplate), m_Province(province), m_Object(object), m_UpdateCounter(s_LiveCount % PERIOD),
      m_LastColourCountry("NONE", -1)
{
  ++s_LiveCount;
}

CProvinceGraphics::~CProvinceGraphics()
{
  // A stack in the counter layer belongs to its scene until it is taken out.
  for (auto& stack : m_Stacks)
    if (stack != nullptr)
    {
      if (CScene* owner = stack->GetOwner())
        owner->RemoveObject(stack.get());
      stack->Detach();
    }
  delete m_Object;
  --s_LiveCount;
}

int32_t CProvinceGraphics::GetProvinceId() const { return m_Object->GetProvinceId(); }

CProvinceGraphics::SViewer CProvinceGraphics::GetCurrentViewer()
{
  SViewer viewer;
  if (const CTorIdler* idler = CTorIdler::GetCurrent())
  {
    viewer.player = idler->GetPlayerTag();
    viewer.mapMode = idler->GetMapMode();
  }
  viewer.fogOfWar = CCurrentGameState::GetInstance()->IsFogOfWar();
  return viewer;
}

bool CProvinceGraphics::IsInPlayersCombat(const CUnit& unit, const CCountryTag& player)
{
  if (player.IsNull())
    return false;
  for (CCombat* combat : unit.GetCombats())
  {
    if (combat == nullptr)
      continue;
    // A battle without attacker is reported once, not once per frame.
    bool& reported = m_ReportedCombats[combat];
    if (reported)
      continue;
    CCombatant* attacker = combat->GetAttacker();
    if (attacker == nullptr)
    {
      reported = true;
      continue;
    }
    const CCombatant* defender = combat->GetDefender();
    if (attacker->GetCountries().Contains(player) || (defender != nullptr && defender->GetCountries().Contains(player)))
      return true;
  }
  return false;
}

void CProvinceGraphics::Update(CTorGraphics* graphics, CTorGraphicalMap* map, CUnitCounters& counters,
                               const SViewer& viewer, bool far)
{
  m_Changed = 0;
  // Step 1: the animated map texts come with their animation; there are none to run.
  if (m_Province != nullptr)
  {
    // The province's display level: the highest of its units'.
    int32_t level = viewer.fogOfWar ? m_UnitDisplayLevel : CUnitCounters::FULL_DISPLAY_LEVEL;
    std::vector<CUnit*>& stack = m_Province->GetUnitOrder();
    for (const CUnit* unit : stack)
      if (unit != nullptr && counters.GetCounter(*unit) != nullptr)
        level = std::max(level, counters.UpdateDisplayLevel(*unit, viewer.player, viewer.fogOfWar, m_UnitDisplayLevel));
    m_UnitDisplayLevel = level;

    // Step 2: units without a counter of their own.
    for (const CUnit* unit : m_Province->GetUnitOrder2())
      if (unit != nullptr)
        if (CCounterObject* counter = counters.GetCounter(*unit))
        {
          if (counter->IsVisible())
            counters.UpdateCounter(*unit, TIME_STEP, far, 0, false, viewer.player, viewer.fogOfWar, level);
          counter->Hide();
        }

    // Step 3: the stack, from the unit at the top index round to the one before it.
    std::set<const CCombat*> combatsSeen;
    const auto count = static_cast<int32_t>(stack.size());
    if (m_TopIndex < 0 || m_TopIndex >= count)
      m_TopIndex = 0;
    // The selected unit stands for its stack, as the province's current unit.
    for (int32_t index = 0; index < count; ++index)
      if (const CUnit* unit = stack[static_cast<size_t>(index)]; unit != nullptr && unit->IsSelected() && !unit->IsMoving())
      {
        m_TopIndex = index;
        break;
      }
    const int32_t first = m_TopIndex;
    const bool everyUnit = viewer.mapMode == ALL_UNITS_MAP_MODE || level >= 2;
    for (int32_t visited = 0; visited < count; ++visited)
    {
      const int32_t index = (first + visited) % count;
      const CUnit* unit = stack[static_cast<size_t>(index)];
      if (unit == nullptr)
        continue;
      for (CCombat* combat : unit->GetCombats())
        combatsSeen.insert(combat);
      counters.UpdateCounter(*unit, TIME_STEP, far, count - 1 - visited, true, viewer.player, viewer.fogOfWar, level);
      CCounterObject* counter = counters.GetCounter(*unit);
      if (counter == nullptr)
        continue;
      if (!everyUnit && !IsInPlayersCombat(*unit, viewer.player))
      {
        counter->Hide();
        continue;
      }
      if (unit->IsAtBase())
      {
        counter->Hide();
        if (index == m_TopIndex)
          m_TopIndex = (m_TopIndex + 1) % count;
        continue;
      }
      if (index == m_TopIndex)
      {
        if (visited != 0 && unit->IsArmy() && unit->IsTransported())
          counter->Hide();
        else
        {
          counter->Show();
          if (unit->IsMoving())
            m_TopIndex = (m_TopIndex + 1) % count;
        }
      }
      else if (unit->IsMoving())
        counter->Show();
      else
        counter->Hide();
    }
    // Battles that ended leave the record of reports.
    for (auto entry = m_ReportedCombats.begin(); entry != m_ReportedCombats.end();)
      entry = combatsSeen.count(entry->first) == 0 ? m_ReportedCombats.erase(entry) : std::next(entry);
    UpdateStacks(graphics, map, counters);
  }
  ++m_UpdateCounter;

  // Steps 4 to 6: the weather model and the nuclear icon come with their object types.
  UpdateWeatherModel();
  SetNuclearIcons();

  const bool owned = m_Province != nullptr && !m_Province->GetOwner().IsNull() && !m_Province->GetController().IsNull();
  if (owned)
  {
    if (viewer.placementTool)
      RunPeriodicWork(graphics, map, viewer, false);
    else if (m_UpdateCounter % PERIOD == 0)
      RunPeriodicWork(graphics, map, viewer, true);
  }
  else
    DropOwnerModels();
}

void CProvinceGraphics::UpdateStacks(CTorGraphics* graphics, CTorGraphicalMap* map, CUnitCounters& counters)
{
  std::map<int32_t, int32_t> present;
  for (const CUnit* unit : m_Province->GetUnitOrder())
  {
    CCounterObject* counter = unit != nullptr ? counters.GetCounter(*unit) : nullptr;
    if (counter == nullptr)
      continue;
    const int32_t id = static_cast<int32_t>(unit->GetId().GetNumber());
    const int32_t kind = unit->GetUnitKind();
    present[id] = kind;
    const auto known = m_StackedUnits.find(id);
    if (known != m_StackedUnits.end() && known->second == kind)
      continue;
    if (known != m_StackedUnits.end())
      m_Stacks[static_cast<size_t>(known->second)]->RemoveCounter(id);
    auto& stack = m_Stacks[static_cast<size_t>(kind)];
    if (stack == nullptr)
    {
      stack = std::make_unique<CCounterStack>();
      Matrix4 local;
      if (m_Template != nullptr)
      {
        const CPoint<int32_t> position = m_Template->GetUnitPosition();
        const CPoint<int32_t> centre = m_Object->GetMapPosition();
        local.m[3][0] = static_cast<float>(position.x - centre.x) + STACK_OFFSETS[kind][0];
        local.m[3][2] = static_cast<float>(position.y - centre.y) + STACK_OFFSETS[kind][1];
      }
      stack->SetLocalMatrix(local);
      if (map != nullptr)
      {
        map->GetLayer(COUNTER_LAYER).AddObject(stack.get());
        map->PlaceObjectAtProvinceEntry(this, stack.get(), true);
      }
      else
      {
        stack->SetWorldMatrix(local * m_Object->GetWorldMatrix());
        stack->AttachTo(m_Object);
      }
    }
    stack->AddCounter(id, 0, counter);
  }
  for (auto entry = m_StackedUnits.begin(); entry != m_StackedUnits.end(); ++entry)
    if (present.count(entry->first) == 0)
      m_Stacks[static_cast<size_t>(entry->second)]->RemoveCounter(entry->first);
  m_StackedUnits = std::move(present);
  // The stacks of a province out of view queue no counters.
  const bool inView = m_Object->IsVisible();
  for (auto& stack : m_Stacks)
    if (stack != nullptr)
    {
      stack->SortCounters();
      if (inView)
        stack->Show();
      else
        stack->Hide();
    }
}

void CProvinceGraphics::RunPeriodicWork(CTorGraphics* graphics, CTorGraphicalMap* map, const SViewer& viewer,
                                        bool activity)
{
  ++m_PeriodicRuns;
  m_UpdateCounter = 0;
  UpdateProvinceBuildingModels(graphics, map, viewer);
}

void CProvinceGraphics::RefreshModels(CTorGraphics* graphics, CTorGraphicalMap* map, const SViewer& viewer)
{
  const bool owned = m_Province != nullptr && !m_Province->GetOwner().IsNull();
  if (owned)
    UpdateProvinceBuildingModels(graphics, map, viewer);
  else
    DropOwnerModels();
}

void CProvinceGraphics::DropOwnerModels()
{
  m_LastColourCountry = CCountryTag();
  DeleteModel(m_CapitalModel);
  for (C3dObject*& model : m_BuildingModels)
    DeleteModel(model);
}

C3dObject* CProvinceGraphics::GetBuildingModel(int32_t type) const
{
  return type >= 0 && static_cast<size_t>(type) < m_BuildingModels.size() ? m_BuildingModels[static_cast<size_t>(type)]
                                                                           : nullptr;
}

void CProvinceGraphics::DeleteModel(C3dObject*& model)
{
  if (model == nullptr)
    return;
  if (m_ModelGraphics != nullptr)
    m_ModelGraphics->DeleteObject(model, nullptr);
  else
  {
    if (CScene* owner = model->GetOwner())
      owner->RemoveObject(model);
    model->Detach();
    delete model;
  }
  model = nullptr;
}

C3dObject* CProvinceGraphics::CreateModel(CTorGraphics* graphics, CTorGraphicalMap* map, const CString& type,
                                          int32_t layer, float x, float z, float lift)
{
  if (graphics == nullptr || map == nullptr)
    return nullptr;
  C3dObject* model = graphics->CreateObject(type, &map->GetLayer(layer));
  if (model == nullptr)
    return nullptr;
  m_ModelGraphics = graphics;
  // The type's own scale stays in the matrix; only the place is set.
  Matrix4 local = model->GetLocalMatrix();
  const CPoint<int32_t> centre = m_Object->GetMapPosition();
  local.m[3][0] = x - static_cast<float>(centre.x);
  local.m[3][1] = 0.0f;
  local.m[3][2] = z - static_cast<float>(centre.y);
  model->SetLocalMatrix(local);
  model->Show();
  map->PlaceObjectAtProvinceEntry(this, model, true);
  if (lift != 0.0f)
  {
    local = model->GetLocalMatrix();
    local.m[3][1] += lift;
    model->SetLocalMatrix(local);
    model->SetWorldMatrix(local * m_Object->GetWorldMatrix());
  }
  return model;
}

void CProvinceGraphics::UpdateProvinceBuildingModels(CTorGraphics* graphics, CTorGraphicalMap* map,
                                                     const SViewer& viewer)
{
  if (m_Province == nullptr || m_Template == nullptr)
    return;
  const CCountry* owner = CCountryDataBase::GetInstance()->GetCountry(m_Province->GetOwner());
  const bool capital = owner != nullptr && owner->GetCapitalLocation() == m_Province;
  if (!capital)
    DeleteModel(m_CapitalModel);
  else if (m_CapitalModel == nullptr)
  {
    const CMapPoint& city = m_Template->GetCityPosition();
    m_CapitalModel = CreateModel(graphics, map, "capital", BUILDING_LAYER, city.x, city.y, 0.0f);
  }

  const int32_t intel = viewer.fogOfWar ? m_Province->GetIntelLevel(viewer.player) : 10;
  CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  const int32_t types = buildings->GetBuildingCount();
  if (static_cast<int32_t>(m_BuildingModels.size()) < types)
    m_BuildingModels.resize(static_cast<size_t>(types), nullptr);
  // Type 0 is the null building.
  for (int32_t index = 1; index < types; ++index)
  {
    C3dObject*& model = m_BuildingModels[static_cast<size_t>(index)];
    const CBuilding* type = buildings->GetBuildingFromIndex(index);
    const CProvinceBuilding* slot = type != nullptr ? m_Province->GetBuilding(type) : nullptr;
    const bool shown = slot != nullptr && slot->GetCurrent() > CFixedPoint() && type->IsOnMap() &&
                       (intel != 0 || type->IsVisible());
    if (!shown)
    {
      DeleteModel(model);
      continue;
    }
    if (model != nullptr)
      continue;
    const CMapPoint site = m_Template->GetBuildingPosition(type);
    model = CreateModel(graphics, map, CString("building_") + type->GetKey(), BUILDING_LAYER, site.x, site.y,
                        m_Template->GetBuildingNudge(type));
  }
}
