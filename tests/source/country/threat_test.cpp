/*
 * Checks how one country's acts raise the threat it poses to others, on a hand-drawn strip of six
 * provinces. AddThreat weighs an act by the distance from its province to each country's acting
 * capital, while SpreadThreat works outward from a province and loses threat with each step. The
 * fixture sets up countries, map and holdings anew for each test. Threat is kept in each country's
 * relation to AAA, so ClearThreats has to run between acts measured in the same test.
 */
#include "country/country.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "modifier/modifierdefinition.h"
#include "politics/faction.h"
#include "province/province.h"
#include "source/map/maptestaccess.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Raw values are thousandths: Fp(4870) is 4.870.
CFixedPoint Fp(int32_t raw) { return CFixedPoint::FromRaw(raw); }

// A column of six provinces three pixels wide, each touching the next: AAA's 1 (rows 0-9), BBB's 2 and 3
// (10-29), CCC's 4 (30-39), no one's 5 (40-789) and DDD's 6 (790-799), each country's acting capital its first
// province. The capitals of BBB and CCC lie within 900 distance units of province 1, DDD's far beyond.
class ThreatTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    MakeCountryTable({"AAA", "BBB", "CCC", "DDD"});
    std::vector<std::string> rows;
    // Each character names the province of one pixel, so a row's digit decides the owner of the
    // whole row.
    for (int32_t y = 0; y < 800; ++y)
      rows.push_back(std::string(3, y < 10 ? '1' : y < 20 ? '2' : y < 30 ? '3' : y < 40 ? '4' : y < 790 ? '5' : '6'));
    m_Map = std::make_unique<CMap>();
    MapTestAccess::Build(*m_Map, 7, {}, rows);
    m_Map->ComputeAdjacencies();
    MapTestAccess::CalculateCenters(*m_Map);
    const struct
    {
      const char* tag;
      std::vector<int32_t> provinces;
    } holdings[] = {{"AAA", {1}}, {"BBB", {2, 3}}, {"CCC", {4}}, {"DDD", {6}}};
    for (const auto& [tag, provinces] : holdings)
    {
      for (const int32_t id : provinces)
      {
        Province(id).SetOwner(Tag(tag));
        Province(id).SetController(Tag(tag));
      }
      Country(tag).SetActingCapitalId(provinces.front());
    }
  }
  void TearDown() override
  {
    // The country points at a faction that belongs to the fixture, so the pointer is cleared
    // before the countries are reset.
    Country("AAA").SetFaction(nullptr);
    // The map outlives this reset; the country table, modifier definitions and defines go after
    // it.
    ResetEveryCountryAndDestroyGameState();
    m_Map.reset();
    CCountryDataBase::DestroyInstance();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  static CCountryTag Tag(const char* letters) { return CCountryTag::Find(letters); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  CProvince& Province(int32_t id) { return *m_Map->GetProvince(id); }
  // The threat AAA poses to the country.
  static CFixedPoint ThreatTo(const char* letters) { return Country(letters).GetRelation(Tag("AAA")).GetThreat(); }
  // Expected lists follow this order; the first entry is AAA's threat to itself, which stays 0.
  static std::vector<CFixedPoint> Threats()
  {
    return {ThreatTo("AAA"), ThreatTo("BBB"), ThreatTo("CCC"), ThreatTo("DDD")};
  }
  static void ClearThreats()
  {
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD"})
      Country(letters).GetRelation(Tag("AAA")).SetThreat(CFixedPoint());
  }

  std::unique_ptr<CMap> m_Map;
  CFaction m_Faction{CString("test_faction")};
};
} // namespace

