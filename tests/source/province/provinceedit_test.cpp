/*
 * Checks both halves of a province edit: the running province changes at once, and an entry
 * stamped with the current date goes into a copy of its history file in the write directory, while
 * the shipped file stays as it was. The fixture points Amberton at its shipped history and fixes
 * the date, so a test opens a new entry by moving the clock on an hour. Building edits go to a
 * second copy with the suffix ".test". The closing tests leave the files aside and check which
 * country a sea zone falls to, given the owners of its coasts.
 */
#include "province/provinceedit.h"

#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "politics/rebeltype.h"
#include "source/map/sampleworld.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/textcount.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const char* const AMBERTON = "history/Provinces/3 - Amberton.txt";

// The sample world with Amberton (3) read from its shipped history file; "infra" and "naval_base" buildings,
// goods "coal" and "iron", a factory and a silo template; the west owns 1 to 5, the east 6 to 9.
class ProvinceEditTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    CModifierDefinition::CreateAll();
    CBuildingDataBase::GetInstance()->Load(*MakeReader("infra = { infrastructure = 0.1 }\nnaval_base = { }\n"));
    // A fatal failure inside the base set-up returns only from that function; this wrapper makes
    // it end the present one too.
    ASSERT_NO_FATAL_FAILURE(SampleWorldTest::SetUp());
    const std::filesystem::path populations =
        std::filesystem::path(KESTREL_DATA_DIR) / "common/population_templates.txt";
    CPopulationTemplateDataBase::GetInstance()->Load(
        *MakeReader(ReadWholeFile(populations), false, "population_templates.txt"));
    // Index 0 is taken by the null goods, so coal becomes 1 and iron 2; the goods test relies on
    // this order.
    CEconomyGoodsTemplateDataBase::GetInstance()->Load(
        MakeReader("raw = { coal = { base_production = 2.5 } iron = { base_production = 2 } }\n", false, "goods.txt"));
    CEconomyBuildingTemplateDataBase::GetInstance()->Load(
        MakeReader("textile_mill = { type = economy_building max_level = 5 }\n"
                   "rocket_site = { type = special_building max_level = 5 slotdata = \"rocket\" ammo_store = 5 }\n",
                   false, "economy_buildings.txt"));
    CRebelTypeDataBase::GetInstance()->Load(*MakeReader("separatists = { }\n", false, "rebel_types.txt"));
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    CCurrentGameState::GetInstance()->SetCountries(*CCountryDataBase::GetInstance());
    Give(m_West, {1, 2, 3, 4, 5});
    Give(m_East, {6, 7, 8, 9});
    Amberton().SetHistoryFile(CString(AMBERTON));
    // Kept so that TearDown can prove, after each test, that the edits never reached the shipped
    // file.
    m_Shipped = ReadWholeFile(std::filesystem::path(KESTREL_DATA_DIR) / AMBERTON);
    ASSERT_FALSE(m_Shipped.empty());
    // The last number is the hour. It lies between the 1935 and 1945 blocks of the shipped
    // history, so new entries have dated neighbours on both sides.
    SetDate("1936.3.1.12");
  }

  void TearDown() override
  {
    EXPECT_EQ(ReadWholeFile(std::filesystem::path(KESTREL_DATA_DIR) / AMBERTON), m_Shipped) << "the shipped file stays";
    // Empties the histories of provinces 1 to 13 while the template databases destroyed below
    // still stand.
    for (int32_t id = 1; id < 14; ++id)
      Province(id).GetHistory().Clear();
    CEconomyBuildingTemplateDataBase::DestroyInstance();
    CEconomyGoodsTemplateDataBase::DestroyInstance();
    CPopulationTemplateDataBase::DestroyInstance();
    SampleWorldTest::TearDown();
    CRebelTypeDataBase::GetInstance()->Clear();
    CModifierDefinition::DestroyAll();
  }

  CProvince& Amberton() { return Province(3); }
  static void SetDate(const char* text) { CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText(text)); }
  // Reads the copy in the write directory: without a suffix the history file's own, with ".test"
  // the one that building edits write. The tests take an empty text to mean that no such copy was
  // written.
  std::string Copy(const std::string& suffix = "") const { return ReadWholeFile(m_Write / (AMBERTON + suffix)); }
  // The copy's text from its first date block on.
  std::string DatedPart(const std::string& suffix = "") const
  {
    // Leaves out the start values ahead of the first date, which would otherwise be counted along
    // with the edits. If that date is missing the result is empty, so a search in it finds
    // nothing.
    const std::string copy = Copy(suffix);
    const size_t first = copy.find("1935.1.1");
    return first == std::string::npos ? std::string() : copy.substr(first);
  }

  CCountryTag m_West;
  CCountryTag m_East;
  std::string m_Shipped;
};

