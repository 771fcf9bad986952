/*
 * Tests the country tag, the country table and the country record with its saved block. The table
 * tests read country lists held in memory, whose files lie in a temporary folder, and check
 * lookups, refusals and reports. The record tests build a world without files, fill a country
 * through its setters, write its block as text or binary, read the block into a country and
 * compare bytes, values and log lines. The databases, the game state and the id counters are
 * shared by the process, so each fixture clears what it uses and the order of the teardown
 * matters.
 */
#include "country/country.h"
#include "country/divisiontemplate.h"

#include "application/localisation.h"
#include "config/directorysettings.h"
#include "config/settings.h"
#include "core/byteblob.h"
#include "diplomacy/diplomaticactions.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/distributionsetting.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "map/convoyshipcount.h"
#include "nuclear/doomsdayclock.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "state/player.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/givenmission.h"
#include "support/golden.h"
#include "support/ideologies.h"
#include "support/politicsgroups.h"
#include "support/recordinglog.h"
#include "support/relations.h"
#include "support/samplepolitics.h"
#include "support/scriptio.h"
#include "support/testfolders.h"
#include "support/unittypes.h"
#include "support/values.h"
#include "support/wars.h"
#include "technology/technology.h"
#include "text/textdatabase.h"
#include "types/graphicalculturetype.h"
#include "unit/deployment.h"
#include "unit/leader.h"
#include "unit/unit.h"
#include "unit/unitbase.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <map>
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
  // Two tags with different letters but the same index are equal, so the letters cannot be used to
  // tell countries apart in a comparison.
  EXPECT_EQ(CCountryTag("ABC", 3), CCountryTag("XYZ", 3)) << "the index decides";
  EXPECT_FALSE(CCountryTag("ABC", 3) == CCountryTag("ABC", 4));

  EXPECT_EQ(Letters(NULL_COUNTRY_TAG), "---");
  EXPECT_EQ(NULL_COUNTRY_TAG.GetIndex(), 0);
  EXPECT_FALSE(CCountryTag().IsValid());
  EXPECT_TRUE(tag.IsValid());
  // Validity follows the index as well: index 0 is the place of the null country, whatever the
  // letters say.
  EXPECT_FALSE(CCountryTag("XXX", 0).IsValid());

  struct SCase
  {
    const char* letters;
    bool real;
  };
  // IsReal looks at the letters instead. The index is 5 in each case; REB in either case of
  // letters is not real, while the dashes of the null tag pass, so IsReal does not replace
  // IsValid.
  for (const SCase& c : {SCase{"REB", false}, SCase{"reb", false}, SCase{"REA", true}, SCase{"---", true}})
    EXPECT_EQ(CCountryTag(c.letters, 5).IsReal(), c.real) << c.letters;
  // The rebel test also reads the letters alone and accepts a tag with index 0.
  EXPECT_TRUE(IsRebelTag(CCountryTag("REB", 0)));
  // A tag may carry an index that the table does not have; the lookup answers null instead of
  // reading past the end, so callers have to be ready for it.
  EXPECT_EQ(CCountryTag("ZZZ", 9).GetCountry(), nullptr) << "outside the table";
}

// A data folder with country files, read through a countries.txt held in memory.
class CountryTableTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    // The assertion wrapper matters because a fatal failure inside a helper only leaves that
    // helper; without it the test would go on without its data folder.
    ASSERT_NO_FATAL_FAILURE(MountDataAndWrite("countrytable_"));
    CCountryDataBase::GetInstance()->Clear();
  }
  void TearDown() override
  {
    // The countries are destroyed before the politics they may refer to, and the folders are
    // unmounted last. Replacing the text database with an empty one keeps texts loaded here out of
    // later tests.
    CCountryDataBase::DestroyInstance();
    DestroySamplePolitics();
    CreateTextDatabase(CByteBlob(), 1);
    Unmount();
  }

  static CCountryDataBase& Table() { return *CCountryDataBase::GetInstance(); }
  void Read(const std::string& countries)
  {
    // Only the country list is held in memory. The paths in it are still opened below the mounted
    // folder, and the name given here is just the one that reports quote.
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
  // A file is written for each path the list names, the refused entries' included, so an error
  // line can only come from the tags and not from a missing file.
  for (const char* file : {"germany", "france", "rebels", "other", "none"})
    Put(std::string("common/countries/") + file + ".txt", "color = { 1 2 3 }\r\ngraphical_culture = Generic\r\n");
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

  // Duplicates are found without regard to case, and the two reserved tags are refused in lower
  // case too. GERM and DE leave no error line: a key that does not have three letters is passed
  // over without a report.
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
  // A text longer than three letters is cut, so GERMANY finds GER. Three answers share index 0:
  // XXX keeps its own letters, the dashes name the null country, and a text that is unknown or too
  // short falls back to the dashes. Code that needs to know whether a country was found has to ask
  // for the index or IsValid.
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
  // Index 0 has the fixed name Null but no file, and index 4 is one past the last country: both
  // accessors answer an empty string there instead of failing.
  EXPECT_EQ(Table().GetCountryFile(0), CString());
  EXPECT_EQ(Table().GetCountryName(0), CString("Null"));
  EXPECT_EQ(Table().GetCountryAdjective(0), CString("Null"));
  EXPECT_EQ(Table().GetCountryName(4), CString());
  EXPECT_EQ(Table().GetCountryFile(4), CString());
  for (int32_t index = 0; index < Table().GetCountryCount(); ++index)
  {
    // The stored tag has to agree with the position in the table, because a tag is compared and
    // resolved by its index.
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
  // The lists of a country are indexed by the other country's index. Three tags and the null
  // country make 4, so each of the 4 countries keeps 4 entries per list, one for itself included,
  // and the target at position n has to be index n.
  for (int32_t index = 0; index < count; ++index)
  {
    const CCountry& country = *Table().GetCountry(index);
    // Fatal assertions guard the two lists that the inner loop indexes; a list that is too short
    // would otherwise be read past its end.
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
  // The new table has the null country and DDD, so the lists shrink to 2 entries as well and keep
  // nothing of the four countries before.
  EXPECT_EQ(Table().GetCountry(1)->GetDiplomacyList().size(), 2u);
  EXPECT_FALSE(Tag("AAA").IsValid());
}

TEST_F(CountryTableTest, MissingColorsAndUnreadableFilesAreReportedAndTheCountriesStay)
{
  Put("common/colored.txt", "color = { 1 2 3 }\ngraphical_culture = Generic\n");
  Put("common/plain.txt", "graphical_culture = Generic\n");
  Put("common/odd.txt", "color = { 1 2 3 }\ncapital_city = 5\ngraphical_culture = Generic\n");
  RecordingLog log;
  Read("ONE = \"plain.txt\"\n"    // index 1: never checked
       "TWO = \"colored.txt\"\n"
       "THR = \"plain.txt\"\n"
       "FOU = \"missing.txt\"\n"
       "FIV = \"../outside.txt\"\n"
       "SIX = { }\n"
       "SEV = \"odd.txt\"\n");
  ASSERT_EQ(Table().GetCountryCount(), 8) << "a country keeps its place whatever its file";
  // FOU's file does not exist, yet it still holds index 4. Were a country with a bad file left
  // out, the ones after it would move down and their indexes would change.
  EXPECT_EQ(Letters(Table().GetCountry(4)->GetCountryTag()), "FOU");
  EXPECT_EQ(Table().GetCountryFile(5), CString()) << "a refused path is not kept";
  EXPECT_TRUE(Table().GetCountry(7)->HasColor()) << "the key it does not know is skipped";

  const std::vector<std::string> errors = log.TrimmedTexts(LOG_ERROR);
  // The file errors come first, in the order of the list, because each file is read as its entry
  // is met. The missing colours are checked afterwards in one pass over the table. SIX gives a
  // block instead of a path, so it shows up only in that second pass.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Country file of FOU cannot be read: common/missing.txt",
                        "Country file of FIV refused: \"../outside.txt\"",
                        "Unknown tag ==>'capital_city'<==  in country file common/odd.txt # 2",
                        "THR has no color defined. ",
                        "FOU has no color defined. ",
                        "FIV has no color defined. ",
                        "SIX has no color defined. ",
                    }));
  // The generic report of the unknown key is not among the LOG_ERROR lines compared above, so it
  // is sought in everything the log recorded. Its wording differs from that of the country file's
  // own message.
  bool reportedKey = false;
  for (const std::string& line : log.FirstLines())
    reportedKey = reportedKey || line.find("Unexpected token: capital_city") != std::string::npos;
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
  // The file gives components from 0 to 255 and the colour answers them from 0 to 1, so 255 reads
  // as 1.0. The colours are numbered from 1 in the file and from 0 in GetColor.
  EXPECT_FLOAT_EQ(first.GetColor(0).GetRed(), 1.0f);
  EXPECT_FLOAT_EQ(first.GetColor(1).GetGreen(), 1.0f);
  EXPECT_FLOAT_EQ(first.GetColor(2).GetBlue(), 1.0f);
  EXPECT_FLOAT_EQ(first.GetColor(2).GetRed(), 0.0f);
  const CCountry& second = *Tag("BBB").GetCountry();
  // An unset colour is white and would have green at 1. The 0 therefore proves that color1 was
  // read although it stands after color3, and that the lower-case bbb found BBB.
  EXPECT_FLOAT_EQ(second.GetColor(0).GetGreen(), 0.0f) << "keys are read in any order";
  EXPECT_FLOAT_EQ(second.GetColor(2).GetRed(), 0.0f);
  EXPECT_TRUE(second.GetColor(1).IsOpaqueWhite()) << "a colour not given stays white";
  // White would have green at 1 here too, so the 0 shows that color2 of XXX reached index 0. The
  // next line checks color1, which ZZZ would have changed had an unknown tag fallen back to the
  // null country.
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
  StartWar(a, b);
  struct SCase
  {
    CCountryTag country;
    CCountryTag other;
    bool enemy;
  };
  // Only AAA and BBB have a war on record. The rebels need none: they and any real country are
  // enemies in both directions, but not the rebels and themselves. The null country is the odd
  // one, hostile in the eyes of the rebels but not of AAA.
  for (const SCase& s : {SCase{a, b, true}, SCase{b, a, true}, SCase{a, c, false}, SCase{a, a, false},
                         SCase{rebels, rebels, false}, SCase{rebels, a, true}, SCase{c, rebels, true},
                         SCase{a, NULL_COUNTRY_TAG, false}, SCase{rebels, NULL_COUNTRY_TAG, true}})
    EXPECT_EQ(s.country.GetCountry()->IsEnemy(s.other), s.enemy)
        << Letters(s.country) << " toward " << Letters(s.other);

  CCountryList list;
  EXPECT_FALSE(list.IsEnemy(a)) << "an empty list";
  // The list is hostile as soon as one member is. With CCC and AAA in it, AAA meets a country at
  // peace and itself, BBB meets AAA's war, and the rebels meet any of the two.
  list.Append(c);
  list.Append(a);
  EXPECT_FALSE(list.IsEnemy(a)) << "itself and a country at peace";
  EXPECT_TRUE(list.IsEnemy(b));
  EXPECT_TRUE(list.IsEnemy(rebels));
}

TEST_F(CountryTableTest, RelationsOutsideTheTableReadNeutralAndKeepNothing)
{
  CCountry& country = *Table().AddCountry("AAA");
  // The table holds the null country and AAA, so index 40 lies far outside each per-country list.
  const CCountryTag outside("ZZZ", 40);
  // GetRelation answers a reference and therefore needs some record even for a tag without an
  // entry. What is written to it must not be found again: the next requests below read neutral
  // values.
  country.GetRelation(outside).SetMilitaryAccess(true);
  StartWar(country.GetCountryTag(), outside);
  EXPECT_FALSE(country.GetRelation(outside).HasMilitaryAccess());
  EXPECT_FALSE(country.IsAtWarWith(outside));
  // The const overload is a separate path and has to give the same neutral answer; as_const
  // selects it on an object that is not const.
  EXPECT_FALSE(std::as_const(country).GetRelation(outside).HasWar());
  EXPECT_EQ(country.GetSpyPresence(outside), nullptr);
  EXPECT_EQ(country.GetDiplomacyList().size(), 2u) << "nothing grew";

  // A country added later gives every list one more entry.
  const CCountryTag later = Table().AddCountry("BBB")->GetCountryTag();
  country.GetRelation(later).SetMilitaryAccess(true);
  EXPECT_TRUE(country.GetRelation(later).HasMilitaryAccess());
  // The new country's entry for itself starts with counter-espionage just as in a table read from
  // a file, so the defaults do not depend on how a country was added.
  EXPECT_EQ(later.GetCountry()->GetSpyPresence(later)->GetMission(), SPYMISSION_COUNTER_ESPIONAGE);

  // The record a write outside the table lands in is the country's own, and its reset clears it: no write
  // reaches another country or outlives the game.
  CDiplomacyStatus& dropped = country.GetRelation(outside);
  dropped.SetMilitaryAccess(true);
  EXPECT_FALSE(later.GetCountry()->GetRelation(outside).HasMilitaryAccess());
  EXPECT_TRUE(dropped.HasMilitaryAccess()) << "another country's hand-out leaves it alone";
  country.Reset();
  EXPECT_FALSE(dropped.HasMilitaryAccess());
}

TEST_F(CountryTableTest, SwappingExchangesTheCountriesAndNothingElse)
{
  Table().AddCountry("AAA");
  Table().AddCountry("BBB");
  CCountry* first = Table().GetCountry(1);
  CCountry* second = Table().GetCountry(2);
  // Only the two positions are exchanged. The hash still leads AAA to index 1, where the country
  // made as BBB now stands, so text lookups and the countries' own tags disagree until each
  // country has changed its tag.
  Table().SwapCountries(1, 2);
  EXPECT_EQ(Table().GetCountry(1), second);
  EXPECT_EQ(Table().GetCountry(2), first);
  EXPECT_EQ(Tag("AAA").GetIndex(), 1) << "the hash is left as it was";
  Table().SwapCountries(1, 9);
  EXPECT_EQ(Table().GetCountry(1), second) << "an index outside the table changes nothing";
}

