/*
 * Reads continents, trees and regions from short script texts and checks the objects, log lines
 * and region figures that come out. The first test uses a bare CMap; the others share RegionTest,
 * whose SetUp fills the country and text databases, reads the regions and then hands out owners.
 * Each of those tests then changes provinces, or takes them as set up, and asks regions to name,
 * rank, collect or recount. The databases are reached through global access and outlive a test, so
 * TearDown empties them to keep countries and texts from leaking into the next one.
 */
#include "map/region.h"

#include "core/byteblob.h"
#include "country/country.h"
#include "economy/economybuildings.h"
#include "log/logcategories.h"
#include "map/continent.h"
#include "map/tree.h"
#include "province/province.h"
#include "script/keywords.h"
#include "source/map/maptestaccess.h"
#include "state/currentgamestate.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/values.h"
#include "text/textdatabase.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Puts the header row in front, so a caller gives just rows of key and text, each closed by a
// semicolon and a line break. The texts stay loaded after the return, which is why TearDown puts
// an empty table in their place.
void LoadTexts(const std::string& rows)
{
  const std::string table = "#CODE;ENGLISH;\n" + rows;
  CreateTextDatabase(CByteBlob(table.data(), static_cast<uint32_t>(table.size())), 1);
}

TEST(ContinentAndTreeTest, FilesGiveOneObjectPerKeyInOrder)
{
  // Created before the files are read, so that it catches the lines the readers log.
  RecordingLog log;
  CMap map;
  // Sized so that province 5, the highest id in the text below, exists.
  MapTestAccess::Define(map, 6, {});
  auto continents = MakeReader("westland = { 3 1 2 }\nLake = { 4 }\nlake = { 5 }\nempty = { }\n", false,
                               "continent.txt");
  map.ReadContinents(*continents);
  const auto& list = map.GetContinentList();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(Values(list[0]->GetProvinces()), (std::vector<int32_t>{3, 1, 2}));
  EXPECT_TRUE(list[1]->IsNotLake()) << "letter case counts";
  EXPECT_FALSE(list[2]->IsNotLake());
  // A continent without provinces still becomes an object and takes a place in the list, so its
  // log line below carries #3.
  EXPECT_TRUE(list[3]->GetProvinces().IsEmpty());
  EXPECT_TRUE(list[3]->GetColor().IsOpaqueWhite());
  // The number after # is the place in the list, counted from 0. The count and the word after it
  // run together in the log text, as in "3province".
  EXPECT_TRUE(log.Contains("Continent #0 name = westland with 3province assigned.\n"));
  EXPECT_TRUE(log.Contains("Continent #3 name = empty with 0province assigned.\n"));

  auto trees = MakeReader("oak = { texture = \"oak.dds\" tree_density = 0.125 }\n"
                          "pine = { texture = \"pine.dds\" }\n"
                          "birch = { colour = 3 tree_density = 0.5 }\n",
                          false, "trees.txt");
  map.ReadTrees(*trees);
  const std::vector<CTree*> kinds = map.GetTrees();
  ASSERT_EQ(kinds.size(), 3u);
  // 0.125 and 0.5 are exact in binary, so the floats can be compared with plain equality.
  EXPECT_EQ(kinds[0]->GetDensity(), 0.125f);
  EXPECT_EQ(kinds[1]->GetDensity(), 1.0f) << "no tree_density";
  EXPECT_EQ(kinds[1]->GetTexture(), CString("pine.dds"));
  EXPECT_EQ(kinds[2]->GetDensity(), 0.5f) << "the unknown key is passed over, what follows is read";
  EXPECT_TRUE(log.Contains("Tree #1 name = pine with texture pine.dds added.\n"));
  // One error line is expected for the whole file: neither pine's absent tree_density nor birch's
  // absent texture may add a report beside the one for the unknown key.
  int32_t reported = 0;
  for (const SLoggedLine& line : log.Lines())
    reported += line.category == LOG_KESTREL_ERROR && line.text.find("trees.txt") != std::string::npos;
  EXPECT_EQ(reported, 1);
}

