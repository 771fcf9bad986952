/*
 * Keeps the map objects of one province in step with the game state: unit counters and their
 * stacks, building models, icons, weather and floating texts. Update is the main path: it advances
 * the texts, settles which counters show, rebuilds the stacks from them, then handles weather and
 * nuclear icons. The slower building work runs once every PERIOD updates, or on each update while
 * the placement tool is on. Models are made on demand through CreateModel or CreateObjectAt, which
 * remember the graphics object in m_ModelGraphics so that DeleteModel can hand them back to it.
 * Most setters can therefore be called repeatedly: they create what is missing, keep what exists
 * and delete what no longer applies.
 */
#include "graphics/provincegraphics.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "config/maprenderingoptions.h"
#include "config/settings.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/goodspool.h"
#include "graphics/counter.h"
#include "graphics/provinceobjects.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "graphics/unitcounters.h"
#include "ingame/toridler.h"
#include "map/provincetemplate.h"
#include "province/nuclearsite.h"
#include "province/province.h"
#include "province/unitbaseprovince.h"
#include "scene/3dobject.h"
#include "scene/animatedmaptext.h"
#include "scene/animatedmaptexttype.h"
#include "scene/animatedobject.h"
#include "scene/scene.h"
#include "state/currentgamestate.h"
#include "unit/unit.h"

#include <set>

namespace
{
// The layer of the floating texts, and the type whose speed they take.
constexpr int32_t MAP_TEXT_LAYER = 19;
constexpr const char* MAP_TEXT_TYPE = "MessageMapText";
// Where each kind's stack stands beside the province's unit position: theatres behind, armies left, divisions
// on it, fleets right and air groups right and behind.
constexpr float STACK_OFFSETS[CProvinceGraphics::UNIT_KINDS][2] = {
    {0.0f, 3.0f}, {-2.5f, 0.0f}, {0.0f, 0.0f}, {2.5f, -1.0f}, {2.5f, 2.0f}};

// The map layer that holds the counter stacks.
constexpr int32_t COUNTER_LAYER = 7;
// The map layer of the capitals' and the buildings' models, the depots and the objective icons.
constexpr int32_t BUILDING_LAYER = 15;
// The layer of the count-driven icons and the large base models.
constexpr int32_t ICON_LAYER = 16;
constexpr int32_t WEATHER_LAYER = 17;
constexpr int32_t RESOURCE_LAYER = 18;
constexpr int32_t SILO_LAYER = 20;
constexpr int32_t SPECIAL_LAYER = 21;
// The player must see a province this well to see its depot and its special building.
constexpr int32_t WELL_SEEN_INTEL = 5;
// The in-game screen's mode whose refresh flag asks for the resource icons again.
constexpr int32_t RESOURCE_MAP_MODE = 10;

// An object type's name and the offset from the province's centre at which its icon is placed.
struct SIconKind
{
  const char* type;
  float x, y, z;
};
// Indexed by EIcon in SetCountIcon, so the rows must stay in the order of that enumeration.
constexpr SIconKind ICON_SHAPES[CProvinceGraphics::ICON_KINDS] = {
    {"air_battle_icon", 3.0f, 3.0f, 0.0f},           {"air_bombed_us_icon", 0.0f, 3.0f, 3.0f},
    {"air_bombed_them_icon", 0.0f, 3.0f, -3.0f},     {"naval_convoy_raided_icon", 3.0f, 3.0f, 0.0f},
    {"naval_convoy_sunk_icon", -3.0f, 3.0f, 0.0f},   {"naval_raider_defended_icon", 0.0f, 3.0f, 3.0f},
    {"naval_raider_attacked_icon", 0.0f, 3.0f, -3.0f}, {"spy_mission_icon", 0.0f, 1.0f, 1.0f}};
// Indexed by EBaseModel, in the same order as its enumerators.
constexpr const char* BASE_MODEL_TYPES[CProvinceGraphics::BASE_KINDS] = {"large_air_base", "large_naval_base",
                                                                         "large_anti_air"};

// Maps a base kind to the building whose map site the large model shares. Any kind other than air
// or naval gets the anti-air building.
CBuilding* GetBaseBuilding(CProvinceGraphics::EBaseModel kind)
{
  CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  switch (kind)
  {
  case CProvinceGraphics::BASE_AIR: return buildings->GetAirBaseBuilding();
  case CProvinceGraphics::BASE_NAVAL: return buildings->GetNavalBaseBuilding();
  default: return buildings->GetAntiAirBuilding();
  }
}

// The cast yields null for a null model as well as for one that is not animated, so callers may
// pass an empty slot and nothing happens.
void SetAnimation(C3dObject* model, float speed, bool active)
{
  if (auto* animated = dynamic_cast<CAnimatedObject*>(model))
  {
    animated->SetSpeedFactor(speed);
    animated->SetAnimationActive(active);
  }
}
} // namespace

