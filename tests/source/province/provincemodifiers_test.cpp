/*
 * Sets up a small world of two countries and checks the modifier sum a province holds after
 * UpdateModifiers: which static modifiers contribute, in what order, and what total each key
 * reaches. The fixture loads modifier definitions, buildings and static modifiers from short
 * script texts, so expected numbers can be worked out by hand from those texts. Tests change the
 * province's owner, controller, port, buildings, stored values or timed modifiers, rebuild the
 * owner areas where overseas or blockade rules matter, recompute, and read the sum back. The last
 * test writes the whole world's sums and tooltips as text and compares it with a recorded file.
 * Raw fixed-point numbers count thousandths, so FromRaw(2500) is 2.500.
 */
#include "province/province.h"

#include "country/country.h"
#include "economy/building.h"
#include "economy/economybuildings.h"
#include "economy/provinceeconomy.h"
#include "log/logcategories.h"
#include "map/areas.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "script/keywords.h"
#include "source/map/sampleworld.h"
#include "state/currentgamestate.h"
#include "support/golden.h"
#include "support/wars.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// What the province situation adds, each its own key; the scaled ones on keys of their own, so that the
// factor shows.
const char* const STATIC_MODIFIERS = "overseas = { attrition = 1 }\n"
                                     "blockaded = { attrition = 1 }\n"
                                     "non_core = { attrition = 1 }\n"
                                     "coastal = { attrition = 1 }\n"
                                     "non_coastal = { attrition = 1 }\n"
                                     "coastal_sea = { attrition = 1 }\n"
                                     "no_adjacent_controlled = { attrition = 1 }\n"
                                     "land_province = { attrition = 1 }\n"
                                     "sea_zone = { attrition = 1 }\n"
                                     "manpower = { local_manpower = 1 }\n"
                                     "nationalism = { local_revolt_risk = 1 }\n"
                                     "revolt_risk = { global_revolt_risk = 1 }\n"
                                     "unrest = { local_revolt_risk_percentage = 0.5 }\n"
                                     "low_floor = { minimum_revolt_risk = -1 }\n"
                                     "high_floor = { minimum_revolt_risk = 3 }\n"
                                     "fever = { attrition = 2 }\n"
                                     "cold = { attrition = 3 }\n";

// Values for one level of each building; the sum takes them times the current level. Radar and
// naval values are 1, so their totals read as the level itself, while infrastructure gives 0.1 a
// level.
const char* const BUILDINGS = "infrastructure = { infrastructure = 0.1 }\n"
                              "naval_base = { naval_capacity = 1 }\n"
                              "radar_station = { radar_level = 1 }\n";

// The keys of the static modifiers the province's sum was made of, in order.
std::vector<std::string> Keys(const CProvince& province)
{
  // Contributors that are not static modifiers fail the cast and are left out. Order and
  // duplicates are kept, so comparing the whole vector also catches a modifier added twice or in
  // the wrong place.
  std::vector<std::string> keys;
  for (const CModifier* source : province.GetProvinceModifier().GetContributors())
    if (const auto* named = dynamic_cast<const CStaticModifier*>(source))
      keys.push_back(named->GetKey().GetCharPtr());
  return keys;
}

