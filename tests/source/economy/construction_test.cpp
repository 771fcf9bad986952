/*
 * Exercises the items of a country's construction queue from their creation through funding,
 * completion and saving. Plain items are tested alone first; the fixtures then add a world with
 * countries, provinces and templates, a full queue to write and read back, and unit types for
 * military items. An item gains progress through Advance, hands over a unit through CompleteOne,
 * which returns true once the item is finished, and belongs to the country that queued it until it
 * is removed. The fixtures fill global databases, so the order of set-up and tear-down matters.
 */
#include "economy/construction.h"

#include "economy/building.h"
#include "economy/distributionsetting.h"
#include "economy/economybuilding.h"
#include "economy/provinceeconomy.h"
#include "log/logcategories.h"
#include "messages/messagehandler.h"
#include "modifier/modifier.h"
#include "nuclear/nuclearforces.h"
#include "modifier/modifierdefinition.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/economy/economystate.h"
#include "state/idcounters.h"
#include "support/countryteardown.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/technologies.h"
#include "support/unittypes.h"
#include "technology/technology.h"
#include "unit/deployment.h"
#include "unit/model.h"
#include "unit/subunit.h"
#include "unit/unit.h"
#include "support/inbattle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Fixed-point values count in thousandths: Fixed(1500) is 1.5, so the raw numbers in the case
// tables are the value times 1000.
CFixedPoint Fixed(int32_t raw) { return CFixedPoint::FromRaw(raw); }

// Makes a convoy item, which can be advanced and counted off without a country, a province or a
// type. Cost is per day, while duration and progress are in days: Item(1000, 30000, 5000) costs 1
// a day and has 5 of its 30 days done.
std::unique_ptr<CConstruction> Item(int32_t costRaw, int32_t durationRaw, int32_t progressRaw, int32_t size = 1)
{
  std::unique_ptr<CConstruction> item = CConstruction::Create(KEYWORD_CONVOY_CONSTRUCTION);
  item->SetCost(Fixed(costRaw));
  item->SetDuration(Fixed(durationRaw));
  item->SetProgress(Fixed(progressRaw));
  item->SetSize(size);
  return item;
}

TEST(ConstructionTest, EachKindStartsFundedInFullWithNoWorkDoneAndAnswersForItsKind)
{
  struct SCase
  {
    int32_t keyword;
    bool building, economy, convoy, military;
    int32_t factor;
  };
  // The last column is a raw value: the manpower and equipment factors start at 1 for the military
  // kind and at 0 for the other three.
  const SCase cases[] = {
      {KEYWORD_BUILDING_CONSTRUCTION, true, false, false, false, 0},
      {KEYWORD_ECONOMY_BUILDING_CONSTRUCTION, false, true, false, false, 0},
      {KEYWORD_CONVOY_CONSTRUCTION, false, false, true, false, 0},
      {KEYWORD_MILITARY_CONSTRUCTION, false, false, false, true, 1000},
  };
  for (const SCase& c : cases)
  {
    const std::unique_ptr<CConstruction> item = CConstruction::Create(c.keyword);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetTypeToken(), c.keyword);
    EXPECT_EQ(item->GetKeyword(), c.keyword);
    EXPECT_EQ(item->GetStatus(), CFixedPoint::One());
    EXPECT_EQ(item->GetCost(), CFixedPoint());
    EXPECT_EQ(item->GetProgress(), CFixedPoint());
    EXPECT_EQ(item->GetSize(), 1);
    EXPECT_EQ(item->GetProvince(), nullptr);
    EXPECT_FALSE(item->GetCountry().IsValid());
    EXPECT_EQ(item->IsBuilding(), c.building) << c.keyword;
    EXPECT_EQ(item->IsEconomyBuilding(), c.economy) << c.keyword;
    EXPECT_EQ(item->IsBuiltInPlace(), c.economy) << c.keyword;
    EXPECT_EQ(item->IsConvoy(), c.convoy) << c.keyword;
    EXPECT_EQ(item->IsMilitary(), c.military) << c.keyword;
    EXPECT_EQ(item->GetMilitary() != nullptr, c.military) << c.keyword;
    EXPECT_EQ(item->GetManpowerFactor(), Fixed(c.factor));
    EXPECT_EQ(item->GetEquipmentFactor(), Fixed(c.factor));
    EXPECT_TRUE(item->GetDescription().title.IsEmpty());
    EXPECT_EQ(item->GetDescription().flag, 1);
  }
  // A keyword that is not one of the item kinds gives null instead of a default item, so the
  // result needs a check wherever the keyword comes from a text.
  EXPECT_EQ(CConstruction::Create(KEYWORD_BUILDING), nullptr);
}

TEST(ConstructionTest, AdvanceWorksTheFundedFractionOfADayAndAFreeItemAFullDay)
{
  struct SCase
  {
    int32_t cost;
    int32_t fraction;
    int32_t progress;
    int32_t status;
  };
  // The progress column is what one Advance adds, the status column the share of the day that
  // counts as paid. At a fraction of 1.2 the item works 1.2 days but its status stops at 1. At
  // cost 0 the fraction does not matter and a whole day is worked.
  const SCase cases[] = {
      {2000, 500, 500, 500},    {2000, 0, 0, 0},           {2000, 1000, 1000, 1000},
      {2000, 1200, 1200, 1000}, {0, 0, 1000, 1000},        {0, 300, 1000, 1000},
      {-1000, 500, 500, 0}, // a negative cost works the fraction but counts as an unpaid day
  };
  for (const SCase& c : cases)
  {
    const auto item = Item(c.cost, 30000, 0);
    // Two equal days tell a sum from a last value: progress reaches twice the column, while status
    // still shows the share of one day.
    item->Advance(Fixed(c.fraction));
    item->Advance(Fixed(c.fraction));
    EXPECT_EQ(item->GetProgress(), Fixed(2 * c.progress)) << c.cost << " " << c.fraction;
    EXPECT_EQ(item->GetStatus(), Fixed(c.status)) << c.cost << " " << c.fraction;
  }
}

TEST(ConstructionTest, CountOffCarriesTheExcessAndFinishesWithTheLastUnit)
{
  // Two units of 10 days each, with 10.7 days worked. Counting off one unit takes 10 days away and
  // leaves 0.7 for the next, so work beyond a unit's duration is not lost between the units of a
  // serial item.
  const auto item = Item(1000, 10000, 10700, 2);
  EXPECT_FALSE(item->CountOff());
  EXPECT_EQ(item->GetProgress(), Fixed(700));
  EXPECT_EQ(item->GetSize(), 1);
  item->SetProgress(Fixed(10000));
  EXPECT_TRUE(item->CountOff());
  EXPECT_EQ(item->GetProgress(), CFixedPoint());
  EXPECT_EQ(item->GetSize(), 0);
}

