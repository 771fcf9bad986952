// The unit stacks of a province on the sample world: which stack each unit stands in as it moves, fights,
// boards and lands, the seven shield places of a stack and how gaps close, where the stacks stand, and how
// the counter style shows or hides them. The objects are recorded, not drawn.
#include "map/provinceunitstacks.h"

#include "combat/combat.h"
#include "map/provincetemplate.h"
#include "source/map/sampleworld.h"
#include "state/idcounters.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Stands in for a drawn shield or counter stack and keeps the last value each setter received, so
// a test can read back what the stacks asked for.
struct SRecordedObject : IUnitStackObject
{
  bool shield = false;
  int32_t unit = 0;
  SStackVector position;
  bool shown = false;
  int32_t state = 0;
  bool grouped = false;

  void SetPosition(const SStackVector& at) override { position = at; }
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  void SetState(int32_t value) override { state = value; }
  void SetGrouped(bool value) override { grouped = value; }
};

// Makes and owns the objects the stacks work with. Each one is kept under the plain pointer handed
// out, and DeleteObject erases it, so whatever is still in the map has not been given back.
class CRecordedObjects : public IUnitStackObjects
{
public:
  // A shield starts out shown and a counter stack hidden, so a test that expects a hidden shield
  // proves that the stacks hid it.
  IUnitStackObject* CreateShield(const CProvinceTemplate&, const CUnit& unit) override
  {
    auto object = std::make_unique<SRecordedObject>();
    object->shield = true;
    object->unit = static_cast<int32_t>(unit.GetId().GetNumber());
    object->shown = true;
    return Keep(std::move(object));
  }
  IUnitStackObject* CreateCounterStack(const CProvinceTemplate&) override
  {
    return Keep(std::make_unique<SRecordedObject>());
  }
  // Erasing destroys the object as well, so a reference obtained through Of must not be used
  // afterwards.
  void DeleteObject(IUnitStackObject* object) override { live.erase(object); }
  bool HasCounter(const CUnit&) override { return counters; }

  size_t Count(bool shields) const
  {
    size_t count = 0;
    for (const auto& [key, object] : live)
      count += object->shield == shields ? 1 : 0;
    return count;
  }
  // The cast holds because both create functions make nothing but SRecordedObject.
  static SRecordedObject& Of(IUnitStackObject* object) { return *static_cast<SRecordedObject*>(object); }

  bool counters = true;
  std::map<IUnitStackObject*, std::unique_ptr<SRecordedObject>> live;

private:
  IUnitStackObject* Keep(std::unique_ptr<SRecordedObject> object)
  {
    // The pointer is taken before the move, since the moved-from owner would give null.
    IUnitStackObject* key = object.get();
    live.emplace(key, std::move(object));
    return key;
  }
};

constexpr int32_t EASTGATE = 6;
constexpr int32_t FROSTHOLD = 7;
constexpr int32_t MIDDLE_SEA = 11;
constexpr int32_t WESTERN_OCEAN = 12;

class ProvinceUnitStacksTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    SampleWorldTest::SetUp();
    m_Us = AddCountry("ABC");
    m_Them = AddCountry("DEF");
    // Only these four provinces are given stacks by the fixture, and Stacks() dereferences the
    // result without a check, so tests keep to these ids.
    for (const int32_t id : {EASTGATE, FROSTHOLD, MIDDLE_SEA, WESTERN_OCEAN})
      CProvinceUnitStacks::Attach(*m_Map->GetTemplate(id), &m_Objects, m_Map);
  }
  void TearDown() override
  {
    // Units leave their battles and provinces first, then the records give their objects back.
    m_Units.clear();
    m_Battles.clear();
    // Taking the stacks away makes them hand their objects back to m_Objects, which has to happen
    // while that member is alive and before the count below.
    for (int32_t id = 1; id < m_Map->GetProvinceCount(); ++id)
      m_Map->GetTemplate(id)->SetUnitStacks(nullptr);
    EXPECT_TRUE(m_Objects.live.empty()) << "every object given back";
    SampleWorldTest::TearDown();
  }

  CProvinceUnitStacks& Stacks(int32_t id) { return *m_Map->GetTemplate(id)->GetUnitStacks(); }

  template <typename TUnit> TUnit& Add(int32_t at, const CCountryTag& owner)
  {
    auto unit = std::make_unique<TUnit>(owner);
    // The reference stays valid when the owner moves into the vector and when the vector grows,
    // because the unit itself does not move.
    TUnit& made = *unit;
    // The id has to be there before SetLocation, since entering a province puts the unit in a
    // stack and the places are looked up by id.
    made.RegisterId(NewUnitId());
    m_Units.push_back(std::move(unit));
    made.SetLocation(&Province(at));
    return made;
  }
  static int32_t Id(const CUnit& unit) { return static_cast<int32_t>(unit.GetId().GetNumber()); }

  CCombat& Battle(int32_t at)
  {
    m_Battles.push_back(std::make_unique<CNavalCombat>());
    CCombat& battle = *m_Battles.back();
    // The two sides have to exist before the battle is given units, which is why this is done here
    // and not in the tests.
    battle.CreateCombatants();
    battle.SetProvince(&Province(at));
    return battle;
  }

  // The units in the seven places of a stack, 0 for an empty place.
  std::vector<int32_t> Row(int32_t id, int32_t stack)
  {
    std::vector<int32_t> row;
    for (int32_t place = 0; place < CProvinceUnitStacks::PLACES; ++place)
      row.push_back(Stacks(id).GetSlotUnit(stack, place));
    return row;
  }

  CRecordedObjects m_Objects;
  CCountryTag m_Us;
  CCountryTag m_Them;
  std::vector<std::unique_ptr<CCombat>> m_Battles;
  std::vector<std::unique_ptr<CUnit>> m_Units;
};
} // namespace

TEST_F(ProvinceUnitStacksTest, SevenShieldsStandInTheirPlacesAndOnlyTheLowerSixCloseUp)
{
  Stacks(EASTGATE).SetCounterStyle(10);
  std::vector<CArmy*> armies;
  // One army more than there are places, to show that counters and shields have different limits.
  for (int i = 0; i < 8; ++i)
    armies.push_back(&Add<CArmy>(EASTGATE, m_Us));
  const auto id = [&armies](size_t index) { return Id(*armies[index]); };
  EXPECT_EQ(Row(EASTGATE, 0), (std::vector<int32_t>{id(0), id(1), id(2), id(3), id(4), id(5), id(6)}));
  EXPECT_EQ(Stacks(EASTGATE).GetCounterStackUnits(0).size(), 8u) << "the eighth has its counter";
  EXPECT_EQ(Stacks(EASTGATE).GetShieldCount(), 7u) << "but no shield";
  EXPECT_EQ(m_Objects.Count(true), 7u);

  // Places fan out from the first, shields of armies 5.5 above the stack's point.
  const SStackVector base = Stacks(EASTGATE).GetStackPosition(0);
  const SStackVector first = CRecordedObjects::Of(Stacks(EASTGATE).GetSlotShield(0, 0)).position;
  // Kept as a copy, so that it can be compared after the stack has been rearranged.
  const SStackVector last = CRecordedObjects::Of(Stacks(EASTGATE).GetSlotShield(0, 6)).position;
  EXPECT_FLOAT_EQ(first.height - base.height, 5.5f);
  EXPECT_FLOAT_EQ(first.z - base.z, 1.0f);
  EXPECT_FLOAT_EQ(last.x - first.x, -0.9f);
  EXPECT_FLOAT_EQ(last.height - first.height, -0.5f);

  // Leaving empties places 1 and 2. The shields behind them do not move up until another unit
  // arrives.
  armies[1]->SetLocation(&Province(FROSTHOLD));
  armies[2]->SetLocation(&Province(FROSTHOLD));
  EXPECT_EQ(Row(EASTGATE, 0), (std::vector<int32_t>{id(0), 0, 0, id(3), id(4), id(5), id(6)}))
      << "leaving opens gaps that stay";
  EXPECT_EQ(Stacks(EASTGATE).GetShieldCount(), 5u);

  CArmy& newcomer = Add<CArmy>(EASTGATE, m_Us);
  // The newcomer takes place 1, then the armies in places 3, 4 and 5 move to 2, 3 and 4. That
  // leaves place 5 empty, and place 6 keeps its army.
  EXPECT_EQ(Row(EASTGATE, 0), (std::vector<int32_t>{id(0), Id(newcomer), id(3), id(4), id(5), 0, id(6)}))
      << "the next arrival fills the first gap and closes the rest below place 6";
  EXPECT_EQ(CRecordedObjects::Of(Stacks(EASTGATE).GetSlotShield(0, 6)).position, last) << "place 6 never moves";
  // Five shields were left and one was added. Seven armies stand here now, and the one that came
  // when all places were taken stays without a shield even though place 5 is free.
  EXPECT_EQ(Stacks(EASTGATE).GetShieldCount(), 6u) << "the eighth army never gets a shield";
}

