/*
 * Runs a country's hourly, monthly and yearly updates, its surrender and its slider script against
 * a small hand-built world and checks what they leave behind. The fixture builds that world from
 * process-wide singletons, so its setup and teardown follow a strict order, and the tests reach
 * countries by table index and provinces by id. A typical test sets the state directly, calls one
 * update and then reads back the country, the recorded on-actions, the log or the count of random
 * draws. Modifiers, factions and script tables are often locals whose address is handed to the
 * world, so they are detached before they go out of scope or in the teardown.
 */
#include "country/country.h"

#include "ai/scriptcalls.h"
#include "ai/scriptrecords.h"
#include "config/defines.h"
#include "config/settings.h"
#include "core/random.h"
#include "files/virtualfilesystem.h"
#include "history/countrychanges.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "lua/luatable.h"
#include "lua_src/lua_ai.h"
#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/onactionrecorder.h"
#include "support/ideologies.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/wars.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The values are table indexes, so they have to match the order in which the fixture adds the
// countries. The table holds an entry before the first added one, which is why they start at 1.
enum : int32_t
{
  AAA = 1,
  BBB = 2,
  CCC = 3,
  REB = 4,
};

CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

// Counts the hour's own steps of the units it makes.
class CCountingUnit : public CUnit
{
public:
  using CUnit::CUnit;
  // The base step is not called, so a counted hour changes nothing in the unit itself. That idle
  // hour is what lets the sleeping test see a unit drop out of the walk.
  void HourlyUpdate() override { ++s_Steps; }
  static inline int32_t s_Steps = 0;
};

// The countries AAA, BBB, CCC and REB (index 4), the sample world's defines, the modifier keys and provinces 1
// to 4 owned and controlled by AAA (1 and 2) and BBB (3 and 4); a computer plays every country.
class PeriodicUpdatesTest : public ::testing::Test
{
protected:
  // The order matters: the countries have to exist before provinces can be given to them by tag,
  // and the provinces have to be in the game state before a test runs an update.
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CModifierDefinition::CreateAll();
    MakeCountries({"AAA", "BBB", "CCC", "REB"});
    // Province 0 is made as well, so that a position in the vector equals the province id. Give
    // and the tests index by id without an offset.
    for (int32_t id = 0; id <= 4; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    for (const auto& [id, owner] : {std::pair{1, AAA}, {2, AAA}, {3, BBB}, {4, BBB}})
      Give(id, owner);
    State().SetCurrentDate(CTorDate::FromText("1938.6.1.0"));
    CCountingUnit::s_Steps = 0;
    // A fixed seed makes the random draws the same in each run, whatever order the tests are run
    // in.
    SetRandomSeed(1938);
    SeedRandom();
    m_OnActions = std::make_unique<OnActionRecorder>();
  }

  // Undoes the setup and whatever single tests changed in process-wide state, so that the next
  // test starts from the same world.
  void TearDown() override
  {
    m_OnActions.reset();
    // The slider test installs a table that is a local of the test body. It is gone by now, so the
    // pointer to it has to be dropped before anything calls through it.
    SetScriptCallsForTest(nullptr);
    SetLuaRegistration(nullptr);
    // The yearly test turns this player setting off, and it would otherwise stay off for the tests
    // that follow.
    GetSettings()->SetStatisticsCompression(true);
    // The game state was handed provinces that this fixture owns, so it goes first and the
    // provinces are freed on the next line.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    CIdeologyDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    ReleaseLuaAIState();
    CloseSliderScriptState();
    VirtualFileSystem::Shutdown();
  }

  // Replaces the whole country table. The tags get their indexes in the order given, starting at
  // 1, and the game state is then told of the new table.
  static void MakeCountries(std::initializer_list<const char*> tags)
  {
    CCountryDataBase& table = *CCountryDataBase::GetInstance();
    table.Clear();
    for (const char* letters : tags)
      table.AddCountry(letters);
    State().SetCountries(table);
  }

  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }

  // Held by pointer so that recording starts at the end of the setup and stops at the start of the
  // teardown, while the world still stands.
  std::unique_ptr<OnActionRecorder> m_OnActions;
  static CCountryTag Tag(int32_t index) { return Country(index).GetCountryTag(); }

  // Makes the country both owner and controller, on the province and in the country's two lists.
  // The lists are extended only when the id is absent, so giving the same province twice adds no
  // duplicate. The previous owner's lists are not touched.
  void Give(int32_t id, int32_t owner)
  {
    CProvince& province = *m_Provinces[static_cast<size_t>(id)];
    province.SetOwner(Tag(owner));
    province.SetController(Tag(owner));
    for (CProvinceIdList* list : {&Country(owner).GetOwnedProvinceList(), &Country(owner).GetControlledProvinceList()})
      if (!list->Contains(id))
        list->Append(id);
  }

  static void SetModifier(int32_t index, ModifierType slot, CFixedPoint value)
  {
    SModifierValue entry;
    entry.value = value;
    entry.key = CModifierDefinition::Get(slot);
    Country(index).GetGlobalModifier().AddValue(entry);
  }

  // A unit of the country, owned by the country until the hour deletes it.
  static CUnit* AddUnit(int32_t owner, CUnit::EKind kind, int32_t subUnits)
  {
    auto* unit = new CCountingUnit(kind, Tag(owner));
    unit->SetSubUnitCount(subUnits);
    Country(owner).AddUnit(unit);
    return unit;
  }

  // Starts from an empty list, so the result holds just the units that this one hour named, in the
  // order it named them.
  static std::vector<CUnit*> RunHour(int32_t owner)
  {
    std::vector<CUnit*> units;
    Country(owner).HourlyUpdate(units);
    return units;
  }

  // Owns the provinces for the length of a test. The game state works with the same objects, so
  // this vector may be cleared only after the game state is destroyed.
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

// --- Hourly ---

