/*
 * Tests how a country keeps its convoys filled, loses manpower at random, prices and rates its
 * forces, and takes units in or turns them into deployments. Four fixtures each build a small
 * world: ports for convoys, provinces with people, and twice the battle world, once with buildings
 * and a technology and once with a screen controller. Several tests run a table of cases and set
 * anew, per case, the state it needs. Defines, databases, the world's ship count and the random
 * state are shared by the whole process, so a teardown has to undo what its setup changed. Raw
 * fixed-point numbers are thousandths.
 */
#include "country/country.h"
#include "country/countryoperations.h"
#include "country/startunits.h"

#include "core/random.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/population.h"
#include "ingame/ingameidler.h"
#include "map/convoyshipcount.h"
#include "modifier/modifierdefinition.h"
#include "source/combat/combatworld.h"
#include "source/country/convoyworld.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/technologies.h"
#include "state/idcounters.h"
#include "technology/technology.h"
#include "unit/deployment.h"
#include "unit/subunit.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace
{
// OUR's convoys from its capital to the west's provinces 1 and 2, whose ports are big enough that a convoy
// wants several transports.
class MaintainConvoysTest : public ConvoyWorldTest
{
protected:
  void SetUp() override
  {
    ConvoyWorldTest::SetUp();
    ASSERT_TRUE(LoadDefines());
    // The count is read before ResetFromDefines replaces it, since the singleton outlives the test
    // and TearDown has to bring this number back.
    m_WorldBefore = World();
    CConvoyShipCount::GetInstance()->ResetFromDefines();
    ASSERT_GE(World(), 30);
    for (const int32_t id : {1, 2})
      Province(id).SetNavalBaseLevel(CFixedPoint(1500));
    Us().SetConvoys(20);
    Us().SetEscorts(6);
  }
  void TearDown() override
  {
    ConvoyWorldTest::TearDown();
    DestroyDefines();
    // Adding the difference restores the old count whatever the test did to it: if 40 was saved
    // and the test left 0, this adds 40.
    CConvoyShipCount::GetInstance()->Add(m_WorldBefore - World());
  }

  // Creates a convoy from the capital and gives it its transports directly, so neither the
  // country's spare ones nor the world's count pays for them. The result refers to the last entry
  // of the country's list, which rests on CreateConvoy appending.
  CConvoy& Convoy(int32_t end, bool supply, int32_t transports)
  {
    Us().CreateConvoy(static_cast<int32_t>(Us().GetConvoyList().size()) + 12, Province(CAPITAL), Province(end),
                      supply);
    CConvoy& convoy = *Us().GetConvoyList().back();
    convoy.SetTransports(transports);
    return convoy;
  }
  static int32_t World() { return CConvoyShipCount::GetInstance()->GetCount(); }

  int32_t m_WorldBefore = 0;
};

// Runs the upkeep on one supply convoy that starts short, exact, over or empty. If 5 were desired
// and 3 held, with 20 spare, the run would end with 5 held, 18 spare and the world's count down by
// 2; with 7 held it would end with 22 spare and the count up by 2.
TEST_F(MaintainConvoysTest, ASupplyConvoyKeepsExactlyItsDesiredTransportsTakenFromTheSpareOnesAndTheWorld)
{
  struct SCase
  {
    int32_t offset; // transports against the desired number
    const char* what;
  };
  for (const SCase& c : {SCase{-2, "short: all back, then filled"}, SCase{0, "exact"},
                         SCase{2, "the excess back"}, SCase{-100, "none"}})
  {
    const int32_t desired = Convoy(1, true, 0).CalcDesiredTransports();
    ASSERT_GE(desired, 3) << "the fixture's port must make the convoy want several";
    CConvoy& convoy = *Us().GetConvoyList().back();
    // The offset of -100 stands for an empty convoy: it goes far below 0 and the maximum lifts it
    // to 0.
    const int32_t transports = std::max(desired + c.offset, 0);
    convoy.SetTransports(transports);
    const int32_t spare = Us().GetConvoys();
    const int32_t world = World();

    Us().MaintainConvoys();
    EXPECT_EQ(convoy.GetTransports(), desired) << c.what;
    EXPECT_EQ(Us().GetConvoys(), spare + transports - desired) << c.what;
    EXPECT_EQ(World(), world + transports - desired) << c.what;
    EXPECT_EQ(Us().GetTotalNeededTransports(), desired) << c.what;
    EXPECT_EQ(Us().GetEscorts(), 6) << c.what << ": at peace it wants no escorts and keeps what it has";
    Us().MaintainConvoys();
    EXPECT_EQ(convoy.GetTransports(), desired) << c.what << ": a second run changes nothing";
    EXPECT_EQ(Us().GetConvoys(), spare + transports - desired) << c.what;
    // The country starts afresh for the next case, because a convoy left over would add its own
    // wish to the total of needed transports. The world's count is not set again here, so each
    // case has to compare with the value read at its own start.
    convoy.SetTransports(0);
    Us().GetConvoyList().back()->ReleaseRoute();
    Us().Reset();
    Us().SetConvoys(20);
    Us().SetEscorts(6);
  }
}

TEST_F(MaintainConvoysTest, TheWorldsShipCountBoundsTheFillingNotTheSpareTransports)
{
  CConvoy& convoy = Convoy(1, true, 0);
  ASSERT_GE(convoy.CalcDesiredTransports(), 3);
  Us().SetConvoys(0);
  // Adding the difference sets the count to exactly 2, below the 3 or more the convoy wants, so
  // the count and not the wish ends the filling.
  CConvoyShipCount::GetInstance()->Add(2 - World());
  Us().MaintainConvoys();
  EXPECT_EQ(convoy.GetTransports(), 2);
  EXPECT_EQ(World(), 0);
  EXPECT_EQ(Us().GetConvoys(), -2) << "the spare transports may go below 0";
  // Still short: everything goes back and comes again as far as the world allows.
  Us().MaintainConvoys();
  EXPECT_EQ(convoy.GetTransports(), 2);
  EXPECT_EQ(Us().GetConvoys(), -2);
  EXPECT_EQ(Us().GetTotalNeededTransports(), convoy.CalcDesiredTransports());
}

TEST_F(MaintainConvoysTest, TradeConvoysAndConvoysWithoutAUsableRouteGiveEverythingBack)
{
  CConvoy& trade = Convoy(1, false, 4);
  trade.SetInTrade(true);
  trade.SetEscorts(3);
  CConvoy& resources = Convoy(2, false, 5);
  CConvoy& lost = Convoy(2, true, 2);
  lost.SetEscorts(1);
  // The west's province 2 changes hands: the supply convoy there has no usable route any more.
  Province(2).SetController(m_Other);
  const int32_t world = World();

  Us().MaintainConvoys();
  for (const CConvoy* convoy : {&trade, &resources, &lost})
  {
    EXPECT_EQ(convoy->GetTransports(), 0) << convoy->GetEndProvince();
    EXPECT_EQ(convoy->GetEscorts(), 0) << convoy->GetEndProvince();
  }
  EXPECT_EQ(Us().GetConvoys(), 20 + 4 + 5 + 2);
  EXPECT_EQ(Us().GetEscorts(), 6 + 3 + 1);
  EXPECT_EQ(World(), world + 11);
  EXPECT_EQ(Us().GetTotalNeededTransports(), 0);
  EXPECT_EQ(Us().GetTotalNeededConvoyTransports(), 11) << "what the convoys held at the start of the run";

  // Each run takes back what the trade convoy was given since.
  trade.SetTransports(3);
  Us().MaintainConvoys();
  EXPECT_EQ(trade.GetTransports(), 0);
  // The 3 were set on the convoy without being taken from the spare ones, so the run adds them on
  // top: 31 + 3 = 34.
  EXPECT_EQ(Us().GetConvoys(), 34);
}

// AAA owns and controls the provinces its tests give it, each with people of draft age whose manpower is their
// whole thousands (the draft share is 1).
class KillManpowerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CPopulationTemplateDataBase::GetInstance()->Load(
        *MakeReader("max_age = 100 granularity = 5\n", false, "population_templates.txt"));
    MakeCountryTable({"AAA", "BBB"});
    for (int32_t id = 0; id <= 4; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    Aaa().GetGlobalModifier().GetFlexibleModifier().AddValue(CString("population_manpower"), CFixedPoint(1));
    // The seed has to be set before SeedRandom uses it. A fixed one makes the picks repeatable,
    // and TearDown restores the random state for the tests that follow.
    SetRandomSeed(7);
    SeedRandom();
  }
  void TearDown() override
  {
    // The countries and the game state go first because they still refer to the provinces, which
    // the fixture owns and frees just after.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    CPopulationTemplateDataBase::DestroyInstance();
    DestroyDefines();
    SetRandomSeed(0);
    RestoreRandomState();
    VirtualFileSystem::Shutdown();
  }

  static CCountry& Aaa() { return *CCountryDataBase::GetInstance()->GetCountry(1); }
  // The province, AAA's, holds the people in its 20-to-24 band.
  void Give(int32_t id, int32_t people)
  {
    CProvince& province = *m_Provinces[static_cast<size_t>(id)];
    province.SetOwner(Aaa().GetCountryTag());
    province.SetController(Aaa().GetCountryTag());
    if (!Aaa().GetOwnedProvinces().Contains(id))
      Aaa().GetOwnedProvinceList().Append(id);
    std::vector<int32_t> bands(20, 0);
    bands[4] = people;
    province.GetPopulation().SetBands(bands);
  }
  int32_t People(int32_t id) const
  {
    const std::vector<int32_t>& bands = m_Provinces[static_cast<size_t>(id)]->GetPopulation().GetBands();
    return std::accumulate(bands.begin(), bands.end(), 0);
  }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(KillManpowerTest, EachPickTakesAShareOfTheProvincesManpowerUpToAQuarter)
{
  // 999 people over the whole thousands keep the count the same through the picks; the draws show the share.
  struct SCase
  {
    int32_t manpower;
    int32_t draws; // for a loss of 1.000
  };
  for (const SCase& c : {SCase{1, 21}, SCase{5, 5}, SCase{6, 4}, SCase{40, 4}})
  {
    // With manpower 1 this is 1999 people; after twenty picks 1019 are left, still one whole
    // thousand, so the share per pick does not shrink on the way.
    Give(1, c.manpower * 1000 + 999);
    const int32_t before = GetRandomCount();
    Aaa().KillRandomManpowerPops(CFixedPoint(1));
    EXPECT_EQ(People(1), c.manpower * 1000 + 999 - 1000) << c.manpower;
    EXPECT_EQ(GetRandomCount() - before, c.draws) << c.manpower << ": 0.049, 0.249 or 0.250 a pick";
  }
}

// The loss of 5 is first cut to the 2 there are, the 2000 and 5000 of the first message. One pick
// of 0.049 then leaves each province 951 people, below a whole thousand, so neither can be picked
// again. Of the 2000, 2 × 49 = 98 are gone, and the second message reports the 1902 dropped.
TEST_F(KillManpowerTest, ALossBeyondTheManpowerIsCutAndWhatNoProvinceCountsAnyMoreIsDropped)
{
  const ScopedLogSettings settings("debug_log = yes");
  RecordingLog log({LOG_VAK_DEBUG});
  // Two provinces of manpower 1: the first pick of each brings its count to 0 with most of its people left.
  Give(1, 1000);
  Give(3, 1000);
  Aaa().KillRandomManpowerPops(CFixedPoint(5));
  EXPECT_EQ(People(1), 951);
  EXPECT_EQ(People(3), 951);
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"KillRandomManpowerPops error AAA: 2000 5000",
                                                          "KillRandomManpowerPops AAA: no manpower left for 1902"}));
}