// The west owns and controls the west (1 to 5), its acting capital Westmark (1); the east is a country
// without provinces until a test gives it some.
class ProvinceModifiersTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    // The definitions must exist before the building and static modifier texts are read, because
    // those texts name modifier keys such as naval_capacity.
    CModifierDefinition::CreateAll();
    CBuildingDataBase::GetInstance()->Load(*MakeReader(BUILDINGS));
    SampleWorldTest::SetUp();
    ReadStaticModifiers(*GetStaticModifiers(), *MakeReader(STATIC_MODIFIERS));
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    Give(m_West, {1, 2, 3, 4, 5});
    m_West.GetCountry()->SetActingCapitalId(1);
    // Overseas and port checks work on owner areas, so these are built only after the provinces
    // and the acting capital are in place. A test that changes either builds them again.
    COwnerArea::BuildAllAreas();
    // The expiry dates in the timed modifier tests count from this noon: 3 days give 1936.1.4.12.
    SetNow("1936.1.1.12");
  }

  void TearDown() override
  {
    // Undoes SetUp from the end: the static modifiers and the world go before the modifier
    // definitions their entries point to.
    DestroyStaticModifiers();
    SampleWorldTest::TearDown();
    CModifierDefinition::DestroyAll();
  }

  void SetNow(const char* date) { CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText(date)); }
  void LaterBy(int32_t hours)
  {
    // Changes a copy of the current date and stores it back. The hours may span days, as LaterBy(2
    // * 24 - 1) does. Nothing is recomputed here, so a caller must run UpdateModifiers before it
    // looks for ended modifiers.
    CTorDate date = CCurrentGameState::GetInstance()->GetCurrentDate();
    date.SetHours(date.GetHours() + hours);
    CCurrentGameState::GetInstance()->SetCurrentDate(date);
  }
  CBuilding* Type(const char* key) { return CBuildingDataBase::GetInstance()->GetBuilding(key); }
  // Members of the province read as a save gives them.
  void Read(CProvince& province, const std::string& members)
  {
    // The members are wrapped in a block of their own, so callers pass only the lines they care
    // about. The province is not reset first; a caller that needs a clean one calls Reset itself.
    auto reader = MakeReader("province = {\n" + members + "}\n");
    reader->NextToken();
    reader->ReadObject(province);
  }
  // The key the template's shore flags give.
  std::string Shore(int32_t id)
  {
    // Coastal is asked before land, so a land province on the coast gives "coastal" and only
    // inland ones "non_coastal". Open sea has no shore key and gives an empty string, which
    // Expected drops.
    const CProvinceTemplate& shore = *Province(id).GetTemplate();
    if (shore.IsCoastal())
      return "coastal";
    if (shore.IsLand())
      return "non_coastal";
    return shore.IsCoastalSea() ? "coastal_sea" : "";
  }
  std::vector<std::string> Expected(std::initializer_list<std::string> keys)
  {
    // Skips empty keys, so a case can list Shore(id) in its place even where the province has no
    // shore modifier.
    std::vector<std::string> expected;
    for (const std::string& key : keys)
      if (!key.empty())
        expected.push_back(key);
    return expected;
  }

  CCountryTag m_West;
  CCountryTag m_East;
};

TEST_F(ProvinceModifiersTest, TheSituationOfTheProvinceAddsItsStaticModifiersInOrder)
{
  // The cases expect land_province for 2 and sea_zone for 11; if the sample map changed, these
  // stop the test before the lists fail in a confusing way.
  ASSERT_TRUE(Province(2).GetTemplate()->IsLand());
  ASSERT_FALSE(Province(11).GetTemplate()->IsLand());
  struct SCase
  {
    const char* name;
    int32_t id;
    std::function<void()> setUp;
    std::vector<std::string> keys;
  };
  // The position of "blockaded" tells its cause. An overseas province without a free port gets it
  // right after "overseas", before the shore key; one blockaded by ships gets it after the shore
  // key. "non_core" needs an owner, and is absent once the east controls the west's province. The
  // shore keys are taken while the table is built, which is fine because they depend on the
  // template alone.
  const SCase cases[] = {
      {"no core", 2, [] {}, Expected({"non_core", Shore(2), "land_province"})},
      {"occupied far from the occupier's capital, without a port", 2,
       [&]
       {
         // Province 6 is on the other continent and becomes the east's acting capital. Overseas is
         // judged from the controller's capital: province 2 still belongs to the west, whose
         // capital is near, yet it counts as overseas.
         Give(m_East, {6});
         m_East.GetCountry()->SetActingCapitalId(6);
         Province(2).SetController(m_East);
       },
       Expected({"overseas", "blockaded", Shore(2), "no_adjacent_controlled", "land_province"})},
      {"blockaded", 2, [&] { Province(2).SetBlockaded(true); },
       Expected({"non_core", Shore(2), "blockaded", "land_province"})},
      {"land of no one", 6, [] {}, Expected({Shore(6), "land_province"})},
      {"a sea zone", 11, [] {}, Expected({Shore(11), "sea_zone"})},
      // Cores stay: this one last.
      {"a core among its own", 2, [&] { Province(2).AddCore(m_West, false); },
       Expected({Shore(2), "land_province"})},
  };
  for (const SCase& c : cases)
  {
    // Puts both land provinces back to their starting owner, controller and blockade, since the
    // cases share one world. Cores are not undone here.
    for (const int32_t id : {2, 6})
    {
      Province(id).SetOwner(id == 2 ? m_West : NULL_COUNTRY_TAG);
      Province(id).SetController(id == 2 ? m_West : NULL_COUNTRY_TAG);
      Province(id).SetBlockaded(false);
    }
    c.setUp();
    COwnerArea::BuildAllAreas();
    Province(c.id).UpdateModifiers();
    EXPECT_EQ(Keys(Province(c.id)), c.keys) << c.name;
  }
}

