/*
 * Checks the life of a country's mission, from choice through success or failure to reward and
 * message, and the handing out of random spy cards. A test loads missions or card definitions from
 * script text, steers their conditions through global flags, and then calls UpdateMission,
 * AddRandomSpyCards or CActiveMission::Assign. Results are read from the active mission, script
 * variables, handled messages, the AI strategy's recalculation count and the number of random
 * draws. Seeds are fixed, so the same calls in the same order draw the same numbers; an added or
 * missing draw shows up in the count. The mission table, card database and message handler are
 * shared by the whole process, so TearDown drops them between tests.
 */
#include "country/country.h"

#include "config/defines.h"
#include "core/random.h"
#include "espionage/spycard.h"
#include "espionage/spycarddatabase.h"
#include "espionage/spypresence.h"
#include "events/activemission.h"
#include "events/mission.h"
#include "files/virtualfilesystem.h"
#include "log/logcategories.h"
#include "lua/luainterface.h"
#include "messages/messagehandler.h"
#include "province/province.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/givenmission.h"
#include "support/logsettings.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Country table indexes in the order in which SetUp names the tags. They also serve as province
// ids, because each country starts with the province of its own index.
enum : int32_t
{
  AAA = 1,
  BBB = 2,
  CCC = 3,
  DDD = 4,
};

// The message types the tests expect. Names ending in US are for the country played on this
// machine; MISSIONDONEOTHER tells of somebody else's success.
const char* const MESSAGE_TYPES[] = {"MISSIONDONEUS", "MISSIONDONEOTHER", "MISSIONFAILEDUS", "NEWMISSIONUS"};

// AAA is played on this machine, CCC by a remote player, BBB and DDD by the computer; each owns the province
// of its index. The sample world's defines allow 5 spy cards at once.
class MissionsTest : public ::testing::Test
{
protected:
  // Defines are loaded first because the spy card limit is read from them. A failed ASSERT here
  // ends the setup and keeps the test body from running.
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    // The spy card tests count on this limit, so another value in the sample data is reported here
    // and not as a puzzling card count later.
    ASSERT_EQ(GetDefines()->GetCountry(DEFINE_COUNTRY_MAX_SPY_CARDS), CFixedPoint(5));
    MakeCountryTable({"AAA", "BBB", "CCC", "DDD"});
    // No templates are given, as these tests use no map borders; neighbours are appended to the
    // countries by hand where needed.
    for (int32_t id = 0; id <= 4; ++id)
      m_Provinces.push_back(std::make_unique<CProvince>(id, nullptr));
    HandProvincesToGameState(m_Provinces);
    OwnProvinces();
    State().SetCurrentDate(Today());
    // Computer countries are simply left without a controller; 1 is the player here and 2 the
    // remote one.
    State().SetController(Tag(AAA), 1);
    State().SetController(Tag(CCC), 2);
    for (const char* type : MESSAGE_TYPES)
      CMessageHandler::Get().AddMessageType(CString(type));
    // A fixed start for the random numbers, so a test that sets no seed of its own still draws the
    // same numbers in each run.
    SetRandomSeed(1234);
    SeedRandom();
  }

  // Besides the world this drops the shared tables, so missions and cards loaded by one test do
  // not reach the next.
  void TearDown() override
  {
    CMessageHandler::DestroyInstance();
    CMissionTable::Release();
    CSpyCardDatabase::DestroyInstance();
    ResetEveryCountryAndDestroyGameState();
    m_Provinces.clear();
    CCountryDataBase::DestroyInstance();
    DestroyDefines();
    ReleaseLuaAIState();
    VirtualFileSystem::Shutdown();
  }

  // Fills the countries' own lists and leaves the provinces without an owner. The lists are
  // emptied first, so it can be called again after a reset.
  static void OwnProvinces()
  {
    for (const int32_t index : {AAA, BBB, CCC, DDD})
    {
      Country(index).GetOwnedProvinceList().RemoveAll();
      Country(index).GetOwnedProvinceList().Append(index);
    }
  }
  static CTorDate Today() { return CTorDate::FromText("1940.6.1.12"); }
  // A negative count gives a date ahead of today, which the case of a cancel in the future uses.
  static CTorDate HoursAgo(int32_t hours)
  {
    CTorDate date = Today();
    date.SetHours(date.GetHours() - hours);
    return date;
  }
  static CCurrentGameState& State() { return *CCurrentGameState::GetInstance(); }
  static CCountry& Country(int32_t index) { return *CCountryDataBase::GetInstance()->GetCountry(index); }
  static CCountryTag Tag(int32_t index) { return Country(index).GetCountryTag(); }
  // Refers to the live queue, so it shows the messages handled up to the moment it is read.
  static const CMessageHandler::MessageQueue& Messages() { return CMessageHandler::Get().GetHandledMessages(); }
  static std::vector<std::string> MessageTypes()
  {
    std::vector<std::string> types;
    for (const CMessage& message : Messages())
      types.emplace_back(message.GetType()->GetName().GetBuffer());
    return types;
  }
  // "id/skill" of each card.
  static std::vector<std::string> CardTypes(int32_t index)
  {
    std::vector<std::string> types;
    for (const std::unique_ptr<CSpyCard>& card : Country(index).GetSpyCards())
      types.push_back(std::to_string(card->GetID()) + "/" + std::to_string(card->GetSkill()));
    return types;
  }
  // Definitions 1 .. count, skills 0 to 9.
  static void LoadCards(int32_t count)
  {
    std::string text;
    for (int32_t id = 1; id <= count; ++id)
      text += "spy_card = { id = " + std::to_string(id) + " gender = male skillmin = 0 skillmax = 10 }\n";
    CSpyCardDatabase::AccessInstance().Load(*MakeReader(text));
  }
  // Missions about their holder, done and given up while the global flags "<key>_done" and "<key>_aborted"
  // are set; each reward adds one to the holder's variable of the key. Weighing nothing, the first allowed is
  // taken without a draw.
  static void AddMissions(std::initializer_list<const char*> keys)
  {
    std::string text;
    for (const char* key : keys)
      text += std::string(key) + " = { chance = { days = 0 } success = { has_global_flag = " + key + "_done } abort = { has_global_flag = " +
              key + "_aborted } effect = { change_variable = { which = " + key + " value = 1 } } }\n";
    CMissionTable::Get().Read(*MakeReader(text));
  }
  static void SetGlobalFlag(const std::string& name, bool set)
  {
    CFlags& flags = State().GetGlobalFlags();
    if (set)
      flags.SetFlag(CString(name.c_str()));
    else
      flags.ClearFlag(CString(name.c_str()));
  }
  static void SetDone(const char* key, bool done) { SetGlobalFlag(std::string(key) + "_done", done); }
  static void SetAborted(const char* key, bool aborted) { SetGlobalFlag(std::string(key) + "_aborted", aborted); }
  // "<key> <tag>" once per reward each country was given, in country order.
  static std::vector<std::string> Rewards(const char* key)
  {
    std::vector<std::string> rewards;
    for (const int32_t index : {AAA, BBB, CCC, DDD})
      for (int32_t n = Country(index).GetVariables().GetVariable(CString(key)).GetTruncated(); n > 0; --n)
        rewards.push_back(std::string(key) + " " + Tag(index).GetTag());
    return rewards;
  }
  static void ClearRewards()
  {
    for (const int32_t index : {AAA, BBB, CCC, DDD})
      Country(index).GetVariables().Clear();
  }

  std::vector<std::unique_ptr<CProvince>> m_Provinces;
};
} // namespace