// A tag reads its country through a copy of the table's entries: every way the table changes reaches it.
TEST_F(CountryTableTest, ATagFindsTheTablesCountryAfterEveryChangeToTheTable)
{
  Put("common/a.txt", "color = { 1 2 3 }\n");
  struct SStep
  {
    const char* name;
    std::function<void()> change;
    // The letters of the country at each index afterwards.
    std::vector<std::string> letters;
  };
  // The steps build on each other, so their order counts: the swap needs both countries, and a
  // step starts from the table the one before it left. Clear removes the null country too, which
  // leaves no letters at all, and the first country added to an empty table brings it back at
  // index 0.
  const std::vector<SStep> steps = {
      {"a first country", [] { Table().AddCountry("AAA"); }, {"---", "AAA"}},
      {"a second", [] { Table().AddCountry("BBB"); }, {"---", "AAA", "BBB"}},
      {"a swap", [] { Table().SwapCountries(1, 2); }, {"---", "BBB", "AAA"}},
      {"emptied", [] { Table().Clear(); }, {}},
      {"read from a file", [this] { Read("CCC = \"a.txt\"\nDDD = \"a.txt\"\n"); }, {"---", "CCC", "DDD"}},
      {"gone", [] { CCountryDataBase::DestroyInstance(); }, {}},
      {"made again", [] { Table().AddCountry("EEE"); }, {"---", "EEE"}},
  };
  for (const SStep& step : steps)
  {
    step.change();
    const auto count = static_cast<int32_t>(step.letters.size());
    // Runs from one below the table to one past its end, so both bounds are tried after each
    // change; with an empty table that is index -1 and 0.
    for (int32_t index = -1; index <= count; ++index)
    {
      // The letters ZZZ belong to no country in any step, which shows that the lookup uses nothing
      // but the index.
      const CCountry* country = CCountryTag("ZZZ", index).GetCountry();
      if (index < 0 || index >= count)
      {
        EXPECT_EQ(country, nullptr) << step.name << ": " << index;
        continue;
      }
      ASSERT_NE(country, nullptr) << step.name << ": " << index;
      EXPECT_EQ(country->GetCountryTag().GetTag(), step.letters[static_cast<size_t>(index)])
          << step.name << ": " << index;
      EXPECT_EQ(country, Table().GetCountry(index)) << step.name << ": " << index;
    }
  }
}

TEST_F(CountryTableTest, ProvinceOwnersAndControllersKeepTheCountriesLists)
{
  const CCountryTag first = Table().AddCountry("ABC")->GetCountryTag();
  const CCountryTag second = Table().AddCountry("REB")->GetCountryTag();
  // The province has no template, and nothing but its id, 4, goes into the countries' lists.
  CProvince province(4, nullptr);
  province.SetOwner(first);
  province.SetController(first);
  // Owner and controller are kept in separate lists. Changing the controller moves province 4 from
  // the first country's controlled list to the second's, while the first country still has it
  // among its owned provinces.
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
    // The file system has to be up before the search path is set, and both before the localisation
    // is loaded from the data folder. The fatal assertions stop a test that could only fail for
    // want of its files.
    ASSERT_TRUE(VirtualFileSystem::Init(nullptr, nullptr));
    const CString data(KESTREL_DATA_DIR);
    VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
    ASSERT_TRUE(LoadLocalisation(*CreateDirectorySettings(), 1));
  }
  void TearDown() override
  {
    CCountryDataBase::DestroyInstance();
    DestroySamplePolitics();
    // Replaces the loaded texts with an empty database, so names of the sample world cannot answer
    // lookups in later tests of the process.
    CreateTextDatabase(CByteBlob(), 1);
    DestroyDirectorySettings();
    VirtualFileSystem::Shutdown();
  }
};

TEST_F(SampleCountriesTest, ReadWithoutAnErrorLine)
{
  // Before the log: a position's key another test of this process made a token of is reported again.
  ReadSamplePolitics();
  // Both error logs are recorded, since the tests above show the readers reporting an unknown key
  // in one and its country file in the other. An empty list must mean that neither had anything to
  // say.
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  table.ReadCountries(*std::make_unique<ScriptReader>(new TextLexer(CString("common/countries.txt")),
                                                      CString(ScriptReader::FALLBACK_FILE_NAME), true));
  // The colours are read after the countries, because an entry of an unknown country would be
  // skipped with an error line.
  table.ReadColors(*std::make_unique<ScriptReader>(new TextLexer(CString("common/country_colors.txt")),
                                                   CString(ScriptReader::FALLBACK_FILE_NAME), true));
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{});
  ASSERT_GE(table.GetCountryCount(), 5) << "three or four countries and the rebels";
  EXPECT_TRUE(IsRebelTag(table.GetCountryByTag("REB")));
  // Starts at 1: the null country at index 0 has no file and so neither a colour nor a localised
  // name of its own.
  for (int32_t index = 1; index < table.GetCountryCount(); ++index)
  {
    const CCountry& country = *table.GetCountry(index);
    const CCountryTag& tag = country.GetCountryTag();
    EXPECT_TRUE(country.HasColor()) << tag.GetTag();
    // The name and the adjective are compared with the keys they are looked up by, the tag and the
    // tag with _ADJ, so a text that merely repeats its key counts as not localised.
    EXPECT_NE(tag.GetName(), CString(tag.GetTag())) << "a localised name";
    EXPECT_NE(tag.GetAdjective(), CString(tag.GetTag()) + "_ADJ") << "a localised adjective";
    EXPECT_FALSE(country.GetColor(0).IsOpaqueWhite()) << tag.GetTag();
  }
}

// --- The country record and its block ---

// A carrier: the air units it lists are written with it.
class CCarrierBase : public CUnitBase
{
public:
  bool IsCarrier() const override { return true; }
};

