/*
 * Checks how a country's point on the ideology plane moves: the pulls toward each group, the cut
 * at the edge of the plane, the tooltip, and the saved form. The fixture lays out groups, factions
 * and the leader's membership on top of the diplomacy world, and the tests then move BBB by
 * setting its alignment, relation, neutrality or modifiers. Each number is read through a
 * CAlignmentDrift built from the country's state at that moment. The list of factions in the game
 * state decides which factions count, so tests change that list as well as the positions.
 */
#include "country/alignmentdrift.h"

#include "ingame/tooltiptext.h"
#include "politics/alignment.h"

#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "source/diplomacy/diplomacyworld.h"
#include "support/ideologies.h"
#include "support/scriptio.h"
#include "support/scopedtexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// The diplomacy world's three countries with the groups on the plane: axis (100, 100), led by AAA, exerting its
// "align_towards" modifier; allies (-100, 100), without members; centre (0, -100), without a faction. BBB and
// CCC stand at the origin, in no faction.
class AlignmentTest : public DiplomacyWorldTest
{
protected:
  // The steps build on one another: modifier definitions first, then the static modifier that uses
  // "align_towards", then the ideologies whose axis faction names that modifier as its influence.
  // Only after that do the factions exist that the state lists.
  void SetUp() override
  {
    // A fatal failure inside the base SetUp returns from that function alone. The macro makes this
    // one return too, so nothing below runs on a world that was not built.
    ASSERT_NO_FATAL_FAILURE(DiplomacyWorldTest::SetUp());
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    ReadStaticModifiers(*GetStaticModifiers(), *MakeReader("align_towards_axis_faction = { align_towards = 1 }\n"));
    LoadIdeologies("axis = { position = { x = 100 y = 100 }\n"
                   "  faction = { tag = axis_faction icon = 1 influence = align_towards_axis_faction } fascistic = { } }\n"
                   "allies = { position = { x = -100 y = 100 } faction = { tag = allies_faction icon = 2 } social_democrat = { } }\n"
                   "centre = { position = { x = 0 y = -100 } neutral = { } }\n");
    // Membership is held twice, in the faction's member list and in the country's own faction, so
    // both are set here and wherever a test adds a member.
    Axis()->AddMember(Tag("AAA"));
    Country("AAA").SetFaction(Axis());
    // The drift counts the factions listed here. Centre has no faction and so never enters the
    // shares, though its group still has a position.
    State().GetFactions().RemoveAll();
    State().GetFactions().Append(Axis());
    State().GetFactions().Append(Allies());
    for (const char* letters : {"AAA", "BBB", "CCC"})
      Country(letters).SetNeutrality(CFixedPoint());
  }
  // The countries let go of their factions, and the state of its list, before the ideology
  // database that holds those factions is destroyed; otherwise they would keep pointers to
  // destroyed objects.
  void TearDown() override
  {
    State().GetFactions().RemoveAll();
    for (const char* letters : {"AAA", "BBB", "CCC"})
      Country(letters).SetFaction(nullptr);
    DiplomacyWorldTest::TearDown();
    CIdeologyDataBase::DestroyInstance();
    DestroyStaticModifiers();
    CModifierDefinition::DestroyAll();
  }

  static CFaction* Axis() { return CIdeologyDataBase::GetInstance()->GetFactionByKey(CString("axis_faction")); }
  static CFaction* Allies() { return CIdeologyDataBase::GetInstance()->GetFactionByKey(CString("allies_faction")); }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  static const CIdeologyGroup& Group(const char* key)
  {
    return *CIdeologyDataBase::GetInstance()->GetIdeologyGroup(CString(key));
  }
  // Returns a new object on each call, so a value left by Update, such as the last drift, can only
  // be read from the object that was updated. A test that needs it keeps its own copy.
  static CAlignmentDrift Drift(const char* letters)
  {
    return CAlignmentDrift(Country(letters).GetAlignment(), Country(letters));
  }
  static std::string Position(const CCountry& country)
  {
    return std::string(country.GetAlignment().GetX().ToScriptText().GetCharPtr()) + " " +
           country.GetAlignment().GetY().ToScriptText().GetCharPtr();
  }
};

