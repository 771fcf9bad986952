// CProvinceUnitStacks: the map objects of the units standing in one province: where its five unit stacks
// are drawn, which stack each shown unit stands in, its counter stacks and the seven shield places of each
// stack. None of it is game state: it is rebuilt from the units on every machine, never saved and never read
// by game logic. The objects come from the graphics through IUnitStackObjects; a province whose map objects
// were never built (a headless game) keeps no record at all.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CMap;
class CProvinceTemplate;
class CUnit;

struct SStackVector
{
  float x = 0.0f;
  float height = 0.0f;
  float z = 0.0f;

  SStackVector operator+(const SStackVector& other) const
  {
    return {x + other.x, height + other.height, z + other.z};
  }
  bool operator==(const SStackVector& other) const = default;
};

// A shield or a counter stack as the map sees it; its position is relative to the province's centre.
class IUnitStackObject
{
public:
  virtual ~IUnitStackObject() = default;
  virtual void SetPosition(const SStackVector& position) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // A shield: 1 normal, 2 retreating.
  virtual void SetState(int32_t state) {}
  // A counter stack's grouped look.
  virtual void SetGrouped(bool grouped) {}
};

// What the graphics make for the map; every object made is given back through DeleteObject.
class IUnitStackObjects
{
public:
  virtual ~IUnitStackObjects() = default;
  // Set up from the unit, registered and hung under the province's map object, shown; null when none can be made.
  virtual IUnitStackObject* CreateShield(const CProvinceTemplate& provinceTemplate, const CUnit& unit) = 0;
  // Registered and hung under the province's map object.
  virtual IUnitStackObject* CreateCounterStack(const CProvinceTemplate& provinceTemplate) = 0;
  virtual void DeleteObject(IUnitStackObject* object) = 0;
  virtual bool HasCounter(const CUnit& unit) = 0;
};

class CProvinceUnitStacks
{
public:
  static constexpr int32_t STACK_COUNT = 5;
  static constexpr int32_t PLACES = 7;
  enum EStack : int32_t
  {
    STACK_IDLE = 0,
    STACK_MOVING = 1,
    STACK_ATTACKING = 2,
    STACK_DEFENDING = 3,
    STACK_AIR = 4,
  };

  CProvinceUnitStacks(CProvinceTemplate& provinceTemplate, IUnitStackObjects* objects);
  // The template's record made anew over the objects, its positions calculated and the units standing in its
  // province added.
  static CProvinceUnitStacks& Attach(CProvinceTemplate& provinceTemplate, IUnitStackObjects* objects,
                                     const CMap* map);
  // Every object given back.
  ~CProvinceUnitStacks();
  CProvinceUnitStacks(const CProvinceUnitStacks&) = delete;
  CProvinceUnitStacks& operator=(const CProvinceUnitStacks&) = delete;

  // The five drawing points from the template's unit point and centre; land heights sampled from the map's
  // province bitmap (no map: every point counts as land).
  void CalculateStackPositions(const CMap* map);
  SStackVector GetStackPosition(int32_t stack) const { return m_Positions[Checked(stack)]; }
  // The first empty place of the stack's row; -1 when all seven are taken.
  int32_t FindFreeSlot(int32_t stack) const;

  // The unit entered the province, left it, or changed its state (moving, battle, retreat).
  void AddUnit(const CUnit& unit);
  void RemoveUnit(const CUnit& unit);
  void UpdateUnit(const CUnit& unit);
  // Gaps below place 6 closed, every shield of the row placed.
  void ArrangeStack(int32_t stack);
  // Only after a change: each counter stack and its row shown or hidden by its first counter's style.
  void UpdateStackVisibility();
  // Shields deleted, maps and rows emptied, counter stacks emptied (they stay).
  void ClearUnits();
  void SetCounterStyle(int32_t style);
  void RaiseCounterStyle(int32_t style);
  void ResetCounterStyle() { SetCounterStyle(0); }
  int32_t GetCounterStyle() const { return m_CounterStyle; }
  bool StacksContain(const IUnitStackObject* object) const;

  // The stack the unit stands in; -1 for none.
  int32_t GetUnitStack(const CUnit& unit) const;
  // The unit id in a place, 0 for an empty one; the place's shield.
  int32_t GetSlotUnit(int32_t stack, int32_t place) const { return m_Slots[Checked(stack)][CheckedPlace(place)].unit; }
  IUnitStackObject* GetSlotShield(int32_t stack, int32_t place) const
  {
    return m_Slots[Checked(stack)][CheckedPlace(place)].shield;
  }
  // The unit ids of a counter stack in order; empty before it exists.
  std::vector<int32_t> GetCounterStackUnits(int32_t stack) const;
  IUnitStackObject* GetCounterStackObject(int32_t stack) const { return m_CounterStacks[Checked(stack)].object; }
  bool IsCounterStackShown(int32_t stack) const { return m_CounterStacks[Checked(stack)].shown; }
  bool IsCounterStackGrouped(int32_t stack) const { return m_CounterStacks[Checked(stack)].grouped; }
  size_t GetShieldCount() const { return m_Shields.size(); }
  IUnitStackObjects* GetObjects() const { return m_Objects; }

private:
  struct SSlot
  {
    int32_t unit = 0;
    IUnitStackObject* shield = nullptr;
    bool army = false;
  };
  struct SCounterStack
  {
    IUnitStackObject* object = nullptr;
    std::vector<int32_t> units;
    bool shown = false;
    bool grouped = false;
  };

  static size_t Checked(int32_t stack) { return static_cast<size_t>(stack < 0 || stack >= STACK_COUNT ? 0 : stack); }
  static size_t CheckedPlace(int32_t place) { return static_cast<size_t>(place < 0 || place >= PLACES ? 0 : place); }
  // AddUnit's exclusions; UpdateUnit's are narrower for carried armies.
  bool IsHidden(const CUnit& unit) const;
  static int32_t StackOf(const CUnit& unit, bool air);
  SCounterStack& EnsureCounterStack(int32_t stack);
  void LeaveCounterStack(int32_t stack, int32_t unit);
  void JoinCounterStack(int32_t stack, const CUnit& unit);
  void HideRow(int32_t stack, bool shown);
  // Every shield of the row at its place's offset from the stack.
  void PlaceRow(int32_t stack);
  // The place of the unit in the row; -1 when it has none there.
  int32_t FindPlace(int32_t stack, int32_t unit) const;

  CProvinceTemplate& m_Template;
  IUnitStackObjects* m_Objects;
  std::array<SStackVector, STACK_COUNT> m_Positions{};
  std::array<SCounterStack, STACK_COUNT> m_CounterStacks{};
  // By unit id: the stack of each shown unit, and its shield.
  std::map<int32_t, int32_t> m_UnitKinds;
  std::map<int32_t, IUnitStackObject*> m_Shields;
  bool m_Redraw = false;
  std::array<std::array<SSlot, PLACES>, STACK_COUNT> m_Slots{};
  int32_t m_CounterStyle = 0;
};

// The unit's province's stacks told, when that province's map objects were built.
void AddUnitToStacks(const CUnit& unit);
void RemoveUnitFromStacks(const CUnit& unit);
void UpdateUnitInStacks(const CUnit& unit);