// The pyramid spreads a total over its bands, so a total may come out a few people short: the entry holds the
// pyramid's total.
TEST_F(ProvinceEditTest, PopulationEditsOfOneHourLeaveOneEntryAndAnHourLaterASecondOneAfterTheStartValues)
{
  const int32_t before = Amberton().GetPopulation().GetTotalPopulation();
  // The amounts are changes, not totals: 10000 and then 100000 in the same hour raise the
  // population by about 110000.
  ProvinceEdit::EditPopulation(Amberton(), 10000);
  ProvinceEdit::EditPopulation(Amberton(), 100000);
  const int32_t first = Amberton().GetPopulation().GetTotalPopulation();
  EXPECT_NEAR(first, before + 110000, 1000);
  std::string dated = DatedPart();
  // The second edit replaces the entry of the first, and what is stored is the new total and not
  // the change.
  EXPECT_EQ(CountOf(dated, "population_total"), 1u) << Copy();
  EXPECT_NE(dated.find("1936.3.1.12"), std::string::npos) << Copy();
  EXPECT_NE(dated.find("amount=" + std::to_string(first)), std::string::npos) << Copy();
  // The start values stay at the top, before every date block; the new entry goes after the earlier dates.
  const std::string copy = Copy();
  // A missing start value would come back as npos, the largest possible position, and fail this
  // comparison instead of slipping through.
  EXPECT_LT(copy.find("amount=850000"), copy.find("1935.1.1")) << copy;
  EXPECT_LT(copy.find("1935.1.1"), copy.find("1936.3.1.12")) << copy;
  EXPECT_LT(copy.find("1936.3.1.12"), copy.find("1945.1.1")) << copy;

  SetDate("1936.3.1.13");
  ProvinceEdit::EditPopulation(Amberton(), -10000);
  dated = DatedPart();
  // In a new hour the earlier entry is left in place and a second one is added, again holding the
  // total after the edit.
  EXPECT_EQ(CountOf(dated, "population_total"), 2u) << Copy();
  EXPECT_NE(dated.find("amount=" + std::to_string(Amberton().GetPopulation().GetTotalPopulation())), std::string::npos)
      << Copy();
}

TEST_F(ProvinceEditTest, GoodsEditsLeaveTheProvinceOneDepositAndTheFileOneEntryAnHour)
{
  const CEconomyGoodsTemplate* iron = CEconomyGoodsTemplateDataBase::GetInstance()->GetTemplate(2);
  // Gives the province a deposit of another goods first, so that the single deposit found later
  // shows that the coal edit replaced the iron.
  Amberton().GetProvinceEconomy().SetResource(iron, CFixedPoint(3));
  const int32_t coal = 1;
  // Here the amount is the new value and not a change: 4 followed by 6 leaves 6, not 10.
  ProvinceEdit::EditEconomyGood(Amberton(), coal, CFixedPoint(4));
  ProvinceEdit::EditEconomyGood(Amberton(), coal, CFixedPoint(6));
  ASSERT_EQ(Amberton().GetProvinceEconomy().GetResources().size(), 1u);
  EXPECT_EQ(Amberton().GetProvinceEconomy().GetResources().front()->GetAmount(), CFixedPoint(6));
  EXPECT_EQ(CountOf(DatedPart(), "coal"), 1u) << Copy();
  EXPECT_NE(DatedPart().find("coal=6.000"), std::string::npos) << Copy();

  // Starts listening only after the valid edits, so the two lines counted below belong to the two
  // bad indices. Both must leave the coal at 6.
  RecordingLog log({LOG_ERROR});
  ProvinceEdit::EditEconomyGood(Amberton(), 99, CFixedPoint(1));
  ProvinceEdit::EditEconomyGood(Amberton(), 0, CFixedPoint(1));
  EXPECT_EQ(log.TrimmedTexts().size(), 2u) << "an index outside the goods, and the null goods";
  EXPECT_EQ(Amberton().GetProvinceEconomy().GetResources().front()->GetAmount(), CFixedPoint(6));
}

