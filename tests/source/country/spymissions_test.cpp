#include "country/country.h"

#include "core/random.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "espionage/spyswitches.h"
#include "messages/messagehandler.h"
#include "modifier/modifierdefinition.h"
#include "modifier/staticmodifier.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
enum : int32_t
{
  AAA = 1,
  BBB = 2,
  CCC = 3,
  DDD = 4,
};

// Card 3 can "sabotage" (3 days, chance 40) and "theft" (at once, chance 0, a certain skill gain when it works).
const char* const CARDS = "spy_card = { id = 3 gender = male skillmin = 0 skillmax = 10\n"
                          "  action = { desc = sabotage time = 3 chance = 40 effect = { set_country_flag = sabotaged } }\n"
                          "  action = { desc = theft time = 0 chance = 0 chanceskilladd = 100\n"
                          "             effect = { set_country_flag = robbed } } }\n";

// AAA (played here), BBB and DDD own a province each (1, 2 and 4); CCC owns none. AAA holds card 3 at skill 7.
// The sample world's defines: a detection chance of 0.1 per level.
class SpyMissionsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"AAA", "BBB", "CCC", "DDD"});
    for (int32_t id = 0; id <= 4; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    for (const int32_t index : {AAA, BBB, DDD})
      Country(index).GetOwnedProvinceList().Append(index);
    State().SetCurrentDate(Day(0));
    State().SetController(Tag(AAA), 1);
    for (const char* type : {"WEDOSPYACTION", "THEYDOSPYACTION", "SPIESFOUNDUS", "SPIESFOUNDTHEM"})
      CMessageHandler::Get().AddMessageType(CString(type));
    CSpyCardDatabase::AccessInstance().Load(*MakeReader(CARDS));
    auto card = std::make_unique<CSpyCard>(3);
    card->SetSkill(7);
    Country(AAA).AddSpyCard(std::move(card));
  }

  void TearDown() override
  {
    SetSpiesAlwaysSucceed(false);
    CMessageHandler::DestroyInstance();
    CSpyCardDatabase::DestroyInstance();
    DestroyStaticModifiers();
    CModifierDefinition::DestroyAll();
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }

  static CTorDate Day(int32_t day, int32_t hour = 12)
  {
    CTorDate date = CTorDate::FromText("1938.6.1.0");
    date.SetHours(date.GetHours() + day * 24 + hour);
    return date;
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  static CCountryTag Tag(int32_t index) { return Country(index).GetCountryTag(); }
  static CSpyPresence& Presence(int32_t owner, int32_t target) { return *Country(owner).GetSpyPresence(Tag(target)); }
  static CSpyCard& Card() { return *Country(AAA).FindSpyCard(3); }
  // AAA sends card 3 on the action in BBB's province 2, as the mission command does.
  static void Send(const char* action, int32_t skill = 7)
  {
    Presence(AAA, BBB).AddCard(CString(action), 3, 2, skill, Day(0));
    Presence(AAA, BBB).SetMission(SPYMISSION_SPY_ACTION);
    Card().SetOnMission(true);
    Card().SetTarget(Tag(BBB));
    Card().SetAction(CString(action));
  }
  // The generator seeded so that its first draw, or its second, modulo 100 is the value.
  static void SeedDrawing(int32_t value, int32_t draw = 1)
  {
    for (int32_t seed = 1;; ++seed)
    {
      SetRandomSeed(seed);
      SeedRandom();
      int32_t r = 0;
      for (int32_t n = 0; n < draw; ++n)
        r = NextRandom(CString("test"));
      if (r % 100 == value)
        break;
    }
    SeedRandom();
    SetRandomCount(0);
  }
  static std::vector<std::string> MessageTypes()
  {
    std::vector<std::string> types;
    for (const CMessage& message : CMessageHandler::Get().GetHandledMessages())
      types.emplace_back(message.GetType()->GetName().GetBuffer());
    return types;
  }
  static std::string Variable(const CMessage& message, const char* key)
  {
    for (const STextVariable& variable : message.GetTextVariables())
      if (variable.key == key)
        return variable.value.GetBuffer();
    return "<none>";
  }
  // Draws of the game generator the day took.
  static int32_t RunDay(int32_t day, int32_t hour = 12)
  {
    State().SetCurrentDate(Day(day, hour));
    const int32_t before = GetRandomCount();
    Country(AAA).UpdateSpyMissions();
    return GetRandomCount() - before;
  }
  CProvince& Province(int32_t id) { return *m_Provinces[static_cast<size_t>(id)]; }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};
} // namespace

