/*
 * Runs a province's dated history forward and backward over a small sample world and checks the
 * values the province holds after each move. Scripts are read from strings into a
 * CProvinceHistory, ApplyBetween or ApplyAll carries the changes to the province, and helpers
 * flatten the result into one text for comparison. Moving to an earlier date must undo each
 * change, so several tests end by comparing with the state they started from. The databases are
 * shared singletons, so the fixtures load them in a fixed order and take them down again after
 * each test.
 */
#include "history/provincehistory.h"

#include "config/defines.h"
#include "economy/building.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/economygoods.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "politics/rebeltype.h"
#include "map/terrain.h"
#include "script/keywords.h"
#include "source/map/sampleworld.h"
#include "support/golden.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/unittypes.h"
#include "support/values.h"
#include "state/idcounters.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// "coal" is also a key in GOODS, so a history line "coal = 2" could mean the building or the good,
// while "infra" and "iron" each have one meaning.
const char* const BUILDINGS = "infra = { infrastructure = 0.1 }\n"
                              "coal = { }\n";
const char* const GOODS = "raw = { coal = { base_production = 2.5 } iron = { base_production = 2 } }\n";
// The silo's own ammo_store of 5 differs from the 3 in the silo histories and from the rocket
// type's 2, so an expected store of 3000 can only come from the history line.
const char* const TEMPLATES = "textile_mill = { type = economy_building max_level = 5 }\n"
                              "steel_mill = { type = economy_building max_level = 5 }\n"
                              "rocket_site = { type = special_building max_level = 5 slotdata = \"rocket\" ammo_store = 5 }\n";

// The sample world's map with the west owning 1 to 5 and the east 6 to 9; buildings "infra" and "coal" (also a
// goods template), goods "coal" and "iron", two factory templates and a silo carrying "rocket" (a type only
// the silo tests load).
class ProvinceHistoryTest : public SampleWorldTest
{
protected:
  // The templates have to be loaded before a test reads its history, since entries name mills,
  // goods, population templates and rebel types by key. Both countries are added before the
  // country database goes to the game state, and the provinces are handed out last.
  void SetUp() override
  {
    // The map keeps the buildings loaded before it.
    CModifierDefinition::CreateAll();
    CBuildingDataBase::GetInstance()->Load(*MakeReader(BUILDINGS));
    SampleWorldTest::SetUp();
    ASSERT_TRUE(LoadDefines());
    // Unlike the short scripts above, the population templates come from the data folder, so the
    // tests need KESTREL_DATA_DIR to point at it.
    const std::filesystem::path populations = std::filesystem::path(KESTREL_DATA_DIR) / "common/population_templates.txt";
    CPopulationTemplateDataBase::GetInstance()->Load(*MakeReader(ReadWholeFile(populations), false, "population_templates.txt"));
    CEconomyGoodsTemplateDataBase::GetInstance()->Load(MakeReader(GOODS, false, "goods.txt"));
    CEconomyBuildingTemplateDataBase::GetInstance()->Load(MakeReader(TEMPLATES, false, "economy_buildings.txt"));
    CRebelTypeDataBase::GetInstance()->Load(*MakeReader("separatists = { }\n", false, "rebel_types.txt"));
    m_West = AddCountry("WES");
    m_East = AddCountry("EAS");
    CCurrentGameState::GetInstance()->SetCountries(*CCountryDataBase::GetInstance());
    Give(m_West, {1, 2, 3, 4, 5});
    Give(m_East, {6, 7, 8, 9});
  }

  // Takes things down roughly in the reverse of the loading order, with the modifier definitions,
  // created first, destroyed last.
  void TearDown() override
  {
    // Histories are emptied while the templates still exist, so no entry outlives a template it
    // was read against. The loop covers provinces 1 to 13, so also those that neither country was
    // given.
    for (int32_t id = 1; id < 14; ++id)
      Province(id).GetHistory().Clear();
    CEconomyBuildingTemplateDataBase::DestroyInstance();
    CEconomyGoodsTemplateDataBase::DestroyInstance();
    CPopulationTemplateDataBase::DestroyInstance();
    SampleWorldTest::TearDown();
    CRebelTypeDataBase::GetInstance()->Clear();
    DestroyDefines();
    CModifierDefinition::DestroyAll();
  }

