// The rows of a sub-unit's details view: which statistics each kind lists and their number forms, a ship's
// component rows, the adjuster rows and the technology slots.
#include "screens/brigadeview/brigadestats.h"

#include "screens/brigadeview/brigadestatsentry.h"
#include "support/countryworld.h"
#include "support/scopedtexts.h"
#include "support/unittypes.h"
#include "technology/technology.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"
#include "unit/unitadjuster.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using brigadeview::SStatRow;

namespace
{
// Without texts every label is its key, so the rows read as the keys they show.
class BrigadeStatsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    LoadUnitTypes({"rifles = { type = land max_strength = 30 default_organisation = 30 default_morale = 0.755 "
                   "softness = 0.805 soft_attack = -1.005 maximum_speed = 4 river = { movement = -0.5 } }\n"
                   "cannons = { type = land softness = 0.8 }\n"
                   "scout = { type = air range = 1200 intel_level = 3 }\n"
                   "cruiser = { type = naval range = 1200 sonar_range = 2.5 hull = 2.25 }\n"
                   "gun = { type = naval iscomplex = yes }\n"
                   "spare = { }\n"});
  }
  void TearDown() override
  {
    DestroySubUnitDataBase();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }
  static std::unique_ptr<CSubUnit> Make(const char* type)
  {
    std::unique_ptr<CSubUnit> subUnit = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type));
    subUnit->SetName(type);
    return subUnit;
  }
  static std::vector<std::string> Labels(const std::vector<SStatRow>& rows)
  {
    std::vector<std::string> labels;
    for (const SStatRow& row : rows)
      labels.emplace_back(row.label.GetCharPtr());
    return labels;
  }
  // The value of the first row of the label; "(none)" without one.
  static std::string ValueOf(const std::vector<SStatRow>& rows, const char* label)
  {
    for (const SStatRow& row : rows)
      if (row.label == CString(label))
        return row.value.GetCharPtr();
    return "(none)";
  }
  static std::vector<std::pair<std::string, std::string>> Pairs(const std::vector<SStatRow>& rows)
  {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const SStatRow& row : rows)
      pairs.emplace_back(row.label.GetCharPtr(), row.value.GetCharPtr());
    return pairs;
  }
};

const std::vector<std::string> COMMON = {"UNIT_STATS",     "BV_STRENGTH",   "BV_EXPERIENCE",
                                         "DEFAULT_ORG",    "DEFAULT_MORALE", "RADIO_STRENGTH",
                                         "MAXIMUM_SPEED", "SUPPLY_CONSUMPTION", "FUEL_CONSUMPTION"};

std::vector<std::string> Joined(std::vector<std::string> head, const std::vector<std::string>& tail)
{
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}
} // namespace

// A brigade lists the land values with its type's maximum strength among the common ones, a ship the naval values
// up to the count of its components, a wing the air values; a type of no kind only the common ones.
TEST_F(BrigadeStatsTest, EachKindListsTheCommonValuesAndThoseOfItsKindInOrder)
{
  std::vector<std::string> brigade = COMMON;
  brigade.insert(brigade.begin() + 3, "MAX_STRENGTH");
  brigade = Joined(brigade, {"TRANSPORT_WEIGHT", "DEFENSIVENESS", "TOUGHNESS", "SOFTNESS", "AIR_DEFENCE", "SUPPRESSION",
                             "SOFT_ATTACK", "HARD_ATTACK", "AIR_ATTACK", "COMBAT_WIDTH"});
  const std::vector<std::string> ship = Joined(
      COMMON, {"RANGE", "DISTANCE", "SURFACE_DETECTION", "AIR_DETECTION", "SUB_DETECTION", "SURFACERADAR_RANGE",
               "AIRRADAR_RANGE", "SONAR_RANGE", "VISIBILITY", "SEA_DEFENCE", "AIR_DEFENCE", "AIR_ATTACK",
               "CONVOY_ATTACK", "SEA_ATTACK", "SUB_ATTACK", "SHORE_BOMBARDMENT", "HULL", "POSITIONING",
               "TRANSPORT_CAPABILITY", "CARRIER_CAPACITY", "SLOT_NUMBER"});
  const std::vector<std::string> wing =
      Joined(COMMON, {"SURFACE_DEFENCE", "AIR_DEFENCE", "STRATEGIC_ATTACK", "SOFT_ATTACK", "HARD_ATTACK",
                      "TRANSPORT_CAPABILITY", "AIR_ATTACK", "SEA_ATTACK", "SURV_LEVEL", "RANGE"});
  const std::pair<const char*, const std::vector<std::string>*> cases[] = {
      {"rifles", &brigade}, {"cruiser", &ship}, {"scout", &wing}, {"spare", &COMMON}};
  for (const auto& [type, expected] : cases)
    EXPECT_EQ(Labels(brigadeview::BuildStatRows(*Make(type))), *expected) << type;
}