// With two factions listed, a share is 100 x (1 - distance / sum of distances). At (50, 100) axis
// is 50 away and allies 150, so axis gets 1 - 50 / 200 = 75 % and allies 1 - 150 / 200 = 25 %.
TEST_F(AlignmentTest, EveryFactionGetsItsShareOfTheSummedDistances)
{
  struct SCase
  {
    const char* name;
    double x;
    double y;
    float axis;
    float allies;
  };
  const SCase cases[] = {
      {"halfway between the two", 0, 0, 50.0f, 50.0f},
      {"on the axis point", 100, 100, 100.0f, 0.0f},
      {"a quarter of the way", 50, 100, 75.0f, 25.0f},
  };
  CAlignment& alignment = Country("BBB").GetAlignment();
  for (const SCase& c : cases)
  {
    alignment.SetPosition(CFixedPoint(c.x), CFixedPoint(c.y));
    EXPECT_NEAR(Drift("BBB").GetDistanceToFaction(Group("axis")), c.axis, 0.01f) << c.name;
    EXPECT_NEAR(Drift("BBB").GetDistanceToFaction(Group("allies")), c.allies, 0.01f) << c.name;
    EXPECT_EQ(Drift("BBB").GetDistanceToFaction(Group("centre")), 0.0f) << "a group of no listed faction: " << c.name;
  }
  alignment.SetPosition(CFixedPoint(100), CFixedPoint(100));
  // With axis alone in the list and the country on its point, the summed distance is 0. The
  // expected answer is a share of 0, not a division by zero and not 100 %.
  State().GetFactions().Remove(Allies());
  EXPECT_EQ(Drift("BBB").GetDistanceToFaction(Group("axis")), 0.0f) << "every listed group on the point";
  // The plain distance to a group needs no faction: from (100, 100) to (0, -100) it is the root of
  // 100² + 200² = 50000.
  EXPECT_FLOAT_EQ(Drift("BBB").GetDistanceToGroup(Group("centre")), std::sqrt(50000.0f));
}

TEST_F(AlignmentTest, ACountryOutsideEveryFactionMovesByThePullsAndAMemberTakesItsLeadersPoint)
{
  // At the origin each faction's share is 50 %, so nothing repels; the leader's capital is unknown, so the
  // proximity pull is PROXIMITY_WEIGHT (0.2) in full.
  struct SCase
  {
    const char* name;
    int32_t relation;
    double centreSpeed;
    const char* position;
  };
  // The unit vector counts as 0.707 in each direction. A relation of 50 at a weight of 0.3 gives
  // 15, with proximity 15.2, and 15.2 x 0.707 = 10.746. In the last case centre lies straight down
  // from the origin, so its 2 is taken from y alone: 0.141 - 2 = -1.859.
  const SCase cases[] = {
      {"proximity alone: 0.2 along the unit vector (0.707, 0.707)", 0, 0, "0.141 0.141"},
      {"relations of 50 add 50 x RELATION_WEIGHT", 50, 0, "10.746 10.746"},
      {"an ideology's drift pulls toward its group without a faction", 0, 2, "0.141 -1.859"},
  };
  CCountry& drifter = Country("BBB");
  for (const SCase& c : cases)
  {
    // The country is the same in every case, so the position, the relation and the flexible
    // modifier are all set back; without that, an earlier step or speed would add to the next
    // result.
    drifter.GetAlignment().Reset();
    drifter.GetRelation(Tag("AAA")).SetValue(CFixedPoint(c.relation));
    drifter.GetGlobalModifier().GetFlexibleModifier().Clear();
    // The modifier's key is "drifting_speed_" followed by the key of the group it pulls toward.
    if (c.centreSpeed != 0)
      drifter.GetGlobalModifier().GetFlexibleModifier().AddValue(CString("drifting_speed_centre"), CFixedPoint(c.centreSpeed));
    CAlignmentDrift drift = Drift("BBB");
    drift.Update();
    EXPECT_EQ(Position(drifter), c.position) << c.name;
    EXPECT_EQ(drift.GetLastDrift(Group("allies")), CFixedPoint()) << "a faction without a leader: " << c.name;
    EXPECT_EQ(drift.GetLastDrift(Group("centre")), CFixedPoint(c.centreSpeed)) << c.name;
  }

  CCountry& leader = Country("AAA");
  // The leader stands off the group's own point (100, 100), so the result shows that the member
  // takes the leader's place and not the group's. CCC gets there from the origin in one update,
  // without going by steps.
  leader.GetAlignment().SetPosition(CFixedPoint(90), CFixedPoint(95));
  CCountry& member = Country("CCC");
  Axis()->AddMember(Tag("CCC"));
  member.SetFaction(Axis());
  Drift("CCC").Update();
  Drift("AAA").Update();
  EXPECT_EQ(Position(member), "90.000 95.000");
  EXPECT_EQ(Position(leader), "90.000 95.000") << "the leader stays";
  EXPECT_EQ(Drift("CCC").GetProximityDrift(Group("axis")), CFixedPoint()) << "a member is pulled by none";
  member.SetFaction(nullptr);
  Axis()->RemoveMember(Tag("CCC"));
}