TEST_F(ProvinceUnitStacksTest, EachUnitStandsInTheStackOfWhatItDoes)
{
  CNavy& fleet = Add<CNavy>(FROSTHOLD, m_Us);
  CNavy& enemy = Add<CNavy>(MIDDLE_SEA, m_Them);
  CArmy& army = Add<CArmy>(EASTGATE, m_Us);
  CAir& based = Add<CAir>(EASTGATE, m_Us);
  // Add placed the group before its base was known. Leaving for the other province and coming back
  // makes the stacks place it again, this time with the base set.
  based.SetBase(&Province(EASTGATE).GetAirBase());
  based.SetLocation(&Province(FROSTHOLD));
  based.SetLocation(&Province(EASTGATE));
  CAir& flying = Add<CAir>(EASTGATE, m_Us);

  // One step of a story. The action runs first, then the unit is looked up in the named province,
  // where -1 means that it stands in no stack.
  struct SCase
  {
    const char* what;
    std::function<void()> act;
    const CUnit* unit;
    int32_t province;
    int32_t stack;
  };
  // The rows have to stay in this order, because each starts from what the one before left behind:
  // the fleet must be at sea before it can be under way, and in battle before it can leave one.
  // The expected stacks are 0 for units at rest, 1 for moving, 2 for attacking, 3 for defending
  // and 4 for air groups away from a base.
  const SCase cases[] = {
      {"a fleet in port", [] {}, &fleet, FROSTHOLD, -1},
      {"the fleet at sea", [&] { fleet.SetLocation(&Province(MIDDLE_SEA)); }, &fleet, MIDDLE_SEA, 0},
      {"under way", [&] { fleet.SetPath({WESTERN_OCEAN}, true); }, &fleet, MIDDLE_SEA, 1},
      {"halted", [&] { fleet.Halt(false); }, &fleet, MIDDLE_SEA, 0},
      {"attacking",
       [&]
       {
         // Both sides join in one step, so the next row needs no action and merely looks at the
         // enemy.
         CCombat& battle = Battle(MIDDLE_SEA);
         battle.AddAttackingUnit(&fleet);
         battle.AddDefendingUnit(&enemy);
       },
       &fleet, MIDDLE_SEA, 2},
      {"its enemy defending", [] {}, &enemy, MIDDLE_SEA, 3},
      {"out of the battle", [&] { fleet.LeaveAllCombats(true); }, &fleet, MIDDLE_SEA, 0},
      {"an army at home", [] {}, &army, EASTGATE, 0},
      {"an air group at its base", [] {}, &based, EASTGATE, -1},
      {"an air group away from a base", [] {}, &flying, EASTGATE, 4},
      {"an army on board at sea",
       [&]
       {
         // The army is moved to sea first and only then put on board, so the stacks have to take
         // it out again when the transport is set. Landing below goes the same way round: the
         // province first, then the end of the transport.
         army.SetLocation(&Province(MIDDLE_SEA));
         army.SetTransportingUnit(&fleet);
       },
       &army, MIDDLE_SEA, -1},
      {"and ashore again",
       [&]
       {
         army.SetLocation(&Province(EASTGATE));
         army.SetTransportingUnit(nullptr);
       },
       &army, EASTGATE, 0},
  };
  for (const SCase& row : cases)
  {
    row.act();
    EXPECT_EQ(Stacks(row.province).GetUnitStack(*row.unit), row.stack) << row.what;
    // Frosthold is checked after every row, so a unit that passed through it must not be left in
    // one of its stacks.
    EXPECT_EQ(Stacks(FROSTHOLD).GetUnitStack(*row.unit), -1) << row.what << ": the port shows no fleet";
  }
  EXPECT_EQ(Stacks(MIDDLE_SEA).GetCounterStackUnits(2).size(), 0u) << "the attack's counter left with the fleet";
  // The fleet is listed once, although it entered this stack three times: on arrival, on halting
  // and after the battle.
  EXPECT_EQ(Stacks(MIDDLE_SEA).GetCounterStackUnits(0), (std::vector<int32_t>{Id(fleet)}));
}

