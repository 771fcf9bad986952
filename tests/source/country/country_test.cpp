#include "country/country.h"

#include "application/localisation.h"
#include "log/logcategories.h"
#include "config/directorysettings.h"
#include "core/byteblob.h"
#include "files/virtualfilesystem.h"
#include "province/province.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/testfolders.h"
#include "text/textdatabase.h"
#include "support/values.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::string Letters(const CCountryTag& tag) { return tag.GetTag(); }

TEST(CountryTagTest, AValueOfThreeLettersAndAnIndexWhoseIdentityIsTheIndex)
{
  const CCountryTag tag("GERMANY", 7);
  EXPECT_EQ(Letters(tag), "GER") << "three letters are kept";
  EXPECT_EQ(tag.GetIndex(), 7);
  EXPECT_EQ(Letters(CCountryTag("AB", 2)), "AB") << "a shorter text ends the letters";
  EXPECT_EQ(CCountryTag("ABC", 3), CCountryTag("XYZ", 3)) << "the index decides";
  EXPECT_FALSE(CCountryTag("ABC", 3) == CCountryTag("ABC", 4));

  EXPECT_EQ(Letters(NULL_COUNTRY_TAG), "---");
  EXPECT_EQ(NULL_COUNTRY_TAG.GetIndex(), 0);
  EXPECT_FALSE(CCountryTag().IsValid());
  EXPECT_TRUE(tag.IsValid());
  EXPECT_FALSE(CCountryTag("XXX", 0).IsValid());

  struct SCase
  {
    const char* letters;
    bool real;
  };
  for (const SCase& c : {SCase{"REB", false}, SCase{"reb", false}, SCase{"REA", true}, SCase{"---", true}})
    EXPECT_EQ(CCountryTag(c.letters, 5).IsReal(), c.real) << c.letters;
  EXPECT_TRUE(IsRebelTag(CCountryTag("REB", 0)));
  EXPECT_EQ(CCountryTag("ZZZ", 9).GetCountry(), nullptr) << "outside the table";
}

// A data folder with country files, read through a countries.txt held in memory.
class CountryTableTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(MountDataAndWrite("countrytable_"));
    CCountryDataBase::GetInstance()->Clear();
  }
  void TearDown() override
  {
    CCountryDataBase::DestroyInstance();
    CreateTextDatabase(CByteBlob(), 1);
    Unmount();
  }

  static CCountryDataBase& Table() { return *CCountryDataBase::GetInstance(); }
  void Read(const std::string& countries)
  {
    auto reader = MakeReader(countries, false, "countries.txt");
    Table().ReadCountries(*reader);
  }
  void ReadColors(const std::string& colors)
  {
    auto reader = MakeReader(colors, false, "country_colors.txt");
    Table().ReadColors(*reader);
  }
  static CCountryTag Tag(const char* text) { return Table().GetCountryByTag(text); }
};

TEST_F(CountryTableTest, TagsAreFoundByTheirFirstThreeLettersInAnyCase)
{
  for (const char* file : {"germany", "france", "rebels", "other", "none"})
    Put(std::string("common/countries/") + file + ".txt", "color = { 1 2 3 }\r\n");
  RecordingLog log({LOG_ERROR});
  Read("GER = \"countries/germany.txt\"\n"
       "FRA = \"countries/france.txt\"\n"
       "REB = \"countries/rebels.txt\"\n"
       "GER = \"countries/other.txt\"\n"
       "ger = \"countries/other.txt\"\n"
       "--- = \"countries/none.txt\"\n"
       "xxx = \"countries/none.txt\"\n"
       "GERM = \"countries/other.txt\"\n"
       "DE = \"countries/other.txt\"\n");

  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"Duplicate Country Tag - GER",
                                                           "Duplicate Country Tag - ger",
                                                           "Reserved Country Tag - ---", "Reserved Country Tag - xxx"}));
  ASSERT_EQ(Table().GetCountryCount(), 4) << "the null country, GER, FRA and REB";
  struct SLookUp
  {
    const char* text;
    const char* letters;
    int32_t index;
  };
  for (const SLookUp& c : {SLookUp{"GER", "GER", 1}, SLookUp{"ger", "GER", 1}, SLookUp{"GERMANY", "GER", 1},
                           SLookUp{"gEr", "GER", 1}, SLookUp{"fra", "FRA", 2}, SLookUp{"REB", "REB", 3},
                           SLookUp{"XXX", "XXX", 0}, SLookUp{"xxx", "XXX", 0}, SLookUp{"---", "---", 0},
                           SLookUp{"DE", "---", 0}, SLookUp{"", "---", 0}, SLookUp{"ITA", "---", 0},
                           SLookUp{"GE", "---", 0}})
  {
    const CCountryTag tag = Tag(c.text);
    EXPECT_EQ(Letters(tag), c.letters) << c.text;
    EXPECT_EQ(tag.GetIndex(), c.index) << c.text;
  }
  EXPECT_FALSE(Tag("XXX").IsValid());

  // The first GER keeps its file; the refused entries added no country, name or file.
  EXPECT_EQ(Table().GetCountryFile(1), CString("common/countries/germany.txt"));
  EXPECT_EQ(Table().GetCountryFile(0), CString());
  EXPECT_EQ(Table().GetCountryName(0), CString("Null"));
  EXPECT_EQ(Table().GetCountryAdjective(0), CString("Null"));
  EXPECT_EQ(Table().GetCountryName(4), CString());
  EXPECT_EQ(Table().GetCountryFile(4), CString());
  for (int32_t index = 0; index < Table().GetCountryCount(); ++index)
  {
    const CCountry* country = Table().GetCountry(index);
    EXPECT_EQ(country->GetCountryTag().GetIndex(), index);
    EXPECT_TRUE(index == 0 || country->HasColor()) << index;
  }
}

