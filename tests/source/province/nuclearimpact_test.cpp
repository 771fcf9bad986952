// A nuclear strike on the provinces of a started sample game: an assessment against the strike made next, the
// population's terrain factors, the empty province's full ratios, the airborne and the refused strike.
#include "province/nuclearimpact.h"

#include "config/defines.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/population.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "source/state/headlessfixture.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "unit/subunit.h"
#include "unit/subunitdatabase.h"
#include "unit/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace
{
// Everything a strike may change in the province, and the game generator's position.
struct SProvinceState
{
  // Raw fixed-point values in the order of the building table, so two captures of the same
  // province compare entry by entry without rounding.
  std::vector<int32_t> buildings;
  // Six values for each sub-unit. The pending damages are among them, so damage that is queued but
  // not yet applied also shows as a change.
  std::vector<int32_t> subUnits;
  int32_t population = 0;
  int32_t dissent = 0;
  // The number of draws made so far: a draw that altered no value in the province would still make
  // two captures differ.
  int32_t randomCount = 0;

  bool operator==(const SProvinceState&) const = default;
};

// Each test calls Start itself before it looks for a province. The finders return null when
// nothing fits, so their result is asserted before it is used.
class NuclearImpactTest : public HeadlessTest
{
protected:
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }

  // The first owned land province with an army and people.
  static CProvince* FindArmyProvince()
  {
    // A usable target needs an owner, people and an army with at least one sub-unit; otherwise the
    // strike would have no strength to lower and no population to kill. Empty slots and provinces
    // without a template are passed over.
    for (CProvince* province : State().GetProvinces())
      if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand() &&
          province->GetOwner().GetIndex() != 0 && province->GetPopulation().GetTotalPopulation() > 0)
        for (const CUnit* unit : province->GetUnits())
          if (unit->IsArmy() && !unit->GetSubUnits().empty())
            return province;
    return nullptr;
  }

  static CProvince* FindSea()
  {
    for (CProvince* province : State().GetProvinces())
      if (province != nullptr && province->GetId() != 0 && province->GetTemplate() != nullptr &&
          !province->GetTemplate()->IsLand())
        return province;
    return nullptr;
  }

  static SProvinceState Capture(const CProvince& province)
  {
    SProvinceState captured;
    const CBuildingDataBase& buildings = *CBuildingDataBase::GetInstance();
    for (int32_t index = 0; index < buildings.GetBuildingCount(); ++index)
      if (const CProvinceBuilding* record = province.GetBuilding(buildings.GetBuildingFromIndex(index)))
        captured.buildings.push_back(record->GetCurrent().GetRaw());
    for (const CUnit* unit : province.GetUnits())
      for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        for (const CFixedPoint value : {subUnit->GetManpowerStrength(), subUnit->GetEquipmentStrength(),
                                        subUnit->GetPendingManpowerDamage(), subUnit->GetPendingEquipmentDamage(),
                                        subUnit->GetPendingOrganisationDamage(), subUnit->GetOrganisation()})
          captured.subUnits.push_back(value.GetRaw());
    captured.population = province.GetPopulation().GetTotalPopulation();
    // Dissent belongs to the controller's country, not to the province, so the province captured
    // must have a controller.
    captured.dissent = province.GetController().GetCountry()->GetDissent().GetRaw();
    captured.randomCount = GetRandomCount();
    return captured;
  }

  // Two building types present: one that a strike of 20.000 leaves at 1.000, one that it leaves below 0.200.
  static void GiveBuildings(CProvince& province)
  {
    const CBuildingDataBase& buildings = *CBuildingDataBase::GetInstance();
    // SetLevels takes the maximum first and the current level second. Setting the current level of
    // each record to 0 leaves the two types below as the only ones the strike can count.
    for (int32_t index = 0; index < buildings.GetBuildingCount(); ++index)
      if (CProvinceBuilding* record = province.GetBuilding(buildings.GetBuildingFromIndex(index)))
        record->SetLevels(record->GetMax(), CFixedPoint());
    province.GetBuilding(buildings.GetBuilding(CString("industry")))->SetLevels(CFixedPoint(2), CFixedPoint(2));
    // The strike of 20.000 takes 1.000 from each of the two: 2.000 becomes 1.000, which counts as
    // damaged, and 1.150 becomes 0.150, which counts as destroyed.
    province.GetBuilding(buildings.GetBuilding(CString("anti_air")))->SetLevels(CFixedPoint(2), CFixedPoint::FromRaw(1150));
  }

  static CFixedPoint ArmyStrength(const CProvince& province)
  {
    // Fleets and wings are left out, so a fall of the sum can come from the armies alone.
    CFixedPoint sum;
    for (const CUnit* unit : province.GetUnits())
      if (unit->IsArmy())
        sum += unit->GetManpowerStrength();
    return sum;
  }

  static std::vector<std::string> ArmyLines(const RecordingLog& log)
  {
    std::vector<std::string> lines;
    // The lines carry the result of the strike on each army, so equal lines stand for equal draws.
    // Other debug lines are filtered out by the prefix.
    for (const std::string& text : log.TrimmedTexts(LOG_VAK_DEBUG))
      if (text.starts_with("nuke impact on army "))
        lines.push_back(text);
    return lines;
  }
};