TEST_F(KillManpowerTest, ACountryWithoutProvincesRemovesNothingAndDrawsNothing)
{
  const int32_t before = GetRandomCount();
  Aaa().KillRandomManpowerPops(CFixedPoint(3));
  EXPECT_EQ(GetRandomCount(), before);
  // A province of another country is never picked.
  m_Provinces[2]->SetOwner(CCountryDataBase::GetInstance()->GetCountry(2)->GetCountryTag());
  EXPECT_EQ(People(2), 0);
}

// The battle world's AAA and BBB with a manpower cost on the infantry and the buildings "industry" (up to 3
// levels) and "naval_base" (needing a port), both allowed by a technology.
class UnitCostsTest : public CombatWorldTest
{
protected:
  std::string ExtraUnitTypes() const override
  {
    return "militia_brigade = { type = land max_strength = 3 default_organisation = 10 build_cost_manpower = 2 }\n";
  }
  void SetUp() override
  {
    CombatWorldTest::SetUp();
    CModifierDefinition::CreateAll();
    CBuildingDataBase::GetInstance()->Load(*MakeReader("industry = { max_level = 3 }\nnaval_base = { port = yes }\n"));
    LoadTechnologies("works = { activate_building = industry activate_building = naval_base }");
    // Both countries know the technology, so when BBB is refused a building the cause is the
    // province and not a lack of knowledge. The level is set before RecalculateAll, so that the
    // status is worked out from it.
    for (const char* tag : {"AAA", "BBB"})
    {
      CTechnologyStatus& status = Country(tag).GetTechnologyStatus();
      status.SetLevel(CTechnologyDataBase::GetInstance()->GetTechnology("works")->GetIndex(), 1);
      status.RecalculateAll();
    }
  }
  void TearDown() override
  {
    CTechnologyDataBase::DestroyInstance();
    CombatWorldTest::TearDown();
    // The battle world leaves the modifier keys to whoever made them.
    CModifierDefinition::DestroyAll();
  }
  static const CSubUnitDefinition& Militia() { return *GetSubUnitDataBase()->GetSubUnit("militia_brigade"); }
  static const CBuilding& Building(const char* key) { return *CBuildingDataBase::GetInstance()->GetBuilding(key); }
};

