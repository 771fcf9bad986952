/*
 * Checks operations on a country that reach beyond a plain setter: saving its colour to a file,
 * dated fog of war entries, its member lists, spy cards and names taken from texts. The colour
 * test works on real folders, the others on a small world in memory with its own fixture. Both
 * fixtures fill databases that are shared by the whole process, so each TearDown has to empty them
 * again, users before the things they use, or the next test would start with leftovers.
 */
#include "country/countryoperations.h"

#include "core/byteblob.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "politics/minister.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/politicsgroups.h"
#include "support/recordinglog.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"
#include "support/testfolders.h"
#include "text/textdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A data folder with a country's definition file, read through a countries.txt held in memory; a write folder.
class CountryColorFileTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    // A fatal failure inside a helper only leaves the helper; the macro makes SetUp stop too, so
    // nothing runs on folders that are not mounted.
    ASSERT_NO_FATAL_FAILURE(MountDataAndWrite("countrycolor_"));
    CCountryDataBase::GetInstance()->Clear();
  }
  void TearDown() override
  {
    CCountryDataBase::DestroyInstance();
    CreateTextDatabase(CByteBlob(), 1);
    Unmount();
  }

  // Opened as binary so that line ends come back byte for byte; the test tells \r\n from \n.
  std::string InDataFolder(const std::string& path) const
  {
    std::ifstream in(m_Root / "data" / path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(CountryColorFileTest, TheColourGoesIntoTheWriteFoldersCopyOnTheColorLineAlone)
{
  // Holds near misses on purpose: a comment that mentions the color and a key that merely begins
  // with it must both survive. One line ends in a bare \n, and the real color line is indented and
  // tightly spaced.
  const std::string definition = "graphical_culture = Generic\r\n"
                                 "  color={ 10 20 30 }\r\n"
                                 "# the color of the flag stays\n"
                                 "color_name = \"color\"\r\n";
  Put("common/a.txt", definition);
  // AAA points to a file while BBB is defined in place, which leaves BBB with no file to save to.
  auto reader = MakeReader("AAA = \"a.txt\"\nBBB = { }\n", false, "countries.txt");
  CCountryDataBase::GetInstance()->ReadCountries(*reader);
  const CCountry& country = *CCountryDataBase::GetInstance()->GetCountryByTag("AAA").GetCountry();
  ASSERT_TRUE(country.HasColor());

  ASSERT_TRUE(SaveColorToFile(country));
  EXPECT_EQ(InDataFolder("common/a.txt"), definition) << "the data folder is never written";
  // The color line is written anew, without its indentation and with even spacing. The other lines
  // keep their text, but the bare \n becomes \r\n like the rest.
  EXPECT_EQ(Written("common/a.txt"), "graphical_culture = Generic\r\n"
                                     "color = { 10 20 30 }\r\n"
                                     "# the color of the flag stays\r\n"
                                     "color_name = \"color\"\r\n");
  EXPECT_FALSE(SaveColorToFile(*CCountryDataBase::GetInstance()->GetCountryByTag("BBB").GetCountry()))
      << "a country without a definition file";
}

// Three countries and four provinces in the game state, the sample world's defines current.
class CountryOperationsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"AAA", "BBB", "CCC"});
    // Ids run from 0 without gaps, so a province's place in the vector equals its id.
    for (int32_t id = 0; id <= 3; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1940.6.1.12"));
  }
  void TearDown() override
  {
    // The order matters: countries and game state go first because they refer to provinces, and
    // only then are the provinces freed and the databases and defines dropped.
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    ReleaseLuaAIState();
    VirtualFileSystem::Shutdown();
  }

  static CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance()->GetCountryByTag(letters); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(CountryOperationsTest, ASecondFogOfWarRemovalForOneTargetMovesTheDateOfItsEntry)
{
  CCountry& country = Country("AAA");
  RemoveFogOfWar(country, Tag("BBB"), 10);
  RemoveFogOfWar(country, Tag("CCC"), 5);
  // Days count from the current date and not from the entry's old one: June 1 plus 30 gives July
  // 1, where adding to the first entry's June 11 would give July 11.
  RemoveFogOfWar(country, Tag("BBB"), 30);
  const auto& entries = country.GetRemoveFow();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->GetId(), Tag("BBB")) << "the moved entry keeps its place";
  EXPECT_EQ(entries[0]->GetDate(), CTorDate::FromText("1940.7.1.12"));
  EXPECT_EQ(entries[1]->GetId(), Tag("CCC"));
  EXPECT_EQ(entries[1]->GetDate(), CTorDate::FromText("1940.6.6.12"));
  EXPECT_TRUE(country.IsFogOfWarRemovedFor(Tag("BBB").GetIndex()));
}

