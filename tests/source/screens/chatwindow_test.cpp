// The chat window of a network game's screen, worked through SDL's queue: Tab opens it with the players' entries, a
// typed line confirmed goes to the players whose shields are unchecked and shows in the chat list, a name clicked
// strikes its player out, and Tab closes the window again. The pause notice of a network game names the pausing
// player and counts its seconds down.
#include "screens/chat/ingamechat.h"

#include "commands/chatmessage.h"
#include "gui/button.h"
#include "gui/chatmessage.h"
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "screens/chat/pausenotice.h"
#include "screens/messagelog/messagelog.h"
#include "source/screens/screenfixture.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ChatWindowTest : public SdlClickTest<NetworkScreenTest>
{
protected:
  CInGameScreen& LaunchAndStart()
  {
    return LaunchAndStartGame([this](CPoint<int32_t> point) { ClickAt(point); });
  }
  void PressKey(SDL_Scancode key)
  {
    ASSERT_TRUE(CSdlQueueWindows::PushKey(key)) << SDL_GetError();
    ASSERT_TRUE(m_Application->RunPass());
  }
  static CFixedWindow* ChatWindow(const CInGameScreen& screen) { return screen.GetMenuBar()->GetWindow("chat_window"); }
  static std::vector<std::string> ChatLines(const CInGameScreen& screen)
  {
    std::vector<std::string> lines;
    const CGuiListbox* list = screen.GetChatList();
    for (int32_t index = 0; list != nullptr && index < list->GetItemCount(); ++index)
      lines.push_back(list->GetItem(index)->GetWindow()->GetTextBox("text")->GetText().GetStdString());
    return lines;
  }
  static CCheckBox* Shield(const SChatPlayerEntry& entry)
  {
    return dynamic_cast<CCheckBox*>(entry.window->GetCheckBox("shield"));
  }
  static bool StruckOut(const SChatPlayerEntry& entry)
  {
    return entry.window->GetIcon("minishield_strikeout")->IsVisible();
  }
  // The last message the game's chat buffer took.
  static const CPersonalChatMessage* LastMessage()
  {
    const auto& items = State().GetChatBuffer().GetItems();
    return items.empty() ? nullptr : dynamic_cast<const CPersonalChatMessage*>(items.back().get());
  }
};
} // namespace