// The cost is the type's manpower of 2 times 1 plus the penalty, which counts for reserves alone.
// A reserve at -0.5 costs 2 × 0.5 = 1. At -0.99 and -3 the factor would be 0.01 and -2; both are
// raised to 0.05, giving 0.1. A positive value makes reserves dearer: 2 × 1.25 = 2.5.
TEST_F(UnitCostsTest, TheManpowerCostTakesTheReservePenaltyButNeverFallsBelowATwentieth)
{
  struct SCase
  {
    double penalty;
    bool reserve;
    int32_t cost; // thousandths
  };
  for (const SCase& c : {SCase{0, false, 2000}, SCase{-0.5, false, 2000}, SCase{-0.5, true, 1000},
                         SCase{-0.99, true, 100}, SCase{-3, true, 100}, SCase{0.25, true, 2500}})
  {
    CModifier& modifier = Country("AAA").GetGlobalModifier();
    // Values add up in the modifier, so without the clearing a case would also carry the penalties
    // of those before it.
    modifier.Clear();
    modifier.AddValue({CFixedPoint(c.penalty), CModifierDefinition::Get(MODIFIER_RESERVES_PENALTY_SIZE)});
    EXPECT_EQ(Country("AAA").GetBuildCostMP(&Militia(), c.reserve).GetRaw(), c.cost) << c.penalty << " " << c.reserve;
  }
  EXPECT_EQ(Country("AAA").GetBuildCostMP(nullptr, false), CFixedPoint());
}