// Five provinces, two countries, and regions read as the region file gives them.
class RegionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CCountryDataBase::GetInstance()->Clear();
    m_First = CCountryDataBase::GetInstance()->AddCountry("AAA")->GetCountryTag();
    m_Second = CCountryDataBase::GetInstance()->AddCountry("BBB")->GetCountryTag();
    // Of the region keys, named_region alone has a text. PROV3 names province 3, the one member of
    // second_region, and MAP_REGION_NAME is the pattern whose $NAME$ is filled in for a region
    // without a text.
    LoadTexts("named_region;The North;\nMAP_REGION_NAME;Region of $NAME$;\nPROV3;Amberton;\n");
    MapTestAccess::Build(m_Map, 6, {}, {"12345"});
    // Province 2 is in both named_region and extra_region. The file names named_region first, and
    // the tests of region lists and ranks depend on that order.
    auto reader = MakeReader("named_region = { 1 2 }\nsecond_region = { 3 }\nthird_region = { 4 }\n"
                             "empty_region = { }\nextra_region = { 2 5 }\n",
                             false, "region.txt");
    m_Map.ReadRegions(*reader);
    // Works on the regions just read, so it has to follow ReadRegions.
    m_Map.AssignRegions();
    // The owner's order reaches the second region first; an owner change gives control too.
    for (const int32_t id : {3, 1, 2, 4})
      Province(id).SetOwner(m_First);
    // Held by the first, owned by no one: an unowned province takes its controller as owner.
    Province(5).SetController(m_First);
    Province(5).SetOwner(NULL_COUNTRY_TAG);
  }

  void TearDown() override
  {
    CreateTextDatabase(CByteBlob(), 1);
    CCountryDataBase::GetInstance()->Clear();
    CEconomyBuildingTemplateDataBase::GetInstance()->Clear();
  }

  CProvince& Province(int32_t id) { return *m_Map.GetProvince(id); }
  CRegion& Region(const char* key) { return *m_Map.GetRegion(key); }

  // Puts a new building into the economy or the special slot of the province and returns it
  // through the base type. Each call makes a template of its own, so two buildings with
  // templateIndex 7 share the index but not the template object. Level 0 with progress false gives
  // a building that fills its slot yet is neither standing nor under construction.
  CEconomyBuilding* Build(int32_t id, bool special, int32_t templateIndex, int32_t level, bool progress)
  {
    auto buildingTemplate = std::make_unique<CEconomyBuildingTemplate>("building" + CString(templateIndex), templateIndex);
    buildingTemplate->ReadFile(*MakeReader(special ? "type = special_building" : "type = economy_building"));
    // Stored before the building is made, because the building gets a raw pointer to the template.
    m_Templates.push_back(std::move(buildingTemplate));
    CProvinceEconomy& economy = Province(id).GetProvinceEconomy();
    CEconomyBuilding* made = nullptr;
    if (special)
    {
      economy.SetSpecialBuilding(std::make_unique<CSpecialBuilding>(m_Templates.back().get()));
      made = economy.GetSpecialBuilding();
    }
    else
    {
      economy.SetEconomyBuilding(std::make_unique<CEconomyBuilding>(m_Templates.back().get()));
      made = economy.GetEconomyBuilding();
    }
    made->SetCurrent(CFixedPoint(level));
    made->SetInProgress(progress);
    return made;
  }

  // Sets the two amounts a region's GDP adds up. They are whole units: services 2 and income 1
  // make 3, which is 3000 in raw form.
  void SetGdp(int32_t id, int32_t services, int32_t income)
  {
    Province(id).GetProvinceEconomy().SetServices(CFixedPoint(services));
    Province(id).GetProvinceEconomy().SetIncome(CFixedPoint(income));
  }

  CMap m_Map;
  CCountryTag m_First;
  CCountryTag m_Second;
  // Owns the templates the buildings point to. Growth of the vector moves the unique_ptrs but not
  // the templates, so pointers given out earlier stay valid.
  std::vector<std::unique_ptr<CEconomyBuildingTemplate>> m_Templates;
};

