/*
 * Sorts the units standing in one province into stacks by what they are doing, and keeps for each
 * stack a row of shields and one counter object. Adding a unit records its stack under its id, and
 * later updates and removal start from that record, not from the unit's present state. Map objects
 * are made and deleted through the IUnitStackObjects pointer; when it is null, units are still
 * recorded but nothing is drawn. Stack positions have to be worked out before units are added,
 * since shields are placed from them. The free functions at the end reach the stacks through the
 * unit's current location.
 */
#include "map/provinceunitstacks.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "unit/unit.h"

#include <algorithm>
#include <cmath>

namespace
{
// How far the battle stacks of a sea zone stand apart.
constexpr float SPREAD = 3.0f;
constexpr float STACK_HEIGHT = 0.5f;
constexpr float LAND_HEIGHT = 0.02f;
// Added to the stack's position: the first shield stands in the middle, later ones alternate to
// either side, a little further out and mostly lower.
constexpr SStackVector PLACE_OFFSETS[CProvinceUnitStacks::PLACES] = {
    {0.0f, 0.0f, 1.0f},  {0.3f, -0.1f, 1.0f}, {-0.3f, -0.2f, 1.0f}, {0.6f, -0.3f, 1.0f},
    {-0.6f, -0.4f, 1.0f}, {0.9f, -0.5f, 1.0f}, {-0.9f, -0.5f, 1.0f}};
constexpr float ARMY_SHIELD_HEIGHT = 5.5f;
constexpr float OTHER_SHIELD_HEIGHT = 2.5f;
constexpr int32_t SHIELD_NORMAL = 1;
constexpr int32_t SHIELD_RETREATING = 2;

// Id 0 marks a free slot in the rows, so a unit with that id can't be kept; AddUnit turns it away.
int32_t IdOf(const CUnit& unit) { return static_cast<int32_t>(unit.GetId().GetNumber()); }

bool IsLandLocation(const CUnit& unit)
{
  const CProvince* location = unit.GetLocation();
  const CProvinceTemplate* provinceTemplate = location != nullptr ? location->GetTemplate() : nullptr;
  return provinceTemplate != nullptr && provinceTemplate->IsLand();
}

// A land unit carried by a fleet or by air units.
bool IsCarriedArmy(const CUnit& unit) { return unit.IsArmy() && unit.IsTransported(); }

CProvinceUnitStacks* StacksOf(const CUnit& unit)
{
  CProvince* location = unit.GetLocation();
  CProvinceTemplate* provinceTemplate = location != nullptr ? location->GetTemplate() : nullptr;
  return provinceTemplate != nullptr ? provinceTemplate->GetUnitStacks() : nullptr;
}
} // namespace

CProvinceUnitStacks::CProvinceUnitStacks(CProvinceTemplate& provinceTemplate, IUnitStackObjects* objects)
    : m_Template(provinceTemplate), m_Objects(objects)
{
}

// Shields go first, through ClearUnits, which only hides the counter objects; those are deleted
// here. The object factory therefore has to outlive this object.
CProvinceUnitStacks::~CProvinceUnitStacks()
{
  ClearUnits();
  if (m_Objects != nullptr)
    for (SCounterStack& stack : m_CounterStacks)
      if (stack.object != nullptr)
        m_Objects->DeleteObject(stack.object);
}

