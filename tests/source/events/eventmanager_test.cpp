/*
 * Tests how events are loaded from files, fired, and picked out by the monthly and daily passes.
 * Loading fills the manager's lists of country and province events; the monthly pass copies the
 * possible country events into each landed country's candidates, and the daily pass rolls for
 * those candidates and fires them. Firing runs the immediate block, then posts a pick for a
 * computer country whose AI is held here or opens a window for the local player. The manager, the
 * game state and the id registry are shared by the whole process, so each fixture puts them up and
 * takes them down again, and the passes have to run in the order monthly, then daily.
 */
#include "events/eventmanager.h"

#include "ai/aistrategy.h"
#include "config/defines.h"
#include "core/random.h"
#include "events/event.h"
#include "events/eventwindow.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "support/aiobject.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/recordingeffect.h"
#include "support/recordingevent.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"
#include "support/testfolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Runs LoadEvents on files written to a temporary root, with nothing of the game state set up.
class EventLoadingTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(MountRoot("eventloading"));
    // Noted first, so that TearDown shuts down the registry only if it was not up before this
    // test.
    m_HadRegistry = IdRegistry::IsInitialized();
    IdRegistry::SetIdBase(0, 0);
  }
  void TearDown() override
  {
    // The loaded events belong to the manager and go with it, while the registry and the mounted
    // folders are still there.
    CEventManager::DestroyInstance();
    if (!m_HadRegistry)
      IdRegistry::Shutdown();
    Unmount();
  }
  // Keeps the order of the list, so that comparing the ids also checks the load order.
  static std::vector<uint32_t> Ids(const std::vector<std::unique_ptr<CEvent>>& events)
  {
    std::vector<uint32_t> ids;
    for (const auto& event : events)
      ids.push_back(event->GetId().GetNumber());
    return ids;
  }

  bool m_HadRegistry = false;
};

TEST_F(EventLoadingTest, EachFileIsCountedAndItsFaultyEventsReportedInListingOrder)
{
  // Listed as a.txt before B.txt whatever the case; the notes file is no event file.
  Put("events/B.txt", "country_event = { id = 3 title = T desc = D option = { } }\n"
                      "country_event = { id = 1 title = T desc = D option = { } }\n"
                      "country_event = { title = T desc = D option = { } }\n");
  Put("events/a.txt", "country_event = { id = 1 title = T desc = D option = { name = A } }\n"
                      "province_event = {\n"
                      "  id = 2\n"
                      "}\n"
                      "wrong = { country_event = { id = 9 } }\n"
                      "country_event = { id = 4 title = T option = { } }\n"
                      "}\n"
                      "country_event = { id = 5 desc = D option = { } }\n");
  Put("events/notes.md", "country_event = { id = 7 }\n");
  RecordingLog log({LOG_ERROR, LOG_SETUP});
  CEventManager& manager = *CEventManager::GetInstance();
  manager.LoadEvents();

  // An event without a title, desc or options is reported but kept, so a.txt counts four: 1, 2, 4
  // and 5. An event without an id or with one already taken is left out, so B.txt counts only
  // event 3 of its three.
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{
                                    "Event #2 is missing a title in events/a.txt line: 4",
                                    "Event #2 is missing a desc in events/a.txt line: 4",
                                    "Event #2 has no options in events/a.txt line: 4",
                                    "Corrupt Event Table Entry - wrong in events/a.txt line: 5",
                                    "Event #4 is missing a desc in events/a.txt line: 6",
                                    "Corrupt Event Table Entry - } in events/a.txt line: 7",
                                    "Event #5 is missing a title in events/a.txt line: 8",
                                    "Events loaded events/a.txt' #4",
                                    "Event #1 repeats the id of another event in events/B.txt line: 2",
                                    "Event without an id in events/B.txt line: 3",
                                    "Events loaded events/B.txt' #1",
                                }));
  // The events of a.txt come first and those of B.txt are appended, each in file order, which puts
  // 3 last.
  EXPECT_EQ(Ids(manager.GetCountryEvents()), (std::vector<uint32_t>{1, 4, 5, 3}));
  EXPECT_EQ(Ids(manager.GetProvinceEvents()), (std::vector<uint32_t>{2}));
  EXPECT_EQ(CEvent::Find(1)->GetOption(0)->GetName(), CString("A")) << "the first holder of an id keeps it";
  EXPECT_EQ(CEvent::Find(9), nullptr) << "a corrupt entry's block is passed over whole";

  CEventManager::DestroyInstance();
  EXPECT_EQ(CEvent::Find(1), nullptr) << "the manager deletes its events";
}
} // namespace