TEST_F(CountryTableTest, EveryCountryGetsOneEntryPerCountryInItsLists)
{
  Put("common/a.txt", "color = { 1 2 3 }\n");
  Read("AAA = \"a.txt\"\nBBB = \"a.txt\"\nCCC = \"a.txt\"\n");
  const int32_t count = Table().GetCountryCount();
  ASSERT_EQ(count, 4);
  for (int32_t index = 0; index < count; ++index)
  {
    const CCountry& country = *Table().GetCountry(index);
    ASSERT_EQ(country.GetDiplomacyList().size(), static_cast<size_t>(count));
    EXPECT_EQ(country.GetNeighbourFlags().size(), static_cast<size_t>(count));
    EXPECT_EQ(country.GetPerCountryValues().size(), static_cast<size_t>(count));
    ASSERT_EQ(country.GetSpyPresenceList().size(), static_cast<size_t>(count));
    for (int32_t other = 0; other < count; ++other)
    {
      const CSpyPresence& spies = country.GetSpyPresenceList()[static_cast<size_t>(other)];
      EXPECT_EQ(country.GetDiplomacyList()[static_cast<size_t>(other)]->GetTarget().GetIndex(), other);
      EXPECT_EQ(spies.GetTarget().GetIndex(), other);
      EXPECT_EQ(spies.GetOwner().GetIndex(), index);
      // At home the spies hunt the others'.
      EXPECT_EQ(spies.GetPriority(), other == index ? 1 : 0);
      EXPECT_EQ(spies.GetMission(), other == index ? SPYMISSION_COUNTER_ESPIONAGE : SPYMISSION_NONE);
    }
  }

  // A second reading replaces the table rather than adding to it.
  Read("DDD = \"a.txt\"\n");
  EXPECT_EQ(Table().GetCountryCount(), 2);
  EXPECT_EQ(Table().GetCountry(1)->GetDiplomacyList().size(), 2u);
  EXPECT_FALSE(Tag("AAA").IsValid());
}

TEST_F(CountryTableTest, MissingColorsAndUnreadableFilesAreReportedAndTheCountriesStay)
{
  Put("common/colored.txt", "color = { 1 2 3 }\n");
  Put("common/plain.txt", "\n");
  Put("common/odd.txt", "color = { 1 2 3 }\ncapital = 5\n");
  RecordingLog log;
  Read("ONE = \"plain.txt\"\n"    // index 1: never checked
       "TWO = \"colored.txt\"\n"
       "THR = \"plain.txt\"\n"
       "FOU = \"missing.txt\"\n"
       "FIV = \"../outside.txt\"\n"
       "SIX = { }\n"
       "SEV = \"odd.txt\"\n");
  ASSERT_EQ(Table().GetCountryCount(), 8) << "a country keeps its place whatever its file";
  EXPECT_EQ(Letters(Table().GetCountry(4)->GetCountryTag()), "FOU");
  EXPECT_EQ(Table().GetCountryFile(5), CString()) << "a refused path is not kept";
  EXPECT_TRUE(Table().GetCountry(7)->HasColor()) << "the key it does not read yet is skipped";

  const std::vector<std::string> errors = log.TrimmedTexts(LOG_ERROR);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Country file of FOU cannot be read: common/missing.txt",
                        "Country file of FIV refused: \"../outside.txt\"",
                        "THR has no color defined. ",
                        "FOU has no color defined. ",
                        "FIV has no color defined. ",
                        "SIX has no color defined. ",
                    }));
  bool reportedKey = false;
  for (const std::string& line : log.FirstLines())
    reportedKey = reportedKey || line.find("capital") != std::string::npos;
  EXPECT_TRUE(reportedKey) << "a key a country does not read is reported";
}

