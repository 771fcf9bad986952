/*
 * Checks how an event is read from script and what its options then run and describe. Each test
 * reads an event from a short text, in one case from binary tokens, and asks it for its members or
 * executes an option by index. Where effects matter, the rows for their keywords are swapped for
 * recording ones before the event is read, so the list of what ran shows both the choice and the
 * order. Events enter a shared id registry, which the fixture sets up and, if it was not there
 * before, takes down.
 */
#include "events/event.h"

#include "script/keywords.h"
#include "support/binarytokens.h"
#include "support/recordingeffect.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// "prestige" and "money" record what they run as "prestige <amount>" and describe themselves by name.
class EventTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // This has to be asked before the id base is set, so that TearDown leaves alone a registry
    // that was already running when the test began.
    m_HadRegistry = IdRegistry::IsInitialized();
    IdRegistry::SetIdBase(0, 0);
  }
  void TearDown() override
  {
    if (!m_HadRegistry)
      IdRegistry::Shutdown();
  }
  // The caller must keep the returned row in a local variable while the event is read, since
  // effects are made during reading. The factory holds the name's pointer and the address of
  // m_Ran, so both must outlive it; string literals and the fixture's member do.
  ScopedEffectRow Recording(int32_t keyword, const char* name)
  {
    return ScopedEffectRow(keyword, EEffectForm::VALUE,
                           [this, name](const ScriptReader&) -> std::unique_ptr<CEffect>
                           { return std::make_unique<RecordingValueEffect>(name, &m_Ran); });
  }
  // The event is made on the heap because CEvent::Find hands out its address: moving the pointer
  // to the caller leaves the event where it was when it took its id.
  static std::unique_ptr<CEvent> ReadEvent(const std::string& text, bool binary = false)
  {
    auto event = std::make_unique<CEvent>();
    MakeReader(text, binary)->ReadObject(*event);
    return event;
  }

  bool m_HadRegistry = false;
  std::vector<std::string> m_Ran;
};

TEST_F(EventTest, TheFlagsHoldOnlyForTheKeywordYes)
{
  struct SCase
  {
    std::string text;
    bool binary;
    bool flags;
  };
  // One expected value serves all three flags of a case. A quoted "yes", the number 1 and the word
  // true leave them off just as "no" or an absent member does; the last case gives the keyword as
  // a binary token.
  const std::vector<SCase> cases = {
      {"is_triggered_only = yes major = yes fire_only_once = yes", false, true},
      {"is_triggered_only = no major = no fire_only_once = no", false, false},
      {"id = 3", false, false},
      {"is_triggered_only = \"yes\" major = 1 fire_only_once = true", false, false},
      {Member(KEYWORD_IS_TRIGGERED_ONLY, Id(KEYWORD_YES)) + Member(KEYWORD_MAJOR, Id(KEYWORD_YES)) +
           Member(KEYWORD_FIRE_ONLY_ONCE, Id(KEYWORD_YES)),
       true, true},
  };
  for (const SCase& c : cases)
  {
    const auto event = ReadEvent(c.text, c.binary);
    EXPECT_EQ(event->IsTriggeredOnly(), c.flags) << c.text;
    EXPECT_EQ(event->IsMajor(), c.flags) << c.text;
    EXPECT_EQ(event->IsFireOnlyOnce(), c.flags) << c.text;
  }
}

TEST_F(EventTest, TheMembersAreReadAndTheIdEntersTheEventUnlessAnotherHoldsIt)
{
  const auto event = ReadEvent("id = 4711 title = EVT_4711_TITLE subtitle = SUB desc = \"EVT_4711_DESC\"\n"
                               "picture = harbour trigger = { always = no }\n"
                               "mean_time_to_happen = { months = 2 }\n"
                               "option = { name = FIRST } option = { name = SECOND }\n");
  EXPECT_EQ(CEvent::Find(4711), event.get());
  EXPECT_EQ(event->GetId(), CID(EVENT_ID_TYPE, 4711));
  EXPECT_TRUE(event->HasReadId());
  EXPECT_FALSE(event->IsIdTaken());
  EXPECT_EQ(event->GetTitle(), CString("EVT_4711_TITLE"));
  EXPECT_EQ(event->GetSubtitle(), CString("SUB"));
  EXPECT_EQ(event->GetDescription(), CString("EVT_4711_DESC"));
  EXPECT_EQ(event->GetPicture(), CString("harbour"));
  EXPECT_FALSE(event->IsPossible(CEventScope()));
  // A month counts as 30 days here, so 2 months make 60.
  EXPECT_EQ(event->GetMeanTimeToHappen().GetDays(), 60);
  ASSERT_EQ(event->GetOptionCount(), 2);
  EXPECT_EQ(event->GetOption(0)->GetName(), CString("FIRST"));
  EXPECT_EQ(event->GetOption(1)->GetName(), CString("SECOND"));
  // Valid indices are 0 and 1; the first one past the end gives null, so callers have to check.
  EXPECT_EQ(event->GetOption(2), nullptr);
  event->SetDescription(CString("OTHER"));
  EXPECT_EQ(event->GetDescription(), CString("OTHER"));

  // The first event is still alive and holds 4711. The twin is read all the same and only marks
  // its id as taken, which leaves the look-up pointing at the first.
  const auto twin = ReadEvent("id = 4711");
  EXPECT_TRUE(twin->IsIdTaken());
  EXPECT_EQ(CEvent::Find(4711), event.get()) << "the first holder keeps the id";
  EXPECT_FALSE(ReadEvent("title = T")->HasReadId());
}