  // Parses text as if it were the history file of a province. The path is only a name for the
  // reader, as the content comes from memory. Reading adds entries and leaves the province's
  // values alone until one of the Apply methods runs.
  static void Read(CProvinceHistory& history, const std::string& text, bool binary = false)
  {
    history.ReadFile(*MakeReader(text, binary, "history/Provinces/3 - Amberton.txt"));
  }
  // Gives the history's members without an enclosing block, which is the shape Read takes, so the
  // result can be fed straight back in the same form.
  static std::string Written(const CProvinceHistory& history, bool binary = false)
  {
    MemoryWriter out(binary);
    history.WriteMembers(out.Writer());
    return out.Bytes();
  }

  CCountryTag m_West;
  CCountryTag m_East;
};

// Feeds one line of nearly every kind, good and bad, and compares entries and log with a golden
// file. Known and unknown names are paired, such as textile_mill with no_such_mill, so the file
// pins for each key whether a bad value still leaves an entry and what is reported.
TEST_F(ProvinceHistoryTest, EveryKeyReadsIntoItsChangeWithItsDateAndTheFaultsAreReported)
{
  CProvinceHistory history(&Province(3));
  // Has to exist before the read, because the faults are logged while the text is parsed.
  RecordingLog log({LOG_ERROR});
  Read(history, "owner = WES\n"
                "owner = XXX\n"
                "owner = ZZZ\n"
                "controller = XXX\n"
                "controller = QQQ\n"
                "add_core = EAS\n"
                "add_core = AAB\n"
                "remove_core = WES\n"
                "remove_core = AAC\n"
                "manpower = 2.5\n"
                "revolt_risk = 1.25\n"
                "points = 3.7\n"
                "population_total = { amount = 500000 }\n"
                "population_total = { amount = 600000 template = -1 }\n"
                "economy_building = { name = textile_mill size = 2 }\n"
                "economy_building = { name = no_such_mill size = 2 }\n"
                "terrain = forest\n"
                "terrain = swamp\n"
                "supplies = 10\n"
                "fuel = 20\n"
                "money = 30\n"
                "revolt = { type = separatists name = \"Free Amberton\" leader = \"Ada Roe\" size = 3 }\n"
                "revolt = { type = royalists size = 2 }\n"
                "infra = 4\n"
                "coal = 2\n"
                "iron = 3.5\n"
                "mystery = { owner = EAS }\n"
                "1940.1.1 = { controller = EAS owner = EAS }\n"
                "-1.1.1 = { points = 1 }\n");
  // Each entry becomes a line of date, keyword and written members, in the order the history keeps
  // them. A change of order therefore fails the comparison as much as a changed value.
  std::string text;
  for (const std::unique_ptr<CHistoryEntry>& entry : history.GetEntries())
    text += entry->GetDate().ToText().GetString() + " " + GetTokenName(entry->GetKeyword()).GetString() + " " +
            WrittenMembers(*entry) + "\n";
  // The marker separates the entries from the reported errors, so a line moving from one part to
  // the other shows up in the golden file.
  text += "--- log\n";
  for (const std::string& line : log.TrimmedTexts())
    text += line + "\n";
  ExpectGolden("history/provincehistory_read.txt", text);
}