// Fixed points round half away from zero at their decimals; fractions show as percentages; units follow the number.
TEST_F(BrigadeStatsTest, ValuesTakeTheirDecimalsPercentagesAndUnits)
{
  const ScopedTexts texts("KPH;kph;\nKM;km;\n");
  std::unique_ptr<CSubUnit> rifles = Make("rifles");
  rifles->SetExperience(CFixedPoint::FromRaw(12345));
  const std::vector<SStatRow> rows = brigadeview::BuildStatRows(*rifles);
  const std::pair<const char*, const char*> cases[] = {
      {"DEFAULT_MORALE", "75.5%"}, {"SOFTNESS", "81%"},       {"SOFT_ATTACK", "-1.01"}, {"MAXIMUM_SPEED", "4.00kph"},
      {"DEFAULT_ORG", "30.0"},     {"BV_EXPERIENCE", "12.3"}, {"COMBAT_WIDTH", "0.00"}};
  for (const auto& [label, value] : cases)
    EXPECT_EQ(ValueOf(rows, label), value) << label;
  EXPECT_EQ(ValueOf(brigadeview::BuildStatRows(*Make("cannons")), "SOFTNESS"), "80%");

  const std::vector<SStatRow> scout = brigadeview::BuildStatRows(*Make("scout"));
  EXPECT_EQ(ValueOf(scout, "RANGE"), "1200km") << "no thousands' grouping";
  EXPECT_EQ(ValueOf(scout, "SURV_LEVEL"), "3");
  EXPECT_EQ(ValueOf(scout, "BV_STRENGTH"), "100%");
  const std::vector<SStatRow> cruiser = brigadeview::BuildStatRows(*Make("cruiser"));
  EXPECT_EQ(ValueOf(cruiser, "SONAR_RANGE"), "3km");
  EXPECT_EQ(ValueOf(cruiser, "HULL"), "2.25");
}

// A ship without components counts none and lists none; with them one row each after the count, in the ship's
// order, the knocked-out one's name in red.
TEST_F(BrigadeStatsTest, AShipListsItsComponentsAfterTheirCountAKnockedOutOneInRed)
{
  std::unique_ptr<CSubUnit> ship = Make("cruiser");
  std::vector<SStatRow> rows = brigadeview::BuildStatRows(*ship);
  EXPECT_EQ(rows.back().label, CString("SLOT_NUMBER"));
  EXPECT_EQ(rows.back().value, CString("0"));

  const CSubUnitDefinition& gun = *GetSubUnitDataBase()->GetSubUnit("gun");
  ship->AddSlotComponent(gun, nullptr, 0)->SetName("Fore turret");
  CSubUnit* aft = ship->AddSlotComponent(gun, nullptr, 1);
  aft->SetName("Aft turret");
  aft->SetKnockedOut(true);
  rows = brigadeview::BuildStatRows(*ship);
  ASSERT_GE(rows.size(), 3U);
  const std::vector<std::pair<std::string, std::string>> pairs = Pairs(rows);
  const std::vector<std::pair<std::string, std::string>> tail(pairs.end() - 3, pairs.end());
  EXPECT_EQ(tail, (std::vector<std::pair<std::string, std::string>>{
                      {"SLOT_NUMBER", "2"}, {"gun", "Fore turret"}, {"gun", "\xA7R" "Aft turret\xA7W"}}));
}