TEST(ConstructionTest, EstimatedCompletionCountsWholeDaysAtTheLastRateFromMidnight)
{
  const CTorDate today = CTorDate::FromText("1938.1.1.5");
  const CTorDate midnight = CTorDate::FromText("1938.1.1.0");
  struct SCase
  {
    int32_t duration;
    int32_t progress;
    int32_t fraction; // the last day's funding, none when negative
    int32_t days;
  };
  // The days are the remaining work divided by the last status, rounded up: (30 - 5) / 0.5 is 50,
  // and (10 - 0.5) / 1 is 9.5, which becomes 10.
  const SCase cases[] = {
      {30000, 0, -1, 30},   // no work yet: the full rate
      {30000, 5000, 500, 50}, // 25 days left at half a day each
      {10000, 500, 1000, 10}, // 9.5 days round up
      {10000, 1000, 1000, 9},
  };
  for (const SCase& c : cases)
  {
    const auto item = Item(1000, c.duration, c.progress);
    if (c.fraction >= 0)
    {
      // Advance sets the status but also adds to the progress, so the fraction is taken off
      // beforehand and the item ends at the progress in the table. In the third case it starts at
      // -0.5 and comes to 0.5.
      item->SetProgress(Fixed(c.progress - c.fraction));
      item->Advance(Fixed(c.fraction));
    }
    // The count starts at hour 0 although today is at hour 5, so the time of day at which the
    // estimate is asked for does not shift the result.
    CTorDate expected = midnight;
    expected.AddDays(c.days);
    EXPECT_EQ(item->GetEstimatedCompletionDate(today), expected) << c.duration << " " << c.progress;
    EXPECT_NE(item->GetEstimatedCompletionText(today), CString("---"));
  }

  const auto unpaid = Item(1000, 30000, 1000);
  // A day without money sets the status to 0. With work already done there is then no rate to
  // divide by, and both the text and the date take the "---" form instead.
  unpaid->Advance(CFixedPoint());
  EXPECT_EQ(unpaid->GetEstimatedCompletionText(today), CString("---"));
  EXPECT_EQ(unpaid->GetEstimatedCompletionDate(today), CTorDate::FromText("---"));
  unpaid->SetProgress(CFixedPoint());
  EXPECT_NE(unpaid->GetEstimatedCompletionText(today), CString("---")) << "without progress the rate is full";
}

// The sample map with AAA owning and controlling provinces 1 to 9 and played on this machine, BBB without land;
// the building types industry (cost 1.5, 30 days, up to 10 levels) and palace (a "capital" type), a mill of up
// to 5 levels costing 2 a day for 40 days, a silo, works, and factory scripts whose level n makes 10 n and
// costs 2 n.
class ConstructionWorldTest : public EconomyStateTest
{
protected:
  void SetUp() override
  {
    // A fatal failure in the base set-up ends this one too, instead of letting it go on with a
    // half-made world.
    ASSERT_NO_FATAL_FAILURE(EconomyStateTest::SetUp());
    IdRegistry::SetIdBase(0, 1);
    CModifierDefinition::CreateAll();
    CBuildingDataBase::GetInstance()->Load(*MakeReader("industry = { cost = 1.5 time = 30 max_level = 10 }\n"
                                                       "palace = { cost = 2 time = 10 capital = yes }\n"));
    LoadTemplates("mill = { type = economy_building max_level = 5 cost = 2 time = 40 }\n"
                  "silo = { type = special_building cost = 3 time = 20 }\n"
                  "works = { type = economy_building max_level = 3 cost = 1 time = 10 }\n");
    CCountryDataBase::GetInstance()->AddCountry("AAA");
    CCountryDataBase::GetInstance()->AddCountry("BBB");
    State().SetCountries(*CCountryDataBase::GetInstance());
    State().SetProvinces(*LoadSampleMap());
    // BBB is given no province, and that is what makes it a dead country in the tests below.
    for (int32_t id = 1; id <= 9; ++id)
    {
      Province(id).SetOwner(Tag("AAA"));
      Province(id).SetController(Tag("AAA"));
    }
    State().SetController(Tag("AAA"), 1);
    Put("script/autoexec.lua", "function GetFactoryCapacity(n) return 10 * n end\n"
                               "function GetFactoryPrice(n) return 2 * n end\n");
    SetLuaAIStartScript(GetAutoexecScriptPath);
    // Completions are reported under this type, so it has to be registered. The handled messages
    // are cleared right after, so that the tests can count them from zero.
    CMessageHandler::Get().AddMessageType("BUILDING_DONE");
    CMessageHandler::Get().ClearHandledMessages();
  }

  void TearDown() override
  {
    // Countries and game state go first, while the tables their objects point into still exist.
    // Resetting the id counters lets the next test hand out the same ids again, which the golden
    // file of the convoy item depends on.
    ResetEveryCountryAndDestroyGameState();
    CMessageHandler::DestroyInstance();
    ResetIdCounters();
    EconomyStateTest::TearDown();
  }

  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  static CProvince& Province(int32_t id) { return *State().GetProvince(id); }
  static const CBuilding* Type(const char* key) { return CBuildingDataBase::GetInstance()->GetBuilding(CString(key)); }
  static const CMessageHandler::MessageQueue& Messages() { return CMessageHandler::Get().GetHandledMessages(); }

  // An item of the kind queued by the country as the construct commands queue it: id, kind fields, size,
  // queued, then its location.
  template <typename T> static T& Queue(const char* country, int32_t size, CProvince* location = nullptr)
  {
    // The type token of a temporary T picks the kind to create, and that is what makes the
    // downcast below valid. The pointer is released because the country takes the item over; the
    // returned reference lives until the item is removed and deleted or the country is reset.
    std::unique_ptr<CConstruction> made = CConstruction::Create(T().GetTypeToken());
    auto* item = static_cast<T*>(made.release());
    item->AssignNewId();
    item->SetSize(size);
    // Queueing clears the location of kinds that are not built in place, so a province set before
    // this call would be lost for a building item.
    Country(country).AddConstruction(item);
    if (location != nullptr)
      item->SetProvince(location);
    return *item;
  }
};

TEST_F(ConstructionWorldTest, QueueingKeepsTheLocationOfItemsBuiltInPlaceOnlyAndAppendsOnce)
{
  CBuildingConstruction& building = Queue<CBuildingConstruction>("AAA", 1);
  CEconomyBuildingConstruction& mill = Queue<CEconomyBuildingConstruction>("AAA", 1);
  for (CConstruction* item : std::vector<CConstruction*>{&building, &mill})
    item->SetProvince(&Province(3));
  // Both items are queued already, so this second call appends nothing, but it still clears the
  // location of the building item. The mill is built in place and keeps its province.
  for (CConstruction* item : std::vector<CConstruction*>{&building, &mill})
    Country("AAA").AddConstruction(item);
  EXPECT_EQ(Country("AAA").GetConstructions().GetSize(), 2) << "appended once";
  EXPECT_EQ(building.GetProvince(), nullptr);
  EXPECT_EQ(mill.GetProvince(), &Province(3));
  EXPECT_EQ(mill.GetCountry(), Tag("AAA"));
  EXPECT_TRUE(Country("AAA").RemoveConstruction(&building));
  EXPECT_FALSE(Country("AAA").RemoveConstruction(&building));
  // RemoveConstruction takes the item off the queue without destroying it, so the caller has to
  // delete it. A second removal finds nothing and returns false.
  delete &building;
  EXPECT_EQ(Country("AAA").GetConstructions().GetSize(), 1);
}

TEST_F(ConstructionWorldTest, BuildingCostsComeFromTheCountryAndItsBuildingModifiers)
{
  CBuildingConstruction& item = Queue<CBuildingConstruction>("AAA", 1);
  item.SetBuilding(Type("industry"));
  item.CalcCost();
  EXPECT_EQ(item.GetCost(), Fixed(1500));
  EXPECT_EQ(item.GetDuration(), CFixedPoint(30));
  CFlexibleModifier& modifier = Country("AAA").GetGlobalModifier().GetFlexibleModifier();
  modifier.AddValue(CString("country_buildingcost_modifier"), Fixed(200));
  modifier.AddValue(CString("country_buildingspeed_modifier"), Fixed(-100));
  // The item stores its cost and duration, so CalcCost has to run again after the modifiers
  // change. The cost becomes 1.5 x (1 + 0.2) = 1.8.
  item.CalcCost();
  EXPECT_EQ(item.GetCost(), Fixed(1800));
  EXPECT_EQ(item.GetDuration(), CFixedPoint(27)) << "30 days less a tenth";
  EXPECT_EQ(Country("AAA").GetBuildingBuildTime(Type("palace")), 9) << "9.000 days";
}

