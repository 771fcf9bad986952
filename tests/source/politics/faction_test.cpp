/*
 * Checks a faction's member list, the organisation that mirrors it, and the figures for its
 * progress. The organisation is matched to the faction by name, so joining or leaving the faction
 * changes both. Progress is measured in two ways, from the members' ratings and from a stored
 * value shown as a percentage.
 */
#include "politics/faction.h"

#include "diplomacy/organisation.h"
#include "source/diplomacy/relationworld.h"
#include "support/scopedtexts.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The relation world (AAA leads the axis faction) with the organisation "axis_faction" beside "other".
class FactionTest : public RelationTest
{
protected:
  void SetUp() override
  {
    // The base world already puts AAA into axis, before any organisation exists here, so AAA is in
    // the faction but is not counted in the organisation.
    ASSERT_NO_FATAL_FAILURE(RelationTest::SetUp());
    CDiplomaticOrganisationTable& table = *CDiplomaticOrganisationTable::Get();
    // The definition table is shared by the whole process, so it is emptied before use and again
    // in TearDown. It must be filled before the organisations are created from it.
    table.Clear();
    table.AddDefinition(CDiplomaticOrganisationDefinition(1, CString("OTH"), CString("OTH"), CString("other")));
    table.AddDefinition(CDiplomaticOrganisationDefinition(2, CString("AXF"), CString("AXF"), CString("axis_faction")));
    State().CreateDiplomaticOrganisations();
  }
  void TearDown() override
  {
    CDiplomaticOrganisationTable::Get()->Clear();
    RelationTest::TearDown();
  }
  static CDiplomaticOrganisation& Organisation(uint32_t id) { return *State().GetDiplomaticOrganisation(id); }
  static std::string Members(const CFaction& faction)
  {
    std::string letters;
    for (const CCountryTag& tag : faction.GetMembers())
      letters += std::string(letters.empty() ? "" : " ") + tag.GetTag();
    return letters;
  }
};

TEST_F(FactionTest, MembersJoinTheOrganisationOfTheFactionsKeyAndANewLeaderGoesFirst)
{
  CFaction& axis = *Axis();
  axis.AddMember(Tag("BBB"));
  axis.AddMember(Tag("BBB"));
  EXPECT_EQ(Members(axis), "AAA BBB") << "a member joins once";
  EXPECT_TRUE(Organisation(2).IsMember(Tag("BBB").GetIndex()));
  EXPECT_EQ(Organisation(2).GetMemberCount(), 1) << "AAA joined before the organisation existed";
  EXPECT_FALSE(Organisation(1).IsMember(Tag("BBB").GetIndex())) << "an organisation of another name";

  // The second argument makes the new member the leader by placing it at the front; those already
  // there keep their order behind it.
  axis.AddMember(Tag("CCC"), true);
  EXPECT_EQ(axis.GetFactionLeader(), Tag("CCC"));
  axis.RemoveMember(Tag("BBB"));
  axis.RemoveMember(Tag("BBB"));
  EXPECT_EQ(Members(axis), "CCC AAA");
  EXPECT_FALSE(Organisation(2).IsMember(Tag("BBB").GetIndex()));
  // BBB and CCC joined after the organisation was made, which makes two, and BBB's leaving brings
  // the count to one.
  EXPECT_EQ(Organisation(2).GetMemberCount(), 1) << "leaving twice lowers the count once";
  axis.RemoveMember(Tag("CCC"));
  EXPECT_EQ(Allies()->GetFactionLeader(), NULL_COUNTRY_TAG) << "a faction without members has no leader";
}

TEST_F(FactionTest, ProgressIsTheMembersStrengthAgainstTheWorlds)
{
  CFaction& axis = *Axis();
  EXPECT_EQ(axis.GetNormalizedProgress(), CFixedPoint::FromRaw(-1)) << "a world without strength";
  struct SCase
  {
    const char* name;
    double aaa;
    double bbb;
    int32_t progress;
    int32_t normalised;
  };
  // Each part of a rating counts cut to one decimal.
  const SCase cases[] = {
      {"the leader alone", 30.07, 10, 30000, 750},
      {"a negative strength counts as none", -5, 15, 0, 0},
  };
  // 30.07 is cut to 30.0, raw 30000. Against the world's 30 + 10 that is 0.75, raw 750. In the
  // second case -5 counts as 0, so 0 / 15 gives 0.
  for (const SCase& c : cases)
  {
    Tag("AAA").GetCountry()->SetMajorRating(CFixedPoint(c.aaa));
    Tag("BBB").GetCountry()->SetMajorRating(CFixedPoint(c.bbb));
    EXPECT_EQ(axis.GetProgress().GetRaw(), c.progress) << c.name;
    EXPECT_EQ(axis.GetNormalizedProgress().GetRaw(), c.normalised) << c.name;
  }
}

TEST_F(FactionTest, TheStoredProgressIsAPercentageOfTheProvincesVictoryPoints)
{
  ScopedTexts texts("axis_faction;Axis;\nFACTION_PROGRESS_DESC;$WHO$ holds $PERCENT$% ($OUR$ of $TOTAL$);\n");
  CFaction& axis = *Axis();
  // With a total of 0 there is nothing to divide by, so the stored 4 is itself scaled by 100.
  axis.SetStoredProgress(CFixedPoint(4));
  EXPECT_EQ(axis.GetProgressPercent(), CFixedPoint(400)) << "no provinces: the progress itself, as a percentage";
  EXPECT_EQ(axis.GetProgressText(), CString("Axis holds 400.00% (4 of 0)"));
  EXPECT_EQ(axis.GetAlignTowardsKey(), CString("align_towards_axis_faction"));
}
} // namespace