// A table of three countries and four sub-unit types, without files, and a game state of five provinces.
class CountryRecordTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The units' ids are written out below, so they must not go on from another test's count.
    ResetIdCounters();
    CCountryDataBase::GetInstance()->Clear();
    for (int32_t id = 0; id <= 4; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    // The game state finds the provinces by id, but the fixture keeps owning them: Fill changes
    // m_Provinces[4] afterwards and TearDown frees them.
    HandProvincesToGameState(m_Provinces);
    m_Industry = CBuildingDataBase::GetInstance()->AddBuilding(CString("industry"), false);
    LoadUnitTypes({"infantry = { } armor = { } artillery = { } militia = { }"});
    CTechnologyDataBase* technologies = CTechnologyDataBase::GetInstance();
    // Index 0 is the null technology, written as notech, so rifles is 1, tanks 2 and radar 3. The
    // numbers passed to SetResearch, SetTechGoal and SetLevel below are these indexes.
    for (const char* key : {"rifles", "tanks", "radar"})
      technologies->AddTechnology(key);
    // Unlike the technologies, the categories count from 0: the folders are 0 and 1, and
    // ShareTechnology takes these numbers.
    for (const char* key : {"infantry_folder", "armour_folder"})
      technologies->AddCategory(key, true);
    // Position 0 belongs to the null ideology, so fascism is 1, democracy 2 and communism 3. This
    // is the order of the four numbers in the saved popularity and organization rows.
    LoadIdeologies("parties = { fascism = { } democracy = { } communism = { } }");
    // The null group of each kind and the null position (0) are never saved.
    LoadGovernmentPositions({"head_of_government", "foreign_minister"});
    LoadGovernments("republic = { }\n");
    AddPoliticsGroups({{POLITICS_LAWS, "press_law", {"free_press", "censored_press"}},
                       {POLITICS_IDEAS, "national_culture", {"warrior_culture"}},
                       {POLITICS_POLICIES, "freedom", {"open_society"}}});
    IdRegistry::SetIdBase(0, 1);
    m_Ministers[0] = std::make_unique<CMinister>(1001);
    m_Ministers[1] = std::make_unique<CMinister>(1002);
    // The second argument is the leader's starting skill, to which ResetToStart returns: 3 for
    // leader 501, as the test of bad input checks after changing it to 9.
    m_Leaders[0] = std::make_unique<CLeader>(501, 3, 10);
    m_Leaders[1] = std::make_unique<CLeader>(502, 1, 0);
    // The null country takes index 0, so AAA is 1, BBB 2 and CCC 3. The tests use these numbers
    // with Country and in the rows that are sorted by country.
    for (const char* tag : {"AAA", "BBB", "CCC"})
      CCountryDataBase::GetInstance()->AddCountry(tag);
    CDoomsdayClock::Reset();
    m_Players[0].SetCountry(Country(1).GetCountryTag());
    m_Players[1].SetCountry(Country(2).GetCountryTag());
  }
  void TearDown() override
  {
    // The countries go first. Their lists hold plain pointers to provinces, ministers and leaders
    // which this fixture owns and frees further down, so resetting a country after them would
    // follow dead pointers.
    ResetEveryCountryAndDestroyGameState();
    CMissionTable::Release();
    m_Provinces.clear();
    CBuildingDataBase::GetInstance()->Clear();
    ResetIdCounters();
    CCountryDataBase::DestroyInstance();
    CIdeologyDataBase::DestroyInstance();
    DestroyPoliticsDatabases();
    // Freed here by hand because members are destroyed only after TearDown has returned, which
    // would be later than the shutdown of the id registry they were registered with.
    for (std::unique_ptr<CMinister>& minister : m_Ministers)
      minister.reset();
    for (std::unique_ptr<CLeader>& leader : m_Leaders)
      leader.reset();
    IdRegistry::Shutdown();
    DestroySubUnitDataBase();
    CTechnologyDataBase::GetInstance()->Clear();
    CDoomsdayClock::Reset();
  }

  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  static const CIdeology& Ideology(const char* key) { return *CIdeologyDataBase::GetInstance()->GetIdeology(CString(key)); }

  static const CPoliticsChoice& Choice(EPoliticsKind kind, int32_t group, const char* key)
  {
    // The group number counts the null group at 0, so the groups added in SetUp are group 1 of
    // their kind.
    return *GetPoliticsGroups(kind)[static_cast<size_t>(group)]->FindChoice(CString(key));
  }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  const CBuilding* m_Industry = nullptr;
  CCarrierBase m_Carrier;
  // The players of countries 1 and 2.
  std::array<CPlayer, 2> m_Players;
  std::array<std::unique_ptr<CMinister>, 2> m_Ministers;
  std::array<std::unique_ptr<CLeader>, 2> m_Leaders;

  static std::string Block(const CCountry& country, bool binary)
  {
    // The same flag has to be given to ReadInto afterwards, as the two forms are not told apart
    // there. Comparing whole blocks is how the tests notice a member that is lost or changed.
    MemoryWriter out(binary);
    country.WriteMembers(out.Writer());
    return out.Bytes();
  }
  // Reads the members into the country; the errors of the block go to the log.
  static void ReadInto(CCountry& country, const std::string& bytes, bool binary = false,
                       const char* name = "history/AAA.txt")
  {
    // The name does not have to exist as a file. It is what the reports quote, which is why tests
    // that compare log lines depend on it.
    auto reader = MakeReader(bytes, binary, name);
    country.ReadFile(*reader);
  }

  // Every member the block carries off its reset value.
  void Fill(CCountry& country)
  {
    country.SetDefconLevel(2);
    // The clock belongs to the whole game, yet it is written in the country's block as
    // doomsday_clock=7. A country's reset does not cover it, so tests that compare with a fresh
    // block reset it separately.
    CDoomsdayClock::Set(7);
    country.GetFlags().SetFlag(CString("war_started"));
    // Raw values count thousandths, so 2500 stands for 2.5. The odd amounts in this method use the
    // last digits on purpose, where a rounding on the way through the text would show.
    country.GetVariables().SetVariable(CString("score"), CFixedPoint::FromRaw(2500));
    country.SetCapitalId(12);
    country.SetActingCapitalId(13);
    country.SetGovernmentInExile(true);
    // At war with nobody: the flag alone, no on-action.
    country.Surrender();
    country.GetPool(POOL_STOCKPILE).Set(GOODS_MONEY, CFixedPoint::FromRaw(123456));
    // Each pool gets its own amount, 0.111, 0.222 and so on up to 1.110 for the tenth, the
    // national stockpile. Two pools exchanged by the writer or the reader could not cancel out
    // unseen.
    int32_t raw = 1;
    for (const ECountryPool pool : {POOL_HOME, POOL_USAGE, POOL_TO, POOL_BACK, POOL_CONVOYED_OUT, POOL_TRADED_FOR,
                                    POOL_TRADED_FOR_SANS_ALLIED, POOL_TRADED_AWAY, POOL_TRADED_AWAY_SANS_ALLIED,
                                    POOL_NATIONAL_STOCKPILE})
      country.GetPool(pool).Set(GOODS_FUEL, CFixedPoint::FromRaw(raw++ * 111));
    for (int32_t kind = 0; kind < 3; ++kind)
      country.SetBattlesFought(kind, kind + 4);
    country.SetPrestige(CFixedPoint::FromRaw(-1500));
    // Set in descending order to show a difference: the research is written by index, rifles
    // before radar, whereas the goals below keep the order in which they were set, tanks before
    // rifles.
    country.SetResearch(3, 40);
    country.SetResearch(1, 10);
    country.SetTechGoal(2, 3);
    country.SetTechGoal(1, 1);
    // The share is kept by both countries, the receiver naming its sharer and CCC listing what it
    // gave. The receiver's block writes it as the pair 3 and 1, the sharer's index and the
    // category.
    Country(3).ShareTechnology(1, country);
    country.SetLastElection(CTorDate::FromText("1936.3.2.5"));
    country.SetNoElection(true);
    country.SetLastRebelAcceptance(CTorDate::FromText("1937.1.1.0"));
    country.SetWarExhaustion(CFixedPoint::FromRaw(4200));
    country.SetDiploInfluence(CFixedPoint::FromRaw(800));
    country.SetSpiesCaught(2);
    country.SetNeutrality(CFixedPoint::FromRaw(12345));
    country.SetOfficers(CFixedPoint::FromRaw(999));
    country.SetManpower(CFixedPoint::FromRaw(321000));
    country.SetNukes(CFixedPoint::FromRaw(750));
    country.SetUpkeep(CFixedPoint::FromRaw(15));
    // The automation switches are on in a reset country, so only switching some off can show that
    // they are saved.
    country.SetAutomation(1, false);
    country.SetAutomation(3, false);
    country.SetLastMissionCancel(CTorDate::FromText("1938.6.1.0"));
    country.SetLastMission(CString("mission_blitz"));
    country.SetMissionText(CString("mission_raid"));
    country.AddHistoricalFriend(CCountryDataBase::GetInstance()->GetCountryByTag("CCC"));
    country.SetMobilized(true);
    country.SetDissent(CFixedPoint::FromRaw(7500));
    country.SetNationalUnity(CFixedPoint::FromRaw(66000));
    country.SetEscorts(5);
    country.SetConvoys(9);
    // The rows of the spies have one number per country in table order. With BBB at 2 and CCC at
    // 3, a level of 1.250 for CCC becomes the fourth number of spy_allocation.
    country.GetSpyPresence(CCountryDataBase::GetInstance()->GetCountryByTag("BBB"))->SetPriority(3);
    CSpyPresence* spies = country.GetSpyPresence(CCountryDataBase::GetInstance()->GetCountryByTag("CCC"));
    spies->SetMission(SpyMission(6));
    spies->SetLevel(CFixedPoint::FromRaw(1250));
    spies->SetDate(CTorDate::FromText("1938.2.3.4"));
    country.SetSpyNameFile(CString("german"));
    country.SetSlidersInitialised(true);
    // This flag is on after a reset, so false is the value that differs from it and has to appear
    // as skip_next_upkeep=no.
    country.SetSkipNextUpkeep(false);
    country.SetNextAlignmentDrift(CTorDate::FromText("1939.1.5.0"));
    country.SetCarriedDayCosts(44);
    country.GetSupplyBalanceWindow() = SBalanceWindow{CFixedPoint(-3), CFixedPoint(8), CFixedPoint::FromRaw(2250)};
    country.GetMoneyBalanceWindow().average = CFixedPoint(1);
    country.AddRemoveFow(CCountryDataBase::GetInstance()->GetCountryByTag("BBB"), CTorDate::FromText("1938.4.1.0"));
    country.AddRemoveFow(CCountryDataBase::GetInstance()->GetCountryByTag("CCC"), CTorDate::FromText("1938.5.1.0"));
    // Added in descending order; the row must keep 3 before 2, so the reader and the writer may
    // not sort it.
    for (const int32_t radar : {3, 2})
      country.AddRadarProvince(radar);
    country.GetCountryLoss()[193602].counters = {1000, 2, 3, 4, 5};
    // The counters are plain integers and not thousandths. A negative one and one close to the
    // limit of 32 bits have to survive the way through both forms unchanged.
    country.GetCountryLoss()[193611].counters = {-7, 0, 0, 0, 2000000000};
    // The templates are set by reading a block rather than through a setter, so they replace the
    // twelve that a reset country is filled up with.
    ReadInto(country, "saved_templates = { \"Panzer\" = { \"armor\" \"infantry\" } }");
    FillRecords(country);
  }
  // The records of the other subsystems.
  void FillRecords(CCountry& country)
  {
    // A rating of 100 weighs each event by 1.
    country.SetEconomyRating(CFixedPoint(100));
    country.GetStrategicWarfare().AddAllies(CFixedPoint::FromRaw(-250), CTorDate::FromText("1938.1.5.0"));
    country.GetStrategicWarfare().AddBombing(CFixedPoint::FromRaw(1500), CTorDate::FromText("1938.1.6.3"));
    country.GetTechnologyStatus().SetLevel(2, 2);
    country.GetTechnologyStatus().SetLevel(3, 1);
    // These shares count in 32768ths: 12000 is 0.36621 and 20768 is 0.63379. Together they are
    // 32768, one whole, and they land in the last two places of the distribution row.
    country.GetSlider(CDistributionSetting::RESEARCH).SetPercentage(CFixedPoint64::FromRaw(12000));
    country.GetSlider(CDistributionSetting::PRODUCTION).SetPercentage(CFixedPoint64::FromRaw(20768));
    // The needs the walks found yesterday, which today's spending reads. The reinforcement keeps 0.114, which is
    // no whole 64-bit amount: 3736/32768 gives it, and it answers 3735/32768 (0.11398).
    country.GetSlider(CDistributionSetting::REINFORCEMENT).SetNeeded(CFixedPoint64::FromRaw(3736));
    // The two scales meet here: 250 thousandths become 8192 of 32768 and are written as 0.25000.
    // The 224 below are 0.00684 in the five digits these keys are written with.
    country.GetSlider(CDistributionSetting::UPGRADE).SetNeeded(CFixedPoint64::FromFixedPoint(CFixedPoint::FromRaw(250)));
    country.GetSlider(CDistributionSetting::EXPENSES).SetNeeded(CFixedPoint64::FromRaw(224));
    // The values of each set add up to 100, 30 and 70 here, 12.5 and 87.5 below. Loading shares
    // out whatever is missing to 100, so with another sum the country read back would differ from
    // the one written.
    country.GetOrganization().SetValue(Ideology("democracy").GetIndex(), CFixedPoint(30));
    country.GetOrganization().SetValue(Ideology("communism").GetIndex(), CFixedPoint(70));
    country.GetPopularity().SetValue(Ideology("fascism").GetIndex(), CFixedPoint::FromRaw(12500));
    country.GetPopularity().SetValue(Ideology("democracy").GetIndex(), CFixedPoint::FromRaw(87500));
    country.SetRulingIdeology(Ideology("democracy"));
    country.SetDriftIdeology(Ideology("fascism"));
    country.GetGDP().SetTaxRate(CCountryGDP::PRODUCTION, CFixedPoint::FromRaw(12000));
    country.GetGDP().SetTaxRate(CCountryGDP::SERVICES, CFixedPoint::FromRaw(13000));
    country.GetGDP().SetTaxRate(CCountryGDP::CONSUMPTION, CFixedPoint::FromRaw(14000));
    country.GetGDP().SetExtraIncome(CFixedPoint::FromRaw(-500));
    // The day's bases and budget: a loaded game taxes and spends on its first day as the saved one would.
    country.GetGDP().SetBase(CCountryGDP::PRODUCTION, CFixedPoint::FromRaw(4100));
    country.GetGDP().SetBase(CCountryGDP::SERVICES, CFixedPoint::FromRaw(2200));
    country.GetGDP().SetBase(CCountryGDP::CONSUMPTION, CFixedPoint::FromRaw(300));
    country.SetAvailableBudget(CFixedPoint::FromRaw(1250));
    GiveMission(country, "mission_conquer", Country(3).GetCountryTag(), CTorDate::FromText("1938.3.1.0"));
    country.GetEventStrategy().SetLastRecalculation(CTorDate::FromText("1938.1.2.0"));
    country.GetAIStrategy().SetLastRecalculation(CTorDate::FromText("1938.1.3.0"));
    // The two players were given countries 1 and 2 in SetUp; the matching one has to control the
    // country that is filled.
    const size_t player = country.GetCountryTag().GetIndex() == 1 ? 0 : 1;
    country.SetControllingPlayer(&m_Players[player]);
    // The lock is written in the place of its slider, so this one becomes the third number of
    // slider_locks.
    country.SetSliderLock(CDistributionSetting::UPGRADE, 1);
    country.GetAlignment().SetPosition(CFixedPoint::FromRaw(-12000), CFixedPoint::FromRaw(33000));
    const CTorDate trinity = CTorDate::FromText("1945.7.16.0");
    const CTorDate hiroshima = CTorDate::FromText("1945.8.6.0");
    // The records are kept by month, with the month counted from 0: July 1945 becomes 194506 and
    // August 194507. The missile is the first counter of its month and the power the seventh,
    // where 3.600 is kept as the whole number 4.
    country.GetNuclearForces().AddICBMs(1, &trinity);
    country.GetNuclearForces().AddNuclearPower(CFixedPoint::FromRaw(3600), &hiroshima);
    country.GetProgressHistory()[1936] = CCountry::SProgressRecord{{CFixedPoint(1), CFixedPoint::FromRaw(2500), CFixedPoint(-3)}, 4};
    country.SetGovernment(FindGovernment("republic"));
    // Group 0 is the null group. A choice placed there must not reach the block, which names the
    // press law once, with the choice of group 1.
    country.SetPoliticsChoice(POLITICS_LAWS, 0, Choice(POLITICS_LAWS, 1, "free_press"));
    country.SetPoliticsChoice(POLITICS_LAWS, 1, Choice(POLITICS_LAWS, 1, "censored_press"));
    country.SetPoliticsChoice(POLITICS_IDEAS, 1,
                              Choice(POLITICS_IDEAS, 1, "warrior_culture"));
    country.SetPoliticsChoice(POLITICS_POLICIES, 1,
                              Choice(POLITICS_POLICIES, 1, "open_society"));
    // Position 0 is the null position and is not written. The minister at 2 comes out as
    // foreign_minister=1002.
    country.SetMinister(0, *m_Ministers[0]);
    country.SetMinister(2, *m_Ministers[1]);
    // Entered with the higher id first, because the row has to keep this order; a sorted list
    // would read 1001 before 1002.
    country.AddPossibleMinister(m_Ministers[1].get());
    country.AddPossibleMinister(m_Ministers[0].get());
    m_Leaders[1]->SetName(CString("Second"));
    m_Leaders[1]->SetRank(2);
    // The order of entry is kept here as well: leader 502 is written before 501, each with a block
    // of what has changed in play.
    country.AddActiveLeader(m_Leaders[1].get());
    country.AddActiveLeader(m_Leaders[0].get());
    auto placed = std::make_unique<CSpyCard>(1);
    placed->SetNameIndex(3);
    placed->SetSkill(7);
    placed->SetBirthDate(CTorDate::FromText("1901.3.4.0"));
    placed->SetOnMission(true);
    placed->SetTarget(Country(2).GetCountryTag());
    placed->SetAction(CString("sabotage"));
    placed->SetPicture(CString("spy_m_03_41.dds"));
    placed->SetExposed(true);
    placed->SetMissionChanged(true);
    placed->SetFinishedMissionDate(CTorDate::FromText("1938.8.1.0"));
    // The presence in the target country keeps the card's province, 2, and its activation date,
    // and the card's columns target and activation_date are filled from there. Both sides have to
    // name card 1 and skill 7 for the block to read back alike.
    country.GetSpyPresence(Country(2).GetCountryTag())
        ->AddCard(CString("sabotage"), 1, 2, 7, CTorDate::FromText("1938.9.1.0"));
    country.GetSpyPresence(Country(2).GetCountryTag())->SetMission(SPYMISSION_SPY_ACTION);
    country.AddSpyCard(std::move(placed));
    // A card left at its defaults and placed nowhere. Each column of the spy_card block needs an
    // entry for it too, such as target 0 and action \"-\", or the values of later cards would move
    // up.
    country.AddSpyCard(std::make_unique<CSpyCard>(2));
    CConvoy& convoy = country.AddConvoy();
    convoy.SetId(77);
    convoy.SetState(2);
    convoy.SetRoute(4, 9);
    convoy.SetTransports(5);
    convoy.SetEscorts(1);
    convoy.SetCarriesGoods(GOODS_SUPPLIES, true);
    convoy.SetCarriesGoods(GOODS_METAL, true);
    // A second, empty convoy makes the key appear twice. The reader has to add a convoy for each
    // and not replace the first.
    country.AddConvoy();
    // Added after 1936 but written before it: the history is ordered by its key, not by the time
    // of entry.
    country.GetProgressHistory()[17] = CCountry::SProgressRecord{{CFixedPoint(), CFixedPoint(), CFixedPoint(9)}, 1};
    FillQueues(country);
  }

  // A unit of the country, entered under a new unit id; the country deletes it.
  static CUnit* AddUnit(CCountry& country, CUnit::EKind kind, const char* name, int32_t province, CUnit* parent)
  {
    CUnit* unit = CreateUnit(kind, country.GetCountryTag()).release();
    // The ids follow the order of the calls from the counter that SetUp resets: theatre 1, army 2,
    // divisions 3 and 4, fleet 5 and so on. The expected text names them, so a unit added in
    // between shifts the ids of those after it.
    unit->RegisterId(NewUnitId());
    unit->SetName(CString(name));
    unit->MoveTo(CCurrentGameState::GetInstance()->GetProvince(province));
    // A unit with a parent is written inside the parent's block, one without at the top level of
    // the country's block.
    unit->SetParent(parent);
    country.AddUnit(unit);
    return unit;
  }
  // The production queue, units of the five kinds, deployments, relations, diplomatic actions and pending
  // leaders.
  void FillQueues(CCountry& country)
  {
    auto* factory = new CBuildingConstruction();
    // The id is given by hand and appears in the block as id 44 with type 4713. The first argument
    // is the type and the second the number, the reverse of the order in which they are written.
    factory->RegisterId(CID(IdRegistry::SCRIPT_TYPE_LIMIT + 1, 44));
    factory->SetBuilding(m_Industry);
    factory->SetSize(3);
    country.AddConstruction(factory);
    factory->SetProvince(CCurrentGameState::GetInstance()->GetProvince(2));
    // An ordered unit has its unit id; an item without one is a history item, which takes new ids.
    auto* units = new CMilitaryConstruction();
    units->SetUnitId(CID(IdRegistry::SCRIPT_TYPE_LIMIT + 1, 45));
    country.AddConstruction(units);
    country.AddConstruction(CConstruction::Create(KEYWORD_CONVOY_CONSTRUCTION).release());

    // A country with a province: the relation toward it is written also when cleared.
    m_Provinces[4]->SetOwner(country.GetCountryTag());
    // Fill can run twice in one test. The wing of the first run was deleted with its country's
    // units, and the carrier, a member of the fixture, must not go on naming it.
    m_Carrier.RemoveAllUnits();
    CUnit* theatre = AddUnit(country, CUnit::KIND_THEATRE, "Western Theatre", 1, nullptr);
    CUnit* army = AddUnit(country, CUnit::KIND_ARMY, "First Army", 1, theatre);
    // The count stands in for real brigades and is written as size=3; a unit without a call to
    // this setter is written with size 1.
    AddUnit(country, CUnit::KIND_DIVISION, "Second Infantry", 2, army)->SetSubUnitCount(3);
    AddUnit(country, CUnit::KIND_DIVISION, "Third Armour", 2, army);
    CUnit* fleet = AddUnit(country, CUnit::KIND_NAVY, "Home Fleet", 3, nullptr);
    fleet->SetSubUnitCount(4);
    AddUnit(country, CUnit::KIND_AIR, "First Wing", 1, nullptr);
    // Troops aboard an own fleet or air unit are written inside it; on another country's fleet, not at all; a
    // wing on a carrier with the carrier.
    AddUnit(country, CUnit::KIND_DIVISION, "Marines", 3, nullptr)->SetTransportingUnit(fleet);
    CUnit* wing = AddUnit(country, CUnit::KIND_AIR, "Transport Wing", 1, nullptr);
    AddUnit(country, CUnit::KIND_DIVISION, "Airborne", 1, nullptr)->SetTransportingUnit(wing);
    CUnit* foreign = AddUnit(Country(3), CUnit::KIND_NAVY, "Foreign Fleet", 3, nullptr);
    AddUnit(country, CUnit::KIND_DIVISION, "Passengers", 3, nullptr)->SetTransportingUnit(foreign);
    CUnit* onDeck = AddUnit(country, CUnit::KIND_AIR, "Deck Wing", 3, nullptr);
    onDeck->SetBase(&m_Carrier);
    // The carrier is not a unit of any country, so nothing writes it, and the wing it lists must
    // be missing from the block altogether.
    m_Carrier.AddUnit(onDeck);

    auto waiting = std::make_unique<CUnitDeployment>(country.GetCountryTag());
    waiting->RegisterId(NewUnitId());
    // This unit is not added to the country's list nor moved to a province. It belongs to the
    // deployment, which writes it inside its own block, and there it has no location line.
    std::unique_ptr<CUnit> reserve = CreateUnit(CUnit::KIND_DIVISION, country.GetCountryTag());
    reserve->RegisterId(NewUnitId());
    reserve->SetName(CString("Fourth Reserve"));
    waiting->SetUnit(std::move(reserve));
    country.AddDeployment(std::move(waiting));
    auto building = std::make_unique<CBuildingDeployment>(country.GetCountryTag());
    building->RegisterId(NewUnitId());
    building->SetInPool(true);
    building->SetBuilding(m_Industry);
    country.AddDeployment(std::move(building));

    // Countries 2 and 3 own no province: only relations off their cleared values are written toward them.
    CDiplomacyStatus& second = country.GetRelation(Country(2).GetCountryTag());
    second.SetValue(CFixedPoint::FromRaw(-35500));
    second.SetThreat(CFixedPoint(12));
    // Neither the alliance nor the war below leaves a key in the blocks BBB and CCC. Those hold
    // the value, the threat, access, embargo and dates kept in the status itself.
    MakeRelation<CAlliance>(country.GetCountryTag(), Country(2).GetCountryTag());
    second.SetMilitaryAccess(true);
    CDiplomacyStatus& third = country.GetRelation(Country(3).GetCountryTag());
    StartWar(country.GetCountryTag(), Country(3).GetCountryTag());
    third.SetArmsEmbargo(true, 7);
    third.SetLastSendDiplomatDate(CTorDate::FromText("1938.7.1.0"));

    CList<CDiplomaticAction*> actions;
    // Makes an action of the kind the keyword names, with the members they all share, and returns
    // it so that the caller can set what only that kind has. The list gets the pointer first and
    // release gives up the ownership afterwards; KeepPendingActions then takes the list into the
    // country.
    auto addAction = [&](int32_t keyword, const CCountryTag& recipient)
    {
      std::unique_ptr<CDiplomaticAction> action(DiplomaticActionFactory(keyword));
      action->SetActor(country.GetCountryTag());
      action->SetRecipient(recipient);
      action->SetDate(CTorDate::FromText("1938.8.2.3"));
      action->SetLastCommandDate(CTorDate::FromText("1938.8.3.0"));
      actions.Append(action.get());
      return action.release();
    };
    // The kinds of war declaration share one key in the block. This one is written as declarewar
    // with is_def_limited=yes, which is how the reader finds the kind again.
    addAction(KEYWORD_LIMITED_DEFENSIVE_WAR, Country(3).GetCountryTag());
    static_cast<CCallAllyAction*>(addAction(KEYWORD_CALLACTION, Country(2).GetCountryTag()))
        ->SetVersus(Country(3).GetCountryTag());
    auto* expedition = static_cast<CSendExpeditionaryForceAction*>(addAction(KEYWORD_SEND_EXPEDITION, NULL_COUNTRY_TAG));
    expedition->SetClaimType(CSendExpeditionaryForceAction::TAKE);
    // A type and number that no unit here has: the action keeps the id alone and must write and
    // read it although nothing answers to it.
    expedition->SetUnit(CID(9, 4242));
    addAction(KEYWORD_NAP, Country(2).GetCountryTag())->SetType(CDiplomaticAction::ACCEPT);
    addAction(KEYWORD_PEACE_ACTION, Country(3).GetCountryTag())->SetLastCommandDate(CTorDate::FromText("1938.9.1.0"));
    country.KeepPendingActions(actions);

    country.AddPendingLeader(m_Leaders[1].get());
  }
};

