/*
 * Loads tables that map hook names to weighted event ids, fires the hooks and compares the list of
 * events that ran. The events write their id and country into the fixture's record, which is
 * emptied whenever it is read. Firing one event, firing all of them and firing through a kept hook
 * object all work on the same shared table, which each test fills itself. The events the tables
 * name must exist before a hook is fired, so SetUp makes the common ones.
 */
#include "events/onactions.h"

#include "country/country.h"
#include "events/event.h"
#include "events/eventmanager.h"
#include "log/logcategories.h"
#include "script/keywords.h"
#include "state/currentgamestate.h"
#include "support/countryteardown.h"
#include "support/countryworld.h"
#include "support/golden.h"
#include "support/recordingeffect.h"
#include "support/recordingevent.h"
#include "support/recordinglog.h"
#include "support/scopedtexts.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// "prestige" in an immediate block records its amount and the country it runs for. Event 10 may always
// fire and stops 11 when the scope's country has the flag "stops"; 11 needs the global flag "stop" unset.
class OnActionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(SearchSampleDataAndLoadDefines());
    MakeCountryTable({"AAA", "BBB"});
    // Remembers whether the registry was already running, so that TearDown shuts it down only if
    // this fixture started it.
    m_HadRegistry = IdRegistry::IsInitialized();
    IdRegistry::SetIdBase(0, 0);
    Event("id = 10 immediate = { prestige = 10 }");
    Event("id = 11 trigger = { NOT = { has_global_flag = stop } } immediate = { prestige = 11 }");
    Event("id = 12 trigger = { always = no } immediate = { prestige = 12 }");
    // Running this event sets the flag that event 11 forbids, so the order of firing can be seen
    // in the result.
    Event("id = 13 trigger = { tag = AAA } immediate = { prestige = 13 set_global_flag = stop }");
  }
  void TearDown() override
  {
    // The table is emptied before the events its ids refer to are freed, and the manager, the
    // countries and the defines follow.
    Table().Clear();
    m_Events.clear();
    CEventManager::DestroyInstance();
    ResetEveryCountryAndDestroyGameState();
    CCountryDataBase::DestroyInstance();
    if (!m_HadRegistry)
      IdRegistry::Shutdown();
    DestroyDefines();
    VirtualFileSystem::Shutdown();
  }
  CEvent& Event(const std::string& text)
  {
    // The event writes to m_Ran through the pointer it is given, so it must not outlive the
    // fixture. Holding events by unique_ptr keeps the returned reference valid when the vector
    // grows.
    m_Events.push_back(ReadRecordingEvent(text, &m_Ran));
    return *m_Events.back();
  }
  // Asks for the table on every call. A reference kept by a test would dangle after Release().
  static COnActionTable& Table() { return *COnActionTable::Get(); }
  // The default "---" stands for no country, for hooks that have no second side.
  static CEventScope ScopeOf(const char* letters, const char* from = "---")
  {
    CEventScope scope(3);
    scope.country = CCountryTag::Find(letters);
    scope.fromCountry = CCountryTag::Find(from);
    return scope;
  }
  // Swaps the record out, so each call returns only what ran since the one before.
  std::vector<std::string> Ran()
  {
    std::vector<std::string> ran;
    ran.swap(m_Ran);
    return ran;
  }

  bool m_HadRegistry = false;
  std::vector<std::unique_ptr<CEvent>> m_Events;
  std::vector<std::string> m_Ran;
};

TEST_F(OnActionTest, FireTakesTheFirstPossibleEventAndFireAllEachInTurn)
{
  // In "on_test" no event has id 99 and event 12 can never fire, so 10 is the first possible
  // answer. The weights play no part in that: 12 has the highest one and is still passed over.
  Table().Load(MakeReader("on_test = { 40 = 99 60 = 12 50 = 10 50 = 11 }\n"
                          "on_stop = { 1 = 13 1 = 11 1 = 10 }\n"));
  const std::string ten = "ran 10 AAA";
  const std::string eleven = "ran 11 AAA";
  Table().Fire("on_test", ScopeOf("AAA"));
  EXPECT_EQ(Ran(), (std::vector<std::string>{ten})) << "an unknown id and an impossible event are passed over";
  Table().FireAll("on_test", ScopeOf("AAA"));
  EXPECT_EQ(Ran(), (std::vector<std::string>{ten, eleven}));
  Table().FireAll("on_stop", ScopeOf("AAA"));
  EXPECT_EQ(Ran(), (std::vector<std::string>{"ran 13 AAA", ten}))
      << "11 is tested on its turn, after 13 ran";
  // These cover a name not in the table, a wrong case, a mere prefix and an empty name.
  for (const char* hook : {"on_nothing", "on_Test", "on_tes", ""})
  {
    Table().Fire(hook, ScopeOf("AAA"));
    Table().FireAll(hook, ScopeOf("AAA"));
  }
  EXPECT_TRUE(Ran().empty()) << "only the whole name, in its case, finds a hook";

  const SOnActionEntry* entry = Table().Find("on_test");
  ASSERT_NE(entry, nullptr);
  // 40 + 60 + 50 + 50 = 200. The weight of the unknown id 99 counts too, because the entry is kept
  // as read and passed over only when fired.
  EXPECT_EQ(entry->totalWeight, 200);
  ASSERT_EQ(entry->answers.size(), 4u);
  EXPECT_EQ(entry->answers[0].event, 99);
  EXPECT_EQ(entry->answers[0].weight, 40);
}

