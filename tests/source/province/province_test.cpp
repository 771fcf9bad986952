/*
 * Tests a province against the state other parts keep about it: its save form in text and binary,
 * its records of buildings, cores and units, the map's arrays and the countries' lists that mirror
 * it, and the values worked out from its modifiers, its latitude and the date. The fixture builds
 * the shared tables first and the map last, and takes them down the other way round. Most tests
 * change a province step by step and after each step compare the quick answer with the record
 * behind it, so the order of the steps matters.
 */
#include "province/province.h"

#include "log/logcategories.h"
#include "lua_src/luaapimanifest.h"
#include "combat/combat.h"
#include "combat/combatmanager.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "ingame/ingameidler.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/theatre.h"
#include "modifier/modifierdefinition.h"
#include "script/keywords.h"
#include "source/map/maptestaccess.h"
#include "state/currentgamestate.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Binary mode keeps line ends as they are stored, which the byte comparison needs. A file that
// cannot be opened gives an empty string, and the comparison then fails.
std::string ReadFixture(const std::string& name)
{
  std::ifstream in(std::string(KESTREL_FIXTURES_DIR) + "/province/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The province as a save holds it: a block of its members.
std::string Written(const CProvince& province, bool binary = false)
{
  MemoryWriter out(binary);
  out.Writer().WriteMember(KEYWORD_PROVINCE, province);
  return out.Bytes();
}

// The keys of the province's own members, in order.
std::vector<std::string> TopLevelKeys(const std::string& text)
{
  std::vector<std::string> keys;
  std::istringstream lines(text);
  std::string line;
  // The first line is the province's own key, not one of its members, so it is dropped.
  std::getline(lines, line);
  // Members of the province start in the first column and the contents of their blocks are
  // indented by tabs, so the first character tells them apart. A key that is written twice is
  // listed twice.
  while (std::getline(lines, line))
    if (!line.empty() && line[0] != '\t' && line[0] != '{' && line[0] != '}' && line[0] != '\r')
      keys.push_back(line.substr(0, line.find('=')));
  return keys;
}

// A block as Written gives it.
void ReadWritten(CProvince& province, const std::string& bytes, bool binary = false)
{
  // The file name is what the reader puts into its reports; the test of the supplier outside the
  // map looks for it.
  auto reader = MakeReader(bytes, binary, "save.txt");
  // Takes the province's key, so that the object is read from the block that follows it.
  reader->NextToken();
  reader->ReadObject(province);
}

// Members of a province in text form.
void Read(CProvince& province, const std::string& members) { ReadWritten(province, "province = {\n" + members + "}\n"); }

// A map of two land provinces and a sea zone, the building types of a game (the null building, the three
// bases, industry and infrastructure, whose level gives half a point of infrastructure) and three countries.
class ProvinceTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The modifier definitions come first, because the infrastructure building below is tied to
    // one of them.
    CModifierDefinition::CreateAll();
    CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
    buildings->AddBaseBuildings();
    buildings->AddBuilding("industry", true);
    buildings->AddBuilding("infrastructure", false)
        ->SetModifier(CModifierDefinition::Get(MODIFIER_INFRASTRUCTURE), CFixedPoint::FromRaw(500));
    for (const char* tag : {"AAA", "BBB", "REB"})
      CCountryDataBase::GetInstance()->AddCountry(tag);
    // The building types and the countries are in place by now. A province gets one record for
    // each building type, so a type added after CreateProvinces would have no record in these
    // provinces.
    m_Map = std::make_unique<CMap>();
    // Four provinces with the ids 0 to 3, of which 3 is the sea zone; the map itself is a single
    // row with one pixel for each.
    MapTestAccess::Define(*m_Map, 4, {3});
    MapTestAccess::SetProvinceIds(*m_Map, {"0123"});
    m_Map->CreateProvinces();
  }
  void TearDown() override
  {
    // The map goes first: its provinces refer to the countries, building types and modifiers that
    // are removed after it.
    m_Map.reset();
    CCountryDataBase::DestroyInstance();
    CBuildingDataBase::GetInstance()->Clear();
    CCurrentGameState::DestroyInstance();
    CModifierDefinition::DestroyAll();
  }

  CProvince& Province(int32_t id) { return *m_Map->GetProvince(id); }
  static CCountryTag Tag(const char* text) { return CCountryDataBase::GetInstance()->GetCountryByTag(text); }
  static const CBuilding* Type(const char* key) { return CBuildingDataBase::GetInstance()->GetBuilding(key); }

  std::unique_ptr<CMap> m_Map;
};

// Everything a province saves, with a value that is written.
const char* const FILLED =
    "flags = { Visited = yes unseen = no }\n"
    "owner = \"AAA\"\n"
    "controller = \"bbb\"\n"
    "core = \"AAA\"\n"
    "core = \"BBB\"\n"
    "core = \"AAA\"\n"
    "capital = yes\n"
    "manpower = 1.500\n"
    "revolt_risk = 2.250\n"
    "industry = { 2.000 3.000 }\n"
    "infrastructure = { 1.000 4.000 }\n"
    "population_pyramid = { population_distribution = { 100 200 300 } workers = 50 total = 600 }\n"
    "points = 5\n"
    "nationalism = 0.5\n"
    "war_value = 40\n"
    "province_economy = { development_index = { value = 0.010 } province = 1 free_workers = 7 old_rgo_workers = 3"
    " services = 1.5 income = 2.5 }\n"
    "pool = { supplies = 1 money = -2 }\n"
    "throughput = { fuel = 3 }\n"
    "last_throughput = { metal = 4 }\n"
    "drawn = { energy = 5 }\n"
    "last_drawn = { uranium = 6 }\n"
    "current_producing = { spies = 7 }\n"
    "max_producing = { incomes = 8 crude_oil = 0.001 }\n"
    "weather = { }\n"
    "last_convoy_attack = \"1936.3.4.5\"\n"
    "out_of_supply_days = 3\n"
    "guerrillas_sender = \"BBB\"\n"
    "guerrillas_expiry = \"1937.1.1.0\"\n";

TEST_F(ProvinceTest, AnEmptyLandProvinceWritesItsFourAlwaysKeys)
{
  // An untouched province must give the stored bytes exactly, so a key that is written too often
  // or in another order shows here.
  const std::string written = Written(Province(1));
  EXPECT_EQ(written, ReadFixture("empty_land.txt"));
  EXPECT_EQ(TopLevelKeys(written),
            (std::vector<std::string>{"flags", "points", "province_economy", "weather"}));
}