TEST_F(ConstructionWorldTest, TheBuildingSpeedModifierScalesTheDaysDownToNoneAtMinusOne)
{
  // The days are 30 x (1 + modifier), cut to whole days. At -0.999 only 0.03 of a day is left,
  // which becomes 0; at 0.5 the result is 45.
  const struct
  {
    int32_t modifier;
    int32_t days;
  } cases[] = {{-1000, 0}, {-999, 0}, {-500, 15}, {500, 45}};
  for (const auto& c : cases)
  {
    // Emptied on each pass, so that a case sees its own modifier and not the ones of the cases
    // before it.
    Country("BBB").GetGlobalModifier().GetFlexibleModifier().Clear();
    Country("BBB").GetGlobalModifier().GetFlexibleModifier().AddValue(CString("country_buildingspeed_modifier"),
                                                                     Fixed(c.modifier));
    EXPECT_EQ(Country("BBB").GetBuildingBuildTime(Type("industry")), c.days) << c.modifier;
  }
}

TEST_F(ConstructionWorldTest, ConvoysAndEscortsCostAndTakeTheirOwnDefines)
{
  // The sample world's economy defines: transports 5 a day for 60 days, escorts 12 for 90.
  const CCountry& country = Country("AAA");
  EXPECT_EQ(country.GetConvoyBuildCost(), CFixedPoint(5));
  EXPECT_EQ(country.GetConvoyBuildTime(), CFixedPoint(60));
  EXPECT_EQ(country.GetEscortBuildCost(), CFixedPoint(12));
  EXPECT_EQ(country.GetEscortBuildTime(), CFixedPoint(90));
}

TEST_F(ConstructionWorldTest, ABuildingItemRaisesItsProvinceALevelPerUnitAndTellsOnlyThePlayer)
{
  CBuildingConstruction& item = Queue<CBuildingConstruction>("AAA", 3, &Province(2));
  item.SetBuilding(Type("industry"));
  item.CalcCost();
  EXPECT_EQ(item.GetName(), Type("industry")->GetName() + " (" + Province(2).GetName() + ")");
  CProvinceBuilding& record = *Province(2).GetBuilding(Type("industry"));
  // One unit raises the province's maximum level by 1. The record is a reference into the
  // province, so it shows each new level without being fetched again.
  EXPECT_FALSE(item.CompleteOne());
  EXPECT_EQ(record.GetMax(), CFixedPoint(1));
  EXPECT_FALSE(item.CompleteOne());
  EXPECT_EQ(record.GetMax(), CFixedPoint(2));
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages().back().GetType(), CMessageHandler::Get().FindMessageType(CString("BUILDING_DONE")));
  EXPECT_EQ(*Messages().back().FindTextVariable("PROV"), Province(2).GetName());
  EXPECT_EQ(Messages().back().GetProvince(), &Province(2));

  // The same work on a machine where another country is played: no message.
  State().SetController(Tag("BBB"), 1);
  // The work does not depend on who is played here: the level still rises to 3, and just the
  // message is left out.
  EXPECT_TRUE(item.CompleteOne()) << "finished at the third";
  EXPECT_EQ(record.GetMax(), CFixedPoint(3));
  EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(ConstructionWorldTest, ACapitalTypeWithoutLocationWaitsAsABuildingDeploymentUnderAFreshId)
{
  // The item has no location and palace is a capital type, so there is no province whose level a
  // finished unit could raise. Each one becomes a deployment in the country's list instead.
  CBuildingConstruction& item = Queue<CBuildingConstruction>("AAA", 2);
  item.SetBuilding(Type("palace"));
  EXPECT_FALSE(item.CompleteOne());
  EXPECT_TRUE(item.CompleteOne());
  // There is one deployment per unit: the item counts 2 after both completions, while a deployment
  // counts 1.
  EXPECT_EQ(item.GetCount(), 2);
  const auto& deployments = Country("AAA").GetDeployments();
  ASSERT_EQ(deployments.size(), 2u);
  const auto* first = dynamic_cast<const CBuildingDeployment*>(deployments[0].get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetBuilding(), Type("palace"));
  EXPECT_EQ(first->GetCount(), 1);
  // The registry maps an id to one object, so a deployment can share neither the item's id nor
  // that of the other deployment. Find has to lead back to this very object.
  EXPECT_NE(first->GetId(), item.GetId());
  EXPECT_NE(first->GetId(), deployments[1]->GetId());
  EXPECT_EQ(IdRegistry::Find(first->GetId()), first);
}

TEST_F(ConstructionWorldTest, ADeadCountryBuildsNothingButItsConvoysStillSail)
{
  CBuildingConstruction& building = Queue<CBuildingConstruction>("BBB", 3);
  building.SetBuilding(Type("palace"));
  // For a dead country CompleteOne returns true before a unit is counted off. The size therefore
  // stays at 3, and a single call is enough to finish an item of several units.
  EXPECT_TRUE(building.CompleteOne()) << "finished at once";
  EXPECT_EQ(building.GetSize(), 3) << "not counted off";
  EXPECT_TRUE(Country("BBB").GetDeployments().empty());

  // CONVOY_CONSTRUCTION_SIZE of the sample world is 10.
  CConvoyConstruction& transports = Queue<CConvoyConstruction>("BBB", 2);
  CConvoyConstruction& escorts = Queue<CConvoyConstruction>("BBB", 1);
  escorts.SetEscort(true);
  EXPECT_FALSE(transports.CompleteOne());
  EXPECT_TRUE(transports.CompleteOne());
  EXPECT_TRUE(escorts.CompleteOne());
  // Two completions of 10 transports give 20, and one completion of 10 escorts gives 10. The
  // escort flag decides which of the two totals grows.
  EXPECT_EQ(Country("BBB").GetConvoys(), 20);
  EXPECT_EQ(Country("BBB").GetEscorts(), 10);
}

TEST_F(ConstructionWorldTest, AnEconomyItemRaisesItsBuildingBySizeUnitsOverTheLevelAndEndsItsProgress)
{
  CProvinceEconomy& economy = Province(4).GetProvinceEconomy();
  economy.ConstructBuilding(Template("mill"));
  CEconomyBuilding& mill = *economy.GetEconomyBuilding();
  // Set by hand here, so that the check after the first completion can show that completing a unit
  // clears it.
  mill.SetInProgress(true);
  CEconomyBuildingConstruction& item = Queue<CEconomyBuildingConstruction>("AAA", 2);
  item.SetEconomyBuildingTemplate(Template("mill"));
  item.SetProvince(&Province(4));
  // The first completion adds 2 levels, the size before the unit is counted off, and the second
  // adds the remaining 1: 0 + 2 + 1 = 3, below the mill's limit of 5. The capacity follows the
  // level through the Lua function, 10 x 2 = 20.
  EXPECT_FALSE(item.CompleteOne());
  EXPECT_EQ(mill.GetCurrent(), CFixedPoint(2));
  EXPECT_EQ(mill.GetCapacity(), CFixedPoint(20));
  EXPECT_FALSE(mill.IsInProgress());
  EXPECT_TRUE(item.CompleteOne());
  EXPECT_EQ(mill.GetCurrent(), CFixedPoint(3));
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(*Messages().back().FindTextVariable("NAME"), Template("mill")->GetName());
}