TEST_F(ProvinceUnitStacksTest, SeaStacksLieFlatAndLandStacksStandHigherOverLand)
{
  const CProvinceUnitStacks& sea = Stacks(MIDDLE_SEA);
  // The other stacks are measured from this one. At sea the moving and fighting stacks stand apart
  // from it, while the air stack shares its point.
  const SStackVector idle = sea.GetStackPosition(0);
  for (int32_t stack = 0; stack < CProvinceUnitStacks::STACK_COUNT; ++stack)
    EXPECT_EQ(sea.GetStackPosition(stack).height, 0.0f) << stack;
  EXPECT_EQ(sea.GetStackPosition(1), idle + (SStackVector{2.5f, 0.0f, 1.0f}));
  EXPECT_EQ(sea.GetStackPosition(2), idle + (SStackVector{-2.4f, 0.0f, -2.4f}));
  EXPECT_EQ(sea.GetStackPosition(3), idle + (SStackVector{2.4f, 0.0f, 2.4f}));
  EXPECT_EQ(sea.GetStackPosition(4), idle);

  // Frosthold's unit point moved to a coast pixel with the sea two pixels down and right: only the defenders'
  // stack, sampled there, stands over the sea.
  CProvinceTemplate& coast = *m_Map->GetTemplate(FROSTHOLD);
  // True for a pixel of a real sea zone. Province 0 and pixels without a template do not count as
  // sea.
  const auto isSea = [this](int32_t x, int32_t y)
  {
    const CProvinceTemplate* under = m_Map->GetTemplateAt(x, y);
    return under != nullptr && under->GetId() != 0 && !under->IsLand();
  };
  const auto isHere = [this](int32_t x, int32_t y) { return m_Map->GetProvinceIdAt(x, y) == FROSTHOLD; };
  bool found = false;
  for (int32_t y = 0; y < m_Map->GetHeight() && !found; ++y)
    for (int32_t x = 0; x < m_Map->GetWidth() && !found; ++x)
      if (isHere(x, y) && isHere(x + 3, y + 1) && isHere(x - 2, y - 2) && isSea(x + 2, y + 2))
      {
        // The pixel and the spots near the moving and the attacking stack are Frosthold, and the
        // spot of the defending stack is sea.
        coast.SetPosition(CPoint<int32_t>(x, y));
        found = true;
      }
  ASSERT_TRUE(found) << "the sample world's capital lies on the coast";
  // The positions are worked out again from the new unit point before anything is read from them.
  Stacks(FROSTHOLD).CalculateStackPositions(m_Map);
  const CProvinceUnitStacks& land = Stacks(FROSTHOLD);
  // Only stack 3, the defenders, has its sample point over water and stands 0.02 lower than the
  // rest.
  const float heights[] = {0.52f, 0.52f, 0.52f, 0.5f, 0.52f};
  for (int32_t stack = 0; stack < CProvinceUnitStacks::STACK_COUNT; ++stack)
    EXPECT_FLOAT_EQ(land.GetStackPosition(stack).height, heights[stack]) << stack;
  EXPECT_EQ(land.GetStackPosition(2).x, land.GetStackPosition(0).x) << "a land battle stands on the stack's point";
  // The defenders' height is sampled two pixels away, but on land the stack itself stays on the
  // common point. Where the height is taken and where the stack stands are two different things.
  EXPECT_EQ(land.GetStackPosition(3).z, land.GetStackPosition(0).z);
}