TEST_F(CountryRecordTest, AResetCountryEqualsANewOneAndWritesTheGoldenBlock)
{
  CCountry& country = Country(1);
  // The block of a country that nothing has touched serves twice: it is compared with the golden
  // file, and below it shows that Fill had an effect.
  const std::string fresh = Block(country, false);
  ExpectGolden("country/country_reset.txt", fresh);

  Fill(country);
  // Fill leaves this strategy out because it survives a reset; it is set here so that the check
  // further down has something to find.
  country.GetHardStrategy().SetLastRecalculation(CTorDate::FromText("1937.9.9.0"));
  // Without a difference here the comparison after the reset would pass even if the reset did
  // nothing.
  ASSERT_NE(Block(country, false), fresh);
  country.Reset();
  CDoomsdayClock::Reset();
  // The reference is a country built outside the table, so its per-country lists have to be made
  // by hand. The spy name file and the hard strategy are set before its reset because a reset
  // keeps both; otherwise the two blocks would differ for that reason alone.
  CCountry made(country.GetCountryTag());
  made.InitPerCountryData();
  made.SetSpyNameFile(CString("german"));
  made.GetHardStrategy().SetLastRecalculation(CTorDate::FromText("1937.9.9.0"));
  made.Reset();
  for (const bool binary : {false, true})
    EXPECT_EQ(Block(made, binary), Block(country, binary)) << binary;

  EXPECT_EQ(country.GetNeutrality(), CFixedPoint(50));
  EXPECT_EQ(country.GetOfficerRatio(), CFixedPoint::One());
  EXPECT_TRUE(country.IsUpkeepSkippedNextDay());
  for (int32_t index = 0; index < 4; ++index)
    EXPECT_TRUE(country.GetAutomation(index)) << index;
  EXPECT_EQ(country.GetSpyNameFile(), CString("german")) << "the name list is the definition's, kept";
  const CSpyPresence* own = country.GetSpyPresence(country.GetCountryTag());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetPriority(), 1);
  EXPECT_EQ(own->GetMission(), SPYMISSION_COUNTER_ESPIONAGE);
  EXPECT_EQ(country.GetSpyPresence(Country(2).GetCountryTag())->GetPriority(), 0);
  EXPECT_EQ(country.GetHardStrategy().GetLastRecalculation(), CTorDate::FromText("1937.9.9.0"))
      << "the scripts' strategy is kept";
  EXPECT_EQ(country.GetAIStrategy().GetLastRecalculation(), CTorDate());
  EXPECT_EQ(country.GetEventStrategy().GetLastRecalculation(), CTorDate());
  EXPECT_EQ(country.GetControllingPlayer(), nullptr);
  EXPECT_TRUE(country.GetUnits().IsEmpty()) << "the units are deleted";
  EXPECT_TRUE(country.GetDeployments().empty());
  EXPECT_TRUE(country.GetConstructions().IsEmpty());
  EXPECT_TRUE(country.GetPendingActions().IsEmpty());
  EXPECT_TRUE(country.GetPendingLeaders().IsEmpty());
  EXPECT_EQ(m_Leaders[1]->GetRank(), 0) << "a pending leader takes back its start values";
  // The province lists its units by pointer, so deleting a unit has to take it off this list as
  // well.
  EXPECT_EQ(CCurrentGameState::GetInstance()->GetProvince(1)->GetUnits().GetSize(), 0);
  EXPECT_FALSE(country.GetActiveMission().IsActive());
  EXPECT_EQ(country.GetTechnologyStatus().GetKnownCount(), 0);
}