TEST_F(ConstructionWorldTest, AnEconomyItemWhoseBuildingIsGoneBuildsItAnewWithAnError)
{
  CEconomyBuildingConstruction& item = Queue<CEconomyBuildingConstruction>("AAA", 1, &Province(5));
  item.SetEconomyBuildingTemplate(Template("silo"));
  RecordingLog log({LOG_ERROR});
  // No silo stands in province 5, so the item makes one itself, logs one line and still counts as
  // done with its message. A silo is a special building and fills the special slot, which leaves
  // the economy slot free for the mill below.
  EXPECT_TRUE(item.CompleteOne());
  EXPECT_EQ(log.Texts().size(), 1u);
  ASSERT_NE(Province(5).GetProvinceEconomy().GetSpecialBuilding(), nullptr);
  EXPECT_EQ(Province(5).GetProvinceEconomy().GetSpecialBuilding()->GetTemplate(), Template("silo"));
  EXPECT_EQ(Province(5).GetProvinceEconomy().GetEconomyBuilding(), nullptr);
  EXPECT_EQ(Messages().size(), 1u);

  // Another template's building in the slot stays as it is, and nobody hears of a building done.
  Province(5).GetProvinceEconomy().ConstructBuilding(Template("mill"));
  CEconomyBuildingConstruction& works = Queue<CEconomyBuildingConstruction>("AAA", 1, &Province(5));
  works.SetEconomyBuildingTemplate(Template("works"));
  // True means finished here, not built: the mill keeps the slot at level 0. A caller can't tell
  // from the result that no works was made; the log line and the missing message are the signs of
  // it.
  EXPECT_TRUE(works.CompleteOne());
  EXPECT_EQ(log.Texts().size(), 2u);
  EXPECT_EQ(Province(5).GetProvinceEconomy().GetEconomyBuilding()->GetTemplate(), Template("mill"));
  EXPECT_EQ(Province(5).GetProvinceEconomy().GetEconomyBuilding()->GetCurrent(), CFixedPoint());
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ConstructionWorldTest, AnEconomyItemCostsItsTemplateScaledByThePriceInProgressAndTheControllersModifiers)
{
  CEconomyBuildingConstruction& item = Queue<CEconomyBuildingConstruction>("AAA", 1);
  item.SetEconomyBuildingTemplate(Template("mill"));
  item.CalcCost();
  EXPECT_EQ(item.GetCost(), CFixedPoint(2)) << "without a location the factor is 1";
  EXPECT_EQ(item.GetDuration(), CFixedPoint(40));

  CProvinceEconomy& economy = Province(6).GetProvinceEconomy();
  economy.ConstructBuilding(Template("mill"));
  economy.GetEconomyBuilding()->SetCapacity(CFixedPoint(2));
  const int32_t price = economy.GetEconomyBuilding()->GetPrice().GetRaw();
  // A price of 1 could not be told apart from the factor that applies without a building in
  // progress, so the test needs one above 1 to prove that the price is used.
  ASSERT_GT(price, 1000);
  item.SetProvince(&Province(6));
  item.CalcCost();
  EXPECT_EQ(item.GetCost(), CFixedPoint(2)) << "a building not in progress gives no price";
  economy.GetEconomyBuilding()->SetInProgress(true);
  CFlexibleModifier& modifier = Country("AAA").GetGlobalModifier().GetFlexibleModifier();
  modifier.AddValue(CString("country_economy_building_cost"), Fixed(100));
  modifier.AddValue(CString("country_buildingcost_modifier"), Fixed(150));
  item.CalcCost();
  // The two modifiers add up before they multiply: 1 + 0.1 + 0.15 is 1.25, whereas 1.1 x 1.15
  // would be 1.265. With a raw price of 4000, for example, this comes to 2 x 4000 x 1250 / 1000 =
  // 10000 raw, a cost of 10.
  EXPECT_EQ(item.GetCost(), Fixed(2 * price * 1250 / 1000)) << "2 x the price x 1.25";
}

// The country's block of a queue holding one item of each kind, read back into a reset country.
class ConstructionQueueTest : public ConstructionWorldTest
{
protected:
  // Queues five items in an order the tests rely on: the building item at the head and the escorts
  // fourth. Many fields are set away from their defaults, such as a half-funded day and a foreign
  // builder, so that a value lost in saving would show.
  void Fill()
  {
    CBuildingConstruction& building = Queue<CBuildingConstruction>("AAA", 3, &Province(2));
    building.SetBuilding(Type("industry"));
    building.CalcCost();
    building.Advance(Fixed(500));
    building.SetBuilder(Tag("BBB"));
    CBuildingConstruction& palace = Queue<CBuildingConstruction>("AAA", 2);
    palace.SetBuilding(Type("palace"));
    // Leaves the palace item with one unit done and one to go, so that a partly finished item is
    // written too.
    palace.CompleteOne();
    CEconomyBuildingConstruction& mill = Queue<CEconomyBuildingConstruction>("AAA", 1, &Province(3));
    mill.SetEconomyBuildingTemplate(Template("mill"));
    mill.SetAI(true);
    mill.CalcCost();
    CConvoyConstruction& escorts = Queue<CConvoyConstruction>("AAA", 4);
    escorts.SetEscort(true);
    escorts.SetCost(Fixed(250));
    escorts.SetDuration(CFixedPoint(20));
    // An ordered unit has its id; one without is a history item, which takes new ones.
    Queue<CMilitaryConstruction>("AAA", 2).SetUnitId(IdRegistry::ReserveIds(1));
  }

  // Writes the country as a member with its key, so the result is a complete text that Read can
  // take in again. Two such blocks can be compared byte for byte.
  static std::string Block(const CCountry& country, bool binary)
  {
    MemoryWriter out(binary);
    out.Writer().WriteMember(KEYWORD_COUNTRY, country);
    return out.Bytes();
  }
  static void Read(CCountry& country, const std::string& bytes, bool binary)
  {
    auto reader = MakeReader(bytes, binary, "save.eug");
    // Steps onto the key in front of the block; ReadObject goes on from there and fills the given
    // country.
    reader->NextToken();
    reader->ReadObject(country);
  }
};

