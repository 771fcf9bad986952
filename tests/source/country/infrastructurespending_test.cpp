// The infrastructure budget spent on the country's two queues: the priority queue from its end and all or
// nothing, then the general queue from its start down to the last thousandth; the day's price and progress of a
// province by its people and its building type's time; and the queues rebuilt from what the country controls.
#include "country/country.h"

#include "country/infrastructurequeues.h"
#include "economy/building.h"
#include "economy/population.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t PROVINCES = 6;

// AAA owns and controls provinces 1 to 5, each with the one infrastructure type "infra" (cost 3) at level 0 and
// no people; BBB controls province 6.
class InfrastructureSpendingTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CModifierDefinition::CreateAll();
    CPopulationTemplateDataBase::GetInstance()->Load(
        *MakeReader("max_age = 100 granularity = 5\n", false, "population_templates.txt"));
  }
  void TearDown() override
  {
    ClearWorld();
    CPopulationTemplateDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  void ClearWorld()
  {
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    CBuildingDataBase::GetInstance()->Clear();
  }

  // The world afresh, with the infrastructure type built in the days given.
  void Start(int32_t days = 60)
  {
    ClearWorld();
    CBuildingDataBase::GetInstance()->Load(*MakeReader(
        "infra = { cost = 3 time = " + std::to_string(days) + " max_level = 10 infrastructure = 0.1 }\n"));
    MakeCountryTable({"AAA", "BBB"});
    for (int32_t id = 0; id <= PROVINCES; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    for (int32_t id = 1; id <= PROVINCES; ++id)
    {
      const char* holder = id == PROVINCES ? "BBB" : "AAA";
      Province(id).SetOwner(Tag(holder));
      Province(id).SetController(Tag(holder));
      Country(holder).GetControlledProvinceList().Append(id);
    }
  }

  CProvince& Province(int32_t id) { return *m_Provinces[static_cast<size_t>(id)]; }
  static CCountryTag Tag(const char* text) { return CCountryDataBase::GetInstance()->GetCountryByTag(text); }
  static CCountry& Country(const char* text = "AAA") { return *Tag(text).GetCountry(); }
  static CInfrastructureQueues& Queues() { return Country().GetInfrastructureQueues(); }
  int32_t Level(int32_t id) { return Province(id).GetInfrastructureBuilding()->GetMax().GetRaw(); }
  static std::vector<int32_t> Worked()
  {
    std::vector<int32_t> ids;
    for (const int32_t id : Country().GetInfrastructureWorked())
      ids.push_back(id);
    return ids;
  }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

// A 60-day type is two months: 0.050 a day buys 1.000 / 6 = 0.166 of a level.
TEST_F(InfrastructureSpendingTest, ThePriorityQueueTakesWholeDaysFromItsEndAndTheGeneralQueueTakesTheRest)
{
  struct SCase
  {
    int32_t budget;
    std::vector<int32_t> levels; // of provinces 1 to 4
    std::vector<int32_t> worked;
  };
  const SCase cases[] = {
      // Short of the first priority province: nothing, though the general queue would take it.
      {50, {0, 0, 0, 0}, {}},
      // The rest after a priority province does not cover the next one: the day ends there.
      {60, {0, 166, 0, 0}, {2}},
      // Both priority days, then 0.020 of the next 0.050: four tenths of a day.
      {120, {166, 166, 66, 0}, {2, 1, 3}},
      // One whole general day and half of the next.
      {175, {166, 166, 166, 83}, {2, 1, 3, 4}},
  };
  Start();
  for (const SCase& c : cases)
  {
    for (int32_t id = 1; id <= 4; ++id)
      Province(id).GetInfrastructureBuilding()->Clear();
    Queues().GetPriorityQueue() = {1, 2};
    Queues().GetGeneralQueue() = {3, 4};
    Country().GetInfrastructureWorked().push_back(5);
    Country().BuildInfrastructure(CFixedPoint::FromRaw(c.budget));
    EXPECT_EQ((std::vector<int32_t>{Level(1), Level(2), Level(3), Level(4)}), c.levels) << c.budget;
    EXPECT_EQ(Worked(), c.worked) << c.budget << ": yesterday's province 5 is forgotten";
  }
}

TEST_F(InfrastructureSpendingTest, AProvinceOfBothQueuesIsWorkedInEachButRememberedOnceAndMissingOnesArePassedOver)
{
  Start();
  Queues().GetPriorityQueue() = {1, 99};
  Queues().GetGeneralQueue() = {1, 98, 3};
  Country().BuildInfrastructure(CFixedPoint::FromRaw(200));
  EXPECT_EQ(Level(1), 332);
  EXPECT_EQ(Level(3), 166);
  EXPECT_EQ(Province(1).GetInfrastructureBuilding()->GetCurrent().GetRaw(), 332) << "built, not waiting for repair";
  EXPECT_EQ(Worked(), (std::vector<int32_t>{1, 3})) << "50 left over: the queue ran out";
}

TEST_F(InfrastructureSpendingTest, TheDaysPriceFollowsTheTypesMonthsAndItsProgressAlsoTheProvincesPeople)
{
  struct SCase
  {
    int32_t days;
    int32_t people;
    int32_t budget;
    int32_t progress;
  };
  const SCase cases[] = {
      {60, 0, 51, 166},     {60, 0, 50, 0},       // 3.000 over 60 days: 0.050 a day
      {60, 89999, 51, 166}, {60, 90000, 51, 83},  // from 90000 people the root is 2: half as fast, same price
      {60, 240000, 51, 55},                       // from 240000 a third
      {90, 0, 34, 111},     {90, 0, 33, 0},       // three months
      {10, 0, 101, 333},    {10, 0, 100, 0},      // under a month counts as one
      {0, 0, 101, 333},                           // and no time at all too
  };
  for (const SCase& c : cases)
  {
    Start(c.days);
    Province(1).GetPopulation().SetBands({c.people});
    Queues().GetPriorityQueue() = {1};
    Country().BuildInfrastructure(CFixedPoint::FromRaw(c.budget));
    EXPECT_EQ(Level(1), c.progress) << c.days << " days, " << c.people << " people, budget " << c.budget;
  }
}

// The modifiers follow every thousandth a raise adds, within a level as across one: a rebuild left out for a raise
// inside a level would leave them behind those a loaded game works out. The queues name missing provinces between
// and at both ends of the worked ones.
TEST_F(InfrastructureSpendingTest, EachRaiseLeavesTheModifiersAsAFreshRebuildMakesThem)
{
  struct SCase
  {
    int32_t level; // raw, of provinces 1 to 5 before the day
    int32_t budget;
    int32_t infrastructure; // province 3's modifier after the day, raw
  };
  const SCase cases[] = {
      {0, 300, 16},      // 0.166 of a level: a tenth of it
      {900, 300, 106},   // across the first whole level
      {2500, 300, 266},  // inside the third
      {9950, 300, 1000}, // stopped at the type's maximum
  };
  auto values = [](const CProvince& province)
  {
    const CProvinceModifier& sum = province.GetProvinceModifier();
    std::vector<int32_t> raw;
    for (int32_t slot = 0; slot < sum.GetSlotCount(); ++slot)
      raw.push_back(sum.GetEntry(slot).value.GetRaw());
    return raw;
  };
  for (const SCase& c : cases)
  {
    Start();
    for (int32_t id = 1; id <= 5; ++id)
    {
      Province(id).GetInfrastructureBuilding()->SetLevels(CFixedPoint::FromRaw(c.level), CFixedPoint::FromRaw(c.level));
      Province(id).UpdateModifiers();
    }
    const std::vector<int32_t> before = values(Province(3));
    Queues().GetPriorityQueue() = {97, 1, 98, 2};
    Queues().GetGeneralQueue() = {99, 3, 4, 96, 5, 95};
    Country().BuildInfrastructure(CFixedPoint::FromRaw(c.budget));
    EXPECT_EQ(Province(3).GetProvinceModifier().GetValueFlexible(MODIFIER_INFRASTRUCTURE).GetRaw(), c.infrastructure)
        << c.level;
    EXPECT_NE(values(Province(3)), before) << c.level;
    for (int32_t id = 1; id <= 5; ++id)
    {
      const std::vector<int32_t> raised = values(Province(id));
      Province(id).UpdateModifiers();
      EXPECT_EQ(raised, values(Province(id))) << "province " << id << " from " << c.level;
    }
  }
}

TEST_F(InfrastructureSpendingTest, TheQueuesTakeTheControlledProvincesBelowTheirMaximumCoresFirstInIdOrder)
{
  Start();
  CProvinceIdList& controlled = Country().GetControlledProvinceList();
  controlled.RemoveAll();
  for (const int32_t id : {3, 1, 5, 4, 2})
    controlled.Append(id);
  for (const int32_t id : {1, 4, 5})
    Province(id).AddCore(Tag("AAA"), false);
  Province(5).GetInfrastructureBuilding()->SetLevels(CFixedPoint(10), CFixedPoint(10));
  Province(2).GetInfrastructureBuilding()->SetLevels(CFixedPoint::FromRaw(9999), CFixedPoint());
  Queues().GetGeneralQueue() = {6};
  Country().RebuildInfrastructureQueues();
  EXPECT_EQ(Queues().GetPriorityQueue(), (std::vector<int32_t>{1, 4})) << "province 5 is complete";
  EXPECT_EQ(Queues().GetGeneralQueue(), (std::vector<int32_t>{2, 3})) << "BBB's province 6 is gone";
}
} // namespace