// The counter starts at the number of live objects modulo PERIOD, so provinces created one after
// another fall due on different updates and their periodic work is spread out instead of landing
// on the same frame.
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
      // The stack is freed by its smart pointer after this body ends, so the scene must let go of
      // it first or it would keep a dangling pointer.
      if (CScene* owner = stack->GetOwner())
        owner->RemoveObject(stack.get());
      stack->Detach();
    }
  // The collision object is owned here. It goes after the stacks have been detached, because a
  // stack made without a map hangs from it.
  delete m_Object;
  --s_LiveCount;
}

int32_t CProvinceGraphics::GetProvinceId() const { return m_Object->GetProvinceId(); }

// Collects what the running in-game screen and the game state know about the viewer. Without a
// screen the player, map mode and refresh flag keep their defaults. The placement tool flag is not
// filled in here.
CProvinceGraphics::SViewer CProvinceGraphics::GetCurrentViewer()
{
  SViewer viewer;
  if (const CTorIdler* idler = CTorIdler::GetCurrent())
  {
    viewer.player = idler->GetPlayerTag();
    viewer.mapMode = idler->GetMapMode();
  }
  viewer.fogOfWar = CCurrentGameState::GetInstance()->IsFogOfWar();
  if (const CTorIdler* idler = CTorIdler::GetCurrent())
    viewer.resourceRefresh = idler->IsMapModeFlagged(RESOURCE_MAP_MODE);
  return viewer;
}

// Tells whether the player's country fights on either side of one of the unit's battles. A null
// player is in none.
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
    // The attacker is known to exist at this point, but the defender may be missing and is then
    // passed over.
    if (attacker->GetCountries().Contains(player) || (defender != nullptr && defender->GetCountries().Contains(player)))
      return true;
  }
  return false;
}

