// The texts that show one sub-unit: the trimmed numbers, the strength and size texts by class, one stat by its key,
// the technology lines and the details tooltip.
#include "unit/subunittexts.h"

#include "ingame/tooltiptext.h"
#include "support/countryworld.h"
#include "support/scopedtexts.h"
#include "support/unittypes.h"
#include "technology/technology.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/subunitdefinition.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Each line is a key and its text. $SIZE$ and $TYPE$ are filled in by the code that builds the
// size text, and CATEGORY opens with a comma because it is appended right after the size. The
// tests match these words exactly, so a change here changes their expectations.
constexpr const char* TEXTS = "SUBTT_STRENGTH;Strength;\nSUBTT_ORG;Organisation;\nSUBTT_EXP;Experience;\n"
                              "PRIDE_OF_FLEET;Pride of the fleet;\nREGIMENT_SIZE;Size $SIZE$;\nCATEGORY;, a $TYPE$;\n"
                              "YES;Yes;\nNO;No;\n";

// An infantry regiment, a fighter wing and a cruiser with two guns (sea attack 2 and 3) and a launcher (sea attack
// 1.5, salvoes of 4).
class SubUnitTextsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    LoadUnitTypes({"infantry = { type = land max_strength = 30 default_organisation = 30 }\n"
                   "fighter = { type = air max_strength = 100 }\n"
                   "cruiser = { type = naval max_strength = 100 range = 1200 maximum_speed = 30.5 hull = 2.25 "
                   "default_salvo = 3 }\n"
                   "gun_2 = { type = naval iscomplex = yes sea_attack = 2 }\n"
                   "gun_3 = { type = naval iscomplex = yes sea_attack = 3 }\n"
                   "launcher = { type = naval iscomplex = yes sea_attack = 1.5 default_salvo = 4 ammo_store = 1 }\n"});
  }
  // Runs even when the assertion in SetUp fails, and undoes its steps in reverse order.
  void TearDown() override
  {
    DestroySubUnitDataBase();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }
  // The type must be one of those loaded in SetUp. Its key becomes the sub-unit's name, which is
  // the first line the size texts are expected to show.
  static std::unique_ptr<CSubUnit> Make(const char* type)
  {
    std::unique_ptr<CSubUnit> subUnit = CreateSubUnit(*GetSubUnitDataBase()->GetSubUnit(type));
    subUnit->SetName(type);
    return subUnit;
  }
  static std::unique_ptr<CSubUnit> Cruiser(bool armed)
  {
    std::unique_ptr<CSubUnit> ship = Make("cruiser");
    for (const char* component : {"gun_2", "gun_3", "launcher"})
      if (armed)
        ship->AddSlotComponent(*GetSubUnitDataBase()->GetSubUnit(component), nullptr, 0);
    return ship;
  }
  static std::string Text(const CString& text) { return text.GetCharPtr(); }
};
} // namespace

TEST_F(SubUnitTextsTest, AWholeNumberDropsItsDecimalsAndAnyOtherKeepsTwo)
{
  // Whether the decimals go depends on the exact value, not on the rounded one: raw 4 is 0.004,
  // not whole, and shows "0.00", while 0 shows "0". The second decimal is rounded, so 3.505
  // becomes "3.51".
  const struct
  {
    int32_t raw;
    const char* text;
  } cases[] = {{12000, "12"}, {12300, "12.30"}, {4, "0.00"}, {0, "0"}, {3505, "3.51"}, {-2000, "-2"}};
  for (const auto& test : cases)
    EXPECT_EQ(Text(FormatFixedTrimmed(CFixedPoint::FromRaw(test.raw))), test.text) << test.raw;
  EXPECT_EQ(Text(GetMaximumSpeedText(*GetSubUnitDataBase()->GetSubUnit("cruiser"))), "30.50");
}

TEST_F(SubUnitTextsTest, ARegimentCountsItsMenAShipAndAWingTheirEquipmentAndOnlyTheWingHasNoSize)
{
  const ScopedTexts texts(TEXTS);
  std::unique_ptr<CSubUnit> regiment = Make("infantry");
  regiment->SetManpowerStrength(CFixedPoint(10));
  EXPECT_EQ(Text(GetSubUnitStrengthText(*regiment)), "1,000") << "a point is a hundred men";
  const std::string size = Text(GetSubUnitSizeText(*regiment));
  EXPECT_EQ(size.rfind("infantry\nSize 1,000", 0), 0u) << size << ": the name, the size, then the type's stat lines";

  std::unique_ptr<CSubUnit> ship = Cruiser(false);
  // 87.654 of a maximum of 100, rounded to a whole percent.
  ship->SetEquipmentStrength(CFixedPoint::FromRaw(87654));
  EXPECT_EQ(Text(GetSubUnitStrengthText(*ship)), "88%");
  EXPECT_EQ(Text(GetSubUnitSizeText(*ship)),
            "cruiser\nSize 88%, a " + Text(GetSubUnitDataBase()->GetSubUnit("cruiser")->GetName()));

  std::unique_ptr<CSubUnit> wing = Make("fighter");
  EXPECT_EQ(Text(GetSubUnitSizeText(*wing)), "");
}

