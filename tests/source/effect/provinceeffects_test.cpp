/*
 * Runs short script lines for cores, capitals, buildings, population and other province or country
 * values against a small world, and compares the state they leave, or the tooltip they give, with
 * worked results. The fixture loads the definitions, then hands three provinces to two countries.
 * Tests build a scope from a country and a province and pass it with the script to RunEffectBlock
 * or DescribeEffectBlock. Describing must not change the world, so some tests describe a line
 * first and then run it. In some case tables a case starts from what the one before left.
 */
#include "effect/provinceeffects.h"

#include "combat/battletext.h"
#include "country/publicsector.h"
#include "economy/building.h"
#include "economy/economybuilding.h"
#include "economy/economybuildings.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "log/logcategories.h"
#include "modifier/modifierdefinition.h"
#include "politics/rebelfaction.h"
#include "politics/rebeltype.h"
#include "source/trigger/conditionworld_local.h"
#include "support/recordingeffect.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// AAA holds 1 (its capital and core) and 2, BBB holds 3; the building types infra and factory, the templates
// silo (special) and mill (an economy building).
class ProvinceEffectTest : public ConditionWorldTest
{
protected:
  void LoadDefinitions() override
  {
    // Noted before SetIdBase touches the registry: read later, the flag could already be true, and
    // DestroyDefinitions would then leave running a registry that was not up before.
    m_HadRegistry = IdRegistry::IsInitialized();
    IdRegistry::SetIdBase(0, 0);
    CModifierDefinition::CreateAll();
    CBuildingDataBase::GetInstance()->Load(*MakeReader("infra = { }\nfactory = { }\n"));
    CEconomyBuildingTemplateDataBase::GetInstance()->Load(
        MakeReader("silo = { type = special_building }\nmill = { type = economy_building }\n", false,
                   "economy_buildings.txt"));
  }
  // Takes the definitions down in the reverse of their loading order. The registry goes last, and
  // only when it was not already up before this fixture.
  void DestroyDefinitions() override
  {
    CEconomyBuildingTemplateDataBase::DestroyInstance();
    CBuildingDataBase::GetInstance()->Clear();
    CModifierDefinition::DestroyAll();
    if (!m_HadRegistry)
      IdRegistry::Shutdown();
  }
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ConditionWorldTest::SetUp());
    // Province 0 is reset as well, because cases use it as the scope without a province and expect
    // it to stay unchanged. The reset must come before Hold and AddCore, or it could wipe what
    // they set up.
    for (int32_t id = 0; id <= 6; ++id)
      Province(id).Reset();
    Hold(1, "AAA");
    Hold(2, "AAA");
    Hold(3, "BBB");
    Country("AAA").SetCapital(1, false);
    Province(1).AddCore(Tag("AAA"), false);
  }

  // The countries whose cores the province holds, in table order.
  std::string Cores(int32_t id)
  {
    std::string cores;
    // Only these four tags are asked, so a core of another country would not show in the result.
    // The order of this list fixes the order in the expected strings.
    for (const char* letters : {"AAA", "BBB", "CCC", "REB"})
      if (Province(id).IsCoreOf(Tag(letters)))
        cores += std::string(cores.empty() ? "" : " ") + letters;
    return cores;
  }
  std::string ProvinceName(int32_t id) { return Province(id).GetName().GetCharPtr(); }
  static CBuilding* Type(const char* key) { return CBuildingDataBase::GetInstance()->GetBuilding(CString(key)); }

  ScopedTexts m_Texts{"NEW_CORE_EFFECT;new cores in $NEW$;\nLOSE_CORE_EFFECT;cores lost in $LOSE$;\n"
                      "CAPITAL_CHANGE;capital to $NEW$;\nINFRA_LOSS_EFFECT;$PROVINCE$ loses $VALUE$;\n"
                      "RENAME_PROV_EFF;$OLD$ becomes $NEW$;\n"
                      "ADD_BUILDING_EFFECT;$BUILDING$ up $VALUE$ in $PROVINCE$;\n"
                      "REMOVE_BUILDING_EFFECT;$BUILDING$ down $VALUE$ in $PROVINCE$;\n"
                      "ADD_SPEC_BUILDING_EFFECT;$BUILDING$ built in $PROVINCE$;\n"
                      "REMOVE_SPEC_BUILDING_EFFECT;$BUILDING$ gone from $PROVINCE$;\n"
                      "POPULATION_CHANGE_EFFECT;$GROWTH$ $VALUE$ aged $AGEFROM$-$AGETO$ in $PROVINCE$;\n"
                      "DECREASE;fewer;\nINCREASE;more;\n"
                      "PROV_MANPOWER;$DIRECTION$ $VALUE$ men in $WHERE$;\nLOSE;lose;\nGAIN;gain;\n"
                      "PUBLIC_SECTOR_EFFECT;Public sector: ;\n"};
  // True when the registry was already up before LoadDefinitions, in which case it is left
  // running.
  bool m_HadRegistry = false;
};