TEST_F(CountryRecordTest, AFilledCountryReadsBackToTheSameBytesInBothForms)
{
  std::string text;
  for (const bool binary : {false, true})
  {
    // The second pass starts from a cleared country, since Fill appends to several lists and would
    // otherwise double them.
    Country(1).Reset();
    Fill(Country(1));
    // Counted after Fill and before the block is read, so that only the reading can account for a
    // difference.
    const int32_t ships = CConvoyShipCount::GetInstance()->GetCount();
    const std::string written = Block(Country(1), binary);
    // Only the text form is gathered, as the binary pass loops over an empty string. Line breaks
    // become semicolons and tabs and carriage returns vanish, so research= followed by a brace on
    // its own line reads research=;{; in the expected pieces.
    for (const char c : binary ? std::string() : written)
    {
      if (c == '\n')
        text += ';';
      else if (c != '\r' && c != '\t')
        text += c;
    }
    // As in a game loaded after another: the units' ids are free again.
    Country(1).Reset();
    CCountry& other = Country(2);
    other.Reset();
    // The same player's country on the loading machine.
    other.SetControllingPlayer(&m_Players[0]);
    m_Players[0].SetCountry(other.GetCountryTag());
    // A saved country has had its definition read, and the culture with it.
    ReadInto(other, "graphical_culture = Generic");
    // Recording starts after the culture has been read, so the list must be empty for the saved
    // block alone.
    RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
    ReadInto(other, written, binary, "save.eug");
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{}) << binary;
    // Items read before they are queued become the reading country's; given back their first country for the
    // comparison.
    for (CConstruction* item : other.GetConstructions())
      item->SetCountry(Country(1).GetCountryTag());
    // The strongest check of the test: whatever the block carries has to come back exactly, for a
    // difference in any member changes the bytes.
    EXPECT_EQ(Block(other, binary), written) << binary;
    EXPECT_EQ(other.GetExtraManpower(), other.GetManpower()) << "reading the manpower sets the extra manpower";
    EXPECT_EQ(other.GetTechnologyStatus().GetKnownCount(), 2) << "the research state completes itself";
    // The filled convoy has 5 transports. Reading it into a country takes them out of the shared
    // count, and the next line gives them back so that the second pass starts from the same
    // number.
    EXPECT_EQ(CConvoyShipCount::GetInstance()->GetCount(), ships - 5) << "the read convoy takes its ships";
    CConvoyShipCount::GetInstance()->Add(5);
    // Returns the player to country 1 for the next pass, which fills that country and hands it
    // this player again.
    m_Players[0].SetCountry(Country(1).GetCountryTag());
    EXPECT_EQ(other.GetUnits().GetSize(), 9) << "four units in a tree, a fleet, two wings and the troops aboard";
    EXPECT_EQ(other.GetConstructions().GetSize(), 3);
    EXPECT_EQ(other.GetPendingActions().GetSize(), 5);
    ASSERT_EQ(other.GetDeployments().size(), 2u);
    const auto* waiting = dynamic_cast<const CUnitDeployment*>(other.GetDeployments()[0].get());
    ASSERT_NE(waiting, nullptr);
    ASSERT_NE(waiting->GetUnit(), nullptr);
    EXPECT_EQ(waiting->GetUnit()->GetName(), CString("Fourth Reserve"));
  }
  // Each piece is a run of neighbouring lines, so a match also fixes the order of the keys inside
  // it. The pieces are searched for independently and say nothing about their order among each
  // other.
  for (const char* line : {"doomsday_clock=7", "research=;{;rifles=10;radar=40;}", "tech_goals=;{;tanks=3;rifles=1;}",
                           "shared_technologies=;{;3;1;}", "spy_allocation=;{;0.000;0.000;0.000;1.250;}",
                           "\"1.1.1.0\";\"1938.2.3.4\";}", "election=no", "government_in_exile=yes", "mobilize=yes",
                           "land_battles_fought=4", "last_mission=\"mission_blitz\";text=\"mission_raid\"", "skip_next_upkeep=no",
                           "sliders_initialised=yes", "remove_fow=;{;id=\"BBB\";date=\"1938.4.1.0\";}",
                           "date=\"1938.5.1.0\";};radar_level=;{;3;2;};",
                           "countryloss=;{;193602=;{;1000;2;3;4;5;};193611=",
                           "acting_capital=13;government_in_exile=yes;surrendered=yes;strategic_warfare=;{;alliance=;{;"
                           "1938.1.5.0=-0.250;};convoy=;{;};ground_bombing=;{;1938.1.6.3=1.500;};};pool=",
                           "naval_battles_fought=6;technology=;{;notech={ 0 0.000 0.000 0.000 };rifles={ 0 0.000 0.000 0.000 };"
                           "tanks={ 2 0.000 0.000 0.000 };radar={ 1 0.000 0.000 0.000 };};prestige=",
                           "spiescaught=2;distribution=;{;0.00000;0.00000;0.00000;0.00000;0.00000;0.36621;0.63379;};"
                           "reinforce=0.11398;upgrade=0.25000;expense=0.00684;"
                           "organization=;{;data={ 0.000 0.000 30.000 70.000 };};popularity=;{;"
                           "data={ 0.000 12.500 87.500 0.000 };};neutrality=",
                           "officers=0.999;government=republic;foreign_minister=1002;press_law=censored_press;"
                           "national_culture=warrior_culture;freedom=open_society;ideology=\"democracy\";manpower=",
                           // A leader's block holds what play changes; skill and experience at their start are left out.
                           "auto_assign_leaders=no;active_leaders=;{;502=;{;rank=2;first_time_momentum=yes;has_momentum=no;"
                           "superior_leader=no;row_wins=0;date=",
                           ";};501=;{;rank=0;first_time_momentum=yes;has_momentum=no;superior_leader=no;row_wins=0;date=",
                           "upkeep=0.015;national_stockpile=;{;fuel=1.110;};building_construction=;{;id=;{;id=44;type=4713;};"
                           "size=3;cost=0.000;duration=0.000;progress=0.000;status=1.000;location=2;country=\"AAA\";"
                           "building=1;};military_construction=;{;id=;{;id=0;type=0;};size=1;cost=0.000;duration=0.000;"
                           "progress=0.000;status=1.000;country=\"AAA\";unit=;{;id=45;type=4713;};manpower=0.000;nuclear=no;};"
                           "convoy_construction=;{;id=;{;id=0;type=0;};"
                           "size=1;cost=0.000;duration=0.000;progress=0.000;status=1.000;country=\"AAA\";status=no;};"
                           "auto_maintain_convoy=",
                           // A unit's block: its supply stock, place, count, reinforcement, fuel and supplies.
                           "name=\"Western Theatre\";max_supply_stock=0.000;current_supply_stock=0.000;location=1;"
                           "size=1;can_reinforce=yes;is_prioritized=no;can_upgrade=yes;fuel=1.000;supplies=1.000;"
                           "army=;{;id=;{;id=2;type=41;};name=\"First Army\";max_supply_stock=0.000;"
                           "current_supply_stock=0.000;location=1;size=1;can_reinforce=yes;"
                           "is_prioritized=no;can_upgrade=yes;fuel=1.000;"
                           "supplies=1.000;"
                           "division=;{;id=;{;id=3;type=41;};name=\"Second Infantry\";max_supply_stock=0.000;"
                           "current_supply_stock=0.000;location=2;size=3;can_reinforce=yes;"
                           "is_prioritized=no;can_upgrade=yes;fuel=1.000;"
                           "supplies=1.000;};"
                           "division=;{;id=;{;id=4;type=41;};name=\"Third Armour\";max_supply_stock=0.000;"
                           "current_supply_stock=0.000;location=2;size=1;can_reinforce=yes;"
                           "is_prioritized=no;can_upgrade=yes;fuel=1.000;"
                           "supplies=1.000;};};};"
                           "navy=;{;id=;{;id=5;type=41;};name=\"Home Fleet\";max_supply_stock=0.000;"
                           "current_supply_stock=0.000;location=3;size=4;can_reinforce=yes;"
                           "is_prioritized=no;can_upgrade=yes;fuel=1.000;"
                           "supplies=1.000;division=;{;id=;{;id=7;type=41;};name=\"Marines\";max_supply_stock=0.000;"
                           "current_supply_stock=0.000;location=3;size=1;can_reinforce=yes;"
                           "is_prioritized=no;can_upgrade=yes;fuel=1.000;supplies=1.000;};"
                           "at_sea=0;};"
                           "air=;{;id=;{;id=6;type=41;};name=\"First Wing\";max_supply_stock=0.000;"
                           "current_supply_stock=0.000;location=1;size=1;can_reinforce=yes;"
                           "is_prioritized=no;can_upgrade=yes;fuel=1.000;"
                           "supplies=1.000;};"
                           "air=;{;id=;{;id=8;type=41;};name=\"Transport Wing\";max_supply_stock=0.000;"
                           "current_supply_stock=0.000;location=1;size=1;can_reinforce=yes;"
                           "is_prioritized=no;can_upgrade=yes;fuel=1.000;"
                           "supplies=1.000;division=;{;id=;{;id=9;type=41;};name=\"Airborne\";max_supply_stock=0.000;"
                           "current_supply_stock=0.000;location=1;size=1;can_reinforce=yes;"
                           "is_prioritized=no;can_upgrade=yes;fuel=1.000;supplies=1.000;};};"
                           "unit_deployment=;{;id=;{;id=13;type=41;};pool=no;date=\"1.1.1.0\";division=;{;id=;{;"
                           "id=14;type=41;};"
                           "name=\"Fourth Reserve\";max_supply_stock=0.000;current_supply_stock=0.000;size=1;"
                           "can_reinforce=yes;"
                           "is_prioritized=no;can_upgrade=yes;fuel=1.000;supplies=1.000;};};building_deployment=;{;id=;{;id=15;"
                           "type=41;};pool=yes;"
                           "date=\"1.1.1.0\";building=1;count=0;};AAA=;{;value=0.000;threat=0.000;};BBB=;{;"
                           "value=-35.500;threat=12.000;military_access=yes;org_mil_access=0;};CCC=;{;value=0.000;"
                           "threat=0.000;"
                           "arms_embargo=yes;org_arms_embargo=7;last_send_diplomat=\"1938.7.1.0\";};"
                           // Every kind of declaration under one key; the placeholders keep the base members.
                           "declarewar=;{;type=0;actor=\"AAA\";recipient=\"CCC\";date=\"1938.8.2.3\";value=yes;"
                           "last_command_date=\"1938.8.3.0\";is_def_limited=yes;};callaction=;{;type=0;actor=\"AAA\";"
                           "recipient=\"BBB\";date=\"1938.8.2.3\";value=yes;last_command_date=\"1938.8.3.0\";"
                           "versus=\"CCC\";};send_expedition=;{;type=0;actor=\"AAA\";recipient=\"---\";"
                           "date=\"1938.8.2.3\";value=yes;last_command_date=\"1938.8.3.0\";unit=;{;id=4242;type=9;};action=0;};nap=;{;"
                           "type=2;actor=\"AAA\";recipient=\"BBB\";date=\"1938.8.2.3\";value=yes;"
                           "last_command_date=\"1938.8.3.0\";};peace_action=;{;type=0;actor=\"AAA\";recipient=\"CCC\";"
                           "date=\"1938.8.2.3\";value=yes;last_command_date=\"1938.9.1.0\";"
                           "peacemode=peacemode_offer;peace_prestige=0.000;warscore=0;peace_infamy=0.000;"
                           "region_terms=;{;};overall_goal_terms=;{;no;no;no;no;no;};};",
                           "};ministers=;{;1002;1001;};saved_templates=",
                           "drift_ideology=\"fascism\";pending_leaders=;{;502;};",
                           "nukes=0.750;production_tax=12.000;services_tax=13.000;consumption_tax=14.000;"
                           "extra_income=-0.500;production_base=4.100;services_base=2.200;consumption_base=0.300;"
                           "available_budget=1.250;upkeep=",
                           "active_mission=;{;type=\"mission_conquer\";scope=;{;country=\"CCC\";seed=0;0=0;string=\"\";action=\"\";};"
                           "parent_scope=;{;country=\"AAA\";seed=0;0=0;string=\"\";action=\"\";};"
                           "start_date=\"1938.3.1.0\";};"
                           "last_mission_cancel=",
                           "ai_hard_strategy=;{;initialized=no;consolidate=no;static=no;max_subunits=0;land_perc=0.000;"
                           "air_perc=0.000;naval_perc=0.000;armor_bias=0.000;};ai_event_strategy=;{;initialized=no;"
                           "consolidate=no;static=no;max_subunits=0;land_perc=0.000;air_perc=0.000;naval_perc=0.000;"
                           "armor_bias=0.000;date=\"1938.1.2.0\";};ai=;{;initialized=no;consolidate=no;static=no;"
                           "max_subunits=0;land_perc=0.000;air_perc=0.000;naval_perc=0.000;armor_bias=0.000;"
                           "date=\"1938.1.3.0\";};slider_locks=;{;0;0;1;0;0;0;0;};historical_friends=",
                           "mobilize=yes;alignment=;{;position=;{;x=-12.000;y=33.000;};;};dissent=",
                           "nuclear_history=;{;194506={ 1 0 0 0 0 0 0 };194507={ 0 0 0 0 0 0 4 };};",
                           "spynamefile=\"german\";spy_card=;{;id=;{;1;2;};name=;{;3;0;};date=;{;\"1901.3.4.0\";\"1.1.1.0\";};"
                           "activation_date=;{;\"1938.9.1.0\";\"0\";};spy_actions=;{;\"sabotage\";\"-\";};country=;{;\"BBB\";"
                           "\"---\";};target=;{;2;0;};skill=;{;7;0;};picture=;{;\"spy_m_03_41.dds\";\"\";};flags=;{;9;0;};"
                           "end_date=;{;\"1938.8.1.0\";\"1.1.1.0\";};};",
                           "progress_history=;{;17=;{;0.000;0.000;9.000;1.000;};1936=;{;1.000;2.500;-3.000;4.000;};};"
                           "countryloss=",
                           "drift_ideology=\"fascism\";",
                           "convoys=9;convoy=;{;id=77;status=2;start=4;end=9;escorts=1;convoys=5;path=;{;};"
                           "last_attack=\"1.1.1.0\";daily=;{;};trade=no;ship=;{;1;0;0;0;1;0;0;0;0;0;0;};};"
                           "convoy=;{;id=0;status=0;start=0;end=0;escorts=0;convoys=0;path=;{;};last_attack=\"1.1.1.0\";"
                           "daily=;{;};trade=no;ship=;{;0;0;0;0;0;0;0;0;0;0;0;};};spy_priority="})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // The division aboard another country's fleet, the wing on the carrier and the other country's
  // fleet itself: none belongs in this block, and a unit written twice or in the wrong place would
  // show here.
  for (const char* notWritten : {"Passengers", "Deck Wing", "Foreign Fleet"})
    EXPECT_EQ(text.find(notWritten), std::string::npos) << notWritten;
}

TEST_F(CountryRecordTest, RecordedHistoryIsSavedAndTheLoadedCountryAnswersTheRecordedCapital)
{
  CCountry& country = Country(1);
  for (const bool binary : {false, true})
  {
    country.Reset();
    const int32_t first = country.GetCapitalId();
    // The second argument decides whether the change is recorded. The capital 2 and the government
    // are, which makes two entries; moving on to 3 changes the current capital and adds none.
    country.SetCapital(2, true);
    country.SetGovernment(FindGovernment("republic"), true);
    country.SetCapital(3, false);
    ASSERT_EQ(country.GetHistory().GetEntries().size(), 2u);
    const std::string written = Block(country, binary);
    // An empty string is found in any text, so for the binary form this check passes without
    // looking; only the text form is tested for its key.
    ASSERT_NE(written.find(binary ? std::string() : "history="), std::string::npos);
    country.Reset();
    // The reset has dropped the recorded capital, so the 2 expected at the end can only come from
    // the block that is read next.
    ASSERT_EQ(country.GetHistoricalCapital(), first);
    ReadInto(country, "graphical_culture = Generic");
    RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
    ReadInto(country, written, binary, "save.eug");
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{}) << binary;
    EXPECT_EQ(country.GetHistory().GetEntries().size(), 2u) << binary;
    EXPECT_EQ(Block(country, binary), written) << binary;
    EXPECT_EQ(country.GetHistoricalCapital(), 2) << "the recorded capital, not the current " << country.GetCapitalId();
  }
  country.Reset();
  country.SetCapital(3, false);
  EXPECT_EQ(country.GetHistoricalCapital(), 3) << "without a recorded capital, the current one";
}

// The AI's focus of the investment and production settings, which the economy screen changes by command: saved
// when it is not a new country's, read back alike; a pair outside the settings' focuses is reported and left.
TEST_F(CountryRecordTest, TheAIFocusOfTheBudgetIsSavedWhenChangedAndReadBackAlike)
{
  CCountry& country = Country(1);
  for (const bool binary : {false, true})
  {
    country.Reset();
    EXPECT_EQ(Block(country, false).find("economy_ai_focus"), std::string::npos) << "a new country's focus";
    // Both settings take a value that differs from a new country's and from each other, so an
    // exchange of the two would be noticed.
    country.GetSlider(CDistributionSetting::INVESTMENT).SetAIFocus(3);
    country.GetSlider(CDistributionSetting::PRODUCTION).SetAIFocus(2);
    const std::string written = Block(country, binary);
    country.Reset();
    ReadInto(country, "graphical_culture = Generic");
    RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
    ReadInto(country, written, binary, "save.eug");
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{}) << binary;
    EXPECT_EQ(country.GetSlider(CDistributionSetting::INVESTMENT).GetAIFocus(), 3) << binary;
    EXPECT_EQ(country.GetSlider(CDistributionSetting::PRODUCTION).GetAIFocus(), 2) << binary;
    EXPECT_EQ(Block(country, binary), written) << binary;
  }
  RecordingLog log({LOG_KESTREL_ERROR});
  // The 5 lies outside the focuses and is refused with one report. The investment keeps the 3 that
  // the binary pass read.
  ReadInto(country, "economy_ai_focus = { 5 1 }\n", false, "save.eug");
  EXPECT_EQ(country.GetSlider(CDistributionSetting::INVESTMENT).GetAIFocus(), 3);
  EXPECT_EQ(log.TrimmedTexts(LOG_KESTREL_ERROR).size(), 1u);
}