TEST_F(ConstructionQueueTest, EveryKindReadsBackWithItsIdInBothForms)
{
  for (const bool binary : {false, true})
  {
    Fill();
    // The ids are copied before the reset, because the items that hold them are gone after it.
    std::vector<CID> ids;
    for (const CConstruction* item : Country("AAA").GetConstructions())
      ids.push_back(item->GetId());
    const std::string written = Block(Country("AAA"), binary);
    // The reset also frees the ids of the old items. If they were still held, the items read below
    // would find their ids taken and be dropped.
    Country("AAA").Reset();
    RecordingLog log({LOG_KESTREL_ERROR});
    Read(Country("AAA"), written, binary);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{}) << binary;
    // Writing the restored country has to give the same bytes, which also covers written fields
    // that the checks below do not name.
    EXPECT_EQ(Block(Country("AAA"), binary), written) << binary;
    const CList<CConstruction*>& queue = Country("AAA").GetConstructions();
    ASSERT_EQ(queue.GetSize(), 5) << binary;
    size_t index = 0;
    for (const CConstruction* item : queue)
    {
      EXPECT_EQ(item->GetId(), ids[index++]) << binary;
      EXPECT_EQ(IdRegistry::Find(item->GetId()), item) << binary;
      EXPECT_EQ(item->GetCountry(), Tag("AAA"));
    }
    const CConstruction& building = *queue.GetHeadData();
    EXPECT_EQ(building.GetProvince(), &Province(2)) << "a building item keeps the location it reads";
    EXPECT_EQ(building.GetBuilder(), Tag("BBB"));
    EXPECT_EQ(building.GetStatus(), Fixed(500));
    std::vector<const CConstruction*> items;
    for (const CConstruction* item : queue)
      items.push_back(item);
    const auto& escorts = dynamic_cast<const CConvoyConstruction&>(*items[3]);
    EXPECT_TRUE(escorts.IsEscort()) << binary;
    EXPECT_EQ(escorts.GetStatus(), CFixedPoint::One()) << "the funded share is not read back";
    // Empties the queue for the binary pass, in which Fill queues five more items and the size is
    // compared with 5 again.
    Country("AAA").Reset();
  }
}

TEST_F(ConstructionQueueTest, AConvoyItemWritesItsStatusTwiceAndAnOldDurationReadsNegated)
{
  CConvoyConstruction& escorts = Queue<CConvoyConstruction>("AAA", 4);
  escorts.SetEscort(true);
  escorts.SetCost(Fixed(250));
  escorts.SetDuration(CFixedPoint(20));
  // Pays 0.3 of a day, so that the funded share written under status is a number unlike the full
  // share a new item starts with, and can't be mistaken for the escort flag under the same key.
  escorts.Advance(Fixed(300));
  MemoryWriter out(false);
  out.Writer().WriteMember(KEYWORD_CONVOY_CONSTRUCTION, escorts);
  // The id is this machine's first run-time id.
  ExpectGolden("economy/convoy_construction.txt", out.Bytes());

  std::unique_ptr<CConstruction> old = CConstruction::Create(KEYWORD_CONVOY_CONSTRUCTION);
  // The number under status is read past and leaves the funded share at 1, while the word under
  // the same key is the escort flag. The value of progress_percent lands in the duration with its
  // sign turned, 12.5 becoming -12.5.
  auto reader = MakeReader("convoy_construction = { progress_percent = 12.5 status = 0.5 status = no }");
  reader->NextToken();
  reader->ReadObject(*old);
  EXPECT_EQ(old->GetDuration(), Fixed(-12500));
  EXPECT_EQ(old->GetStatus(), CFixedPoint::One());
  EXPECT_FALSE(static_cast<CConvoyConstruction&>(*old).IsEscort());
}

TEST_F(ConstructionQueueTest, AnItemOutsideTheGamesTablesOrUnderAnotherObjectsIdIsDroppedWithOneLine)
{
  // The cases name a province beyond the map, a building index beyond the null type, industry and
  // palace, a template index beyond the three templates loaded, and province 0 for an economy
  // building item.
  const char* const cases[] = {
      "building_construction = { size = 1 location = 99999 building = 1 }",
      "building_construction = { size = 1 location = 2 building = 99 }",
      "economy_building_construction = { size = 1 location = 2 building = 7 ai = no }",
      "economy_building_construction = { size = 1 location = 0 building = 1 }",
  };
  for (const char* text : cases)
  {
    RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
    auto reader = MakeReader(std::string("country = { ") + text + " }", false, "save.eug");
    reader->NextToken();
    reader->ReadObject(Country("AAA"));
    EXPECT_TRUE(Country("AAA").GetConstructions().IsEmpty()) << text;
    // The item is dropped as a whole and costs one error, not one for each of its fields.
    EXPECT_EQ(reader->GetTotalErrorCount(), 1) << text;
  }

  CConvoyConstruction& held = Queue<CConvoyConstruction>("AAA", 1);
  // Builds a block that claims the id of an item still alive in the queue. The living item keeps
  // the id, since the registry knows one object per id, and the item read from the block is not
  // queued.
  const std::string taken = "convoy_construction = { id = { id = " + std::to_string(held.GetId().GetNumber()) +
                            " type = " + std::to_string(held.GetId().GetType()) + " } size = 1 }";
  RecordingLog log({LOG_ERROR});
  Read(Country("AAA"), "country = { " + taken + " }", false);
  EXPECT_EQ(Country("AAA").GetConstructions().GetSize(), 1) << "only the item that held the id";
  EXPECT_EQ(log.Texts().size(), 1u);
}
} // namespace

namespace
{
// The construction world with unit types read first (every country makes its design lists of them): a land
// type of one technology, two more land types, a ship and a wing.
class MilitaryConstructionTest : public ConstructionQueueTest
{
protected:
  void SetUp() override
  {
    LoadUnitTypes({"infantry = { type = land unit_money_cost = 1.5 build_time = 90 max_strength = 8 }",
                   "militia = { type = land unit_money_cost = 1 build_time = 60 max_strength = 4 }",
                   "artillery = { type = land unit_money_cost = 2 build_time = 90 max_strength = 4 }",
                   "destroyer = { type = naval unit_money_cost = 3 build_time = 100 max_strength = 5 }",
                   "fighter = { type = air unit_money_cost = 2 build_time = 50 max_strength = 3 }",
                   "boomer = { type = naval is_sub = yes unit_money_cost = 5 build_time = 200 max_strength = 4 }",
                   "slbm = { type = naval iscomplex = yes nuclear = yes nuclear_attack = 250 range = 1500 "
                   "ammo_store = 1 }"});
    LoadTechnologies("rifles = { infantry = { soft_attack = 1 } }");
    ASSERT_NO_FATAL_FAILURE(ConstructionWorldTest::SetUp());
  }
  void TearDown() override
  {
    // The world goes before the technologies and unit types, because the countries hold design
    // lists made from them and must not outlive them.
    ConstructionWorldTest::TearDown();
    CTechnologyDataBase::DestroyInstance();
    DestroySubUnitDataBase();
  }