// The costs are summed over the types, a null entry adding nothing, and then scaled. Two militia
// at 2 give 4, times 1.5 is 6; a factor of 0.3334 becomes 0.333 first, so the result is 1.332 and
// not 1.333.
TEST_F(UnitCostsTest, ADivisionsManpowerSumsItsTypesTimesTheFactorInThousandths)
{
  const CSubUnitDefinition* militia = &Militia();
  CModifier& modifier = Country("AAA").GetGlobalModifier();
  modifier.Clear();
  modifier.AddValue({CFixedPoint(-0.99), CModifierDefinition::Get(MODIFIER_RESERVES_PENALTY_SIZE)});
  struct SCase
  {
    std::vector<const CSubUnitDefinition*> types;
    bool reserve;
    float factor;
    int32_t cost; // thousandths
  };
  const SCase cases[] = {
      {{}, false, 1.0f, 0},
      {{militia, nullptr, militia}, false, 1.0f, 4000},
      {{militia, militia}, false, 1.5f, 6000},
      {{militia, militia}, false, 0.3334f, 1332},   // the factor rounded to 0.333
      {{militia, militia}, true, 1.0f, 200},        // each at the floor of 0.050 of its men
  };
  for (const SCase& c : cases)
    EXPECT_EQ(GetManpowerCost(Country("AAA"), c.types, c.reserve, c.factor).GetRaw(), c.cost)
        << c.types.size() << " " << c.reserve << " " << c.factor;
  modifier.Clear();
}