// Order matters: display level first, then the counters that use it, then the stacks, which
// compare counter pointers and so must see the counters as the updates left them.
void CProvinceGraphics::Update(CTorGraphics* graphics, CTorGraphicalMap* map, CUnitCounters& counters,
                               const SViewer& viewer, bool far)
{
  m_Changed = 0;
  counters.SetMap(map);
  UpdateMapTexts(map);
  if (m_Province != nullptr)
  {
    // The province's display level: the highest of its units'.
    int32_t level = viewer.fogOfWar ? m_UnitDisplayLevel : CUnitCounters::FULL_DISPLAY_LEVEL;
    // Under fog the level starts from the last stored one and max can raise it but not lower it.
    // Without fog it starts at the full level.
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
          // The update may rebuild the unit's avatar, and with it the counter.
          if (counter->IsVisible())
            counters.UpdateCounter(*unit, TIME_STEP, far, 0, false, viewer.player, viewer.fogOfWar, level);
          // Fetched again instead of reusing the pointer above, which may no longer be valid.
          if (CCounterObject* current = counters.GetCounter(*unit))
            current->Hide();
        }

    // Step 3: the stack, from the unit at the top index round to the one before it.
    std::set<const CCombat*> combatsSeen;
    // With an empty stack the top index becomes 0 and the loops below do not run, so the modulo by
    // count is not reached with zero.
    const auto count = static_cast<int32_t>(stack.size());
    if (m_TopIndex < 0 || m_TopIndex >= count)
      m_TopIndex = 0;
    // The selected unit stands for its stack, as the province's current unit.
    for (int32_t index = 0; index < count; ++index)
      if (const CUnit* unit = stack[static_cast<size_t>(index)]; unit != nullptr && unit->IsSelected() && !unit->IsMoving())
      {
        // The first selected unit that stands still wins. A selected unit on the move does not
        // take the top place.
        m_TopIndex = index;
        break;
      }
    // Kept apart from m_TopIndex, which can move on during the loop. The walk needs a fixed start
    // to visit each index exactly once.
    const int32_t first = m_TopIndex;
    const bool everyUnit = viewer.mapMode == ALL_UNITS_MAP_MODE || level >= 2;
    for (int32_t visited = 0; visited < count; ++visited)
    {
      // With four units and a start at 2 the walk visits 2, 3, 0, 1.
      const int32_t index = (first + visited) % count;
      const CUnit* unit = stack[static_cast<size_t>(index)];
      if (unit == nullptr)
        continue;
      // Gathered before any of the skips below, so that a battle of a hidden unit still counts as
      // running when the record of reports is pruned.
      for (CCombat* combat : unit->GetCombats())
        combatsSeen.insert(combat);
      // The position passed counts down along the walk: with four units the first visited gets 3
      // and the last gets 0.
      counters.UpdateCounter(*unit, TIME_STEP, far, count - 1 - visited, true, viewer.player, viewer.fogOfWar, level);
      CCounterObject* counter = counters.GetCounter(*unit);
      if (counter == nullptr)
        continue;
      // Below display level 2, and outside the all-units map mode, a counter stays hidden unless
      // its unit fights in a battle of the player's country.
      if (!everyUnit && !IsInPlayersCombat(*unit, viewer.player))
      {
        counter->Hide();
        continue;
      }
      if (unit->IsAtBase())
      {
        counter->Hide();
        // The top place passes to the next index, which is also the next one visited, so that unit
        // gets its chance in the same walk. If all three units of a stack are at base, the index
        // goes round from 0 through 1 and 2 back to 0.
        if (index == m_TopIndex)
          m_TopIndex = (m_TopIndex + 1) % count;
        continue;
      }
      if (index == m_TopIndex)
      {
        // A transported army is hidden when the top place has been handed on to it during the
        // walk. As the unit the walk started from, it is shown.
        if (visited != 0 && unit->IsArmy() && unit->IsTransported())
          counter->Hide();
        else
        {
          counter->Show();
          // A moving unit is shown but gives up the top place, so that a standing one can
          // represent the stack as well. With unit 0 moving and units 1 and 2 standing, 0 and 1
          // are shown and 2 is hidden.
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

  // Steps 4 to 6: the nuclear icon comes with its object type.
  UpdateWeatherModel(map);
  SetNuclearIcons();

  // Both an owner and a controller are needed. Without either, the models tied to ownership are
  // removed.
  const bool owned = m_Province != nullptr && !m_Province->GetOwner().IsNull() && !m_Province->GetController().IsNull();
  if (owned)
  {
    // While the placement tool is on, the models follow on every update, without the base
    // animations.
    if (viewer.placementTool)
      RunPeriodicWork(graphics, map, viewer, false);
    else if (m_UpdateCounter % PERIOD == 0)
      RunPeriodicWork(graphics, map, viewer, true);
  }
  else
    DropOwnerModels();
}

// Sorts the units' counters into one stack per unit kind. m_StackedUnits records which stack each
// unit id was put in last time, so unchanged units are left alone.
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
    // Units without a counter do not get here, so the clean-up further down also takes their old
    // entry out of its stack.
    present[id] = kind;
    const auto known = m_StackedUnits.find(id);
    // A rebuilt unit brings a new counter.
    if (known != m_StackedUnits.end() && known->second == kind &&
        m_Stacks[static_cast<size_t>(kind)]->FindCounter(id) == counter)
      continue;
    // The unit changed its kind or its counter, so the old entry leaves the stack it was filed
    // under. That stack exists, because an id is recorded only after its stack was made.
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
        // Positions are taken relative to the province's centre. With a unit position at x 120, a
        // centre at 100 and the army offset of -2.5, the stack stands at 17.5. The map's y becomes
        // the scene's z.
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
        // Without a map there is no layer to hold the stack, so it is attached to the province's
        // own object and its world matrix is worked out here.
        stack->SetWorldMatrix(local * m_Object->GetWorldMatrix());
        stack->AttachTo(m_Object);
      }
    }
    stack->AddCounter(id, 0, counter);
  }
  for (auto entry = m_StackedUnits.begin(); entry != m_StackedUnits.end(); ++entry)
    if (present.count(entry->first) == 0)
      m_Stacks[static_cast<size_t>(entry->second)]->RemoveCounter(entry->first);
  // Replaced only after the removal loop, which still needs the previous record to find the stack
  // a departed unit was in.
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
  // Starts a new period, so after a run with the placement tool the next ordinary run is also a
  // full period away.
  m_UpdateCounter = 0;
  if (activity)
  {
    // The activity updates need the base's building model to exist and run before the models are
    // built. A base model created further down in this run thus gets its animation state from a
    // later one.
    UpdateNavalBaseActivity(map, viewer);
    UpdateAirBaseActivity(map, viewer);
  }
  SetSupplyDepotModel(map, viewer);
  UpdateProvinceBuildingModels(graphics, map, viewer);
  SetSiloModel(map, viewer);
  UpdateSpecialBuildingModels(map, viewer);
}