  static const CSubUnitDefinition* UnitType(const char* key) { return GetSubUnitDataBase()->GetSubUnit(CString(key)); }
  // A model lists technology levels: for infantry, whose one technology is rifles, {5} means level
  // 5 in rifles. Left empty, the brigade is given no levels.
  static CBrigadeConstructionDefinition Brigade(const char* key, std::vector<int32_t> model = {})
  {
    CBrigadeConstructionDefinition brigade(Tag("AAA"), CCountryTag());
    brigade.SetType(UnitType(key));
    brigade.SetModel(std::move(model));
    return brigade;
  }
  // A queued item of the brigades, its unit id reserved as the ordering commands reserve it.
  static CMilitaryConstruction& Order(const std::vector<CBrigadeConstructionDefinition>& brigades, int32_t size = 1,
                                      CProvince* location = nullptr)
  {
    CMilitaryConstruction& item = Queue<CMilitaryConstruction>("AAA", size);
    item.SetUnitId(IdRegistry::ReserveIds(1));
    for (const CBrigadeConstructionDefinition& brigade : brigades)
      item.AddBrigade(brigade);
    if (location != nullptr)
      item.SetProvince(location);
    return item;
  }
  // Reading appends, so the item just read is the tail of the queue. This holds only for a block
  // whose item is kept; for a dropped one the tail would be an older item or none at all.
  static CMilitaryConstruction& ReadItem(const std::string& block)
  {
    Read(Country("AAA"), "country = { military_construction = { " + block + " } }", false);
    return *Country("AAA").GetConstructions().GetTailData()->GetMilitary();
  }
  // Collects the waiting units and skips other deployments, such as buildings, so the sizes
  // compared below count units alone. The country still owns what the pointers lead to, and the
  // list is a snapshot that has to be fetched again after a completion.
  static std::vector<CUnitDeployment*> Pool()
  {
    std::vector<CUnitDeployment*> pool;
    for (const std::unique_ptr<CDeployment>& deployment : Country("AAA").GetDeployments())
      if (auto* units = dynamic_cast<CUnitDeployment*>(deployment.get()))
        pool.push_back(units);
    return pool;
  }
};

TEST_F(MilitaryConstructionTest, OneBrigadeCostsItsDayAndMoreSpreadTheirTotalOverTheLongestTime)
{
  struct SCase
  {
    const char* name;
    std::vector<CBrigadeConstructionDefinition> brigades;
    bool reserve;
    int32_t cost;
    int32_t duration;
  };
  // Militia and artillery cost 1 x 60 + 2 x 90 = 240, which spread over 90 days is 2.666, cut
  // after the third digit. Five levels stretch 90 days to 94.5, cut to 94. The reserve pays 1.5 x
  // 1.2 x 1.5 = 2.7, where adding the two modifiers first would give 2.55. Without a brigade both
  // results are 0, so no total is divided by a duration of 0.
  const SCase cases[] = {
      {"one brigade", {Brigade("infantry")}, false, 1500, 90000},
      {"1 x 60 + 2 x 90 over 90 days", {Brigade("militia"), Brigade("artillery")}, false, 2666, 90000},
      {"model levels 5: 1.05 x 90 days, cut", {Brigade("infantry", {5})}, false, 1500, 94000},
      {"a reserve pays the penalty 0.5, the type's modifier 0.2 first", {Brigade("infantry")}, true, 2700, 90000},
      {"no brigade", {}, false, 0, 0},
  };
  Country("AAA").GetGlobalModifier().AddValue({Fixed(500), CModifierDefinition::Get(MODIFIER_RESERVES_PENALTY_SIZE)});
  for (const SCase& c : cases)
  {
    CMilitaryConstruction& item = Order(c.brigades);
    item.SetReserve(c.reserve);
    // The modifier is added when its case comes up, so it does not touch the infantry costs of the
    // earlier cases. The country keeps it afterwards, but the one case that follows has no brigade
    // to price.
    if (c.reserve)
      Country("AAA").GetGlobalModifier().GetFlexibleModifier().AddValue(CString("infantry_build_cost"), Fixed(200));
    item.CalcCost();
    EXPECT_EQ(item.GetCost(), Fixed(c.cost)) << c.name;
    EXPECT_EQ(item.GetDuration(), Fixed(c.duration)) << c.name;
  }

  // What a reader left at 0 only.
  CMilitaryConstruction& read = Order({Brigade("militia")});
  // The cost is set and the duration still 0. FillMissingCost keeps the 5, although a militia
  // would cost 1, and takes the 60 days from the type.
  read.SetCost(CFixedPoint(5));
  read.FillMissingCost();
  EXPECT_EQ(read.GetCost(), CFixedPoint(5));
  EXPECT_EQ(read.GetDuration(), CFixedPoint(60));
}

TEST_F(MilitaryConstructionTest, AMilitaryItemReadsBackInBothFormsAndAHistoryItemTakesFourIdsInARow)
{
  CMilitaryConstruction& item = Order({Brigade("militia", {0}), Brigade("infantry", {3})}, 2);
  item.SetName(CString("Guards"));
  item.SetTarget(CID(IdRegistry::SCRIPT_TYPE_LIMIT + 1, 9999));
  item.SetManpower(CFixedPoint(3));
  item.SetReserve(true);
  item.SetNuclear(true);
  CBrigadeConstructionDefinition veteran = Brigade("artillery", {1});
  veteran.SetName(CString("Old Guns"));
  veteran.SetExperience(Fixed(2500));
  item.AddBrigade(veteran);
  item.Recalculate();
  item.CalcCost();
  for (const bool binary : {false, true})
  {
    const std::string written = Block(Country("AAA"), binary);
    // From here on item refers to a destroyed object, so the loop works through the country alone.
    // The binary pass writes the item that the text pass has read, which chains the two forms
    // together.
    Country("AAA").Reset();
    RecordingLog log({LOG_KESTREL_ERROR});
    Read(Country("AAA"), written, binary);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{}) << binary;
    EXPECT_EQ(Block(Country("AAA"), binary), written) << binary;
    const CMilitaryConstruction& read = *Country("AAA").GetConstructions().GetHeadData()->GetMilitary();
    EXPECT_EQ(read.GetName(), CString("Guards"));
    ASSERT_EQ(read.GetBrigades().size(), 3u);
    EXPECT_EQ(read.GetBrigades()[1]->GetModel(), std::vector<int32_t>{3});
    EXPECT_EQ(read.GetBrigades()[2]->GetName(), CString("Old Guns"));
    EXPECT_EQ(read.GetBrigades()[2]->GetExperience(), Fixed(2500));
    EXPECT_TRUE(read.IsReserve() && read.IsNuclear() && read.IsLand());
  }
  Country("AAA").Reset();

  // A history item: no unit id, a brigade type no unit file names, size 3.
  RecordingLog log({LOG_ERROR});
  CMilitaryConstruction& history = ReadItem("size = 3 cavalry = { model = { 1 } } militia = { } militia = { }");
  EXPECT_EQ(log.Texts().size(), 1u) << "the unknown brigade is dropped with one line";
  ASSERT_EQ(history.GetBrigades().size(), 2u);
  // A history item is brought down to a single unit, although the text asks for 3.
  EXPECT_EQ(history.GetSize(), 1);
  const CID& own = history.GetId();
  EXPECT_EQ(history.GetUnitId(), CID(own.GetType(), own.GetNumber() + 1));
  EXPECT_EQ(IdRegistry::Find(own), &history);
  // If the item has number n, the item and its unit are n and n + 1 and the row runs to n + 3. The
  // two brigades take n + 4 and n + 5, so the next free number is n + 6.
  EXPECT_EQ(IdRegistry::CreateId().GetNumber(), own.GetNumber() + 6) << "four in a row, then the two brigades'";
  EXPECT_NE(history.GetBrigades()[0]->GetId(), history.GetBrigades()[1]->GetId());
  EXPECT_EQ(history.GetDuration(), CFixedPoint(60)) << "the reader fills in the cost";
}

TEST_F(MilitaryConstructionTest, AHistoricalModelGivesItsLevelsAndASlotItLacksLevel0WithALine)
{
  CHistoricalModelList& designs = *Country("AAA").GetUnitTypeModels(UnitType("infantry")->GetIndex());
  ASSERT_GE(designs.GetCount(), 4);
  // Emptying design 3 takes away its level for rifles, which is the mismatch the log line below
  // names.
  designs.GetModel(3)->Clear();
  RecordingLog log({LOG_TECHNOLOGY});
  // The unit id keeps this from being read as a history item. The brigades try a complete design,
  // the emptied one, and number 99, which lies past the end of the list: there the given model {7}
  // stays and the historical number remains -1.
  CMilitaryConstruction& item = ReadItem("unit = { id = 5 type = 4713 } infantry = { historical_model = 2 } "
                                         "infantry = { historical_model = 3 } "
                                         "infantry = { model = { 7 } historical_model = 99 }");
  ASSERT_EQ(item.GetBrigades().size(), 3u);
  EXPECT_EQ(item.GetBrigades()[0]->GetModel(), std::vector<int32_t>{2});
  EXPECT_EQ(item.GetBrigades()[0]->GetHistoricalModel(), 2);
  EXPECT_EQ(item.GetBrigades()[1]->GetModel(), std::vector<int32_t>{0});
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"model/tech diff rifles infantry 3\n"});
  EXPECT_EQ(item.GetBrigades()[2]->GetModel(), std::vector<int32_t>{7}) << "a model the list lacks changes nothing";
  EXPECT_EQ(item.GetBrigades()[2]->GetHistoricalModel(), -1);
}