TEST_F(ProvinceModifiersTest, NoAdjacentControlledFollowsEveryChangeOfANeighboursController)
{
  // The neighbours' controllers are read from the map's table: each change between two rebuilds must show.
  ASSERT_EQ(GetMap()->GetControllerIndices().size(), static_cast<size_t>(GetMap()->GetProvinceCount()));
  // An adjacency that leads back to province 2 itself is left out, or the test would hand the
  // province under test to the east along with its neighbours.
  std::vector<int32_t> neighbours;
  for (const CAdjacency& adjacency : Province(2).GetTemplate()->GetAdjacencies())
    if (adjacency.neighbour != 2)
      neighbours.push_back(adjacency.neighbour);
  ASSERT_GE(neighbours.size(), 2U);
  // Recomputes before it looks, so each call reflects the controllers as they stand at that
  // moment. The key has to appear exactly once; a second copy counts as a failure too.
  auto cutOff = [this]
  {
    Province(2).UpdateModifiers();
    const std::vector<std::string> keys = Keys(Province(2));
    return std::count(keys.begin(), keys.end(), std::string("no_adjacent_controlled")) == 1;
  };
  for (const int32_t id : neighbours)
    Province(id).SetController(m_East);
  EXPECT_TRUE(cutOff()) << "every neighbour held by the east";
  // Each neighbour in turn the one the west holds: the first and the last the walk reaches, and one between.
  for (const int32_t id : {neighbours.front(), neighbours[neighbours.size() / 2], neighbours.back()})
  {
    // A single friendly neighbour is enough to lift the modifier. Giving it back to the east must
    // bring the modifier back, which also restores the starting state for the next neighbour.
    Province(id).SetController(m_West);
    EXPECT_FALSE(cutOff()) << "neighbour " << id << " held by the west";
    Province(id).SetController(m_East);
    EXPECT_TRUE(cutOff()) << "neighbour " << id << " back with the east";
  }
  // The province's own controller changes the answer too: the east now holds itself among its own.
  Province(2).SetController(m_East);
  EXPECT_FALSE(cutOff()) << "the province held by the east as well";
}

TEST_F(ProvinceModifiersTest, AnOverseasProvinceWithItsOwnFreePortIsNotCutOff)
{
  // The west's acting capital moves to the eastern continent: the west is overseas.
  Give(m_West, {6});
  m_West.GetCountry()->SetActingCapitalId(6);
  // A port facing sea zone 11 with a naval base of level 1 is what makes province 3 able to supply
  // its area while the west's capital lies overseas.
  Province(3).CreatePort(11);
  Province(3).SetNavalBaseLevel(CFixedPoint(1));
  COwnerArea::BuildAllAreas();
  // Province 2 has no port of its own and can only rely on province 3's if both lie in the same
  // owner area.
  ASSERT_EQ(Province(2).GetOwnerArea(), Province(3).GetOwnerArea());

  auto count = [this](int32_t id, const char* key)
  {
    const std::vector<std::string> keys = Keys(Province(id));
    return std::count(keys.begin(), keys.end(), std::string(key));
  };
  Province(3).UpdateModifiers();
  Province(2).UpdateModifiers();
  EXPECT_EQ(count(3, "overseas"), 1);
  EXPECT_EQ(count(3, "blockaded"), 0) << "its own port";
  EXPECT_EQ(count(2, "overseas"), 1);
  EXPECT_EQ(count(2, "blockaded"), 0) << "a free port in its area";

  // The port blockaded: the rest of the area is cut off; the port itself is blockaded once, by the ships.
  Province(3).SetBlockaded(true);
  Province(3).UpdateModifiers();
  Province(2).UpdateModifiers();
  // Province 3 now qualifies twice, as an overseas province whose port is not free and as one
  // blockaded by ships. A count of 2 would mean both rules had added the modifier.
  EXPECT_EQ(count(3, "blockaded"), 1);
  EXPECT_EQ(count(2, "blockaded"), 1);
}