// What a day booked beyond the written flows, so a game saved between two days shows the same day's figures once
// loaded and charges the same convoy leasing the next morning; a pool holding nothing is not written.
TEST_F(CountryRecordTest, TheDaysPoolsAreSavedWhenTheyHoldSomethingAndGiveTheSameFigures)
{
  CCountry& country = Country(1);
  // Four figures for each of the goods, kept as raw numbers in one row, so a single comparison
  // covers the whole day. It is called three times and reads the country afresh each time.
  const auto figures = [&country]
  {
    std::vector<int32_t> values;
    for (int32_t goods = 0; goods < GOODS_COUNT; ++goods)
    {
      const auto kind = static_cast<EGoods>(goods);
      for (const CFixedPoint value : {country.GetDailyIncome(kind), country.GetDailyExpense(kind),
                                      country.GetDailyNeed(kind), country.GetDailyBalance(kind)})
        values.push_back(value.GetRaw());
    }
    return values;
  };
  for (const bool binary : {false, true})
  {
    country.Reset();
    // Each pool gets another amount, and the leasing a fraction. Metal is booked twice, 4 brought
    // in and -3 sent away, so a sign lost on the way would change its figures.
    country.GetPool(POOL_CONVOYED_IN).Set(GOODS_METAL, CFixedPoint(4));
    country.GetPool(POOL_BOUGHT).Set(GOODS_SUPPLIES, CFixedPoint(2));
    country.GetPool(POOL_FROM_EXILES).Set(GOODS_FUEL, CFixedPoint(1));
    country.GetPool(POOL_SENT_TO_MASTER).Set(GOODS_METAL, CFixedPoint(-3));
    country.GetPool(POOL_CONVOY_LEASING).Set(GOODS_MONEY, CFixedPoint::FromRaw(1500));
    country.GetPool(POOL_CONVERTED_IN).Set(GOODS_ENERGY, CFixedPoint(5));
    country.GetPool(POOL_CONVERTED_OUT).Set(GOODS_CRUDE_OIL, CFixedPoint(6));
    country.GetPool(POOL_FROM_PUPPETS).Set(GOODS_RARE_MATERIALS, CFixedPoint(7));
    const std::vector<int32_t> booked = figures();
    const std::string written = Block(country, binary);
    if (!binary)
    {
      for (const char* key : {"convoyed_in=", "bought=", "from_exiles=", "sent_to_master=", "convoy_leasing=",
                              "converted_in=", "converted_out=", "from_puppets="})
        EXPECT_NE(written.find(key), std::string::npos) << key;
      // The pools left at nothing must not have a key. They read as nothing after the reset
      // anyway, so leaving them out loses no information.
      for (const char* key : {"repaid_away=", "debt_income="})
        EXPECT_EQ(written.find(key), std::string::npos) << key << " holds nothing";
    }
    country.Reset();
    // Makes sure that the reset emptied the pools; figures that were still there would make the
    // comparison after the reading worthless.
    ASSERT_NE(figures(), booked);
    ReadInto(country, "graphical_culture = Generic");
    RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
    ReadInto(country, written, binary, "save.eug");
    EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{}) << binary;
    EXPECT_EQ(figures(), booked) << binary;
    // Checked on its own because the sums above could hide it: the leasing is charged from this
    // very pool the next morning.
    EXPECT_EQ(country.GetPool(POOL_CONVOY_LEASING).Get(GOODS_MONEY), CFixedPoint::FromRaw(1500)) << binary;
    EXPECT_EQ(Block(country, binary), written) << binary;
  }

  // The day's sum of the people stands until the next day's; one below 0 is reported and leaves it.
  country.Reset();
  EXPECT_EQ(Block(country, false).find("total_population"), std::string::npos) << "nobody: not written";
  ReadInto(country, "total_population = 1234567\n");
  EXPECT_EQ(country.GetTotalPopulation(), 1234567);
  EXPECT_NE(Block(country, false).find("total_population=1234567"), std::string::npos);
  // The recorder starts after the good value has been read, so the one report counted below
  // belongs to the -5.
  RecordingLog log({LOG_KESTREL_ERROR});
  ReadInto(country, "total_population = -5\n", false, "save.eug");
  EXPECT_EQ(country.GetTotalPopulation(), 1234567);
  EXPECT_EQ(log.TrimmedTexts(LOG_KESTREL_ERROR).size(), 1u);
  country.Reset();
  EXPECT_EQ(country.GetTotalPopulation(), 0);
}

TEST_F(CountryRecordTest, ACopiedTemplateTakesTheTypesAndANameOfMoreThanOneCharacter)
{
  CSubUnitDefinition* infantry = GetSubUnitDataBase()->GetSubUnit(CString("infantry"));
  ASSERT_NE(infantry, nullptr);
  // Lengths 0, 1 and 2 around the limit: the first two keep the slot's own name, Panzer, and XY
  // replaces it.
  for (const char* name : {"", "X", "XY"})
  {
    CDivisionTemplate slot(CString("Panzer"));
    // The slot starts with another type, so the comparison below shows that copying replaces the
    // types and does not append them. Infantry appears twice because repeated types have to be
    // kept.
    slot.AddSubUnit(GetSubUnitDataBase()->GetSubUnit(CString("armor")));
    CDivisionTemplate other{CString(name)};
    other.AddSubUnit(infantry);
    other.AddSubUnit(infantry);
    slot.CopyFrom(other);
    EXPECT_EQ(slot.GetName(), CString(std::string(name).size() > 1 ? name : "Panzer")) << name;
    EXPECT_EQ(slot.GetSubUnits(), (std::vector<CSubUnitDefinition*>{infantry, infantry})) << name;
  }
}

TEST_F(CountryRecordTest, TemplatesArePaddedToTwelveFromTheDefaults)
{
  struct SCase
  {
    int32_t defaults;
    int32_t saved;
    const char* firstPadding;
  };
  // No defaults give twelve padded templates, 3 defaults are completed with the numbers 3 to 11,
  // and 14 are kept without being cut. The padding is numbered by its place in the list, so the
  // last is PW_TEMPLATE_11 in both padded cases.
  for (const SCase& c : {SCase{0, 12, "PW_TEMPLATE_0"}, SCase{3, 12, "PW_TEMPLATE_3"}, SCase{14, 14, nullptr}})
  {
    // The country is built outside the table, so its templates come from this block alone and
    // nothing is left over from the case before.
    CCountry country(CCountryTag("DDD", 4));
    std::string block = "default_templates = {\n";
    for (int32_t index = 0; index < c.defaults; ++index)
      block += "  T" + std::to_string(index) + " = { \"infantry\" \"unknown_unit\" \"armor\" }\n";
    block += "}\n";
    ReadInto(country, block);
    // The reset rebuilds the working set from the defaults and pads it; the defaults themselves
    // keep their number.
    country.Reset();
    const auto& saved = country.GetSavedTemplates();
    ASSERT_EQ(static_cast<int32_t>(saved.size()), c.saved) << c.defaults;
    ASSERT_EQ(static_cast<int32_t>(country.GetDefaultTemplates().size()), c.defaults);
    if (c.defaults > 0)
    {
      EXPECT_EQ(saved[0]->GetName(), CString("T0"));
      ASSERT_EQ(saved[0]->GetSubUnits().size(), 2u) << "an unknown type is skipped";
      EXPECT_EQ(saved[0]->GetSubUnits()[1]->GetKey(), CString("armor"));
    }
    if (c.firstPadding != nullptr)
    {
      EXPECT_EQ(saved[static_cast<size_t>(c.defaults)]->GetName(), CString(c.firstPadding));
      EXPECT_EQ(saved.back()->GetName(), CString("PW_TEMPLATE_11"));
      EXPECT_TRUE(saved.back()->GetSubUnits().empty());
    }
  }

  // "saved_templates" replaces the working set; "default_templates" appends and rebuilds it.
  CCountry& country = Country(1);
  ReadInto(country, "saved_templates = { A = { \"militia\" } B = { } }");
  ASSERT_EQ(country.GetSavedTemplates().size(), 2u);
  EXPECT_EQ(country.GetSavedTemplates()[1]->GetName(), CString("B"));
  // The same key twice appends, so D1 and D2 take the places 0 and 1 and the padding starts at 2.
  // The templates A and B read before are gone.
  ReadInto(country, "default_templates = { D1 = { } }\ndefault_templates = { D2 = { } }");
  ASSERT_EQ(country.GetDefaultTemplates().size(), 2u);
  ASSERT_EQ(country.GetSavedTemplates().size(), 12u);
  EXPECT_EQ(country.GetSavedTemplates()[1]->GetName(), CString("D2"));
  EXPECT_EQ(country.GetSavedTemplates()[2]->GetName(), CString("PW_TEMPLATE_2"));
}

TEST_F(CountryRecordTest, BadInputIsReportedWithItsLineAndTheRestIsRead)
{
  CCountry& country = Country(1);
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  ReadInto(country,
                                      "election = no\n"
                                      "bogus_key = { a = { b } }\n"
                                      "active_leaders = { 77 = { name = \"X\" } 501 = { rank = 4 } }\n"
                                      "leader = { id = 502 type = 37 }\n"
                                      "leader = { id = 502 type = 38 }\n"
                                      "saved_templates = { Broken \"infantry\" Good = { \"armor\" } }\n"
                                      "spy_priority = { 0 1 2 3 3 3 3 }\n"
                                      "spy_mission = { 0 99 }\n"
                                      "spy_allocation = { 0 -2.5 1 1 1 1 }\n"
                                      "spy_date = { \"1940.1.1.0\" }\n"
                                      "historical_friends = { \"ZZZ\" \"BBB\" }\n"
                                      "remove_fow = { id = \"ZZZ\" date = \"1940.2.1.0\" }\n"
                                      "spy_card = { type = { \"agent\" \"mole\" } name = { \"A/B\" \"C/D\" } }\n"
                                      "spy_card = { id = { 4 5 } country = { \"CCC\" \"ZZZ\" } spy_actions = { \"x\" \"y\" } "
                                      "target = { 2 3 } skill = { 6 } }\n"
                                      "BBB = { war = yes }\n"
                                      "army = { name = \"Lost\" location = 99 division = { location = 1 } }\n"
                                      "navy = 3\n"
                                      "air = { name = \"Kept\" location = 2 }\n"
                                      "building_construction = { building = 99 location = 2 size = 1 }\n"
                                      "convoy_construction = { location = 2 size = 1 }\n"
                                      "unit_deployment = { id = { id = 3 type = 4713 } bogus = 1 }\n"
                                      "CCC = { value = 500 last_war = \"1938.2.1.0\" }\n"
                                      "pending_leaders = { 502 78 }\n"
                                      "declarewar = { actor = \"QQQ\" recipient = \"CCC\" type = 7 }\n"
                                      "dissent = 4.5\n");
  EXPECT_TRUE(country.HasNoElection());
  EXPECT_EQ(country.GetDissent(), CFixedPoint::FromRaw(4500)) << "keys after the errors are read";
  // Two cards, 4 and 5, both from the second spy_card block. The checks below follow them through
  // its columns, which belong together by position.
  ASSERT_EQ(country.GetSpyCards().size(), 2u) << "the older form's block gives no cards";
  EXPECT_EQ(country.FindSpyCard(5), country.GetSpyCards()[1].get());
  EXPECT_TRUE(country.GetSpyCards()[1]->GetTarget().IsNull()) << "a target of no country places nothing";
  EXPECT_FALSE(country.GetSpyCards()[1]->IsOnMission());
  EXPECT_EQ(country.GetSpyCards()[1]->GetSkill(), 0) << "a list too short leaves the card's value";
  // Card 4 names CCC with target 2 and skill 6, so it is entered in the presence there and turns
  // its mission to a spy action. Card 5 names the unknown ZZZ and is placed nowhere.
  const CSpyPresence& spied = *country.GetSpyPresence(Country(3).GetCountryTag());
  EXPECT_EQ(spied.GetMission(), SPYMISSION_SPY_ACTION);
  EXPECT_EQ(spied.GetCards(), std::vector<int32_t>{4});
  EXPECT_EQ(spied.GetCardProvinces(), std::vector<int32_t>{2});
  EXPECT_EQ(spied.GetCardSkills(), std::vector<int32_t>{6});
  // Leader 501 comes from active_leaders and 502 from one of the two leader blocks. The unknown 77
  // adds nothing and does not disturb the entry after it.
  EXPECT_EQ(Values(country.GetActiveLeaders()), (std::vector<CLeader*>{m_Leaders[0].get(), m_Leaders[1].get()}))
      << "a found leader reads its block; an id of another type names none";
  EXPECT_EQ(m_Leaders[0]->GetRank(), 4);
  // Moves the skill off its start so that the next check is meaningful: the rank read from the
  // block falls back to 0 and the skill to the 3 given in SetUp.
  m_Leaders[0]->SetSkill(9);
  m_Leaders[0]->ResetToStart();
  EXPECT_EQ(m_Leaders[0]->GetRank(), 0);
  EXPECT_EQ(m_Leaders[0]->GetSkill(), 3);
  // Broken is followed by a text instead of a block. The reader has to find its way back to the
  // next key, or Good would be lost with it.
  ASSERT_EQ(country.GetSavedTemplates().size(), 1u);
  EXPECT_EQ(country.GetSavedTemplates()[0]->GetName(), CString("Good"));
  ASSERT_EQ(country.GetHistoricalFriends().GetSize(), 1) << "an unknown tag is left out";
  EXPECT_EQ(Letters(country.GetHistoricalFriends().GetHeadData()), "BBB");
  ASSERT_EQ(country.GetRemoveFow().size(), 1u);
  EXPECT_EQ(Letters(country.GetRemoveFow()[0]->GetId()), "---") << "an unknown tag reads as no country";
  EXPECT_EQ(country.GetRemoveFow()[0]->GetDate(), CTorDate::FromText("1940.2.1.0"));
  // The rows have one number per country, so the third number belongs to index 2, BBB. Seven
  // numbers meet four countries, and the last three have no entry to go to.
  EXPECT_EQ(country.GetSpyPresence(Country(2).GetCountryTag())->GetPriority(), 2);
  EXPECT_EQ(country.GetSpyPresenceList().size(), 4u) << "entries past the table are reported, not stored";
  EXPECT_EQ(country.GetSpyPresence(Country(1).GetCountryTag())->GetLevel(), CFixedPoint())
      << "a negative level is none";
  // One date for four countries: it goes to index 0, the null country, because the place in the
  // row decides and not which country has use for it.
  EXPECT_EQ(country.GetSpyPresenceList()[0].GetLastMissionChangeDate(), CTorDate::FromText("1940.1.1.0"));
  EXPECT_EQ(country.GetSpyPresence(Country(1).GetCountryTag())->GetMission(), SPYMISSION_COUNTER_ESPIONAGE)
      << "a mission out of range leaves the record";
  // The army lies in province 99, which does not exist, and takes its division with it although
  // that one names a real province. The navy is no block at all, so only the wing called Kept is
  // left.
  ASSERT_EQ(country.GetUnits().GetSize(), 1) << "units without a place are dropped with what they hold";
  EXPECT_EQ(country.GetUnits().GetHeadData()->GetName(), CString("Kept"));
  ASSERT_EQ(country.GetConstructions().GetSize(), 1) << "an unknown type drops the item";
  EXPECT_TRUE(country.GetConstructions().GetHeadData()->IsConvoy());
  EXPECT_EQ(country.GetConstructions().GetHeadData()->GetProvince(), nullptr) << "a convoy is built nowhere";
  ASSERT_EQ(country.GetDeployments().size(), 1u);
  // An unknown key inside a deployment is reported but does not cost the deployment, unlike the
  // unknown building of the construction above.
  EXPECT_EQ(country.GetDeployments()[0]->GetId(), CID(4713, 3));
  // The file says 500, and the value is held at the upper bound of 200. The date after it in the
  // same block is still read.
  EXPECT_EQ(country.GetRelation(Country(3).GetCountryTag()).GetValue(), CFixedPoint(200)) << "kept within bounds";
  EXPECT_EQ(country.GetRelation(Country(3).GetCountryTag()).GetLastWarDate(), CTorDate::FromText("1938.2.1.0"));
  EXPECT_EQ(Values(country.GetPendingLeaders()), std::vector<CLeader*>{m_Leaders[1].get()});
  // The action is kept although two of its members are unusable: the unknown actor stays null and
  // the type 7 stays a proposal.
  ASSERT_EQ(country.GetPendingActions().GetSize(), 1);
  const CDiplomaticAction& action = *country.GetPendingActions().GetHeadData();
  EXPECT_TRUE(action.GetActor().IsNull()) << "an unknown tag leaves the member";
  EXPECT_EQ(Letters(action.GetRecipient()), "CCC");
  EXPECT_EQ(action.GetType(), CDiplomaticAction::PROPOSE);

  // This log keeps the order of the file. The numbers after the # sign and the word line are lines
  // of the text above, so a line inserted there shifts the ones that follow.
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            (std::vector<std::string>{"Unknown tag ==>'bogus_key'<==  in country file history/AAA.txt # 2",
                                      "Leader with ID 77 not found. history/AAA.txt line: 3",
                                      "Spy cards of AAA in an older form are left out in history/AAA.txt # 13",
                                      "Unknown spy card target ==>'ZZZ'<==  in history/AAA.txt # 14",
                                      "Leader with ID 78 not found. history/AAA.txt line: 23",
                                      "No gfxculturetype set for AAA"}))
      << "a block with reported keys still gets its graphical culture";
  // The second log is joined into one text and searched for fragments, so neither the order nor
  // the number of its reports is fixed here.
  std::string errors;
  for (const std::string& report : log.TrimmedTexts(LOG_KESTREL_ERROR))
    errors += report + "\n";
  for (const char* reported : {"Unexpected token: bogus_key", "Malformed token: Broken", "99", "Malformed token: 3",
                                "building = 99", "Unexpected token: bogus", "Malformed token: QQQ", "7"})
    EXPECT_NE(errors.find(reported), std::string::npos) << reported << " in " << errors;
}