namespace
{
// AAA is a computer country whose AI runs here, BBB the local player's, CCC another player's, DDD a computer
// country whose AI runs elsewhere. "prestige" in an immediate block records the country it runs for.
class FireEventTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"AAA", "BBB", "CCC", "DDD"});
    m_HadRegistry = IdRegistry::IsInitialized();
    IdRegistry::SetIdBase(0, 0);
    CCurrentGameState& state = *CCurrentGameState::GetInstance();
    state.SetController(CCountryTag::Find("BBB"), 1);
    state.SetController(CCountryTag::Find("CCC"), 2);
    // AAA alone gets an AI object, which is what sets it apart from DDD: both are computer
    // countries, but only AAA's picks are made here.
    GiveAIObject(CCountryTag::Find("AAA"));
  }
  void TearDown() override
  {
    // Goes roughly backwards through SetUp: the events and the manager first, then the countries
    // with the game state, the country table, and last the defines and the files.
    m_Events.clear();
    CEventManager::DestroyInstance();
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    if (!m_HadRegistry)
      IdRegistry::Shutdown();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }
  // The text may leave out the id, as the weight tests do, since they hand the event straight to
  // PickOption. The fixture owns the event until TearDown.
  const CEvent& Event(const std::string& text)
  {
    m_Events.push_back(ReadRecordingEvent(text, &m_Ran));
    return *m_Events.back();
  }
  static CEventScope ScopeOf(const char* letters)
  {
    // A fixed seed gives each scope of a country the same content, so firing twice differs in
    // nothing but the call.
    CEventScope scope(3);
    scope.country = CCountryTag::Find(letters);
    return scope;
  }
  static CEventManager& Manager() { return *CEventManager::GetInstance(); }
  static int32_t PickWith(const CEvent& event, int32_t r)
  {
    // Captured by value, because the manager keeps the source after this call returns. It stays in
    // force until another source is set.
    Manager().SetPickSource([r] { return r; });
    return Manager().PickOption(event, ScopeOf("AAA"));
  }

  bool m_HadRegistry = false;
  std::vector<std::unique_ptr<CEvent>> m_Events;
  std::vector<std::string> m_Ran;
};

