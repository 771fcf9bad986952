/*
 * Exercises how a province keeps its units, convoys and buildings, on a small sample world with
 * three countries. The fixture loads two building types, hands out provinces and makes the north
 * the local player, because the display order depends on who is playing. Tests create units
 * through the fixture, which owns them, then move, reassign or select them and compare the
 * province's arrival list, its two display lists, its shown index and its counts by country. Units
 * have to go before the world is torn down, and modifier definitions outlive both.
 */
#include "province/province.h"

#include "country/country.h"
#include "economy/building.h"
#include "economy/convoy.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/port.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/values.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// Effects are per level: an infrastructure level of 1.5 gives 0.15, and a naval base of level 2
// gives a naval capacity of 2. The expected values in the building tests follow from these two
// numbers.
const char* const BUILDINGS = "infrastructure = { infrastructure = 0.1 }\n"
                              "naval_base = { naval_capacity = 1 }\n";

// The west owns and controls the west (1 to 5); Amberton (3) has a port, Highmoor (2) none. The
// local player plays the north.
class ProvinceUnitsTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    // The building script names modifiers such as naval_capacity, so their definitions are created
    // before it is read.
    CModifierDefinition::CreateAll();
    CBuildingDataBase::GetInstance()->Load(*MakeReader(BUILDINGS));
    SampleWorldTest::SetUp();
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    m_North = AddCountry("NOR");
    Give(m_West, {1, 2, 3, 4, 5});
    // Province 11 is the sea province this port opens on, and the tests use it wherever a unit has
    // to be at sea.
    Province(3).CreatePort(11);
    COwnerArea::BuildAllAreas();
    // The player carries the machine id of m_Idler, which is what makes the north the local player
    // for provinces that use this idler.
    CPlayer player("north", m_Idler.GetMachineId());
    player.SetCountry(m_North);
    CCurrentGameState::GetInstance()->AddPlayer(player);
    for (const int32_t id : {2, 3, 11})
      Province(id).SetIdler(&m_Idler);
  }

  void TearDown() override
  {
    // Destroying a unit takes it out of its province, so the units go while the provinces still
    // exist.
    m_Units.clear();
    SampleWorldTest::TearDown();
    CModifierDefinition::DestroyAll();
  }

  // Creates a unit that stands nowhere yet. The fixture keeps ownership, and the returned
  // reference stays valid when later calls grow the vector, since only the pointers move and not
  // the units.
  CUnit& Unit(CUnit::EKind kind, const CCountryTag& owner, const char* name = "")
  {
    m_Units.push_back(std::make_unique<CUnit>(kind, owner));
    m_Units.back()->SetName(name);
    return *m_Units.back();
  }
  CBuilding* Type(const char* key) { return CBuildingDataBase::GetInstance()->GetBuilding(key); }
  // Turns a display list into names in the same order, so that a failed comparison prints
  // something readable.
  std::vector<std::string> Names(const std::vector<CUnit*>& units)
  {
    std::vector<std::string> names;
    for (const CUnit* unit : units)
      names.push_back(unit->GetName().GetCharPtr());
    return names;
  }

  CInGameIdler m_Idler;
  CCountryTag m_West;
  CCountryTag m_East;
  CCountryTag m_North;
  // Holds the units in order of creation, so a test can reach them by index: the first one created
  // is m_Units[0].
  std::vector<std::unique_ptr<CUnit>> m_Units;
};

