/*
 * Holds elections and updates triggered modifiers on a small hand-made world and checks the
 * outcome. The fixture loads defines, ideologies, laws and countries into shared singletons, so
 * set-up and tear-down must mirror each other for the next test to start fresh. An election test
 * fixes the randomness define, sets the popularity, calls HoldElection on AAA and reads back the
 * ruling party, laws, date and messages. The triggered modifier tests build on the same fixture
 * and steer their triggers through flags, calling UpdateTriggeredModifiers once per simulated day.
 * Results are exact because the random generator is reseeded from known seeds.
 */
#include "country/country.h"

#include "config/defines.h"
#include "core/random.h"
#include "country/triggeredmodifier.h"
#include "files/virtualfilesystem.h"
#include "lua/luainterface.h"
#include "messages/messagehandler.h"
#include "modifier/modifierdefinition.h"
#include "politics/ideology.h"
#include "politics/minister.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/ideologies.h"
#include "support/politicsgroups.h"
#include "support/recordingtrigger.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Three parties ("left", "right", "centre"), two law groups and the countries AAA, BBB and the rebels, with the
// sample world's defines current.
class ElectionsTest : public ::testing::Test
{
protected:
  // The order matters: the laws name the ideology "left", and the countries need the law groups,
  // so ideologies come first, then groups, then countries.
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    CModifierDefinition::DestroyAll();
    CModifierDefinition::CreateAll();
    CIdeologyDataBase& ideologies = LoadIdeologies("parties = { left = { } right = { } centre = { } }");
    m_Left = ideologies.GetIdeology(CString("left"));
    m_Right = ideologies.GetIdeology(CString("right"));
    m_Centre = ideologies.GetIdeology(CString("centre"));
    // The countries size their law slots to the groups there are when they are made.
    SetTestPoliticsCondition("never", [](const CCountry&) { return false; });
    // press_law gives the elections something to choose from: one law that is never triggered, one
    // for the left alone and one open to both parties. army_law has no admissible alternative to
    // volunteers. The two groups get indices 1 and 2, since index 0 is the null group.
    AddPoliticsGroups({{POLITICS_LAWS,
                        "press_law",
                        {"free_press", "state_press = { allow = { test_condition = never } }",
                         "censored_press = { ideology = { left } }", "open_press"}},
                       {POLITICS_LAWS, "army_law", {"volunteers", "conscripts = { allow = { test_condition = never } }"}}});
    m_Press = FindGroup(POLITICS_LAWS, "press_law");
    m_Army = FindGroup(POLITICS_LAWS, "army_law");

    CCountryDataBase& table = MakeCountryTable({"AAA", "BBB", "REB"});
    // The election stamps this date on the country and reports its year, so the tests expecting
    // 1938 depend on it.
    State().SetCurrentDate(CTorDate::FromText("1938.6.1.12"));
    // Index 0 is the null country, which is reset along with the named ones.
    for (int32_t index = 0; index < table.GetCountryCount(); ++index)
      Country(index).Reset();
    for (const char* type : {"ELECTIONRESULTS", "TRIGMOD", "TRIGMODLOST"})
      CMessageHandler::Get().AddMessageType(CString(type));
    SetRandomSeed(1);
    SeedRandom();
  }

  void TearDown() override
  {
    // The countries are reset first, while the ideologies, laws and triggered modifiers they refer
    // to still exist. The databases follow, and the defines go too because SetElectionRandomness
    // alters them in place.
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    DestroyPoliticsDatabases();
    CIdeologyDataBase::DestroyInstance();
    DestroyTriggeredModifiers();
    CMessageHandler::DestroyInstance();
    CModifierDefinition::DestroyAll();
    DestroyDefines();
    ReleaseLuaAIState();
    VirtualFileSystem::Shutdown();
  }

  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  // AAA has index 1 because the null country takes index 0 ahead of the named tags. BBB is
  // therefore 2 and REB 3.
  static CCountry& Aaa() { return Country(1); }
  static const CMessageHandler::MessageQueue& Messages() { return CMessageHandler::Get().GetHandledMessages(); }

  // The country section's slots as they are, with the election randomness replaced.
  static void SetElectionRandomness(int32_t raw)
  {
    // The section is read by position, so the slots before the randomness are written out again
    // with their present values and the new one lands in its own place. The raw number is in
    // thousandths: 20000 is written as 20.
    std::string text = "country = {";
    for (int32_t slot = 0; slot < DEFINE_COUNTRY_ELECTION_RANDOMNESS; ++slot)
      text += std::string(" ") + CString(GetDefines()->GetCountry(static_cast<ECountryDefine>(slot))).GetBuffer();
    text += std::string(" ") + CString(CFixedPoint::FromRaw(raw)).GetBuffer() + " }";
    // This changes the defines the whole process shares, not a copy, so a value stays in force
    // until the next call or until TearDown destroys them.
    const_cast<CDefines*>(GetDefines())->ReadFile(*MakeReader(text));
    ASSERT_EQ(GetDefines()->GetCountry(DEFINE_COUNTRY_ELECTION_RANDOMNESS).GetRaw(), raw);
  }

  // Left and right in the given thousandths of popularity, the centre none, left ruling.
  void SetPopularity(int32_t left, int32_t right)
  {
    // Clearing first leaves the centre at zero whatever an earlier round stored.
    CIdeologyData& popularity = Aaa().GetPopularity();
    popularity.Clear();
    popularity.SetValue(m_Left->GetIndex(), CFixedPoint::FromRaw(left));
    popularity.SetValue(m_Right->GetIndex(), CFixedPoint::FromRaw(right));
    // Left is put back in power on each call, so a win by the right is a real change of party. A
    // test that wants another ruler must set it after this call.
    Aaa().SetRulingIdeology(*m_Left);
  }

  const CIdeology* m_Left = nullptr;
  const CIdeology* m_Right = nullptr;
  const CIdeology* m_Centre = nullptr;
  // As a member it is built before SetUp runs and lives until after TearDown, so it spans the
  // whole life of the laws that use test_condition.
  CTestPoliticsConditions m_Conditions;
  const CPoliticsGroup* m_Press = nullptr;
  const CPoliticsGroup* m_Army = nullptr;
};

