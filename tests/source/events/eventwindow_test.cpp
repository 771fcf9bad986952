// The local player's event window in a running game: the pick it posts, once, and the first option it posts by
// itself once the window waited four months.
#include "events/eventwindow.h"

#include "audio/sound.h"
#include "country/country.h"
#include "events/event.h"
#include "events/eventcommands.h"
#include "events/eventmanager.h"
#include "events/pendingeventpicks.h"
#include "gui/button.h"
#include "ingame/tooltiptext.h"
#include "log/logcategories.h"
#include "source/state/headlessfixture.h"
#include "support/recordinglog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using EventWindowTest = HeadlessTest;

// The open window of the event; null when none is open.
CEventWindow* FindWindow(CHeadlessGame& game, uint32_t event)
{
  for (const std::unique_ptr<CUpdateable>& updateable : game.GetIdler().GetUpdateables())
    if (auto* window = dynamic_cast<CEventWindow*>(updateable.get()))
      if (window->GetEvent()->GetId().GetNumber() == event)
        return window;
  return nullptr;
}

int32_t CountPending(const CCurrentGameState& state, uint32_t event)
{
  int32_t count = 0;
  for (const SPendingEventPick& pick : state.GetPendingEventPicks().GetPicks())
    count += pick.event == event ? 1 : 0;
  return count;
}

// The machine's player plays Westmarch.
void PlayWestmarch(CHeadlessGame& game)
{
  game.RecordPlayers({SHeadlessPlayer{CString("Player"), game.GetSession().GetMachineId(), CString("WMA")}});
}

// The sample's harvest (1001) fired for the local player's country: its first option fires the feast (1003),
// which marks the country; its second does nothing.
CEventWindow* FireHarvest(CHeadlessGame& game)
{
  CCurrentGameState& state = game.GetGameState();
  CEventScope scope(4321);
  scope.country = state.GetLocalCountry();
  CEventManager::GetInstance()->FireEvent(*CEvent::Find(1001), scope);
  return FindWindow(game, 1001);
}
} // namespace

TEST_F(EventWindowTest, APickIsPostedOnceAndRunsOnlyForAnOptionTheWindowOffers)
{
  for (const int32_t option : {0, 1})
  {
    SCOPED_TRACE(option);
    CHeadlessGame& game = Start();
    PlayWestmarch(game);
    CCurrentGameState& state = game.GetGameState();
    CCountry& local = *state.GetLocalCountry().GetCountry();
    CEventWindow* window = FireHarvest(game);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(CountPending(state, 1001), 1);
    for (const int32_t index : {-1, 2})
    {
      EXPECT_FALSE(window->IsOptionShown(index)) << index;
      window->SelectOption(index);
      EXPECT_TRUE(window->IsWaitingForPick()) << index;
    }
    window->SelectOption(option);
    EXPECT_FALSE(window->IsWaitingForPick());
    // A second click, on either option, sends nothing.
    window->SelectOption(option);
    window->SelectOption(1 - option);
    ASSERT_TRUE(game.AdvanceHours(2));
    EXPECT_EQ(FindWindow(game, 1001), nullptr) << "closed once the pick was sent";
    EXPECT_EQ(CountPending(state, 1001), 0) << "the pick ran";
    EXPECT_EQ(local.GetFlags().IsFlagSet("harvest_feast"), option == 0);
    EXPECT_EQ(CountPending(state, 1003), option == 0 ? 1 : 0) << "the first option ran once";
  }
}