TEST_F(MissionsTest, AMissionCancelledLessThanFiveYearsAgoIsNotChosenAgain)
{
  // Both missions are allowed and alpha is offered first, so beta can come up only while alpha is
  // kept out.
  AddMissions({"alpha", "beta"});
  struct SCase
  {
    // 43800 hours are 5 years of 365 days: 5 * 365 * 24. At 43799 alpha is still kept out, and one
    // hour later it is free again.
    int32_t hoursAgo;
    const char* chosen;
  } cases[] = {
      {0, "beta"}, {43799, "beta"}, {43800, "alpha"}, {100000, "alpha"},
      // Cancelled in the future (a date from a save): still kept out.
      {-24, "beta"},
  };
  for (const SCase& c : cases)
  {
    CCountry& country = Country(BBB);
    // Without clearing the mission of the previous case, UpdateMission would let it run on and
    // choose nothing.
    country.GetActiveMission() = CActiveMission();
    // The mission text names the cancelled mission and works together with the date of the cancel;
    // the pair keeps alpha out.
    country.SetMissionText(CString("alpha"));
    country.SetLastMissionCancel(HoursAgo(c.hoursAgo));
    country.UpdateMission();
    EXPECT_EQ(country.GetActiveMission().GetKey(), c.chosen) << c.hoursAgo;
    EXPECT_EQ(country.GetActiveMission().GetTarget(), Tag(BBB));
    EXPECT_EQ(country.GetActiveMission().GetStartDate(), Today());
  }

  // Never cancelled: the unset date lies far back.
  Country(DDD).SetMissionText(CString("alpha"));
  // DDD has the same mission text but no date of a cancel, and alpha is not kept out.
  Country(DDD).UpdateMission();
  EXPECT_EQ(Country(DDD).GetActiveMission().GetKey(), "alpha");
}

