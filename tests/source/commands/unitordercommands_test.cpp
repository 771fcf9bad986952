// The order, toggle, pool and plane commands on the sample world: their written forms, which are valid, and what
// each changes.
#include "commands/unitordercommands.h"

#include "commands/deploymentcommands.h"
#include "config/defines.h"
#include "country/country.h"
#include "map/provincetemplate.h"
#include "orders/airorder.h"
#include "orders/order.h"
#include "orders/patrolorders.h"
#include "province/province.h"
#include "source/commands/twoplayerstest.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "support/commandio.h"
#include "support/commandroundtrip.h"
#include "support/sentcommands.h"
#include "unit/deployment.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// "Ann" on this machine plays LKL, "Bo" on machine 7 plays WMA; a land province of LKL, a sea province and a
// division of one brigade standing on the land.
class UnitOrderCommandsTest : public TwoPlayersTest
{
protected:
  void SetUp() override
  {
    TwoPlayersTest::SetUp();
    // The m_Land == 0 test keeps the first land province found and lets later ones pass. The
    // division made at the end of the set-up needs this value.
    for (const int32_t id : Lkl().GetOwnedProvinces())
      if (m_Land == 0 && State().GetProvince(id)->GetTemplate()->IsLand())
        m_Land = id;
    // The order of the conditions matters: the null test guards the id, and the template test
    // guards IsLand. Province 0 is passed over because 0 means "not found yet" here.
    for (const CProvince* province : State().GetProvinces())
      if (m_Sea == 0 && province != nullptr && province->GetId() > 0 && province->GetTemplate() != nullptr &&
          !province->GetTemplate()->IsLand())
        m_Sea = province->GetId();
    ASSERT_NE(m_Land, 0);
    ASSERT_NE(m_Sea, 0);
    m_Division = Make(CUnit::KIND_DIVISION, "LKL", m_Land);
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Lkl() { return *CCountryTag::Find("LKL").GetCountry(); }
  // Builds a unit and puts it on its country's list. Land kinds, an army included, get one
  // infantry brigade, while fleets and planes get no sub-unit. A land unit thus draws two ids from
  // the unit counter, its own first, and a ship or plane draws one.
  static CUnit* Make(CUnit::EKind kind, const char* letters, int32_t where)
  {
    std::unique_ptr<CUnit> made = CreateUnit(kind, CCountryTag::Find(letters));
    made->RegisterId(NewUnitId());
    if (kind != CUnit::KIND_NAVY && kind != CUnit::KIND_AIR)
    {
      std::unique_ptr<CSubUnit> brigade = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit("infantry_brigade"));
      brigade->RegisterId(NewUnitId());
      brigade->SetName("Test brigade");
      made->AddSubUnit(std::move(brigade));
    }
    // Up to here the unique_ptr would free the unit on an early exit. From here on the unit is a
    // raw pointer on the country's list, and a test that takes it off the list deletes it itself,
    // as the order validity test does.
    CUnit* unit = made.release();
    unit->SetName("Test unit");
    unit->SetLocation(State().GetProvince(where));
    CCountryTag::Find(letters).GetCountry()->AddUnit(unit);
    return unit;
  }
  CUnit* Fleet(bool based) const
  {
    CUnit* fleet = Make(CUnit::KIND_NAVY, "LKL", m_Land);
    // Both fleets stand in the same land province and differ only in having its naval base, so a
    // different verdict on them comes from the base alone.
    if (based)
      fleet->SetBase(&State().GetProvince(m_Land)->GetNavalBase());
    return fleet;
  }
  // A default argument cannot name a member, so -1 stands for m_Land. Only negative values are
  // replaced: 0 goes through unchanged, which the "to province 0" case relies on.
  CSetOrderCommand Order(const CUnit* unit, int32_t which, int32_t province = -1,
                         const CCountryTag& opsArea = CCountryTag()) const
  {
    // Both dates are today, so tests that are not about dates give the command equal ones.
    const CTorDate today = State().GetCurrentDate();
    return CSetOrderCommand(unit, which, province < 0 ? m_Land : province, today, today, CID(), opsArea);
  }