TEST_F(ProvinceModifiersTest, BuildingsAddTheirValuePerLevelTimesTheCurrentLevelWhereOneWasBuilt)
{
  struct SCase
  {
    const char* name;
    int32_t max;
    int32_t current;
    int32_t infrastructure;
  };
  // The value per level, 0.1, is multiplied by the current level and not by the built one: 3.000
  // levels give 0.300 and a damaged 0.500 gives 0.050, although 2.000 were built. With nothing
  // built the current level is ignored, so 3.000 still gives 0. Each case also shows that a
  // recompute replaces the last value: the second reads 50, not 350.
  const SCase cases[] = {
      {"built and whole", 3000, 3000, 300},
      {"damaged", 2000, 500, 50},
      {"none built, a current level recorded", 0, 3000, 0},
  };
  for (const SCase& c : cases)
  {
    Province(2).GetBuilding(Type("infrastructure"))
        ->SetLevels(CFixedPoint::FromRaw(c.max), CFixedPoint::FromRaw(c.current));
    Province(2).UpdateModifiers();
    EXPECT_EQ(Province(2).GetProvinceModifier().GetValueFlexible(MODIFIER_INFRASTRUCTURE),
              CFixedPoint::FromRaw(c.infrastructure))
        << c.name;
  }
}

TEST_F(ProvinceModifiersTest, ASpecialBuildingAddsTheModifierItsTemplateCarries)
{
  CEconomyBuildingTemplate plain("depot", 1);
  plain.ReadFile(*MakeReader("type = special_building"));
  CEconomyBuildingTemplate shipyard("shipyard", 2);
  shipyard.ReadFile(*MakeReader("type = special_building modifier = { naval_capacity = 4 }"));
  // The template without a modifier block comes first and must add nothing; the shipyard then
  // replaces it and brings its whole 4.
  for (CEconomyBuildingTemplate* buildingTemplate : {&plain, &shipyard})
  {
    Province(2).GetProvinceEconomy().SetSpecialBuilding(std::make_unique<CSpecialBuilding>(buildingTemplate));
    Province(2).UpdateModifiers();
    EXPECT_EQ(Province(2).GetProvinceModifier().GetValueFlexible(MODIFIER_NAVAL_CAPACITY),
              buildingTemplate == &shipyard ? CFixedPoint(4) : CFixedPoint())
        << buildingTemplate->GetKey();
  }
  // The building was made from a pointer to a template local to this test, so it is removed before
  // the templates go out of scope.
  Province(2).GetProvinceEconomy().SetSpecialBuilding(nullptr);
}

TEST_F(ProvinceModifiersTest, ManpowerAndNationalismAreScaledAndNationalismNeedsANonCoreOwnerInControl)
{
  Read(Province(2), "manpower = 2.500\n");
  // The static modifier gives 1 revolt risk per point of nationalism, so a stored 0.400 shows up
  // as 0.400. In the same way a stored manpower of 2.500 times 1 gives 2500 raw.
  Province(2).SetNationalism(CFixedPoint::FromRaw(400));
  Province(2).UpdateModifiers();
  // A reference, not a copy: the checks after the second UpdateModifiers read the new totals
  // through it.
  const CProvinceModifier& sum = Province(2).GetProvinceModifier();
  EXPECT_EQ(sum.GetValueFlexible(MODIFIER_LOCAL_MANPOWER), CFixedPoint::FromRaw(2500));
  EXPECT_EQ(sum.GetValueFlexible(MODIFIER_LOCAL_REVOLT_RISK), CFixedPoint::FromRaw(400));
  const std::vector<std::string> keys = Keys(Province(2));
  EXPECT_NE(std::find(keys.begin(), keys.end(), "non_core"), keys.end());

  // The stored nationalism stays at 0.400; only the core stops it from counting. Manpower does not
  // depend on cores and keeps its value.
  Province(2).AddCore(m_West, false);
  Province(2).UpdateModifiers();
  EXPECT_EQ(sum.GetValueFlexible(MODIFIER_LOCAL_REVOLT_RISK), CFixedPoint()) << "a core";
  EXPECT_EQ(sum.GetValueFlexible(MODIFIER_LOCAL_MANPOWER), CFixedPoint::FromRaw(2500));
}