// Positions are relative to the province centre. Run it again whenever the unit point or the
// centre changes: it also moves the counter objects and shields that already exist.
void CProvinceUnitStacks::CalculateStackPositions(const CMap* map)
{
  const CPoint<int32_t>& unitPoint = m_Template.GetUnitPosition();
  const float ux = static_cast<float>(unitPoint.x);
  const float uy = static_cast<float>(unitPoint.y);
  const SStackVector idle{ux - static_cast<float>(m_Template.GetCenterX()), 0.0f,
                          uy - static_cast<float>(m_Template.GetCenterY())};
  m_Positions.fill(idle);
  m_Positions[STACK_MOVING] = idle + SStackVector{2.5f, 0.0f, 1.0f};
  // 0.8 * 3 = 2.4, so in a sea zone the attackers stand 2.4 back from the idle point on both axes
  // and the defenders 2.4 forward.
  const float spread = 0.8f * SPREAD;
  if (!m_Template.IsLand())
  {
    m_Positions[STACK_ATTACKING] = idle + SStackVector{-spread, 0.0f, -spread};
    m_Positions[STACK_DEFENDING] = idle + SStackVector{spread, 0.0f, spread};
  }
  else
  {
    // Over land (or off every province) the stack stands a little higher than over the sea beside it.
    const auto heightAt = [map](float x, float y)
    {
      if (map == nullptr)
        return LAND_HEIGHT;
      const CProvinceTemplate* under =
          map->GetTemplateAt(static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)));
      // Added to STACK_HEIGHT this gives 0.52 over land and 0.5 over sea. Without a map, land is
      // assumed.
      return under == nullptr || under->GetId() == 0 || under->IsLand() ? LAND_HEIGHT : 0.0f;
    };
    m_Positions[STACK_IDLE].height = heightAt(ux + 2.5f, uy + 1.0f) + STACK_HEIGHT;
    m_Positions[STACK_MOVING].height = heightAt(ux, uy) + STACK_HEIGHT;
    m_Positions[STACK_ATTACKING].height = heightAt(ux - spread, uy - spread) + STACK_HEIGHT;
    m_Positions[STACK_DEFENDING].height = heightAt(ux + spread, uy + spread) + STACK_HEIGHT;
  }
  // Copied after the branches above so that the air stack takes the final idle height too.
  m_Positions[STACK_AIR] = m_Positions[STACK_IDLE];
  for (int32_t stack = 0; stack < STACK_COUNT; ++stack)
  {
    if (m_CounterStacks[static_cast<size_t>(stack)].object != nullptr)
      m_CounterStacks[static_cast<size_t>(stack)].object->SetPosition(m_Positions[static_cast<size_t>(stack)]);
    PlaceRow(stack);
  }
}

// The template owns the new stacks, and the returned reference lives as long as it keeps them.
// Without a province object the stacks simply start empty.
CProvinceUnitStacks& CProvinceUnitStacks::Attach(CProvinceTemplate& provinceTemplate, IUnitStackObjects* objects,
                                                 const CMap* map)
{
  provinceTemplate.SetUnitStacks(std::make_unique<CProvinceUnitStacks>(provinceTemplate, objects));
  CProvinceUnitStacks& stacks = *provinceTemplate.GetUnitStacks();
  stacks.CalculateStackPositions(map);
  if (const CProvince* province = provinceTemplate.GetProvince())
    for (const CUnit* unit : province->GetUnits())
      stacks.AddUnit(*unit);
  return stacks;
}

int32_t CProvinceUnitStacks::FindFreeSlot(int32_t stack) const
{
  const auto& row = m_Slots[Checked(stack)];
  for (int32_t place = 0; place < PLACES; ++place)
    if (row[static_cast<size_t>(place)].unit == 0)
      return place;
  return -1;
}

// Asking for unit 0 would find the first free slot; callers pass ids found in m_UnitKinds, which
// AddUnit never fills with 0.
int32_t CProvinceUnitStacks::FindPlace(int32_t stack, int32_t unit) const
{
  const auto& row = m_Slots[Checked(stack)];
  for (int32_t place = 0; place < PLACES; ++place)
    if (row[static_cast<size_t>(place)].unit == unit)
      return place;
  return -1;
}

// Fleets inside a land province, carried land units and air units at their base get neither shield
// nor counter.
bool CProvinceUnitStacks::IsHidden(const CUnit& unit) const
{
  return (unit.IsNavy() && IsLandLocation(unit)) || IsCarriedArmy(unit) || (unit.IsAir() && unit.IsAtBase());
}