TEST_F(ProvinceTest, AFilledProvinceReadsBackToTheSameBytesInBothForms)
{
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  CProvince& province = Province(1);
  Read(province, FILLED);
  // The message indexes the first line, which is fine because it is evaluated only when the
  // assertion fails, and then there is a line.
  ASSERT_EQ(log.Lines().size(), 0u) << log.FirstLines()[0];
  EXPECT_EQ(province.GetOwner(), Tag("AAA"));
  // The text names the tag in small letters, so the lookup takes no notice of case.
  EXPECT_EQ(province.GetController(), Tag("BBB"));
  EXPECT_EQ(province.GetCores().GetSize(), 2) << "each core once";
  EXPECT_EQ(province.GetInfrastructure(), CFixedPoint(2)) << "4 levels of half a point";
  EXPECT_EQ(province.GetBuilding(Type("industry"))->GetCurrent(), CFixedPoint(2)) << "the current level comes first";
  EXPECT_EQ(province.GetBuilding(Type("industry"))->GetMax(), CFixedPoint(3));

  const std::string text = Written(province);
  // The order of the keys is part of the save form. The core given twice comes back once, and the
  // war value is missing because it is read and dropped.
  EXPECT_EQ(TopLevelKeys(text),
            (std::vector<std::string>{"flags", "owner", "controller", "core", "core", "capital", "manpower",
                                      "revolt_risk", "industry", "infrastructure", "population_pyramid", "points",
                                      "nationalism", "province_economy", "pool", "throughput",
                                      "last_throughput", "drawn", "last_drawn", "current_producing",
                                      "max_producing", "weather", "last_convoy_attack", "out_of_supply_days",
                                      "guerrillas_sender", "guerrillas_expiry"}));
  for (const bool binary : {false, true})
  {
    const std::string bytes = Written(province, binary);
    // A province of the same id that no map knows, on a land template of its own.
    CProvinceTemplate freshTemplate(1, 0);
    // The template is declared before the province and so outlives it. With no map behind it, the
    // province can take its values from the bytes alone.
    CProvince fresh(1, &freshTemplate);
    ReadWritten(fresh, bytes, binary);
    // Writing what was just read must give the same bytes, which catches a member that one side
    // handles and the other forgets.
    EXPECT_EQ(Written(fresh, binary), bytes) << (binary ? "binary" : "text");
    EXPECT_EQ(fresh.GetOwner(), Tag("AAA")) << binary;
    EXPECT_TRUE(fresh.GetFlags().IsFlagSet("visited")) << binary;
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ProvinceTest, ASeaProvinceNeverWritesItsPopulation)
{
  const std::string pyramid = "population_pyramid = { total = 500 }\n";
  Read(Province(3), pyramid);
  Read(Province(2), pyramid);
  // The sea zone does take the total in when it is read; it is the writing that leaves it out.
  EXPECT_EQ(Province(3).GetPopulation().GetTotalPopulation(), 500);
  EXPECT_EQ(Written(Province(3)).find("population_pyramid"), std::string::npos);
  EXPECT_NE(Written(Province(2)).find("population_pyramid"), std::string::npos);
}

TEST_F(ProvinceTest, KeysAreWrittenOnlyWhenTheirConditionHolds)
{
  struct SCase
  {
    const char* read;
    const char* key;
    bool written;
  };
  // The two convoy dates are one hour apart and lie on either side of the limit from which the
  // date is written. A building with a current level of 1 but a maximum of 0 is not written, and
  // an expiry without a sender is not either.
  const SCase cases[] = {
      {"last_convoy_attack = \"1.12.31.23\"", "last_convoy_attack", false},
      {"last_convoy_attack = \"2.1.1.0\"", "last_convoy_attack", true},
      {"manpower = 0", "manpower", false},
      {"out_of_supply_days = 0", "out_of_supply_days", false},
      {"nationalism = -0.5", "nationalism", true},
      // An older save's stored war value is read and dropped: the value is computed now.
      {"war_value = 2", "war_value", false},
      {"capital = no", "capital", false},
      {"capital = yes", "capital", true},
      {"industry = { 1 0 }", "industry", false},
      {"pool = { supplies = 0 }", "pool", false},
      {"guerrillas_expiry = \"1940.1.1.0\"", "guerrillas_expiry", false},
  };
  for (const SCase& c : cases)
  {
    // Without the reset a value from an earlier case would stay and its key would be written for
    // the wrong reason.
    Province(1).Reset();
    Read(Province(1), std::string(c.read) + "\n");
    const std::vector<std::string> keys = TopLevelKeys(Written(Province(1)));
    EXPECT_EQ(std::find(keys.begin(), keys.end(), c.key) != keys.end(), c.written) << c.read;
  }
}

TEST_F(ProvinceTest, ReadingKeysWithTheirOwnRules)
{
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  CProvince& province = Province(1);
  // Two senders in one block behave as two calls of the setter do: the second is ignored.
  Read(province, "guerrillas_sender = \"AAA\"\nguerrillas_sender = \"BBB\"\n");
  EXPECT_EQ(province.GetGuerrillasSender(), Tag("AAA")) << "the first sender stays";

  Read(province, "industry = { 1.000 2.000 }\n");
  EXPECT_EQ(province.GetInfrastructure(), CFixedPoint()) << "only the infrastructure building sets it";
  Read(province, "infrastructure = { 0 3.000 }\n");
  // Three levels at 0.500 each. The maximum level counts here, since the current level in the
  // block is 0.
  EXPECT_EQ(province.GetInfrastructure(), CFixedPoint::FromRaw(1500));

  Read(province, "name = \"Newholm\"\n");
  EXPECT_EQ(province.GetName(), CString("Newholm"));
  province.SetName("Oldholm");
  // The province keeps no name of its own: setting it changes the template, which the map hands
  // out as well.
  EXPECT_EQ(m_Map->GetTemplate(1)->GetName(), CString("Oldholm"));

  Read(province, "owner = \"ZZZ\"\ncore = \"ZZZ\"\n");
  EXPECT_FALSE(province.GetOwner().IsValid()) << "an unknown tag gives the null tag";
  EXPECT_TRUE(log.Lines().empty());

  // A timed modifier naming no static modifier is dropped, whole, without a report.
  Read(province, "modifier = { modifier = something date = \"1937.1.1.0\" }\npoints = 4\n");
  EXPECT_TRUE(province.GetTimedModifiers().empty());
  EXPECT_TRUE(log.Lines().empty());
  // The key after the dropped block is still read, so the reader has passed over the whole block
  // and not just its first entry.
  EXPECT_NE(Written(province).find("\npoints=4"), std::string::npos);

  // A key nobody reads is reported; a negative count is malformed and leaves the member alone.
  Read(province, "out_of_supply_days = 2\n");
  // One unknown key and two negative values in a single block. The complaints about a block arrive
  // together in one log text, which is why the first text is searched for both kinds.
  Read(province, "barracks = { 1 1 }\nout_of_supply_days = -4\nrevolt_risk = -1\n");
  const std::string report = log.Texts().empty() ? std::string() : log.Texts()[0];
  EXPECT_NE(report.find("Unexpected"), std::string::npos) << report;
  EXPECT_NE(report.find("barracks"), std::string::npos) << report;
  EXPECT_NE(report.find("Malformed"), std::string::npos) << report;
  // The 2 read before is still there: the malformed -4 did not overwrite it.
  EXPECT_NE(Written(province).find("\nout_of_supply_days=2"), std::string::npos);
  EXPECT_EQ(Written(province).find("revolt_risk"), std::string::npos);
}

TEST_F(ProvinceTest, ASupplierOutsideTheMapIsReportedOnceWithItsLineAndReadAsNone)
{
  RecordingLog log({LOG_ERROR, LOG_KESTREL_ERROR});
  CProvince& province = Province(1);
  Read(province, "supply = {\n\tprovince = 99999\n\tdistance = 3\n}\n");
  // The id 99999 is beyond the map's provinces, so the supplier falls back to 0, which stands for
  // none.
  EXPECT_EQ(province.GetSupplierProvince(), 0);
  EXPECT_EQ(province.GetSupplyDistance(), 3) << "the rest of the block is read";
  // One report for the one bad value, with the offending text, the file name and the place, so
  // that the save can be corrected by hand.
  ASSERT_EQ(log.Texts().size(), 1u);
  EXPECT_NE(log.Texts()[0].find("Malformed"), std::string::npos) << log.Texts()[0];
  EXPECT_NE(log.Texts()[0].find("province = 99999"), std::string::npos) << log.Texts()[0];
  EXPECT_NE(log.Texts()[0].find("in file: \"save.txt\" near line"), std::string::npos) << log.Texts()[0];
}

TEST_F(ProvinceTest, TheDevelopmentIndexSettlesOnceFromTheEffectiveInfrastructureAndASavedOneStays)
{
  struct SCase
  {
    int32_t infrastructure;
    int32_t local;
    int32_t global;
    int32_t index;
  };
  CProvince& province = Province(1);
  CProvinceEconomy& economy = province.GetProvinceEconomy();
  // Clears the modifier before filling it, as AddValue adds to what is there and the sums of two
  // cases would otherwise mix.
  const auto setInfrastructure = [&province](int32_t infrastructure, int32_t local, int32_t global)
  {
    CProvinceModifier& modifier = province.GetProvinceModifier();
    modifier.Clear();
    modifier.AddValue({CFixedPoint::FromRaw(infrastructure), CModifierDefinition::Get(MODIFIER_INFRASTRUCTURE)});
    modifier.AddValue({CFixedPoint::FromRaw(local), CModifierDefinition::Get(MODIFIER_LOCAL_INFRASTRUCTURE)});
    modifier.AddValue({CFixedPoint::FromRaw(global), CModifierDefinition::Get(MODIFIER_GLOBAL_INFRASTRUCTURE)});
  };
  // Raw thousandths: 0.400 with a local 0.250 gives 0.400 times 1.250, which is 0.500. The first
  // case passes the top and is cut to 1.000, and both 0 and 0.001 are raised to 0.010.
  for (const SCase& c : {SCase{500, 750, 750, 1000}, SCase{0, 0, 0, 10}, SCase{400, 250, 0, 500},
                         SCase{1, 0, 0, 10}})
  {
    // Takes back the settled index of the case before; while one is set, settling again does
    // nothing.
    economy.Reset();
    setInfrastructure(c.infrastructure, c.local, c.global);
    // Reading a block sets nothing: a load keeps the index its save holds, a start settles it.
    Read(province, "points = 1\n");
    EXPECT_FALSE(economy.IsDVISet()) << c.infrastructure;
    province.SettleDevelopmentIndex();
    EXPECT_EQ(economy.GetDVI().GetRaw(), c.index) << c.infrastructure;
    EXPECT_TRUE(economy.IsDVISet());
    // The infrastructure now allows an index of 1.000, so a second settling that did anything
    // would show, for example 0.500 turning into 1.000.
    setInfrastructure(1000, 0, 0);
    province.SettleDevelopmentIndex();
    EXPECT_EQ(economy.GetDVI().GetRaw(), c.index) << "settled once";
  }
  economy.Reset();
  // An index that comes from the save counts as set, so settling finds nothing left to do.
  Read(province, "province_economy = { development_index = { value = 0.3 } }\n");
  province.SettleDevelopmentIndex();
  EXPECT_EQ(economy.GetDVI(), CFixedPoint(0.3)) << "the saved index stays";
  economy.Reset();
  // Exclusion keeps the index unset even though the economy was reset just before and has nothing
  // settled.
  economy.SetDVIExcluded(true);
  province.SettleDevelopmentIndex();
  EXPECT_FALSE(economy.IsDVISet()) << "an excluded economy keeps its index";
}

TEST_F(ProvinceTest, ResetKeepsOneBuildingRecordPerTypeAndEmptiesTheLists)
{
  CProvince& province = Province(1);
  const int32_t types = CBuildingDataBase::GetInstance()->GetBuildingCount();
  ASSERT_EQ(static_cast<int32_t>(province.GetBuildings().size()), types);
  Read(province, FILLED);
  // These bases are set besides the filled block, so the reset below also has levels to clear that
  // did not come from reading.
  province.SetNavalBaseLevel(CFixedPoint(2));
  province.SetAntiAirLevel(CFixedPoint(1));
  EXPECT_EQ(province.GetNavalBaseLevel(), CFixedPoint(2));
  EXPECT_EQ(province.GetAirBaseLevel(), CFixedPoint()) << "each base its own record";
  EXPECT_EQ(province.GetAntiAirLevel(), CFixedPoint(1));

  // The second pass resets a province that is already empty: the records must neither be added a
  // second time nor be lost.
  for (int pass = 0; pass < 2; ++pass)
  {
    province.Reset();
    ASSERT_EQ(static_cast<int32_t>(province.GetBuildings().size()), types) << pass;
    for (int32_t index = 0; index < types; ++index)
    {
      // The record at a position belongs to the building type with that index, so a record can be
      // found by index without a search.
      const CProvinceBuilding& record = *province.GetBuildings()[static_cast<size_t>(index)];
      EXPECT_EQ(record.GetBuilding()->GetIndex(), index);
      EXPECT_EQ(record.GetMax(), CFixedPoint());
      EXPECT_EQ(record.GetCurrent(), CFixedPoint());
    }
  }
  // The population goes back to the total it was loaded with; the economy keeps its workers and income.
  EXPECT_EQ(TopLevelKeys(Written(province)),
            (std::vector<std::string>{"flags", "population_pyramid", "points", "province_economy", "weather"}));
  // The reset also takes the province off its owner's list, not merely the owner off the province.
  EXPECT_TRUE(Tag("AAA").GetCountry()->GetOwnedProvinces().IsEmpty());
  // Index 0 is the null country, so no controller is left in the array.
  EXPECT_EQ(m_Map->GetControllerIndices()[1], 0) << "the map's array follows";
}

TEST_F(ProvinceTest, UnitsDeletedAfterAResetLeaveNothingBehind)
{
  CProvince& province = Province(1);
  std::vector<std::unique_ptr<CUnit>> units;
  // The kinds are made in this order, so units[1] is the navy and units[2] the air unit that go
  // into the bases below.
  for (const CUnit::EKind kind : {CUnit::KIND_ARMY, CUnit::KIND_NAVY, CUnit::KIND_AIR})
  {
    units.push_back(std::make_unique<CUnit>(kind, Tag("AAA")));
    units.back()->MoveTo(&province);
    // MoveTo does not fill these two lists. They hold plain pointers, as the bases do, so each has
    // to be emptied by the reset on its own.
    province.GetUnitOrder().push_back(units.back().get());
    province.GetUnitOrder2().push_back(units.back().get());
  }
  province.GetAirBase().AddUnit(units[2].get());
  province.GetNavalBase().AddUnit(units[1].get());
  province.GetBlockaders().Append(Tag("BBB"));
  EXPECT_EQ(m_Map->GetUnitCounts()[1], 3);

  // The units are still alive here, so the reset may still reach them while it takes them out of
  // the province.
  province.Reset();
  EXPECT_EQ(province.GetNumberOfUnits(), 0);
  EXPECT_EQ(m_Map->GetUnitCounts()[1], 0);
  EXPECT_TRUE(province.GetUnitOrder().empty());
  EXPECT_TRUE(province.GetUnitOrder2().empty());
  EXPECT_TRUE(province.GetAirBase().GetUnits().IsEmpty());
  EXPECT_TRUE(province.GetNavalBase().GetUnits().IsEmpty());
  EXPECT_TRUE(province.GetBlockaders().IsEmpty());

  // From here on a pointer left in one of the lists would point to a unit that no longer exists.
  units.clear();
  // What walks the lists afterwards meets no unit that is gone.
  province.Reset();
  Written(province);
  EXPECT_EQ(province.GetNumberOfUnits(), 0);
}

// The hourly walk trusts the map's table where it names a province quiet for a country: each change of the
// province's battles, units, their owners or its controller must reach it.
TEST_F(ProvinceTest, TheMapsQuietTableFollowsTheProvince)
{
  CProvince& province = Province(1);
  CLandCombat battle;
  CUnit army(CUnit::KIND_ARMY, Tag("AAA"));
  CUnit other(CUnit::KIND_ARMY, Tag("BBB"));
  // The table holds one country for a place, the one it is quiet for. The lambda asks for both
  // countries whether that agrees with the full check on the province, so a country named wrongly
  // and a country left out both show.
  const auto expectInStep = [&](const char* step)
  {
    const CMap::SQuietPlace& place = m_Map->GetQuietPlaces()[1];
    EXPECT_EQ(place.province, &province) << step;
    EXPECT_EQ(m_Map->GetQuietCountries()[1], place.country) << step;
    for (const char* tag : {"AAA", "BBB"})
      EXPECT_EQ(place.country == Tag(tag).GetIndex(), CCombatManager::IsQuietPlaceFor(Tag(tag).GetIndex(), province))
          << step << " for " << tag;
  };
  // Each step builds on the state the last one left: the battle can end because it was added
  // before, and the foreign army leaves a province that AAA still holds. The reset comes last and
  // takes the remaining army off the province.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"controlled", [&] { province.SetController(Tag("AAA")); }},
      {"own army", [&] { army.MoveTo(&province); }},
      {"battle", [&] { province.AddCombat(&battle); }},
      {"battle over", [&] { province.RemoveCombat(&battle); }},
      {"foreign army", [&] { other.MoveTo(&province); }},
      {"foreign army gone", [&] { other.MoveTo(nullptr); }},
      {"army changes hands", [&] { army.SetOwner(Tag("BBB")); }},
      {"taken by its owner", [&] { province.SetController(Tag("BBB")); }},
      {"reset", [&] { province.Reset(); }},
  };
  // The untouched province is checked too, so the table must be right before the first change.
  expectInStep("start");
  for (const auto& [step, change] : steps)
  {
    change();
    expectInStep(step);
  }
}

