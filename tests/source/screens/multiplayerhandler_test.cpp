// The lost-player window of a network game's screen: the host hears that Bea's machine left, takes her out of the
// game, frees Westmarch, pauses and tells the chat; "AI" hands Westmarch to the computer. A machine that lost its
// host holds the game and offers no continue.
#include "screens/multiplayer/multiplayerhandler.h"

#include "net/command.h"
#include "config/settings.h"
#include "country/country.h"
#include "frontend/multiplayermenu.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "net/session.h"
#include "screens/chat/pausenotice.h"
#include "script/keywords.h"
#include "script/version.h"
#include "source/screens/screenfixture.h"
#include "support/freeport.h"
#include "support/goldenimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class MultiplayerHandlerTest : public SdlClickTest<NetworkScreenTest>
{
protected:
  CInGameScreen& LaunchAndStart()
  {
    return LaunchAndStartGame([this](CPoint<int32_t> point) { ClickAt(point); });
  }
  static std::string TextOf(const CMultiplayerHandler& handler, const char* box)
  {
    return handler.GetWindow()->GetTextBox(box)->GetText().GetStdString();
  }
  static std::string LastChatLine(const CInGameScreen& screen)
  {
    const CGuiListbox* list = screen.GetChatList();
    if (list == nullptr || list->GetItemCount() == 0)
      return {};
    return list->GetItem(list->GetItemCount() - 1)->GetWindow()->GetTextBox("text")->GetText().GetStdString();
  }
  // The machine's departure as the host's transport reports it.
  void LoseBea()
  {
    m_Application->GetSession()->AddLostMachine(2);
    m_Application->GetSession()->Tell(SESSION_EVENT_CLIENT_LEFT);
  }
};
} // namespace

TEST_F(MultiplayerHandlerTest, TheHostTakesALostPlayerOutPausesTellsTheChatAndHandsTheCountryToTheAI)
{
  CInGameScreen& screen = LaunchAndStart();
  CMultiplayerHandler* handler = screen.GetMultiplayerHandler();
  ASSERT_NE(handler, nullptr) << "the lobby's start makes the handler";
  ASSERT_NE(handler->GetWindow(), nullptr);
  EXPECT_FALSE(handler->GetWindow()->IsVisible());
  EXPECT_EQ(handler->GetWindow()->GetButton("quit_button")->GetText(), "AI");
  if (screen.IsPaused())
    screen.SetPaused(false);

  m_Log.Clear();
  LoseBea();
  EXPECT_TRUE(handler->GetWindow()->IsVisible());
  EXPECT_EQ(TextOf(*handler, "Title"), "Player lost");
  EXPECT_EQ(TextOf(*handler, "Description"), "Bea left the game.");
  EXPECT_EQ(handler->GetAICountries(), std::vector<CCountryTag>{Tag("WMA")});
  // The commands run in the frames after.
  Frame();
  Frame();
  EXPECT_FALSE(State().HasPlayerOfMachine(2));
  EXPECT_EQ(State().GetController(Tag("WMA")), 0);
  EXPECT_TRUE(m_Log.Contains("AI will control WMA\n"));
  EXPECT_TRUE(screen.IsPaused());
  EXPECT_EQ(LastChatLine(screen), "Bea left the game.");
  // The pause notice counts real seconds: for the picture its pause begins in a future no frame reaches.
  screen.GetPauseNotice()->OnPauseBegun(m_PlayerName, 1.0e9);
  Frame();
  ExpectGoldenImage("screens/player_lost_window.png", ReadBackBufferCorner(GetTorGraphics()->GetDevice(), 1024, 768));

  // A second loss while paused: no second pause, and both countries would wait together.
  const int32_t pausesBefore = static_cast<int32_t>(std::count_if(
      m_Application->GetSession()->GetControlCommands().begin(), m_Application->GetSession()->GetControlCommands().end(),
      [](const std::unique_ptr<CCommand>& command) { return command->GetType() == KEYWORD_PAUSEGAME; }));
  State().AddPlayer(CPlayer("Cid", 3));
  State().FindPlayerByMachine(3).SetCountry(Tag("DUN"));
  m_Application->GetSession()->AddLostMachine(3);
  m_Application->GetSession()->Tell(SESSION_EVENT_CLIENT_LEFT);
  Frame();
  Frame();
  const int32_t pausesAfter = static_cast<int32_t>(std::count_if(
      m_Application->GetSession()->GetControlCommands().begin(), m_Application->GetSession()->GetControlCommands().end(),
      [](const std::unique_ptr<CCommand>& command) { return command->GetType() == KEYWORD_PAUSEGAME; }));
  EXPECT_EQ(pausesAfter, pausesBefore) << "the game was paused already";
  EXPECT_TRUE(screen.IsPaused());
  EXPECT_EQ(handler->GetAICountries(), (std::vector<CCountryTag>{Tag("WMA"), Tag("DUN")}));

  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*handler->GetWindow()->GetButton("quit_button"))));
  Frame();
  EXPECT_FALSE(handler->GetWindow()->IsVisible());
  EXPECT_TRUE(handler->GetAICountries().empty());
  for (const char* tag : {"WMA", "DUN"})
  {
    EXPECT_EQ(State().GetController(Tag(tag)), 0) << tag;
    EXPECT_NE(Tag(tag).GetCountry()->GetAI(), nullptr) << tag << ": the host runs its AI";
  }
  EXPECT_TRUE(screen.IsPaused()) << "the AI button leaves the pause to continue";
}