TEST_F(ProvinceEffectTest, CoreEffectsFindTheirProvinceAndCountryAsWritten)
{
  struct Case
  {
    // The country and the two provinces make up the scope. The field changed is the province whose
    // cores are compared afterwards, which need not be the scope's own.
    const char* country;
    int32_t province;
    int32_t fromProvince;
    const char* script;
    int32_t changed;
    const char* cores;
  };
  // With AAA in province 3 and 2 as the from province, "add_core = from" puts AAA's core in 2,
  // while "this" puts the scope's country in the scope's province. REB adds nothing here, as the
  // scope has no rebel faction. Province 99 leaves the core in 1 as it was, and removing a core
  // that is not there, or that belongs to another country, takes nothing away.
  const Case cases[] = {
      // An id: the scope's country there; a tag: that country in the scope's province.
      {"AAA", 0, 0, "add_core = 2", 2, "AAA"},
      {"AAA", 3, 0, "add_core = BBB", 3, "BBB"},
      {"AAA", 3, 2, "add_core = from", 2, "AAA"},
      {"BBB", 3, 0, "add_core = this", 3, "BBB"},
      {"AAA", 0, 0, "add_core = 1", 1, "AAA"},
      {"AAA", 3, 0, "add_core = REB", 3, ""},
      {"AAA", 0, 0, "add_core = 99", 1, "AAA"},
      {"AAA", 0, 0, "remove_core = 1", 1, ""},
      {"AAA", 1, 0, "remove_core = CCC", 1, "AAA"},
      {"CCC", 0, 0, "remove_core = 1", 1, "AAA"},
  };
  for (const Case& c : cases)
  {
    // Each case starts from the same cores: AAA in province 1 and none of the three countries
    // elsewhere. Without this, a core added by an earlier case would show up in a later one.
    for (int32_t id = 1; id <= 3; ++id)
      for (const char* letters : {"AAA", "BBB", "CCC"})
        Province(id).RemoveCore(Tag(letters), false);
    Province(1).AddCore(Tag("AAA"), false);
    CEventScope scope = ScopeOf(c.country, "---", c.province);
    scope.fromProvince = c.fromProvince;
    RunEffectBlock(c.script, scope);
    EXPECT_EQ(Cores(c.changed), c.cores) << c.country << " in " << c.province << ": " << c.script;
  }
}

TEST_F(ProvinceEffectTest, TheRebelsCoreIsTheNationTheyFree)
{
  // The faction is given a pointer to the type, so the type is declared first and therefore
  // destroyed after it.
  CRebelType type(CString("nationalists"), 0);
  MakeReader("independence = yes")->ReadObject(type);
  CRebelFaction faction(CID(1, 9200));
  faction.SetType(&type);
  faction.SetIndependenceTag(Tag("CCC"));
  CEventScope scope = ScopeOf("AAA", "---", 3);
  // With this faction in the scope, REB stands for its independence tag, so the core that comes
  // and goes is CCC's.
  scope.rebelFaction = faction.GetId();
  EXPECT_EQ(DescribeEffectBlock("add_core = REB", scope), "   new cores in \xA7Y" + ProvinceName(3) + "\xA7W");
  RunEffectBlock("add_core = REB", scope);
  EXPECT_EQ(Cores(3), "CCC");
  RunEffectBlock("remove_core = REB", scope);
  EXPECT_EQ(Cores(3), "");
}