// The fleets' searches read owners and controllers from the map's arrays instead of the provinces: every way
// a province's owner or controller changes (a read save, a change of hands, a reset) must reach them.
TEST_F(ProvinceTest, TheMapsOwnerAndControllerArraysFollowTheProvinces)
{
  CProvince& province = Province(1);
  // Goes through all provinces after each step, so a change that lands in the slot of another
  // province is caught as well.
  const auto expectInStep = [&](const char* step)
  {
    for (int32_t id = 0; id < m_Map->GetProvinceCount(); ++id)
    {
      EXPECT_EQ(m_Map->GetOwnerIndices()[static_cast<size_t>(id)], Province(id).GetOwner().GetIndex())
          << step << " at " << id;
      EXPECT_EQ(m_Map->GetControllerIndices()[static_cast<size_t>(id)], Province(id).GetController().GetIndex())
          << step << " at " << id;
    }
  };
  // Province 1 takes most of the changes and province 2 two of them, so that the arrays are seen
  // to keep separate owners. The step with the rebels checks an ownership that is refused: the
  // array must not take what the province did not.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"read from a save", [&] { Read(province, FILLED); }},
      {"owner changes", [&] { province.SetOwner(Tag("BBB")); }},
      {"rebels take no ownership", [&] { province.SetOwner(Tag("REB")); }},
      {"another province owned", [&] { Province(2).SetOwner(Tag("AAA")); }},
      {"controller changes", [&] { province.SetController(Tag("AAA")); }},
      {"reset", [&] { province.Reset(); }},
      {"read again", [&] { Read(province, "owner = \"BBB\"\n"); }},
      {"owner gone", [&] { Province(2).SetOwner(NULL_COUNTRY_TAG); }},
  };
  expectInStep("start");
  for (const auto& [step, change] : steps)
  {
    change();
    expectInStep(step);
  }
  // Guards the walk itself: if the steps had no effect, arrays and provinces would agree without
  // proving anything.
  EXPECT_EQ(province.GetOwner(), Tag("BBB")) << "the steps changed the owner";
}