TEST_F(ProvinceEditTest, TagEditsChangeTheRunningProvinceAndAddAnEntryEachKeepingEarlierOnesOfTheSameHour)
{
  ProvinceEdit::EditCore(Amberton(), m_East);
  EXPECT_TRUE(Amberton().HasCore(m_East));
  // Both controller edits fall in one hour, and both entries have to stay in this order, so that
  // reading them back ends with the west. Population and goods edits differ: there the later one
  // replaces the earlier.
  ProvinceEdit::EditController(Amberton(), m_East);
  ProvinceEdit::EditController(Amberton(), m_West);
  EXPECT_EQ(Amberton().GetController(), m_West);
  ProvinceEdit::EditOwner(Amberton(), m_East);
  EXPECT_EQ(Amberton().GetOwner(), m_East);
  const std::string dated = DatedPart();
  const size_t edits = dated.find("1936.3.1.12");
  ASSERT_NE(edits, std::string::npos) << Copy();
  // Cut off at the next date block, so that the owners and controllers recorded under the shipped
  // dates are not counted.
  const std::string ours = dated.substr(edits, dated.find("1945.1.1") - edits);
  EXPECT_EQ(CountOf(ours, "add_core=\"EAS\""), 1u) << ours;
  EXPECT_EQ(CountOf(ours, "controller"), 2u) << ours;
  EXPECT_LT(ours.find("controller=\"EAS\""), ours.find("controller=\"WES\"")) << ours;
  EXPECT_EQ(CountOf(ours, "owner=\"EAS\""), 1u) << ours;
}

// The old controller's unfinished building goes with its construction; a finished one stays.
TEST_F(ProvinceEditTest, AControllerEditTakesOutTheOldControllersUnfinishedBuildingAndItsConstructionOnly)
{
  for (const bool unfinished : {true, false})
  {
    SCOPED_TRACE(unfinished ? "unfinished" : "finished");
    // The first pass leaves the east in control, so the west gets the province back before the
    // second.
    Give(m_West, {3});
    CEconomyBuildingTemplate* mill =
        CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate(CString("textile_mill"));
    ASSERT_NE(mill, nullptr);
    CProvinceEconomy& economy = Amberton().GetProvinceEconomy();
    // The first pass may leave a building behind; the slot is emptied so that the mill is set up
    // afresh.
    economy.SetEconomyBuilding(nullptr);
    economy.ConstructBuilding(mill);
    ASSERT_NE(economy.GetEconomyBuilding(), nullptr);
    economy.GetEconomyBuilding()->SetInProgress(unfinished);
    CCountry& west = *m_West.GetCountry();
    auto* construction = new CEconomyBuildingConstruction();
    // The construction names the same template and province as the building above, so the two
    // belong together when control changes.
    construction->SetEconomyBuildingTemplate(mill);
    construction->SetProvince(&Amberton());
    west.AddConstruction(construction);
    ASSERT_EQ(west.GetConstructions().GetSize(), 1);

    ProvinceEdit::EditController(Amberton(), m_East);
    EXPECT_EQ(Amberton().GetController(), m_East);
    // With an unfinished mill the slot must be empty and the west's list down to 0; with a
    // finished one both the building and the construction remain.
    EXPECT_EQ(economy.GetEconomyBuilding() == nullptr, unfinished);
    EXPECT_EQ(west.GetConstructions().GetSize(), unfinished ? 0 : 1);
    // Removes and frees the construction that the finished pass leaves. The loop ends straight
    // after, because the list it walks has just been changed.
    for (CConstruction* left : west.GetConstructions())
    {
      west.RemoveConstruction(left);
      delete left;
      break;
    }
  }
}