TEST_F(ProvinceUnitsTest, TheFieldsUnitsAreShownPlayerFirstThenByKindTheOthersInArrivalOrder)
{
  struct SUnit
  {
    const char* name;
    CUnit::EKind kind;
    // Index into the owners array below: 0 is the west, 1 the east and 2 the north, which is the
    // player.
    int32_t owner;
    // Runs on the unit before it enters the province, for example to give it a base or a carrier.
    std::function<void(CUnit&)> set;
  };
  struct SCase
  {
    const char* name;
    int32_t province;
    std::vector<SUnit> units;
    // Expected names in the list of units in the field.
    std::vector<std::string> order;
    // Expected names in the second list, which takes units present but not in the field: based,
    // carried or in port.
    std::vector<std::string> order2;
  };
  const auto none = [](CUnit&) {};
  // In the first case the north's two units move ahead of the others and sort by kind, army before
  // air, although the air unit came first. The west and east armies follow as they arrived, with
  // no ranking between foreign countries.
  const SCase cases[] = {
      {"the player's units first, whatever their kind",
       2,
       {{"west army", CUnit::KIND_ARMY, 0, none},
        {"north air", CUnit::KIND_AIR, 2, none},
        {"east army", CUnit::KIND_ARMY, 1, none},
        {"north army", CUnit::KIND_ARMY, 2, none}},
       {"north army", "north air", "west army", "east army"},
       {}},
      {"an air unit at its base and carried armies are not in the field",
       2,
       {{"based air", CUnit::KIND_AIR, 0, [this](CUnit& unit) { unit.SetBase(&Province(2).GetAirBase()); }},
        {"flying air", CUnit::KIND_AIR, 0, none},
        {"shipped army", CUnit::KIND_ARMY, 0, [this](CUnit& unit) { unit.SetTransportingUnit(&Unit(CUnit::KIND_NAVY, m_West)); }},
        {"flown army", CUnit::KIND_ARMY, 0, [this](CUnit& unit) { unit.SetTransportingUnit(&Unit(CUnit::KIND_AIR, m_West)); }}},
       {"flying air"},
       {"based air", "shipped army", "flown army"}},
      {"a division before an army of its kind, an equal kind in arrival order",
       2,
       {{"air", CUnit::KIND_AIR, 0, none},
        {"army", CUnit::KIND_ARMY, 0, none},
        {"division", CUnit::KIND_DIVISION, 0, none},
        {"second army", CUnit::KIND_ARMY, 0, none}},
       {"army", "second army", "division", "air"},
       {}},
      {"at sea fleets before the rest, even a lower kind",
       11,
       {{"theatre", CUnit::KIND_THEATRE, 0, none},
        {"fleet", CUnit::KIND_NAVY, 0, none}},
       {"fleet", "theatre"},
       {}},
  };
  const CCountryTag owners[] = {m_West, m_East, m_North};
  for (const SCase& c : cases)
  {
    // Empties the province of the previous case's units; otherwise they would still be listed and
    // counted here.
    m_Units.clear();
    for (const SUnit& u : c.units)
    {
      CUnit& unit = Unit(u.kind, owners[u.owner], u.name);
      // Base and carrier are set before the move, because the province picks the list for the unit
      // when it arrives.
      u.set(unit);
      unit.MoveTo(&Province(c.province));
    }
    EXPECT_EQ(Names(Province(c.province).GetUnitOrder()), c.order) << c.name;
    EXPECT_EQ(Names(Province(c.province).GetUnitOrder2()), c.order2) << c.name;
    // The count covers both lists: in the second case one flying unit and three others make 4. The
    // carriers created by the setters never enter the province and so do not count.
    EXPECT_EQ(Province(c.province).GetNumberOfUnits(), static_cast<int32_t>(c.units.size())) << c.name;
  }
}

TEST_F(ProvinceUnitsTest, AnAirUnitIsShownBeforeAnArmyItCarriesAndAfterOneItDoesNot)
{
  CUnit& army = Unit(CUnit::KIND_ARMY, m_West, "army");
  CUnit& air = Unit(CUnit::KIND_AIR, m_West, "air");
  army.MoveTo(&Province(2));
  air.MoveTo(&Province(2));
  EXPECT_EQ(Names(Province(2).GetUnitOrder()), (std::vector<std::string>{"army", "air"}));

  // The army boards while listed; the air unit registered again for display re-sorts the stack.
  army.SetTransportingUnit(&air);
  Province(2).RemoveUnit(&air, true);
  Province(2).AddUnit(&air, true);
  EXPECT_EQ(Names(Province(2).GetUnitOrder()), (std::vector<std::string>{"air", "army"}));
  // GetUnits keeps the order of arrival; the true passed to both calls limits them to the display
  // lists.
  EXPECT_EQ(Values(Province(2).GetUnits()), (std::vector<CUnit*>{&army, &air})) << "display only moves nothing";
}