TEST_F(FireEventTest, TheAIPicksByTruncatedRunningTotalsOfItsWeights)
{
  const CEvent& even = Event("option = { ai_chance = { factor = 50 } } option = { ai_chance = { factor = 50 } }");
  // Two equal weights give running totals of 50 and 100, and the first option whose total is not
  // below the draw is taken. So 0 to 50 pick option 0, which makes 51 draws, and 51 to 99 pick
  // option 1.
  for (int32_t r = 0; r < 100; ++r)
    EXPECT_EQ(PickWith(even, r), r <= 50 ? 0 : 1) << "r " << r;
  // 251 modulo 100 is 51, the first draw that falls to option 1.
  EXPECT_EQ(PickWith(even, 251), 1) << "the draw is taken modulo 100";

  std::string sevenOnes;
  for (int i = 0; i < 7; ++i)
    sevenOnes += "option = { } ";
  // Each of seven equal options has 100 / 7, cut down to 14, so the totals run 14, 28 and on to
  // 98. A draw of 14 still belongs to option 0 and 15 to option 1, while 99 lies past every total.
  const CEvent& seven = Event(sevenOnes);
  EXPECT_EQ(PickWith(seven, 13), 0);
  EXPECT_EQ(PickWith(seven, 14), 0);
  EXPECT_EQ(PickWith(seven, 15), 1);
  EXPECT_EQ(PickWith(seven, 99), 6) << "the totals stop at 98: the last option takes the rest";

  // Options whose trigger fails do not count towards the sum, so the weight of 1 is the whole of
  // it and takes every draw, despite the 90 beside it.
  const CEvent& barred = Event("option = { trigger = { always = no } ai_chance = { factor = 90 } }\n"
                               "option = { ai_chance = { factor = 1 } }\n"
                               "option = { trigger = { always = no } }\n");
  EXPECT_EQ(PickWith(barred, 99), 1) << "an option not offered is never picked";
  const CEvent& nothing = Event("option = { trigger = { always = no } } option = { ai_chance = { factor = 0 } }");
  EXPECT_EQ(PickWith(nothing, 0), 1) << "with weights summing to 0 the first available option";
  // With no option on offer at all the answer is index 0, not a negative number.
  const CEvent& none = Event("option = { trigger = { always = no } }");
  EXPECT_EQ(PickWith(none, 0), 0);
}

TEST_F(FireEventTest, OnlyTheMachineHoldingAComputerCountrysAIPostsAPickAndEveryMachineRunsTheImmediateBlock)
{
  const CEvent& event = Event("id = 12 immediate = { prestige = 1 }\n"
                              "option = { ai_chance = { factor = 0 } } option = { ai_chance = { factor = 5 } }");
  // With weights 0 and 5 the totals are 0 and 100. A draw of 7 is above the first, so the pick
  // must be option 1, and a pick that merely took the first option would be noticed.
  Manager().SetPickSource([] { return 7; });
  for (const char* letters : {"AAA", "BBB", "CCC", "DDD"})
    Manager().FireEvent(event, ScopeOf(letters));
  EXPECT_EQ(m_Ran, (std::vector<std::string>{"ran 1 AAA", "ran 1 BBB", "ran 1 CCC", "ran 1 DDD"}));
  // Four firings leave one pick, AAA's. BBB and CCC have players to choose, and DDD's AI is held
  // by another machine.
  ASSERT_EQ(Manager().GetPostedPicks().size(), 1u);
  const CEventManager::SPostedPick& pick = Manager().GetPostedPicks().front();
  EXPECT_EQ(pick.event, CID(EVENT_ID_TYPE, 12));
  EXPECT_EQ(pick.scope.country, CCountryTag::Find("AAA"));
  EXPECT_EQ(pick.option, 1);
  EXPECT_FALSE(CCurrentGameState::GetInstance()->IsEventFired(&event)) << "only fire-only-once events are kept";
}