  int32_t m_Land = 0;
  int32_t m_Sea = 0;
  CUnit* m_Division = nullptr;
};
} // namespace

TEST_F(UnitOrderCommandsTest, EachKindWritesItsMembersInItsOrderReadsBackEqualAndIsRegistered)
{
  CSetOrderCommand order = Order(m_Division, KEYWORD_PATROL, m_Land, CCountryTag::Find("WMA"));
  // Land is added before sea, and the text check below expects the two objectives in that same
  // order.
  order.AddObjective(m_Land);
  order.AddObjective(m_Sea);
  // Raw values count thousandths: 500 is written as stop=0.500 below.
  order.SetStop(CFixedPoint::FromRaw(500));
  // Made without an ops area or a stop, as the counterpart in which both must be missing from the
  // text.
  const CSetOrderCommand plain = Order(m_Division, KEYWORD_MOVE_ORDER);
  const CTogglePrioritizeCommand prioritize(m_Division);
  const CToggleUpgradeCommand upgrade(m_Division);
  const CToggleReinforceCommand reinforce(m_Division);
  const CToggleScorchedEarthCommand scorched(m_Division);
  const CToggleVictoryOrWalhallaCommand walhalla(m_Division);
  const CMoveToPoolCommand pool(m_Division, true, CCountryTag::Find("LKL"));
  const CMoveNavalOrAirToPoolCommand naval(CCountryTag::Find("LKL"), m_Land, 1, m_Land, m_Division->GetId(), CID(9, 4));
  const CLoadOnPlaneCommand load(m_Division, m_Division);
  const CUnloadFromPlaneCommand unload(m_Division);
  for (const CCommand* command : std::vector<const CCommand*>{&order, &plain, &prioritize, &upgrade, &reinforce,
                                                              &scorched, &walhalla, &pool, &naval, &load, &unload})
    ExpectRoundTrip(*command);

  const std::string text = TextOf(order);
  EXPECT_NE(text.find("which=patrol"), std::string::npos) << text;
  EXPECT_NE(text.find("ops_area=\"WMA\""), std::string::npos) << text;
  EXPECT_NE(text.find("stop=0.500"), std::string::npos) << text;
  // Compares positions in the text, so the objectives have to be written in the order they were
  // added and not sorted.
  EXPECT_LT(text.find("objectives=" + std::to_string(m_Land)), text.find("objectives=" + std::to_string(m_Sea)));
  // The null tag and a stop of none are left out.
  EXPECT_EQ(TextOf(plain).find("ops_area"), std::string::npos) << TextOf(plain);
  EXPECT_EQ(TextOf(plain).find("stop"), std::string::npos) << TextOf(plain);
  // Two toggles write their unit after the base members, the others first.
  const auto unitFirst = [](const CCommand& command)
  { return TextOf(command).find("\nunit=") < TextOf(command).find("\ntickstamp="); };
  // The lambda searches for the keys with the line break before them, so a longer key that merely
  // ends in "unit" cannot match. tickstamp marks where the base members stand.
  EXPECT_TRUE(unitFirst(prioritize)) << TextOf(prioritize);
  EXPECT_TRUE(unitFirst(reinforce)) << TextOf(reinforce);
  EXPECT_FALSE(unitFirst(scorched)) << TextOf(scorched);
  EXPECT_FALSE(unitFirst(walhalla)) << TextOf(walhalla);
}