TEST_F(MissionsTest, TheExcludedMissionIsNeverChosenEvenAlone)
{
  AddMissions({"alpha"});
  CCountry& country = Country(AAA);
  country.SetMissionText(CString("alpha"));
  country.SetLastMissionCancel(HoursAgo(10));
  country.UpdateMission();
  // With its one candidate kept out the country stays without a mission, and neither a message nor
  // a recalculation of its strategy follows.
  EXPECT_FALSE(country.GetActiveMission().IsActive());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(country.GetAIStrategy().GetRecalculationCount(), 0);
}

TEST_F(MissionsTest, EndedMissionsAreRewardedOrDroppedAndOnlyThePlayerHearsOfFailures)
{
  AddMissions({"alpha"});
  // The remote player's country CCC is treated like the computer's: its success is told as
  // somebody else's and its failure is not told here at all.
  struct SCase
  {
    int32_t country;
    bool done;
    std::vector<std::string> messages;
    std::vector<std::string> rewards;
  } cases[] = {
      {AAA, true, {"MISSIONDONEUS", "NEWMISSIONUS"}, {"alpha AAA"}},
      {BBB, true, {"MISSIONDONEOTHER"}, {"alpha BBB"}},
      {CCC, true, {"MISSIONDONEOTHER"}, {"alpha CCC"}},
      {AAA, false, {"MISSIONFAILEDUS", "NEWMISSIONUS"}, {}},
      {BBB, false, {}, {}},
      {CCC, false, {}, {}},
  };
  for (const SCase& c : cases)
  {
    CMessageHandler::Get().ClearHandledMessages();
    ClearRewards();
    // Exactly one of the two flags is set, so the running mission ends either by success or by
    // failure.
    SetDone("alpha", c.done);
    SetAborted("alpha", !c.done);
    CCountry& country = Country(c.country);
    // Started 100 hours ago, so the start date tells the old mission from the new one, although
    // both are alpha.
    GiveMission(country, "alpha", Tag(c.country), HoursAgo(100));
    // Emptied so that the name found afterwards must have been written by this update and not by
    // an earlier case.
    country.SetLastMission(CString());
    const int32_t recalculations = country.GetAIStrategy().GetRecalculationCount();

    country.UpdateMission();

    const std::string label = std::string(Tag(c.country).GetTag()) + (c.done ? " done" : " failed");
    EXPECT_EQ(MessageTypes(), c.messages) << label;
    EXPECT_EQ(Rewards("alpha"), c.rewards) << label;
    EXPECT_EQ(country.GetLastMission(), "alpha") << label;
    // Once for the ended mission, once for the one chosen at once in its place.
    EXPECT_EQ(country.GetAIStrategy().GetRecalculationCount(), recalculations + 2) << label;
    // A mission that ended, unlike one that was cancelled, may be chosen again at once.
    EXPECT_EQ(country.GetActiveMission().GetKey(), "alpha") << label;
    EXPECT_EQ(country.GetActiveMission().GetStartDate(), Today()) << label;
  }
}

TEST_F(MissionsTest, MessagesCarryTheCountrysVariablesAndTheMissionsTexts)
{
  // The effect has a tooltip of its own, which the message of success has to carry as its
  // description.
  CMissionTable::Get().Read(*MakeReader("alpha = { success = { has_global_flag = alpha_done } effect = { dissent = 1 } }"));
  SetDone("alpha", true);
  GiveMission(Country(AAA), "alpha", Tag(AAA), HoursAgo(100));
  // The reward's tooltip, as it reads before it runs.
  const std::string reward = Country(AAA).GetActiveMission().DescribeEffect().GetString();
  ASSERT_FALSE(reward.empty());
  Country(AAA).UpdateMission();

  ASSERT_EQ(Messages().size(), 2u);
  // Joins each variable as key=value in the order they were added, so the comparison covers the
  // order too.
  const auto pairs = [](const CMessage& message)
  {
    std::vector<std::string> texts;
    for (const STextVariable& variable : message.GetTextVariables())
      texts.push_back(std::string(variable.key.GetBuffer()) + "=" + variable.value.GetBuffer());
    return texts;
  };
  // The null government's key titles the ruler of a country without a government.
  const std::vector<std::string> country = {"COUNTRY=AAA", "MONARCHTITLE=nogovernment_ruler", "TITLE=nogovernment_ruler"};
  // The country's own variables come first in both messages; the mission's follow and name the
  // country a second time.
  std::vector<std::string> done = country;
  done.insert(done.end(), {"COUNTRY=AAA", "MISSION=alpha_title", "DESC=" + reward});
  // A header without a text of its own is the holder's default one.
  std::vector<std::string> fresh = country;
  fresh.insert(fresh.end(),
               {"COUNTRY=AAA", "HEADER=default_mission_header_AAA", "MISSION=alpha_title", "DESC=alpha_desc"});
  EXPECT_EQ(pairs(Messages()[0]), done);
  EXPECT_EQ(pairs(Messages()[1]), fresh);
  for (const CMessage& message : Messages())
  {
    // Just the first country is filled in: a mission message has no second party and no province.
    EXPECT_EQ(message.GetFirstCountry(), Tag(AAA));
    EXPECT_EQ(message.GetSecondCountry(), NULL_COUNTRY_TAG);
    EXPECT_EQ(message.GetProvinceId(), 0);
  }
}