TEST_F(ThreatTest, AnActsThreatIsWholeNearACapitalAFifthOfAHundredthFarAwayAndHalvedOutsideAFaction)
{
  // Province 4 is farther from 1 than BBB's capital is, so this bounds both. At 900 the share is
  // still whole: 1.000 / (9 - 8).
  ASSERT_LT(Province(1).GetDistance(4), 900);
  // So far that the floor of 5 % holds: 1.000 / (distance / 100 - 8) < 0.050.
  ASSERT_GT(Province(1).GetDistance(6), 2800);
  ASSERT_GT(Province(6).GetDistance(4), 2800);
  // The threat is amount times factor times distance share, halved outside a faction: 2.000 x
  // 1.000 x 0.5 gives 1.000 near by, and a share of 0.050 leaves DDD 0.050.
  const struct
  {
    const char* name;
    bool faction;
    int32_t amount, factor, province;
    std::vector<CFixedPoint> threats;
  } cases[] = {
      {"outside a faction: half", false, 2000, 1000, 1, {Fp(0), Fp(1000), Fp(1000), Fp(50)}},
      {"in a faction: whole", true, 2000, 1000, 1, {Fp(0), Fp(2000), Fp(2000), Fp(100)}},
      {"the factor scales every share", true, 2000, 500, 1, {Fp(0), Fp(1000), Fp(1000), Fp(50)}},
      {"at DDD's capital", true, 2000, 1000, 6, {Fp(0), Fp(100), Fp(100), Fp(2000)}},
      {"a negative act lowers nothing below 0", true, -2000, 1000, 1, {Fp(0), Fp(0), Fp(0), Fp(0)}},
  };
  for (const auto& c : cases)
  {
    // Without this the rows would add up, and the negative row would not start from 0.
    ClearThreats();
    Country("AAA").SetFaction(c.faction ? &m_Faction : nullptr);
    // Membership lasts from row to row, so AAA is added once, while the pointer above is set for
    // each row.
    if (c.faction && !m_Faction.GetMembers().Contains(Tag("AAA")))
      m_Faction.AddMember(Tag("AAA"));
    Country("AAA").AddThreat(Fp(c.amount), Fp(c.factor), c.province);
    EXPECT_EQ(Threats(), c.threats) << c.name;
  }
}

TEST_F(ThreatTest, SpreadThreatReachesEachOtherCountryOnceAtItsFirstProvinceLessWithThePath)
{
  // 10.000 halved outside a faction; each step costs one, 0.130 of threat a step.
  Country("AAA").SpreadThreat(CFixedPoint(10), CFixedPoint::One(), &Province(1));
  // From 5.000, province 2 is one step away and gets 4.870, province 4 is three away and gets
  // 4.610, and province 6 is five away and gets 4.350. The step through no one's province 5 costs
  // as much as the others.
  EXPECT_EQ(Threats(), (std::vector<CFixedPoint>{Fp(0), Fp(4870), Fp(4610), Fp(4350)}))
      << "BBB once, though two of its provinces lie on the way";

  ClearThreats();
  // BBB still owns province 3 but no longer controls it, and is reached at province 2 instead.
  Province(3).SetController(CCountryTag());
  Country("AAA").SpreadThreat(CFixedPoint(10), CFixedPoint::One(), &Province(3));
  EXPECT_EQ(Threats(), (std::vector<CFixedPoint>{Fp(0), Fp(4870), Fp(4870), Fp(4610)}))
      << "from a province without controller: both ways at once, and the start itself threatens no one";

  ClearThreats();
  Country("AAA").SpreadThreat(CFixedPoint(), CFixedPoint::One(), &Province(1));
  EXPECT_EQ(Threats(), (std::vector<CFixedPoint>(4, CFixedPoint()))) << "no threat, no search";
}

TEST_F(ThreatTest, EffectiveNeutralityFallsByTheThreatOfTheMostThreateningCountry)
{
  CCountry& bbb = Country("BBB");
  // The call takes a change, not a value, so the present neutrality is subtracted to arrive at
  // exactly 60.
  bbb.ChangeNeutrality(CFixedPoint(60) - bbb.GetNeutrality(), false);
  Country("AAA").SpreadThreat(CFixedPoint(10), CFixedPoint::One(), &Province(1));
  bbb.RefreshKnowledge();
  ASSERT_EQ(bbb.GetHighestThreat(), Tag("AAA"));
  // AAA is the one country whose acts raised any threat here: 60 - 4.870 = 55.130.
  EXPECT_EQ(bbb.GetEffectiveNeutrality(), CFixedPoint(60) - Fp(4870));
}