TEST_F(PeriodicUpdatesTest, HourDeletesAComputerCountrysEmptyLandUnitsAndKeepsTheRest)
{
  // One row gives who plays the country, the kind and size of the unit, and whether it outlives
  // the hour. Only the first two rows lose their unit: an empty division and an empty army of a
  // computer's country.
  struct SCase
  {
    bool human;
    CUnit::EKind kind;
    int32_t subUnits;
    bool survives;
  };
  for (const SCase& c : {SCase{false, CUnit::KIND_DIVISION, 0, false}, SCase{false, CUnit::KIND_ARMY, 0, false},
                         SCase{true, CUnit::KIND_DIVISION, 0, true}, SCase{false, CUnit::KIND_DIVISION, 2, true},
                         SCase{false, CUnit::KIND_NAVY, 0, true}, SCase{false, CUnit::KIND_AIR, 0, true}})
  {
    SCOPED_TRACE(testing::Message() << "human " << c.human << " kind " << c.kind << " sub-units " << c.subUnits);
    // A controller of 1 makes the country a player's, and 0 gives it back to the computer. It is
    // set in each round because the rows alternate between the two.
    State().SetController(Tag(AAA), c.human ? 1 : 0);
    CUnit* unit = AddUnit(AAA, c.kind, c.subUnits);
    // A unit with one sub-unit goes along in each case, to show that deleting its neighbour does
    // not disturb the walk over the rest.
    CUnit* kept = AddUnit(AAA, CUnit::KIND_DIVISION, 1);
    // The step counter runs on through the cases, so each case compares against its value just
    // before the hour.
    const int32_t steps = CCountingUnit::s_Steps;
    const std::vector<CUnit*> units = RunHour(AAA);
    // Every unit runs its own step first, the deleted one too.
    EXPECT_EQ(CCountingUnit::s_Steps, steps + 2);
    // Only live units are named: a deleted unit's address may already be another's.
    const std::vector<CUnit*> expected = c.survives ? std::vector<CUnit*>{unit, kept} : std::vector<CUnit*>{kept};
    EXPECT_EQ(units, expected);
    std::vector<CUnit*> listed;
    for (CUnit* held : Country(AAA).GetUnits())
      listed.push_back(held);
    EXPECT_EQ(listed, expected);
    // Clears the units for the next case. Province 1 is then given back, because a country without
    // provinces loses its units whatever their size, which would hide the rule under test.
    Country(AAA).Reset();
    Give(1, AAA);
  }
}

TEST_F(PeriodicUpdatesTest, AUnitWhoseHourDoesNothingSleepsUntilItIsGivenWork)
{
  struct SCase
  {
    const char* name;
    std::function<void(CUnit&)> work;
  };
  // Three ways to wake a sleeping unit. The second passes a null order: the call itself is enough
  // to bring the unit back into the next hour.
  const SCase cases[] = {
      {"an attack delay", [](CUnit& unit) { unit.SetAttackDelay(CFixedPoint(3)); }},
      {"an order", [](CUnit& unit) { unit.SetOrder(nullptr); }},
      {"no sub-units left", [](CUnit& unit) { unit.SetSubUnitCount(0); }},
  };
  // A player's country keeps its land units without sub-units.
  State().SetController(Tag(AAA), 1);
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    CUnit* first = AddUnit(AAA, CUnit::KIND_DIVISION, 2);
    CUnit* second = AddUnit(AAA, CUnit::KIND_DIVISION, 2);
    const int32_t steps = CCountingUnit::s_Steps;
    // Traced per case: the first hour steps both units (+2), the second hour steps none, and after
    // the work the third hour steps the second unit alone (+3 in all).
    EXPECT_EQ(RunHour(AAA), (std::vector<CUnit*>{first, second})) << "a new unit takes its first hour";
    EXPECT_EQ(RunHour(AAA), std::vector<CUnit*>{});
    EXPECT_EQ(CCountingUnit::s_Steps, steps + 2);
    c.work(*second);
    EXPECT_EQ(RunHour(AAA), std::vector<CUnit*>{second});
    EXPECT_EQ(CCountingUnit::s_Steps, steps + 3);
    // The roster keeps sleeping units, so its size stays 2 although the last hour walked just one
    // of them.
    EXPECT_EQ(Country(AAA).GetUnitRoster().GetSize(), 2);
    Country(AAA).Reset();
    Give(1, AAA);
    EXPECT_EQ(Country(AAA).GetUnitRoster().GetSize(), 0) << "a deleted unit leaves the walk";
  }
}

TEST_F(PeriodicUpdatesTest, ACountryWithoutProvincesLosesItsUnitsUnlessInExileOrTheRebels)
{
  // Takes away AAA's provinces. CCC and REB were given none by the setup, so all three countries
  // stand without owned provinces and differ only in exile and in being the rebels.
  Country(AAA).GetOwnedProvinceList().RemoveAll();
  Country(CCC).SetGovernmentInExile(true);
  for (const int32_t owner : {AAA, CCC, REB})
  {
    AddUnit(owner, CUnit::KIND_DIVISION, 3);
    AddUnit(owner, CUnit::KIND_NAVY, 2);
  }
  // Both units had sub-units and one is a navy, so neither size nor kind spares them here, unlike
  // in the rule for empty land units.
  EXPECT_TRUE(RunHour(AAA).empty());
  EXPECT_TRUE(Country(AAA).GetUnits().IsEmpty());
  EXPECT_EQ(RunHour(CCC).size(), 2u);
  EXPECT_EQ(RunHour(REB).size(), 2u);
  EXPECT_EQ(Country(REB).GetUnits().GetSize(), 2);
}