TEST_F(FireEventTest, TheLocalPlayersEventOpensOneWindowAtATimeWhenThePlayersEntryAllowsIt)
{
  CInGameIdler idler;
  CCurrentGameState& state = *CCurrentGameState::GetInstance();
  state.SetInGameIdler(&idler);
  // The entry takes the idler's machine id, which ties BBB's player to this machine.
  CPlayer player("player", idler.GetMachineId());
  player.SetCountry(CCountryTag::Find("BBB"));
  state.AddPlayer(player);
  const CEvent& event = Event("id = 40 title = T40 desc = D40 immediate = { prestige = 1 } option = { }");
  const CEvent& other = Event("id = 41 immediate = { prestige = 2 } option = { }");

  // The immediate block runs at this fire too, which is why the list below has three entries of
  // BBB for event 40.
  Manager().FireEvent(event, ScopeOf("BBB"));
  EXPECT_TRUE(idler.GetUpdateables().empty()) << "the player's entry allows no windows";
  // Set on the state's own entry for the local player, since that is the one consulted when an
  // event fires.
  state.GetLocalPlayer().SetFirst(true);
  // The second fire finds the window of the first still open and adds no other, though its
  // immediate block runs again.
  for (int fire = 0; fire < 2; ++fire)
    Manager().FireEvent(event, ScopeOf("BBB"));
  Manager().FireEvent(event, ScopeOf("CCC"));
  Manager().FireEvent(other, ScopeOf("BBB"));
  EXPECT_EQ(m_Ran, (std::vector<std::string>{"ran 1 BBB", "ran 1 BBB", "ran 1 BBB", "ran 1 CCC", "ran 2 BBB"}))
      << "every fire runs the immediate block";
  EXPECT_TRUE(Manager().GetPostedPicks().empty());
  ASSERT_EQ(idler.GetUpdateables().size(), 2u) << "one window for each event; none for another player's country";
  auto* window = dynamic_cast<CEventWindow*>(idler.GetUpdateables()[0].get());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetEvent(), &event);
  EXPECT_EQ(window->GetScope().country, CCountryTag::Find("BBB"));
  EXPECT_TRUE(window->GetScope().IsOwnRoot());
  EXPECT_EQ(window->GetTitle(), CString("T40"));
  // What the immediate block did follows the description.
  EXPECT_EQ(window->GetDescription(), CString("D40\n\n\xA7W") + event.GetImmediate().Describe(window->GetScope(), 0));

  window->Close();
  EXPECT_TRUE(idler.HasOpenEventWindow(&event)) << "listed until the frame deletes it";
  // This frame deletes the closed window, so the pointer "window" must not be used from here on.
  idler.UpdateFrame(0.0f);
  EXPECT_FALSE(idler.HasOpenEventWindow(&event)) << "a closed window leaves the list when it goes";
  EXPECT_TRUE(idler.HasOpenEventWindow(&other));
  // With the old window gone the same event may open a new one, and the list is back to two with
  // that of event 41.
  Manager().FireEvent(event, ScopeOf("BBB"));
  EXPECT_EQ(idler.GetUpdateables().size(), 2u);
  EXPECT_TRUE(idler.HasOpenEventWindow(&event));
  // Stopping the idler also removes windows that nobody closed.
  idler.Stop();
  EXPECT_FALSE(idler.HasOpenEventWindow(&other));
  // The idler is local to this test and is gone before TearDown runs, so the game state must let
  // go of it here.
  state.SetInGameIdler(nullptr);
}

TEST_F(FireEventTest, AWindowOffersTheOptionsWhoseTriggerHoldsAndTakesOneClick)
{
  const CEvent& event = Event("id = 43 option = { } option = { trigger = { always = no } } option = { }");
  CEventWindow window(nullptr, event, ScopeOf("BBB"));
  EXPECT_TRUE(window.IsOptionShown(0));
  EXPECT_FALSE(window.IsOptionShown(1));
  EXPECT_TRUE(window.IsOptionShown(2));
  // Selecting an option that is not shown changes nothing, and the window goes on waiting for a
  // real pick.
  window.SelectOption(1);
  EXPECT_TRUE(window.IsWaitingForPick()) << "no button for an option whose trigger fails";
  window.SelectOption(2);
  EXPECT_FALSE(window.IsWaitingForPick());
  // After the pick Update gives false, so the window has nothing more to wait for.
  EXPECT_FALSE(window.Update());
}