TEST_F(CountryOperationsTest, ARadarProvinceAddedTwiceIsListedOnce)
{
  CCountry& country = Country("AAA");
  // The repeated 2 neither adds an entry nor moves the old one, so the order of first adding stays
  // and a single removal is enough.
  for (const int32_t id : {2, 1, 2})
    country.AddRadarProvince(id);
  std::vector<int32_t> listed;
  for (const int32_t id : country.GetRadarProvinces())
    listed.push_back(id);
  EXPECT_EQ(listed, (std::vector<int32_t>{2, 1}));
  country.RemoveRadarProvince(2);
  EXPECT_FALSE(country.GetRadarProvinces().Contains(2));
  EXPECT_EQ(country.GetRadarProvinces().GetSize(), 1);
}
TEST_F(CountryOperationsTest, EachMemberListRemovalTellsWhetherItRemoved)
{
  CCountry& country = Country("AAA");
  // The unit is a local while the country lives on until TearDown, so both lists it enters must
  // let go of it before the test ends.
  CUnit unit(CUnit::KIND_DIVISION, Tag("AAA"));
  country.AddUnit(&unit);
  country.AddSiloProvince(2);
  country.AppendToInfrastructureList(3);
  country.AddSentExpeditionaryUnit(&unit);
  // Wrapping each removal in a function lets one loop call it twice: the first call must report
  // true, the second false because the entry is gone.
  const struct
  {
    const char* list;
    std::function<bool()> remove;
  } cases[] = {
      {"units", [&] { return country.RemoveUnit(&unit); }},
      {"silos", [&] { return country.RemoveSiloProvince(2); }},
      {"infrastructure", [&] { return country.RemoveFromInfrastructureLists(3); }},
      {"lent units", [&] { return country.RemoveSentExpeditionaryUnit(&unit); }},
  };
  for (const auto& c : cases)
  {
    EXPECT_TRUE(c.remove()) << c.list;
    EXPECT_FALSE(c.remove()) << c.list << ": removed once";
  }
  EXPECT_TRUE(country.GetUnits().IsEmpty());
  EXPECT_TRUE(country.GetSiloProvinces().IsEmpty());
  EXPECT_TRUE(country.GetProvincesByInfrastructure().IsEmpty());
}

TEST_F(CountryOperationsTest, ASpyCardLeavesByIndexAndItsIdFindsTheLastOtherCardOfIt)
{
  CCountry& country = Country("AAA");
  // Plain pointers for comparing only, as the country owns the cards. Indexes 0, 1 and 2 carry the
  // ids 5, 8 and 5.
  CSpyCard* cards[3];
  for (int32_t index = 0; index < 3; ++index)
  {
    auto card = std::make_unique<CSpyCard>(index == 1 ? 8 : 5);
    cards[index] = card.get();
    country.AddSpyCard(std::move(card));
  }
  ASSERT_EQ(country.FindSpyCard(5), cards[2]);

  RecordingLog log({LOG_ERROR});
  // The nearest indexes on either side of the valid range 0 to 2.
  for (const int32_t outside : {-1, 3})
    EXPECT_FALSE(country.RemoveSpyCard(outside)) << outside;
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"Spy card index -1 of AAA is outside its 3 cards",
                                                          "Spy card index 3 of AAA is outside its 3 cards"}));
  EXPECT_EQ(country.GetSpyCards().size(), 3u) << "a refused removal changes nothing";

  // This destroys the card behind cards[2], so that pointer must not be used from here on. Taking
  // the highest index first also leaves the other cards at their places.
  ASSERT_TRUE(country.RemoveSpyCard(2));
  EXPECT_EQ(country.FindSpyCard(5), cards[0]) << "the other card of the id";
  // The card with id 8 moves from index 1 to 0, so an index is good only until the next removal.
  ASSERT_TRUE(country.RemoveSpyCard(0));
  EXPECT_EQ(country.FindSpyCard(5), nullptr);
  EXPECT_EQ(country.FindSpyCard(8), cards[1]);
  ASSERT_EQ(country.GetSpyCards().size(), 1u);
  EXPECT_EQ(country.GetSpyCards()[0].get(), cards[1]);
}

TEST_F(CountryOperationsTest, TheNamesOfTheMapAndTheGovernmentComeFromTheTexts)
{
  ScopedTexts texts("AAA_map;Aland;\n"
                    "republic;Republic;\n"
                    "republic_vassal;Protectorate;\n"
                    "monarchy;Kingdom;\n");
  EXPECT_EQ(std::string(GetMapName(Country("AAA")).GetCharPtr()), "Aland");
  EXPECT_EQ(std::string(GetMapName(Country("BBB")).GetCharPtr()), "BBB_map") << "no text: the key";

  LoadGovernments("republic = { }\nmonarchy = { }\n");
  const CGovernment* republic = &FindGovernment("republic");
  const CGovernment* monarchy = &FindGovernment("monarchy");
  // A puppet's name is looked up under the government's key with "_vassal" added. The monarchy has
  // no such text, so its puppet keeps the plain "Kingdom".
  const struct
  {
    const CGovernment* government;
    bool puppet;
    const char* name;
  } cases[] = {
      {republic, false, "Republic"},
      {republic, true, "Protectorate"},
      {monarchy, true, "Kingdom"},
  };
  CCountry& country = Country("AAA");
  for (const auto& c : cases)
  {
    country.SetGovernment(*c.government);
    country.SetPuppet(c.puppet);
    EXPECT_EQ(std::string(GetGovernmentName(country).GetCharPtr()), c.name) << c.puppet;
  }
  // The country outlives the governments loaded here, so it is handed the null government before
  // their database is destroyed.
  country.SetPuppet(false);
  country.SetGovernment(*CNullGovernment::GetInstance());
  DestroyPoliticsDatabases();
}

TEST_F(CountryOperationsTest, ClearedTextVariablesAreEmpty)
{
  CCountry& country = Country("AAA");
  // Makes sure there is something to clear; otherwise the check for emptiness below would pass
  // without proving anything.
  ASSERT_FALSE(country.GetTextVariables().empty());
  ClearTextVariables(country);
  EXPECT_TRUE(country.GetMinisterTextVariables().empty()) << "no position beyond the first: nothing appended";
  DestroyPoliticsDatabases();
}
} // namespace