// Combat outranks movement, so a moving unit that is fighting stands in a battle stack. AddUnit
// passes air as true and UpdateUnit as false, so an updated air unit is placed by its state
// instead of in STACK_AIR.
int32_t CProvinceUnitStacks::StackOf(const CUnit& unit, bool air)
{
  if (air && unit.IsAir())
    return STACK_AIR;
  if (unit.IsInCombat())
  {
    // The first battle in the unit's list decides. A unit not found among its attackers, or a
    // battle without an attacker, gives the defending stack.
    const CCombat* battle = unit.GetCombats().GetHeadData();
    const CCombatant* attackers = battle != nullptr ? battle->GetAttacker() : nullptr;
    return attackers != nullptr && attackers->GetUnits().Contains(const_cast<CUnit*>(&unit)) ? STACK_ATTACKING
                                                                                           : STACK_DEFENDING;
  }
  const CUnit* carrier = unit.GetTransportingUnit();
  if (unit.IsMoving() || (unit.IsArmy() && carrier != nullptr && carrier->IsMoving()))
    return STACK_MOVING;
  return STACK_IDLE;
}

// The object is created on first use and then kept, hidden while the stack is empty. It stays null
// without a factory or when creation fails, so callers must check it.
CProvinceUnitStacks::SCounterStack& CProvinceUnitStacks::EnsureCounterStack(int32_t stack)
{
  SCounterStack& counters = m_CounterStacks[Checked(stack)];
  if (counters.object == nullptr && m_Objects != nullptr)
  {
    counters.object = m_Objects->CreateCounterStack(m_Template);
    if (counters.object != nullptr)
      counters.object->SetPosition(m_Positions[Checked(stack)]);
  }
  return counters;
}

// A unit whose counter was never joined isn't in the list and is ignored. The last one to leave
// hides the object at once, without waiting for a redraw.
void CProvinceUnitStacks::LeaveCounterStack(int32_t stack, int32_t unit)
{
  SCounterStack& counters = m_CounterStacks[Checked(stack)];
  const auto found = std::find(counters.units.begin(), counters.units.end(), unit);
  if (found == counters.units.end())
    return;
  counters.units.erase(found);
  if (counters.units.empty())
  {
    counters.shown = false;
    if (counters.object != nullptr)
      counters.object->Hide();
  }
}

void CProvinceUnitStacks::JoinCounterStack(int32_t stack, const CUnit& unit)
{
  SCounterStack& counters = EnsureCounterStack(stack);
  if (m_Objects == nullptr || !m_Objects->HasCounter(unit))
    return;
  counters.units.push_back(IdOf(unit));
  m_Redraw = true;
  UpdateStackVisibility();
}

void CProvinceUnitStacks::AddUnit(const CUnit& unit)
{
  const int32_t id = IdOf(unit);
  // The m_UnitKinds check makes a second call for the same unit harmless: no second shield or
  // counter entry is made.
  if (id == 0 || IsHidden(unit) || m_UnitKinds.count(id) != 0)
    return;
  const int32_t stack = StackOf(unit, true);
  m_UnitKinds[id] = stack;
  const int32_t place = FindFreeSlot(stack);
  // With the row full the unit gets no shield but still joins the counter below.
  if (place >= 0 && m_Objects != nullptr)
    if (IUnitStackObject* shield = m_Objects->CreateShield(m_Template, unit))
    {
      m_Slots[static_cast<size_t>(stack)][static_cast<size_t>(place)] = {id, shield, unit.IsArmy()};
      m_Shields[id] = shield;
      ArrangeStack(stack);
    }
  // Comes after the shield is in its slot, because the visibility pass this starts shows or hides
  // the shields it finds in the rows.
  JoinCounterStack(stack, unit);
}