TEST_F(SpyMissionsTest, TheChanceIsScaledByTheModifiersHalvedWhenExposedAndMultipliedBySkillTens)
{
  struct SCase
  {
    const char* name;
    int32_t skill;
    bool exposed;
    const char* modifiers;
    int32_t draw;
    bool success;
  } cases[] = {
      {"skill 7: below 40", 7, false, "", 39, true},
      {"skill 7: 40 fails", 7, false, "", 40, false},
      {"skill 12 doubles it", 12, false, "", 79, true},
      {"skill 12: 80 fails", 12, false, "", 80, false},
      {"exposed at skill 12: 40 / 2 x 2", 12, true, "", 39, true},
      {"exposed at skill 12: 40 fails", 12, true, "", 40, false},
      {"modifiers of -1.000 leave nothing", 7, false,
       "spy_actions_chance_modifier = { value = -0.6 } spy_chance_sabotage_modifier = { value = -0.4 }", 0, false},
      {"the action's own modifier counts by its name", 7, false, "spy_chance_sabotage_modifier = { value = 0.5 }", 59,
       true},
      {"a modifier of another action does not", 7, false, "spy_chance_theft_modifier = { value = 0.5 }", 40, false},
  };
  for (const SCase& c : cases)
  {
    Country(BBB).GetFlags().ClearFlag(CString("sabotaged"));
    Presence(AAA, BBB).ClearCards();
    Country(AAA).GetGlobalModifier().Clear();
    if (*c.modifiers != '\0')
      Country(AAA).GetGlobalModifier().ReadFile(*MakeReader(std::string("flexible_modifier = { ") + c.modifiers + " }"));
    Send("sabotage", c.skill);
    Card().SetExposed(c.exposed);
    SeedDrawing(c.draw);
    Presence(AAA, BBB).ResolveCardAction(0, Tag(AAA), Tag(BBB));
    EXPECT_EQ(Country(BBB).GetFlags().IsFlagSet(CString("sabotaged")), c.success) << c.name;
    // A success draws once more for the skill.
    EXPECT_EQ(GetRandomCount(), c.success ? 2 : 1) << c.name;
    // Either way the card comes home and the presence has no mission.
    EXPECT_FALSE(Card().IsOnMission()) << c.name;
    EXPECT_FALSE(Card().IsExposed()) << c.name;
    EXPECT_TRUE(Card().GetTarget().IsNull()) << c.name;
    EXPECT_TRUE(Card().GetAction().IsEmpty()) << c.name;
    EXPECT_EQ(Presence(AAA, BBB).GetMission(), SPYMISSION_NONE) << c.name;
    EXPECT_EQ(Presence(AAA, BBB).GetLastMissionChangeDate(), CTorDate()) << c.name;
    EXPECT_EQ(Presence(AAA, BBB).GetCardCount(), 1) << "the daily step removes the entry: " << c.name;
  }

  // The console's switch makes even a chance of 0 succeed.
  SetSpiesAlwaysSucceed(true);
  Presence(AAA, BBB).ClearCards();
  Send("theft");
  Presence(AAA, BBB).ResolveCardAction(0, Tag(AAA), Tag(BBB));
  EXPECT_TRUE(Country(BBB).GetFlags().IsFlagSet(CString("robbed")));
  EXPECT_EQ(Card().GetSkill(), 8) << "the action's skill chance of 100";
}

TEST_F(SpyMissionsTest, TheOwnerHearsOfItsActionAndAPlayedTargetOfTheOthers)
{
  SetSpiesAlwaysSucceed(true);
  Send("theft");
  Presence(AAA, BBB).ResolveCardAction(0, Tag(AAA), Tag(BBB));
  ASSERT_EQ(MessageTypes(), std::vector<std::string>{"WEDOSPYACTION"});
  const CMessage& message = CMessageHandler::Get().GetHandledMessages().front();
  EXPECT_EQ(Variable(message, "ACTOR"), "AAA");
  EXPECT_EQ(Variable(message, "RECIPIENT"), "BBB");
  EXPECT_EQ(Variable(message, "MISSION"), "theft_title");
  EXPECT_EQ(message.GetFirstCountry(), Tag(AAA));
  EXPECT_EQ(message.GetSecondCountry(), Tag(BBB));

  // DDD's action against the computer's BBB tells nobody here; against the player's AAA it does.
  auto card = std::make_unique<CSpyCard>(3);
  Country(DDD).AddSpyCard(std::move(card));
  for (const int32_t target : {BBB, AAA})
  {
    Presence(DDD, target).AddCard(CString("theft"), 3, target, 0, Day(0));
    Presence(DDD, target).ResolveCardAction(0, Tag(DDD), Tag(target));
  }
  EXPECT_EQ(MessageTypes(), (std::vector<std::string>{"WEDOSPYACTION", "THEYDOSPYACTION"}));
}