// With every factor 1 the weights are the popularities themselves, 40 against 60, so the right
// must win whatever the seed. Thirty seeds show that the draws have no influence.
TEST_F(ElectionsTest, AtRandomnessOneThePopularityAloneDecides)
{
  SetElectionRandomness(1000);
  for (int32_t seed = 1; seed <= 30; ++seed)
  {
    SetRandomSeed(seed);
    SeedRandom();
    SetPopularity(40000, 60000);
    Aaa().HoldElection(false);
    EXPECT_EQ(&Aaa().GetRulingIdeology(), m_Right) << "seed " << seed;
    // SeedRandom comes just before the election in each round, so the count covers this election's
    // draws alone. The centre has no popularity and still uses up a draw, which keeps the random
    // sequence independent of how popular a party is.
    EXPECT_EQ(GetRandomCount(), 3) << "one draw per party, the empty one too";
  }
  // Equal weights: the lower index wins.
  SetPopularity(50000, 50000);
  // The right is made the ruler so that a win by the left at 50 against 50 comes from the tie rule
  // and not from the ruling party staying on.
  Aaa().SetRulingIdeology(*m_Right);
  Aaa().HoldElection(false);
  EXPECT_EQ(&Aaa().GetRulingIdeology(), m_Left);
}

TEST_F(ElectionsTest, AtRandomnessTwentyEachPopularityIsMultipliedByItsDrawnWholeFactor)
{
  SetElectionRandomness(20000);
  int32_t leftWins = 0;
  int32_t rightWins = 0;
  for (int32_t seed = 1; seed <= 40; ++seed)
  {
    SetRandomSeed(seed);
    SeedRandom();
    // The draws the election makes, in party order: factor 1 + (draw mod 2000) / 100.
    SMersenneState expected;
    // A separate generator with the same seed foretells the draws without using up any of the
    // game's own. The third draw, for the centre, is left out because a popularity of zero stays
    // zero under any factor.
    expected.Seed(seed);
    // The remainder runs from 0 to 1999 and the whole-number division turns it into 0 to 19, so
    // the factor lies between 1 and 20. A draw of 1234 gives 12 and thus the factor 13. Two
    // statements keep the draws in party order.
    const int32_t leftFactor = 1 + expected.Draw() % 2000 / 100;
    const int32_t rightFactor = 1 + expected.Draw() % 2000 / 100;
    ASSERT_GE(leftFactor, 1);
    ASSERT_LE(rightFactor, 20);
    // Equality counts for the left, which has the lower index. Factors 3 and 2 give 120 against
    // 120, and the left wins.
    const bool leftWinning = 40 * leftFactor >= 60 * rightFactor;

    SetPopularity(40000, 60000);
    Aaa().HoldElection(false);
    EXPECT_EQ(&Aaa().GetRulingIdeology(), leftWinning ? m_Left : m_Right)
        << "seed " << seed << ": " << leftFactor << " against " << rightFactor;
    ++(leftWinning ? leftWins : rightWins);
    // The factors weigh the parties for this election alone: a left popularity of 40 is still 40
    // afterwards, whoever won.
    EXPECT_EQ(Aaa().GetPopularity().GetValue(m_Left->GetIndex()), CFixedPoint(40)) << "popularity is not changed";
  }
  // Without wins on both sides the comparison above would say little about the factors, since the
  // larger party would also win if they were ignored.
  EXPECT_GT(leftWins, 0) << "the seeds should show the smaller party winning too";
  EXPECT_GT(rightWins, 0);
}