TEST_F(PeriodicUpdatesTest, EveryCountryUpdatesItsTheatrePrioritiesInFullAtAnHourOfItsOwn)
{
  // Makes 168 distinct three-letter tags, from QAA to QGL. 168 is seven times 24, so each hour of
  // the day belongs to exactly seven countries.
  std::vector<std::string> tags;
  for (int32_t n = 0; n < 168; ++n)
    tags.push_back(std::string("Q") + static_cast<char>('A' + n / 26) + static_cast<char>('A' + n % 26));
  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  // The fixture's world is dropped first, game state before provinces as in the teardown, and the
  // table is then refilled with the new tags.
  ResetEveryCountryAndDestroyGameState();
  m_Provinces.clear();
  table.Clear();
  for (const std::string& tag : tags)
    table.AddCountry(tag.c_str());
  State().SetCountries(table);
  // One more than the tags added, for the entry at index 0. The loops below start at 1 to leave it
  // out.
  ASSERT_EQ(table.GetCountryCount(), 169);
  // A new strategy is dirty, and a dirty one spends its hour on a rebuild instead of a priority
  // update. Clearing the flag lets the counts below start with the first hour.
  for (int32_t index = 1; index < table.GetCountryCount(); ++index)
    table.GetCountry(index)->GetAIStrategy().SetTheatresDirty(false);
  const CTorDate midnight = CTorDate::FromText("1940.3.7.0");
  for (int32_t hour = 0; hour < 24; ++hour)
  {
    State().SetCurrentDate(CTorDate::FromHours(midnight.GetHours() + hour));
    for (int32_t index = 1; index < table.GetCountryCount(); ++index)
    {
      CCountry& country = *table.GetCountry(index);
      const int32_t before = country.GetAIStrategy().GetFullPriorityUpdateCount();
      std::vector<CUnit*> units;
      country.HourlyUpdate(units);
      // A country's own hour is the one whose count since the epoch has the same remainder by 24
      // as its index. Countries 1 and 25 therefore share an hour, while 1 and 2 are an hour apart.
      const bool own = (midnight.GetHours() + hour - CTorDate::EPOCH_HOURS) % 24 == index % 24;
      ASSERT_EQ(country.GetAIStrategy().GetFullPriorityUpdateCount() - before, own ? 1 : 0)
          << "country " << index << " hour " << hour;
    }
  }
  for (int32_t index = 1; index < table.GetCountryCount(); ++index)
  {
    const CAIStrategy& strategy = table.GetCountry(index)->GetAIStrategy();
    // The full update is one of the 24 and not an extra one: a country updates its priorities each
    // hour, and in full once a day.
    EXPECT_EQ(strategy.GetPriorityUpdateCount(), 24);
    EXPECT_EQ(strategy.GetTheatreRebuildCount(), 0);
    EXPECT_EQ(strategy.GetRecalculationCount(), 0) << "the hour recalculates nothing";
  }
}

TEST_F(PeriodicUpdatesTest, ADirtyCountryRebuildsItsTheatresAtItsNextHourAndKeepsThemUpAfter)
{
  // The reference stays in use across the three hours, so the counters can be compared from one
  // hour to the next.
  CAIStrategy& strategy = Country(AAA).GetAIStrategy();
  ASSERT_TRUE(strategy.IsTheatresDirty()) << "a new strategy has theatres to build";
  RunHour(AAA);
  EXPECT_EQ(strategy.GetTheatreRebuildCount(), 1);
  // The rebuild takes the place of the hour's priority update. Over the three hours the rebuild
  // count goes 1, 1, 2 and the update count 0, 1, 1.
  EXPECT_EQ(strategy.GetPriorityUpdateCount(), 0);
  EXPECT_FALSE(strategy.IsTheatresDirty());
  RunHour(AAA);
  EXPECT_EQ(strategy.GetTheatreRebuildCount(), 1);
  EXPECT_EQ(strategy.GetPriorityUpdateCount(), 1);
  strategy.SetTheatresDirty(true);
  RunHour(AAA);
  EXPECT_EQ(strategy.GetTheatreRebuildCount(), 2);
  EXPECT_EQ(strategy.GetPriorityUpdateCount(), 1);
}

TEST_F(PeriodicUpdatesTest, HourFiresTheDefconAndHourlyOnActionsAndClearsThePartyStatistics)
{
  // Drops whatever was recorded before, so that the count of three belongs to this hour alone.
  m_OnActions->Clear();
  Country(AAA).GetPopularity().SetChange(1, CFixedPoint(3), CIdeologyData::CHANGE_EVENTS);
  RunHour(AAA);
  const std::vector<OnActionRecorder::SFired>& fired = m_OnActions->GetFired();
  ASSERT_EQ(fired.size(), 3u);
  // The loop below compares position by position, so the order of firing is part of what is
  // checked, along with each one's flag for all and its country.
  const std::vector<std::pair<std::string, bool>> expected{{"update_defcon", true}, {"on_hourly", true},
                                                           {"on_hourly_first", false}};
  for (size_t n = 0; n < fired.size(); ++n)
  {
    EXPECT_EQ(std::string(fired[n].name.GetCharPtr()), expected[n].first);
    EXPECT_EQ(fired[n].all, expected[n].second);
    EXPECT_EQ(fired[n].scope.country.GetIndex(), AAA);
  }
  EXPECT_EQ(Country(AAA).GetNuclearForces().GetHourlyStepCount(), 1);
  // The change of 3 set before the hour is back to zero: the month's event statistics are not
  // carried on from one hour to the next.
  EXPECT_EQ(Country(AAA).GetPopularity().GetChange(1, CIdeologyData::CHANGE_EVENTS), CFixedPoint());
}

TEST_F(PeriodicUpdatesTest, AGovernmentInExileSitsWithItsFactionLeaderWhileTheEnemyHoldsItsSeat)
{
  // BBB is added first and so leads the faction, which makes its acting capital, province 3, the
  // place the exiles should move to.
  CFaction faction{CString("bloc")};
  faction.AddMember(Tag(BBB));
  faction.AddMember(Tag(CCC));
  Country(CCC).SetFaction(&faction);
  Country(CCC).SetGovernmentInExile(true);
  // Province 1 belongs to AAA and is controlled by it, so once the war starts CCC's seat is in
  // enemy hands. That is the condition for the move.
  Country(CCC).SetActingCapitalId(1);
  Country(BBB).SetActingCapitalId(3);
  StartWar(Tag(CCC), Tag(AAA));
  RunHour(CCC);
  EXPECT_EQ(Country(CCC).GetActingCapitalId(), 3);
  // The faction is a local and is destroyed before the teardown runs, so the country must let go
  // of its pointer here.
  Country(CCC).SetFaction(nullptr);
}

// --- Monthly ---