TEST_F(MilitaryConstructionTest, EachUnitOfASerialItemWaitsInThePoolUnderIdsOfItsOwn)
{
  CMilitaryConstruction& item = Order({Brigade("infantry", {2}), Brigade("militia")}, 3);
  item.SetName(CString("First Rifles"));
  // Noted before the first completion, because the reserved id goes to the first unit and the
  // later units need ids of their own.
  const CID firstUnit = item.GetUnitId();
  for (int32_t unit = 0; unit < 2; ++unit)
    EXPECT_FALSE(item.CompleteOne());
  EXPECT_TRUE(item.CompleteOne());
  const std::vector<CUnitDeployment*> pool = Pool();
  ASSERT_EQ(pool.size(), 3u);
  EXPECT_EQ(pool[0]->GetUnit()->GetId(), firstUnit);
  EXPECT_EQ(pool[0]->GetId(), CID(firstUnit.GetType(), firstUnit.GetNumber() + 1));
  EXPECT_EQ(pool[0]->GetUnit()->GetName(), CString("First Rifles"));
  // Gathers four ids for each unit, those of the unit, its deployment and its two sub-units, so 12
  // ids have to differ.
  std::vector<CID> ids;
  for (const CUnitDeployment* deployment : pool)
  {
    const CUnit& unit = *deployment->GetUnit();
    EXPECT_EQ(IdRegistry::Find(unit.GetId()), &unit);
    EXPECT_EQ(IdRegistry::Find(deployment->GetId()), deployment);
    ids.push_back(unit.GetId());
    ids.push_back(deployment->GetId());
    ASSERT_EQ(unit.GetSubUnits().size(), 2u);
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    {
      EXPECT_EQ(IdRegistry::Find(subUnit->GetId()), subUnit.get());
      ids.push_back(subUnit->GetId());
    }
    // The sub-units stand in the order of the brigades, so the front one is the infantry with
    // level 2. It starts with half its manpower, 8 x 0.5 = 4, but with full equipment and
    // organisation.
    const CSubUnit& rifles = *unit.GetSubUnits().front();
    EXPECT_TRUE(rifles.IsRegiment());
    EXPECT_EQ(rifles.GetManpowerStrength(), CFixedPoint(4)) << "8 at the define's 50 %";
    EXPECT_EQ(rifles.GetEquipmentStrength(), CFixedPoint(8));
    EXPECT_EQ(rifles.GetTechnologyEntries().front().level, 2);
    EXPECT_EQ(rifles.GetHomeProvince(), State().GetProvince(0)) << "no location: the first of the table";
    EXPECT_EQ(rifles.GetOrganisation(), rifles.GetMaxOrganisation());
  }
  std::vector<CID> distinct = ids;
  // unique compares neighbours only, so the ids are sorted first to bring equal ones together. The
  // hash serves merely as an order to sort by.
  std::sort(distinct.begin(), distinct.end(), [](const CID& a, const CID& b) { return a.Hash() < b.Hash(); });
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "no id twice";
  EXPECT_NE(pool[1]->GetUnit()->GetName(), pool[2]->GetUnit()->GetName()) << "the next name is a free one";
}

TEST_F(MilitaryConstructionTest, AFleetIsPlacedAtOnceOnlyAtANavalBaseAndATargetThatIsNoUnitLeavesThePool)
{
  // At base level 1 the fleet goes straight to the country's units and the pool stays empty. At
  // level 0 the port alone is not enough and the fleet waits in the pool. Level 1 has to come
  // first, because the second pass still counts the fleet that the first one placed.
  for (const int32_t level : {1, 0})
  {
    Province(2).CreatePort(11);
    Province(2).SetNavalBaseLevel(CFixedPoint(level));
    CMilitaryConstruction& item = Order({Brigade("destroyer")}, 1, &Province(2));
    EXPECT_EQ(item.GetProvince(), &Province(2)) << "a ship keeps its port in the queue";
    EXPECT_TRUE(item.CompleteOne());
    // Taken off the queue before the delete, since the country would otherwise keep a pointer to a
    // destroyed item.
    Country("AAA").RemoveConstruction(&item);
    delete &item;
    EXPECT_EQ(Pool().size(), level == 1 ? 0u : 1u) << level;
    EXPECT_EQ(Country("AAA").GetUnits().GetSize(), 1) << "the fleet of the naval base only";
  }
  ASSERT_EQ(Pool().size(), 1u);
  EXPECT_TRUE(Pool()[0]->GetUnit()->IsNavy());

  // An id of another kind of object, or of nothing: the wing waits in the pool.
  CConvoyConstruction& other = Queue<CConvoyConstruction>("AAA", 1);
  // Neither id leads to a unit: the first belongs to a convoy item, the second is not registered.
  // Completion succeeds all the same, and each wing goes to the end of the pool, which grows from
  // 1 to 3.
  for (const CID& target : {other.GetId(), CID(IdRegistry::SCRIPT_TYPE_LIMIT + 1, 99999)})
  {
    CMilitaryConstruction& wing = Order({Brigade("fighter")});
    wing.SetTarget(target);
    EXPECT_TRUE(wing.CompleteOne());
    EXPECT_TRUE(Pool().back()->GetUnit()->IsAir());
  }
  EXPECT_EQ(Pool().size(), 3u);
}

TEST_F(MilitaryConstructionTest, NamesKindsAndADeadCountry)
{
  CMilitaryConstruction& empty = Order({});
  // The name set here is not used: without a brigade the item gives a fixed text, and none of the
  // three kind checks holds, so code that picks a branch by kind has to expect a fourth case.
  empty.SetName(CString("X"));
  EXPECT_EQ(empty.GetName(), CString("TODO name the division construction"));
  EXPECT_FALSE(empty.IsLand() || empty.IsAir() || empty.IsNaval());
  EXPECT_TRUE(empty.CompleteOne()) << "no brigade: finished with nothing built";
  CBrigadeConstructionDefinition named = Brigade("fighter");
  named.SetName(CString("Hawks"));
  CMilitaryConstruction& wing = Order({named});
  // The item was given no name, so that of its single brigade is shown. A name in the queue
  // already counts as used, before the unit itself exists.
  EXPECT_EQ(wing.GetName(), CString("Hawks"));
  EXPECT_TRUE(wing.IsAir());
  EXPECT_TRUE(Country("AAA").IsUnitNameUsed(CString("Hawks")));

  CMilitaryConstruction& dead = Order({Brigade("militia")});
  // The item stays in AAA's queue but now works for BBB, which has no land. It finishes at once,
  // as a building item does for a dead country, and no unit appears in AAA's pool.
  dead.SetCountry(Tag("BBB"));
  EXPECT_TRUE(dead.CompleteOne());
  EXPECT_TRUE(Pool().empty());
}
} // namespace