TEST_F(ElectionsTest, RandomnessBelowTheLeastMakesEveryFactorOne)
{
  // In thousandths these are 0.01, 0.009, 0.005, 0 and -2. Zero and negative values must still
  // give a usable factor, and with the factors at 1 the right wins by 60 to 40.
  for (const int32_t raw : {10, 9, 5, 0, -2000})
  {
    SetElectionRandomness(raw);
    for (int32_t seed = 1; seed <= 10; ++seed)
    {
      SetRandomSeed(seed);
      SeedRandom();
      SetPopularity(40000, 60000);
      Aaa().HoldElection(false);
      EXPECT_EQ(&Aaa().GetRulingIdeology(), m_Right) << "randomness " << raw << ", seed " << seed;
    }
  }
}

TEST_F(ElectionsTest, AnElectionWithoutAChangeStillDatesItselfAndClearsTheSecondFlag)
{
  SetElectionRandomness(1000);
  SetPopularity(40000, 60000);
  // This has to follow SetPopularity, which puts the left in power. The right then both rules and
  // wins, so no change of party takes place.
  Aaa().SetRulingIdeology(*m_Right);
  Aaa().SetElectionFlag(0, true);
  Aaa().SetElectionFlag(1, true);
  // A country that has held no election carries the default date, so the later comparison with the
  // current date proves that HoldElection wrote it.
  ASSERT_EQ(Aaa().GetLastElection(), CTorDate());

  Aaa().HoldElection(false);
  EXPECT_EQ(&Aaa().GetRulingIdeology(), m_Right);
  EXPECT_EQ(Aaa().GetLastElection(), State().GetCurrentDate());
  EXPECT_FALSE(Aaa().GetElectionFlag(1));
  EXPECT_TRUE(Aaa().GetElectionFlag(0)) << "the first flag is not the election's";

  Aaa().Reset();
  EXPECT_FALSE(Aaa().GetElectionFlag(0)) << "a new game starts without flags";
}

// From free_press the search passes state_press, whose condition is false. Under the right it also
// passes censored_press and ends at open_press; under the left it stops at censored_press. In the
// second case the left ruled already, so laws are chosen anew even when the ruling party stays.
TEST_F(ElectionsTest, EachLawGroupButTheFirstTakesTheFirstOtherLawAllowedAndTriggered)
{
  SetElectionRandomness(1000);
  struct SCase
  {
    const char* name;
    int32_t left;
    int32_t right;
    const char* press;
  };
  const SCase cases[] = {
      // state_press is never triggered; censored_press lists only the left.
      {"the right skips a law only the left may hold", 40000, 60000, "open_press"},
      {"the left takes the first allowed one", 60000, 40000, "censored_press"},
  };
  for (const SCase& c : cases)
  {
    // The null group's slot holds a law here only to show that the elections leave it.
    Aaa().SetPoliticsChoice(POLITICS_LAWS, 0, *m_Army->FindChoice(CString("conscripts")));
    // The slots are set afresh for each case because the election before it has replaced the press
    // law.
    Aaa().SetPoliticsChoice(POLITICS_LAWS, 1, *m_Press->FindChoice(CString("free_press")));
    Aaa().SetPoliticsChoice(POLITICS_LAWS, 2, *m_Army->FindChoice(CString("volunteers")));
    SetPopularity(c.left, c.right);
    Aaa().HoldElection(false);
    EXPECT_EQ(Aaa().GetLawFromIndex(1).GetKey(), CString(c.press)) << c.name << ": the current law is left even "
                                                                      "though it would still be allowed";
    EXPECT_EQ(Aaa().GetLawFromIndex(0).GetKey(), CString("conscripts")) << c.name << ": group 0 is left alone";
    EXPECT_EQ(Aaa().GetLawFromIndex(2).GetKey(), CString("volunteers")) << c.name << ": no admissible other law";
  }
}

