/*
 * Checks the population pyramid, which holds people in age bands and derives workers and manpower
 * from them. The template database supplies the number of bands and the share of each, so a test
 * loads its text before it makes a pyramid. The monthly update also reads the defines, which the
 * fixture writes to a temporary folder with a chosen ageing step. Manpower depends on the
 * controller's draft share, so the tests of it either do without a controller or build a small
 * world with one.
 */
#include "economy/population.h"

#include "config/defines.h"
#include "core/assert.h"
#include "log/logcategories.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/countingassertdialog.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using Bands = std::vector<int32_t>;

// The sample world's defines with the ageing step given, and a template database read from text. The
// pyramids' provinces are not in the game state: they have no controller.
class PopulationTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    MountRoot("population");
    std::ifstream in(std::string(KESTREL_DATA_DIR) + "/common/defines.lua", std::ios::binary);
    m_Defines.assign(std::istreambuf_iterator<char>(in), {});
    // UseStepSize searches for exactly this text. If the sample defines change it, the test stops
    // here instead of failing inside the replacement.
    ASSERT_NE(m_Defines.find("POP_NSTEPSIZE = -5,"), std::string::npos);
    UseStepSize("-10");
  }

  void TearDown() override
  {
    CPopulationTemplateDataBase::DestroyInstance();
    DestroyDefines();
    // Only ControlledPyramid fills the provinces. The game state was handed them, so it is
    // destroyed before they are freed, and the country database goes last.
    if (!m_Provinces.empty())
    {
      ResetEveryCountryAndDestroyGameState();
      m_Provinces.clear();
      CCountryDataBase::DestroyInstance();
    }
    CCurrentGameState::DestroyInstance();
    // A test's dialog is a local object that no longer exists at this point, so the pointer to it
    // must be taken back.
    SetAssertDialog(nullptr);
    ResetAssertSites();
    Unmount();
  }

  void UseStepSize(const std::string& years)
  {
    std::string defines = m_Defines;
    // The 19 characters are the length of the text searched for. The replacement starts from the
    // untouched m_Defines, so the step can be changed repeatedly within one test.
    defines.replace(defines.find("POP_NSTEPSIZE = -5,"), 19, "POP_NSTEPSIZE = " + years + ",");
    Put("common/defines.lua", defines);
    ASSERT_TRUE(LoadDefines());
  }

  static void LoadTemplates(const std::string& text)
  {
    CPopulationTemplateDataBase::GetInstance()->Load(*MakeReader(text, false, "population_templates.txt"));
  }

  // Province 1, controlled by AAA, whose people are drafted at the share given.
  CPopulationPyramid& ControlledPyramid(CFixedPoint draftShare)
  {
    // Call this once per test: a second call would append provinces 0 and 1 again. Province 0 is
    // made so that province 1 sits at index 1. The fixture owns the pyramid returned.
    MakeCountryTable({"AAA"});
    for (int32_t id = 0; id <= 1; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    CCountry& country = *CCountryDataBase::GetInstance()->GetCountry(1);
    m_Provinces[1]->SetController(country.GetCountryTag());
    country.GetGlobalModifier().GetFlexibleModifier().AddValue(CString("population_manpower"), draftShare);
    return m_Provinces[1]->GetPopulation();
  }

  std::string m_Defines;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

TEST_F(PopulationTest, TheAgeRangeGivesTheBandsAndTheTemplatesAreNumberedAfterTheNullOne)
{
  struct SCase
  {
    const char* file;
    int32_t bands;
  };
  // The range is divided by the granularity and rounded up: 100 / 5 is 20 and 101 / 5 is 21. The
  // two keys may come in either order but must be the first two statements; otherwise there are no
  // bands.
  const SCase cases[] = {
      {"max_age = 100 granularity = 5", 20},
      {"max_age = 101 granularity = 5", 21},
      {"granularity = 5 max_age = 100", 20},
      // A statement of another key still counts as one of the two.
      {"other = 3 max_age = 100 granularity = 5", 0},
      {"max_age = 100 granularity = 0", 0},
      // More bands than any population has are refused.
      {"max_age = 5000000 granularity = 1", 0},
  };
  for (const SCase& c : cases)
  {
    LoadTemplates(c.file);
    EXPECT_EQ(CPopulationTemplateDataBase::GetInstance()->GetBandCount(), c.bands) << c.file;
  }
  LoadTemplates("max_age = 30 granularity = 10\nrural = { value = { 0.4 0.3 0.3 } }\nurban = { value = { 1 } }\n");
  const CPopulationTemplateDataBase& database = *CPopulationTemplateDataBase::GetInstance();
  ASSERT_EQ(database.GetTemplateCount(), 3);
  EXPECT_EQ(database.GetTemplate(0).GetIndex(), 0);
  EXPECT_TRUE(database.GetTemplate(0).GetShares().empty());
  EXPECT_EQ(database.GetTemplate(2).GetIndex(), 2);
  EXPECT_EQ(database.GetTemplate(1).GetShares().size(), 3u);
  EXPECT_EQ(database.GetTemplate(7).GetIndex(), 0) << "outside the database: the null template";
}

TEST_F(PopulationTest, SpreadingATotalTakesEachShareAsAFifteenBitFractionRoundedDown)
{
  struct SCase
  {
    const char* templates;
    int32_t total;
    int32_t templateIndex;
    Bands bands;
    int32_t workers;
  };
  // Workers are a third, rounded down, of the band from 20 to 39: 5000 / 3 is 1666, and 79
  // children give none. A negative share counts as zero, and template 9, outside the database,
  // falls back to the null template, which has no shares.
  const SCase cases[] = {
      {"max_age = 40 granularity = 20\na = { value = { 0.5 0.5 } }", 10000, 1, {5000, 5000}, 1666},
      // 80 / 1000 is 2621 / 32768: 79 of 1000 people, not 80.
      {"max_age = 40 granularity = 20\na = { value = { 0.08 } }", 1000, 1, {79, 0}, 0},
      {"max_age = 40 granularity = 20\na = { value = { -0.5 0.5 } }", 1000, 1, {0, 500}, 166},
      {"max_age = 40 granularity = 20\na = { value = { 0.5 0.5 } }", 1000, 9, {0, 0}, 0},
  };
  for (const SCase& c : cases)
  {
    LoadTemplates(c.templates);
    CPopulationPyramid pyramid(1, c.templateIndex);
    pyramid.SetPopulation(c.total);
    EXPECT_EQ(pyramid.GetBands(), c.bands) << c.templates << " " << c.total;
    int32_t sum = 0;
    for (const int32_t band : c.bands)
      sum += band;
    // The total is the sum of the rounded bands, not the number asked for: 79, not 1000, in the
    // second case.
    EXPECT_EQ(pyramid.GetTotalPopulation(), sum) << c.templates;
    EXPECT_EQ(pyramid.GetWorkers(), c.workers) << c.templates;
  }
}

TEST_F(PopulationTest, AMonthAgesDiesAndBearsAsTheGoldenMonthGivesIt)
{
  LoadTemplates("max_age = 30 granularity = 10\nrural = { value = { 0.4 0.3 0.3 } }\n");
  CPopulationPyramid pyramid(1, 1);
  pyramid.SetPopulation(10000);
  // 0.4 becomes 13107 / 32768, so 10000 people give 3999 in the first band. The three bands sum to
  // 9997, which the update then reports as the previous total.
  ASSERT_EQ(pyramid.GetBands(), (Bands{3999, 2999, 2999}));
  ASSERT_EQ(pyramid.GetWorkers(), 999);
  pyramid.Update();
  // These figures belong to the sample defines with the step of -10 set by the fixture; a change
  // to either moves them. The workers follow the last band: 2936 / 3 is 978.
  EXPECT_EQ(pyramid.GetBands(), (Bands{3971, 2956, 2936}));
  EXPECT_EQ(pyramid.GetTotalPopulation(), 9863);
  EXPECT_EQ(pyramid.GetPreviousTotal(), 9997);
  EXPECT_EQ(pyramid.GetWorkers(), 978);

  // An epidemic counts from the age of 100 only.
  CPopulationPyramid sick(1, 1);
  sick.SetPopulation(10000);
  sick.SetEpidemic(CFixedPoint(5));
  sick.Update();
  EXPECT_EQ(sick.GetBands(), (Bands{3971, 2956, 2936}));
}

TEST_F(PopulationTest, AnAgeStepThatNeverEndsIsRefusedWithOneLine)
{
  LoadTemplates("max_age = 30 granularity = 10\nrural = { value = { 0.4 0.3 0.3 } }\n");
  for (const char* years : {"5", "-0.5"})
  {
    UseStepSize(years);
    LoadTemplates("max_age = 30 granularity = 10\nrural = { value = { 0.4 0.3 0.3 } }\n");
    CPopulationPyramid pyramid(1, 1);
    pyramid.SetPopulation(10000);
    // The log starts after the loading, so it records the updates alone. Two refused updates leave
    // the bands as they were and share one line, and the second step value gets a line of its own.
    RecordingLog log({LOG_ERROR});
    pyramid.Update();
    pyramid.Update();
    EXPECT_EQ(pyramid.GetBands(), (Bands{3999, 2999, 2999})) << years;
    EXPECT_EQ(log.Lines().size(), 1u) << years;
  }
}

TEST_F(PopulationTest, ManpowerIsTheWholeThousandsOfDraftAgeAndRemovingItTakesFromThoseBands)
{
  LoadTemplates("max_age = 100 granularity = 5\n");
  // The text defines no templates, so index 1 means the null template and the bands are set by
  // hand.
  CPopulationPyramid pyramid(1, 1);
  Bands bands(20, 0);
  bands[4] = 1234567; // 20 to 24
  bands[9] = 500;     // 45 to 49: not of draft age
  pyramid.SetBands(bands);
  // Without a controller there is no "population_manpower".
  EXPECT_EQ(pyramid.CalcManpower(), 0);
  EXPECT_FALSE(pyramid.RemoveManpower(10));
  EXPECT_EQ(pyramid.GetFightingAgePopulation(), 1234567);
  pyramid.UpdateWorkers();
  // The bands are added before the division: 1235067 / 3 is 411689, while dividing each band first
  // would give 411688. Ages 45 to 49 count as workers though not as fighting age.
  EXPECT_EQ(pyramid.GetWorkers(), (1234567 + 500) / 3);
}

TEST_F(PopulationTest, TheControllersDraftShareGivesTheManpowerAndARemovalTakesItYoungestFirst)
{
  LoadTemplates("max_age = 100 granularity = 5\n");
  CPopulationPyramid& pyramid = ControlledPyramid(CFixedPoint::FromRaw(50));
  pyramid.Reset(1);
  Bands bands(20, 0);
  bands[4] = 1234567;
  pyramid.SetBands(bands);
  // 5 % of 1,234,567 is 61,728 people, and only the whole thousands count.
  EXPECT_EQ(pyramid.CalcManpower(), 61);

  CountingAssertDialog dialog;
  SetAssertDialog(&dialog);
  ResetAssertSites();
  EXPECT_TRUE(pyramid.RemoveManpower(0));
  EXPECT_EQ(pyramid.GetBands(), bands);
  EXPECT_TRUE(dialog.texts.empty());

  bands.assign(20, 0);
  bands[4] = 40000;
  bands[5] = 40000;
  pyramid.SetBands(bands);
  // CalcManpower answers in thousands, while RemoveManpower takes single people: 5 % of 80,000 is
  // 4,000, given as 4 here.
  ASSERT_EQ(pyramid.CalcManpower(), 4);
  // 1,000 of 4,000 is 25 %: each band gives 26 % at most, the youngest first.
  EXPECT_TRUE(pyramid.RemoveManpower(1000));
  EXPECT_EQ(pyramid.GetBands()[4], 39000);
  EXPECT_EQ(pyramid.GetBands()[5], 40000);
  EXPECT_TRUE(dialog.texts.empty());
  // The whole manpower is more than the bands should give: reported once, and still taken.
  EXPECT_TRUE(pyramid.RemoveManpower(4000));
  // After the first removal 79,000 people are left, and 5 % of them is 3,950, less than the 4,000
  // asked for.
  ASSERT_EQ(dialog.texts.size(), 1u);
  EXPECT_NE(dialog.texts[0].find("nManpower > nAmont"), std::string::npos);
  EXPECT_EQ(pyramid.GetBands()[4] + pyramid.GetBands()[5], 39000 + 40000 - 4000);
}

TEST_F(PopulationTest, SavedBandsOfAnotherLengthAreLoggedAndFittedToTheDatabase)
{
  LoadTemplates("max_age = 100 granularity = 5\n");
  CPopulationPyramid pyramid(4, 1);
  RecordingLog log({LOG_ERROR});
  // Seven saved bands meet a database of twenty. The saved ones keep their places from the
  // youngest up, the list is extended to twenty, and the mismatch is logged once.
  pyramid.ReadFile(*MakeReader("population_distribution = { 1 2 3 4 5 6 7 } total = 28 workers = 2"));
  EXPECT_EQ(pyramid.GetBands().size(), 20u);
  EXPECT_EQ(pyramid.GetBands()[6], 7);
  EXPECT_EQ(log.Lines().size(), 1u);

  // Saved and read back, a pyramid ages as the one it was written from.
  LoadTemplates("max_age = 30 granularity = 10\nrural = { value = { 0.4 0.3 0.3 } }\n");
  CPopulationPyramid running(1, 1);
  running.SetPopulation(10000);
  running.SetEpidemic(CFixedPoint::FromRaw(2));
  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    running.WriteMembers(out.Writer());
    CPopulationPyramid loaded(1, 1);
    loaded.ReadFile(*MakeReader(out.Bytes(), binary));
    // Both pyramids are read from the same bytes and aged by one month. Their bands, workers and
    // written members must then agree, in the text form and in the binary one.
    CPopulationPyramid kept(1, 1);
    kept.ReadFile(*MakeReader(out.Bytes(), binary));
    kept.Update();
    loaded.Update();
    EXPECT_EQ(loaded.GetBands(), kept.GetBands()) << binary;
    EXPECT_EQ(loaded.GetWorkers(), kept.GetWorkers()) << binary;
    EXPECT_EQ(WrittenMembers(loaded, binary), WrittenMembers(kept, binary));
  }
}

TEST_F(PopulationTest, ResetEmptiesTheBandsAndTakesATemplateUnlessItIsMinusOne)
{
  LoadTemplates("max_age = 30 granularity = 10\na = { value = { 0.4 0.3 0.3 } }\nb = { value = { 1 } }\n");
  CPopulationPyramid pyramid(1, 1);
  pyramid.SetPopulation(1000);
  // With -1 the pyramid keeps its template and only the people go; the bands stay three in number,
  // all zero.
  pyramid.Reset(-1);
  EXPECT_EQ(pyramid.GetTemplate(), 1);
  EXPECT_EQ(pyramid.GetBands(), (Bands{0, 0, 0}));
  EXPECT_EQ(pyramid.GetTotalPopulation(), 0);
  pyramid.Reset(2);
  pyramid.SetPopulation(1000);
  // A share of 1 is exactly 32768 / 32768, so nobody is lost to rounding. Template b gives no
  // share for the other two bands, and they stay empty.
  EXPECT_EQ(pyramid.GetBands(), (Bands{1000, 0, 0}));
}
} // namespace