TEST_F(ProvinceModifiersTest, RevoltRiskIsTheBaseRaisedByItsPercentageAndNeverBelowAPositiveMinimum)
{
  struct SCase
  {
    const char* name;
    const char* base;
    std::vector<const char*> timed;
    int32_t risk;
  };
  // The risk is base times (1 + percentage), then raised to the minimum if that is positive: 2
  // with "unrest" is 2 x 1.5 = 3, and 1 with "high_floor" becomes 3. A minimum of -1 leaves both 2
  // and 0 as they are. The static modifier carries global_revolt_risk = 1, so the total equals the
  // risk itself.
  const SCase cases[] = {
      {"none", "0", {}, 0},
      {"the base", "2", {}, 2000},
      {"raised by half", "2", {"unrest"}, 3000},
      {"a negative minimum lowers nothing", "2", {"low_floor"}, 2000},
      {"a negative minimum adds nothing", "0", {"low_floor"}, 0},
      {"a minimum above the risk", "1", {"high_floor"}, 3000},
  };
  // The stored base counts where an enemy holds the province.
  StartWar(m_West, m_East);
  for (const SCase& c : cases)
  {
    // Clears what the previous case left, above all its timed modifiers, which were added without
    // an end. The owner and the controller have to be set again afterwards.
    Province(2).Reset();
    Province(2).SetOwner(m_West);
    Province(2).SetController(m_East);
    Read(Province(2), std::string("revolt_risk = ") + c.base + "\n");
    for (const char* name : c.timed)
      Province(2).AddTimedModifier(name, -1);
    Province(2).UpdateModifiers();
    EXPECT_EQ(Province(2).GetProvinceModifier().GetValueFlexible(MODIFIER_GLOBAL_REVOLT_RISK),
              CFixedPoint::FromRaw(c.risk))
        << c.name;
    const std::vector<std::string> keys = Keys(Province(2));
    // The scaled modifier contributes only when the risk is above zero; a zero risk must not leave
    // an empty entry among the contributors.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "revolt_risk"), c.risk > 0 ? 1 : 0) << c.name;
  }
  EndEveryWar();
}

TEST_F(ProvinceModifiersTest, TimedModifiersEndAfterTheirDaysAndNegativeDaysNever)
{
  // Adding a timed modifier recomputes the sum by itself, which is why the first checks below come
  // without a call to UpdateModifiers.
  CProvince& province = Province(2);
  province.AddTimedModifier("unrest", -1);
  province.AddTimedModifier("fever", 0);
  province.AddTimedModifier("cold", 2);
  auto timed = [&province]
  {
    std::vector<std::string> keys;
    for (const auto& modifier : province.GetTimedModifiers())
      keys.push_back(modifier->GetModifier()->GetKey().GetCharPtr());
    return keys;
  };
  EXPECT_EQ(timed(), (std::vector<std::string>{"unrest", "fever", "cold"})) << "0 days survive their own recompute";
  // The province's own three (no core, its shore, land) and the two timed ones.
  EXPECT_EQ(province.GetProvinceModifier().GetValueFlexible(MODIFIER_ATTRITION), CFixedPoint(3 + 2 + 3));

  province.UpdateModifiers();
  EXPECT_EQ(timed().size(), 3u) << "within the hour";
  // A modifier is kept while the current date has not passed its end date. "fever" with 0 days
  // ends at noon on the day it was added, so it is still there within that hour and gone one hour
  // later.
  LaterBy(1);
  province.UpdateModifiers();
  EXPECT_EQ(timed(), (std::vector<std::string>{"unrest", "cold"}));
  // One hour has passed already, so 47 more make exactly 48: the date is now the end of "cold",
  // 1936.1.3.12, and it still counts. The next hour removes it, and attrition falls back to the
  // province's own 3.
  LaterBy(2 * 24 - 1);
  province.UpdateModifiers();
  EXPECT_EQ(timed(), (std::vector<std::string>{"unrest", "cold"})) << "the last hour of its days";
  LaterBy(1);
  province.UpdateModifiers();
  EXPECT_EQ(timed(), (std::vector<std::string>{"unrest"}));
  EXPECT_EQ(province.GetProvinceModifier().GetValueFlexible(MODIFIER_ATTRITION), CFixedPoint(3));
  // More than two centuries on, the modifier given with -1 days is still in force.
  SetNow("2200.1.1");
  province.UpdateModifiers();
  EXPECT_EQ(timed(), (std::vector<std::string>{"unrest"}));

  // A name without a static modifier adds nothing and logs one error that names the key and the
  // province. Reading a save, in the next test, drops such a name without a word.
  RecordingLog log({LOG_ERROR});
  province.AddTimedModifier("plague", 5);
  EXPECT_EQ(timed(), (std::vector<std::string>{"unrest"}));
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"No static modifier plague to give Highmoor [2]"}));
}