TEST_F(EventTest, AnOptionIndexRunsThatOptionTheImmediateBlockBelowZeroAndNothingPastTheEnd)
{
  const ScopedEffectRow prestige = Recording(KEYWORD_PRESTIGE, "prestige");
  // The second option puts its hidden block between two visible effects, so that running in file
  // order (20, 21, 22) can be told from running the hidden ones last (20, 22, 21).
  const auto event = ReadEvent("immediate = { prestige = 1 }\n"
                               "option = { prestige = 10 }\n"
                               "option = { prestige = 20 hidden_effects = { prestige = 21 } prestige = 22 }\n");
  struct SCase
  {
    int32_t index;
    std::vector<std::string> ran;
  };
  // Index 2 is the first past the two options and 5 lies far beyond; both run nothing, and neither
  // falls back to the immediate block.
  const std::vector<SCase> cases = {
      {-1, {"prestige 1 ---"}},
      {0, {"prestige 10 ---"}},
      {1, {"prestige 20 ---", "prestige 22 ---", "prestige 21 ---"}},
      {2, {}},
      {5, {}},
  };
  for (const SCase& c : cases)
  {
    m_Ran.clear();
    CEventScope scope;
    event->ExecuteOption(scope, c.index);
    EXPECT_EQ(m_Ran, c.ran) << "index " << c.index;
  }
  m_Ran.clear();
  CEventScope scope;
  event->ExecuteImmediate(scope);
  EXPECT_EQ(m_Ran, (std::vector<std::string>{"prestige 1 ---"}));
}

TEST_F(EventTest, HiddenEffectsRunAfterTheVisibleOnesAndAreNeverDescribed)
{
  const ScopedEffectRow prestige = Recording(KEYWORD_PRESTIGE, "prestige");
  const ScopedEffectRow money = Recording(KEYWORD_MONEY, "money");
  // The hidden block is written before the visible effect, and the option also has a trigger and a
  // chance, neither of which may be counted among its effects.
  const auto event = ReadEvent("immediate = { money = 3 hidden_effects = { prestige = 4 } }\n"
                               "option = { hidden_effects = { prestige = 7 money = 8 } money = 9 trigger = { always = no }"
                               " ai_chance = { factor = 4 } }\n");
  const CEventOption& option = *event->GetOption(0);
  ASSERT_EQ(option.GetHiddenEffects().GetChildren().GetSize(), 2);
  EXPECT_EQ(option.GetHiddenEffects().GetChildren().GetHeadData()->GetKeyword(), KEYWORD_PRESTIGE);
  ASSERT_EQ(option.GetEffects().GetChildren().GetSize(), 1) << "only the option's own effect is visible";
  EXPECT_EQ(option.GetEffects().GetChildren().GetHeadData()->GetKeyword(), KEYWORD_MONEY);
  EXPECT_FALSE(option.IsAvailable(CEventScope()));
  EXPECT_EQ(option.GetAIChance(CEventScope()), 4.0f);

  CEventScope scope;
  event->ExecuteOption(scope, 0);
  // The file has 7, 8, 9, but the visible 9 runs first and the hidden two follow in their own
  // order.
  EXPECT_EQ(m_Ran, (std::vector<std::string>{"money 9 ---", "prestige 7 ---", "money 8 ---"}));
  // Only the visible effect is described, though three effects ran. The text is copied into a
  // std::string so that contents are compared and not pointers.
  EXPECT_EQ(std::string(event->DescribeOption(scope, 0).GetCharPtr()), "   money 0: 9\n");
  // Below zero the immediate block is described, again without its hidden effect; past the end the
  // text is empty.
  EXPECT_EQ(std::string(event->DescribeOption(scope, -1).GetCharPtr()), "   money 0: 3\n");
  EXPECT_EQ(std::string(event->DescribeOption(scope, 3).GetCharPtr()), "");
}
} // namespace