// The run's names stand also where its last statement changes nothing.
TEST_F(ProvinceEffectTest, ARunOfCoreEffectsIsOneLineOfTheProvincesThatChange)
{
  // The comma directly follows the closing mark of one name, and the space comes after the opening
  // mark of the next, not before it.
  const std::string names = "\xA7Y" + ProvinceName(2) + "\xA7W,\xA7Y " + ProvinceName(3) + "\xA7W";
  // Province 1 already has AAA's core, so it is not named, but the line with 2 and 3 is still
  // written. Alone, the same statement gives no text.
  EXPECT_EQ(DescribeEffectBlock("add_core = 2 add_core = 3 add_core = 1", ScopeOf("AAA")), "   new cores in " + names);
  EXPECT_EQ(DescribeEffectBlock("add_core = 1", ScopeOf("AAA")), "");
  // Only province 1 has a core to lose, so province 2 is left out of the line.
  EXPECT_EQ(DescribeEffectBlock("remove_core = 1 remove_core = 2", ScopeOf("AAA")),
            "   cores lost in \xA7Y" + ProvinceName(1) + "\xA7W");
  EXPECT_EQ(DescribeEffectBlock("remove_core = 2", ScopeOf("AAA")), "");
}

TEST_F(ProvinceEffectTest, TheCapitalMovesToAProvinceOfTheMapOnly)
{
  EXPECT_EQ(DescribeEffectBlock("capital = 2", ScopeOf("AAA")), "   capital to \xA7Y" + ProvinceName(2) + "\xA7W");
  EXPECT_EQ(DescribeEffectBlock("capital = 1", ScopeOf("AAA")), "");
  // Province 99 is not on the map, so the capital stays at 1. This also shows that describing
  // "capital = 2" above moved nothing.
  RunEffectBlock("capital = 99", ScopeOf("AAA"));
  EXPECT_EQ(Country("AAA").GetCapitalId(), 1);
  RunEffectBlock("capital = 2", ScopeOf("AAA"));
  EXPECT_EQ(Country("AAA").GetCapitalId(), 2);
  EXPECT_EQ(Country("AAA").GetCapital(), 2);
}

TEST_F(ProvinceEffectTest, BuildingLevelsMoveFromWhatStandsAndTheSpecialBuildingIsReplaced)
{
  Province(2).BuildBuilding(Type("factory"), CFixedPoint(3), true);
  struct Case
  {
    int32_t province;
    const char* script;
    int32_t level;
  };
  // The cases build on each other. Province 1 has no factory, so -2 leaves it at 0, and 2 then
  // gives 0 + 2 = 2. Province 2 goes from 3 to 3 - 1 = 2. Province 0 takes no building.
  const Case cases[] = {
      {1, "factory = -2", 0},
      {1, "factory = 2", 2},
      {2, "factory = -1", 2},
      {0, "factory = 2", 0},
  };
  for (const Case& c : cases)
  {
    RunEffectBlock(c.script, ScopeOf("AAA", "---", c.province));
    const CProvinceBuilding* record = Province(c.province).GetBuilding(Type("factory"));
    // A missing record counts as level 0, so a case passes whether the province has no record or
    // an empty one.
    EXPECT_EQ(record != nullptr ? record->GetMax() : CFixedPoint(), CFixedPoint(c.level))
        << c.province << ": " << c.script;
  }

  const CEventScope scope = ScopeOf("AAA", "---", 1);
  RunEffectBlock("silo = yes", scope);
  const CSpecialBuilding* silo = Province(1).GetProvinceEconomy().GetSpecialBuilding();
  ASSERT_NE(silo, nullptr);
  EXPECT_EQ(silo->GetCurrent(), CFixedPoint(1));
  RunEffectBlock("mill = yes", scope);
  // The same pointer is expected, so the mill neither replaced nor removed the silo.
  EXPECT_EQ(Province(1).GetProvinceEconomy().GetSpecialBuilding(), silo) << "not a special building";
  RunEffectBlock("silo = no", scope);
  EXPECT_EQ(Province(1).GetProvinceEconomy().GetSpecialBuilding(), nullptr);
}