TEST_F(MissionsTest, ARunningMissionStaysUntilItsGoalHoldsOrItFails)
{
  AddMissions({"alpha", "beta"});
  CCountry& country = Country(AAA);
  // Beta is given although alpha stands first in the table, so a mission chosen anew without cause
  // would show as alpha.
  GiveMission(country, "beta", Tag(DDD), HoursAgo(100));
  country.UpdateMission();
  EXPECT_EQ(country.GetActiveMission().GetKey(), "beta");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(country.GetAIStrategy().GetRecalculationCount(), 0);

  // The target losing its last province fails the mission; nothing is rewarded.
  Country(DDD).GetOwnedProvinceList().RemoveAll();
  // DDD is the target and not the holder. AAA still has its land, yet the mission fails because
  // its target is left without any.
  country.UpdateMission();
  EXPECT_EQ(MessageTypes(), (std::vector<std::string>{"MISSIONFAILEDUS", "NEWMISSIONUS"}));
  EXPECT_EQ(country.GetLastMission(), "beta");
  EXPECT_TRUE(Rewards("beta").empty());
  // The choice starts again from the top of the table, so alpha follows the failed beta.
  EXPECT_EQ(country.GetActiveMission().GetKey(), "alpha");

  // A goal and an abort holding at once: the goal wins.
  SetDone("alpha", true);
  // Both conditions hold for the running alpha. One reward and the message of success show that
  // the goal is looked at before the abort.
  SetAborted("alpha", true);
  CMessageHandler::Get().ClearHandledMessages();
  country.UpdateMission();
  EXPECT_EQ(Rewards("alpha"), std::vector<std::string>{"alpha AAA"});
  EXPECT_EQ(MessageTypes(), (std::vector<std::string>{"MISSIONDONEUS", "NEWMISSIONUS"}));
}

TEST_F(MissionsTest, WhichCountryIsPlayedHereChangesTheMessagesAndNothingElse)
{
  // Two missions are needed, because on day 2 alpha is kept out and a second one has to take its
  // place.
  AddMissions({"alpha", "beta"});
  // Plays four days with the given country as the one played here. Returns the game's state
  // without the messages, so that the two can be compared apart.
  const auto run = [this](int32_t localCountry)
  {
    ResetEveryCountryAndDestroyGameState();
    // The reset leaves a new game state, which has to be given the countries, provinces, date and
    // controller again before a mission can be updated.
    State().SetCountries(*CCountryDataBase::GetInstance());
    HandProvincesToGameState(m_Provinces);
    OwnProvinces();
    State().SetCurrentDate(Today());
    // One controller is set and no remote player this time, so the runs differ in nothing but the
    // country played here.
    State().SetController(Tag(localCountry), 1);
    CMessageHandler::Get().ClearHandledMessages();
    State().GetGlobalFlags().Clear();
    ClearRewards();
    // The strategies' counts go on over a reset; what each run adds is compared.
    std::map<int32_t, int32_t> counts;
    for (const int32_t index : {AAA, BBB, CCC, DDD})
      counts[index] = Country(index).GetAIStrategy().GetRecalculationCount();
    std::vector<std::string> state;
    // Day 0 alpha is chosen, day 1 done and chosen again, day 2 it fails while kept out after a cancel, so beta
    // follows and runs on.
    for (int32_t day = 0; day < 4; ++day)
    {
      // Success on day 1 and failure on day 2; on days 0 and 3 neither flag is set.
      SetDone("alpha", day == 1);
      SetAborted("alpha", day == 2);
      for (const int32_t index : {AAA, BBB, CCC, DDD})
      {
        CCountry& country = Country(index);
        if (day == 2)
        {
          // Set just before the update in which alpha fails, so the choice following that failure
          // already finds it kept out.
          country.SetMissionText(CString("alpha"));
          country.SetLastMissionCancel(Today());
        }
        country.UpdateMission();
        state.push_back(std::string(country.GetCountryTag().GetTag()) + " " + country.GetActiveMission().GetKey().GetBuffer() +
                        " " + country.GetLastMission().GetBuffer() + " " +
                        std::to_string(country.GetAIStrategy().GetRecalculationCount() - counts[index]));
      }
    }
    // Added after the daily entries, so the state ends with one reward per country in country
    // order.
    const std::vector<std::string> rewards = Rewards("alpha");
    state.insert(state.end(), rewards.begin(), rewards.end());
    return std::pair{state, MessageTypes()};
  };

  const auto [asAAA, messagesAAA] = run(AAA);
  const auto [asBBB, messagesBBB] = run(BBB);
  EXPECT_EQ(asAAA, asBBB);
  EXPECT_NE(messagesAAA, messagesBBB);
  // Day 0 gives the new mission, day 1 AAA's success and new choice, then three successes of
  // others, day 2 AAA's failure and new choice, and day 3 nothing.
  EXPECT_EQ(messagesAAA, (std::vector<std::string>{"NEWMISSIONUS", "MISSIONDONEUS", "NEWMISSIONUS", "MISSIONDONEOTHER",
                                                    "MISSIONDONEOTHER", "MISSIONDONEOTHER", "MISSIONFAILEDUS",
                                                    "NEWMISSIONUS"}));
  EXPECT_EQ(asAAA.back(), "alpha DDD");
  // Four entries a day put AAA's fourth day at index 12. The 5 recalculations are 1 for the first
  // choice, 2 for the success and new choice, and 2 for the failure and new choice.
  EXPECT_EQ(asAAA[12], "AAA beta alpha 5");
  // With the messages off, the game goes on alike.
  CMessageHandler::Get().Disable();
  const auto [silent, none] = run(AAA);
  EXPECT_EQ(silent, asAAA);
  EXPECT_TRUE(none.empty());
}