TEST_F(ElectionsTest, OnlyTheElectionOfThePlayersCountryIsReported)
{
  SetElectionRandomness(1000);
  SetPopularity(40000, 60000);
  Aaa().HoldElection(false);
  EXPECT_TRUE(Messages().empty());

  // The first election brought the right to power. Setting the popularity again restores the left,
  // so PREVIOUS_PARTY and WINNING_PARTY differ in the message.
  SetPopularity(40000, 60000);
  Aaa().HoldElection(true);
  ASSERT_EQ(Messages().size(), 1u);
  const CMessage& message = Messages().front();
  EXPECT_EQ(message.GetType()->GetName(), CString("ELECTIONRESULTS"));
  EXPECT_EQ(message.GetType()->GetLayout(), CMessageType::LAYOUT_ELECTION_RESULT);
  EXPECT_TRUE(message.GetFirstCountry().IsNull());
  EXPECT_TRUE(message.GetSecondCountry().IsNull());
  ASSERT_NE(message.FindTextVariable("PREVIOUS_PARTY"), nullptr);
  EXPECT_EQ(*message.FindTextVariable("PREVIOUS_PARTY"), m_Left->GetPartyName(Aaa().GetCountryTag()));
  ASSERT_NE(message.FindTextVariable("WINNING_PARTY"), nullptr);
  EXPECT_EQ(*message.FindTextVariable("WINNING_PARTY"), m_Right->GetPartyName(Aaa().GetCountryTag()));
  ASSERT_NE(message.FindTextVariable("ELECTION_YEAR"), nullptr);
  EXPECT_EQ(*message.FindTextVariable("ELECTION_YEAR"), CString("1938"));
  // The result as it was drawn (every factor 1 at this randomness), kept apart from the country's popularity.
  ASSERT_NE(message.GetResult(), nullptr);
  SetPopularity(10000, 90000);
  EXPECT_EQ(message.GetResult()->GetValue(m_Left->GetIndex()), CFixedPoint(40));
  EXPECT_EQ(message.GetResult()->GetValue(m_Right->GetIndex()), CFixedPoint(60));
}

// --- Triggered modifiers ---

class TriggeredModifiersTest : public ElectionsTest
{
protected:
  // The base set-up must run first, as it makes the countries and message types used here.
  // Blockade is added before boom, which fixes the table order. The triggers capture the fixture
  // and read its flags at each evaluation; the inherited TearDown destroys the modifiers while the
  // fixture is still alive.
  void SetUp() override
  {
    ElectionsTest::SetUp();
    CTriggeredModifierTable& table = *GetTriggeredModifiers();
    m_Blockade = table.Add(CString("blockade"));
    RecordingTrigger::AddTo(m_Blockade->GetTrigger(), "blockade",
                            [this](const CEventScope& scope) { return m_Holds[scope.country.GetIndex()]; });
    m_Boom = table.Add(CString("boom"));
    RecordingTrigger::AddTo(m_Boom->GetTrigger(), "boom", [this](const CEventScope&) { return m_BoomHolds; });
    // The potential is a second condition beside the trigger. It holds for index 1 alone, so boom
    // can reach AAA but not BBB, even while m_BoomHolds is true.
    RecordingTrigger::AddTo(m_Boom->GetPotential(), "first",
                            [](const CEventScope& scope) { return scope.country.GetIndex() == 1; });
    // The local country is the player's, which makes AAA the one whose gains and losses are
    // reported.
    State().SetLocalCountry(Aaa().GetCountryTag());
  }

  // Gives the type and modifier name of each handled message in order, such as "TRIGMOD" followed
  // by the name. Each message in the queue must carry a NAME variable, because the pointer is used
  // without a check.
  std::vector<std::string> MessageNames() const
  {
    std::vector<std::string> names;
    for (const CMessage& message : Messages())
      names.push_back(std::string(message.GetType()->GetName().GetBuffer()) + " " +
                      message.FindTextVariable("NAME")->GetBuffer());
    return names;
  }

  CTriggeredModifier* m_Blockade = nullptr;
  CTriggeredModifier* m_Boom = nullptr;
  // Blockade's answer by country index: the null country, AAA, BBB and REB. The null country's
  // entry is true from the start, so its trigger alone would not keep the modifier away.
  bool m_Holds[4] = {true, false, false, false};
  bool m_BoomHolds = false;
};

