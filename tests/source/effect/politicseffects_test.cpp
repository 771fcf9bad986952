/*
 * Exercises political effects on AAA and its neighbours: governments, laws, ministers, elections,
 * factions, AI goals, invitations and outlawed parties. Run and Describe parse a script for one
 * country, AAA unless told otherwise, and either apply it or return its tooltip; the tests that
 * need a second country in the scope fill fromCountry themselves. The country history world
 * supplies ideologies, groups and ministers, and the tests build on top of it. Ministers are found
 * through an id registry, which is set up before they are made and goes after them.
 */
#include "effect/politicseffects.h"

#include "ai/aistrategy.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomaticaction.h"
#include "diplomacy/war.h"
#include "effect/ministereffects.h"
#include "politics/faction.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "script/id.h"
#include "source/history/countryhistoryworld.h"
#include "support/recordingeffect.h"
#include "support/scopedtexts.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The country history's world: AAA and BBB republics ruled by the socialists, minister 7001 fit to be head of
// state, 7002 not; the factions "comintern" and "axis"; CCC and DDD beside them.
class PoliticsEffectTest : public CountryHistoryWorld
{
protected:
  void SetUp() override
  {
    // The ministers are found by their ids.
    m_HadRegistry = IdRegistry::IsInitialized();
    // This precedes the base's SetUp, which makes the ministers. m_HadRegistry keeps whether a
    // registry was there already, so that TearDown shuts down only one this fixture brought in.
    IdRegistry::SetIdBase(0, 0);
    ASSERT_NO_FATAL_FAILURE(CountryHistoryWorld::SetUp());
    // This is what makes minister 7001 fit for the position; 7002 gets no such entry. It counts
    // even though the personality passed is null.
    m_Ministers[0]->SetPersonality(m_Position->GetIndex(), nullptr);
    for (const char* letters : {"CCC", "DDD"})
      CCountryDataBase::GetInstance()->AddCountry(letters);
    State().SetCountries(*CCountryDataBase::GetInstance());
    // Each of the two owns one province, numbered like its own tag index, so the lists do not
    // overlap.
    for (CCountry* country : {&Aaa(), &Bbb()})
      country->GetOwnedProvinceList().Append(country->GetCountryTag().GetIndex());
  }
  void TearDown() override
  {
    EndEveryWar();
    CountryHistoryWorld::TearDown();
    m_Ministers.clear();
    if (!m_HadRegistry)
      IdRegistry::Shutdown();
  }
  static CEventScope Scope(const char* self)
  {
    CEventScope scope;
    scope.country = CCountryTag::Find(self);
    return scope;
  }
  static void Run(const std::string& script, const char* self = "AAA")
  {
    CEventScope scope = Scope(self);
    ReadEffectBlock(script)->Execute(scope, 0);
  }
  static std::string Describe(const std::string& script, const char* self = "AAA")
  {
    CEventScope scope = Scope(self);
    CString out;
    ReadEffectBlock(script)->FormatDescription(out, scope, 0, CString(), 0);
    return out.GetCharPtr();
  }
  static CFaction* Faction(const char* key) { return CIdeologyDataBase::GetInstance()->GetFactionByKey(CString(key)); }

  bool m_HadRegistry = false;
};

TEST_F(PoliticsEffectTest, GovernmentLawsPoliciesAndIdeasChangeToTheNamedChoiceOfTheirGroup)
{
  // The world may bring history entries of its own, so the test asks for growth, not for a fixed
  // count.
  const size_t history = Aaa().GetHistory().GetEntries().size();
  Run("government = monarchy");
  // Compared by address: the country refers to the shared definition, not to a copy of it.
  EXPECT_EQ(&Aaa().GetGovernment(), m_Monarchy);
  EXPECT_GT(Aaa().GetHistory().GetEntries().size(), history) << "with a history entry";
  EXPECT_EQ(&Bbb().GetGovernment(), m_Republic);
  Run("government = theocracy government = REB");
  EXPECT_EQ(&Aaa().GetGovernment(), m_Monarchy) << "an unknown key, and the rebels' without a rebel faction";

  // The key names the group and the value a choice in it; groups 0, 1 and 2 hold a law, an idea
  // and a policy.
  Run("press_laws = second army_idea = second trade_policy = second");
  EXPECT_EQ(Aaa().GetLaw(*m_Groups[0]).GetKey(), CString("second"));
  EXPECT_EQ(Aaa().GetNIdea(*m_Groups[1]).GetKey(), CString("second"));
  EXPECT_EQ(Aaa().GetPolicy(*m_Groups[2]).GetKey(), CString("second"));
  // Entries run in order, so press_laws goes to "first" and the unknown "martial" leaves it there.
  // trade_policy is the name of another group, not a choice in army_idea, and changes nothing.
  Run("press_laws = first press_laws = martial army_idea = trade_policy");
  EXPECT_EQ(Aaa().GetLaw(*m_Groups[0]).GetKey(), CString("first"));
  EXPECT_EQ(Aaa().GetNIdea(*m_Groups[1]).GetKey(), CString("second")) << "only a choice of the group";
}