TEST_F(ChatWindowTest, TabOpensTheChatATypedLineReachesTheChecksAndANameClickedStrikesItsPlayerOut)
{
  CInGameScreen& screen = LaunchAndStart();
  CInGameChat& chat = *screen.GetChat();
  ASSERT_FALSE(chat.IsOpen());
  ASSERT_NO_FATAL_FAILURE(PressKey(SDL_SCANCODE_TAB));
  ASSERT_TRUE(chat.IsOpen());
  const std::vector<SChatPlayerEntry>& entries = chat.GetWindowEntries();
  ASSERT_EQ(entries.size(), 2u);
  for (const SChatPlayerEntry& entry : entries)
  {
    ASSERT_NE(entry.window, nullptr);
    EXPECT_EQ(entry.window->GetType()->GetName(), "player_entry");
    EXPECT_FALSE(Shield(entry)->IsChecked());
    EXPECT_FALSE(StruckOut(entry));
  }
  EXPECT_EQ(entries[1].childName, "player_2");
  EXPECT_EQ(entries[1].window->GetButton("name")->GetText(), "Bea");

  ASSERT_TRUE(CSdlQueueWindows::PushText("Hello Bea"));
  ASSERT_NO_FATAL_FAILURE(PressKey(SDL_SCANCODE_RETURN));
  // The command runs in the frame after the one that posted it.
  Frame();
  EXPECT_EQ(ChatLines(screen), std::vector<std::string>{"Hello Bea"});
  EXPECT_EQ(ChatWindow(screen)->GetEditBox("chat_message")->GetBuffer().GetRawText(), "");
  ASSERT_NE(LastMessage(), nullptr);
  EXPECT_TRUE(LastMessage()->toAll);
  Frame();
  ExpectGoldenImage("screens/chat_window.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // Bea's name: her shield checked and struck out, the next line to this machine's player alone.
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*entries[1].window->GetButton("name"))));
  EXPECT_TRUE(Shield(chat.GetWindowEntries()[1])->IsChecked());
  EXPECT_TRUE(StruckOut(chat.GetWindowEntries()[1]));
  EXPECT_FALSE(StruckOut(chat.GetWindowEntries()[0]));
  EXPECT_FALSE(State().FindPlayerByMachine(2).IsChatTarget());
  ASSERT_TRUE(CSdlQueueWindows::PushText("Just me"));
  ASSERT_NO_FATAL_FAILURE(PressKey(SDL_SCANCODE_RETURN));
  Frame();
  ASSERT_NE(LastMessage(), nullptr);
  EXPECT_EQ(LastMessage()->text, "Just me");
  EXPECT_FALSE(LastMessage()->toAll);
  EXPECT_EQ(LastMessage()->GetRecipients(), std::vector<CString>{m_PlayerName});
  EXPECT_EQ(ChatLines(screen), (std::vector<std::string>{"Hello Bea", "Just me"})) << "the sender sees its own line";

  // A blank line is not sent and stays in the line.
  const size_t sent = State().GetChatBuffer().GetItems().size();
  ASSERT_TRUE(CSdlQueueWindows::PushText("   "));
  ASSERT_NO_FATAL_FAILURE(PressKey(SDL_SCANCODE_RETURN));
  Frame();
  EXPECT_EQ(State().GetChatBuffer().GetItems().size(), sent);
  EXPECT_EQ(ChatWindow(screen)->GetEditBox("chat_message")->GetBuffer().GetRawText(), "   ");

  // The shields are the players' flags: "all" clears them, and a reopened chat shows them as they were left.
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*ChatWindow(screen)->GetButton("all"))));
  EXPECT_TRUE(State().FindPlayerByMachine(2).IsChatTarget());
  EXPECT_FALSE(StruckOut(chat.GetWindowEntries()[1]));
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*ChatWindow(screen)->GetButton("none"))));
  ASSERT_NO_FATAL_FAILURE(PressKey(SDL_SCANCODE_TAB));
  EXPECT_FALSE(chat.IsOpen());
  ASSERT_NO_FATAL_FAILURE(PressKey(SDL_SCANCODE_TAB));
  ASSERT_TRUE(chat.IsOpen());
  for (const SChatPlayerEntry& entry : chat.GetWindowEntries())
    EXPECT_TRUE(Shield(entry)->IsChecked() && StruckOut(entry)) << entry.childName.GetStdString();
  EXPECT_EQ(ChatWindow(screen)->GetEditBox("chat_message")->GetBuffer().GetRawText(), "   ")
      << "closing keeps the line's text";
}