TEST_F(NuclearImpactTest, AnAssessmentChangesNothingAndSeesTheDrawsOfTheStrikeMadeNext)
{
  Start();
  CProvince* province = FindArmyProvince();
  ASSERT_NE(province, nullptr) << "the sample game places armies";
  GiveBuildings(*province);
  // An army costs two draws however many sub-units it has, while other units cost two for each
  // sub-unit: an army of four adds 2, a fleet of four adds 8.
  int32_t draws = 0;
  for (const CUnit* unit : province->GetUnits())
    draws += unit->IsArmy() ? 2 : 2 * static_cast<int32_t>(unit->GetSubUnits().size());

  const ScopedLogSettings settings("debug_log = yes");
  RecordingLog log({LOG_VAK_DEBUG});
  // Both are taken before the first call, so the assessment and later the strike are measured
  // against the same untouched province.
  const SProvinceState before = Capture(*province);
  const CFixedPoint armyStrength = ArmyStrength(*province);
  SNuclearImpact assessed;
  NuclearImpact(*province, assessed, CFixedPoint(20), true);
  EXPECT_TRUE(Capture(*province) == before) << "buildings, units, people, dissent and the generator as they were";
  const std::vector<std::string> assessedLines = ArmyLines(log);
  // Without this check two empty lists would compare equal below and prove nothing about the
  // draws.
  ASSERT_FALSE(assessedLines.empty());
  log.Clear();
  // Every assessment before the game draws again starts from the same draw, not from where the last ended.
  SNuclearImpact again;
  NuclearImpact(*province, again, CFixedPoint(20), true);
  EXPECT_EQ(ArmyLines(log), assessedLines) << "a second assessment sees the same draws";
  log.Clear();

  SNuclearImpact struck;
  // The real strike comes last, because it alone changes the province and moves the generator on;
  // an assessment made after it would start from other values.
  NuclearImpact(*province, struck, CFixedPoint(20), false);
  EXPECT_EQ(ArmyLines(log), assessedLines) << "the same draws";
  EXPECT_EQ(GetRandomCount(), before.randomCount + draws) << "two draws an army, two a sub-unit of other units";
  using Count = int32_t SNuclearImpact::*;
  // Pointers to members let one loop compare the reports field by field and name the field that
  // differs.
  const std::pair<Count, const char*> counts[] = {{&SNuclearImpact::buildingsDestroyed, "buildings destroyed"},
                                                  {&SNuclearImpact::buildingsDamaged, "buildings damaged"},
                                                  {&SNuclearImpact::divisionsDestroyed, "regiments destroyed"},
                                                  {&SNuclearImpact::divisionsDamaged, "regiments damaged"},
                                                  {&SNuclearImpact::populationKilled, "killed"},
                                                  {&SNuclearImpact::provincePopulation, "population before"}};
  for (const auto& [field, name] : counts)
    EXPECT_EQ(assessed.*field, struck.*field) << name;
  EXPECT_EQ(struck.buildingsDestroyed, 1) << "0.150 left of the anti-air";
  EXPECT_EQ(struck.buildingsDamaged, 1);
  const CBuildingDataBase& buildings = *CBuildingDataBase::GetInstance();
  EXPECT_EQ(province->GetBuilding(buildings.GetBuilding(CString("industry")))->GetCurrent(), CFixedPoint(1));
  EXPECT_EQ(province->GetBuilding(buildings.GetBuilding(CString("anti_air")))->GetCurrent(), CFixedPoint::FromRaw(150));
  EXPECT_GT(struck.dissent, CFixedPoint());
  EXPECT_EQ(assessed.dissent, struck.dissent);
  // The strike adds its dissent to what the country already had, up to 100.000: with 95.000
  // before, 10.000 more would end at 100.000.
  EXPECT_EQ(province->GetController().GetCountry()->GetDissent().GetRaw(),
            std::min(before.dissent + struck.dissent.GetRaw(), 100000));
  EXPECT_EQ(province->GetPopulation().GetTotalPopulation(), before.population - struck.populationKilled);
  EXPECT_LT(ArmyStrength(*province), armyStrength) << "the armies' strength fell";
  EXPECT_GE(struck.generalDamage, CFixedPoint());
  EXPECT_LE(struck.generalDamage, CFixedPoint::One());

  // The struck province must survive a save. The body is written, loaded and written again, and
  // the two must match byte for byte; the binary pass runs on the game that the text pass has
  // loaded.
  for (const bool binary : {false, true})
  {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string saved = SaveBody(binary);
    ASSERT_TRUE(LoadBody(saved, binary));
    const std::string again = SaveBody(binary);
    EXPECT_TRUE(again == saved);
  }
}