// Brings the models tied to ownership up to date at once, without waiting for the period and
// without touching the update counter or the base animations.
void CProvinceGraphics::RefreshModels(CTorGraphics* graphics, CTorGraphicalMap* map, const SViewer& viewer)
{
  const bool owned = m_Province != nullptr && !m_Province->GetOwner().IsNull();
  if (owned)
  {
    UpdateProvinceBuildingModels(graphics, map, viewer);
    SetSupplyDepotModel(map, viewer);
    SetSiloModel(map, viewer);
    UpdateSpecialBuildingModels(map, viewer);
  }
  else
    DropOwnerModels();
}

// Called on each update of a province without owner or controller, which costs little because
// empty slots are skipped. Of the count-driven icons only the three air ones go. Weather, resource
// icons and large base models stay.
void CProvinceGraphics::DropOwnerModels()
{
  m_LastColourCountry = CCountryTag();
  DeleteModel(m_CapitalModel);
  // Taken by reference, so that DeleteModel clears the slot itself and not a copy of the pointer.
  for (C3dObject*& model : m_BuildingModels)
    DeleteModel(model);
  DeleteModel(m_SupplyDepotModel);
  DeleteModel(m_ObjectiveIcon);
  DeleteModel(m_AlliedObjectiveIcon);
  DeleteModel(m_SiloModel);
  DeleteModel(m_SpecialModel);
  for (EIcon kind : {ICON_AIR_BOMBED_US, ICON_AIR_BOMBED_THEM, ICON_AIR_BATTLE})
    DeleteModel(m_Icons[static_cast<size_t>(kind)]);
}

// Returns null for an index outside the list, which is also the case before the list has first
// been sized.
C3dObject* CProvinceGraphics::GetBuildingModel(int32_t type) const
{
  return type >= 0 && static_cast<size_t>(type) < m_BuildingModels.size() ? m_BuildingModels[static_cast<size_t>(type)]
                                                                           : nullptr;
}

// Deletes the object and sets the caller's pointer to null, so the slot can be filled again. A
// null slot is left as it is. Without a remembered graphics object the model is taken out of its
// scene and freed here.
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

// Takes x and z as map coordinates and subtracts the province's centre itself, unlike
// CreateObjectAt, which expects offsets from that centre. Returns null when the graphics, the map
// or the object type's model is not to be had.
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
    // Reads the matrix again after the placing, so that the lift is added to whatever that left
    // there. The world matrix is then set from it so that both agree.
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

  // Without fog of war the level is 10, which passes every intel test in this code.
  const int32_t intel = viewer.fogOfWar ? m_Province->GetIntelLevel(viewer.player) : 10;
  CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  const int32_t types = buildings->GetBuildingCount();
  // The list only grows and is indexed by building type. It is resized before the loop takes
  // references into it, since a resize would invalidate them.
  if (static_cast<int32_t>(m_BuildingModels.size()) < types)
    m_BuildingModels.resize(static_cast<size_t>(types), nullptr);
  // Type 0 is the null building.
  for (int32_t index = 1; index < types; ++index)
  {
    C3dObject*& model = m_BuildingModels[static_cast<size_t>(index)];
    const CBuilding* type = buildings->GetBuildingFromIndex(index);
    const CProvinceBuilding* slot = type != nullptr ? m_Province->GetBuilding(type) : nullptr;
    // At intel 0 a building appears only if its type is visible to all. From 1 upwards any built
    // type that belongs on the map does.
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
    // A model east of the default site faces the other way: its half turn about the vertical axis.
    if (model != nullptr && type->HasOrientation() &&
        site.x > m_Template->GetBuildingPosition(buildings->GetNullBuilding()).x)
    {
      // Negating the first three columns of rows 0 and 2 turns x into -x and z into -z and leaves
      // the height alone. Row 3, the position, is untouched. This happens once, at creation,
      // because existing models are skipped above.
      Matrix4 local = model->GetLocalMatrix();
      for (int32_t column = 0; column < 3; ++column)
      {
        local.m[0][column] = -local.m[0][column];
        local.m[2][column] = -local.m[2][column];
      }
      model->SetLocalMatrix(local);
      model->SetWorldMatrix(local * m_Object->GetWorldMatrix());
    }
  }
}