TEST_F(SpyMissionsTest, ASuccessNamesEachModifierItsActionPutsOnTheTargetBelowItsResult)
{
  CModifierDefinition::CreateAll();
  ReadStaticModifiers(*GetStaticModifiers(), *MakeReader("spy_unrest = { ic = -1 }\nspy_strike = { fort_level = -2 }\n"));
  // Card 5's action puts both modifiers on the target; a modifier only below a nested block is not named.
  CSpyCardDatabase::AccessInstance().Load(*MakeReader(
      "spy_card = { id = 5 gender = male skillmin = 0 skillmax = 10\n"
      "  action = { desc = unrest time = 0 chance = 100 effect = {\n"
      "    add_country_modifier = { name = spy_unrest duration = 30 }\n"
      "    set_country_flag = stirred\n"
      "    add_country_modifier = { name = spy_strike duration = 10 }\n"
      "    any_country = { add_country_modifier = { name = spy_unrest duration = 30 } } } } }\n"));
  Country(AAA).AddSpyCard(std::make_unique<CSpyCard>(5));
  const CStaticModifier* unrest = FindStaticModifier(*GetStaticModifiers(), CString("spy_unrest"));
  const CStaticModifier* strike = FindStaticModifier(*GetStaticModifiers(), CString("spy_strike"));
  ASSERT_NE(unrest, nullptr);
  ASSERT_NE(strike, nullptr);

  Presence(AAA, BBB).AddCard(CString("unrest"), 5, 2, 0, Day(0));
  SeedDrawing(0);
  Presence(AAA, BBB).ResolveCardAction(0, Tag(AAA), Tag(BBB));
  EXPECT_TRUE(Country(BBB).HasTimedModifier(unrest));
  EXPECT_TRUE(Country(BBB).HasTimedModifier(strike));
  EXPECT_FALSE(Country(AAA).HasTimedModifier(strike));
  EXPECT_EQ(Country(BBB).GetTimedModifiers().size(), 2u) << "a running modifier is neither renewed nor doubled";
  ASSERT_EQ(MessageTypes(), std::vector<std::string>{"WEDOSPYACTION"});
  const std::string expected = std::string("\n") + unrest->BuildFullTooltip().GetBuffer() + "\n" +
                               strike->BuildFullTooltip().GetBuffer();
  const std::string result = Variable(CMessageHandler::Get().GetHandledMessages().front(), "RESULT");
  EXPECT_EQ(result.substr(0, expected.size()), expected);
  EXPECT_FALSE(unrest->BuildFullTooltip().IsEmpty());
}

TEST_F(SpyMissionsTest, AnActionResolvesOnItsDayLeavesTheEntriesAndTheProvinceListAndFreesTheMission)
{
  SetSpiesAlwaysSucceed(true);
  Send("sabotage");
  Province(2).GetCountryTagList().Append(Tag(CCC));
  Province(2).GetCountryTagList().Append(Tag(AAA));

  EXPECT_EQ(RunDay(3, 11), 0) << "an hour early";
  EXPECT_EQ(Presence(AAA, BBB).GetCards(), std::vector<int32_t>{3});
  EXPECT_FALSE(Country(BBB).GetFlags().IsFlagSet(CString("sabotaged")));

  RunDay(3);
  EXPECT_TRUE(Country(BBB).GetFlags().IsFlagSet(CString("sabotaged")));
  EXPECT_EQ(Presence(AAA, BBB).GetCardCount(), 0);
  EXPECT_EQ(Presence(AAA, BBB).GetMission(), SPYMISSION_NONE);
  ASSERT_EQ(Province(2).GetCountryTagList().GetSize(), 1);
  EXPECT_EQ(Province(2).GetCountryTagList().GetHeadData(), Tag(CCC));

  // Two entries due on one day both resolve and both leave; an entry of no known action stays for good.
  Presence(AAA, BBB).AddCard(CString("theft"), 3, 2, 7, Day(4));
  Presence(AAA, BBB).AddCard(CString("unknown"), 4, 2, 7, Day(4));
  Presence(AAA, BBB).AddCard(CString("theft"), 3, 2, 7, Day(4));
  RunDay(5);
  EXPECT_EQ(Presence(AAA, BBB).GetCardActions(), std::vector<CString>{CString("unknown")});
  RunDay(50);
  EXPECT_EQ(Presence(AAA, BBB).GetCardCount(), 1);
}