TEST_F(UnitOrderCommandsTest, AnOrderIsValidOnlyForAControlledUnitToAProvinceOfATypeAndForShipsAndPlanesWithABase)
{
  CUnit* based = Fleet(true);
  CUnit* unbased = Fleet(false);
  // It stands in LKL's province beside the other units, so only its owner sets it apart from the
  // division in the first row.
  CUnit* foreign = Make(CUnit::KIND_DIVISION, "WMA", m_Land);
  // A sender of -1 means this machine, as in Valid. The makers are lambdas, so a command is built
  // only when its row is checked, from the units as they are then.
  const struct
  {
    const char* what;
    std::function<CSetOrderCommand()> make;
    int32_t sender;
    bool valid;
  } cases[] = {
      {"a division's move", [&] { return Order(m_Division, KEYWORD_MOVE_ORDER); }, -1, true},
      {"a based fleet's patrol", [&] { return Order(based, KEYWORD_PATROL, m_Sea); }, -1, true},
      {"the null order", [&] { return Order(m_Division, KEYWORD_NONE); }, -1, true},
      {"by a machine that does not play LKL", [&] { return Order(m_Division, KEYWORD_MOVE_ORDER); }, 7, false},
      {"another country's unit", [&] { return Order(foreign, KEYWORD_MOVE_ORDER); }, -1, false},
      {"to province 0", [&] { return Order(m_Division, KEYWORD_MOVE_ORDER, 0); }, -1, false},
      {"a fleet without a base", [&] { return Order(unbased, KEYWORD_PATROL, m_Sea); }, -1, false},
      {"a type that names no order", [&] { return Order(m_Division, KEYWORD_PROVINCE); }, -1, false},
      {"no unit", [&] { return Order(nullptr, KEYWORD_MOVE_ORDER); }, -1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Valid(c.make(), c.sender), c.valid) << c.what;

  // A unit gone before its order arrives: the order is refused and runs nowhere.
  const CSetOrderCommand late = Order(foreign, KEYWORD_MOVE_ORDER);
  // The command above was built while the unit lived. The unit leaves its country's list before it
  // is deleted, since the list would otherwise keep a dangling pointer, and the command must then
  // be refused without touching the old object.
  CCountryTag::Find("WMA").GetCountry()->RemoveUnit(foreign);
  delete foreign;
  // Machine 7 plays the unit's own country, so the refusal comes from the missing unit and not
  // from a lack of control.
  EXPECT_FALSE(Valid(late, 7));
  // Run asserts that the command was handled, and a refused one still counts as handled. The tests
  // use this to run refused commands and then check that nothing changed.
  Run(late, 7);
}

TEST_F(UnitOrderCommandsTest, AnOrderTakesTheCommandsDatesAndMembersAndItsStopFromTheStanceWhenNoneIsGiven)
{
  // The stop expected when no stop is given and the stance, 5 in the table, has no limit of its
  // own.
  const CFixedPoint factory = -CFixedPoint::One();
  // Both a zero stop and a stop of -1 count as none given, and then stances 0, 1 and 2 take the
  // aggressive, defensive and passive limits. The last row has a stop of its own, raw 250, which
  // wins over the passive limit of stance 2.
  const struct
  {
    int32_t stance;
    CFixedPoint stop;
    CFixedPoint expected;
  } cases[] = {
      {0, CFixedPoint(), GetDefine(DEFINE_MILITARY_AGGRESSIVE_ORGANISATION_LIMIT)},
      {1, CFixedPoint(), GetDefine(DEFINE_MILITARY_DEFENSIVE_ORGANISATION_LIMIT)},
      {2, -CFixedPoint::One(), GetDefine(DEFINE_MILITARY_PASSIVE_ORGANISATION_LIMIT)},
      {5, CFixedPoint(), factory},
      {2, CFixedPoint::FromRaw(250), CFixedPoint::FromRaw(250)},
  };
  // start is tomorrow and death two days after that, so neither equals today and a date that was
  // never set shows up.
  CTorDate start = State().GetCurrentDate();
  start.AddDays(1);
  CTorDate death = start;
  death.AddDays(2);
  for (const auto& c : cases)
  {
    // The constructor's dates go to the unit and the two setters' dates to the order. They are
    // crossed on purpose of telling them apart: the unit runs from day 1 to day 3 after today,
    // while the order starts on day 3 and has day 1 as its death date.
    CSetOrderCommand order(m_Division, KEYWORD_NONE, m_Land, start, death, CID(3, 4), CCountryTag());
    order.SetStance(c.stance);
    order.SetStop(c.stop);
    order.SetTime(1);
    order.SetActivationDate(death);
    order.SetEndDate(start);
    Run(order);
    // Fetched anew in each pass, because running a command may replace the unit's order object.
    const COrder& given = *m_Division->GetOrder();
    EXPECT_EQ(given.GetType(), KEYWORD_NONE);
    EXPECT_EQ(given.GetStop(), c.expected) << c.stance << " " << c.stop.GetRaw();
    EXPECT_EQ(given.GetStance(), c.stance);
    EXPECT_EQ(given.GetTime(), 1);
    EXPECT_EQ(given.GetTargetId(), CID(3, 4));
    EXPECT_EQ(given.GetStartDate(), death);
    EXPECT_EQ(given.GetDeathDate(), start);
    EXPECT_EQ(m_Division->GetStartDate(), start);
    EXPECT_EQ(m_Division->GetEndDate(), death);
  }
  // A refused order leaves the unit's dates and order as they were.
  const COrder* before = m_Division->GetOrder();
  // KEYWORD_PROVINCE names no order, so the command is refused. It carries death as its start
  // date, so if the dates were set before the refusal, the unit's start would read day 3 instead
  // of day 1.
  Run(CSetOrderCommand(m_Division, KEYWORD_PROVINCE, m_Land, death, death, CID(), CCountryTag()));
  EXPECT_EQ(m_Division->GetOrder(), before);
  EXPECT_EQ(m_Division->GetStartDate(), start);
}

TEST_F(UnitOrderCommandsTest, APatrolGivesTheFleetItsPatrolCountryAndAnyOtherOrderClearsIt)
{
  // The cast is sound because Fleet makes a unit of KIND_NAVY. The patrol country is read through
  // CNavy.
  auto* fleet = static_cast<CNavy*>(Fleet(true));
  const CCountryTag wma = CCountryTag::Find("WMA");
  // WMA is passed with all three orders in this test, so whether the patrol country is set, kept
  // or cleared depends on the order's type alone.
  Run(Order(fleet, KEYWORD_PATROL, m_Sea, wma));
  EXPECT_EQ(fleet->GetDeterrencePatrol(), wma.GetIndex());
  const auto* patrol = dynamic_cast<const CPatrolOrder*>(fleet->GetOrder());
  ASSERT_NE(patrol, nullptr);
  EXPECT_EQ(patrol->GetPatrolCountry(), wma.GetIndex());

  CSetOrderCommand strike = Order(fleet, KEYWORD_LONG_RANGE_SHIP_ATTACK, m_Sea, wma);
  // The second number is the one that comes back as the order's priority below.
  strike.SetTargeting(1, 3);
  Run(strike);
  EXPECT_EQ(fleet->GetDeterrencePatrol(), wma.GetIndex()) << "a long-range attack keeps it";
  EXPECT_EQ(fleet->GetOrder()->GetPriority(), 3);

  Run(Order(fleet, KEYWORD_MOVE_ORDER, m_Sea, wma));
  // -1 is the value for no patrol country; the fleet and its order otherwise hold the country's
  // index, not its tag.
  EXPECT_EQ(fleet->GetDeterrencePatrol(), -1);
}

TEST_F(UnitOrderCommandsTest, AToggleSetsTheOppositeOfTheUnitsOwnFlagOnItsWholeBranch)
{
  // Each row pairs a command with the flag it is meant to flip. The commands are different types,
  // so the makers return them through a pointer to the base class.
  const struct
  {
    const char* kind;
    std::function<std::unique_ptr<CCommand>(const CUnit*)> make;
    EUnitFlag flag;
  } kinds[] = {
      {"prioritize", [](const CUnit* u) { return std::make_unique<CTogglePrioritizeCommand>(u); }, UNIT_FLAG_PRIORITIZED},
      {"upgrade", [](const CUnit* u) { return std::make_unique<CToggleUpgradeCommand>(u); }, UNIT_FLAG_UPGRADE},
      {"reinforce", [](const CUnit* u) { return std::make_unique<CToggleReinforceCommand>(u); }, UNIT_FLAG_REINFORCE},
      {"scorched earth", [](const CUnit* u) { return std::make_unique<CToggleScorchedEarthCommand>(u); },
       UNIT_FLAG_SCORCHED_EARTH},
      {"victory or walhalla", [](const CUnit* u) { return std::make_unique<CToggleVictoryOrWalhallaCommand>(u); },
       UNIT_FLAG_VICTORY_OR_WALHALLA},
  };
  // Read through the unit's own accessors, which the saves and the game use.
  const auto get = [](const CUnit& u, EUnitFlag flag)
  {
    switch (flag)
    {
    case UNIT_FLAG_PRIORITIZED: return u.GetStandingFlags().IsPrioritized();
    case UNIT_FLAG_UPGRADE: return u.GetStandingFlags().CanUpgrade();
    case UNIT_FLAG_REINFORCE: return u.CanReinforce();
    case UNIT_FLAG_SCORCHED_EARTH: return u.IsScorchedEarth();
    case UNIT_FLAG_VICTORY_OR_WALHALLA: return u.IsVictoryOrValhalla();
    }
    // Reached only by a flag without a case above. A new row in the table needs its own case, or
    // its flag will read as false throughout.
    return false;
  };
  // An army over two divisions, one of them over a third; a division beside them stays out of it.
  CUnit* army = Make(CUnit::KIND_ARMY, "LKL", m_Land);
  // The tree is army over first and second, and first over below. This gives the toggle two levels
  // to go down, while m_Division keeps no parent and acts as the control.
  CUnit* first = Make(CUnit::KIND_DIVISION, "LKL", m_Land);
  CUnit* second = Make(CUnit::KIND_DIVISION, "LKL", m_Land);
  CUnit* below = Make(CUnit::KIND_DIVISION, "LKL", m_Land);
  first->SetParent(army);
  second->SetParent(army);
  below->SetParent(first);
  const std::vector<CUnit*> branch = {army, first, second, below};
  for (const auto& k : kinds)
  {
    // The rows share the same units, so the flag is reset on the whole branch before each toggle
    // is tried.
    for (CUnit* unit : branch)
      SetUnitFlag(*unit, k.flag, false);
    // One child starts out different from the army. The army's flag is off, so the toggle must
    // turn the whole branch on and leave this child on; flipping each unit by itself would turn it
    // off.
    SetUnitFlag(*second, k.flag, true);
    SetUnitFlag(*m_Division, k.flag, false);
    Run(*k.make(army), 7);
    EXPECT_FALSE(get(*army, k.flag)) << k.kind << ": refused from a machine that does not play LKL";
    // The army reads off, so all four units go on. The second run below reads on and takes all
    // four off again.
    Run(*k.make(army));
    for (const CUnit* unit : branch)
      EXPECT_TRUE(get(*unit, k.flag)) << k.kind << " " << unit->GetId().GetNumber();
    EXPECT_FALSE(get(*m_Division, k.flag)) << k.kind;
    Run(*k.make(army));
    for (const CUnit* unit : branch)
      EXPECT_FALSE(get(*unit, k.flag)) << k.kind << " again";
    // A unit without children alone.
    Run(*k.make(below));
    EXPECT_TRUE(get(*below, k.flag)) << k.kind;
    // The toggle works downwards only: the parent of the toggled unit keeps the off state that the
    // second run left.
    EXPECT_FALSE(get(*first, k.flag)) << k.kind;
  }
}

TEST_F(UnitOrderCommandsTest, TheStandingFlagsRoundTripInASave)
{
  // The two flags get opposite values, so a save that mixed them up or wrote one for both would be
  // noticed.
  m_Division->GetStandingFlags().SetPrioritized(true);
  m_Division->GetStandingFlags().SetCanUpgrade(false);
  // The unit is found again by id after a load. The pointer from the set-up is not used past that
  // point, since loading builds the state anew.
  const CID id = m_Division->GetId();
  // The text form runs first, and the binary pass then saves the state that the text pass loaded,
  // so the flags must survive both in a row.
  for (const bool binary : {false, true})
  {
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    const auto* loaded = dynamic_cast<const CUnit*>(IdRegistry::Find(id));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->GetStandingFlags().IsPrioritized()) << binary;
    EXPECT_FALSE(loaded->GetStandingFlags().CanUpgrade()) << binary;
    // Saving, loading and saving again has to give the same body, which also catches a change
    // outside the two flags.
    EXPECT_EQ(FirstDifference(saved, SaveBody(binary)), "") << binary;
  }
}