TEST_F(AlignmentTest, AStepIsCutAtTheEdgesOfTheBoxAroundTheGroups)
{
  // The box runs from (-100, -100) to (100, 100).
  struct SCase
  {
    double x;
    double y;
    double stepX;
    double stepY;
    const char* cut;
  };
  // Each coordinate is cut on its own to what is left before the edge. From 99.9 a step of 0.5
  // would reach 100.4, so 0.1 remains while y keeps its 0.25. From y = 99 a step of 2 is cut to 1
  // and x keeps its 3. The last case stays inside and passes unchanged.
  const SCase cases[] = {
      {99.9, 0, 0.5, 0.25, "0.100 0.250"},
      {-99.5, -99.95, -1, -0.5, "-0.500 -0.050"},
      {0, 99, 3, 2, "3.000 1.000"},
      {0, 0, 2, -2, "2.000 -2.000"},
  };
  CAlignment& alignment = Country("BBB").GetAlignment();
  for (const SCase& c : cases)
  {
    alignment.SetPosition(CFixedPoint(c.x), CFixedPoint(c.y));
    const CPoint<CFixedPoint> cut = Drift("BBB").ClampStep({CFixedPoint(c.stepX), CFixedPoint(c.stepY)});
    EXPECT_EQ(std::string(cut.x.ToScriptText().GetCharPtr()) + " " + cut.y.ToScriptText().GetCharPtr(), c.cut);
  }
}

TEST_F(AlignmentTest, TheInfluencePullGrowsWithTheCountrysOpennessAndRepulsionBeginsAtHalfTheDistances)
{
  CCountry& drifter = Country("BBB");
  EXPECT_EQ(Drift("BBB").GetInfluenceDrift(Group("axis")), CFixedPoint())
      << "without the faction's modifier";
  // The leader's influence alone pulls nobody: the pull needs the faction's modifier on the
  // drifting country, which is why the same question gave zero before this call.
  drifter.AddTimedModifier(CString("align_towards_axis_faction"), 30, CFixedPoint());
  struct SCase
  {
    int32_t neutrality;
    int32_t influence;
  };
  // The leader at neutrality 0 exerts the whole "align_towards" of 1: times 0.25 + the country's openness.
  const SCase cases[] = {{100, 250}, {0, 1250}, {50, 750}, {150, 250}};
  // Openness is 1 - neutrality / 100 and does not go below 0. Neutrality 50 gives 0.25 + 0.5 =
  // 0.75, raw 750, while 150 counts like 100 and leaves 0.25, raw 250.
  for (const SCase& c : cases)
  {
    drifter.SetNeutrality(CFixedPoint(c.neutrality));
    EXPECT_EQ(Drift("BBB").GetInfluenceDrift(Group("axis")).GetRaw(), c.influence) << c.neutrality;
  }

  // On the line between the two groups the axis share is 50 + x / 2 percent.
  struct SRepulsion
  {
    double x;
    int32_t repulsion;
  };
  // Repulsion is the share above one half: x = 60 gives a share of 80 %, so 0.8 - 0.5 = 0.3, raw
  // 300. At x = -0.2 the share is 49.9 %, just under the threshold, and the result is 0, not
  // negative.
  const SRepulsion repulsions[] = {{50, 250}, {60, 300}, {-0.2, 0}, {-50, 0}};
  for (const SRepulsion& r : repulsions)
  {
    drifter.GetAlignment().SetPosition(CFixedPoint(r.x), CFixedPoint(100));
    EXPECT_EQ(Drift("BBB").GetRepulsion(Group("axis")).GetRaw(), r.repulsion) << r.x;
  }
}