TEST_F(ProvinceUnitsTest, AUnitJoiningAStackThatChangesLeftOutOfOrderSortsItAgain)
{
  // A division changes hands to the player after it stood behind an army: the pair is out of order two places
  // before the joining air unit, which itself stands in order behind both.
  CUnit& army = Unit(CUnit::KIND_ARMY, m_West, "army");
  CUnit& division = Unit(CUnit::KIND_DIVISION, m_West, "division");
  army.MoveTo(&Province(2));
  division.MoveTo(&Province(2));
  ASSERT_EQ(Names(Province(2).GetUnitOrder()), (std::vector<std::string>{"army", "division"}));
  division.SetOwner(m_North);
  Unit(CUnit::KIND_AIR, m_East, "air").MoveTo(&Province(2));
  // The division now belongs to the player and comes first, then army before air by kind.
  // Comparing the newcomer only with its neighbour would stop at once and leave army, division,
  // air.
  EXPECT_EQ(Names(Province(2).GetUnitOrder()), (std::vector<std::string>{"division", "army", "air"}));
}

TEST_F(ProvinceUnitsTest, RemovingAUnitBeforeTheShownOneKeepsTheSameUnitShown)
{
  for (const char* name : {"a", "b", "c", "d"})
    Unit(CUnit::KIND_ARMY, m_West, name).MoveTo(&Province(2));
  // The index is a position in the display order, so 2 is "c" while all four are present.
  Province(2).SetUnitOrderIndex(2);
  ASSERT_EQ(Names(Province(2).GetUnitOrder())[2], "c");

  // With "a" gone the stack is b, c, d, and the index has to drop from 2 to 1 to stay on "c".
  m_Units[0]->MoveTo(nullptr);
  EXPECT_EQ(Province(2).GetUnitOrderIndex(), 1);
  EXPECT_EQ(Names(Province(2).GetUnitOrder())[1], "c");
  m_Units[3]->MoveTo(nullptr);
  EXPECT_EQ(Province(2).GetUnitOrderIndex(), 1) << "after the shown one";
  EXPECT_EQ(Names(Province(2).GetUnitOrder()), (std::vector<std::string>{"b", "c"}));

  // A unit the province does not hold changes nothing.
  CUnit& stranger = Unit(CUnit::KIND_ARMY, m_West, "stranger");
  // The unit was never moved here, so neither the count nor the index may change.
  Province(2).RemoveUnit(&stranger, false);
  EXPECT_EQ(Province(2).GetNumberOfUnits(), 2);
  EXPECT_EQ(Province(2).GetUnitOrderIndex(), 1);
}