namespace
{
TEST_F(MilitaryConstructionTest, BuildTimeGrowsWithTheDesignsLevelsAndNeverFallsBelowAPart)
{
  struct SCase
  {
    int32_t levels;
    int32_t recruitment;
    int32_t days;
  };
  // 90 days of infantry.
  const SCase cases[] = {{0, 0, 90}, {10, 0, 99}, {0, -250, 67}, {0, -2000, 4}};
  // Each level adds 1 % to the 90 days, so 10 levels give 99. A recruitment modifier of -0.25
  // leaves 67.5, cut to 67. At -2 the time would turn negative, so a lower limit takes over and 4
  // days remain.
  for (const SCase& c : cases)
  {
    CCountry& country = Country("AAA");
    country.GetGlobalModifier().Clear();
    country.GetGlobalModifier().AddValue(
        {Fixed(c.recruitment), CModifierDefinition::Get(MODIFIER_UNIT_RECRUITMENT_TIME)});
    EXPECT_EQ(country.GetBuildTime(UnitType("infantry"), c.levels), c.days) << c.levels << " " << c.recruitment;
  }
  // A null type is allowed and takes 0 days.
  EXPECT_EQ(Country("AAA").GetBuildTime(nullptr, 0), 0);
}

TEST_F(MilitaryConstructionTest, ACompletionRecostsTheQueueButAnUpgradeOfOneExperiencedBrigade)
{
  CMilitaryConstruction& plain = Order({Brigade("infantry")});
  CBrigadeConstructionDefinition veteran = Brigade("infantry");
  // Experience on a lone brigade is what makes the item count as an upgrade. The plain item
  // differs from it in this alone, so the different outcome below can't come from elsewhere.
  veteran.SetExperience(CFixedPoint(5));
  CMilitaryConstruction& upgrade = Order({veteran});
  for (CMilitaryConstruction* item : {&plain, &upgrade})
  {
    // Infantry costs 1.5 for 90 days, so these values show at once whether an item was priced
    // again. With no money spent on a cost of 9, neither item can finish on the day below.
    item->SetCost(CFixedPoint(9));
    item->SetDuration(CFixedPoint(500));
  }
  // Free and of no duration: done on the first day.
  Queue<CConvoyConstruction>("AAA", 1);
  // Runs one day with no money. The convoy item costs nothing and so works a full day, finishes
  // and leaves the queue at 2; that completion is what sets off the new prices.
  Country("AAA").GetSlider(CDistributionSetting::PRODUCTION).Spend(CFixedPoint64(), false);
  EXPECT_EQ(Country("AAA").GetConstructions().GetSize(), 2);
  EXPECT_EQ(plain.GetCost(), Fixed(1500));
  EXPECT_EQ(upgrade.GetCost(), CFixedPoint(9)) << "the upgrade keeps its price";
}
} // namespace

namespace
{
TEST_F(MilitaryConstructionTest, AShipOfAHistoricalDesignTakesItsFittingsAndItsMissilesCountAsNuclearForces)
{
  // The design is changed in the country's own list, so the item read below finds the slots
  // through historical_model = 1.
  CHistoricalModel& design = *Country("AAA").GetUnitTypeModels(UnitType("boomer")->GetIndex())->GetModel(1);
  auto tube = std::make_unique<CSlotData>(&design);
  // The component is set before the slot is moved into the design, because tube is empty
  // afterwards.
  tube->SetComponent(UnitType("slbm"));
  design.AddSlot(std::move(tube));
  design.AddSlot(std::make_unique<CSlotData>(&design));
  Province(2).CreatePort(11);
  Province(2).SetNavalBaseLevel(CFixedPoint::One());

  CMilitaryConstruction& item = ReadItem("unit = { id = 7 type = 4713 } location = 2 boomer = { historical_model = 1 }");
  ASSERT_EQ(item.GetSlotData().size(), 1u) << "the empty slot fits nothing";
  EXPECT_EQ(item.GetSlotData()[0].slot->GetComponent(), UnitType("slbm"));
  EXPECT_EQ(item.GetSlotData()[0].count, 0);
  EXPECT_EQ(item.GetProvince(), &Province(2));
  EXPECT_TRUE(item.CompleteOne());
  ASSERT_EQ(Country("AAA").GetUnits().GetSize(), 1) << "placed at its naval base";
  const CUnit& fleet = *Country("AAA").GetUnits().GetHeadData();
  ASSERT_EQ(fleet.GetSubUnits().size(), 1u);
  const CSubUnit& boat = *fleet.GetSubUnits().front();
  ASSERT_EQ(boat.GetSlotComponents().size(), 1u);
  EXPECT_FALSE(boat.GetSlotComponents().front()->GetName().IsEmpty()) << "named after its model";
  const CNuclearForces& forces = Country("AAA").GetNuclearForces();
  // The power comes from the missile type fitted to the tube, 2.5 + 1.5 = 4, and counts although
  // the tube holds no missile. The boat counts as a boomer for the same reason, while the number
  // of ICBMs stays at 0.
  EXPECT_EQ(forces.GetNuclearPower(), Fixed(4000)) << "250 / 100 + 1500 / 1000";
  EXPECT_EQ(forces.GetICBMs(), 0) << "no missile counted into the tube yet";
  EXPECT_EQ(forces.GetBoomers(), 1);
}
} // namespace

namespace
{
TEST_F(MilitaryConstructionTest, ANewSubUnitGoesOnlyUnderAUnitOfItsClassOutOfBattleWithRoomLeft)
{
  // Owns the units until the test ends. The lambda hands out raw pointers, which stay valid while
  // the vector grows, because each unit has its own place on the heap and only the owning pointers
  // move.
  std::vector<std::unique_ptr<CUnit>> units;
  const auto unit = [&](CUnit::EKind kind, int32_t subUnits, bool combat) -> CUnit*
  {
    units.push_back(CreateUnit(kind, Tag("AAA")));
    for (int32_t i = 0; i < subUnits; ++i)
      units.back()->AddSubUnit(CreateSubUnit(*UnitType("militia")));
    SetFighting(*units.back(), combat);
    return units.back().get();
  };
  const std::unique_ptr<CSubUnit> regiment = CreateSubUnit(*UnitType("infantry"));
  const std::unique_ptr<CSubUnit> ship = CreateSubUnit(*UnitType("destroyer"));
  struct SCase
  {
    const char* what;
    const CSubUnit* subUnit;
    CUnit* target;
    bool allowed;
  };
  // Each refused unit breaks one rule and keeps the rest: the class must match, the unit must be
  // out of battle, and a division that has the 4 brigades of the define has no room for a fifth. A
  // null target is refused without being followed.
  const SCase cases[] = {
      {"a regiment to a division", regiment.get(), unit(CUnit::KIND_DIVISION, 1, false), true},
      {"a regiment to a fleet", regiment.get(), unit(CUnit::KIND_NAVY, 0, false), false},
      {"a ship to a fleet", ship.get(), unit(CUnit::KIND_NAVY, 0, false), true},
      {"a ship to a division", ship.get(), unit(CUnit::KIND_DIVISION, 0, false), false},
      {"a division in battle", regiment.get(), unit(CUnit::KIND_DIVISION, 1, true), false},
      {"a division of the define's 4 brigades", regiment.get(), unit(CUnit::KIND_DIVISION, 4, false), false},
      {"no target", regiment.get(), nullptr, false},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(Country("AAA").CanTransferSubUnit(c.subUnit, c.target, false), c.allowed) << c.what;
}
} // namespace