TEST_F(FireEventTest, ATriggeredOnlyOnceOnlyEventFiresOnceAndANestingChainStopsAtItsLimit)
{
  // Fired for DDD, which has neither a local player nor an AI held here, so the immediate block is
  // the only thing to show that a fire went through.
  const CEvent& once = Event("id = 20 is_triggered_only = yes fire_only_once = yes immediate = { prestige = 1 }");
  Manager().FireEvent(once, ScopeOf("DDD"));
  Manager().FireEvent(once, ScopeOf("DDD"));
  EXPECT_EQ(m_Ran, (std::vector<std::string>{"ran 1 DDD"}));
  EXPECT_TRUE(CCurrentGameState::GetInstance()->IsEventFired(&once));

  // FireEvent turns away a repeat only when the event is both triggered-only and once-only. This
  // one lacks the first, so both of its fires run and m_Ran grows from one entry to three.
  const CEvent& repeating = Event("id = 21 fire_only_once = yes immediate = { prestige = 2 }");
  Manager().FireEvent(repeating, ScopeOf("DDD"));
  Manager().FireEvent(repeating, ScopeOf("DDD"));
  EXPECT_EQ(m_Ran.size(), 3u) << "an event that is not triggered-only may fire again";

  m_Ran.clear();
  // The event fires itself from its own immediate block. Prestige comes before the nested fire, so
  // each level leaves one entry in m_Ran before the next begins.
  const CEvent& itself = Event("id = 30 immediate = { prestige = 3 country_event = 30 }");
  RecordingLog log({LOG_ERROR});
  Manager().FireEvent(itself, ScopeOf("DDD"));
  EXPECT_EQ(m_Ran.size(), CEventManager::MAX_FIRE_DEPTH);
  std::string chain;
  // The message names the whole chain: sixteen levels that ran, then the "30" that was refused.
  for (size_t depth = 0; depth < CEventManager::MAX_FIRE_DEPTH; ++depth)
    chain += "30 > ";
  EXPECT_EQ(log.TrimmedTexts(LOG_ERROR),
            (std::vector<std::string>{"Event #30 not fired: events nest deeper than 16 (" + chain + "30)"}));
}
} // namespace

namespace
{
// AAA holds provinces 1 and 2, BBB province 3, CCC none; the events come from one file. The day is 1 March
// 1936, a month of 31 days. "prestige" in an immediate block records the country it runs for.
class EventPassTest : public TempFoldersTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(MountRoot("eventpasses"));
    PutSampleFile("common/defines.lua");
    ASSERT_TRUE(LoadDefines());
    MakeCountryTable({"AAA", "BBB", "CCC"});
    m_HadRegistry = IdRegistry::IsInitialized();
    IdRegistry::SetIdBase(0, 0);
    // Ids start at 0, so a province's index in the vector is its id. Province 0 is given no owner.
    for (int32_t id = 0; id < 4; ++id)
    {
      m_Templates.push_back(std::make_unique<CProvinceTemplate>(id, id));
      m_Provinces.push_back(std::make_unique<CProvince>(id, m_Templates.back().get()));
    }
    m_Provinces[1]->SetOwner(CCountryTag::Find("AAA"));
    m_Provinces[2]->SetOwner(CCountryTag::Find("AAA"));
    m_Provinces[3]->SetOwner(CCountryTag::Find("BBB"));
    HandProvincesToGameState(m_Provinces);
    CCurrentGameState::GetInstance()->SetCurrentDate(CTorDate::FromText("1936.3.1.0"));
    // The generator belongs to the whole process. Its seed and count are kept for TearDown, and a
    // fixed seed makes each test draw the same numbers on every run.
    m_Seed = GetRandomSeed();
    m_Count = GetRandomCount();
    SetRandomSeed(11);
    SeedRandom();
  }
  void TearDown() override
  {
    // The manager goes first because it clears the candidate lists, which point at its events, and
    // for that the countries must still stand.
    CEventManager::DestroyInstance();
    ResetEveryCountryAndDestroyGameState();
    // Each province was given a pointer to its template, so the provinces are destroyed before the
    // templates.
    m_Provinces.clear();
    m_Templates.clear();
    CCountryDataBase::DestroyInstance();
    if (!m_HadRegistry)
      IdRegistry::Shutdown();
    DestroyDefines();
    SetRandomSeed(m_Seed);
    SetRandomCount(m_Count);
    RestoreRandomState();
    Unmount();
  }
  void Load(const std::string& events)
  {
    Put("events/test.txt", events);
    // The recording row is needed only while the file is read. The effects made from it live on in
    // the events and write to m_Ran when they run.
    const ScopedEffectRow prestige(KEYWORD_PRESTIGE, EEffectForm::VALUE,
                                   [this](const ScriptReader&) -> std::unique_ptr<CEffect>
                                   { return std::make_unique<RecordingValueEffect>("ran", &m_Ran); });
    Manager().LoadEvents();
  }
  static CEventManager& Manager() { return *CEventManager::GetInstance(); }
  static CCountry& Country(const char* letters) { return *CCountryTag::Find(letters).GetCountry(); }
  // In the order the country holds them, which the tests rely on for load order and for saved
  // order.
  static std::vector<uint32_t> Candidates(const char* letters)
  {
    std::vector<uint32_t> ids;
    for (const CEvent* event : Country(letters).GetEventCandidates().GetEvents())
      ids.push_back(event->GetId().GetNumber());
    return ids;
  }
  // The game generator's draws that the call made.
  template <typename Call> static int32_t DrawsOf(Call call)
  {
    // Counts draws by the generator's own counter, so it covers everything the call sets off and
    // not only the manager's part.
    const int32_t before = GetRandomCount();
    call();
    return GetRandomCount() - before;
  }

  bool m_HadRegistry = false;
  int32_t m_Seed = 0;
  int32_t m_Count = 0;
  std::vector<std::unique_ptr<CProvinceTemplate>> m_Templates;
  std::vector<std::unique_ptr<CProvince>> m_Provinces;
  std::vector<std::string> m_Ran;
};