TEST_F(MissionsTest, RandomSpyCardsAreLimitedGivenToComputersOnlyAndLogged)
{
  // One definition more than the limit of 5, so asking for 7 is stopped by the limit and not by a
  // lack of definitions.
  LoadCards(6);
  ScopedLogSettings debug("debug_log = yes");
  RecordingLog log({LOG_VAK_DEBUG});
  struct SCase
  {
    int32_t country;
    int32_t count;
    size_t cards;
    std::vector<std::string> lines;
  } cases[] = {
      {BBB, 7, 5, {"spy cards BBB 7", "spy cards added for BBB, 5 card(s)"}},
      {BBB, 5, 5, {"spy cards BBB 5", "spy cards added for BBB, 5 card(s)"}},
      {BBB, 2, 2, {"spy cards BBB 2", "spy cards added for BBB, 2 card(s)"}},
      {BBB, 0, 0, {"spy cards BBB 0", "spy cards added for BBB, 0 card(s)"}},
      {BBB, -3, 0, {"spy cards BBB -3", "spy cards added for BBB, -3 card(s)"}},
      // Played by this machine's player or a remote one.
      {AAA, 4, 0, {"spy cards AAA 4"}},
      {CCC, 4, 0, {"spy cards CCC 4"}},
  };
  for (const SCase& c : cases)
  {
    log.Clear();
    // Takes away the cards of the previous case; otherwise BBB would already stand at the limit
    // when the second case begins.
    Country(c.country).Reset();
    // The number of draws is compared over the call, so a card that is refused must not use up
    // random numbers either. Five cards make 25 draws.
    const int32_t draws = GetRandomCount();
    Country(c.country).AddRandomSpyCards(c.count);
    EXPECT_EQ(Country(c.country).GetSpyCards().size(), c.cards) << c.count;
    // Per card the pick, its skill, its age, its birth month and day.
    EXPECT_EQ(GetRandomCount() - draws, 5 * static_cast<int32_t>(c.cards)) << c.count;
    EXPECT_EQ(log.TrimmedTexts(), c.lines) << c.count;
  }

  // Without the debug log the cards still come.
  ScopedLogSettings quiet("debug_log = no");
  log.Clear();
  Country(DDD).AddRandomSpyCards(3);
  EXPECT_EQ(Country(DDD).GetSpyCards().size(), 3u);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MissionsTest, ACountryIsGivenEachDefinitionOnceAndNothingIsDrawnOnceItHoldsThemAll)
{
  LoadCards(2);
  // Four cards are within the limit, but there are two definitions, and a country does not get a
  // second card of one it holds.
  Country(BBB).AddRandomSpyCards(4);
  // A reference to the country's own list, so the size checked after the second request is the
  // current one.
  const std::vector<std::unique_ptr<CSpyCard>>& cards = Country(BBB).GetSpyCards();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_NE(cards[0]->GetID(), cards[1]->GetID());
  for (const std::unique_ptr<CSpyCard>& card : cards)
  {
    EXPECT_EQ(Country(BBB).FindSpyCard(card->GetID()), card.get());
    EXPECT_EQ(card->GetTarget(), NULL_COUNTRY_TAG);
    EXPECT_FALSE(card->IsOnMission());
  }

  const int32_t draws = GetRandomCount();
  Country(BBB).AddRandomSpyCards(3);
  EXPECT_EQ(cards.size(), 2u);
  // The missing definitions are noticed before a draw is made, so a request that cannot be met
  // leaves the random sequence as it was.
  EXPECT_EQ(GetRandomCount(), draws);
}