// Writes a history, reads that into a second one and writes it again; the two outputs must match
// byte for byte, as text and as binary.
TEST_F(ProvinceHistoryTest, AWrittenHistoryReadsBackToTheSameBytesInBothForms)
{
  const std::string text = "owner = EAS\ncontroller = WES\nadd_core = EAS\nremove_core = WES\nmanpower = 2.5\n"
                           "revolt_risk = 1.25\npoints = 3.7\npopulation_total = { amount = 500000 template = 2 }\n"
                           "economy_building = { name = textile_mill size = 2 }\nterrain = forest\nsupplies = 10\n"
                           "money = 30\nrevolt = { type = separatists name = \"Free Amberton\" leader = \"Ada Roe\" size = 3 }\n"
                           "infra = 4\niron = 3.5\n1940.1.1 = { controller = EAS }\n";
  CProvinceHistory first(&Province(3));
  Read(first, text);
  // Fifteen undated lines and the one controller change inside the 1940.1.1 block make 16. Without
  // this check a key dropped on the first read would go unnoticed, since both later outputs would
  // lack it alike.
  ASSERT_EQ(first.GetEntryCount(), 16);
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary);
    const std::string written = Written(first, binary);
    CProvinceHistory second(&Province(3));
    // Created after the first history was read, so it holds only what reading the written form
    // reports.
    RecordingLog log({LOG_ERROR});
    Read(second, written, binary);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Written(second, binary), written);
    // Equal bytes alone would not show an entry that the writer leaves out, because the second
    // history would then lack it in both outputs. The count does.
    EXPECT_EQ(second.GetEntryCount(), first.GetEntryCount());
  }
  // The source text has forest without quotation marks, while the written form puts them around
  // it.
  EXPECT_NE(Written(first).find("terrain=\"forest\""), std::string::npos) << "the terrain is written";
}

// The province's values that history sets, as one text.
std::string Values(CProvince& province)
{
  // Fixed-point values are printed raw, in thousandths, so an infra of 3 reads "infra 3000".
  // Printing the raw number keeps the comparison exact, with no rounding of decimals.
  std::string text = std::string(province.GetOwner().GetTag()) + "/" + province.GetController().GetTag() + " cores";
  for (const CCountryTag& core : province.GetCores())
    text += std::string(" ") + core.GetTag();
  // A province without the building gives -1, which keeps "not there" apart from a building of
  // size 0.
  const CProvinceBuilding* infra = province.GetBuilding(CBuildingDataBase::GetInstance()->GetBuilding(CString("infra")));
  text += " infra " + std::to_string(infra != nullptr ? infra->GetMax().GetRaw() : -1);
  text += " points " + std::to_string(province.GetPoints());
  text += " risk " + std::to_string(province.GetBaseRevoltRisk().GetRaw());
  text += " population " + std::to_string(province.GetPopulation().GetTotalPopulation());
  // Only goods the province has are listed, so a good gained through history lengthens the text
  // even when its amount is 0.
  for (const std::unique_ptr<CEconomyGood>& good : province.GetProvinceEconomy().GetResources())
    text += " " + std::string(good->GetTemplate()->GetKey()) + " " + std::to_string(good->GetAmount().GetRaw());
  text += " terrain " + std::string(province.GetTemplate()->GetTerrain() != nullptr
                                        ? province.GetTemplate()->GetTerrain()->GetKey().GetString()
                                        : std::string("none"));
  // Maximum and current production are printed side by side, because the supplies line has to set
  // both: supplies = 6 gives "6000/6000".
  text += " supplies " + std::to_string(province.GetMaxProducing().Get(0).GetRaw()) + "/" +
          std::to_string(province.GetCurrentProducing().Get(0).GetRaw());
  // The size is printed even when there is no rebel type, so "none 5" is a possible state and
  // differs from "none 0".
  text += " revolt " + std::string(province.GetRevoltType() != nullptr ? province.GetRevoltType()->GetKey().GetString()
                                                                         : std::string("none")) +
          " " + std::to_string(province.GetRevoltSize());
  return text;
}