TEST_F(EventPassTest, TheMonthlyPassListsThePossibleCountryEventsOfCountriesWithLandInLoadOrder)
{
  Load("country_event = { id = 1 option = { } }\n"
       "country_event = { id = 2 }\n"
       "country_event = { id = 3 is_triggered_only = yes option = { } }\n"
       "country_event = { id = 4 fire_only_once = yes option = { } }\n"
       "country_event = { id = 5 trigger = { tag = BBB } option = { } }\n"
       "country_event = { id = 6 trigger = { date = 1936.4.1 } option = { } }\n"
       "country_event = { id = 7 trigger = { date = 1936.4.1.1 } option = { } }\n"
       "country_event = { id = 8 fire_only_once = yes option = { } }\n"
       "province_event = { id = 9 option = { } }\n");
  CCurrentGameState::GetInstance()->AddFiredEvent(CEvent::Find(4));
  // AAA is given an event its trigger bars and CCC, which has no land, one it would otherwise
  // allow. Both must be gone afterwards, which shows that the pass rebuilds the lists and does not
  // add to them.
  Country("AAA").GetEventCandidates().Append(CEvent::Find(5));
  Country("CCC").GetEventCandidates().Append(CEvent::Find(1));

  // One draw for the whole pass, however many countries and events it looks at.
  EXPECT_EQ(DrawsOf([] { Manager().MonthlyUpdate(); }), 1);
  // A date within the month's 31 days holds already; no option, triggered-only, fired once-only: never.
  EXPECT_EQ(Candidates("AAA"), (std::vector<uint32_t>{1, 6, 8}));
  EXPECT_EQ(Candidates("BBB"), (std::vector<uint32_t>{1, 5, 6, 8}));
  EXPECT_EQ(Candidates("CCC"), std::vector<uint32_t>{}) << "a country without land has none, the old ones gone";

  CEventManager::DestroyInstance();
  EXPECT_TRUE(Country("AAA").GetEventCandidates().IsEmpty()) << "no country keeps events that are gone";
}