TEST_F(PoliticsEffectTest, AMinisterTakesAPositionHeMayHoldAndDiesOnlyWithinHisYears)
{
  const int32_t head = m_Position->GetIndex();
  Run("head_of_state = 7002");
  EXPECT_FALSE(Aaa().GetMinister(head).GetId() == m_Ministers[1]->GetId()) << "not fit for the position";
  // No minister has the id 9999; it must leave 7001 in office, not empty the post.
  Run("head_of_state = 7001 head_of_state = 9999");
  EXPECT_TRUE(Aaa().GetMinister(head).GetId() == m_Ministers[0]->GetId());

  // His years run from 1940 to 1970, and the world's date lies before them, so the removal passes
  // him by.
  m_Ministers[0]->SetStartDate(CTorDate::FromText("1940.1.1"));
  m_Ministers[0]->SetDeathDate(CTorDate::FromText("1970.1.1"));
  Run("remove_minister = 7001");
  EXPECT_TRUE(Aaa().GetMinister(head).GetId() == m_Ministers[0]->GetId()) << "his start date lies ahead";
}

TEST_F(PoliticsEffectTest, AnElectionIsHeldForTheNamedCountryUnlessItsElectionsAreSuspended)
{
  // With 90 against 10 a vote would put the fascists in power, so socialists still ruling
  // afterwards show that none was held.
  Aaa().GetPopularity().SetValue(m_Fascist->GetIndex(), CFixedPoint(90));
  Aaa().GetPopularity().SetValue(m_Socialist->GetIndex(), CFixedPoint(10));
  Aaa().SetNoElection(true);
  Run("start_election = AAA", "BBB");
  EXPECT_EQ(&Aaa().GetRulingIdeology(), m_Socialist);
  Aaa().SetNoElection(false);
  Run("start_election = AAA", "BBB");
  EXPECT_EQ(&Aaa().GetRulingIdeology(), m_Fascist) << "the scope's country is not the one that votes";
  EXPECT_EQ(&Bbb().GetRulingIdeology(), m_Socialist);

  // Exactly "no" suspends and "yes" restores; "No" is neither.
  for (const auto& [script, suspended] : {std::pair{"election = no", true}, std::pair{"election = No", true},
                                          std::pair{"election = yes", false}, std::pair{"election = maybe", false}})
  {
    // The state carries over from one script to the next: "No" has to leave the true set by "no",
    // and "maybe" the false set by "yes". Reordering the scripts would change what is expected.
    Run(script);
    EXPECT_EQ(Aaa().HasNoElection(), suspended) << script;
  }
}

TEST_F(PoliticsEffectTest, MinisterElectionAndExileTooltipsShowOnlyWhatWouldChange)
{
  const ScopedTexts texts("REMOVE_MINISTER_EFFECT;$NAME$ goes;\nREPLACE_MINISTER_EFFECT;$NAME$ becomes $POSITION$;\n"
                          "SUSPEND_ELECTION_EFFECT;No more elections;\nRESTORE_ELECTION_EFFECT;Elections again;\n"
                          "FORM_GOVERMENT_IN_EXILE;Into exile;\nREVOKE_GOVERMENT_IN_EXILE;Home again;\n");
  const std::string first = m_Ministers[0]->GetName().GetCharPtr();
  const std::string position = m_Position->GetName().GetCharPtr();
  EXPECT_EQ(Describe("remove_minister = 7001"), "   " + first + " goes");
  EXPECT_EQ(Describe("remove_minister = 9999"), "");
  EXPECT_EQ(Describe("head_of_state = 7001"), "   " + first + " becomes " + position);
  EXPECT_EQ(Describe("head_of_state = 7002"), "") << "not fit for the position";
  Run("head_of_state = 7001");
  EXPECT_EQ(Describe("head_of_state = 7001"), "") << "he holds it already";
  // No state changes between this line and the next, yet both words give a text: the tooltip
  // follows from the word alone. The two exile lines below work the same way.
  EXPECT_EQ(Describe("election = no"), "   No more elections");
  EXPECT_EQ(Describe("election = yes"), "   Elections again");
  EXPECT_EQ(Describe("election = No"), "");
  EXPECT_EQ(Describe("form_government_in_exile = yes"), "   Into exile");
  EXPECT_EQ(Describe("form_government_in_exile = no"), "   Home again");
}