TEST_F(ProvinceTest, AMapProvinceStandsOnTheTemplateOfItsId)
{
  for (int32_t id = 0; id < m_Map->GetProvinceCount(); ++id)
  {
    EXPECT_EQ(Province(id).GetTemplate(), m_Map->GetTemplate(id));
    // The link runs both ways: the template knows the province that stands on it.
    EXPECT_EQ(m_Map->GetTemplate(id)->GetProvince(), &Province(id));
    EXPECT_EQ(Province(id).GetProvinceEconomy().GetProvinceId(), id);
    EXPECT_EQ(Province(id).GetPopulation().GetProvinceId(), id);
    EXPECT_EQ(Province(id).GetAirBase().GetProvince(), &Province(id));
  }
  CProvinceTemplate other(2, 0);
  // Building a province on a template is enough to link the two; no map takes part.
  CProvince standalone(2, &other);
  EXPECT_EQ(other.GetProvince(), &standalone);
  EXPECT_EQ(standalone.GetName(), other.GetName());
}

TEST_F(ProvinceTest, SelectingAProvinceAsksTheScreenForARefresh)
{
  CInGameIdler idler;
  // Requests go to the screen the province was given, so each province needs its idler set before
  // it is selected.
  Province(1).SetIdler(&idler);
  CSelection selection;
  selection.Add(Province(1));
  ASSERT_EQ(idler.GetUpdateRequests().size(), 1u);
  EXPECT_EQ(idler.GetUpdateRequests()[0].kinds, 512u);
  EXPECT_EQ(idler.GetUpdateRequests()[0].provinceId, 1);
  selection.Remove(Province(1));
  // Still one request after two changes: the removal asks for the same refresh of the same
  // province, which is already waiting.
  EXPECT_EQ(idler.GetUpdateRequests().size(), 1u) << "the same refresh is owed once";
  Province(2).SetIdler(&idler);
  selection.Add(Province(2));
  ASSERT_EQ(idler.GetUpdateRequests().size(), 2u);
  EXPECT_EQ(idler.GetUpdateRequests()[1].provinceId, 2);
  selection.Clear();
  // The provinces belong to the map and outlive the idler of this test, so they must not keep a
  // pointer to it.
  Province(1).SetIdler(nullptr);
  Province(2).SetIdler(nullptr);
}

// A map eight rows high: the middle row is row 4, so rows 0 and 8 lie at latitude 1, rows 2 and 6 at 0.5,
// row 3 at 0.25 and row 4 at 0; rows from 4 down are southern.
// --- Queries ---

TEST_F(ProvinceTest, EffectiveInfrastructureStaysWithinItsBounds)
{
  struct SCase
  {
    int32_t infrastructure;
    int32_t local;
    int32_t global;
    int32_t effective;
  };
  // Raw thousandths, with 10 and 1000 as the bounds. The values 9 and 11 stand on either side of
  // the lower one: 9 is raised to 10, 11 stays. A local -2.000 turns 0.800 negative, which also
  // ends at 10, and the very large value must be cut and not wrap round.
  const SCase cases[] = {
      {400, 250, 0, 500},       {500, 750, 750, 1000},  {5000, 0, 0, 1000},  {0, 0, 0, 10},
      {-800, 0, 0, 10},         {800, -2000, 0, 10},    {9, 0, 0, 10},       {11, 0, 0, 11},
      {2000000, 0, 0, 1000},
  };
  CProvince& province = Province(1);
  for (const SCase& c : cases)
  {
    CProvinceModifier& modifier = province.GetProvinceModifier();
    modifier.Clear();
    modifier.AddValue({CFixedPoint::FromRaw(c.infrastructure), CModifierDefinition::Get(MODIFIER_INFRASTRUCTURE)});
    modifier.AddValue({CFixedPoint::FromRaw(c.local), CModifierDefinition::Get(MODIFIER_LOCAL_INFRASTRUCTURE)});
    modifier.AddValue({CFixedPoint::FromRaw(c.global), CModifierDefinition::Get(MODIFIER_GLOBAL_INFRASTRUCTURE)});
    const CFixedPoint effective = province.GetEffectiveInfrastructure();
    EXPECT_EQ(effective.GetRaw(), c.effective) << c.infrastructure << " " << c.local;
    EXPECT_GE(effective, CFixedPoint::FromRaw(10));
    EXPECT_LE(effective, CFixedPoint::One());
    // The static form works on a modifier alone, so a caller without a province at hand gets the
    // same answer.
    EXPECT_EQ(CProvince::GetEffectiveInfrastructure(modifier), effective) << "one computation for every user";
  }
}