TEST_F(EventPassTest, TheDailyPassDrawsOnlyForCandidatesWhoseConditionHoldsAndAChanceOf1FiresEveryDay)
{
  // The mean times are the two extremes: days = 0 gives a chance of 1 and days = -1 a chance of 0,
  // so the outcome does not depend on what is drawn.
  Load("country_event = { id = 10 trigger = { has_country_flag = go } mean_time_to_happen = { days = 0 }\n"
       "  immediate = { prestige = 1 } option = { } }\n"
       "country_event = { id = 11 mean_time_to_happen = { days = -1 } immediate = { prestige = 2 } option = { } }\n");
  Country("AAA").GetFlags().SetFlag("go");
  // The flag has to be set before this pass, since it lists event 10 only where the trigger
  // already holds. BBB lacks the flag and gets event 11 alone.
  Manager().MonthlyUpdate();
  ASSERT_EQ(Candidates("AAA"), (std::vector<uint32_t>{10, 11}));
  ASSERT_EQ(Candidates("BBB"), (std::vector<uint32_t>{11}));
  // CCC has no land. Its planted candidate must cost no draw in the daily pass, or the count below
  // would be 5.
  Country("CCC").GetEventCandidates().Append(CEvent::Find(11));

  for (int day = 0; day < 3; ++day)
    EXPECT_EQ(DrawsOf([] { Manager().DailyUpdate(); }), 4) << "the scope's seed, AAA's two and BBB's one";
  EXPECT_EQ(m_Ran, (std::vector<std::string>{"ran 1 AAA", "ran 1 AAA", "ran 1 AAA"}))
      << "a chance of 1 fires every day, one of 0 never";

  // The trigger is asked again each day: event 10 is still listed for AAA but no longer rolled,
  // which leaves the scope's seed and one draw each of AAA and BBB for event 11.
  Country("AAA").GetFlags().ClearFlag("go");
  EXPECT_EQ(DrawsOf([] { Manager().DailyUpdate(); }), 3) << "a candidate whose condition fails draws nothing";
  EXPECT_EQ(m_Ran.size(), 3u);
  EXPECT_EQ(Candidates("AAA"), (std::vector<uint32_t>{10, 11})) << "it stays a candidate until the month ends";
}

TEST_F(EventPassTest, CandidatesAreSavedByIdInBothFormsAndAnIdNamingNoCountryEventIsDropped)
{
  Load("country_event = { id = 1 option = { } }\n"
       "country_event = { id = 5 option = { } }\n"
       "province_event = { id = 9 option = { } }\n");
  CEventCandidates& candidates = Country("AAA").GetEventCandidates();
  // Added against the load order, so that the saved "5;1" proves the order of the list is kept and
  // not built anew from the events.
  candidates.Append(CEvent::Find(5));
  candidates.Append(CEvent::Find(1));
  EXPECT_EQ(WrittenMembers(Country("BBB")).find("candidate_events"), std::string::npos) << "none: nothing written";
  const std::string written = WrittenMembers(Country("AAA"));
  EXPECT_NE(written.find(";candidate_events=;{;5;1;};"), std::string::npos) << written;

  for (const bool binary : {false, true})
  {
    MemoryWriter out(binary);
    candidates.Write(out.Writer());
    CEventCandidates read;
    std::unique_ptr<ScriptReader> reader = MakeReader(out.Bytes(), binary);
    // The reader has to stand on the key before Read is called, as it does when a country reads
    // its members.
    ASSERT_TRUE(reader->NextToken());
    read.Read(*reader);
    EXPECT_EQ(read.GetEvents(), candidates.GetEvents()) << binary;
  }

  RecordingLog log({LOG_ERROR});
  // 99 names no event and 9 a province event. Both are logged and skipped, and the ids after them
  // are still read, so 5 and 1 remain in their order.
  std::unique_ptr<ScriptReader> reader = MakeReader("candidate_events = { 5 99 9 1 }", false, "save");
  ASSERT_TRUE(reader->NextToken());
  CCountry& ccc = Country("CCC");
  ccc.ReadMember(*reader, reader->GetKeyToken().GetType());
  EXPECT_EQ(Candidates("CCC"), (std::vector<uint32_t>{5, 1}));
  EXPECT_EQ(log.TrimmedTexts(), (std::vector<std::string>{"Candidate event #99 is no country event in save line: 1",
                                                          "Candidate event #9 is no country event in save line: 1"}));
  // Resetting a country empties its candidates too, so none are carried into the next game.
  ccc.Reset();
  EXPECT_TRUE(ccc.GetEventCandidates().IsEmpty());
}
} // namespace