TEST_F(SpyMissionsTest, TheStandingMissionActsOnlyWithoutCardEntriesAndNeverWhileAnActionRuns)
{
  // AAA searches BBB, where DDD's network works: one draw a day at least (BBB owns a province, so it is
  // visited). AAA's home presence keeps its own search, and nobody spies there.
  Presence(AAA, BBB).SetMission(SPYMISSION_COUNTER_ESPIONAGE);
  Presence(AAA, BBB).SetLevel(CFixedPoint(5));
  Presence(DDD, BBB).SetLevel(CFixedPoint(2));
  Presence(DDD, BBB).SetMission(SPYMISSION_MILITARY);
  EXPECT_GE(RunDay(1), 1);

  struct SCase
  {
    const char* name;
    int32_t mission;
    const char* entry;
  } cases[] = {
      {"an action running", SPYMISSION_SPY_ACTION, nullptr},
      {"an entry of no known action", SPYMISSION_COUNTER_ESPIONAGE, "unknown"},
  };
  for (const SCase& c : cases)
  {
    Presence(AAA, BBB).ClearCards();
    Presence(AAA, BBB).SetMission(static_cast<SpyMission>(c.mission));
    if (c.entry != nullptr)
      Presence(AAA, BBB).AddCard(CString(c.entry), 3, 2, 7, Day(0));
    EXPECT_EQ(RunDay(2), 0) << c.name;
  }
}

TEST_F(SpyMissionsTest, ADetectedNetworkLosesALevelAndTheCatchAtHomeIsCountedAndReported)
{
  // At home with level 10 the chance is 0.1 x 10 = 1.000: the first draw always passes, the second decides.
  Presence(AAA, AAA).SetLevel(CFixedPoint(10));
  Presence(DDD, AAA).SetLevel(CFixedPoint(3));
  Presence(DDD, AAA).SetMission(SPYMISSION_MILITARY);
  // Below 1.000 nobody is searched for; CCC owns nothing.
  Presence(BBB, AAA).SetLevel(CFixedPoint::FromRaw(999));
  Presence(CCC, AAA).SetLevel(CFixedPoint(5));

  SeedDrawing(10, 2);
  Presence(AAA, AAA).DetectSpies(Tag(AAA), Tag(AAA));
  EXPECT_EQ(GetRandomCount(), 2);
  EXPECT_EQ(Presence(DDD, AAA).GetLevel(), CFixedPoint(3)) << "a second draw of 10 finds nobody";

  SeedDrawing(9, 2);
  Presence(AAA, AAA).DetectSpies(Tag(AAA), Tag(AAA));
  EXPECT_EQ(GetRandomCount(), 2);
  EXPECT_EQ(Presence(DDD, AAA).GetLevel(), CFixedPoint(2));
  EXPECT_EQ(Country(AAA).GetSpiesCaught(), 1);
  ASSERT_EQ(MessageTypes(), std::vector<std::string>{"SPIESFOUNDUS"});
  EXPECT_EQ(Variable(CMessageHandler::Get().GetHandledMessages().front(), "WHERE"), "DDD");

  // Abroad a find is no catch at home; the spies' own player hears of it.
  Presence(BBB, DDD).SetLevel(CFixedPoint(10));
  Presence(AAA, DDD).SetLevel(CFixedPoint(4));
  Presence(AAA, DDD).SetMission(SPYMISSION_MILITARY);
  SeedDrawing(0, 2);
  Presence(BBB, DDD).DetectSpies(Tag(BBB), Tag(DDD));
  EXPECT_EQ(Presence(AAA, DDD).GetLevel(), CFixedPoint(3));
  EXPECT_EQ(Country(BBB).GetSpiesCaught(), 0);
  ASSERT_EQ(MessageTypes(), (std::vector<std::string>{"SPIESFOUNDUS", "SPIESFOUNDTHEM"}));
  EXPECT_EQ(Variable(CMessageHandler::Get().GetHandledMessages().back(), "WHERE"), "DDD");

  // With level 0 the chance is 0: the first draw is still made for each network, and no second follows.
  Presence(AAA, AAA).SetLevel(CFixedPoint());
  SeedDrawing(0, 2);
  Presence(AAA, AAA).DetectSpies(Tag(AAA), Tag(AAA));
  EXPECT_EQ(GetRandomCount(), 1);
  EXPECT_EQ(Presence(DDD, AAA).GetLevel(), CFixedPoint(2));
}