TEST_F(PoliticsEffectTest, LeavingAFactionLeavesTheSidesItsLeaderLeadsFirst)
{
  // BBB joins first and so leads the axis; AAA comes second. The repeated join and the unknown
  // faction add no one, which leaves two members.
  Bbb().JoinFaction(Faction("axis"), false, false);
  Run("join_faction = axis join_faction = axis join_faction = nowhere");
  ASSERT_EQ(Aaa().GetFaction(), Faction("axis"));
  EXPECT_EQ(Faction("axis")->GetMembers().GetSize(), 2);

  // The two wars differ in who leads AAA's side: BBB, the leader of the faction, in this one, and
  // DDD, an outsider, in the next. Leaving the axis takes AAA out of the first and not the second.
  CWar* led = StartWar(CCountryTag::Find("BBB"), CCountryTag::Find("CCC"));
  led->AddAttacker(CCountryTag::Find("AAA"));
  CWar* other = StartWar(CCountryTag::Find("DDD"), CCountryTag::Find("CCC"));
  other->AddAttacker(CCountryTag::Find("AAA"));
  // Taken before the effect runs, while AAA is still a member and there is something to describe.
  const std::string line = Describe("leave_faction = axis");
  Run("leave_faction = axis");
  EXPECT_FALSE(led->IsPartOfWar(CCountryTag::Find("AAA")));
  EXPECT_TRUE(other->IsAttacker(CCountryTag::Find("AAA"))) << "a war led by another";
  EXPECT_FALSE(Aaa().HasFaction());
  EXPECT_EQ(Describe("leave_faction = axis", "BBB"), "") << "the leader's line is empty";
  EXPECT_FALSE(line.empty());
}

TEST_F(PoliticsEffectTest, AnAIStrategyBlockJoinsTheEventsGoalsAndTheFixedFlagHoldsThePersonality)
{
  Run("add_ai_strategy = { antagonize = { id = BBB value = 40 } personality = military }");
  EXPECT_EQ(Aaa().GetEventStrategy().GetAntagonism(CCountryTag::Find("BBB")), 40);
  EXPECT_EQ(Aaa().GetEventStrategy().GetPersonality(), AI_MILITARIST);
  EXPECT_EQ(Bbb().GetEventStrategy().GetAntagonism(CCountryTag::Find("AAA")), 0);
  // Values add up over the blocks: 40 and 10 give 50.
  Run("add_ai_strategy = { antagonize = { id = BBB value = 10 } }");
  EXPECT_EQ(Aaa().GetEventStrategy().GetAntagonism(CCountryTag::Find("BBB")), 50);
  EXPECT_EQ(Aaa().GetEventStrategy().GetPersonality(), AI_MILITARIST) << "a block without one keeps it";

  // This flag sits in the country's AI strategy, while the blocks above went into its separate
  // event strategy.
  Run("fixed_ai_strategy = yes");
  EXPECT_TRUE(Aaa().GetAIStrategy().IsStatic());
  Run("fixed_ai_strategy = no");
  EXPECT_FALSE(Aaa().GetAIStrategy().IsStatic());
}