TEST_F(ProvinceEffectTest, BuildingAndPopulationTooltipsNameTheChangeAndTheProvince)
{
  Province(2).BuildBuilding(Type("factory"), CFixedPoint(3), true);
  const std::string two = ProvinceName(2);
  const std::string factory = Type("factory")->GetName().GetCharPtr();
  const std::string silo =
      CEconomyBuildingTemplateDataBase::GetInstance()->FindTemplate(CString("silo"))->GetName().GetCharPtr();
  struct Case
  {
    int32_t province;
    const char* script;
    std::string text;
  };
  // Province 2 has 3 factories, so 1 is below that and 4 is not; province 1 has none, so -2 is
  // below and 0 is not. An age of 1.5 is shown as 1, a share of -0.1 as -10%, and a public sector
  // of 0.5 as 50.00. A population change without a province gives no text.
  const Case cases[] = {
      // Below the size standing, the text of a loss, whatever the sign.
      {2, "factory = 1", "   " + factory + " down 1 in " + two},
      {2, "factory = 4", "   " + factory + " up 4 in " + two},
      {1, "factory = -2", "   " + factory + " down -2 in " + ProvinceName(1)},
      {1, "factory = 0", "   " + factory + " up 0 in " + ProvinceName(1)},
      {2, "silo = yes", "   " + silo + " built in " + two},
      {2, "silo = no", "   " + silo + " gone from " + two},
      {2, "population_change = { age_from = 20 age_to = 30 percent = -0.1 }", "   fewer -10% aged 20-30 in " + two},
      {2, "population_change = { age_from = 1.5 age_to = 3 value = 2.5 }", "   more 2.5 aged 1-3 in " + two},
      {0, "population_change = { age_from = 1 age_to = 3 value = 100 }", ""},
      {2, "change_manpower = -2", "   lose \xA7R" + std::string(FormatManpower(CFixedPoint(-2)).GetCharPtr()) +
                                      "\xA7W men in \xA7Y" + two + "\xA7W"},
      {2, "public_sector = 0.5", "   Public sector: \xA7Y" "50.00\xA7W"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DescribeEffectBlock(c.script, ScopeOf("AAA", "---", c.province)), c.text) << c.script;
}

TEST_F(ProvinceEffectTest, PopulationChangesBracketsByShareOrBySpreadingTheAmount)
{
  struct Case
  {
    const char* script;
    std::vector<int32_t> bands;
  };
  // Ages are zero-based band numbers, both ends included. 100 spread over bands 1 to 3 gives 33,
  // 33 and 34, the last taking the remainder. Losing 1000 from a band of 100 stops at 0, and a
  // range up to 9 ends at the last band, 4.
  const Case cases[] = {
      {"population_change = { age_from = 2 age_to = 3 percent = -0.5 }", {100, 200, 151, 200, 500}},
      {"population_change = { age_from = 1 age_to = 3 value = 100 }", {100, 233, 334, 434, 500}},
      {"population_change = { age_from = 0 age_to = 0 value = -1000 }", {0, 200, 301, 400, 500}},
      {"population_change = { age_from = 3 age_to = 9 percent = 1 }", {100, 200, 301, 800, 1000}},
  };
  for (const Case& c : cases)
  {
    CPopulationPyramid& pyramid = Province(2).GetPopulation();
    pyramid.SetBands({100, 200, 301, 400, 500});
    RunEffectBlock(c.script, ScopeOf("AAA", "---", 2));
    EXPECT_EQ(pyramid.GetBands(), c.bands) << c.script;
    // The total before the change is kept: 100 + 200 + 301 + 400 + 500 = 1501.
    EXPECT_EQ(pyramid.GetPreviousTotal(), 1501) << c.script;
  }
  // These checks happen while the script is read, as the block is never run. One bad entry does
  // not stop the reading, so all three are reported, in script order.
  RecordingLog log({LOG_ERROR});
  ReadEffectBlock("population_change = { age_from = -1 percent = 1.5 colour = 3 }");
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            (std::vector<std::string>{
                "Invalid age_from bracket in population change effect. (test.txt line: 1)",
                "Invalid percentage value in population change effect. Use values between [-1;1]. (test.txt line: 1)",
                "Invalid token colour in population change effect. (test.txt line: 1)"}));
}