// Goes forward over two dated blocks, then back over them one at a time. The occupier is set apart
// from the owner beforehand, so that undoing the owner change must bring back the east as
// controller and not simply the owner.
TEST_F(ProvinceHistoryTest, GoingToADateAndBackRestoresEveryValueAnOccupationIncluded)
{
  CProvince& province = Province(3);
  // Occupied by the east before the history runs.
  province.SetController(m_East);
  // The core is added without a history record. It has to be there so that remove_core = WES has
  // something to take away and the way back has something to restore.
  province.AddCore(m_West, false);
  // Taken before anything is applied, as the state the last step must return to.
  const std::string before = Values(province);
  CProvinceHistory history(&province);
  Read(history, "1936.1.1 = { owner = EAS add_core = EAS remove_core = WES infra = 3 points = 3.700 revolt_risk = 2 "
                "population_total = { amount = 700000 } iron = 4 terrain = desert supplies = 6 "
                "revolt = { type = separatists name = \"Free Amberton\" size = 3 } }\n"
                // Without a type the province's rebels go.
                "1937.1.1 = { revolt = { size = 5 } }\n");
  // Lies before both blocks, so the first call applies the 1936 and the 1937 changes together.
  const CTorDate start = CTorDate::FromText("-1.1.1");
  history.ApplyBetween(start, CTorDate::FromText("1940.1.1"));
  // points = 3.700 ends as the whole number 3, revolt_risk = 2 as raw 2000 and iron = 4 as raw
  // 4000. The population comes out at 699712 and not at the 700000 asked for. The 1937 block,
  // applied last, leaves "none 5" in place of the separatists.
  EXPECT_EQ(Values(province), "EAS/EAS cores EAS infra 3000 points 3 risk 2000 population 699712 iron 4000 terrain "
                              "desert supplies 6000/6000 revolt none 5");
  // An end earlier than the start makes the call undo. Only the 1937 block lies between these
  // dates, so the separatists of size 3 return while the rest of the 1936 block stays applied.
  history.ApplyBetween(CTorDate::FromText("1940.1.1"), CTorDate::FromText("1936.6.1"));
  EXPECT_EQ(Values(province).substr(Values(province).find(" revolt")), " revolt separatists 3");
  history.ApplyBetween(CTorDate::FromText("1936.6.1"), CTorDate::FromText("1935.1.1"));
  // Goods the province did not have stay at the remembered 0.
  EXPECT_EQ(Values(province), before.substr(0, before.find(" terrain")) + " iron 0" + before.substr(before.find(" terrain")))
      << "owner and controller come back, the occupier too";
}

// Steps through three building changes and back ten times, so that anything left over from one
// round would show in the next.
TEST_F(ProvinceHistoryTest, EconomyBuildingsResizeMoveAndComeBack)
{
  CProvince& province = Province(3);
  CProvinceEconomy& economy = province.GetProvinceEconomy();
  CProvinceHistory history(&province);
  Read(history, "1930.1.1 = { economy_building = { name = textile_mill size = 2 } }\n"
                "1931.1.1 = { economy_building = { name = textile_mill size = 0 } }\n"
                "1932.1.1 = { economy_building = { name = steel_mill size = 3 } }\n");
  // "none" means no building at all, while "textile_mill 0" is a mill that stands with size 0. The
  // 1931 change has to give the second, not the first.
  const auto state = [&economy]()
  {
    const CEconomyBuilding* building = economy.GetEconomyBuilding();
    return building == nullptr ? std::string("none")
                               : std::string(building->GetTemplate()->GetKey()) + " " +
                                     std::to_string(building->GetCurrent().GetRaw());
  };
  // Each date lies half a year after one block, so every step forward crosses exactly one change.
  const char* const dates[] = {"1930.6.1", "1931.6.1", "1932.6.1"};
  const char* const expected[] = {"textile_mill 2000", "textile_mill 0", "steel_mill 3000"};
  const CEconomyBuilding* first = nullptr;
  for (int round = 0; round < 10; ++round)
  {
    // The same date on which the previous round ended, before the first block, so the rounds join
    // without a gap.
    CTorDate at = CTorDate::FromText("1.1.1");
    for (size_t i = 0; i < std::size(dates); ++i)
    {
      const CTorDate next = CTorDate::FromText(dates[i]);
      history.ApplyBetween(at, next);
      at = next;
      EXPECT_EQ(state(), expected[i]) << round;
      // Remembered at the first step and compared at the second, to show that the mill is the same
      // object and was not replaced by a new one of size 0.
      if (i == 0)
        first = economy.GetEconomyBuilding();
      if (i == 1)
      {
        EXPECT_EQ(economy.GetEconomyBuilding(), first) << "the same template only resizes";
      }
    }
    // Here the current date is 1932.6.1, so only the change to the steel mill is undone.
    history.ApplyBetween(at, CTorDate::FromText("1931.6.1"));
    EXPECT_EQ(state(), "textile_mill 0") << "back from the steel mill to the textile mill at its size";
    // Undoes the 1931 and the 1930 change in one call: the mill returns to size 2 and then
    // disappears.
    history.ApplyBetween(CTorDate::FromText("1931.6.1"), CTorDate::FromText("1.1.1"));
    EXPECT_EQ(state(), "none");
  }
}