TEST_F(ProvinceTest, DevelopmentRatioAgainstTheBoundsAndItsZeroDivisors)
{
  struct SCase
  {
    int32_t output;
    int32_t upper;
    int32_t lower;
    int32_t ratio;
  };
  // The ratio counts in ten-thousandths. Up to the lower bound it is the output over twice that
  // bound, above it one half plus the output over twice the upper bound, so it runs on without a
  // jump at 5000. A quotient by zero counts as -0.001, which gives -10 in one branch and 4990 in
  // the other.
  const SCase cases[] = {
      {1000, 8000, 2000, 2500},  // below: 1 / 4 times 10
      {2000, 8000, 2000, 5000},  // at the lower bound: one half
      {4000, 8000, 2000, 7500},  // above: one half + 4 / 16
      {-1000, 8000, 0, -10},     // below a lower bound of 0: -0.001 times 10
      {1000, 0, 0, 4990},        // above with an upper bound of 0: 0.499 times 10
  };
  CProvince& province = Province(1);
  for (const SCase& c : cases)
  {
    // The output that is measured against the bounds is the income of the province's economy.
    province.GetProvinceEconomy().SetIncome(CFixedPoint::FromRaw(c.output));
    province.UpdateDevelopmentRatio(CFixedPoint::FromRaw(c.upper), CFixedPoint::FromRaw(c.lower));
    EXPECT_EQ(province.GetDevelopmentRatio(), c.ratio) << c.output << " " << c.upper << " " << c.lower;
  }
}

TEST_F(ProvinceTest, OnlyTheProvinceItselfHasADistanceWeight)
{
  // The second row pulls the centres of the provinces apart, so that distances between them are
  // not 0.
  MapTestAccess::SetProvinceIds(*m_Map, {"0000", "0123"});
  m_Map->SetRebuildingCaches(true);
  // The steps build on each other: the centres are worked out from the pixels, and the distances
  // from the centres.
  m_Map->BuildPixelTable();
  MapTestAccess::CalculateCenters(*m_Map);
  EXPECT_EQ(Province(1).GetDistanceWeight(1), CFixedPoint::One());
  // Shows that the weight of 0 below is not just the result of a missing distance.
  ASSERT_GT(Province(1).GetDistance(2), 0);
  EXPECT_EQ(Province(1).GetDistanceWeight(2), CFixedPoint());
  EXPECT_GT(Province(1).GetDistanceSquared(2), 0);
}

TEST_F(ProvinceTest, ConstructionLevelComesFromTheOwnersQueue)
{
  CProvince& province = Province(1);
  const CBuilding* industry = Type("industry");
  const CBuilding* infrastructure = Type("infrastructure");
  // A unit under construction in the same province stands at the head of the queue; it must be
  // passed over although its place matches.
  CMilitaryConstruction units;
  CBuildingConstruction elsewhere;
  CBuildingConstruction other;
  CBuildingConstruction first;
  CBuildingConstruction second;
  const auto building = [](CBuildingConstruction& item, const CBuilding* type, CProvince& place, int32_t size)
  {
    item.SetBuilding(type);
    item.SetProvince(&place);
    item.SetSize(size);
  };
  units.SetSize(9);
  units.SetProvince(&province);
  building(elsewhere, industry, Province(2), 7);
  building(other, infrastructure, province, 6);
  building(first, industry, province, 3);
  building(second, industry, province, 5);
  // The queue gets the items that must not match first: a unit, the type in another province and
  // another type here. After them come two industries in this province, so taking the last one or
  // the sum would give 5 or 8 instead of 3.
  CList<CConstruction*>& queue = Tag("AAA").GetCountry()->GetConstructions();
  for (CConstruction* construction : std::initializer_list<CConstruction*>{&units, &elsewhere, &other, &first, &second})
    queue.Append(construction);

  EXPECT_EQ(province.GetCurrentConstructionLevel(industry), 0) << "no owner";
  province.SetOwner(Tag("AAA"));
  EXPECT_EQ(province.GetCurrentConstructionLevel(industry), 3) << "the first one of the type here";
  EXPECT_EQ(province.GetCurrentConstructionLevel(infrastructure), 6);
  EXPECT_FALSE(province.HasBuilding(industry)) << "under construction is not built";
  // The maximum is 1 and the current level 0, as with a building that is there but entirely
  // damaged.
  province.GetBuilding(industry)->SetLevels(CFixedPoint(1), CFixedPoint());
  EXPECT_TRUE(province.HasBuilding(industry)) << "the maximum level decides";
  province.SetOwner(Tag("BBB"));
  EXPECT_EQ(province.GetCurrentConstructionLevel(industry), 0) << "another owner's queue";
  // The country lives until TearDown and its queue holds plain pointers to this test's local
  // items, so they are taken out before those end.
  queue.RemoveAll();
}

TEST_F(ProvinceTest, TheHeadquartersIsTheFirstProvinceOfAControllersTheatre)
{
  CProvince& province = Province(1);
  // A theatre without provinces has no first one; the search has to step over it and go on to the
  // next.
  CTheatre empty;
  CTheatre second;
  second.AddProvince(&Province(2));
  second.AddProvince(&province);
  CTheatre first;
  first.AddProvince(&province);
  first.AddProvince(&Province(2));
  // The list keeps pointers to theatres on this test's stack, which is why it is emptied at the
  // end.
  CList<CTheatre*>& theatres = Tag("AAA").GetCountry()->GetAIStrategy().GetTheatres();
  theatres.Append(&empty);
  theatres.Append(&second);
  EXPECT_FALSE(province.IsHQPresent()) << "no controller";
  province.SetController(Tag("AAA"));
  EXPECT_FALSE(province.IsHQPresent()) << "only second in a theatre";
  // Added behind the two that do not match, so the search must go through all of them and not stop
  // at the first theatre that holds the province.
  theatres.Append(&first);
  EXPECT_TRUE(province.IsHQPresent());
  province.SetController(Tag("BBB"));
  EXPECT_FALSE(province.IsHQPresent()) << "the owner's theatres do not count";
  theatres.RemoveAll();
}

TEST_F(ProvinceTest, SmallQueriesOfTheRecord)
{
  CProvince& province = Province(1);
  EXPECT_EQ(province.GetRegion(), nullptr);
  EXPECT_FALSE(province.HasController());
  province.SetOwner(Tag("AAA"));
  province.SetController(Tag("AAA"));
  EXPECT_FALSE(province.IsOccupied());
  province.SetController(Tag("BBB"));
  EXPECT_TRUE(province.IsOccupied());
  EXPECT_TRUE(province.HasController());
  // Returned as a pointer, so the comparison looks at what it points to.
  EXPECT_EQ(*province.GetControllerTag(), Tag("BBB"));

  province.SetGuerrillasSender(Tag("AAA"));
  province.SetGuerrillasSender(Tag("BBB"));
  EXPECT_EQ(province.GetGuerrillasSender(), Tag("AAA")) << "the first sender stays";
  province.Reset();
  province.SetGuerrillasSender(Tag("BBB"));
  EXPECT_EQ(province.GetGuerrillasSender(), Tag("BBB")) << "after a reset a new one may come";

  CProvinceModifier& modifier = province.GetProvinceModifier();
  // Levels are cut to whole numbers, not rounded: 2.750 gives 2 and 0.999 gives 0.
  modifier.AddValue({CFixedPoint::FromRaw(2750), CModifierDefinition::Get(MODIFIER_FORT_LEVEL)});
  modifier.AddValue({CFixedPoint::FromRaw(999), CModifierDefinition::Get(MODIFIER_COASTAL_FORT_LEVEL)});
  EXPECT_EQ(province.GetFortLevel(), 2);
  EXPECT_EQ(province.GetCoastalFortLevel(), 0);
  EXPECT_EQ(CProvince::GetManpowerMultiplier(), CFixedPoint::One());
}

TEST_F(ProvinceTest, ACoreIsAddedAndRecordedOnceAndRemovingOneNotHeldOnlyReportsIt)
{
  CProvince& province = Province(1);
  RecordingLog log({LOG_ERROR});
  province.AddCore(Tag("AAA"), true);
  // With the history asked for again: a core that is already held must add neither to the list nor
  // to the history.
  province.AddCore(Tag("AAA"), true);
  EXPECT_EQ(province.GetCores().GetSize(), 1);
  EXPECT_EQ(province.GetHistory().GetEntryCount(), 1) << "one entry for the one core";

  province.RemoveCore(Tag("BBB"), true);
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            std::vector<std::string>{"Failed to remove prov 1 as core for BBB, it hasnt got it!"});
  EXPECT_EQ(province.GetHistory().GetEntryCount(), 1) << "nothing recorded for a core not held";
  EXPECT_EQ(province.GetCores().GetSize(), 1);

  province.RemoveCore(Tag("AAA"), true);
  EXPECT_EQ(province.GetCores().GetSize(), 0);
  // A removal that takes effect is an entry too, so the history holds the adding and the removing.
  EXPECT_EQ(province.GetHistory().GetEntryCount(), 2);
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR).size(), 1u);
}