TEST_F(UnitOrderCommandsTest, AUnitMovedToThePoolWaitsInOneNewEntryUnderTheCreatorsId)
{
  const CCountryTag lkl = CCountryTag::Find("LKL");
  CUnit* army = Make(CUnit::KIND_ARMY, "LKL", m_Land);
  CUnit* child = Make(CUnit::KIND_DIVISION, "LKL", m_Land);
  child->SetParent(army);
  // The first two rows are sent by machine 7, which plays WMA: it may not pool LKL's division, and
  // naming WMA's own list as the target does not help. The army is refused because it has a child,
  // and the last row has no unit at all.
  const struct
  {
    const char* what;
    std::function<CMoveToPoolCommand()> make;
    int32_t sender;
  } refused[] = {
      {"by a machine that does not play LKL", [&] { return CMoveToPoolCommand(m_Division, true, lkl); }, 7},
      {"into another country's list", [&] { return CMoveToPoolCommand(m_Division, true, CCountryTag::Find("WMA")); }, 7},
      {"a unit over another", [&] { return CMoveToPoolCommand(army, true, lkl); }, -1},
      {"no unit", [&] { return CMoveToPoolCommand(nullptr, true, lkl); }, -1},
  };
  for (const auto& r : refused)
    EXPECT_FALSE(Valid(r.make(), r.sender)) << r.what;

  const size_t entries = Lkl().GetDeployments().size();
  // One command object is checked, run and then asked for its entry id, since that id is what
  // finds the new entry. A second command built with the same arguments need not carry the same
  // one.
  const CMoveToPoolCommand pool(m_Division, true, lkl);
  ASSERT_TRUE(Valid(pool));
  Run(pool);
  ASSERT_EQ(Lkl().GetDeployments().size(), entries + 1);
  const auto* entry = dynamic_cast<const CUnitDeployment*>(FindCountryDeployment(lkl, pool.GetEntryId()));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetUnit(), m_Division);
  EXPECT_TRUE(entry->IsInPool());
  EXPECT_EQ(entry->GetDate(), State().GetCurrentDate());
  // A pooled unit is reached through its entry and no longer through the country's list, so it
  // cannot turn up twice.
  EXPECT_FALSE(Lkl().GetUnits().Contains(m_Division));
  // Its location becomes province 0 and not null, so code that reads a pooled unit's location
  // still finds a province.
  ASSERT_NE(m_Division->GetLocation(), nullptr);
  EXPECT_EQ(m_Division->GetLocation()->GetId(), 0);
  EXPECT_FALSE(State().GetProvince(m_Land)->GetUnits().Contains(m_Division));
  EXPECT_TRUE(m_Division->IsPooled());
  // It is saved once, inside its entry, and loads there.
  const std::string saved = SaveBody(false);
  // From here on, units and entries are looked up again in the loaded state. The pointers taken
  // before the load, such as army, child and entry, are not used any more.
  ASSERT_TRUE(LoadBody(saved, false));
  EXPECT_EQ(FirstDifference(saved, SaveBody(false)), "");
  const auto* loaded = dynamic_cast<const CUnitDeployment*>(FindCountryDeployment(lkl, pool.GetEntryId()));
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->GetUnit(), nullptr);
  EXPECT_FALSE(Lkl().GetUnits().Contains(loaded->GetUnit()));

  // A unit under another leaves its parent as it goes to the pool: no branch keeps a pooled unit.
  CUnit* loadedChild = nullptr;
  // Finds the loaded copy of child by its shape, a unit without children whose parent is an army.
  // The null test comes first because the conditions after it follow the pointer.
  for (CUnit* unit : Lkl().GetUnits())
    if (unit != nullptr && unit->GetParent() != nullptr && unit->GetChildren().IsEmpty() &&
        unit->GetParent()->GetUnitKind() == CUnit::KIND_ARMY)
      loadedChild = unit;
  ASSERT_NE(loadedChild, nullptr);
  // Noted before the command runs, because afterwards the child no longer has a parent to ask.
  CUnit* loadedArmy = loadedChild->GetParent();
  const CMoveToPoolCommand pooledChild(loadedChild, true, lkl);
  ASSERT_TRUE(Valid(pooledChild));
  Run(pooledChild);
  EXPECT_EQ(loadedChild->GetParent(), nullptr);
  EXPECT_FALSE(loadedArmy->GetChildren().Contains(loadedChild));
  EXPECT_TRUE(loadedChild->IsPooled());
  EXPECT_NE(FindCountryDeployment(lkl, pooledChild.GetEntryId()), nullptr);

  // The entry's id is taken now: a second command under it, for another unit, is refused.
  CUnit* other = Make(CUnit::KIND_DIVISION, "LKL", m_Land);
  // Counted after both units have been pooled, so the refused command below must leave exactly
  // this number.
  const size_t loadedEntries = Lkl().GetDeployments().size();
  // Passes the first entry's id explicitly, where the earlier commands left that argument out.
  const CMoveToPoolCommand again(other, false, lkl, pool.GetEntryId());
  EXPECT_FALSE(Valid(again));
  // Run although it is invalid, to show that execution refuses it too: the unit stays on the list
  // and no entry is added.
  Run(again);
  EXPECT_TRUE(Lkl().GetUnits().Contains(other));
  EXPECT_EQ(Lkl().GetDeployments().size(), loadedEntries);
}