TEST_F(PeriodicUpdatesTest, WarExhaustionTurnsIntoNeutralityAtPeaceAndGrowsToItsMaximumAtWar)
{
  // Growth and maximum are the values of the two modifiers. At peace 3 exhaustion turns 50
  // neutrality into 53. At war 2 + 1 is cut to the maximum of 2.5, and 1 + 1 stays 2 below a
  // maximum of 5. The rebels end at 0 even at war, and their neutrality stays at 50.
  struct SCase
  {
    int32_t country;
    bool atWar;
    double exhaustion;
    double growth;
    double maximum;
    double expectedExhaustion;
    double expectedNeutrality;
  };
  for (const SCase& c : {SCase{AAA, false, 3.0, 0.0, 10.0, 0.0, 53.0}, SCase{AAA, true, 2.0, 1.0, 2.5, 2.5, 50.0},
                         SCase{AAA, true, 1.0, 1.0, 5.0, 2.0, 50.0}, SCase{AAA, false, 0.0, 0.0, 5.0, 0.0, 50.0},
                         SCase{REB, true, 2.0, 1.0, 5.0, 0.0, 50.0}})
  {
    SCOPED_TRACE(testing::Message() << "at war " << c.atWar << " exhaustion " << c.exhaustion);
    CCountry& country = Country(c.country);
    country.SetNeutrality(CFixedPoint(50));
    country.SetWarExhaustion(CFixedPoint(c.exhaustion));
    // The flag is set directly, without an enemy, because the row tests only what the month does
    // with it.
    country.SetAtWar(c.atWar);
    CModifier extra;
    SModifierValue growth{CFixedPoint(c.growth), CModifierDefinition::Get(MODIFIER_WAR_EXHAUSTION)};
    SModifierValue maximum{CFixedPoint(c.maximum), CModifierDefinition::Get(MODIFIER_MAX_WAR_EXHAUSTION)};
    extra.AddValue(growth);
    extra.AddValue(maximum);
    country.AddExtraModifier(&extra);
    country.MonthlyUpdate();
    // The country refers to the modifier by address, and the modifier ends with this round of the
    // loop. Leaving it attached would also add its values to the next row's.
    country.RemoveExtraModifier(&extra);
    EXPECT_EQ(country.GetWarExhaustion(), CFixedPoint(c.expectedExhaustion));
    EXPECT_EQ(country.GetNeutrality(), CFixedPoint(c.expectedNeutrality));
    // Turned into neutrality without a history entry.
    EXPECT_TRUE(country.GetHistory().GetEntries().empty());
  }
}

TEST_F(PeriodicUpdatesTest, NuclearWeaponsNeverExceedTheStoragePlusOne)
{
  CModifier storage;
  // A storage modifier of 3 gives a limit of 4. With 1.5 made a month the stock goes 1.5, 3, then
  // 4 instead of 4.5, and stays at 4.
  storage.AddValue({CFixedPoint(3), CModifierDefinition::Get(MODIFIER_MAX_NUKE_STORAGE)});
  Country(AAA).AddExtraModifier(&storage);
  Country(AAA).GetTechnologyStatus().SetNuclearProduction(CFixedPoint(1.5));
  std::vector<CFixedPoint> seen;
  for (int32_t month = 0; month < 4; ++month)
  {
    Country(AAA).MonthlyUpdate();
    seen.push_back(Country(AAA).GetNukes());
  }
  EXPECT_EQ(seen, (std::vector<CFixedPoint>{CFixedPoint(1.5), CFixedPoint(3), CFixedPoint(4), CFixedPoint(4)}));
  EXPECT_EQ(Country(AAA).GetNuclearForces().GetRefreshCount(), 4);
  Country(AAA).RemoveExtraModifier(&storage);
}

TEST_F(PeriodicUpdatesTest, MonthGivesBothRecordsOfAPairOneValueAndLeavesCountriesWithoutProvinces)
{
  // The two sides of each pair start with different values, so that the result shows whose value
  // won: 10 and 30 for BBB, 10 and -40 for CCC.
  Country(AAA).GetRelation(Tag(BBB)).SetValue(CFixedPoint(10));
  Country(BBB).GetRelation(Tag(AAA)).SetValue(CFixedPoint(30));
  Country(AAA).GetRelation(Tag(CCC)).SetValue(CFixedPoint(10));
  Country(CCC).GetRelation(Tag(AAA)).SetValue(CFixedPoint(-40));
  // Only AAA's month is run, yet BBB's record changes too: the side that updates writes both
  // records of the pair.
  Country(AAA).MonthlyUpdate();
  // No drift yet: the pair takes this side's value.
  EXPECT_EQ(Country(BBB).GetRelation(Tag(AAA)).GetValue(), CFixedPoint(10));
  EXPECT_EQ(Country(AAA).GetRelation(Tag(BBB)).GetValue(), CFixedPoint(10));
  // CCC owns no provinces, so the pair is passed over and its record keeps -40.
  EXPECT_EQ(Country(CCC).GetRelation(Tag(AAA)).GetValue(), CFixedPoint(-40));
}