TEST_F(CountryRecordTest, ADefenceConditionOrDissentOutOfItsRangeIsReportedWithItsLineAndReadClamped)
{
  const struct
  {
    const char* text;
    int32_t defcon;
    int32_t dissent;
    const char* reported;
  } cases[] = {
      {"election = no\ndefcon = 9\n", 5, 0, "defcon = 9 (allowed 0 to 5)"},
      {"defcon = -2\n", 0, 0, "defcon = -2 (allowed 0 to 5)"},
      {"election = no\ndissent = -5.0\n", 0, 0, "dissent = -5000 (allowed 0 to 100000)"},
      {"dissent = 150\n", 0, 100000, "dissent = 150000 (allowed 0 to 100000)"},
      {"defcon = 3\ndissent = 42.5\n", 3, 42500, nullptr},
  };
  for (const auto& c : cases)
  {
    CCountry& country = Country(1);
    // Neither key is present in each case, so the reset is what makes the other member read 0.
    country.Reset();
    RecordingLog log({LOG_KESTREL_ERROR});
    ReadInto(country, c.text, false, "save.eug");
    EXPECT_EQ(country.GetDefcon(), c.defcon) << c.text;
    EXPECT_EQ(country.GetDissent(), CFixedPoint::FromRaw(c.dissent)) << c.text;
    std::string errors;
    for (const std::string& report : log.TrimmedTexts(LOG_KESTREL_ERROR))
      errors += report + "\n";
    if (c.reported == nullptr)
    {
      EXPECT_EQ(errors, "") << c.text;
      continue;
    }
    EXPECT_NE(errors.find(c.reported), std::string::npos) << c.text << errors;
    // Asks whether the text starts with election. In those cases the bad value stands on the
    // second line, in the others on the first.
    const bool second = std::string(c.text).rfind("election", 0) == 0;
    EXPECT_NE(errors.find(second ? "line: 2" : "line: 1"), std::string::npos) << errors;
    EXPECT_NE(errors.find("save.eug"), std::string::npos) << errors;
  }
}