TEST_F(RegionTest, IdsInFileOrderAndTheProvincesRegionLists)
{
  ASSERT_EQ(m_Map.GetRegionList().size(), 5u);
  // Ids count from 0 in file order, so the third region has id 2.
  EXPECT_EQ(Region("third_region").GetID(), 2);
  EXPECT_EQ(Values(Region("extra_region").GetProvinces()), (std::vector<int32_t>{2, 5}));
  // A province lists its regions in file order, whatever place it has inside each of them.
  EXPECT_EQ(Province(2).GetRegions(), (std::vector<CRegion*>{&Region("named_region"), &Region("extra_region")}));

  MemoryWriter out(false);
  Region("extra_region").WriteMembers(out.Writer());
  // The spaces at both ends belong to the written form.
  EXPECT_EQ(out.Bytes(), " 2 5 ");
}

TEST_F(RegionTest, ANameThatIsOnlyTheKeyBorrowsTheFirstProvincesName)
{
  // Three cases: a text for the key is used as it is; without one, the pattern takes the first
  // province's name, here province 3; with neither text nor province, the key itself remains.
  EXPECT_EQ(Region("named_region").GetName(), CString("The North"));
  EXPECT_EQ(Region("second_region").GetName(), CString("Region of Amberton"));
  EXPECT_EQ(Region("empty_region").GetName(), CString("empty_region"));
}

TEST_F(RegionTest, GdpAndTheRankAmongTheOwnersRegions)
{
  SetGdp(1, 2, 1);
  SetGdp(2, 1, 1); // named_region: 5
  SetGdp(3, 4, 1); // second_region: 5, reached first
  SetGdp(4, 6, 1); // third_region: 7
  // 1500 raw is 1.5, so the sum is 2 + 1 + 1 + 1.5 = 5.5. The half unit shows that fractions
  // survive the addition.
  Province(2).GetProvinceEconomy().SetIncome(CFixedPoint::FromRaw(1500));
  EXPECT_EQ(Region("named_region").GetRegionGDP().GetRaw(), 5500);
  Province(2).GetProvinceEconomy().SetIncome(CFixedPoint(1));
  EXPECT_EQ(Region("named_region").GetRegionGDP().GetRaw(), 5000);

  // Rank 1 is the highest GDP: third_region with 7 comes before the two regions with 5. SetUp gave
  // out province 3 before province 1, so the owner reaches second_region ahead of named_region.
  EXPECT_EQ(Region("third_region").GetEconomyRank(), 1);
  EXPECT_EQ(Region("second_region").GetEconomyRank(), 2) << "equal GDP: the region reached first ranks higher";
  EXPECT_EQ(Region("named_region").GetEconomyRank(), 3);
  EXPECT_EQ(Region("extra_region").GetEconomyRank(), 3) << "no province of the owner has it as its region";
  // With no province there is no owner to rank under, and the result is 0 rather than a place.
  EXPECT_EQ(Region("empty_region").GetEconomyRank(), 0);
  EXPECT_EQ(Region("empty_region").GetRegionGDP().GetRaw(), 0);

  CRegionGDPComparer descending(true);
  CRegionGDPComparer ascending(false);
  EXPECT_TRUE(descending(&Region("third_region"), &Region("named_region")));
  EXPECT_FALSE(ascending(&Region("third_region"), &Region("named_region")));
  // Equal GDP, 5 and 5, must compare as false, since a sort needs a strict order.
  EXPECT_FALSE(ascending(&Region("second_region"), &Region("named_region")));
}