// Sets a controller on a province that has no owner and checks three effects: one error is logged,
// the controller is set nevertheless, and the new controller's units in a neighbouring province
// gain morale up to their type's default.
TEST_F(ProvinceHistoryTest, AControllerOfAProvinceWithoutOwnerIsReportedSetAndHeartensItsUnitsNextDoor)
{
  LoadUnitTypes({"infantry_brigade = { type = land default_morale = 0.5 }\n"});
  const CSubUnitDefinition& infantry = *GetSubUnitDataBase()->GetSubUnit(CString("infantry_brigade"));
  CProvince& province = Province(5);
  // A default-constructed tag stands for no country, so the province starts with neither owner nor
  // controller.
  province.SetOwner(CCountryTag());
  province.SetController(CCountryTag());
  ASSERT_FALSE(province.GetTemplate()->GetAdjacencies().empty());
  CProvince& neighbour = Province(province.GetTemplate()->GetAdjacencies().front().neighbour);
  // The vector owns the units; the neighbouring province only gets to know them through MoveTo.
  std::vector<std::unique_ptr<CUnit>> units;
  auto add = [&](const CCountryTag& owner, std::initializer_list<int32_t> morale)
  {
    units.push_back(std::make_unique<CUnit>(CUnit::KIND_DIVISION, owner));
    for (size_t i = 0; i < morale.size(); ++i)
    {
      auto regiment = std::make_unique<CRegiment>();
      regiment->SetDefinition(infantry);
      units.back()->AddSubUnit(std::move(regiment));
    }
    units.back()->MoveTo(&neighbour);
    // Joining a unit starts a sub-unit at its default morale.
    size_t i = 0;
    // The wanted values are written last, after the regiments have joined, or the default morale
    // would replace them.
    for (const int32_t value : morale)
      units.back()->GetSubUnits()[i++]->SetCurrentMorale(CFixedPoint::FromRaw(value));
  };
  // One regiment is far below the default of raw 500 and one close to it, so the second tests the
  // cap: with 480, a boost above 20 must stop at 500.
  add(m_East, {100, 480});
  add(m_West, {100});
  // Confirms that the low value really took hold; otherwise the closing check on the west's unit
  // could pass or fail for the wrong reason.
  ASSERT_EQ(units[1]->GetSubUnits()[0]->GetCurrentMorale().GetRaw(), 100);
  CProvinceHistory history(&province);
  Read(history, "controller = EAS");
  RecordingLog log({LOG_ERROR});
  // True applies the entries, undated ones included; the silo tests pass false to undo them.
  history.ApplyAll(true);
  EXPECT_EQ(log.TrimmedTexts(), std::vector<std::string>{province.GetTemplate()->GetName().GetString() +
                                                         "has no owner set when EAS is set as controller. "});
  EXPECT_EQ(province.GetController(), m_East) << "set all the same";
  // Read from the defines and not written as a number, so the expected morale follows when the
  // define is changed.
  const int64_t boost = GetDefine(DEFINE_MILITARY_MORALE_SCALE4).GetRaw();
  EXPECT_EQ(units[0]->GetSubUnits()[0]->GetCurrentMorale().GetRaw(), std::min<int64_t>(100 + boost, 500));
  EXPECT_EQ(units[0]->GetSubUnits()[1]->GetCurrentMorale().GetRaw(), std::min<int64_t>(480 + boost, 500))
      << "not above the type's default";
  EXPECT_EQ(units[1]->GetSubUnits()[0]->GetCurrentMorale().GetRaw(), 100) << "another country's units keep theirs";
  // The units are destroyed with the vector at the end of the test, so the province has to let go
  // of them before that.
  for (const std::unique_ptr<CUnit>& unit : units)
    neighbour.RemoveUnit(unit.get(), false);
  DestroySubUnitDataBase();
}