TEST_F(SpyMissionsTest, TheHomeSearchRunsDailyUnlessTheHomeMissionIsCounterEspionageWithEntries)
{
  // Each search of DDD's network draws twice (the chance is 1.000); ten finds would be needed to end it.
  Presence(AAA, AAA).SetLevel(CFixedPoint(10));
  Presence(DDD, AAA).SetLevel(CFixedPoint(10));
  Presence(DDD, AAA).SetMission(SPYMISSION_MILITARY);
  // Counter-espionage at home searches through the mission; any other mission through the day's last step.
  EXPECT_EQ(RunDay(1), 2);
  Presence(AAA, AAA).SetMission(SPYMISSION_RAISE_NATIONAL_UNITY);
  EXPECT_EQ(RunDay(1), 2);
  Presence(AAA, AAA).SetMission(SPYMISSION_COUNTER_ESPIONAGE);
  Presence(AAA, AAA).AddCard(CString("unknown"), 3, 1, 7, Day(0));
  EXPECT_EQ(RunDay(1), 0);
}

TEST_F(SpyMissionsTest, MissionsAreAllowedAtHomeAbroadOrBothAndCountAsHostileByTheTable)
{
  const CCountryTag a = Tag(AAA);
  const CCountryTag b = Tag(BBB);
  struct SCase
  {
    int32_t mission;
    bool home;
    bool abroad;
    bool hostile;
  } cases[] = {
      {SPYMISSION_NONE, false, true, false},
      {SPYMISSION_MILITARY, false, true, true},
      {SPYMISSION_BOOST_RULING_PARTY, true, true, false},
      {SPYMISSION_BOOST_OUR_PARTY, false, true, true},
      {SPYMISSION_LOWER_NEUTRALITY, true, false, true},
      {SPYMISSION_INCREASE_THREAT, false, true, true},
      {SPYMISSION_RAISE_NATIONAL_UNITY, true, false, false},
      {SPYMISSION_SPY_ACTION, true, true, true},
      {99, true, true, false},
  };
  for (const SCase& c : cases)
  {
    EXPECT_EQ(CSpyPresence::MissionAllowed(c.mission, a, a), c.home) << c.mission;
    EXPECT_EQ(CSpyPresence::MissionAllowed(c.mission, a, b), c.abroad) << c.mission;
    Presence(AAA, BBB).SetMission(static_cast<SpyMission>(c.mission));
    EXPECT_EQ(Presence(AAA, BBB).IsHostileMission(), c.hostile) << c.mission;
  }
  // Counter-espionage is hostile where the target does not count the owner a friend.
  Presence(AAA, BBB).SetMission(SPYMISSION_COUNTER_ESPIONAGE);
  EXPECT_TRUE(Presence(AAA, BBB).IsHostileMission());
  EXPECT_EQ(GetSpyMissionTitle(SPYMISSION_SPY_ACTION), GetSpyMissionTitle(99));
  EXPECT_EQ(GetSpyMissionTitle(99), GetSpyMissionTitle(SPYMISSION_NONE));
}