// Takes the offset from the province's centre and finds the graphics through the map. A null map,
// missing graphics or a failed creation all give null, so callers must check the result.
C3dObject* CProvinceGraphics::CreateObjectAt(CTorGraphicalMap* map, const CString& type, int32_t layer, float x,
                                             float y, float z)
{
  CTorGraphics* graphics = map != nullptr ? map->GetGraphics() : nullptr;
  if (graphics == nullptr)
    return nullptr;
  C3dObject* object = graphics->CreateObject(type, &map->GetLayer(layer));
  if (object == nullptr)
    return nullptr;
  m_ModelGraphics = graphics;
  Matrix4 local = object->GetLocalMatrix();
  local.m[3][0] = x;
  local.m[3][1] = y;
  local.m[3][2] = z;
  object->SetLocalMatrix(local);
  object->Show();
  map->PlaceObjectAtProvinceEntry(this, object, true);
  return object;
}

// Without fog the answer is 10 even when there is no province. Under fog a missing province counts
// as 0.
int32_t CProvinceGraphics::GetViewerIntel(const SViewer& viewer) const
{
  return !viewer.fogOfWar ? 10 : m_Province != nullptr ? m_Province->GetIntelLevel(viewer.player) : 0;
}

// The count only switches the icon on or off: 1 and 5 give the same single icon, and anything
// below 1 removes it.
void CProvinceGraphics::SetCountIcon(EIcon kind, int32_t count, CTorGraphicalMap* map)
{
  C3dObject*& icon = m_Icons[static_cast<size_t>(kind)];
  if (count < 1)
  {
    if (icon != nullptr)
      icon->Hide();
    DeleteModel(icon);
    return;
  }
  if (icon == nullptr)
  {
    const SIconKind& shape = ICON_SHAPES[kind];
    icon = CreateObjectAt(map, shape.type, ICON_LAYER, shape.x, shape.y, shape.z);
  }
}

void CProvinceGraphics::SetBaseModel(EBaseModel kind, int32_t count, CTorGraphicalMap* map)
{
  C3dObject*& model = m_BaseModels[static_cast<size_t>(kind)];
  float& speed = m_BaseSpeeds[static_cast<size_t>(kind)];
  if (count <= 0)
  {
    DeleteModel(model);
    // Back to the normal pace, so that a later activity update does not use the speed of a base
    // that is gone.
    speed = 1.0f;
    return;
  }
  if (model == nullptr && m_Template != nullptr)
  {
    const CPoint<int32_t> centre = m_Object->GetMapPosition();
    const CMapPoint site = m_Template->GetBuildingPosition(GetBaseBuilding(kind));
    model = CreateObjectAt(map, BASE_MODEL_TYPES[kind], ICON_LAYER, site.x - static_cast<float>(centre.x), 0.0f,
                           site.y - static_cast<float>(centre.y));
  }
  // Each unit of the count beyond the first adds a fifth to the pace: a count of 1 gives 1.0 and a
  // count of 3 gives 1.4.
  speed = 1.0f + 0.2f * static_cast<float>(count - 1);
  // Uses the activity last stored by SetBaseActivity, so a newly made model starts in the right
  // state.
  SetAnimation(model, speed, m_BaseActive[static_cast<size_t>(kind)]);
}

void CProvinceGraphics::SetAirBaseModel(int32_t count, CTorGraphicalMap* map)
{
  SetBaseModel(BASE_AIR, count, map);
  // Callers pass no viewer, so the current one is looked up to decide whether the base may be seen
  // at work.
  if (count > 0)
    UpdateAirBaseActivity(map, GetCurrentViewer());
}

void CProvinceGraphics::SetNavalBaseModel(int32_t count, CTorGraphicalMap* map)
{
  SetBaseModel(BASE_NAVAL, count, map);
  if (count > 0)
    UpdateNavalBaseActivity(map, GetCurrentViewer());
}

void CProvinceGraphics::SetAntiAirModel(int32_t count, CTorGraphicalMap* map) { SetBaseModel(BASE_ANTI_AIR, count, map); }

// Creates the icon hidden on first use and returns the same object afterwards without changing its
// visibility. Showing it is left to the caller, who must allow for null.
C3dObject* CProvinceGraphics::SetObjectiveIcon(CTorGraphicalMap* map)
{
  if (m_ObjectiveIcon == nullptr)
  {
    m_ObjectiveIcon = CreateObjectAt(map, "icon_objective_strip", BUILDING_LAYER, 0.0f, 0.0f, 0.0f);
    if (m_ObjectiveIcon != nullptr)
      m_ObjectiveIcon->Hide();
  }
  return m_ObjectiveIcon;
}