// Each country's list of core provinces follows the provinces' cores: added, read from a save, removed and reset.
TEST_F(ProvinceTest, EveryCountrysCoreListFollowsTheCoresOfTheProvinces)
{
  RecordingLog log({LOG_ERROR});
  // Returns the ids in the order of the country's list, so the comparisons check the order along
  // with the contents.
  const auto cores = [](const char* tag)
  {
    std::vector<int32_t> ids;
    for (const int32_t id : Tag(tag).GetCountry()->GetCoreProvinces())
      ids.push_back(id);
    return ids;
  };
  // The first call leaves no history and the second asks for one; the country's list takes the
  // province once in either case.
  Province(1).AddCore(Tag("AAA"), false);
  Province(1).AddCore(Tag("AAA"), true);
  Province(2).AddCore(Tag("AAA"), true);
  Read(Province(3), "core = \"BBB\"\ncore = \"AAA\"\n");
  EXPECT_EQ(cores("AAA"), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(cores("BBB"), (std::vector<int32_t>{3}));

  Province(2).RemoveCore(Tag("AAA"), true);
  Province(2).RemoveCore(Tag("AAA"), true);
  EXPECT_EQ(cores("AAA"), (std::vector<int32_t>{1, 3}));
  // Removing a core twice must not take another province off the country's list in its place.
  EXPECT_EQ(log.Lines().size(), 1u) << "the second removal is only reported";

  // The reset takes the province off the lists of both countries that had a core there, and leaves
  // AAA's other core alone.
  Province(3).Reset();
  EXPECT_EQ(cores("AAA"), (std::vector<int32_t>{1}));
  EXPECT_EQ(cores("BBB"), (std::vector<int32_t>{}));
  Province(1).Reset();
  EXPECT_EQ(cores("AAA"), (std::vector<int32_t>{}));
}

// The naval and air base levels the province answers are its records' current levels, and its naval base is
// there while that record's built level is above 0, after every way a record's levels change: the province's
// setters, the record's own, a built level alone (either way), a building built, a save read, a cleared record
// and a reset.
TEST_F(ProvinceTest, TheBaseLevelsFollowEveryChangeOfTheirRecords)
{
  CProvince& province = Province(1);
  // These references are read after the reset step as well, so the records have to stay in place
  // through a reset and merely lose their levels.
  CProvinceBuilding& naval = *province.GetBuilding(Type("naval_base"));
  CProvinceBuilding& air = *province.GetBuilding(Type("air_base"));
  struct SStep
  {
    const char* what;
    std::function<void()> change;
    int32_t navalRaw;
    int32_t airRaw;
    bool navalBuilt;
  };
  // The steps follow on from each other, and the raw levels expected are the current ones.
  // AddLevel with false moves the built level alone: from 4, -4 leaves 0, so the base is gone
  // while its current level still reads 1000, and +2 brings it back. In a save the current level
  // comes first, so 0.500 and 0.000 read as level 500 and not built.
  const std::vector<SStep> steps = {
      {"the naval base set", [&] { province.SetNavalBaseLevel(CFixedPoint(2)); }, 2000, 0, true},
      {"the air base set", [&] { province.SetAirBaseLevel(CFixedPoint(3)); }, 2000, 3000, true},
      {"the anti-air set", [&] { province.SetAntiAirLevel(CFixedPoint(4)); }, 2000, 3000, true},
      {"the record's own levels", [&] { naval.SetLevels(CFixedPoint(4), CFixedPoint(1)); }, 1000, 3000, true},
      {"the built level taken away alone", [&] { naval.AddLevel(CFixedPoint(-4), false); }, 1000, 3000, false},
      {"a built level alone", [&] { naval.AddLevel(CFixedPoint(2), false); }, 1000, 3000, true},
      {"built", [&] { province.BuildBuilding(CBuildingDataBase::GetInstance()->GetAirBaseBuilding(), CFixedPoint(5), false); }, 1000, 5000, true},
      {"read from a save", [&] { Read(province, "naval_base = { 0.500 3.000 }\n"); }, 500, 5000, true},
      {"read unbuilt from a save", [&] { Read(province, "naval_base = { 0.500 0.000 }\n"); }, 500, 5000, false},
      {"read built again", [&] { Read(province, "naval_base = { 0.500 1.000 }\n"); }, 500, 5000, true},
      {"the air record cleared", [&] { air.Clear(); }, 500, 0, true},
      {"the naval record cleared", [&] { naval.Clear(); }, 0, 0, false},
      {"set before the reset", [&] { province.SetNavalBaseLevel(CFixedPoint(2)); }, 2000, 0, true},
      {"reset", [&] { province.Reset(); }, 0, 0, false},
      {"set after the reset", [&] { province.SetNavalBaseLevel(CFixedPoint(1)); }, 1000, 0, true},
  };
  for (const SStep& step : steps)
  {
    step.change();
    EXPECT_EQ(province.GetNavalBaseLevel().GetRaw(), step.navalRaw) << step.what;
    EXPECT_EQ(province.GetAirBaseLevel().GetRaw(), step.airRaw) << step.what;
    // Compares the province's answer with the record itself, so a copy that was not brought up to
    // date fails even where the number in the table was wrong.
    EXPECT_EQ(province.GetNavalBaseLevel(), naval.GetCurrent()) << step.what;
    EXPECT_EQ(province.HasNavalBase(), step.navalBuilt) << step.what;
    EXPECT_EQ(province.HasNavalBase(), naval.IsBuilt()) << step.what;
  }

  // Where the table names no base types, the null building's record stands in for them and counts as none.
  CBuildingDataBase::GetInstance()->Clear();
  CBuildingDataBase::GetInstance()->AddBuilding("industry", true);
  // Made after the table was refilled, so its records are those of the new table, which has no
  // naval or air base.
  CProvince lone(9, nullptr);
  lone.GetBuildings().front()->SetLevels(CFixedPoint(3), CFixedPoint(3));
  lone.SetNavalBaseLevel(CFixedPoint(2));
  lone.GetBuildings().front()->AddLevel(CFixedPoint(1), false);
  EXPECT_EQ(lone.GetNavalBaseLevel(), CFixedPoint());
  EXPECT_EQ(lone.GetAirBaseLevel(), CFixedPoint());
  EXPECT_FALSE(lone.HasNavalBase());
}

// A core is found whatever other core shares its country index's bit: cores 64 indexes apart, added, removed,
// read and reset.
TEST_F(ProvinceTest, ACoreIsFoundBesideCoresOfIndexesThatShareItsBit)
{
  CProvince& province = Province(1);
  const CCountryTag own = Tag("AAA");
  // The bit repeats every 64 indexes, so an own index of 1 would share its bit with 65 and 129.
  // The tags are built directly and need no country behind them.
  const CCountryTag alias("AAX", own.GetIndex() + 64);
  const CCountryTag other("AAY", own.GetIndex() + 128);
  struct SStep
  {
    const char* what;
    std::function<void()> change;
    std::vector<bool> held; // own, alias, other, BBB
  };
  // Removing a core must not drop a bit that another core still uses: after the own one goes, the
  // alias is still found and the own one is not, though their bit is the same. Once the last of
  // them is gone, a third core on that bit must not bring the first two back.
  const std::vector<SStep> steps = {
      {"none", [] {}, {false, false, false, false}},
      {"the country's own", [&] { province.AddCore(own, false); }, {true, false, false, false}},
      {"one on the same bit", [&] { province.AddCore(alias, false); }, {true, true, false, false}},
      {"the own one removed", [&] { province.RemoveCore(own, false); }, {false, true, false, false}},
      {"read from a save", [&] { Read(province, "core = \"BBB\"\n"); }, {false, true, false, true}},
      {"the last on the bit removed", [&] { province.RemoveCore(alias, false); }, {false, false, false, true}},
      {"added again", [&] { province.AddCore(other, false); }, {false, false, true, true}},
      {"reset", [&] { province.Reset(); }, {false, false, false, false}},
  };
  for (const SStep& step : steps)
  {
    step.change();
    const std::vector<bool> held = {province.HasCore(own), province.HasCore(alias), province.HasCore(other),
                                    province.HasCore(Tag("BBB"))};
    EXPECT_EQ(held, step.held) << step.what;
  }
}

// The first cores are answered beside the list: a province of more cores than that, or of an index too large to
// keep there, answers from the list, and again beside it once cores go.
TEST_F(ProvinceTest, ACoreIsFoundHoweverManyCoresTheProvinceHolds)
{
  CProvince& province = Province(1);
  const int32_t first = Tag("AAA").GetIndex();
  std::vector<CCountryTag> tags;
  // Five tags, ACA to ACE, again 64 indexes apart, so that neither the bit nor a part of the index
  // can tell them apart.
  for (int32_t at = 0; at < 5; ++at)
    tags.emplace_back(("AC" + std::string(1, static_cast<char>('A' + at))).c_str(), first + 64 * at);
  const CCountryTag large("ACZ", 40000);
  tags.push_back(large);
  struct SStep
  {
    const char* what;
    std::function<void()> change;
    std::vector<bool> held; // by tags' order
  };
  // Four cores are answered beside the list and the fifth goes beyond that. Removing a middle one
  // and then the first shows that the cores which move up are still found. The core with the large
  // index comes and goes while few are held, so the switch to the list and back is tried for both
  // reasons.
  const std::vector<SStep> steps = {
      {"four", [&] { for (size_t at = 0; at < 4; ++at) province.AddCore(tags[at], false); },
       {true, true, true, true, false, false}},
      {"a fifth", [&] { province.AddCore(tags[4], false); }, {true, true, true, true, true, false}},
      {"a middle one removed", [&] { province.RemoveCore(tags[1], false); }, {true, false, true, true, true, false}},
      {"the first removed", [&] { province.RemoveCore(tags[0], false); }, {false, false, true, true, true, false}},
      {"an index beyond the slots", [&] { province.AddCore(large, false); }, {false, false, true, true, true, true}},
      {"that one removed", [&] { province.RemoveCore(large, false); }, {false, false, true, true, true, false}},
      {"the last removed", [&] { province.RemoveCore(tags[4], false); }, {false, false, true, true, false, false}},
      {"reset", [&] { province.Reset(); }, {false, false, false, false, false, false}},
  };
  for (const SStep& step : steps)
  {
    step.change();
    std::vector<bool> held;
    for (const CCountryTag& tag : tags)
      held.push_back(province.HasCore(tag));
    EXPECT_EQ(held, step.held) << step.what;
    // Asks the list itself as well, so that the quick answer and the list are compared at each
    // step and not just with the expected values.
    std::vector<bool> listed;
    for (const CCountryTag& tag : tags)
      listed.push_back(province.GetCores().Contains(tag));
    EXPECT_EQ(held, listed) << step.what;
  }
}

TEST_F(ProvinceTest, ShipsInPortNeedAnOwnerAPortABuiltBaseAndShips)
{
  CProvince& province = Province(2);
  CUnit navy(CUnit::KIND_NAVY, Tag("AAA"));
  // The navy lies in the base from the start but counts no ships, so this condition can be filled
  // last.
  navy.SetSubUnitCount(0);
  province.GetNavalBase().AddUnit(&navy);
  // Each step adds one condition and keeps those before it. The answer turns true with the fourth,
  // and false again when the owner goes while the other three still hold.
  const auto step = [&](const char* what, const std::function<void()>& change, bool ships)
  {
    change();
    EXPECT_EQ(province.HasShipsInPort(), ships) << what;
  };
  step("nothing yet", [] {}, false);
  step("an owner", [&] { province.SetOwner(Tag("AAA")); }, false);
  step("a port", [&] { province.CreatePort(3); }, false);
  step("a built base", [&] { province.SetNavalBaseLevel(CFixedPoint(1)); }, false);
  EXPECT_TRUE(province.HasNavalBase());
  step("a navy with ships", [&] { navy.SetSubUnitCount(2); }, true);
  step("no owner", [&] { province.SetOwner(NULL_COUNTRY_TAG); }, false);
  // The navy ends with this test and the province does not, so the base must let go of it here.
  province.GetNavalBase().RemoveUnit(&navy);
}

TEST(ProvinceLuaClassTest, TheNamesWithTheirMembersAreTheLuaAPIManifests)
{
  const SLuaClass& luaClass = GetProvinceLuaClass();
  EXPECT_STREQ(luaClass.name, "CProvince");
  const auto expected = ReadManifestBindings("world", "CProvince");
  ASSERT_EQ(expected.size(), 25u);
  std::vector<std::pair<std::string, std::string>> actual;
  for (size_t i = 0; i < luaClass.memberCount; ++i)
  {
    const std::string meaning = luaClass.members[i].meaning;
    // Only the part of the meaning before the first ": " is compared; a meaning without it is
    // taken whole.
    actual.emplace_back(luaClass.members[i].name, meaning.substr(0, meaning.find(": ")));
  }
  // Sorted so that the order in which the class lists its members does not matter.
  std::sort(actual.begin(), actual.end());
  EXPECT_EQ(actual, expected);
}

// Puts the fixture's map on eight rows and moves province 1 between them, so that one province can
// stand at any latitude. The tests set the hour and month, or the current date, and ask for day,
// night or season.
class DayAndNightTest : public ProvinceTest
{
protected:
  void SetUp() override
  {
    ProvinceTest::SetUp();
    MapTestAccess::SetProvinceIds(*m_Map, std::vector<std::string>(8, "0123"));
  }

  CProvince& AtRow(int32_t row)
  {
    // The same province is returned each time, so a later call moves the one that an earlier call
    // gave out. The position alone changes nothing: the latitude must be worked out again after
    // it. Column 0 gives an hour offset of 0.
    CProvince& province = Province(1);
    province.GetTemplate()->SetPosition(CPoint<int32_t>(0, row));
    province.UpdateLatitudeFactor();
    return province;
  }

  static void SetDate(const char* text) { CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText(text)); }
};