void CProvinceUnitStacks::RemoveUnit(const CUnit& unit)
{
  if (unit.IsNavy() && IsLandLocation(unit))
    return;
  const int32_t id = IdOf(unit);
  const auto kind = m_UnitKinds.find(id);
  if (kind == m_UnitKinds.end())
    return;
  // The recorded stack is where the shield and counter entry are; the unit's state may have
  // changed since, so StackOf could name another one.
  const int32_t stack = kind->second;
  LeaveCounterStack(stack, id);
  if (const auto shield = m_Shields.find(id); shield != m_Shields.end())
  {
    if (const int32_t place = FindPlace(stack, id); place >= 0)
      m_Slots[static_cast<size_t>(stack)][static_cast<size_t>(place)] = {};
    shield->second->Hide();
    // No null check is needed: a shield gets into m_Shields only when AddUnit had a factory to
    // make it.
    m_Objects->DeleteObject(shield->second);
    m_Shields.erase(shield);
  }
  m_UnitKinds.erase(kind);
}

void CProvinceUnitStacks::UpdateUnit(const CUnit& unit)
{
  if ((unit.IsNavy() && IsLandLocation(unit)) || (IsCarriedArmy(unit) && IsLandLocation(unit)) ||
      (unit.IsAir() && unit.IsAtBase()))
    return;
  const int32_t id = IdOf(unit);
  const auto kind = m_UnitKinds.find(id);
  if (kind == m_UnitKinds.end())
    return;
  const int32_t old = kind->second;
  const int32_t stack = StackOf(unit, false);
  kind->second = stack;
  LeaveCounterStack(old, id);
  JoinCounterStack(stack, unit);

  const auto shield = m_Shields.find(id);
  if (shield == m_Shields.end())
    return;
  shield->second->SetState(unit.IsRetreating() ? SHIELD_RETREATING : SHIELD_NORMAL);
  // The old slot is freed before a new one is sought, so a unit staying in a full row always finds
  // room again.
  if (const int32_t place = FindPlace(old, id); place >= 0)
    m_Slots[static_cast<size_t>(old)][static_cast<size_t>(place)] = {};
  const int32_t place = FindFreeSlot(stack);
  if (place < 0)
  {
    // The new row is full: the unit loses its shield but keeps its record and counter entry. Later
    // updates then stop at the m_Shields lookup and make no new shield.
    m_Objects->DeleteObject(shield->second);
    m_Shields.erase(shield);
  }
  else
    m_Slots[static_cast<size_t>(stack)][static_cast<size_t>(place)] = {id, shield->second, unit.IsArmy()};
  ArrangeStack(stack);
  ArrangeStack(old);
}

// Moves later shields forward into free places, keeping their order, then sets positions. With A,
// free, B, C in the first four places, B moves to the second and C to the third.
void CProvinceUnitStacks::ArrangeStack(int32_t stack)
{
  auto& row = m_Slots[Checked(stack)];
  for (size_t place = 0; place + 2 < PLACES; ++place)
  {
    if (row[place].unit != 0)
      continue;
    for (size_t later = place + 1; later + 1 < PLACES; ++later)
      if (row[later].unit != 0)
      {
        row[place] = row[later];
        row[later] = {};
        break;
      }
  }
  PlaceRow(stack);
}

void CProvinceUnitStacks::PlaceRow(int32_t stack)
{
  auto& row = m_Slots[Checked(stack)];
  const SStackVector& base = m_Positions[Checked(stack)];
  for (size_t place = 0; place < PLACES; ++place)
    if (row[place].shield != nullptr)
    {
      SStackVector position = base + PLACE_OFFSETS[place];
      // An army in the second place of a stack at height 0.52 ends at 0.52 - 0.1 + 5.5 = 5.92.
      position.height += row[place].army ? ARMY_SHIELD_HEIGHT : OTHER_SHIELD_HEIGHT;
      row[place].shield->SetPosition(position);
    }
}

// Despite the name it works both ways: true shows the row's shields, false hides them.
void CProvinceUnitStacks::HideRow(int32_t stack, bool shown)
{
  for (SSlot& slot : m_Slots[Checked(stack)])
    if (slot.shield != nullptr)
    {
      if (shown)
        slot.shield->Show();
      else
        slot.shield->Hide();
    }
}

