/*
 * Runs short effect scripts about war, claims and the control of a province, and checks both what
 * they change and how they describe themselves. The war tests parse a script against a scope
 * holding the acting country and the one that "from" stands for; Run executes it, while Describe
 * only formats its text. Results are read back from the relations and active wars of the shared
 * game state, so wars are ended before and after each test. The province test builds its scope by
 * hand, because its effect acts on the province set there.
 */
#include "effect/wareffects.h"

#include "diplomacy/diplomacystatus.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "source/diplomacy/diplomacyworld.h"
#include "source/map/sampleworld.h"
#include "support/onactionrecorder.h"
#include "support/recordingeffect.h"
#include "support/scopedtexts.h"
#include "support/wars.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Five countries at peace, each owning land, and the rebels; the declarations' messages and hooks are known.
class WarEffectTest : public DiplomacyWorldTest
{
protected:
  void SetUp() override
  {
    // A fatal failure in the base SetUp only returns from that function; the macro makes this one
    // stop as well, instead of going on with a half-made world.
    ASSERT_NO_FATAL_FAILURE(DiplomacyWorldTest::SetUp());
    MakeCountryTable({"AAA", "BBB", "CCC", "DDD", "EEE", "REB"});
    EndEveryWar();
    // TearDown destroys the message handler, so the types have to be registered again for each
    // test.
    for (const char* type : {"WEDECLWAR", "DECLWAR", "DECLWAROTHER", "FACTIONWAROFF", "FACTIONWARDEF"})
      CMessageHandler::Get().AddMessageType(CString(type));
    for (const char* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
    {
      Country(letters).SetDiploInfluence(CFixedPoint(20));
      // The tag's index stands in as a province id, which gives each country a different one; REB
      // is left without land.
      Country(letters).GetOwnedProvinceList().Append(Tag(letters).GetIndex());
    }
    m_OnActions = std::make_unique<OnActionRecorder>(std::vector<std::string>{"on_war_first", "on_war"});
  }
  void TearDown() override
  {
    // The recorder and the wars go first, while the countries of the base fixture still exist.
    m_OnActions.reset();
    EndEveryWar();
    CMessageHandler::DestroyInstance();
    DiplomacyWorldTest::TearDown();
  }
  static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
  // Without a second argument "from" is the null country, "---".
  static CEventScope Scope(const char* self, const char* from = "---")
  {
    CEventScope scope;
    scope.country = Tag(self);
    scope.fromCountry = Tag(from);
    return scope;
  }
  static void Run(const std::string& script, const char* self, const char* from = "---")
  {
    CEventScope scope = Scope(self, from);
    ReadEffectBlock(script)->Execute(scope, 0);
  }
  // The text starts empty, so an empty result means that no effect of the script wrote anything.
  static std::string Describe(const std::string& script, const char* self, const char* from = "---")
  {
    CEventScope scope = Scope(self, from);
    CString out;
    ReadEffectBlock(script)->FormatDescription(out, scope, 0, CString(), 0);
    return out.GetCharPtr();
  }
  static CWar* WarOf(const char* first, const char* second) { return Status(first, second).GetWar(); }
  static int32_t Wars() { return State().GetActiveWars().GetSize(); }

  std::unique_ptr<OnActionRecorder> m_OnActions;
};

TEST_F(WarEffectTest, WarAndLimitedWarDeclareOnceAndNeverWithTheRebelsOrTheNullCountry)
{
  Run("war = BBB", "AAA");
  ASSERT_NE(WarOf("AAA", "BBB"), nullptr);
  EXPECT_FALSE(WarOf("AAA", "BBB")->IsLimited());
  EXPECT_EQ(Side(WarOf("AAA", "BBB")->GetAttackers()), "AAA");
  EXPECT_EQ(m_OnActions->GetFired().size(), 2u) << "a declaration's hooks";

  // Both statements run in one block: the first meets the war already declared, the second names
  // the scope's own country.
  Run("war = BBB war = AAA", "AAA");
  EXPECT_EQ(Wars(), 1) << "at war already, and never on itself";

  Run("limited_war = CCC", "AAA");
  ASSERT_NE(WarOf("AAA", "CCC"), nullptr);
  EXPECT_TRUE(WarOf("AAA", "CCC")->IsLimited());

  // Here "yes" resolves to DDD, not to EEE, so the count stays at the two wars of AAA; "from" in
  // the next run does reach EEE and makes the third.
  Run("limited_war = yes", "DDD", "EEE");
  EXPECT_EQ(Wars(), 2) << "yes is the scope's own country";
  Run("limited_war = from", "DDD", "EEE");
  EXPECT_NE(WarOf("DDD", "EEE"), nullptr);

  // ZZZ is not in the table made by SetUp, and "from" is the null country because Run gets no
  // third argument.
  Run("war = REB limited_war = REB war = ZZZ war = from", "BBB");
  Run("war = BBB", "REB");
  Run("war = BBB", "---");
  EXPECT_EQ(Wars(), 3) << "no war with or by the rebels, nor with the null country";
}

TEST_F(WarEffectTest, ALimitedDefensiveWarIsDeclaredOnceAndOnlyForACountryThatIsFought)
{
  Run("limited_defensive_war = CCC", "AAA");
  EXPECT_EQ(Wars(), 0) << "nobody fights CCC";

  StartWar(Tag("BBB"), Tag("CCC"));
  StartWar(Tag("DDD"), Tag("CCC"));
  Run("limited_defensive_war = CCC", "AAA");
  ASSERT_EQ(Wars(), 3);
  // A new war is added at the end of the list, so the tail is the one just declared, after the two
  // started by hand.
  const CWar* war = State().GetActiveWars().GetTailData();
  EXPECT_TRUE(war->IsDefensiveLimited());
  EXPECT_EQ(Side(war->GetAttackers()), "AAA");
  EXPECT_EQ(Side(war->GetDefenders()), "BBB DDD") << "every enemy of CCC in one war";

  // AAA now fights both BBB and DDD, so no enemy of CCC is left to declare on.
  Run("limited_defensive_war = CCC", "AAA");
  EXPECT_EQ(Wars(), 3) << "a second run opens no empty war";
}

TEST_F(WarEffectTest, JoinWarTakesTheTargetsSideInEachOfItsWars)
{
  CWar* attacked = StartWar(Tag("BBB"), Tag("CCC"));
  CWar* defended = StartWar(Tag("DDD"), Tag("BBB"));
  CWar* elsewhere = StartWar(Tag("EEE"), Tag("DDD"));
  // Taken after the wars have started, so that the difference counts only the refreshes of
  // joining: one for CCC and one for DDD.
  const int32_t refreshes = Country("AAA").GetRelationRefreshCount();

  Run("join_war = BBB", "AAA");

  EXPECT_EQ(Side(attacked->GetAttackers()), "BBB AAA");
  EXPECT_EQ(Side(defended->GetDefenders()), "BBB AAA");
  EXPECT_FALSE(elsewhere->IsPartOfWar(Tag("AAA")));
  EXPECT_EQ(Country("AAA").GetRelationRefreshCount(), refreshes + 2) << "once for each enemy of the target";

  Run("join_war = BBB join_war = AAA join_war = ---", "AAA");
  EXPECT_EQ(Side(attacked->GetAttackers()), "BBB AAA") << "joined once";
}

TEST_F(WarEffectTest, EndWarTakesTheTargetAndItsVassalsOutAndLeavesThisCountryAndItsAlliesIn)
{
  CWar* war = StartWar(Tag("AAA"), Tag("BBB"));
  war->AddAttacker(Tag("EEE"));
  war->AddDefender(Tag("CCC"));
  war->AddDefender(Tag("DDD"));
  Country("BBB").GetVassals().Append(Tag("CCC"));

  // A vassal can be taken out alone: CCC leaves, its overlord BBB stays, and it is EEE, not the
  // war's first attacker, that ends it.
  Run("end_war = CCC", "EEE");
  EXPECT_EQ(Side(war->GetDefenders()), "BBB DDD");
  // Sets CCC up again as vassal and defender, so that the next run has a vassal to take out along
  // with BBB.
  Country("BBB").GetVassals().Append(Tag("CCC"));
  war->AddDefender(Tag("CCC"));

  // BBB and CCC leave together, but the war goes on because DDD still defends against AAA and EEE.
  Run("end_war = BBB", "AAA");
  EXPECT_EQ(Side(war->GetAttackers()), "AAA EEE");
  EXPECT_EQ(Side(war->GetDefenders()), "DDD");
  EXPECT_EQ(WarOf("AAA", "BBB"), nullptr);
  EXPECT_EQ(WarOf("EEE", "CCC"), nullptr);

  Run("end_war = CCC", "AAA");
  EXPECT_EQ(Side(war->GetDefenders()), "DDD") << "no war between them, nothing";
}

TEST_F(WarEffectTest, ClaimsGoFromThisCountryToTheTargetOrBack)
{
  struct SCase
  {
    const char* script;
    const char* claimant;
    const char* claimed;
  };
  // The two effects point in opposite directions: casus_belli gives the scope's country a claim on
  // the target, add_casus_belli gives the target one on the scope's country. The last case targets
  // AAA itself and expects no claim at all.
  for (const SCase& c : {SCase{"casus_belli = BBB", "AAA", "BBB"}, SCase{"add_casus_belli = BBB", "BBB", "AAA"},
                         SCase{"casus_belli = from", "AAA", "CCC"}, SCase{"add_casus_belli = yes", "AAA", "AAA"}})
  {
    EndEveryWar();
    // Clears the claims of the case before. The loop ends only because EndRelation takes the head
    // out of the list it reads.
    for (const char* a : {"AAA", "BBB", "CCC"})
      for (const char* b : {"AAA", "BBB", "CCC"})
        while (a != b && Status(a, b).HasCasusBelli())
          Register().EndRelation(Status(a, b).GetCasusBelliList().GetHeadData());
    Run(c.script, "AAA", "CCC");
    // Goes through all nine ordered pairs, so a claim in the wrong direction or on a third country
    // fails too.
    for (const char* a : {"AAA", "BBB", "CCC"})
      for (const char* b : {"AAA", "BBB", "CCC"})
        EXPECT_EQ(Status(a, b).HasCasusBelli(), std::string(a) == c.claimant && std::string(b) == c.claimed &&
                                                    std::string(a) != b)
            << c.script << ": " << a << " towards " << b;
  }
  Run("casus_belli = ---", "AAA");
  Run("add_casus_belli = BBB", "---");
  EXPECT_FALSE(CCountryDataBase::GetInstance()->GetCountry(0)->GetRelation(Tag("BBB")).HasCasusBelli());
  EXPECT_FALSE(Status("BBB", "AAA").HasCasusBelli());
}

TEST_F(WarEffectTest, DescriptionsNameTheTargetAndAWarThatWouldNotStartSaysNothing)
{
  // The coloured tag is itself looked up as a text key: CCC has an entry and becomes "the
  // Cascades", while BBB has none and keeps its colour codes. Each \xA7 escape ends at the Y or W;
  // a letter from A to F there would be read as part of the number.
  const ScopedTexts texts("WAR_EFFECT;War on $WHO$;\nGAIN_CB;Claim on $WHO$;\n"
                          "REV_GAIN_CB;$ACTIVE$ claims $PASSIVE$;\n\xA7YCCC\xA7W;the Cascades;\n");
  EXPECT_EQ(Describe("war = BBB", "AAA"), "   War on \xA7YBBB\xA7W");
  EXPECT_EQ(Describe("casus_belli = CCC", "AAA"), "   Claim on the Cascades");
  EXPECT_EQ(Describe("add_casus_belli = CCC", "AAA"), "   the Cascades claims \xA7YAAA\xA7W");
  StartWar(Tag("AAA"), Tag("BBB"));
  EXPECT_EQ(Describe("war = BBB", "AAA"), "");
  EXPECT_EQ(Describe("war = this", "AAA"), "");
  EXPECT_EQ(Wars(), 1) << "describing changes nothing";
}

TEST_F(WarEffectTest, JoiningAndEndingWarsNameTheEnemiesAndSayNothingWithoutAWar)
{
  const ScopedTexts texts("JOIN_WAR_EFFECT;$COUNTRY$ joins $TARGET_COUNTRY$ against $ENEMIES$;\n"
                          "END_WAR_EFFECT;$TARGET_COUNTRY$ leaves $COUNTRY$;\n"
                          "LIMITEDWAR_EFFECT;$COUNTRY$ fights $TARGET_COUNTRY$;\n"
                          "LIMITEDDEFWAR_EFFECT;$COUNTRY$ defends $TARGET_COUNTRY$;\n");
  // Takes the names from the tags, so the expectations hold whatever the countries are called.
  const auto name = [](const char* letters) { return std::string(Tag(letters).GetName().GetCharPtr()); };
  EXPECT_EQ(Describe("join_war = BBB", "AAA"), "") << "the target fights no war";
  EXPECT_EQ(Describe("end_war = BBB", "AAA"), "");
  EXPECT_EQ(Describe("limited_war = BBB", "AAA"), "   " + name("AAA") + " fights " + name("BBB"));
  // Described although nobody fights BBB yet, a case in which executing the effect declares
  // nothing.
  EXPECT_EQ(Describe("limited_defensive_war = BBB", "AAA"), "   " + name("AAA") + " defends " + name("BBB"));
  CWar* attacked = StartWar(Tag("BBB"), Tag("CCC"));
  attacked->AddDefender(Tag("EEE"));
  StartWar(Tag("DDD"), Tag("BBB"));
  // Each war once for each country of its other side: the one on CCC and EEE twice.
  const std::string enemies = name("CCC") + ", " + name("EEE") + ", " + name("DDD") + ", " + name("CCC") + ", " +
                              name("EEE");
  // The order fits a walk over the enemies CCC, DDD and EEE, naming the whole other side of the
  // war each is met in: CCC and EEE, then DDD, then CCC and EEE again.
  EXPECT_EQ(Describe("join_war = BBB", "AAA"), "   " + name("AAA") + " joins " + name("BBB") + " against " + enemies);
  // DDD attacks BBB in the second war and cannot take its side there, so only the war on CCC and
  // EEE is named, still twice.
  EXPECT_EQ(Describe("join_war = BBB", "DDD"), "   " + name("DDD") + " joins " + name("BBB") + " against " +
                                                   name("CCC") + ", " + name("EEE") + ", " + name("CCC") + ", " +
                                                   name("EEE"))
      << "not the war it fights on the other side";
  Run("join_war = BBB", "AAA");
  EXPECT_EQ(Describe("join_war = BBB", "AAA"), "") << "on the target's side everywhere";
  EXPECT_EQ(Describe("end_war = BBB", "DDD"), "   " + name("BBB") + " leaves " + name("DDD"));
}

// The sample world: AAA owns and controls 1 and 2, BBB owns 3.
class ChangeControllerTest : public SampleWorldTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(SampleWorldTest::SetUp());
    for (const char* letters : {"AAA", "BBB"})
      AddCountry(letters);
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1939.3.15.12"));
    Give(CCountryTag::Find("AAA"), {1, 2});
    Give(CCountryTag::Find("BBB"), {3});
    CCurrentGameState::GetInstance()->SetCountries(*CCountryDataBase::GetInstance());
  }
};