TEST_F(NuclearImpactTest, TerrainScalesTheDeadAndNoneAreKilledBeyondThePopulation)
{
  Start();
  CProvince* province = FindArmyProvince();
  ASSERT_NE(province, nullptr);
  CProvinceTemplate& provinceTemplate = *province->GetTemplate();
  const int32_t people = province->GetPopulation().GetTotalPopulation();
  // The define is kept in thousandths, so its raw value is divided by 1000 to get the factor. The
  // sums here are done in float and cut to whole people at each step.
  const float scale = static_cast<float>(GetDefine(DEFINE_COUNTRY_NUKE_IMPACT_SCALE).GetRaw()) / 1000.0f;
  ASSERT_GT(scale, 0.0f);
  const int32_t plain = static_cast<int32_t>(scale * static_cast<float>(people) * 0.001f);
  ASSERT_GT(plain, 100) << "a strength of 0.001 kills a share large enough to tell the factors apart";
  struct SCase
  {
    const char* terrain;
    CFixedPoint strength;
    int32_t killed;
  };
  // The terrain factor is applied to the already truncated plain number and the product is
  // truncated again: 101 dead on plains make 131 in urban terrain (131.3) and 60 in mountains
  // (60.6). The last case is far beyond the population and must stop at it.
  const SCase cases[] = {
      {"plains", CFixedPoint::FromRaw(1), plain},
      {"urban", CFixedPoint::FromRaw(1), static_cast<int32_t>(static_cast<float>(plain) * 1.3f)},
      {"mountain", CFixedPoint::FromRaw(1), static_cast<int32_t>(static_cast<float>(plain) * 0.6f)},
      {"urban", CFixedPoint(1000000), people},
  };
  for (const SCase& c : cases)
  {
    CTerrain* terrain = GetMap()->FindTerrainCategory(CString(c.terrain));
    ASSERT_NE(terrain, nullptr) << c.terrain;
    provinceTemplate.SetTerrain(terrain);
    SNuclearImpact report;
    // An assessment leaves the people as they are, so each case starts from the same population
    // although the cases share one province.
    NuclearImpact(*province, report, c.strength, true);
    EXPECT_EQ(report.populationKilled, c.killed) << c.terrain << " " << c.strength.GetRaw();
    EXPECT_EQ(report.provincePopulation, people);
  }
  SNuclearImpact report;
  NuclearImpact(*province, report, CFixedPoint(1000000), false);
  EXPECT_EQ(province->GetPopulation().GetTotalPopulation(), 0);
}