// A lock below zero, and a pool entry of no goods, are reported with the file and line; the lock reads as none in
// its place, the entry gives nothing, and what follows is read.
TEST_F(CountryRecordTest, ANegativeSliderLockOrAPoolKeyOfNoGoodsIsReportedWithItsLineAndReadAsNothing)
{
  CCountry& country = Country(1);
  RecordingLog log({LOG_KESTREL_ERROR});
  ReadInto(country, "slider_locks = { 1 -2 1 0 0 0 0 }\n"
                    "national_stockpile = { tanks = 4 money = 2 }\n"
                    "dissent = 3\n", false, "save.eug");
  // The lock below zero becomes 0 but keeps its place; were it left out, the 1 after it would move
  // to another slider.
  EXPECT_EQ(country.GetSliderLocks(), (std::vector<int32_t>{1, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(country.GetPool(POOL_NATIONAL_STOCKPILE).Get(GOODS_MONEY), CFixedPoint(2));
  EXPECT_EQ(country.GetDissent(), CFixedPoint(3));
  const std::vector<std::string> reports = log.TrimmedTexts(LOG_KESTREL_ERROR);
  ASSERT_EQ(reports.size(), 2u) << ::testing::PrintToString(reports);
  EXPECT_NE(reports[0].find("-2"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("line: 1"), std::string::npos) << reports[0];
  EXPECT_NE(reports[1].find("tanks"), std::string::npos) << reports[1];
  EXPECT_NE(reports[1].find("line: 2"), std::string::npos) << reports[1];
  for (const std::string& report : reports)
    EXPECT_NE(report.find("save.eug"), std::string::npos) << report;
}

TEST_F(CountryRecordTest, RecordRowsAreBoundedAndTheRulingIdeologyNormalisesTheParties)
{
  CCountry& country = Country(1);
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  ReadInto(country, "graphical_culture = Generic\n"
                    "distribution = { 50.0 -1 0.25 0 0 0 0 0.5 } reinforce = -2 expense = 0.5\n"
                    "slider_locks = { 1 0 1 0 0 0 0 1 1 }\n"
                    "ideology = \"anarchism\"\n"
                    "ideology = \"democracy\"\n"
                    "popularity = { fascism = 10 democracy = 20 bogus = 5 communism = 0.001 }\n"
                    "organization = { }\n"
                    "technology = { rifles = 3 unknown_tech = 4 tanks = -2 }\n"
                    "progress_history = { 12 = { 1 2 3 } x = { 1 2 3 4 } 5 = { 1 2 3 4 } 6 }\n"
                    "nuclear_history = { bogus = 1 194500 = { 2 } 194501 = { 1 2 3 4 5 6 7 8 } }\n"
                    "dissent = 3\n");
  EXPECT_EQ(country.GetDissent(), CFixedPoint(3)) << "keys after the errors are read";
  struct SSlider
  {
    CDistributionSetting::EKind kind;
    int64_t raw;
  };
  // The row mixes two notations. 50.0 is taken as per cent and becomes 0.5, which is 16384 of
  // 32768; 0.25 is a share already and gives 8192; -1 gives 0. The eighth number has no slider and
  // must not disturb the seven before it.
  for (const SSlider& c : {SSlider{CDistributionSetting::INFRASTRUCTURE, 16384}, SSlider{CDistributionSetting::INVESTMENT, 0},
                           SSlider{CDistributionSetting::UPGRADE, 8192}, SSlider{CDistributionSetting::PRODUCTION, 0}})
    EXPECT_EQ(country.GetSlider(c.kind).GetPercentage().GetRaw(), c.raw) << "a percentage is a share, below none is none";
  EXPECT_EQ(country.GetSliderLocks(), (std::vector<int32_t>{1, 0, 1, 0, 0, 0, 0})) << "one lock per slider";
  EXPECT_EQ(country.GetSlider(CDistributionSetting::REINFORCEMENT).GetNeeded(), CFixedPoint64()) << "below none is none";
  // The 0.5 of a need is an amount and is not turned into a share: 16384 of 32768.
  EXPECT_EQ(country.GetSlider(CDistributionSetting::EXPENSES).GetNeeded(), CFixedPoint64::FromRaw(16384));
  // The unknown anarchism is reported and passed over, so the second ideology line decides.
  EXPECT_EQ(country.GetRulingIdeology().GetKey(), CString("democracy"));
  // 10 + 20 + 0.001 misses 69.999 of 100: a third of it, truncated, to each of the three.
  EXPECT_EQ(country.GetPopularity().GetValue(Ideology("fascism").GetIndex()), CFixedPoint::FromRaw(33333));
  EXPECT_EQ(country.GetPopularity().GetValue(Ideology("democracy").GetIndex()), CFixedPoint::FromRaw(43333));
  EXPECT_EQ(country.GetPopularity().GetValue(Ideology("communism").GetIndex()), CFixedPoint::FromRaw(23334));
  EXPECT_EQ(country.GetOrganization().GetValue(Ideology("democracy").GetIndex()), CFixedPoint())
      << "an empty organisation has no party to share among";
  EXPECT_EQ(country.GetTechnologyStatus().GetLevel(1), 3);
  EXPECT_EQ(country.GetTechnologyStatus().GetLevel(2), 0) << "a negative level is refused";
  EXPECT_EQ(country.GetTechnologyStatus().GetKnownCount(), 1) << "completed although the block had errors";
  // Only the entry 5 has a number for its key and four values. The entry with three values, the
  // one with the key x and the bare 6 are dropped one by one without ending the block.
  ASSERT_EQ(country.GetProgressHistory().size(), 1u);
  EXPECT_EQ(country.GetProgressHistory().at(5),
            (CCountry::SProgressRecord{{CFixedPoint(1), CFixedPoint(2), CFixedPoint(3)}, 4}))
      << "the fourth value is the count";
  EXPECT_EQ(country.GetNuclearForces().GetMonthlyRecords(),
            (std::map<int32_t, std::vector<int32_t>>{{194500, {2, 0, 0, 0, 0, 0, 0}}, {194501, {1, 2, 3, 4, 5, 6, 7, 8}}}))
      << "a short record is completed with zeros, a long one kept";

  // The two entries of the progress history carry the same line number because they stand on one
  // line. The values that are searched for below went to the other log.
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            (std::vector<std::string>{"Too many slider locks (9) in history/AAA.txt # 3",
                                      "Unknown technology unknown_tech read. Please confirm at line 8 of the file "
                                      "history/AAA.txt",
                                      "Bad progress entry ==>'12'<==  in history/AAA.txt # 9",
                                      "Bad progress entry ==>'x'<==  in history/AAA.txt # 9"}));
  std::string errors;
  for (const std::string& report : log.TrimmedTexts(LOG_KESTREL_ERROR))
    errors += report + "\n";
  for (const char* reported : {"0.5", "anarchism", "bogus", "-2", "6"})
    EXPECT_NE(errors.find(reported), std::string::npos) << reported << " in " << errors;
}

TEST_F(CountryRecordTest, ALoadedCountrySharesWhatItsPartiesMissAmongThoseAboveZero)
{
  struct SCase
  {
    const char* name;
    const char* popularity;
    // The values of fascism, democracy and communism after the load; democracy rules.
    std::array<int32_t, 3> raw;
  };
  // The first row has 30 of 100, so 70 is missing and each of two parties gets 35: 45 and 55. In
  // the third the sum is 29, and 71 shared by two adds 35.5 each while the -1 stays. In the last
  // 40 is shared by three, 13.333 each after truncation, and the total stops at 99.999.
  const SCase cases[] = {
      {"two parties share the deficit equally", "fascism = 10 democracy = 20", {45000, 55000, 0}},
      {"the ruling party at 0 gets nothing", "fascism = 10 communism = 20", {45000, 0, 55000}},
      {"a party below 0 gets nothing either", "fascism = 10 democracy = -1 communism = 20", {45500, -1000, 55500}},
      {"an odd deficit leaves what the truncation cuts", "fascism = 10 democracy = 20 communism = 30",
       {23333, 33333, 43333}},
  };
  for (const SCase& c : cases)
  {
    CCountry& country = Country(1);
    // The cases do not name each party, and one left out keeps its value, so the values of the
    // case before have to be cleared first.
    country.GetPopularity().Clear();
    ReadInto(country, std::string("graphical_culture = Generic\nideology = \"democracy\"\npopularity = { ") +
                          c.popularity + " }\n");
    const CIdeologyData& popularity = country.GetPopularity();
    const std::array<int32_t, 3> read = {popularity.GetValue(Ideology("fascism").GetIndex()).GetRaw(),
                                         popularity.GetValue(Ideology("democracy").GetIndex()).GetRaw(),
                                         popularity.GetValue(Ideology("communism").GetIndex()).GetRaw()};
    EXPECT_EQ(read, c.raw) << c.name;
    // A second month changes nothing: a thousandth cut by the truncation is too little to share among three.
    country.GetPopularity().Normalize();
    EXPECT_EQ(popularity.GetValue(Ideology("fascism").GetIndex()).GetRaw(), c.raw[0]) << c.name;
    EXPECT_EQ(popularity.GetValue(Ideology("communism").GetIndex()).GetRaw(), c.raw[2]) << c.name;
  }
}

TEST_F(CountryRecordTest, PoliticsKeysAreLookedUpAndUnknownValuesAreReportedWithTheirLine)
{
  CCountry& country = Country(1);
  RecordingLog log({LOG_ERROR});
  ReadInto(country, "graphical_culture = Generic\n"
                    "government = dictatorship\n"
                    "press_law = free_press\n"
                    "press_law = secret_press\n"
                    "national_culture = peaceful_culture\n"
                    "freedom = closed_society\n"
                    "head_of_government = 1001\n"
                    "foreign_minister = 4242\n"
                    "ministers = { 1002 4242 }\n"
                    "ministers = { 2001 = { name = \"Historic\" } }\n"
                    "ministers = { 2001 = { name = \"Read again\" } }\n"
                    "government = { republic }\n"
                    "press_law = { censored_press }\n"
                    "dissent = 1\n");
  EXPECT_FALSE(country.GetGovernment().IsValid()) << "an unknown government, or a block, changes nothing";
  EXPECT_EQ(country.GetPoliticsChoice(POLITICS_LAWS, 1).GetKey(), CString("free_press"))
      << "an unknown law leaves the one read before";
  EXPECT_FALSE(country.GetPoliticsChoice(POLITICS_POLICIES, 1).IsValid());
  // Position 1 is head_of_government, read as id 1001. The unknown id for position 2 leaves the
  // null minister there, which is why the check asks IsReal and not for null.
  EXPECT_EQ(&country.GetMinister(1), m_Ministers[0].get());
  EXPECT_FALSE(country.GetMinister(2).IsReal());
  EXPECT_EQ(Values(country.GetPossibleMinisters()), std::vector<CMinister*>{m_Ministers[1].get()})
      << "an id of no minister is passed over";
  // A block with the id as its key defines a minister that the country owns. The second one is
  // read into the same object, so the later name wins and pointers to the minister stay good.
  ASSERT_EQ(country.GetHistoricalMinisters().size(), 1u) << "a minister defined again is not made twice";
  EXPECT_EQ(country.GetHistoricalMinisters()[0]->GetName(), CString("Read again"));
  EXPECT_EQ(CMinister::Find(2001), country.GetHistoricalMinisters()[0].get());
  EXPECT_EQ(country.GetDissent(), CFixedPoint(1));
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{
                                    "Unknown law ==>'secret_press'<==  in history/AAA.txt # 4",
                                    "Unknown idea ==>'peaceful_culture'<==  in history/AAA.txt # 5",
                                    "Unknown idea ==>'closed_society'<==  in history/AAA.txt # 6",
                                    "Unknown minister ==>'4242'<==  in history/AAA.txt # 8",
                                }));

  // A save's ids read the same whatever the file is called.
  country.Reset();
  // The reset takes the ministers out of their posts and empties the list of possible ones, so the
  // single entry below comes from the block that follows.
  EXPECT_FALSE(country.GetMinister(1).IsReal());
  EXPECT_TRUE(country.GetPossibleMinisters().IsEmpty());
  ReadInto(country, "ministers = { 1001 }\n", false, "save games/game.vak");
  EXPECT_EQ(Values(country.GetPossibleMinisters()), std::vector<CMinister*>{m_Ministers[0].get()});
}

TEST_F(CountryRecordTest, AMissingOrUnknownGraphicalCultureBecomesGenericWithItsLine)
{
  struct SCase
  {
    const char* block;
    std::vector<std::string> lines;
  };
  const std::vector<SCase> cases = {
      {"color = { 1 2 3 }\n", {"No gfxculturetype set for AAA"}},
      {"graphical_culture = Generic\n", {}},
      {"graphical_culture = \"westerngfx\"\n", {"No gfxculturetype set for AAA"}},
      {"graphical_culture = Generic\nbogus = 1\n", {"Unknown tag ==>'bogus'<==  in country file history/AAA.txt # 2"}},
  };
  for (const SCase& c : cases)
  {
    // Built fresh for each case, because the culture survives a reset and a country of the table
    // could bring one along from an earlier block.
    CCountry country(Country(1).GetCountryTag());
    ASSERT_EQ(country.GetGraphicalCulture(), nullptr);
    RecordingLog log({LOG_ERROR});
    // The check for the culture comes when the whole block has been read, so its line carries no
    // line number, and a missing and an unknown name give the same one.
    ReadInto(country, c.block);
    ASSERT_NE(country.GetGraphicalCulture(), nullptr) << c.block;
    EXPECT_EQ(country.GetGraphicalCulture()->GetName(), CString("Generic")) << c.block;
    EXPECT_EQ(log.TrimmedTexts(), c.lines) << c.block;
    // A later block (a save, a history file) keeps the culture without a new report.
    ReadInto(country, "dissent = 1\n");
    EXPECT_EQ(log.TrimmedTexts(), c.lines) << c.block;
    country.Reset();
    EXPECT_NE(country.GetGraphicalCulture(), nullptr) << "a reset keeps the definition's culture";
  }
}

using LossCounters = std::array<int32_t, SLossRecord::COUNTER_COUNT>;

std::map<int32_t, LossCounters> LossCountersOf(const CCountry& country)
{
  std::map<int32_t, LossCounters> counters;
  // Takes only the counters from each record, in a map ordered by period, so that a whole history
  // can be compared with a literal.
  for (const auto& [period, record] : country.GetCountryLoss())
    counters[period] = record.counters;
  return counters;
}

// The game's rule decides, whatever this machine's player set: every machine writes the same block.
TEST_F(CountryRecordTest, PastYearsOfLossesAreWrittenAsAveragesWhenTheGamesCompressionRuleIsOn)
{
  CCountry& country = Country(1);
  // The two months of 1936 average to 10.5, 20.5 and so on, kept as 10, 20, 30, 40 and 50 under
  // the first period of the year. March or later of 1937 stays as it is, because the date set
  // below makes 1937 the current year.
  country.GetCountryLoss()[193600].counters = {10, 20, 30, 40, 50};
  country.GetCountryLoss()[193611].counters = {11, 21, 31, 41, 51};
  country.GetCountryLoss()[193703].counters = {1, 2, 3, 4, 5};
  const std::map<int32_t, LossCounters> kept = LossCountersOf(country);
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1937.5.1.0"));
  struct SCase
  {
    bool compression;
    std::map<int32_t, LossCounters> read;
  };
  const std::vector<SCase> cases = {
      {true, {{193600, {10, 20, 30, 40, 50}}, {193703, {1, 2, 3, 4, 5}}}},
      {false, kept},
  };
  for (const SCase& c : cases)
    for (const bool binary : {false, true})
    {
      CCurrentGameState::GetInstance()->GetGamePlaySettings().SetStatisticsCompression(c.compression);
      // The player's own setting is given the opposite value each time, so a writer that asked for
      // it instead of the game's rule would fail in both cases.
      GetSettings()->SetStatisticsCompression(!c.compression);
      const std::string block = Block(country, binary);
      // The averages are made for the block only. Were the record itself changed, the later passes
      // with the rule off could not find the two months again.
      EXPECT_EQ(LossCountersOf(country), kept) << "writing leaves the record alone";
      CCountry& other = Country(2);
      other.Reset();
      ReadInto(other, block, binary);
      EXPECT_EQ(LossCountersOf(other), c.read) << c.compression << binary;
    }
  // These settings are not part of the fixture and outlive the test, so they are put back by hand.
  GetSettings()->SetStatisticsCompression(true);
  CCurrentGameState::DestroyInstance();
}

TEST_F(CountryRecordTest, LossEntriesAddUpAndBadOnesAreReportedWithoutShiftingTheRest)
{
  CCountry& country = Country(1);
  RecordingLog log({LOG_ERROR});
  ReadInto(country, "graphical_culture = Generic\n"
                    "countryloss = {\n"
                    "193600 = { 1 2 3 4 5 6 7 }\n"
                    "193600 = { 1 1 1 1 1 }\n"
                    "19x = { 1 }\n"
                    "193601\n"
                    "193702 = { 2147483647 }\n"
                    "193702 = { 5 }\n"
                    "}\n"
                    "dissent = 2\n");
  // The first block counts 1 to 5 and passes over 6 and 7; the second adds 1 to each, giving 2 to
  // 6. In 193702 adding 5 to the largest 32-bit number stays at that number instead of turning
  // negative. The bare 193601 gives no entry.
  EXPECT_EQ(LossCountersOf(country), (std::map<int32_t, LossCounters>{{193600, {2, 3, 4, 5, 6}},
                                                                       {193702, {INT32_MAX, 0, 0, 0, 0}}}))
      << "numbers past five are passed over; a sum stays within range";
  EXPECT_EQ(country.GetDissent(), CFixedPoint(2));
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"Bad loss period ==>'19x'<==  in history/AAA.txt # 5"}));
  country.Reset();
  EXPECT_TRUE(country.GetCountryLoss().empty());
}

TEST_F(CountryRecordTest, ASharedCategoryHasOneSharerAndBadPairsAreReported)
{
  CCountry& receiver = Country(1);
  Country(3).ShareTechnology(0, receiver);
  Country(3).ShareTechnology(1, receiver);
  Country(2).ShareTechnology(0, receiver);
  // BBB takes over category 0, and the receiver can have just one sharer per category. The checks
  // after it show that CCC loses category 1 as well, although nobody else offers that one.
  EXPECT_EQ(Letters(receiver.GetTechnologySharers()[0]), "BBB");
  EXPECT_TRUE(Country(3).GetTechnologiesSharedOut().empty()) << "the previous sharer takes back its shares";
  EXPECT_TRUE(receiver.GetTechnologySharers()[1].IsNull()) << "both of them";
  ASSERT_EQ(Country(2).GetTechnologiesSharedOut().size(), 1u);

  // A share is recorded at both ends, so both countries are reset before the test looks at each
  // side for leftovers.
  receiver.Reset();
  Country(2).Reset();
  EXPECT_TRUE(receiver.GetTechnologySharers()[0].IsNull());
  EXPECT_TRUE(Country(2).GetTechnologiesSharedOut().empty());

  // Pairs of (sharer, category): index -1, the null country, category 999 and a half pair are refused.
  RecordingLog log({LOG_KESTREL_ERROR});
  ReadInto(receiver, "shared_technologies = { -1 0 0 1 3 999 2 1 7 }\n"
                     "research = { rifles = 5 unknown_tech = 6 }\n");
  // Of the four pairs and the single 7 only the pair 2 and 1 stands: BBB shares category 1. The
  // bad pairs before it must not shift the reading, or the numbers would be paired wrongly from
  // there on.
  EXPECT_EQ(Letters(receiver.GetTechnologySharers()[1]), "BBB");
  EXPECT_TRUE(receiver.GetTechnologySharers()[0].IsNull());
  ASSERT_EQ(Country(3).GetTechnologiesSharedOut().size(), 0u);
  EXPECT_EQ(receiver.GetResearch(), (std::map<int32_t, int32_t>{{1, 5}})) << "an unknown technology is left out";
  // The refused values are gathered into a single report for the whole row; the unknown technology
  // below it adds none to this log.
  ASSERT_EQ(log.Lines().size(), 1u);
  for (const char* value : {"-1", "999", "7"})
    EXPECT_NE(log.Lines()[0].text.find(value), std::string::npos) << value;
}

TEST_F(CountryRecordTest, EveryTechnologyShareIsTakenBackByTheSharersNextDay)
{
  CCountry& first = Country(1);
  CCountry& second = Country(2);
  // Three shares from CCC over two receivers, with category 1 given to both, and one share that
  // BBB holds itself. The order mixes receivers and categories so that neither can stand in for
  // the other.
  Country(3).ShareTechnology(0, first);
  Country(3).ShareTechnology(1, second);
  Country(3).ShareTechnology(1, first);
  Country(2).ShareTechnology(0, second);
  ASSERT_EQ(Country(3).GetTechnologiesSharedOut().size(), 3u);

  // Takes back what this country has given and clears the sharer on the receivers' side too. The
  // share recorded with BBB is not its own and stays.
  Country(3).RevokeInvalidTechnologyGrants();
  EXPECT_TRUE(Country(3).GetTechnologiesSharedOut().empty());
  EXPECT_TRUE(first.GetTechnologySharers()[0].IsNull());
  EXPECT_TRUE(first.GetTechnologySharers()[1].IsNull());
  EXPECT_TRUE(second.GetTechnologySharers()[1].IsNull());
  EXPECT_EQ(Letters(second.GetTechnologySharers()[0]), "BBB") << "another sharer's share stays until its own day";
  ASSERT_EQ(Country(2).GetTechnologiesSharedOut().size(), 1u);
}

TEST_F(CountryRecordTest, AreaKeysAreKeptOnce)
{
  CCountry& country = Country(1);
  int32_t* first = country.AddOwnerAreaKey(7);
  // Adding a key that is present answers the address of the stored one, so a caller gets the same
  // pointer either way and the size below is 2 after three calls.
  EXPECT_EQ(country.AddOwnerAreaKey(7), first);
  country.AddOwnerAreaKey(9);
  EXPECT_EQ(country.GetOwnerAreaKeys().GetSize(), 2);
  EXPECT_TRUE(country.RemoveOwnerAreaKey(7));
  // One removal is enough because the key was stored once; the second finds nothing and says so
  // with false.
  EXPECT_FALSE(country.RemoveOwnerAreaKey(7));
  // The supplier areas have a list of their own, so this key does not appear among the owner keys
  // counted above.
  EXPECT_EQ(*country.AddSupplierAreaKey(3), 3);
  EXPECT_TRUE(country.GetOwnerAreaKeys().Contains(9));
  EXPECT_TRUE(country.RemoveSupplierAreaKey(3));
}
} // namespace