TEST_F(ProvinceEditTest, AProvinceWithoutAHistoryFileIsEditedWithOneErrorLineAndNoFileWritten)
{
  // Names a file that the data directory does not hold, so there is no text to add an entry to.
  Amberton().SetHistoryFile(CString("history/Provinces/99 - Nowhere.txt"));
  RecordingLog log({LOG_ERROR});
  const int32_t before = Amberton().GetPopulation().GetTotalPopulation();
  ProvinceEdit::EditPopulation(Amberton(), 10000);
  ProvinceEdit::EditCore(Amberton(), m_East);
  // The running province still takes both edits; only the writing fails, with one error line for
  // each edit.
  EXPECT_NEAR(Amberton().GetPopulation().GetTotalPopulation(), before + 10000, 100);
  EXPECT_TRUE(Amberton().HasCore(m_East));
  EXPECT_EQ(log.TrimmedTexts().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(m_Write / "history/Provinces/99 - Nowhere.txt"));
}

TEST_F(ProvinceEditTest, ABuildingLevelEditSetsBothLevelsAndWritesTheChangeBesideTheFileAndAnUnknownTypeChangesNothing)
{
  const CBuilding* naval = CBuildingDataBase::GetInstance()->GetBuilding(CString("naval_base"));
  ASSERT_NE(naval, nullptr);
  ASSERT_NE(Amberton().GetBuilding(naval), nullptr);
  // Maximum 3 and current 2 differ from each other and from 0, so the checks below show that the
  // edit sets both levels.
  Amberton().GetBuilding(naval)->SetLevels(CFixedPoint(3), CFixedPoint(2));
  EXPECT_TRUE(ProvinceEdit::EditBuildingLevel(Amberton(), 0, CString("naval_base")));
  EXPECT_EQ(Amberton().GetBuilding(naval)->GetMax(), CFixedPoint());
  EXPECT_EQ(Amberton().GetBuilding(naval)->GetCurrent(), CFixedPoint());
  EXPECT_NE(DatedPart(".test").find("1936.3.1.12"), std::string::npos) << Copy(".test");
  EXPECT_NE(DatedPart(".test").find("naval_base=0.000"), std::string::npos) << Copy(".test");
  // The unsuffixed copy must stay unwritten: a building level edit touches only the ".test" one.
  EXPECT_TRUE(Copy().empty()) << "the history file's copy is not written";

  RecordingLog log({LOG_ERROR});
  // An unknown building type is reported by the return value and one error line, and the naval
  // base keeps the 0 set before.
  EXPECT_FALSE(ProvinceEdit::EditBuildingLevel(Amberton(), 2000, CString("moon_base")));
  EXPECT_EQ(log.TrimmedTexts().size(), 1u);
  EXPECT_EQ(Amberton().GetBuilding(naval)->GetMax(), CFixedPoint());
}

// The silo dump's copy: the history with one economy building more, the province untouched; no file, no copy.
TEST_F(ProvinceEditTest, ABuildingTestHistoryAddsTheBuildingBesideTheFileAndLeavesTheProvince)
{
  CEconomyBuildingTemplate* mill = CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate("textile_mill");
  ASSERT_NE(mill, nullptr);
  // The province may have no building at all, so the template is remembered as null in that case,
  // and the same test is made again afterwards.
  const CEconomyBuilding* building = Amberton().GetProvinceEconomy().GetEconomyBuilding();
  const CEconomyBuildingTemplate* had = building != nullptr ? building->GetTemplate() : nullptr;
  ProvinceEdit::WriteBuildingTestHistory(Amberton(), *mill);
  const std::string dated = DatedPart(".test");
  // The searches below begin at the new date block, so a building listed earlier in the history
  // cannot satisfy them.
  const size_t at = dated.find("1936.3.1.12");
  ASSERT_NE(at, std::string::npos) << Copy(".test");
  EXPECT_NE(dated.find("economy_building", at), std::string::npos) << Copy(".test");
  EXPECT_NE(dated.find("name=\"textile_mill\"", at), std::string::npos) << Copy(".test");
  EXPECT_NE(dated.find("size=1.000", at), std::string::npos) << Copy(".test");
  building = Amberton().GetProvinceEconomy().GetEconomyBuilding();
  EXPECT_EQ(building != nullptr ? building->GetTemplate() : nullptr, had) << "the province keeps its building";
  EXPECT_TRUE(Copy().empty()) << "the history file's copy is not written";

  // Without a source file there is nothing to extend, so no ".test" copy may appear either.
  Amberton().SetHistoryFile(CString("history/Provinces/99 - Nowhere.txt"));
  ProvinceEdit::WriteBuildingTestHistory(Amberton(), *mill);
  EXPECT_FALSE(std::filesystem::exists(m_Write / "history/Provinces/99 - Nowhere.txt.test"));
}