TEST_F(PoliticsEffectTest, AnInvitationWaitsForThePlayersAnswerOnHisMachineAndAComputerPlayerIsAskedNothing)
{
  Aaa().JoinFaction(Faction("axis"), false, false);
  CDiplomacy& diplomacy = State().GetDiplomacy();
  struct SCase
  {
    int32_t controller;
    bool proposed;
    bool askedHere;
  };
  // Controller 0 is the computer, 1 the player on this machine and 2 a player elsewhere. For 0 no
  // proposal is left open; for 2 one is recorded; for 1 the question is also put to the player
  // here.
  for (const SCase& c : {SCase{0, false, false}, SCase{2, true, false}, SCase{1, true, true}})
  {
    // What an earlier case left open is cleared, or it would pass for the result of this one.
    diplomacy.RemoveOpenProposal(KEYWORD_FACTION_ACTION, CCountryTag::Find("AAA"), CCountryTag::Find("BBB"));
    Bbb().ClearPendingActions();
    State().SetController(CCountryTag::Find("BBB"), c.controller);
    // The scope's country is the one asked and fromCountry makes the offer, so the proposal runs
    // from AAA to BBB.
    CEventScope scope = Scope("BBB");
    scope.fromCountry = CCountryTag::Find("AAA");
    ReadEffectBlock("invite_faction = axis")->Execute(scope, 0);
    EXPECT_EQ(diplomacy.FindOpenProposal(KEYWORD_FACTION_ACTION, CCountryTag::Find("AAA"), CCountryTag::Find("BBB")) !=
                  nullptr,
              c.proposed)
        << "controller " << c.controller;
    EXPECT_EQ(Bbb().GetPendingActions().GetSize(), c.askedHere ? 1 : 0) << "controller " << c.controller;
  }
  Bbb().ClearPendingActions();
  // The parts are swapped: AAA, already in the axis, is now the one asked, with a player on this
  // machine to answer.
  CEventScope member = Scope("AAA");
  member.fromCountry = CCountryTag::Find("BBB");
  State().SetController(CCountryTag::Find("AAA"), 1);
  ReadEffectBlock("invite_faction = axis")->Execute(member, 0);
  EXPECT_TRUE(Aaa().GetPendingActions().IsEmpty()) << "a member is not invited";
  ReadEffectBlock("influence = axis")->Execute(member, 0);
  ASSERT_EQ(Aaa().GetPendingActions().GetSize(), 1) << "influence is made for a member too";
  EXPECT_EQ(Aaa().GetPendingActions().GetHeadData()->GetKindKeyword(), KEYWORD_INFLUENCE);
  EXPECT_TRUE(Aaa().GetPendingActions().GetHeadData()->GetValue());
  Aaa().ClearPendingActions();
}

TEST_F(PoliticsEffectTest, APartyIsOutlawedAndRecalledAsThePlayersCommandDoesIt)
{
  // "nobody" is the key of no party and has to be passed over without disturbing the first entry.
  Run("outlaw_party = fascist outlaw_party = nobody");
  EXPECT_TRUE(Aaa().GetPopularity().IsOutlawed(m_Fascist->GetIndex()));
  EXPECT_TRUE(Aaa().GetElectionFlag(1)) << "the outlaw lock";
  EXPECT_FALSE(Bbb().GetPopularity().IsOutlawed(m_Fascist->GetIndex()));
  Run("recall_party = fascist");
  EXPECT_FALSE(Aaa().GetPopularity().IsOutlawed(m_Fascist->GetIndex()));
}

TEST_F(PoliticsEffectTest, DescriptionsNameTheNewChoiceAndSayNothingWhereNothingChanges)
{
  const ScopedTexts texts("GOV_CHANGE;Government: $GOV$;\nmonarchy;Monarchy;\n"
                          "REPLACE_LAW_EFFECT;Press: $NEWLAW$;\nsecond;Censored;\n"
                          "JOIN_FACTION_EFFECT;Joins $FACTION$;\naxis;the Axis;\n"
                          "START_ELECTION_EFFECT;Elections in $COUNTRY$;\n"
                          "INFLUENCE_EFFECT;$FACTION$ courts $COUNTRY$;\nINVITE_FACTION_EFFECT;$FACTION$ invites;\n");
  EXPECT_EQ(Describe("government = monarchy"), "   Government: \xA7YMonarchy\xA7W");
  EXPECT_EQ(Describe("government = republic"), "") << "its government already";
  EXPECT_EQ(Describe("government = REB"), "");
  EXPECT_EQ(Describe("press_laws = second"), "   Press: \xA7YCensored\xA7W");
  EXPECT_EQ(Describe("press_laws = martial"), "");
  EXPECT_EQ(Describe("join_faction = axis"), "   Joins \xA7Ythe Axis\xA7W");
  EXPECT_EQ(Describe("start_election = BBB"), std::string("   Elections in \xA7Y") + CCountryTag::Find("BBB").GetName().GetCharPtr() + "\xA7W");
  EXPECT_EQ(Describe("influence = axis"), "   \xA7Ythe Axis\xA7W courts \xA7YAAA\xA7W");
  // Once AAA is in the axis, joining and inviting have nothing to say, while the influence line
  // reads as it did before.
  Run("join_faction = axis");
  EXPECT_EQ(Describe("join_faction = axis"), "");
  EXPECT_EQ(Describe("invite_faction = axis"), "") << "a member";
  EXPECT_EQ(Describe("influence = axis"), "   \xA7Ythe Axis\xA7W courts \xA7YAAA\xA7W");
}
} // namespace