C3dObject* CProvinceGraphics::SetAlliedObjectiveIcon(CProvince* province, CTorGraphicalMap* map)
{
  if (m_AlliedObjectiveIcon == nullptr)
  {
    m_AlliedObjectiveIcon = CreateObjectAt(map, "allied_objective", BUILDING_LAYER, -2.0f, 0.0f, -2.0f);
    if (m_AlliedObjectiveIcon != nullptr)
      m_AlliedObjectiveIcon->Hide();
  }
  return m_AlliedObjectiveIcon;
}

// Remembers the requested state and applies it. Switching off hides the icon but keeps the object
// for the next time.
void CProvinceGraphics::ShowAlliedObjective(const SAlliedObjectiveIcon& icon, CTorGraphicalMap* map)
{
  m_AlliedObjective = icon;
  if (!icon.shown)
  {
    if (m_AlliedObjectiveIcon != nullptr)
      m_AlliedObjectiveIcon->Hide();
    return;
  }
  if (C3dObject* object = SetAlliedObjectiveIcon(m_Province, map))
    object->Show();
}

void CProvinceGraphics::SetSupplyDepotModel(CTorGraphicalMap* map, const SViewer& viewer)
{
  // The comparison is strict: intel 5 is not enough to see the depot, 6 is.
  const bool depot = m_Province != nullptr && m_Province->IsOwnSupplier() && GetViewerIntel(viewer) > WELL_SEEN_INTEL;
  if (!depot || map == nullptr || !map->IsSupplyDepotSwitchOn())
  {
    DeleteModel(m_SupplyDepotModel);
    return;
  }
  if (m_SupplyDepotModel == nullptr)
    m_SupplyDepotModel = CreateObjectAt(map, "supply_depot", BUILDING_LAYER, 0.0f, 0.0f, 0.0f);
  if (m_SupplyDepotModel != nullptr)
    m_SupplyDepotModel->Show();
}

// The map's weather switch being off deletes the model. A province out of view or without a
// weather key merely hides it, so it can come back without being created again.
void CProvinceGraphics::UpdateWeatherModel(CTorGraphicalMap* map)
{
  if (map == nullptr || !map->IsWeatherSwitchOn())
  {
    DeleteModel(m_WeatherModel);
    return;
  }
  if (m_Object == nullptr || !m_Object->IsVisible())
  {
    if (m_WeatherModel != nullptr)
      m_WeatherModel->Hide();
    return;
  }
  const CSettings* settings = GetSettings();
  const bool simple = settings != nullptr && settings->GetMapRenderingOptions().IsSimpleWeather();
  // Reached only while the province is in view, so the change flag of a province out of view is
  // not asked for here.
  const bool changed = m_Province != nullptr && m_Province->TakeWeatherChanged();
  const CString key = m_Province != nullptr ? m_Province->GetWeatherStateKey() : CString();
  // Nothing is shown and nothing has changed, so the rest can be skipped. Once a model exists the
  // method goes on, since its type or visibility may need to follow.
  if (m_WeatherModel == nullptr && !changed && key.IsEmpty() && simple == m_SimpleWeather)
    return;
  m_SimpleWeather = simple;
  if (key.IsEmpty())
  {
    if (m_WeatherModel != nullptr)
      m_WeatherModel->Hide();
    return;
  }
  const CString name = simple ? key + "_simple" : key;
  if (m_WeatherModel != nullptr)
  {
    CTorGraphics* graphics = map->GetGraphics();
    // An existing model switches type in place. If the name is not a known 3D object type, the
    // model keeps the type it has.
    if (auto* type = graphics != nullptr ? dynamic_cast<C3dObjectType*>(graphics->FindObjectType(name)) : nullptr;
        type != nullptr && type != m_WeatherModel->GetType())
      m_WeatherModel->SetType(type);
    if (!m_WeatherModel->IsVisible())
      m_WeatherModel->Show();
    return;
  }
  m_WeatherModel = CreateObjectAt(map, name, WEATHER_LAYER, 0.0f, 0.0f, 0.0f);
}

// A silo model needs a special building, the map's silo switch and a known player, besides the
// right to see it. Losing any of these deletes the model on the next call.
void CProvinceGraphics::SetSiloModel(CTorGraphicalMap* map, const SViewer& viewer)
{
  // Its owner sees it, and every country while a spy's report lays it open.
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  const bool open = m_Province != nullptr && state != nullptr &&
                    CNuclearSites::IsShown(m_Province->GetId(), state->GetCurrentDate());
  const bool shown = m_Province != nullptr && m_Province->HasSpecialBuilding() && map != nullptr &&
                     map->IsSiloSwitchOn() && !viewer.player.IsNull() &&
                     (m_Province->GetOwner() == viewer.player || open);
  if (!shown)
  {
    DeleteModel(m_SiloModel);
    return;
  }
  if (m_SiloModel == nullptr)
    m_SiloModel = CreateObjectAt(map, "spec_building_silo", SILO_LAYER, 0.0f, 0.0f, 0.0f);
}