TEST_F(ProvinceEffectTest, InfrastructureRevoltRiskAndNameChangeInTheScopesProvince)
{
  CProvinceBuilding& infra = *Province(1).GetBuilding(Type("infra"));
  const CEventScope scope = ScopeOf("AAA", "---", 1);
  struct Case
  {
    const char* script;
    int32_t after;
  };
  for (const Case& c : {Case{"infra_loss_percent = 0.25", 600}, Case{"infra_loss_percent = -0.5", 1000},
                        Case{"infra_loss_percent = 2", 0}})
  {
    // Levels are set back for each case. Raw values are thousandths, so 800 is 0.8: a loss of 0.25
    // leaves 800 * 0.75 = 600. A loss of -0.5 would give 1200 but stops at the maximum of 1000,
    // and a loss of 2 stops at 0. The maximum itself does not move.
    infra.SetLevels(CFixedPoint(1), CFixedPoint::FromRaw(800));
    RunEffectBlock(c.script, scope);
    EXPECT_EQ(infra.GetCurrent().GetRaw(), c.after) << c.script;
    EXPECT_EQ(infra.GetMax(), CFixedPoint(1)) << c.script;
  }
  EXPECT_EQ(DescribeEffectBlock("infra_loss_percent = 0.25", scope), "   " + ProvinceName(1) + " loses 25%");
  EXPECT_EQ(DescribeEffectBlock("infra_loss_percent = 0.25", ScopeOf("AAA")), "");

  RunEffectBlock("revolt_risk = 2", scope);
  EXPECT_EQ(Province(1).GetBaseRevoltRisk(), CFixedPoint(2));
  // The base risk does not go below zero, so -5 after a risk of 2 leaves 0.
  RunEffectBlock("revolt_risk = -5", scope);
  EXPECT_EQ(Province(1).GetBaseRevoltRisk(), CFixedPoint());

  // The name is read before the run, because the tooltip needs the old one and the run replaces
  // it.
  const std::string old = ProvinceName(1);
  EXPECT_EQ(DescribeEffectBlock("change_province_name = Newport", scope), "   " + old + " becomes Newport");
  RunEffectBlock("change_province_name = Newport", scope);
  EXPECT_EQ(ProvinceName(1), "Newport");
  RunEffectBlock("change_province_name = Nowhere", ScopeOf("AAA"));
  EXPECT_NE(ProvinceName(0), "Nowhere") << "province 0 is never changed";
}

// The share is set, not added, for the scope's country alone; 0 is a share like any other.
TEST_F(ProvinceEffectTest, ThePublicSectorShareBecomesTheAmountOfTheScopesCountry)
{
  const int32_t aaa = Tag("AAA").GetIndex();
  const int32_t bbb = Tag("BBB").GetIndex();
  struct Case
  {
    const char* script;
    int32_t share;
  };
  for (const Case& c : {Case{"public_sector = 0.4", 400}, Case{"public_sector = 0.25", 250},
                        Case{"public_sector = 1.5", 1500}, Case{"public_sector = 0", 0}})
  {
    // 0.25 after 0.4 leaves 250, where adding would leave 650, and 1.5 is not cut down to 1. BBB's
    // share stays 0 throughout.
    RunEffectBlock(c.script, ScopeOf("AAA"));
    EXPECT_EQ(GetPublicSector(aaa).GetRaw(), c.share) << c.script;
    EXPECT_EQ(GetPublicSector(bbb).GetRaw(), 0) << c.script;
  }
  RunEffectBlock("public_sector = 0.5", ScopeOf("---"));
  EXPECT_EQ(GetPublicSector(0).GetRaw(), 0) << "no country, no share";
  // The shares are reached through free functions and not through the fixture, so the test clears
  // them itself.
  ForgetPublicSectors();
}
} // namespace