TEST_F(PeriodicUpdatesTest, MonthClearsCaughtSpiesExpiredFogEntriesAndAddsInfluenceAndPrestige)
{
  CCountry& country = Country(AAA);
  country.SetSpiesCaught(4);
  // The current date is 1938.6.1.0. An entry dated before it or exactly on it is removed by the
  // month, and only the one for July remains.
  country.AddRemoveFow(Tag(BBB), CTorDate::FromText("1938.5.1.0"));
  country.AddRemoveFow(Tag(CCC), CTorDate::FromText("1938.6.1.0"));
  country.AddRemoveFow(Tag(CCC), CTorDate::FromText("1938.7.1.0"));
  CModifier extra;
  extra.AddValue({CFixedPoint(0.5), CModifierDefinition::Get(MODIFIER_DIPLOMATIC_POINT)});
  extra.AddValue({CFixedPoint(2), CModifierDefinition::Get(MODIFIER_PRESTIGE)});
  country.AddExtraModifier(&extra);
  country.MonthlyUpdate();
  country.RemoveExtraModifier(&extra);
  EXPECT_EQ(country.GetSpiesCaught(), 0);
  ASSERT_EQ(country.GetRemoveFow().size(), 1u);
  EXPECT_EQ(country.GetRemoveFow()[0]->GetDate(), CTorDate::FromText("1938.7.1.0"));
  const CDefines& defines = *GetDefines();
  // The month gives a twelfth of the yearly points times one plus the modifier, here 1.5. The
  // division comes first because fixed-point results are truncated, so another order could differ
  // in the last digit.
  EXPECT_EQ(country.GetDiploInfluence(),
            defines.GetDiplomacy(DEFINE_DIPLOMACY_YEARLY_DIPLO_POINT) / 12 * CFixedPoint(1.5));
  EXPECT_EQ(country.GetPrestige(), CFixedPoint(2) * defines.GetDiplomacy(DEFINE_DIPLOMACY_PRESTIGE_POINT_SCALE));

  // Influence lost beyond none stays at none.
  country.SetDiploInfluence(CFixedPoint());
  CModifier loss;
  // A modifier of -3 makes the factor 1 - 3 = -2, so the month would take influence away from a
  // country that has none.
  loss.AddValue({CFixedPoint(-3), CModifierDefinition::Get(MODIFIER_DIPLOMATIC_POINT)});
  country.AddExtraModifier(&loss);
  country.MonthlyUpdate();
  country.RemoveExtraModifier(&loss);
  EXPECT_EQ(country.GetDiploInfluence(), CFixedPoint());
}

TEST_F(PeriodicUpdatesTest, OccupiedShareCountsTheProvincesAroundTheActingCapitalThatOthersHold)
{
  Country(AAA).SetActingCapitalId(1);
  EXPECT_EQ(Country(AAA).GetOccupiedShare(), CFixedPoint());
  // AAA owns provinces 1 and 2. With the second held by BBB, one of two is occupied, which gives
  // 0.5.
  m_Provinces[2]->SetController(Tag(BBB));
  Country(AAA).RecalcOccupiedShare();
  EXPECT_EQ(Country(AAA).GetOccupiedShare(), CFixedPoint(0.5));
  // With no acting capital there is no place to count from, and the share falls back to zero
  // rather than keeping the 0.5.
  Country(AAA).SetActingCapitalId(0);
  Country(AAA).RecalcOccupiedShare();
  EXPECT_EQ(Country(AAA).GetOccupiedShare(), CFixedPoint());
}

TEST_F(PeriodicUpdatesTest, NeutralityChangesStayWithinTheirRangeAndTheRecordHoldsTheClampedValue)
{
  CCountry& country = Country(AAA);
  country.SetNeutrality(CFixedPoint(90));
  // 90 + 25 is cut to 100, and then 100 - 130 is cut to 0. The second argument decides whether a
  // history entry is written, so the two changes leave one entry, and it holds 100 and not 115.
  country.ChangeNeutrality(CFixedPoint(25), true);
  EXPECT_EQ(country.GetNeutrality(), CFixedPoint(100));
  country.ChangeNeutrality(CFixedPoint(-130), false);
  EXPECT_EQ(country.GetNeutrality(), CFixedPoint());
  ASSERT_EQ(country.GetHistory().GetEntries().size(), 1u);
  // The history keeps its entries by base type, so the cast also checks that the right kind of
  // change was recorded.
  const auto* change = dynamic_cast<const CNeutralityChange*>(country.GetHistory().GetEntries()[0].get());
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->GetValue(), CFixedPoint(100));
  EXPECT_EQ(change->GetDate(), State().GetCurrentDate());
}

// --- Party drift ---

class PartyDriftTest : public PeriodicUpdatesTest
{
protected:
  // The ideologies after the null one, the first of them ruling AAA with the given popularities.
  void MakeIdeologies(const std::vector<int32_t>& popularities)
  {
    // Builds the database text, for two parties "parties = { party0 = { } party1 = { } }". The
    // null ideology takes index 0, so party n ends up at index n + 1.
    std::string parties = "parties = { ";
    for (size_t n = 0; n < popularities.size(); ++n)
      parties += "party" + std::to_string(n) + " = { } ";
    CIdeologyDataBase& database = LoadIdeologies(parties + "}");
    // With an empty list there is no ideology at index 1 to rule, so the country keeps the ruling
    // ideology it had.
    if (!popularities.empty())
      Country(AAA).SetRulingIdeology(*database.GetIdeologyByIndex(1));
    for (size_t n = 0; n < popularities.size(); ++n)
    {
      Country(AAA).GetPopularity().SetValue(static_cast<int32_t>(n + 1), CFixedPoint(popularities[n]));
      Country(AAA).GetOrganization().SetValue(static_cast<int32_t>(n + 1), CFixedPoint(popularities[n]));
    }
  }
};

TEST_F(PartyDriftTest, FewIdeologiesGiveUpTheTargetDrawInsteadOfLoopingForever)
{
  // None, one and two parties. Two is the smallest number that leaves a candidate: index 1 rules,
  // so index 2 is the target expected.
  for (const std::vector<int32_t>& popularities : {std::vector<int32_t>{}, std::vector<int32_t>{100},
                                                    std::vector<int32_t>{60, 40}})
  {
    SCOPED_TRACE(testing::Message() << popularities.size() << " ideologies");
    MakeIdeologies(popularities);
    // Zero means no target. Clearing it makes the drift draw a new one, and keeps a target of the
    // previous case from being taken for this one's.
    Country(AAA).GetPopularity().SetDriftTarget(0);
    const int32_t draws = GetRandomCount();
    Country(AAA).DriftPartyPopularity();
    // With fewer than two parties every index fails: the draw ends after its tries with no target.
    EXPECT_LE(GetRandomCount() - draws, 2 * 100 + static_cast<int32_t>(popularities.size()) + 1);
    if (popularities.size() < 2)
      EXPECT_EQ(Country(AAA).GetPopularity().GetDriftTarget(), 0);
    else
      EXPECT_EQ(Country(AAA).GetPopularity().GetDriftTarget(), 2);
  }
}