TEST_F(MissionsTest, TwoRunsFromOneSeedGiveTheSameCardsMissionsAndSpyResults)
{
  LoadCards(6);
  AddMissions({"alpha", "beta"});

  // Everything a run depends on is set inside it: the seed, the flags, the countries and their
  // provinces. Something left over from the run before would make equal seeds differ.
  const auto run = [&](int32_t seed)
  {
    SetRandomSeed(seed);
    SeedRandom();
    State().GetGlobalFlags().Clear();
    std::vector<std::string> outcome;
    for (const int32_t index : {AAA, BBB, CCC, DDD})
      Country(index).Reset();
    // The reset took the provinces from the lists, and a country target without provinces fails
    // its mission.
    OwnProvinces();
    // AAA searches BBB, where DDD's network works: each day draws.
    Country(AAA).GetSpyPresence(Tag(BBB))->SetMission(SPYMISSION_COUNTER_ESPIONAGE);
    Country(AAA).GetSpyPresence(Tag(BBB))->SetLevel(CFixedPoint(5));
    Country(DDD).GetSpyPresence(Tag(BBB))->SetLevel(CFixedPoint(5));
    for (const int32_t index : {BBB, DDD})
    {
      Country(index).AddRandomSpyCards(4);
      const std::vector<std::string> types = CardTypes(index);
      outcome.insert(outcome.end(), types.begin(), types.end());
    }
    // Alpha is reached on day 1, so each country goes through a first choice, a success with a new
    // choice, and a day without change.
    for (int32_t day = 0; day < 3; ++day)
    {
      SetDone("alpha", day == 1);
      for (const int32_t index : {AAA, BBB, CCC, DDD})
      {
        Country(index).UpdateMission();
        outcome.push_back(Country(index).GetActiveMission().GetKey().GetBuffer());
      }
      Country(AAA).UpdateSpyMissions();
    }
    outcome.push_back(std::to_string(Country(DDD).GetSpyPresence(Tag(BBB))->GetLevel().GetRaw()));
    // The count catches a run that draws more or fewer numbers yet happens to end alike. It can
    // match between two runs because seeding starts it anew.
    outcome.push_back(std::to_string(GetRandomCount()));
    return outcome;
  };

  const std::vector<std::string> first = run(77);
  EXPECT_EQ(run(77), first);
  EXPECT_NE(run(78), first);
}