// Continue lifts the pause the loss brought and closes the window; the country keeps waiting for the AI button.
TEST_F(MultiplayerHandlerTest, ContinueLiftsThePauseAndLeavesTheCountryWaiting)
{
  CInGameScreen& screen = LaunchAndStart();
  CMultiplayerHandler& handler = *screen.GetMultiplayerHandler();
  if (screen.IsPaused())
    screen.SetPaused(false);
  LoseBea();
  Frame();
  Frame();
  ASSERT_TRUE(screen.IsPaused());
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*handler.GetWindow()->GetButton("continue_button"))));
  Frame();
  EXPECT_FALSE(screen.IsPaused());
  EXPECT_FALSE(handler.GetWindow()->IsVisible());
  EXPECT_EQ(handler.GetAICountries(), std::vector<CCountryTag>{Tag("WMA")});
}

// A client that lost its host: held paused, the window without its continue button for good, and the AI button
// hands nothing over when no player was lost before.
TEST_F(MultiplayerHandlerTest, ALostHostHoldsTheGameAndHidesContinueForGood)
{
  CInGameScreen& screen = LaunchAndStart();
  CMultiplayerHandler& handler = *screen.GetMultiplayerHandler();
  if (screen.IsPaused())
    screen.SetPaused(false);
  m_Application->GetSession()->SetConnectionLost();
  Frame();
  EXPECT_TRUE(screen.IsPaused());
  EXPECT_TRUE(screen.IsHardPaused());
  EXPECT_TRUE(handler.IsHostLost());
  EXPECT_TRUE(handler.GetWindow()->IsVisible());
  EXPECT_EQ(TextOf(handler, "Title"), "Host lost");
  EXPECT_FALSE(handler.GetWindow()->GetButton("continue_button")->IsVisible());
  const size_t commands = m_Application->GetSession()->GetControlCommands().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(CentreOf(*handler.GetWindow()->GetButton("quit_button"))));
  Frame();
  EXPECT_FALSE(handler.GetWindow()->IsVisible());
  EXPECT_EQ(State().GetController(Tag("WMA")), 2) << "Bea's country stays hers";
  EXPECT_EQ(m_Application->GetSession()->GetControlCommands().size(), commands);
  // Shown again by a later event, still without continue.
  m_Application->GetSession()->SetConnectionLost();
  Frame();
  EXPECT_TRUE(handler.GetWindow()->IsVisible());
  EXPECT_FALSE(handler.GetWindow()->GetButton("continue_button")->IsVisible());
}

// Leaving a network game ends its session first: what follows runs on a local session of its own, and the lobby that
// listened to the old one has gone before it.
TEST_F(MultiplayerHandlerTest, LeavingANetworkGameLeavesALocalSessionBehind)
{
  GetSettings()->SetIngamePort(FreeUdpPort());
  const CSessionConfiguration host("LobbySession", "localhost", 1638, "Ann's game", 0,
                                   CMultiplayerMenuView::HOSTED_GAME_TYPE, SESSION_KIND_HOST, 1, CVersion());
  CInGameScreen& screen = LaunchNetworkGame(&host);
  ASSERT_NO_FATAL_FAILURE(StartTheGame(screen));
  ASSERT_EQ(m_Application->GetSession()->GetKind(), SESSION_KIND_HOST);
  screen.RequestLeaveGame();
  Frame();
  EXPECT_EQ(m_Application->GetSession()->GetName(), "InitialSession");
  EXPECT_EQ(m_Application->GetSession()->GetKind(), SESSION_KIND_LOCAL);
  EXPECT_EQ(screen.GetSession(), m_Application->GetSession());
  EXPECT_EQ(screen.GetIngameLobby(), nullptr);
}