// Makes changes as the running game does, with recording on for some and off for others, and
// checks that the recorded ones survive being written and read.
TEST_F(ProvinceHistoryTest, RecordedChangesAreSavedWithTheProvinceAndReadBackInBothForms)
{
  CProvince& province = Province(3);
  // The core and risk calls are given no date of their own, so the game's date is set to the one
  // passed to the two Change calls.
  CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1937.3.1"));
  province.ChangeController(m_East, CTorDate::FromText("1937.3.1"), true, false, true);
  province.ChangeOwner(m_East, CTorDate::FromText("1937.3.1"), true, false);
  province.AddCore(m_East, true);
  // Only a core the province holds is removed and recorded.
  province.AddCore(m_West, false);
  province.RemoveCore(m_West, true);
  province.SetRevoltRisk(CFixedPoint::FromRaw(1234), true);
  province.SetRevoltRisk(CFixedPoint::FromRaw(-5), false);
  EXPECT_EQ(province.GetBaseRevoltRisk(), CFixedPoint()) << "a negative risk is 0";
  // Controller, owner, the east's core, the removal of the west's core and the risk of 1234 make
  // five. The west's core and the risk of -5 were set with recording off and add nothing.
  ASSERT_EQ(province.GetHistory().GetEntryCount(), 5);
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary);
    MemoryWriter out(binary);
    province.WriteMembers(out.Writer());
    const std::string written = out.Bytes();
    if (!binary)
    {
      EXPECT_NE(written.find("history="), std::string::npos);
    }
    CProvince& other = Province(4);
    // Both rounds read into the same province, so without clearing, the binary round would add its
    // five entries to those of the text round.
    other.GetHistory().Clear();
    RecordingLog log({LOG_ERROR});
    other.GetHistory().ReadFile(*MakeReader(Written(province.GetHistory(), binary), binary, "save"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Written(other.GetHistory(), binary), Written(province.GetHistory(), binary));
  }
}

// The silo's rocket: an air type of ammunition store 2, loaded before the countries so that they have its
// default models.
class ProvinceHistorySiloTest : public ProvinceHistoryTest
{
protected:
  void SetUp() override
  {
    LoadUnitTypes({"rocket = { type = air iscomplex = yes ammo_store = 2 }\n"});
    ProvinceHistoryTest::SetUp();
  }
  // The reverse of SetUp: the countries, whose default models come from the rocket type, go before
  // the unit database does.
  void TearDown() override
  {
    ProvinceHistoryTest::TearDown();
    DestroySubUnitDataBase();
  }
  // The model, ammunition and store are added only if the silo holds a rocket, so an empty silo of
  // size 1 gives just "rocket_site 1000".
  static std::string Silo(const CProvince& province)
  {
    const CSpecialBuilding* silo = province.GetProvinceEconomy().GetSpecialBuilding();
    if (silo == nullptr)
      return "none";
    std::string text = std::string(silo->GetTemplate()->GetKey()) + " " + std::to_string(silo->GetCurrent().GetRaw());
    if (const CSubUnit* wing = silo->GetSubUnit())
      text += " model " + std::to_string(silo->GetModel()->GetIndex()) + " ammo " + std::to_string(silo->GetAmmo()) +
              " store " + std::to_string(wing->GetCurrentAmmunition(2).GetRaw());
    return text;
  }
};