TEST_F(DayAndNightTest, TheLatitudeFactorIsTheDistanceFromTheMiddleRow)
{
  // The distance from row 4 divided by 4, the same on both sides: rows 1 and 7 are three rows away
  // and give 0.750.
  for (const auto& [row, raw] : std::vector<std::pair<int32_t, int32_t>>{
           {0, 1000}, {1, 750}, {2, 500}, {3, 250}, {4, 0}, {6, 500}, {8, 1000}, {7, 750}})
    EXPECT_EQ(AtRow(row).GetLatitudeFactor().GetRaw(), raw) << "row " << row;
  // A map of one row has no middle to measure from: the quotient by zero, negated.
  MapTestAccess::SetProvinceIds(*m_Map, {"0123"});
  // A quotient by zero counts as -0.001, and its sign is turned, which leaves a raw 1.
  EXPECT_EQ(AtRow(0).GetLatitudeFactor().GetRaw(), 1);
}

TEST_F(DayAndNightTest, DayAndNightOverLatitudeMonthAndHemisphere)
{
  struct SCase
  {
    int32_t row;
    int32_t month;
    // 'D' for day at local hours 0 to 23.
    const char* day;
    int32_t sunrise;
    int32_t sunset;
  };
  // Months count from 0, so 5 is June and 11 December. The sunset hour still counts as day:
  // sunrise 9 and sunset 15 give seven hours of day, 9 to 15. At row 4 the month makes no
  // difference, while row 0 goes from no night in June to a single hour of day in December.
  const SCase cases[] = {
      {4, 0, "NNNNNNDDDDDDDDDDDDDNNNNN", 6, 18},
      {4, 5, "NNNNNNDDDDDDDDDDDDDNNNNN", 6, 18},
      {4, 11, "NNNNNNDDDDDDDDDDDDDNNNNN", 6, 18},
      {0, 5, "DDDDDDDDDDDDDDDDDDDDDDDD", 0, 24},
      {0, 11, "NNNNNNNNNNNNDNNNNNNNNNNN", 12, 12},
      {0, 0, "NNNNNNNNNDDDDDDDNNNNNNNN", 9, 15},
      {0, 2, "NNNNNNDDDDDDDDDDDDDNNNNN", 6, 18},
      {0, 3, "NNNNNDDDDDDDDDDDDDDDNNNN", 5, 19},
      // The south takes the month half a year on.
      {8, 0, "NNNDDDDDDDDDDDDDDDDDDDNN", 3, 21},
      {8, 5, "NNNNNNNNNNNNDNNNNNNNNNNN", 12, 12},
      {2, 5, "NNNDDDDDDDDDDDDDDDDDDDNN", 3, 21},
      // Short days: the sun hours truncate another sum than the day span, an hour apart at times.
      {2, 0, "NNNNNNNDDDDDDDDDDDNNNNNN", 8, 16},
      {2, 1, "NNNNNNDDDDDDDDDDDDDNNNNN", 7, 17},
      {6, 11, "NNNDDDDDDDDDDDDDDDDDDDNN", 3, 21},
  };
  for (const SCase& c : cases)
  {
    CProvince& province = AtRow(c.row);
    std::string day;
    for (int32_t local = 0; local < 24; ++local)
    {
      // The hour offset is 0 in the first column: the local hour is 12 hours on from the global one.
      CProvince::SetGlobalTime((local + 12) % 24, c.month);
      day += province.IsNight() ? 'N' : 'D';
    }
    EXPECT_EQ(day, c.day) << "row " << c.row << " month " << c.month;
    EXPECT_EQ(province.GetSunriseHour(), c.sunrise) << "row " << c.row << " month " << c.month;
    EXPECT_EQ(province.GetSunsetHour(), c.sunset) << "row " << c.row << " month " << c.month;
  }
}