// A diplomacy rating of d weighs each of its owner's coastal provinces 1 + d / 10 (the military rating is 0).
void SetDiplomacyRating(CCountry& country, CFixedPoint rating)
{
  // The rating is steered through the prestige, and the check confirms that nothing else adds to
  // it, since the weights in the test below are computed from it. A failed assertion leaves only
  // this helper, which is why the callers wrap it.
  country.SetPrestige(rating);
  ASSERT_EQ(country.CalcDiplomacyRatingValue(), rating);
}

// Middle Sea (11) borders land provinces: the west gets one of them, the east the others.
TEST_F(ProvinceEditTest, ASeaZoneGoesToTheHeaviestNeighbourOwnerWithTiesToTheSmallerIndex)
{
  CProvince& sea = Province(11);
  std::vector<int32_t> land;
  // A sea zone can border other sea zones as well, and only the land neighbours have owners to
  // weigh.
  for (const CAdjacency& adjacency : sea.GetTemplate()->GetAdjacencies())
    if (Province(adjacency.neighbour).GetTemplate()->IsLand())
      land.push_back(adjacency.neighbour);
  // One neighbour goes to the west and the rest to the east, so fewer than two would leave the
  // east without a coast.
  ASSERT_GE(land.size(), 2u);
  Give(m_West, {land[0]});
  for (size_t i = 1; i < land.size(); ++i)
    Give(m_East, {land[i]});
  // Take three land neighbours, so the east has two. The west's rating is 10 × (2 - 1) = 10 and
  // its one province weighs 1 + 10 / 10 = 2. At rating 0 the east weighs 1 + 1 = 2, a tie; at 10
  // it weighs 2 + 2 = 4 and wins; at 9 each 1.9 is cut to 1, which makes 2 and a tie again.
  const int32_t eastCoast = static_cast<int32_t>(land.size()) - 1;
  struct SCase
  {
    const char* name;
    CFixedPoint west;
    CFixedPoint east;
    const char* owner;
  };
  // The west's one province weighs as much as the east's others (1 + 10 × (e − 1) / 10 = e): a tie goes to the
  // smaller index, also when the east's weights of 1.9 are cut to 1.
  const SCase cases[] = {{"a tie", CFixedPoint(10 * (eastCoast - 1)), CFixedPoint(), "WES"},
                         {"the east's weights doubled", CFixedPoint(10 * (eastCoast - 1)), CFixedPoint(10), "EAS"},
                         {"the east's weights truncated", CFixedPoint(10 * (eastCoast - 1)), CFixedPoint(9), "WES"}};
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Clears the winner of the case before, so that an owner simply left in place cannot pass for
    // a new decision.
    sea.SetOwner(CCountryTag());
    ASSERT_NO_FATAL_FAILURE(SetDiplomacyRating(*m_West.GetCountry(), c.west));
    ASSERT_NO_FATAL_FAILURE(SetDiplomacyRating(*m_East.GetCountry(), c.east));
    ProvinceEdit::UpdateNationalWaters(sea);
    EXPECT_STREQ(sea.GetOwner().GetTag(), c.owner);
  }
}

TEST_F(ProvinceEditTest, ASeaZoneWhoseCoastsNobodyOwnsKeepsItsOwnerAndLogsNothing)
{
  CProvince& sea = Province(11);
  // Takes the owner from each land neighbour, so no country is left with a weight.
  for (const CAdjacency& adjacency : sea.GetTemplate()->GetAdjacencies())
    if (Province(adjacency.neighbour).GetTemplate()->IsLand())
      Province(adjacency.neighbour).SetOwner(CCountryTag());
  // An owner with no coast of its own here: with no candidate to replace it, the update has to
  // leave it in place and not clear it.
  sea.SetOwner(m_East);
  RecordingLog log({LOG_VAK_DEBUG});
  ProvinceEdit::UpdateNationalWaters(sea);
  EXPECT_EQ(sea.GetOwner(), m_East);
  EXPECT_TRUE(log.TrimmedTexts().empty());
}
} // namespace