TEST_F(NuclearImpactTest, AnEmptySeaTakesTheFullRatiosAnAirborneUnitNothingAndANegativeStrikeIsRefused)
{
  Start();
  CProvince* sea = FindSea();
  ASSERT_NE(sea, nullptr);
  ASSERT_TRUE(sea->GetUnits().IsEmpty()) << "no fleet at sea at the start";
  const CBuildingDataBase& buildings = *CBuildingDataBase::GetInstance();
  // A maximum of 0 as well as a current level of 0, so that no record at sea counts as a building
  // that could lower the ratio.
  for (int32_t index = 0; index < buildings.GetBuildingCount(); ++index)
    if (CProvinceBuilding* record = sea->GetBuilding(buildings.GetBuildingFromIndex(index)))
      record->SetLevels(CFixedPoint(), CFixedPoint());
  SNuclearImpact empty;
  NuclearImpact(*sea, empty, CFixedPoint(20), false);
  EXPECT_EQ(empty.generalDamage, CFixedPoint::One()) << "no buildings, units, economy or people: every ratio 1.000";
  EXPECT_EQ(GetNuclearTargetValue(*sea), 0);

  // A fighter wing in flight over the sea: left alone, not counted, yet worth its strength as a target.
  CProvince* land = FindArmyProvince();
  ASSERT_NE(land, nullptr);
  const CSubUnitDefinition* fighter = GetSubUnitDataBase()->GetSubUnit(CString("fighter"));
  ASSERT_NE(fighter, nullptr);
  // The test owns the wing through this pointer; the sea province merely lists it after MoveTo.
  std::unique_ptr<CUnit> wing = CreateUnit(CUnit::KIND_AIR, land->GetOwner());
  wing->AddSubUnit(CreateSubUnit(*fighter));
  ASSERT_EQ(wing->GetSubUnits().size(), 1u);
  wing->MoveTo(sea);
  // Being away from its base is what makes the wing airborne, and so what the strike has to
  // respect.
  ASSERT_FALSE(wing->IsAtBase());
  const CFixedPoint strength = wing->GetSubUnits().front()->GetManpowerStrength();
  // Taken just before the strike: the wing must cost no draw, although a unit that is hit costs
  // two for each sub-unit.
  const int32_t draws = GetRandomCount();
  SNuclearImpact airborne;
  NuclearImpact(*sea, airborne, CFixedPoint(20), false);
  EXPECT_EQ(GetRandomCount(), draws);
  EXPECT_EQ(wing->GetSubUnits().front()->GetManpowerStrength(), strength);
  EXPECT_EQ(airborne.wingsDestroyed + airborne.wingsDamaged, 0);
  EXPECT_EQ(airborne.generalDamage, CFixedPoint::One()) << "the wing is no unit of the count";
  // The target value adds up the strength ratios of the units and drops the fraction, so the wing
  // the strike passed over still counts here.
  EXPECT_EQ(GetNuclearTargetValue(*sea), wing->SumStrengthRatios().GetTruncated()) << "a sea zone counts its units";

  const SProvinceState before = Capture(*land);
  RecordingLog log({LOG_ERROR});
  SNuclearImpact refused;
  // A negative strength ends in one error line before anything is touched, so both the province
  // and the report keep their values.
  NuclearImpact(*land, refused, CFixedPoint(-1), false);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(Capture(*land) == before);
  EXPECT_EQ(refused.generalDamage, CFixedPoint());
  // The wing leaves the sea before the pointer that owns it goes out of scope.
  wing->MoveTo(nullptr);
}