TEST_F(UnitCostsTest, TheArmiesAreTheLandUnitsInListOrder)
{
  CUnit& first = Listed(Army(3, "AAA"));
  // The navy is listed between the two armies, so the result shows both that it is left out and
  // that the others keep their order.
  Listed(Unit(CUnit::KIND_NAVY, 3, "AAA", {}));
  CUnit& second = Listed(Army(3, "AAA"));
  std::vector<CUnit*> armies;
  for (CUnit* unit : GetArmies(Country("AAA")))
    armies.push_back(unit);
  EXPECT_EQ(armies, (std::vector<CUnit*>{&first, &second}));
  EXPECT_TRUE(GetArmies(Country("BBB")).IsEmpty());
}

TEST_F(UnitCostsTest, ABuildingIsAllowedBelowItsMaximumOnceTheQueueIsCountedInControlledProvincesWithAPort)
{
  CProvince& province = *Province(4);
  province.SetOwner(Tag("AAA"));
  province.SetController(Tag("AAA"));
  province.GetBuilding(&Building("industry"))->SetLevels(CFixedPoint(3), CFixedPoint(1));
  EXPECT_TRUE(Country("AAA").IsBuildingAllowed(&Building("industry"), &province));
  EXPECT_FALSE(Country("BBB").IsBuildingAllowed(&Building("industry"), &province)) << "not its province";
  EXPECT_FALSE(Country("AAA").IsBuildingAllowed(&Building("naval_base"), &province)) << "no port";

  // The country's queue takes the item over, so the unique_ptr lets go of it after the add instead
  // of deleting what the queue still points to. The plain pointer stays usable for changing the
  // queued item.
  auto queued = std::make_unique<CBuildingConstruction>();
  queued->SetBuilding(&Building("industry"));
  Country("AAA").AddConstruction(queued.get());
  CConstruction* construction = queued.release();
  // The save's reader gives a building item its location once it is queued.
  construction->SetProvince(&province);
  EXPECT_TRUE(Country("AAA").IsBuildingAllowed(&Building("industry"), &province)) << "1 built and 1 queued of 3";
  construction->SetSize(2);
  EXPECT_FALSE(Country("AAA").IsBuildingAllowed(&Building("industry"), &province)) << "1 built and 2 queued";
}