// The choice among the kinds of targets: each mission weighs nothing (the first allowed target is taken
// without a draw) unless its case gives a chance.
TEST_F(MissionsTest, EachKindOfMissionOffersItsTargetsAndTheFirstAllowedIsTakenWhenTheyWeighLittle)
{
  // Among the neighbours are the holder itself and DDD, which loses its province below; both have
  // to be passed over.
  Country(AAA).GetNeighbours().Append(Tag(BBB));
  Country(AAA).GetNeighbours().Append(Tag(AAA));
  Country(AAA).GetNeighbours().Append(Tag(DDD));
  Country(AAA).GetNeighbours().Append(Tag(CCC));
  Country(DDD).GetOwnedProvinceList().RemoveAll();
  // AAA now owns 1 and 3, in that order. CCC gives up 3 and takes 4, so it still counts as a
  // country with provinces.
  Country(AAA).GetOwnedProvinceList().Append(3);
  Country(CCC).GetOwnedProvinceList().RemoveAll();
  Country(CCC).GetOwnedProvinceList().Append(4);
  struct SCase
  {
    const char* mission;
    int32_t country;
    // 0 where the target is a country and not a province; a country of 0 marks the cases that find
    // no target.
    int32_t province;
  } cases[] = {
      {"plain = { chance = { days = 0 } }", AAA, 0},
      {"ours = { type = our_provinces chance = { days = 0 } }", AAA, 1},
      // The second owned province alone qualifies.
      {"ours = { type = our_provinces chance = { days = 0 } allow = { NOT = { province_id = 1 } } }", AAA, 3},
      // Neither the holder nor a neighbour without provinces: BBB, then CCC, whose allow fails here.
      {"near = { type = neighbor_countries chance = { days = 0 } }", BBB, 0},
      {"near = { type = neighbor_countries chance = { days = 0 } allow = { NOT = { tag = BBB } } }", CCC, 0},
      // No target: the null mission.
      {"near = { type = neighbor_countries allow = { tag = DDD } }", 0, 0},
      {"war = { type = war_countries }", 0, 0},
      // An unknown kind has no target but the holder.
      {"odd = { type = yes chance = { days = 0 } }", AAA, 0},
  };
  for (const SCase& c : cases)
  {
    // Reading adds to the shared table, so it is dropped first and the mission of the case stands
    // alone.
    CMissionTable::Release();
    CMissionTable::Get().Read(*MakeReader(c.mission));
    CActiveMission mission;
    mission.Assign(Tag(AAA), CString());
    EXPECT_EQ(mission.IsActive(), c.country != 0) << c.mission;
    if (c.country == 0)
      continue;
    EXPECT_EQ(mission.GetTarget(), Tag(c.country)) << c.mission;
    EXPECT_EQ(mission.GetTargetScope().province, c.province) << c.mission;
    EXPECT_EQ(mission.GetHolderScope().country, Tag(AAA)) << c.mission;
    // The target's scope refers to the holder's scope inside the same mission, hence the
    // comparison of addresses and not of contents.
    EXPECT_EQ(&mission.GetTargetScope().GetRoot(), &mission.GetHolderScope()) << "THIS is the holder";
    EXPECT_EQ(mission.GetStartDate(), Today());
  }
}

TEST_F(MissionsTest, ADrawIsMadeOnlyWhenTheChancesReachATenthAndASingleTargetAboveItIsAlwaysTaken)
{
  // A single mission with a full chance still costs the pick, 2 + 1 = 3 draws. The small chances
  // add up to 0.09, which stays under a tenth and saves it.
  struct SCase
  {
    const char* missions;
    int32_t draws;
  } cases[] = {
      // The two seeds of the scopes, then the pick.
      {"a = { }", 3},
      {"a = { chance = { days = 0 } } b = { chance = { days = 0 } }", 2},
      // 0.05 and 0.04: below a tenth, the first.
      {"a = { chance = { days = 1 modifier = { factor = 0.05 } } } b = { chance = { days = 1 modifier = { factor = 0.04 } } }", 2},
  };
  for (const SCase& c : cases)
  {
    CMissionTable::Release();
    CMissionTable::Get().Read(*MakeReader(c.missions));
    // Several seeds show that neither the number of draws nor the winner depends on the numbers
    // drawn.
    for (int32_t seed = 1; seed <= 5; ++seed)
    {
      SetRandomSeed(seed);
      SeedRandom();
      const int32_t before = GetRandomCount();
      CActiveMission mission;
      mission.Assign(Tag(BBB), CString());
      EXPECT_EQ(GetRandomCount() - before, c.draws) << c.missions;
      EXPECT_EQ(mission.GetKey(), "a") << c.missions;
    }
  }

  // Without a mission to choose nothing is drawn.
  CMissionTable::Release();
  // An empty table ends the choice before the scopes take their seeds, so not even those two draws
  // are made.
  const int32_t before = GetRandomCount();
  CActiveMission none;
  none.Assign(Tag(BBB), CString());
  EXPECT_FALSE(none.IsActive());
  EXPECT_EQ(GetRandomCount(), before);
}

TEST_F(MissionsTest, TheWeightedDrawTakesEachMissionAboutAsOftenAsItsChanceSays)
{
  // Weights of 1 and 3 give a about a quarter of the draws, 100 of 400.
  CMissionTable::Get().Read(*MakeReader("a = { chance = { days = 1 } } b = { chance = { days = 3 } }"));
  std::map<std::string, int32_t> counts;
  // A new seed per round makes the picks vary, while the whole series stays the same from one test
  // run to the next.
  for (int32_t seed = 1; seed <= 400; ++seed)
  {
    SetRandomSeed(seed);
    SeedRandom();
    CActiveMission mission;
    mission.Assign(Tag(BBB), CString());
    ++counts[mission.GetKey().GetBuffer()];
  }
  EXPECT_EQ(counts["a"] + counts["b"], 400);
  // The limits lie 40 to either side of the expected 100. The standard deviation is about 8.7, the
  // root of 400 * 1/4 * 3/4, so a correct weighting stays well inside them.
  EXPECT_GT(counts["a"], 60);
  EXPECT_LT(counts["a"], 140);
}