TEST_F(DayAndNightTest, TheHourlyNightFlagFollowsTheLatitudeHemisphereAndMonthAsTheyChange)
{
  // One province through steps in turn: the hourly step keeps the month's day length, which must not outlive a
  // new latitude or a hemisphere flip within the same month.
  enum EChange
  {
    NONE,
    TO_SOUTH,
    TO_NORTH,
  };
  struct SStep
  {
    int32_t row;
    EChange change;
    int32_t month;
  };
  // Row and hemisphere change while the month stays 5, so a day length kept for the month alone
  // would be out of date. Later steps change the month while the row stays, and the flips in month
  // 11 try the same with short days.
  const SStep steps[] = {
      {0, NONE, 5}, {4, NONE, 5}, {0, NONE, 5}, {0, TO_SOUTH, 5}, {0, TO_NORTH, 5}, {2, NONE, 0},
      {2, NONE, 1}, {0, NONE, 1}, {0, NONE, 11}, {0, TO_SOUTH, 11}, {0, TO_NORTH, 11}, {0, NONE, 0},
  };
  int32_t row = 0;
  CProvince& province = AtRow(row);
  for (const SStep& step : steps)
  {
    // The latitude is worked out afresh only when the row changes: a flip alone must clear the day length.
    if (step.row != row)
      AtRow(row = step.row);
    // Overrides the hemisphere that came with the row; the steps with NONE leave it as it is.
    if (step.change != NONE)
      province.SetSouthern(step.change == TO_SOUTH);
    std::string hourly;
    std::string asked;
    for (int32_t local = 0; local < 24; ++local)
    {
      CProvince::SetGlobalTime((local + 12) % 24, step.month);
      // The hourly step stores the flag that IsNightNow returns, while IsNight is asked directly.
      // The two strings can agree only if the step works with the present latitude, hemisphere and
      // month.
      province.HourlyUpdate();
      hourly += province.IsNightNow() ? 'N' : 'D';
      asked += province.IsNight() ? 'N' : 'D';
    }
    EXPECT_EQ(hourly, asked) << "row " << step.row << " change " << step.change << " month " << step.month;
  }
}

TEST_F(DayAndNightTest, NightAtADateSetsTheGlobalHourAndMonthOfThatDate)
{
  CProvince& province = AtRow(0);
  for (const char* text : {"1936.1.1.0", "1936.1.31.23", "1936.2.28.13", "1936.3.1.4", "1936.6.15.12",
                           "1936.12.31.23", "1944.7.1.2"})
  {
    const CTorDate date = CTorDate::FromText(text);
    // No date has this hour or month, so values left over from the date before cannot pass the
    // checks below.
    CProvince::SetGlobalTime(-1, -1);
    const bool night = province.IsNightAt(date.GetHours());
    EXPECT_EQ(CProvince::GetGlobalHour(), date.GetHourOfDay()) << text;
    EXPECT_EQ(CProvince::GetGlobalMonth(), date.GetMonthOfYear()) << text;
    // Asked after IsNightAt, which has set the global hour and month, so both answers are for the
    // same moment.
    EXPECT_EQ(night, province.IsNight()) << text;
  }
  // The flag keeps the answer for the current date: midnight at local noon is day, noon is night in
  // January at the pole's latitude.
  SetDate("1936.1.1.0");
  // The update returns the flag it stores, and takes the hour and month from the current date set
  // on the line before.
  EXPECT_FALSE(province.UpdateNightFlag());
  EXPECT_FALSE(province.IsNightNow());
  SetDate("1936.1.1.12");
  EXPECT_TRUE(province.UpdateNightFlag());
  EXPECT_TRUE(province.IsNightNow());
}

TEST_F(DayAndNightTest, SeasonsFollowLatitudeAndTheDayOfTheYear)
{
  struct SCase
  {
    int32_t row;
    int32_t dayOfYear;
    int32_t season;
  };
  // At latitude 0.5 the second season appears between the first and third, from day 122 to 244,
  // while at latitude 1 the first passes straight into the third at day 183. In the south 4 and 2
  // trade places, and so do 1 and 3: day 31 is 1 at row 2 and 3 at row 6. Row 5 also lies south
  // but keeps 2.
  const SCase cases[] = {
      // Near the middle row: always the second season.
      {3, 0, 2}, {3, 100, 2}, {4, 300, 2}, {5, 0, 2},
      // Latitude 1: 91 days of the fourth, 91 of the first, none of the second, 91 of the third.
      {0, 0, 4}, {0, 91, 4}, {0, 92, 1}, {0, 182, 1}, {0, 183, 3}, {0, 273, 3}, {0, 274, 4}, {0, 364, 4},
      // Latitude 0.5: a shift of 60 days.
      {2, 30, 4}, {2, 31, 1}, {2, 121, 1}, {2, 122, 2}, {2, 244, 2}, {2, 245, 3}, {2, 335, 3}, {2, 336, 4},
      // The south swaps the labels.
      {6, 30, 2}, {6, 31, 3}, {6, 122, 4}, {6, 245, 1}, {8, 183, 1},
  };
  for (const SCase& c : cases)
  {
    // Days count from 0, so day 0 is the first of January itself.
    CTorDate date = CTorDate::FromText("1936.1.1.0");
    date.AddDays(c.dayOfYear);
    CCurrentGameState::GetInstance()->SetCurrentDate(date);
    CProvince& province = AtRow(c.row);
    // The season is kept in the province and changes only when it is updated, so the date and the
    // row are both set before this call.
    province.UpdateSeason();
    EXPECT_EQ(province.GetSeason(), c.season) << "row " << c.row << " day " << c.dayOfYear;
  }
}
} // namespace