// The player's pick goes on top of the stack while it is selected: a unit of the field by its place in the display
// order, never a fleet in port; the deselection gives the top back to the first unit.
TEST_F(ProvinceUnitsTest, ASelectedUnitOfTheFieldIsShownOnTopUntilItIsDeselected)
{
  for (const char* name : {"a", "b", "c"})
  {
    CUnit& unit = Unit(CUnit::KIND_ARMY, m_West, name);
    unit.SetDisplay(&m_Idler);
    unit.MoveTo(&Province(3));
  }
  CUnit& fleet = Unit(CUnit::KIND_NAVY, m_West, "fleet");
  fleet.SetDisplay(&m_Idler);
  fleet.MoveTo(&Province(3));
  CProvince& amberton = Province(3);
  ASSERT_EQ(Names(amberton.GetUnitOrder()), (std::vector<std::string>{"a", "b", "c"}));

  // A unit found in the field gives a nonzero result and moves the index to its place, 1 for "b".
  // A fleet in port or a null unit gives 0 and leaves the index alone.
  EXPECT_EQ(amberton.SetShownUnit(m_Units[1].get()), 3);
  EXPECT_EQ(amberton.GetUnitOrderIndex(), 1);
  EXPECT_EQ(amberton.SetShownUnit(&fleet), 0) << "in port, not in the field";
  EXPECT_EQ(amberton.SetShownUnit(nullptr), 0);
  EXPECT_EQ(amberton.GetUnitOrderIndex(), 1);

  CSelection selection;
  // Selecting through CSelection has to reach the province by way of the unit's display: "c"
  // stands at 2, and clearing the selection brings the index back to 0.
  selection.Add(*m_Units[2]);
  EXPECT_EQ(amberton.GetUnitOrderIndex(), 2);
  selection.Clear();
  EXPECT_EQ(amberton.GetUnitOrderIndex(), 0);

  // A unit no screen shows leaves the stack as it is.
  amberton.SetUnitOrderIndex(1);
  m_Units[2]->SetDisplay(nullptr);
  m_Units[2]->OnSelect(selection);
  EXPECT_EQ(amberton.GetUnitOrderIndex(), 1);
  m_Units[2]->OnDeselect();
  EXPECT_EQ(amberton.GetUnitOrderIndex(), 1);
}

TEST_F(ProvinceUnitsTest, AFleetInALandProvinceLiesInItsPortOrIsReportedWithoutOne)
{
  ASSERT_TRUE(Province(3).HasPort());
  ASSERT_FALSE(Province(2).HasPort());
  CUnit& fleet = Unit(CUnit::KIND_NAVY, m_West, "Home Fleet");
  RecordingLog log({LOG_ERROR});
  fleet.MoveTo(&Province(3));
  EXPECT_EQ(Values(Province(3).GetUnits()), std::vector<CUnit*>{&fleet});
  // A fleet in port is listed twice, by the province and by its port, and leaving must clear both.
  EXPECT_EQ(Values(Province(3).GetPort()->GetUnits()), std::vector<CUnit*>{&fleet});
  EXPECT_EQ(Province(3).GetUnitOrder2(), std::vector<CUnit*>{&fleet});
  EXPECT_TRUE(Province(3).GetUnitOrder().empty());
  EXPECT_TRUE(log.Lines().empty());

  fleet.MoveTo(&Province(2));
  EXPECT_TRUE(Province(3).GetPort()->GetUnits().IsEmpty());
  EXPECT_TRUE(Province(3).GetUnits().IsEmpty());
  EXPECT_TRUE(Province(3).GetUnitOrder2().empty());
  EXPECT_EQ(Values(Province(2).GetUnits()), std::vector<CUnit*>{&fleet}) << "placed all the same";
  // On land a fleet stays out of the field list even when there is no port to hold it.
  EXPECT_EQ(Province(2).GetUnitOrder2(), std::vector<CUnit*>{&fleet});
  EXPECT_EQ(log.TrimmedTexts(),
            (std::vector<std::string>{"NavalunitHome Fleet (WES) placed in non port Highmoor as 2 is not a port."}));

  // At sea a fleet is in the field.
  fleet.MoveTo(&Province(11));
  EXPECT_EQ(Province(11).GetUnitOrder(), std::vector<CUnit*>{&fleet});
}