TEST_F(MissionsTest, ACountryTargetWithoutProvincesFailsAMissionAndAnEmptyAbortNeverDoes)
{
  Country(AAA).GetNeighbours().Append(Tag(BBB));
  CMissionTable::Get().Read(*MakeReader("near = { type = neighbor_countries } ours = { type = our_provinces abort = { } }"));
  CActiveMission near;
  // The second argument names the mission to leave out, so each call is left with the other one
  // and both kinds can be held side by side.
  near.Assign(Tag(AAA), CString("ours"));
  ASSERT_EQ(near.GetKey(), "near");
  CActiveMission ours;
  ours.Assign(Tag(AAA), CString("near"));
  ASSERT_EQ(ours.GetKey(), "ours");
  EXPECT_FALSE(near.IsFailed());
  EXPECT_FALSE(ours.IsFailed());
  // BBB is the target of the first mission. The second is about a province of AAA, which keeps its
  // land, and its empty abort does not count as a condition that holds.
  Country(BBB).GetOwnedProvinceList().RemoveAll();
  EXPECT_TRUE(near.IsFailed());
  EXPECT_FALSE(ours.IsFailed()) << "a province mission about the holder";
}

TEST_F(MissionsTest, AnActiveMissionWrittenAndReadBackWritesTheSameAndKeepsItsScopesTied)
{
  Country(AAA).GetOwnedProvinceList().Append(3);
  // The allow leaves 3 as the one possible target, so the written scope is known beforehand.
  CMissionTable::Get().Read(*MakeReader("ours = { type = our_provinces allow = { province_id = 3 } }"));
  CActiveMission mission;
  mission.Assign(Tag(AAA), CString());
  ASSERT_TRUE(mission.IsActive());
  // The text as the writer puts it out, which a reader can take in again; WrittenMembers gives the
  // joined form used in the comparisons.
  const auto bytes = [](const CActiveMission& active)
  {
    MemoryWriter out(false);
    active.WriteMembers(out.Writer());
    return out.Bytes();
  };
  const std::string written = WrittenMembers(mission);
  EXPECT_NE(written.find("type=\"ours\";scope=;{;country=\"AAA\";province=3;"), std::string::npos) << written;
  EXPECT_NE(written.find("parent_scope=;{;country=\"AAA\";"), std::string::npos) << written;
  EXPECT_NE(written.find("start_date=\"1940.6.1.12\";"), std::string::npos) << written;
  EXPECT_EQ(written.find("owner="), std::string::npos) << "the province has no owner";

  CActiveMission read;
  MakeReader(bytes(mission))->ReadObject(read);
  EXPECT_EQ(WrittenMembers(read), written);
  EXPECT_EQ(&read.GetTargetScope().GetRoot(), &read.GetHolderScope());
  // If the copy kept the address it was copied from, its target would lead to the holder scope of
  // another mission, which may end before it does.
  const CActiveMission copy = read;
  EXPECT_EQ(&copy.GetTargetScope().GetRoot(), &copy.GetHolderScope()) << "a copy ties its own scopes";
  CActiveMission owned;
  // The owner is put behind the other members, where it is also written, so the expected text is
  // the old one with one entry added.
  MakeReader(bytes(mission) + "owner=\"CCC\"\n")->ReadObject(owned);
  EXPECT_EQ(owned.GetOwner(), Tag(CCC));
  EXPECT_EQ(WrittenMembers(owned), written + "owner=\"CCC\";");

  // A name the table no longer knows: no mission, written as the null mission's.
  const std::string saved = bytes(mission);
  // Stands for a save made with missions that have since gone from the table. The key is looked up
  // while reading, and not finding it leaves the mission inactive.
  CMissionTable::Release();
  CActiveMission lost;
  MakeReader(saved)->ReadObject(lost);
  EXPECT_FALSE(lost.IsActive());
  // The position 0 means that the type is the first thing written.
  EXPECT_EQ(WrittenMembers(lost).find("type=\"no_mission\";"), 0u);
}

TEST_F(MissionsTest, AHeaderWithoutItsOwnTextFallsBackToTheHoldersDefault)
{
  CMissionTable::Get().Read(*MakeReader("plain = { }"));
  CActiveMission mission;
  mission.Assign(Tag(AAA), CString());
  // The default is formed with the holder's tag, so each country can have a header of its own,
  // while the title comes from the mission's key.
  EXPECT_EQ(mission.GetHeader(), "default_mission_header_AAA");
  EXPECT_EQ(mission.GetTitle(), "plain_title");
}