TEST_F(RegionTest, BuildingsByKindLevelAndCountry)
{
  CEconomyBuilding* building = Build(1, false, 7, 0, true); // under construction at level 0
  CEconomyBuilding* idle = Build(2, false, 7, 0, false);    // neither standing nor building
  CEconomyBuilding* special = Build(1, true, 9, 1, false);
  Province(1).GetProvinceEconomy().GetSpecialBuilding()->SetCountry(m_First);
  // Province 2 is held by the second country, which keeps its own timed special building there.
  Province(2).SetController(m_Second);
  CEconomyBuilding* timed = Build(2, true, 9, 0, true);
  // SetCountry is reached through the special slot, as Build returns the base type.
  Province(2).GetProvinceEconomy().GetSpecialBuilding()->SetCountry(m_Second);
  Province(2).SetTimedSpecialBuilding(true);

  std::vector<CEconomyBuilding*> found;
  // The idle building of province 2 is left out: at level 0 a building is collected just when it
  // is in progress.
  Region("named_region").CollectBuildings(found, KEYWORD_ECONOMY_BUILDING);
  EXPECT_EQ(found, std::vector<CEconomyBuilding*>{building});
  found.clear();
  Region("named_region").CollectAllBuildings(found);
  // Buildings come in the region's province order, and within a province the economy building
  // precedes the special one.
  EXPECT_EQ(found, (std::vector<CEconomyBuilding*>{building, special, timed}));
  found.clear();
  Region("named_region").CollectBuildings(found, KEYWORD_SPECIAL_BUILDING);
  EXPECT_EQ(found, (std::vector<CEconomyBuilding*>{special, timed}));

  // The first country controls province 1; province 2 passes for it only through a timed special
  // building of its own controller, which the first country is not: it passes for the second as well.
  found.clear();
  Region("named_region").CollectBuildingsOfCountry(found, KEYWORD_ALL, m_First);
  EXPECT_EQ(found, (std::vector<CEconomyBuilding*>{building, special, timed}));
  // Counts special in province 1 and timed in province 2. Once the flag is off, province 2 no
  // longer passes for the first country and 1 is left.
  EXPECT_EQ(Region("named_region").GetNumOfSpecBuildings(m_First), 2);
  Province(2).SetTimedSpecialBuilding(false);
  EXPECT_EQ(Region("named_region").GetNumOfSpecBuildings(m_First), 1);
  found.clear();
  Region("named_region").CollectBuildingsOfCountry(found, KEYWORD_ALL, m_Second);
  // With the flag off, province 2 passes for the second country because it is the controller. The
  // idle building is still skipped.
  EXPECT_EQ(found, (std::vector<CEconomyBuilding*>{timed}));

  found.clear();
  // This form does not look at level or progress, so idle is returned here although the calls
  // above skip it.
  Region("named_region").CollectCountryBuildings(found, m_Second);
  EXPECT_EQ(found, (std::vector<CEconomyBuilding*>{idle, timed}));
  EXPECT_EQ(Region("named_region").GetNumOfEcoBuildings(7, m_Second), 1) << "whatever its level";
  // The number is a template index and is matched against special buildings too: 9 finds the one
  // in province 1, while the second country's in province 2 is not counted.
  EXPECT_EQ(Region("named_region").GetNumOfEcoBuildings(9, m_First), 1);
  EXPECT_EQ(Region("named_region").GetNumOfEcoBuildings(3, m_First), 0);
}