TEST_F(ProvinceUnitsTest, ANavalBaseWithoutAPortIsRefusedAndOneWithAPortBuilt)
{
  RecordingLog log({LOG_ERROR});
  Province(2).BuildBuilding(Type("naval_base"), CFixedPoint(2), true);
  EXPECT_FALSE(Province(2).HasNavalBase());
  EXPECT_EQ(log.TrimmedTexts(),
            (std::vector<std::string>{"Attempt to build naval_base in Highmoor [2]. The province has no port!"}));

  // Drops the first error, so the final check speaks only for the second build.
  log.Clear();
  Province(3).BuildBuilding(Type("naval_base"), CFixedPoint(2), true);
  EXPECT_EQ(Province(3).GetNavalBaseLevel(), CFixedPoint(2));
  EXPECT_EQ(Province(3).GetProvinceModifier().GetValueFlexible(MODIFIER_NAVAL_CAPACITY), CFixedPoint(2));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ProvinceUnitsTest, InfrastructureRisingFromLowToUsableRefreshesTheOwnerAreas)
{
  struct SCase
  {
    const char* name;
    int32_t from;
    int32_t to;
    bool update;
    // Whether the province is expected to end up in an area of the west. Only the first case rises
    // from low to usable with update set; the others start usable, fall, or skip the update.
    bool refreshed;
  };
  // Levels in thousandths; a level gives a tenth of a point.
  const SCase cases[] = {
      {"0 to 0.150", 0, 1500, true, true},
      {"0.250 to 0.500", 2500, 5000, true, false},
      {"0 to 0.150 without update", 0, 1500, false, false},
      {"0.150 to 0.100", 1500, 1000, true, false},
  };
  for (const SCase& c : cases)
  {
    Province(4).SetController(m_West);
    // BuildBuilding sets the level and does not add to it, so each case starts from its own value
    // whatever the last one left. Without update this step brings no modifiers along, hence the
    // explicit call after it.
    Province(4).BuildBuilding(Type("infrastructure"), CFixedPoint::FromRaw(c.from), false);
    Province(4).UpdateModifiers();
    // The areas are built while Province 4 has no controller; the west then takes it back and nobody tells the
    // areas, so only the refresh gives the province an area.
    Province(4).SetController(CCountryTag());
    COwnerArea::BuildAllAreas();
    Province(4).SetController(m_West);
    // Guards the final check: if the area were already valid here, a missing refresh would go
    // unnoticed.
    ASSERT_FALSE(Province(4).GetOwnerArea()->IsValid()) << c.name;
    Province(4).BuildBuilding(Type("infrastructure"), CFixedPoint::FromRaw(c.to), c.update);
    EXPECT_EQ(Province(4).GetInfrastructure(), CFixedPoint::FromRaw(c.to / 10)) << c.name;
    EXPECT_EQ(Province(4).GetBuilding(Type("infrastructure"))->GetMax(), CFixedPoint::FromRaw(c.to)) << c.name;
    EXPECT_EQ(Province(4).GetOwnerArea()->IsValid() && Province(4).GetOwnerArea()->GetOwnerTag() == m_West, c.refreshed)
        << c.name;
    // In the third case the infrastructure already reads 0.150 while the modifier still holds the
    // old 0.
    EXPECT_EQ(Province(4).GetProvinceModifier().GetValueFlexible(MODIFIER_INFRASTRUCTURE),
              c.update ? CFixedPoint::FromRaw(c.to / 10) : CFixedPoint::FromRaw(c.from / 10))
        << c.name << ": the modifiers follow with update only";
  }
}

TEST_F(ProvinceUnitsTest, AConvoyIsRemovedWithEveryEntryTheOthersKeepingTheirOrder)
{
  CConvoy first(m_West);
  CConvoy second(m_West);
  CConvoy third(m_West);
  CProvince& sea = Province(11);
  // The first convoy is entered twice, giving first, second, first, third; one removal must take
  // out both entries and leave second, third.
  for (CConvoy* convoy : {&first, &second, &first, &third})
    sea.AddConvoy(convoy);
  sea.RemoveConvoy(&first);
  EXPECT_EQ(sea.GetConvoys(), (std::vector<CConvoy*>{&second, &third}));
  CConvoy stranger(m_East);
  sea.RemoveConvoy(&stranger);
  EXPECT_EQ(sea.GetConvoys(), (std::vector<CConvoy*>{&second, &third}));
  // The province holds plain pointers to convoys that are locals of this test, so none should
  // remain once they go out of scope.
  sea.ClearConvoys();
  EXPECT_TRUE(sea.GetConvoys().empty());
}
} // namespace