TEST_F(CountryTableTest, ColorFileGivesEachCountryItsThreeColours)
{
  Put("common/a.txt", "color = { 1 2 3 }\n");
  Read("AAA = \"a.txt\"\nBBB = \"a.txt\"\n");
  RecordingLog log({LOG_ERROR});
  ReadColors("AAA = { color1 = { 255 0 0 } color2 = { 0 255 0 } color3 = { 0 0 255 } }\n"
             "bbb = { color3 = { 0 0 255 } color1 = { 255 0 0 } }\n"
             "ZZZ = { color1 = { 0 255 0 } }\n"
             "XXX = { color2 = { 255 0 0 } }\n");
  const CCountry& first = *Tag("AAA").GetCountry();
  EXPECT_FLOAT_EQ(first.GetColor(0).GetRed(), 1.0f);
  EXPECT_FLOAT_EQ(first.GetColor(1).GetGreen(), 1.0f);
  EXPECT_FLOAT_EQ(first.GetColor(2).GetBlue(), 1.0f);
  EXPECT_FLOAT_EQ(first.GetColor(2).GetRed(), 0.0f);
  const CCountry& second = *Tag("BBB").GetCountry();
  EXPECT_FLOAT_EQ(second.GetColor(0).GetGreen(), 0.0f) << "keys are read in any order";
  EXPECT_FLOAT_EQ(second.GetColor(2).GetRed(), 0.0f);
  EXPECT_TRUE(second.GetColor(1).IsOpaqueWhite()) << "a colour not given stays white";
  EXPECT_FLOAT_EQ(Table().GetCountry(0)->GetColor(1).GetGreen(), 0.0f) << "XXX colours the null country";
  EXPECT_TRUE(Table().GetCountry(0)->GetColor(0).IsOpaqueWhite()) << "ZZZ did not reach it";
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{"Colors of an unknown country skipped: ZZZ"});
}

TEST_F(CountryTableTest, EnemiesAreCountriesAtWarAndTheRebelsButNeverTheCountryItself)
{
  for (const char* tag : {"AAA", "BBB", "CCC", "REB"})
    Table().AddCountry(tag);
  const CCountryTag a = Tag("AAA");
  const CCountryTag b = Tag("BBB");
  const CCountryTag c = Tag("CCC");
  const CCountryTag rebels = Tag("REB");
  a.GetCountry()->SetAtWarWith(b, true);
  struct SCase
  {
    CCountryTag country;
    CCountryTag other;
    bool enemy;
  };
  for (const SCase& s : {SCase{a, b, true}, SCase{b, a, true}, SCase{a, c, false}, SCase{a, a, false},
                         SCase{rebels, rebels, false}, SCase{rebels, a, true}, SCase{c, rebels, true},
                         SCase{a, NULL_COUNTRY_TAG, false}, SCase{rebels, NULL_COUNTRY_TAG, true}})
    EXPECT_EQ(s.country.GetCountry()->IsEnemy(s.other), s.enemy)
        << Letters(s.country) << " toward " << Letters(s.other);

  CCountryList list;
  EXPECT_FALSE(list.IsEnemy(a)) << "an empty list";
  list.Append(c);
  list.Append(a);
  EXPECT_FALSE(list.IsEnemy(a)) << "itself and a country at peace";
  EXPECT_TRUE(list.IsEnemy(b));
  EXPECT_TRUE(list.IsEnemy(rebels));
}