// Five players take the short entries, side by side by the short step; a shield's tooltip names its player and the
// country; closing the chat shows the message log again only when it was open before the chat hid it.
TEST_F(ChatWindowTest, FivePlayersTakeShortEntriesAndClosingBringsBackAnOpenLogOnly)
{
  CInGameScreen& screen = LaunchAndStart();
  CInGameChat& chat = *screen.GetChat();
  const char* names[] = {"Cid", "Dot", "Eli"};
  for (int32_t machine = 3; machine <= 5; ++machine)
    State().AddPlayer(CPlayer(names[machine - 3], machine));
  screen.OpenChat();
  ASSERT_EQ(chat.GetWindowEntries().size(), 5u);
  int32_t previousX = -1000;
  for (const SChatPlayerEntry& entry : chat.GetWindowEntries())
  {
    EXPECT_EQ(entry.window->GetType()->GetName(), "short_player_entry");
    EXPECT_EQ(entry.window->GetButton("name"), nullptr);
    int32_t x = 0;
    int32_t y = 0;
    entry.window->GetScreenPosition(x, y);
    if (previousX != -1000)
      EXPECT_EQ(x - previousX, 24) << entry.childName.GetStdString();
    previousX = x;
  }
  const SToolTipText tip = chat.GetChatPlayerTooltip(Shield(chat.GetWindowEntries()[1]));
  EXPECT_EQ(tip.title, CString("Bea(") + Tag("WMA").GetName() + ")");
  EXPECT_TRUE(chat.GetChatPlayerTooltip(chat.GetWindowEntries()[1].window).title.IsEmpty());

  CFixedWindow* log = screen.GetMenuBar()->GetWindow("messagelog_window");
  screen.CloseChat();
  EXPECT_FALSE(log->IsVisible()) << "the log was closed before";
  screen.ToggleMessageLog();
  Frame();
  ASSERT_TRUE(log->IsVisible());
  screen.OpenChat();
  EXPECT_FALSE(log->IsVisible());
  Frame();
  screen.CloseChat();
  EXPECT_TRUE(log->IsVisible());
  EXPECT_FALSE(chat.IsOpen());
}

// A network game paused by Bea's command: the notice names her and counts 30 seconds down, a second at most each
// frame, and stays at 0 while the pause lasts; the running game hides it.
TEST_F(ChatWindowTest, ThePauseNoticeNamesThePausingPlayerAndCountsItsSecondsDown)
{
  CInGameScreen& screen = LaunchAndStart();
  if (screen.IsPaused())
    screen.SetPaused(false);
  screen.TogglePause(false, CString("Bea"));
  ASSERT_TRUE(screen.IsPaused());
  ASSERT_NE(screen.GetPauseNotice(), nullptr);
  EXPECT_EQ(screen.GetPauseNotice()->GetPlayer(), "Bea");
  CTextBox* box = screen.GetPauseText(1);
  ASSERT_NE(box, nullptr);
  Frame();
  EXPECT_TRUE(box->IsVisible());
  EXPECT_EQ(box->GetText().Split('\n').front(), "Bea paused the game.");

  // The same notice driven by the seconds of a clock of the test's own.
  CPauseNotice notice(box);
  notice.OnPauseBegun(CString("Bea"), 100.0);
  struct SStep
  {
    double now;
    int32_t countdown;
  };
  for (const SStep& step : {SStep{100.2, 30}, SStep{101.1, 29}, SStep{101.9, 29}, SStep{140.0, 28}, SStep{140.0, 27}})
  {
    notice.Update(true, true, step.now);
    EXPECT_EQ(notice.GetCountdown(), step.countdown) << step.now;
    EXPECT_EQ(box->GetText().GetStdString(),
              "Bea paused the game.\nOnly that player may resume for " + std::to_string(step.countdown) + " seconds.");
  }
  for (int32_t frame = 0; frame < 40; ++frame)
    notice.Update(true, true, 140.0);
  EXPECT_EQ(notice.GetCountdown(), 0);
  EXPECT_TRUE(box->IsVisible()) << "the notice stays up at 0 while the game is paused";
  notice.Update(false, true, 141.0);
  EXPECT_FALSE(box->IsVisible());
  notice.Update(true, false, 142.0);
  EXPECT_FALSE(box->IsVisible()) << "a game of this machine alone has no notice";
}

TEST_F(ChatWindowTest, TheChatDoesNotOpenInAGameOfThisMachineAlone)
{
  CInGameScreen& screen = LaunchFromTheSetupRoom();
  ASSERT_NO_FATAL_FAILURE(PressKey(SDL_SCANCODE_TAB));
  EXPECT_FALSE(screen.GetChat()->IsOpen());
  EXPECT_TRUE(screen.GetChat()->GetWindowEntries().empty());
}