// The province's count of its units by country follows every arrival, departure, change of owner and change of
// branch, as a walk of its unit list would count them.
TEST_F(ProvinceUnitsTest, TheUnitCountsByCountryFollowTheUnitList)
{
  using SCount = std::tuple<int32_t, int32_t, int32_t>;
  // Recounts from the unit list itself: country index, units, and how many of them are armies. The
  // map yields the countries in ascending index.
  const auto listed = [this]()
  {
    std::map<int32_t, std::pair<int32_t, int32_t>> byCountry;
    for (const CUnit* unit : Province(2).GetUnits())
    {
      auto& [units, armies] = byCountry[unit->GetOwner().GetIndex()];
      ++units;
      armies += unit->IsArmy() ? 1 : 0;
    }
    std::vector<SCount> counts;
    for (const auto& [country, count] : byCountry)
      counts.emplace_back(country, count.first, count.second);
    return counts;
  };
  // Reads the counts the province maintains, sorted because their order is not part of the
  // comparison. A country left with zero units would still show up as an extra entry, so its
  // record has to vanish with its last unit.
  const auto kept = [this]()
  {
    std::vector<SCount> counts;
    for (const CProvince::SUnitOwner& owner : Province(2).GetUnitOwners())
      counts.emplace_back(owner.country, owner.units, owner.armies);
    std::sort(counts.begin(), counts.end());
    return counts;
  };
  CUnit& army = Unit(CUnit::KIND_DIVISION, m_West, "army");
  CUnit& hq = Unit(CUnit::KIND_ARMY, m_West, "hq");
  CUnit& air = Unit(CUnit::KIND_AIR, m_East, "air");
  CUnit& other = Unit(CUnit::KIND_DIVISION, m_East, "other");
  // The steps build on one another and must run in this order. After the four arrivals the west
  // and the east have 2 units each; the division's change of owner makes that 1 and 3, and its
  // passing to the north 1, 2 and 1.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"a division arrives", [&] { army.MoveTo(&Province(2)); }},
      {"a headquarters of the same country", [&] { hq.MoveTo(&Province(2)); }},
      {"an air unit of another", [&] { air.MoveTo(&Province(2)); }},
      {"a second division of the other", [&] { other.MoveTo(&Province(2)); }},
      {"the division passes to the other country", [&] { army.SetOwner(m_East); }},
      {"and to a third", [&] { army.SetOwner(m_North); }},
      {"the air unit becomes a division", [&] { air.SetUnitKind(CUnit::KIND_DIVISION); }},
      {"and an air unit again", [&] { air.SetUnitKind(CUnit::KIND_AIR); }},
      {"a headquarters changes level", [&] { hq.SetUnitKind(CUnit::KIND_THEATRE); }},
      {"the other's division leaves", [&] { other.MoveTo(&Province(3)); }},
      {"the air unit leaves", [&] { air.MoveTo(nullptr); }},
      {"a unit elsewhere changes owner", [&] { other.SetOwner(m_West); }},
      {"the last units leave", [&] { army.MoveTo(nullptr); hq.MoveTo(nullptr); }},
  };
  for (const auto& [name, step] : steps)
  {
    step();
    // Comparing after each step names the first change that the counts fail to follow.
    EXPECT_EQ(kept(), listed()) << name;
  }
  EXPECT_TRUE(Province(2).GetUnitOwners().empty());
  // Only the division that moved to province 3 is left there. It changed from east to west while
  // standing in it, so a single entry also shows that the east's record was dropped.
  EXPECT_EQ(Province(3).GetUnitOwners().size(), 1u);
}