// The owner of the province decides, not the owner of the unit: both armies in province 4 count
// though one is BBB's. The sum is 0.007 + 10 + 100 = 110.007, and province 6 adds neither its
// manpower of 9 nor its army.
TEST_F(UnitCostsTest, TheMilitaryRatingCountsEveryUnitInTheOwnProvincesAndNothingWhereTheCountryOnlyControls)
{
  Province(4)->SetOwner(Tag("AAA"));
  Province(4)->SetController(Tag("AAA"));
  Province(4)->SetManpower(CFixedPoint(7));
  Province(6)->SetOwner(Tag("BBB"));
  Province(6)->SetController(Tag("AAA"));
  Province(6)->SetManpower(CFixedPoint(9));
  for (const int32_t id : {4, 6})
    if (!Country("AAA").GetControlledProvinces().Contains(id))
      Country("AAA").GetControlledProvinceList().Append(id);
  Army(4, "AAA");
  Army(4, "BBB");
  Unit(CUnit::KIND_NAVY, 4, "BBB", {"destroyer"});
  Unit(CUnit::KIND_AIR, 4, "AAA", {"interceptor"});
  Army(6, "AAA");
  // 7 ÷ 1000, two land units at 5 and a navy and an air unit at 50; province 6 is BBB's.
  EXPECT_EQ(Country("AAA").CalcMilitaryRatingValue().GetRaw(), 7 + 2 * 5000 + 2 * 50000);
  EXPECT_EQ(Country("AAA").GetMilitaryRating().GetRaw(), 7 + 2 * 5000 + 2 * 50000);
}
// The battle world's AAA receiving units; the game's screen controller is this test's.
class UnitListTest : public CombatWorldTest
{
protected:
  void SetUp() override
  {
    CombatWorldTest::SetUp();
    CCurrentGameState::GetInstance()->SetInGameIdler(&m_Idler);
  }
  void TearDown() override
  {
    // The selection may still name units that the battle world's teardown deletes, so it is
    // emptied first; the pointer to the controller is taken back while the game state is still
    // there.
    m_Idler.ClearSelection();
    CCurrentGameState::GetInstance()->SetInGameIdler(nullptr);
    CombatWorldTest::TearDown();
  }
  // A unit of the owner standing in province 3 with one infantry brigade at full strength, in no country's
  // list: the test hands it to one, whose reset deletes it.
  CUnit* NewUnit(CUnit::EKind kind, const char* owner)
  {
    // The unique_ptr holds the unit while it is put together and gives it up at the end; a caller
    // that then adds it to no country would leak it.
    auto unit = std::make_unique<CUnit>(kind, Tag(owner));
    unit->RegisterId(NewUnitId());
    const CSubUnitDefinition& infantry = *GetSubUnitDataBase()->GetSubUnit("infantry_brigade");
    std::unique_ptr<CSubUnit> sub = CreateSubUnit(infantry);
    sub->RegisterId(NewUnitId());
    sub->SetManpowerStrength(infantry.GetMaxManpowerStrength());
    unit->AddSubUnit(std::move(sub));
    unit->MoveTo(Province(3));
    return unit.release();
  }

  CInGameIdler m_Idler;
};

TEST_F(UnitListTest, AnAddedUnitIsListedOnceDeselectedGivenTheCountrysIdlerAndMadeTheCountrys)
{
  struct SCase
  {
    bool listed;
    bool selected;
    const char* owner; // before the add
  };
  CCountry& aaa = Country("AAA");
  for (const SCase& c : {SCase{false, false, "AAA"}, SCase{false, true, "BBB"}, SCase{true, true, "AAA"},
                         SCase{true, false, "BBB"}})
  {
    CUnit* unit = NewUnit(CUnit::KIND_DIVISION, "AAA");
    if (c.listed)
      aaa.AddUnit(unit);
    // A first add has already set the owner and the display, so both are changed again here;
    // otherwise a listed unit would pass the checks without the second add doing anything.
    unit->SetOwner(Tag(c.owner));
    unit->SetDisplay(nullptr);
    if (c.selected)
      m_Idler.GetSelection().Add(*unit);
    ASSERT_EQ(m_Idler.IsSelected(unit), c.selected);
    aaa.AddUnit(unit);
    const std::string what = std::string(c.listed ? "listed" : "new") + (c.selected ? ", selected, " : ", ") + c.owner;
    // Counting the matches, rather than asking whether the unit is contained, also catches a
    // second entry.
    int32_t listed = 0;
    for (const CUnit* own : aaa.GetUnits())
      listed += own == unit ? 1 : 0;
    EXPECT_EQ(listed, 1) << what;
    EXPECT_FALSE(m_Idler.IsSelected(unit)) << what;
    EXPECT_EQ(unit->GetDisplay(), &m_Idler) << what;
    EXPECT_EQ(unit->GetOwner(), Tag("AAA")) << what;
    EXPECT_EQ(unit->GetSubUnits().front()->GetCountry(), &aaa) << what;
  }
  // A selection of other units is left alone.
  CUnit* other = NewUnit(CUnit::KIND_DIVISION, "AAA");
  aaa.AddUnit(other);
  m_Idler.GetSelection().Add(*other);
  aaa.AddUnit(NewUnit(CUnit::KIND_DIVISION, "BBB"));
  EXPECT_TRUE(m_Idler.IsSelected(other));
}