TEST_F(ChangeControllerTest, TheTargetControlsTheScopesProvinceAndItsOwnerStays)
{
  const ScopedTexts texts("CHANGE_CONTROLLER_EFFECT;$WHO$ holds $WHERE$;\n");
  CEventScope scope;
  scope.country = CCountryTag::Find("AAA");
  scope.SetProvince(2);
  // One parsed block serves for describing, executing and describing again, so the change in its
  // text comes from the province alone.
  const auto block = ReadEffectBlock("change_controller = BBB");
  CString line;
  block->FormatDescription(line, scope, 0, CString(), 0);
  EXPECT_EQ(std::string(line.GetCharPtr()),
            std::string("   \xA7YBBB\xA7W holds \xA7Y") + Province(2).GetName().GetCharPtr() + "\xA7W");
  block->Execute(scope, 0);
  EXPECT_EQ(Province(2).GetController(), CCountryTag::Find("BBB"));
  EXPECT_EQ(Province(2).GetOwner(), CCountryTag::Find("AAA"));
  // Control is recorded twice, on the province and in the country's list, and both have to change
  // together.
  EXPECT_TRUE(CCountryTag::Find("BBB").GetCountry()->GetControlledProvinces().Contains(2));
  CString again;
  block->FormatDescription(again, scope, 0, CString(), 0);
  EXPECT_EQ(std::string(again.GetCharPtr()), "") << "the target holds it already";

  scope.SetProvince(0);
  ReadEffectBlock("change_controller = AAA")->Execute(scope, 0);
  // Province 1 is still under AAA from SetUp, so a null target that took effect would show here.
  scope.SetProvince(1);
  ReadEffectBlock("change_controller = ---")->Execute(scope, 0);
  EXPECT_EQ(Province(1).GetController(), CCountryTag::Find("AAA")) << "never to the null country";
}
} // namespace