TEST_F(CountryTableTest, RelationsOutsideTheTableReadNeutralAndKeepNothing)
{
  CCountry& country = *Table().AddCountry("AAA");
  const CCountryTag outside("ZZZ", 40);
  country.GetRelation(outside).SetMilitaryAccess(true);
  country.SetAtWarWith(outside, true);
  EXPECT_FALSE(country.GetRelation(outside).HasMilitaryAccess());
  EXPECT_FALSE(country.IsAtWarWith(outside));
  EXPECT_FALSE(std::as_const(country).GetRelation(outside).HasWar());
  EXPECT_EQ(country.GetSpyPresence(outside), nullptr);
  EXPECT_EQ(country.GetDiplomacyList().size(), 2u) << "nothing grew";

  // A country added later gives every list one more entry.
  const CCountryTag later = Table().AddCountry("BBB")->GetCountryTag();
  country.GetRelation(later).SetMilitaryAccess(true);
  EXPECT_TRUE(country.GetRelation(later).HasMilitaryAccess());
  EXPECT_EQ(later.GetCountry()->GetSpyPresence(later)->GetMission(), SPYMISSION_COUNTER_ESPIONAGE);
}

TEST_F(CountryTableTest, SwappingExchangesTheCountriesAndNothingElse)
{
  Table().AddCountry("AAA");
  Table().AddCountry("BBB");
  CCountry* first = Table().GetCountry(1);
  CCountry* second = Table().GetCountry(2);
  Table().SwapCountries(1, 2);
  EXPECT_EQ(Table().GetCountry(1), second);
  EXPECT_EQ(Table().GetCountry(2), first);
  EXPECT_EQ(Tag("AAA").GetIndex(), 1) << "the hash is left as it was";
  Table().SwapCountries(1, 9);
  EXPECT_EQ(Table().GetCountry(1), second) << "an index outside the table changes nothing";
}

TEST_F(CountryTableTest, ProvinceOwnersAndControllersKeepTheCountriesLists)
{
  const CCountryTag first = Table().AddCountry("ABC")->GetCountryTag();
  const CCountryTag second = Table().AddCountry("REB")->GetCountryTag();
  CProvince province(4, nullptr);
  province.SetOwner(first);
  province.SetController(first);
  province.SetController(second);
  EXPECT_EQ(Values(first.GetCountry()->GetOwnedProvinces()), std::vector<int32_t>{4});
  EXPECT_TRUE(first.GetCountry()->GetControlledProvinces().IsEmpty());
  EXPECT_EQ(Values(second.GetCountry()->GetControlledProvinces()), std::vector<int32_t>{4});
  province.SetOwner(NULL_COUNTRY_TAG);
  EXPECT_TRUE(first.GetCountry()->GetOwnedProvinces().IsEmpty());
  EXPECT_TRUE(Table().GetCountry(0)->GetOwnedProvinces().IsEmpty()) << "the null country keeps no list";
  province.Reset();
  EXPECT_TRUE(second.GetCountry()->GetControlledProvinces().IsEmpty()) << "a reset leaves the lists too";
}

// The sample world's countries, read as the game reads them, with their localised names.
class SampleCountriesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString data(KESTREL_DATA_DIR);
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
    ASSERT_TRUE(LoadLocalisation(*CreateDirectorySettings(), 1));
  }
  void TearDown() override
  {
    CCountryDataBase::DestroyInstance();
    CreateTextDatabase(CByteBlob(), 1);
    DestroyDirectorySettings();
    VirtualFileSystem::Shutdown();
  }
};

TEST_F(SampleCountriesTest, ReadWithoutAnErrorLine)
{
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  table.ReadCountries(*std::make_unique<ScriptReader>(new TextLexer(CString("common/countries.txt")),
                                                      CString(ScriptReader::FALLBACK_FILE_NAME), true));
  table.ReadColors(*std::make_unique<ScriptReader>(new TextLexer(CString("common/country_colors.txt")),
                                                   CString(ScriptReader::FALLBACK_FILE_NAME), true));
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{});
  ASSERT_GE(table.GetCountryCount(), 5) << "three or four countries and the rebels";
  EXPECT_TRUE(IsRebelTag(table.GetCountryByTag("REB")));
  for (int32_t index = 1; index < table.GetCountryCount(); ++index)
  {
    const CCountry& country = *table.GetCountry(index);
    const CCountryTag& tag = country.GetCountryTag();
    EXPECT_TRUE(country.HasColor()) << tag.GetTag();
    EXPECT_NE(tag.GetName(), CString(tag.GetTag())) << "a localised name";
    EXPECT_NE(tag.GetAdjective(), CString(tag.GetTag()) + "_ADJ") << "a localised adjective";
    EXPECT_FALSE(country.GetColor(0).IsOpaqueWhite()) << tag.GetTag();
  }
}
} // namespace