// A hook keeps its look-up only while the table stands as it was: reading it anew, emptying it or making it
// again sends the hook to the new entries.
TEST_F(OnActionTest, AHookFollowsTheTableThroughEveryChange)
{
  // Made before the table has any entry, so the hook must also notice when its name first appears.
  COnActionHook hook("on_test");
  hook.FireAll(ScopeOf("AAA"));
  EXPECT_TRUE(Ran().empty()) << "no such hook yet";
  EXPECT_FALSE(hook.IsListed());
  Table().Load(MakeReader("on_test = { 1 = 10 1 = 11 }\n"));
  EXPECT_TRUE(hook.IsListed());
  hook.FireAll(ScopeOf("AAA"));
  EXPECT_EQ(Ran(), (std::vector<std::string>{"ran 10 AAA", "ran 11 AAA"}));
  hook.Fire(ScopeOf("BBB"));
  EXPECT_EQ(Ran(), (std::vector<std::string>{"ran 10 BBB"}));
  // Puts another hook in first place. A look-up kept by position would now find "on_other" and run
  // event 10 instead of 11.
  Table().Load(MakeReader("on_other = { 1 = 10 }\non_test = { 1 = 11 }\n"));
  hook.FireAll(ScopeOf("AAA"));
  EXPECT_EQ(Ran(), (std::vector<std::string>{"ran 11 AAA"})) << "read anew";
  Table().Clear();
  hook.FireAll(ScopeOf("AAA"));
  EXPECT_TRUE(Ran().empty()) << "emptied";
  EXPECT_FALSE(hook.IsListed());
  Table().Load(MakeReader("on_test = { 1 = 10 }\n"));
  hook.Fire(ScopeOf("AAA"));
  EXPECT_EQ(Ran(), (std::vector<std::string>{"ran 10 AAA"}));
  // The hook outlives the table here, so it must not touch the entry it found in the released one.
  COnActionTable::Release();
  hook.Fire(ScopeOf("AAA"));
  EXPECT_TRUE(Ran().empty()) << "a table made again has none of the old entries";
}

TEST_F(OnActionTest, ReadingKeepsFileOrderFindsTheLaterOfTwoNamesAndSkipsABlockMember)
{
  RecordingLog log({LOG_SETUP, LOG_KESTREL_ERROR});
  Table().Load(MakeReader("on_war = { 100 = 11 }\n"
                          "on_daily = {\n"
                          "  5 = { 10 }\n"
                          "  7 = 10\n"
                          "}\n"
                          "on_war = { 100 = 10 }\n"
                          "empty = { }\n",
                          false, "common/on_actions.txt"));
  std::string text;
  for (const std::string& line : log.TrimmedTexts())
    text += line + "\n";
  ExpectGolden("events/onactions_setup.log", text);
  // Four entries: both "on_war" blocks are kept, and the empty hook counts as well.
  ASSERT_EQ(Table().GetEntries().size(), 4u);
  const SOnActionEntry* daily = Table().Find("on_daily");
  ASSERT_NE(daily, nullptr);
  ASSERT_EQ(daily->answers.size(), 1u) << "the block member is passed over, the next one read";
  EXPECT_EQ(daily->answers[0].event, 10);
  EXPECT_EQ(daily->totalWeight, 7);
  // Event 11 in the first "on_war" could fire too, so seeing 10 alone proves that the later block
  // was taken.
  Table().Fire("on_war", ScopeOf("AAA"));
  EXPECT_EQ(Ran(), (std::vector<std::string>{"ran 10 AAA"})) << "the later hook of a name is found";

  Table().Load(MakeReader("on_war = { 1 = 11 }\n"));
  EXPECT_EQ(Table().GetEntries().size(), 1u) << "a second read replaces the first";
  EXPECT_EQ(Table().Find("on_daily"), nullptr);
}

TEST_F(OnActionTest, TheEnemyNamingEventTakesItsTextFromFireAllAndKeepsIt)
{
  const ScopedTexts texts("EVTNAME5042;At war with $ENEMY$;\n");
  // The event has a description of its own, so a replaced text can be told from one that was never
  // set.
  CEvent& named = Event("id = 9012 desc = OWN_DESC immediate = { prestige = 1 }");
  Table().Load(MakeReader("on_war = { 1 = 9012 }\n"));
  Table().Fire("on_war", ScopeOf("AAA", "BBB"));
  EXPECT_EQ(named.GetDescription(), CString("OWN_DESC")) << "Fire leaves the description";
  // The sides are swapped against the call before. The enemy in the text is the scope's
  // fromCountry, here AAA.
  Table().FireAll("on_war", ScopeOf("BBB", "AAA"));
  EXPECT_EQ(named.GetDescription(), CString("At war with AAA"));
  // Fired directly with BBB as the other country, yet the text still names AAA: only FireAll
  // writes it.
  CEventManager::GetInstance()->FireEvent(named, ScopeOf("AAA", "BBB"));
  EXPECT_EQ(named.GetDescription(), CString("At war with AAA")) << "the text stays on the event";
  // One run for each of the three ways of firing above.
  EXPECT_EQ(Ran().size(), 3u);
}
} // namespace