// Does nothing unless a redraw was requested, so it is cheap to call often. A stack without a
// counter object is skipped and its shields stay as they are.
void CProvinceUnitStacks::UpdateStackVisibility()
{
  if (!m_Redraw)
    return;
  m_Redraw = false;
  for (int32_t stack = 0; stack < STACK_COUNT; ++stack)
  {
    SCounterStack& counters = m_CounterStacks[static_cast<size_t>(stack)];
    if (counters.object == nullptr)
      continue;
    // Every unit of the province takes the province's style as its own.
    const int32_t style = counters.units.empty() ? 0 : m_CounterStyle;
    // Style 2 shows the stack ungrouped, 3 or more shows it grouped, and anything lower hides
    // counter and shields. An empty stack counts as style 0.
    counters.shown = style >= 2;
    if (counters.shown)
    {
      counters.grouped = style >= 3;
      counters.object->SetGrouped(counters.grouped);
      counters.object->Show();
    }
    else
      counters.object->Hide();
    HideRow(stack, counters.shown);
  }
}

void CProvinceUnitStacks::ClearUnits()
{
  for (auto& [id, shield] : m_Shields)
  {
    shield->Hide();
    m_Objects->DeleteObject(shield);
  }
  m_Shields.clear();
  m_UnitKinds.clear();
  // The slots hold the same shield pointers just deleted, so they must be emptied as well.
  for (auto& row : m_Slots)
    row.fill({});
  for (int32_t stack = 0; stack < STACK_COUNT; ++stack)
  {
    SCounterStack& counters = m_CounterStacks[static_cast<size_t>(stack)];
    counters.units.clear();
    counters.shown = false;
    if (counters.object != nullptr)
      counters.object->Hide();
  }
}

// Takes effect at the next UpdateStackVisibility, not here.
void CProvinceUnitStacks::SetCounterStyle(int32_t style)
{
  m_CounterStyle = style;
  m_Redraw = true;
}

// Never lowers the style: from 2, a call with 3 gives 3 and a call with 1 changes nothing.
void CProvinceUnitStacks::RaiseCounterStyle(int32_t style)
{
  if (style > m_CounterStyle)
    SetCounterStyle(style);
}

// Looks at counter objects, not shields. Null is refused first, as it would match a stack whose
// object isn't made yet.
bool CProvinceUnitStacks::StacksContain(const IUnitStackObject* object) const
{
  return object != nullptr && std::any_of(m_CounterStacks.begin(), m_CounterStacks.end(),
                                          [object](const SCounterStack& stack) { return stack.object == object; });
}

// Gives the stack recorded at the last add or update, or -1 for a unit not kept here.
int32_t CProvinceUnitStacks::GetUnitStack(const CUnit& unit) const
{
  const auto found = m_UnitKinds.find(IdOf(unit));
  return found != m_UnitKinds.end() ? found->second : -1;
}

// A copy of the ids in the order they joined; units without a counter are missing from it.
std::vector<int32_t> CProvinceUnitStacks::GetCounterStackUnits(int32_t stack) const
{
  return m_CounterStacks[Checked(stack)].units;
}

void AddUnitToStacks(const CUnit& unit)
{
  if (CProvinceUnitStacks* stacks = StacksOf(unit))
    stacks->AddUnit(unit);
}

// Call it while the unit's location is still the province it leaves; after a move the lookup would
// reach the new province's stacks, and the old entry would stay.
void RemoveUnitFromStacks(const CUnit& unit)
{
  if (CProvinceUnitStacks* stacks = StacksOf(unit))
    stacks->RemoveUnit(unit);
}

void UpdateUnitInStacks(const CUnit& unit)
{
  if (CProvinceUnitStacks* stacks = StacksOf(unit))
    stacks->UpdateUnit(unit);
}