TEST_F(ProvinceModifiersTest, TimedModifiersAreSavedWithTheProvinceAndUnknownOnesDroppedOnReading)
{
  Province(2).AddTimedModifier("cold", 3);
  Province(2).AddTimedModifier("unrest", -1);
  MemoryWriter out(false);
  Province(2).WriteMembers(out.Writer());
  // The text is copied out because the same province is reset and read again below. Three days
  // from noon on 1 January give the date looked for.
  const std::string written = out.Bytes();
  EXPECT_NE(written.find("modifier=\"cold\""), std::string::npos) << written;
  EXPECT_NE(written.find("date=\"1936.1.4.12\""), std::string::npos) << written;

  RecordingLog log;
  CProvince& other = Province(2);
  other.Reset();
  ASSERT_TRUE(other.GetTimedModifiers().empty());
  // The extra block names a modifier that does not exist. It must neither become an entry nor stop
  // the two written ones from being read, in their order.
  Read(other, written + "modifier = { modifier = \"plague\" date = \"1937.1.1.0\" }\n");
  ASSERT_EQ(other.GetTimedModifiers().size(), 2u);
  // Compares pointers: the entry refers to the loaded static modifier itself, not to a copy made
  // while reading.
  EXPECT_EQ(other.GetTimedModifiers()[0]->GetModifier(), FindStaticModifier(*GetStaticModifiers(), "cold"));
  EXPECT_EQ(other.GetTimedModifiers()[0]->GetDate(), CTorDate::FromText("1936.1.4.12"));
  // An endless modifier is stored with a date in the year 1. That lies long before the current
  // date, so the expiry check must tell it apart from an ended one.
  EXPECT_EQ(other.GetTimedModifiers()[1]->GetDate().GetYear(), 1);
  EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Texts());
}