// The list is made again each day in the room it has: it follows each day's incomes, grows and shrinks.
TEST_F(RegionTest, TheFactoryOrderFollowsEachDaysIncomesAsFactoriesComeAndGo)
{
  CEconomyBuilding* second = Build(2, false, 1, 1, false);
  second->SetIncome(CFixedPoint(2));
  Build(5, false, 1, 1, false)->SetIncome(CFixedPoint(2));
  CRegion& region = Region("extra_region");
  region.UpdateFactoryProvinces();
  // The order runs from the lowest income to the highest; both are 2 here.
  EXPECT_EQ(region.GetFactoryProvinces(), (std::vector<int32_t>{2, 5})) << "a tie keeps the region's order";
  second->SetIncome(CFixedPoint(5));
  region.UpdateFactoryProvinces();
  EXPECT_EQ(region.GetFactoryProvinces(), (std::vector<int32_t>{5, 2}));
  // Empties the slot, so the next update must drop province 5 from the list instead of keeping
  // yesterday's entry.
  Province(5).GetProvinceEconomy().SetEconomyBuilding(nullptr);
  region.UpdateFactoryProvinces();
  EXPECT_EQ(region.GetFactoryProvinces(), (std::vector<int32_t>{2}));
  EXPECT_EQ(region.GetFactoryProvinces().size(), 1U);
  Build(5, false, 1, 1, false)->SetIncome(CFixedPoint(1));
  region.UpdateFactoryProvinces();
  // The new factory earns 1 against 5 in province 2, so province 5 goes in front although the
  // region lists it second.
  EXPECT_EQ(region.GetFactoryProvinces(), (std::vector<int32_t>{5, 2}));
  Province(2).GetProvinceEconomy().SetEconomyBuilding(nullptr);
  Province(5).GetProvinceEconomy().SetEconomyBuilding(nullptr);
  region.UpdateFactoryProvinces();
  EXPECT_TRUE(region.GetFactoryProvinces().empty());
}

TEST_F(RegionTest, DailyRecountsAndFreeWorkers)
{
  RecordingLog log;
  Build(1, false, 1, 1, false)->SetIncome(CFixedPoint(3));
  Build(2, false, 1, 1, false)->SetIncome(CFixedPoint(2));
  Build(5, false, 1, 1, false)->SetIncome(CFixedPoint(2));
  Region("extra_region").UpdateFactoryCount();
  Region("extra_region").UpdateFactoryProvinces();
  EXPECT_EQ(Region("extra_region").GetNumOfFactories(), 2);
  EXPECT_EQ(Region("extra_region").GetFactoryProvinces(), (std::vector<int32_t>{2, 5}))
      << "an equal value goes after";
  Region("named_region").UpdateFactoryProvinces();
  // Incomes are 3 in province 1 and 2 in province 2, so the region's own order is reversed.
  EXPECT_EQ(Region("named_region").GetFactoryProvinces(), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(Region("third_region").GetNumOfFactories(), 0);

  Province(1).GetPopulation().SetWorkers(10);
  Province(2).GetPopulation().SetWorkers(2);
  Province(2).GetProvinceEconomy().SetFreeWorkers(7);
  Region("named_region").InitFreeWorkers();
  // InitFreeWorkers adds up the population's workers, 10 + 2 = 12. The 7 free workers set on
  // province 2's economy play no part until UpdateFreeWorkers, which logs 7 below.
  EXPECT_EQ(Region("named_region").GetFreeWorkers(), 12);
  EXPECT_TRUE(log.Lines().empty()) << "the workforce log is off";
  {
    // Lives just for this block, so the logging it turns on covers these two calls.
    const ScopedLogSettings debug("debug_log = yes");
    Region("named_region").UpdateFreeWorkers();
    Region("named_region").InitFreeWorkers();
  }
  EXPECT_TRUE(log.Contains("CRegion::UPDATEFreeWorkers The North7\n"));
  EXPECT_TRUE(log.Contains("CRegion::INITFreeWorkers The North12\n"));

  // The sum would be INT32_MAX + 2, beyond what int32_t can hold.
  Province(1).GetPopulation().SetWorkers(INT32_MAX);
  Region("named_region").InitFreeWorkers();
  EXPECT_EQ(Region("named_region").GetFreeWorkers(), INT32_MAX) << "held at the top rather than wrapping";
}
} // namespace