TEST_F(AlignmentTest, TheDriftTextTellsWhatPullsAndHowCloseEachFactionIs)
{
  ScopedTexts texts("axis_faction;Axis;\nallies_faction;Allies;\n"
                    "DIP_ALIGNED_DRIFT;$NAME$ follows $FACTION$;\nNO_DRIFT;$NAME$ does not drift;\n"
                    "FACTION_DRIFT_TOP_INSTANT;$NAME$ moves $VAL$ toward $FACTION$ every $DAYS$ days;\n"
                    "FACTION_DRIFT_PROXIMITY;Proximity $VAL$ to $FACTLEADERNAME$;\n"
                    "FACTION_DRIFT_RELATIONS;Relations $VAL$ with $FACTLEADERNAME$;\n");
  CCountry& drifter = Country("BBB");
  drifter.GetRelation(Tag("AAA")).SetValue(CFixedPoint(10));
  // One object is kept through the test because asking for the description works out the weights
  // that GetLastDrift returns further down; Update is never called here.
  CAlignmentDrift drift = Drift("BBB");
  const SToolTipText drifting = drift.GetDriftDescription();
  // A relation of 10 x 0.3 gives 3, and proximity 0.2 makes 3.2. The title shows 3.2 x 0.707 =
  // 2.26, while the text shows the whole 3.20 and its two parts.
  EXPECT_EQ(drifting.title, CString("BBB moves 2.26 toward Axis every 7 days\n\n"
                                    "Axis: \xA7Y" "50.0%\xA7!\nAllies: \xA7Y" "50.0%\xA7!\n"));
  EXPECT_EQ(drifting.text, CString("(Axis - \xA7Y" "3.20\xA7W)\nRelations 3.00 with AAA\nProximity 0.20 to AAA\n"));
  EXPECT_EQ(drift.GetLastDrift(Group("axis")), CFixedPoint::FromRaw(3200)) << "the weights refreshed";

  EXPECT_EQ(Drift("AAA").GetDriftDescription().title, CString("AAA follows Axis"));
  State().GetFactions().RemoveAll();
  EXPECT_EQ(Drift("BBB").GetDriftDescription().title, CString("BBB does not drift"));
}

TEST_F(AlignmentTest, ThePositionIsSavedInItsBlockAndAnOlderSavesCoordinatesAreRead)
{
  CAlignment& alignment = Country("BBB").GetAlignment();
  alignment.SetPosition(CFixedPoint(12.5), CFixedPoint(-3));
  // Coordinates are written with three decimals inside a "position" block.
  EXPECT_EQ(WrittenMembers(alignment), "position=;{;x=12.500;y=-3.000;};;");
  CAlignment back;
  back.ReadFile(*MakeReader("position = { x = 12.5 y = -3 }"));
  EXPECT_EQ(back.GetX(), alignment.GetX());
  EXPECT_EQ(back.GetY(), alignment.GetY());
  CAlignment older;
  // Without the block the coordinates stand directly among the members, and the reader must go on
  // accepting that form.
  older.ReadFile(*MakeReader("x = 4 y = 5"));
  EXPECT_EQ(older.GetY(), CFixedPoint(5));
}
} // namespace