void CProvinceGraphics::UpdateSpecialBuildingModels(CTorGraphicalMap* map, const SViewer& viewer)
{
  const CSpecialBuilding* special = m_Province != nullptr ? m_Province->GetSpecialBuilding() : nullptr;
  const CEconomyBuildingTemplate* kind = special != nullptr ? special->GetTemplate() : nullptr;
  if (kind == nullptr || GetViewerIntel(viewer) <= WELL_SEEN_INTEL || map == nullptr ||
      !map->IsSpecialBuildingSwitchOn() || m_Template == nullptr)
  {
    if (m_SpecialModel != nullptr)
      m_SpecialModel->Hide();
    DeleteModel(m_SpecialModel);
    return;
  }
  if (m_SpecialModel == nullptr)
  {
    // The special building stands at the province's unit position, turned into an offset from the
    // centre.
    const CPoint<int32_t> at = m_Template->GetUnitPosition();
    const CPoint<int32_t> centre = m_Object->GetMapPosition();
    m_SpecialModel = CreateObjectAt(map, CString("spec_building_") + kind->GetKey(), SPECIAL_LAYER,
                                    static_cast<float>(at.x - centre.x), 0.0f, static_cast<float>(at.y - centre.y));
  }
  if (m_SpecialModel != nullptr)
    m_SpecialModel->Show();
}

void CProvinceGraphics::UpdateResourceIcons(CTorGraphicalMap* map, const SViewer& viewer)
{
  // Existing icons are kept until the resource map mode asks for a refresh. While the list is
  // empty, each call searches again.
  if (!m_ResourceIcons.empty() && !viewer.resourceRefresh)
    return;
  for (C3dObject*& icon : m_ResourceIcons)
  {
    if (icon != nullptr)
      icon->Hide();
    DeleteModel(icon);
  }
  m_ResourceIcons.clear();
  if (m_Province == nullptr || m_Template == nullptr)
    return;
  // The first good the province makes is its resource.
  int32_t good = -1;
  // The loop stops at the first hit: if goods 0 and 1 are not produced and good 2 is, the result
  // is 2 even when later goods are produced too.
  for (int32_t kind = 0; kind < GOODS_COUNT && good < 0; ++kind)
    if (m_Province->GetMaxProducing().Get(kind) > CFixedPoint())
      good = kind;
  const char* key = good >= 0 ? GetGoodsShortName(good) : "";
  // Covers both a province that produces nothing and a good without a short name.
  if (key[0] == '\0')
    return;
  const CBuilding* site = CBuildingDataBase::GetInstance()->GetNullBuilding();
  const CMapPoint at = m_Template->GetBuildingPosition(site);
  const CPoint<int32_t> centre = m_Object->GetMapPosition();
  C3dObject* icon = CreateObjectAt(map, CString("resource_") + key, RESOURCE_LAYER,
                                   at.x - static_cast<float>(centre.x), 0.0f, at.y - static_cast<float>(centre.y));
  if (icon == nullptr)
    return;
  const float lift = m_Template->GetBuildingNudge(site);
  if (lift != 0.0f)
  {
    Matrix4 local = icon->GetLocalMatrix();
    // The lift goes in after the icon has been placed, as in CreateModel, and the world matrix is
    // set to match.
    local.m[3][1] += lift;
    icon->SetLocalMatrix(local);
    icon->SetWorldMatrix(local * m_Object->GetWorldMatrix());
  }
  m_ResourceIcons.push_back(icon);
}

// Stores the flag for large models made later, then applies it to both models that exist now: the
// ordinary building at normal pace and the large base at the speed set by its count.
void CProvinceGraphics::SetBaseActivity(EBaseModel kind, int32_t buildingType, bool active)
{
  m_BaseActive[static_cast<size_t>(kind)] = active;
  SetAnimation(GetBuildingModel(buildingType), 1.0f, active);
  SetAnimation(m_BaseModels[static_cast<size_t>(kind)], m_BaseSpeeds[static_cast<size_t>(kind)], active);
}