// Builds a silo, enlarges it and takes it away again, ten times over. The rocket must be created
// once per round, keep its identity through the enlargement and leave its province in the
// controller's list a single time.
TEST_F(ProvinceHistorySiloTest, ASiloGetsTheControllersRocketAndStoreAndListsItsProvinceOnce)
{
  CProvince& province = Province(3);
  CProvinceHistory history(&province);
  Read(history, "1930.1.1 = { economy_building = { name = rocket_site size = 1 model = 1 ammo_store = 3 } }\n"
                "1931.1.1 = { economy_building = { name = rocket_site size = 2 model = 1 ammo_store = 3 } }\n");
  CCountry& west = *m_West.GetCountry();
  for (int round = 0; round < 10; ++round)
  {
    SCOPED_TRACE(round);
    // Read anew each round, because every rebuilt rocket takes the next number. The checks below
    // expect the rocket to have this value and the counter to stand one higher.
    const int32_t next = GetUnitIdCounter();
    history.ApplyBetween(CTorDate::FromText("1.1.1"), CTorDate::FromText("1930.6.1"));
    EXPECT_EQ(Silo(province), "rocket_site 1000 model 1 ammo 3 store 3000");
    const CSubUnit* wing = province.GetProvinceEconomy().GetSpecialBuilding()->GetSubUnit();
    ASSERT_NE(wing, nullptr);
    EXPECT_EQ(wing->GetId().GetNumber(), static_cast<uint32_t>(next)) << "the game's own counter";
    EXPECT_EQ(GetUnitIdCounter(), next + 1);
    // The second block differs from the first only in size, 2 instead of 1, so the rocket must
    // remain the same object with the same ammunition.
    history.ApplyBetween(CTorDate::FromText("1930.6.1"), CTorDate::FromText("1931.6.1"));
    EXPECT_EQ(province.GetProvinceEconomy().GetSpecialBuilding()->GetSubUnit(), wing) << "a resize keeps the rocket";
    EXPECT_EQ(Silo(province), "rocket_site 2000 model 1 ammo 3 store 3000");
    EXPECT_EQ(Values(west.GetSiloProvinces()), std::vector<int32_t>{3}) << "listed once";
    // Crosses both blocks backward and leaves no silo, which is the state the next round starts
    // from.
    history.ApplyBetween(CTorDate::FromText("1931.6.1"), CTorDate::FromText("1.1.1"));
    EXPECT_EQ(Silo(province), "none");
  }
}

// Covers the two ways a silo is built without a rocket: nobody controls the province, or the
// controller has no model 99. The building itself must still appear and be undone.
TEST_F(ProvinceHistorySiloTest, WithoutControllerOrItsModelTheSiloStandsEmpty)
{
  const struct
  {
    const char* name;
    bool controlled;
    int32_t model;
  } cases[] = {{"no controller", false, 1}, {"a model the controller lacks", true, 99}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    CProvince& province = Province(4);
    province.SetController(c.controlled ? m_West : CCountryTag());
    CProvinceHistory history(&province);
    Read(history, "economy_building = { name = rocket_site size = 1 model = " + std::to_string(c.model) +
                      " ammo_store = 3 }\n");
    // Noted before applying, to prove that no number is used up when no rocket is made.
    const int32_t next = GetUnitIdCounter();
    history.ApplyAll(true);
    EXPECT_EQ(Silo(province), "rocket_site 1000");
    EXPECT_EQ(GetUnitIdCounter(), next) << "no id drawn";
    EXPECT_TRUE(m_West.GetCountry()->GetSiloProvinces().IsEmpty());
    history.ApplyAll(false);
    EXPECT_EQ(Silo(province), "none");
    // Gives the controller back, as the first case leaves the province without one.
    province.SetController(m_West);
  }
}
} // namespace