TEST_F(SpyMissionsTest, TheLevelStaysWithinItsBoundsAndTheEntriesMoveTogether)
{
  CSpyPresence& presence = Presence(AAA, BBB);
  presence.SetLevel(CFixedPoint::FromRaw(12500));
  EXPECT_EQ(presence.GetLevel(), CFixedPoint(10));
  EXPECT_EQ(presence.GetLevelRatio(), CFixedPoint(1));
  presence.AddLevel(CFixedPoint(-11));
  EXPECT_EQ(presence.GetLevel(), CFixedPoint());
  presence.SetLevel(CFixedPoint::FromRaw(2500));
  EXPECT_EQ(presence.GetLevelRatio(), CFixedPoint::FromRaw(250));

  presence.AddCard(CString("a"), 1, 7, 1, Day(1));
  presence.AddCard(CString("b"), 2, 8, 2, Day(2));
  presence.AddCard(CString("c"), 3, 7, 3, Day(3));
  EXPECT_EQ(presence.FindCardIndex(7), 0);
  EXPECT_EQ(presence.FindCardIndex(9), -1);
  presence.RemoveCardAt(0);
  presence.RemoveCardAt(5);
  EXPECT_EQ(presence.GetCards(), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(presence.GetCardProvinces(), (std::vector<int32_t>{8, 7}));
  EXPECT_EQ(presence.GetCardActions(), (std::vector<CString>{CString("b"), CString("c")}));
  EXPECT_EQ(presence.GetCardSkills(), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(presence.GetCardStartDates(), (std::vector<CTorDate>{Day(2), Day(3)}));
  EXPECT_EQ(presence.GetCardResults(), (std::vector<CString>{CString(), CString()}));
  presence.Reset();
  EXPECT_EQ(presence.GetCardCount(), 0);
  EXPECT_EQ(presence.GetLevel(), CFixedPoint());
}

// The day visits only the presences its owner's index lists as acting: every way a presence comes to act lists it,
// also after a walk let it go, after the table moved and after a new game.
TEST_F(SpyMissionsTest, EveryWayAPresenceComesToActReachesTheDay)
{
  // AAA's counter-espionage in BBB, where DDD's network works, draws once a day for it: with AAA's level 0 there
  // the search never finds it, so it stays. DDD later spies in AAA too, which AAA's home search draws for alike.
  Presence(DDD, BBB).SetLevel(CFixedPoint(2));
  Presence(DDD, BBB).SetMission(SPYMISSION_MILITARY);
  Presence(AAA, AAA).SetMission(SPYMISSION_MILITARY);
  const auto stop = []
  {
    Presence(AAA, BBB).SetMission(SPYMISSION_MILITARY);
    EXPECT_EQ(RunDay(1), 0);
  };
  struct SStep
  {
    const char* name;
    std::function<void()> change;
    std::function<bool()> acted;
  };
  const auto searched = [] { return RunDay(2) == 1; };
  const std::vector<SStep> steps = {
      {"the mission set", [] { Presence(AAA, BBB).SetMission(SPYMISSION_COUNTER_ESPIONAGE); }, searched},
      {"set again after a walk let it go",
       [&]
       {
         stop();
         Presence(AAA, BBB).SetMission(SPYMISSION_COUNTER_ESPIONAGE);
       },
       searched},
      {"the mission read from the owner's save",
       [&]
       {
         stop();
         Country(AAA).ReadFile(*MakeReader("spy_mission = { 0 2 1 }\n"));
       },
       searched},
      {"a card entry",
       [&]
       {
         stop();
         Presence(AAA, BBB).AddCard(CString("theft"), 3, 2, 7, Day(0));
       },
       []
       {
         RunDay(2);
         return Presence(AAA, BBB).GetCardCount() == 0;
       }},
      {"the mission set after the table moved",
       [&]
       {
         stop();
         const CSpyPresence* before = Country(AAA).GetSpyPresenceList().data();
         for (int32_t n = 0; n < 64 && Country(AAA).GetSpyPresenceList().data() == before; ++n)
           CCountryDataBase::GetInstance()->AddCountry(("N" + std::to_string(10 + n)).c_str());
         ASSERT_NE(Country(AAA).GetSpyPresenceList().data(), before);
         Presence(AAA, BBB).SetMission(SPYMISSION_COUNTER_ESPIONAGE);
       },
       searched},
      {"the home search of a new game",
       [&]
       {
         stop();
         Presence(DDD, AAA).SetLevel(CFixedPoint(2));
         EXPECT_EQ(RunDay(1), 1) << "the day's last step searches at home while AAA's spies there do otherwise";
         Country(AAA).Reset();
       },
       searched},
  };
  EXPECT_EQ(RunDay(0), 0);
  for (const SStep& step : steps)
  {
    step.change();
    EXPECT_TRUE(step.acted()) << step.name;
  }
}