TEST_F(EventWindowTest, AWindowLeftUnansweredForFourMonthsPostsTheFirstOption)
{
  CHeadlessGame& game = Start();
  PlayWestmarch(game);
  CCurrentGameState& state = game.GetGameState();
  CEventWindow* window = FireHarvest(game);
  ASSERT_NE(window, nullptr);
  const CTorDate today = state.GetCurrentDate();
  CTorDate expiry = today;
  expiry.AddMonths(4);
  EXPECT_EQ(window->GetExpiryDate(), expiry);
  state.SetCurrentDate(expiry);
  EXPECT_TRUE(window->Update()) << "open on its last hour";
  EXPECT_TRUE(window->IsWaitingForPick());
  CTorDate after = expiry;
  after.SetHours(after.GetHours() + 1);
  state.SetCurrentDate(after);
  EXPECT_FALSE(window->Update());
  EXPECT_FALSE(window->Update()) << "posted once";
  state.SetCurrentDate(today);
  ASSERT_TRUE(game.AdvanceHours(2));
  EXPECT_EQ(CountPending(state, 1001), 0);
  EXPECT_TRUE(state.GetLocalCountry().GetCountry()->GetFlags().IsFlagSet("harvest_feast"));
  EXPECT_EQ(CountPending(state, 1003), 1);
}

// The firing's pick came from another machine (the host for a country it still controlled): the window closes
// without posting, and a click on it posts nothing.
TEST_F(EventWindowTest, AWindowWhosePickRanElsewhereClosesWithoutPosting)
{
  CHeadlessGame& game = Start();
  PlayWestmarch(game);
  CCurrentGameState& state = game.GetGameState();
  CEventWindow* window = FireHarvest(game);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Update());
  CSelectEventOptionCommand(window->GetEvent(), window->GetScope(), 1).Execute();
  ASSERT_EQ(CountPending(state, 1001), 0);
  EXPECT_FALSE(window->Update());
  EXPECT_FALSE(window->IsWaitingForPick());
  window->SelectOption(0);
  RecordingLog log({LOG_KESTREL_ERROR});
  ASSERT_TRUE(game.AdvanceHours(2));
  EXPECT_EQ(FindWindow(game, 1001), nullptr);
  EXPECT_EQ(CountLines(log, "COMMAND LOST! "), 0) << "nothing was posted";
  EXPECT_FALSE(state.GetLocalCountry().GetCountry()->GetFlags().IsFlagSet("harvest_feast")) << "option 0 never ran";
}

namespace
{
class NamedSoundRecorder : public CNullSound
{
public:
  explicit NamedSoundRecorder(std::vector<std::string>* played) : m_Played(played) {}
  void PlayByName(const CString& name) override { m_Played->emplace_back(name.GetString()); }

private:
  std::vector<std::string>* m_Played;
};
} // namespace

TEST_F(EventWindowTest, TheWindowSoundsAsItOpensAndItsOptionKeysDescribeTheOptionsForTheirFiring)
{
  CHeadlessGame& game = Start();
  PlayWestmarch(game);
  std::vector<std::string> played;
  SetSoundDevice(new NamedSoundRecorder(&played));
  // The recorder goes before the list it writes to: the tests after this one sound into the null device.
  struct SRestore
  {
    ~SRestore() { ClearSoundDevice(); }
  } restore;
  CEventWindow* window = FireHarvest(game);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(played, std::vector<std::string>{"message"});

  // The key the first option's button is named by (the window has no buttons without a screen).
  const CString key("1001_0_4321_0_---");
  CEventScope scope(4321);
  scope.country = game.GetGameState().GetLocalCountry();
  const CString expected = CEvent::Find(1001)->DescribeOption(scope, 0);
  ASSERT_FALSE(expected.IsEmpty()) << "the option fires the feast";
  EXPECT_EQ(CEventWindow::DescribeOptionKey(key), expected);
  SToolTipText tip;
  window->GetTooltip(tip, nullptr);
  EXPECT_TRUE(tip.text.IsEmpty()) << "no button of the window";
  // Keys that name no option of an event describe nothing.
  for (const char* bad : {"", "1001_0_4321_0", "1001_7_4321_0_---", "99999_0_1_0_---", "x_0_1_0_---",
                          "1001_0_4321_0_---_1", "1001_-1_4321_0_---", "1001_0_99999999999_0_---"})
    EXPECT_TRUE(CEventWindow::DescribeOptionKey(CString(bad)).IsEmpty()) << bad;
}