// Only values other than zero make rows, in the order attack, defence, movement, attrition; the first three times
// 100, attrition as it is; a plus before positive values.
TEST_F(BrigadeStatsTest, AnAdjusterGivesARowPerValueOtherThanZero)
{
  const struct
  {
    const char* block;
    std::vector<std::pair<std::string, std::string>> rows;
  } cases[] = {
      {"attack = -0.25 attrition = 5", {{"Fort UA_ATTACK", "-25.00%"}, {"Fort UA_ATTRITION", "+5.00%"}}},
      {"attrition = 0.001 attack = 0.001", {{"Fort UA_ATTACK", "+0.10%"}, {"Fort UA_ATTRITION", "+0.00%"}}},
      {"movement = 1.5 defence = -0.005", {{"Fort UA_DEFENCE", "-0.50%"}, {"Fort UA_MOVEMENT", "+150.00%"}}},
      {"attack = 0", {}},
  };
  for (const auto& c : cases)
  {
    CUnitAdjuster adjuster;
    adjuster.ReadFile(*MakeReader(c.block));
    std::vector<SStatRow> rows;
    brigadeview::AddAdjusterRows(rows, CString("Fort"), adjuster);
    EXPECT_EQ(Pairs(rows), c.rows) << c.block;
  }
}

// After the statistics: an empty row, the adjusters the type defines (here only the river's), an empty row, the
// models header and a row per technology slot: a one-level technology says yes or no, the serial-upgrade colour
// before it, and the slot's extra percentage after it; a type without slots ends at the header.
TEST_F(BrigadeStatsTest, AdjusterRowsSitBetweenEmptyRowsAndTheSlotsFollowTheModelsHeader)
{
  const ScopedTexts texts("YES;Yes;\nNO;No;\n");
  std::unique_ptr<CSubUnit> rifles = Make("rifles");
  rifles->GetTechnologyEntries().clear();
  EXPECT_EQ(Pairs(brigadeview::BuildAdjusterAndModelRows(*rifles)),
            (std::vector<std::pair<std::string, std::string>>{
                {"", ""}, {"RIVER_ADJUSTER UA_MOVEMENT", "-50.00%"}, {"", ""}, {"UNIT_MODELS", ""}}));

  CTechnology drill("test_drill", 0);
  CTechnology radios("test_radios", 1);
  rifles->GetTechnologyEntries().push_back({&drill, 0, CFixedPoint::FromRaw(125)});
  rifles->GetTechnologyEntries().push_back({&radios, 1, CFixedPoint()});
  const std::vector<SStatRow> rows = brigadeview::BuildAdjusterAndModelRows(*rifles);
  ASSERT_EQ(rows.size(), 6U);
  EXPECT_EQ(rows[4].label, drill.GetName());
  EXPECT_EQ(rows[4].value, CString("\xA7YNo \xA7W(+12.50%)"));
  EXPECT_EQ(rows[5].label, radios.GetName());
  EXPECT_EQ(rows[5].value, CString("\xA7YYes"));
}

// A value of up to 20 characters shows whole; a longer one its first 20 and "..".
TEST(BrigadeStatsEntryTest, AValueLongerThanTwentyCharactersIsCut)
{
  const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                      {"Twenty characters 20", "Twenty characters 20"},
                                                      {"Twenty-one characters", "Twenty-one character.."}};
  for (const auto& [value, shown] : cases)
    EXPECT_EQ(CBrigadeStatsEntry::Shorten(CString(value)), CString(shown)) << value;
}