TEST_F(UnitOrderCommandsTest, ANavalOrAirUnitMadeForThePoolWaitsInAnEntryUnderTheUnitCounter)
{
  const CCountryTag lkl = CCountryTag::Find("LKL");
  // The new unit's id is drawn beforehand and sent inside the command. The entry's id is drawn
  // only when the command runs, so it is the later of the two.
  const CID made = NewUnitId();
  const CMoveNavalOrAirToPoolCommand naval(lkl, m_Land, 1, m_Land, m_Division->GetId(), made);
  EXPECT_FALSE(Valid(naval, 7));
  EXPECT_FALSE(Valid(CMoveNavalOrAirToPoolCommand(lkl, m_Land, 1, m_Land, CID(1, 4), NewUnitId())))
      << "without its sub-unit";
  // Counted after the refused commands above, which are only checked and never run.
  const size_t entries = Lkl().GetDeployments().size();
  Run(naval);
  ASSERT_EQ(Lkl().GetDeployments().size(), entries + 1);
  // The new entry is taken from the back of the list. Unlike the pool command of the previous
  // test, this one is not asked for an entry id.
  const auto* entry = dynamic_cast<const CUnitDeployment*>(Lkl().GetDeployments().back().get());
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->GetUnit(), nullptr);
  EXPECT_EQ(entry->GetUnit()->GetId(), made);
  EXPECT_TRUE(entry->GetUnit()->IsNavy());
  // Unlike the division moved to the pool in the previous test, this unit has an entry that does
  // not count as being in the pool.
  EXPECT_FALSE(entry->IsInPool());
  // The counter's last draw, which every machine makes alike.
  EXPECT_EQ(entry->GetId().GetNumber() + 1, NewUnitId().GetNumber());
  EXPECT_FALSE(Lkl().GetUnits().Contains(entry->GetUnit()));
}