TEST_F(PartyDriftTest, PopularityKeepsItsTotalAndTheNullIdeologyGainsNothing)
{
  MakeIdeologies({50, 30, 20});
  CModifier extra;
  // Raises the ruling party's gains and the speed of the drift, so that 30 months move the
  // popularities far enough to put the total under strain.
  extra.AddValue({CFixedPoint(5), CModifierDefinition::Get(MODIFIER_PARTY_POPULARITY_BONUS)});
  extra.AddValue({CFixedPoint(2), CModifierDefinition::Get(MODIFIER_RULING_PARTY_SUPPORT)});
  extra.AddValue({CFixedPoint(12), CModifierDefinition::Get(MODIFIER_PARTY_POPULATITY_TIME)});
  Country(AAA).AddExtraModifier(&extra);
  for (int32_t month = 0; month < 30; ++month)
  {
    Country(AAA).MonthlyUpdate();
    int64_t total = 0;
    int32_t parties = 0;
    for (int32_t index = 0; index < 4; ++index)
    {
      total += Country(AAA).GetPopularity().GetValue(index).GetRaw();
      // Counts the parties that still have popularity, since only their shares can be truncated.
      // With three of them the total may miss by at most 2 raw units; with one left the strict
      // comparison demands an exact total.
      parties += Country(AAA).GetPopularity().GetValue(index) > CFixedPoint() ? 1 : 0;
    }
    // Each party's share of the difference is truncated: the total misses by less than a thousandth a party.
    ASSERT_LT(std::abs(total - CIdeologyData::TOTAL.GetRaw()), std::max<int64_t>(parties, 1));
    ASSERT_EQ(Country(AAA).GetPopularity().GetValue(0), CFixedPoint());
  }
  Country(AAA).RemoveExtraModifier(&extra);
}

// The draws of each month of the drift of AAA and BBB.
std::vector<int32_t> DrawsPerMonth(int32_t months)
{
  // Each entry is the number of random draws of that month and not their values. AAA always goes
  // before BBB, as both share one generator and one drift counter, so another order could shift
  // the counts.
  std::vector<int32_t> draws;
  for (int32_t month = 0; month < months; ++month)
  {
    const int32_t before = GetRandomCount();
    for (const int32_t index : {AAA, BBB})
      CCountryDataBase::GetInstance()->GetCountry(index)->DriftPartyPopularity();
    draws.push_back(GetRandomCount() - before);
  }
  return draws;
}

std::string Written(const CPersistent& object)
{
  // Writes just the object's members into memory, as text that the object's own ReadFile can take
  // back in the tests below.
  MemoryWriter out(false);
  object.WriteMembers(out.Writer());
  return out.Bytes();
}

TEST_F(PartyDriftTest, TheDriftCounterBelongsToTheGameAndAGameLoadedFromASaveDrawsAsTheRunningOne)
{
  CModifier extra;
  extra.AddValue({CFixedPoint(3), CModifierDefinition::Get(MODIFIER_PARTY_POPULATITY_TIME)});
  // Sets up both the running and the loaded game. The loaded one skips making the ideologies, as
  // their database is still there and the popularities come from the saved text.
  auto startGame = [this, &extra](bool withPopularity)
  {
    if (withPopularity)
      MakeIdeologies({50, 30, 20});
    for (const int32_t index : {AAA, BBB})
    {
      Country(index).SetRulingIdeology(*CIdeologyDataBase::GetInstance()->GetIdeologyByIndex(1));
      Country(index).AddExtraModifier(&extra);
      Country(index).RecomputeModifiers();
    }
  };
  startGame(true);
  EXPECT_EQ(State().GetPartyDriftCounter(), CGameState::PARTY_DRIFT_COUNTER_START);
  SetRandomSeed(4711);
  SeedRandom();
  // Moves the counter, the targets and the generator away from their starting places, so that a
  // load which forgot one of them could show up as different draws.
  DrawsPerMonth(5);

  // The save: the body's counter, the popularities with their targets, the generator's place.
  const int32_t counter = State().GetPartyDriftCounter();
  EXPECT_NE(counter, CGameState::PARTY_DRIFT_COUNTER_START);
  const std::string body = Written(State());
  EXPECT_NE(body.find("\ncounter=" + std::to_string(counter) + "\n"), std::string::npos);
  const std::string popularityA = Written(Country(AAA).GetPopularity());
  const std::string popularityB = Written(Country(BBB).GetPopularity());
  // Taken before the seven months that follow, because those advance the generator. The same holds
  // for the counter and the two popularity texts above.
  const int32_t seed = GetRandomSeed();
  const int32_t count = GetRandomCount();
  const std::vector<int32_t> running = DrawsPerMonth(7);

  // A new game in the same process starts the counter afresh.
  State().Reset();
  EXPECT_EQ(State().GetPartyDriftCounter(), CGameState::PARTY_DRIFT_COUNTER_START);
  startGame(false);
  State().ReadFile(*MakeReader("counter = " + std::to_string(counter) + "\n"));
  Country(AAA).GetPopularity().ReadFile(*MakeReader(popularityA));
  Country(BBB).GetPopularity().ReadFile(*MakeReader(popularityB));
  // Seed and count together mark the generator's place. Both have to be set before the restore,
  // which brings the generator back to that many draws after the seed.
  SetRandomSeed(seed);
  SetRandomCount(count);
  RestoreRandomState();
  // Seven months from the loaded state have to draw as often, month by month, as the running game
  // did from the same point.
  EXPECT_EQ(DrawsPerMonth(7), running);

  // A counter out of its range is refused.
  const int32_t kept = State().GetPartyDriftCounter();
  State().ReadFile(*MakeReader("counter = -7\n"));
  EXPECT_EQ(State().GetPartyDriftCounter(), kept);
  // The modifier is a local of this test, so both countries give it up before it ends.
  for (const int32_t index : {AAA, BBB})
    Country(index).RemoveExtraModifier(&extra);
}