// Needs no game, since the report is plain data. The counts all differ, so a sum that went into
// the wrong field would show.
TEST(NuclearImpactReportTest, AddSumsTheCountsAndLeavesThePopulationBeforeAndTheSeverity)
{
  SNuclearImpact sum;
  sum.provincePopulation = 10;
  sum.generalDamage = CFixedPoint::FromRaw(500);
  SNuclearImpact other;
  other.buildingsDestroyed = 1;
  other.shipsDamaged = 2;
  other.specialBuildingsDamaged = 3;
  other.populationKilled = 4;
  other.provincePopulation = 5;
  other.manpowerLost = 6;
  other.affectedProvinces = {7};
  other.generalDamage = CFixedPoint::One();
  other.dissent = CFixedPoint(2);
  // Add returns the object it was called on, so calls can be chained. The same report goes in
  // twice: 1, 2, 3, 4 and 6 become 2, 4, 6, 8 and 12.
  EXPECT_EQ(&sum.Add(other).Add(other), &sum);
  EXPECT_EQ(sum.buildingsDestroyed, 2);
  EXPECT_EQ(sum.shipsDamaged, 4);
  EXPECT_EQ(sum.specialBuildingsDamaged, 6);
  EXPECT_EQ(sum.populationKilled, 8);
  EXPECT_EQ(sum.manpowerLost, 12);
  EXPECT_EQ(sum.dissent, CFixedPoint()) << "the dissent is the province's own";
  // Still 10, not 20: the population before the strike is no count to be summed, and the severity
  // below keeps its 0.500 likewise.
  EXPECT_EQ(sum.provincePopulation, 10);
  EXPECT_TRUE(sum.affectedProvinces.empty());
  EXPECT_EQ(sum.generalDamage, CFixedPoint::FromRaw(500));
}
} // namespace

// The look over the whole map with its look-ahead, as the AI's walk makes it: the same reports as a plain walk,
// and the game's generator where it was.
TEST_F(NuclearImpactTest, TheMapWalkWithItsLookAheadAssessesAsThePlainWalk)
{
  Start();
  const std::vector<CProvince*>& provinces = State().GetProvinces();
  const int32_t randomCount = GetRandomCount();
  // The two walks differ in the asks alone. With them, a province is asked for 18 places ahead,
  // its parts 11 ahead and its records 5 ahead: the one at index 20 is asked for at indexes 2, 9
  // and 15 and assessed at 20. The provinces at the front are reached without some or all of the
  // asks, and the end of the list is guarded by the index check.
  const auto walk = [&provinces](bool askAhead)
  {
    std::vector<int64_t> results;
    for (size_t index = 0; index < provinces.size(); ++index)
    {
      if (askAhead)
        for (const auto& [distance, ask] : {std::pair{size_t{18}, &AskForNuclearTarget},
                                            std::pair{size_t{11}, &AskForNuclearTargetParts},
                                            std::pair{size_t{5}, &AskForNuclearTargetRecords}})
          if (index + distance < provinces.size() && provinces[index + distance] != nullptr)
            ask(*provinces[index + distance]);
      CProvince* province = provinces[index];
      if (province == nullptr || province->GetId() == 0)
        continue;
      SNuclearImpact report;
      NuclearImpact(*province, report, CFixedPoint(20), true);
      results.push_back(GetNuclearTargetValue(*province));
      results.push_back(report.generalDamage.GetRaw());
      // Three counts folded into one number; with the value and the severity they make three
      // entries for each province.
      results.push_back(report.divisionsDestroyed + report.buildingsDestroyed + report.populationKilled);
    }
    return results;
  };
  // The plain walk assesses and strikes nothing, so the second walk meets the same provinces and
  // the same generator position.
  const std::vector<int64_t> plain = walk(false);
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(walk(true), plain);
  EXPECT_EQ(GetRandomCount(), randomCount);
}