TEST_F(UnitOrderCommandsTest, APlaneTakesOnlyWhatItMayCarryAndLandsACarriedUnitOnlyAtSeaFromItsBase)
{
  CUnit* plane = Make(CUnit::KIND_AIR, "LKL", m_Land);
  // The base lies in the province where the plane stands, so the plane starts out at its base and
  // leaves it only when moved below.
  plane->SetBase(&State().GetProvince(m_Land)->GetAirBase());
  // Infantry cannot jump.
  EXPECT_FALSE(Valid(CLoadOnPlaneCommand(m_Division, plane)));
  EXPECT_FALSE(Valid(CLoadOnPlaneCommand(m_Division, m_Division))) << "no air unit";
  EXPECT_FALSE(Valid(CUnloadFromPlaneCommand(m_Division))) << "not carried";

  // Loaded directly on the plane, past the command, which would refuse this infantry as shown
  // above.
  static_cast<CAir*>(plane)->LoadUnit(m_Division);
  ASSERT_TRUE(m_Division->IsAirTransported());
  // Landing needs the division at sea and the plane at its base. Here both are on land, next both
  // are at sea, and only the third arrangement, plane on land and division at sea, passes.
  EXPECT_FALSE(Valid(CUnloadFromPlaneCommand(m_Division))) << "over land";
  plane->SetLocation(State().GetProvince(m_Sea));
  m_Division->SetLocation(State().GetProvince(m_Sea));
  EXPECT_FALSE(Valid(CUnloadFromPlaneCommand(m_Division))) << "its plane away from its base";
  plane->SetLocation(State().GetProvince(m_Land));
  // Set again after the plane has moved, so the division is at sea whatever that move did to its
  // cargo.
  m_Division->SetLocation(State().GetProvince(m_Sea));
  // The positions are right by now, so only the sender can be the reason for this refusal.
  EXPECT_FALSE(Valid(CUnloadFromPlaneCommand(m_Division), 7));
  ASSERT_TRUE(Valid(CUnloadFromPlaneCommand(m_Division)));
  Run(CUnloadFromPlaneCommand(m_Division));
  EXPECT_FALSE(m_Division->IsAirTransported());
  EXPECT_TRUE(State().GetProvince(m_Sea)->GetUnits().Contains(m_Division));
  // The division was already placed in this sea province before the command. Being last in the
  // list shows that landing put it in afresh.
  EXPECT_EQ(State().GetProvince(m_Sea)->GetUnits().GetTailData(), m_Division) << "entered anew";
}