void CProvinceGraphics::UpdateAirBaseActivity(CTorGraphicalMap* map, const SViewer& viewer)
{
  const CBuilding* type = CBuildingDataBase::GetInstance()->GetAirBaseBuilding();
  // Leaving here keeps the last stored activity. The base must have reached at least level 1 and
  // its building model must already exist.
  if (m_Province == nullptr || type == nullptr || m_Province->GetAirBaseLevel() < CFixedPoint(1) ||
      GetBuildingModel(type->GetIndex()) == nullptr)
    return;
  bool active = false;
  // Under fog the viewer needs intel above 1 to see the base at work. Below that it is shown at
  // rest, whatever units are there.
  if (!viewer.fogOfWar || GetViewerIntel(viewer) > 1)
    for (const CUnit* unit : m_Province->GetAirBase().GetUnits())
      active = active || (unit != nullptr && unit->IsAtBase());
  SetBaseActivity(BASE_AIR, type->GetIndex(), active);
}

void CProvinceGraphics::UpdateNavalBaseActivity(CTorGraphicalMap* map, const SViewer& viewer)
{
  const CBuilding* type = CBuildingDataBase::GetInstance()->GetNavalBaseBuilding();
  // Unlike the air base, any level above zero will do: 0.5 counts here but not there. An owner and
  // a port are required as well.
  if (m_Province == nullptr || type == nullptr || m_Province->GetOwner().IsNull() || !m_Province->HasPort() ||
      m_Province->GetNavalBaseLevel() <= CFixedPoint() || GetBuildingModel(type->GetIndex()) == nullptr)
    return;
  bool active = false;
  if (!viewer.fogOfWar || GetViewerIntel(viewer) > 1)
    for (const CUnit* unit : m_Province->GetNavalBase().GetUnits())
      active = active || (unit != nullptr && unit->IsAtBase());
  SetBaseActivity(BASE_NAVAL, type->GetIndex(), active);
}

// Makes a floating text over the province. The text stays in the care of this object, and
// UpdateMapTexts deletes it once it has finished, so a caller must not keep the returned pointer
// beyond that.
CGraphicalObject* CProvinceGraphics::CreateMapText(CTorGraphicalMap* map, const CAnimatedMapTextType* type,
                                                  bool queued, const CTextBlock& text)
{
  CTorGraphics* graphics = map != nullptr ? map->GetGraphics() : nullptr;
  if (graphics == nullptr)
    return nullptr;
  if (type == nullptr)
    type = dynamic_cast<const CAnimatedMapTextType*>(graphics->FindObjectType(CString(MAP_TEXT_TYPE)));
  auto* mapText = new CAnimatedMapText(graphics, &map->GetLayer(MAP_TEXT_LAYER), text, type, 0.0f, 2.0f, false);
  mapText->Hide();
  map->GetLayer(MAP_TEXT_LAYER).AddObject(mapText);
  map->PlaceObjectAtProvinceEntry(this, mapText, true);
  // Needed by DeleteModel, which removes the finished text through the same graphics object.
  m_ModelGraphics = graphics;
  // A queued text stays hidden until UpdateMapTexts finds it at the front of the queue. Any other
  // is shown at once.
  if (queued)
    m_QueuedTexts.push_back(mapText);
  else
  {
    mapText->Show();
    m_ActiveTexts.push_back(mapText);
  }
  return mapText;
}

void CProvinceGraphics::UpdateMapTexts(CTorGraphicalMap* map)
{
  if (m_QueuedTexts.empty() && m_ActiveTexts.empty())
    return;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  // Texts run faster with the game speed: speed 0, or no game state, gives a step of 1, and speed
  // 3 gives 4.
  const auto step = static_cast<float>((state != nullptr ? state->GetSpeed() : 0) + 1);
  if (!m_QueuedTexts.empty())
  {
    // Only the front text of the queue is shown and given time, so queued texts appear one after
    // another instead of on top of each other.
    CAnimatedMapText* first = m_QueuedTexts.front();
    first->Show();
    first->AddTime(step);
    if (first->GetProgress() >= 1.0f)
    {
      // Once its progress reaches 1 the text joins the active ones and runs on to its end, while
      // the next in the queue gets its turn on the following update.
      m_QueuedTexts.erase(m_QueuedTexts.begin());
      m_ActiveTexts.push_back(first);
    }
  }
  for (auto it = m_ActiveTexts.begin(); it != m_ActiveTexts.end();)
  {
    (*it)->AddTime(step);
    if (!(*it)->IsFinished())
    {
      ++it;
      continue;
    }
    // Copied out because DeleteModel clears the pointer it is given. The list entry is erased
    // first, so no pointer to the deleted text stays behind.
    C3dObject* finished = *it;
    it = m_ActiveTexts.erase(it);
    DeleteModel(finished);
  }
}