TEST_F(ProvinceModifiersTest, TheControllerListsTheProvinceForItsRadarWhileItsLevelIsAboveZero)
{
  struct SStep
  {
    int32_t level;
    bool listed;
  };
  // Moves up and down through fractions and whole levels. Any level above zero keeps the province
  // listed, even 0.500, and repeated changes must leave it listed once; only 0 removes it. Each
  // build sets the level and does not add to it: 500 followed by 700 gives 700.
  const SStep steps[] = {{500, true}, {700, true}, {1500, true}, {1000, true}, {1500, true}, {500, true}, {0, false}};
  CList<int32_t>& knowledge = CCurrentGameState::GetInstance()->GetKnowledgeUpdateList();
  for (const SStep& step : steps)
  {
    // Emptied before each build, so that an entry found afterwards can only come from this step.
    knowledge.RemoveAll();
    Province(2).BuildBuilding(Type("radar_station"), CFixedPoint::FromRaw(step.level), true);
    EXPECT_EQ(Province(2).GetKnownRadarLevel(), CFixedPoint::FromRaw(step.level));
    EXPECT_EQ(Values(m_West.GetCountry()->GetRadarProvinces()),
              step.listed ? std::vector<int32_t>{2} : std::vector<int32_t>{})
        << step.level;
    ASSERT_FALSE(knowledge.IsEmpty()) << step.level;
    EXPECT_EQ(knowledge.GetHeadData(), -1) << "everything is asked for after a change of level";
  }
  // No change, no request.
  knowledge.RemoveAll();
  Province(2).UpdateModifiers();
  EXPECT_TRUE(knowledge.IsEmpty());

  // Without an owner, nothing is kept in step.
  Province(2).SetOwner(NULL_COUNTRY_TAG);
  // The level is built, but with no owner the known radar level stays at 0 and no country gets the
  // province in its list.
  Province(2).BuildBuilding(Type("radar_station"), CFixedPoint(2), true);
  EXPECT_TRUE(m_West.GetCountry()->GetRadarProvinces().IsEmpty());
  EXPECT_EQ(Province(2).GetKnownRadarLevel(), CFixedPoint());
}
// Every source and the total as the tooltips show them: each contributor in order with its own values, each
// value of the total with its breakdown, each flexible key with its breakdown, and the full tooltip.
std::string Describe(const CProvince& province)
{
  // Turns text into one plain line for the recorded file: the colour code byte 0xA7 becomes "~"
  // and a line break becomes " / ".
  auto escaped = [](const CString& text)
  {
    std::string out;
    for (const char c : std::string(text.GetCharPtr()))
      out += c == '\xA7' ? std::string("~") : c == '\n' ? std::string(" / ") : std::string(1, c);
    return out;
  };
  auto values = [](const CModifier& modifier)
  {
    // Slot values are written as key=raw and flexible ones as key~raw, so the two kinds stay apart
    // in the recorded text. Slots with a value of zero are skipped.
    std::string out;
    for (int32_t slot = 0; slot < modifier.GetSlotCount(); ++slot)
      if (modifier.GetEntry(slot).value != CFixedPoint())
        out += " " + std::string(modifier.GetEntry(slot).key->GetNameKey().GetCharPtr()) + "=" +
               std::to_string(modifier.GetEntry(slot).value.GetRaw());
    for (const CFlexibleModifierEntry* entry : modifier.GetFlexibleModifier().GetContributions())
      out += " " + std::string(entry->GetKey().GetCharPtr()) + "~" + std::to_string(entry->GetValue().GetRaw());
    return out;
  };
  const CProvinceModifier& sum = province.GetProvinceModifier();
  std::string out = "[" + std::to_string(province.GetId()) + "] " + province.GetName().GetCharPtr() + "\n";
  for (const CModifier* source : sum.GetContributors())
  {
    // Contributors that are not static modifiers have no key to show and are written as
    // "(unnamed)"; unlike in Keys, they are not skipped.
    const auto* named = dynamic_cast<const CStaticModifier*>(source);
    out += "  from " + (named != nullptr ? std::string(named->GetKey().GetCharPtr()) : std::string("(unnamed)")) +
           " \"" + escaped(source->GetName()) + "\" icon " + std::to_string(source->GetIcon()) + " contributors " +
           std::to_string(source->GetContributors().GetSize()) + ":" + values(*source) + "\n";
  }
  out += "  total " + std::to_string(sum.GetSlotCount()) + " slots:" + values(sum) + "\n";
  for (int32_t slot = 0; slot < sum.GetSlotCount(); ++slot)
    for (const int32_t factor : {1, 3})
    {
      // Each breakdown is asked for with factors 1 and 3, so the text shows how the factor is
      // applied to every contributor's share. A slot with nothing to tell gives an empty text and
      // no line.
      const CString text = sum.GetValueBreakdownText(slot, CFixedPoint(factor));
      if (!text.IsEmpty())
        out += "  " + std::string(CModifierDefinition::Get(slot)->GetNameKey().GetCharPtr()) + " x" +
               std::to_string(factor) + ": " + escaped(text) + "\n";
    }
  // Several sources can give the same flexible key, as "revolt_risk" and "fever" both do with x.
  // The set lists each key once and in a fixed order.
  std::set<std::string> keys;
  for (const CFlexibleModifierEntry* entry : sum.GetFlexibleModifier().GetContributions())
    keys.insert(entry->GetKey().GetCharPtr());
  for (const std::string& key : keys)
    out += "  flexible " + key + ": " + escaped(sum.GetFlexibleBreakdownText(CString(key.c_str()), CFixedPoint(1))) +
           "\n";
  out += "  tooltip: " + escaped(sum.BuildFullTooltip()) + "\n";
  return out;
}