TEST_F(UnitListTest, StartUnitsBecomeDeploymentsUnderNewIdsOffTheMapWithoutMenAndThePoolIsEmptied)
{
  CCountry& aaa = Country("AAA");
  CUnit* army = NewUnit(CUnit::KIND_ARMY, "AAA");
  aaa.AddUnit(army);
  CUnit* attached = NewUnit(CUnit::KIND_DIVISION, "AAA");
  aaa.AddUnit(attached);
  attached->SetParent(army);
  // AddUnit makes the navy AAA's, so BBB is set as its owner only after the add; that leaves the
  // deployment an owner to change.
  CUnit* foreign = NewUnit(CUnit::KIND_NAVY, "BBB");
  aaa.AddUnit(foreign);
  foreign->SetOwner(Tag("BBB"));
  aaa.GetUnitsToDeploy().Append(attached);
  aaa.GetUnitsToDeploy().Append(foreign);
  ASSERT_TRUE(aaa.GetDeployments().empty());
  // The counter holds the next number to be given out: the two deployments get counter and counter
  // + 1, and it ends at counter + 2.
  const int32_t counter = GetUnitIdCounter();

  DeployStartUnits(aaa);

  EXPECT_TRUE(aaa.GetUnitsToDeploy().IsEmpty());
  ASSERT_EQ(aaa.GetDeployments().size(), 2u);
  EXPECT_EQ(GetUnitIdCounter(), counter + 2) << "one id of the game's counter each";
  const CUnit* inOrder[] = {attached, foreign};
  for (size_t i = 0; i < 2; ++i)
  {
    const auto* deployment = dynamic_cast<const CUnitDeployment*>(aaa.GetDeployments()[i].get());
    ASSERT_NE(deployment, nullptr) << i;
    const CUnit* unit = deployment->GetUnit();
    EXPECT_EQ(unit, inOrder[i]) << i;
    EXPECT_EQ(deployment->GetId().GetNumber(), static_cast<uint32_t>(counter) + i) << i;
    EXPECT_FALSE(deployment->IsInPool()) << i;
    EXPECT_EQ(unit->GetOwner(), Tag("AAA")) << i;
    EXPECT_EQ(unit->GetParent(), nullptr) << i;
    EXPECT_EQ(unit->GetLocation(), nullptr) << i;
    EXPECT_FALSE(Province(3)->GetUnits().Contains(const_cast<CUnit*>(unit))) << i;
    EXPECT_FALSE(aaa.GetUnits().Contains(const_cast<CUnit*>(unit))) << i;
    EXPECT_TRUE(unit->IsPooled() && unit->IsWaiting()) << i;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
      EXPECT_EQ(subUnit->GetManpowerStrength(), CFixedPoint()) << i;
  }
  EXPECT_TRUE(army->GetChildren().IsEmpty());
  EXPECT_TRUE(aaa.GetUnits().Contains(army)) << "only the pool's units move";
  EXPECT_GT(army->GetSubUnits().front()->GetManpowerStrength(), CFixedPoint());

  // The first call emptied the pool, so a repeat must not deploy the same units twice.
  DeployStartUnits(aaa);
  EXPECT_EQ(aaa.GetDeployments().size(), 2u) << "an empty pool deploys nothing";
}
} // namespace