TEST_F(ProvinceUnitStacksTest, TheCounterStyleShowsHidesAndGroupsAStackWithItsShields)
{
  CArmy& army = Add<CArmy>(EASTGATE, m_Us);
  CProvinceUnitStacks& stacks = Stacks(EASTGATE);
  // Both references point at the recorded objects themselves, so later calls on the stacks show
  // through them. They hold as long as the stacks keep these objects.
  SRecordedObject& counters = CRecordedObjects::Of(stacks.GetCounterStackObject(0));
  SRecordedObject& shield = CRecordedObjects::Of(stacks.GetSlotShield(0, 0));
  EXPECT_FALSE(counters.shown) << "style 0 from the start";
  EXPECT_FALSE(shield.shown);
  struct SCase
  {
    const char* what;
    std::function<void()> change;
    bool shown;
    bool grouped;
  };
  // The style carries over from row to row. Style 1 hides, 2 shows, and 3 also groups. A raise to
  // 2 after 3 changes nothing. After the reset the stack is hidden, and its grouping keeps the
  // last value, true.
  const SCase cases[] = {
      {"style 2", [&] { stacks.SetCounterStyle(2); }, true, false},
      {"style 1", [&] { stacks.SetCounterStyle(1); }, false, false},
      {"raised to 3", [&] { stacks.RaiseCounterStyle(3); }, true, true},
      {"not lowered by a raise", [&] { stacks.RaiseCounterStyle(2); }, true, true},
      {"reset", [&] { stacks.ResetCounterStyle(); }, false, true},
  };
  for (const SCase& row : cases)
  {
    row.change();
    // The change and its effect are separate steps: the objects are compared after this call has
    // applied the new style.
    stacks.UpdateStackVisibility();
    EXPECT_EQ(counters.shown, row.shown) << row.what;
    EXPECT_EQ(shield.shown, row.shown) << row.what;
    EXPECT_EQ(counters.grouped, row.grouped) << row.what;
  }

  stacks.SetCounterStyle(10);
  stacks.UpdateStackVisibility();
  // No visibility update follows, so the departure itself has to hide the stack. The shield
  // reference is not read again from here on, as the army has left with its shield.
  army.SetLocation(&Province(FROSTHOLD));
  EXPECT_FALSE(counters.shown) << "an emptied stack hides";
  // An empty, hidden stack still counts as part of its province, and the counter stack of another
  // province does not.
  EXPECT_TRUE(stacks.StacksContain(stacks.GetCounterStackObject(0)));
  EXPECT_FALSE(stacks.StacksContain(Stacks(FROSTHOLD).GetCounterStackObject(0)));
}

TEST_F(ProvinceUnitStacksTest, AResetProvinceKeepsItsCounterStacksAndDropsItsShields)
{
  for (int i = 0; i < 3; ++i)
    Add<CArmy>(EASTGATE, m_Us);
  Add<CNavy>(MIDDLE_SEA, m_Us);
  // Three armies and one fleet, each with a shield of its own.
  ASSERT_EQ(m_Objects.Count(true), 4u);
  // Built again from what stands in the province, as when the map's objects are built over a running game.
  CProvinceUnitStacks::Attach(*m_Map->GetTemplate(EASTGATE), &m_Objects, m_Map);
  // The new record finds the three armies that already stand in the province, without any of them
  // moving in again.
  EXPECT_EQ(Stacks(EASTGATE).GetShieldCount(), 3u);
  EXPECT_EQ(m_Objects.Count(true), 4u) << "the old record gave its shields back";
  // Two are left for the whole map: the one at Eastgate and the one at the Middle Sea. A counter
  // stack is made for a stack in use, not for all five of each province.
  EXPECT_EQ(m_Objects.Count(false), 2u) << "and its counter stack";

  // The reset empties the province's stacks, but the armies live on in m_Units, so the first one
  // can still be asked for below.
  Province(EASTGATE).Reset();
  EXPECT_EQ(Stacks(EASTGATE).GetShieldCount(), 0u);
  EXPECT_EQ(Stacks(EASTGATE).GetUnitStack(*m_Units.front()), -1);
  EXPECT_TRUE(Stacks(EASTGATE).GetCounterStackUnits(0).empty());
  ASSERT_NE(Stacks(EASTGATE).GetCounterStackObject(0), nullptr) << "the counter stack stays";
  EXPECT_FALSE(CRecordedObjects::Of(Stacks(EASTGATE).GetCounterStackObject(0)).shown);
  EXPECT_EQ(m_Objects.Count(true), 1u) << "the fleet's shield alone is left";
}