TEST_F(ProvinceModifiersTest, RecomputingTheWholeWorldGivesTheRecordedTotalsContributorsAndBreakdowns)
{
  // Sources with several values each, sharing keys, with icons and flexible values.
  ReadStaticModifiers(*GetStaticModifiers(),
                      *MakeReader("overseas = { local_revolt_risk = 1 ic = -0.1 }\n"
                                  "blockaded = { ic = -0.25 attrition = 2 flexible_modifier = { rocketry_cost = { "
                                  "type = technology_cost value = 0.1 } } }\n"
                                  "non_core = { local_manpower_modifier = -0.5 local_revolt_risk = 0.5 }\n"
                                  "coastal = { icon = 4 local_manpower_modifier = 0.05 infrastructure = 0.05 }\n"
                                  "non_coastal = { attrition = 1 }\n"
                                  "coastal_sea = { attrition = 1 naval_capacity = 0.5 }\n"
                                  "no_adjacent_controlled = { local_revolt_risk = 2 }\n"
                                  "land_province = { attrition = 0.5 local_manpower = 0.1 }\n"
                                  "manpower = { local_manpower = 1 global_manpower_modifier = 0.01 }\n"
                                  "nationalism = { local_revolt_risk = 0.5 local_revolt_risk_percentage = 0.1 }\n"
                                  "revolt_risk = { icon = 2 global_revolt_risk = 1 local_revolt_risk = 0.25 "
                                  "flexible_modifier = { x = { value = 0.2 } } }\n"
                                  "unrest = { local_revolt_risk_percentage = 0.5 radar_level = 0.5 }\n"
                                  "fever = { attrition = 2 flexible_modifier = { x = { value = -0.1 } } }\n"));
  Give(m_East, {6, 7});
  m_East.GetCountry()->SetActingCapitalId(6);
  Province(1).AddCore(m_West, false);
  // An occupied province with nationalism: the owner is not in control, so its 0.300 does not
  // count in the first two passes. It starts to count when the west takes the province back before
  // the third.
  Province(2).SetController(m_East);
  Province(2).SetNationalism(CFixedPoint::FromRaw(300));
  Read(Province(3), "manpower = 2.500\n");
  Province(3).SetNationalism(CFixedPoint::FromRaw(400));
  Province(3).CreatePort(11);
  Province(3).SetNavalBaseLevel(CFixedPoint(1));
  Province(3).SetBlockaded(true);
  Province(3).BuildBuilding(Type("infrastructure"), CFixedPoint(2), false);
  // Lasts through the first two passes, which run within the same hour, and ends in the third,
  // after the clock has moved on by one hour.
  Province(3).AddTimedModifier("fever", 0);
  Read(Province(4), "revolt_risk = 2\n");
  Province(4).AddTimedModifier("unrest", -1);
  Province(4).BuildBuilding(Type("radar_station"), CFixedPoint(1), false);
  CEconomyBuildingTemplate shipyard("shipyard", 1);
  shipyard.ReadFile(*MakeReader("type = special_building modifier = { naval_capacity = 4 }"));
  Province(5).GetProvinceEconomy().SetSpecialBuilding(std::make_unique<CSpecialBuilding>(&shipyard));
  Read(Province(7), "manpower = 1\nrevolt_risk = 1\n");
  Province(7).AddTimedModifier("fever", -1);
  Province(7).AddTimedModifier("unrest", 5);
  COwnerArea::BuildAllAreas();

  auto recompute = [this](const char* title)
  {
    std::string out = std::string("== ") + title + "\n";
    // Every province is recomputed before any is described, so the text shows the finished world
    // and not a half-updated one. Id 0 is left out.
    for (int32_t id = 1; id < m_Map->GetProvinceCount(); ++id)
      Province(id).UpdateModifiers();
    for (int32_t id = 1; id < m_Map->GetProvinceCount(); ++id)
      out += Describe(Province(id));
    return out;
  };
  std::string text = recompute("first");
  // Nothing changes between these two passes, so this one shows whether a recompute starts afresh
  // or piles values and contributors on top of the old ones.
  text += recompute("again");
  // The sources change: scaled ones come and go, the 0-day timed one ends, the occupation ends.
  Read(Province(3), "manpower = 0\n");
  Read(Province(5), "manpower = 1.250\nrevolt_risk = 3\n");
  Province(5).SetNationalism(CFixedPoint::FromRaw(200));
  Province(2).SetController(m_West);
  Province(3).SetBlockaded(false);
  LaterBy(1);
  // The controller of province 2 and the blockade of province 3 have changed, so the areas are
  // built again before the third pass.
  COwnerArea::BuildAllAreas();
  text += recompute("changed");
  ExpectGolden("province/provincemodifiers_world.txt", text);
  // The special building refers to the local shipyard template and must be gone before that
  // template is destroyed at the end of the test.
  Province(5).GetProvinceEconomy().SetSpecialBuilding(nullptr);
}
} // namespace
