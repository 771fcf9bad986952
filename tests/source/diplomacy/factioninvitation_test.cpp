/*
 * Checks CanBeInvitedToFaction by breaking one condition at a time on a candidate that otherwise
 * passes. The first test sets CCC up as acceptable, then makes, asks, undoes and asks again for
 * each case, so a refusal can be laid to that case alone. It goes on to the limits themselves and
 * to inviters that cannot invite. The second test puts a rebel country in the table and expects a
 * refusal although it owns a province.
 */
#include "diplomacy/factioninvitation.h"

#include "source/diplomacy/relationworld.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// AAA leads the axis faction, whose group stands at the centre; CCC starts at the centre, wholly engaged.
using FactionInvitationTest = RelationTest;

TEST_F(FactionInvitationTest, EachConditionAloneRefusesACandidateThatPassesTheOthers)
{
  CCountry& candidate = *Tag("CCC").GetCountry();
  struct SCase
  {
    const char* name;
    std::function<void()> make;
    // Has to restore exactly what make changed, since the cases share one candidate and the next
    // starts from what this one leaves.
    std::function<void()> undo;
  };
  const std::vector<SCase> cases = {
      {"no province", [&] { candidate.GetOwnedProvinceList().RemoveAll(); },
       [&] { candidate.GetOwnedProvinceList().Append(Tag("CCC").GetIndex()); }},
      {"a member of a real faction", [&] { candidate.SetFaction(Allies()); }, [&] { candidate.SetFaction(nullptr); }},
      {"out of joining distance", [&] { candidate.GetAlignment().SetPosition(CFixedPoint(20), CFixedPoint()); },
       [&] { candidate.GetAlignment().Reset(); }},
      {"at war with a member",
       [&] { StartWar(Tag("CCC"), Tag("AAA")); }, [&] { EndWar(Tag("CCC"), Tag("AAA")); }},
      {"too neutral", [&] { candidate.SetNeutrality(CFixedPoint::FromRaw(40001)); },
       [&] { candidate.SetNeutrality(CFixedPoint()); }},
  };
  candidate.SetNeutrality(CFixedPoint());
  candidate.GetAlignment().Reset();
  ASSERT_NE(Axis()->GetIdeologyGroup(), nullptr);
  ASSERT_TRUE(CanBeInvitedToFaction(Tag("AAA"), Tag("CCC")));
  for (const SCase& test : cases)
  {
    test.make();
    EXPECT_FALSE(CanBeInvitedToFaction(Tag("AAA"), Tag("CCC"))) << test.name;
    test.undo();
    EXPECT_TRUE(CanBeInvitedToFaction(Tag("AAA"), Tag("CCC"))) << "undone: " << test.name;
  }

  // At the edge: a distance just inside the define joins, neutrality at the define is not above it; a war with
  // a country outside the faction does not count.
  candidate.GetAlignment().SetPosition(CFixedPoint::FromRaw(19999), CFixedPoint());
  // Raw values count thousandths: 19999 is 19.999, just under the 20 refused above, and 40 is raw
  // 40000, one step below the refused 40001.
  candidate.SetNeutrality(CFixedPoint(40));
  StartWar(Tag("CCC"), Tag("BBB"));
  EXPECT_TRUE(CanBeInvitedToFaction(Tag("AAA"), Tag("CCC")));
  EndWar(Tag("CCC"), Tag("BBB"));

  EXPECT_FALSE(CanBeInvitedToFaction(Tag("AAA"), Tag("AAA"))) << "the leader itself";
  EXPECT_FALSE(CanBeInvitedToFaction(Tag("BBB"), Tag("CCC"))) << "a leader without a faction has no group to join";
}

TEST_F(FactionInvitationTest, TheRebelsAreNeverInvited)
{
  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  CCountry* rebels = table.AddCountry("REB");
  State().SetCountries(table);
  // With a province in hand, the rebels cannot be refused merely for owning none.
  rebels->GetOwnedProvinceList().Append(rebels->GetCountryTag().GetIndex());
  EXPECT_FALSE(CanBeInvitedToFaction(Tag("AAA"), rebels->GetCountryTag()));
  rebels->GetOwnedProvinceList().RemoveAll();
}
} // namespace