TEST_F(TriggeredModifiersTest, AModifierHoldingTwoDaysIsReportedOnceAndItsLossOnceToThePlayerOnly)
{
  CCountry& bbb = Country(2);
  m_Holds[1] = m_Holds[2] = true;
  // The second day repeats the first with nothing changed. Two countries over two days make four
  // updates but a single message, AAA's on the first day.
  for (int32_t day = 0; day < 2; ++day)
  {
    Aaa().UpdateTriggeredModifiers();
    bbb.UpdateTriggeredModifiers();
  }
  ASSERT_EQ(MessageNames(), (std::vector<std::string>{"TRIGMOD " + std::string(m_Blockade->GetName().GetBuffer())}));
  const CMessage& gained = Messages().front();
  EXPECT_EQ(*gained.FindTextVariable("EFFECT"), m_Blockade->BuildFullTooltip());
  EXPECT_EQ(*gained.FindTextVariable("EXPLANATION"), m_Blockade->GetDescription());
  EXPECT_NE(gained.FindTextVariable("MESSENGER"), nullptr);
  EXPECT_EQ(Aaa().GetGlobalModifierSources().GetSize(), 1);
  EXPECT_EQ(bbb.GetGlobalModifierSources().GetSize(), 1) << "an AI country gains it silently";

  m_Holds[1] = m_Holds[2] = false;
  for (int32_t day = 0; day < 2; ++day)
  {
    Aaa().UpdateTriggeredModifiers();
    bbb.UpdateTriggeredModifiers();
  }
  // Four more updates add one message, the loss for AAA, which brings the total to two.
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages().back().GetType()->GetName(), CString("TRIGMODLOST"));
  EXPECT_EQ(*Messages().back().FindTextVariable("NAME"), m_Blockade->GetName());
  EXPECT_EQ(Messages().back().FindTextVariable("EXPLANATION"), nullptr);
  EXPECT_TRUE(Aaa().GetGlobalModifierSources().IsEmpty());
  EXPECT_TRUE(bbb.GetGlobalModifierSources().IsEmpty());
}

TEST_F(TriggeredModifiersTest, GainsComeInTableOrderAndNeedThePotentialAsWellAsTheTrigger)
{
  CCountry& bbb = Country(2);
  m_BoomHolds = true;
  m_Holds[2] = true;
  bbb.UpdateTriggeredModifiers();
  ASSERT_EQ(bbb.GetGlobalModifierSources().GetSize(), 1) << "boom's potential is AAA's alone";
  EXPECT_EQ(bbb.GetGlobalModifierSources().GetHeadData(), m_Blockade);

  // Boom comes first, then blockade: the list keeps the order they came in, the table's order within a day.
  Aaa().UpdateTriggeredModifiers();
  m_Holds[1] = true;
  Aaa().UpdateTriggeredModifiers();
  std::vector<CTriggeredModifier*> sources;
  for (CTriggeredModifier* modifier : Aaa().GetGlobalModifierSources())
    sources.push_back(modifier);
  // On AAA's first update blockade did not hold, so boom entered alone and blockade followed on
  // the next. A list rebuilt in table order would have blockade first.
  EXPECT_EQ(sources, (std::vector<CTriggeredModifier*>{m_Boom, m_Blockade}));

  // The null country never takes any.
  m_Holds[0] = true;
  Country(0).UpdateTriggeredModifiers();
  EXPECT_TRUE(Country(0).GetGlobalModifierSources().IsEmpty());

  Aaa().Reset();
  EXPECT_TRUE(Aaa().GetGlobalModifierSources().IsEmpty()) << "a new game starts without any";
}

TEST_F(TriggeredModifiersTest, TheModifiersInForceAddToTheGlobalModifier)
{
  m_Blockade->ReadFile(*MakeReader("infrastructure = 0.25\n"));
  const auto slot = static_cast<ModifierType>(CModifierDefinition::FindByName("infrastructure")->GetIndex());
  // The value before the gain is taken as a baseline, so the test does not depend on what else
  // feeds the global modifier.
  Aaa().RecomputeModifiers();
  const CFixedPoint before = Aaa().GetGlobalModifier().GetValueFlexible(slot);

  m_Holds[1] = true;
  // The update decides which modifiers are in force and the recomputation then adds them up, so
  // the two calls must come in this order. The value 0.25 is 250 in thousandths.
  Aaa().UpdateTriggeredModifiers();
  Aaa().RecomputeModifiers();
  EXPECT_EQ(Aaa().GetGlobalModifier().GetValueFlexible(slot), before + CFixedPoint::FromRaw(250));
  EXPECT_TRUE(Aaa().GetGlobalModifier().GetContributors().Contains(m_Blockade));

  m_Holds[1] = false;
  Aaa().UpdateTriggeredModifiers();
  Aaa().RecomputeModifiers();
  EXPECT_EQ(Aaa().GetGlobalModifier().GetValueFlexible(slot), before);
}
} // namespace