// A mission with a target area takes the command's objectives in order, each once and only those it accepts (a
// ground attack strikes land); an order without an area ignores them.
TEST_F(UnitOrderCommandsTest, AnAreaMissionTakesTheObjectivesItAcceptsOnceInOrder)
{
  CUnit* plane = Make(CUnit::KIND_AIR, "LKL", m_Land);
  plane->SetBase(&State().GetProvince(m_Land)->GetAirBase());
  // Looks for a second land province of LKL, apart from m_Land, so that the mission can accept two
  // different objectives.
  int32_t other = 0;
  for (const int32_t id : Lkl().GetOwnedProvinces())
    if (other == 0 && id != m_Land && State().GetProvince(id)->GetTemplate()->IsLand())
      other = id;
  ASSERT_NE(other, 0);
  CSetOrderCommand attack = Order(plane, FindKeyword("ground_attack"));
  // Of the four objectives the sea is dropped as no land target and the second "other" as a
  // repeat, which leaves other and m_Land. They stay in the order given, although m_Land comes
  // earlier in the country's list.
  for (const int32_t objective : {other, m_Sea, m_Land, other})
    attack.AddObjective(objective);
  Run(attack);
  const auto* mission = dynamic_cast<const CAirOrder*>(plane->GetOrder());
  ASSERT_NE(mission, nullptr);
  // Asserted first, because the list of provinces read below only means something for a mission
  // with an area.
  ASSERT_TRUE(mission->UsesMissionArea());
  std::vector<int32_t> area;
  for (const CProvince* province : mission->GetAreaProvinces())
    area.push_back(province->GetId());
  EXPECT_EQ(area, (std::vector<int32_t>{other, m_Land}));

  // The move goes to other while its objective is m_Land. The order must end up with other as its
  // province, so the objective did not replace the target.
  CSetOrderCommand move = Order(m_Division, KEYWORD_MOVE_ORDER, other);
  move.AddObjective(m_Land);
  Run(move);
  ASSERT_NE(m_Division->GetOrder(), nullptr);
  EXPECT_EQ(m_Division->GetOrder()->GetProvince(), State().GetProvince(other));
}