TEST_F(SubUnitTextsTest, AStatShowsByItsKeyTheGunsAndTheSalvoWeaponsApartAndAnUnknownKeyNothing)
{
  const std::unique_ptr<CSubUnit> armed = Cruiser(true);
  const std::unique_ptr<CSubUnit> bare = Cruiser(false);
  // The guns add up to 2 + 3 = 5 and the launcher gives 1.5 x 4 = 6, hence "5 / 6"; without salvo
  // weapons the slash goes as well. SALVO_SIZE is the cruiser's own 3, not the launcher's 4. Keys
  // match by case, so "range" gives an empty text. Speed keeps one decimal here, where
  // GetMaximumSpeedText gives "30.50".
  const struct
  {
    const CSubUnit* ship;
    const char* key;
    const char* text;
  } cases[] = {
      {armed.get(), "SEA_ATTACK", "5 / 6"}, {bare.get(), "SEA_ATTACK", "0"}, {armed.get(), "RANGE", "1200"},
      {armed.get(), "MAXIMUM_SPEED", "30.5"}, {armed.get(), "HULL", "2.25"}, {armed.get(), "SALVO_SIZE", "3"},
      {armed.get(), "SOFT_ATTACK", ""},      {armed.get(), "range", ""},
  };
  for (const auto& test : cases)
    EXPECT_EQ(Text(GetStatText(*test.ship, test.key)), test.text) << test.key;
}

TEST_F(SubUnitTextsTest, TheDetailsShowStrengthOrganisationExperienceAndAPrideShipsTenPointsMore)
{
  const ScopedTexts texts(TEXTS);
  std::unique_ptr<CSubUnit> regiment = Make("infantry");
  regiment->SetManpowerStrength(CFixedPoint(12));
  regiment->SetOrganisation(CFixedPoint::FromRaw(12500));
  regiment->SetExperience(CFixedPoint(3));
  SToolTipText record;
  // Filled with other values first, so the checks below show that the call clears the text and
  // sets the flag itself.
  record.text = "stale";
  record.flag = 0;
  BuildDetailsText(*regiment, record);
  const std::string details = Text(record.title);
  // The byte A7 and the letter after it switch the text colour. Strength 12 and the maximum 30
  // both count in hundreds of men.
  EXPECT_NE(details.find("Strength: \xA7Y" "1,200\xA7W/3,000\n"), std::string::npos) << details;
  EXPECT_NE(details.find("Organisation: \xA7Y" "12.5\xA7W/"), std::string::npos) << details;
  EXPECT_NE(details.find("Experience: \xA7Y" "3.000\xA7W%\n"), std::string::npos) << details;
  EXPECT_EQ(details.find("Pride"), std::string::npos);
  EXPECT_EQ(Text(record.text), "");
  EXPECT_EQ(record.number, 0);
  EXPECT_EQ(record.flag, 1);

  std::unique_ptr<CSubUnit> ship = Cruiser(false);
  ship->SetPride(true);
  ship->SetExperience(CFixedPoint(3));
  // The same record is used again: the pride line must stand at the very start, so the title is
  // replaced and not appended to. Experience shows 3 + 10 = 13.
  BuildDetailsText(*ship, record);
  const std::string pride = Text(record.title);
  EXPECT_EQ(pride.rfind("Pride of the fleet\n", 0), 0u) << pride;
  EXPECT_NE(pride.find("Experience: \xA7Y" "13.000\xA7W%\n"), std::string::npos) << pride;
}

TEST_F(SubUnitTextsTest, AOneLevelTechnologyShowsYesOrNoAndItsProgressWhenThereIsAny)
{
  const ScopedTexts texts(TEXTS);
  std::unique_ptr<CSubUnit> regiment = Make("infantry");
  CTechnology rifles("test_rifles", 0);
  CTechnology radios("test_radios", 1);
  std::vector<CSubUnit::STechnologyEntry>& entries = regiment->GetTechnologyEntries();
  // Drops whatever entries the new regiment has, so that the text holds exactly the two lines
  // below.
  entries.clear();
  // An entry is the technology, its level and its progress. Level 0 shows "No", and progress 0.125
  // adds "(+12.50%)"; the next entry, at level 1 with no progress, shows "Yes" and no bracket.
  entries.push_back({&rifles, 0, CFixedPoint::FromRaw(125)});
  entries.push_back({&radios, 1, CFixedPoint()});
  EXPECT_EQ(Text(GetTechnologyText(*regiment)), Text(rifles.GetName()) + " : \xA7YNo\xA7W(+12.50%)\xA7W\n" +
                                                    Text(radios.GetName()) + " : \xA7YYes\xA7W\n");
}