TEST_F(PartyDriftTest, ThePopularityBlockCarriesTheDriftTarget)
{
  MakeIdeologies({50, 30, 20});
  // Three parties follow the null ideology, so 3 is the highest valid target.
  Country(AAA).GetPopularity().SetDriftTarget(3);
  CIdeologyData read;
  read.ReadFile(*MakeReader(Written(Country(AAA).GetPopularity())));
  EXPECT_EQ(read, Country(AAA).GetPopularity());
  EXPECT_EQ(read.GetDriftTarget(), 3);
  // 9 is beyond the last ideology. The reader refuses it and keeps the 3 it had.
  read.ReadFile(*MakeReader("target = 9\n"));
  EXPECT_EQ(read.GetDriftTarget(), 3);
  // No target is written as no line at all, so a block without one stands for zero.
  Country(AAA).GetPopularity().SetDriftTarget(0);
  EXPECT_EQ(Written(Country(AAA).GetPopularity()).find("target"), std::string::npos);
}

// --- Yearly ---

TEST_F(PeriodicUpdatesTest, PastYearsMonthsBecomeOneEntryOfTheirAveragesOnTheFirstOfJanuary)
{
  // A key is the year times 100 plus the month, so 194003 is March 1940. Month 0 marks the entry
  // of a whole year, such as the one already there for 1939.
  auto& history = Country(AAA).GetProgressHistory();
  for (int32_t month = 1; month <= 12; ++month)
    history[194000 + month] = {{CFixedPoint::FromRaw(month * 1000), CFixedPoint::FromRaw(1), CFixedPoint(-month)}, 2};
  history[194101] = {{CFixedPoint(7), CFixedPoint(), CFixedPoint()}, 1};
  history[193900] = {{CFixedPoint(9), CFixedPoint(), CFixedPoint()}, 5};
  State().SetCurrentDate(CTorDate::FromText("1941.1.1.0"));

  // The game's rule decides, whatever this machine's player set.
  State().GetGamePlaySettings().SetStatisticsCompression(false);
  // The two settings are set against each other in both halves, so a result that followed the
  // player's setting would fail. With the game's rule off, the 14 entries (12 months, one of 1941,
  // one for 1939) stay.
  GetSettings()->SetStatisticsCompression(true);
  Country(AAA).YearlyUpdate();
  EXPECT_EQ(history.size(), 14u);

  State().GetGamePlaySettings().SetStatisticsCompression(true);
  GetSettings()->SetStatisticsCompression(false);
  // The log has to be recording before the update, as it is the update that writes the lines
  // checked at the end.
  RecordingLog log({LOG_GAME});
  Country(AAA).YearlyUpdate();
  // The twelve months of 1940 fold into 194000. The running year's month and the year folded
  // earlier are left as they were, which makes three.
  ASSERT_EQ(history.size(), 3u);
  const CCountry::SProgressRecord year = history.at(194000);
  // 6.5 and -6.5 exactly; the month values of 0.001 average to 0.001.
  EXPECT_EQ(year.values[0], CFixedPoint(6.5));
  EXPECT_EQ(year.values[1], CFixedPoint::FromRaw(1));
  EXPECT_EQ(year.values[2], CFixedPoint(-6.5));
  // The counts are summed and not averaged: twelve months of 2 give 24.
  EXPECT_EQ(year.count, 24);
  EXPECT_EQ(history.at(194101).values[0], CFixedPoint(7));
  EXPECT_EQ(history.at(193900).count, 5);
  EXPECT_TRUE(log.Contains("summing yearly history AAA 194001 1.000 0.001 -1.000 2\n"));
  EXPECT_TRUE(log.Contains("====adding yearly history AAA 194000 12 6.500 0.001 -6.500\n"));
}

// --- Surrender ---

TEST_F(PeriodicUpdatesTest, SurrenderGoesToTheStrongestEnemyAndTheEarlierOfEqualOnes)
{
  // The faction exists only to make BBB a leader, which raises its score to 2000 without it
  // holding anything of AAA's.
  CFaction faction{CString("bloc")};
  faction.AddMember(Tag(BBB));
  Country(BBB).SetFaction(&faction);
  Country(AAA).SetCapitalId(1);
  // These points are the 5 in the score of whoever holds the capital, 7005 in all. That beats the
  // faction leader's 2000, but with AAA still in its capital BBB wins.
  m_Provinces[1]->SetPoints(5);
  struct SCase
  {
    std::vector<int32_t> enemies;
    int32_t capitalController;
    int32_t winner;
  };
  // BBB leads its faction (2000); CCC holding the capital scores 1000 + 5000 + 5 + 1000.
  for (const SCase& c : {SCase{{BBB, CCC}, CCC, CCC}, SCase{{BBB, CCC}, AAA, BBB}, SCase{{CCC, REB}, AAA, CCC},
                         SCase{{REB, CCC}, AAA, REB}, SCase{{}, AAA, 0}})
  {
    SCOPED_TRACE(testing::Message() << "capital held by " << c.capitalController << " winner " << c.winner);
    m_OnActions->Clear();
    // The list is built anew for each case, because its order decides a tie: CCC before REB gives
    // CCC, and REB before CCC gives REB.
    Country(AAA).GetCurrentAtWarWith().RemoveAll();
    for (const int32_t enemy : c.enemies)
      Country(AAA).GetCurrentAtWarWith().Append(Tag(enemy));
    m_Provinces[1]->SetController(Tag(c.capitalController));
    Country(AAA).Surrender();
    EXPECT_TRUE(Country(AAA).HasSurrendered());
    const std::vector<OnActionRecorder::SFired>& fired = m_OnActions->GetFired();
    // Without an enemy the country still counts as surrendered, but there is nobody to surrender
    // to and no on-action fires.
    if (c.winner == 0)
    {
      EXPECT_TRUE(fired.empty());
      continue;
    }
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(std::string(fired[0].name.GetCharPtr()), "on_surrender");
    EXPECT_FALSE(fired[0].all);
    EXPECT_EQ(fired[0].scope.country.GetIndex(), AAA);
    EXPECT_EQ(fired[0].scope.fromCountry.GetIndex(), c.winner);
  }
  Country(AAA).Reset();
  EXPECT_FALSE(Country(AAA).HasSurrendered());
  // The faction is a local too, so BBB's pointer to it is cleared before the test ends.
  Country(BBB).SetFaction(nullptr);
}

// --- The slider script ---

struct SSliderCall
{
  // The arguments of one call. The values are held as a copy, because the function receives them
  // by reference and the caller's object need not outlive the call.
  const CTorAI* ai;
  const CCountry* country;
  float request;
  CSliderValues values;
  bool bonus;
};
// Global because the hook is a plain function and has no object to record into. A test that uses
// it empties it first.
std::vector<SSliderCall> s_SliderCalls;

bool RecordSliderCall(CTorAI* ai, CCountry* country, float request, const CSliderValues& values, bool bonus)
{
  s_SliderCalls.push_back({ai, country, request, values, bonus});
  return true;
}

TEST_F(PeriodicUpdatesTest, SliderScriptGetsTheNeedsWithoutNegativesTheRequestAndTheReinforcementFlag)
{
  s_SliderCalls.clear();
  // Starts from a copy of the current table, so that only the slider call is replaced and the
  // other calls keep working.
  SScriptCalls calls = GetScriptCalls();
  calls.balanceProductionSliders = RecordSliderCall;
  SetScriptCallsForTest(&calls);
  CCountry& country = Country(AAA);
  // Of the needs, only production's is stored so far: a negative one reaches the script as none.
  country.GetSlider(CDistributionSetting::PRODUCTION).SetNeeded(CFixedPoint64(-0.5));
  CModifier extra;
  // Any positive reinforcement bonus is meant to reach the script as a plain yes or no; here 0.1
  // gives true. The next test has no such modifier and expects 0.
  extra.AddValue({CFixedPoint(0.1), CModifierDefinition::Get(MODIFIER_REINFORCEMENT_BONUS)});
  country.AddExtraModifier(&extra);
  country.RecomputeModifiers();
  country.BalanceProductionSliders(3);
  country.RemoveExtraModifier(&extra);
  ASSERT_EQ(s_SliderCalls.size(), 1u);
  const SSliderCall& call = s_SliderCalls[0];
  EXPECT_EQ(call.ai, nullptr);
  EXPECT_EQ(call.country, &country);
  EXPECT_EQ(call.request, 3.0f);
  EXPECT_TRUE(call.bonus);
  const float needs[] = {call.values.vInvestment, call.values.vUpkeep,         call.values.vProduction,
                         call.values.vInfra,      call.values.vUpgrade,        call.values.vReinforcement,
                         call.values.vResearch,   call.values.vMoneyPool};
  // Production was stored as -0.5 and still arrives as 0, like the needs that were never set.
  for (float need : needs)
    EXPECT_EQ(need, 0.0f);
}

TEST_F(PeriodicUpdatesTest, SliderScriptRunsInItsOwnStateAndItsErrorsAreLoggedNotThrown)
{
  // The states with the program's classes, as the game makes them.
  SetLuaRegistration(RegisterLuaInterface);
  // States made earlier would lack the classes just registered. Closing both forces new ones to be
  // made at the next use.
  ReleaseLuaAIState();
  CloseSliderScriptState();
  // The AI's state runs on one machine only: a function there is never the one the daily update calls.
  ASSERT_TRUE(LuaInterface::RunText(GetLuaAIState()->GetState(),
                                    "function BalanceProductionSliders() ai_called = true end\n", "ai"));
  lua_State* state = GetSliderScriptState();
  ASSERT_NE(state, GetLuaAIState()->GetState());
  // The script stores its arguments in a global table, which the test reads back from the same
  // state. The flag is turned into 1 or 0 because it is read as a number.
  ASSERT_TRUE(LuaInterface::RunText(state,
                                    "function BalanceProductionSliders(ai, country, request, values, bonus)\n"
                                    "  seen = { noai = ai == nil, country = type(country), request = request,\n"
                                    "           production = values.vProduction, bonus = bonus and 1 or 0 }\n"
                                    "end\n",
                                    "sliders"));
  Country(AAA).GetSlider(CDistributionSetting::PRODUCTION).SetNeeded(CFixedPoint64(2.5));
  Country(AAA).BalanceProductionSliders(7);
  {
    const LuaTable seen = LuaTable::GetGlobal(state, "seen");
    ASSERT_TRUE(seen.IsTable());
    double number = 0.0;
    CString text;
    EXPECT_TRUE(seen.GetNumber("request", number) && number == 7.0);
    // A positive need passes through unchanged, unlike the negative one in the test before.
    EXPECT_TRUE(seen.GetNumber("production", number) && number == 2.5);
    EXPECT_TRUE(seen.GetNumber("bonus", number) && number == 0.0);
    EXPECT_TRUE(seen.GetString("country", text) && text == CString("userdata"));
  }
  // The function of the same name in the AI's state would have set this global. It is still nil,
  // so the call went to the slider state alone.
  EXPECT_TRUE(LuaInterface::RunText(GetLuaAIState()->GetState(), "assert(ai_called == nil)", "untouched"));

  // Defining the function again in the same state replaces the recording one, so the next call
  // runs into the error.
  ASSERT_TRUE(LuaInterface::RunText(state, "function BalanceProductionSliders() error('no budget') end\n", "bad"));
  // Taken before the failing call, to show that a script which stops with an error leaves the
  // sliders where they were.
  const CFixedPoint64 amount = Country(AAA).GetSlider(CDistributionSetting::RESEARCH).GetPercentage();
  RecordingLog log;
  EXPECT_NO_THROW(Country(AAA).BalanceProductionSliders(1));
  bool logged = false;
  // A search for the prefix at position 0 only matches at the start of the line, so the message
  // must open with the error heading and carry the script's own text further on.
  for (const SLoggedLine& line : log.Lines())
    logged = logged || (line.text.rfind("\nLUA Error: ", 0) == 0 && line.text.find("no budget") != std::string::npos);
  EXPECT_TRUE(logged);
  EXPECT_EQ(Country(AAA).GetSlider(CDistributionSetting::RESEARCH).GetPercentage(), amount);

  // A new game starts the state afresh: nothing one game's scripts left reaches the next.
  State().Reset();
  EXPECT_NE(GetSliderScriptState(), nullptr);
  // The table filled by the first script is gone, so this is a new state and not the old one
  // emptied of its functions.
  EXPECT_TRUE(LuaInterface::RunText(GetSliderScriptState(), "assert(seen == nil)", "fresh"));
}
} // namespace
